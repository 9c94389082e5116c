#!/usr/bin/env python3
"""Fits the qvLogP and qvLogD74 networks and writes src/descriptors/physchem/network_weights.cpp.

    tools/fit_network_models.py [--make-split] [--search]

The inputs are the library's own: the script builds tools/network_features.cpp
(CMake option ZARET_BUILD_TOOLS, in build/tools) and reads the input vectors
and heavy-atom graphs it prints for tests/data/logp_opera.csv (qvLogP) and
tests/data/logd74_lipophilicity.csv (qvLogD74).

Each network is an additive model with a small correction.  A ridge model over
the standardised inputs is fitted first; the last two units of both hidden
layers carry it to the output exactly (relu(a) - relu(-a) = a), and the other
units are trained on what it leaves, under weight decay strong enough that the
correction stays small away from the training data.  Lipophilicity adds up over
the atoms, so this extrapolates to larger and unfamiliar molecules the way the
atom-contribution baseline WCLogP does, where a plain rectified network
continues whatever its last linear pieces happen to be.

Four held-out lists per data set, in tests/data:
  *_held_out.txt             a random fifth; never seen by any fit here
  *_scaffold_held_out.txt    whole ring-framework groups, a fifth of the rows
  *_size_held_out.txt        the largest fifth by heavy-atom count
  *_lipophilic_held_out.txt  (logP only) the fifth with the highest measured value
The committed tables are fitted on every row outside the random fifth.  Each
of the other lists gets a fit of its own, on the rows in neither that list nor
the random fifth, to measure how the model does on molecules unlike its
training data; the ridge strength, the decay and the epoch count were chosen
on those figures (--search prints them for a grid of decays).  --make-split
draws all lists anew.  The script prints the README's figures table.

Every step is seeded and runs on one thread, so two runs write the same file;
a run takes about two minutes.  The build never trains: the generated file is
committed.
"""
import os

for _name in ("OMP_NUM_THREADS", "OPENBLAS_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ[_name] = "1"

import argparse  # noqa: E402
import hashlib  # noqa: E402
import subprocess  # noqa: E402
import sys  # noqa: E402

import numpy as np  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SEED = 20261216
HELD_OUT_SHARE = 0.2
HIDDEN1, HIDDEN2 = 128, 64
# The units that carry the ridge model: the last two of each hidden layer.
CARRY1, CARRY2 = HIDDEN1 - 2, HIDDEN2 - 2


def logp_type_input(t):
    """Input index of the count of Wildman-Crippen type t (types 27..30 have none)."""
    return t + 1 if t <= 26 else t - 3


# Each model: its data, its fixed rows (input: (mean, std)), its fixed
# weights; every other standardisation row comes from the training rows.
MODELS = {
    "qvlogp": {
        "features": "logp",
        "data": "tests/data/logp_opera.csv",
        "value_column": "log_p",
        "held_out": "tests/data/logp_opera_held_out.txt",
        "splits": ("scaffold", "size", "lipophilic"),
        "inputs": 85,
        "fixed_rows": {
            0: (1.0, 1.0),
            **{logp_type_input(t): (0.0, 1.0) for t in (0, 42, 43, 53, 54, 55, 56, 65)},
            **{i: (0.0, 1.0) for i in (71, 76, 77, 82, 83, 84)},
            72: (10.070730221, 4.4036211941),
            75: (-2.6907765632, 1.5350336144),
        },
        "input0_weights": [-0.16772593357, 0.0082532150655, 0.079025215808, -0.079451831114],
        "output_weights": [-0.63752369891, 0.55895842102, -0.48030792186, 0.15499604469],
        "output_bias": 0.0040414387238,
        "ridge": 1e-3,
        "decay": 3.0,
        "epochs": 100,
    },
    "qvlogd74": {
        "features": "logd",
        "data": "tests/data/logd74_lipophilicity.csv",
        "value_column": "exp",
        "held_out": "tests/data/logd74_lipophilicity_held_out.txt",
        "splits": ("scaffold", "size"),
        "inputs": 108,
        "fixed_rows": {
            0: (1.0, 1.0),
            **{logp_type_input(t): (0.0, 1.0) for t in (0, 42, 43, 53, 54, 55, 56)},
            **{i: (0.0, 1.0) for i in (92, 97, 98, 103, 104, 105, 106, 107)},
            99: (-1.48, 1.0),
            100: (-1.48, 1.0),
            93: (17.114758483, 6.3046684687),
            96: (-4.2642674582, 1.2755220425),
        },
        "input0_weights": [-0.15934337739, 0.0078407383693, 0.075075717379, -0.075481011434],
        "output_weights": [-0.71394937843, -0.67261515717, 0.65098032214, -0.8487712281],
        "output_bias": 0.0048567777529,
        "ridge": 1e-3,
        "decay": 10.0,
        "epochs": 100,
    },
}


def build_feature_writer():
    build = os.path.join(ROOT, "build", "tools")
    subprocess.run(["cmake", "-S", ROOT, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DZARET_BUILD_TESTS=OFF", "-DZARET_BUILD_TOOLS=ON"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "-j", "3", "--target", "zaret_network_features"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(build, "zaret_network_features")


def read_features(writer, model):
    text = subprocess.run([writer, model["features"], os.path.join(ROOT, model["data"]), model["value_column"]],
                          check=True, capture_output=True, text=True).stdout
    table = np.array([[float(f) for f in line.split(",")] for line in text.splitlines()], dtype=np.float64)
    rows = table[:, 0].astype(np.int64)
    return rows, table[:, 1], table[:, 2], table[:, 3:]


def read_graphs(writer, model):
    """Row number -> (atom labels, bonds (a, b, type)) of the heavy atoms."""
    text = subprocess.run([writer, "graph", os.path.join(ROOT, model["data"])],
                          check=True, capture_output=True, text=True).stdout
    graphs = {}
    for line in text.splitlines():
        row, atoms, bonds = line.split(";")
        graphs[int(row)] = (atoms.split(), [tuple(int(v) for v in b.split("-")) for b in bonds.split()])
    return graphs


def digest(text):
    return hashlib.sha1(text.encode()).hexdigest()[:16]


def framework_key(atoms, bonds):
    """A key of the ring framework: the rings and the chains between them, side chains stripped.

    Atoms are told apart by element and aromaticity, bonds by type; acyclic
    molecules all have the empty framework.  The key is a colour-refinement
    digest, the same for every numbering of the same framework.
    """
    neighbours = [[] for _ in atoms]
    for a, b, t in bonds:
        neighbours[a].append((b, t))
        neighbours[b].append((a, t))
    alive = [True] * len(atoms)
    degree = [len(n) for n in neighbours]
    stack = [i for i in range(len(atoms)) if degree[i] <= 1]
    while stack:
        i = stack.pop()
        if not alive[i]:
            continue
        alive[i] = False
        for j, _ in neighbours[i]:
            if alive[j]:
                degree[j] -= 1
                if degree[j] == 1:
                    stack.append(j)
    kept = [i for i in range(len(atoms)) if alive[i]]
    if not kept:
        return ""
    colour = {i: digest(atoms[i]) for i in kept}
    classes = len(set(colour.values()))
    for _ in kept:
        colour = {i: digest(colour[i] + "|" + ",".join(sorted("%d:%s" % (t, colour[j])
                                                              for j, t in neighbours[i] if alive[j])))
                  for i in kept}
        if len(set(colour.values())) == classes:
            break
        classes = len(set(colour.values()))
    return digest(" ".join(sorted(colour.values())))


def data_row_count(path):
    with open(os.path.join(ROOT, path)) as f:
        return sum(1 for _ in f) - 1


def split_path(model, split):
    return model["held_out"] if split == "random" else model["held_out"].replace("_held_out", "_%s_held_out" % split)


SPLIT_TEXT = {
    "random": "never seen by tools/fit_network_models.py",
    "scaffold": "whole ring-framework groups, for tools/fit_network_models.py",
    "size": "the largest by heavy-atom count, for tools/fit_network_models.py",
    "lipophilic": "the highest measured values, for tools/fit_network_models.py",
}


def draw_split(split, model, rows, y, graphs):
    """The data rows (0 = first data row) of a held-out fifth."""
    count = data_row_count(model["data"])
    share = int(round(HELD_OUT_SHARE * count))
    if split == "random":
        return np.sort(np.random.default_rng(SEED).permutation(count)[:share])
    if split == "scaffold":
        # Whole groups in a seeded order; a group larger than what is left is passed over.
        groups = {}
        for r in rows:
            groups.setdefault(framework_key(*graphs[r]), []).append(r)
        keys = sorted(groups)
        chosen, left = [], share
        for k in np.random.default_rng(SEED).permutation(len(keys)):
            if len(groups[keys[k]]) <= left:
                chosen += groups[keys[k]]
                left -= len(groups[keys[k]])
            if left == 0:
                break
        return np.sort(np.array(chosen, dtype=np.int64))
    if split == "size":
        measure = np.array([len(graphs[r][0]) for r in rows], dtype=np.float64)
    else:
        measure = y
    order = np.lexsort((rows, -measure))  # largest first, ties by row
    return np.sort(rows[order[:share]])


def held_out_rows(split, model, rows, y, graphs, make_split):
    path = os.path.join(ROOT, split_path(model, split))
    if make_split:
        chosen = draw_split(split, model, rows, y, graphs)
        with open(path, "w") as f:
            f.write("# Held-out rows of %s (0 = first data row), %s\n" % (model["data"], SPLIT_TEXT[split]))
            f.writelines("%d\n" % r for r in chosen)
    with open(path) as f:
        return np.array([int(line) for line in f if line.strip() and not line.startswith("#")], dtype=np.int64)


def standardisation(model, x_train):
    means = x_train.mean(axis=0)
    stds = x_train.std(axis=0)
    stds[stds == 0.0] = 1.0  # a constant training input
    for i, (mean, std) in model["fixed_rows"].items():
        means[i], stds[i] = mean, std
    return means, stds


def standardise(x, means, stds):
    with np.errstate(divide="ignore", invalid="ignore"):
        z = (x - means) / stds
    z[~np.isfinite(z)] = 0.0
    return z


def forward(p, z):
    a1 = z @ p["w1"] + p["b1"]
    h1 = np.maximum(a1, 0.0)
    a2 = h1 @ p["w2"] + p["b2"]
    h2 = np.maximum(a2, 0.0)
    return h1, h2, h2 @ p["w3"] + p["b3"]


def fit_ridge(z, y, alpha):
    """Ridge coefficients and intercept; inputs that never vary in training get 0."""
    used = ~np.all(z == 0.0, axis=0)
    centred = z[:, used] - z[:, used].mean(axis=0)
    a = centred.T @ centred + alpha * len(y) * np.eye(int(used.sum()))
    coef = np.zeros(z.shape[1])
    coef[used] = np.linalg.solve(a, centred.T @ (y - y.mean()))
    return coef, float(y.mean() - z[:, used].mean(axis=0) @ coef[used])


def fit_correction(model, z_train, r_train, rng, decay):
    """The units outside the carry, trained on the ridge model's residuals r_train."""
    n, width1, width2, epochs = z_train.shape[1], CARRY1, CARRY2, model["epochs"]
    p = {
        "w1": rng.normal(0.0, np.sqrt(2.0 / n), (n, width1)),
        "b1": np.zeros(width1),
        "w2": rng.normal(0.0, np.sqrt(2.0 / width1), (width1, width2)),
        "b2": np.zeros(width2),
        "w3": rng.normal(0.0, np.sqrt(1.0 / width2), width2),
        "b3": np.float64(0.0),  # the output bias belongs to the carry
    }
    # Inputs that never vary in training carry no information: their weights stay 0.
    p["w1"][np.all(z_train == 0.0, axis=0), :] = 0.0
    p["w1"][0, :4] = model["input0_weights"]
    p["w3"][:4] = model["output_weights"]
    trainable = {"w1": np.ones_like(p["w1"]), "b1": None, "w2": None, "b2": None, "w3": np.ones_like(p["w3"])}
    trainable["w1"][0, :4] = 0.0
    trainable["w3"][:4] = 0.0
    names = ["w1", "b1", "w2", "b2", "w3"]
    m = {k: np.zeros_like(p[k]) for k in names}
    v = {k: np.zeros_like(p[k]) for k in names}
    beta1, beta2, eps, batch, step = 0.9, 0.999, 1e-8, 64, 0
    for epoch in range(epochs):
        lr = 1e-3 * (0.5 * (1.0 + np.cos(np.pi * epoch / epochs))) + 2e-5
        order = rng.permutation(len(r_train))
        for start in range(0, len(order), batch):
            idx = order[start:start + batch]
            z, r = z_train[idx], r_train[idx]
            h1, h2, out = forward(p, z)
            d_out = 2.0 * (out - r) / len(idx)
            g = {"w3": h2.T @ d_out}
            d_h2 = np.outer(d_out, p["w3"]) * (h2 > 0.0)
            g["w2"], g["b2"] = h1.T @ d_h2, d_h2.sum(axis=0)
            d_h1 = (d_h2 @ p["w2"].T) * (h1 > 0.0)
            g["w1"], g["b1"] = z.T @ d_h1, d_h1.sum(axis=0)
            step += 1
            for k in names:
                m[k] = beta1 * m[k] + (1.0 - beta1) * g[k]
                v[k] = beta2 * v[k] + (1.0 - beta2) * g[k] * g[k]
                update = lr * (m[k] / (1.0 - beta1 ** step)) / (np.sqrt(v[k] / (1.0 - beta2 ** step)) + eps)
                update += lr * decay * p[k] if k.startswith("w") else 0.0
                if trainable[k] is not None:
                    update *= trainable[k]
                p[k] -= update
    return p


def assemble(model, coef, intercept, c):
    """The whole network: the correction's units, then the two carry units in each hidden layer."""
    n, bias = len(coef), np.float64(model["output_bias"])
    p = {
        "w1": np.zeros((n, HIDDEN1)), "b1": np.zeros(HIDDEN1),
        "w2": np.zeros((HIDDEN1, HIDDEN2)), "b2": np.zeros(HIDDEN2),
        "w3": np.zeros(HIDDEN2), "b3": bias,
    }
    p["w1"][:, :CARRY1], p["b1"][:CARRY1] = c["w1"], c["b1"]
    p["w2"][:CARRY1, :CARRY2], p["b2"][:CARRY2] = c["w2"], c["b2"]
    p["w3"][:CARRY2] = c["w3"]
    # Unit CARRY1 gives relu(a), unit CARRY1 + 1 relu(-a), a being the ridge value less the output bias.
    p["w1"][:, CARRY1], p["b1"][CARRY1] = coef, intercept - bias
    p["w1"][:, CARRY1 + 1], p["b1"][CARRY1 + 1] = -coef, -(intercept - bias)
    p["w2"][CARRY1, CARRY2], p["w2"][CARRY1 + 1, CARRY2] = 1.0, -1.0
    p["w2"][CARRY1, CARRY2 + 1], p["w2"][CARRY1 + 1, CARRY2 + 1] = -1.0, 1.0
    p["w3"][CARRY2], p["w3"][CARRY2 + 1] = 1.0, -1.0
    return p


def fit(model, x_train, y_train, decay):
    """Standardisation and network for these training rows."""
    rng = np.random.default_rng(SEED)
    means, stds = standardisation(model, x_train)
    z_train = standardise(x_train, means, stds)
    coef, intercept = fit_ridge(z_train, y_train, model["ridge"])
    correction = fit_correction(model, z_train, y_train - (z_train @ coef + intercept), rng, decay)
    p = assemble(model, coef, intercept, correction)
    # The carry is exact: the whole network is the ridge model plus the correction.
    ridge_part = z_train @ coef + intercept
    assert np.allclose(forward(p, z_train)[2], ridge_part + forward(correction, z_train)[2], rtol=0, atol=1e-9)
    return means, stds, p


def figures(predicted, observed):
    error = predicted - observed
    rmse = float(np.sqrt(np.mean(error ** 2)))
    mae = float(np.mean(np.abs(error)))
    r2 = float(1.0 - np.sum(error ** 2) / np.sum((observed - observed.mean()) ** 2))
    return rmse, mae, r2


def evaluate(model, rows, y, wclogp, x, held_lists, decay):
    """Per split: (rows held out, network, WCLogP, WCLogP + shift, shift); and the committed fit."""
    random_held = np.isin(rows, held_lists["random"])
    results, committed = {}, None
    for split, listed in held_lists.items():
        held = np.isin(rows, listed)
        train = ~held & ~random_held
        means, stds, p = fit(model, x[train], y[train], decay)
        if split == "random":
            committed = (means, stds, p)
        predicted = forward(p, standardise(x[held], means, stds))[2]
        shift = float(np.mean(y[train] - wclogp[train]))
        results[split] = (int(held.sum()), figures(predicted, y[held]), figures(wclogp[held], y[held]),
                          figures(wclogp[held] + shift, y[held]), shift)
    return results, committed


SPLIT_NAMES = {
    "random": "random fifth",
    "scaffold": "scaffold (ring frameworks)",
    "size": "size (largest fifth)",
    "lipophilic": "most lipophilic fifth",
}


def figures_table(label, model, results):
    lines = []
    for split, (count, net, wc, shifted, shift) in results.items():
        name = "%s, %s" % (SPLIT_NAMES[split], "{:,}".format(count))
        cells = [label, name] + ["%.2f / %.2f / %.2f" % f for f in (net, wc, shifted)] + ["%+.2f" % shift]
        lines.append("| " + " | ".join(cells) + " |")
    return lines


def c_array(name, values):
    values = np.ravel(values)
    lines = []
    for start in range(0, len(values), 6):
        lines.append("    " + ", ".join(repr(float(x)) for x in values[start:start + 6]) + ",")
    return "constexpr std::array<double, %d> %s = {\n%s\n};\n" % (len(values), name, "\n".join(lines))


def c_model(name, means, stds, p):
    # The evaluation passes over zero inputs, which keeps its bits only for finite weights.
    assert all(np.all(np.isfinite(v)) for v in (means, stds, *p.values()))
    parts = [
        c_array(name + "_input_means", means),
        c_array(name + "_input_stds", stds),
        c_array(name + "_hidden1_weights", p["w1"]),
        c_array(name + "_hidden1_bias", p["b1"]),
        c_array(name + "_hidden2_weights", p["w2"]),
        c_array(name + "_hidden2_bias", p["b2"]),
        c_array(name + "_output_weights", p["w3"]),
    ]
    return "\n".join(parts)


HEADER = """\
// Generated by tools/fit_network_models.py (seed %d) from the library's own network inputs; do not edit.
//
// qvLogP tables: fitted on tests/data/logp_opera.csv, the OPERA logP training set (curated PHYSPROP
// data): Mansouri K., Grulke C.M., Judson R.S., Williams A.J., "OPERA models for predicting
// physicochemical properties and environmental fate endpoints", J. Cheminform. 10:10 (2018),
// doi:10.1186/s13321-018-0263-1; openly reusable with attribution.
//
// qvLogD74 tables: fitted on tests/data/logd74_lipophilicity.csv, the AstraZeneca deposition to ChEMBL
// (Hersey A., 2015, doi:10.6019/chembl3301361) as collected in MoleculeNet (Wu et al., Chem. Sci. 9,
// 513-530, 2018).  These tables are derived from data under CC BY-SA 3.0
// (https://creativecommons.org/licenses/by-sa/3.0/) and are shared under the same licence.
//
// The rows listed in tests/data/logp_opera_held_out.txt and tests/data/logd74_lipophilicity_held_out.txt
// took no part in the fit.  The last two units of each hidden layer carry a ridge model over the inputs
// to the output exactly; the other units add a small correction fitted on what it leaves.
#include "descriptors/physchem/network_models.h"

namespace {

"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--make-split", action="store_true", help="draw the held-out row lists anew")
    parser.add_argument("--search", action="store_true",
                        help="print the held-out figures for a grid of decays instead of writing the tables")
    args = parser.parse_args()
    writer = build_feature_writer()
    out = [HEADER % SEED]
    table = ["| model | held out, rows | network | WCLogP | WCLogP + constant | constant |",
             "|---|---|---|---|---|---|"]
    for name, model in MODELS.items():
        rows, y, wclogp, x = read_features(writer, model)
        assert x.shape[1] == model["inputs"]
        graphs = read_graphs(writer, model)
        held_lists = {split: held_out_rows(split, model, rows, y, graphs, args.make_split)
                      for split in ("random",) + model["splits"]}
        label = {"qvlogp": "qvLogP", "qvlogd74": "qvLogD74"}[name]
        if args.search:
            for decay in (0.1, 0.3, 1.0, 3.0, 10.0, 30.0):
                results, _ = evaluate(model, rows, y, wclogp, x, held_lists, decay)
                print("\n".join(figures_table("%s, decay %g" % (label, decay), model, results)), flush=True)
            continue
        results, (means, stds, p) = evaluate(model, rows, y, wclogp, x, held_lists, model["decay"])
        table += figures_table(label, model, results)
        out.append(c_model(name, means, stds, p))
        out.append("\n")
    if args.search:
        return 0
    print("Held-out figures, RMSE / MAE / R² (README):")
    print("\n".join(table))
    out.append("}  // namespace\n\n")
    for name, model in MODELS.items():
        out.append("constinit const %s_tables %s_network = {\n" % (name, name))
        out.append("    %s_input_means, %s_input_stds, %s_hidden1_weights, %s_hidden1_bias,\n" % ((name,) * 4))
        out.append("    %s_hidden2_weights, %s_hidden2_bias, %s_output_weights, %r,\n" %
                   ((name,) * 3 + (float(model["output_bias"]),)))
        out.append("};\n")
    path = os.path.join(ROOT, "src", "descriptors", "physchem", "network_weights.cpp")
    with open(path, "w") as f:
        f.write("".join(out))
    print("wrote", os.path.relpath(path, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
