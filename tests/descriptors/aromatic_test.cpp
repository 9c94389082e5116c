/*
 * Checks the aromatic descriptor family. It covers the family's 64 registry records, worked values
 * for small SMILES and edge cases: no aromatic atoms, null arguments, more than a thousand rings
 * and element numbers outside the property tables. It also checks that the computation paths
 * agree. Single values come through descriptor_compute, which the block tests expect to answer
 * later names of the same molecule from a per-thread block. aromatic_compute_all and
 * aromatic_compute_all_with fill all 64 slots at once, the latter with a built or an unbuilt
 * atom-to-ring index. Every test in the Aromatic suite needs descriptors_init to have run once in
 * SetUpTestSuite.
 */
#include "descriptors/constitutional/aromatic.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "descriptors/family_checks.h"
#include "descriptors/registry/registry.h"
#include "robustness/pathological_inputs.h"
#include "test_support.h"

namespace {

using test_support::molecule_ptr;
using test_support::parse_expecting_success;

// Index k here names slot k of the arrays filled by aromatic_compute_all, and the tests index
// those arrays by it. For example values[10] is Arom_Biphenyl, values[24] AromDens_Mass,
// values[36] AromChi_Sum, values[39] AromPol_Sum, values[48] AromIP_Sum, values[49] AromEA_Sum and
// values[52] AromTopo_Bridges. The registry test also expects these names as consecutive records
// in exactly this order.
constexpr const char *family_names[AROMATIC_VALUE_COUNT] = {
    "Arom_Benzene",        "Arom_Pyridine",       "Arom_Pyrimidine",      "Arom_Pyrrole",
    "Arom_Furan",          "Arom_Thiophene",      "Arom_Imidazole",       "Arom_Fused2",
    "Arom_Fused3",         "Arom_Fused4Plus",     "Arom_Biphenyl",        "Arom_Isolated",
    "Arom_Bridged",        "Arom_Mixed5_6",       "Arom_AllCarbon",       "Arom_Heterocyclic",
    "Arom_Polycyclic",     "Arom_NaphthaleneL",   "Arom_AnthraceneL",     "Arom_PhenanthreneL",
    "AromDens_Atoms",      "AromDens_Bonds",      "AromDens_Surface",     "AromDens_Volume",
    "AromDens_Mass",       "AromDist_Terminal",   "AromDist_Branch",      "AromDist_Core",
    "AromDist_Periphery",  "AromConn_Deg1",       "AromConn_Deg2",        "AromConn_Deg3",
    "AromHetero_N",        "AromHetero_O",        "AromHetero_S",         "AromHetero_Mix",
    "AromChi_Sum",         "AromChi_Mean",        "AromChi_Var",          "AromPol_Sum",
    "AromPol_Mean",        "AromCharge_Sum",      "AromCharge_Pos",       "AromCharge_Neg",
    "AromEState_Sum",      "AromEState_Mean",     "AromEState_Min",       "AromEState_Max",
    "AromIP_Sum",          "AromEA_Sum",          "AromMass_Frac",        "AromPiElec",
    "AromTopo_Bridges",    "AromTopo_FusionDeg",  "AromTopo_MaxFused",    "AromTopo_SpiroArom",
    "AromTopo_Distance",   "AromTopo_Clustering", "AromTopo_Peripheral",  "AromTopo_Core",
    "AromTopo_Substitution", "AromTopo_OrthoSub", "AromTopo_MetaSub",     "AromTopo_ParaSub",
};

class Aromatic : public ::testing::Test {
protected:
    // Runs once before the suite's first test. Every registry lookup below (descriptor_get,
    // descriptor_compute, descriptor_get_all) needs the registry filled.
    static void SetUpTestSuite() { descriptors_init(); }
};

// Computes one named descriptor through the registry and reads the double member. A nonzero status
// is recorded as a non-fatal failure tagged with the name, so a loop over many names keeps going
// and still gets a number back.
double value_of(const molecule_t *mol, const char *name) {
    descriptor_value_t value{};
    EXPECT_EQ(descriptor_compute(mol, name, &value), 0) << name;
    return value.d;
}

TEST_F(Aromatic, SixtyFourNamesStandAsOneRunInOrder) {
    // 4096 entries leave room for the whole registry; count is how many records descriptor_get_all
    // wrote.
    const descriptor_def_t *all[4096] = {};
    const int count = descriptor_get_all(all, 4096);
    int first = -1;
    // There is no break, so if the name occurred twice, first would end on the later record.
    for (int r = 0; r < count; ++r)
        if (std::strcmp(all[r]->name, family_names[0]) == 0) first = r;
    ASSERT_GE(first, 0);
    // Makes sure all 64 entries from first onward exist before they are indexed.
    ASSERT_GE(count, first + AROMATIC_VALUE_COUNT);
    for (int k = 0; k < AROMATIC_VALUE_COUNT; ++k) {
        const descriptor_def_t *def = all[first + k];
        EXPECT_STREQ(def->name, family_names[k]);
        // Every member of the run must be category 2 with double values, and each description must
        // be non-empty and at most 127 characters.
        EXPECT_EQ(def->category, 2) << def->name;
        EXPECT_EQ(def->value_type, DESC_VALUE_DOUBLE) << def->name;
        EXPECT_GT(std::strlen(def->description), 0u) << def->name;
        EXPECT_LE(std::strlen(def->description), 127u) << def->name;
    }
    // These spot checks of exact description text look records up by name, so they hold wherever
    // the record sits in the registry.
    const std::pair<const char *, const char *> quoted[] = {
        {"Arom_Fused2", "2-ring fused aromatic systems"},
        {"Arom_Bridged", "Bridged aromatic systems"},
        {"Arom_AnthraceneL", "Anthracene-like systems"},
        {"Arom_PhenanthreneL", "Phenanthrene-like systems"},
        {"AromDens_Surface", "Aromatic surface fraction"},
        {"AromDens_Volume", "Aromatic volume fraction"},
        {"AromConn_Deg3", "Aromatic with 3+ non-arom neighbors"},
        {"AromHetero_N", "N atoms in aromatic rings"},
        {"AromCharge_Sum", "Sum of partial charges (aromatic)"},
        {"AromEState_Sum", "Sum of E-State (aromatic)"},
        {"AromPiElec", "Pi electrons in aromatic system"},
        {"AromTopo_Bridges", "Bonds connecting aromatic systems"},
        {"AromTopo_FusionDeg", "Avg fusion degree"},
        {"AromTopo_MaxFused", "Max rings in fused system"},
        {"AromTopo_SpiroArom", "Spiro junctions in aromatics"},
        {"AromTopo_Distance", "Mean distance between aromatics"},
        {"AromTopo_Clustering", "Aromatic clustering coefficient"},
        {"AromTopo_Substitution", "Total substituents on aromatics"},
        {"AromTopo_OrthoSub", "Ortho-substituted positions"},
        {"AromTopo_MetaSub", "Meta-substituted positions"},
        {"AromTopo_ParaSub", "Para-substituted positions"},
    };
    for (const auto &[name, description] : quoted) {
        const descriptor_def_t *def = descriptor_get(name);
        ASSERT_NE(def, nullptr) << name;
        EXPECT_STREQ(def->description, description);
    }
}

// ---------------------------------------------------------------------------
// Worked examples: the named values of each molecule (the others unchecked).

struct named_value {
    const char *name;
    double value;
};
// One SMILES and the values expected for some of its descriptors; names not listed are not checked
// for that molecule.
struct worked_case {
    const char *smiles;
    std::vector<named_value> values;
};

// These values depend only on benzene's six aromatic carbons and are shared by the aromatic and
// Kekulé spellings below, which differ only in AromDens_Bonds. Per-atom carbon figures build the
// sums: AromPol_Sum is 6 × 1.76 = 10.56, AromIP_Sum 6 × 11.26 = 67.56 and AromEA_Sum 6 × 1.26 =
// 7.56. An E-State of 1.0 per atom gives a sum of 6.0 and a mean, minimum and maximum of 1.0.
const std::vector<named_value> benzene_atom_values = {
    {"Arom_Benzene", 1},       {"Arom_AllCarbon", 1},     {"Arom_Isolated", 1},     {"AromDens_Atoms", 1.0},
    {"AromDens_Surface", 1.0}, {"AromDens_Volume", 1.0},  {"AromDens_Mass", 1.0},   {"AromMass_Frac", 1.0},
    {"AromDist_Core", 6},      {"AromTopo_Core", 6},      {"AromDist_Periphery", 0}, {"AromTopo_Clustering", 1.0},
    {"AromTopo_Substitution", 0}, {"AromEState_Sum", 6.0}, {"AromEState_Mean", 1.0}, {"AromEState_Min", 1.0},
    {"AromEState_Max", 1.0},   {"AromChi_Mean", 2.55},    {"AromChi_Var", 0.0},     {"AromPiElec", 6},
    {"AromPol_Sum", 6 * 1.76}, {"AromIP_Sum", 6 * 11.26}, {"AromEA_Sum", 6 * 1.26},
};

// Both lists arrive by value, so appending to the copy leaves benzene_atom_values intact for the
// next case that extends it.
std::vector<named_value> with(std::vector<named_value> values, std::vector<named_value> more) {
    values.insert(values.end(), more.begin(), more.end());
    return values;
}

std::vector<worked_case> worked_cases() {
    // Worked numbers: toluene has 6 aromatic of 7 heavy atoms, so AromDens_Atoms is 6/7.
    // Naphthalene's two rings each fuse once, giving AromTopo_FusionDeg (1 + 1) / 2 = 1.0, while
    // anthracene's give (1 + 2 + 1) / 3 = 4/3. Methylselenophene's ring holds four carbons and a
    // selenium, so AromDens_Mass puts the methyl carbon only in the denominator.
    return {
        {"c1ccccc1", with(benzene_atom_values, {{"AromDens_Bonds", 1.0}})},
        // Perception retypes the Kekule bonds without setting their flag.
        {"C1=C-C=C-C=C1", with(benzene_atom_values, {{"AromDens_Bonds", 0.0}})},
        {"Cc1ccccc1",
         {{"AromConn_Deg1", 1}, {"AromDist_Core", 5}, {"AromDist_Periphery", 1}, {"AromDist_Branch", 1},
          {"AromTopo_Substitution", 1}, {"AromDens_Atoms", 6.0 / 7.0}, {"AromDist_Terminal", 0}}},
        {"c1ccncc1",
         {{"Arom_Pyridine", 1}, {"Arom_Heterocyclic", 1}, {"AromHetero_N", 1}, {"Arom_Benzene", 0},
          {"Arom_AllCarbon", 0}}},
        // Classes go by element counts alone.
        {"c1cnccn1", {{"Arom_Pyrimidine", 1}}},
        {"c1ccnnc1", {{"Arom_Pyrimidine", 1}}},
        {"c1cn[nH]c1", {{"Arom_Imidazole", 1}, {"Arom_Pyrrole", 0}}},
        {"c1cscn1",
         {{"Arom_Thiophene", 0}, {"Arom_Pyrrole", 0}, {"Arom_Imidazole", 0}, {"Arom_Heterocyclic", 1},
          {"AromHetero_Mix", 1}, {"AromHetero_S", 1}, {"AromHetero_N", 1}}},
        {"c1ccoc1", {{"Arom_Furan", 1}, {"AromHetero_O", 1}, {"AromHetero_Mix", 0}}},
        {"c1ccsc1", {{"Arom_Thiophene", 1}}},
        {"c1ccc2ccccc2c1",
         {{"Arom_Benzene", 2}, {"Arom_Fused2", 1}, {"Arom_NaphthaleneL", 1}, {"Arom_Isolated", 0},
          {"Arom_Bridged", 0}, {"AromTopo_FusionDeg", 1.0}, {"AromTopo_MaxFused", 1}, {"AromDist_Branch", 2}}},
        {"c1ccc2[nH]ccc2c1",
         {{"Arom_Mixed5_6", 1}, {"Arom_Pyrrole", 1}, {"Arom_Benzene", 1}, {"Arom_NaphthaleneL", 0}}},
        {"c1ccc2cc3ccccc3cc2c1",
         {{"Arom_Fused3", 1}, {"Arom_Bridged", 1}, {"Arom_Polycyclic", 1}, {"Arom_Fused2", 1},
          {"Arom_NaphthaleneL", 0}, {"Arom_AnthraceneL", 0}, {"AromTopo_MaxFused", 2},
          {"AromTopo_FusionDeg", 4.0 / 3.0}}},
        {"c1ccccc1-c1ccccc1",
         {{"Arom_Biphenyl", 1}, {"AromTopo_Bridges", 1}, {"Arom_Isolated", 2}, {"AromConn_Deg1", 0}}},
        // Written aromatic, or left unwritten between aromatic atoms (the
        // parser then makes it aromatic), the joining bond is no biaryl bond.
        {"c1ccccc1:c1ccccc1", {{"Arom_Biphenyl", 0}, {"AromTopo_Bridges", 0}}},
        {"c1ccccc1c1ccccc1", {{"Arom_Biphenyl", 0}, {"Arom_Isolated", 2}}},
        // Charged aromatic atoms; implicit hydrogens are no neighbours.
        {"C[n+]1ccccc1", {{"AromCharge_Sum", 1.0}, {"AromCharge_Pos", 1.0}, {"AromCharge_Neg", 0.0}}},
        {"c1cc[n-]c1", {{"AromCharge_Sum", -1.0}, {"AromCharge_Pos", 0.0}, {"AromCharge_Neg", 1.0}}},
        // Selenium takes its own row, arsenic (a row without values) the defaults.
        {"Cc1cc[se]c1",
         {{"AromPol_Sum", 4 * 1.76 + 3.77}, {"AromIP_Sum", 4 * 11.26 + 9.75}, {"AromEA_Sum", 4 * 1.26 + 2.02},
          {"AromChi_Sum", 5 * 2.55}, {"AromDens_Mass", (4 * 12.011 + 78.96) / (5 * 12.011 + 78.96)}}},
        {"c1cc[as]c1", {{"AromPol_Sum", 5 * 1.76}, {"AromIP_Sum", 5 * 11.26}, {"AromEA_Sum", 5 * 1.26}}},
        // Pyrrole nitrogen: valence 3, two listed neighbours; the rest are carbons.
        {"c1cc[nH]c1", {{"AromEState_Sum", 4 * 1.0 + 2.0 / 3.0}, {"AromEState_Min", 2.0 / 3.0}, {"AromEState_Max", 1.0}}},
        // A ring with a non-aromatic atom is no aromatic ring.
        {"C1=CC=CC1", {{"Arom_Isolated", 0}, {"Arom_AllCarbon", 0}, {"AromPiElec", 0}}},
    };
}

// Each case is parsed fresh and every listed value is compared within 1e-12, enough for rounding
// in sums such as 6 × 11.26. SCOPED_TRACE tags any failure with the SMILES.
TEST_F(Aromatic, WorkedExamples) {
    for (const worked_case &c : worked_cases()) {
        SCOPED_TRACE(c.smiles);
        molecule_ptr mol = parse_expecting_success(c.smiles);
        ASSERT_TRUE(mol);
        for (const named_value &v : c.values) EXPECT_NEAR(value_of(mol.get(), v.name), v.value, 1e-12) << v.name;
    }
}

// Biphenyl's only bond outside a ring is the one joining the rings, so the last bond with in_ring
// 0 is that bond. The test edits it in place and calls aromatic_compute_all directly after each
// edit, expecting every call to reflect the current bond.
TEST_F(Aromatic, JoiningBondFlaggedOrTypedAromaticIsNoBiarylBond) {
    molecule_ptr mol = parse_expecting_success("c1ccccc1-c1ccccc1");
    ASSERT_TRUE(mol);
    int32_t joining = -1;
    for (int32_t b = 0; b < mol->bond_count; ++b)
        if (mol->bonds[b].in_ring == 0) joining = b;
    ASSERT_GE(joining, 0);
    double values[AROMATIC_VALUE_COUNT];
    ASSERT_EQ(aromatic_compute_all(mol.get(), values), AROMATIC_VALUE_COUNT);
    // Slot 10, Arom_Biphenyl, is 1 while the joining bond is a plain single bond.
    EXPECT_EQ(values[10], 1.0);
    // An aromatic flag alone, with the bond type unchanged, is enough to take the bond out of the
    // biaryl count.
    mol->bonds[joining].aromatic = 1;
    ASSERT_EQ(aromatic_compute_all(mol.get(), values), AROMATIC_VALUE_COUNT);
    EXPECT_EQ(values[10], 0.0);
    mol->bonds[joining].aromatic = 0;
    // With the flag cleared again, a BOND_AROMATIC type alone does the same, and slot 52,
    // AromTopo_Bridges, drops to zero with it.
    mol->bonds[joining].type = BOND_AROMATIC;
    ASSERT_EQ(aromatic_compute_all(mol.get(), values), AROMATIC_VALUE_COUNT);
    EXPECT_EQ(values[10], 0.0);
    EXPECT_EQ(values[52], 0.0);
}

TEST_F(Aromatic, WithoutAromaticOrHeavyAtomsEverySlotIsZero) {
    // Covers molecules with no aromatic atoms (ethanol, cyclohexane) and with no heavy atoms. Any
    // string the parser refuses is replaced by an empty molecule_new(0, 0).
    for (const char *smiles : {"CCO", "C1CCCCC1", "[H][H]", "[H]", ""}) {
        SCOPED_TRACE(smiles);
        molecule_ptr mol = test_support::parse(smiles);
        if (!mol) mol.reset(molecule_new(0, 0));
        ASSERT_TRUE(mol);
        for (const char *name : family_names) {
            descriptor_value_t value;
            // A nonzero marker, so a compute that reports success without writing cannot pass the
            // zero check.
            value.i = 0x5A5A;
            ASSERT_EQ(descriptor_compute(mol.get(), name, &value), 0);
            EXPECT_EQ(value.i, 0) << name;  // +0.0: the minimum and maximum too
        }
    }
}

TEST_F(Aromatic, NullArgumentsWriteNothing) {
    molecule_ptr mol = parse_expecting_success("c1ccccc1");
    ASSERT_TRUE(mol);
    expect_null_arguments_refused(mol.get(), family_names);
    double values[AROMATIC_VALUE_COUNT];
    // aromatic_compute_all returns -1 when either the molecule or the output array is null.
    EXPECT_EQ(aromatic_compute_all(nullptr, values), -1);
    EXPECT_EQ(aromatic_compute_all(mol.get(), nullptr), -1);
}

TEST_F(Aromatic, RingsAfterTheFirstThousandAddNothing) {
    // 1001 separate benzene rings, one per fragment. Ring-based counts stop at 1000, while
    // atom-based values cover every atom, so AromPiElec is 1001 × 6 = 6006.
    molecule_ptr mol = parse_expecting_success(pathological::fragments("c1ccccc1", 1001));
    ASSERT_TRUE(mol);
    ASSERT_EQ(mol->ring_count, 1001);
    EXPECT_EQ(value_of(mol.get(), "Arom_Benzene"), 1000.0);
    EXPECT_EQ(value_of(mol.get(), "Arom_Isolated"), 1000.0);
    EXPECT_EQ(value_of(mol.get(), "AromDens_Atoms"), 1.0);  // atoms are not limited
    EXPECT_EQ(value_of(mol.get(), "AromPiElec"), 6006.0);
}

TEST_F(Aromatic, ElementsBeyondTheTablesTakeTheDefaults) {
    molecule_ptr mol = parse_expecting_success("c1ccccc1");
    ASSERT_TRUE(mol);
    // Element numbers including 0, a negative value and 118. For each, the test expects the same
    // sums as six carbons, and AromDens_Mass (slot 24) stays 1.0 because every atom is still
    // aromatic.
    for (int32_t element : {0, 36, 52, 118, -4}) {
        mol->atoms[0].element = element;
        double values[AROMATIC_VALUE_COUNT];
        ASSERT_EQ(aromatic_compute_all(mol.get(), values), AROMATIC_VALUE_COUNT);
        EXPECT_DOUBLE_EQ(values[36], 6 * 2.55) << element;   // electronegativity
        EXPECT_DOUBLE_EQ(values[39], 6 * 1.76) << element;   // polarizability
        EXPECT_DOUBLE_EQ(values[48], 6 * 11.26) << element;  // ionization potential
        EXPECT_DOUBLE_EQ(values[49], 6 * 1.26) << element;   // electron affinity
        EXPECT_DOUBLE_EQ(values[24], 1.0) << element;
    }
}

// count_ring_atoms_of_element reads the ring's first size entries. Pyridine's ring gives 1
// nitrogen and 5 carbons, and a size of 0 or a negative size gives 0. The ring is a copy, so
// changing its size leaves the molecule's own ring untouched.
TEST(CountRingAtomsOfElement, CountsListedEntriesOnly) {
    molecule_ptr mol = parse_expecting_success("c1ccncc1");
    ASSERT_TRUE(mol);
    ring_t ring = mol->rings[0];
    EXPECT_EQ(count_ring_atoms_of_element(mol.get(), &ring, 7), 1);
    EXPECT_EQ(count_ring_atoms_of_element(mol.get(), &ring, 6), 5);
    ring.size = 0;
    EXPECT_EQ(count_ring_atoms_of_element(mol.get(), &ring, 6), 0);
    ring.size = -3;
    EXPECT_EQ(count_ring_atoms_of_element(mol.get(), &ring, 6), 0);
}

// ---------------------------------------------------------------------------
// The per-thread block

TEST_F(Aromatic, BlockServesOnlyTheMoleculeItWasComputedFrom) {
    // a is ethylbenzene with 6 aromatic of 8 heavy atoms, a density of 6/8 = 0.75; b is pyridine,
    // whose atoms are all aromatic.
    molecule_ptr a = parse_expecting_success("c1ccccc1CC");
    molecule_ptr b = parse_expecting_success("c1ccncc1");
    ASSERT_TRUE(a && b);
    const double a_density = 6.0 / 8.0;
    // A second name of the same molecule is answered from the block: a change
    // made behind the library's back does not show.
    EXPECT_EQ(value_of(a.get(), "Arom_Benzene"), 1.0);
    // Marks a side-chain carbon aromatic after a's first value. The next two names are expected to
    // come from the block built before the edit, so the density stays 6/8 and AromTopo_ParaSub
    // stays 0.
    a->atoms[6].aromatic = 1;
    EXPECT_EQ(value_of(a.get(), "AromDens_Atoms"), a_density);
    EXPECT_EQ(value_of(a.get(), "AromTopo_ParaSub"), 0.0);
    a->atoms[6].aromatic = 0;
    // A, B, A: each gets its own values.
    EXPECT_EQ(value_of(b.get(), "AromDens_Atoms"), 1.0);
    // After b has filled the block, a must get 6/8 again rather than b's 1.
    EXPECT_EQ(value_of(a.get(), "AromDens_Atoms"), a_density);
    // A molecule made after A is freed, perhaps at A's address, gets its own.
    a.reset();
    molecule_ptr c = parse_expecting_success("c1ccccc1C");
    ASSERT_TRUE(c);
    EXPECT_EQ(value_of(c.get(), "AromDens_Atoms"), 6.0 / 7.0);
}

TEST_F(Aromatic, ThreadsEachGetTheirOwnMoleculesValues) {
    // Molecule m carries m + 1 side-chain carbons, so its expected density is 6 / (7 + m): 6/7,
    // 6/8, 6/9, 6/10.
    const char *smiles[] = {"c1ccccc1C", "c1ccccc1CC", "c1ccccc1CCC", "c1ccccc1CCCC"};
    std::vector<molecule_ptr> mols;
    for (const char *s : smiles) mols.push_back(parse_expecting_success(s));
    // One counter per thread, each written only by its own thread until the joins.
    std::vector<int> wrong(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                // The molecule shifts every round and differs between threads within a round, so
                // each thread changes molecule on every call and no two threads ask for the same
                // molecule at once.
                const int m = (t + round) % 4;
                descriptor_value_t value{};
                // Exact comparison with no tolerance; a failed compute counts as wrong as well.
                if (descriptor_compute(mols[m].get(), "AromDens_Atoms", &value) != 0 ||
                    value.d != 6.0 / static_cast<double>(7 + m)) {
                    ++wrong[t];
                }
            }
        });
    }
    for (std::thread &t : threads) t.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

// ---------------------------------------------------------------------------
// Fusion from the atom-to-ring index and from the pairwise comparison agree,
// and the descriptors give the values of aromatic_compute_all.

void expect_index_and_pairwise_agree(const molecule_t *mol) {
    atom_ring_index built;
    // Builds the atom-to-ring index for mol. The default-constructed index below stays unbuilt,
    // and aromatic_compute_all_with then takes the pairwise fusion path.
    ASSERT_TRUE(build_atom_ring_index(mol, built));
    const atom_ring_index unbuilt;
    double indexed[AROMATIC_VALUE_COUNT], pairwise[AROMATIC_VALUE_COUNT];
    ASSERT_EQ(aromatic_compute_all_with(mol, built, indexed), AROMATIC_VALUE_COUNT);
    ASSERT_EQ(aromatic_compute_all_with(mol, unbuilt, pairwise), AROMATIC_VALUE_COUNT);
    // Compared bitwise with memcmp, so the two paths must match even in the sign of zero, not just
    // numerically.
    EXPECT_EQ(std::memcmp(indexed, pairwise, sizeof indexed), 0);
    for (int k = 0; k < AROMATIC_VALUE_COUNT; ++k) {
        // Each name fetched through the registry must also bit-match its slot in the indexed
        // array.
        const double single = value_of(mol, family_names[k]);
        EXPECT_EQ(std::memcmp(&single, &indexed[k], sizeof single), 0) << family_names[k];
    }
}

TEST_F(Aromatic, IndexAndPairwiseFusionAgreeOnTheDataSets) {
    for_each_data_set_molecule([](const molecule_t *mol) { expect_index_and_pairwise_agree(mol); });
}

TEST_F(Aromatic, IndexAndPairwiseFusionAgreeOnLargeRingSystems) {
    struct large_case {
        std::string smiles;
        std::vector<named_value> values;
    };
    // Worked numbers: 2000 pyridines joined by biaryl bonds give 1999 joins, all counted by
    // Arom_Biphenyl even though Arom_Isolated stops at 1000. The trailing C gives the last dash a
    // partner. 600 naphthalenes hold 1200 rings, and the first 1000 of them make 500 whole
    // naphthalenes.
    const large_case cases[] = {
        // 16,667 pyridines joined by biaryl bonds; only the first 1,000 rings count.
        // 16,667 pyridines joined by bonds the parser makes aromatic; only
        // the first 1,000 rings count.
        {pathological::repeat("c1ccncc1", 16667),
         {{"Arom_Pyridine", 1000}, {"Arom_Isolated", 1000}, {"Arom_Biphenyl", 0}, {"AromHetero_N", 16667}}},
        {pathological::repeat("c1ccncc1-", 2000) + "C", {{"Arom_Biphenyl", 1999}, {"Arom_Isolated", 1000}}},
        {pathological::repeat("C1CC1", 33334), {{"Arom_Isolated", 0}, {"AromPiElec", 0}}},
        {pathological::repeat("C", 100000), {{"AromDens_Atoms", 0}}},
        // 1,000 fused rings in a row: two ends of degree 1, the rest degree 2.
        {pathological::polyacene(1000),
         {{"Arom_Fused2", 1}, {"Arom_Fused3", 998}, {"Arom_Polycyclic", 998}, {"AromTopo_MaxFused", 2}}},
        // The 1,000th ring's neighbour lies beyond the limit: it ends the run.
        {pathological::polyacene(1200), {{"Arom_Fused2", 1}, {"Arom_Fused3", 998}, {"Arom_Benzene", 1000}}},
        {pathological::fragments("c1ccc2ccccc2c1", 600), {{"Arom_NaphthaleneL", 500}, {"Arom_Fused2", 500}}},
    };
    for (const large_case &c : cases) {
        // Only the first 24 characters go into the trace, since these SMILES run to many thousands
        // of characters.
        SCOPED_TRACE(c.smiles.substr(0, 24));
        molecule_ptr mol = parse_expecting_success(c.smiles);
        ASSERT_TRUE(mol);
        expect_index_and_pairwise_agree(mol.get());
        // Exact equality, since every value listed here is a count.
        for (const named_value &v : c.values) EXPECT_EQ(value_of(mol.get(), v.name), v.value) << v.name;
    }
}

TEST_F(Aromatic, AllAtOnceMatchesSingleValuesOnTheDataSets) {
    for_each_data_set_molecule([](const molecule_t *mol) { expect_all_at_once_matches_single(mol, family_names); });
}

}  // namespace
