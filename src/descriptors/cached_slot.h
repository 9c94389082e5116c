// The compute function of one value of a caching family: the family's
// result block in the calling thread's scratch block (`Block`, a member of
// thread_scratch) is refreshed for the molecule by `Compute`, which fills all
// of the family's values at once, and the value of `Slot` is copied out.
#pragma once

#include "core/scratch.h"
#include "zaret.h"

template <auto Block, auto Compute, int Slot>
int compute_cached_slot(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return -1;
    auto &block = scratch_block()->*Block;
    const int status = refresh_result_block(block, mol, Compute);
    if (status != 0) return status;
    *value = block.values[Slot];
    return 0;
}
