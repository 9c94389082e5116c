// Fc fraction descriptors: 61 doubles from one profile of the molecule.
//
// The batch routine runs the profile once and evaluates every slot's
// formula; each descriptor's compute function runs the batch routine and
// hands back its own slot, so the two paths agree by construction.
#include "descriptors/constitutional/fc.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "core/elements.h"
#include "descriptors/families.h"
#include "descriptors/family_registration.h"
#include "descriptors/registry/registry.h"

namespace {

// Hybridisation classes of the first atoms are kept for the bond pass; an
// atom past these is classified again where a bond needs it.
constexpr int32_t CACHED_CLASSES = 512;

int fc_row_of(int32_t element) { return element >= 1 && element < FC_ELEMENT_ROWS ? element : 0; }

bool is_halogen_atom(int32_t element) {
    return element == ELEMENT_F || element == ELEMENT_CL || element == ELEMENT_BR || element == ELEMENT_I;
}

// What one walk over an atom's listed bonds and neighbours tells.
struct neighbour_scan {
    int doubles = 0;
    int triples = 0;
    int hydrogens = 0;        // listed neighbours that are hydrogen atoms
    int ring_neighbours = 0;  // listed neighbours in any ring
};

neighbour_scan scan_neighbours(const molecule_t *mol, const atom_t &atom) {
    neighbour_scan scan;
    const int32_t listed = listed_degree(atom);
    for (int32_t k = 0; k < listed; ++k) {
        const int32_t type = mol->bonds[atom.neighbor_bonds[k]].type;
        const atom_t &neighbour = mol->atoms[atom.neighbors[k]];
        scan.doubles += type == BOND_DOUBLE;
        scan.triples += type == BOND_TRIPLE;
        scan.hydrogens += neighbour.element == ELEMENT_H;
        scan.ring_neighbours += neighbour.ring_count > 0;
    }
    return scan;
}

// sp with a triple or two double bonds, sp2 with one double bond or an
// aromatic flag, else sp3; worked out without branches, since the classes
// of neighbouring atoms follow no pattern a branch predictor could learn.
fc_hybridisation heavy_atom_class(const neighbour_scan &scan, const atom_t &atom) {
    const int sp = (scan.triples > 0) | (scan.doubles >= 2);
    const int sp2 = (sp == 0) & ((scan.doubles == 1) | (atom.aromatic != 0));
    return static_cast<fc_hybridisation>(FC_HYB_SP3 - sp2 - 2 * sp);
}

// Heavy atoms per element row, the rows in order of first sight: the tests
// that read only the element's row are made once per row seen, for all its
// atoms at once.  Nothing to clear but two words.
template <int Rows>
struct row_histogram {
    static_assert(Rows <= 128, "two words of seen bits");
    std::array<uint64_t, 2> seen{};
    int distinct = 0;
    std::array<uint8_t, Rows> rows;
    std::array<int64_t, Rows> atoms;  // valid for the rows seen

    void add(int row) {
        const uint64_t bit = uint64_t{1} << (row & 63);
        uint64_t &word = seen[static_cast<size_t>(row >> 6)];
        if ((word & bit) == 0) {
            word |= bit;
            rows[static_cast<size_t>(distinct++)] = static_cast<uint8_t>(row);
            atoms[static_cast<size_t>(row)] = 0;
        }
        ++atoms[static_cast<size_t>(row)];
    }

    // Runs visit(row, atoms) for each row seen, in order of first sight.
    template <typename Visit>
    void for_each(Visit visit) const {
        for (int k = 0; k < distinct; ++k) {
            const int row = rows[static_cast<size_t>(k)];
            visit(row, atoms[static_cast<size_t>(row)]);
        }
    }
};

// The per-element mass sums: C, N, O, S, F, Cl, Br, I, and a slot for every
// other row, whose sum is not used.
constexpr int OTHER_ELEMENT = 8;
constexpr std::array<uint8_t, FC_ELEMENT_ROWS> element_mass_slot = [] {
    std::array<uint8_t, FC_ELEMENT_ROWS> slots{};
    slots.fill(OTHER_ELEMENT);
    slots[ELEMENT_C] = 0;
    slots[ELEMENT_N] = 1;
    slots[ELEMENT_O] = 2;
    slots[ELEMENT_S] = 3;
    slots[ELEMENT_F] = 4;
    slots[ELEMENT_CL] = 5;
    slots[ELEMENT_BR] = 6;
    slots[ELEMENT_I] = 7;
    return slots;
}();

// The atom-pass sums and the tests that depend on the atom itself (its
// flags, charge, hydrogens, neighbours and hybridisation).  Every double is
// summed in atom order; adding +0.0 for an atom a sum leaves out changes no
// bit of it.
void profile_heavy_atom(const atom_t &atom, int row, const neighbour_scan &scan, fc_hybridisation hybridisation,
                        std::array<double, OTHER_ELEMENT + 1> &element_masses, fc_counters &c) {
    const fc_element_record &r = fc_element_properties[static_cast<size_t>(row)];
    const double en = r.electronegativity;

    ++c.heavy_atoms;
    ++c.all_atoms;
    c.mass += r.mass;
    c.en_sum += en;
    c.en_mass_sum += en * r.mass;
    c.vdw_mass_sum += r.vdw_volume * r.mass;
    c.rcov_mass_sum += r.covalent_radius * r.mass;
    element_masses[element_mass_slot[static_cast<size_t>(row)]] += r.mass;
    // At and Ts carry the halogen bit but are not counted as halogen atoms here.
    c.mass_halogen += is_halogen_atom(atom.element) ? r.mass : 0.0;
    c.mass_hetero += (r.flags & FC_FLAG_HETERO) != 0 ? r.mass : 0.0;

    c.aromatic_atoms += atom.aromatic != 0;
    c.ring_atoms += atom.ring_count > 0;
    c.charged_atoms += atom.formal_charge != 0;
    c.positive_atoms += atom.formal_charge > 0;
    c.negative_atoms += atom.formal_charge < 0;
    const int donor_element = (atom.element == ELEMENT_N) | (atom.element == ELEMENT_O) | (atom.element == ELEMENT_S);
    c.donors += donor_element & ((atom.h_count > 0) | (scan.hydrogens > 0));
    c.bridge_atoms += (atom.ring_count > 0) & (atom.degree > 2) & (scan.ring_neighbours > 2);

    const int sp2 = hybridisation == FC_HYB_SP2;
    c.sp2_atoms += sp2;
    c.heavy_sp3_atoms += ((r.flags & FC_FLAG_HEAVY) != 0) & (hybridisation == FC_HYB_SP3);
    c.sp2_polar_atoms += sp2 & (en > 2.55);
}

// The tests that read only the element's row, for `atoms` heavy atoms of it.
void count_row_tests(int row, int64_t atoms, fc_counters &c) {
    const fc_element_record &r = fc_element_properties[static_cast<size_t>(row)];
    const double en = r.electronegativity;
    const bool hetero = (r.flags & FC_FLAG_HETERO) != 0;
    const bool heavy_row = (r.flags & FC_FLAG_HEAVY) != 0;
    auto count_if = [atoms](int64_t &count, bool test) {
        if (test) count += atoms;
    };
    count_if(c.halogen_atoms, is_halogen_atom(row));
    count_if(c.hetero_atoms, hetero);
    count_if(c.acceptors, row == ELEMENT_N || row == ELEMENT_O || row == ELEMENT_F || row == ELEMENT_S);
    count_if(en > 2.55 ? c.polar_atoms : c.apolar_atoms, true);
    count_if(en > c.en_mean ? c.en_above_mean_atoms : c.en_not_above_mean_atoms, true);
    count_if(c.en_high_atoms, en > 3.5);
    count_if(c.small_radius_atoms, r.covalent_radius < 0.77);
    count_if(c.large_radius_atoms, r.covalent_radius > 1.1);
    count_if(c.small_vdw_atoms, r.vdw_volume < 15);
    count_if(c.large_vdw_atoms, r.vdw_volume > 25);
    count_if(c.low_polz_atoms, r.polarizability < 1.0);
    count_if(c.high_polz_atoms, r.polarizability > 3.5);
    count_if(c.high_ea_atoms, r.electron_affinity > 2.0);
    count_if(c.low_ea_atoms, r.electron_affinity < 0.5);
    count_if(c.odd_ie_atoms, static_cast<int64_t>(r.ionization_energy) % 2 != 0);
    count_if(c.heavy_low_ie_atoms, heavy_row && r.ionization_energy < 11);
    count_if(c.even_valence_atoms, r.valence_electrons % 2 == 0);
    count_if(c.high_ox_atoms, r.max_oxidation_state >= 4);
    count_if(c.ox_en_atoms, std::abs(r.max_oxidation_state) * en > 10);
    count_if(c.metalloid_atoms, (r.flags & FC_FLAG_METALLOID) != 0);
    count_if(c.hetero_polar_atoms, hetero && en > 2.55);
    count_if(c.hetero_low_polz_atoms, hetero && r.polarizability < 1.5);
    count_if(c.nonhetero_high_ea_atoms, !hetero && r.electron_affinity > 1.0);
    count_if(c.heavy_flag_atoms, heavy_row);
}

// One bond between heavy atoms, with the classes of its two atoms.  The
// counts add booleans: bond kinds alternate with no pattern to predict.
void profile_heavy_bond(const bond_t &bond, const atom_t &first, const atom_t &second, fc_hybridisation first_class,
                        fc_hybridisation second_class, fc_counters &c) {
    const fc_element_record &r1 = fc_element_of(first.element);
    const fc_element_record &r2 = fc_element_of(second.element);
    const double delta_en = std::abs(r1.electronegativity - r2.electronegativity);
    const int polar = !(delta_en < 0.4);
    c.polar_bonds += polar;
    c.nonpolar_bonds += !polar;
    c.high_en_bonds += (r1.electronegativity > 3.0) & (r2.electronegativity > 3.0);
    c.bond_order_sum += bond.type == BOND_DOUBLE ? 2 : (bond.type == BOND_TRIPLE ? 3 : 1);

    // Aromatic and directional single bonds count as not single.
    const int multiple = bond.type != BOND_SINGLE;
    auto count_element = [&](int32_t element, int64_t &bonds, int64_t &multiple_bonds) {
        const int either = (first.element == element) | (second.element == element);
        bonds += either;
        multiple_bonds += either & multiple;
    };
    count_element(ELEMENT_C, c.bonds_c, c.multiple_bonds_c);
    count_element(ELEMENT_N, c.bonds_n, c.multiple_bonds_n);
    count_element(ELEMENT_O, c.bonds_o, c.multiple_bonds_o);
    count_element(ELEMENT_S, c.bonds_s, c.multiple_bonds_s);
    count_element(ELEMENT_P, c.bonds_p, c.multiple_bonds_p);
    const uint8_t flags = r1.flags | r2.flags;
    c.heavy_polar_bonds += ((flags & FC_FLAG_HEAVY) != 0) & polar;
    c.halogen_polar_bonds += ((flags & FC_FLAG_HALOGEN) != 0) & polar;

    // Between carbons: both sp3, or else at least one sp2 (sp with sp3 counts in neither).
    const int carbons = (first.element == ELEMENT_C) & (second.element == ELEMENT_C);
    const int both_sp3 = (first_class == FC_HYB_SP3) & (second_class == FC_HYB_SP3);
    const int any_sp2 = (first_class == FC_HYB_SP2) | (second_class == FC_HYB_SP2);
    c.c_c_bonds += carbons;
    c.c_c_sp3_bonds += carbons & both_sp3;
    c.c_c_sp2_bonds += carbons & !both_sp3 & any_sp2;
}

}  // namespace

fc_hybridisation fc_atom_hybridisation(const molecule_t *mol, const atom_t &atom) {
    if (atom.element == ELEMENT_H) return FC_HYB_NONE;
    // Only the bond types count here; the neighbours themselves are not read.
    neighbour_scan scan;
    const int32_t listed = listed_degree(atom);
    for (int32_t k = 0; k < listed; ++k) {
        const int32_t type = mol->bonds[atom.neighbor_bonds[k]].type;
        scan.doubles += type == BOND_DOUBLE;
        scan.triples += type == BOND_TRIPLE;
    }
    return heavy_atom_class(scan, atom);
}

void fc_atom_profile(const molecule_t *mol, fc_counters *counters) {
    fc_counters &c = *counters;
    c = fc_counters{};
    std::array<uint8_t, CACHED_CLASSES> classes;
    std::array<double, OTHER_ELEMENT + 1> element_masses{};
    row_histogram<FC_ELEMENT_ROWS> heavy_rows;  // element-only tests once per element
    const int32_t atom_count = mol->atom_count;

    for (int32_t i = 0; i < atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        fc_hybridisation hybridisation = FC_HYB_NONE;
        if (atom.element != ELEMENT_H) {
            const neighbour_scan scan = scan_neighbours(mol, atom);
            hybridisation = heavy_atom_class(scan, atom);
            const int row = fc_row_of(atom.element);
            profile_heavy_atom(atom, row, scan, hybridisation, element_masses, c);
            heavy_rows.add(row);
        }
        if (i < CACHED_CLASSES) classes[static_cast<size_t>(i)] = hybridisation;
    }
    c.mass_c = element_masses[0];
    c.mass_n = element_masses[1];
    c.mass_o = element_masses[2];
    c.mass_s = element_masses[3];
    c.mass_f = element_masses[4];
    c.mass_cl = element_masses[5];
    c.mass_br = element_masses[6];
    c.mass_i = element_masses[7];

    c.en_mean = c.heavy_atoms > 0 ? c.en_sum / static_cast<double>(c.heavy_atoms) : 2.55;
    heavy_rows.for_each([&](int row, int64_t atoms) { count_row_tests(row, atoms, c); });

    // Implicit hydrogens come after every heavy atom, so that the mass sums in
    // this order.  The bond pass walks beside them: its counts are apart from
    // theirs, and a large molecule's records are then read once, not twice.
    c.bond_count = mol->bond_count;
    const int32_t steps = atom_count > mol->bond_count ? atom_count : mol->bond_count;
    for (int32_t i = 0; i < steps; ++i) {
        if (i < atom_count) {
            const int32_t h = mol->atoms[i].h_count;
            c.all_atoms += h;
            c.mass += 1.008 * static_cast<double>(h);
        }
        if (i >= mol->bond_count) continue;
        const bond_t &bond = mol->bonds[i];
        const atom_t &first = mol->atoms[bond.atom_a];
        const atom_t &second = mol->atoms[bond.atom_b];
        if (first.element == ELEMENT_H || second.element == ELEMENT_H) continue;
        // Classes matter only between carbons; past the kept ones they are
        // worked out again only there.
        fc_hybridisation first_class = FC_HYB_NONE;
        fc_hybridisation second_class = FC_HYB_NONE;
        if (bond.atom_a < CACHED_CLASSES && bond.atom_b < CACHED_CLASSES) {
            first_class = static_cast<fc_hybridisation>(classes[static_cast<size_t>(bond.atom_a)]);
            second_class = static_cast<fc_hybridisation>(classes[static_cast<size_t>(bond.atom_b)]);
        } else if (first.element == ELEMENT_C && second.element == ELEMENT_C) {
            first_class = fc_atom_hybridisation(mol, first);
            second_class = fc_atom_hybridisation(mol, second);
        }
        profile_heavy_bond(bond, first, second, first_class, second_class, c);
    }
}

namespace {

// --- Slot formulas ------------------------------------------------------

using fc_formula = double (*)(const fc_counters &);

// d(x): x when positive, else 1 (a divisor that cannot be zero).
double d(double x) { return x > 0 ? x : 1.0; }

// Part / d(Whole), the form of most slots.
template <auto Part, auto Whole>
double per(const fc_counters &c) {
    return static_cast<double>(c.*Part) / d(static_cast<double>(c.*Whole));
}
// Part / Whole when Whole is positive, else 0.
template <auto Part, auto Whole>
double share(const fc_counters &c) {
    return c.*Whole > 0 ? static_cast<double>(c.*Part) / static_cast<double>(c.*Whole) : 0.0;
}

using C = fc_counters;
constexpr auto HEAVY = &C::heavy_atoms;

struct family_row {
    const char *name;
    const char *description;
    fc_formula formula;
};

// Registration order, which is also the batch slot order.
constexpr family_row family[] = {
    {"FcC", "Carbon MW fraction", per<&C::mass_c, &C::mass>},
    {"FcN", "Nitrogen MW fraction", per<&C::mass_n, &C::mass>},
    {"FcO", "Oxygen MW fraction", per<&C::mass_o, &C::mass>},
    {"FcS", "Sulfur MW fraction", per<&C::mass_s, &C::mass>},
    {"FcF", "Fluorine MW fraction", per<&C::mass_f, &C::mass>},
    {"FcCl", "Chlorine MW fraction", per<&C::mass_cl, &C::mass>},
    {"FcBr", "Bromine MW fraction", per<&C::mass_br, &C::mass>},
    {"FcI", "Iodine MW fraction", per<&C::mass_i, &C::mass>},
    {"FcHalo", "Combined halogen MW fraction", per<&C::mass_halogen, &C::mass>},
    {"FcHetero", "Heteroatom MW fraction", per<&C::mass_hetero, &C::mass>},
    {"FcPolar", "Fraction of atoms with EN > C", per<&C::polar_atoms, HEAVY>},
    {"FcApolar", "Fraction of atoms with EN <= C", per<&C::apolar_atoms, HEAVY>},
    {"FcENAboveAvg", "Atoms with EN above molecule avg", per<&C::en_above_mean_atoms, HEAVY>},
    {"FcENBelowAvg", "Atoms with EN below molecule avg", per<&C::en_not_above_mean_atoms, HEAVY>},
    {"FcENHigh", "Fraction with EN > 3.5", per<&C::en_high_atoms, HEAVY>},
    {"FcCSp3", "Fraction of C-C sp3 bonds", per<&C::c_c_sp3_bonds, &C::c_c_bonds>},
    {"FcCSp2", "Fraction of C-C bonds with an sp2 carbon", per<&C::c_c_sp2_bonds, &C::c_c_bonds>},
    {"FcUnpol", "Fraction of bonds with EN difference < 0.4", per<&C::nonpolar_bonds, &C::bond_count>},
    {"FcPol", "Fraction of bonds with EN difference >= 0.4", per<&C::polar_bonds, &C::bond_count>},
    {"FcSumPolAt", "Total EN per heavy atom", per<&C::en_sum, HEAVY>},
    {"FcSumPolMW", "Total EN / MW", per<&C::en_sum, &C::mass>},
    {"FcBondAt", "Total bond order per atom", per<&C::bond_order_sum, &C::all_atoms>},
    {"FcBondN", "Non-single bonds on N", share<&C::multiple_bonds_n, &C::bonds_n>},
    {"FcBondO", "Non-single bonds on O", share<&C::multiple_bonds_o, &C::bonds_o>},
    {"FcBondC", "Non-single bonds on C", share<&C::multiple_bonds_c, &C::bonds_c>},
    {"FcBondS", "Non-single bonds on S", share<&C::multiple_bonds_s, &C::bonds_s>},
    {"FcBondP", "Non-single bonds on P", share<&C::multiple_bonds_p, &C::bonds_p>},
    {"FcHBDonors", "Fraction of N, O, S atoms carrying H", per<&C::donors, HEAVY>},
    {"FcHBAcceptors", "Fraction of N, O, F, S atoms", per<&C::acceptors, HEAVY>},
    {"FcAromaticAtoms", "Fraction of aromatic atoms", per<&C::aromatic_atoms, HEAVY>},
    {"FcRingAtoms", "Fraction of ring atoms", per<&C::ring_atoms, HEAVY>},
    {"FcBridgeAtoms", "Ring atoms with more than 2 ring neighbors", per<&C::bridge_atoms, HEAVY>},
    {"FcChargedAtoms", "Fraction of atoms with formal charge", per<&C::charged_atoms, HEAVY>},
    {"FcSmallR", "Fraction covalent radius < 0.77", per<&C::small_radius_atoms, HEAVY>},
    {"FcLargeR", "Fraction covalent radius > 1.1", per<&C::large_radius_atoms, HEAVY>},
    {"FcLowPolz", "Fraction polarizability < 1.0", per<&C::low_polz_atoms, HEAVY>},
    {"FcHighPolz", "Fraction polarizability > 3.5", per<&C::high_polz_atoms, HEAVY>},
    {"FcHighEA", "Fraction electron affinity > 2.0", per<&C::high_ea_atoms, HEAVY>},
    {"FcLowEA", "Fraction electron affinity < 0.5", per<&C::low_ea_atoms, HEAVY>},
    {"FcSmallVdW", "Fraction VdW volume < 15", per<&C::small_vdw_atoms, HEAVY>},
    {"FcLargeVdW", "Fraction VdW volume > 25", per<&C::large_vdw_atoms, HEAVY>},
    {"FcENMW", "EN-weighted MW fraction", per<&C::en_mass_sum, &C::mass>},
    {"FcENBonded", "Bonds with both EN > 3.0", per<&C::high_en_bonds, &C::bond_count>},
    {"FcVdWMW", "VdW-volume-weighted MW fraction", per<&C::vdw_mass_sum, &C::mass>},
    {"FcRcovMW", "Covalent-radius-weighted MW fraction", per<&C::rcov_mass_sum, &C::mass>},
    {"FcHighOxState", "Fraction max ox state >= 4", per<&C::high_ox_atoms, HEAVY>},
    {"FcMetalloid", "Fraction of metalloid atoms", per<&C::metalloid_atoms, HEAVY>},
    {"FcHETpol", "Heteroatoms with EN > C", per<&C::hetero_polar_atoms, HEAVY>},
    {"FcHALpol", "Halogens with polar bonds", share<&C::halogen_polar_bonds, &C::halogen_atoms>},
    {"FcHeavyPol", "Polar bonds per atom of Z >= 10", share<&C::heavy_polar_bonds, &C::heavy_flag_atoms>},
    {"FcSp3HeavyAtoms", "sp3 heavy atoms fraction", per<&C::heavy_sp3_atoms, &C::heavy_flag_atoms>},
    {"FcSp2ENAboveAvg", "sp2 atoms with EN > avg", per<&C::sp2_polar_atoms, &C::sp2_atoms>},
    {"FcIEOdd", "Atoms with odd int(IE)", per<&C::odd_ie_atoms, HEAVY>},
    {"FcEvenValence", "Atoms with even valence electron count", per<&C::even_valence_atoms, HEAVY>},
    {"FcNonHeteroHighEA", "Non-heteroatoms with EA > 1.0", per<&C::nonhetero_high_ea_atoms, HEAVY>},
    {"FcHeavyLowIE", "Atoms of Z >= 10 with IE < 11", share<&C::heavy_low_ie_atoms, &C::heavy_flag_atoms>},
    {"FcHeteroLowPolz", "Heteroatoms with polarizability < 1.5", per<&C::hetero_low_polz_atoms, &C::hetero_atoms>},
    {"FcOxENAbove", "Ox state * EN > 10", per<&C::ox_en_atoms, HEAVY>},
    {"FcFormalNonZero", "Non-zero formal charge", per<&C::charged_atoms, HEAVY>},
    {"FcFormalPos", "Positive formal charge", per<&C::positive_atoms, HEAVY>},
    {"FcFormalNeg", "Negative formal charge", per<&C::negative_atoms, HEAVY>},
};
static_assert(std::size(family) == FC_DESCRIPTOR_COUNT);

// Each slot's formula called directly, so the batch compiles to straight code.
void write_values(const fc_counters &c, descriptor_value_t *values) {
    [&]<int... Slot>(std::integer_sequence<int, Slot...>) {
        ((values[Slot].d = family[Slot].formula(c)), ...);
    }(std::make_integer_sequence<int, FC_DESCRIPTOR_COUNT>{});
}

template <int Slot>
int compute_fc(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return -1;
    descriptor_value_t values[FC_DESCRIPTOR_COUNT];
    fc_descriptors_compute_batch(mol, values);
    value->d = values[Slot].d;
    return 0;
}

constexpr auto compute_functions = []<int... Slot>(std::integer_sequence<int, Slot...>) {
    return std::array<descriptor_compute_fn, FC_DESCRIPTOR_COUNT>{compute_fc<Slot>...};
}(std::make_integer_sequence<int, FC_DESCRIPTOR_COUNT>{});

}  // namespace

int fc_descriptors_compute_batch(const molecule_t *mol, descriptor_value_t *values) {
    if (mol == nullptr || values == nullptr) return -1;
    fc_counters counters;
    fc_atom_profile(mol, &counters);
    write_values(counters, values);
    return FC_DESCRIPTOR_COUNT;
}

void register_fc_descriptors() {
    for (size_t k = 0; k < std::size(family); ++k) {
        register_family_descriptor(family[k].name, family[k].description, 2, DESC_VALUE_DOUBLE, compute_functions[k]);
    }
}
