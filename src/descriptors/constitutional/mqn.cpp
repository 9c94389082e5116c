// MQN numbers: each value is one count over the atoms, the bonds or the
// perceived rings.  A count is the sum of one term over one kind of record;
// the compute function of a name is generated from its term.
#include "descriptors/constitutional/mqn.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "core/elements.h"
#include "core/molecule.h"
#include "descriptors/atom_environment.h"
#include "descriptors/constitutional/estate_types.h"
#include "descriptors/families.h"
#include "descriptors/registry/family_table.h"

namespace {

using atom_term = int64_t (*)(const atom_t &);
using neighbourhood_term = int64_t (*)(const atom_scope &, const atom_t &);
using bond_term = int64_t (*)(const bond_t &);
using bond_neighbourhood_term = int64_t (*)(const atom_scope &, const bond_t &);
using ring_term = int64_t (*)(const ring_t &);

// The family's first count (MQN1) walks only the first line of each atom
// record; it also starts fetching the atoms' second lines (ring_count,
// degree, h_count) and the bond and ring records that the later counts read,
// so that those fetches overlap instead of waiting one after another.  Past
// a few hundred records the lines would not stay in cache until read.
constexpr int32_t PREFETCHED_RECORDS = 256;

// Issues prefetch hints only: it reads no values and writes nothing, so every count comes out the
// same with or without it.
void prefetch_for_later_counts(const molecule_t *mol) {
    // Clamping by record count keeps the loops inside the arrays; with 40 bonds and 300 rings it
    // prefetches all 40 bonds and the size field of the first 256 rings.
    const int32_t bonds = std::min(mol->bond_count, PREFETCHED_RECORDS);
    const int32_t rings = std::min(mol->ring_count, PREFETCHED_RECORDS);
    for (int32_t b = 0; b < bonds; ++b) __builtin_prefetch(&mol->bonds[b]);
    for (int32_t r = 0; r < rings; ++r) __builtin_prefetch(&mol->rings[r].size);
}

// Term is a function pointer given as a template argument, so each table row gets its own compute
// function; FirstOfFamily is set only for the MQN1 row, so only that function issues the
// prefetches.
template <atom_term Term, bool FirstOfFamily = false>
int count_atoms(const molecule_t *mol, descriptor_value_t *value) {
    // Both pointers are checked before any read of the molecule, the prefetch included; on failure
    // value is left untouched.
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    if constexpr (FirstOfFamily) prefetch_for_later_counts(mol);
    // Summing in int64_t leaves room for weighted terms: polar_weight can add 26 per atom, and 26
    // times the largest int32_t atom count exceeds int32_t but fits here.
    int64_t count = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        // Requests atom i's ring_count line while Term reads the element from the first line, so
        // later counts such as cyclic nitrogens find it loaded.
        if constexpr (FirstOfFamily) __builtin_prefetch(&mol->atoms[i].ring_count);
        count += Term(mol->atoms[i]);
    }
    // A molecule with zero atoms yields 0 and ZARET_OK, not an error.
    value->i = count;
    return ZARET_OK;
}

template <neighbourhood_term Term>
int count_atom_neighbourhoods(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    // The scope is built once per call and shared by every term call; the donor and node terms
    // read each atom's neighbours through it.
    const atom_scope scope = scope_of(mol);
    int64_t count = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) count += Term(scope, mol->atoms[i]);
    value->i = count;
    return ZARET_OK;
}

template <bond_term Term>
int count_bonds(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    int64_t count = 0;
    for (int32_t i = 0; i < mol->bond_count; ++i) count += Term(mol->bonds[i]);
    value->i = count;
    return ZARET_OK;
}

template <bond_neighbourhood_term Term>
int count_bond_neighbourhoods(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    // Built once here so rotatable_bond can look up both end atoms and their heavy degrees for
    // every bond.
    const atom_scope scope = scope_of(mol);
    int64_t count = 0;
    for (int32_t i = 0; i < mol->bond_count; ++i) count += Term(scope, mol->bonds[i]);
    value->i = count;
    return ZARET_OK;
}

template <ring_term Term>
int count_rings(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    int64_t count = 0;
    // Rings are read in stored order; each ring_t contributes its term once, so a fused system
    // counts as many rings as perception stored.
    for (int32_t i = 0; i < mol->ring_count; ++i) count += Term(mol->rings[i]);
    value->i = count;
    return ZARET_OK;
}

// --- Atom terms ------------------------------------------------------------

// Acyclic: in no perceived ring; cyclic: in one or more.
bool acyclic(const atom_t &atom) { return atom.ring_count == 0; }
// For any nonnegative ring_count exactly one of these holds, so MQN8 plus MQN9 equals the nitrogen
// count and MQN10 plus MQN11 the oxygen count.
bool cyclic(const atom_t &atom) { return atom.ring_count >= 1; }

// The bool comparison converts to 1 or 0, so the sum is the number of matching atoms.
template <int32_t Z>
int64_t atom_of_element(const atom_t &atom) { return atom.element == Z; }
template <int32_t Z>
int64_t acyclic_atom_of_element(const atom_t &atom) { return atom.element == Z && acyclic(atom); }
template <int32_t Z>
int64_t cyclic_atom_of_element(const atom_t &atom) { return atom.element == Z && cyclic(atom); }

// Only atom records are counted, so this is the number of records whose element is not hydrogen.
int64_t heavy_atom(const atom_t &atom) { return atom.element != ELEMENT_H; }
// Every nitrogen and oxygen is an acceptor, whatever its charge or hydrogens.
bool nitrogen_or_oxygen(const atom_t &atom) { return atom.element == ELEMENT_N || atom.element == ELEMENT_O; }
int64_t acceptor_atom(const atom_t &atom) { return nitrogen_or_oxygen(atom); }
// One per atom however many hydrogens it carries: an NH3 nitrogen adds 1 to MQN20, not 3.
int64_t donor_atom(const atom_scope &scope, const atom_t &atom) {
    return nitrogen_or_oxygen(atom) && total_hydrogens(scope, atom) >= 1;
}
// Each charged atom counts once whatever the charge size: an atom at -2 adds 1 to MQN21, and a
// zwitterion adds 1 to both MQN21 and MQN22.
int64_t negative_atom(const atom_t &atom) { return atom.formal_charge < 0; }
int64_t positive_atom(const atom_t &atom) { return atom.formal_charge > 0; }

// Acyclic nodes by heavy degree count only the elements named for that
// degree (carbon is no monovalent or bivalent node); cyclic nodes count
// every element.
template <int HeavyDegree, int32_t... Elements>
int64_t acyclic_node(const atom_scope &scope, const atom_t &atom) {
    // The fold ORs one equality test per listed element, and the degree must match exactly; an
    // acyclic carbon with three heavy neighbours counts in MQN25 only, and one with one heavy
    // neighbour in no acyclic node row.
    return acyclic(atom) && ((atom.element == Elements) || ...) && heavy_degree(scope, atom) == HeavyDegree;
}
template <int HeavyDegree>
int64_t cyclic_node(const atom_scope &scope, const atom_t &atom) {
    // The degree test is exact, so a ring atom with five or more heavy neighbours falls in none of
    // MQN27 to MQN30.
    return cyclic(atom) && heavy_degree(scope, atom) == HeavyDegree;
}

// Any nonzero flag counts as aromatic.
int64_t aromatic_atom(const atom_t &atom) { return atom.aromatic != 0; }
// A polar surface proxy: 26 per nitrogen, 20 per oxygen.
int64_t polar_weight(const atom_t &atom) {
    // Multiplying the converted comparisons avoids branches; two nitrogens and three oxygens give
    // 2*26 + 3*20 = 112.
    return 26 * int64_t{atom.element == ELEMENT_N} + 20 * int64_t{atom.element == ELEMENT_O};
}

// --- Bond terms ------------------------------------------------------------

// "/" and "\" bonds are single bonds; BOND_EXPLICIT_SINGLE and aromatic
// bonds are not.
bool plain_single(const bond_t &bond) {
    // Double, triple, aromatic and BOND_EXPLICIT_SINGLE types are all rejected here, so those
    // bonds reach neither MQN13 nor MQN16.
    return bond.type == BOND_SINGLE || bond.type == BOND_UP || bond.type == BOND_DOWN;
}
// in_ring is reduced to a bool first, so any nonzero value counts as in a ring.
template <bool InRing>
bool ring_side(const bond_t &bond) { return (bond.in_ring != 0) == InRing; }

// With InRing false and true, MQN13 and MQN16 split the plain single bonds by ring membership;
// each such bond is counted in exactly one.
template <bool InRing>
int64_t plain_single_bond(const bond_t &bond) { return ring_side<InRing>(bond) && plain_single(bond); }
// The type must equal Type exactly, so an aromatic bond never counts as a double bond in MQN14 or
// MQN17.
template <bool InRing, int32_t Type>
int64_t bond_of_type(const bond_t &bond) { return ring_side<InRing>(bond) && bond.type == Type; }
// The type perception gives, not the flag the bond was created with.
int64_t aromatic_bond(const bond_t &bond) { return bond.type == BOND_AROMATIC; }
// A chain single bond whose ends both have another heavy neighbour.
int64_t rotatable_bond(const atom_scope &scope, const bond_t &bond) {
    // Both end indices address scope.mol->atoms; a bond to a methyl carbon fails because that
    // carbon has heavy degree 1, while the central bond of butane passes with degree 2 at both
    // ends.
    return ring_side<false>(bond) && plain_single(bond) && heavy_degree(scope, scope.mol->atoms[bond.atom_a]) >= 2 &&
           heavy_degree(scope, scope.mol->atoms[bond.atom_b]) >= 2;
}

// --- Ring terms ------------------------------------------------------------

template <int32_t Size>
int64_t ring_of_size(const ring_t &ring) { return ring.size == Size; }
// Every size from 9 up lands in this single row; ring sizes below 3 match none of MQN32 to MQN38.
int64_t ring_of_nine_or_more(const ring_t &ring) { return ring.size >= 9; }

// Every row of the family is an integer count, so the value type is fixed here and only name,
// description and compute vary.
constexpr family_row count_row(const char *name, const char *description, descriptor_compute_fn compute) {
    return {name, description, 0, DESC_VALUE_INT, compute};
}

// Only the MQN1 entry uses FirstOfFamily true; giving it to another row would move the prefetching
// into that row's compute function instead.
constexpr family_row family[] = {
    count_row("MQN1", "Carbon atoms", count_atoms<atom_of_element<ELEMENT_C>, true>),
    count_row("MQN2", "Fluorine atoms", count_fluorine_atoms),
    count_row("MQN3", "Chlorine atoms", count_chlorine_atoms),
    count_row("MQN4", "Bromine atoms", count_bromine_atoms),
    count_row("MQN5", "Iodine atoms", count_iodine_atoms),
    count_row("MQN6", "Sulfur atoms", count_atoms<atom_of_element<ELEMENT_S>>),
    count_row("MQN7", "Phosphorus atoms", count_atoms<atom_of_element<ELEMENT_P>>),
    count_row("MQN8", "Acyclic nitrogen atoms", count_atoms<acyclic_atom_of_element<ELEMENT_N>>),
    count_row("MQN9", "Cyclic nitrogen atoms", count_atoms<cyclic_atom_of_element<ELEMENT_N>>),
    count_row("MQN10", "Acyclic oxygen atoms", count_atoms<acyclic_atom_of_element<ELEMENT_O>>),
    count_row("MQN11", "Cyclic oxygen atoms", count_atoms<cyclic_atom_of_element<ELEMENT_O>>),
    count_row("MQN12", "Heavy atom count", count_non_hydrogen_atoms),
    count_row("MQN13", "Acyclic single bonds", count_bonds<plain_single_bond<false>>),
    count_row("MQN14", "Acyclic double bonds", count_bonds<bond_of_type<false, BOND_DOUBLE>>),
    count_row("MQN15", "Acyclic triple bonds", count_bonds<bond_of_type<false, BOND_TRIPLE>>),
    count_row("MQN16", "Cyclic single bonds", count_bonds<plain_single_bond<true>>),
    count_row("MQN17", "Cyclic double bonds", count_bonds<bond_of_type<true, BOND_DOUBLE>>),
    count_row("MQN18", "Cyclic triple bonds", count_bonds<bond_of_type<true, BOND_TRIPLE>>),
    count_row("MQN19", "H-bond acceptor atoms", count_atoms<acceptor_atom>),
    count_row("MQN20", "H-bond donor atoms", count_atom_neighbourhoods<donor_atom>),
    count_row("MQN21", "Negative charges", count_negative_atoms),
    count_row("MQN22", "Positive charges", count_positive_atoms),
    count_row("MQN23", "Acyclic monovalent nodes",
              count_atom_neighbourhoods<acyclic_node<1, ELEMENT_N, ELEMENT_O, ELEMENT_F, ELEMENT_CL, ELEMENT_BR, ELEMENT_I>>),
    count_row("MQN24", "Acyclic bivalent nodes", count_atom_neighbourhoods<acyclic_node<2, ELEMENT_N, ELEMENT_O, ELEMENT_S>>),
    count_row("MQN25", "Acyclic trivalent nodes", count_atom_neighbourhoods<acyclic_node<3, ELEMENT_C, ELEMENT_N>>),
    count_row("MQN26", "Acyclic tetravalent nodes", count_atom_neighbourhoods<acyclic_node<4, ELEMENT_C>>),
    count_row("MQN27", "Cyclic monovalent nodes", count_atom_neighbourhoods<cyclic_node<1>>),
    count_row("MQN28", "Cyclic bivalent nodes", count_atom_neighbourhoods<cyclic_node<2>>),
    count_row("MQN29", "Cyclic trivalent nodes", count_atom_neighbourhoods<cyclic_node<3>>),
    count_row("MQN30", "Cyclic tetravalent nodes", count_atom_neighbourhoods<cyclic_node<4>>),
    count_row("MQN31", "Ring count", count_perceived_rings),
    count_row("MQN32", "3-membered rings", count_rings<ring_of_size<3>>),
    count_row("MQN33", "4-membered rings", count_rings<ring_of_size<4>>),
    count_row("MQN34", "5-membered rings", count_rings<ring_of_size<5>>),
    count_row("MQN35", "6-membered rings", count_rings<ring_of_size<6>>),
    count_row("MQN36", "7-membered rings", count_rings<ring_of_size<7>>),
    count_row("MQN37", "8-membered rings", count_rings<ring_of_size<8>>),
    count_row("MQN38", "9+ membered rings", count_rings<ring_of_nine_or_more>),
    count_row("MQN39", "Aromatic atoms", count_atoms<aromatic_atom>),
    count_row("MQN40", "Aromatic bonds", count_bonds<aromatic_bond>),
    count_row("MQN41", "Rotatable bonds", count_bond_neighbourhoods<rotatable_bond>),
    count_row("MQN42", "TPSA proxy (N+O weighted)", count_atoms<polar_weight>),
};

// Adding or removing a row without updating this number fails the build.
static_assert(std::size(family) == 42);

}  // namespace

// These wrappers sit outside the anonymous namespace, so other files can call them as well as the
// table.
int count_non_hydrogen_atoms(const molecule_t *mol, descriptor_value_t *value) {
    return count_atoms<heavy_atom>(mol, value);
}

int count_negative_atoms(const molecule_t *mol, descriptor_value_t *value) {
    return count_atoms<negative_atom>(mol, value);
}

int count_positive_atoms(const molecule_t *mol, descriptor_value_t *value) {
    return count_atoms<positive_atom>(mol, value);
}

// Reads ring_count directly rather than walking the ring records; MQN31 equals the sum of MQN32 to
// MQN38 plus any rings smaller than three atoms.
int count_perceived_rings(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    // Stored through the integer member like every other count in the family.
    value->i = mol->ring_count;
    return ZARET_OK;
}

// Hands all 42 rows to the registry in one call, in table order.
void register_mqn_descriptors() { register_family_rows(family); }
