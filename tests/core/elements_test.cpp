/*
 * Tests for looking up elements by symbol and for the consistency of the element table indexed by
 * atomic number. Each test reads the table or the lookup function directly, and no test depends on
 * another.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "core/elements.h"

namespace {

// Lookup is exact and case-sensitive, so "CL", "cl" and the aromatic "c" give 0. Leading spaces or
// extra letters also give 0, as do "*" and a null pointer.
TEST(ElementFromSymbol, ExactSymbolsOnly) {
    struct { const char *symbol; int32_t want; } cases[] = {
        {"Cl", 17}, {"CL", 0}, {"cl", 0}, {"*", 0}, {"", 0}, {"Co", 27}, {"Og", 118},
        {"H", 1}, {"C", 6}, {"c", 0}, {"Cu", 29}, {"Sc", 21}, {"S", 16}, {"Xx", 0}, {"Cll", 0},
        {"U", 92}, {"Uu", 0}, {" C", 0},
    };
    for (const auto &c : cases) EXPECT_EQ(element_from_symbol(c.symbol), c.want) << '"' << c.symbol << '"';
    EXPECT_EQ(element_from_symbol(nullptr), 0);
}

TEST(ElementTable, EveryRowIsFoundByItsOwnSymbol) {
    std::set<std::string> seen;
    EXPECT_STREQ(element_table[0].symbol, "*");
    // Row z must carry atomic number z, a unique one- or two-letter symbol, and between 1 and
    // MAX_ELEMENT_VALENCES valences. Row 0 is left out of the lookup check.
    for (int z = 0; z < ELEMENT_COUNT; ++z) {
        const element_info &row = element_table[z];
        EXPECT_EQ(row.atomic_number, z);
        EXPECT_TRUE(seen.insert(row.symbol).second) << "duplicate symbol " << row.symbol;
        const size_t length = std::strlen(row.symbol);
        EXPECT_TRUE(length == 1 || length == 2) << z;
        EXPECT_GE(row.valence_count, 1) << z;
        EXPECT_LE(row.valence_count, MAX_ELEMENT_VALENCES) << z;
        if (z > 0) {
            EXPECT_EQ(element_from_symbol(row.symbol), z) << row.symbol;
        }
    }
}

TEST(ElementTable, OrganicSubsetIsTheTenUnbracketedElements) {
    // These are the atomic numbers of B, C, N, O, F, P, S, Cl, Br and I.
    const std::set<int> organic = {5, 6, 7, 8, 9, 15, 16, 17, 35, 53};
    for (int z = 0; z < ELEMENT_COUNT; ++z)
        EXPECT_EQ(element_table[z].organic, organic.count(z) ? 1 : 0) << element_table[z].symbol;
}

TEST(ElementTable, SampleRows) {
    struct { int z; const char *symbol; std::initializer_list<int32_t> valences; double mass; } cases[] = {
        {1, "H", {1}, 1.008},        {6, "C", {4}, 12.01},         {7, "N", {3, 5}, 14.01},
        {16, "S", {2, 4, 6}, 32.07}, {25, "Mn", {2, 4, 7}, 54.94}, {52, "Te", {2, 4, 6}, 127.6},
        {54, "Xe", {0, 2}, 131.3},   {80, "Hg", {1, 2}, 200.6},    {92, "U", {6}, 238},
        {109, "Mt", {0}, 276},       {118, "Og", {0}, 294},
    };
    for (const auto &c : cases) {
        const element_info &row = element_table[c.z];
        EXPECT_STREQ(row.symbol, c.symbol);
        // This uses ASSERT so that the loop below never indexes past a row holding fewer valences
        // than expected. Valences are compared in stored order, and masses must equal these
        // decimals exactly.
        ASSERT_EQ(row.valence_count, static_cast<int32_t>(c.valences.size())) << c.symbol;
        int k = 0;
        for (int32_t valence : c.valences) EXPECT_EQ(row.valences[k++], valence) << c.symbol;
        EXPECT_DOUBLE_EQ(row.mass, c.mass) << c.symbol;
    }
}

}  // namespace
