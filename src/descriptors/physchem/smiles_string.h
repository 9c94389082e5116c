// SMILES-string descriptors: statistics of the characters of a molecule's
// SMILES text (register_smiles_string_descriptors and the category-6 batch
// routine are declared in descriptors/families.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "zaret.h"

inline constexpr int SMILES_STRING_DESCRIPTORS = 30;

// What one pass over the text gathers.  Counters and sums are 64-bit: a text
// of some millions of characters would overflow 32-bit sums.
struct smiles_string_stats {
    int64_t length;
    int64_t lowercase_letters;
    int64_t uppercase_letters;
    int64_t digits;
    int64_t structure_chars;
    int64_t case_alternations;
    int64_t bit5_chars;
    std::array<int64_t, 8> bit_columns;  // characters with bit k set
    int64_t high_nibble_sum;
    int64_t low_nibble_sum;
    int64_t hamming_distance_sum;        // between neighbouring characters
    int64_t xor_chain;
    int64_t bit_transitions;             // from a 0 byte before the first character
    int64_t total_popcount;
    double total_popcount_double;
    double popcount_square_sum;
    int64_t max_branch_depth;
    std::array<int64_t, 256> histogram;
    std::array<uint64_t, 4> present;     // bit c % 64 of word c / 64: byte value c occurs
    int64_t character_sum;
    int64_t hetero_char_sum;
    int64_t carbon_chars;
    int64_t electronegative_popcount;
    double weighted_element_sum;
    int64_t distinct_chars;
    uint32_t djb2;
};

// popcount of each byte value.
extern const std::array<uint8_t, 256> smiles_string_bit_counts;

// The text the family describes: the SMILES writer's canonical-option text
// (canon_order once the molecule is canonicalized, else input order).  The
// caller frees it; null for a null molecule or when writing fails.
char *molecule_to_descriptor_smiles(const molecule_t *mol);

// Set bits of the first `length` bytes; 0 for a length of 0 or less.
int64_t popcount_bytes(const unsigned char *bytes, int64_t length);

// Zero-fills `stats` (DJB2 accumulator 5381) and, for a non-null text of
// positive length, gathers the counts of its characters.
void analyze_smiles_string(const char *text, int64_t length, smiles_string_stats *stats);
