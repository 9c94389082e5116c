#include "descriptors/constitutional/ring_index.h"

#include <cstdint>

bool build_atom_ring_index(const molecule_t *mol, atom_ring_index &index) {
    index.built = false;
    const auto atoms = static_cast<size_t>(mol->atom_count);
    if (!index.start.allocate(atoms + 1) || !index.length.allocate(atoms)) return false;
    // Count pass: an upper bound per atom (a hand-built ring may list an atom
    // twice; the fill pass keeps it once).
    int64_t total = 0;
    for (int32_t r = 0; r < mol->ring_count; ++r) {
        const ring_t &ring = mol->rings[r];
        const int32_t size = ring_listed_size(ring);
        for (int32_t k = 0; k < size; ++k) {
            if (valid_atom(mol, ring.atoms[k])) ++index.length[ring.atoms[k]];
        }
        total += size;
    }
    if (total > INT32_MAX) return false;
    int32_t offset = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        index.start[i] = offset;
        offset += index.length[i];
        index.length[i] = 0;
    }
    index.start[mol->atom_count] = offset;
    if (!index.rings.allocate(static_cast<size_t>(total))) return false;
    // Rings are taken in ascending order, so a repeat of the same ring for an
    // atom is always its last entry.
    for (int32_t r = 0; r < mol->ring_count; ++r) {
        const ring_t &ring = mol->rings[r];
        const int32_t size = ring_listed_size(ring);
        for (int32_t k = 0; k < size; ++k) {
            const int32_t atom = ring.atoms[k];
            if (!valid_atom(mol, atom)) continue;
            int32_t *list = index.rings.data() + index.start[atom];
            int32_t &length = index.length[atom];
            if (length > 0 && list[length - 1] == r) continue;
            list[length++] = r;
        }
    }
    index.built = true;
    return true;
}
