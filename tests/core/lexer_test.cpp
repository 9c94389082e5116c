/*
 * Drives the SMILES lexer one token at a time through a lexer_input that holds a text pointer and
 * a length, and checks each token's type, value, position, length and atom fields. The helpers
 * lex_all and first_token pull tokens until the end token or the first nonzero status. They keep
 * the failing token and the message the lexer leaves in the input. The tests cover punctuation and
 * bond codes, organic and bracket atoms, ring numbers, and saturation of long digit runs. They
 * also cover the exact wording and positions of error messages, the length limit, null arguments
 * and the two character-class predicates.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/lexer.h"
#include "core/molecule.h"
#include "zaret.h"

namespace {

// The input points into the caller's string buffer, so the string has to outlive every lex call
// made with it; the lexer stops at length, as the length test below checks.
lexer_input input_of(const std::string &text) {
    lexer_input input{};
    input.text = text.data();
    input.length = text.size();
    return input;
}

// Reads tokens up to and including the end token, or up to a failure.
struct lexed {
    // Every token lexed, including the TOKEN_ERROR token when lexing fails, so back() is then the
    // error token.
    std::vector<smiles_token> tokens;
    int status = 0;
    // Copied from the lexer's message buffer only when status is nonzero; otherwise it stays
    // empty.
    std::string message;
};

lexed lex_all(const std::string &text) {
    lexed result;
    lexer_input input = input_of(text);
    // The guard allows text.size() + 2 calls, one per character plus the end token and one spare,
    // so a lexer that never reaches TOKEN_END cannot hang the test.
    for (size_t guard = 0; guard <= text.size() + 1; ++guard) {
        smiles_token token;
        result.status = lex_next_token(&input, &token);
        // The token is stored before the status check, so a failing call's TOKEN_ERROR token is
        // recorded too.
        result.tokens.push_back(token);
        if (result.status != 0) {
            result.message = input.message;
            break;
        }
        if (token.type == TOKEN_END) break;
    }
    return result;
}

smiles_token first_token(const std::string &text) {
    lexed result = lex_all(text);
    // A failure is reported with the text and message, but the first token is still returned so
    // the caller's own checks also run; lex_all always stores at least one token.
    EXPECT_EQ(result.status, 0) << text << ": " << result.message;
    return result.tokens.front();
}

TEST(LexerTokens, StreamOfPunctuationBondsAndAtoms) {
    struct expected { int32_t type, value; size_t position, length; };
    // Positions are C 0, '(' 1, '=' 2, O 3, ')' 4, then bonds 5 to 10, '.' 11, '%12' 12 to 14, '*'
    // 15, '9' 16, 'Br' 17 to 18, two blanks, 'c' 21 and 'l' 22. Atoms carry their atomic number as
    // value, bonds their bond code and ring numbers their number.
    const std::string text = "C(=O)-#$:/\\.%12*9Br  cl";
    const std::vector<expected> want = {
        {TOKEN_ORGANIC_ATOM, 6, 0, 1},   {TOKEN_BRANCH_OPEN, 0, 1, 1},  {TOKEN_DOUBLE_BOND, 2, 2, 1},
        {TOKEN_ORGANIC_ATOM, 8, 3, 1},   {TOKEN_BRANCH_CLOSE, 0, 4, 1}, {TOKEN_SINGLE_BOND, 1, 5, 1},
        {TOKEN_TRIPLE_BOND, 3, 6, 1},    {TOKEN_QUADRUPLE_BOND, 3, 7, 1}, {TOKEN_AROMATIC_BOND, 4, 8, 1},
        {TOKEN_UP_BOND, 5, 9, 1},        {TOKEN_DOWN_BOND, 6, 10, 1},   {TOKEN_DOT, 0, 11, 1},
        {TOKEN_RING_NUMBER, 12, 12, 3},  {TOKEN_ANY_ATOM, 0, 15, 1},    {TOKEN_RING_NUMBER, 9, 16, 1},
        {TOKEN_ORGANIC_ATOM, 35, 17, 2}, {TOKEN_ORGANIC_ATOM, 6, 21, 1},
    };
    lexed result = lex_all(text);
    // "cl" is an aromatic carbon and then a refused "l".
    ASSERT_EQ(result.status, ZARET_ERROR_INVALID_SMILES);
    EXPECT_EQ(result.message, "Unexpected character 'l' at position 22");
    // One more than the expected list, because lex_all keeps the TOKEN_ERROR token produced for
    // 'l'.
    ASSERT_EQ(result.tokens.size(), want.size() + 1);
    for (size_t i = 0; i < want.size(); ++i) {
        const smiles_token &token = result.tokens[i];
        EXPECT_EQ(token.type, want[i].type) << i;
        EXPECT_EQ(token.value, want[i].value) << i;
        EXPECT_EQ(token.position, want[i].position) << i;
        EXPECT_EQ(token.length, want[i].length) << i;
    }
    // Index 16 is the 'c' at position 21, lexed as an aromatic atom before the error.
    EXPECT_EQ(result.tokens[16].aromatic, 1);
    EXPECT_EQ(result.tokens.back().type, TOKEN_ERROR);
}

TEST(LexerTokens, BlanksSeparateTokensAndMeanNothing) {
    // The characters are: blank 0, N 1, tab, newline, vertical tab, form feed and carriage return
    // 2 to 6, C 7, and blanks 8 and 9. That makes the text 10 long and puts the end token at 10
    // with length 0.
    lexed result = lex_all(" N\t\n\v\f\rC  ");
    ASSERT_EQ(result.status, 0);
    ASSERT_EQ(result.tokens.size(), 3u);
    EXPECT_EQ(result.tokens[0].value, 7);
    EXPECT_EQ(result.tokens[0].position, 1u);
    EXPECT_EQ(result.tokens[1].value, 6);
    EXPECT_EQ(result.tokens[1].position, 7u);
    EXPECT_EQ(result.tokens[2].type, TOKEN_END);
    EXPECT_EQ(result.tokens[2].position, 10u);  // the input length
    EXPECT_EQ(result.tokens[2].length, 0u);

    // An empty text yields only the end token, with status 0.
    lexed empty = lex_all("");
    ASSERT_EQ(empty.tokens.size(), 1u);
    EXPECT_EQ(empty.tokens[0].type, TOKEN_END);
}

TEST(LexerTokens, OrganicSubsetAtoms) {
    // Only Br and Cl are read as two-letter organic symbols: Bc and Cc stop after one letter,
    // leaving the lowercase atom for the next token. A lowercase letter gives the same element
    // with aromatic set to 1.
    struct { const char *text; int32_t element; uint8_t aromatic; const char *symbol; size_t length; } cases[] = {
        {"B", 5, 0, "B", 1},  {"Br", 35, 0, "Br", 2}, {"C", 6, 0, "C", 1},  {"Cl", 17, 0, "Cl", 2},
        {"N", 7, 0, "N", 1},  {"O", 8, 0, "O", 1},    {"P", 15, 0, "P", 1}, {"S", 16, 0, "S", 1},
        {"F", 9, 0, "F", 1},  {"I", 53, 0, "I", 1},   {"b", 5, 1, "b", 1},  {"c", 6, 1, "c", 1},
        {"n", 7, 1, "n", 1},  {"o", 8, 1, "o", 1},    {"p", 15, 1, "p", 1}, {"s", 16, 1, "s", 1},
        {"Bc", 5, 0, "B", 1}, {"Cc", 6, 0, "C", 1},
    };
    for (const auto &c : cases) {
        smiles_token token = first_token(c.text);
        EXPECT_EQ(token.type, TOKEN_ORGANIC_ATOM) << c.text;
        EXPECT_EQ(token.value, c.element) << c.text;
        EXPECT_EQ(token.aromatic, c.aromatic) << c.text;
        EXPECT_STREQ(token.symbol, c.symbol) << c.text;
        EXPECT_EQ(token.length, c.length) << c.text;
        EXPECT_EQ(token.h_count, -1) << c.text;
        EXPECT_EQ(token.bracket, 0) << c.text;
    }
    // The any-atom has value 0 and h_count 0, unlike the -1 that organic atoms report.
    smiles_token any = first_token("*");
    EXPECT_EQ(any.type, TOKEN_ANY_ATOM);
    EXPECT_EQ(any.value, 0);
    EXPECT_EQ(any.h_count, 0);
    EXPECT_STREQ(any.symbol, "*");
}

TEST(LexerTokens, RingNumbers) {
    // After '%' exactly two digits are read: '%123' gives 12 with length 3, and the 3 is left as a
    // separate token. A lone digit is its own ring number, 0 included.
    struct { const char *text; int32_t number; size_t length; } cases[] = {
        {"0", 0, 1}, {"7", 7, 1}, {"%05", 5, 3}, {"%00", 0, 3}, {"%99", 99, 3}, {"%123", 12, 3},
    };
    for (const auto &c : cases) {
        smiles_token token = first_token(c.text);
        EXPECT_EQ(token.type, TOKEN_RING_NUMBER) << c.text;
        EXPECT_EQ(token.value, c.number) << c.text;
        EXPECT_EQ(token.length, c.length) << c.text;
    }
}

// One expected bracket atom, whose fields mirror those of smiles_token; the saturation test reuses
// the same table form.
struct bracket_case {
    const char *text;
    int32_t element, isotope, h_count, charge, chirality, chirality_number, atom_map;
    uint8_t aromatic;
    const char *symbol;
};

TEST(LexerTokens, BracketAtoms) {
    // Repeated signs count one each ([Fe+++] is 3, [O--] is -2), and a sign followed by digits
    // takes the digits ([Cu+2] is 2). '+0' gives 0, and ':' with no digits leaves the map at 0.
    const bracket_case cases[] = {
        {"[13CH3+:7]", 6, 13, 3, 1, 0, 0, 7, 0, "C"},
        {"[se]", 34, 0, 0, 0, 0, 0, 0, 1, "se"},
        {"[as]", 33, 0, 0, 0, 0, 0, 0, 1, "as"},
        {"[nH]", 7, 0, 1, 0, 0, 0, 0, 1, "n"},
        {"[H]", 1, 0, 0, 0, 0, 0, 0, 0, "H"},
        {"[*]", 0, 0, 0, 0, 0, 0, 0, 0, "*"},
        {"[Co]", 27, 0, 0, 0, 0, 0, 0, 0, "Co"},
        {"[CH4]", 6, 0, 4, 0, 0, 0, 0, 0, "C"},
        {"[Fe+++]", 26, 0, 0, 3, 0, 0, 0, 0, "Fe"},
        {"[O--]", 8, 0, 0, -2, 0, 0, 0, 0, "O"},
        {"[N+0]", 7, 0, 0, 0, 0, 0, 0, 0, "N"},
        {"[Cu+2]", 29, 0, 0, 2, 0, 0, 0, 0, "Cu"},
        {"[O-:12]", 8, 0, 0, -1, 0, 0, 12, 0, "O"},
        {"[C:]", 6, 0, 0, 0, 0, 0, 0, 0, "C"},
        {"[2H]", 1, 2, 0, 0, 0, 0, 0, 0, "H"},
        {"[C@H]", 6, 0, 1, 0, 1, 0, 0, 0, "C"},
        {"[C@@H]", 6, 0, 1, 0, 2, 0, 0, 0, "C"},
        {"[C@]", 6, 0, 0, 0, 1, 0, 0, 0, "C"},
        {"[C@TH1]", 6, 0, 0, 0, 3, 1, 0, 0, "C"},
        {"[C@TH2]", 6, 0, 0, 0, 4, 2, 0, 0, "C"},
        {"[C@TH]", 6, 0, 0, 0, 4, 0, 0, 0, "C"},
        {"[C@AL1]", 6, 0, 0, 0, 5, 1, 0, 0, "C"},
        {"[C@AL2]", 6, 0, 0, 0, 6, 2, 0, 0, "C"},
        {"[C@SP1]", 6, 0, 0, 0, 7, 1, 0, 0, "C"},
        {"[C@SP2]", 6, 0, 0, 0, 8, 2, 0, 0, "C"},
        {"[C@SP3]", 6, 0, 0, 0, 9, 3, 0, 0, "C"},
        {"[C@SP]", 6, 0, 0, 0, 6, 0, 0, 0, "C"},
        {"[C@OH]", 6, 0, 0, 0, 10, 0, 0, 0, "C"},
        {"[C@OH30]", 6, 0, 0, 0, 10, 30, 0, 0, "C"},
        {"[C@TB12]", 6, 0, 0, 0, 11, 12, 0, 0, "C"},
        {"[C@T]", 6, 0, 0, 0, 0, 0, 0, 0, "C"},  // "T" consumed, code 0
        {"[15n@@H+:3]", 7, 15, 1, 1, 2, 0, 3, 1, "n"},
    };
    // Expected chirality codes are: '@' 1, '@@' 2, TH1 3 and TH2 4, AL1 5 and AL2 6, SP1 to SP3 7
    // to 9, OH 10 and TB 11. Any trailing number is also kept in chirality_number.
    for (const auto &c : cases) {
        lexed result = lex_all(c.text);
        ASSERT_EQ(result.status, 0) << c.text << ": " << result.message;
        const smiles_token &token = result.tokens.front();
        EXPECT_EQ(token.type, TOKEN_BRACKET_ATOM) << c.text;
        EXPECT_EQ(token.bracket, 1) << c.text;
        EXPECT_EQ(token.position, 0u) << c.text;
        // The token spans the whole bracket, and the next token must be END, so nothing inside was
        // left unread.
        EXPECT_EQ(token.length, std::strlen(c.text)) << c.text;
        EXPECT_EQ(token.value, c.element) << c.text;
        EXPECT_EQ(token.isotope, c.isotope) << c.text;
        EXPECT_EQ(token.h_count, c.h_count) << c.text;
        EXPECT_EQ(token.charge, c.charge) << c.text;
        EXPECT_EQ(token.chirality, c.chirality) << c.text;
        EXPECT_EQ(token.chirality_number, c.chirality_number) << c.text;
        EXPECT_EQ(token.atom_map, c.atom_map) << c.text;
        EXPECT_EQ(token.aromatic, c.aromatic) << c.text;
        EXPECT_STREQ(token.symbol, c.symbol) << c.text;
        EXPECT_EQ(result.tokens[1].type, TOKEN_END) << c.text;
    }
}

TEST(LexerTokens, OverlongDigitRunsSaturate) {
    // A 5000-digit run, far longer than any 32-bit value, checks that saturation holds however
    // long the run is.
    const std::string huge(5000, '9');
    // Digit runs stop at INT32_MAX, and a negative charge stops at -INT32_MAX. SP adds its number
    // to 6 (SP1 is 7), so SP2147483647 expects code INT32_MAX and number INT32_MAX - 6. TB and TH
    // keep codes 11 and 4 with the number saturated.
    const bracket_case cases[] = {
        {"[C+99999999999]", 6, 0, 0, INT32_MAX, 0, 0, 0, 0, "C"},
        {"[C-99999999999]", 6, 0, 0, -INT32_MAX, 0, 0, 0, 0, "C"},
        {"[99999999999C]", 6, INT32_MAX, 0, 0, 0, 0, 0, 0, "C"},
        {"[CH99999999999]", 6, 0, INT32_MAX, 0, 0, 0, 0, 0, "C"},
        {"[C:99999999999]", 6, 0, 0, 0, 0, 0, INT32_MAX, 0, "C"},
        {"[C@SP2147483647]", 6, 0, 0, 0, INT32_MAX, INT32_MAX - 6, 0, 0, "C"},
        {"[C@SP99999999999]", 6, 0, 0, 0, INT32_MAX, INT32_MAX - 6, 0, 0, "C"},
        {"[C@TB99999999999]", 6, 0, 0, 0, 11, INT32_MAX, 0, 0, "C"},
        {"[C@TH2147483648]", 6, 0, 0, 0, 4, INT32_MAX, 0, 0, "C"},
        {"[2147483647C]", 6, INT32_MAX, 0, 0, 0, 0, 0, 0, "C"},
    };
    for (const auto &c : cases) {
        smiles_token token = first_token(c.text);
        EXPECT_EQ(token.isotope, c.isotope) << c.text;
        EXPECT_EQ(token.h_count, c.h_count) << c.text;
        EXPECT_EQ(token.charge, c.charge) << c.text;
        EXPECT_EQ(token.chirality, c.chirality) << c.text;
        EXPECT_EQ(token.chirality_number, c.chirality_number) << c.text;
        EXPECT_EQ(token.atom_map, c.atom_map) << c.text;
    }
    // One bracket with every numeric part overlong: the isotope, the OH number, the hydrogens, a
    // negative charge and the atom map.
    smiles_token long_run = first_token("[" + huge + "C@OH" + huge + "H" + huge + "-" + huge + ":" + huge + "]");
    EXPECT_EQ(long_run.isotope, INT32_MAX);
    EXPECT_EQ(long_run.chirality_number, INT32_MAX);
    EXPECT_EQ(long_run.charge, -INT32_MAX);
    // Five runs of 5000 digits plus nine other characters: '[', 'C@OH', 'H', '-', ':' and ']'.
    EXPECT_EQ(long_run.length, 4 * huge.size() + huge.size() + 9);
    // Each '+' adds one, so 100000 signs give a charge of 100000.
    smiles_token many_signs = first_token("[C" + std::string(100000, '+') + "]");
    EXPECT_EQ(many_signs.charge, 100000);
}

TEST(LexerErrors, SixMessagesWordForWord) {
    // An unexpected character reports its own index, and a '%' error reports the index just after
    // '%'. An unknown element reports the index of '['. A missing symbol or ']' reports the index
    // where it was expected, and a blank inside brackets is not skipped. A byte outside ASCII is
    // quoted as that single raw byte, and an unknown lowercase element quotes only its first
    // letter.
    struct { std::string text; std::string message; } cases[] = {
        {"H", "Unexpected character 'H' at position 0"},
        {"CX", "Unexpected character 'X' at position 1"},
        {"cl", "Unexpected character 'l' at position 1"},
        {"C\xc3\xa9", "Unexpected character '\xc3' at position 1"},
        {"C%5", "Expected two digits after '%' at position 2"},
        {"C%", "Expected two digits after '%' at position 2"},
        {"%a1", "Expected two digits after '%' at position 1"},
        {"[Xy]", "Unknown element 'Xy' at position 0"},
        {"CC[Nc]", "Unknown element 'Nc' at position 2"},
        {"[te]", "Unknown aromatic element 't' at position 0"},
        {"[12x]", "Unknown aromatic element 'x' at position 0"},
        {"[ C]", "Expected element symbol at position 1"},
        {"[", "Expected element symbol at position 1"},
        {"[13]", "Expected element symbol at position 3"},
        {"[C", "Expected ']' at position 2, got '"},
        {"[CH3", "Expected ']' at position 4, got '"},
        {"[C+H]", "Expected ']' at position 3, got 'H'"},      // hydrogens after the charge are not read
        {"[CH@]", "Expected ']' at position 3, got '@'"},      // nor chirality after the hydrogens
        {"[C@A]", "Expected ']' at position 3, got 'A'"},
        {"[C@TX]", "Expected ']' at position 4, got 'X'"},
        {"[C ]", "Expected ']' at position 2, got ' '"},
    };
    for (const auto &c : cases) {
        lexed result = lex_all(c.text);
        EXPECT_EQ(result.status, ZARET_ERROR_INVALID_SMILES) << c.text;
        EXPECT_EQ(result.message, c.message) << c.text;
        EXPECT_EQ(result.tokens.back().type, TOKEN_ERROR) << c.text;
    }
}

TEST(LexerErrors, ReadsNoFurtherThanTheGivenLength) {
    // The text continues past the length; the lexer must act as if it ended.
    const char text[] = "[C]%12Cl";
    // These are cuts of "[C]%12Cl". Length 2 leaves "[C" with no ']', and length 4 leaves '%' with
    // no digits. Length 7 ends the text between C and l, so the last atom is C rather than Cl.
    struct { size_t length; const char *message; int32_t last_type; } cases[] = {
        {2, "Expected ']' at position 2, got '", -1},
        {4, "Expected two digits after '%' at position 4", -1},
        {7, nullptr, TOKEN_ORGANIC_ATOM},  // "C", not "Cl"
    };
    for (const auto &c : cases) {
        lexer_input input{};
        input.text = text;
        input.length = c.length;
        smiles_token token;
        int status = 0;
        int32_t last_type = -1;
        size_t last_length = 0;
        // Stops at the first nonzero status or at the end token; last_type and last_length keep
        // the token just before END.
        while ((status = lex_next_token(&input, &token)) == 0 && token.type != TOKEN_END) {
            last_type = token.type;
            last_length = token.length;
        }
        if (c.message != nullptr) {
            EXPECT_EQ(status, ZARET_ERROR_INVALID_SMILES) << c.length;
            EXPECT_STREQ(input.message, c.message) << c.length;
        } else {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(last_type, c.last_type);
            EXPECT_EQ(last_length, 1u);
            // The end token's position equals the given length, not the full size of the array.
            EXPECT_EQ(token.position, c.length);
        }
    }
}

TEST(LexerErrors, NullArguments) {
    // Each null case returns ZARET_ERROR_INVALID_INPUT, a code distinct from the invalid-SMILES
    // code used for bad text.
    lexer_input input = input_of("C");
    smiles_token token;
    EXPECT_EQ(lex_next_token(nullptr, &token), ZARET_ERROR_INVALID_INPUT);
    EXPECT_EQ(lex_next_token(&input, nullptr), ZARET_ERROR_INVALID_INPUT);
    input.text = nullptr;
    EXPECT_EQ(lex_next_token(&input, &token), ZARET_ERROR_INVALID_INPUT);
}

TEST(LexerErrors, MessagesFitTheMessageText) {
    // The longest message: an unknown bracket element deep in a long text.
    const std::string text = std::string(100000, 'C') + "[Xy]";
    lexed result = lex_all(text);
    EXPECT_EQ(result.message, "Unknown element 'Xy' at position 100000");
    // Strictly less than the size, leaving a byte for the terminator.
    EXPECT_LT(result.message.size(), LEXER_MESSAGE_SIZE);
}

TEST(CharacterClasses, BondAndOrganicStartCharacters) {
    // Bond characters include '$' and ':'. The organic starts are the first letters of the
    // organic-subset symbols, so Br and Cl are covered through B and C.
    const std::string bonds = "-=#$:/\\";
    const std::string organic = "BCFINOPSbcnops";
    // Every byte value is tried, including those above 127, which are negative as char where char
    // is signed; byte 0 is expected to be in neither class.
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        const bool want_bond = c > 0 && bonds.find(ch) != std::string::npos;
        const bool want_organic = c > 0 && organic.find(ch) != std::string::npos;
        EXPECT_EQ(is_bond_char(ch), want_bond) << c;
        EXPECT_EQ(is_organic_start(ch), want_organic) << c;
    }
}

}  // namespace
