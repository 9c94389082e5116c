// Registration routines and batch routines of the descriptor families, and the
// compute functions of the model descriptors that descriptors_init registers
// itself.  Each is defined in its family's source file; a declaration here
// costs nothing until the registration order or the batch table names it.
#pragma once

#include "zaret.h"

// Registration routines, in the order descriptors_init runs them.
void register_atom_count_descriptors();            // constitutional/atom_counts.cpp
void register_ratio_descriptors();
void register_charge_descriptors();
void register_volume_descriptors();
void register_energy_descriptors();
void register_smiles_string_descriptors();
void register_acid_base_descriptors();
void register_topological_index_descriptors();
void register_fc_descriptors();
void register_hash_descriptors();
void register_graph_descriptors();
void register_autocorr_descriptors();
void register_functional_group_descriptors();
void register_pharmacophore_descriptors();
void register_mqn_descriptors();
void register_estate_type_descriptors();
void register_vsa_descriptors();
void register_chi_kappa_descriptors();
void register_atom_pair_descriptors();
void register_bcut_set1_descriptors();
void register_zagreb_descriptors();
void register_info_content_descriptors();
void register_walk_descriptors();
void register_estate_sum_descriptors();
void register_eta_descriptors();
void register_ring_count_descriptors();
void register_cpsa_descriptors();
void register_bcut_set2_descriptors();
void register_distribution_descriptors();
void register_aromatic_descriptors();
void register_extended_pair_descriptors();
void register_framework_descriptors();
void register_constitutional_descriptors();

// Model descriptors registered by descriptors_init itself.
int compute_wclogp(const molecule_t *mol, descriptor_value_t *value);   // physchem/wildman_crippen.cpp
int compute_qvlogp(const molecule_t *mol, descriptor_value_t *value);
int compute_clogs(const molecule_t *mol, descriptor_value_t *value);
int compute_qvlogd74(const molecule_t *mol, descriptor_value_t *value);

// Batch routines, one per category 0 to 9 (see the batch table in
// registry/compute_all.cpp).
int atom_count_descriptors_compute_batch(const molecule_t *mol, descriptor_value_t *values);
int ratio_descriptors_compute_batch(const molecule_t *mol, descriptor_value_t *values);
int fc_descriptors_compute_batch(const molecule_t *mol, descriptor_value_t *values);
int charge_descriptors_compute_batch(const molecule_t *mol, descriptor_value_t *values);
int volume_descriptors_compute_batch(const molecule_t *mol, descriptor_value_t *values);
int energy_descriptors_compute_batch(const molecule_t *mol, descriptor_value_t *values);
int smiles_string_descriptors_compute_batch(const molecule_t *mol, descriptor_value_t *values);
int hash_descriptors_compute_batch(const molecule_t *mol, descriptor_value_t *values);
int graph_descriptors_compute_batch(const molecule_t *mol, descriptor_value_t *values);
int constitutional_descriptors_compute_batch(const molecule_t *mol, descriptor_value_t *values);
