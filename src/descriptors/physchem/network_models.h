// The qvLogP and qvLogD74 network models: feed-forward networks of two
// rectified hidden layers (128 and 64 units) and one linear output over
// atom-type counts, hydrogen and heteroatom counts, counts of ionisable
// centres (qvLogD74) and other descriptors looked up by name in the registry
// (compute_qvlogp and compute_qvlogd74 are declared in descriptors/families.h).
#pragma once

#include <array>
#include <span>

#include "core/molecule.h"

inline constexpr int QVLOGP_INPUT_COUNT = 85;
inline constexpr int QVLOGD74_INPUT_COUNT = 108;
inline constexpr int NETWORK_HIDDEN1_UNITS = 128;
inline constexpr int NETWORK_HIDDEN2_UNITS = 64;

// The constant tables of one network.  Weight tables are input-major: the
// weights of input i to the units of the next layer lie together, unit j at
// i * units + j.  The sizes come from the spans: inputs from input_means,
// units from the bias tables.
struct network_tables {
    std::span<const double> input_means;
    std::span<const double> input_stds;
    std::span<const double> hidden1_weights;  // inputs x hidden1 units
    std::span<const double> hidden1_bias;     // at most NETWORK_HIDDEN1_UNITS
    std::span<const double> hidden2_weights;  // hidden1 x hidden2 units
    std::span<const double> hidden2_bias;     // at most NETWORK_HIDDEN2_UNITS
    std::span<const double> output_weights;   // hidden2 units
    double output_bias;
};

// The network's output for `inputs` (as many as the tables have means).
// Each input is standardised, (x - mean) / std, and a NaN or infinite result
// enters as 0; hidden units are rectified (a NaN sum gives 0); the output is
// linear and neither clipped nor transformed.  NaN when the tables' sizes do
// not fit together or exceed the hidden layers' limits.
double network_forward(const network_tables &tables, std::span<const double> inputs);

// The fitted tables of both models (network_weights.cpp, generated).
extern const network_tables qvlogp_network;
extern const network_tables qvlogd74_network;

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
