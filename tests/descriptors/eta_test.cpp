// ETA indices: the worked examples of both benzene forms and ethanol, the
// 512-atom limit, and large hydrogen counts.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "descriptors/descriptor_lookup.h"
#include "test_support.h"
#include "zaret.h"

namespace {

using test_support::descriptor_value;
using test_support::parse_expecting_success;

// Checks the ETA family through registry lookups by name. Each worked case parses a SMILES string
// and compares only the names in its map, within 5e-6, so expected values may be rounded to six
// decimals. Further tests check three things: a 512-carbon chain still gives a positive
// ETA_Shape_X, a 513-carbon chain gives exactly 0 for the sampled names, and a carbon with
// 2147483647 hydrogens keeps the sampled values finite.
struct molecule_case {
    std::string smiles;
    std::map<std::string, double> expected;
};

TEST(Eta, WorkedExamples) {
    const molecule_case cases[] = {
        {"CCO", {{"ETA_Shape_Y", 0}, {"ETA_Shape_X", 0.666667}, {"ETA_Shape_P", 1.0}, {"ETA_dAlpha_A", 0.75},
                 {"ETA_dAlpha_B", 0.999051}, {"ETA_Epsilon_1", 2.333333}, {"ETA_Epsilon_2", 0}, {"ETA_Epsilon_3", 2},
                 {"ETA_Epsilon_4", 3.333333}, {"ETA_Epsilon_5", 1.874183}, {"ETA_BetaS", 4.377620},
                 {"ETA_BetaNS", 2.188810}, {"ETA_Psi_1", 0.914138}, {"ETA_dBeta", -2.188810},
                 {"ETA_dEpsilon", 0.856776}, {"ETA_Eta", 0.694444}, {"ETA_EtaR", 0.694444}, {"ETA_EtaP", 1.388889},
                 {"ETA_EtaF", 0.972222}, {"ETA_Alpha", 1.583333}, {"ETA_AlphaMean", 0.527778},
                 {"ETA_dAlpha", 1.749051}, {"ETA_EpsilonSum", 4.333333}, {"ETA_EtaTotal", 2.083333}}},
        {"c1ccccc1", {{"ETA_Epsilon_2", 3.0}, {"ETA_Epsilon_4", 10.5}, {"ETA_dAlpha_B", 6.75}, {"ETA_dBeta", 1.333333},
                      {"ETA_dEpsilon", 0.666519}, {"ETA_EtaR", 2.25}, {"ETA_BetaS", 8.0}, {"ETA_Shape_P", 0}}},
        {"C1=CC=CC=C1", {{"ETA_Epsilon_2", 0}, {"ETA_Epsilon_4", 4.5}, {"ETA_dAlpha_B", 4.5}, {"ETA_dBeta", -1.333333},
                         {"ETA_dEpsilon", 0}, {"ETA_BetaS", 8.0}, {"ETA_EtaR", 2.25}}},
        {"C", {{"ETA_Shape_Y", 0}, {"ETA_Shape_X", 0}, {"ETA_Shape_P", 0}, {"ETA_Eta", 0}, {"ETA_Alpha", 0}}},
        {"[N]", {{"ETA_Epsilon_3", 2}}},
    };
    for (const molecule_case &c : cases) {
        auto mol = parse_expecting_success(c.smiles);
        for (const auto &[name, expected] : c.expected) {
            // The SMILES and the descriptor name are streamed into the failure message, so a
            // mismatch points at one case and one value.
            EXPECT_NEAR(descriptor_value(mol.get(), name), expected, 5e-6) << c.smiles << " " << name;
        }
    }
}

TEST(Eta, ComputedUpTo512Atoms) {
    auto at_limit = parse_expecting_success(std::string(512, 'C'));
    // A positive shape value shows the family is still computed at exactly 512 atoms.
    EXPECT_GT(descriptor_value(at_limit.get(), "ETA_Shape_X"), 0);
    auto above = parse_expecting_success(std::string(513, 'C'));
    for (const char *name : {"ETA_Shape_X", "ETA_Alpha", "ETA_Epsilon_1", "ETA_dEpsilon"}) {
        // One atom past the limit, each sampled index must read exactly 0, not a small number,
        // hence EXPECT_EQ.
        EXPECT_EQ(descriptor_value(above.get(), name), 0) << name;
    }
}

TEST(Eta, LargeHydrogenCountsStayFinite) {
    // 2147483647 is the largest 32-bit signed int; only finiteness is checked, not any particular
    // value.
    auto mol = parse_expecting_success("[CH2147483647]C");
    for (const char *name : {"ETA_Alpha", "ETA_Epsilon_1", "ETA_Epsilon_4", "ETA_dAlpha_B", "ETA_Psi_1"}) {
        EXPECT_TRUE(std::isfinite(descriptor_value(mol.get(), name))) << name;
    }
}

}  // namespace
