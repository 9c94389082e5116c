#include "descriptors/physchem/clogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "descriptors/families.h"
#include "descriptors/hand_built_molecule.h"
#include "descriptors/physchem/wildman_crippen.h"
#include "test_support.h"

namespace {

using test_support::parse_expecting_success;

// Rounded to four decimals, as the model's published examples are.
double four_decimals(double value) { return std::round(value * 1e4) / 1e4; }

struct feature_case {
    const char *smiles;  // empty: the molecule without atoms
    clogs_inputs expected;
    double logp_tolerance;  // logp is compared to within this
    double clogs;           // to four decimals
};

molecule_ptr molecule_of(const char *smiles) {
    if (smiles[0] == '\0') return molecule_ptr(molecule_new(0, 0));
    return molecule_ptr(test_support::parse_expecting_success(smiles).release());
}

}  // namespace

TEST(CLogS, FeaturesAndValuesOfWorkedMolecules) {
    // Field order: logp, heavy atoms, rotatable bonds, aromatic atoms, polar
    // surface, donors, N + O, sp3 carbons, carbons, aromatic rings,
    // aliphatic rings, halogens, nitrogens, oxygens, sulfurs.
    const feature_case cases[] = {
        {"", {1.3924, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1e-12, -1.1473},
        {"c1ccccc1", {1.7898, 6, 0, 6, 0, 0, 0, 0, 6, 1, 0, 0, 0, 0, 0}, 5e-5, -1.5500},
        {"CCO", {0.2410, 3, 0, 0, 20.23, 1, 1, 2, 2, 0, 0, 0, 0, 1, 0}, 5e-5, 0.8661},
        // Typed by hand: Cl 62, ring carbons 7, 2, 6, 6, sulfur 58; implicit
        // hydrogens 28, 2 x 27, 2 x 28, 2 x 28; one aliphatic ring.
        {"ClC1CCSC1", {1.6356, 6, 0, 0, 25.3, 0, 0, 4, 4, 0, 1, 1, 0, 0, 1}, 1e-12, -1.8514},
    };
    for (const feature_case &c : cases) {
        SCOPED_TRACE(c.smiles);
        molecule_ptr mol = molecule_of(c.smiles);
        ASSERT_NE(mol, nullptr);
        clogs_inputs in;
        std::memset(&in, 0x7F, sizeof in);
        clogs_features(mol.get(), &in);
        const clogs_inputs &e = c.expected;
        EXPECT_NEAR(in.logp, e.logp, c.logp_tolerance);
        EXPECT_EQ(in.heavy_atoms, e.heavy_atoms);
        EXPECT_EQ(in.rotatable_bonds, e.rotatable_bonds);
        EXPECT_EQ(in.aromatic_atoms, e.aromatic_atoms);
        EXPECT_DOUBLE_EQ(in.polar_surface, e.polar_surface);
        EXPECT_EQ(in.donors, e.donors);
        EXPECT_EQ(in.n_plus_o, e.n_plus_o);
        EXPECT_EQ(in.sp3_carbons, e.sp3_carbons);
        EXPECT_EQ(in.carbons, e.carbons);
        EXPECT_EQ(in.aromatic_rings, e.aromatic_rings);
        EXPECT_EQ(in.aliphatic_rings, e.aliphatic_rings);
        EXPECT_EQ(in.halogens, e.halogens);
        EXPECT_EQ(in.nitrogens, e.nitrogens);
        EXPECT_EQ(in.oxygens, e.oxygens);
        EXPECT_EQ(in.sulfurs, e.sulfurs);
        EXPECT_EQ(four_decimals(clogs_predict(mol.get())), c.clogs);
    }
}

// The terms that the worked molecules leave at 0: rotatable bonds, nitrogen,
// unsaturated carbons and a mixed aromatic fraction.  Expected values from
// the model's formula evaluated on these features, term by term.
TEST(CLogS, EveryTermOfTheModel) {
    molecule_ptr mol = molecule_of("CCNC(=O)c1ccccc1");
    ASSERT_NE(mol, nullptr);
    clogs_inputs in;
    clogs_features(mol.get(), &in);
    EXPECT_EQ(in.heavy_atoms, 11);
    EXPECT_EQ(in.rotatable_bonds, 3);  // C-N, N-C(=O), C(=O)-c; the methyl bond is terminal
    EXPECT_EQ(in.aromatic_atoms, 6);
    EXPECT_DOUBLE_EQ(in.polar_surface, 12.03 + 17.07);
    EXPECT_EQ(in.donors, 1);
    EXPECT_EQ(in.n_plus_o, 2);
    EXPECT_EQ(in.sp3_carbons, 2);
    EXPECT_EQ(in.carbons, 9);
    EXPECT_EQ(in.aromatic_rings, 1);
    EXPECT_EQ(in.nitrogens, 1);
    EXPECT_EQ(in.oxygens, 1);
    const double n = 11, logp = in.logp, aromatic_fraction = 6 / n, sp3_fraction = 2 / 9.0;
    const double expected = -0.932933 - 0.152894 * logp - 0.219451 * n - 0.062109 * 3 - 0.093821 * 6 -
                            0.00279 * in.polar_surface + 0.277804 * 1 + 0.134443 * 2 - 0.200198 * 2 +
                            0.422869 * 9 - 0.398125 * 1 + 0.042268 * 1 + 0.092175 * 1 +
                            4.301442 * aromatic_fraction + 3.092855 * sp3_fraction - 0.000763 * logp * logp -
                            0.11024 * in.polar_surface / n - 0.914875 * 1 / n + 6.082462 * 2 / n -
                            0.814372 * logp * aromatic_fraction + 0.00249 * n * logp - 1.78378 * std::log(n + 1);
    EXPECT_NEAR(clogs_predict(mol.get()), expected, 1e-10);
}

// The logP sum departs from WCLogP only in its donor term: donors count
// once each, whatever their hydrogens, and hydrogen atoms make a donor.
TEST(CLogS, DonorsCountAtomsAndTheirHydrogenAtoms) {
    struct {
        const char *smiles;
        int donors;
        double logp_minus_wclogp;  // (donors - hydrogens on N and O by h_count) x 1.2144
    } cases[] = {
        {"O", 1, (1 - 2) * 1.2144},
        {"[H]O[H]", 1, (1 - 0) * 1.2144},
        {"CN", 1, (1 - 2) * 1.2144},
        {"[NH4+]", 1, (1 - 4) * 1.2144},
        {"CC(=O)OC", 0, 0},
        {"OCCO", 2, 0},
    };
    for (const auto &c : cases) {
        molecule_ptr mol = molecule_of(c.smiles);
        ASSERT_NE(mol, nullptr);
        clogs_inputs in;
        clogs_features(mol.get(), &in);
        EXPECT_EQ(in.donors, c.donors) << c.smiles;
        EXPECT_NEAR(in.logp - wildman_crippen_logp(mol.get()), c.logp_minus_wclogp, 1e-9) << c.smiles;
    }
    molecule_ptr water = molecule_of("[H]O[H]");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->atoms[1].h_count, 0);
}

TEST(CLogS, RegisteredModelDescriptor) {
    descriptors_cleanup();
    descriptors_init();
    const descriptor_def_t *def = descriptor_get("clogs");
    ASSERT_NE(def, nullptr);
    EXPECT_STREQ(def->name, "CLogS");
    EXPECT_STREQ(def->description, "Calculated aqueous solubility (log mol/L)");
    EXPECT_EQ(def->category, 2);
    EXPECT_EQ(def->value_type, DESC_VALUE_DOUBLE);
    molecule_ptr mol = molecule_of("CCO");
    ASSERT_NE(mol, nullptr);
    descriptor_value_t value{};
    ASSERT_EQ(descriptor_compute(mol.get(), "CLogS", &value), 0);
    EXPECT_EQ(value.d, clogs_predict(mol.get()));
    descriptors_cleanup();
}

TEST(CLogS, NullArgumentsWriteNothing) {
    molecule_ptr mol(molecule_new(0, 0));
    ASSERT_NE(mol, nullptr);
    descriptor_value_t value{.i = -9};
    EXPECT_EQ(compute_clogs(nullptr, &value), -1);
    EXPECT_EQ(value.i, -9);
    EXPECT_EQ(compute_clogs(mol.get(), nullptr), -1);
}

// Hydrogen-count extremes stay finite: a bracket may give one atom INT32_MAX hydrogens.
TEST(CLogS, HugeHydrogenCountsStayFinite) {
    for (const char *smiles : {"[CH2147483647]", "[OH2147483647]", "[NH2147483647+]C"}) {
        molecule_ptr mol = molecule_of(smiles);
        ASSERT_NE(mol, nullptr) << smiles;
        clogs_inputs in;
        clogs_features(mol.get(), &in);
        EXPECT_TRUE(std::isfinite(clogs_predict(mol.get()))) << smiles;
        if (in.n_plus_o > 0) {
            EXPECT_EQ(in.donors, 1) << smiles;
        }
    }
}
