// Two doubles in one vector register (GCC and Clang vector extensions).
// Each lane of an operation is the same IEEE operation as the scalar one,
// so lane arithmetic gives the scalar results to the bit.
#pragma once

#include <cstddef>
#include <cstring>

using lanes = double __attribute__((vector_size(16)));
using lane_mask = long long __attribute__((vector_size(16)));  // a true comparison is -1

// Pair `index` of an array of doubles (doubles 2 index and 2 index + 1),
// at any alignment.
inline lanes load_pair(const double *array, size_t index) {
    lanes value;
    std::memcpy(&value, array + 2 * index, sizeof value);
    return value;
}
inline void store_pair(double *array, size_t index, lanes value) {
    std::memcpy(array + 2 * index, &value, sizeof value);
}
