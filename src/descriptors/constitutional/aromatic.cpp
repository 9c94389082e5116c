// Aromatic systems: 64 values over the aromatic part of a molecule, computed
// together into one block of the calling thread's scratch, so that asking for
// every name of one molecule computes once.
//
// An aromatic ring here is a ring record whose every atom carries the atom
// aromatic flag (the ring record's own flag is not read), among the first
// AROMATIC_RING_LIMIT records.  Aromatic bonds are those created aromatic
// (bond_t.aromatic): a Kekule ring that perception retyped adds none.
#include "descriptors/constitutional/aromatic.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "core/elements.h"
#include "core/scratch.h"
#include "descriptors/families.h"
#include "descriptors/registry/registry.h"

// Counts only the entries up to ring_listed_size, not ring.size, so it gives the same N, O and S
// counts that facts_of takes for the ring classes below.
int count_ring_atoms_of_element(const molecule_t *mol, const ring_t *ring, int element) {
    int count = 0;
    const int32_t size = ring_listed_size(*ring);
    for (int32_t k = 0; k < size; ++k) {
        if (mol->atoms[ring->atoms[k]].element == element) ++count;
    }
    return count;
}

namespace {

// Slot order is the output order: slot k of the computed block is the value of descriptor
// family[k], so a new slot must go into this enum, into family and into the writes of
// aromatic_compute_all at the same position.
enum aromatic_slot : int {
    AROM_BENZENE, AROM_PYRIDINE, AROM_PYRIMIDINE, AROM_PYRROLE, AROM_FURAN, AROM_THIOPHENE, AROM_IMIDAZOLE,
    AROM_FUSED2, AROM_FUSED3, AROM_FUSED4_PLUS, AROM_BIPHENYL, AROM_ISOLATED, AROM_BRIDGED, AROM_MIXED5_6,
    AROM_ALL_CARBON, AROM_HETEROCYCLIC, AROM_POLYCYCLIC, AROM_NAPHTHALENE_LIKE, AROM_ANTHRACENE_LIKE,
    AROM_PHENANTHRENE_LIKE, DENS_ATOMS, DENS_BONDS, DENS_SURFACE, DENS_VOLUME, DENS_MASS, DIST_TERMINAL,
    DIST_BRANCH, DIST_CORE, DIST_PERIPHERY, CONN_DEG1, CONN_DEG2, CONN_DEG3, HETERO_N, HETERO_O, HETERO_S,
    HETERO_MIX, CHI_SUM, CHI_MEAN, CHI_VAR, POL_SUM, POL_MEAN, CHARGE_SUM, CHARGE_POS, CHARGE_NEG, ESTATE_SUM,
    ESTATE_MEAN, ESTATE_MIN, ESTATE_MAX, IP_SUM, EA_SUM, MASS_FRAC, PI_ELEC, TOPO_BRIDGES, TOPO_FUSION_DEG,
    TOPO_MAX_FUSED, TOPO_SPIRO_AROM, TOPO_DISTANCE, TOPO_CLUSTERING, TOPO_PERIPHERAL, TOPO_CORE,
    TOPO_SUBSTITUTION, TOPO_ORTHO_SUB, TOPO_META_SUB, TOPO_PARA_SUB, SLOT_COUNT
};
// Checks only the count against the header constant, not that each slot lines up with its family
// row.
static_assert(SLOT_COUNT == AROMATIC_VALUE_COUNT);

// A table's row for atomic number z, or the table's default for an element
// outside the table or without a value.
double property(const std::array<double, AROMATIC_TABLE_ROWS> &table, int32_t z, double fallback) {
    if (z >= 1 && z < AROMATIC_TABLE_ROWS && table[static_cast<size_t>(z)] != 0.0) {
        return table[static_cast<size_t>(z)];
    }
    return fallback;
}
// Unknown elements weigh 12.0, so they still add to heavy_mass and keep the mass fraction's
// denominator above zero for any molecule with a heavy atom.
double atomic_mass(int32_t z) { return property(aromatic_atomic_mass, z, 12.0); }
double electronegativity(int32_t z) { return property(aromatic_electronegativity, z, 2.55); }

// Only hydrogen is excluded; every other element value, including ones absent from the tables,
// counts as heavy.
bool is_heavy(const atom_t &atom) { return atom.element != ELEMENT_H; }
bool is_aromatic_heavy(const atom_t &atom) { return atom.aromatic != 0 && is_heavy(atom); }

// What pass 1 learns of one of the first ring records; counts of at most
// MAX_RING_SIZE fit a byte.
struct ring_facts {
    // False for a ring with any non-aromatic listed atom; its counts are then left at zero.
    bool aromatic;
    uint8_t nitrogens, oxygens, sulfurs;
};

// Whether every listed atom of the ring is aromatic and, for an aromatic
// ring, its composition (the counts of count_ring_atoms_of_element, taken
// in the same walk).
ring_facts facts_of(const molecule_t *mol, const ring_t &ring) {
    // Starts as aromatic and stays so only if no listed atom lacks the flag; the first
    // non-aromatic atom ends the walk and returns all-false facts.
    ring_facts facts{true, 0, 0, 0};
    const int32_t size = ring_listed_size(ring);
    for (int32_t k = 0; k < size; ++k) {
        const atom_t &atom = mol->atoms[ring.atoms[k]];
        if (atom.aromatic == 0) return {};
        // Each bool adds 0 or 1, so the three counts can't exceed the listed size.
        facts.nitrogens += atom.element == ELEMENT_N;
        facts.oxygens += atom.element == ELEMENT_O;
        facts.sulfurs += atom.element == ELEMENT_S;
    }
    return facts;
}

// Fusion of the aromatic rings among the first `limit` records: each ring's
// fusion degree, and the last ring found fused with it (the only one when
// the degree is 1).
struct fusion_table {
    // Indexed by ring record number; only the first `limit` entries are zeroed and filled.
    int32_t degree[AROMATIC_RING_LIMIT];
    // Set only when a pair is noted, so it is meaningful only where degree is nonzero; pass 2
    // reads it only for degree 1.
    int32_t partner[AROMATIC_RING_LIMIT];
};

// Each unordered pair is noted once by both finders (j > i), so a degree is the number of distinct
// fused partners.
void note_fused(fusion_table &fusion, int32_t i, int32_t j) {
    ++fusion.degree[i];
    ++fusion.degree[j];
    fusion.partner[i] = j;
    fusion.partner[j] = i;
}

// Two rings are fused when at least two entries of the first are atoms the
// second holds.
bool rings_fused(const ring_t &first, const ring_t &second) {
    // Stops counting at two, the only threshold that matters; a single shared atom (a spiro
    // junction) is not fusion.
    int shared = 0;
    const int32_t size = ring_listed_size(first);
    for (int32_t k = 0; k < size && shared < 2; ++k) {
        if (ring_lists_atom(second, first.atoms[k])) ++shared;
    }
    return shared >= 2;
}

// Every pair of aromatic rings compared directly.
void find_fusion_pairwise(const molecule_t *mol, const ring_facts *facts, int32_t limit, fusion_table &fusion) {
    // Non-aromatic rings are skipped on both sides, so they never gain a degree or become a
    // partner.
    for (int32_t i = 0; i < limit; ++i) {
        if (!facts[i].aromatic) continue;
        for (int32_t j = i + 1; j < limit; ++j) {
            if (facts[j].aromatic && rings_fused(mol->rings[i], mol->rings[j])) note_fused(fusion, i, j);
        }
    }
}

// The same pairs from the index: only rings that share an atom with ring i
// are counted, so the work is linear in the ring entries.
void find_fusion_by_index(const molecule_t *mol, const atom_ring_index &rings, const ring_facts *facts,
                          int32_t limit, fusion_table &fusion) {
    // Per-partner counts of shared atoms for the current ring i; touched lists which entries were
    // raised so only those are reset, keeping shared all zero at the start of each i without
    // refilling it.
    int32_t shared[AROMATIC_RING_LIMIT];
    int32_t touched[AROMATIC_RING_LIMIT];
    std::fill(shared, shared + limit, 0);
    for (int32_t i = 0; i < limit; ++i) {
        if (!facts[i].aromatic) continue;
        const ring_t &ring = mol->rings[i];
        int32_t touched_count = 0;
        const int32_t size = ring_listed_size(ring);
        for (int32_t k = 0; k < size; ++k) {
            // Relies on the index yielding ring numbers in ascending order: returning false at the
            // first j beyond the limit ends the walk for this atom.
            for_each_ring_of_atom(mol, rings, ring.atoms[k], [&](int32_t j) {
                if (j >= limit) return false;  // ascending: the rest lie beyond the limit too
                // Only j > i is counted, so each pair is judged once, as in the pairwise finder;
                // the post-increment test adds j to touched on its first shared atom only.
                if (j > i && facts[j].aromatic && shared[j]++ == 0) touched[touched_count++] = j;
                return true;
            });
        }
        for (int32_t t = 0; t < touched_count; ++t) {
            const int32_t j = touched[t];
            // Two shared atoms make a fusion, matching rings_fused; then the count is cleared for
            // the next ring i.
            if (shared[j] >= 2) note_fused(fusion, i, j);
            shared[j] = 0;
        }
    }
}

// Sums over the aromatic heavy atoms, in atom order.
struct aromatic_atom_sums {
    // substituted is indexed by the number of non-aromatic neighbours capped at 3; index 0 is
    // never raised, because atoms with none go to core.
    int64_t atoms = 0, core = 0, substituted[4] = {}, terminal = 0, branch = 0;
    int64_t nitrogens = 0, oxygens = 0, sulfurs = 0;
    double mass = 0.0, electronegativity = 0.0, polarizability = 0.0, ionization = 0.0, affinity = 0.0;
    // estate_min and estate_max start at sentinels that any real state replaces;
    // aromatic_compute_all sets both to 0 when no aromatic atom was seen.
    double charge = 0.0, positive = 0.0, negative = 0.0, estate = 0.0, estate_min = 1e10, estate_max = -1e10;
};

// Called once per aromatic heavy atom, with the mass already looked up by the caller so it is not
// fetched twice.
void add_aromatic_atom(const molecule_t *mol, const atom_t &atom, double mass, aromatic_atom_sums &sums) {
    ++sums.atoms;
    sums.mass += mass;
    // Position by the non-aromatic neighbours (hydrogen atoms among them;
    // implicit hydrogens are not neighbours).
    int outside = 0;
    const int32_t listed = listed_degree(atom);
    // Any non-aromatic neighbour counts, heavy or not, so an explicit hydrogen on a ring carbon
    // makes it a substituted position.
    for (int k = 0; k < listed; ++k) outside += mol->atoms[atom.neighbors[k]].aromatic == 0;
    if (outside == 0) {
        ++sums.core;
    } else {
        // For example, a ring atom with two non-aromatic neighbours raises substituted[2]; one
        // with four or more still raises substituted[3].
        ++sums.substituted[std::min(outside, 3)];
    }
    // Terminal and branch use atom.degree, while the substitution count walks listed_degree
    // neighbours.
    sums.terminal += atom.degree == 1;
    sums.branch += atom.degree >= 3;
    sums.nitrogens += atom.element == ELEMENT_N;
    sums.oxygens += atom.element == ELEMENT_O;
    sums.sulfurs += atom.element == ELEMENT_S;

    sums.electronegativity += electronegativity(atom.element);
    // Unknown elements take the fallback values given here, the same way atomic_mass and
    // electronegativity do.
    sums.polarizability += property(aromatic_polarizability, atom.element, 1.76);
    sums.ionization += property(aromatic_ionization_potential, atom.element, 11.26);
    sums.affinity += property(aromatic_electron_affinity, atom.element, 1.26);
    // Formal charges are summed; positives and the magnitude of negatives are also kept apart, so
    // sum = positive - negative.
    const double q = static_cast<double>(atom.formal_charge);
    sums.charge += q;
    if (q > 0.0) sums.positive += q;
    if (q < 0.0) sums.negative += -q;
    // Intrinsic state (v - d + 1) / (d + 1) with the valence electrons v of
    // N, O and S, 4 for any other element, and d the listed neighbours.
    const int64_t d = atom.degree;
    // For example, an aromatic carbon with two neighbours gives (4 - 2 + 1) / 3 = 1.0, one with
    // three gives 2 / 4 = 0.5, and a pyridine-like nitrogen with two gives (3 - 2 + 1) / 3 ≈
    // 0.667.
    const int64_t v = atom.element == ELEMENT_N ? 3 : (atom.element == ELEMENT_O || atom.element == ELEMENT_S) ? 2 : 4;
    const double state = (static_cast<double>(v - d) + 1.0) / (static_cast<double>(d) + 1.0);
    sums.estate += state;
    sums.estate_min = std::min(sums.estate_min, state);
    sums.estate_max = std::max(sums.estate_max, state);
}

}  // namespace

// Returns -1 for a null molecule or output, otherwise AROMATIC_VALUE_COUNT after writing every
// slot of `out`. `rings` picks the fusion method only: a built index and the pairwise scan give
// the same fusion table.
int aromatic_compute_all_with(const molecule_t *mol, const atom_ring_index &rings, double *out) {
    if (mol == nullptr || out == nullptr) return -1;
    // Every slot starts at zero, and that all-zero block is what a molecule without heavy atoms
    // returns.
    std::fill(out, out + AROMATIC_VALUE_COUNT, 0.0);

    int64_t heavy_atoms = 0;
    double heavy_mass = 0.0;
    aromatic_atom_sums arom;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        if (!is_heavy(atom)) continue;
        const double mass = atomic_mass(atom.element);
        ++heavy_atoms;
        heavy_mass += mass;
        // Heavy totals take every heavy atom, while the aromatic sums take only flagged ones, so
        // the fractions below compare like with like.
        if (atom.aromatic != 0) add_aromatic_atom(mol, atom, mass, arom);
    }
    // Returning here also keeps the heavy-atom and heavy-mass divisions below from dividing by
    // zero.
    if (heavy_atoms == 0) return AROMATIC_VALUE_COUNT;
    const int64_t aromatic_atoms = arom.atoms;

    // Bonds created aromatic, and biaryl bonds: plain single bonds, not
    // created aromatic, between aromatic atoms.
    int64_t aromatic_bonds = 0, biaryl_bonds = 0;
    for (int32_t b = 0; b < mol->bond_count; ++b) {
        const bond_t &bond = mol->bonds[b];
        // Counts bonds by bond_t.aromatic alone, whatever the flags of their atoms.
        aromatic_bonds += bond.aromatic != 0;
        biaryl_bonds += bond.aromatic == 0 && bond.type == BOND_SINGLE && mol->atoms[bond.atom_a].aromatic != 0 &&
                        mol->atoms[bond.atom_b].aromatic != 0;
    }

    // Ring pass 1: composition classes and fusion.
    const int32_t limit = std::clamp(mol->ring_count, 0, AROMATIC_RING_LIMIT);
    ring_facts facts[AROMATIC_RING_LIMIT];
    int64_t benzenes = 0, pyridines = 0, pyrimidines = 0, pyrroles = 0, furans = 0, thiophenes = 0, imidazoles = 0;
    int64_t all_carbon = 0, heterocyclic = 0, mixed_hetero = 0, aromatic_rings = 0;
    for (int32_t r = 0; r < limit; ++r) {
        const ring_t &ring = mol->rings[r];
        // facts is filled for every ring up to the limit, aromatic or not, because both fusion
        // finders and pass 2 read it by ring number.
        const ring_facts &f = facts[r] = facts_of(mol, ring);
        if (!f.aromatic) continue;
        const int n = f.nitrogens, o = f.oxygens, s = f.sulfurs;
        ++aromatic_rings;
        // Size classes use ring.size while the compositions come from the listed atoms; rings of
        // other sizes still count toward all-carbon, heterocyclic and mixed.
        if (ring.size == 6) {
            benzenes += n + o + s == 0;
            pyridines += n == 1 && o == 0 && s == 0;
            pyrimidines += n == 2 && o == 0 && s == 0;
        } else if (ring.size == 5) {
            pyrroles += n == 1 && o == 0 && s == 0;
            furans += n == 0 && o == 1 && s == 0;
            thiophenes += n == 0 && o == 0 && s == 1;
            imidazoles += n == 2 && o == 0 && s == 0;
        }
        if (n + o + s == 0) {
            ++all_carbon;
        } else {
            ++heterocyclic;
        }
        // For example, a ring with one N and one S counts here; a ring with two N does not.
        mixed_hetero += (n > 0) + (o > 0) + (s > 0) >= 2;
    }
    fusion_table fusion;
    // Partners are not cleared: they are read only where a degree shows one was written.
    std::fill(fusion.degree, fusion.degree + limit, 0);
    // The index and the pairwise scan yield the same pairs; the index avoids comparing every ring
    // with every other.
    if (rings.built) {
        find_fusion_by_index(mol, rings, facts, limit, fusion);
    } else {
        find_fusion_pairwise(mol, facts, limit, fusion);
    }

    // Ring pass 2: how each aromatic ring is fused.
    int64_t isolated = 0, polycyclic = 0, naphthalene_halves = 0, mixed_5_6 = 0;
    int64_t fused_once = 0, fused_twice = 0, fused_more = 0, degree_sum = 0;
    int32_t degree_max = 0;
    for (int32_t r = 0; r < limit; ++r) {
        const int32_t degree = fusion.degree[r];
        // These three are taken before the aromatic check, but non-aromatic rings always keep
        // degree 0, so only aromatic rings add to them.
        fused_once += degree == 1;
        fused_twice += degree == 2;
        fused_more += degree >= 3;
        if (!facts[r].aromatic) continue;
        degree_sum += degree;
        degree_max = std::max(degree_max, degree);
        if (degree == 0) {
            ++isolated;
        } else if (degree == 1 && mol->rings[r].size == 6) {
            const int32_t j = fusion.partner[r];
            // The partner must also be fused only once; a 6-ring whose partner has further fusions
            // counts in neither class.
            if (mol->rings[j].size == 6 && fusion.degree[j] == 1) {
                ++naphthalene_halves;
            } else if (mol->rings[j].size == 5) {
                ++mixed_5_6;
            }
        } else if (degree >= 2) {
            ++polycyclic;
        }
    }

    // Electronegativity variance about the mean, over the same atoms.
    double en_mean = 0.0, en_variance = 0.0, pol_mean = 0.0, estate_mean = 0.0;
    // The mean is needed before the variance, so the aromatic atoms are walked a second time, in
    // the same order and with the same is_aromatic_heavy test as the first walk.
    if (aromatic_atoms > 0) {
        const double count = static_cast<double>(aromatic_atoms);
        en_mean = arom.electronegativity / count;
        pol_mean = arom.polarizability / count;
        estate_mean = arom.estate / count;
        double squares = 0.0;
        for (int32_t i = 0; i < mol->atom_count; ++i) {
            const atom_t &atom = mol->atoms[i];
            if (!is_aromatic_heavy(atom)) continue;
            const double deviation = electronegativity(atom.element) - en_mean;
            squares += deviation * deviation;
        }
        // Divides by the count, not count - 1, so a single aromatic atom gives a variance of 0.
        en_variance = squares / count;
    } else {
        arom.estate_min = 0.0;
        arom.estate_max = 0.0;
    }
    const int64_t core = arom.core;
    const int64_t *substituted = arom.substituted;

    const auto as_double = [](int64_t count) { return static_cast<double>(count); };
    // heavy_atoms is at least 1 here by the early return.
    const double atom_fraction = as_double(aromatic_atoms) / as_double(heavy_atoms);
    const double mass_fraction = arom.mass / heavy_mass;
    out[AROM_BENZENE] = as_double(benzenes);
    out[AROM_PYRIDINE] = as_double(pyridines);
    out[AROM_PYRIMIDINE] = as_double(pyrimidines);
    out[AROM_PYRROLE] = as_double(pyrroles);
    out[AROM_FURAN] = as_double(furans);
    out[AROM_THIOPHENE] = as_double(thiophenes);
    out[AROM_IMIDAZOLE] = as_double(imidazoles);
    // Two degree-1 rings make each two-ring system, so the halving counts systems. For example,
    // naphthalene gives 2 / 2 = 1. A degree-1 ring fused to a ring of higher degree leaves an odd
    // total, and integer division drops the remainder.
    out[AROM_FUSED2] = as_double(fused_once / 2);
    out[AROM_FUSED3] = as_double(fused_twice);
    out[AROM_FUSED4_PLUS] = as_double(fused_more);
    out[AROM_BIPHENYL] = as_double(biaryl_bonds);
    out[AROM_ISOLATED] = as_double(isolated);
    out[AROM_BRIDGED] = as_double(polycyclic);
    out[AROM_MIXED5_6] = as_double(mixed_5_6);
    out[AROM_ALL_CARBON] = as_double(all_carbon);
    out[AROM_HETEROCYCLIC] = as_double(heterocyclic);
    out[AROM_POLYCYCLIC] = as_double(polycyclic);
    // Each qualifying pair was counted once from each side in pass 2.
    out[AROM_NAPHTHALENE_LIKE] = as_double(naphthalene_halves / 2);
    out[DENS_ATOMS] = atom_fraction;
    // Zero bonds gives 0 rather than dividing.
    out[DENS_BONDS] = mol->bond_count > 0 ? as_double(aromatic_bonds) / as_double(mol->bond_count) : 0.0;
    out[DENS_SURFACE] = atom_fraction;
    out[DENS_VOLUME] = atom_fraction;
    out[DENS_MASS] = mass_fraction;
    out[DIST_TERMINAL] = as_double(arom.terminal);
    out[DIST_BRANCH] = as_double(arom.branch);
    out[DIST_CORE] = as_double(core);
    // Every aromatic atom is either core or substituted, so this equals the sum of
    // substituted[1..3].
    out[DIST_PERIPHERY] = as_double(aromatic_atoms - core);
    out[CONN_DEG1] = as_double(substituted[1]);
    out[CONN_DEG2] = as_double(substituted[2]);
    out[CONN_DEG3] = as_double(substituted[3]);
    out[HETERO_N] = as_double(arom.nitrogens);
    out[HETERO_O] = as_double(arom.oxygens);
    out[HETERO_S] = as_double(arom.sulfurs);
    out[HETERO_MIX] = as_double(mixed_hetero);
    out[CHI_SUM] = arom.electronegativity;
    out[CHI_MEAN] = en_mean;
    out[CHI_VAR] = en_variance;
    out[POL_SUM] = arom.polarizability;
    out[POL_MEAN] = pol_mean;
    out[CHARGE_SUM] = arom.charge;
    out[CHARGE_POS] = arom.positive;
    out[CHARGE_NEG] = arom.negative;
    out[ESTATE_SUM] = arom.estate;
    out[ESTATE_MEAN] = estate_mean;
    out[ESTATE_MIN] = arom.estate_min;
    out[ESTATE_MAX] = arom.estate_max;
    out[IP_SUM] = arom.ionization;
    out[EA_SUM] = arom.affinity;
    out[MASS_FRAC] = mass_fraction;
    out[PI_ELEC] = as_double(aromatic_atoms);
    out[TOPO_BRIDGES] = as_double(biaryl_bonds);
    // Mean number of fused partners per aromatic ring; for example, naphthalene gives (1 + 1) / 2
    // = 1, and an anthracene-like row of three gives (1 + 2 + 1) / 3 ≈ 1.33.
    out[TOPO_FUSION_DEG] = aromatic_rings > 0 ? as_double(degree_sum) / as_double(aromatic_rings) : 0.0;
    out[TOPO_MAX_FUSED] = as_double(degree_max);
    out[TOPO_CLUSTERING] = aromatic_atoms > 0 ? as_double(core) / as_double(aromatic_atoms) : 0.0;
    out[TOPO_PERIPHERAL] = as_double(aromatic_atoms - core);
    out[TOPO_CORE] = as_double(core);
    // Weights each position by its capped non-aromatic neighbour count. For example, toluene
    // without explicit hydrogens has one ring carbon with one outside neighbour, giving 1.
    out[TOPO_SUBSTITUTION] = as_double(substituted[1] + 2 * substituted[2] + 3 * substituted[3]);
    return AROMATIC_VALUE_COUNT;
}

// Same result as aromatic_compute_all_with, with the index built here only for molecules with
// enough rings; the index lives only for this call.
int aromatic_compute_all(const molecule_t *mol, double *out) {
    if (mol == nullptr || out == nullptr) return -1;
    atom_ring_index rings;
    // Few rings, or no memory for the index: the rings are compared pairwise.
    if (mol->ring_count >= RING_INDEX_MIN_RINGS) build_atom_ring_index(mol, rings);
    return aromatic_compute_all_with(mol, rings, out);
}

namespace {

// Computes all values through aromatic_compute_all and stores them as doubles in the block; a
// failed computation makes the callback return -1.
int refresh_block(result_block<AROMATIC_VALUE_COUNT> &block, const molecule_t *mol) {
    return refresh_result_block(block, mol, [](const molecule_t *m, descriptor_value_t *values) {
        double computed[AROMATIC_VALUE_COUNT];
        // Computes into a local array first, so the block's values are written only after a full,
        // successful computation.
        if (aromatic_compute_all(m, computed) != AROMATIC_VALUE_COUNT) return -1;
        for (int k = 0; k < AROMATIC_VALUE_COUNT; ++k) values[k].d = computed[k];
        return 0;
    });
}

// One instantiation per slot, so each registered descriptor has its own plain function pointer
// that reads a fixed slot.
template <int Slot>
int compute_slot(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return -1;
    // The block belongs to the calling thread's scratch, so threads never share one; refreshing it
    // first makes every slot read match `mol`.
    result_block<AROMATIC_VALUE_COUNT> &block = scratch_block()->aromatic_thread_cache;
    const int status = refresh_block(block, mol);
    // A nonzero refresh status is passed on unchanged and `value` is left untouched.
    if (status != 0) return status;
    value->d = block.values[Slot].d;
    return 0;
}

// Name and description of one registered descriptor.
struct family_row {
    const char *name;
    const char *description;
};

// Row k describes slot k of aromatic_slot; only the count is checked at compile time, so rows must
// be kept in enum order by hand.
constexpr family_row family[] = {
    {"Arom_Benzene", "Aromatic 6-membered rings without N, O or S"},
    {"Arom_Pyridine", "Aromatic 6-membered rings with one N and no O or S"},
    {"Arom_Pyrimidine", "Aromatic 6-membered rings with two N and no O or S"},
    {"Arom_Pyrrole", "Aromatic 5-membered rings with one N and no O or S"},
    {"Arom_Furan", "Aromatic 5-membered rings with one O and no N or S"},
    {"Arom_Thiophene", "Aromatic 5-membered rings with one S and no N or O"},
    {"Arom_Imidazole", "Aromatic 5-membered rings with two N and no O or S"},
    {"Arom_Fused2", "2-ring fused aromatic systems"},
    {"Arom_Fused3", "Aromatic rings fused with exactly two other aromatic rings"},
    {"Arom_Fused4Plus", "Aromatic rings fused with three or more other aromatic rings"},
    {"Arom_Biphenyl", "Single bonds joining two aromatic atoms (biaryl bonds)"},
    {"Arom_Isolated", "Aromatic rings fused with no other aromatic ring"},
    {"Arom_Bridged", "Bridged aromatic systems"},
    {"Arom_Mixed5_6", "Aromatic 6-rings fused only with an aromatic 5-ring"},
    {"Arom_AllCarbon", "Aromatic rings without N, O or S atoms"},
    {"Arom_Heterocyclic", "Aromatic rings with N, O or S atoms"},
    {"Arom_Polycyclic", "Aromatic rings fused with two or more other aromatic rings"},
    {"Arom_NaphthaleneL", "Naphthalene-like pairs of fused aromatic 6-rings"},
    {"Arom_AnthraceneL", "Anthracene-like systems"},
    {"Arom_PhenanthreneL", "Phenanthrene-like systems"},
    {"AromDens_Atoms", "Fraction of heavy atoms that are aromatic"},
    {"AromDens_Bonds", "Fraction of bonds written aromatic"},
    {"AromDens_Surface", "Aromatic surface fraction"},
    {"AromDens_Volume", "Aromatic volume fraction"},
    {"AromDens_Mass", "Aromatic share of the heavy-atom mass"},
    {"AromDist_Terminal", "Aromatic atoms with one listed neighbor"},
    {"AromDist_Branch", "Aromatic atoms with three or more listed neighbors"},
    {"AromDist_Core", "Aromatic atoms whose neighbors are all aromatic"},
    {"AromDist_Periphery", "Aromatic atoms with a non-aromatic neighbor"},
    {"AromConn_Deg1", "Aromatic with 1 non-arom neighbor"},
    {"AromConn_Deg2", "Aromatic with 2 non-arom neighbors"},
    {"AromConn_Deg3", "Aromatic with 3+ non-arom neighbors"},
    {"AromHetero_N", "N atoms in aromatic rings"},
    {"AromHetero_O", "O atoms in aromatic rings"},
    {"AromHetero_S", "S atoms in aromatic rings"},
    {"AromHetero_Mix", "Aromatic rings holding at least two of N, O and S"},
    {"AromChi_Sum", "Sum of Pauling electronegativity (aromatic)"},
    {"AromChi_Mean", "Mean Pauling electronegativity (aromatic)"},
    {"AromChi_Var", "Variance of Pauling electronegativity (aromatic)"},
    {"AromPol_Sum", "Sum of atomic polarizability (aromatic)"},
    {"AromPol_Mean", "Mean atomic polarizability (aromatic)"},
    {"AromCharge_Sum", "Sum of partial charges (aromatic)"},
    {"AromCharge_Pos", "Sum of positive formal charges (aromatic)"},
    {"AromCharge_Neg", "Magnitude of the sum of negative formal charges (aromatic)"},
    {"AromEState_Sum", "Sum of E-State (aromatic)"},
    {"AromEState_Mean", "Mean E-State (aromatic)"},
    {"AromEState_Min", "Minimum E-State (aromatic)"},
    {"AromEState_Max", "Maximum E-State (aromatic)"},
    {"AromIP_Sum", "Sum of first ionization potentials in eV (aromatic)"},
    {"AromEA_Sum", "Sum of electron affinities in eV (aromatic)"},
    {"AromMass_Frac", "Aromatic mass fraction"},
    {"AromPiElec", "Pi electrons in aromatic system"},
    {"AromTopo_Bridges", "Bonds connecting aromatic systems"},
    {"AromTopo_FusionDeg", "Avg fusion degree"},
    {"AromTopo_MaxFused", "Max rings in fused system"},
    {"AromTopo_SpiroArom", "Spiro junctions in aromatics"},
    {"AromTopo_Distance", "Mean distance between aromatics"},
    {"AromTopo_Clustering", "Aromatic clustering coefficient"},
    {"AromTopo_Peripheral", "Aromatic atoms with a non-aromatic neighbor"},
    {"AromTopo_Core", "Aromatic atoms with only aromatic neighbors"},
    {"AromTopo_Substitution", "Total substituents on aromatics"},
    {"AromTopo_OrthoSub", "Ortho-substituted positions"},
    {"AromTopo_MetaSub", "Meta-substituted positions"},
    {"AromTopo_ParaSub", "Para-substituted positions"},
};
static_assert(std::size(family) == AROMATIC_VALUE_COUNT);

// An immediately invoked template lambda expands to compute_slot<0> through compute_slot<63>,
// building the function table at compile time in slot order.
constexpr auto compute_functions = []<int... Slot>(std::integer_sequence<int, Slot...>) {
    return std::array<descriptor_compute_fn, sizeof...(Slot)>{compute_slot<Slot>...};
}(std::make_integer_sequence<int, AROMATIC_VALUE_COUNT>{});

}  // namespace

// Refreshes the calling thread's block for `mol` without reading any value; returns the refresh
// status.
int aromatic_cache_refresh(const molecule_t *mol) { return refresh_block(scratch_block()->aromatic_thread_cache, mol); }

void register_aromatic_descriptors() {
    for (int k = 0; k < AROMATIC_VALUE_COUNT; ++k) {
        descriptor_def_t def;
        // Zeroing first leaves a terminator after each name and description copied with strncpy,
        // since the copies stop one byte short of the fields.
        std::memset(&def, 0, sizeof def);
        std::strncpy(def.name, family[k].name, sizeof def.name - 1);
        std::strncpy(def.description, family[k].description, sizeof def.description - 1);
        // Every descriptor of this family gets the same category number and a double value type.
        def.category = 2;
        def.value_type = DESC_VALUE_DOUBLE;
        // compute_functions[k] reads slot k, the slot that family[k] describes.
        def.compute = compute_functions[static_cast<size_t>(k)];
        descriptor_register(&def);  // a refused name is dropped by design
    }
}
