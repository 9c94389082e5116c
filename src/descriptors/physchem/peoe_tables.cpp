// Source: the Gasteiger-Marsili orbital electronegativity parameters, Pauling electronegativities and E-state base values of the charge model.
#include "descriptors/physchem/peoe.h"

namespace {

// One element's parameters as listed. Rows are placed by their atomic number, not by their
// position in this list.
struct element_row {
    int32_t element;
    double a0, a1, a2;
    double electronegativity;
    double estate_base;
};

// Any element missing from this list keeps all-zero entries in the derived tables. Each element
// number is used directly as a table index, so it must be below CHARGE_TABLE_ROWS.
constexpr element_row listed_elements[] = {
    {1, 7.17, 6.24, -0.56, 2.2, 0.0},     {5, 6.0, 5.5, 0.5, 2.04, 1.5},
    {6, 7.98, 9.18, 1.88, 2.55, 2.0},     {7, 11.54, 10.82, 1.36, 3.04, 3.0},
    {8, 14.18, 12.92, 1.39, 3.44, 4.0},   {9, 14.66, 13.85, 2.31, 3.98, 5.0},
    {14, 7.3, 6.56, 0.7, 1.9, 2.0},       {15, 8.9, 8.24, 0.96, 2.19, 2.0},
    {16, 10.14, 9.13, 1.38, 2.58, 3.0},   {17, 11.0, 9.69, 1.35, 3.16, 4.0},
    {33, 9.0, 7.8, 1.0, 2.18, 2.5},       {34, 10.0, 8.5, 1.2, 2.55, 3.0},
    {35, 10.08, 8.47, 1.16, 2.96, 4.0},   {53, 9.9, 7.96, 0.96, 2.66, 4.0},
};

// Copies one field of every listed row into a table indexed by atomic number; every other entry
// stays value-initialised to zero. It runs in constant evaluation, so an element number out of
// range fails the build instead of writing past the table.
template <typename Value, typename Pick>
constexpr std::array<Value, CHARGE_TABLE_ROWS> by_atomic_number(Pick pick) {
    std::array<Value, CHARGE_TABLE_ROWS> table{};
    for (const element_row &row : listed_elements) table[static_cast<size_t>(row.element)] = pick(row);
    return table;
}

constexpr std::array<std::array<double, 3>, CHARGE_TABLE_ROWS> peoe_parameters_by_number =
    by_atomic_number<std::array<double, 3>>([](const element_row &row) { return std::array<double, 3>{row.a0, row.a1, row.a2}; });
constexpr std::array<double, CHARGE_TABLE_ROWS> electronegativity_by_number =
    by_atomic_number<double>([](const element_row &row) { return row.electronegativity; });
constexpr std::array<double, CHARGE_TABLE_ROWS> estate_base_by_number =
    by_atomic_number<double>([](const element_row &row) { return row.estate_base; });

}  // namespace

// constinit makes these tables constant-initialised, so code in other translation units can read
// them during static initialisation without any ordering problem.
constinit const std::array<std::array<double, 3>, CHARGE_TABLE_ROWS> charge_peoe_parameters = peoe_parameters_by_number;
constinit const std::array<double, CHARGE_TABLE_ROWS> charge_electronegativity = electronegativity_by_number;
constinit const std::array<double, CHARGE_TABLE_ROWS> charge_estate_base = estate_base_by_number;
constinit const std::array<std::array<double, 4>, CHARGE_TABLE_ROWS> charge_peoe_rows = [] {
    std::array<std::array<double, 4>, CHARGE_TABLE_ROWS> rows{};
    for (size_t element = 0; element < CHARGE_TABLE_ROWS; ++element) {
        const std::array<double, 3> &own = peoe_parameters_by_number[element];
        // Element 0, and any element whose three parameters are all zero, counts as unlisted.
        const bool listed = element >= 1 && (own[0] != 0.0 || own[1] != 0.0 || own[2] != 0.0);
        // An unlisted element borrows carbon's parameters from row 6.
        const std::array<double, 3> &p = listed ? own : peoe_parameters_by_number[6];
        // The fourth column is the sum of the three parameters. For carbon it is 7.98 + 9.18 +
        // 1.88 = 19.04; for hydrogen it is 7.17 + 6.24 - 0.56 = 12.85.
        rows[element] = {p[0], p[1], p[2], p[0] + p[1] + p[2]};
    }
    return rows;
}();
constinit const std::array<charge_element_values, CHARGE_TABLE_ROWS> charge_element_rows = [] {
    std::array<charge_element_values, CHARGE_TABLE_ROWS> rows{};
    // Element 0 takes both defaults directly.
    rows[0] = {CHARGE_DEFAULT_ELECTRONEGATIVITY, CHARGE_DEFAULT_ESTATE_BASE};
    for (size_t element = 1; element < CHARGE_TABLE_ROWS; ++element) {
        const double electronegativity = electronegativity_by_number[element];
        // An electronegativity of zero marks an unlisted element, and the default replaces it. The
        // E-state base is copied unchanged, so unlisted elements keep 0.0, which is also
        // hydrogen's listed value.
        rows[element] = {electronegativity > 0.0 ? electronegativity : CHARGE_DEFAULT_ELECTRONEGATIVITY,
                         estate_base_by_number[element]};
    }
    return rows;
}();
