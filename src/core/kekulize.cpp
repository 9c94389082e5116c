#include "kekulize.h"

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

int sanitize_kekulize_in_order(molecule_t *mol, const int32_t *bond_order, int64_t step_limit) {
    if (mol == nullptr) return ZARET_ERROR_INVALID_INPUT;
    kekule_state state{};
    state.step_limit = step_limit;
    int status = kekule_state_init(&state, mol, bond_order);
    if (status != ZARET_OK) return status;
    if (state.bond_count == 0) return ZARET_OK;
    for (int32_t s = 0; s < state.system_count; ++s) {
        int found = kekule_assign_bonds(&state, s);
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

int sanitize_kekulize_bounded(molecule_t *mol, int64_t step_limit) {
    return sanitize_kekulize_in_order(mol, nullptr, step_limit);
}

int sanitize_kekulize(molecule_t *mol) { return sanitize_kekulize_in_order(mol, nullptr, KEKULE_STEP_LIMIT); }
