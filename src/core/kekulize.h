// Kekulization: replaces the aromatic bonds of a molecule (types 4 and 8) by
// single and double bonds so that every atom keeps its valence, and clears
// the aromatic flags, so that the writer gives upper-case atoms and "=".
//
// Every atom of an aromatic system needs exactly 0 or 1 double bonds in it
// (its target, see kekule_atom_target).  Each connected aromatic system is
// solved on its own by a depth-first search over its bonds in bond order
// (or an order the caller gives), double before single, so the result is the
// first valid assignment in that order.  The search is iterative and prunes
// as soon as an atom can no longer reach its target, and stops at a bound.
// Where it fails (large fused flakes can reach the bound in any order), a
// maximum matching (Edmonds' augmenting paths with blossoms) over the atoms
// that need a double bond finds an assignment whenever one exists; only if
// none exists does a ring sulfur bonded to nothing else get valence 4 (both
// ring bonds double), as in non-classical thiadiazoles.
#pragma once

#include <cstdint>

#include "heap_array.h"
#include "molecule.h"

// Steps back over a decided bond that one kekulization may take, summed over
// the molecule's aromatic systems.  Systems with a valid assignment need few;
// without this bound a large system that has none takes exponential time.
inline constexpr int64_t KEKULE_STEP_LIMIT = 100000;

// Working record of one kekulization (the arrays are released with it).
struct kekule_state {
    molecule_t *molecule;           // borrowed
    heap_array<int32_t> bonds;      // indices of the aromatic bonds, grouped by system, bond order within each
    int32_t bond_count;             // entries of bonds
    heap_array<int32_t> system_start;  // position in bonds where each system starts; system_count + 1 entries
    int32_t system_count;
    heap_array<uint8_t> assignment; // per entry of bonds: 1 double, 0 single
    heap_array<uint8_t> tried;      // per entry of bonds: 0 untried, 1 double tried, 2 both; chosen value applied when above 0
    heap_array<int8_t> target;      // per atom: double bonds it needs in its system; -1 outside every system
    heap_array<int8_t> double_count;  // per atom: entries assigned double so far
    heap_array<int32_t> undecided;  // per atom: its entries not yet decided
    heap_array<int32_t> vertex_of;  // per atom: vertex of the matching (-1 outside); allocated by the first matching
    int64_t steps;                  // steps back taken so far
    int64_t step_limit;             // KEKULE_STEP_LIMIT unless a caller sets another
};

// 0 (ZARET_OK) when the molecule has no aromatic bond or was kekulized;
// -1 (ZARET_ERROR_INVALID_INPUT) for a null molecule or when some aromatic
// system has no valid assignment;
// -2 (ZARET_ERROR_MEMORY) when a working array cannot be allocated.  On any
// failure the molecule is unchanged.  Ring records, in_ring, pi_electrons and
// h_count are not touched.
int sanitize_kekulize(molecule_t *mol);

// The bounded search alone, with another bound on the steps back and no
// matching where it fails (tests of the bound): -1 also when the bound is reached.
int sanitize_kekulize_bounded(molecule_t *mol, int64_t step_limit);

// The same search over the bonds in the order `bond_order` gives (every bond
// index 0 .. bond_count-1 once; null: bond index order), so that a caller
// can make the chosen assignment independent of how the input numbered the
// atoms.  -1 also when bond_order is not such a permutation.
int sanitize_kekulize_in_order(molecule_t *mol, const int32_t *bond_order, int64_t step_limit);

// Double bonds that `atom` needs among its aromatic bonds: what its default
// valence (one more for N+, P+, O+, S+; one less for C+, C- and for N-, P-,
// O-, S-) leaves after its bonds outside the system at their orders, one for
// each of its aromatic bonds and its hydrogens, limited to 0 .. 1.
int32_t kekule_atom_target(const molecule_t *mol, int32_t atom);

// Fills the state for `mol`: the aromatic bonds grouped by system (systems
// and the bonds within each in bond index order, or in the order of
// `bond_order`, a permutation of the bond indices), the targets, the
// counters.  0, -1 when bond_order is no permutation, -2 when an array
// cannot be allocated.
int kekule_state_init(kekule_state *state, molecule_t *mol, const int32_t *bond_order = nullptr);

// Searches the bonds of one system.  1 when a valid assignment was found
// (left in assignment), 0 when none exists, -1 when the step bound was reached.
int kekule_assign_bonds(kekule_state *state, int32_t system);

// The matching for one system (its counts and assignment are set afresh,
// whatever the search left).  1 when an assignment was found (left in
// assignment, with a target of 2 for each sulfur that took two double
// bonds), 0 when none exists, -2 when an array cannot be allocated.
int kekule_match_system(kekule_state *state, int32_t system);

// Whether `atom` can still reach its target with what is decided so far:
// no more double bonds than the target, and enough undecided bonds left.
bool kekule_atom_accepts_double(const kekule_state *state, int32_t atom);

// Whether every atom of every system has exactly its target (complete assignment).
bool kekule_check_assignment(const kekule_state *state);
