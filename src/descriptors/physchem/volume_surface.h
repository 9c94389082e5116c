// Volume and surface descriptors: per-atom McGowan volumes, surface areas,
// molar refractivities and polar surface contributions summed into 20 size
// and shape values (register_volume_descriptors and
// volume_descriptors_compute_batch are declared in descriptors/families.h).
#pragma once

#include <array>
#include <cstdint>

#include "core/molecule.h"

// The element tables hold atomic numbers 0 to 53 (volume_surface_tables.cpp).
// A cell counts only when it is greater than 0; an empty (0) or negative cell,
// and every atomic number outside the tables, takes the column's default.
inline constexpr int VOLUME_ELEMENT_ROWS = 54;
using volume_element_table = std::array<double, VOLUME_ELEMENT_ROWS>;
extern const volume_element_table volume_atomic_surface_area;
extern const volume_element_table volume_mcgowan_volume;  // McGowan characteristic volume / 100
extern const volume_element_table volume_molar_refractivity;
extern const volume_element_table volume_hall_kier_alpha_offset;

inline constexpr int VOLUME_DESCRIPTOR_COUNT = 20;

// Sums of one pass over the atoms (volume_surface_tally).
struct volume_surface_totals {
    double total_volume;       // every atom, hydrogen atoms and implicit hydrogens included
    double heavy_atom_volume;
    double molar_refractivity;
    double surface_area;
    double polar_surface;
    double aromatic_volume;
    double aliphatic_volume;
    double halogen_volume;
    double terminal_volume;    // heavy atoms with one listed neighbour (hydrogen atoms count)
    double branch_volume;      // heavy atoms with three or more listed neighbours
    double stereo_volume;      // heavy atoms written with a chirality mark
    int heavy_atoms;
};

// Polar surface contribution of atom `atom_index` (a valid index of `mol`):
// nitrogen, oxygen, sulfur and phosphorus by their hydrogens, charge, double
// bonds and aromaticity; 0 for every other element.
double tpsa_atom_contribution(const molecule_t *mol, int32_t atom_index);

// Fills `totals` (zeroed first) from the atoms of `mol` (not null).
void volume_surface_tally(const molecule_t *mol, volume_surface_totals *totals);
