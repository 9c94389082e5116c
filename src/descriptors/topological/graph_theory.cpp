// Graph-theory descriptors: the heavy-atom graph as an abstract graph (size,
// density, components, degree statistics, distances and eccentricities,
// centralities, clustering, spectral proxies, cycles, connectivity).  Exact
// algorithms run on small graphs (distances, local clustering and degree
// assortativity up to 60 heavy atoms, betweenness up to 30); closed-form
// estimates replace them above.  Graphs of fewer than 2 or more than 512
// heavy atoms get only their trivial values.
//
// The category-8 batch routine always recomputes; the compute functions
// keep the 30 values of the last molecule in the thread's result block.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "core/elements.h"
#include "core/molecule.h"
#include "core/scratch.h"
#include "descriptors/families.h"
#include "descriptors/registry/family_table.h"
#include "descriptors/topological/heavy_graph.h"

namespace {

// One value per graph_slot entry; the result block, the working record and the family table are
// all sized by it.
constexpr int GRAPH_SLOTS = 30;
constexpr int32_t MAX_GRAPH_ATOMS = 512;     // above: trivial values only
constexpr int32_t EXACT_DISTANCE_ATOMS = 60;  // distances, local clustering, assortativity
constexpr int32_t EXACT_CENTRALITY_ATOMS = 30;  // betweenness; girth searched to any length
// count_components gives up and reports 1 when the molecule lists this many components or more.
constexpr int32_t COMPONENT_FLAGS = 64;
// heavy_distance_rounds<1> keeps each atom's reached set in a single 64-bit word, so exact
// distances cannot go past 64 atoms.
static_assert(EXACT_DISTANCE_ATOMS <= 64, "the distance rounds hold a graph in one word per atom");

// The slot order is the order of values[] and of the family table, and is_int_slot picks slots by
// name from it.
enum graph_slot : int {
    SLOT_DENSITY, SLOT_IS_CONNECTED, SLOT_COMPONENTS, SLOT_VERTICES, SLOT_EDGES, SLOT_MEAN_DEGREE,
    SLOT_MAX_DEGREE, SLOT_DEGREE_VARIANCE, SLOT_ASSORTATIVITY, SLOT_DIAMETER, SLOT_RADIUS,
    SLOT_MEAN_ECCENTRICITY, SLOT_WIENER, SLOT_MEAN_PATH_LENGTH, SLOT_MEAN_BETWEENNESS, SLOT_MAX_BETWEENNESS,
    SLOT_MEAN_CLOSENESS, SLOT_MAX_EIGENVECTOR, SLOT_POLAR_CENTRALITY, SLOT_GLOBAL_CLUSTERING,
    SLOT_MEAN_LOCAL_CLUSTERING, SLOT_TRANSITIVITY, SLOT_SPECTRAL_RADIUS, SLOT_ENERGY,
    SLOT_ALGEBRAIC_CONNECTIVITY, SLOT_CYCLOMATIC, SLOT_GIRTH, SLOT_VERTEX_CONNECTIVITY,
    SLOT_EDGE_CONNECTIVITY, SLOT_BRANCHING,
};

// These six slots are written to .i and registered as integers, and all other slots go to .d;
// graph_values and graph_row both consult this, so a slot's type changes in one place.
constexpr bool is_int_slot(int slot) {
    return slot == SLOT_IS_CONNECTED || slot == SLOT_COMPONENTS || slot == SLOT_VERTICES || slot == SLOT_EDGES ||
           slot == SLOT_CYCLOMATIC || slot == SLOT_GIRTH;
}

bool is_polar(int32_t z) {
    return z == ELEMENT_N || z == ELEMENT_O || z == ELEMENT_F || z == ELEMENT_P || z == ELEMENT_S ||
           z == ELEMENT_CL || z == ELEMENT_BR || z == ELEMENT_I;
}

// The working record: every value a step does not set stays 0.
struct graph_properties {
    // Both arrays span every slot; only the one that is_int_slot selects is ever copied out.
    std::array<int64_t, GRAPH_SLOTS> integer{};
    std::array<double, GRAPH_SLOTS> real{};
    // Not a descriptor of its own: it only chooses the connectivity values at the end.
    double terminal_fraction = 0.0;
};

bool is_heavy_atom(const molecule_t *mol, int32_t atom) {
    return valid_atom(mol, atom) && mol->atoms[atom].element != ELEMENT_H;
}

// Components that hold a heavy atom, never below 1.  Component numbers
// outside 0..63 and entries past component_ids_length are ignored.
int64_t count_components(const molecule_t *mol, const heavy_graph &graph, int32_t *distance, int32_t *queue) {
    // Precomputed component ids are used when present; the search below runs only without them.
    if (mol->component_ids != nullptr && mol->component_count > 0) {
        if (mol->component_count >= COMPONENT_FLAGS) return 1;
        std::array<bool, COMPONENT_FLAGS> marked{};
        int64_t count = 0;
        for (int32_t p = 0; p < graph.count; ++p) {
            const int32_t atom = graph.atoms[p];
            if (atom >= mol->component_ids_length) continue;
            const int32_t component = mol->component_ids[atom];
            if (component < 0 || component >= COMPONENT_FLAGS || marked[component]) continue;
            marked[component] = true;
            ++count;
        }
        return count == 0 ? 1 : count;
    }
    // With no ids, a molecule of more than 512 atoms (hydrogens included) is reported as one
    // component.
    if (mol->atom_count > MAX_GRAPH_ATOMS) return 1;
    int64_t count = 0;
    for (int32_t p = 0; p < graph.count; ++p) {
        // Each search from an unreached position marks its whole component, so each component is
        // counted once.
        if (distance[p] >= 0) continue;
        heavy_bfs(graph, p, -1, distance, queue);  // marks stay set until all are counted
        ++count;
    }
    // Restores all -1 entries, which girth_of needs from the same array.
    for (int32_t p = 0; p < graph.count; ++p) distance[p] = -1;
    return count == 0 ? 1 : count;
}

// Brandes' betweenness over the heavy atoms (at most EXACT_CENTRALITY_ATOMS),
// halved at the end; `betweenness` by heavy position.
void betweenness_of(const heavy_graph &graph, double *betweenness) {
    // Callers pass at most EXACT_CENTRALITY_ATOMS atoms, the size of every local array.
    const int32_t v_count = graph.count;
    std::array<int32_t, EXACT_CENTRALITY_ATOMS> distance, order, pred_count;
    std::array<std::array<int32_t, MAX_NEIGHBORS>, EXACT_CENTRALITY_ATOMS> preds;
    std::array<double, EXACT_CENTRALITY_ATOMS> paths, dependency;
    for (int32_t p = 0; p < v_count; ++p) betweenness[p] = 0.0;
    for (int32_t source = 0; source < v_count; ++source) {
        for (int32_t p = 0; p < v_count; ++p) {
            distance[p] = -1;
            paths[p] = 0.0;
            dependency[p] = 0.0;
            pred_count[p] = 0;
        }
        distance[source] = 0;
        paths[source] = 1.0;
        int32_t head = 0, tail = 0;
        order[tail++] = source;
        // Breadth-first pass from the source: paths[w] adds up the shortest-path counts of the
        // atoms one step nearer, which are recorded as w's predecessors.
        while (head < tail) {
            const int32_t v = order[head++];
            for (int32_t e = graph.start[v]; e < graph.start[v + 1]; ++e) {
                const int32_t w = graph.neighbors[e];
                if (distance[w] < 0) {
                    distance[w] = distance[v] + 1;
                    order[tail++] = w;
                }
                if (distance[w] == distance[v] + 1) {
                    paths[w] += paths[v];
                    if (pred_count[w] < MAX_NEIGHBORS) preds[w][pred_count[w]++] = v;
                }
            }
        }
        // Walks atoms farthest first, so each atom's dependency is complete before it passes
        // shares back to its predecessors.
        for (int32_t k = tail - 1; k >= 0; --k) {
            const int32_t w = order[k];
            if (paths[w] > 0.0) {
                for (int32_t q = 0; q < pred_count[w]; ++q) {
                    const int32_t p = preds[w][q];
                    // A predecessor on every shortest path to w has the ratio
                    // 1 exactly, as x / x is; most pairs are of that kind.
                    const double share = paths[p] == paths[w] ? 1.0 : paths[p] / paths[w];
                    // Example: w reached by 2 shortest paths, 1 of them through p, gives p half of
                    // w's load plus one.
                    dependency[p] += share * (1.0 + dependency[w]);
                }
            }
            if (w != source) betweenness[w] += dependency[w];
        }
    }
    // Each unordered pair was counted from both of its ends.
    for (int32_t p = 0; p < v_count; ++p) betweenness[p] *= 0.5;
}

// Linear scan of p's listed heavy neighbours.
bool listed_as_neighbour(const heavy_graph &graph, int32_t p, int32_t q) {
    for (int32_t e = graph.start[p]; e < graph.start[p + 1]; ++e) {
        if (graph.neighbors[e] == q) return true;
    }
    return false;
}

// Pairs of an atom's heavy neighbours that are bonded to each other.
int64_t bonded_neighbour_pairs(const heavy_graph &graph, int32_t p) {
    // Used to count triangles: each bonded pair of neighbours closes one at p.
    int64_t pairs = 0;
    for (int32_t a = graph.start[p]; a < graph.start[p + 1]; ++a) {
        for (int32_t b = a + 1; b < graph.start[p + 1]; ++b) {
            if (listed_as_neighbour(graph, graph.neighbors[a], graph.neighbors[b])) ++pairs;
        }
    }
    return pairs;
}

// Shortest cycle through heavy atoms, searched breadth first from every
// root; 0 when none is met or the shortest is longer than `limit`.
int64_t girth_of(const heavy_graph &graph, int32_t limit, int32_t *distance, int32_t *queue, int32_t *parent) {
    // No cycle of fewer than 3 atoms exists, so such a limit finds nothing.
    if (limit < 3) return 0;
    // An atom with at most one listed neighbour u (not itself), listed by
    // nothing but u, is not searched from: its search is u's one bond
    // further (same order, same parents), so each cycle it meets is 2 longer.
    std::array<int32_t, MAX_GRAPH_ATOMS> listed_by;
    std::fill_n(listed_by.begin(), graph.count, 0);
    // listed_by[q] counts how many neighbour lists name q.
    for (int32_t e = 0; e < graph.start[graph.count]; ++e) ++listed_by[graph.neighbors[e]];
    auto leaf = [&](int32_t p) {
        const int32_t degree = heavy_degree(graph, p);
        if (degree == 0) return true;
        if (degree != 1 || listed_by[p] > 1) return false;
        const int32_t u = graph.neighbors[graph.start[p]];
        return u != p && (listed_by[p] == 0 || listed_as_neighbour(graph, u, p));
    };
    // INT64_MAX marks that no cycle has been found yet.
    int64_t best = INT64_MAX;
    for (int32_t root = 0; root < graph.count; ++root) {
        if (leaf(root)) continue;
        int32_t head = 0, tail = 0;
        distance[root] = 0;
        parent[root] = -1;
        queue[tail++] = root;
        while (head < tail) {
            const int32_t b = queue[head++];
            // A cycle met from here on is at least 2 dist(b) long (atoms leave
            // the queue in distance order): none can beat the best, or the limit.
            const int64_t shortest_ahead = 2 * int64_t{distance[b]};
            if (shortest_ahead >= best || shortest_ahead > limit) break;
            for (int32_t e = graph.start[b]; e < graph.start[b + 1]; ++e) {
                const int32_t y = graph.neighbors[e];
                if (distance[y] < 0) {
                    distance[y] = distance[b] + 1;
                    parent[y] = b;
                    queue[tail++] = y;
                } else if (y != parent[b] && parent[y] != b) {
                    best = std::min<int64_t>(best, int64_t{distance[b]} + distance[y] + 1);
                }
            }
        }
        // Each root's search starts from all -1 entries again.
        heavy_bfs_reset(distance, queue, tail);
    }
    // A best above the limit, or no cycle at all (INT64_MAX), gives 0.
    return best <= limit ? best : 0;
}

int graph_compute_properties(const molecule_t *mol, graph_properties &g) {
    // Resetting to a fresh record leaves every value not set below at 0.
    g = graph_properties{};
    const heavy_graph *shared = shared_heavy_graph(mol);
    if (shared == nullptr) return ZARET_ERROR_MEMORY;
    const heavy_graph &graph = *shared;
    const int32_t v_count = graph.count;
    const double V = static_cast<double>(v_count);
    // The vertex count is stored even for graphs that get only trivial values.
    g.integer[SLOT_VERTICES] = v_count;
    // Graphs of one atom or of more than 512 atoms are reported connected as a single component,
    // with every other value 0.
    if (v_count < 2 || v_count > MAX_GRAPH_ATOMS) {
        g.integer[SLOT_IS_CONNECTED] = 1;
        g.integer[SLOT_COMPONENTS] = 1;
        return ZARET_OK;
    }
    int64_t edges = 0;
    // Bonds are counted from the molecule's bond list, keeping only those with two valid heavy
    // ends.
    for (int32_t b = 0; b < mol->bond_count; ++b) {
        if (is_heavy_atom(mol, mol->bonds[b].atom_a) && is_heavy_atom(mol, mol->bonds[b].atom_b)) ++edges;
    }
    const double E = static_cast<double>(edges);
    g.integer[SLOT_EDGES] = edges;
    // Example: 4 atoms with 3 edges give 6 / 12 = 0.5.
    g.real[SLOT_DENSITY] = 2.0 * E / (V * (V - 1.0));

    std::array<int32_t, MAX_GRAPH_ATOMS> distance, queue, parent;
    // count_components and girth_of both expect every entry to start at -1.
    distance.fill(-1);
    const int64_t components = count_components(mol, graph, distance.data(), queue.data());
    const bool connected = components == 1;
    g.integer[SLOT_COMPONENTS] = components;
    g.integer[SLOT_IS_CONNECTED] = connected ? 1 : 0;

    // Degree statistics.
    int64_t degree_sum = 0, degree_square_sum = 0, max_degree = 0, branched = 0, terminal = 0;
    for (int32_t p = 0; p < v_count; ++p) {
        const int64_t d = heavy_degree(graph, p);
        degree_sum += d;
        degree_square_sum += d * d;
        max_degree = std::max(max_degree, d);
        if (d >= 3) ++branched;
        if (d == 1) ++terminal;
    }
    const double m = static_cast<double>(degree_sum) / V;
    const double M = static_cast<double>(max_degree);
    g.real[SLOT_MEAN_DEGREE] = m;
    g.real[SLOT_MAX_DEGREE] = M;
    // Mean of squares minus the squared mean: butane's degrees 1, 2, 2, 1 give 2.5 - 2.25 = 0.25.
    g.real[SLOT_DEGREE_VARIANCE] = static_cast<double>(degree_square_sum) / V - m * m;
    g.real[SLOT_BRANCHING] = static_cast<double>(branched) / V;
    g.terminal_fraction = static_cast<double>(terminal) / V;

    // Degree assortativity over the heavy bonds, each taken once from atom_a to atom_b.
    if (edges >= 1 && v_count <= EXACT_DISTANCE_ATOMS) {
        // Pearson correlation of the degrees at the two ends of each bond, with each bond taken in
        // one direction only.
        double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
        for (int32_t b = 0; b < mol->bond_count; ++b) {
            const bond_t &bond = mol->bonds[b];
            if (!is_heavy_atom(mol, bond.atom_a) || !is_heavy_atom(mol, bond.atom_b)) continue;
            const double x = heavy_degree(graph, heavy_position(graph, bond.atom_a));
            const double y = heavy_degree(graph, heavy_position(graph, bond.atom_b));
            sx += x;
            sy += y;
            sxx += x * x;
            syy += y * y;
            sxy += x * y;
        }
        const double mx = sx / E, my = sy / E;
        const double vx = sxx / E - mx * mx, vy = syy / E - my * my;
        // When either end's degrees do not vary, as in a ring of equal degrees, the value stays 0.
        if (vx > 0.0 && vy > 0.0) g.real[SLOT_ASSORTATIVITY] = (sxy / E - mx * my) / std::sqrt(vx * vy);
    }

    // Distances, for a connected graph only.
    if (connected && v_count <= EXACT_DISTANCE_ATOMS) {
        // All searches at once, a bit per atom: an atom's eccentricity is
        // the last round that reached a new atom from it.
        int64_t diameter = 0, radius = v_count, eccentricity_sum = 0, distance_sum = 0, pairs = 0;
        std::array<int32_t, EXACT_DISTANCE_ATOMS> eccentricity{};
        heavy_round_sets sets;
        // Called per atom and round with that round's newly reached atoms; rounds grow from one
        // call to the next, so the last call leaves the eccentricity.
        heavy_distance_rounds<1>(graph, v_count, -1, sets, [&](int32_t p, int32_t round, const uint64_t *fresh) {
            const int64_t reached = heavy_count_bits(fresh[0]);
            distance_sum += round * reached;
            pairs += reached;
            eccentricity[p] = round;
        });
        for (int32_t source = 0; source < v_count; ++source) {
            const int64_t e = eccentricity[source];
            diameter = std::max(diameter, e);
            if (e > 0 && e < radius) radius = e;
            eccentricity_sum += e;
        }
        g.real[SLOT_DIAMETER] = static_cast<double>(diameter);
        g.real[SLOT_RADIUS] = radius == v_count ? 0.0 : static_cast<double>(radius);
        g.real[SLOT_MEAN_ECCENTRICITY] = static_cast<double>(eccentricity_sum) / V;
        // distance_sum counts every ordered pair, so halving gives the sum over unordered pairs.
        g.real[SLOT_WIENER] = static_cast<double>(distance_sum) * 0.5;
        g.real[SLOT_MEAN_PATH_LENGTH] = pairs == 0 ? 0.0 : static_cast<double>(distance_sum) / static_cast<double>(pairs);
    } else if (connected && m > 0.0) {
        // Estimate for larger connected graphs: V = 100 and mean degree 2 give ln 100 / ln 3 + 2,
        // about 6.19. Disconnected graphs keep distance values of 0.
        const double D = std::log(V) / std::log(m + 1.0) + 2.0;
        g.real[SLOT_DIAMETER] = D;
        g.real[SLOT_RADIUS] = 0.5 * D;
        g.real[SLOT_MEAN_ECCENTRICITY] = 0.75 * D;
        g.real[SLOT_MEAN_PATH_LENGTH] = 0.375 * D;
        // The pair count V(V - 1)/2 times the estimated mean path of 0.375 D.
        g.real[SLOT_WIENER] = V * (0.75 * D) * (V - 1.0) * 0.25;
    }

    // Centralities.
    if (v_count <= EXACT_CENTRALITY_ATOMS) {
        std::array<double, EXACT_CENTRALITY_ATOMS> betweenness;
        betweenness_of(graph, betweenness.data());
        double sum = 0.0, max = 0.0, polar_sum = 0.0;
        int64_t polar = 0;
        for (int32_t p = 0; p < v_count; ++p) {
            sum += betweenness[p];
            max = std::max(max, betweenness[p]);
            if (is_polar(mol->atoms[graph.atoms[p]].element)) {
                polar_sum += betweenness[p];
                ++polar;
            }
        }
        g.real[SLOT_MEAN_BETWEENNESS] = sum / V;
        g.real[SLOT_MAX_BETWEENNESS] = max;
        // Mean betweenness over the polar atoms only, and 0 when there are none.
        g.real[SLOT_POLAR_CENTRALITY] = polar == 0 ? 0.0 : polar_sum / static_cast<double>(polar);
    } else if (max_degree > 0) {
        // Closed-form estimate; max_degree > 0 implies a positive mean degree m, so the division
        // is defined.
        const double max = (V - 1.0) * (V - 2.0) * M / (2.0 * m * V);
        const double mean = max * m / M;
        int64_t polar = 0, polar_degrees = 0;
        for (int32_t p = 0; p < v_count; ++p) {
            if (!is_polar(mol->atoms[graph.atoms[p]].element)) continue;
            ++polar;
            polar_degrees += heavy_degree(graph, p);
        }
        const double polar_mean_degree =
            polar == 0 ? 0.0 : static_cast<double>(polar_degrees) / static_cast<double>(polar);
        g.real[SLOT_MAX_BETWEENNESS] = max;
        g.real[SLOT_MEAN_BETWEENNESS] = mean;
        // The 0.001 keeps the denominator positive.
        g.real[SLOT_POLAR_CENTRALITY] = mean * polar_mean_degree / (m + 0.001);
    }
    // Stays 0 whenever no mean path length was set, as for a disconnected graph.
    if (g.real[SLOT_MEAN_PATH_LENGTH] > 0.0) g.real[SLOT_MEAN_CLOSENESS] = 1.0 / g.real[SLOT_MEAN_PATH_LENGTH];
    // Needs at least one edge for the root to be positive.
    if (edges >= 1) g.real[SLOT_MAX_EIGENVECTOR] = M / std::sqrt(2.0 * E);

    // Clustering: every triangle is found once at each of its three atoms.
    int64_t triples = 0, bonded_pairs = 0;
    double local_sum = 0.0;
    for (int32_t p = 0; p < v_count; ++p) {
        const int64_t k = heavy_degree(graph, p);
        // Neighbour pairs centred at p, k(k - 1)/2; degree 3 gives 3.
        triples += k * (k - 1) / 2;
        const int64_t pairs = bonded_neighbour_pairs(graph, p);
        bonded_pairs += pairs;
        if (k >= 2) local_sum += static_cast<double>(pairs) / static_cast<double>(k * (k - 1) / 2);
    }
    double global = 0.0;
    if (v_count >= 3 && triples > 0) {
        // Each triangle was counted at its three atoms, so bonded_pairs / 3 is the triangle count.
        // A lone triangle gives 1 triangle and 3 triples, so the value is 1.0.
        global = static_cast<double>(bonded_pairs / 3) / static_cast<double>(triples) * 3.0;
    }
    g.real[SLOT_GLOBAL_CLUSTERING] = global;
    g.real[SLOT_TRANSITIVITY] = global;
    // Atoms of degree below 2 add 0 but still count in the mean; above 60 atoms the global value
    // stands in.
    g.real[SLOT_MEAN_LOCAL_CLUSTERING] = v_count <= EXACT_DISTANCE_ATOMS ? local_sum / V : global;

    // Spectral proxies.
    g.real[SLOT_SPECTRAL_RADIUS] = std::sqrt(M * m);
    g.real[SLOT_ENERGY] = std::sqrt(V * 2.0 * E);
    if (connected && g.real[SLOT_DIAMETER] > 0.0) {
        // Needs a diameter, exact or estimated, so disconnected graphs keep 0.
        g.real[SLOT_ALGEBRAIC_CONNECTIVITY] = 4.0 / (V * g.real[SLOT_DIAMETER]);
    }

    // Cycles and connectivity.
    const int64_t cyclomatic = edges + components - v_count;
    g.integer[SLOT_CYCLOMATIC] = cyclomatic;
    if (cyclomatic > 0) {
        // Up to 30 atoms a cycle of any length is found; above that only cycles of at most 5
        // atoms.
        const int32_t limit = v_count <= EXACT_CENTRALITY_ATOMS ? v_count : 5;
        g.integer[SLOT_GIRTH] = girth_of(graph, limit, distance.data(), queue.data(), parent.data());
    }
    if (connected) {
        // More than 30% terminal atoms gives 1, otherwise 2.
        const double connectivity = g.terminal_fraction > 0.3 ? 1.0 : 2.0;
        g.real[SLOT_VERTEX_CONNECTIVITY] = connectivity;
        g.real[SLOT_EDGE_CONNECTIVITY] = connectivity;
    }
    return ZARET_OK;
}

// Writes straight into values; on an error status, values is left untouched.
int graph_values(const molecule_t *mol, descriptor_value_t *values) {
    graph_properties g;
    const int status = graph_compute_properties(mol, g);
    if (status != ZARET_OK) return status;
    for (int k = 0; k < GRAPH_SLOTS; ++k) {
        if (is_int_slot(k)) {
            values[k].i = g.integer[k];
        } else {
            values[k].d = g.real[k];
        }
    }
    return ZARET_OK;
}

// Fills the thread's graph-theory block through refresh_result_block and graph_values; on a
// non-zero status the caller gets nullptr.
const descriptor_value_t *graph_cache_refresh(const molecule_t *mol, int *status) {
    result_block<GRAPH_SLOTS> &block = scratch_block()->graph_theory;
    *status = refresh_result_block(block, mol, graph_values);
    return *status == 0 ? block.values : nullptr;
}

template <int Slot>
constexpr family_row graph_row(const char *name, const char *description) {
    // Every graph row is category 8, and each row's value type follows is_int_slot for its slot.
    return {name, description, 8, is_int_slot(Slot) ? DESC_VALUE_INT : DESC_VALUE_DOUBLE,
            compute_from_block<graph_cache_refresh, Slot>};
}

// Row k must bind slot k, matching the enum order.
constexpr family_row family[] = {
    graph_row<SLOT_DENSITY>("GraphDensity", "Graph edge density (edges/possible edges)"),
    graph_row<SLOT_IS_CONNECTED>("IsConnected", "Is molecular graph connected (1/0)"),
    graph_row<SLOT_COMPONENTS>("ComponentCount", "Number of connected components"),
    graph_row<SLOT_VERTICES>("GraphVertexCount", "Number of heavy atom vertices"),
    graph_row<SLOT_EDGES>("GraphEdgeCount", "Number of bond edges"),
    graph_row<SLOT_MEAN_DEGREE>("GraphMeanDegree", "Mean vertex degree"),
    graph_row<SLOT_MAX_DEGREE>("GraphMaxDegree", "Maximum vertex degree"),
    graph_row<SLOT_DEGREE_VARIANCE>("GraphDegreeVariance", "Variance of vertex degrees"),
    graph_row<SLOT_ASSORTATIVITY>("DegreeAssortativity", "Degree assortativity coefficient"),
    graph_row<SLOT_DIAMETER>("GraphDiameter", "Graph diameter (max eccentricity)"),
    graph_row<SLOT_RADIUS>("GraphRadius", "Graph radius (min eccentricity)"),
    graph_row<SLOT_MEAN_ECCENTRICITY>("MeanEccentricity", "Mean vertex eccentricity"),
    graph_row<SLOT_WIENER>("GraphWienerIndex", "Wiener topological index"),
    graph_row<SLOT_MEAN_PATH_LENGTH>("GraphMeanPathLength", "Average shortest path length"),
    graph_row<SLOT_MEAN_BETWEENNESS>("MeanBetweenness", "Mean betweenness centrality"),
    graph_row<SLOT_MAX_BETWEENNESS>("MaxBetweenness", "Maximum betweenness centrality"),
    graph_row<SLOT_MEAN_CLOSENESS>("MeanCloseness", "Mean closeness centrality"),
    graph_row<SLOT_MAX_EIGENVECTOR>("MaxEigenvectorCentrality", "Maximum eigenvector centrality"),
    graph_row<SLOT_POLAR_CENTRALITY>("PolarAtomCentrality", "Mean centrality of polar atoms"),
    graph_row<SLOT_GLOBAL_CLUSTERING>("GlobalClustering", "Global clustering coefficient"),
    graph_row<SLOT_MEAN_LOCAL_CLUSTERING>("MeanLocalClustering", "Mean local clustering coefficient"),
    graph_row<SLOT_TRANSITIVITY>("GraphTransitivity", "Graph transitivity"),
    graph_row<SLOT_SPECTRAL_RADIUS>("SpectralRadius", "Largest eigenvalue of adjacency matrix"),
    graph_row<SLOT_ENERGY>("GraphEnergy", "Graph energy (sum of |eigenvalues|)"),
    graph_row<SLOT_ALGEBRAIC_CONNECTIVITY>("AlgebraicConnectivity", "Second smallest Laplacian eigenvalue"),
    graph_row<SLOT_CYCLOMATIC>("CyclomaticNumber", "Cyclomatic complexity (independent cycles)"),
    graph_row<SLOT_GIRTH>("GraphGirth", "Girth (shortest cycle length)"),
    graph_row<SLOT_VERTEX_CONNECTIVITY>("VertexConnectivity", "Vertex connectivity"),
    graph_row<SLOT_EDGE_CONNECTIVITY>("EdgeConnectivity", "Edge connectivity"),
    graph_row<SLOT_BRANCHING>("BranchingIndex", "Molecular branching index"),
};
static_assert(std::size(family) == GRAPH_SLOTS);

}  // namespace

void register_graph_descriptors() { register_family_rows(family); }

// Returns -1 for a null argument and GRAPH_SLOTS on success; otherwise it returns the error
// status. It computes straight into the caller's array.
int graph_descriptors_compute_batch(const molecule_t *mol, descriptor_value_t *values) {
    if (mol == nullptr || values == nullptr) return -1;
    const int status = graph_values(mol, values);
    return status == ZARET_OK ? GRAPH_SLOTS : status;
}
