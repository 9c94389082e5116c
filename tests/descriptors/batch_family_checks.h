// Checks shared by the tests of descriptor families that have a batch
// routine of double values: the family's records stand as one run, the batch
// writes exactly its slots and each slot equals its own compute function,
// and the all-at-once path agrees with one-at-a-time computation.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "descriptors/registry/registry.h"
#include "zaret.h"

namespace batch_family_checks {

inline bool same_bits(const descriptor_value_t &a, const descriptor_value_t &b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Slot of `name` in a family's slot list, or -1.
inline int slot_in(std::span<const char *const> names, const std::string &name) {
    for (size_t k = 0; k < names.size(); ++k) {
        if (name == names[k]) return static_cast<int>(k);
    }
    return -1;
}

// The first Count double values a batch routine writes.
template <size_t Count>
std::array<double, Count> batch_doubles(descriptor_batch_fn batch, const molecule_t *mol) {
    descriptor_value_t values[DESCRIPTOR_BATCH_SIZE];
    EXPECT_EQ(batch(mol, values), static_cast<int>(Count));
    std::array<double, Count> out{};
    for (size_t k = 0; k < Count; ++k) out[k] = values[k].d;
    return out;
}

// The value descriptor_compute gives for `name` (-12345 when the call fails).
inline double value_of(const molecule_t *mol, const char *name) {
    descriptor_value_t value;
    value.d = -12345.0;
    EXPECT_EQ(descriptor_compute(mol, name, &value), 0) << name;
    return value.d;
}

// The names stand in the registry as one run in this order, each a double
// of `category`.
inline void expect_one_run(std::span<const char *const> names, int category) {
    const descriptor_registry &registry = descriptor_registry_contents();
    int first = -1;
    for (int r = 0; r < registry.count; ++r) {
        if (std::strcmp(registry.defs[r].name, names[0]) == 0) first = r;
    }
    ASSERT_GE(first, 0) << names[0];
    ASSERT_LE(first + static_cast<int>(names.size()), registry.count);
    for (size_t k = 0; k < names.size(); ++k) {
        const descriptor_def_t &def = registry.defs[first + static_cast<int>(k)];
        EXPECT_STREQ(def.name, names[k]);
        EXPECT_EQ(def.category, category) << names[k];
        EXPECT_EQ(def.value_type, DESC_VALUE_DOUBLE) << names[k];
        EXPECT_LT(std::strlen(def.description), sizeof def.description) << names[k];
        EXPECT_GT(std::strlen(def.description), 0u) << names[k];
    }
}

// The batch writes exactly names.size() slots, each bit for bit the value of
// its own descriptor's compute function.
inline void expect_batch_matches_singles(const molecule_t *mol, descriptor_batch_fn batch,
                                         std::span<const char *const> names) {
    static constexpr uint64_t UNTOUCHED = 0x5A5A5A5A5A5A5A5Aull;
    descriptor_value_t values[DESCRIPTOR_BATCH_SIZE];
    for (descriptor_value_t &v : values) std::memcpy(&v, &UNTOUCHED, sizeof v);
    ASSERT_EQ(batch(mol, values), static_cast<int>(names.size()));
    for (size_t k = 0; k < names.size(); ++k) {
        descriptor_value_t single;
        ASSERT_EQ(descriptor_get(names[k])->compute(mol, &single), 0) << names[k];
        EXPECT_TRUE(same_bits(values[k], single)) << names[k] << ": " << values[k].d << " vs " << single.d;
    }
    for (size_t k = names.size(); k < DESCRIPTOR_BATCH_SIZE; ++k) {
        uint64_t bits;
        std::memcpy(&bits, &values[k], sizeof bits);
        EXPECT_EQ(bits, UNTOUCHED) << "slot " << k;
    }
}

// One worked example: a SMILES, a descriptor and its value, within a
// tolerance that follows the digits given where the value is rounded.
struct example {
    const char *smiles;
    const char *name;
    double expected;
    double tolerance = 1e-12;
};

// Each example holds through descriptor_compute and in the batch slot.
inline void expect_examples(std::span<const example> examples, descriptor_batch_fn batch,
                            std::span<const char *const> names) {
    for (const example &e : examples) {
        SCOPED_TRACE(std::string(e.smiles) + " " + e.name);
        char message[256] = "";
        molecule_t *mol = smiles_to_molecule(e.smiles, message, sizeof message);
        ASSERT_NE(mol, nullptr) << message;
        EXPECT_NEAR(value_of(mol, e.name), e.expected, e.tolerance);
        descriptor_value_t values[DESCRIPTOR_BATCH_SIZE];
        EXPECT_EQ(batch(mol, values), static_cast<int>(names.size()));
        const int slot = slot_in(names, e.name);
        ASSERT_GE(slot, 0);
        EXPECT_NEAR(values[slot].d, e.expected, e.tolerance);
        molecule_free(mol);
    }
}

// Every entry of descriptors_compute_all equals descriptor_compute for its name.
inline void expect_all_at_once_matches(const molecule_t *mol) {
    static std::vector<const char *> names(DESCRIPTOR_REGISTRY_CAPACITY);
    static std::vector<descriptor_value_t> values(DESCRIPTOR_REGISTRY_CAPACITY);
    const int written = descriptors_compute_all(mol, names.data(), values.data(), DESCRIPTOR_REGISTRY_CAPACITY);
    ASSERT_EQ(written, descriptor_count());
    for (int k = 0; k < written; ++k) {
        descriptor_value_t single;
        std::memset(&single, 0, sizeof single);
        ASSERT_EQ(descriptor_compute(mol, names[k], &single), 0) << names[k];
        EXPECT_TRUE(same_bits(single, values[k])) << names[k];
    }
}

// A null molecule or value array: -1 and nothing written, from the batch
// routine and from the first descriptor's compute function.
inline void expect_null_arguments_refused(const molecule_t *mol, descriptor_batch_fn batch, const char *name) {
    descriptor_value_t values[DESCRIPTOR_BATCH_SIZE];
    for (descriptor_value_t &v : values) v.d = 7.5;
    EXPECT_EQ(batch(nullptr, values), -1);
    EXPECT_EQ(batch(mol, nullptr), -1);
    for (const descriptor_value_t &v : values) EXPECT_EQ(v.d, 7.5);
    const descriptor_def_t *def = descriptor_get(name);
    ASSERT_NE(def, nullptr);
    descriptor_value_t value;
    value.d = 7.5;
    EXPECT_EQ(def->compute(nullptr, &value), -1);
    EXPECT_EQ(value.d, 7.5);
    EXPECT_EQ(def->compute(mol, nullptr), -1);
}

}  // namespace batch_family_checks
