// Families whose many double values are computed together into one result
// block of the calling thread: names and descriptions composed at compile
// time from the family's naming rule, the block refresh, and the table rows
// with a generated compute function per slot.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/scratch.h"
#include "descriptors/registry/family_table.h"
#include "zaret.h"

// Storage for the texts of one generated row.
struct row_texts {
    char name[24];
    char description[64];
};

// Appends `text` to the NUL-terminated `dest` (truncating at its size).
template <size_t N>
constexpr void append_text(char (&dest)[N], const char *text) {
    size_t at = 0;
    while (at + 1 < N && dest[at] != '\0') ++at;
    for (; *text != '\0' && at + 1 < N; ++text) dest[at++] = *text;
    dest[at] = '\0';
}

// Makes the block `thread_scratch::*Block` hold the values of `mol` from
// `ComputeAll` (its value count, or a negative status): the block, or null
// with the failure in `status`.
template <auto Block, int (*ComputeAll)(const molecule_t *, descriptor_value_t *)>
const descriptor_value_t *refresh_block(const molecule_t *mol, int *status) {
    auto &block = scratch_block()->*Block;
    *status = refresh_result_block(block, mol, [](const molecule_t *m, descriptor_value_t *values) {
        const int computed = ComputeAll(m, values);
        return computed < 0 ? computed : 0;
    });
    return *status == 0 ? block.values : nullptr;
}

// The rows of a family of DOUBLE descriptors of `category`: row k has the
// texts texts[k] (which must outlive the rows) and the compute function of
// slot k of the block that `Refresh` serves.
template <auto Refresh, size_t N, size_t... Slots>
constexpr std::array<family_row, N> block_family_rows_of(const std::array<row_texts, N> &texts, int32_t category,
                                                         std::index_sequence<Slots...>) {
    return {family_row{texts[Slots].name, texts[Slots].description, category, DESC_VALUE_DOUBLE,
                       compute_from_block<Refresh, static_cast<int>(Slots)>}...};
}
template <auto Refresh, size_t N>
constexpr std::array<family_row, N> block_family_rows(const std::array<row_texts, N> &texts, int32_t category) {
    return block_family_rows_of<Refresh>(texts, category, std::make_index_sequence<N>{});
}
