// E-state sum descriptors: 32 statistics of the heavy atoms' E-state indices.
//
// An atom's index is its intrinsic state plus the perturbations
// (I(i) - I(j)) / (d + 1)^2 of every other heavy atom j within 99 bonds,
// distances taken along the listed neighbours of all atoms (a hydrogen atom
// written with two neighbours is on a path like any other).  The distances
// come from breadth-first growth, never from one search per pair; the terms
// are added over j in atom order with I(i) last, which fixes the rounding.
// All 32 values are kept in the calling thread's result block, tagged with
// the molecule's serial.
#include "descriptors/physchem/estate_sums.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>

#include "core/elements.h"
#include "core/scratch.h"
#include "descriptors/atom_environment.h"
#include "descriptors/families.h"
#include "descriptors/registry/family_table.h"

namespace {

constexpr int32_t DEFAULT_VALENCE_ELECTRONS = 4;
constexpr int32_t DEFAULT_QUANTUM_NUMBER = 2;

struct shell_row {
    int32_t atomic_number;
    int32_t valence_electrons;
    int32_t quantum_number;
};

// Main-group valence shells of the elements the model knows.
constexpr shell_row shell_rows[] = {
    {5, 3, 2},  {6, 4, 2},  {7, 5, 2},  {8, 6, 2},  {9, 7, 2},  {14, 4, 3},  {15, 5, 3},
    {16, 6, 3}, {17, 7, 3}, {33, 5, 4}, {34, 6, 4}, {35, 7, 4}, {53, 7, 5},
};

template <int32_t shell_row::*Column>
constexpr std::array<int32_t, ESTATE_ELEMENT_ROWS> shell_column(int32_t fallback) {
    std::array<int32_t, ESTATE_ELEMENT_ROWS> column{};
    column.fill(fallback);
    for (const shell_row &row : shell_rows) column[row.atomic_number] = row.*Column;
    return column;
}

}  // namespace

constexpr std::array<int32_t, ESTATE_ELEMENT_ROWS> estate_valence_electrons =
    shell_column<&shell_row::valence_electrons>(DEFAULT_VALENCE_ELECTRONS);
constexpr std::array<int32_t, ESTATE_ELEMENT_ROWS> estate_principal_quantum_number =
    shell_column<&shell_row::quantum_number>(DEFAULT_QUANTUM_NUMBER);

namespace {

// Intrinsic state of a heavy atom from its element, total hydrogens and heavy degree.
double intrinsic_state_of(int32_t element, int64_t hydrogens, int heavy_degree) {
    const bool tabled = element >= 0 && element < ESTATE_ELEMENT_ROWS;
    const int32_t valence = tabled ? estate_valence_electrons[element] : DEFAULT_VALENCE_ELECTRONS;
    const int32_t quantum = tabled ? estate_principal_quantum_number[element] : DEFAULT_QUANTUM_NUMBER;
    // Zv - H in 64 bits: a bracket may carry up to INT32_MAX hydrogens.
    const int64_t valence_less_hydrogens = valence - hydrogens;
    if (heavy_degree == 0) heavy_degree = 1;
    const double ratio = 2.0 / quantum;
    return (ratio * ratio * static_cast<double>(valence_less_hydrogens)) / heavy_degree + 1.0;
}

}  // namespace

double estate_intrinsic_state(const molecule_t *mol, int32_t atom_index) {
    const atom_t &atom = mol->atoms[atom_index];
    if (atom.element == ELEMENT_H) return 0.0;
    return intrinsic_state_of(atom.element, total_hydrogens(mol, &atom), count_heavy_neighbors(mol, &atom));
}

namespace {

// Molecules of at most this many atoms (hydrogen atoms included) search all
// sources at once on 64-bit atom sets; larger ones run one queue search per
// heavy atom.  Both give the same distances.
constexpr int32_t WORD_SEARCH_MAX_ATOMS = 64;

// What the searches share: the intrinsic states, the total hydrogens and
// the heavy atoms in atom order, from one walk over each atom's neighbours.
struct estate_search {
    const molecule_t *mol;
    int32_t atom_count;
    int32_t heavy_count;
    double intrinsic[ESTATE_SUM_MAX_ATOMS];
    int64_t hydrogens[ESTATE_SUM_MAX_ATOMS];
    int32_t heavy_atoms[ESTATE_SUM_MAX_ATOMS];
};

// The perturbation of an atom of intrinsic state `own` by one of state
// `other` at distance d (at most 99, so the square is exact).
double perturbation_term(double own, double other, int32_t d) {
    return (own - other) / static_cast<double>((d + 1) * (d + 1));
}

// Up to 64 atoms: no distance exceeds 63, so nothing is cut at 99 bonds.
static_assert(WORD_SEARCH_MAX_ATOMS - 1 <= ESTATE_MAX_DISTANCE);

// Up to 64 atoms the sets of atoms within reach grow for all atoms at
// once, one bond per round, and the distance from v to j is the number of
// rounds at which j was not yet within reach of v.  Each pair's term is
// formed once: the term of j on i is the negated term of i on j, exactly.
// The terms of each atom are then added in atom order.  Terms of pairs that
// are not counted stay +0, and adding a zero never changes a sum that
// starts at +0.
struct word_graph {
    int32_t atom_count;
    int32_t padded;  // atom_count rounded up to a multiple of four
    uint64_t heavy;
    // Listed neighbours, padded with the atom itself to a fixed number of slots.
    uint8_t neighbours[WORD_SEARCH_MAX_ATOMS][MAX_NEIGHBORS];
    // Heavy atoms after v, for a heavy v: each pair is taken once, from its first atom.
    uint64_t later_heavy[WORD_SEARCH_MAX_ATOMS];
};

// Byte k of spread_bits[b] is bit k of b: the round counts of eight atoms
// are added at once, one byte each (at most 65 rounds, so no byte overflows).
constexpr std::array<uint64_t, 256> spread_bits = [] {
    std::array<uint64_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        for (int k = 0; k < 8; ++k) table[b] |= static_cast<uint64_t>((b >> k) & 1) << (8 * k);
    return table;
}();

// Fills terms[j * padded + i] (zero on entry) with the term of heavy atom j
// in the index of heavy atom i.  Slots: neighbour slots read per atom.
template <int Slots>
void fill_terms(const word_graph &graph, const double *intrinsic, double *terms) {
    const int32_t n = graph.atom_count;
    const int32_t words = (n + 7) / 8;
    uint64_t within[WORD_SEARCH_MAX_ATOMS];
    uint64_t grown[WORD_SEARCH_MAX_ATOMS];
    // Byte j of row v: rounds at which heavy atom j (after v) was out of v's reach.
    uint64_t rounds_apart[WORD_SEARCH_MAX_ATOMS][WORD_SEARCH_MAX_ATOMS / 8] = {};
    for (int32_t v = 0; v < n; ++v) within[v] = uint64_t{1} << v;
    for (;;) {
        uint64_t changed = 0;
        for (int32_t v = 0; v < n; ++v) {
            const uint64_t outside = ~within[v] & graph.later_heavy[v];
            for (int32_t w = v / 8; w < words; ++w)
                rounds_apart[v][w] += spread_bits[(outside >> (8 * w)) & 0xFF];
            uint64_t reach = within[v];
            const uint8_t *slot = graph.neighbours[v];
            [&]<int... K>(std::integer_sequence<int, K...>) {
                ((reach |= within[slot[K]]), ...);
            }(std::make_integer_sequence<int, Slots>{});
            grown[v] = reach;
            changed |= reach ^ within[v];
        }
        if (changed == 0) break;
        for (int32_t v = 0; v < n; ++v) within[v] = grown[v];
    }
    for (int32_t v = 0; v < n; ++v) {
        for (uint64_t rest = within[v] & graph.later_heavy[v]; rest != 0; rest &= rest - 1) {
            const int32_t j = std::countr_zero(rest);
            const int32_t d = static_cast<int32_t>((rounds_apart[v][j / 8] >> (8 * (j % 8))) & 0xFF);
            const double term = perturbation_term(intrinsic[v], intrinsic[j], d);
            terms[j * graph.padded + v] = term;
            terms[v * graph.padded + j] = -term;
        }
    }
}

// Most molecules have no atom with more than four neighbours.
constexpr int COMMON_SLOTS = 4;

void word_search_indices(estate_search &search, double *indices) {
    const molecule_t *mol = search.mol;
    word_graph graph;
    const int32_t n = graph.atom_count = search.atom_count;
    graph.padded = (n + 3) & ~3;
    graph.heavy = 0;
    int32_t most_neighbours = 0;
    for (int32_t v = 0; v < n; ++v) {
        const atom_t &atom = mol->atoms[v];
        if (atom.element != ELEMENT_H) graph.heavy |= uint64_t{1} << v;
        const int32_t listed = listed_degree(atom);
        int32_t used = 0;
        for (int k = 0; k < listed; ++k) {
            const int32_t next = atom.neighbors[k];
            if (valid_atom(mol, next)) graph.neighbours[v][used++] = static_cast<uint8_t>(next);
        }
        for (int k = used; k < MAX_NEIGHBORS; ++k) graph.neighbours[v][k] = static_cast<uint8_t>(v);
        if (used > most_neighbours) most_neighbours = used;
    }
    for (int32_t v = 0; v < n; ++v)
        graph.later_heavy[v] = (graph.heavy >> v & 1) ? graph.heavy & ~((uint64_t{2} << v) - 1) : 0;

    double terms[WORD_SEARCH_MAX_ATOMS * WORD_SEARCH_MAX_ATOMS];
    std::memset(terms, 0, sizeof(double) * static_cast<size_t>(n) * static_cast<size_t>(graph.padded));
    if (most_neighbours <= COMMON_SLOTS) {
        fill_terms<COMMON_SLOTS>(graph, search.intrinsic, terms);
    } else {
        fill_terms<MAX_NEIGHBORS>(graph, search.intrinsic, terms);
    }
    // Four atoms at a time; the padding atoms add zeros to sums never read.
    double perturbation[WORD_SEARCH_MAX_ATOMS] = {};
    for (int32_t j = 0; j < n; ++j) {
        const double *row = terms + j * graph.padded;
        for (int32_t i = 0; i < graph.padded; i += 4) {
            perturbation[i] += row[i];
            perturbation[i + 1] += row[i + 1];
            perturbation[i + 2] += row[i + 2];
            perturbation[i + 3] += row[i + 3];
        }
    }
    for (int32_t h = 0; h < search.heavy_count; ++h) {
        const int32_t i = search.heavy_atoms[h];
        indices[i] = perturbation[i] + search.intrinsic[i];
    }
}

void queue_search_indices(estate_search &search, double *indices) {
    const molecule_t *mol = search.mol;
    int32_t queue[ESTATE_SUM_MAX_ATOMS];  // each atom is queued at most once
    int32_t distance[ESTATE_SUM_MAX_ATOMS];  // -1: not reached
    for (int32_t i = 0; i < search.atom_count; ++i) distance[i] = -1;
    for (int32_t h = 0; h < search.heavy_count; ++h) {
        const int32_t source = search.heavy_atoms[h];
        distance[source] = 0;
        queue[0] = source;
        int32_t reached = 1;
        for (int32_t head = 0; head < reached; ++head) {
            const int32_t atom = queue[head];
            // Atoms beyond the last counted distance need not be reached.
            if (distance[atom] == ESTATE_MAX_DISTANCE) continue;
            const atom_t &record = mol->atoms[atom];
            const int32_t listed = listed_degree(record);
            for (int k = 0; k < listed; ++k) {
                const int32_t next = record.neighbors[k];
                if (!valid_atom(mol, next) || distance[next] >= 0) continue;
                distance[next] = distance[atom] + 1;
                queue[reached++] = next;
            }
        }
        double perturbation = 0.0;
        for (int32_t t = 0; t < search.heavy_count; ++t) {
            const int32_t j = search.heavy_atoms[t];
            if (distance[j] < 1) continue;  // the source itself, or not counted
            perturbation += perturbation_term(search.intrinsic[source], search.intrinsic[j], distance[j]);
        }
        indices[source] = perturbation + search.intrinsic[source];
        for (int32_t k = 0; k < reached; ++k) distance[queue[k]] = -1;
    }
}

// Fills `search` for `mol` (1 to ESTATE_SUM_MAX_ATOMS atoms) and the index of every atom.
void search_indices(const molecule_t *mol, estate_search &search, double *indices) {
    search.mol = mol;
    search.atom_count = mol->atom_count;
    search.heavy_count = 0;
    for (int32_t i = 0; i < search.atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        int64_t hydrogens = atom.h_count;
        int heavy_degree = 0;
        const int32_t listed = listed_degree(atom);
        for (int k = 0; k < listed; ++k) {
            if (mol->atoms[atom.neighbors[k]].element == ELEMENT_H) {
                ++hydrogens;
            } else {
                ++heavy_degree;
            }
        }
        search.hydrogens[i] = hydrogens;
        indices[i] = 0.0;
        if (atom.element == ELEMENT_H) {
            search.intrinsic[i] = 0.0;
        } else {
            search.intrinsic[i] = intrinsic_state_of(atom.element, hydrogens, heavy_degree);
            search.heavy_atoms[search.heavy_count++] = i;
        }
    }
    if (search.atom_count <= WORD_SEARCH_MAX_ATOMS) {
        word_search_indices(search, indices);
    } else {
        queue_search_indices(search, indices);
    }
}

}  // namespace

void estate_indices(const molecule_t *mol, double *indices) {
    estate_search search;
    search_indices(mol, search, indices);
}

namespace {

enum estate_slot : int {
    SUM_C, SUM_N, SUM_O, SUM_S, SUM_P, SUM_F, SUM_CL, SUM_BR, SUM_HAL, SUM_HET, SUM_ALL,
    MIN, MAX, MEAN, VAR, RANGE, MAX_POS, MAX_NEG, POLARITY, H_HET, N_H_HET,
    AVG_C, AVG_N, AVG_O, AVG_S, FRAC_C, FRAC_HET, STD, SKEW, ABS_SUM, N_HEAVY, MEAN_ABS,
    SLOT_COUNT
};
static_assert(SLOT_COUNT == ESTATE_SUM_VALUES);

// Tracking starts outside any reachable index; a bound never crossed means
// no heavy atom was seen.
constexpr double TRACK_START = 1e10;
constexpr double TRACK_BOUND = 1e9;

}  // namespace

int estate_sum_compute_all(const molecule_t *mol, double *values) {
    if (mol == nullptr || values == nullptr) return -1;
    for (int k = 0; k < ESTATE_SUM_VALUES; ++k) values[k] = 0.0;
    const int32_t n = mol->atom_count;
    if (n <= 0 || n > ESTATE_SUM_MAX_ATOMS) return ESTATE_SUM_VALUES;

    double indices[ESTATE_SUM_MAX_ATOMS];
    estate_search search;
    search_indices(mol, search, indices);

    int32_t heavy = 0, carbons = 0, nitrogens = 0, oxygens = 0, sulfurs = 0;
    double sum_all = 0.0, sum_of_squares = 0.0, abs_sum = 0.0;
    double smallest = TRACK_START, largest = -TRACK_START;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t element = mol->atoms[i].element;
        if (element == ELEMENT_H) continue;
        const double s = indices[i];
        ++heavy;
        sum_all += s;
        sum_of_squares += s * s;
        abs_sum += std::fabs(s);
        if (s < smallest) smallest = s;
        if (s > largest) largest = s;
        switch (element) {
        case ELEMENT_C: values[SUM_C] += s; ++carbons; break;
        case ELEMENT_N: values[SUM_N] += s; ++nitrogens; values[SUM_HET] += s; break;
        case ELEMENT_O: values[SUM_O] += s; ++oxygens; values[SUM_HET] += s; break;
        case ELEMENT_S: values[SUM_S] += s; ++sulfurs; values[SUM_HET] += s; break;
        case ELEMENT_P: values[SUM_P] += s; values[SUM_HET] += s; break;
        case ELEMENT_F: values[SUM_F] += s; values[SUM_HAL] += s; break;
        case ELEMENT_CL: values[SUM_CL] += s; values[SUM_HAL] += s; break;
        case ELEMENT_BR: values[SUM_BR] += s; values[SUM_HAL] += s; break;
        case ELEMENT_I: values[SUM_HAL] += s; break;
        default: values[SUM_HET] += s; break;  // "*" and every other element
        }
    }
    values[SUM_ALL] = sum_all;
    values[N_HEAVY] = heavy;
    values[ABS_SUM] = abs_sum;
    if (heavy == 0) return ESTATE_SUM_VALUES;

    const double mean = sum_all / heavy;
    double variance = 0.0;
    if (heavy >= 2) {
        variance = (sum_of_squares - sum_all * sum_all / heavy) / (heavy - 1);
        if (variance < 0) variance = 0.0;  // rounding of equal indices
    }
    values[MEAN] = mean;
    values[VAR] = variance;
    values[MIN] = smallest < TRACK_BOUND ? smallest : 0.0;
    values[MAX] = largest > -TRACK_BOUND ? largest : 0.0;
    const double range = largest - smallest;
    values[RANGE] = range > 0 && range < TRACK_BOUND ? range : 0.0;

    // Hydrogens on N, O and S; their count may exceed any int32.
    int64_t hydrogens_on_hetero = 0;
    for (int32_t i = 0; i < n; ++i) {
        const atom_t &atom = mol->atoms[i];
        if (atom.element != ELEMENT_N && atom.element != ELEMENT_O && atom.element != ELEMENT_S) continue;
        const int64_t hydrogens = search.hydrogens[i];
        hydrogens_on_hetero += hydrogens;
        values[H_HET] += static_cast<double>(hydrogens) * indices[i] * 0.3;
    }
    values[N_H_HET] = static_cast<double>(hydrogens_on_hetero);

    double most_positive = 0.0, most_negative = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        if (mol->atoms[i].element == ELEMENT_H) continue;
        if (indices[i] > most_positive) most_positive = indices[i];
        if (indices[i] < most_negative) most_negative = indices[i];
    }
    values[MAX_POS] = most_positive;
    values[MAX_NEG] = most_negative;
    values[POLARITY] = most_positive - most_negative;

    values[AVG_C] = carbons > 0 ? values[SUM_C] / carbons : 0.0;
    values[AVG_N] = nitrogens > 0 ? values[SUM_N] / nitrogens : 0.0;
    values[AVG_O] = oxygens > 0 ? values[SUM_O] / oxygens : 0.0;
    values[AVG_S] = sulfurs > 0 ? values[SUM_S] / sulfurs : 0.0;
    values[FRAC_C] = sum_all != 0 ? values[SUM_C] / sum_all : 0.0;
    values[FRAC_HET] = sum_all != 0 ? values[SUM_HET] / sum_all : 0.0;
    values[STD] = variance > 0 ? std::sqrt(variance) : 0.0;
    if (variance > 0 && heavy > 2) {
        const double deviation = std::sqrt(variance);
        double cubes = 0.0;
        for (int32_t i = 0; i < n; ++i) {
            if (mol->atoms[i].element == ELEMENT_H) continue;
            const double z = (indices[i] - mean) / deviation;
            cubes += z * z * z;
        }
        values[SKEW] = (1.0 / heavy) * cubes;
    }
    values[MEAN_ABS] = abs_sum / heavy;
    return ESTATE_SUM_VALUES;
}

namespace {

struct estate_row {
    const char *name;
    const char *description;
};

// Registration order, slot by slot.
constexpr estate_row estate_rows[] = {
    {"EState_Sum_C", "Sum of E-State indices for C"},
    {"EState_Sum_N", "Sum of E-State indices for N"},
    {"EState_Sum_O", "Sum of E-State indices for O"},
    {"EState_Sum_S", "Sum of E-State indices for S"},
    {"EState_Sum_P", "Sum of E-State indices for P"},
    {"EState_Sum_F", "Sum of E-State indices for F"},
    {"EState_Sum_Cl", "Sum of E-State indices for Cl"},
    {"EState_Sum_Br", "Sum of E-State indices for Br"},
    {"EState_Sum_Hal", "Sum of E-State halogen"},
    {"EState_Sum_Het", "Sum of E-State heteroatoms"},
    {"EState_Sum_All", "Total E-State sum"},
    {"EState_Min", "Minimum E-State index"},
    {"EState_Max", "Maximum E-State index"},
    {"EState_Mean", "Mean E-State index"},
    {"EState_Var", "E-State variance"},
    {"EState_Range", "E-State range (max-min)"},
    {"EState_MaxPos", "Max positive E-State"},
    {"EState_MaxNeg", "Max negative E-State"},
    {"EState_Polarity", "E-State polarity"},
    {"EState_H_Het", "E-State of H on heteroatoms"},
    {"EState_nH_Het", "Count H on heteroatoms"},
    {"EState_Avg_C", "Average E-State for C"},
    {"EState_Avg_N", "Average E-State for N"},
    {"EState_Avg_O", "Average E-State for O"},
    {"EState_Avg_S", "Average E-State for S"},
    {"EState_Frac_C", "Carbon E-State fraction"},
    {"EState_Frac_Het", "Heteroatom E-State fraction"},
    {"EState_Std", "E-State std deviation"},
    {"EState_Skew", "E-State skewness"},
    {"EState_AbsSum", "Absolute E-State sum"},
    {"EState_nHeavy", "Heavy atom count"},
    {"EState_MeanAbs", "Mean absolute E-State"},
};

static_assert(std::size(estate_rows) == ESTATE_SUM_VALUES);
static_assert(std::is_same_v<decltype(thread_scratch::estate_sums), result_block<ESTATE_SUM_VALUES>>);

int fill_estate_sum_values(const molecule_t *mol, descriptor_value_t *values) {
    double computed[ESTATE_SUM_VALUES];
    estate_sum_compute_all(mol, computed);
    for (int k = 0; k < ESTATE_SUM_VALUES; ++k) values[k].d = computed[k];
    return 0;
}

// The calling thread's block, holding this molecule's values.
const descriptor_value_t *estate_sums_refresh(const molecule_t *mol, int *status) {
    result_block<ESTATE_SUM_VALUES> &block = scratch_block()->estate_sums;
    *status = refresh_result_block(block, mol, fill_estate_sum_values);
    return *status == 0 ? block.values : nullptr;
}

// The rows in registration order, each reading its slot of the block.
constexpr auto family = []<int... Slot>(std::integer_sequence<int, Slot...>) {
    return std::array<family_row, sizeof...(Slot)>{family_row{estate_rows[Slot].name, estate_rows[Slot].description, 3,
                                                              DESC_VALUE_DOUBLE,
                                                              compute_from_block<estate_sums_refresh, Slot>}...};
}(std::make_integer_sequence<int, ESTATE_SUM_VALUES>{});

}  // namespace

void register_estate_sum_descriptors() { register_family_rows(family); }
