// Atom pair counts: the worked examples, the 256-atom window, and molecules
// with hydrogen atoms written as atoms.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "descriptors/descriptor_lookup.h"
#include "test_support.h"
#include "zaret.h"

namespace {

using test_support::descriptor_value;
using test_support::parse_expecting_success;

struct molecule_case {
    std::string smiles;
    std::map<std::string, double> expected;
};

TEST(AtomPairs, WorkedExamples) {
    const molecule_case cases[] = {
        {"CC(C)C", {{"AP_CC1", 3}, {"AP_CC2", 3}, {"AP_TotalD1", 3}, {"AP_TotalD2", 3}, {"AP_CC3", 0}}},
        {"CCO", {{"AP_CC1", 1}, {"AP_CO1", 1}, {"AP_CO2", 1}, {"AP_TotalD1", 2}, {"AP_TotalD2", 1},
                 {"AP_HeteroTotal", 0}}},
        {"NC(N)=O", {{"AP_CN1", 2}, {"AP_CO1", 1}, {"AP_NN2", 1}, {"AP_NO2", 2}, {"AP_HeteroTotal", 3}}},
        {"CCCCCCCCC", {{"AP_CC7", 2}, {"AP_CC6", 3}, {"AP_TotalD5", 4}}},
        // Class-5 atoms count only in the distance totals.
        {"CP(C)C", {{"AP_CC2", 3}, {"AP_CC1", 0}, {"AP_TotalD1", 3}, {"AP_TotalD2", 3}}},
        {"CC.CC", {{"AP_CC1", 2}, {"AP_CC2", 0}, {"AP_TotalD2", 0}}},
        {"FC(Cl)Br", {{"AP_CHal1", 3}, {"AP_HalHal2", 3}}},
        {"[H]C([H])([H])C([H])([H])[H]", {{"AP_CC1", 1}, {"AP_TotalD1", 1}, {"AP_TotalD2", 0}}},
        {"CSSC", {{"AP_SS1", 1}, {"AP_CS1", 2}, {"AP_CS2", 2}, {"AP_CS3", 0}, {"AP_CC3", 1}}},
    };
    for (const molecule_case &c : cases) {
        auto mol = parse_expecting_success(c.smiles);
        for (const auto &[name, expected] : c.expected) {
            EXPECT_EQ(descriptor_value(mol.get(), name), expected) << c.smiles << " " << name;
        }
    }
}

// Atoms from index 256 on neither count nor carry a path: a chain whose two
// halves are joined only through atoms past the window counts no pair across.
TEST(AtomPairs, OnlyTheFirst256AtomsTakePart) {
    // Atoms 0..254 are one branch of carbons, 255 an oxygen; the ring bond
    // closes through atoms 256 and 257 back to atom 0's neighbour chain.
    const std::string text = "C1" + std::string(254, 'C') + "OCC1";
    auto mol = parse_expecting_success(text);
    ASSERT_EQ(mol->atom_count, 258);
    // The oxygen (index 255) is reached only along the chain from 254, not around the ring.
    EXPECT_EQ(descriptor_value(mol.get(), "AP_CO1"), 1);
    EXPECT_EQ(descriptor_value(mol.get(), "AP_CO2"), 1);
    EXPECT_EQ(descriptor_value(mol.get(), "AP_CC1"), 254);
    auto split = parse_expecting_success("O" + std::string(255, 'C') + "CO");
    // The second oxygen (index 257) is outside the window.
    EXPECT_EQ(descriptor_value(split.get(), "AP_OO1") + descriptor_value(split.get(), "AP_CO1"), 1);
}

TEST(AtomPairs, NullArguments) {
    descriptors_init();
    auto mol = parse_expecting_success("CCO");
    descriptor_value_t value;
    EXPECT_EQ(descriptor_compute(nullptr, "AP_CC1", &value), -1);
    EXPECT_EQ(descriptor_compute(mol.get(), "AP_CC1", nullptr), -1);
    const descriptor_def_t *first = descriptor_get("AP_CC1");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first[53].name, "AP_HeteroTotal");
    EXPECT_STREQ(first[4].description, "C-C pairs at distance 5");
    EXPECT_STREQ(descriptor_get("AP_CHal1")->description, "C-Hal pairs at distance 1");
    EXPECT_STREQ(descriptor_get("AP_TotalD3")->description, "Total pairs at distance 3");
    EXPECT_EQ(first[0].category, 0);
    EXPECT_EQ(first[0].value_type, DESC_VALUE_INT);
}

}  // namespace
