// SMILES hash descriptors: XXH32's published values, worked texts, the
// 500-character limits, and the batch routine against the compute functions.
#include "descriptors/physchem/smiles_hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/writer.h"
#include "descriptors/families.h"
#include "descriptors/smiles_text_support.h"

namespace {

using smiles_text_support::computed_values;
using smiles_text_support::family_records;
using test_support::parse_expecting_success;

constexpr double S = 0x1p-32;

uint32_t hash_of(const std::string &bytes, uint32_t seed) { return xxhash32(bytes.data(), bytes.size(), seed); }

std::map<std::string, double> values_of(const molecule_t *mol) {
    return smiles_text_support::values_by_name(mol, "HashFull0", SMILES_HASH_DESCRIPTORS);
}

// The molecule of a text that the writer gives back unchanged.
test_support::molecule_ptr molecule_writing(const std::string &smiles) {
    test_support::molecule_ptr mol = parse_expecting_success(smiles);
    if (!mol) return mol;
    test_support::text_ptr text(molecule_to_smiles(mol.get(), nullptr));
    EXPECT_TRUE(text);
    if (text) { EXPECT_EQ(std::string(text.get()), smiles); }
    return mol;
}

TEST(SmilesHash, Xxh32GivesItsPublishedValues) {
    EXPECT_EQ(hash_of("", 0), 0x02CC5D05u);
    EXPECT_EQ(hash_of("a", 0), 0x550D7456u);
    EXPECT_EQ(hash_of("abc", 0), 0x32D153FFu);
}

TEST(SmilesHash, RegistersThirtyDoublesOfCategorySevenInOrder) {
    const std::vector<const char *> names = {
        "HashFull0", "HashFull1", "HashFull2", "HashBigram", "HashTrigram", "HashQuadgram", "HashAromatic",
        "HashAliphatic", "HashHetero", "HashRing", "HashBranch", "MinHash0", "MinHash1", "MinHash2", "MinHash3",
        "MinHash4", "MinHash5", "MinHash6", "MinHash7", "HashWindowMin", "HashWindowMax", "HashWindowMean",
        "HashPosWeight", "HashXorChain", "HashTransition", "HashAcidic", "HashBasic", "HashEntropy",
        "HashMinVar", "HashIonizable",
    };
    ASSERT_EQ(names.size(), size_t{SMILES_HASH_DESCRIPTORS});
    smiles_text_support::expect_family_names(names, 7);
    const std::vector<const descriptor_def_t *> records = family_records("HashFull0", SMILES_HASH_DESCRIPTORS);
    EXPECT_STREQ(records[1]->description, "xxHash of full SMILES (seed 1)");
    EXPECT_STREQ(records[27]->description, "Hash entropy proxy (range/mean)");
}

// A molecule without atoms writes the empty text: every value is 0, the
// position-weighted mean included (no division by the length 0).
TEST(SmilesHash, EmptyMoleculeGivesThirtyZeros) {
    test_support::molecule_ptr mol = parse_expecting_success("");
    ASSERT_TRUE(mol);
    for (const auto &[name, value] : values_of(mol.get())) EXPECT_EQ(value, 0.0) << name;
    descriptor_value_t batch[128];
    ASSERT_EQ(hash_descriptors_compute_batch(mol.get(), batch), 30);
    for (int k = 0; k < 30; ++k) EXPECT_EQ(batch[k].d, 0.0) << k;
}

TEST(SmilesHash, ShortTexts) {
    // One character: no n-grams, windows or transitions; the seed-0 hash of
    // the byte is the whole text's hash, its weighted mean and the XOR chain.
    {
        test_support::molecule_ptr mol = molecule_writing("C");
        const std::map<std::string, double> v = values_of(mol.get());
        const double byte_hash = hash_of("C", 0) * S;
        EXPECT_EQ(v.at("HashFull0"), byte_hash);
        EXPECT_EQ(v.at("HashPosWeight"), byte_hash);
        EXPECT_EQ(v.at("HashXorChain"), byte_hash);
        for (const char *zero : {"HashBigram", "HashTrigram", "HashQuadgram", "MinHash0", "MinHash7", "HashWindowMin",
                                 "HashWindowMax", "HashWindowMean", "HashEntropy", "HashTransition"}) {
            EXPECT_EQ(v.at(zero), 0.0) << zero;
        }
        // The eight minima stay at their equal start values.
        EXPECT_EQ(v.at("HashMinVar"), 0.0);
        EXPECT_EQ(v.at("HashAliphatic"), hash_of("C", 0xBB) * S);
    }
    // Three upper-case letters: bigrams and trigrams, no windows, no class
    // transition; only the "O" is a heteroatom letter.
    {
        test_support::molecule_ptr mol = molecule_writing("CCO");
        const std::map<std::string, double> v = values_of(mol.get());
        EXPECT_EQ(v.at("HashBigram"), ((uint64_t{hash_of("CC", 0x2222)} + hash_of("CO", 0x2222)) / 2) * S);
        EXPECT_EQ(v.at("HashTrigram"), hash_of("CCO", 0x3333) * S);
        EXPECT_EQ(v.at("MinHash3"), std::min(hash_of("CC", 0x3333), hash_of("CO", 0x3333)) * S);
        for (const char *zero : {"HashQuadgram", "HashWindowMin", "HashWindowMax", "HashWindowMean", "HashEntropy",
                                 "HashTransition", "HashAromatic", "HashAcidic", "HashBasic"}) {
            EXPECT_EQ(v.at(zero), 0.0) << zero;
        }
        EXPECT_EQ(v.at("HashHetero"), hash_of("O", 0xCC) * S);
        EXPECT_EQ(v.at("HashFull1"), hash_of("CCO", 0x12345678) * S);
        EXPECT_EQ(v.at("HashFull2"), hash_of("CCO", 0xDEADBEEF) * S);
    }
    // Acetic acid: only the "O" after ")" is an acid mark (two places before
    // the carbonyl "O" stands "(", not "=").
    {
        test_support::molecule_ptr mol = molecule_writing("CC(=O)O");
        const std::map<std::string, double> v = values_of(mol.get());
        EXPECT_EQ(v.at("HashAcidic"), hash_of("O", 0xAC) * S);
        EXPECT_EQ(v.at("HashBasic"), 0.0);
        EXPECT_EQ(v.at("HashIonizable"), v.at("HashAcidic"));
        EXPECT_EQ(v.at("HashBranch"), hash_of("()", 0xEE) * S);
        // Windows "CC(=", "C(=O", "(=O)", "=O)O".
        uint32_t low = 0xFFFFFFFFu, high = 0;
        uint64_t sum = 0;
        for (const char *window : {"CC(=", "C(=O", "(=O)", "=O)O"}) {
            const uint32_t h = hash_of(window, 0xAAAA);
            low = std::min(low, h);
            high = std::max(high, h);
            sum += h;
        }
        EXPECT_EQ(v.at("HashWindowMin"), low * S);
        EXPECT_EQ(v.at("HashWindowMax"), high * S);
        EXPECT_EQ(v.at("HashWindowMean"), static_cast<double>(sum / 4) * S);
        EXPECT_EQ(v.at("HashEntropy"), static_cast<double>(high - low) / (static_cast<double>(sum) / 4.0));
    }
    // Class transitions hash the two class bytes with the position as seed;
    // a nitrogen not written after "=" is a base mark.
    {
        test_support::molecule_ptr mol = molecule_writing("c1ccccc1N");
        const std::map<std::string, double> v = values_of(mol.get());
        const uint32_t transitions = hash_of("ad", 1) ^ hash_of("da", 2) ^ hash_of("ad", 7) ^ hash_of("dA", 8);
        EXPECT_EQ(v.at("HashTransition"), transitions * S);
        EXPECT_EQ(v.at("HashBasic"), hash_of("N", 0xBA) * S);
        EXPECT_EQ(v.at("HashIonizable"), (hash_of("N", 0xBA) >> 1) * S);
        EXPECT_EQ(v.at("HashAromatic"), hash_of("cccccc", 0xAA) * S);
        EXPECT_EQ(v.at("HashRing"), hash_of("11", 0xDD) * S);
    }
}

// Past the 500th character only the whole-text hashes, n-grams, minima and
// windows look; the buffers keep their own limits; the weighted mean still
// divides by the whole length.
TEST(SmilesHash, FiveHundredCharacterLimits) {
    const std::string chain(600, 'C');
    test_support::molecule_ptr mol = molecule_writing(chain);
    std::map<std::string, double> v = values_of(mol.get());
    uint64_t weighted = 0;
    uint32_t chain_hash = 0;
    for (uint32_t m = 0; m < 500; ++m) {
        weighted += uint64_t{hash_of("C", 0)} * (m + 1);
        chain_hash ^= hash_of("C", 31 * m);
    }
    EXPECT_EQ(v.at("HashAliphatic"), hash_of(std::string(500, 'C'), 0xBB) * S);
    EXPECT_EQ(v.at("HashPosWeight"), static_cast<double>(weighted / 600) * S);
    EXPECT_EQ(v.at("HashXorChain"), chain_hash * S);
    EXPECT_EQ(v.at("HashFull0"), hash_of(chain, 0) * S);
    EXPECT_EQ(v.at("HashWindowMean"), hash_of("CCCC", 0xAAAA) * S);
    EXPECT_EQ(v.at("HashTransition"), 0.0);

    // 200 cyclopropyl rings, written with digits 1 to 9 and %10 to %99 first:
    // the digit buffer keeps the first 62 digits.
    std::string rings;
    for (int k = 0; k < 200; ++k) rings += "C1CC1";
    mol = parse_expecting_success(rings);
    ASSERT_TRUE(mol);
    test_support::text_ptr text(molecule_to_smiles(mol.get(), nullptr));
    ASSERT_TRUE(text);
    std::string digits;
    for (const char *c = text.get(); *c != '\0' && digits.size() < 62; ++c) {
        if (*c >= '0' && *c <= '9') digits += *c;
    }
    ASSERT_EQ(digits.size(), 62u);
    v = values_of(mol.get());
    EXPECT_EQ(v.at("HashRing"), hash_of(digits, 0xDD) * S);

    // 200 methyl branches: the parenthesis buffer keeps 126 characters.
    std::string branches;
    for (int k = 0; k < 200; ++k) branches += "C(C)";
    branches += "C";
    mol = molecule_writing(branches);
    v = values_of(mol.get());
    std::string parentheses;
    for (int k = 0; k < 63; ++k) parentheses += "()";
    EXPECT_EQ(v.at("HashBranch"), hash_of(parentheses, 0xEE) * S);
}

// The text is the default-option one: input atom order for the components,
// branches in rank order once the molecule is canonicalized.
TEST(SmilesHash, ValuesFollowTheDefaultOptionText) {
    test_support::molecule_ptr mol = parse_expecting_success("OC(C)N.CC(=O)O");
    ASSERT_TRUE(mol);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            ASSERT_EQ(molecule_canonicalize(mol.get(), nullptr), ZARET_OK);
        }
        test_support::text_ptr text(molecule_to_smiles(mol.get(), nullptr));
        ASSERT_TRUE(text);
        EXPECT_EQ(text.get()[0], 'O');  // the first component still starts at atom 0
        EXPECT_EQ(values_of(mol.get()).at("HashFull0"), hash_of(text.get(), 0) * S) << text.get();
    }
}

TEST(SmilesHash, UnwritableMoleculeGivesZerosAndNullsAreRefused) {
    smiles_text_support::expect_unwritable_molecule_gives_zeros(hash_descriptors_compute_batch, "HashFull0",
                                                               SMILES_HASH_DESCRIPTORS);
    smiles_hash_features features;
    std::memset(&features, 0xAB, sizeof features);
    extract_smiles_hash_features(nullptr, &features);
    EXPECT_EQ(features.minhash[0], 0u);
    EXPECT_EQ(features.window_min, 0u);
}

TEST(SmilesHash, BatchMatchesComputeFunctionsOnTheDataSets) {
    smiles_text_support::expect_batch_matches_compute_functions(hash_descriptors_compute_batch, "HashFull0",
                                                               SMILES_HASH_DESCRIPTORS);
}

}  // namespace
