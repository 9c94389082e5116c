// The qvLogP and qvLogD74 network models: feed-forward networks of two
// rectified hidden layers (128 and 64 units) and one linear output over
// atom-type counts, hydrogen and heteroatom counts, counts of ionisable
// centres (qvLogD74) and other descriptors looked up by name in the registry
// (compute_qvlogp and compute_qvlogd74 are declared in descriptors/families.h).
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "core/molecule.h"

inline constexpr int QVLOGP_INPUT_COUNT = 85;
inline constexpr int QVLOGD74_INPUT_COUNT = 108;
inline constexpr int NETWORK_HIDDEN1_UNITS = 128;
inline constexpr int NETWORK_HIDDEN2_UNITS = 64;

// The constant tables of one network of `Inputs` inputs and two hidden
// layers of `Units1` and `Units2` rectified units.  Weight tables are
// input-major: the weights of input i to the units of the next layer lie
// together, unit j at i * units + j.
template <size_t Inputs, size_t Units1, size_t Units2>
struct network_tables {
    std::span<const double, Inputs> input_means;
    std::span<const double, Inputs> input_stds;
    std::span<const double, Inputs * Units1> hidden1_weights;
    std::span<const double, Units1> hidden1_bias;
    std::span<const double, Units1 * Units2> hidden2_weights;
    std::span<const double, Units2> hidden2_bias;
    std::span<const double, Units2> output_weights;
    double output_bias;
};

using qvlogp_tables = network_tables<QVLOGP_INPUT_COUNT, NETWORK_HIDDEN1_UNITS, NETWORK_HIDDEN2_UNITS>;
using qvlogd74_tables = network_tables<QVLOGD74_INPUT_COUNT, NETWORK_HIDDEN1_UNITS, NETWORK_HIDDEN2_UNITS>;

// The fitted tables of both models (network_weights.cpp, generated).
extern const qvlogp_tables qvlogp_network;
extern const qvlogd74_tables qvlogd74_network;

namespace network_detail {

// Units summed together, their partial sums held in registers.
template <size_t Units>
inline constexpr size_t unit_block = Units % 16 == 0 ? 16 : Units % 8 == 0 ? 8 : Units % 4 == 0 ? 4 : Units % 2 == 0 ? 2 : 1;

// sums[j] = the sum over the inputs, in index order, of in[i] * weights[i * Units + j].
// An input of 0 adds a zero of either sign, which leaves a partial sum as it
// is (a sum that starts at +0 never becomes -0), so such inputs are passed
// over: the same bits for finite weights, and a hidden layer's rectified
// zeros cost nothing.
template <size_t Inputs, size_t Units>
[[gnu::always_inline]] inline void layer_sums_body(const std::array<double, Inputs> &in, const double *weights,
                                                   std::array<double, Units> &sums) {
    std::array<uint32_t, Inputs> nonzero;
    size_t count = 0;
    for (size_t i = 0; i < Inputs; ++i) {
        if (in[i] != 0.0) nonzero[count++] = static_cast<uint32_t>(i);
    }
    constexpr size_t block = unit_block<Units>;
    for (size_t first = 0; first < Units; first += block) {
        std::array<double, block> partial{};
        for (size_t c = 0; c < count; ++c) {
            const double x = in[nonzero[c]];
            const double *row = weights + nonzero[c] * Units + first;
            for (size_t t = 0; t < block; ++t) partial[t] += x * row[t];
        }
        for (size_t t = 0; t < block; ++t) sums[first + t] = partial[t];
    }
}

template <size_t Inputs, size_t Units>
void layer_sums(const std::array<double, Inputs> &in, const double *weights, std::array<double, Units> &sums) {
    layer_sums_body(in, weights, sums);
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same sums with four units to an instruction where the processor has
// AVX2: each unit's multiplications and additions are the same IEEE
// operations in the same order (no fused multiply-add), so the bits agree.
template <size_t Inputs, size_t Units>
[[gnu::target("avx2")]] void layer_sums_avx2(const std::array<double, Inputs> &in, const double *weights,
                                             std::array<double, Units> &sums) {
    layer_sums_body(in, weights, sums);
}

inline bool has_avx2() { return __builtin_cpu_supports("avx2"); }
#endif

template <size_t Inputs, size_t Units>
void dispatch_layer_sums(const std::array<double, Inputs> &in, const double *weights, std::array<double, Units> &sums) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (has_avx2()) {
        layer_sums_avx2(in, weights, sums);
        return;
    }
#endif
    layer_sums(in, weights, sums);
}

}  // namespace network_detail

// The network's output for `inputs`.  Each input is standardised,
// (x - mean) / std, and a NaN or infinite result enters as 0; a hidden unit
// gives bias + its sum when that is greater than 0, else 0 (also for a NaN
// sum); the output, bias + the sum over the second layer, is neither
// clipped nor transformed.
template <size_t Inputs, size_t Units1, size_t Units2>
double network_forward(const network_tables<Inputs, Units1, Units2> &tables,
                       std::type_identity_t<std::span<const double, Inputs>> inputs) {
    std::array<double, Inputs> z;
    for (size_t i = 0; i < Inputs; ++i) {
        const double value = (inputs[i] - tables.input_means[i]) / tables.input_stds[i];
        z[i] = std::isnan(value) || std::isinf(value) ? 0.0 : value;
    }
    std::array<double, Units1> hidden1;
    network_detail::dispatch_layer_sums(z, tables.hidden1_weights.data(), hidden1);
    for (size_t j = 0; j < Units1; ++j) {
        const double a = tables.hidden1_bias[j] + hidden1[j];
        hidden1[j] = a > 0.0 ? a : 0.0;
    }
    std::array<double, Units2> hidden2;
    network_detail::dispatch_layer_sums(hidden1, tables.hidden2_weights.data(), hidden2);
    double output = 0.0;
    for (size_t k = 0; k < Units2; ++k) {
        const double a = tables.hidden2_bias[k] + hidden2[k];
        output += (a > 0.0 ? a : 0.0) * tables.output_weights[k];
    }
    return tables.output_bias + output;
}

// Fills the 85 qvLogP inputs of `mol` (not null).  Returns 0, or
// ZARET_ERROR_MEMORY when a looked-up descriptor could not get its memory
// (the inputs are then incomplete).
int build_logp_features(const molecule_t *mol, std::span<double, QVLOGP_INPUT_COUNT> inputs);
double logp_network_forward(std::span<const double, QVLOGP_INPUT_COUNT> inputs);

// Ionisable centres of a molecule, as qvLogD74 counts them.
struct ionizable_group_counts {
    int acid_oh;           // hydroxyl oxygens on a carbon with a double bond to oxygen
    int phenol_oh;         // hydroxyl oxygens on an aromatic carbon
    int primary_amines;    // basic nitrogens with two hydrogens
    int secondary_amines;  // basic nitrogens with one hydrogen
    int tertiary_amines;   // basic nitrogens without hydrogens, with three heavy neighbours
    int aromatic_n;        // aromatic nitrogens without hydrogens or double bonds, outside azole rings
    int azole_n;           // aromatic nitrogens of a five-membered ring holding exactly two nitrogens
};

// Zeroes `counts` and counts the ionisable centres of `mol` (not null).
void count_ionizable_groups(const molecule_t *mol, ionizable_group_counts *counts);

// Writes the 108 qvLogD74 inputs of `mol` (not null) into inputs that the
// caller has zeroed; inputs 106 and 107 are left as they are.  Returns 0 or
// ZARET_ERROR_MEMORY, as build_logp_features does.
int build_logd_features(const molecule_t *mol, std::span<double, QVLOGD74_INPUT_COUNT> inputs);
double logd_network_forward(std::span<const double, QVLOGD74_INPUT_COUNT> inputs);
