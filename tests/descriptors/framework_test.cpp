// Framework descriptors: the worked examples, ring-system numbering that
// follows ring order, the 64-bit complexity product and the block.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "descriptors/families.h"
#include "test_support.h"
#include "zaret.h"

namespace {

using test_support::parse_expecting_success;

// Tests the framework descriptors. frame_value initialises the registry, prefixes a short name
// with "Frame_", computes through descriptor_compute, flags a non-zero status and returns the
// double. The tests cover worked examples compared exactly, a hydrogen-only molecule, ring-system
// numbering that depends on the order of mol->rings, a complexity product beyond the 32-bit range,
// and values that must follow the molecule rather than its address. The ring-order test edits the
// rings array in place and calls molecule_renew_serial before computing.
double frame_value(const molecule_t *mol, const std::string &name) {
    descriptors_init();
    descriptor_value_t value;
    EXPECT_EQ(descriptor_compute(mol, ("Frame_" + name).c_str(), &value), 0) << name;
    return value.d;
}

struct molecule_case {
    const char *smiles;
    std::map<std::string, double> expected;
};

TEST(Framework, WorkedExamples) {
    descriptors_init();
    const molecule_case cases[] = {
        {"c1ccccc1", {{"RingSystems", 1}, {"MaxRingSize", 6}, {"MinRingSize", 6}, {"MeanRingSize", 6.0},
                      {"RingSizeVar", 0.0}, {"TotalRingAtoms", 6}, {"TotalRingBonds", 6}, {"NakedRings", 1},
                      {"Complexity", 1}, {"Compactness", 6.0}, {"MurckoScaffold", 6}, {"ScaffoldRatio", 1.0},
                      {"PeripherySize", 6}, {"TopoDiversity", 0.2},
                      {"Symmetry", 1.0 - (-std::log(1.0 + 1e-10)) / std::log(7.0)}}},
        {"Cc1ccccc1", {{"LinkerAtoms", 1}, {"ChainAtoms", 1}, {"TerminalChains", 1}, {"TerminalGroups", 1},
                       {"ChainDensity", 1.0 / 7.0}, {"RingChainRatio", 6.0}, {"Compactness", 3.5},
                       {"MurckoScaffold", 7}, {"SideChainAtoms", 0}, {"DecoratedRings", 1},
                       {"RingDecoration", 1.0}, {"TopoDiversity", 0.6}}},
        {"c1ccc2ccccc2c1", {{"RingSystems", 1}, {"FusedPairs", 1}, {"BridgeheadAtoms", 2}, {"CoreSize", 2},
                            {"PeripherySize", 8}, {"CorePeriphRatio", 0.25}, {"TotalRingAtoms", 10},
                            {"TotalRingBonds", 11}}},
        {"C1CCC2(C1)CCCCC2", {{"SpiroJunctions", 1}, {"FusedPairs", 0}, {"RingSystems", 2}, {"BridgeheadAtoms", 1},
                              {"MinRingSize", 5}, {"MaxRingSize", 6}, {"RingSizeRange", 1}, {"MeanRingSize", 5.5},
                              {"RingSizeVar", 0.25}}},
        {"c1ccccc1-c1ccccc1", {{"RingSystems", 2}, {"RingBridges", 1}, {"LinkerAtoms", 0}, {"NakedRings", 2},
                               {"Complexity", 2}}},
        {"CCCCCC", {{"ChainAtoms", 6}, {"TerminalChains", 2}, {"LinkerBonds", 5}, {"MeanLinkerLength", 2.5},
                    {"Compactness", 3.0}, {"Complexity", 0}, {"SideChainAtoms", 6}, {"SideChainRatio", 1.0},
                    {"MinRingSize", 0}, {"TopoDiversity", 0.4}}},
        {"OC(=O)C=C", {{"FunctionalAtoms", 2}, {"LinkerHetero", 2}, {"LinkerUnsaturation", 2}, {"BranchChains", 1}}},
        {"[H]C([H])([H])[H]", {{"LinkerHetero", 4}, {"ChainAtoms", 1}, {"TopoDiversity", 0.2}}},
    };
    for (const molecule_case &c : cases) {
        auto mol = parse_expecting_success(c.smiles);
        for (const auto &[name, expected] : c.expected) {
            // Exact equality holds because each expected value is a count or a ratio written with
            // the same double arithmetic.
            EXPECT_EQ(frame_value(mol.get(), name), expected) << c.smiles << " Frame_" << name;
        }
    }
    // The benzene Symmetry above is 1 minus a negative term, -log(1 + 1e-10) over log 7, so it
    // lies just above 1; this states that directly.
    EXPECT_GT(frame_value(parse_expecting_success("c1ccccc1").get(), "Symmetry"), 1.0);
}

TEST(Framework, HydrogenOnlyMoleculeIsZeroEverywhere) {
    descriptors_init();
    auto mol = parse_expecting_success("[H][H]");
    const descriptor_def_t *first = descriptor_get("Frame_RingSystems");
    ASSERT_NE(first, nullptr);
    // The 40 records are read by pointer offset from Frame_RingSystems, relying on one contiguous
    // run that ends at Frame_TerminalGroups.
    for (int k = 0; k < 40; ++k) {
        descriptor_value_t value;
        ASSERT_EQ(first[k].compute(mol.get(), &value), 0);
        EXPECT_EQ(value.d, 0.0) << first[k].name;
    }
    EXPECT_STREQ(first[39].name, "Frame_TerminalGroups");
}

// Rings R1, R3, R2 in that order, R2 fused to both: R2 takes R1's number
// while R1 is processed, R3 gets its own, and numbers are never merged.
TEST(Framework, RingSystemsFollowRingOrder) {
    descriptors_init();
    auto mol = parse_expecting_success("C1CC2CC3CCCCC3CC2CC1");  // three linearly fused six-rings
    ASSERT_EQ(mol->ring_count, 3);
    // Put the middle ring last.
    int middle = -1;
    for (int r = 0; r < 3; ++r) {
        int shared_atoms = 0;
        // In three linearly fused rings, the middle ring shares two atoms with each neighbour,
        // four in all, while each outer ring shares only two.
        for (int k = 0; k < mol->rings[r].size; ++k) shared_atoms += mol->atoms[mol->rings[r].atoms[k]].ring_count > 1;
        if (shared_atoms == 4) middle = r;
    }
    ASSERT_GE(middle, 0);
    // Reorders the rings to outer, outer, middle, the order the test name relies on.
    std::swap(mol->rings[middle], mol->rings[2]);
    molecule_renew_serial(mol.get());
    // All three rings are fused, yet only 2 systems result, while both fusions are still counted
    // as pairs.
    EXPECT_EQ(frame_value(mol.get(), "RingSystems"), 2);
    EXPECT_EQ(frame_value(mol.get(), "FusedPairs"), 2);
}

TEST(Framework, ComplexityIsA64BitProduct) {
    descriptors_init();
    std::string text;
    // The pieces are joined without dots, so each three-ring bonds to the next one and the whole
    // text is one connected molecule.
    for (int k = 0; k < 33334; ++k) text += "C1CC1";
    auto mol = parse_expecting_success(text);
    const double systems = frame_value(mol.get(), "RingSystems");
    const double linker_bonds = frame_value(mol.get(), "LinkerBonds");
    const double branch_chains = frame_value(mol.get(), "BranchChains");
    EXPECT_EQ(systems, 1000);
    // Complexity must equal (branch chains + 1) * (linker bonds + 1) * ring systems, read from the
    // same molecule.
    EXPECT_EQ(frame_value(mol.get(), "Complexity"), (branch_chains + 1) * (linker_bonds + 1) * systems);
    // The product passes 2147483647, so it has to be formed in 64-bit arithmetic to match the
    // double product above.
    EXPECT_GT(frame_value(mol.get(), "Complexity"), 2147483647.0);
}

TEST(Framework, BlockServesEachMoleculeItsOwnValues) {
    descriptors_init();
    auto a = parse_expecting_success("c1ccccc1");
    auto b = parse_expecting_success("CCCCCC");
    EXPECT_EQ(frame_value(a.get(), "RingSystems"), 1);
    EXPECT_EQ(frame_value(b.get(), "RingSystems"), 0);
    EXPECT_EQ(frame_value(a.get(), "MaxRingSize"), 6);
    // Freeing a lets the seven-ring molecule c be placed at a's address; c must still get its own
    // value, 7, rather than a's 6.
    a.reset();
    auto c = parse_expecting_success("C1CCCCCC1");
    EXPECT_EQ(frame_value(c.get(), "MaxRingSize"), 7);
    descriptor_value_t value;
    // A null molecule or a null output makes descriptor_compute return -1.
    EXPECT_EQ(descriptor_compute(nullptr, "Frame_MaxRingSize", &value), -1);
    EXPECT_EQ(descriptor_compute(c.get(), "Frame_MaxRingSize", nullptr), -1);
}

}  // namespace
