// Element rows of the property distribution descriptors: the family's fixed reference values (masses, Pauling electronegativities, polarizabilities, ionisation energies and electron affinities in eV, vdW volumes, valence electrons).
#include "descriptors/physchem/distributions.h"

namespace {

// One element's reference values under its atomic number z. column() writes each field at index z
// of a 54-entry table, so z has to stay below DISTRIBUTION_TABLE_ROWS. Because the tables are
// constexpr, a larger z fails at compile time.
struct element_row {
    int z;
    double mass, electronegativity, polarizability, ionization_potential, electron_affinity, vdw_volume,
        valence_electrons;
};

// A 0 holds no value (magnesium's and zinc's electron affinities).
constexpr element_row rows[] = {
    {3, 6.941, 0.98, 24.3, 5.392, 0.618, 22.28, 1},
    {5, 10.811, 2.04, 3.03, 8.298, 0.277, 17.87, 3},
    {6, 12.011, 2.55, 1.76, 11.26, 1.262, 20.58, 4},
    {7, 14.007, 3.04, 1.1, 14.534, -0.07, 15.6, 5},
    {8, 15.999, 3.44, 0.802, 13.618, 1.461, 14.71, 6},
    {9, 18.998, 3.98, 0.557, 17.422, 3.401, 13.31, 7},
    {11, 22.99, 0.93, 24.1, 5.139, 0.548, 38.79, 1},
    {12, 24.305, 1.31, 10.6, 7.646, 0, 25.08, 2},
    {14, 28.086, 1.9, 5.38, 8.151, 1.389, 38.79, 4},
    {15, 30.974, 2.19, 3.63, 10.486, 0.746, 24.43, 5},
    {16, 32.065, 2.58, 2.9, 10.36, 2.077, 24.43, 6},
    {17, 35.453, 3.16, 2.18, 12.967, 3.612, 22.45, 7},
    {19, 39.098, 0.82, 43.4, 4.341, 0.501, 76.73, 1},
    {20, 40.078, 1, 22.8, 6.113, 0.024, 53.81, 2},
    {26, 55.845, 1.83, 8.4, 7.902, 0.151, 25.72, 2},
    {29, 63.546, 1.9, 6.2, 7.726, 1.235, 25.72, 1},
    {30, 65.38, 1.65, 5.75, 9.394, 0, 21.19, 2},
    {33, 74.922, 2.18, 4.31, 9.815, 0.804, 26.52, 5},
    {34, 78.96, 2.55, 3.77, 9.752, 2.021, 28.73, 6},
    {35, 79.904, 2.96, 3.05, 11.814, 3.364, 26.52, 7},
    {53, 126.904, 2.66, 4.7, 10.451, 3.059, 32.52, 7},
};

// Builds one property's table from a member pointer. The table starts all zero, so row 0 and every
// atomic number without a row hold the 0 that property_value in distributions.cpp replaces with
// the property default. A repeated z would overwrite the earlier row.
constexpr distribution_table column(double element_row::*field) {
    distribution_table table{};
    for (const element_row &row : rows) table[row.z] = row.*field;
    return table;
}

}  // namespace

// Every table is filled from the same rows at compile time. For example,
// distribution_atomic_mass[6] is 12.011, while [4] has no row and stays 0.
constexpr distribution_table distribution_atomic_mass = column(&element_row::mass);
constexpr distribution_table distribution_electronegativity = column(&element_row::electronegativity);
constexpr distribution_table distribution_polarizability = column(&element_row::polarizability);
constexpr distribution_table distribution_ionization_potential = column(&element_row::ionization_potential);
// Nitrogen's -0.07 is kept as a value. Magnesium's and zinc's 0 is not, and reads as the default
// 1.26.
constexpr distribution_table distribution_electron_affinity = column(&element_row::electron_affinity);
constexpr distribution_table distribution_vdw_volume = column(&element_row::vdw_volume);
constexpr distribution_table distribution_valence_electrons = column(&element_row::valence_electrons);

// The order here is the property order: property k's six statistics go to result slots 6k to 6k+5.
// Swapping two entries swaps the values behind their descriptor names.
// distribution_property_defaults has to follow the same order.
constexpr std::array<const distribution_table *, DISTRIBUTION_PROPERTIES> distribution_property_tables = {
    &distribution_atomic_mass,          &distribution_electronegativity, &distribution_polarizability,
    &distribution_ionization_potential, &distribution_electron_affinity, &distribution_vdw_volume,
    &distribution_valence_electrons,
};

// The carbon values, except an electron affinity of 1.26 where carbon's row has 1.262.
constexpr std::array<double, DISTRIBUTION_PROPERTIES> distribution_property_defaults = {
    12.011, 2.55, 1.76, 11.26, 1.26, 20.58, 4,
};
