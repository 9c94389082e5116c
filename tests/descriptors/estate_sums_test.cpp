/*
 * Tests the E-state index family: per-atom indices from estate_indices, intrinsic states from
 * estate_intrinsic_state, and the 32 summary values built on them through value_of and
 * estate_sum_compute_all. The worked numbers follow one pattern: an atom's index is its intrinsic
 * state plus (I_i - I_j) / (d + 1)² summed over the other atoms at bond distance d. The cases
 * cover element classes, separate components, hydrogen atoms lying on paths, the 99-bond cutoff,
 * the 512-atom limit, 64-bit hydrogen sums and null arguments. A final check shows that the two
 * distance searches agree bit for bit.
 */
#include "descriptors/physchem/estate_sums.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "descriptors/descriptor_values.h"
#include "descriptors/family_checks.h"
#include "descriptors/family_values.h"
#include "test_support.h"

namespace {

using test_support::parse_expecting_success;

class EStateSums : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
    // The suite's 32 names. values_of and the null-argument check both iterate over them.
    static std::vector<const char *> names() { return family_names("EState_Sum_C", 32, 3); }
    // Collects every family value keyed by name, so cases can look up single entries. A name
    // absent from the map reads as 0.0 through operator[].
    static std::map<std::string, double> values_of(const molecule_t *mol) {
        std::map<std::string, double> values;
        for (const char *name : names()) values[name] = value_of(mol, name);
        return values;
    }
};

TEST_F(EStateSums, RegistersThirtyTwoNamesInOneRun) {
    const std::vector<const char *> all = names();
    // Positions are fixed. Indices 10 and 31 are checked here, and the raw indices 14 and 28 used
    // on estate_sum_compute_all's array further down assume the same order.
    ASSERT_EQ(all.size(), 32u);
    EXPECT_STREQ(all[10], "EState_Sum_All");
    EXPECT_STREQ(all[31], "EState_MeanAbs");
}

// A lone carbon has no other atom, so its index is its intrinsic state, 1, and Var, Std, Skew and
// Range are all 0. Exact equality holds because nothing rounds.
TEST_F(EStateSums, MethaneIsOneEverywhereButTheSpreads) {
    test_support::molecule_ptr mol = parse_expecting_success("C");
    const std::map<std::string, double> values = values_of(mol.get());
    const std::vector<std::string> ones = {"EState_Sum_C",   "EState_Sum_All", "EState_Min",    "EState_Max",
                                           "EState_Mean",    "EState_MaxPos",  "EState_Polarity", "EState_Avg_C",
                                           "EState_Frac_C",  "EState_AbsSum",  "EState_nHeavy", "EState_MeanAbs"};
    for (const auto &[name, value] : values) {
        const bool one = std::find(ones.begin(), ones.end(), name) != ones.end();
        EXPECT_EQ(value, one ? 1.0 : 0.0) << name;
    }
}

TEST_F(EStateSums, Ethanol) {
    test_support::molecule_ptr mol = parse_expecting_success("CCO");
    double indices[3];
    // Ethanol's intrinsic states are 2, 2 and 6. The oxygen gets 6 + 4/4 + 4/9 = 67/9, the middle
    // carbon 2 - 4/4 = 1, and the methyl 2 - 4/9 = 14/9.
    estate_indices(mol.get(), indices);
    EXPECT_DOUBLE_EQ(indices[0], 14.0 / 9);
    EXPECT_DOUBLE_EQ(indices[1], 1.0);
    EXPECT_DOUBLE_EQ(indices[2], 67.0 / 9);
    EXPECT_EQ(estate_intrinsic_state(mol.get(), 0), 2.0);
    EXPECT_EQ(estate_intrinsic_state(mol.get(), 1), 2.0);
    EXPECT_EQ(estate_intrinsic_state(mol.get(), 2), 6.0);

    std::map<std::string, double> values = values_of(mol.get());
    // All derived from those three indices: Sum_All is 90/9 = 10, Avg_C is (14/9 + 1) / 2 = 23/18,
    // Range is 67/9 - 1 = 58/9, Frac_C is 23/9 over 10, and H_Het is 0.3 times the oxygen's index.
    const std::map<std::string, double> expected = {
        {"EState_Sum_C", 23.0 / 9},   {"EState_Sum_O", 67.0 / 9},      {"EState_Sum_Het", 67.0 / 9},
        {"EState_Sum_All", 10.0},     {"EState_Min", 1.0},              {"EState_Max", 67.0 / 9},
        {"EState_Mean", 10.0 / 3},    {"EState_nH_Het", 1.0},           {"EState_H_Het", 0.3 * 67.0 / 9},
        {"EState_nHeavy", 3.0},       {"EState_Avg_C", 23.0 / 18},      {"EState_Avg_O", 67.0 / 9},
        {"EState_Range", 58.0 / 9},   {"EState_MaxPos", 67.0 / 9},      {"EState_Polarity", 67.0 / 9},
        {"EState_Frac_C", 23.0 / 90}, {"EState_Frac_Het", 67.0 / 90},   {"EState_AbsSum", 10.0},
        {"EState_MeanAbs", 10.0 / 3},
    };
    // Variance over n - 1, skewness over n with that variance's root.
    const double s[3] = {14.0 / 9, 1.0, 67.0 / 9};
    const double mean = 10.0 / 3;
    double squares = 0, cubes = 0;
    for (double x : s) squares += (x - mean) * (x - mean);
    const double variance = squares / 2;
    for (double x : s) cubes += std::pow((x - mean) / std::sqrt(variance), 3);
    for (const auto &[name, value] : expected) EXPECT_NEAR(values[name], value, 1e-12) << name;
    EXPECT_NEAR(values["EState_Var"], variance, 1e-12);
    EXPECT_NEAR(values["EState_Std"], std::sqrt(variance), 1e-12);
    EXPECT_NEAR(values["EState_Skew"], cubes / 3, 1e-12);
    // Elements ethanol lacks, and MaxNeg with no negative index, read exactly zero.
    for (const char *zero : {"EState_Sum_N", "EState_Sum_S", "EState_Sum_Hal", "EState_MaxNeg", "EState_Avg_N"})
        EXPECT_EQ(values[zero], 0.0) << zero;
}

TEST_F(EStateSums, ElementClasses) {
    // Halogens, iodine included, are never heteroatoms; "*" and sodium are,
    // with Zv 4 and N 2.
    for (const char *smiles : {"CCl", "CI", "CF", "CBr"}) {
        test_support::molecule_ptr mol = parse_expecting_success(smiles);
        std::map<std::string, double> values = values_of(mol.get());
        double indices[2];
        estate_indices(mol.get(), indices);
        EXPECT_EQ(values["EState_Sum_Hal"], indices[1]) << smiles;
        EXPECT_EQ(values["EState_Sum_Het"], 0.0) << smiles;
        EXPECT_EQ(values["EState_Sum_Cl"] + values["EState_Sum_F"] + values["EState_Sum_Br"],
                  std::string(smiles) == "CI" ? 0.0 : indices[1])
            << smiles;
    }
    // Xenon behaves exactly like the wildcard and sodium: intrinsic state 5 and counted as a
    // heteroatom.
    for (const char *smiles : {"C*", "C[Na]", "C[Xe]"}) {
        test_support::molecule_ptr mol = parse_expecting_success(smiles);
        EXPECT_EQ(estate_intrinsic_state(mol.get(), 1), 5.0) << smiles;  // (4 - 0) / 1 + 1
        std::map<std::string, double> values = values_of(mol.get());
        double indices[2];
        estate_indices(mol.get(), indices);
        EXPECT_EQ(values["EState_Sum_Het"], indices[1]) << smiles;
    }
    test_support::molecule_ptr sulfur = parse_expecting_success("SCP");
    std::map<std::string, double> values = values_of(sulfur.get());
    double indices[3];
    estate_indices(sulfur.get(), indices);
    // In SCP the sulfur is atom 0 and the phosphorus atom 2, and both enter Sum_Het.
    EXPECT_EQ(values["EState_Sum_S"], indices[0]);
    EXPECT_EQ(values["EState_Sum_P"], indices[2]);
    EXPECT_EQ(values["EState_Sum_Het"], indices[0] + indices[2]);
    EXPECT_EQ(values["EState_nH_Het"], 1.0);  // the thiol hydrogen; phosphorus's two do not count
}

TEST_F(EStateSums, ComponentsDoNotPerturbEachOther) {
    test_support::molecule_ptr salt = parse_expecting_success("CC(=O)[O-].[Na+]");
    test_support::molecule_ptr acetate = parse_expecting_success("CC(=O)[O-]");
    double salt_indices[5], acetate_indices[4];
    estate_indices(salt.get(), salt_indices);
    estate_indices(acetate.get(), acetate_indices);
    // Bitwise equal, because the sodium ion shares no path with the acetate and so adds no term to
    // any acetate index.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(salt_indices[i], acetate_indices[i]) << i;
    EXPECT_EQ(salt_indices[4], 5.0);  // sodium alone: its intrinsic state
    EXPECT_EQ(value_of(salt.get(), "EState_Sum_O"), value_of(acetate.get(), "EState_Sum_O"));
    // nHeavy counts the ion as well: 4 acetate heavy atoms plus sodium.
    EXPECT_EQ(value_of(salt.get(), "EState_nHeavy"), 5.0);
}

TEST_F(EStateSums, HydrogenAtomsCarryNoIndexButLieOnPaths) {
    // Explicit hydrogen atoms change only the total hydrogens, never the indices' terms.
    test_support::molecule_ptr implicit = parse_expecting_success("CCO");
    test_support::molecule_ptr explicit_h = parse_expecting_success("[H]OCC");
    double a[3], b[4];
    estate_indices(implicit.get(), a);
    estate_indices(explicit_h.get(), b);
    // The hydrogen atom, atom 0, gets index 0. The oxygen matches ethanol's exactly, and the
    // terminal carbon matches only to 1e-15.
    EXPECT_EQ(b[0], 0.0);
    EXPECT_EQ(b[1], a[2]);
    EXPECT_NEAR(b[3], a[0], 1e-15);
    // The hydrogen atom is not counted as heavy, yet it is still counted as the hydroxyl hydrogen.
    EXPECT_EQ(value_of(explicit_h.get(), "EState_nHeavy"), 3.0);
    EXPECT_EQ(value_of(explicit_h.get(), "EState_nH_Het"), 1.0);

    // A hydrogen atom written between two heavy atoms joins them at distance 2.
    test_support::molecule_ptr bridged = parse_expecting_success("C[H]O");
    double c[3];
    estate_indices(bridged.get(), c);
    EXPECT_EQ(estate_intrinsic_state(bridged.get(), 0), 1.0);  // CH3 plus the bridging hydrogen
    // The oxygen counts its implicit hydrogen and the bridging one: (6 - 2) / 1 + 1 = 5.
    EXPECT_EQ(estate_intrinsic_state(bridged.get(), 2), 5.0);
    // Carbon and oxygen are 2 bonds apart through the hydrogen, so the divisor is (2 + 1)² = 9,
    // giving carbon 1 - 4/9 and oxygen 5 + 4/9.
    EXPECT_EQ(c[0], (1.0 - 5.0) / 9 + 1.0);
    EXPECT_EQ(c[2], (5.0 - 1.0) / 9 + 5.0);
}

TEST_F(EStateSums, AtomsBeyondNinetyNineBondsAddNothing) {
    // Hydroxyl oxygen (I = 6) on a chain of carbons (all I = 2): only the
    // oxygen's distance matters, and it stops counting beyond 99 bonds.
    const std::string chain = "O" + std::string(101, 'C');
    test_support::molecule_ptr mol = parse_expecting_success(chain);
    // Sized to all 102 atoms, because estate_indices writes one value per atom.
    std::vector<double> indices(static_cast<size_t>(mol->atom_count));
    estate_indices(mol.get(), indices.data());
    // At 99 bonds the divisor is 100², so the index is 2 - 4 / 10000 = 1.9996.
    EXPECT_EQ(indices[99], 2.0 + (2.0 - 6.0) / (100.0 * 100.0));  // 99 bonds from the oxygen
    // Carbon-carbon terms vanish because every carbon has I = 2, so atoms 100 and 101 keep exactly
    // 2.
    EXPECT_EQ(indices[100], 2.0);
    EXPECT_EQ(indices[101], 2.0);
}

TEST_F(EStateSums, AtomLimitCountsHydrogenAtoms) {
    std::string units;
    // Each unit is one carbon and two hydrogen atoms: 171 × 3 = 513 atoms, one past the 512-atom
    // limit, and every value comes out 0.
    for (int k = 0; k < 171; ++k) units += "C([H])([H])";  // 513 atoms
    test_support::molecule_ptr over = parse_expecting_success(units);
    ASSERT_EQ(over->atom_count, 513);
    for (const auto &[name, value] : values_of(over.get())) EXPECT_EQ(value, 0.0) << name;

    // Dropping the last "([H])", 5 characters, leaves 512 atoms, which are computed; nHeavy counts
    // the 171 carbons.
    const std::string within = units.substr(0, units.size() - 5);  // one hydrogen atom fewer
    test_support::molecule_ptr under = parse_expecting_success(within);
    ASSERT_EQ(under->atom_count, 512);
    EXPECT_EQ(value_of(under.get(), "EState_nHeavy"), 171.0);

    // A molecule built by molecule_new(0, 0), like molecules made only of hydrogen atoms, has no
    // heavy atom and gives 0 everywhere.
    test_support::molecule_ptr empty(molecule_new(0, 0));
    for (const auto &[name, value] : values_of(empty.get())) EXPECT_EQ(value, 0.0) << name;
    for (const char *smiles : {"[H][H]", "[H]"}) {
        test_support::molecule_ptr hydrogen = parse_expecting_success(smiles);
        for (const auto &[name, value] : values_of(hydrogen.get())) EXPECT_EQ(value, 0.0) << smiles << " " << name;
    }
}

TEST_F(EStateSums, HugeHydrogenCountsAreCountedInSixtyFourBits) {
    test_support::molecule_ptr mol = parse_expecting_success("[NH2147483647][OH2147483647]");
    // 2 × 2147483647 = 4294967294 is exact in a double, so this shows the sum did not wrap in 32
    // bits.
    EXPECT_EQ(value_of(mol.get(), "EState_nH_Het"), 2.0 * 2147483647);
    // The nitrogen's intrinsic state uses the huge count directly, giving a large negative number.
    EXPECT_EQ(estate_intrinsic_state(mol.get(), 0), (5.0 - 2147483647) / 1 + 1);
}

TEST_F(EStateSums, NullPointersAreRefused) {
    double values[ESTATE_SUM_VALUES];
    EXPECT_EQ(estate_sum_compute_all(nullptr, values), -1);
    test_support::molecule_ptr mol = parse_expecting_success("CCO");
    EXPECT_EQ(estate_sum_compute_all(mol.get(), nullptr), -1);
    // On success the return value is the number of values written.
    EXPECT_EQ(estate_sum_compute_all(mol.get(), values), ESTATE_SUM_VALUES);
    expect_null_arguments_refused(mol.get(), names());
}

TEST_F(EStateSums, VarianceNeverBelowZeroOverTheDataSets) {
    for_each_data_set_molecule([](const molecule_t *mol) {
        double values[ESTATE_SUM_VALUES];
        // Every data-set molecule must compute, with a non-negative variance and a finite
        // skewness, even where the variance is zero, as it is for methane.
        ASSERT_EQ(estate_sum_compute_all(mol, values), ESTATE_SUM_VALUES);
        ASSERT_GE(values[14], 0.0);              // EState_Var
        ASSERT_TRUE(std::isfinite(values[28]));  // EState_Skew
    });
}

// Small molecules search by 64-bit neighbour sets, larger ones by a queue:
// padding a molecule with lone sodium ions (which perturb nothing) moves it
// to the queue and must leave every index unchanged to the last bit.
TEST_F(EStateSums, BothSearchesGiveTheSameIndices) {
    // Hand-picked shapes, including hypervalent centres, explicit hydrogens, a bicycle, ions,
    // wildcards and a 64-carbon chain right at the bound, plus every seventh data-set SMILES.
    std::vector<std::string> all = {"FS(F)(F)(F)(F)F", "[H]C([H])([H])O[H]", "C1CC2CCC1C2", "[Na+].[Cl-]",
                                    "*C(*)(*)[H]", "F[Si](F)(F)(F)(F)(F)F", std::string(64, 'C')};
    const std::vector<std::string> data_sets = test_support::data_set_smiles();
    for (size_t k = 0; k < data_sets.size(); k += 7) all.push_back(data_sets[k]);
    for (size_t k = 0; k < all.size(); ++k) {
        test_support::molecule_ptr mol = test_support::parse(all[k]);
        // Only parsable molecules of 1 to 64 atoms can be moved across the bound.
        if (!mol || mol->atom_count > 64 || mol->atom_count == 0) continue;
        std::string padded = all[k];
        // Adds 65 - n ions to an n-atom molecule, so the padded molecule always has exactly 65
        // atoms.
        for (int32_t extra = mol->atom_count; extra <= 64; ++extra) padded += ".[Na+]";
        test_support::molecule_ptr big = parse_expecting_success(padded);
        ASSERT_NE(big, nullptr);
        ASSERT_GT(big->atom_count, 64);
        std::vector<double> small_indices(static_cast<size_t>(mol->atom_count));
        std::vector<double> big_indices(static_cast<size_t>(big->atom_count));
        estate_indices(mol.get(), small_indices.data());
        estate_indices(big.get(), big_indices.data());
        // Only the original atoms are compared, bit for bit through memcmp, so even a last-bit
        // rounding difference fails.
        for (int32_t i = 0; i < mol->atom_count; ++i)
            ASSERT_EQ(std::memcmp(&small_indices[i], &big_indices[i], sizeof(double)), 0) << all[k] << " atom " << i;
    }
}

TEST_F(EStateSums, ResultBlockFollowsTheMolecule) {
    expect_result_blocks_follow_the_molecule(names(), "CCO", "c1ccncc1F");
}

}  // namespace
