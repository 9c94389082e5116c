// Two per-atom models of a molecule's electronic distribution: partial
// charges by partial equalisation of orbital electronegativity (PEOE, after
// Gasteiger and Marsili) and a simple electrotopological state.
//
// Both read the atom and bond records only; implicit hydrogens are not atoms
// here (they enter the E-state denominator through h_count).  Each fills a
// caller's array with one entry per atom, in atom order, and leaves it
// untouched for a molecule without atoms.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/elements.h"
#include "core/molecule.h"

inline constexpr int CHARGE_TABLE_ROWS = 54;  // atomic numbers 0 to 53
// Molecules of more atoms take the electronegativity-deviation charge.
inline constexpr int PEOE_SWEEP_ATOM_LIMIT = 1024;
inline constexpr int PEOE_SWEEPS = 6;

// Orbital electronegativity a0 + a1 q + a2 q^2 of an atom carrying charge q
// (peoe_tables.cpp); rows of zeros hold no parameters.
extern const std::array<std::array<double, 3>, CHARGE_TABLE_ROWS> charge_peoe_parameters;
// Pauling electronegativity; 0 where the table holds none.
extern const std::array<double, CHARGE_TABLE_ROWS> charge_electronegativity;
// E-state base value; 0 for hydrogen and for elements without one.
extern const std::array<double, CHARGE_TABLE_ROWS> charge_estate_base;

inline constexpr double CHARGE_DEFAULT_ELECTRONEGATIVITY = 2.55;  // carbon's
inline constexpr double CHARGE_DEFAULT_ESTATE_BASE = 2.0;

inline bool in_charge_table(int32_t element) { return element >= 1 && element < CHARGE_TABLE_ROWS; }

// Elements without parameters ("*", rows of zeros such as Li or Na, atomic
// numbers past the table) are charged as carbon.
inline const std::array<double, 3> &peoe_parameters_of(int32_t element) {
    if (in_charge_table(element)) {
        const std::array<double, 3> &row = charge_peoe_parameters[static_cast<size_t>(element)];
        if (row[0] != 0.0 || row[1] != 0.0 || row[2] != 0.0) return row;
    }
    return charge_peoe_parameters[6];
}

// Each element's a0, a1, a2 by the rule above and their sum a0 + a1 + a2
// (the electronegativity at charge +1); row 0 serves "*" and every atomic
// number outside 1 to 53 (see charge_row_of).
extern const std::array<std::array<double, 4>, CHARGE_TABLE_ROWS> charge_peoe_rows;

// Row of `element` in a table of per-element values with the lookup rules
// already applied, where row 0 ("*") holds the defaults and serves every
// atomic number outside the table as well: one comparison, no branch.
template <typename Row>
inline const Row &charge_row_of(const std::array<Row, CHARGE_TABLE_ROWS> &rows, int32_t element) {
    return rows[static_cast<uint32_t>(element) < CHARGE_TABLE_ROWS ? static_cast<size_t>(element) : 0];
}

// Electronegativity and E-state base by the rules below (peoe_tables.cpp).
struct charge_element_values {
    double electronegativity;
    double estate_base;
};
extern const std::array<charge_element_values, CHARGE_TABLE_ROWS> charge_element_rows;

// Elements 1 to 53 with a value above 0 take it, every other atomic number 2.55.
inline double charge_electronegativity_of(int32_t element) {
    return charge_row_of(charge_element_rows, element).electronegativity;
}

// Elements 1 to 53 take their row as stored, 0 included; "*" and atomic
// numbers past the table take the default.
inline double charge_estate_base_of(int32_t element) { return charge_row_of(charge_element_rows, element).estate_base; }

// Writes the partial charge of every atom into charges[0 .. atom_count - 1].
// Up to PEOE_SWEEP_ATOM_LIMIT atoms: six damped sweeps over the bond list,
// moving charge in place, so the result follows the bond order.  Above that:
// each atom's electronegativity deviation from the molecule's mean, / 10.
// The formal charge is not read: every atom starts uncharged.
void compute_peoe_charges(const molecule_t *mol, double *charges);

// The E-state value of atom `i` (see compute_simple_estate).
inline double simple_estate_of(const molecule_t *mol, int32_t i) {
    const atom_t &atom = mol->atoms[i];
    const double base = charge_estate_base_of(atom.element);
    const int32_t listed = listed_degree(atom);
    if (listed == 0) return base;  // no neighbours: the base itself, without the electronegativity factor
    // A hydrogen atom listed as a neighbour counts both in the degree and
    // as a hydrogen; 64 bits, since h_count may reach INT32_MAX.
    int64_t denominator = int64_t{listed} + atom.h_count;
    for (int k = 0; k < listed; ++k) denominator += mol->atoms[atom.neighbors[k]].element == ELEMENT_H;
    const double intrinsic = base * (charge_electronegativity_of(atom.element) - 1.0) / static_cast<double>(denominator);
    // Neighbours enter with their base value, not their intrinsic value,
    // so one pass over the atoms suffices.
    double value = intrinsic;
    for (int k = 0; k < listed; ++k) value += intrinsic - charge_estate_base_of(mol->atoms[atom.neighbors[k]].element);
    return value;
}

// Writes the E-state value of every atom into estate[0 .. atom_count - 1]:
// intrinsic value I = base (EN - 1) / (degree + h_count + listed hydrogens),
// or the base for an atom without listed neighbours, plus I - base_j for
// each listed neighbour j.
void compute_simple_estate(const molecule_t *mol, double *estate);

// The pieces of the sweeps, for compute_peoe_charges_alongside.
namespace peoe_sweep {

// Zeroes the charges and returns each atom's a0, a1, a2 and a0 + a1 + a2
// (in the calling thread's scratch block) for a molecule of 1 to
// PEOE_SWEEP_ATOM_LIMIT atoms; returns null for a molecule without atoms
// and, after writing its electronegativity-deviation charges, for a larger one.
const double (*prepare(const molecule_t *mol, double *charges))[4];

// One transfer of sweep `sweep` (0 to 5) across one bond, damped by
// 0.5^(sweep + 1).  The damping is folded into the divisors: a power of two
// scales a quotient without rounding (the quotients stay far above the
// subnormal range), so d / (s 2^k) is exactly (d / s) 0.5^k.  The divisors
// do not depend on the charges: scaled before the charges are read, they
// stay off the chain that runs from one transfer to the next.
//
// Charge flows toward the more electronegative end, scaled by the donor's
// electronegativity at charge +1: d / divisor_a where d > 0, else
// d / divisor_b.  Both quotients are formed and the one wanted is kept by a
// mask: the sign of d is as good as random, so a branch would mispredict,
// and picking the divisor first would put the comparison and the pick
// between d and the division.  With SSE2 the whole step is written in
// scalar vector operations (the same additions and multiplications in the
// same order), so the mask and the values never leave the vector registers.
inline void transfer_charge(const bond_t &bond, const double (*parameters)[4], double *charges, int sweep) {
    const int32_t atom_a = bond.atom_a;
    const int32_t atom_b = bond.atom_b;
    const double *pa = parameters[atom_a];
    const double *pb = parameters[atom_b];
#if defined(__SSE2__)
    const __m128d inverse_damping = _mm_set_sd(static_cast<double>(2 << sweep));
    const __m128d divisor_a = _mm_mul_sd(_mm_load_sd(pa + 3), inverse_damping);
    const __m128d divisor_b = _mm_mul_sd(_mm_load_sd(pb + 3), inverse_damping);
    const __m128d qa = _mm_load_sd(charges + atom_a);
    const __m128d qb = _mm_load_sd(charges + atom_b);
    const __m128d chi_a = _mm_add_sd(_mm_add_sd(_mm_load_sd(pa), _mm_mul_sd(_mm_load_sd(pa + 1), qa)),
                                     _mm_mul_sd(_mm_load_sd(pa + 2), _mm_mul_sd(qa, qa)));
    const __m128d chi_b = _mm_add_sd(_mm_add_sd(_mm_load_sd(pb), _mm_mul_sd(_mm_load_sd(pb + 1), qb)),
                                     _mm_mul_sd(_mm_load_sd(pb + 2), _mm_mul_sd(qb, qb)));
    const __m128d d = _mm_sub_sd(chi_b, chi_a);
    const __m128d toward_b = _mm_cmpgt_sd(d, _mm_setzero_pd());
    const __m128d transfer =
        _mm_or_pd(_mm_and_pd(toward_b, _mm_div_sd(d, divisor_a)), _mm_andnot_pd(toward_b, _mm_div_sd(d, divisor_b)));
    _mm_store_sd(charges + atom_a, _mm_add_sd(qa, transfer));
    _mm_store_sd(charges + atom_b, _mm_sub_sd(qb, transfer));  // a bond from an atom to itself moves nothing
#else
    const double inverse_damping = static_cast<double>(2 << sweep);
    const double divisor_a = pa[3] * inverse_damping;
    const double divisor_b = pb[3] * inverse_damping;
    const double qa = charges[atom_a];
    const double qb = charges[atom_b];
    const double chi_a = pa[0] + pa[1] * qa + pa[2] * (qa * qa);
    const double chi_b = pb[0] + pb[1] * qb + pb[2] * (qb * qb);
    const double d = chi_b - chi_a;
    const uint64_t toward_b = uint64_t{0} - static_cast<uint64_t>(d > 0.0);
    const double transfer = std::bit_cast<double>((std::bit_cast<uint64_t>(d / divisor_a) & toward_b) |
                                                  (std::bit_cast<uint64_t>(d / divisor_b) & ~toward_b));
    charges[atom_a] = qa + transfer;
    charges[atom_b] = qb - transfer;  // a bond from an atom to itself moves nothing
#endif
}

}  // namespace peoe_sweep

// compute_peoe_charges with other work woven into the sweeps: after the
// transfer of bond b in sweep k (0 to 5) it calls
// alongside.after_transfer(k, b), and after each sweep
// alongside.after_sweep(k).  Each transfer waits for the charges the one
// before it moved (a chain of dependent divisions), so work that does not
// read the charges runs in the time the processor would otherwise wait.
// Returns whether the sweeps ran: false, with no call, for a molecule
// without atoms or of more than PEOE_SWEEP_ATOM_LIMIT atoms.  The charges
// are those of compute_peoe_charges, bit for bit.
template <typename Alongside>
bool compute_peoe_charges_alongside(const molecule_t *mol, double *charges, Alongside &alongside) {
    const double(*parameters)[4] = peoe_sweep::prepare(mol, charges);
    if (parameters == nullptr) return false;
    // Six sweeps over the bond list with updates in place: a bond sees the
    // charges that earlier bonds of the same sweep have moved, so the bond
    // order matters.  Every bond counts alike, whatever its type; there is no
    // convergence test.
    for (int sweep = 0; sweep < PEOE_SWEEPS; ++sweep) {
        for (int32_t b = 0; b < mol->bond_count; ++b) {
            peoe_sweep::transfer_charge(mol->bonds[b], parameters, charges, sweep);
            alongside.after_transfer(sweep, b);
        }
        alongside.after_sweep(sweep);
    }
    return true;
}
