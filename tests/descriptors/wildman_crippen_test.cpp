#include "descriptors/physchem/wildman_crippen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "descriptors/families.h"
#include "descriptors/hand_built_molecule.h"

namespace {

constexpr int32_t H = 1, C = 6, N = 7, O = 8, F = 9, S = 16;

std::vector<int> atom_types(const molecule_t *mol) {
    std::vector<int> types;
    for (int32_t i = 0; i < mol->atom_count; ++i) types.push_back(crippen_atom_type_logp(mol, i));
    return types;
}

// ---------------------------------------------------------------------------
// Typing rules on molecules built record by record, so that each rule is
// reached with exactly the hydrogen counts, flags and bond types it names.

struct hand_built_case {
    const char *name;
    std::vector<atom_spec> atoms;
    std::vector<bond_spec> bonds;
    std::vector<int> types;
};

// A carbon with the given total hydrogens bonded to `carbons` methyl groups and
// `fluorines` fluorine atoms; the expected types list the centre first (the
// methyl groups see only a carbon, so they stay 1).
hand_built_case substituted_carbon(const char *name, int32_t hydrogens, int carbons, int fluorines,
                                   int centre_type) {
    hand_built_case c{name, {{.element = C, .h_count = hydrogens}}, {}, {centre_type}};
    for (int k = 0; k < carbons; ++k) {
        c.atoms.push_back({.element = C, .h_count = 3});
        c.bonds.push_back({0, static_cast<int32_t>(c.atoms.size()) - 1});
        c.types.push_back(1);
    }
    for (int k = 0; k < fluorines; ++k) {
        c.atoms.push_back({.element = F});
        c.bonds.push_back({0, static_cast<int32_t>(c.atoms.size()) - 1});
        c.types.push_back(61);
    }
    return c;
}

std::vector<hand_built_case> hand_built_cases() {
    std::vector<hand_built_case> cases = {
        // Saturated carbons without hetero neighbours (methyl groups around them are 1).
        substituted_carbon("methane", 4, 0, 0, 1),
        substituted_carbon("methylene", 2, 2, 0, 2),
        substituted_carbon("methine", 1, 3, 0, 3),
        substituted_carbon("quaternary carbon", 0, 4, 0, 4),
        // Saturated carbons with hetero neighbours: hydrogens, then carbon neighbours.
        substituted_carbon("fluoromethane", 3, 0, 1, 5),
        substituted_carbon("CH2 with a carbon and F", 2, 1, 1, 6),
        substituted_carbon("CH with two carbons and F", 1, 2, 1, 7),
        substituted_carbon("C with three carbons and F", 0, 3, 1, 8),
        substituted_carbon("difluoromethane", 2, 0, 2, 9),
        substituted_carbon("CH with one carbon and two F", 1, 1, 2, 10),
        substituted_carbon("C with two carbons and two F", 0, 2, 2, 11),
        substituted_carbon("fluoroform", 1, 0, 3, 12),
        substituted_carbon("C with one carbon and three F", 0, 1, 3, 13),
        substituted_carbon("tetrafluoromethane", 0, 0, 4, 14),
        substituted_carbon("CH4 group with a fluorine (H beyond 3)", 4, 0, 1, 14),
        {"ethene", {{.element = C, .h_count = 2}, {.element = C, .h_count = 2}}, {{0, 1, BOND_DOUBLE}}, {15, 15}},
        {"isobutene centre",
         {{.element = C, .h_count = 2}, {.element = C}, {.element = C, .h_count = 3}, {.element = C, .h_count = 3}},
         {{0, 1, BOND_DOUBLE}, {1, 2}, {1, 3}},
         {15, 17, 1, 1}},
        {"propene", {{.element = C, .h_count = 2}, {.element = C, .h_count = 1}, {.element = C, .h_count = 3}},
         {{0, 1, BOND_DOUBLE}, {1, 2}}, {15, 16, 1}},
        {"vinyl fluoride", {{.element = F}, {.element = C, .h_count = 1}, {.element = C, .h_count = 2}},
         {{0, 1}, {1, 2, BOND_DOUBLE}}, {61, 18, 15}},
        {"1,1-difluoroethene", {{.element = C}, {.element = F}, {.element = F}, {.element = C, .h_count = 2}},
         {{0, 1}, {0, 2}, {0, 3, BOND_DOUBLE}}, {19, 61, 61, 15}},
        {"imine carbon without carbon neighbours", {{.element = C}, {.element = F}, {.element = F}, {.element = N, .h_count = 1}},
         {{0, 1}, {0, 2}, {0, 3, BOND_DOUBLE}}, {20, 61, 61, 32}},
        {"N-methyl methanimine", {{.element = C, .h_count = 3}, {.element = N}, {.element = C, .h_count = 2}},
         {{0, 1}, {1, 2, BOND_DOUBLE}}, {5, 44, 20}},
        // The carbonyl test comes before the triple-bond test.
        {"carbonyl carbon with a triple bond", {{.element = O}, {.element = C}, {.element = C, .h_count = 1}},
         {{0, 1, BOND_DOUBLE}, {1, 2, BOND_TRIPLE}}, {49, 26, 21}},
        {"thioformaldehyde", {{.element = C, .h_count = 2}, {.element = S}}, {{0, 1, BOND_DOUBLE}}, {26, 59}},
        // An aromatic carbon with an exocyclic C=O stays in the aromatic rule.
        {"aromatic carbon with exocyclic oxygen",
         {{.element = C, .aromatic = 1, .ring_count = 1},
          {.element = C, .h_count = 1, .aromatic = 1, .ring_count = 1},
          {.element = C, .h_count = 1, .aromatic = 1, .ring_count = 1},
          {.element = O}},
         {{0, 1, BOND_AROMATIC, 1}, {0, 2, BOND_AROMATIC, 1}, {0, 3, BOND_DOUBLE}},
         {24, 23, 23, 49}},
        // A bond of aromatic type is no double bond, even between atoms not flagged aromatic.
        {"aromatic-typed bond between plain carbons", {{.element = C, .h_count = 2}, {.element = C, .h_count = 2}},
         {{0, 1, BOND_AROMATIC}}, {2, 2}},
        // Nitrogen.
        {"ammonium", {{.element = N, .h_count = 4, .formal_charge = 1}}, {}, {44}},
        {"tetramethylammonium",
         {{.element = N, .formal_charge = 1}, {.element = C, .h_count = 3}, {.element = C, .h_count = 3},
          {.element = C, .h_count = 3}, {.element = C, .h_count = 3}},
         {{0, 1}, {0, 2}, {0, 3}, {0, 4}},
         {39, 5, 5, 5, 5}},
        {"methylamine", {{.element = C, .h_count = 3}, {.element = N, .h_count = 2}}, {{0, 1}}, {5, 31}},
        {"dimethylamine", {{.element = C, .h_count = 3}, {.element = N, .h_count = 1}, {.element = C, .h_count = 3}},
         {{0, 1}, {1, 2}}, {5, 32, 5}},
        {"trimethylamine",
         {{.element = N}, {.element = C, .h_count = 3}, {.element = C, .h_count = 3}, {.element = C, .h_count = 3}},
         {{0, 1}, {0, 2}, {0, 3}},
         {33, 5, 5, 5}},
        {"N-methyl aromatic amine",
         {{.element = N, .h_count = 1}, {.element = C, .aromatic = 1, .ring_count = 1}, {.element = C, .h_count = 3}},
         {{0, 1}, {0, 2}}, {35, 24, 5}},
        {"N,N-dimethyl aromatic amine",
         {{.element = N}, {.element = C, .aromatic = 1, .ring_count = 1}, {.element = C, .h_count = 3},
          {.element = C, .h_count = 3}},
         {{0, 1}, {0, 2}, {0, 3}},
         {36, 24, 5, 5}},
        // Oxygen: the first carbon neighbour that is aromatic or a carbonyl decides.
        {"hydroxyl passing over a plain carbon",
         {{.element = O, .h_count = 1, .formal_charge = 1}, {.element = C, .h_count = 3}, {.element = C, .h_count = 1},
          {.element = O}},
         {{0, 1}, {0, 2}, {2, 3, BOND_DOUBLE}},
         {51, 5, 26, 50}},
        {"dimethyl ether", {{.element = C, .h_count = 3}, {.element = O}, {.element = C, .h_count = 3}},
         {{0, 1}, {1, 2}}, {5, 47, 5}},
        {"aromatic oxygen", {{.element = O, .aromatic = 1, .ring_count = 1}}, {}, {48}},
        // Sulfur.
        {"hydrogen sulfide", {{.element = S, .h_count = 2}}, {}, {57}},
        {"dimethyl sulfide", {{.element = C, .h_count = 3}, {.element = S}, {.element = C, .h_count = 3}},
         {{0, 1}, {1, 2}}, {5, 58, 5}},
        // Hydrogen atoms take the class of their neighbour's implicit hydrogens.
        {"hydrogen atom on a plain carbon", {{.element = C, .h_count = 3}, {.element = H}}, {{0, 1}}, {1, 27}},
        {"hydrogen atom on a carbon with a hetero neighbour",
         {{.element = C, .h_count = 2}, {.element = F}, {.element = H}}, {{0, 1}, {0, 2}}, {5, 61, 28}},
        {"hydrogen atom on an aromatic carbon",
         {{.element = C, .aromatic = 1, .ring_count = 1}, {.element = C, .h_count = 1, .aromatic = 1, .ring_count = 1},
          {.element = C, .h_count = 1, .aromatic = 1, .ring_count = 1}, {.element = H}},
         {{0, 1, BOND_AROMATIC, 1}, {0, 2, BOND_AROMATIC, 1}, {0, 3}},
         {23, 23, 23, 30}},
        {"hydrogen atoms on oxygen", {{.element = O}, {.element = H}, {.element = H}}, {{0, 1}, {0, 2}}, {45, 29, 29}},
        {"lone hydrogen atom", {{.element = H}}, {}, {27}},
        // Elements outside the dispatch table, "*" included.
        {"other elements",
         {{.element = 0}, {.element = 5}, {.element = 14}, {.element = 34}, {.element = 11}, {.element = 26},
          {.element = 15}, {.element = 17}, {.element = 35}, {.element = 53}},
         {},
         {65, 65, 65, 65, 65, 65, 60, 62, 63, 64}},
        {"star counts as a hetero neighbour", {{.element = 0}, {.element = C, .h_count = 3}}, {{0, 1}}, {65, 5}},
    };
    return cases;
}

TEST(WildmanCrippenTyping, RulesOnHandBuiltMolecules) {
    for (const hand_built_case &c : hand_built_cases()) {
        SCOPED_TRACE(c.name);
        molecule_ptr mol = hand_built_molecule(c.atoms, c.bonds);
        ASSERT_TRUE(mol);
        EXPECT_EQ(atom_types(mol.get()), c.types);
    }
}

TEST(WildmanCrippenTyping, ImplicitHydrogenClasses) {
    molecule_ptr mol = hand_built_molecule(
        {{.element = C, .h_count = 3}, {.element = C, .h_count = 2}, {.element = O, .h_count = 1},
         {.element = C, .h_count = 1, .aromatic = 1, .ring_count = 1}, {.element = N, .h_count = 2}},
        {{0, 1}, {1, 2}, {3, 4}});
    ASSERT_TRUE(mol);
    const int expected[] = {27, 28, 29, 30, 29};
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        EXPECT_EQ(crippen_implicit_h_type(mol.get(), &mol->atoms[i]), expected[i]) << "atom " << i;
    }
}

TEST(WildmanCrippenTyping, NeighbourCounts) {
    // C bonded to F, "*", another C and a hydrogen atom.
    molecule_ptr mol = hand_built_molecule(
        {{.element = C}, {.element = F}, {.element = 0}, {.element = C, .h_count = 3}, {.element = H}},
        {{0, 1}, {0, 2}, {0, 3}, {0, 4}});
    ASSERT_TRUE(mol);
    EXPECT_EQ(count_heavy_neighbors(mol.get(), &mol->atoms[0]), 3);
    EXPECT_EQ(count_heavy_hetero_neighbors(mol.get(), &mol->atoms[0]), 2);
    EXPECT_EQ(count_heavy_neighbors(mol.get(), &mol->atoms[4]), 1);
    EXPECT_EQ(count_heavy_hetero_neighbors(mol.get(), &mol->atoms[3]), 0);
}

// ---------------------------------------------------------------------------
// The linear model.

struct logp_case {
    const char *name;
    molecule_ptr mol;
    double logp;
    int hydrogens_on_n_o, n_o_atoms, aromatic_atoms, rotatable_bonds;
};

// Every expected value is a sum of four-decimal constants times integers, so
// it is exact in decimal and the computed double lies within rounding of it.
constexpr double LOGP_TOLERANCE = 1e-9;

void expect_logp(const logp_case &c) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.mol);
    int hno = -1, no = -1, ar = -1, rot = -1;
    double with_counts = wildman_crippen_logp_counts(c.mol.get(), &hno, &no, &ar, &rot);
    EXPECT_NEAR(with_counts, c.logp, LOGP_TOLERANCE);
    EXPECT_EQ(hno, c.hydrogens_on_n_o);
    EXPECT_EQ(no, c.n_o_atoms);
    EXPECT_EQ(ar, c.aromatic_atoms);
    EXPECT_EQ(rot, c.rotatable_bonds);
    descriptor_value_t value{};
    ASSERT_EQ(compute_wclogp(c.mol.get(), &value), 0);
    EXPECT_EQ(value.d, with_counts);  // one computation behind both entry points
    EXPECT_EQ(wildman_crippen_logp(c.mol.get()), with_counts);
}

// Butane, with its middle bond written plain or with a direction mark.
molecule_ptr hand_built_butane(int32_t middle_bond_type) {
    return hand_built_molecule({{.element = C, .h_count = 3}, {.element = C, .h_count = 2},
                                {.element = C, .h_count = 2}, {.element = C, .h_count = 3}},
                               {{0, 1}, {1, 2, middle_bond_type}, {2, 3}});
}

TEST(WildmanCrippenLogP, HandBuiltMolecules) {
    logp_case cases[] = {
        {"no atoms", hand_built_molecule({}, {}), 1.3924, 0, 0, 0, 0},
        // 1.3924 + 0.8438*6 - 0.5653*6 - 1.0047 - 0.2689
        {"benzene", hand_built_benzene(), 1.7898, 0, 0, 6, 0},
        {"ethanol",
         hand_built_molecule({{.element = C, .h_count = 3}, {.element = C, .h_count = 2}, {.element = O, .h_count = 1}},
                             {{0, 1}, {1, 2}}),
         0.2410, 1, 1, 0, 0},
        {"water as one atom", hand_built_molecule({{.element = O, .h_count = 2}}, {}), -0.2502, 2, 1, 0, 0},
        {"water with hydrogen atoms",
         hand_built_molecule({{.element = H}, {.element = O}, {.element = H}}, {{0, 1}, {1, 2}}), -2.6790, 0, 1, 0, 0},
        // 1.3924 + 2*1.0723 + 2*1.1346 - 10*0.3886 = 1.9202, plus one rotatable bond.
        {"butane", hand_built_butane(BOND_SINGLE), 1.9741, 0, 0, 0, 1},
        {"butane, middle bond written with a slash", hand_built_butane(BOND_UP), 1.9202, 0, 0, 0, 0},
        {"butane, middle bond written with a backslash", hand_built_butane(BOND_DOWN), 1.9202, 0, 0, 0, 0},
    };
    for (const logp_case &c : cases) expect_logp(c);
}

// Lone aromatic carbons (type 23, no hydrogens): only whole groups of five
// aromatic atoms take the aromatic correction.
molecule_ptr lone_aromatic_carbons(int count) {
    return hand_built_molecule(std::vector<atom_spec>(count, atom_spec{.element = C, .aromatic = 1}), {});
}

TEST(WildmanCrippenLogP, AromaticCorrectionPerWholeGroupOfFive) {
    logp_case cases[] = {
        {"four aromatic atoms", lone_aromatic_carbons(4), 1.3924 + 4 * 0.8438, 0, 0, 4, 0},
        {"five aromatic atoms", lone_aromatic_carbons(5), 1.3924 + 5 * 0.8438 - 0.2689, 0, 0, 5, 0},
        {"nine aromatic atoms", lone_aromatic_carbons(9), 1.3924 + 9 * 0.8438 - 0.2689, 0, 0, 9, 0},
        {"ten aromatic atoms", lone_aromatic_carbons(10), 1.3924 + 10 * 0.8438 - 2 * 0.2689, 0, 0, 10, 0},
    };
    for (const logp_case &c : cases) expect_logp(c);
}

TEST(WildmanCrippenLogP, NullArgumentsWriteNothing) {
    molecule_ptr mol = hand_built_benzene();
    descriptor_value_t value;
    value.d = 42.0;
    EXPECT_EQ(compute_wclogp(nullptr, &value), -1);
    EXPECT_EQ(value.d, 42.0);
    EXPECT_EQ(compute_wclogp(mol.get(), nullptr), -1);
}

}  // namespace
