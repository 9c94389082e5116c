// Atoms counted per table row, the rows listed in order of first sight, for
// families that make the tests of a row once per row seen (times its atom
// count) instead of once per atom.  Nothing to clear but two words.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

template <int Rows>
struct row_histogram {
    static_assert(Rows <= 128, "two words of seen bits");
    std::array<uint64_t, 2> seen{};
    int distinct = 0;
    std::array<uint8_t, Rows> rows;
    std::array<int64_t, Rows> atoms;  // valid for the rows seen

    void add(int row) {
        const uint64_t bit = uint64_t{1} << (row & 63);
        uint64_t &word = seen[static_cast<size_t>(row >> 6)];
        if ((word & bit) == 0) {
            word |= bit;
            rows[static_cast<size_t>(distinct++)] = static_cast<uint8_t>(row);
            atoms[static_cast<size_t>(row)] = 0;
        }
        ++atoms[static_cast<size_t>(row)];
    }

    // Runs visit(row, atoms) for each row seen, in order of first sight.
    template <typename Visit>
    void for_each(Visit visit) const {
        for (int k = 0; k < distinct; ++k) {
            const int row = rows[static_cast<size_t>(k)];
            visit(row, atoms[static_cast<size_t>(row)]);
        }
    }
};
