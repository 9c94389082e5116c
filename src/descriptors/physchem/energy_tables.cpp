// Source: first ionisation energies, electron affinities, atomic masses, van der Waals radii, Pauling electronegativities, polarizabilities, molar refractivities and hydration contributions of the energy proxy family.
#include "descriptors/physchem/energy.h"

namespace {

// One listed element's eight values, in the same column order as the extern tables; element is the
// atomic number and selects the table row.
struct element_row {
    int32_t element;
    double ionization_energy, polarizability, hydration_contribution, molar_refractivity;
    double atomic_mass, vdw_radius, electronegativity, electron_affinity;
};

// Each atomic number must be below ENERGY_TABLE_ROWS to land in a row; every element not listed
// here is left at 0 in all eight tables, and resolved_rows reads 0 as "no value".
constexpr element_row listed_elements[] = {
    {1, 13.598, 0.667, 0.0, 1.057, 1.008, 1.2, 2.2, 0.754},
    {5, 8.298, 3.03, -5.0, 3.71, 10.811, 1.92, 2.04, 0.277},
    {6, 11.26, 1.76, 8.4, 2.503, 12.011, 1.7, 2.55, 1.262},
    {7, 14.534, 1.1, -20.0, 2.262, 14.007, 1.55, 3.04, -0.07},
    {8, 13.618, 0.802, -25.0, 1.607, 15.999, 1.52, 3.44, 1.461},
    {9, 17.422, 0.557, -15.0, 0.997, 18.998, 1.47, 3.98, 3.401},
    {14, 8.151, 5.38, 5.0, 6.84, 28.086, 2.1, 1.9, 1.389},
    {15, 10.486, 3.63, -10.0, 6.92, 30.974, 1.8, 2.19, 0.746},
    {16, 10.36, 2.9, -5.0, 7.365, 32.065, 1.8, 2.58, 2.077},
    {17, 12.967, 2.18, 5.0, 5.853, 35.453, 1.75, 3.16, 3.612},
    {33, 9.815, 4.31, 5.0, 6.28, 74.922, 1.85, 2.18, 0.804},
    {34, 9.752, 3.77, 3.0, 7.99, 78.96, 1.9, 2.55, 2.02},
    {35, 11.814, 3.05, 7.0, 8.927, 79.904, 1.85, 2.96, 3.364},
    {53, 10.451, 4.7, 10.0, 13.9, 126.904, 1.98, 2.66, 3.059},
};

// Scatters one column, chosen by pointer to member, into a table indexed by atomic number;
// unlisted rows keep the 0 from value-initialisation, e.g. for atomic_mass, table[6] is 12.011 and
// table[2] is 0.
constexpr std::array<double, ENERGY_TABLE_ROWS> by_atomic_number(double element_row::*field) {
    std::array<double, ENERGY_TABLE_ROWS> table{};
    for (const element_row &row : listed_elements) table[static_cast<size_t>(row.element)] = row.*field;
    return table;
}

}  // namespace

// constinit makes each table a compile-time constant, so it is already filled before any dynamic
// initialiser elsewhere can read it.
constinit const std::array<double, ENERGY_TABLE_ROWS> energy_ionization_energy =
    by_atomic_number(&element_row::ionization_energy);
constinit const std::array<double, ENERGY_TABLE_ROWS> energy_polarizability =
    by_atomic_number(&element_row::polarizability);
constinit const std::array<double, ENERGY_TABLE_ROWS> energy_hydration_contribution =
    by_atomic_number(&element_row::hydration_contribution);
constinit const std::array<double, ENERGY_TABLE_ROWS> energy_molar_refractivity =
    by_atomic_number(&element_row::molar_refractivity);
constinit const std::array<double, ENERGY_TABLE_ROWS> energy_atomic_mass = by_atomic_number(&element_row::atomic_mass);
constinit const std::array<double, ENERGY_TABLE_ROWS> energy_vdw_radius = by_atomic_number(&element_row::vdw_radius);
constinit const std::array<double, ENERGY_TABLE_ROWS> energy_electronegativity =
    by_atomic_number(&element_row::electronegativity);
constinit const std::array<double, ENERGY_TABLE_ROWS> energy_electron_affinity =
    by_atomic_number(&element_row::electron_affinity);

namespace {

// Builds energy_element_rows under the lookup rules in energy.h; it rebuilds every column locally
// because the exported tables are not constexpr and cannot be read in a constant expression.
constexpr std::array<energy_element_properties, ENERGY_TABLE_ROWS + 1> resolved_rows() {
    constexpr int carbon = 6;
    // A 0 entry is taken as missing and replaced by carbon's value, e.g. atomic number 2 gets
    // ionisation energy 11.26 and radius 1.7.
    auto with_default = [](const std::array<double, ENERGY_TABLE_ROWS> &table, size_t element) {
        return table[element] != 0.0 ? table[element] : table[carbon];
    };
    std::array<energy_element_properties, ENERGY_TABLE_ROWS + 1> rows{};
    const std::array<double, ENERGY_TABLE_ROWS> ionization = by_atomic_number(&element_row::ionization_energy);
    const std::array<double, ENERGY_TABLE_ROWS> polarizability = by_atomic_number(&element_row::polarizability);
    const std::array<double, ENERGY_TABLE_ROWS> hydration = by_atomic_number(&element_row::hydration_contribution);
    const std::array<double, ENERGY_TABLE_ROWS> refractivity = by_atomic_number(&element_row::molar_refractivity);
    const std::array<double, ENERGY_TABLE_ROWS> mass = by_atomic_number(&element_row::atomic_mass);
    const std::array<double, ENERGY_TABLE_ROWS> radius = by_atomic_number(&element_row::vdw_radius);
    const std::array<double, ENERGY_TABLE_ROWS> electronegativity = by_atomic_number(&element_row::electronegativity);
    const std::array<double, ENERGY_TABLE_ROWS> affinity = by_atomic_number(&element_row::electron_affinity);
    // z runs to ENERGY_TABLE_ROWS inclusive so that the extra last row, the catch-all for unlisted
    // atomic numbers, is filled as well.
    for (size_t z = 0; z <= ENERGY_TABLE_ROWS; ++z) {
        // Row 0 ("*") is never read: atomic number 0 takes the last row.
        const bool listed = z >= 1 && z < ENERGY_TABLE_ROWS;
        // Out-of-range numbers read carbon's column row, so the catch-all row holds carbon's six
        // defaulted values, while hydration and electron affinity test listed directly and get 0
        // there.
        const size_t row = listed ? z : static_cast<size_t>(carbon);
        rows[z] = {
            .ionization_energy = with_default(ionization, row),
            .polarizability = with_default(polarizability, row),
            .hydration_contribution = listed ? hydration[z] : 0.0,
            .molar_refractivity = with_default(refractivity, row),
            .atomic_mass = with_default(mass, row),
            .vdw_radius = with_default(radius, row),
            .electronegativity = with_default(electronegativity, row),
            .electron_affinity = listed ? affinity[z] : 0.0,
        };
    }
    return rows;
}

}  // namespace

// energy_properties_of sends 0, negative numbers and 54 and above alike to the last row, e.g.
// element 60 gets carbon's mass 12.011.
constinit const std::array<energy_element_properties, ENERGY_TABLE_ROWS + 1> energy_element_rows = resolved_rows();
