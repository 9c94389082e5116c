// What many descriptor families read of one atom's neighbourhood: its total
// hydrogens and its heavy neighbours.  One definition serves every family.
#pragma once

#include <cstdint>

#include "core/elements.h"
#include "core/molecule.h"

// The atom's h_count plus its listed hydrogen neighbours, in 64 bits: a
// bracket may give an atom up to INT32_MAX hydrogens, and the hydrogen
// neighbours come on top.
inline int64_t total_hydrogens(const molecule_t *mol, const atom_t *atom) {
    int64_t hydrogens = atom->h_count;
    const int32_t listed = listed_degree(*atom);
    for (int k = 0; k < listed; ++k) {
        if (mol->atoms[atom->neighbors[k]].element == ELEMENT_H) ++hydrogens;
    }
    return hydrogens;
}

// Listed neighbours that are not hydrogen atoms (the atom's heavy degree).
inline int count_heavy_neighbors(const molecule_t *mol, const atom_t *atom) {
    int count = 0;
    const int32_t listed = listed_degree(*atom);
    for (int k = 0; k < listed; ++k) {
        if (mol->atoms[atom->neighbors[k]].element != ELEMENT_H) ++count;
    }
    return count;
}

// Reads one byte of every cache line of the atom and bond records in a loop
// light enough that many misses are in flight at once, and returns their sum
// (callers drop it).  A batch routine that walks the records several times in
// heavy loops calls it first: those loops would otherwise wait on one miss
// after another whenever the molecule is not in cache.  Molecules of more
// than SCRATCH_ATOMS atoms are left alone.
uint32_t touch_molecule_records(const molecule_t *mol);

// Whether the molecule lists any hydrogen atom.  Without one, every atom's
// heavy degree is its listed degree and its total hydrogens its h_count, so
// passes over many atoms may skip the neighbour walks (same values).
inline bool lists_hydrogen_atoms(const molecule_t *mol) {
    bool any = false;
    for (int32_t i = 0; i < mol->atom_count; ++i) any |= mol->atoms[i].element == ELEMENT_H;
    return any;
}

// A molecule with lists_hydrogen_atoms taken once, for passes that ask many
// atoms their heavy degree or total hydrogens.
struct atom_scope {
    const molecule_t *mol;
    bool hydrogen_atoms;
};

inline atom_scope scope_of(const molecule_t *mol) { return {mol, lists_hydrogen_atoms(mol)}; }

inline int heavy_degree(const atom_scope &scope, const atom_t &atom) {
    return scope.hydrogen_atoms ? count_heavy_neighbors(scope.mol, &atom) : listed_degree(atom);
}

inline int64_t total_hydrogens(const atom_scope &scope, const atom_t &atom) {
    return scope.hydrogen_atoms ? total_hydrogens(scope.mol, &atom) : int64_t{atom.h_count};
}
