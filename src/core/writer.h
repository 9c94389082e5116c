// SMILES writer: turns a molecule into SMILES text in two depth-first passes
// over the atoms.  The first pass fixes the spanning tree and numbers the
// ring closures; the second emits the text along the same tree.  Both passes
// run on explicit stacks, so chains and branch nestings of any depth write
// without growing the thread's stack.
//
// Every text the writer returns parses back to the same molecule: the same
// atoms (element, charge, hydrogens, isotope, aromaticity) and the same bonds
// (directional single bonds count as single).  An atom is written bare only
// when the reader's hydrogen rule gives it back its h_count; otherwise its
// brackets state the count.
#pragma once

#include <cstddef>
#include <cstdint>

#include "molecule.h"

// Option record; every field is a flag, 0 or 1.
struct writer_options {
    uint8_t use_canonical_order;  // molecule_to_smiles starts components in canon_order
    uint8_t write_stereo;         // chirality marks and "/" "\" marks oriented for the output
    uint8_t write_isotopes;
    uint8_t write_charges;
    uint8_t write_atom_maps;      // ":" and the map number inside brackets
    uint8_t lowercase_aromatic;   // aromatic b c n o p s se as with a lower-case first letter
    uint8_t bracket_all_atoms;
};

inline constexpr writer_options writer_options_default = {0, 1, 1, 1, 0, 1, 0};
// The set used for canonical SMILES and by the SMILES-string descriptors.
inline constexpr writer_options writer_options_canonical = {1, 1, 1, 1, 0, 1, 0};

// Ring-closure digits 1 to 99 ("%nn" from 10 on).
inline constexpr int WRITER_MAX_DIGIT = 99;
inline constexpr size_t WRITER_INITIAL_CAPACITY = 1024;

// One ring bond that is not a tree edge of the depth-first walk.
struct ring_closure_record {
    int32_t from_atom;       // atom written first; its digit is written there without a bond symbol
    int32_t to_atom;         // atom written later; bond symbol and digit are written there
    int32_t digit;           // 1 to 99
    int32_t bond_type;       // type of the bond (1 when the bond index is invalid)
    int32_t direction;       // direction of the bond (0 when invalid)
    int32_t direction_atom;  // direction_atom of the bond (-1 when invalid)
};

// One writing job.  Created by writer_new, run any number of times by
// writer_run, released by writer_free.
struct writer_state {
    const molecule_t *molecule;  // borrowed; must not change while the state refers to it
    // Atom indices in the order in which components are started, or null for
    // atom index order.  Borrowed; a caller may set it before writer_run.
    const int32_t *order;
    writer_options options;
    char *buffer;                // the output text, NUL-terminated after each run
    size_t capacity;             // bytes allocated for buffer (1,024 at creation, doubles)
    size_t length;               // characters in buffer
    ring_closure_record *closures;  // the ring-closure bonds of the last run, in record order
    int32_t closure_count;
    int32_t closure_capacity;       // 100 at creation, doubles when more closures are needed
    // Atom indices in the order the last successful run wrote them
    // (output_order_count entries, one per atom); the text's atom i is
    // output_order[i].
    int32_t *output_order;
    int32_t output_order_count;
    int32_t output_order_capacity;  // entries allocated in output_order
    uint8_t failed;              // an append could not enlarge the buffer: the run fails
    // Working arrays kept between runs so that repeated runs (one per
    // candidate ranking of the canonical search) allocate nothing new.
    int32_t *run_block;          // per-atom arrays of one run
    size_t run_block_length;     // entries allocated in run_block
    int32_t *links;              // per-closure list links of one run
    size_t links_length;         // entries allocated in links
    void *frames;                // explicit stack of the first pass
    int32_t frame_capacity;      // frames allocated in frames
};

// New state for `mol` with a copy of `options` (null: writer_options_default);
// null for a null molecule or when an allocation fails.
writer_state *writer_new(const molecule_t *mol, const writer_options *options);

// Writes the molecule into state->buffer.  0 (ZARET_OK); -1 for a null state
// or molecule; -2 when a working array or the buffer cannot grow, or when a
// ring closure finds no free digit (more than 99 closures open over its span).
int writer_run(writer_state *state);

// Releases the state, its buffer and its arrays; null is ignored.
void writer_free(writer_state *state);

// A state for `mol` as writer_new makes it, but lent from the calling
// thread's kept writer when that is free, so that a series of runs over one
// molecule (the canonical search) allocates nothing at the common sizes.
// Give it back with writer_give_back, never with writer_free; null when an
// allocation fails.
writer_state *writer_borrow(const molecule_t *mol, const writer_options *options);
void writer_give_back(writer_state *state);

// Whether a run marks aromatic bonds to be written as single (a perceived
// ring that stayed non-aromatic with all its bonds aromatic).  Which bonds it
// marks follows the perceived ring set, which need not be symmetric where the
// molecule is.  Without such marks, and without stereo written, a run on a
// molecule with distinct ranks reads only the ranks, the neighbour lists,
// the bond types and the atoms' element, isotope, charge, hydrogens,
// aromaticity (pi electrons included) and atom map (and, for the molecule as
// a whole, whether the text is read back for its hydrogens): two rankings
// related by a symmetry of those write the same text.
bool writer_writes_aromatic_as_single(const molecule_t *mol);

// SMILES text of `mol` (null options: writer_options_default, input atom
// order).  With use_canonical_order set and a ranked molecule (is_canonical),
// components start in canon_order.  The caller releases the text with free();
// null for a null molecule or any failure.
char *molecule_to_smiles(const molecule_t *mol, const writer_options *options);

// The text molecule_to_smiles returns, but kept in the calling thread's
// writer instead of a copy: valid until the thread's next call of
// molecule_to_smiles or molecule_smiles_view.  Null for a null molecule or
// any failure; *length (when not null) gets the text's length, 0 on failure.
const char *molecule_smiles_view(const molecule_t *mol, const writer_options *options, size_t *length);
