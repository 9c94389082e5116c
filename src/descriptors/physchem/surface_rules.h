// Per-atom surface areas and rule properties of the two surface families
// (charged partial surface areas, VSA bins).  The surface of a heavy atom is
// the full sphere of its element's radius: no geometry, no shadowing.
// Callers skip hydrogen atoms; implicit hydrogens add no area.
#pragma once

#include <cstdint>

#include "core/molecule.h"

// Sphere area (r * K) * r, formed in that order.  The charged partial surface
// areas use their own radius set and K = 12.5663706; the VSA bins a second set
// (boron, silicon, arsenic and selenium at 1.70) with K = 12.56636.
double cpsa_atom_sphere_area(int32_t atomic_number);
double vsa_atom_sphere_area(int32_t atomic_number);

// Rule charge of atom `atom_index` (a valid index): an element value, with
// carbon raised next to N, O or F and nitrogen milder when aromatic.
double atom_charge_proxy(const molecule_t *mol, int32_t atom_index);
// Rule logP of atom `atom_index` (a valid index), from the element, the
// aromatic flag, the heavy degree and the total hydrogens.
double atom_logp_proxy(const molecule_t *mol, int32_t atom_index);

// What the rules read of one atom, gathered in one walk over its listed
// neighbours, for callers that need several rules of every atom.
struct surface_atom_facts {
    int32_t element;
    bool aromatic;
    int heavy_degree;
    int64_t total_hydrogens;  // 64-bit: a bracket may give INT32_MAX hydrogens
    bool next_to_n_o_f;       // a listed neighbour is N, O or F
};

surface_atom_facts surface_facts_of(const molecule_t *mol, int32_t atom_index);
// The same values as atom_charge_proxy and atom_logp_proxy.
double rule_charge(const surface_atom_facts &facts);
double rule_logp(const surface_atom_facts &facts);
