// Structure sanitizer: checks the graph, keeps the parent fragment of a salt
// or mixture, rewrites nitro groups to one form, removes charges by moving
// hydrogens, perceives aromaticity or writes a Kekule form, and removes
// hydrogen atoms, stereo marks and isotopes.  Each step is one bit of
// sanitize_flags_t; sanitize_molecule runs the selected steps in a fixed
// order (validate, unsalt, normalize, neutralize, aromatize or kekulize,
// remove H, remove stereo, remove isotopes).
//
// The kekulize step searches the bonds in an order that follows the
// canonical ranks of the molecule as the later steps will leave it, and
// kekulizes again the aromatic form its Kekule text will be read as, so
// the sanitized text depends neither on the input's atom order nor on
// whether it was sanitized before.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "kekulize.h"  // the search behind the kekulize step
#include "molecule.h"
#include "zaret.h"

// Settings of one sanitize run.
struct sanitize_options {
    sanitize_flags_t flags;        // the steps to run
    uint8_t rank_without_carbon;   // unsalt also considers fragments without carbon
    int32_t min_heavy_atoms;       // heavy atoms a fragment needs to be chosen by unsalt's main rule
    uint8_t skip_water;            // unsalt's main rule never chooses a water fragment
    uint8_t neutralize_anions;     // neutralize N, O and S anions
    uint8_t neutralize_cations;    // neutralize N and O cations
    uint8_t keep_quaternary_n;     // leave positive N with four or more listed neighbours charged
    uint8_t remove_all_h;          // remove-H removes every hydrogen atom (not reachable from smiles_sanitize)
};

// Validate, normalize, neutralize, aromatize, unsalt (0x18b); the fields
// smiles_sanitize always uses apart from the flags.
inline constexpr sanitize_options sanitize_options_default = {
    static_cast<sanitize_flags_t>(SANITIZE_VALIDATE | SANITIZE_NORMALIZE | SANITIZE_NEUTRALIZE |
                                  SANITIZE_AROMATIZE | SANITIZE_UNSALT),
    0, 3, 1, 1, 1, 1, 0};

// Single-atom fragments unsalt never chooses by its main rule: these
// elements as cations and as anions (sanitize_tables.cpp).
extern const std::array<int32_t, 17> salt_cation_elements;
extern const std::array<int32_t, 4> salt_anion_elements;

// Words of sanitize_parse_flags: whole-text presets and comma-list step names.
struct sanitize_flag_name {
    const char *name;
    uint32_t bits;
};
extern const std::array<sanitize_flag_name, 5> sanitize_flag_presets;
extern const std::array<sanitize_flag_name, 13> sanitize_step_names;

// Runs the steps selected by options->flags (null: sanitize_options_default)
// on the molecule in place, giving it a fresh serial when a step that
// changes it is selected.  0, or the status of the first failing step with
// its message written into msg (cut to msg_size; nothing for a null buffer or
// size 0); a null molecule gives -1 and "NULL molecule".
int sanitize_molecule(molecule_t *mol, const sanitize_options *options, char *msg, size_t msg_size);

// The steps.  Each returns 0 or a negative status; -1 for a null molecule.
// Every atom index and listed neighbour in range: 0, else -1.
int sanitize_validate(const molecule_t *mol);
// Keeps the parent fragment (options null: sanitize_options_default).
int sanitize_unsalt(molecule_t *mol, const sanitize_options *options);
// Rebuilds the molecule from the atoms of one component (molecule_find_components
// numbering).  -1 without component numbers or for a number out of range, -2
// when the rebuild cannot be allocated (the molecule is then unchanged).
int molecule_keep_component(molecule_t *mol, int32_t component);
// Charge-separated nitro form: N+ with one =O and one O-.
int sanitize_normalize(molecule_t *mol);
// Removes charges by moving hydrogens, never breaking charge balance.
int sanitize_neutralize(molecule_t *mol, const sanitize_options *options);
// Removes hydrogen atoms (unbonded ones, or every one with remove_all_h),
// giving their hydrogens to their neighbours and keeping every stereo centre.
int sanitize_remove_hydrogens(molecule_t *mol, const sanitize_options *options);
// Clears chirality, direction marks and double-bond configurations.
void sanitize_remove_stereo(molecule_t *mol);
// Clears every mass number.
void sanitize_remove_isotopes(molecule_t *mol);
