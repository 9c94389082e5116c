// Const_ descriptors: the worked examples, the batch routine against the
// compute functions, and the block that only the compute functions fill.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/scratch.h"
#include "descriptors/constitutional/constitutional.h"
#include "descriptors/families.h"
#include "descriptors/registry/registry.h"
#include "test_support.h"
#include "zaret.h"

namespace {

using test_support::parse_expecting_success;

// Prefixes the short name with Const_ and returns the double member of the result union, so every
// constitutional value in these tables is compared as a double. A nonzero return code fails the
// test, tagged with the name.
double const_value(const molecule_t *mol, const std::string &name) {
    descriptors_init();
    descriptor_value_t value;
    EXPECT_EQ(descriptor_compute(mol, ("Const_" + name).c_str(), &value), 0) << name;
    return value.d;
}

// Only the names listed in `expected` are checked for a molecule, so each case pins the
// descriptors it was chosen for.
struct molecule_case {
    const char *smiles;
    std::map<std::string, double> expected;
};

TEST(Constitutional, WorkedExamples) {
    descriptors_init();
    // Clc1ccccc1 and ClC1=CC=CC=C1 are one molecule written aromatic and as alternating bonds.
    // Only ConjugatedBonds differs (6 against 0), so that count follows the bonds as written,
    // while PolarBonds, NonpolarBonds, BranchBonds and the Csp3 counts agree.
    const molecule_case cases[] = {
        {"CCO", {{"CNO", 3}, {"CNS", 2}, {"CNOS", 3}, {"HeteroHal", 1}, {"PolarHeavy", 1}, {"NonPolarHeavy", 2},
                 {"Period2", 3}, {"Period3", 0}, {"HighEN", 1}, {"LowEN", 0}, {"HighIP", 1}, {"LowIP", 0},
                 {"PolarBonds", 1}, {"NonpolarBonds", 1}, {"HeteroBonds", 1}, {"CarbonOnlyBonds", 1},
                 {"TerminalBonds", 2}, {"BranchBonds", 0}, {"Csp3_Hetero", 1}, {"O_Carbonyl", 0}, {"O_Ether", 0}}},
        {"COC", {{"O_Ether", 1}}},
        {"O=C(C)C", {{"O_Carbonyl", 1}, {"Csp2_Hetero", 1}, {"ChainDoubleBonds", 1}, {"BranchBonds", 3}}},
        {"Clc1ccccc1", {{"ConjugatedBonds", 6}, {"PolarBonds", 1}, {"NonpolarBonds", 6}, {"Csp3_Hal", 1},
                        {"Csp3_Hetero", 1}, {"Csp2_Hal", 0}, {"BranchBonds", 3}, {"TerminalBonds", 1},
                        {"HighEN", 1}, {"HighIP", 1}, {"NonPolarHeavy", 7}}},
        {"ClC1=CC=CC=C1", {{"ConjugatedBonds", 0}, {"PolarBonds", 1}, {"NonpolarBonds", 6}, {"Csp3_Hal", 1},
                           {"Csp3_Hetero", 1}, {"BranchBonds", 3}, {"TerminalBonds", 1}, {"NonPolarHeavy", 7}}},
        {"CN", {{"NonpolarBonds", 1}, {"PolarBonds", 0}}},
        {"c1ccncc1", {{"N_Aromatic", 1}, {"N_Aliphatic", 0}}},
        {"CCN(CC)CC", {{"N_Aliphatic", 1}}},
        {"CS(=O)C", {{"S_Oxidized", 1}, {"S_Thioether", 0}}},
        {"CSC", {{"S_Thioether", 1}}},
        {"c1ccc2ccccc2c1", {{"MultiRingBonds", 1}}},
        {"c1ccccc1-c1ccccc1", {{"BridgingBonds", 1}}},
        {"C1CCCCC1", {{"RotInRing", 6}}},
        {"C1=CCCCC1", {{"RingDoubleBonds", 1}, {"ChainDoubleBonds", 0}}},
        {"C#CC", {{"Csp3_Hetero", 0}, {"Csp2_Hetero", 0}}},
        {"[Li]C.[Si]", {{"LowEN", 2}, {"LowIP", 1}, {"HeteroHal", 2}}},
    };
    // Each SMILES is parsed once, and each expected name is computed by its own registry call on
    // that molecule.
    for (const molecule_case &c : cases) {
        auto mol = parse_expecting_success(c.smiles);
        for (const auto &[name, expected] : c.expected) {
            EXPECT_EQ(const_value(mol.get(), name), expected) << c.smiles << " Const_" << name;
        }
    }
}

TEST(Constitutional, HydrogenOnlyMoleculeIsZeroEverywhere) {
    auto mol = parse_expecting_success("[H][H]");
    std::array<descriptor_value_t, 34> values;
    // The batch routine returns the number of values it wrote, 34, and a hydrogen-only molecule
    // gives 0.0 in each. Either null argument makes it return -1 instead.
    ASSERT_EQ(constitutional_descriptors_compute_batch(mol.get(), values.data()), 34);
    for (const descriptor_value_t &v : values) EXPECT_EQ(v.d, 0.0);
    EXPECT_EQ(constitutional_descriptors_compute_batch(nullptr, values.data()), -1);
    EXPECT_EQ(constitutional_descriptors_compute_batch(mol.get(), nullptr), -1);
}

// The bond and ring tests read the atom-to-ring index; atoms_share_ring
// scans the ring records.  Both see the first 1,000 rings only.
TEST(Constitutional, RingTestsStopAtTheThousandthRing) {
    std::string text;
    for (int k = 0; k < 1002; ++k) text += "C1CC1";  // rings 0..1001, one per three atoms, chained
    auto mol = parse_expecting_success(text);
    // Confirms the parser kept all 1,002 rings, so any cutoff seen below comes from the descriptor
    // code, not from the input.
    ASSERT_EQ(mol->ring_count, 1002);
    // Ring k holds atoms 3k to 3k+2, so atoms 0 and 1 lie in ring 0, inside the first 1,000. Atoms
    // 3000 and 3001 lie in ring 1000, the 1,001st ring, which is not scanned.
    EXPECT_TRUE(atoms_share_ring(mol.get(), 0, 1));
    EXPECT_FALSE(atoms_share_ring(mol.get(), 3000, 3001));
    // 1,000 rings hold three single ring bonds each; the last two rings' bonds are outside the test.
    EXPECT_EQ(const_value(mol.get(), "RotInRing"), 3000);
    // The 1,001 bonds joining rings: the last one joins two untested rings.
    EXPECT_EQ(const_value(mol.get(), "BridgingBonds"), 999);
}

TEST(Constitutional, DataSetAllAtOnceMatchesTheComputeFunctionsAndLeavesTheBlock) {
    descriptors_init();
    // The returned pointer is used only to confirm that Const_CNO is registered before the batch
    // run.
    const descriptor_def_t *first = descriptor_get("Const_CNO");
    ASSERT_NE(first, nullptr);
    static descriptor_value_t values[DESCRIPTOR_REGISTRY_CAPACITY];
    static const char *names[DESCRIPTOR_REGISTRY_CAPACITY];
    const std::vector<std::string> smiles = test_support::data_set_smiles();
    ASSERT_FALSE(smiles.empty());
    // Every seventh data-set molecule keeps the run short while still covering varied structures.
    for (size_t k = 0; k < smiles.size(); k += 7) {
        auto mol = parse_expecting_success(smiles[k]);
        auto other = parse_expecting_success("CCO");
        const_value(other.get(), "CNO");  // the block now holds CCO
        // The return must equal the registry size, so every registered descriptor fits in and is
        // written to the capacity-sized arrays.
        const int written = descriptors_compute_all(mol.get(), names, values, DESCRIPTOR_REGISTRY_CAPACITY);
        ASSERT_EQ(written, descriptor_count());
        // The serial still being CCO's shows that descriptors_compute_all filled no constitutional
        // block, even for a different molecule.
        EXPECT_EQ(scratch_block()->constitutional.molecule_serial, other->serial) << "the block was touched";
        for (int r = 0; r < written; ++r) {
            if (std::strncmp(names[r], "Const_", 6) != 0) continue;
            descriptor_value_t single;
            ASSERT_EQ(descriptor_compute(mol.get(), names[r], &single), 0);
            // memcmp compares the raw bytes of the union, so the batch and single results must
            // match bit for bit, not merely as equal numbers.
            EXPECT_EQ(std::memcmp(&single, &values[r], sizeof single), 0) << smiles[k] << " " << names[r];
        }
    }
}

// Alternating between molecules checks that the block is rebuilt whenever the molecule changes.
// Reading a's CNS after b ran must not return b's cached value.
TEST(Constitutional, BlockServesEachMoleculeItsOwnValues) {
    descriptors_init();
    auto a = parse_expecting_success("CCO");
    auto b = parse_expecting_success("CCCCO");
    EXPECT_EQ(const_value(a.get(), "CNO"), 3);
    EXPECT_EQ(const_value(b.get(), "CNO"), 5);
    EXPECT_EQ(const_value(a.get(), "CNS"), 2);
    a.reset();
    // c is parsed after a is freed and may take its address. CNO 4, not 3, shows the values follow
    // the molecule rather than the address.
    auto c = parse_expecting_success("CCCO");
    EXPECT_EQ(const_value(c.get(), "CNO"), 4);
    descriptor_value_t value;
    EXPECT_EQ(descriptor_compute(nullptr, "Const_CNO", &value), -1);
}

}  // namespace
