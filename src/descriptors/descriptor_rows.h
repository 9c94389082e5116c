// One row of a descriptor family's table, and the registration loop over a
// table: each row goes to descriptor_register in table order, so the table
// is the family's registry order.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "descriptors/registry/registry.h"
#include "zaret.h"

struct descriptor_row {
    const char *name;
    const char *description;
    int32_t category;
    descriptor_value_type_t value_type;
    descriptor_compute_fn compute;
};

// Registers every row; a refused name (one an earlier family holds) is
// dropped by design.
inline void register_descriptor_rows(std::span<const descriptor_row> rows) {
    for (const descriptor_row &row : rows) {
        descriptor_def_t def;
        std::memset(&def, 0, sizeof def);
        std::strncpy(def.name, row.name, sizeof def.name - 1);
        std::strncpy(def.description, row.description, sizeof def.description - 1);
        def.category = row.category;
        def.value_type = row.value_type;
        def.compute = row.compute;
        descriptor_register(&def);
    }
}

// The row of `name` in `rows` (exact spelling), or null.
inline const descriptor_row *find_descriptor_row(std::span<const descriptor_row> rows, const char *name) {
    for (const descriptor_row &row : rows) {
        if (std::strcmp(row.name, name) == 0) return &row;
    }
    return nullptr;
}
