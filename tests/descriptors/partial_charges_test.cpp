// Partial charge descriptors: worked examples, the empty and one-atom
// molecules, the variance clamp, huge hydrogen counts, the batch routine
// against the compute functions (small and large molecules, both data sets)
// and a per-atom array that cannot be had.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "descriptors/double_family_checks.h"
#include "descriptors/families.h"
#include "descriptors/hand_built_molecule.h"
#include "descriptors/registry/registry.h"
#include "test_support.h"
#include "zaret.h"

namespace {

using test_support::parse_expecting_success;

constexpr int FAMILY_SIZE = 30;
const char *const family_names[FAMILY_SIZE] = {
    "TotalPositiveCharge", "TotalNegativeCharge", "MaxPositiveCharge", "MaxNegativeCharge",
    "ChargeRangePEOE", "MeanAbsCharge", "ChargeVariance", "RelativePositiveCharge",
    "SumChi", "ChiPathSum", "ChiAsymmetry", "ChiBranching", "ChiRingIndex", "MeanBondChi",
    "SumEState", "MaxEState", "MinEState", "EStateRange", "MeanEState", "EStateVariance",
    "TotalPolarizability", "TotalMolarRefractivity", "MeanPolarizability", "PolMRRatio",
    "HeavyPolarizability", "ElectronicChi", "DipoleProxy", "ElectronicTopoSum", "PolarSurfaceProxy",
    "ChargeSeparation",
};

class PartialCharges : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
};


TEST_F(PartialCharges, RegisteredInOrderAsCategoryThreeDoubles) {
    expect_registered_in_order(family_names, 3);
    EXPECT_STREQ(descriptor_get("ChargeRangePEOE")->description, "Max - min PEOE charge");
    EXPECT_STREQ(descriptor_get("ChiPathSum")->description, "Chi-weighted first-order path sum");
}

TEST_F(PartialCharges, MethanolToSixDecimals) {
    const double expected[FAMILY_SIZE] = {
        0.217487, -0.217487, 0.217487, -0.217487, 0.434974, 0.217487, 0.047301, 0.5,
        5.99, 2.961756, 0.89, 0.0, 0.0, 2.995,
        5.31, 7.76, -2.45, 10.21, 2.655, 26.061025,
        2.562, 4.11, 1.281, 0.623358, 2.562, 0.410643, 0.732220, 5.99, 2.75888, 0.047301,
    };
    expect_family_values("CO", family_names, expected, 5e-7);
}

TEST_F(PartialCharges, WorkedExamples) {
    const std::vector<named_value> cases = {
        {"CC(C)C", "ChiBranching", 2.55},  // the central carbon has three heavy neighbours
        {"CC(C)C", "DipoleProxy", 3.1875},  // n carbons: 2.55 (n^2 - 1) / 12
        {"c1ccccc1", "ChiRingIndex", 15.3},
        {"C", "ChargeRangePEOE", 0.0},
        {"C", "RelativePositiveCharge", 0.5},
        {"C", "EStateRange", 0.0},
        {"C.C", "MeanBondChi", 0.0},
        // Cyclohexane's six equal E-state values: the one-pass variance would
        // come out a rounding error below 0.
        {"C1CCCCC1", "EStateVariance", 0.0},
    };
    expect_named_values(cases, 1e-12);
    auto cyclohexane = parse_expecting_success("C1CCCCC1");
    EXPECT_EQ(double_value_of(cyclohexane.get(), "EStateVariance"), 0.0);
    EXPECT_EQ(double_value_of(cyclohexane.get(), "ChargeVariance"), 0.0);
}

TEST_F(PartialCharges, MoleculeWithoutAtoms) {
    auto empty = hand_built_molecule({}, {});
    ASSERT_NE(empty, nullptr);
    for (const char *name : family_names) {
        EXPECT_EQ(double_value_of(empty.get(), name), std::string(name) == "RelativePositiveCharge" ? 0.5 : 0.0) << name;
    }
}

// delta = degree + h_count and delta_a x delta_b are 64-bit; the E-state
// denominator too.  Every value stays finite and the run stays clean under
// the sanitizers.
TEST_F(PartialCharges, HugeHydrogenCountsGiveFiniteValues) {
    for (const char *smiles : {"[CH2147483647][CH2147483647]", "[H][NH2147483647]O"}) {
        auto mol = parse_expecting_success(smiles);
        ASSERT_NE(mol, nullptr);
        for (const char *name : family_names) EXPECT_TRUE(std::isfinite(double_value_of(mol.get(), name))) << smiles << " " << name;
    }
    auto mol = parse_expecting_success("[CH2147483647][CH2147483647]");
    const double delta = 1.0 + 2147483647.0;
    EXPECT_DOUBLE_EQ(double_value_of(mol.get(), "ElectronicChi"), std::sqrt(2.55 * 2.55) / (2.55 * std::sqrt(delta * delta)));
}


TEST_F(PartialCharges, BatchEqualsComputeFunctionsOverBothDataSets) {
    const std::vector<std::string> smiles = test_support::data_set_smiles();
    ASSERT_GT(smiles.size(), 1000u);
    for (const std::string &s : smiles) {
        auto mol = test_support::parse(s);
        if (!mol) continue;
        expect_double_batch_matches(charge_descriptors_compute_batch, family_names, mol.get(), s);
        if (HasFatalFailure()) return;
        // Charges only move between atoms.
        EXPECT_NEAR(double_value_of(mol.get(), "TotalPositiveCharge") + double_value_of(mol.get(), "TotalNegativeCharge"), 0.0, 1e-9) << s;
    }
}

TEST_F(PartialCharges, BatchEqualsComputeFunctionsForLargeMolecules) {
    // 1,024 atoms stay in the scratch block; 1,025 and more use heap arrays.
    for (const std::string &smiles : {std::string(1023, 'C') + "O", std::string(1024, 'C') + "O",
                                      "OC(=O)" + std::string(3000, 'C') + "c1ccccc1Cl"}) {
        auto mol = parse_expecting_success(smiles);
        ASSERT_NE(mol, nullptr);
        expect_double_batch_matches(charge_descriptors_compute_batch, family_names, mol.get(), smiles.substr(0, 12) + "... " + std::to_string(mol->atom_count) + " atoms");
    }
}

TEST_F(PartialCharges, NullArguments) {
    descriptor_value_t values[DESCRIPTOR_BATCH_SIZE];
    auto mol = parse_expecting_success("CO");
    EXPECT_EQ(charge_descriptors_compute_batch(nullptr, values), -1);
    EXPECT_EQ(charge_descriptors_compute_batch(mol.get(), nullptr), -1);
    const descriptor_def_t *def = descriptor_get("ChargeSeparation");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->compute(nullptr, values), -1);
    EXPECT_EQ(def->compute(mol.get(), nullptr), -1);
}

}  // namespace

// ---------------------------------------------------------------------------
// Above 1,024 atoms the charge and E-state arrays come from the heap.  When
// that memory cannot be had, nothing is reported as a value: the compute
// functions and the batch return ZARET_ERROR_MEMORY and descriptors_compute_all
// gives the names no entry.  The failing allocator replaces the C library's;
// sanitizer builds keep theirs.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

namespace {
thread_local bool calloc_fails = false;
}  // namespace

extern "C" void *__libc_calloc(size_t, size_t);
extern "C" void *calloc(size_t n, size_t size) { return calloc_fails ? nullptr : __libc_calloc(n, size); }

namespace {

TEST_F(PartialCharges, MemoryFailureReportsNoValue) {
    auto mol = parse_expecting_success(std::string(2000, 'C') + "O");
    ASSERT_NE(mol, nullptr);
    std::vector<descriptor_value_t> all(DESCRIPTOR_REGISTRY_CAPACITY);
    std::vector<const char *> names(DESCRIPTOR_REGISTRY_CAPACITY);
    descriptor_value_t batch[DESCRIPTOR_BATCH_SIZE];
    std::memset(batch, 0x5A, sizeof batch);
    descriptor_value_t value;
    value.d = -999.0;

    calloc_fails = true;
    const int batch_status = charge_descriptors_compute_batch(mol.get(), batch);
    const int charge_status = descriptor_compute(mol.get(), "MaxNegativeCharge", &value);
    const int estate_status = descriptor_compute(mol.get(), "SumEState", &value);
    const int atoms_status = descriptor_compute(mol.get(), "SumChi", &value);  // needs no per-atom array
    const int written = descriptors_compute_all(mol.get(), names.data(), all.data(), DESCRIPTOR_REGISTRY_CAPACITY);
    calloc_fails = false;

    EXPECT_EQ(batch_status, ZARET_ERROR_MEMORY);
    unsigned char pattern[sizeof(descriptor_value_t)];
    std::memset(pattern, 0x5A, sizeof pattern);
    EXPECT_EQ(std::memcmp(&batch[0], pattern, sizeof pattern), 0);  // nothing written
    EXPECT_EQ(charge_status, ZARET_ERROR_MEMORY);
    EXPECT_EQ(estate_status, ZARET_ERROR_MEMORY);
    EXPECT_EQ(atoms_status, 0);
    EXPECT_NEAR(value.d, 2000 * 2.55 + 3.44, 1e-6);

    std::vector<std::string> present(names.begin(), names.begin() + written);
    auto has = [&](const char *name) { return std::find(present.begin(), present.end(), name) != present.end(); };
    EXPECT_FALSE(has("TotalPositiveCharge"));
    EXPECT_FALSE(has("ChargeSeparation"));
    EXPECT_FALSE(has("EStateVariance"));
    EXPECT_TRUE(has("SumChi"));
    EXPECT_TRUE(has("ChiPathSum"));
    EXPECT_TRUE(has("CarbonCount"));
}

}  // namespace

#endif
