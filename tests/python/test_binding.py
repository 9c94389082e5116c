"""The published surface of pyzaret._zaret_ffi."""
from pyzaret._zaret_ffi import ffi, lib

from conftest import parse, take_string


def test_library_entry_points():
    assert ffi.string(lib.zaret_version()).decode() == "1.1.0"
    assert lib.zaret_version() == lib.zaret_version()
    assert lib.zaret_init() == lib.ZARET_OK
    lib.zaret_cleanup()
    assert lib.zaret_init() == 0
    lib.molecule_free(ffi.NULL)


def test_enumerations_and_records_are_published():
    assert (lib.ZARET_ERROR_INVALID_SMILES, lib.ZARET_ERROR_NOT_IMPLEMENTED) == (-4, -9)
    assert (lib.SANITIZE_REMOVE_H, lib.SANITIZE_ALL) == (0x40, 0xFFFF)
    assert (lib.DESC_VALUE_INT, lib.DESC_VALUE_DOUBLE) == (0, 1)
    d = lib.CANON_OPTIONS_DEFAULT
    fields = ("preserve_stereo", "kekulize", "remove_explicit_h", "remove_atom_maps",
              "canonical_stereo", "use_isomeric", "use_isotopes", "use_charges")
    assert [getattr(d, f) for f in fields] == [1, 0, 0, 1, 1, 1, 1, 1]
    assert ffi.sizeof("descriptor_value_t") == 8


def test_parse_and_validate():
    mol, _ = parse("c1ccccc1O")
    assert mol != ffi.NULL
    lib.molecule_free(mol)
    mol, msg = parse("C(C")
    assert mol == ffi.NULL and msg
    buf = ffi.new("char[64]")
    assert lib.smiles_validate(b"C1CC", buf, 64) == lib.ZARET_ERROR_INVALID_SMILES
    assert ffi.string(buf).decode() == "Unclosed ring 1"
    assert lib.smiles_validate(b"CCO", ffi.NULL, 0) == lib.ZARET_OK


def test_canonical_smiles():
    assert take_string(lib.smiles_canonicalize(b"OC", ffi.NULL, ffi.NULL, 0)) == "CO"
    assert lib.smiles_are_equivalent(b"OCC", b"CCO")
    assert not lib.smiles_are_equivalent(b"CCO", b"CCN")
    assert lib.smiles_canonicalize(b"C(", ffi.NULL, ffi.NULL, 0) == ffi.NULL


def test_sanitize():
    flags = ffi.new("sanitize_flags_t *")
    assert lib.sanitize_parse_flags(b"complete", flags) == lib.ZARET_OK
    assert flags[0] == 0x18B
    out = take_string(lib.smiles_sanitize(b"CC(=O)[O-].[Na+]", flags[0], ffi.NULL, 0))
    assert out == take_string(lib.smiles_canonicalize(b"CC(=O)O", ffi.NULL, ffi.NULL, 0))
    assert lib.sanitize_parse_flags(b"no-such-step", flags) == lib.ZARET_ERROR_INVALID_INPUT


def test_descriptor_records(zaret):
    assert lib.descriptor_count() > 0
    d = lib.descriptor_get(b"carboncount")
    assert d != ffi.NULL
    assert ffi.string(d.name).decode() == "CarbonCount"
    assert ffi.string(d.description).decode()
    assert (d.category, d.value_type) == (0, lib.DESC_VALUE_INT)
    assert lib.descriptor_get(b"NoSuchDescriptor") == ffi.NULL


def test_typical_request(zaret):
    mol, _ = parse("CCO")
    value = ffi.new("descriptor_value_t *")
    assert lib.descriptor_compute(mol, b"WCLogP", value) == 0
    assert abs(value.d - 0.2410) < 5e-5
    assert lib.descriptor_compute(mol, b"CarbonCount", value) == 0
    assert value.i == 2
    lib.molecule_free(mol)


def test_registry_life(zaret):
    lib.descriptors_cleanup()
    try:
        assert lib.descriptor_count() == 0
        assert lib.descriptor_get(b"CarbonCount") == ffi.NULL
        mol, _ = parse("CC")
        value = ffi.new("descriptor_value_t *")
        assert lib.descriptor_compute(mol, b"CarbonCount", value) == -1
        lib.molecule_free(mol)
    finally:
        lib.descriptors_init()
    assert lib.descriptor_count() > 0
    records = ffi.new("descriptor_def_t *[]", 4096)
    n = lib.descriptor_get_all(ffi.cast("const descriptor_def_t **", records), 4096)
    assert n == lib.descriptor_count()
    assert ffi.string(records[0].name) == b"CarbonCount"
