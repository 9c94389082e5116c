// SMILES-string descriptors: worked texts, the text they follow before and
// after canonicalization, 64-bit sums, and the batch routine against the
// compute functions.
#include "descriptors/physchem/smiles_string.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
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

// The thirty names in registry order. The registry test checks them against the records from
// "LowercaseRatio" on, and the record indices 0, 23 and 29 used there count in this order.
const std::vector<const char *> NAMES = {
    "LowercaseRatio", "CaseAlternation", "Bit5Sum", "CaseEntropy", "BitColumnSum", "BitColumnVariance",
    "HighNibbleSum", "LowNibbleSum", "NibbleRatio", "HammingDistanceSum", "MeanHammingDistance",
    "XORChainValue", "BitTransitions", "TotalPopcount", "MeanPopcount", "PopcountVariance", "BitDensity",
    "StructureCharCount", "DigitCount", "BranchDepth", "ShannonEntropy", "UniqueCharCount", "StringLength",
    "DJB2Hash", "CharacterSum", "HeteroCharSum", "CarbonCharRatio", "ENegPopcount", "WeightedElemSum",
    "MeanCharValue",
};

// The family's values for a molecule by name, through the compute functions.
std::map<std::string, double> values_of(const molecule_t *mol) {
    // Runs each of the family's compute functions once; a status other than 0 fails the calling
    // test. The map is keyed by registry name.
    return smiles_text_support::values_by_name(mol, "LowercaseRatio", SMILES_STRING_DESCRIPTORS);
}

TEST(SmilesString, RegistersThirtyDoublesOfCategorySixInOrder) {
    ASSERT_EQ(NAMES.size(), size_t{SMILES_STRING_DESCRIPTORS});
    smiles_text_support::expect_family_names(NAMES, 6);
    const std::vector<const descriptor_def_t *> records = family_records("LowercaseRatio", SMILES_STRING_DESCRIPTORS);
    EXPECT_STREQ(records[0]->description, "Ratio of lowercase (aromatic) chars");
    EXPECT_STREQ(records[23]->description, "DJB2 hash (mod 10000)");
    EXPECT_STREQ(records[29]->description, "Mean character ASCII value");
}

// Only the names listed in `expected` are checked for a text. The others may hold any value.
struct text_case {
    const char *smiles;  // written back unchanged
    std::map<std::string, double> expected;
};

TEST(SmilesString, WorkedTexts) {
    // Worked numbers: for "C", 5381 * 33 + 67 = 177640, which gives DJB2 7640 after mod 10000. The
    // bit-column variance is 3/8 - (3/8)^2 = 0.234375. For "CCO", 'C' ^ 'O' is 0x43 ^ 0x4F = 0x0C,
    // so the Hamming sum is 2. The popcounts are 3 + 3 + 5 = 11, and the DJB2 steps end at
    // 193452250, giving 2250. For "CCl", HeteroCharSum is 67 + 'l' (108) = 175.
    const std::vector<text_case> cases = {
        // The empty molecule: everything 0 but the DJB2 start value.
        {"", {{"StringLength", 0}, {"DJB2Hash", 5381}, {"BitTransitions", 0}, {"XORChainValue", 0},
              {"ShannonEntropy", 0}, {"PopcountVariance", 0}, {"MeanCharValue", 0}, {"CaseEntropy", 0}}},
        // "C" is byte 67, three set bits (0, 1 and 6).
        {"C", {{"StringLength", 1}, {"TotalPopcount", 3}, {"BitTransitions", 3}, {"HammingDistanceSum", 0},
               {"MeanHammingDistance", 0}, {"XORChainValue", 67}, {"CaseAlternation", 0}, {"Bit5Sum", 0},
               {"BitColumnSum", 3}, {"BitColumnVariance", 0.234375}, {"HighNibbleSum", 4}, {"LowNibbleSum", 3},
               {"NibbleRatio", 4.0 / 3.0}, {"BitDensity", 0.375}, {"ShannonEntropy", 0}, {"DJB2Hash", 7640},
               {"CarbonCharRatio", 1}, {"WeightedElemSum", 2.55}, {"MeanCharValue", 67}, {"CaseEntropy", 0},
               {"PopcountVariance", 0}, {"UniqueCharCount", 1}}},
        {"CCO", {{"HammingDistanceSum", 2}, {"BitTransitions", 5}, {"TotalPopcount", 11}, {"XORChainValue", 79},
                 {"HeteroCharSum", 79}, {"ENegPopcount", 5}, {"WeightedElemSum", 2.55 + 2.55 + 3.44},
                 {"DJB2Hash", 2250}, {"UniqueCharCount", 2}, {"CarbonCharRatio", 2.0 / 3.0}}},
        // Chlorine adds "C" + "l" and counts as a carbon letter; bromine adds
        // "B" + "r" and no weight.
        {"CCl", {{"HeteroCharSum", 175}, {"WeightedElemSum", 2.55 + 2.55}, {"CarbonCharRatio", 2.0 / 3.0},
                 {"CaseAlternation", 1}, {"LowercaseRatio", 1.0 / 3.0}}},
        {"CBr", {{"HeteroCharSum", 180}, {"WeightedElemSum", 2.55}, {"CarbonCharRatio", 1.0 / 3.0}}},
        // Letters alternate across non-letters; the nesting depth counts "(" only.
        {"c1ccccc1C(C(=O)[O-])N",
         {{"CaseAlternation", 1}, {"DigitCount", 2}, {"StructureCharCount", 7}, {"BranchDepth", 2},
          {"LowercaseRatio", 6.0 / 21.0}, {"StringLength", 21}}},
    };
    // Each text must come back unchanged from the descriptor writer, so the expected numbers
    // describe exactly the written text.
    for (const text_case &c : cases) {
        SCOPED_TRACE(c.smiles);
        test_support::molecule_ptr mol = parse_expecting_success(c.smiles);
        ASSERT_TRUE(mol);
        test_support::text_ptr text(molecule_to_descriptor_smiles(mol.get()));
        ASSERT_TRUE(text);
        ASSERT_STREQ(text.get(), c.smiles);
        const std::map<std::string, double> values = values_of(mol.get());
        // Ratios such as 6.0 / 21.0 and sums such as 2.55 + 2.55 + 3.44 are compared within a few
        // ULPs, not bit for bit.
        for (const auto &[name, expected] : c.expected) EXPECT_DOUBLE_EQ(values.at(name), expected) << name;
        // BitTransitions is the first character's popcount plus the Hamming sum.
        const double first_bits = c.smiles[0] == '\0' ? 0 : smiles_string_bit_counts[static_cast<uint8_t>(c.smiles[0])];
        EXPECT_EQ(values.at("BitTransitions"), first_bits + values.at("HammingDistanceSum"));
    }
}

// The text follows canon_order once the molecule is canonicalized; the
// values then describe that text.
TEST(SmilesString, ValuesFollowTheCanonicalTextAfterCanonicalization) {
    // The values are taken once before canonicalization, and again after it when the text reads
    // "CCO".
    test_support::molecule_ptr mol = parse_expecting_success("OCC");
    ASSERT_TRUE(mol);
    const std::map<std::string, double> before = values_of(mol.get());
    ASSERT_EQ(molecule_canonicalize(mol.get(), nullptr), ZARET_OK);
    test_support::text_ptr text(molecule_to_descriptor_smiles(mol.get()));
    ASSERT_STREQ(text.get(), "CCO");
    const std::map<std::string, double> after = values_of(mol.get());
    test_support::molecule_ptr written_canonically = parse_expecting_success("CCO");
    // After canonicalization the values match those of a molecule whose input already writes
    // "CCO".
    EXPECT_EQ(after, values_of(written_canonically.get()));
    EXPECT_NE(before.at("DJB2Hash"), after.at("DJB2Hash"));
    EXPECT_NE(before.at("BitTransitions"), after.at("BitTransitions"));
    // CharacterSum depends only on which bytes occur, not on their order. DJB2 and BitTransitions
    // change with the order.
    EXPECT_EQ(before.at("CharacterSum"), after.at("CharacterSum"));
}

// Sums that pass 2^31 stay exact; the DJB2 value still lies below 10,000.
TEST(SmilesString, LongTextsKeepSixtyFourBitSums) {
    // 255 * 8,500,000 = 2,167,500,000, just past INT32_MAX. Each 0xFF byte has bit 5 and all eight
    // bits set, so every column and the bit-5 count reach the full length.
    const std::string text(8'500'000, '\xff');
    smiles_string_stats stats;
    analyze_smiles_string(text.c_str(), static_cast<int64_t>(text.size()), &stats);
    EXPECT_EQ(stats.character_sum, int64_t{255} * 8'500'000);
    EXPECT_GT(stats.character_sum, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(stats.bit5_chars, 8'500'000);
    EXPECT_EQ(stats.total_popcount, int64_t{8} * 8'500'000);
    for (int64_t column : stats.bit_columns) EXPECT_EQ(column, 8'500'000);
    EXPECT_LT(stats.djb2 % 10000u, 10000u);
    EXPECT_EQ(popcount_bytes(reinterpret_cast<const unsigned char *>(text.data()), 0), 0);
    // A null text leaves the stats empty whatever length is given: length 0, with DJB2 at its
    // start value 5381.
    analyze_smiles_string(nullptr, 5, &stats);
    EXPECT_EQ(stats.length, 0);
    EXPECT_EQ(stats.djb2, 5381u);
}

// Uses the 150-rung ladder that the writer cannot write. The batch call and each compute function
// give zeros with status 0, and null arguments give -1.
TEST(SmilesString, UnwritableMoleculeGivesZerosAndNullsAreRefused) {
    smiles_text_support::expect_unwritable_molecule_gives_zeros(smiles_string_descriptors_compute_batch,
                                                               "LowercaseRatio", SMILES_STRING_DESCRIPTORS);
}

// Compares every tenth data-set molecule, with every third of those canonicalized too. The batch
// must equal the compute functions bit for bit.
TEST(SmilesString, BatchMatchesComputeFunctionsOnTheDataSets) {
    smiles_text_support::expect_batch_matches_compute_functions(smiles_string_descriptors_compute_batch,
                                                               "LowercaseRatio", SMILES_STRING_DESCRIPTORS);
}

}  // namespace
