// Canonical atom ranking and the canonical SMILES entry points.
//
// Three stages.  (1) Every atom gets a packed invariant (degree, hydrogens,
// charge, element, isotope, cycle bonds, aromaticity) that rounds of
// neighbour hashing refine.  (2) Atoms are ordered by refined invariant and
// two neighbourhood hashes; where that leaves no tie, these are the ranks.
// (3) Atoms still tied are told apart without their indices: an exact
// partition refinement splits the tied classes as far as the graph allows,
// and an individualization search then tries each member of the first tied
// class, refining after each choice, and keeps the ranking whose canonical
// text is smallest.  Automorphisms found on the way (two rankings with equal
// texts) prune choices that can only repeat texts already seen; a ranking
// that a symmetry of the written fields maps onto a ranking already written
// takes that text without being written.
#include "canon.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "heap_array.h"
#include "parser.h"
#include "rings.h"
#include "scratch.h"
#include "writer.h"

extern "C" const canon_options_t CANON_OPTIONS_DEFAULT = {1, 0, 0, 1, 1, 1, 1, 1};

namespace {

// The record comparisons of canon_compare_rank, canon_compare_value_desc and
// canon_compare_tie_keys, typed so that the sorts inline them.
inline int compare_records(const canon_rank_pair &x, const canon_rank_pair &y) {
    if (x.rank != y.rank) return x.rank < y.rank ? -1 : 1;
    if (x.atom != y.atom) return x.atom < y.atom ? -1 : 1;
    return 0;
}

inline int compare_records(const canon_value_pair &x, const canon_value_pair &y) {
    if (x.value != y.value) return x.value > y.value ? -1 : 1;
    if (x.atom != y.atom) return x.atom < y.atom ? -1 : 1;
    return 0;
}

inline int compare_records(const canon_tie_key &x, const canon_tie_key &y) {
    if (x.invariant != y.invariant) return x.invariant > y.invariant ? -1 : 1;
    if (x.neighbor_hash != y.neighbor_hash) return x.neighbor_hash > y.neighbor_hash ? -1 : 1;
    if (x.extended_hash != y.extended_hash) return x.extended_hash > y.extended_hash ? -1 : 1;
    if (x.degree != y.degree) return x.degree < y.degree ? -1 : 1;
    if (x.atom != y.atom) return x.atom < y.atom ? -1 : 1;
    return 0;
}

}  // namespace

int canon_compare_rank(const void *a, const void *b) {
    return compare_records(*static_cast<const canon_rank_pair *>(a), *static_cast<const canon_rank_pair *>(b));
}

int canon_compare_value_desc(const void *a, const void *b) {
    return compare_records(*static_cast<const canon_value_pair *>(a), *static_cast<const canon_value_pair *>(b));
}

int canon_compare_u64(const void *a, const void *b) {
    const uint64_t x = *static_cast<const uint64_t *>(a);
    const uint64_t y = *static_cast<const uint64_t *>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

int canon_compare_tie_keys(const void *a, const void *b) {
    return compare_records(*static_cast<const canon_tie_key *>(a), *static_cast<const canon_tie_key *>(b));
}

namespace {

uint64_t neighbor_value(uint64_t y, uint64_t code) {
    return y ^ ((y << 6) + code + (y >> 2) + CANON_HASH_K);
}

uint64_t combine(uint64_t h, uint64_t v) {
    return h ^ ((h << 6) + v + CANON_HASH_K + (h >> 2));
}

// canon_bond_code, inlined into the refinement loops.
inline int32_t bond_code(const molecule_t *mol, int32_t bond) {
    if (bond < 0 || bond >= mol->bond_count) return 1;
    switch (mol->bonds[bond].type) {
    case BOND_NONE: return 0;
    case BOND_DOUBLE: return 2;
    case BOND_TRIPLE: return 3;
    default: return 1;
    }
}

bool fits_scratch(int64_t count, int32_t scratch_limit) {
    return count <= std::min<int32_t>(scratch_limit, SCRATCH_ATOMS);
}

inline void insertion_sort(uint64_t *values, int32_t count) {
    // Most atoms have two or three neighbours: those few values are put in
    // order by compare-exchanges, without the loop.
    auto order = [values](int32_t a, int32_t b) {
        const uint64_t x = values[a];
        const uint64_t y = values[b];
        values[a] = std::min(x, y);
        values[b] = std::max(x, y);
    };
    if (count == 2) {
        order(0, 1);
        return;
    }
    if (count == 3) {
        order(0, 1);
        order(1, 2);
        order(0, 1);
        return;
    }
    for (int32_t i = 1; i < count; ++i) {
        uint64_t v = values[i];
        int32_t j = i;
        for (; j > 0 && values[j - 1] > v; --j) values[j] = values[j - 1];
        values[j] = v;
    }
}

// Distinct values among `sorted` (n entries, sorted in place).
int32_t count_sorted_distinct(uint64_t *sorted, int32_t n) {
    if (n <= 0) return 0;
    std::sort(sorted, sorted + n);  // the order of canon_compare_u64
    int32_t classes = 1;
    for (int32_t i = 1; i < n; ++i)
        if (sorted[i] != sorted[i - 1]) ++classes;
    return classes;
}

// Distinct invariants of the molecule, counted in `sorted` (n entries).
int32_t count_distinct(const molecule_t *mol, uint64_t *sorted) {
    for (int32_t i = 0; i < mol->atom_count; ++i) sorted[i] = mol->atoms[i].invariant;
    return count_sorted_distinct(sorted, mol->atom_count);
}

// Distinct values counted in an open-addressing table, for large molecules:
// the count runs once per refinement round, and a long chain needs as many
// rounds as half its length.  The same count as sorting, in linear time.
// A slot is in use when its mark equals the current generation, so the
// table is never cleared between counts.
struct distinct_table {
    uint64_t *keys;
    uint32_t *marks;  // all zero at the start
    uint64_t mask;
    int shift;
    uint32_t generation;
};

// Slots for n values: at least twice as many as values, at least 16.
size_t distinct_table_slots(int32_t n) {
    size_t slots = 16;
    while (slots < 2 * static_cast<size_t>(n)) slots *= 2;
    return slots;
}

// A table over `slots` keys and zeroed marks (distinct_table_slots).
distinct_table distinct_table_over(uint64_t *keys, uint32_t *marks, size_t slots) {
    int bits = 0;
    while ((size_t{1} << bits) < slots) ++bits;
    return {keys, marks, slots - 1, 64 - bits, 0};
}

int32_t count_distinct_hashed(distinct_table &table, const uint64_t *values, int32_t n) {
    ++table.generation;
    int32_t classes = 0;
    for (int32_t i = 0; i < n; ++i) {
        const uint64_t v = values[i];
        uint64_t slot = (v * CANON_HASH_K) >> table.shift;
        while (table.marks[slot] == table.generation && table.keys[slot] != v) slot = (slot + 1) & table.mask;
        if (table.marks[slot] != table.generation) {
            table.marks[slot] = table.generation;
            table.keys[slot] = v;
            ++classes;
        }
    }
    return classes;
}

// One atom's value of the next round: its own value combined with its
// neighbour values in ascending order.
uint64_t refined_value(uint64_t own, uint64_t *values, int32_t count) {
    insertion_sort(values, count);
    uint64_t h = own;
    for (int32_t k = 0; k < count; ++k) h = combine(h, values[k]);
    return h;
}

// One round's new values into `next`, then into the atoms: every new value
// depends only on values of the previous round.
void refine_into(molecule_t *mol, uint64_t *next) {
    const int32_t n = mol->atom_count;
    for (int32_t i = 0; i < n; ++i) {
        const atom_t &atom = mol->atoms[i];
        uint64_t values[MAX_NEIGHBORS];
        int32_t count = 0;
        for (int32_t s = 0; s < listed_degree(atom); ++s) {
            int32_t w = atom.neighbors[s];
            if (w < 0 || w >= n) continue;
            values[count++] = neighbor_value(mol->atoms[w].invariant,
                                             static_cast<uint64_t>(bond_code(mol, atom.neighbor_bonds[s])));
        }
        next[i] = refined_value(atom.invariant, values, count);
    }
    for (int32_t i = 0; i < n; ++i) mol->atoms[i].invariant = next[i];
}

// What a round's class count means for the refinement: -2 when classes
// were lost, 0 when it ends (no new class, or one class per atom), 1 to go on.
int round_outcome(int32_t before, int32_t after, int32_t n) {
    if (after < before) return -2;
    return (after == before || after == n) ? 0 : 1;
}

// The listed neighbours (valid indices only) and their bond codes of every
// atom, one atom after another: atom i's run is [start[i], start[i + 1]).
template <typename Index>
void copy_adjacency(const molecule_t *mol, Index *start, Index *neighbor, uint8_t *code) {
    const int32_t n = mol->atom_count;
    int32_t entries = 0;
    for (int32_t i = 0; i < n; ++i) {
        const atom_t &atom = mol->atoms[i];
        start[i] = static_cast<Index>(entries);
        for (int32_t s = 0; s < listed_degree(atom); ++s) {
            int32_t w = atom.neighbors[s];
            if (w < 0 || w >= n) continue;
            neighbor[entries] = static_cast<Index>(w);
            code[entries] = static_cast<uint8_t>(bond_code(mol, atom.neighbor_bonds[s]));
            ++entries;
        }
    }
    start[n] = static_cast<Index>(entries);
}

// Refinement rounds on a copied adjacency, the values of two rounds side by
// side: `values_now` holds every atom's starting value and, on return, the
// last round's (it may then point at the other array).  The same values as
// refine_into round by round.  `count` gives the distinct values of an
// array of n values.  0, or -2 when a round loses classes.
template <typename Index, typename Count>
int refine_rounds(int32_t n, const Index *start, const Index *neighbor, const uint8_t *code, uint64_t *&values_now,
                  uint64_t *values_next, int32_t max_rounds, Count count) {
    int32_t classes = count(values_now);
    for (int32_t round = 0; round < max_rounds; ++round) {
        for (int32_t i = 0; i < n; ++i) {
            uint64_t neighbor_values[MAX_NEIGHBORS];
            int32_t k = 0;
            for (int32_t e = start[i]; e < start[i + 1]; ++e)
                neighbor_values[k++] = neighbor_value(values_now[neighbor[e]], code[e]);
            values_next[i] = refined_value(values_now[i], neighbor_values, k);
        }
        std::swap(values_now, values_next);
        const int32_t after = count(values_now);
        const int outcome = round_outcome(classes, after, n);
        classes = after;
        if (outcome <= 0) return outcome;
    }
    return 0;
}

// Refinement on contiguous arrays: the listed neighbours and bond codes
// copied once, the values of two rounds side by side.  `values` holds every
// atom's starting value and receives the last round's.  A long chain needs
// as many rounds as half its length, so the copies pay for themselves.  0,
// or -2 when an array cannot be allocated or a round loses classes.
int refine_values(const molecule_t *mol, uint64_t *values, int32_t max_rounds) {
    const int32_t n = mol->atom_count;
    const size_t count = static_cast<size_t>(n);
    heap_array<int32_t> start, neighbor;
    heap_array<uint8_t> code;
    heap_array<uint64_t> next, keys;
    heap_array<uint32_t> marks;
    const size_t slots = distinct_table_slots(n);
    if (!start.allocate(count + 1) || !neighbor.allocate(MAX_NEIGHBORS * count) ||
        !code.allocate(MAX_NEIGHBORS * count) || !next.allocate(count) || !keys.allocate(slots) ||
        !marks.allocate(slots))
        return -2;
    distinct_table table = distinct_table_over(keys.data(), marks.data(), slots);
    copy_adjacency(mol, start.data(), neighbor.data(), code.data());
    uint64_t *values_now = values;
    const int status = refine_rounds(n, start.data(), neighbor.data(), code.data(), values_now, next.data(),
                                     max_rounds, [&](const uint64_t *v) { return count_distinct_hashed(table, v, n); });
    if (values_now != values) std::copy(values_now, values_now + n, values);
    return status;
}

// Molecules of at most this many atoms refine on arrays of the thread's
// stack.
constexpr int32_t SMALL_REFINE_ATOMS = 256;

// The refinement of a small molecule: the adjacency and the class-counting
// table on the stack (about 19 KB in all), the round values alternating between a
// stack array and `next` (both n entries); the last round's values go into
// the atoms, as refine_into leaves them.  0, or -2 when a round loses classes.
int refine_small(molecule_t *mol, int32_t max_rounds, uint64_t *next) {
    const int32_t n = mol->atom_count;
    uint16_t start[SMALL_REFINE_ATOMS + 1];
    uint16_t neighbor[MAX_NEIGHBORS * SMALL_REFINE_ATOMS];
    uint8_t code[MAX_NEIGHBORS * SMALL_REFINE_ATOMS];
    uint64_t own[SMALL_REFINE_ATOMS] = {};  // zeroed: GCC cannot see that only the first n are read
    // The class counts of the rounds, in a table on the stack sized for n.
    uint64_t keys[2 * SMALL_REFINE_ATOMS];
    uint32_t marks[2 * SMALL_REFINE_ATOMS];
    const size_t slots = distinct_table_slots(n);
    std::fill(marks, marks + slots, 0u);
    distinct_table table = distinct_table_over(keys, marks, slots);
    copy_adjacency(mol, start, neighbor, code);
    for (int32_t i = 0; i < n; ++i) own[i] = mol->atoms[i].invariant;
    uint64_t *values_now = own;
    const int status = refine_rounds(n, start, neighbor, code, values_now, next, max_rounds,
                                     [&](const uint64_t *v) { return count_distinct_hashed(table, v, n); });
    for (int32_t i = 0; i < n; ++i) mol->atoms[i].invariant = values_now[i];
    return status;
}

// The refinement of a large molecule, on arrays, with the result stored in
// the atoms.
int refine_large(molecule_t *mol, int32_t max_rounds) {
    heap_array<uint64_t> values;
    if (!values.allocate(static_cast<size_t>(mol->atom_count))) return -2;
    for (int32_t i = 0; i < mol->atom_count; ++i) values[static_cast<size_t>(i)] = mol->atoms[i].invariant;
    const int status = refine_values(mol, values.data(), max_rounds);
    for (int32_t i = 0; i < mol->atom_count; ++i) mol->atoms[i].invariant = values[static_cast<size_t>(i)];
    return status;
}

// Sorts records with one of the comparison functions.  The comparisons are
// total orders (they end on the atom index), so any sort gives the same
// result; std::sort works in place where the C library's qsort may take
// a heap buffer.
template <typename Record>
void sort_records(Record *records, int32_t count) {
    std::sort(records, records + count, [](const Record &a, const Record &b) { return compare_records(a, b) < 0; });
}

void set_error(canon_state *state, const char *text) {
    copy_message_to_buffer(state->error_text, sizeof state->error_text, text);
}

// Makes the state's per-atom arrays fit the molecule's current atom count.
// The five per-atom arrays share one zeroed block that starts with the
// invariants (so every array stays aligned); canon_state_free releases it
// through `invariants`.
bool fit_state(canon_state *state, int32_t n) {
    if (n == state->atom_count && state->ranks != nullptr) return true;
    size_t count = static_cast<size_t>(std::max(n, 1));
    void *block = std::calloc(count, 2 * sizeof(uint64_t) + 3 * sizeof(int32_t));
    if (block == nullptr) return false;
    auto *invariants = static_cast<uint64_t *>(block);
    uint64_t *initial_invariants = invariants + count;
    auto *ranks = reinterpret_cast<int32_t *>(initial_invariants + count);
    int32_t *order = ranks + count;
    int32_t *cycle_bonds = order + count;
    for (int32_t i = 0; i < n; ++i) order[i] = i;
    std::free(state->invariants);
    state->ranks = ranks;
    state->invariants = invariants;
    state->initial_invariants = initial_invariants;
    state->order = order;
    state->cycle_bonds = cycle_bonds;
    state->cycle_bonds_known = 0;
    state->atom_count = n;
    return true;
}

// ---------------------------------------------------------------------------
// Order-free tie breaking.
//
// The ordered partition keeps the atoms in `lab`, cell by cell; a cell is
// the range [start, cell_end[start]) and every atom knows its cell's start,
// which is also the rank the cell's first member would get.  Refinement
// only ever splits a cell inside its own range, so cells that the keys
// already separated keep their ranks.  level[p] is the search depth that
// created the cell starting at position p (-1 where no cell starts), so
// going back up the search merges the younger cells again.

// Exact refinement labels bonds a little finer than the hashes do
// (aromatic apart from single); directional marks are a way of writing a
// single bond, not a property of the graph.
inline int32_t refine_bond_label(const molecule_t *mol, int32_t bond) {
    if (bond < 0 || bond >= mol->bond_count) return 1;
    switch (mol->bonds[bond].type) {
    case BOND_NONE: return 0;
    case BOND_DOUBLE: return 2;
    case BOND_TRIPLE: return 3;
    case BOND_AROMATIC:
    case BOND_EXPLICIT_AROMATIC: return 4;
    default: return 1;
    }
}

// Twelve bits per bond label: a count of up to 4,095 neighbours in the
// splitter per label stays exact; beyond that (only atoms listed by
// thousands of others) counts may merge, which coarsens the refinement
// without making it depend on atom order.
inline uint64_t splitter_weight(int32_t label) { return uint64_t{1} << (12 * label); }

// Smallest cycles are looked for up to this many bonds from the atom
// (cycles of at most 2 * depth + 1 atoms); larger ones count as one key.
constexpr int32_t CYCLE_SEARCH_DEPTH = 8;

// Whether two tie keys are equal but for the atom.
bool same_tie_key(const canon_tie_key &a, const canon_tie_key &b) {
    return a.invariant == b.invariant && a.neighbor_hash == b.neighbor_hash && a.extended_hash == b.extended_hash &&
           a.degree == b.degree;
}

struct search_node {
    int32_t cell;         // start of the tied cell this node branches on; -1 at a leaf
    int32_t chosen;       // atom individualized for the current child; -1 before the first
    int32_t path_length;  // atoms individualized above this node
    uint8_t twin_split;   // the cell is one group of interchangeable atoms: one child
};

constexpr int32_t TWIN_CHILD = -2;

// Automorphisms are kept as the atoms they move (with their images): most
// swap a few atoms (two identical substituents or components), so pruning
// with them costs what they move, not the molecule's size.  At most this
// many entries (atom and image each count) are kept in all.
constexpr size_t AUTOMORPHISM_ENTRIES = size_t{1} << 22;

struct leaf_record {
    int32_t *lab;        // atoms in rank order
    int32_t *output;     // atoms in the order the text writes them
    int32_t *choice;     // the choice of each search depth above the leaf
    int32_t depth;
    // The text buffer: the leaf's own, or one the thread keeps between
    // searches (see search_cache).
    heap_array<char> own_text;
    size_t own_capacity;
    heap_array<char> *text;
    size_t *capacity;
    size_t length;
    bool present;
};

// The working block and the two leaf texts of the tie search for molecules
// within the scratch size, kept by the thread from one search to the next:
// most molecules reach the search, and fresh zeroed blocks for each cost
// more than its setup.  Released when the thread ends.
struct search_cache_record {
    heap_array<uint64_t> block;
    size_t words = 0;
    heap_array<char> texts[2];
    size_t text_capacities[2] = {0, 0};
};
thread_local search_cache_record search_cache;

struct tie_search {
    molecule_t *mol;
    int32_t n;
    heap_array<uint64_t> own_block;  // the block of the arrays below when the thread's is not used
    search_node *nodes;
    growable<int32_t> moves;        // (atom, image) pairs of the kept automorphisms, one after another
    growable<int32_t> move_starts;  // where each automorphism's pairs begin, and one past the last
    // ordered partition
    int32_t *lab, *pos, *cell, *cell_end, *level;
    // refinement
    uint64_t *key;
    int32_t *met, *touched, *splitter, *queue, *queued;
    int32_t met_stamp;  // met[u] == met_stamp: u met by the current splitter
    int32_t queue_head, queue_count;
    // search
    uint64_t *initial;  // packed invariants, for checking automorphisms
    int32_t *path, *path_mark, *twin_rep, *orbit, *mark, *mark_value, *candidate;
    int32_t stamp;
    leaf_record first, best;
    bool best_replaced;  // a later ranking wrote a smaller text than the first
    writer_state *writer;
    writer_options options;  // those of the writer
    // A leaf that a symmetry of the written fields maps onto a stored one
    // writes that leaf's text (see leaf_is_image); image holds the map,
    // image_output the leaf's text order.  Found out at the second complete
    // ranking (-1 until then): a search that ends at its first never needs it.
    int8_t images_write_alike;
    int32_t *image, *image_output;
    int64_t work, budget;
    int32_t leaves;
    uint8_t truncated;
};

bool leaf_text_fits(leaf_record &leaf, size_t length) {
    if (*leaf.capacity > length) return true;
    size_t capacity = std::max<size_t>(length + 1, 2 * *leaf.capacity);
    *leaf.capacity = 0;
    if (!leaf.text->allocate(capacity)) return false;
    *leaf.capacity = capacity;
    return true;
}

// The search's arrays, in the thread's block when `cached` (grown as
// needed), else in a block of its own.  Only the arrays read before they
// are written start at zero: the refinement keys, the met and queued
// flags and the path marks.
bool search_allocate(tie_search &s, bool cached) {
    const size_t n = static_cast<size_t>(s.n);
    constexpr size_t INT_ARRAYS = 26;
    // 64-bit words: the keys and invariants, the nodes, then the int arrays.
    const size_t node_words = ((n + 1) * sizeof(search_node) + sizeof(uint64_t) - 1) / sizeof(uint64_t);
    const size_t int_words = ((INT_ARRAYS * n + 8) * sizeof(int32_t) + sizeof(uint64_t) - 1) / sizeof(uint64_t);
    static_assert(alignof(search_node) <= alignof(uint64_t));
    const size_t words = 2 * n + node_words + int_words;
    uint64_t *block = nullptr;
    if (cached) {
        if (search_cache.words < words) {
            const size_t grown = std::max(words, 2 * search_cache.words);
            search_cache.words = 0;
            if (!search_cache.block.allocate(grown)) return false;
            search_cache.words = grown;
        }
        block = search_cache.block.data();
        for (int k = 0; k < 2; ++k) {
            leaf_record &leaf = k == 0 ? s.first : s.best;
            leaf.text = &search_cache.texts[k];
            leaf.capacity = &search_cache.text_capacities[k];
        }
    } else {
        if (!s.own_block.allocate(words)) return false;
        block = s.own_block.data();
        for (leaf_record *leaf : {&s.first, &s.best}) {
            leaf->text = &leaf->own_text;
            leaf->capacity = &leaf->own_capacity;
        }
    }
    s.key = block;
    s.initial = block + n;
    s.nodes = reinterpret_cast<search_node *>(block + 2 * n);
    int32_t *next = reinterpret_cast<int32_t *>(block + 2 * n + node_words);
    auto take = [&next](size_t count) {
        int32_t *p = next;
        next += count;
        return p;
    };
    s.lab = take(n);
    s.pos = take(n);
    s.cell = take(n);
    s.cell_end = take(n);
    s.level = take(n);
    s.met = take(n);
    s.touched = take(n);
    s.splitter = take(n);
    s.queue = take(n);
    s.queued = take(n);
    s.path = take(n);
    s.path_mark = take(n);
    s.twin_rep = take(n);
    s.orbit = take(n);
    s.mark = take(n);
    s.mark_value = take(n);
    s.candidate = take(n);
    s.image = take(n);
    s.image_output = take(n);
    s.first.lab = take(n);
    s.first.output = take(n);
    s.first.choice = take(n + 1);
    s.best.lab = take(n);
    s.best.output = take(n);
    s.best.choice = take(n + 1);
    std::fill(s.key, s.key + n, 0);
    std::fill(s.met, s.met + n, 0);
    std::fill(s.queued, s.queued + n, 0);
    std::fill(s.path_mark, s.path_mark + n, 0);
    return s.move_starts.push(0);
}

void queue_push(tie_search &s, int32_t start) {
    if (s.queued[start]) return;
    s.queued[start] = 1;
    // A ring of n entries; head and count stay below n, so one
    // subtraction wraps the sum.
    int32_t slot = s.queue_head + s.queue_count;
    if (slot >= s.n) slot -= s.n;
    s.queue[slot] = start;
    ++s.queue_count;
}

int32_t queue_pop(tie_search &s) {
    int32_t start = s.queue[s.queue_head];
    if (++s.queue_head == s.n) s.queue_head = 0;
    --s.queue_count;
    s.queued[start] = 0;
    return start;
}

void place(tie_search &s, int32_t atom, int32_t position) {
    int32_t other = s.lab[position];
    int32_t from = s.pos[atom];
    s.lab[position] = atom;
    s.pos[atom] = position;
    s.lab[from] = other;
    s.pos[other] = from;
}

// Queues the pieces a cell was cut into.  A cell waiting in the queue
// already stands for all its pieces but the first; otherwise every piece
// but the (first) largest goes in, which keeps refinement near-linear.
void queue_pieces(tie_search &s, int32_t first, int32_t end, bool was_queued) {
    int32_t largest = first;
    if (!was_queued) {
        for (int32_t p = first; p < end; p = s.cell_end[p])
            if (s.cell_end[p] - p > s.cell_end[largest] - largest) largest = p;
    }
    for (int32_t p = first; p < end; p = s.cell_end[p]) {
        if (was_queued ? p == first : p == largest) continue;
        queue_push(s, p);
    }
}

// Splits the cell holding touched[begin .. end) (sorted by key) into the
// untouched members first, then one cell per key.
void split_cell(tie_search &s, int32_t begin, int32_t end, int32_t depth) {
    const int32_t xs = s.cell[s.touched[begin]];
    const int32_t xe = s.cell_end[xs];
    const int32_t size = xe - xs;
    const int32_t t = end - begin;
    if (size == 1) return;
    if (t == size && s.key[s.touched[begin]] == s.key[s.touched[end - 1]]) return;
    int32_t p = xe - 1;
    for (int32_t i = end - 1; i >= begin; --i) place(s, s.touched[i], p--);
    const bool was_queued = s.queued[xs] != 0;
    int32_t piece = xs;
    if (t < size) {
        s.cell_end[xs] = xe - t;
        piece = xe - t;
    }
    for (int32_t i = begin; i < end;) {
        int32_t j = i + 1;
        while (j < end && s.key[s.touched[j]] == s.key[s.touched[i]]) ++j;
        const int32_t start = piece;
        s.cell_end[start] = start + (j - i);
        if (start != xs) {
            s.level[start] = depth;
            for (int32_t q = start; q < start + (j - i); ++q) s.cell[s.lab[q]] = start;
        }
        piece = start + (j - i);
        i = j;
    }
    s.work += t;
    queue_pieces(s, xs, xe, was_queued);
}

// Refines until no queued cell splits another: every cell then has, for
// each bond label, the same number of neighbours in every cell.
void refine(tie_search &s, int32_t depth) {
    const molecule_t *mol = s.mol;
    while (s.queue_count > 0) {
        const int32_t ws = queue_pop(s);
        const int32_t we = s.cell_end[ws];
        int32_t members = 0;
        for (int32_t p = ws; p < we; ++p) s.splitter[members++] = s.lab[p];
        // Neighbours in cells of one atom cannot be split: they are only
        // counted, so that the work stays what it was.
        if (++s.met_stamp == INT32_MAX) {
            std::fill(s.met, s.met + s.n, 0);
            s.met_stamp = 1;
        }
        int32_t touched = 0;
        int32_t met_alone = 0;
        for (int32_t k = 0; k < members; ++k) {
            const atom_t &atom = mol->atoms[s.splitter[k]];
            for (int32_t slot = 0; slot < listed_degree(atom); ++slot) {
                int32_t u = atom.neighbors[slot];
                if (u < 0 || u >= s.n) continue;
                const int32_t start = s.cell[u];
                const bool alone = s.cell_end[start] - start == 1;
                if (s.met[u] != s.met_stamp) {
                    s.met[u] = s.met_stamp;
                    if (alone) {
                        ++met_alone;
                        continue;
                    }
                    s.touched[touched++] = u;
                }
                if (!alone) s.key[u] += splitter_weight(refine_bond_label(mol, atom.neighbor_bonds[slot]));
            }
        }
        s.work += members + touched + met_alone;
        std::sort(s.touched, s.touched + touched, [&s](int32_t a, int32_t b) {
            if (s.cell[a] != s.cell[b]) return s.cell[a] < s.cell[b];
            if (s.key[a] != s.key[b]) return s.key[a] < s.key[b];
            return a < b;
        });
        for (int32_t i = 0; i < touched;) {
            int32_t j = i + 1;
            while (j < touched && s.cell[s.touched[j]] == s.cell[s.touched[i]]) ++j;
            split_cell(s, i, j, depth);
            i = j;
        }
        for (int32_t i = 0; i < touched; ++i) s.key[s.touched[i]] = 0;
    }
}

// Gives `atom` the first rank of its cell, the other members a cell of
// their own behind it; the new cells carry `depth`.
void individualize(tie_search &s, int32_t atom, int32_t depth) {
    const int32_t xs = s.cell[atom];
    const int32_t xe = s.cell_end[xs];
    place(s, atom, xs);
    s.cell_end[xs] = xs + 1;
    s.level[xs + 1] = depth;
    s.cell_end[xs + 1] = xe;
    for (int32_t p = xs + 1; p < xe; ++p) s.cell[s.lab[p]] = xs + 1;
    s.work += xe - xs;
    queue_pieces(s, xs, xe, false);
}

// Splits a cell into single atoms in atom index order, appending them to
// the search path.  Used for a cell of interchangeable atoms (any order
// gives the same texts) and, past the search bound, for every tied cell.
void split_by_index(tie_search &s, int32_t xs, int32_t depth, int32_t &path_length) {
    const int32_t xe = s.cell_end[xs];
    std::sort(s.lab + xs, s.lab + xe);
    for (int32_t p = xs; p < xe; ++p) {
        s.pos[s.lab[p]] = p;
        s.cell[s.lab[p]] = p;
        s.cell_end[p] = p + 1;
        if (p != xs) s.level[p] = depth;
        s.path[path_length++] = s.lab[p];
    }
    s.work += xe - xs;
    queue_pieces(s, xs, xe, false);
}

// Back to the partition of search depth `depth`: cells made deeper merge.
void restore(tie_search &s, int32_t depth) {
    int32_t start = 0;
    for (int32_t p = 0; p < s.n; ++p) {
        if (s.level[p] > depth) s.level[p] = -1;
        if (s.level[p] >= 0) {
            if (p > 0) s.cell_end[start] = p;
            start = p;
        }
        s.cell[s.lab[p]] = start;
    }
    s.cell_end[start] = s.n;
    s.work += s.n;
}

// First cell of more than one atom at or after position `from` (a cell start).
int32_t first_tied_cell(const tie_search &s, int32_t from) {
    int32_t p = from;
    while (p < s.n && s.cell_end[p] - p == 1) ++p;
    return p < s.n ? p : -1;
}

bool is_twin_cell(const tie_search &s, int32_t xs) {
    const int32_t rep = s.twin_rep[s.lab[xs]];
    for (int32_t p = xs + 1; p < s.cell_end[xs]; ++p)
        if (s.twin_rep[s.lab[p]] != rep) return false;
    return true;
}

bool same_twin_properties(const atom_t &a, const atom_t &b) {
    return a.element == b.element && a.isotope == b.isotope && a.formal_charge == b.formal_charge &&
           a.explicit_h == b.explicit_h && a.h_count == b.h_count && a.aromatic == b.aromatic &&
           a.chirality == 0 && b.chirality == 0;
}

// Atoms that are interchangeable for certain, so that trying one of them
// stands for all: terminal atoms with the same properties and the same bond
// on one neighbour (the fluorines of CF3, the methyls of tert-butyl), and
// lone atoms with the same properties (the ions of a salt, waters).  Each
// atom's group is named by its lowest atom index.  Only the groups of
// terminal atoms that share their tie key with another atom (`tied`) are
// looked for: the others start in cells of their own, where no group is
// ever read.
void find_twins(tie_search &s, const int32_t *tied) {
    const molecule_t *mol = s.mol;
    const int32_t n = s.n;
    for (int32_t i = 0; i < n; ++i) s.twin_rep[i] = i;
    for (int32_t v = 0; v < n; ++v) {
        if (!tied[v] || listed_degree(mol->atoms[v]) != 1) continue;
        const int32_t p = mol->atoms[v].neighbors[0];
        if (p < 0 || p >= n) continue;
        const atom_t &centre = mol->atoms[p];
        int32_t terminal[MAX_NEIGHBORS];
        int32_t bond_of[MAX_NEIGHBORS];
        int32_t count = 0;
        for (int32_t slot = 0; slot < listed_degree(centre); ++slot) {
            int32_t u = centre.neighbors[slot];
            int32_t b = centre.neighbor_bonds[slot];
            if (u < 0 || u >= n || b < 0 || b >= mol->bond_count) continue;
            const atom_t &atom = mol->atoms[u];
            if (listed_degree(atom) != 1 || atom.neighbors[0] != p || mol->bonds[b].direction != 0) continue;
            terminal[count] = u;
            bond_of[count] = b;
            ++count;
        }
        // The group of v is named by its lowest-index equal.
        for (int32_t i = 0; i < count; ++i) {
            if (terminal[i] != v) continue;
            for (int32_t j = 0; j < count; ++j)
                if (same_twin_properties(mol->atoms[v], mol->atoms[terminal[j]]) &&
                    mol->bonds[bond_of[i]].type == mol->bonds[bond_of[j]].type)
                    s.twin_rep[v] = std::min(s.twin_rep[v], terminal[j]);
        }
    }
    int32_t lone = 0;
    for (int32_t i = 0; i < n; ++i)
        if (listed_degree(mol->atoms[i]) == 0 && mol->atoms[i].chirality == 0) s.candidate[lone++] = i;
    auto properties = [mol](int32_t i) {
        const atom_t &a = mol->atoms[i];
        return std::make_tuple(a.element, a.isotope, a.formal_charge, a.explicit_h, a.h_count, a.aromatic);
    };
    std::sort(s.candidate, s.candidate + lone, [&](int32_t a, int32_t b) {
        auto pa = properties(a);
        auto pb = properties(b);
        return pa != pb ? pa < pb : a < b;
    });
    for (int32_t k = 1; k < lone; ++k)
        if (properties(s.candidate[k]) == properties(s.candidate[k - 1]))
            s.twin_rep[s.candidate[k]] = s.twin_rep[s.candidate[k - 1]];
}

// Size of the smallest cycle through `root` (breadth-first, up to
// CYCLE_SEARCH_DEPTH bonds out), or 2 * CYCLE_SEARCH_DEPTH + 2 when there is
// none that small.  Uses orbit (distance), mark (branch) and candidate
// (queue); leaves the distances reset.
int32_t smallest_cycle(tie_search &s, int32_t root, int64_t &budget) {
    const molecule_t *mol = s.mol;
    constexpr int32_t NONE = 2 * CYCLE_SEARCH_DEPTH + 2;
    int32_t *distance = s.orbit;
    int32_t *branch = s.mark;
    int32_t *queue = s.candidate;
    int32_t head = 0;
    int32_t tail = 0;
    int32_t best = NONE;
    distance[root] = 0;
    branch[root] = -1;
    queue[tail++] = root;
    // Whole distance levels are searched, so that the work done (which the
    // caller bounds) depends on the graph alone.
    int32_t level = 0;
    while (head < tail) {
        int32_t x = queue[head++];
        if (distance[x] > level) {
            level = distance[x];
            if (best <= 2 * level) break;
        }
        const atom_t &atom = mol->atoms[x];
        for (int32_t slot = 0; slot < listed_degree(atom); ++slot) {
            int32_t y = atom.neighbors[slot];
            if (y < 0 || y >= s.n || y == root) continue;
            --budget;
            if (distance[y] < 0) {
                if (distance[x] == CYCLE_SEARCH_DEPTH) continue;
                distance[y] = distance[x] + 1;
                branch[y] = x == root ? y : branch[x];
                queue[tail++] = y;
            } else if (x != root && branch[y] != branch[x]) {
                best = std::min(best, distance[x] + distance[y] + 1);
            }
        }
    }
    for (int32_t k = 0; k < tail; ++k) distance[queue[k]] = -1;
    return best;
}

// The first ordered partition: the runs of equal tie keys, each split by
// the smallest cycle through its atoms (unless those would cost too much,
// then the runs stay as they are); every cell is queued for refinement.
void initial_partition(tie_search &s, const canon_tie_key *keys, const int32_t *cycle_bonds) {
    const int32_t n = s.n;
    for (int32_t p = 0; p < n; ++p) {
        s.lab[p] = keys[p].atom;
        s.pos[keys[p].atom] = p;
        s.level[p] = (p == 0 || !same_tie_key(keys[p - 1], keys[p])) ? 0 : -1;
    }
    // Cycle keys for the tied atoms on cycles, within a work bound that
    // depends only on the graph, so that using them or not never depends
    // on atom order.
    uint64_t *cycle_key = s.key;  // zero; cleared again below
    for (int32_t i = 0; i < n; ++i) s.orbit[i] = -1;
    int64_t budget = 64 * static_cast<int64_t>(n) + 65536;
    bool any = false;
    for (int32_t p = 0; p < n && budget >= 0; ++p) {
        const bool tied = s.level[p] < 0 || (p + 1 < n && s.level[p + 1] < 0);
        if (!tied || cycle_bonds[s.lab[p]] < 2) continue;
        cycle_key[s.lab[p]] = static_cast<uint64_t>(smallest_cycle(s, s.lab[p], budget));
        any = true;
    }
    if (budget < 0) any = false;
    if (any) {
        for (int32_t p = 0; p < n;) {
            int32_t q = p + 1;
            while (q < n && s.level[q] < 0) ++q;
            if (q - p > 1) {
                std::sort(s.lab + p, s.lab + q, [cycle_key](int32_t a, int32_t b) {
                    return cycle_key[a] != cycle_key[b] ? cycle_key[a] < cycle_key[b] : a < b;
                });
                for (int32_t r = p; r < q; ++r) {
                    s.pos[s.lab[r]] = r;
                    if (r > p && cycle_key[s.lab[r]] != cycle_key[s.lab[r - 1]]) s.level[r] = 0;
                }
            }
            p = q;
        }
    }
    for (int32_t i = 0; i < n; ++i) cycle_key[i] = 0;
    restore(s, 0);
    for (int32_t p = 0; p < n; p = s.cell_end[p]) queue_push(s, p);
}

int32_t find_root(int32_t *parent, int32_t a) {
    while (parent[a] != a) {
        parent[a] = parent[parent[a]];
        a = parent[a];
    }
    return a;
}

void unite(int32_t *parent, int32_t a, int32_t b) {
    a = find_root(parent, a);
    b = find_root(parent, b);
    if (a == b) return;
    if (a < b) parent[b] = a;
    else parent[a] = b;
}

bool fixes_path(const tie_search &s, const int32_t *gamma, int32_t path_length) {
    for (int32_t i = 0; i < path_length; ++i)
        if (gamma[s.path[i]] != s.path[i]) return false;
    return true;
}

int32_t automorphism_count(const tie_search &s) { return s.move_starts.count - 1; }

// The next child of node `depth`: the lowest atom index above the last one
// tried that is the lowest of its orbit, the orbits being those of the
// interchangeable groups and of the automorphisms found so far that fix
// every atom individualized above the node.  -1 when none is left.
int32_t next_candidate(tie_search &s, int32_t depth) {
    search_node &node = s.nodes[depth];
    if (node.twin_split) return node.chosen == -1 ? TWIN_CHILD : -1;
    const int32_t xs = node.cell;
    const int32_t xe = s.cell_end[xs];
    if (node.chosen == -1) {
        // The lowest index of the cell is the lowest of its orbit, whatever
        // the orbits are.
        int32_t lowest = s.lab[xs];
        for (int32_t p = xs + 1; p < xe; ++p) lowest = std::min(lowest, s.lab[p]);
        s.work += xe - xs;
        return lowest;
    }
    int32_t *parent = s.orbit;
    for (int32_t p = xs; p < xe; ++p) parent[s.lab[p]] = s.lab[p];
    ++s.stamp;
    for (int32_t p = xs; p < xe; ++p) {
        int32_t a = s.lab[p];
        int32_t g = s.twin_rep[a];
        if (s.mark[g] != s.stamp) {
            s.mark[g] = s.stamp;
            s.mark_value[g] = a;
        } else {
            unite(parent, a, s.mark_value[g]);
        }
    }
    // Automorphisms that fix every atom of the path and keep the cell.
    ++s.stamp;
    for (int32_t i = 0; i < node.path_length; ++i) s.path_mark[s.path[i]] = s.stamp;
    s.work += node.path_length;
    for (int32_t k = 0; k < automorphism_count(s); ++k) {
        const int32_t *begin = s.moves.data + s.move_starts.data[k];
        const int32_t *end = s.moves.data + s.move_starts.data[k + 1];
        s.work += end - begin;
        bool usable = true;
        for (const int32_t *m = begin; m < end && usable; m += 2)
            usable = s.path_mark[m[0]] != s.stamp && (s.cell[m[0]] != xs || s.cell[m[1]] == xs);
        if (!usable) continue;
        for (const int32_t *m = begin; m < end; m += 2)
            if (s.cell[m[0]] == xs) unite(parent, m[0], m[1]);
    }
    ++s.stamp;
    for (int32_t p = xs; p < xe; ++p) {
        int32_t a = s.lab[p];
        int32_t r = find_root(parent, a);
        if (s.mark[r] != s.stamp || a < s.mark_value[r]) {
            s.mark[r] = s.stamp;
            s.mark_value[r] = a;
        }
    }
    int32_t next = -1;
    for (int32_t p = xs; p < xe; ++p) {
        int32_t a = s.lab[p];
        if (a > node.chosen && s.mark_value[find_root(parent, a)] == a && (next < 0 || a < next)) next = a;
    }
    s.work += 3 * (xe - xs);
    return next;
}

// Whether gamma maps the molecule onto itself: packed invariants, listed
// neighbours and bond labels.
bool is_automorphism(tie_search &s, const int32_t *gamma) {
    const molecule_t *mol = s.mol;
    const int32_t n = s.n;
    ++s.stamp;
    s.work += 4 * static_cast<int64_t>(n);
    for (int32_t u = 0; u < n; ++u) {
        int32_t v = gamma[u];
        if (v < 0 || v >= n || s.mark[v] == s.stamp) return false;
        s.mark[v] = s.stamp;
    }
    for (int32_t u = 0; u < n; ++u) {
        const atom_t &a = mol->atoms[u];
        const atom_t &b = mol->atoms[gamma[u]];
        if (s.initial[u] != s.initial[gamma[u]] || listed_degree(a) != listed_degree(b)) return false;
        for (int32_t i = 0; i < listed_degree(a); ++i) {
            int32_t w = a.neighbors[i];
            if (w < 0 || w >= n) return false;
            int32_t label = refine_bond_label(mol, a.neighbor_bonds[i]);
            bool found = false;
            for (int32_t j = 0; j < listed_degree(b) && !found; ++j)
                found = b.neighbors[j] == gamma[w] && refine_bond_label(mol, b.neighbor_bonds[j]) == label;
            if (!found) return false;
        }
    }
    return true;
}

// Keeps an automorphism for pruning while the store has room; false only
// when memory runs out.
bool keep_automorphism(tie_search &s, const int32_t *gamma) {
    size_t moved = 0;
    for (int32_t u = 0; u < s.n; ++u)
        if (gamma[u] != u) ++moved;
    if (moved == 0 || static_cast<size_t>(s.moves.count) + 2 * static_cast<size_t>(moved) > AUTOMORPHISM_ENTRIES) return true;
    for (int32_t u = 0; u < s.n; ++u)
        if (gamma[u] != u && (!s.moves.push(u) || !s.moves.push(gamma[u]))) return false;
    return s.move_starts.push(s.moves.count);
}

int compare_text(const char *a, size_t a_length, const char *b, size_t b_length) {
    int c = std::memcmp(a, b, std::min(a_length, b_length));
    if (c != 0) return c;
    return a_length < b_length ? -1 : (a_length > b_length ? 1 : 0);
}

// The current leaf's text and the atoms in the order it writes them.
struct leaf_text {
    const char *text;
    size_t length;
    const int32_t *output;
};

bool store_leaf(tie_search &s, leaf_record &leaf, int32_t depth, const leaf_text &current) {
    if (!leaf_text_fits(leaf, current.length)) return false;
    std::memcpy(leaf.text->data(), current.text, current.length);
    leaf.length = current.length;
    std::memcpy(leaf.lab, s.lab, sizeof(int32_t) * static_cast<size_t>(s.n));
    std::memcpy(leaf.output, current.output, sizeof(int32_t) * static_cast<size_t>(s.n));
    for (int32_t d = 0; d < depth; ++d) leaf.choice[d] = s.nodes[d].chosen;
    leaf.depth = depth;
    leaf.present = true;
    return true;
}

// A leaf whose text equals that of `other`: the rank correspondence or the
// text-position correspondence of the two is an automorphism when it maps
// the graph onto itself (equal texts already show that every mark written
// corresponds).  Kept for pruning; returns the depth to go back to when it
// also proves the rest of the current subtree repeats one already searched,
// -1 when it does not, -2 when memory runs out.
// `mapped`: leaf_is_image has shown the rank correspondence to be an
// automorphism; the check is then only counted as work.
int32_t learn_automorphism(tie_search &s, const leaf_record &other, int32_t depth, const int32_t *output,
                           bool mapped) {
    int32_t common = 0;
    while (common < depth && common < other.depth && other.choice[common] == s.nodes[common].chosen) ++common;
    if (common >= depth || common >= other.depth) return -1;
    int32_t *gamma = s.candidate;
    // Ranks: the two leaves share the partition down to `common`, so the
    // rank correspondence fixes every atom chosen above and maps the
    // other's choice there onto ours.
    for (int32_t r = 0; r < s.n; ++r) gamma[other.lab[r]] = s.lab[r];
    if (mapped) s.work += 4 * static_cast<int64_t>(s.n);
    if (mapped || is_automorphism(s, gamma)) return keep_automorphism(s, gamma) ? common : -2;
    for (int32_t i = 0; i < s.n; ++i) gamma[other.output[i]] = output[i];
    if (!is_automorphism(s, gamma)) return -1;
    if (!keep_automorphism(s, gamma)) return -2;
    if (!fixes_path(s, gamma, s.nodes[common].path_length)) return -1;
    const int32_t ours = s.nodes[common].chosen;
    const int32_t theirs = other.choice[common];
    if (ours < 0 || theirs < 0 || gamma[theirs] != ours) return -1;
    return common;
}

// Whether the writer's text of a discrete partition is told by the written
// fields alone: no aromatic bonds written as single (their choice follows
// the perceived ring set), no double-bond marks (placed from the configured
// bonds' reference atoms), and a graph whose neighbour lists are simple and
// agree with each other.  Chirality marks follow each centre's reference
// order, so a map may move no centre and no neighbour of one.
bool texts_follow_symmetry(const tie_search &s) {
    const molecule_t *mol = s.mol;
    if (writer_writes_aromatic_as_single(mol)) return false;
    if (s.options.write_stereo)
        for (int32_t b = 0; b < mol->bond_count; ++b)
            if (mol->bonds[b].config != 0) return false;
    // Each entry must name a bond between the atom and the neighbour, no
    // neighbour twice.  An atom then lists a bond at most once and only at
    // its ends, so entries that number twice the bonds list every bond at
    // both ends; any other number has each entry looked for at the
    // neighbour.
    int64_t entries = 0;
    for (int32_t u = 0; u < s.n; ++u) {
        const atom_t &a = mol->atoms[u];
        if (a.degree < 0 || a.degree > MAX_NEIGHBORS) return false;
        for (int32_t i = 0; i < a.degree; ++i) {
            const int32_t w = a.neighbors[i];
            const int32_t bond = a.neighbor_bonds[i];
            if (w < 0 || w >= s.n || w == u || bond < 0 || bond >= mol->bond_count) return false;
            const bond_t &b = mol->bonds[bond];
            if (!((b.atom_a == u && b.atom_b == w) || (b.atom_a == w && b.atom_b == u))) return false;
            for (int32_t j = 0; j < i; ++j)
                if (a.neighbors[j] == w) return false;
        }
        entries += a.degree;
    }
    if (entries == 2 * static_cast<int64_t>(mol->bond_count)) return true;
    for (int32_t u = 0; u < s.n; ++u) {
        const atom_t &a = mol->atoms[u];
        for (int32_t i = 0; i < a.degree; ++i) {
            const atom_t &other = mol->atoms[a.neighbors[i]];
            bool listed_back = false;
            for (int32_t j = 0; j < listed_degree(other) && !listed_back; ++j)
                listed_back = other.neighbors[j] == u && other.neighbor_bonds[j] == a.neighbor_bonds[i];
            if (!listed_back) return false;
        }
    }
    return true;
}

bool same_written_atom(const tie_search &s, int32_t u, int32_t v) {
    const atom_t &a = s.mol->atoms[u];
    const atom_t &b = s.mol->atoms[v];
    if (s.options.write_stereo && (a.chirality != 0 || b.chirality != 0)) return false;
    if (s.options.write_atom_maps && a.atom_map != b.atom_map) return false;
    return s.initial[u] == s.initial[v] && a.element == b.element && a.isotope == b.isotope &&
           a.formal_charge == b.formal_charge && a.explicit_h == b.explicit_h && a.h_count == b.h_count &&
           a.aromatic == b.aromatic && a.degree == b.degree;
}

// Whether the rank correspondence from `other` to the current leaf maps
// every written atom field and every bond type onto its own, and moves no
// chirality centre or neighbour of one.  The writer then takes, step for
// step, the image of every choice it took for `other`: the text is the
// same, and its order the image of other's.  Atoms the map keeps in place
// need no check: their bonds to moved atoms are checked from the moved
// side, and every other bond stays where it is.  Fills image and
// image_output; adds nothing to the search's work, so the work bound is
// spent the same whether a text is written or not.
bool leaf_is_image(tie_search &s, const leaf_record &other) {
    const molecule_t *mol = s.mol;
    int32_t *gamma = s.image;
    for (int32_t r = 0; r < s.n; ++r) gamma[other.lab[r]] = s.lab[r];
    for (int32_t u = 0; u < s.n; ++u) {
        const int32_t v = gamma[u];
        if (v == u) continue;
        if (!same_written_atom(s, u, v)) return false;
        const atom_t &a = mol->atoms[u];
        const atom_t &b = mol->atoms[v];
        for (int32_t i = 0; i < a.degree; ++i) {
            const int32_t w = a.neighbors[i];
            if (s.options.write_stereo && gamma[w] == w && mol->atoms[w].chirality != 0) return false;
            const int32_t type = mol->bonds[a.neighbor_bonds[i]].type;
            bool found = false;
            for (int32_t j = 0; j < b.degree && !found; ++j)
                found = b.neighbors[j] == gamma[w] && mol->bonds[b.neighbor_bonds[j]].type == type;
            if (!found) return false;
        }
    }
    for (int32_t i = 0; i < s.n; ++i) s.image_output[i] = gamma[other.output[i]];
    return true;
}

// Ranks the atoms as the current discrete partition says and compares the
// text with the best so far.  Returns -2 on an allocation failure, -3 when
// the writer could not write the molecule, else the depth to go back to
// (-1: the leaf's parent).
int32_t evaluate_leaf(tie_search &s, int32_t depth) {
    molecule_t *mol = s.mol;
    leaf_text current{};
    const leaf_record *image_of = nullptr;
    if (s.first.present && s.images_write_alike < 0) s.images_write_alike = texts_follow_symmetry(s) ? 1 : 0;
    if (s.images_write_alike > 0 && s.first.present) {
        if (leaf_is_image(s, s.best)) image_of = &s.best;
        else if (s.best_replaced && leaf_is_image(s, s.first)) image_of = &s.first;
    }
    if (image_of != nullptr) {
        current = {image_of->text->data(), image_of->length, s.image_output};
    } else {
        for (int32_t p = 0; p < s.n; ++p) mol->atoms[s.lab[p]].canon_rank = p;
        s.writer->order = s.lab;
        if (writer_run(s.writer) != 0 || s.writer->output_order_count != s.n) return -3;
        current = {s.writer->buffer, s.writer->length, s.writer->output_order};
    }
    ++s.leaves;
    s.work += 2 * static_cast<int64_t>(s.n) + static_cast<int64_t>(current.length);
    if (!s.first.present) {
        if (!store_leaf(s, s.first, depth, current) || !store_leaf(s, s.best, depth, current)) return -2;
        return -1;
    }
    const int c = compare_text(current.text, current.length, s.best.text->data(), s.best.length);
    if (c < 0) {
        if (!store_leaf(s, s.best, depth, current)) return -2;
        s.best_replaced = true;
        return -1;
    }
    int32_t back = -1;
    if (c == 0) back = learn_automorphism(s, s.best, depth, current.output, image_of == &s.best);
    if (back == -1 && s.best_replaced &&
        compare_text(current.text, current.length, s.first.text->data(), s.first.length) == 0)
        back = learn_automorphism(s, s.first, depth, current.output, image_of == &s.first);
    return back;
}

void open_node(tie_search &s, int32_t depth, int32_t from, int32_t path_length) {
    search_node &node = s.nodes[depth];
    node.cell = first_tied_cell(s, from);
    node.chosen = -1;
    node.path_length = path_length;
    node.twin_split = node.cell >= 0 && is_twin_cell(s, node.cell);
    if (node.cell >= 0) s.work += s.cell_end[node.cell] - node.cell;
}

// The individualization search over the refined root partition.  0, or -2
// when memory runs out.  Leaves the best ranking in s.best (or, when the
// writer cannot write the molecule, the first complete ranking in s.lab).
int run_search(tie_search &s) {
    int32_t depth = 0;
    open_node(s, 0, 0, 0);
    if (s.nodes[0].cell < 0) return 0;
    for (;;) {
        search_node &node = s.nodes[depth];
        if (node.cell < 0) {
            int32_t back = evaluate_leaf(s, depth);
            if (back == -2) return -2;
            if (back == -3) {
                s.truncated = 1;  // no texts to compare: keep this ranking
                return 0;
            }
            if (back < 0) back = depth - 1;
            if (back < 0) return 0;
            restore(s, back);
            depth = back;
            continue;
        }
        int32_t next = next_candidate(s, depth);
        if (next == -1) {
            if (depth == 0) return 0;
            restore(s, depth - 1);
            --depth;
            continue;
        }
        if (s.first.present && (s.leaves >= CANON_SEARCH_RANKINGS || s.work > s.budget)) {
            s.truncated = 1;
            return 0;
        }
        int32_t path_length = node.path_length;
        node.chosen = next;
        if (next == TWIN_CHILD) {
            split_by_index(s, node.cell, depth + 1, path_length);
        } else {
            s.path[path_length++] = next;
            individualize(s, next, depth + 1);
        }
        refine(s, depth + 1);
        if (!s.first.present && s.work > s.budget) {
            // Past the bound before any complete ranking: every tied cell
            // is split in atom index order.
            s.truncated = 1;
            for (int32_t p = 0; p < s.n; p = s.cell_end[p])
                if (s.cell_end[p] - p > 1) split_by_index(s, p, depth + 1, path_length);
            s.queue_count = 0;
            s.queue_head = 0;
            for (int32_t p = 0; p < s.n; ++p) s.queued[p] = 0;
            open_node(s, depth + 1, 0, path_length);
            depth = depth + 1;
            int32_t back = evaluate_leaf(s, depth);
            if (back == -2) return -2;
            return 0;
        }
        open_node(s, depth + 1, node.cell, path_length);
        ++depth;
    }
}

// Ties the keys left: exact refinement, then the search.  The final ranks
// go into the atoms.  0, or -2 when memory runs out.
int break_remaining_ties(canon_state *state, const canon_tie_key *keys) {
    molecule_t *mol = state->molecule;
    tie_search s{};
    s.mol = mol;
    s.n = mol->atom_count;
    if (!search_allocate(s, fits_scratch(s.n, state->scratch_limit))) return -2;
    heap_array<int32_t> cycle_bonds_found;
    const int32_t *cycle_bonds = state->cycle_bonds;
    if (!state->cycle_bonds_known || state->atom_count != s.n) {
        if (!cycle_bonds_found.allocate(static_cast<size_t>(s.n)) ||
            canon_cycle_bond_counts(mol, cycle_bonds_found.data(), 0) != 0)
            return -2;
        cycle_bonds = cycle_bonds_found.data();
    }
    if (cycle_bonds == state->cycle_bonds) std::copy(state->initial_invariants, state->initial_invariants + s.n, s.initial);
    else
        for (int32_t i = 0; i < s.n; ++i) s.initial[i] = canon_atom_invariant(&mol->atoms[i], cycle_bonds[i]);
    s.budget = int64_t{8} * CANON_SEARCH_RANKINGS * (static_cast<int64_t>(s.n) + 8);
    // Whether each atom shares its tie key with another (in s.mark, which
    // holds stamps only from the search on).
    for (int32_t p = 0; p < s.n; ++p)
        s.mark[keys[p].atom] = (p > 0 && same_tie_key(keys[p - 1], keys[p])) ||
                               (p + 1 < s.n && same_tie_key(keys[p], keys[p + 1]));
    find_twins(s, s.mark);
    initial_partition(s, keys, cycle_bonds);
    for (int32_t i = 0; i < s.n; ++i) s.mark[i] = 0;  // from here on it holds stamps
    refine(s, 0);

    writer_options options = writer_options_canonical;
    options.write_stereo = state->options.preserve_stereo;
    options.write_isotopes = state->options.use_isotopes;
    // The search writes the molecule once per complete ranking.  The old
    // canonical order is set aside meanwhile: the writer reads only the
    // ranks, which never tie here.
    int32_t *old_order = mol->canon_order;
    mol->canon_order = nullptr;
    mol->is_canonical = 1;  // chirality marks follow the written order
    s.writer = writer_borrow(mol, &options);
    s.options = options;
    s.images_write_alike = -1;
    int status = s.writer == nullptr ? -2 : run_search(s);
    writer_give_back(s.writer);
    mol->canon_order = old_order;
    mol->is_canonical = 0;
    if (status != 0) return status;
    const int32_t *final_lab = s.best.present ? s.best.lab : s.lab;
    for (int32_t p = 0; p < s.n; ++p) mol->atoms[final_lab[p]].canon_rank = p;
    if (s.best.present) {
        // Kept so that the canonical text need not be written once more:
        // the ranking it was written for is the final one.
        auto *text = static_cast<char *>(std::malloc(s.best.length + 1));
        if (text != nullptr) {
            std::memcpy(text, s.best.text->data(), s.best.length);
            text[s.best.length] = '\0';
            state->search_text = text;
            state->search_text_length = s.best.length;
        }
    }
    state->search_rankings = s.leaves;
    state->search_truncated = s.truncated;
    return 0;
}

}  // namespace

int32_t canon_bond_code(const molecule_t *mol, int32_t bond) {
    return mol == nullptr ? 1 : bond_code(mol, bond);
}

int canon_cycle_bond_counts(const molecule_t *mol, int32_t *counts, int32_t scratch_limit) {
    if (mol == nullptr || counts == nullptr) return -1;
    const int32_t n = mol->atom_count;
    if (n <= 0) return 0;
    working_array<int32_t> entry, low, stack;
    working_array<uint8_t> slot;
    thread_scratch *scratch = scratch_block();
    const int32_t limit = fits_scratch(n, scratch_limit) ? SCRATCH_ATOMS : 0;
    if (!entry.acquire(scratch->canon_dfs_entry, limit, n) || !low.acquire(scratch->canon_dfs_low, limit, n) ||
        !stack.acquire(scratch->canon_dfs_stack, limit, n) || !slot.acquire(scratch->canon_dfs_slot, limit, n))
        return -2;
    // counts[] adds up each atom's valid listed neighbours (as the scan
    // meets them) less its bridges, then is cut at zero.
    for (int32_t i = 0; i < n; ++i) {
        entry[i] = -1;
        counts[i] = 0;
    }
    int32_t time = 0;
    for (int32_t root = 0; root < n; ++root) {
        if (entry[root] >= 0) continue;
        int32_t top = 0;
        stack[top++] = root;
        entry[root] = low[root] = time++;
        slot[root] = 0;
        while (top > 0) {
            const int32_t v = stack[top - 1];
            const int32_t parent = top >= 2 ? stack[top - 2] : -1;
            const atom_t &atom = mol->atoms[v];
            const int32_t degree = listed_degree(atom);
            int32_t next = slot[v];
            int32_t valid = 0;
            bool descended = false;
            while (next < degree) {
                const int32_t w = atom.neighbors[next++];
                if (w < 0 || w >= n || w == v) continue;
                ++valid;
                if (w == parent) continue;
                if (entry[w] < 0) {
                    entry[w] = low[w] = time++;
                    slot[w] = 0;
                    stack[top++] = w;
                    descended = true;
                    break;
                }
                low[v] = std::min(low[v], entry[w]);
            }
            slot[v] = static_cast<uint8_t>(next);
            counts[v] += valid;
            if (descended) continue;
            --top;
            if (parent < 0) continue;
            low[parent] = std::min(low[parent], low[v]);
            if (low[v] > entry[parent]) {
                --counts[parent];
                for (int32_t k = 0; k < degree; ++k)
                    if (atom.neighbors[k] == parent) --counts[v];
            }
        }
    }
    for (int32_t i = 0; i < n; ++i) counts[i] = std::max(0, counts[i]);
    return 0;
}

uint64_t canon_atom_invariant(const atom_t *atom, int32_t cycle_bonds) {
    auto low8 = [](int64_t v) { return static_cast<uint64_t>(v) & 0xFF; };
    const uint64_t degree = low8(atom->degree);
    const uint64_t hydrogens = atom->h_count < 0 ? 0 : low8(atom->h_count);
    const uint64_t charge = low8(static_cast<int64_t>(atom->formal_charge) + 128);
    const uint64_t element = low8(atom->element);
    const uint64_t isotope = atom->isotope > 0 ? low8(atom->isotope) : 0;
    const uint64_t ring = cycle_bonds > 1 ? low8(cycle_bonds - 1) : 0;
    const uint64_t aromatic = atom->aromatic ? 1 : 0;
    return degree << 56 | hydrogens << 48 | charge << 40 | element << 32 | isotope << 24 | ring << 16 |
           aromatic << 8;
}

canon_state *canon_state_new(molecule_t *mol, const canon_options_t *options) {
    if (mol == nullptr) return nullptr;
    auto *state = static_cast<canon_state *>(std::calloc(1, sizeof(canon_state)));
    if (state == nullptr) return nullptr;
    state->molecule = mol;
    state->options = options != nullptr ? *options : CANON_OPTIONS_DEFAULT;
    state->scratch_limit = SCRATCH_ATOMS;
    if (!fit_state(state, mol->atom_count)) {
        std::free(state);
        return nullptr;
    }
    return state;
}

void canon_state_free(canon_state *state) {
    if (state == nullptr) return;
    std::free(state->invariants);  // the block of all five arrays
    std::free(state->search_text);
    std::free(state);
}

int canon_compute_invariants(canon_state *state) {
    if (state == nullptr || state->molecule == nullptr) return -1;
    molecule_t *mol = state->molecule;
    if (!mol->rings_perceived) {
        int status = molecule_find_rings(mol);
        if (status != 0) {
            set_error(state, "Failed to find rings");
            return status;
        }
    }
    const int32_t n = mol->atom_count;
    if (n <= 0) return 0;
    working_array<int32_t> cycle_bonds;
    const int32_t limit = fits_scratch(n, state->scratch_limit) ? SCRATCH_ATOMS : 0;
    if (!cycle_bonds.acquire(scratch_block()->canon_cycle_bonds, limit, n) ||
        canon_cycle_bond_counts(mol, cycle_bonds.data, state->scratch_limit) != 0) {
        set_error(state, "Failed to find rings");
        return -2;
    }
    for (int32_t i = 0; i < n; ++i) mol->atoms[i].invariant = canon_atom_invariant(&mol->atoms[i], cycle_bonds[i]);
    for (int32_t i = 0; i < n && i < state->atom_count; ++i) state->invariants[i] = mol->atoms[i].invariant;
    if (n == state->atom_count) {
        std::copy(cycle_bonds.data, cycle_bonds.data + n, state->cycle_bonds);
        for (int32_t i = 0; i < n; ++i) state->initial_invariants[i] = mol->atoms[i].invariant;
        state->cycle_bonds_known = 1;
    }
    return 0;
}

int32_t canon_count_classes(const molecule_t *mol, int32_t scratch_limit) {
    if (mol == nullptr || mol->atom_count <= 0) return 0;
    working_array<uint64_t> sorted;
    const int32_t limit = fits_scratch(mol->atom_count, scratch_limit) ? SCRATCH_ATOMS : 0;
    if (!sorted.acquire(scratch_block()->canon_sorted, limit, mol->atom_count)) return 0;
    return count_distinct(mol, sorted.data);
}

int32_t canon_refine_round(molecule_t *mol, int32_t scratch_limit) {
    if (mol == nullptr || mol->atom_count <= 0) return 0;
    const int32_t before = canon_count_classes(mol, scratch_limit);
    working_array<uint64_t> next;
    const int32_t limit = fits_scratch(mol->atom_count, scratch_limit) ? SCRATCH_ATOMS : 0;
    if (!next.acquire(scratch_block()->canon_invariants, limit, mol->atom_count)) return -1;
    refine_into(mol, next.data);
    return canon_count_classes(mol, scratch_limit) - before;
}

int canon_refined_invariants(const molecule_t *mol, uint64_t *values) {
    if (mol == nullptr || values == nullptr) return -1;
    const int32_t n = mol->atom_count;
    if (n <= 0) return 0;
    heap_array<int32_t> cycle_bonds;
    if (!cycle_bonds.allocate(static_cast<size_t>(n)) || canon_cycle_bond_counts(mol, cycle_bonds.data(), 0) != 0)
        return -2;
    for (int32_t i = 0; i < n; ++i)
        values[i] = canon_atom_invariant(&mol->atoms[i], cycle_bonds[static_cast<size_t>(i)]);
    return refine_values(mol, values, n) == 0 ? 0 : -2;
}

uint64_t canon_neighbor_hash(const molecule_t *mol, int32_t atom) {
    if (mol == nullptr || atom < 0 || atom >= mol->atom_count) return 0;
    const atom_t &a = mol->atoms[atom];
    uint64_t values[MAX_NEIGHBORS];
    int32_t count = 0;
    for (int32_t s = 0; s < listed_degree(a); ++s) {
        int32_t w = a.neighbors[s];
        if (w < 0 || w >= mol->atom_count) continue;
        values[count++] = neighbor_value(mol->atoms[w].invariant,
                                         static_cast<uint64_t>(bond_code(mol, a.neighbor_bonds[s])));
    }
    insertion_sort(values, count);
    uint64_t h = 0;
    for (int32_t k = 0; k < count; ++k) h = combine(h, values[k]);
    return h;
}

uint64_t canon_extended_hash(const molecule_t *mol, int32_t atom) {
    if (mol == nullptr || atom < 0 || atom >= mol->atom_count) return 0;
    // The atom, its neighbours and theirs: at most 1 + 10 * (1 + 10) values,
    // all of them sorted so that neighbour-list order plays no part.
    uint64_t values[1 + MAX_NEIGHBORS * (1 + MAX_NEIGHBORS)];
    int32_t count = 0;
    const atom_t &a = mol->atoms[atom];
    values[count++] = a.invariant;
    for (int32_t s = 0; s < listed_degree(a); ++s) {
        int32_t w = a.neighbors[s];
        if (w < 0 || w >= mol->atom_count) continue;
        const atom_t &b = mol->atoms[w];
        values[count++] = b.invariant;
        for (int32_t t = 0; t < listed_degree(b); ++t) {
            int32_t x = b.neighbors[t];
            if (x < 0 || x >= mol->atom_count || x == atom) continue;
            values[count++] = mol->atoms[x].invariant;
        }
    }
    // A drug-like atom has a dozen such values: insertion sort is quicker there.
    if (count <= 24) {
        insertion_sort(values, count);
    } else {
        std::sort(values, values + count);
    }
    uint64_t h = 0;
    for (int32_t k = 0; k < count; ++k) h = combine(h, values[k]);
    return h;
}

int canon_break_ties(canon_state *state) {
    if (state == nullptr || state->molecule == nullptr) return -1;
    molecule_t *mol = state->molecule;
    const int32_t n = mol->atom_count;
    if (n <= 0) return -1;
    state->search_rankings = 0;
    state->search_truncated = 0;
    std::free(state->search_text);
    state->search_text = nullptr;
    state->search_text_length = 0;
    thread_scratch *scratch = scratch_block();
    const bool small = fits_scratch(n, state->scratch_limit);

    // Ranks by invariant alone: each atom takes the position of the first
    // atom of its run of equal invariants.
    heap_array<canon_value_pair> heap_pairs;
    canon_value_pair *pairs = scratch->canon_records.value_pairs;
    if (!small) {
        if (!heap_pairs.allocate(static_cast<size_t>(n))) return -2;
        pairs = heap_pairs.data();
    }
    for (int32_t i = 0; i < n; ++i) pairs[i] = {i, mol->atoms[i].invariant};
    sort_records(pairs, n);
    int32_t classes = 0;
    int32_t run_start = 0;
    for (int32_t p = 0; p < n; ++p) {
        if (p == 0 || pairs[p].value != pairs[p - 1].value) {
            run_start = p;
            ++classes;
        }
        mol->atoms[pairs[p].atom].canon_rank = run_start;
    }
    if (classes == n) return 0;
    // An atom whose invariant no other atom shares already has its place in
    // the order of the tie keys, which compare invariants first: its
    // neighbourhood hashes decide nothing, so they are left at zero.  Such
    // atoms are marked here by a negative rank (every rank is written again
    // below).
    for (int32_t p = 0; p < n; ++p)
        if ((p == 0 || pairs[p].value != pairs[p - 1].value) && (p + 1 == n || pairs[p + 1].value != pairs[p].value))
            mol->atoms[pairs[p].atom].canon_rank = -1;

    heap_array<canon_tie_key> heap_keys;
    canon_tie_key *keys = scratch->canon_records.tie_keys;  // the pairs are done with
    if (!small) {
        if (!heap_keys.allocate(static_cast<size_t>(n))) return -2;
        keys = heap_keys.data();
    }
    for (int32_t i = 0; i < n; ++i) {
        const bool unique = mol->atoms[i].canon_rank < 0;
        keys[i] = {i, mol->atoms[i].invariant, unique ? 0 : canon_neighbor_hash(mol, i),
                   unique ? 0 : canon_extended_hash(mol, i), mol->atoms[i].degree};
    }
    sort_records(keys, n);
    bool tied = false;
    for (int32_t p = 1; p < n && !tied; ++p)
        tied = same_tie_key(keys[p - 1], keys[p]);
    if (!tied) {
        for (int32_t p = 0; p < n; ++p) mol->atoms[keys[p].atom].canon_rank = p;
        return 0;
    }
    return break_remaining_ties(state, keys);
}

int canon_rank_atoms(canon_state *state) {
    if (state == nullptr || state->molecule == nullptr) return -1;
    molecule_t *mol = state->molecule;
    state->done = 0;
    state->cycle_bonds_known = 0;
    // The ranks are rewritten from here on: an earlier ranking stops counting
    // until this one completes.
    mol->is_canonical = 0;
    if (!fit_state(state, mol->atom_count)) return -2;
    int status = canon_compute_invariants(state);
    if (status != 0) return status;
    const int32_t n = mol->atom_count;

    if (n > 0) {
        // Refinement: at most n rounds; it ends when a round adds no class or
        // every atom has a class of its own.  Each round's count is the next
        // round's starting count.
        int refined = 0;
        if (n <= SMALL_REFINE_ATOMS && fits_scratch(n, state->scratch_limit)) {
            thread_scratch *scratch = scratch_block();
            refined = refine_small(mol, n, scratch->canon_invariants);
        } else if (fits_scratch(n, state->scratch_limit)) {
            thread_scratch *scratch = scratch_block();
            uint64_t *next = scratch->canon_invariants;
            uint64_t *sorted = scratch->canon_sorted;
            int32_t classes = count_distinct(mol, sorted);
            for (int32_t round = 0; round < n; ++round) {
                refine_into(mol, next);
                const int32_t after = count_distinct(mol, sorted);
                const int outcome = round_outcome(classes, after, n);
                classes = after;
                if (outcome <= 0) {
                    refined = outcome;
                    break;
                }
            }
        } else {
            refined = refine_large(mol, n);
        }
        if (refined != 0) {
            set_error(state, "Failed to refine invariants");
            return -2;
        }
        for (int32_t i = 0; i < n; ++i) state->invariants[i] = mol->atoms[i].invariant;
    }

    status = canon_break_ties(state);
    state->cycle_bonds_known = 0;
    if (status != 0) {
        set_error(state, "Failed to break ties");
        return status;
    }
    for (int32_t i = 0; i < n; ++i) state->ranks[i] = mol->atoms[i].canon_rank;

    // The canonical order: atoms by rank (then index).  Ranks that number
    // the atoms 0 .. n-1, as the tie breaking leaves them, give it directly.
    bool permutation = true;
    for (int32_t i = 0; i < n; ++i) state->order[i] = -1;
    for (int32_t i = 0; i < n && permutation; ++i) {
        const int32_t rank = state->ranks[i];
        permutation = rank >= 0 && rank < n && state->order[rank] < 0;
        if (permutation) state->order[rank] = i;
    }
    if (!permutation) {
        heap_array<canon_rank_pair> heap_pairs;
        canon_rank_pair *pairs = scratch_block()->canon_records.rank_pairs;
        if (!fits_scratch(n, state->scratch_limit)) {
            if (!heap_pairs.allocate(static_cast<size_t>(n))) return -2;
            pairs = heap_pairs.data();
        }
        for (int32_t i = 0; i < n; ++i) pairs[i] = {i, state->ranks[i]};
        sort_records(pairs, n);
        for (int32_t i = 0; i < n; ++i) state->order[i] = pairs[i].atom;
    }
    auto *order = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * static_cast<size_t>(n)));
    std::free(mol->canon_order);
    mol->canon_order = order;
    if (order == nullptr) {
        // A ranking without its order would leave the writer following
        // stale data: report the failure.
        mol->is_canonical = 0;
        return -2;
    }
    std::memcpy(order, state->order, sizeof(int32_t) * static_cast<size_t>(n));
    state->done = 1;
    mol->is_canonical = 1;
    return 0;
}

extern "C" zaret_status_t molecule_canonicalize(molecule_t *mol, const canon_options_t *options) {
    if (mol == nullptr) return ZARET_ERROR_INVALID_INPUT;
    canon_state *state = canon_state_new(mol, options);
    if (state == nullptr) return ZARET_ERROR_MEMORY;
    int status = canon_rank_atoms(state);
    canon_state_free(state);
    return static_cast<zaret_status_t>(status);
}

namespace {

// Ranks `mol`, a molecule the caller owns and frees, and returns its
// canonical text (null on failure).
char *canonical_text_in_place(molecule_t *mol, const canon_options_t *options) {
    canon_state *state = canon_state_new(mol, options);
    int status = state == nullptr ? -2 : canon_rank_atoms(state);
    writer_options writer = writer_options_canonical;
    if (options != nullptr) {
        writer.write_stereo = options->preserve_stereo;
        writer.write_isotopes = options->use_isotopes;
    }
    // The tie search already wrote the text of the final ranking with these
    // writer options (the default options ask for stereo and isotopes as
    // writer_options_canonical does); the writer reads nothing else that
    // changed since, its remaining neighbour-order keys only separate equal
    // ranks, and the ranks are all distinct.
    char *text = nullptr;
    if (status == 0 && state->search_text != nullptr && writer.write_stereo == state->options.preserve_stereo &&
        writer.write_isotopes == state->options.use_isotopes) {
        text = state->search_text;
        state->search_text = nullptr;
    }
    canon_state_free(state);
    if (status != 0) return nullptr;
    if (text != nullptr) return text;
    return molecule_to_smiles(mol, &writer);
}

}  // namespace

extern "C" char *molecule_to_canonical_smiles(const molecule_t *mol, const canon_options_t *options) {
    if (mol == nullptr) return nullptr;
    molecule_t *copy = molecule_copy(mol);
    if (copy == nullptr) return nullptr;
    char *text = canonical_text_in_place(copy, options);
    molecule_free(copy);
    return text;
}

extern "C" char *smiles_canonicalize(const char *smiles, const canon_options_t *options, char *msg,
                                     size_t msg_size) {
    if (smiles == nullptr) {
        copy_message_to_buffer(msg, msg_size, "NULL SMILES input");
        return nullptr;
    }
    molecule_t *mol = smiles_to_molecule(smiles, msg, msg_size);
    if (mol == nullptr) return nullptr;
    // The parsed molecule is ours to change, so it is ranked itself rather
    // than a copy.  A copy carries the ring set only when there is one, and
    // an earlier ranking only with its order; the same holds here, so the
    // text is the one molecule_to_canonical_smiles writes.
    if (!(mol->rings_perceived && mol->ring_count > 0)) {
        mol->rings_perceived = 0;
        mol->ring_count = 0;
    }
    if (mol->canon_order == nullptr) mol->is_canonical = 0;
    char *text = canonical_text_in_place(mol, options);
    if (text == nullptr) copy_message_to_buffer(msg, msg_size, "Failed to generate canonical SMILES");
    molecule_free(mol);
    return text;
}

namespace {

char *canonical_text_of(const char *smiles) {
    char message[256];
    molecule_t *mol = smiles_to_molecule(smiles, message, sizeof message);
    if (mol == nullptr) return nullptr;
    char *text = molecule_to_canonical_smiles(mol, nullptr);
    molecule_free(mol);
    return text;
}

}  // namespace

extern "C" bool smiles_are_equivalent(const char *smiles_a, const char *smiles_b) {
    if (smiles_a == nullptr || smiles_b == nullptr) return false;
    char *a = canonical_text_of(smiles_a);
    if (a == nullptr) return false;
    char *b = canonical_text_of(smiles_b);
    if (b == nullptr) {
        std::free(a);
        return false;
    }
    bool equal = std::strcmp(a, b) == 0;
    std::free(a);
    std::free(b);
    return equal;
}
