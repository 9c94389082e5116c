// Complexity and ring-topology descriptors: a Bertz-type complexity index,
// stereocentre counts, ring complexity, element entropy, heteroatom and
// functional-group diversity and the ring-topology counts.  They belong to
// the pharmacophore family, which registers them (pharmacophore.cpp).
#pragma once

#include <cstdint>

#include "core/elements.h"
#include "core/molecule.h"
#include "descriptors/constitutional/acid_base.h"
#include "descriptors/constitutional/ring_index.h"
#include "zaret.h"

// Compute functions: 0 after writing the value (doubles into `d`, counts into
// `i`), -1 (and nothing written) for a null molecule or value.
int bertz_complexity(const molecule_t *mol, descriptor_value_t *value);               // DOUBLE
int count_stereocenters(const molecule_t *mol, descriptor_value_t *value);            // INT
int ring_complexity(const molecule_t *mol, descriptor_value_t *value);                // DOUBLE
int element_entropy(const molecule_t *mol, descriptor_value_t *value);                // DOUBLE
int count_heteroatom_types(const molecule_t *mol, descriptor_value_t *value);         // INT
int aromatic_aliphatic_ring_ratio(const molecule_t *mol, descriptor_value_t *value);  // DOUBLE
int count_functional_classes(const molecule_t *mol, descriptor_value_t *value);       // INT
int count_chiral_centers(const molecule_t *mol, descriptor_value_t *value);           // INT
int count_bridge_atoms(const molecule_t *mol, descriptor_value_t *value);             // INT
int count_spiro_centers(const molecule_t *mol, descriptor_value_t *value);            // INT
int count_macrocycles(const molecule_t *mol, descriptor_value_t *value);              // INT

// SpiroCenters and the ring pairs of RingComplexity with ring lookups from
// `rings` (an index of `mol`, or one left unbuilt: the lookups then scan the
// ring records and give the same values), for molecules of any size.
int64_t spiro_center_count(const molecule_t *mol, const atom_ring_index &rings);
int64_t ring_pairs_sharing_atoms(const molecule_t *mol, const atom_ring_index &rings);

// An atom with a listed double bond (type 2 exactly) to an oxygen.
inline bool is_oxo_atom(const molecule_t *mol, const atom_t *atom) {
    return atom_has_double_bond_to(mol, atom, ELEMENT_O);
}

// No listed bond of type 2 or 3 (aromatic bonds allowed): the sp3 test of a
// non-aromatic carbon.
inline bool has_no_double_or_triple_bond(const molecule_t *mol, const atom_t &atom) {
    const int32_t listed = listed_degree(atom);
    for (int32_t k = 0; k < listed; ++k) {
        const int32_t type = mol->bonds[atom.neighbor_bonds[k]].type;
        if (type == BOND_DOUBLE || type == BOND_TRIPLE) return false;
    }
    return true;
}

// A ring all of whose listed atoms carry the aromatic flag; the ring record's
// own flag is not read, so Kekule and lower-case rings that perception found
// aromatic count alike.
inline bool ring_atoms_all_aromatic(const molecule_t *mol, const ring_t &ring) {
    const int32_t size = ring_listed_size(ring);
    for (int32_t k = 0; k < size; ++k) {
        if (mol->atoms[ring.atoms[k]].aromatic == 0) return false;
    }
    return true;
}

// Perceived rings that pass ring_atoms_all_aromatic.
inline int64_t count_all_aromatic_rings(const molecule_t *mol) {
    int64_t count = 0;
    for (int32_t r = 0; r < mol->ring_count; ++r) count += ring_atoms_all_aromatic(mol, mol->rings[r]);
    return count;
}
