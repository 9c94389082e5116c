// Const_ descriptors (register_constitutional_descriptors and the batch
// routine constitutional_descriptors_compute_batch are in
// descriptors/families.h).
#pragma once

#include "core/molecule.h"

// True when one of the molecule's first 1,000 rings lists both atoms (a scan
// of the ring records; the family itself reads the atom-to-ring index).
bool atoms_share_ring(const molecule_t *mol, int32_t a, int32_t b);
