// BCUT descriptors of the second property set: 48 extreme eigenvalues of
// the Burden matrices of electron affinity, covalent radius, valence
// electrons, van der Waals volume, oxidation state, lone pairs, the
// aromatic-bond flag and the ring count.
#include <algorithm>
#include <array>

#include "core/elements.h"
#include "descriptors/families.h"
#include "descriptors/topological/bcut_sets.h"

namespace {

// Element columns, atomic numbers 0 to 53; 0 marks no value (carbon's 0
// lone pairs equal the default).
struct element_row {
    int32_t element;
    double electron_affinity, covalent_radius, valence_electrons, vdw_volume, oxidation_state, lone_pairs;
};

constexpr element_row element_rows[] = {
    {5, 0.277, 0.84, 3, 17.88, 3, 0},   {6, 1.262, 0.77, 4, 20.58, 4, 0},  {7, -0.07, 0.71, 5, 15.6, 3, 1},
    {8, 1.461, 0.66, 6, 14.71, -2, 2},  {9, 3.401, 0.57, 7, 13.31, -1, 3}, {14, 1.389, 1.11, 4, 38.79, 4, 0},
    {15, 0.746, 1.07, 5, 24.43, 5, 1},  {16, 2.077, 1.05, 6, 24.43, 6, 2}, {17, 3.612, 1.02, 7, 22.45, -1, 3},
    {33, 0.804, 1.19, 5, 26.52, 5, 1},  {34, 2.021, 1.2, 6, 28.73, 4, 2},  {35, 3.364, 1.2, 7, 26.52, -1, 3},
    {53, 3.059, 1.39, 7, 32.52, -1, 3},
};

constexpr bcut_element_column electron_affinity = bcut_column<&element_row::electron_affinity>(element_rows);
constexpr bcut_element_column covalent_radius = bcut_column<&element_row::covalent_radius>(element_rows);
constexpr bcut_element_column valence_electrons = bcut_column<&element_row::valence_electrons>(element_rows);
constexpr bcut_element_column vdw_volume = bcut_column<&element_row::vdw_volume>(element_rows);
constexpr bcut_element_column oxidation_state = bcut_column<&element_row::oxidation_state>(element_rows);
constexpr bcut_element_column lone_pairs = bcut_column<&element_row::lone_pairs>(element_rows);

// Rings beyond the first thousand are not examined.
constexpr int32_t RING_LIMIT = 1000;

// 1 for an atom at either end of a bond flagged aromatic (the flag, not
// the bond type), in one pass over the bonds.
void aromatic_bond_flags(const bcut_atoms &atoms, double *values) {
    std::fill(values, values + atoms.count, 0.0);
    const molecule_t *mol = atoms.mol;
    for (int32_t b = 0; b < mol->bond_count; ++b) {
        const bond_t &bond = mol->bonds[b];
        if (bond.aromatic == 0) continue;
        for (int32_t end : {bond.atom_a, bond.atom_b}) {
            const int32_t row = bcut_row_of(atoms, end);
            if (row >= 0) values[row] = 1.0;
        }
    }
}

// Perceived rings holding each atom, each ring counted once, in one pass
// over the rings.
void ring_counts(const bcut_atoms &atoms, double *values) {
    std::fill(values, values + atoms.count, 0.0);
    std::fill(atoms.marks, atoms.marks + atoms.count, -1);  // last ring that counted the atom
    const molecule_t *mol = atoms.mol;
    const int32_t rings = std::min(mol->ring_count, RING_LIMIT);
    for (int32_t r = 0; r < rings; ++r) {
        const ring_t &ring = mol->rings[r];
        const int32_t size = std::clamp(ring.size, 0, MAX_RING_SIZE);
        for (int32_t k = 0; k < size; ++k) {
            const int32_t row = bcut_row_of(atoms, ring.atoms[k]);
            if (row < 0 || atoms.marks[row] == r) continue;
            atoms.marks[row] = r;
            values[row] += 1.0;
        }
    }
}

constexpr auto texts = bcut_row_texts({"ea", "r", "v", "vdw", "ox", "lp", "ar", "rc"},
                                      {"EA", "Radius", "Valence", "VdW Volume", "Oxidation", "Lone Pair",
                                       "Aromatic", "Ring Count"});
constexpr auto family =
    block_family_rows<refresh_block<&thread_scratch::bcut_set2_thread_cache, bcut_set2_compute_all>>(texts, 2);

}  // namespace

void bcut_set2_property(const bcut_atoms &atoms, int property, double *values) {
    if (property == 6) return aromatic_bond_flags(atoms, values);
    if (property == 7) return ring_counts(atoms, values);
    const bcut_element_column *columns[] = {&electron_affinity, &covalent_radius, &valence_electrons,
                               &vdw_volume,        &oxidation_state, &lone_pairs};
    constexpr double defaults[] = {1.0, 0.77, 4.0, 20.58, 0.0, 0.0};
    const auto k = static_cast<size_t>(std::clamp(property, 0, 5));
    for (int32_t i = 0; i < atoms.count; ++i) {
        values[i] = bcut_element_value(*columns[k], atoms.mol->atoms[atoms.heavy_atoms[i]].element, defaults[k]);
    }
}

int bcut_set2_compute_all(const molecule_t *mol, descriptor_value_t *block) {
    return bcut_compute_all(mol, block, bcut_set2_property);
}

void register_bcut_set2_descriptors() { register_family_rows(family); }
