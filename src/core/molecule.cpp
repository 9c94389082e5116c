/*
 * Owns molecule_t records: it creates them with unzeroed malloc'd atom, bond and ring arrays and
 * grows each array by doubling through grown_capacity. It adds bonds, listing each one at both
 * atoms, deep-copies molecules (including the per-bond ring overflow lists, which each copy must
 * own), frees them, and labels connected components by breadth-first search. Atoms must exist
 * before bonds can join them: molecule_add_bond checks both indices against atom_count. Adding a
 * bond clears is_canonical and rings_perceived, so canonical order and rings have to be computed
 * again afterwards. A process-wide atomic counter gives every new or renewed molecule a distinct
 * serial.
 */
#include "molecule.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "heap_array.h"
#include "scratch.h"

namespace {

// Used when a caller passes a capacity of zero or less to molecule_new.
constexpr int32_t DEFAULT_CAPACITY = 64;
constexpr int32_t INITIAL_RING_CAPACITY = 16;

// Serials start at 1 so that a zeroed result block belongs to no molecule.
constinit std::atomic<uint64_t> next_serial{1};

// Truncates to size - 1 bytes and always terminates, so size must be at least 1.
void copy_text(char *dest, size_t size, const char *text) {
    size_t n = std::strlen(text);
    if (n >= size) n = size - 1;
    std::memcpy(dest, text, n);
    dest[n] = '\0';
}

// Copies a bond's ring overflow so that the copy owns its own list.
bool duplicate_bond_rings(bond_t *bond) {
    // Called on a bond just memcpy'd from another molecule, whose rings_overflow still points at
    // the source's list. The pointer is cleared before any allocation, so on failure freeing the
    // copy cannot free the source's list.
    if (bond->rings_overflow == nullptr) return true;
    // Ring indices past BOND_RINGS_INLINE live in the overflow list. Example: ring_count of
    // BOND_RINGS_INLINE + 3 copies 3 entries, and the new capacity is exactly 3.
    int extra = bond->ring_count - BOND_RINGS_INLINE;
    const int32_t *source = bond->rings_overflow;
    bond->rings_overflow = nullptr;
    bond->rings_overflow_capacity = 0;
    if (extra <= 0) return true;
    auto *copy = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * static_cast<size_t>(extra)));
    if (copy == nullptr) return false;
    std::memcpy(copy, source, sizeof(int32_t) * static_cast<size_t>(extra));
    bond->rings_overflow = copy;
    bond->rings_overflow_capacity = extra;
    return true;
}

// Stores a new bond record and lists it at both atoms.  `new_atom`: atom b
// was just added (it lists nothing and nothing lists it), so neither list
// needs the scan for an existing entry.
int append_bond(molecule_t *mol, int32_t a, int32_t b, int32_t type, bool new_atom) {
    // On failure the bond array is left as it was and -1 is returned with error_text set, so the
    // caller can report the error and the molecule stays usable.
    if (mol->bond_count >= mol->bond_capacity) {
        int64_t capacity = grown_capacity(mol->bond_capacity, static_cast<int64_t>(mol->bond_count) + 1, sizeof(bond_t));
        void *grown = capacity < 0 ? nullptr
                                   : std::realloc(mol->bonds, static_cast<size_t>(capacity) * sizeof(bond_t));
        if (grown == nullptr) {
            copy_text(mol->error_text, sizeof mol->error_text, "Failed to allocate memory for bond");
            return -1;
        }
        mol->bonds = static_cast<bond_t *>(grown);
        mol->bond_capacity = static_cast<int32_t>(capacity);
    }
    int32_t index = mol->bond_count;
    bond_t &bond = mol->bonds[index];
    bond_init(&bond, a, b, type);
    bond.index = index;
    mol->bond_count = index + 1;
    // Aromatic bond types also flag both end atoms aromatic; nothing here clears those flags.
    if (type == BOND_AROMATIC || type == BOND_EXPLICIT_AROMATIC) {
        mol->atoms[a].aromatic = 1;
        mol->atoms[b].aromatic = 1;
    }
    auto list = [&](atom_t &atom, int32_t other) {
        // An atom already holding MAX_NEIGHBORS entries does not list the new bond, although the
        // bond record still exists and its index is returned.
        if (atom.degree >= MAX_NEIGHBORS) return;
        // The scan keeps a second bond between the same pair from being listed twice at either
        // atom.
        if (!new_atom)
            for (int k = 0; k < atom.degree; ++k)
                if (atom.neighbors[k] == other) return;
        atom.neighbors[atom.degree] = other;
        atom.neighbor_bonds[atom.degree] = index;
        ++atom.degree;
    };
    list(mol->atoms[a], b);
    list(mol->atoms[b], a);
    // Any new bond invalidates canonical order and ring perception, so both are marked stale.
    mol->is_canonical = 0;
    mol->rings_perceived = 0;
    return index;
}

}  // namespace

// Doubles from current (or from 1 when current is 0) until the capacity holds needed. Example:
// current 64, needed 65 gives 128; current 0, needed 5 gives 8. The result is -1 when needed is
// outside 0 .. INT32_MAX or the byte size would overflow size_t.
int64_t grown_capacity(int32_t current, int64_t needed, size_t record_size) {
    if (needed > INT32_MAX || needed < 0) return -1;
    int64_t capacity = current > 0 ? current : 1;
    while (capacity < needed) capacity *= 2;  // needed <= INT32_MAX, so this ends
    // Doubling can pass INT32_MAX only when needed is above 2^30; INT32_MAX still covers needed,
    // so clamping keeps the result sufficient and inside the int32_t count fields.
    if (capacity > INT32_MAX) capacity = INT32_MAX;
    if (static_cast<uint64_t>(capacity) > SIZE_MAX / record_size) return -1;
    return capacity;
}

void bond_init(bond_t *bond, int32_t a, int32_t b, int32_t type) {
    if (bond == nullptr) return;
    // Zeroing first gives every unnamed field, ring counts and overflow pointer included, a known
    // value; the fields that mean "none" by -1 are set afterwards.
    std::memset(bond, 0, sizeof *bond);
    bond->atom_a = a;
    bond->atom_b = b;
    bond->type = type;
    bond->aromatic = (type == BOND_AROMATIC || type == BOND_EXPLICIT_AROMATIC) ? 1 : 0;
    bond->direction_atom = -1;
    bond->index = -1;
    bond->config_ref_a = -1;
    bond->config_ref_b = -1;
}

// The explicit single and aromatic types print like their plain forms; 0 means the type has no
// symbol.
char bond_symbol(int32_t type) {
    switch (type) {
    case BOND_SINGLE: return '-';
    case BOND_DOUBLE: return '=';
    case BOND_TRIPLE: return '#';
    case BOND_AROMATIC: return ':';
    case BOND_UP: return '/';
    case BOND_DOWN: return '\\';
    case BOND_EXPLICIT_SINGLE: return '-';
    case BOND_EXPLICIT_AROMATIC: return ':';
    default: return 0;
    }
}

int bond_append_ring(bond_t *bond, int32_t ring_index) {
    // Returns -1 with nothing changed once MAX_BOND_RINGS indices are stored.
    if (bond->ring_count >= MAX_BOND_RINGS) return -1;
    int k = bond->ring_count;
    if (k < BOND_RINGS_INLINE) {
        bond->rings_inline[k] = ring_index;
    } else {
        int slot = k - BOND_RINGS_INLINE;
        if (slot >= bond->rings_overflow_capacity) {
            // The overflow list grows 8, 16, 32 and so on, capped at the room left after the
            // inline slots. Since ring_count is below MAX_BOND_RINGS, slot is always below the
            // capped capacity.
            int32_t capacity = bond->rings_overflow_capacity > 0 ? bond->rings_overflow_capacity * 2 : 8;
            if (capacity > MAX_BOND_RINGS - BOND_RINGS_INLINE) capacity = MAX_BOND_RINGS - BOND_RINGS_INLINE;
            void *grown = std::realloc(bond->rings_overflow, sizeof(int32_t) * static_cast<size_t>(capacity));
            // On allocation failure realloc keeps the old list, and ring_count is unchanged, so
            // the bond stays consistent and -2 is returned.
            if (grown == nullptr) return -2;
            bond->rings_overflow = static_cast<int32_t *>(grown);
            bond->rings_overflow_capacity = capacity;
        }
        bond->rings_overflow[slot] = ring_index;
    }
    bond->ring_count = k + 1;
    return 0;
}

void molecule_release_bond_rings(molecule_t *mol) {
    // Only the overflow lists are freed; ring_count is left as it was.
    for (int32_t i = 0; i < mol->bond_count; ++i) {
        bond_t &bond = mol->bonds[i];
        if (bond.rings_overflow == nullptr) continue;  // nearly every bond: no call to free
        std::free(bond.rings_overflow);
        bond.rings_overflow = nullptr;
        bond.rings_overflow_capacity = 0;
    }
}

// molecule_new sets every field of the record by name: a field added to it
// must be set there too.
static_assert(sizeof(molecule_t) == 360, "set the new molecule_t field in molecule_new");

molecule_t *molecule_new(int32_t atom_capacity, int32_t bond_capacity) {
    // Non-positive requests fall back to DEFAULT_CAPACITY, so a molecule always starts with room
    // for at least one atom and one bond.
    if (atom_capacity <= 0) atom_capacity = DEFAULT_CAPACITY;
    if (bond_capacity <= 0) bond_capacity = DEFAULT_CAPACITY;
    // malloc and the fields set one by one rather than calloc: a record this
    // small then comes from the allocator's per-thread cache, which calloc
    // never uses (and a malloc followed by a whole clear is compiled into a
    // calloc).  The error text is read only up to its terminator.
    auto *mol = static_cast<molecule_t *>(std::malloc(sizeof(molecule_t)));
    if (mol == nullptr) return nullptr;
    mol->atom_count = 0;
    mol->bond_count = 0;
    mol->ring_count = 0;
    mol->rings_perceived = 0;
    mol->component_count = 0;
    mol->component_ids = nullptr;
    mol->component_ids_length = 0;
    mol->canon_order = nullptr;
    mol->is_canonical = 0;
    mol->input_smiles = nullptr;
    mol->error_text[0] = '\0';
    // The arrays are not zeroed: every atom, bond and ring record is filled
    // whole when it is added (records past the counts are never read), and
    // zeroing some 36 KB per molecule was a fifth of a canonicalization.
    mol->atoms = static_cast<atom_t *>(std::malloc(static_cast<size_t>(atom_capacity) * sizeof(atom_t)));
    mol->bonds = static_cast<bond_t *>(std::malloc(static_cast<size_t>(bond_capacity) * sizeof(bond_t)));
    mol->rings = static_cast<ring_t *>(std::malloc(INITIAL_RING_CAPACITY * sizeof(ring_t)));
    // The three frees cover partial failure: any array that was allocated is released, and free on
    // the null ones does nothing.
    if (mol->atoms == nullptr || mol->bonds == nullptr || mol->rings == nullptr) {
        std::free(mol->atoms);
        std::free(mol->bonds);
        std::free(mol->rings);
        std::free(mol);
        return nullptr;
    }
    // Capacities are stored only after all allocations succeed, so a record that is returned
    // always matches its arrays.
    mol->atom_capacity = atom_capacity;
    mol->bond_capacity = bond_capacity;
    mol->ring_capacity = INITIAL_RING_CAPACITY;
    // Relaxed ordering suffices because only uniqueness of the serial matters, and fetch_add gives
    // that across threads.
    mol->serial = next_serial.fetch_add(1, std::memory_order_relaxed);
    return mol;
}

void molecule_renew_serial(molecule_t *mol) {
    if (mol != nullptr) mol->serial = next_serial.fetch_add(1, std::memory_order_relaxed);
}

extern "C" void molecule_free(molecule_t *mol) {
    if (mol == nullptr) return;
    // The overflow lists are reached through the bond array, so they must be freed before the
    // array itself.
    if (mol->bonds != nullptr) molecule_release_bond_rings(mol);
    std::free(mol->atoms);
    std::free(mol->bonds);
    std::free(mol->rings);
    std::free(mol->component_ids);
    std::free(mol->canon_order);
    std::free(mol->input_smiles);
    std::free(mol);
}

int molecule_reserve_atoms(molecule_t *mol, int32_t needed) {
    // Atom records gained by growth are not zeroed, and atom_count is unchanged; the caller fills
    // each record as it adds the atom.
    if (needed <= mol->atom_capacity) return 0;
    int64_t capacity = grown_capacity(mol->atom_capacity, needed, sizeof(atom_t));
    if (capacity < 0) return -1;
    void *grown = std::realloc(mol->atoms, static_cast<size_t>(capacity) * sizeof(atom_t));
    if (grown == nullptr) return -1;
    mol->atoms = static_cast<atom_t *>(grown);
    mol->atom_capacity = static_cast<int32_t>(capacity);
    return 0;
}

int molecule_reserve_rings(molecule_t *mol, int32_t needed) {
    if (needed <= mol->ring_capacity) return 0;
    int64_t capacity = grown_capacity(mol->ring_capacity, needed, sizeof(ring_t));
    // Returns -2 here, while molecule_reserve_atoms returns -1 for the same failures.
    if (capacity < 0) return -2;
    void *grown = std::realloc(mol->rings, static_cast<size_t>(capacity) * sizeof(ring_t));
    if (grown == nullptr) return -2;
    mol->rings = static_cast<ring_t *>(grown);
    mol->ring_capacity = static_cast<int32_t>(capacity);
    return 0;
}

int molecule_add_bond(molecule_t *mol, int32_t a, int32_t b, int32_t type) {
    // Rejects a null molecule, indices outside the current atoms, and self-bonds with -1 before
    // anything is changed.
    if (mol == nullptr || a < 0 || b < 0 || a >= mol->atom_count || b >= mol->atom_count || a == b) return -1;
    atom_t &atom_a = mol->atoms[a];
    for (int k = 0; k < atom_a.degree; ++k) {
        // A bond already listed between a and b is retyped in place and its index returned, so
        // asking again for the same pair never creates a second record.
        if (atom_a.neighbors[k] == b && atom_a.neighbor_bonds[k] >= 0) {
            bond_t &bond = mol->bonds[atom_a.neighbor_bonds[k]];
            bond.type = type;
            if (type == BOND_AROMATIC || type == BOND_EXPLICIT_AROMATIC) {
                bond.aromatic = 1;
                atom_a.aromatic = 1;
                mol->atoms[b].aromatic = 1;
            } else {
                // Only the bond's flag is cleared; the atoms keep any aromatic flag they already
                // had.
                bond.aromatic = 0;
            }
            return bond.index;
        }
    }
    return append_bond(mol, a, b, type, false);
}

int molecule_add_bond_to_new_atom(molecule_t *mol, int32_t a, int32_t b, int32_t type) {
    // No index checks here: the caller must pass valid atoms, with b added just before, so that
    // append_bond can skip the scan for an existing entry.
    return append_bond(mol, a, b, type, true);
}

molecule_t *molecule_copy(const molecule_t *mol) {
    if (mol == nullptr) return nullptr;
    // Capacities are sized to the source's counts; a count of 0 falls back to DEFAULT_CAPACITY
    // inside molecule_new.
    molecule_t *copy = molecule_new(mol->atom_count, mol->bond_count);
    if (copy == nullptr) return nullptr;
    if (mol->atom_count > 0)
        std::memcpy(copy->atoms, mol->atoms, sizeof(atom_t) * static_cast<size_t>(mol->atom_count));
    if (mol->bond_count > 0)
        std::memcpy(copy->bonds, mol->bonds, sizeof(bond_t) * static_cast<size_t>(mol->bond_count));
    copy->atom_count = mol->atom_count;
    copy->bond_count = mol->bond_count;
    // Must run before the copy can be freed or changed on its own, since until then every copied
    // bond shares the source's overflow list.
    for (int32_t i = 0; i < copy->bond_count; ++i) {
        if (!duplicate_bond_rings(&copy->bonds[i])) {
            // Bonds after i still point at the source's lists; detach them before freeing.
            for (int32_t j = i + 1; j < copy->bond_count; ++j) copy->bonds[j].rings_overflow = nullptr;
            molecule_free(copy);
            return nullptr;
        }
    }
    // Rings are copied only when perceived; otherwise the copy keeps ring_count 0 and
    // rings_perceived 0, and its rings must be perceived again.
    if (mol->rings_perceived && mol->ring_count > 0) {
        if (molecule_reserve_rings(copy, mol->ring_count) != 0) {
            molecule_free(copy);
            return nullptr;
        }
        std::memcpy(copy->rings, mol->rings, sizeof(ring_t) * static_cast<size_t>(mol->ring_count));
        copy->ring_count = mol->ring_count;
        copy->rings_perceived = 1;
    }
    if (mol->component_ids != nullptr && mol->atom_count > 0) {
        copy->component_ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * static_cast<size_t>(mol->atom_count)));
        // On allocation failure the copy simply has no component ids, and the copy as a whole
        // still succeeds; canon_order and input_smiles below follow the same rule.
        if (copy->component_ids != nullptr) {
            std::memcpy(copy->component_ids, mol->component_ids, sizeof(int32_t) * static_cast<size_t>(mol->atom_count));
            copy->component_ids_length = mol->atom_count;
        }
    }
    copy->component_count = mol->component_count;
    if (mol->canon_order != nullptr && mol->atom_count > 0) {
        copy->canon_order = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * static_cast<size_t>(mol->atom_count)));
        if (copy->canon_order != nullptr) {
            std::memcpy(copy->canon_order, mol->canon_order, sizeof(int32_t) * static_cast<size_t>(mol->atom_count));
            // is_canonical is copied only together with canon_order, so a copy that failed to get
            // the order stays marked non-canonical.
            copy->is_canonical = mol->is_canonical;
        }
    }
    if (mol->input_smiles != nullptr) {
        size_t n = std::strlen(mol->input_smiles);
        copy->input_smiles = static_cast<char *>(std::malloc(n + 1));
        if (copy->input_smiles != nullptr) std::memcpy(copy->input_smiles, mol->input_smiles, n + 1);
    }
    return copy;
}

namespace {

// Gives component_ids room for every atom; false when it cannot.
bool reserve_component_ids(molecule_t *mol, int32_t n) {
    // An existing array at least n long is reused; otherwise a fresh one of exactly n entries
    // replaces it.
    if (mol->component_ids != nullptr && mol->component_ids_length >= n) return true;
    std::free(mol->component_ids);
    mol->component_ids = nullptr;
    mol->component_ids_length = 0;
    // Not zeroed: the callers set every entry.
    mol->component_ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * (n > 0 ? static_cast<size_t>(n) : 1)));
    if (mol->component_ids == nullptr) return false;
    mol->component_ids_length = n;
    return true;
}

}  // namespace

int molecule_set_one_component(molecule_t *mol) {
    if (mol == nullptr) return ZARET_ERROR_INVALID_INPUT;
    const int32_t n = mol->atom_count;
    if (!reserve_component_ids(mol, n)) return ZARET_ERROR_MEMORY;
    for (int32_t i = 0; i < n; ++i) mol->component_ids[i] = 0;
    // An empty molecule has zero components rather than one.
    mol->component_count = n > 0 ? 1 : 0;
    return ZARET_OK;
}

int molecule_find_components(molecule_t *mol) {
    if (mol == nullptr) return ZARET_ERROR_INVALID_INPUT;
    const int32_t n = mol->atom_count;
    if (!reserve_component_ids(mol, n)) return ZARET_ERROR_MEMORY;
    int32_t *ids = mol->component_ids;
    // -1 marks an unvisited atom; every atom is labelled before return, and labels count up from 0
    // in order of each component's lowest atom index.
    for (int32_t i = 0; i < n; ++i) ids[i] = -1;
    mol->component_count = 0;

    heap_array<int32_t> heap_queue;
    // The scratch block's queue avoids an allocation for molecules of up to SCRATCH_ATOMS atoms;
    // larger ones use a heap queue released when heap_queue goes out of scope.
    int32_t *queue = scratch_block()->component_queue;
    if (n > SCRATCH_ATOMS) {
        if (!heap_queue.allocate(static_cast<size_t>(n))) {
            // On failure component_ids is released, so no half-filled labelling is left behind.
            std::free(mol->component_ids);
            mol->component_ids = nullptr;
            mol->component_ids_length = 0;
            return ZARET_ERROR_MEMORY;
        }
        queue = heap_queue.data();
    }
    for (int32_t start = 0; start < n; ++start) {
        if (ids[start] != -1) continue;
        const int32_t component = mol->component_count;
        int32_t head = 0, tail = 0;
        // An atom is labelled when it is queued, not when it is visited, so it is queued at most
        // once and n slots always suffice. Example: atoms 0 and 1 bonded and atom 2 alone give ids
        // 0, 0, 1 and component_count 2.
        ids[start] = component;
        queue[tail++] = start;
        while (head < tail) {
            const atom_t &atom = mol->atoms[queue[head++]];
            for (int k = 0; k < atom.degree; ++k) {
                int32_t next = atom.neighbors[k];
                // Out-of-range neighbor entries are skipped rather than indexed.
                if (next < 0 || next >= n || ids[next] != -1) continue;
                ids[next] = component;
                queue[tail++] = next;
            }
        }
        ++mol->component_count;
    }
    return ZARET_OK;
}

int count_heavy_atoms(const molecule_t *mol) {
    int count = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i)
        if (mol->atoms[i].element != 1) ++count;
    return count;
}
