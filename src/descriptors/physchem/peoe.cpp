// PEOE partial charges and the simple E-state model.
#include "descriptors/physchem/peoe.h"

#include <cstdint>

#include "core/scratch.h"

static_assert(PEOE_SWEEP_ATOM_LIMIT <= SCRATCH_ATOMS, "the sweeps keep their parameters in the scratch block");

namespace {

// Each atom's electronegativity deviation from the molecule's mean, / 10:
// bonds are not consulted, so a molecule of one element comes out neutral.
void electronegativity_deviation_charges(const molecule_t *mol, double *charges) {
    const int32_t n = mol->atom_count;
    double sum = 0.0;
    for (int32_t i = 0; i < n; ++i) sum += charge_electronegativity_of(mol->atoms[i].element);
    const double mean = sum / n;
    for (int32_t i = 0; i < n; ++i) charges[i] = (charge_electronegativity_of(mol->atoms[i].element) - mean) / 10.0;
}

}  // namespace

const double (*peoe_sweep::prepare(const molecule_t *mol, double *charges))[4] {
    const int32_t n = mol->atom_count;
    if (n <= 0) return nullptr;
    if (n > PEOE_SWEEP_ATOM_LIMIT) {
        electronegativity_deviation_charges(mol, charges);
        return nullptr;
    }
    // The parameters are looked up once; the sum a0 + a1 + a2 (the
    // electronegativity at charge +1) divides every transfer.
    double (*parameters)[4] = scratch_block()->peoe_atom_parameters;
    for (int32_t i = 0; i < n; ++i) {
        const std::array<double, 4> &p = charge_row_of(charge_peoe_rows, mol->atoms[i].element);
        parameters[i][0] = p[0];
        parameters[i][1] = p[1];
        parameters[i][2] = p[2];
        parameters[i][3] = p[3];
        charges[i] = 0.0;
    }
    return parameters;
}

namespace {
struct nothing_alongside {
    void after_transfer(int, int32_t) {}
    void after_sweep(int) {}
};
}  // namespace

void compute_peoe_charges(const molecule_t *mol, double *charges) {
    nothing_alongside nothing;
    compute_peoe_charges_alongside(mol, charges, nothing);
}

void compute_simple_estate(const molecule_t *mol, double *estate) {
    for (int32_t i = 0; i < mol->atom_count; ++i) estate[i] = simple_estate_of(mol, i);
}
