/*
 * Turns SMILES text into tokens one at a time. lex_next_token skips blanks, zeroes the token and
 * handles the one-character tokens itself. It hands digits and '%' to lex_ring_number,
 * organic-subset letters to lex_organic_atom and '[' to lex_bracket_atom. Each reader starts at
 * input->position and on success leaves it just past what it consumed; on a lexical error it
 * writes input->message, marks the token TOKEN_ERROR and returns ZARET_ERROR_INVALID_SMILES
 * without moving the position. Every read goes through char_at, so nothing past `length` is
 * touched, and every number goes through read_number, which saturates instead of overflowing.
 */
#include "lexer.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "elements.h"
#include "molecule.h"
#include "zaret.h"

namespace {

// Builds the 256-entry class table at compile time; every byte not listed, including all bytes of
// 128 and above, keeps class 0.
constexpr std::array<uint8_t, 256> make_char_classes() {
    std::array<uint8_t, 256> classes{};
    // Bits are OR-ed in, so a character could carry both classes; the two sets shown here do not
    // overlap.
    for (char c : {'-', '=', '#', '$', ':', '/', '\\'})
        classes[static_cast<unsigned char>(c)] |= CHAR_CLASS_BOND;
    for (char c : {'B', 'C', 'F', 'I', 'N', 'O', 'P', 'S', 'b', 'c', 'n', 'o', 'p', 's'})
        classes[static_cast<unsigned char>(c)] |= CHAR_CLASS_ORGANIC_START;
    return classes;
}

// The character at a position, NUL at and past the end of the input.
char char_at(const lexer_input *input, size_t position) {
    return position < input->length && input->text != nullptr ? input->text[position] : '\0';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads a run of decimal digits at *position (possibly empty), advancing past
// all of them.  A value beyond `limit` saturates at `limit`, so no run of any
// length overflows its field.
int32_t read_number(const lexer_input *input, size_t *position, int32_t limit) {
    // Kept in 64 bits and clamped after each digit, so value never exceeds limit before the next
    // multiply: at most about 2.1e9 * 10 + 9, far inside int64_t.
    int64_t value = 0;
    while (is_digit(char_at(input, *position))) {
        value = value * 10 + (char_at(input, *position) - '0');
        // Saturation still consumes the remaining digits, so "99999999999" with limit INT32_MAX
        // yields 2147483647 and the position ends after all eleven digits.
        if (value > limit) value = limit;
        ++*position;
    }
    return static_cast<int32_t>(value);
}

template <typename... Args>
int fail(lexer_input *input, smiles_token *token, const char *format, Args... args) {
    // snprintf truncates to the 256-byte message and always terminates it, so a long format cannot
    // overrun input->message.
    std::snprintf(input->message, sizeof input->message, format, args...);
    token->type = TOKEN_ERROR;
    return ZARET_ERROR_INVALID_SMILES;
}

int fail_unexpected(lexer_input *input, smiles_token *token) {
    return fail(input, token, "Unexpected character '%c' at position %zu",
                char_at(input, input->position), input->position);
}

// Element of a lower-case (aromatic) symbol inside brackets, 0 when none.
int32_t aromatic_element(const char *symbol) {
    // Matched by full string equality, so "s" and "se" are told apart only by whether
    // lex_bracket_atom copied the second letter into the symbol.
    static constexpr struct { const char *symbol; int32_t element; } aromatic_symbols[] = {
        {"b", 5}, {"c", 6}, {"n", 7}, {"o", 8}, {"p", 15}, {"s", 16}, {"se", 34}, {"as", 33},
    };
    for (const auto &row : aromatic_symbols)
        if (std::strcmp(row.symbol, symbol) == 0) return row.element;
    return 0;
}

// Chirality after "@" (the position is just past it).
void read_chirality(const lexer_input *input, size_t *p, smiles_token *token) {
    // Both characters are peeked before anything is consumed; char_at makes this safe at the end
    // of input, where they read as NUL.
    const char c = char_at(input, *p);
    const char next = char_at(input, *p + 1);
    // "@@": the second '@' is consumed here, giving CHIRALITY_CLOCKWISE.
    if (c == '@') {
        token->chirality = CHIRALITY_CLOCKWISE;
        ++*p;
    } else if (c == 'T') {
        ++*p;  // consumed even when neither H nor B follows
        if (next == 'H' || next == 'B') {
            ++*p;
            // The number after TH or TB may be empty, which reads as 0; so "@TH" and "@TH2" both
            // give CHIRALITY_TH2, and only "@TH1" gives TH1.
            token->chirality_number = read_number(input, p, INT32_MAX);
            if (next == 'B') token->chirality = CHIRALITY_TB;
            else token->chirality = token->chirality_number == 1 ? CHIRALITY_TH1 : CHIRALITY_TH2;
        } else {
            token->chirality = CHIRALITY_NONE;
        }
    } else if ((c == 'A' && next == 'L') || (c == 'S' && next == 'P') || (c == 'O' && next == 'H')) {
        *p += 2;
        // Example: "@SP3" gives chirality_number 3 and chirality CHIRALITY_SP_BASE + 3 = 9.
        if (c == 'S') {
            // The code is 6 + n, so n stops where the code still fits its field.
            token->chirality_number = read_number(input, p, INT32_MAX - CHIRALITY_SP_BASE);
            token->chirality = CHIRALITY_SP_BASE + token->chirality_number;
        } else {
            token->chirality_number = read_number(input, p, INT32_MAX);
            // "@AL1" gives AL1; "@AL", "@AL2" or any other number gives AL2. Every "@OH" variant
            // gives CHIRALITY_OH, with the number kept in chirality_number.
            if (c == 'A') token->chirality = token->chirality_number == 1 ? CHIRALITY_AL1 : CHIRALITY_AL2;
            else token->chirality = CHIRALITY_OH;
        }
    } else {
        // A lone "@" consumes nothing more, so the next character is left for the hydrogen, charge
        // or map step.
        token->chirality = CHIRALITY_ANTICLOCKWISE;
    }
}

}  // namespace

// Defined outside the anonymous namespace; the extern declaration in lexer.h gives it external
// linkage, so the inline classifiers in other files read this one table.
constexpr std::array<uint8_t, 256> smiles_char_class = make_char_classes();

int lex_organic_atom(lexer_input *input, smiles_token *token) {
    if (input == nullptr || token == nullptr) return ZARET_ERROR_INVALID_INPUT;
    const size_t start = input->position;
    const char c = char_at(input, start);
    if (!is_organic_start(c)) return fail_unexpected(input, token);
    const char next = char_at(input, start + 1);
    token->type = TOKEN_ORGANIC_ATOM;
    token->position = start;
    // -1 marks an atom written without brackets, whose hydrogens are left to be derived elsewhere;
    // bracket atoms carry the count as written.
    token->h_count = -1;
    token->symbol[0] = c;
    // Checked before the single-letter case, so "Cl" is one chlorine token rather than C followed
    // by an unexpected 'l'; "Bc" still reads as boron.
    if ((c == 'B' && next == 'r') || (c == 'C' && next == 'l')) {
        token->symbol[1] = next;
        token->value = c == 'B' ? 35 : 17;
        token->length = 2;
    } else {
        token->aromatic = is_lower(c) ? 1 : 0;
        // A lower-case letter is upper-cased before the lookup, so 'c' gives the same element
        // number as 'C' and differs only in the aromatic flag.
        token->value = element_from_letter(is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c);
        token->length = 1;
    }
    input->position = start + token->length;
    return ZARET_OK;
}

int lex_ring_number(lexer_input *input, smiles_token *token) {
    if (input == nullptr || token == nullptr) return ZARET_ERROR_INVALID_INPUT;
    const size_t start = input->position;
    const char c = char_at(input, start);
    token->type = TOKEN_RING_NUMBER;
    token->position = start;
    // Examples: "7" gives ring number 7 with length 1; "%12" gives 12 with length 3; "%1x" fails,
    // and the message points at the character after '%'.
    if (is_digit(c)) {
        token->value = c - '0';
        token->length = 1;
    } else if (c == '%') {
        const char tens = char_at(input, start + 1);
        const char ones = char_at(input, start + 2);
        if (!is_digit(tens) || !is_digit(ones))
            return fail(input, token, "Expected two digits after '%%' at position %zu", start + 1);
        token->value = (tens - '0') * 10 + (ones - '0');
        token->length = 3;
    } else {
        return fail_unexpected(input, token);
    }
    input->position = start + token->length;
    return ZARET_OK;
}

int lex_bracket_atom(lexer_input *input, smiles_token *token) {
    if (input == nullptr || token == nullptr) return ZARET_ERROR_INVALID_INPUT;
    const size_t start = input->position;
    if (char_at(input, start) != '[') return fail_unexpected(input, token);
    // Parts are read in the fixed order isotope, symbol, chirality, H count, charge, atom map,
    // ']'. A part out of order therefore reaches the ']' check and fails there.
    size_t p = start + 1;
    token->type = TOKEN_BRACKET_ATOM;
    token->position = start;
    token->bracket = 1;

    // With no leading digits, read_number consumes nothing and returns 0, which means no isotope.
    token->isotope = read_number(input, &p, INT32_MAX);

    const char c = char_at(input, p);
    const char next = char_at(input, p + 1);
    if (c == '*') {
        token->symbol[0] = '*';
        token->value = 0;
        ++p;
    } else if (is_upper(c)) {
        // A lower-case letter after the capital always belongs to the symbol.
        token->symbol[0] = c;
        // symbol[1] and symbol[2] are 0 from the zeroing done by lex_next_token, so a one-letter
        // symbol stays terminated. Example: "[13CH3+:2]" gives isotope 13, symbol "C", h_count 3,
        // charge +1, map 2 and length 10.
        if (is_lower(next)) token->symbol[1] = next;
        p += is_lower(next) ? 2 : 1;
        token->value = element_from_symbol(token->symbol);
        if (token->value == 0)
            return fail(input, token, "Unknown element '%s' at position %zu", token->symbol, start);
    } else if (is_lower(c)) {
        token->symbol[0] = c;
        // Only "se" and "as" are two-letter aromatic symbols, so in "[sH]" the 'H' is left for the
        // hydrogen step.
        if ((c == 's' && next == 'e') || (c == 'a' && next == 's')) token->symbol[1] = next;
        // Works only because symbol[1] starts at 0, as lex_next_token leaves it, so it is nonzero
        // exactly when the line above copied a second letter.
        p += token->symbol[1] != '\0' ? 2 : 1;
        token->aromatic = 1;
        token->value = aromatic_element(token->symbol);
        if (token->value == 0)
            return fail(input, token, "Unknown aromatic element '%s' at position %zu", token->symbol, start);
    } else {
        return fail(input, token, "Expected element symbol at position %zu", p);
    }

    if (char_at(input, p) == '@') {
        ++p;
        read_chirality(input, &p, token);
    }

    if (char_at(input, p) == 'H') {
        ++p;
        // "H" with no digits means one hydrogen; "H2" gives 2.
        token->h_count = is_digit(char_at(input, p)) ? read_number(input, &p, INT32_MAX) : 1;
    }

    const char sign = char_at(input, p);
    if (sign == '+' || sign == '-') {
        ++p;
        int32_t magnitude = 1;
        if (is_digit(char_at(input, p))) {
            // A digit after the sign sets the magnitude directly, so "+2" and "++" both give +2;
            // "+2+" reaches the ']' check with '+' and fails.
            magnitude = read_number(input, &p, INT32_MAX);
        } else {
            // "++" is +2, "---" is -3; a run of any length saturates.
            while (char_at(input, p) == sign) {
                if (magnitude < INT32_MAX) ++magnitude;
                ++p;
            }
        }
        token->charge = sign == '-' ? -magnitude : magnitude;
    }

    if (char_at(input, p) == ':') {
        ++p;
        token->atom_map = read_number(input, &p, INT32_MAX);
    }

    // The message shows the offending character, or NUL at the end of input, where char_at returns
    // '\0'.
    if (char_at(input, p) != ']')
        return fail(input, token, "Expected ']' at position %zu, got '%c'", p, char_at(input, p));
    ++p;
    // length spans the whole bracket, from '[' through ']'.
    token->length = p - start;
    input->position = p;
    return ZARET_OK;
}

int lex_next_token(lexer_input *input, smiles_token *token) {
    if (input == nullptr || token == nullptr) return ZARET_ERROR_INVALID_INPUT;
    // Zeroing comes before the null-text check, so even that failure leaves a clean token. The
    // bracket and organic readers rely on this zeroed state for fields they do not set.
    std::memset(token, 0, sizeof *token);
    if (input->text == nullptr) return ZARET_ERROR_INVALID_INPUT;
    // Every blank sorts at or below ' ': one comparison passes any other character.
    while (input->position < input->length && input->text[input->position] <= ' ' &&
           is_blank(input->text[input->position]))
        ++input->position;
    if (input->position >= input->length) {
        token->type = TOKEN_END;
        // The end token sits at the input length with length 0, and the position is left there, so
        // later calls keep returning TOKEN_END.
        token->position = input->length;
        return ZARET_OK;
    }

    const char c = input->text[input->position];
    token->position = input->position;
    token->length = 1;
    switch (c) {
    case '(': token->type = TOKEN_BRANCH_OPEN; break;
    case ')': token->type = TOKEN_BRANCH_CLOSE; break;
    case '.': token->type = TOKEN_DOT; break;
    case '-': token->type = TOKEN_SINGLE_BOND; token->value = BOND_SINGLE; break;
    case '=': token->type = TOKEN_DOUBLE_BOND; token->value = BOND_DOUBLE; break;
    case '#': token->type = TOKEN_TRIPLE_BOND; token->value = BOND_TRIPLE; break;
    // '$' is given the triple-bond code; only its token type keeps it apart from '#'.
    case '$': token->type = TOKEN_QUADRUPLE_BOND; token->value = BOND_TRIPLE; break;
    case ':': token->type = TOKEN_AROMATIC_BOND; token->value = BOND_AROMATIC; break;
    case '/': token->type = TOKEN_UP_BOND; token->value = BOND_UP; break;
    case '\\': token->type = TOKEN_DOWN_BOND; token->value = BOND_DOWN; break;
    case '[': return lex_bracket_atom(input, token);
    case '*':
        token->type = TOKEN_ANY_ATOM;
        token->symbol[0] = '*';
        break;
    default:
        // Readers handed off here set the position and length themselves, so they return before
        // the shared one-character advance below.
        if (is_digit(c) || c == '%') return lex_ring_number(input, token);
        if (is_organic_start(c)) return lex_organic_atom(input, token);
        // Zero length because nothing was consumed; the position stays on the refused character,
        // which the message names.
        token->length = 0;
        return fail_unexpected(input, token);
    }
    // Only single-character tokens reach here, so advancing by one matches the length set above.
    ++input->position;
    return ZARET_OK;
}
