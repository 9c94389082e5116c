// MQN numbers: registration, worked examples, bond types the parser never
// gives, names that share a compute function, and the all-at-once path.
#include "descriptors/constitutional/mqn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "descriptors/constitutional/estate_types.h"
#include "descriptors/descriptor_values.h"
#include "descriptors/family_checks.h"
#include "descriptors/hand_built_molecule.h"
#include "descriptors/registry/registry.h"
#include "test_support.h"

namespace {

// The names in MQN order: mqn_names[k] is MQN k+1, which the worked examples rely on when they
// index by number - 1.
constexpr const char *mqn_names[] = {
    "MQN1",  "MQN2",  "MQN3",  "MQN4",  "MQN5",  "MQN6",  "MQN7",  "MQN8",  "MQN9",  "MQN10", "MQN11",
    "MQN12", "MQN13", "MQN14", "MQN15", "MQN16", "MQN17", "MQN18", "MQN19", "MQN20", "MQN21", "MQN22",
    "MQN23", "MQN24", "MQN25", "MQN26", "MQN27", "MQN28", "MQN29", "MQN30", "MQN31", "MQN32", "MQN33",
    "MQN34", "MQN35", "MQN36", "MQN37", "MQN38", "MQN39", "MQN40", "MQN41", "MQN42",
};

class Mqn : public ::testing::Test {
protected:
    // The registry and the descriptor_get lookups are filled once, before the first test of the
    // suite.
    static void SetUpTestSuite() { descriptors_init(); }
};

// Linear search of the registry by name; it returns the record's index, or -1 when no record has
// the name.
int record_of(const char *name) {
    const descriptor_registry &registry = descriptor_registry_contents();
    for (int r = 0; r < registry.count; ++r)
        if (std::strcmp(registry.defs[r].name, name) == 0) return r;
    return -1;
}

TEST_F(Mqn, FortyTwoIntegerCountsStandAsOneRunWithTheirDescriptions) {
    constexpr const char *descriptions[] = {
        "Carbon atoms", "Fluorine atoms", "Chlorine atoms", "Bromine atoms", "Iodine atoms", "Sulfur atoms",
        "Phosphorus atoms", "Acyclic nitrogen atoms", "Cyclic nitrogen atoms", "Acyclic oxygen atoms",
        "Cyclic oxygen atoms", "Heavy atom count", "Acyclic single bonds", "Acyclic double bonds",
        "Acyclic triple bonds", "Cyclic single bonds", "Cyclic double bonds", "Cyclic triple bonds",
        "H-bond acceptor atoms", "H-bond donor atoms", "Negative charges", "Positive charges",
        "Acyclic monovalent nodes", "Acyclic bivalent nodes", "Acyclic trivalent nodes", "Acyclic tetravalent nodes",
        "Cyclic monovalent nodes", "Cyclic bivalent nodes", "Cyclic trivalent nodes", "Cyclic tetravalent nodes",
        "Ring count", "3-membered rings", "4-membered rings", "5-membered rings", "6-membered rings",
        "7-membered rings", "8-membered rings", "9+ membered rings", "Aromatic atoms", "Aromatic bonds",
        "Rotatable bonds", "TPSA proxy (N+O weighted)",
    };
    const descriptor_registry &registry = descriptor_registry_contents();
    const int first = record_of("MQN1");
    ASSERT_GE(first, 0);
    // The 42 records from `first` on must fit inside the registry.
    ASSERT_LE(first + 42, registry.count);
    // The MQN records must stand next to one another in MQN order, each with category 0 and an
    // integer value.
    for (int k = 0; k < 42; ++k) {
        const descriptor_def_t &def = registry.defs[first + k];
        EXPECT_STREQ(def.name, mqn_names[k]);
        EXPECT_STREQ(def.description, descriptions[k]);
        EXPECT_EQ(def.category, 0) << def.name;
        EXPECT_EQ(def.value_type, DESC_VALUE_INT) << def.name;
    }
    // The MQN run follows the pharmacophore family directly.
    EXPECT_EQ(std::strcmp(registry.defs[first - 1].name, "MacrocycleCount"), 0);
}

TEST_F(Mqn, SharedComputeFunctionsServeBothNames) {
    struct shared {
        const char *mqn;
        const char *other;
        descriptor_compute_fn compute;
    };
    // Each pair of names is registered with one compute function pointer, so the two always agree;
    // SharedNamesAgreeOnTheDataSets checks the values as well.
    const shared pairs[] = {
        {"MQN2", "EState_sF", count_fluorine_atoms},         {"MQN3", "EState_sCl", count_chlorine_atoms},
        {"MQN4", "EState_sBr", count_bromine_atoms},         {"MQN5", "EState_sI", count_iodine_atoms},
        {"MQN12", "HeavyAtomCount2", count_non_hydrogen_atoms}, {"MQN21", "NegativeChargeCenters", count_negative_atoms},
        {"MQN22", "PositiveChargeCenters", count_positive_atoms}, {"MQN31", "RingCount2", count_perceived_rings},
    };
    for (const shared &pair : pairs) {
        ASSERT_NE(descriptor_get(pair.mqn), nullptr) << pair.mqn;
        ASSERT_NE(descriptor_get(pair.other), nullptr) << pair.other;
        EXPECT_EQ(descriptor_get(pair.mqn)->compute, pair.compute) << pair.mqn;
        EXPECT_EQ(descriptor_get(pair.other)->compute, pair.compute) << pair.other;
    }
}

// Every name not listed for a text is 0 for it.
struct mqn_example {
    const char *smiles;
    std::vector<std::pair<int, int64_t>> nonzero;  // MQN number, value
};

// Only the nonzero numbers are listed. Benzene gives the same counts written aromatic or in Kekulé
// form, with six aromatic bonds and no cyclic double bonds in either case. MQN42 takes 20 for each
// oxygen and 26 for each nitrogen, so O=C1CCNCO1 gives 2 x 20 + 26 = 66.
const mqn_example mqn_examples[] = {
    {"C", {{1, 1}, {12, 1}}},
    {"CCO", {{1, 2}, {10, 1}, {12, 3}, {13, 2}, {19, 1}, {20, 1}, {23, 1}, {42, 20}}},
    {"c1ccccc1", {{1, 6}, {12, 6}, {28, 6}, {31, 1}, {35, 1}, {39, 6}, {40, 6}}},
    {"C1=CC=CC=C1", {{1, 6}, {12, 6}, {28, 6}, {31, 1}, {35, 1}, {39, 6}, {40, 6}}},
    {"C1=CCCCC1", {{1, 6}, {12, 6}, {16, 5}, {17, 1}, {28, 6}, {31, 1}, {35, 1}}},
    // "/" and "\" bonds are single bonds.
    {"F/C=C/F", {{1, 2}, {2, 2}, {12, 4}, {13, 2}, {14, 1}, {23, 2}}},
    // Hydrogens written as atoms: two O-H bonds, the oxygen has heavy degree 0.
    {"[H]O[H]", {{10, 1}, {12, 1}, {13, 2}, {19, 1}, {20, 1}, {42, 20}}},
    {"[NH4+]", {{8, 1}, {12, 1}, {19, 1}, {20, 1}, {22, 1}, {42, 26}}},
    // Atoms, not charge units.
    {"[O-2]", {{10, 1}, {12, 1}, {19, 1}, {21, 1}, {42, 20}}},
    {"C1CCCCCCCCCCC1", {{1, 12}, {12, 12}, {16, 12}, {28, 12}, {31, 1}, {38, 1}}},
    // Rotatable: both ends with another heavy neighbour; "/" bonds count.
    {"CC/C=C/CC", {{1, 6}, {12, 6}, {13, 4}, {14, 1}, {41, 2}}},
    {"CCCC", {{1, 4}, {12, 4}, {13, 3}, {41, 1}}},
    // Node valences: only the named elements count outside rings.
    {"CC(C)(C)C", {{1, 5}, {12, 5}, {13, 4}, {26, 1}}},
    {"CN(C)C", {{1, 3}, {8, 1}, {12, 4}, {13, 3}, {19, 1}, {25, 1}, {42, 26}}},
    {"CSC", {{1, 2}, {6, 1}, {12, 3}, {13, 2}, {24, 1}}},
    {"ClC(Br)(I)P", {{1, 1}, {3, 1}, {4, 1}, {5, 1}, {7, 1}, {12, 5}, {13, 4}, {23, 3}, {26, 1}}},
    {"C#CC#N", {{1, 3}, {8, 1}, {12, 4}, {13, 1}, {15, 2}, {19, 1}, {23, 1}, {41, 1}, {42, 26}}},
    // Ring sizes 3 to 9 and the ring hetero atoms; a ring C=O oxygen is acyclic.
    {"C1CC1.C1CCC1.C1CCCC1.C1CCCCCCC1.C1CCCCCCCC1.C1CCCCCC1",
     {{1, 36}, {12, 36}, {16, 36}, {28, 36}, {31, 6}, {32, 1}, {33, 1}, {34, 1}, {36, 1}, {37, 1}, {38, 1}}},
    {"O=C1CCNCO1",
     {{1, 4}, {9, 1}, {10, 1}, {11, 1}, {12, 7}, {13, 0}, {14, 1}, {16, 6}, {19, 3}, {20, 1}, {23, 1}, {28, 5},
      {29, 1}, {31, 1}, {35, 1}, {42, 66}}},
    // A ring atom with a chain neighbour is trivalent; a ring carbon of a
    // cyclopropane with two methyls is tetravalent.
    {"CC1(C)CC1", {{1, 5}, {12, 5}, {13, 2}, {16, 3}, {28, 2}, {30, 1}, {31, 1}, {32, 1}}},
    {"c1ccccc1C#CC1=CCCC1",
     {{1, 13}, {12, 13}, {13, 2}, {15, 1}, {16, 4}, {17, 1}, {28, 9}, {29, 2}, {31, 2}, {34, 1}, {35, 1}, {39, 6},
      {40, 6}, {41, 2}}},
};

TEST_F(Mqn, WorkedExamples) {
    for (const mqn_example &example : mqn_examples) {
        SCOPED_TRACE(example.smiles);
        test_support::molecule_ptr mol = test_support::parse_expecting_success(example.smiles);
        ASSERT_TRUE(mol);
        // Every MQN is computed, so a number that is not listed must come out as 0.
        for (int number = 1; number <= 42; ++number) {
            int64_t expected = 0;
            for (const auto &[n, value] : example.nonzero)
                if (n == number) expected = value;
            descriptor_value_t value{};
            // A return of 0 means the value was written.
            ASSERT_EQ(descriptor_compute(mol.get(), mqn_names[number - 1], &value), 0);
            EXPECT_EQ(value.i, expected) << mqn_names[number - 1];
        }
    }
}

TEST_F(Mqn, EmptyMoleculeGivesZeroAndNullArgumentsWriteNothing) {
    // A molecule with no atoms and no bonds.
    molecule_ptr empty(molecule_new(0, 0));
    ASSERT_TRUE(empty);
    for (const char *name : mqn_names) {
        descriptor_value_t value;
        // A sentinel value, so the test can see that the computation writes 0 rather than leaving
        // the value alone.
        value.i = 0x5A5A;
        EXPECT_EQ(descriptor_compute(empty.get(), name, &value), 0) << name;
        EXPECT_EQ(value.i, 0) << name;
    }
    test_support::molecule_ptr mol = test_support::parse_expecting_success("CCO");
    ASSERT_TRUE(mol);
    // Checks the refusal of null arguments for every MQN name on a small parsed molecule.
    expect_null_arguments_refused(mol.get(), mqn_names);
}

// Records the parser never writes: BOND_EXPLICIT_SINGLE is no single bond,
// BOND_EXPLICIT_AROMATIC no aromatic bond, and the bond's own aromatic flag
// is not read.
TEST_F(Mqn, ExplicitBondTypesAndFlagsAreNotCounted) {
    // Four methyl carbons joined by two bonds of the explicit types, so each bond is acyclic.
    molecule_ptr mol = hand_built_molecule({{.element = 6, .h_count = 3}, {.element = 6, .h_count = 3},
                                            {.element = 6, .h_count = 3}, {.element = 6, .h_count = 3}},
                                           {{0, 1, BOND_EXPLICIT_SINGLE}, {2, 3, BOND_EXPLICIT_AROMATIC}});
    ASSERT_TRUE(mol);
    // Neither explicit type counts, so there is no acyclic single bond (MQN13) and no aromatic
    // bond (MQN40).
    EXPECT_EQ(value_of(mol.get(), "MQN13"), 0.0);
    EXPECT_EQ(value_of(mol.get(), "MQN40"), 0.0);
    // The type alone decides: bond 0, now BOND_AROMATIC with its flag cleared, counts as aromatic,
    // while bond 1, now BOND_DOUBLE with its flag set, counts as an acyclic double bond (MQN14)
    // and not as aromatic.
    mol->bonds[0].type = BOND_AROMATIC;
    mol->bonds[0].aromatic = 0;
    mol->bonds[1].type = BOND_DOUBLE;
    mol->bonds[1].aromatic = 1;
    EXPECT_EQ(value_of(mol.get(), "MQN40"), 1.0);
    EXPECT_EQ(value_of(mol.get(), "MQN14"), 1.0);
}

// A hydrogen count at the limit a bracket allows still makes a donor.
TEST_F(Mqn, HugeHydrogenCountsStayCounts) {
    // Each bracket atom carries INT32_MAX hydrogens, and both the N and the O count once as donor
    // and once as acceptor.
    test_support::molecule_ptr mol = test_support::parse_expecting_success("[NH2147483647]C[OH2147483647]");
    ASSERT_TRUE(mol);
    EXPECT_EQ(value_of(mol.get(), "MQN20"), 2.0);
    EXPECT_EQ(value_of(mol.get(), "MQN19"), 2.0);
}

TEST_F(Mqn, SharedNamesAgreeOnTheDataSets) {
    const std::pair<const char *, const char *> pairs[] = {
        {"MQN2", "EState_sF"},        {"MQN3", "EState_sCl"}, {"MQN4", "EState_sBr"},
        {"MQN5", "EState_sI"},        {"MQN12", "HeavyAtomCount2"}, {"MQN21", "NegativeChargeCenters"},
        {"MQN22", "PositiveChargeCenters"}, {"MQN31", "RingCount2"},
    };
    // An ASSERT failure inside the lambda returns from the lambda only, so the sweep moves on to
    // the next molecule.
    for_each_data_set_molecule([&](const molecule_t *mol) {
        for (const auto &[mqn, other] : pairs) {
            descriptor_value_t a{}, b{};
            ASSERT_EQ(descriptor_compute(mol, mqn, &a), 0);
            ASSERT_EQ(descriptor_compute(mol, other, &b), 0);
            ASSERT_EQ(a.i, b.i) << mqn << " " << other;
        }
    });
}

// descriptors_compute_all against descriptor_compute: pharmacophore_test.cpp,
// over the pharmacophore and MQN runs together.

}  // namespace
