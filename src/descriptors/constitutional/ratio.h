// Ratio descriptors: element, hybridisation, ring, bond, charge, degree-class
// and mass ratios from one tally of the molecule over the family's own
// per-element tables.
#pragma once

#include <cstdint>

#include "core/molecule.h"
#include "zaret.h"

// One tally.  Counts are 64-bit: bracket hydrogen counts of up to INT32_MAX
// per atom are summed into all_atoms and hydrogen_atoms.  Sums over "all
// atoms" take in hydrogen atoms and the implicit hydrogens of heavy atoms;
// every other count is over heavy atoms only.
struct ratio_counters {
    int64_t all_atoms, heavy_atoms, hydrogen_atoms;
    int64_t carbon_atoms, nitrogen_atoms, oxygen_atoms, sulfur_atoms, phosphorus_atoms;
    int64_t fluorine_atoms, chlorine_atoms, bromine_atoms, iodine_atoms, halogen_atoms, hetero_atoms;

    int64_t sp3_atoms, sp2_atoms, sp_atoms, aromatic_atoms;
    int64_t ring_atoms, fused_ring_atoms, hetero_ring_atoms, rings, aromatic_rings, saturated_rings;

    int64_t bonds, single_bonds, double_bonds, triple_bonds, aromatic_bonds, ring_bonds, rotatable_bonds;

    int64_t charged_atoms, positive_atoms, negative_atoms, donors, acceptors;

    double en_sum, en_square_sum, en_max, en_min;  // en_min starts at 999, en_max at 0
    double mass, valence_electrons, ie_sum, vdw_volume;
    double halogen_mass, hydrogen_mass, polar_mass, tpsa, pi_electrons;

    int64_t terminal_atoms, linker_atoms, branch_atoms, buried_polar_atoms, buried_lipophilic_atoms;
    int64_t polar_atoms, lipophilic_atoms, chiral_carbons, conjugated_atoms, lone_pairs;
};

// Zeroes `counters` (en_min 999) and fills it from the molecule (not null).
void ratio_tally(const molecule_t *mol, ratio_counters *counters);

// (bonds - heavy atoms + 1) / heavy atoms: the compute function of both
// TopoComplexity and GraphCompactness.
int ratio_cyclomatic_density(const molecule_t *mol, descriptor_value_t *value);

inline constexpr int RATIO_DESCRIPTOR_COUNT = 60;
