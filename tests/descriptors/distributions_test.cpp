// Atomic property distributions: names, worked molecules, table defaults,
// the heap path of large molecules, the per-thread result block and a failed
// allocation.
#include "descriptors/physchem/distributions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/scratch.h"
#include "descriptors/descriptor_lookup.h"
#include "descriptors/families.h"
#include "descriptors/registry/registry.h"
#include "test_support.h"

// Allocation failure on demand: glibc only, and not under the sanitizers,
// which bring their own allocator.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define DISTRIBUTION_TEST_FAILS_ALLOCATIONS 1
extern "C" void *__libc_calloc(size_t count, size_t size);
namespace {
thread_local int calloc_countdown = 0;  // n > 0: the n-th calloc from now returns null
}  // namespace
extern "C" void *calloc(size_t count, size_t size) {
    if (calloc_countdown > 0 && --calloc_countdown == 0) return nullptr;
    return __libc_calloc(count, size);
}
#endif

namespace {

using test_support::molecule_ptr;
using test_support::parse_expecting_success;

double value(const molecule_t *mol, const char *name) { return test_support::descriptor_value(mol, name); }

TEST(Distributions, RegistersFortyTwoNamesInPropertyAndStatisticOrder) {
    descriptors_init();
    const descriptor_def_t *first = descriptor_get("Mass_Skew");
    ASSERT_NE(first, nullptr);
    const char *const prefixes[] = {"Mass", "EN", "Pol", "IP", "EA", "VdW", "Val"};
    const char *const suffixes[] = {"Skew", "Kurt", "Median", "IQR", "Entropy", "Gini"};
    for (int p = 0; p < 7; ++p) {
        for (int s = 0; s < 6; ++s) {
            const descriptor_def_t &def = first[p * 6 + s];
            EXPECT_EQ(std::string(def.name), std::string(prefixes[p]) + "_" + suffixes[s]);
            EXPECT_EQ(def.category, 2);
            EXPECT_EQ(def.value_type, DESC_VALUE_DOUBLE);
        }
    }
    const std::map<std::string, std::string> descriptions = {
        {"Mass_Skew", "Skewness of atomic mass distribution"},
        {"EN_Kurt", "Kurtosis of electronegativity distribution"},
        {"IP_Median", "Median ionization potential"},
        {"VdW_IQR", "IQR of VdW volume"},
        {"Val_Entropy", "Entropy of valence electron distribution"},
        {"Val_Gini", "Gini coefficient of valence electrons"},
    };
    for (const auto &[name, description] : descriptions) {
        EXPECT_STREQ(descriptor_get(name.c_str())->description, description.c_str()) << name;
    }
}

struct molecule_case {
    const char *smiles;
    std::map<std::string, double> expected;
};

TEST(Distributions, WorkedMolecules) {
    const double ln10 = std::log(10.0);
    const std::vector<molecule_case> cases = {
        // One heavy atom: only the medians are not 0.
        {"C", {{"Mass_Median", 12.011}, {"EN_Median", 2.55}, {"Val_Median", 4}, {"EA_Median", 1.262},
               {"Mass_Skew", 0}, {"Mass_IQR", 0}, {"Mass_Entropy", 0}, {"Mass_Gini", 0}, {"Pol_Kurt", 0}}},
        // One element: no spread, no range.
        {"c1ccccc1", {{"Mass_Skew", 0}, {"Mass_Kurt", 0}, {"Mass_IQR", 0}, {"Mass_Entropy", 0}, {"Mass_Gini", 0},
                      {"VdW_Median", 20.58}, {"IP_Median", 11.26}}},
        {"CCO", {{"Mass_Skew", 1 / std::sqrt(2.0)}, {"Mass_Kurt", 0}, {"Mass_Median", 12.011},
                 {"Mass_IQR", 14.005 - 12.011}, {"Mass_Entropy", (std::log(3.0) - 2.0 / 3.0 * std::log(2.0)) / ln10},
                 {"Mass_Gini", (2 * 4.988 - 2) / (3 * 6.988)}, {"Val_Median", 4}, {"Val_IQR", 1},
                 {"Val_Gini", 4.0 / 15.0}}},
        {"CCCO", {{"Mass_Skew", 2 / std::sqrt(3.0)}, {"Mass_Kurt", -2.0 / 3.0}, {"Mass_Median", 12.011}}},
        // Table rows without a value and elements without a row take the
        // defaults; nitrogen's negative electron affinity is its own.
        {"[Mg]", {{"EA_Median", 1.26}, {"Mass_Median", 24.305}}},
        {"[Zn]", {{"EA_Median", 1.26}, {"Val_Median", 2}}},
        {"N", {{"EA_Median", -0.07}}},
        {"*", {{"EA_Median", 1.26}, {"Mass_Median", 12.011}, {"Pol_Median", 1.76}}},
        {"[Al]", {{"EA_Median", 1.26}, {"Mass_Median", 12.011}}},
        {"[Xe]", {{"EA_Median", 1.26}, {"Val_Median", 4}}},
        {"[I-]", {{"Mass_Median", 126.904}, {"Val_Median", 7}}},
        // Hydrogen atoms are not counted; nitrogen's -0.07 shifts the Gini
        // values to start at 1: z = 1, 1 + 1.332.
        {"[H]N([H])C", {{"EA_Median", (-0.07 + 1.262) / 2}, {"EA_Gini", 1.332 / (2 * (2 + 1.332))}}},
    };
    for (const molecule_case &c : cases) {
        SCOPED_TRACE(c.smiles);
        molecule_ptr mol = parse_expecting_success(c.smiles);
        ASSERT_TRUE(mol);
        for (const auto &[name, expected] : c.expected) EXPECT_NEAR(value(mol.get(), name.c_str()), expected, 1e-12) << name;
    }
    // A molecule without atoms: every value 0.
    molecule_ptr empty(molecule_new(0, 0));
    ASSERT_TRUE(empty);
    double values[42];
    ASSERT_EQ(distribution_compute_all(empty.get(), values), 42);
    for (double v : values) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(distribution_compute_all(nullptr, values), -1);
    EXPECT_EQ(distribution_compute_all(empty.get(), nullptr), -1);
    descriptor_value_t v;
    EXPECT_EQ(descriptor_get("Val_Gini")->compute(nullptr, &v), -1);
    EXPECT_EQ(descriptor_get("Val_Gini")->compute(empty.get(), nullptr), -1);
}

TEST(Distributions, StatisticHelpers) {
    const double two[] = {1.0, 3.0};
    EXPECT_EQ(interpolated_percentile(two, 0, 0.5), 0.0);
    EXPECT_EQ(interpolated_percentile(two, 1, 0.75), 1.0);
    EXPECT_EQ(interpolated_percentile(two, 2, 0.75), 2.5);
    EXPECT_EQ(interpolated_percentile(two, 2, 1.0), 3.0);
    EXPECT_EQ(gini_coefficient(two, 1), 0.0);
    EXPECT_EQ(histogram_entropy(two, 2, 1.0, 1.0 + 1e-11), 0.0);
    // Ten values, one in each bin (the maximum in the last): log10(10) = 1.
    // Eleven, the maximum sharing the last bin.
    const double spread[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_NEAR(histogram_entropy(spread + 1, 10, 1.0, 10.0), 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(histogram_entropy(spread, 11, 0.0, 10.0),
                     -(9 * (1.0 / 11) * std::log(1.0 / 11) + (2.0 / 11) * std::log(2.0 / 11)) / std::log(10.0));
    EXPECT_EQ(compare_doubles(&two[0], &two[1]), -1);
    EXPECT_EQ(compare_doubles(&two[1], &two[0]), 1);
    EXPECT_EQ(compare_doubles(&two[0], &two[0]), 0);
}

// A chain of carbon atoms with `oxygens` of them replaced by oxygen, `n`
// heavy atoms in all; its mass is a two-point distribution.
void expect_two_point_statistics(int n, int oxygens) {
    std::string smiles;
    for (int i = 0; i < n; ++i) smiles += i < oxygens ? "O" : "C";
    SCOPED_TRACE(n);
    molecule_ptr mol = parse_expecting_success(smiles);
    ASSERT_TRUE(mol);
    const double p = static_cast<double>(oxygens) / n, q = 1 - p;
    EXPECT_NEAR(value(mol.get(), "Mass_Skew"), (q - p) / std::sqrt(p * q), 1e-9);
    EXPECT_NEAR(value(mol.get(), "Mass_Kurt"), (1 - 6 * p * q) / (p * q), 1e-9);
    EXPECT_NEAR(value(mol.get(), "Mass_Median"), 12.011, 1e-12);
    EXPECT_NEAR(value(mol.get(), "Mass_Entropy"), -(p * std::log(p) + q * std::log(q)) / std::log(10.0), 1e-12);
    const double shifted = 1 + 15.999 - 12.011;
    EXPECT_NEAR(value(mol.get(), "Mass_Gini"),
                oxygens * (n - oxygens) * (shifted - 1) / (n * ((n - oxygens) + oxygens * shifted)), 1e-12);
}

// Up to 256 heavy atoms work on the stack, more on the heap: same statistics.
TEST(Distributions, LargeMoleculesUseHeapArraysWithTheSameResults) {
    expect_two_point_statistics(256, 5);
    expect_two_point_statistics(257, 5);
    expect_two_point_statistics(3000, 40);
}

// The block serves only the molecule it was computed from, also when a new
// molecule takes a freed molecule's address.
TEST(Distributions, BlockIsRecomputedForANewMolecule) {
    for (int round = 0; round < 4; ++round) {
        molecule_ptr first = parse_expecting_success(round % 2 == 0 ? "C" : "O");
        ASSERT_TRUE(first);
        EXPECT_EQ(value(first.get(), "Mass_Median"), round % 2 == 0 ? 12.011 : 15.999);
        first.reset();  // the allocator usually hands its address to the next molecule
        molecule_ptr second = parse_expecting_success(round % 2 == 0 ? "F" : "Cl");
        ASSERT_TRUE(second);
        EXPECT_EQ(value(second.get(), "Mass_Median"), round % 2 == 0 ? 18.998 : 35.453);
    }
}

#ifdef DISTRIBUTION_TEST_FAILS_ALLOCATIONS
// A failed allocation of the working arrays reports ZARET_ERROR_MEMORY,
// writes nothing and keeps no block: the next call computes again.
TEST(Distributions, FailedAllocationIsAFailureAndKeepsNoBlock) {
    descriptors_init();
    molecule_ptr small = parse_expecting_success("CCO");
    molecule_ptr large = parse_expecting_success(std::string(300, 'C') + "O");
    ASSERT_TRUE(small);
    ASSERT_TRUE(large);
    EXPECT_EQ(value(small.get(), "Mass_Median"), 12.011);
    const descriptor_def_t *skew = descriptor_get("Mass_Skew");
    for (int failing = 1; failing <= 2; ++failing) {  // the first or the second working array
        descriptor_value_t v;
        v.d = -99.0;
        calloc_countdown = failing;
        EXPECT_EQ(skew->compute(large.get(), &v), ZARET_ERROR_MEMORY);
        calloc_countdown = 0;
        EXPECT_EQ(v.d, -99.0);
        double values[42];
        calloc_countdown = failing;
        EXPECT_EQ(distribution_compute_all(large.get(), values), ZARET_ERROR_MEMORY);
        calloc_countdown = 0;
        for (double x : values) EXPECT_EQ(x, 0.0);
        // The block of the previous molecule is gone too.
        EXPECT_EQ(scratch_block()->distributions.molecule_serial, 0u);
    }
    const double p = 1.0 / 301, q = 1 - p;
    EXPECT_NEAR(value(large.get(), "Mass_Skew"), (q - p) / std::sqrt(p * q), 1e-9);
    EXPECT_NE(scratch_block()->distributions.molecule_serial, 0u);
}
#endif

}  // namespace
