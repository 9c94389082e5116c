// Acid and base groups: eight band counts by hand-written structural rules,
// their two totals and two count-weighted mean potentials.
//
// The rules are applied literally, also where the chemistry looks odd: the
// ring nitrogens of a tetrazole count as strongly basic, and an acyclic
// nitrogen without hydrogens never reaches the hydroxamic-acid and oxime
// tests.  Several rules depend on order (the first aromatic 5-ring holding an
// atom, its first aromatic carbon neighbour, the last single-bonded carbon);
// neighbours are walked in listed order and rings in record order.
//
// Nothing is cached: every compute function recounts the bands it needs in
// one pass over the atoms.  Molecules with many rings take their ring lookups
// from the atom-to-ring index; without it (few rings, or no memory) the same
// rings are found by scanning the ring records.
#include "descriptors/constitutional/acid_base.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/elements.h"
#include "descriptors/atom_environment.h"
#include "descriptors/constitutional/aromatic.h"
#include "descriptors/families.h"
#include "descriptors/registry/registry.h"

namespace {

bool is_plain_single(int32_t type) { return type == BOND_SINGLE || type == BOND_UP || type == BOND_DOWN; }
bool is_halogen(int32_t element) {
    return element == ELEMENT_F || element == ELEMENT_CL || element == ELEMENT_BR || element == ELEMENT_I;
}

// Calls visit(neighbour atom, bond to it) over the atom's listed neighbours,
// in order, until visit returns true; whether one did.
template <typename Visit>
bool any_neighbour(const molecule_t *mol, const atom_t &atom, Visit &&visit) {
    const int32_t listed = listed_degree(atom);
    for (int k = 0; k < listed; ++k) {
        if (visit(mol->atoms[atom.neighbors[k]], mol->bonds[atom.neighbor_bonds[k]])) return true;
    }
    return false;
}

template <typename Test>
int count_neighbours(const molecule_t *mol, const atom_t &atom, Test &&test) {
    int count = 0;
    any_neighbour(mol, atom, [&](const atom_t &n, const bond_t &b) {
        if (test(n, b)) ++count;
        return false;
    });
    return count;
}

bool has_carbonyl(const molecule_t *mol, const atom_t &atom) { return atom_has_double_bond_to(mol, &atom, ELEMENT_O); }

int double_bonds_to_oxygen(const molecule_t *mol, const atom_t &atom) {
    return count_neighbours(mol, atom, [](const atom_t &n, const bond_t &b) {
        return b.type == BOND_DOUBLE && n.element == ELEMENT_O;
    });
}
int neighbours_of_element(const molecule_t *mol, const atom_t &atom, int32_t element) {
    return count_neighbours(mol, atom, [&](const atom_t &n, const bond_t &) { return n.element == element; });
}
int halogen_neighbours(const molecule_t *mol, const atom_t &atom) {
    return count_neighbours(mol, atom, [](const atom_t &n, const bond_t &) { return is_halogen(n.element); });
}
bool has_bond_of_type(const molecule_t *mol, const atom_t &atom, int32_t type) {
    return any_neighbour(mol, atom, [&](const atom_t &, const bond_t &b) { return b.type == type; });
}
bool has_triple_bond_to(const molecule_t *mol, const atom_t &atom, int32_t element) {
    return any_neighbour(mol, atom, [&](const atom_t &n, const bond_t &b) {
        return b.type == BOND_TRIPLE && n.element == element;
    });
}
// At least one total hydrogen; most atoms answer from h_count alone.
bool carries_hydrogen(const molecule_t *mol, const atom_t &atom) {
    return atom.h_count >= 1 || total_hydrogens(mol, &atom) >= 1;
}
// An O-H (or N-H) neighbour: any neighbour of `element` with a hydrogen.
bool has_hydrogen_bearing_neighbour(const molecule_t *mol, const atom_t &atom, int32_t element) {
    return any_neighbour(mol, atom, [&](const atom_t &n, const bond_t &) {
        return n.element == element && carries_hydrogen(mol, n);
    });
}
// A neighbour oxygen joined by a plain single bond that carries hydrogen.
bool has_single_bonded_hydroxyl(const molecule_t *mol, const atom_t &atom) {
    return any_neighbour(mol, atom, [&](const atom_t &n, const bond_t &b) {
        return n.element == ELEMENT_O && is_plain_single(b.type) && carries_hydrogen(mol, n);
    });
}
int carbonyl_carbon_neighbours(const molecule_t *mol, const atom_t &atom) {
    return count_neighbours(mol, atom, [&](const atom_t &n, const bond_t &) {
        return n.element == ELEMENT_C && has_carbonyl(mol, n);
    });
}
bool has_sulfonyl_neighbour(const molecule_t *mol, const atom_t &atom) {
    return any_neighbour(mol, atom, [&](const atom_t &n, const bond_t &) {
        return n.element == ELEMENT_S && double_bonds_to_oxygen(mol, n) >= 2;
    });
}
// What a neighbour carbon adds to the activation of a C-H: 1 for a C=O and 1
// for a triple bond to N, found in one walk.
int carbon_activation(const molecule_t *mol, const atom_t &carbon) {
    bool carbonyl = false, nitrile = false;
    const int32_t listed = listed_degree(carbon);
    for (int k = 0; k < listed; ++k) {
        const int32_t type = mol->bonds[carbon.neighbor_bonds[k]].type;
        const int32_t element = mol->atoms[carbon.neighbors[k]].element;
        carbonyl = carbonyl || (type == BOND_DOUBLE && element == ELEMENT_O);
        nitrile = nitrile || (type == BOND_TRIPLE && element == ELEMENT_N);
    }
    return int{carbonyl} + int{nitrile};
}

// Three fluorines or two halogens on the carbon next to a carboxyl: the
// haloacetic acids.
bool is_halogenated_alpha_carbon(const molecule_t *mol, const atom_t &alpha) {
    return neighbours_of_element(mol, alpha, ELEMENT_F) >= 3 || halogen_neighbours(mol, alpha) >= 2;
}

// --- Ring tests ------------------------------------------------------------

struct ring_context {
    const molecule_t *mol;
    const atom_ring_index &rings;
};

// The first ring record, in ring order, with its aromatic flag set and the
// given size that holds the atom; -1 when none does.
int32_t first_aromatic_ring_of_size(const ring_context &ctx, int32_t atom, int32_t size) {
    int32_t found = -1;
    for_each_ring_of_atom(ctx.mol, ctx.rings, atom, [&](int32_t r) {
        const ring_t &ring = ctx.mol->rings[r];
        if (ring.aromatic != 0 && ring.size == size) found = r;
        return found < 0;
    });
    return found;
}

// The most nitrogens of any aromatic ring holding the atom; 0 when none does.
int aromatic_ring_nitrogen_count(const ring_context &ctx, int32_t atom) {
    int most = 0;
    for_each_ring_of_atom(ctx.mol, ctx.rings, atom, [&](int32_t r) {
        const ring_t &ring = ctx.mol->rings[r];
        if (ring.aromatic != 0) most = std::max(most, count_ring_atoms_of_element(ctx.mol, &ring, ELEMENT_N));
        return true;
    });
    return most;
}

// Whether an aromatic ring holding the atom also holds a nitrogen with a
// hydrogen (which may be the atom itself).
bool atom_in_aromatic_ring_with_nh(const ring_context &ctx, int32_t atom) {
    bool found = false;
    for_each_ring_of_atom(ctx.mol, ctx.rings, atom, [&](int32_t r) {
        const ring_t &ring = ctx.mol->rings[r];
        if (ring.aromatic == 0) return true;
        const int32_t size = ring_listed_size(ring);
        for (int32_t k = 0; k < size && !found; ++k) {
            const atom_t &member = ctx.mol->atoms[ring.atoms[k]];
            found = member.element == ELEMENT_N && carries_hydrogen(ctx.mol, member);
        }
        return !found;
    });
    return found;
}

// Whether a ring with its aromatic flag clear, of size 6, holds the atom and
// an oxygen or sulphur (morpholine, thiomorpholine).
bool in_saturated_six_ring_with_o_or_s(const ring_context &ctx, int32_t atom) {
    bool found = false;
    for_each_ring_of_atom(ctx.mol, ctx.rings, atom, [&](int32_t r) {
        const ring_t &ring = ctx.mol->rings[r];
        if (ring.aromatic != 0 || ring.size != 6) return true;
        found = count_ring_atoms_of_element(ctx.mol, &ring, ELEMENT_O) > 0 ||
                count_ring_atoms_of_element(ctx.mol, &ring, ELEMENT_S) > 0;
        return !found;
    });
    return found;
}

// Electron withdrawal by one ring substituent.
int substituent_withdrawal(const molecule_t *mol, const atom_t &substituent) {
    switch (substituent.element) {
        case ELEMENT_N:
            return substituent.formal_charge > 0 ? 2 : 0;  // nitro, written [N+](=O)[O-]
        case ELEMENT_C:
            if (has_carbonyl(mol, substituent)) return 1;
            if (has_triple_bond_to(mol, substituent, ELEMENT_N)) return 2;
            return neighbours_of_element(mol, substituent, ELEMENT_F) >= 3 ? 2 : 0;
        case ELEMENT_S:
            return double_bonds_to_oxygen(mol, substituent) >= 2 ? 2 : 0;
        case ELEMENT_F:
            return 1;
        default:
            return 0;
    }
}

// Withdrawal summed over the substituents of every aromatic ring holding the
// atom: each ring atom's neighbours that the ring does not hold, ring by ring.
int64_t aromatic_ewg_score(const ring_context &ctx, int32_t atom) {
    int64_t score = 0;
    for_each_ring_of_atom(ctx.mol, ctx.rings, atom, [&](int32_t r) {
        const ring_t &ring = ctx.mol->rings[r];
        if (ring.aromatic == 0) return true;
        const int32_t size = ring_listed_size(ring);
        for (int32_t k = 0; k < size; ++k) {
            const atom_t &member = ctx.mol->atoms[ring.atoms[k]];
            const int32_t listed = listed_degree(member);
            for (int j = 0; j < listed; ++j) {
                const int32_t neighbour = member.neighbors[j];
                if (!ring_lists_atom(ring, neighbour)) score += substituent_withdrawal(ctx.mol, ctx.mol->atoms[neighbour]);
            }
        }
        return true;
    });
    return score;
}

// The first aromatic carbon among the atom's neighbours; -1 when none.
int32_t first_aromatic_carbon_neighbour(const atom_t &atom, const molecule_t *mol) {
    const int32_t listed = listed_degree(atom);
    for (int k = 0; k < listed; ++k) {
        const atom_t &n = mol->atoms[atom.neighbors[k]];
        if (n.element == ELEMENT_C && n.aromatic != 0) return atom.neighbors[k];
    }
    return -1;
}

bool atom_is_phenolic_oh(const molecule_t *mol, const atom_t &atom) {
    return atom.element == ELEMENT_O && atom.aromatic == 0 && carries_hydrogen(mol, atom) &&
           first_aromatic_carbon_neighbour(atom, mol) >= 0;
}

// A neighbour carbon with =N and exactly (amidine) or at least (guanidine)
// `nitrogens` nitrogen neighbours, the atom itself among them.
bool atom_is_guanidine_n(const molecule_t *mol, const atom_t &atom) {
    return any_neighbour(mol, atom, [&](const atom_t &n, const bond_t &) {
        return n.element == ELEMENT_C && atom_has_double_bond_to(mol, &n, ELEMENT_N) &&
               neighbours_of_element(mol, n, ELEMENT_N) >= 3;
    });
}
bool atom_is_amidine_n(const molecule_t *mol, const atom_t &atom) {
    return any_neighbour(mol, atom, [&](const atom_t &n, const bond_t &) {
        return n.element == ELEMENT_C && atom_has_double_bond_to(mol, &n, ELEMENT_N) &&
               neighbours_of_element(mol, n, ELEMENT_N) == 2;
    });
}
bool is_guanidine_or_amidine_n(const molecule_t *mol, const atom_t &atom) {
    return atom_is_guanidine_n(mol, atom) || atom_is_amidine_n(mol, atom);
}

// --- What one atom adds to each band -----------------------------------------

// Super acidic: a sulfonic acid, one per sulphur.
int64_t sulfonic_acid_at(const ring_context &ctx, int32_t i) {
    const atom_t &atom = ctx.mol->atoms[i];
    return atom.element == ELEMENT_S && double_bonds_to_oxygen(ctx.mol, atom) >= 2 &&
           has_single_bonded_hydroxyl(ctx.mol, atom);
}

int64_t strong_acid_at(const ring_context &ctx, int32_t i) {
    const molecule_t *mol = ctx.mol;
    const atom_t &atom = mol->atoms[i];
    switch (atom.element) {
        case ELEMENT_P:  // each P-OH of a phosphoric or phosphonic acid
            if (!has_carbonyl(mol, atom)) return 0;
            return count_neighbours(mol, atom, [&](const atom_t &n, const bond_t &b) {
                return n.element == ELEMENT_O && is_plain_single(b.type) && carries_hydrogen(mol, n);
            });
        case ELEMENT_S:  // sulfinic acid
            return double_bonds_to_oxygen(mol, atom) == 1 && has_single_bonded_hydroxyl(mol, atom);
        case ELEMENT_C: {  // haloacetic and alpha-keto acids
            if (!has_carbonyl(mol, atom)) return 0;
            bool hydroxyl = false;
            const atom_t *alpha = nullptr;
            any_neighbour(mol, atom, [&](const atom_t &n, const bond_t &b) {
                if (n.element == ELEMENT_O && is_plain_single(b.type) && carries_hydrogen(mol, n) &&
                    count_heavy_neighbors(mol, &n) == 1) {
                    hydroxyl = true;
                }
                if (n.element == ELEMENT_C && is_plain_single(b.type)) alpha = &n;
                return false;
            });
            if (!hydroxyl || alpha == nullptr) return 0;
            return int64_t{is_halogenated_alpha_carbon(mol, *alpha)} + int64_t{has_carbonyl(mol, *alpha)};
        }
        case ELEMENT_O:  // a phenol on a strongly withdrawing ring
            if (!atom_is_phenolic_oh(mol, atom)) return 0;
            return aromatic_ewg_score(ctx, first_aromatic_carbon_neighbour(atom, mol)) >= 6;
        default:
            return 0;
    }
}

int64_t moderate_acid_at(const ring_context &ctx, int32_t i) {
    const molecule_t *mol = ctx.mol;
    const atom_t &atom = mol->atoms[i];
    switch (atom.element) {
        case ELEMENT_C: {  // carboxylic acids, formic acid included
            if (atom.aromatic != 0 || !has_carbonyl(mol, atom)) return 0;
            bool hydroxyl = false, ester_oxygen = false, keto_neighbour = false;
            const atom_t *alpha = nullptr;
            any_neighbour(mol, atom, [&](const atom_t &n, const bond_t &b) {
                if (n.element == ELEMENT_O && b.type != BOND_DOUBLE) {
                    const int64_t hydrogens = total_hydrogens(mol, &n);
                    const int heavy = count_heavy_neighbors(mol, &n);
                    if (hydrogens >= 1 && heavy == 1) hydroxyl = true;
                    if (hydrogens == 0 && heavy == 2) ester_oxygen = true;
                }
                if (n.element == ELEMENT_C && is_plain_single(b.type)) {
                    alpha = &n;  // the last one wins
                    if (has_carbonyl(mol, n)) keto_neighbour = true;
                }
                return false;
            });
            return hydroxyl && !ester_oxygen && !keto_neighbour &&
                   (alpha == nullptr || !is_halogenated_alpha_carbon(mol, *alpha));
        }
        case ELEMENT_N:
            if (atom.aromatic != 0) {  // tetrazole N-H
                return carries_hydrogen(mol, atom) && first_aromatic_ring_of_size(ctx, i, 5) >= 0 &&
                       aromatic_ring_nitrogen_count(ctx, i) >= 4;
            }
            // cyclic imide
            return carries_hydrogen(mol, atom) && atom.ring_count > 0 && carbonyl_carbon_neighbours(mol, atom) >= 2;
        case ELEMENT_O: {  // a phenol on a moderately withdrawing ring
            if (atom.aromatic != 0 || !carries_hydrogen(mol, atom)) return 0;
            const int32_t carbon = first_aromatic_carbon_neighbour(atom, mol);
            if (carbon < 0) return 0;
            const int64_t score = aromatic_ewg_score(ctx, carbon);
            return score >= 2 && score <= 5;
        }
        default:
            return 0;
    }
}

int64_t weak_acid_at(const ring_context &ctx, int32_t i) {
    const molecule_t *mol = ctx.mol;
    const atom_t &atom = mol->atoms[i];
    switch (atom.element) {
        case ELEMENT_O:  // phenol
            if (atom.aromatic != 0 || !atom_is_phenolic_oh(mol, atom)) return 0;
            return aromatic_ewg_score(ctx, first_aromatic_carbon_neighbour(atom, mol)) < 2;
        case ELEMENT_S: {
            const bool thiol = atom.aromatic == 0 && carries_hydrogen(mol, atom) && count_heavy_neighbors(mol, &atom) == 1;
            const bool sulfonamide = double_bonds_to_oxygen(mol, atom) >= 2 &&
                                     has_hydrogen_bearing_neighbour(mol, atom, ELEMENT_N);
            return int64_t{thiol} + int64_t{sulfonamide};
        }
        case ELEMENT_N: {
            if (atom.aromatic != 0) {  // azole N-H
                return carries_hydrogen(mol, atom) && aromatic_ring_nitrogen_count(ctx, i) < 4;
            }
            int64_t added = 0;
            if (atom.ring_count == 0) {
                if (!carries_hydrogen(mol, atom)) return 0;
                if (carbonyl_carbon_neighbours(mol, atom) >= 2) ++added;  // acyclic imide
            }
            const bool hydroxy_neighbour = has_hydrogen_bearing_neighbour(mol, atom, ELEMENT_O);
            const bool acyl_neighbour = any_neighbour(mol, atom, [&](const atom_t &n, const bond_t &) {
                return n.element == ELEMENT_C && has_carbonyl(mol, n);
            });
            const bool double_bonded_carbon = any_neighbour(mol, atom, [](const atom_t &n, const bond_t &b) {
                return n.element == ELEMENT_C && b.type == BOND_DOUBLE;
            });
            if (acyl_neighbour && hydroxy_neighbour) ++added;        // hydroxamic acid
            if (double_bonded_carbon && hydroxy_neighbour) ++added;  // oxime
            return added;
        }
        case ELEMENT_C: {  // active methylene or methine
            if (atom.aromatic != 0 || !carries_hydrogen(mol, atom)) return 0;
            int activation = 0;
            return any_neighbour(mol, atom, [&](const atom_t &n, const bond_t &) {
                if (n.element == ELEMENT_C) {
                    activation += carbon_activation(mol, n);
                } else if (n.element == ELEMENT_N) {
                    activation += n.formal_charge > 0;
                } else if (n.element == ELEMENT_S) {
                    activation += double_bonds_to_oxygen(mol, n) >= 2;
                }
                return activation >= 2;
            });
        }
        case ELEMENT_B:  // boronic acid
            return count_neighbours(mol, atom, [&](const atom_t &n, const bond_t &) {
                       return n.element == ELEMENT_O && carries_hydrogen(mol, n);
                   }) >= 2;
        default:
            return 0;
    }
}

int64_t super_base_at(const ring_context &ctx, int32_t i) {
    const molecule_t *mol = ctx.mol;
    const atom_t &atom = mol->atoms[i];
    if (atom.formal_charge >= 0) return 0;
    switch (atom.element) {
        case ELEMENT_O: {  // alkoxide, phenoxide; not a carboxylate
            if (count_heavy_neighbors(mol, &atom) != 1) return 0;
            const atom_t *carbon = nullptr;
            any_neighbour(mol, atom, [&](const atom_t &n, const bond_t &) {
                if (n.element == ELEMENT_C) carbon = &n;
                return carbon != nullptr;
            });
            return carbon != nullptr && !has_carbonyl(mol, *carbon);
        }
        case ELEMENT_N:  // amide anion; not a nitrile-like N
            return !has_bond_of_type(mol, atom, BOND_TRIPLE);
        case ELEMENT_C:
            return 1;
        default:
            return 0;
    }
}

int64_t strong_base_at(const ring_context &ctx, int32_t i) {
    const molecule_t *mol = ctx.mol;
    const atom_t &atom = mol->atoms[i];
    if (atom.element != ELEMENT_N || atom.formal_charge != 0) return 0;
    if (atom.aromatic != 0) {  // the pyridine-type N of an imidazole
        return !carries_hydrogen(mol, atom) && first_aromatic_ring_of_size(ctx, i, 5) >= 0 &&
               atom_in_aromatic_ring_with_nh(ctx, i);
    }
    if (is_guanidine_or_amidine_n(mol, atom)) return 1;
    // Any other N with one to three heavy neighbours, unless it is conjugated
    // to a ring, an acyl or a sulfonyl group (imines and nitriles count too).
    const bool conjugated = any_neighbour(mol, atom, [&](const atom_t &n, const bond_t &) {
        return n.aromatic != 0 || (n.element == ELEMENT_C && has_carbonyl(mol, n));
    });
    if (conjugated || has_sulfonyl_neighbour(mol, atom)) return 0;
    const int heavy = count_heavy_neighbors(mol, &atom);
    return heavy >= 1 && heavy <= 3;
}

int64_t moderate_base_at(const ring_context &ctx, int32_t i) {
    const molecule_t *mol = ctx.mol;
    const atom_t &atom = mol->atoms[i];
    if (atom.element != ELEMENT_N || atom.formal_charge != 0) return 0;
    if (atom.aromatic != 0) {  // pyridines, and azoles without an N-H
        if (carries_hydrogen(mol, atom)) return 0;
        if (first_aromatic_ring_of_size(ctx, i, 6) >= 0) return 1;
        return first_aromatic_ring_of_size(ctx, i, 5) >= 0 && !atom_in_aromatic_ring_with_nh(ctx, i);
    }
    if (atom.ring_count < 1 || !in_saturated_six_ring_with_o_or_s(ctx, i)) return 0;
    return !any_neighbour(mol, atom, [&](const atom_t &n, const bond_t &) {
        return n.aromatic != 0 || (n.element == ELEMENT_C && has_carbonyl(mol, n));
    });
}

int64_t weak_base_at(const ring_context &ctx, int32_t i) {
    const molecule_t *mol = ctx.mol;
    const atom_t &atom = mol->atoms[i];
    if (atom.aromatic != 0) return atom.element == ELEMENT_O || atom.element == ELEMENT_S;
    switch (atom.element) {
        case ELEMENT_N: {
            if (atom.formal_charge == 0 && is_guanidine_or_amidine_n(mol, atom)) return 0;
            int64_t added = 0;
            if (atom.formal_charge == 0 &&
                any_neighbour(mol, atom, [&](const atom_t &n, const bond_t &) {
                    return n.element == ELEMENT_C && (n.aromatic != 0 || has_carbonyl(mol, n));
                })) {
                ++added;  // aniline, amide
            }
            if (has_triple_bond_to(mol, atom, ELEMENT_C)) ++added;  // nitrile
            return added;
        }
        case ELEMENT_O: {
            const bool ether = atom.formal_charge == 0 && !carries_hydrogen(mol, atom) &&
                               count_heavy_neighbors(mol, &atom) == 2 && !has_bond_of_type(mol, atom, BOND_DOUBLE);
            return int64_t{ether} + int64_t{atom_has_double_bond_to(mol, &atom, ELEMENT_C)};
        }
        case ELEMENT_S:  // thioether
            return atom.formal_charge == 0 && !carries_hydrogen(mol, atom) && count_heavy_neighbors(mol, &atom) == 2 &&
                   !has_carbonyl(mol, atom);
        default:
            return 0;
    }
}

// --- Passes ---------------------------------------------------------------------

using band_rule = int64_t (*)(const ring_context &, int32_t);
constexpr band_rule acid_rules[ACID_BASE_BANDS] = {sulfonic_acid_at, strong_acid_at, moderate_acid_at, weak_acid_at};
constexpr band_rule base_rules[ACID_BASE_BANDS] = {super_base_at, strong_base_at, moderate_base_at, weak_base_at};
// Potential of each band: mean pKa of the acids, conjugate-acid pKa of the bases.
constexpr double acid_potentials[ACID_BASE_BANDS] = {-3.0, 0.0, 3.0, 9.5};
constexpr double base_potentials[ACID_BASE_BANDS] = {17.0, 12.0, 7.5, 2.5};

enum side : int { ACIDS, BASES };

// The counts of the bands in `Bands` (bit b: band b) of one side, in one pass
// over the atoms; the other bands stay 0.
template <int Side, unsigned Bands>
std::array<int64_t, ACID_BASE_BANDS> count_bands(const molecule_t *mol, const atom_ring_index &rings) {
    constexpr const band_rule *rules = Side == ACIDS ? acid_rules : base_rules;
    const ring_context ctx{mol, rings};
    std::array<int64_t, ACID_BASE_BANDS> counts{};
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        if constexpr ((Bands & 1u) != 0) counts[0] += rules[0](ctx, i);
        if constexpr ((Bands & 2u) != 0) counts[1] += rules[1](ctx, i);
        if constexpr ((Bands & 4u) != 0) counts[2] += rules[2](ctx, i);
        if constexpr ((Bands & 8u) != 0) counts[3] += rules[3](ctx, i);
    }
    return counts;
}

template <int Side, unsigned Bands>
std::array<int64_t, ACID_BASE_BANDS> count_bands(const molecule_t *mol) {
    atom_ring_index rings;
    if (mol->ring_count >= RING_INDEX_MIN_RINGS) build_atom_ring_index(mol, rings);  // else, or without memory: scans
    return count_bands<Side, Bands>(mol, rings);
}

constexpr unsigned ALL_BANDS = 0xFu;

template <int Side, int Band>
int compute_band(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return -1;
    value->i = count_bands<Side, 1u << Band>(mol)[Band];
    return 0;
}

template <int Side>
int compute_total(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return -1;
    const std::array<int64_t, ACID_BASE_BANDS> counts = count_bands<Side, ALL_BANDS>(mol);
    value->i = counts[0] + counts[1] + counts[2] + counts[3];
    return 0;
}

template <int Side>
int compute_mean_potential(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return -1;
    const std::array<int64_t, ACID_BASE_BANDS> counts = count_bands<Side, ALL_BANDS>(mol);
    const double *potentials = Side == ACIDS ? acid_potentials : base_potentials;
    const int64_t groups = counts[0] + counts[1] + counts[2] + counts[3];
    double weighted = 0.0;
    for (int b = 0; b < ACID_BASE_BANDS; ++b) weighted += potentials[b] * static_cast<double>(counts[b]);
    value->d = groups == 0 ? 0.0 : weighted / static_cast<double>(groups);
    return 0;
}

struct family_row {
    const char *name;
    const char *description;
    descriptor_value_type_t value_type;
    descriptor_compute_fn compute;
};

constexpr family_row family[] = {
    {"SuperAcidicCount", "Super acidic groups (pKa < -1): sulfonic acids", DESC_VALUE_INT, compute_band<ACIDS, 0>},
    {"StronglyAcidicCount", "Strongly acidic groups (pKa -1 to 1): phosphoric, haloacetic", DESC_VALUE_INT,
     compute_band<ACIDS, 1>},
    {"ModeratelyAcidicCount", "Moderately acidic groups (pKa 1-5): carboxylic acids, tetrazoles", DESC_VALUE_INT,
     compute_band<ACIDS, 2>},
    {"WeaklyAcidicCount", "Weakly acidic groups (pKa 5-14): phenols, thiols, sulfonamides", DESC_VALUE_INT,
     compute_band<ACIDS, 3>},
    {"TotalAcidicFunctions", "Total count of all acidic functional groups", DESC_VALUE_INT, compute_total<ACIDS>},
    {"MeanAcidicPotential", "Mean pKa of acidic groups weighted by count", DESC_VALUE_DOUBLE,
     compute_mean_potential<ACIDS>},
    {"SuperBasicCount", "Super basic groups (conj. pKa > 15): alkoxides, amide anions", DESC_VALUE_INT,
     compute_band<BASES, 0>},
    {"StronglyBasicCount", "Strongly basic groups (conj. pKa 10-14): aliphatic amines, guanidines", DESC_VALUE_INT,
     compute_band<BASES, 1>},
    {"ModeratelyBasicCount", "Moderately basic groups (conj. pKa 5-10): pyridines, morpholine", DESC_VALUE_INT,
     compute_band<BASES, 2>},
    {"WeaklyBasicCount", "Weakly basic groups (conj. pKa 0-5): anilines, amides, ethers", DESC_VALUE_INT,
     compute_band<BASES, 3>},
    {"TotalBasicFunctions", "Total count of all basic functional groups", DESC_VALUE_INT, compute_total<BASES>},
    {"MeanBasicPotential", "Mean pKa of basic groups weighted by count", DESC_VALUE_DOUBLE,
     compute_mean_potential<BASES>},
};
static_assert(std::size(family) == 12);

}  // namespace

acid_base_counts count_acid_base_groups(const molecule_t *mol, const atom_ring_index &rings) {
    return {count_bands<ACIDS, ALL_BANDS>(mol, rings), count_bands<BASES, ALL_BANDS>(mol, rings)};
}

void register_acid_base_descriptors() {
    for (const family_row &row : family) {
        descriptor_def_t def;
        std::memset(&def, 0, sizeof def);
        std::strncpy(def.name, row.name, sizeof def.name - 1);
        std::strncpy(def.description, row.description, sizeof def.description - 1);
        def.category = 2;
        def.value_type = row.value_type;
        def.compute = row.compute;
        descriptor_register(&def);  // a refused name is dropped by design
    }
}
