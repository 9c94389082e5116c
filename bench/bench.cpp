// Prints microseconds per molecule for the library's main paths over the two
// data sets, the heap bytes a parse allocates, and the time of the
// pathological inputs.  Run: tools/bench.sh
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/molecule.h"
#include "descriptors/registry/registry.h"
#include "zaret.h"

extern "C" void *__libc_malloc(size_t);
extern "C" void *__libc_calloc(size_t, size_t);
extern "C" void *__libc_realloc(void *, size_t);

// Heap bytes requested while counting is on (glibc lets a program replace
// the allocator's entry points).
static std::atomic<bool> counting{false};
static std::atomic<size_t> bytes_requested{0};
extern "C" void *malloc(size_t n) {
    if (counting.load(std::memory_order_relaxed)) bytes_requested += n;
    return __libc_malloc(n);
}
extern "C" void *calloc(size_t n, size_t size) {
    if (counting.load(std::memory_order_relaxed)) bytes_requested += n * size;
    return __libc_calloc(n, size);
}
extern "C" void *realloc(void *p, size_t n) {
    if (counting.load(std::memory_order_relaxed)) bytes_requested += n;
    return __libc_realloc(p, n);
}

namespace {

using clock_type = std::chrono::steady_clock;

std::vector<std::string> read_smiles(const std::string &file) {
    std::ifstream in(std::string(ZARET_TEST_DATA_DIR) + "/" + file);
    std::string line;
    std::getline(in, line);
    std::vector<std::string> header;
    {
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, ',')) header.push_back(cell);
    }
    size_t column = std::find(header.begin(), header.end(), "smiles") - header.begin();
    std::vector<std::string> out;
    while (std::getline(in, line)) {
        std::stringstream ss(line);
        std::string cell;
        for (size_t i = 0; std::getline(ss, cell, ','); ++i)
            if (i == column) out.push_back(cell);
    }
    return out;
}

double seconds_since(clock_type::time_point start) {
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

// Runs `body` over every item, repeating the pass at least three times and
// until at least min_seconds have gone by; returns microseconds per item of
// the fastest pass (the machine is shared, and other work only slows a pass).
template <typename T>
double per_item_us(const std::vector<T> &items, const std::function<void(const T &)> &body,
                   double min_seconds = 1.0) {
    double fastest = 0;
    int passes = 0;
    const auto start = clock_type::now();
    do {
        const auto pass_start = clock_type::now();
        for (const T &item : items) body(item);
        const double pass = seconds_since(pass_start);
        fastest = passes++ == 0 ? pass : std::min(fastest, pass);
    } while (passes < 3 || seconds_since(start) < min_seconds);
    return fastest * 1e6 / static_cast<double>(items.size());
}

void report(const char *what, double us) { std::printf("  %-44s %10.2f us/molecule\n", what, us); }

// Reads every cache line of a molecule's atom, bond and ring records.
unsigned touch_records(const molecule_t *mol) {
    unsigned sum = 0;
    auto touch = [&sum](const void *first, size_t bytes) {
        const volatile unsigned char *p = static_cast<const unsigned char *>(first);
        for (size_t offset = 0; offset < bytes; offset += 64) sum += p[offset];
    };
    touch(mol->atoms, sizeof(atom_t) * static_cast<size_t>(std::max(mol->atom_count, 0)));
    touch(mol->bonds, sizeof(bond_t) * static_cast<size_t>(std::max(mol->bond_count, 0)));
    touch(mol->rings, sizeof(ring_t) * static_cast<size_t>(std::max(mol->ring_count, 0)));
    return sum;
}

// As per_item_us, but each molecule's records are read into the cache
// before its call is timed, as they are inside descriptors_compute_all,
// where the parse and the earlier families have just walked them.  Calls
// are timed in groups of eight molecules, which stay in cache together.
double per_molecule_warm_us(const std::vector<molecule_t *> &molecules,
                            const std::function<void(molecule_t *const &)> &body, double min_seconds) {
    constexpr size_t GROUP = 8;
    double fastest = 0;
    int passes = 0;
    unsigned sink = 0;
    const auto start = clock_type::now();
    do {
        double pass = 0;
        for (size_t first = 0; first < molecules.size(); first += GROUP) {
            const size_t last = std::min(molecules.size(), first + GROUP);
            for (size_t k = first; k < last; ++k) sink += touch_records(molecules[k]);
            const auto group_start = clock_type::now();
            for (size_t k = first; k < last; ++k) body(molecules[k]);
            pass += seconds_since(group_start);
        }
        fastest = passes++ == 0 ? pass : std::min(fastest, pass);
    } while (passes < 3 || seconds_since(start) < min_seconds);
    if (sink == 1) std::printf(" ");
    return fastest * 1e6 / static_cast<double>(molecules.size());
}

void report(const char *what, double us, double warm_us) {
    std::printf("  %-44s %10.2f us/molecule %8.2f warm\n", what, us, warm_us);
}

}  // namespace

int main() {
    // BENCH_DESCRIPTORS_ONLY=1: only the descriptor lines and the descriptors
    // of the pathological inputs (the core lines take about two minutes).
    const bool descriptors_only = std::getenv("BENCH_DESCRIPTORS_ONLY") != nullptr;
    std::vector<std::string> smiles = read_smiles("logp_opera.csv");
    std::vector<std::string> logd = read_smiles("logd74_lipophilicity.csv");
    smiles.insert(smiles.end(), logd.begin(), logd.end());
    const size_t opera_count = smiles.size() - logd.size();
    std::vector<molecule_t *> molecules;
    size_t opera_parsed = 0;
    for (size_t k = 0; k < smiles.size(); ++k) {
        molecule_t *mol = smiles_to_molecule(smiles[k].c_str(), nullptr, 0);
        if (mol == nullptr) continue;
        molecules.push_back(mol);
        if (k < opera_count) ++opera_parsed;
    }
    std::printf("%zu SMILES, %zu parsed\n", smiles.size(), molecules.size());
    descriptors_init();

    sanitize_flags_t standard = SANITIZE_NONE;
    sanitize_parse_flags("standard", &standard);
    if (!descriptors_only) {
    std::printf("Core (one thread):\n");
    report("parse with perception", per_item_us<std::string>(smiles, [](const std::string &s) {
               molecule_free(smiles_to_molecule(s.c_str(), nullptr, 0));
           }));
    report("canonical SMILES from text", per_item_us<std::string>(smiles, [](const std::string &s) {
               std::free(smiles_canonicalize(s.c_str(), nullptr, nullptr, 0));
           }));
    report("sanitize, standard flags", per_item_us<std::string>(smiles, [&](const std::string &s) {
               std::free(smiles_sanitize(s.c_str(), standard, nullptr, 0));
           }));

    counting = true;
    for (const std::string &s : smiles) molecule_free(smiles_to_molecule(s.c_str(), nullptr, 0));
    counting = false;
    std::printf("  %-44s %10.1f KB/molecule\n", "heap bytes requested by a parse",
                static_cast<double>(bytes_requested.load()) / 1024.0 / static_cast<double>(smiles.size()));
    }

    std::printf("Descriptors (one thread, %d registered):\n", descriptor_count());
    static descriptor_value_t values[DESCRIPTOR_REGISTRY_CAPACITY];
    static const char *names[DESCRIPTOR_REGISTRY_CAPACITY];
    auto compute_all = [](molecule_t *const &m) {
        descriptors_compute_all(m, names, values, DESCRIPTOR_REGISTRY_CAPACITY);
    };
    report("all descriptors (descriptors_compute_all)", per_item_us<molecule_t *>(molecules, compute_all));
    // Each data set on its own: the logD set's molecules are larger.
    const std::vector<molecule_t *> opera(molecules.begin(), molecules.begin() + static_cast<std::ptrdiff_t>(opera_parsed));
    const std::vector<molecule_t *> chembl(molecules.begin() + static_cast<std::ptrdiff_t>(opera_parsed), molecules.end());
    report("  over logp_opera.csv", per_item_us<molecule_t *>(opera, compute_all));
    report("  over logd74_lipophilicity.csv", per_item_us<molecule_t *>(chembl, compute_all));
    // Each family on its own: the records that each step of the fixed
    // registration order adds, found by filling the registry step by step.
    std::vector<const descriptor_def_t *> defs(DESCRIPTOR_REGISTRY_CAPACITY);
    std::span<const registration_step> order = descriptor_registration_order();
    std::vector<int> step_end;
    for (size_t k = 1; k <= order.size(); ++k) {
        descriptors_cleanup();
        descriptors_init_from(order.first(k), descriptor_batch_families());
        step_end.push_back(descriptor_count());
    }
    int count = descriptor_get_all(defs.data(), DESCRIPTOR_REGISTRY_CAPACITY);
    for (size_t k = 0; k < step_end.size(); ++k) {
        int first = k == 0 ? 0 : step_end[k - 1];
        int last = step_end[k];
        if (first >= last || last > count) continue;
        auto step = [&](molecule_t *const &m) {
            descriptor_value_t v;
            for (int i = first; i < last; ++i) defs[i]->compute(m, &v);
        };
        double us = per_item_us<molecule_t *>(molecules, step, 0.3);
        char label[160];
        std::snprintf(label, sizeof label, "%s .. %s (%d)", defs[first]->name, defs[last - 1]->name, last - first);
        report(label, us, per_molecule_warm_us(molecules, step, 0.3));
    }

    // What descriptors_compute_all pays for each batch family: one call of
    // its batch routine per molecule.
    for (const batch_family &family : descriptor_batch_families()) {
        static descriptor_value_t batch[DESCRIPTOR_BATCH_SIZE];
        auto routine = [&](molecule_t *const &m) { family.compute_batch(m, batch); };
        double us = per_item_us<molecule_t *>(molecules, routine, 0.3);
        char label[160];
        std::snprintf(label, sizeof label, "batch routine of category %d", family.category);
        report(label, us, per_molecule_warm_us(molecules, routine, 0.3));
    }

    // The library itself, without an interpreter lock: each thread takes
    // every k-th text, so all threads see the same mix of molecules.
    if (!descriptors_only) {
    std::printf("Canonical SMILES from text, several threads:\n");
    for (unsigned threads : {1u, 2u, 4u, 8u}) {
        const auto start = clock_type::now();
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < threads; ++t)
            pool.emplace_back([&smiles, t, threads] {
                for (size_t i = t; i < smiles.size(); i += threads)
                    std::free(smiles_canonicalize(smiles[i].c_str(), nullptr, nullptr, 0));
            });
        for (std::thread &worker : pool) worker.join();
        std::printf("  %u thread%s %10.0f molecules/s\n", threads, threads == 1 ? " " : "s",
                    static_cast<double>(smiles.size()) / seconds_since(start));
    }

    }

    std::printf("Pathological inputs (one run each):\n");
    auto repeat = [](const std::string &unit, size_t n) {
        std::string out;
        out.reserve(unit.size() * n);
        for (size_t i = 0; i < n; ++i) out += unit;
        return out;
    };
    struct pathological { const char *name; std::string text; };
    std::vector<pathological> inputs = {
        {"100,000-atom chain", repeat("C", 100000)},
        {"10,000 nested branches", repeat("C(", 10000) + "C" + repeat(")", 10000)},
        {"1,000 rings reusing one digit", repeat("C1CC1", 1000)},
        {"10,000 dot-separated fragments", repeat("C.", 9999) + "C"},
        {"2 MB of ammonium ions", repeat("[NH4+].", 300000) + "C"},
    };
    for (const pathological &p : inputs) {
        auto start = clock_type::now();
        molecule_t *mol = smiles_to_molecule(p.text.c_str(), nullptr, 0);
        double parse_s = seconds_since(start);
        start = clock_type::now();
        char *written = mol != nullptr && !descriptors_only ? molecule_to_canonical_smiles(mol, nullptr) : nullptr;
        double canon_s = seconds_since(start);
        std::free(written);
        start = clock_type::now();
        if (mol != nullptr) descriptors_compute_all(mol, names, values, DESCRIPTOR_REGISTRY_CAPACITY);
        double desc_s = seconds_since(start);
        start = clock_type::now();
        if (!descriptors_only) std::free(smiles_sanitize(p.text.c_str(), standard, nullptr, 0));
        double sanitize_s = seconds_since(start);
        std::printf("  %-34s parse %.3f s, canonical %.3f s, descriptors %.3f s, sanitize %.3f s\n",
                    p.name, parse_s, canon_s, desc_s, sanitize_s);
        molecule_free(mol);
    }
    for (molecule_t *m : molecules) molecule_free(m);
    return 0;
}
