#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/aromaticity.h"
#include "core/parity.h"
#include "core/writer.h"
#include "test_support.h"

namespace {

using test_support::molecule_difference;
using test_support::molecule_ptr;
using test_support::parse;
using test_support::text_ptr;

std::string repeat(const std::string &piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Text of one run, with its status and the atom order the text follows.
struct written {
    int status = -100;
    std::string text;
    std::vector<int32_t> order;
    int32_t closures = 0;
};

written write(const molecule_t *mol, const writer_options *options = nullptr, const int32_t *order = nullptr) {
    written result;
    writer_state *state = writer_new(mol, options);
    EXPECT_NE(state, nullptr);
    if (state == nullptr) return result;
    state->order = order;
    result.status = writer_run(state);
    result.text = state->buffer;
    result.order.assign(state->output_order, state->output_order + state->output_order_count);
    result.closures = state->closure_count;
    writer_free(state);
    return result;
}

std::string write_smiles(const std::string &smiles, const writer_options *options = nullptr) {
    molecule_ptr mol = parse(smiles);
    EXPECT_NE(mol, nullptr) << smiles;
    if (!mol) return "<parse failure>";
    text_ptr text(molecule_to_smiles(mol.get(), options));
    EXPECT_NE(text, nullptr) << smiles;
    return text ? text.get() : "<null>";
}

// Writes the molecule with null options, parses the text and compares the
// result with the molecule, atom by atom through the writer's atom order.
std::string round_trip_difference(const molecule_t *mol) {
    const written out = write(mol);
    if (out.status != ZARET_OK) return "writer status " + std::to_string(out.status);
    molecule_ptr again = parse(out.text);
    if (!again) return "text does not parse: " + out.text;
    const std::string difference = molecule_difference(mol, again.get(), out.order);
    return difference.empty() ? "" : difference + " in " + out.text;
}

std::string round_trip_difference(const std::string &smiles) {
    molecule_ptr mol = parse(smiles);
    if (!mol) return "input does not parse";
    return round_trip_difference(mol.get());
}

// ------------------------------------------------------------------ text form

struct text_case {
    const char *input;
    const char *expected;
};

TEST(Writer, TextOfParsedMoleculesWithNullOptions) {
    const text_case cases[] = {
        {"", ""},
        {"OCC", "OCC"},
        {"NCCO", "NCCO"},
        {"c1ccccc1", "c1ccccc1"},
        {"C1=C-C=C-C=C1", "c1ccccc1"},
        // The inner ring closes first in the walk and takes digit 1.
        {"c1ccc2ccccc2c1", "c2ccc1ccccc1c2"},
        {"CO.N", "CO.N"},
        {"[Na+].[Cl-]", "[Na+].[Cl-]"},
        // Pyrrole's N is atom 2, so the hydrogen-bearing n comes third.
        {"C1=CNC=C1", "c1c[nH]cc1"},
        {"c1ccpcc1", "c1ccpcc1"},
        {"[2H]C", "[2H]C"},
        {"[Fe+2]", "[Fe+2]"},
        {"[O-2]", "[O-2]"},
        {"[NH4+]", "[NH4+]"},
        {"c1ccccc1-c1ccccc1", "c1ccccc1-c2ccccc2"},
        {"F/C=C/F", "F/C=C/F"},
        {"[CH3:1]C", "[CH3]C"},
        // Allene, square-planar, octahedral classes: brackets, no mark.
        {"F[C@AL1](Cl)=C=C", "F[C](Cl)=C=C"},
        {"F[Pt@SP1](F)(Cl)Cl", "F[Pt](F)(Cl)Cl"},
        // A ring-closure single bond between aromatic atoms keeps its "-".
        {"c1ccc2c(c1)-c1ccccc1-2", "c1ccc2c(c1)-c3ccccc-23"},
        {"c1ccc2c(c1)Cc1ccccc1-2", "c1ccc2c(c1)Cc3ccccc-23"},
        // Aromatic selenium and arsenic read in lower case only in brackets.
        {"c1cc[se]c1", "c1cc[se]c1"},
        {"c1cc[as]cc1", "c1cc[as]cc1"},
        // Charges other than one are written with their number.
        {"[O-][N+](=O)C", "[O-][N+](=O)C"},
        {"[Cu+3]", "[Cu+3]"},
        {"[C-4]", "[C-4]"},
        {"[CH2]=C", "[CH2]=C"},
        {"*C", "[*]C"},
        // A ring-closure mark is written at the closing atom, seen from there.
        {"C/1=C/CCCCCC1", "C1=C/CCCCCC\\1"},
        // A mark replaces a single or aromatic bond's symbol: a bond that
        // became double keeps its "=", one that perception made aromatic
        // keeps its mark.
        {"C/1CCCC=1", "C1CCCC=1"},
        {"c/1ccccc1", "c1ccccc\\1"},
        {"C/N=c1/sccn1C", "C/N=c1/sccn1C"},
    };
    for (const text_case &c : cases) EXPECT_EQ(write_smiles(c.input), c.expected) << c.input;
}

TEST(Writer, TenRingsClosingOneAfterAnotherUsePercentDigits) {
    std::string expected;
    for (int d = 1; d <= 10; ++d) {
        const std::string digit = d < 10 ? std::to_string(d) : "%" + std::to_string(d);
        expected.append("C").append(digit).append("CC").append(digit);
    }
    EXPECT_EQ(write_smiles(repeat("C1CC1", 10)), expected);
}

TEST(Writer, OptionsChangeTheText) {
    writer_options no_isotopes = writer_options_default;
    no_isotopes.write_isotopes = 0;
    writer_options all_brackets = writer_options_default;
    all_brackets.bracket_all_atoms = 1;
    writer_options maps = writer_options_default;
    maps.write_atom_maps = 1;
    writer_options no_charges = writer_options_default;
    no_charges.write_charges = 0;
    writer_options no_stereo = writer_options_default;
    no_stereo.write_stereo = 0;
    struct option_case {
        const char *input;
        const writer_options *options;
        const char *expected;
    } cases[] = {
        {"[2H]C", &no_isotopes, "[H]C"},  // hydrogen is never bare
        {"[13CH4]", &no_isotopes, "[CH4]"},
        {"CCO", &all_brackets, "[CH3][CH2][OH]"},
        {"c1ccccc1", &all_brackets, "[cH]1[cH][cH][cH][cH][cH]1"},
        {"[CH3:1]C", &maps, "[CH3:1]C"},
        {"[CH3:1]C", &writer_options_canonical, "[CH3]C"},
        {"[NH4+]", &no_charges, "[NH4]"},
        {"C[N+](C)(C)C", &no_charges, "C[N](C)(C)C"},  // bracketed in the input
        // Without stereo a directional bond is a plain single bond.
        {"F/C=C/F", &no_stereo, "FC=CF"},
        {"c1ccccc1/C=C/c1ccccc1", &no_stereo, "c1ccccc1C=Cc2ccccc2"},
        {"c1ccccc1/c1ccccc1", &no_stereo, "c1ccccc1-c2ccccc2"},
        {"C/1=C/CCCCCC1", &no_stereo, "C1=CCCCCCC1"},
        {"N[C@@H](C)C(=O)O", &no_stereo, "N[CH](C)C(=O)O"},
    };
    for (const option_case &c : cases) EXPECT_EQ(write_smiles(c.input, c.options), c.expected) << c.input;
}

// An atom is bare only when the reader's hydrogen rule gives it back its
// h_count (and charge); hydrogens a caller or a sanitizer step moved are
// stated in brackets, whichever options write the text.
TEST(Writer, BareAtomsReadBackWithTheirHydrogens) {
    writer_options no_charges = writer_options_default;
    no_charges.write_charges = 0;
    struct count_case {
        const char *input;
        int32_t atom, h_count, formal_charge;  // what the caller sets on one atom
        const writer_options *options;
        const char *expected;
    } cases[] = {
        {"CC", 0, 2, 0, nullptr, "[CH2]C"},
        {"CC", 0, 3, 0, nullptr, "CC"},  // the rule's own count
        {"CS(=O)(=O)C", 1, 1, 0, nullptr, "C[SH](=O)(=O)C"},
        {"CS(=O)(=O)C", 1, 0, 0, nullptr, "CS(=O)(=O)C"},
        {"CN(C)(C)(C)C", 1, 1, 0, nullptr, "C[NH](C)(C)(C)C"},
        {"c1ccccc1", 0, 0, 0, nullptr, "[c]1ccccc1"},
        {"c1ccccc1", 0, 0, 0, &writer_options_canonical, "c1cccc[c]1"},
        // Unwritten charges: the bare atom would read back uncharged.
        {"CO", 1, 0, -1, &no_charges, "C[O]"},
        {"CO", 1, 0, -1, nullptr, "C[O-]"},
    };
    for (const count_case &c : cases) {
        molecule_ptr mol = parse(c.input);
        ASSERT_TRUE(mol) << c.input;
        atom_t &atom = mol->atoms[c.atom];
        atom.h_count = c.h_count;
        atom.formal_charge = c.formal_charge;
        const bool ranked = c.options == &writer_options_canonical;
        if (ranked) {
            ASSERT_EQ(molecule_canonicalize(mol.get(), nullptr), ZARET_OK);
        }
        const written out = write(mol.get(), c.options, ranked ? mol->canon_order : nullptr);
        EXPECT_EQ(out.text, c.expected) << c.input;
        molecule_ptr again = parse(out.text);
        ASSERT_TRUE(again) << out.text;
        ASSERT_EQ(again->atom_count, mol->atom_count);
        for (int32_t k = 0; k < again->atom_count; ++k)
            EXPECT_EQ(again->atoms[k].h_count, mol->atoms[out.order[static_cast<size_t>(k)]].h_count) << out.text;
    }
}

TEST(Writer, AromaticAtomsWithoutLowerCaseFormUseBracketsAndColons) {
    // Tellurium has no lower-case form: upper case in brackets, its aromatic
    // bonds written ":" so that the text still reads them as aromatic.
    molecule_ptr mol = parse("[Te]1:c:c:c:c:1");
    ASSERT_TRUE(mol);
    ASSERT_TRUE(mol->atoms[0].aromatic);
    const written out = write(mol.get());
    EXPECT_EQ(out.text, "[Te]1:cccc:1");
    EXPECT_EQ(round_trip_difference(mol.get()), "");
}

TEST(Writer, UpperCaseAromaticAtomsKeepAromaticBonds) {
    writer_options upper = writer_options_default;
    upper.lowercase_aromatic = 0;
    EXPECT_EQ(write_smiles("c1ccccc1", &upper), "C1:C:C:C:C:C:1");
    EXPECT_EQ(write_smiles("c1ccccc1-c1ccccc1", &upper), "C1:C:C:C:C:C:1C2:C:C:C:C:C:2");
    molecule_ptr benzene = parse("c1ccccc1");
    ASSERT_TRUE(benzene);
    text_ptr text(molecule_to_smiles(benzene.get(), &upper));
    ASSERT_TRUE(text);
    molecule_ptr again = parse(text.get());
    ASSERT_TRUE(again);
    EXPECT_EQ(molecule_difference(benzene.get(), again.get()), "");
}

// ------------------------------------------------------------------ stereo marks

TEST(Writer, DirectionMarksFollowTheWritingDirection) {
    molecule_ptr mol = parse("F/C=C/F");
    ASSERT_TRUE(mol);
    const int32_t from_last[] = {3, 2, 1, 0};
    EXPECT_EQ(write(mol.get(), nullptr, from_last).text, "F\\C=C\\F");
    writer_options no_stereo = writer_options_default;
    no_stereo.write_stereo = 0;
    EXPECT_EQ(write(mol.get(), &no_stereo).text, "FC=CF");
    EXPECT_EQ(write(mol.get(), &no_stereo, from_last).text, "FC=CF");
}

TEST(Writer, CanonicalOptionsWriteOnlyTheMarksOfConfiguredDoubleBonds) {
    // With the canonical options the stored marks are not copied: each
    // configured double bond gets marks of its own, the first one "/",
    // whatever direction the input wrote them in.
    molecule_ptr mol = parse("F/C=C/F");
    ASSERT_TRUE(mol);
    const int32_t from_last[] = {3, 2, 1, 0};
    EXPECT_EQ(write(mol.get(), &writer_options_canonical, from_last).text, "F/C=C/F");
    EXPECT_EQ(write(mol.get(), nullptr, from_last).text, "F\\C=C\\F");
    const text_case cases[] = {
        {"F/C=C\\F", "F/C=C\\F"},
        {"F\\C=C/F", "F/C=C\\F"},
        {"FC(F)=C/F", "FC(F)=CF"},  // equal substituents: no configuration to write
        {"F/C=C", "FC=C"},          // marks on one side only
        {"F/C=C/1.C1", "F/C=C/C"},
        {"C/C=C/c1ccccc1", "C/C=C/c1ccccc1"},
    };
    for (const text_case &c : cases) EXPECT_EQ(write_smiles(c.input, &writer_options_canonical), c.expected) << c.input;
    writer_options no_stereo = writer_options_canonical;
    no_stereo.write_stereo = 0;
    EXPECT_EQ(write_smiles("F/C=C/F", &no_stereo), "FC=CF");
}

TEST(Writer, DirectionMarkOfARingClosureIsWrittenAtItsClosingAtom) {
    // The mark was written at the opening digit: from atom 1's side.
    molecule_ptr mol = parse("F/C=C/1.C1");
    ASSERT_TRUE(mol);
    EXPECT_EQ(write(mol.get()).text, "F/C=C/C");
    EXPECT_EQ(round_trip_difference(mol.get()), "");
}

TEST(Writer, ChiralityMarkFollowsTheOutputNeighbourOrder) {
    struct order_case {
        const char *input;
        std::vector<int32_t> order;
        const char *expected;
    } cases[] = {
        // Reference order H, F, Cl, C; output C, H, F, Cl: a 4-cycle flips it.
        {"[C@@H](F)(Cl)C(C)(C)C", {3, 0, 1, 2, 4, 5, 6}, "C([C@H](F)Cl)(C)(C)C"},
        {"C[C@](F)(Cl)Br", {4, 0, 1, 2, 3}, "Br[C@@](C)(F)Cl"},
        // @TH1 and @TH2 turn into each other exactly like @ and @@.
        {"C[C@TH1](F)(Cl)Br", {4, 0, 1, 2, 3}, "Br[C@TH2](C)(F)Cl"},
        {"C[C@TH2](F)(Cl)Br", {4, 0, 1, 2, 3}, "Br[C@TH1](C)(F)Cl"},
        {"C[C@TH1](F)(Cl)Br", {0, 1, 2, 3, 4}, "C[C@TH1](F)(Cl)Br"},
    };
    for (const order_case &c : cases) {
        molecule_ptr mol = parse(c.input);
        ASSERT_TRUE(mol) << c.input;
        EXPECT_EQ(write(mol.get(), nullptr, c.order.data()).text, c.expected) << c.input;
    }
}

TEST(Writer, RingDigitsCountInTheChiralNeighbourOrder) {
    const text_case cases[] = {
        // Digits are written openings first, in closing order: 1 to atom 5, 2 to atom 9.
        {"[C@H]12CCCC[C@H]2CCCC1", "[C@@H]12CCCC[C@H]1CCCC2"},
        {"N[C@@]1(F)OC1", "N[C@@]1(F)OC1"},
        {"N[C@]1(F)OC1", "N[C@]1(F)OC1"},
        // An atom that closes a ring across "." has no predecessor: its
        // hydrogen comes first, then the ring partner.
        {"C1.[C@H]1(F)Cl", "C[C@@H](F)Cl"},
        {"C1.[C@@H]1(F)Cl", "C[C@H](F)Cl"},
    };
    for (const text_case &c : cases) EXPECT_EQ(write_smiles(c.input), c.expected) << c.input;
}

// ------------------------------------------------------------------ digits

TEST(Writer, DigitsAfterTheNinetyNinthTakeTheLowestFreeDigit) {
    // 100 cyclopropyl rings one after another: the 100th reuses digit 1.
    std::string expected;
    for (int d = 1; d <= 99; ++d) {
        std::string digit = d < 10 ? "" : "%";
        digit.append(std::to_string(d));
        expected.append("C").append(digit).append("CC").append(digit);
    }
    EXPECT_EQ(write_smiles(repeat("C1CC1", 100)), expected + "C1CC1");
    // A spiro atom closes digit 1 and opens the next ring: digit 1 is not
    // free there, because openings are written before closings.
    EXPECT_EQ(write_smiles(repeat("C1CC1", 99) + "C1CC12CC2"), expected + "C1CC21CC2");
    EXPECT_EQ(round_trip_difference(repeat("C1CC1", 99) + "C1CC12CC2"), "");
}

TEST(Writer, MacrocyclesWithMoreThanNinetyNineClosuresRoundTrip) {
    // A 60-membered ring carrying 120 cyclopropyl rings: 121 closures, two
    // open at once at most.  Written ring atom by ring atom, the ring's own
    // closure spans the 99 closures that take the first digits, so every
    // closure is numbered again by opening position.
    std::string pendant = "C1(C2CC2)(C2CC2)";
    for (int i = 1; i < 59; ++i) pendant += "C(C2CC2)(C2CC2)";
    pendant += "C1(C2CC2)C2CC2";
    // The same ring written around first: its closure comes first, and the
    // cyclopropyl rings after the 98th reuse digits.
    std::string nested = "C1";
    for (int i = 1; i < 60; ++i) nested += "(C";
    nested += "1";
    for (int i = 1; i < 60; ++i) nested += "C2CC2)C2CC2";
    nested += "C2CC2C2CC2";
    for (const std::string &smiles : {pendant, nested}) {
        molecule_ptr mol = parse(smiles);
        ASSERT_TRUE(mol);
        EXPECT_EQ(mol->ring_count, 121);
        const written out = write(mol.get());
        ASSERT_EQ(out.status, ZARET_OK);
        EXPECT_EQ(out.closures, 121);
        EXPECT_EQ(round_trip_difference(mol.get()), "");
    }
}

// A ladder: atoms 0 .. rungs-1 in one chain, rungs .. 2*rungs-1 in another,
// rung bonds between atom i and rungs + i.  Written from atom 0 it runs down
// the first chain and back up the second, with every rung but the last open
// at once.
molecule_ptr ladder(int32_t rungs) {
    molecule_ptr mol(molecule_new(2 * rungs, 3 * rungs));
    EXPECT_TRUE(mol);
    if (!mol) return mol;
    EXPECT_EQ(molecule_reserve_atoms(mol.get(), 2 * rungs), 0);
    for (int32_t i = 0; i < 2 * rungs; ++i) {
        atom_t &atom = mol->atoms[i];
        std::memset(&atom, 0, sizeof atom);
        atom.element = 6;
        atom.explicit_h = -1;
        atom.index = i;
        atom.input_index = i;
        atom.canon_rank = -1;
    }
    mol->atom_count = 2 * rungs;
    for (int32_t i = 0; i + 1 < rungs; ++i) {
        EXPECT_GE(molecule_add_bond(mol.get(), i, i + 1, BOND_SINGLE), 0);
        EXPECT_GE(molecule_add_bond(mol.get(), rungs + i, rungs + i + 1, BOND_SINGLE), 0);
    }
    for (int32_t i = 0; i < rungs; ++i) EXPECT_GE(molecule_add_bond(mol.get(), i, rungs + i, BOND_SINGLE), 0);
    molecule_compute_implicit_h(mol.get());
    return mol;
}

TEST(Writer, NinetyNineClosuresOpenAtOnceFitTheDigits) {
    molecule_ptr mol = ladder(100);
    ASSERT_TRUE(mol);
    const written out = write(mol.get());
    ASSERT_EQ(out.status, ZARET_OK);
    EXPECT_EQ(out.closures, 99);
    EXPECT_NE(out.text.find("%99"), std::string::npos);
    EXPECT_EQ(round_trip_difference(mol.get()), "");
}

TEST(Writer, MoreThanNinetyNineClosuresOpenAtOnceFailTheRun) {
    molecule_ptr mol = ladder(150);
    ASSERT_TRUE(mol);
    const written out = write(mol.get());
    EXPECT_EQ(out.status, ZARET_ERROR_MEMORY);
    EXPECT_EQ(out.text, "");
    EXPECT_EQ(molecule_to_smiles(mol.get(), nullptr), nullptr);
}

// ------------------------------------------------------------------ round trips

TEST(Writer, RoundTripOfRingSystemsAndSpecialAtoms) {
    const char *cases[] = {
        "c1ccc2c(c1)-c1ccccc1-2",         // biphenylene
        "c1ccc2c(c1)Cc1ccccc1-2",         // fluorene
        "C1=CC=C2C(=C1)C3=CC=CC=C23",     // biphenylene, Kekule form
        "c1ccc2c(c1)-c1cccc3cccc-2c13",   // fluoranthene
        "c1ccc2cc3ccccc3cc2c1",           // anthracene
        "C1=CNC=C1", "c1cc[nH]c1", "o1cccc1", "c1ccsc1", "c1ccpcc1",
        "O=c1cc[nH]cc1", "Cn1cnc2c1c(=O)n(C)c(=O)n2C",
        "[Te]1:c:c:c:c:1", "c1ccc2c(c1)[se]c1ccccc12",
        "F/C=C/F", "F/C=C\\1.C1", "C/1=C/CCCCCC1", "C\\1CCCCCC/C=1",
        "[2H]C([2H])([2H])O", "[NH3+]CC(=O)[O-]", "[Fe+2].[Cl-].[Cl-]",
        "C1CC2CCC1C2", "C12C3C4C1C5C2C3C45",  // norbornane, cubane
        // A ring left non-aromatic whose bonds all became aromatic through
        // the neighbouring ring: its perceived-aromatic bond is written "-".
        "c1ccc(CNc2[nH]cnc3ncnc2-3)cc1", "N#Cc1sc2c(=O)c3ccccc3c(=O)c=2sc1C#N",
    };
    for (const char *smiles : cases) EXPECT_EQ(round_trip_difference(smiles), "") << smiles;
}

TEST(Writer, RoundTripOfEveryDataSetMolecule) {
    const std::vector<std::string> all = test_support::data_set_smiles();
    ASSERT_GT(all.size(), 17000u);
    int failures = 0;
    for (const std::string &smiles : all) {
        molecule_ptr mol = parse(smiles);
        if (!mol) continue;  // the data sets' own parse failures are the parser's tests
        const std::string difference = round_trip_difference(mol.get());
        if (!difference.empty() && ++failures <= 10) ADD_FAILURE() << smiles << ": " << difference;
    }
    EXPECT_EQ(failures, 0);
}

// ------------------------------------------------------------------ stereo renumbering

// The neighbour order a centre's chirality code refers to, as the text named
// it: hydrogens (-1) right after the atom written before the centre, or first
// when there is none.  The atom written before is the first smiles_order
// entry when it was created earlier and the bond to it was not a ring bond
// closed at the centre.
std::vector<int32_t> input_neighbor_order(const molecule_t *mol, int32_t centre) {
    const atom_t &atom = mol->atoms[centre];
    std::vector<int32_t> order(atom.smiles_order, atom.smiles_order + atom.smiles_order_count);
    if (atom.h_count <= 0 || order.empty()) return order;
    bool predecessor = order[0] < centre;
    for (int32_t k = 0; k < atom.degree && predecessor; ++k)
        if (atom.neighbors[k] == order[0]) predecessor = mol->bonds[atom.neighbor_bonds[k]].atom_a == order[0];
    order.insert(predecessor ? order.begin() + 1 : order.begin(), -1);
    return order;
}

TEST(Writer, RenumberedChiralMoleculesKeepEveryConfiguration) {
    const char *molecules[] = {
        "[C@H]12CCCC[C@H]2CCCC1",
        "C[C@]12CC[C@H](O)CC1CCCC2",
        "N[C@@H](C)C(=O)O",
        "C[C@TH1](F)(Cl)Br",
        "[C@@H](F)(Cl)C(C)(C)C",
        "O[C@H]1CC[C@@H](N)CC1",
        "N[C@@]1(F)OC1",
        "C1C[C@H]2CC[C@@H]1C2",
        "OC[C@H]1O[C@@H](O)[C@H](O)[C@@H](O)[C@@H]1O",
        "C[C@]12CC[C@H]3[C@@H](CC=C4C[C@@H](O)CCC34C)[C@@H]1CC[C@@H]2O",
        "C[C@@H]1CC[C@]2(CC1)OCCO2",
        "F[C@@]12CCC[C@@H]1CCC2",
        "COC(=O)[C@@H](N1CCc2sccc2C1)c1ccccc1Cl",
        "C1.[C@H]1(F)Cl",
    };
    for (const char *smiles : molecules) {
        molecule_ptr original = parse(smiles);
        ASSERT_TRUE(original) << smiles;
        const int32_t n = original->atom_count;
        std::vector<int32_t> centres;
        for (int32_t i = 0; i < n; ++i)
            if (original->atoms[i].chirality >= 1 && original->atoms[i].chirality <= 4) centres.push_back(i);
        ASSERT_FALSE(centres.empty()) << smiles;
        for (uint64_t seed = 1; seed <= 300; ++seed) {
            const std::vector<int32_t> new_index = test_support::random_permutation(n, seed);
            molecule_ptr shuffled = test_support::renumbered(original.get(), new_index);
            ASSERT_TRUE(shuffled);
            const written out = write(shuffled.get());
            ASSERT_EQ(out.status, ZARET_OK) << smiles;
            molecule_ptr again = parse(out.text);
            ASSERT_TRUE(again) << out.text;
            // Atom i of the text is atom out.order[i] of the shuffled molecule.
            std::vector<int32_t> old_index(static_cast<size_t>(n)), to_original(static_cast<size_t>(n));
            for (int32_t i = 0; i < n; ++i) old_index[static_cast<size_t>(new_index[static_cast<size_t>(i)])] = i;
            for (int32_t i = 0; i < n; ++i)
                to_original[static_cast<size_t>(i)] = old_index[static_cast<size_t>(out.order[static_cast<size_t>(i)])];
            ASSERT_EQ(molecule_difference(original.get(), again.get(), to_original), "") << out.text;
            for (int32_t centre : centres) {
                int32_t written_centre = -1;
                for (int32_t i = 0; i < n; ++i)
                    if (to_original[static_cast<size_t>(i)] == centre) written_centre = i;
                std::vector<int32_t> reference = input_neighbor_order(original.get(), centre);
                std::vector<int32_t> reread = input_neighbor_order(again.get(), written_centre);
                for (int32_t &entry : reread)
                    if (entry >= 0) entry = to_original[static_cast<size_t>(entry)];
                std::vector<int32_t> a = reference, b = reread;
                std::sort(a.begin(), a.end());
                std::sort(b.begin(), b.end());
                ASSERT_EQ(a, b) << smiles << " -> " << out.text << " centre " << centre;
                const int32_t code = stereo_permutation_parity(again->atoms[written_centre].chirality, reread.data(),
                                                               reference.data(), static_cast<int32_t>(reference.size()));
                ASSERT_EQ(code, original->atoms[centre].chirality)
                    << smiles << " -> " << out.text << " centre " << centre << " seed " << seed;
            }
        }
    }
}

// ------------------------------------------------------------------ size and depth

TEST(Writer, LongChainAndDeepBranchesWriteIteratively) {
    const std::string chain(200000, 'C');
    EXPECT_EQ(write_smiles(chain), chain);
    const std::string nested = repeat("C(", 10000) + "C" + repeat(")C", 10000);
    EXPECT_EQ(write_smiles(nested), nested);
}

TEST(Writer, ThreadsWritingTheSameMoleculesAgreeWithOneThread) {
    // Each thread writes with a kept writer of its own.
    std::vector<molecule_ptr> molecules;
    for (const std::string &smiles : test_support::data_set_smiles()) {
        if (molecules.size() == 2000) break;
        molecule_ptr mol = parse(smiles);
        if (mol) molecules.push_back(std::move(mol));
    }
    std::vector<std::string> expected;
    for (const molecule_ptr &mol : molecules) expected.push_back(write(mol.get()).text);
    constexpr int THREADS = 8;
    std::vector<int> mismatches(THREADS, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            for (size_t i = 0; i < molecules.size(); ++i) {
                text_ptr text(molecule_to_smiles(molecules[i].get(), nullptr));
                if (!text || expected[i] != text.get()) ++mismatches[static_cast<size_t>(t)];
            }
        });
    }
    for (std::thread &thread : threads) thread.join();
    for (int t = 0; t < THREADS; ++t) EXPECT_EQ(mismatches[static_cast<size_t>(t)], 0) << "thread " << t;
}

// ------------------------------------------------------------------ state

TEST(WriterState, NullArgumentsAndEmptyMolecules) {
    EXPECT_EQ(writer_new(nullptr, nullptr), nullptr);
    EXPECT_EQ(writer_run(nullptr), ZARET_ERROR_INVALID_INPUT);
    EXPECT_EQ(molecule_to_smiles(nullptr, nullptr), nullptr);
    writer_free(nullptr);
    molecule_ptr empty(molecule_new(0, 0));
    ASSERT_TRUE(empty);
    text_ptr text(molecule_to_smiles(empty.get(), nullptr));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text.get(), "");
}

TEST(WriterState, RunsAgainWithTheSameResult) {
    molecule_ptr mol = parse("c1ccc2ccccc2c1C(=O)[O-].[Na+]");
    ASSERT_TRUE(mol);
    writer_state *state = writer_new(mol.get(), &writer_options_default);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->capacity, WRITER_INITIAL_CAPACITY);
    ASSERT_EQ(writer_run(state), ZARET_OK);
    const std::string first = state->buffer;
    ASSERT_EQ(writer_run(state), ZARET_OK);
    EXPECT_EQ(state->buffer, first);
    EXPECT_EQ(state->length, first.size());
    writer_free(state);
}

TEST(WriterState, BufferGrowsPastItsFirstKilobyte) {
    const std::string chain = repeat("CO", 3000);
    molecule_ptr mol = parse(chain);
    ASSERT_TRUE(mol);
    writer_state *state = writer_new(mol.get(), nullptr);
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(writer_run(state), ZARET_OK);
    EXPECT_EQ(std::string(state->buffer), chain);
    EXPECT_GT(state->capacity, chain.size());
    writer_free(state);
}

// molecule_to_smiles and molecule_smiles_view share the thread's kept
// writer: a large molecule, a failed run or a view in between must not
// change what the next call writes.
TEST(WriterState, KeptWriterGivesTheTextOfAFreshWriter) {
    std::vector<molecule_ptr> molecules;
    for (const std::string &smiles : {std::string("c1ccc2ccccc2c1C(=O)[O-].[Na+]"), repeat("CO", 6000),
                                      std::string("F/C=C/[C@H](N)O"), repeat("c1ccccc1", 800), std::string("[NH4+]")})
        molecules.push_back(parse(smiles));
    molecules.push_back(ladder(150));  // cannot be written
    for (const writer_options *options : {static_cast<const writer_options *>(nullptr), &writer_options_canonical}) {
        for (const molecule_ptr &mol : molecules) {
            ASSERT_TRUE(mol);
            const written fresh = write(mol.get(), options);
            size_t length = 99;
            const char *view = molecule_smiles_view(mol.get(), options, &length);
            if (fresh.status != ZARET_OK) {
                EXPECT_EQ(view, nullptr);
                EXPECT_EQ(length, 0u);
                EXPECT_EQ(molecule_to_smiles(mol.get(), options), nullptr);
                continue;
            }
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(std::string(view, length), fresh.text);
            EXPECT_EQ(std::strlen(view), length);
            text_ptr copy(molecule_to_smiles(mol.get(), options));
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy.get(), fresh.text);
        }
    }
    size_t length = 99;
    EXPECT_EQ(molecule_smiles_view(nullptr, nullptr, &length), nullptr);
    EXPECT_EQ(length, 0u);
}

// A borrowed writer is the kept one when that is free and a fresh one while
// it is lent; giving both back leaves the kept writer usable again.
TEST(WriterState, BorrowedWritersWriteAndGoBack) {
    molecule_ptr first = parse("c1ccccc1C(=O)O");
    molecule_ptr second = parse(repeat("CO", 3000));
    ASSERT_TRUE(first && second);
    const written first_fresh = write(first.get(), nullptr);
    const written second_fresh = write(second.get(), nullptr);
    writer_state *lent = writer_borrow(first.get(), nullptr);
    writer_state *extra = writer_borrow(second.get(), nullptr);
    ASSERT_NE(lent, nullptr);
    ASSERT_NE(extra, nullptr);
    EXPECT_NE(lent, extra);
    // The kept writer is lent: the view cannot use it, the copy falls back.
    EXPECT_EQ(molecule_smiles_view(first.get(), nullptr, nullptr), nullptr);
    text_ptr copy(molecule_to_smiles(first.get(), nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy.get(), first_fresh.text);
    ASSERT_EQ(writer_run(lent), ZARET_OK);
    ASSERT_EQ(writer_run(extra), ZARET_OK);
    EXPECT_EQ(std::string(lent->buffer, lent->length), first_fresh.text);
    EXPECT_EQ(std::string(extra->buffer, extra->length), second_fresh.text);
    writer_give_back(extra);
    writer_give_back(lent);
    size_t length = 0;
    const char *view = molecule_smiles_view(second.get(), nullptr, &length);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::string(view, length), second_fresh.text);
    EXPECT_EQ(writer_borrow(nullptr, nullptr), nullptr);
    writer_give_back(nullptr);
}

// Ranks and canon_order set by hand: O C C ranked 2 1 0.
molecule_ptr ranked_ethanol(uint8_t is_canonical) {
    molecule_ptr mol = parse("OCC");
    EXPECT_TRUE(mol);
    if (!mol) return mol;
    mol->canon_order = static_cast<int32_t *>(std::malloc(3 * sizeof(int32_t)));
    const int32_t order[] = {2, 1, 0};
    std::memcpy(mol->canon_order, order, sizeof order);
    for (int32_t rank = 0; rank < 3; ++rank) mol->atoms[order[rank]].canon_rank = rank;
    mol->is_canonical = is_canonical;
    return mol;
}

TEST(WriterState, CanonicalOrderCountsOnlyWhileTheRankingIsCurrent) {
    molecule_ptr ranked = ranked_ethanol(1);
    ASSERT_TRUE(ranked);
    text_ptr canonical(molecule_to_smiles(ranked.get(), &writer_options_canonical));
    text_ptr input_order(molecule_to_smiles(ranked.get(), nullptr));
    EXPECT_STREQ(canonical.get(), "CCO");
    EXPECT_STREQ(input_order.get(), "OCC");
    molecule_ptr stale = ranked_ethanol(0);
    ASSERT_TRUE(stale);
    text_ptr ignored(molecule_to_smiles(stale.get(), &writer_options_canonical));
    EXPECT_STREQ(ignored.get(), "OCC");
}

TEST(WriterState, BranchesFollowCanonicalRanks) {
    // Atom 0 carries N (atom 1) and O (atom 2); ranking O below N puts O first.
    molecule_ptr mol = parse("C(N)O");
    ASSERT_TRUE(mol);
    EXPECT_EQ(write(mol.get()).text, "C(N)O");
    mol->atoms[0].canon_rank = 0;
    mol->atoms[1].canon_rank = 2;
    mol->atoms[2].canon_rank = 1;
    EXPECT_EQ(write(mol.get()).text, "C(O)N");
}

TEST(WriterState, IncompleteOrderStillWritesEveryAtom) {
    molecule_ptr mol = parse("CC.O.N");
    ASSERT_TRUE(mol);
    const int32_t order[] = {3, 3, -7, 99};
    EXPECT_EQ(write(mol.get(), nullptr, order).text, "N.CC.O");
}

}  // namespace
