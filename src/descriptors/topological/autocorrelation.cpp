// Autocorrelation descriptors (ATS, AATS, ATSC, MATS, GATS) of six heavy-atom
// weights at topological lags 0 to 8, all 246 computed together into the
// thread's result block.
//
// Every sum over the pairs at a lag adds its terms with the first atom
// ascending and, for each, the second ascending (heavy-atom list order), so
// the values do not depend on the order in which a search reaches atoms.
#include "descriptors/topological/autocorrelation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "core/elements.h"
#include "core/heap_array.h"
#include "descriptors/families.h"
#include "descriptors/topological/block_family.h"
#include "descriptors/topological/heavy_graph.h"
#include "descriptors/topological/lanes.h"

namespace {

// --- Element weights and charge coefficients ----------------------------

// Atomic mass (u), van der Waals volume (Å^3), Sanderson electronegativity,
// polarizability (Å^3), first ionisation potential (eV) and the
// Gasteiger-Marsili coefficients a, b, c.  Zero marks a missing value;
// hydrogen has only coefficients (it is never weighted, but exchanges charge).
struct element_row {
    int32_t element;
    std::array<double, 5> weights;
    autocorr_charge_coefficients coefficients;
};

constexpr element_row element_rows[] = {
    {1, {0.0, 0.0, 0.0, 0.0, 0.0}, {7.17, 6.24, -0.56}},
    {5, {10.811, 29.64, 2.28, 3.03, 8.298}, {0.0, 0.0, 0.0}},
    {6, {12.011, 20.58, 2.75, 1.76, 11.26}, {7.98, 9.18, 1.88}},
    {7, {14.007, 15.6, 3.19, 1.1, 14.534}, {11.54, 10.82, 1.36}},
    {8, {15.999, 14.71, 3.65, 0.802, 13.618}, {14.18, 12.92, 1.39}},
    {9, {18.998, 13.31, 4.0, 0.557, 17.422}, {14.66, 13.85, 2.31}},
    {14, {28.086, 38.79, 2.14, 5.38, 8.151}, {0.0, 0.0, 0.0}},
    {15, {30.974, 24.43, 2.52, 3.63, 10.486}, {8.9, 8.24, 1.62}},
    {16, {32.065, 24.43, 2.96, 2.9, 10.36}, {10.14, 9.13, 1.38}},
    {17, {35.453, 22.45, 3.48, 2.18, 12.967}, {11.0, 9.69, 1.35}},
    {33, {74.922, 26.52, 2.26, 4.31, 9.815}, {0.0, 0.0, 0.0}},
    {34, {78.96, 28.73, 2.76, 3.77, 9.752}, {0.0, 0.0, 0.0}},
    {35, {79.904, 26.52, 3.22, 3.05, 11.814}, {10.08, 8.47, 1.16}},
    {53, {126.904, 32.52, 2.78, 4.7, 10.451}, {9.9, 7.96, 0.96}},
};

// Elements without a value take carbon's.
constexpr element_row default_row = {6, {12.011, 20.58, 2.75, 1.76, 11.26}, {7.98, 9.18, 1.88}};

constexpr int32_t TABLE_ROWS = 54;  // atomic numbers 0 to 53

constexpr std::array<element_row, TABLE_ROWS> weight_table = [] {
    std::array<element_row, TABLE_ROWS> table{};
    for (const element_row &row : element_rows) table[static_cast<size_t>(row.element)] = row;
    return table;
}();

// --- Block layout and names -----------------------------------------------

enum autocorr_kind : int { KIND_ATS, KIND_AATS, KIND_ATSC, KIND_MATS, KIND_GATS, KIND_COUNT };

constexpr int first_lag(int kind) { return kind == KIND_ATS ? 0 : 1; }
constexpr int lags_of(int kind) { return AUTOCORR_MAX_LAG + 1 - first_lag(kind); }
// ATS takes slots 0-53 (9 per property), each other kind 48 (8 per property).
constexpr int slot_of(int kind, int property, int lag) {
    const int base = kind == KIND_ATS ? 0 : 54 + 48 * (kind - 1);
    return base + lags_of(kind) * property + (lag - first_lag(kind));
}
static_assert(slot_of(KIND_GATS, AUTOCORR_CHARGE, AUTOCORR_MAX_LAG) == AUTOCORR_VALUE_COUNT - 1);

constexpr const char *kind_prefixes[KIND_COUNT] = {"ATS", "AATS", "ATSC", "MATS", "GATS"};
constexpr const char *kind_words[KIND_COUNT] = {"", "Avg", "Centered", "Moran", "Geary"};
constexpr const char *property_letters[AUTOCORR_PROPERTY_COUNT] = {"m", "v", "e", "p", "i", "c"};
constexpr const char *property_words[AUTOCORR_PROPERTY_COUNT] = {
    "Mass", "Volume", "Electronegativity", "Polarizability", "Ionization potential", "Charge"};
constexpr const char *property_short_words[AUTOCORR_PROPERTY_COUNT] = {"mass", "volume", "EN",
                                                                       "polariz", "IP", "charge"};
constexpr const char *lag_digits[AUTOCORR_MAX_LAG + 1] = {"0", "1", "2", "3", "4", "5", "6", "7", "8"};

// --- The computation ------------------------------------------------------

// Sums over the pairs (i < j) at each lag, per property (property fastest).
struct lag_sums {
    double products[AUTOCORR_MAX_LAG + 1][AUTOCORR_PROPERTY_COUNT] = {};   // w_i w_j
    double centred[AUTOCORR_MAX_LAG + 1][AUTOCORR_PROPERTY_COUNT] = {};    // (w_i - M)(w_j - M)
    double squared_differences[AUTOCORR_MAX_LAG + 1][AUTOCORR_PROPERTY_COUNT] = {};  // (w_i - w_j)^2
    int64_t pairs[AUTOCORR_MAX_LAG + 1] = {};
};

// Small molecules keep their working arrays on the stack.
constexpr size_t STACK_ATOMS = 128;

// Adds the terms of one pair (i < j) at `lag` to the sums.
struct pair_terms {
    const double *weights;  // six per heavy position
    const double *mean;
    lag_sums *sums;
    // Two properties at a time, in vector lanes: the sums keep their bits.
    void add(int32_t i, int32_t j, int32_t lag) const {
        const double *wi = weights + AUTOCORR_PROPERTY_COUNT * static_cast<size_t>(i);
        const double *wj = weights + AUTOCORR_PROPERTY_COUNT * static_cast<size_t>(j);
        ++sums->pairs[lag];
        for (size_t k = 0; k < AUTOCORR_PROPERTY_COUNT / 2; ++k) {
            const lanes a = load_pair(wi, k);
            const lanes b = load_pair(wj, k);
            const lanes m = load_pair(mean, k);
            const lanes difference = a - b;
            store_pair(sums->products[lag], k, load_pair(sums->products[lag], k) + a * b);
            store_pair(sums->centred[lag], k, load_pair(sums->centred[lag], k) + (a - m) * (b - m));
            store_pair(sums->squared_differences[lag], k,
                       load_pair(sums->squared_differences[lag], k) + difference * difference);
        }
    }
};

// Up to 64 * Words heavy atoms: each search advances a bit set of the atoms
// reached, level by level, so the new atoms of each lag come out in
// ascending position without sorting.
template <int Words>
void pairs_by_bit_sets(const heavy_graph &graph, const pair_terms &terms) {
    using bit_set = std::array<uint64_t, Words>;
    const int32_t count = graph.count;
    std::array<bit_set, 64 * Words> adjacency{};
    for (int32_t p = 0; p < count; ++p) {
        for (int32_t e = graph.start[p]; e < graph.start[p + 1]; ++e) {
            const int32_t q = graph.neighbors[e];
            adjacency[static_cast<size_t>(p)][static_cast<size_t>(q >> 6)] |= uint64_t{1} << (q & 63);
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        bit_set reached{};
        reached[static_cast<size_t>(i >> 6)] = uint64_t{1} << (i & 63);
        bit_set frontier = reached;
        for (int32_t lag = 1; lag <= AUTOCORR_MAX_LAG; ++lag) {
            bit_set next{};
            for (int w = 0; w < Words; ++w) {
                for (uint64_t bits = frontier[w]; bits != 0; bits &= bits - 1) {
                    const bit_set &row = adjacency[static_cast<size_t>(64 * w + std::countr_zero(bits))];
                    for (int x = 0; x < Words; ++x) next[x] |= row[x];
                }
            }
            bool any = false;
            for (int w = 0; w < Words; ++w) {
                next[w] &= ~reached[w];
                reached[w] |= next[w];
                any = any || next[w] != 0;
            }
            if (!any) break;
            frontier = next;
            // Partners j > i only.
            for (int w = i >> 6; w < Words; ++w) {
                uint64_t bits = next[w];
                if (w == (i >> 6)) bits &= ~((uint64_t{2} << (i & 63)) - 1);
                for (; bits != 0; bits &= bits - 1) terms.add(i, 64 * w + std::countr_zero(bits), lag);
            }
        }
    }
}

// Any size: a breadth-first search to depth 8 from each atom, its partners
// j > i put in ascending order (sorted, or read off the distance row when
// that is the shorter way).  `distance`, `queue` and `later` hold count
// entries each.
void pairs_by_searches(const heavy_graph &graph, const pair_terms &terms, int32_t *distance, int32_t *queue,
                       int32_t *later) {
    const int32_t count = graph.count;
    std::fill(distance, distance + count, -1);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t reached = heavy_bfs(graph, i, AUTOCORR_MAX_LAG, distance, queue);
        int32_t partners = 0;
        for (int32_t r = 1; r < reached; ++r) {
            if (queue[r] > i) later[partners++] = queue[r];
        }
        if (partners > 0) {
            if (count - i - 1 <= 8 * partners) {
                partners = 0;
                for (int32_t j = i + 1; j < count; ++j) {
                    if (distance[j] > 0) later[partners++] = j;
                }
            } else {
                std::sort(later, later + partners);
            }
            for (int32_t p = 0; p < partners; ++p) terms.add(i, later[p], distance[later[p]]);
        }
        heavy_bfs_reset(distance, queue, reached);
    }
}

constexpr std::array<row_texts, AUTOCORR_VALUE_COUNT> texts = [] {
    std::array<row_texts, AUTOCORR_VALUE_COUNT> rows{};
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        for (int property = 0; property < AUTOCORR_PROPERTY_COUNT; ++property) {
            for (int lag = first_lag(kind); lag <= AUTOCORR_MAX_LAG; ++lag) {
                const int slot = slot_of(kind, property, lag);
                row_texts &row = rows[static_cast<size_t>(slot)];
                append_text(row.name, kind_prefixes[kind]);
                append_text(row.name, property_letters[property]);
                append_text(row.name, lag_digits[lag]);
                if (kind == KIND_ATS) {
                    append_text(row.description, property_words[property]);
                } else {
                    append_text(row.description, kind_words[kind]);
                    append_text(row.description, " ");
                    append_text(row.description, property_short_words[property]);
                }
                append_text(row.description, " autocorr lag ");
                append_text(row.description, lag_digits[lag]);
            }
        }
    }
    return rows;
}();

constexpr auto family =
    block_family_rows<refresh_block<&thread_scratch::autocorr_thread_cache, autocorr_compute_all>>(texts, 2);

}  // namespace

double autocorr_weight(autocorr_property property, int32_t element) {
    const auto column = static_cast<size_t>(property);
    if (column >= default_row.weights.size()) return 0.0;
    if (element >= 1 && element < TABLE_ROWS) {
        const double value = weight_table[static_cast<size_t>(element)].weights[column];
        if (value > 0.0) return value;
    }
    return default_row.weights[column];
}

autocorr_charge_coefficients autocorr_charge_coefficients_of(int32_t element) {
    if (element >= 1 && element < TABLE_ROWS) {
        const autocorr_charge_coefficients &row = weight_table[static_cast<size_t>(element)].coefficients;
        if (row.a > 0.0) return row;
    }
    return default_row.coefficients;
}

void autocorr_peoe_charges(const molecule_t *mol, double *charges, double *work) {
    auto limited = [](double value, double bound) { return std::max(-bound, std::min(bound, value)); };
    const int32_t n = mol->atom_count;
    double *delta = work;
    // Each atom's coefficients, looked up once rather than at every bond and pass.
    double *a = work + n;
    double *b = a + n;
    double *c = b + n;
    for (int32_t i = 0; i < n; ++i) {
        charges[i] = static_cast<double>(mol->atoms[i].formal_charge);
        const autocorr_charge_coefficients row = autocorr_charge_coefficients_of(mol->atoms[i].element);
        a[i] = row.a;
        b[i] = row.b;
        c[i] = row.c;
    }
    double damping = 1.0;
    for (int pass = 1; pass <= 6; ++pass) {
        for (int32_t i = 0; i < n; ++i) delta[i] = 0.0;
        damping *= 0.5;  // 0.5^pass, exactly
        // Every bond sees the charges of the previous pass; the moves gather
        // in delta, so which end is atom_a does not matter.
        for (int32_t bond = 0; bond < mol->bond_count; ++bond) {
            const int32_t first = mol->bonds[bond].atom_a;
            const int32_t second = mol->bonds[bond].atom_b;
            if (!valid_atom(mol, first) || !valid_atom(mol, second)) continue;
            const double xa = limited(charges[first], 1.0);
            const double xb = limited(charges[second], 1.0);
            const double chi_a = (c[first] * xa) * xa + (xa * b[first] + a[first]);
            const double chi_b = (c[second] * xb) * xb + (xb * b[second] + a[second]);
            // Positive when the second end is the more electronegative.
            const double moved = limited(((chi_b - chi_a) / (b[second] + b[first])) * damping, 0.1);
            delta[first] = moved + delta[first];
            delta[second] = delta[second] - moved;
        }
        for (int32_t i = 0; i < n; ++i) charges[i] = limited(delta[i] + charges[i], 2.0);
    }
}

int autocorr_compute_all(const molecule_t *mol, descriptor_value_t *block) {
    if (mol == nullptr || block == nullptr) return -1;
    for (int s = 0; s < AUTOCORR_VALUE_COUNT; ++s) block[s].d = 0.0;
    // A molecule past the limit is told by a count, not by building its graph.
    if (mol->atom_count >= AUTOCORR_HEAVY_ATOM_LIMIT && count_heavy_atoms(mol) >= AUTOCORR_HEAVY_ATOM_LIMIT) {
        return AUTOCORR_VALUE_COUNT;
    }
    const heavy_graph *shared = shared_heavy_graph(mol);
    if (shared == nullptr) return ZARET_ERROR_MEMORY;
    const heavy_graph &graph = *shared;
    const int32_t heavy = graph.count;
    if (heavy == 0 || heavy >= AUTOCORR_HEAVY_ATOM_LIMIT) return AUTOCORR_VALUE_COUNT;
    const auto atoms = static_cast<size_t>(mol->atom_count);
    const auto count = static_cast<size_t>(heavy);
    // charges and their working space (by atom), then the six weights of each heavy
    // atom (by position, property fastest); distances, the search queue and
    // the atoms reached beyond the source (by position).
    constexpr size_t charge_doubles = 1 + AUTOCORR_CHARGE_WORK;  // per atom
    std::array<double, (charge_doubles + AUTOCORR_PROPERTY_COUNT) * STACK_ATOMS> stack_doubles;
    std::array<int32_t, 3 * STACK_ATOMS> stack_ints;
    const bool small = atoms <= STACK_ATOMS;
    working_array<double> doubles;
    working_array<int32_t> ints;
    if (!doubles.acquire(stack_doubles.data(), small ? stack_doubles.size() : 0,
                         charge_doubles * atoms + AUTOCORR_PROPERTY_COUNT * count) ||
        !ints.acquire(stack_ints.data(), small ? stack_ints.size() : 0, 3 * count)) {
        return ZARET_ERROR_MEMORY;
    }
    double *charges = doubles.data;
    double *charge_work = charges + atoms;
    double *weights = charge_work + AUTOCORR_CHARGE_WORK * atoms;
    int32_t *distance = ints.data;
    int32_t *queue = distance + count;
    int32_t *later = queue + count;

    autocorr_peoe_charges(mol, charges, charge_work);
    for (size_t i = 0; i < count; ++i) {
        const int32_t atom = graph.atoms[i];
        double *w = weights + AUTOCORR_PROPERTY_COUNT * i;
        for (int k = 0; k < AUTOCORR_CHARGE; ++k) {
            w[k] = autocorr_weight(static_cast<autocorr_property>(k), mol->atoms[atom].element);
        }
        w[AUTOCORR_CHARGE] = charges[atom];
    }

    const double a = static_cast<double>(heavy);
    double mean[AUTOCORR_PROPERTY_COUNT];
    double variance[AUTOCORR_PROPERTY_COUNT];
    for (int k = 0; k < AUTOCORR_PROPERTY_COUNT; ++k) {
        double sum = 0.0;
        for (size_t i = 0; i < count; ++i) sum += weights[AUTOCORR_PROPERTY_COUNT * i + k];
        mean[k] = sum / a;
        double spread = 0.0;
        for (size_t i = 0; i < count; ++i) {
            const double centred = weights[AUTOCORR_PROPERTY_COUNT * i + k] - mean[k];
            spread += centred * centred;
        }
        variance[k] = heavy <= 1 ? 0.0 : spread / a;
    }

    lag_sums sums;
    const pair_terms terms{weights, mean, &sums};
    if (heavy <= 64) {
        pairs_by_bit_sets<1>(graph, terms);
    } else if (heavy <= 128) {
        pairs_by_bit_sets<2>(graph, terms);
    } else if (heavy <= 256) {
        pairs_by_bit_sets<4>(graph, terms);
    } else {
        pairs_by_searches(graph, terms, distance, queue, later);
    }

    for (int k = 0; k < AUTOCORR_PROPERTY_COUNT; ++k) {
        double self = 0.0;
        for (size_t i = 0; i < count; ++i) {
            const double w = weights[AUTOCORR_PROPERTY_COUNT * i + k];
            self += w * w;
        }
        block[slot_of(KIND_ATS, k, 0)].d = self;
        const double v = variance[k];
        for (int lag = 1; lag <= AUTOCORR_MAX_LAG; ++lag) {
            const double s = sums.products[lag][k];
            const double r = sums.centred[lag][k];
            const double g = sums.squared_differences[lag][k];
            const double p = static_cast<double>(sums.pairs[lag]);
            const bool has_pairs = sums.pairs[lag] > 0;
            block[slot_of(KIND_ATS, k, lag)].d = s + s;
            block[slot_of(KIND_AATS, k, lag)].d = has_pairs ? ((s + s) * 0.5) / p : 0.0;
            block[slot_of(KIND_ATSC, k, lag)].d = r + r;
            const bool spread = v >= 1e-10;
            block[slot_of(KIND_MATS, k, lag)].d = has_pairs && spread ? (a * r) / ((a * v) * p) : 0.0;
            block[slot_of(KIND_GATS, k, lag)].d =
                has_pairs && spread && heavy > 1 ? ((a - 1.0) * g) / (((p + p) * v) * a) : 0.0;
        }
    }
    return AUTOCORR_VALUE_COUNT;
}

void register_autocorr_descriptors() { register_family_rows(family); }
