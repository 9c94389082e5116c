// PEOE partial charges and the simple E-state model.
#include "descriptors/physchem/peoe.h"

#include <bit>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/elements.h"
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

// d / divisor_a where d > 0, else d / divisor_b.  Both quotients are formed
// and the one wanted is kept by masking: the sign of d is as good as random,
// so a branch would mispredict, and picking the divisor first would put the
// comparison and the pick between d and the division, on the chain that runs
// from one transfer to the next.  Masks stay in the vector registers; a
// select on 64-bit integers would move the values there and back.
inline double divide_by_side(double d, double divisor_a, double divisor_b) {
#if defined(__SSE2__)
    const __m128d difference = _mm_set_sd(d);
    const __m128d positive = _mm_cmpgt_sd(difference, _mm_setzero_pd());
    const __m128d by_a = _mm_div_sd(difference, _mm_set_sd(divisor_a));
    const __m128d by_b = _mm_div_sd(difference, _mm_set_sd(divisor_b));
    return _mm_cvtsd_f64(_mm_or_pd(_mm_and_pd(positive, by_a), _mm_andnot_pd(positive, by_b)));
#else
    const uint64_t take_a = uint64_t{0} - static_cast<uint64_t>(d > 0.0);
    return std::bit_cast<double>((std::bit_cast<uint64_t>(d / divisor_a) & take_a) |
                                 (std::bit_cast<uint64_t>(d / divisor_b) & ~take_a));
#endif
}

// One transfer of sweep `sweep` (0 to 5) across one bond, damped by
// 0.5^(sweep + 1).  The damping is folded into the divisors: a power of two
// scales a quotient without rounding (the quotients stay far above the
// subnormal range), so d / (s 2^k) is exactly (d / s) 0.5^k.
inline void transfer_charge(const bond_t &bond, const double (*parameters)[4], double *charges, int sweep) {
    const double inverse_damping = static_cast<double>(2 << sweep);
    const int32_t atom_a = bond.atom_a;
    const int32_t atom_b = bond.atom_b;
    const double *pa = parameters[atom_a];
    const double *pb = parameters[atom_b];
    // The divisors do not depend on the charges: scaled before the charges
    // are read, they stay off the chain of dependent transfers.
    const double divisor_a = pa[3] * inverse_damping;
    const double divisor_b = pb[3] * inverse_damping;
    const double qa = charges[atom_a];
    const double qb = charges[atom_b];
    const double chi_a = pa[0] + pa[1] * qa + pa[2] * (qa * qa);
    const double chi_b = pb[0] + pb[1] * qb + pb[2] * (qb * qb);
    // Charge flows toward the more electronegative end, scaled by the
    // donor's electronegativity at charge +1.
    const double transfer = divide_by_side(chi_b - chi_a, divisor_a, divisor_b);
    charges[atom_a] = qa + transfer;
    charges[atom_b] = qb - transfer;  // a bond from an atom to itself moves nothing
}

}  // namespace

void compute_peoe_charges(const molecule_t *mol, double *charges) {
    const int32_t n = mol->atom_count;
    if (n <= 0) return;
    if (n > PEOE_SWEEP_ATOM_LIMIT) {
        electronegativity_deviation_charges(mol, charges);
        return;
    }
    // The parameters are looked up once; the sum a0 + a1 + a2 (the
    // electronegativity at charge +1) divides every transfer.
    double (*parameters)[4] = scratch_block()->peoe_atom_parameters;
    for (int32_t i = 0; i < n; ++i) {
        const std::array<double, 3> &p = peoe_parameters_of(mol->atoms[i].element);
        parameters[i][0] = p[0];
        parameters[i][1] = p[1];
        parameters[i][2] = p[2];
        parameters[i][3] = p[0] + p[1] + p[2];
        charges[i] = 0.0;
    }
    // Six sweeps over the bond list with updates in place: a bond sees the
    // charges that earlier bonds of the same sweep have moved, so the bond
    // order matters.  Every bond counts alike, whatever its type; there is no
    // convergence test.
    for (int sweep = 0; sweep < PEOE_SWEEPS; ++sweep) {
        for (int32_t b = 0; b < mol->bond_count; ++b) transfer_charge(mol->bonds[b], parameters, charges, sweep);
    }
}

void compute_simple_estate(const molecule_t *mol, double *estate) {
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        const atom_t &atom = mol->atoms[i];
        const double base = charge_estate_base_of(atom.element);
        const int32_t listed = listed_degree(atom);
        if (listed == 0) {
            estate[i] = base;  // no neighbours: the base itself, without the electronegativity factor
            continue;
        }
        // A hydrogen atom listed as a neighbour counts both in the degree and
        // as a hydrogen; 64 bits, since h_count may reach INT32_MAX.
        int64_t denominator = int64_t{listed} + atom.h_count;
        for (int k = 0; k < listed; ++k) {
            if (mol->atoms[atom.neighbors[k]].element == ELEMENT_H) ++denominator;
        }
        const double intrinsic =
            base * (charge_electronegativity_of(atom.element) - 1.0) / static_cast<double>(denominator);
        // Neighbours enter with their base value, not their intrinsic value,
        // so one pass over the atoms suffices.
        double value = intrinsic;
        for (int k = 0; k < listed; ++k) value += intrinsic - charge_estate_base_of(mol->atoms[atom.neighbors[k]].element);
        estate[i] = value;
    }
}
