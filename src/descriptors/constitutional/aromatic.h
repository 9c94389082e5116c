// Aromatic systems: 64 values describing the aromatic part of a molecule
// (ring kinds, fusion, aromatic shares, substitution, property sums), computed
// in one pass and kept per thread for the molecule last asked about; and the
// ring composition count that the functional-group counts also use.
// register_aromatic_descriptors is declared in descriptors/families.h.
#pragma once

#include <array>
#include <cstdint>

#include "core/molecule.h"
#include "descriptors/constitutional/ring_index.h"

inline constexpr int AROMATIC_VALUE_COUNT = 64;
// Ring records after the first 1,000 add nothing to any value of the family:
// the fusion comparisons grow with the square of the aromatic rings.
inline constexpr int AROMATIC_RING_LIMIT = 1000;

// Entries among the ring's first `size` entries of `atoms` whose atom has
// atomic number `element`; 0 for a ring whose size is 0 or less.  Aromatic
// flags play no part.  Pointers are not checked.
int count_ring_atoms_of_element(const molecule_t *mol, const ring_t *ring, int element);

// Per-element tables of the family (aromatic_tables.cpp), by atomic number 0-35.
inline constexpr int AROMATIC_TABLE_ROWS = 36;
extern const std::array<double, AROMATIC_TABLE_ROWS> aromatic_atomic_mass;
extern const std::array<double, AROMATIC_TABLE_ROWS> aromatic_electronegativity;
extern const std::array<double, AROMATIC_TABLE_ROWS> aromatic_electron_affinity;
extern const std::array<double, AROMATIC_TABLE_ROWS> aromatic_ionization_potential;
extern const std::array<double, AROMATIC_TABLE_ROWS> aromatic_polarizability;

// Writes the 64 values of `mol` into `out` in registration order and returns
// 64; -1 (nothing written) when either is null.
int aromatic_compute_all(const molecule_t *mol, double *out);
// The same with the ring lookups taken from `rings` (an index of `mol`, or an
// unbuilt one: the rings are then compared pairwise, with the same values).
int aromatic_compute_all_with(const molecule_t *mol, const atom_ring_index &rings, double *out);

// Makes the calling thread's block hold the values of `mol` (not null); 0.
int aromatic_cache_refresh(const molecule_t *mol);
