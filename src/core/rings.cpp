#include "rings.h"

#include <cstring>

#include "heap_array.h"
#include "scratch.h"

namespace {

// A search never expands an atom this far from its start: the ring it could
// still close would have more than MAX_RING_SIZE atoms and could not be
// stored.  This bound keeps perception of huge macrocycles linear.
constexpr int32_t MAX_EXPANDED_DISTANCE = MAX_RING_SIZE - 2;

// Working arrays of one perception run.  The three queue arrays hold twice
// the atom count: the breadth-first queues use the first half (every atom
// enters at most once), the bridge search keeps its numbering in the second.
struct ring_search {
    int32_t atom_count;
    uint8_t *visited;
    int32_t *distance;
    int32_t *path;
    int32_t *queue;
    int32_t *queue_parent;       // queue position of the entry's parent, -1 for the start
    int32_t *queue_parent_bond;  // bond that reached the entry
    heap_array<uint8_t> heap_visited;
    heap_array<int32_t> heap_distance, heap_path, heap_queue, heap_parent, heap_parent_bond;
    bool bridges_known;          // false when some bond is not listed at both atoms

    int32_t *discovery() const { return queue + atom_count; }
    int32_t *low_link() const { return queue_parent + atom_count; }
    int32_t *tree_bond() const { return queue_parent_bond + atom_count; }
};

bool acquire_arrays(ring_search &search, int32_t atom_count) {
    search.atom_count = atom_count;
    const size_t n = static_cast<size_t>(atom_count);
    if (atom_count <= SCRATCH_ATOMS) {
        thread_scratch *scratch = scratch_block();
        search.visited = scratch->ring_visited;
        search.distance = scratch->ring_distance;
        search.path = scratch->ring_path;
        search.queue = scratch->ring_queue;
        search.queue_parent = scratch->ring_queue_parent;
        search.queue_parent_bond = scratch->ring_queue_parent_bond;
        return true;
    }
    if (!search.heap_visited.allocate(n) || !search.heap_distance.allocate(n) ||
        !search.heap_path.allocate(MAX_RING_SIZE) || !search.heap_queue.allocate(2 * n) ||
        !search.heap_parent.allocate(2 * n) || !search.heap_parent_bond.allocate(2 * n))
        return false;
    search.visited = search.heap_visited.data();
    search.distance = search.heap_distance.data();
    search.path = search.heap_path.data();
    search.queue = search.heap_queue.data();
    search.queue_parent = search.heap_parent.data();
    search.queue_parent_bond = search.heap_parent_bond.data();
    return true;
}

// Finds the bridges (bonds on no cycle) with an iterative depth-first
// low-link search, so that their breadth-first searches, which can only fail,
// are skipped: in a large tree-like molecule each would walk most of the
// molecule.  Only done when every bond is listed at both of its atoms, so
// that the graph searched here is the one the ring search walks.
void find_bridges(const molecule_t *mol, ring_search &search) {
    const int32_t n = mol->atom_count;
    int64_t listed = 0;
    for (int32_t i = 0; i < n; ++i) listed += mol->atoms[i].degree;
    search.bridges_known = listed == 2 * static_cast<int64_t>(mol->bond_count);
    if (!search.bridges_known) return;

    int32_t *stack = search.queue;
    int32_t *next_slot = search.distance;
    int32_t *discovery = search.discovery();
    int32_t *low = search.low_link();
    int32_t *tree_bond = search.tree_bond();
    for (int32_t i = 0; i < n; ++i) discovery[i] = -1;
    int32_t time = 0;
    for (int32_t root = 0; root < n; ++root) {
        if (discovery[root] != -1) continue;
        int32_t depth = 0;
        stack[depth++] = root;
        discovery[root] = low[root] = time++;
        tree_bond[root] = -1;
        next_slot[root] = 0;
        while (depth > 0) {
            const int32_t v = stack[depth - 1];
            const atom_t &atom = mol->atoms[v];
            if (next_slot[v] < atom.degree) {
                const int slot = next_slot[v]++;
                const int32_t w = atom.neighbors[slot];
                const int32_t bond = atom.neighbor_bonds[slot];
                if (bond == tree_bond[v]) continue;
                if (discovery[w] == -1) {
                    discovery[w] = low[w] = time++;
                    tree_bond[w] = bond;
                    next_slot[w] = 0;
                    stack[depth++] = w;
                } else if (discovery[w] < low[v]) {
                    low[v] = discovery[w];
                }
            } else if (--depth > 0) {
                const int32_t parent = stack[depth - 1];
                if (low[v] < low[parent]) low[parent] = low[v];
            }
        }
    }
}

bool is_bridge(const bond_t &bond, const ring_search &search) {
    if (!search.bridges_known) return false;
    const int32_t *discovery = search.discovery();
    const int32_t *low = search.low_link();
    const int32_t *tree_bond = search.tree_bond();
    if (tree_bond[bond.atom_b] == bond.index) return low[bond.atom_b] > discovery[bond.atom_a];
    if (tree_bond[bond.atom_a] == bond.index) return low[bond.atom_a] > discovery[bond.atom_b];
    return false;  // a bond outside the search tree closes a cycle
}

// Breadth-first search from the bond's atom_a to its atom_b that never uses
// the bond itself.  Writes the shortest path (atom_b back to atom_a) into
// search.path and returns its length, 0 when atom_b is not reached within
// a storable ring size.  Leaves visited and distance as it found them.
int32_t shortest_cycle_path(const molecule_t *mol, const bond_t &bond, ring_search &search) {
    const int32_t start = bond.atom_a;
    const int32_t target = bond.atom_b;
    int32_t head = 0, tail = 0, found = -1;
    search.queue[tail] = start;
    search.queue_parent[tail] = -1;
    search.queue_parent_bond[tail] = -1;
    ++tail;
    search.visited[start] = 1;
    search.distance[start] = 0;
    while (head < tail && found < 0) {
        const int32_t entry = head++;
        const int32_t v = search.queue[entry];
        if (search.distance[v] > MAX_EXPANDED_DISTANCE) break;  // the queue is in distance order
        const atom_t &atom = mol->atoms[v];
        for (int slot = 0; slot < atom.degree; ++slot) {
            const int32_t w = atom.neighbors[slot];
            const int32_t via = atom.neighbor_bonds[slot];
            if (via == bond.index || search.visited[w]) continue;
            search.visited[w] = 1;
            search.distance[w] = search.distance[v] + 1;
            search.queue[tail] = w;
            search.queue_parent[tail] = entry;
            search.queue_parent_bond[tail] = via;
            ++tail;
            if (w == target) {
                found = tail - 1;
                break;
            }
        }
    }
    int32_t length = 0;
    for (int32_t entry = found; entry >= 0 && length < MAX_RING_SIZE; entry = search.queue_parent[entry])
        search.path[length++] = search.queue[entry];
    for (int32_t i = 0; i < tail; ++i) {
        search.visited[search.queue[i]] = 0;
        search.distance[search.queue[i]] = -1;
    }
    return length;
}

void reset_ring_data(molecule_t *mol) {
    mol->ring_count = 0;
    mol->rings_perceived = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) mol->atoms[i].ring_count = 0;
    for (int32_t i = 0; i < mol->bond_count; ++i) {
        mol->bonds[i].in_ring = 0;
        bond_clear_rings(&mol->bonds[i]);
    }
}

// Bond listed at atom `from` towards atom `to`, -1 when none.
int32_t listed_bond(const atom_t &from, int32_t to) {
    for (int slot = 0; slot < from.degree; ++slot)
        if (from.neighbors[slot] == to) return from.neighbor_bonds[slot];
    return -1;
}

}  // namespace

int molecule_append_ring(molecule_t *mol, const int32_t *atoms, int32_t count) {
    if (mol == nullptr || atoms == nullptr || count < 3 || count > MAX_RING_SIZE) return ZARET_ERROR_INVALID_INPUT;
    for (int32_t i = 0; i < count; ++i)
        if (atoms[i] < 0 || atoms[i] >= mol->atom_count) return ZARET_ERROR_INVALID_INPUT;
    if (mol->ring_count >= mol->ring_capacity &&
        (mol->ring_count == INT32_MAX || molecule_reserve_rings(mol, mol->ring_count + 1) != 0))
        return ZARET_ERROR_MEMORY;

    const int32_t index = mol->ring_count;
    ring_t &ring = mol->rings[index];
    ring.size = count;
    ring.index = index;
    ring.aromatic = 1;
    std::memcpy(ring.atoms, atoms, sizeof(int32_t) * static_cast<size_t>(count));
    // The bond list past the ring's size stays zero, as readers have always
    // found it; the atom list past it is never read.
    std::memset(ring.bonds + count, 0, sizeof(int32_t) * static_cast<size_t>(MAX_RING_SIZE - count));

    // Per position: the bond's in_ring before this ring and whether the ring
    // index went into its list, so that a failed list growth is undone.
    uint8_t was_in_ring[MAX_RING_SIZE];
    uint8_t listed[MAX_RING_SIZE];
    for (int32_t i = 0; i < count; ++i) {
        const int32_t bond_index = listed_bond(mol->atoms[atoms[i]], atoms[(i + 1) % count]);
        ring.bonds[i] = bond_index;
        listed[i] = 0;
        if (bond_index < 0) continue;
        bond_t &bond = mol->bonds[bond_index];
        was_in_ring[i] = bond.in_ring;
        bond.in_ring = 1;
        if (!bond.aromatic) ring.aromatic = 0;
        const int status = bond_append_ring(&bond, index);
        if (status == 0) {
            listed[i] = 1;
        } else if (status == -2) {
            for (int32_t j = i; j >= 0; --j) {
                if (ring.bonds[j] < 0) continue;
                bond_t &undo = mol->bonds[ring.bonds[j]];
                if (listed[j]) --undo.ring_count;
                undo.in_ring = was_in_ring[j];
            }
            return ZARET_ERROR_MEMORY;
        }
        // status -1: the bond already lists MAX_BOND_RINGS rings; it keeps its first ones.
    }
    for (int32_t i = 0; i < count; ++i) ++mol->atoms[atoms[i]].ring_count;
    mol->ring_count = index + 1;
    return ZARET_OK;
}

namespace {

int find_rings(molecule_t *mol, bool connected, bool unmarked) {
    if (mol == nullptr) return ZARET_ERROR_INVALID_INPUT;
    if (!unmarked) reset_ring_data(mol);
    // The cyclomatic number needs the component count; without it the run
    // cannot know how many rings to look for.
    const int status = connected ? molecule_set_one_component(mol) : molecule_find_components(mol);
    if (status != ZARET_OK) return ZARET_ERROR_MEMORY;

    const int64_t target = static_cast<int64_t>(mol->component_count) + mol->bond_count - mol->atom_count;
    if (target <= 0) {
        mol->rings_perceived = 1;
        return ZARET_OK;
    }

    ring_search search{};
    if (!acquire_arrays(search, mol->atom_count)) return ZARET_ERROR_MEMORY;
    find_bridges(mol, search);
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        search.visited[i] = 0;
        search.distance[i] = -1;
    }

    for (int32_t k = 0; k < mol->bond_count && mol->ring_count < target; ++k) {
        const bond_t &bond = mol->bonds[k];
        if (bond.in_ring || is_bridge(bond, search)) continue;
        const int32_t length = shortest_cycle_path(mol, bond, search);
        if (length < 3) continue;
        // A ring that cannot be stored fails the run: a silently missing
        // ring would give every ring-based result a wrong value.
        if (molecule_append_ring(mol, search.path, length) != ZARET_OK) {
            reset_ring_data(mol);
            return ZARET_ERROR_MEMORY;
        }
    }
    mol->rings_perceived = 1;
    return ZARET_OK;
}

}  // namespace

int molecule_find_rings(molecule_t *mol) { return find_rings(mol, false, false); }

int molecule_find_rings_of_parsed(molecule_t *mol, bool connected) { return find_rings(mol, connected, true); }
