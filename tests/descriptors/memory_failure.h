// A descriptor computation that cannot get its working arrays: run in the
// child process of a death test, with room for small allocations only.
#pragma once

#include <unistd.h>

#include <cstdint>

#include "little_memory.h"
#include "zaret.h"

// Exits 0 when computing `name` for `large` (whose working arrays need
// megabytes) reports ZARET_ERROR_MEMORY twice, writes no value and leaves
// the family's result block (`block_serial`) owned by no molecule, while
// `small` still gets the value it had before the limit.
[[noreturn]] inline void exit_after_failed_computation(const molecule_t *small, const molecule_t *large,
                                                       const char *name, const uint64_t &block_serial) {
    descriptor_value_t before{};
    if (descriptor_compute(small, name, &before) != 0) _exit(2);
    if (!leave_little_memory()) _exit(3);
    descriptor_value_t value;
    value.i = 12345;
    const bool failed = descriptor_compute(large, name, &value) == ZARET_ERROR_MEMORY && value.i == 12345 &&
                        block_serial == 0 && descriptor_compute(large, name, &value) == ZARET_ERROR_MEMORY;
    const bool small_served = descriptor_compute(small, name, &value) == 0 && value.i == before.i;
    _exit(failed && small_served ? 0 : 1);
}
