// SMILES hash descriptors: 30 values from XXH32 hashes of the SMILES text
// that molecule_to_smiles writes with its default options (input atom order;
// branch order and chirality marks follow the ranks once the molecule has
// been canonicalized).  Whole-text hashes, mean n-gram hashes, hashes of the
// characters of one class, bigram MinHash minima, sliding-window extremes,
// position-dependent hash sums and simple acid and base text patterns.  Each
// 32-bit hash is scaled by 2^-32.
//
// The compute functions and the batch routine take their values from the same
// features through the same functions, so the two paths agree exactly.
#include "descriptors/physchem/smiles_hash.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "core/writer.h"
#include "descriptors/families.h"
#include "descriptors/physchem/text_descriptor_rows.h"
#include "descriptors/registry/registry.h"
#include "zaret.h"

uint32_t xxhash32(const void *bytes, size_t length, uint32_t seed) { return XXH32(bytes, length, seed); }

namespace {

constexpr double SCALE = 0x1p-32;

constexpr uint32_t FULL_TEXT_SEEDS[3] = {0, 0x12345678u, 0xDEADBEEFu};
constexpr uint32_t BIGRAM_SEED = 0x2222;
constexpr uint32_t TRIGRAM_SEED = 0x3333;
constexpr uint32_t QUADGRAM_SEED = 0x4444;
constexpr uint32_t MINHASH_SEED_STEP = 0x1111;
constexpr uint32_t WINDOW_SEED = 0xAAAA;
constexpr uint32_t LOWERCASE_SEED = 0xAA;
constexpr uint32_t UPPERCASE_SEED = 0xBB;
constexpr uint32_t HETERO_SEED = 0xCC;
constexpr uint32_t DIGIT_SEED = 0xDD;
constexpr uint32_t PARENTHESIS_SEED = 0xEE;
constexpr uint32_t ACIDIC_SEED = 0xAC;
constexpr uint32_t BASIC_SEED = 0xBA;

// The class buffers, the transition hash, the XOR chain and the position
// weights look at the first 500 characters only.
constexpr size_t SCANNED_CHARACTERS = 500;
constexpr size_t DIGITS_KEPT = 62;
constexpr size_t PATTERN_CHARACTERS_KEPT = 126;  // parentheses, acidic and basic patterns

// Characters of one class, in text order, up to a fixed number.
template <size_t Capacity>
struct class_buffer {
    unsigned char text[Capacity];
    size_t length = 0;
    void append(unsigned char c) {
        if (length < Capacity) text[length++] = c;
    }
    // Hash of the characters; 0 for an empty buffer.
    uint32_t hash(uint32_t seed) const { return length > 0 ? xxhash32(text, length, seed) : 0; }
};

unsigned char class_byte(unsigned char c) {
    if (c >= 'a' && c <= 'z') return 'a';
    if (c >= 'A' && c <= 'Z') return 'A';
    if (c >= '0' && c <= '9') return 'd';
    if (c == '(' || c == ')') return 'b';
    return 'o';
}

// The scans hash strings of one to four bytes; inlining XXH32 there lets the
// compiler fold its length tests (the hashes stay XXH32's own).
#define HASHES_INLINE __attribute__((flatten))

template <size_t Length>
HASHES_INLINE uint32_t hash_short(const unsigned char *bytes, uint32_t seed) { return XXH32(bytes, Length, seed); }

// The characters of the first 500: class buffers, patterns, position hashes.
HASHES_INLINE void scan_leading_characters(const unsigned char *t, size_t n, smiles_hash_features *f) {
    class_buffer<SCANNED_CHARACTERS> lowercase, uppercase, hetero;
    class_buffer<DIGITS_KEPT> digits;
    class_buffer<PATTERN_CHARACTERS_KEPT> parentheses, acidic, basic;
    const size_t scanned = n < SCANNED_CHARACTERS ? n : SCANNED_CHARACTERS;
    for (size_t m = 0; m < scanned; ++m) {
        const unsigned char c = t[m];
        const unsigned char kind = class_byte(c);
        if (kind == 'a') lowercase.append(c);
        if (kind == 'A') uppercase.append(c);
        if (kind == 'd') digits.append(c);
        if (kind == 'b') parentheses.append(c);
        if (is_heteroatom_letter(c)) hetero.append(c);
        // An oxygen after a closing branch or two places after "=": a crude
        // acid mark; a nitrogen not written after "=": a crude base mark.
        if (c == 'O' && m >= 2 && (t[m - 1] == ')' || (m >= 4 && t[m - 2] == '='))) {
            acidic.append('O');
        } else if ((c == 'N' || c == 'n') && (m == 0 || t[m - 1] != '=')) {
            basic.append(c);
        }
        const auto position = static_cast<uint32_t>(m);
        if (m >= 1) {
            const unsigned char pair[2] = {class_byte(t[m - 1]), kind};
            if (pair[0] != pair[1]) f->class_transition_hash ^= hash_short<2>(pair, position);
        }
        f->position_xor_chain ^= hash_short<1>(&c, 31u * position);
        f->position_weighted_sum += uint64_t{hash_short<1>(&c, 0)} * (uint64_t{m} + 1);
    }
    f->lowercase_hash = lowercase.hash(LOWERCASE_SEED);
    f->uppercase_hash = uppercase.hash(UPPERCASE_SEED);
    f->hetero_hash = hetero.hash(HETERO_SEED);
    f->digit_hash = digits.hash(DIGIT_SEED);
    f->parenthesis_hash = parentheses.hash(PARENTHESIS_SEED);
    f->acidic_hash = acidic.hash(ACIDIC_SEED);
    f->basic_hash = basic.hash(BASIC_SEED);
}

// n-grams, MinHash minima and windows over the whole text.
HASHES_INLINE void scan_ngrams(const unsigned char *t, size_t n, smiles_hash_features *f) {
    for (uint32_t &minimum : f->minhash) minimum = 0xFFFFFFFFu;
    f->window_min = 0xFFFFFFFFu;
    f->window_max = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
        f->bigram_sum += hash_short<2>(t + i, BIGRAM_SEED);
        ++f->bigram_count;
        for (uint32_t k = 0; k < 8; ++k) {
            const uint32_t h = hash_short<2>(t + i, k * MINHASH_SEED_STEP);
            if (h < f->minhash[k]) f->minhash[k] = h;
        }
    }
    for (size_t i = 0; i + 2 < n; ++i) {
        f->trigram_sum += hash_short<3>(t + i, TRIGRAM_SEED);
        ++f->trigram_count;
    }
    for (size_t i = 0; i + 3 < n; ++i) {
        f->quadgram_sum += hash_short<4>(t + i, QUADGRAM_SEED);
        ++f->quadgram_count;
        const uint32_t window = hash_short<4>(t + i, WINDOW_SEED);
        f->window_sum += window;
        ++f->window_count;
        if (window < f->window_min) f->window_min = window;
        if (window > f->window_max) f->window_max = window;
    }
}

// --- The values -----------------------------------------------------------

double scaled(uint32_t hash) { return static_cast<double>(hash) * SCALE; }
// A 64-bit sum over a count as an unsigned integer mean; 0 for no terms.
double integer_mean(uint64_t sum, uint64_t count) {
    return count == 0 ? 0.0 : static_cast<double>(sum / count);
}
// A minimum that never moved from its start stands for no hash at all.
double scaled_minimum(uint32_t minimum) { return minimum == 0xFFFFFFFFu ? 0.0 : scaled(minimum); }

template <int Seed>
double full_hash(const smiles_hash_features &f) { return scaled(f.full_hashes[Seed]); }
double bigram_mean(const smiles_hash_features &f) {
    return integer_mean(f.bigram_sum, static_cast<uint64_t>(f.bigram_count)) * SCALE;
}
double trigram_mean(const smiles_hash_features &f) {
    return integer_mean(f.trigram_sum, static_cast<uint64_t>(f.trigram_count)) * SCALE;
}
double quadgram_mean(const smiles_hash_features &f) {
    return integer_mean(f.quadgram_sum, static_cast<uint64_t>(f.quadgram_count)) * SCALE;
}
double lowercase_hash(const smiles_hash_features &f) { return scaled(f.lowercase_hash); }
double uppercase_hash(const smiles_hash_features &f) { return scaled(f.uppercase_hash); }
double hetero_hash(const smiles_hash_features &f) { return scaled(f.hetero_hash); }
double digit_hash(const smiles_hash_features &f) { return scaled(f.digit_hash); }
double parenthesis_hash(const smiles_hash_features &f) { return scaled(f.parenthesis_hash); }
template <int K>
double minhash(const smiles_hash_features &f) { return scaled_minimum(f.minhash[K]); }
double window_min(const smiles_hash_features &f) { return scaled_minimum(f.window_min); }
double window_max(const smiles_hash_features &f) { return scaled(f.window_max); }
double window_mean(const smiles_hash_features &f) {
    return integer_mean(f.window_sum, static_cast<uint64_t>(f.window_count)) * SCALE;
}
// Divided by the length of the whole text, though only the first 500
// characters are weighted: the value grows with the length.
double position_weight(const smiles_hash_features &f) {
    return integer_mean(f.position_weighted_sum, f.text_length) * SCALE;
}
double xor_chain(const smiles_hash_features &f) { return scaled(f.position_xor_chain); }
double class_transitions(const smiles_hash_features &f) { return scaled(f.class_transition_hash); }
double acidic_hash(const smiles_hash_features &f) { return scaled(f.acidic_hash); }
double basic_hash(const smiles_hash_features &f) { return scaled(f.basic_hash); }
// Range over mean of the raw window hashes.
double hash_entropy(const smiles_hash_features &f) {
    const uint32_t smallest = f.window_min == 0xFFFFFFFFu ? 0 : f.window_min;
    const auto range = static_cast<double>(static_cast<uint32_t>(f.window_max - smallest));
    if (f.window_count == 0) return range;
    const double mean = static_cast<double>(f.window_sum) / static_cast<double>(f.window_count);
    return mean > 0.0 ? range / mean : 0.0;
}
// Minima that stayed at their start take part unchanged.
double minhash_variance(const smiles_hash_features &f) {
    double sum = 0.0, squares = 0.0;
    for (uint32_t minimum : f.minhash) {
        const double x = scaled(minimum);
        sum += x;
        squares += x * x;
    }
    const double mean = sum / 8.0;
    return squares / 8.0 - mean * mean;
}
double ionizable_hash(const smiles_hash_features &f) { return scaled(f.acidic_hash ^ (f.basic_hash >> 1)); }

constexpr text_descriptor_row<smiles_hash_features> family[] = {
    {"HashFull0", "xxHash of full SMILES (seed 0)", full_hash<0>},
    {"HashFull1", "xxHash of full SMILES (seed 1)", full_hash<1>},
    {"HashFull2", "xxHash of full SMILES (seed 2)", full_hash<2>},
    {"HashBigram", "Mean hash of character bigrams", bigram_mean},
    {"HashTrigram", "Mean hash of character trigrams", trigram_mean},
    {"HashQuadgram", "Mean hash of character quadgrams", quadgram_mean},
    {"HashAromatic", "Hash of aromatic characters only", lowercase_hash},
    {"HashAliphatic", "Hash of aliphatic characters only", uppercase_hash},
    {"HashHetero", "Hash of heteroatom characters", hetero_hash},
    {"HashRing", "Hash of ring closure digits", digit_hash},
    {"HashBranch", "Hash of branch parentheses", parenthesis_hash},
    {"MinHash0", "MinHash signature 0", minhash<0>},
    {"MinHash1", "MinHash signature 1", minhash<1>},
    {"MinHash2", "MinHash signature 2", minhash<2>},
    {"MinHash3", "MinHash signature 3", minhash<3>},
    {"MinHash4", "MinHash signature 4", minhash<4>},
    {"MinHash5", "MinHash signature 5", minhash<5>},
    {"MinHash6", "MinHash signature 6", minhash<6>},
    {"MinHash7", "MinHash signature 7", minhash<7>},
    {"HashWindowMin", "Minimum sliding window hash", window_min},
    {"HashWindowMax", "Maximum sliding window hash", window_max},
    {"HashWindowMean", "Mean sliding window hash", window_mean},
    {"HashPosWeight", "Position-weighted hash mean", position_weight},
    {"HashXorChain", "XOR chain hash", xor_chain},
    {"HashTransition", "Character class transition hash", class_transitions},
    {"HashAcidic", "Hash of acidic group patterns", acidic_hash},
    {"HashBasic", "Hash of basic group patterns", basic_hash},
    {"HashEntropy", "Hash entropy proxy (range/mean)", hash_entropy},
    {"HashMinVar", "MinHash variance", minhash_variance},
    {"HashIonizable", "Combined ionizable hash", ionizable_hash},
};
static_assert(std::size(family) == SMILES_HASH_DESCRIPTORS);

// The writer's text holds no zero byte: its length is the one strlen finds.
void extract_from_text(const char *text, size_t, smiles_hash_features *features) {
    extract_smiles_hash_features(text, features);
}

// The features of the text in input atom order (the writer's default
// options); false when the text cannot be written.
bool features_of(const molecule_t *mol, smiles_hash_features *features) {
    return gather_from_text(mol, nullptr, extract_from_text, features);
}

constexpr auto compute_functions = text_descriptor_compute_functions<smiles_hash_features, features_of, family>;

}  // namespace

void extract_smiles_hash_features(const char *text, smiles_hash_features *features) {
    std::memset(features, 0, sizeof *features);
    if (text == nullptr || text[0] == '\0') return;
    const auto *t = reinterpret_cast<const unsigned char *>(text);
    const size_t n = std::strlen(text);
    features->text_length = n;
    for (int k = 0; k < 3; ++k) features->full_hashes[k] = xxhash32(t, n, FULL_TEXT_SEEDS[k]);
    scan_leading_characters(t, n, features);
    scan_ngrams(t, n, features);
}

void register_hash_descriptors() { register_text_descriptor_rows(family, compute_functions, 7); }

int hash_descriptors_compute_batch(const molecule_t *mol, descriptor_value_t *values) {
    if (mol == nullptr || values == nullptr) return -1;
    smiles_hash_features features;
    return write_text_descriptor_values(family, features_of(mol, &features) ? &features : nullptr, values);
}
