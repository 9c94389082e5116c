// Two doubles in one vector register (GCC and Clang vector extensions).
// Each lane of an operation is the same IEEE operation as the scalar one,
// so lane arithmetic gives the scalar results to the bit.
#pragma once

using lanes = double __attribute__((vector_size(16)));
using lane_mask = long long __attribute__((vector_size(16)));  // a true comparison is -1
// Two doubles that may sit anywhere in an array of doubles (8-byte aligned,
// and allowed to alias it).
using lane_pair = double __attribute__((vector_size(16), __may_alias__, __aligned__(8)));
