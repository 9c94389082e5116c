#include "core/aromaticity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/parser.h"
#include "core/rings.h"
#include "test_support.h"
#include "zaret.h"

namespace {

using test_support::molecule_ptr;

molecule_ptr parse(const std::string &smiles) { return test_support::parse_expecting_success(smiles); }

// Atoms and bonds only (the parser's own pass), without the post-processing.
molecule_ptr parse_tokens_only(const std::string &smiles) {
    parser_state state;
    molecule_ptr mol(molecule_new(0, 0));
    EXPECT_EQ(parse_smiles_tokens(&state, smiles.c_str(), mol.get()), ZARET_OK) << state.error;
    return mol;
}

std::vector<int32_t> h_counts(const molecule_t *mol) {
    std::vector<int32_t> out;
    for (int i = 0; i < mol->atom_count; ++i) out.push_back(mol->atoms[i].h_count);
    return out;
}

std::vector<int32_t> pi_electrons(const molecule_t *mol) {
    std::vector<int32_t> out;
    for (int i = 0; i < mol->atom_count; ++i) out.push_back(mol->atoms[i].pi_electrons);
    return out;
}

int aromatic_rings(const molecule_t *mol) {
    int count = 0;
    for (int r = 0; r < mol->ring_count; ++r) count += mol->rings[r].aromatic;
    return count;
}

// ---------------------------------------------------------------------------
// Whole rings: which pass the 4n+2 test, and the pi electrons and hydrogens
// that result.

struct ring_case {
    std::string smiles;
    int rings;
    int aromatic;
    std::vector<int32_t> pi;
    std::vector<int32_t> h;
};

TEST(Aromaticity, HueckelRingsAndTheirHydrogens) {
    const std::vector<ring_case> cases = {
        {"c1ccccc1", 1, 1, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}},
        {"C1=CC=CC=C1", 1, 1, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}},
        {"C1=NC=NC=N1", 1, 1, {1, 1, 1, 1, 1, 1}, {1, 0, 1, 0, 1, 0}},
        {"C1=CNC=C1", 1, 1, {1, 1, 2, 1, 1}, {1, 1, 1, 1, 1}},      // pyrrole: N gives its lone pair
        {"C1=COC=C1", 1, 1, {1, 1, 2, 1, 1}, {1, 1, 0, 1, 1}},      // furan
        {"C1=CSC=C1", 1, 1, {1, 1, 2, 1, 1}, {1, 1, 0, 1, 1}},      // thiophene
        {"c1cc[nH]c1", 1, 1, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},     // aromatic as written; [nH] keeps its 1
        {"c1ccncc1", 1, 1, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 0, 1, 1}},
        {"C1=CN=C1", 1, 0, {0, 0, 0, 0}, {1, 1, 0, 1}},             // 4 pi electrons
        {"C1=CC=CC=CC=C1", 1, 0, std::vector<int32_t>(8, 0), std::vector<int32_t>(8, 1)},
        {"C1=CCC=C1", 1, 0, {0, 0, 0, 0, 0}, {1, 1, 2, 1, 1}},      // saturated carbon: no ring pi bond
        {"O=C1NC=NC=N1", 1, 0, std::vector<int32_t>(7, 0), {0, 0, 1, 1, 0, 1, 0}},  // carbonyl carbon
        {"C1=CC=C[Si]=C1", 1, 0, std::vector<int32_t>(6, 0), {1, 1, 1, 1, 0, 1}},   // Si never qualifies
        {"c1cc[se]c1", 1, 1, {1, 1, 1, 0, 1}, {1, 1, 1, 0, 1}},     // aromatic as written, not tested
        // Fused Kekule systems become aromatic ring by ring.
        {"C1=CC=C2C=CC=CC2=C1", 2, 2, std::vector<int32_t>(10, 1), {1, 1, 1, 0, 1, 1, 1, 1, 0, 1}},
        // Indolizine: the five-membered ring passes first (the bridgehead N
        // gives 2), then the six-membered ring sees N and C aromatic.
        {"C1=CN2C=CC=C2C=C1", 2, 2, {1, 1, 2, 1, 1, 1, 1, 1, 1}, {1, 1, 0, 1, 1, 1, 0, 1, 1}},
        // Aromatic phosphorus and boron use one valence on the ring pi bond.
        {"c1ccpcc1", 1, 1, {1, 1, 1, 0, 1, 1}, {1, 1, 1, 0, 1, 1}},
        {"b1ccccc1", 1, 1, {0, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 1}},
        {"Cc1ccccc1", 1, 1, {0, 1, 1, 1, 1, 1, 1}, {3, 0, 1, 1, 1, 1, 1}},
    };
    for (const ring_case &c : cases) {
        SCOPED_TRACE(c.smiles);
        molecule_ptr mol = parse(c.smiles);
        ASSERT_NE(mol, nullptr);
        EXPECT_EQ(mol->ring_count, c.rings);
        EXPECT_EQ(aromatic_rings(mol.get()), c.aromatic);
        EXPECT_EQ(pi_electrons(mol.get()), c.pi);
        EXPECT_EQ(h_counts(mol.get()), c.h);
        for (int r = 0; r < mol->ring_count; ++r) {
            const ring_t &ring = mol->rings[r];
            for (int i = 0; i < ring.size; ++i) {
                EXPECT_EQ(mol->atoms[ring.atoms[i]].aromatic, ring.aromatic) << "ring " << r;
                if (ring.aromatic) {
                    EXPECT_EQ(mol->bonds[ring.bonds[i]].type, BOND_AROMATIC) << "ring " << r;
                }
            }
        }
    }
}

// Lower-case atoms of rings that perception leaves non-aromatic (a written
// "-" or "=" splits the fused system, or the ring has no 4n+2 count): a
// carbon or nitrogen still counts the double bond its aromatic bonds stand
// for, unless a written "=" is that double bond.  Which rings and bonds
// are aromatic stays as perceived.
TEST(Aromaticity, LowerCaseAtomsOfRingsNotPerceivedAromatic) {
    const std::vector<ring_case> cases = {
        {"c1ccc2cccc-2cc1", 2, 0, std::vector<int32_t>(10, 0), {1, 1, 1, 0, 1, 1, 1, 0, 1, 1}},  // azulene
        // The five-membered ring, written in lower case only, is aromatic as written.
        {"c1cc=c2cccc2cc1", 2, 1, {0, 0, 0, 1, 1, 1, 1, 1, 0, 0}, {1, 1, 1, 0, 1, 1, 1, 0, 1, 1}},
        // 3-methyladenine: the six-membered ring is aromatic, the imidazole
        // ring is not; its nitrogens with two ring bonds take no hydrogen.
        {"Nc1ncn(C)c2ncnc1-2", 2, 1, {0, 1, 1, 1, 1, 0, 1, 0, 0, 0, 1}, {2, 0, 0, 1, 0, 3, 0, 0, 1, 0, 0}},
        // Xanthen-3-one: the pyran ring (7 pi electrons) is not aromatic; its
        // oxygen keeps what it had.
        {"O=c1ccc2cc3ccccc3oc-2c1", 3, 2, {0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 1},
         {0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 0, 0, 0, 1}},
        {"c1=cc=cc=cc=c1", 1, 0, std::vector<int32_t>(8, 0), std::vector<int32_t>(8, 1)},  // every "=" written
        {"c1cccc-1", 1, 0, std::vector<int32_t>(5, 0), std::vector<int32_t>(5, 1)},
        // A bracket atom keeps its written count.
        {"[cH2]1ccc2cccc-2cc1", 2, 0, std::vector<int32_t>(10, 0), {2, 1, 1, 0, 1, 1, 1, 0, 1, 1}},
    };
    for (const ring_case &c : cases) {
        SCOPED_TRACE(c.smiles);
        molecule_ptr mol = parse(c.smiles);
        molecule_ptr written = parse_tokens_only(c.smiles);
        ASSERT_TRUE(mol && written);
        EXPECT_EQ(mol->ring_count, c.rings);
        EXPECT_EQ(aromatic_rings(mol.get()), c.aromatic);
        EXPECT_EQ(pi_electrons(mol.get()), c.pi);
        EXPECT_EQ(h_counts(mol.get()), c.h);
        // Bonds on no aromatic ring keep their written types.
        std::vector<bool> on_aromatic_ring(static_cast<size_t>(mol->bond_count), false);
        for (int r = 0; r < mol->ring_count; ++r)
            for (int i = 0; i < mol->rings[r].size && mol->rings[r].aromatic; ++i)
                on_aromatic_ring[static_cast<size_t>(mol->rings[r].bonds[i])] = true;
        for (int b = 0; b < mol->bond_count; ++b)
            if (!on_aromatic_ring[static_cast<size_t>(b)]) {
                EXPECT_EQ(mol->bonds[b].type, written->bonds[b].type) << "bond " << b;
            }
    }
}

TEST(Aromaticity, PerceivedBondsKeepTheirWrittenFlag) {
    molecule_ptr kekule = parse("C1=NC=NC=N1");
    molecule_ptr written = parse("c1ncncn1");
    for (int b = 0; b < 6; ++b) {
        EXPECT_EQ(kekule->bonds[b].type, BOND_AROMATIC);
        EXPECT_EQ(kekule->bonds[b].aromatic, 0);
        EXPECT_EQ(kekule->bonds[b].in_ring, 1);
        EXPECT_EQ(written->bonds[b].type, BOND_AROMATIC);
        EXPECT_EQ(written->bonds[b].aromatic, 1);
    }
}

TEST(Aromaticity, SecondPassIsANoOp) {
    for (const char *smiles : {"C1=CN2C=CC=C2C=C1", "C1=CC=C2C=CC=CC2=C1", "c1ccpcc1", "C1=CN=C1", "c1ccc2cccc-2cc1",
                               "Nc1ncn(C)c2ncnc1-2"}) {
        SCOPED_TRACE(smiles);
        molecule_ptr mol = parse(smiles);
        const std::vector<int32_t> pi = pi_electrons(mol.get());
        const std::vector<int32_t> h = h_counts(mol.get());
        const int aromatic = aromatic_rings(mol.get());
        EXPECT_EQ(molecule_perceive_aromaticity(mol.get()), ZARET_OK);
        molecule_compute_implicit_h(mol.get());
        EXPECT_EQ(pi_electrons(mol.get()), pi);
        EXPECT_EQ(h_counts(mol.get()), h);
        EXPECT_EQ(aromatic_rings(mol.get()), aromatic);
    }
}

TEST(Aromaticity, PerceivesRingsWhenNotYetPerceived) {
    molecule_ptr mol = parse_tokens_only("C1=CC=CC=C1");
    ASSERT_EQ(mol->rings_perceived, 0);
    ASSERT_EQ(mol->ring_count, 0);
    EXPECT_EQ(molecule_perceive_aromaticity(mol.get()), ZARET_OK);
    EXPECT_EQ(mol->rings_perceived, 1);
    ASSERT_EQ(mol->ring_count, 1);
    EXPECT_EQ(mol->rings[0].aromatic, 1);
    EXPECT_EQ(molecule_perceive_aromaticity(nullptr), ZARET_ERROR_INVALID_INPUT);
}

// ---------------------------------------------------------------------------
// The hydrogen count.

struct hydrogen_case {
    std::string smiles;
    std::vector<int32_t> h;
};

TEST(Aromaticity, HydrogenCounts) {
    const std::vector<hydrogen_case> cases = {
        {"C", {4}},
        {"CO", {3, 1}},
        {"N(C)(C)(C)C", {0, 3, 3, 3, 3}},   // only the first valence counts: never 5 for N
        {"CN(=O)=O", {3, 0, 0, 0}},
        {"CS(=O)(=O)C", {3, 0, 0, 0, 3}},
        {"C#N", {1, 0}},
        {"[NH4+]", {4}},                    // bracket counts are kept as written
        {"[CH2]", {2}},
        {"[C]", {0}},
        {"[Na+].[Cl-]", {0, 0}},
        {"*", {0}},
        {"[*]", {0}},
        {"*C", {0, 3}},
        {"FBr", {0, 0}},
        {"C/C=C/C", {3, 1, 1, 3}},          // directional bonds count 1
    };
    for (const hydrogen_case &c : cases) {
        SCOPED_TRACE(c.smiles);
        molecule_ptr mol = parse(c.smiles);
        ASSERT_NE(mol, nullptr);
        EXPECT_EQ(h_counts(mol.get()), c.h);
    }
}

TEST(Aromaticity, ChargeAndValenceOfAtomsWithoutBrackets) {
    // Charges reach unbracketed atoms only through later edits (neutralizing).
    molecule_ptr mol = parse("N");
    mol->atoms[0].formal_charge = 1;
    molecule_compute_implicit_h(mol.get());
    EXPECT_EQ(mol->atoms[0].h_count, 4);
    mol->atoms[0].formal_charge = -5;   // base below 0 counts as 0
    molecule_compute_implicit_h(mol.get());
    EXPECT_EQ(mol->atoms[0].h_count, 0);
    mol->atoms[0].formal_charge = 0;
    mol->atoms[0].element = 26;         // outside the organic subset: no implicit hydrogens
    molecule_compute_implicit_h(mol.get());
    EXPECT_EQ(mol->atoms[0].h_count, 0);
    mol->atoms[0].element = 500;        // no such element
    molecule_compute_implicit_h(mol.get());
    EXPECT_EQ(mol->atoms[0].h_count, 0);
    molecule_compute_implicit_h(nullptr);
}

TEST(Aromaticity, FirstPassCountsBeforePiElectronsAreKnown) {
    // At the end of parsing an aromatic carbon has no pi electrons yet, so
    // it gets 2; the pass after perception gives 1.
    molecule_ptr tokens = parse_tokens_only("c1ccccc1");
    EXPECT_EQ(tokens->atoms[0].h_count, 2);
    molecule_ptr full = parse("c1ccccc1");
    EXPECT_EQ(full->atoms[0].h_count, 1);
    // Before rings are perceived nothing is known of a lower-case atom's ring either.
    molecule_ptr azulene = parse_tokens_only("c1ccc2cccc-2cc1");
    EXPECT_EQ(azulene->atoms[0].h_count, 2);
    // Aromatic P and B need no pi electrons for their count.
    molecule_ptr phosphinine = parse_tokens_only("c1ccpcc1");
    EXPECT_EQ(phosphinine->atoms[3].h_count, 0);
}

// ---------------------------------------------------------------------------
// The single-ring operations on their own.

TEST(Aromaticity, PiElectronsOfOneAtom) {
    molecule_ptr mol = parse("C1=CNC=C1");
    const ring_t *ring = &mol->rings[0];
    EXPECT_EQ(atom_pi_electrons(mol.get(), -1, ring), 0);
    EXPECT_EQ(atom_pi_electrons(mol.get(), mol->atom_count, ring), 0);
    EXPECT_EQ(atom_pi_electrons(nullptr, 0, ring), 0);
    EXPECT_EQ(atom_pi_electrons(mol.get(), 0, nullptr), 0);

    // A ring double bond counts only to an atom of that ring.
    molecule_ptr exo = parse_tokens_only("C=C1CCC1");
    ASSERT_EQ(molecule_find_rings(exo.get()), ZARET_OK);
    ASSERT_EQ(exo->ring_count, 1);
    EXPECT_EQ(atom_pi_electrons(exo.get(), 1, &exo->rings[0]), 0);
    EXPECT_FALSE(ring_is_hueckel_aromatic(exo.get(), &exo->rings[0]));

    // Phosphorus gives nothing; oxygen and sulfur 2 whatever their bonds.
    molecule_ptr hetero = parse_tokens_only("P1=COC=C1");
    ASSERT_EQ(molecule_find_rings(hetero.get()), ZARET_OK);
    EXPECT_EQ(atom_pi_electrons(hetero.get(), 0, &hetero->rings[0]), 0);
    EXPECT_EQ(atom_pi_electrons(hetero.get(), 2, &hetero->rings[0]), 2);
    EXPECT_FALSE(ring_is_hueckel_aromatic(hetero.get(), &hetero->rings[0]));  // 1+2+1+1 = 5
}

TEST(Aromaticity, HueckelTestRejectsDegenerateRings) {
    molecule_ptr mol = parse("C1=CC=CC=C1");
    ring_t empty{};
    EXPECT_FALSE(ring_is_hueckel_aromatic(mol.get(), &empty));
    EXPECT_FALSE(ring_is_hueckel_aromatic(mol.get(), nullptr));
    EXPECT_FALSE(ring_is_hueckel_aromatic(nullptr, &mol->rings[0]));
    EXPECT_TRUE(ring_is_hueckel_aromatic(mol.get(), &mol->rings[0]));
}

}  // namespace
