// Graph-theory descriptors: the worked examples, exact and estimated
// regimes, components, molecules with many hydrogen atoms, and the batch
// routine against the block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "descriptors/families.h"
#include "test_support.h"
#include "zaret.h"

namespace {

using test_support::parse_expecting_success;

// A value as a double, whatever its type.
double graph_value(const molecule_t *mol, const char *name) {
    // The helper initializes the registry itself, so any test can call it.
    descriptors_init();
    const descriptor_def_t *def = descriptor_get(name);
    EXPECT_NE(def, nullptr) << name;
    // An unknown name returns NaN, which makes the caller's EXPECT_NEAR fail as well, since NaN is
    // never near any value.
    if (def == nullptr) return NAN;
    descriptor_value_t value;
    EXPECT_EQ(descriptor_compute(mol, name, &value), 0) << name;
    // Integer records are converted to double so that one map can hold expectations of both types.
    // The conversion is exact for integers up to 2^53.
    return def->value_type == DESC_VALUE_INT ? static_cast<double>(value.i) : value.d;
}

struct molecule_case {
    std::string smiles;
    std::map<std::string, double> expected;
    // A tolerance of 0 makes EXPECT_NEAR demand exact equality.
    double tolerance;  // 0: exact
};

// This builds an unbranched chain of the given length; for example, chain(3) is "CCC".
std::string chain(int carbons) { return std::string(static_cast<size_t>(carbons), 'C'); }

TEST(GraphTheory, WorkedExamples) {
    // For CCC, density is 2 edges over 3 atom pairs, 0.666667, and the degrees 1, 2, 1 give
    // variance (1/9 + 4/9 + 1/9)/3 = 0.222222. For benzene the Wiener index is 6·(1+1+2+2+3)/2 =
    // 27, and 27/15 pairs gives a mean path of 1.8. chain(61) expects a fractional diameter and
    // radius, so at that size these values come from an estimate. chain(31) still gets exact path
    // values: diameter 30 and Wiener 31·(31²−1)/6 = 4960.
    const molecule_case cases[] = {
        {"CCC", {{"GraphDensity", 0.666667}, {"IsConnected", 1}, {"ComponentCount", 1}, {"GraphVertexCount", 3},
                 {"GraphEdgeCount", 2}, {"GraphMeanDegree", 1.333333}, {"GraphMaxDegree", 2},
                 {"GraphDegreeVariance", 0.222222}, {"DegreeAssortativity", -1.0}, {"GraphDiameter", 2},
                 {"GraphRadius", 1}, {"MeanEccentricity", 1.666667}, {"GraphWienerIndex", 4},
                 {"GraphMeanPathLength", 1.333333}, {"MeanBetweenness", 0.333333}, {"MaxBetweenness", 1},
                 {"MeanCloseness", 0.75}, {"MaxEigenvectorCentrality", 1.0}, {"PolarAtomCentrality", 0},
                 {"GlobalClustering", 0}, {"SpectralRadius", 1.632993}, {"GraphEnergy", 3.464102},
                 {"AlgebraicConnectivity", 0.666667}, {"CyclomaticNumber", 0}, {"GraphGirth", 0},
                 {"VertexConnectivity", 1}, {"EdgeConnectivity", 1}, {"BranchingIndex", 0}},
         1e-6},
        {"c1ccccc1", {{"GraphDensity", 0.4}, {"GraphDiameter", 3}, {"GraphRadius", 3}, {"GraphWienerIndex", 27},
                      {"GraphMeanPathLength", 1.8}, {"MeanBetweenness", 2}, {"MaxBetweenness", 2},
                      {"CyclomaticNumber", 1}, {"GraphGirth", 6}, {"DegreeAssortativity", 0},
                      {"VertexConnectivity", 2}, {"EdgeConnectivity", 2}},
         1e-12},
        {chain(61), {{"GraphDiameter", 5.779686}, {"GraphRadius", 2.889843}, {"GraphMeanPathLength", 2.167382},
                     {"MaxBetweenness", 29.5}, {"DegreeAssortativity", 0}, {"MeanLocalClustering", 0},
                     {"GlobalClustering", 0}},
         1e-6},
        {chain(31), {{"GraphDiameter", 30}, {"GraphWienerIndex", 4960}, {"MaxBetweenness", 14.5}}, 1e-9},
        {"C", {{"GraphVertexCount", 1}, {"IsConnected", 1}, {"ComponentCount", 1}, {"GraphEdgeCount", 0},
               {"GraphDensity", 0}, {"GraphMeanDegree", 0}}, 0},
        {"CC.CC", {{"IsConnected", 0}, {"ComponentCount", 2}, {"GraphDiameter", 0}, {"GraphWienerIndex", 0},
                   {"AlgebraicConnectivity", 0}, {"VertexConnectivity", 0}, {"EdgeConnectivity", 0},
                   {"CyclomaticNumber", 0}}, 0},
        {"C1CC1", {{"GlobalClustering", 1.0}, {"GraphTransitivity", 1.0}, {"MeanLocalClustering", 1.0},
                   {"GraphGirth", 3}}, 0},
        {"OCCN", {{"PolarAtomCentrality", 0.0}, {"MeanBetweenness", 1.0}}, 1e-12},
        {"CC(O)C", {{"PolarAtomCentrality", 0.0}, {"MaxBetweenness", 3.0}}, 1e-12},
        {"CN(C)C", {{"PolarAtomCentrality", 3.0}}, 1e-12},
    };
    for (const molecule_case &c : cases) {
        auto mol = parse_expecting_success(c.smiles);
        for (const auto &[name, expected] : c.expected) {
            EXPECT_NEAR(graph_value(mol.get(), name.c_str()), expected, c.tolerance) << c.smiles << " " << name;
        }
    }
}

TEST(GraphTheory, ComponentsBeyondSixtyFourCountAsOne) {
    std::string text = "CC";
    // The loop appends 63 more ".CC" to the first, giving 64 two-carbon components. At that count
    // the descriptors report one component and a connected graph.
    for (int k = 1; k < 64; ++k) text += ".CC";
    auto mol = parse_expecting_success(text);
    EXPECT_EQ(graph_value(mol.get(), "ComponentCount"), 1);
    EXPECT_EQ(graph_value(mol.get(), "IsConnected"), 1);
}

TEST(GraphTheory, UnbondedAtomsAboveThirtyHaveNoBetweenness) {
    std::string text = "C";
    // The loop gives 31 single unbonded carbons.
    for (int k = 1; k < 31; ++k) text += ".C";
    auto mol = parse_expecting_success(text);
    EXPECT_EQ(graph_value(mol.get(), "MaxBetweenness"), 0);
    EXPECT_EQ(graph_value(mol.get(), "MeanBetweenness"), 0);
    EXPECT_EQ(graph_value(mol.get(), "PolarAtomCentrality"), 0);
}

TEST(GraphTheory, MoreThan512HeavyAtomsGiveTrivialValues) {
    // With 513 carbons, the edge count and diameter come back as 0 while the vertex count stays
    // 513.
    auto mol = parse_expecting_success(chain(513));
    EXPECT_EQ(graph_value(mol.get(), "GraphVertexCount"), 513);
    EXPECT_EQ(graph_value(mol.get(), "IsConnected"), 1);
    EXPECT_EQ(graph_value(mol.get(), "ComponentCount"), 1);
    EXPECT_EQ(graph_value(mol.get(), "GraphEdgeCount"), 0);
    EXPECT_EQ(graph_value(mol.get(), "GraphDiameter"), 0);
    // 512 carbons still give a positive diameter, which places the cutoff between 512 and 513
    // atoms. The temporary molecule lives until the end of the full expression, so get() stays
    // valid.
    EXPECT_GT(graph_value(parse_expecting_success(chain(512)).get(), "GraphDiameter"), 0);
}

// Hydrogen atoms written as atoms lie beyond any fixed atom-index table; the
// values are those of the same molecule without them.
TEST(GraphTheory, HydrogenAtomsWrittenAsAtomsAreNotVertices) {
    std::string with_hydrogens, plain;
    // 60 carbons each carry two hydrogen atoms, giving 180 atoms.
    for (int k = 0; k < 60; ++k) {
        with_hydrogens += "C([H])([H])";
        plain += "C";
    }
    // The 300 H2 fragments add 600 more atoms, for 780 in total, which the assertion below
    // requires to be above 600.
    for (int k = 0; k < 300; ++k) with_hydrogens += ".[H][H]";
    auto a = parse_expecting_success(with_hydrogens);
    auto b = parse_expecting_success(plain);
    ASSERT_GT(a->atom_count, 600);
    descriptors_init();
    const descriptor_def_t *first = descriptor_get("GraphDensity");
    ASSERT_NE(first, nullptr);
    // first[k] assumes the 30 graph records follow GraphDensity contiguously, matching step 14's
    // range 494..523.
    for (int k = 0; k < 30; ++k) {
        if (std::strcmp(first[k].name, "ComponentCount") == 0 || std::strcmp(first[k].name, "IsConnected") == 0 ||
            std::strcmp(first[k].name, "CyclomaticNumber") == 0) {
            continue;  // the hydrogen-only components are components of the molecule
        }
        descriptor_value_t va, vb;
        ASSERT_EQ(first[k].compute(a.get(), &va), 0);
        ASSERT_EQ(first[k].compute(b.get(), &vb), 0);
        // The values must be bit-identical, not merely close.
        EXPECT_EQ(std::memcmp(&va, &vb, sizeof va), 0) << first[k].name;
    }
}

TEST(GraphTheory, BatchEqualsTheComputeFunctions) {
    descriptors_init();
    const descriptor_def_t *first = descriptor_get("GraphDensity");
    ASSERT_NE(first, nullptr);
    // The salt adds a case with two components and no bonds.
    for (const char *smiles : {"CCO", "c1ccccc1CCN", "C1CC2CCC1CC2", "CC(C)(C)C(=O)O", "[Na+].[Cl-]"}) {
        auto mol = parse_expecting_success(smiles);
        // The buffer has room for more than the 30 values the batch returns.
        descriptor_value_t batch[128];
        // The return value is the number of values written, and batch[k] lines up with record
        // first[k].
        ASSERT_EQ(graph_descriptors_compute_batch(mol.get(), batch), 30);
        for (int k = 0; k < 30; ++k) {
            descriptor_value_t single;
            ASSERT_EQ(first[k].compute(mol.get(), &single), 0);
            EXPECT_EQ(std::memcmp(&single, &batch[k], sizeof single), 0) << smiles << " " << first[k].name;
        }
    }
    descriptor_value_t batch[128];
    // A null molecule is refused with -1.
    EXPECT_EQ(graph_descriptors_compute_batch(nullptr, batch), -1);
}

}  // namespace
