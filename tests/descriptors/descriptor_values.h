// Descriptor values by name for the family tests, and the runner of their
// tables of known values.  Header-only.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <span>
#include <vector>

#include "test_support.h"
#include "zaret.h"

// The value of `name` as a double whatever its type; an unknown name or a
// failed computation fails the test.
inline double value_of(const molecule_t *mol, const char *name) {
    const descriptor_def_t *def = descriptor_get(name);
    EXPECT_NE(def, nullptr) << name;
    if (def == nullptr) return NAN;
    descriptor_value_t value{};
    EXPECT_EQ(descriptor_compute(mol, name, &value), 0) << name;
    return def->value_type == DESC_VALUE_INT ? static_cast<double>(value.i) : value.d;
}

struct value_case {
    const char *smiles;
    const char *name;
    double expected;
};

inline void expect_value_cases(const std::vector<value_case> &cases, double tolerance) {
    for (const value_case &c : cases) {
        test_support::molecule_ptr mol = test_support::parse_expecting_success(c.smiles);
        ASSERT_NE(mol, nullptr) << c.smiles;
        EXPECT_NEAR(value_of(mol.get(), c.name), c.expected, tolerance) << c.smiles << " " << c.name;
    }
}

// Every one of `names` is 0 for each of the texts.
inline void expect_zero_values(std::initializer_list<const char *> texts, std::span<const char *const> names) {
    for (const char *smiles : texts) {
        test_support::molecule_ptr mol = test_support::parse_expecting_success(smiles);
        ASSERT_NE(mol, nullptr) << smiles;
        for (const char *name : names) EXPECT_EQ(value_of(mol.get(), name), 0.0) << smiles << " " << name;
    }
}
