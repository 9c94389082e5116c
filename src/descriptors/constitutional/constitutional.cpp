// Const_ descriptors: 34 counts, as doubles, of atoms by element class,
// electronegativity and ionisation potential, of heavy-atom bonds by
// polarity, order and ring environment, and of C, N, O and S atoms by their
// surroundings.  One routine makes three passes (atoms, bonds, atoms); it is
// the category-9 batch routine and fills the family's per-thread block.
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "descriptors/constitutional/constitutional.h"

#include "core/elements.h"
#include "core/heap_array.h"
#include "core/molecule.h"
#include "core/scratch.h"
#include "descriptors/atom_environment.h"
#include "descriptors/constitutional/ring_index.h"
#include "descriptors/families.h"
#include "descriptors/registry/family_table.h"

namespace {

// Number of Const_ values; the batch routine writes exactly this many and returns it as its
// success value, and the static_assert below ties the family table's length to it.
constexpr int CONST_SLOTS = 34;
// Ring tests look at the first 1,000 rings only.
constexpr int32_t RING_TEST_LIMIT = 1000;

// Pauling electronegativities by atomic number 0-53; rows without a value,
// and every atomic number outside the table, take carbon's 2.55.
constexpr double DEFAULT_ELECTRONEGATIVITY = 2.55;
// Built at compile time: every row starts at the default and only the listed atomic numbers are
// overwritten, so element 0 and any unlisted number up to 53 read 2.55, which falls in neither the
// above-3.0 class nor the below-2.5 class.
constexpr std::array<double, 54> pauling_electronegativity = [] {
    std::array<double, 54> en{};
    for (double &v : en) v = DEFAULT_ELECTRONEGATIVITY;
    en[1] = 2.2;  en[3] = 0.98; en[5] = 2.04; en[6] = 2.55;  en[7] = 3.04;
    en[8] = 3.44; en[9] = 3.98; en[11] = 0.93; en[12] = 1.31; en[14] = 1.9;
    en[15] = 2.19; en[16] = 2.58; en[17] = 3.16; en[19] = 0.82; en[20] = 1.0;
    en[33] = 2.18; en[34] = 2.55; en[35] = 2.96; en[53] = 2.66;
    return en;
}();

// First ionisation potentials (eV) by atomic number 0-53; an atom without a
// value enters neither ionisation count.
struct ionization_potential {
    // Separates "no value" from a real reading, so an absent row is never taken as 0 eV and
    // counted as low.
    bool present;
    double ev;
};
// Rows not assigned here stay value-initialised as {false, 0.0}, so those elements enter neither
// ionisation count.
constexpr std::array<ionization_potential, 54> ionization_potentials = [] {
    std::array<ionization_potential, 54> ip{};
    ip[1] = {true, 13.6};   ip[5] = {true, 8.3};    ip[6] = {true, 11.26};  ip[7] = {true, 14.53};
    ip[8] = {true, 13.62};  ip[9] = {true, 17.42};  ip[14] = {true, 8.15};  ip[15] = {true, 10.49};
    ip[16] = {true, 10.36}; ip[17] = {true, 12.97}; ip[33] = {true, 9.82};  ip[34] = {true, 9.75};
    ip[35] = {true, 11.81}; ip[53] = {true, 10.45};
    return ip;
}();

// The range check comes before indexing, so negative or large element numbers never read past the
// table and fall back to the default.
double electronegativity(int32_t element) {
    return element >= 0 && element < 54 ? pauling_electronegativity[element] : DEFAULT_ELECTRONEGATIVITY;
}
ionization_potential ionization_of(int32_t element) {
    return element >= 0 && element < 54 ? ionization_potentials[element] : ionization_potential{false, 0.0};
}

bool is_halogen(int32_t element) {
    return element == ELEMENT_F || element == ELEMENT_CL || element == ELEMENT_BR || element == ELEMENT_I;
}

// Slot order is the layout of the 34-value block: count_* helpers write n[slot], values[k] copies
// n[k], and each family row reads its slot by this same enumerator.
enum const_slot : int {
    SLOT_CNO, SLOT_CNS, SLOT_CNOS, SLOT_HETERO_HALOGEN, SLOT_POLAR_HEAVY, SLOT_NONPOLAR_HEAVY,
    SLOT_PERIOD_2, SLOT_PERIOD_3, SLOT_HIGH_EN, SLOT_LOW_EN, SLOT_HIGH_IP, SLOT_LOW_IP,
    SLOT_POLAR_BONDS, SLOT_NONPOLAR_BONDS, SLOT_HETERO_BONDS, SLOT_CARBON_ONLY_BONDS,
    SLOT_RING_DOUBLE_BONDS, SLOT_CHAIN_DOUBLE_BONDS, SLOT_CONJUGATED_BONDS, SLOT_ROTATABLE_IN_RING,
    SLOT_MULTI_RING_BONDS, SLOT_BRIDGING_BONDS, SLOT_TERMINAL_BONDS, SLOT_BRANCH_BONDS,
    SLOT_CSP3_HETERO, SLOT_CSP2_HETERO, SLOT_CSP3_HALOGEN, SLOT_CSP2_HALOGEN,
    SLOT_N_AROMATIC, SLOT_N_ALIPHATIC, SLOT_O_CARBONYL, SLOT_O_ETHER, SLOT_S_THIOETHER, SLOT_S_OXIDIZED,
};

// Rings among the first 1,000 that list both atoms, counted up to `enough`.
int32_t rings_sharing(const molecule_t *mol, const atom_ring_index &index, int32_t a, int32_t b,
                      int32_t enough) {
    // The callback returns false to stop the walk, either on reaching a ring at index 1,000 or
    // above or once `enough` rings are counted; with enough = 2 the result is only ever 0, 1 or 2.
    int32_t count = 0;
    for_each_ring_holding_both(mol, index, a, b, [&](int32_t r) {
        if (r >= RING_TEST_LIMIT) return false;
        return ++count < enough;
    });
    return count;
}

// A negative result means no ring holds the atom; a first ring at index 1,000 or above also counts
// as not in a tested ring.
bool in_tested_ring(const molecule_t *mol, const atom_ring_index &index, int32_t atom) {
    const int32_t first = first_ring_holding_atom(mol, index, atom);
    return first >= 0 && first < RING_TEST_LIMIT;
}

// The tests are independent, so one atom adds to several slots; oxygen (8), for example, adds to
// CNO, CNOS, hetero-halogen, polar, period 2, high EN (3.44) and high IP (13.62).
void count_atom_classes(const atom_t &atom, std::array<int64_t, CONST_SLOTS> &n) {
    const int32_t z = atom.element;
    if (z == ELEMENT_C || z == ELEMENT_N || z == ELEMENT_O) ++n[SLOT_CNO];
    if (z == ELEMENT_C || z == ELEMENT_N || z == ELEMENT_S) ++n[SLOT_CNS];
    if (z == ELEMENT_C || z == ELEMENT_N || z == ELEMENT_O || z == ELEMENT_S) ++n[SLOT_CNOS];
    // Any non-carbon atom counts, element 0 included; hydrogen never reaches this function because
    // the caller skips it.
    if (z != ELEMENT_C) ++n[SLOT_HETERO_HALOGEN];
    if (z == ELEMENT_N || z == ELEMENT_O || z == ELEMENT_P || z == ELEMENT_S) ++n[SLOT_POLAR_HEAVY];
    if (z == ELEMENT_C || z == ELEMENT_F || z == 14 || z == ELEMENT_CL || z == ELEMENT_BR || z == ELEMENT_I)
        ++n[SLOT_NONPOLAR_HEAVY];
    if (z >= 6 && z <= 9) ++n[SLOT_PERIOD_2];
    if (z >= 14 && z <= 17) ++n[SLOT_PERIOD_3];
    const double en = electronegativity(z);
    // Values from 2.5 to 3.0 inclusive count in neither class, so carbon at 2.55 adds to neither.
    if (en > 3.0) ++n[SLOT_HIGH_EN];
    if (en < 2.5) ++n[SLOT_LOW_EN];
    const ionization_potential ip = ionization_of(z);
    if (ip.present && ip.ev > 12.0) ++n[SLOT_HIGH_IP];
    if (ip.present && ip.ev < 10.0) ++n[SLOT_LOW_IP];
}

// Called only for bonds whose ends are both valid, non-hydrogen atoms; heavy_degree must already
// be filled for every atom.
void count_bond_classes(const molecule_t *mol, const atom_ring_index &index, const int32_t *heavy_degree,
                        const bond_t &bond, std::array<int64_t, CONST_SLOTS> &n) {
    const atom_t &a = mol->atoms[bond.atom_a];
    const atom_t &b = mol->atoms[bond.atom_b];
    // A difference of exactly 0.5 counts as non-polar.
    if (std::fabs(electronegativity(a.element) - electronegativity(b.element)) > 0.5) {
        ++n[SLOT_POLAR_BONDS];
    } else {
        ++n[SLOT_NONPOLAR_BONDS];
    }
    if (a.element == ELEMENT_C && b.element == ELEMENT_C) ++n[SLOT_CARBON_ONLY_BONDS]; else ++n[SLOT_HETERO_BONDS];
    // The ring count is capped at 2, enough to tell chain, one ring and several rings apart;
    // without rings the index is never queried.
    const int32_t shared = mol->ring_count == 0 ? 0 : rings_sharing(mol, index, bond.atom_a, bond.atom_b, 2);
    if (bond.type == BOND_DOUBLE) ++n[shared > 0 ? SLOT_RING_DOUBLE_BONDS : SLOT_CHAIN_DOUBLE_BONDS];
    // The flag marks a bond written between aromatic atoms; perception
    // does not set it, so a Kekule ring adds nothing here.
    if (bond.aromatic) ++n[SLOT_CONJUGATED_BONDS];
    if (bond.type == BOND_SINGLE && !bond.aromatic && shared > 0) ++n[SLOT_ROTATABLE_IN_RING];
    if (shared > 1) ++n[SLOT_MULTI_RING_BONDS];
    // Both ends sit in tested rings but no tested ring holds both, as for a single bond joining
    // two separate rings.
    if (shared == 0 && in_tested_ring(mol, index, bond.atom_a) &&
        in_tested_ring(mol, index, bond.atom_b)) {
        ++n[SLOT_BRIDGING_BONDS];
    }
    const int32_t heavy_a = heavy_degree[bond.atom_a];
    const int32_t heavy_b = heavy_degree[bond.atom_b];
    // Both tests are independent, so a bond from a one-neighbour atom to a three-neighbour atom
    // counts as both terminal and branch.
    if (heavy_a == 1 || heavy_b == 1) ++n[SLOT_TERMINAL_BONDS];
    if (heavy_a >= 3 || heavy_b >= 3) ++n[SLOT_BRANCH_BONDS];
}

// Carbon by its bonds (sp with a triple bond, else sp2 with a double bond,
// else sp3: an aromatic carbon with only aromatic bonds is sp3 here) and by
// its hetero and halogen neighbours.
void count_carbon(const molecule_t *mol, const atom_t &atom, std::array<int64_t, CONST_SLOTS> &n) {
    bool triple = false, double_bond = false, hetero = false, halogen = false;
    const int32_t listed = listed_degree(atom);
    for (int k = 0; k < listed; ++k) {
        const int32_t type = mol->bonds[atom.neighbor_bonds[k]].type;
        const int32_t z = mol->atoms[atom.neighbors[k]].element;
        if (type == BOND_TRIPLE) triple = true;
        if (type == BOND_DOUBLE) double_bond = true;
        // Halogens are neither C nor H, so a carbon bearing a halogen also sets `hetero` and adds
        // to both the hetero and the halogen slot of its class.
        if (z != ELEMENT_C && z != ELEMENT_H) hetero = true;
        if (is_halogen(z)) halogen = true;
    }
    // A carbon with a triple bond is counted in no slot.
    if (triple) return;
    if (double_bond) {
        if (hetero) ++n[SLOT_CSP2_HETERO];
        if (halogen) ++n[SLOT_CSP2_HALOGEN];
    } else {
        if (hetero) ++n[SLOT_CSP3_HETERO];
        if (halogen) ++n[SLOT_CSP3_HALOGEN];
    }
}

// The atom's listed bonds are all of its bonds (one bond per atom pair), so
// the bond to a neighbour is the one in the neighbour's slot.
void count_environment(const molecule_t *mol, const atom_t &atom, std::array<int64_t, CONST_SLOTS> &n) {
    // Runs for every atom, hydrogen included; elements other than C, N, O and S fall to the
    // default and add nothing.
    const int32_t listed = listed_degree(atom);
    switch (atom.element) {
    case ELEMENT_C:
        count_carbon(mol, atom, n);
        break;
    case ELEMENT_N: {
        // Decided by the bonds' aromatic flag, not the atom's, so a nitrogen in a Kekule ring
        // counts as aliphatic.
        bool aromatic = false;
        for (int k = 0; k < listed; ++k) {
            if (mol->bonds[atom.neighbor_bonds[k]].aromatic) aromatic = true;
        }
        ++n[aromatic ? SLOT_N_AROMATIC : SLOT_N_ALIPHATIC];
        break;
    }
    case ELEMENT_O: {
        // Only a double bond to carbon makes a carbonyl oxygen; an oxygen doubly bonded to sulfur
        // or nitrogen can still count as ether if its degree is 2.
        bool carbonyl = false;
        for (int k = 0; k < listed; ++k) {
            if (mol->atoms[atom.neighbors[k]].element == ELEMENT_C &&
                mol->bonds[atom.neighbor_bonds[k]].type == BOND_DOUBLE) {
                carbonyl = true;
            }
        }
        if (carbonyl) {
            ++n[SLOT_O_CARBONYL];
        } else if (atom.degree == 2) {  // hydrogen atoms written as atoms count
            ++n[SLOT_O_ETHER];
        }
        break;
    }
    case ELEMENT_S: {
        // Any oxygen neighbour makes the sulfur oxidised, whatever the bond type, so a sulfur
        // bonded to one hydroxyl oxygen counts here and not as a thioether.
        bool oxidized = false;
        for (int k = 0; k < listed; ++k) {
            if (mol->atoms[atom.neighbors[k]].element == ELEMENT_O) oxidized = true;
        }
        if (oxidized) {
            ++n[SLOT_S_OXIDIZED];
        } else if (atom.degree == 2) {
            ++n[SLOT_S_THIOETHER];
        }
        break;
    }
    default:
        break;
    }
}

}  // namespace

// True when one of the first 1,000 rings lists both atoms.
bool atoms_share_ring(const molecule_t *mol, int32_t a, int32_t b) {
    // Scans the ring records directly with no index, each ring's membership tested for both atoms,
    // stopping at the first match.
    const int32_t limit = mol->ring_count < RING_TEST_LIMIT ? mol->ring_count : RING_TEST_LIMIT;
    for (int32_t r = 0; r < limit; ++r) {
        if (ring_lists_atom(mol->rings[r], a) && ring_lists_atom(mol->rings[r], b)) return true;
    }
    return false;
}

int constitutional_descriptors_compute_batch(const molecule_t *mol, descriptor_value_t *values) {
    // Nothing is written on this path; callers see a negative status.
    if (mol == nullptr || values == nullptr) return -1;
    // Left unbuilt when there are no rings; count_bond_classes then skips ring lookups, and
    // in_tested_ring scans the ring records.
    atom_ring_index index;
    // Without the index the ring tests scan the ring records.
    if (mol->ring_count > 0) build_atom_ring_index(mol, index);
    std::array<int32_t, 256> small_degrees;
    working_array<int32_t> heavy_degree;
    // The 256-entry stack array is offered as the working buffer; a false return ends with
    // ZARET_ERROR_MEMORY before any value is written.
    if (!heavy_degree.acquire(small_degrees.data(), small_degrees.size(), static_cast<size_t>(mol->atom_count))) {
        return ZARET_ERROR_MEMORY;
    }
    std::array<int64_t, CONST_SLOTS> n{};
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        // Filled for hydrogens too, in this first pass, because the bond pass reads heavy_degree
        // for both ends of each bond.
        heavy_degree[i] = count_heavy_neighbors(mol, &mol->atoms[i]);
        if (mol->atoms[i].element != ELEMENT_H) count_atom_classes(mol->atoms[i], n);
    }
    for (int32_t b = 0; b < mol->bond_count; ++b) {
        const bond_t &bond = mol->bonds[b];
        // Bonds with an out-of-range end or a hydrogen end are skipped, so every bond count covers
        // heavy-atom bonds only.
        if (!valid_atom(mol, bond.atom_a) || !valid_atom(mol, bond.atom_b)) continue;
        if (mol->atoms[bond.atom_a].element == ELEMENT_H || mol->atoms[bond.atom_b].element == ELEMENT_H) continue;
        count_bond_classes(mol, index, heavy_degree.data, bond, n);
    }
    for (int32_t i = 0; i < mol->atom_count; ++i) count_environment(mol, mol->atoms[i], n);
    // Counts leave as doubles, matching the DESC_VALUE_DOUBLE type every family row declares.
    for (int k = 0; k < CONST_SLOTS; ++k) values[k].d = static_cast<double>(n[k]);
    return CONST_SLOTS;
}

namespace {

const descriptor_value_t *constitutional_cache_refresh(const molecule_t *mol, int *status) {
    // The block's values are reused across calls through refresh_result_block, so every slot
    // function reads from one batch run per refresh.
    result_block<CONST_SLOTS> &block = scratch_block()->constitutional;
    *status = refresh_result_block(block, mol, [](const molecule_t *m, descriptor_value_t *values) {
        const int result = constitutional_descriptors_compute_batch(m, values);
        return result == CONST_SLOTS ? 0 : (result < 0 ? result : -1);
    });
    // On failure callers get null plus the status, never a partly filled block.
    return *status == 0 ? block.values : nullptr;
}

// One compute function per slot, each refreshing the shared block and reading its own enumerator's
// value.
template <int Slot>
constexpr descriptor_compute_fn slot_fn = compute_from_block<constitutional_cache_refresh, Slot>;

// Every Const_ row is category 9 and double-valued.
constexpr family_row row(const char *name, const char *description, descriptor_compute_fn compute) {
    return {name, description, 9, DESC_VALUE_DOUBLE, compute};
}

constexpr family_row family[] = {
    row("Const_CNO", "Atoms that are C, N, or O", slot_fn<SLOT_CNO>),
    row("Const_CNS", "Atoms that are C, N, or S", slot_fn<SLOT_CNS>),
    row("Const_CNOS", "Atoms that are C, N, O, or S", slot_fn<SLOT_CNOS>),
    row("Const_HeteroHal", "Heteroatoms + halogens", slot_fn<SLOT_HETERO_HALOGEN>),
    row("Const_PolarHeavy", "Polar heavy atoms (N, O, S, P)", slot_fn<SLOT_POLAR_HEAVY>),
    row("Const_NonPolarHeavy", "Non-polar heavy atoms", slot_fn<SLOT_NONPOLAR_HEAVY>),
    row("Const_Period2", "Period 2 atoms (C, N, O, F)", slot_fn<SLOT_PERIOD_2>),
    row("Const_Period3", "Period 3 atoms (Si, P, S, Cl)", slot_fn<SLOT_PERIOD_3>),
    row("Const_HighEN", "Atoms with EN > 3.0", slot_fn<SLOT_HIGH_EN>),
    row("Const_LowEN", "Atoms with EN < 2.5", slot_fn<SLOT_LOW_EN>),
    row("Const_HighIP", "Atoms with IP > 12 eV", slot_fn<SLOT_HIGH_IP>),
    row("Const_LowIP", "Atoms with IP < 10 eV", slot_fn<SLOT_LOW_IP>),
    row("Const_PolarBonds", "Bonds with |EN diff| > 0.5", slot_fn<SLOT_POLAR_BONDS>),
    row("Const_NonpolarBonds", "Bonds with |EN diff| < 0.5", slot_fn<SLOT_NONPOLAR_BONDS>),
    row("Const_HeteroBonds", "Bonds involving heteroatoms", slot_fn<SLOT_HETERO_BONDS>),
    row("Const_CarbonOnlyBonds", "C-C bonds", slot_fn<SLOT_CARBON_ONLY_BONDS>),
    row("Const_RingDoubleBonds", "Double bonds in rings", slot_fn<SLOT_RING_DOUBLE_BONDS>),
    row("Const_ChainDoubleBonds", "Double bonds in chains", slot_fn<SLOT_CHAIN_DOUBLE_BONDS>),
    row("Const_ConjugatedBonds", "Bonds in conjugated systems", slot_fn<SLOT_CONJUGATED_BONDS>),
    row("Const_RotInRing", "Would-be-rotatable in ring", slot_fn<SLOT_ROTATABLE_IN_RING>),
    row("Const_MultiRingBonds", "Bonds in multiple rings", slot_fn<SLOT_MULTI_RING_BONDS>),
    row("Const_BridgingBonds", "Bonds connecting ring systems", slot_fn<SLOT_BRIDGING_BONDS>),
    row("Const_TerminalBonds", "Bonds to terminal atoms", slot_fn<SLOT_TERMINAL_BONDS>),
    row("Const_BranchBonds", "Bonds at branch points", slot_fn<SLOT_BRANCH_BONDS>),
    row("Const_Csp3_Hetero", "sp3 C bonded to heteroatom", slot_fn<SLOT_CSP3_HETERO>),
    row("Const_Csp2_Hetero", "sp2 C bonded to heteroatom", slot_fn<SLOT_CSP2_HETERO>),
    row("Const_Csp3_Hal", "sp3 C bonded to halogen", slot_fn<SLOT_CSP3_HALOGEN>),
    row("Const_Csp2_Hal", "sp2 C bonded to halogen", slot_fn<SLOT_CSP2_HALOGEN>),
    row("Const_N_Aromatic", "N in aromatic environment", slot_fn<SLOT_N_AROMATIC>),
    row("Const_N_Aliphatic", "N in aliphatic environment", slot_fn<SLOT_N_ALIPHATIC>),
    row("Const_O_Carbonyl", "O in carbonyl", slot_fn<SLOT_O_CARBONYL>),
    row("Const_O_Ether", "O in ether", slot_fn<SLOT_O_ETHER>),
    row("Const_S_Thioether", "S in thioether", slot_fn<SLOT_S_THIOETHER>),
    row("Const_S_Oxidized", "S in sulfoxide/sulfone", slot_fn<SLOT_S_OXIDIZED>),
};
// Checks only the row count; each row still has to name its own slot correctly.
static_assert(std::size(family) == CONST_SLOTS);

}  // namespace

// Hands the 34 rows to the shared registry in table order.
void register_constitutional_descriptors() { register_family_rows(family); }
