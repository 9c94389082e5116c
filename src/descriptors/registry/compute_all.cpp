// All descriptors of one molecule in one call, in registry order.  Ten
// families compute their values in one pass through a batch routine; every
// other record, and every record a batch does not cover, uses its own compute
// function.  Either way an entry holds what descriptor_compute gives.
#include <cstring>
#include <iterator>

#include "descriptors/families.h"
#include "descriptors/registry/registry.h"

namespace {

// Families whose batch slot k is their k-th registration.
template <int Count>
[[maybe_unused]] constexpr batch_slot_run registration_order_slots[] = {{0, 0, Count}};

// The element counts: the ten commonest elements first, then the 108 rarer
// ones (helium to oganesson, no slot), then the 72 structural counts.
constexpr batch_slot_run atom_count_slots[] = {{0, 0, 10}, {118, 10, 72}};

// The batch table: one routine per category, serving the one family whose
// registration routine stands beside it.  Other families of the same
// category compute one by one.
constexpr batch_family batch_families[] = {
    {0, register_atom_count_descriptors, atom_count_descriptors_compute_batch, atom_count_slots},
    {1, register_ratio_descriptors, ratio_descriptors_compute_batch, registration_order_slots<60>},
    {2, register_fc_descriptors, fc_descriptors_compute_batch, registration_order_slots<61>},
    // {3, register_charge_descriptors, charge_descriptors_compute_batch, registration_order_slots<30>},
    {4, register_volume_descriptors, volume_descriptors_compute_batch, registration_order_slots<20>},
    // {5, register_energy_descriptors, energy_descriptors_compute_batch, registration_order_slots<30>},
    {6, register_smiles_string_descriptors, smiles_string_descriptors_compute_batch, registration_order_slots<30>},
    {7, register_hash_descriptors, hash_descriptors_compute_batch, registration_order_slots<30>},
    {8, register_graph_descriptors, graph_descriptors_compute_batch, registration_order_slots<30>},
    {9, register_constitutional_descriptors, constitutional_descriptors_compute_batch, registration_order_slots<34>},
};

constexpr bool batch_table_sound() {
    for (size_t i = 0; i < std::size(batch_families); ++i) {
        const batch_family &family = batch_families[i];
        if (family.category < 0 || family.category >= DESCRIPTOR_CATEGORY_COUNT) return false;
        for (size_t j = 0; j < i; ++j) {
            if (batch_families[j].category == family.category) return false;
        }
        for (const batch_slot_run &run : family.slots) {
            if (run.first_registration < 0 || run.first_slot < 0 || run.length < 0 ||
                run.first_slot + run.length > DESCRIPTOR_BATCH_SIZE) {
                return false;
            }
        }
    }
    return true;
}
static_assert(batch_table_sound(), "one batch routine per category, slots within the batch array");

}  // namespace

std::span<const batch_family> descriptor_batch_families() { return batch_families; }

extern "C" int descriptors_compute_all(const molecule_t *mol, const char **names,
                                       descriptor_value_t *values, int max_count) {
    if (mol == nullptr || values == nullptr || max_count < 1) return ZARET_ERROR_INVALID_INPUT;
    const descriptor_registry &registry = descriptor_registry_contents();

    // A family's records stand together in the registry, so one work array
    // holding the last family's batch serves the whole walk and each batch
    // routine runs at most once.
    descriptor_value_t batch[DESCRIPTOR_BATCH_SIZE] = {};
    descriptor_batch_fn batch_held = nullptr;
    int batch_result = 0;

    int written = 0;
    for (int record = 0; record < registry.count && written < max_count; ++record) {
        const descriptor_def_t &def = registry.defs[record];
        const descriptor_batch_link &link = registry.batch_links[record];
        if (link.compute_batch != nullptr) {
            if (link.compute_batch != batch_held) {
                batch_result = link.compute_batch(mol, batch);
                batch_held = link.compute_batch;
            }
            if (batch_result > 0 && link.slot < batch_result) {
                std::memcpy(&values[written], &batch[link.slot], sizeof(descriptor_value_t));
                if (names != nullptr) names[written] = def.name;
                ++written;
                continue;
            }
        }
        // A failed computation gets no entry; the next record reuses the slot.
        if (def.compute(mol, &values[written]) == 0) {
            if (names != nullptr) names[written] = def.name;
            ++written;
        }
    }
    return written;
}
