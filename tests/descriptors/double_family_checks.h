// Checks of families whose descriptors are all DOUBLE and that have a batch
// routine: registration order and type, one molecule's list of values, and
// the batch against the compute functions.  Header-only.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>

#include "descriptors/descriptor_values.h"
#include "descriptors/family_checks.h"
#include "descriptors/registry/registry.h"
#include "test_support.h"
#include "zaret.h"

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
    test_support::molecule_ptr mol = test_support::parse_expecting_success(smiles);
    ASSERT_NE(mol, nullptr);
    for (size_t k = 0; k < names.size(); ++k) {
        EXPECT_NEAR(value_of(mol.get(), names[k]), expected[k], tolerance) << smiles << " " << names[k];
    }
}

// Slot k of the batch holds, to the bit, what the k-th name's compute
// function gives; the slots past the family stay untouched.
inline void expect_double_batch_matches(descriptor_batch_fn batch_routine, std::span<const char *const> names,
                                        const molecule_t *mol) {
    descriptor_value_t batch[DESCRIPTOR_BATCH_SIZE];
    std::memset(batch, 0x5A, sizeof batch);
    const int count = static_cast<int>(names.size());
    ASSERT_EQ(batch_routine(mol, batch), count);
    for (int k = 0; k < count; ++k) {
        descriptor_value_t single;
        ASSERT_EQ(descriptor_compute(mol, names[k], &single), 0) << names[k];
        ASSERT_EQ(std::memcmp(&single.d, &batch[k].d, sizeof(double)), 0)
            << names[k] << ": " << single.d << " vs " << batch[k].d;
    }
    descriptor_value_t untouched;
    std::memset(&untouched, 0x5A, sizeof untouched);
    for (int k = count; k < DESCRIPTOR_BATCH_SIZE; ++k) {
        ASSERT_EQ(std::memcmp(&batch[k], &untouched, sizeof untouched), 0) << "slot " << k;
    }
}

// descriptors_compute_all agrees with descriptor_compute over the names for
// a small, a middle and a large molecule (the last above 1,024 atoms).
inline void expect_all_at_once_matches_single_for_sample(std::span<const char *const> names) {
    for (const std::string &smiles : {std::string("CO"), std::string("CCCC(=O)O"), std::string(1500, 'C') + "O"}) {
        test_support::molecule_ptr mol = test_support::parse_expecting_success(smiles);
        ASSERT_NE(mol, nullptr);
        SCOPED_TRACE(smiles.substr(0, 12));
        expect_all_at_once_matches_single(mol.get(), names);
    }
}
