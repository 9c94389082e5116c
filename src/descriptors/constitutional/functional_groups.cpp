// Functional-group counts: 61 integer counts of groups, ring types and a few
// substituent patterns.  Each descriptor is one graph test run over the
// atoms, the bonds or the perceived ring records in one scan; nothing is
// cached, every call reads the molecule afresh.
//
// The rules are literal graph patterns, not chemical perception: formic acid
// is an aldehyde (a carbon with =O and a hydrogen), cyclohexene a cyclohexane
// (the saturated ring types read only the atoms' aromatic flags), biphenyl has
// no phenyl attachment (both ring carbons are aromatic), and a bond written
// with "/" after a double bond is no plain single bond for AllylCount.
#include <array>
#include <cstdint>
#include <iterator>

#include "core/elements.h"
#include "core/molecule.h"
#include "descriptors/atom_environment.h"
#include "descriptors/constitutional/acid_base.h"
#include "descriptors/constitutional/aromatic.h"
#include "descriptors/constitutional/ring_index.h"
#include "descriptors/families.h"
#include "descriptors/registry/family_table.h"

namespace {

// A plain single bond: written "-", left implicit, or written "/" or "\".
bool is_single(int32_t type) { return type == BOND_SINGLE || type == BOND_UP || type == BOND_DOWN; }
bool is_halogen(int32_t element) {
    return element == ELEMENT_F || element == ELEMENT_CL || element == ELEMENT_BR || element == ELEMENT_I;
}
bool is_aromatic(const atom_t &atom) { return atom.aromatic != 0; }
bool has_hydrogen(const molecule_t *mol, const atom_t &atom) { return total_hydrogens(mol, &atom) >= 1; }
bool has_no_hydrogen(const molecule_t *mol, const atom_t &atom) { return total_hydrogens(mol, &atom) == 0; }
bool double_bonded_to(const molecule_t *mol, const atom_t &atom, int element) {
    return atom_has_double_bond_to(mol, &atom, element);
}

// Listed neighbours of `atom` that, with the bond in the same slot, pass
// `test(neighbour, bond type)`.
template <typename Test>
int count_neighbours(const molecule_t *mol, const atom_t &atom, Test test) {
    int count = 0;
    const int32_t listed = listed_degree(atom);
    for (int k = 0; k < listed; ++k) {
        if (test(mol->atoms[atom.neighbors[k]], mol->bonds[atom.neighbor_bonds[k]].type)) ++count;
    }
    return count;
}

// Whether a listed neighbour passes `test`; slot order, first match ends it.
template <typename Test>
bool any_neighbour(const molecule_t *mol, const atom_t &atom, Test test) {
    const int32_t listed = listed_degree(atom);
    for (int k = 0; k < listed; ++k) {
        if (test(mol->atoms[atom.neighbors[k]], mol->bonds[atom.neighbor_bonds[k]].type)) return true;
    }
    return false;
}

// Neighbours of element `element` joined by a plain single bond.
int single_bonded(const molecule_t *mol, const atom_t &atom, int32_t element) {
    return count_neighbours(mol, atom, [element](const atom_t &n, int32_t type) {
        return n.element == element && is_single(type);
    });
}
// Neighbours of element `element`, whatever the bond.
int bonded(const molecule_t *mol, const atom_t &atom, int32_t element) {
    return count_neighbours(mol, atom, [element](const atom_t &n, int32_t) { return n.element == element; });
}
// Neighbours of element `element` joined by a bond of type BOND_DOUBLE.
int double_bonded(const molecule_t *mol, const atom_t &atom, int32_t element) {
    return count_neighbours(mol, atom, [element](const atom_t &n, int32_t type) {
        return n.element == element && type == BOND_DOUBLE;
    });
}

bool carbonyl_carbon(const molecule_t *mol, const atom_t &atom) {
    return atom.element == ELEMENT_C && double_bonded_to(mol, atom, ELEMENT_O);
}

// --- Atom tests -----------------------------------------------------------

bool aldehyde(const molecule_t *mol, const atom_t &a) { return carbonyl_carbon(mol, a) && has_hydrogen(mol, a); }
bool ketone(const molecule_t *mol, const atom_t &a) {
    return carbonyl_carbon(mol, a) && single_bonded(mol, a, ELEMENT_C) == 2 &&
           single_bonded(mol, a, ELEMENT_O) == 0 && single_bonded(mol, a, ELEMENT_N) == 0 &&
           has_no_hydrogen(mol, a);
}
bool acyl_halide(const molecule_t *mol, const atom_t &a) {
    return carbonyl_carbon(mol, a) &&
           any_neighbour(mol, a, [](const atom_t &n, int32_t type) { return is_halogen(n.element) && is_single(type); });
}
bool anhydride(const molecule_t *mol, const atom_t &a) {
    return a.element == ELEMENT_O && !is_aromatic(a) &&
           count_neighbours(mol, a, [mol](const atom_t &n, int32_t) { return carbonyl_carbon(mol, n); }) == 2;
}
bool oxime(const molecule_t *mol, const atom_t &a) {
    return a.element == ELEMENT_N && !is_aromatic(a) && double_bonded_to(mol, a, ELEMENT_C) &&
           any_neighbour(mol, a, [mol](const atom_t &n, int32_t) {
               return n.element == ELEMENT_O && has_hydrogen(mol, n);
           });
}
bool hydrazone(const molecule_t *mol, const atom_t &a) {
    return a.element == ELEMENT_N && !is_aromatic(a) && double_bonded_to(mol, a, ELEMENT_C) &&
           single_bonded(mol, a, ELEMENT_N) >= 1;
}
// The middle nitrogen of N=N=N or N=N#N, in any charge form.  Both nitrogen
// neighbours must be joined by a double or triple bond, so the form
// C[N-][N+]#N, whose middle nitrogen has one single bond, gives 0.
bool azide(const molecule_t *mol, const atom_t &a) {
    return a.element == ELEMENT_N && count_neighbours(mol, a, [](const atom_t &n, int32_t type) {
               return n.element == ELEMENT_N && (type == BOND_DOUBLE || type == BOND_TRIPLE);
           }) == 2;
}
bool diazo(const molecule_t *mol, const atom_t &a) {
    return a.element == ELEMENT_N && double_bonded_to(mol, a, ELEMENT_C) && double_bonded_to(mol, a, ELEMENT_N);
}
bool guanidine(const molecule_t *mol, const atom_t &a) {
    return a.element == ELEMENT_C && double_bonded_to(mol, a, ELEMENT_N) && single_bonded(mol, a, ELEMENT_N) == 2;
}
bool amidine(const molecule_t *mol, const atom_t &a) {
    return a.element == ELEMENT_C && double_bonded_to(mol, a, ELEMENT_N) && single_bonded(mol, a, ELEMENT_N) == 1;
}
bool quaternary_ammonium(const molecule_t *mol, const atom_t &a) {
    return a.element == ELEMENT_N && a.formal_charge > 0 && bonded(mol, a, ELEMENT_C) == 4;
}
bool n_oxide(const molecule_t *mol, const atom_t &a) {
    return a.element == ELEMENT_N && a.formal_charge > 0 &&
           any_neighbour(mol, a, [](const atom_t &n, int32_t) { return n.element == ELEMENT_O && n.formal_charge < 0; });
}
bool sulfide(const molecule_t *mol, const atom_t &a) {
    return a.element == ELEMENT_S && !is_aromatic(a) && !double_bonded_to(mol, a, ELEMENT_O) &&
           single_bonded(mol, a, ELEMENT_C) == 2 && has_no_hydrogen(mol, a);
}
bool sulfoxide(const molecule_t *mol, const atom_t &a) {
    return a.element == ELEMENT_S && double_bonded(mol, a, ELEMENT_O) == 1;
}
bool sulfonamide(const molecule_t *mol, const atom_t &a) {
    return a.element == ELEMENT_S && double_bonded(mol, a, ELEMENT_O) == 2 && bonded(mol, a, ELEMENT_N) >= 1;
}
// Any oxygen with a hydrogen, a double-bonded one (S=[OH+]) included.
bool sulfonic_acid(const molecule_t *mol, const atom_t &a) {
    return a.element == ELEMENT_S && double_bonded(mol, a, ELEMENT_O) >= 2 &&
           any_neighbour(mol, a, [mol](const atom_t &n, int32_t) {
               return n.element == ELEMENT_O && has_hydrogen(mol, n);
           });
}
bool sulfonate_ester(const molecule_t *mol, const atom_t &a) {
    return a.element == ELEMENT_S && double_bonded(mol, a, ELEMENT_O) >= 2 &&
           any_neighbour(mol, a, [mol](const atom_t &n, int32_t type) {
               return n.element == ELEMENT_O && is_single(type) && has_no_hydrogen(mol, n) &&
                      single_bonded(mol, n, ELEMENT_C) >= 1;
           });
}
// Two single-bonded oxygens, hydroxyl or ether: gem-diols and carbonates
// count, orthoesters (three) do not.
bool acetal(const molecule_t *mol, const atom_t &a) {
    return a.element == ELEMENT_C && !is_aromatic(a) && single_bonded(mol, a, ELEMENT_O) == 2;
}
bool hemiacetal(const molecule_t *mol, const atom_t &a) {
    if (a.element != ELEMENT_C || is_aromatic(a)) return false;
    int hydroxyl = 0, ether = 0;
    const int32_t listed = listed_degree(a);
    for (int k = 0; k < listed; ++k) {
        const atom_t &n = mol->atoms[a.neighbors[k]];
        if (n.element != ELEMENT_O || !is_single(mol->bonds[a.neighbor_bonds[k]].type)) continue;
        if (has_hydrogen(mol, n)) ++hydroxyl; else ++ether;
    }
    return hydroxyl == 1 && ether == 1;
}
bool enol(const molecule_t *mol, const atom_t &a) {
    return a.element == ELEMENT_C && !is_aromatic(a) && double_bonded_to(mol, a, ELEMENT_C) &&
           any_neighbour(mol, a, [mol](const atom_t &n, int32_t type) {
               return n.element == ELEMENT_O && is_single(type) && has_hydrogen(mol, n);
           });
}
bool urea(const molecule_t *mol, const atom_t &a) {
    return carbonyl_carbon(mol, a) && single_bonded(mol, a, ELEMENT_N) == 2;
}
bool thiourea(const molecule_t *mol, const atom_t &a) {
    return a.element == ELEMENT_C && double_bonded_to(mol, a, ELEMENT_S) && single_bonded(mol, a, ELEMENT_N) == 2;
}
bool carbamate(const molecule_t *mol, const atom_t &a) {
    return carbonyl_carbon(mol, a) && single_bonded(mol, a, ELEMENT_N) >= 1 &&
           any_neighbour(mol, a, [mol](const atom_t &n, int32_t type) {
               return n.element == ELEMENT_O && is_single(type) && has_no_hydrogen(mol, n);
           });
}
bool isocyanate(const molecule_t *mol, const atom_t &a) {
    return a.element == ELEMENT_C && double_bonded_to(mol, a, ELEMENT_N) && double_bonded_to(mol, a, ELEMENT_O);
}
bool isothiocyanate(const molecule_t *mol, const atom_t &a) {
    return a.element == ELEMENT_C && double_bonded_to(mol, a, ELEMENT_N) && double_bonded_to(mol, a, ELEMENT_S);
}
bool phosphate(const molecule_t *mol, const atom_t &a) {
    return a.element == ELEMENT_P && bonded(mol, a, ELEMENT_O) >= 3;
}
bool phosphonate(const molecule_t *mol, const atom_t &a) {
    return a.element == ELEMENT_P && bonded(mol, a, ELEMENT_O) >= 2 && bonded(mol, a, ELEMENT_C) >= 1;
}
// A non-aromatic CH2 reached from an aromatic carbon by a plain single bond.
bool benzyl(const molecule_t *mol, const atom_t &a) {
    return a.element == ELEMENT_C && is_aromatic(a) && any_neighbour(mol, a, [mol](const atom_t &n, int32_t type) {
               return is_single(type) && n.element == ELEMENT_C && !is_aromatic(n) && total_hydrogens(mol, &n) == 2;
           });
}
// Any non-aromatic substituent that is not a hydrogen atom ("*" included).
bool phenyl(const molecule_t *mol, const atom_t &a) {
    return a.element == ELEMENT_C && is_aromatic(a) &&
           any_neighbour(mol, a, [](const atom_t &n, int32_t) { return !is_aromatic(n) && n.element != ELEMENT_H; });
}

// --- Bond tests -----------------------------------------------------------
// Each gives what the bond adds to its count (AllylCount alone adds 2).

int64_t imine(const molecule_t *mol, const bond_t &b, const atom_t &x, const atom_t &y) {
    if (b.type != BOND_DOUBLE) return 0;
    const atom_t *nitrogen = x.element == ELEMENT_N ? &x : (y.element == ELEMENT_N ? &y : nullptr);
    if (nitrogen == nullptr) return 0;
    const atom_t &other = nitrogen == &x ? y : x;
    if (other.element != ELEMENT_C || is_aromatic(*nitrogen)) return 0;
    return single_bonded(mol, *nitrogen, ELEMENT_C) >= 1 || has_hydrogen(mol, *nitrogen);
}
int64_t hydrazine(const molecule_t *mol, const bond_t &b, const atom_t &x, const atom_t &y) {
    auto nh = [mol](const atom_t &a) { return !is_aromatic(a) && has_hydrogen(mol, a); };
    return x.element == ELEMENT_N && y.element == ELEMENT_N && is_single(b.type) && nh(x) && nh(y);
}
int64_t azo(const molecule_t *, const bond_t &b, const atom_t &x, const atom_t &y) {
    return x.element == ELEMENT_N && y.element == ELEMENT_N && b.type == BOND_DOUBLE;
}
int64_t disulfide(const molecule_t *, const bond_t &b, const atom_t &x, const atom_t &y) {
    return x.element == ELEMENT_S && y.element == ELEMENT_S && is_single(b.type);
}
int64_t peroxide(const molecule_t *, const bond_t &b, const atom_t &x, const atom_t &y) {
    return x.element == ELEMENT_O && y.element == ELEMENT_O && is_single(b.type);
}
bool alkene_bond(const bond_t &b, const atom_t &x, const atom_t &y) {
    return b.type == BOND_DOUBLE && x.element == ELEMENT_C && y.element == ELEMENT_C && !is_aromatic(x) &&
           !is_aromatic(y);
}
bool is_methylene(const molecule_t *mol, const atom_t &a) {
    return a.element == ELEMENT_C && !is_aromatic(a) && total_hydrogens(mol, &a) == 2;
}
int64_t vinyl(const molecule_t *mol, const bond_t &b, const atom_t &x, const atom_t &y) {
    return alkene_bond(b, x, y) && (total_hydrogens(mol, &x) == 2 || total_hydrogens(mol, &y) == 2);
}
// Only an unmarked single bond (type BOND_SINGLE) leads to the allylic CH2:
// one written with "/" or "\" does not.
int64_t allyl(const molecule_t *mol, const bond_t &b, const atom_t &x, const atom_t &y) {
    if (!alkene_bond(b, x, y)) return 0;
    auto allylic_end = [mol](const atom_t &a) {
        return any_neighbour(mol, a, [mol](const atom_t &n, int32_t type) {
            return type == BOND_SINGLE && is_methylene(mol, n);
        });
    };
    return int64_t{allylic_end(x)} + int64_t{allylic_end(y)};
}

// --- Ring tests -----------------------------------------------------------

enum class ring_aromaticity { record_flag, no_aromatic_atom, not_tested };

// A ring type: its size, its aromatic test and its exact composition (the
// listed counts add up to the size, so no other element may take part).
struct ring_type {
    int32_t size;
    ring_aromaticity aromaticity;
    int carbons;
    int nitrogens = 0;
    int oxygens = 0;
    int sulfurs = 0;
};

template <ring_type Type>
bool ring_of_type(const molecule_t *mol, const ring_t &ring) {
    static_assert(Type.carbons + Type.nitrogens + Type.oxygens + Type.sulfurs == Type.size);
    if (ring.size != Type.size) return false;
    if constexpr (Type.aromaticity == ring_aromaticity::record_flag) {
        if (ring.aromatic == 0) return false;
    } else if constexpr (Type.aromaticity == ring_aromaticity::no_aromatic_atom) {
        for (int32_t k = 0; k < Type.size; ++k) {
            if (is_aromatic(mol->atoms[ring.atoms[k]])) return false;
        }
    }
    // The listed counts fill the ring, so once each non-zero one holds no
    // atom is left for an element the type leaves out; the hetero atoms
    // come first, as they part most rings from a type.
    auto composition_holds = [&](int32_t element, int expected) {
        return expected == 0 || count_ring_atoms_of_element(mol, &ring, element) == expected;
    };
    return composition_holds(ELEMENT_S, Type.sulfurs) && composition_holds(ELEMENT_O, Type.oxygens) &&
           composition_holds(ELEMENT_N, Type.nitrogens) && composition_holds(ELEMENT_C, Type.carbons);
}

// A four-ring whose carbon with =O (in the ring or not) has a nitrogen before
// or after it in cycle order; ring neighbours are bonded by construction.
bool beta_lactam(const molecule_t *mol, const ring_t &ring) {
    if (ring.size != 4) return false;
    auto element_at = [&](int32_t j) { return mol->atoms[ring.atoms[j % 4]].element; };
    for (int32_t j = 0; j < 4; ++j) {
        if (!carbonyl_carbon(mol, mol->atoms[ring.atoms[j]])) continue;
        if (element_at(j + 3) == ELEMENT_N || element_at(j + 1) == ELEMENT_N) return true;
    }
    return false;
}

// --- Scans ----------------------------------------------------------------

using atom_test = bool (*)(const molecule_t *, const atom_t &);
using bond_test = int64_t (*)(const molecule_t *, const bond_t &, const atom_t &, const atom_t &);
using ring_test = bool (*)(const molecule_t *, const ring_t &);

// The compute-function contract around one count of the molecule.
template <int64_t (*Count)(const molecule_t *)>
int compute_count(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    value->i = Count(mol);
    return ZARET_OK;
}

template <atom_test Test>
int64_t count_atoms(const molecule_t *mol) {
    int64_t count = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) count += Test(mol, mol->atoms[i]);
    return count;
}

// Every bond record, listed at its atoms or not; a bond whose end is not an
// atom of the molecule passes no test.
template <bond_test Test>
int64_t count_bonds(const molecule_t *mol) {
    int64_t count = 0;
    for (int32_t b = 0; b < mol->bond_count; ++b) {
        const bond_t &bond = mol->bonds[b];
        if (!valid_atom(mol, bond.atom_a) || !valid_atom(mol, bond.atom_b)) continue;
        count += Test(mol, bond, mol->atoms[bond.atom_a], mol->atoms[bond.atom_b]);
    }
    return count;
}

// Every perceived ring record, however many.
template <ring_test Test>
int64_t count_rings(const molecule_t *mol) {
    int64_t count = 0;
    for (int32_t r = 0; r < mol->ring_count; ++r) count += Test(mol, mol->rings[r]);
    return count;
}

template <atom_test Test>
constexpr descriptor_compute_fn atom_scan = compute_count<count_atoms<Test>>;
template <bond_test Test>
constexpr descriptor_compute_fn bond_scan = compute_count<count_bonds<Test>>;
template <ring_test Test>
constexpr descriptor_compute_fn ring_scan = compute_count<count_rings<Test>>;
template <ring_type Type>
constexpr descriptor_compute_fn ring_type_scan = ring_scan<ring_of_type<Type>>;

// Ring carbons with =O whose single-bonded partner of `Element` (nitrogen for
// lactams; an oxygen without hydrogens for lactones) shares a ring record
// with them.  The partners are tried in slot order; the first ring record
// holding both counts the carbon once.  With many ring records the atom-to-
// ring index answers in time linear in the rings of the two atoms; it is
// built at the first partner found and, when memory is short, the lookups
// scan the records instead (same count).
template <int32_t Element>
int64_t count_cyclic_carbonyls(const molecule_t *mol) {
    atom_ring_index index;
    bool index_tried = false;
    auto partner = [mol](const atom_t &n, int32_t type) {
        if (!is_single(type) || n.element != Element || n.ring_count <= 0) return false;
        return Element != ELEMENT_O || has_no_hydrogen(mol, n);
    };
    int64_t count = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        if (atom.ring_count == 0 || !carbonyl_carbon(mol, atom)) continue;
        const int32_t listed = listed_degree(atom);
        for (int k = 0; k < listed; ++k) {
            const int32_t other = atom.neighbors[k];
            if (!partner(mol->atoms[other], mol->bonds[atom.neighbor_bonds[k]].type)) continue;
            if (!index_tried && mol->ring_count >= RING_INDEX_MIN_RINGS) {
                build_atom_ring_index(mol, index);
                index_tried = true;
            }
            if (first_ring_holding_both(mol, index, i, other) >= 0) {
                ++count;
                break;
            }
        }
    }
    return count;
}

using aromaticity = ring_aromaticity;

constexpr family_row count_row(const char *name, const char *description, descriptor_compute_fn compute) {
    return {name, description, 0, DESC_VALUE_INT, compute};
}

constexpr family_row family[] = {
    count_row("AldehydeCount", "Aldehyde groups (-CHO)", atom_scan<aldehyde>),
    count_row("KetoneCount", "Ketone groups (C-C(=O)-C)", atom_scan<ketone>),
    count_row("AcylHalideCount", "Acyl halide groups (C(=O)X)", atom_scan<acyl_halide>),
    count_row("AnhydrideCount", "Anhydride linkages (C(=O)-O-C(=O))", atom_scan<anhydride>),
    count_row("ImineCount", "Imine groups (C=N)", bond_scan<imine>),
    count_row("OximeCount", "Oxime groups (C=N-OH)", atom_scan<oxime>),
    count_row("HydrazineCount", "Hydrazine groups (N-N with H)", bond_scan<hydrazine>),
    count_row("HydrazoneCount", "Hydrazone groups (C=N-N)", atom_scan<hydrazone>),
    count_row("AzoCount", "Azo groups (N=N)", bond_scan<azo>),
    count_row("AzideCount", "Azide groups (N=N=N)", atom_scan<azide>),
    count_row("DiazoCount", "Diazo groups (C=N=N)", atom_scan<diazo>),
    count_row("GuanidineCount", "Guanidine groups (N-C(=N)-N)", atom_scan<guanidine>),
    count_row("AmidineCount", "Amidine groups (N-C=N)", atom_scan<amidine>),
    count_row("QuatAmmoniumCount", "Quaternary ammonium (N+)", atom_scan<quaternary_ammonium>),
    count_row("NOxideCount", "N-oxide groups (N+-O-)", atom_scan<n_oxide>),
    count_row("SulfideCount", "Sulfide linkages (C-S-C)", atom_scan<sulfide>),
    count_row("DisulfideCount", "Disulfide linkages (S-S)", bond_scan<disulfide>),
    count_row("SulfoxideCount", "Sulfoxide groups (S=O)", atom_scan<sulfoxide>),
    count_row("SulfonamideCount", "Sulfonamide groups (S(=O)(=O)N)", atom_scan<sulfonamide>),
    count_row("SulfonicAcidCount", "Sulfonic acid groups (S(=O)(=O)OH)", atom_scan<sulfonic_acid>),
    count_row("SulfonateEsterCount", "Sulfonate ester groups (S(=O)(=O)OC)", atom_scan<sulfonate_ester>),
    count_row("EpoxideCount", "Epoxide rings (3-ring, 1O)",
              ring_type_scan<ring_type{3, aromaticity::not_tested, 2, 0, 1}>),
    count_row("PeroxideCount", "Peroxide linkages (O-O)", bond_scan<peroxide>),
    count_row("AcetalCount", "Acetal groups (C(OR)2)", atom_scan<acetal>),
    count_row("HemiacetalCount", "Hemiacetal groups (C(OH)(OR))", atom_scan<hemiacetal>),
    count_row("EnolCount", "Enol groups (C=C-OH)", atom_scan<enol>),
    count_row("UreaCount", "Urea groups (N-C(=O)-N)", atom_scan<urea>),
    count_row("ThioureaCount", "Thiourea groups (N-C(=S)-N)", atom_scan<thiourea>),
    count_row("CarbamateCount", "Carbamate groups (N-C(=O)-O)", atom_scan<carbamate>),
    count_row("IsocyanateCount", "Isocyanate groups (N=C=O)", atom_scan<isocyanate>),
    count_row("IsothiocyanateCount", "Isothiocyanate groups (N=C=S)", atom_scan<isothiocyanate>),
    count_row("PhosphateCount", "Phosphate groups (PO4)", atom_scan<phosphate>),
    count_row("PhosphonateCount", "Phosphonate groups (P(O)(O)C)", atom_scan<phosphonate>),
    count_row("BenzeneCount", "Benzene rings (C6 aromatic)", ring_type_scan<ring_type{6, aromaticity::record_flag, 6}>),
    count_row("PyridineCount", "Pyridine rings (6-ring, 1N)", ring_type_scan<ring_type{6, aromaticity::record_flag, 5, 1}>),
    count_row("PyrimidineCount", "Pyrimidine rings (6-ring, 2N)",
              ring_type_scan<ring_type{6, aromaticity::record_flag, 4, 2}>),
    count_row("PyrroleCount", "Pyrrole rings (5-ring, 1N)", ring_type_scan<ring_type{5, aromaticity::record_flag, 4, 1}>),
    count_row("FuranCount", "Furan rings (5-ring, 1O)", ring_type_scan<ring_type{5, aromaticity::record_flag, 4, 0, 1}>),
    count_row("ThiopheneCount", "Thiophene rings (5-ring, 1S)",
              ring_type_scan<ring_type{5, aromaticity::record_flag, 4, 0, 0, 1}>),
    count_row("ImidazoleCount", "Imidazole rings (5-ring, 2N)",
              ring_type_scan<ring_type{5, aromaticity::record_flag, 3, 2}>),
    count_row("OxazoleCount", "Oxazole rings (5-ring, N+O)",
              ring_type_scan<ring_type{5, aromaticity::record_flag, 3, 1, 1}>),
    count_row("ThiazoleCount", "Thiazole rings (5-ring, N+S)",
              ring_type_scan<ring_type{5, aromaticity::record_flag, 3, 1, 0, 1}>),
    count_row("TriazoleCount", "Triazole rings (5-ring, 3N)",
              ring_type_scan<ring_type{5, aromaticity::record_flag, 2, 3}>),
    count_row("TetrazoleCount", "Tetrazole rings (5-ring, 4N)",
              ring_type_scan<ring_type{5, aromaticity::record_flag, 1, 4}>),
    count_row("CyclopropaneCount", "Cyclopropane rings (C3 sat)",
              ring_type_scan<ring_type{3, aromaticity::no_aromatic_atom, 3}>),
    count_row("CyclobutaneCount", "Cyclobutane rings (C4 sat)",
              ring_type_scan<ring_type{4, aromaticity::no_aromatic_atom, 4}>),
    count_row("CyclopentaneCount", "Cyclopentane rings (C5 sat)",
              ring_type_scan<ring_type{5, aromaticity::no_aromatic_atom, 5}>),
    count_row("CyclohexaneCount", "Cyclohexane rings (C6 sat)",
              ring_type_scan<ring_type{6, aromaticity::no_aromatic_atom, 6}>),
    count_row("PiperidineCount", "Piperidine rings (6-ring, 1N sat)",
              ring_type_scan<ring_type{6, aromaticity::no_aromatic_atom, 5, 1}>),
    count_row("PiperazineCount", "Piperazine rings (6-ring, 2N sat)",
              ring_type_scan<ring_type{6, aromaticity::no_aromatic_atom, 4, 2}>),
    count_row("MorpholineCount", "Morpholine rings (6-ring, N+O sat)",
              ring_type_scan<ring_type{6, aromaticity::no_aromatic_atom, 4, 1, 1}>),
    count_row("PyrrolidineCount", "Pyrrolidine rings (5-ring, 1N sat)",
              ring_type_scan<ring_type{5, aromaticity::no_aromatic_atom, 4, 1}>),
    count_row("THFCount", "Tetrahydrofuran rings (5-ring, 1O sat)",
              ring_type_scan<ring_type{5, aromaticity::no_aromatic_atom, 4, 0, 1}>),
    count_row("AziridineCount", "Aziridine rings (3-ring, 1N)",
              ring_type_scan<ring_type{3, aromaticity::not_tested, 2, 1}>),
    count_row("LactamCount", "Lactam groups (cyclic amide)", compute_count<count_cyclic_carbonyls<ELEMENT_N>>),
    count_row("LactoneCount", "Lactone groups (cyclic ester)", compute_count<count_cyclic_carbonyls<ELEMENT_O>>),
    count_row("BetaLactamCount", "Beta-lactam rings (4-ring lactam)", ring_scan<beta_lactam>),
    count_row("VinylCount", "Vinyl groups (C=CH2)", bond_scan<vinyl>),
    count_row("AllylCount", "Allyl groups (C=C-CH2)", bond_scan<allyl>),
    count_row("BenzylCount", "Benzyl groups (Ar-CH2)", atom_scan<benzyl>),
    count_row("PhenylCount", "Phenyl attachments (Ar-R)", atom_scan<phenyl>),
};
static_assert(std::size(family) == 61);

}  // namespace

void register_functional_group_descriptors() { register_family_rows(family); }
