// Functional-group counts: the names in the registry, the worked compounds,
// the literal readings of the rules, hand-built bond kinds, the ring-record
// lookups on large ring systems and the all-at-once path.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "descriptors/descriptor_lookup.h"
#include "descriptors/family_checks.h"
#include "descriptors/hand_built_molecule.h"
#include "robustness/pathological_inputs.h"
#include "test_support.h"

namespace {

constexpr const char *family_names[] = {
    "AldehydeCount",     "KetoneCount",       "AcylHalideCount",     "AnhydrideCount",    "ImineCount",
    "OximeCount",        "HydrazineCount",    "HydrazoneCount",      "AzoCount",          "AzideCount",
    "DiazoCount",        "GuanidineCount",    "AmidineCount",        "QuatAmmoniumCount", "NOxideCount",
    "SulfideCount",      "DisulfideCount",    "SulfoxideCount",      "SulfonamideCount",  "SulfonicAcidCount",
    "SulfonateEsterCount", "EpoxideCount",    "PeroxideCount",       "AcetalCount",       "HemiacetalCount",
    "EnolCount",         "UreaCount",         "ThioureaCount",       "CarbamateCount",    "IsocyanateCount",
    "IsothiocyanateCount", "PhosphateCount",  "PhosphonateCount",    "BenzeneCount",      "PyridineCount",
    "PyrimidineCount",   "PyrroleCount",      "FuranCount",          "ThiopheneCount",    "ImidazoleCount",
    "OxazoleCount",      "ThiazoleCount",     "TriazoleCount",       "TetrazoleCount",    "CyclopropaneCount",
    "CyclobutaneCount",  "CyclopentaneCount", "CyclohexaneCount",    "PiperidineCount",   "PiperazineCount",
    "MorpholineCount",   "PyrrolidineCount",  "THFCount",            "AziridineCount",    "LactamCount",
    "LactoneCount",      "BetaLactamCount",   "VinylCount",          "AllylCount",        "BenzylCount",
    "PhenylCount",
};
static_assert(std::size(family_names) == 61);

class FunctionalGroups : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
};

int64_t count_of(const molecule_t *mol, const char *name) {
    descriptor_value_t value{};
    EXPECT_EQ(descriptor_compute(mol, name, &value), 0) << name;
    return value.i;
}

TEST_F(FunctionalGroups, SixtyOneNamesStandAsOneRunWithTheirDescriptions) {
    expect_names_in_one_run(family_names, 0, DESC_VALUE_INT);
    const std::pair<const char *, const char *> quoted[] = {
        {"AldehydeCount", "Aldehyde groups (-CHO)"},
        {"HydrazineCount", "Hydrazine groups (N-N with H)"},
        {"QuatAmmoniumCount", "Quaternary ammonium (N+)"},
        {"SulfideCount", "Sulfide linkages (C-S-C)"},
        {"AcetalCount", "Acetal groups (C(OR)2)"},
        {"HemiacetalCount", "Hemiacetal groups (C(OH)(OR))"},
        {"PhosphateCount", "Phosphate groups (PO4)"},
        {"PhosphonateCount", "Phosphonate groups (P(O)(O)C)"},
        {"BenzeneCount", "Benzene rings (C6 aromatic)"},
        {"PyrimidineCount", "Pyrimidine rings (6-ring, 2N)"},
        {"OxazoleCount", "Oxazole rings (5-ring, N+O)"},
        {"PiperidineCount", "Piperidine rings (6-ring, 1N sat)"},
        {"THFCount", "Tetrahydrofuran rings (5-ring, 1O sat)"},
        {"BetaLactamCount", "Beta-lactam rings (4-ring lactam)"},
        {"VinylCount", "Vinyl groups (C=CH2)"},
        {"AllylCount", "Allyl groups (C=C-CH2)"},
        {"BenzylCount", "Benzyl groups (Ar-CH2)"},
        {"PhenylCount", "Phenyl attachments (Ar-R)"},
    };
    for (const auto &[name, description] : quoted) {
        const descriptor_def_t *def = descriptor_get(name);
        ASSERT_NE(def, nullptr) << name;
        EXPECT_STREQ(def->description, description);
    }
}

struct group_case {
    const char *smiles;
    const char *name;
    int64_t expected;
};

// The compounds the rules are explained with, and one plain example of
// every other group.
constexpr group_case worked_cases[] = {
    // Carbonyls: formic acid is an aldehyde by the rule (C=O with one H).
    {"C=O", "AldehydeCount", 1},
    {"OC=O", "AldehydeCount", 1},
    {"CC(C)=O", "KetoneCount", 1},
    {"CC(C)=O", "AldehydeCount", 0},
    {"O=C1CCCCC1", "KetoneCount", 1},
    {"CC(=O)OC", "KetoneCount", 0},
    {"ClC(Cl)=O", "AcylHalideCount", 1},
    {"CC(=O)OC(C)=O", "AnhydrideCount", 1},
    // Nitrogen groups.
    {"CC=NO", "OximeCount", 1},
    {"NN", "HydrazineCount", 1},
    {"CN(C)N", "HydrazineCount", 0},
    {"CC=NN", "HydrazoneCount", 1},
    {"CC=NN", "ImineCount", 0},  // its nitrogen has neither H nor a C-N single bond
    {"CC=NC", "ImineCount", 1},
    {"CN=[N+]=[N-]", "AzideCount", 1},
    {"CN=[N+]=[N-]", "AzoCount", 2},
    {"CN=[N+]=[N-]", "DiazoCount", 0},
    // The middle nitrogen has a single bond to one of its nitrogens.
    {"C[N-][N+]#N", "AzideCount", 0},
    {"C=[N+]=[N-]", "DiazoCount", 1},
    {"C=[N+]=[N-]", "AzoCount", 1},
    {"C=[N+]=[N-]", "AzideCount", 0},
    {"NC(N)=N", "GuanidineCount", 1},
    {"NC(N)=N", "AmidineCount", 0},
    {"NC(N)=N", "ImineCount", 1},
    {"CC(N)=N", "AmidineCount", 1},
    {"CN=C=O", "IsocyanateCount", 1},
    {"CN=C=O", "ImineCount", 1},
    {"CN=C=S", "IsothiocyanateCount", 1},
    // A nitrogen without hydrogens and without a single-bonded carbon.
    {"C=N[O-]", "ImineCount", 0},
    {"C[N+](C)(C)C", "QuatAmmoniumCount", 1},
    {"C[N+](=O)[O-]", "NOxideCount", 1},
    {"C[N+](=O)[O-]", "QuatAmmoniumCount", 0},
    {"CN(=O)=O", "NOxideCount", 0},
    {"NC(N)=O", "UreaCount", 1},
    {"NC(N)=S", "ThioureaCount", 1},
    {"COC(N)=O", "CarbamateCount", 1},
    {"OC(N)=O", "CarbamateCount", 0},
    // Sulfur groups.
    {"CSC", "SulfideCount", 1},
    {"CSSC", "DisulfideCount", 1},
    {"CS(C)=O", "SulfoxideCount", 1},
    {"CS(C)=O", "SulfideCount", 0},
    {"CS(C)(=O)=O", "SulfoxideCount", 0},
    {"CS(N)(=O)=O", "SulfonamideCount", 1},
    {"CS(=O)(=O)O", "SulfonicAcidCount", 1},
    {"CS(=O)(=O)O", "SulfonateEsterCount", 0},
    {"CS(=O)(=O)OC", "SulfonicAcidCount", 0},
    {"CS(=O)(=O)OC", "SulfonateEsterCount", 1},
    // Oxygen groups: gem-diol and carbonate count as acetals, a
    // hemiacetal as both, an orthoester (three oxygens) as neither.
    {"C1CO1", "EpoxideCount", 1},
    {"COOC", "PeroxideCount", 1},
    {"CC(O)O", "AcetalCount", 1},
    {"COC(=O)OC", "AcetalCount", 1},
    {"CC(O)OC", "AcetalCount", 1},
    {"CC(O)OC", "HemiacetalCount", 1},
    {"CC(O)O", "HemiacetalCount", 0},
    {"CC(OC)(OC)OC", "AcetalCount", 0},
    {"CC=C(C)O", "EnolCount", 1},
    // Phosphorus.
    {"CP(=O)(O)O", "PhosphateCount", 1},
    {"CP(=O)(O)O", "PhosphonateCount", 1},
    {"OP(=O)(O)O", "PhosphateCount", 1},
    {"OP(=O)(O)O", "PhosphonateCount", 0},
    // Alkenes: a "/" after the double bond is no plain single bond.
    {"C=C", "VinylCount", 1},
    {"C=CC", "VinylCount", 1},
    {"C=CC", "AllylCount", 0},
    {"C=CCC", "AllylCount", 1},
    {"C=C/CC", "AllylCount", 0},
    {"C=C/CC", "VinylCount", 1},
    {"CCC=CCC", "AllylCount", 2},
    {"CC=CC", "VinylCount", 0},
    // Aromatic substituents: both ring carbons of biphenyl are aromatic.
    {"Cc1ccccc1", "BenzylCount", 0},
    {"Cc1ccccc1", "PhenylCount", 1},
    {"CCc1ccccc1", "BenzylCount", 1},
    {"c1ccc(cc1)c1ccccc1", "PhenylCount", 0},
    {"*c1ccccc1", "PhenylCount", 1},
    // Lactams and lactones, the =O inside or outside the ring record.
    {"O=C1CCCN1", "LactamCount", 1},
    {"O=C1CCCN1", "PyrrolidineCount", 1},
    {"O=C1CCCN1", "BetaLactamCount", 0},
    {"O=C1CCN1", "BetaLactamCount", 1},
    {"O=C1CCN1", "LactamCount", 1},
    {"O=C1CCCO1", "LactoneCount", 1},
    {"O=C1CCCO1", "THFCount", 1},
    {"CC(=O)NC1CCCC1", "LactamCount", 0},
    {"O=C(C1CC1)N1CCC1", "LactamCount", 0},
    // Aromatic rings by the ring record's flag; Kekule benzene is
    // perceived aromatic.
    {"c1ccccc1", "BenzeneCount", 1},
    {"C1=CC=CC=C1", "BenzeneCount", 1},
    {"c1ccncc1", "PyridineCount", 1},
    {"c1cnccn1", "PyrimidineCount", 1},
    {"c1ncccn1", "PyrimidineCount", 1},
    {"c1cc[nH]c1", "PyrroleCount", 1},
    {"c1ccoc1", "FuranCount", 1},
    {"c1ccsc1", "ThiopheneCount", 1},
    {"c1cnc[nH]1", "ImidazoleCount", 1},
    {"c1cn[nH]c1", "ImidazoleCount", 1},
    {"c1cocn1", "OxazoleCount", 1},
    {"c1cscn1", "ThiazoleCount", 1},
    {"c1cn[nH]n1", "TriazoleCount", 1},
    {"c1nnn[nH]1", "TetrazoleCount", 1},
    {"c1ccc2ccccc2c1", "BenzeneCount", 2},
    // Saturated rings by the atoms' flags only: cyclohexene counts.
    {"C1CC1", "CyclopropaneCount", 1},
    {"C1CCC1", "CyclobutaneCount", 1},
    {"C1CCCC1", "CyclopentaneCount", 1},
    {"C1CCCCC1", "CyclohexaneCount", 1},
    {"C1=CCCCC1", "CyclohexaneCount", 1},
    {"c1ccccc1", "CyclohexaneCount", 0},
    {"C1CCNCC1", "PiperidineCount", 1},
    {"C1CNCCN1", "PiperazineCount", 1},
    {"C1COCCN1", "MorpholineCount", 1},
    {"C1CCNC1", "PyrrolidineCount", 1},
    {"C1CCOC1", "THFCount", 1},
    {"C1CN1", "AziridineCount", 1},
    // Hydrogen atoms count as hydrogens, never as substituents.
    {"[H]C(C)=O", "AldehydeCount", 1},
    {"[H]c1ccccc1", "PhenylCount", 0},
    {"[H]C([H])=C", "VinylCount", 1},
    {"[H]N([H])N", "HydrazineCount", 1},
    // INT32_MAX bracket hydrogens plus a hydrogen atom, summed in 64 bits.
    {"[CH2147483647]([H])=O", "AldehydeCount", 1},
};

TEST_F(FunctionalGroups, WorkedCompounds) {
    for (const group_case &c : worked_cases) {
        test_support::molecule_ptr mol = test_support::parse_expecting_success(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        EXPECT_EQ(test_support::descriptor_value(mol.get(), c.name), c.expected) << c.smiles << " " << c.name;
    }
}

TEST_F(FunctionalGroups, NullArgumentsWriteNothingAndEmptyMoleculeGivesZero) {
    test_support::molecule_ptr mol = test_support::parse_expecting_success("CC(=O)O");
    ASSERT_TRUE(mol);
    expect_null_arguments_refused(mol.get(), family_names);
    expect_zero_for_empty_molecule(family_names);
}

constexpr int32_t C = 6, N = 7, O = 8, S = 16;

// Bond kinds as the records hold them: only types 1, 5 and 6 are single
// bonds and only type 2 is a double bond.
TEST_F(FunctionalGroups, ExplicitSingleAndAromaticBondsAreNeitherSingleNorDouble) {
    struct bond_case {
        std::vector<atom_spec> atoms;
        int32_t type;
        const char *name;
        int64_t expected;
    };
    const bond_case cases[] = {
        {{{.element = S}, {.element = S}}, BOND_SINGLE, "DisulfideCount", 1},
        {{{.element = S}, {.element = S}}, BOND_DOWN, "DisulfideCount", 1},
        {{{.element = S}, {.element = S}}, BOND_EXPLICIT_SINGLE, "DisulfideCount", 0},
        {{{.element = O}, {.element = O}}, BOND_UP, "PeroxideCount", 1},
        {{{.element = O}, {.element = O}}, BOND_EXPLICIT_SINGLE, "PeroxideCount", 0},
        {{{.element = N}, {.element = N}}, BOND_DOUBLE, "AzoCount", 1},
        {{{.element = N}, {.element = N}}, BOND_AROMATIC, "AzoCount", 0},
        {{{.element = C, .h_count = 2}, {.element = C, .h_count = 2}}, BOND_DOUBLE, "VinylCount", 1},
        {{{.element = C, .h_count = 2}, {.element = C, .h_count = 2}}, BOND_EXPLICIT_AROMATIC, "VinylCount", 0},
        // A carbon-nitrogen double bond counts whichever end comes first;
        // an aromatic nitrogen does not.
        {{{.element = N, .h_count = 1}, {.element = C, .h_count = 2}}, BOND_DOUBLE, "ImineCount", 1},
        {{{.element = C, .h_count = 2}, {.element = N, .h_count = 1}}, BOND_DOUBLE, "ImineCount", 1},
        {{{.element = C, .h_count = 2}, {.element = N, .h_count = 1, .aromatic = 1}}, BOND_DOUBLE, "ImineCount", 0},
    };
    for (const bond_case &c : cases) {
        molecule_ptr mol = hand_built_molecule(c.atoms, {{0, 1, c.type}});
        ASSERT_TRUE(mol);
        EXPECT_EQ(count_of(mol.get(), c.name), c.expected) << c.name << " bond type " << c.type;
    }
}

// A ring that is not a ring record is never counted, and a record counts by
// its own flag and atom list whatever the bonds say.
TEST_F(FunctionalGroups, RingTypesFollowTheRingRecords) {
    std::vector<atom_spec> atoms(6, atom_spec{.element = C, .h_count = 1, .aromatic = 1, .ring_count = 1});
    std::vector<bond_spec> bonds;
    for (int32_t k = 0; k < 6; ++k) bonds.push_back({k, (k + 1) % 6, BOND_AROMATIC, 1});
    molecule_ptr unrecorded = hand_built_molecule(atoms, bonds);
    ASSERT_TRUE(unrecorded);
    EXPECT_EQ(count_of(unrecorded.get(), "BenzeneCount"), 0);
    EXPECT_EQ(count_of(unrecorded.get(), "PhenylCount"), 0);

    molecule_ptr recorded = hand_built_molecule(atoms, bonds, 1);
    ASSERT_TRUE(recorded);
    ring_t &ring = recorded->rings[0];
    ring.size = 6;
    for (int32_t k = 0; k < 6; ++k) ring.atoms[k] = k;
    EXPECT_EQ(count_of(recorded.get(), "BenzeneCount"), 0);  // flag clear
    ring.aromatic = 1;
    EXPECT_EQ(count_of(recorded.get(), "BenzeneCount"), 1);
    EXPECT_EQ(count_of(recorded.get(), "CyclohexaneCount"), 0);  // aromatic atoms
    recorded->atoms[3].element = N;
    EXPECT_EQ(count_of(recorded.get(), "BenzeneCount"), 0);
    EXPECT_EQ(count_of(recorded.get(), "PyridineCount"), 1);
    recorded->atoms[3].element = 0;  // a "*" ring atom fits no composition
    EXPECT_EQ(count_of(recorded.get(), "BenzeneCount"), 0);
    EXPECT_EQ(count_of(recorded.get(), "PyridineCount"), 0);
}

// Ring systems with thousands of ring records: each lactam counts once, and
// neighbouring units sharing no ring record add nothing.
TEST_F(FunctionalGroups, LargeRingSystemsCountLikeTheirRepeatedUnit) {
    struct large_case {
        std::string smiles;
        std::vector<std::pair<const char *, int64_t>> counts;
    };
    const large_case cases[] = {
        {pathological::repeat("C1CC(=O)N1", 20000), {{"LactamCount", 20000}, {"BetaLactamCount", 20000},
                                                      {"KetoneCount", 0}, {"LactoneCount", 0}}},
        {pathological::repeat("C1CC(=O)O1", 20000), {{"LactoneCount", 20000}, {"LactamCount", 0}}},
        {pathological::repeat("C1CC1", 33334), {{"CyclopropaneCount", 33334}, {"LactamCount", 0}}},
        {pathological::fragments("O=C1CCCN1", 500) + "." + pathological::fragments("CC(=O)NC1CCCC1", 500),
         {{"LactamCount", 500}, {"PyrrolidineCount", 500}, {"CyclopentaneCount", 500}}},
        {pathological::fragments("O=C1CCCO1", 500) + "." + pathological::fragments("CC(=O)OC1CCCC1", 500),
         {{"LactoneCount", 500}, {"THFCount", 500}}},
        {pathological::repeat("C", 100000), {{"AldehydeCount", 0}, {"VinylCount", 0}}},
    };
    for (const large_case &c : cases) {
        SCOPED_TRACE(c.smiles.substr(0, 24));
        test_support::molecule_ptr mol = test_support::parse_expecting_success(c.smiles);
        ASSERT_TRUE(mol);
        for (const auto &[name, expected] : c.counts) EXPECT_EQ(count_of(mol.get(), name), expected) << name;
    }
}

TEST_F(FunctionalGroups, AllAtOnceMatchesSingleValuesOnTheDataSets) {
    for_each_data_set_molecule([](const molecule_t *mol) { expect_all_at_once_matches_single(mol, family_names); });
}

}  // namespace
