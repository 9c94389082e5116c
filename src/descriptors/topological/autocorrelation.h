// Autocorrelation descriptors: Moreau-Broto (ATS), average (AATS), centred
// (ATSC), Moran (MATS) and Geary (GATS) autocorrelation of six heavy-atom
// weights over topological distance, and the weights themselves.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/molecule.h"
#include "zaret.h"

inline constexpr int AUTOCORR_PROPERTY_COUNT = 6;  // m, v, e, p, i, c
inline constexpr int AUTOCORR_MAX_LAG = 8;
inline constexpr int AUTOCORR_VALUE_COUNT = 246;
// Molecules with this many heavy atoms or more get 0 for every value: the
// searches cost about A times the atoms within eight bonds, with no bound.
inline constexpr int32_t AUTOCORR_HEAVY_ATOM_LIMIT = 10000;

enum autocorr_property : int { AUTOCORR_MASS, AUTOCORR_VOLUME, AUTOCORR_ELECTRONEGATIVITY,
                               AUTOCORR_POLARIZABILITY, AUTOCORR_IONIZATION, AUTOCORR_CHARGE };

// Element weight (mass, van der Waals volume, Sanderson electronegativity,
// polarizability or first ionisation potential; not AUTOCORR_CHARGE): the
// table value for 1 <= Z <= 53 when it holds one, else carbon's.
double autocorr_weight(autocorr_property property, int32_t element);

// Gasteiger-Marsili coefficients of electronegativity as a function of
// charge, chi = a + b q + c q^2; carbon's for elements without a row.
struct autocorr_charge_coefficients {
    double a;
    double b;
    double c;
};
autocorr_charge_coefficients autocorr_charge_coefficients_of(int32_t element);

// Six damped passes of charge equalisation along the bonds, starting from
// the formal charges.  `charges` holds atom_count doubles and `work`
// AUTOCORR_CHARGE_WORK * atom_count; every atom, hydrogen atoms included,
// gets its charge in `charges`.
inline constexpr size_t AUTOCORR_CHARGE_WORK = 4;
void autocorr_peoe_charges(const molecule_t *mol, double *charges, double *work);

// Fills the 246 values (the d members of `block`) in slot order: 246, -1
// for a null argument, ZARET_ERROR_MEMORY when working memory cannot be had.
int autocorr_compute_all(const molecule_t *mol, descriptor_value_t *block);
