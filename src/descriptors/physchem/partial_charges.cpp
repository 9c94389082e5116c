// Partial charge descriptors: statistics of the PEOE charges and E-state
// values of peoe.h, and electronegativity, polarizability and molar
// refractivity sums over atoms and bonds.
//
// The 30 values fall into four groups by what they are computed from: the
// charges, the E-state values, one walk over the atoms, one walk over the
// bonds.  A group fills all of its values at once; a descriptor's compute
// function runs its own group.  The batch routine runs all four with the
// same per-atom and per-bond steps in the same order, so both paths make the
// same additions; it only weaves the three groups that do not read the
// charges into the charge sweeps, which spend most of their time waiting.
#include "descriptors/physchem/partial_charges.h"

#include <cmath>
#include <span>

#include "core/elements.h"
#include "core/heap_array.h"
#include "core/scratch.h"
#include "descriptors/atom_environment.h"
#include "descriptors/families.h"
#include "descriptors/registry/family_table.h"

namespace {

enum charge_slot : int {
    TOTAL_POSITIVE_CHARGE, TOTAL_NEGATIVE_CHARGE, MAX_POSITIVE_CHARGE, MAX_NEGATIVE_CHARGE, CHARGE_RANGE,
    MEAN_ABS_CHARGE, CHARGE_VARIANCE, RELATIVE_POSITIVE_CHARGE,
    SUM_CHI, CHI_PATH_SUM, CHI_ASYMMETRY, CHI_BRANCHING, CHI_RING_INDEX, MEAN_BOND_CHI,
    SUM_ESTATE, MAX_ESTATE, MIN_ESTATE, ESTATE_RANGE, MEAN_ESTATE, ESTATE_VARIANCE,
    TOTAL_POLARIZABILITY, TOTAL_MOLAR_REFRACTIVITY, MEAN_POLARIZABILITY, POL_MR_RATIO, HEAVY_POLARIZABILITY,
    ELECTRONIC_CHI, DIPOLE_PROXY, ELECTRONIC_TOPO_SUM, POLAR_SURFACE_PROXY, CHARGE_SEPARATION,
};

using charge_values = std::array<double, CHARGE_DESCRIPTOR_COUNT>;

enum class value_group : uint8_t { charges, estate, atoms, bonds };

constexpr std::array<value_group, CHARGE_DESCRIPTOR_COUNT> group_of_slot = [] {
    std::array<value_group, CHARGE_DESCRIPTOR_COUNT> group{};
    for (int slot = 0; slot < CHARGE_DESCRIPTOR_COUNT; ++slot) {
        if (slot <= RELATIVE_POSITIVE_CHARGE || slot == CHARGE_SEPARATION) {
            group[slot] = value_group::charges;
        } else if (slot >= SUM_ESTATE && slot <= ESTATE_VARIANCE) {
            group[slot] = value_group::estate;
        } else if (slot == CHI_PATH_SUM || slot == CHI_ASYMMETRY || slot == MEAN_BOND_CHI || slot == ELECTRONIC_CHI) {
            group[slot] = value_group::bonds;
        } else {
            group[slot] = value_group::atoms;
        }
    }
    return group;
}();

// Sum, sum of squares and extremes of one per-atom array, in atom order.
struct atom_value_statistics {
    int32_t n = 0;
    double sum = 0.0, sum_of_squares = 0.0, largest = 0.0, smallest = 0.0;

    void add(double x) {
        largest = n == 0 || x > largest ? x : largest;
        smallest = n == 0 || x < smallest ? x : smallest;
        sum += x;
        sum_of_squares += x * x;
        ++n;
    }
    double mean() const { return n > 0 ? sum / n : 0.0; }
    // Population variance from the one-pass sums.  Equal values can leave
    // the difference a rounding error below 0 (cyclohexane's six E-state
    // values of -1.675 give -8.9e-16), which is no variance: it is clamped.
    double variance() const {
        if (n == 0) return 0.0;
        const double average = sum / n;
        const double variance = sum_of_squares / n - average * average;
        return variance > 0.0 ? variance : 0.0;
    }
    double range() const { return largest - smallest; }
};

void charge_statistics(std::span<const double> charges, charge_values &v) {
    atom_value_statistics all;
    double positive = 0.0, negative = 0.0, not_positive = 0.0;
    double most_positive = 0.0, most_negative = 0.0;  // bounded by 0
    double sum_of_magnitudes = 0.0;
    // Signs of the charges follow no pattern: every sum takes 0 for the
    // charges it leaves out instead of branching (adding +0 changes no sum).
    for (const double q : charges) {
        all.add(q);
        positive += q > 0.0 ? q : 0.0;
        negative += q < 0.0 ? q : 0.0;
        not_positive += q <= 0.0 ? q : 0.0;
        most_positive = q > most_positive ? q : most_positive;
        most_negative = q < most_negative ? q : most_negative;
        sum_of_magnitudes += std::fabs(q);
    }
    v[TOTAL_POSITIVE_CHARGE] = positive;
    v[TOTAL_NEGATIVE_CHARGE] = negative;
    v[MAX_POSITIVE_CHARGE] = most_positive;
    v[MAX_NEGATIVE_CHARGE] = most_negative;
    v[CHARGE_RANGE] = all.range();
    v[MEAN_ABS_CHARGE] = all.n > 0 ? sum_of_magnitudes / all.n : 0.0;
    v[CHARGE_VARIANCE] = all.variance();
    // A molecule with next to no charge separation counts as balanced.
    const double separated = positive - not_positive;
    v[RELATIVE_POSITIVE_CHARGE] = separated > 0.001 ? positive / separated : 0.5;
    v[CHARGE_SEPARATION] = std::fabs(most_negative) * most_positive;
}

struct estate_sums {
    atom_value_statistics all;

    void add(double e) { all.add(e); }
    void write(charge_values &v) const {
        v[SUM_ESTATE] = all.sum;
        v[MAX_ESTATE] = all.largest;
        v[MIN_ESTATE] = all.smallest;
        v[ESTATE_RANGE] = all.range();
        v[MEAN_ESTATE] = all.mean();
        v[ESTATE_VARIANCE] = all.variance();
    }
};

bool is_polar_surface_element(int32_t element) {
    return element == ELEMENT_N || element == ELEMENT_O || element == ELEMENT_P || element == ELEMENT_S;
}

// The sums of one walk over the atoms, then of a second walk about the
// electronegativity-weighted centre that the first one gives.
struct atom_property_sums {
    double sum_chi = 0.0, branching = 0.0, ring_index = 0.0, topo_sum = 0.0, polar_surface = 0.0;
    double polarizability = 0.0, heavy_polarizability = 0.0, molar_refractivity = 0.0;
    double weighted_position = 0.0;
    double centre = 0.0, spread = 0.0;

    void add(const molecule_t &mol, int32_t i) {
        const atom_t &atom = mol.atoms[i];
        const double chi = charge_electronegativity_of(atom.element);
        const double alpha = charge_polarizability_of(atom.element);
        sum_chi += chi;
        weighted_position += i * chi;
        ring_index += atom.ring_count * chi;
        polarizability += alpha;
        molar_refractivity += charge_molar_refractivity_of(atom.element);
        const int32_t degree = listed_degree(atom);
        const bool heavy_atom = atom.element != ELEMENT_H;
        // Branch points only: fewer than three listed neighbours need no count.
        if (heavy_atom && degree >= 3) {
            const int heavy = count_heavy_neighbors(&mol, &atom);
            if (heavy >= 3) branching += (heavy - 2) * chi;
        }
        // Which atoms the sums below take follows no pattern: the others add
        // +0, which changes none of these sums of positive terms.
        heavy_polarizability += heavy_atom ? alpha : 0.0;
        const double per_neighbor = chi / (degree > 0 ? degree : 1);
        topo_sum += degree > 0 ? per_neighbor : 0.0;
        polar_surface += is_polar_surface_element(atom.element) ? alpha * chi : 0.0;
    }
    // The atom index serves as a one-dimensional coordinate: the spread of
    // electronegativity about its weighted centre.  After the first walk.
    void find_centre() { centre = sum_chi > 0.0 ? weighted_position / sum_chi : 0.0; }
    void add_to_spread(const molecule_t &mol, int32_t i) {
        const double offset = i - centre;
        spread += charge_electronegativity_of(mol.atoms[i].element) * (offset * offset);
    }
    void write(int32_t n, charge_values &v) const {
        v[SUM_CHI] = sum_chi;
        v[CHI_BRANCHING] = branching;
        v[CHI_RING_INDEX] = ring_index;
        v[TOTAL_POLARIZABILITY] = polarizability;
        v[TOTAL_MOLAR_REFRACTIVITY] = molar_refractivity;
        v[MEAN_POLARIZABILITY] = n > 0 ? polarizability / n : 0.0;
        v[POL_MR_RATIO] = molar_refractivity > 0.001 ? polarizability / molar_refractivity : 0.0;
        v[HEAVY_POLARIZABILITY] = heavy_polarizability;
        v[DIPOLE_PROXY] = n > 0 ? spread / n : 0.0;
        v[ELECTRONIC_TOPO_SUM] = topo_sum;
        v[POLAR_SURFACE_PROXY] = polar_surface;
    }
};

void atom_property_values(const molecule_t &mol, charge_values &v) {
    atom_property_sums sums;
    for (int32_t i = 0; i < mol.atom_count; ++i) sums.add(mol, i);
    sums.find_centre();
    for (int32_t i = 0; i < mol.atom_count; ++i) sums.add_to_spread(mol, i);
    sums.write(mol.atom_count, v);
}

struct bond_sums {
    double path_sum = 0.0, asymmetry = 0.0, mean_sum = 0.0, electronic = 0.0;

    void add(const molecule_t &mol, const bond_t &bond) {
        const atom_t &a = mol.atoms[bond.atom_a];
        const atom_t &c = mol.atoms[bond.atom_b];
        const double chi_a = charge_electronegativity_of(a.element);
        const double chi_c = charge_electronegativity_of(c.element);
        const double geometric = std::sqrt(chi_a * chi_c);
        path_sum += geometric;
        asymmetry += std::fabs(chi_a - chi_c);
        mean_sum += (chi_a + chi_c) / 2.0;
        // Valence-free connectivity delta: listed neighbours plus h_count, in
        // 64 bits (h_count may reach INT32_MAX; the product stays below 2^63).
        const int64_t delta_a = int64_t{listed_degree(a)} + a.h_count;
        const int64_t delta_c = int64_t{listed_degree(c)} + c.h_count;
        if (delta_a > 0 && delta_c > 0) {
            electronic += geometric / (CHARGE_DEFAULT_ELECTRONEGATIVITY * std::sqrt(static_cast<double>(delta_a * delta_c)));
        }
    }
    void write(int32_t bond_count, charge_values &v) const {
        v[CHI_PATH_SUM] = path_sum;
        v[CHI_ASYMMETRY] = asymmetry;
        v[MEAN_BOND_CHI] = bond_count > 0 ? mean_sum / bond_count : 0.0;
        v[ELECTRONIC_CHI] = electronic;
    }
};

void bond_values(const molecule_t &mol, charge_values &v) {
    bond_sums sums;
    for (int32_t b = 0; b < mol.bond_count; ++b) sums.add(mol, mol.bonds[b]);
    sums.write(mol.bond_count, v);
}

// The batch's work that does not read the charges, run alongside the PEOE
// sweeps: in sweep 0 bond b's sums, in sweep 1 atom b's sums, in sweep 2
// atom b's E-state value, in sweep 3 atom b's share of the spread, each
// walk finished after its sweep where atoms outnumber bonds.  Every sum is
// made in the order of the one-group paths.
struct independent_work {
    const molecule_t &mol;
    double *estate;
    bond_sums bonds{};
    atom_property_sums atoms{};
    estate_sums estates{};

    void add_estate(int32_t i) {
        estate[i] = simple_estate_of(&mol, i);
        estates.add(estate[i]);
    }
    void after_transfer(int sweep, int32_t b) {
        switch (sweep) {
        case 0: bonds.add(mol, mol.bonds[b]); break;
        case 1: if (b < mol.atom_count) atoms.add(mol, b); break;
        case 2: if (b < mol.atom_count) add_estate(b); break;
        case 3: if (b < mol.atom_count) atoms.add_to_spread(mol, b); break;
        default: break;
        }
    }
    void after_sweep(int sweep) {
        const int32_t bond_count = mol.bond_count;
        switch (sweep) {
        case 1:
            for (int32_t i = bond_count; i < mol.atom_count; ++i) atoms.add(mol, i);
            atoms.find_centre();
            break;
        case 2: for (int32_t i = bond_count; i < mol.atom_count; ++i) add_estate(i); break;
        case 3: for (int32_t i = bond_count; i < mol.atom_count; ++i) atoms.add_to_spread(mol, i); break;
        default: break;
        }
    }
    // Without the sweeps (no atoms, or more than PEOE_SWEEP_ATOM_LIMIT).
    void run_all() {
        for (int32_t b = 0; b < mol.bond_count; ++b) bonds.add(mol, mol.bonds[b]);
        for (int32_t i = 0; i < mol.atom_count; ++i) atoms.add(mol, i);
        atoms.find_centre();
        for (int32_t i = 0; i < mol.atom_count; ++i) add_estate(i);
        for (int32_t i = 0; i < mol.atom_count; ++i) atoms.add_to_spread(mol, i);
    }
};

// A per-atom array for one of the two models: the scratch block's up to
// 1,024 atoms, a heap array above.
bool acquire_atom_array(working_array<double> &array, double *scratch, const molecule_t &mol) {
    const size_t n = mol.atom_count > 0 ? static_cast<size_t>(mol.atom_count) : 0;
    return array.acquire(scratch, SCRATCH_ATOMS, n);
}

std::span<const double> atoms_of(const working_array<double> &array, const molecule_t &mol) {
    return {array.data, mol.atom_count > 0 ? static_cast<size_t>(mol.atom_count) : 0};
}

int fill_charge_group(const molecule_t &mol, charge_values &v) {
    working_array<double> charges;
    if (!acquire_atom_array(charges, scratch_block()->atom_charges, mol)) return ZARET_ERROR_MEMORY;
    compute_peoe_charges(&mol, charges.data);
    charge_statistics(atoms_of(charges, mol), v);
    return 0;
}

int fill_estate_group(const molecule_t &mol, charge_values &v) {
    working_array<double> estate;
    if (!acquire_atom_array(estate, scratch_block()->atom_estate, mol)) return ZARET_ERROR_MEMORY;
    compute_simple_estate(&mol, estate.data);
    estate_sums sums;
    for (const double e : atoms_of(estate, mol)) sums.add(e);
    sums.write(v);
    return 0;
}

template <int Slot>
int compute_charge_descriptor(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return -1;
    charge_values v{};
    constexpr value_group group = group_of_slot[Slot];
    if constexpr (group == value_group::charges) {
        if (const int status = fill_charge_group(*mol, v); status != 0) return status;
    } else if constexpr (group == value_group::estate) {
        if (const int status = fill_estate_group(*mol, v); status != 0) return status;
    } else if constexpr (group == value_group::atoms) {
        atom_property_values(*mol, v);
    } else {
        bond_values(*mol, v);
    }
    value->d = v[Slot];
    return 0;
}

// Every descriptor of the family: category 3, DOUBLE.
constexpr family_row double_row(const char *name, const char *description, descriptor_compute_fn compute) {
    return {name, description, 3, DESC_VALUE_DOUBLE, compute};
}

constexpr family_row family[] = {
    double_row("TotalPositiveCharge", "Sum of positive PEOE charges", compute_charge_descriptor<TOTAL_POSITIVE_CHARGE>),
    double_row("TotalNegativeCharge", "Sum of negative PEOE charges", compute_charge_descriptor<TOTAL_NEGATIVE_CHARGE>),
    double_row("MaxPositiveCharge", "Maximum positive PEOE charge", compute_charge_descriptor<MAX_POSITIVE_CHARGE>),
    double_row("MaxNegativeCharge", "Maximum negative PEOE charge", compute_charge_descriptor<MAX_NEGATIVE_CHARGE>),
    double_row("ChargeRangePEOE", "Max - min PEOE charge", compute_charge_descriptor<CHARGE_RANGE>),
    double_row("MeanAbsCharge", "Mean absolute PEOE charge", compute_charge_descriptor<MEAN_ABS_CHARGE>),
    double_row("ChargeVariance", "Variance of PEOE charges", compute_charge_descriptor<CHARGE_VARIANCE>),
    double_row("RelativePositiveCharge", "Positive charge fraction", compute_charge_descriptor<RELATIVE_POSITIVE_CHARGE>),
    double_row("SumChi", "Sum of Pauling electronegativities", compute_charge_descriptor<SUM_CHI>),
    double_row("ChiPathSum", "Chi-weighted first-order path sum", compute_charge_descriptor<CHI_PATH_SUM>),
    double_row("ChiAsymmetry", "Bond electronegativity asymmetry", compute_charge_descriptor<CHI_ASYMMETRY>),
    double_row("ChiBranching", "Chi-weighted branching index", compute_charge_descriptor<CHI_BRANCHING>),
    double_row("ChiRingIndex", "Chi-weighted ring membership", compute_charge_descriptor<CHI_RING_INDEX>),
    double_row("MeanBondChi", "Mean bond electronegativity", compute_charge_descriptor<MEAN_BOND_CHI>),
    double_row("SumEState", "Sum of E-State indices", compute_charge_descriptor<SUM_ESTATE>),
    double_row("MaxEState", "Maximum E-State index", compute_charge_descriptor<MAX_ESTATE>),
    double_row("MinEState", "Minimum E-State index", compute_charge_descriptor<MIN_ESTATE>),
    double_row("EStateRange", "E-State range", compute_charge_descriptor<ESTATE_RANGE>),
    double_row("MeanEState", "Mean E-State index", compute_charge_descriptor<MEAN_ESTATE>),
    double_row("EStateVariance", "E-State variance", compute_charge_descriptor<ESTATE_VARIANCE>),
    double_row("TotalPolarizability", "Sum of atomic polarizabilities", compute_charge_descriptor<TOTAL_POLARIZABILITY>),
    double_row("TotalMolarRefractivity", "Sum of molar refractivity", compute_charge_descriptor<TOTAL_MOLAR_REFRACTIVITY>),
    double_row("MeanPolarizability", "Mean atomic polarizability", compute_charge_descriptor<MEAN_POLARIZABILITY>),
    double_row("PolMRRatio", "Polarizability/MR ratio", compute_charge_descriptor<POL_MR_RATIO>),
    double_row("HeavyPolarizability", "Heavy atom polarizability", compute_charge_descriptor<HEAVY_POLARIZABILITY>),
    double_row("ElectronicChi", "Electronic connectivity index", compute_charge_descriptor<ELECTRONIC_CHI>),
    double_row("DipoleProxy", "1D dipole moment proxy", compute_charge_descriptor<DIPOLE_PROXY>),
    double_row("ElectronicTopoSum", "Electronic topological sum", compute_charge_descriptor<ELECTRONIC_TOPO_SUM>),
    double_row("PolarSurfaceProxy", "Chi-weighted polar surface", compute_charge_descriptor<POLAR_SURFACE_PROXY>),
    double_row("ChargeSeparation", "Charge separation index", compute_charge_descriptor<CHARGE_SEPARATION>),
};

static_assert(std::size(family) == CHARGE_DESCRIPTOR_COUNT);

}  // namespace

void register_charge_descriptors() { register_family_rows(family); }

int charge_descriptors_compute_batch(const molecule_t *mol, descriptor_value_t *values) {
    if (mol == nullptr || values == nullptr) return -1;
    touch_molecule_records(mol);
    thread_scratch *scratch = scratch_block();
    working_array<double> charges, estate;
    if (!acquire_atom_array(charges, scratch->atom_charges, *mol) ||
        !acquire_atom_array(estate, scratch->atom_estate, *mol)) {
        return ZARET_ERROR_MEMORY;
    }
    independent_work work{*mol, estate.data};
    if (!compute_peoe_charges_alongside(mol, charges.data, work)) work.run_all();
    charge_values v{};
    charge_statistics(atoms_of(charges, *mol), v);
    work.estates.write(v);
    work.atoms.write(mol->atom_count, v);
    work.bonds.write(mol->bond_count, v);
    for (int slot = 0; slot < CHARGE_DESCRIPTOR_COUNT; ++slot) values[slot].d = v[slot];
    return CHARGE_DESCRIPTOR_COUNT;
}
