// Fc fraction descriptors: mass fractions of elements, fractions of heavy
// atoms whose element properties pass a threshold, bond fractions by
// polarity and kind, and property sums per heavy atom or per unit of mass.
// Every value comes from one profile of the molecule over the family's own
// element table.
#pragma once

#include <array>
#include <cstdint>

#include "core/molecule.h"
#include "zaret.h"

// Class bits of an element row.
enum fc_element_flag : uint8_t {
    FC_FLAG_HALOGEN = 1,    // F, Cl, Br, I, At, Ts
    FC_FLAG_HETERO = 2,     // every element from helium on except carbon
    FC_FLAG_HEAVY = 4,      // atomic numbers 10 and above
    FC_FLAG_METALLOID = 8,  // B, Si, Ge, As, Se, Sb, Te, Po
};

struct fc_element_record {
    double mass;
    double electronegativity;  // Pauling; 0 where none is known (He, Ne, Ar, ...)
    double covalent_radius;    // Å
    double vdw_volume;         // Å³
    double polarizability;     // Å³
    double ionization_energy;  // first, eV
    double electron_affinity;  // eV, may be negative
    int8_t max_oxidation_state;
    int8_t valence_electrons;
    uint8_t flags;
};

// Indexed by atomic number 1 to 118; row 0 repeats carbon, the row taken by
// "*" and by any atomic number outside 1 to 118 (see fc_element_of).
inline constexpr int FC_ELEMENT_ROWS = 119;
extern const std::array<fc_element_record, FC_ELEMENT_ROWS> fc_element_properties;

inline const fc_element_record &fc_element_of(int32_t element) {
    return element >= 1 && element < FC_ELEMENT_ROWS ? fc_element_properties[element] : fc_element_properties[6];
}

enum fc_hybridisation : uint8_t {
    FC_HYB_NONE = 0,  // hydrogen atom
    FC_HYB_SP = 1,
    FC_HYB_SP2 = 2,
    FC_HYB_SP3 = 3,
};

// From the atom's listed double and triple bonds and its aromatic flag.
fc_hybridisation fc_atom_hybridisation(const molecule_t *mol, const atom_t &atom);

// One profile.  Counts are 64-bit: bracket hydrogen counts of up to
// INT32_MAX per atom are summed into all_atoms.
struct fc_counters {
    int64_t heavy_atoms;
    int64_t all_atoms;  // heavy atoms plus every atom's h_count
    double mass;        // heavy atoms plus 1.008 per h_count; hydrogen atoms carry none

    double mass_c, mass_n, mass_o, mass_s, mass_f, mass_cl, mass_br, mass_i, mass_halogen, mass_hetero;
    int64_t halogen_atoms, hetero_atoms;

    double en_sum, en_mass_sum, vdw_mass_sum, rcov_mass_sum;
    double en_mean;

    // Threshold counts over heavy atoms.
    int64_t polar_atoms, apolar_atoms, en_high_atoms, en_above_mean_atoms, en_not_above_mean_atoms;
    int64_t small_radius_atoms, large_radius_atoms, small_vdw_atoms, large_vdw_atoms;
    int64_t low_polz_atoms, high_polz_atoms, high_ea_atoms, low_ea_atoms;
    int64_t odd_ie_atoms, heavy_low_ie_atoms, even_valence_atoms, high_ox_atoms, ox_en_atoms;
    int64_t metalloid_atoms, hetero_polar_atoms, nonhetero_high_ea_atoms, hetero_low_polz_atoms;
    int64_t heavy_flag_atoms;  // atoms whose row carries FC_FLAG_HEAVY

    // Structure counts over heavy atoms.
    int64_t aromatic_atoms, ring_atoms, bridge_atoms, charged_atoms, positive_atoms, negative_atoms;
    int64_t donors, acceptors, sp2_atoms, heavy_sp3_atoms, sp2_polar_atoms;

    // bond_count is every bond; the rest count bonds between heavy atoms.
    int64_t bond_count;
    int64_t polar_bonds, nonpolar_bonds, high_en_bonds, c_c_bonds, c_c_sp3_bonds, c_c_sp2_bonds;
    int64_t bond_order_sum, heavy_polar_bonds, halogen_polar_bonds;
    int64_t bonds_c, multiple_bonds_c, bonds_n, multiple_bonds_n, bonds_o, multiple_bonds_o;
    int64_t bonds_s, multiple_bonds_s, bonds_p, multiple_bonds_p;
};

// Zeroes `counters` and fills it from the molecule (not null).
void fc_atom_profile(const molecule_t *mol, fc_counters *counters);

inline constexpr int FC_DESCRIPTOR_COUNT = 61;
