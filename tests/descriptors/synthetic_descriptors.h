// Descriptor records and registries made up for registry tests: records with
// chosen names and compute functions, and a registry that starts initialised
// but empty, so that the built-in families never get in the way.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "descriptors/registry/registry.h"

// Writes Value into the member the value type names.
template <int Value>
int constant_int(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return -1;
    value->i = Value;
    return 0;
}

template <int Value>
int constant_double(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return -1;
    value->d = Value + 0.25;
    return 0;
}

inline descriptor_def_t synthetic_def(const std::string &name, descriptor_compute_fn compute = constant_int<1>,
                                      int category = 0, descriptor_value_type_t type = DESC_VALUE_INT) {
    descriptor_def_t def;
    std::memset(&def, 0, sizeof def);
    std::strncpy(def.name, name.c_str(), sizeof def.name - 1);
    std::strncpy(def.description, "synthetic descriptor", sizeof def.description - 1);
    def.category = category;
    def.value_type = type;
    def.compute = compute;
    return def;
}

inline int register_synthetic(const std::string &name, descriptor_compute_fn compute = constant_int<1>,
                              int category = 0) {
    descriptor_def_t def = synthetic_def(name, compute, category);
    return descriptor_register(&def);
}

// A registry initialised with nothing in it; emptied again afterwards.
class SyntheticRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        descriptors_cleanup();
        descriptors_init_from({}, {});
    }
    void TearDown() override { descriptors_cleanup(); }
};
