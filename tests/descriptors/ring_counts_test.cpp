// Ring counts: the worked examples, the names the family adds to the
// registry, the per-thread block, and the 512-atom limit of the fused-atom
// tally.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>

#include "descriptors/constitutional/ring_counts.h"
#include "test_support.h"
#include "zaret.h"

namespace {

using test_support::parse_expecting_success;

// The order in which ring_count_compute_all writes its 18 values. The four entries from COMPLEXITY
// to AROMATIC_ATOM_RATIO hold doubles; all the others hold integers.
enum : int {
    RING3, RING4, RING5, RING6, RING7, AROMATIC, ALIPHATIC, HETEROCYCLIC, FUSED_ATOMS, FUSED_BONDS, SPIRO,
    BRIDGEHEAD, CYCLOMATIC, COMPLEXITY, SYSTEM_COMPLEXITY, RING_ATOM_RATIO, AROMATIC_ATOM_RATIO, TOTAL_RINGS,
};

std::array<descriptor_value_t, 18> all_values(const std::string &smiles) {
    std::array<descriptor_value_t, 18> values{};
    auto mol = parse_expecting_success(smiles);
    // Each call parses a new molecule and must report that all 18 values were written.
    EXPECT_EQ(ring_count_compute_all(mol.get(), values.data()), 18);
    return values;
}

struct integer_case {
    const char *smiles;
    int slot;
    int64_t expected;
};

TEST(RingCounts, IntegerSlots) {
    const integer_case cases[] = {
        {"c1ccccc1", RING7, 0},         {"c1ccccc1", HETEROCYCLIC, 0}, {"c1ccccc1", FUSED_ATOMS, 0},
        {"c1ccccc1", FUSED_BONDS, 0},   {"c1ccccc1", TOTAL_RINGS, 1},  {"c1ccccc1", AROMATIC, 1},
        {"c1ccncc1", HETEROCYCLIC, 1},  {"c1ccc2ccccc2c1", FUSED_ATOMS, 2}, {"c1ccc2ccccc2c1", FUSED_BONDS, 1},
        {"C1CCCCCC1", RING7, 1},        {"C1CCCCC1", ALIPHATIC, 1},    {"C1CCCC12CCCC2", SPIRO, 1},
        // Hexane: the cyclomatic number is 5 heavy bonds - 6 heavy atoms + 1.
        {"CCCCCC", CYCLOMATIC, 0},      {"c1ccccc1.c1ccccc1", CYCLOMATIC, 1}, {"CC.CC", CYCLOMATIC, -1},
        {"CCCCCC", TOTAL_RINGS, 0},
    };
    for (const integer_case &c : cases) {
        EXPECT_EQ(all_values(c.smiles)[c.slot].i, c.expected) << c.smiles << " slot " << c.slot;
    }
}

struct double_case {
    const char *smiles;
    int slot;
    double expected;
};

TEST(RingCounts, DoubleSlotsAsTheRuleMultiplies) {
    const double_case cases[] = {
        {"c1ccccc1", COMPLEXITY, 1.5},           {"c1ccccc1", SYSTEM_COMPLEXITY, 1.5},
        {"c1ccccc1", RING_ATOM_RATIO, 1.0},      {"c1ccccc1", AROMATIC_ATOM_RATIO, 1.0},
        {"c1ccncc1", COMPLEXITY, 1.7999999999999998},
        {"c1ccc2ccccc2c1", COMPLEXITY, 3.0},     {"c1ccc2ccccc2c1", SYSTEM_COMPLEXITY, 4.0},
        {"C1CCCCCC1", COMPLEXITY, 7.0 / 6.0},    {"CCCCCC", COMPLEXITY, 0.0},
        {"CCCCCC", SYSTEM_COMPLEXITY, 0.0},      {"Cc1ccccc1", RING_ATOM_RATIO, 6.0 / 7.0},
        {"[H][H]", RING_ATOM_RATIO, 0.0},
    };
    for (const double_case &c : cases) {
        EXPECT_EQ(all_values(c.smiles)[c.slot].d, c.expected) << c.smiles << " slot " << c.slot;
    }
}

TEST(RingCounts, HexaneIsZeroEverywhere) {
    const auto values = all_values("CCCCCC");
    for (int slot = 0; slot < 18; ++slot) {
        if (slot >= COMPLEXITY && slot <= AROMATIC_ATOM_RATIO) {
            EXPECT_EQ(values[slot].d, 0.0) << slot;
        } else {
            EXPECT_EQ(values[slot].i, 0) << slot;
        }
    }
}

// The tally of fused atoms has one counter per atom index up to 512 atoms.
TEST(RingCounts, FusedAtomsStopAt512Atoms) {
    // 10 naphthalene atoms plus 502 chain atoms is exactly 512, and the count is still 2. At 520
    // atoms, fused atoms drop to 0 and system complexity drops from 4.0 to 3.0, while fused bonds
    // stay at 1.
    EXPECT_EQ(all_values("c1ccc2ccccc2c1" + std::string(502, 'C'))[FUSED_ATOMS].i, 2);  // 512 atoms
    const auto values = all_values("c1ccc2ccccc2c1" + std::string(510, 'C'));
    EXPECT_EQ(values[FUSED_ATOMS].i, 0);
    EXPECT_EQ(values[FUSED_BONDS].i, 1);
    EXPECT_EQ(values[SYSTEM_COMPLEXITY].d, 3.0);
}

TEST(RingCounts, RegistryHoldsOnlyTheNinePreviouslyUnheldNames) {
    descriptors_init();
    const char *own[] = {"Ring7Count", "HeterocyclicRingCount", "FusedRingAtoms", "FusedRingBonds",
                         "RingComplexityIndex", "RingSystemComplexity", "RingAtomRatio", "AromaticAtomRatio",
                         "TotalRingCount"};
    const descriptor_def_t *first = descriptor_get(own[0]);
    ASSERT_NE(first, nullptr);
    // CyclomaticNumber is this family's only while the graph family, which
    // registers earlier, is absent; it would stand after FusedRingBonds.
    const bool holds_cyclomatic = descriptor_get("CyclomaticNumber") >= first;
    for (int k = 0; k < 9; ++k) {
        const descriptor_def_t *def = descriptor_get(own[k]);
        ASSERT_NE(def, nullptr) << own[k];
        EXPECT_EQ(def - first, k + (holds_cyclomatic && k >= 4 ? 1 : 0)) << own[k];
        // Only the four double-valued names, from RingComplexityIndex to AromaticAtomRatio, have
        // category 2.
        EXPECT_EQ(def->category, k >= 4 && k <= 7 ? 2 : 0) << own[k];
    }
    // The refused names keep the atom counts' records and values.
    auto mol = parse_expecting_success("C1CC1C1CCC1");
    descriptor_value_t value;
    ASSERT_EQ(descriptor_compute(mol.get(), "Ring3Count", &value), 0);
    EXPECT_EQ(value.i, 1);
    // Ring3Count and SpiroAtomCount come before this family's first record, so an earlier family
    // registered them.
    EXPECT_LT(descriptor_get("Ring3Count") - first, 0);
    EXPECT_LT(descriptor_get("SpiroAtomCount") - first, 0);
}

TEST(RingCounts, BlockServesEachMoleculeItsOwnValues) {
    descriptors_init();
    auto a = parse_expecting_success("c1ccccc1");
    auto b = parse_expecting_success("C1CCCCCC1");
    descriptor_value_t value;
    auto total = [&](const molecule_t *mol) {
        EXPECT_EQ(descriptor_compute(mol, "TotalRingCount", &value), 0);
        return value.i;
    };
    auto ring7 = [&](const molecule_t *mol) {
        EXPECT_EQ(descriptor_compute(mol, "Ring7Count", &value), 0);
        return value.i;
    };
    // Alternating molecules checks that each call computes from its own molecule rather than
    // reusing another molecule's values.
    EXPECT_EQ(ring7(a.get()), 0);
    EXPECT_EQ(ring7(b.get()), 1);
    EXPECT_EQ(ring7(a.get()), 0);
    EXPECT_EQ(total(a.get()), 1);
    // A new molecule in a freed molecule's memory gets its own values.
    a.reset();
    // Freeing a before parsing c lets c's molecule reuse a's memory, and c must still get 2 rather
    // than a's stored 0.
    auto c = parse_expecting_success("C1CCCCCC1C1CCCCCC1");
    EXPECT_EQ(ring7(c.get()), 2);
    // A second thread computes b on its own; afterwards this thread's result for c must be
    // unchanged.
    std::thread other([&] {
        descriptor_value_t v;
        EXPECT_EQ(descriptor_compute(b.get(), "Ring7Count", &v), 0);
        EXPECT_EQ(v.i, 1);
    });
    other.join();
    EXPECT_EQ(ring7(c.get()), 2);
    // A null molecule gives -1, both through the registry and through the direct call.
    EXPECT_EQ(descriptor_compute(nullptr, "Ring7Count", &value), -1);
    EXPECT_EQ(ring_count_compute_all(nullptr, &value), -1);
}

}  // namespace
