"""Throughput from several Python threads (the binding releases the
interpreter lock during each call): canonical SMILES, and parsing with all
descriptors at once.  Run after `pip install .`: python bench/threads.py"""
import csv
import pathlib
import time
from concurrent.futures import ThreadPoolExecutor

from pyzaret._zaret_ffi import ffi, lib

DATA = pathlib.Path(__file__).resolve().parents[1] / "tests" / "data"


def load():
    with open(DATA / "logd74_lipophilicity.csv", newline="") as f:
        return [row["smiles"].encode() for row in csv.DictReader(f)]


def canonical(chunk):
    for smiles in chunk:
        lib.free(lib.smiles_canonicalize(smiles, ffi.NULL, ffi.NULL, 0))


def all_descriptors(chunk):
    count = lib.descriptor_count()
    values = ffi.new("descriptor_value_t[]", count)
    for smiles in chunk:
        mol = lib.smiles_to_molecule(smiles, ffi.NULL, 0)
        if mol != ffi.NULL:
            lib.descriptors_compute_all(mol, ffi.NULL, values, count)
            lib.molecule_free(mol)


def measure(work, smiles, what):
    base = None
    for threads in (1, 2, 4, 8):
        chunks = [smiles[i::threads] for i in range(threads)]
        start = time.perf_counter()
        with ThreadPoolExecutor(max_workers=threads) as pool:
            list(pool.map(work, chunks))
        rate = len(smiles) / (time.perf_counter() - start)
        base = base or rate
        print(f"{threads} threads: {rate:10.0f} {what} per second (speed-up {rate / base:4.2f})")


def main():
    lib.descriptors_init()
    smiles = load()
    measure(canonical, smiles * 2, "canonical SMILES")
    measure(all_descriptors, smiles, "molecules parsed with all descriptors")


if __name__ == "__main__":
    main()
