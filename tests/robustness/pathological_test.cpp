// Texts at and past the parser's limits, and every byte value, give either a
// molecule or the parser's own message; every molecule that parses goes on
// through writing, all registered descriptors, canonical writing and
// sanitizing without a failure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/molecule.h"
#include "core/sanitize.h"
#include "core/writer.h"
#include "robustness/pathological_inputs.h"
#include "test_support.h"
#include "zaret.h"

namespace {

using pathological::input;
using test_support::molecule_ptr;
using test_support::text_ptr;

// Ranking, canonical writing and sanitizing run here on molecules of up to
// this many atoms: ranking a 10,000-atom chain takes a fraction of a second,
// a 100,000-atom chain minutes.
constexpr int CANONICAL_ATOM_LIMIT = 10000;

// What the sanitizer may answer instead of a text: the message of a step.
bool is_sanitizer_message(const std::string &message) {
    for (const char *known : {"Structure validation failed", "Salt removal failed", "Normalization failed",
                              "Neutralization failed", "Aromatization failed", "Kekulization failed",
                              "Hydrogen removal failed", "SMILES generation failed"})
        if (message == known) return true;
    return false;
}

// A text the library wrote parses again, into as many atoms unless `atoms` is -1.
void expect_parses_to(const char *text, int atoms, const std::string &what) {
    ASSERT_NE(text, nullptr) << what;
    char msg[256] = "";
    molecule_ptr again(smiles_to_molecule(text, msg, sizeof msg));
    ASSERT_NE(again, nullptr) << what << ": " << msg;
    if (atoms >= 0) {
        EXPECT_EQ(again->atom_count, atoms) << what;
    }
}

// Every stage after parsing: writing, all registered descriptors (none may
// fail on a molecule the parser accepted), and for molecules of moderate
// size canonical writing and sanitizing.
void expect_every_stage(const input &in, const molecule_t *mol) {
    text_ptr written(molecule_to_smiles(mol, nullptr));
    expect_parses_to(written.get(), mol->atom_count, in.name + ", written");

    static std::vector<descriptor_value_t> values(2048);
    static std::vector<const char *> names(2048);
    EXPECT_EQ(descriptors_compute_all(mol, names.data(), values.data(), 2048), descriptor_count()) << in.name;

    if (!in.canonical_stages || mol->atom_count > CANONICAL_ATOM_LIMIT) return;
    text_ptr canonical(molecule_to_canonical_smiles(mol, nullptr));
    if (mol->atom_count == 0) {
        EXPECT_EQ(canonical, nullptr) << in.name;  // ranking needs an atom
    } else {
        expect_parses_to(canonical.get(), mol->atom_count, in.name + ", canonical");
        if (written) {
            EXPECT_TRUE(smiles_are_equivalent(in.smiles.c_str(), written.get())) << in.name;
        }
    }

    char msg[256] = "";
    text_ptr sanitized(smiles_sanitize(in.smiles.c_str(), SANITIZE_ALL, msg, sizeof msg));
    if (sanitized) {
        expect_parses_to(sanitized.get(), -1, in.name + ", sanitized");
    } else {
        EXPECT_TRUE(is_sanitizer_message(msg)) << in.name << ": " << msg;
    }
}

void expect_outcome(const input &in) {
    char msg[256] = "";
    molecule_ptr mol(smiles_to_molecule(in.smiles.c_str(), msg, sizeof msg));
    if (!in.message.empty()) {
        EXPECT_EQ(mol, nullptr) << in.name;
        EXPECT_EQ(std::string(msg), in.message) << in.name;
        EXPECT_EQ(smiles_validate(in.smiles.c_str(), nullptr, 0), ZARET_ERROR_INVALID_SMILES) << in.name;
        // The text-taking entry points pass the parser's message on.
        char canonical_msg[256] = "", sanitize_msg[256] = "";
        EXPECT_EQ(text_ptr(smiles_canonicalize(in.smiles.c_str(), nullptr, canonical_msg, sizeof canonical_msg)),
                  nullptr);
        EXPECT_EQ(text_ptr(smiles_sanitize(in.smiles.c_str(), SANITIZE_ALL, sanitize_msg, sizeof sanitize_msg)),
                  nullptr);
        EXPECT_EQ(std::string(canonical_msg), in.message) << in.name;
        EXPECT_EQ(std::string(sanitize_msg), in.message) << in.name;
        return;
    }
    ASSERT_NE(mol, nullptr) << in.name << ": " << msg;
    EXPECT_EQ(mol->atom_count, in.atoms) << in.name;
    expect_every_stage(in, mol.get());
}

class Pathological : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
};

// Chains of a thousand rings: the ranked depth-first walk of the canonical
// writer leaves about one ring-closure digit open per ring and runs out of
// the 99 digits, so canonical writing (and sanitizing) gives no text.  Their
// canonical stages are checked apart, in the disabled test below, until the
// writer keeps the digits of such chains in bounds.
bool is_long_ring_chain(const input &in) { return in.name.find("rings") != std::string::npos; }

TEST_F(Pathological, LargeDeepAndLongInputs) {
    for (input in : pathological::large_inputs()) {
        if (is_long_ring_chain(in)) in.canonical_stages = false;
        expect_outcome(in);
    }
}

TEST_F(Pathological, DISABLED_LongRingChainsHaveCanonicalSmiles) {
    for (const input &in : pathological::large_inputs())
        if (is_long_ring_chain(in)) expect_outcome(in);
}

TEST_F(Pathological, UnbalancedBracketsAndParentheses) {
    for (const input &in : pathological::unbalanced_inputs()) expect_outcome(in);
}

// What the parser makes of byte b alone, inside "C?C" and inside "[C?]",
// written from the grammar: the expected message, or "" with the atom count.
struct byte_outcome {
    std::string message;
    int atoms;
};

bool is_one_of(unsigned char b, const char *set) { return b != 0 && std::strchr(set, b) != nullptr; }
std::string unexpected(unsigned char b, int position) {
    return "Unexpected character '" + std::string(1, static_cast<char>(b)) + "' at position " + std::to_string(position);
}
constexpr const char *BLANKS = " \t\n\v\f\r";
constexpr const char *BOND_SYMBOLS = "-=#$:/\\";

byte_outcome alone(unsigned char b) {
    if (is_one_of(b, "BCFINOPSbcnops*")) return {"", 1};
    if (is_one_of(b, BLANKS) || is_one_of(b, BOND_SYMBOLS) || b == '.') return {"", 0};
    if (b >= '0' && b <= '9') return {"Ring closure without atom", 0};
    if (b == '(') return {"Unclosed branch", 0};
    if (b == ')') return {"Unmatched branch close", 0};
    if (b == '%') return {"Expected two digits after '%' at position 1", 0};
    if (b == '[') return {"Expected element symbol at position 1", 0};
    return {unexpected(b, 0), 0};
}

byte_outcome between_carbons(unsigned char b) {
    if (is_one_of(b, "BCFINOPSbcnops*")) return {"", 3};
    if (b == 'l') return {"", 2};  // "ClC"
    if (is_one_of(b, BLANKS) || is_one_of(b, BOND_SYMBOLS) || b == '.') return {"", 2};
    if (b >= '0' && b <= '9') return {"Unclosed ring " + std::string(1, static_cast<char>(b)), 0};
    if (b == '(') return {"Unclosed branch", 0};
    if (b == ')') return {"Unmatched branch close", 0};
    if (b == '%') return {"Expected two digits after '%' at position 2", 0};
    if (b == '[') return {"Expected ']' at position 3, got '", 0};  // the text ends after "[C"
    return {unexpected(b, 1), 0};
}

byte_outcome in_brackets(unsigned char b) {
    if (is_one_of(b, "@H+-:")) return {"", 1};
    if (b == ']') return {unexpected(b, 3), 0};
    if (b >= 'a' && b <= 'z') {
        const std::string symbol = "C" + std::string(1, static_cast<char>(b));
        for (const char *element : {"Ca", "Cd", "Ce", "Cf", "Cl", "Cm", "Cn", "Co", "Cr", "Cs", "Cu"})
            if (symbol == element) return {"", 1};
        std::string message = "Unknown element '";  // appended: g++ 12 warns falsely on a + chain here
        message.append(symbol).append("' at position 0");
        return {message, 0};
    }
    return {"Expected ']' at position 2, got '" + std::string(1, static_cast<char>(b)) + "'", 0};
}

TEST_F(Pathological, EveryByteValue) {
    for (int value = 1; value < 256; ++value) {
        const unsigned char b = static_cast<unsigned char>(value);
        const std::string c(1, static_cast<char>(b));
        const std::string name = "byte " + std::to_string(value);
        const byte_outcome a = alone(b), m = between_carbons(b), k = in_brackets(b);
        expect_outcome({name + " alone", c, a.message, a.atoms});
        expect_outcome({name + " in C?C", "C" + c + "C", m.message, m.atoms});
        expect_outcome({name + " in [C?]", "[C" + c + "]", k.message, k.atoms});
    }
}

// A bracket may give an atom up to INT32_MAX hydrogens; counts and sums
// built from such atoms must neither wrap nor lose a hydrogen neighbour.
descriptor_value_t value_of(const std::string &smiles, const char *name) {
    molecule_ptr mol(smiles_to_molecule(smiles.c_str(), nullptr, 0));
    descriptor_value_t value{};
    EXPECT_NE(mol, nullptr) << smiles;
    if (mol) {
        EXPECT_EQ(descriptor_compute(mol.get(), name, &value), 0) << name << " of " << smiles;
    }
    return value;
}

TEST_F(Pathological, HugeHydrogenCountsAddUpWithoutWrapping) {
    const std::string most = "[NH" + std::to_string(INT32_MAX) + "]";
    EXPECT_EQ(value_of(most + "." + most, "HydrogenCount").i, 2 * int64_t{INT32_MAX});
    // An oxygen whose bracket count is INT32_MAX and that also has a hydrogen atom is a donor.
    EXPECT_EQ(value_of("[OH" + std::to_string(INT32_MAX) + "][H]", "HBondDonorCount").i, 1);
    // Two separate fragments add their contributions: WCLogP(A.A) = 2 WCLogP(A) - WCLogP(nothing).
    const double one = value_of(most, "WCLogP").d;
    const double two = value_of(most + "." + most, "WCLogP").d;
    const double intercept = value_of("", "WCLogP").d;
    EXPECT_NEAR(two, 2 * one - intercept, 1e-9 * std::abs(two));
}

// The sanitizer moves hydrogens and charges one unit at a time in its rules;
// with bracket counts and charges as large as an int32 it must neither wrap
// nor spend billions of steps.
TEST_F(Pathological, SanitizerHandlesHugeHydrogenCountsAndCharges) {
    const std::string most = std::to_string(INT32_MAX);
    struct sanitize_case {
        std::string smiles;
        sanitize_flags_t flags;
        std::string expected;
    };
    const sanitize_case cases[] = {
        // The cation gives up as many hydrogens as it has charge.
        {"[NH" + most + "+" + most + "]", SANITIZE_NEUTRALIZE, "[N]"},
        // The anion's count is already the largest: it stays there.
        {"[OH" + most + "-" + most + "]", SANITIZE_NEUTRALIZE, "[OH" + most + "]"},
        // A double bond whose end carries an enormous count is not stereogenic.
        {"C[CH" + most + "](=O)/C=C(\\C)O", SANITIZE_ALL, ""},
    };
    for (const sanitize_case &c : cases) {
        char message[256] = "";
        char *out = smiles_sanitize(c.smiles.c_str(), c.flags, message, sizeof message);
        if (c.expected.empty()) {
            // Only the absence of undefined behaviour matters here.
            free(out);
            continue;
        }
        ASSERT_NE(out, nullptr) << c.smiles << ": " << message;
        EXPECT_EQ(std::string(out), c.expected) << c.smiles;
        free(out);
    }
    // A removed hydrogen atom joins a count that cannot grow.
    molecule_ptr mol = test_support::parse_expecting_success("[H][CH" + most + "]");
    sanitize_options all_h = sanitize_options_default;
    all_h.remove_all_h = 1;
    ASSERT_EQ(sanitize_remove_hydrogens(mol.get(), &all_h), ZARET_OK);
    ASSERT_EQ(mol->atom_count, 1);
    EXPECT_EQ(mol->atoms[0].h_count, INT32_MAX);
    EXPECT_EQ(mol->atoms[0].explicit_h, INT32_MAX);
}

}  // namespace
