// Atom pair counts: pairs of heavy atoms by the element classes of the two
// atoms (C, N, O, S, halogen, other) and their topological distance, 1 to 7
// bonds.  Only the first 256 atoms take part, as pair members and as path
// atoms.  One count table per molecule serves all 54 names; it is kept per
// thread for the molecule it was computed from.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

#include "core/elements.h"
#include "core/molecule.h"
#include "core/scratch.h"
#include "descriptors/families.h"
#include "descriptors/registry/family_table.h"
#include "descriptors/registry/registry.h"
#include "descriptors/topological/heavy_graph.h"

namespace {

// Only atoms with an index below 256 are counted, and only distances from 1 to 7 bonds.
constexpr int32_t PAIR_WINDOW = 256;
constexpr int32_t LONGEST_PAIR = 7;
constexpr int CLASS_COUNT = 6;
// Group lengths add to 48, plus 5 distance totals and 1 heteroatom total, which gives 54, as
// checked below.
constexpr int ATOM_PAIR_SLOTS = 54;

enum element_class : int { CLASS_C, CLASS_N, CLASS_O, CLASS_S, CLASS_HALOGEN, CLASS_OTHER };

// Any element not listed here falls into CLASS_OTHER.
int atom_pair_element_class(int32_t z) {
    switch (z) {
    case ELEMENT_C: return CLASS_C;
    case ELEMENT_N: return CLASS_N;
    case ELEMENT_O: return CLASS_O;
    case ELEMENT_S: return CLASS_S;
    case ELEMENT_F: case ELEMENT_CL: case ELEMENT_BR: case ELEMENT_I: return CLASS_HALOGEN;
    default: return CLASS_OTHER;
    }
}

// One group of names: AP_<X><Y>1 .. AP_<X><Y><longest>.
struct pair_group {
    const char *x_name, *y_name;
    int x, y;
    int longest;
};

// This array's order fixes the slot order: CC1 to CC7 take slots 0 to 6, CN1 to CN7 take 7 to 13,
// and so on up to HalHal3 in slot 47.
constexpr pair_group groups[] = {
    {"C", "C", CLASS_C, CLASS_C, 7},        {"C", "N", CLASS_C, CLASS_N, 7},
    {"C", "O", CLASS_C, CLASS_O, 5},        {"C", "S", CLASS_C, CLASS_S, 3},
    {"C", "Hal", CLASS_C, CLASS_HALOGEN, 3}, {"N", "N", CLASS_N, CLASS_N, 5},
    {"N", "O", CLASS_N, CLASS_O, 4},        {"O", "O", CLASS_O, CLASS_O, 4},
    {"S", "S", CLASS_S, CLASS_S, 2},        {"N", "S", CLASS_N, CLASS_S, 3},
    {"O", "S", CLASS_O, CLASS_S, 2},        {"Hal", "Hal", CLASS_HALOGEN, CLASS_HALOGEN, 3},
};
// Distance totals are reported only for distances 1 to 5, although counts reach 7.
constexpr int LONGEST_TOTAL = 5;

constexpr int group_slots() {
    int slots = 0;
    for (const pair_group &g : groups) slots += g.longest;
    return slots;
}
static_assert(group_slots() + LONGEST_TOTAL + 1 == ATOM_PAIR_SLOTS);

using pair_counts = std::array<std::array<std::array<int64_t, LONGEST_PAIR + 1>, CLASS_COUNT>, CLASS_COUNT>;

// All slots are zeroed first, so a memory failure leaves zeros. positions counts the leading heavy
// positions whose atom index is below the window, and stops at the first position that is not.
int atom_pair_values(const molecule_t *mol, descriptor_value_t *values) {
    for (int k = 0; k < ATOM_PAIR_SLOTS; ++k) values[k].i = 0;
    const heavy_graph *shared = shared_heavy_graph(mol);
    if (shared == nullptr) return ZARET_ERROR_MEMORY;
    const heavy_graph &graph = *shared;
    const int32_t window = mol->atom_count < PAIR_WINDOW ? mol->atom_count : PAIR_WINDOW;
    int32_t positions = 0;  // heavy atoms with an index inside the window
    while (positions < graph.count && graph.atoms[positions] < window) ++positions;

    pair_counts counts{};
    std::array<int8_t, PAIR_WINDOW> element_class;
    for (int32_t p = 0; p < positions; ++p) {
        element_class[p] = static_cast<int8_t>(atom_pair_element_class(mol->atoms[graph.atoms[p]].element));
    }
    // A mixed pair is counted under both orders, so counts[g.x][g.y] holds the value for either
    // order. A C–N pair at distance 2 raises both [C][N][2] and [N][C][2], while a C–C pair raises
    // [C][C][2] once.
    auto count_pair = [&](int32_t s, int32_t t, int32_t d) {
        const int x = element_class[s], y = element_class[t];
        ++counts[x][y][d];
        if (x != y) ++counts[y][x][d];
    };
    if (!heavy_pairs_within(graph, positions, LONGEST_PAIR, count_pair)) return ZARET_ERROR_MEMORY;

    int slot = 0;
    for (const pair_group &g : groups) {
        for (int d = 1; d <= g.longest; ++d) values[slot++].i = counts[g.x][g.y][d];
    }
    // Summing only y >= x counts each mixed pair once. The C–N pair adds through [C][N], never
    // through [N][C].
    for (int d = 1; d <= LONGEST_TOTAL; ++d) {
        int64_t total = 0;
        for (int x = 0; x < CLASS_COUNT; ++x) {
            for (int y = x; y < CLASS_COUNT; ++y) total += counts[x][y][d];
        }
        values[slot++].i = total;
    }
    // Only N, O and S count here, at all distances from 1 to 7; halogens are left out.
    int64_t hetero = 0;
    for (int d = 1; d <= LONGEST_PAIR; ++d) {
        hetero += counts[CLASS_N][CLASS_N][d] + counts[CLASS_N][CLASS_O][d] + counts[CLASS_N][CLASS_S][d] +
                  counts[CLASS_O][CLASS_O][d] + counts[CLASS_O][CLASS_S][d] + counts[CLASS_S][CLASS_S][d];
    }
    values[slot++].i = hetero;
    return ZARET_OK;
}

// Returns the thread's block values when refresh_result_block reports 0, and null with that status
// otherwise.
const descriptor_value_t *atom_pair_refresh(const molecule_t *mol, int *status) {
    result_block<ATOM_PAIR_SLOTS> &block = scratch_block()->atom_pairs;
    *status = refresh_result_block(block, mol, atom_pair_values);
    return *status == 0 ? block.values : nullptr;
}

// Creates one compute function per slot; function k returns value k of the refreshed block.
template <size_t... Slot>
constexpr std::array<descriptor_compute_fn, sizeof...(Slot)> slot_functions(std::index_sequence<Slot...>) {
    return {compute_from_block<atom_pair_refresh, static_cast<int>(Slot)>...};
}
constexpr auto compute_functions = slot_functions(std::make_index_sequence<ATOM_PAIR_SLOTS>{});

void register_pair(int slot, const char *name, const char *description) {
    register_family_row({name, description, 0, DESC_VALUE_INT, compute_functions[static_cast<size_t>(slot)]});
}

}  // namespace

// Names and descriptions follow one pattern: AP_CHal2, "C-Hal pairs at distance 2".
void register_atom_pair_descriptors() {
    // These loops mirror the order in which atom_pair_values writes, so name number k reads slot
    // k, and AP_HeteroTotal ends at slot 53.
    int slot = 0;
    char name[64], description[128];
    for (const pair_group &g : groups) {
        for (int d = 1; d <= g.longest; ++d) {
            // With the group {"C", "Hal"} and d = 2, this gives "AP_CHal2" and "C-Hal pairs at
            // distance 2".
            std::snprintf(name, sizeof name, "AP_%s%s%d", g.x_name, g.y_name, d);
            std::snprintf(description, sizeof description, "%s-%s pairs at distance %d", g.x_name, g.y_name, d);
            register_pair(slot++, name, description);
        }
    }
    for (int d = 1; d <= LONGEST_TOTAL; ++d) {
        std::snprintf(name, sizeof name, "AP_TotalD%d", d);
        std::snprintf(description, sizeof description, "Total pairs at distance %d", d);
        register_pair(slot++, name, description);
    }
    register_pair(slot, "AP_HeteroTotal", "Total heteroatom pairs");
}
