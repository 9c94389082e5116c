// Information content: the worked examples, the 512-atom and 128-class
// limits, and wrapping class arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "core/elements.h"
#include "descriptors/descriptor_lookup.h"
#include "descriptors/hand_built_molecule.h"
#include "test_support.h"
#include "zaret.h"

namespace {

using test_support::descriptor_value;
using test_support::parse_expecting_success;

struct molecule_case {
    std::string smiles;
    std::map<std::string, double> expected;
};

TEST(InfoContent, WorkedExamples) {
    const molecule_case cases[] = {
        {"C", {{"IC0", 0}, {"IC5", 0}, {"SIC0", 0}, {"TIC1", 0}, {"BIC", 0}, {"NeighborComplexity", 0},
               {"RingIC", 0}, {"HeteroIC", 0}, {"BertzCT", 0}, {"IC1_Scaled", 0}, {"NC_Scaled", 0}, {"CIC0", 1},
               {"CIC1", 1}, {"CIC2", 1}, {"IC_N", 1}, {"IC_Log2N", 1}}},
        {"CCO", {{"IC0", 0.918296}, {"IC1", 1.584963}, {"IC5", 1.584963}, {"SIC0", 0.57938}, {"SIC1", 1},
                 {"SIC2", 1}, {"CIC0", 0.666667}, {"CIC1", 0}, {"TIC0", 2.754888}, {"TIC1", 4.754888}, {"BIC", 0},
                 {"NeighborComplexity", 0.918296}, {"RingIC", 0}, {"HeteroIC", 0}, {"BertzCT", 9.509775},
                 {"IC_N", 3}, {"IC_Log2N", 1.584963}, {"IC1_Scaled", 4.754888}, {"NC_Scaled", 2.754888}}},
        {"c1ccccc1", {{"IC0", 0}, {"IC3", 0}, {"BIC", 0}, {"NeighborComplexity", 0}, {"RingIC", 0},
                      {"CIC0", 2.584963}, {"CIC2", 2.584963}, {"IC_Log2N", 2.584963}, {"IC_N", 6}}},
        {"c1ccncc1", {{"IC0", 0.650022}, {"IC1", 1.459148}, {"IC2", 1.918296}, {"IC5", 1.918296},
                      {"HeteroIC", 0}, {"BertzCT", 17.509775}}},
        {"CC(=O)O", {{"IC0", 1.0}, {"IC1", 1.5}, {"BIC", 0.918296}, {"NeighborComplexity", 0.811278},
                     {"BertzCT", 14.754888}}},
    };
    for (const molecule_case &c : cases) {
        auto mol = parse_expecting_success(c.smiles);
        for (const auto &[name, expected] : c.expected) {
            EXPECT_NEAR(descriptor_value(mol.get(), name), expected, 5e-6) << c.smiles << " " << name;
        }
    }
}

TEST(InfoContent, ComputedUpTo512Atoms) {
    auto at_limit = parse_expecting_success("O" + std::string(511, 'C'));
    EXPECT_GT(descriptor_value(at_limit.get(), "IC0"), 0);
    auto above = parse_expecting_success("O" + std::string(512, 'C'));
    for (const char *name : {"IC0", "IC1", "CIC0", "IC_N", "IC_Log2N", "BertzCT"}) {
        EXPECT_EQ(descriptor_value(above.get(), name), 0) << name;
    }
}

// A 300-carbon chain refines into 150 classes (atoms and their mirror
// images) after enough rounds, but never more than 128 bins fill; the
// denominator stays n.  Hydrogen atoms written as atoms count in n and IC0.
TEST(InfoContent, ClassesStopAt128AndHydrogenAtomsCount) {
    auto chain = parse_expecting_success(std::string(300, 'C'));
    const double ic5 = descriptor_value(chain.get(), "IC5");
    EXPECT_GT(ic5, 0);
    EXPECT_LT(ic5, std::log2(300.0));
    auto methane = parse_expecting_success("[H]C([H])([H])[H]");
    EXPECT_NEAR(descriptor_value(methane.get(), "IC0"), -(0.2 * std::log2(0.2) + 0.8 * std::log2(0.8)), 1e-12);
    EXPECT_EQ(descriptor_value(methane.get(), "IC_N"), 1);
    EXPECT_EQ(descriptor_value(methane.get(), "NeighborComplexity"), 0);
}

// Class values wrap modulo 2^32: two lone atoms whose elements differ by
// 2^17 differ by 2^17 x 1000^k after k rounds, a multiple of 2^32 from the
// fifth round on (1000^5 = 2^15 x 5^15), so they share a class only then.
TEST(InfoContent, ClassValuesWrapModulo2To32) {
    auto mol = hand_built_molecule({{ELEMENT_C}, {ELEMENT_C + (1 << 17)}}, {});
    ASSERT_TRUE(mol);
    EXPECT_EQ(descriptor_value(mol.get(), "IC4"), 1.0);
    EXPECT_EQ(descriptor_value(mol.get(), "IC5"), 0.0);
}

}  // namespace
