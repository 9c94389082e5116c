// PEOE partial charges and the simple E-state model: worked examples, the
// lookup defaults, the switch to the electronegativity-deviation charge above
// 1,024 atoms, and hydrogen counts that do not fit in 32-bit sums.
#include "descriptors/physchem/peoe.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "descriptors/hand_built_molecule.h"
#include "test_support.h"

namespace {

using test_support::parse_expecting_success;

std::vector<double> charges_of(const molecule_t *mol) {
    std::vector<double> charges(static_cast<size_t>(mol->atom_count), -99.0);
    compute_peoe_charges(mol, charges.data());
    return charges;
}

std::vector<double> estate_of(const molecule_t *mol) {
    std::vector<double> estate(static_cast<size_t>(mol->atom_count), -99.0);
    compute_simple_estate(mol, estate.data());
    return estate;
}

struct model_case {
    const char *smiles;
    std::vector<double> expected;
};

// Runs `model` on each case's molecule and compares atom by atom.
void expect_atom_values(const std::vector<model_case> &cases, std::vector<double> (*model)(const molecule_t *),
                        double tolerance) {
    for (const model_case &c : cases) {
        SCOPED_TRACE(c.smiles);
        auto mol = parse_expecting_success(c.smiles);
        ASSERT_NE(mol, nullptr);
        const std::vector<double> values = model(mol.get());
        ASSERT_EQ(values.size(), c.expected.size());
        for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.expected[i], tolerance) << "atom " << i;
    }
}

TEST(PeoeCharges, WorkedExamplesToSixDecimals) {
    const std::vector<model_case> cases = {
        {"CO", {0.217487, -0.217487}},
        // The same molecule in another atom and bond order has other charges.
        {"CCO", {0.038542, 0.184598, -0.223140}},
        {"OCC", {-0.228013, 0.160292, 0.067721}},
        {"CCl", {0.112325, -0.112325}},
        {"C", {0.0}},
        {"C.O.[Na+]", {0.0, 0.0, 0.0}},  // no bonds: nothing moves
    };
    expect_atom_values(cases, charges_of, 5e-7);
}

// The formal charge is not read, and elements without a parameter row
// ("*", Na, atomic numbers above 53) are charged exactly as carbon.
TEST(PeoeCharges, SameChargesAsAnotherMolecule) {
    const std::vector<std::pair<const char *, const char *>> pairs = {
        {"C[NH3+]", "CN"}, {"[Na]O", "CO"}, {"*O", "CO"}, {"[Xe]O", "CO"}, {"[Li]Cl", "CCl"},
    };
    for (const auto &[smiles, same_as] : pairs) {
        SCOPED_TRACE(smiles);
        auto mol = parse_expecting_success(smiles);
        auto other = parse_expecting_success(same_as);
        ASSERT_NE(mol, nullptr);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(charges_of(mol.get()), charges_of(other.get()));
    }
}

TEST(PeoeCharges, AboveOneThousandTwentyFourAtomsTheDeviationCharge) {
    // 1,025 carbons: (2.55 - mean) / 10, zero apart from rounding, whatever the bonds.
    auto carbons = parse_expecting_success(std::string(1025, 'C'));
    ASSERT_NE(carbons, nullptr);
    for (const double q : charges_of(carbons.get())) EXPECT_LT(std::fabs(q), 1e-12);

    // 1,024 carbons and an oxygen: the oxygen's deviation from the mean, / 10.
    auto with_oxygen = parse_expecting_success(std::string(1024, 'C') + "O");
    ASSERT_NE(with_oxygen, nullptr);
    const std::vector<double> deviation = charges_of(with_oxygen.get());
    const double mean = (1024 * 2.55 + 3.44) / 1025;
    EXPECT_NEAR(deviation.back(), (3.44 - mean) / 10, 1e-12);
    EXPECT_NEAR(deviation.front(), (2.55 - mean) / 10, 1e-12);

    // One atom fewer still takes the sweeps: the oxygen ends up negative.
    auto swept = parse_expecting_success(std::string(1023, 'C') + "O");
    ASSERT_NE(swept, nullptr);
    EXPECT_LT(charges_of(swept.get()).back(), -0.2);
}

// The charge model written out step by step: chi = a0 + a1 q + a2 q^2,
// d = chi_B - chi_A divided by the donor's a0 + a1 + a2, then damped by
// 0.5^k.  The library folds the damping into the divisor; the charges must
// not differ in a single bit.
std::vector<double> charges_step_by_step(const molecule_t *mol) {
    std::vector<double> q(static_cast<size_t>(mol->atom_count), 0.0);
    auto chi = [&](int32_t atom) {
        const std::array<double, 3> &p = peoe_parameters_of(mol->atoms[atom].element);
        const double charge = q[static_cast<size_t>(atom)];
        return p[0] + p[1] * charge + p[2] * (charge * charge);
    };
    auto divisor = [&](int32_t atom) {
        const std::array<double, 3> &p = peoe_parameters_of(mol->atoms[atom].element);
        return p[0] + p[1] + p[2];
    };
    double damping = 1.0;
    for (int sweep = 0; sweep < 6; ++sweep) {
        damping *= 0.5;
        for (int32_t b = 0; b < mol->bond_count; ++b) {
            const int32_t a = mol->bonds[b].atom_a, c = mol->bonds[b].atom_b;
            double d = chi(c) - chi(a);
            if (d > 0) {
                d /= divisor(a);
            } else {
                d /= divisor(c);
            }
            d *= damping;
            q[static_cast<size_t>(a)] += d;
            q[static_cast<size_t>(c)] -= d;
        }
    }
    return q;
}

TEST(PeoeCharges, EqualStepByStepSweepsToTheBitOverBothDataSets) {
    const std::vector<std::string> smiles = test_support::data_set_smiles();
    ASSERT_GT(smiles.size(), 1000u);
    for (const std::string &s : smiles) {
        auto mol = test_support::parse(s);
        if (!mol || mol->atom_count > PEOE_SWEEP_ATOM_LIMIT) continue;
        const std::vector<double> expected = charges_step_by_step(mol.get());
        const std::vector<double> charges = charges_of(mol.get());
        ASSERT_EQ(std::memcmp(charges.data(), expected.data(), charges.size() * sizeof(double)), 0) << s;
        double sum = 0.0;
        for (const double q : charges) sum += q;
        EXPECT_NEAR(sum, 0.0, 1e-12) << s;  // every transfer moves charge from one atom to the other
    }
}

TEST(SimpleEState, WorkedExamples) {
    const std::vector<model_case> cases = {
        // Intrinsic values 0.775, 0.775, 4.88; the CH2: 0.775 + (0.775 - 2) + (0.775 - 4).
        {"CCO", {-0.45, -3.675, 7.76}},
        {"C", {2.0}},  // no listed neighbours: the base value
        // Carbon: 2 x 1.55 / (4 + 0 + 4); each hydrogen: 0 + (0 - 2).
        {"[H]C([H])([H])[H]", {-2.0, 1.9375, -2.0, -2.0, -2.0}},
        // Na has no base of its own (0); "*" and elements past 53 take 2.0.
        // Carbon: 2 x 1.55 / (1 + 3) + (0.775 - 0).
        {"[Na]C", {-2.0, 0.775 + 0.775}},
        {"[Na]", {0.0}},
        {"*", {2.0}},
        {"[Xe]", {2.0}},
    };
    expect_atom_values(cases, estate_of, 1e-12);
}

TEST(PeoeModels, MoleculeWithoutAtomsWritesNothing) {
    auto empty = hand_built_molecule({}, {});
    ASSERT_NE(empty, nullptr);
    double untouched[2] = {-7.0, -7.0};
    compute_peoe_charges(empty.get(), untouched);
    compute_simple_estate(empty.get(), untouched);
    EXPECT_EQ(untouched[0], -7.0);
    EXPECT_EQ(untouched[1], -7.0);
}

// The E-state denominator degree + h_count + listed hydrogens is formed in
// 64 bits: INT32_MAX bracket hydrogens plus a listed hydrogen must not wrap.
TEST(SimpleEState, HugeHydrogenCountsStayFinite) {
    auto mol = parse_expecting_success("[H][CH2147483647]O");
    ASSERT_NE(mol, nullptr);
    const std::vector<double> estate = estate_of(mol.get());
    const double denominator = 2.0 + 2147483647.0 + 1.0;
    const double intrinsic = 2.0 * 1.55 / denominator;
    EXPECT_GT(intrinsic, 0.0);
    EXPECT_DOUBLE_EQ(estate[1], intrinsic + (intrinsic - 0.0) + (intrinsic - 4.0));
    for (const double q : charges_of(mol.get())) EXPECT_TRUE(std::isfinite(q));
}

}  // namespace
