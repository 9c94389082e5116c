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

// A table value of elements 1 to 53 where it is above 0, else `fallback`.
inline double charge_table_value(const std::array<double, CHARGE_TABLE_ROWS> &table, int32_t element,
                                 double fallback) {
    if (in_charge_table(element)) {
        const double value = table[static_cast<size_t>(element)];
        if (value > 0.0) return value;
    }
    return fallback;
}

inline double charge_electronegativity_of(int32_t element) {
    return charge_table_value(charge_electronegativity, element, CHARGE_DEFAULT_ELECTRONEGATIVITY);
}

// Elements 1 to 53 take their row as stored, 0 included; "*" and atomic
// numbers past the table take the default.
inline double charge_estate_base_of(int32_t element) {
    return in_charge_table(element) ? charge_estate_base[static_cast<size_t>(element)] : CHARGE_DEFAULT_ESTATE_BASE;
}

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
