#include "core/kekulize.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/graph_builder.h"
#include "core/molecule.h"
#include "core/parser.h"
#include "core/sanitize.h"
#include "core/writer.h"
#include "test_support.h"
#include "zaret.h"

namespace {

molecule_ptr parse(const std::string &smiles) {
    char message[256] = "";
    molecule_ptr mol(smiles_to_molecule(smiles.c_str(), message, sizeof message));
    EXPECT_NE(mol, nullptr) << smiles << ": " << message;
    return mol;
}

using bond_pairs = std::set<std::pair<int32_t, int32_t>>;

bond_pairs double_bonds(const molecule_t *mol) {
    bond_pairs pairs;
    for (int32_t i = 0; i < mol->bond_count; ++i) {
        const bond_t &bond = mol->bonds[i];
        if (bond.type == BOND_DOUBLE)
            pairs.insert({std::min(bond.atom_a, bond.atom_b), std::max(bond.atom_a, bond.atom_b)});
    }
    return pairs;
}

std::vector<int32_t> bond_types(const molecule_t *mol) {
    std::vector<int32_t> types;
    for (int32_t i = 0; i < mol->bond_count; ++i) types.push_back(mol->bonds[i].type);
    return types;
}

std::vector<int> atom_flags(const molecule_t *mol) {
    std::vector<int> flags;
    for (int32_t i = 0; i < mol->atom_count; ++i) flags.push_back(mol->atoms[i].aromatic);
    return flags;
}

// The valence an atom must end with, written out independently of the code
// under test: main-group defaults, one more for N+ O+ (and P+ S+), one less
// for C+ C- N- O-.
int expected_valence(const atom_t &atom) {
    int valence = 0;
    switch (atom.element) {
    case 5: valence = 3; break;
    case 6: valence = 4; break;
    case 7: case 15: valence = 3; break;
    case 8: case 16: case 34: valence = 2; break;
    default: ADD_FAILURE() << "no valence for element " << atom.element; break;
    }
    if (atom.element == 6) return atom.formal_charge != 0 ? valence - 1 : valence;
    if (atom.formal_charge > 0) return valence + 1;
    if (atom.formal_charge < 0) return valence - 1;
    return valence;
}

int bond_order_sum(const molecule_t *mol, int32_t atom) {
    int sum = 0;
    for (int32_t i = 0; i < mol->bond_count; ++i) {
        const bond_t &bond = mol->bonds[i];
        if (bond.atom_a != atom && bond.atom_b != atom) continue;
        sum += bond.type == BOND_DOUBLE ? 2 : bond.type == BOND_TRIPLE ? 3 : 1;
    }
    return sum;
}

// Every formerly aromatic atom has exactly its valence: bonds plus hydrogens.
void expect_valence_correct(const molecule_t *mol, const std::vector<int> &was_aromatic, const std::string &label) {
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        if (!was_aromatic[i]) continue;
        const atom_t &atom = mol->atoms[i];
        EXPECT_EQ(bond_order_sum(mol, i) + atom.h_count, expected_valence(atom))
            << label << ": atom " << i << " (element " << atom.element << ")";
    }
    for (int32_t i = 0; i < mol->bond_count; ++i) {
        EXPECT_NE(mol->bonds[i].type, BOND_AROMATIC) << label;
        EXPECT_EQ(mol->bonds[i].aromatic, 0) << label;
    }
    for (int32_t i = 0; i < mol->atom_count; ++i) EXPECT_EQ(mol->atoms[i].aromatic, 0) << label;
}

// The same molecule with its atoms renumbered by `order` (old index of each
// new position) and its bonds created in `bond_order`.
molecule_ptr renumbered(const molecule_t *mol, const std::vector<int32_t> &order,
                        const std::vector<int32_t> &bond_order) {
    molecule_ptr copy(molecule_new(0, 0));
    EXPECT_EQ(molecule_reserve_atoms(copy.get(), mol->atom_count), 0);
    std::vector<int32_t> new_index(order.size());
    for (size_t p = 0; p < order.size(); ++p) {
        atom_t atom = mol->atoms[order[p]];
        atom.index = static_cast<int32_t>(p);
        atom.degree = 0;
        atom.smiles_order_count = 0;
        copy->atoms[p] = atom;
        new_index[order[p]] = static_cast<int32_t>(p);
    }
    copy->atom_count = mol->atom_count;
    for (int32_t b : bond_order) {
        const bond_t &bond = mol->bonds[b];
        EXPECT_GE(molecule_add_bond(copy.get(), new_index[bond.atom_a], new_index[bond.atom_b], bond.type), 0);
    }
    return copy;
}

// The kekulization search as first stated: bonds in bond order, double
// before single, a double bond accepted while no atom passes its target,
// and only the complete assignment checked.  Exponential in general; used
// on small systems to show the pruned search finds the same first answer.
struct reference_search {
    const molecule_t *mol;
    std::vector<int32_t> bonds;
    std::vector<int> target, count;
    std::vector<int> value;

    bool run(size_t depth) {
        if (depth == bonds.size()) {
            for (size_t i = 0; i < target.size(); ++i)
                if (target[i] >= 0 && count[i] != target[i]) return false;
            return true;
        }
        const bond_t &bond = mol->bonds[bonds[depth]];
        ++count[bond.atom_a];
        ++count[bond.atom_b];
        value[depth] = 1;
        if (count[bond.atom_a] <= target[bond.atom_a] && count[bond.atom_b] <= target[bond.atom_b] && run(depth + 1))
            return true;
        --count[bond.atom_a];
        --count[bond.atom_b];
        value[depth] = 0;
        return run(depth + 1);
    }
};

// The reference search over the bonds in bond order, or in `order` (a
// permutation of the bond indices) when one is given.
bond_pairs reference_double_bonds(const molecule_t *mol, const std::vector<int32_t> &order = {}) {
    reference_search search{mol, {}, std::vector<int>(mol->atom_count, -1), std::vector<int>(mol->atom_count, 0), {}};
    for (int32_t k = 0; k < mol->bond_count; ++k) {
        const int32_t i = order.empty() ? k : order[static_cast<size_t>(k)];
        const bond_t &bond = mol->bonds[i];
        if (bond.type != BOND_AROMATIC) continue;
        search.bonds.push_back(i);
        search.target[bond.atom_a] = kekule_atom_target(mol, bond.atom_a);
        search.target[bond.atom_b] = kekule_atom_target(mol, bond.atom_b);
    }
    search.value.assign(search.bonds.size(), 0);
    EXPECT_TRUE(search.run(0));
    bond_pairs pairs;
    for (int32_t i = 0; i < mol->bond_count; ++i) {
        const bond_t &bond = mol->bonds[i];
        if (bond.type == BOND_DOUBLE)
            pairs.insert({std::min(bond.atom_a, bond.atom_b), std::max(bond.atom_a, bond.atom_b)});
    }
    for (size_t k = 0; k < search.bonds.size(); ++k) {
        const bond_t &bond = mol->bonds[search.bonds[k]];
        if (search.value[k]) pairs.insert({std::min(bond.atom_a, bond.atom_b), std::max(bond.atom_a, bond.atom_b)});
    }
    return pairs;
}

// A 2-substituted pyrrole carrying `rings` para-phenylene rings, every bond
// between aromatic atoms aromatic, so the whole molecule is one system.
std::string pyrrole_phenylene_chain(int rings) {
    std::string smiles = "c1cc[nH]c1";
    for (int k = 0; k < rings; ++k) smiles += "c2ccc(cc2)";
    return smiles;
}

}  // namespace

struct kekule_case {
    const char *smiles;
    bond_pairs doubles;
};

TEST(Kekulize, FirstAssignmentInBondOrder) {
    const kekule_case cases[] = {
        {"c1ccccc1", {{0, 1}, {2, 3}, {4, 5}}},
        {"c1ccncc1", {{0, 1}, {2, 3}, {4, 5}}},
        // The nitrogen takes no double bond: 0-1 is tried first and undone.
        {"c1cc[nH]c1", {{1, 2}, {0, 4}}},
        // The carbonyl carbon is already double-bonded and takes none inside.
        {"O=c1cc[nH]cc1", {{0, 1}, {2, 3}, {5, 6}}},
        {"c1ccc2ccccc2c1", {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}}},
    };
    for (const kekule_case &c : cases) {
        molecule_ptr mol = parse(c.smiles);
        ASSERT_NE(mol, nullptr);
        ASSERT_EQ(sanitize_kekulize(mol.get()), ZARET_OK) << c.smiles;
        EXPECT_EQ(double_bonds(mol.get()), c.doubles) << c.smiles;
        EXPECT_EQ(atom_flags(mol.get()), std::vector<int>(mol->atom_count, 0)) << c.smiles;
    }
}

TEST(Kekulize, NoValidAssignmentLeavesTheMoleculeUnchanged) {
    for (const char *smiles : {"c1cccc1", "c1ccccc1.c1cccc1", "c1cccn1", "c1ccccc1c1cccc1", "c1cccc-1"}) {
        molecule_ptr mol = parse(smiles);
        ASSERT_NE(mol, nullptr);
        const std::vector<int32_t> types = bond_types(mol.get());
        const std::vector<int> flags = atom_flags(mol.get());
        EXPECT_EQ(sanitize_kekulize(mol.get()), ZARET_ERROR_INVALID_INPUT) << smiles;
        EXPECT_EQ(bond_types(mol.get()), types) << smiles;
        EXPECT_EQ(atom_flags(mol.get()), flags) << smiles;
        for (int32_t i = 0; i < mol->bond_count; ++i)
            if (mol->bonds[i].type == BOND_AROMATIC) {
                EXPECT_EQ(mol->bonds[i].aromatic, 1) << smiles;
            }
    }
}

TEST(Kekulize, MoleculeWithoutAromaticBondsIsUntouched) {
    molecule_ptr mol = parse("CC(=O)OC");
    ASSERT_NE(mol, nullptr);
    const std::vector<int32_t> types = bond_types(mol.get());
    EXPECT_EQ(sanitize_kekulize(mol.get()), ZARET_OK);
    EXPECT_EQ(bond_types(mol.get()), types);
    EXPECT_EQ(sanitize_kekulize(nullptr), ZARET_ERROR_INVALID_INPUT);
}

TEST(Kekulize, ClearsAromaticFlagsOutsideTheSystemToo) {
    molecule_ptr mol = graph(7, cycle_bonds(0, 6), BOND_AROMATIC);
    for (int32_t i = 0; i < 6; ++i) mol->atoms[i].h_count = 1;
    mol->atoms[6].aromatic = 1;  // an aromatic atom with no aromatic bond
    ASSERT_EQ(sanitize_kekulize(mol.get()), ZARET_OK);
    EXPECT_EQ(atom_flags(mol.get()), std::vector<int>(7, 0));
    EXPECT_EQ(double_bonds(mol.get()), (bond_pairs{{0, 1}, {2, 3}, {4, 5}}));
}

// A double bond already joining two atoms of the system counts at both: the
// ring 0..5 with 0=1 given needs only two more double bonds, 2=3 and 4=5.
TEST(Kekulize, DoubleBondInsideTheSystemCountsAtBothAtoms) {
    molecule_ptr mol = graph(6, {});
    add_bonds(mol.get(), {{0, 1}}, BOND_DOUBLE);
    add_bonds(mol.get(), {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}}, BOND_AROMATIC);
    for (int32_t i = 0; i < 6; ++i) mol->atoms[i].h_count = 1;
    ASSERT_EQ(sanitize_kekulize(mol.get()), ZARET_OK);
    EXPECT_EQ(double_bonds(mol.get()), (bond_pairs{{0, 1}, {2, 3}, {4, 5}}));
    expect_valence_correct(mol.get(), std::vector<int>(6, 1), "ring with one double bond");
}

// Heterocycles and charged rings kekulize to valence-correct structures in
// every atom order and bond order.
TEST(Kekulize, HeterocyclesAreValenceCorrectInEveryAtomOrder) {
    const char *cases[] = {
        "c1ccncc1",                                       // pyridine
        "c1cc[nH]c1",                                     // pyrrole
        "c1ccoc1",                                        // furan
        "c1ccsc1",                                        // thiophene
        "c1cc[se]c1",                                     // selenophene
        "c1c[nH]cn1",                                     // imidazole
        "c1cn[nH]c1",                                     // pyrazole
        "c1nn[nH]n1",                                     // tetrazole
        "c1ccc2[nH]cnc2c1",                               // benzimidazole
        "c1ccc2[nH]nnc2c1",                               // benzotriazole
        "c1cnc2ncncc2n1",                                 // pteridine
        "c1ncc2[nH]cnc2n1",                               // purine
        "c1cc[nH+]cc1",                                   // pyridinium
        "c1cc[o+]cc1",                                    // pyrylium
        "[O-][n+]1ccccc1",                                // pyridine N-oxide
        "O=c1cccc[nH]1",                                  // 2-pyridone
        "c1cc2cc3ccc(cc4ccc(cc5ccc(cc1n2)[nH]5)n4)[nH]3", // porphine
        "[cH-]1cccc1",                                    // cyclopentadienyl anion
        "[cH+]1cccccc1",                                  // tropylium
        "[n-]1cccc1",                                     // pyrrolide
        "c1nn[n-]n1",                                     // tetrazolide
        "O=[n+]1[n-]c(-n2ccnc2)nc2ccc(Cl)cc21",           // benzotriazine oxide anion
        "Cc1ccc2c(c1)c1ccccc1n2C",                        // carbazole
        "c1ccc2c(c1)ccc1ccccc12",                         // phenanthrene
    };
    std::mt19937 random(12);
    for (const char *smiles : cases) {
        molecule_ptr source = parse(smiles);
        ASSERT_NE(source, nullptr);
        const std::vector<int> was_aromatic = atom_flags(source.get());
        for (int trial = 0; trial < 12; ++trial) {
            std::vector<int32_t> order(source->atom_count), bonds(source->bond_count);
            std::iota(order.begin(), order.end(), 0);
            std::iota(bonds.begin(), bonds.end(), 0);
            if (trial == 1) std::reverse(order.begin(), order.end());
            if (trial == 2) std::reverse(bonds.begin(), bonds.end());
            if (trial > 2) {
                std::shuffle(order.begin(), order.end(), random);
                std::shuffle(bonds.begin(), bonds.end(), random);
            }
            molecule_ptr mol = renumbered(source.get(), order, bonds);
            std::vector<int> aromatic(mol->atom_count);
            for (size_t p = 0; p < order.size(); ++p) aromatic[p] = was_aromatic[order[p]];
            const std::string label = std::string(smiles) + " order " + std::to_string(trial);
            ASSERT_EQ(sanitize_kekulize(mol.get()), ZARET_OK) << label;
            expect_valence_correct(mol.get(), aromatic, label);
        }
    }
}

// Given a bond order, the search gives the first valid assignment in that
// order: the same bonds as the reference search over that order.
TEST(Kekulize, SearchFollowsTheGivenBondOrder) {
    molecule_ptr benzene = parse("c1ccccc1");
    ASSERT_NE(benzene, nullptr);
    const std::vector<int32_t> reversed = {5, 4, 3, 2, 1, 0};
    ASSERT_EQ(sanitize_kekulize_in_order(benzene.get(), reversed.data(), KEKULE_STEP_LIMIT), ZARET_OK);
    EXPECT_EQ(double_bonds(benzene.get()), (bond_pairs{{0, 5}, {3, 4}, {1, 2}}));

    std::mt19937 random(7);
    for (const char *smiles : {"c1ccc2ccccc2c1", "c1ccc2c(c1)ccc1ccccc12", "c1ncc2[nH]cnc2n1", "O=c1cccc[nH]1",
                               "Cc1ccc2c(c1)c1ccccc1n2C", "c1cc2cc3ccc(cc4ccc(cc5ccc(cc1n2)[nH]5)n4)[nH]3"}) {
        molecule_ptr source = parse(smiles);
        ASSERT_NE(source, nullptr);
        for (int trial = 0; trial < 8; ++trial) {
            std::vector<int32_t> order(source->bond_count);
            std::iota(order.begin(), order.end(), 0);
            std::shuffle(order.begin(), order.end(), random);
            molecule_ptr mol(molecule_copy(source.get()));
            ASSERT_NE(mol, nullptr);
            const bond_pairs expected = reference_double_bonds(source.get(), order);
            ASSERT_EQ(sanitize_kekulize_in_order(mol.get(), order.data(), KEKULE_STEP_LIMIT), ZARET_OK) << smiles;
            EXPECT_EQ(double_bonds(mol.get()), expected) << smiles << " order " << trial;
        }
    }
}

// An order that does not name every bond exactly once is refused and the
// molecule left as it was.
TEST(Kekulize, OrderThatIsNoPermutationIsRefused) {
    const std::vector<std::vector<int32_t>> orders = {
        {0, 0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 6}, {-1, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 1}};
    for (const std::vector<int32_t> &order : orders) {
        molecule_ptr mol = parse("c1ccccc1");
        ASSERT_NE(mol, nullptr);
        const std::vector<int32_t> types = bond_types(mol.get());
        EXPECT_EQ(sanitize_kekulize_in_order(mol.get(), order.data(), KEKULE_STEP_LIMIT), ZARET_ERROR_INVALID_INPUT);
        EXPECT_EQ(bond_types(mol.get()), types);
        EXPECT_EQ(atom_flags(mol.get()), std::vector<int>(6, 1));
    }
    EXPECT_EQ(sanitize_kekulize_in_order(nullptr, nullptr, KEKULE_STEP_LIMIT), ZARET_ERROR_INVALID_INPUT);
}

// Porphine: 20 carbons, 4 nitrogens, 14 hydrogens, 11 double bonds.
TEST(Kekulize, PorphineGetsElevenDoubleBonds) {
    molecule_ptr mol = parse("c1cc2cc3ccc(cc4ccc(cc5ccc(cc1n2)[nH]5)n4)[nH]3");
    ASSERT_NE(mol, nullptr);
    int hydrogens = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) hydrogens += mol->atoms[i].h_count;
    EXPECT_EQ(mol->atom_count, 24);
    EXPECT_EQ(hydrogens, 14);
    ASSERT_EQ(sanitize_kekulize(mol.get()), ZARET_OK);
    EXPECT_EQ(double_bonds(mol.get()).size(), 11u);
}

// With the pyrrole first in bond order, a search that checks only complete
// assignments discovers the pyrrole's dead end after every bond of the chain
// and so re-enumerates the chain for each pyrrole attempt.  The pruned search
// gives the same bonds, and on a long chain finishes at once.
TEST(Kekulize, PhenyleneChainMatchesTheUnprunedSearch) {
    for (int rings = 0; rings <= 3; ++rings) {
        molecule_ptr mol = parse(pyrrole_phenylene_chain(rings));
        ASSERT_NE(mol, nullptr);
        const bond_pairs expected = reference_double_bonds(mol.get());
        ASSERT_EQ(sanitize_kekulize(mol.get()), ZARET_OK) << rings;
        EXPECT_EQ(double_bonds(mol.get()), expected) << rings;
    }
    // The long chain agrees with the three-ring chain on the pyrrole and the
    // rings before the last one, whose choice depends on what follows it.
    molecule_ptr shorter = parse(pyrrole_phenylene_chain(3));
    molecule_ptr longer = parse(pyrrole_phenylene_chain(8));
    ASSERT_NE(shorter, nullptr);
    ASSERT_NE(longer, nullptr);
    const bond_pairs expected = reference_double_bonds(shorter.get());
    ASSERT_EQ(sanitize_kekulize(longer.get()), ZARET_OK);
    std::vector<int> aromatic(longer->atom_count, 1);
    expect_valence_correct(longer.get(), aromatic, "8-ring chain");
    const int32_t prefix_atoms = 5 + 2 * 6;  // pyrrole and the first two rings
    bond_pairs expected_prefix, found_prefix;
    for (auto pair : expected)
        if (pair.second < prefix_atoms) expected_prefix.insert(pair);
    for (auto pair : double_bonds(longer.get()))
        if (pair.second < prefix_atoms) found_prefix.insert(pair);
    EXPECT_EQ(found_prefix, expected_prefix);
}

// A large system without any valid assignment (an odd number of atoms that
// each need one double bond, the odd ring last in bond order) would take
// exponential time; the search stops at its bound and reports failure.
TEST(Kekulize, LargeSystemWithoutAssignmentStopsAtTheBound) {
    std::string smiles;
    for (int k = 0; k < 30; ++k) smiles += "c2ccc(cc2)";
    smiles += "c1cccc1";
    molecule_ptr mol = parse(smiles);
    ASSERT_NE(mol, nullptr);
    const std::vector<int32_t> types = bond_types(mol.get());
    EXPECT_EQ(sanitize_kekulize(mol.get()), ZARET_ERROR_INVALID_INPUT);
    EXPECT_EQ(bond_types(mol.get()), types);
    EXPECT_EQ(atom_flags(mol.get()), std::vector<int>(mol->atom_count, 1));
}

// Steps back count against the bound: pyrrole needs two of them.
TEST(Kekulize, BoundCountsStepsBack) {
    molecule_ptr mol = parse("c1cc[nH]c1");
    ASSERT_NE(mol, nullptr);
    EXPECT_EQ(sanitize_kekulize_bounded(mol.get(), 1), ZARET_ERROR_INVALID_INPUT);
    EXPECT_EQ(mol->bonds[0].type, BOND_AROMATIC);
    EXPECT_EQ(sanitize_kekulize_bounded(mol.get(), 2), ZARET_OK);
    EXPECT_EQ(double_bonds(mol.get()), (bond_pairs{{1, 2}, {0, 4}}));
}

namespace {

// A parallelogram of `rows` x `columns` fused benzene rings (a 10 x 10 one
// has 240 atoms), aromatic, its atoms numbered as their positions first
// appear row by row.
molecule_ptr benzenoid_parallelogram(int rows, int columns) {
    // Ring (r, c) has its centre at c * a + r * b on the hexagonal lattice;
    // its corners are found on a grid of half-units, as integer keys.
    std::map<std::pair<int, int>, int32_t> corner_index;
    std::vector<std::pair<int32_t, int32_t>> pairs;
    std::set<std::pair<int32_t, int32_t>> seen;
    constexpr int corner_dx[6] = {1, 0, -1, -1, 0, 1};  // in units of sqrt(3)/2
    constexpr int corner_dy[6] = {1, 2, 1, -1, -2, -1};  // in units of 1/2
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int cx = 2 * c + r, cy = 3 * r;
            int32_t corners[6];
            for (int k = 0; k < 6; ++k) {
                auto key = std::make_pair(cx + corner_dx[k], cy + corner_dy[k]);
                auto found = corner_index.emplace(key, static_cast<int32_t>(corner_index.size()));
                corners[k] = found.first->second;
            }
            for (int k = 0; k < 6; ++k) {
                auto bond = std::minmax(corners[k], corners[(k + 1) % 6]);
                if (seen.insert(bond).second) pairs.push_back(bond);
            }
        }
    molecule_ptr mol = graph(static_cast<int32_t>(corner_index.size()), pairs, BOND_AROMATIC);
    if (!mol) return mol;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        mol->atoms[i].aromatic = 1;
        mol->atoms[i].h_count = 3 - mol->atoms[i].degree;
    }
    return mol;
}

}  // namespace

// Where the bounded search fails, the matching finds a Kekule form: pyrrole
// with a bound of one step, and a 10 x 10 parallelogram flake in random bond
// orders, some of which the search alone cannot finish.
TEST(Kekulize, MatchingSucceedsWhereTheSearchFails) {
    molecule_ptr pyrrole = parse("c1cc[nH]c1");
    ASSERT_NE(pyrrole, nullptr);
    const std::vector<int> pyrrole_aromatic = atom_flags(pyrrole.get());
    ASSERT_EQ(sanitize_kekulize_in_order(pyrrole.get(), nullptr, 1), ZARET_OK);
    expect_valence_correct(pyrrole.get(), pyrrole_aromatic, "pyrrole");

    molecule_ptr flake = benzenoid_parallelogram(10, 10);
    ASSERT_NE(flake, nullptr);
    ASSERT_EQ(flake->atom_count, 240);
    const std::vector<int> all_aromatic(flake->atom_count, 1);
    std::mt19937 random(32);
    int search_failures = 0;
    for (int trial = 0; trial < 6; ++trial) {
        std::vector<int32_t> order(flake->atom_count), bonds(flake->bond_count);
        std::iota(order.begin(), order.end(), 0);
        std::iota(bonds.begin(), bonds.end(), 0);
        std::shuffle(order.begin(), order.end(), random);
        std::shuffle(bonds.begin(), bonds.end(), random);
        molecule_ptr mol = renumbered(flake.get(), order, bonds);
        molecule_ptr alone(molecule_copy(mol.get()));
        ASSERT_NE(alone, nullptr);
        if (sanitize_kekulize_bounded(alone.get(), KEKULE_STEP_LIMIT) != ZARET_OK) ++search_failures;
        const std::string label = "flake order " + std::to_string(trial);
        ASSERT_EQ(sanitize_kekulize(mol.get()), ZARET_OK) << label;
        expect_valence_correct(mol.get(), all_aromatic, label);
    }
    EXPECT_GT(search_failures, 0);

    // Through the sanitizer (which failed on this flake before the matching):
    // the Kekule text reads back with every atom and hydrogen.
    std::unique_ptr<char, decltype(&std::free)> aromatic(molecule_to_smiles(flake.get(), nullptr), &std::free);
    ASSERT_NE(aromatic, nullptr);
    char message[64] = "";
    std::unique_ptr<char, decltype(&std::free)> kekule(
        smiles_sanitize(aromatic.get(), SANITIZE_KEKULIZE, message, sizeof message), &std::free);
    ASSERT_NE(kekule, nullptr) << message;
    EXPECT_EQ(std::string(kekule.get()).find_first_of("c"), std::string::npos);
    molecule_ptr read = parse(kekule.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->atom_count, 240);
    int64_t hydrogens = 0;
    for (int32_t i = 0; i < read->atom_count; ++i) hydrogens += read->atoms[i].h_count;
    EXPECT_EQ(hydrogens, 2 * (10 + 10) + 2);
}

// A 2,046-atom flake in a random bond order: the search gives up at its
// bound and the matching, near-linear here, finishes it at once.
TEST(Kekulize, LargeFlakeKekulizes) {
    molecule_ptr flake = benzenoid_parallelogram(31, 31);
    ASSERT_NE(flake, nullptr);
    ASSERT_EQ(flake->atom_count, 2046);
    std::vector<int32_t> order(flake->atom_count), bonds(flake->bond_count);
    std::iota(order.begin(), order.end(), 0);
    std::iota(bonds.begin(), bonds.end(), 0);
    std::mt19937 random(2046);
    std::shuffle(bonds.begin(), bonds.end(), random);
    molecule_ptr mol = renumbered(flake.get(), order, bonds);
    ASSERT_EQ(sanitize_kekulize(mol.get()), ZARET_OK);
    expect_valence_correct(mol.get(), std::vector<int>(mol->atom_count, 1), "2,046-atom flake");
}

// A ring sulfur takes valence 4 (N=S=N) only when no Kekule form has it
// divalent: benzobis(thiadiazole) needs one such sulfur, benzothiadiazole
// none; a system without any Kekule form still fails, and is left unchanged.
TEST(Kekulize, RingSulfurTakesTwoDoubleBondsOnlyWhenNeeded) {
    auto sulfur_double_bonds = [](const molecule_t *mol) {
        std::vector<int> counts;
        for (int32_t i = 0; i < mol->atom_count; ++i) {
            if (mol->atoms[i].element != 16) continue;
            int doubles = 0;
            for (int32_t b = 0; b < mol->bond_count; ++b)
                if (mol->bonds[b].type == BOND_DOUBLE && (mol->bonds[b].atom_a == i || mol->bonds[b].atom_b == i))
                    ++doubles;
            counts.push_back(doubles);
        }
        return counts;
    };
    molecule_ptr single = parse("c1ccc2nsnc2c1");
    ASSERT_NE(single, nullptr);
    ASSERT_EQ(sanitize_kekulize(single.get()), ZARET_OK);
    EXPECT_EQ(sulfur_double_bonds(single.get()), std::vector<int>{0});
    expect_valence_correct(single.get(), std::vector<int>(single->atom_count, 1), "benzothiadiazole");

    molecule_ptr twofold = parse("c12nsnc1cc1nsnc1c2");
    ASSERT_NE(twofold, nullptr);
    ASSERT_EQ(sanitize_kekulize(twofold.get()), ZARET_OK);
    std::vector<int> counts = sulfur_double_bonds(twofold.get());
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<int>{0, 2}));
    for (int32_t i = 0; i < twofold->atom_count; ++i)
        if (twofold->atoms[i].element != 16) {
            EXPECT_EQ(bond_order_sum(twofold.get(), i) + twofold->atoms[i].h_count,
                      expected_valence(twofold->atoms[i]))
                << "atom " << i;
        }

    // An adenine with one hydrogen too many in its imidazole ring.
    molecule_ptr none = parse("c1ccc(CNc2[nH]cnc3[nH]cnc2-3)cc1");
    ASSERT_NE(none, nullptr);
    const std::vector<int32_t> types = bond_types(none.get());
    EXPECT_EQ(sanitize_kekulize(none.get()), ZARET_ERROR_INVALID_INPUT);
    EXPECT_EQ(bond_types(none.get()), types);
}

// The matching alone, on every system of every data-set molecule (five-
// membered rings give it odd cycles to contract), finds a complete
// assignment exactly where the search does.
TEST(Kekulize, MatchingAgreesWithTheSearchOverTheDataSets) {
    int matched = 0;
    for (const std::string &smiles : test_support::data_set_smiles()) {
        molecule_ptr mol = parse(smiles);
        ASSERT_NE(mol, nullptr);
        molecule_ptr searched(molecule_copy(mol.get()));
        ASSERT_NE(searched, nullptr);
        const bool search_found = sanitize_kekulize_bounded(searched.get(), KEKULE_STEP_LIMIT) == ZARET_OK;
        kekule_state state{};
        ASSERT_EQ(kekule_state_init(&state, mol.get()), ZARET_OK);
        if (state.bond_count == 0) continue;
        bool found = true;
        for (int32_t s = 0; s < state.system_count; ++s) found = kekule_match_system(&state, s) == 1 && found;
        EXPECT_EQ(found, search_found) << smiles;
        if (found) {
            EXPECT_TRUE(kekule_check_assignment(&state)) << smiles;
            ++matched;
        }
    }
    EXPECT_GT(matched, 10000);
}

// Aromatic SMILES as other toolkits write them: "-" for a ring single bond
// and "=" for a ring double bond between lower-case atoms, outside the rings
// they perceive aromatic.  Such a bond can leave a ring of lower-case atoms
// non-aromatic here; its atoms still count the double bond their aromatic
// bonds stand for.  Each shape is written with the bond and without it: the
// hydrogens are the molecule's, the search alone and the matching alone find
// a Kekule form, and the kekulize step gives a text that reads back with the
// same atoms and hydrogens, no lower-case atom, and every written "-" single.
struct written_aromatic_case {
    const char *smiles;
    int64_t hydrogens;
};

TEST(Kekulize, LowerCaseRingsNotPerceivedAromatic) {
    const written_aromatic_case cases[] = {
        // Azulenes.
        {"Cc1ccc(C(C)C)cc2c(C)ccc1-2", 18},  // guaiazulene
        {"Cc1ccc(C(C)C)cc2c(C)ccc12", 18},
        {"c1ccc2cccc-2cc1", 8},
        {"c1ccc2cccc2cc1", 8},
        {"c1cc=c2cccc2cc1", 8},
        {"c1ccc2c=ccc2cc1", 8},
        {"CC(=O)c1ccc2cccccc-12", 10},
        {"CC(=O)c1ccc2cccccc12", 10},
        {"CCOC(=O)c1ccc2cccccc1-2", 12},
        // Xanthene dyes: xanthen-3-one, fluorone, fluorescein and eosin
        // (quinoid forms), rhodamine B, pyronin Y.
        {"O=c1ccc2cc3ccccc3oc-2c1", 8},
        {"O=c1ccc2cc3ccccc3oc2c1", 8},
        {"O=c1c=cc2cc3ccccc3oc-2c1", 8},
        {"O=c1ccc2=cc3ccccc3oc-2c1", 8},
        {"O=c1ccc2cc3ccc(O)cc3oc-2c1", 8},
        {"O=c1ccc2cc3ccc(O)cc3oc2c1", 8},
        {"O=C(O)c1ccccc1-c1c2ccc(=O)cc-2oc2cc(O)ccc12", 12},
        {"O=C(O)c1ccccc1-c1c2ccc(=O)cc2oc2cc(O)ccc12", 12},
        {"O=C(O)c1ccccc1-c1c2cc(Br)c(=O)c(Br)c-2oc2c(Br)c(O)c(Br)cc12", 8},
        {"O=C(O)c1ccccc1-c1c2cc(Br)c(=O)c(Br)c2oc2c(Br)c(O)c(Br)cc12", 8},
        {"CCN(CC)c1ccc2c(-c3ccccc3C(=O)O)c3ccc(=[N+](CC)CC)cc-3oc2c1", 31},
        {"CCN(CC)c1ccc2c(-c3ccccc3C(=O)O)c3ccc(=[N+](CC)CC)cc3oc2c1", 31},
        {"CN(C)c1ccc2cc3ccc(=[N+](C)C)cc-3oc2c1", 19},
        {"CN(C)c1ccc2cc3ccc(=[N+](C)C)cc3oc2c1", 19},
        // Acridines: acridine orange, an acridin-3-imine.
        {"CN(C)c1ccc2cc3ccc(=[N+](C)C)cc-3[nH]c2c1", 20},
        {"CN(C)c1ccc2cc3ccc(=[N+](C)C)cc3[nH]c2c1", 20},
        {"N=c1ccc2cc3ccccc3[nH]c-2c1", 10},
        {"N=c1ccc2cc3ccccc3[nH]c2c1", 10},
        // Phenoxazines: phenoxazin-3-one, resorufin, oxazine 1, Nile red.
        {"O=c1ccc2nc3ccccc3oc-2c1", 7},
        {"O=c1ccc2nc3ccccc3oc2c1", 7},
        {"O=c1ccc2nc3ccc(O)cc3oc-2c1", 7},
        {"O=c1ccc2nc3ccc(O)cc3oc2c1", 7},
        {"CCN(CC)c1ccc2nc3ccc(=[N+](CC)CC)cc-3oc2c1", 26},
        {"CCN(CC)c1ccc2nc3ccc(=[N+](CC)CC)cc3oc2c1", 26},
        {"CCN(CC)c1ccc2nc3c(cc(=O)c4ccccc4-3)oc2c1", 18},
        {"CCN(CC)c1ccc2nc3c(cc(=O)c4ccccc43)oc2c1", 18},
        // Phenothiazines: methylene blue, thionine, phenothiazin-3-one; a
        // dithiin quinone.
        {"CN(C)c1ccc2nc3ccc(=[N+](C)C)cc-3sc2c1", 18},
        {"CN(C)c1ccc2nc3ccc(=[N+](C)C)cc3sc2c1", 18},
        {"Nc1ccc2nc3ccc(=[NH2+])cc-3sc2c1", 10},
        {"Nc1ccc2nc3ccc(=[NH2+])cc3sc2c1", 10},
        {"O=c1ccc2nc3ccccc3sc-2c1", 7},
        {"O=c1ccc2nc3ccccc3sc2c1", 7},
        {"N#Cc1sc2c(=O)c3ccccc3c(=O)c=2sc1C#N", 4},
        {"N#Cc1sc2c(=O)c3ccccc3c(=O)c2sc1C#N", 4},
        // Purine tautomers: 3-methyladenine, 3- and 1-methylpurine,
        // 3H-adenine, N6-benzyl-3H-adenine.
        {"Nc1ncn(C)c2ncnc1-2", 7},
        {"Nc1ncn(C)c2ncnc12", 7},
        {"c1ncn(C)c2ncnc1-2", 6},
        {"c1ncn(C)c2=ncnc12", 6},
        {"c1ncn(C)c2ncnc12", 6},
        {"Cn1cnc2ncnc-2c1", 6},
        {"Cn1cnc2ncnc2c1", 6},
        {"Nc1nc[nH]c2ncnc1-2", 5},
        {"Nc1nc[nH]c2ncnc12", 5},
        {"c1ccc(CNc2[nH]cnc3ncnc2-3)cc1", 11},
        {"c1ccc(CNc2[nH]cnc3ncnc23)cc1", 11},
        // Fused azoles with a bridgehead nitrogen.
        {"c1ccn2ccnc-2c1", 6},  // imidazo[1,2-a]pyridine
        {"c1ccn2c=cnc-2c1", 6},
        {"c1ccn2ccnc2c1", 6},
        {"c1ccn2nccc-2c1", 6},  // pyrazolo[1,5-a]pyridine
        {"c1ccn2nccc2c1", 6},
    };
    for (const written_aromatic_case &c : cases) {
        SCOPED_TRACE(c.smiles);
        molecule_ptr mol = parse(c.smiles);
        ASSERT_NE(mol, nullptr);
        int64_t hydrogens = 0;
        std::vector<int32_t> h;
        for (int32_t i = 0; i < mol->atom_count; ++i) {
            hydrogens += mol->atoms[i].h_count;
            h.push_back(mol->atoms[i].h_count);
        }
        EXPECT_EQ(hydrogens, c.hydrogens);

        molecule_ptr searched(molecule_copy(mol.get()));
        ASSERT_NE(searched, nullptr);
        EXPECT_EQ(sanitize_kekulize_bounded(searched.get(), KEKULE_STEP_LIMIT), ZARET_OK);
        kekule_state state{};
        ASSERT_EQ(kekule_state_init(&state, mol.get()), ZARET_OK);
        for (int32_t s = 0; s < state.system_count; ++s) EXPECT_EQ(kekule_match_system(&state, s), 1);
        EXPECT_TRUE(kekule_check_assignment(&state));

        // The bonds as written: a "-" between lower-case atoms is a single
        // bond there, whatever perception made of it.
        parser_state parser;
        molecule_ptr written(molecule_new(0, 0));
        ASSERT_EQ(parse_smiles_tokens(&parser, c.smiles, written.get()), ZARET_OK);
        ASSERT_EQ(written->bond_count, mol->bond_count);
        const std::vector<int> was_aromatic = atom_flags(mol.get());

        sanitize_options options = sanitize_options_default;
        options.flags = SANITIZE_KEKULIZE;
        char message[64] = "";
        ASSERT_EQ(sanitize_molecule(mol.get(), &options, message, sizeof message), ZARET_OK) << message;
        expect_valence_correct(mol.get(), was_aromatic, c.smiles);
        for (int32_t b = 0; b < mol->bond_count; ++b) {
            const bond_t &bond = written->bonds[b];
            if (bond.type == BOND_SINGLE && written->atoms[bond.atom_a].aromatic &&
                written->atoms[bond.atom_b].aromatic) {
                EXPECT_EQ(mol->bonds[b].type, BOND_SINGLE) << "bond " << b;
            }
        }

        writer_state *writer = writer_new(mol.get(), nullptr);
        ASSERT_NE(writer, nullptr);
        ASSERT_EQ(writer_run(writer), ZARET_OK);
        const std::string text = writer->buffer;
        const std::vector<int32_t> order(writer->output_order, writer->output_order + writer->output_order_count);
        writer_free(writer);
        molecule_ptr upper(molecule_new(0, 0));
        ASSERT_EQ(parse_smiles_tokens(&parser, text.c_str(), upper.get()), ZARET_OK) << text;
        EXPECT_EQ(atom_flags(upper.get()), std::vector<int>(upper->atom_count, 0)) << text;
        molecule_ptr read = parse(text);
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->atom_count, mol->atom_count) << text;
        for (int32_t k = 0; k < read->atom_count; ++k) {
            const atom_t &was = mol->atoms[order[static_cast<size_t>(k)]];
            const atom_t &is = read->atoms[k];
            EXPECT_EQ(is.element, was.element) << text << " atom " << k;
            EXPECT_EQ(is.formal_charge, was.formal_charge) << text << " atom " << k;
            EXPECT_EQ(is.h_count, h[static_cast<size_t>(was.index)]) << text << " atom " << k;
        }
    }
}
