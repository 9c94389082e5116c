// SMILES parser: turns the lexer's tokens into a molecule, keeping the branch
// stack, the open ring-closure numbers, the neighbour order that chirality
// refers to and the directional marks of "/" and "\" bonds.
#pragma once

#include <cstdint>

#include "lexer.h"
#include "molecule.h"

inline constexpr int PARSER_RING_NUMBERS = 100;     // ring numbers 0 to 99 ("%nn")
inline constexpr int PARSER_MAX_BRANCH_DEPTH = 10000;
inline constexpr size_t PARSER_ERROR_SIZE = 512;

// One ring-closure number: free, or open at an atom with the bond symbol
// written at the opening digit.
struct parser_ring_entry {
    uint8_t open;
    int32_t atom;              // opening atom, -1 when free
    uint8_t has_bond_type;     // a bond symbol was written at the opening digit
    int32_t bond_type;
    int32_t direction;         // 5 or 6 when that symbol was "/" or "\", else 0
    int32_t direction_atom;    // the opening atom for a directional symbol, else -1
};

// The working record of one parse.  Large (the branch stack alone holds
// 10,000 entries), so it lives in the caller's frame, one per call.
struct parser_state {
    lexer_input input;
    molecule_t *mol;
    parser_ring_entry rings[PARSER_RING_NUMBERS];
    // Bit k set while ring number k is open: the entries of free numbers are
    // never read, so a parse need not clear all hundred of them first.
    uint64_t open_rings[2];
    int32_t branch_stack[PARSER_MAX_BRANCH_DEPTH];
    int32_t branch_depth;
    uint8_t perception_follows;  // ring perception runs next: ring bonds are left unmarked for it
    int32_t component_starts;  // atoms added with no atom to bond to: 1 means one connected molecule
    int32_t current_atom;      // where the next atom or ring bond attaches; -1 at the start and after "."
    uint8_t has_pending_bond;  // a bond symbol was read that no bond has taken yet
    int32_t pending_bond;
    char error[PARSER_ERROR_SIZE];
};

// Empties the record: every ring number free, no branch, no current atom,
// no pending bond, empty texts.  0, or -1 for a null record.
int parser_reset(parser_state *state);

// Parses `smiles` into `mol` (an empty molecule): atoms, bonds, components
// and the first hydrogen count.  0 or a negative status with the message in
// state->error; -1 when an argument is null.
int parse_smiles_tokens(parser_state *state, const char *smiles, molecule_t *mol);

// Adds the atom of an atom token and its bond to the current atom.
int parser_add_atom(parser_state *state, const smiles_token *token);

// Opens or closes the ring number of a ring token at the current atom.
int parser_ring_closure(parser_state *state, const smiles_token *token);

// Writes a failure message into an entry point's caller buffer: cut to
// size - 1 characters and a NUL; nothing for a null buffer or a size of 0.
void copy_message_to_buffer(char *buffer, size_t size, const char *message);
