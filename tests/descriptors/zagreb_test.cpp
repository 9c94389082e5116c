// Zagreb indices: the worked examples, slots out of registration order, the
// 10,000-heavy-atom limit of the distance values, and the block.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "test_support.h"
#include "zaret.h"

namespace {

using test_support::parse_expecting_success;

// Registers the descriptors before every lookup, so no test needs a fixture. A nonzero status is
// reported under the descriptor's name, and the double member `d` is read for every name, counts
// such as ZagVertexCount included.
double zagreb_value(const molecule_t *mol, const std::string &name) {
    descriptors_init();
    descriptor_value_t value;
    EXPECT_EQ(descriptor_compute(mol, name.c_str(), &value), 0) << name;
    return value.d;
}

// Only the names listed for a molecule are checked for it. The other descriptors of that molecule
// go unchecked.
struct molecule_case {
    const char *smiles;
    std::map<std::string, double> expected;
};

TEST(Zagreb, WorkedExamples) {
    const molecule_case cases[] = {
        {"C", {{"ZagVertexCount", 1}, {"Zagreb_M1v", 0.1 * 0.1}, {"Zagreb_M1", 0}, {"HyperWiener", 0},
               {"AvgWiener", 0}, {"Balaban_J", 0}, {"AvgZagreb_M1", 0}}},
        {"O", {{"Zagreb_M1v", 16}}},
        {"CC", {{"Zagreb_M1", 2}, {"Zagreb_M2", 1}, {"Zagreb_M1v", 2}, {"Zagreb_M2v", 1}, {"Zagreb_M1mod", 2},
                {"Zagreb_M2mod", 1}, {"Zagreb_M1_3", 2}, {"AZI", 0}, {"Randic", 1}, {"Harmonic", 1},
                {"SumConn", 1 / std::sqrt(2.0)}, {"ABC", 0}, {"GA", 1}, {"Balaban_J", 1}, {"Wiener", 1},
                {"HyperWiener", 1.5}, {"AvgWiener", 1}, {"NarumiKatayama", 0}, {"Schultz", 4}, {"Gutman", 1},
                {"ZagEdgeCount", 1}, {"Cyclomatic", 0}, {"ZagVertexCount", 2}, {"AvgZagreb_M1", 1}}},
        {"c1ccccc1", {{"Zagreb_M1", 24}, {"Zagreb_M2", 24}, {"Zagreb_M1v", 54}, {"Zagreb_M2v", 54},
                      {"Zagreb_M1mod", 1.5}, {"Zagreb_M2mod", 1.5}, {"Zagreb_M1_3", 48}, {"AZI", 48}, {"Randic", 3},
                      {"Harmonic", 3}, {"SumConn", 3}, {"ABC", 6 * std::sqrt(0.5)}, {"GA", 6}, {"Balaban_J", 2},
                      {"Wiener", 27}, {"HyperWiener", 31.5}, {"AvgWiener", 1.8}, {"NarumiKatayama", 6 * std::log(2.0)},
                      {"Schultz", 72}, {"Gutman", 43.2}, {"ZagEdgeCount", 6}, {"Cyclomatic", 1},
                      {"ZagVertexCount", 6}, {"AvgZagreb_M1", 4}}},
        {"C.C", {{"ZagEdgeCount", 0}, {"Cyclomatic", 0}, {"Wiener", 0}, {"AvgWiener", 0}, {"Balaban_J", 0}}},
        {"C1CC1.C1CC1", {{"ZagEdgeCount", 6}, {"ZagVertexCount", 6}, {"Cyclomatic", 1}}},
        {"[Na]", {{"Zagreb_M1v", 16}}},
        {"[Xe]", {{"Zagreb_M1v", 16}}},
        {"[H]C([H])([H])[H]", {{"ZagVertexCount", 1}, {"Zagreb_M1v", 0.1 * 0.1}}},
    };
    for (const molecule_case &c : cases) {
        auto mol = parse_expecting_success(c.smiles);
        for (const auto &[name, expected] : c.expected) {
            // The tolerance is relative for large values and absolute near zero. For benzene's
            // Wiener value of 27 it allows 28e-12.
            EXPECT_NEAR(zagreb_value(mol.get(), name), expected, 1e-12 * (1 + std::fabs(expected)))
                << c.smiles << " " << name;
        }
    }
}

// The distance values need a search per heavy atom; from 10,000 heavy atoms
// on they are 0 and the other values are still computed.
TEST(Zagreb, DistanceValuesStopAt10000HeavyAtoms) {
    // A 9999-carbon chain stays below the limit, so its distance values are nonzero.
    auto below = parse_expecting_success(std::string(9999, 'C'));
    EXPECT_GT(zagreb_value(below.get(), "Wiener"), 0);
    EXPECT_GT(zagreb_value(below.get(), "Balaban_J"), 0);
    auto at = parse_expecting_success(std::string(10000, 'C'));
    // These five are the values that depend on distances. Each of them must read 0 once the chain
    // reaches 10,000 heavy atoms.
    for (const char *name : {"Balaban_J", "Wiener", "HyperWiener", "AvgWiener", "Gutman"}) {
        EXPECT_EQ(zagreb_value(at.get(), name), 0) << name;
    }
    // Values that need no distance search are still computed at the limit.
    EXPECT_EQ(zagreb_value(at.get(), "ZagVertexCount"), 10000);
    // In a chain the two end atoms have degree 1 and the 9998 inner atoms degree 2. That gives M1
    // = 2·1² + 9998·2².
    EXPECT_EQ(zagreb_value(at.get(), "Zagreb_M1"), 2 + 9998 * 4);
}

TEST(Zagreb, BlockServesEachMoleculeItsOwnValues) {
    auto a = parse_expecting_success("CC");
    auto b = parse_expecting_success("CCC");
    EXPECT_EQ(zagreb_value(a.get(), "Wiener"), 1);
    // Propane has pairs at distances 1, 1 and 2, so its Wiener value is 4.
    EXPECT_EQ(zagreb_value(b.get(), "Wiener"), 4);
    EXPECT_EQ(zagreb_value(a.get(), "NarumiKatayama"), 0);
    // Freeing `a` before parsing `c` lets the new molecule take a's place. `c` must still get its
    // own value: butane's 3·1 + 2·2 + 1·3 = 10.
    a.reset();
    auto c = parse_expecting_success("CCCC");
    EXPECT_EQ(zagreb_value(c.get(), "Wiener"), 10);
    descriptor_value_t value;
    // A null molecule is refused with -1 rather than computed.
    EXPECT_EQ(descriptor_compute(nullptr, "Wiener", &value), -1);
}

}  // namespace
