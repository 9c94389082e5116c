// A family's names in registry order, and the checks that every family with
// a per-thread result block must pass: a block serves only the
// molecule it was computed from (also when a new molecule takes a freed
// molecule's address), and each thread keeps its own block.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"
#include "zaret.h"

// Raw bits of every named value of `mol`, computed through descriptor_compute.
inline std::vector<uint64_t> value_bits(const molecule_t *mol, const std::vector<const char *> &names) {
    std::vector<uint64_t> bits;
    for (const char *name : names) {
        descriptor_value_t value{};
        EXPECT_EQ(descriptor_compute(mol, name, &value), 0) << name;
        uint64_t raw = 0;
        std::memcpy(&raw, &value, sizeof raw);
        bits.push_back(raw);
    }
    return bits;
}

// What a thread that has never computed anything gets for `smiles`.
inline std::vector<uint64_t> fresh_thread_bits(const std::string &smiles, const std::vector<const char *> &names) {
    std::vector<uint64_t> bits;
    std::thread([&] {
        test_support::molecule_ptr mol = test_support::parse_expecting_success(smiles);
        if (mol) bits = value_bits(mol.get(), names);
    }).join();
    return bits;
}

// `first` is computed and freed, then `second` is parsed (the allocator
// tends to hand it the freed address) and must get its own values; then two
// threads alternate between their own molecules many times over.
inline void expect_result_blocks_follow_the_molecule(const std::vector<const char *> &names, const std::string &first,
                                                     const std::string &second) {
    const std::vector<uint64_t> first_expected = fresh_thread_bits(first, names);
    const std::vector<uint64_t> second_expected = fresh_thread_bits(second, names);
    ASSERT_NE(first_expected, second_expected) << "the two molecules must tell their blocks apart";
    {
        test_support::molecule_ptr mol = test_support::parse_expecting_success(first);
        EXPECT_EQ(value_bits(mol.get(), names), first_expected);
    }
    test_support::molecule_ptr mol = test_support::parse_expecting_success(second);
    EXPECT_EQ(value_bits(mol.get(), names), second_expected);

    auto worker = [&names](const std::string &own, const std::vector<uint64_t> &expected, bool *agreed) {
        test_support::molecule_ptr mine = test_support::parse_expecting_success(own);
        *agreed = true;
        for (int round = 0; round < 200 && *agreed; ++round) *agreed = value_bits(mine.get(), names) == expected;
    };
    bool first_agreed = false, second_agreed = false;
    std::thread a(worker, first, std::cref(first_expected), &first_agreed);
    std::thread b(worker, second, std::cref(second_expected), &second_agreed);
    a.join();
    b.join();
    EXPECT_TRUE(first_agreed);
    EXPECT_TRUE(second_agreed);
}

// The names of the `count` records that follow `first_name`'s record (itself
// included) in registry order: a family registers its names in one run.
// Each must have `category` and the double value type.  The texts are the
// registry's own.
inline std::vector<const char *> family_names(const char *first_name, int count, int category) {
    std::vector<const char *> names;
    std::vector<const descriptor_def_t *> defs(static_cast<size_t>(descriptor_count()));
    const int registered = descriptor_get_all(defs.data(), static_cast<int>(defs.size()));
    int first = 0;
    while (first < registered && std::strcmp(defs[first]->name, first_name) != 0) ++first;
    for (int r = first; r < registered && r < first + count; ++r) {
        EXPECT_EQ(defs[r]->category, category) << defs[r]->name;
        EXPECT_EQ(defs[r]->value_type, DESC_VALUE_DOUBLE) << defs[r]->name;
        names.push_back(defs[r]->name);
    }
    EXPECT_EQ(static_cast<int>(names.size()), count) << first_name;
    return names;
}
