#include "parity.h"

#include <cstddef>

#include "heap_array.h"

namespace {

// Tetrahedral centres list four neighbours; larger counts (never written by
// the library itself) fall back to heap arrays.
constexpr int32_t INLINE_ENTRIES = 16;

int32_t inverted(int32_t code) {
    switch (code) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 4;  // @TH1 is "@", @TH2 is "@@"
    case 4: return 3;
    default: return code;
    }
}

// Transpositions of the mapping: a cycle of L newly reached positions adds
// L - 1.  Positions that share a target (reference entries missing from the
// output map to 0) end their walk at an already seen position.
int64_t transpositions(const int32_t *reference, const int32_t *output, int32_t count,
                       int32_t *mapping, uint8_t *seen) {
    for (int32_t i = 0; i < count; ++i) {
        mapping[i] = 0;
        seen[i] = 0;
        for (int32_t j = 0; j < count; ++j) {
            if (output[j] == reference[i]) {
                mapping[i] = j;
                break;
            }
        }
    }
    int64_t total = 0;
    for (int32_t start = 0; start < count; ++start) {
        if (seen[start]) continue;
        int64_t length = 0;
        for (int32_t p = start; !seen[p]; p = mapping[p]) {
            seen[p] = 1;
            ++length;
        }
        total += length - 1;
    }
    return total;
}

}  // namespace

int32_t stereo_permutation_parity(int32_t code, const int32_t *reference, const int32_t *output,
                                  int32_t count) {
    if (code == 0 || reference == nullptr || output == nullptr || count <= 0) return code;
    int64_t swaps;
    if (count <= INLINE_ENTRIES) {
        int32_t mapping[INLINE_ENTRIES];
        uint8_t seen[INLINE_ENTRIES];
        swaps = transpositions(reference, output, count, mapping, seen);
    } else {
        heap_array<int32_t> mapping;
        heap_array<uint8_t> seen;
        if (!mapping.allocate(static_cast<size_t>(count)) || !seen.allocate(static_cast<size_t>(count)))
            return code;
        swaps = transpositions(reference, output, count, mapping.data(), seen.data());
    }
    return (swaps % 2 != 0) ? inverted(code) : code;
}
