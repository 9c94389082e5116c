// Source: the atomic polarizabilities and molar refractivity contributions of the partial charge family.
#include "descriptors/physchem/partial_charges.h"

namespace {

// One listed element: its atomic number, atomic polarizability and molar refractivity
// contribution.
struct element_row {
    int32_t element;
    double polarizability;
    double molar_refractivity;
};

// Elements left out here, such as element 11, keep 0 in the two plain tables and get carbon's
// values in charge_atom_rows.
constexpr element_row listed_elements[] = {
    {1, 0.667, 1.057},  {5, 3.03, 3.71},   {6, 1.76, 2.503},  {7, 1.1, 2.262},   {8, 0.802, 1.607},
    {9, 0.557, 0.997},  {14, 5.38, 6.84},  {15, 3.63, 6.92},  {16, 2.9, 7.365},  {17, 2.18, 5.853},
    {33, 4.31, 6.28},   {34, 3.77, 7.99},  {35, 3.05, 8.927}, {53, 4.7, 13.9},
};

template <typename Pick>
constexpr std::array<double, CHARGE_TABLE_ROWS> by_atomic_number(Pick pick) {
    std::array<double, CHARGE_TABLE_ROWS> table{};
    // Each listed row lands at its atomic number and every other row stays 0; an atomic number of
    // 54 or more would fall outside the table.
    for (const element_row &row : listed_elements) table[static_cast<size_t>(row.element)] = pick(row);
    return table;
}

constexpr std::array<double, CHARGE_TABLE_ROWS> polarizability_by_number =
    by_atomic_number([](const element_row &row) { return row.polarizability; });
constexpr std::array<double, CHARGE_TABLE_ROWS> molar_refractivity_by_number =
    by_atomic_number([](const element_row &row) { return row.molar_refractivity; });

}  // namespace

// These keep 0 for unlisted elements; only charge_atom_rows applies the default.
constinit const std::array<double, CHARGE_TABLE_ROWS> charge_polarizability = polarizability_by_number;
constinit const std::array<double, CHARGE_TABLE_ROWS> charge_molar_refractivity = molar_refractivity_by_number;
constinit const std::array<charge_atom_values, CHARGE_TABLE_ROWS> charge_atom_rows = [] {
    std::array<charge_atom_values, CHARGE_TABLE_ROWS> rows{};
    // Row 0 takes the defaults because charge_row_of sends "*" and every atomic number outside 0
    // to 53 here.
    rows[0] = {CHARGE_DEFAULT_POLARIZABILITY, CHARGE_DEFAULT_MOLAR_REFRACTIVITY};
    for (size_t element = 1; element < CHARGE_TABLE_ROWS; ++element) {
        const double polarizability = polarizability_by_number[element];
        const double molar_refractivity = molar_refractivity_by_number[element];
        // A 0 means no value: element 11 gets 1.76 and 2.503, carbon's, while listed elements keep
        // their own.
        rows[element] = {polarizability > 0.0 ? polarizability : CHARGE_DEFAULT_POLARIZABILITY,
                         molar_refractivity > 0.0 ? molar_refractivity : CHARGE_DEFAULT_MOLAR_REFRACTIVITY};
    }
    return rows;
}();
