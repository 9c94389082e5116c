/*
 * Registers each row of a block family, in row order, as a DOUBLE descriptor of the given
 * category.
 */
#include "descriptors/topological/block_family.h"

#include <cstring>

#include "descriptors/registry/registry.h"

void register_block_family(std::span<const block_family_row> rows, int category) {
    for (const block_family_row &row : rows) {
        descriptor_def_t def;
        std::memset(&def, 0, sizeof def);
        // The zeroed last byte keeps an overlong text cut but still terminated.
        std::strncpy(def.name, row.name, sizeof def.name - 1);
        std::strncpy(def.description, row.description, sizeof def.description - 1);
        def.category = category;
        def.value_type = DESC_VALUE_DOUBLE;
        def.compute = row.compute;
        descriptor_register(&def);  // a refused name is dropped by design
    }
}
