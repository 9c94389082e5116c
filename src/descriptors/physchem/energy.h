// Energy proxy descriptors (category 5): additive solvation, polarizability,
// ionisation and electron-affinity proxies, conceptual-DFT indices,
// Hansen-like solubility terms, one-dimensional distributions along the atom
// order and flexibility measures.  Registration and the batch routine are
// declared in descriptors/families.h.
#pragma once

#include <array>
#include <cstdint>

#include "core/molecule.h"

inline constexpr int ENERGY_TABLE_ROWS = 54;  // atomic numbers 0 to 53
inline constexpr int ENERGY_DESCRIPTOR_COUNT = 30;

// Per-element tables (energy_tables.cpp): ionisation energy and electron
// affinity in eV, mass in atomic mass units, van der Waals radius in
// angstrom.  Rows of elements without values hold 0.
extern const std::array<double, ENERGY_TABLE_ROWS> energy_ionization_energy;
extern const std::array<double, ENERGY_TABLE_ROWS> energy_polarizability;
extern const std::array<double, ENERGY_TABLE_ROWS> energy_hydration_contribution;
extern const std::array<double, ENERGY_TABLE_ROWS> energy_molar_refractivity;
extern const std::array<double, ENERGY_TABLE_ROWS> energy_atomic_mass;
extern const std::array<double, ENERGY_TABLE_ROWS> energy_vdw_radius;
extern const std::array<double, ENERGY_TABLE_ROWS> energy_electronegativity;
extern const std::array<double, ENERGY_TABLE_ROWS> energy_electron_affinity;

// One element's eight values with the lookup rules applied: elements 1 to 53
// take their rows, where the ionisation energy, polarizability, molar
// refractivity, mass, radius or electronegativity is 0 carbon's value instead;
// every other atomic number ("*", 54 and above) takes carbon's six values and
// no hydration contribution or electron affinity.
struct energy_element_properties {
    double ionization_energy;
    double polarizability;
    double hydration_contribution;
    double molar_refractivity;
    double atomic_mass;
    double vdw_radius;
    double electronegativity;
    double electron_affinity;
};

// Rows 1 to 53 by atomic number; row ENERGY_TABLE_ROWS serves every other one.
extern const std::array<energy_element_properties, ENERGY_TABLE_ROWS + 1> energy_element_rows;

inline const energy_element_properties &energy_properties_of(int32_t element) {
    const bool listed = element >= 1 && element < ENERGY_TABLE_ROWS;
    return energy_element_rows[listed ? static_cast<size_t>(element) : ENERGY_TABLE_ROWS];
}

// Sums and counts over one molecule, filled by energy_atom_sums.  The
// all-atom sums include hydrogen atoms written as atoms and, with the
// hydrogen row, the implicit hydrogens of the other atoms.
struct energy_profile {
    int64_t total_atoms;  // atoms plus implicit hydrogens: 64 bits, h_count may reach INT32_MAX
    int32_t rotatable_bonds;
    int32_t ring_atoms;
    int32_t double_bonds;  // BOND_DOUBLE only; aromatic bonds do not count
    int32_t polar_atoms;   // N, O, F, S
    int32_t hydrophobic_atoms;  // C, Cl, Br, I
    double born_sum;  // EN^2 / r over the non-hydrogen atoms
    double vdw_radius_sum;
    double polarizability_sum;
    double molar_refractivity_sum;
    double ionization_energy_sum;
    double electron_affinity_sum;
    double hydration_sum;  // non-hydrogen atoms only
    double mass_sum;
    double polar_mass_sum;
    // |EN_i - EN_j| for each listed neighbour j of a non-hydrogen atom i with
    // j > i: a bond to a hydrogen atom counts only when the hydrogen comes later.
    double bond_electronegativity_difference_sum;
};

// Zero-fills `profile` and fills it in one pass over the atoms and one over
// the bonds.
void energy_atom_sums(const molecule_t *mol, energy_profile *profile);

// HansenDispersion: polarizabilities of the non-hydrogen atoms.  -1 for a
// null pointer, else 0.
int hansen_dispersion_sum(const molecule_t *mol, double *sum);
// HansenPolar: EN - 2.55 over the atoms that are neither hydrogen nor carbon.
int hansen_polar_sum(const molecule_t *mol, double *sum);
