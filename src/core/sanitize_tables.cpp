// Source: this library's own lists of common counter-ions and the step words of its flag texts.
#include "sanitize.h"

// Na K Li Ca Mg Zn Fe Cu Mn Co Ni Al Ag Ba Sr Cs Rb
const std::array<int32_t, 17> salt_cation_elements = {11, 19, 3, 20, 12, 30, 26, 29, 25,
                                                      27, 28, 13, 47, 56, 38, 55, 37};
// Cl Br I F
const std::array<int32_t, 4> salt_anion_elements = {17, 35, 53, 9};

const std::array<sanitize_flag_name, 5> sanitize_flag_presets = {{
    {"complete", SANITIZE_VALIDATE | SANITIZE_NORMALIZE | SANITIZE_NEUTRALIZE | SANITIZE_AROMATIZE | SANITIZE_UNSALT},
    {"standard", SANITIZE_VALIDATE | SANITIZE_AROMATIZE},
    {"minimal", SANITIZE_VALIDATE},
    {"all", SANITIZE_ALL},
    {"none", SANITIZE_NONE},
}};

const std::array<sanitize_flag_name, 13> sanitize_step_names = {{
    {"unsalt", SANITIZE_UNSALT},
    {"aromatize", SANITIZE_AROMATIZE},
    {"kekulize", SANITIZE_KEKULIZE},
    {"neutralize", SANITIZE_NEUTRALIZE},
    {"remove-stereo", SANITIZE_REMOVE_STEREO},
    {"removestereo", SANITIZE_REMOVE_STEREO},
    {"remove-isotopes", SANITIZE_REMOVE_ISOTOPES},
    {"removeisotopes", SANITIZE_REMOVE_ISOTOPES},
    {"remove-h", SANITIZE_REMOVE_H},
    {"removeh", SANITIZE_REMOVE_H},
    {"normalize", SANITIZE_NORMALIZE},
    {"validate", SANITIZE_VALIDATE},
    {"cleanup", SANITIZE_CLEANUP},
}};
