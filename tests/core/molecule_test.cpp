/*
 * Exercises the molecule record: creation with default capacities, doubling growth of the atom,
 * bond and ring arrays, and the arithmetic that caps that growth. It also covers adding and
 * retyping bonds with their aromatic and cache flags, each bond's ring list, connected-component
 * numbering, deep copies, serial numbers and the per-thread scratch block. Molecules are built
 * with graph, add_atoms and add_bonds and are held in molecule_ptr. Several tests set fields
 * directly (counts, flags, cached arrays) to reach states the public calls would not produce. They
 * then check which of those states later calls keep, clear or copy.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "core/graph_builder.h"
#include "core/molecule.h"
#include "core/rings.h"
#include "core/scratch.h"

namespace {

// ---------------------------------------------------------------- capacities

TEST(MoleculeNew, NonPositiveCapacitiesBecomeDefaults) {
    // Zero or negative capacities fall back to 64, separately for atoms and bonds, while positive
    // values are kept; the ring array starts at 16 either way.
    struct { int32_t atoms, bonds, want_atoms, want_bonds; } cases[] = {
        {0, 0, 64, 64}, {-5, 3, 64, 3}, {1, -1, 1, 64}, {200, 300, 200, 300},
    };
    for (const auto &c : cases) {
        molecule_ptr mol(molecule_new(c.atoms, c.bonds));
        ASSERT_NE(mol, nullptr);
        EXPECT_EQ(mol->atom_capacity, c.want_atoms);
        EXPECT_EQ(mol->bond_capacity, c.want_bonds);
        EXPECT_EQ(mol->ring_capacity, 16);
        // A new molecule holds no atoms, bonds or rings, has no cached component ids or canonical
        // order, and has an empty error text.
        EXPECT_EQ(mol->atom_count + mol->bond_count + mol->ring_count, 0);
        EXPECT_EQ(mol->rings_perceived, 0);
        EXPECT_EQ(mol->component_ids, nullptr);
        EXPECT_EQ(mol->canon_order, nullptr);
        EXPECT_STREQ(mol->error_text, "");
    }
}

TEST(MoleculeGrowth, AtomAndBondArraysDouble) {
    // Starting from capacity 1, five single additions take the atom capacity through 1, 2, 4, 4
    // and 8; only changes are recorded, giving 1, 2, 4, 8.
    molecule_ptr mol(molecule_new(1, 1));
    std::vector<int32_t> atom_capacities, bond_capacities;
    for (int i = 0; i < 5; ++i) {
        add_atoms(mol.get(), 1);
        if (atom_capacities.empty() || atom_capacities.back() != mol->atom_capacity)
            atom_capacities.push_back(mol->atom_capacity);
    }
    EXPECT_EQ(atom_capacities, (std::vector<int32_t>{1, 2, 4, 8}));
    for (int i = 0; i < 4; ++i) {
        // molecule_add_bond returns the new bond's index, and four bonds take the capacity through
        // 1, 2, 4 and 4.
        ASSERT_EQ(molecule_add_bond(mol.get(), i, i + 1, BOND_SINGLE), i);
        if (bond_capacities.empty() || bond_capacities.back() != mol->bond_capacity)
            bond_capacities.push_back(mol->bond_capacity);
    }
    EXPECT_EQ(bond_capacities, (std::vector<int32_t>{1, 2, 4}));
    EXPECT_EQ(molecule_reserve_atoms(mol.get(), 3), 0);  // already large enough
    EXPECT_EQ(mol->atom_capacity, 8);
    // Reserving 100 doubles 8 to 16, 32, 64 and then 128, the first doubling that holds 100.
    EXPECT_EQ(molecule_reserve_atoms(mol.get(), 100), 0);
    EXPECT_EQ(mol->atom_capacity, 128);
}

TEST(MoleculeGrowth, CapacityArithmeticStopsAtItsField) {
    // grown_capacity(current, needed, record size) doubles from current, or from 1 when current is
    // 0, until needed fits: 0 and 5 gives 1, 2, 4, 8. It returns -1 for a negative need, a need
    // past INT32_MAX, or a byte size that wraps, since 2 records of SIZE_MAX / 2 + 1 bytes exceed
    // SIZE_MAX.
    struct { int32_t current; int64_t needed; size_t record; int64_t want; } cases[] = {
        {64, 65, 8, 128},
        {0, 5, 8, 8},                         // an empty array starts from 1
        {1 << 30, INT32_MAX, 1, INT32_MAX},   // doubling would pass the field: the field's largest value
        {5, int64_t{INT32_MAX} + 1, 1, -1},   // more than the field can count
        {5, -1, 1, -1},
        {1, 2, SIZE_MAX / 2 + 1, -1},         // byte size overflows
    };
    for (const auto &c : cases)
        EXPECT_EQ(grown_capacity(c.current, c.needed, c.record), c.want) << c.current << " " << c.needed;
}

TEST(MoleculeGrowth, BondArrayThatCannotGrowLeavesMoleculeUnchanged) {
    molecule_ptr mol = graph(3, {{0, 1}});
    // A full array at the largest count the field allows cannot grow; the
    // check comes before any record is touched.
    const int32_t count = mol->bond_count, capacity = mol->bond_capacity;
    // With count and capacity both at INT32_MAX, the next bond would need INT32_MAX + 1 records,
    // which grown_capacity refuses.
    mol->bond_count = mol->bond_capacity = INT32_MAX;
    EXPECT_EQ(molecule_add_bond(mol.get(), 1, 2, BOND_SINGLE), -1);
    // The real count and capacity go back before any assertion reads the molecule or it is
    // released.
    mol->bond_count = count;
    mol->bond_capacity = capacity;
    // The failure leaves its message in error_text and changes no degree, so atom 1 keeps only
    // bond 0-1.
    EXPECT_STREQ(mol->error_text, "Failed to allocate memory for bond");
    EXPECT_EQ(mol->bond_count, 1);
    EXPECT_EQ(mol->atoms[1].degree, 1);
    EXPECT_EQ(mol->atoms[2].degree, 0);
}

// --------------------------------------------------------------------- bonds

TEST(MoleculeAddBond, ExistingBondIsRetypedInPlace) {
    molecule_ptr mol = graph(2, {});
    ASSERT_EQ(molecule_add_bond(mol.get(), 0, 1, BOND_SINGLE), 0);
    // The flags are set by hand to show that retyping leaves them alone, unlike the append in the
    // next test.
    mol->rings_perceived = 1;
    mol->is_canonical = 1;
    // The call finds the existing 0-1 bond and returns its index 0 after changing its type; no new
    // bond or neighbor entry is made.
    EXPECT_EQ(molecule_add_bond(mol.get(), 0, 1, BOND_DOUBLE), 0);
    EXPECT_EQ(molecule_add_bond(mol.get(), 1, 0, BOND_TRIPLE), 0);  // found from the other side too
    EXPECT_EQ(mol->bond_count, 1);
    EXPECT_EQ(mol->bonds[0].type, BOND_TRIPLE);
    EXPECT_EQ(mol->atoms[0].degree, 1);
    EXPECT_EQ(mol->atoms[1].degree, 1);
    EXPECT_EQ(mol->rings_perceived, 1);
    EXPECT_EQ(mol->is_canonical, 1);
}

TEST(MoleculeAddBond, AppendingClearsPerceptionAndCanonicalFlags) {
    molecule_ptr mol = graph(3, {{0, 1}});
    mol->rings_perceived = 1;
    mol->is_canonical = 1;
    EXPECT_EQ(molecule_add_bond(mol.get(), 1, 2, BOND_SINGLE), 1);
    EXPECT_EQ(mol->rings_perceived, 0);
    EXPECT_EQ(mol->is_canonical, 0);
}

TEST(MoleculeAddBond, AromaticFlagsFollowCreationAndRetyping) {
    molecule_ptr mol = graph(3, {});
    // An aromatic bond type marks the bond and both of its atoms, while retyping to single clears
    // only the bond's flag.
    ASSERT_EQ(molecule_add_bond(mol.get(), 0, 1, BOND_AROMATIC), 0);
    EXPECT_EQ(mol->bonds[0].aromatic, 1);
    EXPECT_EQ(mol->atoms[0].aromatic, 1);
    EXPECT_EQ(mol->atoms[1].aromatic, 1);
    EXPECT_EQ(molecule_add_bond(mol.get(), 0, 1, BOND_SINGLE), 0);
    EXPECT_EQ(mol->bonds[0].aromatic, 0);
    EXPECT_EQ(mol->atoms[0].aromatic, 1);  // atoms keep their flag
    EXPECT_EQ(mol->atoms[1].aromatic, 1);
    // BOND_EXPLICIT_AROMATIC is treated as aromatic too, marking the new atom 2.
    ASSERT_EQ(molecule_add_bond(mol.get(), 1, 2, BOND_EXPLICIT_AROMATIC), 1);
    EXPECT_EQ(mol->bonds[1].aromatic, 1);
    EXPECT_EQ(mol->atoms[2].aromatic, 1);
}

TEST(MoleculeAddBond, RefusesBadAtomsAndChangesNothing) {
    molecule_ptr mol = graph(3, {{0, 1}});
    // The refused cases are a self bond, negative indices, an index equal to atom_count, and the
    // extreme int32 values.
    struct { int32_t a, b; } cases[] = {{1, 1}, {-1, 0}, {0, -1}, {0, 3}, {3, 0}, {INT32_MIN, INT32_MAX}};
    for (auto c : cases) EXPECT_EQ(molecule_add_bond(mol.get(), c.a, c.b, BOND_SINGLE), -1) << c.a << "," << c.b;
    EXPECT_EQ(molecule_add_bond(nullptr, 0, 1, BOND_SINGLE), -1);
    EXPECT_EQ(mol->bond_count, 1);
    // The degrees still add up to 2, the single existing bond being counted at both ends.
    EXPECT_EQ(mol->atoms[0].degree + mol->atoms[1].degree + mol->atoms[2].degree, 2);
}

TEST(MoleculeAddBond, EleventhBondExistsButIsNotListedAtTheFullAtom) {
    molecule_ptr mol = graph(12, {});
    // A star of eleven bonds from atom 0: each call returns the next bond index, so bond i - 1
    // joins atoms 0 and i.
    for (int32_t i = 1; i <= 11; ++i) ASSERT_EQ(molecule_add_bond(mol.get(), 0, i, BOND_SINGLE), i - 1);
    EXPECT_EQ(mol->bond_count, 11);
    // Atom 0's neighbor list stops at MAX_NEIGHBORS and keeps the earliest bonds in order, yet the
    // last bond is still stored and is listed at atom 11.
    EXPECT_EQ(mol->atoms[0].degree, MAX_NEIGHBORS);
    for (int k = 0; k < MAX_NEIGHBORS; ++k) {
        EXPECT_EQ(mol->atoms[0].neighbors[k], k + 1);
        EXPECT_EQ(mol->atoms[0].neighbor_bonds[k], k);
    }
    EXPECT_EQ(mol->atoms[11].degree, 1);
    EXPECT_EQ(mol->atoms[11].neighbors[0], 0);
    EXPECT_EQ(mol->atoms[11].neighbor_bonds[0], 10);
    EXPECT_EQ(mol->bonds[10].atom_a, 0);
    EXPECT_EQ(mol->bonds[10].atom_b, 11);
}

TEST(BondInit, SetsEveryField) {
    bond_t bond;
    // Filling with 0x5a first means each expected value must have been written by bond_init rather
    // than left over in memory.
    std::memset(&bond, 0x5a, sizeof bond);
    bond_init(&bond, 3, 7, BOND_AROMATIC);
    EXPECT_EQ(bond.atom_a, 3);
    EXPECT_EQ(bond.atom_b, 7);
    EXPECT_EQ(bond.type, BOND_AROMATIC);
    EXPECT_EQ(bond.aromatic, 1);
    EXPECT_EQ(bond.in_ring, 0);
    EXPECT_EQ(bond.stereo, 0);
    EXPECT_EQ(bond.direction, 0);
    EXPECT_EQ(bond.direction_atom, -1);
    EXPECT_EQ(bond.index, -1);
    EXPECT_EQ(bond.ring_count, 0);
    EXPECT_EQ(bond.rings_overflow, nullptr);
    // The aromatic flag follows the type, so a double bond clears the earlier 1.
    bond_init(&bond, 0, 1, BOND_DOUBLE);
    EXPECT_EQ(bond.aromatic, 0);
    bond_init(nullptr, 0, 1, BOND_SINGLE);  // ignored
}

TEST(BondSymbol, EveryCode) {
    // Codes outside 1 to 8, including 0 and negatives, map to the zero character; 7 shares '-'
    // with single and 8 shares ':' with aromatic.
    struct { int32_t type; char symbol; } cases[] = {
        {0, 0}, {1, '-'}, {2, '='}, {3, '#'}, {4, ':'}, {5, '/'}, {6, '\\'}, {7, '-'}, {8, ':'},
        {9, 0}, {-1, 0}, {INT32_MAX, 0},
    };
    for (auto c : cases) EXPECT_EQ(bond_symbol(c.type), c.symbol) << c.type;
}

// A bond's ring list: the first entries inline, the rest in an overflow.
TEST(BondRings, ListGrowsPastInlineEntriesUpToItsLimit) {
    bond_t bond;
    bond_init(&bond, 0, 1, BOND_SINGLE);
    // Ring indices 0, 3, 6 and so on fill the list to MAX_BOND_RINGS, going past the inline
    // entries into the overflow array.
    for (int32_t k = 0; k < MAX_BOND_RINGS; ++k) ASSERT_EQ(bond_append_ring(&bond, 3 * k), 0) << k;
    // One more append returns -1 and leaves the count at the limit.
    EXPECT_EQ(bond_append_ring(&bond, 1), -1);
    EXPECT_EQ(bond.ring_count, MAX_BOND_RINGS);
    for (int32_t k = 0; k < MAX_BOND_RINGS; ++k) ASSERT_EQ(bond_ring(&bond, k), 3 * k) << k;
    bond_clear_rings(&bond);
    EXPECT_EQ(bond.ring_count, 0);
    // After clearing, the list refills from position 0.
    for (int32_t k = 0; k < 20; ++k) ASSERT_EQ(bond_append_ring(&bond, k + 1), 0);
    for (int32_t k = 0; k < 20; ++k) EXPECT_EQ(bond_ring(&bond, k), k + 1);
    // The bond is a local, not part of a molecule, so its overflow array is released here by hand.
    std::free(bond.rings_overflow);
}

// ---------------------------------------------------------------- components

TEST(MoleculeComponents, NumberedInOrderOfLowestAtom) {
    molecule_ptr two = graph(3, {{0, 1}});  // NC.O
    ASSERT_EQ(molecule_find_components(two.get()), ZARET_OK);
    EXPECT_EQ(two->component_count, 2);
    // Atoms 0 and 1 share component 0, and lone atom 2 gets 1.
    EXPECT_EQ(std::vector<int32_t>(two->component_ids, two->component_ids + 3), (std::vector<int32_t>{0, 0, 1}));

    // Atom 0 reaches 3 and then 2, so 0, 2 and 3 form component 0. Atom 1, the lowest atom not yet
    // numbered, starts component 1 together with 4.
    molecule_ptr interleaved = graph(5, {{0, 3}, {1, 4}, {3, 2}});
    ASSERT_EQ(molecule_find_components(interleaved.get()), ZARET_OK);
    EXPECT_EQ(interleaved->component_count, 2);
    EXPECT_EQ(std::vector<int32_t>(interleaved->component_ids, interleaved->component_ids + 5),
              (std::vector<int32_t>{0, 1, 0, 0, 1}));

    // An empty molecule succeeds with zero components, while a null molecule returns
    // ZARET_ERROR_INVALID_INPUT.
    molecule_ptr empty(molecule_new(0, 0));
    ASSERT_EQ(molecule_find_components(empty.get()), ZARET_OK);
    EXPECT_EQ(empty->component_count, 0);
    EXPECT_EQ(molecule_find_components(nullptr), ZARET_ERROR_INVALID_INPUT);
}

TEST(MoleculeComponents, ArrayFollowsAtomsAddedAfterAFirstRun) {
    molecule_ptr mol = graph(2, {{0, 1}});
    ASSERT_EQ(molecule_find_components(mol.get()), ZARET_OK);
    // The first run sized component_ids for two atoms; after 300 more atoms, the second run has to
    // cover all 302.
    add_atoms(mol.get(), 300);
    add_bonds(mol.get(), {{1, 150}, {200, 301}});
    ASSERT_EQ(molecule_find_components(mol.get()), ZARET_OK);
    EXPECT_EQ(mol->component_count, 299);  // {0, 1, 150}, {200, 301} and 297 lone atoms
    EXPECT_EQ(mol->component_ids[150], 0);
    EXPECT_EQ(mol->component_ids[301], mol->component_ids[200]);
}

// Components of a scattered graph: bonds i -> (7i + 3) mod n for most i.
std::vector<std::pair<int32_t, int32_t>> scattered_bonds(int32_t n) {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int32_t i = 0; i < n; ++i) {
        // For n = 10, i = 2 bonds to 7 and i = 3 bonds to 4, while multiples of 5 and pairs of an
        // atom with itself are skipped.
        int32_t j = (7 * i + 3) % n;
        if (i % 5 != 0 && i != j) pairs.push_back({i, j});
    }
    return pairs;
}

TEST(MoleculeComponents, ScratchAndHeapQueuesAgree) {
    // SCRATCH_ATOMS atoms fit the per-thread scratch queue, while the graph with one more atom
    // does not.
    molecule_ptr small = graph(SCRATCH_ATOMS, scattered_bonds(SCRATCH_ATOMS));
    // The same graph and one more atom bonded into it: the heap queue.
    molecule_ptr large = graph(SCRATCH_ATOMS, scattered_bonds(SCRATCH_ATOMS));
    add_atoms(large.get(), 1);
    // The extra atom joins atom 5, so it adds no component and must take atom 5's id.
    add_bonds(large.get(), {{SCRATCH_ATOMS, 5}});
    ASSERT_EQ(molecule_find_components(small.get()), ZARET_OK);
    ASSERT_EQ(molecule_find_components(large.get()), ZARET_OK);
    EXPECT_GT(small->component_count, 1);
    EXPECT_EQ(large->component_count, small->component_count);
    // The ids must match atom for atom, so the two queues number components identically.
    for (int32_t i = 0; i < SCRATCH_ATOMS; ++i) ASSERT_EQ(large->component_ids[i], small->component_ids[i]) << i;
    EXPECT_EQ(large->component_ids[SCRATCH_ATOMS], small->component_ids[5]);
}

// ---------------------------------------------------------------------- copy

// Two triangles sharing bond 0-1; that bond lies in every one of 9 stored
// rings, enough to spill its ring list past the inline entries.
molecule_ptr molecule_with_many_rings() {
    // Ring k is 0-1-2 for even k and 0-1-3 for odd k, so all nine rings pass through bond 0.
    molecule_ptr mol = graph(4, {{0, 1}, {1, 2}, {2, 0}, {1, 3}, {3, 0}});
    for (int k = 0; k < 9; ++k) {
        const int32_t ring[3] = {0, 1, k % 2 == 0 ? 2 : 3};
        // A failed append yields null, which the caller asserts against.
        if (molecule_append_ring(mol.get(), ring, 3) != 0) return nullptr;
    }
    // Marked perceived because, as the next test shows, molecule_copy leaves out rings of a
    // molecule whose rings were not perceived.
    mol->rings_perceived = 1;
    return mol;
}

TEST(MoleculeCopy, IsIndependentOfTheSource) {
    molecule_ptr source = molecule_with_many_rings();
    ASSERT_NE(source, nullptr);
    ASSERT_GT(source->bonds[0].ring_count, BOND_RINGS_INLINE);
    ASSERT_EQ(molecule_find_components(source.get()), ZARET_OK);
    // The cached arrays and texts are filled by hand so the copy has every optional part to
    // duplicate.
    source->canon_order = static_cast<int32_t *>(std::malloc(4 * sizeof(int32_t)));
    for (int32_t i = 0; i < 4; ++i) source->canon_order[i] = 3 - i;
    source->is_canonical = 1;
    source->input_smiles = static_cast<char *>(std::malloc(16));
    std::strcpy(source->input_smiles, "C12CC1C2");
    std::strcpy(source->error_text, "old failure");

    molecule_ptr copy(molecule_copy(source.get()));
    ASSERT_NE(copy, nullptr);
    // The copy is a new molecule with its own serial, and its capacities equal the source's
    // counts.
    EXPECT_NE(copy->serial, source->serial);
    EXPECT_EQ(copy->atom_count, 4);
    EXPECT_EQ(copy->bond_count, 5);
    EXPECT_EQ(copy->atom_capacity, 4);
    EXPECT_EQ(copy->bond_capacity, 5);
    EXPECT_EQ(copy->ring_count, 9);
    EXPECT_EQ(copy->rings_perceived, 1);
    EXPECT_EQ(copy->component_count, 1);
    EXPECT_EQ(copy->is_canonical, 1);
    EXPECT_STREQ(copy->input_smiles, "C12CC1C2");
    // error_text is not carried over to the copy.
    EXPECT_STREQ(copy->error_text, "");
    // Distinct pointers for each owned array, including bond 0's ring overflow, show that the copy
    // is deep.
    EXPECT_NE(copy->input_smiles, source->input_smiles);
    EXPECT_NE(copy->component_ids, source->component_ids);
    EXPECT_NE(copy->canon_order, source->canon_order);
    for (int32_t r = 0; r < 9; ++r) EXPECT_EQ(std::memcmp(&copy->rings[r], &source->rings[r], sizeof(ring_t)), 0);
    for (int32_t b = 0; b < 5; ++b) {
        ASSERT_EQ(copy->bonds[b].ring_count, source->bonds[b].ring_count);
        for (int32_t k = 0; k < copy->bonds[b].ring_count; ++k)
            EXPECT_EQ(bond_ring(&copy->bonds[b], k), bond_ring(&source->bonds[b], k));
    }
    EXPECT_NE(copy->bonds[0].rings_overflow, source->bonds[0].rings_overflow);

    // Changing the copy leaves the source alone, and the copy outlives it.
    bond_clear_rings(&copy->bonds[0]);
    // The copy's bond 0 list is rewritten as 100 to 107, while the source must still read 0 to 8.
    for (int32_t k = 0; k < 8; ++k) ASSERT_EQ(bond_append_ring(&copy->bonds[0], 100 + k), 0);
    add_atoms(copy.get(), 1);
    copy->canon_order[0] = 42;
    EXPECT_EQ(source->atom_count, 4);
    EXPECT_EQ(source->canon_order[0], 3);
    for (int32_t k = 0; k < 9; ++k) EXPECT_EQ(bond_ring(&source->bonds[0], k), k);
    // Releasing the source first shows that the copy's ring list and component ids do not depend
    // on it.
    source.reset();
    EXPECT_EQ(bond_ring(&copy->bonds[0], 7), 107);
    EXPECT_EQ(copy->component_ids[3], 0);
}

TEST(MoleculeCopy, LeavesOutWhatTheSourceHasNotComputed) {
    molecule_ptr source = graph(3, cycle_bonds(0, 3));
    // Ring records present but never perceived, a canonical flag without an order.
    const int32_t ring[3] = {0, 1, 2};
    ASSERT_EQ(molecule_append_ring(source.get(), ring, 3), 0);
    source->rings_perceived = 0;
    source->is_canonical = 1;
    molecule_ptr copy(molecule_copy(source.get()));
    ASSERT_NE(copy, nullptr);
    // The copy drops the unperceived rings and clears is_canonical, and cached arrays that were
    // null stay null.
    EXPECT_EQ(copy->ring_count, 0);
    EXPECT_EQ(copy->rings_perceived, 0);
    EXPECT_EQ(copy->is_canonical, 0);
    EXPECT_EQ(copy->canon_order, nullptr);
    EXPECT_EQ(copy->component_ids, nullptr);
    EXPECT_EQ(copy->input_smiles, nullptr);
    // A null source gives a null copy.
    EXPECT_EQ(molecule_copy(nullptr), nullptr);

    molecule_ptr empty(molecule_new(0, 0));
    molecule_ptr empty_copy(molecule_copy(empty.get()));
    ASSERT_NE(empty_copy, nullptr);
    // An empty source is copied with the default capacities of 64 that molecule_new gives for
    // zero.
    EXPECT_EQ(empty_copy->atom_capacity, 64);
    EXPECT_EQ(empty_copy->bond_capacity, 64);
}

TEST(MoleculeCopy, CopiesMoreRingsThanTheInitialArrayHolds) {
    molecule_ptr source = graph(3, cycle_bonds(0, 3));
    const int32_t ring[3] = {0, 1, 2};
    // Forty rings exceed the initial ring capacity of 16, so the copy must size its ring array
    // from the source's count.
    for (int k = 0; k < 40; ++k) ASSERT_EQ(molecule_append_ring(source.get(), ring, 3), 0);
    source->rings_perceived = 1;
    molecule_ptr copy(molecule_copy(source.get()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ring_count, 40);
    // molecule_append_ring numbers each ring by its position, so the last one is 39.
    EXPECT_EQ(copy->rings[39].index, 39);
}

// ------------------------------------------------------------------ identity

TEST(MoleculeIdentity, NeverReusedEvenAtAFreedAddress) {
    molecule_t *first = molecule_new(0, 0);
    ASSERT_NE(first, nullptr);
    const uintptr_t address = reinterpret_cast<uintptr_t>(first);
    const uint64_t serial = first->serial;
    EXPECT_NE(serial, 0u);  // 0 marks a result block that belongs to no molecule
    molecule_free(first);
    // Allocate until the freed record's memory comes back (immediately with
    // the standard allocator; a sanitizer may hold it back), keeping all alive.
    std::vector<molecule_ptr> later;
    bool reused = false;
    // Up to 64 allocations are made, stopping once the freed address comes back, and each one must
    // carry a new serial.
    for (int i = 0; i < 64 && !reused; ++i) {
        later.emplace_back(molecule_new(1, 1));
        ASSERT_NE(later.back(), nullptr);
        EXPECT_NE(later.back()->serial, serial);
        reused = reinterpret_cast<uintptr_t>(later.back().get()) == address;
    }
    // Serials rise with each creation.
    for (size_t i = 1; i < later.size(); ++i) EXPECT_GT(later[i]->serial, later[i - 1]->serial);
}

// ------------------------------------------------------------------- scratch

TEST(ThreadScratch, EachThreadHasItsOwnZeroedBlock) {
    // Repeated calls on one thread return the same block.
    thread_scratch *main_block = scratch_block();
    EXPECT_EQ(scratch_block(), main_block);
    // The main block is dirtied, so a worker handed the same memory would not read as zero.
    std::memset(main_block->component_queue, 0x7f, sizeof main_block->component_queue);
    main_block->symbol_text[0] = 'c';

    auto zeroed = [](const thread_scratch *block) {
        const auto *bytes = reinterpret_cast<const unsigned char *>(block);
        for (size_t i = 0; i < sizeof *block; ++i)
            if (bytes[i] != 0) return false;
        return true;
    };
    thread_scratch *blocks[2] = {nullptr, nullptr};
    bool was_zero[2] = {false, false};
    std::thread workers[2];
    for (int t = 0; t < 2; ++t) {
        // Each worker checks that its block is zeroed on first use, then runs component and ring
        // search on its own 50-atom graph, possibly while the other worker does the same.
        workers[t] = std::thread([&, t] {
            blocks[t] = scratch_block();
            was_zero[t] = zeroed(blocks[t]);
            // Use the block while the other thread may be using its own.
            molecule_ptr mol = graph(50, scattered_bonds(50));
            molecule_find_components(mol.get());
            molecule_find_rings(mol.get());
        });
    }
    for (auto &worker : workers) worker.join();
    EXPECT_TRUE(was_zero[0]);
    EXPECT_TRUE(was_zero[1]);
    // There are three distinct blocks, and the main block's 'c' survives the workers' use.
    EXPECT_NE(blocks[0], blocks[1]);
    EXPECT_NE(blocks[0], main_block);
    EXPECT_NE(blocks[1], main_block);
    EXPECT_EQ(main_block->symbol_text[0], 'c');
}

// ------------------------------------------------------------------- helpers

TEST(CountHeavyAtoms, EverythingButHydrogen) {
    // Every element except 1 counts as heavy, including 0 and large element numbers.
    struct { std::vector<int32_t> elements; int want; } cases[] = {
        {{1, 1}, 0},        // [H][H]
        {{0, 6}, 2},        // *C: the any-atom counts
        {{}, 0},
        {{8, 1, 1}, 1},
        {{92, 118, 1}, 2},
    };
    for (const auto &c : cases) {
        molecule_ptr mol(molecule_new(0, 0));
        // Atoms are added one at a time, each with the given element.
        for (int32_t element : c.elements) add_atoms(mol.get(), 1, element);
        EXPECT_EQ(count_heavy_atoms(mol.get()), c.want);
    }
}

}  // namespace
