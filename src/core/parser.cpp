#include "parser.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "aromaticity.h"
#include "double_bond_stereo.h"
#include "rings.h"

namespace {

// Formats a message into a fixed buffer; never writes past `size`.
void format_text(char *dest, size_t size, const char *format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(dest, size, format, args);
    va_end(args);
}

int fail(parser_state *state, int status, const char *message) {
    format_text(state->error, sizeof state->error, "%s", message);
    return status;
}

void clear_ring_entry(parser_ring_entry &entry) {
    entry.open = 0;
    entry.atom = -1;
    entry.has_bond_type = 0;
    entry.bond_type = 0;
    entry.direction = 0;
    entry.direction_atom = -1;
}

bool is_direction(int32_t type) { return type == BOND_UP || type == BOND_DOWN; }

bool lists_neighbor(const atom_t &atom, int32_t other) {
    for (int k = 0; k < atom.degree; ++k)
        if (atom.neighbors[k] == other) return true;
    return false;
}

// An atom lists at most MAX_NEIGHBORS neighbours, and every neighbour walk of
// the library sees only listed ones; a bond that one of its atoms could not
// list would silently vanish from the graph, so such input is refused.  The
// atom reported is the one that already lists ten, the bond's first atom
// when both do.
int check_room_for_bond(parser_state *state, int32_t first, int32_t second) {
    const atom_t *atoms = state->mol->atoms;
    int32_t full = -1;
    if (atoms[first].degree >= MAX_NEIGHBORS) full = first;
    else if (atoms[second].degree >= MAX_NEIGHBORS) full = second;
    if (full < 0) return ZARET_OK;
    format_text(state->error, sizeof state->error, "Too many bonds on atom %d", full);
    return ZARET_ERROR_INVALID_SMILES;
}

void append_smiles_order(atom_t &atom, int32_t neighbor) {
    if (atom.smiles_order_count < MAX_NEIGHBORS) atom.smiles_order[atom.smiles_order_count++] = neighbor;
}

// Puts the closing partner of ring `digit` into the opening atom's neighbour
// order.  A chiral atom recorded where the digit was written, and the partner
// goes there.  Slots recorded after this one (digits written later at the
// atom) that sit at or past that place move up with the entries after it;
// slots recorded earlier keep their place, so the partners of several digits
// on one atom stay in the order the digits were written, whichever ring
// closes first.
void insert_ring_partner(atom_t &opener, int32_t digit, int32_t partner) {
    bool inserted = false;
    for (int s = 0; s < opener.ring_slot_count; ++s) {
        if (opener.ring_slot_digit[s] != digit) continue;
        const int32_t pos = opener.ring_slot_pos[s];
        if (pos >= 0 && pos <= opener.smiles_order_count && opener.smiles_order_count < MAX_NEIGHBORS) {
            for (int32_t k = opener.smiles_order_count; k > pos; --k)
                opener.smiles_order[k] = opener.smiles_order[k - 1];
            opener.smiles_order[pos] = partner;
            ++opener.smiles_order_count;
            for (int t = s + 1; t < opener.ring_slot_count; ++t)
                if (opener.ring_slot_pos[t] >= pos) ++opener.ring_slot_pos[t];
            inserted = true;
        }
        for (int t = s + 1; t < opener.ring_slot_count; ++t) {
            opener.ring_slot_pos[t - 1] = opener.ring_slot_pos[t];
            opener.ring_slot_digit[t - 1] = opener.ring_slot_digit[t];
        }
        --opener.ring_slot_count;
        break;
    }
    if (!inserted) append_smiles_order(opener, partner);
}

void take_pending_bond(parser_state *state, bool *written, int32_t *type) {
    *written = state->has_pending_bond != 0;
    *type = state->pending_bond;
    state->has_pending_bond = 0;
    state->pending_bond = 0;
}

void drop_pending_bond(parser_state *state) {
    state->has_pending_bond = 0;
    state->pending_bond = 0;
}

bool ring_is_open(const parser_state *state, int32_t digit) {
    return (state->open_rings[digit >> 6] >> (digit & 63)) & 1;
}

void mark_ring(parser_state *state, int32_t digit, bool open) {
    const uint64_t bit = uint64_t{1} << (digit & 63);
    if (open) state->open_rings[digit >> 6] |= bit;
    else state->open_rings[digit >> 6] &= ~bit;
}

int lowest_open_ring(const parser_state *state) {
    if (state->open_rings[0] != 0) return __builtin_ctzll(state->open_rings[0]);
    if (state->open_rings[1] != 0) return 64 + __builtin_ctzll(state->open_rings[1]);
    return -1;
}

// Everything parser_reset does but clearing the ring entries, which the
// open-ring bits make unread until a number is opened (and the opening
// writes the whole entry).
void begin_parse(parser_state *state) {
    state->input.text = nullptr;
    state->input.length = 0;
    state->input.position = 0;
    state->input.message[0] = '\0';
    state->mol = nullptr;
    state->open_rings[0] = state->open_rings[1] = 0;
    state->branch_depth = 0;  // entries above the depth are never read
    state->current_atom = -1;
    state->component_starts = 0;
    state->perception_follows = 0;
    drop_pending_bond(state);
    state->error[0] = '\0';
}

}  // namespace

void copy_message_to_buffer(char *buffer, size_t size, const char *message) {
    if (buffer == nullptr || size == 0) return;
    size_t n = message != nullptr ? std::strlen(message) : 0;
    if (n > size - 1) n = size - 1;
    if (n > 0) std::memcpy(buffer, message, n);
    buffer[n] = '\0';
}

int parser_reset(parser_state *state) {
    if (state == nullptr) return ZARET_ERROR_INVALID_INPUT;
    begin_parse(state);
    for (parser_ring_entry &entry : state->rings) clear_ring_entry(entry);
    return ZARET_OK;
}

int parser_add_atom(parser_state *state, const smiles_token *token) {
    if (state == nullptr || token == nullptr || state->mol == nullptr) return ZARET_ERROR_INVALID_INPUT;
    molecule_t *mol = state->mol;
    const int32_t previous = state->current_atom;
    if (mol->atom_count >= mol->atom_capacity &&
        (mol->atom_count == INT32_MAX || molecule_reserve_atoms(mol, mol->atom_count + 1) != 0)) {
        format_text(mol->error_text, sizeof mol->error_text, "%s", "Failed to allocate memory for atom");
        return fail(state, ZARET_ERROR_MEMORY, "Failed to add atom");
    }
    const int32_t n = mol->atom_count;
    atom_t &atom = mol->atoms[n];
    // Every field set one by one rather than the whole record cleared (a
    // fifth of the parse): the neighbour, order and ring-slot lists are read
    // only below their counts, which start at zero.
    atom.element = token->value;
    atom.isotope = token->isotope;
    atom.formal_charge = token->charge;
    atom.explicit_h = token->h_count;
    atom.aromatic = token->aromatic;
    atom.chirality = token->chirality;
    atom.chirality_number = token->chirality_number;
    atom.index = n;
    atom.degree = 0;
    atom.ring_count = 0;
    atom.h_count = 0;
    atom.pi_electrons = 0;
    atom.invariant = 0;
    atom.canon_rank = -1;
    atom.atom_map = token->atom_map;
    atom.input_index = n;
    atom.smiles_order_count = 0;
    atom.ring_slot_count = 0;
    mol->atom_count = n + 1;
    mol->is_canonical = 0;

    if (previous < 0) {
        ++state->component_starts;
        state->current_atom = n;
        return ZARET_OK;
    }
    int status = check_room_for_bond(state, previous, n);
    if (status != ZARET_OK) return status;
    append_smiles_order(mol->atoms[previous], n);
    append_smiles_order(atom, previous);

    bool written;
    int32_t type;
    take_pending_bond(state, &written, &type);
    if (!written) type = (mol->atoms[previous].aromatic && atom.aromatic) ? BOND_AROMATIC : BOND_SINGLE;
    int32_t bond = molecule_add_bond_to_new_atom(mol, previous, n, type);
    if (bond < 0) return fail(state, ZARET_ERROR_MEMORY, "Failed to add bond");
    if (is_direction(type)) {
        mol->bonds[bond].direction = type;
        mol->bonds[bond].direction_atom = previous;
    }
    state->current_atom = n;
    return ZARET_OK;
}

int parser_ring_closure(parser_state *state, const smiles_token *token) {
    if (state == nullptr || token == nullptr || state->mol == nullptr) return ZARET_ERROR_INVALID_INPUT;
    molecule_t *mol = state->mol;
    const int32_t x = state->current_atom;
    if (x < 0) return fail(state, ZARET_ERROR_RING_CLOSURE, "Ring closure without atom");
    const int32_t digit = token->value;
    if (digit < 0 || digit >= PARSER_RING_NUMBERS) return ZARET_ERROR_INVALID_INPUT;  // not a lexer ring token
    parser_ring_entry &entry = state->rings[digit];

    if (!ring_is_open(state, digit)) {
        atom_t &opener = mol->atoms[x];
        clear_ring_entry(entry);
        entry.open = 1;
        entry.atom = x;
        mark_ring(state, digit, true);
        // A chiral atom keeps the place of the digit: the ring partner is
        // named here, although it is known only when the ring closes.
        if (opener.chirality != CHIRALITY_NONE && opener.ring_slot_count < MAX_NEIGHBORS) {
            opener.ring_slot_pos[opener.ring_slot_count] = opener.smiles_order_count;
            opener.ring_slot_digit[opener.ring_slot_count] = digit;
            ++opener.ring_slot_count;
        }
        bool written;
        int32_t type;
        take_pending_bond(state, &written, &type);
        if (written) {
            entry.has_bond_type = 1;
            entry.bond_type = type;
            if (is_direction(type)) {
                entry.direction = type;
                entry.direction_atom = x;
            }
        }
        return ZARET_OK;
    }

    const int32_t p = entry.atom;
    bool written;
    int32_t type;
    take_pending_bond(state, &written, &type);
    // The symbol at the closing digit wins over the one at the opening digit.
    if (!written) {
        if (entry.has_bond_type) type = entry.bond_type;
        else type = (mol->atoms[x].aromatic && mol->atoms[p].aromatic) ? BOND_AROMATIC : BOND_SINGLE;
    }
    if (x != p && !lists_neighbor(mol->atoms[x], p)) {
        int status = check_room_for_bond(state, x, p);
        if (status != ZARET_OK) return status;
    }
    int32_t bond_index = molecule_add_bond(mol, x, p, type);  // a ring closed on its own atom fails here
    if (bond_index < 0) return fail(state, ZARET_ERROR_MEMORY, "Failed to add ring bond");
    bond_t &bond = mol->bonds[bond_index];
    if (!state->perception_follows) {
        bond.in_ring = 1;
        ++mol->atoms[x].ring_count;
        ++mol->atoms[p].ring_count;
    }
    if (entry.direction != 0) {
        bond.direction = entry.direction;
        bond.direction_atom = entry.direction_atom;
    } else if (is_direction(type)) {
        bond.direction = type;
        bond.direction_atom = x;
    }
    append_smiles_order(mol->atoms[x], p);
    insert_ring_partner(mol->atoms[p], digit, x);
    clear_ring_entry(entry);
    mark_ring(state, digit, false);
    return ZARET_OK;
}

namespace {

// The parse proper.  `whole_record` clear: the hydrogen count is left to
// the caller, which counts hydrogens after aromaticity perception anyway
// (nothing in between reads them).
int parse_tokens(parser_state *state, const char *smiles, molecule_t *mol, bool whole_record) {
    begin_parse(state);
    state->perception_follows = whole_record ? 0 : 1;
    state->mol = mol;
    const size_t length = std::strlen(smiles);
    std::free(mol->input_smiles);
    mol->input_smiles = static_cast<char *>(std::malloc(length + 1));
    if (mol->input_smiles == nullptr)
        return fail(state, ZARET_ERROR_MEMORY, "Failed to allocate memory for SMILES text");
    std::memcpy(mol->input_smiles, smiles, length + 1);
    state->input.text = smiles;
    state->input.length = length;
    state->input.position = 0;

    smiles_token token;
    for (;;) {
        int status = lex_next_token(&state->input, &token);
        if (status != ZARET_OK) return fail(state, status, state->input.message);
        switch (token.type) {
        case TOKEN_END: break;
        case TOKEN_ORGANIC_ATOM:
        case TOKEN_BRACKET_ATOM:
        case TOKEN_ANY_ATOM: status = parser_add_atom(state, &token); break;
        case TOKEN_SINGLE_BOND:
        case TOKEN_DOUBLE_BOND:
        case TOKEN_TRIPLE_BOND:
        case TOKEN_QUADRUPLE_BOND:
        case TOKEN_AROMATIC_BOND:
        case TOKEN_UP_BOND:
        case TOKEN_DOWN_BOND:
            // A later symbol before the next atom replaces an earlier one.
            state->has_pending_bond = 1;
            state->pending_bond = token.value;
            break;
        case TOKEN_BRANCH_OPEN:
            if (state->branch_depth >= PARSER_MAX_BRANCH_DEPTH)
                return fail(state, ZARET_ERROR_PARSE, "Branch depth too deep");
            state->branch_stack[state->branch_depth++] = state->current_atom;
            break;
        case TOKEN_BRANCH_CLOSE:
            if (state->branch_depth == 0) return fail(state, ZARET_ERROR_PARSE, "Unmatched branch close");
            state->current_atom = state->branch_stack[--state->branch_depth];
            drop_pending_bond(state);
            break;
        case TOKEN_DOT:
            state->current_atom = -1;
            drop_pending_bond(state);
            break;
        case TOKEN_RING_NUMBER: status = parser_ring_closure(state, &token); break;
        default:
            // The lexer reports its refusals through its status; a token of
            // no known type is never silently skipped.
            return fail(state, ZARET_ERROR_INVALID_SMILES, state->input.message);
        }
        if (status != ZARET_OK) return status;
        if (token.type == TOKEN_END) break;
    }

    const int open_ring = lowest_open_ring(state);
    if (open_ring >= 0) {
        format_text(state->error, sizeof state->error, "Unclosed ring %d", open_ring);
        return ZARET_ERROR_RING_CLOSURE;
    }
    if (state->branch_depth > 0) return fail(state, ZARET_ERROR_PARSE, "Unclosed branch");
    drop_pending_bond(state);  // a dangling bond symbol ("C=") means nothing
    if (whole_record) molecule_compute_implicit_h(mol);
    // smiles_to_molecule perceives rings next, which counts the components
    // itself (with the same failure message when it cannot).
    if ((whole_record || mol->atom_count == 0) && molecule_find_components(mol) != ZARET_OK)
        return fail(state, ZARET_ERROR_MEMORY, "Failed to allocate memory for components");
    return ZARET_OK;
}

}  // namespace

int parse_smiles_tokens(parser_state *state, const char *smiles, molecule_t *mol) {
    if (state == nullptr || smiles == nullptr || mol == nullptr) return ZARET_ERROR_INVALID_INPUT;
    parser_reset(state);  // callers may look at every ring entry afterwards
    return parse_tokens(state, smiles, mol, true);
}

namespace {

molecule_t *without_components(molecule_t *mol, char *msg, size_t msg_size) {
    molecule_free(mol);
    copy_message_to_buffer(msg, msg_size, "Failed to allocate memory for components");
    return nullptr;
}

}  // namespace

extern "C" molecule_t *smiles_to_molecule(const char *smiles, char *msg, size_t msg_size) {
    if (smiles == nullptr) {
        copy_message_to_buffer(msg, msg_size, "NULL SMILES input");
        return nullptr;
    }
    // Parser state on this frame: a few tens of kilobytes, one per call, and
    // no recursion anywhere below, so depth of nesting never grows the stack.
    parser_state state;
    molecule_t *mol = molecule_new(64, 64);
    if (mol == nullptr) {
        copy_message_to_buffer(msg, msg_size, "");
        return nullptr;
    }
    if (parse_tokens(&state, smiles, mol, false) != ZARET_OK) {
        molecule_free(mol);
        copy_message_to_buffer(msg, msg_size, state.error);
        return nullptr;
    }
    if (mol->atom_count == 0) return mol;
    // Allocation failures here leave the molecule without rings (and then
    // without an aromaticity pass); the hydrogen count always runs.
    // Every atom after the first of a component bonds to an atom before it,
    // and ring bonds only join components: a text that started one component
    // is one connected molecule.
    (void)molecule_find_rings_of_parsed(mol, state.component_starts == 1);
    // The component numbers are allocated there; without them the parse
    // fails here, before any later step could retry the perception.
    if (mol->component_ids == nullptr) return without_components(mol, msg, msg_size);
    (void)molecule_perceive_aromaticity(mol);
    molecule_compute_implicit_h(mol);  // now sees the pi electrons perception stored
    // Ring perception recomputes the components; every reader relies on them.
    if (mol->component_ids == nullptr) return without_components(mol, msg, msg_size);
    // After aromaticity perception: only bonds still double carry E/Z.
    molecule_derive_double_bond_configs(mol);
    return mol;
}

extern "C" zaret_status_t smiles_validate(const char *smiles, char *msg, size_t msg_size) {
    molecule_t *mol = smiles_to_molecule(smiles, msg, msg_size);
    if (mol == nullptr) return ZARET_ERROR_INVALID_SMILES;
    molecule_free(mol);
    return ZARET_OK;
}
