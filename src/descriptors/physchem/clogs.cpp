// CLogS solubility model: a 24-term linear model over the quantities of
// clogs_features.  Its logP differs from WCLogP in one term: the N/O hydrogen
// weight multiplies the number of donor atoms, and a donor's hydrogen atoms
// make it a donor.  The order of every floating-point addition is part of the
// model's value: later models read CLogS as an input.
#include "descriptors/physchem/clogs.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "core/elements.h"
#include "descriptors/families.h"
#include "descriptors/physchem/volume_surface.h"
#include "descriptors/physchem/wildman_crippen.h"

namespace {

// Coefficients of the model's terms, intercept first, in the order they are added.
constexpr std::array<double, 25> coefficients = {
    -0.932933,  // intercept
    -0.152894,  // logp
    -0.219451,  // heavy atoms n
    -0.062109,  // rotatable bonds
    -0.093821,  // aromatic atoms
    -0.00279,   // polar surface
    0.277804,   // donors
    0.134443,   // N + O
    -0.200198,  // sp3 carbons
    0.422869,   // carbons
    -0.398125,  // aromatic rings
    -0.273489,  // aliphatic rings
    0.136953,   // halogens
    0.042268,   // nitrogens
    0.092175,   // oxygens
    0.785413,   // sulfurs
    4.301442,   // aromatic fraction
    3.092855,   // sp3 fraction
    -0.000763,  // logp * logp
    -0.11024,   // polar surface / n
    -0.914875,  // donors / n
    6.082462,   // (N + O) / n
    -0.814372,  // logp * aromatic fraction
    0.00249,    // n * logp
    -1.78378,   // ln(n + 1)
};

// Quotient of two counts or sums, 0 when the divisor is not positive.
double fraction(double numerator, int divisor) { return divisor > 0 ? numerator / divisor : 0.0; }

bool has_double_or_triple_bond(const molecule_t *mol, const atom_t &atom) {
    const int32_t listed = listed_degree(atom);
    for (int k = 0; k < listed; ++k) {
        const int32_t type = mol->bonds[atom.neighbor_bonds[k]].type;
        if (type == BOND_DOUBLE || type == BOND_TRIPLE) return true;
    }
    return false;
}

void count_heavy_atom(const molecule_t *mol, const atom_t &atom, clogs_inputs &in) {
    ++in.heavy_atoms;
    if (atom.aromatic) ++in.aromatic_atoms;
    switch (atom.element) {
    case ELEMENT_C:
        ++in.carbons;
        if (!atom.aromatic && !has_double_or_triple_bond(mol, atom)) ++in.sp3_carbons;
        break;
    case ELEMENT_N:
    case ELEMENT_O:
        ++in.n_plus_o;
        if (total_hydrogens(mol, &atom) > 0) ++in.donors;
        if (atom.element == ELEMENT_N) {
            ++in.nitrogens;
        } else {
            ++in.oxygens;
        }
        break;
    case ELEMENT_S: ++in.sulfurs; break;
    case ELEMENT_F:
    case ELEMENT_CL:
    case ELEMENT_BR:
    case ELEMENT_I: ++in.halogens; break;
    default: break;
    }
}

}  // namespace

void clogs_features(const molecule_t *mol, clogs_inputs *inputs) {
    clogs_inputs in{};
    double logp = WILDMAN_CRIPPEN_INTERCEPT;
    // Every atom's own contribution first, then the implicit hydrogens.
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        logp += wildman_crippen_contributions[crippen_atom_type_logp(mol, i)];
        in.polar_surface += tpsa_atom_contribution(mol, i);
        if (atom.element != ELEMENT_H) count_heavy_atom(mol, atom, in);
    }
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        if (atom.element == ELEMENT_H || atom.h_count <= 0) continue;
        logp += atom.h_count * wildman_crippen_contributions[crippen_implicit_h_type(mol, &atom)];
    }
    for (int32_t i = 0; i < mol->bond_count; ++i) {
        if (is_rotatable_bond(mol, mol->bonds[i])) ++in.rotatable_bonds;
    }
    for (int32_t r = 0; r < mol->ring_count; ++r) {
        if (mol->rings[r].aromatic) {
            ++in.aromatic_rings;
        } else {
            ++in.aliphatic_rings;
        }
    }
    const int aromatic_groups = in.aromatic_atoms / WILDMAN_CRIPPEN_AROMATIC_GROUP_SIZE;  // whole groups only
    in.logp = ((((logp - mol->ring_count * WILDMAN_CRIPPEN_RING_WEIGHT) -
                 aromatic_groups * WILDMAN_CRIPPEN_AROMATIC_GROUP_WEIGHT) +
                in.donors * WILDMAN_CRIPPEN_N_O_HYDROGEN_WEIGHT) +
               in.n_plus_o * WILDMAN_CRIPPEN_N_O_ATOM_WEIGHT) +
              in.rotatable_bonds * WILDMAN_CRIPPEN_ROTATABLE_BOND_WEIGHT;
    *inputs = in;
}

double clogs_predict(const molecule_t *mol) {
    clogs_inputs in;
    clogs_features(mol, &in);
    const int n = in.heavy_atoms;
    const double aromatic_fraction = fraction(in.aromatic_atoms, n);
    const double sp3_fraction = fraction(in.sp3_carbons, in.carbons);
    const std::array<double, 25> terms = {
        1.0,
        in.logp,
        static_cast<double>(n),
        static_cast<double>(in.rotatable_bonds),
        static_cast<double>(in.aromatic_atoms),
        in.polar_surface,
        static_cast<double>(in.donors),
        static_cast<double>(in.n_plus_o),
        static_cast<double>(in.sp3_carbons),
        static_cast<double>(in.carbons),
        static_cast<double>(in.aromatic_rings),
        static_cast<double>(in.aliphatic_rings),
        static_cast<double>(in.halogens),
        static_cast<double>(in.nitrogens),
        static_cast<double>(in.oxygens),
        static_cast<double>(in.sulfurs),
        aromatic_fraction,
        sp3_fraction,
        in.logp * in.logp,
        fraction(in.polar_surface, n),
        fraction(in.donors, n),
        fraction(in.n_plus_o, n),
        in.logp * aromatic_fraction,
        n * in.logp,
        std::log(n + 1.0),
    };
    double solubility = coefficients[0];
    for (size_t k = 1; k < terms.size(); ++k) solubility += coefficients[k] * terms[k];
    return solubility;
}

int compute_clogs(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return -1;
    value->d = clogs_predict(mol);
    return 0;
}
