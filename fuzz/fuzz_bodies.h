// What each fuzz target does with one input.  The fuzzers and the regression
// test that replays saved inputs share these bodies, so a saved input checks
// exactly what once failed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "zaret.h"

namespace fuzz {

// The input as a NUL-terminated text (bytes after an embedded NUL are ignored
// by the library, as by any C caller).
inline std::string as_text(const uint8_t *data, size_t size) {
    return std::string(reinterpret_cast<const char *>(data), size);
}

inline void parse(const uint8_t *data, size_t size) {
    std::string text = as_text(data, size);
    char msg[128];
    molecule_t *mol = smiles_to_molecule(text.c_str(), msg, sizeof msg);
    zaret_status_t status = smiles_validate(text.c_str(), msg, sizeof msg);
    if ((mol != nullptr) != (status == ZARET_OK)) std::abort();  // the two must agree
    molecule_free(mol);
}

inline void canonical(const uint8_t *data, size_t size) {
    std::string text = as_text(data, size);
    // Two SMILES separated by the first newline; the first alone is canonicalized.
    size_t cut = text.find('\n');
    std::string first = text.substr(0, cut);
    std::string second = cut == std::string::npos ? first : text.substr(cut + 1);
    char msg[128];
    char *out = smiles_canonicalize(first.c_str(), nullptr, msg, sizeof msg);
    if (out != nullptr) {
        // Every canonical text the library writes parses again.
        char *again = smiles_canonicalize(out, nullptr, msg, sizeof msg);
        if (again == nullptr) std::abort();
        std::free(again);
        std::free(out);
    }
    (void)smiles_are_equivalent(first.c_str(), second.c_str());
}

inline void sanitize(const uint8_t *data, size_t size) {
    if (size < 2) return;
    auto flags = static_cast<sanitize_flags_t>((data[0] | (data[1] << 8)) & 0x3FF);
    std::string text = as_text(data + 2, size - 2);
    char msg[128];
    char *out = smiles_sanitize(text.c_str(), flags, msg, sizeof msg);
    std::free(out);
}

inline void descriptors(const uint8_t *data, size_t size) {
    static descriptor_value_t values[2048];
    static const char *names[2048];
    std::string text = as_text(data, size);
    molecule_t *mol = smiles_to_molecule(text.c_str(), nullptr, 0);
    if (mol == nullptr) return;
    descriptors_compute_all(mol, names, values, 2048);
    molecule_free(mol);
}

}  // namespace fuzz
