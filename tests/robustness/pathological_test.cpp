// Texts at and past the parser's limits, and every byte value, give either a
// molecule or the parser's own message; every molecule that parses goes on
// through all registered descriptors without a failure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/molecule.h"
#include "robustness/pathological_inputs.h"
#include "zaret.h"

namespace {

using pathological::input;

struct molecule_deleter {
    void operator()(molecule_t *mol) const { molecule_free(mol); }
};
using molecule_ptr = std::unique_ptr<molecule_t, molecule_deleter>;

// Every registered descriptor gets a value: no compute function fails on a
// molecule the parser accepted.
void expect_every_descriptor(const molecule_t *mol, const std::string &name) {
    static std::vector<descriptor_value_t> values(2048);
    static std::vector<const char *> names(2048);
    EXPECT_EQ(descriptors_compute_all(mol, names.data(), values.data(), 2048), descriptor_count()) << name;
}

void expect_outcome(const input &in) {
    char msg[256] = "";
    molecule_ptr mol(smiles_to_molecule(in.smiles.c_str(), msg, sizeof msg));
    if (!in.message.empty()) {
        EXPECT_EQ(mol, nullptr) << in.name;
        EXPECT_EQ(std::string(msg), in.message) << in.name;
        EXPECT_EQ(smiles_validate(in.smiles.c_str(), nullptr, 0), ZARET_ERROR_INVALID_SMILES) << in.name;
        return;
    }
    ASSERT_NE(mol, nullptr) << in.name << ": " << msg;
    EXPECT_EQ(mol->atom_count, in.atoms) << in.name;
    expect_every_descriptor(mol.get(), in.name);
}

class Pathological : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
};

TEST_F(Pathological, LargeDeepAndLongInputs) {
    for (const input &in : pathological::large_inputs()) expect_outcome(in);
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
        return {"Unknown element '" + symbol + "' at position 0", 0};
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

}  // namespace
