// Internal side of the descriptor registry: registration, name folding and
// the contracts that every descriptor family follows.
//
// Compute function: takes the molecule (read only) and one value; returns -1
// and writes nothing when either is null, else writes the member named by the
// descriptor's value type and returns 0 (a value that cannot be computed gets
// the family's fallback, 0 unless the family says otherwise).
//
// Registration routine: for each descriptor of the family, in its order,
// zero-fill a descriptor_def_t, set name, description, category, value type
// and compute, and hand it to descriptor_register, ignoring refusals.
#pragma once

#include "zaret.h"

inline constexpr int DESCRIPTOR_REGISTRY_CAPACITY = 2048;
inline constexpr int DESCRIPTOR_HASH_SLOTS = 4096;
inline constexpr int DESCRIPTOR_BATCH_SIZE = 128;

// 0 added, -1 refused (bad record or name already present), -2 registry full.
int descriptor_register(const descriptor_def_t *def);
// Lower-cases ASCII letters of `source` into `dest` (at most 63 characters).
void descriptor_name_lower(char dest[64], const char *source);

// A batch routine writes one family's values into an array of
// DESCRIPTOR_BATCH_SIZE values and returns their number, or -1 when the
// molecule or the array is null.
using descriptor_batch_fn = int (*)(const molecule_t *mol, descriptor_value_t *values);
