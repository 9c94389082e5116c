// Families whose many double values are computed together into one result
// block of the calling thread: the generated compute function of each slot,
// the rows of their tables (names composed at compile time from the family's
// naming rule) and the registration loop.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <utility>

#include "core/scratch.h"
#include "zaret.h"

struct block_family_row {
    char name[24];
    char description[64];
    descriptor_compute_fn compute;
};

// Appends `text` to the NUL-terminated `dest` (truncating at its size).
template <size_t N>
constexpr void append_text(char (&dest)[N], const char *text) {
    size_t at = 0;
    while (at + 1 < N && dest[at] != '\0') ++at;
    for (; *text != '\0' && at + 1 < N; ++text) dest[at++] = *text;
    dest[at] = '\0';
}

// Fills a block of values: 0, or a negative status (the block is then not
// kept for the molecule).
using block_fill_fn = int (*)(const molecule_t *mol, descriptor_value_t *values);

// A family's compute-all routine (its value count, or a negative status)
// as a block fill.
template <int (*ComputeAll)(const molecule_t *, descriptor_value_t *)>
int fill_from_compute_all(const molecule_t *mol, descriptor_value_t *values) {
    const int status = ComputeAll(mol, values);
    return status < 0 ? status : 0;
}

// Compute function of slot `Slot` of the block `thread_scratch::*Block`:
// serves the block when it holds this molecule, else fills it first.  A
// failed fill (out of memory) is reported, with nothing written.
template <auto Block, block_fill_fn Fill, int Slot>
int compute_block_slot(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return -1;
    auto &block = scratch_block()->*Block;
    const int status = refresh_result_block(block, mol, Fill);
    if (status != 0) return status;
    value->d = block.values[Slot].d;
    return 0;
}

template <auto Block, block_fill_fn Fill, size_t... Slots>
constexpr std::array<descriptor_compute_fn, sizeof...(Slots)> block_slot_functions(std::index_sequence<Slots...>) {
    return {compute_block_slot<Block, Fill, static_cast<int>(Slots)>...};
}

// Registers the rows in order as DOUBLE descriptors of `category`.
void register_block_family(std::span<const block_family_row> rows, int category);
