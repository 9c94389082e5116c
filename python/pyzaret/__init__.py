"""zaret: SMILES parsing, canonical SMILES, sanitizing and molecular descriptors.

The entry points live in the cffi module ``pyzaret._zaret_ffi``
(``from pyzaret._zaret_ffi import ffi, lib``).
"""
