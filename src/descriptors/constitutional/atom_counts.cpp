// Element and atom counts: 190 integer counts over a molecule's atoms, bonds
// and rings, and the batch routine that gives 82 of them in one pass.
//
// Every structural count is the sum of one term over the atoms, the bonds or
// the rings (or one molecule-wide value).  Each term is one function; the
// single-value compute function of a slot and the batch routine both sum that
// same function, so the two paths agree exactly.
#include "descriptors/constitutional/atom_counts.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/elements.h"
#include "core/molecule.h"
#include "descriptors/families.h"
#include "descriptors/registry/registry.h"

namespace {

// A "*" atom (element 0) passes as heavy too, so every count built on is_heavy includes it; only
// hydrogen atoms are left out.
bool is_heavy(const atom_t &atom) { return atom.element != ELEMENT_H; }
// Only these four pass; astatine and the heavier group members are not halogens for either the
// halogen count or the unsaturation shares.
bool is_halogen(int32_t element) {
    return element == ELEMENT_F || element == ELEMENT_CL || element == ELEMENT_BR || element == ELEMENT_I;
}
// Neither carbon nor hydrogen; a "*" atom (element 0) counts.
bool is_hetero(int32_t element) { return element != ELEMENT_C && element != ELEMENT_H; }
// Wedge and hash bonds (BOND_UP, BOND_DOWN) count as plain singles, but BOND_EXPLICIT_SINGLE does
// not. It is therefore left out of the carboxyl, ester, rotatable-bond and conjugation tests, and
// is added back only in single_bond.
bool is_plain_single(int32_t type) { return type == BOND_SINGLE || type == BOND_UP || type == BOND_DOWN; }

// Listed neighbours of an atom: the first `degree` entries of its neighbour
// arrays, which hold at most MAX_NEIGHBORS.
int listed_count(const atom_t &atom) {
    // Clamps degree into 0..MAX_NEIGHBORS so the neighbour loops stay within the fixed arrays; a
    // negative degree gives an atom with no listed neighbours.
    return atom.degree < 0 ? 0 : (atom.degree > MAX_NEIGHBORS ? MAX_NEIGHBORS : atom.degree);
}

// What one walk over an atom's listed neighbours and bonds tells about it.
struct atom_facts {
    // The atom the facts describe; the neighbourhood terms read its own element, aromatic flag,
    // charge and ring count through it.
    const atom_t *atom;
    int heavy_degree;      // listed neighbours that are not hydrogen
    int64_t total_hydrogens;  // h_count (up to INT32_MAX) plus listed hydrogen neighbours
    // Carbon neighbours are counted per listed entry whatever the bond type; the ether test needs
    // exactly two.
    int carbon_neighbours;
    // Oxygen neighbours are counted whatever the bond type; the nitro test needs exactly two.
    int oxygen_neighbours;
    // A nonzero value marks a carbonyl carbon for the carboxyl, ester and amide tests, and a value
    // of two marks a sulfone sulfur.
    int double_bonds_to_oxygen;
    bool has_double;       // a listed bond of type BOND_DOUBLE
    // Set by any listed triple bond; it makes a carbon sp and keeps it out of the sp3 count and,
    // unless aromatic, the sp2 count.
    bool has_triple;
    bool has_plain_single; // a listed bond of type 1, 5 or 6
};

// Builds the facts in one walk, so the batch reads each atom's neighbourhood once however many
// neighbourhood terms use it. Example: the ethanol oxygen in "CCO" (h_count 1) gives heavy_degree
// 1, total_hydrogens 1, carbon_neighbours 1 and no double bond.
atom_facts facts_of(const molecule_t &mol, const atom_t &atom) {
    // Value-initialised, so every count starts at 0 and every flag at false before the walk.
    atom_facts facts{};
    facts.atom = &atom;
    // Implicit hydrogens come first; explicit hydrogen neighbours are added in the loop, so an
    // atom with h_count 1 and one listed hydrogen atom reaches 2.
    facts.total_hydrogens = atom.h_count;
    const int listed = listed_count(atom);
    // Only the clamped listed entries are read; neighbour and bond indexes are used as given.
    for (int k = 0; k < listed; ++k) {
        const int32_t neighbour = mol.atoms[atom.neighbors[k]].element;
        const int32_t type = mol.bonds[atom.neighbor_bonds[k]].type;
        // A hydrogen neighbour adds to the hydrogen total and never to heavy_degree, so explicit
        // and implicit hydrogens weigh the same in the amine, hydroxyl and methyl tests.
        if (neighbour == ELEMENT_H) {
            ++facts.total_hydrogens;
        } else {
            ++facts.heavy_degree;
        }
        // The element counts ignore the bond type, so an aromatic or double bond to carbon still
        // adds to carbon_neighbours.
        if (neighbour == ELEMENT_C) ++facts.carbon_neighbours;
        if (neighbour == ELEMENT_O) ++facts.oxygen_neighbours;
        // has_double and double_bonds_to_oxygen look only at BOND_DOUBLE; bonds typed aromatic set
        // neither.
        if (type == BOND_DOUBLE) {
            facts.has_double = true;
            if (neighbour == ELEMENT_O) ++facts.double_bonds_to_oxygen;
        }
        if (type == BOND_TRIPLE) facts.has_triple = true;
        if (is_plain_single(type)) facts.has_plain_single = true;
    }
    return facts;
}

// True when one of the atom's listed neighbours and the bond to it pass `test`.
template <typename Test>
bool any_listed_neighbour(const molecule_t &mol, const atom_t &atom, Test test) {
    const int listed = listed_count(atom);
    for (int k = 0; k < listed; ++k) {
        // Returns at the first neighbour that passes, so any term built on it gives at most 1 per
        // atom even when several neighbours qualify.
        if (test(mol.atoms[atom.neighbors[k]], mol.bonds[atom.neighbor_bonds[k]])) return true;
    }
    return false;
}

// --- Terms that read only the atom record -------------------------------

template <int32_t Z>
int64_t is_element(const atom_t &atom) { return atom.element == Z; }

// Hydrogen atoms count themselves; every other atom its attached hydrogens.
int64_t hydrogens(const atom_t &atom) { return atom.element == ELEMENT_H ? 1 : atom.h_count; }
// The "*" atom is hetero here, so it adds to HeteroatomCount and makes any ring holding it a
// heterocycle.
int64_t heteroatom(const atom_t &atom) { return is_hetero(atom.element); }
int64_t halogen(const atom_t &atom) { return is_halogen(atom.element); }
int64_t heavy_atom(const atom_t &atom) { return is_heavy(atom); }
// Any atom whose aromatic flag is nonzero counts, hydrogen included; ring membership is not read.
int64_t aromatic_atom(const atom_t &atom) { return atom.aromatic != 0; }
// For each non-hydrogen atom with a ring_count of zero or more, exactly one of ring_atom and
// chain_atom is 1, so RingAtomCount plus ChainAtomCount then equals HeavyAtomCount.
int64_t ring_atom(const atom_t &atom) { return is_heavy(atom) && atom.ring_count > 0; }
int64_t chain_atom(const atom_t &atom) { return is_heavy(atom) && atom.ring_count == 0; }
// Listed neighbours of any element, hydrogen atoms included.
int64_t terminal_atom(const atom_t &atom) { return is_heavy(atom) && atom.degree == 1; }
// Uses the raw degree, hydrogens included, not the heavy_degree of the neighbourhood terms: a
// carbon with two heavy neighbours and one listed hydrogen atom is a branch point here.
int64_t branch_point(const atom_t &atom) { return is_heavy(atom) && atom.degree > 2; }
// Only the ring count and degree are read, so either ring-fusion carbon of naphthalene, in two
// rings with three neighbours, counts.
int64_t bridgehead_atom(const atom_t &atom) { return is_heavy(atom) && atom.ring_count >= 2 && atom.degree >= 3; }
// Needs exactly two rings and four listed neighbours, so a carbon in three rings never counts. How
// the two rings share atoms is not checked.
int64_t spiro_atom(const atom_t &atom) { return atom.element == ELEMENT_C && atom.ring_count == 2 && atom.degree == 4; }
// Every nitrogen and oxygen, whatever its hydrogens or charge.
int64_t hbond_acceptor(const atom_t &atom) { return atom.element == ELEMENT_N || atom.element == ELEMENT_O; }
// Each charged atom counts once whatever the size of its charge, so FormalChargeCount equals
// PositiveChargeCount plus NegativeChargeCount.
int64_t charged_atom(const atom_t &atom) { return atom.formal_charge != 0; }
int64_t positive_atom(const atom_t &atom) { return atom.formal_charge > 0; }
int64_t negative_atom(const atom_t &atom) { return atom.formal_charge < 0; }
// Charges are summed as they are, so NetCharge can be negative; "[NH4+].[Cl-]" gives 0.
int64_t formal_charge(const atom_t &atom) { return atom.formal_charge; }
// Any chirality mark written in the SMILES, true stereocentre or not.
int64_t chirality_mark(const atom_t &atom) { return atom.chirality != 0; }
// Reads the aromatic flag only; the nitrogen need not be a member of any ring record.
int64_t aromatic_nitrogen(const atom_t &atom) { return atom.element == ELEMENT_N && atom.aromatic != 0; }
int64_t aliphatic_carbon(const atom_t &atom) { return atom.element == ELEMENT_C && atom.aromatic == 0; }
// For every carbon exactly one of aliphatic_carbon and aromatic_carbon is 1, so
// AliphaticCarbonCount plus AromaticCarbonCount equals CarbonCount.
int64_t aromatic_carbon(const atom_t &atom) { return atom.element == ELEMENT_C && atom.aromatic != 0; }
// Sulfur is polar here but is neither an H-bond acceptor nor a donor; phosphorus and the halogens
// are not polar.
int64_t polar_atom(const atom_t &atom) {
    return atom.element == ELEMENT_N || atom.element == ELEMENT_O || atom.element == ELEMENT_S;
}
// Counts hydrogen atoms present as records; implicit hydrogens stay in h_count and show only in
// HydrogenCount.
int64_t explicit_hydrogen(const atom_t &atom) { return atom.element == ELEMENT_H; }

// Double-bond equivalents, (2C + N - X - H + 2) / 2: each atom's share of the
// numerator.  Halogens take no share of their own hydrogens; oxygen, sulfur,
// "*" and all other elements add only their hydrogens.
int64_t unsaturation_share(const atom_t &atom) {
    // Each hydrogen atom record supplies one unit of the -H term.
    if (atom.element == ELEMENT_H) return -1;
    // Example: each of benzene's six CH carbons gives 2 - 1 = 1; the sum 6 becomes (6 + 2) / 2 =
    // 4.
    if (atom.element == ELEMENT_C) return 2 - int64_t{atom.h_count};
    // Pyridine's nitrogen without hydrogens gives 1; with its five CH carbons the sum is 6 and the
    // value is (6 + 2) / 2 = 4.
    if (atom.element == ELEMENT_N) return 1 - int64_t{atom.h_count};
    // The -X term: each halogen gives -1 whatever its h_count.
    if (is_halogen(atom.element)) return -1;
    // Oxygen, sulfur and the rest add nothing for themselves and subtract only their hydrogens:
    // water "O" with h_count 2 gives -2, and a value of (-2 + 2) / 2 = 0.
    return -int64_t{atom.h_count};
}
// Integer division truncates toward zero, as the rule asks ("[NH4+]" gives 0).
int64_t unsaturation_from_shares(int64_t shares) { return (shares + 2) / 2; }

// --- Terms that need the atom's neighbourhood ---------------------------

int64_t sp3_carbon(const molecule_t &, const atom_facts &f) {
    // A carbon whose aromatic flag is 0 counts when no listed bond is BOND_DOUBLE or BOND_TRIPLE;
    // bonds typed aromatic do not exclude it.
    return f.atom->element == ELEMENT_C && f.atom->aromatic == 0 && !f.has_double && !f.has_triple;
}
// An aromatic carbon counts whatever its bonds, so one with a listed triple bond counts both here
// and in SPCarbonCount. A non-aromatic carbon with both double and triple bonds counts only as sp.
int64_t sp2_carbon(const molecule_t &, const atom_facts &f) {
    return f.atom->element == ELEMENT_C && (f.atom->aromatic != 0 || (f.has_double && !f.has_triple));
}
// A triple bond makes an sp carbon whatever its aromatic flag says.
int64_t sp_carbon(const molecule_t &, const atom_facts &f) { return f.atom->element == ELEMENT_C && f.has_triple; }
// Hydrogens and the aromatic flag play no part: any carbon with four non-hydrogen listed
// neighbours counts.
int64_t quaternary_carbon(const molecule_t &, const atom_facts &f) {
    return f.atom->element == ELEMENT_C && f.heavy_degree == 4;
}
// Counts one per N or O atom however many hydrogens it carries; AcidicProtonCount sums the
// hydrogens instead.
int64_t hbond_donor(const molecule_t &, const atom_facts &f) {
    return hbond_acceptor(*f.atom) && f.total_hydrogens > 0;
}
// Charge is not read, so a non-aromatic nitrogen with one heavy neighbour and three hydrogens
// counts as well as one with two.
int64_t primary_amine(const molecule_t &, const atom_facts &f) {
    return f.atom->element == ELEMENT_N && f.atom->aromatic == 0 && f.heavy_degree == 1 && f.total_hydrogens >= 2;
}
// Needs exactly one hydrogen and two heavy neighbours; the neighbours' elements are not read, so
// an amide NH between a carbonyl carbon and another carbon counts too.
int64_t secondary_amine(const molecule_t &, const atom_facts &f) {
    return f.atom->element == ELEMENT_N && f.atom->aromatic == 0 && f.heavy_degree == 2 && f.total_hydrogens == 1;
}
// The three heavy neighbours may be of any element, and the nitrogen may be charged or part of an
// amide.
int64_t tertiary_amine(const molecule_t &, const atom_facts &f) {
    return f.atom->element == ELEMENT_N && f.atom->aromatic == 0 && f.heavy_degree == 3 && f.total_hydrogens == 0;
}
// Any oxygen with one heavy neighbour and a hydrogen passes, so a carboxylic acid OH counts here
// as well as in CarboxylCount. Water, with no heavy neighbour, does not.
int64_t hydroxyl(const molecule_t &, const atom_facts &f) {
    return f.atom->element == ELEMENT_O && f.heavy_degree == 1 && f.total_hydrogens >= 1;
}
// C(=O)-O-H: a carbonyl carbon with a plain single bond to an oxygen that
// carries hydrogen.  Each carbon counts once.
int64_t carboxyl(const molecule_t &mol, const atom_facts &f) {
    // Only a carbon with at least one double bond to oxygen goes on to the neighbour scan.
    if (f.atom->element != ELEMENT_C || f.double_bonds_to_oxygen == 0) return 0;
    return any_listed_neighbour(mol, *f.atom, [&](const atom_t &n, const bond_t &bond) {
        // facts_of is run again on the oxygen to count its hydrogens, explicit ones included. An
        // O- with no hydrogens fails, so a carboxylate is not counted.
        return n.element == ELEMENT_O && is_plain_single(bond.type) && facts_of(mol, n).total_hydrogens >= 1;
    });
}
// C-O-C: an oxygen without hydrogens or double bonds between exactly two
// carbons (further neighbours of other elements are allowed).
int64_t ether(const molecule_t &, const atom_facts &f) {
    // Aromatic oxygens are left out. The single-bonded oxygen of an ester also passes, so
    // "CC(=O)OC" counts as one ester and one ether.
    return f.atom->element == ELEMENT_O && f.atom->aromatic == 0 && f.total_hydrogens == 0 && !f.has_double &&
           f.carbon_neighbours == 2;
}
// C(=O)-O-R: a carbonyl carbon with a plain single bond to an oxygen that has
// no hydrogens and one more heavy neighbour.
int64_t ester(const molecule_t &mol, const atom_facts &f) {
    // The same carbonyl gate as carboxyl, before any neighbour is scanned.
    if (f.atom->element != ELEMENT_C || f.double_bonds_to_oxygen == 0) return 0;
    return any_listed_neighbour(mol, *f.atom, [&](const atom_t &n, const bond_t &bond) {
        // Oxygens reached by BOND_EXPLICIT_SINGLE or aromatic bonds do not pass.
        if (n.element != ELEMENT_O || !is_plain_single(bond.type)) return false;
        const atom_facts oxygen = facts_of(mol, n);
        // The oxygen's second heavy neighbour may be any element. In an anhydride "C(=O)OC(=O)"
        // both carbonyl carbons pass, giving 2.
        return oxygen.total_hydrogens == 0 && oxygen.heavy_degree == 2;
    });
}
// C(=O)-N: a carbonyl carbon bonded to a nitrogen by anything but a double or
// triple bond (aromatic bonds included).
int64_t amide(const molecule_t &mol, const atom_facts &f) {
    // The same carbonyl gate as carboxyl and ester.
    if (f.atom->element != ELEMENT_C || f.double_bonds_to_oxygen == 0) return 0;
    return any_listed_neighbour(mol, *f.atom, [](const atom_t &n, const bond_t &bond) {
        // Only bond type and element are read: the nitrogen's hydrogens and charge do not matter.
        // A urea carbon counts once because the scan stops at its first nitrogen.
        return n.element == ELEMENT_N && bond.type != BOND_DOUBLE && bond.type != BOND_TRIPLE;
    });
}
// A positive nitrogen with two oxygens: the charge-separated form; "N(=O)=O" is not counted.
int64_t nitro(const molecule_t &, const atom_facts &f) {
    // Bond types are not read, so "[N+](=O)[O-]" counts, and so does a positive nitrogen with two
    // singly bonded oxygens; further neighbours are allowed.
    return f.atom->element == ELEMENT_N && f.atom->formal_charge > 0 && f.oxygen_neighbours == 2;
}
// The sulfur counterpart of hydroxyl: one heavy neighbour and at least one hydrogen.
int64_t thiol(const molecule_t &, const atom_facts &f) {
    return f.atom->element == ELEMENT_S && f.heavy_degree == 1 && f.total_hydrogens >= 1;
}
// The sulfur's other neighbours are not read, so sulfonic acids, sulfonamides and sulfates pass as
// well.
int64_t sulfone(const molecule_t &, const atom_facts &f) {
    return f.atom->element == ELEMENT_S && f.double_bonds_to_oxygen == 2;
}
// Exactly one heavy neighbour and three hydrogens, so methane, with no heavy neighbour, is not a
// methyl.
int64_t methyl(const molecule_t &, const atom_facts &f) {
    return f.atom->element == ELEMENT_C && f.heavy_degree == 1 && f.total_hydrogens == 3;
}
// Chain methylenes only: ring CH2 groups are left out.
int64_t methylene(const molecule_t &, const atom_facts &f) {
    // A terminal =CH2 has one heavy neighbour and is left out.
    return f.atom->element == ELEMENT_C && f.atom->ring_count == 0 && f.heavy_degree == 2 && f.total_hydrogens == 2;
}
// Ring methines count here because there is no ring test, unlike methylene, but aromatic CH
// carbons do not.
int64_t methine(const molecule_t &, const atom_facts &f) {
    return f.atom->element == ELEMENT_C && f.atom->aromatic == 0 && f.heavy_degree == 3 && f.total_hydrogens == 1;
}
template <int HeavyDegree>
int64_t heavy_degree_of(const molecule_t &, const atom_facts &f) {
    // is_heavy keeps hydrogen atoms out while "*" atoms are counted; only the degrees 2, 3 and 4
    // are used as slots.
    return is_heavy(*f.atom) && f.heavy_degree == HeavyDegree;
}
// Sums the hydrogens on each N and O, explicit hydrogen atoms included: methanol gives 1, water 2
// and methylamine 2.
int64_t acidic_protons(const molecule_t &, const atom_facts &f) {
    return hbond_acceptor(*f.atom) ? f.total_hydrogens : 0;
}
// Aromatic heavy atoms, and non-aromatic ones that carry both a double and a
// plain single bond.
int64_t conjugated_atom(const molecule_t &, const atom_facts &f) {
    // Example: in propene "C=CC" only the middle carbon has both a double and a plain single bond,
    // so the value is 1.
    return is_heavy(*f.atom) && (f.atom->aromatic != 0 || (f.has_plain_single && f.has_double));
}

// --- Bond terms ----------------------------------------------------------

int64_t single_bond(const molecule_t &, const bond_t &bond) {
    // BOND_EXPLICIT_SINGLE counts as single only here; bonds typed aromatic are never single.
    return is_plain_single(bond.type) || bond.type == BOND_EXPLICIT_SINGLE;
}
// Only BOND_DOUBLE counts; bonds typed aromatic are counted neither here nor as single.
int64_t double_bond(const molecule_t &, const bond_t &bond) { return bond.type == BOND_DOUBLE; }
int64_t triple_bond(const molecule_t &, const bond_t &bond) { return bond.type == BOND_TRIPLE; }
// The flag the bond was created with, not its type: a Kekulé ring that
// aromaticity perception retyped to BOND_AROMATIC does not count.
int64_t aromatic_bond(const molecule_t &, const bond_t &bond) { return bond.aromatic != 0; }
// Reads the bond's own ring flag, so RingBondCount does not depend on the ring records.
int64_t ring_bond(const molecule_t &, const bond_t &bond) { return bond.in_ring != 0; }
// An acyclic plain single bond between two heavy atoms that each have
// another heavy neighbour (terminal groups do not turn anything).
int64_t rotatable_bond(const molecule_t &mol, const bond_t &bond) {
    // Ring bonds, and every type other than BOND_SINGLE, BOND_UP and BOND_DOWN, give 0 before any
    // atom is looked up.
    if (!is_plain_single(bond.type) || bond.in_ring != 0) return 0;
    const atom_t &a = mol.atoms[bond.atom_a];
    const atom_t &b = mol.atoms[bond.atom_b];
    // facts_of is built for each end to get its heavy_degree, so a hydrogen neighbour does not
    // make an end qualify. Example: butane "CCCC" has one rotatable bond, the middle one; each
    // outer bond has a methyl end with heavy_degree 1.
    return is_heavy(a) && is_heavy(b) && facts_of(mol, a).heavy_degree >= 2 && facts_of(mol, b).heavy_degree >= 2;
}
// Order-free element test: true whichever end of the bond holds `first`.
bool joins(const molecule_t &mol, const bond_t &bond, int32_t first, int32_t second) {
    const int32_t a = mol.atoms[bond.atom_a].element;
    const int32_t b = mol.atoms[bond.atom_b].element;
    return (a == first && b == second) || (a == second && b == first);
}
// Counts C=O bonds, not carbons: carbon dioxide "O=C=O" gives 2, and the carbonyls of carboxyls,
// esters and amides are included.
int64_t carbonyl(const molecule_t &mol, const bond_t &bond) {
    return bond.type == BOND_DOUBLE && joins(mol, bond, ELEMENT_C, ELEMENT_O);
}
// Any triple bond between carbon and nitrogen counts; neither atom's other neighbours or charges
// are read.
int64_t nitrile(const molecule_t &mol, const bond_t &bond) {
    return bond.type == BOND_TRIPLE && joins(mol, bond, ELEMENT_C, ELEMENT_N);
}
// Any nonzero stereo mark counts, whatever the bond type.
int64_t stereo_bond(const molecule_t &, const bond_t &bond) { return bond.stereo != 0; }

// --- Ring terms ----------------------------------------------------------

// Entries of a ring's atom and bond lists in use (a ring holds at most MAX_RING_SIZE).
int ring_entries(const ring_t &ring) {
    // Clamps size into 0..MAX_RING_SIZE so the ring scans stay within the fixed atom and bond
    // arrays.
    return ring.size < 0 ? 0 : (ring.size > MAX_RING_SIZE ? MAX_RING_SIZE : ring.size);
}
// Stops at the first member that is neither carbon nor hydrogen; a "*" member makes the ring
// hetero.
bool has_hetero_member(const molecule_t &mol, const ring_t &ring) {
    const int entries = ring_entries(ring);
    for (int i = 0; i < entries; ++i) {
        if (is_hetero(mol.atoms[ring.atoms[i]].element)) return true;
    }
    return false;
}

int64_t aromatic_ring(const molecule_t &, const ring_t &ring) { return ring.aromatic != 0; }
// Each ring is exactly one of aromatic or aliphatic, so AromaticRingCount plus AliphaticRingCount
// equals the number of ring records.
int64_t aliphatic_ring(const molecule_t &, const ring_t &ring) { return ring.aromatic == 0; }
int64_t heterocycle(const molecule_t &mol, const ring_t &ring) { return has_hetero_member(mol, ring); }
// Both tests must pass, so AromaticHeterocycleCount never exceeds HeterocycleCount or
// AromaticRingCount.
int64_t aromatic_heterocycle(const molecule_t &mol, const ring_t &ring) {
    return ring.aromatic != 0 && has_hetero_member(mol, ring);
}
// Compares the ring's stored size, not the clamped entry count.
template <int Size>
int64_t ring_of_size(const molecule_t &, const ring_t &ring) { return ring.size == Size; }
// Rings of 7 or more members; together with the 3- to 6-membered counts this covers every ring
// size from 3 up.
int64_t large_ring(const molecule_t &, const ring_t &ring) { return ring.size > 6; }
template <int Size>
int64_t aromatic_ring_of_size(const molecule_t &, const ring_t &ring) { return ring.aromatic != 0 && ring.size == Size; }
// A non-aromatic ring without a double bond.  A bond entry of -1 (no bond
// listed between two ring neighbours) names no bond and is not double.
int64_t saturated_ring(const molecule_t &mol, const ring_t &ring) {
    // An aromatic ring is never saturated, even when none of its bonds is typed double.
    if (ring.aromatic != 0) return 0;
    const int entries = ring_entries(ring);
    for (int i = 0; i < entries; ++i) {
        const int32_t b = ring.bonds[i];
        // Bond indexes outside 0..bond_count-1 are skipped rather than read.
        if (b >= 0 && b < mol.bond_count && mol.bonds[b].type == BOND_DOUBLE) return 0;
    }
    return 1;
}
// Every member must be carbon, so a listed hydrogen member makes the ring not a carbocycle. A ring
// with no entries has nothing to reject and counts.
int64_t carbocycle(const molecule_t &mol, const ring_t &ring) {
    const int entries = ring_entries(ring);
    for (int i = 0; i < entries; ++i) {
        if (mol.atoms[ring.atoms[i]].element != ELEMENT_C) return 0;
    }
    return 1;
}

// --- Molecule-wide values ------------------------------------------------

int64_t bond_total(const molecule_t &mol) { return mol.bond_count; }
// The stored ring count, which is also the number of records the ring loops visit.
int64_t ring_total(const molecule_t &mol) { return mol.ring_count; }
// A molecule whose components were never computed is one fragment if it has atoms.
int64_t fragments(const molecule_t &mol) {
    // A positive stored component count is used as it is; zero or a negative count falls through
    // to the atom test.
    if (mol.component_count > 0) return mol.component_count;
    // A molecule with no atoms has no fragments.
    return mol.atom_count > 0 ? 1 : 0;
}
// Gives SLOT_UNUSED a rule so that every slot has one; its value is always 0.
int64_t nothing(const molecule_t &) { return 0; }

// --- The slot rules ------------------------------------------------------

enum class tally : uint8_t { unset, atom_records, atom_neighbourhoods, bonds, rings, molecule };

using record_term = int64_t (*)(const atom_t &);
using neighbourhood_term = int64_t (*)(const molecule_t &, const atom_facts &);
using bond_term = int64_t (*)(const molecule_t &, const bond_t &);
using ring_term = int64_t (*)(const molecule_t &, const ring_t &);
using molecule_value = int64_t (*)(const molecule_t &);
using finish_step = int64_t (*)(int64_t);

// How one slot's value is made: the sum of one term over the atoms, bonds or
// rings, optionally finished by one step, or one molecule-wide value.
struct slot_rule {
    // Chooses which loop sums the slot; it stays unset only for a slot the table below leaves out,
    // which the static_assert rejects.
    tally over = tally::unset;
    // Only the pointer matching `over` is set and called; the others stay null.
    record_term record = nullptr;
    neighbourhood_term neighbourhood = nullptr;
    bond_term bond = nullptr;
    ring_term ring = nullptr;
    molecule_value whole = nullptr;
    // Applied to the sum when set; only over_atoms can set it, and only the unsaturation slot
    // does.
    finish_step finish = nullptr;
};

// Designated initialisers leave every other member at its default.
constexpr slot_rule over_atoms(record_term term, finish_step finish = nullptr) {
    return {.over = tally::atom_records, .record = term, .finish = finish};
}
constexpr slot_rule over_neighbourhoods(neighbourhood_term term) {
    return {.over = tally::atom_neighbourhoods, .neighbourhood = term};
}
constexpr slot_rule over_bonds(bond_term term) { return {.over = tally::bonds, .bond = term}; }
constexpr slot_rule over_rings(ring_term term) { return {.over = tally::rings, .ring = term}; }
constexpr slot_rule whole_molecule(molecule_value value) { return {.over = tally::molecule, .whole = value}; }

// Built at compile time by an immediately called lambda indexed by SLOT_ constants; a slot left
// out keeps tally::unset. AtomCount and HeavyAtomCount both use heavy_atom, so their values are
// always equal.
constexpr std::array<slot_rule, ATOM_COUNT_BATCH_SLOTS> slot_rules = [] {
    std::array<slot_rule, ATOM_COUNT_BATCH_SLOTS> r{};
    r[SLOT_CARBON] = over_atoms(is_element<ELEMENT_C>);
    r[SLOT_HYDROGEN] = over_atoms(hydrogens);
    r[SLOT_OXYGEN] = over_atoms(is_element<ELEMENT_O>);
    r[SLOT_NITROGEN] = over_atoms(is_element<ELEMENT_N>);
    r[SLOT_PHOSPHORUS] = over_atoms(is_element<ELEMENT_P>);
    r[SLOT_SULFUR] = over_atoms(is_element<ELEMENT_S>);
    r[SLOT_CHLORINE] = over_atoms(is_element<ELEMENT_CL>);
    r[SLOT_BROMINE] = over_atoms(is_element<ELEMENT_BR>);
    r[SLOT_IODINE] = over_atoms(is_element<ELEMENT_I>);
    r[SLOT_FLUORINE] = over_atoms(is_element<ELEMENT_F>);
    r[SLOT_HETEROATOMS] = over_atoms(heteroatom);
    r[SLOT_HALOGENS] = over_atoms(halogen);
    r[SLOT_ATOMS] = over_atoms(heavy_atom);
    r[SLOT_HEAVY_ATOMS] = over_atoms(heavy_atom);
    r[SLOT_AROMATIC_ATOMS] = over_atoms(aromatic_atom);
    r[SLOT_SP3_CARBONS] = over_neighbourhoods(sp3_carbon);
    r[SLOT_SP2_CARBONS] = over_neighbourhoods(sp2_carbon);
    r[SLOT_SP_CARBONS] = over_neighbourhoods(sp_carbon);
    // Bond and ring totals come from the stored counts rather than from a summed term, so their
    // rules are molecule-wide.
    r[SLOT_TOTAL_BONDS] = whole_molecule(bond_total);
    r[SLOT_SINGLE_BONDS] = over_bonds(single_bond);
    r[SLOT_DOUBLE_BONDS] = over_bonds(double_bond);
    r[SLOT_TRIPLE_BONDS] = over_bonds(triple_bond);
    r[SLOT_AROMATIC_BONDS] = over_bonds(aromatic_bond);
    r[SLOT_RING_BONDS] = over_bonds(ring_bond);
    r[SLOT_ROTATABLE_BONDS] = over_bonds(rotatable_bond);
    r[SLOT_RINGS] = whole_molecule(ring_total);
    r[SLOT_AROMATIC_RINGS] = over_rings(aromatic_ring);
    r[SLOT_ALIPHATIC_RINGS] = over_rings(aliphatic_ring);
    r[SLOT_HETEROCYCLES] = over_rings(heterocycle);
    r[SLOT_AROMATIC_HETEROCYCLES] = over_rings(aromatic_heterocycle);
    r[SLOT_RINGS_OF_3] = over_rings(ring_of_size<3>);
    r[SLOT_RINGS_OF_4] = over_rings(ring_of_size<4>);
    r[SLOT_RINGS_OF_5] = over_rings(ring_of_size<5>);
    r[SLOT_RINGS_OF_6] = over_rings(ring_of_size<6>);
    r[SLOT_LARGE_RINGS] = over_rings(large_ring);
    r[SLOT_RING_ATOMS] = over_atoms(ring_atom);
    r[SLOT_CHAIN_ATOMS] = over_atoms(chain_atom);
    r[SLOT_TERMINAL_ATOMS] = over_atoms(terminal_atom);
    r[SLOT_BRANCH_POINTS] = over_atoms(branch_point);
    r[SLOT_QUATERNARY_CARBONS] = over_neighbourhoods(quaternary_carbon);
    r[SLOT_BRIDGEHEAD_ATOMS] = over_atoms(bridgehead_atom);
    r[SLOT_SPIRO_ATOMS] = over_atoms(spiro_atom);
    r[SLOT_HBOND_DONORS] = over_neighbourhoods(hbond_donor);
    r[SLOT_HBOND_ACCEPTORS] = over_atoms(hbond_acceptor);
    r[SLOT_CHARGED_ATOMS] = over_atoms(charged_atom);
    r[SLOT_POSITIVE_ATOMS] = over_atoms(positive_atom);
    r[SLOT_NEGATIVE_ATOMS] = over_atoms(negative_atom);
    r[SLOT_NET_CHARGE] = over_atoms(formal_charge);
    r[SLOT_CHIRAL_CENTERS] = over_atoms(chirality_mark);
    r[SLOT_STEREO_DOUBLE_BONDS] = over_bonds(stereo_bond);
    r[SLOT_FRAGMENTS] = whole_molecule(fragments);
    // The only slot with a finish step: the shares are summed over all atoms first and halved once
    // at the end.
    r[SLOT_UNSATURATION] = over_atoms(unsaturation_share, unsaturation_from_shares);
    r[SLOT_PRIMARY_AMINES] = over_neighbourhoods(primary_amine);
    r[SLOT_SECONDARY_AMINES] = over_neighbourhoods(secondary_amine);
    r[SLOT_TERTIARY_AMINES] = over_neighbourhoods(tertiary_amine);
    r[SLOT_AROMATIC_NITROGENS] = over_atoms(aromatic_nitrogen);
    r[SLOT_HYDROXYLS] = over_neighbourhoods(hydroxyl);
    r[SLOT_CARBONYLS] = over_bonds(carbonyl);
    r[SLOT_CARBOXYLS] = over_neighbourhoods(carboxyl);
    r[SLOT_ETHERS] = over_neighbourhoods(ether);
    r[SLOT_ESTERS] = over_neighbourhoods(ester);
    r[SLOT_AMIDES] = over_neighbourhoods(amide);
    r[SLOT_NITRILES] = over_bonds(nitrile);
    r[SLOT_NITROS] = over_neighbourhoods(nitro);
    r[SLOT_THIOLS] = over_neighbourhoods(thiol);
    r[SLOT_SULFONES] = over_neighbourhoods(sulfone);
    r[SLOT_METHYLS] = over_neighbourhoods(methyl);
    r[SLOT_METHYLENES] = over_neighbourhoods(methylene);
    r[SLOT_METHINES] = over_neighbourhoods(methine);
    r[SLOT_ALIPHATIC_CARBONS] = over_atoms(aliphatic_carbon);
    r[SLOT_AROMATIC_CARBONS] = over_atoms(aromatic_carbon);
    r[SLOT_AROMATIC_RINGS_OF_5] = over_rings(aromatic_ring_of_size<5>);
    r[SLOT_AROMATIC_RINGS_OF_6] = over_rings(aromatic_ring_of_size<6>);
    r[SLOT_SATURATED_RINGS] = over_rings(saturated_ring);
    r[SLOT_CARBOCYCLES] = over_rings(carbocycle);
    r[SLOT_HEAVY_DEGREE_2] = over_neighbourhoods(heavy_degree_of<2>);
    r[SLOT_HEAVY_DEGREE_3] = over_neighbourhoods(heavy_degree_of<3>);
    r[SLOT_HEAVY_DEGREE_4] = over_neighbourhoods(heavy_degree_of<4>);
    r[SLOT_POLAR_ATOMS] = over_atoms(polar_atom);
    r[SLOT_ACIDIC_PROTONS] = over_neighbourhoods(acidic_protons);
    r[SLOT_EXPLICIT_HYDROGENS] = over_atoms(explicit_hydrogen);
    r[SLOT_CONJUGATED_ATOMS] = over_neighbourhoods(conjugated_atom);
    r[SLOT_UNUSED] = whole_molecule(nothing);
    return r;
}();

// Runs at compile time, so a slot missing from the lambda stops the build at the static_assert
// below.
constexpr bool every_slot_has_a_rule() {
    for (const slot_rule &rule : slot_rules) {
        if (rule.over == tally::unset) return false;
    }
    return true;
}
static_assert(every_slot_has_a_rule());

// A constant copy of one slot's rule, so `if constexpr` can choose the slot's loop and term at
// compile time.
template <int Slot>
constexpr slot_rule rule_of = slot_rules[Slot];

// A slot's value from its summed terms (or its molecule-wide value).
template <int Slot>
int64_t finished(const molecule_t &mol, int64_t sum) {
    // Molecule-wide slots ignore the sum; the finish step runs only when one is set, and otherwise
    // the sum itself is the value.
    constexpr slot_rule rule = rule_of<Slot>;
    if constexpr (rule.over == tally::molecule) {
        return rule.whole(mol);
    } else if constexpr (rule.finish != nullptr) {
        return rule.finish(sum);
    } else {
        return sum;
    }
}

// Single-value path: one pass over the records the slot's term reads.
template <int Slot>
int64_t slot_value(const molecule_t &mol) {
    // Only the branch matching the slot's tally is compiled, so each single value walks just one
    // record list. A molecule-wide slot walks none and passes a sum of 0.
    constexpr slot_rule rule = rule_of<Slot>;
    int64_t sum = 0;
    if constexpr (rule.over == tally::atom_records) {
        for (int32_t i = 0; i < mol.atom_count; ++i) sum += rule.record(mol.atoms[i]);
    } else if constexpr (rule.over == tally::atom_neighbourhoods) {
        // Each atom gets fresh facts here, the same facts the batch builds once per atom, so both
        // paths feed the term identical input.
        for (int32_t i = 0; i < mol.atom_count; ++i) sum += rule.neighbourhood(mol, facts_of(mol, mol.atoms[i]));
    } else if constexpr (rule.over == tally::bonds) {
        for (int32_t i = 0; i < mol.bond_count; ++i) sum += rule.bond(mol, mol.bonds[i]);
    } else if constexpr (rule.over == tally::rings) {
        for (int32_t i = 0; i < mol.ring_count; ++i) sum += rule.ring(mol, mol.rings[i]);
    }
    return finished<Slot>(mol, sum);
}

template <int Slot>
int compute_slot(const molecule_t *mol, descriptor_value_t *value) {
    // A null molecule or value gives -1 and writes nothing; success writes the integer member and
    // gives 0.
    if (mol == nullptr || value == nullptr) return -1;
    value->i = slot_value<Slot>(*mol);
    return 0;
}

// Per-element counts; the ten with a batch slot use the same element test there.
template <int32_t Z>
int count_element(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return -1;
    int64_t count = 0;
    // is_element<Z> is the same term the batch slots of the common elements sum, so both paths
    // count alike.
    for (int32_t i = 0; i < mol->atom_count; ++i) count += is_element<Z>(mol->atoms[i]);
    value->i = count;
    return 0;
}

// Runs `visit(std::integral_constant<int, Slot>)` for every slot in order.
template <typename Visit>
void for_each_slot(Visit &&visit) {
    // An immediately called generic lambda expands a comma fold over indexes
    // 0..ATOM_COUNT_BATCH_SLOTS-1 in order. Each index is its own compile-time type, so `visit`
    // can use it in `if constexpr`.
    [&]<int... Slot>(std::integer_sequence<int, Slot...>) {
        (visit(std::integral_constant<int, Slot>{}), ...);
    }(std::make_integer_sequence<int, ATOM_COUNT_BATCH_SLOTS>{});
}

// --- The family ----------------------------------------------------------

struct family_row {
    const char *name;
    const char *description;
    // Always 0 for this family, as integer_count sets it.
    int32_t category;
    descriptor_value_type_t value_type;
    // Called with one molecule; each function used in this family returns -1 on null input and 0
    // after writing the value.
    descriptor_compute_fn compute;
};

// Fills the fields that every row of the family shares: category 0 and integer values.
constexpr family_row integer_count(const char *name, const char *description, descriptor_compute_fn compute) {
    return {name, description, 0, DESC_VALUE_INT, compute};
}

// Registration order: the ten common elements, the other 108 elements by
// atomic number, then the structural counts in batch-slot order.
constexpr family_row family[] = {
    integer_count("CarbonCount", "Number of carbon atoms", count_element<6>),
    integer_count("HydrogenCount", "Number of hydrogen atoms (explicit + implicit)", compute_slot<SLOT_HYDROGEN>),
    integer_count("OxygenCount", "Number of oxygen atoms", count_element<8>),
    integer_count("NitrogenCount", "Number of nitrogen atoms", count_element<7>),
    integer_count("PhosphorusCount", "Number of phosphorus atoms", count_element<15>),
    integer_count("SulfurCount", "Number of sulfur atoms", count_element<16>),
    integer_count("ChlorineCount", "Number of chlorine atoms", count_element<17>),
    integer_count("BromineCount", "Number of bromine atoms", count_element<35>),
    integer_count("IodineCount", "Number of iodine atoms", count_element<53>),
    integer_count("FluorineCount", "Number of fluorine atoms", count_element<9>),
    integer_count("HeliumCount", "Number of helium atoms", count_element<2>),
    integer_count("LithiumCount", "Number of lithium atoms", count_element<3>),
    integer_count("BerylliumCount", "Number of beryllium atoms", count_element<4>),
    integer_count("BoronCount", "Number of boron atoms", count_element<5>),
    integer_count("NeonCount", "Number of neon atoms", count_element<10>),
    integer_count("SodiumCount", "Number of sodium atoms", count_element<11>),
    integer_count("MagnesiumCount", "Number of magnesium atoms", count_element<12>),
    integer_count("AluminumCount", "Number of aluminum atoms", count_element<13>),
    integer_count("SiliconCount", "Number of silicon atoms", count_element<14>),
    integer_count("ArgonCount", "Number of argon atoms", count_element<18>),
    integer_count("PotassiumCount", "Number of potassium atoms", count_element<19>),
    integer_count("CalciumCount", "Number of calcium atoms", count_element<20>),
    integer_count("ScandiumCount", "Number of scandium atoms", count_element<21>),
    integer_count("TitaniumCount", "Number of titanium atoms", count_element<22>),
    integer_count("VanadiumCount", "Number of vanadium atoms", count_element<23>),
    integer_count("ChromiumCount", "Number of chromium atoms", count_element<24>),
    integer_count("ManganeseCount", "Number of manganese atoms", count_element<25>),
    integer_count("IronCount", "Number of iron atoms", count_element<26>),
    integer_count("CobaltCount", "Number of cobalt atoms", count_element<27>),
    integer_count("NickelCount", "Number of nickel atoms", count_element<28>),
    integer_count("CopperCount", "Number of copper atoms", count_element<29>),
    integer_count("ZincCount", "Number of zinc atoms", count_element<30>),
    integer_count("GalliumCount", "Number of gallium atoms", count_element<31>),
    integer_count("GermaniumCount", "Number of germanium atoms", count_element<32>),
    integer_count("ArsenicCount", "Number of arsenic atoms", count_element<33>),
    integer_count("SeleniumCount", "Number of selenium atoms", count_element<34>),
    integer_count("KryptonCount", "Number of krypton atoms", count_element<36>),
    integer_count("RubidiumCount", "Number of rubidium atoms", count_element<37>),
    integer_count("StrontiumCount", "Number of strontium atoms", count_element<38>),
    integer_count("YttriumCount", "Number of yttrium atoms", count_element<39>),
    integer_count("ZirconiumCount", "Number of zirconium atoms", count_element<40>),
    integer_count("NiobiumCount", "Number of niobium atoms", count_element<41>),
    integer_count("MolybdenumCount", "Number of molybdenum atoms", count_element<42>),
    integer_count("TechnetiumCount", "Number of technetium atoms", count_element<43>),
    integer_count("RutheniumCount", "Number of ruthenium atoms", count_element<44>),
    integer_count("RhodiumCount", "Number of rhodium atoms", count_element<45>),
    integer_count("PalladiumCount", "Number of palladium atoms", count_element<46>),
    integer_count("SilverCount", "Number of silver atoms", count_element<47>),
    integer_count("CadmiumCount", "Number of cadmium atoms", count_element<48>),
    integer_count("IndiumCount", "Number of indium atoms", count_element<49>),
    integer_count("TinCount", "Number of tin atoms", count_element<50>),
    integer_count("AntimonyCount", "Number of antimony atoms", count_element<51>),
    integer_count("TelluriumCount", "Number of tellurium atoms", count_element<52>),
    integer_count("XenonCount", "Number of xenon atoms", count_element<54>),
    integer_count("CesiumCount", "Number of cesium atoms", count_element<55>),
    integer_count("BariumCount", "Number of barium atoms", count_element<56>),
    integer_count("LanthanumCount", "Number of lanthanum atoms", count_element<57>),
    integer_count("CeriumCount", "Number of cerium atoms", count_element<58>),
    integer_count("PraseodymiumCount", "Number of praseodymium atoms", count_element<59>),
    integer_count("NeodymiumCount", "Number of neodymium atoms", count_element<60>),
    integer_count("PromethiumCount", "Number of promethium atoms", count_element<61>),
    integer_count("SamariumCount", "Number of samarium atoms", count_element<62>),
    integer_count("EuropiumCount", "Number of europium atoms", count_element<63>),
    integer_count("GadoliniumCount", "Number of gadolinium atoms", count_element<64>),
    integer_count("TerbiumCount", "Number of terbium atoms", count_element<65>),
    integer_count("DysprosiumCount", "Number of dysprosium atoms", count_element<66>),
    integer_count("HolmiumCount", "Number of holmium atoms", count_element<67>),
    integer_count("ErbiumCount", "Number of erbium atoms", count_element<68>),
    integer_count("ThuliumCount", "Number of thulium atoms", count_element<69>),
    integer_count("YtterbiumCount", "Number of ytterbium atoms", count_element<70>),
    integer_count("LutetiumCount", "Number of lutetium atoms", count_element<71>),
    integer_count("HafniumCount", "Number of hafnium atoms", count_element<72>),
    integer_count("TantalumCount", "Number of tantalum atoms", count_element<73>),
    integer_count("TungstenCount", "Number of tungsten atoms", count_element<74>),
    integer_count("RheniumCount", "Number of rhenium atoms", count_element<75>),
    integer_count("OsmiumCount", "Number of osmium atoms", count_element<76>),
    integer_count("IridiumCount", "Number of iridium atoms", count_element<77>),
    integer_count("PlatinumCount", "Number of platinum atoms", count_element<78>),
    integer_count("GoldCount", "Number of gold atoms", count_element<79>),
    integer_count("MercuryCount", "Number of mercury atoms", count_element<80>),
    integer_count("ThalliumCount", "Number of thallium atoms", count_element<81>),
    integer_count("LeadCount", "Number of lead atoms", count_element<82>),
    integer_count("BismuthCount", "Number of bismuth atoms", count_element<83>),
    integer_count("PoloniumCount", "Number of polonium atoms", count_element<84>),
    integer_count("AstatineCount", "Number of astatine atoms", count_element<85>),
    integer_count("RadonCount", "Number of radon atoms", count_element<86>),
    integer_count("FranciumCount", "Number of francium atoms", count_element<87>),
    integer_count("RadiumCount", "Number of radium atoms", count_element<88>),
    integer_count("ActiniumCount", "Number of actinium atoms", count_element<89>),
    integer_count("ThoriumCount", "Number of thorium atoms", count_element<90>),
    integer_count("ProtactiniumCount", "Number of protactinium atoms", count_element<91>),
    integer_count("UraniumCount", "Number of uranium atoms", count_element<92>),
    integer_count("NeptuniumCount", "Number of neptunium atoms", count_element<93>),
    integer_count("PlutoniumCount", "Number of plutonium atoms", count_element<94>),
    integer_count("AmericiumCount", "Number of americium atoms", count_element<95>),
    integer_count("CuriumCount", "Number of curium atoms", count_element<96>),
    integer_count("BerkeliumCount", "Number of berkelium atoms", count_element<97>),
    integer_count("CaliforniumCount", "Number of californium atoms", count_element<98>),
    integer_count("EinsteiniumCount", "Number of einsteinium atoms", count_element<99>),
    integer_count("FermiumCount", "Number of fermium atoms", count_element<100>),
    integer_count("MendeleviumCount", "Number of mendelevium atoms", count_element<101>),
    integer_count("NobeliumCount", "Number of nobelium atoms", count_element<102>),
    integer_count("LawrenciumCount", "Number of lawrencium atoms", count_element<103>),
    integer_count("RutherfordiumCount", "Number of rutherfordium atoms", count_element<104>),
    integer_count("DubniumCount", "Number of dubnium atoms", count_element<105>),
    integer_count("SeaborgiumCount", "Number of seaborgium atoms", count_element<106>),
    integer_count("BohriumCount", "Number of bohrium atoms", count_element<107>),
    integer_count("HassiumCount", "Number of hassium atoms", count_element<108>),
    integer_count("MeitneriumCount", "Number of meitnerium atoms", count_element<109>),
    integer_count("DarmstadtiumCount", "Number of darmstadtium atoms", count_element<110>),
    integer_count("RoentgeniumCount", "Number of roentgenium atoms", count_element<111>),
    integer_count("CoperniciumCount", "Number of copernicium atoms", count_element<112>),
    integer_count("NihoniumCount", "Number of nihonium atoms", count_element<113>),
    integer_count("FleroviumCount", "Number of flerovium atoms", count_element<114>),
    integer_count("MoscoviumCount", "Number of moscovium atoms", count_element<115>),
    integer_count("LivermoriumCount", "Number of livermorium atoms", count_element<116>),
    integer_count("TennessineCount", "Number of tennessine atoms", count_element<117>),
    integer_count("OganessonCount", "Number of oganesson atoms", count_element<118>),
    integer_count("HeteroatomCount", "Non-carbon, non-hydrogen atoms", compute_slot<SLOT_HETEROATOMS>),
    integer_count("HalogenCount", "Number of halogen atoms (F, Cl, Br, I)", compute_slot<SLOT_HALOGENS>),
    integer_count("AtomCount", "Total heavy atoms (non-hydrogen)", compute_slot<SLOT_ATOMS>),
    integer_count("HeavyAtomCount", "Total heavy atoms (non-hydrogen)", compute_slot<SLOT_HEAVY_ATOMS>),
    integer_count("AromaticAtomCount", "Number of aromatic atoms", compute_slot<SLOT_AROMATIC_ATOMS>),
    integer_count("SP3CarbonCount", "sp3 hybridized carbons (tetrahedral)", compute_slot<SLOT_SP3_CARBONS>),
    integer_count("SP2CarbonCount", "sp2 hybridized carbons (trigonal planar)", compute_slot<SLOT_SP2_CARBONS>),
    integer_count("SPCarbonCount", "sp hybridized carbons (linear)", compute_slot<SLOT_SP_CARBONS>),
    integer_count("TotalBondCount", "Total number of bonds", compute_slot<SLOT_TOTAL_BONDS>),
    integer_count("SingleBondCount", "Number of single bonds", compute_slot<SLOT_SINGLE_BONDS>),
    integer_count("DoubleBondCount", "Number of double bonds", compute_slot<SLOT_DOUBLE_BONDS>),
    integer_count("TripleBondCount", "Number of triple bonds", compute_slot<SLOT_TRIPLE_BONDS>),
    integer_count("AromaticBondCount", "Number of aromatic bonds", compute_slot<SLOT_AROMATIC_BONDS>),
    integer_count("RingBondCount", "Number of ring bonds", compute_slot<SLOT_RING_BONDS>),
    integer_count("RotatableBondCount", "Number of rotatable bonds", compute_slot<SLOT_ROTATABLE_BONDS>),
    integer_count("RingCount", "Number of rings", compute_slot<SLOT_RINGS>),
    integer_count("AromaticRingCount", "Number of aromatic rings", compute_slot<SLOT_AROMATIC_RINGS>),
    integer_count("AliphaticRingCount", "Number of non-aromatic rings", compute_slot<SLOT_ALIPHATIC_RINGS>),
    integer_count("HeterocycleCount", "Rings containing heteroatoms", compute_slot<SLOT_HETEROCYCLES>),
    integer_count("AromaticHeterocycleCount", "Aromatic rings with heteroatoms", compute_slot<SLOT_AROMATIC_HETEROCYCLES>),
    integer_count("Ring3Count", "Number of 3-membered rings", compute_slot<SLOT_RINGS_OF_3>),
    integer_count("Ring4Count", "Number of 4-membered rings", compute_slot<SLOT_RINGS_OF_4>),
    integer_count("Ring5Count", "Number of 5-membered rings", compute_slot<SLOT_RINGS_OF_5>),
    integer_count("Ring6Count", "Number of 6-membered rings", compute_slot<SLOT_RINGS_OF_6>),
    integer_count("LargeRingCount", "Number of 7+ membered rings", compute_slot<SLOT_LARGE_RINGS>),
    integer_count("RingAtomCount", "Heavy atoms in rings", compute_slot<SLOT_RING_ATOMS>),
    integer_count("ChainAtomCount", "Heavy atoms not in rings", compute_slot<SLOT_CHAIN_ATOMS>),
    integer_count("TerminalAtomCount", "Heavy atoms with degree 1", compute_slot<SLOT_TERMINAL_ATOMS>),
    integer_count("BranchPointCount", "Atoms with degree >= 3", compute_slot<SLOT_BRANCH_POINTS>),
    integer_count("QuaternaryCarbonCount", "Carbons with 4 non-H neighbors", compute_slot<SLOT_QUATERNARY_CARBONS>),
    integer_count("BridgeheadAtomCount", "Atoms in 2+ rings with degree >= 3", compute_slot<SLOT_BRIDGEHEAD_ATOMS>),
    integer_count("SpiroAtomCount", "Spiro junction atoms", compute_slot<SLOT_SPIRO_ATOMS>),
    integer_count("HBondDonorCount", "H-bond donors (OH, NH)", compute_slot<SLOT_HBOND_DONORS>),
    integer_count("HBondAcceptorCount", "H-bond acceptors (O, N)", compute_slot<SLOT_HBOND_ACCEPTORS>),
    integer_count("FormalChargeCount", "Atoms with formal charge", compute_slot<SLOT_CHARGED_ATOMS>),
    integer_count("PositiveChargeCount", "Atoms with positive formal charge", compute_slot<SLOT_POSITIVE_ATOMS>),
    integer_count("NegativeChargeCount", "Atoms with negative formal charge", compute_slot<SLOT_NEGATIVE_ATOMS>),
    integer_count("NetCharge", "Sum of formal charges", compute_slot<SLOT_NET_CHARGE>),
    integer_count("ChiralCenterCount", "Atoms with a chirality mark", compute_slot<SLOT_CHIRAL_CENTERS>),
    integer_count("StereoDoubleBondCount", "Double bonds with E/Z stereo", compute_slot<SLOT_STEREO_DOUBLE_BONDS>),
    integer_count("FragmentCount", "Number of disconnected fragments", compute_slot<SLOT_FRAGMENTS>),
    integer_count("UnsaturationCount", "Degree of unsaturation (DBE)", compute_slot<SLOT_UNSATURATION>),
    integer_count("PrimaryAmineCount", "Primary amine groups (-NH2)", compute_slot<SLOT_PRIMARY_AMINES>),
    integer_count("SecondaryAmineCount", "Secondary amine groups (-NH-)", compute_slot<SLOT_SECONDARY_AMINES>),
    integer_count("TertiaryAmineCount", "Tertiary amine groups (-N<)", compute_slot<SLOT_TERTIARY_AMINES>),
    integer_count("AromaticNitrogenCount", "Nitrogen atoms in aromatic rings", compute_slot<SLOT_AROMATIC_NITROGENS>),
    integer_count("HydroxylCount", "Hydroxyl groups (-OH)", compute_slot<SLOT_HYDROXYLS>),
    integer_count("CarbonylCount", "Carbonyl groups (C=O)", compute_slot<SLOT_CARBONYLS>),
    integer_count("CarboxylCount", "Carboxyl groups (-COOH)", compute_slot<SLOT_CARBOXYLS>),
    integer_count("EtherCount", "Ether linkages (C-O-C)", compute_slot<SLOT_ETHERS>),
    integer_count("EsterCount", "Ester groups (-COO-)", compute_slot<SLOT_ESTERS>),
    integer_count("AmideCount", "Amide groups (-CONH-)", compute_slot<SLOT_AMIDES>),
    integer_count("NitrileCount", "Nitrile groups (-C#N)", compute_slot<SLOT_NITRILES>),
    integer_count("NitroCount", "Nitro groups (-NO2)", compute_slot<SLOT_NITROS>),
    integer_count("ThiolCount", "Thiol groups (-SH)", compute_slot<SLOT_THIOLS>),
    integer_count("SulfoneCount", "Sulfone groups (-SO2-)", compute_slot<SLOT_SULFONES>),
    integer_count("MethylCount", "Methyl groups (-CH3)", compute_slot<SLOT_METHYLS>),
    integer_count("MethyleneCount", "Methylene groups in chains (-CH2-)", compute_slot<SLOT_METHYLENES>),
    integer_count("MethineCount", "Methine groups (>CH-)", compute_slot<SLOT_METHINES>),
    integer_count("AliphaticCarbonCount", "Non-aromatic carbon atoms", compute_slot<SLOT_ALIPHATIC_CARBONS>),
    integer_count("AromaticCarbonCount", "Aromatic carbon atoms", compute_slot<SLOT_AROMATIC_CARBONS>),
    integer_count("Aromatic5RingCount", "Number of 5-membered aromatic rings", compute_slot<SLOT_AROMATIC_RINGS_OF_5>),
    integer_count("Aromatic6RingCount", "Number of 6-membered aromatic rings", compute_slot<SLOT_AROMATIC_RINGS_OF_6>),
    integer_count("SaturatedRingCount", "Fully saturated rings", compute_slot<SLOT_SATURATED_RINGS>),
    integer_count("CarbocycleCount", "Carbon-only rings", compute_slot<SLOT_CARBOCYCLES>),
    integer_count("Degree2AtomCount", "Atoms with 2 heavy neighbors", compute_slot<SLOT_HEAVY_DEGREE_2>),
    integer_count("Degree3AtomCount", "Atoms with 3 heavy neighbors", compute_slot<SLOT_HEAVY_DEGREE_3>),
    integer_count("Degree4AtomCount", "Atoms with 4 heavy neighbors", compute_slot<SLOT_HEAVY_DEGREE_4>),
    integer_count("PolarAtomCount", "Polar atoms (O, N, S)", compute_slot<SLOT_POLAR_ATOMS>),
    integer_count("AcidicProtonCount", "Protons on O or N", compute_slot<SLOT_ACIDIC_PROTONS>),
    integer_count("ExplicitHCount", "Explicit hydrogen atoms", compute_slot<SLOT_EXPLICIT_HYDROGENS>),
    integer_count("ConjugatedAtomCount", "Atoms in conjugated systems", compute_slot<SLOT_CONJUGATED_ATOMS>),
};

// 118 element rows (the ten common elements plus 108 others) and 72 structural rows; adding or
// removing a row without changing this number stops the build.
static_assert(std::size(family) == 190);

}  // namespace

void register_atom_count_descriptors() {
    // Rows are registered in table order, which is the family's registration order.
    for (const family_row &row : family) {
        descriptor_def_t def;
        // Zeroing first means the strncpy calls below, which copy at most size-1 bytes, always
        // leave a terminating zero, even for a truncated name or description.
        std::memset(&def, 0, sizeof def);
        std::strncpy(def.name, row.name, sizeof def.name - 1);
        std::strncpy(def.description, row.description, sizeof def.description - 1);
        def.category = row.category;
        def.value_type = row.value_type;
        def.compute = row.compute;
        descriptor_register(&def);  // a refused name is dropped by design
    }
}

// Computes every batch slot in three passes, over atoms, bonds and rings, then finishes each slot;
// `values` must hold ATOM_COUNT_BATCH_SLOTS entries. Null input gives -1 with nothing written.
int atom_count_descriptors_compute_batch(const molecule_t *mol, descriptor_value_t *values) {
    if (mol == nullptr || values == nullptr) return -1;
    // One 64-bit sum per slot, zeroed; molecule-wide slots keep 0 here and read the molecule when
    // finished.
    std::array<int64_t, ATOM_COUNT_BATCH_SLOTS> sums{};

    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        // Facts are built once per atom and shared by every neighbourhood slot; carboxyl and ester
        // still build facts for the neighbouring oxygens.
        const atom_facts facts = facts_of(*mol, atom);
        // The visitor is expanded for every slot, but `if constexpr` keeps only the atom-record
        // and neighbourhood slots in this loop's body.
        for_each_slot([&](auto slot) {
            constexpr slot_rule rule = rule_of<decltype(slot)::value>;
            if constexpr (rule.over == tally::atom_records) {
                sums[slot] += rule.record(atom);
            } else if constexpr (rule.over == tally::atom_neighbourhoods) {
                sums[slot] += rule.neighbourhood(*mol, facts);
            }
        });
    }
    // Bonds and rings are walked after the atoms; each slot reads one list only, so the order of
    // the passes changes no sum.
    for (int32_t i = 0; i < mol->bond_count; ++i) {
        const bond_t &bond = mol->bonds[i];
        for_each_slot([&](auto slot) {
            constexpr slot_rule rule = rule_of<decltype(slot)::value>;
            if constexpr (rule.over == tally::bonds) sums[slot] += rule.bond(*mol, bond);
        });
    }
    for (int32_t i = 0; i < mol->ring_count; ++i) {
        const ring_t &ring = mol->rings[i];
        for_each_slot([&](auto slot) {
            constexpr slot_rule rule = rule_of<decltype(slot)::value>;
            if constexpr (rule.over == tally::rings) sums[slot] += rule.ring(*mol, ring);
        });
    }
    // Every slot, molecule-wide ones included, is finished with the same finished<Slot> that the
    // single-value path uses.
    for_each_slot([&](auto slot) { values[slot].i = finished<decltype(slot)::value>(*mol, sums[slot]); });
    // Returns the number of values written, unlike the 0 that a single compute function returns.
    return ATOM_COUNT_BATCH_SLOTS;
}
