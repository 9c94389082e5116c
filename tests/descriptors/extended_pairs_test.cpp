// Extended atom pairs: the worked examples, the 10,000-heavy-atom limit and
// charges.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "descriptors/descriptor_lookup.h"
#include "test_support.h"
#include "zaret.h"

namespace {

using test_support::descriptor_value;
using test_support::parse_expecting_success;

// Tests the extended atom-pair descriptors (AP_ names) with exact comparisons. Worked molecules
// give pair counts by class and distance. A 9999-carbon chain still yields 9998 adjacent chain
// pairs, while a 10000-carbon chain reads 0. The registry metadata of the run is also checked.
// Each case parses its SMILES and compares only the names listed in its map.
struct molecule_case {
    std::string smiles;
    std::map<std::string, double> expected;
};

TEST(ExtendedPairs, WorkedExamples) {
    const molecule_case cases[] = {
        {"c1ccccc1", {{"AP_AromArom1", 6}, {"AP_AromArom2", 6}, {"AP_AromArom3", 3}, {"AP_RingRing1", 6},
                      {"AP_RingRing2", 6}, {"AP_RingRing3", 3}, {"AP_AromAlip1", 0}, {"AP_Term1", 0},
                      {"AP_BranchCore1", 0}, {"AP_NegNeg1", 0}, {"AP_ChainChain1", 0}}},
        {"Cc1ccccc1", {{"AP_AromAlip1", 1}, {"AP_AromAlip2", 2}, {"AP_AromAlip3", 2}, {"AP_AromAlip4", 1},
                       {"AP_TermBranch1", 1}, {"AP_BranchCore1", 2}, {"AP_BranchCore2", 2}, {"AP_BranchCore3", 1},
                       {"AP_RingChain1", 1}, {"AP_RingChain2", 2}, {"AP_RingChain3", 2}, {"AP_RingChain4", 1},
                       {"AP_Term1", 0}, {"AP_Term4", 0}}},
        {"CCO", {{"AP_Term2", 1}, {"AP_ChainChain1", 2}, {"AP_ChainChain2", 1}, {"AP_NegNeg1", 0},
                 {"AP_PosNeg1", 0}}},
        {"[NH3+]CC(=O)[O-]", {{"AP_PosNeg3", 2}, {"AP_NegNeg2", 1}}},
        {"CBr.CI.CP", {{"AP_NegNeg1", 0}, {"AP_PosNeg1", 0}}},
        {"FCCl", {{"AP_NegNeg2", 1}}},
        {"[Na+].[Cl-]", {{"AP_PosNeg1", 0}, {"AP_PosNeg2", 0}}},
    };
    for (const molecule_case &c : cases) {
        auto mol = parse_expecting_success(c.smiles);
        for (const auto &[name, expected] : c.expected) {
            // Pair counts are whole numbers held in doubles, so equality is exact rather than
            // within a tolerance.
            EXPECT_EQ(descriptor_value(mol.get(), name), expected) << c.smiles << " " << name;
        }
    }
}

TEST(ExtendedPairs, AllZeroFrom10000HeavyAtoms) {
    auto below = parse_expecting_success(std::string(9999, 'C'));
    // A straight chain of n carbons has n-1 bonds, so 9999 atoms give 9998 chain pairs at distance
    // 1.
    EXPECT_EQ(descriptor_value(below.get(), "AP_ChainChain1"), 9998);
    EXPECT_EQ(descriptor_value(below.get(), "AP_Term4"), 0);
    auto at = parse_expecting_success(std::string(10000, 'C'));
    // At 10000 heavy atoms every pair count is 0, even for pairs the chain plainly has.
    EXPECT_EQ(descriptor_value(at.get(), "AP_ChainChain1"), 0);
    EXPECT_EQ(descriptor_value(at.get(), "AP_ChainChain4"), 0);
}

TEST(ExtendedPairs, DescriptionsFollowThePattern) {
    descriptors_init();
    const descriptor_def_t *first = descriptor_get("AP_AromArom1");
    ASSERT_NE(first, nullptr);
    // Offset indexing from the first record only works because the family is registered as one
    // contiguous run, with AP_ChainChain4 at offset 55, the 56th record.
    EXPECT_STREQ(first[55].name, "AP_ChainChain4");
    EXPECT_STREQ(descriptor_get("AP_AromAlip3")->description, "Aromatic-aliphatic pairs at distance 3");
    EXPECT_EQ(first[0].category, 2);
    EXPECT_EQ(first[0].value_type, DESC_VALUE_DOUBLE);
}

}  // namespace
