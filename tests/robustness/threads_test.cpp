// Eight threads parse, canonicalize, sanitize and compute every registered
// descriptor at once, on shared molecules (read only) and on their own, and
// must get what one thread gets.  Built also under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"
#include "zaret.h"

namespace {

constexpr int THREADS = 8;
constexpr int MAX_VALUES = 2048;
constexpr size_t DATA_SET_SAMPLE = 150;

struct outcome {
    bool parsed = false;
    std::string message;
    std::string canonical;
    std::string sanitized;
    std::vector<uint64_t> values;         // raw bits, whatever the value type
    std::vector<uint64_t> ranked_values;  // after molecule_canonicalize: string families follow the ranks

    bool operator==(const outcome &) const = default;
};

std::string take(char *text) {
    std::string out = text != nullptr ? text : "<null>";
    std::free(text);
    return out;
}

std::vector<uint64_t> all_values(const molecule_t *mol) {
    std::vector<descriptor_value_t> values(MAX_VALUES);
    std::vector<const char *> names(MAX_VALUES);
    int n = descriptors_compute_all(mol, names.data(), values.data(), MAX_VALUES);
    std::vector<uint64_t> bits(n > 0 ? n : 0);
    for (int i = 0; i < n; ++i) std::memcpy(&bits[i], &values[i], sizeof(uint64_t));
    return bits;
}

// Work on a molecule the thread owns: parse, sanitize, rank in place.
outcome own_work(const std::string &smiles) {
    outcome out;
    char msg[256] = "";
    molecule_t *mol = smiles_to_molecule(smiles.c_str(), msg, sizeof msg);
    out.parsed = mol != nullptr;
    out.message = msg;
    out.sanitized = take(smiles_sanitize(smiles.c_str(), SANITIZE_ALL, nullptr, 0));
    if (mol != nullptr) {
        out.values = all_values(mol);
        molecule_canonicalize(mol, nullptr);
        out.canonical = take(molecule_to_canonical_smiles(mol, nullptr));
        out.ranked_values = all_values(mol);
        molecule_free(mol);
    }
    return out;
}

// Work on a molecule shared by all threads: only reading calls.
outcome shared_work(const molecule_t *mol) {
    outcome out;
    out.parsed = true;
    out.canonical = take(molecule_to_canonical_smiles(mol, nullptr));
    out.values = all_values(mol);
    return out;
}

// An evenly spread sample of the data sets, and texts that fail or are odd.
std::vector<std::string> test_smiles() {
    const std::vector<std::string> all = test_support::data_set_smiles();
    std::vector<std::string> smiles;
    const size_t step = all.size() > DATA_SET_SAMPLE ? all.size() / DATA_SET_SAMPLE : 1;
    for (size_t i = 0; i < all.size() && smiles.size() < DATA_SET_SAMPLE; i += step) smiles.push_back(all[i]);
    for (const char *odd : {"C(C", "c1cccc1", "[Na+].[Cl-]", "C/C=C/C", "N[C@@H](C)C(=O)O", "", "[CH99999999999]"})
        smiles.push_back(odd);
    return smiles;
}

TEST(Threads, EightThreadsMatchOne) {
    descriptors_init();
    const std::vector<std::string> smiles = test_smiles();
    ASSERT_GT(smiles.size(), DATA_SET_SAMPLE / 2);

    std::vector<molecule_t *> shared;
    for (const std::string &s : smiles) {
        molecule_t *mol = smiles_to_molecule(s.c_str(), nullptr, 0);
        if (mol != nullptr) shared.push_back(mol);
    }
    std::vector<outcome> expected_own, expected_shared;
    for (const std::string &s : smiles) expected_own.push_back(own_work(s));
    for (const molecule_t *mol : shared) expected_shared.push_back(shared_work(mol));

    std::vector<std::vector<outcome>> got_own(THREADS), got_shared(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            // Each thread walks the lists from its own starting point, so
            // different molecules are in flight at the same moment, and it
            // alternates its own and shared molecules, so its per-thread
            // result blocks keep changing hands.
            const size_t n = smiles.size(), m = shared.size();
            got_own[t].resize(n);
            got_shared[t].resize(m);
            for (size_t k = 0; k < n || k < m; ++k) {
                if (k < n) {
                    const size_t i = (k + t * n / THREADS) % n;
                    got_own[t][i] = own_work(smiles[i]);
                }
                if (k < m) {
                    const size_t j = (k + t * m / THREADS) % m;
                    got_shared[t][j] = shared_work(shared[j]);
                }
            }
        });
    }
    for (std::thread &th : threads) th.join();
    for (int t = 0; t < THREADS; ++t) {
        for (size_t i = 0; i < smiles.size(); ++i)
            EXPECT_TRUE(got_own[t][i] == expected_own[i]) << "thread " << t << ": " << smiles[i];
        for (size_t i = 0; i < shared.size(); ++i)
            EXPECT_TRUE(got_shared[t][i] == expected_shared[i]) << "thread " << t << ", shared molecule " << i;
    }
    for (molecule_t *mol : shared) molecule_free(mol);
}

}  // namespace
