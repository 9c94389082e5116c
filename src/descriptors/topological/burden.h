// Burden matrices of the heavy atoms and their eigenvalues, and the frame
// that both BCUT families follow: eight property vectors per molecule, and
// for each the three highest and three lowest eigenvalues of the matrix
// whose diagonal holds the property.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/molecule.h"
#include "descriptors/topological/block_family.h"
#include "zaret.h"

inline constexpr int BCUT_PROPERTY_COUNT = 8;
inline constexpr int BCUT_SLOTS_PER_PROPERTY = 6;  // hi1, hi2, hi3, lo1, lo2, lo3
inline constexpr int BCUT_VALUE_COUNT = BCUT_PROPERTY_COUNT * BCUT_SLOTS_PER_PROPERTY;
// Molecules with more heavy atoms get 0 for every value: an eigenvalue
// computation costs about n^3, sixteen of them per molecule.
inline constexpr int32_t BCUT_HEAVY_ATOM_LIMIT = 512;

// Fills the n x n matrix (row-major): the property on the diagonal, 0.1
// times the square root of the bond weight (1 single and any other type,
// 2 double, 3 triple, 1.5 for a bond flagged aromatic) for bonded heavy
// atoms, 0.001 for every other pair.  `heavy_atoms` lists the n atom
// indices in ascending order.
void bcut_burden_matrix(const molecule_t *mol, const int32_t *heavy_atoms, int32_t n, const double *property,
                        double *matrix);

// Cyclic Jacobi rotations, eigenvalues only, sorted largest first; the
// reference method.  Reads the diagonal and the strict upper triangle and
// overwrites the strict upper triangle; `b` and `z` hold n doubles of
// working space.  Returns n (0 when n <= 0).
int jacobi_eigenvalues(double *matrix, int32_t n, double *eigenvalues, double *b, double *z);

// The eigenvalues a BCUT family reports, for two matrices that differ only
// in their diagonals: `off_diagonal` (n x n, its diagonal not read) with
// `diagonal_a`, and with `diagonal_b`.  By Householder reduction of both
// at once to tridiagonal form, then bisection: extremes[0..2] the three
// largest, [3..5] the smallest, second and third smallest; 0 for the third
// ones of a pair.  They agree with the Jacobi route to rounding.  `work`
// holds bcut_pair_work(n) doubles.
inline constexpr size_t bcut_pair_work(size_t n) { return 2 * n * n + 12 * n; }
void extreme_eigenvalue_pair(const double *off_diagonal, int32_t n, const double *diagonal_a,
                             const double *diagonal_b, double extremes_a[6], double extremes_b[6], double *work);

// What a family's property function sees: the heavy atoms in ascending
// atom order and `count` ints of working space.
struct bcut_atoms {
    const molecule_t *mol;
    const int32_t *heavy_atoms;
    int32_t count;
    int32_t *marks;
};
// Fills `values` (count doubles) with property `property` (0 to 7) of each
// listed atom.
using bcut_property_fn = void (*)(const bcut_atoms &atoms, int property, double *values);

enum class bcut_eigen_route { tridiagonal, jacobi };

// The frame: fills the 48 values of a family (the d members of `block`),
// property k at positions 6k .. 6k+5.  Returns 48; -1 for a null argument;
// ZARET_ERROR_MEMORY when working memory cannot be had.
int bcut_compute_all(const molecule_t *mol, descriptor_value_t *block, bcut_property_fn property,
                     bcut_eigen_route route = bcut_eigen_route::tridiagonal);

// Heavy position of atom index `atom` in the ascending list, or -1.
int32_t bcut_row_of(const bcut_atoms &atoms, int32_t atom);

// An element column of a family's table, atomic numbers 0 to 53 (0 marks
// no value), gathered from rows that each give `element` and the column.
using bcut_element_column = std::array<double, 54>;

template <auto Member, typename Row, size_t N>
constexpr bcut_element_column bcut_column(const Row (&rows)[N]) {
    bcut_element_column values{};
    for (const Row &row : rows) values[static_cast<size_t>(row.element)] = row.*Member;
    return values;
}

// Lookup of an element column: the entry for 1 <= Z <= 53 when it is not
// zero, else the column's default.
inline double bcut_element_value(const bcut_element_column &column, int32_t element, double fallback) {
    if (element >= 1 && static_cast<size_t>(element) < column.size() && column[static_cast<size_t>(element)] != 0.0) {
        return column[static_cast<size_t>(element)];
    }
    return fallback;
}

// The texts of a family's 48 rows: "BCUT" + letters + "_hi1" .. "_lo3",
// described as the property's words and the slot's ending.
constexpr std::array<row_texts, BCUT_VALUE_COUNT> bcut_row_texts(
    const std::array<const char *, BCUT_PROPERTY_COUNT> &letters,
    const std::array<const char *, BCUT_PROPERTY_COUNT> &words) {
    constexpr const char *endings[BCUT_SLOTS_PER_PROPERTY] = {"_hi1", "_hi2", "_hi3", "_lo1", "_lo2", "_lo3"};
    constexpr const char *descriptions[BCUT_SLOTS_PER_PROPERTY] = {
        " BCUT highest eigenvalue", " BCUT 2nd highest eigenvalue", " BCUT 3rd highest eigenvalue",
        " BCUT lowest eigenvalue",  " BCUT 2nd lowest eigenvalue",  " BCUT 3rd lowest eigenvalue"};
    std::array<row_texts, BCUT_VALUE_COUNT> rows{};
    for (size_t k = 0; k < BCUT_PROPERTY_COUNT; ++k) {
        for (size_t s = 0; s < BCUT_SLOTS_PER_PROPERTY; ++s) {
            row_texts &row = rows[BCUT_SLOTS_PER_PROPERTY * k + s];
            append_text(row.name, "BCUT");
            append_text(row.name, letters[k]);
            append_text(row.name, endings[s]);
            append_text(row.description, words[k]);
            append_text(row.description, descriptions[s]);
        }
    }
    return rows;
}
