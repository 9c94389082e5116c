// For each atom, the perceived rings that hold it: the ring records that list
// the atom among their first `size` entries, in ascending record order, each
// ring once.  Built in one pass over the ring records; families that would
// otherwise scan every ring record per atom read it instead.
//
// The storage is the caller's for the call.  When it cannot be had the
// accessors below scan the ring records directly and give the same rings in
// the same order, so no value depends on memory.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/heap_array.h"
#include "core/molecule.h"

struct atom_ring_index {
    bool built = false;
    heap_array<int32_t> start;   // atom_count + 1 offsets into rings
    heap_array<int32_t> length;  // rings listed for each atom
    heap_array<int32_t> rings;   // ring indices, ascending per atom
};

// Builds the index of `mol` (not null); false (and `built` clear) when memory
// cannot be had.
bool build_atom_ring_index(const molecule_t *mol, atom_ring_index &index);

// Below this many ring records a direct scan of the records costs less than
// building the index, so families may leave it unbuilt (same results).
inline constexpr int32_t RING_INDEX_MIN_RINGS = 8;

// Entries of ring `ring` read as its atoms: the first `size` entries, with
// size kept within 0..MAX_RING_SIZE.
inline int32_t ring_listed_size(const ring_t &ring) {
    return ring.size < 0 ? 0 : (ring.size > MAX_RING_SIZE ? MAX_RING_SIZE : ring.size);
}

inline bool ring_lists_atom(const ring_t &ring, int32_t atom) {
    const int32_t size = ring_listed_size(ring);
    for (int32_t k = 0; k < size; ++k) {
        if (ring.atoms[k] == atom) return true;
    }
    return false;
}

// Calls visit(ring index) for each ring holding `atom`, ascending, until
// visit returns false.
template <typename Visit>
void for_each_ring_of_atom(const molecule_t *mol, const atom_ring_index &index, int32_t atom, Visit &&visit) {
    if (index.built) {
        const int32_t *first = index.rings.data() + index.start[atom];
        const int32_t *last = first + index.length[atom];
        for (const int32_t *r = first; r != last; ++r) {
            if (!visit(*r)) return;
        }
        return;
    }
    for (int32_t r = 0; r < mol->ring_count; ++r) {
        if (ring_lists_atom(mol->rings[r], atom) && !visit(r)) return;
    }
}

// How many rings hold `atom`.
inline int32_t rings_holding_atom(const molecule_t *mol, const atom_ring_index &index, int32_t atom) {
    if (index.built) return index.length[atom];
    int32_t count = 0;
    for_each_ring_of_atom(mol, index, atom, [&](int32_t) {
        ++count;
        return true;
    });
    return count;
}

// Calls visit(ring index) for each ring holding both atoms, ascending, until
// visit returns false.
template <typename Visit>
void for_each_ring_holding_both(const molecule_t *mol, const atom_ring_index &index, int32_t a, int32_t b,
                                Visit &&visit) {
    if (index.built) {
        const int32_t *pa = index.rings.data() + index.start[a];
        const int32_t *ea = pa + index.length[a];
        const int32_t *pb = index.rings.data() + index.start[b];
        const int32_t *eb = pb + index.length[b];
        while (pa != ea && pb != eb) {
            if (*pa == *pb) {
                if (!visit(*pa)) return;
                ++pa;
                ++pb;
            } else if (*pa < *pb) {
                ++pa;
            } else {
                ++pb;
            }
        }
        return;
    }
    for (int32_t r = 0; r < mol->ring_count; ++r) {
        if (ring_lists_atom(mol->rings[r], a) && ring_lists_atom(mol->rings[r], b) && !visit(r)) return;
    }
}

// The smallest ring index that holds both atoms, or -1 when none does.
inline int32_t first_ring_holding_both(const molecule_t *mol, const atom_ring_index &index, int32_t a,
                                       int32_t b) {
    int32_t found = -1;
    for_each_ring_holding_both(mol, index, a, b, [&](int32_t r) {
        found = r;
        return false;
    });
    return found;
}

// The smallest ring index that holds `atom`, or -1 when none does.
inline int32_t first_ring_holding_atom(const molecule_t *mol, const atom_ring_index &index, int32_t atom) {
    int32_t found = -1;
    for_each_ring_of_atom(mol, index, atom, [&](int32_t r) {
        found = r;
        return false;
    });
    return found;
}
