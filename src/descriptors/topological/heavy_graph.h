// The heavy-atom graph that every topological family reads: the heavy atoms
// (element other than hydrogen) in atom order, and for each its heavy
// neighbours in the order the atom lists them.  Atoms are addressed by heavy
// position (rank in atom order among the heavy atoms), so working arrays
// follow the heavy count, never the atom count.
//
// A parsed molecule lists every bond at both of its atoms and has at most
// one bond per atom pair, so distances along listed neighbours equal
// distances along the bond records.
#pragma once

#include <cstdint>

#include "core/heap_array.h"
#include "core/molecule.h"

struct heavy_graph {
    int32_t count = 0;                  // heavy atoms
    int32_t edge_entries = 0;           // neighbour entries (each heavy bond twice)
    heap_array<int32_t> atoms;          // atom index of each position, ascending
    heap_array<int32_t> start;          // count + 1 offsets into neighbors
    heap_array<int32_t> neighbors;      // heavy positions, in listed order
    heap_array<int32_t> neighbor_bonds; // the bond of each entry
    int32_t atom_count = 0;             // atoms of the molecule
    heap_array<int32_t> position_of;    // heavy position of each atom index, -1 for hydrogen
    // Heavy bonds: the bond records whose two atoms are heavy, in bond
    // order, as the heavy positions of atom_a and atom_b.
    int32_t heavy_bond_count = 0;
    heap_array<int32_t> bond_ends;      // 2 entries per heavy bond
    // Entries each array above has room for: a rebuild for another molecule
    // of about the same size keeps them (contents past the counts are stale).
    size_t capacity[6] = {};
};

// Builds the graph of `mol` (not null); false when memory cannot be had.
// Listed neighbours outside the atom range are skipped.
bool build_heavy_graph(const molecule_t *mol, heavy_graph &graph);

// The graph of `mol` kept for the calling thread: built once per molecule
// (by its serial) and shared by every topological family that asks for the
// same molecule; null when memory cannot be had.  Valid until the thread
// asks for another molecule's graph.
const heavy_graph *shared_heavy_graph(const molecule_t *mol);

// Heavy position of atom index `atom`, or -1 when it is not a heavy atom.
inline int32_t heavy_position(const heavy_graph &graph, int32_t atom) {
    return atom >= 0 && atom < graph.atom_count ? graph.position_of[atom] : -1;
}

inline int32_t heavy_degree(const heavy_graph &graph, int32_t position) {
    return graph.start[position + 1] - graph.start[position];
}

// Breadth-first search from heavy position `source` along the neighbour
// lists in order, to at most `max_depth` bonds (negative: unlimited).
// `distance` (count entries, by position) must be -1 everywhere on entry;
// the search sets the distance of every position it reaches and lists them,
// in the order reached, in `queue` (count entries; queue[0] is the source).
// Returns how many it reached.  heavy_bfs_reset sets the reached entries
// back to -1, so a later search touches only what it reaches.
int32_t heavy_bfs(const heavy_graph &graph, int32_t source, int32_t max_depth, int32_t *distance,
                  int32_t *queue);
// The same search entering only positions below `position_limit`.
int32_t heavy_bfs_below(const heavy_graph &graph, int32_t source, int32_t max_depth, int32_t position_limit,
                        int32_t *distance, int32_t *queue);
void heavy_bfs_reset(int32_t *distance, const int32_t *queue, int32_t reached);

// Set bits of a word (the library is built for processors without a
// population-count instruction, where std::popcount becomes a call).
inline int heavy_count_bits(uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

// Most heavy positions the bit-parallel distance rounds below serve: two
// 64-bit words per atom set.
inline constexpr int32_t HEAVY_ROUND_ATOMS = 128;
inline constexpr int32_t HEAVY_ROUND_WORDS = HEAVY_ROUND_ATOMS / 64;

// Working sets of heavy_distance_rounds: `reach` and `next`, a set of
// HEAVY_ROUND_WORDS words per position (8 KB in all).
struct heavy_round_sets {
    uint64_t reach[HEAVY_ROUND_ATOMS * HEAVY_ROUND_WORDS];
    uint64_t next[HEAVY_ROUND_ATOMS * HEAVY_ROUND_WORDS];
};

// The distances of a breadth-first search from every position below
// `limit` (at most HEAVY_ROUND_ATOMS; entering only positions below it) to
// at most `max_depth` bonds (negative: unlimited), all sources at once:
// after round r the set of v holds the positions within r bonds of v, so
// those new in round r lie at distance r.  Calls visit(v, r, fresh) with
// the `Words` words of the positions first reached from v in round r
// (only when there are some), for v ascending within a round.  Returns the
// last round that reached a new position (the longest distance).
// `Words` must be (limit + 63) / 64, 1 or 2.
template <int Words, class Visit>
int32_t heavy_distance_rounds(const heavy_graph &graph, int32_t limit, int32_t max_depth, heavy_round_sets &sets,
                              Visit &&visit) {
    static_assert(Words >= 1 && Words <= HEAVY_ROUND_WORDS);
    uint64_t *reach = sets.reach;
    uint64_t *next = sets.next;
    for (int32_t v = 0; v < limit; ++v) {
        for (int w = 0; w < Words; ++w) reach[v * Words + w] = 0;
        reach[v * Words + v / 64] = uint64_t{1} << (v % 64);
    }
    int32_t longest = 0;
    for (int32_t round = 1; max_depth < 0 || round <= max_depth; ++round) {
        bool grew = false;
        for (int32_t v = 0; v < limit; ++v) {
            const uint64_t *own = reach + v * Words;
            uint64_t out[Words];
            for (int w = 0; w < Words; ++w) out[w] = own[w];
            for (int32_t e = graph.start[v]; e < graph.start[v + 1]; ++e) {
                const int32_t q = graph.neighbors[e];
                if (q >= limit) continue;
                for (int w = 0; w < Words; ++w) out[w] |= reach[q * Words + w];
            }
            uint64_t fresh[Words];
            uint64_t any = 0;
            for (int w = 0; w < Words; ++w) {
                fresh[w] = out[w] & ~own[w];
                any |= fresh[w];
                next[v * Words + w] = out[w];
            }
            if (any == 0) continue;
            grew = true;
            visit(v, round, static_cast<const uint64_t *>(fresh));
        }
        if (!grew) break;
        longest = round;
        uint64_t *swap = reach;
        reach = next;
        next = swap;
    }
    return longest;
}

// Bits of one word (`word`) of a position set that stand for positions after `v`.
inline uint64_t heavy_positions_after(int32_t v, int32_t word) {
    const int32_t own_word = v / 64;
    if (word != own_word) return word > own_word ? ~uint64_t{0} : 0;
    return ~((uint64_t{2} << (v % 64)) - 1);
}

// Calls pair(s, t, d) for every two positions s < t below `limit` that lie
// within `max_depth` (>= 1) bonds of each other through positions below
// `limit`, d being their distance: all searches at once with a bit per
// atom up to HEAVY_ROUND_ATOMS, one breadth-first search per position
// above.  False when memory cannot be had (no call is made then).
template <class Pair>
bool heavy_pairs_within(const heavy_graph &graph, int32_t limit, int32_t max_depth, Pair &&pair) {
    if (limit <= HEAVY_ROUND_ATOMS) {
        heavy_round_sets sets;
        const int32_t words = (limit + 63) / 64;
        auto reached = [&](int32_t s, int32_t d, const uint64_t *fresh) {
            for (int32_t w = 0; w < words; ++w) {
                for (uint64_t later = fresh[w] & heavy_positions_after(s, w); later != 0; later &= later - 1) {
                    pair(s, w * 64 + __builtin_ctzll(later), d);
                }
            }
        };
        if (words <= 1) {
            heavy_distance_rounds<1>(graph, limit, max_depth, sets, reached);
        } else {
            heavy_distance_rounds<2>(graph, limit, max_depth, sets, reached);
        }
        return true;
    }
    heap_array<int32_t> distance, queue;
    if (!distance.allocate(static_cast<size_t>(limit)) || !queue.allocate(static_cast<size_t>(limit))) return false;
    for (int32_t p = 0; p < limit; ++p) distance[p] = -1;
    for (int32_t s = 0; s < limit; ++s) {
        const int32_t reached = heavy_bfs_below(graph, s, max_depth, limit, distance.data(), queue.data());
        for (int32_t k = 0; k < reached; ++k) {
            const int32_t t = queue[k];
            if (t > s) pair(s, t, distance[t]);
        }
        heavy_bfs_reset(distance.data(), queue.data(), reached);
    }
    return true;
}
