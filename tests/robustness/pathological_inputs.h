// SMILES texts at and past the parser's limits: long, deep, ring-heavy,
// fragment-heavy, digit runs and multi-megabyte texts.  Shared by the
// pathological-input tests and by anyone timing the stages on them.
#pragma once

#include <climits>
#include <cstddef>
#include <string>
#include <vector>

namespace pathological {

inline std::string repeat(const std::string &text, size_t count) {
    std::string out;
    out.reserve(text.size() * count);
    for (size_t i = 0; i < count; ++i) out += text;
    return out;
}

// "C.C.C...": `count` one-atom fragments.
inline std::string fragments(const std::string &fragment, size_t count) {
    std::string out = fragment;
    out.reserve((fragment.size() + 1) * count);
    for (size_t i = 1; i < count; ++i) out += "." + fragment;
    return out;
}

// Linear polyacene of `rings` fused benzene rings, written along its top
// edge with the bottom edge in branches, so two ring digits serve it all.
inline std::string polyacene(size_t rings) {
    std::string out = "c(c1)";
    char open = '1';
    for (size_t i = 1; i <= rings; ++i) {
        const char next = open == '1' ? '2' : '1';
        out += "c";
        out += i < rings ? std::string("c(c") + next + "c" + open + ")" : std::string("c(cc") + open + ")";
        open = next;
    }
    return out;
}

// One case: the text, and either the message the parser gives or "" with
// the atom count of the molecule it gives.
struct input {
    std::string name;
    std::string smiles;
    std::string message;  // "" when the text parses
    int atoms;            // atoms of the parsed molecule
    bool canonical_stages = true;  // also rank, write canonically and sanitize it
};

// Bracket atom of about 15 bytes: a text of several megabytes stays at a
// few hundred thousand atoms (an atom record is close to 300 bytes).
inline constexpr const char *WIDE_ATOM = "[13CH2:1234567]";

inline std::vector<input> large_inputs() {
    const std::string nines = repeat("9", 1000);
    const size_t wide_atoms = 4'000'000 / std::string(WIDE_ATOM).size();  // about 4 MB
    return {
        {"chain of 100,000 atoms", repeat("C", 100000), "", 100000},
        {"chain of 10,000 atoms", repeat("C", 10000), "", 10000},
        {"10,000 nested branches", "C" + repeat("(C", 10000) + repeat(")", 10000), "", 10001},
        {"10,001 nested branches", "C" + repeat("(C", 10001) + repeat(")", 10001), "Branch depth too deep", 0},
        {"10,000 branches on one atom", "C" + repeat("(C)", 10000), "Too many bonds on atom 0", 0},
        {"1,000 three-rings reusing digit 1", repeat("C1CC1", 1000), "", 3000},
        {"1,000 benzene rings reusing digit 1", repeat("c1ccccc1", 1000), "", 6000},
        {"1,000 spiro-linked three-rings on digit 1", "C" + repeat("1CC1", 1000), "", 2001},
        {"polyacene of 1,000 fused benzene rings", polyacene(1000), "", 4002},
        {"ladder of 1,000 fused four-rings on digit 1", "C(C1)" + repeat("C(C11)", 999) + "C(C1)", "", 2002},
        {"10,000 fragments", fragments("C", 10000), "", 10000},
        {"10,000 ion pairs", fragments("[Na+].[Cl-]", 5000), "", 10000},
        {"10,000 dots", repeat(".", 10000), "", 0},
        {"isotope digit run", "[" + nines + "C]", "", 1},
        {"hydrogen count digit run", "[CH" + nines + "]", "", 1},
        {"two hydrogen count digit runs", "[CH" + nines + "][CH" + nines + "]", "", 2},
        {"positive charge digit run", "[C+" + nines + "]", "", 1},
        {"negative charge digit runs", "[C-" + nines + "][C-" + nines + "]", "", 2},
        {"charge sign run", "[C" + repeat("+", 100000) + "]", "", 1},
        {"atom map digit run", "[C:" + nines + "]", "", 1},
        {"SP number digit run", "[C@SP" + nines + "](F)(Cl)Br", "", 4},
        {"TH number digit run", "[C@TH" + nines + "](F)(Cl)Br", "", 4},
        {"TB number digit run", "[C@TB" + nines + "](F)(Cl)(Br)I", "", 5},
        {"OH number digit run", "[C@OH" + nines + "](F)(Cl)(Br)(I)N", "", 6},
        {"AL number digit run", "C=[C@AL" + nines + "]=C", "", 3},
        {"ring number digit run after %", "C%" + nines, "Failed to add ring bond", 0},
        {"ring digit run", "C" + nines, "Failed to add ring bond", 0},
        {"million leading zeros of an isotope", "[" + repeat("0", 1000000) + "13C]", "", 1},
        {"wide atoms, about 4 MB", repeat(WIDE_ATOM, wide_atoms), "", static_cast<int>(wide_atoms)},
        {"4 MB of blanks around one atom", repeat(" ", 2'000'000) + "C" + repeat("\t", 2'000'000), "", 1},
        {"about 4 MB ending in an open branch", repeat(WIDE_ATOM, wide_atoms) + "(", "Unclosed branch", 0},
        {"about 4 MB ending in an open ring", repeat(WIDE_ATOM, wide_atoms) + "1", "Unclosed ring 1", 0},
    };
}

// Unbalanced brackets and parentheses, with the parser's messages.
inline std::vector<input> unbalanced_inputs() {
    return {
        {"open bracket", "[", "Expected element symbol at position 1", 0},
        {"open bracket atom", "[C", "Expected ']' at position 2, got '", 0},
        {"close bracket", "C]", "Unexpected character ']' at position 1", 0},
        {"bracket in bracket", "[[C]]", "Expected element symbol at position 1", 0},
        {"bracket atom in bracket atom", "[C[C]]", "Expected ']' at position 2, got '['", 0},
        {"two open brackets", "C[C[C", "Expected ']' at position 3, got '['", 0},
        {"open parenthesis", "(", "Unclosed branch", 0},
        {"close parenthesis", ")", "Unmatched branch close", 0},
        {"two open branches", "((C", "Unclosed branch", 0},
        {"extra close", "C(C))", "Unmatched branch close", 0},
        {"close before open", "C)(C", "Unmatched branch close", 0},
        {"empty branch", "C()C", "", 2},
        {"branch at the start", "(C)", "", 1},
        {"bracket closed by a parenthesis", "[C)", "Expected ']' at position 2, got ')'", 0},
        {"parenthesis inside brackets", "[C(C)]", "Expected ']' at position 2, got '('", 0},
    };
}

}  // namespace pathological
