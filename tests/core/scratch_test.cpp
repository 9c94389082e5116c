// The rule for per-thread result blocks: a block serves only the molecule it
// was computed from, during that molecule's lifetime, and only after a
// computation that succeeded.
#include "core/scratch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"
#include "zaret.h"

namespace {

using test_support::molecule_ptr;
using test_support::parse_expecting_success;

// A stand-in family: its two values are the molecule's atom and bond counts,
// and it counts how often it computes.
struct counting_family {
    int computations = 0;
    int status = 0;  // what the next computation returns
    int operator()(const molecule_t *mol, descriptor_value_t *values) {
        ++computations;
        values[0].i = mol->atom_count;
        values[1].i = mol->bond_count;
        return status;
    }
};

TEST(ResultBlock, ServesOnlyTheMoleculeItWasComputedFrom) {
    result_block<2> block{};
    counting_family family;
    molecule_ptr a = parse_expecting_success("CCO");
    molecule_ptr b = parse_expecting_success("c1ccccc1");
    ASSERT_TRUE(a && b);

    struct step {
        const molecule_t *mol;
        int computations_after;
        int64_t atoms;
    };
    // A twice, then B, then A again: computed for A, kept, computed for B,
    // computed for A again, with A's values both times.
    const std::vector<step> steps = {{a.get(), 1, 3}, {a.get(), 1, 3}, {b.get(), 2, 6}, {a.get(), 3, 3}};
    for (const step &s : steps) {
        ASSERT_EQ(refresh_result_block(block, s.mol, std::ref(family)), 0);
        EXPECT_EQ(family.computations, s.computations_after);
        EXPECT_EQ(block.values[0].i, s.atoms);
        EXPECT_EQ(block.molecule_serial, s.mol->serial);
    }
}

TEST(ResultBlock, ANewMoleculeAtAFreedAddressIsComputedAfresh) {
    result_block<2> block{};
    counting_family family;
    molecule_t *first = smiles_to_molecule("CCO", nullptr, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(refresh_result_block(block, first, std::ref(family)), 0);
    const molecule_t *address = first;
    molecule_free(first);
    // Parse until a molecule lands on the freed record (at once with the
    // standard allocator; a sanitizer may hold the memory back), keeping all.
    std::vector<molecule_ptr> later;
    for (int i = 0; i < 64 && (later.empty() || later.back().get() != address); ++i) {
        later.push_back(parse_expecting_success("CCCCCC"));
        ASSERT_NE(later.back(), nullptr);
    }
    const int before = family.computations;
    for (const molecule_ptr &mol : later) {
        ASSERT_EQ(refresh_result_block(block, mol.get(), std::ref(family)), 0);
        EXPECT_EQ(block.values[0].i, 6);
    }
    EXPECT_EQ(family.computations, before + static_cast<int>(later.size()));
}

TEST(ResultBlock, AFailedComputationLeavesTheBlockUnowned) {
    result_block<2> block{};
    counting_family family;
    molecule_ptr a = parse_expecting_success("CCO");
    molecule_ptr b = parse_expecting_success("CC");
    ASSERT_TRUE(a && b);
    ASSERT_EQ(refresh_result_block(block, a.get(), std::ref(family)), 0);

    family.status = ZARET_ERROR_MEMORY;
    EXPECT_EQ(refresh_result_block(block, b.get(), std::ref(family)), ZARET_ERROR_MEMORY);
    EXPECT_EQ(block.molecule_serial, 0u);  // neither A's any more nor B's
    EXPECT_EQ(refresh_result_block(block, b.get(), std::ref(family)), ZARET_ERROR_MEMORY);
    EXPECT_EQ(family.computations, 3);  // the failed block is not served

    family.status = 0;
    EXPECT_EQ(refresh_result_block(block, b.get(), std::ref(family)), 0);
    EXPECT_EQ(refresh_result_block(block, b.get(), std::ref(family)), 0);
    EXPECT_EQ(family.computations, 4);
    EXPECT_EQ(block.values[0].i, 2);
}

// Two threads, each computing cached descriptors of two families for its own
// molecules in turn, at the same time: each gets its own molecules' values.
TEST(ResultBlock, EachThreadKeepsItsOwnBlocks) {
    descriptors_init();
    const std::vector<std::vector<std::string>> texts = {{"CCCC", "c1ccccc1"}, {"CC(C)C", "C1CC1CO"}};
    const char *names[] = {"WienerIndex", "Kappa2"};
    // The values each name gives on one thread alone.
    std::vector<std::vector<descriptor_value_t>> expected;
    for (const auto &pair : texts) {
        for (const std::string &text : pair) {
            molecule_ptr mol = parse_expecting_success(text);
            ASSERT_NE(mol, nullptr);
            expected.emplace_back();
            for (const char *name : names) {
                descriptor_value_t value{};
                ASSERT_EQ(descriptor_compute(mol.get(), name, &value), 0);
                expected.back().push_back(value);
            }
        }
    }
    std::atomic<int> mismatches{0};
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&, t] {
            molecule_ptr mols[2] = {test_support::parse(texts[t][0]), test_support::parse(texts[t][1])};
            ++ready;
            while (ready.load() < 2) std::this_thread::yield();
            for (int round = 0; round < 2000; ++round) {
                const int m = round % 2;
                for (int k = 0; k < 2; ++k) {
                    descriptor_value_t value{};
                    if (descriptor_compute(mols[m].get(), names[k], &value) != 0 ||
                        value.i != expected[2 * t + m][k].i) {
                        ++mismatches;
                    }
                }
            }
        });
    }
    for (std::thread &thread : threads) thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
