// CLogS: aqueous solubility (log mol/L) from a fixed linear model over a
// Wildman-Crippen logP sum, the polar surface and counts of atoms, bonds and
// rings (compute_clogs is declared in descriptors/families.h).
#pragma once

#include "core/molecule.h"

// The model's molecular quantities, in the order clogs_features fills them.
struct clogs_inputs {
    double logp;
    int heavy_atoms;
    int rotatable_bonds;
    int aromatic_atoms;     // heavy atoms only
    double polar_surface;
    int donors;             // N and O with total hydrogens (hydrogen atoms included) above 0
    int n_plus_o;
    int sp3_carbons;        // non-aromatic carbons without a listed double or triple bond
    int carbons;
    int aromatic_rings;
    int aliphatic_rings;
    int halogens;
    int nitrogens;
    int oxygens;
    int sulfurs;
};

// Fills `inputs` (zeroed first) from `mol` (not null).
void clogs_features(const molecule_t *mol, clogs_inputs *inputs);

// CLogS of `mol` (not null).
double clogs_predict(const molecule_t *mol);
