// Extended atom pairs: pairs of heavy atoms by structural and charge classes
// (aromatic or aliphatic; terminal, branch or core; positive or negative;
// ring or chain) and their topological distance.  One computation fills all
// 56 counts, kept per thread for the molecule.
//
// Every name reads distances of at most 7 bonds, so searches to depth 7
// from every heavy atom find every pair that counts (each pair taken once,
// from its lower heavy index): all at once with a bit per atom on graphs of
// up to 128 heavy atoms, one breadth-first search per atom above.  With 10,000 heavy atoms or more
// all values are 0: all-pairs distances cost quadratic time and more.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

#include "core/elements.h"
#include "core/heap_array.h"
#include "core/molecule.h"
#include "core/scratch.h"
#include "descriptors/constitutional/ring_index.h"
#include "descriptors/families.h"
#include "descriptors/registry/family_table.h"
#include "descriptors/registry/registry.h"
#include "descriptors/topological/heavy_graph.h"

namespace {

constexpr int EXTENDED_PAIR_SLOTS = 56;
constexpr int32_t MAX_PAIR_ATOMS = 9999;
constexpr int32_t LONGEST_PAIR = 7;
constexpr int32_t RING_LIMIT = 1000;  // ring atoms: listed by one of the first 1,000 rings

enum pair_kind : int {
    AROM_AROM, AROM_ALIP, TERM_TERM, TERM_BRANCH, BRANCH_BRANCH, BRANCH_CORE, POS_POS, NEG_NEG, POS_NEG,
    RING_RING, RING_CHAIN, CHAIN_CHAIN, KIND_COUNT
};

struct kind_names {
    const char *name;
    const char *stem;
    int longest;
};

constexpr kind_names kinds[KIND_COUNT] = {
    {"AP_AromArom", "Aromatic-aromatic", 7}, {"AP_AromAlip", "Aromatic-aliphatic", 7},
    {"AP_Term", "Terminal-terminal", 4},     {"AP_TermBranch", "Terminal-branch", 4},
    {"AP_Branch", "Branch-branch", 3},       {"AP_BranchCore", "Branch-core", 3},
    {"AP_PosPos", "Positive-positive", 4},   {"AP_NegNeg", "Negative-negative", 4},
    {"AP_PosNeg", "Positive-negative", 6},   {"AP_RingRing", "Ring-ring", 5},
    {"AP_RingChain", "Ring-chain", 5},       {"AP_ChainChain", "Chain-chain", 4},
};

constexpr int total_slots() {
    int slots = 0;
    for (const kind_names &k : kinds) slots += k.longest;
    return slots;
}
static_assert(total_slots() == EXTENDED_PAIR_SLOTS);

// A neutral atom's charge by element; a formal charge stands as it is.
double pair_charge(const atom_t &atom) {
    if (atom.formal_charge != 0) return atom.formal_charge;
    switch (atom.element) {
    case ELEMENT_N: return -0.3;
    case ELEMENT_O: return -0.4;
    case ELEMENT_F: return -0.3;
    case ELEMENT_S: return -0.1;
    case ELEMENT_CL: return -0.2;
    default: return 0.0;
    }
}

struct atom_classes {
    bool aromatic, ring, terminal, branch, positive, negative;
    bool core() const { return !terminal && !branch; }
};

// The kinds (bit k for pair_kind k) that a pair of atoms of classes a and b counts in.
uint32_t pair_kinds(const atom_classes &a, const atom_classes &b) {
    uint32_t kinds = 0;
    auto add = [&kinds](bool holds, pair_kind kind) {
        if (holds) kinds |= uint32_t{1} << kind;
    };
    add(a.aromatic && b.aromatic, AROM_AROM);
    add(a.aromatic != b.aromatic, AROM_ALIP);
    add(a.terminal && b.terminal, TERM_TERM);
    add((a.terminal && b.branch) || (a.branch && b.terminal), TERM_BRANCH);
    add(a.branch && b.branch, BRANCH_BRANCH);
    add((a.branch && b.core()) || (a.core() && b.branch), BRANCH_CORE);
    add(a.positive && b.positive, POS_POS);
    add(a.negative && b.negative, NEG_NEG);
    add((a.positive && b.negative) || (a.negative && b.positive), POS_NEG);
    add(a.ring && b.ring, RING_RING);
    add(a.ring != b.ring, RING_CHAIN);
    add(!a.ring && !b.ring, CHAIN_CHAIN);
    return kinds;
}

// Atoms fall into at most 36 class combinations (aromatic, ring, terminal /
// branch / core, positive / negative / neither); pairs are tallied by the
// combinations of their two atoms and distance, and spread over the kinds
// at the end.
constexpr int COMBINATIONS = 36;

int combination_of(const atom_classes &c) {
    const int shape = c.terminal ? 0 : c.branch ? 1 : 2;
    const int charge = c.positive ? 1 : c.negative ? 2 : 0;
    return (c.aromatic ? 1 : 0) + (c.ring ? 2 : 0) + 4 * shape + 12 * charge;
}

int extended_pair_values(const molecule_t *mol, descriptor_value_t *values) {
    for (int k = 0; k < EXTENDED_PAIR_SLOTS; ++k) values[k].d = 0.0;
    const heavy_graph *shared = shared_heavy_graph(mol);
    if (shared == nullptr) return ZARET_ERROR_MEMORY;
    const heavy_graph &graph = *shared;
    const int32_t n = graph.count;
    if (n < 2 || n > MAX_PAIR_ATOMS) return ZARET_OK;

    atom_ring_index index;
    if (mol->ring_count > 0) build_atom_ring_index(mol, index);  // else the ring test scans the rings
    std::array<uint8_t, 256> small_group;
    working_array<uint8_t> group;  // the molecule's own number of each atom's combination
    const auto size = static_cast<size_t>(n);
    if (!group.acquire(small_group.data(), small_group.size(), size)) return ZARET_ERROR_MEMORY;
    std::array<int8_t, COMBINATIONS> group_of_combination;
    group_of_combination.fill(-1);
    std::array<atom_classes, COMBINATIONS> group_classes;
    int32_t groups = 0;
    for (int32_t p = 0; p < n; ++p) {
        const int32_t atom = graph.atoms[p];
        const atom_t &record = mol->atoms[atom];
        const int32_t degree = heavy_degree(graph, p);
        const int32_t first_ring = first_ring_holding_atom(mol, index, atom);
        const double q = pair_charge(record);
        const atom_classes c{record.aromatic != 0, first_ring >= 0 && first_ring < RING_LIMIT, degree == 1,
                             degree >= 3, q > 0.05, q < -0.05};
        const int combination = combination_of(c);
        if (group_of_combination[combination] < 0) {
            group_of_combination[combination] = static_cast<int8_t>(groups);
            group_classes[groups++] = c;
        }
        group[p] = static_cast<uint8_t>(group_of_combination[combination]);
    }

    // tally[(ga * groups + gb) * LONGEST_PAIR + d - 1]: pairs at distance d,
    // from the lower atom's group ga to the higher one's gb (below 2^31: n < 10,000).
    std::array<int32_t, LONGEST_PAIR * COMBINATIONS * COMBINATIONS> tally;
    std::fill_n(tally.begin(), LONGEST_PAIR * groups * groups, 0);
    auto count_pair = [&](int32_t s, int32_t t, int32_t d) {
        ++tally[(group[s] * groups + group[t]) * LONGEST_PAIR + d - 1];
    };
    if (!heavy_pairs_within(graph, n, LONGEST_PAIR, count_pair)) return ZARET_ERROR_MEMORY;

    // Every kind is symmetric in its two atoms, so the two orders of a pair
    // of groups count together.
    std::array<std::array<int64_t, LONGEST_PAIR + 1>, KIND_COUNT> counts{};
    for (int32_t ga = 0; ga < groups; ++ga) {
        for (int32_t gb = ga; gb < groups; ++gb) {
            const int32_t *forward = &tally[(ga * groups + gb) * LONGEST_PAIR];
            const int32_t *backward = &tally[(gb * groups + ga) * LONGEST_PAIR];
            std::array<int64_t, LONGEST_PAIR> pairs;
            for (int32_t d = 0; d < LONGEST_PAIR; ++d) pairs[d] = forward[d] + (ga != gb ? int64_t{backward[d]} : 0);
            for (uint32_t left = pair_kinds(group_classes[ga], group_classes[gb]); left != 0; left &= left - 1) {
                std::array<int64_t, LONGEST_PAIR + 1> &kind_counts = counts[__builtin_ctz(left)];
                for (int32_t d = 0; d < LONGEST_PAIR; ++d) kind_counts[d + 1] += pairs[d];
            }
        }
    }
    int slot = 0;
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        for (int d = 1; d <= kinds[kind].longest; ++d) values[slot++].d = static_cast<double>(counts[kind][d]);
    }
    return ZARET_OK;
}

const descriptor_value_t *extended_pair_cache_refresh(const molecule_t *mol, int *status) {
    result_block<EXTENDED_PAIR_SLOTS> &block = scratch_block()->extended_pairs;
    *status = refresh_result_block(block, mol, extended_pair_values);
    return *status == 0 ? block.values : nullptr;
}

template <size_t... Slot>
constexpr std::array<descriptor_compute_fn, sizeof...(Slot)> slot_functions(std::index_sequence<Slot...>) {
    return {compute_from_block<extended_pair_cache_refresh, static_cast<int>(Slot)>...};
}
constexpr auto compute_functions = slot_functions(std::make_index_sequence<EXTENDED_PAIR_SLOTS>{});

}  // namespace

// Names and descriptions follow one pattern: AP_AromAlip3, "Aromatic-aliphatic pairs at distance 3".
void register_extended_pair_descriptors() {
    int slot = 0;
    for (const kind_names &kind : kinds) {
        for (int d = 1; d <= kind.longest; ++d) {
            char name[64], description[128];
            std::snprintf(name, sizeof name, "%s%d", kind.name, d);
            std::snprintf(description, sizeof description, "%s pairs at distance %d", kind.stem, d);
            register_family_row({name, description, 2, DESC_VALUE_DOUBLE, compute_functions[static_cast<size_t>(slot++)]});
        }
    }
}
