// Atomic property distributions: for each of seven element properties
// (mass, electronegativity, polarizability, ionisation potential, electron
// affinity, vdW volume, valence electrons) six statistics of its values over
// the heavy atoms: skewness, excess kurtosis, median, interquartile range,
// histogram entropy and Gini coefficient.  All 42 values come from one pass
// and are kept in the calling thread's result block for the molecule.
#include "descriptors/physchem/distributions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

#include "core/heap_array.h"
#include "core/molecule.h"
#include "core/scratch.h"
#include "descriptors/families.h"
#include "descriptors/registry/family_table.h"
#include "descriptors/registry/registry.h"

namespace {

// Molecules up to this many heavy atoms work on the stack.
constexpr int64_t STACK_VALUES = 256;
// A spread below this is no spread: skewness and kurtosis stay 0.
constexpr double FLAT_SPREAD = 1e-10;
constexpr int HISTOGRAM_BINS = 10;

bool is_heavy(const atom_t &atom) { return atom.element != 1; }

// Table row of an element: its atomic number, or row 0 (which holds no
// value, like "*") for atomic numbers the tables do not reach.
uint8_t table_row(int32_t element) {
    return element > 0 && element < DISTRIBUTION_TABLE_ROWS ? static_cast<uint8_t>(element) : 0;
}

// Rows without a value take the default.
double property_value(int property, uint8_t row) {
    const double value = (*distribution_property_tables[property])[row];
    return value == 0.0 ? distribution_property_defaults[property] : value;
}

// The heavy atoms as table rows, in atom order, and how many atoms each row
// holds.  Every property takes one value per row, so the sorted values are
// the rows' values in ascending order, each repeated by its count: a sort of
// a few rows in place of a sort of all atoms.
struct heavy_atom_rows {
    const uint8_t *rows;  // n entries
    int64_t n;
    int64_t row_counts[DISTRIBUTION_TABLE_ROWS];
    uint8_t distinct[DISTRIBUTION_TABLE_ROWS];  // rows with a count, ascending
    int distinct_count;
};

// One property's distinct values, ascending, with the number of atoms of each.
struct value_run {
    double value;
    int64_t count;
};

// Sorts the rows' values (a few at most) and spells them out as the sorted
// values of all atoms; returns the number of runs.
int sorted_property_values(const heavy_atom_rows &atoms, const double *row_value, value_run *runs, double *sorted) {
    int run_count = 0;
    for (int k = 0; k < atoms.distinct_count; ++k) {
        const uint8_t row = atoms.distinct[k];
        const value_run run{row_value[row], atoms.row_counts[row]};
        int place = run_count++;
        for (; place > 0 && runs[place - 1].value > run.value; --place) runs[place] = runs[place - 1];
        runs[place] = run;
    }
    int64_t next = 0;
    for (int k = 0; k < run_count; ++k) {
        for (int64_t c = 0; c < runs[k].count; ++c) sorted[next++] = runs[k].value;
    }
    return run_count;
}

// Bin of a value among ten equal bins from minimum over width w: truncated
// toward zero, the maximum itself in the last bin.
int histogram_bin(double value, double minimum, double width) {
    const double place = (value - minimum) / width;
    return place >= HISTOGRAM_BINS ? HISTOGRAM_BINS - 1 : (place < 0.0 ? 0 : static_cast<int>(place));
}

// -(sum of p ln p) / ln 10 over the bins that hold values.
double entropy_of_bins(const int64_t (&counts)[HISTOGRAM_BINS], int64_t n) {
    const double count = static_cast<double>(n);
    double sum = 0.0;
    for (int64_t c : counts) {
        if (c == 0) continue;
        const double p = static_cast<double>(c) / count;
        sum += p * std::log(p);
    }
    return -sum / std::log(10.0);
}

// The six statistics of one property.  `values` and `sorted` hold n entries.
void property_statistics(const heavy_atom_rows &atoms, int property, double *values, double *sorted, double *out) {
    double row_value[DISTRIBUTION_TABLE_ROWS];
    for (int k = 0; k < atoms.distinct_count; ++k) {
        row_value[atoms.distinct[k]] = property_value(property, atoms.distinct[k]);
    }
    const int64_t n = atoms.n;
    double sum = 0.0;
    double minimum = 0.0, maximum = 0.0;
    for (int64_t i = 0; i < n; ++i) {
        const double x = row_value[atoms.rows[i]];
        values[i] = x;
        sum += x;
        if (i == 0 || x < minimum) minimum = x;
        if (i == 0 || x > maximum) maximum = x;
    }
    const double count = static_cast<double>(n);
    const double mean = sum / count;
    double squares = 0.0;
    for (int64_t i = 0; i < n; ++i) {
        const double deviation = values[i] - mean;
        squares += deviation * deviation;
    }
    const double spread = std::sqrt(squares / count);
    value_run runs[DISTRIBUTION_TABLE_ROWS];
    const int run_count = sorted_property_values(atoms, row_value, runs, sorted);

    double skewness = 0.0, kurtosis = 0.0;
    if (n >= 3 && spread >= FLAT_SPREAD) {
        double cubes = 0.0, fourths = 0.0;
        for (int64_t i = 0; i < n; ++i) {
            const double z = (values[i] - mean) / spread;
            cubes += z * z * z;
            fourths += z * z * z * z;
        }
        skewness = cubes / count;
        if (n >= 4) kurtosis = fourths / count - 3.0;
    }
    out[0] = skewness;
    out[1] = kurtosis;
    out[2] = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) * 0.5;
    out[3] = interpolated_percentile(sorted, n, 0.75) - interpolated_percentile(sorted, n, 0.25);
    // histogram_entropy's bins, filled a run at a time.
    out[4] = 0.0;
    if (maximum - minimum >= FLAT_SPREAD) {
        const double width = (maximum - minimum) / HISTOGRAM_BINS;
        int64_t counts[HISTOGRAM_BINS] = {};
        for (int k = 0; k < run_count; ++k) counts[histogram_bin(runs[k].value, minimum, width)] += runs[k].count;
        out[4] = entropy_of_bins(counts, n);
    }
    out[5] = gini_coefficient(sorted, n);
}

// The block of the calling thread, holding this molecule's values; null
// with the failure in `status` when they cannot be computed.
const descriptor_value_t *distribution_block(const molecule_t *mol, int *status) {
    *status = distribution_cache_refresh(mol);
    return *status == 0 ? scratch_block()->distributions.values : nullptr;
}

template <int Slot>
constexpr family_row distribution_row(const char *name, const char *description) {
    return {name, description, 2, DESC_VALUE_DOUBLE, compute_from_block<distribution_block, Slot>};
}

// Six statistics per property, in property order; the slot is the place in
// the result block.
constexpr family_row family[] = {
    distribution_row<0>("Mass_Skew", "Skewness of atomic mass distribution"),
    distribution_row<1>("Mass_Kurt", "Kurtosis of atomic mass distribution"),
    distribution_row<2>("Mass_Median", "Median atomic mass"),
    distribution_row<3>("Mass_IQR", "IQR of atomic mass"),
    distribution_row<4>("Mass_Entropy", "Entropy of atomic mass distribution"),
    distribution_row<5>("Mass_Gini", "Gini coefficient of atomic mass"),
    distribution_row<6>("EN_Skew", "Skewness of electronegativity distribution"),
    distribution_row<7>("EN_Kurt", "Kurtosis of electronegativity distribution"),
    distribution_row<8>("EN_Median", "Median electronegativity"),
    distribution_row<9>("EN_IQR", "IQR of electronegativity"),
    distribution_row<10>("EN_Entropy", "Entropy of electronegativity distribution"),
    distribution_row<11>("EN_Gini", "Gini coefficient of electronegativity"),
    distribution_row<12>("Pol_Skew", "Skewness of polarizability distribution"),
    distribution_row<13>("Pol_Kurt", "Kurtosis of polarizability distribution"),
    distribution_row<14>("Pol_Median", "Median polarizability"),
    distribution_row<15>("Pol_IQR", "IQR of polarizability"),
    distribution_row<16>("Pol_Entropy", "Entropy of polarizability distribution"),
    distribution_row<17>("Pol_Gini", "Gini coefficient of polarizability"),
    distribution_row<18>("IP_Skew", "Skewness of ionization potential distribution"),
    distribution_row<19>("IP_Kurt", "Kurtosis of ionization potential distribution"),
    distribution_row<20>("IP_Median", "Median ionization potential"),
    distribution_row<21>("IP_IQR", "IQR of ionization potential"),
    distribution_row<22>("IP_Entropy", "Entropy of ionization potential distribution"),
    distribution_row<23>("IP_Gini", "Gini coefficient of ionization potential"),
    distribution_row<24>("EA_Skew", "Skewness of electron affinity distribution"),
    distribution_row<25>("EA_Kurt", "Kurtosis of electron affinity distribution"),
    distribution_row<26>("EA_Median", "Median electron affinity"),
    distribution_row<27>("EA_IQR", "IQR of electron affinity"),
    distribution_row<28>("EA_Entropy", "Entropy of electron affinity distribution"),
    distribution_row<29>("EA_Gini", "Gini coefficient of electron affinity"),
    distribution_row<30>("VdW_Skew", "Skewness of VdW volume distribution"),
    distribution_row<31>("VdW_Kurt", "Kurtosis of VdW volume distribution"),
    distribution_row<32>("VdW_Median", "Median VdW volume"),
    distribution_row<33>("VdW_IQR", "IQR of VdW volume"),
    distribution_row<34>("VdW_Entropy", "Entropy of VdW volume distribution"),
    distribution_row<35>("VdW_Gini", "Gini coefficient of VdW volume"),
    distribution_row<36>("Val_Skew", "Skewness of valence electron distribution"),
    distribution_row<37>("Val_Kurt", "Kurtosis of valence electron distribution"),
    distribution_row<38>("Val_Median", "Median valence electrons"),
    distribution_row<39>("Val_IQR", "IQR of valence electrons"),
    distribution_row<40>("Val_Entropy", "Entropy of valence electron distribution"),
    distribution_row<41>("Val_Gini", "Gini coefficient of valence electrons"),
};
static_assert(std::size(family) == DISTRIBUTION_DESCRIPTORS);

}  // namespace

int compare_doubles(const void *a, const void *b) {
    const double x = *static_cast<const double *>(a);
    const double y = *static_cast<const double *>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

double interpolated_percentile(const double *sorted, int64_t n, double p) {
    if (n <= 0) return 0.0;
    if (n == 1) return sorted[0];
    const double position = static_cast<double>(n - 1) * p;
    const double lower = std::floor(position);
    const auto lo = static_cast<int64_t>(lower);
    const auto hi = static_cast<int64_t>(std::ceil(position));
    if (lo != hi && hi < n) {
        const double fraction = position - lower;
        return (1.0 - fraction) * sorted[lo] + fraction * sorted[hi];
    }
    return sorted[lo];
}

double histogram_entropy(const double *values, int64_t n, double minimum, double maximum) {
    if (n <= 0 || maximum - minimum < FLAT_SPREAD) return 0.0;
    const double width = (maximum - minimum) / HISTOGRAM_BINS;
    int64_t counts[HISTOGRAM_BINS] = {};
    for (int64_t i = 0; i < n; ++i) ++counts[histogram_bin(values[i], minimum, width)];
    return entropy_of_bins(counts, n);
}

double gini_coefficient(const double *sorted, int64_t n) {
    if (n < 2) return 0.0;
    // Shifted so that the smallest value counts 1: negative properties
    // (nitrogen's electron affinity) keep the coefficient in range.
    double weighted = 0.0, total = 0.0;
    for (int64_t i = 1; i <= n; ++i) {
        const double z = sorted[i - 1] - sorted[0] + 1.0;
        weighted += static_cast<double>(2 * i - n - 1) * z;
        total += z;
    }
    return weighted / (static_cast<double>(n) * total);
}

int distribution_compute_all(const molecule_t *mol, double *values) {
    if (mol == nullptr || values == nullptr) return -1;
    std::fill(values, values + DISTRIBUTION_DESCRIPTORS, 0.0);
    int64_t n = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) n += is_heavy(mol->atoms[i]) ? 1 : 0;
    if (n == 0) return DISTRIBUTION_DESCRIPTORS;

    double stack_values[STACK_VALUES], stack_sorted[STACK_VALUES];
    uint8_t stack_rows[STACK_VALUES];
    heap_array<double> heap_values, heap_sorted;
    heap_array<uint8_t> heap_rows;
    double *property_values = stack_values, *sorted = stack_sorted;
    uint8_t *rows = stack_rows;
    if (n > STACK_VALUES) {
        const auto count = static_cast<size_t>(n);
        if (!heap_values.allocate(count) || !heap_sorted.allocate(count) || !heap_rows.allocate(count)) {
            return ZARET_ERROR_MEMORY;
        }
        property_values = heap_values.data();
        sorted = heap_sorted.data();
        rows = heap_rows.data();
    }
    heavy_atom_rows atoms{};
    atoms.rows = rows;
    atoms.n = n;
    int64_t k = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        if (!is_heavy(mol->atoms[i])) continue;
        rows[k] = table_row(mol->atoms[i].element);
        ++atoms.row_counts[rows[k]];
        ++k;
    }
    for (int row = 0; row < DISTRIBUTION_TABLE_ROWS; ++row) {
        if (atoms.row_counts[row] > 0) atoms.distinct[atoms.distinct_count++] = static_cast<uint8_t>(row);
    }
    for (int property = 0; property < DISTRIBUTION_PROPERTIES; ++property) {
        property_statistics(atoms, property, property_values, sorted, values + property * DISTRIBUTION_STATISTICS);
    }
    return DISTRIBUTION_DESCRIPTORS;
}

int distribution_cache_refresh(const molecule_t *mol) {
    return refresh_result_block(scratch_block()->distributions, mol,
                                [](const molecule_t *m, descriptor_value_t *block) {
                                    double values[DISTRIBUTION_DESCRIPTORS];
                                    const int status = distribution_compute_all(m, values);
                                    if (status != DISTRIBUTION_DESCRIPTORS) return status;
                                    for (int k = 0; k < DISTRIBUTION_DESCRIPTORS; ++k) block[k].d = values[k];
                                    return 0;
                                });
}

void register_distribution_descriptors() { register_family_rows(family); }
