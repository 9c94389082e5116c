// Molecules assembled record by record, for descriptor tests that must pin
// down atom and bond states exactly (flags, bond types, hydrogen counts)
// without going through the SMILES parser.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "core/molecule.h"

struct molecule_deleter {
    void operator()(molecule_t *mol) const { molecule_free(mol); }
};
using molecule_ptr = std::unique_ptr<molecule_t, molecule_deleter>;

struct atom_spec {
    int32_t element;
    int32_t h_count = 0;
    uint8_t aromatic = 0;
    int32_t ring_count = 0;
    int32_t formal_charge = 0;
};

struct bond_spec {
    int32_t a;
    int32_t b;
    int32_t type = BOND_SINGLE;
    uint8_t in_ring = 0;
};

// Atoms keep exactly the aromatic flags given (adding an aromatic bond would
// otherwise flag both ends); `ring_count` zeroed ring records are appended.
inline molecule_ptr hand_built_molecule(const std::vector<atom_spec> &atoms,
                                        const std::vector<bond_spec> &bonds, int32_t ring_count = 0) {
    molecule_ptr mol(molecule_new(0, 0));
    if (!mol) return mol;
    int32_t count = static_cast<int32_t>(atoms.size());
    if (molecule_reserve_atoms(mol.get(), count) != 0 || molecule_reserve_rings(mol.get(), ring_count) != 0) {
        return nullptr;
    }
    for (int32_t i = 0; i < count; ++i) {
        atom_t &atom = mol->atoms[i];
        std::memset(&atom, 0, sizeof atom);
        atom.element = atoms[i].element;
        atom.explicit_h = -1;
        atom.h_count = atoms[i].h_count;
        atom.ring_count = atoms[i].ring_count;
        atom.formal_charge = atoms[i].formal_charge;
        atom.index = i;
        atom.input_index = i;
        atom.canon_rank = -1;
    }
    mol->atom_count = count;
    for (const bond_spec &given : bonds) {
        int32_t index = molecule_add_bond(mol.get(), given.a, given.b, given.type);
        if (index < 0) return nullptr;
        mol->bonds[index].in_ring = given.in_ring;
    }
    for (int32_t i = 0; i < count; ++i) mol->atoms[i].aromatic = atoms[i].aromatic;
    std::memset(mol->rings, 0, sizeof(ring_t) * static_cast<size_t>(ring_count));
    mol->ring_count = ring_count;
    return mol;
}
