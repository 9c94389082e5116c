// Ring perception: for each bond in bond order that no ring found so far
// contains, the shortest cycle through it, until there are as many rings as
// the cyclomatic number.  Rings of more than MAX_RING_SIZE atoms are never
// stored: their bonds count as chain bonds.
#pragma once

#include <cstdint>

#include "molecule.h"

// Fills rings, ring_count, every atom's ring_count and every bond's in_ring
// and ring list.  0; -1 for a null molecule; -2 when working arrays or ring
// storage cannot be allocated (ring data reset, rings_perceived left clear).
int molecule_find_rings(molecule_t *mol);
// molecule_find_rings for a molecule the parser has just built, with no ring
// marks on its atoms and bonds yet (nothing to reset); `connected` when the
// parser knows it to be one connected molecule, which spares the component
// search.
int molecule_find_rings_of_parsed(molecule_t *mol, bool connected);

// Stores one ring (atoms in cycle order, 3 to MAX_RING_SIZE of them), marks
// its bonds and atoms; aromatic when every bond was created aromatic.
// 0; -1 for a null molecule or list, a count outside 3..MAX_RING_SIZE or an
// atom index outside the molecule; -2 when the ring array cannot grow or a
// bond's ring list cannot be enlarged.
int molecule_append_ring(molecule_t *mol, const int32_t *atoms, int32_t count);
