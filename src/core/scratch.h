// The per-thread scratch block: working arrays of the graph searches for
// molecules of at most SCRATCH_ATOMS atoms (larger ones use heap arrays), and
// the last result block of each caching descriptor family.
#pragma once

#include <cstdint>

#include "canon.h"
#include "molecule.h"
#include "zaret.h"

inline constexpr int SCRATCH_ATOMS = 1024;

// A family's cached values, tagged with the serial of the molecule they were
// computed from (0: belongs to no molecule; serials start at 1).
template <int N>
struct result_block {
    uint64_t molecule_serial;
    descriptor_value_t values[N];
};

// Makes `block` hold the values of `mol` (not null): a block already
// computed from this molecule is kept; otherwise it is first marked as
// belonging to no molecule, then `compute(mol, values)` fills it, and only a
// computation that returns 0 tags it with the molecule's serial.  Returns 0,
// or what the failed computation returned (the block then stays unowned, so
// the next request computes again).
template <int N, typename Compute>
int refresh_result_block(result_block<N> &block, const molecule_t *mol, Compute &&compute) {
    if (mol->serial != 0 && block.molecule_serial == mol->serial) return 0;
    block.molecule_serial = 0;
    const int status = compute(mol, block.values);
    if (status != 0) return status;
    block.molecule_serial = mol->serial;
    return 0;
}

struct thread_scratch {
    // ring perception
    uint8_t ring_visited[SCRATCH_ATOMS];
    int32_t ring_distance[SCRATCH_ATOMS];
    int32_t ring_path[100];
    int32_t ring_queue[2 * SCRATCH_ATOMS];
    int32_t ring_queue_parent[2 * SCRATCH_ATOMS];
    int32_t ring_queue_parent_bond[2 * SCRATCH_ATOMS];
    // molecule_find_components
    int32_t component_queue[SCRATCH_ATOMS];
    // canonical ranking: refined invariants of one pass and their sorted copy
    uint64_t canon_invariants[SCRATCH_ATOMS];
    uint64_t canon_sorted[SCRATCH_ATOMS];
    // canonical ranking: the records of the first ordering, the tie keys and
    // the canonical-order pairs are used one after another, so they share
    // one block; the cycle-bond search keeps its depth-first arrays apart.
    union {
        canon_value_pair value_pairs[SCRATCH_ATOMS];
        canon_tie_key tie_keys[SCRATCH_ATOMS];
        canon_rank_pair rank_pairs[SCRATCH_ATOMS];
    } canon_records;
    int32_t canon_cycle_bonds[SCRATCH_ATOMS];
    int32_t canon_dfs_entry[SCRATCH_ATOMS];
    int32_t canon_dfs_low[SCRATCH_ATOMS];
    int32_t canon_dfs_stack[SCRATCH_ATOMS];
    uint8_t canon_dfs_slot[SCRATCH_ATOMS];
    // SMILES writer: lower-case element symbol of the last aromatic lookup
    char symbol_text[3];
    // PEOE charges: each atom's parameters a0, a1, a2 and their sum; the
    // charge family's per-atom charges and E-state values
    double peoe_atom_parameters[SCRATCH_ATOMS][4];
    double atom_charges[SCRATCH_ATOMS];
    double atom_estate[SCRATCH_ATOMS];
    // Result blocks of the caching descriptor families go below.
    result_block<18> ring_counts;
    result_block<34> constitutional;
    result_block<40> framework;
    result_block<30> graph_theory;
    result_block<36> walk_counts;
    result_block<24> zagreb;
    result_block<54> atom_pairs;
    result_block<56> extended_pairs;
    result_block<24> info_content;
    result_block<24> eta;
    result_block<42> distributions;
    result_block<28> topological_indices;
    result_block<16> chi_kappa;
    result_block<64> aromatic_thread_cache;  // aromatic systems
    result_block<47> vsa;
    result_block<32> estate_sums;
    result_block<70> cpsa;
    result_block<246> autocorr_thread_cache;
    result_block<48> bcut_set1_thread_cache;
    result_block<48> bcut_set2_thread_cache;
    result_block<30> estate_types;  // E-state atom types but the halogens
};

// The calling thread's block (zero when the thread first touches it).
thread_scratch *scratch_block();
