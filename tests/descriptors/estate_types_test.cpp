// E-state atom types: the names in the registry, the worked compounds as
// full rows of all 34 counts, the halogen functions the MQN numbers share,
// and the all-at-once path.
#include "descriptors/constitutional/estate_types.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "descriptors/descriptor_lookup.h"
#include "descriptors/family_checks.h"
#include "descriptors/hand_built_molecule.h"
#include "robustness/pathological_inputs.h"
#include "test_support.h"

namespace {

// Registry order. expect_names_in_one_run requires these names to stand consecutively, and the
// descriptions array below is matched to them by index.
constexpr const char *family_names[] = {
    "EState_ssCH3", "EState_ssCH2", "EState_sssCH", "EState_ssssC", "EState_dCH2",  "EState_dsCH",
    "EState_dssC",  "EState_aaCH",  "EState_aasC",  "EState_tCH",   "EState_tsC",   "EState_sNH3",
    "EState_sNH2",  "EState_ssNH",  "EState_sssN",  "EState_dNH",   "EState_dsN",   "EState_aaNH",
    "EState_aaN",   "EState_tN",    "EState_sOH",   "EState_ssO",   "EState_dO",    "EState_aaO",
    "EState_sSH",   "EState_ssS",   "EState_dS",    "EState_aaS",   "EState_dssS",  "EState_ddssS",
    "EState_sF",    "EState_sCl",   "EState_sBr",   "EState_sI",
};
// Pins the count at 34, so the descriptions array and the loops stay aligned with the names.
static_assert(std::size(family_names) == 34);

class EStateTypes : public ::testing::Test {
protected:
    // Registers the descriptors once for the whole suite.
    static void SetUpTestSuite() { descriptors_init(); }
};

TEST_F(EStateTypes, ThirtyFourNamesStandAsOneRunWithTheirDescriptions) {
    // Category 0, with integer values for every name.
    expect_names_in_one_run(family_names, 0, DESC_VALUE_INT);
    constexpr const char *descriptions[] = {
        "sp3 CH3 (methyl)", "sp3 CH2 (methylene)", "sp3 CH (methine)", "sp3 quaternary C",
        "sp2 =CH2 (terminal alkene)", "sp2 =CH- (internal alkene)", "sp2 =C< (substituted)", "aromatic CH",
        "aromatic C-R", "sp CH (alkyne)", "sp C (internal alkyne)", "sp3 NH3+ (charged)",
        "sp3 -NH2 (primary amine)", "sp3 >NH (secondary amine)", "sp3 >N- (tertiary amine)", "sp2 =NH (imine)",
        "sp2 =N- (imine)", "aromatic NH (pyrrole)", "aromatic N (pyridine)", "sp N (nitrile)", "-OH (hydroxyl)",
        "-O- (ether)", "=O (carbonyl)", "aromatic O (furan)", "-SH (thiol)", "-S- (thioether)", "=S (thione)",
        "aromatic S (thiophene)", "sulfoxide S", "sulfone S", "fluorine", "chlorine", "bromine", "iodine",
    };
    for (size_t k = 0; k < std::size(family_names); ++k) {
        EXPECT_STREQ(descriptor_get(family_names[k])->description, descriptions[k]);
    }
}

// A compound and every non-zero count it has, the type code without its
// "EState_" prefix; all other rows must give 0.
struct type_case {
    const char *smiles;
    // Keyed by the type code without the "EState_" prefix. A code missing from the map means that
    // row's count must be 0.
    std::map<std::string, int64_t> counts;
};

// The Kekulé and aromatic spellings of benzene and toluene must give the same rows. [NH4+],
// methane and methane with written hydrogens give no row at all, and C=[OH+] counts under both sOH
// and dO.
const type_case worked_cases[] = {
    {"CCO", {{"ssCH3", 1}, {"ssCH2", 1}, {"sOH", 1}}},
    {"CC(C)=O", {{"ssCH3", 2}, {"dssC", 1}, {"dO", 1}}},
    {"c1ccccc1", {{"aaCH", 6}}},
    {"C1=CC=CC=C1", {{"aaCH", 6}}},
    {"Cc1ccccc1", {{"aaCH", 5}, {"aasC", 1}, {"ssCH3", 1}}},
    {"CC1=CC=CC=C1", {{"aaCH", 5}, {"aasC", 1}, {"ssCH3", 1}}},
    {"CC#N", {{"ssCH3", 1}, {"tsC", 1}, {"tN", 1}}},
    {"C#CC", {{"tCH", 1}, {"tsC", 1}, {"ssCH3", 1}}},
    // Halogens count toward heavy degree.
    {"ClC(Cl)Cl", {{"sCl", 3}, {"sssCH", 1}}},
    {"CC(C)(C)C", {{"ssCH3", 4}, {"ssssC", 1}}},
    {"C=CC", {{"dCH2", 1}, {"dsCH", 1}, {"ssCH3", 1}}},
    {"C[NH3+]", {{"ssCH3", 1}, {"sNH3", 1}}},
    {"[NH4+]", {}},
    {"CN", {{"ssCH3", 1}, {"sNH2", 1}}},
    {"CNC", {{"ssCH3", 2}, {"ssNH", 1}}},
    {"CN(C)C", {{"ssCH3", 3}, {"sssN", 1}}},
    {"CC=N", {{"ssCH3", 1}, {"dsCH", 1}, {"dNH", 1}}},
    {"CC=NC", {{"ssCH3", 2}, {"dsCH", 1}, {"dsN", 1}}},
    {"c1cc[nH]c1", {{"aaNH", 1}, {"aaCH", 4}}},
    {"c1ccncc1", {{"aaN", 1}, {"aaCH", 5}}},
    {"c1ccoc1", {{"aaO", 1}, {"aaCH", 4}}},
    {"c1ccsc1", {{"aaS", 1}, {"aaCH", 4}}},
    {"COC", {{"ssCH3", 2}, {"ssO", 1}}},
    {"CS", {{"ssCH3", 1}, {"sSH", 1}}},
    {"CSC", {{"ssCH3", 2}, {"ssS", 1}}},
    {"CC(C)=S", {{"ssCH3", 2}, {"dssC", 1}, {"dS", 1}}},
    // Sulfur oxides only as S=O double bonds.
    {"CS(C)=O", {{"ssCH3", 2}, {"dssS", 1}, {"dO", 1}}},
    {"CS(C)(=O)=O", {{"ssCH3", 2}, {"ddssS", 1}, {"dO", 2}}},
    {"C[S+]([O-])C", {{"ssCH3", 2}}},
    // A protonated carbonyl oxygen is both a hydroxyl and a carbonyl.
    {"C=[OH+]", {{"sOH", 1}, {"dO", 1}, {"dCH2", 1}}},
    // Allene: the middle carbon is in no row.
    {"C=C=C", {{"dCH2", 2}}},
    // Methane has heavy degree 0; hydrogen atoms are in no row.
    {"C", {}},
    {"[H]C([H])([H])[H]", {}},
    {"FC(Br)I", {{"sF", 1}, {"sBr", 1}, {"sI", 1}, {"sssCH", 1}}},
    {"[F-].[Cl-].[2H]Cl", {{"sF", 1}, {"sCl", 2}}},
};

TEST_F(EStateTypes, WorkedCompoundsGiveTheirWholeRow) {
    for (const type_case &c : worked_cases) {
        test_support::molecule_ptr mol = test_support::parse_expecting_success(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        size_t matched = 0;
        // All 34 rows are checked for every case, so a stray count in any row fails.
        for (const char *name : family_names) {
            // Drops the 7-character prefix.
            const std::string code = std::string(name).substr(std::strlen("EState_"));
            const auto expected = c.counts.find(code);
            const int64_t want = expected == c.counts.end() ? 0 : expected->second;
            // Counts how many of the case's codes matched a real name. Fewer than the map's size
            // means a code would test nothing.
            if (expected != c.counts.end()) ++matched;
            EXPECT_EQ(test_support::descriptor_value(mol.get(), name), want) << c.smiles << " " << name;
        }
        EXPECT_EQ(matched, c.counts.size()) << c.smiles << ": a type code in the case is misspelt";
    }
}

TEST_F(EStateTypes, HalogenRowsRegisterTheSharedFunctions) {
    const std::pair<const char *, descriptor_compute_fn> shared[] = {
        {"EState_sF", count_fluorine_atoms},
        {"EState_sCl", count_chlorine_atoms},
        {"EState_sBr", count_bromine_atoms},
        {"EState_sI", count_iodine_atoms},
    };
    test_support::molecule_ptr mol = test_support::parse_expecting_success("FC(F)(Cl)c1ccc(Br)cc1I.[I-]");
    ASSERT_TRUE(mol);
    // Fluorine 2, chlorine 1, bromine 1 and iodine 2, where the free iodide counts together with
    // the ring iodine.
    const int64_t expected[] = {2, 1, 1, 2};
    for (size_t k = 0; k < std::size(shared); ++k) {
        // The registry entry's compute pointer must be this very function.
        EXPECT_EQ(descriptor_get(shared[k].first)->compute, shared[k].second) << shared[k].first;
        // Zero-initialised, so the check of value.i reads only what the function wrote.
        descriptor_value_t value{};
        EXPECT_EQ(shared[k].second(mol.get(), &value), 0);
        EXPECT_EQ(value.i, expected[k]) << shared[k].first;
    }
}

// Bond types as the records hold them: an aromatic bond makes an atom
// unsaturated, an explicit single bond (type 7) does not, and only type 2 is
// a double bond.
TEST_F(EStateTypes, BondTypesAsRecorded) {
    struct bond_case {
        int32_t type;
        int32_t hydrogens;  // on each of the two non-aromatic carbons
        const char *name;
        int64_t expected;
    };
    // Plain, down and explicit single bonds, and explicit aromatic bonds, leave both methyls as
    // ssCH3. A BOND_AROMATIC bond keeps them out of both ssCH3 and dCH2. A triple bond counts as
    // tCH but not as dCH2.
    const bond_case cases[] = {
        {BOND_SINGLE, 3, "EState_ssCH3", 2},           {BOND_DOWN, 3, "EState_ssCH3", 2},
        {BOND_EXPLICIT_SINGLE, 3, "EState_ssCH3", 2},  {BOND_AROMATIC, 3, "EState_ssCH3", 0},
        {BOND_EXPLICIT_AROMATIC, 3, "EState_ssCH3", 2}, {BOND_DOUBLE, 2, "EState_dCH2", 2},
        {BOND_AROMATIC, 2, "EState_dCH2", 0},          {BOND_TRIPLE, 1, "EState_tCH", 2},
        {BOND_TRIPLE, 1, "EState_dCH2", 0},
    };
    for (const bond_case &c : cases) {
        // Two carbons with the same hydrogen count, joined by one bond of the case's type.
        molecule_ptr mol = hand_built_molecule(
            {{.element = 6, .h_count = c.hydrogens}, {.element = 6, .h_count = c.hydrogens}}, {{0, 1, c.type}});
        ASSERT_TRUE(mol);
        EXPECT_EQ(test_support::descriptor_value(mol.get(), c.name), c.expected) << c.name << " type " << c.type;
    }
}

TEST_F(EStateTypes, HugeHydrogenCountsAndLargeInputs) {
    // INT32_MAX bracket hydrogens plus a hydrogen atom: summed in 64 bits,
    // still "at least 1".
    test_support::molecule_ptr crowded = test_support::parse_expecting_success("[C]#[CH2147483647][H]");
    ASSERT_TRUE(crowded);
    EXPECT_EQ(test_support::descriptor_value(crowded.get(), "EState_tCH"), 1);
    EXPECT_EQ(test_support::descriptor_value(crowded.get(), "EState_tsC"), 1);

    // In the 100,000-carbon chain the two ends are methyls and the other 99,998 carbons are
    // methylenes.
    test_support::molecule_ptr chain = test_support::parse_expecting_success(pathological::repeat("C", 100000));
    ASSERT_TRUE(chain);
    EXPECT_EQ(test_support::descriptor_value(chain.get(), "EState_ssCH3"), 2);
    EXPECT_EQ(test_support::descriptor_value(chain.get(), "EState_ssCH2"), 99998);
}

TEST_F(EStateTypes, NullArgumentsWriteNothingAndEmptyMoleculeGivesZero) {
    test_support::molecule_ptr mol = test_support::parse_expecting_success("CCO");
    ASSERT_TRUE(mol);
    // Null-argument refusal is checked with ethanol, then every row must be 0 on an empty
    // molecule.
    expect_null_arguments_refused(mol.get(), family_names);
    expect_zero_for_empty_molecule(family_names);
}

TEST_F(EStateTypes, AllAtOnceMatchesSingleValuesOnTheDataSets) {
    // On every data-set molecule, the all-at-once path must agree with computing each name on its
    // own.
    for_each_data_set_molecule([](const molecule_t *mol) { expect_all_at_once_matches_single(mol, family_names); });
}

}  // namespace
