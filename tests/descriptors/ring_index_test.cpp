// GCC 12 reports a false overlap (-Wrestrict) in the string concatenations of
// pathological::large_inputs() once they are inlined here.
#pragma GCC diagnostic ignored "-Wrestrict"

#include "descriptors/constitutional/ring_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "descriptors/family_checks.h"
#include "descriptors/hand_built_molecule.h"
#include "robustness/pathological_inputs.h"
#include "test_support.h"

namespace {

// The rings of an atom as the accessor gives them.
std::vector<int32_t> listed_rings(const molecule_t *mol, const atom_ring_index &index, int32_t atom) {
    std::vector<int32_t> rings;
    for_each_ring_of_atom(mol, index, atom, [&](int32_t r) {
        rings.push_back(r);
        return true;
    });
    return rings;
}

// The ring records that list the atom among their first `size` entries,
// found by reading every record.
std::vector<int32_t> scanned_rings(const molecule_t *mol, int32_t atom) {
    std::vector<int32_t> rings;
    for (int32_t r = 0; r < mol->ring_count; ++r) {
        const ring_t &ring = mol->rings[r];
        for (int32_t k = 0; k < ring.size && k < MAX_RING_SIZE; ++k) {
            if (ring.atoms[k] == atom) {
                rings.push_back(r);
                break;
            }
        }
    }
    return rings;
}

// For every atom at once: the same lists from one walk over the records.
std::vector<std::vector<int32_t>> rings_per_atom(const molecule_t *mol) {
    std::vector<std::vector<int32_t>> per_atom(static_cast<size_t>(mol->atom_count));
    for (int32_t r = 0; r < mol->ring_count; ++r) {
        const ring_t &ring = mol->rings[r];
        for (int32_t k = 0; k < ring.size && k < MAX_RING_SIZE; ++k) {
            std::vector<int32_t> &list = per_atom[static_cast<size_t>(ring.atoms[k])];
            if (list.empty() || list.back() != r) list.push_back(r);
        }
    }
    return per_atom;
}

int32_t scanned_first_ring_holding_both(const molecule_t *mol, int32_t a, int32_t b) {
    const std::vector<int32_t> of_a = scanned_rings(mol, a);
    const std::vector<int32_t> of_b = scanned_rings(mol, b);
    for (int32_t r : of_a) {
        for (int32_t s : of_b)
            if (r == s) return r;
    }
    return -1;
}

// Every accessor, from the index and from the fallback, against the scan on
// every `stride`-th atom and bond (the scan costs all ring records per atom),
// and the index against the one-walk lists on every atom.
void expect_index_matches_scan(const molecule_t *mol, int32_t stride = 1) {
    atom_ring_index index;
    ASSERT_TRUE(build_atom_ring_index(mol, index));
    ASSERT_TRUE(index.built);
    const atom_ring_index unbuilt;
    const std::vector<std::vector<int32_t>> per_atom = rings_per_atom(mol);
    for (int32_t atom = 0; atom < mol->atom_count; ++atom) {
        const std::vector<int32_t> indexed = listed_rings(mol, index, atom);
        ASSERT_EQ(indexed, per_atom[static_cast<size_t>(atom)]) << "atom " << atom;
        ASSERT_EQ(rings_holding_atom(mol, index, atom), static_cast<int32_t>(indexed.size())) << "atom " << atom;
        if (atom % stride != 0) continue;
        ASSERT_EQ(indexed, scanned_rings(mol, atom)) << "atom " << atom;
        ASSERT_EQ(listed_rings(mol, unbuilt, atom), indexed) << "atom " << atom;
        ASSERT_EQ(rings_holding_atom(mol, unbuilt, atom), static_cast<int32_t>(indexed.size())) << "atom " << atom;
    }
    for (int32_t b = 0; b < mol->bond_count; b += stride) {
        const int32_t x = mol->bonds[b].atom_a, y = mol->bonds[b].atom_b;
        const int32_t expected = scanned_first_ring_holding_both(mol, x, y);
        ASSERT_EQ(first_ring_holding_both(mol, index, x, y), expected) << "bond " << b;
        ASSERT_EQ(first_ring_holding_both(mol, unbuilt, x, y), expected) << "bond " << b;
        // A pair that need not be bonded: the bond's atom and the last ring atom of its first ring.
        if (expected >= 0) {
            const ring_t &ring = mol->rings[expected];
            const int32_t far = ring.atoms[ring.size - 1];
            const int32_t far_expected = scanned_first_ring_holding_both(mol, x, far);
            ASSERT_EQ(first_ring_holding_both(mol, index, x, far), far_expected) << "bond " << b;
            ASSERT_EQ(first_ring_holding_both(mol, unbuilt, x, far), far_expected) << "bond " << b;
        }
    }
}

TEST(AtomRingIndex, MatchesTheScanOnTheDataSets) {
    for_each_data_set_molecule([](const molecule_t *mol) { expect_index_matches_scan(mol); });
}

TEST(AtomRingIndex, MatchesTheScanOnLargeInputs) {
    std::vector<std::string> inputs = {
        pathological::repeat("c1ccncc1", 16667),
        pathological::repeat("C1CC1", 33334),
    };  // the 100,000-atom chain is among the large inputs
    for (const pathological::input &in : pathological::large_inputs()) {
        if (in.message.empty() && in.smiles.size() < 1000000) inputs.push_back(in.smiles);
    }
    for (const std::string &smiles : inputs) {
        SCOPED_TRACE(smiles.substr(0, 24));
        test_support::molecule_ptr mol = test_support::parse_expecting_success(smiles);
        ASSERT_TRUE(mol);
        expect_index_matches_scan(mol.get(), mol->ring_count > 100 ? std::max(1, mol->atom_count / 8) : 1);
        if (HasFatalFailure()) return;
    }
}

TEST(AtomRingIndex, ReadsOnlyTheListedEntriesOfEachRing) {
    // Ring records made by hand: an atom listed twice is held once; entries
    // past `size` are not read; a size of 0 or below lists nothing.
    molecule_ptr mol = hand_built_molecule(
        {{.element = 6}, {.element = 6}, {.element = 6}, {.element = 6}}, {{0, 1}, {1, 2}, {2, 3}}, 4);
    ASSERT_TRUE(mol);
    auto set_ring = [&](int32_t r, std::vector<int32_t> atoms, int32_t size) {
        for (size_t k = 0; k < atoms.size(); ++k) mol->rings[r].atoms[k] = atoms[k];
        mol->rings[r].size = size;
    };
    set_ring(0, {0, 1, 0}, 3);
    set_ring(1, {2, 3, 1}, 2);  // atom 1 lies past the size
    set_ring(2, {3, 2, 1}, 0);
    set_ring(3, {1, 2, 3}, -5);
    atom_ring_index index;
    ASSERT_TRUE(build_atom_ring_index(mol.get(), index));
    const atom_ring_index unbuilt;
    const std::vector<std::vector<int32_t>> expected = {{0}, {0}, {1}, {1}};
    for (int32_t atom = 0; atom < 4; ++atom) {
        EXPECT_EQ(listed_rings(mol.get(), index, atom), expected[static_cast<size_t>(atom)]) << atom;
        EXPECT_EQ(listed_rings(mol.get(), unbuilt, atom), expected[static_cast<size_t>(atom)]) << atom;
    }
    EXPECT_EQ(first_ring_holding_both(mol.get(), index, 0, 1), 0);
    EXPECT_EQ(first_ring_holding_both(mol.get(), index, 1, 2), -1);
    EXPECT_EQ(first_ring_holding_both(mol.get(), unbuilt, 1, 2), -1);
    EXPECT_EQ(first_ring_holding_both(mol.get(), index, 2, 3), 1);
}

TEST(AtomRingIndex, VisitingStopsWhenAsked) {
    test_support::molecule_ptr mol = test_support::parse_expecting_success("C12C3C1C23");  // atom 0 in several rings
    ASSERT_TRUE(mol);
    atom_ring_index index;
    ASSERT_TRUE(build_atom_ring_index(mol.get(), index));
    ASSERT_GE(rings_holding_atom(mol.get(), index, 0), 2);
    const atom_ring_index unbuilt;
    for (const atom_ring_index *used : {static_cast<const atom_ring_index *>(&index), &unbuilt}) {
        int visits = 0;
        for_each_ring_of_atom(mol.get(), *used, 0, [&](int32_t) {
            ++visits;
            return false;
        });
        EXPECT_EQ(visits, 1);
    }
}

}  // namespace
