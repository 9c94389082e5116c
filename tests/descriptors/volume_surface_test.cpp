/*
 * Checks the twenty volume and surface descriptors, which are reached two ways: one batch call
 * that fills a value array by slot, and each descriptor's own registered compute function. NAMES
 * fixes the slot order. slot_of turns a name into its slot, and batch_values copies the batch's
 * doubles into an array indexed by slot, so expect_values can check any named subset. The fixture
 * resets and initialises the registry once per suite. The tests cover the registry records, empty,
 * null and hand-built inputs, hydrogen atoms, worked numbers, per-atom polar surface rows, every
 * data-set molecule and a ten-thousand-carbon chain.
 */
#include "descriptors/physchem/volume_surface.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "descriptors/families.h"
#include "descriptors/hand_built_molecule.h"
#include "descriptors/registry/registry.h"
#include "test_support.h"

namespace {

using test_support::parse_expecting_success;

// Slot order of the batch output: the registration test requires the record for NAMES[k] to be
// linked to the batch function with slot k, so reordering this array breaks that test and every
// slot_of lookup.
constexpr const char *NAMES[VOLUME_DESCRIPTOR_COUNT] = {
    "TotalVdWVolume",  "HeavyAtomVolume",      "MolarRefractivityS", "MeanAtomicVolume", "EffectiveRadius",
    "ClassicalTPSA",   "NonPolarSurface",      "TotalSurfaceArea",   "TPSADensityS",     "RelativePolarSurface",
    "AromaticVolume",  "AliphaticVolume",      "RingVolumeRatio",    "SideChainVolumeRatio", "HalogenBulk",
    "HallKierAlpha",   "GlobularityProxy",     "TerminalVolume",     "BranchingVolume",  "StereoVolume",
};

// Linear search over the twenty names. It returns -1 for a name that is not listed, and
// expect_values asserts against that before indexing.
int slot_of(const std::string &name) {
    for (int k = 0; k < VOLUME_DESCRIPTOR_COUNT; ++k)
        if (name == NAMES[k]) return k;
    return -1;
}

std::array<double, VOLUME_DESCRIPTOR_COUNT> batch_values(const molecule_t *mol) {
    // The array is zero-initialised and sized to the full batch capacity, not to the twenty volume
    // slots, so the batch can write anywhere in its block and any slot it skips reads as 0.
    descriptor_value_t values[DESCRIPTOR_BATCH_SIZE] = {};
    // EXPECT rather than ASSERT: a wrong return count is reported, but the values are still copied
    // and compared.
    EXPECT_EQ(volume_descriptors_compute_batch(mol, values), VOLUME_DESCRIPTOR_COUNT);
    std::array<double, VOLUME_DESCRIPTOR_COUNT> out{};
    for (int k = 0; k < VOLUME_DESCRIPTOR_COUNT; ++k) out[k] = values[k].d;
    return out;
}

class VolumeDescriptors : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Cleanup runs before init so the suite starts from a freshly built registry even if an
        // earlier suite left one initialised.
        descriptors_cleanup();
        descriptors_init();
    }
    static void TearDownTestSuite() { descriptors_cleanup(); }

    // The value of `name` through its own compute function.
    static double single(const molecule_t *mol, const char *name) {
        const descriptor_def_t *def = descriptor_get(name);
        EXPECT_NE(def, nullptr) << name;
        // When the name is not registered, the function returns an arbitrary value instead of
        // dereferencing null, so the caller's comparison fails next to the EXPECT_NE report.
        if (def == nullptr) return -12345;
        descriptor_value_t value{};
        EXPECT_EQ(def->compute(mol, &value), 0) << name;
        return value.d;
    }
};

// Expected values of the named descriptors; names left out are not checked.
struct value_case {
    const char *smiles;
    std::map<std::string, double> expected;
};

// ASSERT_GE inside this void helper only returns from the helper, so an unknown name stops the
// checks for this molecule but not the rest of the test.
void expect_values(const molecule_t *mol, const char *what, const std::map<std::string, double> &expected) {
    const auto values = batch_values(mol);
    for (const auto &[name, value] : expected) {
        const int slot = slot_of(name);
        ASSERT_GE(slot, 0) << name;
        EXPECT_NEAR(values[slot], value, 1e-9) << what << ": " << name;
    }
}

}  // namespace

// The twenty records must be contiguous in the registry, in NAMES order. The index of the first
// record comes from pointer subtraction within registry.defs, and the following entries of defs
// and batch_links are read from there.
TEST_F(VolumeDescriptors, RegisteredInOrderAsCategoryFourDoublesServedByTheBatch) {
    const descriptor_def_t *first = descriptor_get(NAMES[0]);
    ASSERT_NE(first, nullptr);
    const descriptor_registry &registry = descriptor_registry_contents();
    const int record = static_cast<int>(first - registry.defs);
    const char *descriptions[VOLUME_DESCRIPTOR_COUNT] = {
        "Total van der Waals volume (McGowan)", "VdW volume of heavy atoms only", "Sum of atomic molar refractivity",
        "Average volume per heavy atom", "Radius of equivalent sphere", "Ertl polar surface area (N,O,S,P)",
        "Total surface - TPSA", "Approximate total surface area", "TPSA / Volume (BBB predictor)",
        "TPSA / Total surface", "Volume of aromatic atoms", "Volume of aliphatic atoms",
        "Aromatic volume / total volume", "Aliphatic volume / total volume", "Volume of halogen atoms",
        "Hall-Kier molecular flexibility index", "Surface^1.5 / Volume (shape index)", "Volume of terminal atoms",
        "Volume of branch point atoms", "Volume of chiral centers",
    };
    // Keeps record + k inside the registry before indexing defs and batch_links.
    ASSERT_LE(record + VOLUME_DESCRIPTOR_COUNT, registry.count);
    for (int k = 0; k < VOLUME_DESCRIPTOR_COUNT; ++k) {
        const descriptor_def_t &def = registry.defs[record + k];
        SCOPED_TRACE(NAMES[k]);
        EXPECT_STREQ(def.name, NAMES[k]);
        EXPECT_STREQ(def.description, descriptions[k]);
        EXPECT_EQ(def.category, 4);
        EXPECT_EQ(def.value_type, DESC_VALUE_DOUBLE);
        EXPECT_EQ(registry.batch_links[record + k].compute_batch, volume_descriptors_compute_batch);
        EXPECT_EQ(registry.batch_links[record + k].slot, k);
    }
}

// With no atoms every sum and ratio is 0. HallKierAlpha becomes -1, which matches the atom count
// minus one seen in the long-chain test. The single compute function must give exactly the batch
// value for each name.
TEST_F(VolumeDescriptors, EmptyMoleculeIsZeroButHallKierAlpha) {
    molecule_ptr mol(molecule_new(0, 0));
    ASSERT_NE(mol, nullptr);
    const auto values = batch_values(mol.get());
    for (int k = 0; k < VOLUME_DESCRIPTOR_COUNT; ++k) {
        EXPECT_EQ(values[k], k == slot_of("HallKierAlpha") ? -1.0 : 0.0) << NAMES[k];
        EXPECT_EQ(single(mol.get(), NAMES[k]), values[k]) << NAMES[k];
    }
}

// Worked values are traced from per-element entries. Methane's volume is 0.1635 + 4 × 0.0871 =
// 0.5119, its surface is 36.32 + 4 × 9.05 = 72.52 and its refractivity is 2.503 + 4 × 1.057 =
// 6.731. Xenon and "*" take those carbon defaults, while arsenic has its own volume but default
// surface and refractivity. In the chiral case, heavy volume is 6 × 0.1635 + 2 × 0.1635 + 0.2053 =
// 1.5133, so RingVolumeRatio is 0.981 / 1.5133. EffectiveRadius is the cube root of 3 × 2.2972 /
// 4π. GlobularityProxy is 410.49^1.5 / 2.2972.
TEST_F(VolumeDescriptors, WorkedMolecules) {
    const value_case cases[] = {
        {"C",
         {{"TotalVdWVolume", 0.5119}, {"HeavyAtomVolume", 0.1635}, {"MolarRefractivityS", 6.731},
          {"TotalSurfaceArea", 72.52}, {"ClassicalTPSA", 0}, {"MeanAtomicVolume", 0.1635},
          {"AliphaticVolume", 0.1635}, {"AromaticVolume", 0}, {"TerminalVolume", 0}, {"HallKierAlpha", 0},
          {"NonPolarSurface", 72.52}, {"SideChainVolumeRatio", 1}, {"RingVolumeRatio", 0}}},
        {"CCO", {{"ClassicalTPSA", 20.23}, {"HallKierAlpha", 2}}},
        {"CCCl", {{"HallKierAlpha", 2.1}, {"HalogenBulk", 0.2053}}},
        // The negative offsets of N, O, F and P are non-positive cells: they add nothing.
        {"FC(F)(F)P(=O)(N)O", {{"HallKierAlpha", 8 - 0 - 1}}},
        {"c1ccccc1Br", {{"HallKierAlpha", 7 - 1 - 1 + 0.3}}},
        {"ICI", {{"HallKierAlpha", 3 - 0 - 1 + 1.0}}},
        {"c1ccncc1", {{"ClassicalTPSA", 12.89}}},
        {"c1cc[nH]c1", {{"ClassicalTPSA", 15.79}}},
        // Arsenic has a volume only; xenon lies beyond the tables but is heavy.
        {"[As]", {{"TotalVdWVolume", 0.2584}, {"TotalSurfaceArea", 36.32}, {"MolarRefractivityS", 2.503},
                  {"HallKierAlpha", 0}}},
        {"[Xe]", {{"TotalVdWVolume", 0.1635}, {"HeavyAtomVolume", 0.1635}, {"TotalSurfaceArea", 36.32},
                  {"MolarRefractivityS", 2.503}, {"MeanAtomicVolume", 0.1635}, {"HallKierAlpha", 0}}},
        {"[Se]", {{"TotalVdWVolume", 0.2692}, {"TotalSurfaceArea", 36.32}, {"MolarRefractivityS", 7.99}}},
        {"*", {{"TotalVdWVolume", 0.1635}, {"TotalSurfaceArea", 36.32}, {"MolarRefractivityS", 2.503}}},
        {"[Si]", {{"TotalVdWVolume", 0.2662}, {"TotalSurfaceArea", 55.42}, {"MolarRefractivityS", 6.84}}},
        // Every quantity of the tally in one molecule: a chiral centre, a
        // terminal chlorine and methyl, two branch points, one aromatic ring.
        {"C[C@H](Cl)c1ccccc1",
         {{"TotalVdWVolume", 2.2972}, {"HeavyAtomVolume", 1.5133}, {"MolarRefractivityS", 35.39},
          {"MeanAtomicVolume", 1.5133 / 9}, {"EffectiveRadius", 0.8185340170811255}, {"ClassicalTPSA", 0},
          {"NonPolarSurface", 410.49}, {"TotalSurfaceArea", 410.49}, {"TPSADensityS", 0},
          {"RelativePolarSurface", 0}, {"AromaticVolume", 0.981}, {"AliphaticVolume", 0.5323},
          {"RingVolumeRatio", 0.6482521641445848}, {"SideChainVolumeRatio", 0.3517478358554153},
          {"HalogenBulk", 0.2053}, {"HallKierAlpha", 7.1}, {"GlobularityProxy", 3620.3875680337715},
          {"TerminalVolume", 0.3688}, {"BranchingVolume", 0.327}, {"StereoVolume", 0.1635}}},
        // Ethanol's polar ratios: TPSA over the total volume and over the surface.
        {"CCO",
         {{"TPSADensityS", 20.23 / (0.1635 * 2 + 0.1208 + 6 * 0.0871)},
          {"RelativePolarSurface", 20.23 / (2 * 36.32 + 29.03 + 6 * 9.05)},
          {"NonPolarSurface", 2 * 36.32 + 29.03 + 6 * 9.05 - 20.23}}},
    };
    // Each case is parsed and checked only for the names it lists, within 1e-9. The SMILES string
    // labels any failure.
    for (const value_case &c : cases) {
        auto mol = parse_expecting_success(c.smiles);
        ASSERT_NE(mol, nullptr);
        expect_values(mol.get(), c.smiles, c.expected);
    }
}

// Each row of the polar surface rules, on the first atom of the SMILES.
TEST_F(VolumeDescriptors, PolarSurfaceContributionPerAtom) {
    struct {
        const char *smiles;
        double contribution;
    } cases[] = {
        {"n1ccccc1", 12.89},      {"[nH]1cccc1", 15.79},     {"[nH+]1ccccc1", 15.79},
        {"[NH3+]C", 27.64},       {"[NH2+](C)C", 25.59},     {"[NH+](C)(C)C", 23.79},
        {"[N+](C)(C)(C)C", 16.61}, {"[N+](=O)([O-])C", 16.61}, {"N=C", 23.85},
        {"N(C)=C", 12.36},
        {"NC", 26.03},            {"N(C)C", 12.03},          {"N(C)(C)C", 3.24},
        {"[NH4]", 3.24},  // four hydrogens, uncharged: "any other H"
        {"o1cccc1", 13.14},       {"[O-]C", 23.06},          {"O=C", 17.07},
        {"OC", 20.23},            {"O", 20.23},              {"O(C)C", 9.23},
        {"s1cccc1", 28.24},       {"S(=O)(=O)(C)C", 36.28},  {"S(=O)(C)C", 32.09},
        {"SC", 38.8},             {"S(C)C", 25.3},           {"S(=O)(=O)=O", 25.3},  // three double bonds: no row
        {"P(C)(C)C", 13.59},
        {"[PH4+]", 13.59},        {"C", 0},                  {"Cl", 0},
        {"[H]O[H]", 0},           // a hydrogen atom itself contributes nothing
    };
    for (const auto &c : cases) {
        auto mol = parse_expecting_success(c.smiles);
        ASSERT_NE(mol, nullptr);
        // EXPECT_DOUBLE_EQ allows a few ulps, so each row value must match the table entry rather
        // than a computed sum.
        EXPECT_DOUBLE_EQ(tpsa_atom_contribution(mol.get(), 0), c.contribution) << c.smiles;
    }
    // Hydrogen atoms count towards the total hydrogens: water written with
    // two hydrogen atoms is still a hydroxyl-type oxygen.
    auto water = parse_expecting_success("[H]O[H]");
    ASSERT_NE(water, nullptr);
    // Atom 1 is the oxygen: its two neighbouring hydrogen atoms count as its hydrogens, giving the
    // hydroxyl row, the same as plain "O".
    EXPECT_DOUBLE_EQ(tpsa_atom_contribution(water.get(), 1), 20.23);
    auto amine = parse_expecting_success("[H]N([H])C");
    ASSERT_NE(amine, nullptr);
    // Atom 1 is the nitrogen. Two written hydrogen atoms plus one carbon neighbour select the same
    // row as "NC".
    EXPECT_DOUBLE_EQ(tpsa_atom_contribution(amine.get(), 1), 26.03);
}

// A hydrogen atom adds its volume, half its surface and its refractivity,
// is neither heavy nor terminal, and raises its neighbour's listed degree.
TEST_F(VolumeDescriptors, HydrogenAtomsWrittenAsAtoms) {
    // The bracketed carbon carries three hydrogens in every entry, so only the written hydrogen
    // atoms differ between entries. Each step adds one atom to the carbon's listed degree.
    const char *chain[] = {"[CH3]", "[CH3][H]", "[CH3]([H])[H]", "[CH3]([H])([H])[H]"};
    auto base_mol = parse_expecting_success(chain[0]);
    ASSERT_NE(base_mol, nullptr);
    const auto base = batch_values(base_mol.get());
    for (int added = 1; added <= 3; ++added) {
        auto mol = parse_expecting_success(chain[added]);
        ASSERT_NE(mol, nullptr);
        const auto v = batch_values(mol.get());
        SCOPED_TRACE(chain[added]);
        // Differences from the bare [CH3] isolate what the written hydrogen atoms add: for three
        // of them, 3 × 0.0871 volume, 3 × 9.05 surface and 3 × 1.057 refractivity.
        EXPECT_NEAR(v[slot_of("TotalVdWVolume")] - base[slot_of("TotalVdWVolume")], added * 0.0871, 1e-12);
        EXPECT_NEAR(v[slot_of("TotalSurfaceArea")] - base[slot_of("TotalSurfaceArea")], added * 9.05, 1e-12);
        EXPECT_NEAR(v[slot_of("MolarRefractivityS")] - base[slot_of("MolarRefractivityS")], added * 1.057, 1e-12);
        // Heavy and mean volumes stay at one carbon's 0.1635, and HallKierAlpha stays 0, so
        // hydrogen atoms are left out of both the heavy-atom count and these sums.
        EXPECT_EQ(v[slot_of("HeavyAtomVolume")], 0.1635);
        EXPECT_EQ(v[slot_of("MeanAtomicVolume")], 0.1635);
        EXPECT_EQ(v[slot_of("HallKierAlpha")], 0.0);
        // degree 1 makes the carbon terminal, degree 3 a branch point.
        EXPECT_EQ(v[slot_of("TerminalVolume")], added == 1 ? 0.1635 : 0.0);
        EXPECT_EQ(v[slot_of("BranchingVolume")], added == 3 ? 0.1635 : 0.0);
    }
}

// Element -3 and element 200 both fall outside every table and take the carbon defaults. The
// h_count of 1 adds one hydrogen's volume, surface and refractivity, and two atoms give
// HallKierAlpha 2 - 1 = 1.
TEST_F(VolumeDescriptors, OutOfTableElementsOnHandBuiltAtoms) {
    // Atomic numbers below 0 or past every table take all defaults and no offset.
    molecule_ptr mol = hand_built_molecule({{.element = -3}, {.element = 200, .h_count = 1}}, {});
    ASSERT_NE(mol, nullptr);
    expect_values(mol.get(), "odd elements",
                  {{"TotalVdWVolume", 0.1635 * 2 + 0.0871}, {"TotalSurfaceArea", 36.32 * 2 + 9.05},
                   {"MolarRefractivityS", 2.503 * 2 + 1.057}, {"HallKierAlpha", 1}});
}

TEST_F(VolumeDescriptors, NullArgumentsWriteNothing) {
    molecule_ptr mol(molecule_new(0, 0));
    ASSERT_NE(mol, nullptr);
    descriptor_value_t values[DESCRIPTOR_BATCH_SIZE];
    // The sentinel goes in the integer member so the check after the failing calls can tell an
    // untouched slot from a written one.
    for (descriptor_value_t &v : values) v.i = -9;
    // A null molecule or a null output array both return -1, and values[0] keeping -9 shows that
    // the batch wrote nothing before refusing.
    EXPECT_EQ(volume_descriptors_compute_batch(nullptr, values), -1);
    EXPECT_EQ(volume_descriptors_compute_batch(mol.get(), nullptr), -1);
    EXPECT_EQ(values[0].i, -9);
    for (const char *name : NAMES) {
        const descriptor_def_t *def = descriptor_get(name);
        ASSERT_NE(def, nullptr) << name;
        // Each compute function is given the same two null cases: it must return -1 and leave an
        // existing output untouched.
        descriptor_value_t value{.i = -9};
        EXPECT_EQ(def->compute(nullptr, &value), -1) << name;
        EXPECT_EQ(value.i, -9) << name;
        EXPECT_EQ(def->compute(mol.get(), nullptr), -1) << name;
    }
}

// Over both data sets: the batch gives 20 values, leaves the rest of the
// array alone, equals the 20 compute functions bit for bit, and the two
// volume ratios add up to 1.
TEST_F(VolumeDescriptors, BatchEqualsComputeFunctionsOverBothDataSets) {
    const std::vector<std::string> smiles = test_support::data_set_smiles();
    ASSERT_GT(smiles.size(), 1000u);
    std::vector<descriptor_compute_fn> computes;
    for (const char *name : NAMES) computes.push_back(descriptor_get(name)->compute);
    int checked = 0;
    for (const std::string &s : smiles) {
        auto mol = test_support::parse(s);
        if (!mol) continue;
        descriptor_value_t values[DESCRIPTOR_BATCH_SIZE];
        // The pattern marks every slot, so the check just after can prove that slots past the
        // twentieth are left alone.
        for (descriptor_value_t &v : values) v.i = 0x5A5A5A5A;
        ASSERT_EQ(volume_descriptors_compute_batch(mol.get(), values), VOLUME_DESCRIPTOR_COUNT) << s;
        for (int k = VOLUME_DESCRIPTOR_COUNT; k < DESCRIPTOR_BATCH_SIZE; ++k) ASSERT_EQ(values[k].i, 0x5A5A5A5A) << s;
        for (int k = 0; k < VOLUME_DESCRIPTOR_COUNT; ++k) {
            descriptor_value_t single{};
            ASSERT_EQ(computes[k](mol.get(), &single), 0);
            // memcmp compares the raw bytes of the value, so a difference a double comparison
            // would ignore, such as the sign of zero, still fails.
            ASSERT_EQ(std::memcmp(&single, &values[k], sizeof single), 0) << s << " " << NAMES[k];
        }
        // The two ratios are checked for summing to 1 only when the heavy volume is positive,
        // because a molecule with no heavy volume gives 0 for both, as in the empty-molecule test.
        if (values[slot_of("HeavyAtomVolume")].d > 0) {
            EXPECT_NEAR(values[slot_of("RingVolumeRatio")].d + values[slot_of("SideChainVolumeRatio")].d, 1.0, 1e-12)
                << s;
        }
        ++checked;
    }
    EXPECT_GT(checked, 1000);
}

// A long chain: one pass, no size limit, sums that grow with the length.
TEST_F(VolumeDescriptors, LongChainSumsEveryAtom) {
    // Ten thousand carbons in one unbranched chain test that the sums have no size limit and cover
    // every atom.
    constexpr int atoms = 10000;
    auto mol = parse_expecting_success(std::string(atoms, 'C'));
    ASSERT_NE(mol, nullptr);
    // The two end methyls carry 3 hydrogens each and the 9998 inner carbons 2 each, 20002 in all.
    const double hydrogens = 2 * 3 + (atoms - 2) * 2;
    const auto v = batch_values(mol.get());
    // The tolerances are looser than elsewhere because they absorb rounding over ten thousand
    // additions.
    EXPECT_NEAR(v[slot_of("TotalVdWVolume")], atoms * 0.1635 + hydrogens * 0.0871, 1e-8);
    EXPECT_NEAR(v[slot_of("HeavyAtomVolume")], atoms * 0.1635, 1e-8);
    EXPECT_NEAR(v[slot_of("TotalSurfaceArea")], atoms * 36.32 + hydrogens * 9.05, 1e-6);
    EXPECT_NEAR(v[slot_of("MeanAtomicVolume")], 0.1635, 1e-12);
    // HallKierAlpha equals the atom count minus one. TerminalVolume counts the two chain ends
    // only, and an unbranched chain has no branch point.
    EXPECT_EQ(v[slot_of("HallKierAlpha")], atoms - 1.0);
    EXPECT_EQ(v[slot_of("TerminalVolume")], 2 * 0.1635);
    EXPECT_EQ(v[slot_of("BranchingVolume")], 0.0);
}
