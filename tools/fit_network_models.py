#!/usr/bin/env python3
"""Fits the qvLogP and qvLogD74 networks and writes src/descriptors/physchem/network_weights.cpp.

    tools/fit_network_models.py [--make-split]

The inputs are the library's own: the script builds tools/network_features.cpp
(CMake option ZARET_BUILD_TOOLS, in build/tools) and reads the input vectors it
prints for tests/data/logp_opera.csv (qvLogP) and
tests/data/logd74_lipophilicity.csv (qvLogD74).  The rows listed in
tests/data/*_held_out.txt are never seen by the fit; --make-split draws those
lists anew (a fifth of each data set, seeded).  Of the rest, a tenth chosen
with the same seed decides when to stop training.

Every step is seeded and runs on one thread, so two runs write the same file.
The build never trains: the generated file is committed.
"""
import os

for _name in ("OMP_NUM_THREADS", "OPENBLAS_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ[_name] = "1"

import argparse  # noqa: E402
import subprocess  # noqa: E402
import sys  # noqa: E402

import numpy as np  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SEED = 20261216
HELD_OUT_SHARE = 0.2
STOPPING_SHARE = 0.1
HIDDEN1, HIDDEN2 = 128, 64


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
        "epochs": 300,
    },
    "qvlogd74": {
        "features": "logd",
        "data": "tests/data/logd74_lipophilicity.csv",
        "value_column": "exp",
        "held_out": "tests/data/logd74_lipophilicity_held_out.txt",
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
        "epochs": 400,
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


def data_row_count(path):
    with open(os.path.join(ROOT, path)) as f:
        return sum(1 for _ in f) - 1


def held_out_rows(model, make_split):
    path = os.path.join(ROOT, model["held_out"])
    if make_split:
        rng = np.random.default_rng(SEED)
        count = data_row_count(model["data"])
        chosen = np.sort(rng.permutation(count)[: int(round(HELD_OUT_SHARE * count))])
        with open(path, "w") as f:
            f.write("# Held-out rows of %s (0 = first data row), never seen by tools/fit_network_models.py\n"
                    % model["data"])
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


def fit(model, z_train, y_train, z_stop, y_stop, rng):
    n = z_train.shape[1]
    p = {
        "w1": rng.normal(0.0, np.sqrt(2.0 / n), (n, HIDDEN1)),
        "b1": np.zeros(HIDDEN1),
        "w2": rng.normal(0.0, np.sqrt(2.0 / HIDDEN1), (HIDDEN1, HIDDEN2)),
        "b2": np.zeros(HIDDEN2),
        "w3": rng.normal(0.0, np.sqrt(1.0 / HIDDEN2), HIDDEN2),
        "b3": np.float64(model["output_bias"]),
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
    beta1, beta2, eps, decay, batch = 0.9, 0.999, 1e-8, 3e-2, 64
    best, best_loss, step = None, np.inf, 0
    for epoch in range(model["epochs"]):
        lr = 1e-3 * (0.5 * (1.0 + np.cos(np.pi * epoch / model["epochs"]))) + 2e-5
        order = rng.permutation(len(y_train))
        for start in range(0, len(order), batch):
            idx = order[start:start + batch]
            z, y = z_train[idx], y_train[idx]
            h1, h2, out = forward(p, z)
            d_out = 2.0 * (out - y) / len(idx)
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
        loss = np.mean((forward(p, z_stop)[2] - y_stop) ** 2)
        if loss < best_loss:
            best_loss, best = loss, {k: np.copy(p[k]) for k in p}
    return best


def figures(predicted, observed):
    error = predicted - observed
    rmse = float(np.sqrt(np.mean(error ** 2)))
    mae = float(np.mean(np.abs(error)))
    r2 = float(1.0 - np.sum(error ** 2) / np.sum((observed - observed.mean()) ** 2))
    return rmse, mae, r2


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
// took no part in the fit.
#include "descriptors/physchem/network_models.h"

namespace {

"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--make-split", action="store_true", help="draw the held-out row lists anew")
    args = parser.parse_args()
    writer = build_feature_writer()
    out = [HEADER % SEED]
    for name, model in MODELS.items():
        rng = np.random.default_rng(SEED)
        rows, y, wclogp, x = read_features(writer, model)
        assert x.shape[1] == model["inputs"]
        held = np.isin(rows, held_out_rows(model, args.make_split))
        x_train, y_train = x[~held], y[~held]
        means, stds = standardisation(model, x_train)
        z_train = standardise(x_train, means, stds)
        stop = np.zeros(len(y_train), dtype=bool)
        stop[rng.permutation(len(y_train))[: int(round(STOPPING_SHARE * len(y_train)))]] = True
        p = fit(model, z_train[~stop], y_train[~stop], z_train[stop], y_train[stop], rng)
        predicted = forward(p, standardise(x[held], means, stds))[2]
        shift = float(np.mean(y_train - wclogp[~held]))
        print("%s: %d training rows, %d held out" % (name, len(y_train), int(held.sum())))
        print("  network            RMSE %.4f  MAE %.4f  R2 %.4f" % figures(predicted, y[held]))
        print("  WCLogP             RMSE %.4f  MAE %.4f  R2 %.4f" % figures(wclogp[held], y[held]))
        print("  WCLogP %+.4f     RMSE %.4f  MAE %.4f  R2 %.4f" % ((shift,) + figures(wclogp[held] + shift, y[held])))
        out.append(c_model(name, means, stds, p))
        out.append("\n")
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


if __name__ == "__main__":
    sys.exit(main())
