/*
 * Reads the first byte of every 64-byte step through the atom and bond arrays and sums them, for
 * molecules of at most SCRATCH_ATOMS atoms.
 */
#include "descriptors/atom_environment.h"

#include "core/scratch.h"

namespace {

constexpr size_t CACHE_LINE = 64;

uint32_t touch_lines(const void *records, size_t bytes) {
    const unsigned char *first = static_cast<const unsigned char *>(records);
    uint32_t sum = 0;
    // With 130 bytes, offsets 0, 64 and 128 are read: three bytes.
    for (size_t offset = 0; offset < bytes; offset += CACHE_LINE) sum += first[offset];
    return sum;
}

}  // namespace

uint32_t touch_molecule_records(const molecule_t *mol) {
    // Larger records would not stay in cache from one walk to the next.
    if (mol->atom_count > SCRATCH_ATOMS) return 0;
    // Negative counts become 0, so nothing is read for them.
    const size_t atoms = mol->atom_count > 0 ? static_cast<size_t>(mol->atom_count) : 0;
    const size_t bonds = mol->bond_count > 0 ? static_cast<size_t>(mol->bond_count) : 0;
    return touch_lines(mol->atoms, atoms * sizeof(atom_t)) + touch_lines(mol->bonds, bonds * sizeof(bond_t));
}
