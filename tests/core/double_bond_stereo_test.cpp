#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "canon_support.h"
#include "core/canon.h"
#include "core/double_bond_stereo.h"
#include "core/sanitize.h"
#include "core/writer.h"
#include "test_support.h"

namespace {

using canon_support::canonical;
using canon_support::shuffled;
using test_support::molecule_ptr;
using test_support::parse;
using test_support::text_ptr;

// The double bond between two atoms, or -1.
int32_t bond_between(const molecule_t *mol, int32_t x, int32_t y) {
    for (int32_t b = 0; b < mol->bond_count; ++b) {
        const bond_t &bond = mol->bonds[b];
        if ((bond.atom_a == x && bond.atom_b == y) || (bond.atom_a == y && bond.atom_b == x)) return b;
    }
    return -1;
}

// The configuration of the double bond x=y between ref_x (on x) and ref_y.
int32_t config_of(const molecule_t *mol, int32_t x, int32_t ref_x, int32_t y, int32_t ref_y) {
    const int32_t b = bond_between(mol, x, y);
    if (b < 0) return -1;
    const bond_t &bond = mol->bonds[b];
    return bond.atom_a == x ? double_bond_config_between(mol, b, ref_x, ref_y)
                            : double_bond_config_between(mol, b, ref_y, ref_x);
}

bool has_config(const molecule_t *mol) {
    for (int32_t b = 0; b < mol->bond_count; ++b)
        if (mol->bonds[b].config != 0) return true;
    return false;
}

// ------------------------------------------------------------------ reading the marks

struct reading_case {
    const char *smiles;
    int32_t x, ref_x, y, ref_y;  // the double bond x=y and one substituent on each side
    int32_t expected;             // DOUBLE_BOND_CIS, DOUBLE_BOND_TRANS or 0
};

TEST(DoubleBondReading, MarksGiveCisOrTrans) {
    constexpr int32_t CIS = DOUBLE_BOND_CIS, TRANS = DOUBLE_BOND_TRANS;
    const reading_case cases[] = {
        {"F/C=C/F", 1, 0, 2, 3, TRANS},
        {"F\\C=C\\F", 1, 0, 2, 3, TRANS},
        {"F/C=C\\F", 1, 0, 2, 3, CIS},
        {"F\\C=C/F", 1, 0, 2, 3, CIS},
        {"C(=C/F)\\F", 0, 3, 1, 2, TRANS},    // marks written from the double-bond atoms
        {"C(\\F)=C/F", 0, 1, 2, 3, TRANS},
        {"F/C(Cl)=C/F", 1, 0, 3, 4, TRANS},  // the other substituent of atom 1 is cis
        {"F/C(Cl)=C/F", 1, 2, 3, 4, CIS},
        {"F/C(/Cl)=C/F", 1, 2, 3, 4, CIS},   // two marks at one atom that agree
        {"F/C=C/C=C/F", 1, 0, 2, 3, TRANS},  // the middle bond serves both double bonds
        {"F/C=C/C=C/F", 3, 2, 4, 5, TRANS},
        {"F/C=C\\C=C\\F", 1, 0, 2, 3, CIS},
        {"F/C=C\\C=C\\F", 3, 2, 4, 5, TRANS},
        {"C/C=N/O", 1, 0, 2, 3, TRANS},      // oxime: nitrogen with one substituent
        {"C/N=N\\C", 1, 0, 2, 3, CIS},
        // Ring closures: a mark at a digit is read from the atom it is
        // written at, towards the ring partner.
        {"F/C=C/1.F1", 1, 0, 2, 3, TRANS},
        {"F/C=C1.F/1", 1, 0, 2, 3, CIS},
        {"C/C1=C/CCCCCC1", 1, 0, 2, 3, TRANS},
        {"C/C1=C/CCCCCC1", 1, 8, 2, 3, CIS},
        {"C/1=C/CCCCCC1", 0, 7, 1, 2, CIS},
        // No configuration: one side unmarked, two marks onto one side, a
        // bond perception made aromatic.
        {"FC=C/F", 1, 0, 2, 3, 0},
        {"F/C(\\Cl)=C/F", 1, 0, 3, 4, 0},
        {"C1=C/C=C\\C=C1", 1, 0, 2, 3, 0},
        // A marked ring bond that perception made aromatic keeps its mark.
        {"C/N=c1/sccn1C", 1, 0, 2, 3, TRANS},
        {"C/N=c1\\sccn1C", 1, 0, 2, 3, CIS},
        {"C/N=c1\\sccn1C", 1, 0, 2, 6, TRANS},
    };
    for (const reading_case &c : cases) {
        molecule_ptr mol = parse(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        EXPECT_EQ(config_of(mol.get(), c.x, c.ref_x, c.y, c.ref_y), c.expected) << c.smiles;
    }
}

TEST(DoubleBondReading, ReferencesAreTheMarkedSubstituents) {
    molecule_ptr mol = parse("F/C(Cl)=C/F");
    ASSERT_TRUE(mol);
    const bond_t &bond = mol->bonds[bond_between(mol.get(), 1, 3)];
    EXPECT_EQ(bond.config, DOUBLE_BOND_TRANS);
    EXPECT_EQ(bond.config_ref_a, 0);
    EXPECT_EQ(bond.config_ref_b, 4);
    // The marks and bond types stay as the text wrote them.
    EXPECT_EQ(mol->bonds[0].type, BOND_UP);
    EXPECT_EQ(bond.stereo, 0);
    // Only double bonds carry a configuration.
    for (int32_t b = 0; b < mol->bond_count; ++b) {
        if (b != bond.index) {
            EXPECT_EQ(mol->bonds[b].config, 0);
        }
    }
}

TEST(DoubleBondReading, ConfigurationFollowsCopiesAndRenumberings) {
    molecule_ptr mol = parse("CC/C(F)=C(/Cl)C");
    ASSERT_TRUE(mol);
    molecule_ptr copy(molecule_copy(mol.get()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(config_of(copy.get(), 2, 1, 4, 5), DOUBLE_BOND_TRANS);
    const std::vector<int32_t> order = test_support::random_permutation(mol->atom_count, 5);
    molecule_ptr moved = test_support::renumbered(mol.get(), order);
    ASSERT_TRUE(moved);
    auto at = [&](int32_t atom) { return order[static_cast<size_t>(atom)]; };
    EXPECT_EQ(config_of(moved.get(), at(2), at(1), at(4), at(5)), DOUBLE_BOND_TRANS);
    EXPECT_EQ(config_of(moved.get(), at(2), at(3), at(4), at(5)), DOUBLE_BOND_CIS);
}

// ------------------------------------------------------------------ canonical texts

TEST(DoubleBondCanonical, EquivalentTexts) {
    struct pair_case {
        const char *a, *b;
        bool equivalent;
    };
    const pair_case cases[] = {
        {"F/C=C/F", "F\\C=C\\F", true},
        {"F/C=C/F", "C(=C/F)\\F", true},
        {"F/C=C/F", "F/C=C\\F", false},
        {"FC(F)=C/F", "FC(F)=CF", true},     // two equal substituents: no E/Z
        {"F/C(F)=C/F", "FC(F)=CF", true},
        {"CC(C)=C/C", "CC(C)=CC", true},
        {"C/C=C/C", "C/C=C\\C", false},
        {"C/C=C/C", "C(/C)=C/C", false},
        {"C/C=C/C", "C\\C=C\\C", true},
        {"FC=C/F", "FC=CF", true},           // a mark on one side only says nothing
        {"C/C=C/C.CC", "CC.C\\C=C\\C", true},
        {"[H]/C(F)=C/F", "[H]/C(F)=C\\F", false},
        {"C/C(Cl)=C(\\Br)F", "C\\C(Cl)=C(/Br)F", true},
        {"C/C(Cl)=C(\\Br)F", "C/C(Cl)=C(/Br)F", false},
        {"C/C1=C/CCCCCC1", "C\\1CCCCCC/C1=C/C", false},
        {"C/C1=C/CCCCCC1", "C1CCCCC/C=C1/C", true},
        {"C/C1=C/CCCCCC1", "C1CCCCC\\C=C1/C", false},
        // Two equal (E)-propenyl groups on one atom: that bond is not stereogenic.
        {"C/C=C/C(=C/C)/C=C/C", "C/C=C/C(=C\\C)/C=C/C", true},
        // 1,1-disubstituted ring atom of a symmetric ring: not stereogenic.
        {"C/C=C1/CCCCC1", "CC=C1CCCCC1", true},
        // Marks on ring bonds made aromatic, and the same molecules in Kekule form.
        {"C/N=c1/sccn1C", "C/N=c1\\sccn1C", false},
        {"C/N=c1/sccn1C", "C\\N=c1\\sccn1C", true},
        {"C/N=c1/sccn1C", "C/N=c1sccn1C", false},
        {"C/N=C1/SC=CN1C", "C/N=C1\\SC=CN1C", false},
    };
    for (const pair_case &c : cases)
        EXPECT_EQ(smiles_are_equivalent(c.a, c.b), c.equivalent) << c.a << " and " << c.b;
}

// The first renumbering (of `count`) whose canonical text differs from the
// molecule's own, or an empty text.  Even renumberings are shuffled records,
// odd ones the text written from shuffled records, parsed again.
std::string renumbering_difference(const molecule_t *mol, int count) {
    const std::string expected = canonical(mol);
    for (int k = 0; k < count; ++k) {
        molecule_ptr copy = shuffled(mol, static_cast<uint64_t>(k) + 1);
        if (!copy) return "renumbering failed";
        if (k % 2 == 1) {
            copy = canon_support::reparsed(copy.get());
            if (!copy) return "written renumbering does not parse";
        }
        const std::string actual = canonical(copy.get());
        if (actual != expected) return "renumbering " + std::to_string(k) + " gives " + actual + ", not " + expected;
    }
    return "";
}

// For each stereogenic double bond of `mol`: whether the text written with
// the canonical options (components started in `order`), parsed again,
// carries a configuration exactly when `mol` does, and the same one.  The
// text's atom i is the writer's output atom i.  The text goes to `written`.
std::string written_configuration_difference(const molecule_t *mol, const int32_t *order, std::string *written) {
    writer_state *state = writer_new(mol, &writer_options_canonical);
    if (state == nullptr) return "no writer";
    state->order = order;
    const int status = writer_run(state);
    const std::string text = state->buffer;
    std::vector<int32_t> position(static_cast<size_t>(mol->atom_count), -1);
    for (int32_t i = 0; i < state->output_order_count; ++i) position[static_cast<size_t>(state->output_order[i])] = i;
    writer_free(state);
    if (status != ZARET_OK) return "writer failed";
    if (written != nullptr) *written = text;
    molecule_ptr again = parse(text);
    if (!again) return "text does not parse: " + text;
    std::vector<uint64_t> classes(static_cast<size_t>(mol->atom_count) + 1);
    if (canon_refined_invariants(mol, classes.data()) != 0) return "no classes";
    for (int32_t b = 0; b < mol->bond_count; ++b) {
        if (!double_bond_is_stereogenic(mol, classes.data(), b)) continue;
        const bond_t &bond = mol->bonds[b];
        const int32_t x = bond.atom_a, y = bond.atom_b;
        int32_t ref_x = -1, ref_y = -1;
        for (int32_t k = 0; k < mol->atoms[x].degree; ++k)
            if (mol->atoms[x].neighbors[k] != y) ref_x = mol->atoms[x].neighbors[k];
        for (int32_t k = 0; k < mol->atoms[y].degree; ++k)
            if (mol->atoms[y].neighbors[k] != x) ref_y = mol->atoms[y].neighbors[k];
        const int32_t want = double_bond_config_between(mol, b, ref_x, ref_y);
        auto at = [&](int32_t atom) { return position[static_cast<size_t>(atom)]; };
        const int32_t got = config_of(again.get(), at(x), at(ref_x), at(y), at(ref_y));
        if (got != want)
            return "bond " + std::to_string(x) + "=" + std::to_string(y) + " reads " + std::to_string(got) +
                   " instead of " + std::to_string(want) + " from " + text;
    }
    return "";
}

// The same for the canonical text itself.
std::string configuration_difference(const molecule_t *mol) {
    molecule_ptr ranked(molecule_copy(mol));
    if (!ranked || molecule_canonicalize(ranked.get(), nullptr) != ZARET_OK) return "ranking failed";
    return written_configuration_difference(ranked.get(), ranked->canon_order, nullptr);
}

struct isomer_pair {
    const char *name;
    const char *first;
    const char *second;
};

TEST(DoubleBondCanonical, IsomersAreCanonicalAndDistinct) {
    const isomer_pair pairs[] = {
        {"stilbene", "c1ccccc1/C=C/c1ccccc1", "c1ccccc1/C=C\\c1ccccc1"},
        {"triene", "C=C/C=C/C=C/C", "C=C/C=C/C=C\\C"},
        {"triene, inner bond", "C=C/C=C/C=C/C", "C=C/C=C\\C=C\\C"},
        {"ring closure", "C/C1=C/CCCCCC1", "C/C1=C\\CCCCCC1"},
        {"retinal", "CC1=C(C(CCC1)(C)C)/C=C/C(=C/C=C/C(=C/C=O)/C)/C",
         "CC1=C(C(CCC1)(C)C)/C=C/C(=C/C=C\\C(=C\\C=O)/C)/C"},
        {"oxime", "C/C(=N/O)c1ccccc1", "C/C(=N\\O)c1ccccc1"},
        {"tetrasubstituted", "C/C(Cl)=C(\\Br)F", "C/C(Cl)=C(/Br)F"},
        {"cross-conjugated", "C/C=C/C(=C/C)/C=C/CC", "C/C=C/C(=C\\C)/C=C/CC"},
        {"between two rings", "C1CC/C(=C/C2CCCC2)C1C", "C1CC/C(=C\\C2CCCC2)C1C"},
        {"cyclooctatetraene", "C1=C\\C=C/C=C\\C=C/1", "C1=C\\C=C/C=C\\C=C\\1"},
        // Exocyclic imines whose ring atom has only aromatic ring bonds.
        {"thiazoline imine", "C/N=c1/sccn1C", "C/N=c1\\sccn1C"},
        {"benzothiazoline acyl imine", "Cn1/c(=N/C(=O)c2ccco2)sc2cccc(F)c21",
         "Cn1/c(=N\\C(=O)c2ccco2)sc2cccc(F)c21"},
    };
    for (const isomer_pair &pair : pairs) {
        std::string texts[2];
        for (int k = 0; k < 2; ++k) {
            const char *smiles = k == 0 ? pair.first : pair.second;
            molecule_ptr mol = parse(smiles);
            ASSERT_TRUE(mol) << smiles;
            EXPECT_EQ(renumbering_difference(mol.get(), 20), "") << pair.name << ": " << smiles;
            EXPECT_EQ(configuration_difference(mol.get()), "") << pair.name << ": " << smiles;
            texts[k] = canonical(mol.get());
            EXPECT_EQ(canonical(texts[k]), texts[k]) << pair.name;
        }
        EXPECT_NE(texts[0], texts[1]) << pair.name;
    }
}

// A mark on a ring bond that perception makes aromatic orients the
// exocyclic double bond: every text keeps it there (the reader takes a mark
// between two aromatic atoms), and canonical text writes it there where no
// single bond can carry it.
TEST(DoubleBondCanonical, MarksOnRingBondsMadeAromaticAreKept) {
    struct mark_case {
        const char *input;
        const char *written;    // null options
        const char *canonical;
    };
    const mark_case cases[] = {
        {"C/N=c1/sccn1C", "C/N=c1/sccn1C", "C/N=c1/sccn1C"},
        {"C/N=c1\\sccn1C", "C/N=c1\\sccn1C", "C/N=c1\\sccn1C"},
        {"Cn1/c(=N/C(=O)c2ccco2)sc2cccc(F)c21", "Cn2/c(=N/C(=O)c1ccco1)sc3cccc(F)c23",
         "c2(/n(c1c(cccc1F)s2)C)=N\\C(=O)c3ccco3"},
        // Two configured double bonds, one beside a single bond.
        {"C/N=c1/sccn1/C=C/C", "C/N=c1/sccn1/C=C/C", "C/C=C/n1ccs/c1=N/C"},
    };
    for (const mark_case &c : cases) {
        molecule_ptr mol = parse(c.input);
        ASSERT_TRUE(mol) << c.input;
        EXPECT_TRUE(has_config(mol.get())) << c.input;
        text_ptr written(molecule_to_smiles(mol.get(), nullptr));
        ASSERT_TRUE(written);
        EXPECT_STREQ(written.get(), c.written);
        EXPECT_TRUE(smiles_are_equivalent(written.get(), c.input)) << c.input;
        EXPECT_EQ(canonical(mol.get()), c.canonical);
        EXPECT_EQ(configuration_difference(mol.get()), "") << c.input;
    }
}

TEST(DoubleBondCanonical, MarksAreWrittenOnlyForStereogenicConfiguredBonds) {
    struct text_case {
        const char *input;
        const char *expected;
    };
    const text_case cases[] = {
        {"F/C=C/F", "F/C=C/F"},
        {"F\\C=C\\F", "F/C=C/F"},  // the first mark of a system is "/"
        {"F/C=C\\F", "F/C=C\\F"},
        {"FC(F)=C/F", "C(F)(F)=CF"},
        {"F/C=C", "C=CF"},
        {"C/C=C/C=C/C", "C(/C=C/C)=C\\C"},
    };
    for (const text_case &c : cases) EXPECT_EQ(canonical(std::string(c.input)), c.expected) << c.input;
}

TEST(DoubleBondCanonical, UnconfiguredBondsStayUnconfigured) {
    // The middle double bond has no configuration; marks for the outer ones
    // must not give it one when the text is read again.
    const char *cases[] = {
        "C/C=C(/C)C=CC(/C)=C/C",
        "C/C=C/C=CC=C/C",
        "CC=C(/C=C/C)/C=C/C",
        "C/C=C(C=CC)/C=C/C",
    };
    for (const char *smiles : cases) {
        molecule_ptr mol = parse(smiles);
        ASSERT_TRUE(mol) << smiles;
        EXPECT_EQ(configuration_difference(mol.get()), "") << smiles;
        EXPECT_EQ(renumbering_difference(mol.get(), 10), "") << smiles;
        const std::string text = canonical(mol.get());
        EXPECT_EQ(canonical(text), text) << smiles;
    }
}

TEST(DoubleBondCanonical, MarksKeepConfigurationsInEveryWritingOrder) {
    // Unranked molecules written with the canonical options from every
    // starting atom: marks land on chain bonds and on ring closures.
    const char *cases[] = {
        "C/C1=C/CCCCCC1", "C1CC/C=C/CCC1", "C1=C\\C=C/C=C\\C=C/1", "F/C=C/C(/F)=C(/F)C=C\\F",
        "C/C=C/C(=C/C)/C=C/CC", "C/C=C(/C)C=CC(/C)=C/C", "CC1=C(C(CCC1)(C)C)/C=C/C(=C/C=C/C(=C/C=O)/C)/C",
        "O/N=C1/CCCC/C1=N/O", "C/C=C/1.C/1=C/C", "C/N=c1/sccn1C", "Cn1/c(=N/C(=O)c2ccco2)sc2cccc(F)c21",
    };
    bool closure_mark = false;
    for (const char *smiles : cases) {
        molecule_ptr mol = parse(smiles);
        ASSERT_TRUE(mol) << smiles;
        std::vector<int32_t> order(static_cast<size_t>(mol->atom_count));
        for (int32_t start = 0; start < mol->atom_count; ++start) {
            for (int32_t i = 0; i < mol->atom_count; ++i)
                order[static_cast<size_t>(i)] = (start + i) % mol->atom_count;
            std::string text;
            EXPECT_EQ(written_configuration_difference(mol.get(), order.data(), &text), "") << smiles;
            for (size_t k = 1; k < text.size(); ++k)
                if ((text[k - 1] == '/' || text[k - 1] == '\\') && (std::isdigit(text[k]) || text[k] == '%'))
                    closure_mark = true;
        }
    }
    EXPECT_TRUE(closure_mark);
}

// ------------------------------------------------------------------ data sets

TEST(DoubleBondCanonical, EveryDataSetMoleculeWithStereoKept) {
    const std::vector<std::string> all = test_support::data_set_smiles();
    ASSERT_GT(all.size(), 17000u);
    int configured = 0, failures = 0;
    for (const std::string &smiles : all) {
        molecule_ptr mol = parse(smiles);
        if (!mol || !has_config(mol.get())) continue;
        ++configured;
        std::string problem = renumbering_difference(mol.get(), 10);
        if (problem.empty()) problem = configuration_difference(mol.get());
        if (problem.empty()) {
            const std::string text = canonical(mol.get());
            const std::string again = canonical(text);
            if (again != text) problem = text + " canonicalizes to " + again;
        }
        if (!problem.empty() && ++failures <= 10) ADD_FAILURE() << smiles << ": " << problem;
    }
    EXPECT_GT(configured, 100);
    EXPECT_EQ(failures, 0);
}

// ------------------------------------------------------------------ sanitizer

std::string sanitized_text(const std::string &smiles, uint32_t flags, bool remove_all_h = false) {
    molecule_ptr mol = parse(smiles);
    if (!mol) return "(does not parse)";
    sanitize_options options = sanitize_options_default;
    options.flags = static_cast<sanitize_flags_t>(flags);
    options.remove_all_h = remove_all_h ? 1 : 0;
    char message[256] = "";
    if (sanitize_molecule(mol.get(), &options, message, sizeof message) != ZARET_OK) return message;
    return canonical(mol.get());
}

TEST(DoubleBondSanitizer, ConfigurationSurvivesRebuildsAndRemoveStereoClearsIt) {
    const std::string trans = canonical(std::string("C/C=C/C(=O)O"));
    EXPECT_EQ(sanitized_text("[Na+].[O-]C(=O)/C=C/C", SANITIZE_UNSALT | SANITIZE_NEUTRALIZE), trans);
    EXPECT_EQ(sanitized_text("OC(=O)/C=C/C.[H]", SANITIZE_REMOVE_H), trans);
    EXPECT_EQ(sanitized_text("OC(=O)/C=C/C", SANITIZE_REMOVE_STEREO), canonical(std::string("CC=CC(=O)O")));
    // A hydrogen atom that served as reference: the configuration moves to
    // the substituent left on its atom.
    EXPECT_EQ(sanitized_text("[H]/C(F)=C/F", SANITIZE_REMOVE_H, true), canonical(std::string("F/C=C\\F")));

    molecule_ptr mol = parse("F/C=C/F");
    ASSERT_TRUE(mol);
    sanitize_remove_stereo(mol.get());
    EXPECT_FALSE(has_config(mol.get()));
    for (int32_t b = 0; b < mol->bond_count; ++b) {
        EXPECT_EQ(mol->bonds[b].config_ref_a, -1);
        EXPECT_EQ(mol->bonds[b].config_ref_b, -1);
    }
}

}  // namespace
