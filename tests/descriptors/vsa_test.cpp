/*
 * Checks the 47 VSA bins, which family_names lists from SlogP_VSA1 onward in four groups: SlogP
 * (12), SMR (10), PEOE (14) and EState (11), beginning at indices 0, 12, 22 and 36. Each heavy
 * atom's sphere area from vsa_atom_sphere_area is expected in one bin of each group, chosen by its
 * logP, refractivity, charge or intrinsic state. The tests check exact bin contents for small
 * molecules, the rules for halogens, phosphorus and sulfur, the intrinsic-state formula, null
 * refusal, empty bins, and group totals over the data sets.
 */
#include "descriptors/physchem/vsa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "descriptors/descriptor_values.h"
#include "descriptors/family_checks.h"
#include "descriptors/family_values.h"
#include "descriptors/physchem/surface_rules.h"
#include "test_support.h"

namespace {

using test_support::parse_expecting_success;

// These areas are computed once, when the file's globals are initialised, and the expected bin
// values are sums of them.
const double carbon = vsa_atom_sphere_area(6);
const double nitrogen = vsa_atom_sphere_area(7);
const double oxygen = vsa_atom_sphere_area(8);

class Vsa : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
    static std::vector<const char *> names() { return family_names("SlogP_VSA1", 47, 4); }
};

TEST_F(Vsa, RegistersFortySevenNamesInOneRun) {
    const std::vector<const char *> all = names();
    ASSERT_EQ(all.size(), 47u);
    EXPECT_STREQ(all[12], "SMR_VSA1");
    EXPECT_STREQ(all[22], "PEOE_VSA1");
    EXPECT_STREQ(all[36], "EState_VSA1");
    EXPECT_STREQ(all[46], "EState_VSA11");
}

struct binned_example {
    const char *smiles;
    // Keyed by descriptor name. Every family name missing from this map is expected to read
    // exactly 0.
    std::map<std::string, double> nonzero;  // every other bin of the family is 0
};

TEST_F(Vsa, EveryHeavyAtomLandsInOneBinOfEachGroup) {
    const std::vector<binned_example> examples = {
        // Ethanol: logP 0.29, 0.19, -0.47; charges 0.02, 0.15, -0.25; intrinsic
        // states 1.0, 0.75, 3.0.
        {"CCO",
         {{"SlogP_VSA8", carbon}, {"SlogP_VSA6", carbon}, {"SlogP_VSA1", 29.033318144},
          {"SMR_VSA5", 36.3167804 + 36.3167804}, {"SMR_VSA2", oxygen},
          {"PEOE_VSA8", carbon}, {"PEOE_VSA11", carbon}, {"PEOE_VSA3", oxygen},
          {"EState_VSA4", carbon + carbon}, {"EState_VSA9", oxygen}}},
        // Quaternary carbon: intrinsic state 0.625; the methyls (1.0) in EState_VSA4.
        {"CC(C)(C)C",
         {{"SlogP_VSA8", carbon + carbon + carbon + carbon}, {"SlogP_VSA3", carbon},
          {"SMR_VSA5", carbon + carbon + carbon + carbon + carbon},
          {"PEOE_VSA8", carbon + carbon + carbon + carbon + carbon},
          {"EState_VSA4", carbon + carbon + carbon + carbon}, {"EState_VSA3", carbon}}},
        // Pyridine: aromatic carbons 0.13 and state 1.0, the nitrogen -0.55, -0.10
        // (which opens its bin) and 1.5.
        {"c1ccncc1",
         {{"SlogP_VSA5", carbon + carbon + carbon + carbon + carbon}, {"SlogP_VSA1", nitrogen},
          {"SMR_VSA5", carbon + carbon + carbon + nitrogen + carbon + carbon},
          {"PEOE_VSA8", carbon + carbon + carbon}, {"PEOE_VSA11", carbon + carbon}, {"PEOE_VSA6", nitrogen},
          {"EState_VSA4", carbon + carbon + carbon + carbon + carbon}, {"EState_VSA5", nitrogen}}},
        // Methylamine's nitrogen (-0.15) opens PEOE_VSA5; its state is 2.0.
        {"CN",
         {{"SlogP_VSA8", carbon}, {"SlogP_VSA1", nitrogen}, {"SMR_VSA5", carbon + nitrogen},
          {"PEOE_VSA11", carbon}, {"PEOE_VSA5", nitrogen}, {"EState_VSA4", carbon}, {"EState_VSA7", nitrogen}}},
        // Boron and silicon measure 1.70 here, like carbon; any other element
        // has logP 0, refractivity 2.0 and charge 0 (states 2.5 and 10/9).
        // Methane: logP -0.03, state 0.5.
        {"[B]", {{"SlogP_VSA4", carbon}, {"SMR_VSA3", carbon}, {"PEOE_VSA8", carbon}, {"EState_VSA9", carbon}}},
        {"[Si]", {{"SlogP_VSA4", carbon}, {"SMR_VSA3", carbon}, {"PEOE_VSA8", carbon}, {"EState_VSA4", carbon}}},
        {"C", {{"SlogP_VSA3", carbon}, {"SMR_VSA5", carbon}, {"PEOE_VSA8", carbon}, {"EState_VSA3", carbon}}},
    };
    for (const binned_example &example : examples) {
        test_support::molecule_ptr mol = parse_expecting_success(example.smiles);
        ASSERT_NE(mol, nullptr);
        // All 47 names are checked, not only the listed ones, so an atom landing in an extra bin
        // also fails. The comparison is EXPECT_EQ with no tolerance.
        for (const char *name : names()) {
            const auto found = example.nonzero.find(name);
            const double expected = found == example.nonzero.end() ? 0.0 : found->second;
            EXPECT_EQ(value_of(mol.get(), name), expected) << example.smiles << " " << name;
        }
    }
}

// Every atom of each molecule is the listed element, so the expected value is atom_count times
// that element's sphere area. "S" and "[S]" differ only in their SlogP bin.
TEST_F(Vsa, HalogensPhosphorusAndSulfurLandWhereTheirRulesSay) {
    struct landing {
        const char *smiles;
        int32_t element;
        const char *slogp;
        const char *smr;
        const char *peoe;
    };
    const std::vector<landing> cases = {
        {"F", 9, "SlogP_VSA9", "SMR_VSA1", "PEOE_VSA4"},      {"P", 15, "SlogP_VSA6", "SMR_VSA10", "PEOE_VSA8"},
        {"S", 16, "SlogP_VSA10", "SMR_VSA10", "PEOE_VSA7"},   {"[S]", 16, "SlogP_VSA8", "SMR_VSA10", "PEOE_VSA7"},
        {"Cl", 17, "SlogP_VSA12", "SMR_VSA10", "PEOE_VSA6"},  {"Br", 35, "SlogP_VSA12", "SMR_VSA10", "PEOE_VSA6"},
        {"I", 53, "SlogP_VSA12", "SMR_VSA10", "PEOE_VSA7"},   {"O=O", 8, "SlogP_VSA2", "SMR_VSA2", "PEOE_VSA3"},
        {"[N]", 7, "SlogP_VSA2", "SMR_VSA5", "PEOE_VSA5"},
    };
    for (const landing &c : cases) {
        test_support::molecule_ptr mol = parse_expecting_success(c.smiles);
        ASSERT_NE(mol, nullptr);
        double area = 0.0;
        for (int32_t i = 0; i < mol->atom_count; ++i) area += vsa_atom_sphere_area(c.element);
        EXPECT_EQ(value_of(mol.get(), c.slogp), area) << c.smiles;
        EXPECT_EQ(value_of(mol.get(), c.smr), area) << c.smiles;
        EXPECT_EQ(value_of(mol.get(), c.peoe), area) << c.smiles;
    }
}

// The expected states follow (2/4), (2/9) or (2/16) times (valence electrons − hydrogens + 1)
// divided by the number of heavy neighbours, or by 1 when there are none. For example, methane
// gives 0.5 × (4 − 4 + 1) / 1 = 0.5, and ethanol's middle carbon gives 0.5 × (4 − 2 + 1) / 2 =
// 0.75. The last case shows a huge hydrogen count goes through the same formula unclamped, giving
// a large negative state.
TEST(VsaIntrinsicState, ValenceTermsHydrogensAndShells) {
    struct state_case {
        const char *smiles;
        int32_t atom;
        double state;
    };
    const std::vector<state_case> cases = {
        {"CCO", 0, 1.0},  {"CCO", 1, 0.75}, {"CCO", 2, 3.0},
        {"CC(C)(C)C", 1, 0.625},
        {"C", 0, 0.5},    // no heavy neighbours: divides by 1
        {"CCl", 1, (2.0 / 9) * 8},  // halogens keep 7 whatever their hydrogens
        {"[ClH]", 0, (2.0 / 9) * 8},
        {"CS", 1, (2.0 / 9) * 6},
        {"CI", 1, (2.0 / 16) * 8},
        {"[Na]", 0, (2.0 / 9) * 5},
        {"[K]", 0, (2.0 / 16) * 5},
        {"[Li]", 0, (2.0 / 4) * 5},
        {"[CH2147483647]", 0, (2.0 / 4) * (4.0 - 2147483647 + 1)},
    };
    for (const state_case &c : cases) {
        test_support::molecule_ptr mol = parse_expecting_success(c.smiles);
        ASSERT_NE(mol, nullptr);
        EXPECT_DOUBLE_EQ(vsa_intrinsic_state(mol.get(), c.atom), c.state) << c.smiles << " atom " << c.atom;
    }
}

TEST_F(Vsa, NullPointersAreRefused) {
    test_support::molecule_ptr ethanol = parse_expecting_success("CCO");
    expect_null_arguments_refused(ethanol.get(), names());
}

TEST_F(Vsa, DataSetsLeaveUnreachedBinsEmptyAndGroupsAgree) {
    // Fourteen bins are expected to stay 0 for every data-set molecule. A value in any of them
    // stops the test at once.
    const char *never_reached[] = {"SlogP_VSA7", "SlogP_VSA11", "SMR_VSA4",  "SMR_VSA6",   "SMR_VSA7",
                                   "SMR_VSA8",   "SMR_VSA9",    "PEOE_VSA1", "PEOE_VSA2",  "PEOE_VSA9",
                                   "PEOE_VSA10", "PEOE_VSA12",  "PEOE_VSA13", "PEOE_VSA14"};
    const std::vector<const char *> all = names();
    for_each_data_set_molecule([&](const molecule_t *mol) {
        for (const char *name : never_reached) ASSERT_EQ(value_of(mol, name), 0.0) << name;
        double totals[4] = {0, 0, 0, 0};
        for (size_t k = 0; k < all.size(); ++k) {
            // Index boundaries 12, 22 and 36 split the name list into the four groups.
            const int group = k < 12 ? 0 : (k < 22 ? 1 : (k < 36 ? 2 : 3));
            totals[group] += value_of(mol, all[k]);
        }
        double heavy_area = 0.0;
        // Hydrogen atoms, element 1, are left out. Each group's total must equal the summed
        // heavy-atom area, which holds when every heavy atom adds its area to exactly one bin per
        // group.
        for (int32_t i = 0; i < mol->atom_count; ++i)
            if (mol->atoms[i].element != 1) heavy_area += vsa_atom_sphere_area(mol->atoms[i].element);
        for (double total : totals) ASSERT_NEAR(total, heavy_area, 1e-9);
    });
}

TEST_F(Vsa, ResultBlockFollowsTheMolecule) {
    expect_result_blocks_follow_the_molecule(names(), "CCO", "c1ccncc1F");
}

}  // namespace
