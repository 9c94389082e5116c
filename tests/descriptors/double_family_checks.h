// Checks shared by the tests of families whose descriptors are all DOUBLE:
// registration order and type, tables of worked values, and the batch
// routine against the compute functions.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "descriptors/registry/registry.h"
#include "test_support.h"
#include "zaret.h"

// The value descriptor_compute gives (the call must succeed).
inline double double_value_of(const molecule_t *mol, const char *name) {
    descriptor_value_t value;
    value.d = -999.0;
    EXPECT_EQ(descriptor_compute(mol, name, &value), 0) << name;
    return value.d;
}

// The names stand in this order, one after another, under `category`.
inline void expect_registered_in_order(std::span<const char *const> names, int32_t category) {
    const descriptor_def_t *first = descriptor_get(names[0]);
    ASSERT_NE(first, nullptr) << names[0];
    for (size_t k = 0; k < names.size(); ++k) {
        const descriptor_def_t *def = descriptor_get(names[k]);
        ASSERT_NE(def, nullptr) << names[k];
        EXPECT_EQ(def - first, static_cast<ptrdiff_t>(k)) << names[k];
        EXPECT_STREQ(def->name, names[k]);
        EXPECT_EQ(def->category, category) << names[k];
        EXPECT_EQ(def->value_type, DESC_VALUE_DOUBLE) << names[k];
    }
}

// Every name's value for one molecule, in order.
inline void expect_family_values(const char *smiles, std::span<const char *const> names,
                                 std::span<const double> expected, double tolerance) {
    ASSERT_EQ(names.size(), expected.size());
    auto mol = test_support::parse_expecting_success(smiles);
    ASSERT_NE(mol, nullptr);
    for (size_t k = 0; k < names.size(); ++k) {
        EXPECT_NEAR(double_value_of(mol.get(), names[k]), expected[k], tolerance) << smiles << " " << names[k];
    }
}

struct named_value {
    const char *smiles;
    const char *name;
    double expected;
};

inline void expect_named_values(const std::vector<named_value> &cases, double tolerance) {
    for (const named_value &c : cases) {
        auto mol = test_support::parse_expecting_success(c.smiles);
        ASSERT_NE(mol, nullptr);
        EXPECT_NEAR(double_value_of(mol.get(), c.name), c.expected, tolerance) << c.smiles << " " << c.name;
    }
}

// Slot k of the batch holds, to the bit, what the k-th name's compute
// function gives; the slots past the family stay untouched.
inline void expect_double_batch_matches(descriptor_batch_fn batch_routine, std::span<const char *const> names,
                                        const molecule_t *mol, const std::string &label) {
    descriptor_value_t batch[DESCRIPTOR_BATCH_SIZE];
    std::memset(batch, 0x5A, sizeof batch);
    const int count = static_cast<int>(names.size());
    ASSERT_EQ(batch_routine(mol, batch), count) << label;
    for (int k = 0; k < count; ++k) {
        descriptor_value_t single;
        ASSERT_EQ(descriptor_compute(mol, names[k], &single), 0) << label << " " << names[k];
        ASSERT_EQ(std::memcmp(&single.d, &batch[k].d, sizeof(double)), 0)
            << label << " " << names[k] << ": " << single.d << " vs " << batch[k].d;
    }
    descriptor_value_t untouched;
    std::memset(&untouched, 0x5A, sizeof untouched);
    for (int k = count; k < DESCRIPTOR_BATCH_SIZE; ++k) {
        ASSERT_EQ(std::memcmp(&batch[k], &untouched, sizeof untouched), 0) << label << " slot " << k;
    }
}

// The batch against the compute functions over every molecule of both data sets.
inline void expect_batch_matches_over_data_sets(descriptor_batch_fn batch_routine,
                                                std::span<const char *const> names) {
    const std::vector<std::string> smiles = test_support::data_set_smiles();
    ASSERT_GT(smiles.size(), 1000u);
    for (const std::string &s : smiles) {
        auto mol = test_support::parse(s);
        if (!mol) continue;
        expect_double_batch_matches(batch_routine, names, mol.get(), s);
        if (::testing::Test::HasFatalFailure()) return;
    }
}
