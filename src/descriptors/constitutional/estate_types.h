// E-state atom types: 34 counts of atoms by element, aromatic flag, bond
// types, heavy degree and total hydrogens (register_estate_type_descriptors
// is declared in descriptors/families.h).  The four halogen counts are
// declared here because the MQN numbers reuse them as MQN2 to MQN5.
#pragma once

#include "core/molecule.h"
#include "zaret.h"

// Atoms of fluorine, chlorine, bromine and iodine, whatever their charge,
// isotope or bonds.  Compute functions: 0 after writing the count, -1 (and
// nothing written) for a null molecule or value.
int count_fluorine_atoms(const molecule_t *mol, descriptor_value_t *value);
int count_chlorine_atoms(const molecule_t *mol, descriptor_value_t *value);
int count_bromine_atoms(const molecule_t *mol, descriptor_value_t *value);
int count_iodine_atoms(const molecule_t *mol, descriptor_value_t *value);
