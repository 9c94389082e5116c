// Atomic property distributions: skewness, kurtosis, median, interquartile
// range, histogram entropy and Gini coefficient of seven element properties
// over the heavy atoms (register_distribution_descriptors is declared in
// descriptors/families.h).
#pragma once

#include <array>
#include <cstdint>

#include "zaret.h"

inline constexpr int DISTRIBUTION_PROPERTIES = 7;
inline constexpr int DISTRIBUTION_STATISTICS = 6;
inline constexpr int DISTRIBUTION_DESCRIPTORS = DISTRIBUTION_PROPERTIES * DISTRIBUTION_STATISTICS;
inline constexpr int DISTRIBUTION_TABLE_ROWS = 54;  // atomic numbers 0 to 53

using distribution_table = std::array<double, DISTRIBUTION_TABLE_ROWS>;

// By atomic number; an entry of 0 holds no value.
extern const distribution_table distribution_atomic_mass;
extern const distribution_table distribution_electronegativity;
extern const distribution_table distribution_polarizability;
extern const distribution_table distribution_ionization_potential;
extern const distribution_table distribution_electron_affinity;
extern const distribution_table distribution_vdw_volume;
extern const distribution_table distribution_valence_electrons;
// The seven tables in property order, and the value each property takes
// for "*", elements without a row and rows that hold no value.
extern const std::array<const distribution_table *, DISTRIBUTION_PROPERTIES> distribution_property_tables;
extern const std::array<double, DISTRIBUTION_PROPERTIES> distribution_property_defaults;

// qsort-style order of two doubles: -1, 0 or 1.
int compare_doubles(const void *a, const void *b);
// Linear interpolation between the two order statistics around (n - 1) p.
double interpolated_percentile(const double *sorted, int64_t n, double p);
// Entropy (base 10) of the values over ten equal bins from minimum to maximum.
double histogram_entropy(const double *values, int64_t n, double minimum, double maximum);
double gini_coefficient(const double *sorted, int64_t n);

// Fills the 42 values (six statistics per property, property order);
// returns 42, -1 for a null argument, ZARET_ERROR_MEMORY when the working
// arrays of a large molecule cannot be allocated (the values are then 0).
int distribution_compute_all(const molecule_t *mol, double *values);
// Makes the calling thread's result block hold this molecule's values;
// 0, or ZARET_ERROR_MEMORY (no block kept).
int distribution_cache_refresh(const molecule_t *mol);
