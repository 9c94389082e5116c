// Charged partial surface areas: 70 descriptors (CPSA, HBSA, LPSA and the
// polarizability, electronegativity, ionisation and affinity surfaces).
//
// The five accumulations run once per molecule and the 70 values are kept in
// the calling thread's result block, tagged with the molecule's serial; each
// value is then read from its slot.
#include "descriptors/physchem/cpsa.h"

#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>

#include "core/elements.h"
#include "core/scratch.h"
#include "descriptors/families.h"
#include "descriptors/physchem/surface_rules.h"
#include "descriptors/registry/family_table.h"

namespace {

// --- Element properties ---------------------------------------------------

struct element_properties {
    // Polarizability in cubic angstrom, as given in the table comment below; it is compared
    // against polarizability_bands.
    double polarizability;
    double electronegativity;      // Pauling
    double ionization_potential;   // eV
    double electron_affinity;      // eV
};

// Indices 0 to 53 of properties_by_atomic_number, so the largest atomic number in element_rows
// (53) must stay below this.
constexpr int PROPERTY_ROWS = 54;  // atomic numbers 0 to 53
// Every atomic number without a row of its own, "*" included.
constexpr element_properties other_element = {1.76, 2.55, 11.0, 1.0};

// One entry of the sparse table that properties_by_atomic_number expands into a dense array.
struct element_row {
    int32_t atomic_number;
    element_properties properties;
};

// Polarizabilities (cubic angstrom), Pauling electronegativities, first
// ionisation energies and electron affinities of the common elements.
constexpr element_row element_rows[] = {
    {5, {3.03, 2.04, 8.3, 0.28}},    {6, {1.76, 2.55, 11.26, 1.26}},  {7, {1.1, 3.04, 14.53, -0.07}},
    {8, {0.802, 3.44, 13.62, 1.46}}, {9, {0.557, 3.98, 17.42, 3.4}},  {14, {5.38, 1.9, 8.15, 1.39}},
    {15, {3.63, 2.19, 10.49, 0.75}}, {16, {2.9, 2.58, 10.36, 2.08}},  {17, {2.18, 3.16, 12.97, 3.61}},
    {33, {4.31, 2.18, 9.79, 0.8}},   {34, {3.77, 2.55, 9.75, 2.02}},  {35, {3.05, 2.96, 11.81, 3.36}},
    {53, {4.7, 2.66, 10.45, 3.06}},
};

// Built at compile time: every slot starts as other_element, then each listed element overwrites
// its own slot. A row whose atomic number is not below PROPERTY_ROWS would index past the array.
constexpr std::array<element_properties, PROPERTY_ROWS> properties_by_atomic_number = [] {
    std::array<element_properties, PROPERTY_ROWS> rows{};
    rows.fill(other_element);
    for (const element_row &row : element_rows) rows[row.atomic_number] = row.properties;
    return rows;
}();

// Any atomic number outside 0 to 53, negative ones included, falls back to other_element instead
// of indexing out of range.
const element_properties &properties_of(int32_t atomic_number) {
    return atomic_number >= 0 && atomic_number < PROPERTY_ROWS ? properties_by_atomic_number[atomic_number]
                                                               : other_element;
}

bool is_halogen(int32_t element) {
    return element == ELEMENT_F || element == ELEMENT_CL || element == ELEMENT_BR || element == ELEMENT_I;
}

// --- Element-property passes ----------------------------------------------

// Band edges of one property: below `low`, below `high`, the rest.
struct band_edges {
    // Values below low go to band 0; values from low up to but not including high go to band 1.
    double low;
    double high;
};

// With these edges a polarizability of 1.76 gives band 1 and 0.557 gives band 0. An
// electronegativity of exactly 3.0 gives band 2, because the upper test is strict.
constexpr band_edges polarizability_bands = {1.0, 2.5};
constexpr band_edges electronegativity_bands = {2.5, 3.0};
constexpr band_edges ionization_bands = {10.0, 12.0};
constexpr band_edges affinity_bands = {0.5, 2.0};

// Adds one atom's value to a property's four accumulators. weighted_area sums value times area,
// while sum and sum_of_squares are unweighted and feed variance. The band index picks which of the
// three band_areas gets the area.
void add_property(property_surface &surface, band_edges edges, double value, double area) {
    surface.weighted_area += value * area;
    surface.sum += value;
    surface.sum_of_squares += value * value;
    const int band = value < edges.low ? 0 : (value < edges.high ? 1 : 2);
    surface.band_areas[band] += area;
}

// --- The five passes, made as one ---------------------------------------------
//
// Each record sums its terms in atom order, whether the passes run one after
// another or, as here, side by side over each atom.

void add_charge(cpsa_charge_sums &sums, double area, double q) {
    // Every heavy atom's area goes into total_area, which the relative CPSA values divide by.
    sums.total_area += area;
    // A charge of exactly 0 fails this test and lands in the negative sums, adding its area but
    // nothing to negative_weighted.
    if (q > 0) {
        sums.positive_area += area;
        sums.positive_weighted += q * area;
    } else {
        sums.negative_area += area;
        // The negative weighted sum uses |q|, so it is never below 0, and CPSA_14 is positive
        // minus negative magnitudes.
        sums.negative_weighted += std::fabs(q) * area;
    }
    // These thresholds are strict and independent of the branch above, so q = 0.35 adds to both
    // above_0_2_area and above_0_3_area.
    if (q > 0.2) sums.above_0_2_area += area;
    if (q < -0.2) sums.below_minus_0_2_area += area;
    if (q > 0.3) sums.above_0_3_area += area;
    if (q < -0.3) sums.below_minus_0_3_area += area;
    // Charges of magnitude 0.2 or more add to neither bucket. For example q = -0.15 is weakly
    // polar, while q = 0.2 is in neither bucket.
    if (std::fabs(q) < 0.1) {
        sums.near_neutral_area += area;
    } else if (std::fabs(q) < 0.2) {
        sums.weakly_polar_area += area;
    }
}

// An N or O carrying at least one hydrogen is both donor and acceptor, so its area is counted in
// both and twice in HBSA_3. F is only ever an acceptor.
void add_hbond(hbsa_sums &sums, const surface_atom_facts &facts, double area, double q) {
    sums.total_area += area;
    const bool n_or_o = facts.element == ELEMENT_N || facts.element == ELEMENT_O;
    const bool acceptor = n_or_o || facts.element == ELEMENT_F;
    const bool donor = n_or_o && facts.total_hydrogens >= 1;
    if (donor) {
        sums.donor_area += area;
        sums.donor_weighted += q * area;
        // Every donor that is not above 0.2, zero and negative charges included, is counted as
        // weak.
        if (q > 0.2) {
            sums.strong_donor_area += area;
        } else {
            sums.weak_donor_area += area;
        }
    }
    if (acceptor) {
        sums.acceptor_area += area;
        sums.acceptor_weighted += q * area;
        if (q < -0.2) {
            sums.strong_acceptor_area += area;
        } else {
            sums.weak_acceptor_area += area;
        }
    }
    // The aromatic/aliphatic split counts each donor or acceptor atom once, even when it is both.
    if (donor || acceptor) {
        if (facts.aromatic) {
            sums.aromatic_area += area;
        } else {
            sums.aliphatic_area += area;
        }
    }
}

// The logP sign split is strict, so an atom with logP exactly 0 goes to other_logp_area. Elements
// other than C, the halogens, N, O and S add only to total_area and the logP sums.
void add_logp(lpsa_sums &sums, const surface_atom_facts &facts, double area, double logp) {
    sums.total_area += area;
    sums.logp_weighted += logp * area;
    if (logp > 0) {
        sums.positive_logp_area += area;
    } else {
        sums.other_logp_area += area;
    }
    // Carbon's area goes into both hydrophobic_area and carbon_area, and then into exactly one of
    // the aromatic or aliphatic carbon sums.
    if (facts.element == ELEMENT_C) {
        sums.hydrophobic_area += area;
        sums.carbon_area += area;
        if (facts.aromatic) {
            sums.aromatic_carbon_area += area;
        } else {
            sums.aliphatic_carbon_area += area;
        }
    } else if (is_halogen(facts.element)) {
        sums.hydrophobic_area += area;
        sums.halogen_area += area;
    } else if (facts.element == ELEMENT_N || facts.element == ELEMENT_O || facts.element == ELEMENT_S) {
        sums.hydrophilic_area += area;
        sums.heteroatom_area += area;
    }
}

// Feeds one atom into both properties of a pair with the same area. visited counts the atoms so
// that variance can turn the unweighted sums into means.
void add_property_pair(property_pair_surface_sums &sums, double first, band_edges first_edges, double second,
                       band_edges second_edges, double area) {
    ++sums.visited;
    sums.total_area += area;
    add_property(sums.first, first_edges, first, area);
    add_property(sums.second, second_edges, second, area);
}

// One record per pass. Each public accumulate function below returns one member, and
// fill_cpsa_values reads all five.
struct cpsa_sums {
    cpsa_charge_sums charge;
    hbsa_sums hbond;
    lpsa_sums logp;
    property_pair_surface_sums polarizability_en;
    property_pair_surface_sums ionization_affinity;
};

// Runs all five passes in a single walk over the atoms. Each atom's area, charge and facts are
// computed once and shared by all passes. Every record still adds its terms in atom order.
cpsa_sums accumulate_all(const molecule_t *mol) {
    cpsa_sums sums;
    // Zero-fills the whole record, including the band arrays and visited counters, before any
    // addition.
    std::memset(&sums, 0, sizeof sums);
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const int32_t element = mol->atoms[i].element;
        // Hydrogen atoms are skipped entirely, so they add to no area, count or visited counter.
        if (element == ELEMENT_H) continue;
        const surface_atom_facts facts = surface_facts_of(mol, i);
        const double area = cpsa_atom_sphere_area(element);
        const double q = rule_charge(facts);
        const element_properties &properties = properties_of(element);
        add_charge(sums.charge, area, q);
        add_hbond(sums.hbond, facts, area, q);
        add_logp(sums.logp, facts, area, rule_logp(facts));
        add_property_pair(sums.polarizability_en, properties.polarizability, polarizability_bands,
                          properties.electronegativity, electronegativity_bands, area);
        add_property_pair(sums.ionization_affinity, properties.ionization_potential, ionization_bands,
                          properties.electron_affinity, affinity_bands, area);
    }
    // A molecule with no heavy atoms returns all zeros, and every ratio and variance then reads 0.
    return sums;
}

// --- The values -------------------------------------------------------------

// A ratio whose denominator is not above 0 is 0.
double ratio(double numerator, double denominator) { return denominator > 0 ? numerator / denominator : 0.0; }

// Mean of the squares minus the square of the mean, unweighted, over at
// least two atoms.  Rounding can leave a tiny negative difference for equal
// values (benzene's electronegativities): a variance is never below 0.
double variance(const property_surface &surface, int32_t visited) {
    // Fewer than two visited atoms give 0.
    if (visited < 2) return 0.0;
    const double mean = surface.sum / visited;
    // For values 2 and 4: the mean is 3, the mean of the squares is 10, and the variance is 10 - 9
    // = 1.
    const double value = surface.sum_of_squares / visited - mean * mean;
    return value > 0 ? value : 0.0;
}

using cpsa_value_fn = double (*)(const cpsa_sums &);

// Pairs a descriptor's registered name and description with the function that derives its value
// from the accumulated sums.
struct cpsa_row {
    const char *name;
    const char *description;
    cpsa_value_fn value;
};

// Registration order.
constexpr cpsa_row cpsa_rows[] = {
    {"CPSA_1", "Total positive surface area (q>0)", [](const cpsa_sums &s) { return s.charge.positive_area; }},
    {"CPSA_2", "Total negative surface area (q<0)", [](const cpsa_sums &s) { return s.charge.negative_area; }},
    {"CPSA_3", "Partial positive surface (q>0.2)", [](const cpsa_sums &s) { return s.charge.above_0_2_area; }},
    {"CPSA_4", "Partial negative surface (q<-0.2)", [](const cpsa_sums &s) { return s.charge.below_minus_0_2_area; }},
    {"CPSA_5", "Highly positive surface (q>0.3)", [](const cpsa_sums &s) { return s.charge.above_0_3_area; }},
    {"CPSA_6", "Highly negative surface (q<-0.3)", [](const cpsa_sums &s) { return s.charge.below_minus_0_3_area; }},
    {"CPSA_7", "Near-neutral surface (|q|<0.1)", [](const cpsa_sums &s) { return s.charge.near_neutral_area; }},
    {"CPSA_8", "Weakly polar surface (0.1<|q|<0.2)", [](const cpsa_sums &s) { return s.charge.weakly_polar_area; }},
    {"CPSA_9", "Relative positive SA (pos/total)",
     [](const cpsa_sums &s) { return ratio(s.charge.positive_area, s.charge.total_area); }},
    {"CPSA_10", "Relative negative SA (neg/total)",
     [](const cpsa_sums &s) { return ratio(s.charge.negative_area, s.charge.total_area); }},
    {"CPSA_11", "Charge-weighted positive SA", [](const cpsa_sums &s) { return s.charge.positive_weighted; }},
    {"CPSA_12", "Charge-weighted negative SA", [](const cpsa_sums &s) { return s.charge.negative_weighted; }},
    {"CPSA_13", "Total charge-weighted SA",
     [](const cpsa_sums &s) { return s.charge.negative_weighted + s.charge.positive_weighted; }},
    {"CPSA_14", "Charge imbalance SA",
     [](const cpsa_sums &s) { return s.charge.positive_weighted - s.charge.negative_weighted; }},
    {"HBSA_1", "H-bond donor surface area", [](const cpsa_sums &s) { return s.hbond.donor_area; }},
    {"HBSA_2", "H-bond acceptor surface area", [](const cpsa_sums &s) { return s.hbond.acceptor_area; }},
    {"HBSA_3", "Total H-bond surface area",
     [](const cpsa_sums &s) { return s.hbond.acceptor_area + s.hbond.donor_area; }},
    {"HBSA_4", "Relative donor SA (donor/total)",
     [](const cpsa_sums &s) { return ratio(s.hbond.donor_area, s.hbond.total_area); }},
    {"HBSA_5", "Relative acceptor SA (acceptor/total)",
     [](const cpsa_sums &s) { return ratio(s.hbond.acceptor_area, s.hbond.total_area); }},
    {"HBSA_6", "Donor/acceptor SA ratio",
     [](const cpsa_sums &s) { return ratio(s.hbond.donor_area, s.hbond.acceptor_area); }},
    {"HBSA_7", "Charge-weighted donor SA", [](const cpsa_sums &s) { return s.hbond.donor_weighted; }},
    {"HBSA_8", "Charge-weighted acceptor SA", [](const cpsa_sums &s) { return s.hbond.acceptor_weighted; }},
    {"HBSA_9", "Strong H-bond donor SA (q>0.2)", [](const cpsa_sums &s) { return s.hbond.strong_donor_area; }},
    {"HBSA_10", "Strong H-bond acceptor SA (q<-0.2)", [](const cpsa_sums &s) { return s.hbond.strong_acceptor_area; }},
    {"HBSA_11", "Weak H-bond donor SA", [](const cpsa_sums &s) { return s.hbond.weak_donor_area; }},
    {"HBSA_12", "Weak H-bond acceptor SA", [](const cpsa_sums &s) { return s.hbond.weak_acceptor_area; }},
    {"HBSA_13", "Aromatic H-bond SA", [](const cpsa_sums &s) { return s.hbond.aromatic_area; }},
    {"HBSA_14", "Aliphatic H-bond SA", [](const cpsa_sums &s) { return s.hbond.aliphatic_area; }},
    {"LPSA_1", "Hydrophobic surface area (C,Hal)", [](const cpsa_sums &s) { return s.logp.hydrophobic_area; }},
    {"LPSA_2", "Hydrophilic surface area (N,O,S)", [](const cpsa_sums &s) { return s.logp.hydrophilic_area; }},
    {"LPSA_3", "Relative hydrophobic SA",
     [](const cpsa_sums &s) { return ratio(s.logp.hydrophobic_area, s.logp.total_area); }},
    {"LPSA_4", "Relative hydrophilic SA",
     [](const cpsa_sums &s) { return ratio(s.logp.hydrophilic_area, s.logp.total_area); }},
    {"LPSA_5", "LogP-weighted surface area", [](const cpsa_sums &s) { return s.logp.logp_weighted; }},
    {"LPSA_6", "Positive LogP surface (logP>0)", [](const cpsa_sums &s) { return s.logp.positive_logp_area; }},
    {"LPSA_7", "Negative LogP surface (logP<0)", [](const cpsa_sums &s) { return s.logp.other_logp_area; }},
    {"LPSA_8", "Aromatic hydrophobic SA", [](const cpsa_sums &s) { return s.logp.aromatic_carbon_area; }},
    {"LPSA_9", "Aliphatic hydrophobic SA", [](const cpsa_sums &s) { return s.logp.aliphatic_carbon_area; }},
    {"LPSA_10", "Halogen surface area", [](const cpsa_sums &s) { return s.logp.halogen_area; }},
    {"LPSA_11", "Carbon-only surface area", [](const cpsa_sums &s) { return s.logp.carbon_area; }},
    {"LPSA_12", "Heteroatom surface area", [](const cpsa_sums &s) { return s.logp.heteroatom_area; }},
    {"LPSA_13", "Amphiphilic balance (hydrophobic/hydrophilic)",
     [](const cpsa_sums &s) { return ratio(s.logp.hydrophobic_area, s.logp.hydrophilic_area); }},
    {"LPSA_14", "LogP SA asymmetry",
     [](const cpsa_sums &s) { return ratio(s.logp.positive_logp_area - s.logp.other_logp_area, s.logp.total_area); }},
    {"PSA_Pol1", "Low polarizability SA (pol<1.0)",
     [](const cpsa_sums &s) { return s.polarizability_en.first.band_areas[0]; }},
    {"PSA_Pol2", "Medium polarizability SA (1.0<=pol<2.5)",
     [](const cpsa_sums &s) { return s.polarizability_en.first.band_areas[1]; }},
    {"PSA_Pol3", "High polarizability SA (pol>=2.5)",
     [](const cpsa_sums &s) { return s.polarizability_en.first.band_areas[2]; }},
    {"PSA_Pol4", "Polarizability-weighted total SA",
     [](const cpsa_sums &s) { return s.polarizability_en.first.weighted_area; }},
    {"PSA_Pol5", "Mean polarizability per SA",
     [](const cpsa_sums &s) { return ratio(s.polarizability_en.first.weighted_area, s.polarizability_en.total_area); }},
    {"PSA_Pol6", "Polarizability SA variance",
     [](const cpsa_sums &s) { return variance(s.polarizability_en.first, s.polarizability_en.visited); }},
    {"PSA_Pol7", "Relative low-pol SA",
     [](const cpsa_sums &s) { return ratio(s.polarizability_en.first.band_areas[0], s.polarizability_en.total_area); }},
    {"PSA_Pol8", "Relative high-pol SA",
     [](const cpsa_sums &s) { return ratio(s.polarizability_en.first.band_areas[2], s.polarizability_en.total_area); }},
    {"PSA_EN1", "Low EN surface (EN<2.5)", [](const cpsa_sums &s) { return s.polarizability_en.second.band_areas[0]; }},
    {"PSA_EN2", "Medium EN surface (2.5<=EN<3.0)",
     [](const cpsa_sums &s) { return s.polarizability_en.second.band_areas[1]; }},
    {"PSA_EN3", "High EN surface (EN>=3.0)",
     [](const cpsa_sums &s) {
         // The high EN band also gets the other_element fallback, since its electronegativity of
         // 2.55 is not below 2.5 and falls in band 1. Only tabulated values of 3.0 or more reach
         // band 2.
         return s.polarizability_en.second.band_areas[2];
     }},
    {"PSA_EN4", "EN-weighted total SA", [](const cpsa_sums &s) { return s.polarizability_en.second.weighted_area; }},
    {"PSA_EN5", "Mean EN per SA",
     [](const cpsa_sums &s) {
         // Area-weighted mean: two atoms of area 1 and 3 with EN 2 and 3 give (2 + 9) / 4 = 2.75,
         // unlike the unweighted mean used by variance.
         return ratio(s.polarizability_en.second.weighted_area, s.polarizability_en.total_area);
     }},
    {"PSA_EN6", "EN SA variance",
     [](const cpsa_sums &s) { return variance(s.polarizability_en.second, s.polarizability_en.visited); }},
    {"PSA_IP1", "Low IP surface area (IP<10eV)",
     [](const cpsa_sums &s) { return s.ionization_affinity.first.band_areas[0]; }},
    {"PSA_IP2", "Medium IP surface area (10<=IP<12)",
     [](const cpsa_sums &s) { return s.ionization_affinity.first.band_areas[1]; }},
    {"PSA_IP3", "High IP surface area (IP>=12eV)",
     [](const cpsa_sums &s) { return s.ionization_affinity.first.band_areas[2]; }},
    {"PSA_IP4", "IP-weighted total SA", [](const cpsa_sums &s) { return s.ionization_affinity.first.weighted_area; }},
    {"PSA_IP5", "Mean IP per SA",
     [](const cpsa_sums &s) {
         // Zero heavy atoms leave total_area at 0, and ratio then returns 0 instead of dividing.
         return ratio(s.ionization_affinity.first.weighted_area, s.ionization_affinity.total_area);
     }},
    {"PSA_IP6", "IP SA variance",
     [](const cpsa_sums &s) { return variance(s.ionization_affinity.first, s.ionization_affinity.visited); }},
    {"PSA_IP7", "Relative low-IP SA",
     [](const cpsa_sums &s) {
         // Fraction of heavy-atom area whose ionization value is below 10.
         return ratio(s.ionization_affinity.first.band_areas[0], s.ionization_affinity.total_area);
     }},
    {"PSA_EA1", "Low EA surface (EA<0.5eV)",
     [](const cpsa_sums &s) { return s.ionization_affinity.second.band_areas[0]; }},
    {"PSA_EA2", "Medium EA surface (0.5<=EA<2.0)",
     [](const cpsa_sums &s) { return s.ionization_affinity.second.band_areas[1]; }},
    {"PSA_EA3", "High EA surface (EA>=2.0eV)",
     [](const cpsa_sums &s) { return s.ionization_affinity.second.band_areas[2]; }},
    {"PSA_EA4", "EA-weighted total SA", [](const cpsa_sums &s) { return s.ionization_affinity.second.weighted_area; }},
    {"PSA_EA5", "Mean EA per SA",
     [](const cpsa_sums &s) {
         // Electron affinities can be negative (the table holds -0.07), so this mean can be below
         // 0.
         return ratio(s.ionization_affinity.second.weighted_area, s.ionization_affinity.total_area);
     }},
    {"PSA_EA6", "Relative high-EA SA",
     [](const cpsa_sums &s) {
         // The high band holds affinities of 2.0 or more.
         return ratio(s.ionization_affinity.second.band_areas[2], s.ionization_affinity.total_area);
     }},
    {"PSA_EA7", "EA SA variance",
     [](const cpsa_sums &s) { return variance(s.ionization_affinity.second, s.ionization_affinity.visited); }},
};

// The slot count is the table length; row k is read from slot k.
constexpr int CPSA_VALUE_COUNT = static_cast<int>(std::size(cpsa_rows));
// Adding or removing a row breaks both asserts until thread_scratch::cpsa is resized to match.
static_assert(CPSA_VALUE_COUNT == 70);
static_assert(std::is_same_v<decltype(thread_scratch::cpsa), result_block<CPSA_VALUE_COUNT>>);

// Computes every value from one accumulation into values[0] to values[69], in table order. It
// returns 0 for every molecule.
int fill_cpsa_values(const molecule_t *mol, descriptor_value_t *values) {
    const cpsa_sums sums = accumulate_all(mol);
    for (int k = 0; k < CPSA_VALUE_COUNT; ++k) values[k].d = cpsa_rows[k].value(sums);
    return 0;
}

// The calling thread's block, holding this molecule's values.
const descriptor_value_t *cpsa_refresh(const molecule_t *mol, int *status) {
    // The block belongs to the calling thread, so concurrent threads do not share cached values.
    result_block<CPSA_VALUE_COUNT> &block = scratch_block()->cpsa;
    *status = refresh_result_block(block, mol, fill_cpsa_values);
    // On a nonzero status the caller gets null and no values.
    return *status == 0 ? block.values : nullptr;
}

// The rows in registration order, each reading its slot of the block.
constexpr auto family = []<int... Slot>(std::integer_sequence<int, Slot...>) {
    // Every row is registered under category 4 as a double. Its compute function is
    // compute_from_block instantiated with cpsa_refresh and the row's index. All 70 descriptors of
    // one molecule therefore share one accumulation through the thread's block.
    return std::array<family_row, sizeof...(Slot)>{family_row{cpsa_rows[Slot].name, cpsa_rows[Slot].description, 4,
                                                              DESC_VALUE_DOUBLE,
                                                              compute_from_block<cpsa_refresh, Slot>}...};
}(std::make_integer_sequence<int, CPSA_VALUE_COUNT>{});

}  // namespace

// Each of these entry points runs the full five-pass accumulation and keeps one record. They do
// not use or update the thread's block.
void cpsa_accumulate(const molecule_t *mol, cpsa_charge_sums *sums) { *sums = accumulate_all(mol).charge; }
void hbsa_accumulate(const molecule_t *mol, hbsa_sums *sums) { *sums = accumulate_all(mol).hbond; }
void lpsa_accumulate(const molecule_t *mol, lpsa_sums *sums) { *sums = accumulate_all(mol).logp; }

void polarizability_en_surface_accumulate(const molecule_t *mol, property_pair_surface_sums *sums) {
    *sums = accumulate_all(mol).polarizability_en;
}

void ionization_affinity_surface_accumulate(const molecule_t *mol, property_pair_surface_sums *sums) {
    *sums = accumulate_all(mol).ionization_affinity;
}

// Registers the 70 rows in cpsa_rows order. A name the registry refuses is dropped as in the other
// families.
void register_cpsa_descriptors() { register_family_rows(family); }
