// Zagreb indices and their relatives over the heavy-atom graph: degree-based
// indices (Zagreb, modified, cubic and augmented forms, Randic, harmonic,
// sum-connectivity, atom-bond connectivity, geometric-arithmetic), valence
// Zagreb indices, distance-based indices (Balaban J, Wiener and its hyper-,
// average and Gutman forms), Narumi-Katayama, Schultz, and the edge, vertex
// and cyclomatic counts.
//
// Distance sums come from one breadth-first search per heavy atom.  With
// 10,000 or more heavy atoms they are not computed (quadratic time, and the
// distances would outgrow the mark of an unreachable pair), and the five
// values built on them are 0.
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "core/elements.h"
#include "core/heap_array.h"
#include "core/molecule.h"
#include "core/scratch.h"
#include "descriptors/atom_environment.h"
#include "descriptors/families.h"
#include "descriptors/registry/family_table.h"
#include "descriptors/topological/heavy_graph.h"

namespace {

constexpr int ZAGREB_SLOTS = 24;
constexpr int32_t MAX_DISTANCE_ATOMS = 9999;

enum zagreb_slot : int {
    SLOT_M1, SLOT_M2, SLOT_M1V, SLOT_M2V, SLOT_M1_MODIFIED, SLOT_M2_MODIFIED, SLOT_M1_CUBIC, SLOT_AZI,
    SLOT_RANDIC, SLOT_HARMONIC, SLOT_SUM_CONNECTIVITY, SLOT_ABC, SLOT_GA, SLOT_BALABAN_J,
    SLOT_NARUMI_KATAYAMA, SLOT_WIENER, SLOT_HYPER_WIENER, SLOT_AVERAGE_WIENER, SLOT_SCHULTZ, SLOT_GUTMAN,
    SLOT_EDGES, SLOT_CYCLOMATIC, SLOT_VERTICES, SLOT_AVERAGE_M1,
};

// Valence electrons Zv by atomic number; every other element takes 4.
int64_t valence_electrons(int32_t z) {
    switch (z) {
    case 5: return 3;
    case 6: case 14: return 4;
    case 7: case 15: case 33: return 5;
    case 8: case 16: case 34: return 6;
    case 9: case 17: case 35: case 53: return 7;
    default: return 4;
    }
}

// Zv - H, raised to 0.1 when 0 or below; H may reach INT32_MAX and more.
double valence_degree(const molecule_t *mol, const atom_t &atom) {
    const int64_t dv = valence_electrons(atom.element) - total_hydrogens(mol, &atom);
    return dv <= 0 ? 0.1 : static_cast<double>(dv);
}

// Writes all 24 values into v, zeroing them first so that every early return leaves zeros. The
// steps run in order: valence degrees per heavy atom, then distance sums, then atom sums, then
// bond sums, and finally the results. Only a failed allocation or a missing graph returns an
// error.
int zagreb_compute_all(const molecule_t *mol, double *v) {
    for (int k = 0; k < ZAGREB_SLOTS; ++k) v[k] = 0.0;
    const heavy_graph *shared = shared_heavy_graph(mol);
    // A missing shared graph is reported as a memory error, with v still all zero.
    if (shared == nullptr) return ZARET_ERROR_MEMORY;
    const heavy_graph &graph = *shared;
    const int32_t n = graph.count;
    // With no heavy atoms every value stays 0; this return also keeps the division by atoms
    // further down from dividing by zero.
    if (n == 0) return ZARET_OK;

    // Stack arrays of 256 entries are handed to acquire together with the needed count n.
    std::array<double, 256> small_valence, small_distance_sum;
    working_array<double> valence, distance_sum;
    if (!valence.acquire(small_valence.data(), small_valence.size(), static_cast<size_t>(n)) ||
        !distance_sum.acquire(small_distance_sum.data(), small_distance_sum.size(), static_cast<size_t>(n))) {
        return ZARET_ERROR_MEMORY;
    }
    // Valence is indexed by heavy position p, and graph.atoms maps p back to the molecule's atom
    // index.
    for (int32_t p = 0; p < n; ++p) valence[p] = valence_degree(mol, mol->atoms[graph.atoms[p]]);
    // When this flag is false, distance_sum is never written and every distance-based value,
    // including Balaban J, stays 0.
    const bool distances = n <= MAX_DISTANCE_ATOMS;
    if (distances && n <= HEAVY_ROUND_ATOMS) {
        // Small graphs: all searches at once, a bit per atom.
        std::array<int64_t, HEAVY_ROUND_ATOMS> sum{};
        heavy_round_sets sets;
        // Each set bit in fresh at a given round adds that round to atom p's sum. Only the first
        // (n+63)/64 words are read, e.g. 2 words for n = 70.
        auto add = [&](int32_t p, int32_t round, const uint64_t *fresh) {
            for (int32_t w = 0; w < (n + 63) / 64; ++w) sum[p] += int64_t{round} * heavy_count_bits(fresh[w]);
        };
        // The template argument is the word count: one 64-bit word covers up to 64 atoms.
        if (n <= 64) {
            heavy_distance_rounds<1>(graph, n, -1, sets, add);
        } else {
            heavy_distance_rounds<2>(graph, n, -1, sets, add);
        }
        for (int32_t p = 0; p < n; ++p) distance_sum[p] = static_cast<double>(sum[p]);
    } else if (distances) {
        heap_array<int32_t> distance, queue;
        if (!distance.allocate(static_cast<size_t>(n)) || !queue.allocate(static_cast<size_t>(n))) {
            return ZARET_ERROR_MEMORY;
        }
        // Every entry starts at -1. After each search only the reached entries are reset, so the
        // next search finds the same marks without refilling all n entries.
        for (int32_t p = 0; p < n; ++p) distance[p] = -1;
        for (int32_t p = 0; p < n; ++p) {
            // Only atoms in p's own component are reached. Pairs in different components add
            // nothing, so the sums stay finite for disconnected molecules.
            const int32_t reached = heavy_bfs(graph, p, -1, distance.data(), queue.data());
            int64_t sum = 0;
            for (int32_t k = 0; k < reached; ++k) sum += distance[queue[k]];
            distance_sum[p] = static_cast<double>(sum);
            heavy_bfs_reset(distance.data(), queue.data(), reached);
        }
    }

    // Atom sums; powers of degrees in integers.
    double m1 = 0, m1v = 0, m1_cubic = 0, m1_modified = 0, narumi_katayama = 0;
    for (int32_t p = 0; p < n; ++p) {
        // The degree is held in 64 bits so that d * d * d cannot overflow.
        const int64_t d = heavy_degree(graph, p);
        m1 += static_cast<double>(d * d);
        m1v += valence[p] * valence[p];
        m1_cubic += static_cast<double>(d * d * d);
        // An isolated atom (degree 0) is skipped here, since 1/d² and log d would not be finite
        // for it.
        if (d > 0) {
            m1_modified += 1.0 / static_cast<double>(d * d);
            narumi_katayama += std::log(static_cast<double>(d));
        }
    }
    // Bond sums over the heavy bond records in bond order.
    int64_t m = 0;
    double m2 = 0, m2v = 0, m2_modified = 0, azi = 0, randic = 0, harmonic = 0, sum_connectivity = 0;
    double abc = 0, ga = 0, balaban = 0;
    // Only bonds whose two ends are both valid heavy atoms are counted, so m is the heavy-heavy
    // bond count.
    for (int32_t b = 0; b < mol->bond_count; ++b) {
        const bond_t &bond = mol->bonds[b];
        const int32_t i = valid_atom(mol, bond.atom_a) ? heavy_position(graph, bond.atom_a) : -1;
        const int32_t j = valid_atom(mol, bond.atom_b) ? heavy_position(graph, bond.atom_b) : -1;
        if (i < 0 || j < 0) continue;
        ++m;
        const int64_t di = heavy_degree(graph, i), dj = heavy_degree(graph, j);
        // For example, a bond between atoms of degree 2 and 3 gives s = 5 and p = 6. It adds
        // (6/3)³ = 8 to AZI and sqrt(3/6) to ABC.
        const int64_t s = di + dj, p = di * dj;
        const double ps = static_cast<double>(p), ss = static_cast<double>(s);
        m2 += ps;
        m2v += valence[i] * valence[j];
        if (di > 0 && dj > 0) {
            m2_modified += 1.0 / ps;
            randic += 1.0 / std::sqrt(ps);
        }
        // The s > 2 guard avoids dividing by zero when both ends have degree 1, as in ethane,
        // where s = 2.
        if (s > 2) {
            const double q = ps / static_cast<double>(s - 2);
            azi += q * q * q;
        }
        if (s > 0) {
            harmonic += 2.0 / ss;
            sum_connectivity += 1.0 / std::sqrt(ss);
            ga += 2.0 * std::sqrt(ps) / ss;
        }
        if (di > 0 && dj > 0 && s > 2) abc += std::sqrt(static_cast<double>(s - 2) / ps);
        // A distance sum of 0 means the atom reaches no other atom; such bonds are left out of the
        // Balaban sum.
        if (distances && distance_sum[i] > 0.0 && distance_sum[j] > 0.0) {
            balaban += 1.0 / std::sqrt(distance_sum[i] * distance_sum[j]);
        }
    }
    // For example, cyclohexane gives 6 - 6 + 1 = 1. "CC.C" gives 1 - 3 + 1 = -1, which is clamped
    // to 0.
    int64_t mu = m - n + 1;
    if (mu < 0) mu = 0;  // components are not counted
    const double atoms = static_cast<double>(n);

    v[SLOT_M1] = m1;
    v[SLOT_M2] = m2;
    v[SLOT_M1V] = m1v;
    v[SLOT_M2V] = m2v;
    v[SLOT_M1_MODIFIED] = m1_modified;
    v[SLOT_M2_MODIFIED] = m2_modified;
    v[SLOT_M1_CUBIC] = m1_cubic;
    v[SLOT_AZI] = azi;
    v[SLOT_RANDIC] = randic;
    v[SLOT_HARMONIC] = harmonic;
    v[SLOT_SUM_CONNECTIVITY] = sum_connectivity;
    v[SLOT_ABC] = abc;
    v[SLOT_GA] = ga;
    v[SLOT_NARUMI_KATAYAMA] = narumi_katayama;
    if (distances) {
        // mu + 1 is at least 1, so this never divides by zero. For benzene, m = 6 and mu = 1, so
        // the Balaban sum is scaled by 3.
        if (m > 0) v[SLOT_BALABAN_J] = static_cast<double>(m) / static_cast<double>(mu + 1) * balaban;
        double total = 0.0;
        for (int32_t p = 0; p < n; ++p) total += distance_sum[p];
        // Each pair is counted once from each end, so the total is halved.
        const double wiener = total / 2.0;
        v[SLOT_WIENER] = wiener;
        v[SLOT_HYPER_WIENER] = wiener / atoms + wiener;
        // The average is taken over the n(n-1)/2 pairs; a single atom has no pairs and gets 0.
        v[SLOT_AVERAGE_WIENER] = n > 1 ? 2.0 * wiener / (atoms * (atoms - 1.0)) : 0.0;
        v[SLOT_GUTMAN] = v[SLOT_AVERAGE_WIENER] * m2;
    }
    v[SLOT_SCHULTZ] = m1 + 2.0 * m2;
    v[SLOT_EDGES] = static_cast<double>(m);
    v[SLOT_CYCLOMATIC] = static_cast<double>(mu);
    v[SLOT_VERTICES] = atoms;
    // n is at least 1 here because of the early return above.
    v[SLOT_AVERAGE_M1] = m1 / atoms;
    return ZARET_OK;
}

// Copies the 24 doubles into the d member of each value. On failure, values is left untouched and
// the status is passed on.
int zagreb_values(const molecule_t *mol, descriptor_value_t *values) {
    std::array<double, ZAGREB_SLOTS> doubles;
    const int status = zagreb_compute_all(mol, doubles.data());
    if (status != ZARET_OK) return status;
    for (int k = 0; k < ZAGREB_SLOTS; ++k) values[k].d = doubles[k];
    return ZARET_OK;
}

// The status comes from refresh_result_block on the scratch block's zagreb entry. The block's
// values are returned only when that status is 0; otherwise nullptr is returned.
const descriptor_value_t *zagreb_cache_refresh(const molecule_t *mol, int *status) {
    result_block<ZAGREB_SLOTS> &block = scratch_block()->zagreb;
    *status = refresh_result_block(block, mol, zagreb_values);
    return *status == 0 ? block.values : nullptr;
}

template <int Slot>
constexpr family_row zagreb_row(const char *name, const char *description) {
    // Every row yields a double, and compute_from_block reads slot Slot of the block that
    // zagreb_cache_refresh returns.
    return {name, description, 2, DESC_VALUE_DOUBLE, compute_from_block<zagreb_cache_refresh, Slot>};
}

// Registration order; NarumiKatayama is registered after AvgWiener while its
// value is held right after Balaban_J.
constexpr family_row family[] = {
    zagreb_row<SLOT_M1>("Zagreb_M1", "First Zagreb index"),
    zagreb_row<SLOT_M2>("Zagreb_M2", "Second Zagreb index"),
    zagreb_row<SLOT_M1V>("Zagreb_M1v", "Valence first Zagreb index"),
    zagreb_row<SLOT_M2V>("Zagreb_M2v", "Valence second Zagreb index"),
    zagreb_row<SLOT_M1_MODIFIED>("Zagreb_M1mod", "Modified first Zagreb"),
    zagreb_row<SLOT_M2_MODIFIED>("Zagreb_M2mod", "Modified second Zagreb"),
    zagreb_row<SLOT_M1_CUBIC>("Zagreb_M1_3", "Cubic first Zagreb"),
    zagreb_row<SLOT_AZI>("AZI", "Augmented Zagreb index"),
    zagreb_row<SLOT_RANDIC>("Randic", "Randic connectivity index"),
    zagreb_row<SLOT_HARMONIC>("Harmonic", "Harmonic index"),
    zagreb_row<SLOT_SUM_CONNECTIVITY>("SumConn", "Sum connectivity index"),
    zagreb_row<SLOT_ABC>("ABC", "Atom-bond connectivity index"),
    zagreb_row<SLOT_GA>("GA", "Geometric-arithmetic index"),
    zagreb_row<SLOT_BALABAN_J>("Balaban_J", "Balaban J index"),
    zagreb_row<SLOT_WIENER>("Wiener", "Wiener index"),
    zagreb_row<SLOT_HYPER_WIENER>("HyperWiener", "Hyper-Wiener index"),
    zagreb_row<SLOT_AVERAGE_WIENER>("AvgWiener", "Average Wiener index"),
    zagreb_row<SLOT_NARUMI_KATAYAMA>("NarumiKatayama", "Narumi-Katayama index"),
    zagreb_row<SLOT_SCHULTZ>("Schultz", "Schultz molecular index"),
    zagreb_row<SLOT_GUTMAN>("Gutman", "Gutman index"),
    zagreb_row<SLOT_EDGES>("ZagEdgeCount", "Edge count (bonds between heavy atoms)"),
    zagreb_row<SLOT_CYCLOMATIC>("Cyclomatic", "Cyclomatic number"),
    zagreb_row<SLOT_VERTICES>("ZagVertexCount", "Vertex count (heavy atoms)"),
    zagreb_row<SLOT_AVERAGE_M1>("AvgZagreb_M1", "Average first Zagreb per atom"),
};
// Ties the table length to the slot count, so a row added without a matching slot fails to
// compile.
static_assert(std::size(family) == ZAGREB_SLOTS);

}  // namespace

// Registers the rows in table order, which is the order given in the table, not the slot order.
void register_zagreb_descriptors() { register_family_rows(family); }
