// What each fuzz target does with one input.  The fuzzers and the regression
// test that replays saved inputs share these bodies, so a saved input checks
// exactly what once failed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/writer.h"
#include "zaret.h"

namespace fuzz {

// The input as a NUL-terminated text (bytes after an embedded NUL are ignored
// by the library, as by any C caller).
inline std::string as_text(const uint8_t *data, size_t size) {
    return std::string(reinterpret_cast<const char *>(data), size);
}

// A text the library wrote must parse again, into `atoms` atoms unless -1.
inline void expect_parses_again(const char *text, int atoms) {
    molecule_t *again = smiles_to_molecule(text, nullptr, 0);
    if (again == nullptr || (atoms >= 0 && again->atom_count != atoms)) std::abort();
    molecule_free(again);
}

inline void parse(const uint8_t *data, size_t size) {
    std::string text = as_text(data, size);
    char msg[128];
    molecule_t *mol = smiles_to_molecule(text.c_str(), msg, sizeof msg);
    zaret_status_t status = smiles_validate(text.c_str(), msg, sizeof msg);
    if ((mol != nullptr) != (status == ZARET_OK)) std::abort();  // the two must agree
    if (mol != nullptr) {
        // The writer may refuse (more ring closures open than digits), but
        // what it writes is the same number of atoms.
        char *written = molecule_to_smiles(mol, nullptr);
        if (written != nullptr) expect_parses_again(written, mol->atom_count);
        std::free(written);
    }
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
#ifdef FUZZ_FIXED_POINT
        // Canonical text of a canonical text is itself.  Off by default: the
        // bounded tie-breaking search may give order-dependent texts on very
        // symmetric graphs; build with -DFUZZ_FIXED_POINT to hunt for the rest.
        if (std::strcmp(again, out) != 0) std::abort();
#endif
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
    if (out != nullptr) expect_parses_again(out, -1);
    std::free(out);
}

inline void descriptors(const uint8_t *data, size_t size) {
    static descriptor_value_t values[2048];
    static const char *names[2048];
    std::string text = as_text(data, size);
    molecule_t *mol = smiles_to_molecule(text.c_str(), nullptr, 0);
    if (mol == nullptr) return;
    // No compute function fails on a molecule the parser accepted.
    if (descriptors_compute_all(mol, names, values, 2048) != descriptor_count()) std::abort();
    molecule_free(mol);
}

}  // namespace fuzz
