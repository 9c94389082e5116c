// Ring counts: the perceived rings by size, aromaticity and hetero atoms,
// atoms and bonds shared between rings, a weighted ring complexity and two
// ring ratios.  All 18 values come from one pass and are kept per thread
// for the molecule they were computed from.  Nine of the names are held by
// earlier families; their slots are computed all the same.
#include "descriptors/constitutional/ring_counts.h"

#include <array>
#include <cstdint>
#include <iterator>

#include "core/elements.h"
#include "core/molecule.h"
#include "core/scratch.h"
#include "descriptors/atom_environment.h"
#include "descriptors/constitutional/ring_index.h"
#include "descriptors/families.h"
#include "descriptors/registry/family_table.h"

namespace {

// Must equal the number of slot enumerators and of rows in the family table; the static_assert
// below checks only the table size against it.
constexpr int RING_COUNT_SLOTS = 18;
// The fused-atom tally has one counter per atom index up to this size;
// larger molecules give 0 there.
constexpr int32_t FUSED_TALLY_ATOMS = 512;

// The enumerator order is the order of the values array and must match the order of the family
// rows, since each row reads the slot its own enumerator names.
enum ring_count_slot : int {
    SLOT_RINGS_OF_3,
    SLOT_RINGS_OF_4,
    SLOT_RINGS_OF_5,
    SLOT_RINGS_OF_6,
    SLOT_RINGS_OF_7,
    SLOT_AROMATIC_RINGS,
    SLOT_ALIPHATIC_RINGS,
    SLOT_HETEROCYCLIC_RINGS,
    SLOT_FUSED_RING_ATOMS,
    SLOT_FUSED_RING_BONDS,
    SLOT_SPIRO_ATOMS,
    SLOT_BRIDGEHEAD_ATOMS,
    SLOT_CYCLOMATIC_NUMBER,
    SLOT_RING_COMPLEXITY,
    SLOT_RING_SYSTEM_COMPLEXITY,
    SLOT_RING_ATOM_RATIO,
    SLOT_AROMATIC_ATOM_RATIO,
    SLOT_TOTAL_RINGS,
};

// Any element other than hydrogen counts as heavy here.
bool is_heavy(const atom_t &atom) { return atom.element != ELEMENT_H; }
// Only N, O and S make a ring heterocyclic; other non-carbon elements in a ring leave has_hetero
// false.
bool is_ring_hetero(int32_t element) {
    return element == ELEMENT_N || element == ELEMENT_O || element == ELEMENT_S;
}

// What a ring's atoms say of it; ring_t.aromatic is not read.  Entries
// outside the atom range are passed over.
struct ring_facts {
    // Cleared by any listed in-range atom whose aromatic flag is 0, so the ring's aromaticity is
    // read entirely from its atoms.
    bool all_aromatic = true;
    bool has_hetero = false;
};

// Reads only the first ring_listed_size entries, so a size field above MAX_RING_SIZE never reads
// past the atoms array.
ring_facts facts_of(const molecule_t *mol, const ring_t &ring) {
    ring_facts facts;
    const int32_t size = ring_listed_size(ring);
    for (int32_t k = 0; k < size; ++k) {
        if (!valid_atom(mol, ring.atoms[k])) continue;
        const atom_t &atom = mol->atoms[ring.atoms[k]];
        if (atom.aromatic == 0) facts.all_aromatic = false;
        if (is_ring_hetero(atom.element)) facts.has_hetero = true;
    }
    return facts;
}

// Uses the raw size field, not the clamped listed size. Benzene gives 6/6 × 1.5 = 1.5, pyridine
// 1.5 × 1.2 = 1.8, and cyclopentane 5/6 ≈ 0.833.
double ring_weight(const ring_t &ring, const ring_facts &facts) {
    double x = static_cast<double>(ring.size) / 6.0;
    if (facts.all_aromatic) x *= 1.5;
    if (facts.has_hetero) x *= 1.2;
    return x;
}

}  // namespace

// Matches on the raw size field, so rings outside 3..7 fall in no size slot but are still in
// TotalRingCount.
int count_rings_of_size(const molecule_t *mol, int size) {
    int count = 0;
    for (int32_t r = 0; r < mol->ring_count; ++r) {
        if (mol->rings[r].size == size) ++count;
    }
    return count;
}

// The tally index is bounded by the atom_count guard together with the valid_atom skip. In
// naphthalene the two shared atoms each reach a tally of 2, which gives 2.
int count_fused_ring_atoms(const molecule_t *mol) {
    if (mol->atom_count > FUSED_TALLY_ATOMS) return 0;
    std::array<int32_t, FUSED_TALLY_ATOMS> tally{};
    for (int32_t r = 0; r < mol->ring_count; ++r) {
        const ring_t &ring = mol->rings[r];
        const int32_t size = ring_listed_size(ring);
        for (int32_t k = 0; k < size; ++k) {
            if (valid_atom(mol, ring.atoms[k])) ++tally[ring.atoms[k]];
        }
    }
    int count = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        if (tally[i] > 1) ++count;
    }
    return count;
}

// Heavy atoms in two or more rings with exactly four heavy neighbours, none
// of which is itself a heavy atom in two or more rings.
int count_spiro_atoms(const molecule_t *mol) {
    // The atom's own ring_count field is used here, not a count made from the ring records.
    int count = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        if (!is_heavy(atom) || atom.ring_count < 2 || count_heavy_neighbors(mol, &atom) != 4) continue;
        bool joined_to_shared_atom = false;
        const int32_t listed = listed_degree(atom);
        // Hydrogen neighbours are ignored; any heavy neighbour with ring_count ≥ 2 disqualifies
        // the atom.
        for (int k = 0; k < listed; ++k) {
            const atom_t &n = mol->atoms[atom.neighbors[k]];
            if (is_heavy(n) && n.ring_count >= 2) joined_to_shared_atom = true;
        }
        if (!joined_to_shared_atom) ++count;
    }
    return count;
}

// Applies the same per-ring weights as the compute pass. Naphthalene gives 1.5 + 1.5 = 3.0.
double ring_complexity_index(const molecule_t *mol) {
    double sum = 0.0;
    for (int32_t r = 0; r < mol->ring_count; ++r) {
        const ring_t &ring = mol->rings[r];
        sum += ring_weight(ring, facts_of(mol, ring));
    }
    return sum;
}

// Every slot is cleared through .i before any slot is written, and every slot is then set, ratio
// slots through .d.
int ring_count_compute_all(const molecule_t *mol, descriptor_value_t *values) {
    if (mol == nullptr || values == nullptr) return -1;
    for (int k = 0; k < RING_COUNT_SLOTS; ++k) values[k].i = 0;

    int64_t aromatic_rings = 0, aliphatic_rings = 0, hetero_rings = 0;
    double complexity = 0.0;
    // A ring that is not fully aromatic counts as aliphatic, so the aromatic and aliphatic counts
    // always add up to ring_count.
    for (int32_t r = 0; r < mol->ring_count; ++r) {
        const ring_t &ring = mol->rings[r];
        const ring_facts facts = facts_of(mol, ring);
        if (facts.all_aromatic) ++aromatic_rings; else ++aliphatic_rings;
        if (facts.has_hetero) ++hetero_rings;
        complexity += ring_weight(ring, facts);
    }
    int64_t heavy = 0, heavy_in_rings = 0, heavy_aromatic = 0, bridgeheads = 0;
    // Ring membership, aromaticity and bridgeheads are all read from per-atom fields. A bridgehead
    // is a heavy atom with ring_count above 2.
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        if (!is_heavy(atom)) continue;
        ++heavy;
        if (atom.ring_count > 0) ++heavy_in_rings;
        if (atom.aromatic != 0) ++heavy_aromatic;
        if (atom.ring_count > 2) ++bridgeheads;
    }
    // fused_bonds needs the bond's in_ring flag and both ends in more than one ring. heavy_bonds
    // counts every heavy–heavy bond, ring or not.
    int64_t fused_bonds = 0, heavy_bonds = 0;
    for (int32_t b = 0; b < mol->bond_count; ++b) {
        const bond_t &bond = mol->bonds[b];
        // A bond with an out-of-range end is left out of both counts.
        if (!valid_atom(mol, bond.atom_a) || !valid_atom(mol, bond.atom_b)) continue;
        const atom_t &a = mol->atoms[bond.atom_a];
        const atom_t &c = mol->atoms[bond.atom_b];
        if (bond.in_ring && a.ring_count > 1 && c.ring_count > 1) ++fused_bonds;
        if (is_heavy(a) && is_heavy(c)) ++heavy_bonds;
    }
    const int64_t fused_atoms = count_fused_ring_atoms(mol);
    const int64_t spiro_atoms = count_spiro_atoms(mol);

    values[SLOT_RINGS_OF_3].i = count_rings_of_size(mol, 3);
    values[SLOT_RINGS_OF_4].i = count_rings_of_size(mol, 4);
    values[SLOT_RINGS_OF_5].i = count_rings_of_size(mol, 5);
    values[SLOT_RINGS_OF_6].i = count_rings_of_size(mol, 6);
    values[SLOT_RINGS_OF_7].i = count_rings_of_size(mol, 7);
    values[SLOT_AROMATIC_RINGS].i = aromatic_rings;
    values[SLOT_ALIPHATIC_RINGS].i = aliphatic_rings;
    values[SLOT_HETEROCYCLIC_RINGS].i = hetero_rings;
    values[SLOT_FUSED_RING_ATOMS].i = fused_atoms;
    values[SLOT_FUSED_RING_BONDS].i = fused_bonds;
    values[SLOT_SPIRO_ATOMS].i = spiro_atoms;
    values[SLOT_BRIDGEHEAD_ATOMS].i = bridgeheads;
    // Every bond between heavy atoms, ring or not, plus 1 whatever the
    // number of components.
    values[SLOT_CYCLOMATIC_NUMBER].i = heavy_bonds - heavy + 1;
    values[SLOT_RING_COMPLEXITY].d = complexity;
    // Naphthalene gives 3.0 + 0.5 × 2 fused atoms + 0.3 × 0 spiro atoms = 4.0. With no ring
    // records the result is 0.
    values[SLOT_RING_SYSTEM_COMPLEXITY].d =
        mol->ring_count == 0 ? 0.0
                             : (complexity + 0.5 * static_cast<double>(fused_atoms)) +
                                   0.3 * static_cast<double>(spiro_atoms);
    // Both ratios are 0 when there are no heavy atoms, rather than dividing by zero.
    values[SLOT_RING_ATOM_RATIO].d =
        heavy == 0 ? 0.0 : static_cast<double>(heavy_in_rings) / static_cast<double>(heavy);
    values[SLOT_AROMATIC_ATOM_RATIO].d =
        heavy == 0 ? 0.0 : static_cast<double>(heavy_aromatic) / static_cast<double>(heavy);
    // The count of ring records, whatever their size or contents.
    values[SLOT_TOTAL_RINGS].i = mol->ring_count;
    return RING_COUNT_SLOTS;
}

namespace {

// The lambda turns a return of 18 into status 0 and anything else into -1. On failure the caller
// gets null with the failing status set.
const descriptor_value_t *ring_count_refresh(const molecule_t *mol, int *status) {
    result_block<RING_COUNT_SLOTS> &block = scratch_block()->ring_counts;
    *status = refresh_result_block(block, mol, [](const molecule_t *m, descriptor_value_t *values) {
        return ring_count_compute_all(m, values) == RING_COUNT_SLOTS ? 0 : -1;
    });
    return *status == 0 ? block.values : nullptr;
}

// Every descriptor of the family is compute_from_block bound to this refresh routine and one slot
// index.
template <int Slot>
constexpr descriptor_compute_fn slot_fn = compute_from_block<ring_count_refresh, Slot>;

// Integer rows, whose slots the compute pass writes through .i; their value type must keep
// matching that member.
constexpr family_row count_row(const char *name, const char *description, descriptor_compute_fn compute) {
    return {name, description, 0, DESC_VALUE_INT, compute};
}
// Double rows, whose slots are written through .d.
constexpr family_row ratio_row(const char *name, const char *description, descriptor_compute_fn compute) {
    return {name, description, 2, DESC_VALUE_DOUBLE, compute};
}

// Rows must follow the slot enum order, since each row's slot_fn names its slot explicitly; the
// static_assert catches only a wrong row count.
constexpr family_row family[] = {
    count_row("Ring3Count", "Number of 3-membered rings", slot_fn<SLOT_RINGS_OF_3>),
    count_row("Ring4Count", "Number of 4-membered rings", slot_fn<SLOT_RINGS_OF_4>),
    count_row("Ring5Count", "Number of 5-membered rings", slot_fn<SLOT_RINGS_OF_5>),
    count_row("Ring6Count", "Number of 6-membered rings", slot_fn<SLOT_RINGS_OF_6>),
    count_row("Ring7Count", "Number of 7-membered rings", slot_fn<SLOT_RINGS_OF_7>),
    count_row("AromaticRingCount", "Number of aromatic rings", slot_fn<SLOT_AROMATIC_RINGS>),
    count_row("AliphaticRingCount", "Number of aliphatic rings", slot_fn<SLOT_ALIPHATIC_RINGS>),
    count_row("HeterocyclicRingCount", "Number of heterocyclic rings", slot_fn<SLOT_HETEROCYCLIC_RINGS>),
    count_row("FusedRingAtoms", "Atoms in fused ring systems", slot_fn<SLOT_FUSED_RING_ATOMS>),
    count_row("FusedRingBonds", "Bonds shared by rings", slot_fn<SLOT_FUSED_RING_BONDS>),
    count_row("SpiroAtomCount", "Spiro junction atoms", slot_fn<SLOT_SPIRO_ATOMS>),
    count_row("BridgeheadAtomCount", "Bridgehead atoms", slot_fn<SLOT_BRIDGEHEAD_ATOMS>),
    count_row("CyclomaticNumber", "Number of independent cycles", slot_fn<SLOT_CYCLOMATIC_NUMBER>),
    ratio_row("RingComplexityIndex", "Weighted ring complexity", slot_fn<SLOT_RING_COMPLEXITY>),
    ratio_row("RingSystemComplexity", "Ring system complexity", slot_fn<SLOT_RING_SYSTEM_COMPLEXITY>),
    ratio_row("RingAtomRatio", "Fraction of ring atoms", slot_fn<SLOT_RING_ATOM_RATIO>),
    ratio_row("AromaticAtomRatio", "Fraction of aromatic atoms", slot_fn<SLOT_AROMATIC_ATOM_RATIO>),
    count_row("TotalRingCount", "Total number of rings", slot_fn<SLOT_TOTAL_RINGS>),
};
static_assert(std::size(family) == RING_COUNT_SLOTS);

}  // namespace

// Registers all 18 rows, in table order, through register_family_rows.
void register_ring_count_descriptors() { register_family_rows(family); }
