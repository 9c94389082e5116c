// Energy proxy descriptors.
//
// The 30 values fall into three groups: sixteen read the sums and counts of
// energy_profile; four are the Hansen-like terms; the rest walk the atoms
// (and once the bonds) themselves, several of them taking the atom index as
// a one-dimensional coordinate, so they change when the same molecule is
// written in another atom order.  A group fills all of its values at once; a
// descriptor's compute function runs its own group, the batch routine runs
// all three, so both paths make the same additions in the same order.
#include "descriptors/physchem/energy.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "core/elements.h"
#include "descriptors/atom_environment.h"
#include "descriptors/families.h"
#include "descriptors/physchem/wildman_crippen.h"
#include "descriptors/registry/family_table.h"

namespace {

// Each enumerator is the index into energy_values and the position in family[]. group_of_slot also
// relies on their order: everything up to HYDRATION_ENERGY_INDEX is profile, and HANSEN_DISPERSION
// to COHESIVE_ENERGY_DENSITY is hansen. Inserting or moving an enumerator therefore shifts both
// the output slots and the group ranges.
enum energy_slot : int {
    BORN_ENERGY_POTENTIAL, LOCAL_DIPOLE_POTENTIAL, DIELECTRIC_SATURATION, POLARIZABILITY_VOLUME,
    MOLAR_REFRACTIVITY_ENERGY, TOTAL_IONIZATION_POTENTIAL, TOTAL_ELECTRON_AFFINITY, CHEMICAL_HARDNESS,
    ELECTROPHILICITY_INDEX, ABSOLUTE_ELECTRONEGATIVITY, CAVITY_ENERGY_PROXY, HYDROPHOBIC_SURFACE_DENSITY,
    HYDRATION_ENERGY_INDEX, AMPHIPHILIC_MOMENT, CARBON_SCALE_ENTROPY, HANSEN_DISPERSION, HANSEN_POLAR,
    HANSEN_HBOND, COHESIVE_ENERGY_DENSITY, HLB, LINEAR_CENTER_OF_MASS, LINEAR_CENTER_OF_POLARITY,
    LINEAR_MOMENT_OF_INERTIA, POLAR_DISTRIBUTION_SPREAD, MASS_DISTRIBUTION_ASYMMETRY, ROTATIONAL_FREEDOM_COST,
    RIGIDITY_PENALTY, KIER_FLEXIBILITY, TERMINAL_MASS_FRACTION, FOLDING_POTENTIAL,
};

using energy_values = std::array<double, ENERGY_DESCRIPTOR_COUNT>;

enum class value_group : uint8_t { profile, hansen, atom_walk };

// Gives profile to slots 0 to 12 plus HLB, ROTATIONAL_FREEDOM_COST and RIGIDITY_PENALTY (16
// slots), and hansen to slots 15 to 18. The remaining 10 slots fall to atom_walk:
// AMPHIPHILIC_MOMENT, CARBON_SCALE_ENTROPY, slots 20 to 24, and 27 to 29.
constexpr std::array<value_group, ENERGY_DESCRIPTOR_COUNT> group_of_slot = [] {
    std::array<value_group, ENERGY_DESCRIPTOR_COUNT> group{};
    for (int slot = 0; slot < ENERGY_DESCRIPTOR_COUNT; ++slot) {
        if (slot <= HYDRATION_ENERGY_INDEX || slot == HLB || slot == ROTATIONAL_FREEDOM_COST || slot == RIGIDITY_PENALTY) {
            group[slot] = value_group::profile;
        } else if (slot >= HANSEN_DISPERSION && slot <= COHESIVE_ENERGY_DENSITY) {
            group[slot] = value_group::hansen;
        } else {
            group[slot] = value_group::atom_walk;
        }
    }
    return group;
}();

// --- Lookups --------------------------------------------------------------

double electronegativity_of(int32_t element) { return energy_properties_of(element).electronegativity; }
double mass_of(int32_t element) { return energy_properties_of(element).atomic_mass; }

// Element classes as bit sets over atomic numbers below 64, tested without
// branches: the walks below add class members' terms as 0 or the term, so
// the order of the elements along the atom list costs no mispredictions.
constexpr uint64_t element_bits(std::initializer_list<int32_t> elements) {
    uint64_t bits = 0;
    // The shift is defined only for elements 0 to 63. In this constexpr use, a larger element
    // stops compilation.
    for (const int32_t element : elements) bits |= uint64_t{1} << element;
    return bits;
}
constexpr uint64_t POLAR_ELEMENTS = element_bits({ELEMENT_N, ELEMENT_O, ELEMENT_F, ELEMENT_S});
constexpr uint64_t HYDROPHOBIC_ELEMENTS = element_bits({ELEMENT_C, ELEMENT_CL, ELEMENT_BR, ELEMENT_I});

bool in_class(int32_t element, uint64_t members) {
    // The cast turns a negative element into a large unsigned value, so it fails the < 64 test as
    // well. For example, bromine (35) reads bit 35 of HYDROPHOBIC_ELEMENTS.
    return static_cast<uint32_t>(element) < 64 && ((members >> element) & 1) != 0;
}
bool is_polar_element(int32_t element) { return in_class(element, POLAR_ELEMENTS); }
bool is_hydrophobic_element(int32_t element) { return in_class(element, HYDROPHOBIC_ELEMENTS); }

// --- The profile ------------------------------------------------------------

void profile_values(const energy_profile &p, energy_values &v) {
    v[BORN_ENERGY_POTENTIAL] = p.born_sum;
    v[LOCAL_DIPOLE_POTENTIAL] = p.bond_electronegativity_difference_sum;
    // Polar heavy atoms per unit of the radius sum, which includes the implicit hydrogens' radii.
    // A radius sum of 0, as in an empty molecule, gives 0 rather than a division by zero.
    v[DIELECTRIC_SATURATION] = p.vdw_radius_sum > 0.0 ? p.polar_atoms / p.vdw_radius_sum : 0.0;
    v[POLARIZABILITY_VOLUME] = p.polarizability_sum;
    v[MOLAR_REFRACTIVITY_ENERGY] = p.molar_refractivity_sum;
    const double ionization = p.ionization_energy_sum;
    const double affinity = p.electron_affinity_sum;
    v[TOTAL_IONIZATION_POTENTIAL] = ionization;
    v[TOTAL_ELECTRON_AFFINITY] = affinity;
    // Conceptual DFT in the finite-difference picture: hardness (IP - EA)/2,
    // chemical potential magnitude (IP + EA)/2.
    const double hardness = (ionization - affinity) * 0.5;
    const double potential = (affinity + ionization) * 0.5;
    v[CHEMICAL_HARDNESS] = hardness;
    // potential squared over twice the hardness. For example, sums of 20 and 2 give hardness 9,
    // potential 11 and an index of 121/18, about 6.72. A hardness at or below 0.001 gives 0
    // instead of a huge or negative quotient.
    v[ELECTROPHILICITY_INDEX] = hardness > 0.001 ? potential * potential / (2.0 * hardness) : 0.0;
    v[ABSOLUTE_ELECTRONEGATIVITY] = potential;
    v[CAVITY_ENERGY_PROXY] = p.vdw_radius_sum * p.vdw_radius_sum * 0.072;  // surface tension of water, N/m
    v[HYDROPHOBIC_SURFACE_DENSITY] = p.vdw_radius_sum > 0.0 ? p.hydrophobic_atoms / p.vdw_radius_sum : 0.0;
    v[HYDRATION_ENERGY_INDEX] = p.hydration_sum;
    // Heavy polar mass over the total mass, implicit hydrogens included, scaled to 20. For
    // example, a polar mass of 16 in a total of 46 gives about 6.96.
    v[HLB] = p.mass_sum > 0.0 ? p.polar_mass_sum * 20.0 / p.mass_sum : 0.0;
    v[ROTATIONAL_FREEDOM_COST] = p.mass_sum > 0.0 ? p.rotatable_bonds * 2.479 / p.mass_sum : 0.0;  // RT at 298 K, kJ/mol
    // Rings and double bonds are added in 64 bits before the division. For example, 6 ring atoms
    // and 3 double bonds over 12 atoms (explicit plus implicit) give 0.75.
    v[RIGIDITY_PENALTY] = p.total_atoms > 0 ? static_cast<double>(int64_t{p.ring_atoms} + p.double_bonds) /
                                                  static_cast<double>(p.total_atoms)
                                            : 0.0;
}

// --- Hansen-like terms ------------------------------------------------------

double hydrogen_bond_sum(const molecule_t &mol) {
    double sum = 0.0;
    for (int32_t i = 0; i < mol.atom_count; ++i) {
        const atom_t &atom = mol.atoms[i];
        if (atom.element == ELEMENT_N || atom.element == ELEMENT_O) {
            // total_hydrogens decides the 5 or the 3. A hydroxyl oxygen plus a carbonyl oxygen
            // give 8.
            sum += total_hydrogens(&mol, &atom) > 0 ? 5.0 : 3.0;  // donor and acceptor, or acceptor only
        } else if (atom.element == ELEMENT_F) {
            sum += 3.0;
        }
    }
    return sum;
}

void hansen_values(const molecule_t &mol, energy_values &v) {
    double dispersion = 0.0, polar = 0.0;
    // The status codes are not checked. mol is a reference here, and both sums only fail on a null
    // argument.
    hansen_dispersion_sum(&mol, &dispersion);
    hansen_polar_sum(&mol, &polar);
    const double hydrogen_bond = hydrogen_bond_sum(mol);
    v[HANSEN_DISPERSION] = dispersion;
    v[HANSEN_POLAR] = polar;
    v[HANSEN_HBOND] = hydrogen_bond;
    // The sum of the three squares. For example, d = 10, p = 2 and h = 5 give 129.
    v[COHESIVE_ENERGY_DENSITY] = polar * polar + dispersion * dispersion + hydrogen_bond * hydrogen_bond;
}

// --- Walks over the atom order ------------------------------------------------

void atom_walk_values(const molecule_t &mol, energy_values &v) {
    const int32_t n = mol.atom_count;
    double hydrophobic_positions = 0.0, polar_positions = 0.0, polar_position_squares = 0.0;
    int32_t hydrophobic = 0, polar = 0, carbons = 0, heavy = 0;
    double mass = 0.0, mass_moment = 0.0, chi = 0.0, chi_moment = 0.0, terminal_mass = 0.0;
    // The first pass collects counts and first moments. The second loop needs centre_of_mass, so
    // it has to follow. Hydrogens listed as atoms take positions and masses here. Implicit
    // hydrogens do not, unlike in energy_atom_sums.
    for (int32_t i = 0; i < n; ++i) {
        const atom_t &atom = mol.atoms[i];
        const double position = i;
        // The class tests are bools, added as 0 or 1 to the counters. Positions are chosen by a
        // ternary rather than a branch.
        const bool hydrophobic_atom = is_hydrophobic_element(atom.element);
        const bool polar_atom = is_polar_element(atom.element);
        hydrophobic_positions += hydrophobic_atom ? position : 0.0;
        hydrophobic += hydrophobic_atom;
        polar_positions += polar_atom ? position : 0.0;
        polar_position_squares += polar_atom ? position * position : 0.0;
        polar += polar_atom;
        carbons += atom.element == ELEMENT_C;
        const double m = mass_of(atom.element);
        const double en = electronegativity_of(atom.element);
        mass += m;
        mass_moment += position * m;
        chi += en;
        chi_moment += position * en;
        if (atom.element != ELEMENT_H) {
            ++heavy;
            // At most one listed neighbour needs no count.
            if (listed_degree(atom) <= 1 || count_heavy_neighbors(&mol, &atom) <= 1) terminal_mass += m;
        }
    }
    // A mass-weighted mean index. For example, masses 12, 12 and 16 at positions 0, 1 and 2 give
    // 44/40 = 1.1.
    const double centre_of_mass = mass > 0.0 ? mass_moment / mass : 0.0;
    double second_moment = 0.0, third_moment = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        const double m = mass_of(mol.atoms[i].element);
        const double offset = i - centre_of_mass;
        const double square = offset * offset;
        second_moment += m * square;
        // offset cubed keeps its sign, so mass on the high-index side of the centre makes
        // third_moment positive.
        third_moment += m * (square * offset);
    }
    int32_t heavy_bonds = 0;
    // Only bonds between two listed non-hydrogen atoms count. This is the B of both kappas.
    for (int32_t b = 0; b < mol.bond_count; ++b) {
        if (mol.atoms[mol.bonds[b].atom_a].element != ELEMENT_H && mol.atoms[mol.bonds[b].atom_b].element != ELEMENT_H)
            ++heavy_bonds;
    }

    const double hydrophobic_centre = hydrophobic > 0 ? hydrophobic_positions / hydrophobic : 0.0;
    const double polar_centre = polar > 0 ? polar_positions / polar : 0.0;
    // The distance between the mean indices of the hydrophobic and the polar atoms. A class with
    // no members uses centre 0, so a molecule without polar atoms gets the hydrophobic centre
    // itself.
    v[AMPHIPHILIC_MOMENT] = std::fabs(hydrophobic_centre - polar_centre);
    // ln 12.011 is about 2.486, so six carbons give about 14.9.
    v[CARBON_SCALE_ENTROPY] = carbons * std::log(12.011);
    v[LINEAR_CENTER_OF_MASS] = centre_of_mass;
    v[LINEAR_CENTER_OF_POLARITY] = chi > 0.0 ? chi_moment / chi : 0.0;
    v[LINEAR_MOMENT_OF_INERTIA] = second_moment;
    double spread = 0.0;
    if (polar >= 2) {
        // Population variance computed as the mean of the squares minus the square of the mean.
        // For example, polar atoms at 1 and 5 give 13 - 9 = 4 and a spread of 2. Rounding can push
        // a near-zero variance below 0, which the check leaves at 0.
        const double variance = polar_position_squares / polar - polar_centre * polar_centre;
        if (variance > 0.0) spread = std::sqrt(variance);
    }
    v[POLAR_DISTRIBUTION_SPREAD] = spread;
    double skewness = 0.0;
    if (mass > 0.0) {
        const double deviation = std::sqrt(second_moment / mass);
        // Mass skewness about the centre of mass. A deviation of 0.001 or less, such as a single
        // atom, keeps it at 0 rather than dividing by almost nothing.
        if (deviation > 0.001) skewness = (third_moment / mass) / (deviation * deviation * deviation);
    }
    v[MASS_DISTRIBUTION_ASYMMETRY] = skewness;
    // Kier's kappa1 and kappa2 of the heavy-atom graph, in double: A (A-1)^2
    // overflows 32 bits from some 1,600 atoms on.
    const double a = heavy, b = heavy_bonds;
    // A is the number of heavy atoms and B the number of heavy bonds. For a four-atom chain (A =
    // 4, B = 3), kappa1 = 4·9/9 = 4 and kappa2 = 9·4/5.76 = 6.25, so the product is 25.
    const double kappa1 = heavy_bonds >= 1 ? a * ((a - 1.0) * (a - 1.0)) / (b * b) : 0.0;
    const double kappa2 =
        heavy >= 3 && heavy_bonds >= 2 ? ((a - 1.0) * (a - 1.0)) * ((a - 2.0) * (a - 2.0)) / ((0.8 * b) * (0.8 * b)) : 0.0;
    v[KIER_FLEXIBILITY] = kappa1 * kappa2;
    v[TERMINAL_MASS_FRACTION] = mass > 0.0 ? terminal_mass / mass : 0.0;
    // Positions between a quarter and three quarters of the atom order over
    // the rest; position 0 is always outer from four atoms on.
    double folding = 1.0;
    if (n > 3) {
        // For example, n = 10 gives inner = 7 - 3 + 1 = 5 and a ratio of 5/5 = 1, and n = 8 gives
        // 5/3. Up to three atoms the ratio stays 1.
        const double inner = std::floor(0.75 * n) - std::ceil(0.25 * n) + 1.0;
        folding = inner / (n - inner);
    }
    v[FOLDING_POTENTIAL] = folding;
}

// The group is chosen at compile time. A single-descriptor call runs its whole group and then
// keeps one slot. Computing all 30 values one at a time therefore reruns each group once per slot,
// which the batch routine avoids.
template <int Slot>
int compute_energy_descriptor(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return -1;
    energy_values v{};
    constexpr value_group group = group_of_slot[Slot];
    if constexpr (group == value_group::profile) {
        // Left uninitialised because energy_atom_sums zero-fills it first.
        energy_profile profile;
        energy_atom_sums(mol, &profile);
        profile_values(profile, v);
    } else if constexpr (group == value_group::hansen) {
        hansen_values(*mol, v);
    } else {
        atom_walk_values(*mol, v);
    }
    value->d = v[Slot];
    return 0;
}

// Every descriptor of the family: category 5, DOUBLE.
constexpr family_row double_row(const char *name, const char *description, descriptor_compute_fn compute) {
    return {name, description, 5, DESC_VALUE_DOUBLE, compute};
}

// Rows have to follow the energy_slot order. The static_assert checks only the count, not the
// order.
constexpr family_row family[] = {
    double_row("BornEnergyPotential", "Total Born solvation energy proxy (chi^2/r)", compute_energy_descriptor<BORN_ENERGY_POTENTIAL>),
    double_row("LocalDipolePotential", "Sum of bond electronegativity differences", compute_energy_descriptor<LOCAL_DIPOLE_POTENTIAL>),
    double_row("DielectricSaturation", "Polar atom density (n_polar/volume)", compute_energy_descriptor<DIELECTRIC_SATURATION>),
    double_row("PolarizabilityVolume", "Sum of atomic polarizabilities", compute_energy_descriptor<POLARIZABILITY_VOLUME>),
    double_row("MolarRefractivityEnergy", "Sum of atomic molar refractivity", compute_energy_descriptor<MOLAR_REFRACTIVITY_ENERGY>),
    double_row("TotalIonizationPotential", "Sum of first ionization potentials", compute_energy_descriptor<TOTAL_IONIZATION_POTENTIAL>),
    double_row("TotalElectronAffinity", "Sum of electron affinities", compute_energy_descriptor<TOTAL_ELECTRON_AFFINITY>),
    double_row("ChemicalHardness", "Global chemical hardness (IP-EA)/2", compute_energy_descriptor<CHEMICAL_HARDNESS>),
    double_row("ElectrophilicityIndex", "Global electrophilicity chi^2/2eta", compute_energy_descriptor<ELECTROPHILICITY_INDEX>),
    double_row("AbsoluteElectronegativity", "Mulliken electronegativity (IP+EA)/2", compute_energy_descriptor<ABSOLUTE_ELECTRONEGATIVITY>),
    double_row("CavityEnergyProxy", "Cavity formation cost (r^2 * gamma)", compute_energy_descriptor<CAVITY_ENERGY_PROXY>),
    double_row("HydrophobicSurfaceDensity", "Hydrophobic atoms / total radius", compute_energy_descriptor<HYDROPHOBIC_SURFACE_DENSITY>),
    double_row("HydrationEnergyIndex", "Sum of hydration free energies", compute_energy_descriptor<HYDRATION_ENERGY_INDEX>),
    double_row("AmphiphilicMoment", "Polar-hydrophobic center distance (1D)", compute_energy_descriptor<AMPHIPHILIC_MOMENT>),
    double_row("CarbonScaleEntropy", "Mass-weighted entropy proxy (C atoms)", compute_energy_descriptor<CARBON_SCALE_ENTROPY>),
    double_row("HansenDispersion", "Dispersion solubility parameter", compute_energy_descriptor<HANSEN_DISPERSION>),
    double_row("HansenPolar", "Polar solubility parameter", compute_energy_descriptor<HANSEN_POLAR>),
    double_row("HansenHBond", "H-bonding solubility parameter", compute_energy_descriptor<HANSEN_HBOND>),
    double_row("CohesiveEnergyDensity", "Total cohesive energy (d^2+p^2+h^2)", compute_energy_descriptor<COHESIVE_ENERGY_DENSITY>),
    double_row("HLB", "Hydrophilic-lipophilic balance (20*polar/total)", compute_energy_descriptor<HLB>),
    double_row("LinearCenterOfMass", "Mass-weighted center position", compute_energy_descriptor<LINEAR_CENTER_OF_MASS>),
    double_row("LinearCenterOfPolarity", "Chi-weighted center position", compute_energy_descriptor<LINEAR_CENTER_OF_POLARITY>),
    double_row("LinearMomentOfInertia", "1D moment of inertia", compute_energy_descriptor<LINEAR_MOMENT_OF_INERTIA>),
    double_row("PolarDistributionSpread", "Std dev of polar atom positions", compute_energy_descriptor<POLAR_DISTRIBUTION_SPREAD>),
    double_row("MassDistributionAsymmetry", "Skewness of mass distribution", compute_energy_descriptor<MASS_DISTRIBUTION_ASYMMETRY>),
    double_row("RotationalFreedomCost", "Entropy cost of rotatable bonds", compute_energy_descriptor<ROTATIONAL_FREEDOM_COST>),
    double_row("RigidityPenalty", "(Rings + double bonds) / atoms", compute_energy_descriptor<RIGIDITY_PENALTY>),
    double_row("KierFlexibility", "Kier kappa1*kappa2 flexibility index", compute_energy_descriptor<KIER_FLEXIBILITY>),
    double_row("TerminalMassFraction", "Mass of terminal atoms / total", compute_energy_descriptor<TERMINAL_MASS_FRACTION>),
    double_row("FoldingPotential", "Middle 50% / outer 25% atom ratio", compute_energy_descriptor<FOLDING_POTENTIAL>),
};

static_assert(std::size(family) == ENERGY_DESCRIPTOR_COUNT);

}  // namespace

// Every listed atom adds its element row to the all-atom sums, and hydrogens stop there. Heavy
// atoms then add the Born and hydration terms, their h_count implicit hydrogens with the hydrogen
// row, the polar, hydrophobic and ring counts, and their bond electronegativity differences.
void energy_atom_sums(const molecule_t *mol, energy_profile *profile) {
    // Every sum and counter starts at 0, since the loops only add to them.
    std::memset(profile, 0, sizeof *profile);
    energy_profile &p = *profile;
    // Implicit hydrogens enter the all-atom sums with the hydrogen row.
    const energy_element_properties &hydrogen = energy_properties_of(ELEMENT_H);
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        const int32_t element = atom.element;
        const energy_element_properties &e = energy_properties_of(element);
        ++p.total_atoms;
        p.vdw_radius_sum += e.vdw_radius;
        p.polarizability_sum += e.polarizability;
        p.molar_refractivity_sum += e.molar_refractivity;
        p.ionization_energy_sum += e.ionization_energy;
        p.electron_affinity_sum += e.electron_affinity;
        p.mass_sum += e.atomic_mass;
        if (element == ELEMENT_H) continue;

        const double chi = e.electronegativity;
        p.born_sum += chi * chi / e.vdw_radius;
        p.hydration_sum += e.hydration_contribution;
        const double hydrogens = atom.h_count;
        // total_atoms ends as the listed atoms plus the implicit hydrogens of the heavy atoms.
        p.total_atoms += atom.h_count;
        p.vdw_radius_sum += hydrogens * hydrogen.vdw_radius;
        p.polarizability_sum += hydrogens * hydrogen.polarizability;
        p.molar_refractivity_sum += hydrogens * hydrogen.molar_refractivity;
        p.ionization_energy_sum += hydrogens * hydrogen.ionization_energy;
        p.electron_affinity_sum += hydrogens * hydrogen.electron_affinity;
        p.mass_sum += hydrogens * hydrogen.atomic_mass;
        const bool polar = is_polar_element(element);
        p.polar_atoms += polar;
        p.polar_mass_sum += polar ? e.atomic_mass : 0.0;
        p.hydrophobic_atoms += is_hydrophobic_element(element);
        // Counts heavy atoms in at least one ring, once each, however many rings they belong to.
        p.ring_atoms += atom.ring_count > 0;
        const int32_t listed = listed_degree(atom);
        // Each bond is listed at both ends, and the j > i test keeps one direction. For example, a
        // bond between atoms 2 and 5 is added only while visiting atom 2.
        for (int k = 0; k < listed; ++k) {
            const int32_t j = atom.neighbors[k];
            const double difference = std::fabs(chi - electronegativity_of(mol->atoms[j].element));
            p.bond_electronegativity_difference_sum += j > i ? difference : 0.0;
        }
    }
    for (int32_t b = 0; b < mol->bond_count; ++b) {
        const bond_t &bond = mol->bonds[b];
        // Counts every double bond, whatever its ends. Rotatable bonds are decided by
        // is_rotatable_bond.
        p.double_bonds += bond.type == BOND_DOUBLE;
        if (is_rotatable_bond(mol, bond)) ++p.rotatable_bonds;
    }
}

int hansen_dispersion_sum(const molecule_t *mol, double *sum) {
    if (mol == nullptr || sum == nullptr) return -1;
    double total = 0.0;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const int32_t element = mol->atoms[i].element;
        // Only listed heavy atoms count. Implicit hydrogens add nothing here, unlike in the
        // profile's polarizability_sum.
        total += element != ELEMENT_H ? energy_properties_of(element).polarizability : 0.0;
    }
    *sum = total;
    return 0;
}

int hansen_polar_sum(const molecule_t *mol, double *sum) {
    if (mol == nullptr || sum == nullptr) return -1;
    double total = 0.0;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const int32_t element = mol->atoms[i].element;
        // Deviation from carbon's electronegativity, over the heteroatoms.
        const double deviation = electronegativity_of(element) - 2.55;
        // An element less electronegative than 2.55 subtracts, so the total can cancel or go
        // negative.
        total += element != ELEMENT_H && element != ELEMENT_C ? deviation : 0.0;
    }
    *sum = total;
    return 0;
}

void register_energy_descriptors() { register_family_rows(family); }

int energy_descriptors_compute_batch(const molecule_t *mol, descriptor_value_t *values) {
    if (mol == nullptr || values == nullptr) return -1;
    touch_molecule_records(mol);
    energy_values v{};
    energy_profile profile;
    energy_atom_sums(mol, &profile);
    profile_values(profile, v);
    hansen_values(*mol, v);
    atom_walk_values(*mol, v);
    // The caller's array must hold ENERGY_DESCRIPTOR_COUNT values. It is filled in energy_slot
    // order, the same order as family[].
    for (int slot = 0; slot < ENERGY_DESCRIPTOR_COUNT; ++slot) values[slot].d = v[slot];
    return ENERGY_DESCRIPTOR_COUNT;
}
