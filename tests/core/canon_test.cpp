/*
 * Tests the canonical atom ranking and the canonical SMILES built on it: packed invariants,
 * cycle-bond counts, refinement rounds and hashes, texts and options, the ranks and order stored
 * on a molecule, the tie-breaking search and its bound, and the scratch and heap array paths. Most
 * invariance tests go through renumbering_difference, which compares a molecule's canonical text
 * with the text of shuffled copies. Some of those copies are written out and parsed again first.
 * written_and_parsed and survives_canonical_text filter out molecules whose text does not read
 * back atom for atom, so those are skipped rather than failed. On glibc builds, replacement
 * malloc, calloc and realloc count calls, but only on a thread whose counting flag is set.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "canon_support.h"
#include "core/aromaticity.h"
#include "core/canon.h"
#include "core/scratch.h"
#include "core/writer.h"
#include "test_support.h"

// Allocation counting: the ranking of a molecule that the keys rank without
// ties must not touch the heap beyond its own records.  glibc only, and not
// under the sanitizers, which bring their own allocator.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define CANON_TEST_COUNTS_ALLOCATIONS 1
// glibc's own entry points, declared so the replacements below can reach the real allocator
// instead of calling themselves again.
extern "C" void *__libc_malloc(size_t size);
extern "C" void *__libc_calloc(size_t count, size_t size);
extern "C" void *__libc_realloc(void *pointer, size_t size);
namespace {
// Thread-local, so only allocations on the thread that sets the flag are counted, not those of
// other threads running at the same time.
thread_local bool counting_allocations = false;
// Reset by the test before each counted call; holds the number of calls made since then.
thread_local long allocations = 0;
}  // namespace
// Replaces the C library's malloc for the whole test binary; every call is forwarded, and is
// counted only while the flag is set.
extern "C" void *malloc(size_t size) {
    if (counting_allocations) ++allocations;
    return __libc_malloc(size);
}
// Counted the same way as malloc: one call counts as one allocation, whatever the element count.
extern "C" void *calloc(size_t count, size_t size) {
    if (counting_allocations) ++allocations;
    return __libc_calloc(count, size);
}
// A realloc counts as one allocation even when it shrinks the block or the pointer is null.
extern "C" void *realloc(void *pointer, size_t size) {
    if (counting_allocations) ++allocations;
    return __libc_realloc(pointer, size);
}
#endif

namespace {

using canon_support::canonical;
using canon_support::shuffled;
using test_support::molecule_ptr;
using test_support::parse;
using test_support::text_ptr;

// Lets state_ptr release a state through canon_state_free on every exit path, including an ASSERT
// that returns early from a test.
struct state_deleter {
    void operator()(canon_state *state) const { canon_state_free(state); }
};
using state_ptr = std::unique_ptr<canon_state, state_deleter>;

// Reads canon_rank in atom-index order; an unranked atom shows as -1, as
// CanonicalTextLeavesTheMoleculeAlone expects.
std::vector<int32_t> ranks_of(const molecule_t *mol) {
    std::vector<int32_t> ranks;
    for (int32_t i = 0; i < mol->atom_count; ++i) ranks.push_back(mol->atoms[i].canon_rank);
    return ranks;
}

// Swaps "@" and "@@": the mirror image of every tetrahedral centre.
std::string mirror(const std::string &smiles) {
    std::string out;
    // A doubled "@@" becomes one "@" and its second character is skipped; a lone "@" becomes "@@".
    // For example "C[C@H](N)O" gives "C[C@@H](N)O". Slashes are left alone, so double-bond marks
    // keep their configuration.
    for (size_t i = 0; i < smiles.size(); ++i) {
        if (smiles[i] != '@') {
            out += smiles[i];
        } else if (i + 1 < smiles.size() && smiles[i + 1] == '@') {
            out += '@';
            ++i;
        } else {
            out += "@@";
        }
    }
    return out;
}

// Every molecule keeps its stereo: chirality and double-bond marks are both
// written canonically.
canon_options_t options_for(const molecule_t *) { return CANON_OPTIONS_DEFAULT; }

// The first renumbering (of `count`) whose canonical text differs from the
// molecule's own, or an empty text.  Even renumberings are shuffled records,
// odd ones the text written from shuffled records, parsed again.
std::string renumbering_difference(const std::string &smiles, int count) {
    // Failures come back as readable text rather than test failures, so callers compare the result
    // with "" and print the reason.
    molecule_ptr mol = parse(smiles);
    if (!mol) return "does not parse";
    const canon_options_t options = options_for(mol.get());
    // The reference is the text of the molecule as parsed; every renumbering must reproduce it
    // exactly.
    const std::string expected = canonical(mol.get(), &options);
    for (int k = 0; k < count; ++k) {
        // Seed k+1 gives each of the count renumberings its own atom order, bond order and
        // neighbour order.
        molecule_ptr copy = shuffled(mol.get(), static_cast<uint64_t>(k) + 1);
        if (!copy) return "renumbering failed";
        // On odd k the shuffled molecule is written in its own atom order and parsed again. Ring
        // and aromaticity perception then run on that order, not on rings mapped over from the
        // original.
        if (k % 2 == 1) {
            copy = canon_support::reparsed(copy.get());
            if (!copy) return "written renumbering does not parse";
        }
        const std::string actual = canonical(copy.get(), &options);
        // The message names k, so a failure can be rebuilt with shuffled(mol, k + 1), plus
        // reparsed when k is odd.
        if (actual != expected) return "renumbering " + std::to_string(k) + " gives " + actual + ", not " + expected;
    }
    return "";
}

// ------------------------------------------------------------------ invariants and refinement

TEST(CanonInvariants, PackedFields) {
    // Each case names an atom and the whole 64-bit invariant expected for it. The values are
    // pinned, so any change to how the invariant is packed shows up here.
    struct invariant_case {
        const char *smiles;
        int32_t atom;
        uint64_t expected;
    } cases[] = {
        {"C", 0, 0x0004800600000000ull},
        {"c1ccccc1", 0, 0x0201800600010100ull},
        {"CO", 0, 0x0103800600000000ull},
        {"CO", 1, 0x0101800800000000ull},
        {"[13CH3-]", 0, 0x00037F060D000000ull},
        {"c1ccc2ccccc2c1", 3, 0x0300800600020100ull},   // fused atom: on two rings
        {"C1CCC2(C1)CCCC2", 3, 0x0400800600030000ull},  // spiro atom: four cycle bonds
        {"c1ccccc1-c1ccccc1", 5, 0x0300800600010100ull},  // the bond between the rings is no cycle bond
    };
    // canon_compute_invariants must write the same value both into the atom record and into the
    // state's invariants array.
    for (const auto &c : cases) {
        molecule_ptr mol = parse(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        state_ptr state(canon_state_new(mol.get(), nullptr));
        ASSERT_EQ(canon_compute_invariants(state.get()), 0);
        EXPECT_EQ(mol->atoms[c.atom].invariant, c.expected) << c.smiles << " atom " << c.atom;
        EXPECT_EQ(state->invariants[c.atom], c.expected) << c.smiles;
    }
}

// Each expected entry counts the atom's bonds that lie on a cycle. The spiro atom of
// spiro[2.2]pentane sits on both triangles, so it counts 4. The chain atoms joining two rings
// count 0.
TEST(CanonInvariants, CycleBondsAreFoundWithoutTheRingSearch) {
    struct cycle_case {
        const char *name;
        const char *smiles;
        std::vector<int32_t> expected;
    } cases[] = {
        {"propane", "CCC", {0, 0, 0}},
        {"cyclopropane", "C1CC1", {2, 2, 2}},
        {"spiro[2.2]pentane", "C1CC12CC2", {2, 2, 4, 2, 2}},
        {"bicyclo[1.1.1]pentane", "C1C2CC1C2", {2, 3, 2, 3, 2}},
        {"quinuclidine", "C1CN2CCC1CC2", {2, 2, 3, 2, 2, 3, 2, 2}},
        {"ethylcyclopropane", "CCC1CC1", {0, 0, 2, 2, 2}},
        {"two rings joined by a chain", "C1CC1CCC1CC1", {2, 2, 2, 0, 0, 2, 2, 2}},
    };
    for (const auto &c : cases) {
        molecule_ptr mol = parse(c.smiles);
        ASSERT_TRUE(mol) << c.name;
        // Sized to atom_count; the call fills one count per atom.
        std::vector<int32_t> counts(static_cast<size_t>(mol->atom_count));
        // The third argument is run first as SCRATCH_ATOMS and then as 0 on the same molecule,
        // which takes the heap path; both must give the same counts.
        ASSERT_EQ(canon_cycle_bond_counts(mol.get(), counts.data(), SCRATCH_ATOMS), 0);
        EXPECT_EQ(counts, c.expected) << c.name;
        ASSERT_EQ(canon_cycle_bond_counts(mol.get(), counts.data(), 0), 0);
        EXPECT_EQ(counts, c.expected) << c.name << " (heap arrays)";
    }
}

// In methanol the two atoms already differ after the invariants, so there are two classes. One
// refinement round returns 0, and the refined values are pinned so any change in the hashing shows
// up.
TEST(CanonRefinement, MethanolRefinesOnceWithoutNewClasses) {
    molecule_ptr mol = parse("CO");
    ASSERT_TRUE(mol);
    state_ptr state(canon_state_new(mol.get(), nullptr));
    ASSERT_EQ(canon_compute_invariants(state.get()), 0);
    EXPECT_EQ(canon_count_classes(mol.get(), SCRATCH_ATOMS), 2);
    EXPECT_EQ(canon_refine_round(mol.get(), SCRATCH_ATOMS), 0);
    EXPECT_EQ(mol->atoms[0].invariant, 0xBE2D36E87E94F82Bull);
    EXPECT_EQ(mol->atoms[1].invariant, 0xBC3236F07E94F82Bull);

    // A fresh parse ranked in one call through canon_rank_atoms must reach the same refined
    // values. So the full ranking runs the same invariant and refinement steps; done is 1 once it
    // has finished.
    molecule_ptr again = parse("CO");
    ASSERT_TRUE(again);
    state_ptr ranked(canon_state_new(again.get(), nullptr));
    ASSERT_EQ(canon_rank_atoms(ranked.get()), 0);
    EXPECT_EQ(again->atoms[0].invariant, 0xBE2D36E87E94F82Bull);
    EXPECT_EQ(ranked->invariants[1], 0xBC3236F07E94F82Bull);
    // The carbon takes rank 0 and the oxygen rank 1, which matches the text "CO" in
    // ExamplesOfTheRanking.
    EXPECT_EQ(ranks_of(again.get()), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(ranked->done, 1);
}

TEST(CanonRefinement, ExtendedHashDoesNotDependOnNeighbourOrder) {
    // An atom with ten neighbours each carrying nine more (more than 64
    // values): the hash must see all of them, sorted.
    std::string smiles = "C";
    // The text built here gives atom 0 four branches, each a carbon carrying three methyls.
    for (int k = 0; k < 4; ++k) smiles += "(C(C)(C)C)";
    molecule_ptr mol = parse(smiles);
    ASSERT_TRUE(mol);
    state_ptr state(canon_state_new(mol.get(), nullptr));
    ASSERT_EQ(canon_compute_invariants(state.get()), 0);
    const uint64_t before = canon_extended_hash(mol.get(), 0);
    const uint64_t neighbour_before = canon_neighbor_hash(mol.get(), 0);
    atom_t &centre = mol->atoms[0];
    // Both parallel arrays are swapped together, so each neighbour stays paired with its own bond;
    // only the listed order changes.
    std::swap(centre.neighbors[0], centre.neighbors[3]);
    std::swap(centre.neighbor_bonds[0], centre.neighbor_bonds[3]);
    EXPECT_EQ(canon_extended_hash(mol.get(), 0), before);
    EXPECT_EQ(canon_neighbor_hash(mol.get(), 0), neighbour_before);
}

// ------------------------------------------------------------------ canonical texts

TEST(CanonText, ExamplesOfTheRanking) {
    struct text_case {
        const char *input;
        const char *expected;
    } cases[] = {
        {"CO", "CO"},
        {"OC", "CO"},
        {"OC(=O)C", "C(O)(=O)C"},
        {"CC(=O)O", "C(O)(=O)C"},
        {"NCO", "NCO"},
        {"OCN", "NCO"},
        {"c1ccncc1", "c1cccnc1"},
        {"n1ccccc1", "c1cccnc1"},
        {"c1ccc2ccccc2c1", "c2c1ccccc1ccc2"},
        {"Cc1ccccc1", "Cc1ccccc1"},
        {"Oc1ccccc1", "c1ccccc1O"},
        {"c1ccccc1O", "c1ccccc1O"},
        {"[13CH4]", "[13CH4]"},
        {"[NH4+]", "[NH4+]"},
        {"[CH3:1]C", "C[CH3]"},  // the map is not written; the tie goes to the smaller text
    };
    // Inputs come in pairs written in different orders that must give one text; for example
    // "OC(=O)C" and "CC(=O)O" both give "C(O)(=O)C". The string overload goes through
    // smiles_canonicalize.
    for (const auto &c : cases) EXPECT_EQ(canonical(std::string(c.input)), c.expected) << c.input;
}

TEST(CanonText, TiesOfSymmetricAtomsKeepTheLowerIndexFirst) {
    // The two oxygens of OCO, the ortho carbons of phenol: the lower index
    // takes the lower rank, as it would when ties go by input order.
    molecule_ptr oco = parse("OCO");
    ASSERT_TRUE(oco);
    ASSERT_EQ(molecule_canonicalize(oco.get(), nullptr), ZARET_OK);
    // The two oxygens, atoms 0 and 2, take ranks 0 and 1, and the central carbon takes rank 2.
    EXPECT_EQ(ranks_of(oco.get()), (std::vector<int32_t>{0, 2, 1}));

    molecule_ptr phenol = parse("Oc1ccccc1");
    ASSERT_TRUE(phenol);
    ASSERT_EQ(molecule_canonicalize(phenol.get(), nullptr), ZARET_OK);
    // In "Oc1ccccc1" the ring carbons 3 and 5 are symmetric, so their order can only come from the
    // tie rule.
    EXPECT_EQ(phenol->atoms[2].canon_rank, 0);
    EXPECT_LT(phenol->atoms[3].canon_rank, phenol->atoms[5].canon_rank);
}

TEST(CanonText, Options) {
    canon_options_t no_isotopes = CANON_OPTIONS_DEFAULT;
    no_isotopes.use_isotopes = 0;
    // With use_isotopes off the 13 is dropped from the text, but the bracket stays.
    EXPECT_EQ(canonical(std::string("[13CH4]"), &no_isotopes), "[CH4]");

    canon_options_t no_stereo = CANON_OPTIONS_DEFAULT;
    no_stereo.preserve_stereo = 0;
    // With stereo off no "@" is written, the centre still appears as "[CH]", and both enantiomers
    // give the same text.
    const std::string flat = canonical(std::string("C[C@H](N)O"), &no_stereo);
    EXPECT_EQ(flat.find('@'), std::string::npos) << flat;
    EXPECT_NE(flat.find("[CH]"), std::string::npos) << flat;
    EXPECT_EQ(flat, canonical(std::string("C[C@@H](N)O"), &no_stereo));

    // Flags without effect on the text.
    const char *inputs[] = {"[NH4+]", "[CH3:1]C", "C[C@H](N)O", "c1ccccc1C(=O)[O-]", "[2H]C"};
    for (int flag = 0; flag < 8; ++flag) {
        if (flag == 0 || flag == 6) continue;  // preserve_stereo and use_isotopes
        canon_options_t options = CANON_OPTIONS_DEFAULT;
        // Walks the options as consecutive byte flags starting at preserve_stereo. Each of the six
        // remaining flags is flipped on its own, from 0 to 1 or from 1 to 0. Each of the five
        // inputs must then give its default text.
        uint8_t *field = &options.preserve_stereo + flag;
        *field = *field ? 0 : 1;
        for (const char *input : inputs)
            EXPECT_EQ(canonical(std::string(input), &options), canonical(std::string(input))) << input << " flag " << flag;
    }
}

TEST(CanonText, Equivalence) {
    // Opposite centres differ, while one molecule written from another atom ("N[C@@H](C)O") is
    // equivalent. Ring sizes count, and a text that fails to parse ("C1CC", an unclosed ring) or a
    // null gives false.
    EXPECT_FALSE(smiles_are_equivalent("C[C@H](N)O", "C[C@@H](N)O"));
    EXPECT_TRUE(smiles_are_equivalent("OCN", "NCO"));
    EXPECT_TRUE(smiles_are_equivalent("C[C@H](N)O", "N[C@@H](C)O"));
    EXPECT_FALSE(smiles_are_equivalent("C1CCC1.C1CCCCC1", "C1CCCCC1.C1CCCCC1"));
    EXPECT_FALSE(smiles_are_equivalent("OCN", "C1CC"));
    EXPECT_FALSE(smiles_are_equivalent(nullptr, "C"));
    EXPECT_FALSE(smiles_are_equivalent("C", nullptr));
}

TEST(CanonText, FailuresAndEmptyMolecule) {
    char message[256] = "";
    // An empty text parses but yields no canonical text, so the generic message is used.
    EXPECT_EQ(smiles_canonicalize("", nullptr, message, sizeof message), nullptr);
    EXPECT_STREQ(message, "Failed to generate canonical SMILES");
    EXPECT_EQ(smiles_canonicalize(nullptr, nullptr, message, sizeof message), nullptr);
    EXPECT_STREQ(message, "NULL SMILES input");
    std::strcpy(message, "untouched");
    EXPECT_EQ(smiles_canonicalize("C1CC", nullptr, message, sizeof message), nullptr);
    EXPECT_STRNE(message, "untouched");  // the parser's message
    char small[5] = "xxxx";
    // The message is cut to fit the buffer: five bytes hold "NULL" and its terminator.
    EXPECT_EQ(smiles_canonicalize(nullptr, nullptr, small, sizeof small), nullptr);
    EXPECT_STREQ(small, "NULL");

    EXPECT_EQ(molecule_canonicalize(nullptr, nullptr), ZARET_ERROR_INVALID_INPUT);
    EXPECT_EQ(molecule_to_canonical_smiles(nullptr, nullptr), nullptr);
    molecule_ptr empty(molecule_new(0, 0));
    ASSERT_TRUE(empty);
    // A molecule with no atoms is refused by canonicalization and by ranking, although
    // canon_state_new still accepts it.
    EXPECT_EQ(molecule_canonicalize(empty.get(), nullptr), ZARET_ERROR_INVALID_INPUT);
    state_ptr state(canon_state_new(empty.get(), nullptr));
    ASSERT_TRUE(state);
    EXPECT_EQ(canon_rank_atoms(state.get()), ZARET_ERROR_INVALID_INPUT);
    EXPECT_STREQ(state->error_text, "Failed to break ties");
    EXPECT_EQ(canon_state_new(nullptr, nullptr), nullptr);
    EXPECT_EQ(canon_rank_atoms(nullptr), ZARET_ERROR_INVALID_INPUT);
    // Freeing a null state must be allowed.
    canon_state_free(nullptr);
}

TEST(CanonRanks, CanonicalizeStoresRanksAndOrder) {
    for (const char *smiles : {"OC(=O)C", "c1ccccc1O", "C1CCC1.C1CCCCC1", "CC(C)(C)C(F)(F)F", "[Na+].[Cl-].O.O"}) {
        molecule_ptr mol = parse(smiles);
        ASSERT_TRUE(mol) << smiles;
        ASSERT_EQ(molecule_canonicalize(mol.get(), nullptr), ZARET_OK) << smiles;
        ASSERT_NE(mol->canon_order, nullptr);
        EXPECT_EQ(mol->is_canonical, 1);
        // canon_order[r] must name the atom of rank r; the seen flags check that it is a
        // permutation of the atoms and the inverse of canon_rank.
        std::vector<bool> seen(static_cast<size_t>(mol->atom_count));
        for (int32_t r = 0; r < mol->atom_count; ++r) {
            const int32_t atom = mol->canon_order[r];
            ASSERT_GE(atom, 0);
            ASSERT_LT(atom, mol->atom_count);
            EXPECT_EQ(mol->atoms[atom].canon_rank, r) << smiles;
            EXPECT_FALSE(seen[static_cast<size_t>(atom)]);
            seen[static_cast<size_t>(atom)] = true;
        }
        const std::vector<int32_t> first = ranks_of(mol.get());
        // Canonicalizing an already canonical molecule again must give the same ranks.
        ASSERT_EQ(molecule_canonicalize(mol.get(), nullptr), ZARET_OK);
        EXPECT_EQ(ranks_of(mol.get()), first) << smiles;
    }
}

TEST(CanonRanks, CanonicalTextLeavesTheMoleculeAlone) {
    molecule_ptr mol = parse("OC(=O)c1ccccc1");
    ASSERT_TRUE(mol);
    text_ptr text(molecule_to_canonical_smiles(mol.get(), nullptr));
    ASSERT_TRUE(text);
    // The text is made without setting ranks, order or the canonical flag on the input; every rank
    // stays -1.
    EXPECT_EQ(mol->canon_order, nullptr);
    EXPECT_EQ(mol->is_canonical, 0);
    for (int32_t i = 0; i < mol->atom_count; ++i) EXPECT_EQ(mol->atoms[i].canon_rank, -1);
}

TEST(CanonRanks, MoleculeWithAtomsAddedSinceTheStateWasMade) {
    molecule_ptr mol = parse("CC");
    ASSERT_TRUE(mol);
    // The state is made while the molecule has two atoms.
    state_ptr state(canon_state_new(mol.get(), nullptr));
    // Room for a third atom must be reserved before atoms[2] is written.
    ASSERT_EQ(molecule_reserve_atoms(mol.get(), 3), 0);
    mol->atoms[2] = mol->atoms[1];
    mol->atoms[2].index = 2;
    // The copy of atom 1 would otherwise keep atom 1's neighbour list; molecule_add_bond then adds
    // the one real bond.
    mol->atoms[2].degree = 0;
    mol->atom_count = 3;
    ASSERT_GE(molecule_add_bond(mol.get(), 1, 2, BOND_SINGLE), 0);
    molecule_compute_implicit_h(mol.get());  // the copied atom's hydrogens, else the text states them
    ASSERT_EQ(canon_rank_atoms(state.get()), 0);
    // The state picks up the molecule's atom count when ranking runs, not when it was made.
    EXPECT_EQ(state->atom_count, 3);
    EXPECT_EQ(canonical(mol.get()), "CCC");
}

// ------------------------------------------------------------------ invariance

TEST(CanonInvariance, CagesSpiroSystemsAndLookAlikes) {
    struct named {
        const char *name;
        const char *smiles;
    } cases[] = {
        {"spiro[4.4]nonane", "C1CCC2(C1)CCCC2"},
        {"adamantane", "C1C2CC3CC1CC(C2)C3"},
        {"cubane", "C12C3C4C1C5C2C3C45"},
        {"cuneane", "C12C3C4C3C2C5C4C15"},
        {"pyrene", "c1cc2ccc3cccc4ccc(c1)c2c34"},
        {"quinuclidin-3-ol", "OC1CN2CCC1CC2"},
        {"18-crown-6", "C1COCCOCCOCCOCCOCCO1"},
        {"bicyclo[2.2.2]octane", "C1CC2CCC1CC2"},
        {"pinane", "CC1CCC2CC1C2(C)C"},
        {"four- and six-membered rings", "C1CCC1.C1CCCCC1"},
        {"three- and six-membered rings", "C1CC1.C1CCCCC1"},
        {"two benzenes and a toluene", "c1ccccc1.Cc1ccccc1.c1ccccc1"},
        {"salt with two counterions", "[Na+].[Na+].[O-]C(=O)CCC(=O)[O-]"},
        {"prismane", "C12C3C1C4C2C34"},
        {"dodecahedral fragment", "C1CC2CC3CCC4CCC1C2C34"},
    };
    // Twenty renumberings each, ten shuffled and ten shuffled, written and parsed. The last two
    // checks make sure that ring sizes are kept apart, so two different molecules never share a
    // text.
    for (const auto &c : cases) EXPECT_EQ(renumbering_difference(c.smiles, 20), "") << c.name;
    EXPECT_NE(canonical(std::string("C1CCC1.C1CCCCC1")), canonical(std::string("C1CCCCC1.C1CCCCC1")));
    EXPECT_NE(canonical(std::string("C1CC1.C1CCCCC1")), canonical(std::string("C1CCC1.C1CCCCC1")));
}

TEST(CanonInvariance, TetrahedralCentres) {
    struct named {
        const char *name;
        const char *smiles;
    } cases[] = {
        {"meso-2,3-butanediol", "C[C@@H](O)[C@H](C)O"},
        {"(R,R)-2,3-butanediol", "C[C@@H](O)[C@@H](C)O"},
        {"cis-1,4-dimethylcyclohexane", "C[C@H]1CC[C@@H](C)CC1"},
        {"trans-1,4-dimethylcyclohexane", "C[C@H]1CC[C@H](C)CC1"},
        {"myo-inositol", "O[C@@H]1[C@H](O)[C@H](O)[C@@H](O)[C@H](O)[C@H]1O"},
        {"scyllo-inositol", "O[C@@H]1[C@@H](O)[C@H](O)[C@@H](O)[C@H](O)[C@H]1O"},
        {"tropine", "CN1[C@@H]2CC[C@H]1C[C@@H](C2)O"},
        {"hexachlorocyclohexane", "Cl[C@H]1[C@H](Cl)[C@@H](Cl)[C@@H](Cl)[C@H](Cl)[C@H]1Cl"},
        {"centre written first with its hydrogen", "[C@@H](F)(Cl)C(C)(C)C"},
    };
    // These centres are in rings, between symmetric halves or written first, where relabelling
    // tends to expose the parity of the centres.
    for (const auto &c : cases) EXPECT_EQ(renumbering_difference(c.smiles, 20), "") << c.name;

    // Mirror images: the meso and achiral forms are their own, the others not.
    struct mirror_case {
        const char *smiles;
        bool achiral;
    } mirrors[] = {
        {"C[C@@H](O)[C@H](C)O", true},
        {"C[C@@H](O)[C@@H](C)O", false},
        {"C[C@H]1CC[C@@H](C)CC1", true},
        {"C[C@H]1CC[C@H](C)CC1", true},
        {"O[C@@H]1[C@H](O)[C@H](O)[C@@H](O)[C@H](O)[C@H]1O", true},
        {"O[C@@H]1[C@@H](O)[C@H](O)[C@@H](O)[C@H](O)[C@H]1O", true},
        {"C[C@H](N)O", false},
    };
    // smiles_are_equivalent(s, mirror(s)) must be true exactly for the molecules marked achiral;
    // the meso diol is its own mirror image, and the (R,R) diol is not.
    for (const auto &m : mirrors)
        EXPECT_EQ(smiles_are_equivalent(m.smiles, mirror(m.smiles).c_str()), m.achiral) << m.smiles;
    // Diastereomers such as cis and trans 1,4-dimethylcyclohexane must never share a text.
    EXPECT_FALSE(smiles_are_equivalent("C[C@H]1CC[C@@H](C)CC1", "C[C@H]1CC[C@H](C)CC1"));
    EXPECT_FALSE(smiles_are_equivalent("C[C@@H](O)[C@H](C)O", "C[C@@H](O)[C@@H](C)O"));
    EXPECT_FALSE(smiles_are_equivalent("O[C@@H]1[C@H](O)[C@H](O)[C@@H](O)[C@H](O)[C@H]1O",
                                       "O[C@@H]1[C@@H](O)[C@H](O)[C@@H](O)[C@H](O)[C@H]1O"));
}

// Graphs whose symmetry swaps a double bond configured one way with one
// configured the other way: the two rankings the symmetry relates write
// different marks, so the search must write and compare both.
TEST(CanonInvariance, SymmetricGraphsWithUnlikeDoubleBonds) {
    const char *cases[] = {
        "C(=C/F)\\C=C\\C=C/F",
        "F/C=C/CC/C=C\\F",
        "Cl/C=C/c1ccc(/C=C\\Cl)cc1",
    };
    // The three cases carry two symmetric double bonds with unlike marks.
    for (const char *smiles : cases) EXPECT_EQ(renumbering_difference(smiles, 20), "") << smiles;
    // Only the mark on the last double bond differs, so the canonical texts must keep the two
    // configurations apart.
    EXPECT_FALSE(smiles_are_equivalent("F/C=C/C=C/C=C\\F", "F/C=C/C=C/C=C/F"));
}

TEST(CanonInvariance, EveryDataSetMolecule) {
    const std::vector<std::string> all = test_support::data_set_smiles();
    // Guards against an empty or short data set letting the loop pass without checking anything.
    ASSERT_GT(all.size(), 17000u);
    int failures = 0;
    for (const std::string &smiles : all) {
        molecule_ptr mol = parse(smiles);
        // Texts the parser refuses are skipped, not counted.
        if (!mol) continue;
        const canon_options_t options = options_for(mol.get());
        const std::string expected = canonical(mol.get(), &options);
        for (int k = 0; k < 20; ++k) {
            molecule_ptr copy = shuffled(mol.get(), static_cast<uint64_t>(k) + 1);
            ASSERT_TRUE(copy);
            const std::string actual = canonical(copy.get(), &options);
            if (actual != expected) {
                // The break stops at the first bad renumbering, so each molecule counts at most
                // once, and only the first ten are printed.
                if (++failures <= 10) ADD_FAILURE() << smiles << ": renumbering " << k << " gives " << actual << ", not " << expected;
                break;
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

// The molecule written by `options` (in `order` when given) and parsed
// again, when it comes back atom for atom; else null.  Round trips are the
// writer's and parser's concern: a molecule that does not survive its text
// cannot be expected to canonicalize the same from it.
molecule_ptr written_and_parsed(const molecule_t *mol, const writer_options &options, const int32_t *order) {
    // With a null order the writer chooses its own atom order; a null state means nothing was
    // written.
    writer_state *state = writer_new(mol, &options);
    if (state == nullptr) return nullptr;
    state->order = order;
    const bool written = writer_run(state) == ZARET_OK;
    // output_order[k] is the source atom written k-th. It is copied out before the state is freed,
    // because molecule_difference needs it to match atoms.
    std::vector<int32_t> output(state->output_order, state->output_order + state->output_order_count);
    molecule_ptr again = written ? parse(state->buffer) : nullptr;
    writer_free(state);
    // Any difference between the molecule and its reparse, atom for atom, rejects the round trip.
    if (!again || !test_support::molecule_difference(mol, again.get(), output).empty()) return nullptr;
    return again;
}

bool survives_canonical_text(const molecule_t *mol, const canon_options_t &options) {
    // The copy takes the ranks, so the caller's molecule is left unranked.
    molecule_ptr copy(molecule_copy(mol));
    if (!copy || molecule_canonicalize(copy.get(), &options) != ZARET_OK) return false;
    writer_options writer = writer_options_canonical;
    writer.write_stereo = options.preserve_stereo;
    // Written in canonical order with the canonical writer settings, writing stereo only when the
    // options keep it, which is how the canonical text is produced.
    return written_and_parsed(copy.get(), writer, copy->canon_order) != nullptr;
}

TEST(CanonInvariance, CanonicalTextsAreFixedPoints) {
    const std::vector<std::string> all = test_support::data_set_smiles();
    int failures = 0;
    int not_round_tripping = 0;
    for (const std::string &smiles : all) {
        molecule_ptr mol = parse(smiles);
        if (!mol) continue;
        const canon_options_t options = options_for(mol.get());
        const std::string once = canonical(mol.get(), &options);
        // The canonical text is canonicalized again and must come back unchanged.
        const std::string twice = canonical(once, &options);
        if (twice == once) continue;
        // A mismatch counts as a failure only if the molecule survives its own canonical text;
        // otherwise it is tallied and reported in a note.
        if (!survives_canonical_text(mol.get(), options)) {
            ++not_round_tripping;
            continue;
        }
        if (++failures <= 10) ADD_FAILURE() << smiles << ": " << once << " canonicalizes to " << twice;
    }
    EXPECT_EQ(failures, 0);
    if (not_round_tripping > 0)
        std::printf("note: %d molecules whose canonical text does not parse back to them were left out\n",
                    not_round_tripping);
}

// Aromatic-marked atoms of small rings that are not aromatic: which of the
// equally small rings the reader perceives depends on the order of the text.
// A bare aromatic carbon or nitrogen counts the same hydrogens on either, so
// only what the reader would derive otherwise is stated in brackets; the
// canonical text reads back with every atom's hydrogens, and canonicalizes
// to itself.
TEST(CanonInvariance, AromaticAtomsOfSmallNonAromaticRingsKeepTheirHydrogens) {
    struct fixed_point_case {
        const char *input;
        const char *expected;
    } cases[] = {
        {"C12c3nn2c13", "C12c3n1nc23"},
        {"N1c2Nc1c2", "c12cc(-[nH]-1)[nH]2"},
        {"Cc12[cH](c(-[nH]-1)[nH]2)OCCN(C)c1c(N)cc(C)cc1N", "N(CCO[cH]1c2-[nH]-c1([nH]2)C)(C)c3c(N)cc(cc3N)C"},
        // A spiro atom joins a benzene ring to a ring of aromatic-marked atoms
        // that is not aromatic: another order keeps another ring around it.
        {"CC(C)c1ccc2c(c1)C(=O)C(C)C(=O)Nc1ccc22cccccc(c1)C(=O)C(=O)c3ccccc23",
         "c5c1c(c34cccccc(C(=O)C1=O)cc(NC(C(C)C(=O)c2cc(ccc23)C(C)C)=O)cc4)ccc5"},
    };
    // Each case checks the pinned text, that the text is a fixed point, and that every atom parses
    // back with its hydrogens.
    for (const auto &c : cases) {
        molecule_ptr mol = parse(c.input);
        ASSERT_TRUE(mol) << c.input;
        const std::string once = canonical(mol.get(), nullptr);
        EXPECT_EQ(once, c.expected) << c.input;
        EXPECT_EQ(canonical(once), once) << c.input;

        molecule_ptr copy(molecule_copy(mol.get()));
        ASSERT_TRUE(copy);
        ASSERT_EQ(molecule_canonicalize(copy.get(), nullptr), ZARET_OK);
        writer_state *state = writer_new(copy.get(), &writer_options_canonical);
        ASSERT_NE(state, nullptr);
        // Writes the canonicalized copy in its canonical order, so output_order maps each parsed
        // atom to the copy's atom.
        state->order = copy->canon_order;
        ASSERT_EQ(writer_run(state), ZARET_OK);
        molecule_ptr again = parse(state->buffer);
        ASSERT_TRUE(again) << state->buffer;
        // Checked first so that the loop's index into output_order stays in range.
        ASSERT_EQ(again->atom_count, state->output_order_count);
        for (int32_t k = 0; k < again->atom_count; ++k)
            EXPECT_EQ(again->atoms[k].h_count, copy->atoms[state->output_order[k]].h_count)
                << c.input << " atom " << k << " of " << state->buffer;
        writer_free(state);
    }
}

TEST(CanonInvariance, WrittenRenumberingsOfDataSetMolecules) {
    // Texts written in another atom order go through the parser again, so
    // ring and aromaticity perception see the new order too.
    const std::vector<std::string> all = test_support::data_set_smiles();
    int failures = 0;
    // Every third molecule, with seed i + 17, written in its shuffled order with default writer
    // settings.
    for (size_t i = 0; i < all.size(); i += 3) {
        molecule_ptr mol = parse(all[i]);
        if (!mol) continue;
        const canon_options_t options = options_for(mol.get());
        const std::string expected = canonical(mol.get(), &options);
        molecule_ptr copy = shuffled(mol.get(), i + 17);
        ASSERT_TRUE(copy);
        molecule_ptr again = written_and_parsed(copy.get(), writer_options_default, nullptr);
        // Molecules whose written text does not read back atom for atom are skipped.
        if (!again) continue;
        const std::string actual = canonical(again.get(), &options);
        if (actual != expected && ++failures <= 10) ADD_FAILURE() << all[i] << ": " << actual << ", not " << expected;
    }
    EXPECT_EQ(failures, 0);
}

// ------------------------------------------------------------------ search

TEST(CanonSearch, TiesTheKeysCannotSplitAreSearched) {
    struct search_case {
        const char *smiles;
        bool searched;
    } cases[] = {
        {"CCO", false},
        {"OC(=O)C", false},
        {"OCO", true},
        {"c1ccccc1", true},
        {"C1CCC1.C1CCCCC1", true},
    };
    // search_rankings is zero when the invariants and refinement leave no ties, as in CCO. The
    // symmetric atoms of OCO and benzene force a search, and none of these molecules may reach the
    // search bound.
    for (const auto &c : cases) {
        molecule_ptr mol = parse(c.smiles);
        ASSERT_TRUE(mol);
        state_ptr state(canon_state_new(mol.get(), nullptr));
        ASSERT_EQ(canon_rank_atoms(state.get()), 0);
        EXPECT_EQ(state->search_rankings > 0, c.searched) << c.smiles;
        EXPECT_EQ(state->search_truncated, 0) << c.smiles;
    }
}

TEST(CanonSearch, InterchangeableAtomsCountOnce) {
    // The nine fluorines of three CF3 groups on one carbon: without the
    // interchangeable groups each would be a choice of its own.
    molecule_ptr mol = parse("C(C(F)(F)F)(C(F)(F)F)C(F)(F)F");
    ASSERT_TRUE(mol);
    state_ptr state(canon_state_new(mol.get(), nullptr));
    ASSERT_EQ(canon_rank_atoms(state.get()), 0);
    // Treating the interchangeable groups as one choice keeps the search to at most four rankings.
    EXPECT_LE(state->search_rankings, 4);
    std::string many = "O";
    for (int k = 0; k < 3000; ++k) many += ".O";
    molecule_ptr lone = parse(many);
    ASSERT_TRUE(lone);
    state_ptr lone_state(canon_state_new(lone.get(), nullptr));
    ASSERT_EQ(canon_rank_atoms(lone_state.get()), 0);
    // Three thousand and one identical waters need exactly one ranking.
    EXPECT_EQ(lone_state->search_rankings, 1);
}

TEST(CanonSearch, ManyIdenticalComponentsStayWithinTheBound) {
    // Twenty identical symmetric components: automorphisms found between
    // equal texts keep the search near linear.
    std::string smiles = "c1ccccc1";
    for (int k = 1; k < 20; ++k) smiles += ".c1ccccc1";
    // Four renumberings, two shuffled and two also written and parsed, must agree for the twenty
    // benzenes.
    EXPECT_EQ(renumbering_difference(smiles, 4), "");
    molecule_ptr mol = parse(smiles);
    ASSERT_TRUE(mol);
    state_ptr state(canon_state_new(mol.get(), nullptr));
    ASSERT_EQ(canon_rank_atoms(state.get()), 0);
    EXPECT_EQ(state->search_truncated, 0);
    // Twenty benzene rings must need fewer than 200 rankings and must not reach the bound.
    EXPECT_LT(state->search_rankings, 200);
}

TEST(CanonSearch, PastTheBoundTheRankingIsStillComplete) {
    // Far more identical symmetric components than the search can afford.
    std::string smiles = "C1CC1";
    for (int k = 1; k < 400; ++k) smiles += ".C1CC1";
    molecule_ptr mol = parse(smiles);
    ASSERT_TRUE(mol);
    state_ptr state(canon_state_new(mol.get(), nullptr));
    ASSERT_EQ(canon_rank_atoms(state.get()), 0);
    // Four hundred cyclopropanes make the search stop at CANON_SEARCH_RANKINGS. Even so, every
    // atom must still get a distinct rank from 0 to atom_count - 1.
    EXPECT_EQ(state->search_truncated, 1);
    EXPECT_LE(state->search_rankings, CANON_SEARCH_RANKINGS);
    std::vector<bool> seen(static_cast<size_t>(mol->atom_count));
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const int32_t rank = mol->atoms[i].canon_rank;
        ASSERT_GE(rank, 0);
        ASSERT_LT(rank, mol->atom_count);
        EXPECT_FALSE(seen[static_cast<size_t>(rank)]);
        seen[static_cast<size_t>(rank)] = true;
    }
}

TEST(CanonSearch, AtomsWithMoreBondsThanTheyListRankCompletely) {
    // Built bond by bond (the parser refuses them): a centre that lists ten
    // of its twelve bonds, whose other ends list it, twice over.
    molecule_ptr mol(molecule_new(0, 0));
    ASSERT_TRUE(mol);
    ASSERT_EQ(molecule_reserve_atoms(mol.get(), 26), 0);
    for (int32_t i = 0; i < 26; ++i) {
        atom_t &atom = mol->atoms[i];
        // Each record is zeroed before its fields are set. atom_count grows one atom at a time, so
        // each new atom is counted before bonds are added.
        std::memset(&atom, 0, sizeof atom);
        // Atoms 0 and 13 are the centres; atoms 1 to 12 hang on centre 0 and atoms 14 to 25 on
        // centre 13.
        atom.element = (i == 0 || i == 13) ? 26 : (i < 13 ? 6 : 9);
        atom.explicit_h = -1;
        atom.index = atom.input_index = i;
        atom.canon_rank = -1;
        mol->atom_count = i + 1;
    }
    for (int32_t centre : {0, 13})
        for (int32_t k = 1; k <= 12; ++k) ASSERT_GE(molecule_add_bond(mol.get(), centre, centre + k, BOND_SINGLE), 0);
    // Twelve bonds were added, but the centre's list stops at MAX_NEIGHBORS, while each outer atom
    // still lists its one bond.
    ASSERT_EQ(mol->atoms[0].degree, MAX_NEIGHBORS);
    ASSERT_EQ(mol->atoms[12].degree, 1);
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        molecule_ptr copy = shuffled(mol.get(), seed);
        ASSERT_TRUE(copy);
        // Five shuffles each must rank every atom, with distinct ranks in range, and must give a
        // text.
        ASSERT_EQ(molecule_canonicalize(copy.get(), nullptr), ZARET_OK);
        std::vector<bool> seen(static_cast<size_t>(copy->atom_count));
        for (int32_t i = 0; i < copy->atom_count; ++i) {
            const int32_t rank = copy->atoms[i].canon_rank;
            ASSERT_TRUE(rank >= 0 && rank < copy->atom_count && !seen[static_cast<size_t>(rank)]);
            seen[static_cast<size_t>(rank)] = true;
        }
        EXPECT_NE(canonical(copy.get()), "(null)");
    }
}

// ------------------------------------------------------------------ scratch and heap

TEST(CanonScratch, HeapArraysGiveTheSameRanks) {
    const std::vector<std::string> all = test_support::data_set_smiles();
    int failures = 0;
    for (size_t i = 0; i < all.size(); i += 3) {
        molecule_ptr a = parse(all[i]);
        if (!a) continue;
        molecule_ptr b(molecule_copy(a.get()));
        ASSERT_TRUE(b);
        state_ptr scratch(canon_state_new(a.get(), nullptr));
        state_ptr heap(canon_state_new(b.get(), nullptr));
        // A scratch_limit of 0 forces the second state onto heap arrays. Its ranks and refined
        // invariants must match the scratch state's, atom by atom.
        heap->scratch_limit = 0;
        ASSERT_EQ(canon_rank_atoms(scratch.get()), 0);
        ASSERT_EQ(canon_rank_atoms(heap.get()), 0);
        bool same = ranks_of(a.get()) == ranks_of(b.get());
        for (int32_t k = 0; k < a->atom_count && same; ++k) same = a->atoms[k].invariant == b->atoms[k].invariant;
        if (!same && ++failures <= 10) ADD_FAILURE() << all[i];
    }
    EXPECT_EQ(failures, 0);
}

TEST(CanonScratch, LargeMoleculesUseTheHeapAndStayInvariant) {
    // 1,200 atoms: a chain with a ring at each end and a branch in the
    // middle; long enough for the heap path and the radix class count.
    std::string smiles = "C1CCC1";
    // 4 ring atoms, 600 chain atoms, 1 branch, 590 more chain atoms and a final 4-atom ring: 1,199
    // atoms in all.
    for (int k = 0; k < 600; ++k) smiles += "C";
    smiles += "(C)";
    for (int k = 0; k < 590; ++k) smiles += "C";
    smiles += "C1CCC1";
    EXPECT_EQ(renumbering_difference(smiles, 2), "");
    std::string big;
    // Seven hundred methanols, 1,400 atoms, in one molecule.
    for (int k = 0; k < 700; ++k) big.append(k > 0 ? ".CO" : "CO");
    EXPECT_EQ(renumbering_difference(big, 2), "");
}

TEST(CanonScratch, ThreadsShareMoleculesAndKeepTheirOwnScratch) {
    // Canonical texts work on copies, so threads may write the same parsed
    // molecules at once; each ranks on its own scratch block.
    const std::vector<std::string> all = test_support::data_set_smiles();
    std::vector<molecule_ptr> molecules;
    std::vector<std::string> expected;
    // Every 29th data-set molecule, up to 600 of them, with its text computed on one thread first.
    for (size_t i = 0; i < all.size() && molecules.size() < 600; i += 29) {
        molecule_ptr mol = parse(all[i]);
        if (!mol) continue;
        expected.push_back(canonical(mol.get()));
        molecules.push_back(std::move(mol));
    }
    std::vector<std::vector<std::string>> results(4);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < results.size(); ++t)
        threads.emplace_back([&, t] {
            for (size_t k = 0; k < molecules.size(); ++k)
                results[t].push_back(canonical(molecules[(k + 97 * t) % molecules.size()].get()));
        });
    for (std::thread &thread : threads) thread.join();
    for (size_t t = 0; t < results.size(); ++t)
        for (size_t k = 0; k < molecules.size(); ++k)
            ASSERT_EQ(results[t][k], expected[(k + 97 * t) % molecules.size()]) << "thread " << t;
}

#ifdef CANON_TEST_COUNTS_ALLOCATIONS
TEST(CanonScratch, RankingWithoutTiesAllocatesOnlyTheOrder) {
    std::string chain = "N";
    // N, a thousand carbons and O: 1,002 atoms, which the assertion below keeps within
    // SCRATCH_ATOMS so the scratch path is used.
    for (int k = 0; k < 1000; ++k) chain += "C";
    chain += "O";
    for (const std::string &smiles : {std::string("CCO"), std::string("OC(=O)C"), std::string("Cc1ccc(N)cc1O"), chain}) {
        molecule_ptr mol = parse(smiles);
        ASSERT_TRUE(mol);
        ASSERT_LE(mol->atom_count, SCRATCH_ATOMS);
        state_ptr state(canon_state_new(mol.get(), nullptr));
        ASSERT_TRUE(state);
        // Counting runs only around canon_rank_atoms, so parsing and state creation are left out.
        allocations = 0;
        counting_allocations = true;
        const int status = canon_rank_atoms(state.get());
        counting_allocations = false;
        ASSERT_EQ(status, 0);
        EXPECT_EQ(state->search_rankings, 0) << smiles;
        // These molecules have no ties, so no search runs, and exactly one allocation is expected.
        EXPECT_EQ(allocations, 1) << smiles;  // canon_order
    }
}
#endif

}  // namespace
