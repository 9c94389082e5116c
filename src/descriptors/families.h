// Registration routines and batch routines of the descriptor families, and the
// compute functions of the model descriptors that descriptors_init registers
// itself.  Each is defined in its family's source file.
#pragma once

#include "zaret.h"

// Element and atom counts (constitutional/atom_counts.cpp)
void register_atom_count_descriptors();
int atom_count_descriptors_compute_batch(const molecule_t *mol, descriptor_value_t *values);

// Wildman-Crippen LogP (physchem/wildman_crippen.cpp)
int compute_wclogp(const molecule_t *mol, descriptor_value_t *value);
