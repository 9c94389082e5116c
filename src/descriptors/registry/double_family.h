// The declarative table of a family whose descriptors all share one category
// and are all DOUBLE, and its registration loop.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "descriptors/registry/registry.h"

struct double_descriptor_row {
    const char *name;
    const char *description;
    descriptor_compute_fn compute;
};

// Registers the rows in table order; a refused name is dropped by design.
inline void register_double_descriptors(std::span<const double_descriptor_row> rows, int32_t category) {
    for (const double_descriptor_row &row : rows) {
        descriptor_def_t def;
        std::memset(&def, 0, sizeof def);
        std::strncpy(def.name, row.name, sizeof def.name - 1);
        std::strncpy(def.description, row.description, sizeof def.description - 1);
        def.category = category;
        def.value_type = DESC_VALUE_DOUBLE;
        def.compute = row.compute;
        descriptor_register(&def);
    }
}
