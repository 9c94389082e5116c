// Volume and surface descriptors: 20 doubles of size and shape from one pass
// over the atoms, and the batch routine that gives all 20 at once.
//
// Each compute function and the batch routine take their values from the
// same tally and the same value function of the row, so the two paths agree
// bit for bit.  HallKierAlpha is the one value outside the tally: it has a
// pass of its own.
#include "descriptors/physchem/volume_surface.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#include "core/elements.h"
#include "descriptors/atom_environment.h"
#include "descriptors/families.h"
#include "descriptors/registry/family_table.h"
#include "descriptors/registry/registry.h"

namespace {

// Column defaults: the carbon values, and no Hall-Kier offset.
constexpr double DEFAULT_SURFACE_AREA = 36.32;
constexpr double DEFAULT_MCGOWAN_VOLUME = 0.1635;
constexpr double DEFAULT_MOLAR_REFRACTIVITY = 2.503;
constexpr double DEFAULT_HALL_KIER_OFFSET = 0.0;

// Implicit hydrogens (h_count) take the hydrogen row's values.
constexpr double HYDROGEN_SURFACE_AREA = 18.1;
constexpr double HYDROGEN_MCGOWAN_VOLUME = 0.0871;
constexpr double HYDROGEN_MOLAR_REFRACTIVITY = 1.057;

constexpr double FOUR_PI = 12.566370614359172;

// A table cell counts only when it is greater than 0.
double element_property(const volume_element_table &table, int32_t element, double fallback) {
    if (element < 0 || element >= VOLUME_ELEMENT_ROWS) return fallback;
    const double value = table[static_cast<size_t>(element)];
    return value > 0 ? value : fallback;
}

bool is_halogen(int32_t element) {
    return element == ELEMENT_F || element == ELEMENT_CL || element == ELEMENT_BR || element == ELEMENT_I;
}

// Listed bonds of type BOND_DOUBLE, counted up to `enough`: the bond records
// are read only as far as a rule needs them.
int count_double_bonds(const molecule_t *mol, const atom_t &atom, int enough) {
    int count = 0;
    const int32_t listed = listed_degree(atom);
    for (int k = 0; k < listed && count < enough; ++k) {
        if (mol->bonds[atom.neighbor_bonds[k]].type == BOND_DOUBLE) ++count;
    }
    return count;
}

// Ertl's fragment values for N, O, S and P; the first rule that holds decides.
double nitrogen_polar_surface(const molecule_t *mol, const atom_t &atom) {
    const int64_t hydrogens = total_hydrogens(mol, &atom);
    if (atom.aromatic) return hydrogens == 1 ? 15.79 : 12.89;
    if (atom.formal_charge > 0) {
        if (hydrogens == 3) return 27.64;
        if (hydrogens == 2) return 25.59;
        return hydrogens == 1 ? 23.79 : 16.61;
    }
    if (count_double_bonds(mol, atom, 1) > 0) return hydrogens == 1 ? 23.85 : 12.36;
    if (hydrogens == 2) return 26.03;
    return hydrogens == 1 ? 12.03 : 3.24;
}

double oxygen_polar_surface(const molecule_t *mol, const atom_t &atom) {
    if (atom.aromatic) return 13.14;
    if (atom.formal_charge < 0) return 23.06;
    if (count_double_bonds(mol, atom, 1) > 0) return 17.07;
    return total_hydrogens(mol, &atom) >= 1 ? 20.23 : 9.23;
}

double sulfur_polar_surface(const molecule_t *mol, const atom_t &atom) {
    if (atom.aromatic) return 28.24;
    const int double_bonds = count_double_bonds(mol, atom, 3);  // 3 or more: neither row
    if (double_bonds == 2) return 36.28;
    if (double_bonds == 1) return 32.09;
    return total_hydrogens(mol, &atom) >= 1 ? 38.8 : 25.3;
}

double polar_surface_of(const molecule_t *mol, const atom_t &atom) {
    switch (atom.element) {
    case ELEMENT_N: return nitrogen_polar_surface(mol, atom);
    case ELEMENT_O: return oxygen_polar_surface(mol, atom);
    case ELEMENT_S: return sulfur_polar_surface(mol, atom);
    case ELEMENT_P: return 13.59;
    default: return 0.0;
    }
}

// heavy atoms - rings - 1, plus the offsets of the heavy atoms (after the
// tables' rule only Cl, Br and I have one).
double hall_kier_alpha(const molecule_t *mol) {
    int64_t heavy_atoms = 0;
    double offsets = 0.0;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const int32_t element = mol->atoms[i].element;
        if (element == ELEMENT_H) continue;
        ++heavy_atoms;
        offsets += element_property(volume_hall_kier_alpha_offset, element, DEFAULT_HALL_KIER_OFFSET);
    }
    return static_cast<double>(heavy_atoms - int64_t{mol->ring_count} - 1) + offsets;
}

// Quotient of two sums, 0 when the divisor is not positive.
double ratio(double numerator, double divisor) { return divisor > 0 ? numerator / divisor : 0.0; }

using value_function = double (*)(const volume_surface_totals &);

struct volume_row {
    const char *name;
    const char *description;
    value_function value;  // null for HallKierAlpha, which has its own pass
};

constexpr volume_row family[] = {
    {"TotalVdWVolume", "Total van der Waals volume (McGowan)",
     [](const volume_surface_totals &t) { return t.total_volume; }},
    {"HeavyAtomVolume", "VdW volume of heavy atoms only",
     [](const volume_surface_totals &t) { return t.heavy_atom_volume; }},
    {"MolarRefractivityS", "Sum of atomic molar refractivity",
     [](const volume_surface_totals &t) { return t.molar_refractivity; }},
    {"MeanAtomicVolume", "Average volume per heavy atom",
     [](const volume_surface_totals &t) { return ratio(t.heavy_atom_volume, t.heavy_atoms); }},
    {"EffectiveRadius", "Radius of equivalent sphere",
     [](const volume_surface_totals &t) {
         return t.total_volume > 0 ? std::cbrt(t.total_volume * 3 / FOUR_PI) : 0.0;
     }},
    {"ClassicalTPSA", "Ertl polar surface area (N,O,S,P)",
     [](const volume_surface_totals &t) { return t.polar_surface; }},
    {"NonPolarSurface", "Total surface - TPSA",
     [](const volume_surface_totals &t) { return t.surface_area - t.polar_surface; }},
    {"TotalSurfaceArea", "Approximate total surface area",
     [](const volume_surface_totals &t) { return t.surface_area; }},
    {"TPSADensityS", "TPSA / Volume (BBB predictor)",
     [](const volume_surface_totals &t) { return ratio(t.polar_surface, t.total_volume); }},
    {"RelativePolarSurface", "TPSA / Total surface",
     [](const volume_surface_totals &t) { return ratio(t.polar_surface, t.surface_area); }},
    {"AromaticVolume", "Volume of aromatic atoms",
     [](const volume_surface_totals &t) { return t.aromatic_volume; }},
    {"AliphaticVolume", "Volume of aliphatic atoms",
     [](const volume_surface_totals &t) { return t.aliphatic_volume; }},
    // Both ratios divide by the heavy-atom volume, whatever the descriptions say.
    {"RingVolumeRatio", "Aromatic volume / total volume",
     [](const volume_surface_totals &t) { return ratio(t.aromatic_volume, t.heavy_atom_volume); }},
    {"SideChainVolumeRatio", "Aliphatic volume / total volume",
     [](const volume_surface_totals &t) { return ratio(t.aliphatic_volume, t.heavy_atom_volume); }},
    {"HalogenBulk", "Volume of halogen atoms",
     [](const volume_surface_totals &t) { return t.halogen_volume; }},
    {"HallKierAlpha", "Hall-Kier molecular flexibility index", nullptr},
    {"GlobularityProxy", "Surface^1.5 / Volume (shape index)",
     [](const volume_surface_totals &t) {
         return t.total_volume > 0 ? std::pow(t.surface_area, 1.5) / t.total_volume : 0.0;
     }},
    {"TerminalVolume", "Volume of terminal atoms",
     [](const volume_surface_totals &t) { return t.terminal_volume; }},
    {"BranchingVolume", "Volume of branch point atoms",
     [](const volume_surface_totals &t) { return t.branch_volume; }},
    {"StereoVolume", "Volume of chiral centers",
     [](const volume_surface_totals &t) { return t.stereo_volume; }},
};
static_assert(std::size(family) == VOLUME_DESCRIPTOR_COUNT);

template <int Slot>
int compute_volume_descriptor(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return -1;
    constexpr value_function from_totals = family[Slot].value;
    if constexpr (from_totals == nullptr) {
        value->d = hall_kier_alpha(mol);
    } else {
        volume_surface_totals totals;
        volume_surface_tally(mol, &totals);
        value->d = from_totals(totals);
    }
    return 0;
}

constexpr auto compute_functions = []<size_t... Slot>(std::index_sequence<Slot...>) {
    return std::array<descriptor_compute_fn, sizeof...(Slot)>{compute_volume_descriptor<Slot>...};
}(std::make_index_sequence<VOLUME_DESCRIPTOR_COUNT>{});

}  // namespace

double tpsa_atom_contribution(const molecule_t *mol, int32_t atom_index) {
    return polar_surface_of(mol, mol->atoms[atom_index]);
}

void volume_surface_tally(const molecule_t *mol, volume_surface_totals *totals) {
    volume_surface_totals t{};
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        const double volume = element_property(volume_mcgowan_volume, atom.element, DEFAULT_MCGOWAN_VOLUME);
        const double surface = element_property(volume_atomic_surface_area, atom.element, DEFAULT_SURFACE_AREA);
        t.molar_refractivity +=
            element_property(volume_molar_refractivity, atom.element, DEFAULT_MOLAR_REFRACTIVITY);
        if (atom.element == ELEMENT_H) {
            // A hydrogen atom is neither heavy nor terminal: it adds its
            // volume and half its surface, the half a bonded atom exposes.
            t.total_volume += volume;
            t.surface_area += 0.5 * surface;
            continue;
        }
        const double hydrogens = atom.h_count;
        t.surface_area += surface + (hydrogens * HYDROGEN_SURFACE_AREA) * 0.5;
        ++t.heavy_atoms;
        t.heavy_atom_volume += volume;
        t.molar_refractivity += hydrogens * HYDROGEN_MOLAR_REFRACTIVITY;
        t.total_volume += volume;
        t.total_volume += hydrogens * HYDROGEN_MCGOWAN_VOLUME;
        t.polar_surface += polar_surface_of(mol, atom);
        if (atom.aromatic) {
            t.aromatic_volume += volume;
        } else {
            t.aliphatic_volume += volume;
        }
        if (is_halogen(atom.element)) t.halogen_volume += volume;
        // The listed degree: hydrogen atoms written as atoms count.
        if (atom.degree == 1) {
            t.terminal_volume += volume;
        } else if (atom.degree >= 3) {
            t.branch_volume += volume;
        }
        if (atom.chirality != 0) t.stereo_volume += volume;
    }
    *totals = t;
}

void register_volume_descriptors() {
    for (int slot = 0; slot < VOLUME_DESCRIPTOR_COUNT; ++slot) {
        register_family_row({family[slot].name, family[slot].description, 4, DESC_VALUE_DOUBLE,
                             compute_functions[static_cast<size_t>(slot)]});
    }
}

int volume_descriptors_compute_batch(const molecule_t *mol, descriptor_value_t *values) {
    if (mol == nullptr || values == nullptr) return -1;
    volume_surface_totals totals;
    volume_surface_tally(mol, &totals);
    const double alpha = hall_kier_alpha(mol);
    for (int slot = 0; slot < VOLUME_DESCRIPTOR_COUNT; ++slot) {
        const value_function from_totals = family[slot].value;
        values[slot].d = from_totals == nullptr ? alpha : from_totals(totals);
    }
    return VOLUME_DESCRIPTOR_COUNT;
}
