/*
 * Tests the heavy-atom graph and its breadth-first search. build_heavy_graph keeps the
 * non-hydrogen atoms in atom order as positions 0 to count-1, with `atoms` mapping positions back
 * to atom indices, `start`, `neighbors` and `neighbor_bonds` holding each position's adjacency
 * row, and `bond_ends` listing heavy bonds as position pairs. heavy_bfs searches from one position
 * into caller-owned distance and queue arrays and returns how many positions it reached, and
 * heavy_bfs_reset sets the distances of those queued positions back to -1. The searches are
 * checked against reference_distances on hand-written molecules, on data-set molecules and on
 * renumbered copies of them.
 */
#include "descriptors/topological/heavy_graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "descriptors/reference_distances.h"
#include "test_support.h"

namespace {

using test_support::molecule_ptr;
using test_support::parse_expecting_success;

// Compares every search of `graph` with the reference, with and without a
// depth limit, and checks that a reset leaves the distance array as new.
void expect_searches_match_reference(const molecule_t *mol, const std::string &what) {
    heavy_graph graph;
    ASSERT_TRUE(build_heavy_graph(mol, graph)) << what;
    const std::vector<std::vector<int>> reference = reference_distances(mol);
    const int32_t n = graph.count;
    // Every entry starts at -1, and each search expects that; the extra last entry is never a
    // position, so the all_of check after the reset also proves the search wrote nothing past
    // position n-1.
    std::vector<int32_t> distance(static_cast<size_t>(n) + 1, -1);  // one guard entry past the end
    // The -7 fill lets the check after the reset see that queue[n] was never written.
    std::vector<int32_t> queue(static_cast<size_t>(n) + 1, -7);
    // A depth of -1 searches without limit; 2 exercises the cutoff, where the reference distances
    // above 2 must come out as -1.
    for (int32_t depth : {-1, 2}) {
        for (int32_t source = 0; source < n; ++source) {
            const int32_t reached = heavy_bfs(graph, source, depth, distance.data(), queue.data());
            ASSERT_EQ(queue[0], source) << what;
            int32_t expected_reached = 0;
            for (int32_t p = 0; p < n; ++p) {
                // The reference is indexed by atom index, so both positions go through
                // graph.atoms; a negative reference value counts as not reached.
                int expected = reference[graph.atoms[source]][graph.atoms[p]];
                // With depth 2, for example, a reference distance of 3 is expected as -1.
                if (depth >= 0 && expected > depth) expected = -1;
                expected_reached += expected >= 0;
                ASSERT_EQ(distance[p], expected) << what << ", from position " << source << " to " << p
                                                 << ", depth limit " << depth;
            }
            ASSERT_EQ(reached, expected_reached) << what;
            // Breadth-first order: the distances along the queue never decrease.
            for (int32_t k = 1; k < reached; ++k) {
                ASSERT_LE(distance[queue[k - 1]], distance[queue[k]]) << what << ": queue out of distance order";
            }
            // Resetting here leaves every distance at -1 for the next source, which the next
            // heavy_bfs call relies on.
            heavy_bfs_reset(distance.data(), queue.data(), reached);
            ASSERT_TRUE(std::all_of(distance.begin(), distance.end(), [](int32_t x) { return x == -1; })) << what;
            ASSERT_EQ(queue[n], -7) << what;  // nothing written past the heavy count
        }
    }
}

// ------------------------------------------------------------------ layout

TEST(HeavyGraph, HydrogenAtomsAreLeftOutOfPositionsNeighboursAndBonds) {
    // Atoms: H0 C1 H2 O3 [H]4 C5, bonds 0-1, 1-2, 1-3, 3-4, 3-5.
    molecule_ptr mol = parse_expecting_success("[H]C([H])O([H])C");
    ASSERT_NE(mol, nullptr);
    heavy_graph graph;
    ASSERT_TRUE(build_heavy_graph(mol.get(), graph));
    // Six atoms are parsed, and the three hydrogens get no position.
    ASSERT_EQ(graph.count, 3);
    EXPECT_EQ(std::vector<int32_t>(graph.atoms.data(), graph.atoms.data() + 3), (std::vector<int32_t>{1, 3, 5}));
    // Hydrogens and indices outside 0 to 5 map to -1; heavy atoms map to their rank among the
    // heavy atoms.
    const std::vector<int32_t> positions = {-1, 0, -1, 1, -1, 2};
    for (int32_t atom = 0; atom < 6; ++atom) EXPECT_EQ(heavy_position(graph, atom), positions[atom]) << atom;
    EXPECT_EQ(heavy_position(graph, -1), -1);
    EXPECT_EQ(heavy_position(graph, 6), -1);
    // O lists C1, H4, C5: its heavy neighbours keep that order, with their bonds.
    ASSERT_EQ(heavy_degree(graph, 1), 2);
    // Neighbours are positions, not atom indices: C1 is position 0 and C5 is position 2, and their
    // bonds are bond 2 (1-3) and bond 4 (3-5).
    EXPECT_EQ(graph.neighbors[graph.start[1]], 0);
    EXPECT_EQ(graph.neighbors[graph.start[1] + 1], 2);
    EXPECT_EQ(graph.neighbor_bonds[graph.start[1]], 2);
    EXPECT_EQ(graph.neighbor_bonds[graph.start[1] + 1], 4);
    EXPECT_EQ(heavy_degree(graph, 0), 1);
    // Each heavy bond is stored once from each end, so two heavy bonds give four entries.
    EXPECT_EQ(graph.edge_entries, 4);
    ASSERT_EQ(graph.heavy_bond_count, 2);
    // The end positions of each heavy bond follow one another: bond 1-3 gives (0, 1) and bond 3-5
    // gives (1, 2).
    EXPECT_EQ(std::vector<int32_t>(graph.bond_ends.data(), graph.bond_ends.data() + 4),
              (std::vector<int32_t>{0, 1, 1, 2}));
}

TEST(HeavyGraph, AHydrogenBetweenTwoCarbonsDoesNotJoinThem) {
    molecule_ptr mol = parse_expecting_success("C[H]C");
    ASSERT_NE(mol, nullptr);
    heavy_graph graph;
    ASSERT_TRUE(build_heavy_graph(mol.get(), graph));
    ASSERT_EQ(graph.count, 2);
    // Both bonds of the text end at the hydrogen, so neither enters the graph.
    EXPECT_EQ(graph.edge_entries, 0);
    EXPECT_EQ(graph.heavy_bond_count, 0);
    std::vector<int32_t> distance(2, -1), queue(2);
    // Only the source itself is reached, and the other carbon keeps its -1.
    EXPECT_EQ(heavy_bfs(graph, 0, -1, distance.data(), queue.data()), 1);
    EXPECT_EQ(distance[1], -1);
}

TEST(HeavyGraph, MoleculesWithoutHeavyAtoms) {
    for (const char *smiles : {"", "[H][H]", "[H]"}) {
        molecule_ptr mol = parse_expecting_success(smiles);
        ASSERT_NE(mol, nullptr) << smiles;
        heavy_graph graph;
        ASSERT_TRUE(build_heavy_graph(mol.get(), graph)) << smiles;
        EXPECT_EQ(graph.count, 0) << smiles;
        EXPECT_EQ(graph.edge_entries, 0) << smiles;
        EXPECT_EQ(graph.heavy_bond_count, 0) << smiles;
        // start has an entry even when there are no positions, and it is 0.
        EXPECT_EQ(graph.start[0], 0) << smiles;
    }
}

// ------------------------------------------------------------------ searches

TEST(HeavyGraphSearch, DepthLimitStopsAtTheLimit) {
    // Atoms 0 to 4 form a chain, and atoms 5, 6 and 7 form a three-membered ring, so from atom 0
    // the distances run 0 to 6 and both far ring atoms sit at 6.
    molecule_ptr mol = parse_expecting_success("CCCCCC1CC1");
    ASSERT_NE(mol, nullptr);
    heavy_graph graph;
    ASSERT_TRUE(build_heavy_graph(mol.get(), graph));
    // Here the arrays hold exactly count entries, with no guard entry.
    std::vector<int32_t> distance(graph.count, -1), queue(graph.count);
    struct limit_case {
        int32_t source, depth, reached;
        std::vector<int32_t> distances;
    };
    // Depth 0 reaches only the source; depth 100 exceeds the longest distance, 6, so it matches
    // the unlimited search; from atom 4 with limit 1 only atoms 3, 4 and 5 are reached.
    const std::vector<limit_case> cases = {
        {0, 0, 1, {0, -1, -1, -1, -1, -1, -1, -1}},
        {0, 1, 2, {0, 1, -1, -1, -1, -1, -1, -1}},
        {0, 3, 4, {0, 1, 2, 3, -1, -1, -1, -1}},
        {4, 1, 3, {-1, -1, -1, 1, 0, 1, -1, -1}},
        {4, -1, 8, {4, 3, 2, 1, 0, 1, 2, 2}},
        {0, 100, 8, {0, 1, 2, 3, 4, 5, 6, 6}},
    };
    for (const limit_case &c : cases) {
        const int32_t reached = heavy_bfs(graph, c.source, c.depth, distance.data(), queue.data());
        EXPECT_EQ(reached, c.reached) << "source " << c.source << ", depth " << c.depth;
        EXPECT_EQ(distance, c.distances) << "source " << c.source << ", depth " << c.depth;
        // The reset puts the distances back to all -1 before the next case.
        heavy_bfs_reset(distance.data(), queue.data(), reached);
    }
}

// The reset touches only the entries its search reached, so a caller may
// keep other data in the rest of the array.
TEST(HeavyGraphSearch, ResetTouchesOnlyWhatTheSearchReached) {
    // Two components: positions 0 to 2 (CCC) and 3 to 4 (CC), so a search from 3 reaches only 3
    // and 4.
    molecule_ptr mol = parse_expecting_success("CCC.CC");
    ASSERT_NE(mol, nullptr);
    heavy_graph graph;
    ASSERT_TRUE(build_heavy_graph(mol.get(), graph));
    std::vector<int32_t> distance = {-1, -1, -1, -1, -1};
    std::vector<int32_t> queue(5, -7);
    const int32_t reached = heavy_bfs(graph, 3, -1, distance.data(), queue.data());
    ASSERT_EQ(reached, 2);
    EXPECT_EQ(distance, (std::vector<int32_t>{-1, -1, -1, 0, 1}));
    distance[0] = 42;  // not reached: the reset leaves it alone
    heavy_bfs_reset(distance.data(), queue.data(), reached);
    EXPECT_EQ(distance, (std::vector<int32_t>{42, -1, -1, -1, -1}));
    // Only two queue entries were written, so the third keeps its fill.
    EXPECT_EQ(queue[2], -7);
}

TEST(HeavyGraphSearch, HandWrittenMoleculesMatchTheReference) {
    // The texts cover written hydrogens, disconnected ions, fused aromatic rings, a cage, a ring
    // of hydrogens alone, a ring closed through a hydrogen, and a ring-bearing amino acid.
    for (const char *smiles : {"[H]C([H])([H])C([H])([H])O[H]", "C1CC1C.[Na+].[Cl-]", "c1ccc2ccccc2c1",
                               "C12C3C4C1C5C2C3C45", "[H]1[H][H]1", "C1[H]C1CC", "OC(=O)C(N)Cc1c[nH]c2ccccc12"}) {
        molecule_ptr mol = parse_expecting_success(smiles);
        ASSERT_NE(mol, nullptr) << smiles;
        expect_searches_match_reference(mol.get(), smiles);
    }
}

// Molecules of the data sets picked at random, as parsed and with their atoms
// renumbered, so that hydrogen atoms written in the text fall between heavy
// ones in every way.
TEST(HeavyGraphSearch, DataSetMoleculesMatchTheReference) {
    const std::vector<std::string> smiles = test_support::data_set_smiles();
    ASSERT_FALSE(smiles.empty());
    // The fixed seed 17 picks the same molecules on every run.
    const std::vector<int32_t> pick = test_support::random_permutation(static_cast<int32_t>(smiles.size()), 17);
    int checked = 0;
    for (size_t k = 0; k < pick.size() && checked < 120; ++k) {
        const std::string &text = smiles[static_cast<size_t>(pick[k])];
        molecule_ptr mol = test_support::parse(text);
        // A text that does not parse is skipped and does not count toward the 120.
        if (!mol) continue;
        expect_searches_match_reference(mol.get(), text);
        molecule_ptr shuffled =
            test_support::renumbered(mol.get(), test_support::random_permutation(mol->atom_count, k));
        ASSERT_NE(shuffled, nullptr);
        expect_searches_match_reference(shuffled.get(), text + ", renumbered");
        ++checked;
    }
    // This fails if the data sets give fewer than 120 parsable molecules.
    EXPECT_EQ(checked, 120);
}

}  // namespace
