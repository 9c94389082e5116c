// Per-atom sphere areas, rule charges and rule logP values.
#include "descriptors/physchem/surface_rules.h"

#include <array>

#include "core/elements.h"

namespace {

// Rows 0 to 53 by atomic number; every atomic number without a row of its
// own (carbon, "*", all beyond iodine) has the carbon radius 1.70.
constexpr int RADIUS_ROWS = 54;
// Atomic numbers 5 to 53 that have no row, and 0 for "*", take this value through the fill in
// radii_by_atomic_number; radius_of also returns it for any atomic number outside 0 to 53.
constexpr double DEFAULT_RADIUS = 1.70;

// One element's two radii: cpsa feeds the charged partial surface areas, vsa the VSA bins.
// atomic_number indexes the built array, so it must stay below RADIUS_ROWS.
struct radius_row {
    int32_t atomic_number;
    double cpsa;
    double vsa;
};

// Bondi-style van der Waals radii in angstrom.
constexpr radius_row radius_rows[] = {
    {5, 1.92, 1.70},  {7, 1.55, 1.55},  {8, 1.52, 1.52},  {9, 1.47, 1.47},  {14, 2.10, 1.70}, {15, 1.80, 1.80},
    {16, 1.80, 1.80}, {17, 1.75, 1.75}, {33, 1.85, 1.70}, {34, 1.90, 1.70}, {35, 1.85, 1.85}, {53, 1.98, 1.98},
};

// Builds one radius column at compile time. The member pointer picks cpsa or vsa, every slot
// starts at 1.70, and each row then overwrites its own atomic number. Boron, for example, ends at
// 1.92 in the CPSA column and at 1.70 in the VSA column.
template <double radius_row::*Column>
constexpr std::array<double, RADIUS_ROWS> radii_by_atomic_number() {
    std::array<double, RADIUS_ROWS> radii{};
    radii.fill(DEFAULT_RADIUS);
    for (const radius_row &row : radius_rows) radii[row.atomic_number] = row.*Column;
    return radii;
}

constexpr std::array<double, RADIUS_ROWS> cpsa_radii = radii_by_atomic_number<&radius_row::cpsa>();
constexpr std::array<double, RADIUS_ROWS> vsa_radii = radii_by_atomic_number<&radius_row::vsa>();

// The two families were fitted with different roundings of 4 pi.
constexpr double CPSA_FOUR_PI = 12.5663706;
constexpr double VSA_FOUR_PI = 12.56636;

// Negative atomic numbers and those from 54 up fall back to 1.70 instead of indexing past the
// array.
double radius_of(const std::array<double, RADIUS_ROWS> &radii, int32_t atomic_number) {
    return atomic_number >= 0 && atomic_number < RADIUS_ROWS ? radii[atomic_number] : DEFAULT_RADIUS;
}

}  // namespace

// Example: oxygen, r = 1.52, gives (1.52 * 12.5663706) * 1.52, about 29.03.
double cpsa_atom_sphere_area(int32_t atomic_number) {
    const double r = radius_of(cpsa_radii, atomic_number);
    return (r * CPSA_FOUR_PI) * r;
}

double vsa_atom_sphere_area(int32_t atomic_number) {
    const double r = radius_of(vsa_radii, atomic_number);
    return (r * VSA_FOUR_PI) * r;
}

// Only listed neighbours are walked. Implicit hydrogens seed total_hydrogens from h_count, and
// each hydrogen written as an atom adds one more. Every other listed neighbour raises
// heavy_degree.
surface_atom_facts surface_facts_of(const molecule_t *mol, int32_t atom_index) {
    const atom_t &atom = mol->atoms[atom_index];
    // Brace order follows the struct: element, aromatic, heavy_degree 0, total_hydrogens,
    // next_to_n_o_f false.
    surface_atom_facts facts{atom.element, atom.aromatic != 0, 0, atom.h_count, false};
    const int32_t listed = listed_degree(atom);
    for (int k = 0; k < listed; ++k) {
        const int32_t next = mol->atoms[atom.neighbors[k]].element;
        if (next == ELEMENT_H) {
            ++facts.total_hydrogens;
        } else {
            ++facts.heavy_degree;
        }
        if (next == ELEMENT_N || next == ELEMENT_O || next == ELEMENT_F) facts.next_to_n_o_f = true;
    }
    return facts;
}

double rule_charge(const surface_atom_facts &facts) {
    switch (facts.element) {
    // Carbon is the only element whose charge reads next_to_n_o_f.
    case ELEMENT_C: return facts.next_to_n_o_f ? 0.15 : 0.02;
    case ELEMENT_N: return facts.aromatic ? -0.10 : -0.15;
    case ELEMENT_O: return -0.25;
    case ELEMENT_F: return -0.20;
    case ELEMENT_S: return -0.05;
    case ELEMENT_CL: return -0.10;
    case ELEMENT_BR: return -0.08;
    case ELEMENT_I: return -0.05;
    default: return 0.0;
    }
}

double rule_logp(const surface_atom_facts &facts) {
    switch (facts.element) {
    case ELEMENT_C: {
        // Aromaticity is tested before degree, so an aromatic carbon gets 0.13 whatever its heavy
        // degree.
        if (facts.aromatic) return 0.13;
        switch (facts.heavy_degree) {
        case 1: return 0.29;
        case 2: return 0.19;
        case 3: return 0.09;
        default: return -0.03;  // isolated or quaternary
        }
    }
    case ELEMENT_N:
        if (facts.aromatic) return -0.55;
        // Example: an aliphatic NH2 nitrogen with h_count 2 gives -1.03, and an aliphatic nitrogen
        // with no hydrogens gives -0.28.
        if (facts.total_hydrogens >= 2) return -1.03;
        return facts.total_hydrogens == 1 ? -0.54 : -0.28;
    case ELEMENT_O: return facts.total_hydrogens >= 1 ? -0.47 : -0.27;
    case ELEMENT_F: return 0.38;
    case ELEMENT_P: return 0.16;
    case ELEMENT_S: return facts.total_hydrogens >= 1 ? 0.42 : 0.29;
    case ELEMENT_CL: return 0.71;
    case ELEMENT_BR: return 0.87;
    case ELEMENT_I: return 1.15;
    default: return 0.0;
    }
}

// Each call walks the neighbours again; callers that need both rules can gather the facts once
// with surface_facts_of.
double atom_charge_proxy(const molecule_t *mol, int32_t atom_index) {
    return rule_charge(surface_facts_of(mol, atom_index));
}

double atom_logp_proxy(const molecule_t *mol, int32_t atom_index) {
    return rule_logp(surface_facts_of(mol, atom_index));
}
