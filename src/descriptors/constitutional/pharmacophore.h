// Pharmacophore and drug-likeness descriptors (register_pharmacophore_descriptors
// is declared in descriptors/families.h; the complexity and ring-topology
// members of the family are in complexity.h).
#pragma once

#include "core/molecule.h"
#include "zaret.h"

// Compute function of TotalPharmacophorePoints: lipophilic centres, charged
// atoms, acceptors and donors.
int pharmacophore_point_count(const molecule_t *mol, descriptor_value_t *value);

// The mass the rule-based scores compare: average atomic masses of the atoms
// the molecule lists (10.0 for elements without one here); hydrogens held
// in h_count add nothing.
double listed_atom_mass(const molecule_t *mol);
