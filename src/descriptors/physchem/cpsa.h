// Charged partial surface areas: the heavy-atom surface (full sphere areas,
// surface_rules.h) split by rule charge, hydrogen-bonding role, rule logP and
// element class, and four element properties.  Each accumulator zero-fills
// its record and makes one pass over the atoms in index order, hydrogen atoms
// skipped (register_cpsa_descriptors is declared in descriptors/families.h).
#pragma once

#include <cstdint>

#include "core/molecule.h"

// Comparisons are strict, on doubles: fluorine's -0.20 is neither below
// -0.2 nor weakly polar.
struct cpsa_charge_sums {
    double positive_area;       // q above 0
    double negative_area;       // q of 0 or below
    double above_0_2_area;
    double below_minus_0_2_area;
    double above_0_3_area;
    double below_minus_0_3_area;
    double near_neutral_area;   // |q| below 0.1
    double weakly_polar_area;   // |q| of 0.1 or more, below 0.2
    double total_area;
    double positive_weighted;   // sum of q * a over q above 0
    double negative_weighted;   // sum of |q| * a over q of 0 or below
};

// Donor: N or O with a hydrogen; acceptor: N, O or F.  A hydroxyl or amine
// is both.
struct hbsa_sums {
    double donor_area;
    double acceptor_area;
    double total_area;
    double donor_weighted;      // sum of q * a over donors
    double acceptor_weighted;   // sum of q * a over acceptors
    double strong_donor_area;   // q above 0.2
    double strong_acceptor_area;  // q below -0.2
    double weak_donor_area;
    double weak_acceptor_area;
    double aromatic_area;       // donors and acceptors, each once
    double aliphatic_area;
};

struct lpsa_sums {
    double hydrophobic_area;    // carbon and halogens
    double hydrophilic_area;    // N, O, S
    double total_area;
    double logp_weighted;       // sum of L * a
    double positive_logp_area;  // L above 0
    double other_logp_area;     // L of 0 or below
    double aromatic_carbon_area;
    double aliphatic_carbon_area;
    double halogen_area;
    double carbon_area;
    double heteroatom_area;     // N, O, S
};

// One element property's share of a pass: areas of its three bands (below
// the first edge, below the second, the rest), the area-weighted sum and the
// plain sum and sum of squares of the per-atom values.
struct property_surface {
    double band_areas[3];
    double weighted_area;
    double sum;
    double sum_of_squares;
};

// Two properties over one pass: polarizability and electronegativity, or
// ionisation potential and electron affinity.
struct property_pair_surface_sums {
    property_surface first;
    property_surface second;
    double total_area;
    int32_t visited;
};

void cpsa_accumulate(const molecule_t *mol, cpsa_charge_sums *sums);
void hbsa_accumulate(const molecule_t *mol, hbsa_sums *sums);
void lpsa_accumulate(const molecule_t *mol, lpsa_sums *sums);
void polarizability_en_surface_accumulate(const molecule_t *mol, property_pair_surface_sums *sums);
void ionization_affinity_surface_accumulate(const molecule_t *mol, property_pair_surface_sums *sums);
