#include "writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "aromaticity.h"
#include "canon.h"
#include "double_bond_stereo.h"
#include "elements.h"
#include "heap_array.h"
#include "parity.h"

namespace {

constexpr int32_t HYDROGENS = -1;         // a centre's hydrogens in a neighbour order
constexpr int32_t UNFILLED = -2;          // reference position with no recorded neighbour
constexpr int32_t TETRAHEDRAL_ENTRIES = 4;

// ---------------------------------------------------------------- working data

struct neighbor_entry {
    int32_t atom;
    int32_t bond;
};

// One atom of the first pass waiting on the explicit stack: its neighbours in
// neighbour order and the next one to try.
struct branch_frame {
    int32_t atom;
    int32_t next;
    int32_t count;
    int32_t last_child;
    neighbor_entry neighbors[MAX_NEIGHBORS];
};

// Per-atom working arrays of one run; every entry -1 until set.
struct run_arrays {
    const int32_t *canon_position = nullptr;  // second neighbour-order key, or null: atom index
    int32_t *preorder = nullptr;              // position of the atom in the text
    int32_t *parent = nullptr;                // tree parent, -1 for a component's first atom
    int32_t *parent_bond = nullptr;
    int32_t *first_child = nullptr;
    int32_t *next_sibling = nullptr;
    int32_t *opening_head = nullptr;          // first record opened at the atom
    int32_t *closing_head = nullptr;          // first record closed at the atom
    int32_t *opening_next = nullptr;          // per record: next record opened at the same atom
    int32_t *closing_next = nullptr;
    const uint8_t *written_single = nullptr;  // per bond: aromatic bond written as single, or null
    int32_t *bare = nullptr;                  // per atom: 1 when written as its bare symbol
    // Canonical text with stereo: the stored marks are not written, only
    // those placed for the configured double bonds (per bond BOND_UP,
    // BOND_DOWN or 0, read from the atom written before the mark; null when
    // there are none).
    bool canonical_marks = false;
    const int32_t *mark_direction = nullptr;
};

int32_t flipped_direction(int32_t direction) { return direction == BOND_UP ? BOND_DOWN : BOND_UP; }

// ---------------------------------------------------------------- output text

// Makes room for k more characters and the terminating zero.  A failed
// enlargement marks the run failed: a cut text is never returned.
bool writer_reserve(writer_state *state, size_t k) {
    if (state->failed) return false;
    if (state->length + k + 1 < state->capacity) return true;
    size_t capacity = state->capacity > 0 ? state->capacity : WRITER_INITIAL_CAPACITY;
    while (capacity <= state->length + k + 1) {
        if (capacity > SIZE_MAX / 2) {
            state->failed = 1;
            return false;
        }
        capacity *= 2;
    }
    void *grown = std::realloc(state->buffer, capacity);
    if (grown == nullptr) {
        state->failed = 1;
        return false;
    }
    state->buffer = static_cast<char *>(grown);
    state->capacity = capacity;
    return true;
}

// Where the next k characters go, with room for the terminating zero after
// them; null once the run has failed.  The caller writes at most k
// characters and moves state->length past them (writer_advance).  The text
// is terminated once, at the end of the pass.
char *writer_room(writer_state *state, size_t k) {
    if (!state->failed && state->length + k + 1 < state->capacity) return state->buffer + state->length;
    return writer_reserve(state, k) ? state->buffer + state->length : nullptr;
}

void writer_advance(writer_state *state, const char *end) { state->length = static_cast<size_t>(end - state->buffer); }

void writer_put_char(writer_state *state, char c) {
    if (char *p = writer_room(state, 1)) {
        *p = c;
        ++state->length;
    }
}

// Decimal digits of a value, with "-" before a negative one.
char *put_decimal(char *p, int32_t value) {
    uint32_t magnitude = static_cast<uint32_t>(value);
    if (value < 0) {
        *p++ = '-';
        magnitude = 0u - magnitude;
    }
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) *p++ = digits[--count];
    return p;
}

// Ring-closure digits below 10 are one character, 10 to 99 "%" and two
// digits: at most three characters.
constexpr size_t DIGIT_TEXT_MAX = 3;

char *put_digit(char *p, int32_t digit) {
    if (digit < 10) {
        *p++ = static_cast<char>('0' + digit);
    } else {
        *p++ = '%';
        *p++ = static_cast<char>('0' + digit / 10);
        *p++ = static_cast<char>('0' + digit % 10);
    }
    return p;
}

// ---------------------------------------------------------------- atoms

// Elements whose aromatic form the SMILES reader accepts in lower case
// (b c n o p s bare or in brackets; se and as only in brackets).
bool has_lower_case_form(int32_t element) {
    switch (element) {
    case 5: case 6: case 7: case 8: case 15: case 16: case 33: case 34: return true;
    default: return false;
    }
}

bool written_in_lower_case(const writer_state *state, const atom_t &atom) {
    return state->options.lowercase_aromatic && atom.aromatic && has_lower_case_form(atom.element);
}

// The element symbol as written: lower-cased first letter for an aromatic
// atom that has a lower-case form.  Element symbols have one or two letters.
char *put_element_symbol(char *p, const atom_t &atom, bool lower_case) {
    if (atom.element < 0 || atom.element > MAX_ATOMIC_NUMBER) {
        *p++ = '*';
        return p;
    }
    // Both letters are read before the first is stored: a store through a
    // char pointer could otherwise alias the table.
    const char *symbol = element_table[atom.element].symbol;
    const char first = symbol[0];
    const char second = first != '\0' ? symbol[1] : '\0';
    if (lower_case) {
        *p++ = static_cast<char>(first - 'A' + 'a');
    } else if (first != '\0') {
        *p++ = first;
    }
    if (second != '\0') *p++ = second;
    return p;
}

int32_t written_hydrogens(const atom_t &atom) { return atom.explicit_h >= 0 ? atom.explicit_h : atom.h_count; }

bool writes_bare(const writer_state *state, const atom_t &atom) {
    const writer_options &options = state->options;
    if (options.bracket_all_atoms) return false;
    if (atom.element < 0 || atom.element > MAX_ATOMIC_NUMBER || !element_table[atom.element].organic) return false;
    if (atom.isotope > 0 && options.write_isotopes) return false;
    if (atom.formal_charge != 0 && options.write_charges) return false;
    if (atom.explicit_h >= 0) return false;
    // Pyrrole-type n, furan o and thiophene-like s with hydrogens: their
    // hydrogen is not implied by the aromatic symbol.
    if (atom.aromatic && atom.h_count > 0 && (atom.element == 7 || atom.element == 8 || atom.element == 16))
        return false;
    if (atom.chirality != 0 && options.write_stereo) return false;
    if (atom.atom_map > 0 && options.write_atom_maps) return false;
    return true;
}

// ---------------------------------------------------------------- chirality

// Whether the atom was written after another atom in its input text (that
// atom is then the first entry of smiles_order).  The first entry was
// created earlier, and the bond to it was not closed at this atom: a ring
// bond closed here onto an earlier atom (across a ".") is stored from this
// atom.  Creation order is input_index, or the atom index where that does
// not tell the two apart.
bool had_input_predecessor(const molecule_t *mol, int32_t atom) {
    const atom_t &a = mol->atoms[atom];
    const int32_t first = a.smiles_order[0];
    if (!valid_atom(mol, first) || first == atom) return false;
    const atom_t &p = mol->atoms[first];
    const bool earlier = p.input_index != a.input_index ? p.input_index < a.input_index : first < atom;
    if (!earlier) return false;
    for (int32_t k = 0; k < listed_degree(a); ++k) {
        if (a.neighbors[k] != first) continue;
        const int32_t bond = a.neighbor_bonds[k];
        if (valid_bond(mol, bond) && mol->bonds[bond].atom_a == atom && mol->bonds[bond].atom_b == first)
            return false;
        break;
    }
    return true;
}

// The neighbour order the chirality code refers to: smiles_order, with the
// hydrogens right after the input predecessor, or first without one.
void reference_order(const molecule_t *mol, int32_t atom, int32_t *reference, int32_t count) {
    const atom_t &a = mol->atoms[atom];
    const int32_t listed = std::clamp(a.smiles_order_count, 0, MAX_NEIGHBORS);
    int32_t entries[MAX_NEIGHBORS + 1];
    int32_t n = 0;
    const bool hydrogens = a.h_count > 0 && listed > 0;
    const bool after_first = hydrogens && had_input_predecessor(mol, atom);
    if (hydrogens && !after_first) entries[n++] = HYDROGENS;
    for (int32_t k = 0; k < listed; ++k) {
        entries[n++] = a.smiles_order[k];
        if (k == 0 && after_first) entries[n++] = HYDROGENS;
    }
    for (int32_t i = 0; i < count; ++i) reference[i] = i < n ? entries[i] : UNFILLED;
}

// The chirality code to write for the order in which the text names the
// centre's neighbours: the previous atom, the hydrogens, the ring digits as
// written (openings, then closings), then the branches and the chain.
int32_t writer_output_chirality(const writer_state *state, const run_arrays &run, int32_t atom, int32_t previous) {
    const molecule_t *mol = state->molecule;
    const atom_t &a = mol->atoms[atom];
    int32_t output[TETRAHEDRAL_ENTRIES];
    int32_t count = 0;
    auto add = [&](int32_t entry) {
        if (count < TETRAHEDRAL_ENTRIES) output[count++] = entry;
    };
    if (previous >= 0) add(previous);
    if (written_hydrogens(a) > 0) add(HYDROGENS);
    for (int32_t r = run.opening_head[atom]; r >= 0; r = run.opening_next[r]) add(state->closures[r].to_atom);
    for (int32_t r = run.closing_head[atom]; r >= 0; r = run.closing_next[r]) add(state->closures[r].from_atom);
    for (int32_t child = run.first_child[atom]; child >= 0; child = run.next_sibling[child]) add(child);
    int32_t reference[TETRAHEDRAL_ENTRIES];
    reference_order(mol, atom, reference, count);
    return stereo_permutation_parity(a.chirality, reference, output, count);
}

// The longest bracket atom: "[", isotope (10 digits), symbol (2), "@TH1",
// "H" and count (10 digits), charge (sign and 10 digits), ":" and map (10
// digits), "]": 51 characters.
constexpr size_t BRACKET_ATOM_MAX = 52;

// The atom in brackets at p, which has room for BRACKET_ATOM_MAX characters;
// the end of what was written.  Every field is read before the first
// character is stored.
char *put_bracket_atom(const writer_state *state, const run_arrays &run, int32_t atom, int32_t previous,
                       bool lower_case, char *p) {
    const atom_t &a = state->molecule->atoms[atom];
    const writer_options &options = state->options;
    const int32_t isotope = options.write_isotopes ? a.isotope : 0;
    const char *mark = "";
    if (a.chirality != 0 && options.write_stereo) {
        switch (writer_output_chirality(state, run, atom, previous)) {
        case 1: mark = "@"; break;
        case 2: mark = "@@"; break;
        case 3: mark = "@TH1"; break;
        case 4: mark = "@TH2"; break;
        default: break;  // allene, square-planar, octahedral, bipyramidal: no mark
        }
    }
    const int32_t hydrogens = written_hydrogens(a);
    const int32_t charge = options.write_charges ? a.formal_charge : 0;
    const int32_t map = options.write_atom_maps ? a.atom_map : 0;
    *p++ = '[';
    if (isotope > 0) p = put_decimal(p, isotope);
    p = put_element_symbol(p, a, lower_case);
    while (*mark != '\0') *p++ = *mark++;
    if (hydrogens > 0) {
        *p++ = 'H';
        if (hydrogens > 1) p = put_decimal(p, hydrogens);
    }
    if (charge == 1) {
        *p++ = '+';
    } else if (charge == -1) {
        *p++ = '-';
    } else if (charge != 0) {
        if (charge > 0) *p++ = '+';
        p = put_decimal(p, charge);
    }
    if (map > 0) {
        *p++ = ':';
        p = put_decimal(p, map);
    }
    *p++ = ']';
    return p;
}

// ---------------------------------------------------------------- bonds

// The type whose symbol is written for a bond read from `from_atom` towards
// the atom written next to the mark.  A direction mark replaces the symbol of
// a single or aromatic bond (a double bond that kept a stale mark keeps its
// type), oriented for the side it is written from; without stereo a
// directional bond is a plain single bond.
int32_t written_bond_type(const writer_state *state, int32_t type, int32_t direction, int32_t direction_atom,
                          int32_t from_atom) {
    if (!state->options.write_stereo) return (type == BOND_UP || type == BOND_DOWN) ? BOND_SINGLE : type;
    if (bond_carries_marks(type) && (direction == BOND_UP || direction == BOND_DOWN))
        return direction_atom == from_atom ? direction : flipped_direction(direction);
    return type;
}

// A directional single bond as a plain one: canonical text writes only the
// marks it places itself.
int32_t plain_single(int32_t type) { return (type == BOND_UP || type == BOND_DOWN) ? BOND_SINGLE : type; }

// Bond symbol between two atoms, or '\0' for none; `both_lower_case` when
// both are written as aromatic lower-case symbols, between which no symbol
// means aromatic.  The same rule serves chain bonds and ring closures.
constexpr char BOND_SYMBOLS[2][9] = {
    // none, single, double, triple, aromatic, up, down, explicit single, explicit aromatic
    {'\0', '\0', '=', '#', ':', '/', '\\', '-', ':'},  // not both lower case
    {'\0', '-', '=', '#', '\0', '/', '\\', '-', ':'},  // both lower case
};

char bond_symbol_text(int32_t type, bool both_lower_case) {
    return type >= BOND_NONE && type <= BOND_EXPLICIT_AROMATIC ? BOND_SYMBOLS[both_lower_case ? 1 : 0][type] : '\0';
}

char *put_bond_symbol(char *p, int32_t type, bool both_lower_case) {
    const char symbol = bond_symbol_text(type, both_lower_case);
    if (symbol != '\0') *p++ = symbol;
    return p;
}

// The stored type of a bond, or single for an aromatic bond that must be
// written as single (see mark_written_single).
int32_t written_type_of(const run_arrays &run, const molecule_t *mol, int32_t bond) {
    if (run.written_single != nullptr && run.written_single[bond]) return BOND_SINGLE;
    return mol->bonds[bond].type;
}

// A perceived ring that stayed non-aromatic although all its bonds are
// aromatic (they became so through a neighbouring aromatic ring): written
// without symbols, all its bonds would read as created aromatic and the ring
// would come back aromatic, changing hydrogen counts.  Its bonds that
// perception made aromatic are therefore written as single bonds, as the
// text they came from named them; perception makes them aromatic again
// through their aromatic ring.  Marks nothing (and leaves `marks` empty) when
// no ring needs it.  False when memory runs out.
bool ring_written_single(const molecule_t *mol, const ring_t &ring) {
    if (ring.aromatic || ring.size < 3 || ring.size > MAX_RING_SIZE) return false;
    for (int32_t k = 0; k < ring.size; ++k)
        if (!valid_bond(mol, ring.bonds[k]) || mol->bonds[ring.bonds[k]].type != BOND_AROMATIC) return false;
    return true;
}

bool mark_written_single(const molecule_t *mol, heap_array<uint8_t> &marks, const uint8_t **result) {
    *result = nullptr;
    if (!mol->rings_perceived) return true;
    for (int32_t r = 0; r < mol->ring_count; ++r) {
        const ring_t &ring = mol->rings[r];
        if (!ring_written_single(mol, ring)) continue;
        if (*result == nullptr) {
            if (!marks.allocate(static_cast<size_t>(mol->bond_count))) return false;
            *result = marks.data();
        }
        for (int32_t k = 0; k < ring.size; ++k)
            if (!mol->bonds[ring.bonds[k]].aromatic) marks[static_cast<size_t>(ring.bonds[k])] = 1;
    }
    return true;
}

// ---------------------------------------------------------------- first pass

bool append_closure(writer_state *state, const run_arrays &run, int32_t from_atom, int32_t to_atom, int32_t bond) {
    if (state->closure_count == state->closure_capacity) {
        int64_t grown = grown_capacity(state->closure_capacity, int64_t{state->closure_count} + 1,
                                       sizeof(ring_closure_record));
        if (grown < 0) return false;
        void *p = std::realloc(state->closures, sizeof(ring_closure_record) * static_cast<size_t>(grown));
        if (p == nullptr) return false;
        state->closures = static_cast<ring_closure_record *>(p);
        state->closure_capacity = static_cast<int32_t>(grown);
    }
    const molecule_t *mol = state->molecule;
    ring_closure_record &record = state->closures[state->closure_count++];
    record.from_atom = from_atom;
    record.to_atom = to_atom;
    record.digit = 0;
    if (valid_bond(mol, bond)) {
        record.bond_type = written_type_of(run, mol, bond);
        record.direction = mol->bonds[bond].direction;
        record.direction_atom = mol->bonds[bond].direction_atom;
    } else {
        record.bond_type = BOND_SINGLE;
        record.direction = 0;
        record.direction_atom = -1;
    }
    return true;
}

// Neighbour order of both passes: canonical rank, then position in
// canon_order (atom index when the molecule is not ranked), then atom index,
// so that the order is total even for inconsistent ranks.  The first two
// keys as one number (ranks are at least -1, positions not negative).
int64_t neighbor_order_key(const molecule_t *mol, const int32_t *canon_position, int32_t atom) {
    const int32_t position = canon_position != nullptr ? canon_position[atom] : atom;
    return int64_t{mol->atoms[atom].canon_rank} * (int64_t{1} << 32) + static_cast<uint32_t>(position);
}

// A new frame on top of the state's kept stack of the first pass; null
// when the stack cannot grow.
branch_frame *push_frame(writer_state *state, int32_t &depth) {
    if (depth == state->frame_capacity) {
        const int64_t grown = grown_capacity(state->frame_capacity > 0 ? state->frame_capacity : 32,
                                             int64_t{depth} + 1, sizeof(branch_frame));
        if (grown < 0) return nullptr;
        void *p = std::realloc(state->frames, sizeof(branch_frame) * static_cast<size_t>(grown));
        if (p == nullptr) return nullptr;
        state->frames = p;
        state->frame_capacity = static_cast<int32_t>(grown);
    }
    return static_cast<branch_frame *>(state->frames) + depth++;
}

// Depth-first walk from one atom: tree edges, child order and ring closures,
// exactly as a recursion over the neighbour order would find them.  Each atom
// reached gets its position in the text (an atom is reached once its
// preorder is set), its neighbours in neighbour order and a closure for each
// neighbour already reached; then it waits on the stack for its children.
bool writer_assign_ring_closures(writer_state *state, run_arrays &run, int32_t start, int32_t *visit_count) {
    const molecule_t *mol = state->molecule;
    const int32_t *const canon_position = run.canon_position;
    int32_t *const preorder = run.preorder;
    int32_t *const output_order = state->output_order;
    int32_t visits = *visit_count;
    int32_t depth = 0;
    int32_t atom = start;
    int32_t parent = -1;
    run.parent[start] = -1;
    run.parent_bond[start] = -1;
    for (;;) {
        branch_frame *frame = push_frame(state, depth);
        if (frame == nullptr) return false;
        preorder[atom] = visits;
        output_order[visits++] = atom;
        frame->atom = atom;
        frame->next = 0;
        frame->last_child = -1;
        // Insertion in neighbour order as the neighbours are listed; a
        // neighbour listed twice keeps its listed order.
        int64_t keys[MAX_NEIGHBORS];
        int32_t count = 0;
        const atom_t &a = mol->atoms[atom];
        const int32_t degree = listed_degree(a);
        for (int32_t k = 0; k < degree; ++k) {
            const int32_t neighbor = a.neighbors[k];
            if (!valid_atom(mol, neighbor) || neighbor == atom || neighbor == parent) continue;
            const int64_t key = neighbor_order_key(mol, canon_position, neighbor);
            int32_t j = count++;
            while (j > 0 && (keys[j - 1] > key || (keys[j - 1] == key && frame->neighbors[j - 1].atom > neighbor))) {
                keys[j] = keys[j - 1];
                frame->neighbors[j] = frame->neighbors[j - 1];
                --j;
            }
            keys[j] = key;
            frame->neighbors[j] = {neighbor, a.neighbor_bonds[k]};
        }
        frame->count = count;
        for (int32_t k = 0; k < count; ++k) {
            const neighbor_entry entry = frame->neighbors[k];
            if (preorder[entry.atom] >= 0 && !append_closure(state, run, entry.atom, atom, entry.bond)) return false;
        }
        // The next tree edge: the first unreached neighbour of the deepest
        // atom that has one.
        for (;;) {
            if (depth == 0) {
                *visit_count = visits;
                return true;
            }
            branch_frame &top = static_cast<branch_frame *>(state->frames)[depth - 1];
            if (top.next == top.count) {
                --depth;
                continue;
            }
            const neighbor_entry entry = top.neighbors[top.next++];
            if (preorder[entry.atom] >= 0) continue;
            run.parent[entry.atom] = top.atom;
            run.parent_bond[entry.atom] = entry.bond;
            if (top.last_child < 0) {
                run.first_child[top.atom] = entry.atom;
            } else {
                run.next_sibling[top.last_child] = entry.atom;
            }
            top.last_child = entry.atom;
            atom = entry.atom;
            parent = top.atom;
            break;
        }
    }
}

// Digits: the first 99 closures take 1, 2, ..., 99 in record order, so a
// digit is never reused among them.  A later closure takes the lowest digit
// whose last closing atom lies strictly before its opening atom (at one atom
// the openings are written before the closings, so sharing the atom would
// clash).  Records are ordered by their closing atom's position, so the last
// closing position of each digit tells whether it is free.  False when a
// closure finds no free digit.
bool assign_digits(writer_state *state, const run_arrays &run) {
    const int32_t count = state->closure_count;
    const int32_t numbered = count < WRITER_MAX_DIGIT ? count : WRITER_MAX_DIGIT;
    for (int32_t r = 0; r < numbered; ++r) state->closures[r].digit = r + 1;
    if (count <= WRITER_MAX_DIGIT) return true;
    int32_t last_closing[WRITER_MAX_DIGIT + 1];
    last_closing[0] = -1;
    for (int32_t r = 0; r < WRITER_MAX_DIGIT; ++r) last_closing[r + 1] = run.preorder[state->closures[r].to_atom];
    for (int32_t r = WRITER_MAX_DIGIT; r < count; ++r) {
        ring_closure_record &record = state->closures[r];
        const int32_t opening = run.preorder[record.from_atom];
        int32_t digit = 0;
        for (int32_t d = 1; d <= WRITER_MAX_DIGIT && digit == 0; ++d)
            if (last_closing[d] < opening) digit = d;
        if (digit == 0) return false;
        record.digit = digit;
        const int32_t closing = run.preorder[record.to_atom];
        if (closing > last_closing[digit]) last_closing[digit] = closing;
    }
    return true;
}

int compare_keys(const void *x, const void *y) {
    const int64_t a = *static_cast<const int64_t *>(x);
    const int64_t b = *static_cast<const int64_t *>(y);
    return a < b ? -1 : (a > b ? 1 : 0);
}

// When the fixed first 99 digits leave a later closure without a free digit
// (a ring that spans 99 others, like a macrocycle carrying many small rings),
// every closure is numbered again in the order of its opening atom, each with
// the lowest digit free over its span.  Taken in that order, a digit is
// lacking only where more than 99 closures are open at one atom, and then the
// run fails.  0, -1 (no digit), -2 (memory).
int assign_digits_by_opening(writer_state *state, const run_arrays &run) {
    const int32_t count = state->closure_count;
    heap_array<int64_t> keys;
    if (!keys.allocate(static_cast<size_t>(count))) return ZARET_ERROR_MEMORY;
    for (int32_t r = 0; r < count; ++r)
        keys[static_cast<size_t>(r)] = (int64_t{run.preorder[state->closures[r].from_atom]} << 32) | r;
    std::qsort(keys.data(), static_cast<size_t>(count), sizeof(int64_t), compare_keys);
    int32_t last_closing[WRITER_MAX_DIGIT + 1];
    for (int32_t d = 0; d <= WRITER_MAX_DIGIT; ++d) last_closing[d] = -1;
    for (int32_t k = 0; k < count; ++k) {
        ring_closure_record &record = state->closures[keys[static_cast<size_t>(k)] & 0xFFFFFFFF];
        const int32_t opening = run.preorder[record.from_atom];
        int32_t digit = 0;
        for (int32_t d = 1; d <= WRITER_MAX_DIGIT && digit == 0; ++d)
            if (last_closing[d] < opening) digit = d;
        if (digit == 0) return ZARET_ERROR_INVALID_INPUT;
        record.digit = digit;
        last_closing[digit] = run.preorder[record.to_atom];
    }
    return ZARET_OK;
}

// ---------------------------------------------------------------- second pass

// Characters one atom may take in the text: ")" and "(" before it, its bond
// symbol, the atom, its opening digits, its closing digits with their bond
// symbols.
size_t atom_text_room(const run_arrays &run, int32_t atom) {
    size_t room = 3 + BRACKET_ATOM_MAX;
    for (int32_t r = run.opening_head[atom]; r >= 0; r = run.opening_next[r]) room += DIGIT_TEXT_MAX;
    for (int32_t r = run.closing_head[atom]; r >= 0; r = run.closing_next[r]) room += 1 + DIGIT_TEXT_MAX;
    return room;
}

// The type written for the tree bond from `previous` to `atom`.
int32_t chain_bond_type(const writer_state *state, const run_arrays &run, int32_t atom, int32_t previous) {
    const molecule_t *mol = state->molecule;
    const int32_t bond = run.parent_bond[atom];
    if (!valid_bond(mol, bond)) return BOND_SINGLE;
    const int32_t type = written_type_of(run, mol, bond);
    if (run.canonical_marks) {
        // Without a placed mark the plain type is written.
        if (run.mark_direction == nullptr) return plain_single(type);
        return written_bond_type(state, plain_single(type), run.mark_direction[bond], previous, previous);
    }
    const bond_t &b = mol->bonds[bond];
    return written_bond_type(state, type, b.direction, b.direction_atom, previous);
}

// Writes one atom at p, which has room for atom_text_room characters: ")"
// when it follows a closed branch, "(" when it opens one, the bond from the
// previous atom, the atom, its opening digits and its closing digits, each
// closing digit after its bond symbol.  The end of what was written.
char *write_atom(const writer_state *state, const run_arrays &run, int32_t atom, int32_t previous, bool closes_branch,
                 bool opens_branch, char *p) {
    const molecule_t *mol = state->molecule;
    const atom_t &a = mol->atoms[atom];
    const bool lower_case = written_in_lower_case(state, a);
    char bond_symbol = '\0';
    if (previous >= 0)
        bond_symbol = bond_symbol_text(chain_bond_type(state, run, atom, previous),
                                       lower_case && written_in_lower_case(state, mol->atoms[previous]));
    const bool bare = run.bare[atom] != 0;
    if (closes_branch) *p++ = ')';
    if (opens_branch) *p++ = '(';
    if (bond_symbol != '\0') *p++ = bond_symbol;
    p = bare ? put_element_symbol(p, a, lower_case) : put_bracket_atom(state, run, atom, previous, lower_case, p);
    for (int32_t r = run.opening_head[atom]; r >= 0; r = run.opening_next[r]) p = put_digit(p, state->closures[r].digit);
    for (int32_t r = run.closing_head[atom]; r >= 0; r = run.closing_next[r]) {
        const ring_closure_record &record = state->closures[r];
        const int32_t type = written_bond_type(state, record.bond_type, record.direction, record.direction_atom, atom);
        const bool both = lower_case && written_in_lower_case(state, mol->atoms[record.from_atom]);
        const int32_t digit = record.digit;
        p = put_bond_symbol(p, type, both);
        p = put_digit(p, digit);
    }
    return p;
}

void put_atom(writer_state *state, const run_arrays &run, int32_t atom, int32_t previous, bool closes_branch,
              bool opens_branch) {
    char *p = writer_room(state, atom_text_room(run, atom));
    if (p != nullptr) writer_advance(state, write_atom(state, run, atom, previous, closes_branch, opens_branch, p));
}

// Emits one component along the tree of the first pass: every child but the
// last in parentheses.  The walk climbs through the parent links, so it needs
// no stack of its own.
void writer_write_branch(writer_state *state, const run_arrays &run, int32_t root) {
    put_atom(state, run, root, -1, false, false);
    int32_t atom = root;
    for (;;) {
        int32_t child = run.first_child[atom];
        bool closes_branch = false;
        while (child < 0) {  // subtree of `atom` done: climb to the next sibling
            if (atom == root) return;
            const int32_t sibling = run.next_sibling[atom];
            if (sibling >= 0) {
                closes_branch = true;
                child = sibling;
            }
            atom = run.parent[atom];
        }
        put_atom(state, run, child, atom, closes_branch, run.next_sibling[child] >= 0);
        atom = child;
    }
}

// ---------------------------------------------------------------- canonical marks

// The bond of a ring-closure record, found in its closing atom's list.
int32_t closure_bond(const molecule_t *mol, const ring_closure_record &record) {
    const atom_t &atom = mol->atoms[record.to_atom];
    for (int32_t k = 0; k < listed_degree(atom); ++k)
        if (atom.neighbors[k] == record.from_atom) return atom.neighbor_bonds[k];
    return -1;
}

bool has_double_bond_config(const molecule_t *mol) {
    for (int32_t b = 0; b < mol->bond_count; ++b)
        if (mol->bonds[b].type == BOND_DOUBLE && mol->bonds[b].config != 0) return true;
    return false;
}

// Canonical text marks only the configured stereogenic double bonds, on
// bonds and with symbols chosen from the text's layout (see
// place_double_bond_marks), so that equal molecules get equal marks.
// Whether a double bond is stereogenic is decided by the refined invariants:
// the ranking's own when the molecule is ranked, else the same computed
// here.  Runs after the first pass; fills `directions` and the closure
// records.  0 or -2.
int place_canonical_marks(writer_state *state, run_arrays &run, heap_array<int32_t> &directions) {
    const molecule_t *mol = state->molecule;
    run.canonical_marks = true;
    run.mark_direction = nullptr;
    if (has_double_bond_config(mol)) {
        const size_t atoms = static_cast<size_t>(mol->atom_count), bonds = static_cast<size_t>(mol->bond_count);
        heap_array<uint64_t> classes;
        heap_array<int64_t> text_key;
        heap_array<int32_t> mark_atom;
        if (!classes.allocate(atoms) || !text_key.allocate(bonds) || !mark_atom.allocate(bonds) ||
            !directions.allocate(bonds))
            return ZARET_ERROR_MEMORY;
        if (mol->is_canonical) {
            for (size_t i = 0; i < atoms; ++i) classes[i] = mol->atoms[i].invariant;
        } else if (canon_refined_invariants(mol, classes.data()) != 0) {
            return ZARET_ERROR_MEMORY;
        }
        for (size_t b = 0; b < bonds; ++b) {
            text_key[b] = INT64_MAX;
            mark_atom[b] = -1;
        }
        // A chain bond's symbol stands before its child; a closure's after
        // its closing atom and that atom's earlier closures.
        for (int32_t i = 0; i < mol->atom_count; ++i) {
            const int32_t bond = run.parent_bond[i];
            if (run.parent[i] < 0 || !valid_bond(mol, bond)) continue;
            text_key[static_cast<size_t>(bond)] = int64_t{run.preorder[i]} << 32;
            mark_atom[static_cast<size_t>(bond)] = run.parent[i];
        }
        for (int32_t r = 0; r < state->closure_count; ++r) {
            const int32_t bond = closure_bond(mol, state->closures[r]);
            if (!valid_bond(mol, bond)) continue;
            const int64_t closing = run.preorder[state->closures[r].to_atom];
            text_key[static_cast<size_t>(bond)] = (closing << 32) | (int64_t{r} + 1);
            mark_atom[static_cast<size_t>(bond)] = state->closures[r].to_atom;
        }
        if (place_double_bond_marks(mol, classes.data(), text_key.data(), mark_atom.data(), directions.data()) != 0)
            return ZARET_ERROR_MEMORY;
        run.mark_direction = directions.data();
    }
    for (int32_t r = 0; r < state->closure_count; ++r) {
        ring_closure_record &record = state->closures[r];
        const int32_t bond = closure_bond(mol, record);
        record.bond_type = plain_single(record.bond_type);
        record.direction = run.mark_direction != nullptr && valid_bond(mol, bond) ? run.mark_direction[bond] : 0;
        record.direction_atom = record.to_atom;
    }
    return ZARET_OK;
}

// ---------------------------------------------------------------- run

// Not read before a run writes it: output_order is filled as atoms are reached.
bool ensure_atom_arrays(writer_state *state, int32_t atom_count) {
    if (atom_count <= state->output_order_capacity) return true;
    auto *order = static_cast<int32_t *>(std::malloc(static_cast<size_t>(atom_count) * sizeof(int32_t)));
    if (order == nullptr) return false;
    std::free(state->output_order);
    state->output_order = order;
    state->output_order_capacity = atom_count;
    return true;
}

// Grows a kept working array to at least `count` entries (at least one);
// the entries' values are left to the caller.  False when memory runs out.
bool ensure_ints(int32_t *&data, size_t &length, size_t count) {
    if (count == 0) count = 1;
    if (count <= length) return true;
    if (count > SIZE_MAX / sizeof(int32_t)) return false;
    auto *grown = static_cast<int32_t *>(std::malloc(count * sizeof(int32_t)));
    if (grown == nullptr) return false;
    std::free(data);
    data = grown;
    length = count;
    return true;
}

// Second pass: components in the order the first pass started them.
void write_text(writer_state *state, const run_arrays &run, int32_t visit_count) {
    state->length = 0;
    bool first = true;
    for (int32_t k = 0; k < visit_count; ++k) {
        const int32_t root = state->output_order[k];
        if (run.parent[root] >= 0) continue;
        if (!first) writer_put_char(state, '.');
        first = false;
        writer_write_branch(state, run, root);
    }
    if (!state->failed) state->buffer[state->length] = '\0';
}

// The reader derives the hydrogens of a bare aromatic atom from the rings it
// perceives, and which of several equally small rings it keeps depends on
// the order of the text.  Where an aromatic atom lies on no aromatic ring,
// or on a ring that is not aromatic (a perception from another order could
// keep that ring in place of the aromatic one), or aromatic bonds are
// written as single, the text may therefore read back with other hydrogen
// counts than the molecule's.  Molecules whose rings are all aromatic or
// free of aromatic atoms are not read back.
bool hydrogens_at_risk(const writer_state *state, const run_arrays &run) {
    if (run.written_single != nullptr) return true;
    const molecule_t *mol = state->molecule;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        if (atom.aromatic && (!mol->rings_perceived || atom.ring_count == 0 || atom.pi_electrons == 0)) return true;
    }
    for (int32_t r = 0; r < mol->ring_count; ++r) {
        const ring_t &ring = mol->rings[r];
        if (ring.aromatic) continue;
        for (int32_t k = 0; k < ring.size && k < MAX_RING_SIZE; ++k)
            if (valid_atom(mol, ring.atoms[k]) && mol->atoms[ring.atoms[k]].aromatic) return true;
    }
    return false;
}

// A bare symbol states no hydrogen count, so the reader gives the atom what
// its hydrogen rule makes of the element, the bonds and the aromaticity,
// without a charge.  Sets run.bare for every atom: the atoms the options let
// go without brackets, less those whose count comes out of that rule other
// than their h_count (hydrogens a sanitizer step moved, a count set by a
// caller), which keep brackets that state it.
void choose_bare_atoms(const writer_state *state, run_arrays &run) {
    const molecule_t *mol = state->molecule;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        // A charge is written in brackets, so a bare atom reads back neutral.
        const bool bare = writes_bare(state, atom) && implicit_h_count(mol, atom, 0) == atom.h_count;
        run.bare[i] = bare ? 1 : 0;
    }
}

// Reads the text back and takes the bare symbol from every atom whose
// hydrogen count comes back different: written in brackets, its hydrogens
// are stated.  Ring perception does not look at hydrogens, so one rewrite
// settles them.  The number of atoms changed.
int pin_read_back_hydrogens(const writer_state *state, const run_arrays &run, int32_t visit_count) {
    const molecule_t *mol = state->molecule;
    molecule_t *again = smiles_to_molecule(state->buffer, nullptr, 0);
    if (again == nullptr) return 0;  // nothing to compare with: the text stands
    int marked = 0;
    if (again->atom_count == visit_count) {
        for (int32_t k = 0; k < visit_count; ++k) {
            const int32_t atom = state->output_order[k];
            if (again->atoms[k].h_count == mol->atoms[atom].h_count || again->atoms[k].explicit_h >= 0) continue;
            run.bare[atom] = 0;
            ++marked;
        }
    }
    molecule_free(again);
    return marked;
}

int run_passes(writer_state *state) {
    const molecule_t *mol = state->molecule;
    const int32_t n = mol->atom_count;
    if (!ensure_atom_arrays(state, n)) return ZARET_ERROR_MEMORY;

    constexpr size_t PER_ATOM = 9;
    if (!ensure_ints(state->run_block, state->run_block_length, PER_ATOM * static_cast<size_t>(n)))
        return ZARET_ERROR_MEMORY;
    int32_t *block = state->run_block;
    std::memset(block, 0xFF, PER_ATOM * static_cast<size_t>(n) * sizeof(int32_t));  // every entry -1
    run_arrays run;
    run.preorder = block;
    run.parent = run.preorder + n;
    run.parent_bond = run.parent + n;
    run.first_child = run.parent_bond + n;
    run.next_sibling = run.first_child + n;
    run.opening_head = run.next_sibling + n;
    run.closing_head = run.opening_head + n;
    run.bare = run.closing_head + n;
    int32_t *canon_position = run.bare + n;
    // canon_order counts only while the ranking is current.
    if (mol->canon_order != nullptr && mol->is_canonical) {
        for (int32_t k = 0; k < n; ++k) {
            const int32_t atom = mol->canon_order[k];
            if (valid_atom(mol, atom) && canon_position[atom] < 0) canon_position[atom] = k;
        }
        for (int32_t i = 0; i < n; ++i)
            if (canon_position[i] < 0) canon_position[i] = i;
        run.canon_position = canon_position;
    }

    heap_array<uint8_t> single_marks;
    if (!mark_written_single(mol, single_marks, &run.written_single)) return ZARET_ERROR_MEMORY;

    // First pass.  Components start in `order`; a sweep in index order then
    // catches any atom an incomplete order left out.
    int32_t visit_count = 0;
    const int32_t sweeps = state->order != nullptr ? 2 : 1;
    for (int32_t sweep = 0; sweep < sweeps; ++sweep) {
        for (int32_t k = 0; k < n; ++k) {
            const int32_t start = (sweep == 0 && state->order != nullptr) ? state->order[k] : k;
            if (!valid_atom(mol, start) || run.preorder[start] >= 0) continue;
            if (!writer_assign_ring_closures(state, run, start, &visit_count)) return ZARET_ERROR_MEMORY;
        }
    }
    // No free digit: more than 99 closures open at once; reported like
    // running out of memory, the only other reason a molecule cannot be written.
    if (!assign_digits(state, run) && assign_digits_by_opening(state, run) != ZARET_OK) return ZARET_ERROR_MEMORY;

    // Every link entry is written below before it is read.
    if (!ensure_ints(state->links, state->links_length, 2 * static_cast<size_t>(state->closure_count)))
        return ZARET_ERROR_MEMORY;
    run.opening_next = state->links;
    run.closing_next = state->links + state->closure_count;
    for (int32_t r = state->closure_count - 1; r >= 0; --r) {  // backwards: lists come out in record order
        const ring_closure_record &record = state->closures[r];
        run.opening_next[r] = run.opening_head[record.from_atom];
        run.opening_head[record.from_atom] = r;
        run.closing_next[r] = run.closing_head[record.to_atom];
        run.closing_head[record.to_atom] = r;
    }

    heap_array<int32_t> mark_directions;
    if (state->options.use_canonical_order && state->options.write_stereo) {
        const int status = place_canonical_marks(state, run, mark_directions);
        if (status != ZARET_OK) return status;
    }

    choose_bare_atoms(state, run);
    write_text(state, run, visit_count);
    if (state->failed) return ZARET_ERROR_MEMORY;
    if (hydrogens_at_risk(state, run)) {
        if (pin_read_back_hydrogens(state, run, visit_count) > 0) {
            write_text(state, run, visit_count);
            if (state->failed) return ZARET_ERROR_MEMORY;
        }
    }
    state->output_order_count = visit_count;
    return ZARET_OK;
}

}  // namespace

writer_state *writer_new(const molecule_t *mol, const writer_options *options) {
    if (mol == nullptr) return nullptr;
    auto *state = static_cast<writer_state *>(std::calloc(1, sizeof(writer_state)));
    if (state == nullptr) return nullptr;
    state->molecule = mol;
    state->options = options != nullptr ? *options : writer_options_default;
    // Only the buffer is read before a run fills it; a closure record is
    // written whole when it is appended.
    state->buffer = static_cast<char *>(std::malloc(WRITER_INITIAL_CAPACITY));
    state->closures = static_cast<ring_closure_record *>(
        std::malloc(static_cast<size_t>(WRITER_MAX_DIGIT + 1) * sizeof(ring_closure_record)));
    const int32_t atoms = mol->atom_count > 0 ? mol->atom_count : 1;
    if (state->buffer == nullptr || state->closures == nullptr || !ensure_atom_arrays(state, atoms)) {
        writer_free(state);
        return nullptr;
    }
    state->buffer[0] = '\0';
    state->capacity = WRITER_INITIAL_CAPACITY;
    state->closure_capacity = WRITER_MAX_DIGIT + 1;
    return state;
}

int writer_run(writer_state *state) {
    if (state == nullptr || state->molecule == nullptr) return ZARET_ERROR_INVALID_INPUT;
    state->length = 0;
    if (state->buffer != nullptr) state->buffer[0] = '\0';
    state->failed = 0;
    state->closure_count = 0;
    state->output_order_count = 0;
    if (state->buffer == nullptr && !writer_reserve(state, 0)) return ZARET_ERROR_MEMORY;
    if (state->molecule->atom_count <= 0) return ZARET_OK;
    const int status = run_passes(state);
    if (status != ZARET_OK) {
        state->length = 0;
        state->buffer[0] = '\0';
        state->output_order_count = 0;
    }
    return status;
}

void writer_free(writer_state *state) {
    if (state == nullptr) return;
    std::free(state->buffer);
    std::free(state->output_order);
    std::free(state->closures);
    std::free(state->run_block);
    std::free(state->links);
    std::free(state->frames);
    std::free(state);
}

bool writer_writes_aromatic_as_single(const molecule_t *mol) {
    if (mol == nullptr || !mol->rings_perceived) return false;
    for (int32_t r = 0; r < mol->ring_count; ++r)
        if (ring_written_single(mol, mol->rings[r])) return true;
    return false;
}

namespace {

// The calling thread's writer for molecule_to_smiles and
// molecule_smiles_view.  Its arrays stay allocated from one molecule to the
// next, so writing a molecule of common size allocates nothing; arrays grown
// past the limits below for a large molecule are released before the next
// use, the rest when the thread ends.
struct kept_writer {
    writer_state *state = nullptr;
    bool in_use = false;  // a run is under way (a nested call takes a writer of its own)
    kept_writer() = default;
    kept_writer(const kept_writer &) = delete;
    kept_writer &operator=(const kept_writer &) = delete;
    ~kept_writer() { writer_free(state); }
};

thread_local kept_writer kept;

// Kept between molecules at most: about 150 KB of per-atom arrays, 160 KB
// of stack, closures and their links, 64 KB of text.
constexpr int32_t KEPT_ATOMS = 4096;
constexpr int32_t KEPT_FRAMES = 1024;
constexpr size_t KEPT_TEXT_BYTES = 64 * 1024;
constexpr int32_t KEPT_CLOSURES = 2048;

// The run block grows with the atoms and the closure links with the
// closures, so these four bound every kept array.
bool holds_large_arrays(const writer_state *state) {
    return state->output_order_capacity > KEPT_ATOMS || state->frame_capacity > KEPT_FRAMES ||
           state->capacity > KEPT_TEXT_BYTES || state->closure_capacity > KEPT_CLOSURES;
}

// molecule_to_smiles chooses the order in which components start: canon_order
// with the canonical option and a current ranking, else atom index order.
const int32_t *start_order(const molecule_t *mol, const writer_options *options) {
    if (options != nullptr && options->use_canonical_order && mol->canon_order != nullptr && mol->is_canonical)
        return mol->canon_order;
    return nullptr;
}

// The thread's kept writer, ready for `mol`, or null when it is in use or
// cannot be made.
writer_state *take_kept_writer(const molecule_t *mol, const writer_options *options) {
    kept_writer &writer = kept;
    if (writer.in_use) return nullptr;
    if (writer.state != nullptr && holds_large_arrays(writer.state)) {
        writer_free(writer.state);
        writer.state = nullptr;
    }
    if (writer.state == nullptr) {
        writer.state = writer_new(mol, options);
        if (writer.state == nullptr) return nullptr;
    }
    writer_state *state = writer.state;
    state->molecule = mol;
    state->options = options != nullptr ? *options : writer_options_default;
    state->order = nullptr;
    writer.in_use = true;
    return state;
}

// Writes `mol` with the thread's kept writer; the state that holds the text,
// or null when writing fails or the kept writer is already running.
writer_state *run_kept_writer(const molecule_t *mol, const writer_options *options) {
    writer_state *state = take_kept_writer(mol, options);
    if (state == nullptr) return nullptr;
    state->order = start_order(mol, options);
    const int status = writer_run(state);
    kept.in_use = false;
    return status == ZARET_OK ? state : nullptr;
}

char *copy_text(const writer_state *state) {
    auto *text = static_cast<char *>(std::malloc(state->length + 1));
    if (text != nullptr) std::memcpy(text, state->buffer, state->length + 1);
    return text;
}

}  // namespace

char *molecule_to_smiles(const molecule_t *mol, const writer_options *options) {
    writer_state *state = writer_borrow(mol, options);
    if (state == nullptr) return nullptr;
    state->order = start_order(mol, options);
    char *text = writer_run(state) == ZARET_OK ? copy_text(state) : nullptr;
    writer_give_back(state);
    return text;
}

const char *molecule_smiles_view(const molecule_t *mol, const writer_options *options, size_t *length) {
    if (length != nullptr) *length = 0;
    if (mol == nullptr) return nullptr;
    const writer_state *state = run_kept_writer(mol, options);
    if (state == nullptr) return nullptr;
    if (length != nullptr) *length = state->length;
    return state->buffer;
}

writer_state *writer_borrow(const molecule_t *mol, const writer_options *options) {
    if (mol == nullptr) return nullptr;
    writer_state *state = take_kept_writer(mol, options);
    return state != nullptr ? state : writer_new(mol, options);
}

void writer_give_back(writer_state *state) {
    if (state == nullptr) return;
    if (state == kept.state) {
        state->molecule = nullptr;
        state->order = nullptr;
        kept.in_use = false;
        return;
    }
    writer_free(state);
}
