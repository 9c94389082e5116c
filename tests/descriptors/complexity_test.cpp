// Complexity and ring-topology descriptors: worked examples, records outside
// the fixed working arrays, large ring systems, and the ring-index values
// against a direct comparison of ring atom lists.
#include "descriptors/constitutional/complexity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "descriptors/descriptor_values.h"
#include "descriptors/family_checks.h"
#include "descriptors/hand_built_molecule.h"
#include "robustness/pathological_inputs.h"
#include "test_support.h"

namespace {

class Complexity : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
};

TEST_F(Complexity, WorkedExamples) {
    expect_value_cases(
        {
            // Bertz: log2(B + 1) + n H over the atom-type census.
            {"C", "BertzComplexity", 0.0},
            {"[H][H]", "BertzComplexity", 1.0},
            {"CCO", "BertzComplexity", 4.339850002884624},
            {"c1ccccc1", "BertzComplexity", 3.321928094887362},
            {"C1=CC=CC=C1", "BertzComplexity", 3.321928094887362},
            // Bromine (key 140) stays out of the census; its bond adds 1 to B.
            {"Brc1ccccc1", "BertzComplexity", 3.4594316186372973},
            // Keys 24 (CH3), 26 (C#) and 30 (N#): three types of one atom each.
            {"CC#N", "BertzComplexity", std::log2(5.0) + 3.0 * std::log2(3.0)},
            {"C=CC#C", "BertzComplexity", std::log2(7.0) + 4.0 * 1.0},
            // The last double or triple bond in slot order decides the class.
            {"N#[C]=C", "BertzComplexity", std::log2(6.0) + 3.0 * 0.9182958340544896},
            {"C=[C]#N", "BertzComplexity", std::log2(6.0) + 3.0 * std::log2(3.0)},
            // Element entropy and heteroatom diversity.
            {"C", "ElementEntropy", 0.0},
            {"CCO", "ElementEntropy", 0.9182958340544896},
            {"Brc1ccccc1", "ElementEntropy", 0.5916727785823275},
            {"[H]O[H]", "ElementEntropy", 0.0},
            {"C", "HeteroatomDiversity", 0},
            {"Brc1ccccc1", "HeteroatomDiversity", 1},
            {"*CO", "HeteroatomDiversity", 2},
            {"OCCN.O=S=O", "HeteroatomDiversity", 3},
            // Stereo: marked sp3 carbons with three heavy neighbours, and C=C
            // bonds whose carbons each list another neighbour.
            {"C[C@H](N)O", "ChiralCenters", 1},
            {"C[C@H](N)O", "StereocenterCount", 1},
            {"CC(N)O", "ChiralCenters", 0},
            {"CC(N)O", "StereocenterCount", 0},
            {"[C@H](N)(O)[H]", "StereocenterCount", 0},  // two heavy neighbours
            {"C[S@](=O)CC", "ChiralCenters", 1},
            {"C[S@](=O)CC", "StereocenterCount", 0},
            {"CC=CC", "StereocenterCount", 1},
            {"C/C=C/C", "StereocenterCount", 1},
            {"C=C", "StereocenterCount", 0},
            {"[H]C([H])=C([H])[H]", "StereocenterCount", 1},  // hydrogen atoms are listed neighbours
            {"C1=CCCCC1", "StereocenterCount", 1},
            {"c1ccccc1", "StereocenterCount", 0},
            {"CC=N", "StereocenterCount", 0},
            // Ring complexity: mean size + 0.5 per hetero ring + 0.3 per sharing pair.
            {"CCC", "RingComplexity", 0.0},
            {"c1ccccc1", "RingComplexity", 6.0},
            {"c1ccncc1", "RingComplexity", 6.5},
            {"c1ccc2ccccc2c1", "RingComplexity", 6.3},
            {"C1CCC2(C1)CCCC2", "RingComplexity", 5.3},
            {"c1ccccc1C1CC1", "RingComplexity", 4.5},
            {"c1ccc2cc3ccccc3cc2c1", "RingComplexity", 6.0 + 0.3 * 2},  // the outer rings share nothing
            // Ring topology.
            {"c1ccc2ccccc2c1", "BridgeAtoms", 2},
            {"c1ccc2ccccc2c1", "SpiroCenters", 0},
            {"c1ccc2ccccc2c1", "AromaticAliphaticRatio", 2.0},
            {"C1CCC2(C1)CCCC2", "SpiroCenters", 1},
            {"C1CCC2(C1)CCCC2", "BridgeAtoms", 1},
            {"C1CCCCC1", "BridgeAtoms", 0},
            {"C1CCCCC1", "SpiroCenters", 0},
            {"C1CCCCC1", "AromaticAliphaticRatio", 0.0},
            {"CCC", "AromaticAliphaticRatio", 0.0},
            {"c1ccccc1", "AromaticAliphaticRatio", 1.0},
            {"c1ccccc1C1CC1C1CC1", "AromaticAliphaticRatio", 0.5},
            {"c1ccc2c(c1)CCCC2", "AromaticAliphaticRatio", 1.0},
            // Two spiro atoms two bonds apart; cyclopropanes joined at
            // neighbouring atoms are no spiro centres.
            {"C1CC12CC3(C2)CC3", "SpiroCenters", 2},
            {"C1CC11CC11CC1", "SpiroCenters", 0},
            {"C1CCCCCCCCCCC1", "MacrocycleCount", 1},
            {"C1CCCCCCCCCC1", "MacrocycleCount", 0},
            // Functional classes, each once.
            {"C", "FunctionalDiversity", 0},
            {"CCO", "FunctionalDiversity", 1},
            {"[O-][N+](=O)c1ccccc1", "FunctionalDiversity", 2},  // nitro and amine
            {"OC(=O)c1ccccc1", "FunctionalDiversity", 1},
            {"COC(C)=O", "FunctionalDiversity", 1},
            {"c1ccoc1", "FunctionalDiversity", 1},
            {"Oc1ccccc1", "FunctionalDiversity", 1},
            {"CC=O", "FunctionalDiversity", 1},
            {"CC(C)=O", "FunctionalDiversity", 1},
            {"C=O", "FunctionalDiversity", 1},       // aldehyde: hydrogens, no heavy neighbour needed
            {"[C]=O", "FunctionalDiversity", 0},     // neither aldehyde nor ketone
            {"CC(N)=O", "FunctionalDiversity", 1},   // amide from both ends
            {"CN(C)C(C)=O", "FunctionalDiversity", 1},
            {"CS(C)=O", "FunctionalDiversity", 1},
            {"ClCCBr", "FunctionalDiversity", 1},
            {"CCN", "FunctionalDiversity", 1},
            {"c1ccncc1", "FunctionalDiversity", 0},  // aromatic nitrogen: no amine
            {"OC(=O)CCC(=O)OC", "FunctionalDiversity", 2},
            {"NCC(=O)O", "FunctionalDiversity", 2},
            {"OC(=O)O", "FunctionalDiversity", 1},   // carbonic acid: one class for both OH
            {"COC(=O)O", "FunctionalDiversity", 2},  // acid and ester on one carbon
            {"OCC(O)CO.CCOCC", "FunctionalDiversity", 2},
            {"C/C(O)=C/C", "FunctionalDiversity", 1},  // enol OH on a non-carbonyl carbon
            {"OC=O.FCCl", "FunctionalDiversity", 2},
        },
        1e-12);
}

TEST_F(Complexity, EmptyMoleculeGivesZero) {
    molecule_ptr empty(molecule_new(0, 0));
    ASSERT_TRUE(empty);
    for (const char *name : {"BertzComplexity", "StereocenterCount", "RingComplexity", "ElementEntropy",
                             "HeteroatomDiversity", "AromaticAliphaticRatio", "FunctionalDiversity", "ChiralCenters",
                             "BridgeAtoms", "SpiroCenters", "MacrocycleCount"}) {
        descriptor_value_t value;
        value.i = 0x5A5A;
        EXPECT_EQ(descriptor_compute(empty.get(), name, &value), 0) << name;
        EXPECT_EQ(value.i, 0) << name;
    }
}

// Hand-built records may carry elements outside the counters: a negative
// element or one of 128 and above is left out of every census.
TEST_F(Complexity, ElementsOutsideTheCountersAreLeftOut) {
    molecule_ptr mol = hand_built_molecule(
        {{.element = -3}, {.element = 200}, {.element = 6, .h_count = 3}, {.element = 6, .h_count = 3}, {.element = 127}},
        {});
    ASSERT_TRUE(mol);
    EXPECT_EQ(value_of(mol.get(), "BertzComplexity"), 0.0);  // two carbons of one type, no bonds
    EXPECT_NEAR(value_of(mol.get(), "ElementEntropy"), -(2.0 / 3.0 * std::log2(2.0 / 3.0) + 1.0 / 3.0 * std::log2(1.0 / 3.0)),
                1e-12);
    EXPECT_EQ(value_of(mol.get(), "HeteroatomDiversity"), 1.0);  // element 127 only
    mol->atoms[1].element = INT32_MAX;  // 4 x element would overflow 32 bits
    EXPECT_EQ(value_of(mol.get(), "BertzComplexity"), 0.0);
}

// A ring record listing atom indices at and past 1,024 (hand-built: the
// parser's atoms are all in range) and negative ones.
TEST_F(Complexity, BridgeAtomCountersStayInTheirArray) {
    molecule_ptr mol = hand_built_molecule({{.element = 6}, {.element = 6}}, {}, 2);
    ASSERT_TRUE(mol);
    for (ring_t *ring : {&mol->rings[0], &mol->rings[1]}) {
        ring->size = 4;
        ring->atoms[0] = 0;
        ring->atoms[1] = 1024;
        ring->atoms[2] = -1;
        ring->atoms[3] = INT32_MAX;
    }
    EXPECT_EQ(value_of(mol.get(), "BridgeAtoms"), 1.0);
}

// The long chain pushes the spiro atom to index 1,032: past the BridgeAtoms
// counters, not past SpiroCenters.
TEST_F(Complexity, SpiroAtomPastTheFirst1024Atoms) {
    const std::string tail = "C1CC12CC2";
    const struct {
        std::string smiles;
        double bridge_atoms;
    } cases[] = {
        {pathological::repeat("C", 1030) + tail, 0},
        {tail + pathological::repeat("C", 1030), 1},
    };
    for (const auto &c : cases) {
        test_support::molecule_ptr mol = test_support::parse_expecting_success(c.smiles);
        ASSERT_TRUE(mol);
        EXPECT_EQ(value_of(mol.get(), "BridgeAtoms"), c.bridge_atoms);
        EXPECT_EQ(value_of(mol.get(), "SpiroCenters"), 1.0);
        EXPECT_NEAR(value_of(mol.get(), "RingComplexity"), 3.3, 1e-12);
    }
}

// ---------------------------------------------------------------------------
// Ring membership and ring pairs straight from the ring atom lists, as the
// descriptors define them: the reference the indexed values must equal.

int64_t membership_by_scan(const molecule_t *mol, int32_t atom) {
    int64_t rings = 0;
    for (int32_t r = 0; r < mol->ring_count; ++r) rings += ring_lists_atom(mol->rings[r], atom);
    return rings;
}

int64_t spiro_centers_by_scan(const molecule_t *mol) {
    if (mol->ring_count < 2) return 0;
    int64_t count = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        if (atom.ring_count == 0 || membership_by_scan(mol, i) < 2) continue;
        bool shared = false;
        for (int32_t k = 0; k < atom.degree; ++k) {
            const int32_t n = atom.neighbors[k];
            if (mol->atoms[n].ring_count > 0 && membership_by_scan(mol, n) >= 2) shared = true;
        }
        count += !shared;
    }
    return count;
}

double ring_complexity_by_scan(const molecule_t *mol) {
    if (mol->ring_count == 0) return 0.0;
    int64_t sizes = 0, hetero = 0, pairs = 0;
    for (int32_t r = 0; r < mol->ring_count; ++r) {
        const ring_t &ring = mol->rings[r];
        sizes += ring.size;
        bool has_hetero = false;
        for (int32_t k = 0; k < ring.size; ++k) has_hetero |= mol->atoms[ring.atoms[k]].element != 6;
        hetero += has_hetero;
        for (int32_t s = r + 1; s < mol->ring_count; ++s) {
            bool share = false;
            for (int32_t k = 0; k < ring.size && !share; ++k) share = ring_lists_atom(mol->rings[s], ring.atoms[k]);
            pairs += share;
        }
    }
    return static_cast<double>(sizes) / mol->ring_count + 0.5 * static_cast<double>(hetero) +
           0.3 * static_cast<double>(pairs);
}

void expect_ring_topology_matches_scan(const molecule_t *mol) {
    descriptor_value_t value{};
    ASSERT_EQ(count_spiro_centers(mol, &value), 0);
    EXPECT_EQ(value.i, spiro_centers_by_scan(mol));
    ASSERT_EQ(ring_complexity(mol, &value), 0);
    EXPECT_EQ(value.d, ring_complexity_by_scan(mol));
}

TEST_F(Complexity, RingTopologyMatchesScanOnTheDataSets) {
    for_each_data_set_molecule([](const molecule_t *mol) { expect_ring_topology_matches_scan(mol); });
}

// Spiro-joined cyclohexanes, each spiro atom across its ring from the next.
std::string spiro_chain(int rings) {
    std::string text = "C1CCC2(CC1)";
    for (int k = 1; k < rings - 1; ++k) text += k % 2 ? "CCC3(CC2)" : "CCC2(CC3)";
    text += rings % 2 == 0 ? "CCCCC2" : "CCCCC3";
    return text;
}

// Up to 64 rings the ring bits of each atom fit one word (64 itself sets the
// top bit); beyond, the values come from the atom-to-ring index.  The scan
// costs rings squared, so a few hundred rings at most.
const std::vector<std::string> &many_ring_inputs() {
    static const std::vector<std::string> inputs = {
        pathological::polyacene(63), pathological::polyacene(64), pathological::polyacene(65),
        pathological::fragments("C1CCC2(C1)CCCC2", 32), spiro_chain(64), spiro_chain(300),
        pathological::polyacene(300), pathological::repeat("C1CC1", 400),
        pathological::fragments("C1CCC2(C1)CCCC2", 150), pathological::fragments("C12C3C4C1C5C2C3C45", 60),
        pathological::fragments("c1ccc2c(c1)oc1ccccc12", 100),
        // Few rings past 1,024 atoms.
        pathological::repeat("C", 1100) + "C1CC12CC2C1CCC1", pathological::fragments("C1CC12CC2", 3) + "." +
                                                                 pathological::repeat("C", 1100),
    };
    return inputs;
}

TEST_F(Complexity, RingTopologyMatchesScanOnManyRings) {
    for (const std::string &smiles : many_ring_inputs()) {
        SCOPED_TRACE(smiles.substr(0, 24));
        test_support::molecule_ptr mol = test_support::parse_expecting_success(smiles);
        ASSERT_TRUE(mol);
        expect_ring_topology_matches_scan(mol.get());
    }
}

// The index lookups without a built index scan the ring records (what a
// computation without memory for the index does): the same values.
TEST_F(Complexity, UnbuiltRingIndexGivesTheSameValues) {
    for (const std::string &smiles : many_ring_inputs()) {
        SCOPED_TRACE(smiles.substr(0, 24));
        test_support::molecule_ptr mol = test_support::parse_expecting_success(smiles);
        ASSERT_TRUE(mol);
        atom_ring_index built;
        ASSERT_TRUE(build_atom_ring_index(mol.get(), built));
        const atom_ring_index unbuilt;
        EXPECT_EQ(spiro_center_count(mol.get(), built), spiro_center_count(mol.get(), unbuilt));
        EXPECT_EQ(ring_pairs_sharing_atoms(mol.get(), built), ring_pairs_sharing_atoms(mol.get(), unbuilt));
        descriptor_value_t spiro{};
        ASSERT_EQ(count_spiro_centers(mol.get(), &spiro), 0);
        EXPECT_EQ(spiro.i, spiro_center_count(mol.get(), built));
    }
}

TEST_F(Complexity, LargeRingSystemsGiveTheirRepeatedUnitsValues) {
    struct large_case {
        std::string smiles;
        double spiro_centers, ring_complexity;
    };
    const large_case cases[] = {
        {pathological::repeat("C", 100000), 0, 0.0},
        {pathological::repeat("C1CC1", 33334), 0, 3.0},
        {pathological::repeat("c1ccncc1", 16667), 0, 6.0 + 0.5 * 16667},  // every ring a hetero ring
        {spiro_chain(2000), 1999, 6.0 + 0.3 * 1999},
        {pathological::polyacene(2000), 0, 6.0 + 0.3 * 1999},
    };
    for (const large_case &c : cases) {
        SCOPED_TRACE(c.smiles.substr(0, 24));
        test_support::molecule_ptr mol = test_support::parse_expecting_success(c.smiles);
        ASSERT_TRUE(mol);
        EXPECT_EQ(value_of(mol.get(), "SpiroCenters"), c.spiro_centers);
        EXPECT_NEAR(value_of(mol.get(), "RingComplexity"), c.ring_complexity, 1e-9);
    }
}

}  // namespace
