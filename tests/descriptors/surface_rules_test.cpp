/*
 * Checks the per-element sphere areas of the CPSA and VSA radius sets, and the per-atom charge and
 * logP proxies. The areas are compared exactly against radius * constant * radius. The proxies are
 * read from parsed molecules, one chosen atom per case. The rules depend on the element, on how
 * many heavy neighbours an atom has and on its hydrogens, whether bracket counts or separate
 * hydrogen atoms.
 */
#include "descriptors/physchem/surface_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace {

using test_support::parse_expecting_success;

// For carbon: 1.70 * 12.5663706 * 1.70 = 36.316811034 and 1.70 * 12.56636 * 1.70 = 36.3167804. The
// multiplication order also matters at 538 for the last bit.
TEST(SphereAreas, CarbonAreasAreTheStatedProductsToTheLastBit) {
    EXPECT_EQ(cpsa_atom_sphere_area(6), 36.316811034);
    EXPECT_EQ(vsa_atom_sphere_area(6), 36.3167804);
    EXPECT_EQ(cpsa_atom_sphere_area(8), 29.03334263424);
    EXPECT_EQ(vsa_atom_sphere_area(8), 29.033318144);
}

TEST(SphereAreas, EachElementTakesTheRadiusOfItsSet) {
    struct radii {
        int32_t element;
        double cpsa;
        double vsa;
    };
    // Boron, silicon, arsenic and selenium take different radii in the two sets. Elements not
    // listed, including 0, negative numbers and numbers past 118, take 1.70 in both.
    const std::vector<radii> cases = {
        {5, 1.92, 1.70},  {7, 1.55, 1.55},  {8, 1.52, 1.52},  {9, 1.47, 1.47},   {14, 2.10, 1.70},
        {15, 1.80, 1.80}, {16, 1.80, 1.80}, {17, 1.75, 1.75}, {33, 1.85, 1.70},  {34, 1.90, 1.70},
        {35, 1.85, 1.85}, {53, 1.98, 1.98}, {0, 1.70, 1.70},  {11, 1.70, 1.70},  {54, 1.70, 1.70},
        {118, 1.70, 1.70}, {-3, 1.70, 1.70}, {1000, 1.70, 1.70},
    };
    for (const radii &c : cases) {
        EXPECT_EQ(cpsa_atom_sphere_area(c.element), (c.cpsa * 12.5663706) * c.cpsa) << c.element;
        EXPECT_EQ(vsa_atom_sphere_area(c.element), (c.vsa * 12.56636) * c.vsa) << c.element;
    }
}

struct rule_case {
    const char *smiles;
    int32_t atom;
    double charge;
    double logp;
};

TEST(AtomRules, ChargeAndLogPFollowElementNeighboursAndHydrogens) {
    const std::vector<rule_case> cases = {
        {"C", 0, 0.02, -0.03},           // no heavy neighbours
        {"CC(C)(C)C", 1, 0.02, -0.03},   // quaternary
        {"CC(C)C", 1, 0.02, 0.09},
        {"CCC", 1, 0.02, 0.19},
        {"CC", 0, 0.02, 0.29},
        {"CO", 0, 0.15, 0.29},
        {"CN", 0, 0.15, 0.29},
        {"CF", 0, 0.15, 0.29},
        {"CS", 0, 0.02, 0.29},           // sulfur and chlorine do not raise the carbon
        {"CCl", 0, 0.02, 0.29},
        {"c1ccccc1", 0, 0.02, 0.13},
        {"c1ccncc1", 3, -0.10, -0.55},
        {"c1cc[nH]c1", 3, -0.10, -0.55}, // aromatic nitrogen whatever its hydrogens
        {"CN", 1, -0.15, -1.03},
        {"C[NH][H]", 1, -0.15, -1.03},   // one bracket hydrogen plus one hydrogen atom
        {"CNC", 1, -0.15, -0.54},
        {"CN(C)C", 1, -0.15, -0.28},
        {"CO", 1, -0.25, -0.47},
        {"C[O][H]", 1, -0.25, -0.47},    // the hydrogen is an atom of its own
        {"C=O", 1, -0.25, -0.27},
        {"CF", 1, -0.20, 0.38},
        {"CP", 1, 0.0, 0.16},
        {"CS", 1, -0.05, 0.42},
        {"CSC", 1, -0.05, 0.29},
        {"CCl", 1, -0.10, 0.71},
        {"CBr", 1, -0.08, 0.87},
        {"CI", 1, -0.05, 1.15},
        {"*C", 0, 0.0, 0.0},
        {"[Na+]", 0, 0.0, 0.0},
        {"B(C)C", 0, 0.0, 0.0},
        {"[Si](C)C", 0, 0.0, 0.0},
        {"[Xe]", 0, 0.0, 0.0},
    };
    for (const rule_case &c : cases) {
        test_support::molecule_ptr mol = parse_expecting_success(c.smiles);
        ASSERT_NE(mol, nullptr);
        EXPECT_EQ(atom_charge_proxy(mol.get(), c.atom), c.charge) << c.smiles << " atom " << c.atom;
        EXPECT_EQ(atom_logp_proxy(mol.get(), c.atom), c.logp) << c.smiles << " atom " << c.atom;
    }
}

TEST(AtomRules, HugeHydrogenCountsStayInSixtyFourBits) {
    // Hydrogen counts at INT32_MAX give the same logP as the NH2 of "CN" (-1.03) and the OH of
    // "CO" (-0.47).
    test_support::molecule_ptr mol = parse_expecting_success("[NH2147483647][OH2147483647]");
    ASSERT_NE(mol, nullptr);
    EXPECT_EQ(atom_logp_proxy(mol.get(), 0), -1.03);
    EXPECT_EQ(atom_logp_proxy(mol.get(), 1), -0.47);
}

}  // namespace
