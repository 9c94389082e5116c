// Canonical atom ranking: ranks 0 .. n-1 that depend only on the molecular
// graph, never on the order in which the input listed the atoms, and the
// canonical order they define.  The SMILES writer follows the ranks, so a
// ranked molecule writes its canonical SMILES.
//
// The ranking packs an invariant per atom, refines it by hashing neighbour
// values, and orders atoms by invariant and neighbourhood hashes.  Atoms that
// these keys leave tied are told apart without looking at their indices: an
// exact partition refinement, then an individualization search that keeps
// the choice whose canonical text is smallest.
#pragma once

#include <cstdint>

#include "molecule.h"
#include "zaret.h"

// The 64-bit golden-ratio constant of the hash steps.
inline constexpr uint64_t CANON_HASH_K = 0x9E3779B97F4A7C15ull;

// The individualization search compares at most this many complete rankings
// (and spends at most the work of that many); past the bound it keeps the
// smallest text found so far, which then may depend on the input order.
inline constexpr int32_t CANON_SEARCH_RANKINGS = 4096;

// Working record of one ranking.
struct canon_state {
    molecule_t *molecule;     // borrowed
    canon_options_t options;  // CANON_OPTIONS_DEFAULT when none were given
    int32_t *ranks;           // zero at creation; the final canon_rank values
    uint64_t *invariants;     // the invariants once computed, then after refinement; owns the block of all five arrays
    int32_t *order;           // identity at creation; the canonical order at the end
    int32_t atom_count;       // atoms of the molecule at creation
    uint8_t done;             // 1 after a complete ranking
    char error_text[256];     // "Failed to find rings", "Failed to refine invariants", "Failed to break ties"
    // Molecules of at most this many atoms work on the per-thread scratch
    // arrays, larger ones on heap arrays: SCRATCH_ATOMS, lowered only by tests
    // that check both paths give the same ranks.
    int32_t scratch_limit;
    // What the last tie breaking did: complete rankings whose texts were
    // compared (0 when the keys left no tie), and whether the bound cut the
    // search short.
    int32_t search_rankings;
    uint8_t search_truncated;
    // The text the search wrote for the ranking it chose (canonical writer
    // options with the state's stereo and isotope flags), NUL-terminated; null
    // when no search ran or it kept no text.  Owned by the state.
    char *search_text;
    size_t search_text_length;
    // Each atom's cycle-bond count as canon_compute_invariants found it
    // (atom_count entries), valid while cycle_bonds_known is set: the tie
    // breaking of the same ranking reads them rather than searching the
    // graph again.  canon_rank_atoms clears the flag when it starts and after
    // the tie breaking.
    int32_t *cycle_bonds;
    uint8_t cycle_bonds_known;
    // The packed invariants canon_compute_invariants found (atom_count
    // entries, before any refinement), valid with cycle_bonds_known.
    uint64_t *initial_invariants;
};

// (atom, value) pair of the first ordering by invariant.
struct canon_value_pair {
    int32_t atom;
    uint64_t value;
};

// (atom, rank) pair of the canonical order.
struct canon_rank_pair {
    int32_t atom;
    int32_t rank;
};

// Tie key of one atom.
struct canon_tie_key {
    int32_t atom;
    uint64_t invariant;
    uint64_t neighbor_hash;
    uint64_t extended_hash;
    int32_t degree;
};

// New state for `mol` (null options: CANON_OPTIONS_DEFAULT); null for a null
// molecule or when an array cannot be allocated.
canon_state *canon_state_new(molecule_t *mol, const canon_options_t *options);
void canon_state_free(canon_state *state);

// Ranks the state's molecule: writes every atom's invariant and canon_rank,
// the molecule's canon_order and is_canonical.  0, -1 for a null state or
// molecule or a molecule without atoms, -2 when an array cannot be allocated,
// a refinement round loses classes or canon_order cannot be stored; ring
// perception's status when it fails.
int canon_rank_atoms(canon_state *state);

// The steps of canon_rank_atoms.

// Bond code of the hashes: 0 for type 0, 2 and 3 for double and triple, 1 for
// every other type and for an index that names no bond.
int32_t canon_bond_code(const molecule_t *mol, int32_t bond);

// For every atom, how many of its listed bonds lie on a cycle of the graph
// (bonds that are not bridges), found by one depth-first search.  0 or -2
// when the heap arrays (above `scratch_limit` atoms) cannot be allocated.
int canon_cycle_bond_counts(const molecule_t *mol, int32_t *counts, int32_t scratch_limit);

// Packed invariant of one atom: degree, hydrogens, charge, element, isotope,
// ring field (cycle bonds minus one, 0 off cycles), aromaticity.
uint64_t canon_atom_invariant(const atom_t *atom, int32_t cycle_bonds);

// Perceives rings when needed, packs every atom's invariant and copies the
// invariants into the state.  0 or a negative status.
int canon_compute_invariants(canon_state *state);

// Distinct invariant values among the atoms (0 for none, and 0 when the heap
// array above `scratch_limit` atoms cannot be allocated).
int32_t canon_count_classes(const molecule_t *mol, int32_t scratch_limit);

// One refinement round: every atom's invariant becomes the hash of its own
// and its neighbours' previous values.  The change in the number of classes,
// 0 for a null molecule or no atoms, -1 when the working array cannot be
// allocated.
int32_t canon_refine_round(molecule_t *mol, int32_t scratch_limit);

// The refined invariants that canon_rank_atoms leaves in the atoms, computed
// into `values` (one per atom) without changing the molecule: atoms the
// graph cannot tell apart get equal values.  0, -1 for a null argument, -2
// when memory runs out.  Works on heap arrays only, so a caller may hold the
// thread's scratch block.
int canon_refined_invariants(const molecule_t *mol, uint64_t *values);

// Gives every atom a distinct canon_rank.  0, -1 for a null state or
// molecule or no atoms, -2 when an array cannot be allocated.
int canon_break_ties(canon_state *state);

// Hash of an atom's sorted neighbour values (current invariants, bond codes).
uint64_t canon_neighbor_hash(const molecule_t *mol, int32_t atom);
// Hash of the sorted invariants of the atom, its neighbours and theirs.
uint64_t canon_extended_hash(const molecule_t *mol, int32_t atom);

// qsort comparisons: rank pairs by rank then atom; value pairs by value
// descending; uint64 values ascending; tie keys by invariant, neighbour hash
// and extended hash descending, then degree ascending, then atom ascending.
int canon_compare_rank(const void *a, const void *b);
int canon_compare_value_desc(const void *a, const void *b);
int canon_compare_u64(const void *a, const void *b);
int canon_compare_tie_keys(const void *a, const void *b);
