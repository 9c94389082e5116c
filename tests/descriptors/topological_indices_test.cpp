/*
 * Tests the 28 topological descriptors: their registry order, types and descriptions, and
 * hand-worked values. It also checks zeros for molecules without heavy atoms and -1 for null
 * arguments. Ten values need searches and become 0 from 512 atoms on. The chargeable path sum
 * takes only the first 64 ionizable atoms. The Kier–Hall delta and ionizable-atom rules are tested
 * on their own. The distance indices and per-atom BFS sums are compared with an independent
 * reference built from reference_distances over sampled data-set molecules. Last come the
 * per-thread cached block, which must follow the molecule asked about, and a memory failure run in
 * a death test.
 */
#include "descriptors/topological/topological_indices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/elements.h"
#include "core/scratch.h"
#include "descriptors/descriptor_values.h"
#include "descriptors/memory_failure.h"
#include "descriptors/reference_distances.h"
#include "test_support.h"
#include "zaret.h"

namespace {

using test_support::molecule_ptr;
using test_support::parse_expecting_success;

// The registry order. RegisteredInOrderWithTheirTypes indexes this array by position.
const char *const FAMILY[] = {
    "Chi0", "Chi1", "Chi2Path", "Chi3Path", "Chi3Cluster", "Chi0v", "Chi1v", "Zagreb1", "Zagreb2", "HyperZagreb",
    "WienerIndex", "MeanPathLength", "MolecularDiameter", "BalabanJ", "MeanNeighborDegree", "TwoHopReachability",
    "IonizableDensity", "PolarPeripheryRatio", "HydrophobicCoreIndex", "TopoPolarDegreeSum", "RingSystemCount",
    "FusedRingAtomRatio", "BridgeBondCount", "ChargeablePathSum", "LipophilicChainLength", "PolarClusterSize",
    "NormZagreb1", "RandicIndex"};

// The ten values that need the searches of at most 511 atoms.
const char *const LIMITED[] = {"WienerIndex", "MeanPathLength", "MolecularDiameter", "BalabanJ",
                               "TwoHopReachability", "RingSystemCount", "FusedRingAtomRatio", "ChargeablePathSum",
                               "LipophilicChainLength", "PolarClusterSize"};

// Registry initialisation runs once for the whole suite, before the first test.
class TopologicalIndices : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
};

bool is_limited(const std::string &name) {
    return std::find(std::begin(LIMITED), std::end(LIMITED), name) != std::end(LIMITED);
}

TEST_F(TopologicalIndices, RegisteredInOrderWithTheirTypes) {
    const descriptor_def_t *first = descriptor_get("Chi0");
    ASSERT_NE(first, nullptr);
    // Positions in FAMILY of the eleven integer values: Zagreb1, Zagreb2, HyperZagreb,
    // WienerIndex, MolecularDiameter, TopoPolarDegreeSum, RingSystemCount, BridgeBondCount,
    // ChargeablePathSum, LipophilicChainLength and PolarClusterSize. All the others are doubles.
    const int integers[] = {7, 8, 9, 10, 12, 19, 20, 22, 23, 24, 25};
    for (int k = 0; k < 28; ++k) {
        const descriptor_def_t *def = descriptor_get(FAMILY[k]);
        // Pointer equality with first + k shows the 28 records sit next to each other in this
        // order.
        ASSERT_EQ(def, first + k) << FAMILY[k];
        EXPECT_EQ(def->category, 2);
        const bool integer = std::find(std::begin(integers), std::end(integers), k) != std::end(integers);
        EXPECT_EQ(def->value_type, integer ? DESC_VALUE_INT : DESC_VALUE_DOUBLE) << FAMILY[k];
    }
    EXPECT_STREQ(descriptor_get("Chi0v")->description, "Zero-order valence connectivity");
    EXPECT_STREQ(descriptor_get("HyperZagreb")->description, "Hyper-Zagreb index (sum (d1+d2)^2)");
    EXPECT_STREQ(descriptor_get("FusedRingAtomRatio")->description, "Atoms in fused rings / ring atoms");
}

TEST_F(TopologicalIndices, KnownValues) {
    // For "CCCC" the degrees are 1, 2, 2, 1. Chi0 = 1 + 1 + 2/sqrt(2) = 3.414214, Chi1 = 2/sqrt(2)
    // + 1/2 = 1.914214 and HyperZagreb = 3^2 + 4^2 + 3^2 = 34. The six distances sum to Wiener 10,
    // giving a mean of 10/6. For "CCC" the distance sums are 3, 2, 3, so J = 2 * 2/sqrt(6) =
    // 1.632993. Each benzene atom has sum 9, so J = 6/2 * 6/9 = 2. For "CC.CC", m = 2 bonds and n
    // = 4 atoms; each bond adds 1, so J = 2 * 2 = 4.
    const std::vector<value_case> cases = {
        {"C", "Chi0", 0}, {"C", "Chi1", 0}, {"C", "Zagreb1", 0}, {"C", "Chi0v", 0},  // delta v = 4 - 4
        {"C", "WienerIndex", 0}, {"C", "MeanPathLength", 0}, {"C", "MolecularDiameter", 0}, {"C", "BalabanJ", 0},
        {"CCCC", "Chi0", 3.414214}, {"CCCC", "Chi1", 1.914214}, {"CCCC", "Zagreb1", 10}, {"CCCC", "Zagreb2", 8},
        {"CCCC", "HyperZagreb", 34}, {"CCCC", "WienerIndex", 10}, {"CCCC", "MeanPathLength", 1.666667},
        {"CCCC", "MolecularDiameter", 3}, {"CCCC", "Chi2Path", 1.0}, {"CCCC", "Chi3Path", 0.5},
        {"CCCC", "NormZagreb1", 2.5}, {"CCCC", "MeanNeighborDegree", 10.0 / 6}, {"CCCC", "LipophilicChainLength", 3},
        {"CC", "LipophilicChainLength", 1},
        {"CCO", "Chi0v", 2.154320},  // delta v 1, 2 and 5
        {"C1CC1", "Chi3Path", 0},    // no path of three bonds through four atoms
        {"CC1CC1", "TwoHopReachability", 2.75},
        {"CC(C)(C)C", "Chi3Cluster", 4 * std::pow(4.0, -0.5)},
        {"c1ccccc1-c1ccccc1", "RingSystemCount", 1}, {"c1ccccc1-c1ccccc1", "BridgeBondCount", 1},
        {"Cc1ccccc1", "RingSystemCount", 1}, {"Cc1ccccc1", "BridgeBondCount", 1},
        {"c1ccccc1CCc1ccccc1", "RingSystemCount", 2}, {"c1ccccc1CCc1ccccc1", "BridgeBondCount", 2},
        {"C1CC1.C1CC1", "RingSystemCount", 2},
        {"C1[H]C1.[H]1[H][H]1", "RingSystemCount", 2},  // ring atoms need not be heavy
        {"c1ccc2ccccc2c1", "FusedRingAtomRatio", 0.2},
        {"CC.CC", "BalabanJ", 4.0},  // m - n + 1 = -1 is raised to 0
        {"CCC", "BalabanJ", 1.632993}, {"c1ccccc1", "BalabanJ", 2.0},
        // Distance sums 17 (fusion atoms), 21 (next to them) and 25; mu = 2.
        {"c1ccc2ccccc2c1", "BalabanJ", 11.0 / 3 * (1 / std::sqrt(17.0 * 17) + 4 / std::sqrt(17.0 * 21) +
                                                    4 / std::sqrt(21.0 * 25) + 2 / std::sqrt(25.0 * 25))},
        {"NCCO", "IonizableDensity", 0.5}, {"c1ccncc1", "IonizableDensity", 1.0 / 6},
        {"NCCO", "ChargeablePathSum", 3}, {"NCC(N)CO", "ChargeablePathSum", 3 + 4 + 3},
        {"NCCO", "PolarPeripheryRatio", 1.0}, {"CN(C)CCS(=O)(=O)C", "PolarPeripheryRatio", 0.5},
        {"CC(C)(Cl)CCF", "HydrophobicCoreIndex", 1.0 / 7}, {"CN(C)CCS(=O)(=O)C", "TopoPolarDegreeSum", 3 + 4 + 1 + 1},
        {"CN(C)CCS(=O)(=O)C", "PolarClusterSize", 3}, {"OO.NNNN", "PolarClusterSize", 4},
        {"FC(F)(F)CCN", "LipophilicChainLength", 3},  // from each fluorine through the carbons
    };
    // The tolerance fits the six-decimal literals.
    expect_value_cases(cases, 5e-7);
}

TEST_F(TopologicalIndices, MoleculesWithoutHeavyAtomsGiveZeros) {
    // The last text is a ring of hydrogen atoms with one more hydrogen attached; none is heavy.
    expect_zero_values({"", "[H]", "[H][H]", "[H]1[H][H]1[H]"}, FAMILY);
}

TEST_F(TopologicalIndices, NullArguments) {
    molecule_ptr mol = parse_expecting_success("CCO");
    descriptor_value_t value{};
    for (const char *name : FAMILY) {
        const descriptor_def_t *def = descriptor_get(name);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->compute(nullptr, &value), -1) << name;
        EXPECT_EQ(def->compute(mol.get(), nullptr), -1) << name;
    }
}

// The ten limited values are computed at 511 atoms (hydrogen atoms counted)
// and 0 from 512 on; the others do not change with the limit.
TEST_F(TopologicalIndices, TheAtomLimitStopsOnlyTheTenSearchedValues) {
    // Polar pair, methyl branch, long chain, naphthalene, amine: every value non-zero.
    auto molecule_of = [](int atoms) {
        // "OOC(C)" gives 4 atoms, the run gives atoms - 15 and the naphthylamine gives 11, so the
        // total is exactly `atoms`.
        return "OOC(C)" + std::string(static_cast<size_t>(atoms - 15), 'C') + "c1ccc2ccccc2c1N";
    };
    molecule_ptr below = parse_expecting_success(molecule_of(511));
    molecule_ptr at = parse_expecting_success(molecule_of(512));
    // The same 511 atoms and a 512th written as a hydrogen atom.
    molecule_ptr with_hydrogen = parse_expecting_success(molecule_of(511) + "[H]");
    ASSERT_TRUE(below && at && with_hydrogen);
    ASSERT_EQ(below->atom_count, 511);
    ASSERT_EQ(at->atom_count, 512);
    ASSERT_EQ(with_hydrogen->atom_count, 512);
    // One molecule after the other: each is computed once into the block.
    for (const char *name : FAMILY) EXPECT_NE(value_of(below.get(), name), 0.0) << name;
    // At 512 atoms a value is 0 exactly when it is one of the ten limited ones.
    for (const char *name : FAMILY) EXPECT_EQ(value_of(at.get(), name) == 0.0, is_limited(name)) << name;
    // The added hydrogen atom is not heavy but still counts toward the 512.
    for (const char *name : LIMITED) EXPECT_EQ(value_of(with_hydrogen.get(), name), 0.0) << name;
}

TEST_F(TopologicalIndices, OnlyTheFirst64IonizableAtomsEnterThePathSum) {
    // A chain of amines: the first 64 give the sum of j - i over i < j < 64.
    int64_t first_64 = 0;
    // In an all-nitrogen chain, amines i and j lie j - i apart. The sum is 64 * 2016 - 85344 =
    // 43680, the same for lengths 64, 65 and 100.
    for (int i = 0; i < 64; ++i)
        for (int j = i + 1; j < 64; ++j) first_64 += j - i;
    for (int length : {64, 65, 100}) {
        molecule_ptr mol = parse_expecting_success(std::string(static_cast<size_t>(length), 'N'));
        ASSERT_NE(mol, nullptr);
        EXPECT_EQ(value_of(mol.get(), "ChargeablePathSum"), static_cast<double>(first_64)) << length;
        // The density counts every ionizable atom, not only the first 64, so an all-amine chain
        // stays at 1.
        EXPECT_EQ(value_of(mol.get(), "IonizableDensity"), 1.0) << length;
    }
    // Unreachable pairs add nothing.
    molecule_ptr apart = parse_expecting_success("NCCN.NCN");
    // The pair 0 and 3 in "NCCN" adds 3, and the pair in "NCN" adds 2. Pairs across the dot have
    // no path.
    EXPECT_EQ(value_of(apart.get(), "ChargeablePathSum"), 3 + 2);
}

// ------------------------------------------------------------------ atom rules

TEST(TopologicalAtomRules, KierHallDelta) {
    struct delta_case {
        const char *smiles;
        int32_t atom;
        double expected;
    };
    // Cases that follow (valence electrons - hydrogens) / (Z - valence electrons - 1) read, for
    // "CCl", 7/(17 - 7 - 1) = 7/9 and, for "CS", (6 - 1)/9. Five hydrogens on carbon give 4 - 5 =
    // -1. In the last case 6 - 2147483648 subtracts 2^31 hydrogens, one past INT32_MAX, so the
    // total must be summed in 64 bits.
    const std::vector<delta_case> cases = {
        {"C", 0, 0.0},         {"CC", 0, 1.0},         {"C=C", 0, 2.0},     {"CO", 1, 5.0},
        {"C=O", 1, 6.0},       {"CN", 1, 3.0},         {"[NH4+]", 0, 1.0},  {"CF", 1, 7.0},
        {"CCl", 1, 7.0 / 9},   {"CBr", 1, 7.0 / 27},   {"CI", 1, 7.0 / 45}, {"CS", 1, 5.0 / 9},
        {"CP", 1, 3.0 / 9},    {"C[SiH3]", 1, 1.0 / 9}, {"CB", 1, 1.0},     {"C[Se]C", 1, 4.0},
        {"*C", 0, 4.0},        {"[H]C", 0, 0.0},       {"[H]C", 1, 0.0},    {"[CH5]", 0, -1.0},
        {"[OH99999999999][H]", 0, 6.0 - 2147483648.0},  // 64-bit total hydrogens
    };
    for (const delta_case &c : cases) {
        molecule_ptr mol = parse_expecting_success(c.smiles);
        ASSERT_NE(mol, nullptr) << c.smiles;
        EXPECT_DOUBLE_EQ(topo_kier_hall_delta(mol.get(), c.atom), c.expected) << c.smiles << " atom " << c.atom;
    }
    // An atom index past the end and a null molecule both give 0.
    molecule_ptr mol = parse_expecting_success("CC");
    EXPECT_EQ(topo_kier_hall_delta(mol.get(), 2), 0.0);
    EXPECT_EQ(topo_kier_hall_delta(nullptr, 0), 0.0);
}

TEST(TopologicalAtomRules, IonizableAtoms) {
    struct ionizable_case {
        const char *smiles;
        int32_t atom;
        bool expected;
    };
    // As the cases show, nitrogen or oxygen with a hydrogen is ionizable, whether the hydrogen is
    // a bracket count or its own atom. So are pyridine nitrogen and NH4+. A tertiary amine, an
    // ether, a carbonyl oxygen, thiol sulfur and carbon are not.
    const std::vector<ionizable_case> cases = {
        {"CN", 1, true},        {"CN(C)C", 1, false},    {"c1ccncc1", 3, true}, {"CO", 1, true},
        {"COC", 1, false},      {"C=O", 1, false},       {"[NH4+]", 0, true},   {"[N](C)(C)(C)[H]", 0, true},
        {"[O]([H])C", 0, true}, {"CS", 1, false},        {"CC", 0, false},      {"[OH99999999999][H]", 0, true},
    };
    for (const ionizable_case &c : cases) {
        molecule_ptr mol = parse_expecting_success(c.smiles);
        ASSERT_NE(mol, nullptr) << c.smiles;
        EXPECT_EQ(topo_atom_is_ionizable(mol.get(), c.atom), c.expected) << c.smiles << " atom " << c.atom;
    }
}

// ------------------------------------------------------------------ against a reference

struct distance_reference {
    int64_t wiener = 0;
    double mean_path_length = 0;
    int64_t diameter = 0;
    double balaban_j = 0;
    int64_t chargeable_path_sum = 0;
};

// The distance indices worked out from reference distances, one formula each.
distance_reference reference_values(const molecule_t *mol) {
    distance_reference r;
    const std::vector<std::vector<int>> d = reference_distances(mol);
    std::vector<int> heavy, ionizable;
    for (int a = 0; a < mol->atom_count; ++a) {
        if (mol->atoms[a].element == ELEMENT_H) continue;
        heavy.push_back(a);
        // Stops at the first 64 ionizable atoms, as the descriptor does.
        if (topo_atom_is_ionizable(mol, a) && ionizable.size() < 64) ionizable.push_back(a);
    }
    const int64_t n = static_cast<int64_t>(heavy.size());
    std::vector<int64_t> sums(static_cast<size_t>(mol->atom_count), 0);
    int64_t total = 0;
    for (int a : heavy) {
        for (int b : heavy) {
            if (d[a][b] < 0) continue;
            sums[a] += d[a][b];
            r.diameter = std::max<int64_t>(r.diameter, d[a][b]);
        }
        total += sums[a];
    }
    // Each unordered pair is counted from both ends, hence the halving.
    r.wiener = total / 2;
    // At least two heavy atoms are needed, or n(n - 1) is 0.
    if (n >= 2) r.mean_path_length = static_cast<double>(total) / static_cast<double>(n * (n - 1));
    for (size_t i = 0; i < ionizable.size(); ++i)
        for (size_t j = i + 1; j < ionizable.size(); ++j)
            if (d[ionizable[i]][ionizable[j]] > 0) r.chargeable_path_sum += d[ionizable[i]][ionizable[j]];
    int64_t m = 0;
    double s = 0;
    for (int b = 0; b < mol->bond_count; ++b) {
        const int x = mol->bonds[b].atom_a, y = mol->bonds[b].atom_b;
        if (mol->atoms[x].element == ELEMENT_H || mol->atoms[y].element == ELEMENT_H) continue;
        ++m;
        if (sums[x] > 0 && sums[y] > 0) s += 1.0 / std::sqrt(static_cast<double>(sums[x]) * sums[y]);
    }
    // Only bonds between two heavy atoms count toward m. The cycle count m - n + 1 is clamped at 0
    // for disconnected molecules, so the denominator is at least 1.
    if (n >= 2) r.balaban_j = static_cast<double>(m) / static_cast<double>(std::max<int64_t>(0, m - n + 1) + 1) * s;
    return r;
}

void expect_reference_values(const molecule_t *mol, const std::string &what) {
    const distance_reference r = reference_values(mol);
    EXPECT_EQ(value_of(mol, "WienerIndex"), static_cast<double>(r.wiener)) << what;
    EXPECT_DOUBLE_EQ(value_of(mol, "MeanPathLength"), r.mean_path_length) << what;
    EXPECT_EQ(value_of(mol, "MolecularDiameter"), static_cast<double>(r.diameter)) << what;
    EXPECT_DOUBLE_EQ(value_of(mol, "BalabanJ"), r.balaban_j) << what;
    EXPECT_EQ(value_of(mol, "ChargeablePathSum"), static_cast<double>(r.chargeable_path_sum)) << what;
    EXPECT_EQ(value_of(mol, "RandicIndex"), value_of(mol, "Chi1")) << what;
    // The per-atom distance sums of the heavy-atom map.
    std::vector<int32_t> map(static_cast<size_t>(mol->atom_count));
    int32_t position = 0;
    // Hydrogen atoms map to -1, and heavy atoms get consecutive positions in atom order.
    for (int32_t a = 0; a < mol->atom_count; ++a) map[a] = mol->atoms[a].element == ELEMENT_H ? -1 : position++;
    const std::vector<std::vector<int>> d = reference_distances(mol);
    for (int32_t a = 0; a < mol->atom_count; ++a) {
        int expected = 0;
        // Unreachable pairs, given as negative distances, add 0.
        for (int32_t b = 0; b < mol->atom_count; ++b) expected += std::max(d[a][b], 0);
        ASSERT_EQ(topo_bfs_distance_sum(mol, a, map.data()), expected) << what << ", atom " << a;
    }
}

// Molecules of both data sets at random, and every one with more than 64
// heavy atoms (the all-pairs pass then spans several words per atom).
TEST_F(TopologicalIndices, DistanceIndicesMatchAReferenceOverTheDataSets) {
    const std::vector<std::string> smiles = test_support::data_set_smiles();
    ASSERT_FALSE(smiles.empty());
    // A fixed seed keeps the sample the same from run to run.
    const std::vector<int32_t> pick = test_support::random_permutation(static_cast<int32_t>(smiles.size()), 110);
    int sampled = 0, large = 0;
    for (size_t k = 0; k < pick.size(); ++k) {
        const std::string &text = smiles[static_cast<size_t>(pick[k])];
        molecule_ptr mol = test_support::parse(text);
        if (!mol) continue;
        const bool is_large = count_heavy_atoms(mol.get()) > 64;
        // After 400 small molecules only those with more than 64 heavy atoms are still checked.
        if (!is_large && sampled >= 400) continue;
        expect_reference_values(mol.get(), text);
        (is_large ? large : sampled) += 1;
    }
    EXPECT_EQ(sampled, 400);
    EXPECT_GT(large, 0);
    // Hand-picked extra cases: hydrogens written as atoms, a hydrogen atom inside a chain, several
    // components with ions, and the cubane cage.
    for (const char *text : {"[H]C([H])([H])C(N)C(=O)O[H]", "NCC[H]CCN", "c1ccccc1.OCCO.[Na+].[Cl-]",
                             "C12C3C4C1C5C2C3C45"}) {
        molecule_ptr mol = parse_expecting_success(text);
        ASSERT_NE(mol, nullptr);
        expect_reference_values(mol.get(), text);
    }
}

TEST_F(TopologicalIndices, LargeMoleculesStayWithinTime) {
    // A 510-atom ring chain (the most search work under the limit) and the
    // 100,000-atom chain (the connectivity sums only).
    for (const std::string &text : {"C1CC1" + std::string(506, 'C') + "N", std::string(100000, 'C')}) {
        molecule_ptr mol = parse_expecting_success(text);
        ASSERT_NE(mol, nullptr);
        EXPECT_GT(value_of(mol.get(), "Chi1"), 0.0);
        EXPECT_GE(value_of(mol.get(), "WienerIndex"), 0.0);
    }
}

// Two molecules in turn, and one whose predecessor was freed: each gets
// its own values from the per-thread block.
TEST_F(TopologicalIndices, CachedValuesBelongToTheirMolecule) {
    molecule_ptr a = parse_expecting_success("CCCC");
    molecule_ptr b = parse_expecting_success("c1ccccc1");
    ASSERT_TRUE(a && b);
    // Expected values: butane's Wiener index is 10, benzene's is 6 * 9 / 2 = 27 and propane's is 1
    // + 1 + 2 = 4.
    EXPECT_EQ(value_of(a.get(), "WienerIndex"), 10);
    EXPECT_EQ(value_of(a.get(), "Zagreb1"), 10);
    EXPECT_EQ(value_of(b.get(), "WienerIndex"), 27);
    EXPECT_EQ(value_of(a.get(), "WienerIndex"), 10);
    // The block last held butane's values when that molecule is freed. Propane must still get its
    // own 4.
    a.reset();
    molecule_ptr c = parse_expecting_success("CCC");
    EXPECT_EQ(value_of(c.get(), "WienerIndex"), 4);
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Without memory for the working arrays: ZARET_ERROR_MEMORY, no value
// written, no block kept.
TEST(TopologicalIndicesDeathTest, NoMemoryForTheWorkingArrays) {
    // The death test runs in a forked child. Exit code 0 comes from the helper after the failed
    // computation, which it is given together with the block's molecule serial.
    GTEST_FLAG_SET(death_test_style, "fast");
    descriptors_init();
    molecule_ptr small = parse_expecting_success("CCCO");
    molecule_ptr large = parse_expecting_success(std::string(200000, 'C'));
    ASSERT_TRUE(small && large);
    EXPECT_EXIT(exit_after_failed_computation(small.get(), large.get(),
                                              "Chi1v",
                                              scratch_block()->topological_indices.molecule_serial),
                ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
