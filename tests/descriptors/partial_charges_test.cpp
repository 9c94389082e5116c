// Partial charge descriptors: worked examples, the empty and one-atom
// molecules, the variance clamp, huge hydrogen counts, the batch routine
// against the compute functions (small and large molecules, both data sets)
// and a per-atom array that cannot be had.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "descriptors/double_family_checks.h"
#include "descriptors/family_checks.h"
#include "descriptors/families.h"
#include "descriptors/hand_built_molecule.h"
#include "descriptors/registry/registry.h"
#include "little_memory.h"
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
    const std::vector<value_case> cases = {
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
    expect_value_cases(cases, 1e-12);
    auto cyclohexane = parse_expecting_success("C1CCCCC1");
    EXPECT_EQ(value_of(cyclohexane.get(), "EStateVariance"), 0.0);
    EXPECT_EQ(value_of(cyclohexane.get(), "ChargeVariance"), 0.0);
}

TEST_F(PartialCharges, MoleculeWithoutAtoms) {
    auto empty = hand_built_molecule({}, {});
    ASSERT_NE(empty, nullptr);
    for (const char *name : family_names) {
        EXPECT_EQ(value_of(empty.get(), name), std::string(name) == "RelativePositiveCharge" ? 0.5 : 0.0) << name;
    }
}

// delta = degree + h_count and delta_a x delta_b are 64-bit; the E-state
// denominator too.  Every value stays finite and the run stays clean under
// the sanitizers.
TEST_F(PartialCharges, HugeHydrogenCountsGiveFiniteValues) {
    for (const char *smiles : {"[CH2147483647][CH2147483647]", "[H][NH2147483647]O"}) {
        auto mol = parse_expecting_success(smiles);
        ASSERT_NE(mol, nullptr);
        for (const char *name : family_names) EXPECT_TRUE(std::isfinite(value_of(mol.get(), name))) << smiles << " " << name;
    }
    auto mol = parse_expecting_success("[CH2147483647][CH2147483647]");
    const double delta = 1.0 + 2147483647.0;
    EXPECT_DOUBLE_EQ(value_of(mol.get(), "ElectronicChi"), std::sqrt(2.55 * 2.55) / (2.55 * std::sqrt(delta * delta)));
}


TEST_F(PartialCharges, BatchEqualsComputeFunctionsOverBothDataSets) {
    for_each_data_set_molecule([](const molecule_t *mol) {
        expect_double_batch_matches(charge_descriptors_compute_batch, family_names, mol);
        // Charges only move between atoms.
        EXPECT_NEAR(value_of(mol, "TotalPositiveCharge") + value_of(mol, "TotalNegativeCharge"), 0.0, 1e-9);
    });
}

TEST_F(PartialCharges, BatchEqualsComputeFunctionsForLargeMolecules) {
    // 1,024 atoms stay in the scratch block; 1,025 and more use heap arrays.
    for (const std::string &smiles : {std::string(1023, 'C') + "O", std::string(1024, 'C') + "O",
                                      "OC(=O)" + std::string(3000, 'C') + "c1ccccc1Cl"}) {
        auto mol = parse_expecting_success(smiles);
        ASSERT_NE(mol, nullptr);
        SCOPED_TRACE(mol->atom_count);
        expect_double_batch_matches(charge_descriptors_compute_batch, family_names, mol.get());
    }
}

TEST_F(PartialCharges, BatchEqualsComputeFunctionsWhateverAtomsAndBondsNumber) {
    // The batch does its per-atom and per-bond steps alongside the charge
    // sweeps, one per bond, and the rest after them: molecules without
    // bonds, with many more atoms than bonds, and with more bonds than atoms.
    for (const char *smiles : {"C", "[Na+]", "C.C.C.O", "[Na+].[Cl-]", "CC.O.O.[K+].[K+]", "[H]C([H])([H])[H]",
                               "C1CC1", "C12C3C1C23", "c1ccc2ccccc2c1", "OC(=O)C1CCCCC1.O.O.O.O.O.O"}) {
        auto mol = parse_expecting_success(smiles);
        ASSERT_NE(mol, nullptr);
        SCOPED_TRACE(smiles);
        expect_double_batch_matches(charge_descriptors_compute_batch, family_names, mol.get());
    }
}

TEST_F(PartialCharges, NullArguments) {
    descriptor_value_t values[DESCRIPTOR_BATCH_SIZE];
    auto mol = parse_expecting_success("CO");
    EXPECT_EQ(charge_descriptors_compute_batch(nullptr, values), -1);
    EXPECT_EQ(charge_descriptors_compute_batch(mol.get(), nullptr), -1);
    expect_null_arguments_refused(mol.get(), family_names);
}

TEST_F(PartialCharges, AllAtOnceEqualsOneByOne) {
    expect_all_at_once_matches_single_for_sample(family_names);
}

}  // namespace

// ---------------------------------------------------------------------------
// Above 1,024 atoms the charge and E-state arrays come from the heap.  When
// that memory cannot be had, nothing is reported as a value: the compute
// functions and the batch return ZARET_ERROR_MEMORY and write nothing, and
// descriptors_compute_all gives those names no entry, while the values that
// need no per-atom array still come.  Run in a death test's child with room
// for small allocations only; not under the sanitizers (their shadow memory
// needs the address space).
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

namespace {

bool contains(const std::vector<const char *> &names, int count, const char *name) {
    for (int k = 0; k < count; ++k)
        if (std::strcmp(names[static_cast<size_t>(k)], name) == 0) return true;
    return false;
}

[[noreturn]] void exit_after_failed_arrays(const molecule_t *mol) {
    std::vector<descriptor_value_t> all(DESCRIPTOR_REGISTRY_CAPACITY);
    std::vector<const char *> names(DESCRIPTOR_REGISTRY_CAPACITY);
    descriptor_value_t batch[DESCRIPTOR_BATCH_SIZE];
    std::memset(batch, 0x5A, sizeof batch);
    descriptor_value_t untouched;
    std::memset(&untouched, 0x5A, sizeof untouched);
    descriptor_value_t value;
    value.d = -999.0;
    if (!leave_little_memory()) _exit(3);
    const bool batch_failed = charge_descriptors_compute_batch(mol, batch) == ZARET_ERROR_MEMORY &&
                              std::memcmp(&batch[0], &untouched, sizeof untouched) == 0;
    const bool singles_failed = descriptor_compute(mol, "MaxNegativeCharge", &value) == ZARET_ERROR_MEMORY &&
                                descriptor_compute(mol, "SumEState", &value) == ZARET_ERROR_MEMORY &&
                                value.d == -999.0;
    const bool array_free_served = descriptor_compute(mol, "SumChi", &value) == 0 && value.d > 5000.0;
    const int written = descriptors_compute_all(mol, names.data(), all.data(), DESCRIPTOR_REGISTRY_CAPACITY);
    const bool entries_right = !contains(names, written, "TotalPositiveCharge") &&
                               !contains(names, written, "EStateVariance") && contains(names, written, "SumChi") &&
                               contains(names, written, "ChiPathSum") && contains(names, written, "CarbonCount");
    _exit(batch_failed && singles_failed && array_free_served && entries_right ? 0 : 1);
}

TEST_F(PartialCharges, MemoryFailureReportsNoValue) {
    // 200,000 atoms: each per-atom array needs 1.6 MB.
    auto mol = parse_expecting_success(std::string(200000, 'C') + "O");
    ASSERT_NE(mol, nullptr);
    EXPECT_EXIT(exit_after_failed_arrays(mol.get()), ::testing::ExitedWithCode(0), "");
}

}  // namespace

#endif
