#include "descriptors/constitutional/acid_base.h"

#include <gtest/gtest.h>

#include "descriptors/hand_built_molecule.h"

namespace {

constexpr int32_t C = 6, N = 7, O = 8, S = 16;

TEST(AtomHasDoubleBondTo, KekuleDoubleBondCountsAromaticBondDoesNot) {
    // Formaldehyde: H2C=O.
    molecule_ptr carbonyl = hand_built_molecule({{.element = C, .h_count = 2}, {.element = O}}, {{0, 1, BOND_DOUBLE}});
    ASSERT_TRUE(carbonyl);
    EXPECT_TRUE(atom_has_double_bond_to(carbonyl.get(), &carbonyl->atoms[0], O));
    EXPECT_TRUE(atom_has_double_bond_to(carbonyl.get(), &carbonyl->atoms[1], C));  // own element not tested
    EXPECT_FALSE(atom_has_double_bond_to(carbonyl.get(), &carbonyl->atoms[0], S));

    // The same pair joined by an aromatic bond does not count, nor does a
    // bond of type 2 get discounted by a stale aromatic flag.
    molecule_ptr aromatic = hand_built_molecule(
        {{.element = C, .aromatic = 1, .ring_count = 1}, {.element = O, .aromatic = 1, .ring_count = 1}},
        {{0, 1, BOND_AROMATIC, 1}});
    ASSERT_TRUE(aromatic);
    EXPECT_FALSE(atom_has_double_bond_to(aromatic.get(), &aromatic->atoms[0], O));
    aromatic->bonds[0].type = BOND_DOUBLE;  // type 2 with the aromatic flag still set
    EXPECT_TRUE(atom_has_double_bond_to(aromatic.get(), &aromatic->atoms[0], O));
}

TEST(AtomHasDoubleBondTo, WalksEveryListedBond) {
    // Acetamide-like carbon: single bond to N first, then C, then the C=O last.
    molecule_ptr mol = hand_built_molecule(
        {{.element = C}, {.element = N, .h_count = 2}, {.element = C, .h_count = 3}, {.element = O}},
        {{0, 1}, {0, 2}, {0, 3, BOND_DOUBLE}});
    ASSERT_TRUE(mol);
    EXPECT_TRUE(atom_has_double_bond_to(mol.get(), &mol->atoms[0], O));
    EXPECT_FALSE(atom_has_double_bond_to(mol.get(), &mol->atoms[0], N));  // single bond
    EXPECT_FALSE(atom_has_double_bond_to(mol.get(), &mol->atoms[1], C));
    for (int32_t type : {BOND_TRIPLE, BOND_UP, BOND_EXPLICIT_AROMATIC}) {
        mol->bonds[2].type = type;
        EXPECT_FALSE(atom_has_double_bond_to(mol.get(), &mol->atoms[0], O)) << "bond type " << type;
    }
}

TEST(AtomHasDoubleBondTo, ParsedRingsPerceivedAromaticHaveNoDoubleBonds) {
    struct parsed_case {
        const char *smiles;
        int32_t atom;
        int element;
        bool expected;
    };
    const parsed_case cases[] = {
        {"C1=CC=CC=C1", 0, C, false},  // Kekule benzene: ring bonds retyped aromatic
        {"C=CC=C", 0, C, true},
        {"O=C1C=CC(=O)C=C1", 1, O, true},  // quinone keeps its C=O
        {"O=C1C=CC(=O)C=C1", 2, C, true},
    };
    for (const parsed_case &c : cases) {
        char message[256] = "";
        molecule_ptr mol(smiles_to_molecule(c.smiles, message, sizeof message));
        ASSERT_TRUE(mol) << c.smiles << ": " << message;
        EXPECT_EQ(atom_has_double_bond_to(mol.get(), &mol->atoms[c.atom], c.element), c.expected) << c.smiles;
    }
}

TEST(AtomHasDoubleBondTo, AtomWithoutNeighbours) {
    molecule_ptr mol = hand_built_molecule({{.element = O, .h_count = 2}}, {});
    ASSERT_TRUE(mol);
    EXPECT_FALSE(atom_has_double_bond_to(mol.get(), &mol->atoms[0], O));
    EXPECT_FALSE(atom_has_double_bond_to(mol.get(), &mol->atoms[0], 0));
}

}  // namespace
