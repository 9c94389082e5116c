// The descriptor registry: one fixed table of descriptor records in
// registration order, with a chained hash index over the lower-cased names.
#include "descriptors/registry/registry.h"

#include <cstring>
#include <iterator>

#include "descriptors/families.h"

namespace {

// Builds a step whose model fields are null; descriptors_init_from treats any step with a non-null
// register_family as a family step.
constexpr registration_step family_step(int step, void (*register_family)()) {
    return {step, register_family, nullptr, nullptr, nullptr};
}

// A null register_family marks this as a model step, which register_model turns into a single
// record.
constexpr registration_step model_step(int step, const char *name, const char *description,
                                       descriptor_compute_fn compute) {
    return {step, nullptr, name, description, compute};
}

// The fixed registration order.  Registry order is this order, and the first
// registration of a name wins, so a step never moves: a family arriving later
// takes its commented line back at its own place.
constexpr registration_step registration_order[] = {
    family_step(1, register_atom_count_descriptors),
    model_step(2, "WCLogP", "Wildman-Crippen LogP (linear model)", compute_wclogp),
    model_step(3, "qvLogP", "Neural network LogP (R²=0.99, MAE=0.13)", compute_qvlogp),
    family_step(4, register_ratio_descriptors),
    family_step(5, register_charge_descriptors),
    family_step(6, register_volume_descriptors),
    family_step(7, register_energy_descriptors),
    family_step(8, register_smiles_string_descriptors),
    family_step(9, register_acid_base_descriptors),
    model_step(10, "CLogS", "Calculated aqueous solubility (log mol/L)", compute_clogs),
    family_step(11, register_topological_index_descriptors),
    family_step(12, register_fc_descriptors),
    family_step(13, register_hash_descriptors),
    family_step(14, register_graph_descriptors),
    family_step(15, register_autocorr_descriptors),
    model_step(16, "qvLogD74", "Distribution coefficient at pH 7.4 (neural network model)", compute_qvlogd74),
    family_step(17, register_functional_group_descriptors),
    family_step(18, register_pharmacophore_descriptors),
    family_step(19, register_mqn_descriptors),
    family_step(20, register_estate_type_descriptors),
    family_step(21, register_vsa_descriptors),
    family_step(22, register_chi_kappa_descriptors),
    family_step(23, register_atom_pair_descriptors),
    family_step(24, register_bcut_set1_descriptors),
    family_step(25, register_zagreb_descriptors),
    family_step(26, register_info_content_descriptors),
    family_step(27, register_walk_descriptors),
    family_step(28, register_estate_sum_descriptors),
    family_step(29, register_eta_descriptors),
    family_step(30, register_ring_count_descriptors),
    family_step(31, register_cpsa_descriptors),
    family_step(32, register_bcut_set2_descriptors),
    family_step(33, register_distribution_descriptors),
    family_step(34, register_aromatic_descriptors),
    family_step(35, register_extended_pair_descriptors),
    family_step(36, register_framework_descriptors),
    family_step(37, register_constitutional_descriptors),
};

// Each step number must be strictly greater than the one before it. A repeated or swapped number
// makes the static_assert below fail at compile time.
constexpr bool steps_ascend() {
    for (size_t i = 1; i < std::size(registration_order); ++i) {
        if (registration_order[i].step <= registration_order[i - 1].step) return false;
    }
    return true;
}
static_assert(steps_ascend(), "registration steps out of order");

// With 4096 slots the mask is 4095, so hash & mask gives a slot from 0 to 4095.
constexpr uint32_t HASH_SLOT_MASK = DESCRIPTOR_HASH_SLOTS - 1;
static_assert((DESCRIPTOR_HASH_SLOTS & HASH_SLOT_MASK) == 0, "slot count must be a power of two");
// A free slot must always exist for probing to end.
static_assert(DESCRIPTOR_REGISTRY_CAPACITY < DESCRIPTOR_HASH_SLOTS);
// Slot numbers are kept in the int16_t next links of the chains.
static_assert(DESCRIPTOR_HASH_SLOTS - 1 <= INT16_MAX, "slot numbers are held in int16");

// Zero at load; the library has no static initialisers.
descriptor_registry registry;

// The home slot is the low bits of the FNV-1a hash of the already lower-cased name.
int home_slot(const char *name_lower) {
    return static_cast<int>(descriptor_name_hash(name_lower) & HASH_SLOT_MASK);
}

// Returns true only when a NUL lies inside the fixed-size field, so that strlen, strcmp and name
// folding on the field stay within it.
bool terminated_within(const char *field, size_t size) {
    return std::memchr(field, '\0', size) != nullptr;
}

// Copies at most size - 1 bytes of text and a NUL.
void copy_field(char *dest, size_t size, const char *text) {
    // Truncates long text. For example, a size of 64 and 70 bytes of text stores 63 bytes and then
    // a NUL.
    size_t length = std::strlen(text);
    if (length > size - 1) length = size - 1;
    std::memcpy(dest, text, length);
    dest[length] = '\0';
}

// An empty home slot takes the record directly. Otherwise the chain is walked from the home slot
// to its tail, and the first slot after the home slot (wrapping) that holds no record is linked
// onto that tail. With names A and B both homed at 10, A sits in 10; B goes to 11 if it is free,
// and slots[10].next becomes 11. A chain may pass through other names' home slots, but lookup
// compares names, so this is harmless.
void index_record(int record) {
    int s = home_slot(registry.defs[record].name_lower);
    descriptor_hash_slot *slots = registry.hash_index;
    if (slots[s].index == -1) {
        slots[s].index = static_cast<int16_t>(record);
        return;
    }
    int tail = s;
    while (slots[tail].next != -1) tail = slots[tail].next;
    int free_slot = (s + 1) & static_cast<int>(HASH_SLOT_MASK);
    while (slots[free_slot].index != -1) free_slot = (free_slot + 1) & static_cast<int>(HASH_SLOT_MASK);
    slots[tail].next = static_cast<int16_t>(free_slot);
    slots[free_slot].index = static_cast<int16_t>(record);
}

// Zero-filling leaves every unset field zero. The record goes through descriptor_register like
// family records do, so a duplicate name or a full registry drops it without notice.
void register_model(const registration_step &step) {
    descriptor_def_t def;
    std::memset(&def, 0, sizeof def);
    copy_field(def.name, sizeof def.name, step.model_name);
    copy_field(def.description, sizeof def.description, step.model_description);
    def.category = 2;
    def.value_type = DESC_VALUE_DOUBLE;
    def.compute = step.model_compute;
    descriptor_register(&def);
}

// Matches the family's table row by registration routine pointer. A null result means the family's
// records get (null, -1) links and are computed one by one.
const batch_family *batch_family_of(void (*register_family)(), std::span<const batch_family> families) {
    for (const batch_family &family : families) {
        if (family.register_family == register_family) return &family;
    }
    return nullptr;
}

}  // namespace

// Copies at most 63 bytes, so dest[63] is the latest position the NUL can take. A null source
// gives the empty string, and "WCLogP" gives "wclogp".
void descriptor_name_lower(char dest[64], const char *source) {
    int length = 0;
    if (source != nullptr) {
        // Unsigned bytes, ASCII letters only: the result never depends on the
        // locale, and bytes of 128 and above pass through unchanged.
        for (; length < 63 && source[length] != '\0'; ++length) {
            auto byte = static_cast<unsigned char>(source[length]);
            if (byte >= 'A' && byte <= 'Z') byte = static_cast<unsigned char>(byte + ('a' - 'A'));
            dest[length] = static_cast<char>(byte);
        }
    }
    dest[length] = '\0';
}

// 32-bit FNV-1a: each byte is XORed in and then multiplied by the prime, wrapping modulo 2^32
// because the type is unsigned.
uint32_t descriptor_name_hash(const char *name_lower) {
    uint32_t hash = 0x811C9DC5u;
    for (const char *p = name_lower; *p != '\0'; ++p) {
        hash ^= static_cast<unsigned char>(*p);
        hash *= 0x01000193u;
    }
    return hash;
}

// The first run that contains the registration number wins. With the run {3, 10, 4}, registration
// 5 has offset 2 and gets slot 12; registration 7 has offset 4, which is not below 4, so the next
// run is tried. A registration of -1, made outside a fill, matches no run with a
// first_registration of 0 or more.
int batch_slot_of(const batch_family &family, int registration) {
    for (const batch_slot_run &run : family.slots) {
        int offset = registration - run.first_registration;
        if (offset >= 0 && offset < run.length) return run.first_slot + offset;
    }
    return -1;
}

// The counter advances before validation, so a refused registration still uses up its number and
// later records stay aligned with the slot lists.
int descriptor_register(const descriptor_def_t *def) {
    // Number of this registration within the running batch family's step
    // (refused ones count: slot lists follow the family's own order).
    int registration = -1;
    if (registry.filling_family != nullptr) registration = registry.filling_registrations++;

    if (def == nullptr || def->name[0] == '\0' || def->compute == nullptr ||
        !terminated_within(def->name, sizeof def->name) ||
        !terminated_within(def->description, sizeof def->description)) {
        return -1;
    }
    // A registration made before initialisation first builds the whole registry from the fixed
    // order. This record then joins after it, or is refused if its name was already registered.
    if (!registry.initialized) descriptors_init();
    // Capacity is checked before duplicates, so a full registry returns -2 even for a name that is
    // already present.
    if (registry.count >= DESCRIPTOR_REGISTRY_CAPACITY) return -2;
    // descriptor_get folds case, so "wclogp" is refused once "WCLogP" is present; the first
    // registration of a name keeps it.
    if (descriptor_get(def->name) != nullptr) return -1;

    int record = registry.count;
    descriptor_def_t &stored = registry.defs[record];
    // The copied name_lower is overwritten next from the stored name, so the caller's name_lower
    // field is ignored.
    stored = *def;
    descriptor_name_lower(stored.name_lower, stored.name);

    descriptor_batch_link link{nullptr, -1};
    const batch_family *family = registry.filling_family;
    // Only records whose category matches the row's are linked. Other records made by the same
    // step keep their own compute function.
    if (family != nullptr && stored.category == family->category) {
        int slot = batch_slot_of(*family, registration);
        if (slot >= 0) link = {family->compute_batch, static_cast<int16_t>(slot)};
    }
    registry.batch_links[record] = link;
    // The count is raised before indexing. descriptor_get ignores any slot whose index is count or
    // more.
    registry.count = record + 1;
    index_record(record);
    return 0;
}

const descriptor_registry &descriptor_registry_contents() { return registry; }

std::span<const registration_step> descriptor_registration_order() { return registration_order; }

// Zeroing clears the count and the fill state. Hash slots are then set to -1, because 0 is a valid
// record number.
void descriptors_init_from(std::span<const registration_step> order,
                           std::span<const batch_family> batch_families) {
    if (registry.initialized) return;
    std::memset(&registry, 0, sizeof registry);
    for (descriptor_hash_slot &slot : registry.hash_index) slot = {-1, -1};
    // Set before any registration, so that descriptor_register never starts
    // another fill from inside this one.
    registry.initialized = 1;
    for (const registration_step &step : order) {
        if (step.register_family == nullptr) {
            register_model(step);
            continue;
        }
        // Setting the row and resetting the counter before the routine runs makes each family's
        // registrations number from 0.
        registry.filling_family = batch_family_of(step.register_family, batch_families);
        registry.filling_registrations = 0;
        step.register_family();
        // Cleared so that registrations after this step get no batch link.
        registry.filling_family = nullptr;
    }
}

extern "C" void descriptors_init(void) {
    descriptors_init_from(registration_order, descriptor_batch_families());
}

// Zeroing also clears initialized, so the next registration or init rebuilds the registry. Zeroed
// hash slots are never read, because descriptor_get returns early while the count is 0.
extern "C" void descriptors_cleanup(void) { std::memset(&registry, 0, sizeof registry); }

extern "C" int descriptor_count(void) { return registry.count; }

// The lookup is case-insensitive. It follows the chain from the key's home slot and compares the
// folded names.
extern "C" const descriptor_def_t *descriptor_get(const char *name) {
    if (name == nullptr || name[0] == '\0' || registry.count == 0) return nullptr;
    char key[64];
    descriptor_name_lower(key, name);
    int s = home_slot(key);
    for (;;) {
        const descriptor_hash_slot &slot = registry.hash_index[s];
        // Only a home slot can be empty, since linked slots always hold a record.
        if (slot.index == -1) return nullptr;
        if (slot.index >= 0 && slot.index < registry.count &&
            std::strcmp(registry.defs[slot.index].name_lower, key) == 0) {
            return &registry.defs[slot.index];
        }
        if (slot.next == -1) return nullptr;
        s = slot.next;
    }
}

// Writes up to max_count pointers in registration order and returns how many it wrote.
extern "C" int descriptor_get_all(const descriptor_def_t **defs, int max_count) {
    if (defs == nullptr || max_count <= 0) return 0;
    int n = registry.count < max_count ? registry.count : max_count;
    for (int i = 0; i < n; ++i) defs[i] = &registry.defs[i];
    return n;
}

// An unknown name gives ZARET_ERROR_INVALID_INPUT; otherwise the result is whatever the
// descriptor's compute function returns.
extern "C" int descriptor_compute(const molecule_t *mol, const char *name, descriptor_value_t *value) {
    if (mol == nullptr || name == nullptr || value == nullptr) return ZARET_ERROR_INVALID_INPUT;
    const descriptor_def_t *def = descriptor_get(name);
    if (def == nullptr) return ZARET_ERROR_INVALID_INPUT;
    return def->compute(mol, value);
}
