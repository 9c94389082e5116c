// The declarative table that is a descriptor family: one row per descriptor,
// in registration order, and the loop that registers the rows.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "descriptors/registry/registry.h"
#include "zaret.h"

struct family_row {
    const char *name;
    const char *description;
    int32_t category;
    descriptor_value_type_t value_type;
    descriptor_compute_fn compute;
};

// Registers one descriptor from a zeroed record; a refused name is dropped
// by design (the first registration of a name keeps it).
inline void register_family_row(const family_row &row) {
    descriptor_def_t def;
    std::memset(&def, 0, sizeof def);
    // Texts longer than a field are cut; the zeroed record ends each with a NUL.
    std::memcpy(def.name, row.name, strnlen(row.name, sizeof def.name - 1));
    std::memcpy(def.description, row.description, strnlen(row.description, sizeof def.description - 1));
    def.category = row.category;
    def.value_type = row.value_type;
    def.compute = row.compute;
    descriptor_register(&def);
}

// Registers the rows in order.
inline void register_family_rows(std::span<const family_row> rows) {
    for (const family_row &row : rows) register_family_row(row);
}

// Compute function of slot `Slot` of a family whose values live in a
// per-thread result block: `Refresh(mol)` makes the block hold the
// molecule's values and returns it, or null with the failure in `status`.
template <auto Refresh, int Slot>
int compute_from_block(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    int status = 0;
    const descriptor_value_t *values = Refresh(mol, &status);
    if (values == nullptr) return status;
    *value = values[Slot];
    return ZARET_OK;
}
