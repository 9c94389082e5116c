// Wildman-Crippen atom typing and the WCLogP linear model.
//
// Each element's rules are tried in order and the first that holds decides.
// "H" below is an atom's total hydrogens: its h_count plus listed hydrogen
// neighbours.  Only bonds of type BOND_DOUBLE / BOND_TRIPLE count as double
// or triple: a Kekule ring that was perceived aromatic carries BOND_AROMATIC.
#include "descriptors/physchem/wildman_crippen.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/elements.h"
#include "descriptors/constitutional/acid_base.h"
#include "descriptors/families.h"

namespace {

// Fallback type for every element without its own rule in crippen_atom_type_logp; it is also the
// highest index of the 66-entry contribution table.
constexpr int TYPE_OTHER_ELEMENT = 65;

// Slot runs from 0 to degree-1; neighbors holds indices into mol->atoms.
const atom_t &neighbor(const molecule_t *mol, const atom_t *atom, int slot) {
    return mol->atoms[atom->neighbors[slot]];
}

// neighbor_bonds[slot] is the bond joining the atom to the neighbour in the same slot, so both
// arrays share one slot order.
int neighbor_bond_type(const molecule_t *mol, const atom_t *atom, int slot) {
    return mol->bonds[atom->neighbor_bonds[slot]].type;
}

// Compares bond types exactly and walks every listed bond, including bonds to hydrogen atoms.
int count_bonds_of_type(const molecule_t *mol, const atom_t *atom, int type) {
    int count = 0;
    for (int k = 0; k < atom->degree; ++k) {
        if (neighbor_bond_type(mol, atom, k) == type) ++count;
    }
    return count;
}

// Reads each listed neighbour's aromatic flag, whatever its element.
bool has_aromatic_neighbor(const molecule_t *mol, const atom_t *atom) {
    for (int k = 0; k < atom->degree; ++k) {
        if (neighbor(mol, atom, k).aromatic) return true;
    }
    return false;
}

// Whether some listed carbon neighbour carries a C=O (carbonyl, carboxyl, amide).
bool has_carbonyl_carbon_neighbor(const molecule_t *mol, const atom_t *atom) {
    for (int k = 0; k < atom->degree; ++k) {
        const atom_t &next = neighbor(mol, atom, k);
        if (next.element == ELEMENT_C && atom_has_double_bond_to(mol, &next, ELEMENT_O)) return true;
    }
    return false;
}

// Examples: a benzene carbon with two aromatic neighbours and one H gives 23. The ipso carbon of
// toluene, with a methyl neighbour, gives 24. A naphthalene fusion carbon (ring_count 2, three
// aromatic neighbours) gives 25 because the fusion test runs first.
int aromatic_carbon_type(const molecule_t *mol, const atom_t *atom) {
    int aromatic_neighbors = 0;
    bool has_non_aromatic_heavy_neighbor = false;
    for (int k = 0; k < atom->degree; ++k) {
        const atom_t &next = neighbor(mol, atom, k);
        if (next.aromatic) {
            ++aromatic_neighbors;
        } else if (next.element != ELEMENT_H) {
            has_non_aromatic_heavy_neighbor = true;
        }
    }
    if (atom->ring_count >= 2 && aromatic_neighbors >= 3) return 25;  // ring fusion carbon
    return has_non_aromatic_heavy_neighbor ? 24 : 23;
}

// Saturated carbon bearing at least one hetero neighbour; the carbon
// neighbours tell primary, secondary, tertiary and quaternary apart.
int hetero_substituted_sp3_carbon_type(int64_t hydrogens, int carbon_neighbors) {
    // Examples: the methanol carbon (3 H) gives 5, and the ethanol CH2 (2 H, one carbon neighbour)
    // gives 6. A count above 3 falls to the default and gives 14.
    switch (hydrogens) {
    case 3: return 5;
    case 2: return carbon_neighbors >= 1 ? 6 : 9;
    case 1:
        if (carbon_neighbors >= 2) return 7;
        return carbon_neighbors == 1 ? 10 : 12;
    case 0:
        if (carbon_neighbors >= 3) return 8;
        if (carbon_neighbors == 2) return 11;
        return carbon_neighbors == 1 ? 13 : 14;
    default: return 14;
    }
}

// Carboxylic acid oxygen test: some carbon neighbour of this oxygen has
// another oxygen neighbour that carries a hydrogen.
bool is_acid_carbonyl_oxygen(const molecule_t *mol, const atom_t *oxygen) {
    // Only reached for a double-bonded oxygen with one heavy neighbour. For acetic acid's C=O
    // oxygen, the carbon's other oxygen carries H, so the result is true (type 50). Acetone's
    // oxygen gives false (type 49).
    for (int k = 0; k < oxygen->degree; ++k) {
        const atom_t &carbon = neighbor(mol, oxygen, k);
        if (carbon.element != ELEMENT_C) continue;
        for (int j = 0; j < carbon.degree; ++j) {
            const atom_t &other = neighbor(mol, &carbon, j);
            if (other.element == ELEMENT_O && other.index != oxygen->index &&
                total_hydrogens(mol, &other) > 0) {
                return true;
            }
        }
    }
    return false;
}

// An oxygen with no carbon neighbour, such as water or a hydroxylamine O, falls through to 45.
int hydroxyl_oxygen_type(const molecule_t *mol, const atom_t *oxygen) {
    // The first carbon neighbour that is aromatic (phenol) or a carbonyl
    // carbon (acid) decides; other neighbours are passed over.
    for (int k = 0; k < oxygen->degree; ++k) {
        const atom_t &carbon = neighbor(mol, oxygen, k);
        if (carbon.element != ELEMENT_C) continue;
        if (carbon.aromatic) return 46;
        if (atom_has_double_bond_to(mol, &carbon, ELEMENT_O)) return 51;
    }
    return 45;
}

// An isolated hydrogen atom (degree 0) takes 27. Otherwise only the first listed neighbour is
// looked at.
int crippen_type_hydrogen(const molecule_t *mol, const atom_t *atom) {
    if (atom->degree == 0) return 27;
    // A hydrogen atom takes the class its neighbour's implicit hydrogens get.
    return crippen_implicit_h_type(mol, &neighbor(mol, atom, 0));
}

// Any BOND_DOUBLE gives 59 regardless of hydrogens. Otherwise a thiol-like sulfur gives 57 and a
// sulfide gives 58.
int crippen_type_sulfur(const molecule_t *mol, const atom_t *atom) {
    if (count_bonds_of_type(mol, atom, BOND_DOUBLE) > 0) return 59;
    return total_hydrogens(mol, atom) > 0 ? 57 : 58;
}

// hydrogens_on_n_o is 64-bit because summing many h_count values that may each reach INT32_MAX
// would overflow int.
struct logp_counts {
    int64_t hydrogens_on_n_o;  // bracket counts may each be INT32_MAX
    int n_o_atoms;
    int aromatic_atoms;
    int rotatable_bonds;
};

bool is_nitrogen_or_oxygen(int element) { return element == ELEMENT_N || element == ELEMENT_O; }

}  // namespace

// Example: in ethane each carbon has one heavy neighbour, so its C-C bond is not rotatable. The
// central C-C of butane is.
bool is_rotatable_bond(const molecule_t *mol, const bond_t &bond) {
    if (bond.type != BOND_SINGLE || bond.in_ring) return false;
    const atom_t &a = mol->atoms[bond.atom_a];
    const atom_t &b = mol->atoms[bond.atom_b];
    if (a.element == ELEMENT_H || b.element == ELEMENT_H) return false;
    return count_heavy_neighbors(mol, &a) >= 2 && count_heavy_neighbors(mol, &b) >= 2;
}

// Counts per listed neighbour slot, not per distinct element.
int count_heavy_hetero_neighbors(const molecule_t *mol, const atom_t *atom) {
    int count = 0;
    for (int k = 0; k < atom->degree; ++k) {
        int element = neighbor(mol, atom, k).element;
        if (element != ELEMENT_H && element != ELEMENT_C) ++count;
    }
    return count;
}

// Examples: formaldehyde's carbon gives 26 from the carbonyl test, acetylene's gives 21,
// ethylene's CH2 gives 15, and methane (4 H) gives 1.
int crippen_type_carbon(const molecule_t *mol, const atom_t *atom) {
    if (atom->aromatic) return aromatic_carbon_type(mol, atom);
    // The carbonyl test comes before the triple-bond test.
    if (atom_has_double_bond_to(mol, atom, ELEMENT_O) || atom_has_double_bond_to(mol, atom, ELEMENT_S)) {
        return 26;
    }
    int64_t hydrogens = total_hydrogens(mol, atom);
    if (count_bonds_of_type(mol, atom, BOND_TRIPLE) > 0) return hydrogens > 0 ? 21 : 22;
    int hetero = count_heavy_hetero_neighbors(mol, atom);
    // Heavy neighbours less the hetero ones, so a "*" neighbour counts as hetero rather than
    // carbon.
    int carbon_neighbors = count_heavy_neighbors(mol, atom) - hetero;
    if (count_bonds_of_type(mol, atom, BOND_DOUBLE) > 0) {
        if (hetero == 0) {
            if (hydrogens == 2) return 15;
            return hydrogens == 1 ? 16 : 17;
        }
        if (hydrogens == 1) return 18;
        // A double-bonded carbon with a hetero neighbour and 0 or 2 hydrogens is split only by
        // whether it has a carbon neighbour.
        return carbon_neighbors >= 1 ? 19 : 20;
    }
    if (hetero == 0) {
        if (hydrogens >= 3) return 1;
        if (hydrogens == 2) return 2;
        return hydrogens == 1 ? 3 : 4;
    }
    return hetero_substituted_sp3_carbon_type(hydrogens, carbon_neighbors);
}

// Order matters. A nitrile N takes 41 before any charge test, and the charge tests apply only at
// exactly +1. Example: a nitro N (+1, =O) gives 40.
int crippen_type_nitrogen_logp(const molecule_t *mol, const atom_t *atom) {
    if (count_bonds_of_type(mol, atom, BOND_TRIPLE) > 0) return 41;
    if (atom->formal_charge == 1) {
        if (atom_has_double_bond_to(mol, atom, ELEMENT_O)) return 40;  // nitro, N-oxide
        if (count_heavy_neighbors(mol, atom) == 4) return 39;           // quaternary ammonium
    }
    int64_t hydrogens = total_hydrogens(mol, atom);
    // Pyrrole-type NH shares 35 with an aryl NH. Pyridine-type N gives 37.
    if (atom->aromatic) return hydrogens > 0 ? 35 : 37;
    if (has_carbonyl_carbon_neighbor(mol, atom)) return 38;  // amide
    if (has_aromatic_neighbor(mol, atom)) {
        if (hydrogens == 2) return 34;
        return hydrogens == 1 ? 35 : 36;
    }
    if (hydrogens == 2) return 31;
    if (hydrogens == 1) return 32;
    // An imine-like N with no H and a double bond, and any N with more than two hydrogens (NH3, or
    // NH4+ whose zero heavy neighbours skip the quaternary test), ends at 44.
    if (hydrogens == 0) return count_bonds_of_type(mol, atom, BOND_DOUBLE) == 0 ? 33 : 44;
    return 44;
}

// Furan-type aromatic O gives 48. An O with no H and one single-bonded heavy neighbour, or three
// heavy neighbours, falls to 56.
int crippen_type_oxygen(const molecule_t *mol, const atom_t *atom) {
    if (atom->aromatic) return 48;
    int heavy_degree = count_heavy_neighbors(mol, atom);
    if (count_bonds_of_type(mol, atom, BOND_DOUBLE) > 0 && heavy_degree == 1) {
        return is_acid_carbonyl_oxygen(mol, atom) ? 50 : 49;
    }
    int64_t hydrogens = total_hydrogens(mol, atom);
    if (hydrogens > 0) return hydroxyl_oxygen_type(mol, atom);
    if (heavy_degree == 2) return has_carbonyl_carbon_neighbor(mol, atom) ? 52 : 47;  // ester or ether
    return 56;
}

// Dispatches on element only; charge and aromaticity are handled inside each element's typer.
int crippen_atom_type_logp(const molecule_t *mol, int32_t atom_index) {
    const atom_t *atom = &mol->atoms[atom_index];
    switch (atom->element) {
    case ELEMENT_H: return crippen_type_hydrogen(mol, atom);
    case ELEMENT_C: return crippen_type_carbon(mol, atom);
    case ELEMENT_N: return crippen_type_nitrogen_logp(mol, atom);
    case ELEMENT_O: return crippen_type_oxygen(mol, atom);
    case ELEMENT_F: return 61;
    case ELEMENT_P: return 60;
    case ELEMENT_S: return crippen_type_sulfur(mol, atom);
    case ELEMENT_CL: return 62;
    case ELEMENT_BR: return 63;
    case ELEMENT_I: return 64;
    default: return TYPE_OTHER_ELEMENT;
    }
}

// Examples: hydrogens on N, O or S give 29, on an aromatic carbon 30, on a carbon with a hetero
// neighbour 28, and on any other carbon 27.
int crippen_implicit_h_type(const molecule_t *mol, const atom_t *atom) {
    if (atom->element != ELEMENT_C) return 29;
    if (atom->aromatic) return 30;
    return count_heavy_hetero_neighbors(mol, atom) > 0 ? 28 : 27;
}

double wildman_crippen_logp_counts(const molecule_t *mol, int *hydrogens_on_n_o, int *n_o_atoms,
                                   int *aromatic_atoms, int *rotatable_bonds) {
    logp_counts counts{};
    // The intercept seeds the running sum, so the atom-type sum never starts from zero.
    double sum = WILDMAN_CRIPPEN_INTERCEPT;
    // Every atom's own contribution first, then the implicit hydrogens: the
    // order of the additions is part of the model's value.
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        // Types never exceed 65, so the index always lies within the 66-entry table.
        sum += wildman_crippen_contributions[crippen_atom_type_logp(mol, i)];
        if (atom.aromatic) ++counts.aromatic_atoms;
        if (is_nitrogen_or_oxygen(atom.element)) ++counts.n_o_atoms;
    }
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        // Hydrogen atoms were already typed in the first loop; zero or negative h_count adds
        // nothing.
        if (atom.element == ELEMENT_H || atom.h_count <= 0) continue;
        sum += atom.h_count * wildman_crippen_contributions[crippen_implicit_h_type(mol, &atom)];
        // Only implicit and bracket hydrogens count here, not hydrogen atoms.
        if (is_nitrogen_or_oxygen(atom.element)) counts.hydrogens_on_n_o += atom.h_count;
    }
    for (int32_t i = 0; i < mol->bond_count; ++i) {
        if (is_rotatable_bond(mol, mol->bonds[i])) ++counts.rotatable_bonds;
    }
    // Integer division: 6 aromatic atoms make 1 group, 10 make 2, and 4 make none.
    int aromatic_groups = counts.aromatic_atoms / WILDMAN_CRIPPEN_AROMATIC_GROUP_SIZE;  // whole groups only
    // The value is the sum, less rings times 1.0047, less whole aromatic groups times 0.2689, plus
    // N/O hydrogens times 1.2144, N/O atoms times 0.1247 and rotatable bonds times 0.0539. The
    // bracketing fixes the floating-point order. Example: one ring with six aromatic atoms
    // subtracts 1.0047 + 0.2689.
    double logp = ((counts.hydrogens_on_n_o * WILDMAN_CRIPPEN_N_O_HYDROGEN_WEIGHT +
                    ((sum - mol->ring_count * WILDMAN_CRIPPEN_RING_WEIGHT) -
                     aromatic_groups * WILDMAN_CRIPPEN_AROMATIC_GROUP_WEIGHT)) +
                   counts.n_o_atoms * WILDMAN_CRIPPEN_N_O_ATOM_WEIGHT) +
                  counts.rotatable_bonds * WILDMAN_CRIPPEN_ROTATABLE_BOND_WEIGHT;
    if (hydrogens_on_n_o != nullptr)
        *hydrogens_on_n_o = static_cast<int>(std::min<int64_t>(counts.hydrogens_on_n_o, INT_MAX));
    if (n_o_atoms != nullptr) *n_o_atoms = counts.n_o_atoms;
    if (aromatic_atoms != nullptr) *aromatic_atoms = counts.aromatic_atoms;
    if (rotatable_bonds != nullptr) *rotatable_bonds = counts.rotatable_bonds;
    return logp;
}

// Discards every count and returns only the logP.
double wildman_crippen_logp(const molecule_t *mol) {
    return wildman_crippen_logp_counts(mol, nullptr, nullptr, nullptr, nullptr);
}

// Returns -1 if either pointer is null and writes nothing; otherwise fills value->d and returns 0.
int compute_wclogp(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return -1;
    value->d = wildman_crippen_logp(mol);
    return 0;
}
