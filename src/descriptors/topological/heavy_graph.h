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
int32_t heavy_position(const heavy_graph &graph, int32_t atom);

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
