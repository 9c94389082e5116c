// MQN numbers: 42 integer counts over a molecule's atoms, bonds and perceived
// rings (register_mqn_descriptors is declared in descriptors/families.h).
// Four of their compute functions also serve names of the pharmacophore
// family and are declared here; MQN2 to MQN5 are the E-state halogen counts
// (estate_types.h).
#pragma once

#include "core/molecule.h"
#include "zaret.h"

// Compute functions: 0 after writing the count into `i`, -1 (and nothing
// written) for a null molecule or value.
int count_non_hydrogen_atoms(const molecule_t *mol, descriptor_value_t *value);  // element not 1; "*" counts
int count_negative_atoms(const molecule_t *mol, descriptor_value_t *value);      // atoms, not charge units
int count_positive_atoms(const molecule_t *mol, descriptor_value_t *value);
int count_perceived_rings(const molecule_t *mol, descriptor_value_t *value);     // molecule_t.ring_count
