#include "core/sanitize.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/molecule.h"
#include "core/rings.h"
#include "core/writer.h"
#include "test_support.h"
#include "zaret.h"

using test_support::molecule_ptr;
using test_support::parse;
using test_support::text_ptr;

namespace {

constexpr uint32_t DEFAULT_FLAGS = 0x18b;

std::string text_or_null(char *text) {
    text_ptr owned(text);
    return owned ? std::string(owned.get()) : std::string("<null>");
}

std::string canonical(const std::string &smiles) {
    return text_or_null(smiles_canonicalize(smiles.c_str(), nullptr, nullptr, 0));
}

std::string sanitized(const std::string &smiles, uint32_t flags) {
    char message[256] = "";
    char *text = smiles_sanitize(smiles.c_str(), static_cast<sanitize_flags_t>(flags), message, sizeof message);
    return text != nullptr ? text_or_null(text) : std::string("<null: ") + message + ">";
}

// Sanitizes with options smiles_sanitize cannot set and writes canonical text.
std::string sanitized_with(const std::string &smiles, const sanitize_options &options) {
    molecule_ptr mol = parse(smiles);
    if (!mol) return "<unparsable>";
    char message[256] = "";
    if (sanitize_molecule(mol.get(), &options, message, sizeof message) != ZARET_OK)
        return std::string("<failed: ") + message + ">";
    return text_or_null(molecule_to_canonical_smiles(mol.get(), nullptr));
}

sanitize_options options_with(uint32_t flags) {
    sanitize_options options = sanitize_options_default;
    options.flags = static_cast<sanitize_flags_t>(flags);
    return options;
}

// Lower-case atom symbols: b c n o p s outside brackets (the second letters
// of Cl and Br are none of them), a lower-case first letter inside.
bool has_aromatic_symbol(const char *text) {
    for (const char *p = text; *p != '\0'; ++p) {
        if (*p == '[') {
            ++p;
            while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
            if (std::islower(static_cast<unsigned char>(*p))) return true;
            while (*p != '\0' && *p != ']') ++p;
            if (*p == '\0') break;
        } else if (std::strchr("bcnops", *p) != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace

// ------------------------------------------------------------------ flag texts

struct flag_case {
    const char *text;
    zaret_status_t status;
    uint32_t flags;
};

TEST(SanitizeParseFlags, PresetsAndStepLists) {
    const flag_case cases[] = {
        {"complete", ZARET_OK, 0x18b},
        {"Complete", ZARET_OK, 0x18b},
        {"STANDARD", ZARET_OK, 0x102},
        {"minimal", ZARET_OK, 0x100},
        {"all", ZARET_OK, 0xFFFF},
        {"None", ZARET_OK, 0},
        {" unsalt , Neutralize ", ZARET_OK, 0x9},
        {"remove-h,removeh", ZARET_OK, 0x40},
        {"", ZARET_OK, 0},
        {",,", ZARET_OK, 0},
        {"unsalt,", ZARET_OK, 0x1},
        {"unsalt,aromatize,kekulize,neutralize", ZARET_OK, 0xF},
        {"remove-stereo,removeisotopes", ZARET_OK, 0x30},
        {"removestereo,Remove-Isotopes,REMOVE-H", ZARET_OK, 0x70},
        {"normalize,validate,cleanup", ZARET_OK, 0x380},
        {"unsalt,foo", ZARET_ERROR_INVALID_INPUT, 0x1},
        {"foo,unsalt", ZARET_ERROR_INVALID_INPUT, 0},
        {"complete,unsalt", ZARET_ERROR_INVALID_INPUT, 0},  // a preset only as the whole text
        {" complete", ZARET_ERROR_INVALID_INPUT, 0},
        {"remove h", ZARET_ERROR_INVALID_INPUT, 0},
    };
    for (const flag_case &c : cases) {
        sanitize_flags_t flags = static_cast<sanitize_flags_t>(0x7777);
        EXPECT_EQ(sanitize_parse_flags(c.text, &flags), c.status) << '"' << c.text << '"';
        EXPECT_EQ(static_cast<uint32_t>(flags), c.flags) << '"' << c.text << '"';
    }
}

TEST(SanitizeParseFlags, NullArguments) {
    sanitize_flags_t flags = SANITIZE_ALL;
    EXPECT_EQ(sanitize_parse_flags(nullptr, &flags), ZARET_ERROR_INVALID_INPUT);
    EXPECT_EQ(sanitize_parse_flags("complete", nullptr), ZARET_ERROR_INVALID_INPUT);
}

// ------------------------------------------------------------------ the steps through smiles_sanitize

struct sanitize_case {
    const char *smiles;
    uint32_t flags;
    const char *expected;  // a SMILES of the expected structure, compared by canonical text
};

TEST(SmilesSanitize, Examples) {
    const sanitize_case cases[] = {
        // Unsalt runs before neutralization: sodium acetate gives acetic acid.
        {"[O-]C(=O)C.[Na+]", DEFAULT_FLAGS, "CC(=O)O"},
        {"c1ccccc1.O", SANITIZE_UNSALT, "c1ccccc1"},
        {"OC.N", SANITIZE_UNSALT, "CO"},  // by the fallback: methanol has two heavy atoms
        {"[Na+].[Cl-]", SANITIZE_UNSALT, "[Na+]"},
        {"CC(=O)[O-].[Na+].O", SANITIZE_UNSALT, "CC(=O)[O-]"},
        {"Cl.CCN(CC)CC", SANITIZE_UNSALT, "CCN(CC)CC"},
        // Nitro groups, N-oxides and betaines stay neutral zwitterions.
        {"C[N+](=O)[O-]", DEFAULT_FLAGS, "C[N+](=O)[O-]"},
        {"CN(=O)=O", DEFAULT_FLAGS, "C[N+](=O)[O-]"},
        {"C[N+]([O-])=O", DEFAULT_FLAGS, "C[N+](=O)[O-]"},
        {"C[N+]([O-])=O", SANITIZE_NORMALIZE, "C[N+](=O)[O-]"},
        {"O=[N+]([O-])c1ccccc1", DEFAULT_FLAGS, "O=[N+]([O-])c1ccccc1"},
        {"[O-][n+]1ccccc1", DEFAULT_FLAGS, "[O-][n+]1ccccc1"},
        {"C[N+](C)(C)[O-]", DEFAULT_FLAGS, "C[N+](C)(C)[O-]"},
        {"C[N+](C)(C)CC(=O)[O-]", DEFAULT_FLAGS, "C[N+](C)(C)CC(=O)[O-]"},
        {"C[N+](C)(C)C", DEFAULT_FLAGS, "C[N+](C)(C)C"},
        // Two hydroxy groups on N are no nitro group.
        {"CN(O)O", SANITIZE_NORMALIZE, "CN(O)O"},
        {"CN(O)O", DEFAULT_FLAGS, "CN(O)O"},
        {"[NH4+]", DEFAULT_FLAGS, "[NH3]"},
        {"[NH3+]CC(=O)[O-]", SANITIZE_NEUTRALIZE, "[NH2]CC(=O)O"},  // brackets stay, as for [NH4+]
        {"C[NH2+]C", SANITIZE_NEUTRALIZE, "C[NH]C"},
        {"CS(=O)(=O)[N-]C", SANITIZE_NEUTRALIZE, "CS(=O)(=O)NC"},
        {"[O-]c1ccccc1", SANITIZE_NEUTRALIZE, "Oc1ccccc1"},
        // Without unsalt the counter-ion still balances the anion.
        {"CC(=O)[O-].[Na+]", SANITIZE_NEUTRALIZE, "CC(=O)[O-].[Na+]"},
        {"C[N+](C)(C)C.[Cl-]", SANITIZE_NEUTRALIZE, "C[N+](C)(C)C.[Cl-]"},
        // A positive charge balanced by a halide leaves no charge for the carboxylate.
        {"C[N+](C)(C)CC(=O)[O-].[Cl-]", SANITIZE_NEUTRALIZE, "C[N+](C)(C)CC(=O)O.[Cl-]"},
        // The anion bonded to the cation keeps the charge, else the first in atom order.
        {"CC[O-].C[N+](C)(C)[O-]", SANITIZE_NEUTRALIZE, "CCO.C[N+](C)(C)[O-]"},
        {"OC(=O)CC[O-].[O-]CC[N+](C)(C)C", SANITIZE_NEUTRALIZE, "OC(=O)CC[O-].OCC[N+](C)(C)C"},
        {"C[C@H](N)O", SANITIZE_REMOVE_STEREO, "C[CH](N)O"},
        {"F/C=C/F", SANITIZE_REMOVE_STEREO, "FC=CF"},
        {"[2H]C", SANITIZE_REMOVE_H, "[2H]C"},
        {"C.[H]", SANITIZE_REMOVE_H, "C"},
        {"[13CH4]", SANITIZE_REMOVE_ISOTOPES, "[CH4]"},
        {"C1=CC=CC=C1", SANITIZE_ALL, "c1ccccc1"},
        {"c1ccccc1", SANITIZE_ALL, "c1ccccc1"},
    };
    for (const sanitize_case &c : cases)
        EXPECT_EQ(sanitized(c.smiles, c.flags), canonical(c.expected)) << c.smiles << " flags " << c.flags;
}

// Removing the hydrogens and then the mass numbers leaves a plain hydrogen
// atom; the canonical ranking puts the carbon (more hydrogens) first.
TEST(SmilesSanitize, DeuteriumWithoutItsMassNumber) {
    EXPECT_EQ(sanitized("[2H]C", SANITIZE_REMOVE_H | SANITIZE_REMOVE_ISOTOPES), "C[H]");
}

TEST(SmilesSanitize, KekulizeWritesUpperCaseAtoms) {
    for (const char *smiles : {"c1ccccc1", "c1cc[nH]c1", "O=c1cc[nH]cc1", "Cc1ccc2ccccc2n1", "c1ccc2[nH]ccc2c1"}) {
        const std::string text = sanitized(smiles, SANITIZE_KEKULIZE);
        EXPECT_NE(text.find('='), std::string::npos) << smiles << " -> " << text;
        for (char c : text) EXPECT_FALSE(c == 'c' || c == 'n' || c == 'o') << smiles << " -> " << text;
        // Read back, the Kekule form is the same aromatic molecule (the
        // pyridone ring, whose carbonyl carbon has no double bond inside
        // the ring, is not aromatic when read in Kekule form).
        if (std::strcmp(smiles, "O=c1cc[nH]cc1") != 0) {
            EXPECT_EQ(canonical(text), canonical(smiles)) << smiles << " -> " << text;
        }
    }
    // Selected together, aromatization wins and no kekulization takes place.
    EXPECT_EQ(sanitized("C1=CC=CC=C1", SANITIZE_AROMATIZE | SANITIZE_KEKULIZE), canonical("c1ccccc1"));
}

// The first valid Kekule form depends on the order in which the search meets
// the bonds; the sanitizer searches in canonical order, so one molecule gives
// one text however its input numbers the atoms, and its text gives itself.
TEST(SmilesSanitize, KekuleFormIgnoresAtomOrder) {
    struct order_case {
        const char *smiles;
        const char *same_molecule;
        uint32_t flags;
    };
    const order_case cases[] = {
        {"c1ccnnc1", "c1cccnn1", SANITIZE_KEKULIZE},
        {"Nc1ccccn1", "n1c(cccc1)N", SANITIZE_KEKULIZE},
        {"Ic1cccnc1", "c1ncccc1I", SANITIZE_KEKULIZE},
        {"Cc1ccc2ccccc2c1", "c1ccc2cc(C)ccc2c1", SANITIZE_UNSALT | SANITIZE_NEUTRALIZE | SANITIZE_KEKULIZE},
        {"CSc1ccccn1.[Na+].[Cl-]", "[Cl-].CSc1ncccc1", SANITIZE_UNSALT | SANITIZE_KEKULIZE},
        // The pyranone ring of chromone is aromatic as written and not once
        // read back in Kekule form: its benzene ring is kekulized as the
        // text will be read.
        {"O=c1ccoc2ccccc12", "c1ccc2c(c1)occc2=O", SANITIZE_KEKULIZE},
        {"Cc1cc2ccc(=O)oc2c2ccoc12", "O=c1ccc2cc(C)c3occc3c2o1", SANITIZE_KEKULIZE},
        // The ranking sees the molecule without the mass numbers it is about
        // to lose, as the sanitized text will be read.
        {"[13CH3]c1cccc2ccccc12", "c1cccc2c([13CH3])cccc12", SANITIZE_KEKULIZE | SANITIZE_REMOVE_ISOTOPES},
        {"[13cH]1ccc2ccccc2c1", "c1cc2ccccc2c[13cH]1", SANITIZE_KEKULIZE | SANITIZE_REMOVE_ISOTOPES},
    };
    for (const order_case &c : cases) {
        const std::string text = sanitized(c.smiles, c.flags);
        EXPECT_EQ(sanitized(c.same_molecule, c.flags), text) << c.smiles << " and " << c.same_molecule;
        EXPECT_EQ(sanitized(text, c.flags), text) << c.smiles;
        EXPECT_EQ(text.find_first_of("cno"), std::string::npos) << c.smiles << " -> " << text;
    }
}

// The canonical search order keeps each ring's bonds together, so large
// systems kekulize after little backtracking: a pyrrole carrying a long
// para-phenylene chain (a depth-first order would run down the chain before
// closing each ring and backtrack over all of it), fullerene, coronene and
// porphine.
TEST(SmilesSanitize, LargeAromaticSystemsKekulize) {
    auto pyrrole_chain = [](int rings) {
        std::string smiles = "c1cc[nH]c1";
        for (int k = 0; k < rings; ++k) smiles += "c2ccc(cc2)";
        return smiles;
    };
    const std::string cases[] = {
        pyrrole_chain(20),
        pyrrole_chain(200),
        "c12c3c4c5c1c1c6c7c2c2c8c3c3c9c4c4c%10c5c5c1c1c6c6c%11c7c2c2c7c8c3c3c8c9c4c4c9c%10c5c5c1c1c6c6c%11c2c2c7"
        "c3c3c8c4c4c9c5c1c1c6c2c3c41",
        "c1cc2ccc3ccc4ccc5ccc6ccc1c1c2c3c4c5c61",
        "c1cc2cc3ccc(cc4ccc(cc5ccc(cc1n2)[nH]5)n4)[nH]3",
    };
    auto atoms_and_hydrogens = [](const std::string &smiles) {
        molecule_ptr mol = parse(smiles);
        int64_t hydrogens = 0;
        for (int32_t i = 0; mol && i < mol->atom_count; ++i) hydrogens += mol->atoms[i].h_count;
        return std::make_pair(mol ? mol->atom_count : -1, hydrogens);
    };
    for (const std::string &smiles : cases) {
        const std::string text = sanitized(smiles, SANITIZE_KEKULIZE);
        ASSERT_FALSE(has_aromatic_symbol(text.c_str())) << smiles << " -> " << text;
        EXPECT_EQ(sanitized(text, SANITIZE_KEKULIZE), text) << smiles;
        // Valence-correct: read back, every atom keeps its hydrogens.
        EXPECT_EQ(atoms_and_hydrogens(text), atoms_and_hydrogens(smiles)) << smiles << " -> " << text;
    }
}

// Kekule forms the bounded search cannot reach: the search keeps every form
// it finds, and only its failures go to a matching.  The benzobis-
// thiadiazole needs one N=S=N sulfur, as its own text has; the sanitized
// text is a fixed point and keeps every atom's hydrogens.  Without any
// Kekule form the step still fails with its message.
TEST(SmilesSanitize, KekuleFormsBeyondTheBoundedSearch) {
    const std::string dye =
        "CN1C(=O)C2=C(C1=O)C=C3C(=C2)C=C(S3)C4=C5C(=C(C6=NSN=C46)C7=CC8=CC9=C(C=C8S7)C(=O)C(C9=O)CN)N=S=N5";
    const std::string text = sanitized(dye, SANITIZE_KEKULIZE);
    ASSERT_FALSE(has_aromatic_symbol(text.c_str())) << text;
    EXPECT_NE(text.find("N=S=N"), std::string::npos) << text;
    EXPECT_NE(text.find("NSN"), std::string::npos) << text;
    EXPECT_EQ(sanitized(text, SANITIZE_KEKULIZE), text);
    EXPECT_EQ(canonical(text), canonical(dye));

    char message[64] = "";
    // An adenine with one hydrogen too many in its imidazole ring has no Kekule form.
    EXPECT_EQ(smiles_sanitize("c1ccc(CNc2[nH]cnc3[nH]cnc2-3)cc1", SANITIZE_KEKULIZE, message, sizeof message),
              nullptr);
    EXPECT_STREQ(message, "Kekulization failed");
}

TEST(SmilesSanitize, FailuresAndMessages) {
    char message[64];
    std::strcpy(message, "untouched");
    EXPECT_EQ(smiles_sanitize(nullptr, SANITIZE_NONE, message, sizeof message), nullptr);
    EXPECT_STREQ(message, "NULL SMILES");
    EXPECT_EQ(smiles_sanitize("C(C", SANITIZE_NONE, message, sizeof message), nullptr);
    EXPECT_STRNE(message, "NULL SMILES");  // the parser's own message
    EXPECT_EQ(smiles_sanitize("c1cccc1", SANITIZE_KEKULIZE, message, sizeof message), nullptr);
    EXPECT_STREQ(message, "Kekulization failed");
    EXPECT_EQ(smiles_sanitize("[H].[H]", SANITIZE_UNSALT, message, sizeof message), nullptr);
    EXPECT_STREQ(message, "Salt removal failed");
    EXPECT_EQ(smiles_sanitize("", SANITIZE_NONE, message, sizeof message), nullptr);
    EXPECT_STREQ(message, "SMILES generation failed");
    // Cut to the buffer; nothing written for size 0.
    char small[5] = "xxxx";
    EXPECT_EQ(smiles_sanitize("c1cccc1", SANITIZE_KEKULIZE, small, sizeof small), nullptr);
    EXPECT_STREQ(small, "Keku");
    std::strcpy(small, "xxxx");
    EXPECT_EQ(smiles_sanitize(nullptr, SANITIZE_NONE, small, 0), nullptr);
    EXPECT_STREQ(small, "xxxx");
    EXPECT_EQ(smiles_sanitize(nullptr, SANITIZE_NONE, nullptr, 16), nullptr);
    // Success leaves the buffer alone.
    std::strcpy(message, "untouched");
    text_ptr text(smiles_sanitize("CCO", SANITIZE_ALL, message, sizeof message));
    EXPECT_NE(text, nullptr);
    EXPECT_STREQ(message, "untouched");
}

TEST(SanitizeMolecule, NullMoleculeAndFailedValidation) {
    char message[64] = "";
    EXPECT_EQ(sanitize_molecule(nullptr, nullptr, message, sizeof message), ZARET_ERROR_INVALID_INPUT);
    EXPECT_STREQ(message, "NULL molecule");
    molecule_ptr mol = parse("CCO");
    ASSERT_NE(mol, nullptr);
    mol->atoms[1].neighbors[0] = 7;  // a neighbour outside the molecule
    EXPECT_EQ(sanitize_molecule(mol.get(), nullptr, message, sizeof message), ZARET_ERROR_INVALID_INPUT);
    EXPECT_STREQ(message, "Structure validation failed");
    mol->atoms[1].neighbors[0] = 0;
    mol->bonds[0].atom_b = -1;
    EXPECT_EQ(sanitize_validate(mol.get()), ZARET_ERROR_INVALID_INPUT);
    mol->bonds[0].atom_b = 1;
    mol->atoms[2].index = 0;
    EXPECT_EQ(sanitize_validate(mol.get()), ZARET_ERROR_INVALID_INPUT);
    mol->atoms[2].index = 2;
    EXPECT_EQ(sanitize_validate(mol.get()), ZARET_OK);
}

// Results kept per thread are keyed by the molecule's serial: a molecule
// changed in place gets a serial no molecule has had, rebuilt or not.
TEST(SanitizeMolecule, ChangedMoleculeGetsAFreshSerial) {
    const sanitize_case cases[] = {
        {"C[NH3+]", SANITIZE_NEUTRALIZE, nullptr},
        {"CN(=O)=O", SANITIZE_NORMALIZE, nullptr},
        {"c1ccccc1", SANITIZE_KEKULIZE, nullptr},
        {"C1=CC=CC=C1", SANITIZE_AROMATIZE, nullptr},
        {"C[C@H](N)O", SANITIZE_REMOVE_STEREO, nullptr},
        {"[13CH4]", SANITIZE_REMOVE_ISOTOPES, nullptr},
        {"CC.[Na+]", SANITIZE_UNSALT, nullptr},
        {"C.[H]", SANITIZE_REMOVE_H, nullptr},
        {"[NH4+]", DEFAULT_FLAGS, nullptr},
    };
    for (const sanitize_case &c : cases) {
        molecule_ptr mol = parse(c.smiles);
        ASSERT_NE(mol, nullptr);
        const uint64_t before = mol->serial;
        const sanitize_options options = options_with(c.flags);
        ASSERT_EQ(sanitize_molecule(mol.get(), &options, nullptr, 0), ZARET_OK) << c.smiles;
        EXPECT_NE(mol->serial, before) << c.smiles;
        molecule_ptr later = parse("C");
        ASSERT_NE(later, nullptr);
        EXPECT_NE(later->serial, mol->serial) << c.smiles;
        EXPECT_NE(later->serial, before) << c.smiles;
    }
}

// ------------------------------------------------------------------ the steps on the records

TEST(SanitizeSteps, NormalizeGivesTheChargeSeparatedNitroForm) {
    molecule_ptr mol = parse("CN(=O)=O");
    ASSERT_NE(mol, nullptr);
    ASSERT_EQ(sanitize_normalize(mol.get()), ZARET_OK);
    EXPECT_EQ(mol->atoms[1].formal_charge, 1);
    EXPECT_EQ(mol->atoms[2].formal_charge, 0);
    EXPECT_EQ(mol->atoms[3].formal_charge, -1);
    EXPECT_EQ(mol->bonds[1].type, BOND_DOUBLE);
    EXPECT_EQ(mol->bonds[2].type, BOND_SINGLE);
    EXPECT_EQ(mol->atoms[3].h_count, 0);
    EXPECT_EQ(sanitize_normalize(nullptr), ZARET_ERROR_INVALID_INPUT);
}

// Hydrogens a bracket atom gains or loses change explicit_h and h_count
// together, so the text and the ranking describe the same molecule.
TEST(SanitizeSteps, NeutralizationMovesBracketHydrogensAndCountsTogether) {
    struct hydrogen_case {
        const char *smiles;
        int32_t atom, charge, explicit_h, h_count;
    };
    const hydrogen_case cases[] = {
        {"C[NH3+]", 1, 0, 2, 2},
        {"[NH4+]", 0, 0, 3, 3},
        {"C[NH-]", 1, 0, 2, 2},
        {"CC(=O)[O-]", 3, 0, -1, 1},  // written bare from now on
        {"[O-2]", 0, 0, -1, 2},
        {"C[N+](C)(C)C", 1, 1, 0, 0},
        {"C[OH+]C", 1, 0, 0, 0},
    };
    for (const hydrogen_case &c : cases) {
        molecule_ptr mol = parse(c.smiles);
        ASSERT_NE(mol, nullptr);
        ASSERT_EQ(sanitize_neutralize(mol.get(), nullptr), ZARET_OK);
        const atom_t &atom = mol->atoms[c.atom];
        EXPECT_EQ(atom.formal_charge, c.charge) << c.smiles;
        EXPECT_EQ(atom.explicit_h, c.explicit_h) << c.smiles;
        EXPECT_EQ(atom.h_count, c.h_count) << c.smiles;
    }
}

// A neutralized anion whose new hydrogen the first valence does not give
// (sulfur with more than two bonds, nitrogen with three) is written in
// brackets: the text reads back with the sanitized molecule's hydrogens, and
// sanitizing it again gives it back.
TEST(SanitizeSteps, NeutralizedTextsReadBackWithTheirHydrogens) {
    struct text_case {
        const char *smiles;
        const char *text;  // the sanitized text itself
    };
    const text_case cases[] = {
        {"C[S-](=O)=O", "[SH](=O)(=O)C"},
        {"C[S-](C)C", "C[SH](C)C"},
        {"C[N-]=O", "C[NH]=O"},
        {"C[S-]", "CS"},  // the first valence gives the hydrogen: bare
        {"CC(=O)[O-]", "C(O)(=O)C"},
    };
    for (const text_case &c : cases) {
        const std::string text = sanitized(c.smiles, DEFAULT_FLAGS);
        EXPECT_EQ(text, c.text) << c.smiles;
        EXPECT_EQ(sanitized(text, DEFAULT_FLAGS), text) << c.smiles;
        molecule_ptr mol = parse(c.smiles);
        ASSERT_TRUE(mol);
        const sanitize_options options = options_with(DEFAULT_FLAGS);
        ASSERT_EQ(sanitize_molecule(mol.get(), &options, nullptr, 0), ZARET_OK);
        molecule_ptr again = parse(text);
        ASSERT_TRUE(again) << text;
        // Hydrogens per element: the atoms of one element are few and alike here.
        auto hydrogens = [](const molecule_t *m) {
            std::vector<std::pair<int32_t, int32_t>> list;
            for (int32_t i = 0; i < m->atom_count; ++i) list.emplace_back(m->atoms[i].element, m->atoms[i].h_count);
            std::sort(list.begin(), list.end());
            return list;
        };
        EXPECT_EQ(hydrogens(again.get()), hydrogens(mol.get())) << c.smiles << " -> " << text;
    }
}

TEST(SanitizeSteps, NeutralizationOptions) {
    sanitize_options options = options_with(SANITIZE_NEUTRALIZE);
    options.neutralize_anions = 0;
    EXPECT_EQ(sanitized_with("[NH3+]CC(=O)[O-]", options), canonical("[NH2]CC(=O)[O-]"));
    options = options_with(SANITIZE_NEUTRALIZE);
    options.neutralize_cations = 0;
    EXPECT_EQ(sanitized_with("[NH3+]CC(=O)[O-]", options), canonical("[NH3+]CC(=O)[O-]"));
    options = options_with(SANITIZE_NEUTRALIZE);
    options.keep_quaternary_n = 0;  // still no hydrogen to give up
    EXPECT_EQ(sanitized_with("C[N+](C)(C)C", options), canonical("C[N+](C)(C)C"));
}

TEST(SanitizeSteps, UnsaltOptions) {
    sanitize_options options = options_with(SANITIZE_UNSALT);
    EXPECT_EQ(sanitized_with("O.OO", options), canonical("OO"));  // no candidate: the largest
    options.rank_without_carbon = 1;
    options.min_heavy_atoms = 1;
    EXPECT_EQ(sanitized_with("O.N", options), canonical("N"));  // water is never chosen by the main rule
    options.skip_water = 0;
    EXPECT_EQ(sanitized_with("O.N", options), canonical("O"));  // equal sizes: the first
    EXPECT_EQ(sanitized_with("NN.CC", options), canonical("NN"));
    options.min_heavy_atoms = 3;
    EXPECT_EQ(sanitized_with("NN.CC.[Na+]", options), canonical("NN"));
}

TEST(SanitizeSteps, KeepComponentChecksItsArguments) {
    molecule_ptr mol = parse("CC.O");
    ASSERT_NE(mol, nullptr);
    EXPECT_EQ(molecule_keep_component(nullptr, 0), ZARET_ERROR_INVALID_INPUT);
    EXPECT_EQ(molecule_keep_component(mol.get(), 2), ZARET_ERROR_INVALID_INPUT);
    EXPECT_EQ(molecule_keep_component(mol.get(), -1), ZARET_ERROR_INVALID_INPUT);
    ASSERT_EQ(molecule_keep_component(mol.get(), 1), ZARET_OK);
    EXPECT_EQ(mol->atom_count, 1);
    EXPECT_EQ(mol->atoms[0].element, 8);
    EXPECT_EQ(mol->atoms[0].index, 0);
    EXPECT_EQ(mol->component_ids, nullptr);
    // Without component numbers there is nothing to keep.
    EXPECT_EQ(molecule_keep_component(mol.get(), 0), ZARET_ERROR_INVALID_INPUT);
}

// A rebuild drops the ranking and the rings of the old graph.
TEST(SanitizeSteps, RebuildReleasesRankingAndRings) {
    molecule_ptr mol = parse("[Na+].OC(=O)c1ccccc1");
    ASSERT_NE(mol, nullptr);
    ASSERT_EQ(molecule_canonicalize(mol.get(), nullptr), ZARET_OK);
    const uint64_t serial = mol->serial;
    ASSERT_EQ(sanitize_unsalt(mol.get(), nullptr), ZARET_OK);
    EXPECT_EQ(mol->atom_count, 9);
    EXPECT_EQ(mol->canon_order, nullptr);
    EXPECT_EQ(mol->is_canonical, 0);
    EXPECT_EQ(mol->rings_perceived, 0);
    EXPECT_EQ(mol->ring_count, 0);
    EXPECT_NE(mol->serial, serial);
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        EXPECT_EQ(mol->atoms[i].canon_rank, -1);
        EXPECT_EQ(mol->atoms[i].index, i);
    }
}

// ------------------------------------------------------------------ stereo across rebuilds

struct stereo_case {
    const char *smiles;
    uint32_t flags;
    bool remove_all_h;
    const char *same;      // the same molecule written without the removed parts
    const char *opposite;  // its other stereoisomer
};

TEST(SanitizeStereo, RebuildsKeepConfigurations) {
    const stereo_case cases[] = {
        {"C(\\F)=C/F.[Na+]", SANITIZE_UNSALT, false, "F/C=C/F", "F/C=C\\F"},
        {"[Na+].C(\\F)=C/F", SANITIZE_UNSALT, false, "F/C=C/F", "F/C=C\\F"},
        {"[Na+].F/C=C(/Cl)\\Br", SANITIZE_UNSALT, false, "F/C=C(/Cl)\\Br", "F/C=C(\\Cl)/Br"},
        {"[Cl-].C[C@H](N)O", SANITIZE_UNSALT, false, "C[C@H](N)O", "C[C@@H](N)O"},
        {"C[C@H](N)O.[H]", SANITIZE_REMOVE_H, false, "C[C@H](N)O", "C[C@@H](N)O"},
        {"[H].C[C@H](N)O", SANITIZE_REMOVE_H, false, "C[C@H](N)O", "C[C@@H](N)O"},
        {"[H][C@](C)(N)O", SANITIZE_REMOVE_H, true, "[C@H](C)(N)O", "[C@@H](C)(N)O"},
        {"C[C@](N)([H])O", SANITIZE_REMOVE_H, true, "C[C@@H](N)O", "C[C@H](N)O"},
        {"N[C@@]([H])(C)O", SANITIZE_REMOVE_H, true, "N[C@@H](C)O", "N[C@H](C)O"},
        {"C[C@@](O)(N)[H]", SANITIZE_REMOVE_H, true, "C[C@@H](O)N", "C[C@H](O)N"},
        {"F/C=C/F.[H]", SANITIZE_REMOVE_H, false, "F/C=C/F", "F/C=C\\F"},
    };
    for (const stereo_case &c : cases) {
        sanitize_options options = options_with(c.flags);
        options.remove_all_h = c.remove_all_h ? 1 : 0;
        const std::string result = sanitized_with(c.smiles, options);
        EXPECT_EQ(result, canonical(c.same)) << c.smiles;
        EXPECT_NE(result, canonical(c.opposite)) << c.smiles;
    }
}

// Direction marks, their atoms and the double-bond configuration move with
// the bond to the new atom indices.
TEST(SanitizeStereo, UnsaltMapsBondStereoRecords) {
    molecule_ptr mol = parse("[Na+].F/C=C/F");
    ASSERT_NE(mol, nullptr);
    std::vector<bond_t> before(mol->bonds, mol->bonds + mol->bond_count);
    ASSERT_EQ(sanitize_unsalt(mol.get(), nullptr), ZARET_OK);
    ASSERT_EQ(mol->bond_count, static_cast<int32_t>(before.size()));
    auto shifted = [](int32_t atom) { return atom >= 0 ? atom - 1 : -1; };
    for (int32_t i = 0; i < mol->bond_count; ++i) {
        const bond_t &bond = mol->bonds[i];
        EXPECT_EQ(bond.type, before[i].type);
        EXPECT_EQ(bond.atom_a, shifted(before[i].atom_a));
        EXPECT_EQ(bond.direction, before[i].direction);
        EXPECT_EQ(bond.direction_atom, shifted(before[i].direction_atom));
        EXPECT_EQ(bond.config, before[i].config);
        EXPECT_EQ(bond.config_ref_a, shifted(before[i].config_ref_a));
        EXPECT_EQ(bond.config_ref_b, shifted(before[i].config_ref_b));
    }
    EXPECT_EQ(mol->bonds[0].direction_atom, 0);
}

TEST(SanitizeStereo, RemoveStereoClearsEveryRecord) {
    molecule_ptr mol = parse("F/C=C/[C@H](N)O");
    ASSERT_NE(mol, nullptr);
    mol->bonds[1].config = 2;  // as the configuration pass would record it
    mol->bonds[1].config_ref_a = 0;
    mol->bonds[1].config_ref_b = 3;
    sanitize_remove_stereo(mol.get());
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        EXPECT_EQ(mol->atoms[i].chirality, 0);
        EXPECT_EQ(mol->atoms[i].smiles_order_count, 0);
    }
    for (int32_t i = 0; i < mol->bond_count; ++i) {
        const bond_t &bond = mol->bonds[i];
        EXPECT_TRUE(bond.type == BOND_SINGLE || bond.type == BOND_DOUBLE);
        EXPECT_EQ(bond.direction, 0);
        EXPECT_EQ(bond.direction_atom, -1);
        EXPECT_EQ(bond.config, 0);
        EXPECT_EQ(bond.config_ref_a, -1);
        EXPECT_EQ(bond.config_ref_b, -1);
    }
}

// The hydrogens of removed hydrogen atoms are written inside the neighbour's
// brackets.
TEST(SanitizeStereo, RemovedHydrogensBecomeTheNeighboursOwn) {
    sanitize_options options = options_with(SANITIZE_REMOVE_H);
    options.remove_all_h = 1;
    EXPECT_EQ(sanitized_with("[H]C([H])([H])[H]", options), canonical("C"));
    EXPECT_EQ(sanitized_with("[H][N+]([H])([H])[H]", options), canonical("[NH4+]"));
    EXPECT_EQ(sanitized_with("[H]OC", options), canonical("OC"));
    EXPECT_EQ(sanitized_with("[2H]OC", options), canonical("OC"));
    molecule_ptr mol = parse("[H][C@@H](F)Cl");
    ASSERT_NE(mol, nullptr);
    ASSERT_EQ(sanitize_remove_hydrogens(mol.get(), &options), ZARET_OK);
    ASSERT_EQ(mol->atom_count, 3);
    EXPECT_EQ(mol->atoms[0].h_count, 2);
    EXPECT_EQ(mol->atoms[0].explicit_h, 2);
    EXPECT_EQ(mol->atoms[0].chirality, 2);  // two hydrogens: nothing to keep, the code is left
}

// ------------------------------------------------------------------ aromaticity across rebuilds

// Rings written in Kekule form and perceived aromatic keep their aromatic
// rings when unsalt rebuilds the molecule and the rings are perceived anew.
TEST(SanitizeAromaticity, KekuleRingsStayAromaticAfterUnsalt) {
    struct ring_case {
        const char *smiles;
        const char *aromatic;
        int rings;
    };
    const ring_case cases[] = {
        {"C1=CNC=C1.[Na+].[Cl-]", "c1cc[nH]c1", 1},
        {"[Na+].C1=CNC=C1", "c1cc[nH]c1", 1},
        {"C1=CC=C2C(=C1)C=CN2.[Na+]", "c1ccc2[nH]ccc2c1", 2},
        {"[K+].C1=CC=C2C(=C1)C=CN2", "c1ccc2[nH]ccc2c1", 2},
    };
    for (const ring_case &c : cases) {
        for (uint32_t flags : {uint32_t{SANITIZE_UNSALT}, uint32_t{SANITIZE_UNSALT | SANITIZE_AROMATIZE}}) {
            molecule_ptr mol = parse(c.smiles);
            ASSERT_NE(mol, nullptr);
            const sanitize_options options = options_with(flags);
            ASSERT_EQ(sanitize_molecule(mol.get(), &options, nullptr, 0), ZARET_OK) << c.smiles;
            if (!mol->rings_perceived) {
                ASSERT_EQ(molecule_find_rings(mol.get()), ZARET_OK);
            }
            ASSERT_EQ(mol->ring_count, c.rings) << c.smiles;
            for (int32_t r = 0; r < mol->ring_count; ++r) EXPECT_EQ(mol->rings[r].aromatic, 1) << c.smiles;
            for (int32_t i = 0; i < mol->atom_count; ++i) EXPECT_EQ(mol->atoms[i].aromatic, 1) << c.smiles;
            EXPECT_EQ(text_or_null(molecule_to_canonical_smiles(mol.get(), nullptr)), canonical(c.aromatic))
                << c.smiles;
        }
    }
}

// ------------------------------------------------------------------ idempotence over the data sets

// The one input of the data sets whose aromatic form has no Kekule form: its
// five-membered ring is written with an impossible aromatic form.
constexpr const char *NO_KEKULE_FORM = "c1ccc(CNc2[nH]cnc3ncnc2-3)cc1";

// Sanitizing a sanitized text with the same flags gives it back, and every
// output parses.
TEST(SanitizeDataSets, SanitizedTextIsStable) {
    const std::vector<std::string> all = test_support::data_set_smiles();
    ASSERT_GT(all.size(), 17000u);
    const uint32_t flag_sets[] = {
        DEFAULT_FLAGS,
        SANITIZE_ALL,
        SANITIZE_UNSALT | SANITIZE_NORMALIZE | SANITIZE_NEUTRALIZE,
        SANITIZE_REMOVE_STEREO | SANITIZE_REMOVE_ISOTOPES | SANITIZE_REMOVE_H,
        SANITIZE_KEKULIZE,
        SANITIZE_UNSALT | SANITIZE_NEUTRALIZE | SANITIZE_KEKULIZE,
        SANITIZE_ALL & ~uint32_t{SANITIZE_AROMATIZE},  // kekulize, then every removal
    };
    for (uint32_t flags : flag_sets) {
        int failures = 0;
        for (size_t i = 0; i < all.size() && failures < 20; ++i) {
            if ((flags & SANITIZE_KEKULIZE) && !(flags & SANITIZE_AROMATIZE) && all[i] == NO_KEKULE_FORM) continue;
            char message[256] = "";
            text_ptr first(smiles_sanitize(all[i].c_str(), static_cast<sanitize_flags_t>(flags), message, sizeof message));
            if (!first) {
                ++failures;
                ADD_FAILURE() << all[i] << " flags " << flags << ": " << message;
                continue;
            }
            if (!parse(first.get())) {
                ++failures;
                ADD_FAILURE() << all[i] << " flags " << flags << " gives unparsable " << first.get();
            }
            text_ptr second(smiles_sanitize(first.get(), static_cast<sanitize_flags_t>(flags), message, sizeof message));
            if (!second || std::strcmp(first.get(), second.get()) != 0) {
                ++failures;
                ADD_FAILURE() << all[i] << " flags " << flags << ": " << first.get() << " -> "
                              << (second ? second.get() : message);
            }
        }
    }
}

// The sanitized text is the same for five random renumberings of each input,
// each written as its own SMILES text.
TEST(SanitizeDataSets, SanitizedTextIgnoresAtomOrder) {
    const std::vector<std::string> all = test_support::data_set_smiles();
    ASSERT_GT(all.size(), 17000u);
    const uint32_t flag_sets[] = {
        SANITIZE_ALL,
        SANITIZE_KEKULIZE,
        SANITIZE_UNSALT | SANITIZE_NEUTRALIZE | SANITIZE_KEKULIZE,
    };
    int failures = 0;
    for (size_t i = 0; i < all.size() && failures < 20; ++i) {
        if (all[i] == NO_KEKULE_FORM) continue;
        molecule_ptr mol = parse(all[i]);
        ASSERT_NE(mol, nullptr) << all[i];
        std::vector<std::string> texts;
        for (uint64_t seed = 1; seed <= 5; ++seed) {
            molecule_ptr copy = test_support::renumbered(mol.get(), test_support::random_permutation(mol->atom_count, seed));
            ASSERT_NE(copy, nullptr);
            texts.push_back(text_or_null(molecule_to_smiles(copy.get(), nullptr)));
        }
        for (uint32_t flags : flag_sets) {
            const std::string expected = sanitized(all[i], flags);
            for (const std::string &text : texts) {
                const std::string found = sanitized(text, flags);
                if (found != expected) {
                    ++failures;
                    ADD_FAILURE() << all[i] << " flags " << flags << ": " << expected << ", but " << text << " gives "
                                  << found;
                    break;
                }
            }
        }
    }
}

// Kekule texts: every aromatic system of the data sets kekulizes (one input
// whose five-membered ring is written with an impossible aromatic form
// excepted), and every text parses and has no aromatic atom symbols.
TEST(SanitizeDataSets, KekuleTextsParse) {
    const std::vector<std::string> all = test_support::data_set_smiles();
    const uint32_t flags = SANITIZE_UNSALT | SANITIZE_NEUTRALIZE | SANITIZE_KEKULIZE;
    int failures = 0;
    for (size_t i = 0; i < all.size() && failures < 20; ++i) {
        char message[256] = "";
        text_ptr text(smiles_sanitize(all[i].c_str(), static_cast<sanitize_flags_t>(flags), message, sizeof message));
        if (!text) {
            if (all[i] == NO_KEKULE_FORM) continue;
            ++failures;
            ADD_FAILURE() << all[i] << ": " << message;
            continue;
        }
        if (!parse(text.get()) || has_aromatic_symbol(text.get())) {
            ++failures;
            ADD_FAILURE() << all[i] << " -> " << text.get();
        }
    }
}
