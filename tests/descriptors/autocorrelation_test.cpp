/*
 * Tests the autocorrelation descriptor family: the charge equalisation and per-element weight
 * lookup on their own, worked values through descriptor_compute, the names and order of the
 * registered definitions, and a bit-for-bit comparison of autocorr_compute_all against
 * reference_block, which recomputes every slot from the definitions. The block holds ATS at lags 0
 * to 8 for six properties (54 slots), then AATS, ATSC, MATS and GATS at lags 1 to 8 (48 slots
 * each, from offsets 54, 102, 150 and 198). Results are kept in a per-thread cache keyed by the
 * molecule's serial, which the last tests inspect.
 */
#include "descriptors/topological/autocorrelation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/elements.h"
#include "core/scratch.h"
#include "descriptors/memory_failure.h"
#include "test_support.h"

namespace {

using test_support::parse_expecting_success;

// Used as a relative tolerance: it is scaled by the larger of 1 and the expected magnitude.
constexpr double TOLERANCE = 1e-6;

double value_of(const molecule_t *mol, const char *name) {
    descriptor_value_t value;
    // Sentinel: if the call reports success but writes nothing, the returned value will not match
    // any expected result.
    value.d = -12345.0;
    EXPECT_EQ(descriptor_compute(mol, name, &value), 0) << name;
    return value.d;
}

class Autocorrelation : public ::testing::Test {
protected:
    // Runs once before the fixture's tests; the weight tests and the block comparison call the
    // family's functions directly and need no registry.
    static void SetUpTestSuite() { descriptors_init(); }
};

// ---------------------------------------------------------------------------
// Weights and the family's own charge equalisation.

struct charge_case {
    const char *smiles;
    // One entry per atom, hydrogens written as atoms included, so the size must equal atom_count.
    std::vector<double> charges;  // by atom index
};

TEST(AutocorrelationWeights, EqualisedChargesOfSmallMolecules) {
    // "CO" and "OC" give mirrored values, so each charge follows its atom, not its place in the
    // text. The charges of "C[O-]" sum to -1, and those of explicit methane sum to about zero. An
    // all-carbon molecule without written hydrogens equalises to zeros.
    const std::vector<charge_case> cases = {
        {"CO", {0.1744591, -0.1744591}},
        {"OC", {-0.1744591, 0.1744591}},
        {"C[O-]", {-0.1649974, -0.8350026}},
        {"[H]C([H])([H])[H]", {0.0202390, -0.0809559, 0.0202390, 0.0202390, 0.0202390}},
        {"C", {0.0}},
        {"[Fe+3]", {2.0}},
        {"CC(C)(C)C=CC#C", {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const charge_case &c : cases) {
        auto mol = parse_expecting_success(c.smiles);
        ASSERT_NE(mol, nullptr);
        ASSERT_EQ(static_cast<size_t>(mol->atom_count), c.charges.size()) << c.smiles;
        // The caller owns both arrays: one charge per atom and AUTOCORR_CHARGE_WORK doubles of
        // scratch per atom.
        std::vector<double> charges(c.charges.size()), work(AUTOCORR_CHARGE_WORK * c.charges.size());
        autocorr_peoe_charges(mol.get(), charges.data(), work.data());
        for (size_t i = 0; i < charges.size(); ++i) {
            EXPECT_NEAR(charges[i], c.charges[i], 1e-7) << c.smiles << " atom " << i;
        }
    }
}

TEST(AutocorrelationWeights, LookupRowsAndDefaults) {
    struct row {
        int32_t element;
        double mass, volume, electronegativity, polarizability, ionization, a, b, c;
    };
    // Element 0, tin, numbers past the table and negative numbers all fall back to carbon's
    // weights and coefficients. Hydrogen gets carbon's weights but coefficients of its own, and
    // boron keeps its own weights but carbon's coefficients.
    const std::vector<row> rows = {
        {6, 12.011, 20.58, 2.75, 1.76, 11.26, 7.98, 9.18, 1.88},
        {1, 12.011, 20.58, 2.75, 1.76, 11.26, 7.17, 6.24, -0.56},    // weights never used for H
        {5, 10.811, 29.64, 2.28, 3.03, 8.298, 7.98, 9.18, 1.88},     // boron: carbon's coefficients
        {14, 28.086, 38.79, 2.14, 5.38, 8.151, 7.98, 9.18, 1.88},
        {53, 126.904, 32.52, 2.78, 4.7, 10.451, 9.9, 7.96, 0.96},
        {0, 12.011, 20.58, 2.75, 1.76, 11.26, 7.98, 9.18, 1.88},     // "*"
        {50, 12.011, 20.58, 2.75, 1.76, 11.26, 7.98, 9.18, 1.88},    // tin: empty row
        {54, 12.011, 20.58, 2.75, 1.76, 11.26, 7.98, 9.18, 1.88},    // beyond the table
        {-3, 12.011, 20.58, 2.75, 1.76, 11.26, 7.98, 9.18, 1.88},
    };
    for (const row &r : rows) {
        // Exact equality: the lookup must return the table constants unchanged.
        EXPECT_EQ(autocorr_weight(AUTOCORR_MASS, r.element), r.mass) << r.element;
        EXPECT_EQ(autocorr_weight(AUTOCORR_VOLUME, r.element), r.volume) << r.element;
        EXPECT_EQ(autocorr_weight(AUTOCORR_ELECTRONEGATIVITY, r.element), r.electronegativity) << r.element;
        EXPECT_EQ(autocorr_weight(AUTOCORR_POLARIZABILITY, r.element), r.polarizability) << r.element;
        EXPECT_EQ(autocorr_weight(AUTOCORR_IONIZATION, r.element), r.ionization) << r.element;
        const autocorr_charge_coefficients k = autocorr_charge_coefficients_of(r.element);
        EXPECT_EQ(k.a, r.a) << r.element;
        EXPECT_EQ(k.b, r.b) << r.element;
        EXPECT_EQ(k.c, r.c) << r.element;
    }
}

// ---------------------------------------------------------------------------
// Worked values through descriptor_compute.

struct value_case {
    const char *smiles;
    std::vector<std::pair<const char *, double>> values;
};

TEST_F(Autocorrelation, WorkedExamples) {
    // 12.011 squared is 144.264121, the ATSm0 of a single carbon.
    const double carbon_squared = 12.011 * 12.011;
    // For "CO": ATSm0 = 144.264121 + 255.968001 = 400.232122. ATSm1 counts the one pair in both
    // orders: 2 × 12.011 × 15.999 = 384.327978, and AATSm1 halves it over one pair. The mean is
    // 14.005, giving deviations of ±1.994, so ATSCm1 = 2 × (−3.976036) = −7.952072. For benzene,
    // the six lag-1 and six lag-2 pairs each give 12 × carbon_squared, and the three para pairs
    // give 6 ×.
    const std::vector<value_case> cases = {
        {"C", {{"ATSm0", 144.264121}, {"ATSv0", 423.5364}, {"ATSe0", 7.5625}, {"ATSp0", 3.0976},
               {"ATSi0", 126.7876}, {"ATSc0", 0.0}, {"ATSm1", 0.0}, {"AATSm1", 0.0}, {"MATSm1", 0.0}}},
        {"CO", {{"ATSm0", 400.232122}, {"ATSm1", 384.327978}, {"AATSm1", 192.163989}, {"ATSCm1", -7.952072},
                {"MATSm1", -1.0}, {"GATSm1", 1.0}, {"ATSc0", 0.0608720}, {"ATSc1", -0.0608720},
                {"MATSv1", -1.0}, {"GATSi1", 1.0}, {"ATSm2", 0.0}, {"AATSc8", 0.0}, {"GATSm2", 0.0}}},
        {"CC", {{"ATSCm1", 0.0}, {"MATSm1", 0.0}, {"GATSm1", 0.0}, {"AATSm1", carbon_squared},
                {"ATSm1", 2 * carbon_squared}}},
        {"C.O", {{"ATSm0", 400.232122}, {"ATSm1", 0.0}, {"AATSm1", 0.0}, {"ATSCm1", 0.0}, {"MATSm1", 0.0},
                 {"GATSm1", 0.0}}},
        {"c1ccccc1", {{"ATSm1", 12 * carbon_squared}, {"ATSm2", 12 * carbon_squared},
                      {"ATSm3", 6 * carbon_squared}, {"ATSm4", 0.0}, {"AATSm3", carbon_squared},
                      {"MATSm1", 0.0}, {"GATSm2", 0.0}, {"ATSCm1", 0.0}}},
        {"[H]C([H])([H])[H]", {{"ATSm0", 144.264121}, {"ATSi0", 126.7876}, {"ATSc0", 0.0065539},
                                {"ATSm1", 0.0}}},
        // "*" has carbon's weights; a path through a hydrogen atom is no path.
        {"*", {{"ATSm0", 144.264121}}},
        {"C[H]C", {{"ATSm0", 2 * carbon_squared}, {"ATSm1", 0.0}, {"ATSm2", 0.0}}},
        // Nine carbons in a row: lag 8 is the last one counted.
        {"CCCCCCCCC", {{"ATSm8", 2 * carbon_squared}, {"AATSm8", carbon_squared}}},
    };
    for (const value_case &c : cases) {
        auto mol = parse_expecting_success(c.smiles);
        ASSERT_NE(mol, nullptr);
        for (const auto &[name, expected] : c.values) {
            EXPECT_NEAR(value_of(mol.get(), name), expected, TOLERANCE * std::max(1.0, std::fabs(expected)))
                << c.smiles << " " << name;
        }
    }
}

TEST_F(Autocorrelation, MoleculesWithoutHeavyAtomsGiveZeros) {
    // Neither molecule has a heavy atom, so every slot must be zero, yet the call still reports
    // the full slot count.
    for (const char *smiles : {"[H][H]", "[H+]"}) {
        auto mol = parse_expecting_success(smiles);
        ASSERT_NE(mol, nullptr);
        descriptor_value_t block[AUTOCORR_VALUE_COUNT];
        ASSERT_EQ(autocorr_compute_all(mol.get(), block), AUTOCORR_VALUE_COUNT);
        for (int s = 0; s < AUTOCORR_VALUE_COUNT; ++s) EXPECT_EQ(block[s].d, 0.0) << smiles << " slot " << s;
        EXPECT_EQ(value_of(mol.get(), "ATSm0"), 0.0);
    }
    // A null molecule is rejected with −1 before the output block is touched.
    EXPECT_EQ(autocorr_compute_all(nullptr, nullptr), -1);
}

TEST_F(Autocorrelation, NamesDescriptionsAndOrder) {
    const descriptor_def_t *first = descriptor_get("ATSm0");
    ASSERT_NE(first, nullptr);
    // Room for 2048 definitions; descriptor_get_all returns how many it filled.
    const descriptor_def_t *all[2048];
    const int count = descriptor_get_all(all, 2048);
    int at = -1;
    for (int k = 0; k < count; ++k) {
        if (all[k] == first) at = k;
    }
    ASSERT_GE(at, 0);
    // The family's definitions must lie contiguously from ATSm0 within the full listing.
    ASSERT_LE(at + AUTOCORR_VALUE_COUNT, count);
    std::vector<std::string> expected;
    const char *kinds[] = {"ATS", "AATS", "ATSC", "MATS", "GATS"};
    // Names run kind-major, then by property letter in weight order, then by lag; only ATS starts
    // at lag 0.
    for (int kind = 0; kind < 5; ++kind) {
        for (const char *letter : {"m", "v", "e", "p", "i", "c"}) {
            for (int lag = kind == 0 ? 0 : 1; lag <= 8; ++lag) {
                expected.push_back(std::string(kinds[kind]) + letter + std::to_string(lag));
            }
        }
    }
    ASSERT_EQ(expected.size(), static_cast<size_t>(AUTOCORR_VALUE_COUNT));
    for (int k = 0; k < AUTOCORR_VALUE_COUNT; ++k) {
        const descriptor_def_t *def = all[at + k];
        EXPECT_EQ(def->name, expected[static_cast<size_t>(k)]);
        EXPECT_EQ(def->category, 2);
        EXPECT_EQ(def->value_type, DESC_VALUE_DOUBLE);
    }
    const std::vector<std::pair<const char *, const char *>> descriptions = {
        {"ATSi0", "Ionization potential autocorr lag 0"},
        {"AATSp8", "Avg polariz autocorr lag 8"},
        {"ATSCe1", "Centered EN autocorr lag 1"},
        {"GATSc5", "Geary charge autocorr lag 5"},
        {"ATSm3", "Mass autocorr lag 3"},
        {"MATSv2", "Moran volume autocorr lag 2"},
    };
    for (const auto &[name, description] : descriptions) {
        const descriptor_def_t *def = descriptor_get(name);
        ASSERT_NE(def, nullptr) << name;
        EXPECT_STREQ(def->description, description);
    }
}

// ---------------------------------------------------------------------------
// The block against a direct evaluation of the definitions: the full
// distance matrix by unlimited breadth-first searches, and every sum over
// the pairs i < j in that order.  Both must agree to the last bit.

std::vector<double> reference_block(const molecule_t *mol) {
    // Heavy atoms only: hydrogens carry no weight and relay no path. A distance of −1 marks a pair
    // that is not connected and so never matches a lag.
    std::vector<double> block(AUTOCORR_VALUE_COUNT, 0.0);
    std::vector<int32_t> heavy;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        if (mol->atoms[i].element != ELEMENT_H) heavy.push_back(i);
    }
    const size_t a = heavy.size();
    if (a == 0) return block;
    std::vector<int32_t> position(static_cast<size_t>(mol->atom_count), -1);
    // Maps an atom index to its heavy-atom index; hydrogens keep −1 and are never looked up.
    for (size_t i = 0; i < a; ++i) position[static_cast<size_t>(heavy[i])] = static_cast<int32_t>(i);
    std::vector<int32_t> d(a * a, -1);
    for (size_t s = 0; s < a; ++s) {
        std::vector<int32_t> queue = {heavy[s]};
        // Each source runs its own unlimited breadth-first search, so the matrix is complete
        // rather than capped at lag 8.
        std::vector<bool> seen(static_cast<size_t>(mol->atom_count), false);
        seen[static_cast<size_t>(heavy[s])] = true;
        d[s * a + s] = 0;
        for (size_t head = 0; head < queue.size(); ++head) {
            const atom_t &u = mol->atoms[queue[head]];
            for (int k = 0; k < u.degree; ++k) {
                const int32_t v = u.neighbors[k];
                if (seen[static_cast<size_t>(v)]) continue;
                // Hydrogens are marked seen before being skipped, so a path through one is
                // dropped: "C[H]C" has no lag-1 or lag-2 pair.
                seen[static_cast<size_t>(v)] = true;
                if (mol->atoms[v].element == ELEMENT_H) continue;
                d[s * a + static_cast<size_t>(position[static_cast<size_t>(v)])] =
                    d[s * a + static_cast<size_t>(position[static_cast<size_t>(queue[head])])] + 1;
                queue.push_back(v);
            }
        }
    }
    // Charges are equalised over all atoms, hydrogens included, but only the heavy atoms' values
    // are used as weights.
    std::vector<double> charges(static_cast<size_t>(mol->atom_count)), work(AUTOCORR_CHARGE_WORK * charges.size());
    autocorr_peoe_charges(mol, charges.data(), work.data());
    const double n = static_cast<double>(a);
    for (int k = 0; k < AUTOCORR_PROPERTY_COUNT; ++k) {
        std::vector<double> w(a);
        for (size_t i = 0; i < a; ++i) {
            w[i] = k == AUTOCORR_CHARGE ? charges[static_cast<size_t>(heavy[i])]
                                        : autocorr_weight(static_cast<autocorr_property>(k),
                                                          mol->atoms[heavy[i]].element);
        }
        double mean = 0.0;
        for (double x : w) mean += x;
        mean /= n;
        double variance = 0.0;
        for (double x : w) variance += (x - mean) * (x - mean);
        // Population variance (divided by n), which is zero for a single heavy atom.
        variance = a <= 1 ? 0.0 : variance / n;
        double self = 0.0;
        for (double x : w) self += x * x;
        // Lag 0 is the plain sum of squares, not doubled.
        block[static_cast<size_t>(9 * k)] = self;
        for (int lag = 1; lag <= 8; ++lag) {
            double s = 0.0, r = 0.0, g = 0.0;
            int32_t p = 0;
            // Pairs are visited with i < j in heavy-atom order. Every expression below keeps a
            // fixed order of operations, because the block test compares the rounded bits, not
            // approximate values.
            for (size_t i = 0; i < a; ++i) {
                for (size_t j = i + 1; j < a; ++j) {
                    if (d[i * a + j] != lag) continue;
                    ++p;
                    s += w[i] * w[j];
                    r += (w[i] - mean) * (w[j] - mean);
                    g += (w[i] - w[j]) * (w[i] - w[j]);
                }
            }
            // Slot of a kind after ATS: for example, AATS of volume (k = 1) at lag 2 is 54 + 8 + 1
            // = 63.
            const auto at = [&](int base) { return static_cast<size_t>(base + 8 * k + lag - 1); };
            block[static_cast<size_t>(9 * k + lag)] = s + s;
            block[at(54)] = p == 0 ? 0.0 : ((s + s) * 0.5) / p;
            block[at(102)] = r + r;
            // MATS is zero when the weights are nearly constant or no pair lies at this lag; for
            // "CO" it is (2 × −3.976036) / (2 × 3.976036) = −1.
            block[at(150)] = (variance < 1e-10 || p == 0) ? 0.0 : (n * r) / ((n * variance) * p);
            // GATS over "CO": (1 × 15.904144) / (2 × 3.976036 × 2) = 1.
            block[at(198)] = (a <= 1 || variance < 1e-10 || p == 0)
                                 ? 0.0
                                 : ((n - 1) * g) / (((p + p) * variance) * n);
        }
    }
    return block;
}

TEST(AutocorrelationBlock, EqualsDirectEvaluationOverBothDataSets) {
    const std::vector<std::string> smiles = test_support::data_set_smiles();
    // Molecules that fail to parse are skipped; the final check makes sure most were still
    // compared.
    ASSERT_GT(smiles.size(), 1000u);
    size_t compared = 0;
    descriptor_value_t block[AUTOCORR_VALUE_COUNT];
    for (const std::string &text : smiles) {
        auto mol = test_support::parse(text);
        if (!mol) continue;
        ASSERT_EQ(autocorr_compute_all(mol.get(), block), AUTOCORR_VALUE_COUNT) << text;
        const std::vector<double> expected = reference_block(mol.get());
        for (int s = 0; s < AUTOCORR_VALUE_COUNT; ++s) {
            // memcmp also tells −0.0 from 0.0, so the signs of zeros must agree as well.
            ASSERT_EQ(std::memcmp(&block[s].d, &expected[static_cast<size_t>(s)], sizeof(double)), 0)
                << text << " slot " << s << ": " << block[s].d << " vs " << expected[static_cast<size_t>(s)];
        }
        ++compared;
    }
    EXPECT_GT(compared, 1000u);
}

// ---------------------------------------------------------------------------
// The size limit, the result block and renumbering.

TEST_F(Autocorrelation, HeavyAtomLimit) {
    // Chains of 9999 and 10000 carbons: the first is computed, while the second still returns the
    // full slot count but with every value zero.
    auto below = parse_expecting_success(std::string(9999, 'C'));
    auto at = parse_expecting_success(std::string(10000, 'C'));
    ASSERT_NE(below, nullptr);
    ASSERT_NE(at, nullptr);
    EXPECT_NEAR(value_of(below.get(), "ATSm0"), 9999 * 12.011 * 12.011, 1e-6);
    // In a chain, every lag-8 pair is carbon with carbon, so the average is carbon_squared.
    EXPECT_NEAR(value_of(below.get(), "AATSm8"), 12.011 * 12.011, 1e-9);
    descriptor_value_t block[AUTOCORR_VALUE_COUNT];
    ASSERT_EQ(autocorr_compute_all(at.get(), block), AUTOCORR_VALUE_COUNT);
    for (int s = 0; s < AUTOCORR_VALUE_COUNT; ++s) EXPECT_EQ(block[s].d, 0.0) << s;
    EXPECT_EQ(value_of(at.get(), "ATSm0"), 0.0);
}

TEST_F(Autocorrelation, BlockServesOnlyItsMolecule) {
    auto methanol = parse_expecting_success("CO");
    auto ethane = parse_expecting_success("CC");
    ASSERT_NE(methanol, nullptr);
    ASSERT_NE(ethane, nullptr);
    const double first = value_of(methanol.get(), "MATSm1");
    // Computing ethane replaces the cached block, and methanol's value must come back unchanged
    // when it is recomputed.
    EXPECT_EQ(value_of(ethane.get(), "MATSm1"), 0.0);
    EXPECT_EQ(value_of(methanol.get(), "MATSm1"), first);
    // The cache now holds the block of the last molecule computed.
    EXPECT_EQ(scratch_block()->autocorr_thread_cache.molecule_serial, methanol->serial);
}

TEST_F(Autocorrelation, LargerMoleculesAgreeWithDirectEvaluation) {
    // 90, 180 and 360 heavy atoms: heap buffers, the wider bit sets and the
    // general search; rings and heteroatoms give every kind some work.
    for (int units : {10, 20, 40}) {
        std::string smiles;
        // Each unit is a phenol ring with an amine nitrogen that bonds to the next unit's first
        // ring atom; ring label 1 is closed before it is reused.
        for (int k = 0; k < units; ++k) smiles += "c1ccc(O)cc1N";
        auto mol = parse_expecting_success(smiles);
        ASSERT_NE(mol, nullptr);
        descriptor_value_t block[AUTOCORR_VALUE_COUNT];
        ASSERT_EQ(autocorr_compute_all(mol.get(), block), AUTOCORR_VALUE_COUNT);
        const std::vector<double> expected = reference_block(mol.get());
        for (int s = 0; s < AUTOCORR_VALUE_COUNT; ++s) {
            // EXPECT_EQ on doubles is exact here, though unlike memcmp it treats −0.0 and 0.0 as
            // equal.
            EXPECT_EQ(block[s].d, expected[static_cast<size_t>(s)]) << units << " slot " << s;
        }
    }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Without memory for the working arrays: ZARET_ERROR_MEMORY, no value
// written, no block kept.
TEST(AutocorrelationDeathTest, NoMemoryForTheWorkingArrays) {
    // The fast style forks the child directly; the child must exit with code 0 for the test to
    // pass.
    GTEST_FLAG_SET(death_test_style, "fast");
    // Not a fixture test, so the registry is set up here.
    descriptors_init();
    auto small = parse_expecting_success("CCCO");
    // Just under the heavy-atom limit, so the large molecule is still computed.
    auto large = parse_expecting_success(std::string(9999, 'C'));
    ASSERT_TRUE(small && large);
    EXPECT_EXIT(exit_after_failed_computation(small.get(), large.get(), "MATSc1",
                                              scratch_block()->autocorr_thread_cache.molecule_serial),
                ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
