// Acid and base groups: the shared bond test that the functional-group
// counts and the lipophilicity atom typers also use.
#pragma once

#include "core/molecule.h"

// Whether `atom` (a record of `mol`) has a listed bond of type BOND_DOUBLE to
// a neighbour of atomic number `element`.  Aromatic bonds never count, so a
// Kekule C=O and an aromatic C-O differ; an atom without listed neighbours
// gives false.  Pointers are not checked: callers pass valid ones.
bool atom_has_double_bond_to(const molecule_t *mol, const atom_t *atom, int element);
