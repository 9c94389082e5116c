// VSA descriptors: 47 bin sums of heavy-atom surface (SlogP_VSA, SMR_VSA,
// PEOE_VSA, EState_VSA).
//
// The four binnings run once per molecule and the 47 bins are kept in the
// calling thread's result block, tagged with the molecule's serial; each
// descriptor reads its bin from there.
#include "descriptors/physchem/vsa.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <span>
#include <type_traits>
#include <utility>

#include "core/elements.h"
#include "core/scratch.h"
#include "descriptors/families.h"
#include "descriptors/physchem/surface_rules.h"
#include "descriptors/registry/family_table.h"

namespace {

// --- Tables -------------------------------------------------------------------

constexpr int ELEMENT_ROWS = 54;  // atomic numbers 0 to 53

// Atomic molar refractivity contributions (cm^3/mol) of the common elements;
// every other atomic number, "*" included, takes 2.0.
constexpr double OTHER_MOLAR_REFRACTIVITY = 2.0;
// Built at compile time by an immediately invoked lambda. Because fill runs first, only the nine
// listed elements differ from 2.0. Example: carbon's 2.5 is at least 2.45 but below 2.75, so it
// lands in SMR bin 4, which is SMR_VSA5.
constexpr std::array<double, ELEMENT_ROWS> molar_refractivity = [] {
    std::array<double, ELEMENT_ROWS> rows{};
    rows.fill(OTHER_MOLAR_REFRACTIVITY);
    rows[ELEMENT_C] = 2.5;
    rows[ELEMENT_N] = 2.74;
    rows[ELEMENT_O] = 1.55;
    rows[ELEMENT_F] = 0.92;
    rows[ELEMENT_P] = 6.92;
    rows[ELEMENT_S] = 7.69;
    rows[ELEMENT_CL] = 5.85;
    rows[ELEMENT_BR] = 8.88;
    rows[ELEMENT_I] = 14.0;
    return rows;
}();

// Bin edges, ascending; a value at an edge belongs to the bin it opens.  The
// rule values are written with the same digits, so -0.15 opens its bin.
constexpr std::array<double, SLOGP_VSA_BINS - 1> slogp_edges = {-0.4, -0.2, 0.0, 0.1,  0.15, 0.2,
                                                                0.25, 0.3,  0.4, 0.5, 0.6};
// Each edge array holds one fewer entry than its group has bins. The first bin is open below and
// the last open above.
constexpr std::array<double, SMR_VSA_BINS - 1> smr_edges = {1.29, 1.82, 2.24, 2.45, 2.75, 3.05, 3.63, 4.25, 5.0};
constexpr std::array<double, PEOE_VSA_BINS - 1> peoe_edges = {-0.30, -0.25, -0.20, -0.15, -0.10, -0.05, 0.00,
                                                              0.05,  0.10,  0.15,  0.20,  0.25,  0.30};
constexpr std::array<double, ESTATE_VSA_BINS - 1> estate_edges = {-0.39, 0.29, 0.72, 1.17, 1.54,
                                                                  1.81,  2.05, 2.50, 3.05, 4.69};

// Valence electrons and principal quantum number of the intrinsic state;
// halogens ignore their hydrogens.
struct valence_shell {
    // Element valence used as the start of the intrinsic state's dv.
    int32_t valence_electrons;
    int32_t quantum_number;
    bool counts_hydrogens;
};

// The default branch gives every other element 4 valence electrons and picks n from the atomic
// number: below 11 gives 2, 11 to 18 gives 3, anything beyond gives 4. "*" with atomic number 0
// therefore gets n = 2.
valence_shell shell_of(int32_t element) {
    switch (element) {
    case ELEMENT_C: return {4, 2, true};
    case ELEMENT_N: return {5, 2, true};
    case ELEMENT_O: return {6, 2, true};
    case ELEMENT_F: return {7, 2, false};
    case ELEMENT_P: return {5, 3, true};
    case ELEMENT_S: return {6, 3, true};
    case ELEMENT_CL: return {7, 3, false};
    case ELEMENT_BR: return {7, 4, false};
    case ELEMENT_I: return {7, 4, false};
    default: return {4, element < 11 ? 2 : (element <= 18 ? 3 : 4), true};
    }
}

// --- Binning ------------------------------------------------------------------

int bin_of(double value, std::span<const double> edges) {
    // A linear scan that counts the edges at or below the value. Example: a rule logP of -0.15
    // passes -0.4 and -0.2 but not 0.0, giving bin 2, which is SlogP_VSA3.
    int bin = 0;
    while (bin < static_cast<int>(edges.size()) && value >= edges[bin]) ++bin;
    return bin;
}

// Computes (2 / n^2) * (dv + 1) / heavy degree. The degree is floored at 1, so an isolated atom
// does not divide by zero. dv is 64-bit because total_hydrogens can be huge. Example: a methyl
// carbon of ethane has h_count 3 and heavy degree 1, so dv = 1 and the state is (2/4) * 2 / 1 =
// 1.0. That value falls in EState bin 3 (0.72 to 1.17), which is EState_VSA4.
double intrinsic_state_of(const surface_atom_facts &facts) {
    const valence_shell shell = shell_of(facts.element);
    const int64_t dv = shell.counts_hydrogens ? shell.valence_electrons - facts.total_hydrogens
                                              : int64_t{shell.valence_electrons};
    const int heavy_degree = std::max(facts.heavy_degree, 1);
    const double n = shell.quantum_number;
    return (2.0 / (n * n)) * static_cast<double>(dv + 1) / heavy_degree;
}

// Out-of-range atomic numbers take 2.0 rather than indexing past the table.
double molar_refractivity_of(int32_t element) {
    return element >= 0 && element < ELEMENT_ROWS ? molar_refractivity[element] : OTHER_MOLAR_REFRACTIVITY;
}

// One array per binning, sized by its bin count; the {} in bin_areas zeroes every bin.
struct vsa_bin_sums {
    std::array<double, SLOGP_VSA_BINS> slogp;
    std::array<double, SMR_VSA_BINS> smr;
    std::array<double, PEOE_VSA_BINS> peoe;
    std::array<double, ESTATE_VSA_BINS> estate;
};

// One pass for the four binnings: each bin still sums its areas in atom order.
vsa_bin_sums bin_areas(const molecule_t *mol) {
    // Hydrogen atoms add no area of their own, though surface_facts_of still counts them as their
    // neighbour's hydrogens. Each heavy atom's whole sphere area goes into exactly one bin of
    // every group. Each group therefore sums, up to rounding, to the same heavy-atom area.
    vsa_bin_sums sums{};
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const int32_t element = mol->atoms[i].element;
        if (element == ELEMENT_H) continue;
        const surface_atom_facts facts = surface_facts_of(mol, i);
        const double area = vsa_atom_sphere_area(element);
        sums.slogp[bin_of(rule_logp(facts), slogp_edges)] += area;
        sums.smr[bin_of(molar_refractivity_of(element), smr_edges)] += area;
        sums.peoe[bin_of(rule_charge(facts), peoe_edges)] += area;
        sums.estate[bin_of(intrinsic_state_of(facts), estate_edges)] += area;
    }
    return sums;
}

// --- The family -----------------------------------------------------------------

struct vsa_row {
    const char *name;
    const char *description;
};

// Registration order; the k-th name of a group holds bin k - 1, and the
// groups follow each other in the result block.
constexpr vsa_row vsa_rows[] = {
    {"SlogP_VSA1", "VSA LogP<-0.4"},
    {"SlogP_VSA2", "VSA LogP[-0.4,-0.2)"},
    {"SlogP_VSA3", "VSA LogP[-0.2,0.0)"},
    {"SlogP_VSA4", "VSA LogP[0.0,0.1)"},
    {"SlogP_VSA5", "VSA LogP[0.1,0.15)"},
    {"SlogP_VSA6", "VSA LogP[0.15,0.2)"},
    {"SlogP_VSA7", "VSA LogP[0.2,0.25)"},
    {"SlogP_VSA8", "VSA LogP[0.25,0.3)"},
    {"SlogP_VSA9", "VSA LogP[0.3,0.4)"},
    {"SlogP_VSA10", "VSA LogP[0.4,0.5)"},
    {"SlogP_VSA11", "VSA LogP[0.5,0.6)"},
    {"SlogP_VSA12", "VSA LogP>=0.6"},
    {"SMR_VSA1", "VSA MR<1.29"},
    {"SMR_VSA2", "VSA MR[1.29,1.82)"},
    {"SMR_VSA3", "VSA MR[1.82,2.24)"},
    {"SMR_VSA4", "VSA MR[2.24,2.45)"},
    {"SMR_VSA5", "VSA MR[2.45,2.75)"},
    {"SMR_VSA6", "VSA MR[2.75,3.05)"},
    {"SMR_VSA7", "VSA MR[3.05,3.63)"},
    {"SMR_VSA8", "VSA MR[3.63,4.25)"},
    {"SMR_VSA9", "VSA MR[4.25,5.0)"},
    {"SMR_VSA10", "VSA MR>=5.0"},
    {"PEOE_VSA1", "VSA charge<-0.30"},
    {"PEOE_VSA2", "VSA charge[-0.30,-0.25)"},
    {"PEOE_VSA3", "VSA charge[-0.25,-0.20)"},
    {"PEOE_VSA4", "VSA charge[-0.20,-0.15)"},
    {"PEOE_VSA5", "VSA charge[-0.15,-0.10)"},
    {"PEOE_VSA6", "VSA charge[-0.10,-0.05)"},
    {"PEOE_VSA7", "VSA charge[-0.05,0.00)"},
    {"PEOE_VSA8", "VSA charge[0.00,0.05)"},
    {"PEOE_VSA9", "VSA charge[0.05,0.10)"},
    {"PEOE_VSA10", "VSA charge[0.10,0.15)"},
    {"PEOE_VSA11", "VSA charge[0.15,0.20)"},
    {"PEOE_VSA12", "VSA charge[0.20,0.25)"},
    {"PEOE_VSA13", "VSA charge[0.25,0.30)"},
    {"PEOE_VSA14", "VSA charge>=0.30"},
    {"EState_VSA1", "VSA EState<-0.39"},
    {"EState_VSA2", "VSA EState[-0.39,0.29)"},
    {"EState_VSA3", "VSA EState[0.29,0.72)"},
    {"EState_VSA4", "VSA EState[0.72,1.17)"},
    {"EState_VSA5", "VSA EState[1.17,1.54)"},
    {"EState_VSA6", "VSA EState[1.54,1.81)"},
    {"EState_VSA7", "VSA EState[1.81,2.05)"},
    {"EState_VSA8", "VSA EState[2.05,2.50)"},
    {"EState_VSA9", "VSA EState[2.50,3.05)"},
    {"EState_VSA10", "VSA EState[3.05,4.69)"},
    {"EState_VSA11", "VSA EState>=4.69"},
};

// These asserts keep the name table, the four bin counts and the thread block's size in step.
// Changing one bin count means changing all three.
constexpr int VSA_VALUE_COUNT = static_cast<int>(std::size(vsa_rows));
static_assert(VSA_VALUE_COUNT == SLOGP_VSA_BINS + SMR_VSA_BINS + PEOE_VSA_BINS + ESTATE_VSA_BINS);
static_assert(std::is_same_v<decltype(thread_scratch::vsa), result_block<VSA_VALUE_COUNT>>);

// Writes the groups back to back in the order SlogP, SMR, PEOE, EState, matching vsa_rows.
// `values` must hold VSA_VALUE_COUNT entries. The function always reports 0.
int fill_vsa_values(const molecule_t *mol, descriptor_value_t *values) {
    const vsa_bin_sums sums = bin_areas(mol);
    descriptor_value_t *next = values;
    auto append = [&next](std::span<const double> bins) {
        for (double bin : bins) (next++)->d = bin;
    };
    append(sums.slogp);
    append(sums.smr);
    append(sums.peoe);
    append(sums.estate);
    return 0;
}

// The calling thread's block, holding this molecule's values.
const descriptor_value_t *vsa_refresh(const molecule_t *mol, int *status) {
    // The thread's block is handed to refresh_result_block with fill_vsa_values as its filler. A
    // non-zero status yields null instead of the block's values.
    result_block<VSA_VALUE_COUNT> &block = scratch_block()->vsa;
    *status = refresh_result_block(block, mol, fill_vsa_values);
    return *status == 0 ? block.values : nullptr;
}

// The rows in registration order, each reading its slot of the block.
constexpr auto family = []<int... Slot>(std::integer_sequence<int, Slot...>) {
    // Pack element Slot becomes row Slot, with category 4 and a compute function that reads value
    // Slot from the block vsa_refresh returns.
    return std::array<family_row, sizeof...(Slot)>{family_row{vsa_rows[Slot].name, vsa_rows[Slot].description, 4,
                                                              DESC_VALUE_DOUBLE,
                                                              compute_from_block<vsa_refresh, Slot>}...};
}(std::make_integer_sequence<int, VSA_VALUE_COUNT>{});

}  // namespace

// Rebuilds the atom's facts on every call; the bins do not share this work.
double vsa_intrinsic_state(const molecule_t *mol, int32_t atom_index) {
    return intrinsic_state_of(surface_facts_of(mol, atom_index));
}

// Each of these runs the full four-way binning and keeps one group, so asking for several groups
// costs one pass over the atoms per group.
void slogp_vsa_bins(const molecule_t *mol, std::array<double, SLOGP_VSA_BINS> &bins) { bins = bin_areas(mol).slogp; }
void smr_vsa_bins(const molecule_t *mol, std::array<double, SMR_VSA_BINS> &bins) { bins = bin_areas(mol).smr; }
void peoe_vsa_bins(const molecule_t *mol, std::array<double, PEOE_VSA_BINS> &bins) { bins = bin_areas(mol).peoe; }
void estate_vsa_bins(const molecule_t *mol, std::array<double, ESTATE_VSA_BINS> &bins) {
    bins = bin_areas(mol).estate;
}

// Registers all 47 rows in vsa_rows order, the same order the block holds its values.
void register_vsa_descriptors() { register_family_rows(family); }
