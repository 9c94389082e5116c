#include "descriptors/physchem/wildman_crippen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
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
// Typing of parsed molecules: rings, aromaticity and hydrogen counts as the
// parser leaves them.

molecule_ptr parse(const std::string &smiles) {
    char message[256] = "";
    molecule_ptr mol(smiles_to_molecule(smiles.c_str(), message, sizeof message));
    EXPECT_TRUE(mol) << smiles << ": " << message;
    return mol;
}

struct smiles_typing_case {
    const char *smiles;
    std::vector<int> types;  // in atom order
};

const smiles_typing_case smiles_typing_cases[] = {
    {"CCO", {1, 6, 45}},
    {"OC(C)=O", {51, 26, 1, 50}},                            // acetic acid
    {"CC(=O)OC", {1, 26, 49, 52, 5}},                        // ester: ether oxygen 52
    {"Oc1ccccc1", {46, 24, 23, 23, 23, 23, 23}},             // phenol
    {"c1ccc2ccccc2c1", {23, 23, 23, 25, 23, 23, 23, 23, 25, 23}},  // naphthalene fusion carbons
    {"c1ccncc1", {23, 23, 23, 37, 23, 23}},                  // pyridine
    {"c1cc[nH]c1", {23, 23, 23, 35, 23}},                    // pyrrole
    {"Nc1ccccc1", {34, 24, 23, 23, 23, 23, 23}},             // aniline
    {"CC(N)=O", {1, 26, 38, 49}},                            // acetamide
    {"CC#N", {1, 22, 41}},                                   // acetonitrile
    {"C[N+](=O)[O-]", {5, 40, 49, 56}},                      // nitromethane
    {"O=c1cc[nH]cc1", {49, 24, 23, 23, 35, 23, 23}},         // aromatic carbon with exocyclic C=O
    {"C1=CC=CC=C1", {23, 23, 23, 23, 23, 23}},               // Kekule ring perceived aromatic
    {"O=C1C=CC(=O)C=C1", {49, 26, 16, 16, 26, 49, 16, 16}},  // quinone stays Kekule
    {"CS(=O)(=O)N", {5, 59, 49, 49, 31}},
    {"OP(=O)(O)O", {45, 60, 49, 45, 45}},
    {"FC(F)(F)Cl", {61, 14, 61, 61, 62}},
    {"CS", {5, 57}},
    {"C", {1}},
    {"O", {45}},
    {"N", {44}},
    {"[H]", {27}},
    {"[H][H]", {29, 29}},
    {"*", {65}},
    {"B.[Si].[Se].[Na+]", {65, 65, 65, 65}},
};

TEST(WildmanCrippenTyping, ParsedMolecules) {
    for (const smiles_typing_case &c : smiles_typing_cases) {
        SCOPED_TRACE(c.smiles);
        molecule_ptr mol = parse(c.smiles);
        ASSERT_TRUE(mol);
        EXPECT_EQ(atom_types(mol.get()), c.types);
    }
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

TEST(WildmanCrippenLogP, ParsedMolecules) {
    struct smiles_logp_case {
        const char *smiles;
        double logp;
        int hydrogens_on_n_o, n_o_atoms, aromatic_atoms, rotatable_bonds;
    };
    const smiles_logp_case cases[] = {
        {"", 1.3924, 0, 0, 0, 0},
        {"c1ccccc1", 1.7898, 0, 0, 6, 0},
        {"CCO", 0.2410, 1, 1, 0, 0},
        {"O", -0.2502, 2, 1, 0, 0},
        {"[H]O[H]", -2.6790, 0, 1, 0, 0},
        // 1.3924 + 2*1.0723 + 2*1.1346 + 2*0.6256 - 12*0.3886 = 2.3942, + 2 rotatable bonds
        {"CCC=CCC", 2.5020, 0, 0, 0, 2},
        // the same bonds written with direction marks are not rotatable
        {"CC/C=C/CC", 2.3942, 0, 0, 0, 0},
        {"CC\\C=C\\CC", 2.3942, 0, 0, 0, 0},
        // 1.3924 + 8*0.8438 + 2*0.8701 - 8*0.5653 - 2*1.0047 - 2*0.2689: two rings, two groups of five
        {"c1ccc2ccccc2c1", 2.8134, 0, 0, 10, 0},
        // 1.3924 + 12*0.8438 - 10*0.5653 - 2*1.0047 - 2*0.2689 = 3.3178, + the written single bond
        {"c1ccccc1-c1ccccc1", 3.3717, 0, 0, 12, 1},
        {"c1ccccc1c1ccccc1", 3.3178, 0, 0, 12, 0},  // unwritten bond between aromatic atoms is aromatic
        // 2,2'-bifuran, two five-membered aromatic rings:
        // ((1.3924 + 8*0.8438 + 2*0.0090 - 6*0.5653 - 2*1.0047) - 2*0.2689) + 2*0.1247 + 0.0539
        {"o1cccc1-c1ccco1", 2.5251, 0, 2, 10, 1},
        // acetanilide: types 1, 26, 49, 38, 24 and 5*23; hydrogens 3*27, 1*29 (on N), 5*30;
        // (1.2144 + ((1.2680 - 1.0047) - 0.2689)) + 2*0.1247 + 2*0.0539 (C(=O)-N and N-c)
        {"CC(=O)Nc1ccccc1", 1.5660, 1, 2, 6, 2},
        // decalin: 8*1.1346 + 2*1.0277 - 18*0.3886 and two rings, no rotatable ring bond
        {"C1CCC2CCCCC2C1", 3.5204, 0, 0, 0, 0},
    };
    for (const smiles_logp_case &c : cases) {
        expect_logp({c.smiles, parse(c.smiles), c.logp, c.hydrogens_on_n_o, c.n_o_atoms, c.aromatic_atoms,
                     c.rotatable_bonds});
    }
}

// Over thousands of real molecules the model must follow measured logP; a
// misplaced contribution or a typing rule gone wrong shows up here first
// (the model gives r = 0.81 and a mean absolute error of 0.78 log units).
TEST(WildmanCrippenLogP, FollowsMeasuredLogPOfTheOperaSet) {
    std::ifstream in(std::string(ZARET_TEST_DATA_DIR) + "/logp_opera.csv");
    ASSERT_TRUE(in);
    std::string line;
    std::getline(in, line);  // header
    double sum_x = 0, sum_y = 0, sum_xx = 0, sum_yy = 0, sum_xy = 0, sum_abs_error = 0;
    int n = 0;
    while (std::getline(in, line)) {
        size_t comma = line.rfind(',');
        ASSERT_NE(comma, std::string::npos);
        molecule_ptr mol = parse(line.substr(0, comma));
        ASSERT_TRUE(mol);
        double x = wildman_crippen_logp(mol.get());
        double y = std::stod(line.substr(comma + 1));
        ASSERT_TRUE(std::isfinite(x)) << line;
        sum_x += x;
        sum_y += y;
        sum_xx += x * x;
        sum_yy += y * y;
        sum_xy += x * y;
        sum_abs_error += std::fabs(x - y);
        ++n;
    }
    ASSERT_GT(n, 13000);
    double r = (n * sum_xy - sum_x * sum_y) /
               std::sqrt((n * sum_xx - sum_x * sum_x) * (n * sum_yy - sum_y * sum_y));
    EXPECT_GT(r, 0.79);
    EXPECT_LT(sum_abs_error / n, 0.82);
}

TEST(WildmanCrippenLogP, ThroughTheRegistry) {
    descriptors_init();
    const descriptor_def_t *def = descriptor_get("WCLogP");
    ASSERT_NE(def, nullptr);
    EXPECT_STREQ(def->description, "Wildman-Crippen LogP (linear model)");
    EXPECT_EQ(def->category, 2);
    EXPECT_EQ(def->value_type, DESC_VALUE_DOUBLE);
    molecule_ptr mol = parse("CC(=O)Nc1ccccc1");
    ASSERT_TRUE(mol);
    descriptor_value_t value{};
    ASSERT_EQ(descriptor_compute(mol.get(), "WCLogP", &value), 0);
    EXPECT_EQ(value.d, wildman_crippen_logp(mol.get()));
    descriptors_cleanup();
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
    molecule_ptr mol = parse("c1ccccc1");
    descriptor_value_t value;
    value.d = 42.0;
    EXPECT_EQ(compute_wclogp(nullptr, &value), -1);
    EXPECT_EQ(value.d, 42.0);
    EXPECT_EQ(compute_wclogp(mol.get(), nullptr), -1);
}

}  // namespace
