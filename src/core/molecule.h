// The molecule graph shared by the whole library: atoms, bonds and perceived
// rings in growable arrays, and the small operations that build and walk it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zaret.h"

// Bond type codes (bond_t.type).
enum bond_type_code : int32_t {
    BOND_NONE = 0,
    BOND_SINGLE = 1,
    BOND_DOUBLE = 2,
    BOND_TRIPLE = 3,
    BOND_AROMATIC = 4,
    BOND_UP = 5,                 // single bond written with "/"
    BOND_DOWN = 6,               // single bond written with "\"
    BOND_EXPLICIT_SINGLE = 7,    // never created by the library
    BOND_EXPLICIT_AROMATIC = 8,  // never created by the library
};

inline constexpr int MAX_NEIGHBORS = 10;
inline constexpr int MAX_BOND_RINGS = 1000;
inline constexpr int MAX_RING_SIZE = 100;
// Ring lists of a bond: the first entries live inside the record, the rest
// (up to MAX_BOND_RINGS) in a heap overflow owned by the bond.  Nearly every
// bond lies in at most two or three rings.
inline constexpr int BOND_RINGS_INLINE = 6;

struct atom_t {
    int32_t element;        // atomic number, 0 for "*"
    int32_t isotope;        // mass number, 0 none
    int32_t formal_charge;
    int32_t explicit_h;     // hydrogens written in brackets; -1 for an organic-subset atom without brackets
    uint8_t aromatic;
    int32_t chirality;      // 0 none, 1 "@", 2 "@@", 3..11 TH/AL/SP/OH/TB forms
    int32_t chirality_number;
    int32_t index;
    int32_t neighbors[MAX_NEIGHBORS];
    int32_t neighbor_bonds[MAX_NEIGHBORS];
    int32_t degree;         // listed neighbours
    int32_t ring_count;
    int32_t h_count;        // bracket hydrogens, else the implicit count
    int32_t pi_electrons;
    uint64_t invariant;
    int32_t canon_rank;     // -1 until ranked
    int32_t atom_map;
    int32_t input_index;
    int32_t smiles_order[MAX_NEIGHBORS];  // neighbours in the order the text names them (chirality reference)
    int32_t smiles_order_count;
    int32_t ring_slot_pos[MAX_NEIGHBORS];
    int32_t ring_slot_digit[MAX_NEIGHBORS];
    int32_t ring_slot_count;
};

struct bond_t {
    int32_t atom_a;
    int32_t atom_b;
    int32_t type;
    uint8_t aromatic;
    uint8_t in_ring;
    int32_t stereo;          // E/Z slot; never set to anything but 0
    int32_t direction;       // 5 or 6 when written with "/" or "\"; 0 none
    int32_t direction_atom;  // atom the mark was written from; -1 none
    int32_t index;
    int32_t ring_count;      // rings listing this bond, at most MAX_BOND_RINGS
    int32_t rings_inline[BOND_RINGS_INLINE];
    int32_t *rings_overflow;     // entries BOND_RINGS_INLINE.. ring_count-1, or null
    int32_t rings_overflow_capacity;
    // Double-bond configuration derived from the direction marks: the two
    // reference neighbours (one on each side) and whether they are cis (1)
    // or trans (2); 0 when the bond carries no configuration.
    int32_t config_ref_a;
    int32_t config_ref_b;
    int32_t config;
};

struct ring_t {
    int32_t atoms[MAX_RING_SIZE];
    int32_t bonds[MAX_RING_SIZE];
    int32_t size;
    uint8_t aromatic;
    int32_t index;
};

struct molecule_t {
    atom_t *atoms;
    int32_t atom_count;
    int32_t atom_capacity;
    bond_t *bonds;
    int32_t bond_count;
    int32_t bond_capacity;
    ring_t *rings;
    int32_t ring_count;
    int32_t ring_capacity;
    uint8_t rings_perceived;
    int32_t component_count;
    int32_t *component_ids;
    int32_t component_ids_length;  // entries allocated in component_ids
    int32_t *canon_order;
    uint8_t is_canonical;
    char *input_smiles;
    char error_text[256];
    // Never-reused identity: per-thread result blocks are keyed by it, so a
    // new molecule at a freed molecule's address never matches old results.
    uint64_t serial;
};

// Index checks and the listed-neighbour count for code that walks the
// records: a record may come from a caller or a rebuild, so an index is
// checked before it is followed and a degree is read as at most
// MAX_NEIGHBORS.
inline bool valid_atom(const molecule_t *mol, int32_t atom) { return atom >= 0 && atom < mol->atom_count; }
inline bool valid_bond(const molecule_t *mol, int32_t bond) { return bond >= 0 && bond < mol->bond_count; }
inline int32_t listed_degree(const atom_t &atom) {
    return atom.degree < 0 ? 0 : (atom.degree > MAX_NEIGHBORS ? MAX_NEIGHBORS : atom.degree);
}

// Ring entry k of a bond (0 <= k < ring_count).
inline int32_t bond_ring(const bond_t *bond, int k) {
    return k < BOND_RINGS_INLINE ? bond->rings_inline[k]
                                 : bond->rings_overflow[k - BOND_RINGS_INLINE];
}

// Appends a ring index to a bond's list; 0, -1 when the list is full
// (MAX_BOND_RINGS), -2 when the overflow cannot grow.
int bond_append_ring(bond_t *bond, int32_t ring_index);
// Empties a bond's ring list (keeps the overflow allocation for reuse).
inline void bond_clear_rings(bond_t *bond) {
    bond->ring_count = 0;
    for (int32_t &entry : bond->rings_inline) entry = 0;
}

molecule_t *molecule_new(int32_t atom_capacity, int32_t bond_capacity);
// Gives the molecule a serial no molecule has had, for a change made in
// place: results kept for its old graph are then never served for the new.
void molecule_renew_serial(molecule_t *mol);
int molecule_reserve_atoms(molecule_t *mol, int32_t needed);
int molecule_add_bond(molecule_t *mol, int32_t a, int32_t b, int32_t type);
// molecule_add_bond for atom b added just now (no neighbours yet) and atom a
// another valid atom: the same bond, without the searches for an existing one.
int molecule_add_bond_to_new_atom(molecule_t *mol, int32_t a, int32_t b, int32_t type);
molecule_t *molecule_copy(const molecule_t *mol);
int molecule_find_components(molecule_t *mol);
// molecule_find_components for a molecule known to be connected (every atom
// in component 0), without the search.
int molecule_set_one_component(molecule_t *mol);
// Grows the ring array to hold at least `needed` rings; 0 or -2.
int molecule_reserve_rings(molecule_t *mol, int32_t needed);
void bond_init(bond_t *bond, int32_t a, int32_t b, int32_t type);
char bond_symbol(int32_t type);
int count_heavy_atoms(const molecule_t *mol);
// Releases every bond's ring overflow (used before the bond array is dropped).
void molecule_release_bond_rings(molecule_t *mol);

// Growth of an int32 capacity by doubling, computed in size_t: the new
// capacity, or -1 when it would pass INT32_MAX or the byte size overflows.
int64_t grown_capacity(int32_t current, int64_t needed, size_t record_size);
