// Ring counts: the family's one-pass routine and the counting routines its
// slots use (register_ring_count_descriptors is in descriptors/families.h).
#pragma once

#include "core/molecule.h"
#include "zaret.h"

// Fills the family's 18 values (slot order) and returns 18; -1 for a null
// pointer.
int ring_count_compute_all(const molecule_t *mol, descriptor_value_t *values);
// Rings whose size is `size`.
int count_rings_of_size(const molecule_t *mol, int size);
// Atoms that two or more ring atom lists hold; 0 above 512 atoms.
int count_fused_ring_atoms(const molecule_t *mol);
int count_spiro_atoms(const molecule_t *mol);
// Sum over the rings of size / 6, times 1.5 for an all-aromatic ring, times
// 1.2 for a ring holding N, O or S.
double ring_complexity_index(const molecule_t *mol);
