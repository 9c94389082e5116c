// Chi connectivity indices of orders 0 to 4 (simple and valence), cluster
// chi indices and the kappa shape indices of the heavy-atom graph.
#pragma once

#include <cstdint>

#include "core/molecule.h"
#include "zaret.h"

// Valence delta: Zv of the element (5 for N and P, 6 for O and S, 7 for the
// halogens, 4 for every other element) minus the atom's total hydrogens; a
// result of 0 or less gives 0.01.  0.01 for an index outside the molecule.
double chi_valence_delta(const molecule_t *mol, int32_t atom);

// The third-order path sums over simple and valence deltas (Chi3p and
// Chi3v).  0 with the sum written, -1 for a null argument,
// ZARET_ERROR_MEMORY when the working graph cannot be had.
int chi_path3_sum(const molecule_t *mol, double *sum);
int chi_path3_valence_sum(const molecule_t *mol, double *sum);

// The family's own compute function for `name` (exact spelling), also for
// Chi0, Chi1, Chi0v and Chi1v, whose registrations the registry refuses
// because the topological indices hold those names; null for other names.
descriptor_compute_fn chi_kappa_compute_function(const char *name);
