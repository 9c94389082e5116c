#include "kekulize.h"

#include <cstdint>
#include <initializer_list>

#include "elements.h"

namespace {

bool is_aromatic_type(int32_t type) { return type == BOND_AROMATIC || type == BOND_EXPLICIT_AROMATIC; }

bool is_system_bond(const molecule_t *mol, const bond_t &bond) {
    return is_aromatic_type(bond.type) && bond.atom_a >= 0 && bond.atom_a < mol->atom_count &&
           bond.atom_b >= 0 && bond.atom_b < mol->atom_count && bond.atom_a != bond.atom_b;
}

// Valence the bond takes from each of its atoms before kekulization: an
// aromatic bond is counted as single, its possible second unit is the target.
int32_t valence_taken(int32_t type) {
    switch (type) {
    case BOND_NONE: return 0;
    case BOND_DOUBLE: return 2;
    case BOND_TRIPLE: return 3;
    default: return 1;
    }
}

// Default valence with the usual charge corrections: N+ and O+ are
// isoelectronic with C and N, N- and O- with O and F, C+ and C- have three
// bonds.
int32_t charged_valence(const atom_t &atom) {
    if (atom.element < 0 || atom.element > MAX_ATOMIC_NUMBER) return 0;
    int32_t valence = element_table[atom.element].valences[0];
    switch (atom.element) {
    case ELEMENT_N:
    case ELEMENT_P:
    case ELEMENT_O:
    case ELEMENT_S:
        if (atom.formal_charge > 0) return valence + 1;
        if (atom.formal_charge < 0) return valence - 1;
        return valence;
    case ELEMENT_C:
        return atom.formal_charge != 0 ? valence - 1 : valence;
    default:
        return valence;
    }
}

int32_t find_root(int32_t *parent, int32_t x) {
    while (parent[x] != x) {
        parent[x] = parent[parent[x]];  // path halving keeps the trees flat
        x = parent[x];
    }
    return x;
}

void apply_choice(kekule_state *state, int32_t pos, uint8_t value) {
    const bond_t &bond = state->molecule->bonds[state->bonds[pos]];
    state->assignment[pos] = value;
    --state->undecided[bond.atom_a];
    --state->undecided[bond.atom_b];
    if (value) {
        ++state->double_count[bond.atom_a];
        ++state->double_count[bond.atom_b];
    }
}

void undo_choice(kekule_state *state, int32_t pos) {
    const bond_t &bond = state->molecule->bonds[state->bonds[pos]];
    ++state->undecided[bond.atom_a];
    ++state->undecided[bond.atom_b];
    if (state->assignment[pos]) {
        --state->double_count[bond.atom_a];
        --state->double_count[bond.atom_b];
    }
}

}  // namespace

int32_t kekule_atom_target(const molecule_t *mol, int32_t atom_index) {
    const atom_t &atom = mol->atoms[atom_index];
    // A bracket hydrogen count may be as large as an int32.
    int64_t left = int64_t{charged_valence(atom)} - (atom.h_count > 0 ? atom.h_count : 0);
    for (int k = 0; k < atom.degree; ++k) {
        int32_t bond = atom.neighbor_bonds[k];
        if (bond < 0 || bond >= mol->bond_count) continue;
        left -= valence_taken(mol->bonds[bond].type);
    }
    // An aromatic system gives an atom at most one double bond; an atom with
    // no valence left (or too many bonds) takes none.
    return left <= 0 ? 0 : 1;
}

int kekule_state_init(kekule_state *state, molecule_t *mol, const int32_t *bond_order) {
    state->molecule = mol;
    state->bond_count = 0;
    state->system_count = 0;
    state->steps = 0;
    if (state->step_limit <= 0) state->step_limit = KEKULE_STEP_LIMIT;
    const int32_t n = mol->atom_count;
    // The search visits the bonds in bond index order, or in the caller's
    // order, which must name every bond exactly once.
    if (bond_order != nullptr) {
        heap_array<uint8_t> seen;
        if (!seen.allocate(static_cast<size_t>(mol->bond_count))) return ZARET_ERROR_MEMORY;
        for (int32_t k = 0; k < mol->bond_count; ++k) {
            const int32_t b = bond_order[k];
            if (b < 0 || b >= mol->bond_count || seen[b]) return ZARET_ERROR_INVALID_INPUT;
            seen[b] = 1;
        }
    }
    auto bond_at = [&](int32_t k) { return bond_order != nullptr ? bond_order[k] : k; };
    int32_t count = 0;
    for (int32_t i = 0; i < mol->bond_count; ++i)
        if (is_system_bond(mol, mol->bonds[i])) ++count;
    if (count == 0) return ZARET_OK;

    const size_t atoms = static_cast<size_t>(n);
    const size_t entries = static_cast<size_t>(count);
    heap_array<int32_t> parent, system_of_root;
    if (!parent.allocate(atoms) || !system_of_root.allocate(atoms) || !state->bonds.allocate(entries) ||
        !state->assignment.allocate(entries) || !state->tried.allocate(entries) ||
        !state->target.allocate(atoms) || !state->double_count.allocate(atoms) ||
        !state->undecided.allocate(atoms) || !state->system_start.allocate(entries + 1))
        return ZARET_ERROR_MEMORY;

    // Aromatic systems: atoms joined by aromatic bonds.
    for (int32_t i = 0; i < n; ++i) {
        parent[i] = i;
        system_of_root[i] = -1;
        state->target[i] = -1;
    }
    for (int32_t i = 0; i < mol->bond_count; ++i) {
        const bond_t &bond = mol->bonds[i];
        if (!is_system_bond(mol, bond)) continue;
        int32_t ra = find_root(parent.data(), bond.atom_a);
        int32_t rb = find_root(parent.data(), bond.atom_b);
        if (ra != rb) parent[ra < rb ? rb : ra] = ra < rb ? ra : rb;
    }
    // Systems are numbered in the order of their first bond; system_start
    // first counts each system's bonds, then becomes the running fill position.
    heap_array<int32_t> system_of_entry;
    if (!system_of_entry.allocate(entries)) return ZARET_ERROR_MEMORY;
    int32_t entry = 0;
    for (int32_t k = 0; k < mol->bond_count; ++k) {
        const bond_t &bond = mol->bonds[bond_at(k)];
        if (!is_system_bond(mol, bond)) continue;
        int32_t root = find_root(parent.data(), bond.atom_a);
        if (system_of_root[root] < 0) system_of_root[root] = state->system_count++;
        system_of_entry[entry++] = system_of_root[root];
        ++state->system_start[system_of_root[root] + 1];
        ++state->undecided[bond.atom_a];
        ++state->undecided[bond.atom_b];
    }
    for (int32_t s = 0; s < state->system_count; ++s) state->system_start[s + 1] += state->system_start[s];
    heap_array<int32_t> fill;
    if (!fill.allocate(static_cast<size_t>(state->system_count))) return ZARET_ERROR_MEMORY;
    for (int32_t s = 0; s < state->system_count; ++s) fill[s] = state->system_start[s];
    entry = 0;
    for (int32_t k = 0; k < mol->bond_count; ++k) {
        const int32_t i = bond_at(k);
        const bond_t &bond = mol->bonds[i];
        if (!is_system_bond(mol, bond)) continue;
        state->bonds[fill[system_of_entry[entry++]]++] = i;
        for (int32_t atom : {bond.atom_a, bond.atom_b})
            if (state->target[atom] < 0) state->target[atom] = static_cast<int8_t>(kekule_atom_target(mol, atom));
    }
    state->bond_count = count;
    return ZARET_OK;
}

bool kekule_atom_accepts_double(const kekule_state *state, int32_t atom) {
    const int32_t doubles = state->double_count[atom];
    const int32_t target = state->target[atom];
    return doubles <= target && doubles + state->undecided[atom] >= target;
}

bool kekule_check_assignment(const kekule_state *state) {
    for (int32_t i = 0; i < state->molecule->atom_count; ++i)
        if (state->target[i] >= 0 && (state->undecided[i] != 0 || state->double_count[i] != state->target[i]))
            return false;
    return true;
}

int kekule_assign_bonds(kekule_state *state, int32_t system) {
    const int32_t first = state->system_start[system];
    const int32_t last = state->system_start[system + 1];
    const bond_t *bonds = state->molecule->bonds;
    // At the top of the loop the choice at pos is applied to the counts
    // exactly when something was tried there: we came back from a deeper
    // position that could not be completed.
    int32_t pos = first;
    while (pos < last) {
        uint8_t &tried = state->tried[pos];
        if (tried > 0) undo_choice(state, pos);
        bool advanced = false;
        while (tried < 2) {
            uint8_t value = tried == 0 ? 1 : 0;  // double before single
            ++tried;
            apply_choice(state, pos, value);
            const bond_t &bond = bonds[state->bonds[pos]];
            if (kekule_atom_accepts_double(state, bond.atom_a) && kekule_atom_accepts_double(state, bond.atom_b)) {
                advanced = true;
                break;
            }
            undo_choice(state, pos);
        }
        if (advanced) {
            ++pos;
            continue;
        }
        tried = 0;
        state->assignment[pos] = 0;
        if (pos == first) return 0;
        --pos;
        if (++state->steps > state->step_limit) return -1;
    }
    return 1;
}

namespace {

// Whether a ring sulfur (selenium, tellurium) may take both of its ring
// bonds double, as valence 4: neutral, no hydrogen, no bond outside the
// system, and both neighbours in need of a double bond.  That is the N=S=N
// of a non-classical thiadiazole such as benzo[1,2-c:4,5-c']bis[1,2,5]-
// thiadiazole, which has no Kekule form with both sulfurs divalent.
bool may_take_two_double_bonds(const kekule_state *state, int32_t atom_index) {
    const molecule_t *mol = state->molecule;
    const atom_t &atom = mol->atoms[atom_index];
    if (atom.element != ELEMENT_S && atom.element != ELEMENT_SE && atom.element != ELEMENT_TE) return false;
    if (state->target[atom_index] != 0 || atom.formal_charge != 0 || atom.h_count != 0 || atom.degree != 2)
        return false;
    for (int k = 0; k < 2; ++k) {
        const int32_t bond = atom.neighbor_bonds[k];
        const int32_t other = atom.neighbors[k];
        if (bond < 0 || bond >= mol->bond_count || !is_system_bond(mol, mol->bonds[bond])) return false;
        if (other < 0 || other >= mol->atom_count || other == atom_index) return false;
        if (mol->bonds[bond].atom_a != other && mol->bonds[bond].atom_b != other) return false;
        if (state->target[other] != 1) return false;
    }
    return atom.neighbors[0] != atom.neighbors[1];
}

// Working arrays of the matching over one system.  Vertices are the atoms
// that need a double bond (target 1), numbered in the order the system's
// entries first name them.  An edge is an entry between two of them, or a
// sulfur that may take two double bonds, joining its two neighbours; each
// vertex lists its entries first (in system order), then its joins.
struct kekule_matching {
    int32_t vertex_count = 0;
    bool use_joins = false;               // the joins take part in the search
    heap_array<int32_t> list_start;       // per vertex + 1: start of its list
    heap_array<int32_t> joins_start;      // per vertex: start of its joins within its list
    heap_array<int32_t> neighbour;        // per list entry: the vertex at the other end
    heap_array<int32_t> edge;             // per list entry: entry position (>= 0) or -1 - sulfur atom
    heap_array<int32_t> mate;             // per vertex: matched vertex or -1
    heap_array<int32_t> parent;           // per vertex: tree parent of an odd vertex, or -1
    heap_array<int32_t> base;             // per vertex: base of its blossom
    heap_array<uint8_t> even;             // per vertex: in the tree at even depth
    heap_array<int32_t> path_stamp;       // per vertex: last walk that passed it towards the root
    heap_array<int32_t> blossom_stamp;    // per vertex: last contraction that put its blossom in the new one
    heap_array<int32_t> queue;
    heap_array<int32_t> touched;          // vertices whose search fields were set, for the reset
    int32_t touched_count = 0;
    int32_t stamp = 0;

    bool allocate(int32_t vertices, size_t list_entries) {
        const size_t n = static_cast<size_t>(vertices) + 1;
        const size_t e = list_entries + 1;
        vertex_count = vertices;
        return list_start.allocate(n + 1) && joins_start.allocate(n) && neighbour.allocate(e) && edge.allocate(e) &&
               mate.allocate(n) && parent.allocate(n) && base.allocate(n) && even.allocate(n) &&
               path_stamp.allocate(n) && blossom_stamp.allocate(n) && queue.allocate(n) && touched.allocate(n);
    }
    int32_t list_end(int32_t v) const { return use_joins ? list_start[v + 1] : joins_start[v]; }
};

// A fresh stamp; the stamp arrays start again from zero when the counter
// would overflow.
int32_t next_stamp(kekule_matching &m) {
    if (m.stamp == INT32_MAX) {
        for (int32_t v = 0; v < m.vertex_count; ++v) m.path_stamp[v] = m.blossom_stamp[v] = 0;
        m.stamp = 0;
    }
    return ++m.stamp;
}

// Base of the innermost blossom where the tree paths from two even vertices
// to the root meet.
int32_t tree_meeting_point(kekule_matching &m, int32_t a, int32_t b) {
    const int32_t stamp = next_stamp(m);
    for (;;) {
        a = m.base[a];
        m.path_stamp[a] = stamp;
        if (m.mate[a] < 0) break;
        a = m.parent[m.mate[a]];
    }
    for (;;) {
        b = m.base[b];
        if (m.path_stamp[b] == stamp) return b;
        b = m.parent[m.mate[b]];
    }
}

// Marks the blossoms on the tree path from v down to `meeting` and points
// the odd vertices on it across the new edge, so that a later augmenting
// path can run through the blossom the other way round.
void mark_blossom_path(kekule_matching &m, int32_t v, int32_t meeting, int32_t child, int32_t stamp) {
    while (m.base[v] != meeting) {
        m.blossom_stamp[m.base[v]] = stamp;
        m.blossom_stamp[m.base[m.mate[v]]] = stamp;
        m.parent[v] = child;
        child = m.mate[v];
        v = m.parent[m.mate[v]];
    }
}

void touch(kekule_matching &m, int32_t v) {
    if (m.parent[v] < 0 && !m.even[v]) m.touched[m.touched_count++] = v;
}

void make_even(kekule_matching &m, int32_t v, int32_t &tail) {
    touch(m, v);
    m.even[v] = 1;
    m.queue[tail++] = v;
}

// Edmonds' search for an augmenting path from the unmatched vertex `root`,
// breadth first, contracting odd cycles into blossoms through `base`.
// Augments along the path found and returns true, or returns false.  Only
// the vertices the search reached are reset, so a search costs about what
// it visits.
bool augment_from(kekule_matching &m, int32_t root) {
    int32_t head = 0, tail = 0;
    m.touched_count = 0;
    make_even(m, root, tail);
    int32_t found = -1;
    while (head < tail && found < 0) {
        const int32_t v = m.queue[head++];
        const int32_t end = m.list_end(v);
        for (int32_t e = m.list_start[v]; e < end && found < 0; ++e) {
            const int32_t to = m.neighbour[e];
            if (m.base[v] == m.base[to] || m.mate[v] == to) continue;
            if (to == root || (m.mate[to] >= 0 && m.parent[m.mate[to]] >= 0)) {
                // An edge between two even vertices closes an odd cycle.
                const int32_t meeting = tree_meeting_point(m, v, to);
                const int32_t stamp = next_stamp(m);
                mark_blossom_path(m, v, meeting, to, stamp);
                mark_blossom_path(m, to, meeting, v, stamp);
                // Every vertex of the blossom was reached already.
                const int32_t reached = m.touched_count;
                for (int32_t t = 0; t < reached; ++t) {
                    const int32_t u = m.touched[t];
                    if (m.blossom_stamp[m.base[u]] != stamp) continue;
                    m.base[u] = meeting;
                    if (!m.even[u]) make_even(m, u, tail);
                }
            } else if (m.parent[to] < 0) {
                touch(m, to);
                m.parent[to] = v;
                if (m.mate[to] < 0)
                    found = to;
                else
                    make_even(m, m.mate[to], tail);
            }
        }
    }
    for (int32_t v = found; v >= 0;) {
        const int32_t p = m.parent[v];
        const int32_t further = m.mate[p];
        m.mate[v] = p;
        m.mate[p] = v;
        v = further;
    }
    for (int32_t t = 0; t < m.touched_count; ++t) {
        const int32_t u = m.touched[t];
        m.parent[u] = -1;
        m.even[u] = 0;
        m.base[u] = u;
    }
    return found >= 0;
}

}  // namespace

int kekule_match_system(kekule_state *state, int32_t system) {
    const molecule_t *mol = state->molecule;
    const bond_t *bonds = mol->bonds;
    const int32_t first = state->system_start[system];
    const int32_t last = state->system_start[system + 1];
    if (state->vertex_of.data() == nullptr) {
        if (!state->vertex_of.allocate(static_cast<size_t>(mol->atom_count))) return ZARET_ERROR_MEMORY;
        for (int32_t i = 0; i < mol->atom_count; ++i) state->vertex_of[i] = -1;
    }
    // The search may have stopped anywhere: the system's counts start again.
    for (int32_t pos = first; pos < last; ++pos) {
        const bond_t &bond = bonds[state->bonds[pos]];
        for (int32_t atom : {bond.atom_a, bond.atom_b}) {
            state->double_count[atom] = 0;
            state->undecided[atom] = 0;
        }
        state->tried[pos] = 0;
        state->assignment[pos] = 0;
    }
    // Vertices, and the sulfurs that may join two of them.  vertex_of is -1
    // for an atom not seen yet and -2 for one seen that is no vertex.
    heap_array<int32_t> sulfurs;
    if (!sulfurs.allocate(static_cast<size_t>(last - first) * 2)) return ZARET_ERROR_MEMORY;
    int32_t vertex_count = 0, sulfur_count = 0;
    for (int32_t pos = first; pos < last; ++pos) {
        const bond_t &bond = bonds[state->bonds[pos]];
        for (int32_t atom : {bond.atom_a, bond.atom_b}) {
            if (state->vertex_of[atom] != -1) continue;
            state->vertex_of[atom] = state->target[atom] == 1 ? vertex_count++ : -2;
        }
    }
    for (int32_t pos = first; pos < last; ++pos) {
        const bond_t &bond = bonds[state->bonds[pos]];
        for (int32_t atom : {bond.atom_a, bond.atom_b})
            if (state->vertex_of[atom] == -2 && may_take_two_double_bonds(state, atom)) {
                state->vertex_of[atom] = -3;  // listed once
                sulfurs[sulfur_count++] = atom;
            }
    }
    auto vertex = [&](int32_t atom) { return state->vertex_of[atom]; };
    auto real_edge = [&](int32_t pos, int32_t &a, int32_t &b) {
        const bond_t &bond = bonds[state->bonds[pos]];
        a = vertex(bond.atom_a);
        b = vertex(bond.atom_b);
        return a >= 0 && b >= 0;
    };
    kekule_matching m;
    size_t list_entries = 2 * static_cast<size_t>(sulfur_count);
    for (int32_t pos = first; pos < last; ++pos) {
        int32_t a, b;
        if (real_edge(pos, a, b)) list_entries += 2;
    }
    int status = m.allocate(vertex_count, list_entries) ? ZARET_OK : ZARET_ERROR_MEMORY;
    int32_t matched = 0;
    if (status == ZARET_OK) {
        const int32_t n = vertex_count;
        // Lists: counted, then filled, entries before joins.
        for (int32_t v = 0; v <= n; ++v) m.list_start[v] = 0;
        for (int32_t pos = first; pos < last; ++pos) {
            int32_t a, b;
            if (!real_edge(pos, a, b)) continue;
            ++m.list_start[a + 1];
            ++m.list_start[b + 1];
        }
        for (int32_t v = 0; v < n; ++v) m.joins_start[v] = m.list_start[v + 1];
        for (int32_t k = 0; k < sulfur_count; ++k) {
            const atom_t &atom = mol->atoms[sulfurs[k]];
            ++m.list_start[vertex(atom.neighbors[0]) + 1];
            ++m.list_start[vertex(atom.neighbors[1]) + 1];
        }
        for (int32_t v = 0; v < n; ++v) {
            m.list_start[v + 1] += m.list_start[v];
            m.joins_start[v] += m.list_start[v];  // entries end where the joins begin
            m.queue[v] = m.list_start[v];
        }
        auto add = [&](int32_t a, int32_t b, int32_t id) {
            m.neighbour[m.queue[a]] = b;
            m.edge[m.queue[a]++] = id;
            m.neighbour[m.queue[b]] = a;
            m.edge[m.queue[b]++] = id;
        };
        for (int32_t pos = first; pos < last; ++pos) {
            int32_t a, b;
            if (real_edge(pos, a, b)) add(a, b, pos);
        }
        for (int32_t k = 0; k < sulfur_count; ++k) {
            const atom_t &atom = mol->atoms[sulfurs[k]];
            add(vertex(atom.neighbors[0]), vertex(atom.neighbors[1]), -1 - sulfurs[k]);
        }
        for (int32_t v = 0; v < n; ++v) {
            m.mate[v] = -1;
            m.parent[v] = -1;
            m.base[v] = v;
        }
        // A first matching in the search's own order (double before single),
        // then an augmenting path for every vertex left over.  A vertex
        // without one now never gets one later, so the first such vertex
        // ends the search.  The sulfurs' joins come in only when the bonds
        // alone leave vertices over.
        for (int32_t pos = first; pos < last; ++pos) {
            int32_t a, b;
            if (real_edge(pos, a, b) && m.mate[a] < 0 && m.mate[b] < 0) {
                m.mate[a] = b;
                m.mate[b] = a;
                matched += 2;
            }
        }
        for (int pass = 0; pass < 2 && matched < n; ++pass) {
            m.use_joins = pass == 1;
            if (m.use_joins && sulfur_count == 0) break;
            const bool last_pass = m.use_joins || sulfur_count == 0;
            for (int32_t v = 0; v < n; ++v) {
                if (m.mate[v] >= 0) continue;
                if (augment_from(m, v))
                    matched += 2;
                else if (last_pass)
                    break;
            }
        }
        if (matched == n) {
            // The edge of each matched pair: its first in the lists, so a
            // bond before a join.
            for (int32_t v = 0; v < n; ++v) {
                int32_t e = m.list_start[v];
                while (m.neighbour[e] != m.mate[v]) ++e;
                const int32_t id = m.edge[e];
                if (id >= 0) {
                    state->assignment[id] = 1;
                } else {
                    state->target[-1 - id] = 2;
                }
            }
            for (int32_t pos = first; pos < last; ++pos) {
                const bond_t &bond = bonds[state->bonds[pos]];
                if (state->target[bond.atom_a] == 2 || state->target[bond.atom_b] == 2) state->assignment[pos] = 1;
                if (state->assignment[pos]) {
                    ++state->double_count[bond.atom_a];
                    ++state->double_count[bond.atom_b];
                }
            }
        }
    }
    for (int32_t pos = first; pos < last; ++pos) {
        const bond_t &bond = bonds[state->bonds[pos]];
        state->vertex_of[bond.atom_a] = -1;
        state->vertex_of[bond.atom_b] = -1;
    }
    if (status != ZARET_OK) return status;
    return matched == vertex_count ? 1 : 0;
}

namespace {

// The bounded search over each system; where it fails and `match` is set,
// the matching, which finds an assignment whenever one exists.
int kekulize_systems(molecule_t *mol, const int32_t *bond_order, int64_t step_limit, bool match) {
    if (mol == nullptr) return ZARET_ERROR_INVALID_INPUT;
    kekule_state state{};
    state.step_limit = step_limit;
    int status = kekule_state_init(&state, mol, bond_order);
    if (status != ZARET_OK) return status;
    if (state.bond_count == 0) return ZARET_OK;
    for (int32_t s = 0; s < state.system_count; ++s) {
        int found = kekule_assign_bonds(&state, s);
        if (found != 1 && match) found = kekule_match_system(&state, s);
        if (found == ZARET_ERROR_MEMORY) return found;
        if (found != 1) return ZARET_ERROR_INVALID_INPUT;
    }
    if (!kekule_check_assignment(&state)) return ZARET_ERROR_INVALID_INPUT;
    for (int32_t pos = 0; pos < state.bond_count; ++pos) {
        bond_t &bond = mol->bonds[state.bonds[pos]];
        bond.type = state.assignment[pos] ? BOND_DOUBLE : BOND_SINGLE;
        bond.aromatic = 0;
    }
    for (int32_t i = 0; i < mol->atom_count; ++i) mol->atoms[i].aromatic = 0;
    return ZARET_OK;
}

}  // namespace

int sanitize_kekulize_in_order(molecule_t *mol, const int32_t *bond_order, int64_t step_limit) {
    return kekulize_systems(mol, bond_order, step_limit, true);
}

int sanitize_kekulize_bounded(molecule_t *mol, int64_t step_limit) {
    return kekulize_systems(mol, nullptr, step_limit, false);
}

int sanitize_kekulize(molecule_t *mol) { return sanitize_kekulize_in_order(mol, nullptr, KEKULE_STEP_LIMIT); }
