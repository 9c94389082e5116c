// Two per-atom models of a molecule's electronic distribution: partial
// charges by partial equalisation of orbital electronegativity (PEOE, after
// Gasteiger and Marsili) and a simple electrotopological state.
//
// Both read the atom and bond records only; implicit hydrogens are not atoms
// here (they enter the E-state denominator through h_count).  Each fills a
// caller's array with one entry per atom, in atom order, and leaves it
// untouched for a molecule without atoms.
#pragma once

#include <array>
#include <cstdint>

#include "core/molecule.h"

inline constexpr int CHARGE_TABLE_ROWS = 54;  // atomic numbers 0 to 53
// Molecules of more atoms take the electronegativity-deviation charge.
inline constexpr int PEOE_SWEEP_ATOM_LIMIT = 1024;
inline constexpr int PEOE_SWEEPS = 6;

// Orbital electronegativity a0 + a1 q + a2 q^2 of an atom carrying charge q
// (peoe_tables.cpp); rows of zeros hold no parameters.
extern const std::array<std::array<double, 3>, CHARGE_TABLE_ROWS> charge_peoe_parameters;
// Pauling electronegativity; 0 where the table holds none.
extern const std::array<double, CHARGE_TABLE_ROWS> charge_electronegativity;
// E-state base value; 0 for hydrogen and for elements without one.
extern const std::array<double, CHARGE_TABLE_ROWS> charge_estate_base;

inline constexpr double CHARGE_DEFAULT_ELECTRONEGATIVITY = 2.55;  // carbon's
inline constexpr double CHARGE_DEFAULT_ESTATE_BASE = 2.0;

inline bool in_charge_table(int32_t element) { return element >= 1 && element < CHARGE_TABLE_ROWS; }

// Elements without parameters ("*", rows of zeros such as Li or Na, atomic
// numbers past the table) are charged as carbon.
inline const std::array<double, 3> &peoe_parameters_of(int32_t element) {
    if (in_charge_table(element)) {
        const std::array<double, 3> &row = charge_peoe_parameters[static_cast<size_t>(element)];
        if (row[0] != 0.0 || row[1] != 0.0 || row[2] != 0.0) return row;
    }
    return charge_peoe_parameters[6];
}

// Row of `element` in a table of per-element values with the lookup rules
// already applied, where row 0 ("*") holds the defaults and serves every
// atomic number outside the table as well: one comparison, no branch.
template <typename Row>
inline const Row &charge_row_of(const std::array<Row, CHARGE_TABLE_ROWS> &rows, int32_t element) {
    return rows[static_cast<uint32_t>(element) < CHARGE_TABLE_ROWS ? static_cast<size_t>(element) : 0];
}

// Electronegativity and E-state base by the rules below (peoe_tables.cpp).
struct charge_element_values {
    double electronegativity;
    double estate_base;
};
extern const std::array<charge_element_values, CHARGE_TABLE_ROWS> charge_element_rows;

// Elements 1 to 53 with a value above 0 take it, every other atomic number 2.55.
inline double charge_electronegativity_of(int32_t element) {
    return charge_row_of(charge_element_rows, element).electronegativity;
}

// Elements 1 to 53 take their row as stored, 0 included; "*" and atomic
// numbers past the table take the default.
inline double charge_estate_base_of(int32_t element) { return charge_row_of(charge_element_rows, element).estate_base; }

// Writes the partial charge of every atom into charges[0 .. atom_count - 1].
// Up to PEOE_SWEEP_ATOM_LIMIT atoms: six damped sweeps over the bond list,
// moving charge in place, so the result follows the bond order.  Above that:
// each atom's electronegativity deviation from the molecule's mean, / 10.
// The formal charge is not read: every atom starts uncharged.
void compute_peoe_charges(const molecule_t *mol, double *charges);

// Writes the E-state value of every atom into estate[0 .. atom_count - 1]:
// intrinsic value I = base (EN - 1) / (degree + h_count + listed hydrogens),
// or the base for an atom without listed neighbours, plus I - base_j for
// each listed neighbour j.
void compute_simple_estate(const molecule_t *mol, double *estate);
