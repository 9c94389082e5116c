// Topological indices: connectivity and Zagreb indices, distance indices
// (Wiener, mean path length, diameter, Balaban J), neighbourhood averages,
// ring systems and the topology of polar, hydrophobic and ionizable atoms.
#pragma once

#include <cstdint>

#include "core/molecule.h"

// The searches of the distance, ring-system and atom-class indices use fixed
// arrays of this many entries: from this many atoms on (hydrogen atoms
// counted) those ten indices are 0.
inline constexpr int32_t TOPOLOGICAL_INDEX_ATOM_LIMIT = 512;
// Only this many ionizable atoms, the first in atom order, enter the path sum.
inline constexpr int32_t CHARGEABLE_ATOM_LIMIT = 64;

// Kier-Hall valence delta (Zv - total hydrogens) / (Z - Zv - 1) of an atom,
// with Z and Zv of the element (those of carbon for elements the table does
// not name) and a denominator of at least 1; 0 for a hydrogen atom or an
// index outside the molecule.  May be 0 or negative.
double topo_kier_hall_delta(const molecule_t *mol, int32_t atom);

// A nitrogen with hydrogens or an aromatic one, or an oxygen with hydrogens.
bool topo_atom_is_ionizable(const molecule_t *mol, int32_t atom);

// Sum of the heavy distances from `atom` to every heavy atom it reaches.
// `heavy_map` holds per atom index -1 for a hydrogen atom and the atom's
// position among the heavy atoms otherwise; 0 when the map marks `atom` as
// not heavy, and for molecules at the atom limit.
int topo_bfs_distance_sum(const molecule_t *mol, int32_t atom, const int32_t *heavy_map);
