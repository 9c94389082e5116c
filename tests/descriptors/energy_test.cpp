// Energy proxy descriptors: worked examples, the profile counts, the lookup
// defaults, hydrogen atoms against implicit hydrogens, the empty molecule,
// huge hydrogen counts, and the batch routine against the compute functions.
#include "descriptors/physchem/energy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "descriptors/double_family_checks.h"
#include "descriptors/family_checks.h"
#include "descriptors/families.h"
#include "descriptors/hand_built_molecule.h"
#include "descriptors/registry/registry.h"
#include "test_support.h"
#include "zaret.h"

namespace {

using test_support::parse_expecting_success;

// Must equal the number of slots energy_descriptors_compute_batch fills, because
// expect_double_batch_matches requires the batch's return value to be exactly the count of
// family_names.
constexpr int FAMILY_SIZE = 30;
// Kept in registry order. expect_registered_in_order requires each name to sit k entries after the
// first, and the batch check compares slot k with the k-th name, so reordering breaks both checks.
const char *const family_names[FAMILY_SIZE] = {
    "BornEnergyPotential", "LocalDipolePotential", "DielectricSaturation", "PolarizabilityVolume",
    "MolarRefractivityEnergy", "TotalIonizationPotential", "TotalElectronAffinity", "ChemicalHardness",
    "ElectrophilicityIndex", "AbsoluteElectronegativity", "CavityEnergyProxy", "HydrophobicSurfaceDensity",
    "HydrationEnergyIndex", "AmphiphilicMoment", "CarbonScaleEntropy", "HansenDispersion", "HansenPolar",
    "HansenHBond", "CohesiveEnergyDensity", "HLB", "LinearCenterOfMass", "LinearCenterOfPolarity",
    "LinearMomentOfInertia", "PolarDistributionSpread", "MassDistributionAsymmetry", "RotationalFreedomCost",
    "RigidityPenalty", "KierFlexibility", "TerminalMassFraction", "FoldingPotential",
};

class EnergyDescriptors : public ::testing::Test {
protected:
    // Runs once, before the suite's first test, so that descriptor_get and value_of find the
    // registrations.
    static void SetUpTestSuite() { descriptors_init(); }
};


// Fills the profile with the 0x5A byte pattern before energy_atom_sums runs, so a field the
// function leaves unwritten shows up as a wrong count instead of passing as zero.
energy_profile profile_of(const molecule_t *mol) {
    energy_profile profile;
    std::memset(&profile, 0x5A, sizeof profile);
    energy_atom_sums(mol, &profile);
    return profile;
}

// Category 5, every entry DOUBLE. The two description strings pin the formulas that HLB and
// FoldingPotential are documented with.
TEST_F(EnergyDescriptors, RegisteredInOrderAsCategoryFiveDoubles) {
    expect_registered_in_order(family_names, 5);
    EXPECT_STREQ(descriptor_get("HLB")->description, "Hydrophilic-lipophilic balance (20*polar/total)");
    EXPECT_STREQ(descriptor_get("FoldingPotential")->description, "Middle 50% / outer 25% atom ratio");
}

// The expected values are rounded to six decimals, so the 5e-7 tolerance sits just above half a
// unit in the last place.
TEST_F(EnergyDescriptors, MethanolToSixDecimals) {
    const double expected[FAMILY_SIZE] = {
        11.610263, 0.89, 0.124688, 5.23, 8.338, 79.27, 5.739, 36.7655, 24.569672, 42.5045,
        4.631069, 0.124688, -16.6, 1.0, 2.485823, 2.562, 0.89, 5.0, 32.355944, 9.986268,
        0.571189, 0.574290, 6.860549, 0.0, -0.287686, 0.0, 0.0, 0.0, 1.0, 1.0,
    };
    expect_family_values("CO", family_names, expected, 5e-7);
}

// With the default values, sodium's BornEnergyPotential works out as 2.55 × 2.55 / 1.7 = 3.825.
TEST_F(EnergyDescriptors, WorkedExamples) {
    const std::vector<value_case> cases = {
        // Butanoic acid, hydrogen counts 3, 2, 2, 0, 0, 1.
        {"CCCC(=O)O", "RotationalFreedomCost", 0.056273},
        {"CCCC(=O)O", "RigidityPenalty", 0.071429},
        {"CCCC(=O)O", "KierFlexibility", 150.0},  // kappa1 6, kappa2 25
        {"CCCC(=O)O", "TerminalMassFraction", 0.549824},
        {"CCCC(=O)O", "AmphiphilicMoment", 3.0},
        {"CCCC(=O)O", "PolarDistributionSpread", 0.5},
        {"CCCC(=O)O", "HansenHBond", 8.0},
        {"CCCC(=O)O", "FoldingPotential", 1.0},
        // A bond to a hydrogen atom counts only when the hydrogen comes later.
        {"C[H]", "LocalDipolePotential", 0.35},
        {"[H]C", "LocalDipolePotential", 0.0},
        {"CCCC", "FoldingPotential", 3.0},   // positions 1, 2, 3 inner, 0 outer
        {"CCCCC", "FoldingPotential", 2.0 / 3.0},  // 2 and 3 inner
        {"CCC", "FoldingPotential", 1.0},
        // Elements without values: radius 1.7, EN 2.55, polarizability 1.76,
        // ionisation 11.26, mass 12.011, no electron affinity or hydration.
        {"[Na]", "BornEnergyPotential", 2.55 * 2.55 / 1.7},
        {"*", "PolarizabilityVolume", 1.76},
        {"[Xe]", "TotalIonizationPotential", 11.26},
        {"[Na]", "TotalElectronAffinity", 0.0},
        {"[Xe]", "HydrationEnergyIndex", 0.0},
        {"[Na]O", "HansenPolar", 0.89},
        {"[Na]O", "LinearCenterOfMass", 15.999 / (12.011 + 15.999)},
    };
    expect_value_cases(cases, 5e-7);
}

// total_atoms adds implicit hydrogens to the atoms. Butanoic acid has 6 heavy atoms and 8
// hydrogens, giving 14. In the last case, 3 heavy atoms, 3 hydrogen atoms and the methyl's 3
// implicit hydrogens make 9.
TEST_F(EnergyDescriptors, ProfileCounts) {
    struct profile_case {
        const char *smiles;
        int64_t total_atoms;
        int32_t rotatable_bonds, double_bonds, ring_atoms;
    };
    const std::vector<profile_case> cases = {
        {"CCCC(=O)O", 14, 2, 1, 0},
        // Aromatic bonds are neither double nor rotatable; the bond between
        // the rings is.
        {"c1ccccc1-c1ccccc1", 22, 1, 0, 12},
        // Single bonds written with "/" are not rotatable.
        {"CCCC=CCCC", 24, 4, 1, 0},
        {"CCC/C=C/CCC", 24, 2, 1, 0},
        // Hydrogen atoms count once, as atoms; their bond is never rotatable.
        {"[H]OC([H])([H])C", 9, 0, 0, 0},
    };
    for (const profile_case &c : cases) {
        auto mol = parse_expecting_success(c.smiles);
        ASSERT_NE(mol, nullptr);
        // Read through profile_of, so any field left unwritten holds the fill pattern and fails.
        const energy_profile p = profile_of(mol.get());
        EXPECT_EQ(p.total_atoms, c.total_atoms) << c.smiles;
        EXPECT_EQ(p.rotatable_bonds, c.rotatable_bonds) << c.smiles;
        EXPECT_EQ(p.double_bonds, c.double_bonds) << c.smiles;
        EXPECT_EQ(p.ring_atoms, c.ring_atoms) << c.smiles;
    }
}

// Hydrogen atoms enter the walks over the atoms (positions, masses) while
// implicit hydrogens enter only the profile's sums.
TEST_F(EnergyDescriptors, HydrogenAtomsAgainstImplicitHydrogens) {
    auto implicit = parse_expecting_success("CO");
    // The same methanol, once with implicit hydrogens and once with all four hydrogens written as
    // atoms.
    auto written = parse_expecting_success("[H]OC([H])([H])[H]");
    ASSERT_NE(implicit, nullptr);
    ASSERT_NE(written, nullptr);
    for (const char *name : {"PolarizabilityVolume", "MolarRefractivityEnergy", "TotalIonizationPotential",
                             "TotalElectronAffinity", "HLB", "DielectricSaturation"}) {
        EXPECT_NEAR(value_of(written.get(), name), value_of(implicit.get(), name), 1e-9) << name;
    }
    // The hydrogen atoms' mass, 4 × 1.008, enters only the denominator: 28.010 / 32.042, about
    // 0.874, where implicit methanol gives 1.0.
    EXPECT_NEAR(value_of(written.get(), "TerminalMassFraction"), (15.999 + 12.011) / (15.999 + 12.011 + 4 * 1.008), 1e-12);
    EXPECT_NEAR(value_of(written.get(), "HansenDispersion"), 2.562, 1e-12);  // hydrogen atoms left out
    // Written hydrogen atoms take positions in the walk over the atoms, so the mass centre moves.
    EXPECT_NE(value_of(written.get(), "LinearCenterOfMass"), value_of(implicit.get(), "LinearCenterOfMass"));
}

TEST_F(EnergyDescriptors, MoleculeWithoutAtoms) {
    auto empty = hand_built_molecule({}, {});
    ASSERT_NE(empty, nullptr);
    // Every value is exactly 0.0 except FoldingPotential, which gives 1.0, as it does for methanol
    // and for CCC.
    for (const char *name : family_names) {
        EXPECT_EQ(value_of(empty.get(), name), std::string(name) == "FoldingPotential" ? 1.0 : 0.0) << name;
    }
}

// total_atoms adds h_count in 64 bits; every value stays finite.
TEST_F(EnergyDescriptors, HugeHydrogenCountsGiveFiniteValues) {
    auto mol = parse_expecting_success("[CH2147483647][OH2147483647]");
    ASSERT_NE(mol, nullptr);
    // Each of the two atoms carries INT32_MAX hydrogens: 2 + 2 × 2147483647 = 4294967296, which a
    // 32-bit sum could not hold.
    EXPECT_EQ(profile_of(mol.get()).total_atoms, 2 + 2 * int64_t{2147483647});
    for (const char *name : family_names) EXPECT_TRUE(std::isfinite(value_of(mol.get(), name))) << name;
    // RigidityPenalty must stay above -1 even with this enormous atom total.
    EXPECT_GT(value_of(mol.get(), "RigidityPenalty"), -1.0);
}

TEST_F(EnergyDescriptors, KierFlexibilityOfLongChainsInDouble) {
    // 2,000 carbons: kappa1 = 2000, kappa2 = 1998^2 / 0.64; A (A-1)^2 is past 32 bits.
    auto chain = parse_expecting_success(std::string(2000, 'C'));
    ASSERT_NE(chain, nullptr);
    // kappa1 × kappa2 reduces to 2000 × 1998² / 0.64, about 1.25e10, so the check is relative, to
    // 1e-12 of the ratio.
    const double expected = 2000.0 * (1999.0 * 1999.0 * 1998.0 * 1998.0) / ((0.8 * 1999.0) * (0.8 * 1999.0));
    EXPECT_NEAR(value_of(chain.get(), "KierFlexibility") / expected, 1.0, 1e-12);
}


// Covers every data-set molecule, then a molecule of over 3,000 atoms that has an aromatic ring
// and a written hydrogen atom.
TEST_F(EnergyDescriptors, BatchEqualsComputeFunctionsOverBothDataSets) {
    for_each_data_set_molecule(
        [](const molecule_t *mol) { expect_double_batch_matches(energy_descriptors_compute_batch, family_names, mol); });
    auto large = parse_expecting_success("OC(=O)" + std::string(3000, 'C') + "c1ccccc1[H]");
    ASSERT_NE(large, nullptr);
    expect_double_batch_matches(energy_descriptors_compute_batch, family_names, large.get());
}

TEST_F(EnergyDescriptors, NullArguments) {
    descriptor_value_t values[DESCRIPTOR_BATCH_SIZE];
    auto mol = parse_expecting_success("CO");
    // A null pointer in either argument makes the batch return -1.
    EXPECT_EQ(energy_descriptors_compute_batch(nullptr, values), -1);
    EXPECT_EQ(energy_descriptors_compute_batch(mol.get(), nullptr), -1);
    double sum = -1.0;
    EXPECT_EQ(hansen_dispersion_sum(nullptr, &sum), -1);
    EXPECT_EQ(hansen_polar_sum(mol.get(), nullptr), -1);
    // sum is still -1, so the refused calls wrote nothing through the output pointer.
    EXPECT_EQ(sum, -1.0);
    EXPECT_EQ(hansen_polar_sum(mol.get(), &sum), 0);
    // For methanol, hansen_polar_sum gives the same 0.89 that HansenPolar gives.
    EXPECT_NEAR(sum, 0.89, 1e-12);
    expect_null_arguments_refused(mol.get(), family_names);
}

TEST_F(EnergyDescriptors, AllAtOnceEqualsOneByOne) {
    expect_all_at_once_matches_single_for_sample(family_names);
}

}  // namespace
