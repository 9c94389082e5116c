// Connectivity (chi) sums over the heavy-atom graph, shared by the
// topological-index and the chi and kappa families.  Every term is the
// reciprocal square root of a product of per-atom weights (the heavy degree
// for the simple indices, a valence delta for the valence ones), indexed by
// heavy position.  Atoms are visited in atom order, bonds in bond order and
// neighbours in listed order, and each product is formed in the order given
// below, so two families asking for the same sum get the same bits.  In the
// path and cluster sums a term with an atom of weight 0 adds nothing.
#pragma once

#include <cmath>
#include <cstdint>

#include "descriptors/topological/heavy_graph.h"

inline double reciprocal_root(double product) { return 1.0 / std::sqrt(product); }

// weight[p] = heavy degree of position p.
void fill_heavy_degrees(const heavy_graph &graph, double *weight);

// Sum over heavy atoms with w > 0 of w^-1/2.
double atom_connectivity_sum(const heavy_graph &graph, const double *weight);

// Sum over heavy bonds with w_a > 0 and w_b > 0 of (w_a w_b)^-1/2.
double bond_connectivity_sum(const heavy_graph &graph, const double *weight);

// Paths of two bonds u-x-w: for each centre x, each pair of its heavy
// neighbours u before w in listed order, (w_u w_x w_w)^-1/2.
double path2_connectivity_sum(const heavy_graph &graph, const double *weight);

// Paths of three bonds i-j-k-l through four distinct atoms, each counted once
// from its middle bond j-k (j = atom_a): i a heavy neighbour of j other than
// k, l a heavy neighbour of k other than j and i; (w_i w_j w_k w_l)^-1/2.
// Three-membered rings give no term.
double path3_connectivity_sum(const heavy_graph &graph, const double *weight);

// Stars: for each centre x with at least `arms` (3 or 4) heavy neighbours,
// each set of `arms` of them taken in listed order, (w_x w_n1 .. w_n_arms)^-1/2.
double cluster_connectivity_sum(const heavy_graph &graph, const double *weight, int arms);
