// Source: standard atomic masses, Pauling electronegativities, electron affinities and first ionization potentials (eV), and atomic polarizabilities; 0 marks an element without a value.
#include "descriptors/constitutional/aromatic.h"

namespace {

// One element's values, placed in its row of each table below.
struct element_row {
    int z;
    double mass, electronegativity, electron_affinity, ionization_potential, polarizability;
};

constexpr element_row rows[] = {
    {1, 1.008, 2.2, 0.75, 13.6, 0.667},    // H
    {6, 12.011, 2.55, 1.26, 11.26, 1.76},  // C
    {7, 14.007, 3.04, -0.07, 14.53, 1.1},  // N
    {8, 15.999, 3.44, 1.46, 13.62, 0.802}, // O
    {9, 18.998, 3.98, 3.4, 17.42, 0.557},  // F
    {15, 30.974, 2.19, 0.75, 10.49, 3.63}, // P
    {16, 32.065, 2.58, 2.08, 10.36, 2.9},  // S
    {34, 78.96, 2.55, 2.02, 9.75, 3.77},   // Se
};

constexpr std::array<double, AROMATIC_TABLE_ROWS> column(double element_row::*field) {
    std::array<double, AROMATIC_TABLE_ROWS> table{};
    for (const element_row &row : rows) table[static_cast<size_t>(row.z)] = row.*field;
    return table;
}

}  // namespace

const std::array<double, AROMATIC_TABLE_ROWS> aromatic_atomic_mass = column(&element_row::mass);
const std::array<double, AROMATIC_TABLE_ROWS> aromatic_electronegativity = column(&element_row::electronegativity);
const std::array<double, AROMATIC_TABLE_ROWS> aromatic_electron_affinity = column(&element_row::electron_affinity);
const std::array<double, AROMATIC_TABLE_ROWS> aromatic_ionization_potential =
    column(&element_row::ionization_potential);
const std::array<double, AROMATIC_TABLE_ROWS> aromatic_polarizability = column(&element_row::polarizability);
