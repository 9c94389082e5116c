// Double-bond configurations: whether two neighbours across a double bond
// lie on the same side (cis) or on opposite sides (trans), as the "/" and "\"
// marks of a SMILES text say, and the canonical choice of marks that writes
// a configuration again.
//
// The configuration is kept beside the marks (bond_t.config with its two
// reference neighbours), so the marks and bond types that descriptors read
// stay exactly as the text gave them.
#pragma once

#include <cstdint>

#include "molecule.h"

// bond_t.config values; 0 means no configuration.
inline constexpr int32_t DOUBLE_BOND_CIS = 1;
inline constexpr int32_t DOUBLE_BOND_TRANS = 2;

// Whether a bond of this type can carry a "/" or "\" mark: a single bond,
// plain or directional, or an aromatic bond (a ring bond written with a mark
// that perception made aromatic keeps it, and the reader takes a mark
// between two aromatic atoms).
bool bond_carries_marks(int32_t type);

// Side of a substituent across a double bond, as one mark says.  The bond
// joins the double-bond atom `end` and its substituent `substituent` and
// carries the mark `direction` (BOND_UP "/" or BOND_DOWN "\") read from
// `direction_atom` towards the other atom: 1 when the substituent lies above
// `end`, 0 below, -1 when there is no mark or it is read from neither atom.
int32_t mark_side(int32_t direction, int32_t direction_atom, int32_t end, int32_t substituent);

// Sets bond_t.config and its reference atoms for every double bond (type 2)
// whose two atoms each carry a marked bond (bond_carries_marks) to a
// substituent; every other bond gets no configuration.  An atom with more
// than two substituents, or whose two substituents are both marked onto the
// same side, gives none.
// The reference of an atom is its marked substituent (the first listed one
// when both are marked).  Needs no memory; a null molecule is ignored.
void molecule_derive_double_bond_configs(molecule_t *mol);

// The configuration of double bond `bond` between `ref_a`, a substituent of
// its atom_a, and `ref_b`, a substituent of its atom_b: DOUBLE_BOND_CIS,
// DOUBLE_BOND_TRANS, or 0 when the bond carries no usable configuration or
// a reference is not a substituent.  A stored reference that a rebuild
// removed (-1) still counts when its atom has one substituent left, which
// then lies on the other side.
int32_t double_bond_config_between(const molecule_t *mol, int32_t bond, int32_t ref_a, int32_t ref_b);

// Whether double bond `bond` is stereogenic: each of its atoms has one or two
// substituents besides the other, at most two positions in all counting its
// hydrogens, not two hydrogens, and not two substituents with equal values
// in `classes` (one value per atom, equal for atoms the graph cannot tell
// apart).
bool double_bond_is_stereogenic(const molecule_t *mol, const uint64_t *classes, int32_t bond);

// Canonical marks for a text whose layout is known: `text_key` gives, for
// every bond, the place of its bond symbol in the text (lower is earlier;
// INT64_MAX for a bond that is not written) and `mark_atom` the atom a mark
// on it is read from.  Every stereogenic double bond that carries a
// configuration gets marks on one bond per atom: one already marked for a
// neighbouring double bond when there is one, else a single bond before an
// aromatic one (marked only where no single bond will do), else the first
// written; each conjugated system's first mark is "/".  Marks never end up
// on both sides of a stereogenic double bond without a configuration, and two
// marks at one atom always agree.  Where a ring of conjugated bonds leaves no
// consistent choice, the double bond is written without marks.  `direction`
// receives per bond BOND_UP, BOND_DOWN or 0 (no mark).  0, or -2 when memory
// runs out.
int place_double_bond_marks(const molecule_t *mol, const uint64_t *classes, const int64_t *text_key,
                            const int32_t *mark_atom, int32_t *direction);
