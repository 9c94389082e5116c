// The runner of the family tests' tables of known values.  Header-only.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <span>
#include <vector>

#include "descriptors/descriptor_lookup.h"
#include "test_support.h"
#include "zaret.h"

// The value of `name` as a double whatever its type; an unknown name or a
// failed computation fails the test.
inline double value_of(const molecule_t *mol, const char *name) { return test_support::descriptor_value(mol, name); }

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
