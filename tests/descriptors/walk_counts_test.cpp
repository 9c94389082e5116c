// Walk and path counts: the worked examples, the 64- and 128-atom limits,
// and a plain matrix-power reference on molecules of the data sets.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/elements.h"
#include "test_support.h"
#include "zaret.h"

namespace {

using test_support::parse_expecting_success;

// Calls descriptors_init before every lookup, so each test works alone, and tags any nonzero
// return with the descriptor name; the result is read from the double member of the value.
double walk_value(const molecule_t *mol, const std::string &name) {
    descriptors_init();
    descriptor_value_t value;
    EXPECT_EQ(descriptor_compute(mol, name.c_str(), &value), 0) << name;
    return value.d;
}

TEST(WalkCounts, Ethane) {
    for (const char *smiles : {"CC", "C=C", "C#C"}) {
        auto mol = parse_expecting_success(smiles);
        // Bond order plays no part: single, double and triple bonds all give two atoms joined by
        // one edge, so the sum of the entries of every power of the adjacency matrix is 2.
        for (int k = 1; k <= 10; ++k) EXPECT_EQ(walk_value(mol.get(), "MWC" + std::to_string(k)), 2) << k;
        // Traced values: TotalMWC is 10 × 2 = 20; AvgWalkLength is (2 × (1 + … + 10)) / 20 = 5.5;
        // WeightedMWC is the sum of 2/k for k = 1 to 10; the logarithms take one plus the count,
        // so log 3 and log 21.
        const std::map<std::string, double> expected = {
            {"SRW2", 2}, {"SRW3", 0}, {"SRW4", 2}, {"SRW5", 0}, {"SRW6", 2}, {"PathCount1", 1}, {"PathCount2", 0},
            {"PathCount7", 0}, {"TotalMWC", 20}, {"WeightedMWC", 5.857936507936508}, {"AvgWalkLength", 5.5},
            {"MWC_Ratio", 1}, {"MWC_Sqrt", 1}, {"Has3Cycle", 0}, {"Has4Cycle", 1}, {"Has5Cycle", 0},
            {"Has6Cycle", 1}, {"MWC2_PerAtom", 1}, {"MWC3_PerAtom", 1}, {"MWC_PerAtom", 10},
            {"LogMWC2", std::log(3.0)}, {"LogTotalMWC", std::log(21.0)}};
        for (const auto &[name, value] : expected) {
            EXPECT_DOUBLE_EQ(walk_value(mol.get(), name), value) << smiles << " " << name;
        }
    }
}

TEST(WalkCounts, Cyclopropane) {
    auto mol = parse_expecting_success("C1CC1");
    for (int k = 1; k <= 10; ++k) {
        // Every atom of the triangle has two neighbours, so each row of the k-th power sums to 2^k
        // and the three rows give 6 × 2^(k-1), which is 3072 at k = 10.
        EXPECT_EQ(walk_value(mol.get(), "MWC" + std::to_string(k)), 6.0 * std::pow(2.0, k - 1)) << k;
    }
    EXPECT_EQ(walk_value(mol.get(), "MWC10"), 3072);
    // Traces of the triangle's powers are 2^k + 2(-1)^k: 6, 6, 18, 30 and 66 for k = 2 to 6.
    const double srw[] = {6, 6, 18, 30, 66};
    for (int k = 2; k <= 6; ++k) EXPECT_EQ(walk_value(mol.get(), "SRW" + std::to_string(k)), srw[k - 2]) << k;
    for (int k = 3; k <= 6; ++k) EXPECT_EQ(walk_value(mol.get(), "Has" + std::to_string(k) + "Cycle"), 1) << k;
    EXPECT_EQ(walk_value(mol.get(), "PathCount1"), 3);
    EXPECT_EQ(walk_value(mol.get(), "PathCount2"), 3);
    // A path of three bonds needs four distinct atoms, and the ring has only three.
    EXPECT_EQ(walk_value(mol.get(), "PathCount3"), 0);
}

TEST(WalkCounts, MoleculesWithoutWalks) {
    // None of these has a bond between two heavy atoms: hydrogens are left out, and "C.C" has two
    // unbonded carbons.
    for (const char *smiles : {"", "[H][H]", "C", "[H]C([H])([H])[H]", "C.C"}) {
        auto mol = parse_expecting_success(smiles);
        for (const char *name : {"MWC1", "SRW2", "PathCount1", "TotalMWC", "MWC_PerAtom", "LogTotalMWC"}) {
            EXPECT_EQ(walk_value(mol.get(), name), 0) << smiles << " " << name;
        }
    }
}

TEST(WalkCounts, PathLimitAt64AndWalkLimitAt128) {
    auto chain = [](int n) { return parse_expecting_success(std::string(static_cast<size_t>(n), 'C')); };
    // An unbranched chain of n atoms has n - k paths of k bonds, so 64 - 7 = 57.
    EXPECT_EQ(walk_value(chain(64).get(), "PathCount7"), 57);
    auto long_chain = chain(65);
    // At 65 heavy atoms walks are still counted while every path count drops to zero.
    EXPECT_GT(walk_value(long_chain.get(), "MWC10"), 0);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(walk_value(long_chain.get(), "PathCount" + std::to_string(k)), 0);
    EXPECT_GT(walk_value(chain(128).get(), "MWC1"), 0);
    EXPECT_EQ(walk_value(chain(129).get(), "MWC1"), 0);
    EXPECT_EQ(walk_value(chain(129).get(), "TotalMWC"), 0);
}

// Eleven atoms bonded each to every other (ten bonds each, the most an atom
// lists): a path of k bonds is an ordered choice of k + 1 distinct atoms,
// counted once per direction, so 11! / (10 - k)! / 2 of them.
TEST(WalkCounts, CompleteGraphOfElevenAtoms) {
    // Consecutive atoms are bonded by adjacency in the string, and every pair two or more apart
    // gets its own ring-closure number from 10 upward, written with '%'. Atom i opens each number
    // and atom j closes it later.
    std::string text;
    int digit = 0;
    std::vector<std::vector<int>> closes(11);
    for (int i = 0; i < 11; ++i) {
        text += "[C]";
        for (int d : closes[i]) text += '%' + std::to_string(d);
        for (int j = i + 2; j < 11; ++j) {
            const int d = 10 + digit++;
            text += '%' + std::to_string(d);
            closes[j].push_back(d);
        }
    }
    auto mol = parse_expecting_success(text);
    // Eleven atoms taken in pairs give 11 × 10 / 2 = 55 bonds.
    ASSERT_EQ(mol->bond_count, 55);
    // The running product 11 × 10 × … × (11 - k) counts ordered paths; for k = 1 it is 110, halved
    // to 55.
    double expected = 11;
    for (int k = 1; k <= 7; ++k) {
        expected *= 11 - k;
        EXPECT_EQ(walk_value(mol.get(), "PathCount" + std::to_string(k)), expected / 2) << k;
    }
    // Each atom has degree 10, so each row of the tenth power sums to 10^10.
    EXPECT_EQ(walk_value(mol.get(), "MWC10"), 11 * std::pow(10.0, 10));
}

// Dense matrix powers and one search per path length, as the definitions
// read, on heavy atoms in atom order.
struct reference_counts {
    std::vector<double> mwc, srw, paths;
};

reference_counts reference(const molecule_t *mol) {
    // Maps each atom index to a dense heavy-atom index and gives hydrogens -1, so their bonds are
    // skipped below.
    std::vector<int> row(static_cast<size_t>(mol->atom_count), -1);
    int n = 0;
    for (int i = 0; i < mol->atom_count; ++i) {
        if (mol->atoms[i].element != ELEMENT_H) row[i] = n++;
    }
    std::vector<double> a(static_cast<size_t>(n * n), 0.0);
    for (int b = 0; b < mol->bond_count; ++b) {
        const int i = row[mol->bonds[b].atom_a], j = row[mol->bonds[b].atom_b];
        if (i >= 0 && j >= 0) a[i * n + j] = a[j * n + i] = 1.0;
    }
    reference_counts out;
    // p holds the current power of the adjacency matrix, and next receives the product with a
    // before it is copied back.
    std::vector<double> p = a, next(a.size());
    double sum = 0;
    for (double x : a) sum += x;
    // The first walk count is the sum of adjacency entries, twice the number of heavy-atom bonds.
    out.mwc.push_back(sum);
    for (int k = 2; k <= 10; ++k) {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                double s = 0;
                for (int t = 0; t < n; ++t) s += p[i * n + t] * a[t * n + j];
                next[i * n + j] = s;
            }
        p = next;
        sum = 0;
        for (double x : p) sum += x;
        out.mwc.push_back(sum);
        // Closed walks are kept only for k = 2 to 6, so srw has five entries, indexed k - 2.
        if (k <= 6) {
            double trace = 0;
            for (int i = 0; i < n; ++i) trace += p[i * n + i];
            out.srw.push_back(trace);
        }
    }
    for (int length = 2; length <= 7; ++length) {
        long total = 0;
        std::vector<char> visited(static_cast<size_t>(n));
        // Each frame stores its atom and the next candidate neighbour to try, giving a depth-first
        // search without recursion.
        struct frame { int atom, next; };
        for (int s = 0; s < n; ++s) {
            std::fill(visited.begin(), visited.end(), 0);
            visited[s] = 1;
            std::vector<frame> stack = {{s, 0}};
            while (!stack.empty()) {
                frame &f = stack.back();
                // Stack depth minus one is the number of bonds so far; at the target length the
                // path is counted and the atom is released for other branches.
                if (static_cast<int>(stack.size()) - 1 == length) {
                    ++total;
                    visited[f.atom] = 0;
                    stack.pop_back();
                    continue;
                }
                if (f.next == n) {
                    visited[f.atom] = 0;
                    stack.pop_back();
                    continue;
                }
                const int j = f.next++;
                if (a[f.atom * n + j] > 0 && !visited[j]) {
                    visited[j] = 1;
                    stack.push_back({j, 0});
                }
            }
        }
        // Each path is found once from each end, hence the halving.
        out.paths.push_back(static_cast<double>(total / 2));
    }
    return out;
}

TEST(WalkCounts, DataSetMatchesMatrixPowersAndPathSearches) {
    const std::vector<std::string> smiles = test_support::data_set_smiles();
    ASSERT_FALSE(smiles.empty());
    // Only every 97th molecule is checked, to keep the matrix products cheap.
    for (size_t k = 0; k < smiles.size(); k += 97) {
        auto mol = parse_expecting_success(smiles[k]);
        // Larger molecules are skipped because their path counts are zero past 64 heavy atoms.
        if (count_heavy_atoms(mol.get()) > 64) continue;
        const reference_counts expected = reference(mol.get());
        for (int w = 1; w <= 10; ++w) {
            EXPECT_EQ(walk_value(mol.get(), "MWC" + std::to_string(w)), expected.mwc[w - 1]) << smiles[k];
        }
        for (int w = 2; w <= 6; ++w) {
            EXPECT_EQ(walk_value(mol.get(), "SRW" + std::to_string(w)), expected.srw[w - 2]) << smiles[k];
        }
        for (int l = 2; l <= 7; ++l) {
            EXPECT_EQ(walk_value(mol.get(), "PathCount" + std::to_string(l)), expected.paths[l - 2]) << smiles[k];
        }
    }
}

}  // namespace
