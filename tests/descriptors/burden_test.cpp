/*
 * Tests the Burden-matrix eigenvalue routines behind the BCUT families. bcut_burden_matrix builds
 * the matrix from a heavy-atom list and a property vector, jacobi_eigenvalues returns all
 * eigenvalues largest first, and extreme_eigenvalue_pair returns the six reported extremes for two
 * diagonals sharing one matrix. The tests compare both routes on hand-worked small molecules, edge
 * sizes, seeded random Burden-like matrices and data-set molecules run through bcut_compute_all.
 * They also check that a chain of more than 512 heavy atoms gives a zero block.
 */
#include "descriptors/topological/burden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "descriptors/hand_built_molecule.h"
#include "descriptors/topological/bcut_sets.h"
#include "test_support.h"

namespace {

// Atomic number of carbon for atom_spec entries.
constexpr int32_t C = 6;

// The Burden matrix of `property`: all its eigenvalues by Jacobi, and the
// six that the families report by the fast route.
struct both_routes {
    // All n eigenvalues, largest first.
    std::vector<double> jacobi;
    // hi1, hi2, hi3, lo1, lo2, lo3 from the fast route.
    std::array<double, 6> extremes;
};

// hi1, hi2, hi3, lo1, lo2, lo3 picked from eigenvalues sorted largest first.
std::array<double, 6> picked(const std::vector<double> &sorted) {
    // For n = 2 the third slots become 0, as the families report: {a, b} gives {a, b, 0, b, a, 0}.
    const size_t n = sorted.size();
    const bool third = n >= 3;
    return {sorted[0], sorted[1], third ? sorted[2] : 0.0, sorted[n - 1], sorted[n - 2], third ? sorted[n - 3] : 0.0};
}

// The fast route for one matrix: its diagonal, and a second lane with a
// shifted diagonal (whose eigenvalues shift with it), so both lanes of the
// pair reduction are checked.
std::array<double, 6> fast_six(const std::vector<double> &matrix, const std::vector<double> &diagonal) {
    // Adding 0.5 to every diagonal entry adds 0.5 to every eigenvalue. The second lane must
    // therefore equal the first plus 0.5 in each slot the size can fill and stay 0 in the others;
    // with n = 1 only slots 0 and 3 exist. The matrix is shared, and only the diagonal argument
    // differs between lanes.
    const size_t n = diagonal.size();
    // bcut_pair_work(n) gives the size of the scratch array the pair routine takes.
    std::vector<double> shifted(diagonal), work(bcut_pair_work(n));
    for (double &x : shifted) x += 0.5;
    std::array<double, 6> first{}, second{};
    extreme_eigenvalue_pair(matrix.data(), static_cast<int32_t>(n), diagonal.data(), shifted.data(), first.data(),
                            second.data(), work.data());
    const int64_t m = static_cast<int64_t>(n);
    const int64_t positions[6] = {0, 1, 2, m - 1, m - 2, m - 3};
    for (size_t s = 0; s < 6; ++s) {
        const bool present = positions[s] >= 0 && positions[s] < m && (m >= 3 || (s != 2 && s != 5));
        EXPECT_NEAR(second[s], present ? first[s] + 0.5 : 0.0, 1e-12) << "n " << n << " slot " << s;
    }
    return first;
}

both_routes eigenvalues_of(const molecule_t *mol, const std::vector<double> &property) {
    // Heavy atoms are the non-hydrogens in atom order, and property must hold one value per heavy
    // atom.
    std::vector<int32_t> heavy;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        if (mol->atoms[i].element != 1) heavy.push_back(i);
    }
    const auto n = static_cast<int32_t>(heavy.size());
    EXPECT_EQ(property.size(), heavy.size());
    std::vector<double> matrix(heavy.size() * heavy.size()), b(heavy.size()), z(heavy.size());
    both_routes result{std::vector<double>(heavy.size()), {}};
    bcut_burden_matrix(mol, heavy.data(), n, property.data(), matrix.data());
    EXPECT_EQ(jacobi_eigenvalues(matrix.data(), n, result.jacobi.data(), b.data(), z.data()), n);
    // The matrix is built again so the fast route never sees what the Jacobi call left in it. The
    // property vector is then passed as the diagonal.
    bcut_burden_matrix(mol, heavy.data(), n, property.data(), matrix.data());
    result.extremes = fast_six(matrix, property);
    return result;
}

struct matrix_case {
    const char *name;
    molecule_ptr mol;
    std::vector<double> eigenvalues;  // largest first
    // 1e-12 for closed-form pairs; looser where the expected values are rounded.
    double tolerance;
};

// Six carbons joined in a cycle by BOND_AROMATIC bonds; when flagged is false, each bond's
// aromatic flag is cleared after building.
molecule_ptr six_ring(bool flagged) {
    std::vector<atom_spec> atoms(6, atom_spec{.element = C, .h_count = 1});
    std::vector<bond_spec> bonds;
    for (int32_t k = 0; k < 6; ++k) bonds.push_back({k, (k + 1) % 6, BOND_AROMATIC, 1});
    molecule_ptr mol = hand_built_molecule(atoms, bonds);
    if (mol && !flagged) {
        for (int32_t b = 0; b < mol->bond_count; ++b) mol->bonds[b].aromatic = 0;
    }
    return mol;
}

// Two CH3 carbons, bonded by type unless bonded is false.
molecule_ptr pair(int32_t type, bool bonded = true) {
    std::vector<bond_spec> bonds;
    if (bonded) bonds.push_back({0, 1, type});
    return hand_built_molecule({{.element = C, .h_count = 3}, {.element = C, .h_count = 3}}, bonds);
}

TEST(BurdenMatrix, EigenvaluesOfSmallMatrices) {
    // Every diagonal is carbon's mass p, so each pair's eigenvalues are p plus and minus its
    // off-diagonal entry.
    const double p = 12.011;
    std::vector<matrix_case> cases;
    cases.push_back({"single bond", pair(BOND_SINGLE), {p + 0.1, p - 0.1}, 1e-12});
    cases.push_back({"double bond", pair(BOND_DOUBLE), {p + 0.14142135623730953, p - 0.14142135623730953}, 1e-12});
    cases.push_back({"triple bond", pair(BOND_TRIPLE), {p + 0.17320508075688773, p - 0.17320508075688773}, 1e-12});
    cases.push_back({"aromatic type, clear flag", pair(BOND_AROMATIC), {p + 0.1224744871391589,
                                                                         p - 0.1224744871391589}, 1e-12});
    cases.push_back({"unbonded", pair(BOND_SINGLE, false), {p + 0.001, p - 0.001}, 1e-12});
    // In the flagged ring each row holds two aromatic entries of 0.1224744871 and three 0.001
    // background entries, so the top eigenvalue is 12.011 + 0.244949 + 0.003 = 12.258949. With the
    // flags clear the bonds weigh 0.1, giving 12.011 + 0.2 + 0.003 = 12.214.
    cases.push_back({"flagged six-ring", six_ring(true),
                     {12.258949, 12.131474, 12.131474, 11.888526, 11.888526, 11.767051}, 1e-6});
    cases.push_back({"six-ring, flags clear", six_ring(false),
                     {12.214, 12.109, 12.109, 11.911, 11.911, 11.812}, 1e-9});
    // The aromatic-type pair keeps weight 1 unless flagged: fix the expectation.
    cases[3].mol->bonds[0].aromatic = 1;
    for (const matrix_case &c : cases) {
        ASSERT_NE(c.mol, nullptr) << c.name;
        const both_routes values = eigenvalues_of(c.mol.get(), std::vector<double>(c.eigenvalues.size(), p));
        for (size_t k = 0; k < c.eigenvalues.size(); ++k) {
            EXPECT_NEAR(values.jacobi[k], c.eigenvalues[k], c.tolerance) << c.name << " " << k;
        }
        const std::array<double, 6> expected = picked(c.eigenvalues);
        for (size_t s = 0; s < 6; ++s) {
            EXPECT_NEAR(values.extremes[s], expected[s], c.tolerance) << c.name << " slot " << s;
        }
    }
    // Without the flag the aromatic-type bond weighs like a single bond, so hi1 is p + 0.1.
    auto clear = pair(BOND_AROMATIC);
    clear->bonds[0].aromatic = 0;
    const both_routes weight_one = eigenvalues_of(clear.get(), {p, p});
    EXPECT_NEAR(weight_one.extremes[0], p + 0.1, 1e-12);
}

TEST(BurdenMatrix, JacobiEdgeCases) {
    double matrix[4] = {3.0, 0.0, 0.0, 5.0};  // no off-diagonal weight: the sorted diagonal
    double d[2], b[2], z[2];
    EXPECT_EQ(jacobi_eigenvalues(matrix, 2, d, b, z), 2);
    EXPECT_EQ(d[0], 5.0);
    EXPECT_EQ(d[1], 3.0);
    // Size 0 yields no eigenvalues, and size 1 returns its single entry.
    EXPECT_EQ(jacobi_eigenvalues(matrix, 0, d, b, z), 0);
    double one[1] = {7.5};
    EXPECT_EQ(jacobi_eigenvalues(one, 1, d, b, z), 1);
    EXPECT_EQ(d[0], 7.5);
    // A 1x1 matrix fills hi1 and lo1 with its entry.
    const std::array<double, 6> single = fast_six({7.5}, {7.5});
    EXPECT_NEAR(single[0], 7.5, 1e-14);
    EXPECT_NEAR(single[3], 7.5, 1e-14);
    // A 2x2 diagonal matrix gives the two entries and zeros in the third slots.
    const std::array<double, 6> diagonal = fast_six({3.0, 0.0, 0.0, 5.0}, {3.0, 5.0});
    const double expected[6] = {5.0, 3.0, 0.0, 3.0, 5.0, 0.0};
    for (int s = 0; s < 6; ++s) EXPECT_NEAR(diagonal[static_cast<size_t>(s)], expected[s], 1e-14) << s;
}

// Random symmetric matrices shaped like Burden matrices: element-like
// diagonals, 0.001 off the bonds, bond entries on a sparse random graph.
TEST(BurdenMatrix, RoutesAgreeOnRandomMatrices) {
    // A fixed seed makes any failure repeat.
    std::mt19937_64 random(20261216);
    std::uniform_real_distribution<double> diagonal(-3.0, 130.0);
    const double bond_entries[] = {0.1, 0.1224744871391589, 0.14142135623730953, 0.17320508075688773};
    for (int32_t n : {2, 3, 4, 5, 8, 13, 30, 64, 100, 256}) {
        // Twenty trials for each size up to 30, and one trial beyond that.
        for (int trial = 0; trial < (n <= 30 ? 20 : 1); ++trial) {
            const auto size = static_cast<size_t>(n);
            std::vector<double> matrix(size * size, 0.001);
            for (size_t i = 0; i < size; ++i) {
                // Some repeated diagonal values, as molecules of one element give.
                matrix[i * size + i] = trial % 3 == 0 ? 12.011 : diagonal(random);
                if (i > 0) {
                    // Joining each row i to a random earlier row j builds a random tree with n - 1
                    // bond entries, so the graph is connected.
                    const size_t j = random() % i;
                    matrix[i * size + j] = matrix[j * size + i] = bond_entries[random() % 4];
                }
            }
            // Jacobi gets a copy, and the original matrix goes to the fast route with its diagonal
            // read out.
            std::vector<double> copy = matrix, jacobi(size), b(size), z(size), diagonal(size);
            jacobi_eigenvalues(copy.data(), n, jacobi.data(), b.data(), z.data());
            for (size_t i = 0; i < size; ++i) diagonal[i] = matrix[i * size + i];
            const std::array<double, 6> fast = fast_six(matrix, diagonal);
            const std::array<double, 6> expected = picked(jacobi);
            for (size_t k = 0; k < 6; ++k) {
                // Absolute tolerance 1e-9, against diagonals of up to 130.
                EXPECT_NEAR(fast[k], expected[k], 1e-9) << "n " << n << " trial " << trial << " slot " << k;
            }
        }
    }
}

// Every value of both families by the Jacobi route and by the tridiagonal
// route differs by at most 1e-12 of the largest eigenvalue magnitude of its
// matrix.  The Jacobi route costs about 1.5 ms per molecule, so the enabled
// test takes every twentieth molecule of the two data sets; the disabled one
// takes them all (run it with --gtest_also_run_disabled_tests).
void expect_routes_agree_over_data_sets(size_t stride) {
    const std::vector<std::string> smiles = test_support::data_set_smiles();
    ASSERT_GT(smiles.size(), 1000u);
    double worst = 0.0;
    size_t compared = 0;
    for (size_t m = 0; m < smiles.size(); m += stride) {
        auto mol = test_support::parse(smiles[m]);
        // Molecules that fail to parse are skipped and not counted.
        if (!mol) continue;
        for (bcut_property_fn property : {bcut_set1_property, bcut_set2_property}) {
            descriptor_value_t fast[BCUT_VALUE_COUNT], reference[BCUT_VALUE_COUNT];
            ASSERT_EQ(bcut_compute_all(mol.get(), fast, property), BCUT_VALUE_COUNT);
            ASSERT_EQ(bcut_compute_all(mol.get(), reference, property, bcut_eigen_route::jacobi), BCUT_VALUE_COUNT);
            for (int k = 0; k < BCUT_PROPERTY_COUNT; ++k) {
                // Each property's six slots start at BCUT_SLOTS_PER_PROPERTY * k. Slots 0 and 3
                // are hi1 and lo1 of the Jacobi reference, so together they hold the eigenvalue of
                // largest magnitude.
                const descriptor_value_t *slots = reference + BCUT_SLOTS_PER_PROPERTY * k;
                const double largest = std::max(std::fabs(slots[0].d), std::fabs(slots[3].d));
                for (int s = 0; s < BCUT_SLOTS_PER_PROPERTY; ++s) {
                    const int at = BCUT_SLOTS_PER_PROPERTY * k + s;
                    const double difference = std::fabs(fast[at].d - reference[at].d);
                    // When largest is 0 the routes must agree exactly, and such matrices are left
                    // out of the worst ratio.
                    ASSERT_LE(difference, 1e-12 * largest) << smiles[m] << " slot " << at;
                    if (largest > 0.0) worst = std::max(worst, difference / largest);
                }
            }
        }
        ++compared;
    }
    // At least half of the sampled molecules must have been compared.
    EXPECT_GT(compared, smiles.size() / stride / 2);
    std::printf("%zu molecules, largest difference %.3g of the largest eigenvalue\n", compared, worst);
}

TEST(BurdenMatrix, FamiliesAgreeWithJacobiOnDataSetSample) { expect_routes_agree_over_data_sets(20); }
TEST(BurdenMatrix, DISABLED_FamiliesAgreeWithJacobiOverBothDataSets) { expect_routes_agree_over_data_sets(1); }

// 512 heavy atoms are still computed. 513 give a zero block from both sets, though the routines
// still return the full count.
TEST(BurdenMatrix, HeavyAtomLimit) {
    auto at_limit = test_support::parse_expecting_success(std::string(512, 'C'));
    auto beyond = test_support::parse_expecting_success(std::string(513, 'C'));
    ASSERT_NE(at_limit, nullptr);
    ASSERT_NE(beyond, nullptr);
    descriptor_value_t block[BCUT_VALUE_COUNT];
    ASSERT_EQ(bcut_set1_compute_all(at_limit.get(), block), BCUT_VALUE_COUNT);
    // A chain's eigenvalues approach p +/- 0.2 (plus the 0.001 background).
    EXPECT_GT(block[0].d, 12.011 + 0.19);
    EXPECT_LT(block[3].d, 12.011 - 0.19);
    ASSERT_EQ(bcut_set2_compute_all(beyond.get(), block), BCUT_VALUE_COUNT);
    for (int s = 0; s < BCUT_VALUE_COUNT; ++s) EXPECT_EQ(block[s].d, 0.0) << s;
    ASSERT_EQ(bcut_set1_compute_all(beyond.get(), block), BCUT_VALUE_COUNT);
    for (int s = 0; s < BCUT_VALUE_COUNT; ++s) EXPECT_EQ(block[s].d, 0.0) << s;
}

}  // namespace
