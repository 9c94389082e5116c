/*
 * Tests stereo_permutation_parity, which takes a chirality code and two orderings of an atom's
 * neighbours. It returns the code flipped (1 and 2 swap, 3 and 4 swap) when the output order is an
 * odd permutation of the reference order, and the code unchanged when the permutation is even. The
 * table covers swaps, rotations and entries missing from the output. Further tests check that
 * other codes never change, that null arrays or a non-positive count return the code as given, and
 * that long reversals count every cycle.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/parity.h"

namespace {

// One table row: the code passed in, the two neighbour orders, and the code the call must return.
struct parity_case {
    const char *name;
    int32_t code;
    std::vector<int32_t> reference;
    std::vector<int32_t> output;
    int32_t expected;
};

TEST(StereoPermutationParity, ReordersTetrahedralCodes) {
    const parity_case cases[] = {
        {"identical orders", 1, {3, -1, 5, 7}, {3, -1, 5, 7}, 1},
        {"two entries swapped", 1, {3, -1, 5, 7}, {-1, 3, 5, 7}, 2},
        {"two entries swapped, @@", 2, {3, -1, 5, 7}, {3, -1, 7, 5}, 1},
        {"three entries rotated", 1, {3, 4, 5, 6}, {4, 5, 3, 6}, 1},
        {"four entries rotated", 1, {3, 4, 5, 6}, {4, 5, 6, 3}, 2},
        {"two swaps", 2, {3, 4, 5, 6}, {4, 3, 6, 5}, 2},
        // @TH1 and @TH2 are @ and @@ under other names.
        {"@TH1 swapped", 3, {3, 4, 5, 6}, {4, 3, 5, 6}, 4},
        {"@TH2 swapped", 4, {3, 4, 5, 6}, {4, 3, 5, 6}, 3},
        {"@TH1 rotated by three", 3, {3, 4, 5, 6}, {4, 5, 3, 6}, 3},
        {"no chirality", 0, {3, 4, 5, 6}, {4, 3, 5, 6}, 0},
        // Reference 7 is missing from the output: 0 -> 0, 1 -> 0, no transposition.
        {"missing entry maps to position 0", 1, {5, 7}, {5, 9}, 1},
        {"three neighbours swapped", 2, {-1, 8, 9}, {8, -1, 9}, 1},
    };
    // The count comes from the reference's size, so each row's output list must be at least that
    // long.
    for (const parity_case &c : cases)
        EXPECT_EQ(stereo_permutation_parity(c.code, c.reference.data(), c.output.data(),
                                            static_cast<int32_t>(c.reference.size())),
                  c.expected)
            << c.name;
}

TEST(StereoPermutationParity, OtherClassesAreNeverFlipped) {
    const int32_t reference[] = {3, 4, 5, 6};
    const int32_t swapped[] = {4, 3, 5, 6};
    // A single swap is an odd permutation, yet codes 5 to 11 still come back unchanged.
    for (int32_t code = 5; code <= 11; ++code)
        EXPECT_EQ(stereo_permutation_parity(code, reference, swapped, 4), code) << code;
}

TEST(StereoPermutationParity, UnusableArgumentsLeaveTheCode) {
    const int32_t order[] = {1, 2};
    const int32_t swapped[] = {2, 1};
    EXPECT_EQ(stereo_permutation_parity(1, nullptr, order, 2), 1);
    EXPECT_EQ(stereo_permutation_parity(2, order, nullptr, 2), 2);
    EXPECT_EQ(stereo_permutation_parity(1, order, swapped, 0), 1);
    EXPECT_EQ(stereo_permutation_parity(1, order, swapped, -3), 1);
}

TEST(StereoPermutationParity, LongOrdersCountEveryCycle) {
    // Reversing k entries takes k / 2 transpositions (rounded down).
    for (int32_t count : {16, 17, 19, 20, 40, 41}) {
        std::vector<int32_t> reference(static_cast<size_t>(count)), reversed(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            reference[static_cast<size_t>(i)] = 100 + i;
            reversed[static_cast<size_t>(count - 1 - i)] = 100 + i;
        }
        // For example, reversing 17 entries takes 8 swaps, which is even, so code 1 stays 1.
        // Reversing 19 entries takes 9 swaps, which is odd, so the code becomes 2.
        const int32_t expected = (count / 2) % 2 == 1 ? 2 : 1;
        EXPECT_EQ(stereo_permutation_parity(1, reference.data(), reversed.data(), count), expected) << count;
    }
}

}  // namespace
