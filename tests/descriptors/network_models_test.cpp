/*
 * Tests the two network descriptors, qvLogP and qvLogD74. build_logp_features and
 * build_logd_features fill fixed-size input arrays with atom-type counts, hydrogen sums,
 * ionisable-group counts and the values of descriptors looked up by name, and network_forward
 * standardises the inputs and passes them through two rectified hidden layers to one output. The
 * tests check single inputs on small molecules, compare the forward pass bit for bit with a plain
 * loop and a hand-worked network, and pin fixed table rows. They also cover registration, null
 * arguments, threads, memory failure and held-out accuracy on the data sets. descriptors_init must
 * have run, since looked-up inputs read 0 before it.
 */
#include "descriptors/physchem/network_models.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "core/scratch.h"
#include "descriptors/families.h"
#include "descriptors/memory_failure.h"
#include "descriptors/physchem/wildman_crippen.h"
#include "test_support.h"
#include "zaret.h"

namespace {

using test_support::molecule_ptr;
using test_support::parse_expecting_success;

class NetworkModels : public ::testing::Test {
protected:
    // Registers the descriptors once for the suite, so that inputs looked up by name get real
    // values.
    static void SetUpTestSuite() { descriptors_init(); }
};

molecule_ptr molecule_of(const char *smiles) {
    // The empty text is not parsed: it gets a molecule with no atoms and no bonds.
    if (smiles[0] == '\0') return molecule_ptr(molecule_new(0, 0));
    return parse_expecting_success(smiles);
}

std::array<double, QVLOGP_INPUT_COUNT> logp_inputs(const molecule_t *mol) {
    std::array<double, QVLOGP_INPUT_COUNT> inputs;
    // The -99 fill makes any entry the builder skips show up as a wrong value, and the builder
    // must return 0.
    inputs.fill(-99.0);  // every input must be written
    EXPECT_EQ(build_logp_features(mol, inputs), 0);
    return inputs;
}

std::array<double, QVLOGD74_INPUT_COUNT> logd_inputs(const molecule_t *mol) {
    std::array<double, QVLOGD74_INPUT_COUNT> inputs{};
    EXPECT_EQ(build_logd_features(mol, inputs), 0);
    return inputs;
}

double value_of(const molecule_t *mol, const char *name) {
    descriptor_value_t value{};
    EXPECT_EQ(descriptor_compute(mol, name, &value), 0) << name;
    return value.d;
}

struct expected_input {
    int index;
    double value;
    // With a tolerance of 0 the input must match exactly, and with a positive one it may differ by
    // up to that amount.
    double tolerance;  // 0: exactly
};

void expect_inputs(std::span<const double> inputs, std::span<const expected_input> expected) {
    for (const expected_input &e : expected) {
        SCOPED_TRACE(e.index);
        if (e.tolerance == 0.0) {
            EXPECT_EQ(inputs[static_cast<size_t>(e.index)], e.value);
        } else {
            EXPECT_NEAR(inputs[static_cast<size_t>(e.index)], e.value, e.tolerance);
        }
    }
}

// ------------------------------------------------------------------ inputs

TEST_F(NetworkModels, EthanolInputs) {
    molecule_ptr mol = molecule_of("CCO");
    ASSERT_NE(mol, nullptr);
    // Types 1 (CH3), 6 (CH2 on oxygen) and 45 (hydroxyl); implicit hydrogens
    // 3 of type 27, 2 of type 28, 1 of type 29.  The integer descriptors are
    // read as integers: Zagreb1 6, WienerIndex 4, LipophilicChainLength 1.
    const expected_input logp[] = {
        {0, 1, 0},        {2, 1, 0},      {7, 1, 0},         {42, 1, 0},
        {63, 3, 0},       {64, 2, 0},     {65, 1, 0},        {66, 0, 0},
        {67, 0, 0},       {68, 0, 0},     {69, 1, 0},        {70, 1, 0},
        {71, 0, 0},       {72, 2.154320, 5e-7}, {74, 0.6, 0}, {75, 0.8661, 5e-5},
        {76, 0, 0},       {77, 0, 0},     {78, std::log1p(4.0) / 10.0, 0},
        {82, 0.1, 0},     {83, 0, 0},     {84, 0, 0},
    };
    // Input 0 is 1 for ethanol; the table gives it mean 1 and standard deviation 1, so it
    // standardises to 0.
    const std::array<double, QVLOGP_INPUT_COUNT> inputs = logp_inputs(mol.get());
    expect_inputs(inputs, logp);
    // Every other type count is 0.
    double counts = 0;
    // Inputs 1 to 62 are the type counts; a sum of 3 shows that only the three entries of 1 listed
    // above are set.
    for (int i = 1; i <= 62; ++i) counts += inputs[i];
    EXPECT_EQ(counts, 3);
    // These inputs take the named descriptors' values unchanged.
    EXPECT_EQ(inputs[73], value_of(mol.get(), "Chi1v"));
    EXPECT_EQ(inputs[79], value_of(mol.get(), "BalabanJ"));
    EXPECT_EQ(inputs[80], value_of(mol.get(), "PolarPeripheryRatio"));
    EXPECT_EQ(inputs[81], value_of(mol.get(), "HydrophobicCoreIndex"));

    // qvLogD74 shares the type counts and hydrogen sums; no ionisable
    // centre; the pKa inputs of names nobody registers are (0 - 7.4) / 5.
    const std::array<double, QVLOGD74_INPUT_COUNT> logd = logd_inputs(mol.get());
    // The first 67 inputs of the logD model equal those of the logP model.
    for (int i = 0; i <= 66; ++i) EXPECT_EQ(logd[i], inputs[i]) << i;
    // Several logP inputs reappear further on (72 as 93, 73 as 94, 75 as 96, 80 and 81 as 101 and
    // 102); 99 and 100 are (0 - 7.4) / 5 = -1.48.
    const expected_input logd_expected[] = {
        {74, 0, 0},  {75, 0, 0},   {76, 1, 0},   {77, 1, 0},    {92, 0, 0},   {93, inputs[72], 0},
        {94, inputs[73], 0},       {95, 0.6, 0}, {96, inputs[75], 0},          {97, 0, 0},
        {98, 0, 0},  {99, -1.48, 1e-15},         {100, -1.48, 1e-15},          {101, inputs[80], 0},
        {102, inputs[81], 0},      {103, 0.1, 0}, {104, 0, 0}, {105, 0, 0},   {106, 0, 0},  {107, 0, 0},
    };
    expect_inputs(logd, logd_expected);
    // All the group counts are 0, so their squares and log1p(0) are 0 as well.
    for (int i = 67; i <= 91; ++i) {
        if (i < 74 || i > 77) {
            EXPECT_EQ(logd[i], 0) << i;  // the group counts, their squares and log1p
        }
    }
}

// Hydrogen atoms are typed but have no count input, and the hydrogen sums
// take h_count only; bracket counts up to INT32_MAX add up in 64 bits.
TEST_F(NetworkModels, HydrogenSumsTakeHCountOnly) {
    // The written hydrogen is an atom of its own, so the oxygen's h_count is 0.
    molecule_ptr written = molecule_of("[H]OC");
    ASSERT_NE(written, nullptr);
    const std::array<double, QVLOGP_INPUT_COUNT> inputs = logp_inputs(written.get());
    EXPECT_EQ(inputs[42], 1);  // the oxygen is still a hydroxyl (type 45)
    // Inputs 65 and 69, which are 1 for ethanol's hydroxyl hydrogen, drop to 0 here because the
    // oxygen's h_count is 0, while input 70 stays at 1.
    EXPECT_EQ(inputs[69], 0);
    EXPECT_EQ(inputs[65], 0);
    EXPECT_EQ(inputs[70], 1);

    molecule_ptr huge = molecule_of("[NH2147483647][NH2147483647]");
    ASSERT_NE(huge, nullptr);
    const std::array<double, QVLOGP_INPUT_COUNT> big = logp_inputs(huge.get());
    // 2 x INT32_MAX is above 2^32 but far below 2^53, so the double holds it exactly.
    EXPECT_EQ(big[69], 2.0 * INT32_MAX);
    EXPECT_EQ(big[65], 2.0 * INT32_MAX);
    EXPECT_EQ(logd_inputs(huge.get())[76], 2.0 * INT32_MAX);
    // Even inputs in the billions give finite outputs from both networks.
    EXPECT_TRUE(std::isfinite(value_of(huge.get(), "qvLogP")));
    EXPECT_TRUE(std::isfinite(value_of(huge.get(), "qvLogD74")));
}

struct group_case {
    const char *smiles;
    ionizable_group_counts expected;  // acid, phenol, primary, secondary, tertiary, aromatic N, azole N
};

TEST_F(NetworkModels, IonisableGroups) {
    const group_case cases[] = {
        {"CC(=O)O", {1, 0, 0, 0, 0, 0, 0}},           // acetic acid: the carbonyl oxygen counts nowhere
        {"Oc1ccccc1", {0, 1, 0, 0, 0, 0, 0}},         // phenol
        {"CCO", {0, 0, 0, 0, 0, 0, 0}},               // an alcohol
        {"CCN", {0, 0, 1, 0, 0, 0, 0}},               // ethylamine
        {"CCNCC", {0, 0, 0, 1, 0, 0, 0}},             // diethylamine
        {"CCN(CC)CC", {0, 0, 0, 0, 1, 0, 0}},         // triethylamine
        {"CC[NH+](CC)CC", {0, 0, 0, 1, 0, 0, 0}},     // protonated triethylamine
        {"C[N+](C)(C)C", {0, 0, 0, 0, 0, 0, 0}},      // quaternary ammonium
        {"CC(=O)N", {0, 0, 0, 0, 0, 0, 0}},           // amide
        {"Nc1ccccc1", {0, 0, 0, 0, 0, 0, 0}},         // aniline
        {"CC=NC", {0, 0, 0, 0, 0, 0, 0}},             // imine
        {"NC(=N)N", {0, 0, 0, 0, 0, 0, 0}},           // guanidine
        {"c1ccncc1", {0, 0, 0, 0, 0, 1, 0}},          // pyridine
        {"c1cc[nH]c1", {0, 0, 0, 0, 0, 0, 0}},        // pyrrole
        {"c1c[nH]cn1", {0, 0, 0, 0, 0, 0, 2}},        // imidazole
        {"c1cn[nH]c1", {0, 0, 0, 0, 0, 0, 2}},        // pyrazole
        {"c1nc[nH]n1", {0, 0, 0, 0, 0, 2, 0}},        // 1,2,4-triazole: three ring nitrogens
        {"OC(=O)c1ccc(O)cc1", {1, 1, 0, 0, 0, 0, 0}}, // 4-hydroxybenzoic acid
        {"", {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const group_case &c : cases) {
        SCOPED_TRACE(c.smiles);
        molecule_ptr mol = molecule_of(c.smiles);
        ASSERT_NE(mol, nullptr);
        ionizable_group_counts counts;
        // Bytes of 0x7F give every field a large value, so a count the function does not write
        // cannot pass by chance.
        std::memset(&counts, 0x7F, sizeof counts);
        count_ionizable_groups(mol.get(), &counts);
        const ionizable_group_counts &e = c.expected;
        EXPECT_EQ(counts.acid_oh, e.acid_oh);
        EXPECT_EQ(counts.phenol_oh, e.phenol_oh);
        EXPECT_EQ(counts.primary_amines, e.primary_amines);
        EXPECT_EQ(counts.secondary_amines, e.secondary_amines);
        EXPECT_EQ(counts.tertiary_amines, e.tertiary_amines);
        EXPECT_EQ(counts.aromatic_n, e.aromatic_n);
        EXPECT_EQ(counts.azole_n, e.azole_n);
    }
}

// The counts enter as inputs 67..73 in the order acid, primary, secondary,
// tertiary, phenol, aromatic N, azole N, then as squares and log1p.
TEST_F(NetworkModels, GroupCountInputs) {
    molecule_ptr mol = molecule_of("NCCNCCN");  // two primary amines, one secondary
    ASSERT_NE(mol, nullptr);
    const std::array<double, QVLOGD74_INPUT_COUNT> inputs = logd_inputs(mol.get());
    // In input order: acid 0, primary 2, secondary 1, then the rest 0; squares start at 78 and
    // log1p values at 85.
    const std::array<double, 7> counts = {0, 2, 1, 0, 0, 0, 0};
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(inputs[67 + k], counts[k]);
        EXPECT_EQ(inputs[78 + k], counts[k] * counts[k]);
        EXPECT_EQ(inputs[85 + k], std::log1p(counts[k]));
    }
}

// ------------------------------------------------------------------ the network

// The evaluation written plainly, unit by unit, every input taken.
template <size_t Inputs, size_t Units1, size_t Units2>
double plain_forward(const network_tables<Inputs, Units1, Units2> &t, std::span<const double, Inputs> x) {
    std::array<double, Inputs> z;
    std::array<double, Units1> h1;
    for (size_t i = 0; i < Inputs; ++i) {
        // Standardisation; a non-finite result from a NaN or infinite input, or from a standard
        // deviation of 0, enters the network as 0.
        z[i] = (x[i] - t.input_means[i]) / t.input_stds[i];
        if (std::isnan(z[i]) || std::isinf(z[i])) z[i] = 0.0;
    }
    for (size_t j = 0; j < Units1; ++j) {
        double sum = 0.0;
        // The weights are stored input-major: entry i * Units1 + j joins input i to first-layer
        // unit j.
        for (size_t i = 0; i < Inputs; ++i) sum += z[i] * t.hidden1_weights[i * Units1 + j];
        const double a = t.hidden1_bias[j] + sum;
        // A NaN sum fails the comparison and becomes 0, like any sum that is not positive.
        h1[j] = a > 0.0 ? a : 0.0;
    }
    double output = 0.0;
    for (size_t k = 0; k < Units2; ++k) {
        double sum = 0.0;
        for (size_t j = 0; j < Units1; ++j) sum += h1[j] * t.hidden2_weights[j * Units2 + k];
        const double a = t.hidden2_bias[k] + sum;
        // Each second-layer unit is rectified and weighted into the one output in turn.
        output += (a > 0.0 ? a : 0.0) * t.output_weights[k];
    }
    return t.output_bias + output;
}

// Two inputs, two first-layer units, two second-layer units.
struct small_network {
    std::array<double, 2> means{0.0, 1.0};
    std::array<double, 2> stds{1.0, 2.0};
    std::array<double, 4> w1{1.0, -1.0, 0.5, 2.0};  // input-major: input 0 -> units 0, 1; input 1 -> units 0, 1
    std::array<double, 2> b1{0.25, -0.5};
    std::array<double, 4> w2{1.0, 3.0, -2.0, 1.0};  // unit 0 -> units 0, 1; unit 1 -> units 0, 1
    std::array<double, 2> b2{0.0, 0.5};
    std::array<double, 2> w3{2.0, -1.0};
    // The tables are built in order: means, standard deviations, the two hidden layers with their
    // biases, the output weights and an output bias of 0.125.
    network_tables<2, 2, 2> tables() const { return {means, stds, w1, b1, w2, b2, w3, 0.125}; }
};

// The same network in plain arithmetic.
double small_network_by_hand(const small_network &n, double z0, double z1) {
    auto relu = [](double a) { return a > 0.0 ? a : 0.0; };
    const double h0 = relu(n.b1[0] + (z0 * n.w1[0] + z1 * n.w1[2]));
    const double h1 = relu(n.b1[1] + (z0 * n.w1[1] + z1 * n.w1[3]));
    const double g0 = relu(n.b2[0] + (h0 * n.w2[0] + h1 * n.w2[2]));
    const double g1 = relu(n.b2[1] + (h0 * n.w2[1] + h1 * n.w2[3]));
    // For inputs (1, 3): z = (1, 1), h = (1.75, 0.5), g = (0.75, 6.25), and the output is 0.125 +
    // 1.5 - 6.25 = -4.625.
    return 0.125 + (g0 * n.w3[0] + g1 * n.w3[1]);
}

TEST(NetworkForward, SmallTables) {
    small_network n;
    const double inf = std::numeric_limits<double>::infinity();
    struct forward_case {
        std::array<double, 2> inputs;
        double z0, z1;  // the standardised inputs the network must see
    } cases[] = {
        {{1.0, 3.0}, 1.0, 1.0},       // both units of both layers active
        {{-2.0, 1.0}, -2.0, 0.0},     // first-layer unit 0 rectified to 0
        {{0.5, -7.0}, 0.5, -4.0},     // second-layer unit 1 rectified
        {{NAN, 3.0}, 0.0, 1.0},       // a NaN input enters as 0
        {{inf, 3.0}, 0.0, 1.0},       // so does an infinite one
        {{1.0, -inf}, 1.0, 0.0},
    };
    for (const forward_case &c : cases) {
        SCOPED_TRACE(c.inputs[0]);
        // EXPECT_EQ on doubles demands the same value, so the summation order must give identical
        // results.
        EXPECT_EQ(network_forward(n.tables(), c.inputs), small_network_by_hand(n, c.z0, c.z1));
        EXPECT_EQ(network_forward(n.tables(), c.inputs), plain_forward(n.tables(), std::span(c.inputs)));
    }
    // A standard deviation of 0 makes the input infinite (or NaN when it
    // equals its mean): it enters as 0.
    n.stds[1] = 0.0;
    // (3 - 1) / 0 is infinite and (1 - 1) / 0 is NaN, and both enter as z1 = 0.
    EXPECT_EQ(network_forward(n.tables(), std::array<double, 2>{1.0, 3.0}), small_network_by_hand(n, 1.0, 0.0));
    EXPECT_EQ(network_forward(n.tables(), std::array<double, 2>{1.0, 1.0}), small_network_by_hand(n, 1.0, 0.0));
    // A NaN first-layer sum is rectified to 0, not passed on.
    n.stds[1] = 2.0;
    // A NaN bias makes unit 0's sum NaN; a bias of -1e300 makes it hugely negative, and both must
    // rectify to 0 and give the same output.
    n.b1[0] = NAN;
    const double with_nan_unit = network_forward(n.tables(), std::array<double, 2>{1.0, 3.0});
    n.b1[0] = -1e300;
    EXPECT_EQ(with_nan_unit, network_forward(n.tables(), std::array<double, 2>{1.0, 3.0}));
    EXPECT_FALSE(std::isnan(with_nan_unit));
}

#if defined(__x86_64__) && defined(__GNUC__)
// The portable sums and the AVX2 sums give the same bits (inputs with
// zeros, negative values and a wide range of magnitudes).
TEST(NetworkForward, PortableAndAvx2SumsAgree) {
    // Skips on processors without AVX2.
    if (!network_detail::has_avx2()) GTEST_SKIP() << "no AVX2";
    std::array<double, QVLOGD74_INPUT_COUNT> in;
    uint64_t state = 12345;
    for (double &x : in) {
        // One step of a 64-bit linear congruential generator; the fixed seed gives the same inputs
        // on every run.
        state = state * 6364136223846793005u + 1442695040888963407u;
        // The top 24 bits are centred on zero; about a third of the inputs become 0, and the rest
        // are scaled by 2 to a power from -40 to -1.
        const int64_t bits = static_cast<int64_t>(state >> 40) - (1 << 23);
        x = (bits % 3 == 0) ? 0.0 : std::ldexp(static_cast<double>(bits), static_cast<int>(state % 40) - 40);
    }
    std::array<double, NETWORK_HIDDEN1_UNITS> portable, avx2;
    // Both paths form the first-layer sums of the logD model's weights on the same inputs.
    network_detail::layer_sums(in, qvlogd74_network.hidden1_weights.data(), portable);
    network_detail::layer_sums_avx2(in, qvlogd74_network.hidden1_weights.data(), avx2);
    // memcmp compares bits, so even a difference in the last bit fails.
    EXPECT_EQ(std::memcmp(portable.data(), avx2.data(), sizeof portable), 0);
}
#endif

// The rows that the models hold fixed, bit for bit.
TEST(NetworkTables, QuotedValues) {
    struct row {
        int input;
        double mean, std;
    };
    // Rows with mean 0 and standard deviation 1 pass their input through unchanged; input 0 has
    // mean 1.
    const row logp_rows[] = {
        {0, 1, 1},   {1, 0, 1},  {39, 0, 1}, {40, 0, 1}, {50, 0, 1}, {51, 0, 1},
        {52, 0, 1},  {53, 0, 1}, {62, 0, 1}, {71, 0, 1}, {76, 0, 1}, {77, 0, 1},
        {82, 0, 1},  {83, 0, 1}, {84, 0, 1}, {72, 10.070730221, 4.4036211941},
        {75, -2.6907765632, 1.5350336144},
    };
    const row logd_rows[] = {
        {0, 1, 1},     {1, 0, 1},      {39, 0, 1},  {40, 0, 1},  {50, 0, 1},  {51, 0, 1},  {52, 0, 1},
        {53, 0, 1},    {92, 0, 1},     {97, 0, 1},  {98, 0, 1},  {103, 0, 1}, {104, 0, 1}, {105, 0, 1},
        {106, 0, 1},   {107, 0, 1},    {99, -1.48, 1}, {100, -1.48, 1},
        {93, 17.114758483, 6.3046684687}, {96, -4.2642674582, 1.2755220425},
    };
    struct fixed_weights {
        std::span<const row> rows;
        std::array<double, 4> input0_weights, output_weights;
        double output_bias;
    };
    auto expect_fixed = [](const auto &tables, const fixed_weights &m) {
        for (const row &r : m.rows) {
            SCOPED_TRACE(r.input);
            EXPECT_EQ(tables.input_means[r.input], r.mean);
            EXPECT_EQ(tables.input_stds[r.input], r.std);
        }
        for (int j = 0; j < 4; ++j) {
            // With the input-major layout, the first four first-layer weights are those from input
            // 0 to units 0 to 3.
            EXPECT_EQ(tables.hidden1_weights[j], m.input0_weights[j]);
            EXPECT_EQ(tables.output_weights[j], m.output_weights[j]);
        }
        EXPECT_EQ(tables.output_bias, m.output_bias);
        // Every standard deviation must be positive, so no table input hits the zero-division
        // path.
        for (double std : tables.input_stds) EXPECT_GT(std, 0.0);
    };
    expect_fixed(qvlogp_network, {logp_rows,
                                  {-0.16772593357, 0.0082532150655, 0.079025215808, -0.079451831114},
                                  {-0.63752369891, 0.55895842102, -0.48030792186, 0.15499604469},
                                  0.0040414387238});
    expect_fixed(qvlogd74_network, {logd_rows,
                                    {-0.15934337739, 0.0078407383693, 0.075075717379, -0.075481011434},
                                    {-0.71394937843, -0.67261515717, 0.65098032214, -0.8487712281},
                                    0.0048567777529});
}

// ------------------------------------------------------------------ the descriptors

TEST_F(NetworkModels, NullArgumentsWriteNothing) {
    molecule_ptr mol = molecule_of("CCO");
    ASSERT_NE(mol, nullptr);
    descriptor_value_t value;
    value.d = 7.5;
    // A null molecule or a null value pointer gives -1, and value keeps its 7.5.
    EXPECT_EQ(compute_qvlogp(nullptr, &value), -1);
    EXPECT_EQ(compute_qvlogd74(nullptr, &value), -1);
    EXPECT_EQ(value.d, 7.5);
    EXPECT_EQ(compute_qvlogp(mol.get(), nullptr), -1);
    EXPECT_EQ(compute_qvlogd74(mol.get(), nullptr), -1);
}

TEST_F(NetworkModels, RegisteredAsDoubleModels) {
    const struct {
        const char *name, *description;
    } models[] = {{"qvLogP", "Neural network LogP (R²=0.99, MAE=0.13)"},
                  {"qvLogD74", "Distribution coefficient at pH 7.4 (neural network model)"}};
    for (const auto &m : models) {
        const descriptor_def_t *def = descriptor_get(m.name);
        ASSERT_NE(def, nullptr) << m.name;
        EXPECT_STREQ(def->description, m.description);
        // Both models are category 2 and give double values.
        EXPECT_EQ(def->category, 2);
        EXPECT_EQ(def->value_type, DESC_VALUE_DOUBLE);
    }
}

// The empty molecule's inputs are counts of 0 and the values its looked-up
// descriptors give; the output is the network's and finite.
TEST_F(NetworkModels, EmptyMolecule) {
    molecule_ptr mol = molecule_of("");
    ASSERT_NE(mol, nullptr);
    const std::array<double, QVLOGP_INPUT_COUNT> inputs = logp_inputs(mol.get());
    // With no atoms, the counts and hydrogen sums in inputs 1 to 70 are all 0.
    for (int i = 1; i <= 70; ++i) EXPECT_EQ(inputs[i], 0) << i;
    EXPECT_EQ(inputs[75], value_of(mol.get(), "CLogS"));
    // The descriptor's value must equal the forward pass on the built inputs exactly.
    EXPECT_EQ(value_of(mol.get(), "qvLogP"), logp_network_forward(inputs));
    EXPECT_TRUE(std::isfinite(value_of(mol.get(), "qvLogP")));
    EXPECT_TRUE(std::isfinite(value_of(mol.get(), "qvLogD74")));
}

// Far outside the training data the models still add up as lipophilicity
// does: every carbon added to an n-alkane raises both, as it raises WCLogP,
// and a long acene and a peptide give finite values.
TEST_F(NetworkModels, ExtrapolateAdditively) {
    // Starting at minus infinity lets the first chain pass every comparison.
    double previous[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (int carbons = 6; carbons <= 60; ++carbons) {
        SCOPED_TRACE(carbons);
        molecule_ptr mol = molecule_of(std::string(static_cast<size_t>(carbons), 'C').c_str());
        ASSERT_NE(mol, nullptr);
        const double values[3] = {wildman_crippen_logp(mol.get()), value_of(mol.get(), "qvLogP"),
                                  value_of(mol.get(), "qvLogD74")};
        for (int m = 0; m < 3; ++m) {
            // Each of the three values must rise strictly with every added carbon.
            EXPECT_GT(values[m], previous[m]) << m;
            previous[m] = values[m];
        }
    }

    // A linear acene of 40 rings: c1ccc2cc3...ccccc3cc2c1.
    auto label = [](int ring) { return ring < 10 ? std::to_string(ring) : "%" + std::to_string(ring); };
    std::string acene = "c1ccc2";
    for (int ring = 3; ring <= 40; ++ring) acene += "cc" + label(ring);
    acene += "ccccc" + label(40);
    for (int ring = 39; ring >= 2; --ring) acene += "cc" + label(ring);
    acene += "c1";
    // Twenty residues, side chains of several kinds.
    const char *residues[] = {"NCC(=O)", "N[C@@H](C)C(=O)", "N[C@@H](CO)C(=O)", "N[C@@H](Cc1ccccc1)C(=O)",
                              "N[C@@H](CCCCN)C(=O)", "N[C@@H](CC(=O)O)C(=O)", "N[C@@H](CC(C)C)C(=O)",
                              "N[C@@H](Cc1c[nH]c2ccccc12)C(=O)", "N[C@@H](CCC(N)=O)C(=O)", "N[C@@H](CS)C(=O)"};
    std::string peptide;
    for (int i = 0; i < 20; ++i) peptide += residues[i % 10];
    peptide += "O";
    for (const std::string &text : {acene, peptide}) {
        SCOPED_TRACE(text);
        molecule_ptr mol = molecule_of(text.c_str());
        ASSERT_NE(mol, nullptr);
        // The acene must be perceived with at least its 40 rings, and the peptide with at least 3.
        EXPECT_GE(mol->ring_count, text == acene ? 40 : 3);
        EXPECT_TRUE(std::isfinite(value_of(mol.get(), "qvLogP")));
        EXPECT_TRUE(std::isfinite(value_of(mol.get(), "qvLogD74")));
    }
}

// Before descriptors_init every looked-up value is 0.
TEST(NetworkModelsUninitialised, LookupsGiveZero) {
    // With the registry cleared, every input looked up by name reads 0, while the pKa-derived
    // input keeps (0 - 7.4) / 5. The final descriptors_init restores the registry for later tests.
    descriptors_cleanup();
    molecule_ptr mol = molecule_of("CCO");
    ASSERT_NE(mol, nullptr);
    const std::array<double, QVLOGP_INPUT_COUNT> inputs = logp_inputs(mol.get());
    for (int i = 71; i <= 84; ++i) EXPECT_EQ(inputs[i], 0.0) << i;
    const std::array<double, QVLOGD74_INPUT_COUNT> logd = logd_inputs(mol.get());
    EXPECT_NEAR(logd[99], -1.48, 1e-15);
    EXPECT_EQ(logd[93], 0);
    descriptors_init();
}

std::vector<std::string> sample_smiles() {
    std::vector<std::string> all = test_support::data_set_smiles();
    std::vector<std::string> sample;
    // Takes every 97th data-set text.
    for (size_t i = 0; i < all.size(); i += 97) sample.push_back(all[i]);
    return sample;
}

std::vector<std::array<double, 2>> model_values(const std::vector<test_support::molecule_ptr> &mols) {
    std::vector<std::array<double, 2>> values;
    for (const molecule_ptr &mol : mols) {
        // A computation that fails leaves NaN in its slot.
        std::array<double, 2> v{NAN, NAN};
        descriptor_value_t value;
        if (descriptor_compute(mol.get(), "qvLogP", &value) == 0) v[0] = value.d;
        if (descriptor_compute(mol.get(), "qvLogD74", &value) == 0) v[1] = value.d;
        values.push_back(v);
    }
    return values;
}

TEST_F(NetworkModels, EqualFromEightThreads) {
    std::vector<molecule_ptr> mols;
    for (const std::string &text : sample_smiles()) {
        molecule_ptr mol = test_support::parse(text);
        if (mol) mols.push_back(std::move(mol));
    }
    ASSERT_GT(mols.size(), 100u);
    const std::vector<std::array<double, 2>> expected = model_values(mols);
    std::vector<std::vector<std::array<double, 2>>> results(8);
    std::vector<std::thread> threads;
    // Eight threads compute every molecule at once, reading the shared molecules and each writing
    // only its own result vector.
    for (auto &result : results) threads.emplace_back([&] { result = model_values(mols); });
    for (std::thread &t : threads) t.join();
    for (const auto &result : results) {
        ASSERT_EQ(result.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            // A bitwise comparison, so NaN slots match too and any difference between threads
            // fails.
            EXPECT_EQ(std::memcmp(&result[i], &expected[i], sizeof expected[i]), 0) << i;
        }
    }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// A looked-up descriptor that cannot get its memory makes the model fail
// the same way, writing no value.
TEST(NetworkModelsDeathTest, NoMemoryForALookedUpDescriptor) {
    // The fast style forks and runs the statement in the child directly, so the molecules built in
    // the parent can be used there.
    GTEST_FLAG_SET(death_test_style, "fast");
    descriptors_init();
    molecule_ptr small = parse_expecting_success("CCCO");
    // A 200,000-carbon chain, so the working arrays of the looked-up descriptors need megabytes.
    molecule_ptr large = parse_expecting_success(std::string(200000, 'C'));
    ASSERT_TRUE(small && large);
    for (const char *name : {"qvLogP", "qvLogD74"}) {
        // The topological-indices block's serial must be 0 after the failure, meaning no molecule
        // owns that block.
        EXPECT_EXIT(exit_after_failed_computation(small.get(), large.get(), name,
                                                  scratch_block()->topological_indices.molecule_serial),
                    ::testing::ExitedWithCode(0), "")
            << name;
    }
}
#endif

// ------------------------------------------------------------------ the data sets

struct labelled {
    std::string smiles;
    double value;
};

// The rows of a data set listed (or not listed) in its held-out file.
std::vector<labelled> data_rows(const char *file, const char *value_column, const char *held_out, bool listed) {
    std::vector<bool> held;
    std::ifstream in(test_support::data_path(held_out));
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with '#' are skipped; every other line starts with a
        // zero-based row number.
        if (line.empty() || line[0] == '#') continue;
        const size_t row = std::stoul(line);
        // The flags grow to cover the highest row listed.
        if (held.size() <= row) held.resize(row + 1, false);
        held[row] = true;
    }
    std::vector<labelled> rows;
    const auto table = test_support::read_columns(test_support::data_path(file), {"smiles", value_column});
    for (size_t r = 0; r < table.size(); ++r) {
        // A row past the end of the flags is not held out.
        const bool is_held = r < held.size() && held[r];
        // listed = true returns the held-out rows, and false returns the training rows.
        if (is_held == listed) rows.push_back({table[r][0], std::stod(table[r][1])});
    }
    return rows;
}

struct figures {
    double rmse, mae, r2;
};

figures figures_of(const std::vector<double> &predicted, const std::vector<double> &observed) {
    double mean = 0, squares = 0, absolutes = 0, spread = 0;
    for (double y : observed) mean += y;
    mean /= static_cast<double>(observed.size());
    for (size_t i = 0; i < observed.size(); ++i) {
        const double error = predicted[i] - observed[i];
        squares += error * error;
        absolutes += std::fabs(error);
        spread += (observed[i] - mean) * (observed[i] - mean);
    }
    const double n = static_cast<double>(observed.size());
    // RMSE, MAE and R² = 1 - (sum of squared errors) / (sum of squared deviations from the
    // observed mean).
    return {std::sqrt(squares / n), absolutes / n, 1.0 - squares / spread};
}

void expect_figures(const figures &measured, const figures &published, const char *what) {
    SCOPED_TRACE(what);
    // Each figure must lie within 0.01 of the quoted one.
    EXPECT_NEAR(measured.rmse, published.rmse, 0.01);
    EXPECT_NEAR(measured.mae, published.mae, 0.01);
    EXPECT_NEAR(measured.r2, published.r2, 0.01);
}

struct held_out_result {
    figures model, wclogp, shifted_wclogp;
};

// The model and the WCLogP baselines on the held-out rows; the shift of
// WCLogP is the mean difference to the measured values on the training rows.
held_out_result held_out_figures(const char *file, const char *value_column, const char *held_out,
                                 const char *model) {
    double shift = 0;
    const std::vector<labelled> training = data_rows(file, value_column, held_out, false);
    for (const labelled &row : training) {
        molecule_ptr mol = parse_expecting_success(row.smiles);
        // Sums the observed values minus WCLogP, so that dividing by the number of rows gives the
        // mean offset.
        if (mol) shift += row.value - wildman_crippen_logp(mol.get());
    }
    shift /= static_cast<double>(training.size());
    std::vector<double> observed, predicted, baseline, shifted;
    for (const labelled &row : data_rows(file, value_column, held_out, true)) {
        molecule_ptr mol = parse_expecting_success(row.smiles);
        if (!mol) continue;
        observed.push_back(row.value);
        predicted.push_back(value_of(mol.get(), model));
        baseline.push_back(wildman_crippen_logp(mol.get()));
        shifted.push_back(baseline.back() + shift);
    }
    EXPECT_GT(observed.size(), 500u);
    return {figures_of(predicted, observed), figures_of(baseline, observed), figures_of(shifted, observed)};
}

// The figures of the README's section on the network models.
TEST_F(NetworkModels, HeldOutFiguresDataSet) {
    const held_out_result logp =
        held_out_figures("logp_opera.csv", "log_p", "logp_opera_held_out.txt", "qvLogP");
    expect_figures(logp.model, {0.50, 0.36, 0.92}, "qvLogP");
    expect_figures(logp.wclogp, {1.07, 0.77, 0.61}, "WCLogP on the logP rows");
    // On the logP rows the model must beat plain WCLogP in RMSE and MAE.
    EXPECT_LT(logp.model.rmse, logp.wclogp.rmse);
    EXPECT_LT(logp.model.mae, logp.wclogp.mae);

    const held_out_result logd =
        held_out_figures("logd74_lipophilicity.csv", "exp", "logd74_lipophilicity_held_out.txt", "qvLogD74");
    expect_figures(logd.model, {0.77, 0.58, 0.61}, "qvLogD74");
    expect_figures(logd.wclogp, {1.62, 1.24, -0.73}, "WCLogP on the logD rows");
    expect_figures(logd.shifted_wclogp, {1.35, 1.09, -0.20}, "WCLogP plus a constant on the logD rows");
    // On the logD rows the model must also beat the shifted WCLogP, the stronger of the two
    // baselines there.
    EXPECT_LT(logd.model.rmse, logd.shifted_wclogp.rmse);
    EXPECT_LT(logd.model.mae, logd.shifted_wclogp.mae);
}

// Both models are finite over both data sets, and the layered evaluation,
// which passes over zero inputs, gives the plain evaluation's bits (checked
// on every fourth molecule, to keep the sweep short).
TEST_F(NetworkModels, FiniteAndAsThePlainLoopsOverBothDataSets) {
    size_t computed = 0;
    for (const std::string &text : test_support::data_set_smiles()) {
        molecule_ptr mol = test_support::parse(text);
        if (!mol) continue;
        const std::array<double, QVLOGP_INPUT_COUNT> logp = logp_inputs(mol.get());
        const std::array<double, QVLOGD74_INPUT_COUNT> logd = logd_inputs(mol.get());
        const double a = logp_network_forward(logp), c = logd_network_forward(logd);
        ASSERT_TRUE(std::isfinite(a) && std::isfinite(c)) << text;
        // Every parsed molecule is checked for finite values, but only every fourth one is
        // compared with the plain loops.
        if (computed++ % 4 != 0) continue;
        const double b = plain_forward(qvlogp_network, std::span(logp));
        const double d = plain_forward(qvlogd74_network, std::span(logd));
        ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << text;
        ASSERT_EQ(std::memcmp(&c, &d, sizeof c), 0) << text;
    }
    // More than 17,000 parsed molecules, since `computed` counts every molecule that parsed.
    EXPECT_GT(computed, 17000u);
}

}  // namespace
