// Acid and base groups: the ionisable groups of a molecule sorted into four
// acid and four base bands by structural rules, and the shared bond test that
// the functional-group counts and the lipophilicity atom typers also use.
// register_acid_base_descriptors is declared in descriptors/families.h.
#pragma once

#include <array>
#include <cstdint>

#include "core/molecule.h"
#include "descriptors/constitutional/ring_index.h"

// Whether `atom` (a record of `mol`) has a listed bond of type BOND_DOUBLE to
// a neighbour of atomic number `element`.  Aromatic bonds never count, so a
// Kekule C=O and an aromatic C-O differ; an atom without listed neighbours
// gives false.  Pointers are not checked: callers pass valid ones.
// Inline: the group rules ask it of nearly every atom and its neighbours.
inline bool atom_has_double_bond_to(const molecule_t *mol, const atom_t *atom, int element) {
    for (int k = 0; k < atom->degree; ++k) {
        if (mol->bonds[atom->neighbor_bonds[k]].type == BOND_DOUBLE &&
            mol->atoms[atom->neighbors[k]].element == element) {
            return true;
        }
    }
    return false;
}

// Bands in the order of the descriptors: super, strong, moderate, weak.
inline constexpr int ACID_BASE_BANDS = 4;

struct acid_base_counts {
    std::array<int64_t, ACID_BASE_BANDS> acid;  // sulfonic, strong, moderate, weak acid groups
    std::array<int64_t, ACID_BASE_BANDS> base;  // super, strong, moderate, weak base groups
};

// All eight band counts of `mol` (not null), taking ring lookups from `rings`
// (an index of `mol`, or one left unbuilt: the lookups then scan the ring
// records and give the same counts).
acid_base_counts count_acid_base_groups(const molecule_t *mol, const atom_ring_index &rings);
