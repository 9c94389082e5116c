// The partial charge family: 30 statistics of a molecule's PEOE charges,
// electronegativities, E-state values, polarizabilities and molar
// refractivities (category 3).  Registration and the batch routine are
// declared in descriptors/families.h.
#pragma once

#include <array>
#include <cstdint>

#include "descriptors/physchem/peoe.h"

inline constexpr int CHARGE_DESCRIPTOR_COUNT = 30;

// Atomic polarizability and molar refractivity (partial_charges_tables.cpp);
// 0 where the table holds none.
extern const std::array<double, CHARGE_TABLE_ROWS> charge_polarizability;
extern const std::array<double, CHARGE_TABLE_ROWS> charge_molar_refractivity;

// Elements without a value ("*", atomic numbers past the table, empty rows)
// take carbon's.
inline constexpr double CHARGE_DEFAULT_POLARIZABILITY = 1.76;
inline constexpr double CHARGE_DEFAULT_MOLAR_REFRACTIVITY = 2.503;

// Both values by those rules (partial_charges_tables.cpp).
struct charge_atom_values {
    double polarizability;
    double molar_refractivity;
};
extern const std::array<charge_atom_values, CHARGE_TABLE_ROWS> charge_atom_rows;

inline double charge_polarizability_of(int32_t element) { return charge_row_of(charge_atom_rows, element).polarizability; }

inline double charge_molar_refractivity_of(int32_t element) {
    return charge_row_of(charge_atom_rows, element).molar_refractivity;
}
