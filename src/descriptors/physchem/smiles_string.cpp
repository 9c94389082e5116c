// SMILES-string descriptors: 30 statistics of the characters of the text the
// SMILES writer gives for a molecule with the canonical options (letter case,
// bit patterns, popcounts, structural symbols, character entropy, a DJB2
// hash, element-letter sums).  The text follows canon_order once the molecule
// has been canonicalized, so the values may change then.
//
// Each value is one function of the statistics of a single pass over the
// text; the compute functions and the batch routine both call it.
#include "descriptors/physchem/smiles_string.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "core/writer.h"
#include "descriptors/families.h"
#include "descriptors/physchem/text_descriptor_rows.h"
#include "descriptors/registry/registry.h"

// Number of set bits for each byte value, built at compile time; for 'C' (0x43) the entry is 3.
// The table has external linkage and is used by both popcount_bytes and the per-character pass
// below.
constexpr std::array<uint8_t, 256> smiles_string_bit_counts = [] {
    std::array<uint8_t, 256> counts{};
    for (int v = 0; v < 256; ++v) {
        for (int bit = 0; bit < 8; ++bit) counts[v] = static_cast<uint8_t>(counts[v] + ((v >> bit) & 1));
    }
    return counts;
}();

namespace {

constexpr bool is_lower(unsigned c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_upper(unsigned c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_digit(unsigned c) { return c >= '0' && c <= '9'; }
// The bond, branch, stereo and bracket symbols counted by StructureCharCount. Ring-closure digits
// and '%' are not in this set.
constexpr bool is_structure_char(unsigned c) {
    return c == '#' || c == '(' || c == ')' || c == '/' || c == '=' || c == '@' || c == '[' || c == '\\' ||
           c == ']';
}
// Tests single characters only: the "l" of "Cl" and the "r" of "Br" are not marked, and neither is
// 'P'.
constexpr bool is_electronegative_char(unsigned c) {
    return c == 'F' || c == 'N' || c == 'O' || c == 'S' || c == 'n' || c == 'o' || c == 's';
}

// Pauling electronegativity of the organic-subset letters; the "C" of "Cl"
// counts as carbon, and "B" and "Br" count nothing.
constexpr double element_weight(unsigned c) {
    switch (c) {
        case 'C': case 'c': return 2.55;
        case 'N': case 'n': return 3.04;
        case 'O': case 'o': return 3.44;
        case 'F': return 3.98;
        case 'S': case 's': return 2.58;
        case 'P': case 'p': return 2.19;
        default: return 0.0;
    }
}

// The character sets of each byte value, looked up once per character.
enum char_kind : uint8_t {
    // These are bit flags, so one byte value can carry several kinds at once; 'c', for example,
    // has both KIND_LOWER and KIND_CARBON.
    KIND_LOWER = 1,
    KIND_UPPER = 2,
    KIND_DIGIT = 4,
    KIND_STRUCTURE = 8,
    KIND_HETERO = 16,
    KIND_ELECTRONEGATIVE = 32,
    KIND_CARBON = 64,
};

// One flag byte per possible byte value, so the second pass classifies each distinct character
// with a single lookup instead of calling the predicates again.
constexpr std::array<uint8_t, 256> char_kinds = [] {
    std::array<uint8_t, 256> kinds{};
    for (unsigned c = 0; c < 256; ++c) {
        kinds[c] = static_cast<uint8_t>((is_lower(c) ? KIND_LOWER : 0) | (is_upper(c) ? KIND_UPPER : 0) |
                                        (is_digit(c) ? KIND_DIGIT : 0) | (is_structure_char(c) ? KIND_STRUCTURE : 0) |
                                        (is_heteroatom_letter(c) ? KIND_HETERO : 0) |
                                        (is_electronegative_char(c) ? KIND_ELECTRONEGATIVE : 0) |
                                        (c == 'C' || c == 'c' ? KIND_CARBON : 0));
    }
    return kinds;
}();

// element_weight tabulated for all 256 byte values; every byte outside the listed letters weighs
// 0.
constexpr std::array<double, 256> element_weights = [] {
    std::array<double, 256> weights{};
    for (unsigned c = 0; c < 256; ++c) weights[c] = element_weight(c);
    return weights;
}();

double as_double(int64_t count) { return static_cast<double>(count); }
// Returns 0 instead of dividing by zero, so every ratio descriptor of an empty text is 0.
double ratio(int64_t numerator, int64_t denominator) {
    return denominator == 0 ? 0.0 : as_double(numerator) / as_double(denominator);
}

// -p log2 p, with 0 for p = 0.
double entropy_term(double p) { return p > 0.0 ? -p * std::log2(p) : 0.0; }

// --- The values -----------------------------------------------------------

double lowercase_ratio(const smiles_string_stats &s) { return ratio(s.lowercase_letters, s.length); }
double case_alternation(const smiles_string_stats &s) { return as_double(s.case_alternations); }
double bit5_sum(const smiles_string_stats &s) { return as_double(s.bit5_chars); }
// Binary entropy of lowercase versus uppercase letters, ignoring all other characters. With 3
// lowercase and 1 uppercase letter it is 0.75·0.415 + 0.25·2 ≈ 0.811; it is 0 when only one case
// occurs.
double case_entropy(const smiles_string_stats &s) {
    const int64_t letters = s.lowercase_letters + s.uppercase_letters;
    if (letters == 0) return 0.0;
    return entropy_term(ratio(s.lowercase_letters, letters)) + entropy_term(ratio(s.uppercase_letters, letters));
}
// Each column counts the characters that have that bit set, so the total equals the total
// popcount.
int64_t bit_column_total(const smiles_string_stats &s) {
    int64_t total = 0;
    for (int64_t column : s.bit_columns) total += column;
    return total;
}
double bit_column_sum(const smiles_string_stats &s) { return as_double(bit_column_total(s)); }
// Population variance of the eight column counts around their mean. For "CC" the columns are 2 at
// bits 0, 1 and 6 and 0 elsewhere, so the mean is 0.75 and the variance is (3·1.5625 + 5·0.5625)/8
// = 0.9375.
double bit_column_variance(const smiles_string_stats &s) {
    const double mean = as_double(bit_column_total(s)) / 8.0;
    double squares = 0.0;
    for (int64_t column : s.bit_columns) {
        const double deviation = as_double(column) - mean;
        squares += deviation * deviation;
    }
    return squares / 8.0;
}
double high_nibble_sum(const smiles_string_stats &s) { return as_double(s.high_nibble_sum); }
double low_nibble_sum(const smiles_string_stats &s) { return as_double(s.low_nibble_sum); }
// Gives 0 when the low-nibble sum is 0 rather than an infinite ratio.
double nibble_ratio(const smiles_string_stats &s) { return ratio(s.high_nibble_sum, s.low_nibble_sum); }
double hamming_distance_sum(const smiles_string_stats &s) { return as_double(s.hamming_distance_sum); }
// Divides by the length - 1 adjacent pairs; a one-character text has no pair and gives 0.
double mean_hamming_distance(const smiles_string_stats &s) {
    return s.length >= 2 ? ratio(s.hamming_distance_sum, s.length - 1) : 0.0;
}
double xor_chain_value(const smiles_string_stats &s) { return as_double(s.xor_chain); }
double bit_transitions(const smiles_string_stats &s) { return as_double(s.bit_transitions); }
double total_popcount(const smiles_string_stats &s) { return as_double(s.total_popcount); }
double mean_popcount(const smiles_string_stats &s) { return ratio(s.total_popcount, s.length); }
// Mean of the squared popcounts minus the squared mean popcount, both taken over the text length.
// For "CO" the popcounts are 3 and 5, giving 34/2 - 4² = 1.
double popcount_variance(const smiles_string_stats &s) {
    if (s.length == 0) return 0.0;
    const double n = as_double(s.length);
    const double mean = s.total_popcount_double / n;
    return s.popcount_square_sum / n - mean * mean;
}
// Set bits over all bits; for "CO" that is 8 / 16 = 0.5.
double bit_density(const smiles_string_stats &s) {
    return s.length == 0 ? 0.0 : as_double(s.total_popcount) / (8.0 * as_double(s.length));
}
double structure_char_count(const smiles_string_stats &s) { return as_double(s.structure_chars); }
double digit_count(const smiles_string_stats &s) { return as_double(s.digits); }
// The deepest level reached while counting '(' up and ')' down, as recorded in the pass.
double branch_depth(const smiles_string_stats &s) { return as_double(s.max_branch_depth); }
// Terms in ascending byte order, over the byte values that occur.
double shannon_entropy(const smiles_string_stats &s) {
    double entropy = 0.0;
    for (size_t word = 0; word < s.present.size(); ++word) {
        for (uint64_t bits = s.present[word]; bits != 0; bits &= bits - 1) {
            const size_t c = 64 * word + static_cast<size_t>(std::countr_zero(bits));
            entropy += entropy_term(ratio(s.histogram[c], s.length));
        }
    }
    return entropy;
}
double unique_char_count(const smiles_string_stats &s) { return as_double(s.distinct_chars); }
double string_length(const smiles_string_stats &s) { return as_double(s.length); }
// The 32-bit DJB2 value reduced to 0..9999; an empty text keeps the start value 5381, which gives
// 5381.
double djb2_hash(const smiles_string_stats &s) { return static_cast<double>(s.djb2 % 10000u); }
double character_sum(const smiles_string_stats &s) { return as_double(s.character_sum); }
double hetero_char_sum(const smiles_string_stats &s) { return as_double(s.hetero_char_sum); }
double carbon_char_ratio(const smiles_string_stats &s) { return ratio(s.carbon_chars, s.length); }
double electronegative_popcount(const smiles_string_stats &s) { return as_double(s.electronegative_popcount); }
// This sum is built in text order as a double during the first pass, not per distinct byte.
double weighted_element_sum(const smiles_string_stats &s) { return s.weighted_element_sum; }
double mean_char_value(const smiles_string_stats &s) { return ratio(s.character_sum, s.length); }

// The row order here is the order of the values in both the registry and the batch output. The
// static_assert below keeps the row count equal to SMILES_STRING_DESCRIPTORS.
constexpr text_descriptor_row<smiles_string_stats> family[] = {
    {"LowercaseRatio", "Ratio of lowercase (aromatic) chars", lowercase_ratio},
    {"CaseAlternation", "Case transitions in SMILES", case_alternation},
    {"Bit5Sum", "Sum of bit 5 (case bit) values", bit5_sum},
    {"CaseEntropy", "Shannon entropy of case distribution", case_entropy},
    {"BitColumnSum", "Sum of all bit positions", bit_column_sum},
    {"BitColumnVariance", "Variance across bit columns", bit_column_variance},
    {"HighNibbleSum", "Sum of high nibbles", high_nibble_sum},
    {"LowNibbleSum", "Sum of low nibbles", low_nibble_sum},
    {"NibbleRatio", "High nibble / low nibble ratio", nibble_ratio},
    {"HammingDistanceSum", "Sum of adjacent Hamming distances", hamming_distance_sum},
    {"MeanHammingDistance", "Mean adjacent Hamming distance", mean_hamming_distance},
    {"XORChainValue", "XOR of all characters", xor_chain_value},
    {"BitTransitions", "Total bit transitions", bit_transitions},
    {"TotalPopcount", "Total popcount of SMILES", total_popcount},
    {"MeanPopcount", "Mean popcount per character", mean_popcount},
    {"PopcountVariance", "Variance of popcounts", popcount_variance},
    {"BitDensity", "Bit density (1s / total bits)", bit_density},
    {"StructureCharCount", "Count of structural symbols", structure_char_count},
    {"DigitCount", "Count of digits (ring closures)", digit_count},
    {"BranchDepth", "Maximum parenthesis nesting", branch_depth},
    {"ShannonEntropy", "Character distribution entropy", shannon_entropy},
    {"UniqueCharCount", "Number of unique characters", unique_char_count},
    {"StringLength", "SMILES string length", string_length},
    {"DJB2Hash", "DJB2 hash (mod 10000)", djb2_hash},
    {"CharacterSum", "Sum of character ASCII values", character_sum},
    {"HeteroCharSum", "Sum of heteroatom char values", hetero_char_sum},
    {"CarbonCharRatio", "Carbon character ratio", carbon_char_ratio},
    {"ENegPopcount", "Electronegative char popcount", electronegative_popcount},
    {"WeightedElemSum", "Chi-weighted element sum", weighted_element_sum},
    {"MeanCharValue", "Mean character ASCII value", mean_char_value},
};
static_assert(std::size(family) == SMILES_STRING_DESCRIPTORS);

// Adapter with the callback shape that gather_from_text takes. The length it receives is used as
// given; analyze_smiles_string does not search for a terminator.
void analyze_whole_text(const char *text, size_t length, smiles_string_stats *stats) {
    analyze_smiles_string(text, static_cast<int64_t>(length), stats);
}

// The statistics of the molecule's text (molecule_to_descriptor_smiles);
// false when the text cannot be written.
bool stats_of(const molecule_t *mol, smiles_string_stats *stats) {
    // Uses writer_options_canonical, the same options as molecule_to_descriptor_smiles, so the
    // analysed text is the one that function returns.
    return gather_from_text(mol, &writer_options_canonical, analyze_whole_text, stats);
}

constexpr auto compute_functions = text_descriptor_compute_functions<smiles_string_stats, stats_of, family>;

}  // namespace

// Returns the text these descriptors are computed from, written with the canonical options.
char *molecule_to_descriptor_smiles(const molecule_t *mol) {
    return molecule_to_smiles(mol, &writer_options_canonical);
}

// Adds the bit-count table entry of each of the first `length` bytes; a length of 0 or less
// returns 0.
int64_t popcount_bytes(const unsigned char *bytes, int64_t length) {
    int64_t total = 0;
    for (int64_t i = 0; i < length; ++i) total += smiles_string_bit_counts[bytes[i]];
    return total;
}

// Everything is zeroed and djb2 is set to 5381 before the input check, so a null text or a
// non-positive length still leaves fully defined statistics.
void analyze_smiles_string(const char *text, int64_t length, smiles_string_stats *stats) {
    std::memset(stats, 0, sizeof *stats);
    stats->djb2 = 5381;
    if (text == nullptr || length <= 0) return;
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    smiles_string_stats &s = *stats;
    s.length = length;
    // The pass over the text counts each byte value and follows what
    // depends on the order: neighbouring pairs, letter-case runs, branch
    // depth, the hash and the element weights (a double sum, added in text
    // order).  What each character adds by itself is summed afterwards over
    // the distinct byte values, count times contribution: integer sums, so
    // the order does not matter (the popcount squares are small integers,
    // exact in a double).
    int64_t alternations = 0, hamming = 0, transitions = 0, max_depth = 0, pair_sum = 0, distinct = 0;
    double weighted_sum = 0.0;
    uint32_t djb2 = 5381;
    int last_letter_case = 0;  // KIND_LOWER or KIND_UPPER; 0 before the first letter
    int64_t depth = 0;
    // previous starts at 0, so the first character's transition equals its own popcount. That
    // value counts toward bit_transitions but not toward the Hamming sum, which skips i = 0. For
    // "CC", bit_transitions is 3 and the Hamming sum is 0.
    unsigned char previous = 0;
    for (int64_t i = 0; i < length; ++i) {
        const unsigned char c = bytes[i];
        const int letter_case = char_kinds[c] & (KIND_LOWER | KIND_UPPER);
        if (letter_case != 0) {
            // Only changes between consecutive letters count; non-letters in between are skipped,
            // so "c1C" gives one alternation.
            if (last_letter_case != 0 && letter_case != last_letter_case) ++alternations;
            last_letter_case = letter_case;
        }
        const int transition = smiles_string_bit_counts[previous ^ c];
        if (i > 0) hamming += transition;
        transitions += transition;
        if (c == '(') {
            ++depth;
            if (depth > max_depth) max_depth = depth;
        } else if (c == ')') {
            // depth can drop below zero on a stray ')'; a later '(' then has to climb back above
            // the old maximum before max_depth grows.
            --depth;
        }
        // The first sighting of a byte value sets its bit in the presence mask (word c >> 6, bit c
        // & 63; 'C' = 67 lands in word 1, bit 3). The second pass then visits only bytes that
        // occur.
        if (s.histogram[c]++ == 0) {
            ++distinct;
            s.present[c >> 6] |= uint64_t{1} << (c & 63);
        }
        // Two-letter halogens count their pair at the second letter.
        if ((c == 'l' && previous == 'C') || (c == 'r' && previous == 'B')) pair_sum += previous + c;
        weighted_sum += element_weights[c];
        // uint32_t arithmetic wraps modulo 2^32, which keeps the hash at 32 bits.
        djb2 = djb2 * 33u + c;
        previous = c;
    }
    // hetero_sum starts from the halogen pairs, so HeteroCharSum adds 67 + 108 for each "Cl" and
    // 66 + 114 for each "Br" on top of the single bytes marked hetero.
    int64_t square_sum = 0, hetero_sum = pair_sum;
    // Second pass: each distinct byte once, in ascending byte order, with its per-character
    // contribution multiplied by its count.
    for (size_t word = 0; word < s.present.size(); ++word) {
        for (uint64_t present = s.present[word]; present != 0; present &= present - 1) {
            const unsigned c = 64 * static_cast<unsigned>(word) + static_cast<unsigned>(std::countr_zero(present));
            const int64_t count = s.histogram[c];
            const uint8_t kind = char_kinds[c];
            const int64_t bits = smiles_string_bit_counts[c];
            if (kind & KIND_LOWER) s.lowercase_letters += count;
            if (kind & KIND_UPPER) s.uppercase_letters += count;
            if (kind & KIND_DIGIT) s.digits += count;
            if (kind & KIND_STRUCTURE) s.structure_chars += count;
            if (kind & KIND_HETERO) hetero_sum += count * c;
            if (kind & KIND_CARBON) s.carbon_chars += count;
            if (kind & KIND_ELECTRONEGATIVE) s.electronegative_popcount += count * bits;
            // Bit 5 (value 32) is set for lowercase letters, but also for digits and several
            // symbols, so Bit5Sum is not a pure lowercase count.
            if (c & 32) s.bit5_chars += count;
            // Each set bit of the byte adds the byte's count to that bit's column.
            for (int bit = 0; bit < 8; ++bit)
                if ((c >> bit) & 1) s.bit_columns[bit] += count;
            s.high_nibble_sum += count * (c >> 4);
            s.low_nibble_sum += count * (c & 15);
            // Equal bytes cancel in pairs under XOR, so only bytes with an odd count change the
            // chain; for "CCO" the chain is 'O'.
            if (count & 1) s.xor_chain ^= c;
            s.total_popcount += count * bits;  // what popcount_bytes gives for the text
            // Each character's squared popcount times its count. It stays an integer until the
            // conversion below, where small values are exact.
            square_sum += count * bits * bits;
            s.character_sum += count * c;
        }
    }
    s.case_alternations = alternations;
    s.hamming_distance_sum = hamming;
    s.bit_transitions = transitions;
    s.popcount_square_sum = static_cast<double>(square_sum);
    s.max_branch_depth = max_depth;
    s.hetero_char_sum = hetero_sum;
    s.weighted_element_sum = weighted_sum;
    s.distinct_chars = distinct;
    s.djb2 = djb2;
    // Double copy of the total popcount, used by popcount_variance.
    s.total_popcount_double = static_cast<double>(s.total_popcount);
}

// Registers the 30 rows under category 6, with compute functions that obtain their statistics
// through stats_of.
void register_smiles_string_descriptors() { register_text_descriptor_rows(family, compute_functions, 6); }

// Returns -1 for a null molecule or a null output array. Otherwise, when the text cannot be
// written, write_text_descriptor_values receives null statistics and fills the values itself.
int smiles_string_descriptors_compute_batch(const molecule_t *mol, descriptor_value_t *values) {
    if (mol == nullptr || values == nullptr) return -1;
    smiles_string_stats stats;
    return write_text_descriptor_values(family, stats_of(mol, &stats) ? &stats : nullptr, values);
}
