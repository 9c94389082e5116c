"""Calls from several Python threads give what one thread gives."""
from concurrent.futures import ThreadPoolExecutor

from pyzaret._zaret_ffi import ffi, lib

from conftest import data_smiles, parse, take_string

MAX_VALUES = 2048


def work(smiles_list):
    """For each SMILES: parse result, message, canonical SMILES and every descriptor value."""
    names = ffi.new("char *[]", MAX_VALUES)
    values = ffi.new("descriptor_value_t[]", MAX_VALUES)
    out = []
    for smiles in smiles_list:
        mol, msg = parse(smiles)
        if mol == ffi.NULL:
            out.append((False, msg, None, None))
            continue
        canonical = take_string(lib.molecule_to_canonical_smiles(mol, ffi.NULL))
        n = lib.descriptors_compute_all(mol, ffi.cast("const char **", names), values, MAX_VALUES)
        # Compare the raw 8 bytes: bit-identical, whatever the value type.
        raw = bytes(ffi.buffer(values, 8 * max(n, 0)))
        lib.molecule_free(mol)
        out.append((True, "", canonical, raw))
    return out


def test_eight_threads_match_one(zaret):
    smiles = data_smiles()[::6][:3000]
    expected = work(smiles)
    chunks = [smiles[i::8] for i in range(8)]
    with ThreadPoolExecutor(max_workers=8) as pool:
        results = list(pool.map(work, chunks))
    for i, got in enumerate(results):
        assert got == expected[i::8]
    assert sum(ok for ok, *_ in expected) >= len(smiles) - 10
