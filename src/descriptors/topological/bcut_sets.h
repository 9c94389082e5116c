// The two BCUT families: eight atom properties each, six extreme eigenvalues
// of the Burden matrix of each property.
#pragma once

#include "descriptors/topological/burden.h"

// First set: mass, formal charge, electronegativity, polarizability,
// ionisation potential, donor flag, acceptor flag, logP contribution.
void bcut_set1_property(const bcut_atoms &atoms, int property, double *values);
int bcut_set1_compute_all(const molecule_t *mol, descriptor_value_t *block);

// Second set: electron affinity, covalent radius, valence electrons, van der
// Waals volume, oxidation state, lone pairs, aromatic-bond flag, ring count.
void bcut_set2_property(const bcut_atoms &atoms, int property, double *values);
int bcut_set2_compute_all(const molecule_t *mol, descriptor_value_t *block);
