// SMILES lexer: cuts SMILES text into tokens for the parser and decides the
// atom-level grammar (organic subset, bracket atoms, ring-closure numbers).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr size_t LEXER_MESSAGE_SIZE = 256;

// The text being read, shared with the parser: the text (need not be
// NUL-terminated; only `length` bytes are read), the current position and
// the message of the last lexical error.
struct lexer_input {
    const char *text;
    size_t length;
    size_t position;
    char message[LEXER_MESSAGE_SIZE];
};

// Token types (smiles_token.type).
enum smiles_token_type : int32_t {
    TOKEN_END = 0,              // end of input (after skipping blanks)
    TOKEN_ERROR = 1,            // a character the lexer refuses
    TOKEN_ORGANIC_ATOM = 2,     // B C N O P S F Cl Br I, or b c n o p s
    TOKEN_BRACKET_ATOM = 3,     // "[" ... "]"
    TOKEN_SINGLE_BOND = 4,      // "-"  (value 1)
    TOKEN_DOUBLE_BOND = 5,      // "="  (value 2)
    TOKEN_TRIPLE_BOND = 6,      // "#"  (value 3)
    TOKEN_QUADRUPLE_BOND = 7,   // "$"  (value 3: read as a triple bond)
    TOKEN_AROMATIC_BOND = 8,    // ":"  (value 4)
    TOKEN_UP_BOND = 9,          // "/"  (value 5)
    TOKEN_DOWN_BOND = 10,       // "\"  (value 6)
    TOKEN_BRANCH_OPEN = 11,     // "("
    TOKEN_BRANCH_CLOSE = 12,    // ")"
    TOKEN_DOT = 13,             // "."
    TOKEN_RING_NUMBER = 14,     // a digit, or "%" and two digits
    TOKEN_ANY_ATOM = 15,        // "*" outside brackets (value 0)
};

// Chirality codes (smiles_token.chirality, atom_t.chirality).
enum chirality_code : int32_t {
    CHIRALITY_NONE = 0,
    CHIRALITY_ANTICLOCKWISE = 1,   // "@"
    CHIRALITY_CLOCKWISE = 2,       // "@@"
    CHIRALITY_TH1 = 3,             // "@TH1"
    CHIRALITY_TH2 = 4,             // "@TH" with any other number or none
    CHIRALITY_AL1 = 5,             // "@AL1"
    CHIRALITY_AL2 = 6,             // "@AL" with any other number or none
    CHIRALITY_SP_BASE = 6,         // "@SPn" is CHIRALITY_SP_BASE + n
    CHIRALITY_OH = 10,             // "@OH" with any number
    CHIRALITY_TB = 11,             // "@TB" with any number
};

// One token; zeroed before each read.
struct smiles_token {
    int32_t type;              // smiles_token_type
    size_t position;           // offset of the first character; the input length for the end token
    size_t length;             // characters consumed (the whole bracket for bracket atoms, 0 for the end)
    int32_t value;             // atomic number, bond type code or ring number
    int32_t isotope;           // bracket isotope, 0 none
    int32_t charge;            // bracket charge
    int32_t h_count;           // -1 unbracketed organic atom; bracket: written count (0 none); 0 for "*"
    int32_t chirality;         // chirality_code
    int32_t chirality_number;  // number after TH, AL, SP, OH or TB
    uint8_t aromatic;          // atom written in lower case
    int32_t atom_map;          // 0 none
    uint8_t bracket;           // 1 for bracket atoms
    char symbol[3];            // element symbol as written
};

// Character classes of smiles_char_class (bytes of 128 and above: none).
inline constexpr uint8_t CHAR_CLASS_BOND = 0x01;           // - = # $ : / backslash
inline constexpr uint8_t CHAR_CLASS_ORGANIC_START = 0x02;  // B C F I N O P S b c n o p s

extern const std::array<uint8_t, 256> smiles_char_class;

inline bool is_bond_char(char c) {
    return (smiles_char_class[static_cast<unsigned char>(c)] & CHAR_CLASS_BOND) != 0;
}
inline bool is_organic_start(char c) {
    return (smiles_char_class[static_cast<unsigned char>(c)] & CHAR_CLASS_ORGANIC_START) != 0;
}

// Reads the next token: 0 with the token (TOKEN_END at the end of input),
// -1 when either pointer is null, -4 with the message in input->message.
// Digit runs too long for their field saturate at the field's largest value.
int lex_next_token(lexer_input *input, smiles_token *token);
// Readers of one token kind at the current position; 0 or -4.
int lex_organic_atom(lexer_input *input, smiles_token *token);
int lex_bracket_atom(lexer_input *input, smiles_token *token);
int lex_ring_number(lexer_input *input, smiles_token *token);
