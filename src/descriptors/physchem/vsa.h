// VSA descriptors: the heavy-atom surface (VSA sphere areas, surface_rules.h)
// distributed over bins of the rule logP, a per-element molar refractivity,
// the rule charge and an intrinsic-state value.  Each binning zero-fills its
// array and adds every heavy atom's area to exactly one bin
// (register_vsa_descriptors is declared in descriptors/families.h).
#pragma once

#include <array>
#include <cstdint>

#include "core/molecule.h"

inline constexpr int SLOGP_VSA_BINS = 12;
inline constexpr int SMR_VSA_BINS = 10;
inline constexpr int PEOE_VSA_BINS = 14;
inline constexpr int ESTATE_VSA_BINS = 11;

void slogp_vsa_bins(const molecule_t *mol, std::array<double, SLOGP_VSA_BINS> &bins);
void smr_vsa_bins(const molecule_t *mol, std::array<double, SMR_VSA_BINS> &bins);
void peoe_vsa_bins(const molecule_t *mol, std::array<double, PEOE_VSA_BINS> &bins);
void estate_vsa_bins(const molecule_t *mol, std::array<double, ESTATE_VSA_BINS> &bins);

// (2 / n^2) * (dv + 1) / max(D, 1) of atom `atom_index` (a valid index): dv
// the valence electrons less the total hydrogens (halogens 7), n the
// principal quantum number, D the heavy degree.
double vsa_intrinsic_state(const molecule_t *mol, int32_t atom_index);
