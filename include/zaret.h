/*
 * zaret: SMILES parsing, canonical SMILES, structure sanitizing and
 * molecular descriptors.  Plain C interface.
 *
 * Everything between the cffi markers below is also the declaration text
 * of the Python binding (python/build_ffi.py reads it), so it stays in the
 * subset of C that cffi understands: no preprocessor lines in between.
 * Fields marked "internal" are hidden from Python; the binding lets the
 * compiler place the public fields, so their offsets are the real ones.
 */
#ifndef ZARET_H
#define ZARET_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* cffi:begin */

typedef enum {
    ZARET_OK = 0,
    ZARET_ERROR_INVALID_INPUT = -1,
    ZARET_ERROR_MEMORY = -2,
    ZARET_ERROR_PARSE = -3,
    ZARET_ERROR_INVALID_SMILES = -4,
    ZARET_ERROR_RING_CLOSURE = -5,
    ZARET_ERROR_STEREO = -6,
    ZARET_ERROR_FILE_IO = -7,
    ZARET_ERROR_THREAD = -8,
    ZARET_ERROR_NOT_IMPLEMENTED = -9
} zaret_status_t;

/* A parsed molecule; owned by the caller until molecule_free. */
typedef struct molecule_t molecule_t;

/* Library entry points. */
zaret_status_t zaret_init(void);
void zaret_cleanup(void);
const char *zaret_version(void);

/* Parsing.  On failure a one-line message is written into msg (cut to
 * msg_size, nothing written for a null buffer or size 0). */
molecule_t *smiles_to_molecule(const char *smiles, char *msg, size_t msg_size);
zaret_status_t smiles_validate(const char *smiles, char *msg, size_t msg_size);
void molecule_free(molecule_t *mol);

/* Canonical SMILES. */
typedef struct {
    uint8_t preserve_stereo;
    uint8_t kekulize;
    uint8_t remove_explicit_h;
    uint8_t remove_atom_maps;
    uint8_t canonical_stereo;
    uint8_t use_isomeric;
    uint8_t use_isotopes;
    uint8_t use_charges;
} canon_options_t;

extern const canon_options_t CANON_OPTIONS_DEFAULT;

zaret_status_t molecule_canonicalize(molecule_t *mol, const canon_options_t *options);
char *molecule_to_canonical_smiles(const molecule_t *mol, const canon_options_t *options);
char *smiles_canonicalize(const char *smiles, const canon_options_t *options,
                          char *msg, size_t msg_size);
bool smiles_are_equivalent(const char *smiles_a, const char *smiles_b);

/* Structure sanitizing: a bit set of steps. */
typedef enum {
    SANITIZE_NONE = 0,
    SANITIZE_UNSALT = 0x1,
    SANITIZE_AROMATIZE = 0x2,
    SANITIZE_KEKULIZE = 0x4,
    SANITIZE_NEUTRALIZE = 0x8,
    SANITIZE_REMOVE_STEREO = 0x10,
    SANITIZE_REMOVE_ISOTOPES = 0x20,
    SANITIZE_REMOVE_H = 0x40,
    SANITIZE_NORMALIZE = 0x80,
    SANITIZE_VALIDATE = 0x100,
    SANITIZE_CLEANUP = 0x200,
    SANITIZE_ALL = 0xFFFF
} sanitize_flags_t;

char *smiles_sanitize(const char *smiles, sanitize_flags_t flags, char *msg, size_t msg_size);
zaret_status_t sanitize_parse_flags(const char *text, sanitize_flags_t *flags);

/* Descriptors. */
typedef enum {
    DESC_VALUE_INT = 0,
    DESC_VALUE_DOUBLE = 1
} descriptor_value_type_t;

typedef union {
    int64_t i;
    double d;
} descriptor_value_t;

typedef int (*descriptor_compute_fn)(const molecule_t *mol, descriptor_value_t *value);

typedef struct {
    char name[64];
    char name_lower[64];               /* internal */
    char description[128];
    int32_t category;
    descriptor_value_type_t value_type;
    descriptor_compute_fn compute;     /* internal */
} descriptor_def_t;

void descriptors_init(void);
void descriptors_cleanup(void);
int descriptor_count(void);
const descriptor_def_t *descriptor_get(const char *name);
int descriptor_get_all(const descriptor_def_t **defs, int max_count);
int descriptor_compute(const molecule_t *mol, const char *name, descriptor_value_t *value);
int descriptors_compute_all(const molecule_t *mol, const char **names,
                            descriptor_value_t *values, int max_count);

/* cffi:end */

#ifdef __cplusplus
}
#endif

#endif /* ZARET_H */
