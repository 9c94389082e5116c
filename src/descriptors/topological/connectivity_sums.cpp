/*
 * Sums reciprocal_root of weight products over the heavy-atom graph's atoms, bonds, two-bond
 * paths, three-bond paths and three- or four-arm stars, with weights indexed by heavy position;
 * callers pass heavy degrees or valence deltas. Each atom's neighbours are read from
 * neighbors[start[x]] up to start[x + 1], and each bond's ends from bond_ends[2 * bond] and
 * bond_ends[2 * bond + 1]. A weight that is 0 or negative adds nothing to any sum.
 */
#include "descriptors/topological/connectivity_sums.h"

namespace {

// A term of the path and cluster sums; an atom of weight 0 adds nothing.
double term(double product) { return product > 0.0 ? reciprocal_root(product) : 0.0; }

}  // namespace

// Writes each position's heavy degree as a double, the simple weights of the chi sums.
void fill_heavy_degrees(const heavy_graph &graph, double *weight) {
    for (int32_t p = 0; p < graph.count; ++p) weight[p] = heavy_degree(graph, p);
}

double atom_connectivity_sum(const heavy_graph &graph, const double *weight) {
    double sum = 0.0;
    for (int32_t p = 0; p < graph.count; ++p) {
        // Skips weights that are 0 or negative, like term does for products.
        if (weight[p] > 0.0) sum += reciprocal_root(weight[p]);
    }
    return sum;
}

double bond_connectivity_sum(const heavy_graph &graph, const double *weight) {
    double sum = 0.0;
    for (int32_t bond = 0; bond < graph.heavy_bond_count; ++bond) {
        const int32_t a = graph.bond_ends[2 * bond];
        const int32_t b = graph.bond_ends[2 * bond + 1];
        if (weight[a] > 0.0 && weight[b] > 0.0) sum += reciprocal_root(weight[a] * weight[b]);
    }
    return sum;
}

double path2_connectivity_sum(const heavy_graph &graph, const double *weight) {
    double sum = 0.0;
    for (int32_t x = 0; x < graph.count; ++x) {
        const int32_t first = graph.start[x];
        const int32_t end = graph.start[x + 1];
        // Takes each unordered pair of x's neighbours once, since k starts after i, so each path
        // u-x-w is counted once; a centre with three neighbours gives 3 terms.
        for (int32_t i = first; i < end; ++i) {
            const int32_t u = graph.neighbors[i];
            for (int32_t k = i + 1; k < end; ++k) {
                const int32_t w = graph.neighbors[k];
                sum += term(weight[u] * weight[x] * weight[w]);
            }
        }
    }
    return sum;
}

// Takes each heavy bond j-k as the middle of a path i-j-k-l and extends it by one neighbour at
// each end; the bond is listed once, so each three-bond path is counted once.
double path3_connectivity_sum(const heavy_graph &graph, const double *weight) {
    double sum = 0.0;
    for (int32_t bond = 0; bond < graph.heavy_bond_count; ++bond) {
        const int32_t j = graph.bond_ends[2 * bond];
        const int32_t k = graph.bond_ends[2 * bond + 1];
        for (int32_t e = graph.start[j]; e < graph.start[j + 1]; ++e) {
            const int32_t i = graph.neighbors[e];
            if (i == k) continue;
            for (int32_t f = graph.start[k]; f < graph.start[k + 1]; ++f) {
                const int32_t l = graph.neighbors[f];
                // Skipping l == i leaves out the closed walks of three-membered rings, where both
                // ends are the same atom.
                if (l == j || l == i) continue;
                sum += term(weight[i] * weight[j] * weight[k] * weight[l]);
            }
        }
    }
    return sum;
}

// Forms every 3-subset of x's neighbours and, when arms is not 3, every 4-subset, in neighbour
// order; a centre with four neighbours gives 4 three-arm terms or 1 four-arm term.
double cluster_connectivity_sum(const heavy_graph &graph, const double *weight, int arms) {
    double sum = 0.0;
    for (int32_t x = 0; x < graph.count; ++x) {
        const int32_t *n = graph.neighbors.data() + graph.start[x];
        const int32_t degree = heavy_degree(graph, x);
        if (degree < arms) continue;
        for (int32_t a = 0; a < degree; ++a) {
            for (int32_t b = a + 1; b < degree; ++b) {
                for (int32_t c = b + 1; c < degree; ++c) {
                    const double three = weight[x] * weight[n[a]] * weight[n[b]] * weight[n[c]];
                    if (arms == 3) {
                        sum += term(three);
                        continue;
                    }
                    for (int32_t d = c + 1; d < degree; ++d) sum += term(three * weight[n[d]]);
                }
            }
        }
    }
    return sum;
}
