/*
 * Exercises the descriptor registry through its public calls and through
 * descriptor_registry_contents(), which exposes the record array, the count, the initialized flag
 * and the hash index. Names are folded to ASCII lower case and cut to 63 characters, hashed with
 * FNV-1a, and placed by the low 12 bits of the hash; probing and chains are watched slot by slot,
 * using names chosen by an independent hash. Most tests use the SyntheticRegistry fixture and add
 * records made by synthetic_def or register_synthetic. The free tests call descriptors_cleanup and
 * descriptors_init themselves, so they control the state they start from. The last tests compare
 * the built-in registration order against a table of the complete layout.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/molecule.h"
#include "descriptors/registry/registry.h"
#include "descriptors/synthetic_descriptors.h"

namespace {

// Independent FNV-1a, so that name choices below do not trust the registry.
uint32_t fnv1a(const std::string &text) {
    // FNV-1a's 32-bit offset basis and prime: each byte is XORed in, then the hash is multiplied
    // by the prime, with wrap-around modulo 2^32.
    uint32_t h = 0x811C9DC5u;
    for (unsigned char b : text) h = (h ^ b) * 0x01000193u;
    return h;
}

// The home slot is the low 12 bits of the hash, so it lies in 0..4095; for example 0xB872017B
// ("carboncount") gives 0x17B, which is slot 379.
int home_of(const std::string &lower_name) { return static_cast<int>(fnv1a(lower_name) & 0xFFF); }

// Names "chain_<n>" (already lower case) whose home slot is `slot`, skipping `skip` of them.
std::string name_with_home(int slot, int skip = 0) {
    // Searches without bound until enough names match. Because of short-circuiting, skip is
    // decremented only when a name lands on the slot, so skip = 1 returns the second such name.
    for (int n = 0;; ++n) {
        std::string name = "chain_" + std::to_string(n);
        if (home_of(name) == slot && skip-- == 0) return name;
    }
}

const descriptor_hash_slot &hash_slot(int s) { return descriptor_registry_contents().hash_index[s]; }

int record_of(const char *name) {
    const descriptor_def_t *def = descriptor_get(name);
    // The record number is the pointer's distance from the start of defs; -1 means the lookup
    // failed.
    return def == nullptr ? -1 : static_cast<int>(def - descriptor_registry_contents().defs);
}

struct molecule_holder {
    // An empty molecule is enough, because the compute functions used with it here do not read it.
    molecule_t *mol = molecule_new(0, 0);
    ~molecule_holder() { molecule_free(mol); }
};

}  // namespace

// Each output buffer is first filled with 'x', so a missing terminator or an unwritten byte would
// show in the compared string. The 70-character input checks that at most 63 characters plus the
// terminator are written into the 64 bytes.
TEST(DescriptorNameLower, FoldsAsciiLettersOnlyAndCutsAt63) {
    struct {
        std::string source, lowered;
    } cases[] = {
        {"CarbonCount", "carboncount"},
        {"", ""},
        {"AP_CC1_xyz", "ap_cc1_xyz"},
        {"@[`{Z", "@[`{z"},                      // neighbours of the letter ranges stay
        {"\xC4\xD6\xC9Q", "\xC4\xD6\xC9q"},      // bytes of 128 and above pass through
        {std::string(70, 'Q'), std::string(63, 'q')},
    };
    for (const auto &c : cases) {
        char out[64];
        std::memset(out, 'x', sizeof out);
        descriptor_name_lower(out, c.source.c_str());
        EXPECT_EQ(std::string(out), c.lowered) << c.source;
    }
}

TEST(DescriptorNameHash, IsThirtyTwoBitFnv1a) {
    struct {
        const char *text;
        uint32_t hash;
    } cases[] = {
        {"", 0x811C9DC5u}, {"a", 0xE40C292Cu}, {"foobar", 0xBF9CF968u},
        {"\xFF", 0x7A0B824Eu},  // bytes are hashed unsigned
        {"carboncount", 0xB872017Bu},
    };
    // The expected values are fixed constants, so the library's hash is checked independently of
    // the fnv1a helper above.
    for (const auto &c : cases) EXPECT_EQ(descriptor_name_hash(c.text), c.hash) << c.text;
}

TEST_F(SyntheticRegistry, RecordsAreCopiedWithTheirLowerCaseName) {
    descriptor_def_t def = synthetic_def("MixedCase_Name1", constant_double<4>, 7, DESC_VALUE_DOUBLE);
    // Stale text in name_lower checks that registration recomputes the lower-case name rather than
    // copying it.
    std::strcpy(def.name_lower, "left over");
    ASSERT_EQ(descriptor_register(&def), 0);
    std::memset(&def, 0, sizeof def);  // the registry keeps its own copy

    const descriptor_def_t *stored = descriptor_get("MixedCase_Name1");
    ASSERT_NE(stored, nullptr);
    EXPECT_STREQ(stored->name, "MixedCase_Name1");
    EXPECT_STREQ(stored->name_lower, "mixedcase_name1");
    EXPECT_STREQ(stored->description, "synthetic descriptor");
    EXPECT_EQ(stored->category, 7);
    EXPECT_EQ(stored->value_type, DESC_VALUE_DOUBLE);
    // The stored compute pointer must be the very function instance that was passed in.
    EXPECT_EQ(stored->compute, &constant_double<4>);
    EXPECT_EQ(descriptor_count(), 1);
}

TEST_F(SyntheticRegistry, LookupsIgnoreCase) {
    ASSERT_EQ(register_synthetic("MixedCase_Name1"), 0);
    const descriptor_def_t *def = descriptor_get("MixedCase_Name1");
    ASSERT_NE(def, nullptr);
    for (const char *spelling : {"mixedcase_name1", "MIXEDCASE_NAME1", "mIxEdCaSe_nAmE1"}) {
        EXPECT_EQ(descriptor_get(spelling), def) << spelling;
    }
    // Both a shorter prefix and a longer name must miss, so matching is on the whole folded name.
    EXPECT_EQ(descriptor_get("MixedCase_Name"), nullptr);
    EXPECT_EQ(descriptor_get("MixedCase_Name12"), nullptr);
}

TEST_F(SyntheticRegistry, HighBytesAreNeverFolded) {
    ASSERT_EQ(register_synthetic("\xC4x"), 0);
    // Only the ASCII 'X' folds, so this spelling matches; the high byte must stay exactly 0xC4.
    EXPECT_NE(descriptor_get("\xC4X"), nullptr);
    EXPECT_EQ(descriptor_get("\xE4x"), nullptr);  // Latin-1 lower case of the first byte
    EXPECT_EQ(descriptor_get("\xC3\x89thanol"), nullptr);
    EXPECT_EQ(descriptor_get("\xFF\xFE\x80"), nullptr);
}

// A 63-character name fills the name field. Any longer lookup folds to the same first 63
// characters, so it finds the record; one character fewer does not.
TEST_F(SyntheticRegistry, LookupsCompareTheFirst63Characters) {
    std::string name(63, 'L');
    ASSERT_EQ(register_synthetic(name), 0);
    const descriptor_def_t *def = descriptor_get(name.c_str());
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(descriptor_get((name + "tail").c_str()), def);
    EXPECT_EQ(descriptor_get(std::string(200, 'l').c_str()), def);
    EXPECT_EQ(descriptor_get(std::string(62, 'L').c_str()), nullptr);
}

TEST_F(SyntheticRegistry, UnterminatedNameOrDescriptionIsRefused) {
    descriptor_def_t def = synthetic_def("Fine");
    // The name field is filled with no NUL at all. Both such records must be refused, and neither
    // may be counted.
    std::memset(def.name, 'N', sizeof def.name);
    EXPECT_EQ(descriptor_register(&def), -1);
    def = synthetic_def("Fine");
    std::memset(def.description, 'D', sizeof def.description);
    EXPECT_EQ(descriptor_register(&def), -1);
    EXPECT_EQ(descriptor_count(), 0);
    // The same fields at full length (63 and 127 bytes) are accepted.
    def = synthetic_def(std::string(63, 'N'));
    std::memset(def.description, 'D', sizeof def.description - 1);
    // The name and the description each fill all but their last byte, which keeps the terminator,
    // so this record is accepted.
    EXPECT_EQ(descriptor_register(&def), 0);
}

TEST_F(SyntheticRegistry, FirstRegistrationOfANameWins) {
    ASSERT_EQ(register_synthetic("Ring3Count", constant_int<3>, 0), 0);
    descriptor_def_t again = synthetic_def("ring3count", constant_double<9>, 2, DESC_VALUE_DOUBLE);
    // A name that differs only in case is a duplicate: the result is -1, and none of the later
    // record's fields replace the first.
    EXPECT_EQ(descriptor_register(&again), -1);
    EXPECT_EQ(descriptor_count(), 1);
    const descriptor_def_t *def = descriptor_get("RING3COUNT");
    ASSERT_NE(def, nullptr);
    EXPECT_STREQ(def->name, "Ring3Count");
    EXPECT_EQ(def->category, 0);
    EXPECT_EQ(def->value_type, DESC_VALUE_INT);
    EXPECT_EQ(def->compute, &constant_int<3>);
}

// Home slots, chains and probing, watched in the index itself.  The names
// are chosen by their home slots: A and B share the last slot (4095), so B
// wraps round to slot 0; C's home is slot 0, taken by B's probing, so C joins
// that chain at slot 1; D shares A's home and walks the whole chain.
TEST_F(SyntheticRegistry, ChainsProbeAndRunTogether) {
    const std::string a = name_with_home(4095), b = name_with_home(4095, 1);
    const std::string c = name_with_home(0), d = name_with_home(4095, 2);
    for (const std::string &name : {a, b, c, d}) ASSERT_EQ(register_synthetic(name), 0) << name;

    // Slot 4095 holds record 0 (A), and its next link leads to slot 0, where B sits after
    // wrapping.
    EXPECT_EQ(hash_slot(4095).index, 0);
    EXPECT_EQ(hash_slot(4095).next, 0);
    EXPECT_EQ(hash_slot(0).index, 1);
    EXPECT_EQ(hash_slot(0).next, 1);
    // C's chain from slot 0 continues at slot 1; D followed A's chain through both and was placed
    // in slot 2.
    EXPECT_EQ(hash_slot(1).index, 2);
    EXPECT_EQ(hash_slot(1).next, 2);  // D: probing from 0 finds 2 free
    EXPECT_EQ(hash_slot(2).index, 3);
    // Slot 2 ends the chain with -1, and slot 3 stays empty (-1) after the four registrations.
    EXPECT_EQ(hash_slot(2).next, -1);
    EXPECT_EQ(hash_slot(3).index, -1);

    EXPECT_EQ(record_of(a.c_str()), 0);
    EXPECT_EQ(record_of(b.c_str()), 1);
    EXPECT_EQ(record_of(c.c_str()), 2);
    EXPECT_EQ(record_of(d.c_str()), 3);
    // Absent names whose walks pass through the shared chain.
    EXPECT_EQ(descriptor_get(name_with_home(4095, 3).c_str()), nullptr);
    EXPECT_EQ(descriptor_get(name_with_home(0, 1).c_str()), nullptr);
    EXPECT_EQ(descriptor_get(name_with_home(1).c_str()), nullptr);
    EXPECT_EQ(descriptor_get(name_with_home(3).c_str()), nullptr);
}

// A full registry: every name is found at its own record, bad records are
// refused before anything else, and fullness is checked before duplicates.
TEST_F(SyntheticRegistry, FullRegistryFindsEveryNameAndChecksInOrder) {
    // Records are numbered in registration order, so "Fill_n" must end up at record n. Each lookup
    // uses the upper-case spelling, which also exercises folding with every slot in use.
    for (int n = 0; n < DESCRIPTOR_REGISTRY_CAPACITY; ++n) {
        ASSERT_EQ(register_synthetic("Fill_" + std::to_string(n)), 0) << n;
    }
    for (int n = 0; n < DESCRIPTOR_REGISTRY_CAPACITY; ++n) {
        ASSERT_EQ(record_of(("FILL_" + std::to_string(n)).c_str()), n);
    }
    EXPECT_EQ(descriptor_get("Fill_2048"), nullptr);

    descriptor_def_t empty_name = synthetic_def("");
    descriptor_def_t no_compute = synthetic_def("NoCompute", nullptr);
    descriptor_def_t fresh = synthetic_def("Fresh");
    descriptor_def_t duplicate = synthetic_def("FILL_7");
    struct {
        const char *what;
        const descriptor_def_t *def;
        int result;
    } cases[] = {
        {"null record", nullptr, -1},   {"empty name", &empty_name, -1}, {"no compute", &no_compute, -1},
        {"new name", &fresh, -2},        {"duplicate", &duplicate, -2},
    };
    for (const auto &c : cases) EXPECT_EQ(descriptor_register(c.def), c.result) << c.what;
    EXPECT_EQ(descriptor_count(), DESCRIPTOR_REGISTRY_CAPACITY);
}

TEST_F(SyntheticRegistry, GetAllListsRecordsInOrder) {
    for (int n = 0; n < 12; ++n) ASSERT_EQ(register_synthetic("List_" + std::to_string(n)), 0);
    const descriptor_def_t *out[20];
    // The sentinel's address marks entries that descriptor_get_all did not write.
    static const descriptor_def_t sentinel{};
    const descriptor_def_t *const untouched = &sentinel;
    for (auto &p : out) p = untouched;

    // get_all writes at most max pointers and returns how many it wrote. With 12 records, a max of
    // 10 gives 10 and a max of 5000 gives 12. A null array, zero or a negative max gives 0.
    EXPECT_EQ(descriptor_get_all(out, 10), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(out[i], &descriptor_registry_contents().defs[i]);
    EXPECT_EQ(out[10], untouched);
    EXPECT_EQ(descriptor_get_all(out, 5000), 12);
    EXPECT_EQ(out[11], &descriptor_registry_contents().defs[11]);
    EXPECT_EQ(out[12], untouched);
    EXPECT_EQ(descriptor_get_all(nullptr, 10), 0);
    EXPECT_EQ(descriptor_get_all(out, 0), 0);
    EXPECT_EQ(descriptor_get_all(out, -3), 0);
}

// Returns 7 and writes 77, so the test can show that descriptor_compute passes on both the
// function's return value and its output unchanged.
int returns_seven(const molecule_t *, descriptor_value_t *value) {
    value->i = 77;
    return 7;
}

TEST_F(SyntheticRegistry, ComputeHandsOnTheFunctionsResult) {
    molecule_holder holder;
    ASSERT_NE(holder.mol, nullptr);
    ASSERT_EQ(register_synthetic("Seven", returns_seven), 0);
    ASSERT_EQ(register_synthetic("Quarter", constant_double<2>), 0);
    descriptor_value_t value{.i = -5};
    EXPECT_EQ(descriptor_compute(holder.mol, "seven", &value), 7);
    EXPECT_EQ(value.i, 77);
    EXPECT_EQ(descriptor_compute(holder.mol, "QUARTER", &value), 0);
    // 2.25 is the value this test expects from constant_double<2>.
    EXPECT_EQ(value.d, 2.25);

    value.i = -5;
    // An unknown name, an empty or null name, or a null molecule gives -1 and leaves value
    // untouched at -5. A null output pointer also gives -1.
    EXPECT_EQ(descriptor_compute(holder.mol, "TPSA", &value), -1);
    EXPECT_EQ(descriptor_compute(holder.mol, "", &value), -1);
    EXPECT_EQ(descriptor_compute(holder.mol, nullptr, &value), -1);
    EXPECT_EQ(descriptor_compute(nullptr, "Seven", &value), -1);
    EXPECT_EQ(value.i, -5);
    EXPECT_EQ(descriptor_compute(holder.mol, "Seven", nullptr), -1);
}

// The answers of every entry point while the registry is empty: at load
// (modelled by a cleanup) and after a cleanup of a filled registry.
TEST(EmptyRegistry, EveryEntryPointAnswersEmpty) {
    molecule_holder holder;
    ASSERT_NE(holder.mol, nullptr);
    // Cleanup puts the registry into the same state it has at load, so round 0 models a fresh
    // process.
    descriptors_cleanup();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "before init" : "after cleanup");
        EXPECT_EQ(descriptor_count(), 0);
        // A lookup, a count or a compute on an empty registry does not run init: even a built-in
        // name such as "CarbonCount" misses, and initialized stays 0 (checked below).
        EXPECT_EQ(descriptor_get("Synthetic_One"), nullptr);
        EXPECT_EQ(descriptor_get("CarbonCount"), nullptr);
        const descriptor_def_t *out[4] = {};
        EXPECT_EQ(descriptor_get_all(out, 4), 0);
        EXPECT_EQ(out[0], nullptr);
        descriptor_value_t value{.i = 42};
        EXPECT_EQ(descriptor_compute(holder.mol, "Synthetic_One", &value), -1);
        EXPECT_EQ(value.i, 42);
        const char *names[4] = {};
        descriptor_value_t values[4] = {};
        // On an empty registry, compute_all returns 0 and writes no name; a null molecule still
        // gives -1.
        EXPECT_EQ(descriptors_compute_all(holder.mol, names, values, 4), 0);
        EXPECT_EQ(names[0], nullptr);
        EXPECT_EQ(descriptors_compute_all(nullptr, names, values, 4), -1);
        // Nothing above initialised the registry.
        EXPECT_EQ(descriptor_registry_contents().initialized, 0);

        descriptors_init();
        ASSERT_EQ(register_synthetic("Synthetic_One"), 0);
        // This init, registration and cleanup make round 1 the "after cleanup" case.
        descriptors_cleanup();
    }
    // Cleanup leaves the registry as at load: all zero, hash slots included.
    const descriptor_registry &registry = descriptor_registry_contents();
    // The all-zero state leaves slot 0's index at 0 rather than at the -1 seen after registration,
    // so cleanup does not re-mark empty slots.
    EXPECT_EQ(registry.hash_index[0].index, 0);
    EXPECT_EQ(registry.defs[0].name[0], '\0');
}

TEST(DescriptorRegister, RunsInitFirstOnAnEmptyRegistry) {
    descriptors_cleanup();
    descriptors_init();
    // The built-in count and the name of record 0 are taken from a normal init, for comparison
    // after cleanup.
    const int built_in = descriptor_count();
    std::string built_in_name = built_in > 0 ? descriptor_registry_contents().defs[0].name : "";
    descriptors_cleanup();

    // A bad record is refused before the registry is filled.
    EXPECT_EQ(descriptor_register(nullptr), -1);
    EXPECT_EQ(descriptor_registry_contents().initialized, 0);

    // Registering into an empty registry runs init first, so the new record comes right after the
    // built-ins.
    ASSERT_EQ(register_synthetic("Added_After_Init"), 0);
    EXPECT_EQ(descriptor_count(), built_in + 1);
    EXPECT_EQ(record_of("added_after_init"), built_in);
    descriptors_cleanup();

    if (built_in > 0) {
        // After cleanup, a built-in name is registered: init runs first and puts the built-in at
        // record 0, so the new record is refused as a duplicate.
        EXPECT_EQ(register_synthetic(built_in_name), -1);
        EXPECT_EQ(descriptor_count(), built_in);
        EXPECT_EQ(record_of(built_in_name.c_str()), 0);
        descriptors_cleanup();
    }
}

TEST(DescriptorsInit, RefillsTheSameListAfterCleanup) {
    descriptors_cleanup();
    descriptors_init();
    const int count = descriptor_count();
    std::vector<descriptor_def_t> first(descriptor_registry_contents().defs,
                                        descriptor_registry_contents().defs + count);

    // init on a registry that already has records adds nothing; the records are compared byte for
    // byte.
    descriptors_init();  // a second init changes nothing
    ASSERT_EQ(descriptor_count(), count);
    EXPECT_EQ(std::memcmp(first.data(), descriptor_registry_contents().defs, sizeof(descriptor_def_t) * count), 0);

    descriptors_cleanup();
    // After cleanup, init rebuilds the same records in the same order.
    descriptors_init();
    ASSERT_EQ(descriptor_count(), count);
    EXPECT_EQ(std::memcmp(first.data(), descriptor_registry_contents().defs, sizeof(descriptor_def_t) * count), 0);
    for (int i = 0; i < count; ++i) ASSERT_EQ(record_of(first[i].name), i) << first[i].name;
    descriptors_cleanup();
}

// The complete registration order as data: what each step tries, and which
// of its names an earlier step already holds.  The expected record numbers
// follow from the steps the library has, so the check holds while families
// are still arriving and gives the full layout once all are there.
namespace {

struct earlier_holder {
    // How many of this step's names the earlier step registers first, and that earlier step's
    // number.
    int names;  // this step's names that the earlier step registers first
    int step;
};

struct order_row {
    int step;
    const char *label;        // registration routine, or the model record's name
    const char *description;  // model records only
    int tried;
    // Every earlier step whose names this step loses to it.
    std::vector<earlier_holder> refused;
    // The sum of the records kept by all earlier steps.
    int first_record;         // with every step present
};

const std::vector<order_row> &complete_order() {
    // Worked examples: step 18 tries 30 names, loses 1 to step 4 and 1 to step 1, and keeps 28
    // (832 + 28 = 860). Step 22 keeps 12 (983 + 12 = 995). Step 30 keeps 9 (1237 + 9 = 1246). In
    // total 1615 names are tried and 15 are refused, giving 1600 records.
    static const std::vector<order_row> rows = {
        {1, "register_atom_count_descriptors", nullptr, 190, {}, 0},
        {2, "WCLogP", "Wildman-Crippen LogP (linear model)", 1, {}, 190},
        {3, "qvLogP", "Neural network LogP (R²=0.99, MAE=0.13)", 1, {}, 191},
        {4, "register_ratio_descriptors", nullptr, 60, {}, 192},
        {5, "register_charge_descriptors", nullptr, 30, {}, 252},
        {6, "register_volume_descriptors", nullptr, 20, {}, 282},
        {7, "register_energy_descriptors", nullptr, 30, {}, 302},
        {8, "register_smiles_string_descriptors", nullptr, 30, {}, 332},
        {9, "register_acid_base_descriptors", nullptr, 12, {}, 362},
        {10, "CLogS", "Calculated aqueous solubility (log mol/L)", 1, {}, 374},
        {11, "register_topological_index_descriptors", nullptr, 28, {}, 375},
        {12, "register_fc_descriptors", nullptr, 61, {}, 403},
        {13, "register_hash_descriptors", nullptr, 30, {}, 464},
        {14, "register_graph_descriptors", nullptr, 30, {}, 494},
        {15, "register_autocorr_descriptors", nullptr, 246, {}, 524},
        {16, "qvLogD74", "Distribution coefficient at pH 7.4 (neural network model)", 1, {}, 770},
        {17, "register_functional_group_descriptors", nullptr, 61, {}, 771},
        {18, "register_pharmacophore_descriptors", nullptr, 30, {{1, 4}, {1, 1}}, 832},  // Sp3Fraction, HeteroatomCount
        {19, "register_mqn_descriptors", nullptr, 42, {}, 860},
        {20, "register_estate_type_descriptors", nullptr, 34, {}, 902},
        {21, "register_vsa_descriptors", nullptr, 47, {}, 936},
        {22, "register_chi_kappa_descriptors", nullptr, 16, {{4, 11}}, 983},  // Chi0, Chi1, Chi0v, Chi1v
        {23, "register_atom_pair_descriptors", nullptr, 54, {}, 995},
        {24, "register_bcut_set1_descriptors", nullptr, 48, {}, 1049},
        {25, "register_zagreb_descriptors", nullptr, 24, {}, 1097},
        {26, "register_info_content_descriptors", nullptr, 24, {}, 1121},
        {27, "register_walk_descriptors", nullptr, 36, {}, 1145},
        {28, "register_estate_sum_descriptors", nullptr, 32, {}, 1181},
        {29, "register_eta_descriptors", nullptr, 24, {}, 1213},
        {30, "register_ring_count_descriptors", nullptr, 18, {{8, 1}, {1, 14}}, 1237},  // ring sizes etc.; CyclomaticNumber
        {31, "register_cpsa_descriptors", nullptr, 70, {}, 1246},
        {32, "register_bcut_set2_descriptors", nullptr, 48, {}, 1316},
        {33, "register_distribution_descriptors", nullptr, 42, {}, 1364},
        {34, "register_aromatic_descriptors", nullptr, 64, {}, 1406},
        {35, "register_extended_pair_descriptors", nullptr, 56, {}, 1470},
        {36, "register_framework_descriptors", nullptr, 40, {}, 1526},
        {37, "register_constitutional_descriptors", nullptr, 34, {}, 1566},
    };
    return rows;
}

// A refusal counts only when its holding step is present; present is indexed by step number, with
// index 0 unused.
int kept_by(const order_row &row, const std::vector<bool> &present) {
    int kept = row.tried;
    for (const earlier_holder &holder : row.refused) {
        if (present[holder.step]) kept -= holder.names;
    }
    return kept;
}

}  // namespace

TEST(RegistrationOrder, TheDataAddsUpToTheCompleteLayout) {
    // Size 38 so that step numbers 1..37 can be used as indices directly.
    std::vector<bool> all(38, true);
    int tried = 0, next = 0;
    for (const order_row &row : complete_order()) {
        // Each row's first_record must equal the sum of what the rows before it keep.
        EXPECT_EQ(row.first_record, next) << row.label;
        next += kept_by(row, all);
        tried += row.tried;
    }
    EXPECT_EQ(tried, 1615);
    EXPECT_EQ(next, 1600);
}

TEST(RegistrationOrder, EveryStepPresentSitsWhereTheStepsBeforeItPutIt) {
    // The library's present steps in ascending order. Model rows have a description and must have
    // a null register_family; family rows must have a function.
    const auto order = descriptor_registration_order();
    const auto &rows = complete_order();
    ASSERT_FALSE(order.empty());
    for (size_t i = 0; i < order.size(); ++i) {
        ASSERT_GE(order[i].step, 1);
        ASSERT_LE(order[i].step, 37);
        if (i > 0) { ASSERT_GT(order[i].step, order[i - 1].step); }
        const order_row &row = rows[order[i].step - 1];
        EXPECT_EQ(order[i].register_family == nullptr, row.description != nullptr) << row.label;
    }

    std::vector<bool> present(38, false);
    std::vector<std::string> before;  // names after the previous prefix
    int expected_start = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const order_row &row = rows[order[i].step - 1];
        SCOPED_TRACE(row.label);
        descriptors_cleanup();
        // The registry is rebuilt from the first i + 1 present steps. Each step must leave the
        // earlier records intact and add exactly kept_by of its row, counted against the steps
        // present before it.
        descriptors_init_from(order.first(i + 1), descriptor_batch_families());
        const descriptor_registry &registry = descriptor_registry_contents();

        // The earlier records stay as they were; this step appends its own.
        ASSERT_GE(registry.count, static_cast<int>(before.size()));
        for (size_t r = 0; r < before.size(); ++r) ASSERT_EQ(before[r], registry.defs[r].name);
        EXPECT_EQ(static_cast<int>(before.size()), expected_start);
        EXPECT_EQ(registry.count - expected_start, kept_by(row, present));
        if (row.description != nullptr) {
            // A model step adds one record, named by the row's label, with category 2 and a double
            // value.
            const descriptor_def_t &model = registry.defs[expected_start];
            EXPECT_STREQ(model.name, row.label);
            EXPECT_STREQ(model.description, row.description);
            EXPECT_EQ(model.category, 2);
            EXPECT_EQ(model.value_type, DESC_VALUE_DOUBLE);
        }
        // With no step missing so far, the numbers are the complete layout's.
        if (order[i].step == static_cast<int>(i) + 1) { EXPECT_EQ(expected_start, row.first_record); }

        // The order of marking and adding does not change kept_by here, because a row never names
        // its own step as a holder.
        present[order[i].step] = true;
        expected_start += kept_by(row, present);
        before.clear();
        // Keeps this prefix's names for the next round's check that earlier records stay
        // unchanged.
        for (int r = 0; r < registry.count; ++r) before.emplace_back(registry.defs[r].name);
    }

    // The library's own init gives the same list.
    descriptors_cleanup();
    descriptors_init();
    // A full descriptors_init must give exactly the list built from the last prefix; with all 37
    // steps present, that list has 1600 records.
    ASSERT_EQ(descriptor_count(), expected_start);
    for (int r = 0; r < expected_start; ++r) ASSERT_EQ(before[r], descriptor_registry_contents().defs[r].name);
    if (order.size() == 37) { EXPECT_EQ(descriptor_count(), 1600); }
    descriptors_cleanup();
}
