// SMILES hash descriptors: XXH32 hashes of a molecule's SMILES text in input
// atom order (register_hash_descriptors and the category-7 batch routine are
// declared in descriptors/families.h).
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int SMILES_HASH_DESCRIPTORS = 30;

// xxHash's XXH32 of `length` bytes with `seed`.
uint32_t xxhash32(const void *bytes, size_t length, uint32_t seed);

// Everything the 30 values are made of, gathered from one text.
struct smiles_hash_features {
    uint32_t full_hashes[3];      // seeds 0, 0x12345678, 0xDEADBEEF
    uint64_t bigram_sum;
    uint64_t trigram_sum;
    uint64_t quadgram_sum;
    int64_t bigram_count;      // 64-bit: a text past 2^31 characters stays defined
    int64_t trigram_count;
    int64_t quadgram_count;
    uint32_t lowercase_hash;
    uint32_t uppercase_hash;
    uint32_t hetero_hash;
    uint32_t digit_hash;
    uint32_t parenthesis_hash;
    uint32_t minhash[8];          // bigram minima, seeds k * 0x1111
    uint32_t window_min;
    uint32_t window_max;
    uint64_t window_sum;
    int64_t window_count;
    uint64_t position_weighted_sum;
    uint32_t position_xor_chain;
    uint32_t class_transition_hash;
    uint32_t acidic_hash;
    uint32_t basic_hash;
    uint64_t text_length;
};

// Zero-fills `features`; a non-empty text then fills them (a null or empty
// text leaves every field 0, the minima included).
void extract_smiles_hash_features(const char *text, smiles_hash_features *features);
