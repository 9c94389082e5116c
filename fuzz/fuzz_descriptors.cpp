/*
 * libFuzzer target that registers the descriptors once, then aborts unless every parsed input
 * computes all of them.
 */
#include "fuzz_bodies.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    descriptors_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::descriptors(data, size);
    return 0;
}
