#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "core/molecule.h"
#include "descriptors/registry/registry.h"
#include "descriptors/synthetic_descriptors.h"

namespace {

// Made-up families.  alpha and beta share category 3 but only alpha has the
// category's batch routine; alpha's slot list skips Alpha3 and, since
// refused registrations keep their place in a family's order, gives slot 3
// to Alpha5; Alpha2 stands in alpha's slot list but under another category.
// gamma holds categories outside 0 to 9 and a failing function; delta's batch
// writes fewer slots than its list names, epsilon's batch fails.
struct synthetic {
    const char *name;
    int category;
    descriptor_value_type_t type;
    bool fails = false;
};

constexpr synthetic descriptors[] = {
    {"Alpha0", 3, DESC_VALUE_DOUBLE},     {"Alpha1", 3, DESC_VALUE_DOUBLE},
    {"Alpha2", 4, DESC_VALUE_DOUBLE},     {"Alpha3", 3, DESC_VALUE_DOUBLE},
    {"ALPHA1", 3, DESC_VALUE_DOUBLE},     {"Alpha5", 3, DESC_VALUE_DOUBLE},
    {"Beta0", 3, DESC_VALUE_INT},         {"Beta1", 3, DESC_VALUE_INT},
    {"GammaLow", -1, DESC_VALUE_INT},     {"GammaFail", 2, DESC_VALUE_DOUBLE, true},
    {"GammaHigh", 12, DESC_VALUE_DOUBLE}, {"Delta0", 5, DESC_VALUE_DOUBLE},
    {"Delta1", 5, DESC_VALUE_DOUBLE},     {"Delta2", 5, DESC_VALUE_DOUBLE},
    {"Epsilon0", 6, DESC_VALUE_INT},      {"Epsilon1", 6, DESC_VALUE_INT},
};
constexpr int DESCRIPTOR_KINDS = static_cast<int>(std::size(descriptors));

std::array<int, DESCRIPTOR_KINDS> own_calls;
int alpha_batch_calls, delta_batch_calls, epsilon_batch_calls;

// The value of descriptor `id`, depending on the molecule so that a value
// from the wrong molecule or the wrong descriptor shows.
void value_of(int id, const molecule_t *mol, descriptor_value_t *value) {
    if (descriptors[id].type == DESC_VALUE_INT) {
        value->i = 1000 + 7 * id + mol->atom_count;
    } else {
        value->d = id / 3.0 + mol->atom_count;
    }
}

template <int Id>
int synthetic_compute(const molecule_t *mol, descriptor_value_t *value) {
    if (mol == nullptr || value == nullptr) return -1;
    ++own_calls[Id];
    if (descriptors[Id].fails) {
        value->i = 0x5555;  // left behind; the next entry must overwrite it
        return -1;
    }
    value_of(Id, mol, value);
    return 0;
}

constexpr auto compute_functions = []<size_t... Id>(std::index_sequence<Id...>) {
    return std::array<descriptor_compute_fn, sizeof...(Id)>{synthetic_compute<Id>...};
}(std::make_index_sequence<DESCRIPTOR_KINDS>{});

template <int First, int Last>
void register_range() {
    for (int id = First; id <= Last; ++id) {
        descriptor_def_t def =
            synthetic_def(descriptors[id].name, compute_functions[id], descriptors[id].category, descriptors[id].type);
        descriptor_register(&def);
    }
}

constexpr void (*register_alpha)() = register_range<0, 5>;
constexpr void (*register_beta)() = register_range<6, 7>;
constexpr void (*register_gamma)() = register_range<8, 10>;
constexpr void (*register_delta)() = register_range<11, 13>;
constexpr void (*register_epsilon)() = register_range<14, 15>;

int alpha_batch(const molecule_t *mol, descriptor_value_t *values) {
    if (mol == nullptr || values == nullptr) return -1;
    ++alpha_batch_calls;
    const int slot_ids[] = {0, 1, 2, 5};
    for (int k = 0; k < 4; ++k) value_of(slot_ids[k], mol, &values[k]);
    return 4;
}

int delta_batch(const molecule_t *mol, descriptor_value_t *values) {
    if (mol == nullptr || values == nullptr) return -1;
    ++delta_batch_calls;
    value_of(11, mol, &values[0]);
    values[1].i = 0x7777;  // beyond the result: never used
    return 1;
}

int epsilon_batch(const molecule_t *mol, descriptor_value_t *values) {
    if (mol == nullptr || values == nullptr) return -1;
    ++epsilon_batch_calls;
    values[0].i = 0x7777;
    return -1;
}

constexpr batch_slot_run alpha_slots[] = {{0, 0, 3}, {5, 3, 1}};
constexpr batch_slot_run delta_slots[] = {{0, 0, 3}};
constexpr batch_slot_run epsilon_slots[] = {{0, 0, 2}};

constexpr batch_family synthetic_batches[] = {
    {3, register_alpha, alpha_batch, alpha_slots},
    {5, register_delta, delta_batch, delta_slots},
    {6, register_epsilon, epsilon_batch, epsilon_slots},
};

constexpr registration_step synthetic_order[] = {
    {1, register_alpha, nullptr, nullptr, nullptr},
    {2, nullptr, "Model", "synthetic model record", constant_double<3>},
    {3, register_beta, nullptr, nullptr, nullptr},
    {4, register_gamma, nullptr, nullptr, nullptr},
    {5, register_delta, nullptr, nullptr, nullptr},
    {6, register_epsilon, nullptr, nullptr, nullptr},
};

// Records that get an entry: all but the refused ALPHA1 and the failing GammaFail.
constexpr int RECORDS = 16;
constexpr int ENTRIES = 15;

struct molecule_deleter {
    void operator()(molecule_t *mol) const { molecule_free(mol); }
};
using molecule_ptr = std::unique_ptr<molecule_t, molecule_deleter>;

bool same_bits(const descriptor_value_t &a, const descriptor_value_t &b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class ComputeAll : public ::testing::Test {
protected:
    void SetUp() override {
        descriptors_cleanup();
        descriptors_init_from(synthetic_order, synthetic_batches);
        ASSERT_EQ(descriptor_count(), RECORDS);
        mol.reset(molecule_new(0, 0));
        ASSERT_NE(mol, nullptr);
        mol->atom_count = 0;
        reset_calls();
    }
    void TearDown() override { descriptors_cleanup(); }
    static void reset_calls() {
        own_calls.fill(0);
        alpha_batch_calls = delta_batch_calls = epsilon_batch_calls = 0;
    }
    molecule_ptr mol;
};

}  // namespace

TEST_F(ComputeAll, EntriesFollowRegistryOrderAndMatchSingleComputation) {
    const char *names[RECORDS + 4] = {};
    descriptor_value_t values[RECORDS + 4] = {};
    ASSERT_EQ(descriptors_compute_all(mol.get(), names, values, RECORDS + 4), ENTRIES);

    const descriptor_registry &registry = descriptor_registry_contents();
    int k = 0;
    for (int r = 0; r < registry.count; ++r) {
        if (std::strcmp(registry.defs[r].name, "GammaFail") == 0) continue;
        SCOPED_TRACE(registry.defs[r].name);
        EXPECT_EQ(names[k], registry.defs[r].name);  // the registry's own text
        descriptor_value_t single{};
        ASSERT_EQ(descriptor_compute(mol.get(), registry.defs[r].name, &single), 0);
        EXPECT_TRUE(same_bits(values[k], single));
        ++k;
    }
    EXPECT_EQ(k, ENTRIES);
    EXPECT_EQ(names[ENTRIES], nullptr);
}

// Batch values come only from a family's own routine and slots; everything
// else runs its own function.  Each routine runs once per call.
TEST_F(ComputeAll, BatchRoutinesServeOnlyTheirOwnFamilysSlots) {
    descriptor_value_t values[RECORDS];
    ASSERT_EQ(descriptors_compute_all(mol.get(), nullptr, values, RECORDS), ENTRIES);
    EXPECT_EQ(alpha_batch_calls, 1);
    EXPECT_EQ(delta_batch_calls, 1);
    EXPECT_EQ(epsilon_batch_calls, 1);
    const bool from_batch[DESCRIPTOR_KINDS] = {
        true,  true,  false, false, false, true,   // Alpha0, Alpha1, Alpha2, Alpha3, (refused), Alpha5
        false, false,                              // Beta: category 3, not alpha's family
        false, false, false,                       // Gamma
        true,  false, false,                       // Delta1 and Delta2 lie beyond the batch's result
        false, false,                              // Epsilon: the batch failed
    };
    for (int id = 0; id < DESCRIPTOR_KINDS; ++id) {
        bool reachable = id != 4;  // ALPHA1 never entered the registry
        EXPECT_EQ(own_calls[id], from_batch[id] || !reachable ? 0 : 1) << descriptors[id].name;
    }
}

TEST_F(ComputeAll, NullNamesStillFillTheValues) {
    const char *names[RECORDS];
    descriptor_value_t with_names[RECORDS] = {}, without_names[RECORDS] = {};
    mol->atom_count = 2;
    ASSERT_EQ(descriptors_compute_all(mol.get(), names, with_names, RECORDS), ENTRIES);
    ASSERT_EQ(descriptors_compute_all(mol.get(), nullptr, without_names, RECORDS), ENTRIES);
    EXPECT_EQ(std::memcmp(with_names, without_names, sizeof with_names), 0);
}

TEST_F(ComputeAll, StopsAtTheCallersMaximum) {
    const char *all_names[RECORDS];
    descriptor_value_t all_values[RECORDS];
    ASSERT_EQ(descriptors_compute_all(mol.get(), all_names, all_values, RECORDS), ENTRIES);
    for (int max = 1; max <= RECORDS + 1; ++max) {
        SCOPED_TRACE(max);
        std::vector<const char *> names(max + 1, nullptr);
        std::vector<descriptor_value_t> values(max + 1, descriptor_value_t{.i = -9});
        int expected = max < ENTRIES ? max : ENTRIES;
        reset_calls();
        ASSERT_EQ(descriptors_compute_all(mol.get(), names.data(), values.data(), max), expected);
        for (int k = 0; k < expected; ++k) {
            EXPECT_EQ(names[k], all_names[k]);
            EXPECT_TRUE(same_bits(values[k], all_values[k]));
        }
        EXPECT_EQ(names[max], nullptr);
        EXPECT_EQ(values[max].i, -9);
        if (max <= 3) { EXPECT_EQ(delta_batch_calls, 0); }  // the walk never reached delta
    }
}

TEST_F(ComputeAll, RefusesBadArgumentsAndWritesNothing) {
    const char *names[2] = {};
    descriptor_value_t values[2] = {{.i = -9}, {.i = -9}};
    struct {
        const char *what;
        const molecule_t *mol;
        descriptor_value_t *values;
        int max;
    } cases[] = {
        {"null molecule", nullptr, values, 2},
        {"null values", mol.get(), nullptr, 2},
        {"maximum 0", mol.get(), values, 0},
        {"negative maximum", mol.get(), values, -4},
    };
    for (const auto &c : cases) EXPECT_EQ(descriptors_compute_all(c.mol, names, c.values, c.max), -1) << c.what;
    EXPECT_EQ(names[0], nullptr);
    EXPECT_EQ(values[0].i, -9);
    EXPECT_EQ(alpha_batch_calls + own_calls[0], 0);
}

// The library's own registry, whatever families it holds: every entry equals
// the single computation of its name, bit for bit, for molecules of several
// kinds, and an entry is made for every record on which computation succeeds.
TEST(ComputeAllBuiltIn, EveryEntryEqualsSingleComputation) {
    descriptors_cleanup();
    descriptors_init();
    const int count = descriptor_count();
    std::vector<molecule_ptr> molecules;
    molecules.emplace_back(molecule_new(0, 0));
    for (const char *smiles : {"CCO", "c1ccccc1O", "CC(=O)[O-].[Na+]", "C1CC2CCC1C2", "[2H]C(Cl)(Br)I", "N#CC=CS(=O)(=O)F"}) {
        molecules.emplace_back(smiles_to_molecule(smiles, nullptr, 0));
        ASSERT_NE(molecules.back(), nullptr) << smiles;
    }
    std::vector<const char *> names(count + 1, nullptr);
    std::vector<descriptor_value_t> values(count + 1);
    for (const molecule_ptr &mol : molecules) {
        int written = descriptors_compute_all(mol.get(), names.data(), values.data(), count + 1);
        int expected = 0;
        for (int r = 0; r < count; ++r) {
            const descriptor_def_t &def = descriptor_registry_contents().defs[r];
            descriptor_value_t single{};
            if (def.compute(mol.get(), &single) != 0) continue;
            ASSERT_LT(expected, written);
            EXPECT_EQ(names[expected], def.name);
            EXPECT_TRUE(same_bits(values[expected], single)) << def.name;
            ++expected;
        }
        EXPECT_EQ(written, expected);
    }
    descriptors_cleanup();
}
