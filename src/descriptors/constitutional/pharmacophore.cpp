// Pharmacophore and drug-likeness descriptors: pharmacophore feature counts,
// rule-of-five and lead-likeness violations, a CNS multiparameter score and
// surface proxies, with the complexity and ring-topology descriptors of
// complexity.cpp.  Four counts are the MQN family's functions.  Sp3Fraction
// and HeteroatomCount are tried too; the ratio and atom-count families hold
// those names first, so the registry keeps theirs.
#include "descriptors/constitutional/pharmacophore.h"

#include <cstdint>
#include <iterator>

#include "core/elements.h"
#include "core/molecule.h"
#include "descriptors/atom_environment.h"
#include "descriptors/constitutional/complexity.h"
#include "descriptors/constitutional/mqn.h"
#include "descriptors/families.h"
#include "descriptors/registry/family_table.h"

namespace {

bool is_nitrogen_or_oxygen(const atom_t &atom) { return atom.element == ELEMENT_N || atom.element == ELEMENT_O; }

// Donor: N or O carrying hydrogens; acceptor: any N or O.
bool is_donor(const atom_scope &scope, const atom_t &atom) {
    return is_nitrogen_or_oxygen(atom) && total_hydrogens(scope, atom) >= 1;
}

// A non-aromatic carbon without double or triple bonds whose neighbours are
// all carbon or hydrogen.
bool is_lipophilic_centre(const atom_scope &scope, const atom_t &atom) {
    if (atom.element != ELEMENT_C || atom.aromatic != 0) return false;
    const molecule_t *mol = scope.mol;
    const int32_t listed = listed_degree(atom);
    for (int32_t k = 0; k < listed; ++k) {
        const int32_t type = mol->bonds[atom.neighbor_bonds[k]].type;
        const int32_t neighbour = mol->atoms[atom.neighbors[k]].element;
        if (type == BOND_DOUBLE || type == BOND_TRIPLE) return false;
        if (neighbour != ELEMENT_C && neighbour != ELEMENT_H) return false;
    }
    return true;
}

// A listed neighbour of one of the given elements that is an oxo atom.
template <int32_t... Elements>
bool has_oxo_neighbour_of(const molecule_t *mol, const atom_t &atom) {
    const int32_t listed = listed_degree(atom);
    for (int32_t k = 0; k < listed; ++k) {
        const atom_t &neighbour = mol->atoms[atom.neighbors[k]];
        if (((neighbour.element == Elements) || ...) && is_oxo_atom(mol, &neighbour)) return true;
    }
    return false;
}

// A nitrogen that can take a proton at pH 7: uncharged or negative, not a
// pyrrole-type NH, not next to a C=O, S=O or N=O, and either carrying
// hydrogens, or an amine or imine, or a pyridine-type ring nitrogen.
bool is_basic_nitrogen(const atom_scope &scope, const atom_t &atom) {
    if (atom.element != ELEMENT_N || atom.formal_charge > 0) return false;
    const int64_t hydrogens = total_hydrogens(scope, atom);
    const bool aromatic = atom.aromatic != 0;
    if (aromatic && hydrogens >= 1) return false;
    if (has_oxo_neighbour_of<ELEMENT_C, ELEMENT_S, ELEMENT_N>(scope.mol, atom)) return false;
    if (hydrogens >= 1) return true;
    const int heavy = heavy_degree(scope, atom);
    return aromatic ? heavy == 2 : heavy <= 3;
}

// An oxide anion, or an OH on a carbonyl, phosphoryl or sulfonyl atom.
bool is_acidic_oxygen(const atom_scope &scope, const atom_t &atom) {
    if (atom.element != ELEMENT_O) return false;
    if (atom.formal_charge == -1) return true;
    return total_hydrogens(scope, atom) >= 1 && has_oxo_neighbour_of<ELEMENT_C, ELEMENT_P, ELEMENT_S>(scope.mol, atom);
}

// Chlorine, bromine or iodine on carbon; fluorine makes no halogen bond.
bool is_halogen_bond_donor(const atom_scope &scope, const atom_t &atom) {
    if (atom.element != ELEMENT_CL && atom.element != ELEMENT_BR && atom.element != ELEMENT_I) return false;
    const molecule_t *mol = scope.mol;
    const int32_t listed = listed_degree(atom);
    for (int32_t k = 0; k < listed; ++k) {
        if (mol->atoms[atom.neighbors[k]].element == ELEMENT_C) return true;
    }
    return false;
}

// A basic amine for the CNS score: a non-aromatic nitrogen with hydrogens
// and no carbonyl neighbour (charge not tested, tertiary amines left out).
bool is_cns_basic_amine(const atom_scope &scope, const atom_t &atom) {
    return atom.element == ELEMENT_N && atom.aromatic == 0 && total_hydrogens(scope, atom) >= 1 &&
           !has_oxo_neighbour_of<ELEMENT_C>(scope.mol, atom);
}

// Type 1 exactly ("/" and "\" bonds are left out), outside rings, between two
// atoms that each have another heavy neighbour.
bool is_strict_rotatable_bond(const atom_scope &scope, const bond_t &bond) {
    return bond.type == BOND_SINGLE && bond.in_ring == 0 && heavy_degree(scope, scope.mol->atoms[bond.atom_a]) >= 2 &&
           heavy_degree(scope, scope.mol->atoms[bond.atom_b]) >= 2;
}

int64_t count_strict_rotatable_bonds(const atom_scope &scope) {
    int64_t count = 0;
    for (int32_t b = 0; b < scope.mol->bond_count; ++b) count += is_strict_rotatable_bond(scope, scope.mol->bonds[b]);
    return count;
}

double atom_mass(int32_t element) {
    switch (element) {
        case ELEMENT_H: return 1.008;
        case ELEMENT_C: return 12.011;
        case ELEMENT_N: return 14.007;
        case ELEMENT_O: return 15.999;
        case ELEMENT_F: return 18.998;
        case ELEMENT_P: return 30.974;
        case ELEMENT_S: return 32.065;
        case ELEMENT_CL: return 35.453;
        case ELEMENT_BR: return 79.904;
        case ELEMENT_I: return 126.904;
        default: return 10.0;
    }
}

double sphere_radius(int32_t element) {
    switch (element) {
        case ELEMENT_N: return 1.55;
        case ELEMENT_O: return 1.52;
        case ELEMENT_F: return 1.47;
        case ELEMENT_P:
        case ELEMENT_S: return 1.8;
        case ELEMENT_CL: return 1.75;
        case ELEMENT_BR: return 1.85;
        case ELEMENT_I: return 1.98;
        default: return 1.7;
    }
}

// What the rule-based scores read: one walk over atoms and bonds.
struct drug_likeness_facts {
    int64_t donors = 0;
    int64_t acceptors = 0;
    int64_t rotatable_bonds = 0;
    int64_t polar_weight = 0;  // 26 per N, 20 per O
    int64_t cns_basic_amines = 0;
    double mass = 0.0;
};

// The rule sets need the rotatable bonds, the CNS score its basic amines.
template <bool RotatableBonds, bool CnsBasicAmines>
drug_likeness_facts drug_likeness_facts_of(const molecule_t *mol) {
    const atom_scope scope = scope_of(mol);
    drug_likeness_facts facts;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        if (!is_nitrogen_or_oxygen(atom)) continue;
        ++facts.acceptors;
        facts.donors += is_donor(scope, atom);
        facts.polar_weight += atom.element == ELEMENT_N ? 26 : 20;
        if constexpr (CnsBasicAmines) facts.cns_basic_amines += is_cns_basic_amine(scope, atom);
    }
    if constexpr (RotatableBonds) facts.rotatable_bonds = count_strict_rotatable_bonds(scope);
    facts.mass = listed_atom_mass(mol);
    return facts;
}

// Violations of one rule set; every threshold is exceeded only strictly.
template <int64_t MaxRotatable, int64_t MaxAcceptors, int64_t MaxDonors, int MaxMass>
int violations(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    const drug_likeness_facts facts = drug_likeness_facts_of<true, false>(mol);
    value->i = int64_t{facts.rotatable_bonds > MaxRotatable} + int64_t{facts.acceptors > MaxAcceptors} +
               int64_t{facts.donors > MaxDonors} + int64_t{facts.mass > MaxMass};
    return ZARET_OK;
}

// Scores of 1 for 0 or 1, 0.5 for 2, 0 for 3 or more.
double few_is_best_score(int64_t count) { return count <= 1 ? 1.0 : (count == 2 ? 0.5 : 0.0); }

int cns_multiparameter_score(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    const drug_likeness_facts facts = drug_likeness_facts_of<false, true>(mol);
    const double mass_score = facts.mass < 360.0 ? 1.0 : (facts.mass < 500.0 ? 0.5 : 0.0);
    const int64_t polar = facts.polar_weight;
    const double polar_score = polar < 40 ? 0.5 : (polar <= 90 ? 1.0 : (polar <= 120 ? 0.5 : 0.0));
    value->d = mass_score + polar_score + few_is_best_score(facts.donors) + few_is_best_score(facts.cns_basic_amines);
    return ZARET_OK;
}

// (donors - acceptors) / (donors + acceptors + 1): never positive, since every
// donor is an acceptor.
int donor_acceptor_balance(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    const atom_scope scope = scope_of(mol);
    int64_t donors = 0, acceptors = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        acceptors += is_nitrogen_or_oxygen(atom);
        donors += is_donor(scope, atom);
    }
    value->d = static_cast<double>(donors - acceptors) / static_cast<double>(donors + acceptors + 1);
    return ZARET_OK;
}

// Polar weight (26 per N, 20 per O, 25 per P or S) over the summed sphere
// areas of the non-hydrogen atoms.
int polar_surface_fraction(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    int64_t polar_weight = 0;
    double area = 0.0;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const int32_t element = mol->atoms[i].element;
        if (element == ELEMENT_H) continue;
        const double r = sphere_radius(element);
        area += r * 12.56636 * r;
        if (element == ELEMENT_N) polar_weight += 26;
        if (element == ELEMENT_O) polar_weight += 20;
        if (element == ELEMENT_P || element == ELEMENT_S) polar_weight += 25;
    }
    value->d = area > 0.0 ? static_cast<double>(polar_weight) / area : 0.0;
    return ZARET_OK;
}

int flexibility_index(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    if (mol->bond_count <= 0) {
        value->d = 0.0;
        return ZARET_OK;
    }
    const int64_t rotatable = count_strict_rotatable_bonds(scope_of(mol));
    value->d = static_cast<double>(rotatable) / static_cast<double>(mol->bond_count);
    return ZARET_OK;
}

using atom_test = bool (*)(const atom_scope &, const atom_t &);

template <atom_test Test>
int count_atoms_passing(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    const atom_scope scope = scope_of(mol);
    int64_t count = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) count += Test(scope, mol->atoms[i]);
    value->i = count;
    return ZARET_OK;
}

int count_aromatic_rings(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    value->i = count_all_aromatic_rings(mol);
    return ZARET_OK;
}

int pharmacophore_density(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    descriptor_value_t points;
    descriptor_value_t heavy_atoms;
    pharmacophore_point_count(mol, &points);
    count_non_hydrogen_atoms(mol, &heavy_atoms);
    value->d = heavy_atoms.i > 0 ? static_cast<double>(points.i) / static_cast<double>(heavy_atoms.i) : 0.0;
    return ZARET_OK;
}

// The two records the registry refuses (earlier families hold the names);
// their functions are never reached through it.
int sp3_carbon_fraction(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    int64_t carbons = 0, sp3_carbons = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        if (atom.element != ELEMENT_C) continue;
        ++carbons;
        sp3_carbons += atom.aromatic == 0 && has_no_double_or_triple_bond(mol, atom);
    }
    value->d = carbons > 0 ? static_cast<double>(sp3_carbons) / static_cast<double>(carbons) : 0.0;
    return ZARET_OK;
}

bool is_heteroatom(const atom_scope &, const atom_t &atom) {
    return atom.element != ELEMENT_C && atom.element != ELEMENT_H;
}

constexpr family_row integer_row(const char *name, const char *description, descriptor_compute_fn compute) {
    return {name, description, 8, DESC_VALUE_INT, compute};
}
constexpr family_row real_row(const char *name, const char *description, descriptor_compute_fn compute) {
    return {name, description, 8, DESC_VALUE_DOUBLE, compute};
}

constexpr family_row family[] = {
    integer_row("LipophilicCenters", "Lipophilic centers (sp3 C with only C/H neighbors)", count_atoms_passing<is_lipophilic_centre>),
    integer_row("BasicNitrogenCount", "Basic nitrogens (protonatable at pH 7)", count_atoms_passing<is_basic_nitrogen>),
    integer_row("AcidicOxygenCount", "Acidic oxygens (carboxylic, sulfonic, phosphoric)", count_atoms_passing<is_acidic_oxygen>),
    integer_row("HalogenBondDonors", "Halogen bond donors (C-Cl, C-Br, C-I)", count_atoms_passing<is_halogen_bond_donor>),
    integer_row("AromaticRings", "Aromatic rings (\xCF\x80-stacking capable)", count_aromatic_rings),
    integer_row("PositiveChargeCenters", "Formal positive charge centers", count_positive_atoms),
    integer_row("NegativeChargeCenters", "Formal negative charge centers", count_negative_atoms),
    integer_row("TotalPharmacophorePoints", "Total pharmacophore points", pharmacophore_point_count),
    real_row("PharmacophoreDensity", "Pharmacophore points per heavy atom", pharmacophore_density),
    real_row("BertzComplexity", "Bertz molecular complexity index", bertz_complexity),
    real_row("FlexibilityIndex", "Molecular flexibility (rotatable/total bonds)", flexibility_index),
    real_row("Sp3Fraction", "Fraction of sp3 carbons", sp3_carbon_fraction),
    integer_row("StereocenterCount", "Potential stereocenters (tetrahedral + E/Z)", count_stereocenters),
    real_row("RingComplexity", "Ring system complexity score", ring_complexity),
    real_row("ElementEntropy", "Shannon entropy of element distribution", element_entropy),
    integer_row("HeteroatomDiversity", "Number of distinct heteroatom types", count_heteroatom_types),
    integer_row("Ro5Violations", "Lipinski Rule of 5 violations", violations<10, 10, 5, 500>),
    integer_row("LeadViolations", "Lead-likeness violations", violations<10, 8, 4, 450>),
    real_row("CNS_MPO", "CNS multiparameter optimization score", cns_multiparameter_score),
    integer_row("HeavyAtomCount2", "Heavy atom count (non-H)", count_non_hydrogen_atoms),
    integer_row("RingCount2", "Total ring count", count_perceived_rings),
    integer_row("HeteroatomCount", "Total heteroatom count", count_atoms_passing<is_heteroatom>),
    real_row("DonorAcceptorBalance", "HBD-HBA balance ratio", donor_acceptor_balance),
    real_row("PolarSurfaceFraction", "Polar/total surface area fraction", polar_surface_fraction),
    real_row("AromaticAliphaticRatio", "Aromatic/aliphatic ring ratio", aromatic_aliphatic_ring_ratio),
    integer_row("FunctionalDiversity", "Distinct functional group types", count_functional_classes),
    integer_row("ChiralCenters", "Marked chiral centers", count_chiral_centers),
    integer_row("BridgeAtoms", "Atoms in multiple rings (fused)", count_bridge_atoms),
    integer_row("SpiroCenters", "Spiro junction atoms", count_spiro_centers),
    integer_row("MacrocycleCount", "Macrocycles (ring size >= 12)", count_macrocycles),
};

static_assert(std::size(family) == 30);

}  // namespace

double listed_atom_mass(const molecule_t *mol) {
    double mass = 0.0;
    for (int32_t i = 0; i < mol->atom_count; ++i) mass += atom_mass(mol->atoms[i].element);
    return mass;
}

// Lipophilic centres, charged atoms, acceptors and donors; an N or O with
// hydrogens is both an acceptor and a donor and counts twice.
int pharmacophore_point_count(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    const atom_scope scope = scope_of(mol);
    int64_t points = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        points += is_lipophilic_centre(scope, atom);
        points += atom.formal_charge != 0;
        points += is_nitrogen_or_oxygen(atom);
        points += is_donor(scope, atom);
    }
    value->i = points;
    return ZARET_OK;
}

void register_pharmacophore_descriptors() { register_family_rows(family); }
