// Ratio descriptors: registration, worked examples, extreme hydrogen counts,
// hand-built records, and the batch routine against the single-value and
// all-at-once paths.
#include "descriptors/constitutional/ratio.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "batch_family_checks.h"
#include "descriptors/families.h"
#include "descriptors/hand_built_molecule.h"
#include "test_support.h"

namespace {

using namespace batch_family_checks;
using test_support::parse_expecting_success;

// Lists the 60 ratio records in registration order. Position k is also slot k of the batch output,
// which slot_of and batch_values rely on.
constexpr std::array<const char *, RATIO_DESCRIPTOR_COUNT> ratio_names = {
    "CarbonHeavyRatio",       "HeteroHeavyRatio",      "HydrogenCarbonRatio",    "HalogenTotalRatio",
    "PolarAtomRatio",         "Sp3Fraction",           "Sp2Fraction",            "SpFraction",
    "AromaticFraction",       "RingAtomFraction",      "MeanElectronegativity",  "ChiRange",
    "ChiVariance",            "HardnessIndex",         "ChiMassRatio",           "DoubleBondFraction",
    "TripleBondFraction",     "RotatableFraction",     "RingBondFraction",       "UnsaturationIndex",
    "ChargedFraction",        "ChargeBalance",         "MeanIonizationPotential", "ValenceDensity",
    "DonorFraction",          "AcceptorFraction",      "DonorAcceptorRatio",     "TerminalFraction",
    "BranchFraction",         "TopoComplexity",        "NitrogenOxygenBalance",  "SulfurHeteroFraction",
    "FluoroHalogenFraction",  "ChlorineHalogenFraction", "HydrophobicHydrophilicRatio", "AromaticBondFraction",
    "AcyclicBondFraction",    "SingleBondFraction",    "RotatableDensity",       "PiElectronDensity",
    "HalogenMassFraction",    "HydrogenMassFraction",  "PolarMassFraction",      "HeavyAtomDensity",
    "SpecificVolume",         "LinkerAtomFraction",    "CoreAtomFraction",       "ShapeIndex1",
    "GraphCompactness",       "ChiralCarbonFraction",  "FusedRingAtomFraction",  "HeteroInRingFraction",
    "AromaticRingFraction",   "SaturatedRingFraction", "ConjugatedAtomFraction", "LonePairDensity",
    "BuriedPolarFraction",    "BuriedLipophilicFraction", "PolarSurfaceDensity", "UnsaturationDensity",
};

// Returns the position of name in ratio_names, which is also its slot in the batch array.
int slot_of(const std::string &name) { return slot_in(ratio_names, name); }

// Makes one call to the batch routine and returns all 60 values in ratio_names order.
std::array<double, RATIO_DESCRIPTOR_COUNT> batch_values(const molecule_t *mol) {
    return batch_doubles<RATIO_DESCRIPTOR_COUNT>(ratio_descriptors_compute_batch, mol);
}

// Suite setup registers every family once; the tests here only read that registry.
class Ratio : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
};

// The 60 names must stand as one contiguous run of category 1. Sp3Fraction carries this family's
// description, not the pharmacophore family's, because this record was registered first.
// TopoComplexity and GraphCompactness share one compute function, which is why the data-set test
// finds their values equal on every molecule.
TEST_F(Ratio, SixtyDoublesOfCategory1StandAsOneRun) {
    expect_one_run(ratio_names, 1);
    EXPECT_STREQ(descriptor_get("Sp3Fraction")->description, "sp3 carbons / heavy atoms");
    EXPECT_STREQ(descriptor_get("UnsaturationDensity")->description, "Unsaturation / MW");
    // One compute function serves both cyclomatic-density names.
    EXPECT_EQ(descriptor_get("TopoComplexity")->compute, ratio_cyclomatic_density);
    EXPECT_EQ(descriptor_get("GraphCompactness")->compute, ratio_cyclomatic_density);
}

// Covers both entry points, checked once with an ordinary name and once with a name on the shared
// cyclomatic-density function.
TEST_F(Ratio, NullArgumentsWriteNothing) {
    test_support::molecule_ptr mol = parse_expecting_success("CCO");
    expect_null_arguments_refused(mol.get(), ratio_descriptors_compute_batch, "CarbonHeavyRatio");
    expect_null_arguments_refused(mol.get(), ratio_descriptors_compute_batch, "TopoComplexity");
}

// Worked examples; tolerances follow the digits given where a value is rounded.
const example examples[] = {
    {"C", "CarbonHeavyRatio", 1},
    {"C", "HydrogenCarbonRatio", 4},
    {"C", "ChiRange", 0},  // implicit hydrogens stay out of the range
    {"C", "HydrophobicHydrophilicRatio", 999},
    {"C", "TerminalFraction", 1},
    {"C", "ShapeIndex1", 1},
    {"CCO", "CarbonHeavyRatio", 2.0 / 3},
    {"CCO", "HydrogenCarbonRatio", 3},
    {"CCO", "Sp3Fraction", 1},
    {"CCO", "MeanElectronegativity", 2.41556, 0.5e-5},
    {"CCO", "ChiRange", 0.89},
    {"CCO", "RotatableFraction", 0},
    {"CCO", "TerminalFraction", 2.0 / 3},
    {"CCO", "LinkerAtomFraction", 1.0 / 3},
    {"CCO", "TopoComplexity", 0},
    {"CCO", "DonorAcceptorRatio", 1},
    {"CCO", "LonePairDensity", 2.0 / 3},
    {"CCO", "HydrophobicHydrophilicRatio", 2},
    {"CCO", "PolarSurfaceDensity", 0.20373, 0.5e-5},
    {"C1CCCCC1", "SaturatedRingFraction", 1},
    {"C1CCCCC1", "FusedRingAtomFraction", 0},
    {"C1CCCCC1", "ShapeIndex1", 0},
    {"C1CCCCC1", "TopoComplexity", 1.0 / 6},
    {"N#CC", "SpFraction", 2.0 / 3},
    {"N#CC", "PiElectronDensity", 2.0 / 3},
    {"N#CC", "UnsaturationIndex", 1.5},
    {"[H]C([H])([H])[H]", "TopoComplexity", 4},
    {"[H]C([H])([H])[H]", "GraphCompactness", 4},
    {"[H]C([H])([H])[H]", "SingleBondFraction", 1},
    {"CCCC", "RotatableFraction", 1.0 / 3},
    {"CCCC", "RotatableDensity", 0.25},
    {"C(C)=C", "ConjugatedAtomFraction", 1.0 / 3},
    {"C(C)=C", "Sp2Fraction", 2.0 / 3},
    {"C(C)=C", "PiElectronDensity", 2.0 / 3},
    {"c1ccc2ccccc2c1", "FusedRingAtomFraction", 0.2},
    {"c1ccc2ccccc2c1", "AromaticRingFraction", 1},
    {"[O-]C(=O)C", "ChargedFraction", 0.25},
    {"[O-]C(=O)C", "ChargeBalance", -1},
    {"[O-]C(=O)C", "AcceptorFraction", 0.5},
    {"[O-]C(=O)C", "DonorFraction", 0},
    // "*" is a heavy heteroatom with carbon's values, neither polar nor lipophilic.
    {"*", "HeteroHeavyRatio", 1},
    {"*", "MeanElectronegativity", 2.55},
    {"*", "LonePairDensity", 0},
    {"*", "HydrophobicHydrophilicRatio", 0},
    {"*", "BuriedPolarFraction", 0},
    {"[CH2147483647]", "HydrogenCarbonRatio", 2147483647},
    // A cumulene's central carbon is sp by its two neighbours.
    {"C=C=C", "SpFraction", 1.0 / 3},
};

// Each example is checked through the single-value call and through its batch slot. Traced: CCO
// has 6 hydrogens over 2 carbons, giving 3. N#CC has two sp carbons of three, giving 2/3.
// Naphthalene's two fusion carbons out of ten give 0.2. Acetate has one charged atom of four heavy
// atoms, giving 0.25.
TEST_F(Ratio, WorkedExamplesHoldOnBothPaths) {
    expect_examples(examples, ratio_descriptors_compute_batch, ratio_names);
}

// ratio_tally counts implicit and explicit hydrogens alike, so C and explicit-H methane both give
// five atoms and four hydrogens. The expected volume is 20.5795 for the carbon plus
// 7.23822947387136 per hydrogen.
TEST_F(Ratio, TallyCountsHydrogensAndSurfaces) {
    struct case_t {
        const char *smiles;
        int64_t all_atoms, hydrogen_atoms;
        double tpsa, vdw_volume;
    };
    const case_t cases[] = {
        {"C", 5, 4, 0, 20.5795 + 4 * 7.23822947387136},
        {"[H]C([H])([H])[H]", 5, 4, 0, 20.5795 + 4 * 7.23822947387136},
        {"CCO", 9, 6, 20.23, 99.2987},
        {"N#CC", 6, 3, 3.24, 0},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.smiles);
        test_support::molecule_ptr mol = parse_expecting_success(c.smiles);
        ratio_counters counters;
        ratio_tally(mol.get(), &counters);
        EXPECT_EQ(counters.all_atoms, c.all_atoms);
        EXPECT_EQ(counters.hydrogen_atoms, c.hydrogen_atoms);
        EXPECT_NEAR(counters.tpsa, c.tpsa, 1e-9);
        // A zero in the table marks a volume left unchecked, as for N#CC, not an expected zero.
        if (c.vdw_volume > 0) {
            EXPECT_NEAR(counters.vdw_volume, c.vdw_volume, 0.5e-4);
        }
    }
}

// The Kekulé ring must give the same values as the aromatic one. Its bonds count as aromatic
// rather than single, and its ring as aromatic rather than saturated.
TEST_F(Ratio, BenzeneInBothForms) {
    const std::pair<const char *, double> expected[] = {
        {"AromaticBondFraction", 1}, {"SingleBondFraction", 0},     {"Sp2Fraction", 1},
        {"AromaticFraction", 1},     {"PiElectronDensity", 1},      {"ConjugatedAtomFraction", 1},
        {"AromaticRingFraction", 1}, {"SaturatedRingFraction", 0},  {"RingBondFraction", 1},
        {"AcyclicBondFraction", 0},
    };
    for (const char *smiles : {"c1ccccc1", "C1=C-C=C-C=C1"}) {
        SCOPED_TRACE(smiles);
        test_support::molecule_ptr mol = parse_expecting_success(smiles);
        for (const auto &[name, value] : expected) EXPECT_EQ(value_of(mol.get(), name), value) << name;
    }
}

// A molecule with no atoms or bonds gives 0 in every slot except ChiRange, which gives -999.
TEST_F(Ratio, EmptyMoleculeGivesZeroButChiRange) {
    molecule_ptr empty = hand_built_molecule({}, {});
    const auto values = batch_values(empty.get());
    for (int k = 0; k < RATIO_DESCRIPTOR_COUNT; ++k) {
        EXPECT_EQ(values[k], k == slot_of("ChiRange") ? -999.0 : 0.0) << ratio_names[k];
    }
}

// Two carbons carry 2147483647 hydrogens each. The tallies are 64-bit, so 4294967294 hydrogens and
// 4294967296 atoms fit and every ratio stays finite. The hydrogen-carbon ratio comes out as
// 4294967294 / 2 = 2147483647.
TEST_F(Ratio, HugeHydrogenCountsStayFinite) {
    test_support::molecule_ptr mol = parse_expecting_success("[CH2147483647][CH2147483647]");
    ratio_counters counters;
    ratio_tally(mol.get(), &counters);
    EXPECT_EQ(counters.hydrogen_atoms, 2 * int64_t{2147483647});
    EXPECT_EQ(counters.all_atoms, 2 + 2 * int64_t{2147483647});
    const auto values = batch_values(mol.get());
    for (int k = 0; k < RATIO_DESCRIPTOR_COUNT; ++k) EXPECT_TRUE(std::isfinite(values[k])) << ratio_names[k];
    EXPECT_EQ(values[slot_of("HydrogenCarbonRatio")], 2147483647.0);
    expect_batch_matches_singles(mol.get(), ratio_descriptors_compute_batch, ratio_names);
}

// Ring records as no SMILES gives them: a bond entry of -1 or past the bond
// list names no bond; aromatic bonds in a ring not flagged aromatic leave it
// saturated; a bond with the aromatic flag but another type counts in both.
TEST_F(Ratio, HandBuiltRingsAndBonds) {
    // Three carbons bonded 0-1 aromatic, 1-2 single and 2-0 single. The ring records at indexes 0
    // and 1 are written directly below.
    molecule_ptr mol = hand_built_molecule({{6, 2, 0, 1}, {6, 2, 0, 1}, {6, 2, 0, 1}},
                                           {{0, 1, BOND_AROMATIC, 1}, {1, 2, BOND_SINGLE, 1}, {2, 0, BOND_SINGLE, 1}},
                                           2);
    ASSERT_NE(mol, nullptr);
    ring_t &first = mol->rings[0];
    first.size = 3;
    first.atoms[0] = 0, first.atoms[1] = 1, first.atoms[2] = 2;
    // Entries -1 and 99 name no bond, so this ring holds only bond 0.
    first.bonds[0] = 0, first.bonds[1] = -1, first.bonds[2] = 99;
    ring_t &second = mol->rings[1];
    second.size = 3;
    second.atoms[0] = 0, second.atoms[1] = 1, second.atoms[2] = 2;
    second.bonds[0] = 0, second.bonds[1] = 1, second.bonds[2] = 2;
    // Bond 1 keeps its single type but gains the aromatic flag, so it counts both ways. Aromatic
    // bonds 0 and 1 give 2/3, and single bonds 1 and 2 give 2/3.
    mol->bonds[1].aromatic = 1;
    const auto values = batch_values(mol.get());
    // Neither ring record is marked aromatic, so both count as saturated even though they hold
    // aromatic bonds.
    EXPECT_EQ(values[slot_of("SaturatedRingFraction")], 1.0);
    EXPECT_EQ(values[slot_of("AromaticRingFraction")], 0.0);
    EXPECT_DOUBLE_EQ(values[slot_of("AromaticBondFraction")], 2.0 / 3);
    EXPECT_DOUBLE_EQ(values[slot_of("SingleBondFraction")], 2.0 / 3);
    expect_batch_matches_singles(mol.get(), ratio_descriptors_compute_batch, ratio_names);
}

// Runs over more than 10000 data-set SMILES and skips any that fail to parse. Each molecule is
// checked batch against single values and on two pairs of slots that must agree: TopoComplexity
// with GraphCompactness, and BranchFraction with CoreAtomFraction.
TEST_F(Ratio, BatchAndAllAtOnceAgreeWithSingleValuesOnTheDataSets) {
    const std::vector<std::string> smiles = test_support::data_set_smiles();
    ASSERT_GT(smiles.size(), 10000u);
    const int topo = slot_of("TopoComplexity"), compact = slot_of("GraphCompactness");
    const int branch = slot_of("BranchFraction"), core = slot_of("CoreAtomFraction");
    for (size_t i = 0; i < smiles.size(); ++i) {
        test_support::molecule_ptr mol = test_support::parse(smiles[i]);
        if (!mol) continue;
        SCOPED_TRACE(smiles[i]);
        expect_batch_matches_singles(mol.get(), ratio_descriptors_compute_batch, ratio_names);
        const auto values = batch_values(mol.get());
        EXPECT_EQ(values[topo], values[compact]);
        EXPECT_EQ(values[branch], values[core]);
        // The whole registry on every 10th molecule keeps the run short.
        if (i % 10 == 5) expect_all_at_once_matches(mol.get());
        // Stops at the first molecule with any failure, so the report holds one molecule's
        // mismatches rather than repeats across the data sets.
        if (::testing::Test::HasFailure()) return;
    }
}

}  // namespace
