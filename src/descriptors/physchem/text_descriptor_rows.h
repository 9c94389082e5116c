// The table shape of the two families that describe a molecule's SMILES text
// (smiles_string.cpp, smiles_hash.cpp): each row names a descriptor and the
// function that takes its value from the facts gathered from the text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "core/writer.h"
#include "descriptors/registry/family_table.h"
#include "descriptors/registry/registry.h"
#include "zaret.h"

// Letters of the heteroatoms of the organic subset, upper and lower case
// ("Cl" and "Br" are told apart by the families themselves).
constexpr bool is_heteroatom_letter(unsigned c) {
    return c == 'F' || c == 'I' || c == 'N' || c == 'O' || c == 'P' || c == 'S' || c == 'n' || c == 'o' ||
           c == 'p' || c == 's';
}

template <typename Facts>
struct text_descriptor_row {
    const char *name;
    const char *description;
    double (*value)(const Facts &);
};

// Gathers `facts` from the molecule's text, written with `options` into the
// thread's kept writer (molecule_smiles_view: no copy, nothing to free);
// false when there is no text.
template <typename Facts>
bool gather_from_text(const molecule_t *mol, const writer_options *options,
                      void (*gather)(const char *text, size_t length, Facts *facts), Facts *facts) {
    size_t length = 0;
    const char *text = molecule_smiles_view(mol, options, &length);
    if (text == nullptr) return false;
    gather(text, length, facts);
    return true;
}

// Compute function of row Slot: gathers the facts of the molecule's text
// and takes the row's value; 0 when the text cannot be written.
template <typename Facts, bool (*Gather)(const molecule_t *, Facts *), const auto &Rows, int Slot>
int compute_text_descriptor(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return -1;
    Facts facts;
    value->d = Gather(mol, &facts) ? Rows[Slot].value(facts) : 0.0;
    return 0;
}

// The compute functions of all rows, in row order.
template <typename Facts, bool (*Gather)(const molecule_t *, Facts *), const auto &Rows>
constexpr auto text_descriptor_compute_functions = []<int... Slot>(std::integer_sequence<int, Slot...>) {
    return std::array<descriptor_compute_fn, sizeof...(Slot)>{compute_text_descriptor<Facts, Gather, Rows, Slot>...};
}(std::make_integer_sequence<int, static_cast<int>(std::size(Rows))>{});

// Registers the rows in order as DOUBLE descriptors of `category`.
template <typename Facts, size_t N>
void register_text_descriptor_rows(const text_descriptor_row<Facts> (&rows)[N],
                                   const std::array<descriptor_compute_fn, N> &compute, int32_t category) {
    for (size_t k = 0; k < N; ++k) {
        register_family_row({rows[k].name, rows[k].description, category, DESC_VALUE_DOUBLE, compute[k]});
    }
}

// Writes every row's value into values[0 .. N-1], or 0 for each when the
// text could not be written (facts null); returns N.
template <typename Facts, size_t N>
int write_text_descriptor_values(const text_descriptor_row<Facts> (&rows)[N], const Facts *facts,
                                 descriptor_value_t *values) {
    for (size_t k = 0; k < N; ++k) values[k].d = facts != nullptr ? rows[k].value(*facts) : 0.0;
    return static_cast<int>(N);
}
