// Ratio descriptors: 60 doubles from one tally of the molecule.
//
// Every slot is one formula over the tally.  The batch routine tallies once
// and evaluates all formulas; a compute function tallies and evaluates its
// own formula, the same code, so the two paths agree bit for bit.
#include "descriptors/constitutional/ratio.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <utility>

#include "core/elements.h"
#include "descriptors/atom_environment.h"
#include "descriptors/families.h"
#include "descriptors/family_registration.h"
#include "descriptors/registry/registry.h"

namespace {

// --- Per-element tables (atomic numbers 0 to 53) -------------------------

constexpr int RATIO_TABLE_ROWS = 54;

// Source rows for the per-element tables. table_of writes each field into an array indexed by
// atomic_number, so every atomic_number listed here must be below RATIO_TABLE_ROWS.
struct listed_element {
    int atomic_number;
    int valence_electrons;
    double ionization_energy;  // eV
    double vdw_radius;         // Å
    double mass;
    double electronegativity;  // Pauling
};

// The elements with values; every other atomic number takes carbon's.
constexpr listed_element listed[] = {
    {1, 1, 13.598, 1.2, 1.008, 2.2},      {5, 3, 8.298, 1.92, 10.811, 2.04},
    {6, 4, 11.26, 1.7, 12.011, 2.55},     {7, 5, 14.534, 1.55, 14.007, 3.04},
    {8, 6, 13.618, 1.52, 15.999, 3.44},   {9, 7, 17.422, 1.47, 18.998, 3.98},
    {14, 4, 8.151, 2.1, 28.086, 1.9},     {15, 5, 10.486, 1.8, 30.974, 2.19},
    {16, 6, 10.36, 1.8, 32.065, 2.58},    {17, 7, 12.967, 1.75, 35.453, 3.16},
    {33, 5, 9.815, 1.85, 74.922, 2.18},   {34, 6, 9.752, 1.9, 78.96, 2.55},
    {35, 7, 11.814, 1.85, 79.904, 2.96},  {53, 7, 10.451, 1.98, 126.904, 2.66},
};

// Builds at compile time an array of 54 entries that is zero except at the listed atomic numbers.
// values_of later reads those zeros as "no value".
template <typename T, typename Field>
constexpr std::array<T, RATIO_TABLE_ROWS> table_of(Field field) {
    std::array<T, RATIO_TABLE_ROWS> table{};
    for (const listed_element &e : listed) table[static_cast<size_t>(e.atomic_number)] = field(e);
    return table;
}

constexpr auto ratio_valence_electrons = table_of<int32_t>([](const listed_element &e) { return e.valence_electrons; });
constexpr auto ratio_ionization_energy = table_of<double>([](const listed_element &e) { return e.ionization_energy; });
constexpr auto ratio_vdw_radius = table_of<double>([](const listed_element &e) { return e.vdw_radius; });
constexpr auto ratio_atomic_mass = table_of<double>([](const listed_element &e) { return e.mass; });
constexpr auto ratio_electronegativity = table_of<double>([](const listed_element &e) { return e.electronegativity; });
// Read only for N, O, P and S.
constexpr std::array<int32_t, RATIO_TABLE_ROWS> ratio_lone_pairs = [] {
    std::array<int32_t, RATIO_TABLE_ROWS> table{};
    table[ELEMENT_N] = 1;
    table[ELEMENT_O] = 2;
    table[ELEMENT_P] = 1;
    table[ELEMENT_S] = 2;
    return table;
}();

// What an implicit hydrogen adds: the hydrogen values, and the volume of a
// sphere of radius 1.2.
constexpr double HYDROGEN_MASS = 1.008;
// These equal the hydrogen row of listed, so an implicit hydrogen adds to the sums what a listed
// hydrogen atom adds. Unlike a listed hydrogen, it never moves en_min or en_max.
constexpr double HYDROGEN_EN = 2.2;
constexpr double HYDROGEN_IE = 13.598;
constexpr double HYDROGEN_VOLUME = 7.23822947387136;

// 4/3 x 3.14159265359, multiplied in this order.
constexpr double sphere_volume(double r) { return r * 4.188790204786667 * r * r; }

// One atom's values with the carbon defaults filled in: a table entry of 0
// holds no value.
struct element_values {
    double electronegativity;
    double mass;
    double valence_electrons;
    double ionization_energy;
    double volume;
};

// Takes the table entry for z, or carbon's value where the entry is 0. An unlisted element such as
// z = 11 thus gets mass 12.011, electronegativity 2.55, 4 valence electrons and the volume of a
// 1.7 sphere, about 20.58. Row 0 gets carbon's values too.
constexpr element_values values_of(int z) {
    auto pick = [z](const auto &table, auto fallback) {
        return table[static_cast<size_t>(z)] != 0 ? table[static_cast<size_t>(z)] : fallback;
    };
    return {pick(ratio_electronegativity, 2.55), pick(ratio_atomic_mass, 12.011),
            static_cast<double>(pick(ratio_valence_electrons, 4)), pick(ratio_ionization_energy, 11.26),
            sphere_volume(pick(ratio_vdw_radius, 1.7))};
}

// Resolved once at compile time, so each atom in the tally needs one array lookup instead of five
// fallback tests.
constexpr std::array<element_values, RATIO_TABLE_ROWS> resolved_values = [] {
    std::array<element_values, RATIO_TABLE_ROWS> rows{};
    for (int z = 0; z < RATIO_TABLE_ROWS; ++z) rows[static_cast<size_t>(z)] = values_of(z);
    return rows;
}();

// Atomic numbers outside 1 to 53 ("*" included) are read as carbon.
const element_values &element_values_of(int32_t element) {
    return resolved_values[element >= 1 && element < RATIO_TABLE_ROWS ? element : ELEMENT_C];
}

// Size of the stack cache of heavy degrees in ratio_tally. Larger molecules still work, but each
// bond end at index 512 or above pays a neighbour recount.
constexpr int32_t CACHED_DEGREES = 512;

// Stereo up and down single bonds count as single here, both for the conjugation test and for
// rotatable bonds.
bool is_plain_single(int32_t type) { return type == BOND_SINGLE || type == BOND_UP || type == BOND_DOWN; }

// One walk over an atom's listed bonds and neighbours.
struct neighbour_scan {
    int doubles = 0;
    int triples = 0;
    int plain_singles = 0;
    int hydrogens = 0;     // listed neighbours that are hydrogen atoms
    int heavy_degree = 0;  // listed neighbours that are not
};

// Walks the first listed_degree entries of neighbor_bonds and neighbors with the same index k.
// Entry k's bond type and entry k's neighbour element are read together.
neighbour_scan scan_neighbours(const molecule_t *mol, const atom_t &atom) {
    neighbour_scan scan;
    const int32_t listed = listed_degree(atom);
    for (int32_t k = 0; k < listed; ++k) {
        const int32_t type = mol->bonds[atom.neighbor_bonds[k]].type;
        scan.doubles += type == BOND_DOUBLE;
        scan.triples += type == BOND_TRIPLE;
        scan.plain_singles += is_plain_single(type);
        scan.hydrogens += mol->atoms[atom.neighbors[k]].element == ELEMENT_H;
    }
    // Only listed hydrogen neighbours are taken away; implicit hydrogens in h_count were never in
    // the list. A methyl carbon listed with one carbon neighbour has heavy degree 1 and so counts
    // as terminal.
    scan.heavy_degree = listed - scan.hydrogens;
    return scan;
}

// Polar surface contribution of a nitrogen, oxygen or sulfur atom.
double polar_surface(const atom_t &atom, bool has_double, int64_t hydrogens) {
    switch (atom.element) {
    case ELEMENT_N:
        if (atom.aromatic != 0) return hydrogens > 0 ? 15.79 : 12.89;
        if (has_double) return hydrogens > 0 ? 12.36 : 3.01;
        if (hydrogens >= 2) return 26.03;
        if (hydrogens == 1) return 12.03;
        return hydrogens == 0 ? 3.24 : 0.0;
    case ELEMENT_O:
        if (has_double) return 17.07;
        return hydrogens > 0 ? 20.23 : 9.23;
    case ELEMENT_S: return 25.3;
    default: return 0.0;
    }
}

// Called only for atoms that are not hydrogen. Elements outside the switch, such as boron, silicon
// and "*", count only as heavy atoms and hetero atoms in the first block.
void tally_heavy_atom(const atom_t &atom, const element_values &v, const neighbour_scan &scan, ratio_counters &c) {
    ++c.heavy_atoms;
    switch (atom.element) {
    case ELEMENT_C:
        ++c.carbon_atoms;
        ++c.lipophilic_atoms;
        break;
    case ELEMENT_N:
    case ELEMENT_O:
    case ELEMENT_S:
    case ELEMENT_P:
        if (atom.element == ELEMENT_N) ++c.nitrogen_atoms;
        if (atom.element == ELEMENT_O) ++c.oxygen_atoms;
        if (atom.element == ELEMENT_S) ++c.sulfur_atoms;
        if (atom.element == ELEMENT_P) {
            ++c.phosphorus_atoms;  // no share of the polar mass
        } else {
            c.polar_mass += v.mass;
        }
        ++c.hetero_atoms;
        ++c.polar_atoms;
        // The index is in range, because only N, O, S and P reach this line.
        c.lone_pairs += ratio_lone_pairs[static_cast<size_t>(atom.element)];
        break;
    case ELEMENT_F:
    case ELEMENT_CL:
    case ELEMENT_BR:
    case ELEMENT_I:
        if (atom.element == ELEMENT_F) ++c.fluorine_atoms;
        if (atom.element == ELEMENT_CL) ++c.chlorine_atoms;
        if (atom.element == ELEMENT_BR) ++c.bromine_atoms;
        if (atom.element == ELEMENT_I) ++c.iodine_atoms;
        ++c.halogen_atoms;
        ++c.hetero_atoms;
        ++c.lipophilic_atoms;
        c.halogen_mass += v.mass;
        break;
    default:
        ++c.hetero_atoms;  // "*" included
        break;
    }

    const int doubles = scan.doubles;
    const int triples = scan.triples;
    // A carbon's listed neighbours plus hydrogens decide as well: two make
    // it sp (the middle of C=C=C), three sp2.
    const bool carbon = atom.element == ELEMENT_C;
    const int64_t coordination = int64_t{atom.degree} + atom.h_count;
    // The aromatic flag wins over bond types. Otherwise a triple bond or a two-coordinate carbon
    // makes sp, and a double bond or a three-coordinate carbon makes sp2. So a nitrile N is sp, a
    // carbonyl O is sp2, and a non-carbon with only single bonds is sp3.
    if (atom.aromatic != 0) {
        ++c.aromatic_atoms;
        ++c.sp2_atoms;
        // Each aromatic atom adds one pi electron, so six aromatic atoms joined by BOND_AROMATIC
        // bonds give 6. tally_bond adds 2 more for any bond typed double, whether or not it is
        // flagged aromatic.
        c.pi_electrons += 1;
    } else if (triples > 0 || (carbon && coordination == 2)) {
        ++c.sp_atoms;
    } else if (doubles > 0 || (carbon && coordination == 3)) {
        ++c.sp2_atoms;
    } else {
        ++c.sp3_atoms;
    }

    if (atom.ring_count > 0) {
        ++c.ring_atoms;
        // An atom in two or more rings counts as fused. Every non-carbon ring atom counts as a
        // hetero ring atom.
        c.fused_ring_atoms += atom.ring_count >= 2;
        c.hetero_ring_atoms += !carbon;
    }
    if (atom.formal_charge != 0) {
        ++c.charged_atoms;
        c.positive_atoms += atom.formal_charge > 0;
        c.negative_atoms += atom.formal_charge < 0;
    }

    const bool n_or_o = atom.element == ELEMENT_N || atom.element == ELEMENT_O;
    // Sulfur adds polar surface but is never a donor or acceptor. Phosphorus adds none of the
    // three, though the switch above counts it as polar.
    if (n_or_o || atom.element == ELEMENT_S) {
        // Total hydrogens are the implicit h_count plus the listed hydrogen neighbours, so a donor
        // is found however its hydrogens are written.
        const int64_t hydrogens = int64_t{atom.h_count} + scan.hydrogens;  // total hydrogens
        if (n_or_o) {
            ++c.acceptors;
            c.donors += hydrogens > 0;
        }
        c.tpsa += polar_surface(atom, doubles > 0, hydrogens);
    }

    // Degree classes and conjugation as added booleans: they follow no
    // pattern from one atom to the next that a branch predictor could learn.
    const int32_t e = atom.element;
    const int branch = scan.heavy_degree >= 3;
    c.terminal_atoms += scan.heavy_degree <= 1;
    c.linker_atoms += scan.heavy_degree == 2;
    c.branch_atoms += branch;
    // Buried atoms are heavy atoms with three or more heavy neighbours. Their totals, polar_atoms
    // and lipophilic_atoms, come from the same element sets in the switch above, so each buried
    // count is at most its total.
    c.buried_polar_atoms += branch & ((e == ELEMENT_N) | (e == ELEMENT_O) | (e == ELEMENT_P) | (e == ELEMENT_S));
    c.buried_lipophilic_atoms += branch & ((e == ELEMENT_C) | (e == ELEMENT_F) | (e == ELEMENT_CL) |
                                           (e == ELEMENT_BR) | (e == ELEMENT_I));
    c.chiral_carbons += carbon & (atom.chirality != 0);
    // Conjugation is tested locally: an aromatic atom, or one with both a plain single and a
    // double bond, such as the middle carbon of C=C-C. Triple bonds are not considered.
    c.conjugated_atoms += (atom.aromatic != 0) | ((scan.plain_singles > 0) & (doubles > 0));

    // Implicit hydrogens, each with the hydrogen values.
    const int64_t h = atom.h_count;
    const double hd = static_cast<double>(h);
    // Implicit hydrogens join all_atoms and hydrogen_atoms but not heavy_atoms. CH4 written as one
    // carbon with h_count 4 has ChiRange 0, because min and max both stay 2.55.
    c.all_atoms += h;
    c.hydrogen_atoms += h;
    c.mass += HYDROGEN_MASS * hd;
    c.hydrogen_mass += HYDROGEN_MASS * hd;
    c.en_sum += HYDROGEN_EN * hd;
    c.en_square_sum += (HYDROGEN_EN * hd) * HYDROGEN_EN;
    c.valence_electrons += hd;
    c.ie_sum += HYDROGEN_IE * hd;
    c.vdw_volume += HYDROGEN_VOLUME * hd;
}

// heavy_degree_of is the cached lookup from ratio_tally. It is called only after both end atoms
// are known not to be hydrogen, so cache slots of hydrogen atoms, which are never written, are
// never read.
template <typename HeavyDegree>
void tally_bond(const molecule_t *mol, const bond_t &bond, HeavyDegree heavy_degree_of, ratio_counters &c) {
    // Every type other than double, triple and aromatic counts as single, up, down and any other
    // type included.
    switch (bond.type) {
    case BOND_DOUBLE:
        ++c.double_bonds;
        c.pi_electrons += 2;
        break;
    case BOND_TRIPLE:
        ++c.triple_bonds;
        c.pi_electrons += 2;  // as for a double bond
        break;
    case BOND_AROMATIC: break;
    default: ++c.single_bonds; break;
    }
    // A bond typed double but flagged aromatic counts both here and in double_bonds.
    c.aromatic_bonds += bond.type == BOND_AROMATIC || bond.aromatic != 0;
    c.ring_bonds += bond.in_ring != 0;
    if (is_plain_single(bond.type) && bond.in_ring == 0) {
        const atom_t &a = mol->atoms[bond.atom_a];
        const atom_t &b = mol->atoms[bond.atom_b];
        // In butane with implicit hydrogens, the middle C-C bond joins two carbons of heavy degree
        // 2 and is rotatable. The two end bonds each touch a methyl of heavy degree 1 and are not,
        // which gives 1 rotatable bond.
        c.rotatable_bonds += a.element != ELEMENT_H && b.element != ELEMENT_H && heavy_degree_of(bond.atom_a) > 1 &&
                             heavy_degree_of(bond.atom_b) > 1;
    }
}

// A ring not flagged aromatic is saturated unless one of its listed bonds
// is a double or triple bond.
bool is_saturated(const molecule_t *mol, const ring_t &ring) {
    // ring.size is clamped to 0..MAX_RING_SIZE, and bond indices failing valid_bond are skipped.
    // The loop therefore stays inside the arrays, and such entries never make a ring unsaturated.
    const int32_t entries = ring.size < 0 ? 0 : (ring.size > MAX_RING_SIZE ? MAX_RING_SIZE : ring.size);
    for (int32_t i = 0; i < entries; ++i) {
        const int32_t b = ring.bonds[i];
        if (valid_bond(mol, b) && (mol->bonds[b].type == BOND_DOUBLE || mol->bonds[b].type == BOND_TRIPLE)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Resets every counter, then walks atoms, then bonds, then rings. The atom walk must come first
// because it fills the heavy-degree cache that the bond walk reads. Every formula reads only these
// counters, so one tally serves all slots.
void ratio_tally(const molecule_t *mol, ratio_counters *counters) {
    ratio_counters &c = *counters;
    c = ratio_counters{};
    // The minimum starts above any table value, so the first atom sets it. en_max starts at 0, and
    // every resolved electronegativity is positive. An empty molecule keeps both starting values.
    c.en_min = 999;
    // Heavy degrees of the first atoms are kept for the rotatable-bond test;
    // an atom past these is counted again where a bond needs it.
    std::array<uint8_t, CACHED_DEGREES> heavy_degrees;
    // Indices below CACHED_DEGREES read the byte stored during the atom walk. Other indices are
    // recounted with count_heavy_neighbors each time a bond needs them.
    auto heavy_degree_of = [&](int32_t index) {
        return index < CACHED_DEGREES ? int{heavy_degrees[static_cast<size_t>(index)]}
                                      : count_heavy_neighbors(mol, &mol->atoms[index]);
    };

    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        // Every listed atom, hydrogens included, adds its table values here. Implicit hydrogens
        // are added later, inside tally_heavy_atom.
        const element_values &v = element_values_of(atom.element);
        ++c.all_atoms;
        c.en_sum += v.electronegativity;
        c.en_square_sum += v.electronegativity * v.electronegativity;
        c.mass += v.mass;
        c.valence_electrons += v.valence_electrons;
        c.ie_sum += v.ionization_energy;
        c.vdw_volume += v.volume;
        if (v.electronegativity > c.en_max) c.en_max = v.electronegativity;
        if (v.electronegativity < c.en_min) c.en_min = v.electronegativity;
        // Listed hydrogen atoms get no neighbour scan and no heavy tally, and their own h_count is
        // not read.
        if (atom.element == ELEMENT_H) {
            ++c.hydrogen_atoms;
            c.hydrogen_mass += v.mass;
        } else {
            const neighbour_scan scan = scan_neighbours(mol, atom);
            // Stored as a byte. Only non-hydrogen atoms below index 512 get an entry.
            if (i < CACHED_DEGREES) heavy_degrees[static_cast<size_t>(i)] = static_cast<uint8_t>(scan.heavy_degree);
            tally_heavy_atom(atom, v, scan, c);
        }
    }

    c.bonds = mol->bond_count;
    for (int32_t b = 0; b < mol->bond_count; ++b) tally_bond(mol, mol->bonds[b], heavy_degree_of, c);

    c.rings = mol->ring_count;
    for (int32_t r = 0; r < mol->ring_count; ++r) {
        const ring_t &ring = mol->rings[r];
        // An aromatic ring is never also counted as saturated. A non-aromatic ring with a double
        // or triple bond counts in neither, so the aromatic and saturated ring fractions can sum
        // to less than 1.
        if (ring.aromatic != 0) {
            ++c.aromatic_rings;
        } else if (is_saturated(mol, ring)) {
            ++c.saturated_rings;
        }
    }
}

namespace {

// --- Slot formulas ------------------------------------------------------

using R = ratio_counters;
using ratio_formula = double (*)(const R &);

// z(a, b): a / b when b is positive, else 0.
double z(double a, double b) { return b > 0 ? a / b : 0.0; }
// Both counts become doubles before the guard, so a zero or negative integer denominator also
// gives 0.
double z(int64_t a, int64_t b) { return z(static_cast<double>(a), static_cast<double>(b)); }

// Part and Whole are pointers to ratio_counters members. Their types decide whether the integer or
// the double z is called.
template <auto Part, auto Whole>
double ratio(const R &c) {
    return z(c.*Part, c.*Whole);
}

// N plus O over heavy atoms. Sulfur and phosphorus are left out here, though the tally counts them
// as polar.
double polar_atom_ratio(const R &c) { return z(c.nitrogen_atoms + c.oxygen_atoms, c.heavy_atoms); }
double mean_electronegativity(const R &c) { return z(c.en_sum, static_cast<double>(c.all_atoms)); }
// No test for an empty molecule: 0 - 999 gives -999.
double chi_range(const R &c) { return c.en_max - c.en_min; }
// Mean of squares minus the square of the mean, over all atoms with implicit hydrogens included.
// The result is clamped at 0, since rounding in the subtraction can leave a tiny negative when all
// values are equal.
double chi_variance(const R &c) {
    if (c.all_atoms <= 0) return 0.0;
    const double m = mean_electronegativity(c);
    const double v = c.en_square_sum / static_cast<double>(c.all_atoms) - m * m;
    return v > 0 ? v : 0.0;
}
// Divides the electronegativity range by the mean. With the mean at 0, which only an empty
// molecule gives, it returns 0 instead of dividing the -999 range.
double hardness_index(const R &c) {
    const double m = mean_electronegativity(c);
    return m > 0.001 ? (c.en_max - c.en_min) / m : 0.0;
}
double chi_mass_ratio(const R &c) { return z(c.en_sum, c.mass); }
// The weighted sum is an integer before the division.
double unsaturation(const R &c) { return z(3 * c.triple_bonds + 2 * c.double_bonds, c.bonds); }
// Ranges from -1 to 1. Two cations and one anion give (2 - 1) / 3 = 0.333.
double charge_balance(const R &c) { return z(c.positive_atoms - c.negative_atoms, c.charged_atoms); }
double mean_ionization_potential(const R &c) { return z(c.ie_sum, static_cast<double>(c.all_atoms)); }
// The numerator holds the valence electrons of every atom, hydrogens included, while the
// denominator counts heavy atoms only. CH4 with implicit hydrogens gives (4 + 4) / 1 = 8.
double valence_density(const R &c) { return z(c.valence_electrons, static_cast<double>(c.heavy_atoms)); }
// bonds counts every listed bond, including bonds to listed hydrogens, while heavy_atoms leaves
// hydrogens out. Benzene written without hydrogens gives (6 - 6 + 1) / 6 = 0.1667.
double cyclomatic_density(const R &c) { return z(c.bonds - c.heavy_atoms + 1, c.heavy_atoms); }
double nitrogen_oxygen_balance(const R &c) { return z(c.nitrogen_atoms, c.nitrogen_atoms + c.oxygen_atoms); }
// 999 stands for "no hydrophilic atom at all" beside lipophilic ones.
double hydrophobic_hydrophilic_ratio(const R &c) {
    const int64_t p = c.nitrogen_atoms + c.oxygen_atoms + c.sulfur_atoms + c.phosphorus_atoms;
    const int64_t q = c.carbon_atoms + c.halogen_atoms;
    // Six carbons and one chlorine beside one oxygen give 7 / 1 = 7. With no N, O, S or P, any
    // carbon or halogen gives 999, and none gives 0.
    if (p > 0) return static_cast<double>(q) / static_cast<double>(p);
    return q > 0 ? 999.0 : 0.0;
}
double acyclic_bond_fraction(const R &c) { return z(c.bonds - c.ring_bonds, c.bonds); }
double pi_electron_density(const R &c) { return z(c.pi_electrons, static_cast<double>(c.heavy_atoms)); }
double heavy_atom_density(const R &c) { return z(static_cast<double>(c.heavy_atoms), c.mass); }
double shape_index(const R &c) {
    // The +1 keeps the divisor at 1 or more, so an acyclic molecule gets its plain terminal count.
    // Hexane gives 2 / 1 = 2.
    return static_cast<double>(c.terminal_atoms) / static_cast<double>(c.ring_atoms + 1);
}
// Scaled by 100 after the division. The mass test guards the outer division, and unsaturation
// itself returns 0 when there are no bonds.
double unsaturation_density(const R &c) { return c.mass > 0 ? (unsaturation(c) / c.mass) * 100 : 0.0; }

// A row local to this file: name, description and formula. Compute functions are built from the
// table by slot instead of being stored in it.
struct family_row {
    const char *name;
    const char *description;
    ratio_formula formula;
};

// Registration order, which is also the batch slot order.
constexpr family_row family[] = {
    {"CarbonHeavyRatio", "Carbon atoms / heavy atoms", ratio<&R::carbon_atoms, &R::heavy_atoms>},
    {"HeteroHeavyRatio", "Heteroatoms / heavy atoms", ratio<&R::hetero_atoms, &R::heavy_atoms>},
    {"HydrogenCarbonRatio", "Hydrogens / carbon atoms", ratio<&R::hydrogen_atoms, &R::carbon_atoms>},
    {"HalogenTotalRatio", "Halogens / total atoms", ratio<&R::halogen_atoms, &R::all_atoms>},
    {"PolarAtomRatio", "(N+O) / heavy atoms", polar_atom_ratio},
    {"Sp3Fraction", "sp3 carbons / heavy atoms", ratio<&R::sp3_atoms, &R::heavy_atoms>},
    {"Sp2Fraction", "sp2 atoms / heavy atoms", ratio<&R::sp2_atoms, &R::heavy_atoms>},
    {"SpFraction", "sp atoms / heavy atoms", ratio<&R::sp_atoms, &R::heavy_atoms>},
    {"AromaticFraction", "Aromatic atoms / heavy atoms", ratio<&R::aromatic_atoms, &R::heavy_atoms>},
    {"RingAtomFraction", "Ring atoms / heavy atoms", ratio<&R::ring_atoms, &R::heavy_atoms>},
    {"MeanElectronegativity", "Mean electronegativity over all atoms", mean_electronegativity},
    {"ChiRange", "Max - min electronegativity", chi_range},
    {"ChiVariance", "Electronegativity variance over all atoms", chi_variance},
    {"HardnessIndex", "Chi range / mean chi", hardness_index},
    {"ChiMassRatio", "Total chi / molecular weight", chi_mass_ratio},
    {"DoubleBondFraction", "Double bonds / total bonds", ratio<&R::double_bonds, &R::bonds>},
    {"TripleBondFraction", "Triple bonds / total bonds", ratio<&R::triple_bonds, &R::bonds>},
    {"RotatableFraction", "Rotatable bonds / total bonds", ratio<&R::rotatable_bonds, &R::bonds>},
    {"RingBondFraction", "Ring bonds / total bonds", ratio<&R::ring_bonds, &R::bonds>},
    {"UnsaturationIndex", "Weighted unsaturation", unsaturation},
    {"ChargedFraction", "Charged atoms / heavy atoms", ratio<&R::charged_atoms, &R::heavy_atoms>},
    {"ChargeBalance", "Charge asymmetry index", charge_balance},
    {"MeanIonizationPotential", "Average first IP (eV)", mean_ionization_potential},
    {"ValenceDensity", "Valence electrons / heavy atoms", valence_density},
    {"DonorFraction", "H-bond donors / heavy atoms", ratio<&R::donors, &R::heavy_atoms>},
    {"AcceptorFraction", "H-bond acceptors / heavy atoms", ratio<&R::acceptors, &R::heavy_atoms>},
    {"DonorAcceptorRatio", "H-bond donors / acceptors", ratio<&R::donors, &R::acceptors>},
    {"TerminalFraction", "Terminal atoms / heavy atoms", ratio<&R::terminal_atoms, &R::heavy_atoms>},
    {"BranchFraction", "Branch atoms / heavy atoms", ratio<&R::branch_atoms, &R::heavy_atoms>},
    {"TopoComplexity", "Cyclomatic complexity density", cyclomatic_density},
    {"NitrogenOxygenBalance", "N / (N+O) balance", nitrogen_oxygen_balance},
    {"SulfurHeteroFraction", "S / heteroatoms", ratio<&R::sulfur_atoms, &R::hetero_atoms>},
    {"FluoroHalogenFraction", "F / halogens", ratio<&R::fluorine_atoms, &R::halogen_atoms>},
    {"ChlorineHalogenFraction", "Cl / halogens", ratio<&R::chlorine_atoms, &R::halogen_atoms>},
    {"HydrophobicHydrophilicRatio", "(C+Hal) / (N+O+S+P)", hydrophobic_hydrophilic_ratio},
    {"AromaticBondFraction", "Aromatic bonds / total bonds", ratio<&R::aromatic_bonds, &R::bonds>},
    {"AcyclicBondFraction", "Acyclic bonds / total bonds", acyclic_bond_fraction},
    {"SingleBondFraction", "Single bonds / total bonds", ratio<&R::single_bonds, &R::bonds>},
    {"RotatableDensity", "Rotatable bonds / heavy atoms", ratio<&R::rotatable_bonds, &R::heavy_atoms>},
    {"PiElectronDensity", "Pi electrons / heavy atoms", pi_electron_density},
    {"HalogenMassFraction", "Halogen mass / MW", ratio<&R::halogen_mass, &R::mass>},
    {"HydrogenMassFraction", "Hydrogen mass / MW", ratio<&R::hydrogen_mass, &R::mass>},
    {"PolarMassFraction", "(N+O+S) mass / MW", ratio<&R::polar_mass, &R::mass>},
    {"HeavyAtomDensity", "Heavy atoms / MW", heavy_atom_density},
    {"SpecificVolume", "VdW volume / MW", ratio<&R::vdw_volume, &R::mass>},
    {"LinkerAtomFraction", "Degree-2 atoms / heavy atoms", ratio<&R::linker_atoms, &R::heavy_atoms>},
    {"CoreAtomFraction", "Degree-3+ atoms / heavy atoms", ratio<&R::branch_atoms, &R::heavy_atoms>},
    {"ShapeIndex1", "Terminal / (ring atoms + 1)", shape_index},
    {"GraphCompactness", "Cyclomatic / heavy atoms", cyclomatic_density},
    {"ChiralCarbonFraction", "Chiral carbons / carbon atoms", ratio<&R::chiral_carbons, &R::carbon_atoms>},
    {"FusedRingAtomFraction", "Fused ring atoms / ring atoms", ratio<&R::fused_ring_atoms, &R::ring_atoms>},
    {"HeteroInRingFraction", "Ring heteroatoms / ring atoms", ratio<&R::hetero_ring_atoms, &R::ring_atoms>},
    {"AromaticRingFraction", "Aromatic rings / total rings", ratio<&R::aromatic_rings, &R::rings>},
    {"SaturatedRingFraction", "Saturated rings / total rings", ratio<&R::saturated_rings, &R::rings>},
    {"ConjugatedAtomFraction", "Conjugated atoms / heavy atoms", ratio<&R::conjugated_atoms, &R::heavy_atoms>},
    {"LonePairDensity", "Lone pairs / heavy atoms", ratio<&R::lone_pairs, &R::heavy_atoms>},
    {"BuriedPolarFraction", "Buried polar / total polar", ratio<&R::buried_polar_atoms, &R::polar_atoms>},
    {"BuriedLipophilicFraction", "Buried lipophilic / total lipophilic",
     ratio<&R::buried_lipophilic_atoms, &R::lipophilic_atoms>},
    {"PolarSurfaceDensity", "TPSA / VdW volume", ratio<&R::tpsa, &R::vdw_volume>},
    {"UnsaturationDensity", "Unsaturation / MW", unsaturation_density},
};
// This count sizes compute_functions and the batch output. Adding or removing a row without
// changing RATIO_DESCRIPTOR_COUNT fails to compile.
static_assert(std::size(family) == RATIO_DESCRIPTOR_COUNT);

template <int Slot>
int compute_ratio(const molecule_t *mol, descriptor_value_t *value) {
    // Each call runs a full ratio_tally for one formula. The batch routine tallies once for every
    // slot.
    if (mol == nullptr || value == nullptr) return -1;
    ratio_counters counters;
    ratio_tally(mol, &counters);
    value->d = family[Slot].formula(counters);
    return 0;
}

}  // namespace

// Exported under its own name. TopoComplexity and GraphCompactness both register this one
// function, so they compute the same value.
int ratio_cyclomatic_density(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return -1;
    ratio_counters counters;
    ratio_tally(mol, &counters);
    value->d = cyclomatic_density(counters);
    return 0;
}

namespace {

// One compute function per slot, but the two cyclomatic-density names share one.
constexpr auto compute_functions = []<int... Slot>(std::integer_sequence<int, Slot...>) {
    // Compares formula pointers at compile time. Slots whose formula is cyclomatic_density get
    // ratio_cyclomatic_density, and every other slot gets its own compute_ratio instance.
    return std::array<descriptor_compute_fn, RATIO_DESCRIPTOR_COUNT>{
        (family[Slot].formula == cyclomatic_density ? ratio_cyclomatic_density : compute_ratio<Slot>)...};
}(std::make_integer_sequence<int, RATIO_DESCRIPTOR_COUNT>{});

}  // namespace

// values must hold RATIO_DESCRIPTOR_COUNT entries, which are filled in family order. Returns that
// count on success and -1 for a null molecule or array.
int ratio_descriptors_compute_batch(const molecule_t *mol, descriptor_value_t *values) {
    if (mol == nullptr || values == nullptr) return -1;
    ratio_counters counters;
    ratio_tally(mol, &counters);
    // Expands to one assignment per slot, with each slot index fixed at compile time.
    [&]<int... Slot>(std::integer_sequence<int, Slot...>) {
        ((values[Slot].d = family[Slot].formula(counters)), ...);
    }(std::make_integer_sequence<int, RATIO_DESCRIPTOR_COUNT>{});
    return RATIO_DESCRIPTOR_COUNT;
}

void register_ratio_descriptors() {
    // Registers in table order; compute_functions[k] pairs with family[k] through the same index.
    for (size_t k = 0; k < std::size(family); ++k) {
        register_family_descriptor(family[k].name, family[k].description, 1, DESC_VALUE_DOUBLE, compute_functions[k]);
    }
}
