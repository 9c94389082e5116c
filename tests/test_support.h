// Test utilities shared by the test files: the SMILES columns of the data
// sets, parsing into an owning pointer, renumbering a molecule's atoms, and
// comparing two molecules atom by atom and bond by bond.  Header-only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/molecule.h"
#include "zaret.h"

namespace test_support {

struct molecule_deleter {
    void operator()(molecule_t *mol) const { molecule_free(mol); }
};
using molecule_ptr = std::unique_ptr<molecule_t, molecule_deleter>;

struct text_deleter {
    void operator()(char *text) const { std::free(text); }
};
using text_ptr = std::unique_ptr<char, text_deleter>;

inline molecule_ptr parse(const std::string &smiles) {
    char message[256] = "";
    return molecule_ptr(smiles_to_molecule(smiles.c_str(), message, sizeof message));
}

// parse() for texts that must parse: a failure is a test failure with the parser's message.
inline molecule_ptr parse_expecting_success(const std::string &smiles) {
    char message[256] = "";
    molecule_ptr mol(smiles_to_molecule(smiles.c_str(), message, sizeof message));
    EXPECT_NE(mol, nullptr) << smiles << ": " << message;
    return mol;
}

// ------------------------------------------------------------------ data sets

#ifdef ZARET_TEST_DATA_DIR
inline std::string data_path(const std::string &file) { return std::string(ZARET_TEST_DATA_DIR) + "/" + file; }
#endif

// The named columns of a comma-separated file with a header line: one row
// of fields per data line, in file order, a missing field left empty; no
// rows when the file cannot be read or lacks a column.
inline std::vector<std::vector<std::string>> read_columns(const std::string &path,
                                                          const std::vector<std::string> &names) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line)) return rows;
    auto split = [](const std::string &text) {
        std::vector<std::string> fields;
        std::stringstream stream(text);
        std::string field;
        while (std::getline(stream, field, ',')) {
            if (!field.empty() && field.back() == '\r') field.pop_back();
            fields.push_back(field);
        }
        return fields;
    };
    const std::vector<std::string> header = split(line);
    std::vector<size_t> indices;
    for (const std::string &name : names) {
        const auto column = std::find(header.begin(), header.end(), name);
        if (column == header.end()) return rows;
        indices.push_back(static_cast<size_t>(column - header.begin()));
    }
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = split(line);
        std::vector<std::string> row;
        for (size_t index : indices) row.push_back(index < fields.size() ? fields[index] : std::string());
        rows.push_back(row);
    }
    return rows;
}

// The "smiles" column of a comma-separated file with a header line, empty
// fields skipped; empty when the file cannot be read or has no such column.
inline std::vector<std::string> read_smiles_column(const std::string &path) {
    std::vector<std::string> smiles;
    for (const std::vector<std::string> &row : read_columns(path, {"smiles"})) {
        if (!row[0].empty()) smiles.push_back(row[0]);
    }
    return smiles;
}

// Every molecule of the two data sets: logP (OPERA) and logD7.4 (ChEMBL).
#ifdef ZARET_TEST_DATA_DIR
inline std::vector<std::string> data_set_smiles() {
    std::vector<std::string> all = read_smiles_column(data_path("logp_opera.csv"));
    const std::vector<std::string> logd = read_smiles_column(data_path("logd74_lipophilicity.csv"));
    all.insert(all.end(), logd.begin(), logd.end());
    return all;
}
#endif

// ------------------------------------------------------------------ renumbering

// A new molecule with the same atoms, bonds, rings and components, where
// atom i of `mol` becomes atom new_index[i] (a permutation of 0 .. n-1).
// Every atom reference is mapped: neighbours, smiles_order, bond ends,
// direction atoms, ring atoms.  input_index stays: it is the creation order
// in the text the atoms came from, so the chirality references keep their
// meaning.  Bond order, listed neighbour slots and ring order stay as they
// are; the copy has no canonical ranking.  Null when memory runs out.
inline molecule_ptr renumbered(const molecule_t *mol, const std::vector<int32_t> &new_index) {
    const int32_t n = mol->atom_count;
    if (static_cast<int32_t>(new_index.size()) != n) return nullptr;
    auto map = [&](int32_t atom) { return atom >= 0 && atom < n ? new_index[static_cast<size_t>(atom)] : atom; };
    molecule_ptr copy(molecule_new(n, mol->bond_count));
    if (!copy) return nullptr;
    for (int32_t i = 0; i < n; ++i) {
        atom_t atom = mol->atoms[i];
        atom.index = map(i);
        for (int32_t k = 0; k < MAX_NEIGHBORS; ++k) {
            if (k < atom.degree) atom.neighbors[k] = map(atom.neighbors[k]);
            if (k < atom.smiles_order_count) atom.smiles_order[k] = map(atom.smiles_order[k]);
        }
        atom.canon_rank = -1;
        atom.invariant = 0;
        copy->atoms[atom.index] = atom;
    }
    copy->atom_count = n;
    for (int32_t b = 0; b < mol->bond_count; ++b) {
        const bond_t &source = mol->bonds[b];
        bond_t &bond = copy->bonds[b];
        bond = source;
        bond.atom_a = map(source.atom_a);
        bond.atom_b = map(source.atom_b);
        bond.direction_atom = map(source.direction_atom);
        bond.config_ref_a = map(source.config_ref_a);
        bond.config_ref_b = map(source.config_ref_b);
        // The ring list is copied entry by entry: the overflow belongs to the source.
        bond.rings_overflow = nullptr;
        bond.rings_overflow_capacity = 0;
        bond_clear_rings(&bond);
        copy->bond_count = b + 1;  // released with the copy from here on
        for (int32_t k = 0; k < source.ring_count; ++k)
            if (bond_append_ring(&bond, bond_ring(&source, k)) != 0) return nullptr;
    }
    if (mol->ring_count > 0) {
        if (molecule_reserve_rings(copy.get(), mol->ring_count) != 0) return nullptr;
        for (int32_t r = 0; r < mol->ring_count; ++r) {
            copy->rings[r] = mol->rings[r];
            for (int32_t k = 0; k < mol->rings[r].size; ++k) copy->rings[r].atoms[k] = map(mol->rings[r].atoms[k]);
        }
    }
    copy->ring_count = mol->ring_count;
    copy->rings_perceived = mol->rings_perceived;
    if (mol->component_ids != nullptr && n > 0) {
        copy->component_ids = static_cast<int32_t *>(std::calloc(static_cast<size_t>(n), sizeof(int32_t)));
        if (copy->component_ids == nullptr) return nullptr;
        copy->component_ids_length = n;
        for (int32_t i = 0; i < n; ++i) copy->component_ids[map(i)] = mol->component_ids[i];
    }
    copy->component_count = mol->component_count;
    return copy;
}

// A random permutation of 0 .. n-1 from a small deterministic generator.
inline std::vector<int32_t> random_permutation(int32_t n, uint64_t seed) {
    std::vector<int32_t> order(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
    uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
    for (int32_t i = n - 1; i > 0; --i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(x % static_cast<uint64_t>(i + 1))]);
    }
    return order;
}

// ------------------------------------------------------------------ comparison

// Directional single bonds count as single.
inline int32_t merged_bond_type(int32_t type) {
    return (type == BOND_UP || type == BOND_DOWN || type == BOND_EXPLICIT_SINGLE) ? BOND_SINGLE : type;
}

// The first difference between `expected` and `actual`, where atom i of
// `actual` stands for atom actual_to_expected[i] of `expected` (identity
// when the map is empty); empty text when they agree.  Atoms: element,
// formal charge, hydrogens, isotope, aromaticity.  Bonds: the same set of
// atom pairs with the same types (directional types merged with single).
inline std::string molecule_difference(const molecule_t *expected, const molecule_t *actual,
                                       const std::vector<int32_t> &actual_to_expected = {}) {
    std::ostringstream out;
    if (expected->atom_count != actual->atom_count) {
        out << "atom count " << actual->atom_count << " instead of " << expected->atom_count;
        return out.str();
    }
    if (expected->bond_count != actual->bond_count) {
        out << "bond count " << actual->bond_count << " instead of " << expected->bond_count;
        return out.str();
    }
    const int32_t n = expected->atom_count;
    std::vector<int32_t> map(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        map[static_cast<size_t>(i)] = actual_to_expected.empty() ? i : actual_to_expected[static_cast<size_t>(i)];
    for (int32_t i = 0; i < n; ++i) {
        const int32_t e = map[static_cast<size_t>(i)];
        if (e < 0 || e >= n) {
            out << "atom " << i << " maps outside the molecule";
            return out.str();
        }
        const atom_t &a = actual->atoms[i];
        const atom_t &x = expected->atoms[e];
        if (a.element != x.element || a.formal_charge != x.formal_charge || a.h_count != x.h_count ||
            a.isotope != x.isotope || (a.aromatic != 0) != (x.aromatic != 0)) {
            out << "atom " << e << ": element " << a.element << "/" << x.element << " charge " << a.formal_charge
                << "/" << x.formal_charge << " H " << a.h_count << "/" << x.h_count << " isotope " << a.isotope
                << "/" << x.isotope << " aromatic " << int(a.aromatic) << "/" << int(x.aromatic);
            return out.str();
        }
    }
    // Bonds as sorted (low atom, high atom, type) triples in expected's numbering.
    auto triples = [](const molecule_t *mol, const std::vector<int32_t> *to_expected) {
        std::vector<std::vector<int32_t>> list;
        for (int32_t b = 0; b < mol->bond_count; ++b) {
            int32_t x = mol->bonds[b].atom_a, y = mol->bonds[b].atom_b;
            if (to_expected != nullptr) {
                x = (*to_expected)[static_cast<size_t>(x)];
                y = (*to_expected)[static_cast<size_t>(y)];
            }
            list.push_back({std::min(x, y), std::max(x, y), merged_bond_type(mol->bonds[b].type)});
        }
        std::sort(list.begin(), list.end());
        return list;
    };
    const auto expected_bonds = triples(expected, nullptr);
    const auto actual_bonds = triples(actual, &map);
    for (size_t k = 0; k < expected_bonds.size(); ++k) {
        if (expected_bonds[k] != actual_bonds[k]) {
            out << "bond " << expected_bonds[k][0] << "-" << expected_bonds[k][1] << " type " << expected_bonds[k][2]
                << " met " << actual_bonds[k][0] << "-" << actual_bonds[k][1] << " type " << actual_bonds[k][2];
            return out.str();
        }
    }
    return "";
}

}  // namespace test_support
