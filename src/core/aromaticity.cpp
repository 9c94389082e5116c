#include "aromaticity.h"

#include "elements.h"
#include "rings.h"

namespace {

// Bond order for the hydrogen count: aromatic and directional bonds count 1.
int bond_order(int32_t type) {
    switch (type) {
    case BOND_NONE: return 0;
    case BOND_DOUBLE: return 2;
    case BOND_TRIPLE: return 3;
    default: return 1;
    }
}

bool ring_contains(const ring_t *ring, int32_t atom) {
    for (int32_t i = 0; i < ring->size; ++i)
        if (ring->atoms[i] == atom) return true;
    return false;
}

// An atom takes part in the ring's pi system when it has a double or
// aromatic bond to another atom of the ring.
bool has_pi_bond_in_ring(const molecule_t *mol, const atom_t &atom, const ring_t *ring) {
    for (int k = 0; k < atom.degree; ++k) {
        int32_t bond = atom.neighbor_bonds[k];
        if (bond < 0 || bond >= mol->bond_count) continue;
        int32_t type = mol->bonds[bond].type;
        if ((type == BOND_DOUBLE || type == BOND_AROMATIC) && ring_contains(ring, atom.neighbors[k]))
            return true;
    }
    return false;
}

bool valid_ring(const molecule_t *mol, const ring_t *ring) {
    if (ring->size < 1 || ring->size > MAX_RING_SIZE) return false;
    for (int32_t i = 0; i < ring->size; ++i)
        if (ring->atoms[i] < 0 || ring->atoms[i] >= mol->atom_count) return false;
    return true;
}

// The first non-zero value any ring gives an atom stays its pi-electron count.
void store_pi_electrons(molecule_t *mol, const ring_t *ring) {
    for (int32_t i = 0; i < ring->size; ++i) {
        atom_t &atom = mol->atoms[ring->atoms[i]];
        if (atom.pi_electrons == 0) atom.pi_electrons = atom_pi_electrons(mol, atom.index, ring);
    }
}

// Bond joining two atoms among the first atom's listed neighbours, or -1.
int32_t listed_bond(const molecule_t *mol, int32_t from, int32_t to) {
    const atom_t &atom = mol->atoms[from];
    for (int k = 0; k < atom.degree; ++k)
        if (atom.neighbors[k] == to) return atom.neighbor_bonds[k];
    return -1;
}

void mark_aromatic(molecule_t *mol, ring_t *ring) {
    ring->aromatic = 1;
    store_pi_electrons(mol, ring);  // before the atoms are flagged: the flag changes the count
    for (int32_t i = 0; i < ring->size; ++i) mol->atoms[ring->atoms[i]].aromatic = 1;
    for (int32_t i = 0; i < ring->size; ++i) {
        int32_t bond = listed_bond(mol, ring->atoms[i], ring->atoms[(i + 1) % ring->size]);
        if (bond < 0 || bond >= mol->bond_count) continue;
        mol->bonds[bond].type = BOND_AROMATIC;  // the bond's created-aromatic flag stays as written
        mol->bonds[bond].in_ring = 1;
    }
}

// A lower-case ring carbon or nitrogen that perception left without pi
// electrons: no ring holding it passed the 4n+2 test (a written "-" or "="
// can split a fused system so, as in azulene or the quinoid ring of a
// xanthenone), yet its aromatic bonds still stand for one double bond,
// unless a written "=" already is that double bond.  Before rings are
// perceived every count is 0 and nothing is known yet.
bool unperceived_ring_pi_bond(const molecule_t *mol, const atom_t &atom) {
    if (!mol->rings_perceived || atom.pi_electrons != 0 || atom.ring_count == 0) return false;
    if (atom.element != ELEMENT_C && atom.element != ELEMENT_N) return false;
    for (int k = 0; k < atom.degree; ++k) {
        const int32_t bond = atom.neighbor_bonds[k];
        if (bond >= 0 && bond < mol->bond_count && mol->bonds[bond].type == BOND_DOUBLE) return false;
    }
    return true;
}

}  // namespace

int32_t implicit_h_count(const molecule_t *mol, const atom_t &atom, int32_t formal_charge) {
    if (atom.element < 0 || atom.element > MAX_ATOMIC_NUMBER ||
        (atom.element != ELEMENT_H && !element_table[atom.element].organic))
        return 0;
    int64_t base = static_cast<int64_t>(element_table[atom.element].valences[0]) + formal_charge;
    if (base < 0) base = 0;
    int64_t bond_sum = 0;
    for (int k = 0; k < atom.degree; ++k) {
        int32_t bond = atom.neighbor_bonds[k];
        if (bond < 0 || bond >= mol->bond_count) continue;
        bond_sum += bond_order(mol->bonds[bond].type);
    }
    // An aromatic atom that gives one electron to the ring uses one more
    // valence on its pi bond.  Aromatic boron and phosphorus give none in
    // the 4n+2 count but still carry that ring pi bond, so they too get
    // no hydrogen in pyridine-like rings (c1ccpcc1, b1ccccc1).
    if (atom.aromatic &&
        (atom.pi_electrons == 1 || atom.element == ELEMENT_B || atom.element == ELEMENT_P ||
         unperceived_ring_pi_bond(mol, atom)))
        bond_sum += 1;
    int64_t h = base - bond_sum;
    return h > 0 ? static_cast<int32_t>(h) : 0;
}

void molecule_compute_implicit_h(molecule_t *mol) {
    if (mol == nullptr) return;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        atom_t &atom = mol->atoms[i];
        atom.h_count = atom.explicit_h >= 0 ? atom.explicit_h : implicit_h_count(mol, atom, atom.formal_charge);
    }
}

int atom_pi_electrons(const molecule_t *mol, int32_t atom_index, const ring_t *ring) {
    if (mol == nullptr || ring == nullptr || atom_index < 0 || atom_index >= mol->atom_count) return 0;
    const atom_t &atom = mol->atoms[atom_index];
    bool in_pi_system = atom.aromatic || has_pi_bond_in_ring(mol, atom, ring);
    switch (atom.element) {
    case ELEMENT_C: return in_pi_system ? 1 : 0;
    case ELEMENT_N: return in_pi_system ? 1 : 2;  // pyridine-like 1, pyrrole-like lone pair 2
    case ELEMENT_O:
    case ELEMENT_S: return 2;
    default: return 0;
    }
}

bool ring_is_hueckel_aromatic(const molecule_t *mol, const ring_t *ring) {
    if (mol == nullptr || ring == nullptr || !valid_ring(mol, ring)) return false;
    int sum = 0;
    for (int32_t i = 0; i < ring->size; ++i) {
        const atom_t &atom = mol->atoms[ring->atoms[i]];
        switch (atom.element) {
        case ELEMENT_C:
        case ELEMENT_P:
            // Carbon and phosphorus need a ring pi bond; N, O and S may give a lone pair.
            if (!atom.aromatic && !has_pi_bond_in_ring(mol, atom, ring)) return false;
            break;
        case ELEMENT_N:
        case ELEMENT_O:
        case ELEMENT_S: break;
        default: return false;
        }
    }
    for (int32_t i = 0; i < ring->size; ++i) sum += atom_pi_electrons(mol, ring->atoms[i], ring);
    return sum >= 2 && (sum - 2) % 4 == 0;
}

int molecule_perceive_aromaticity(molecule_t *mol) {
    if (mol == nullptr) return ZARET_ERROR_INVALID_INPUT;
    if (!mol->rings_perceived) {
        int status = molecule_find_rings(mol);
        if (status != ZARET_OK) return status;
    }
    // Fused systems become aromatic ring by ring: a later ring's test sees the
    // atoms that earlier rings made aromatic, so repeat until nothing changes.
    const int32_t max_passes = mol->ring_count + 1;
    for (int32_t pass = 0; pass < max_passes; ++pass) {
        bool changed = false;
        for (int32_t r = 0; r < mol->ring_count; ++r) {
            ring_t *ring = &mol->rings[r];
            if (!valid_ring(mol, ring)) continue;
            if (ring->aromatic) {
                store_pi_electrons(mol, ring);
            } else if (ring_is_hueckel_aromatic(mol, ring)) {
                mark_aromatic(mol, ring);
                changed = true;
            }
        }
        if (!changed) break;
    }
    return ZARET_OK;
}
