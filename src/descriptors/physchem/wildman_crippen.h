// Wildman-Crippen atom typing and the WCLogP atom-contribution model.
//
// Every atom gets one of 65 types: carbon 1..26, hydrogen 27..30, nitrogen
// 31..44, oxygen 45..56, sulfur 57..59, phosphorus 60, fluorine 61, chlorine
// 62, bromine 63, iodine 64 and every other element (also "*") 65.  The
// implicit hydrogens of a heavy atom take one of the hydrogen types 27..30.
// The typer only reads the molecule and keeps no state.
#pragma once

#include <array>

#include "core/molecule.h"
#include "descriptors/atom_environment.h"

inline constexpr int WILDMAN_CRIPPEN_TYPE_COUNT = 66;  // index = type; 0 is never assigned

// logP contribution of each atom type (wildman_crippen_tables.cpp).
extern const std::array<double, WILDMAN_CRIPPEN_TYPE_COUNT> wildman_crippen_contributions;

// Constants of the logP sum's whole-molecule terms, shared by WCLogP and CLogS
// (CLogS weighs donor atoms with the N/O hydrogen weight).
inline constexpr double WILDMAN_CRIPPEN_INTERCEPT = 1.3924;
inline constexpr double WILDMAN_CRIPPEN_N_O_HYDROGEN_WEIGHT = 1.2144;
inline constexpr double WILDMAN_CRIPPEN_RING_WEIGHT = 1.0047;
inline constexpr double WILDMAN_CRIPPEN_AROMATIC_GROUP_WEIGHT = 0.2689;  // per whole group of 5 aromatic atoms
inline constexpr int WILDMAN_CRIPPEN_AROMATIC_GROUP_SIZE = 5;
inline constexpr double WILDMAN_CRIPPEN_N_O_ATOM_WEIGHT = 0.1247;
inline constexpr double WILDMAN_CRIPPEN_ROTATABLE_BOND_WEIGHT = 0.0539;

// A plain single bond (type BOND_SINGLE exactly: "/" and "\" bonds do not
// count) outside every ring, between two non-hydrogen atoms that each have
// at least two heavy neighbours (count_heavy_neighbors, atom_environment.h).
bool is_rotatable_bond(const molecule_t *mol, const bond_t &bond);
// Listed neighbours that are neither carbon nor hydrogen ("*" counts as hetero).
int count_heavy_hetero_neighbors(const molecule_t *mol, const atom_t *atom);

// Types of a carbon (1..26), nitrogen (31..44) and oxygen (45..56) atom.
int crippen_type_carbon(const molecule_t *mol, const atom_t *atom);
int crippen_type_nitrogen_logp(const molecule_t *mol, const atom_t *atom);
int crippen_type_oxygen(const molecule_t *mol, const atom_t *atom);

// Type 1..65 of atom `atom_index` (a valid index of `mol`).
int crippen_atom_type_logp(const molecule_t *mol, int32_t atom_index);

// Type 27..30 of the implicit hydrogens (h_count) of a non-hydrogen atom.
int crippen_implicit_h_type(const molecule_t *mol, const atom_t *atom);

// WCLogP of a molecule (not null).
double wildman_crippen_logp(const molecule_t *mol);
// The same value, also handing back the counts it was built from: hydrogens
// on N and O (h_count only), N and O atoms, aromatic atoms and rotatable
// bonds.  Null count pointers are skipped; the hydrogen count stops at INT_MAX.
double wildman_crippen_logp_counts(const molecule_t *mol, int *hydrogens_on_n_o, int *n_o_atoms,
                                   int *aromatic_atoms, int *rotatable_bonds);
