// Chi connectivity and kappa shape indices: 16 doubles of category 2.  The
// registry keeps 12 of them: Chi0, Chi1, Chi0v and Chi1v are registered
// earlier by the topological indices, whose values those names give.
//
// All 16 are computed together and kept in the calling thread's result block
// under the molecule's serial.  Simple indices weigh each heavy atom by its
// heavy degree, valence indices by chi_valence_delta.
#include "descriptors/topological/chi_kappa.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "core/elements.h"
#include "core/heap_array.h"
#include "core/scratch.h"
#include "descriptors/atom_environment.h"
#include "descriptors/families.h"
#include "descriptors/registry/family_table.h"
#include "descriptors/topological/connectivity_sums.h"
#include "descriptors/topological/heavy_graph.h"

namespace {

// Slot order fixes where compute_chi_kappa writes each value and which row of the family table
// reads it.
enum chi_kappa_slot : int {
    SLOT_CHI0,
    SLOT_CHI1,
    SLOT_CHI2,
    SLOT_CHI3P,
    SLOT_CHI4P,
    SLOT_CHI0V,
    SLOT_CHI1V,
    SLOT_CHI2V,
    SLOT_CHI3V,
    SLOT_CHI4V,
    SLOT_CHI3C,
    SLOT_CHI4C,
    SLOT_CHI4PC,
    SLOT_KAPPA1,
    SLOT_KAPPA2,
    SLOT_KAPPA3,
    CHI_KAPPA_SLOTS
};

using chi_kappa_block = decltype(thread_scratch::chi_kappa);
// The thread block must hold exactly one value per slot.
static_assert(sizeof(chi_kappa_block::values) / sizeof(descriptor_value_t) == CHI_KAPPA_SLOTS);

// Smallest valence delta, for atoms whose hydrogens use up their valence electrons.
constexpr double VALENCE_DELTA_FLOOR = 0.01;

// Zv for chi_valence_delta; carbon and every element not listed get 4.
int32_t valence_electrons(int32_t element) {
    switch (element) {
        case ELEMENT_N:
        case ELEMENT_P: return 5;
        case ELEMENT_O:
        case ELEMENT_S: return 6;
        case ELEMENT_F:
        case ELEMENT_CL:
        case ELEMENT_BR:
        case ELEMENT_I: return 7;
        default: return 4;
    }
}

// The heavy-atom graph with both weights of every heavy position.
struct weighted_graph {
    // Borrowed from shared_heavy_graph; not owned here.
    const heavy_graph *graph = nullptr;
    // One allocation of 2n doubles: heavy degrees first, valence deltas second. degree and valence
    // point into it and stay valid only while this object lives.
    heap_array<double> weights;
    double *degree = nullptr;
    double *valence = nullptr;
};

// Returns false when the shared graph or the weight storage cannot be had; callers report
// ZARET_ERROR_MEMORY.
bool build_weighted_graph(const molecule_t *mol, weighted_graph &w) {
    w.graph = shared_heavy_graph(mol);
    if (w.graph == nullptr) return false;
    const int32_t n = w.graph->count;
    if (!w.weights.allocate(2 * static_cast<size_t>(n))) return false;
    w.degree = w.weights.data();
    w.valence = w.degree + n;
    fill_heavy_degrees(*w.graph, w.degree);
    // The valence weight is looked up by the atom index behind heavy position p.
    for (int32_t p = 0; p < n; ++p) w.valence[p] = chi_valence_delta(mol, w.graph->atoms[p]);
    return true;
}

// Path clusters: for each heavy bond X-Y, from its atom_b end first, when X
// has three or more heavy neighbours, each pair u, w of them other than Y.
double chi4_path_cluster_sum(const heavy_graph &graph, const double *degree) {
    double sum = 0.0;
    for (int32_t bond = 0; bond < graph.heavy_bond_count; ++bond) {
        const int32_t a = graph.bond_ends[2 * bond];
        const int32_t b = graph.bond_ends[2 * bond + 1];
        // Each bond is tried with either end as the branch centre x, and y is the other end. A
        // centre with three heavy neighbours gives one pair u, w per bond through it; with four
        // neighbours it gives three.
        for (const auto &[x, y] : {std::pair{b, a}, std::pair{a, b}}) {
            if (heavy_degree(graph, x) < 3) continue;
            const int32_t first = graph.start[x];
            const int32_t end = graph.start[x + 1];
            for (int32_t i = first; i < end; ++i) {
                const int32_t u = graph.neighbors[i];
                if (u == y) continue;
                for (int32_t k = i + 1; k < end; ++k) {
                    const int32_t w = graph.neighbors[k];
                    if (w == y) continue;
                    sum += reciprocal_root(degree[u] * degree[w] * degree[x] * degree[y]);
                }
            }
        }
    }
    return sum;
}

// Gives 0 for a molecule with no heavy atoms, so no division by zero.
double mean(double sum, int32_t count) { return count > 0 ? sum / count : 0.0; }

int compute_chi_kappa(const molecule_t *mol, descriptor_value_t *values) {
    weighted_graph w;
    if (!build_weighted_graph(mol, w)) return ZARET_ERROR_MEMORY;
    const heavy_graph &graph = *w.graph;
    const int32_t atoms = graph.count;  // A, the heavy atoms

    int64_t degree_sum = 0;
    int64_t p2 = 0;  // paths of two bonds
    double valence_sum = 0.0;
    for (int32_t p = 0; p < atoms; ++p) {
        const int64_t d = heavy_degree(graph, p);
        degree_sum += d;
        // Each pair of an atom's heavy neighbours is one two-bond path: degree 3 gives 3, degree 1
        // gives 0.
        p2 += d * (d - 1) / 2;
        valence_sum += w.valence[p];
    }
    const int64_t p1 = graph.heavy_bond_count;
    const double chi3p = path3_connectivity_sum(graph, w.degree);
    const double chi3v = path3_connectivity_sum(graph, w.valence);

    values[SLOT_CHI0].d = atom_connectivity_sum(graph, w.degree);
    values[SLOT_CHI1].d = bond_connectivity_sum(graph, w.degree);
    values[SLOT_CHI2].d = path2_connectivity_sum(graph, w.degree);
    values[SLOT_CHI3P].d = chi3p;
    // Chi4p is not a sum over four-bond paths. It is chi3p scaled by reciprocal_root of the mean
    // heavy degree plus 0.5; four atoms in a chain have degree sum 6, mean 1.5, argument 2.0.
    values[SLOT_CHI4P].d = chi3p * reciprocal_root(mean(static_cast<double>(degree_sum), atoms) + 0.5);
    values[SLOT_CHI0V].d = atom_connectivity_sum(graph, w.valence);
    values[SLOT_CHI1V].d = bond_connectivity_sum(graph, w.valence);
    values[SLOT_CHI2V].d = path2_connectivity_sum(graph, w.valence);
    values[SLOT_CHI3V].d = chi3v;
    values[SLOT_CHI4V].d = chi3v * reciprocal_root(mean(valence_sum, atoms) + 0.5);
    values[SLOT_CHI3C].d = cluster_connectivity_sum(graph, w.degree, 3);
    values[SLOT_CHI4C].d = cluster_connectivity_sum(graph, w.degree, 4);
    values[SLOT_CHI4PC].d = chi4_path_cluster_sum(graph, w.degree);

    // Kappa numerators and squared path counts in 64 bits: (A - 1)^2
    // overflows 32 bits from A = 46,342.
    const int64_t a = atoms;
    // (A - 1)^2 / P1^2, or 0 with no heavy bonds or fewer than two atoms; a four-atom chain gives
    // 9 / 9 = 1.
    values[SLOT_KAPPA1].d =
        p1 != 0 && a >= 2 ? static_cast<double>((a - 1) * (a - 1)) / static_cast<double>(p1 * p1) : 0.0;
    // (A - 1)(A - 2) / P2^2; the four-atom chain has degrees 1, 2, 2, 1, so P2 = 2 and the value
    // is 6 / 4 = 1.5.
    values[SLOT_KAPPA2].d =
        p2 != 0 && a >= 3 ? static_cast<double>((a - 1) * (a - 2)) / static_cast<double>(p2 * p2) : 0.0;
    double kappa3 = 0.0;
    // Uses chi3p as the third count, squared and floored at 1 so the denominator is at least 1.
    // With chi3p = 0.5, kappa3 is (A - 1)(A - 3); below 0.001 it stays 0.
    if (a >= 4 && chi3p >= 0.001) {
        const double bounded = std::max(1.0, chi3p * chi3p);
        kappa3 = static_cast<double>((a - 1) * (a - 3)) / (bounded * bounded);
    }
    values[SLOT_KAPPA3].d = kappa3;
    return 0;
}

// The calling thread's block holding the molecule's values, or null with
// the failed computation's status.
const descriptor_value_t *chi_kappa_cache_refresh(const molecule_t *mol, int *status) {
    // The returned pointer is into this thread's block, so the next refresh on this thread for
    // another molecule overwrites the values it shows.
    chi_kappa_block &block = scratch_block()->chi_kappa;
    *status = refresh_result_block(block, mol, compute_chi_kappa);
    return *status == 0 ? block.values : nullptr;
}

// Each row's compute function reads its one slot through the shared refresh, so all sixteen values
// of a molecule come from one computation.
template <int Slot>
constexpr descriptor_compute_fn compute_slot = compute_from_block<chi_kappa_cache_refresh, Slot>;

template <int Slot>
constexpr family_row row(const char *name, const char *description) {
    // Category 2, double value, the slot's compute function.
    return {name, description, 2, DESC_VALUE_DOUBLE, compute_slot<Slot>};
}

// Registration order; row k serves slot k.
constexpr family_row family[] = {
    row<SLOT_CHI0>("Chi0", "Zero-order connectivity"),
    row<SLOT_CHI1>("Chi1", "First-order connectivity"),
    row<SLOT_CHI2>("Chi2", "Second-order path connectivity"),
    row<SLOT_CHI3P>("Chi3p", "Third-order path connectivity"),
    row<SLOT_CHI4P>("Chi4p", "Fourth-order path connectivity"),
    row<SLOT_CHI0V>("Chi0v", "Zero-order valence connectivity"),
    row<SLOT_CHI1V>("Chi1v", "First-order valence connectivity"),
    row<SLOT_CHI2V>("Chi2v", "Second-order valence connectivity"),
    row<SLOT_CHI3V>("Chi3v", "Third-order valence connectivity"),
    row<SLOT_CHI4V>("Chi4v", "Fourth-order valence connectivity"),
    row<SLOT_CHI3C>("Chi3c", "3-cluster (Y-branching)"),
    row<SLOT_CHI4C>("Chi4c", "4-cluster (X-branching)"),
    row<SLOT_CHI4PC>("Chi4pc", "Path-cluster (T-junction)"),
    row<SLOT_KAPPA1>("Kappa1", "First shape index"),
    row<SLOT_KAPPA2>("Kappa2", "Second shape index"),
    row<SLOT_KAPPA3>("Kappa3", "Third shape index"),
};
// Together with the slot order this makes row k serve slot k.
static_assert(std::size(family) == CHI_KAPPA_SLOTS);

// Builds its own weighted graph on each call and does not touch the thread block.
template <bool Valence>
int path3_sum(const molecule_t *mol, double *sum) {
    if (mol == nullptr || sum == nullptr) return -1;
    weighted_graph w;
    if (!build_weighted_graph(mol, w)) return ZARET_ERROR_MEMORY;
    *sum = path3_connectivity_sum(*w.graph, Valence ? w.valence : w.degree);
    return 0;
}

}  // namespace

double chi_valence_delta(const molecule_t *mol, int32_t atom) {
    // A null molecule or an index outside it gives the floor instead of failing.
    if (mol == nullptr || !valid_atom(mol, atom)) return VALENCE_DELTA_FLOOR;
    const atom_t &record = mol->atoms[atom];
    // Carbon with three hydrogens gives 4 - 3 = 1; carbon with four gives 0, which becomes 0.01.
    const int64_t delta = valence_electrons(record.element) - total_hydrogens(mol, &record);
    return delta > 0 ? static_cast<double>(delta) : VALENCE_DELTA_FLOOR;
}

int chi_path3_sum(const molecule_t *mol, double *sum) { return path3_sum<false>(mol, sum); }
int chi_path3_valence_sum(const molecule_t *mol, double *sum) { return path3_sum<true>(mol, sum); }

// Linear search of the sixteen rows by exact name, so it also answers for the four names the
// registry keeps for the topological indices.
descriptor_compute_fn chi_kappa_compute_function(const char *name) {
    if (name == nullptr) return nullptr;
    for (const family_row &row : family) {
        if (std::strcmp(row.name, name) == 0) return row.compute;
    }
    return nullptr;
}

// Passes all sixteen rows; the registry refuses Chi0, Chi1, Chi0v and Chi1v and keeps the other
// twelve.
void register_chi_kappa_descriptors() { register_family_rows(family); }
