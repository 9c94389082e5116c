// The element table (atomic numbers 0 to 118) and element symbol lookup.
#pragma once

#include <cstdint>

inline constexpr int ELEMENT_COUNT = 119;       // rows 0 ("*") to 118
inline constexpr int MAX_ATOMIC_NUMBER = 118;
inline constexpr int MAX_ELEMENT_VALENCES = 3;

// One row of element_table.  Only the symbol, the first (default) valence and
// the organic-subset flag drive any computation; the other valences and the
// mass are reference data.
struct element_info {
    int32_t atomic_number;                    // equal to the row's position
    const char *symbol;                       // one or two letters; "*" in row 0
    int32_t valences[MAX_ELEMENT_VALENCES];   // first entry: default valence of the hydrogen count
    int32_t valence_count;                    // entries of valences in use (1 to 3)
    double mass;                              // atomic mass
    uint8_t organic;                          // 1 for B C N O P S F Cl Br I (H is not)
};

extern const element_info element_table[ELEMENT_COUNT];

// Atomic number whose symbol equals the text exactly, letter case included
// ("Cl" 17; "CL", "cl" 0).  "*", an empty text, null and unknown texts give 0.
int32_t element_from_symbol(const char *symbol);

// Atomic numbers that the chemistry rules of the library name.
inline constexpr int32_t ELEMENT_H = 1;
inline constexpr int32_t ELEMENT_B = 5;
inline constexpr int32_t ELEMENT_C = 6;
inline constexpr int32_t ELEMENT_N = 7;
inline constexpr int32_t ELEMENT_O = 8;
inline constexpr int32_t ELEMENT_F = 9;
inline constexpr int32_t ELEMENT_P = 15;
inline constexpr int32_t ELEMENT_S = 16;
inline constexpr int32_t ELEMENT_CL = 17;
inline constexpr int32_t ELEMENT_SE = 34;
inline constexpr int32_t ELEMENT_BR = 35;
inline constexpr int32_t ELEMENT_TE = 52;
inline constexpr int32_t ELEMENT_I = 53;

// Atomic number of a one-letter symbol (upper case; 0 when no element has
// it): the lookup of element_from_symbol for one-letter texts.
constexpr int32_t element_from_letter(char letter) {
    switch (letter) {
    case 'H': return ELEMENT_H;
    case 'B': return ELEMENT_B;
    case 'C': return ELEMENT_C;
    case 'N': return ELEMENT_N;
    case 'O': return ELEMENT_O;
    case 'F': return ELEMENT_F;
    case 'P': return ELEMENT_P;
    case 'S': return ELEMENT_S;
    case 'K': return 19;
    case 'V': return 23;
    case 'Y': return 39;
    case 'I': return ELEMENT_I;
    case 'W': return 74;
    case 'U': return 92;
    default: return 0;
    }
}
