// Walk and path counts of the heavy-atom graph: molecular walk counts of 1
// to 10 bonds, self-returning walks of 2 to 6 bonds, simple paths of 1 to 7
// bonds, and values derived from them.  Graphs of more than 128 heavy atoms
// give 0 everywhere; paths are counted only up to 64 heavy atoms.
//
// Every count is an integer below 2^53, so walks are counted exactly in
// 64-bit integers from products of the adjacency with vectors, and
// simple paths by one bounded depth-first search per start atom that counts
// all lengths at once: the same values as dense matrix powers and one
// search per length.
#include <array>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "core/elements.h"
#include "core/heap_array.h"
#include "core/molecule.h"
#include "core/scratch.h"
#include "descriptors/families.h"
#include "descriptors/registry/family_table.h"
#include "descriptors/topological/heavy_graph.h"

namespace {

constexpr int WALK_SLOTS = 36;
constexpr int32_t MAX_WALK_ATOMS = 128;
constexpr int32_t MAX_PATH_ATOMS = 64;
constexpr int LONGEST_WALK = 10;
constexpr int LONGEST_SELF_RETURNING_WALK = 6;
constexpr int LONGEST_PATH = 7;

enum walk_slot : int {
    SLOT_MWC1 = 0,          // MWC1..MWC10: slots 0..9
    SLOT_SRW2 = 10,         // SRW2..SRW6: slots 10..14
    SLOT_PATH1 = 15,        // PathCount1..7: slots 15..21
    SLOT_TOTAL_MWC = 22,
    SLOT_WEIGHTED_MWC,
    SLOT_AVERAGE_WALK_LENGTH,
    SLOT_MWC_RATIO,
    SLOT_MWC_SQRT,
    SLOT_HAS_3_CYCLE,       // Has3Cycle..Has6Cycle: slots 27..30
    SLOT_MWC2_PER_ATOM = 31,
    SLOT_MWC3_PER_ATOM,
    SLOT_MWC_PER_ATOM,
    SLOT_LOG_MWC2,
    SLOT_LOG_TOTAL_MWC,
};

int walk_compute_all(const molecule_t *mol, double *values) {
    for (int k = 0; k < WALK_SLOTS; ++k) values[k] = 0.0;
    const heavy_graph *shared = shared_heavy_graph(mol);
    if (shared == nullptr) return ZARET_ERROR_MEMORY;
    const heavy_graph &graph = *shared;
    const int32_t n = graph.count;
    if (n == 0 || n > MAX_WALK_ATOMS) return ZARET_OK;

    // The adjacency from the bond records: a second record between the same
    // two atoms adds nothing, and bond type plays no part.  Neighbour order
    // does not change any count.
    std::array<std::bitset<MAX_WALK_ATOMS>, MAX_WALK_ATOMS> bonded;
    std::array<int32_t, MAX_WALK_ATOMS> row_length{};
    for (int32_t b = 0; b < mol->bond_count; ++b) {
        const bond_t &bond = mol->bonds[b];
        const int32_t i = valid_atom(mol, bond.atom_a) ? heavy_position(graph, bond.atom_a) : -1;
        const int32_t j = valid_atom(mol, bond.atom_b) ? heavy_position(graph, bond.atom_b) : -1;
        if (i < 0 || j < 0 || bonded[i].test(static_cast<size_t>(j))) continue;
        bonded[i].set(static_cast<size_t>(j));
        bonded[j].set(static_cast<size_t>(i));
        ++row_length[i];
        if (j != i) ++row_length[j];  // a self-bond record sets one diagonal entry
    }
    std::array<int32_t, MAX_WALK_ATOMS + 1> start{};
    for (int32_t i = 0; i < n; ++i) start[i + 1] = start[i] + row_length[i];
    std::array<int32_t, 16 * MAX_WALK_ATOMS> small_neighbour;
    working_array<int32_t> neighbour;
    if (!neighbour.acquire(small_neighbour.data(), small_neighbour.size(), static_cast<size_t>(start[n]))) {
        return ZARET_ERROR_MEMORY;
    }
    for (int32_t i = 0; i < n; ++i) {
        int32_t filled = start[i];
        for (size_t j = bonded[i]._Find_first(); j < MAX_WALK_ATOMS; j = bonded[i]._Find_next(j)) {
            neighbour[filled++] = static_cast<int32_t>(j);
        }
    }
    // One product of the adjacency with a vector of walk counts.
    auto multiply = [&](const int64_t *in, int64_t *out) {
        for (int32_t i = 0; i < n; ++i) {
            int64_t w = 0;
            for (int32_t e = start[i]; e < start[i + 1]; ++e) w += in[neighbour[e]];
            out[i] = w;
        }
    };
    // MWC k = 1^T A^k 1 = <A^a 1, A^b 1> with a + b = k, a = k / 2 (A is
    // symmetric): the walks of 1 to 5 bonds ending at each atom serve all ten.
    constexpr int HALF_WALK = LONGEST_WALK / 2;
    std::array<std::array<int64_t, MAX_WALK_ATOMS>, HALF_WALK + 1> walks_to;
    for (int32_t i = 0; i < n; ++i) walks_to[0][i] = 1;
    for (int k = 1; k <= HALF_WALK; ++k) multiply(walks_to[k - 1].data(), walks_to[k].data());
    std::array<int64_t, LONGEST_WALK + 1> mwc{};
    for (int k = 1; k <= LONGEST_WALK; ++k) {
        const int a = k / 2, b = k - a;
        int64_t sum = 0;
        for (int32_t i = 0; i < n; ++i) sum += walks_to[a][i] * walks_to[b][i];
        mwc[k] = sum;
    }
    // SRW k = trace of A^k = sum over start atoms s of <A^a e_s, A^b e_s>
    // with a + b = k and a, b <= 3 (A is symmetric).  The walks from s are
    // spread along the neighbour lists from the atoms they reach, so only
    // the atoms within three bonds of s are touched.
    std::array<int64_t, LONGEST_SELF_RETURNING_WALK + 1> srw{};
    std::array<int64_t, MAX_WALK_ATOMS> two_step{}, three_step{};  // walks of 2 and 3 bonds from s; 0 between starts
    std::array<int32_t, MAX_WALK_ATOMS> two_reached, three_reached;
    for (int32_t s = 0; s < n; ++s) {
        int32_t two_count = 0, three_count = 0;
        for (int32_t e = start[s]; e < start[s + 1]; ++e) {
            const int32_t j = neighbour[e];
            for (int32_t f = start[j]; f < start[j + 1]; ++f) {
                const int32_t i = neighbour[f];
                if (two_step[i]++ == 0) two_reached[two_count++] = i;
            }
        }
        int64_t closed3 = 0, closed4 = 0, closed5 = 0, closed6 = 0;
        for (int32_t e = start[s]; e < start[s + 1]; ++e) closed3 += two_step[neighbour[e]];
        for (int32_t k = 0; k < two_count; ++k) {
            const int32_t i = two_reached[k];
            const int64_t walks_to_i = two_step[i];
            closed4 += walks_to_i * walks_to_i;
            for (int32_t f = start[i]; f < start[i + 1]; ++f) {
                const int32_t t = neighbour[f];
                if (three_step[t] == 0) three_reached[three_count++] = t;
                three_step[t] += walks_to_i;
            }
        }
        for (int32_t k = 0; k < two_count; ++k) {
            const int32_t i = two_reached[k];
            closed5 += two_step[i] * three_step[i];
            two_step[i] = 0;
        }
        for (int32_t k = 0; k < three_count; ++k) {
            const int32_t t = three_reached[k];
            closed6 += three_step[t] * three_step[t];
            three_step[t] = 0;
        }
        srw[2] += start[s + 1] - start[s];  // the entries of row s, each 0 or 1
        srw[3] += closed3;
        srw[4] += closed4;
        srw[5] += closed5;
        srw[6] += closed6;
    }
    // Simple paths: a depth-first search to LONGEST_PATH bonds from every
    // start finds each path once from each end.
    std::array<int64_t, LONGEST_PATH + 1> path_ends{};
    if (n <= MAX_PATH_ATOMS) {
        std::array<uint64_t, MAX_PATH_ATOMS> bonded_mask{};  // the adjacency rows, n <= 64 bits wide
        for (int32_t i = 0; i < n; ++i) {
            for (int32_t e = start[i]; e < start[i + 1]; ++e) bonded_mask[i] |= uint64_t{1} << neighbour[e];
        }
        // Each level keeps the neighbours of its atom still to be stepped
        // onto (those off the path when the level was entered).
        std::array<int32_t, LONGEST_PATH> stack_atom;
        std::array<uint64_t, LONGEST_PATH> stack_ahead;
        for (int32_t s = 0; s < n; ++s) {
            uint64_t visited = uint64_t{1} << s;
            int depth = 0;
            stack_atom[0] = s;
            stack_ahead[0] = bonded_mask[s] & ~visited;
            while (depth >= 0) {
                if (stack_ahead[depth] == 0) {
                    visited &= ~(uint64_t{1} << stack_atom[depth]);
                    --depth;
                    continue;
                }
                const int32_t j = __builtin_ctzll(stack_ahead[depth]);
                stack_ahead[depth] &= stack_ahead[depth] - 1;
                ++path_ends[depth + 1];
                const uint64_t path = visited | uint64_t{1} << j;
                if (depth + 1 == LONGEST_PATH - 2) {
                    // The last two bonds without stepping onto their atoms:
                    // each neighbour k off the path ends one path, and each
                    // neighbour of k off the path one longer (on dense graphs
                    // these levels hold nearly all the work).
                    for (uint64_t ahead = bonded_mask[j] & ~path; ahead != 0; ahead &= ahead - 1) {
                        const int32_t k = __builtin_ctzll(ahead);
                        ++path_ends[LONGEST_PATH - 1];
                        path_ends[LONGEST_PATH] += heavy_count_bits(bonded_mask[k] & ~(path | uint64_t{1} << k));
                    }
                    continue;
                }
                visited = path;
                ++depth;
                stack_atom[depth] = j;
                stack_ahead[depth] = bonded_mask[j] & ~path;
            }
        }
    }

    for (int k = 1; k <= LONGEST_WALK; ++k) values[SLOT_MWC1 + k - 1] = static_cast<double>(mwc[k]);
    for (int k = 2; k <= LONGEST_SELF_RETURNING_WALK; ++k) values[SLOT_SRW2 + k - 2] = static_cast<double>(srw[k]);
    if (n <= MAX_PATH_ATOMS) {
        // One bond: the bonded pairs, half the sum of the matrix entries.
        values[SLOT_PATH1] = static_cast<double>(mwc[1] / 2);
        for (int k = 2; k <= LONGEST_PATH; ++k) values[SLOT_PATH1 + k - 1] = static_cast<double>(path_ends[k] / 2);
    }
    double total = 0.0, weighted = 0.0, length_weighted = 0.0;
    for (int k = 1; k <= LONGEST_WALK; ++k) {
        const double w = static_cast<double>(mwc[k]);
        total += w;
        weighted += w / k;
        length_weighted += k * w;
    }
    const double mwc1 = static_cast<double>(mwc[1]), mwc2 = static_cast<double>(mwc[2]);
    const double mwc3 = static_cast<double>(mwc[3]), atoms = static_cast<double>(n);
    values[SLOT_TOTAL_MWC] = total;
    values[SLOT_WEIGHTED_MWC] = weighted;
    values[SLOT_AVERAGE_WALK_LENGTH] = total > 0.0 ? length_weighted / total : 0.0;
    values[SLOT_MWC_RATIO] = mwc2 > 0.0 ? mwc3 / mwc2 : 0.0;
    values[SLOT_MWC_SQRT] = mwc1 > 0.0 ? std::sqrt(mwc2 / mwc1) : 0.0;
    for (int k = 3; k <= LONGEST_SELF_RETURNING_WALK; ++k) values[SLOT_HAS_3_CYCLE + k - 3] = srw[k] > 0 ? 1.0 : 0.0;
    values[SLOT_MWC2_PER_ATOM] = mwc2 / atoms;
    values[SLOT_MWC3_PER_ATOM] = mwc3 / atoms;
    values[SLOT_MWC_PER_ATOM] = total / atoms;
    values[SLOT_LOG_MWC2] = mwc2 > 0.0 ? std::log(mwc2 + 1.0) : 0.0;
    values[SLOT_LOG_TOTAL_MWC] = total > 0.0 ? std::log(total + 1.0) : 0.0;
    return ZARET_OK;
}

int walk_values(const molecule_t *mol, descriptor_value_t *values) {
    std::array<double, WALK_SLOTS> doubles;
    const int status = walk_compute_all(mol, doubles.data());
    if (status != ZARET_OK) return status;
    for (int k = 0; k < WALK_SLOTS; ++k) values[k].d = doubles[k];
    return ZARET_OK;
}

const descriptor_value_t *walk_cache_refresh(const molecule_t *mol, int *status) {
    result_block<WALK_SLOTS> &block = scratch_block()->walk_counts;
    *status = refresh_result_block(block, mol, walk_values);
    return *status == 0 ? block.values : nullptr;
}

template <int Slot>
constexpr family_row walk_row(const char *name, const char *description) {
    return {name, description, 2, DESC_VALUE_DOUBLE, compute_from_block<walk_cache_refresh, Slot>};
}

constexpr family_row family[] = {
    walk_row<0>("MWC1", "Molecular walk count length 1"),
    walk_row<1>("MWC2", "Molecular walk count length 2"),
    walk_row<2>("MWC3", "Molecular walk count length 3"),
    walk_row<3>("MWC4", "Molecular walk count length 4"),
    walk_row<4>("MWC5", "Molecular walk count length 5"),
    walk_row<5>("MWC6", "Molecular walk count length 6"),
    walk_row<6>("MWC7", "Molecular walk count length 7"),
    walk_row<7>("MWC8", "Molecular walk count length 8"),
    walk_row<8>("MWC9", "Molecular walk count length 9"),
    walk_row<9>("MWC10", "Molecular walk count length 10"),
    walk_row<10>("SRW2", "Self-returning walks length 2"),
    walk_row<11>("SRW3", "Self-returning walks length 3"),
    walk_row<12>("SRW4", "Self-returning walks length 4"),
    walk_row<13>("SRW5", "Self-returning walks length 5"),
    walk_row<14>("SRW6", "Self-returning walks length 6"),
    walk_row<15>("PathCount1", "Simple paths of length 1"),
    walk_row<16>("PathCount2", "Simple paths of length 2"),
    walk_row<17>("PathCount3", "Simple paths of length 3"),
    walk_row<18>("PathCount4", "Simple paths of length 4"),
    walk_row<19>("PathCount5", "Simple paths of length 5"),
    walk_row<20>("PathCount6", "Simple paths of length 6"),
    walk_row<21>("PathCount7", "Simple paths of length 7"),
    walk_row<22>("TotalMWC", "Total molecular walk count"),
    walk_row<23>("WeightedMWC", "Length-weighted walk count"),
    walk_row<24>("AvgWalkLength", "Average walk length"),
    walk_row<25>("MWC_Ratio", "MWC3/MWC2 ratio"),
    walk_row<26>("MWC_Sqrt", "sqrt(MWC2/MWC1)"),
    walk_row<27>("Has3Cycle", "Contains 3-membered cycle"),
    walk_row<28>("Has4Cycle", "Contains 4-membered cycle"),
    walk_row<29>("Has5Cycle", "Contains 5-membered cycle"),
    walk_row<30>("Has6Cycle", "Contains 6-membered cycle"),
    walk_row<31>("MWC2_PerAtom", "MWC2 per heavy atom"),
    walk_row<32>("MWC3_PerAtom", "MWC3 per heavy atom"),
    walk_row<33>("MWC_PerAtom", "Total MWC per heavy atom"),
    walk_row<34>("LogMWC2", "Log of MWC2+1"),
    walk_row<35>("LogTotalMWC", "Log of total MWC+1"),
};
static_assert(std::size(family) == WALK_SLOTS);

}  // namespace

void register_walk_descriptors() { register_family_rows(family); }
