#include "double_bond_stereo.h"

#include <algorithm>
#include <climits>

#include "elements.h"
#include "heap_array.h"

namespace {

// A double-bond atom's substituents: its listed neighbours other than the
// double-bond partner, with their bonds.  At most MAX_NEIGHBORS.
struct substituents {
    int32_t atoms[MAX_NEIGHBORS];
    int32_t bonds[MAX_NEIGHBORS];
    int32_t count;
};

substituents substituents_of(const molecule_t *mol, int32_t end, int32_t partner) {
    substituents subs{};
    const atom_t &atom = mol->atoms[end];
    for (int32_t k = 0; k < listed_degree(atom); ++k) {
        const int32_t neighbor = atom.neighbors[k];
        if (!valid_atom(mol, neighbor) || neighbor == end || neighbor == partner) continue;
        subs.atoms[subs.count] = neighbor;
        subs.bonds[subs.count] = atom.neighbor_bonds[k];
        ++subs.count;
    }
    return subs;
}

bool is_double_bond(const molecule_t *mol, int32_t bond) {
    if (!valid_bond(mol, bond)) return false;
    const bond_t &b = mol->bonds[bond];
    return b.type == BOND_DOUBLE && valid_atom(mol, b.atom_a) && valid_atom(mol, b.atom_b) && b.atom_a != b.atom_b;
}

// The marked substituent of one double-bond atom and its side; false when
// the atom has none, more than two substituents, or two marks onto one side.
bool marked_substituent(const molecule_t *mol, int32_t end, int32_t partner, int32_t *ref, int32_t *side) {
    const substituents subs = substituents_of(mol, end, partner);
    if (subs.count > 2) return false;
    *ref = -1;
    for (int32_t k = 0; k < subs.count; ++k) {
        if (!valid_bond(mol, subs.bonds[k])) continue;
        const bond_t &bond = mol->bonds[subs.bonds[k]];
        if (!bond_carries_marks(bond.type)) continue;
        const int32_t s = mark_side(bond.direction, bond.direction_atom, end, subs.atoms[k]);
        if (s < 0) continue;
        if (*ref < 0) {
            *ref = subs.atoms[k];
            *side = s;
        } else if (s == *side) {
            return false;  // both substituents above (or below): no reading
        }
    }
    return *ref >= 0;
}

// How the wanted reference of one double-bond atom relates to the stored
// one: 0 the same atom, 1 the other position, -1 no relation.
int32_t reference_flip(const molecule_t *mol, int32_t end, int32_t partner, int32_t stored, int32_t wanted) {
    const substituents subs = substituents_of(mol, end, partner);
    if (subs.count > 2) return -1;
    bool wanted_found = false, stored_found = false;
    for (int32_t k = 0; k < subs.count; ++k) {
        wanted_found = wanted_found || subs.atoms[k] == wanted;
        stored_found = stored_found || subs.atoms[k] == stored;
    }
    if (!wanted_found) return -1;
    if (stored == wanted) return 0;
    if (stored_found) return 1;
    // A reference removed by a rebuild (hydrogen removal): the one
    // substituent left took the other position.
    return (stored == -1 && subs.count == 1) ? 1 : -1;
}

// The hydrogens of a double-bond atom: its implicit ones and its plain
// hydrogen neighbours (no mass number, no other bond).
bool is_plain_hydrogen(const atom_t &atom) {
    return atom.element == ELEMENT_H && atom.isotope <= 0 && listed_degree(atom) == 1;
}

bool end_is_stereogenic(const molecule_t *mol, const uint64_t *classes, int32_t end, int32_t partner) {
    const substituents subs = substituents_of(mol, end, partner);
    const int32_t implicit = std::max(mol->atoms[end].h_count, 0);
    if (subs.count == 0 || subs.count > 2 || implicit > 2 - subs.count) return false;
    int32_t hydrogens = implicit;
    for (int32_t k = 0; k < subs.count; ++k)
        if (is_plain_hydrogen(mol->atoms[subs.atoms[k]])) ++hydrogens;
    if (hydrogens >= 2) return false;
    return subs.count < 2 || classes[subs.atoms[0]] != classes[subs.atoms[1]];
}

// Whether the configuration of a double bond can be read against its
// substituents (its stored references may be gone, see reference_flip).
bool has_usable_config(const molecule_t *mol, int32_t bond) {
    const bond_t &b = mol->bonds[bond];
    const substituents subs_a = substituents_of(mol, b.atom_a, b.atom_b);
    const substituents subs_b = substituents_of(mol, b.atom_b, b.atom_a);
    return subs_a.count > 0 && subs_b.count > 0 &&
           double_bond_config_between(mol, bond, subs_a.atoms[0], subs_b.atoms[0]) != 0;
}

// ---------------------------------------------------------------- mark placement

// The marks as unknowns v (1 for "/", 0 for "\") tied by equations
// v_x XOR v_y = p, kept in a union-find with parities.  Union by rank
// without path compression keeps every change undoable: a trial choice of
// marks is taken back when it contradicts the equations so far.
struct undo_entry {
    int32_t kind;  // 0 parent and parity, 1 rank, 2 mark
    int32_t index;
    int32_t parent;
    uint8_t value;
};

constexpr int32_t UNDO_CAPACITY = 32;  // a trial makes at most 2 marks and 5 unions

struct mark_system {
    const molecule_t *mol;
    const int64_t *text_key;
    const int32_t *mark_atom;
    int32_t *parent;
    uint8_t *parity;
    uint8_t *rank;
    uint8_t *marked;
    int32_t *configured_end;    // per atom: stereogenic double bond with a configuration, or -1
    int32_t *unconfigured_end;  // per atom: stereogenic double bond written without one, or -1
    undo_entry undo[UNDO_CAPACITY];
    int32_t undo_count;
};

int32_t find_root(const mark_system &s, int32_t x, uint8_t *parity) {
    uint8_t p = 0;
    while (s.parent[x] != x) {
        p ^= s.parity[x];
        x = s.parent[x];
    }
    *parity = p;
    return x;
}

bool record_undo(mark_system &s, undo_entry entry) {
    if (s.undo_count == UNDO_CAPACITY) return false;
    s.undo[s.undo_count++] = entry;
    return true;
}

// Adds v_x XOR v_y = want; false when it contradicts the equations so far.
bool relate(mark_system &s, int32_t x, int32_t y, uint8_t want) {
    uint8_t px, py;
    int32_t rx = find_root(s, x, &px);
    int32_t ry = find_root(s, y, &py);
    if (rx == ry) return (px ^ py) == want;
    if (s.rank[rx] < s.rank[ry]) std::swap(rx, ry);
    if (!record_undo(s, {0, ry, s.parent[ry], s.parity[ry]})) return false;
    s.parent[ry] = rx;
    s.parity[ry] = static_cast<uint8_t>(px ^ py ^ want);
    if (s.rank[rx] == s.rank[ry]) {
        if (!record_undo(s, {1, rx, 0, s.rank[rx]})) return false;
        ++s.rank[rx];
    }
    return true;
}

void undo_to(mark_system &s, int32_t count) {
    while (s.undo_count > count) {
        const undo_entry &e = s.undo[--s.undo_count];
        if (e.kind == 0) {
            s.parent[e.index] = e.parent;
            s.parity[e.index] = e.value;
        } else if (e.kind == 1) {
            s.rank[e.index] = e.value;
        } else {
            s.marked[e.index] = e.value;
        }
    }
}

// 1 when a mark on `bond` is read from the atom other than `end`: the side
// it gives at `end` is then the opposite of the symbol.
uint8_t read_from_other(const mark_system &s, int32_t bond, int32_t end) {
    return s.mark_atom[bond] != end ? 1 : 0;
}

int32_t other_atom(const bond_t &bond, int32_t atom) { return bond.atom_a == atom ? bond.atom_b : bond.atom_a; }

// Whether any substituent bond of `end` (besides `except`) carries a mark.
bool has_marked_substituent(const mark_system &s, int32_t end, int32_t except) {
    const atom_t &atom = s.mol->atoms[end];
    for (int32_t k = 0; k < listed_degree(atom); ++k) {
        const int32_t bond = atom.neighbor_bonds[k];
        if (bond != except && valid_bond(s.mol, bond) && s.marked[bond]) return true;
    }
    return false;
}

// A newly marked bond: two marks at one configured atom must put their
// substituents on opposite sides, and no stereogenic double bond without a
// configuration may end up with marks on both of its sides.
bool mark_is_allowed(mark_system &s, int32_t bond) {
    const bond_t &b = s.mol->bonds[bond];
    for (int32_t end : {b.atom_a, b.atom_b}) {
        const int32_t configured = s.configured_end[end];
        if (configured >= 0 && configured != bond) {
            const atom_t &atom = s.mol->atoms[end];
            for (int32_t k = 0; k < listed_degree(atom); ++k) {
                const int32_t other = atom.neighbor_bonds[k];
                if (other == bond || other == configured || !valid_bond(s.mol, other) || !s.marked[other]) continue;
                const uint8_t want = 1 ^ read_from_other(s, bond, end) ^ read_from_other(s, other, end);
                if (!relate(s, bond, other, want)) return false;
            }
        }
        const int32_t unconfigured = s.unconfigured_end[end];
        if (unconfigured >= 0 && unconfigured != bond) {
            const int32_t far = other_atom(s.mol->bonds[unconfigured], end);
            if (has_marked_substituent(s, far, unconfigured)) return false;
        }
    }
    return true;
}

bool mark(mark_system &s, int32_t bond, bool *is_new) {
    *is_new = !s.marked[bond];
    if (!*is_new) return true;
    if (!record_undo(s, {2, bond, 0, 0})) return false;
    s.marked[bond] = 1;
    return true;
}

// Substituent bonds of one double-bond atom that can carry a written mark:
// those already marked first, then single before aromatic bonds, then in
// text order.
int32_t mark_candidates(const mark_system &s, int32_t end, int32_t partner, int32_t *bonds, int32_t *atoms) {
    const substituents subs = substituents_of(s.mol, end, partner);
    int32_t count = 0;
    for (int32_t k = 0; k < subs.count && count < 2; ++k) {
        const int32_t bond = subs.bonds[k];
        if (!valid_bond(s.mol, bond) || !bond_carries_marks(s.mol->bonds[bond].type) ||
            s.text_key[bond] == INT64_MAX || s.mark_atom[bond] < 0)
            continue;
        bonds[count] = bond;
        atoms[count] = subs.atoms[k];
        ++count;
    }
    if (count == 2) {
        const bool aromatic_0 = s.mol->bonds[bonds[0]].type == BOND_AROMATIC;
        const bool aromatic_1 = s.mol->bonds[bonds[1]].type == BOND_AROMATIC;
        bool swap;
        if (s.marked[bonds[1]] != s.marked[bonds[0]]) swap = s.marked[bonds[1]] != 0;
        else if (aromatic_0 != aromatic_1) swap = aromatic_0;
        else swap = s.text_key[bonds[1]] < s.text_key[bonds[0]];
        if (swap) {
            std::swap(bonds[0], bonds[1]);
            std::swap(atoms[0], atoms[1]);
        }
    }
    return count;
}

// Marks one configured double bond: the first pair of candidate bonds (one
// per atom) that agrees with every mark placed so far.  False when none does.
bool mark_double_bond(mark_system &s, int32_t bond) {
    const bond_t &d = s.mol->bonds[bond];
    int32_t bonds_a[2], atoms_a[2], bonds_b[2], atoms_b[2];
    const int32_t count_a = mark_candidates(s, d.atom_a, d.atom_b, bonds_a, atoms_a);
    const int32_t count_b = mark_candidates(s, d.atom_b, d.atom_a, bonds_b, atoms_b);
    for (int32_t i = 0; i < count_a; ++i) {
        for (int32_t j = 0; j < count_b; ++j) {
            const int32_t config = double_bond_config_between(s.mol, bond, atoms_a[i], atoms_b[j]);
            if (config == 0) continue;
            const int32_t x = bonds_a[i], y = bonds_b[j];
            // cis: both substituents on one side.
            const uint8_t want = (config == DOUBLE_BOND_TRANS ? 1 : 0) ^ read_from_other(s, x, d.atom_a) ^
                                 read_from_other(s, y, d.atom_b);
            const int32_t start = s.undo_count;
            bool new_x = false, new_y = false;
            bool ok = mark(s, x, &new_x) && mark(s, y, &new_y) && relate(s, x, y, want);
            if (ok && new_x) ok = mark_is_allowed(s, x);
            if (ok && new_y) ok = mark_is_allowed(s, y);
            if (ok) {
                s.undo_count = 0;
                return true;
            }
            undo_to(s, start);
        }
    }
    return false;
}

}  // namespace

bool bond_carries_marks(int32_t type) {
    return type == BOND_SINGLE || type == BOND_UP || type == BOND_DOWN || type == BOND_AROMATIC;
}

int32_t mark_side(int32_t direction, int32_t direction_atom, int32_t end, int32_t substituent) {
    if (direction != BOND_UP && direction != BOND_DOWN) return -1;
    // "a/b": going from a to b the bond rises, so b lies above a.
    if (direction_atom == end) return direction == BOND_UP ? 1 : 0;
    if (direction_atom == substituent) return direction == BOND_UP ? 0 : 1;
    return -1;
}

void molecule_derive_double_bond_configs(molecule_t *mol) {
    if (mol == nullptr) return;
    for (int32_t b = 0; b < mol->bond_count; ++b) {
        bond_t &bond = mol->bonds[b];
        bond.config = 0;
        bond.config_ref_a = -1;
        bond.config_ref_b = -1;
        if (!is_double_bond(mol, b)) continue;
        int32_t ref_a, side_a, ref_b, side_b;
        if (!marked_substituent(mol, bond.atom_a, bond.atom_b, &ref_a, &side_a) ||
            !marked_substituent(mol, bond.atom_b, bond.atom_a, &ref_b, &side_b))
            continue;
        bond.config = side_a == side_b ? DOUBLE_BOND_CIS : DOUBLE_BOND_TRANS;
        bond.config_ref_a = ref_a;
        bond.config_ref_b = ref_b;
    }
}

int32_t double_bond_config_between(const molecule_t *mol, int32_t bond, int32_t ref_a, int32_t ref_b) {
    if (mol == nullptr || !is_double_bond(mol, bond)) return 0;
    const bond_t &b = mol->bonds[bond];
    if (b.config != DOUBLE_BOND_CIS && b.config != DOUBLE_BOND_TRANS) return 0;
    const int32_t flip_a = reference_flip(mol, b.atom_a, b.atom_b, b.config_ref_a, ref_a);
    const int32_t flip_b = reference_flip(mol, b.atom_b, b.atom_a, b.config_ref_b, ref_b);
    if (flip_a < 0 || flip_b < 0) return 0;
    if (((flip_a + flip_b) & 1) == 0) return b.config;
    return b.config == DOUBLE_BOND_CIS ? DOUBLE_BOND_TRANS : DOUBLE_BOND_CIS;
}

bool double_bond_is_stereogenic(const molecule_t *mol, const uint64_t *classes, int32_t bond) {
    if (mol == nullptr || classes == nullptr || !is_double_bond(mol, bond)) return false;
    const bond_t &b = mol->bonds[bond];
    return end_is_stereogenic(mol, classes, b.atom_a, b.atom_b) &&
           end_is_stereogenic(mol, classes, b.atom_b, b.atom_a);
}

int place_double_bond_marks(const molecule_t *mol, const uint64_t *classes, const int64_t *text_key,
                            const int32_t *mark_atom, int32_t *direction) {
    if (mol == nullptr || classes == nullptr || text_key == nullptr || mark_atom == nullptr || direction == nullptr)
        return ZARET_ERROR_INVALID_INPUT;
    const int32_t n = mol->atom_count;
    const int32_t m = mol->bond_count;
    for (int32_t b = 0; b < m; ++b) direction[b] = 0;
    if (n <= 0 || m <= 0) return ZARET_OK;
    const size_t atoms = static_cast<size_t>(n), bonds = static_cast<size_t>(m);
    heap_array<int32_t> ints;
    heap_array<uint8_t> bytes;
    if (!ints.allocate(2 * atoms + 3 * bonds) || !bytes.allocate(3 * bonds)) return ZARET_ERROR_MEMORY;
    mark_system s{};
    s.mol = mol;
    s.text_key = text_key;
    s.mark_atom = mark_atom;
    s.configured_end = ints.data();
    s.unconfigured_end = s.configured_end + n;
    s.parent = s.unconfigured_end + n;
    int32_t *configured = s.parent + m;  // the configured stereogenic double bonds
    int32_t *first_mark = configured + m;   // per union-find root: its first mark in the text
    s.parity = bytes.data();
    s.rank = s.parity + m;
    s.marked = s.rank + m;
    for (int32_t i = 0; i < n; ++i) s.configured_end[i] = s.unconfigured_end[i] = -1;
    for (int32_t b = 0; b < m; ++b) {
        s.parent[b] = b;
        first_mark[b] = -1;
    }

    int32_t count = 0;
    for (int32_t b = 0; b < m; ++b) {
        if (text_key[b] == INT64_MAX || !double_bond_is_stereogenic(mol, classes, b)) continue;
        const bond_t &bond = mol->bonds[b];
        const bool has_config = has_usable_config(mol, b);
        int32_t *ends = has_config ? s.configured_end : s.unconfigured_end;
        if (ends[bond.atom_a] < 0) ends[bond.atom_a] = b;
        if (ends[bond.atom_b] < 0) ends[bond.atom_b] = b;
        if (has_config) configured[count++] = b;
    }
    if (count == 0) return ZARET_OK;
    // Double bonds in text order, so that every choice depends only on the
    // text's layout and the configurations.
    std::sort(configured, configured + count, [text_key](int32_t x, int32_t y) {
        return text_key[x] != text_key[y] ? text_key[x] < text_key[y] : x < y;
    });
    for (int32_t k = 0; k < count; ++k) {
        const int32_t b = configured[k];
        if (mark_double_bond(s, b)) continue;
        // Written without marks, so later marks must leave it so.
        const bond_t &bond = mol->bonds[b];
        for (int32_t end : {bond.atom_a, bond.atom_b}) {
            if (s.configured_end[end] == b) s.configured_end[end] = -1;
            if (s.unconfigured_end[end] < 0) s.unconfigured_end[end] = b;
        }
    }

    // Each system of marks tied together starts with "/".
    for (int32_t b = 0; b < m; ++b) {
        if (!s.marked[b]) continue;
        uint8_t p;
        const int32_t root = find_root(s, b, &p);
        if (first_mark[root] < 0 || text_key[b] < text_key[first_mark[root]]) first_mark[root] = b;
    }
    for (int32_t b = 0; b < m; ++b) {
        if (!s.marked[b]) continue;
        uint8_t p, q;
        const int32_t root = find_root(s, b, &p);
        find_root(s, first_mark[root], &q);
        direction[b] = (p ^ q) == 0 ? BOND_UP : BOND_DOWN;
    }
    return ZARET_OK;
}
