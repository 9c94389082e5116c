"""Throughput of canonical SMILES from several Python threads (the binding
releases the interpreter lock during each call).  Run after `pip install .`:
python bench/threads.py"""
import csv
import pathlib
import time
from concurrent.futures import ThreadPoolExecutor

from pyzaret._zaret_ffi import ffi, lib

DATA = pathlib.Path(__file__).resolve().parents[1] / "tests" / "data"


def load():
    with open(DATA / "logd74_lipophilicity.csv", newline="") as f:
        return [row["smiles"].encode() for row in csv.DictReader(f)]


def work(chunk):
    for smiles in chunk:
        lib.free(lib.smiles_canonicalize(smiles, ffi.NULL, ffi.NULL, 0))


def main():
    smiles = load() * 2
    for threads in (1, 2, 4, 8):
        chunks = [smiles[i::threads] for i in range(threads)]
        start = time.perf_counter()
        with ThreadPoolExecutor(max_workers=threads) as pool:
            list(pool.map(work, chunks))
        elapsed = time.perf_counter() - start
        print(f"{threads} threads: {len(smiles) / elapsed:10.0f} canonical SMILES per second")


if __name__ == "__main__":
    main()
