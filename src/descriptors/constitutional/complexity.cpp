// Complexity and ring-topology descriptors of the pharmacophore family.
//
// Working arrays are fixed and small: atom-type and element counters of 128
// entries (an atom whose key or element falls outside them is left out) and
// 1,024 ring-membership counters for BridgeAtoms.  Ring membership for
// SpiroCenters and shared atoms for RingComplexity come from per-atom ring
// bit masks on the stack for molecules of up to 64 rings and 1,024 atoms,
// and from the atom-to-ring index beyond, so both stay linear in the ring
// atoms.
#include "descriptors/constitutional/complexity.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>

#include "descriptors/atom_environment.h"

namespace {

constexpr int32_t COUNTER_SLOTS = 128;
constexpr int32_t BRIDGE_ATOM_SLOTS = 1024;
constexpr int32_t MASKED_RINGS = 64;
constexpr int32_t MASKED_ATOMS = 1024;

// Bit r of an atom's mask is set when ring r lists the atom (each ring once,
// however often it lists the atom), for molecules with at most MASKED_RINGS
// rings and MASKED_ATOMS atoms.  Ring entries outside the atoms are skipped,
// as the atom-to-ring index skips them.
using ring_masks = std::array<uint64_t, MASKED_ATOMS>;

bool fits_ring_masks(const molecule_t *mol) {
    return mol->ring_count <= MASKED_RINGS && mol->atom_count <= MASKED_ATOMS;
}

void fill_ring_masks(const molecule_t *mol, ring_masks &masks) {
    std::fill(masks.begin(), masks.begin() + mol->atom_count, 0);
    for (int32_t r = 0; r < mol->ring_count; ++r) {
        const ring_t &ring = mol->rings[r];
        const int32_t size = ring_listed_size(ring);
        for (int32_t k = 0; k < size; ++k) {
            if (valid_atom(mol, ring.atoms[k])) masks[static_cast<size_t>(ring.atoms[k])] |= uint64_t{1} << r;
        }
    }
}

// Rings r2 > r that share an atom with ring r, summed over r.
int64_t count_ring_pairs_sharing_atoms(const molecule_t *mol, const ring_masks &masks) {
    int64_t pairs = 0;
    for (int32_t r = 0; r < mol->ring_count; ++r) {
        const ring_t &ring = mol->rings[r];
        const int32_t size = ring_listed_size(ring);
        uint64_t touching = 0;
        for (int32_t k = 0; k < size; ++k) {
            if (valid_atom(mol, ring.atoms[k])) touching |= masks[static_cast<size_t>(ring.atoms[k])];
        }
        const uint64_t up_to_r = (uint64_t{2} << r) - 1;  // bits 0..r; all bits for r = 63
        pairs += std::popcount(touching & ~up_to_r);
    }
    return pairs;
}

// Shannon entropy in bits of the distribution the counters give, summed in
// counter order; 0 below two counted items.
double shannon_entropy(std::span<const int64_t> counters, int64_t counted) {
    if (counted < 2) return 0.0;
    double entropy = 0.0;
    for (const int64_t count : counters) {
        if (count <= 0) continue;
        const double p = static_cast<double>(count) / static_cast<double>(counted);
        entropy -= p * std::log2(p);
    }
    return entropy;
}

bool is_halogen(int32_t element) {
    return element == ELEMENT_F || element == ELEMENT_CL || element == ELEMENT_BR || element == ELEMENT_I;
}

// Bertz bond class: the last double or aromatic (1) or triple (2) listed
// bond decides; 0 without one.
int32_t bertz_bond_class(const molecule_t *mol, const atom_t &atom) {
    int32_t bond_class = 0;
    const int32_t listed = listed_degree(atom);
    for (int32_t k = 0; k < listed; ++k) {
        const int32_t type = mol->bonds[atom.neighbor_bonds[k]].type;
        if (type == BOND_DOUBLE || type == BOND_AROMATIC) bond_class = 1;
        if (type == BOND_TRIPLE) bond_class = 2;
    }
    return bond_class;
}

double bond_order(int32_t type) {
    switch (type) {
        case BOND_DOUBLE: return 2.0;
        case BOND_TRIPLE: return 3.0;
        case BOND_AROMATIC: return 1.5;
        default: return 1.0;
    }
}

bool is_carbonyl_carbon(const molecule_t *mol, const atom_t &atom) {
    return atom.element == ELEMENT_C && is_oxo_atom(mol, &atom);
}

// The eleven functional classes, one bit each.
constexpr uint32_t CLASS_HYDROXYL = 1u << 0;
constexpr uint32_t CLASS_ETHER = 1u << 1;
constexpr uint32_t CLASS_AMINE = 1u << 2;
constexpr uint32_t CLASS_AMIDE = 1u << 3;
constexpr uint32_t CLASS_NITRO = 1u << 4;
constexpr uint32_t CLASS_CARBOXYLIC_ACID = 1u << 5;
constexpr uint32_t CLASS_ESTER = 1u << 6;
constexpr uint32_t CLASS_ALDEHYDE = 1u << 7;
constexpr uint32_t CLASS_KETONE = 1u << 8;
constexpr uint32_t CLASS_SULFUR_OXIDE = 1u << 9;
constexpr uint32_t CLASS_HALOGEN = 1u << 10;

// Classes found at one oxygen: an alcohol or phenol OH (not the OH of an
// acid, whose carbon is a carbonyl carbon), or an ether oxygen with no oxo
// neighbour (so no ester oxygen).
uint32_t oxygen_classes(const molecule_t *mol, const atom_t &atom) {
    const int64_t hydrogens = total_hydrogens(mol, &atom);
    const int heavy_degree = count_heavy_neighbors(mol, &atom);
    const int32_t listed = listed_degree(atom);
    uint32_t classes = 0;
    if (hydrogens == 1 && heavy_degree == 1) {
        for (int32_t k = 0; k < listed; ++k) {
            const atom_t &neighbour = mol->atoms[atom.neighbors[k]];
            if (neighbour.element == ELEMENT_C && !is_carbonyl_carbon(mol, neighbour)) classes |= CLASS_HYDROXYL;
        }
    }
    if (hydrogens == 0 && heavy_degree == 2) {
        bool oxo_neighbour = false;
        for (int32_t k = 0; k < listed; ++k) oxo_neighbour |= is_oxo_atom(mol, &mol->atoms[atom.neighbors[k]]);
        if (!oxo_neighbour) classes |= CLASS_ETHER;
    }
    return classes;
}

// A non-aromatic nitrogen is an amide nitrogen next to a carbonyl carbon and
// an amine otherwise; a charged nitrogen with two oxygens is a nitro group.
uint32_t nitrogen_classes(const molecule_t *mol, const atom_t &atom) {
    const int32_t listed = listed_degree(atom);
    bool carbonyl_neighbour = false;
    int oxygen_neighbours = 0;
    for (int32_t k = 0; k < listed; ++k) {
        const atom_t &neighbour = mol->atoms[atom.neighbors[k]];
        carbonyl_neighbour |= is_carbonyl_carbon(mol, neighbour);
        oxygen_neighbours += neighbour.element == ELEMENT_O;
    }
    uint32_t classes = 0;
    if (atom.aromatic == 0) classes |= carbonyl_neighbour ? CLASS_AMIDE : CLASS_AMINE;
    if (atom.formal_charge == 1 && oxygen_neighbours >= 2) classes |= CLASS_NITRO;
    return classes;
}

// Classes of a carbonyl carbon from its single bonds (type 1 exactly) to
// oxygen and nitrogen: acid or ester by the oxygen's hydrogens, amide through
// nitrogen alone, aldehyde or ketone with neither.
uint32_t carbonyl_classes(const molecule_t *mol, const atom_t &atom) {
    const int32_t listed = listed_degree(atom);
    bool single_to_oxygen = false;
    bool single_to_nitrogen = false;
    uint32_t classes = 0;
    for (int32_t k = 0; k < listed; ++k) {
        if (mol->bonds[atom.neighbor_bonds[k]].type != BOND_SINGLE) continue;
        const atom_t &neighbour = mol->atoms[atom.neighbors[k]];
        if (neighbour.element == ELEMENT_O) {
            single_to_oxygen = true;
            classes |= total_hydrogens(mol, &neighbour) >= 1 ? CLASS_CARBOXYLIC_ACID : CLASS_ESTER;
        } else if (neighbour.element == ELEMENT_N) {
            single_to_nitrogen = true;
        }
    }
    if (single_to_oxygen) return classes;
    if (single_to_nitrogen) return classes | CLASS_AMIDE;
    if (total_hydrogens(mol, &atom) >= 1) return classes | CLASS_ALDEHYDE;
    if (count_heavy_neighbors(mol, &atom) >= 2) return classes | CLASS_KETONE;
    return classes;
}

uint32_t functional_classes_of(const molecule_t *mol, const atom_t &atom) {
    switch (atom.element) {
        case ELEMENT_O: return oxygen_classes(mol, atom);
        case ELEMENT_N: return nitrogen_classes(mol, atom);
        case ELEMENT_C: return is_oxo_atom(mol, &atom) ? carbonyl_classes(mol, atom) : 0;
        case ELEMENT_S: return is_oxo_atom(mol, &atom) ? CLASS_SULFUR_OXIDE : 0;
        default: return is_halogen(atom.element) ? CLASS_HALOGEN : 0;
    }
}

// Atoms in two or more rings none of whose ring neighbours is in two or more
// rings, with `membership(atom)` the number of rings listing the atom.
template <typename Membership>
int64_t count_spiro_atoms(const molecule_t *mol, Membership &&membership) {
    int64_t count = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        if (atom.ring_count == 0 || membership(i) < 2) continue;
        bool shared_neighbour = false;
        const int32_t listed = listed_degree(atom);
        for (int32_t k = 0; k < listed && !shared_neighbour; ++k) {
            const int32_t neighbour = atom.neighbors[k];
            shared_neighbour = mol->atoms[neighbour].ring_count > 0 && membership(neighbour) >= 2;
        }
        count += !shared_neighbour;
    }
    return count;
}

}  // namespace

// Unordered pairs of distinct rings sharing at least one atom.  A pair is
// counted at the first position of the lower ring that the higher ring also
// lists, so rings sharing several atoms count once.
int64_t ring_pairs_sharing_atoms(const molecule_t *mol, const atom_ring_index &index) {
    int64_t pairs = 0;
    for (int32_t r = 0; r < mol->ring_count; ++r) {
        const ring_t &ring = mol->rings[r];
        const int32_t size = ring_listed_size(ring);
        for (int32_t k = 0; k < size; ++k) {
            const int32_t atom = ring.atoms[k];
            if (!valid_atom(mol, atom)) continue;
            for_each_ring_of_atom(mol, index, atom, [&](int32_t other) {
                if (other <= r) return true;
                const ring_t &other_ring = mol->rings[other];
                for (int32_t j = 0; j < k; ++j) {
                    if (valid_atom(mol, ring.atoms[j]) && ring_lists_atom(other_ring, ring.atoms[j])) return true;
                }
                ++pairs;
                return true;
            });
        }
    }
    return pairs;
}

int64_t spiro_center_count(const molecule_t *mol, const atom_ring_index &rings) {
    return count_spiro_atoms(mol, [&](int32_t atom) { return rings_holding_atom(mol, rings, atom); });
}

int bertz_complexity(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    if (mol->atom_count <= 0) {
        value->d = 0.0;
        return ZARET_OK;
    }
    // Atom types: 4 x element + bond class; keys from 128 on (element 32 and
    // above, bromine and iodine among them) stay out of the census.
    std::array<int64_t, COUNTER_SLOTS> census{};
    int64_t counted = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        if (atom.element == ELEMENT_H || atom.element < 0) continue;
        const int64_t key = 4 * int64_t{atom.element} + bertz_bond_class(mol, atom);
        if (key >= COUNTER_SLOTS) continue;
        ++census[static_cast<size_t>(key)];
        ++counted;
    }
    double bond_order_sum = 0.0;
    for (int32_t b = 0; b < mol->bond_count; ++b) bond_order_sum += bond_order(mol->bonds[b].type);
    value->d = std::log2(bond_order_sum + 1.0) + static_cast<double>(counted) * shannon_entropy(census, counted);
    return ZARET_OK;
}

// Marked tetrahedral carbons (sp3, three or more heavy neighbours) plus
// carbon-carbon double bonds whose ends both have another listed neighbour;
// whether the substituents differ is not tested.
int count_stereocenters(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    int64_t count = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        count += atom.element == ELEMENT_C && atom.aromatic == 0 && atom.chirality != 0 &&
                 has_no_double_or_triple_bond(mol, atom) && count_heavy_neighbors(mol, &atom) >= 3;
    }
    for (int32_t b = 0; b < mol->bond_count; ++b) {
        const bond_t &bond = mol->bonds[b];
        if (bond.type != BOND_DOUBLE) continue;
        const atom_t &a = mol->atoms[bond.atom_a];
        const atom_t &z = mol->atoms[bond.atom_b];
        count += a.element == ELEMENT_C && z.element == ELEMENT_C && listed_degree(a) >= 2 && listed_degree(z) >= 2;
    }
    value->i = count;
    return ZARET_OK;
}

// Mean ring size, plus 0.5 per ring holding a non-carbon atom and 0.3 per
// pair of rings sharing an atom.
int ring_complexity(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    if (mol->ring_count <= 0) {
        value->d = 0.0;
        return ZARET_OK;
    }
    int64_t size_sum = 0;
    int64_t hetero_rings = 0;
    for (int32_t r = 0; r < mol->ring_count; ++r) {
        const ring_t &ring = mol->rings[r];
        size_sum += ring.size;
        const int32_t size = ring_listed_size(ring);
        bool hetero = false;
        for (int32_t k = 0; k < size && !hetero; ++k) hetero = mol->atoms[ring.atoms[k]].element != ELEMENT_C;
        hetero_rings += hetero;
    }
    int64_t sharing_pairs = 0;
    if (fits_ring_masks(mol)) {
        ring_masks masks;
        fill_ring_masks(mol, masks);
        sharing_pairs = count_ring_pairs_sharing_atoms(mol, masks);
    } else {
        // Unbuilt (no memory), the index lookups scan the ring records: same pairs.
        atom_ring_index index;
        build_atom_ring_index(mol, index);
        sharing_pairs = ring_pairs_sharing_atoms(mol, index);
    }
    value->d = static_cast<double>(size_sum) / static_cast<double>(mol->ring_count) +
               0.5 * static_cast<double>(hetero_rings) + 0.3 * static_cast<double>(sharing_pairs);
    return ZARET_OK;
}

int element_entropy(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    std::array<int64_t, COUNTER_SLOTS> elements{};
    int64_t counted = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const int32_t element = mol->atoms[i].element;
        if (element == ELEMENT_H || element < 0 || element >= COUNTER_SLOTS) continue;
        ++elements[static_cast<size_t>(element)];
        ++counted;
    }
    value->d = shannon_entropy(elements, counted);
    return ZARET_OK;
}

// Distinct elements other than carbon and hydrogen; "*" (element 0) is a type
// of its own.
int count_heteroatom_types(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    std::array<bool, COUNTER_SLOTS> seen{};
    int64_t types = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const int32_t element = mol->atoms[i].element;
        if (element == ELEMENT_C || element == ELEMENT_H || element < 0 || element >= COUNTER_SLOTS) continue;
        if (seen[static_cast<size_t>(element)]) continue;
        seen[static_cast<size_t>(element)] = true;
        ++types;
    }
    value->i = types;
    return ZARET_OK;
}

// Aromatic rings per aliphatic ring; with no aliphatic ring, the aromatic
// ring count itself.
int aromatic_aliphatic_ring_ratio(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    if (mol->ring_count <= 0) {
        value->d = 0.0;
        return ZARET_OK;
    }
    const int64_t aromatic = count_all_aromatic_rings(mol);
    const int64_t aliphatic = mol->ring_count - aromatic;
    value->d = aliphatic >= 1 ? static_cast<double>(aromatic) / static_cast<double>(aliphatic)
                              : static_cast<double>(aromatic);
    return ZARET_OK;
}

int count_functional_classes(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    uint32_t present = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) present |= functional_classes_of(mol, mol->atoms[i]);
    value->i = std::popcount(present);
    return ZARET_OK;
}

// Any atom with a chirality mark, true stereocentre or not.
int count_chiral_centers(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    int64_t count = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) count += mol->atoms[i].chirality != 0;
    value->i = count;
    return ZARET_OK;
}

// Atoms listed by two or more rings; only the first 1,024 atom indices are
// looked at.
int count_bridge_atoms(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    if (mol->ring_count < 2) {
        value->i = 0;
        return ZARET_OK;
    }
    // Listings per atom, held at 2: only "two or more" matters.
    std::array<uint8_t, BRIDGE_ATOM_SLOTS> listings{};
    for (int32_t r = 0; r < mol->ring_count; ++r) {
        const ring_t &ring = mol->rings[r];
        const int32_t size = ring_listed_size(ring);
        for (int32_t k = 0; k < size; ++k) {
            const int32_t atom = ring.atoms[k];
            if (atom < 0 || atom >= BRIDGE_ATOM_SLOTS) continue;
            uint8_t &count = listings[static_cast<size_t>(atom)];
            if (count < 2) ++count;
        }
    }
    const int32_t looked_at = mol->atom_count < BRIDGE_ATOM_SLOTS ? mol->atom_count : BRIDGE_ATOM_SLOTS;
    int64_t bridge_atoms = 0;
    for (int32_t i = 0; i < looked_at; ++i) bridge_atoms += listings[static_cast<size_t>(i)] >= 2;
    value->i = bridge_atoms;
    return ZARET_OK;
}

// Atoms in two or more rings none of whose ring neighbours is in two or more
// rings: a fusion atom has its partner next to it, a spiro atom does not.
int count_spiro_centers(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    if (mol->ring_count < 2) {
        value->i = 0;
        return ZARET_OK;
    }
    if (fits_ring_masks(mol)) {
        ring_masks masks;
        fill_ring_masks(mol, masks);
        value->i = count_spiro_atoms(mol, [&](int32_t atom) { return std::popcount(masks[static_cast<size_t>(atom)]); });
    } else {
        // Unbuilt (no memory), the index lookups scan the ring records: same counts.
        atom_ring_index index;
        build_atom_ring_index(mol, index);
        value->i = spiro_center_count(mol, index);
    }
    return ZARET_OK;
}

// Rings of twelve or more atoms.
int count_macrocycles(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    int64_t count = 0;
    for (int32_t r = 0; r < mol->ring_count; ++r) count += mol->rings[r].size >= 12;
    value->i = count;
    return ZARET_OK;
}
