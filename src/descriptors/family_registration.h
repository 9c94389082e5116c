// Registration of one row of a descriptor family's table: a zero-filled
// record with the row's name, description, category, value type and compute
// function, handed to the registry.  A refused name is dropped by design.
#pragma once

#include <cstring>

#include "descriptors/registry/registry.h"

inline void register_family_descriptor(const char *name, const char *description, int32_t category,
                                       descriptor_value_type_t value_type, descriptor_compute_fn compute) {
    descriptor_def_t def;
    std::memset(&def, 0, sizeof def);
    std::strncpy(def.name, name, sizeof def.name - 1);
    std::strncpy(def.description, description, sizeof def.description - 1);
    def.category = category;
    def.value_type = value_type;
    def.compute = compute;
    descriptor_register(&def);
}
