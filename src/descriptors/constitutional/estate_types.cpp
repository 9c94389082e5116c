// E-state atom types: each of the 34 counts is the number of atoms that meet
// every condition of one row of the type table.  Rows are tested on their
// own, so an atom may fall under two types (C=[OH+]: a hydroxyl and a
// carbonyl oxygen) or under none (the middle carbon of an allene).  The type
// codes in the names are labels; the rows decide what is counted.
#include "descriptors/constitutional/estate_types.h"

#include <array>
#include <cstdint>
#include <limits>
#include <utility>

#include "core/elements.h"
#include "core/scratch.h"
#include "descriptors/atom_environment.h"
#include "descriptors/families.h"
#include "descriptors/registry/family_table.h"

namespace {

enum class aromatic_rule : uint8_t { any, aromatic, non_aromatic };

enum class bond_rule : uint8_t {
    any,
    saturated,            // no listed bond of type 2, 3 or 4
    double_bond,          // a listed bond of type BOND_DOUBLE
    triple_bond,          // a listed bond of type BOND_TRIPLE
    positive_charge,      // formal charge above 0; bonds not read
    one_oxygen_double,    // exactly 1 oxygen neighbour joined by BOND_DOUBLE
    two_oxygens_double,   // exactly 2 such oxygen neighbours
};

// A closed range of counts; `any_count` tests nothing.
struct count_range {
    int64_t least;
    int64_t most;
    constexpr bool operator==(const count_range &) const = default;
};
constexpr count_range any_count{0, std::numeric_limits<int64_t>::max()};
constexpr count_range exactly(int64_t n) { return {n, n}; }
constexpr count_range at_least(int64_t n) { return {n, std::numeric_limits<int64_t>::max()}; }

struct atom_type {
    const char *name;
    const char *description;
    int32_t element;
    aromatic_rule aromatic;
    bond_rule bonds;
    count_range heavy_degree;
    count_range hydrogens;  // total hydrogens: h_count plus hydrogen neighbours
};

using enum aromatic_rule;
constexpr int32_t C = ELEMENT_C, N = ELEMENT_N, O = ELEMENT_O, S = ELEMENT_S;

constexpr atom_type atom_types[] = {
    {"EState_ssCH3", "sp3 CH3 (methyl)", C, non_aromatic, bond_rule::saturated, exactly(1), exactly(3)},
    {"EState_ssCH2", "sp3 CH2 (methylene)", C, non_aromatic, bond_rule::saturated, exactly(2), exactly(2)},
    {"EState_sssCH", "sp3 CH (methine)", C, non_aromatic, bond_rule::saturated, exactly(3), exactly(1)},
    {"EState_ssssC", "sp3 quaternary C", C, non_aromatic, bond_rule::saturated, exactly(4), exactly(0)},
    {"EState_dCH2", "sp2 =CH2 (terminal alkene)", C, non_aromatic, bond_rule::double_bond, exactly(1), exactly(2)},
    {"EState_dsCH", "sp2 =CH- (internal alkene)", C, non_aromatic, bond_rule::double_bond, exactly(2), exactly(1)},
    {"EState_dssC", "sp2 =C< (substituted)", C, non_aromatic, bond_rule::double_bond, exactly(3), exactly(0)},
    {"EState_aaCH", "aromatic CH", C, aromatic, bond_rule::any, any_count, at_least(1)},
    {"EState_aasC", "aromatic C-R", C, aromatic, bond_rule::any, at_least(3), exactly(0)},
    {"EState_tCH", "sp CH (alkyne)", C, any, bond_rule::triple_bond, any_count, at_least(1)},
    {"EState_tsC", "sp C (internal alkyne)", C, any, bond_rule::triple_bond, any_count, exactly(0)},
    {"EState_sNH3", "sp3 NH3+ (charged)", N, any, bond_rule::positive_charge, any_count, exactly(3)},
    {"EState_sNH2", "sp3 -NH2 (primary amine)", N, non_aromatic, bond_rule::saturated, exactly(1), exactly(2)},
    {"EState_ssNH", "sp3 >NH (secondary amine)", N, non_aromatic, bond_rule::saturated, exactly(2), exactly(1)},
    {"EState_sssN", "sp3 >N- (tertiary amine)", N, non_aromatic, bond_rule::saturated, exactly(3), exactly(0)},
    {"EState_dNH", "sp2 =NH (imine)", N, non_aromatic, bond_rule::double_bond, any_count, at_least(1)},
    {"EState_dsN", "sp2 =N- (imine)", N, non_aromatic, bond_rule::double_bond, exactly(2), exactly(0)},
    {"EState_aaNH", "aromatic NH (pyrrole)", N, aromatic, bond_rule::any, any_count, at_least(1)},
    {"EState_aaN", "aromatic N (pyridine)", N, aromatic, bond_rule::any, any_count, exactly(0)},
    {"EState_tN", "sp N (nitrile)", N, any, bond_rule::triple_bond, any_count, any_count},
    {"EState_sOH", "-OH (hydroxyl)", O, any, bond_rule::any, exactly(1), exactly(1)},
    {"EState_ssO", "-O- (ether)", O, non_aromatic, bond_rule::saturated, exactly(2), exactly(0)},
    {"EState_dO", "=O (carbonyl)", O, non_aromatic, bond_rule::double_bond, exactly(1), any_count},
    {"EState_aaO", "aromatic O (furan)", O, aromatic, bond_rule::any, any_count, any_count},
    {"EState_sSH", "-SH (thiol)", S, any, bond_rule::any, exactly(1), exactly(1)},
    {"EState_ssS", "-S- (thioether)", S, non_aromatic, bond_rule::saturated, exactly(2), any_count},
    {"EState_dS", "=S (thione)", S, non_aromatic, bond_rule::double_bond, exactly(1), any_count},
    {"EState_aaS", "aromatic S (thiophene)", S, aromatic, bond_rule::any, any_count, any_count},
    {"EState_dssS", "sulfoxide S", S, any, bond_rule::one_oxygen_double, exactly(3), any_count},
    {"EState_ddssS", "sulfone S", S, any, bond_rule::two_oxygens_double, any_count, any_count},
    {"EState_sF", "fluorine", ELEMENT_F, any, bond_rule::any, any_count, any_count},
    {"EState_sCl", "chlorine", ELEMENT_CL, any, bond_rule::any, any_count, any_count},
    {"EState_sBr", "bromine", ELEMENT_BR, any, bond_rule::any, any_count, any_count},
    {"EState_sI", "iodine", ELEMENT_I, any, bond_rule::any, any_count, any_count},
};
constexpr int ATOM_TYPE_COUNT = static_cast<int>(std::size(atom_types));
static_assert(ATOM_TYPE_COUNT == 34);

// The halogen rows close the table, in this order.
constexpr int FLUORINE_ROW = 30, CHLORINE_ROW = 31, BROMINE_ROW = 32, IODINE_ROW = 33;
static_assert(atom_types[FLUORINE_ROW].element == ELEMENT_F && atom_types[CHLORINE_ROW].element == ELEMENT_CL &&
              atom_types[BROMINE_ROW].element == ELEMENT_BR && atom_types[IODINE_ROW].element == ELEMENT_I);

bool within(int64_t n, const count_range &range) { return n >= range.least && n <= range.most; }
constexpr bool is_exact(const count_range &range) { return range.least == range.most; }

// The bond rule of row `Row` over the atom's listed bonds.
template <int Row>
bool bonds_pass(const molecule_t *mol, const atom_t &atom) {
    constexpr bond_rule rule = atom_types[Row].bonds;
    if constexpr (rule == bond_rule::any || rule == bond_rule::positive_charge) {
        return true;  // the charge is read with the atom record
    } else {
        int oxygens_double = 0;
        const int32_t listed = listed_degree(atom);
        for (int k = 0; k < listed; ++k) {
            const int32_t type = mol->bonds[atom.neighbor_bonds[k]].type;
            if constexpr (rule == bond_rule::saturated) {
                if (type == BOND_DOUBLE || type == BOND_TRIPLE || type == BOND_AROMATIC) return false;
            } else if constexpr (rule == bond_rule::double_bond) {
                if (type == BOND_DOUBLE) return true;
            } else if constexpr (rule == bond_rule::triple_bond) {
                if (type == BOND_TRIPLE) return true;
            } else {
                oxygens_double += type == BOND_DOUBLE && mol->atoms[atom.neighbors[k]].element == ELEMENT_O;
            }
        }
        if constexpr (rule == bond_rule::saturated) return true;
        else if constexpr (rule == bond_rule::one_oxygen_double) return oxygens_double == 1;
        else if constexpr (rule == bond_rule::two_oxygens_double) return oxygens_double == 2;
        else return false;
    }
}

// Heavy degree and total hydrogens of row `Row`.  Every listed neighbour is
// heavy or a hydrogen atom, so the heavy degree also gives the total
// hydrogens.
template <int Row>
bool degree_and_hydrogens_pass(const molecule_t *mol, const atom_t &atom) {
    constexpr atom_type type = atom_types[Row];
    if constexpr (type.heavy_degree == any_count && type.hydrogens == any_count) {
        return true;
    } else {
        const int heavy_degree = count_heavy_neighbors(mol, &atom);
        const int64_t hydrogens = int64_t{atom.h_count} + (listed_degree(atom) - heavy_degree);
        return within(heavy_degree, type.heavy_degree) && within(hydrogens, type.hydrogens);
    }
}

// What the atom record alone decides, in one branch-free test: element,
// aromatic flag, charge, and, for a row that fixes both the heavy degree and
// the hydrogens, their sum (always the listed degree plus h_count).
template <int Row>
bool record_passes(const atom_t &atom) {
    constexpr atom_type type = atom_types[Row];
    bool pass = atom.element == type.element;
    if constexpr (type.aromatic == aromatic_rule::aromatic) pass &= atom.aromatic != 0;
    if constexpr (type.aromatic == aromatic_rule::non_aromatic) pass &= atom.aromatic == 0;
    if constexpr (type.bonds == bond_rule::positive_charge) pass &= atom.formal_charge > 0;
    if constexpr (is_exact(type.heavy_degree) && is_exact(type.hydrogens)) {
        pass &= listed_degree(atom) + int64_t{atom.h_count} == type.heavy_degree.least + type.hydrogens.least;
    }
    return pass;
}

// The record first, then the two walks over the neighbours, the more
// selective first: a double or triple bond is rarer than a degree and
// hydrogen count, saturation commoner.
template <int Row>
bool is_of_type(const molecule_t *mol, const atom_t &atom) {
    // Rows of elements rarer than carbon reject most atoms at the element;
    // carbon rows take the whole record test without a branch.
    if constexpr (atom_types[Row].element != ELEMENT_C) {
        if (atom.element != atom_types[Row].element) return false;
    }
    if (!record_passes<Row>(atom)) return false;
    if constexpr (atom_types[Row].bonds == bond_rule::saturated) {
        return degree_and_hydrogens_pass<Row>(mol, atom) && bonds_pass<Row>(mol, atom);
    } else {
        return bonds_pass<Row>(mol, atom) && degree_and_hydrogens_pass<Row>(mol, atom);
    }
}

template <int Row>
int count_atoms_of_type(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    int64_t count = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) count += is_of_type<Row>(mol, mol->atoms[i]);
    value->i = count;
    return ZARET_OK;
}

}  // namespace

int count_fluorine_atoms(const molecule_t *mol, descriptor_value_t *value) {
    return count_atoms_of_type<FLUORINE_ROW>(mol, value);
}
int count_chlorine_atoms(const molecule_t *mol, descriptor_value_t *value) {
    return count_atoms_of_type<CHLORINE_ROW>(mol, value);
}
int count_bromine_atoms(const molecule_t *mol, descriptor_value_t *value) {
    return count_atoms_of_type<BROMINE_ROW>(mol, value);
}
int count_iodine_atoms(const molecule_t *mol, descriptor_value_t *value) {
    return count_atoms_of_type<IODINE_ROW>(mol, value);
}

namespace {

// The carbon, nitrogen, oxygen and sulfur rows, counted in one pass per
// molecule into the thread's block: each atom is tried only against the
// rows of its own element, with the same tests the rows' own scans make.
constexpr int BLOCK_ROWS = FLUORINE_ROW;
static_assert(FLUORINE_ROW + 4 == ATOM_TYPE_COUNT);

template <size_t... Rows>
void count_rows_of_element(const molecule_t *mol, const atom_t &atom, int64_t *counts, std::index_sequence<Rows...>) {
    ((atom.element == atom_types[Rows].element ? void(counts[Rows] += is_of_type<static_cast<int>(Rows)>(mol, atom))
                                                : void()),
     ...);
}

int count_all_types(const molecule_t *mol, descriptor_value_t *values) {
    int64_t counts[BLOCK_ROWS] = {};
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        const int32_t element = atom.element;
        if (element != ELEMENT_C && element != ELEMENT_N && element != ELEMENT_O && element != ELEMENT_S) continue;
        count_rows_of_element(mol, atom, counts, std::make_index_sequence<BLOCK_ROWS>());
    }
    for (int row = 0; row < BLOCK_ROWS; ++row) values[row].i = counts[row];
    return 0;
}

const descriptor_value_t *type_counts_refresh(const molecule_t *mol, int *status) {
    result_block<BLOCK_ROWS> &block = scratch_block()->estate_types;
    *status = refresh_result_block(block, mol, count_all_types);
    return *status == 0 ? block.values : nullptr;
}

// The halogen rows register the named functions, the very ones the MQN
// numbers register, so both names always give one value.
template <int Row>
constexpr descriptor_compute_fn compute_of() {
    if constexpr (Row == FLUORINE_ROW) return count_fluorine_atoms;
    else if constexpr (Row == CHLORINE_ROW) return count_chlorine_atoms;
    else if constexpr (Row == BROMINE_ROW) return count_bromine_atoms;
    else if constexpr (Row == IODINE_ROW) return count_iodine_atoms;
    else return compute_from_block<type_counts_refresh, Row>;
}

template <size_t... Rows>
constexpr std::array<family_row, sizeof...(Rows)> family_rows(std::index_sequence<Rows...>) {
    return {{{atom_types[Rows].name, atom_types[Rows].description, 0, DESC_VALUE_INT,
              compute_of<static_cast<int>(Rows)>()}...}};
}

constexpr auto family = family_rows(std::make_index_sequence<ATOM_TYPE_COUNT>());

}  // namespace

void register_estate_type_descriptors() { register_family_rows(family); }
