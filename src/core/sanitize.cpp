#include "sanitize.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>
#include <tuple>

#include "aromaticity.h"
#include "canon.h"
#include "elements.h"
#include "heap_array.h"
#include "kekulize.h"
#include "parity.h"
#include "parser.h"
#include "rings.h"

namespace {

template <size_t N>
bool listed(const std::array<int32_t, N> &elements, int32_t element) {
    return std::find(elements.begin(), elements.end(), element) != elements.end();
}

bool is_single(int32_t type) {
    return type == BOND_SINGLE || type == BOND_UP || type == BOND_DOWN || type == BOND_EXPLICIT_SINGLE;
}

const sanitize_options &options_or_default(const sanitize_options *options) {
    return options != nullptr ? *options : sanitize_options_default;
}

// Replaces the molecule by the atoms whose keep flag is set, in index order,
// and the bonds between them, in bond order.  Every kept atom is copied whole
// except its neighbour list, which molecule_add_bond rebuilds, its
// smiles_order, which keeps the surviving entries in their order, and its
// ranking and ring data, which no longer apply.  Bonds keep their type,
// direction marks and double-bond configuration, their atoms mapped to the
// new indices (-1 for a removed atom).  `new_index` receives each old atom's
// new index or -1.  0, or -2 (molecule unchanged) when memory runs out.
int rebuild_molecule(molecule_t *mol, const uint8_t *keep, int32_t *new_index) {
    int32_t kept_atoms = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) new_index[i] = keep[i] ? kept_atoms++ : -1;
    int32_t kept_bonds = 0;
    for (int32_t i = 0; i < mol->bond_count; ++i) {
        const bond_t &bond = mol->bonds[i];
        if (valid_atom(mol, bond.atom_a) && valid_atom(mol, bond.atom_b) && keep[bond.atom_a] && keep[bond.atom_b])
            ++kept_bonds;
    }
    auto map_atom = [&](int32_t old) { return valid_atom(mol, old) ? new_index[old] : -1; };

    molecule_t *fresh = molecule_new(kept_atoms, kept_bonds);
    if (fresh == nullptr) return ZARET_ERROR_MEMORY;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        if (!keep[i]) continue;
        atom_t atom = mol->atoms[i];
        atom.index = new_index[i];
        atom.degree = 0;
        std::fill(std::begin(atom.neighbors), std::end(atom.neighbors), 0);
        std::fill(std::begin(atom.neighbor_bonds), std::end(atom.neighbor_bonds), 0);
        atom.smiles_order_count = 0;
        const int32_t order_count = std::clamp(mol->atoms[i].smiles_order_count, 0, MAX_NEIGHBORS);
        for (int32_t k = 0; k < order_count; ++k) {
            int32_t mapped = map_atom(mol->atoms[i].smiles_order[k]);
            if (mapped >= 0) atom.smiles_order[atom.smiles_order_count++] = mapped;
        }
        for (int32_t k = atom.smiles_order_count; k < MAX_NEIGHBORS; ++k) atom.smiles_order[k] = 0;
        atom.ring_count = 0;
        atom.canon_rank = -1;
        fresh->atoms[fresh->atom_count++] = atom;
    }
    for (int32_t i = 0; i < mol->bond_count; ++i) {
        const bond_t &old = mol->bonds[i];
        int32_t a = map_atom(old.atom_a), b = map_atom(old.atom_b);
        if (a < 0 || b < 0) continue;
        int32_t index = molecule_add_bond(fresh, a, b, old.type);
        if (index < 0) {
            if (a == b) continue;  // a self-bond of the input is dropped, as the parser never makes one
            molecule_free(fresh);
            return ZARET_ERROR_MEMORY;
        }
        bond_t &bond = fresh->bonds[index];
        bond.stereo = old.stereo;
        bond.direction = old.direction;
        bond.direction_atom = map_atom(old.direction_atom);
        bond.config = old.config;
        bond.config_ref_a = map_atom(old.config_ref_a);
        bond.config_ref_b = map_atom(old.config_ref_b);
    }

    // The molecule takes over the new arrays and the new record's identity
    // (results cached for the old graph must not be served for the new one);
    // the old arrays leave with the new record.
    std::swap(mol->atoms, fresh->atoms);
    std::swap(mol->atom_count, fresh->atom_count);
    std::swap(mol->atom_capacity, fresh->atom_capacity);
    std::swap(mol->bonds, fresh->bonds);
    std::swap(mol->bond_count, fresh->bond_count);
    std::swap(mol->bond_capacity, fresh->bond_capacity);
    std::swap(mol->rings, fresh->rings);
    std::swap(mol->ring_count, fresh->ring_count);
    std::swap(mol->ring_capacity, fresh->ring_capacity);
    std::swap(mol->component_ids, fresh->component_ids);
    std::swap(mol->component_ids_length, fresh->component_ids_length);
    std::swap(mol->canon_order, fresh->canon_order);
    std::swap(mol->serial, fresh->serial);
    molecule_free(fresh);
    mol->ring_count = 0;
    mol->rings_perceived = 0;
    mol->component_count = 0;
    mol->is_canonical = 0;
    return ZARET_OK;
}

// Reference order of a centre's neighbours as the writer reads it: the
// listed order with the centre's hydrogens (-1) right after the first entry
// when that entry was written before the centre, else first.
int32_t reference_order(int32_t centre, const int32_t *entries, int32_t count, bool has_hydrogens, int32_t *out) {
    int32_t n = 0;
    if (has_hydrogens && (count == 0 || entries[0] > centre)) out[n++] = -1;
    for (int32_t k = 0; k < count; ++k) {
        out[n++] = entries[k];
        if (k == 0 && has_hydrogens && entries[0] < centre) out[n++] = -1;
    }
    return n;
}

// The chirality code of a centre once its removed hydrogen atoms are counted
// among its implicit hydrogens, so that the configuration stays the same.
// Centres that end with more than one hydrogen have no configuration to keep.
int32_t code_with_hydrogens_implicit(const molecule_t *mol, int32_t centre, const uint8_t *keep) {
    const atom_t &atom = mol->atoms[centre];
    const int32_t count = std::clamp(atom.smiles_order_count, 0, MAX_NEIGHBORS);
    int32_t before[MAX_NEIGHBORS], after[MAX_NEIGHBORS];
    int32_t removed = 0, kept = 0;
    for (int32_t k = 0; k < count; ++k) {
        int32_t entry = atom.smiles_order[k];
        bool gone = valid_atom(mol, entry) && !keep[entry];
        before[k] = gone ? -1 : entry;
        if (gone)
            ++removed;
        else
            after[kept++] = entry;
    }
    const bool had_hydrogens = atom.h_count > 0;
    if (removed + (had_hydrogens ? 1 : 0) != 1) return atom.chirality;
    // Written order before the removal: the removed hydrogen sits where the
    // text named it, the centre's own hydrogens where the writer puts them.
    int32_t reference[MAX_NEIGHBORS + 1], output[MAX_NEIGHBORS + 1];
    int32_t n = reference_order(centre, before, count, had_hydrogens, reference);
    int32_t m = reference_order(centre, after, kept, true, output);
    if (n != m) return atom.chirality;
    return stereo_permutation_parity(atom.chirality, reference, output, n);
}

bool is_changeable_anion(const atom_t &atom, const sanitize_options &options) {
    return atom.formal_charge < 0 && options.neutralize_anions &&
           (atom.element == ELEMENT_N || atom.element == ELEMENT_O || atom.element == ELEMENT_S);
}

bool bonded_to_cation(const molecule_t *mol, const atom_t &atom) {
    for (int k = 0; k < std::min(atom.degree, MAX_NEIGHBORS); ++k) {
        int32_t other = atom.neighbors[k];
        if (valid_atom(mol, other) && mol->atoms[other].formal_charge > 0) return true;
    }
    return false;
}

// A hydrogen count after `added` more, held at the largest int32 (a bracket
// count may already be there).
int32_t count_plus(int32_t count, int64_t added) {
    return static_cast<int32_t>(std::min<int64_t>(int64_t{count} + added, INT32_MAX));
}

// One hydrogen for each unit of negative charge taken away; the text follows
// explicit_h and the ranking h_count, so both move together.
void add_hydrogens(atom_t &atom, int64_t added) {
    if (added <= 0) return;
    if (atom.explicit_h > 0) {
        atom.explicit_h = count_plus(atom.explicit_h, added);
    } else {
        atom.explicit_h = -1;  // written bare unless something else needs brackets
    }
    atom.h_count = count_plus(atom.h_count, added);
}

struct component_summary {
    int32_t atoms;
    int32_t heavy_atoms;
    int32_t carbons;
    int32_t oxygens;
    int32_t hydrogen_atoms;
    int64_t hydrogen_sum;  // hydrogen atoms plus every atom's h_count
    int32_t charged_atoms;
    int32_t first_atom;
};

bool unsalt_candidate(const molecule_t *mol, const component_summary &c, const sanitize_options &options) {
    const atom_t &first = mol->atoms[c.first_atom];
    if (c.atoms == 1 && first.degree == 0 &&
        ((first.formal_charge > 0 && listed(salt_cation_elements, first.element)) ||
         (first.formal_charge < 0 && listed(salt_anion_elements, first.element))))
        return false;
    if (c.carbons == 0 && c.atoms <= 5 && c.charged_atoms > 0) return false;
    if (options.skip_water && c.oxygens == 1 && c.atoms == 1 + c.hydrogen_atoms && c.hydrogen_sum == 2) return false;
    if (!options.rank_without_carbon && c.carbons == 0) return false;
    return true;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Removes the hydrogen atoms that remove-H takes (see sanitize.h), giving
// their hydrogens to their neighbours and keeping every stereo centre.
// `removed` tells whether anything went; then `new_index` holds each old
// atom's new index (-1 for a removed one).  0, or -2 (molecule unchanged).
int remove_hydrogens(molecule_t *mol, const sanitize_options &opts, heap_array<int32_t> &new_index, bool &removed) {
    removed = false;
    if (mol->atom_count <= 1) return ZARET_OK;
    const size_t n = static_cast<size_t>(mol->atom_count);
    heap_array<uint8_t> keep;
    heap_array<int32_t> added, new_code;
    if (!keep.allocate(n) || !added.allocate(n) || !new_index.allocate(n) || !new_code.allocate(n))
        return ZARET_ERROR_MEMORY;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        keep[i] = 1;
        if (atom.element != ELEMENT_H) continue;
        const bool has_neighbour = atom.degree > 0 && valid_atom(mol, atom.neighbors[0]);
        const bool removable = opts.remove_all_h ||
                               (atom.isotope <= 0 && atom.smiles_order_count == 0 &&
                                (!has_neighbour || mol->atoms[atom.neighbors[0]].chirality == 0));
        if (!removable) continue;
        keep[i] = 0;
        removed = true;
        if (has_neighbour) ++added[atom.neighbors[0]];
    }
    if (!removed) return ZARET_OK;
    // New chirality codes from the old neighbour orders, before the rebuild.
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        new_code[i] = atom.chirality;
        if (!keep[i] || atom.chirality == 0) continue;
        bool lost_hydrogen = false;
        for (int k = 0; k < std::min(atom.degree, MAX_NEIGHBORS); ++k)
            lost_hydrogen = lost_hydrogen || (valid_atom(mol, atom.neighbors[k]) && !keep[atom.neighbors[k]]);
        if (lost_hydrogen) new_code[i] = code_with_hydrogens_implicit(mol, i, keep.data());
    }
    int status = rebuild_molecule(mol, keep.data(), new_index.data());
    if (status != ZARET_OK) {
        removed = false;
        return status;
    }
    for (int32_t i = 0; i < static_cast<int32_t>(n); ++i) {
        if (new_index[i] < 0) continue;
        atom_t &atom = mol->atoms[new_index[i]];
        atom.chirality = new_code[i];
        if (added[i] == 0) continue;
        // The hydrogens become the atom's own, written inside its brackets
        // when it has them.
        atom.h_count = count_plus(atom.h_count, added[i]);
        if (atom.explicit_h >= 0) atom.explicit_h = count_plus(atom.explicit_h, added[i]);
    }
    return ZARET_OK;
}

struct molecule_deleter {
    void operator()(molecule_t *mol) const { molecule_free(mol); }
};
using owned_molecule = std::unique_ptr<molecule_t, molecule_deleter>;

bool aromatic_type(int32_t type) { return type == BOND_AROMATIC || type == BOND_EXPLICIT_AROMATIC; }

bool has_aromatic_bond(const molecule_t *mol) {
    for (int32_t i = 0; i < mol->bond_count; ++i)
        if (aromatic_type(mol->bonds[i].type)) return true;
    return false;
}

// Canonical rank of every atom of the molecule as the rest of the run leaves
// it (hydrogens, stereo and mass numbers removed when those steps follow), so
// that the sanitized text, read again, ranks the same way.  Atoms the later
// steps remove rank after all others, in index order.  0 or a negative status.
int ranks_after_later_steps(const molecule_t *mol, const sanitize_options &opts, int32_t *rank) {
    owned_molecule copy(molecule_copy(mol));
    if (!copy) return ZARET_ERROR_MEMORY;
    const uint32_t flags = static_cast<uint32_t>(opts.flags);
    heap_array<int32_t> copy_index;
    bool removed = false;
    if (flags & SANITIZE_REMOVE_H) {
        int status = remove_hydrogens(copy.get(), opts, copy_index, removed);
        if (status != ZARET_OK) return status;
    }
    if (flags & SANITIZE_REMOVE_STEREO) sanitize_remove_stereo(copy.get());
    if (flags & SANITIZE_REMOVE_ISOTOPES) sanitize_remove_isotopes(copy.get());
    canon_state *state = canon_state_new(copy.get(), nullptr);
    int status = state == nullptr ? ZARET_ERROR_MEMORY : canon_rank_atoms(state);
    canon_state_free(state);
    if (status != ZARET_OK) return status;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const int32_t kept = removed ? copy_index[i] : i;
        rank[i] = kept >= 0 ? copy->atoms[kept].canon_rank : copy->atom_count + i;
    }
    return ZARET_OK;
}

// One kekulization.  The first valid assignment depends on the order in
// which the search meets the bonds; bond index order would make the Kekule
// form, and so the sanitized text, depend on how the input numbered its
// atoms.  The search meets them instead along a breadth-first walk over the
// aromatic bonds from the lowest-ranked atom, neighbours by canonical rank.
// Each bond comes when its later atom is reached, so the bonds of a ring are
// decided close together and a dead end shows early (a depth-first walk runs
// down a chain of rings before it closes the first one, and the search then
// backtracks over the whole chain).
int kekulize_in_canonical_order(molecule_t *mol, const sanitize_options &opts) {
    if (!has_aromatic_bond(mol)) return ZARET_OK;
    const int32_t n = mol->atom_count;
    const size_t atoms = static_cast<size_t>(n);
    heap_array<int32_t> rank, by_rank, position, queue, order;
    if (!rank.allocate(atoms) || !by_rank.allocate(atoms) || !position.allocate(atoms) || !queue.allocate(atoms) ||
        !order.allocate(static_cast<size_t>(mol->bond_count)))
        return ZARET_ERROR_MEMORY;
    // A molecule the ranking cannot order is kekulized in bond order: its
    // Kekule form is still sound, and its canonical text fails anyway.
    if (ranks_after_later_steps(mol, opts, rank.data()) != ZARET_OK) return sanitize_kekulize(mol);
    for (int32_t i = 0; i < n; ++i) {
        by_rank[i] = i;
        position[i] = -1;
    }
    std::sort(by_rank.data(), by_rank.data() + n, [&](int32_t a, int32_t b) { return rank[a] < rank[b]; });
    auto aromatic_neighbour = [&](const atom_t &atom, int k) {
        const int32_t bond = atom.neighbor_bonds[k];
        if (bond < 0 || bond >= mol->bond_count) return -1;
        const int32_t other = atom.neighbors[k];
        return aromatic_type(mol->bonds[bond].type) && valid_atom(mol, other) ? other : -1;
    };
    // Breadth first: the atoms reached in position order are the queue.
    int32_t reached = 0;
    for (int32_t s = 0; s < n; ++s) {
        const int32_t start = by_rank[s];
        if (position[start] >= 0) continue;
        int32_t head = reached;
        position[start] = reached;
        queue[reached++] = start;
        while (head < reached) {
            const atom_t &atom = mol->atoms[queue[head++]];
            const int32_t first_new = reached;
            for (int k = 0; k < listed_degree(atom); ++k) {
                const int32_t other = aromatic_neighbour(atom, k);
                if (other < 0 || position[other] >= 0) continue;
                position[other] = reached;
                queue[reached++] = other;
            }
            std::sort(queue.data() + first_new, queue.data() + reached,
                      [&](int32_t a, int32_t b) { return rank[a] < rank[b]; });
            for (int32_t p = first_new; p < reached; ++p) position[queue[p]] = p;
        }
    }
    auto key = [&](int32_t b) {
        const bond_t &bond = mol->bonds[b];
        const int32_t pa = valid_atom(mol, bond.atom_a) ? position[bond.atom_a] : n;
        const int32_t pb = valid_atom(mol, bond.atom_b) ? position[bond.atom_b] : n;
        return std::make_tuple(std::max(pa, pb), std::min(pa, pb), b);
    };
    for (int32_t b = 0; b < mol->bond_count; ++b) order[b] = b;
    std::sort(order.data(), order.data() + mol->bond_count, [&](int32_t a, int32_t b) { return key(a) < key(b); });
    return sanitize_kekulize_in_order(mol, order.data(), KEKULE_STEP_LIMIT);
}

// Rounds of the kekulize step after the first.  A Kekule form read back is
// perceived aromatic ring by ring, which can give other aromatic systems than
// the input had (a pyranone ring written in lower case is aromatic as
// written and not once written in Kekule form); the step then kekulizes the
// form the text will be read as.  One more round has been enough for every
// such case seen; the bound only keeps a cycle from running on.
constexpr int KEKULE_EXTRA_ROUNDS = 3;

// The aromaticity that reading the molecule's text back will perceive: a
// copy without aromatic marks whose rings and aromaticity are perceived anew,
// as the parser does for a text without lower-case atoms.  Null when memory
// or ring perception fails.
owned_molecule perceived_when_read(const molecule_t *mol) {
    owned_molecule copy(molecule_copy(mol));
    if (!copy) return nullptr;
    for (int32_t i = 0; i < copy->atom_count; ++i) {
        copy->atoms[i].aromatic = 0;
        copy->atoms[i].pi_electrons = 0;
    }
    for (int32_t i = 0; i < copy->bond_count; ++i) copy->bonds[i].aromatic = 0;
    if (molecule_find_rings(copy.get()) != ZARET_OK || molecule_perceive_aromaticity(copy.get()) != ZARET_OK)
        return nullptr;
    return copy;
}

// The kekulize step: a Kekule form whose text, sanitized again with the same
// flags, gives the same text.  Each round kekulizes in canonical order; when
// the result will be read back with other aromatic marks than the round
// started from, the next round starts from those marks.  0 or a negative
// status (the molecule is then kekulized as far as the last round that
// succeeded, or unchanged when the first failed).
int kekulize_step(molecule_t *mol, const sanitize_options &opts) {
    if (!has_aromatic_bond(mol)) return ZARET_OK;
    const size_t atoms = static_cast<size_t>(mol->atom_count);
    const size_t bonds = static_cast<size_t>(mol->bond_count);
    heap_array<uint8_t> marked_atom, marked_bond;  // aromatic marks the last round started from
    heap_array<int32_t> kekule_type;                // bond types of the last round's Kekule form
    if (!marked_atom.allocate(atoms) || !marked_bond.allocate(bonds) || !kekule_type.allocate(bonds))
        return ZARET_ERROR_MEMORY;
    auto remember_marks = [&](const molecule_t *from) {
        for (size_t i = 0; i < atoms; ++i) marked_atom[i] = from->atoms[i].aromatic != 0;
        for (size_t i = 0; i < bonds; ++i) marked_bond[i] = aromatic_type(from->bonds[i].type);
    };
    auto same_marks = [&](const molecule_t *read) {
        for (size_t i = 0; i < atoms; ++i)
            if (marked_atom[i] != (read->atoms[i].aromatic != 0)) return false;
        for (size_t i = 0; i < bonds; ++i)
            if (marked_bond[i] != aromatic_type(read->bonds[i].type)) return false;
        return true;
    };
    remember_marks(mol);
    int status = kekulize_in_canonical_order(mol, opts);
    if (status != ZARET_OK) return status;
    for (int round = 0; round < KEKULE_EXTRA_ROUNDS; ++round) {
        owned_molecule read = perceived_when_read(mol);
        if (!read) return ZARET_ERROR_MEMORY;
        if (!has_aromatic_bond(read.get()) || same_marks(read.get())) break;
        for (size_t i = 0; i < bonds; ++i) kekule_type[i] = mol->bonds[i].type;
        remember_marks(read.get());
        for (size_t i = 0; i < atoms; ++i) mol->atoms[i].aromatic = read->atoms[i].aromatic;
        for (size_t i = 0; i < bonds; ++i)
            if (marked_bond[i]) mol->bonds[i].type = BOND_AROMATIC;
        status = kekulize_in_canonical_order(mol, opts);
        if (status == ZARET_OK) continue;
        // The last Kekule form stands (valid, only not read back the same).
        for (size_t i = 0; i < bonds; ++i) mol->bonds[i].type = kekule_type[i];
        for (size_t i = 0; i < atoms; ++i) mol->atoms[i].aromatic = 0;
        if (status == ZARET_ERROR_MEMORY) return status;
        break;
    }
    return ZARET_OK;
}

}  // namespace

int sanitize_validate(const molecule_t *mol) {
    if (mol == nullptr) return ZARET_ERROR_INVALID_INPUT;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        if (atom.index != i || atom.degree < 0 || atom.degree > MAX_NEIGHBORS) return ZARET_ERROR_INVALID_INPUT;
        for (int k = 0; k < atom.degree; ++k)
            if (!valid_atom(mol, atom.neighbors[k])) return ZARET_ERROR_INVALID_INPUT;
    }
    for (int32_t i = 0; i < mol->bond_count; ++i)
        if (!valid_atom(mol, mol->bonds[i].atom_a) || !valid_atom(mol, mol->bonds[i].atom_b))
            return ZARET_ERROR_INVALID_INPUT;
    return ZARET_OK;
}

int molecule_keep_component(molecule_t *mol, int32_t component) {
    if (mol == nullptr || mol->component_ids == nullptr || component < 0 || component >= mol->component_count ||
        mol->component_ids_length < mol->atom_count)
        return ZARET_ERROR_INVALID_INPUT;
    const size_t n = static_cast<size_t>(mol->atom_count);
    heap_array<uint8_t> keep;
    heap_array<int32_t> new_index;
    if (!keep.allocate(n) || !new_index.allocate(n)) return ZARET_ERROR_MEMORY;
    bool everything = true;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        keep[i] = mol->component_ids[i] == component;
        everything = everything && keep[i];
    }
    if (everything) return ZARET_OK;
    return rebuild_molecule(mol, keep.data(), new_index.data());
}

int sanitize_unsalt(molecule_t *mol, const sanitize_options *options) {
    if (mol == nullptr) return ZARET_ERROR_INVALID_INPUT;
    const sanitize_options &opts = options_or_default(options);
    int status = molecule_find_components(mol);
    if (status != ZARET_OK) return status;
    if (mol->component_count <= 1) return ZARET_OK;
    molecule_compute_implicit_h(mol);

    heap_array<component_summary> summary;
    if (!summary.allocate(static_cast<size_t>(mol->component_count))) return ZARET_ERROR_MEMORY;
    for (int32_t c = 0; c < mol->component_count; ++c) summary[c].first_atom = -1;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        component_summary &c = summary[mol->component_ids[i]];
        if (c.first_atom < 0) c.first_atom = i;
        ++c.atoms;
        if (atom.element != ELEMENT_H) ++c.heavy_atoms;
        if (atom.element == ELEMENT_C) ++c.carbons;
        if (atom.element == ELEMENT_O) ++c.oxygens;
        if (atom.element == ELEMENT_H) ++c.hydrogen_atoms, ++c.hydrogen_sum;
        c.hydrogen_sum += atom.h_count;
        if (atom.formal_charge != 0) ++c.charged_atoms;
    }
    // Main rule: the candidate with the most heavy atoms (first on a tie),
    // when it has enough of them; otherwise simply the largest fragment.
    int32_t chosen = -1;
    for (int32_t c = 0; c < mol->component_count; ++c)
        if (unsalt_candidate(mol, summary[c], opts) && (chosen < 0 || summary[c].heavy_atoms > summary[chosen].heavy_atoms))
            chosen = c;
    if (chosen >= 0 && summary[chosen].heavy_atoms < opts.min_heavy_atoms) chosen = -1;
    if (chosen < 0)
        for (int32_t c = 0; c < mol->component_count; ++c)
            if (summary[c].heavy_atoms > 0 && (chosen < 0 || summary[c].heavy_atoms > summary[chosen].heavy_atoms))
                chosen = c;
    if (chosen < 0) return ZARET_ERROR_INVALID_INPUT;
    return molecule_keep_component(mol, chosen);
}

int sanitize_normalize(molecule_t *mol) {
    if (mol == nullptr) return ZARET_ERROR_INVALID_INPUT;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        atom_t &nitrogen = mol->atoms[i];
        if (nitrogen.element != ELEMENT_N || nitrogen.degree != 3) continue;
        int32_t slots[3];
        int32_t found = 0;
        for (int k = 0; k < 3; ++k) {
            int32_t other = nitrogen.neighbors[k];
            if (valid_atom(mol, other) && mol->atoms[other].element == ELEMENT_O && mol->atoms[other].degree == 1)
                slots[found++] = k;
        }
        if (found != 2) continue;
        atom_t &first = mol->atoms[nitrogen.neighbors[slots[0]]];
        atom_t &second = mol->atoms[nitrogen.neighbors[slots[1]]];
        // Two hydroxy groups (CN(O)O) are no nitro group: rewriting them
        // would change the formula.
        if (first.h_count > 0 || second.h_count > 0) continue;
        int32_t first_bond = nitrogen.neighbor_bonds[slots[0]];
        int32_t second_bond = nitrogen.neighbor_bonds[slots[1]];
        if (first_bond < 0 || first_bond >= mol->bond_count || second_bond < 0 || second_bond >= mol->bond_count)
            continue;
        // A group already in the charge-separated form stays as written:
        // rewriting it would only move the charge to the other oxygen and
        // leave the brackets of "[O-]" on the double-bonded one ("=[O]"), so
        // a sanitized text would not read back to itself.
        auto separated = [&](const atom_t &double_o, int32_t double_bond, const atom_t &single_o, int32_t single_bond) {
            return mol->bonds[double_bond].type == BOND_DOUBLE && double_o.formal_charge == 0 &&
                   is_single(mol->bonds[single_bond].type) && single_o.formal_charge == -1;
        };
        if (nitrogen.formal_charge == 1 && (separated(first, first_bond, second, second_bond) ||
                                            separated(second, second_bond, first, first_bond)))
            continue;
        nitrogen.formal_charge = 1;
        first.formal_charge = 0;
        second.formal_charge = -1;
        mol->bonds[first_bond].type = BOND_DOUBLE;
        mol->bonds[first_bond].aromatic = 0;
        mol->bonds[second_bond].type = BOND_SINGLE;
        mol->bonds[second_bond].aromatic = 0;
    }
    return ZARET_OK;
}

int sanitize_neutralize(molecule_t *mol, const sanitize_options *options) {
    if (mol == nullptr) return ZARET_ERROR_INVALID_INPUT;
    const sanitize_options &opts = options_or_default(options);
    // Cations give up hydrogens; bracket atoms keep explicit_h and h_count equal.
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        atom_t &atom = mol->atoms[i];
        if (atom.formal_charge <= 0 || !opts.neutralize_cations) continue;
        if (atom.element != ELEMENT_N && atom.element != ELEMENT_O) continue;
        if (opts.keep_quaternary_n && atom.element == ELEMENT_N && atom.degree >= 4) continue;
        // One unit of charge for each hydrogen given up, counted at once:
        // both counts and the charge may be as large as an int32.
        if (atom.explicit_h > 0) {
            const int32_t given = std::min(atom.formal_charge, atom.explicit_h);
            atom.formal_charge -= given;
            atom.explicit_h -= given;
            atom.h_count -= std::min(given, std::max(atom.h_count, 0));
        }
        if (atom.h_count > 0) {
            const int32_t given = std::min(atom.formal_charge, atom.h_count);
            atom.formal_charge -= given;
            atom.h_count -= given;
        }
    }
    // Anions keep the charge that still balances the positive charge left
    // over (quaternary nitrogens, cations without hydrogens), so that nitro
    // groups, N-oxides and betaines stay neutral zwitterions.  Anions that no
    // hydrogen can neutralize balance first; among the others, those bonded
    // to a cation keep their charge first, then the rest in atom order.
    int64_t positive = 0, fixed_negative = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        if (atom.formal_charge > 0) positive += atom.formal_charge;
        if (atom.formal_charge < 0 && !is_changeable_anion(atom, opts)) fixed_negative -= atom.formal_charge;
    }
    int64_t unbalanced = std::max<int64_t>(0, positive - fixed_negative);
    for (int pass = 0; pass < 2; ++pass) {
        for (int32_t i = 0; i < mol->atom_count; ++i) {
            atom_t &atom = mol->atoms[i];
            if (!is_changeable_anion(atom, opts) || bonded_to_cation(mol, atom) != (pass == 0)) continue;
            const int64_t units = -static_cast<int64_t>(atom.formal_charge);
            const int64_t keep = std::min(units, unbalanced);
            unbalanced -= keep;
            add_hydrogens(atom, units - keep);
            atom.formal_charge = static_cast<int32_t>(-keep);
        }
    }
    return ZARET_OK;
}

int sanitize_remove_hydrogens(molecule_t *mol, const sanitize_options *options) {
    if (mol == nullptr) return ZARET_ERROR_INVALID_INPUT;
    bool removed = false;
    heap_array<int32_t> new_index;
    return remove_hydrogens(mol, options_or_default(options), new_index, removed);
}

void sanitize_remove_stereo(molecule_t *mol) {
    if (mol == nullptr) return;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        mol->atoms[i].chirality = 0;
        mol->atoms[i].chirality_number = 0;
        mol->atoms[i].smiles_order_count = 0;
    }
    for (int32_t i = 0; i < mol->bond_count; ++i) {
        bond_t &bond = mol->bonds[i];
        bond.stereo = 0;
        bond.direction = 0;
        bond.direction_atom = -1;
        if (bond.type == BOND_UP || bond.type == BOND_DOWN) bond.type = BOND_SINGLE;
        bond.config = 0;
        bond.config_ref_a = -1;
        bond.config_ref_b = -1;
    }
}

void sanitize_remove_isotopes(molecule_t *mol) {
    if (mol == nullptr) return;
    for (int32_t i = 0; i < mol->atom_count; ++i) mol->atoms[i].isotope = 0;
}

int sanitize_molecule(molecule_t *mol, const sanitize_options *options, char *msg, size_t msg_size) {
    if (mol == nullptr) {
        copy_message_to_buffer(msg, msg_size, "NULL molecule");
        return ZARET_ERROR_INVALID_INPUT;
    }
    const sanitize_options &opts = options_or_default(options);
    const uint32_t flags = static_cast<uint32_t>(opts.flags);
    auto fail = [&](int status, const char *message) {
        copy_message_to_buffer(msg, msg_size, message);
        return status;
    };
    int status;
    if ((flags & SANITIZE_VALIDATE) && sanitize_validate(mol) != ZARET_OK)
        return fail(ZARET_ERROR_INVALID_INPUT, "Structure validation failed");
    // The other steps change the molecule in place: results kept per thread
    // for its old graph must not be served for the new one.
    constexpr uint32_t changing_steps = SANITIZE_UNSALT | SANITIZE_NORMALIZE | SANITIZE_NEUTRALIZE |
                                        SANITIZE_AROMATIZE | SANITIZE_KEKULIZE | SANITIZE_REMOVE_H |
                                        SANITIZE_REMOVE_STEREO | SANITIZE_REMOVE_ISOTOPES;
    if (flags & changing_steps) molecule_renew_serial(mol);
    if ((flags & SANITIZE_UNSALT) && (status = sanitize_unsalt(mol, &opts)) != ZARET_OK)
        return fail(status, "Salt removal failed");
    if ((flags & SANITIZE_NORMALIZE) && (status = sanitize_normalize(mol)) != ZARET_OK)
        return fail(status, "Normalization failed");
    if ((flags & SANITIZE_NEUTRALIZE) && (status = sanitize_neutralize(mol, &opts)) != ZARET_OK)
        return fail(status, "Neutralization failed");
    if (flags & SANITIZE_AROMATIZE) {
        if ((status = molecule_perceive_aromaticity(mol)) != ZARET_OK) return fail(status, "Aromatization failed");
    } else if ((flags & SANITIZE_KEKULIZE) && (status = kekulize_step(mol, opts)) != ZARET_OK) {
        return fail(status, "Kekulization failed");
    }
    if ((flags & SANITIZE_REMOVE_H) && (status = sanitize_remove_hydrogens(mol, &opts)) != ZARET_OK)
        return fail(status, "Hydrogen removal failed");
    if (flags & SANITIZE_REMOVE_STEREO) sanitize_remove_stereo(mol);
    if (flags & SANITIZE_REMOVE_ISOTOPES) sanitize_remove_isotopes(mol);
    return ZARET_OK;
}

extern "C" char *smiles_sanitize(const char *smiles, sanitize_flags_t flags, char *msg, size_t msg_size) {
    if (smiles == nullptr) {
        copy_message_to_buffer(msg, msg_size, "NULL SMILES");
        return nullptr;
    }
    molecule_t *mol = smiles_to_molecule(smiles, msg, msg_size);
    if (mol == nullptr) return nullptr;
    sanitize_options options = sanitize_options_default;
    options.flags = flags;
    if (sanitize_molecule(mol, &options, msg, msg_size) != ZARET_OK) {
        molecule_free(mol);
        return nullptr;
    }
    char *text = molecule_to_canonical_smiles(mol, nullptr);
    molecule_free(mol);
    if (text == nullptr) copy_message_to_buffer(msg, msg_size, "SMILES generation failed");
    return text;
}

extern "C" zaret_status_t sanitize_parse_flags(const char *text, sanitize_flags_t *flags) {
    if (text == nullptr || flags == nullptr) return ZARET_ERROR_INVALID_INPUT;
    *flags = SANITIZE_NONE;
    const std::string_view whole(text);
    for (const sanitize_flag_name &preset : sanitize_flag_presets) {
        if (equal_ignoring_case(whole, preset.name)) {
            *flags = static_cast<sanitize_flags_t>(preset.bits);
            return ZARET_OK;
        }
    }
    // A comma list of step names; the pieces are read in place, so no
    // working copy is needed.
    uint32_t bits = 0;
    size_t start = 0;
    while (start <= whole.size()) {
        size_t end = whole.find(',', start);
        if (end == std::string_view::npos) end = whole.size();
        std::string_view piece = whole.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;  // ",," and a trailing comma add nothing
        while (!piece.empty() && is_space(piece.front())) piece.remove_prefix(1);
        while (!piece.empty() && is_space(piece.back())) piece.remove_suffix(1);
        const sanitize_flag_name *match = nullptr;
        for (const sanitize_flag_name &step : sanitize_step_names)
            if (equal_ignoring_case(piece, step.name)) match = &step;
        if (match == nullptr) {
            *flags = static_cast<sanitize_flags_t>(bits);
            return ZARET_ERROR_INVALID_INPUT;
        }
        bits |= match->bits;
    }
    *flags = static_cast<sanitize_flags_t>(bits);
    return ZARET_OK;
}
