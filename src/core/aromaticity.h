// Hueckel aromaticity of the perceived rings and the hydrogen count of every
// atom: the two passes that complete a parsed molecule.
#pragma once

#include "molecule.h"

// Sets h_count of every atom: the bracket count when one was written, else
// the implicit count from the element's default valence (organic subset and
// hydrogen only; every other element gets 0).  A null molecule is ignored.
void molecule_compute_implicit_h(molecule_t *mol);

// The implicit count that rule gives `atom` of `mol` written without
// brackets with this formal charge (its explicit_h is not looked at): what
// the reader makes of a bare symbol.
int32_t implicit_h_count(const molecule_t *mol, const atom_t &atom, int32_t formal_charge);

// Pi electrons (0, 1 or 2) that atom `atom_index` gives to `ring`.
int atom_pi_electrons(const molecule_t *mol, int32_t atom_index, const ring_t *ring);

// The 4n+2 test of one ring (C, N, O, P and S atoms only).
bool ring_is_hueckel_aromatic(const molecule_t *mol, const ring_t *ring);

// Marks the rings that pass the Hueckel test, ring by ring until nothing
// changes, with their atoms and bonds; stores the atoms' pi electrons.
// Perceives rings first when they are not yet perceived.  0, -1 for a null
// molecule, or the failed ring perception's status (nothing is marked then).
int molecule_perceive_aromaticity(molecule_t *mol);
