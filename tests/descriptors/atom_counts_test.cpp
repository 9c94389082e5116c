// Element and atom counts: registration, worked examples, hand-built records
// that no SMILES produces, and the batch routine against the single-value
// path over many molecules.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/molecule.h"
#include "descriptors/families.h"
#include "descriptors/registry/registry.h"
#include "zaret.h"

namespace {

// Batch slot k serves this name; slot 82 serves none.
const std::array<const char *, 83> batch_slot_names = {
    "CarbonCount", "HydrogenCount", "OxygenCount", "NitrogenCount", "PhosphorusCount",
    "SulfurCount", "ChlorineCount", "BromineCount", "IodineCount", "FluorineCount",
    "HeteroatomCount", "HalogenCount", "AtomCount", "HeavyAtomCount", "AromaticAtomCount",
    "SP3CarbonCount", "SP2CarbonCount", "SPCarbonCount", "TotalBondCount", "SingleBondCount",
    "DoubleBondCount", "TripleBondCount", "AromaticBondCount", "RingBondCount", "RotatableBondCount",
    "RingCount", "AromaticRingCount", "AliphaticRingCount", "HeterocycleCount", "AromaticHeterocycleCount",
    "Ring3Count", "Ring4Count", "Ring5Count", "Ring6Count", "LargeRingCount",
    "RingAtomCount", "ChainAtomCount", "TerminalAtomCount", "BranchPointCount", "QuaternaryCarbonCount",
    "BridgeheadAtomCount", "SpiroAtomCount", "HBondDonorCount", "HBondAcceptorCount", "FormalChargeCount",
    "PositiveChargeCount", "NegativeChargeCount", "NetCharge", "ChiralCenterCount", "StereoDoubleBondCount",
    "FragmentCount", "UnsaturationCount", "PrimaryAmineCount", "SecondaryAmineCount", "TertiaryAmineCount",
    "AromaticNitrogenCount", "HydroxylCount", "CarbonylCount", "CarboxylCount", "EtherCount",
    "EsterCount", "AmideCount", "NitrileCount", "NitroCount", "ThiolCount",
    "SulfoneCount", "MethylCount", "MethyleneCount", "MethineCount", "AliphaticCarbonCount",
    "AromaticCarbonCount", "Aromatic5RingCount", "Aromatic6RingCount", "SaturatedRingCount", "CarbocycleCount",
    "Degree2AtomCount", "Degree3AtomCount", "Degree4AtomCount", "PolarAtomCount", "AcidicProtonCount",
    "ExplicitHCount", "ConjugatedAtomCount", nullptr,
};
// The family's records are the first 190 in the registry: 118 element counts followed by 72 other
// counts.
constexpr int FAMILY_SIZE = 190;
// Batch slot 82 has no descriptor. slot_of stops before it, and the batch tests expect it to hold
// 0.
constexpr int UNUSED_SLOT = 82;

// Linear search of the 82 named slots. Returns -1 for a family name with no batch slot, such as
// HeliumCount, whose value is then checked only through descriptor_compute.
int slot_of(const std::string &name) {
    for (int k = 0; k < UNUSED_SLOT; ++k) {
        if (name == batch_slot_names[k]) return k;
    }
    return -1;
}

struct molecule_deleter {
    // Lets molecule_ptr release molecules through molecule_free.
    void operator()(molecule_t *mol) const { molecule_free(mol); }
};
using molecule_ptr = std::unique_ptr<molecule_t, molecule_deleter>;

molecule_ptr parse(const std::string &smiles) {
    // The 256-byte error buffer receives the parser's message, which is discarded; callers treat a
    // null result as a parse failure.
    char message[256] = "";
    return molecule_ptr(smiles_to_molecule(smiles.c_str(), message, sizeof message));
}

int64_t compute(const molecule_t *mol, const char *name) {
    descriptor_value_t value;
    // INT64_MIN is no possible count, so a compute that reports success without writing shows up
    // as a mismatch.
    value.i = INT64_MIN;
    EXPECT_EQ(descriptor_compute(mol, name, &value), 0) << name;
    return value.i;
}

// Hand-built molecules: atoms with given fields, bonds through molecule_add_bond.
struct atom_spec {
    int32_t element;
    // build copies h_count into explicit_h as well.
    int32_t h_count;
    int32_t formal_charge = 0;
    uint8_t aromatic = 0;
    // Stays zero unless a test sets it, independent of any ring records added later by add_ring.
    int32_t ring_count = 0;
};
struct bond_spec {
    int32_t a, b, type;
};

// Reserves all atoms, then zeroes each record and writes it directly into the array, so any field
// not in atom_spec starts at 0. canon_rank is set to -1 and both indices to the atom's position.
// Bonds go through molecule_add_bond, and components are found last so FragmentCount sees the real
// fragments. Any failing step returns nullptr, which every caller checks.
molecule_ptr build(const std::vector<atom_spec> &atoms, const std::vector<bond_spec> &bonds) {
    molecule_ptr mol(molecule_new(0, 0));
    if (!mol || molecule_reserve_atoms(mol.get(), static_cast<int32_t>(atoms.size())) != 0) return nullptr;
    for (const atom_spec &given : atoms) {
        atom_t &atom = mol->atoms[mol->atom_count];
        std::memset(&atom, 0, sizeof atom);
        atom.element = given.element;
        atom.h_count = given.h_count;
        atom.explicit_h = given.h_count;
        atom.formal_charge = given.formal_charge;
        atom.aromatic = given.aromatic;
        atom.ring_count = given.ring_count;
        atom.canon_rank = -1;
        // Atoms are numbered in the order given, and bond_spec's a and b refer to those numbers.
        atom.index = mol->atom_count;
        atom.input_index = mol->atom_count;
        ++mol->atom_count;
    }
    for (const bond_spec &bond : bonds) {
        if (molecule_add_bond(mol.get(), bond.a, bond.b, bond.type) < 0) return nullptr;
    }
    // Without this step the molecule looks like the one in ComponentsNeverComputedGiveOneFragment,
    // which is counted as a single fragment.
    if (molecule_find_components(mol.get()) != 0) return nullptr;
    return mol;
}

// Adds a ring record with the given atoms and bond entries (any value, -1 included).
void add_ring(molecule_t *mol, const std::vector<int32_t> &atoms, const std::vector<int32_t> &bonds, bool aromatic) {
    // Makes room for one more ring record before it is written at index ring_count.
    ASSERT_EQ(molecule_reserve_rings(mol, mol->ring_count + 1), 0);
    ring_t &ring = mol->rings[mol->ring_count];
    std::memset(&ring, 0, sizeof ring);
    // Atom and bond entries are copied as given, with nothing checked against the molecule. This
    // lets a test list -1 or leave out the bond that closes the ring.
    for (size_t i = 0; i < atoms.size(); ++i) ring.atoms[i] = atoms[i];
    for (size_t i = 0; i < bonds.size(); ++i) ring.bonds[i] = bonds[i];
    // The ring size comes from the atom list alone; the bond list may be shorter or hold -1.
    ring.size = static_cast<int32_t>(atoms.size());
    ring.aromatic = aromatic ? 1 : 0;
    ring.index = mol->ring_count;
    ++mol->ring_count;
    mol->rings_perceived = 1;
}

// The batch values of a molecule; slots 83.. keep a marker so that a write
// past slot 82 shows.
constexpr int64_t UNTOUCHED = 0x5A5A5A5A5A5A5A5A;
// Every slot is set to UNTOUCHED before the call, and the batch routine must report 83 values.
// Slots 0 to 82 are therefore written and anything from 83 on keeps the marker.
std::array<descriptor_value_t, DESCRIPTOR_BATCH_SIZE> batch_of(const molecule_t *mol) {
    std::array<descriptor_value_t, DESCRIPTOR_BATCH_SIZE> values;
    for (descriptor_value_t &v : values) v.i = UNTOUCHED;
    EXPECT_EQ(atom_count_descriptors_compute_batch(mol, values.data()), 83);
    return values;
}

class AtomCounts : public ::testing::Test {
protected:
    // Fills the registry once before the suite's first test.
    static void SetUpTestSuite() { descriptors_init(); }
};

// ---------------------------------------------------------------------------
// Registration

TEST_F(AtomCounts, FamilyHoldsTheFirst190RecordsAsIntegerCountsOfCategory0) {
    // The buffer holds exactly the family, and a return of 190 shows descriptor_get_all filled it
    // from the first record on.
    const descriptor_def_t *defs[FAMILY_SIZE] = {};
    ASSERT_EQ(descriptor_get_all(defs, FAMILY_SIZE), FAMILY_SIZE);
    struct case_t {
        const char *name;
        int record;
    };
    // Element counts take records 0 to 117, from CarbonCount to OganessonCount, with the ten
    // common elements first (HeliumCount is record 10). The other counts start at record 118.
    const case_t cases[] = {
        {"CarbonCount", 0},          {"FluorineCount", 9},     {"HeliumCount", 10},
        {"OganessonCount", 117},     {"HeteroatomCount", 118}, {"AromaticRingCount", 134},
        {"Ring3Count", 138},         {"BridgeheadAtomCount", 148}, {"SpiroAtomCount", 149},
        {"ConjugatedAtomCount", 189},
    };
    for (const case_t &c : cases) {
        EXPECT_STREQ(defs[c.record]->name, c.name);
        // descriptor_get must return the very same record, not an equal copy.
        EXPECT_EQ(descriptor_get(c.name), defs[c.record]) << c.name;
    }
    for (int r = 0; r < FAMILY_SIZE; ++r) {
        EXPECT_EQ(defs[r]->category, 0) << defs[r]->name;
        EXPECT_EQ(defs[r]->value_type, DESC_VALUE_INT) << defs[r]->name;
        EXPECT_GT(std::strlen(defs[r]->description), 0u) << defs[r]->name;
        EXPECT_LE(std::strlen(defs[r]->description), 46u) << defs[r]->name;
        EXPECT_LE(std::strlen(defs[r]->name), 24u) << defs[r]->name;
    }
    // Slots 0-9 are records 0-9 and slots 10-81 records 118-189.
    for (int k = 0; k < UNUSED_SLOT; ++k) {
        // For example, slot 24, RotatableBondCount, is record 24 + 108 = 132, and slot 81,
        // ConjugatedAtomCount, is record 189.
        EXPECT_STREQ(defs[k < 10 ? k : k + 108]->name, batch_slot_names[k]);
    }
}

TEST_F(AtomCounts, ElementCountsAreDescribedByTheirElementName) {
    const descriptor_def_t *defs[118] = {};
    ASSERT_EQ(descriptor_get_all(defs, 118), 118);
    // For each of the 118 element records, the name minus its Count suffix, lowercased, must
    // appear in the description. For example, NeodymiumCount gives "Number of neodymium atoms";
    // only hydrogen's description mentions explicit and implicit atoms.
    for (const descriptor_def_t *def : defs) {
        std::string element(def->name);
        ASSERT_GT(element.size(), 5u);
        ASSERT_EQ(element.substr(element.size() - 5), "Count");
        element.resize(element.size() - 5);
        for (char &ch : element) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const std::string expected = element == "hydrogen" ? "Number of hydrogen atoms (explicit + implicit)"
                                                           : "Number of " + element + " atoms";
        EXPECT_EQ(def->description, expected);
    }
    // Aluminum keeps that spelling in both the name and the description.
    EXPECT_STREQ(descriptor_get("AluminumCount")->description, "Number of aluminum atoms");
    EXPECT_STREQ(descriptor_get("NetCharge")->description, "Sum of formal charges");
}

// Applies FNV-1a to the name's lowercased bytes and keeps the low 12 bits (0 to 4095). The test
// takes this as the slot a name hashes to first.
uint32_t home_slot(const char *name) {
    uint32_t h = 0x811C9DC5u;
    for (const char *p = name; *p != '\0'; ++p) {
        h = (h ^ static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(*p)))) * 0x01000193u;
    }
    return h & 0xFFFu;
}

TEST_F(AtomCounts, NamesSharingAHomeSlotAreAllFound) {
    // Each pair hashes to the same 12-bit slot, so at least one name of each pair must be found
    // past its home slot.
    const std::pair<const char *, const char *> pairs[] = {
        {"NeodymiumCount", "FleroviumCount"},
        {"CesiumCount", "TennessineCount"},
        {"ScandiumCount", "BranchPointCount"},
    };
    for (const auto &[first, second] : pairs) {
        EXPECT_EQ(home_slot(first), home_slot(second)) << first << " " << second;
        for (const char *name : {first, second}) {
            const descriptor_def_t *def = descriptor_get(name);
            ASSERT_NE(def, nullptr) << name;
            EXPECT_STREQ(def->name, name);
        }
    }
    // Lookup ignores case, so both spellings must reach the same record.
    EXPECT_EQ(descriptor_get("carboncount"), descriptor_get("CARBONCOUNT"));
}

// ---------------------------------------------------------------------------
// Worked examples, through descriptor_compute and, for names with a slot,
// through the batch routine.

struct example {
    const char *smiles;
    const char *name;
    int64_t expected;
};

// Worked numbers for UnsaturationCount, which for these hydrocarbons equals C − H/2 + 1: methane
// gives 1 − 2 + 1 = 0, two methanes 2 − 4 + 1 = −1 and benzene 6 − 3 + 1 = 4. Explicit hydrogen
// atoms count toward HydrogenCount and ExplicitHCount but not AtomCount. "*" counts as a heavy
// atom and a heteroatom. The uncharged CN(=O)=O is expected not to count as nitro.
const example examples[] = {
    {"[H]C([H])([H])[H]", "HydrogenCount", 4},
    {"[H]C([H])([H])[H]", "ExplicitHCount", 4},
    {"[H]C([H])([H])[H]", "HeavyAtomCount", 1},
    {"[H]C([H])([H])[H]", "AtomCount", 1},
    {"[H]C([H])([H])[H]", "MethylCount", 0},
    {"[H]C([H])([H])[H]", "TerminalAtomCount", 0},
    {"C", "HydrogenCount", 4},
    {"C", "ExplicitHCount", 0},
    {"C", "UnsaturationCount", 0},
    {"C.C", "UnsaturationCount", -1},
    {"C.C", "FragmentCount", 2},
    {"[NH4+]", "UnsaturationCount", 0},
    {"c1ccccc1", "AromaticBondCount", 6},
    {"c1ccccc1", "AromaticAtomCount", 6},
    {"c1ccccc1", "DoubleBondCount", 0},
    {"c1ccccc1", "SingleBondCount", 0},
    {"c1ccccc1", "SP2CarbonCount", 6},
    {"c1ccccc1", "AromaticRingCount", 1},
    {"c1ccccc1", "Aromatic6RingCount", 1},
    {"c1ccccc1", "HydrogenCount", 6},
    {"c1ccccc1", "UnsaturationCount", 4},
    // The Kekulé form: its ring bonds become aromatic by type, not by flag.
    {"C1=C-C=C-C=C1", "AromaticBondCount", 0},
    {"C1=C-C=C-C=C1", "AromaticAtomCount", 6},
    {"C1=C-C=C-C=C1", "DoubleBondCount", 0},
    {"C1=C-C=C-C=C1", "SingleBondCount", 0},
    {"C1=C-C=C-C=C1", "SP2CarbonCount", 6},
    {"C1=C-C=C-C=C1", "AromaticRingCount", 1},
    {"C1=C-C=C-C=C1", "Aromatic6RingCount", 1},
    {"C1=C-C=C-C=C1", "HydrogenCount", 6},
    {"C1=C-C=C-C=C1", "UnsaturationCount", 4},
    {"*", "HeteroatomCount", 1},
    {"*", "HeavyAtomCount", 1},
    {"OC(=O)C", "CarboxylCount", 1},
    {"OC(=O)C", "CarbonylCount", 1},
    {"OC(=O)C", "HydroxylCount", 1},
    {"OC(=O)C", "EtherCount", 0},
    {"OC(=O)C", "EsterCount", 0},
    {"OC(=O)C", "HBondDonorCount", 1},
    {"OC(=O)C", "HBondAcceptorCount", 2},
    {"OC(=O)C", "AcidicProtonCount", 1},
    {"COC(C)=O", "EsterCount", 1},
    {"COC(C)=O", "EtherCount", 1},
    {"COC(C)=O", "CarboxylCount", 0},
    {"COC(C)=O", "RotatableBondCount", 1},
    {"NC(C)=O", "AmideCount", 1},
    {"NC(C)=O", "PrimaryAmineCount", 1},
    {"C[N+](=O)[O-]", "NitroCount", 1},
    {"C[N+](=O)[O-]", "PositiveChargeCount", 1},
    {"C[N+](=O)[O-]", "NegativeChargeCount", 1},
    {"C[N+](=O)[O-]", "NetCharge", 0},
    {"C[N+](=O)[O-]", "FormalChargeCount", 2},
    {"CN(=O)=O", "NitroCount", 0},
    {"CS(=O)(=O)C", "SulfoneCount", 1},
    {"C1CCC2(C1)CCCC2", "SpiroAtomCount", 1},
    {"C1CCC2(C1)CCCC2", "BridgeheadAtomCount", 1},
    {"C1CCC2(C1)CCCC2", "RingCount", 2},
    {"CCCC", "RotatableBondCount", 1},
    {"CCCC", "TerminalAtomCount", 2},
    {"CCC", "RotatableBondCount", 0},
    {"F/C=C/F", "StereoDoubleBondCount", 0},
    {"C[C@H](C)C", "ChiralCenterCount", 1},  // a mark on an atom that is no stereocentre
    {"N[C@@H](C)C(=O)O", "ChiralCenterCount", 1},
};

TEST_F(AtomCounts, WorkedExamplesHoldOnBothPaths) {
    // Every example goes through descriptor_compute. Names with a batch slot are also checked in a
    // freshly computed batch.
    for (const example &e : examples) {
        SCOPED_TRACE(std::string(e.smiles) + " " + e.name);
        molecule_ptr mol = parse(e.smiles);
        ASSERT_NE(mol, nullptr);
        EXPECT_EQ(compute(mol.get(), e.name), e.expected);
        const int slot = slot_of(e.name);
        if (slot >= 0) {
            EXPECT_EQ(batch_of(mol.get())[slot].i, e.expected);
        }
    }
}

TEST_F(AtomCounts, SlotNumbersOfTheWorkedExamples) {
    // Pins the positions in batch_slot_names that the worked examples depend on, so a shift in
    // that list fails here by name.
    const std::pair<int, const char *> slots[] = {
        {1, "HydrogenCount"},     {14, "AromaticAtomCount"}, {22, "AromaticBondCount"}, {24, "RotatableBondCount"},
        {37, "TerminalAtomCount"}, {50, "FragmentCount"},    {51, "UnsaturationCount"}, {52, "PrimaryAmineCount"},
        {56, "HydroxylCount"},    {58, "CarboxylCount"},     {59, "EtherCount"},        {60, "EsterCount"},
        {61, "AmideCount"},       {63, "NitroCount"},        {65, "SulfoneCount"},      {66, "MethylCount"},
        {80, "ExplicitHCount"},
    };
    for (const auto &[slot, name] : slots) EXPECT_EQ(slot_of(name), slot) << name;
}

TEST_F(AtomCounts, StarAtomHasNoElementCount) {
    // A lone "*" must give 0 for all 118 element counts, though the examples above count it as a
    // heavy atom and a heteroatom.
    molecule_ptr mol = parse("*");
    ASSERT_NE(mol, nullptr);
    const descriptor_def_t *defs[118] = {};
    ASSERT_EQ(descriptor_get_all(defs, 118), 118);
    for (const descriptor_def_t *def : defs) EXPECT_EQ(compute(mol.get(), def->name), 0) << def->name;
}

TEST_F(AtomCounts, MoleculeWithoutAtomsGivesZeroButOneUnsaturation) {
    // An empty molecule gives 0 everywhere except UnsaturationCount, which is 0 − 0 + 1 = 1 and
    // sits in slot 51.
    molecule_ptr mol(molecule_new(0, 0));
    ASSERT_NE(mol, nullptr);
    const descriptor_def_t *defs[FAMILY_SIZE] = {};
    ASSERT_EQ(descriptor_get_all(defs, FAMILY_SIZE), FAMILY_SIZE);
    for (const descriptor_def_t *def : defs) {
        const int64_t expected = std::strcmp(def->name, "UnsaturationCount") == 0 ? 1 : 0;
        EXPECT_EQ(compute(mol.get(), def->name), expected) << def->name;
    }
    const auto batch = batch_of(mol.get());
    for (int k = 0; k <= UNUSED_SLOT; ++k) EXPECT_EQ(batch[k].i, k == 51 ? 1 : 0) << "slot " << k;
    for (int k = 83; k < DESCRIPTOR_BATCH_SIZE; ++k) EXPECT_EQ(batch[k].i, UNTOUCHED) << "slot " << k;
}

TEST_F(AtomCounts, NullArgumentsWriteNothing) {
    // Neither a null molecule nor a null output may cause a write. Each compute returns -1 and the
    // marker survives, and the batch routine behaves the same way.
    molecule_ptr mol = parse("CCO");
    ASSERT_NE(mol, nullptr);
    const descriptor_def_t *defs[FAMILY_SIZE] = {};
    ASSERT_EQ(descriptor_get_all(defs, FAMILY_SIZE), FAMILY_SIZE);
    for (const descriptor_def_t *def : defs) {
        descriptor_value_t value;
        value.i = UNTOUCHED;
        EXPECT_EQ(def->compute(nullptr, &value), -1) << def->name;
        EXPECT_EQ(value.i, UNTOUCHED) << def->name;
        EXPECT_EQ(def->compute(mol.get(), nullptr), -1) << def->name;
    }
    std::array<descriptor_value_t, DESCRIPTOR_BATCH_SIZE> values;
    for (descriptor_value_t &v : values) v.i = UNTOUCHED;
    EXPECT_EQ(atom_count_descriptors_compute_batch(nullptr, values.data()), -1);
    for (const descriptor_value_t &v : values) EXPECT_EQ(v.i, UNTOUCHED);
    EXPECT_EQ(atom_count_descriptors_compute_batch(mol.get(), nullptr), -1);
}

// ---------------------------------------------------------------------------
// Records no SMILES produces.

// Expects every slot of the molecule to agree with its compute function and
// the named values to be as given.
void expect_counts(const molecule_t *mol, const std::vector<std::pair<const char *, int64_t>> &expected) {
    // Every name in expected must have a batch slot, since slot_of's result indexes the batch
    // directly.
    const auto batch = batch_of(mol);
    for (const auto &[name, value] : expected) {
        EXPECT_EQ(compute(mol, name), value) << name;
        EXPECT_EQ(batch[slot_of(name)].i, value) << name;
    }
    // Beyond the named values, all 82 named slots must equal their own descriptor computed through
    // descriptor_compute.
    for (int k = 0; k < UNUSED_SLOT; ++k) EXPECT_EQ(batch[k].i, compute(mol, batch_slot_names[k])) << k;
}

TEST_F(AtomCounts, RingBondEntryOfMinusOneIsNoBond) {
    // A four-membered carbon ring whose record lists no bond between its last
    // and first atom; bond 0 (outside the ring) is double, so reading -1 as a
    // bond index would be caught either way.
    molecule_ptr mol = build({{6, 2}, {6, 1}, {6, 2}, {6, 2}, {6, 2}},
                             {{4, 1, BOND_SINGLE}, {0, 1, BOND_SINGLE}, {1, 2, BOND_SINGLE}, {2, 3, BOND_SINGLE}});
    ASSERT_NE(mol, nullptr);
    // Bonds are numbered as given: bond 0 is 4–1 outside the ring, bonds 1, 2 and 3 are 0–1, 1–2
    // and 2–3, and no bond joins 3 and 0.
    mol->bonds[0].type = BOND_DOUBLE;
    add_ring(mol.get(), {0, 1, 2, 3}, {1, 2, 3, -1}, false);
    // The ring's listed bonds 1, 2 and 3 are single, so it is saturated, a carbocycle and
    // four-membered.
    expect_counts(mol.get(), {{"SaturatedRingCount", 1}, {"CarbocycleCount", 1}, {"Ring4Count", 1}});

    // The same ring with a double bond among its listed entries is not saturated.
    mol->bonds[2].type = BOND_DOUBLE;
    expect_counts(mol.get(), {{"SaturatedRingCount", 0}, {"Ring4Count", 1}, {"AliphaticRingCount", 1}});

    // An aromatic ring record is never saturated, double bonds or not.
    molecule_ptr flat = build({{6, 1}, {6, 1}, {6, 1}}, {{0, 1, BOND_SINGLE}, {1, 2, BOND_SINGLE}});
    ASSERT_NE(flat, nullptr);
    // atom_spec leaves every atom's aromatic flag at 0 and the bonds are single, so the record's
    // flag is the only aromatic marker. Its three atoms make it a three-membered ring, not a
    // five-membered one.
    add_ring(flat.get(), {0, 1, 2}, {0, 1, -1}, true);
    expect_counts(flat.get(), {{"SaturatedRingCount", 0}, {"AromaticRingCount", 1}, {"Ring3Count", 1},
                               {"Aromatic5RingCount", 0}});
}

TEST_F(AtomCounts, StereoFieldAndExplicitSingleBonds) {
    // C=C with an E/Z value in the record, and C-C bonds of type 7, which
    // count as single bonds but never as rotatable ones.
    molecule_ptr mol = build({{6, 3}, {6, 2}, {6, 2}, {6, 3}, {6, 1}, {6, 2}},
                             {{0, 1, BOND_EXPLICIT_SINGLE}, {1, 2, BOND_EXPLICIT_SINGLE}, {2, 3, BOND_SINGLE},
                              {4, 5, BOND_DOUBLE}});
    ASSERT_NE(mol, nullptr);
    // Atoms 0 to 3 form a chain and atoms 4–5 a separate C=C, hence two fragments; bond 3 is that
    // double bond. SingleBondCount 3 is the two type-7 bonds plus the plain 2–3 bond. The only
    // bond between two non-terminal atoms, 1–2, is type 7, so nothing is rotatable.
    mol->bonds[3].stereo = 1;
    expect_counts(mol.get(), {{"StereoDoubleBondCount", 1}, {"SingleBondCount", 3}, {"RotatableBondCount", 0},
                              {"DoubleBondCount", 1}, {"FragmentCount", 2}});
    // A stereo value on a bond of any type counts.
    mol->bonds[2].stereo = 2;
    expect_counts(mol.get(), {{"StereoDoubleBondCount", 2}});
}

TEST_F(AtomCounts, AromaticFlagsAndTypesAreReadSeparately) {
    // Bond created aromatic then retyped single: flag cleared, atoms stay aromatic.
    molecule_ptr mol = build({{6, 1}, {7, 0}}, {{0, 1, BOND_AROMATIC}});
    ASSERT_NE(mol, nullptr);
    // The test expects 0, the index of the existing bond, for the same atom pair. The atoms were
    // built with aromatic 0, so their aromatic flags come from the bond first added as
    // BOND_AROMATIC.
    ASSERT_EQ(molecule_add_bond(mol.get(), 0, 1, BOND_SINGLE), 0);
    expect_counts(mol.get(), {{"AromaticBondCount", 0}, {"AromaticAtomCount", 2}, {"AromaticNitrogenCount", 1},
                              {"SingleBondCount", 1}, {"ConjugatedAtomCount", 2}, {"SP2CarbonCount", 1}});
    // A bond of type 8 is aromatic by flag and no single bond.
    molecule_ptr explicit_aromatic = build({{6, 1}, {6, 1}}, {{0, 1, BOND_EXPLICIT_AROMATIC}});
    ASSERT_NE(explicit_aromatic, nullptr);
    expect_counts(explicit_aromatic.get(), {{"AromaticBondCount", 1}, {"SingleBondCount", 0}});
}

TEST_F(AtomCounts, OnlyListedNeighboursCount) {
    // An oxygen with eleven bonds lists ten (the methyl carbons); the hydrogen
    // on the eleventh bond lists the oxygen, but the oxygen does not list it.
    std::vector<atom_spec> atoms = {{8, 0}};
    std::vector<bond_spec> bonds;
    for (int32_t k = 1; k <= 10; ++k) {
        atoms.push_back({6, 3});
        bonds.push_back({0, k, BOND_SINGLE});
    }
    atoms.push_back({1, 0});
    bonds.push_back({0, 11, BOND_SINGLE});
    molecule_ptr mol = build(atoms, bonds);
    ASSERT_NE(mol, nullptr);
    // The oxygen's neighbour list is full at MAX_NEIGHBORS, ten here, while the bond list still
    // holds all eleven bonds.
    ASSERT_EQ(mol->atoms[0].degree, MAX_NEIGHBORS);
    // Worked numbers: the bond list has 11 bonds. Hydrogens are 10 × 3 implicit on the methyls
    // plus the one hydrogen atom, 31 in all. The oxygen has no hydrogen and does not list the
    // hydrogen atom, so it gives no donor, hydroxyl or acidic proton. The ten methyls are the
    // terminal atoms and the oxygen is the one branch point.
    expect_counts(mol.get(), {{"TotalBondCount", 11}, {"SingleBondCount", 11}, {"HBondDonorCount", 0},
                              {"AcidicProtonCount", 0}, {"HydroxylCount", 0}, {"TerminalAtomCount", 10},
                              {"MethylCount", 10}, {"BranchPointCount", 1}, {"ExplicitHCount", 1},
                              {"HydrogenCount", 31}, {"RotatableBondCount", 0}});
}

TEST_F(AtomCounts, ComponentsNeverComputedGiveOneFragment) {
    // A molecule filled by hand without molecule_find_components: two unbonded carbons with four
    // hydrogens each.
    molecule_ptr mol(molecule_new(0, 0));
    ASSERT_NE(mol, nullptr);
    ASSERT_EQ(molecule_reserve_atoms(mol.get(), 2), 0);
    for (int i = 0; i < 2; ++i) {
        std::memset(&mol->atoms[i], 0, sizeof(atom_t));
        mol->atoms[i].element = 6;
        mol->atoms[i].h_count = 4;
        mol->atoms[i].index = i;
    }
    mol->atom_count = 2;
    // FragmentCount must be 1 without component data. UnsaturationCount is 2 − 8/2 + 1 = −1.
    expect_counts(mol.get(), {{"FragmentCount", 1}, {"UnsaturationCount", -1}});
}

// ---------------------------------------------------------------------------
// Batch against single values, and all-at-once against one at a time.

// Expects every batch slot to hold its own descriptor's value and every
// entry of descriptors_compute_all to equal descriptor_compute for its name.
void expect_paths_agree(const molecule_t *mol, bool whole_registry) {
    // The batch is computed once per call, and each named slot is compared with its descriptor's
    // compute function, called directly rather than through descriptor_compute.
    const auto batch = batch_of(mol);
    for (int k = 0; k < UNUSED_SLOT; ++k) {
        descriptor_value_t single;
        ASSERT_EQ(descriptor_get(batch_slot_names[k])->compute(mol, &single), 0);
        EXPECT_EQ(batch[k].i, single.i) << batch_slot_names[k];
    }
    // The unnamed slot must be written as 0, and nothing past it may be written.
    EXPECT_EQ(batch[UNUSED_SLOT].i, 0);
    for (int k = 83; k < DESCRIPTOR_BATCH_SIZE; ++k) EXPECT_EQ(batch[k].i, UNTOUCHED);
    if (!whole_registry) return;

    // Static, so the capacity-sized buffers are allocated once and reused for every molecule.
    static std::vector<const char *> names(DESCRIPTOR_REGISTRY_CAPACITY);
    static std::vector<descriptor_value_t> values(DESCRIPTOR_REGISTRY_CAPACITY);
    // Returns how many names and values it wrote; the family alone accounts for 190.
    const int written = descriptors_compute_all(mol, names.data(), values.data(), DESCRIPTOR_REGISTRY_CAPACITY);
    ASSERT_GE(written, FAMILY_SIZE);
    const descriptor_def_t *defs[FAMILY_SIZE] = {};
    ASSERT_EQ(descriptor_get_all(defs, FAMILY_SIZE), FAMILY_SIZE);
    // Pointer equality with the registry's own name strings, record by record, for the family's
    // 190 records.
    for (int r = 0; r < FAMILY_SIZE; ++r) EXPECT_EQ(names[r], defs[r]->name);  // every count succeeds
    for (int k = 0; k < written; ++k) {
        descriptor_value_t single;
        // Zeroed first so that the bitwise comparison below covers the whole value. This tells
        // apart results that are numerically equal, such as +0.0 and -0.0.
        std::memset(&single, 0, sizeof single);
        ASSERT_EQ(descriptor_compute(mol, names[k], &single), 0) << names[k];
        EXPECT_EQ(std::memcmp(&single, &values[k], sizeof single), 0) << names[k];
    }
}

// Aromatic and Kekulé forms, charges, bracket and explicit hydrogens, "*",
// several fragments, spiro, bridged and fused rings, metals and crowded atoms.
const char *const varied_smiles[] = {
    "C", "CC", "CCO", "CCCC", "CCC", "CC(C)C", "CC(C)(C)C", "CCCCCCCCCCCCCCCCCCCC", "C=C", "C#C", "C=C=C",
    "CC=CC", "C=CC=C", "C=CC#N", "C#CC#C", "N#N", "CC#N", "O", "N", "S", "P", "Cl", "Br", "I", "F",
    "c1ccccc1", "C1=CC=CC=C1", "C1=C-C=C-C=C1", "c1ccncc1", "C1=CC=NC=C1", "c1ccc2ccccc2c1",
    "C1=CC2=CC=CC=C2C=C1", "c1ccc2c(c1)ccc1ccccc12", "c1cc2ccc3cccc4ccc(c1)c2c34", "c1ccc2cccc2cc1",
    "c1cc[nH]c1", "[nH]1cccc1", "c1ccoc1", "c1ccsc1", "o1cccc1", "c1ccc2[nH]ccc2c1", "c1cnc[nH]1",
    "c1ncncn1", "n1ccccc1", "c1ccc2ncccc2c1", "c1ccc2c(c1)oc1ccccc12", "[se]1cccc1", "c1cc[cH-]c1",
    "[cH+]1cccccc1", "C1=CC=CC=CC=C1", "c1ccc(cc1)-c1ccccc1", "c1ccc(cc1)c1ccccc1", "C(c1ccccc1)(c1ccccc1)c1ccccc1",
    "Cn1cnc2c1c(=O)n(C)c(=O)n2C", "CN1C=NC2=C1C(=O)N(C)C(=O)N2C", "CC(=O)Oc1ccccc1C(=O)O",
    "CC(=O)OC1=CC=CC=C1C(=O)O", "CC(C)Cc1ccc(cc1)C(C)C(=O)O", "O=C(O)c1ccccc1O", "c1ccc(N)cc1", "Nc1ccccc1",
    "c1ccc(O)cc1", "c1ccc(S)cc1", "c1ccc(cc1)[N+](=O)[O-]", "O=[N+]([O-])c1ccccc1", "B(O)(O)c1ccccc1",
    "OS(=O)(=O)c1ccccc1", "Cc1ccccc1", "Clc1ccc(Cl)cc1", "FC(F)(F)c1ccccc1",
    "C1CC1", "C1CCC1", "C1CCCC1", "C1CCCCC1", "C1CCCCCC1", "C1CCCCCCC1", "C1CCCCCCCCCCC1",
    "C1CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC1", "C%10CCCCC%10", "C1CCC2(C1)CCCC2", "C1CC12CC2", "C1CCC2(CC1)CCCCC2",
    "C1CC2CCC1C2", "C1CC2CCC1CC2", "C1C2CC3CC1CC(C2)C3", "C12C3C4C1C5C2C3C45", "C1CCC2CCCCC2C1",
    "c1ccc2c(c1)CCC2", "C1Cc2ccccc2C1", "c1ccc2c(c1)CCCC2", "C12=CC=CC=C1CCC2", "CC12CCC3c4ccc(O)cc4CCC3C1CCC2O",
    "C1CCOC1", "C1COCCO1", "O1CCOCC1", "C1CCNCC1", "C1CNCCN1", "C1CCSC1", "O=C1CCCCC1", "O=C1CCCCCN1",
    "O=C1OCCC1", "C1CC(=O)OC1", "O=C1NC(=O)C=C1", "C1=CCC=CC1", "C1=CCCCC1", "C1CC=CC1",
    "[H]C([H])([H])[H]", "[H][H]", "[H]", "[2H]C", "[13CH4]", "[CH4]", "[CH3][CH2][OH]", "C([H])([H])O",
    "[H]O[H]", "[H]N([H])[H]", "[H]c1ccccc1", "[H]C(=O)O[H]", "[2H]O[2H]", "[3H]C", "[H]OC(=O)C",
    "[H][C@]([H])(F)Cl", "[NH4+]", "[Na+].[Cl-]", "[O-]C(=O)C.[Na+]", "C[N+](C)(C)C", "[N+](C)(C)(C)C",
    "C[O-]", "[S-]C", "[NH3+]CC(=O)[O-]", "[OH-]", "[OH3+]", "[Zn+2]", "[Al+3]", "[Fe+3]", "[Fe+2]", "[C-]#[O+]",
    "[N-]=[N+]=[N-]", "[Mg+2].[O-]C(=O)C.[O-]C(=O)C", "[Na+].[Na+].[O-]S(=O)(=O)[O-]", "[Cs+].[F-]",
    "[Cu]", "[Pt](Cl)(Cl)(N)N", "[Fe](C)(C)(C)(C)(C)C", "F[S](F)(F)(F)(F)F", "F[P-](F)(F)(F)(F)F",
    "[Xe](F)(F)(F)F", "[SiH4]", "C[Si](C)(C)C", "[GeH4]", "[U]",
    "[Og]", "[Ts]", "[Fl]", "[Nd]", "[Sc]", "[He]", "[Xe]", "[Rn]", "[Lv]", "[Mc]", "[Nh]", "[Cn]",
    "*", "*C", "C*C", "[*]", "c1ccccc1*", "[*:1]CC", "*c1ccccc1*", "**", "[*H]", "[*-]",
    "CC(=O)O", "OC(=O)C", "COC(C)=O", "NC(C)=O", "CC(=O)N(C)C", "NC(=O)N", "C(=O)(N)N", "CC(=O)OC(C)=O",
    "OC(=O)CC(=O)O", "OC(=O)C(=O)O", "O=C(O)O", "C(=O)O", "C=O", "CC=O", "CC(C)=O", "CC(=O)SC",
    "C[N+](=O)[O-]", "CN(=O)=O", "CS(=O)(=O)C", "CS(C)=O", "CS(=O)(=O)N", "S(=O)(=O)(O)O", "P(=O)(O)(O)O",
    "CCS", "CSC", "CCOCC", "COC", "CN=C=O", "C=N", "CC=NO", "C(=O)=O", "O=C=O", "CNC", "CN(C)C", "NCCN",
    "OCCO", "NCC(=O)O", "ClC(Cl)(Cl)Cl", "FC(F)(F)C(=O)O", "BrCCBr", "IC=CI", "F/C=C/F", "F/C=C\\F",
    "C/C=C/C(=O)O", "C\\C=C/C", "C[C@H](N)C(=O)O", "C[C@@H](O)CC", "N[C@@H](Cc1ccccc1)C(=O)O", "[C@@H](F)(Cl)Br",
    "C[C@H]1CC[C@@H](O)CC1", "C[C@]12CC[C@H]3[C@@H](CC=C4CC(=O)CC[C@]34C)[C@@H]1CCC2=O", "F[C@](Cl)(Br)I",
    "C.C", "C.C.C", "CC.CC.O", "c1ccccc1.c1ccccc1", "CCO.O.O", "C1CC1.C1CCC1", "[Na+].[O-]c1ccccc1",
    "CC(C)(C)c1ccc(O)cc1.Cl", "O.O.O.O.[Cu+2].[O-]S(=O)(=O)[O-]",
};

TEST_F(AtomCounts, BatchAndAllAtOnceAgreeWithSingleValuesOnVariedMolecules) {
    int parsed = 0;
    for (const char *smiles : varied_smiles) {
        molecule_ptr mol = parse(smiles);
        // Strings the parser refuses are skipped; the check below only requires most of the list
        // to parse.
        if (!mol) continue;
        ++parsed;
        SCOPED_TRACE(smiles);
        expect_paths_agree(mol.get(), true);
        // Each molecule again beside its neighbours in one multi-fragment molecule.
        molecule_ptr joined = parse(std::string(smiles) + ".CC(=O)[O-].[K+]." + smiles);
        if (joined) expect_paths_agree(joined.get(), true);
    }
    // At least 90 % must parse, rounded down by integer division.
    EXPECT_GE(parsed, static_cast<int>(std::size(varied_smiles)) * 9 / 10);
}

// SMILES column of a comma-separated data file with a header line.
std::vector<std::string> smiles_column(const std::string &file, const std::string &column) {
    // Paths are relative to ZARET_TEST_DATA_DIR. A missing file reads as empty, and the caller's
    // size check then fails.
    std::ifstream in(std::string(ZARET_TEST_DATA_DIR) + "/" + file);
    std::vector<std::string> smiles;
    std::string line;
    if (!std::getline(in, line)) return smiles;
    int index = -1, field = 0;
    std::stringstream header(line);
    // Splits the header on commas. The last column with the given name wins, and index stays -1 if
    // none matches.
    for (std::string name; std::getline(header, name, ','); ++field) {
        if (name == column) index = field;
    }
    // With no matching column, no rows are read.
    while (index >= 0 && std::getline(in, line)) {
        std::stringstream row(line);
        std::string cell;
        // Reads fields up to and including the column, so cell ends holding the last field read;
        // rows whose cell is empty are dropped.
        for (int f = 0; f <= index && std::getline(row, cell, ','); ++f) {
        }
        if (!cell.empty()) smiles.push_back(cell);
    }
    return smiles;
}

TEST_F(AtomCounts, BatchAgreesWithSingleValuesOnTheDataSets) {
    // Two data sets, each expected to yield more than 1000 SMILES.
    const std::pair<const char *, const char *> files[] = {
        {"logp_opera.csv", "smiles"},
        {"logd74_lipophilicity.csv", "smiles"},
    };
    for (const auto &[file, column] : files) {
        const std::vector<std::string> rows = smiles_column(file, column);
        ASSERT_GT(rows.size(), 1000u) << file;
        size_t parsed = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            molecule_ptr mol = parse(rows[i]);
            if (!mol) continue;
            ++parsed;
            SCOPED_TRACE(rows[i]);
            // The whole registry on every 25th molecule keeps the run short
            // as more families join it.
            expect_paths_agree(mol.get(), i % 25 == 0);
            // Stops at the first failing molecule so one failure does not repeat across thousands
            // of rows.
            if (::testing::Test::HasFailure()) return;
        }
        // At least 95 % of each file's rows must parse.
        EXPECT_GE(parsed, rows.size() * 95 / 100) << file;
    }
}

}  // namespace
