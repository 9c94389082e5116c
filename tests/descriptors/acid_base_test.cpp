#include "descriptors/constitutional/acid_base.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "descriptors/family_checks.h"
#include "descriptors/hand_built_molecule.h"
#include "robustness/pathological_inputs.h"
#include "test_support.h"

namespace {

constexpr int32_t C = 6, N = 7, O = 8, S = 16;

TEST(AtomHasDoubleBondTo, KekuleDoubleBondCountsAromaticBondDoesNot) {
    // Formaldehyde: H2C=O.
    molecule_ptr carbonyl = hand_built_molecule({{.element = C, .h_count = 2}, {.element = O}}, {{0, 1, BOND_DOUBLE}});
    ASSERT_TRUE(carbonyl);
    EXPECT_TRUE(atom_has_double_bond_to(carbonyl.get(), &carbonyl->atoms[0], O));
    EXPECT_TRUE(atom_has_double_bond_to(carbonyl.get(), &carbonyl->atoms[1], C));  // own element not tested
    EXPECT_FALSE(atom_has_double_bond_to(carbonyl.get(), &carbonyl->atoms[0], S));

    // The same pair joined by an aromatic bond does not count, nor does a
    // bond of type 2 get discounted by a stale aromatic flag.
    molecule_ptr aromatic = hand_built_molecule(
        {{.element = C, .aromatic = 1, .ring_count = 1}, {.element = O, .aromatic = 1, .ring_count = 1}},
        {{0, 1, BOND_AROMATIC, 1}});
    ASSERT_TRUE(aromatic);
    EXPECT_FALSE(atom_has_double_bond_to(aromatic.get(), &aromatic->atoms[0], O));
    aromatic->bonds[0].type = BOND_DOUBLE;  // type 2 with the aromatic flag still set
    EXPECT_TRUE(atom_has_double_bond_to(aromatic.get(), &aromatic->atoms[0], O));
}

TEST(AtomHasDoubleBondTo, WalksEveryListedBond) {
    // Acetamide-like carbon: single bond to N first, then C, then the C=O last.
    molecule_ptr mol = hand_built_molecule(
        {{.element = C}, {.element = N, .h_count = 2}, {.element = C, .h_count = 3}, {.element = O}},
        {{0, 1}, {0, 2}, {0, 3, BOND_DOUBLE}});
    ASSERT_TRUE(mol);
    EXPECT_TRUE(atom_has_double_bond_to(mol.get(), &mol->atoms[0], O));
    EXPECT_FALSE(atom_has_double_bond_to(mol.get(), &mol->atoms[0], N));  // single bond
    EXPECT_FALSE(atom_has_double_bond_to(mol.get(), &mol->atoms[1], C));
    for (int32_t type : {BOND_TRIPLE, BOND_UP, BOND_EXPLICIT_AROMATIC}) {
        mol->bonds[2].type = type;
        EXPECT_FALSE(atom_has_double_bond_to(mol.get(), &mol->atoms[0], O)) << "bond type " << type;
    }
}

TEST(AtomHasDoubleBondTo, ParsedRingsPerceivedAromaticHaveNoDoubleBonds) {
    struct parsed_case {
        const char *smiles;
        int32_t atom;
        int element;
        bool expected;
    };
    const parsed_case cases[] = {
        {"C1=CC=CC=C1", 0, C, false},  // Kekule benzene: ring bonds retyped aromatic
        {"C=CC=C", 0, C, true},
        {"O=C1C=CC(=O)C=C1", 1, O, true},  // quinone keeps its C=O
        {"O=C1C=CC(=O)C=C1", 2, C, true},
    };
    for (const parsed_case &c : cases) {
        char message[256] = "";
        molecule_ptr mol(smiles_to_molecule(c.smiles, message, sizeof message));
        ASSERT_TRUE(mol) << c.smiles << ": " << message;
        EXPECT_EQ(atom_has_double_bond_to(mol.get(), &mol->atoms[c.atom], c.element), c.expected) << c.smiles;
    }
}

TEST(AtomHasDoubleBondTo, AtomWithoutNeighbours) {
    molecule_ptr mol = hand_built_molecule({{.element = O, .h_count = 2}}, {});
    ASSERT_TRUE(mol);
    EXPECT_FALSE(atom_has_double_bond_to(mol.get(), &mol->atoms[0], O));
    EXPECT_FALSE(atom_has_double_bond_to(mol.get(), &mol->atoms[0], 0));
}

// ---------------------------------------------------------------------------
// The twelve descriptors

constexpr const char *family_names[] = {
    "SuperAcidicCount",  "StronglyAcidicCount",  "ModeratelyAcidicCount", "WeaklyAcidicCount",
    "TotalAcidicFunctions", "MeanAcidicPotential", "SuperBasicCount",     "StronglyBasicCount",
    "ModeratelyBasicCount", "WeaklyBasicCount",  "TotalBasicFunctions",   "MeanBasicPotential",
};
constexpr int FAMILY_SIZE = 12;

class AcidBase : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
};

int record_of(const char *name) {
    const descriptor_def_t *all[4096] = {};
    const int count = descriptor_get_all(all, 4096);
    for (int r = 0; r < count; ++r)
        if (std::strcmp(all[r]->name, name) == 0) return r;
    return -1;
}

// All twelve values of a molecule, the means as doubles.
struct family_values {
    int64_t counts[FAMILY_SIZE];
    double acid_mean, base_mean;
};

family_values values_of(const molecule_t *mol) {
    family_values v{};
    for (int k = 0; k < FAMILY_SIZE; ++k) {
        descriptor_value_t value{};
        EXPECT_EQ(descriptor_compute(mol, family_names[k], &value), 0) << family_names[k];
        if (k == 5) {
            v.acid_mean = value.d;
        } else if (k == 11) {
            v.base_mean = value.d;
        } else {
            v.counts[k] = value.i;
        }
    }
    return v;
}

TEST_F(AcidBase, TwelveNamesStandAsOneRunInOrder) {
    const int first = record_of("SuperAcidicCount");
    ASSERT_GE(first, 0);
    const descriptor_def_t *all[4096] = {};
    ASSERT_GE(descriptor_get_all(all, 4096), first + FAMILY_SIZE);
    const char *descriptions[FAMILY_SIZE] = {
        "Super acidic groups (pKa < -1): sulfonic acids",
        "Strongly acidic groups (pKa -1 to 1): phosphoric, haloacetic",
        "Moderately acidic groups (pKa 1-5): carboxylic acids, tetrazoles",
        "Weakly acidic groups (pKa 5-14): phenols, thiols, sulfonamides",
        "Total count of all acidic functional groups",
        "Mean pKa of acidic groups weighted by count",
        "Super basic groups (conj. pKa > 15): alkoxides, amide anions",
        "Strongly basic groups (conj. pKa 10-14): aliphatic amines, guanidines",
        "Moderately basic groups (conj. pKa 5-10): pyridines, morpholine",
        "Weakly basic groups (conj. pKa 0-5): anilines, amides, ethers",
        "Total count of all basic functional groups",
        "Mean pKa of basic groups weighted by count",
    };
    for (int k = 0; k < FAMILY_SIZE; ++k) {
        const descriptor_def_t *def = all[first + k];
        EXPECT_STREQ(def->name, family_names[k]);
        EXPECT_STREQ(def->description, descriptions[k]);
        EXPECT_EQ(def->category, 2) << def->name;
        EXPECT_EQ(def->value_type, k == 5 || k == 11 ? DESC_VALUE_DOUBLE : DESC_VALUE_INT) << def->name;
    }
}

// Counts in descriptor order: super, strong, moderate, weak acids; super,
// strong, moderate, weak bases; then the two means.
struct worked_case {
    const char *smiles;
    int acids[4];
    int bases[4];
    double acid_mean;
    double base_mean;
};

constexpr worked_case worked_cases[] = {
    {"OC(C)=O", {0, 0, 1, 0}, {0, 0, 0, 1}, 3.0, 2.5},
    {"OC(=O)C(F)(F)F", {0, 1, 0, 0}, {0, 0, 0, 1}, 0.0, 2.5},
    {"OP(=O)(O)O", {0, 3, 0, 0}, {0, 0, 0, 0}, 0.0, 0.0},
    {"CS(=O)(=O)O", {1, 0, 0, 0}, {0, 0, 0, 0}, -3.0, 0.0},
    {"c1ccccc1O", {0, 0, 0, 1}, {0, 0, 0, 0}, 9.5, 0.0},
    // Nitro written with a positive nitrogen: withdrawal score 2.
    {"O=[N+]([O-])c1ccc(O)cc1", {0, 0, 1, 0}, {0, 0, 0, 0}, 3.0, 0.0},
    // Three nitro groups: score 6.
    {"Oc1c([N+](=O)[O-])cc([N+](=O)[O-])cc1[N+](=O)[O-]", {0, 1, 0, 0}, {0, 0, 0, 0}, 0.0, 0.0},
    // Tetrazole: the N-H is moderately acidic, and each other ring N shares
    // an aromatic 5-ring with it, so each counts as strongly basic.
    {"c1nnn[nH]1", {0, 0, 1, 0}, {0, 3, 0, 0}, 3.0, 12.0},
    {"c1cc[nH]c1", {0, 0, 0, 1}, {0, 0, 0, 0}, 9.5, 0.0},
    {"c1cnc[nH]1", {0, 0, 0, 1}, {0, 1, 0, 0}, 9.5, 12.0},
    {"c1ccncc1", {0, 0, 0, 0}, {0, 0, 1, 0}, 0.0, 7.5},
    {"CN", {0, 0, 0, 0}, {0, 1, 0, 0}, 0.0, 12.0},
    {"Nc1ccccc1", {0, 0, 0, 0}, {0, 0, 0, 1}, 0.0, 2.5},
    {"NC(C)=O", {0, 0, 0, 0}, {0, 0, 0, 2}, 0.0, 2.5},
    {"C(#N)C", {0, 0, 0, 0}, {0, 1, 0, 1}, 0.0, 7.25},
    {"NC(N)=N", {0, 0, 0, 0}, {0, 3, 0, 0}, 0.0, 12.0},
    {"C1COCCN1", {0, 0, 0, 0}, {0, 1, 1, 1}, 0.0, (12.0 + 7.5 + 2.5) / 3.0},
    {"CCOCC", {0, 0, 0, 0}, {0, 0, 0, 1}, 0.0, 2.5},
    {"c1ccsc1", {0, 0, 0, 0}, {0, 0, 0, 1}, 0.0, 2.5},
    {"CCO", {0, 0, 0, 0}, {0, 0, 0, 0}, 0.0, 0.0},
    // The sulfonyl oxygens have their double bonds to sulphur: no base count.
    {"NS(=O)(=O)c1ccccc1", {0, 0, 0, 1}, {0, 0, 0, 0}, 9.5, 0.0},
    // Hydroxamic acid; the carbonyl O is a weak base and the N-OH nitrogen
    // an amide nitrogen.
    {"ONC(C)=O", {0, 0, 0, 1}, {0, 0, 0, 2}, 9.5, 2.5},
    // The oxime nitrogen is acyclic without hydrogens, so its acid tests
    // never run; as an imine nitrogen it counts as a strong base.
    {"C(C)(C)=NO", {0, 0, 0, 0}, {0, 1, 0, 0}, 0.0, 12.0},
    // The last single-bonded carbon is the alpha carbon of the acid.
    {"OC(=O)(C)C(F)(F)F", {0, 1, 0, 0}, {0, 0, 0, 1}, 0.0, 2.5},
    {"OC(=O)(C(F)(F)F)C", {0, 0, 1, 0}, {0, 0, 0, 1}, 3.0, 2.5},
    // Alpha-keto acid: strong, and not moderate (a keto carbon neighbour).
    {"OC(=O)C(C)=O", {0, 1, 0, 0}, {0, 0, 0, 2}, 0.0, 2.5},
    // Esters are no acids; cyclic and acyclic imides; thiol; boronic acid;
    // active methylene between two carbonyls.
    {"CC(=O)OC(=O)O", {0, 0, 0, 0}, {0, 0, 0, 3}, 0.0, 2.5},
    {"O=C1CCC(=O)N1", {0, 0, 1, 0}, {0, 0, 0, 3}, 3.0, 2.5},
    {"CC(=O)NC(C)=O", {0, 0, 0, 1}, {0, 0, 0, 3}, 9.5, 2.5},
    {"CCS", {0, 0, 0, 1}, {0, 0, 0, 0}, 9.5, 0.0},
    {"OB(O)c1ccccc1", {0, 0, 0, 1}, {0, 0, 0, 0}, 9.5, 0.0},
    {"CC(=O)CC(C)=O", {0, 0, 0, 1}, {0, 0, 0, 2}, 9.5, 2.5},
    // Anions: alkoxide and amide anion super basic, carboxylate not; a
    // negative carbon always.
    {"C[O-]", {0, 0, 0, 0}, {1, 0, 0, 0}, 0.0, 17.0},
    {"CC(=O)[O-]", {0, 0, 0, 0}, {0, 0, 0, 1}, 0.0, 2.5},
    {"C[NH-]", {0, 0, 0, 0}, {1, 0, 0, 0}, 0.0, 17.0},
    {"[CH3-]", {0, 0, 0, 0}, {1, 0, 0, 0}, 0.0, 17.0},
    // Thiomorpholine; an aromatic oxygen is a weak base.
    {"C1CSCCN1", {0, 0, 0, 0}, {0, 1, 1, 1}, 0.0, (12.0 + 7.5 + 2.5) / 3.0},
    {"c1ccoc1", {0, 0, 0, 0}, {0, 0, 0, 1}, 0.0, 2.5},
};

TEST_F(AcidBase, WorkedExamples) {
    for (const worked_case &c : worked_cases) {
        SCOPED_TRACE(c.smiles);
        test_support::molecule_ptr mol = test_support::parse_expecting_success(c.smiles);
        ASSERT_TRUE(mol);
        const family_values v = values_of(mol.get());
        int64_t acids = 0, bases = 0;
        for (int b = 0; b < 4; ++b) {
            EXPECT_EQ(v.counts[b], c.acids[b]) << family_names[b];
            EXPECT_EQ(v.counts[6 + b], c.bases[b]) << family_names[6 + b];
            acids += c.acids[b];
            bases += c.bases[b];
        }
        EXPECT_EQ(v.counts[4], acids);
        EXPECT_EQ(v.counts[10], bases);
        EXPECT_DOUBLE_EQ(v.acid_mean, c.acid_mean);
        EXPECT_DOUBLE_EQ(v.base_mean, c.base_mean);
    }
}

TEST_F(AcidBase, NullArgumentsWriteNothingAndEmptyMoleculeGivesZero) {
    test_support::molecule_ptr mol = test_support::parse_expecting_success("CC(=O)O");
    molecule_ptr empty(molecule_new(0, 0));
    ASSERT_TRUE(mol && empty);
    expect_null_arguments_refused(mol.get(), family_names);
    for (const char *name : family_names) {
        descriptor_value_t value;
        value.i = 0x5A5A;
        EXPECT_EQ(descriptor_compute(empty.get(), name, &value), 0) << name;
        EXPECT_EQ(value.i, 0) << name;  // 0 and 0.0 share their bits
    }
}

// ---------------------------------------------------------------------------
// Ring lookups: the index and the scan of the ring records give the same
// counts, and so do the descriptors.

void expect_index_and_scan_agree(const molecule_t *mol) {
    atom_ring_index built;
    ASSERT_TRUE(build_atom_ring_index(mol, built));
    const atom_ring_index unbuilt;
    const acid_base_counts indexed = count_acid_base_groups(mol, built);
    const acid_base_counts scanned = count_acid_base_groups(mol, unbuilt);
    EXPECT_EQ(indexed.acid, scanned.acid);
    EXPECT_EQ(indexed.base, scanned.base);
    for (int b = 0; b < 4; ++b) {
        descriptor_value_t value{};
        ASSERT_EQ(descriptor_compute(mol, family_names[b], &value), 0);
        EXPECT_EQ(value.i, indexed.acid[b]) << family_names[b];
        ASSERT_EQ(descriptor_compute(mol, family_names[6 + b], &value), 0);
        EXPECT_EQ(value.i, indexed.base[b]) << family_names[6 + b];
    }
}

TEST_F(AcidBase, IndexAndScanAgreeOnTheDataSets) {
    for_each_data_set_molecule([](const molecule_t *mol) { expect_index_and_scan_agree(mol); });
}

TEST_F(AcidBase, LargeRingSystemsCountLikeTheirRepeatedUnit) {
    struct large_case {
        std::string smiles;
        acid_base_counts expected;
    };
    const large_case cases[] = {
        // Each pyridine nitrogen is a moderate base.
        {pathological::repeat("c1ccncc1", 16667), {{0, 0, 0, 0}, {0, 0, 16667, 0}}},
        {pathological::repeat("C1CC1", 33334), {{0, 0, 0, 0}, {0, 0, 0, 0}}},
        {pathological::repeat("C", 100000), {{0, 0, 0, 0}, {0, 0, 0, 0}}},
        // Phenols on 2,000 rings, morpholines on 2,000 more.
        {pathological::fragments("Oc1ccccc1", 2000) + "." + pathological::fragments("C1COCCN1", 2000),
         {{0, 0, 0, 2000}, {0, 2000, 2000, 2000}}},
    };
    for (const large_case &c : cases) {
        SCOPED_TRACE(c.smiles.substr(0, 24));
        test_support::molecule_ptr mol = test_support::parse_expecting_success(c.smiles);
        ASSERT_TRUE(mol);
        atom_ring_index built;
        ASSERT_TRUE(build_atom_ring_index(mol.get(), built));
        const acid_base_counts counts = count_acid_base_groups(mol.get(), built);
        EXPECT_EQ(counts.acid, c.expected.acid);
        EXPECT_EQ(counts.base, c.expected.base);
        for (int b = 0; b < 4; ++b) {
            descriptor_value_t value{};
            ASSERT_EQ(descriptor_compute(mol.get(), family_names[6 + b], &value), 0);
            EXPECT_EQ(value.i, c.expected.base[b]) << family_names[6 + b];
        }
    }
}

// The scan costs ring records times ring atoms: compared on fewer rings.
TEST_F(AcidBase, IndexAndScanAgreeOnManyRings) {
    for (const std::string &smiles :
         {pathological::repeat("c1ccncc1", 500), pathological::repeat("c1cnc[nH]1", 500),
          pathological::polyacene(300), pathological::fragments("Oc1ccc(cc1)-c1nnn[nH]1", 300),
          pathological::fragments("O=C1NC(=O)C2=CC=CC=C12.C1CSCCN1", 200)}) {
        SCOPED_TRACE(smiles.substr(0, 24));
        test_support::molecule_ptr mol = test_support::parse_expecting_success(smiles);
        ASSERT_TRUE(mol);
        expect_index_and_scan_agree(mol.get());
    }
}

TEST_F(AcidBase, AllAtOnceMatchesSingleValuesOnTheDataSets) {
    for_each_data_set_molecule([](const molecule_t *mol) { expect_all_at_once_matches_single(mol, family_names); });
}

}  // namespace
