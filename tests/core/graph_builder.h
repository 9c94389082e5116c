// Molecule graphs built atom by atom and bond by bond, for tests of the core
// graph operations without the SMILES parser.  Bonds are added in the order
// a parser would create them, so neighbour order (which ring and component
// searches depend on) is the order given.
#pragma once

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/molecule.h"

struct molecule_deleter {
    void operator()(molecule_t *mol) const { molecule_free(mol); }
};
using molecule_ptr = std::unique_ptr<molecule_t, molecule_deleter>;

// Appends `count` atoms of one element, as the parser does (zeroed record,
// own index, unranked).
inline void add_atoms(molecule_t *mol, int32_t count, int32_t element = 6) {
    ASSERT_EQ(molecule_reserve_atoms(mol, mol->atom_count + count), 0);
    for (int32_t k = 0; k < count; ++k) {
        const int32_t i = mol->atom_count;
        atom_t &atom = mol->atoms[i];
        std::memset(&atom, 0, sizeof atom);
        atom.element = element;
        atom.explicit_h = -1;
        atom.index = i;
        atom.input_index = i;
        atom.canon_rank = -1;
        mol->atom_count = i + 1;
    }
}

inline void add_bonds(molecule_t *mol, const std::vector<std::pair<int32_t, int32_t>> &pairs,
                      int32_t type = BOND_SINGLE) {
    for (auto [a, b] : pairs) ASSERT_GE(molecule_add_bond(mol, a, b, type), 0) << a << "-" << b;
}

// A molecule of `atom_count` carbons joined by the given bonds.
inline molecule_ptr graph(int32_t atom_count, const std::vector<std::pair<int32_t, int32_t>> &pairs,
                          int32_t type = BOND_SINGLE) {
    molecule_ptr mol(molecule_new(0, 0));
    EXPECT_NE(mol, nullptr);
    if (!mol) return mol;
    add_atoms(mol.get(), atom_count);
    add_bonds(mol.get(), pairs, type);
    return mol;
}

// Bonds of a cycle over atoms first .. first+size-1: a chain, then the
// closing bond from the last atom back to the first (as a ring closure).
inline std::vector<std::pair<int32_t, int32_t>> cycle_bonds(int32_t first, int32_t size) {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int32_t i = 0; i + 1 < size; ++i) pairs.push_back({first + i, first + i + 1});
    pairs.push_back({first + size - 1, first});
    return pairs;
}
