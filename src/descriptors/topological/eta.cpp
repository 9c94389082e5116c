// ETA indices: shape indices of the heavy-atom skeleton, core valence terms
// (alpha) per atom, electron-count indices (sigma, pi and lone-pair
// electrons per valence electron), bond terms built from alpha, and their
// combinations.  Computed for molecules of at most 512 atoms (hydrogen atoms
// counted), 0 above; kept per thread for the molecule.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "core/elements.h"
#include "core/molecule.h"
#include "core/scratch.h"
#include "descriptors/atom_environment.h"
#include "descriptors/families.h"
#include "descriptors/registry/family_table.h"
#include "descriptors/topological/heavy_graph.h"

namespace {

// One value per eta_slot entry; the scratch result block and the family table are sized by it, and
// the static_assert after the table holds the row count to it.
constexpr int ETA_SLOTS = 24;
// Bounds atom_count, hydrogen atoms included, so the heavy positions that index `alpha` and the
// arrays in shape_path always fit.
constexpr int32_t MAX_ETA_ATOMS = 512;

// The slot order is the order of values[] and of the family table rows, so a new slot must be
// added in both places at the same position.
enum eta_slot : int {
    SLOT_SHAPE_Y, SLOT_SHAPE_X, SLOT_SHAPE_P, SLOT_DALPHA_A, SLOT_DALPHA_B, SLOT_EPSILON_1, SLOT_EPSILON_2,
    SLOT_EPSILON_3, SLOT_EPSILON_4, SLOT_EPSILON_5, SLOT_BETA_S, SLOT_BETA_NS, SLOT_PSI_1, SLOT_DBETA,
    SLOT_DEPSILON, SLOT_ETA, SLOT_ETA_R, SLOT_ETA_P, SLOT_ETA_F, SLOT_ALPHA, SLOT_ALPHA_MEAN, SLOT_DALPHA,
    SLOT_EPSILON_SUM, SLOT_ETA_TOTAL,
};

// Valence electrons Zv, level value q and electronegativity by element;
// every element not listed takes carbon's row but its own Zv of 4.
struct eta_element {
    int64_t valence_electrons;
    // Used only as level / Zv in the dAlpha_A term, which is 0.5 for carbon.
    double level;
    // Divided by carbon's 2.55 in Epsilon_5, so a carbon atom adds exactly its alpha there.
    double electronegativity;
};

// For example nitrogen gives Zv 5 and level 2, so its dAlpha_A reference value is 2 / 5 = 0.4.
eta_element element_row(int32_t z) {
    switch (z) {
    case 5: return {3, 2, 2.55};
    case 6: return {4, 2, 2.55};
    case 7: return {5, 2, 3.04};
    case 8: return {6, 2, 3.44};
    case 9: return {7, 2, 3.98};
    case 14: return {4, 3, 2.55};
    case 15: return {5, 3, 2.19};
    case 16: return {6, 3, 2.58};
    case 17: return {7, 3, 3.16};
    case 35: return {7, 4, 2.96};
    case 53: return {7, 5, 2.66};
    default: return {4, 2, 2.55};
    }
}

// The bond to each listed neighbour is the one in the neighbour's slot (a
// parsed molecule has one bond per atom pair).
int64_t pi_bond_count(const molecule_t *mol, const atom_t &atom) {
    int64_t count = 0;
    const int32_t listed = listed_degree(atom);
    // Counts aromatic bonds as 1 before the type is checked, so an aromatic bond adds 1 whatever
    // its type.
    for (int k = 0; k < listed; ++k) {
        const bond_t &bond = mol->bonds[atom.neighbor_bonds[k]];
        if (bond.aromatic) ++count;
        else if (bond.type == BOND_DOUBLE) count += 1;
        else if (bond.type == BOND_TRIPLE) count += 2;
    }
    return count;
}

// Hydrogen gets 0 so it never weighs in a sum; for a heavy atom (Zv - H) / Zv, e.g. a CH3 carbon
// (4 - 3) / 4 = 0.25. The value is negative when the hydrogen count exceeds Zv, which the bond
// loop guards against.
double alpha_of(const molecule_t *mol, const atom_t &atom) {
    if (atom.element == ELEMENT_H) return 0.0;
    const double zv = static_cast<double>(element_row(atom.element).valence_electrons);
    return (zv - static_cast<double>(total_hydrogens(mol, &atom))) / zv;
}

// Aromaticity is tested first, so an aromatic bond weighs 1.5 whatever its type.
double bond_weight(const bond_t &bond) {
    if (bond.aromatic) return 1.5;
    if (bond.type == BOND_DOUBLE) return 2.0;
    if (bond.type == BOND_TRIPLE) return 3.0;
    return 1.0;
}

double beta_term(double alpha_i, double alpha_j) {
    return alpha_i > 0.0 && alpha_j > 0.0 ? 1.0 / std::sqrt(alpha_i * alpha_j) : 0.0;
}

// Longest distance from a terminal heavy atom, over n - 1.
double shape_path(const heavy_graph &graph) {
    const int32_t n = graph.count;
    // Also keeps the division by n - 1 below from dividing by zero.
    if (n <= 1) return 0.0;
    std::array<int32_t, MAX_ETA_ATOMS> distance, queue;
    // Only the first n entries are used; each search starts from all -1 and is reset after it.
    std::fill_n(distance.begin(), n, -1);
    int32_t longest = 0;
    for (int32_t p = 0; p < n; ++p) {
        if (heavy_degree(graph, p) != 1) continue;
        const int32_t reached = heavy_bfs(graph, p, -1, distance.data(), queue.data());
        for (int32_t k = 0; k < reached; ++k) {
            if (distance[queue[k]] > longest) longest = distance[queue[k]];
        }
        heavy_bfs_reset(distance.data(), queue.data(), reached);
    }
    // Example: linear butane has terminal atoms 3 bonds apart, so the result is 3 / 3 = 1.
    return static_cast<double>(longest) / static_cast<double>(n - 1);
}

// Every early return leaves all 24 values at 0; only a missing shared heavy graph is reported as
// an error.
int eta_values(const molecule_t *mol, descriptor_value_t *values) {
    for (int k = 0; k < ETA_SLOTS; ++k) values[k].d = 0.0;
    if (mol->atom_count == 0 || mol->atom_count > MAX_ETA_ATOMS) return ZARET_OK;
    const int n = count_heavy_atoms(mol);
    if (n == 0) return ZARET_OK;
    const heavy_graph *shared = shared_heavy_graph(mol);
    if (shared == nullptr) return ZARET_ERROR_MEMORY;
    const heavy_graph &graph = *shared;
    const double atoms = static_cast<double>(n);
    std::array<double, ETA_SLOTS> v{};

    // Atom sums, in atom order.
    std::array<double, MAX_ETA_ATOMS> alpha;  // filled for every heavy position
    int64_t branching = 0, terminal = 0;
    double alpha_sum = 0, dalpha_a = 0, epsilon_1 = 0, epsilon_2 = 0, epsilon_4 = 0, epsilon_5 = 0;
    double eta = 0, eta_r = 0, eta_f = 0;
    int64_t lone_pair_sum = 0;
    for (int32_t p = 0; p < n; ++p) {
        const atom_t &atom = mol->atoms[graph.atoms[p]];
        const eta_element row = element_row(atom.element);
        const double zv = static_cast<double>(row.valence_electrons);
        const int64_t degree = heavy_degree(graph, p);
        // An atom with heavy degree 4 adds 2, one with degree 3 adds 1.
        if (degree >= 3) branching += degree - 2;
        if (degree == 1) ++terminal;
        const double a = alpha_of(mol, atom);
        alpha[p] = a;
        alpha_sum += a;
        // Example: a CH3 carbon gives |0.25 - 2/4| = 0.25.
        dalpha_a += std::fabs(a - row.level / zv);
        // degree + h_count in 64 bits: h_count may be INT32_MAX.
        const int64_t sigma = int64_t{atom.degree} + atom.h_count;
        const int64_t pi = pi_bond_count(mol, atom);
        // Valence electrons left after bonds and pi electrons; a hydroxyl oxygen with degree 1,
        // h_count 1 and no pi bonds has 6 - 1 - 1 - 0 = 4, so 2 lone pairs.
        const int64_t e = row.valence_electrons - atom.degree - int64_t{atom.h_count} - pi;
        // An odd count rounds down, and zero or less gives no lone pairs.
        const int64_t lone_pairs = e > 0 ? e / 2 : 0;
        lone_pair_sum += lone_pairs;
        epsilon_1 += static_cast<double>(sigma) / zv;
        epsilon_2 += static_cast<double>(pi) / zv;
        epsilon_4 += static_cast<double>(sigma + 2 * pi + 3 * lone_pairs) / zv;
        epsilon_5 += a * row.electronegativity / 2.55;
        eta += a * static_cast<double>(degree);
        // An atom in 2 rings weighs 2.0, a chain atom 1.0.
        const double r = atom.ring_count > 0 ? 1.0 + 0.5 * atom.ring_count : 1.0;
        eta_r += static_cast<double>(degree) * a * r;
        // Non-carbon atoms count twice.
        eta_f += a * static_cast<double>(degree) * (atom.element == ELEMENT_C ? 1.0 : 2.0);
    }
    // Bond sums over the heavy bonds, in bond order.
    int64_t heavy_bonds = 0, pi_bonds = 0, sigma_bonds = 0;
    double dalpha_b = 0, beta_s = 0, beta_pi = 0, beta_sigma = 0;
    for (int32_t b = 0; b < mol->bond_count; ++b) {
        const bond_t &bond = mol->bonds[b];
        // A bond with an invalid or non-heavy end is skipped, so i and j always index filled alpha
        // entries.
        const int32_t i = valid_atom(mol, bond.atom_a) ? heavy_position(graph, bond.atom_a) : -1;
        const int32_t j = valid_atom(mol, bond.atom_b) ? heavy_position(graph, bond.atom_b) : -1;
        if (i < 0 || j < 0) continue;
        ++heavy_bonds;
        const double product = alpha[i] * alpha[j];
        // A negative product, possible when one alpha is negative, adds nothing.
        if (product >= 0.0) dalpha_b += std::sqrt(product) * bond_weight(bond);
        const double beta = beta_term(alpha[i], alpha[j]);
        beta_s += beta;
        // Aromatic, double and triple bonds go to the pi mean, all others to the sigma mean.
        if (bond.aromatic || bond.type == BOND_DOUBLE || bond.type == BOND_TRIPLE) {
            beta_pi += beta;
            ++pi_bonds;
        } else {
            beta_sigma += beta;
            ++sigma_bonds;
        }
    }

    // The n >= 2 guard keeps the division by n - 1 defined.
    v[SLOT_SHAPE_Y] = n >= 2 ? static_cast<double>(branching) / (atoms - 1.0) : 0.0;
    v[SLOT_SHAPE_X] = n > 1 ? static_cast<double>(terminal) / atoms : 0.0;
    v[SLOT_SHAPE_P] = shape_path(graph);
    v[SLOT_DALPHA_A] = dalpha_a;
    v[SLOT_DALPHA_B] = dalpha_b;
    v[SLOT_EPSILON_1] = epsilon_1;
    v[SLOT_EPSILON_2] = epsilon_2;
    v[SLOT_EPSILON_3] = static_cast<double>(lone_pair_sum);
    v[SLOT_EPSILON_4] = epsilon_4;
    v[SLOT_EPSILON_5] = epsilon_5;
    v[SLOT_BETA_S] = beta_s;
    v[SLOT_BETA_NS] = heavy_bonds > 0 ? beta_s / static_cast<double>(heavy_bonds) : 0.0;
    v[SLOT_PSI_1] = alpha_sum / std::sqrt(atoms);
    const double mean_pi = pi_bonds > 0 ? beta_pi / static_cast<double>(pi_bonds) : 0.0;
    const double mean_sigma = sigma_bonds > 0 ? beta_sigma / static_cast<double>(sigma_bonds) : 0.0;
    v[SLOT_DBETA] = mean_pi - mean_sigma;
    // The 0.001 keeps the quotient finite when Epsilon_1 is 0.
    v[SLOT_DEPSILON] = (v[SLOT_EPSILON_3] + v[SLOT_EPSILON_2]) / (v[SLOT_EPSILON_1] + 0.001);
    v[SLOT_ETA] = eta / atoms;
    v[SLOT_ETA_R] = eta_r / atoms;
    // Reads SLOT_SHAPE_P, so it must stay after the shape path is stored.
    v[SLOT_ETA_P] = (v[SLOT_SHAPE_P] + 1.0) * v[SLOT_ETA];
    v[SLOT_ETA_F] = eta_f / atoms;
    v[SLOT_ALPHA] = alpha_sum;
    v[SLOT_ALPHA_MEAN] = alpha_sum / atoms;
    v[SLOT_DALPHA] = v[SLOT_DALPHA_A] + v[SLOT_DALPHA_B];
    v[SLOT_EPSILON_SUM] = v[SLOT_EPSILON_1] + v[SLOT_EPSILON_2] + v[SLOT_EPSILON_3];
    // Multiplying the mean back by n recovers the eta sum, up to rounding.
    v[SLOT_ETA_TOTAL] = atoms * v[SLOT_ETA];
    // v is copied out only at the end, so values holds the zeros from the start until every slot
    // is ready.
    for (int k = 0; k < ETA_SLOTS; ++k) values[k].d = v[k];
    return ZARET_OK;
}

// Fills the thread's ETA block through refresh_result_block and eta_values; on a non-zero status
// the caller gets nullptr instead of the values.
const descriptor_value_t *eta_refresh(const molecule_t *mol, int *status) {
    result_block<ETA_SLOTS> &block = scratch_block()->eta;
    *status = refresh_result_block(block, mol, eta_values);
    return *status == 0 ? block.values : nullptr;
}

template <int Slot>
constexpr family_row eta_row(const char *name, const char *description) {
    // Every ETA row is category 2 and double-valued; its compute function reads slot Slot of the
    // block.
    return {name, description, 2, DESC_VALUE_DOUBLE, compute_from_block<eta_refresh, Slot>};
}

// Row k must bind slot k, matching the enum order.
constexpr family_row family[] = {
    eta_row<SLOT_SHAPE_Y>("ETA_Shape_Y", "ETA branching index"),
    eta_row<SLOT_SHAPE_X>("ETA_Shape_X", "ETA extension index"),
    eta_row<SLOT_SHAPE_P>("ETA_Shape_P", "ETA path index"),
    eta_row<SLOT_DALPHA_A>("ETA_dAlpha_A", "ETA alpha difference A"),
    eta_row<SLOT_DALPHA_B>("ETA_dAlpha_B", "ETA bond-weighted alpha"),
    eta_row<SLOT_EPSILON_1>("ETA_Epsilon_1", "ETA sigma electron index"),
    eta_row<SLOT_EPSILON_2>("ETA_Epsilon_2", "ETA pi electron index"),
    eta_row<SLOT_EPSILON_3>("ETA_Epsilon_3", "ETA lone pair index"),
    eta_row<SLOT_EPSILON_4>("ETA_Epsilon_4", "ETA combined electronic index"),
    eta_row<SLOT_EPSILON_5>("ETA_Epsilon_5", "ETA EN-weighted index"),
    eta_row<SLOT_BETA_S>("ETA_BetaS", "ETA sigma beta sum"),
    eta_row<SLOT_BETA_NS>("ETA_BetaNS", "ETA normalized beta"),
    eta_row<SLOT_PSI_1>("ETA_Psi_1", "ETA psi complexity index"),
    eta_row<SLOT_DBETA>("ETA_dBeta", "ETA bond differentiation"),
    eta_row<SLOT_DEPSILON>("ETA_dEpsilon", "ETA electronic differentiation"),
    eta_row<SLOT_ETA>("ETA_Eta", "ETA main index"),
    eta_row<SLOT_ETA_R>("ETA_EtaR", "ETA ring-weighted index"),
    eta_row<SLOT_ETA_P>("ETA_EtaP", "ETA path-based index"),
    eta_row<SLOT_ETA_F>("ETA_EtaF", "ETA functional index"),
    eta_row<SLOT_ALPHA>("ETA_Alpha", "ETA total alpha"),
    eta_row<SLOT_ALPHA_MEAN>("ETA_AlphaMean", "ETA mean alpha"),
    eta_row<SLOT_DALPHA>("ETA_dAlpha", "ETA combined dAlpha"),
    eta_row<SLOT_EPSILON_SUM>("ETA_EpsilonSum", "ETA epsilon sum"),
    eta_row<SLOT_ETA_TOTAL>("ETA_EtaTotal", "ETA total index"),
};
static_assert(std::size(family) == ETA_SLOTS);

}  // namespace

void register_eta_descriptors() { register_family_rows(family); }
