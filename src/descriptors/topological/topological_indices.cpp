// Topological index descriptors: 28 values of category 2 from the heavy-atom
// graph.  All 28 are computed together and kept in the calling thread's
// result block under the molecule's serial, so the distance indices share
// one breadth-first search from every heavy atom and the other names of the
// same molecule cost a lookup.
//
// The distance, ring-system and atom-class searches work in fixed arrays of
// TOPOLOGICAL_INDEX_ATOM_LIMIT entries; molecules of that many atoms or more
// (hydrogen atoms counted) get 0 for those ten values.  Heavy distances run
// through heavy atoms only; pairs without such a path add nothing.
#include "descriptors/topological/topological_indices.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "core/elements.h"
#include "core/heap_array.h"
#include "core/scratch.h"
#include "descriptors/atom_environment.h"
#include "descriptors/families.h"
#include "descriptors/registry/family_table.h"
#include "descriptors/topological/connectivity_sums.h"
#include "descriptors/topological/heavy_graph.h"

namespace {

constexpr int32_t LIMIT = TOPOLOGICAL_INDEX_ATOM_LIMIT;

enum topological_index_slot : int {
    SLOT_CHI0,
    SLOT_CHI1,
    SLOT_CHI2_PATH,
    SLOT_CHI3_PATH,
    SLOT_CHI3_CLUSTER,
    SLOT_CHI0V,
    SLOT_CHI1V,
    SLOT_ZAGREB1,
    SLOT_ZAGREB2,
    SLOT_HYPER_ZAGREB,
    SLOT_WIENER_INDEX,
    SLOT_MEAN_PATH_LENGTH,
    SLOT_MOLECULAR_DIAMETER,
    SLOT_BALABAN_J,
    SLOT_MEAN_NEIGHBOR_DEGREE,
    SLOT_TWO_HOP_REACHABILITY,
    SLOT_IONIZABLE_DENSITY,
    SLOT_POLAR_PERIPHERY_RATIO,
    SLOT_HYDROPHOBIC_CORE_INDEX,
    SLOT_TOPO_POLAR_DEGREE_SUM,
    SLOT_RING_SYSTEM_COUNT,
    SLOT_FUSED_RING_ATOM_RATIO,
    SLOT_BRIDGE_BOND_COUNT,
    SLOT_CHARGEABLE_PATH_SUM,
    SLOT_LIPOPHILIC_CHAIN_LENGTH,
    SLOT_POLAR_CLUSTER_SIZE,
    SLOT_NORM_ZAGREB1,
    SLOT_RANDIC_INDEX,
    TOPOLOGICAL_INDEX_SLOTS
};

using topological_index_block = decltype(thread_scratch::topological_indices);
static_assert(sizeof(topological_index_block::values) / sizeof(descriptor_value_t) == TOPOLOGICAL_INDEX_SLOTS);

// Atomic number and valence electrons of the Kier-Hall table; every element
// it does not name (carbon and "*" among them) takes carbon's.
struct kier_hall_element {
    int32_t z;
    int32_t zv;
};

constexpr kier_hall_element kier_hall_row(int32_t element) {
    switch (element) {
        case ELEMENT_B: return {5, 3};
        case ELEMENT_N: return {7, 5};
        case ELEMENT_O: return {8, 6};
        case ELEMENT_F: return {9, 7};
        case 14: return {14, 4};  // Si
        case ELEMENT_P: return {15, 5};
        case ELEMENT_S: return {16, 6};
        case ELEMENT_CL: return {17, 7};
        case ELEMENT_BR: return {35, 7};
        case ELEMENT_I: return {53, 7};
        default: return {6, 4};
    }
}

bool is_polar(int32_t element) {
    return element == ELEMENT_N || element == ELEMENT_O || element == ELEMENT_P || element == ELEMENT_S;
}
bool is_hydrophobic(int32_t element) {
    return element == ELEMENT_C || element == ELEMENT_F || element == ELEMENT_CL || element == ELEMENT_BR ||
           element == ELEMENT_I;
}

double ratio(int64_t part, int64_t whole) {
    return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

// --- Distance indices: all heavy distances at once ----------------------

// Bits of one word of a heavy-atom set that stand for positions after `v`.
uint64_t positions_after(int32_t v, int32_t word) {
    const int32_t own_word = v / 64;
    if (word != own_word) return word > own_word ? ~uint64_t{0} : 0;
    return ~((uint64_t{2} << (v % 64)) - 1);
}

// Set bits of a word (the library is built for processors without a
// population-count instruction, where std::popcount becomes a call).
int count_bits(uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

struct distance_totals {
    int32_t diameter = 0;
    int64_t chargeable_sum = 0;
};

// The rounds of the all-pairs pass below over sets of `Words` words (0: of
// `words`, for the larger molecules), adding the distances from each heavy
// atom into distance_sum.
template <int Words>
distance_totals distance_rounds(const heavy_graph &graph, int32_t words_of_set, uint64_t *reach, uint64_t *next,
                                const uint64_t *chargeable, bool pairs, int32_t *distance_sum) {
    const int32_t words = Words > 0 ? Words : words_of_set;
    const int32_t n = graph.count;
    distance_totals totals;
    for (int32_t round = 1;; ++round) {
        bool grew = false;
        for (int32_t v = 0; v < n; ++v) {
            const uint64_t *own = reach + v * words;
            uint64_t *out = next + v * words;
            for (int32_t w = 0; w < words; ++w) out[w] = own[w];
            for (int32_t e = graph.start[v]; e < graph.start[v + 1]; ++e) {
                const uint64_t *theirs = reach + graph.neighbors[e] * words;
                for (int32_t w = 0; w < words; ++w) out[w] |= theirs[w];
            }
            const bool pairs_counted = pairs && (chargeable[v / 64] >> (v % 64) & 1) != 0;
            for (int32_t w = 0; w < words; ++w) {
                const uint64_t fresh = out[w] & ~own[w];
                if (fresh == 0) continue;
                grew = true;
                distance_sum[v] += round * count_bits(fresh);
                if (pairs_counted) {
                    totals.chargeable_sum +=
                        int64_t{round} * count_bits(fresh & chargeable[w] & positions_after(v, w));
                }
            }
        }
        if (!grew) break;
        totals.diameter = round;
        std::swap(reach, next);
    }
    return totals;
}

// The heavy distances from every heavy atom together, as a breadth-first
// search from each would give them: after round r, reach[v] holds the heavy
// atoms within r bonds of v along listed neighbours, so those new in round r
// lie at distance r from v.  A round is one pass over the neighbour lists
// with a bit set per atom; as many rounds run as the longest distance.
int distance_indices(const molecule_t *mol, const heavy_graph &graph, descriptor_value_t *values) {
    const int32_t n = graph.count;
    const int32_t words = (n + 63) / 64;
    const size_t set_words = static_cast<size_t>(n) * static_cast<size_t>(words);
    heap_array<uint64_t> bits;
    if (!bits.allocate(2 * set_words + static_cast<size_t>(words))) return ZARET_ERROR_MEMORY;
    uint64_t *reach = bits.data();
    uint64_t *next = reach + set_words;
    uint64_t *chargeable = next + set_words;  // the first ionizable atoms in atom order (N or O, so heavy)
    for (int32_t v = 0; v < n; ++v) reach[v * words + v / 64] |= uint64_t{1} << (v % 64);
    int32_t chargeable_count = 0;
    for (int32_t p = 0; p < n && chargeable_count < CHARGEABLE_ATOM_LIMIT; ++p) {
        if (!topo_atom_is_ionizable(mol, graph.atoms[p])) continue;
        chargeable[p / 64] |= uint64_t{1} << (p % 64);
        ++chargeable_count;
    }

    std::array<int32_t, LIMIT> distance_sum;  // by heavy position
    std::fill_n(distance_sum.begin(), n, 0);
    const bool pairs = chargeable_count >= 2;
    distance_totals totals;
    if (words == 1) {
        totals = distance_rounds<1>(graph, words, reach, next, chargeable, pairs, distance_sum.data());
    } else if (words == 2) {
        totals = distance_rounds<2>(graph, words, reach, next, chargeable, pairs, distance_sum.data());
    } else {
        totals = distance_rounds<0>(graph, words, reach, next, chargeable, pairs, distance_sum.data());
    }
    const int32_t diameter = totals.diameter;
    const int64_t chargeable_sum = totals.chargeable_sum;
    int64_t ordered_total = 0;
    for (int32_t v = 0; v < n; ++v) ordered_total += distance_sum[v];

    values[SLOT_WIENER_INDEX].i = ordered_total / 2;
    if (n >= 2) {
        values[SLOT_MEAN_PATH_LENGTH].d =
            static_cast<double>(ordered_total) / (static_cast<double>(n) * static_cast<double>(n - 1));
    }
    values[SLOT_MOLECULAR_DIAMETER].i = diameter;
    values[SLOT_CHARGEABLE_PATH_SUM].i = chargeable_sum;

    if (n >= 2) {
        // J = m / (mu + 1) * sum over heavy bonds of (Di Dj)^-1/2, with the
        // cyclomatic number mu = m - n + 1 (0 for a disconnected forest).
        const int64_t m = graph.heavy_bond_count;
        const int64_t mu = std::max<int64_t>(0, m - n + 1);
        double s = 0.0;
        for (int32_t bond = 0; bond < graph.heavy_bond_count; ++bond) {
            const int32_t a = graph.bond_ends[2 * bond];
            const int32_t b = graph.bond_ends[2 * bond + 1];
            if (distance_sum[a] > 0 && distance_sum[b] > 0) {
                s += reciprocal_root(static_cast<double>(distance_sum[a]) * static_cast<double>(distance_sum[b]));
            }
        }
        values[SLOT_BALABAN_J].d = static_cast<double>(m) / static_cast<double>(mu + 1) * s;
    }
    return 0;
}

// Atoms reached from each heavy atom in at most two steps.  A neighbour that
// an earlier neighbour already reached as its second step is not searched
// from (three-membered rings), as the index is defined.
double two_hop_reachability(const heavy_graph &graph) {
    std::array<uint8_t, LIMIT> marked;
    std::fill_n(marked.begin(), graph.count, 0);
    std::array<int32_t, LIMIT> marks;
    int64_t total = 0;
    for (int32_t s = 0; s < graph.count; ++s) {
        int32_t set = 0;
        marked[s] = 1;
        marks[set++] = s;
        for (int32_t e = graph.start[s]; e < graph.start[s + 1]; ++e) {
            const int32_t b = graph.neighbors[e];
            if (marked[b]) continue;
            marked[b] = 1;
            marks[set++] = b;
            for (int32_t f = graph.start[b]; f < graph.start[b + 1]; ++f) {
                const int32_t y = graph.neighbors[f];
                if (marked[y]) continue;
                marked[y] = 1;
                marks[set++] = y;
            }
        }
        total += set - 1;  // s itself is not counted
        for (int32_t k = 0; k < set; ++k) marked[marks[k]] = 0;
    }
    return ratio(total, graph.count);
}

// --- Ring systems and atom classes: searches by atom index --------------

enum atom_flag : uint8_t { FLAG_RING = 1, FLAG_POLAR = 2, FLAG_HYDROPHOBIC = 4 };

// Breadth-first search from `source` along listed neighbours, entering only
// atoms whose flags hold `flag` (hydrogen atoms too, for ring atoms).  The
// distance entries must be -1 where not yet reached; returns how many atoms
// it reached, listed in `queue`.
int32_t flagged_bfs(const molecule_t *mol, int32_t source, const uint8_t *flags, uint8_t flag, int32_t *distance,
                    int32_t *queue) {
    int32_t head = 0;
    int32_t tail = 0;
    distance[source] = 0;
    queue[tail++] = source;
    while (head < tail) {
        const int32_t atom = queue[head++];
        const atom_t &record = mol->atoms[atom];
        const int32_t listed = listed_degree(record);
        for (int k = 0; k < listed; ++k) {
            const int32_t next = record.neighbors[k];
            if (!valid_atom(mol, next) || (flags[next] & flag) == 0 || distance[next] >= 0) continue;
            distance[next] = distance[atom] + 1;
            queue[tail++] = next;
        }
    }
    return tail;
}

void ring_and_class_indices(const molecule_t *mol, const heavy_graph &graph, descriptor_value_t *values) {
    const int32_t atoms = mol->atom_count;
    std::array<int32_t, LIMIT> ring_listings;  // ring records listing each atom
    std::array<uint8_t, LIMIT> flags;
    std::array<int32_t, LIMIT> distance;
    std::array<int32_t, LIMIT> queue;
    std::fill_n(ring_listings.begin(), atoms, 0);
    std::fill_n(flags.begin(), atoms, 0);
    std::fill_n(distance.begin(), atoms, -1);

    for (int32_t r = 0; r < mol->ring_count; ++r) {
        const ring_t &ring = mol->rings[r];
        const int32_t size = ring.size < 0 ? 0 : std::min(ring.size, MAX_RING_SIZE);
        for (int32_t k = 0; k < size; ++k) {
            if (valid_atom(mol, ring.atoms[k])) ++ring_listings[ring.atoms[k]];
        }
    }
    int32_t listed_once = 0;
    int32_t listed_more = 0;
    for (int32_t i = 0; i < atoms; ++i) {
        const int32_t element = mol->atoms[i].element;
        if (ring_listings[i] > 0) flags[i] |= FLAG_RING;
        if (is_polar(element)) flags[i] |= FLAG_POLAR;
        if (is_hydrophobic(element)) flags[i] |= FLAG_HYDROPHOBIC;
        listed_once += ring_listings[i] > 0;
        listed_more += ring_listings[i] > 1;
    }
    if (mol->ring_count > 0) values[SLOT_FUSED_RING_ATOM_RATIO].d = ratio(listed_more, listed_once);

    // Ring systems: ring atoms joined by any bond, ring bond or not.
    if (mol->ring_count > 0) {
        int64_t systems = 0;
        for (int32_t i = 0; i < atoms; ++i) {
            if ((flags[i] & FLAG_RING) == 0 || distance[i] >= 0) continue;
            flagged_bfs(mol, i, flags.data(), FLAG_RING, distance.data(), queue.data());
            ++systems;
        }
        values[SLOT_RING_SYSTEM_COUNT].i = systems;
        std::fill_n(distance.begin(), atoms, -1);
    }

    // Largest cluster of bonded polar atoms.
    int32_t largest_cluster = 0;
    for (int32_t i = 0; i < atoms; ++i) {
        if ((flags[i] & FLAG_POLAR) == 0 || distance[i] >= 0) continue;
        largest_cluster =
            std::max(largest_cluster, flagged_bfs(mol, i, flags.data(), FLAG_POLAR, distance.data(), queue.data()));
    }
    values[SLOT_POLAR_CLUSTER_SIZE].i = largest_cluster;
    std::fill_n(distance.begin(), atoms, -1);

    // Longest run of hydrophobic atoms from a terminal hydrophobic atom.
    int32_t longest_chain = 0;
    for (int32_t i = 0; i < atoms; ++i) {
        if ((flags[i] & FLAG_HYDROPHOBIC) == 0 || heavy_degree(graph, heavy_position(graph, i)) != 1) continue;
        const int32_t reached = flagged_bfs(mol, i, flags.data(), FLAG_HYDROPHOBIC, distance.data(), queue.data());
        longest_chain = std::max(longest_chain, distance[queue[reached - 1]]);
        heavy_bfs_reset(distance.data(), queue.data(), reached);
    }
    values[SLOT_LIPOPHILIC_CHAIN_LENGTH].i = longest_chain;
}

// --- The block ----------------------------------------------------------

int compute_topological_indices(const molecule_t *mol, descriptor_value_t *values) {
    for (int k = 0; k < TOPOLOGICAL_INDEX_SLOTS; ++k) values[k].i = 0;
    const heavy_graph *shared = shared_heavy_graph(mol);
    if (shared == nullptr) return ZARET_ERROR_MEMORY;
    const heavy_graph &graph = *shared;
    const int32_t n = graph.count;
    // Without heavy atoms every index is 0, also the ring-system and bridge
    // counts of rings that hydrogen atoms written as atoms would close.
    if (n == 0) return 0;
    heap_array<double> weights;
    if (!weights.allocate(2 * static_cast<size_t>(n))) return ZARET_ERROR_MEMORY;
    double *degree = weights.data();
    double *kier_hall = degree + n;
    fill_heavy_degrees(graph, degree);
    for (int32_t p = 0; p < n; ++p) kier_hall[p] = topo_kier_hall_delta(mol, graph.atoms[p]);

    const double chi1 = bond_connectivity_sum(graph, degree);
    values[SLOT_CHI0].d = atom_connectivity_sum(graph, degree);
    values[SLOT_CHI1].d = chi1;
    values[SLOT_CHI2_PATH].d = path2_connectivity_sum(graph, degree);
    values[SLOT_CHI3_PATH].d = path3_connectivity_sum(graph, degree);
    values[SLOT_CHI3_CLUSTER].d = cluster_connectivity_sum(graph, degree, 3);
    values[SLOT_CHI0V].d = atom_connectivity_sum(graph, kier_hall);
    values[SLOT_CHI1V].d = bond_connectivity_sum(graph, kier_hall);
    values[SLOT_RANDIC_INDEX].d = chi1;

    int64_t zagreb1 = 0;
    int64_t neighbor_degree_sum = 0;
    int64_t ionizable = 0, polar = 0, peripheral_polar = 0, hydrophobic = 0, core_hydrophobic = 0;
    int64_t polar_degree_sum = 0;
    for (int32_t p = 0; p < n; ++p) {
        const int64_t d = heavy_degree(graph, p);
        zagreb1 += d * d;
        for (int32_t e = graph.start[p]; e < graph.start[p + 1]; ++e) {
            neighbor_degree_sum += heavy_degree(graph, graph.neighbors[e]);
        }
        const int32_t atom = graph.atoms[p];
        const int32_t element = mol->atoms[atom].element;
        ionizable += topo_atom_is_ionizable(mol, atom);
        if (is_polar(element)) {
            ++polar;
            peripheral_polar += d <= 1;
            polar_degree_sum += d;
        }
        if (is_hydrophobic(element)) {
            ++hydrophobic;
            core_hydrophobic += d >= 3;
        }
    }
    int64_t zagreb2 = 0;
    int64_t hyper_zagreb = 0;
    for (int32_t bond = 0; bond < graph.heavy_bond_count; ++bond) {
        const int32_t a = graph.bond_ends[2 * bond];
        const int32_t b = graph.bond_ends[2 * bond + 1];
        const int64_t da = heavy_degree(graph, a);
        const int64_t db = heavy_degree(graph, b);
        zagreb2 += da * db;
        hyper_zagreb += (da + db) * (da + db);
    }
    values[SLOT_ZAGREB1].i = zagreb1;
    values[SLOT_ZAGREB2].i = zagreb2;
    values[SLOT_HYPER_ZAGREB].i = hyper_zagreb;
    values[SLOT_NORM_ZAGREB1].d = ratio(zagreb1, n);
    values[SLOT_MEAN_NEIGHBOR_DEGREE].d = ratio(neighbor_degree_sum, graph.edge_entries);
    values[SLOT_IONIZABLE_DENSITY].d = ratio(ionizable, n);
    values[SLOT_POLAR_PERIPHERY_RATIO].d = ratio(peripheral_polar, polar);
    values[SLOT_HYDROPHOBIC_CORE_INDEX].d = ratio(core_hydrophobic, hydrophobic);
    values[SLOT_TOPO_POLAR_DEGREE_SUM].i = polar_degree_sum;

    // Bonds that leave a ring atom for a chain atom, and chain bonds between
    // two ring atoms (bonds to hydrogen atoms included).
    int64_t bridge_bonds = 0;
    for (int32_t bond = 0; bond < mol->bond_count; ++bond) {
        const bond_t &record = mol->bonds[bond];
        if (!valid_atom(mol, record.atom_a) || !valid_atom(mol, record.atom_b)) continue;
        const bool ring_a = mol->atoms[record.atom_a].ring_count > 0;
        const bool ring_b = mol->atoms[record.atom_b].ring_count > 0;
        bridge_bonds += ring_a != ring_b || (ring_a && ring_b && record.in_ring == 0);
    }
    values[SLOT_BRIDGE_BOND_COUNT].i = bridge_bonds;

    if (mol->atom_count < LIMIT) {
        if (distance_indices(mol, graph, values) != 0) return ZARET_ERROR_MEMORY;
        values[SLOT_TWO_HOP_REACHABILITY].d = two_hop_reachability(graph);
        ring_and_class_indices(mol, graph, values);
    }
    return 0;
}

// The calling thread's block holding the molecule's values, or null with
// the failed computation's status.
const descriptor_value_t *topological_index_cache_refresh(const molecule_t *mol, int *status) {
    topological_index_block &block = scratch_block()->topological_indices;
    *status = refresh_result_block(block, mol, compute_topological_indices);
    return *status == 0 ? block.values : nullptr;
}

template <int Slot>
constexpr descriptor_compute_fn compute_slot = compute_from_block<topological_index_cache_refresh, Slot>;

template <int Slot>
constexpr family_row real(const char *name, const char *description) {
    return {name, description, 2, DESC_VALUE_DOUBLE, compute_slot<Slot>};
}
template <int Slot>
constexpr family_row integer(const char *name, const char *description) {
    return {name, description, 2, DESC_VALUE_INT, compute_slot<Slot>};
}

// Registration order; row k serves slot k.
constexpr family_row family[] = {
    real<SLOT_CHI0>("Chi0", "Zero-order connectivity index"),
    real<SLOT_CHI1>("Chi1", "First-order connectivity index (path)"),
    real<SLOT_CHI2_PATH>("Chi2Path", "Second-order path connectivity"),
    real<SLOT_CHI3_PATH>("Chi3Path", "Third-order path connectivity"),
    real<SLOT_CHI3_CLUSTER>("Chi3Cluster", "Third-order cluster connectivity"),
    real<SLOT_CHI0V>("Chi0v", "Zero-order valence connectivity"),
    real<SLOT_CHI1V>("Chi1v", "First-order valence connectivity"),
    integer<SLOT_ZAGREB1>("Zagreb1", "First Zagreb index (sum degree^2)"),
    integer<SLOT_ZAGREB2>("Zagreb2", "Second Zagreb index (sum d1*d2)"),
    integer<SLOT_HYPER_ZAGREB>("HyperZagreb", "Hyper-Zagreb index (sum (d1+d2)^2)"),
    integer<SLOT_WIENER_INDEX>("WienerIndex", "Sum of all shortest path distances"),
    real<SLOT_MEAN_PATH_LENGTH>("MeanPathLength", "Average shortest path length"),
    integer<SLOT_MOLECULAR_DIAMETER>("MolecularDiameter", "Maximum shortest path (diameter)"),
    real<SLOT_BALABAN_J>("BalabanJ", "Balaban J index"),
    real<SLOT_MEAN_NEIGHBOR_DEGREE>("MeanNeighborDegree", "Average neighbor degree"),
    real<SLOT_TWO_HOP_REACHABILITY>("TwoHopReachability", "Average atoms reachable in 2 hops"),
    real<SLOT_IONIZABLE_DENSITY>("IonizableDensity", "Fraction of ionizable atoms"),
    real<SLOT_POLAR_PERIPHERY_RATIO>("PolarPeripheryRatio", "Polar atoms at periphery ratio"),
    real<SLOT_HYDROPHOBIC_CORE_INDEX>("HydrophobicCoreIndex", "Hydrophobic atoms in core ratio"),
    integer<SLOT_TOPO_POLAR_DEGREE_SUM>("TopoPolarDegreeSum", "Sum of polar atom degrees"),
    integer<SLOT_RING_SYSTEM_COUNT>("RingSystemCount", "Number of separate ring systems"),
    real<SLOT_FUSED_RING_ATOM_RATIO>("FusedRingAtomRatio", "Atoms in fused rings / ring atoms"),
    integer<SLOT_BRIDGE_BOND_COUNT>("BridgeBondCount", "Bonds connecting ring systems"),
    integer<SLOT_CHARGEABLE_PATH_SUM>("ChargeablePathSum", "Sum of paths between ionizable atoms"),
    integer<SLOT_LIPOPHILIC_CHAIN_LENGTH>("LipophilicChainLength", "Longest hydrophobic chain"),
    integer<SLOT_POLAR_CLUSTER_SIZE>("PolarClusterSize", "Largest polar atom cluster"),
    real<SLOT_NORM_ZAGREB1>("NormZagreb1", "Normalized first Zagreb (Z1/n)"),
    real<SLOT_RANDIC_INDEX>("RandicIndex", "Randic connectivity index"),
};
static_assert(std::size(family) == TOPOLOGICAL_INDEX_SLOTS);

}  // namespace

double topo_kier_hall_delta(const molecule_t *mol, int32_t atom) {
    if (mol == nullptr || !valid_atom(mol, atom)) return 0.0;
    const atom_t &record = mol->atoms[atom];
    if (record.element == ELEMENT_H) return 0.0;
    const kier_hall_element row = kier_hall_row(record.element);
    const int32_t denominator = std::max(1, row.z - row.zv - 1);
    return static_cast<double>(row.zv - total_hydrogens(mol, &record)) / denominator;
}

bool topo_atom_is_ionizable(const molecule_t *mol, int32_t atom) {
    if (mol == nullptr || !valid_atom(mol, atom)) return false;
    const atom_t &record = mol->atoms[atom];
    if (record.element == ELEMENT_N) return record.aromatic != 0 || total_hydrogens(mol, &record) > 0;
    if (record.element == ELEMENT_O) return total_hydrogens(mol, &record) > 0;
    return false;
}

int topo_bfs_distance_sum(const molecule_t *mol, int32_t atom, const int32_t *heavy_map) {
    if (mol == nullptr || heavy_map == nullptr || !valid_atom(mol, atom) || mol->atom_count >= LIMIT) return 0;
    auto position = [&](int32_t index) { return heavy_map[index] < LIMIT ? heavy_map[index] : -1; };
    if (position(atom) < 0) return 0;
    // Distances by heavy position, the queue by atom index.
    std::array<int32_t, LIMIT> distance;
    std::array<int32_t, LIMIT> queue;
    distance.fill(-1);
    int32_t head = 0;
    int32_t tail = 0;
    int sum = 0;
    distance[position(atom)] = 0;
    queue[tail++] = atom;
    while (head < tail) {
        const int32_t current = queue[head++];
        const atom_t &record = mol->atoms[current];
        const int32_t next_distance = distance[position(current)] + 1;
        const int32_t listed = listed_degree(record);
        for (int k = 0; k < listed; ++k) {
            const int32_t next = record.neighbors[k];
            if (!valid_atom(mol, next) || position(next) < 0 || distance[position(next)] >= 0) continue;
            distance[position(next)] = next_distance;
            sum += next_distance;
            queue[tail++] = next;
        }
    }
    return sum;
}

void register_topological_index_descriptors() { register_family_rows(family); }
