// Shared by the tests of the two families that describe a molecule's SMILES
// text: a family's values through its compute functions, the comparison of
// a batch routine with them over both data sets, and a molecule that the
// writer cannot write.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "descriptors/hand_built_molecule.h"
#include "descriptors/registry/registry.h"
#include "test_support.h"
#include "zaret.h"

namespace smiles_text_support {

// The registry records of a family: `count` records from `first_name` on.
inline std::vector<const descriptor_def_t *> family_records(const char *first_name, int count) {
    descriptors_init();
    std::vector<const descriptor_def_t *> records;
    const descriptor_def_t *first = descriptor_get(first_name);
    EXPECT_NE(first, nullptr) << first_name;
    if (first == nullptr) return records;
    const descriptor_registry &registry = descriptor_registry_contents();
    const auto start = static_cast<int>(first - registry.defs);
    for (int k = 0; k < count && start + k < registry.count; ++k) records.push_back(&registry.defs[start + k]);
    EXPECT_EQ(static_cast<int>(records.size()), count);
    return records;
}

// The family's records carry these names in this order, all DOUBLE of `category`.
inline void expect_family_names(const std::vector<const char *> &names, int category) {
    const std::vector<const descriptor_def_t *> records = family_records(names[0], static_cast<int>(names.size()));
    ASSERT_EQ(records.size(), names.size());
    for (size_t k = 0; k < names.size(); ++k) {
        EXPECT_STREQ(records[k]->name, names[k]);
        EXPECT_EQ(records[k]->category, category);
        EXPECT_EQ(records[k]->value_type, DESC_VALUE_DOUBLE);
    }
}

// Each record's compute function on `mol`; a status other than 0 fails the test.
inline std::vector<double> computed_values(const molecule_t *mol, const std::vector<const descriptor_def_t *> &records) {
    std::vector<double> values;
    for (const descriptor_def_t *def : records) {
        descriptor_value_t value{};
        EXPECT_EQ(def->compute(mol, &value), 0) << def->name;
        values.push_back(value.d);
    }
    return values;
}

// The same values by descriptor name.
inline std::map<std::string, double> values_by_name(const molecule_t *mol, const char *first_name, int count) {
    const std::vector<const descriptor_def_t *> records = family_records(first_name, count);
    const std::vector<double> values = computed_values(mol, records);
    std::map<std::string, double> by_name;
    for (size_t k = 0; k < records.size() && k < values.size(); ++k) by_name[records[k]->name] = values[k];
    return by_name;
}

inline bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Over every tenth molecule of both data sets (each compute function writes
// the text anew, so all of them would take seconds), every third of those
// canonicalized as well, the batch routine returns `count` and writes what
// the compute functions give, bit for bit.
inline void expect_batch_matches_compute_functions(int (*batch)(const molecule_t *, descriptor_value_t *),
                                                   const char *first_name, int count) {
    const std::vector<const descriptor_def_t *> records = family_records(first_name, count);
    ASSERT_EQ(static_cast<int>(records.size()), count);
    const std::vector<std::string> all = test_support::data_set_smiles();
    ASSERT_GT(all.size(), 17000u);
    int failures = 0;
    for (size_t i = 0; i < all.size() && failures < 10; i += 10) {
        test_support::molecule_ptr mol = test_support::parse(all[i]);
        if (!mol) continue;
        for (int pass = 0; pass < (i % 30 == 0 ? 2 : 1); ++pass) {
            if (pass == 1) {
                ASSERT_EQ(molecule_canonicalize(mol.get(), nullptr), ZARET_OK) << all[i];
            }
            descriptor_value_t batch_values[DESCRIPTOR_BATCH_SIZE] = {};
            ASSERT_EQ(batch(mol.get(), batch_values), count) << all[i];
            const std::vector<double> single = computed_values(mol.get(), records);
            for (int k = 0; k < count; ++k) {
                if (!same_bits(batch_values[k].d, single[static_cast<size_t>(k)])) {
                    ++failures;
                    ADD_FAILURE() << all[i] << (pass == 1 ? " (canonicalized) " : " ") << records[k]->name
                                  << ": batch " << batch_values[k].d << ", compute " << single[k];
                }
            }
        }
    }
}

// A ladder of 150 rungs written from one end: 149 ring closures stay open at
// once, more than the 99 ring-closure digits, so the writer gives no text.
inline molecule_ptr unwritable_ladder() {
    constexpr int32_t rungs = 150;
    std::vector<atom_spec> atoms(2 * rungs, atom_spec{.element = 6, .h_count = 1});
    std::vector<bond_spec> bonds;
    for (int32_t i = 0; i + 1 < rungs; ++i) {
        bonds.push_back({i, i + 1});
        bonds.push_back({rungs + i, rungs + i + 1});
    }
    for (int32_t i = 0; i < rungs; ++i) bonds.push_back({i, rungs + i});
    return hand_built_molecule(atoms, bonds);
}

// Null arguments, and a molecule the writer cannot write: 30 zeros with
// status 0 from every path, and the batch leaves the entries past its own.
inline void expect_unwritable_molecule_gives_zeros(int (*batch)(const molecule_t *, descriptor_value_t *),
                                                   const char *first_name, int count) {
    const std::vector<const descriptor_def_t *> records = family_records(first_name, count);
    molecule_ptr ladder = unwritable_ladder();
    ASSERT_TRUE(ladder);
    ASSERT_EQ(molecule_to_smiles(ladder.get(), nullptr), nullptr);

    descriptor_value_t values[DESCRIPTOR_BATCH_SIZE];
    for (descriptor_value_t &v : values) v.d = -7.0;
    ASSERT_EQ(batch(ladder.get(), values), count);
    for (int k = 0; k < DESCRIPTOR_BATCH_SIZE; ++k) EXPECT_EQ(values[k].d, k < count ? 0.0 : -7.0) << k;
    for (const descriptor_def_t *def : records) {
        descriptor_value_t value;
        value.d = -7.0;
        EXPECT_EQ(def->compute(ladder.get(), &value), 0) << def->name;
        EXPECT_EQ(value.d, 0.0) << def->name;
        EXPECT_EQ(def->compute(nullptr, &value), -1) << def->name;
        EXPECT_EQ(def->compute(ladder.get(), nullptr), -1) << def->name;
    }
    EXPECT_EQ(batch(nullptr, values), -1);
    EXPECT_EQ(batch(ladder.get(), nullptr), -1);
}

}  // namespace smiles_text_support
