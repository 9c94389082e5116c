"""The typical request: SMILES in, canonical SMILES and descriptor values out."""
import sys

from pyzaret._zaret_ffi import ffi, lib


def main(smiles_list):
    lib.descriptors_init()
    msg = ffi.new("char[256]")
    value = ffi.new("descriptor_value_t *")
    for smiles in smiles_list:
        mol = lib.smiles_to_molecule(smiles.encode(), msg, len(msg))
        if mol == ffi.NULL:
            print(f"{smiles}: {ffi.string(msg).decode()}")
            continue
        text = lib.molecule_to_canonical_smiles(mol, ffi.NULL)
        canonical = ffi.string(text).decode()
        lib.free(text)
        values = []
        for name in (b"WCLogP", b"CarbonCount", b"HeavyAtomCount", b"AromaticRingCount"):
            d = lib.descriptor_get(name)
            if d == ffi.NULL or lib.descriptor_compute(mol, name, value) != 0:
                continue
            v = value.i if d.value_type == lib.DESC_VALUE_INT else round(value.d, 4)
            values.append(f"{name.decode()}={v}")
        lib.molecule_free(mol)
        print(f"{smiles} -> {canonical}  " + " ".join(values))


if __name__ == "__main__":
    main(sys.argv[1:] or ["CCO", "c1ccccc1O", "CC(=O)Oc1ccccc1C(=O)O", "C1CC"])
