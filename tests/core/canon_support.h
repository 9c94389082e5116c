// Helpers of the canonical-ranking tests: molecules whose atoms, bonds and
// neighbour lists are all in a shuffled order, and canonical texts as
// strings.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/molecule.h"
#include "core/writer.h"
#include "test_support.h"
#include "zaret.h"

namespace canon_support {

using test_support::molecule_ptr;
using test_support::text_ptr;

inline uint64_t next_random(uint64_t &x) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
}

// A renumbering of `mol` that also shuffles the bond array and every atom's
// listed neighbours.  The perceived rings are kept, mapped to the new
// numbering (the writer reads which of them are aromatic); a parse of a text
// written in the new order, as reparsed() gives, finds them again.
inline molecule_ptr shuffled(const molecule_t *mol, uint64_t seed) {
    molecule_ptr copy = test_support::renumbered(mol, test_support::random_permutation(mol->atom_count, seed));
    if (!copy) return copy;
    uint64_t x = seed * 0xD1B54A32D192ED03ull + 7;
    const int32_t m = copy->bond_count;
    std::vector<int32_t> bond_order = test_support::random_permutation(m, seed + 1000003);
    std::vector<bond_t> bonds(copy->bonds, copy->bonds + m);
    std::vector<int32_t> new_index(static_cast<size_t>(m));
    for (int32_t b = 0; b < m; ++b) new_index[static_cast<size_t>(bond_order[static_cast<size_t>(b)])] = b;
    for (int32_t b = 0; b < m; ++b) {
        copy->bonds[b] = bonds[static_cast<size_t>(bond_order[static_cast<size_t>(b)])];
        copy->bonds[b].index = b;
    }
    for (int32_t i = 0; i < copy->atom_count; ++i) {
        atom_t &atom = copy->atoms[i];
        for (int32_t k = 0; k < atom.degree; ++k)
            if (atom.neighbor_bonds[k] >= 0 && atom.neighbor_bonds[k] < m)
                atom.neighbor_bonds[k] = new_index[static_cast<size_t>(atom.neighbor_bonds[k])];
        for (int32_t k = atom.degree - 1; k > 0; --k) {
            int32_t j = static_cast<int32_t>(next_random(x) % static_cast<uint64_t>(k + 1));
            std::swap(atom.neighbors[k], atom.neighbors[j]);
            std::swap(atom.neighbor_bonds[k], atom.neighbor_bonds[j]);
        }
    }
    for (int32_t r = 0; r < copy->ring_count; ++r) {
        ring_t &ring = copy->rings[r];
        for (int32_t k = 0; k < ring.size; ++k)
            if (ring.bonds[k] >= 0 && ring.bonds[k] < m) ring.bonds[k] = new_index[static_cast<size_t>(ring.bonds[k])];
    }
    return copy;
}

// The SMILES text of the shuffled molecule (written in its own atom order,
// which the writer follows before ranking) parsed again.
inline molecule_ptr reparsed(const molecule_t *mol) {
    text_ptr text(molecule_to_smiles(mol, nullptr));
    if (!text) return nullptr;
    return test_support::parse(text.get());
}

inline std::string canonical(const molecule_t *mol, const canon_options_t *options = nullptr) {
    text_ptr text(molecule_to_canonical_smiles(mol, options));
    return text ? std::string(text.get()) : std::string("(null)");
}

inline std::string canonical(const std::string &smiles, const canon_options_t *options = nullptr) {
    char message[256] = "";
    text_ptr text(smiles_canonicalize(smiles.c_str(), options, message, sizeof message));
    return text ? std::string(text.get()) : std::string("(null: ") + message + ")";
}

// Whether any bond carries a "/" or "\" mark.
inline bool has_direction_marks(const molecule_t *mol) {
    for (int32_t b = 0; b < mol->bond_count; ++b)
        if (mol->bonds[b].direction != 0) return true;
    return false;
}

}  // namespace canon_support
