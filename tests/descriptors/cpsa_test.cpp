/*
 * Checks the CPSA, HBSA, LPSA and PSA_ descriptors through the registry: the order of the seventy
 * names, worked values built from per-element sphere areas, unweighted variances, all-zero results
 * without heavy atoms, sums that hold over the data sets, and result blocks that follow the
 * molecule. Expected areas come from cpsa_atom_sphere_area itself, so the worked examples test how
 * the passes combine areas with charges and element classes. A fixture initializes the registry
 * once, before any test of the suite runs.
 */
#include "descriptors/physchem/cpsa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "descriptors/descriptor_values.h"
#include "descriptors/family_checks.h"
#include "descriptors/family_values.h"
#include "descriptors/physchem/surface_rules.h"
#include "test_support.h"

namespace {

using test_support::parse_expecting_success;

// The constants are indexed by atomic number and initialized at namespace scope, before any test
// runs.
const double carbon_area = cpsa_atom_sphere_area(6);
const double nitrogen_area = cpsa_atom_sphere_area(7);
const double oxygen_area = cpsa_atom_sphere_area(8);
const double fluorine_area = cpsa_atom_sphere_area(9);
const double phosphorus_area = cpsa_atom_sphere_area(15);

class Cpsa : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
    // Collects 70 registered names starting from CPSA_1. The test below shows that 14 names fall
    // under each of the CPSA, HBSA and LPSA prefixes, followed by the PSA_ names.
    static std::vector<const char *> names() { return family_names("CPSA_1", 70, 4); }
};

TEST_F(Cpsa, RegistersSeventyNamesInOneRun) {
    const std::vector<const char *> all = names();
    ASSERT_EQ(all.size(), 70u);
    EXPECT_STREQ(all[14], "HBSA_1");
    EXPECT_STREQ(all[28], "LPSA_1");
    EXPECT_STREQ(all[42], "PSA_Pol1");
    EXPECT_STREQ(all[69], "PSA_EA7");
}

struct expected_value {
    const char *name;
    double value;
};

struct worked_example {
    const char *smiles;
    std::vector<expected_value> values;
};

// Exact sums of the areas in atom order, written the way the passes add them.
TEST_F(Cpsa, WorkedExamples) {
    // Literals such as 29.03334263424 are compared exactly too, so each must equal the computed
    // sum to the last bit.
    const std::vector<worked_example> examples = {
        // Ethanol: 0.02 and 0.15 on the carbons, -0.25 on the hydroxyl oxygen.
        {"CCO",
         {{"CPSA_1", 72.633622068},
          {"CPSA_2", 29.03334263424},
          {"CPSA_3", 0},
          {"CPSA_4", 29.03334263424},
          {"CPSA_7", carbon_area},
          {"CPSA_8", carbon_area},
          {"CPSA_11", 0.02 * carbon_area + 0.15 * carbon_area},
          {"CPSA_12", 0.25 * oxygen_area},
          {"HBSA_1", 29.03334263424},
          {"HBSA_2", 29.03334263424},
          {"HBSA_3", 2 * 29.03334263424},
          {"HBSA_7", -0.25 * oxygen_area},
          {"HBSA_10", oxygen_area},
          {"HBSA_11", oxygen_area},
          {"HBSA_12", 0},
          {"HBSA_13", 0},
          {"HBSA_14", 29.03334263424},
          {"LPSA_1", 2 * carbon_area},
          {"LPSA_2", oxygen_area},
          {"LPSA_6", 2 * carbon_area},
          {"LPSA_7", oxygen_area},
          {"LPSA_9", 2 * carbon_area},
          {"LPSA_12", oxygen_area},
          {"PSA_Pol1", oxygen_area},
          {"PSA_Pol2", 2 * carbon_area},
          {"PSA_EN2", 2 * carbon_area},
          {"PSA_EN3", oxygen_area},
          {"PSA_IP2", 2 * carbon_area},
          {"PSA_IP3", oxygen_area},
          {"PSA_EA2", 2 * carbon_area + oxygen_area}}},
        // Fluorine's -0.20 is neither below -0.2, near-neutral nor weakly polar;
        // a fluorine is an acceptor only.
        {"CF",
         {{"CPSA_4", 0},
          {"CPSA_7", 0},
          {"CPSA_8", carbon_area},
          {"HBSA_1", 0},
          {"HBSA_2", fluorine_area},
          {"HBSA_12", fluorine_area},
          {"HBSA_14", fluorine_area},
          {"LPSA_1", carbon_area + fluorine_area},
          {"LPSA_10", fluorine_area},
          {"PSA_EA3", fluorine_area}}},
        // A carbonyl oxygen accepts only; aromatic nitrogens count as aromatic.
        {"CC=O", {{"HBSA_1", 0}, {"HBSA_2", oxygen_area}, {"HBSA_3", oxygen_area}, {"HBSA_6", 0}}},
        {"c1ccncc1",
         {{"HBSA_2", nitrogen_area},
          {"HBSA_13", nitrogen_area},
          {"HBSA_14", 0},
          {"LPSA_8", carbon_area + carbon_area + carbon_area + carbon_area + carbon_area},
          {"CPSA_8", carbon_area + nitrogen_area + carbon_area}}},
        // Phosphorus (charge 0) is negative surface but neither hydrophobic nor hydrophilic.
        {"CP",
         {{"CPSA_1", carbon_area},
          {"CPSA_2", phosphorus_area},
          {"CPSA_7", carbon_area + phosphorus_area},
          {"LPSA_1", carbon_area},
          {"LPSA_2", 0},
          {"LPSA_12", 0},
          {"LPSA_13", 0},
          {"LPSA_6", carbon_area + phosphorus_area}}},
        // One heavy atom: no variance.
        {"C", {{"PSA_Pol6", 0}, {"PSA_EN6", 0}, {"PSA_IP6", 0}, {"PSA_EA7", 0}, {"CPSA_9", 1}, {"CPSA_10", 0}}},
        // Equal electronegativities: rounding leaves no negative variance.
        {"c1ccccc1", {{"PSA_EN6", 0}, {"PSA_Pol6", 0}, {"PSA_IP6", 0}, {"PSA_EA7", 0}}},
    };
    for (const worked_example &example : examples) {
        test_support::molecule_ptr mol = parse_expecting_success(example.smiles);
        ASSERT_NE(mol, nullptr);
        for (const expected_value &expected : example.values) {
            // EXPECT_EQ, not EXPECT_NEAR: any change in the order of additions in the passes can
            // break these values.
            EXPECT_EQ(value_of(mol.get(), expected.name), expected.value) << example.smiles << " " << expected.name;
        }
    }
}

TEST_F(Cpsa, VariancesAreUnweightedOverTheVisitedAtoms) {
    test_support::molecule_ptr mol = parse_expecting_success("CO");
    ASSERT_NE(mol, nullptr);
    // Population variance of two values, the mean of the squares minus the square of the mean. For
    // electronegativities 2.55 and 3.44 it is 9.16805 - 8.970025 = 0.198025, that is ((3.44 -
    // 2.55) / 2)^2.
    auto variance = [](double x, double y) { return (x * x + y * y) / 2 - ((x + y) / 2) * ((x + y) / 2); };
    EXPECT_NEAR(value_of(mol.get(), "PSA_Pol6"), variance(1.76, 0.802), 1e-12);
    EXPECT_NEAR(value_of(mol.get(), "PSA_EN6"), variance(2.55, 3.44), 1e-12);
    EXPECT_NEAR(value_of(mol.get(), "PSA_IP6"), variance(11.26, 13.62), 1e-12);
    EXPECT_NEAR(value_of(mol.get(), "PSA_EA7"), variance(1.26, 1.46), 1e-12);
    // Unlike the variances, PSA_EN5 weights each atom's electronegativity by its sphere area.
    EXPECT_NEAR(value_of(mol.get(), "PSA_EN5"),
                (2.55 * carbon_area + 3.44 * oxygen_area) / (carbon_area + oxygen_area), 1e-12);
}

TEST_F(Cpsa, NoHeavyAtomsGiveZerosAndNullPointersAreRefused) {
    const std::vector<const char *> all = names();
    // The empty text is parsed with test_support::parse and must still give a molecule, so the
    // zero results come from the descriptors, not from a parse failure.
    for (const char *smiles : {"", "[H][H]", "[H]"}) {
        test_support::molecule_ptr mol = test_support::parse(smiles);
        ASSERT_NE(mol, nullptr) << smiles;
        for (const char *name : all)
            EXPECT_EQ(value_of(mol.get(), name), 0.0) << smiles << " " << name;
    }
    test_support::molecule_ptr ethanol = parse_expecting_success("CCO");
    // The helper checks, on a real molecule, how every name handles null arguments.
    expect_null_arguments_refused(ethanol.get(), all);
}

TEST_F(Cpsa, DataSetsKeepTheRulesUnreachableSumsAtZero) {
    for_each_data_set_molecule([](const molecule_t *mol) {
        // Across every data-set molecule these four sums stay exactly 0, which the test name ties
        // to rules no data-set atom reaches.
        for (const char *name : {"CPSA_3", "CPSA_5", "CPSA_6", "HBSA_9"}) ASSERT_EQ(value_of(mol, name), 0.0) << name;
        // Guarded because without heavy atoms both CPSA_9 and CPSA_10 are 0. With one carbon,
        // CPSA_9 is 1 and CPSA_10 is 0, so the pair sums to 1.
        if (count_heavy_atoms(mol) > 0) {
            ASSERT_NEAR(value_of(mol, "CPSA_9") + value_of(mol, "CPSA_10"), 1.0, 1e-12);
        }
        ASSERT_EQ(value_of(mol, "LPSA_12"), value_of(mol, "LPSA_2"));
        // HBSA_7 and HBSA_8 never rise above zero; for ethanol HBSA_7 is -0.25 times the oxygen
        // area.
        ASSERT_LE(value_of(mol, "HBSA_7"), 0.0);
        ASSERT_LE(value_of(mol, "HBSA_8"), 0.0);
    });
}

TEST_F(Cpsa, ResultBlockFollowsTheMolecule) {
    // Two molecules of different size and composition are needed so that a stale block would show
    // up as wrong values.
    expect_result_blocks_follow_the_molecule(names(), "CCO", "c1ccncc1F");
}

}  // namespace
