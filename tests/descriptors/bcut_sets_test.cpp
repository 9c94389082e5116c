/*
 * Tests the two BCUT descriptor families, each eight property letters with six eigenvalue slots
 * (hi1, hi2, hi3, lo1, lo2, lo3). Values are checked both through descriptor_compute by name and
 * through the block routines bcut_set1_compute_all and bcut_set2_compute_all. Worked eigenvalues
 * for ethanol, ethane, carbon pairs and benzene check the numbers, and property_of calls the
 * per-atom property functions directly on the heavy atoms. Further tests cover registry order and
 * descriptions, zero blocks for tiny molecules, the per-thread caches keyed by molecule serial,
 * and allocation failure.
 */
#include "descriptors/topological/bcut_sets.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/scratch.h"
#include "descriptors/hand_built_molecule.h"
#include "descriptors/memory_failure.h"
#include "test_support.h"

namespace {

// Atomic numbers used in atom_spec entries of hand-built molecules.
constexpr int32_t C = 6, N = 7, O = 8, S = 16;

// Looks the descriptor up by name; the -12345 preset makes a failed call also show up as a wrong
// value rather than as whatever the stack held.
double value_of(const molecule_t *mol, const std::string &name) {
    descriptor_value_t value;
    value.d = -12345.0;
    EXPECT_EQ(descriptor_compute(mol, name.c_str(), &value), 0) << name;
    return value.d;
}

// SetUpTestSuite fills the registry once before the first test of the suite, so every lookup by
// name below can find its descriptor.
class BcutSets : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
};

// hi1, hi2, hi3 of a three-heavy-atom molecule, whose lo1, lo2, lo3 are the
// same three in reverse.
struct triple_case {
    // Property letters appended to "BCUT" to form each name, such as "ea" for BCUTea_hi1.
    const char *letters;
    // hi1, hi2, hi3 in that order, largest first.
    std::array<double, 3> highest;
};

// The endings list lo3, lo2, lo1 after the hi slots, so s % 3 maps both halves onto highest: with
// three eigenvalues e1 > e2 > e3, lo1 is e3 and lo3 is e1. For ethanol, BCUTm_lo1 is 11.909794 and
// BCUTm_lo3 is 16.001509.
void expect_triples(const molecule_t *mol, const std::vector<triple_case> &cases) {
    for (const triple_case &c : cases) {
        const std::string base = std::string("BCUT") + c.letters;
        const char *endings[] = {"_hi1", "_hi2", "_hi3", "_lo3", "_lo2", "_lo1"};
        for (int s = 0; s < 6; ++s) {
            EXPECT_NEAR(value_of(mol, base + endings[s]), c.highest[static_cast<size_t>(s % 3)], 1e-6)
                << base + endings[s];
        }
    }
}

// The d and a triples are equal because ethanol's only donor is also its only acceptor, the
// oxygen, so both diagonals are (0, 0, 1) in atom order C, C, O.
TEST_F(BcutSets, EthanolFirstSet) {
    auto mol = test_support::parse_expecting_success("CCO");
    ASSERT_NE(mol, nullptr);
    expect_triples(mol.get(), {
                                  {"m", {16.001509, 12.109697, 11.909794}},
                                  {"c", {0.141922, -0.001, -0.140922}},
                                  {"e", {3.661135, 2.843865, 2.645}},
                                  {"p", {1.864909, 1.665508, 0.791583}},
                                  {"i", {13.622245, 11.357768, 11.157987}},
                                  {"d", {1.01002, 0.09452, -0.104539}},
                                  {"a", {1.01002, 0.09452, -0.104539}},
                                  {"l", {0.39707, 0.198087, -0.480156}},
                              });
}

// ar and rc repeat the charge triple c of the first set: with no aromatic atom, no ring and no
// charge, all three diagonals are zero, and only the bond and background entries shape the
// eigenvalues.
TEST_F(BcutSets, EthanolSecondSet) {
    auto mol = test_support::parse_expecting_success("CCO");
    ASSERT_NE(mol, nullptr);
    expect_triples(mol.get(), {
                                  {"ea", {1.509643, 1.330126, 1.145231}},
                                  {"r", {0.89404, 0.721276, 0.584684}},
                                  {"v", {6.005005, 4.097354, 3.897641}},
                                  {"vdw", {20.680858, 20.480845, 14.708297}},
                                  {"ox", {4.100839, 3.900827, -2.001666}},
                                  {"lp", {2.005005, 0.097354, -0.102359}},
                                  {"ar", {0.141922, -0.001, -0.140922}},
                                  {"rc", {0.141922, -0.001, -0.140922}},
                              });
}

// Two heavy atoms with equal diagonal p and a single bond give eigenvalues p + 0.1 and p - 0.1,
// and the third slots hold 0. For m, 12.011 gives hi1 = lo2 = 12.111 and hi2 = lo1 = 11.911.
TEST_F(BcutSets, EthaneHasTwoEigenvalues) {
    auto mol = test_support::parse_expecting_success("CC");
    ASSERT_NE(mol, nullptr);
    // Carbon's diagonal entry for each letter checked here.
    const std::vector<std::pair<const char *, double>> tops = {
        {"m", 12.011}, {"c", 0.0}, {"d", 0.0}, {"a", 0.0}, {"l", 0.291}, {"ea", 1.262}, {"vdw", 20.58}};
    for (const auto &[letters, diagonal] : tops) {
        const std::string base = std::string("BCUT") + letters;
        EXPECT_NEAR(value_of(mol.get(), base + "_hi1"), diagonal + 0.1, 1e-12) << base;
        EXPECT_NEAR(value_of(mol.get(), base + "_hi2"), diagonal - 0.1, 1e-12) << base;
        EXPECT_EQ(value_of(mol.get(), base + "_hi3"), 0.0) << base;
        EXPECT_NEAR(value_of(mol.get(), base + "_lo1"), diagonal - 0.1, 1e-12) << base;
        EXPECT_NEAR(value_of(mol.get(), base + "_lo2"), diagonal + 0.1, 1e-12) << base;
        EXPECT_EQ(value_of(mol.get(), base + "_lo3"), 0.0) << base;
    }
}

// Two carbon atoms: the bond (or its absence) sets the spread of the pair.
TEST_F(BcutSets, TwoCarbonAtomsByBondOrder) {
    // The spreads are 0.001 for the unbonded pair and 0.1, 0.1*sqrt(2) and 0.1*sqrt(3) for bond
    // orders 1 to 3. A pair's eigenvalues are its diagonal plus and minus the spread, and rc's
    // zero diagonal leaves hi1 equal to the spread itself.
    const std::vector<std::pair<const char *, double>> cases = {
        {"C.C", 0.001}, {"C=C", 0.14142135623730953}, {"C#C", 0.17320508075688773}};
    for (const auto &[smiles, spread] : cases) {
        auto mol = test_support::parse_expecting_success(smiles);
        ASSERT_NE(mol, nullptr);
        EXPECT_NEAR(value_of(mol.get(), "BCUTm_hi1"), 12.011 + spread, 1e-12) << smiles;
        EXPECT_NEAR(value_of(mol.get(), "BCUTm_lo1"), 12.011 - spread, 1e-12) << smiles;
        EXPECT_NEAR(value_of(mol.get(), "BCUTrc_hi1"), spread, 1e-12) << smiles;
    }
}

TEST_F(BcutSets, FewerThanTwoHeavyAtomsGiveZeros) {
    // Each SMILES has at most one heavy atom ([H][H] has none). The block routines still report
    // the full count and write 0 to every slot, and lookups by name agree.
    for (const char *smiles : {"C", "O", "[H][H]", "[H]O[H]", "[Na+]"}) {
        auto mol = test_support::parse_expecting_success(smiles);
        ASSERT_NE(mol, nullptr);
        descriptor_value_t block[BCUT_VALUE_COUNT];
        ASSERT_EQ(bcut_set1_compute_all(mol.get(), block), BCUT_VALUE_COUNT);
        for (int s = 0; s < BCUT_VALUE_COUNT; ++s) EXPECT_EQ(block[s].d, 0.0) << smiles << " " << s;
        ASSERT_EQ(bcut_set2_compute_all(mol.get(), block), BCUT_VALUE_COUNT);
        for (int s = 0; s < BCUT_VALUE_COUNT; ++s) EXPECT_EQ(block[s].d, 0.0) << smiles << " " << s;
        EXPECT_EQ(value_of(mol.get(), "BCUTm_hi1"), 0.0);
        EXPECT_EQ(value_of(mol.get(), "BCUTrc_lo3"), 0.0);
    }
    // A null molecule and a null output array together give -1.
    EXPECT_EQ(bcut_set1_compute_all(nullptr, nullptr), -1);
    EXPECT_EQ(bcut_set2_compute_all(nullptr, nullptr), -1);
}

// The aromatic six-ring: aromatic-flag and ring-count diagonals are both 1.
TEST_F(BcutSets, AromaticBenzene) {
    auto mol = test_support::parse_expecting_success("c1ccccc1");
    ASSERT_NE(mol, nullptr);
    for (const char *letters : {"ar", "rc"}) {
        const std::string base = std::string("BCUT") + letters;
        // Degenerate eigenvalue pairs of the six-ring make hi2 equal hi3 and lo2 equal lo3. Both
        // letters expect the same numbers because every carbon has diagonal 1 for both properties.
        const std::vector<std::pair<const char *, double>> expected = {
            {"_hi1", 1.247949}, {"_hi2", 1.120474}, {"_hi3", 1.120474},
            {"_lo1", 0.756051}, {"_lo2", 0.877526}, {"_lo3", 0.877526}};
        for (const auto &[ending, value] : expected) {
            EXPECT_NEAR(value_of(mol.get(), base + ending), value, 1e-6) << base + ending;
        }
    }
}

// ---------------------------------------------------------------------------
// Property vectors of chosen atoms.

std::vector<double> property_of(const molecule_t *mol, void (*property)(const bcut_atoms &, int, double *),
                                int k) {
    // Heavy atoms are every non-hydrogen in atom order, so the result has one value per heavy atom
    // in that order, as the expected lists below are written.
    std::vector<int32_t> heavy;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        if (mol->atoms[i].element != 1) heavy.push_back(i);
    }
    // marks gets one zero-initialised int32 per heavy atom and travels in the bcut_atoms view
    // together with the molecule and the heavy-atom list.
    std::vector<int32_t> marks(heavy.size());
    std::vector<double> values(heavy.size());
    const bcut_atoms atoms{mol, heavy.data(), static_cast<int32_t>(heavy.size()), marks.data()};
    property(atoms, k, values.data());
    return values;
}

struct property_case {
    const char *smiles;
    int property;  // of the first set
    std::vector<double> values;
};

// Indices follow the first family's letter order m, c, e, p, i, d, a, l, so 0 is m, 1 c, 5 d and 6
// a. For example, CF.CS.CCl gives acceptor values C 0, F 1, C 0, S 1, C 0, Cl 0.
TEST(BcutProperties, FirstSetFlagsAndDefaults) {
    const std::vector<property_case> cases = {
        // Donor: N, O or S with a hydrogen, counted or as an atom.
        {"CO", 5, {0, 1}},
        {"COC", 5, {0, 0, 0}},
        {"C[NH3+]", 5, {0, 1}},
        {"CS", 5, {0, 1}},
        {"C[O][H]", 5, {0, 1}},
        {"C[N]([H])[H]", 5, {0, 1}},
        {"[CH4]C(F)Cl", 5, {0, 0, 0, 0}},
        // Acceptor: O, F, S; N unless positively charged.
        {"CN", 6, {0, 1}},
        {"C[N-]C", 6, {0, 1, 0}},
        {"C[NH3+]", 6, {0, 0}},
        {"CF.CS.CCl", 6, {0, 1, 0, 1, 0, 0}},
        // Charge.
        {"C[N+](=O)[O-]", 1, {0, 1, 0, -1}},
        // Defaults for elements without a row and for "*".
        {"[Na]*[Sn]", 0, {12.0, 12.0, 12.0}},
        {"[Na]*[Sn]", 2, {2.75, 2.75, 2.75}},
        {"[Na]*[Sn]", 3, {1.76, 1.76, 1.76}},
        {"[Na]*[Sn]", 4, {11.26, 11.26, 11.26}},
        {"[Na]*[Sn]", 7, {0, 0, 0}},
        {"B[Si]I", 7, {0, 0, 1.293}},
        {"B[Si]I", 0, {10.811, 28.086, 126.904}},
    };
    for (const property_case &c : cases) {
        auto mol = test_support::parse_expecting_success(c.smiles);
        ASSERT_NE(mol, nullptr);
        EXPECT_EQ(property_of(mol.get(), bcut_set1_property, c.property), c.values)
            << c.smiles << " property " << c.property;
    }
}

// Indices follow the second family's letter order ea, r, v, vdw, ox, lp, ar, rc, so 0 is ea, 4 ox,
// 5 lp, 6 ar and 7 rc.
TEST(BcutProperties, SecondSetAromaticFlagAndRingCount) {
    // Naphthalene: the two fusion atoms lie in both rings.
    auto naphthalene = test_support::parse_expecting_success("c1ccc2ccccc2c1");
    ASSERT_NE(naphthalene, nullptr);
    // In c1ccc2ccccc2c1 the atoms that open and close ring 2, indices 3 and 8, are the fusion
    // atoms, hence the two 2s; all ten atoms are aromatic.
    EXPECT_EQ(property_of(naphthalene.get(), bcut_set2_property, 7),
              (std::vector<double>{1, 1, 1, 2, 1, 1, 1, 1, 2, 1}));
    EXPECT_EQ(property_of(naphthalene.get(), bcut_set2_property, 6), std::vector<double>(10, 1.0));

    // A six-ring whose bonds have the aromatic type but a clear flag: not
    // aromatic by the flag, still in one ring.
    std::vector<atom_spec> atoms(6, atom_spec{.element = C, .h_count = 1});
    std::vector<bond_spec> bonds;
    for (int32_t k = 0; k < 6; ++k) bonds.push_back({k, (k + 1) % 6, BOND_AROMATIC, 1});
    auto ring = hand_built_molecule(atoms, bonds, 1);
    ASSERT_NE(ring, nullptr);
    // The ring's size and atom list are set by hand after building, so the ring-count property
    // sees one six-ring.
    ring->rings[0].size = 6;
    for (int32_t k = 0; k < 6; ++k) ring->rings[0].atoms[k] = k;
    EXPECT_EQ(property_of(ring.get(), bcut_set2_property, 6), std::vector<double>(6, 1.0));
    // Clearing every bond's aromatic flag while keeping BOND_AROMATIC as the type drops property 6
    // to 0 but leaves ring membership at 1. The aromatic property therefore follows the flag, not
    // the bond type.
    for (int32_t b = 0; b < ring->bond_count; ++b) ring->bonds[b].aromatic = 0;
    EXPECT_EQ(property_of(ring.get(), bcut_set2_property, 6), std::vector<double>(6, 0.0));
    EXPECT_EQ(property_of(ring.get(), bcut_set2_property, 7), std::vector<double>(6, 1.0));

    // Lone pairs and oxidation states, with their defaults.
    auto mixed = test_support::parse_expecting_success("CN(O)[Na]B[Si]");
    ASSERT_NE(mixed, nullptr);
    // The heavy atoms are C, N, O, Na, B, Si in that order.
    EXPECT_EQ(property_of(mixed.get(), bcut_set2_property, 5), (std::vector<double>{0, 1, 2, 0, 0, 0}));
    EXPECT_EQ(property_of(mixed.get(), bcut_set2_property, 4), (std::vector<double>{4, 3, -2, 0, 3, 4}));
    EXPECT_EQ(property_of(mixed.get(), bcut_set2_property, 0),
              (std::vector<double>{1.262, -0.07, 1.461, 1.0, 0.277, 1.389}));
}

TEST_F(BcutSets, NamesDescriptionsAndOrder) {
    struct family_case {
        const char *first;
        std::vector<const char *> letters;
    };
    // Each family is one run of eight letters times six endings in hi1..lo3 order, starting at its
    // first name, all in category 2 with double values. BCUT_VALUE_COUNT entries must fit after
    // the start.
    const std::vector<family_case> families = {
        {"BCUTm_hi1", {"m", "c", "e", "p", "i", "d", "a", "l"}},
        {"BCUTea_hi1", {"ea", "r", "v", "vdw", "ox", "lp", "ar", "rc"}},
    };
    // A fixed table of 2048 pointers; descriptor_get_all returns how many it filled.
    const descriptor_def_t *all[2048];
    const int count = descriptor_get_all(all, 2048);
    for (const family_case &f : families) {
        int at = -1;
        for (int k = 0; k < count; ++k) {
            if (std::string(all[k]->name) == f.first) at = k;
        }
        ASSERT_GE(at, 0);
        ASSERT_LE(at + BCUT_VALUE_COUNT, count);
        int k = at;
        for (const char *letters : f.letters) {
            for (const char *ending : {"_hi1", "_hi2", "_hi3", "_lo1", "_lo2", "_lo3"}) {
                EXPECT_EQ(std::string(all[k]->name), std::string("BCUT") + letters + ending);
                EXPECT_EQ(all[k]->category, 2);
                EXPECT_EQ(all[k]->value_type, DESC_VALUE_DOUBLE);
                ++k;
            }
        }
    }
    const std::vector<std::pair<const char *, const char *>> descriptions = {
        {"BCUTm_hi1", "Mass BCUT highest eigenvalue"},
        {"BCUTe_lo2", "EN BCUT 2nd lowest eigenvalue"},
        {"BCUTd_hi1", "HBD BCUT highest eigenvalue"},
        {"BCUTi_hi3", "IP BCUT 3rd highest eigenvalue"},
        {"BCUTea_hi1", "EA BCUT highest eigenvalue"},
        {"BCUTvdw_lo2", "VdW Volume BCUT 2nd lowest eigenvalue"},
        {"BCUTrc_hi3", "Ring Count BCUT 3rd highest eigenvalue"},
        {"BCUTlp_lo3", "Lone Pair BCUT 3rd lowest eigenvalue"},
    };
    for (const auto &[name, description] : descriptions) {
        const descriptor_def_t *def = descriptor_get(name);
        ASSERT_NE(def, nullptr) << name;
        EXPECT_STREQ(def->description, description);
    }
}

// Ethane, computed between two ethanol lookups, must get its own values: 12.111 and 1.362, which
// are carbon's diagonals 12.011 and 1.262 plus the single bond's 0.1. Ethanol must then come back
// identical, and both thread caches must end up holding ethanol's serial.
TEST_F(BcutSets, BlocksServeOnlyTheirMolecule) {
    auto ethanol = test_support::parse_expecting_success("CCO");
    auto ethane = test_support::parse_expecting_success("CC");
    ASSERT_NE(ethanol, nullptr);
    ASSERT_NE(ethane, nullptr);
    const double first = value_of(ethanol.get(), "BCUTm_hi1");
    const double second = value_of(ethanol.get(), "BCUTea_hi1");
    EXPECT_NEAR(value_of(ethane.get(), "BCUTm_hi1"), 12.111, 1e-12);
    EXPECT_NEAR(value_of(ethane.get(), "BCUTea_hi1"), 1.362, 1e-12);
    EXPECT_EQ(value_of(ethanol.get(), "BCUTm_hi1"), first);
    EXPECT_EQ(value_of(ethanol.get(), "BCUTea_hi1"), second);
    EXPECT_EQ(scratch_block()->bcut_set1_thread_cache.molecule_serial, ethanol->serial);
    EXPECT_EQ(scratch_block()->bcut_set2_thread_cache.molecule_serial, ethanol->serial);
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Without memory for the working arrays (a 512-atom chain needs about 6 MB):
// ZARET_ERROR_MEMORY, no value written, no block kept.
TEST(BcutSetsDeathTest, NoMemoryForTheWorkingArrays) {
    // The fast death-test style forks and runs each statement in a child process, where only exit
    // code 0 is checked. descriptors_init is called directly because this test has no fixture.
    GTEST_FLAG_SET(death_test_style, "fast");
    descriptors_init();
    auto small = test_support::parse_expecting_success("CCCO");
    auto large = test_support::parse_expecting_success(std::string(512, 'C'));
    ASSERT_TRUE(small && large);
    // The cache serial is read when the statement runs and is handed to the helper with both
    // molecules, once for each family.
    EXPECT_EXIT(exit_after_failed_computation(small.get(), large.get(), "BCUTm_hi1",
                                              scratch_block()->bcut_set1_thread_cache.molecule_serial),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(exit_after_failed_computation(small.get(), large.get(), "BCUTrc_lo3",
                                              scratch_block()->bcut_set2_thread_cache.molecule_serial),
                ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
