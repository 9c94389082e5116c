// Checks shared by the descriptor family tests: a walk over every molecule of
// the two data sets, and the agreement of descriptors_compute_all with
// descriptor_compute over one family's names.  Header-only.
#pragma once

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support.h"
#include "zaret.h"

// Calls check(molecule) for each molecule of the data sets that parses, with
// its SMILES in the failure trace; stops at the first failure.
template <typename Check>
void for_each_data_set_molecule(Check &&check) {
    const std::vector<std::string> smiles = test_support::data_set_smiles();
    ASSERT_GT(smiles.size(), 10000u);
    for (const std::string &s : smiles) {
        test_support::molecule_ptr mol = test_support::parse(s);
        if (!mol) continue;
        SCOPED_TRACE(s);
        check(mol.get());
        if (::testing::Test::HasFailure()) return;
    }
}

// Each of `names` (one family, registered as one run in this order) has an
// entry in descriptors_compute_all, holding descriptor_compute's value bit
// for bit.
inline void expect_all_at_once_matches_single(const molecule_t *mol, std::span<const char *const> names) {
    static std::vector<const char *> entry_names(4096);
    static std::vector<descriptor_value_t> values(4096);
    const int written = descriptors_compute_all(mol, entry_names.data(), values.data(), 4096);
    // The run's name fields lie between the first record's and the last's.
    const char *first = descriptor_get(names.front())->name;
    const char *last = descriptor_get(names.back())->name;
    size_t entries = 0;
    for (int k = 0; k < written; ++k) {
        if (entry_names[k] < first || entry_names[k] > last) continue;
        ASSERT_LT(entries, names.size());
        ASSERT_STREQ(entry_names[k], names[entries]);
        ++entries;
        descriptor_value_t single{};
        ASSERT_EQ(descriptor_compute(mol, entry_names[k], &single), 0) << entry_names[k];
        ASSERT_EQ(std::memcmp(&single, &values[k], sizeof single), 0) << entry_names[k];
    }
    ASSERT_EQ(entries, names.size());
}

// Each of `names` refuses a null molecule or value with -1 and writes nothing.
inline void expect_null_arguments_refused(const molecule_t *mol, std::span<const char *const> names) {
    for (const char *name : names) {
        const descriptor_def_t *def = descriptor_get(name);
        ASSERT_NE(def, nullptr) << name;
        descriptor_value_t value;
        value.i = 0x5A5A;
        EXPECT_EQ(def->compute(nullptr, &value), -1) << name;
        EXPECT_EQ(value.i, 0x5A5A) << name;
        EXPECT_EQ(def->compute(mol, nullptr), -1) << name;
    }
}

// `names` stand in the registry as one run in this order, each with the
// given category and value type and a description of one to 127 bytes.
inline void expect_names_in_one_run(std::span<const char *const> names, int32_t category,
                                    descriptor_value_type_t value_type) {
    static std::vector<const descriptor_def_t *> all(4096);
    const int count = descriptor_get_all(all.data(), 4096);
    int first = -1;
    for (int r = 0; r < count && first < 0; ++r) {
        if (std::strcmp(all[r]->name, names.front()) == 0) first = r;
    }
    ASSERT_GE(first, 0) << names.front();
    ASSERT_GE(count, first + static_cast<int>(names.size()));
    for (size_t k = 0; k < names.size(); ++k) {
        const descriptor_def_t *def = all[first + k];
        EXPECT_STREQ(def->name, names[k]);
        EXPECT_EQ(def->category, category) << def->name;
        EXPECT_EQ(def->value_type, value_type) << def->name;
        EXPECT_GT(std::strlen(def->description), 0u) << def->name;
        EXPECT_LE(std::strlen(def->description), 127u) << def->name;
    }
}

// Each of `names` gives 0 (all bits clear) with status 0 for a molecule
// without atoms.
inline void expect_zero_for_empty_molecule(std::span<const char *const> names) {
    test_support::molecule_ptr empty(molecule_new(0, 0));
    ASSERT_TRUE(empty);
    for (const char *name : names) {
        descriptor_value_t value;
        value.i = 0x5A5A;
        EXPECT_EQ(descriptor_compute(empty.get(), name, &value), 0) << name;
        EXPECT_EQ(value.i, 0) << name;
    }
}
