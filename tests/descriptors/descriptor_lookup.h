// A registered descriptor's value for a molecule, as a double whatever its
// value type, for tables of expected values.
#pragma once

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "zaret.h"

namespace test_support {

inline double descriptor_value(const molecule_t *mol, const std::string &name) {
    descriptors_init();
    const descriptor_def_t *def = descriptor_get(name.c_str());
    EXPECT_NE(def, nullptr) << name;
    if (def == nullptr) return NAN;
    descriptor_value_t value;
    EXPECT_EQ(descriptor_compute(mol, name.c_str(), &value), 0) << name;
    return def->value_type == DESC_VALUE_INT ? static_cast<double>(value.i) : value.d;
}

}  // namespace test_support
