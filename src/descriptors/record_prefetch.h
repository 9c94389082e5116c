// Asks for the leading fields of a molecule's first atom and bond records
// before a one-pass family walks them.  The records of a molecule not read
// for a while come from main memory, and a walk that follows neighbour and
// bond indices waits for one line after another; asked for together, the
// loads overlap.  Only a hint: it changes no result.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/molecule.h"

// The atom fields up to h_count and the bond fields up to in_ring; a few
// kilobytes at most, what a drug-like molecule needs.
inline void prefetch_atom_and_bond_records(const molecule_t *mol) {
    constexpr int32_t RECORDS = 128;
    constexpr size_t ATOM_PREFIX = offsetof(atom_t, h_count) + sizeof(int32_t);
    constexpr size_t BOND_PREFIX = offsetof(bond_t, in_ring) + sizeof(uint8_t);
    const int32_t atoms = mol->atom_count < RECORDS ? mol->atom_count : RECORDS;
    for (int32_t i = 0; i < atoms; ++i) {
        const char *record = reinterpret_cast<const char *>(&mol->atoms[i]);
        for (size_t offset = 0; offset < ATOM_PREFIX; offset += 64) __builtin_prefetch(record + offset);
        __builtin_prefetch(record + ATOM_PREFIX - 1);
    }
    const int32_t bonds = mol->bond_count < RECORDS ? mol->bond_count : RECORDS;
    for (int32_t i = 0; i < bonds; ++i) {
        const char *record = reinterpret_cast<const char *>(&mol->bonds[i]);
        __builtin_prefetch(record);
        __builtin_prefetch(record + BOND_PREFIX - 1);
    }
}
