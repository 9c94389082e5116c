// Pharmacophore and drug-likeness descriptors: registration with its two
// refused names, worked examples, rule thresholds, masses, and the
// all-at-once path.
#include "descriptors/constitutional/pharmacophore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "descriptors/descriptor_values.h"
#include "descriptors/families.h"
#include "descriptors/family_checks.h"
#include "descriptors/hand_built_molecule.h"
#include "descriptors/registry/registry.h"
#include "test_support.h"

namespace {

// The 28 names the registry keeps, in registration order.
constexpr const char *kept_names[] = {
    "LipophilicCenters", "BasicNitrogenCount", "AcidicOxygenCount", "HalogenBondDonors",
    "AromaticRings", "PositiveChargeCenters", "NegativeChargeCenters", "TotalPharmacophorePoints",
    "PharmacophoreDensity", "BertzComplexity", "FlexibilityIndex", "StereocenterCount",
    "RingComplexity", "ElementEntropy", "HeteroatomDiversity", "Ro5Violations",
    "LeadViolations", "CNS_MPO", "HeavyAtomCount2", "RingCount2",
    "DonorAcceptorBalance", "PolarSurfaceFraction", "AromaticAliphaticRatio", "FunctionalDiversity",
    "ChiralCenters", "BridgeAtoms", "SpiroCenters", "MacrocycleCount",
};

// Calls descriptors_init once for the whole suite, not once per test, so every test shares one
// full registry. A test that rebuilds the registry must rebuild the full one before it ends, as
// RefusedRecordsCarryTheirOwnRules does.
class Pharmacophore : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
};

// Searches the registry's records in registration order and returns the index of the first record
// with exactly this name, or -1 when none has it. The run checks below rely on these indexes
// following registration order.
int record_of(const char *name) {
    const descriptor_registry &registry = descriptor_registry_contents();
    for (int r = 0; r < registry.count; ++r)
        if (std::strcmp(registry.defs[r].name, name) == 0) return r;
    return -1;
}

// Finds the run by its first name, then walks 28 consecutive records and compares name,
// description, category and value type index by index. Both kept_names and expected must therefore
// list the records in registration order. The two names that were submitted but refused are looked
// up afterwards and must still resolve to records registered before the run.
TEST_F(Pharmacophore, TwentyEightOfThirtyStandAsOneRunOfCategory8) {
    struct expected_record {
        const char *description;
        descriptor_value_type_t type;
    };
    constexpr descriptor_value_type_t INT = DESC_VALUE_INT, DOUBLE = DESC_VALUE_DOUBLE;
    // Entry k pairs with kept_names[k]. Nineteen entries are INT and nine are DOUBLE, which the
    // count after the loop checks.
    const expected_record expected[] = {
        {"Lipophilic centers (sp3 C with only C/H neighbors)", INT},
        {"Basic nitrogens (protonatable at pH 7)", INT},
        {"Acidic oxygens (carboxylic, sulfonic, phosphoric)", INT},
        {"Halogen bond donors (C-Cl, C-Br, C-I)", INT},
        {"Aromatic rings (\xCF\x80-stacking capable)", INT},
        {"Formal positive charge centers", INT},
        {"Formal negative charge centers", INT},
        {"Total pharmacophore points", INT},
        {"Pharmacophore points per heavy atom", DOUBLE},
        {"Bertz molecular complexity index", DOUBLE},
        {"Molecular flexibility (rotatable/total bonds)", DOUBLE},
        {"Potential stereocenters (tetrahedral + E/Z)", INT},
        {"Ring system complexity score", DOUBLE},
        {"Shannon entropy of element distribution", DOUBLE},
        {"Number of distinct heteroatom types", INT},
        {"Lipinski Rule of 5 violations", INT},
        {"Lead-likeness violations", INT},
        {"CNS multiparameter optimization score", DOUBLE},
        {"Heavy atom count (non-H)", INT},
        {"Total ring count", INT},
        {"HBD-HBA balance ratio", DOUBLE},
        {"Polar/total surface area fraction", DOUBLE},
        {"Aromatic/aliphatic ring ratio", DOUBLE},
        {"Distinct functional group types", INT},
        {"Marked chiral centers", INT},
        {"Atoms in multiple rings (fused)", INT},
        {"Spiro junction atoms", INT},
        {"Macrocycles (ring size >= 12)", INT},
    };
    const descriptor_registry &registry = descriptor_registry_contents();
    const int first = record_of(kept_names[0]);
    ASSERT_GE(first, 0);
    // Keeps the reads defs[first] through defs[first + 27] inside the registry.
    ASSERT_LE(first + 28, registry.count);
    int ints = 0;
    for (int k = 0; k < 28; ++k) {
        const descriptor_def_t &def = registry.defs[first + k];
        EXPECT_STREQ(def.name, kept_names[k]);
        EXPECT_STREQ(def.description, expected[k].description);
        EXPECT_EQ(def.category, 8) << def.name;
        EXPECT_EQ(def.value_type, expected[k].type) << def.name;
        // The comparison yields 0 or 1, so this adds up the INT records.
        ints += def.value_type == DESC_VALUE_INT;
    }
    EXPECT_EQ(ints, 19);
    // The record straight after the run is MQN1, so the MQN family registers next; the all-at-once
    // test at the end relies on this.
    EXPECT_EQ(std::strcmp(registry.defs[first + 28].name, "MQN1"), 0);
    // The two refused names keep the earlier families' records.
    const descriptor_def_t *sp3 = descriptor_get("Sp3Fraction");
    const descriptor_def_t *hetero = descriptor_get("HeteroatomCount");
    ASSERT_TRUE(sp3 && hetero);
    // Category 1 is the ratio family's and category 0 belongs to an earlier family. A category of
    // 8 here would mean this family's record had replaced theirs.
    EXPECT_EQ(sp3->category, 1);
    EXPECT_EQ(hetero->category, 0);
    EXPECT_STREQ(hetero->description, "Non-carbon, non-hydrogen atoms");
    EXPECT_LT(record_of("Sp3Fraction"), first);
    EXPECT_LT(record_of("HeteroatomCount"), first);
}

// The records submitted for the refused names, reached by registering the
// family alone.
TEST_F(Pharmacophore, RefusedRecordsCarryTheirOwnRules) {
    // A one-step list holding only this family's registration function, so no earlier family
    // claims Sp3Fraction or HeteroatomCount first.
    const registration_step alone[] = {{18, register_pharmacophore_descriptors, nullptr, nullptr, nullptr}};
    // Drops the registry built in suite setup before rebuilding. With this family alone, all 30
    // submitted records are kept: the 28 plus the two names that are refused when the full set
    // registers.
    descriptors_cleanup();
    descriptors_init_from(alone, {});
    EXPECT_EQ(descriptor_count(), 30);
    const descriptor_def_t *sp3 = descriptor_get("Sp3Fraction");
    const descriptor_def_t *hetero = descriptor_get("HeteroatomCount");
    ASSERT_TRUE(sp3 && hetero);
    EXPECT_EQ(sp3->category, 8);
    EXPECT_EQ(sp3->value_type, DESC_VALUE_DOUBLE);
    EXPECT_STREQ(sp3->description, "Fraction of sp3 carbons");
    EXPECT_EQ(hetero->value_type, DESC_VALUE_INT);
    EXPECT_STREQ(hetero->description, "Total heteroatom count");
    // Sp3Fraction traced: CC=CC#C has five carbons and only the first has neither a double nor a
    // triple bond, giving 1/5. In c1ccccc1CN only the CH2 of seven carbons counts, and the N stays
    // out of the denominator. Water has no carbons and gives 0. HeteroatomCount counts *, O and
    // Na, but not C or the explicit H.
    const value_case cases[] = {
        // Carbons without double or triple bonds and not aromatic, over all carbons.
        {"CC=CC#C", "Sp3Fraction", 0.2},
        {"c1ccccc1CN", "Sp3Fraction", 1.0 / 7.0},
        {"O", "Sp3Fraction", 0.0},
        {"[H]C([H])([H])[H]", "Sp3Fraction", 1.0},
        {"*CO[H].[Na+]", "HeteroatomCount", 3},
    };
    for (const value_case &c : cases) {
        test_support::molecule_ptr mol = test_support::parse_expecting_success(c.smiles);
        ASSERT_TRUE(mol);
        descriptor_value_t value{};
        ASSERT_EQ(descriptor_compute(mol.get(), c.name, &value), 0);
        // The value union is read by the record's declared type, so integer results are compared
        // through value.i widened to double.
        const double got = descriptor_get(c.name)->value_type == DESC_VALUE_INT ? static_cast<double>(value.i) : value.d;
        EXPECT_DOUBLE_EQ(got, c.expected) << c.smiles << " " << c.name;
    }
    // Restores the full registry for the tests that follow, because suite setup will not run
    // again. The check after it confirms that Sp3Fraction is back to the earlier family's record.
    descriptors_cleanup();
    descriptors_init();
    EXPECT_EQ(descriptor_get("Sp3Fraction")->category, 1);
}

TEST_F(Pharmacophore, WorkedExamples) {
    // All cases share an absolute tolerance of 1e-12. Methane scores CNS_MPO 3.5: 1 for mass, 0.5
    // for zero polar surface, and 1 each for having no donors and no basic amines.
    // FlexibilityIndex for CCC=CCC is 2 rotatable bonds (C2-C3 and C4-C5, with terminal bonds
    // excluded) over 5 bonds. For C1CCCCC1CC it is the single ring-to-chain bond over 8.
    // PolarSurfaceFraction divides by the heavy atoms' sphere areas, 4πr² with 12.56636 for 4π and
    // radii of 1.7 for C, 1.52 for O and 1.8 for S.
    expect_value_cases(
        {
            {"C", "LipophilicCenters", 1},
            {"C", "TotalPharmacophorePoints", 1},
            {"C", "PharmacophoreDensity", 1.0},
            {"C", "FlexibilityIndex", 0.0},
            {"C", "CNS_MPO", 3.5},
            {"C", "PolarSurfaceFraction", 0.0},
            {"O", "AcidicOxygenCount", 0},
            {"O", "TotalPharmacophorePoints", 2},
            {"O", "DonorAcceptorBalance", 0.0},
            {"N", "BasicNitrogenCount", 1},
            {"OC(C)=O", "AcidicOxygenCount", 1},
            // A charged nitro group: the O- is acidic, the N+ no base.
            {"C[N+](=O)[O-]", "AcidicOxygenCount", 1},
            {"C[N+](=O)[O-]", "BasicNitrogenCount", 0},
            {"c1ccncc1", "BasicNitrogenCount", 1},
            {"c1cc[nH]c1", "BasicNitrogenCount", 0},
            // Lipophilic centres: sp3 carbons with only C and H neighbours.
            {"CC=C", "LipophilicCenters", 1},
            {"CC(C)(C)C", "LipophilicCenters", 5},
            {"CCO", "LipophilicCenters", 1},
            {"c1ccccc1", "LipophilicCenters", 0},
            {"[H]C([H])([H])[H]", "LipophilicCenters", 1},
            // Basic nitrogens.
            {"CN(C)C", "BasicNitrogenCount", 1},
            {"C[N+](C)(C)C", "BasicNitrogenCount", 0},
            {"CC(N)=O", "BasicNitrogenCount", 0},
            {"NS(C)(=O)=O", "BasicNitrogenCount", 0},
            {"CC#N", "BasicNitrogenCount", 1},
            {"Nc1ccccc1", "BasicNitrogenCount", 1},
            {"Cn1ccnc1", "BasicNitrogenCount", 1},
            {"CN(C)N=O", "BasicNitrogenCount", 1},  // the nitroso N; its neighbour N has an N=O
            {"C[N-]C", "BasicNitrogenCount", 1},
            // Acidic oxygens.
            {"CS(=O)(=O)O", "AcidicOxygenCount", 1},
            {"OP(=O)(O)O", "AcidicOxygenCount", 3},
            {"CC(=O)[O-]", "AcidicOxygenCount", 1},
            {"Oc1ccccc1", "AcidicOxygenCount", 0},
            {"CC(=O)OC", "AcidicOxygenCount", 0},
            // Halogen-bond donors.
            {"ClCCBr", "HalogenBondDonors", 2},
            {"FC", "HalogenBondDonors", 0},
            {"[Cl-]", "HalogenBondDonors", 0},
            {"Ic1ccccc1", "HalogenBondDonors", 1},
            {"ClN", "HalogenBondDonors", 0},
            // Aromatic rings: every ring atom aromatic.
            {"c1ccccc1", "AromaticRings", 1},
            {"C1=CC=CC=C1", "AromaticRings", 1},
            {"c1ccc2ccccc2c1", "AromaticRings", 2},
            {"c1ccc2c(c1)CCCC2", "AromaticRings", 1},
            {"C1CCCCC1", "AromaticRings", 0},
            // Charges and points.
            {"[NH4+].[O-]C", "PositiveChargeCenters", 1},
            {"[NH4+].[O-]C", "NegativeChargeCenters", 1},
            {"[NH4+].[O-]C", "TotalPharmacophorePoints", 3 + 2},  // N+: charge, acceptor, donor; O-: charge, acceptor
            {"CCO", "TotalPharmacophorePoints", 3},
            {"CCO", "PharmacophoreDensity", 1.0},
            {"CC(=O)N", "PharmacophoreDensity", 4.0 / 4.0},
            {"[H][H]", "PharmacophoreDensity", 0.0},
            // Flexibility: strict rotatable bonds over all bonds.
            {"CCCC", "FlexibilityIndex", 1.0 / 3.0},
            {"CC/CC", "FlexibilityIndex", 0.0},
            {"CCC=CCC", "FlexibilityIndex", 2.0 / 5.0},
            {"C1CCCCC1CC", "FlexibilityIndex", 1.0 / 8.0},
            // Donor/acceptor balance and the polar surface fraction.
            {"CC(=O)N", "DonorAcceptorBalance", -0.25},
            {"CCOCC", "DonorAcceptorBalance", -0.5},
            {"CO", "PolarSurfaceFraction", 20.0 / (1.7 * 12.56636 * 1.7 + 1.52 * 12.56636 * 1.52)},
            {"CS", "PolarSurfaceFraction", 25.0 / (1.7 * 12.56636 * 1.7 + 1.8 * 12.56636 * 1.8)},
            {"[H][H]", "PolarSurfaceFraction", 0.0},
            // Shared counts.
            {"CCO.[H]", "HeavyAtomCount2", 3},
            {"c1ccccc1C1CC1", "RingCount2", 2},
        },
        1e-12);
}

// Compares listed_atom_mass within 1e-9 for each case. Implicit hydrogens add nothing: C gives
// 12.011, while explicit-H methane gives 12.011 + 4 × 1.008 = 16.043. The last case checks the sum
// for * and Na together, 20.0.
TEST_F(Pharmacophore, MassesCountOnlyListedAtoms) {
    struct mass_case {
        const char *smiles;
        double mass;
    };
    const mass_case cases[] = {
        {"C", 12.011},
        {"[H]C([H])([H])[H]", 16.043},
        {"NOF", 14.007 + 15.999 + 18.998},
        {"PSCl", 30.974 + 32.065 + 35.453},
        {"BrI", 79.904 + 126.904},
        {"*[Na]", 20.0},
    };
    for (const mass_case &c : cases) {
        test_support::molecule_ptr mol = test_support::parse_expecting_success(c.smiles);
        ASSERT_TRUE(mol);
        EXPECT_NEAR(listed_atom_mass(mol.get()), c.mass, 1e-9) << c.smiles;
    }
}

// Concatenates count copies of unit; a count of 0 or less returns an empty string.
std::string repeated(const std::string &unit, int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += unit;
    return text;
}

// Every threshold is passed only strictly; "/" bonds are no rotatable bonds.
TEST_F(Pharmacophore, RuleThresholdsAreStrict) {
    // Twelve carbons make 11 bonds, and the two terminal ones are not rotatable, leaving 9. Each
    // extra C adds one, so 13 carbons give 10 (not above the limit) and 14 give 11. The
    // std::string temporaries built for the cases live until the end of the whole call, so their
    // c_str pointers stay valid inside expect_value_cases but must not be kept past it.
    const std::string chain12 = repeated("C", 12);  // 9 rotatable bonds
    // The CNS_MPO cases read as four terms. Mass gives 0.5 at 392.723 and 0 at 519.627. T gives
    // 0.5 at 0 and 26, 1 at 40, 46 and 60, 0.5 at 104 and 120, and 0 at 140. Donors give 1 for
    // none or one, 0.5 for two and 0 for three or more. Basic amines give 1 for none, 0.5 for two
    // and 0 for three or more. The iodine masses leave out the implicit H: 12.011 + 3 × 126.904 =
    // 392.723.
    expect_value_cases(
        {
            {(chain12 + "C").c_str(), "Ro5Violations", 0},   // 10 rotatable bonds
            {(chain12 + "CC").c_str(), "Ro5Violations", 1},  // 11
            {(chain12 + "CC").c_str(), "LeadViolations", 1},
            {(repeated("C", 7) + "/C/" + repeated("C", 6)).c_str(), "Ro5Violations", 0},  // 11 without the marks
            // Six OH donors: above 5 and above 4; six acceptors pass both.
            {"OCC(O)C(O)C(O)C(O)CO", "Ro5Violations", 1},
            {"OCC(O)C(O)C(O)C(O)CO", "LeadViolations", 1},
            {"OCC(O)C(O)C(O)CO", "LeadViolations", 1},  // five donors: above 4 only
            {"OCC(O)C(O)C(O)CO", "Ro5Violations", 0},
            // Nine ether oxygens without rotatable bonds: above 8, not above 10.
            {(repeated("COC.", 8) + "COC").c_str(), "LeadViolations", 1},
            {(repeated("COC.", 8) + "COC").c_str(), "Ro5Violations", 0},
            {(repeated("COC.", 10) + "COC").c_str(), "Ro5Violations", 1},
            // Four iodines and a carbon: 519.627 (above 500 and 450).
            {"IC(I)(I)I", "Ro5Violations", 1},
            {"IC(I)(I)I", "LeadViolations", 1},
            {"IC(I)I", "Ro5Violations", 0},  // 392.723
            {"IC(I)I", "LeadViolations", 0},
            // CNS score: mass 392.723 (0.5), T 0 (0.5), no donors or amines (1 + 1).
            {"IC(I)I", "CNS_MPO", 3.0},
            {"IC(I)(I)I", "CNS_MPO", 2.5},
            {"NCCN", "CNS_MPO", 1.0 + 1.0 + 0.5 + 0.5},
            {"NCC(N)CN", "CNS_MPO", 1.0 + 1.0 + 0.0 + 0.0},
            {"CN(C)C", "CNS_MPO", 1.0 + 0.5 + 1.0 + 1.0},   // tertiary: no basic amine, T 26
            {"CC(N)=O", "CNS_MPO", 1.0 + 1.0 + 1.0 + 1.0},  // T 46; the amide N is no basic amine
            {"OCCO", "CNS_MPO", 1.0 + 1.0 + 0.5 + 1.0},     // T 40 is inside; 2 donors
            {"OCCOCCO", "CNS_MPO", 1.0 + 1.0 + 0.5 + 1.0},  // T 60
            {"NCCNCCNCCN", "CNS_MPO", 1.0 + 0.5 + 0.0 + 0.0},  // T 104
            {"OCC(O)C(O)C(O)C(O)CO", "CNS_MPO", 1.0 + 0.5 + 0.0 + 1.0},       // T 120
            {"OCC(O)C(O)C(O)C(O)C(O)CO", "CNS_MPO", 1.0 + 0.0 + 0.0 + 1.0},  // T 140
        },
        1e-12);
}

TEST_F(Pharmacophore, EmptyMoleculeAndNullArguments) {
    molecule_ptr empty(molecule_new(0, 0));
    ASSERT_TRUE(empty);
    for (const char *name : kept_names) {
        descriptor_value_t value;
        value.i = 0x5A5A;
        EXPECT_EQ(descriptor_compute(empty.get(), name, &value), 0) << name;
        if (std::strcmp(name, "CNS_MPO") == 0) {
            EXPECT_EQ(value.d, 3.5);
        } else {
            EXPECT_EQ(value.i, 0) << name;
        }
    }
    test_support::molecule_ptr mol = test_support::parse_expecting_success("CC(=O)O");
    ASSERT_TRUE(mol);
    expect_null_arguments_refused(mol.get(), kept_names);
}

// The MQN run follows directly, so one all-at-once call checks both families.
TEST_F(Pharmacophore, AllAtOnceMatchesSingleValuesForThisAndTheMqnFamilyOnTheDataSets) {
    // The names run through the 28 kept names, then MQN1 to MQN42, matching the registration order
    // checked above. The c_str pointers point into the mqn strings, so mqn is filled completely
    // before any pointer is taken, since a later push_back could move the strings. It must also
    // outlive the call.
    std::vector<const char *> names(std::begin(kept_names), std::end(kept_names));
    std::vector<std::string> mqn;
    for (int k = 1; k <= 42; ++k) mqn.push_back("MQN" + std::to_string(k));
    for (const std::string &name : mqn) names.push_back(name.c_str());
    for_each_data_set_molecule([&](const molecule_t *mol) { expect_all_at_once_matches_single(mol, names); });
}

}  // namespace
