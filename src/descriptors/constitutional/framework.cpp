// Framework descriptors: how a molecule's rings and chains are put together
// (ring systems and how rings join, ring sizes, ring and chain atoms and
// bonds, linkers, side chains, decorated rings, an element-entropy symmetry
// estimate and a degree-diversity index).  All 40 values, doubles, come
// from one computation kept per thread for its molecule.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "core/elements.h"
#include "core/heap_array.h"
#include "core/molecule.h"
#include "core/scratch.h"
#include "descriptors/atom_environment.h"
#include "descriptors/constitutional/ring_index.h"
#include "descriptors/families.h"
#include "descriptors/registry/family_table.h"

namespace {

// Size of the values block. framework_compute_all zeroes this many entries and returns this number
// on success, and the static_assert after the family table requires one row per slot.
constexpr int FRAMEWORK_SLOTS = 40;
// Only the first 1,000 rings are read; the ring-system numbers are one
// entry per such ring.
constexpr int32_t RING_LIMIT = 1000;

// Each enumerator is an index into the values block. Every one must stay below FRAMEWORK_SLOTS.
// Each family row names its slot itself, so the row order does not have to follow this order.
enum framework_slot : int {
    SLOT_RING_SYSTEMS, SLOT_FUSED_PAIRS, SLOT_SPIRO_JUNCTIONS, SLOT_BRIDGEHEAD_ATOMS, SLOT_RING_BRIDGES,
    SLOT_MAX_RING_SIZE, SLOT_MIN_RING_SIZE, SLOT_RING_SIZE_RANGE, SLOT_MEAN_RING_SIZE, SLOT_RING_SIZE_VARIANCE,
    SLOT_TOTAL_RING_ATOMS, SLOT_TOTAL_RING_BONDS, SLOT_LINKER_ATOMS, SLOT_LINKER_BONDS, SLOT_MAX_LINKER_LENGTH,
    SLOT_MEAN_LINKER_LENGTH, SLOT_TERMINAL_CHAINS, SLOT_MAX_TERMINAL_LENGTH, SLOT_BRANCH_CHAINS, SLOT_CHAIN_ATOMS,
    SLOT_CHAIN_DENSITY, SLOT_RING_CHAIN_RATIO, SLOT_COMPLEXITY, SLOT_COMPACTNESS, SLOT_MURCKO_SCAFFOLD,
    SLOT_SCAFFOLD_RATIO, SLOT_SIDE_CHAIN_ATOMS, SLOT_SIDE_CHAIN_RATIO, SLOT_FUNCTIONAL_ATOMS, SLOT_DECORATED_RINGS,
    SLOT_NAKED_RINGS, SLOT_CORE_SIZE, SLOT_PERIPHERY_SIZE, SLOT_CORE_PERIPHERY_RATIO, SLOT_SYMMETRY,
    SLOT_TOPO_DIVERSITY, SLOT_LINKER_HETERO, SLOT_LINKER_UNSATURATION, SLOT_RING_DECORATION, SLOT_TERMINAL_GROUPS,
};

// Anything but hydrogen counts as heavy here, including an atom with element 0.
bool is_heavy(const atom_t &atom) { return atom.element != ELEMENT_H; }
// Used only for chain atoms (atoms outside every counted ring), feeding SLOT_FUNCTIONAL_ATOMS.
bool is_functional_element(int32_t z) {
    return z == ELEMENT_N || z == ELEMENT_O || z == ELEMENT_F || z == ELEMENT_P || z == ELEMENT_S ||
           z == ELEMENT_CL || z == ELEMENT_BR || z == ELEMENT_I;
}

// A zero denominator gives 0 rather than an infinity or NaN. Every ratio slot whose denominator
// can be zero goes through this.
double ratio(double numerator, double denominator) { return denominator == 0.0 ? 0.0 : numerator / denominator; }

// Ring pass over the first 1,000 rings: ring systems, fused and spiro pairs.
// Ring i, when still unnumbered, takes the next number; every later ring
// sharing two or more of its atoms takes ring i's number when it has none.
// Numbers are never merged, so the count depends on ring order.
struct ring_pass {
    // Counts of systems and of ring pairs; each unordered pair of rings is counted at most once,
    // from the lower-numbered ring.
    int64_t systems = 0, fused_pairs = 0, spiro_pairs = 0;
};

// `rings` is at most RING_LIMIT, so every index into the fixed arrays fits. Example of order
// dependence: rings A, B, C with A–C and B–C fused but A–B not. A takes 0 and hands it to C; B
// then takes 1, and C keeps 0. Result: 2 systems and 2 fused pairs for one connected block.
ring_pass join_rings(const molecule_t *mol, const atom_ring_index &index, int32_t rings) {
    ring_pass pass;
    std::array<int32_t, RING_LIMIT> system{};
    std::array<int32_t, RING_LIMIT> shared{};  // atoms of ring i that ring j lists
    std::array<int32_t, RING_LIMIT> touched{};
    // -1 marks a ring not yet numbered. shared and touched start at zero from their `{}`
    // initialisers.
    system.fill(-1);
    for (int32_t i = 0; i < rings; ++i) {
        // A ring reached by no earlier fused ring opens a new system.
        if (system[i] < 0) system[i] = static_cast<int32_t>(pass.systems++);
        const ring_t &ring = mol->rings[i];
        const int32_t size = ring_listed_size(ring);
        int32_t touched_count = 0;
        for (int32_t k = 0; k < size; ++k) {
            const int32_t atom = ring.atoms[k];
            // Ring entries that are not atoms of the molecule are skipped rather than read.
            if (!valid_atom(mol, atom)) continue;
            // The callback returns false at the first ring at or past the limit, ending the visit
            // for this atom there. Only rings later than i are tallied, so each pair is seen once.
            for_each_ring_of_atom(mol, index, atom, [&](int32_t j) {
                if (j >= rings) return false;
                if (j > i) {
                    // A ring's first hit records it in touched, so the loop below resets only the
                    // rings actually touched.
                    if (shared[j]++ == 0) touched[touched_count++] = j;
                }
                return true;
            });
        }
        // One shared atom means a spiro pair and two or more a fused pair. Example: naphthalene's
        // rings share 2 atoms, giving fused 1 and systems 1. Spiro partners get no number here and
        // later open their own system, so a spiro compound gives 2 systems.
        for (int32_t t = 0; t < touched_count; ++t) {
            const int32_t j = touched[t];
            if (shared[j] == 1) {
                ++pass.spiro_pairs;
            } else {
                ++pass.fused_pairs;
                if (system[j] < 0) system[j] = system[i];
            }
            // Clearing only the touched entries leaves shared all zero for the next ring without
            // refilling the whole array.
            shared[j] = 0;
        }
    }
    return pass;
}

// H = -sum over the atomic numbers present, ascending, of p ln(p + 1e-10).
// Elements 0 to 118 are counted in a table; any other value (only a
// hand-built record has one) is sorted in at its place.
double element_entropy(const molecule_t *mol, int64_t heavy) {
    // Counts per atomic number 0 to 118; hydrogen is skipped, so row 1 stays zero.
    std::array<int64_t, 119> table{};
    int64_t outside = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const int32_t z = mol->atoms[i].element;
        if (z == ELEMENT_H) continue;
        if (z >= 0 && z <= 118) ++table[z]; else ++outside;
    }
    heap_array<int32_t> others;
    if (outside > 0) {
        // An allocation failure yields NaN, which framework_compute_all turns into
        // ZARET_ERROR_MEMORY.
        if (!others.allocate(static_cast<size_t>(outside))) return NAN;
        int64_t n = 0;
        for (int32_t i = 0; i < mol->atom_count; ++i) {
            const int32_t z = mol->atoms[i].element;
            if (z != ELEMENT_H && (z < 0 || z > 118)) others[n++] = z;
        }
        // Sorting puts equal values into runs, and negative ones first, so they can be added in
        // ascending order around the table.
        std::sort(others.data(), others.data() + outside);
    }
    // The caller returns before this when heavy is 0, so total is never zero here.
    const double total = static_cast<double>(heavy);
    double h = 0.0;
    auto add = [&](int64_t count) {
        const double p = static_cast<double>(count) / total;
        // Only counts above zero reach this, so p > 0. Example: two elements at 3 atoms each give
        // p = 0.5, and H ≈ 2 × 0.5 × 0.693 = 0.693.
        h -= p * std::log(p + 1e-10);
    };
    auto add_run = [&](int64_t &k) {  // one run of equal values in `others`
        int64_t end = k;
        while (end < outside && others[end] == others[k]) ++end;
        add(end - k);
        k = end;
    };
    int64_t k = 0;
    while (k < outside && others[k] < 0) add_run(k);
    for (int z = 0; z <= 118; ++z) {
        if (z != ELEMENT_H && table[z] > 0) add(table[z]);
    }
    while (k < outside) add_run(k);
    return h;
}

}  // namespace

// Returns -1 on a null argument, FRAMEWORK_SLOTS on success, or ZARET_ERROR_MEMORY when the
// entropy buffer cannot be allocated. All 40 slots are zeroed first, so a molecule without heavy
// atoms succeeds with every value 0.
int framework_compute_all(const molecule_t *mol, descriptor_value_t *values) {
    if (mol == nullptr || values == nullptr) return -1;
    for (int k = 0; k < FRAMEWORK_SLOTS; ++k) values[k].d = 0.0;
    const int64_t heavy = count_heavy_atoms(mol);
    // Returning here keeps the later divisions by n_heavy away from zero.
    if (heavy == 0) return FRAMEWORK_SLOTS;

    atom_ring_index index;
    // Without the index the ring tests scan the ring records.
    if (mol->ring_count > 0) build_atom_ring_index(mol, index);
    // Every ring test below ignores rings numbered at or past RING_LIMIT. An atom held only by
    // such rings is treated as a chain atom.
    const int32_t rings = mol->ring_count < RING_LIMIT ? mol->ring_count : RING_LIMIT;
    auto ring_atom = [&](int32_t atom) {
        const int32_t first = first_ring_holding_atom(mol, index, atom);
        return first >= 0 && first < rings;
    };
    // Counts up to `enough` rings within the limit and stops there. With enough = 2, the result is
    // at most 2.
    auto rings_listing = [&](int32_t atom, int32_t enough) {
        int32_t count = 0;
        for_each_ring_of_atom(mol, index, atom, [&](int32_t r) { return r < rings && ++count < enough; });
        return count;
    };
    auto share_ring = [&](int32_t a, int32_t b) {
        const int32_t first = first_ring_holding_both(mol, index, a, b);
        return first >= 0 && first < rings;
    };

    const ring_pass joined = join_rings(mol, index, rings);
    // min_size starts at 999 so the first ring lowers it. With no counted ring it stays 999, which
    // is why the min and range slots test rings == 0.
    int64_t max_size = 0, min_size = 999, size_sum = 0;
    for (int32_t r = 0; r < rings; ++r) {
        const int64_t size = mol->rings[r].size;
        max_size = std::max(max_size, size);
        min_size = std::min(min_size, size);
        size_sum += size;
    }
    const double ring_total = static_cast<double>(mol->ring_count);
    const double mean_size = mol->ring_count == 0 ? 0.0 : static_cast<double>(size_sum) / ring_total;
    double size_variance = 0.0;
    // Population variance, dividing by the ring count. Example: sizes 5 and 6 give mean 5.5 and
    // variance (0.25 + 0.25) / 2 = 0.25.
    if (mol->ring_count > 0) {
        for (int32_t r = 0; r < rings; ++r) {
            const double d = static_cast<double>(mol->rings[r].size) - mean_size;
            size_variance += d * d;
        }
        size_variance /= ring_total;
    }

    // Atoms: ring membership, chain atoms by heavy degree and element,
    // heavy degrees present.
    int64_t bridgeheads = 0, ring_atoms = 0, chain_atoms = 0, terminal_chains = 0, branch_chains = 0;
    int64_t functional_atoms = 0;
    // Heavy degrees 0 to 9 are recorded. SLOT_TOPO_DIVERSITY divides the number seen by 5, so it
    // can exceed 1.
    std::array<bool, 10> degree_seen{};
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        if (!is_heavy(atom)) continue;
        const int heavy_degree = count_heavy_neighbors(mol, &atom);
        if (heavy_degree < 10) degree_seen[heavy_degree] = true;  // a degree of 10 is not counted
        // Counted before the ring test, for any heavy atom in two or more counted rings. Example:
        // naphthalene's two fusion atoms give 2.
        if (rings_listing(i, 2) >= 2) ++bridgeheads;
        if (ring_atom(i)) {
            ++ring_atoms;
            // Ring atoms leave here, so the chain, terminal, branch and functional counts cover
            // only non-ring heavy atoms.
            continue;
        }
        ++chain_atoms;
        // Example: in toluene the methyl carbon has one heavy neighbour, so terminal_chains is 1.
        if (heavy_degree == 1) ++terminal_chains;
        if (heavy_degree >= 3) ++branch_chains;
        if (is_functional_element(atom.element)) ++functional_atoms;
    }

    // Bonds: every bond for ring bridges, ring bonds and the linker hetero
    // and unsaturation counts; bonds between heavy atoms for linkers.
    int64_t ring_bridges = 0, ring_bonds = 0, linker_atoms = 0, linker_bonds = 0;
    int64_t linker_hetero = 0, linker_unsaturation = 0;
    for (int32_t b = 0; b < mol->bond_count; ++b) {
        const bond_t &bond = mol->bonds[b];
        // A bond with an end that is not an atom of the molecule is ignored by every count below.
        if (!valid_atom(mol, bond.atom_a) || !valid_atom(mol, bond.atom_b)) continue;
        const atom_t &a = mol->atoms[bond.atom_a];
        const atom_t &c = mol->atoms[bond.atom_b];
        const bool ring_a = ring_atom(bond.atom_a), ring_c = ring_atom(bond.atom_b);
        // share_ring is asked only when both ends are ring atoms.
        const bool shared = ring_a && ring_c && share_ring(bond.atom_a, bond.atom_b);
        // Both ends in rings but no counted ring holding both. Example: biphenyl's central bond
        // gives 1.
        if (ring_a && ring_c && !shared) ++ring_bridges;
        if (shared) ++ring_bonds;
        if (is_heavy(a) && is_heavy(c)) {
            // Counts bonds between heavy atoms with exactly one ring end. Example: toluene's
            // ring–methyl bond gives 1.
            if (ring_a != ring_c) ++linker_atoms;
            // Heavy–heavy bonds with neither end in a counted ring.
            if (!ring_a && !ring_c) ++linker_bonds;
        }
        // Unlike the two counts above, this also takes bonds to hydrogen atoms. Any such bond is
        // not C–C, so it adds to linker_hetero.
        if (!ring_a && !ring_c) {
            if (!(a.element == ELEMENT_C && c.element == ELEMENT_C)) ++linker_hetero;
            if (bond.type == BOND_DOUBLE || bond.type == BOND_TRIPLE) ++linker_unsaturation;
        }
    }

    // Rings with an atom that has a heavy neighbour outside every ring.
    int64_t decorated = 0;
    // A ring counts as decorated if any of its atoms has a heavy neighbour outside every counted
    // ring. A neighbour that is a ring atom, even of another ring, does not count.
    for (int32_t r = 0; r < rings; ++r) {
        const ring_t &ring = mol->rings[r];
        const int32_t size = ring_listed_size(ring);
        bool has_substituent = false;
        // The search stops at the first substituent, so each ring adds at most 1.
        for (int32_t k = 0; k < size && !has_substituent; ++k) {
            if (!valid_atom(mol, ring.atoms[k])) continue;
            const atom_t &atom = mol->atoms[ring.atoms[k]];
            const int32_t listed = listed_degree(atom);
            for (int n = 0; n < listed; ++n) {
                const int32_t neighbour = atom.neighbors[n];
                if (is_heavy(mol->atoms[neighbour]) && !ring_atom(neighbour)) {
                    has_substituent = true;
                    break;
                }
            }
        }
        if (has_substituent) ++decorated;
    }

    int64_t degrees_present = 0;
    for (bool seen : degree_seen) degrees_present += seen;
    const double entropy = element_entropy(mol, heavy);
    // NaN comes only from the allocation failure in element_entropy.
    if (std::isnan(entropy)) return ZARET_ERROR_MEMORY;

    // heavy is at least 1 here, so the per-atom ratios below need no guard.
    const double n_heavy = static_cast<double>(heavy);
    // Writes the double member of the slot's value; every slot of this family is a double.
    auto set = [&](int slot, double v) { values[slot].d = v; };
    set(SLOT_RING_SYSTEMS, static_cast<double>(joined.systems));
    set(SLOT_FUSED_PAIRS, static_cast<double>(joined.fused_pairs));
    set(SLOT_SPIRO_JUNCTIONS, static_cast<double>(joined.spiro_pairs));
    set(SLOT_BRIDGEHEAD_ATOMS, static_cast<double>(bridgeheads));
    set(SLOT_RING_BRIDGES, static_cast<double>(ring_bridges));
    set(SLOT_MAX_RING_SIZE, static_cast<double>(max_size));
    set(SLOT_MIN_RING_SIZE, rings == 0 ? 0.0 : static_cast<double>(min_size));
    set(SLOT_RING_SIZE_RANGE, rings == 0 ? 0.0 : static_cast<double>(max_size - min_size));
    set(SLOT_MEAN_RING_SIZE, mean_size);
    set(SLOT_RING_SIZE_VARIANCE, size_variance);
    set(SLOT_TOTAL_RING_ATOMS, static_cast<double>(ring_atoms));
    set(SLOT_TOTAL_RING_BONDS, static_cast<double>(ring_bonds));
    set(SLOT_LINKER_ATOMS, static_cast<double>(linker_atoms));
    set(SLOT_LINKER_BONDS, static_cast<double>(linker_bonds));
    set(SLOT_MAX_LINKER_LENGTH, 0.0);
    set(SLOT_MEAN_LINKER_LENGTH, 0.5 * static_cast<double>(linker_bonds));
    set(SLOT_TERMINAL_CHAINS, static_cast<double>(terminal_chains));
    set(SLOT_MAX_TERMINAL_LENGTH, 0.0);
    set(SLOT_BRANCH_CHAINS, static_cast<double>(branch_chains));
    set(SLOT_CHAIN_ATOMS, static_cast<double>(chain_atoms));
    set(SLOT_CHAIN_DENSITY, static_cast<double>(chain_atoms) / n_heavy);
    set(SLOT_RING_CHAIN_RATIO, ratio(static_cast<double>(ring_atoms), static_cast<double>(chain_atoms)));
    // An integer product, in 64 bits: long ring chains overflow 32.
    set(SLOT_COMPLEXITY, static_cast<double>((branch_chains + 1) * (linker_bonds + 1) * joined.systems));
    set(SLOT_COMPACTNESS, ratio(n_heavy, static_cast<double>(joined.systems + terminal_chains)));
    // Adds ring atoms to linker_atoms, which counts ring-to-chain bonds between heavy atoms.
    // Example: toluene gives 6 + 1 = 7.
    const int64_t scaffold = ring_atoms + linker_atoms;
    set(SLOT_MURCKO_SCAFFOLD, static_cast<double>(scaffold));
    set(SLOT_SCAFFOLD_RATIO, static_cast<double>(scaffold) / n_heavy);
    set(SLOT_SIDE_CHAIN_ATOMS, static_cast<double>(chain_atoms - linker_atoms));
    set(SLOT_SIDE_CHAIN_RATIO, static_cast<double>(chain_atoms - linker_atoms) / n_heavy);
    set(SLOT_FUNCTIONAL_ATOMS, static_cast<double>(functional_atoms));
    set(SLOT_DECORATED_RINGS, static_cast<double>(decorated));
    set(SLOT_NAKED_RINGS, static_cast<double>(rings - decorated));
    set(SLOT_CORE_SIZE, static_cast<double>(bridgeheads));
    set(SLOT_PERIPHERY_SIZE, static_cast<double>(heavy - bridgeheads));
    set(SLOT_CORE_PERIPHERY_RATIO, ratio(static_cast<double>(bridgeheads), static_cast<double>(heavy - bridgeheads)));
    set(SLOT_SYMMETRY, 1.0 - entropy / std::log(n_heavy + 1.0));
    set(SLOT_TOPO_DIVERSITY, static_cast<double>(degrees_present) / 5.0);
    set(SLOT_LINKER_HETERO, static_cast<double>(linker_hetero));
    set(SLOT_LINKER_UNSATURATION, static_cast<double>(linker_unsaturation));
    set(SLOT_RING_DECORATION, mol->ring_count == 0 ? 0.0 : static_cast<double>(decorated) / ring_total);
    set(SLOT_TERMINAL_GROUPS, static_cast<double>(terminal_chains));
    // Success returns the slot count, which framework_cache_refresh checks for.
    return FRAMEWORK_SLOTS;
}

namespace {

// Refreshes the per-thread result block through refresh_result_block. The lambda maps the slot
// count to 0, a negative result to itself, and any other value to -1. The values are returned only
// on status 0, and nullptr otherwise.
const descriptor_value_t *framework_cache_refresh(const molecule_t *mol, int *status) {
    result_block<FRAMEWORK_SLOTS> &block = scratch_block()->framework;
    *status = refresh_result_block(block, mol, [](const molecule_t *m, descriptor_value_t *values) {
        const int result = framework_compute_all(m, values);
        return result == FRAMEWORK_SLOTS ? 0 : (result < 0 ? result : -1);
    });
    return *status == 0 ? block.values : nullptr;
}

// One compute function per slot, built from compute_from_block with this refresh function and the
// slot index.
template <int Slot>
constexpr descriptor_compute_fn slot_fn = compute_from_block<framework_cache_refresh, Slot>;

// Every row of this family is given the value type DESC_VALUE_DOUBLE and the same constant 2.
constexpr family_row row(const char *name, const char *description, descriptor_compute_fn compute) {
    return {name, description, 2, DESC_VALUE_DOUBLE, compute};
}

// Rows are registered in this order; each row reads the slot it names.
constexpr family_row family[] = {
    row("Frame_RingSystems", "Number of separate ring systems", slot_fn<SLOT_RING_SYSTEMS>),
    row("Frame_FusedPairs", "Number of fused ring pairs", slot_fn<SLOT_FUSED_PAIRS>),
    row("Frame_SpiroJunctions", "Spiro junction count", slot_fn<SLOT_SPIRO_JUNCTIONS>),
    row("Frame_BridgeheadAtoms", "Bridgehead atom count", slot_fn<SLOT_BRIDGEHEAD_ATOMS>),
    row("Frame_RingBridges", "Bonds connecting ring systems", slot_fn<SLOT_RING_BRIDGES>),
    row("Frame_MaxRingSize", "Largest ring in molecule", slot_fn<SLOT_MAX_RING_SIZE>),
    row("Frame_MinRingSize", "Smallest ring in molecule", slot_fn<SLOT_MIN_RING_SIZE>),
    row("Frame_RingSizeRange", "Max - min ring size", slot_fn<SLOT_RING_SIZE_RANGE>),
    row("Frame_MeanRingSize", "Average ring size", slot_fn<SLOT_MEAN_RING_SIZE>),
    row("Frame_RingSizeVar", "Variance of ring sizes", slot_fn<SLOT_RING_SIZE_VARIANCE>),
    row("Frame_TotalRingAtoms", "Total atoms in rings", slot_fn<SLOT_TOTAL_RING_ATOMS>),
    row("Frame_TotalRingBonds", "Total bonds in rings", slot_fn<SLOT_TOTAL_RING_BONDS>),
    row("Frame_LinkerAtoms", "Atoms connecting ring systems", slot_fn<SLOT_LINKER_ATOMS>),
    row("Frame_LinkerBonds", "Bonds in linker regions", slot_fn<SLOT_LINKER_BONDS>),
    row("Frame_MaxLinkerLength", "Longest linker chain", slot_fn<SLOT_MAX_LINKER_LENGTH>),
    row("Frame_MeanLinkerLength", "Average linker length", slot_fn<SLOT_MEAN_LINKER_LENGTH>),
    row("Frame_TerminalChains", "Number of terminal chains", slot_fn<SLOT_TERMINAL_CHAINS>),
    row("Frame_MaxTerminalLen", "Longest terminal chain", slot_fn<SLOT_MAX_TERMINAL_LENGTH>),
    row("Frame_BranchChains", "Number of branch chains", slot_fn<SLOT_BRANCH_CHAINS>),
    row("Frame_ChainAtoms", "Non-ring atoms in chains", slot_fn<SLOT_CHAIN_ATOMS>),
    row("Frame_ChainDensity", "Chain atoms / heavy atoms", slot_fn<SLOT_CHAIN_DENSITY>),
    row("Frame_RingChainRatio", "Ring atoms / chain atoms", slot_fn<SLOT_RING_CHAIN_RATIO>),
    row("Frame_Complexity", "Framework complexity index", slot_fn<SLOT_COMPLEXITY>),
    row("Frame_Compactness", "Atoms / (ring systems + chains)", slot_fn<SLOT_COMPACTNESS>),
    row("Frame_MurckoScaffold", "Heavy atoms in Murcko scaffold", slot_fn<SLOT_MURCKO_SCAFFOLD>),
    row("Frame_ScaffoldRatio", "Scaffold / total heavy atoms", slot_fn<SLOT_SCAFFOLD_RATIO>),
    row("Frame_SideChainAtoms", "Atoms in side chains", slot_fn<SLOT_SIDE_CHAIN_ATOMS>),
    row("Frame_SideChainRatio", "Side chain / total ratio", slot_fn<SLOT_SIDE_CHAIN_RATIO>),
    row("Frame_FunctionalAtoms", "Atoms with functional groups", slot_fn<SLOT_FUNCTIONAL_ATOMS>),
    row("Frame_DecoratedRings", "Rings with substituents", slot_fn<SLOT_DECORATED_RINGS>),
    row("Frame_NakedRings", "Unsubstituted rings", slot_fn<SLOT_NAKED_RINGS>),
    row("Frame_CoreSize", "Central scaffold size", slot_fn<SLOT_CORE_SIZE>),
    row("Frame_PeripherySize", "Peripheral atoms", slot_fn<SLOT_PERIPHERY_SIZE>),
    row("Frame_CorePeriphRatio", "Core / periphery ratio", slot_fn<SLOT_CORE_PERIPHERY_RATIO>),
    row("Frame_Symmetry", "Estimated symmetry index", slot_fn<SLOT_SYMMETRY>),
    row("Frame_TopoDiversity", "Topological diversity index", slot_fn<SLOT_TOPO_DIVERSITY>),
    row("Frame_LinkerHetero", "Heteroatoms in linker regions", slot_fn<SLOT_LINKER_HETERO>),
    row("Frame_LinkerUnsaturation", "Unsaturation in linkers", slot_fn<SLOT_LINKER_UNSATURATION>),
    row("Frame_RingDecoration", "Mean substituents per ring", slot_fn<SLOT_RING_DECORATION>),
    row("Frame_TerminalGroups", "Count of terminal groups", slot_fn<SLOT_TERMINAL_GROUPS>),
};
// Keeps the table and the slot count from drifting apart at compile time.
static_assert(std::size(family) == FRAMEWORK_SLOTS);

}  // namespace

// Hands every row of the table to the registry.
void register_framework_descriptors() { register_family_rows(family); }
