// Internal side of the descriptor registry: registration, name folding and
// the contracts that every descriptor family follows.
//
// Compute function: takes the molecule (read only) and one value; returns -1
// and writes nothing when either is null, else writes the member named by the
// descriptor's value type and returns 0 (a value that cannot be computed gets
// the family's fallback, 0 unless the family says otherwise).
//
// Registration routine: for each descriptor of the family, in its order,
// zero-fill a descriptor_def_t, set name, description, category, value type
// and compute, and hand it to descriptor_register, ignoring refusals.
//
// Batch routine: takes the molecule (read only) and DESCRIPTOR_BATCH_SIZE
// values; returns -1 and writes nothing when either is null, else writes its
// family's values (slot k holding exactly what the compute function of the
// descriptor owning slot k gives) and returns their fixed number.
#pragma once

#include <cstdint>
#include <span>

#include "zaret.h"

inline constexpr int DESCRIPTOR_REGISTRY_CAPACITY = 2048;
inline constexpr int DESCRIPTOR_HASH_SLOTS = 4096;
inline constexpr int DESCRIPTOR_BATCH_SIZE = 128;
inline constexpr int DESCRIPTOR_CATEGORY_COUNT = 10;

// 0 added, -1 refused (bad record or name already present), -2 registry full.
int descriptor_register(const descriptor_def_t *def);
// Lower-cases ASCII letters of `source` into `dest` (at most 63 characters).
void descriptor_name_lower(char dest[64], const char *source);
// 32-bit FNV-1a of a NUL-terminated (already lower-cased) name.
uint32_t descriptor_name_hash(const char *name_lower);

using descriptor_batch_fn = int (*)(const molecule_t *mol, descriptor_value_t *values);

// A run of a batch family's slot list: its registrations number
// first_registration .. first_registration + length - 1 (counted from 0 in
// the family's registration order, refused ones included) own the slots
// first_slot .. first_slot + length - 1.
struct batch_slot_run {
    int first_registration;
    int first_slot;
    int length;
};

// One row of the batch table: the routine of a category and the one family
// (known by its registration routine) whose descriptors it serves.
struct batch_family {
    int category;
    void (*register_family)();
    descriptor_batch_fn compute_batch;
    std::span<const batch_slot_run> slots;
};

// One step of the fixed registration order: a family's registration routine,
// or (register_family null) one model record that descriptors_init fills.
struct registration_step {
    int step;  // place in the complete order, counted from 1
    void (*register_family)();
    const char *model_name;
    const char *model_description;
    descriptor_compute_fn model_compute;
};

// Where a record's value comes from in the all-at-once path: the batch
// routine of its family and its slot, or (null, -1) its own compute function.
struct descriptor_batch_link {
    descriptor_batch_fn compute_batch;
    int16_t slot;
};

// Slot of the hash index: record number and next slot of the chain, -1 none.
struct descriptor_hash_slot {
    int16_t index;
    int16_t next;
};

struct descriptor_registry {
    descriptor_def_t defs[DESCRIPTOR_REGISTRY_CAPACITY];
    int32_t count;
    uint8_t initialized;
    descriptor_hash_slot hash_index[DESCRIPTOR_HASH_SLOTS];
    descriptor_batch_link batch_links[DESCRIPTOR_REGISTRY_CAPACITY];
    // While descriptors_init runs a batch family's step: its table row and
    // the number of registrations the step has made so far.
    const batch_family *filling_family;
    int32_t filling_registrations;
};

// The registry, read only (written by descriptors_init, descriptors_cleanup
// and descriptor_register alone).
const descriptor_registry &descriptor_registry_contents();

// The fixed registration order and the batch table that descriptors_init uses.
std::span<const registration_step> descriptor_registration_order();
std::span<const batch_family> descriptor_batch_families();

// descriptors_init with a given order and batch table (descriptors_init is
// this with the library's own); does nothing when already initialised.
void descriptors_init_from(std::span<const registration_step> order,
                           std::span<const batch_family> batch_families);

// Slot of a family's registration number in its slot list, or -1.
int batch_slot_of(const batch_family &family, int registration);
