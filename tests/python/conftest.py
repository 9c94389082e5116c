import csv
import pathlib

import pytest

from pyzaret._zaret_ffi import ffi, lib

DATA = pathlib.Path(__file__).resolve().parents[1] / "data"


def data_smiles(limit=None):
    """SMILES of the two data sets, logP set first."""
    out = []
    for name in ("logp_opera.csv", "logd74_lipophilicity.csv"):
        with open(DATA / name, newline="", encoding="utf-8") as f:
            out.extend(row["smiles"] for row in csv.DictReader(f))
    return out if limit is None else out[:limit]


@pytest.fixture(scope="session")
def zaret():
    lib.descriptors_init()
    return ffi, lib


def parse(smiles: str):
    """(molecule or NULL, message) for one SMILES text."""
    msg = ffi.new("char[256]")
    mol = lib.smiles_to_molecule(smiles.encode(), msg, 256)
    return mol, ffi.string(msg).decode()


def take_string(ptr):
    """Copies a library-allocated string and releases it."""
    if ptr == ffi.NULL:
        return None
    try:
        return ffi.string(ptr).decode()
    finally:
        lib.free(ptr)
