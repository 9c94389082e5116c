/*
 * Tests the chi and kappa descriptor family. It checks that the registry holds twelve of the
 * family's names as one consecutive run of records, and that four names the family can also
 * compute resolve to the topological indices instead. It also checks hand-worked values on small
 * molecules, and how null, empty, huge and out-of-memory inputs behave. family_value calls the
 * family's own function for a name, while value_of goes through the registry by name, so comparing
 * the two shows which family a name reaches. The descriptor registry is initialised once per suite
 * before any test uses it.
 */
#include "descriptors/topological/chi_kappa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/scratch.h"
#include "descriptors/descriptor_values.h"
#include "descriptors/memory_failure.h"
#include "test_support.h"
#include "zaret.h"

namespace {

using test_support::molecule_ptr;
using test_support::parse_expecting_success;

// The registry order of the kept names; the first test requires them to sit in consecutive records
// starting at Chi2, in exactly this order.
const char *const KEPT[] = {"Chi2",  "Chi3p", "Chi4p", "Chi2v",  "Chi3v",  "Chi4v",
                            "Chi3c", "Chi4c", "Chi4pc", "Kappa1", "Kappa2", "Kappa3"};
// Names this family can compute but whose registry records belong to the topological indices.
const char *const REFUSED[] = {"Chi0", "Chi1", "Chi0v", "Chi1v"};

class ChiKappa : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
};

// This family's own value of `name`, also behind the refused names.
double family_value(const molecule_t *mol, const char *name) {
    const descriptor_compute_fn compute = chi_kappa_compute_function(name);
    EXPECT_NE(compute, nullptr) << name;
    // NAN fails every later equality or nearness check, so an unknown name cannot pass by
    // accident.
    if (compute == nullptr) return NAN;
    descriptor_value_t value{};
    EXPECT_EQ(compute(mol, &value), 0) << name;
    return value.d;
}

TEST_F(ChiKappa, TwelveNamesAreKeptInOrder) {
    const descriptor_def_t *first = descriptor_get("Chi2");
    ASSERT_NE(first, nullptr);
    for (int k = 0; k < 12; ++k) {
        const descriptor_def_t *def = descriptor_get(KEPT[k]);
        // Pointer arithmetic on the registry array: record k must be exactly k places after Chi2.
        ASSERT_EQ(def, first + k) << KEPT[k];
        EXPECT_EQ(def->category, 2);
        EXPECT_EQ(def->value_type, DESC_VALUE_DOUBLE);
        EXPECT_EQ(def->compute, chi_kappa_compute_function(KEPT[k])) << KEPT[k];
    }
    EXPECT_STREQ(descriptor_get("Chi4pc")->description, "Path-cluster (T-junction)");
    EXPECT_STREQ(descriptor_get("Chi3c")->description, "3-cluster (Y-branching)");
    // The refused names belong to the topological indices.
    for (const char *name : REFUSED) {
        // A refused name is still registered, but with another family's function.
        EXPECT_NE(descriptor_get(name)->compute, chi_kappa_compute_function(name)) << name;
    }
    EXPECT_STREQ(descriptor_get("Chi0")->description, "Zero-order connectivity index");
    // Chi3Path is a registry name (compared with Chi3p below) that this family does not resolve; a
    // null name also gives nullptr.
    EXPECT_EQ(chi_kappa_compute_function("Chi3Path"), nullptr);
    EXPECT_EQ(chi_kappa_compute_function(nullptr), nullptr);
}

TEST_F(ChiKappa, KnownValues) {
    // Worked example: in CCCC the deltas are 1, 2, 2, 1; each of the two 2-paths gives
    // (1*2*2)^-1/2 = 0.5, so Chi2 is 1.0, and the single 3-path gives (1*2*2*1)^-1/2 = 0.5.
    const std::vector<value_case> cases = {
        {"CCCC", "Chi2", 1.0}, {"CCCC", "Chi3p", 0.5}, {"CCCC", "Chi4p", 0.353553}, {"CCCC", "Chi3v", 0.5},
        {"CCCC", "Kappa1", 1.0}, {"CCCC", "Kappa2", 1.5}, {"CCCC", "Kappa3", 3.0},
        {"CC(C)C", "Chi3p", 0}, {"CC(C)C", "Kappa3", 0}, {"CC(C)C", "Kappa2", 6.0 / 9},
        {"CC(C)C", "Chi3c", 0.577350}, {"CC(C)C", "Chi4pc", 1.732051},
        {"CC(C)(C)C", "Chi4c", std::pow(4.0, -0.5)}, {"CC(C)(C)C", "Chi3c", 4 * std::pow(4.0, -0.5)},
        {"C1CC1", "Chi3p", 0}, {"C1CC1", "Chi3v", 0}, {"C1CCC1", "Chi3p", 1.0},
        {"CCO", "Chi2v", 0.316228},  // delta v of O is 6 - 1
        {"CCCO", "Chi3v", std::pow(1.0 * 2 * 2 * 5, -0.5)},
        {"CCCO", "Chi4v", std::pow(20.0, -0.5) / std::sqrt((1 + 2 + 2 + 5) / 4.0 + 0.5)},
        {"CCC", "Kappa1", 1.0}, {"CC", "Kappa1", 1.0}, {"CC", "Kappa2", 0},
    };
    // The tolerance covers expected values written to six decimals, such as 0.353553.
    expect_value_cases(cases, 5e-7);
}

TEST_F(ChiKappa, MethaneAndEmptyMoleculesGiveZeros) { expect_zero_values({"C", "", "[H][H]"}, KEPT); }

TEST_F(ChiKappa, NullArguments) {
    molecule_ptr mol = parse_expecting_success("CCO");
    descriptor_value_t value{};
    // The refused names are included because their functions must reject null arguments even
    // though the registry never calls them.
    for (const char *names : {"Chi0", "Chi1", "Chi2", "Chi0v", "Chi1v", "Chi4pc", "Kappa3"}) {
        const descriptor_compute_fn compute = chi_kappa_compute_function(names);
        ASSERT_NE(compute, nullptr);
        EXPECT_EQ(compute(nullptr, &value), -1);
        EXPECT_EQ(compute(mol.get(), nullptr), -1);
    }
    double sum = 0;
    EXPECT_EQ(chi_path3_sum(nullptr, &sum), -1);
    EXPECT_EQ(chi_path3_valence_sum(mol.get(), nullptr), -1);
}

TEST(ChiValenceDelta, ElementsAndHydrogens) {
    struct delta_case {
        const char *smiles;
        int32_t atom;
        double expected;
    };
    // Delta v is valence electrons minus hydrogens, with 0.01 where nothing is left: oxygen in CO
    // gives 6 - 1 = 5, and chlorine without hydrogens gives 7.
    const std::vector<delta_case> cases = {
        {"C", 0, 0.01},  // four hydrogens use up carbon's four valence electrons
        {"[NH4+]", 0, 1.0}, {"CC", 0, 1.0},    {"CO", 1, 5.0},  {"CP", 1, 3.0},     {"CS", 1, 5.0},
        {"CCl", 1, 7.0},    {"CBr", 1, 7.0},   {"CI", 1, 7.0},  {"CF", 1, 7.0},     {"C[Si](C)(C)C", 1, 4.0},
        {"C[Se]C", 1, 4.0}, {"*", 0, 4.0},     {"[H]C", 1, 0.01}, {"[H]O[H]", 1, 4.0}, {"[CH5]", 0, 0.01},
        {"[OH99999999999][H]", 0, 0.01},  // 64-bit total hydrogens: no overflow
    };
    for (const delta_case &c : cases) {
        molecule_ptr mol = parse_expecting_success(c.smiles);
        ASSERT_NE(mol, nullptr) << c.smiles;
        EXPECT_DOUBLE_EQ(chi_valence_delta(mol.get(), c.atom), c.expected) << c.smiles << " atom " << c.atom;
    }
}

// The four functions the registry never reaches: Chi0 and Chi1 are the
// topological indices' formulas, Chi0v and Chi1v take this family's delta v
// (7 for a chlorine without hydrogens, where the topological Kier-Hall delta is 7/9).
TEST_F(ChiKappa, TheFourRefusedFunctionsComputeTheirOwnValues) {
    molecule_ptr chloroethane = parse_expecting_success("CCCl");
    ASSERT_NE(chloroethane, nullptr);
    const double root2 = std::sqrt(2.0);
    // Carbon deltas in CCCl are 1 and 2, and chlorine counts 1 here, so Chi0 is 1 + 1/sqrt2 + 1
    // and each of the two bonds gives (1*2)^-1/2.
    EXPECT_NEAR(family_value(chloroethane.get(), "Chi0"), 1 + 1 / root2 + 1, 1e-12);
    EXPECT_NEAR(family_value(chloroethane.get(), "Chi1"), 2 / root2, 1e-12);
    EXPECT_NEAR(family_value(chloroethane.get(), "Chi0v"), 1 + 1 / root2 + 1 / std::sqrt(7.0), 1e-12);
    EXPECT_NEAR(family_value(chloroethane.get(), "Chi1v"), 1 / root2 + 1 / std::sqrt(14.0), 1e-12);
    // By name, the topological indices' values.
    EXPECT_NEAR(value_of(chloroethane.get(), "Chi0v"), 1 + 1 / root2 + 3 / std::sqrt(7.0), 1e-12);
    EXPECT_NEAR(value_of(chloroethane.get(), "Chi1v"), 1 / root2 + 3 / std::sqrt(14.0), 1e-12);
    molecule_ptr methane = parse_expecting_success("C");
    // Methane's carbon has the 0.01 floor, so the family's Chi0v is 0.01^-1/2 = 10, while the
    // registry's value is 0.
    EXPECT_DOUBLE_EQ(family_value(methane.get(), "Chi0v"), 10.0);  // 0.01^-1/2
    EXPECT_EQ(value_of(methane.get(), "Chi0v"), 0.0);
}

// Over both data sets: the path sums equal Chi3p and Chi3v, Chi4pc is three
// times Chi3c (each three-neighbour star is reached through each of its
// bonds), and the shared formulas agree with the topological indices.
TEST_F(ChiKappa, IdentitiesOverTheDataSets) {
    const std::vector<std::string> smiles = test_support::data_set_smiles();
    ASSERT_FALSE(smiles.empty());
    // Samples every seventh molecule of the data sets; molecules that fail to parse are skipped.
    for (size_t k = 0; k < smiles.size(); k += 7) {
        molecule_ptr mol = test_support::parse(smiles[k]);
        if (!mol) continue;
        const char *text = smiles[k].c_str();
        double path3 = -1, path3_valence = -1;
        ASSERT_EQ(chi_path3_sum(mol.get(), &path3), 0);
        ASSERT_EQ(chi_path3_valence_sum(mol.get(), &path3_valence), 0);
        // Exact equality: the path sums and the registered values must agree bit for bit, not only
        // approximately.
        EXPECT_EQ(path3, value_of(mol.get(), "Chi3p")) << text;
        EXPECT_EQ(path3_valence, value_of(mol.get(), "Chi3v")) << text;
        EXPECT_NEAR(value_of(mol.get(), "Chi4pc"), 3 * value_of(mol.get(), "Chi3c"), 1e-9) << text;
        EXPECT_EQ(value_of(mol.get(), "Chi2"), value_of(mol.get(), "Chi2Path")) << text;
        EXPECT_EQ(value_of(mol.get(), "Chi3p"), value_of(mol.get(), "Chi3Path")) << text;
        EXPECT_EQ(value_of(mol.get(), "Chi3c"), value_of(mol.get(), "Chi3Cluster")) << text;
        EXPECT_EQ(family_value(mol.get(), "Chi0"), value_of(mol.get(), "Chi0")) << text;
        EXPECT_EQ(family_value(mol.get(), "Chi1"), value_of(mol.get(), "Chi1")) << text;
    }
}

// Kappa numerators and squared path counts in 64 bits: on a chain of
// 100,000 atoms (A - 1)^2 is far beyond 32 bits.
TEST_F(ChiKappa, KappaOfAVeryLongChain) {
    molecule_ptr chain = parse_expecting_success(std::string(100000, 'C'));
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(value_of(chain.get(), "Kappa1"), 1.0);  // P1 = A - 1
    EXPECT_DOUBLE_EQ(value_of(chain.get(), "Kappa2"), 99999.0 / 99998.0);  // P2 = A - 2
    const double chi3p = value_of(chain.get(), "Chi3p");
    // The chain has A - 3 = 99997 three-bond paths. The two end paths have deltas 1, 2, 2, 2,
    // giving 8^-1/2 = 2^-1.5 each, and the 99995 interior paths have deltas 2, 2, 2, 2, giving
    // 0.25 each.
    EXPECT_NEAR(chi3p, 2 * std::pow(2.0, -1.5) + 99995 * 0.25, 1e-6);
    // The numerator 99999 * 99997 is near 10^10, beyond 32-bit range.
    EXPECT_DOUBLE_EQ(value_of(chain.get(), "Kappa3"), 99999.0 * 99997.0 / std::pow(chi3p * chi3p, 2));
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Without memory for the working arrays: ZARET_ERROR_MEMORY, no value
// written, no block kept.
TEST(ChiKappaDeathTest, NoMemoryForTheWorkingArrays) {
    // The fast style forks the child without re-executing the test binary, so the child runs from
    // the state already set up here.
    GTEST_FLAG_SET(death_test_style, "fast");
    // A plain TEST gets no suite setup, so the registry is initialised here before any descriptor
    // is computed.
    descriptors_init();
    molecule_ptr small = parse_expecting_success("CCCO");
    molecule_ptr large = parse_expecting_success(std::string(200000, 'C'));
    ASSERT_TRUE(small && large);
    EXPECT_EXIT(exit_after_failed_computation(small.get(), large.get(),
                                              "Kappa2",
                                              scratch_block()->chi_kappa.molecule_serial),
                ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
