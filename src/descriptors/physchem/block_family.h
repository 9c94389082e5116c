// What the families with a per-thread result block of doubles share: the
// compute function of each slot, generated from the block and the routine
// that fills it, and the registration of one descriptor.
#pragma once

#include <array>
#include <cstring>
#include <utility>

#include "core/scratch.h"
#include "descriptors/registry/registry.h"
#include "zaret.h"

// Slot `Slot` of the block `Block` (a member of thread_scratch), filled by
// `Fill(mol, values)` when the block does not hold this molecule's values.
template <auto Block, auto Fill, int Slot>
int compute_from_block(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return -1;
    auto &block = scratch_block()->*Block;
    const int status = refresh_result_block(block, mol, Fill);
    if (status != 0) return status;
    value->d = block.values[Slot].d;
    return 0;
}

// The compute functions of slots 0 .. Count - 1.
template <auto Block, auto Fill, int Count>
constexpr std::array<descriptor_compute_fn, Count> block_compute_functions() {
    return []<int... Slot>(std::integer_sequence<int, Slot...>) {
        return std::array<descriptor_compute_fn, Count>{compute_from_block<Block, Fill, Slot>...};
    }(std::make_integer_sequence<int, Count>{});
}

// Registers one DOUBLE descriptor; a refused name is dropped by design.
inline void register_double_descriptor(const char *name, const char *description, int category,
                                       descriptor_compute_fn compute) {
    descriptor_def_t def;
    std::memset(&def, 0, sizeof def);
    std::strncpy(def.name, name, sizeof def.name - 1);
    std::strncpy(def.description, description, sizeof def.description - 1);
    def.category = category;
    def.value_type = DESC_VALUE_DOUBLE;
    def.compute = compute;
    descriptor_register(&def);
}
