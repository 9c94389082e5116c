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
// Exactly 0 total hydrogens.
bool without_hydrogen(const molecule_t *mol, const atom_t &atom) {
    return atom.h_count <= 0 && total_hydrogens(mol, &atom) == 0;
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

// Guanidine or amidine N: a neighbour carbon with =N and at least 3
// (guanidine) or exactly 2 (amidine) nitrogen neighbours, the atom itself
// among them; both tests in one walk over each carbon.
bool is_guanidine_or_amidine_n(const molecule_t *mol, const atom_t &atom) {
    return any_neighbour(mol, atom, [&](const atom_t &carbon, const bond_t &) {
        if (carbon.element != ELEMENT_C) return false;
        bool imine = false;
        int nitrogens = 0;
        const int32_t listed = listed_degree(carbon);
        for (int k = 0; k < listed; ++k) {
            if (mol->atoms[carbon.neighbors[k]].element != ELEMENT_N) continue;
            ++nitrogens;
            imine = imine || mol->bonds[carbon.neighbor_bonds[k]].type == BOND_DOUBLE;
        }
        return imine && nitrogens >= 2;
    });
}

// --- Groups around one atom ----------------------------------------------------

// A carboxyl carbon (aromatic or not) whose alpha carbon, the last carbon
// joined by a single bond, is halogenated (haloacetic acid) or has a C=O
// (alpha-keto acid); both may count.
int64_t haloacetic_or_keto_acid(const molecule_t *mol, const atom_t &carbon) {
    bool hydroxyl = false;
    const atom_t *alpha = nullptr;
    any_neighbour(mol, carbon, [&](const atom_t &n, const bond_t &b) {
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

// A carboxylic acid (formic acid included) on a carbon with a C=O: a
// hydroxyl, no ester oxygen, no keto carbon next to it and an alpha carbon
// (the last single-bonded one) that is not halogenated.
bool carboxylic_acid(const molecule_t *mol, const atom_t &carbon) {
    bool hydroxyl = false, ester_oxygen = false, keto_neighbour = false;
    const atom_t *alpha = nullptr;
    any_neighbour(mol, carbon, [&](const atom_t &n, const bond_t &b) {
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
    return hydroxyl && !ester_oxygen && !keto_neighbour && (alpha == nullptr || !is_halogenated_alpha_carbon(mol, *alpha));
}

// A C-H between at least two activating groups (C=O or C#N carbons, N+,
// sulfonyl): active methylene or methine.
bool active_methylene(const molecule_t *mol, const atom_t &carbon) {
    if (!carries_hydrogen(mol, carbon)) return false;
    int activation = 0;
    return any_neighbour(mol, carbon, [&](const atom_t &n, const bond_t &) {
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

// A non-aromatic nitrogen's weak acid groups: acyclic imide, hydroxamic acid
// and oxime.  An acyclic N without hydrogens has none of them.
int64_t weak_acid_nitrogen(const molecule_t *mol, const atom_t &nitrogen) {
    int64_t added = 0;
    if (nitrogen.ring_count == 0) {
        if (without_hydrogen(mol, nitrogen)) return 0;
        if (carbonyl_carbon_neighbours(mol, nitrogen) >= 2) ++added;  // acyclic imide
    }
    if (!has_hydrogen_bearing_neighbour(mol, nitrogen, ELEMENT_O)) return added;
    added += any_neighbour(mol, nitrogen, [&](const atom_t &n, const bond_t &) {
        return n.element == ELEMENT_C && has_carbonyl(mol, n);
    });  // hydroxamic acid
    added += any_neighbour(mol, nitrogen, [](const atom_t &n, const bond_t &b) {
        return n.element == ELEMENT_C && b.type == BOND_DOUBLE;
    });  // oxime
    return added;
}

// Super basic: alkoxide or phenoxide (not a carboxylate), amide anion (not a
// nitrile-like N), carbanion.
bool super_base_at(const molecule_t *mol, const atom_t &atom) {
    if (atom.formal_charge >= 0) return false;
    switch (atom.element) {
        case ELEMENT_O: {
            if (count_heavy_neighbors(mol, &atom) != 1) return false;
            const atom_t *carbon = nullptr;
            any_neighbour(mol, atom, [&](const atom_t &n, const bond_t &) {
                if (n.element == ELEMENT_C) carbon = &n;
                return carbon != nullptr;
            });
            return carbon != nullptr && !has_carbonyl(mol, *carbon);
        }
        case ELEMENT_N:
            return !has_bond_of_type(mol, atom, BOND_TRIPLE);
        case ELEMENT_C:
            return true;
        default:
            return false;
    }
}

// An uncharged, non-aromatic N with one to three heavy neighbours that is
// not conjugated to a ring, an acyl or a sulfonyl group (imines and
// nitriles count as well as amines).
bool strong_base_amine(const molecule_t *mol, const atom_t &nitrogen) {
    const bool conjugated = any_neighbour(mol, nitrogen, [&](const atom_t &n, const bond_t &) {
        return n.aromatic != 0 || (n.element == ELEMENT_C && has_carbonyl(mol, n));
    });
    if (conjugated || has_sulfonyl_neighbour(mol, nitrogen)) return false;
    const int heavy = count_heavy_neighbors(mol, &nitrogen);
    return heavy >= 1 && heavy <= 3;
}

// --- What one atom adds to each band -----------------------------------------
//
// The rules of all four bands of a side, grouped by the atom's element so
// that a pass counting several bands works out their shared tests once (the
// withdrawal score of a phenol, the carbonyl of a carbon, the amidine test
// of a nitrogen).  `Bands` holds bit b for each band b counted.

constexpr unsigned SUPER = 1u, STRONG = 2u, MODERATE = 4u, WEAK = 8u;
using band_counts = std::array<int64_t, ACID_BASE_BANDS>;

template <unsigned Bands>
void add_acid_groups(const ring_context &ctx, int32_t i, band_counts &counts) {
    const molecule_t *mol = ctx.mol;
    const atom_t &atom = mol->atoms[i];
    switch (atom.element) {
        case ELEMENT_S: {
            const int oxygens = double_bonds_to_oxygen(mol, atom);
            if constexpr ((Bands & (SUPER | STRONG)) != 0) {
                // Sulfonic acid (one per sulphur), sulfinic acid.
                if (oxygens >= 1 && has_single_bonded_hydroxyl(mol, atom)) {
                    if constexpr ((Bands & SUPER) != 0) counts[0] += oxygens >= 2;
                    if constexpr ((Bands & STRONG) != 0) counts[1] += oxygens == 1;
                }
            }
            if constexpr ((Bands & WEAK) != 0) {
                // Thiol, whatever its neighbour; sulfonamide, aromatic S or not.
                counts[3] += atom.aromatic == 0 && carries_hydrogen(mol, atom) && count_heavy_neighbors(mol, &atom) == 1;
                counts[3] += oxygens >= 2 && has_hydrogen_bearing_neighbour(mol, atom, ELEMENT_N);
            }
            return;
        }
        case ELEMENT_P:  // each P-OH of a phosphoric or phosphonic acid
            if constexpr ((Bands & STRONG) != 0) {
                if (has_carbonyl(mol, atom)) {
                    counts[1] += count_neighbours(mol, atom, [&](const atom_t &n, const bond_t &b) {
                        return n.element == ELEMENT_O && is_plain_single(b.type) && carries_hydrogen(mol, n);
                    });
                }
            }
            return;
        case ELEMENT_C: {
            if constexpr ((Bands & (STRONG | MODERATE)) != 0) {
                if (has_carbonyl(mol, atom)) {
                    if constexpr ((Bands & STRONG) != 0) counts[1] += haloacetic_or_keto_acid(mol, atom);
                    if constexpr ((Bands & MODERATE) != 0) counts[2] += atom.aromatic == 0 && carboxylic_acid(mol, atom);
                }
            }
            if constexpr ((Bands & WEAK) != 0) counts[3] += atom.aromatic == 0 && active_methylene(mol, atom);
            return;
        }
        case ELEMENT_O: {
            if constexpr ((Bands & (STRONG | MODERATE | WEAK)) != 0) {
                // A phenol, banded by how strongly its ring withdraws.
                if (!atom_is_phenolic_oh(mol, atom)) return;
                const int64_t score = aromatic_ewg_score(ctx, first_aromatic_carbon_neighbour(atom, mol));
                if constexpr ((Bands & STRONG) != 0) counts[1] += score >= 6;
                if constexpr ((Bands & MODERATE) != 0) counts[2] += score >= 2 && score <= 5;
                if constexpr ((Bands & WEAK) != 0) counts[3] += score < 2;
            }
            return;
        }
        case ELEMENT_N: {
            if constexpr ((Bands & (MODERATE | WEAK)) != 0) {
                if (atom.aromatic != 0) {
                    // Tetrazole N-H (in an aromatic 5-ring), else azole N-H.
                    if (!carries_hydrogen(mol, atom)) return;
                    const int nitrogens = aromatic_ring_nitrogen_count(ctx, i);
                    if constexpr ((Bands & MODERATE) != 0) {
                        counts[2] += nitrogens >= 4 && first_aromatic_ring_of_size(ctx, i, 5) >= 0;
                    }
                    if constexpr ((Bands & WEAK) != 0) counts[3] += nitrogens < 4;
                    return;
                }
                if constexpr ((Bands & MODERATE) != 0) {  // cyclic imide
                    counts[2] += carries_hydrogen(mol, atom) && atom.ring_count > 0 &&
                                 carbonyl_carbon_neighbours(mol, atom) >= 2;
                }
                if constexpr ((Bands & WEAK) != 0) counts[3] += weak_acid_nitrogen(mol, atom);
            }
            return;
        }
        case ELEMENT_B:  // boronic acid
            if constexpr ((Bands & WEAK) != 0) {
                counts[3] += count_neighbours(mol, atom, [&](const atom_t &n, const bond_t &) {
                                 return n.element == ELEMENT_O && carries_hydrogen(mol, n);
                             }) >= 2;
            }
            return;
        default:
            return;
    }
}

template <unsigned Bands>
void add_base_groups(const ring_context &ctx, int32_t i, band_counts &counts) {
    const molecule_t *mol = ctx.mol;
    const atom_t &atom = mol->atoms[i];
    if constexpr ((Bands & SUPER) != 0) counts[0] += super_base_at(mol, atom);
    switch (atom.element) {
        case ELEMENT_N: {
            if (atom.aromatic != 0) {
                if constexpr ((Bands & (STRONG | MODERATE)) != 0) {
                    if (atom.formal_charge != 0 || !without_hydrogen(mol, atom)) return;
                    // The pyridine-type N of an imidazole is strong; pyridines,
                    // and azoles without an N-H, are moderate.
                    const bool in_five_ring = first_aromatic_ring_of_size(ctx, i, 5) >= 0;
                    const bool with_nh = in_five_ring && atom_in_aromatic_ring_with_nh(ctx, i);
                    if constexpr ((Bands & STRONG) != 0) counts[1] += with_nh;
                    if constexpr ((Bands & MODERATE) != 0) {
                        counts[2] += first_aromatic_ring_of_size(ctx, i, 6) >= 0 || (in_five_ring && !with_nh);
                    }
                }
                return;
            }
            const bool uncharged = atom.formal_charge == 0;
            bool amidine = false;
            if constexpr ((Bands & (STRONG | WEAK)) != 0) amidine = uncharged && is_guanidine_or_amidine_n(mol, atom);
            if constexpr ((Bands & STRONG) != 0) {
                if (uncharged) counts[1] += amidine || strong_base_amine(mol, atom);
            }
            if constexpr ((Bands & MODERATE) != 0) {  // morpholine, thiomorpholine
                if (uncharged && atom.ring_count >= 1 && in_saturated_six_ring_with_o_or_s(ctx, i)) {
                    counts[2] += !any_neighbour(mol, atom, [&](const atom_t &n, const bond_t &) {
                        return n.aromatic != 0 || (n.element == ELEMENT_C && has_carbonyl(mol, n));
                    });
                }
            }
            if constexpr ((Bands & WEAK) != 0) {
                if (amidine) return;
                counts[3] += uncharged && any_neighbour(mol, atom, [&](const atom_t &n, const bond_t &) {
                                 return n.element == ELEMENT_C && (n.aromatic != 0 || has_carbonyl(mol, n));
                             });  // aniline, amide
                counts[3] += has_triple_bond_to(mol, atom, ELEMENT_C);  // nitrile
            }
            return;
        }
        case ELEMENT_O:
        case ELEMENT_S:
            if constexpr ((Bands & WEAK) != 0) {
                if (atom.aromatic != 0) {  // furan, thiophene: any charge
                    ++counts[3];
                    return;
                }
                // Ether (no double bond at all) or thioether (no S=O) between
                // two heavy atoms; a carbonyl oxygen.
                const bool oxygen = atom.element == ELEMENT_O;
                counts[3] += atom.formal_charge == 0 && without_hydrogen(mol, atom) &&
                             count_heavy_neighbors(mol, &atom) == 2 &&
                             !(oxygen ? has_bond_of_type(mol, atom, BOND_DOUBLE) : has_carbonyl(mol, atom));
                if (oxygen) counts[3] += atom_has_double_bond_to(mol, &atom, ELEMENT_C);
            }
            return;
        default:
            return;
    }
}

// --- Passes ---------------------------------------------------------------------

// Potential of each band: mean pKa of the acids, conjugate-acid pKa of the bases.
constexpr double acid_potentials[ACID_BASE_BANDS] = {-3.0, 0.0, 3.0, 9.5};
constexpr double base_potentials[ACID_BASE_BANDS] = {17.0, 12.0, 7.5, 2.5};

enum side : int { ACIDS, BASES };

// The counts of the bands in `Bands` (bit b: band b) of one side, in one pass
// over the atoms; the other bands stay 0.
template <int Side, unsigned Bands>
band_counts count_bands(const molecule_t *mol, const atom_ring_index &rings) {
    const ring_context ctx{mol, rings};
    band_counts counts{};
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        if constexpr (Side == ACIDS) {
            add_acid_groups<Bands>(ctx, i, counts);
        } else {
            add_base_groups<Bands>(ctx, i, counts);
        }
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
