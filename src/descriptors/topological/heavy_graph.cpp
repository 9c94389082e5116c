/*
 * Builds a compressed heavy-atom adjacency in three passes over the molecule. The first pass
 * numbers the non-hydrogen atoms and sums their listed degrees, so every array can be sized before
 * any filling. The second pass copies each heavy atom's heavy neighbours and their bonds. The last
 * pass keeps the bonds that join two heavy atoms. shared_heavy_graph keeps one such graph per
 * thread, keyed by the molecule's serial, and the search helpers leave the distance array back at
 * -1 only when heavy_bfs_reset is given the queue and the count that a search returned.
 */
#include "descriptors/topological/heavy_graph.h"

#include "core/elements.h"

namespace {

// Makes `array` hold at least `count` entries, keeping it when it already
// does and is not more than four times too large (a huge molecule's arrays
// are not kept for small ones); false when memory cannot be had.
bool reserve(heap_array<int32_t> &array, size_t &capacity, size_t count) {
    // Example: with capacity 10000 and count 100, 2500 exceeds 1124, so the array is reallocated
    // smaller; with count 2000, 2500 <= 3024, so it is kept. A capacity of 0 always forces an
    // allocation.
    if (capacity != 0 && count <= capacity && capacity / 4 <= count + 1024) return true;
    // Cleared before allocating, so a failed allocation does not leave a capacity recorded for an
    // array that could not be sized.
    capacity = 0;
    if (!array.allocate(count)) return false;
    // An empty request still records 1, so the next call sees a nonzero capacity and can keep the
    // array.
    capacity = count > 0 ? count : 1;
    return true;
}

}  // namespace

bool build_heavy_graph(const molecule_t *mol, heavy_graph &graph) {
    // Counts are zeroed first, so a failed build leaves an empty graph rather than the previous
    // molecule's counts.
    graph.count = 0;
    graph.edge_entries = 0;
    graph.atom_count = 0;
    graph.heavy_bond_count = 0;
    const int32_t atom_count = mol->atom_count > 0 ? mol->atom_count : 0;
    if (!reserve(graph.position_of, graph.capacity[0], static_cast<size_t>(atom_count))) return false;
    // Room for every listed neighbour and every bond: the heavy ones are
    // picked out while filling.
    int32_t heavy = 0;
    int64_t listed_entries = 0;
    for (int32_t i = 0; i < atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        // Positions follow atom order: for atoms H, C, H, O the positions are -1, 0, -1, 1.
        graph.position_of[i] = atom.element == ELEMENT_H ? -1 : heavy++;
        // Hydrogen neighbours are counted as well, so the neighbour arrays can be larger than the
        // entries finally filled.
        if (atom.element != ELEMENT_H) listed_entries += listed_degree(atom);
    }
    // Set before the second pass because heavy_position checks atom indices against it.
    graph.atom_count = atom_count;
    const int32_t bond_count = mol->bond_count > 0 ? mol->bond_count : 0;
    const auto heavy_size = static_cast<size_t>(heavy);
    if (!reserve(graph.atoms, graph.capacity[1], heavy_size) ||
        !reserve(graph.start, graph.capacity[2], heavy_size + 1) ||
        !reserve(graph.neighbors, graph.capacity[3], static_cast<size_t>(listed_entries)) ||
        !reserve(graph.neighbor_bonds, graph.capacity[4], static_cast<size_t>(listed_entries)) ||
        !reserve(graph.bond_ends, graph.capacity[5], 2 * static_cast<size_t>(bond_count))) {
        // Reset so that heavy_position returns -1 for every atom of a graph that failed to build.
        graph.atom_count = 0;
        return false;
    }
    int32_t filled = 0;
    for (int32_t i = 0; i < atom_count; ++i) {
        const int32_t p = graph.position_of[i];
        if (p < 0) continue;
        graph.atoms[p] = i;
        graph.start[p] = filled;
        const atom_t &atom = mol->atoms[i];
        const int32_t listed = listed_degree(atom);
        for (int k = 0; k < listed; ++k) {
            // heavy_position gives -1 both for hydrogen and for indices outside the atom range, so
            // both are skipped here.
            const int32_t q = heavy_position(graph, atom.neighbors[k]);
            if (q < 0) continue;
            graph.neighbors[filled] = q;
            graph.neighbor_bonds[filled] = atom.neighbor_bonds[k];
            ++filled;
        }
    }
    graph.count = heavy;
    // The closing offset lets heavy_degree and the search loops read start[p + 1] for the last
    // position too.
    graph.start[heavy] = filled;
    graph.edge_entries = filled;
    int32_t heavy_bonds = 0;
    for (int32_t b = 0; b < bond_count; ++b) {
        const int32_t a = heavy_position(graph, mol->bonds[b].atom_a);
        const int32_t c = heavy_position(graph, mol->bonds[b].atom_b);
        if (a < 0 || c < 0) continue;
        // The two ends of heavy bond k sit side by side, at entries 2k and 2k + 1.
        graph.bond_ends[2 * heavy_bonds] = a;
        graph.bond_ends[2 * heavy_bonds + 1] = c;
        ++heavy_bonds;
    }
    graph.heavy_bond_count = heavy_bonds;
    return true;
}

namespace {

// The thread's last graph, with the serial of the molecule it was built for
// (0: none).  Its arrays are released when the thread ends.
struct heavy_graph_cache {
    uint64_t serial = 0;
    heavy_graph graph;
};
thread_local heavy_graph_cache cache;

}  // namespace

const heavy_graph *shared_heavy_graph(const molecule_t *mol) {
    // A serial of 0 never matches, so such molecules are rebuilt on every call.
    if (mol->serial != 0 && cache.serial == mol->serial) return &cache.graph;
    // Cleared before rebuilding, so a failed build is not taken as cached for this serial on the
    // next call.
    cache.serial = 0;
    if (!build_heavy_graph(mol, cache.graph)) return nullptr;
    cache.serial = mol->serial;
    return &cache.graph;
}

int32_t heavy_bfs_below(const heavy_graph &graph, int32_t source, int32_t max_depth, int32_t position_limit,
                        int32_t *distance, int32_t *queue) {
    int32_t head = 0;
    int32_t tail = 0;
    distance[source] = 0;
    queue[tail++] = source;
    while (head < tail) {
        const int32_t p = queue[head++];
        const int32_t next = distance[p] + 1;
        // A position at max_depth is still listed, but its neighbours are not entered: with
        // max_depth 2, atoms three bonds away keep -1.
        if (max_depth >= 0 && next > max_depth) continue;
        for (int32_t e = graph.start[p]; e < graph.start[p + 1]; ++e) {
            const int32_t q = graph.neighbors[e];
            // A distance of 0 or more marks a position already queued, which is why the array must
            // hold -1 on entry.
            if (q >= position_limit || distance[q] >= 0) continue;
            distance[q] = next;
            queue[tail++] = q;
        }
    }
    return tail;
}

int32_t heavy_bfs(const heavy_graph &graph, int32_t source, int32_t max_depth, int32_t *distance,
                  int32_t *queue) {
    return heavy_bfs_below(graph, source, max_depth, graph.count, distance, queue);
}

void heavy_bfs_reset(int32_t *distance, const int32_t *queue, int32_t reached) {
    // Only the reached entries are touched, so resetting costs as much as the search did, not the
    // graph size.
    for (int32_t k = 0; k < reached; ++k) distance[queue[k]] = -1;
}
