// Information content: Shannon entropies (base 2) of atom and bond
// partitions (elements, atom classes refined by their neighbourhood over one
// to five rounds, bond kinds, heavy degrees, ring sizes, heteroatom kinds),
// with structural, complementary and total forms and a Bertz-style value.
// Computed for molecules of 1 to 512 atoms (hydrogen atoms counted); 0
// otherwise.  Kept per thread for the molecule.
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>

#include "core/elements.h"
#include "core/molecule.h"
#include "core/scratch.h"
#include "descriptors/atom_environment.h"
#include "descriptors/families.h"
#include "descriptors/registry/family_table.h"

namespace {

// The number of values the family produces; it sizes the value arrays and must equal the rows of
// the family table, which the static_assert at the end checks.
constexpr int INFO_SLOTS = 24;
// Molecules above this size get all zeros; the bound also keeps atom indices and entry offsets
// within the int16_t tables below.
constexpr int32_t MAX_INFO_ATOMS = 512;
// Classes past this many are left out of the histogram, so their atoms add no entropy yet still
// count in the denominator.
constexpr int MAX_CLASSES = 128;
constexpr int REFINEMENT_ORDERS = 5;
// Only the first 64 rings are binned, though the ring entropy divides by the full ring count.
constexpr int32_t RING_BIN_RINGS = 64;

// The order matters: SLOT_IC0 + order addresses IC1 to IC5, and SLOT_SIC0, SLOT_CIC0 and SLOT_TIC0
// + order address the three derived forms.
enum info_slot : int {
    SLOT_IC0, SLOT_IC1, SLOT_IC2, SLOT_IC3, SLOT_IC4, SLOT_IC5, SLOT_SIC0, SLOT_SIC1, SLOT_SIC2, SLOT_CIC0,
    SLOT_CIC1, SLOT_CIC2, SLOT_TIC0, SLOT_TIC1, SLOT_TIC2, SLOT_BIC, SLOT_NEIGHBOR_COMPLEXITY, SLOT_RING_IC,
    SLOT_HETERO_IC, SLOT_BERTZ_CT, SLOT_IC_N, SLOT_IC_LOG2N, SLOT_IC1_SCALED, SLOT_NC_SCALED,
};

// Entropy of the bins in bin order over `denominator` (which may exceed the
// bins' total); empty bins add nothing.
template <typename Bins>
double entropy(const Bins &bins, int count, double denominator) {
    double h = 0.0;
    for (int k = 0; k < count; ++k) {
        // A zero bin is skipped because p log p tends to 0 there. Example: bins 3 and 1 over 4
        // give 0.311 + 0.5 = 0.811 bits.
        if (bins[k] <= 0) continue;
        const double p = static_cast<double>(bins[k]) / denominator;
        h -= p * std::log2(p);
    }
    return h;
}

// Classes by first appearance; an atom whose value is new once 128 classes
// exist joins none.  A small open-addressing table finds a value's class.
// Returns the number of classes.
int count_classes(const uint32_t *classes, int32_t n, std::array<int32_t, MAX_CLASSES> &histogram) {
    // The table only fills on a new class, so at most 128 of the 512 slots are taken; a free slot
    // then always exists and the probe loop ends.
    constexpr uint32_t SLOTS = 4 * MAX_CLASSES;  // at most a quarter full
    std::array<uint32_t, SLOTS> slot_value;
    std::array<int16_t, SLOTS> slot_class;
    slot_class.fill(-1);
    histogram.fill(0);
    int count = 0;
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t value = classes[i];
        // The top 9 bits of the 32-bit product pick a starting slot in 0..511.
        uint32_t s = (value * 2654435761u) >> 23;  // 9 bits: SLOTS = 512
        while (slot_class[s] >= 0 && slot_value[s] != value) s = (s + 1) & (SLOTS - 1);
        if (slot_class[s] < 0) {
            // Once 128 classes exist, a new value gets no slot and its atom is counted in no bin.
            if (count == MAX_CLASSES) continue;
            slot_value[s] = value;
            slot_class[s] = static_cast<int16_t>(count++);
        }
        // Example: values 5, 9, 5 give classes 0, 1, 0 and a histogram of 2 and 1.
        ++histogram[slot_class[s]];
    }
    return count;
}

int info_content_values(const molecule_t *mol, descriptor_value_t *values) {
    for (int k = 0; k < INFO_SLOTS; ++k) values[k].d = 0.0;
    const int32_t n = mol->atom_count;
    // All values stay 0 outside 1..512 atoms, and the status is still success.
    if (n < 1 || n > MAX_INFO_ATOMS) return ZARET_OK;
    const double atoms = static_cast<double>(n);
    std::array<double, INFO_SLOTS> v{};

    int64_t heavy = 0;
    std::array<int32_t, 128> elements{};
    for (int32_t i = 0; i < n; ++i) {
        const int32_t z = mol->atoms[i].element;
        if (z != ELEMENT_H) ++heavy;
        // Elements outside 1..127 are not binned but still count in the atom total used as the
        // denominator.
        if (z >= 1 && z <= 127) ++elements[z];
    }
    v[SLOT_IC0] = entropy(elements, 128, atoms);

    // Refined classes in wrapping 32-bit arithmetic: each round every atom
    // takes 1000 x its value + the sum of its listed neighbours' values.
    // The listed neighbours in range, gathered once for the five rounds.
    std::array<int16_t, MAX_INFO_ATOMS + 1> start;
    std::array<int16_t, MAX_INFO_ATOMS * MAX_NEIGHBORS> neighbour;
    int32_t entries = 0;
    for (int32_t i = 0; i < n; ++i) {
        start[i] = static_cast<int16_t>(entries);
        const atom_t &atom = mol->atoms[i];
        const int32_t listed = listed_degree(atom);
        for (int k = 0; k < listed; ++k) {
            // Out-of-range neighbours are dropped once here, so the five rounds need no index
            // checks.
            if (valid_atom(mol, atom.neighbors[k])) neighbour[entries++] = static_cast<int16_t>(atom.neighbors[k]);
        }
    }
    start[n] = static_cast<int16_t>(entries);
    std::array<uint32_t, MAX_INFO_ATOMS> first, second;
    uint32_t *current = first.data(), *next = second.data();
    // Round 0 values are element numbers, so refinement starts from the same partition as IC0.
    for (int32_t i = 0; i < n; ++i) current[i] = static_cast<uint32_t>(mol->atoms[i].element);
    std::array<int32_t, MAX_CLASSES> histogram;
    for (int order = 1; order <= REFINEMENT_ORDERS; ++order) {
        for (int32_t i = 0; i < n; ++i) {
            // Example: a carbon (6) whose neighbours hold 8 and 1 gets 6000 + 9 = 6009 after one
            // round.
            uint32_t value = 1000u * current[i];
            for (int32_t e = start[i]; e < start[i + 1]; ++e) value += current[neighbour[e]];
            next[i] = value;
        }
        // After the swap, current holds this round's values, which count_classes reads now and the
        // next round reads in turn.
        std::swap(current, next);
        const int classes = count_classes(current, n, histogram);
        v[SLOT_IC0 + order] = entropy(histogram, classes, atoms);
    }

    // With one atom log2(1) is 0, so L is set to 1 to keep the divisions below finite.
    const double L = n >= 2 ? std::log2(atoms) : 1.0;
    for (int order = 0; order <= 2; ++order) {
        // The structural form divides by log2 n, the largest entropy n classes can reach; the
        // complementary form is the gap to it, and the total form scales by the atom count.
        v[SLOT_SIC0 + order] = v[SLOT_IC0 + order] / L;
        v[SLOT_CIC0 + order] = L - v[SLOT_IC0 + order];
        v[SLOT_TIC0 + order] = v[SLOT_IC0 + order] * atoms;
    }

    // Bond kinds, tested in order: flagged aromatic, triple, double, other.
    std::array<int64_t, 4> bond_kinds{};
    for (int32_t b = 0; b < mol->bond_count; ++b) {
        const bond_t &bond = mol->bonds[b];
        // The aromatic flag is tested first, so an aromatic bond stored as double counts only as
        // aromatic.
        if (bond.aromatic) ++bond_kinds[3];
        else if (bond.type == BOND_TRIPLE) ++bond_kinds[2];
        else if (bond.type == BOND_DOUBLE) ++bond_kinds[1];
        else ++bond_kinds[0];
    }
    const double bonds = static_cast<double>(mol->bond_count);
    // Without bonds BIC stays 0 rather than dividing by zero.
    if (mol->bond_count > 0) v[SLOT_BIC] = entropy(bond_kinds, 4, bonds);

    std::array<int64_t, 16> degrees{};
    std::array<int64_t, 9> hetero_kinds{};
    int64_t heteroatoms = 0;
    for (int32_t i = 0; i < n; ++i) {
        const atom_t &atom = mol->atoms[i];
        if (atom.element == ELEMENT_H) continue;
        const int degree = count_heavy_neighbors(mol, &atom);
        // Heavy atoms of degree 16 or more are not binned but still count in heavy, the
        // denominator.
        if (degree < 16) ++degrees[degree];
        // Carbon is skipped here, so heteroatoms are the heavy non-carbon atoms; elements outside
        // the eight named ones share bin 8.
        if (atom.element == ELEMENT_C) continue;
        ++heteroatoms;
        switch (atom.element) {
        case ELEMENT_N: ++hetero_kinds[0]; break;
        case ELEMENT_O: ++hetero_kinds[1]; break;
        case ELEMENT_S: ++hetero_kinds[2]; break;
        case ELEMENT_P: ++hetero_kinds[3]; break;
        case ELEMENT_F: ++hetero_kinds[4]; break;
        case ELEMENT_CL: ++hetero_kinds[5]; break;
        case ELEMENT_BR: ++hetero_kinds[6]; break;
        case ELEMENT_I: ++hetero_kinds[7]; break;
        default: ++hetero_kinds[8]; break;
        }
    }
    if (heavy > 0) v[SLOT_NEIGHBOR_COMPLEXITY] = entropy(degrees, 16, static_cast<double>(heavy));
    std::array<int64_t, 16> ring_sizes{};
    const int32_t binned_rings = mol->ring_count < RING_BIN_RINGS ? mol->ring_count : RING_BIN_RINGS;
    for (int32_t r = 0; r < binned_rings; ++r) {
        const int32_t size = mol->rings[r].size;
        if (size >= 3 && size <= 15) ++ring_sizes[size];
    }
    // Rings of a size outside 3..15 or past the first 64 add nothing to the bins but are still
    // counted in the denominator.
    if (mol->ring_count > 0) v[SLOT_RING_IC] = entropy(ring_sizes, 16, static_cast<double>(mol->ring_count));
    if (heteroatoms > 0) v[SLOT_HETERO_IC] = entropy(hetero_kinds, 9, static_cast<double>(heteroatoms));

    const double h = static_cast<double>(heavy);
    // Bertz value: 2 x heavy atoms x IC1 plus bonds x BIC, where bonds counts every bond record,
    // hydrogen bonds included.
    v[SLOT_BERTZ_CT] = (2.0 * h) * v[SLOT_IC1] + bonds * v[SLOT_BIC];
    v[SLOT_IC_N] = h;
    v[SLOT_IC_LOG2N] = L;
    if (heavy > 0) {
        v[SLOT_IC1_SCALED] = h * v[SLOT_IC1];
        v[SLOT_NC_SCALED] = h * v[SLOT_NEIGHBOR_COMPLEXITY];
    }
    // Copied out only at the end; the zero fill at the start already covers the early return.
    for (int k = 0; k < INFO_SLOTS; ++k) values[k].d = v[k];
    return ZARET_OK;
}

const descriptor_value_t *info_content_refresh(const molecule_t *mol, int *status) {
    // The block lives in scratch storage and is refreshed through refresh_result_block, with
    // info_content_values as the computing function; null is returned on any nonzero status.
    result_block<INFO_SLOTS> &block = scratch_block()->info_content;
    *status = refresh_result_block(block, mol, info_content_values);
    return *status == 0 ? block.values : nullptr;
}

template <int Slot>
constexpr family_row info_row(const char *name, const char *description) {
    // Each row fixes its slot at compile time, so all the rows read the one block that
    // info_content_refresh fills.
    return {name, description, 2, DESC_VALUE_DOUBLE, compute_from_block<info_content_refresh, Slot>};
}

constexpr family_row family[] = {
    info_row<SLOT_IC0>("IC0", "Information content order 0"),
    info_row<SLOT_IC1>("IC1", "Information content order 1"),
    info_row<SLOT_IC2>("IC2", "Information content order 2"),
    info_row<SLOT_IC3>("IC3", "Information content order 3"),
    info_row<SLOT_IC4>("IC4", "Information content order 4"),
    info_row<SLOT_IC5>("IC5", "Information content order 5"),
    info_row<SLOT_SIC0>("SIC0", "Structural IC order 0"),
    info_row<SLOT_SIC1>("SIC1", "Structural IC order 1"),
    info_row<SLOT_SIC2>("SIC2", "Structural IC order 2"),
    info_row<SLOT_CIC0>("CIC0", "Complementary IC order 0"),
    info_row<SLOT_CIC1>("CIC1", "Complementary IC order 1"),
    info_row<SLOT_CIC2>("CIC2", "Complementary IC order 2"),
    info_row<SLOT_TIC0>("TIC0", "Total IC order 0"),
    info_row<SLOT_TIC1>("TIC1", "Total IC order 1"),
    info_row<SLOT_TIC2>("TIC2", "Total IC order 2"),
    info_row<SLOT_BIC>("BIC", "Bonding information content"),
    info_row<SLOT_NEIGHBOR_COMPLEXITY>("NeighborComplexity", "Neighborhood complexity"),
    info_row<SLOT_RING_IC>("RingIC", "Ring information content"),
    info_row<SLOT_HETERO_IC>("HeteroIC", "Heteroatom information content"),
    info_row<SLOT_BERTZ_CT>("BertzCT", "Bertz complexity index"),
    info_row<SLOT_IC_N>("IC_N", "Number of atoms for IC"),
    info_row<SLOT_IC_LOG2N>("IC_Log2N", "Log2(n) for IC normalization"),
    info_row<SLOT_IC1_SCALED>("IC1_Scaled", "Scaled IC1 (IC1 * n)"),
    info_row<SLOT_NC_SCALED>("NC_Scaled", "Scaled neighborhood complexity"),
};
// Keeps the table rows and the slot enum the same length.
static_assert(std::size(family) == INFO_SLOTS);

}  // namespace

// Registers all the rows of the table above.
void register_info_content_descriptors() { register_family_rows(family); }
