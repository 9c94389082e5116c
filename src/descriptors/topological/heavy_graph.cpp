#include "descriptors/topological/heavy_graph.h"

#include <algorithm>

#include "core/elements.h"

bool build_heavy_graph(const molecule_t *mol, heavy_graph &graph) {
    graph.count = 0;
    graph.edge_entries = 0;
    int32_t heavy = 0;
    int64_t entries = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        if (atom.element == ELEMENT_H) continue;
        ++heavy;
        const int32_t listed = listed_degree(atom);
        for (int k = 0; k < listed; ++k) {
            const int32_t n = atom.neighbors[k];
            if (valid_atom(mol, n) && mol->atoms[n].element != ELEMENT_H) ++entries;
        }
    }
    const auto heavy_size = static_cast<size_t>(heavy);
    if (!graph.atoms.allocate(heavy_size) || !graph.start.allocate(heavy_size + 1) ||
        !graph.neighbors.allocate(static_cast<size_t>(entries)) ||
        !graph.neighbor_bonds.allocate(static_cast<size_t>(entries))) {
        return false;
    }
    int32_t position = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        if (mol->atoms[i].element != ELEMENT_H) graph.atoms[position++] = i;
    }
    graph.count = heavy;
    int32_t filled = 0;
    for (int32_t p = 0; p < heavy; ++p) {
        graph.start[p] = filled;
        const atom_t &atom = mol->atoms[graph.atoms[p]];
        const int32_t listed = listed_degree(atom);
        for (int k = 0; k < listed; ++k) {
            const int32_t n = atom.neighbors[k];
            if (!valid_atom(mol, n) || mol->atoms[n].element == ELEMENT_H) continue;
            graph.neighbors[filled] = heavy_position(graph, n);
            graph.neighbor_bonds[filled] = atom.neighbor_bonds[k];
            ++filled;
        }
    }
    graph.start[heavy] = filled;
    graph.edge_entries = filled;
    return true;
}

int32_t heavy_position(const heavy_graph &graph, int32_t atom) {
    const int32_t *first = graph.atoms.data();
    const int32_t *last = first + graph.count;
    const int32_t *found = std::lower_bound(first, last, atom);
    return (found != last && *found == atom) ? static_cast<int32_t>(found - first) : -1;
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
        if (max_depth >= 0 && next > max_depth) continue;
        for (int32_t e = graph.start[p]; e < graph.start[p + 1]; ++e) {
            const int32_t q = graph.neighbors[e];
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
    for (int32_t k = 0; k < reached; ++k) distance[queue[k]] = -1;
}
