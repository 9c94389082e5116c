// E-state sum descriptors: statistics of the electrotopological state
// indices of the heavy atoms (register_estate_sum_descriptors is declared in
// descriptors/families.h).
#pragma once

#include <array>
#include <cstdint>

#include "core/molecule.h"

inline constexpr int ESTATE_SUM_VALUES = 32;
// Molecules of more atoms than this (hydrogen atoms included) get all zeros.
inline constexpr int ESTATE_SUM_MAX_ATOMS = 512;
// Atoms farther apart than this do not perturb each other.
inline constexpr int ESTATE_MAX_DISTANCE = 99;

// Valence electrons and principal quantum number by atomic number (rows 0
// to 53); atomic numbers without an entry take 4 and 2.
inline constexpr int ESTATE_ELEMENT_ROWS = 54;
extern const std::array<int32_t, ESTATE_ELEMENT_ROWS> estate_valence_electrons;
extern const std::array<int32_t, ESTATE_ELEMENT_ROWS> estate_principal_quantum_number;

// Intrinsic state of atom `atom_index` (a valid index): 0 for a hydrogen
// atom, else ((2 / N)^2 * (Zv - H)) / delta + 1 with H the total hydrogens
// and delta the heavy degree (0 taken as 1).
double estate_intrinsic_state(const molecule_t *mol, int32_t atom_index);

// E-state index of every atom (0 for hydrogen atoms) into `indices`
// (atom_count entries); the caller guarantees 1 to ESTATE_SUM_MAX_ATOMS atoms.
void estate_indices(const molecule_t *mol, double *indices);

// The 32 values in registration order (zero-filled first; all zeros without
// atoms or above the atom limit).  Returns 32, or -1 for a null pointer.
int estate_sum_compute_all(const molecule_t *mol, double *values);
