#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/graph_builder.h"
#include "core/molecule.h"
#include "core/rings.h"
#include "core/scratch.h"
#include "little_memory.h"

namespace {

using bond_list = std::vector<std::pair<int32_t, int32_t>>;
using ints = std::vector<int32_t>;

// Everything ring perception writes, in a comparable form.
struct ring_data {
    std::vector<ints> atoms, bonds;
    std::vector<int> aromatic;
    ints atom_ring_counts;
    std::vector<int> in_ring;
    std::vector<ints> bond_rings;
    bool operator==(const ring_data &) const = default;
};

ring_data ring_data_of(const molecule_t *mol, int32_t atom_limit) {
    ring_data data;
    for (int32_t r = 0; r < mol->ring_count; ++r) {
        const ring_t &ring = mol->rings[r];
        data.atoms.emplace_back(ring.atoms, ring.atoms + ring.size);
        data.bonds.emplace_back(ring.bonds, ring.bonds + ring.size);
        data.aromatic.push_back(ring.aromatic);
    }
    for (int32_t i = 0; i < atom_limit; ++i) data.atom_ring_counts.push_back(mol->atoms[i].ring_count);
    for (int32_t b = 0; b < mol->bond_count; ++b) {
        const bond_t &bond = mol->bonds[b];
        data.in_ring.push_back(bond.in_ring);
        ints list;
        for (int32_t k = 0; k < bond.ring_count; ++k) list.push_back(bond_ring(&bond, k));
        data.bond_rings.push_back(list);
    }
    return data;
}

// The ring records agree with each other: consecutive ring atoms are joined
// by the listed bond, every ring bond lists the ring, atom ring counts match,
// and exactly the bonds of stored rings are marked in a ring.
void expect_consistent(const molecule_t *mol) {
    ints atom_counts(mol->atom_count, 0);
    std::vector<int> bond_in_ring(mol->bond_count, 0);
    for (int32_t r = 0; r < mol->ring_count; ++r) {
        const ring_t &ring = mol->rings[r];
        EXPECT_EQ(ring.index, r);
        ASSERT_GE(ring.size, 3);
        ASSERT_LE(ring.size, MAX_RING_SIZE);
        for (int32_t i = 0; i < ring.size; ++i) {
            const int32_t a = ring.atoms[i], b = ring.atoms[(i + 1) % ring.size];
            ++atom_counts[a];
            const int32_t bond_index = ring.bonds[i];
            ASSERT_GE(bond_index, 0) << "ring " << r << " position " << i;
            const bond_t &bond = mol->bonds[bond_index];
            EXPECT_TRUE((bond.atom_a == a && bond.atom_b == b) || (bond.atom_a == b && bond.atom_b == a));
            bond_in_ring[bond_index] = 1;
            bool listed = false;
            for (int32_t k = 0; k < bond.ring_count; ++k) listed |= bond_ring(&bond, k) == r;
            EXPECT_TRUE(listed) << "bond " << bond_index << " ring " << r;
        }
        for (int32_t i = ring.size; i < MAX_RING_SIZE; ++i) EXPECT_EQ(ring.bonds[i], 0);
    }
    for (int32_t i = 0; i < mol->atom_count; ++i) EXPECT_EQ(mol->atoms[i].ring_count, atom_counts[i]) << i;
    for (int32_t b = 0; b < mol->bond_count; ++b) EXPECT_EQ(mol->bonds[b].in_ring, bond_in_ring[b]) << b;
}

molecule_ptr perceived(int32_t atom_count, const bond_list &bonds, int32_t type = BOND_SINGLE) {
    molecule_ptr mol = graph(atom_count, bonds, type);
    EXPECT_EQ(molecule_find_rings(mol.get()), ZARET_OK);
    EXPECT_EQ(mol->rings_perceived, 1);
    expect_consistent(mol.get());
    return mol;
}

bond_list joined(std::initializer_list<bond_list> parts) {
    bond_list all;
    for (const auto &part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// ------------------------------------------------------------ small graphs

TEST(FindRings, AcyclicMoleculesHaveNoRings) {
    struct { int32_t atoms; bond_list bonds; } cases[] = {
        {0, {}}, {1, {}}, {5, {{0, 1}, {1, 2}, {1, 3}, {3, 4}}}, {4, {{0, 1}, {2, 3}}},
    };
    for (const auto &c : cases) {
        molecule_ptr mol = perceived(c.atoms, c.bonds);
        EXPECT_EQ(mol->ring_count, 0);
    }
    EXPECT_EQ(molecule_find_rings(nullptr), ZARET_ERROR_INVALID_INPUT);
}

// Bonds as the parser creates them: chain bonds in order, a ring-closure
// bond from the closing atom back to the opening one.
TEST(FindRings, ShortestCycleThroughEachUncoveredBond) {
    struct case_ {
        const char *smiles;
        int32_t atoms;
        bond_list bonds;
        std::vector<ints> ring_atoms, ring_bonds;
    } cases[] = {
        {"C1CO1", 3, {{0, 1}, {1, 2}, {2, 0}}, {{1, 2, 0}}, {{1, 2, 0}}},
        {"C12NC1N2", 4, {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 0}}, {{1, 2, 0}, {3, 0, 2}}, {{1, 2, 0}, {4, 2, 3}}},
        {"C1CC1CCC1CC1", 8, {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 5}},
         {{1, 2, 0}, {6, 7, 5}}, {{1, 2, 0}, {7, 8, 6}}},
        // spiro: C1CC12CC2
        {"C1CC12CC2", 5, {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 4}, {4, 2}}, {{1, 2, 0}, {3, 4, 2}}, {{1, 2, 0}, {4, 5, 3}}},
        // bicyclo[2.2.2]octane C12CCC(CC1)CC2: three bridges of two atoms, cyclomatic number 2
        {"C12CCC(CC1)CC2", 8, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {3, 6}, {6, 7}, {7, 0}},
         {{1, 2, 3, 4, 5, 0}, {6, 7, 0, 1, 2, 3}}, {{1, 2, 3, 4, 5, 0}, {7, 8, 0, 1, 2, 6}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.smiles);
        molecule_ptr mol = perceived(c.atoms, c.bonds);
        ASSERT_EQ(mol->ring_count, static_cast<int32_t>(c.ring_atoms.size()));
        ring_data data = ring_data_of(mol.get(), mol->atom_count);
        EXPECT_EQ(data.atoms, c.ring_atoms);
        EXPECT_EQ(data.bonds, c.ring_bonds);
    }
}

TEST(FindRings, SharedAtomsAndBondsListEveryRing) {
    molecule_ptr mol = perceived(4, {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 0}});  // C12NC1N2
    EXPECT_EQ(mol->atoms[0].ring_count, 2);
    EXPECT_EQ(mol->atoms[2].ring_count, 2);
    EXPECT_EQ(mol->atoms[1].ring_count, 1);
    EXPECT_EQ(mol->atoms[3].ring_count, 1);
    ring_data data = ring_data_of(mol.get(), 4);
    EXPECT_EQ(data.bond_rings, (std::vector<ints>{{0}, {0}, {0, 1}, {1}, {1}}));
}

TEST(FindRings, ChainBondsBetweenRingsAreNotInARing) {
    molecule_ptr mol = perceived(8, {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 5}});
    for (int32_t b : {3, 4, 5}) {
        EXPECT_EQ(mol->bonds[b].in_ring, 0) << b;
        EXPECT_EQ(mol->bonds[b].ring_count, 0) << b;
    }
    EXPECT_EQ(mol->atoms[3].ring_count, 0);
    EXPECT_EQ(mol->atoms[4].ring_count, 0);
}

TEST(FindRings, CubeGetsTheCyclomaticNumberOfRings) {
    // Cubane: 8 atoms, 12 bonds, one component.
    molecule_ptr mol = perceived(8, joined({cycle_bonds(0, 4), cycle_bonds(4, 4), {{0, 4}, {1, 5}, {2, 6}, {3, 7}}}));
    EXPECT_EQ(mol->ring_count, 5);
    for (int32_t r = 0; r < mol->ring_count; ++r) EXPECT_EQ(mol->rings[r].size, 4);
}

TEST(FindRings, RingIsAromaticAtAppendOnlyWhenEveryBondWasCreatedAromatic) {
    const bond_list ring = cycle_bonds(0, 6);
    struct { const char *name; std::vector<int32_t> types; uint8_t aromatic; } cases[] = {
        {"c1ncncn1", {4, 4, 4, 4, 4, 4}, 1},
        {"explicit aromatic bonds", {8, 8, 8, 8, 8, 8}, 1},
        {"C1=NC=NC=N1", {2, 1, 2, 1, 2, 1}, 0},
        {"one single bond", {4, 4, 4, 4, 4, 1}, 0},
    };
    for (const auto &c : cases) {
        molecule_ptr mol = graph(6, {});
        for (size_t i = 0; i < ring.size(); ++i)
            ASSERT_GE(molecule_add_bond(mol.get(), ring[i].first, ring[i].second, c.types[i]), 0);
        ASSERT_EQ(molecule_find_rings(mol.get()), ZARET_OK);
        ASSERT_EQ(mol->ring_count, 1) << c.name;
        EXPECT_EQ(mol->rings[0].aromatic, c.aromatic) << c.name;
    }
}

// A bond not listed at an atom that already has ten neighbours is invisible
// from that atom: the ring closed through it keeps -1 for the unlisted bond.
TEST(FindRings, BondNotListedAtAFullAtom) {
    molecule_ptr mol = graph(12, {});
    for (int32_t i = 1; i <= 11; ++i) ASSERT_GE(molecule_add_bond(mol.get(), 0, i, BOND_SINGLE), 0);
    ASSERT_EQ(molecule_add_bond(mol.get(), 11, 1, BOND_SINGLE), 11);
    ASSERT_EQ(molecule_find_rings(mol.get()), ZARET_OK);
    ASSERT_EQ(mol->ring_count, 1);
    ring_data data = ring_data_of(mol.get(), 12);
    EXPECT_EQ(data.atoms[0], (ints{11, 1, 0}));
    EXPECT_EQ(data.bonds[0], (ints{11, 0, -1}));
    EXPECT_EQ(mol->bonds[10].in_ring, 0);
}

// ------------------------------------------------------------ repeated runs

TEST(FindRings, RerunGivesTheSameResult) {
    molecule_ptr mol = graph(10, joined({cycle_bonds(0, 6), {{5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 6}, {9, 4}}}));
    ASSERT_EQ(molecule_find_rings(mol.get()), ZARET_OK);
    const ring_data once = ring_data_of(mol.get(), 10);
    EXPECT_EQ(mol->ring_count, 3);
    ASSERT_EQ(molecule_find_rings(mol.get()), ZARET_OK);
    EXPECT_EQ(ring_data_of(mol.get(), 10), once);
    expect_consistent(mol.get());

    // After a new bond the lists start afresh rather than growing.
    add_bonds(mol.get(), {{0, 3}});
    EXPECT_EQ(mol->rings_perceived, 0);
    ASSERT_EQ(molecule_find_rings(mol.get()), ZARET_OK);
    EXPECT_EQ(mol->ring_count, 4);
    expect_consistent(mol.get());
}

// The plain search, one full breadth-first search per uncovered bond with no
// bridge or depth shortcuts: the rings it finds (all small here) must be the
// rings perception stores.
std::vector<ints> plain_search_rings(molecule_t *mol) {
    EXPECT_EQ(molecule_find_components(mol), ZARET_OK);
    const int64_t target = int64_t{mol->component_count} + mol->bond_count - mol->atom_count;
    std::vector<ints> rings;
    std::vector<int> in_ring(mol->bond_count, 0);
    for (int32_t k = 0; k < mol->bond_count && static_cast<int64_t>(rings.size()) < target; ++k) {
        if (in_ring[k]) continue;
        const bond_t &bond = mol->bonds[k];
        std::vector<int> visited(mol->atom_count, 0);
        ints queue{bond.atom_a}, parent{-1};
        visited[bond.atom_a] = 1;
        int32_t found = -1;
        for (size_t head = 0; head < queue.size() && found < 0; ++head) {
            const atom_t &atom = mol->atoms[queue[head]];
            for (int slot = 0; slot < atom.degree && found < 0; ++slot) {
                const int32_t w = atom.neighbors[slot];
                if (atom.neighbor_bonds[slot] == k || visited[w]) continue;
                visited[w] = 1;
                queue.push_back(w);
                parent.push_back(static_cast<int32_t>(head));
                if (w == bond.atom_b) found = static_cast<int32_t>(queue.size()) - 1;
            }
        }
        ints path;
        for (int32_t entry = found; entry >= 0; entry = parent[entry]) path.push_back(queue[entry]);
        if (path.size() < 3) continue;
        for (size_t i = 0; i < path.size(); ++i) {
            const atom_t &atom = mol->atoms[path[i]];
            for (int slot = 0; slot < atom.degree; ++slot)
                if (atom.neighbors[slot] == path[(i + 1) % path.size()]) in_ring[atom.neighbor_bonds[slot]] = 1;
        }
        rings.push_back(path);
    }
    return rings;
}

TEST(FindRings, AgreesWithThePlainSearchOnRandomGraphs) {
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t bound) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int32_t>((seed >> 8) % bound);
    };
    for (int trial = 0; trial < 2000; ++trial) {
        const int32_t n = 2 + next(60);
        molecule_ptr mol = graph(n, {});
        // A forest with a few or many extra bonds; some atoms get more than ten.
        for (int32_t i = 1; i < n; ++i)
            if (next(10) != 0) molecule_add_bond(mol.get(), next(i), i, BOND_SINGLE);
        const int32_t extra = next(2) != 0 ? next(4) : next(2 * n);
        for (int32_t k = 0; k < extra; ++k) molecule_add_bond(mol.get(), next(n), next(n), BOND_SINGLE);
        const std::vector<ints> want = plain_search_rings(mol.get());
        ASSERT_EQ(molecule_find_rings(mol.get()), ZARET_OK);
        ASSERT_EQ(ring_data_of(mol.get(), n).atoms, want) << "trial " << trial;
    }
}

// -------------------------------------------------- scratch and heap arrays

// Rings of sizes 3 to 12, fused, spiro-joined and chained in turn, until
// `atom_count` atoms are used.
bond_list ring_assembly(int32_t atom_count) {
    bond_list bonds;
    int32_t next = 1, size = 3, style = 0;
    while (next + size <= atom_count) {
        const int32_t anchor = next - 1;
        if (style == 0) {  // spiro: the ring shares the anchor atom
            bonds.push_back({anchor, next});
            for (int32_t i = 0; i + 1 < size - 1; ++i) bonds.push_back({next + i, next + i + 1});
            bonds.push_back({next + size - 2, anchor});
            next += size - 1;
        } else if (style == 1 && anchor >= 1) {  // fused: shares the bond anchor-1 .. anchor
            bonds.push_back({anchor, next});
            for (int32_t i = 0; i + 1 < size - 2; ++i) bonds.push_back({next + i, next + i + 1});
            bonds.push_back({next + size - 3, anchor - 1});
            next += size - 2;
        } else {  // chained through a bridge bond
            bonds.push_back({anchor, next});
            for (const auto &bond : cycle_bonds(next, size)) bonds.push_back(bond);
            next += size;
        }
        size = size == 12 ? 3 : size + 1;
        style = (style + 1) % 3;
    }
    for (int32_t i = next; i < atom_count; ++i) bonds.push_back({i - 1, i});
    return bonds;
}

TEST(FindRings, ScratchAndHeapArraysGiveTheSameRings) {
    molecule_ptr small = perceived(SCRATCH_ATOMS, ring_assembly(SCRATCH_ATOMS));
    // The same graph with one more atom (a substituent) is perceived with heap arrays.
    molecule_ptr large = graph(SCRATCH_ATOMS, ring_assembly(SCRATCH_ATOMS));
    add_atoms(large.get(), 1);
    add_bonds(large.get(), {{SCRATCH_ATOMS, 17}});
    ASSERT_EQ(molecule_find_rings(large.get()), ZARET_OK);
    expect_consistent(large.get());
    EXPECT_GT(small->ring_count, 100);
    ring_data small_data = ring_data_of(small.get(), SCRATCH_ATOMS);
    ring_data large_data = ring_data_of(large.get(), SCRATCH_ATOMS);
    large_data.in_ring.pop_back();
    large_data.bond_rings.pop_back();
    EXPECT_EQ(large_data, small_data);

    // A heap run after a scratch run on the same thread, and the reverse.
    ASSERT_EQ(molecule_find_rings(small.get()), ZARET_OK);
    EXPECT_EQ(ring_data_of(small.get(), SCRATCH_ATOMS), small_data);
}

// ------------------------------------------------------ the ring size limit

TEST(FindRings, HundredAtomCycleIsStored) {
    molecule_ptr mol = perceived(100, cycle_bonds(0, 100));
    ASSERT_EQ(mol->ring_count, 1);
    const ring_t &ring = mol->rings[0];
    EXPECT_EQ(ring.size, 100);
    EXPECT_EQ(ring.atoms[0], 1);   // from atom_b of bond 0 ...
    EXPECT_EQ(ring.atoms[99], 0);  // ... back to its atom_a
    EXPECT_EQ(ring.bonds[99], 0);
}

TEST(FindRings, CyclesLongerThanTheRingRecordAreNotStored) {
    struct { const char *name; int32_t atoms; bond_list bonds; } cases[] = {
        {"101-atom cycle", 101, cycle_bonds(0, 101)},
        // A second path of 99 atoms from atom 1 back to atom 0: two fused 101-atom cycles.
        {"fused 101-atom cycles", 200, joined({cycle_bonds(0, 101), {{1, 101}}, cycle_bonds(101, 99), {{199, 0}}})},
        {"100,000-atom macrocycle", 100000, cycle_bonds(0, 100000)},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        // cycle_bonds(101, 99) closes 199 back to 101; drop that closure.
        if (c.atoms == 200) c.bonds.erase(c.bonds.begin() + 101 + 99);
        molecule_ptr mol = perceived(c.atoms, c.bonds);
        EXPECT_EQ(mol->ring_count, 0);
        for (int32_t b = 0; b < mol->bond_count; ++b) ASSERT_EQ(mol->bonds[b].in_ring, 0) << b;
    }
}

TEST(FindRings, SearchGoesOnPastACycleThatCannotBeStored) {
    // A 101-atom cycle first in bond order, then a triangle fused to it on
    // bond 0-1, then a separate triangle.
    molecule_ptr mol = perceived(105, joined({cycle_bonds(0, 101), {{0, 101}, {101, 1}}, cycle_bonds(102, 3)}));
    ring_data data = ring_data_of(mol.get(), 105);
    EXPECT_EQ(data.atoms, (std::vector<ints>{{1, 101, 0}, {103, 104, 102}}));
    for (int32_t b = 1; b < 101; ++b) EXPECT_EQ(mol->bonds[b].in_ring, 0) << b;
}

// A large branched chain with one ring at its far end: every chain bond is a
// bridge and the ring is still found.
TEST(FindRings, RingBeyondALargeTree) {
    bond_list bonds;
    const int32_t tree = 5000;
    for (int32_t i = 1; i < tree; ++i) bonds.push_back({(i - 1) / 3, i});
    for (const auto &bond : cycle_bonds(tree, 6)) bonds.push_back(bond);
    bonds.push_back({tree - 1, tree});
    molecule_ptr mol = perceived(tree + 6, bonds);
    ASSERT_EQ(mol->ring_count, 1);
    EXPECT_EQ(mol->rings[0].size, 6);
}

// ------------------------------------------------------- molecule_append_ring

TEST(AppendRing, RefusesListsThatAreNotRings) {
    molecule_ptr mol = graph(4, cycle_bonds(0, 4));
    const int32_t atoms[4] = {0, 1, 2, 3};
    const int32_t outside[3] = {0, 1, 4};
    const int32_t negative[3] = {0, -1, 2};
    EXPECT_EQ(molecule_append_ring(nullptr, atoms, 4), ZARET_ERROR_INVALID_INPUT);
    EXPECT_EQ(molecule_append_ring(mol.get(), nullptr, 4), ZARET_ERROR_INVALID_INPUT);
    EXPECT_EQ(molecule_append_ring(mol.get(), atoms, 2), ZARET_ERROR_INVALID_INPUT);
    EXPECT_EQ(molecule_append_ring(mol.get(), atoms, MAX_RING_SIZE + 1), ZARET_ERROR_INVALID_INPUT);
    EXPECT_EQ(molecule_append_ring(mol.get(), outside, 3), ZARET_ERROR_INVALID_INPUT);
    EXPECT_EQ(molecule_append_ring(mol.get(), negative, 3), ZARET_ERROR_INVALID_INPUT);
    EXPECT_EQ(mol->ring_count, 0);
    // A list whose last and first atoms are not bonded keeps -1 for that pair.
    ASSERT_EQ(molecule_append_ring(mol.get(), atoms, 3), ZARET_OK);
    EXPECT_EQ(ring_data_of(mol.get(), 4).bonds[0], (ints{0, 1, -1}));
}

TEST(AppendRing, RingArrayGrowsAndBondListsStopAtTheirLimit) {
    molecule_ptr mol = graph(3, cycle_bonds(0, 3));
    const int32_t atoms[3] = {0, 1, 2};
    const int32_t total = MAX_BOND_RINGS + 5;
    for (int32_t k = 0; k < total; ++k) ASSERT_EQ(molecule_append_ring(mol.get(), atoms, 3), ZARET_OK) << k;
    EXPECT_EQ(mol->ring_count, total);
    EXPECT_GE(mol->ring_capacity, total);
    EXPECT_EQ(mol->rings[total - 1].index, total - 1);
    EXPECT_EQ(mol->atoms[0].ring_count, total);
    for (int32_t b = 0; b < 3; ++b) {
        EXPECT_EQ(mol->bonds[b].ring_count, MAX_BOND_RINGS);
        EXPECT_EQ(bond_ring(&mol->bonds[b], MAX_BOND_RINGS - 1), MAX_BOND_RINGS - 1);
    }
}

TEST(AppendRing, FullRingArrayThatCannotGrowChangesNothing) {
    molecule_ptr mol = graph(3, cycle_bonds(0, 3));
    const int32_t atoms[3] = {0, 1, 2};
    // A full array already at the largest count its field allows.
    const int32_t capacity = mol->ring_capacity;
    mol->ring_count = mol->ring_capacity = INT32_MAX;
    EXPECT_EQ(molecule_append_ring(mol.get(), atoms, 3), ZARET_ERROR_MEMORY);
    mol->ring_count = 0;
    mol->ring_capacity = capacity;
    EXPECT_EQ(mol->atoms[0].ring_count, 0);
    EXPECT_EQ(mol->bonds[0].in_ring, 0);
    EXPECT_EQ(mol->bonds[0].ring_count, 0);
}

// ------------------------------------------------------------ failed re-run

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Runs perception again with room for small allocations only (the working
// arrays of a large molecule need megabytes); exits 0 when it failed cleanly.
[[noreturn]] void rerun_with_little_memory(molecule_t *mol) {
    if (!leave_little_memory()) _exit(3);
    const int status = molecule_find_rings(mol);
    const bool cleared = mol->rings_perceived == 0 && mol->ring_count == 0 && mol->bonds[0].in_ring == 0 &&
                         mol->atoms[0].ring_count == 0;
    _exit(status == ZARET_ERROR_MEMORY && cleared ? 0 : 1);
}

// When a run on a large molecule cannot get its working arrays, the rings of
// the previous run are gone and the molecule says its rings are not perceived.
TEST(FindRingsDeathTest, FailedRerunLeavesRingsNotPerceived) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const int32_t n = 200000;
    molecule_ptr mol = graph(n, joined({{{0, 1}, {1, 2}, {2, 0}}, {{2, 3}}}));
    for (int32_t i = 4; i < n; ++i) add_bonds(mol.get(), {{i - 1, i}});
    ASSERT_EQ(molecule_find_rings(mol.get()), ZARET_OK);
    ASSERT_EQ(mol->ring_count, 1);
    EXPECT_EXIT(rerun_with_little_memory(mol.get()), ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
