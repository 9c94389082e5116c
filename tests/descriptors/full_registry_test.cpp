// The complete registry: 1,600 records at their numbers, each step's records
// with their categories and value types, and the refused names kept by the
// records that hold them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "descriptors/registry/registry.h"
#include "test_support.h"
#include "zaret.h"

namespace {

// Record numbers are measured as pointer distance from CarbonCount's definition, so the test
// relies on descriptor_get returning pointers into one array held in registration order, with
// CarbonCount at index 0. For example, WCLogP at 190 means exactly 190 records come before it.
TEST(FullRegistry, HoldsSixteenHundredRecordsAtTheirNumbers) {
    // Each test calls this itself, so no test depends on which test ran before it.
    descriptors_init();
    // The total is checked first, so adding or dropping a record anywhere fails here before the
    // per-name checks run.
    ASSERT_EQ(descriptor_count(), 1600);
    // Most entries are the first record of a step in the layout table of the next test.
    // CyclomaticNumber sits inside step 14, and Const_S_Oxidized at 1599 is the last record in the
    // registry.
    const std::pair<const char *, int> records[] = {
        {"CarbonCount", 0},       {"WCLogP", 190},         {"qvLogP", 191},          {"CarbonHeavyRatio", 192},
        {"TotalPositiveCharge", 252}, {"SuperAcidicCount", 362}, {"CLogS", 374},    {"Chi0", 375},
        {"FcC", 403},             {"HashFull0", 464},      {"GraphDensity", 494},    {"CyclomaticNumber", 519},
        {"ATSm0", 524},           {"qvLogD74", 770},       {"AldehydeCount", 771},   {"LipophilicCenters", 832},
        {"MQN1", 860},            {"EState_ssCH3", 902},   {"SlogP_VSA1", 936},      {"Chi2", 983},
        {"AP_CC1", 995},          {"BCUTm_hi1", 1049},     {"Zagreb_M1", 1097},      {"IC0", 1121},
        {"MWC1", 1145},           {"EState_Sum_C", 1181},  {"ETA_Shape_Y", 1213},    {"Ring7Count", 1237},
        {"CPSA_1", 1246},         {"BCUTea_hi1", 1316},    {"Mass_Skew", 1364},      {"Arom_Benzene", 1406},
        {"AP_AromArom1", 1470},   {"Frame_RingSystems", 1526}, {"Const_CNO", 1566},  {"Const_S_Oxidized", 1599},
    };
    // This is the base pointer that every other definition is measured against. The assertion
    // stops the test before it subtracts from a null pointer.
    const descriptor_def_t *first = descriptor_get("CarbonCount");
    ASSERT_NE(first, nullptr);
    for (const auto &[name, record] : records) {
        const descriptor_def_t *def = descriptor_get(name);
        ASSERT_NE(def, nullptr) << name;
        // The pointer difference counts whole descriptor_def_t elements, not bytes.
        EXPECT_EQ(def - first, record) << name;
    }
}

// Per step: first and last record kept, categories and value types.
struct step_layout {
    // The step number is only a label for SCOPED_TRACE. The first and last fields are inclusive
    // record numbers.
    int step, first, last;
    // The two counts must add up to last - first + 1. For example, step 9 covers 362..373, which
    // is 12 records: 10 ints plus 2 doubles.
    int int_records, double_records;
    // Step 30 is the only step whose records may belong to either of two categories, 0 or 2.
    std::array<int, 2> categories;  // the step's categories (second -1 when one)
};

TEST(FullRegistry, EveryStepKeepsItsRecordsWithTheirTypes) {
    descriptors_init();
    const step_layout steps[] = {
        {1, 0, 189, 190, 0, {0, -1}},        {2, 190, 190, 0, 1, {2, -1}},      {3, 191, 191, 0, 1, {2, -1}},
        {4, 192, 251, 0, 60, {1, -1}},       {5, 252, 281, 0, 30, {3, -1}},     {6, 282, 301, 0, 20, {4, -1}},
        {7, 302, 331, 0, 30, {5, -1}},       {8, 332, 361, 0, 30, {6, -1}},     {9, 362, 373, 10, 2, {2, -1}},
        {10, 374, 374, 0, 1, {2, -1}},       {11, 375, 402, 11, 17, {2, -1}},   {12, 403, 463, 0, 61, {2, -1}},
        {13, 464, 493, 0, 30, {7, -1}},      {14, 494, 523, 6, 24, {8, -1}},    {15, 524, 769, 0, 246, {2, -1}},
        {16, 770, 770, 0, 1, {2, -1}},       {17, 771, 831, 61, 0, {0, -1}},    {18, 832, 859, 19, 9, {8, -1}},
        {19, 860, 901, 42, 0, {0, -1}},      {20, 902, 935, 34, 0, {0, -1}},    {21, 936, 982, 0, 47, {4, -1}},
        {22, 983, 994, 0, 12, {2, -1}},      {23, 995, 1048, 54, 0, {0, -1}},   {24, 1049, 1096, 0, 48, {2, -1}},
        {25, 1097, 1120, 0, 24, {2, -1}},    {26, 1121, 1144, 0, 24, {2, -1}},  {27, 1145, 1180, 0, 36, {2, -1}},
        {28, 1181, 1212, 0, 32, {3, -1}},    {29, 1213, 1236, 0, 24, {2, -1}},  {30, 1237, 1245, 5, 4, {0, 2}},
        {31, 1246, 1315, 0, 70, {4, -1}},    {32, 1316, 1363, 0, 48, {2, -1}},  {33, 1364, 1405, 0, 42, {2, -1}},
        {34, 1406, 1469, 0, 64, {2, -1}},    {35, 1470, 1525, 0, 56, {2, -1}},  {36, 1526, 1565, 0, 40, {2, -1}},
        {37, 1566, 1599, 0, 34, {9, -1}},
    };
    // defs is indexed by record number, the same numbering that the first test measures with
    // pointer differences.
    const descriptor_registry &registry = descriptor_registry_contents();
    // next is where the following step must begin. Each step has to start exactly where the
    // previous one ended, so the table covers the records with no gap and no overlap.
    int next = 0;
    for (const step_layout &s : steps) {
        // This labels every failure inside the loop with its step number.
        SCOPED_TRACE(s.step);
        EXPECT_EQ(s.first, next);
        int ints = 0, doubles = 0;
        // The bound is inclusive because last names the step's final record.
        for (int r = s.first; r <= s.last; ++r) {
            const descriptor_def_t &def = registry.defs[r];
            (def.value_type == DESC_VALUE_INT ? ints : doubles) += 1;
            EXPECT_TRUE(def.category == s.categories[0] || def.category == s.categories[1]) << def.name;
        }
        EXPECT_EQ(ints, s.int_records);
        EXPECT_EQ(doubles, s.double_records);
        // Step 37 ends at 1599, so after the loop next should be 1600.
        next = s.last + 1;
    }
    EXPECT_EQ(next, 1600);
}

// A refused registration leaves the earlier record as it was: its category,
// value type and compute function.
TEST(FullRegistry, RefusedNamesKeepTheRecordsThatHoldThem) {
    descriptors_init();
    // This is the same base pointer as in the first test. The record numbers below are distances
    // from it.
    const descriptor_def_t *first = descriptor_get("CarbonCount");
    ASSERT_NE(first, nullptr);
    // Each holder gives the record number, category and value type where a name's surviving
    // registration sits.
    struct holder {
        const char *name;
        int record, category;
        descriptor_value_type_t type;
    };
    const holder holders[] = {
        {"HeteroatomCount", 118, 0, DESC_VALUE_INT},  {"Sp3Fraction", 197, 1, DESC_VALUE_DOUBLE},
        {"Chi0", 375, 2, DESC_VALUE_DOUBLE},           {"Chi1", 376, 2, DESC_VALUE_DOUBLE},
        {"Chi0v", 380, 2, DESC_VALUE_DOUBLE},          {"Chi1v", 381, 2, DESC_VALUE_DOUBLE},
        {"Ring3Count", 138, 0, DESC_VALUE_INT},        {"Ring4Count", 139, 0, DESC_VALUE_INT},
        {"Ring5Count", 140, 0, DESC_VALUE_INT},        {"Ring6Count", 141, 0, DESC_VALUE_INT},
        {"AromaticRingCount", 134, 0, DESC_VALUE_INT}, {"AliphaticRingCount", 135, 0, DESC_VALUE_INT},
        {"BridgeheadAtomCount", 148, 0, DESC_VALUE_INT}, {"SpiroAtomCount", 149, 0, DESC_VALUE_INT},
        {"CyclomaticNumber", 519, 8, DESC_VALUE_INT},
    };
    for (const holder &h : holders) {
        const descriptor_def_t *def = descriptor_get(h.name);
        ASSERT_NE(def, nullptr) << h.name;
        // The name still resolves to its first record. Two of these names belong to other steps:
        // Sp3Fraction to step 4 and CyclomaticNumber to step 14.
        EXPECT_EQ(def - first, h.record) << h.name;
        EXPECT_EQ(def->category, h.category) << h.name;
        EXPECT_EQ(def->value_type, h.type) << h.name;
    }
    // The atom counts' function still answers for its names.
    descriptor_value_t value;
    // Two three-membered rings joined by a single bond.
    molecule_t *mol = smiles_to_molecule("C1CC1C1CC1", nullptr, 0);
    ASSERT_NE(mol, nullptr);
    // The lookup is by name, so this goes through Ring3Count's record at 138 in step 1 and reaches
    // that record's compute function.
    ASSERT_EQ(descriptor_compute(mol, "Ring3Count", &value), 0);
    // Each of the two rings counts once, giving 2.
    EXPECT_EQ(value.i, 2);
    molecule_free(mol);
}

// Over the data sets every record gets an entry, no double is NaN or
// infinite, and (on a sample) every entry equals the single computation of
// its name bit for bit.
TEST(FullRegistry, DataSetEntriesAreFiniteAndEqualSingleComputations) {
    descriptors_init();
    // The names and values buffers are sized to the full registry, so descriptors_compute_all can
    // fill one slot per record.
    const int count = descriptor_count();
    const descriptor_registry &registry = descriptor_registry_contents();
    std::vector<const char *> names(count);
    std::vector<descriptor_value_t> values(count);
    const std::vector<std::string> smiles = test_support::data_set_smiles();
    ASSERT_FALSE(smiles.empty());
    // Only every fourth data-set molecule is used: k = 0, 4, 8 and so on.
    for (size_t k = 0; k < smiles.size(); k += 4) {
        auto mol = test_support::parse_expecting_success(smiles[k]);
        ASSERT_NE(mol, nullptr);
        // The return value must equal count, meaning every record produced an entry.
        ASSERT_EQ(descriptors_compute_all(mol.get(), names.data(), values.data(), count), count) << smiles[k];
        // Because k advances by 4, k % 100 == 0 holds at k = 0, 100, 200 and so on. That is every
        // 25th molecule tested, and only these get the costly per-record recomputation.
        const bool compare = k % 100 == 0;
        for (int r = 0; r < count; ++r) {
            const descriptor_def_t &def = registry.defs[r];
            // Integer records are not checked for finiteness. Only doubles can be NaN or infinite.
            if (def.value_type == DESC_VALUE_DOUBLE) {
                // values[r] is paired with registry record r, which assumes
                // descriptors_compute_all writes its results in registry order.
                ASSERT_TRUE(std::isfinite(values[r].d)) << smiles[k] << " " << def.name;
            }
            if (!compare) continue;
            descriptor_value_t single;
            // This calls the record's compute function directly, so name lookup plays no part in
            // the comparison.
            ASSERT_EQ(def.compute(mol.get(), &single), 0) << smiles[k] << " " << def.name;
            // A byte comparison demands identical bit patterns. It would catch, for example, 0.0
            // against -0.0, which compare equal as doubles.
            ASSERT_EQ(std::memcmp(&single, &values[r], sizeof single), 0) << smiles[k] << " " << def.name;
        }
    }
}

}  // namespace
