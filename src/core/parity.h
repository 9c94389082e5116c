// Chirality parity: re-expresses a tetrahedral chirality code given for one
// neighbour order as the code for another order of the same neighbours.
#pragma once

#include <cstdint>

// `reference` and `output` hold `count` neighbour entries each (atom indices,
// -1 for the centre's hydrogens).  Each reference entry maps to the first
// output position holding the same entry (position 0 when none does); when
// that mapping is an odd permutation, "@" (1) and "@@" (2) swap, and so do
// "@TH1" (3) and "@TH2" (4).  Other codes, 0 included, come back unchanged,
// as does every code when an argument is null or count is not positive.
int32_t stereo_permutation_parity(int32_t code, const int32_t *reference, const int32_t *output,
                                  int32_t count);
