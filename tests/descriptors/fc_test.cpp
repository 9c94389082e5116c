// Fc fraction descriptors: registration, the element table, worked examples,
// large and extreme inputs, and the batch routine against the single-value
// and all-at-once paths.
#include "descriptors/constitutional/fc.h"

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

// Tests the Fc fraction family. The names below must stand in registry order with category 2, and
// each index here is also the slot of that name in fc_descriptors_compute_batch's output. Helpers
// from batch_family_checks compare the batch output with single-name lookups and with
// descriptors_compute_all. fc_atom_profile exposes the counters the fractions are built from, and
// fc_element_properties is a table indexed directly by atomic number. Edge cases are molecules
// without heavy atoms, chains past 512 atoms, huge hydrogen counts and atomic numbers outside 1 to
// 118.
constexpr std::array<const char *, FC_DESCRIPTOR_COUNT> fc_names = {
    "FcC",           "FcN",           "FcO",           "FcS",           "FcF",
    "FcCl",          "FcBr",          "FcI",           "FcHalo",        "FcHetero",
    "FcPolar",       "FcApolar",      "FcENAboveAvg",  "FcENBelowAvg",  "FcENHigh",
    "FcCSp3",        "FcCSp2",        "FcUnpol",       "FcPol",         "FcSumPolAt",
    "FcSumPolMW",    "FcBondAt",      "FcBondN",       "FcBondO",       "FcBondC",
    "FcBondS",       "FcBondP",       "FcHBDonors",    "FcHBAcceptors", "FcAromaticAtoms",
    "FcRingAtoms",   "FcBridgeAtoms", "FcChargedAtoms", "FcSmallR",     "FcLargeR",
    "FcLowPolz",     "FcHighPolz",    "FcHighEA",      "FcLowEA",       "FcSmallVdW",
    "FcLargeVdW",    "FcENMW",        "FcENBonded",    "FcVdWMW",       "FcRcovMW",
    "FcHighOxState", "FcMetalloid",   "FcHETpol",      "FcHALpol",      "FcHeavyPol",
    "FcSp3HeavyAtoms", "FcSp2ENAboveAvg", "FcIEOdd",   "FcEvenValence", "FcNonHeteroHighEA",
    "FcHeavyLowIE",  "FcHeteroLowPolz", "FcOxENAbove", "FcFormalNonZero", "FcFormalPos",
    "FcFormalNeg",
};

// Returns the batch slot of a name from its position in fc_names; the all-at-once test treats a
// negative result as a name outside the family.
int slot_of(const std::string &name) { return slot_in(fc_names, name); }

// One batch call, returning every Fc value in fc_names order, so a value is read by slot_of.
std::array<double, FC_DESCRIPTOR_COUNT> batch_values(const molecule_t *mol) {
    return batch_doubles<FC_DESCRIPTOR_COUNT>(fc_descriptors_compute_batch, mol);
}

class Fc : public ::testing::Test {
protected:
    // The registry is initialised once per suite, before any test looks up a name or description.
    static void SetUpTestSuite() { descriptors_init(); }
};

TEST_F(Fc, SixtyOneDoublesOfCategory2StandAsOneRun) {
    // Besides order, category and value type, three descriptions are compared verbatim, so
    // rewording them in the registry breaks this test.
    expect_one_run(fc_names, 2);
    EXPECT_STREQ(descriptor_get("FcC")->description, "Carbon MW fraction");
    EXPECT_STREQ(descriptor_get("FcBondAt")->description, "Total bond order per atom");
    EXPECT_STREQ(descriptor_get("FcFormalNonZero")->description, "Non-zero formal charge");
}

TEST_F(Fc, NullArgumentsWriteNothing) {
    test_support::molecule_ptr mol = parse_expecting_success("CCO");
    // Refusal is checked at both ends of the run, the first and the last name.
    expect_null_arguments_refused(mol.get(), fc_descriptors_compute_batch, "FcC");
    expect_null_arguments_refused(mol.get(), fc_descriptors_compute_batch, "FcFormalNeg");
}

TEST_F(Fc, ElementTableRowsBeyondXenon) {
    // The table is indexed by atomic number itself, so index 55 is caesium and 118 the last row.
    EXPECT_EQ(fc_element_properties[55].mass, 132.91);  // Cs
    EXPECT_EQ(fc_element_properties[117].mass, 294);    // Ts
    EXPECT_EQ(fc_element_properties[118].mass, 294);    // Og
    // Every row from caesium on has a mass between caesium's 132.91 and 294; from element 95 on,
    // the electronegativity is the single value 1.3.
    for (int z = 55; z <= 118; ++z) {
        SCOPED_TRACE(z);
        EXPECT_GE(fc_element_properties[z].mass, 132.91);
        EXPECT_LE(fc_element_properties[z].mass, 294);
        if (z >= 95) {
            EXPECT_EQ(fc_element_properties[z].electronegativity, 1.3);
        }
    }
    // Class bits of the elements past xenon that carry more than hetero and heavy.
    EXPECT_EQ(fc_element_properties[84].flags, FC_FLAG_HETERO | FC_FLAG_HEAVY | FC_FLAG_METALLOID);  // Po
    EXPECT_EQ(fc_element_properties[85].flags, FC_FLAG_HETERO | FC_FLAG_HEAVY | FC_FLAG_HALOGEN);    // At
    EXPECT_EQ(fc_element_properties[117].flags, FC_FLAG_HETERO | FC_FLAG_HEAVY | FC_FLAG_HALOGEN);   // Ts
    // Hydrogen and carbon carry no class bits at all. Boron, fluorine and neon show that light
    // rows also combine the hetero bit with metalloid, halogen or heavy.
    EXPECT_EQ(fc_element_properties[1].flags, 0);
    EXPECT_EQ(fc_element_properties[6].flags, 0);
    EXPECT_EQ(fc_element_properties[5].flags, FC_FLAG_HETERO | FC_FLAG_METALLOID);
    EXPECT_EQ(fc_element_properties[9].flags, FC_FLAG_HETERO | FC_FLAG_HALOGEN);
    EXPECT_EQ(fc_element_properties[10].flags, FC_FLAG_HETERO | FC_FLAG_HEAVY);
}

// Worked examples; tolerances follow the digits given where a value is rounded.
const example examples[] = {
    {"CCO", "FcC", 24.022 / 46.069},
    {"CCO", "FcO", 15.999 / 46.069},
    {"CCO", "FcHetero", 15.999 / 46.069},
    {"CCO", "FcPolar", 1.0 / 3},
    {"CCO", "FcApolar", 2.0 / 3},
    {"CCO", "FcENAboveAvg", 1.0 / 3},
    {"CCO", "FcENBelowAvg", 2.0 / 3},
    {"CCO", "FcUnpol", 0.5},
    {"CCO", "FcPol", 0.5},
    {"CCO", "FcCSp3", 1},
    {"CCO", "FcCSp2", 0},
    {"CCO", "FcBondAt", 2.0 / 9},
    {"CCO", "FcBondC", 0},
    {"CCO", "FcHBDonors", 1.0 / 3},
    {"CCO", "FcHBAcceptors", 1.0 / 3},
    {"CCO", "FcSumPolAt", (2 * 2.55 + 3.44) / 3},
    {"CCO", "FcHeavyPol", 0},
    {"CCO", "FcSp3HeavyAtoms", 0},
    {"CCO", "FcHeavyLowIE", 0},
    {"CCC", "FcENAboveAvg", 0},
    {"CCC", "FcENBelowAvg", 1},
    {"c1ccccc1", "FcCSp2", 1},
    {"c1ccccc1", "FcBondAt", 0.5},
    {"c1ccccc1", "FcBondC", 1},
    {"c1ccccc1", "FcAromaticAtoms", 1},
    {"c1ccccc1", "FcRingAtoms", 1},
    {"c1ccccc1", "FcBridgeAtoms", 0},
    // Directional single bonds are not single for FcBondC, order 1 for FcBondAt.
    {"C/C=C/C", "FcBondC", 1},
    {"C/C=C/C", "FcBondAt", 4.0 / 12},
    {"CC=CC", "FcBondC", 1.0 / 3},
    {"[H]C([H])([H])[H]", "FcC", 1},
    {"[H]C([H])([H])[H]", "FcUnpol", 0},
    {"[H]C([H])([H])[H]", "FcPol", 0},
    // "*" weighs as carbon but is neither carbon nor heteroatom.
    {"*C", "FcC", 12.011 / (12.011 + 12.011 + 3 * 1.008)},
    {"*C", "FcHetero", 0},
    {"*C", "FcBondC", 0},
    {"*C", "FcCSp3", 0},
    {"C", "FcHighOxState", 1},
    {"C", "FcOxENAbove", 1},
    {"O", "FcHighOxState", 0},
    {"O", "FcOxENAbove", 0},
    {"C=O", "FcSp2ENAboveAvg", 0.5},
    {"FC(F)(F)F", "FcHALpol", 1},
    {"ClCl", "FcHALpol", 0},
    {"c1ccc2ccccc2c1", "FcBridgeAtoms", 0.2},
    {"c1ccc2ccccc2c1", "FcCSp2", 1},
    {"Clc1ccccc1", "FcHALpol", 1},
    {"Clc1ccccc1", "FcHeavyPol", 1},
    {"Clc1ccccc1", "FcSp3HeavyAtoms", 1},
    {"Clc1ccccc1", "FcHeavyLowIE", 0},
    {"Clc1ccccc1", "FcHighEA", 1.0 / 7},
    // Astatine is a heteroatom but no halogen atom; tennessine's bond to
    // carbon is polar and its row heavy.
    {"[At]C", "FcHalo", 0},
    {"[Ts]C", "FcHeavyPol", 1},
    {"[Ts]C", "FcHALpol", 0},
    {"C[NH3+]", "FcFormalPos", 0.5},
    {"CC(=O)[O-]", "FcFormalNeg", 0.25},
    {"CC(=O)[O-]", "FcChargedAtoms", 0.25},
};

TEST_F(Fc, WorkedExamplesHoldOnBothPaths) {
    // Each example is checked through the batch routine and through single lookups, with the slot
    // found by name in fc_names.
    expect_examples(examples, fc_descriptors_compute_batch, fc_names);
}

TEST_F(Fc, EthanolProfile) {
    test_support::molecule_ptr mol = parse_expecting_success("CCO");
    fc_counters c;
    // Ethanol has 3 heavy atoms and 6 implicit hydrogens, 9 atoms in all. Its mass is 2*12.011 +
    // 15.999 + 6*1.008 = 46.069. The mean electronegativity (2*2.55 + 3.44)/3 ≈ 2.8467 is over the
    // heavy atoms only, and two single bonds give a bond-order sum of 2.
    fc_atom_profile(mol.get(), &c);
    EXPECT_EQ(c.heavy_atoms, 3);
    EXPECT_EQ(c.all_atoms, 9);
    EXPECT_NEAR(c.mass, 46.069, 1e-12);
    EXPECT_NEAR(c.en_mean, 2.8467, 1e-4);
    EXPECT_EQ(c.bond_order_sum, 2);
}

TEST_F(Fc, MoleculesWithoutHeavyAtomsGiveZeroEverywhere) {
    // An atomless molecule and H2 both have zero heavy atoms; every fraction must then be exactly
    // 0.0 rather than come from dividing by a zero count.
    molecule_ptr empty = hand_built_molecule({}, {});
    test_support::molecule_ptr hydrogen = parse_expecting_success("[H][H]");
    for (const molecule_t *mol : {static_cast<const molecule_t *>(empty.get()),
                                  static_cast<const molecule_t *>(hydrogen.get())}) {
        const auto values = batch_values(mol);
        for (int k = 0; k < FC_DESCRIPTOR_COUNT; ++k) EXPECT_EQ(values[k], 0.0) << fc_names[k];
    }
}

// Hybridisation classes are kept for the first 512 atoms only; the atoms
// after them are classified where the bond pass needs them.
TEST_F(Fc, AtomsPastThe512thAreClassified) {
    // 600 carbons run past the 512 atoms whose hybridisation is kept, so an sp3 fraction of
    // exactly 1.0 needs atoms 513 to 600 classified too.
    const std::string chain(600, 'C');
    test_support::molecule_ptr saturated = parse_expecting_success(chain);
    EXPECT_EQ(batch_values(saturated.get())[slot_of("FcCSp3")], 1.0);
    EXPECT_EQ(batch_values(saturated.get())[slot_of("FcCSp2")], 0.0);

    test_support::molecule_ptr alkene = parse_expecting_success(chain + "C=C");
    // The two alkene carbons lie past the 512th atom, so their sp2 class comes only from the bond
    // pass; the batch must still agree with single lookups here.
    EXPECT_DOUBLE_EQ(value_of(alkene.get(), "FcCSp2"), 2.0 / 601);
    EXPECT_DOUBLE_EQ(value_of(alkene.get(), "FcCSp3"), 599.0 / 601);
    expect_batch_matches_singles(alkene.get(), fc_descriptors_compute_batch, fc_names);
}

TEST_F(Fc, HugeHydrogenCountsStayFinite) {
    // 2147483647 hydrogens on one carbon push the atom count past the 32-bit range, so the counter
    // must be wider than that, and every batch value must stay finite.
    for (const char *smiles : {"[CH2147483647]", "[CH2147483647][CH2147483647]", "[CH2147483647]O"}) {
        SCOPED_TRACE(smiles);
        test_support::molecule_ptr mol = parse_expecting_success(smiles);
        ASSERT_NE(mol, nullptr);
        fc_counters c;
        fc_atom_profile(mol.get(), &c);
        EXPECT_GT(c.all_atoms, int64_t{2147483647});
        for (double v : batch_values(mol.get())) EXPECT_TRUE(std::isfinite(v));
    }
    test_support::molecule_ptr mol = parse_expecting_success("[CH2147483647][CH2147483647]");
    fc_counters c;
    fc_atom_profile(mol.get(), &c);
    // Two heavy atoms plus 2*2147483647 hydrogens give 4294967296 atoms.
    EXPECT_EQ(c.all_atoms, 2 + 2 * int64_t{2147483647});
}

// An element outside 1 to 118 reads the carbon row, but is no carbon.
TEST_F(Fc, UnknownAtomicNumbersReadTheCarbonRow) {
    // An atom with atomic number 200 and no hydrogens is bonded to a carbon with three. The mass
    // 2*12.011 + 3*1.008 shows the unknown atom weighed as carbon, while only the real carbon's
    // 12.011 counts toward FcC.
    molecule_ptr mol = hand_built_molecule({{200, 0}, {6, 3}}, {{0, 1}});
    ASSERT_NE(mol, nullptr);
    const auto values = batch_values(mol.get());
    EXPECT_DOUBLE_EQ(values[slot_of("FcC")], 12.011 / (2 * 12.011 + 3 * 1.008));
    EXPECT_EQ(values[slot_of("FcHetero")], 0.0);
    EXPECT_EQ(values[slot_of("FcNonHeteroHighEA")], 1.0);
}

TEST_F(Fc, BatchAndAllAtOnceAgreeWithSingleValuesOnTheDataSets) {
    const std::vector<std::string> smiles = test_support::data_set_smiles();
    ASSERT_GT(smiles.size(), 10000u);
    // Per molecule, the non-zero formal charge fraction must equal the charged-atom fraction.
    const int formal_non_zero = slot_of("FcFormalNonZero");
    const int charged = slot_of("FcChargedAtoms");
    for (size_t i = 0; i < smiles.size(); ++i) {
        test_support::molecule_ptr mol = test_support::parse(smiles[i]);
        if (!mol) continue;
        SCOPED_TRACE(smiles[i]);
        expect_batch_matches_singles(mol.get(), fc_descriptors_compute_batch, fc_names);
        const auto values = batch_values(mol.get());
        EXPECT_EQ(values[formal_non_zero], values[charged]);
        // The whole registry on every 10th molecule keeps the run short.
        if (i % 10 == 0) expect_all_at_once_matches(mol.get());
        // Stops at the first failing molecule, so one fault does not repeat over the whole data
        // set.
        if (::testing::Test::HasFailure()) return;
    }
}

// WCLogP shares category 2 but keeps its own value; the Fc entries carry
// the Fc batch values.
TEST_F(Fc, AllAtOnceServesOnlyTheFcFamilyFromTheBatch) {
    test_support::molecule_ptr mol = parse_expecting_success("CC(=O)Oc1ccccc1C(=O)O");
    std::vector<const char *> names(DESCRIPTOR_REGISTRY_CAPACITY);
    std::vector<descriptor_value_t> values(DESCRIPTOR_REGISTRY_CAPACITY);
    // The capacity equals the registry's, so every registered descriptor can get an entry.
    const int written = descriptors_compute_all(mol.get(), names.data(), values.data(), DESCRIPTOR_REGISTRY_CAPACITY);
    const auto batch = batch_values(mol.get());
    bool saw_wclogp = false;
    int fc_entries = 0;
    for (int k = 0; k < written; ++k) {
        if (std::strcmp(names[k], "WCLogP") == 0) {
            saw_wclogp = true;
            descriptor_value_t own;
            ASSERT_EQ(compute_wclogp(mol.get(), &own), 0);
            // WCLogP's entry must hold its own computation bit for bit, so filling Fc entries from
            // the batch must not touch it.
            EXPECT_TRUE(same_bits(values[k], own));
        }
        const int slot = slot_of(names[k]);
        // Any Fc name, found by slot_of, must carry exactly the batch value for its slot.
        if (slot >= 0) {
            EXPECT_EQ(values[k].d, batch[slot]) << names[k];
            ++fc_entries;
        }
    }
    EXPECT_TRUE(saw_wclogp);
    // Exactly FC_DESCRIPTOR_COUNT entries must have matched an Fc name.
    EXPECT_EQ(fc_entries, FC_DESCRIPTOR_COUNT);
}

}  // namespace
