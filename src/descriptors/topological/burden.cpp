// Burden matrices, their eigenvalues by two methods, and the BCUT frame.
//
// The Jacobi routine is the reference: its rotations run in a fixed order,
// so its results are reproducible to the bit, but a molecule of 30 heavy
// atoms costs it about 80 us per matrix.  The families take the six
// eigenvalues they report from a Householder reduction to tridiagonal form
// and bisection by Sturm counts instead, which agree with Jacobi's to
// rounding (far below 1e-12 of the largest eigenvalue) at a fraction of the
// cost.
#include "descriptors/topological/burden.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/elements.h"
#include "core/heap_array.h"
#include "descriptors/topological/lanes.h"

namespace {

// Householder reduction of two symmetric matrices at once, interleaved
// entry by entry (pair k of `a` holds entry k of both; lower triangle, by
// rows), to tridiagonal form: the diagonals into the pairs of d, the
// subdiagonals into those of e (e[i] couples rows i and i + 1, e[n - 1] =
// 0).  Both lanes take the same steps, so every operation serves two
// matrices.  `p` holds n pairs.
void reduce_pair_to_tridiagonal(double *a, int32_t n, double *d, double *e, double *p) {
    const auto size = static_cast<size_t>(n);
    const lanes zero = {0.0, 0.0};
    const lanes one = {1.0, 1.0};
    for (size_t i = size - 1; i >= 1; --i) {
        double *u = a + 2 * size * i;  // row i, entries 0 .. i-1, becomes the reflector
        const size_t last = i - 1;
        store_pair(e, i, zero);
        if (last == 0) {
            store_pair(e, i, load_pair(u, 0));
            continue;
        }
        lanes scale = zero;
        for (size_t k = 0; k <= last; ++k) {
            const lanes x = load_pair(u, k);
            scale += x < zero ? -x : x;
        }
        // A lane whose row is already reduced reflects by nothing: its u
        // stays 0 and h is taken as 1, so p and the update vanish.
        const lane_mask reduced = scale == zero;
        if (reduced[0] != 0 && reduced[1] != 0) continue;
        const lanes inverse_scale = one / (reduced ? one : scale);
        lanes h = zero;
        for (size_t k = 0; k <= last; ++k) {
            const lanes x = load_pair(u, k) * inverse_scale;
            store_pair(u, k, x);
            h += x * x;
        }
        const lanes f = load_pair(u, last);
        const lanes root = {std::sqrt(h[0]), std::sqrt(h[1])};
        const lanes g = f >= zero ? -root : root;
        store_pair(e, i, scale * g);
        h -= f * g;  // half the squared length of the reflector
        store_pair(u, last, f - g);
        h = reduced ? one : h;
        // p = A u / h over the leading (last + 1) block, from its lower triangle.
        for (size_t k = 0; k <= last; ++k) store_pair(p, k, zero);
        for (size_t j = 0; j <= last; ++j) {
            const double *row = a + 2 * size * j;
            const lanes uj = load_pair(u, j);
            lanes dot = zero;
            for (size_t k = 0; k < j; ++k) {
                const lanes r = load_pair(row, k);
                dot += r * load_pair(u, k);
                store_pair(p, k, load_pair(p, k) + r * uj);
            }
            store_pair(p, j, load_pair(p, j) + (dot + load_pair(row, j) * uj));
        }
        const lanes inverse_h = one / h;
        lanes pu = zero;
        for (size_t j = 0; j <= last; ++j) {
            const lanes pj = load_pair(p, j) * inverse_h;
            store_pair(p, j, pj);
            pu += pj * load_pair(u, j);
        }
        const lanes half = pu / (h + h);
        for (size_t j = 0; j <= last; ++j) store_pair(p, j, load_pair(p, j) - half * load_pair(u, j));
        // A -= u p' + p u' (lower triangle).
        for (size_t j = 0; j <= last; ++j) {
            double *row = a + 2 * size * j;
            const lanes uj = load_pair(u, j);
            const lanes pj = load_pair(p, j);
            for (size_t k = 0; k <= j; ++k) {
                store_pair(row, k, load_pair(row, k) - (uj * load_pair(p, k) + pj * load_pair(u, k)));
            }
        }
    }
    for (size_t i = 0; i < size; ++i) store_pair(d, i, load_pair(a, size * i + i));
    for (size_t i = 0; i + 1 < size; ++i) store_pair(e, i, load_pair(e, i + 1));
    store_pair(e, size - 1, zero);
}

// A tridiagonal matrix (diagonal d, squared couplings e2, e2[i] between
// rows i and i + 1) with what its Sturm counts need.
struct tridiagonal {
    const double *d;
    const double *e2;
    double low, high;  // Gershgorin bounds, widened by the tolerance
    double pivmin;     // pivots are kept at least this far from 0
    double tolerance;  // a bracket this narrow (times 2.5) is done
};

// The tridiagonal (d, e): its couplings squared into e2 (n doubles), its
// bounds, pivmin and tolerance.
tridiagonal prepare_tridiagonal(const double *d, const double *e, double *e2, int32_t n) {
    double low = d[0];
    double high = d[0];
    double largest_e2 = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        const double gershgorin = (i > 0 ? std::fabs(e[i - 1]) : 0.0) + (i + 1 < n ? std::fabs(e[i]) : 0.0);
        low = std::min(low, d[i] - gershgorin);
        high = std::max(high, d[i] + gershgorin);
        if (i + 1 < n) {
            e2[i] = e[i] * e[i];
            largest_e2 = std::max(largest_e2, e2[i]);
        }
    }
    // pivmin keeps every division finite (e2 / pivmin included); brackets
    // stop at a few ulps of the norm.
    const double pivmin = std::numeric_limits<double>::min() * std::max(1.0, largest_e2);
    const double tolerance = 4.0 * std::numeric_limits<double>::epsilon() * std::max(std::fabs(low), std::fabs(high));
    return {d, e2, low - (tolerance + 2.0 * pivmin), high + (tolerance + 2.0 * pivmin), pivmin, tolerance};
}

// One eigenvalue sought: its matrix (0 or 1), its ascending rank (0 the
// smallest), and where it lies: within `radius` of `centre` (Weyl's bound:
// the eigenvalue of the same rank of the diagonal part, moved by at most
// the largest off-diagonal row sum).
struct eigenvalue_target {
    int matrix;
    int32_t rank;
    double centre;
    double radius;
};

constexpr int MAX_TARGETS = 12;  // six of each of two matrices

// The targets' eigenvalues into found[].  Each is bracketed by Sturm counts
// (how many eigenvalues lie below a point) and narrowed by bisection, or by
// Newton steps on the characteristic polynomial once its bracket holds at
// most three eigenvalues; all open brackets advance together, two to a
// vector register, so the divisions of the independent recurrences overlap.
void selected_eigenvalues(const tridiagonal *matrices, int32_t n, const eigenvalue_target *targets, int count,
                          double *found) {
    struct bracket {
        double lo, hi, x;
        int32_t below_lo, below_hi;  // Sturm counts at lo and hi
        bool lo_counted, hi_counted;  // the counts were evaluated (not assumed)
        bool done;
    };
    std::array<bracket, MAX_TARGETS> brackets;
    for (int t = 0; t < count; ++t) {
        const tridiagonal &m = matrices[targets[t].matrix];
        // The reduction moves eigenvalues by rounding only (far below 1e-10
        // of the norm).
        const double reach = targets[t].radius + 1e-10 * std::max(std::fabs(m.low), std::fabs(m.high)) + m.tolerance;
        const double lo = std::max(m.low, targets[t].centre - reach);
        const double hi = std::min(m.high, targets[t].centre + reach);
        brackets[static_cast<size_t>(t)] = {lo, hi, 0.5 * (lo + hi), 0, n, false, false, false};
    }
    constexpr int PAIRS = MAX_TARGETS / 2;
    const lanes zero = {0.0, 0.0};
    const lanes one = {1.0, 1.0};
    // Bisection alone narrows a bracket to the tolerance within about 50
    // rounds; the cap only bounds a pathology.
    for (int round = 0; round < 200; ++round) {
        // The open brackets, packed into pairs of lanes (an odd one out
        // repeats the last).
        double x[MAX_TARGETS];
        int open[MAX_TARGETS];
        int open_count = 0;
        for (int t = 0; t < count; ++t) {
            if (brackets[static_cast<size_t>(t)].done) continue;
            x[open_count] = brackets[static_cast<size_t>(t)].x;
            open[open_count++] = t;
        }
        if (open_count == 0) break;
        if (open_count % 2 != 0) {
            x[open_count] = x[open_count - 1];
            open[open_count] = open[open_count - 1];
        }
        const int pairs = (open_count + 1) / 2;
        // Sturm sequence q_i = (d_i - x) - e2_{i-1} / q_{i-1}, with its
        // derivative in x; newton = sum q_i' / q_i = (log |det(T - x)|)'.
        // A pivot within pivmin of 0 becomes -pivmin.
        const double *d[PAIRS][2];
        const double *e2[PAIRS][2];
        lanes at[PAIRS], piv[PAIRS], r[PAIRS], slope[PAIRS], newton[PAIRS];
        lane_mask below[PAIRS];
        for (int k = 0; k < pairs; ++k) {
            for (int lane = 0; lane < 2; ++lane) {
                const tridiagonal &m = matrices[targets[open[2 * k + lane]].matrix];
                d[k][lane] = m.d;
                e2[k][lane] = m.e2;
                piv[k][lane] = m.pivmin;
            }
            at[k] = load_pair(x, static_cast<size_t>(k));
            lanes q = lanes{d[k][0][0], d[k][1][0]} - at[k];
            q = ((q < piv[k]) & (q > -piv[k])) ? -piv[k] : q;
            r[k] = one / q;
            slope[k] = -one;
            newton[k] = -r[k];
            below[k] = lane_mask{0, 0} - (q < zero);  // a true comparison is -1
        }
        for (int32_t i = 1; i < n; ++i) {
            for (int k = 0; k < pairs; ++k) {
                const lanes coupling = lanes{e2[k][0][i - 1], e2[k][1][i - 1]} * r[k];
                slope[k] = -one + coupling * r[k] * slope[k];
                lanes q = (lanes{d[k][0][i], d[k][1][i]} - at[k]) - coupling;
                q = ((q < piv[k]) & (q > -piv[k])) ? -piv[k] : q;
                below[k] -= q < zero;
                r[k] = one / q;
                newton[k] += slope[k] * r[k];
            }
        }
        for (int o = 0; o < open_count; ++o) {
            const int t = open[o];
            bracket &b = brackets[static_cast<size_t>(t)];
            const double tolerance = matrices[targets[t].matrix].tolerance;
            const auto counted = static_cast<int32_t>(below[o / 2][o % 2]);
            if (counted > targets[t].rank) {
                b.hi = b.x;
                b.below_hi = counted;
                b.hi_counted = true;
            } else {
                b.lo = b.x;
                b.below_lo = counted;
                b.lo_counted = true;
            }
            if (b.hi - b.lo <= 2.5 * tolerance) {
                b.done = true;
                found[t] = 0.5 * (b.lo + b.hi);
                continue;
            }
            // A bracket that holds this eigenvalue alone, or with at most
            // two more (a cluster, as symmetric groups give): Newton's step,
            // multiplied by the cluster's size, converges to it fast, kept
            // inside the bracket.  A step within the tolerance is only a
            // candidate (a pivot held at pivmin spoils the derivative): the
            // next probe lies just beyond it, so the bracket itself closes
            // to the tolerance.
            const bool rose = b.lo == b.x;  // the eigenvalue lies above x
            const int32_t cluster = b.below_hi - b.below_lo;
            const double step = static_cast<double>(cluster) / newton[o / 2][o % 2];
            double next = b.x - step;
            if (b.lo_counted && b.hi_counted && cluster <= 3 && std::isfinite(step)) {
                if (std::fabs(step) <= tolerance) next += rose ? tolerance : -tolerance;
                if (next > b.lo && next < b.hi) {
                    b.x = next;
                    continue;
                }
            }
            b.x = 0.5 * (b.lo + b.hi);
        }
    }
    for (int t = 0; t < count; ++t) {
        const bracket &b = brackets[static_cast<size_t>(t)];
        if (!b.done) found[t] = 0.5 * (b.lo + b.hi);
    }
}

// Working arrays of the frame live on the stack up to this many heavy atoms
// (about 30 KB of doubles at 32), on the heap above.
constexpr int32_t STACK_HEAVY_ATOMS = 32;
// The property vectors, the matrix, and the working space of the pair
// reduction (which also covers the Jacobi route's three vectors).
constexpr size_t doubles_for(size_t n) { return BCUT_PROPERTY_COUNT * n + n * n + bcut_pair_work(n); }

}  // namespace

int32_t bcut_row_of(const bcut_atoms &atoms, int32_t atom) {
    const int32_t *first = atoms.heavy_atoms;
    const int32_t *last = first + atoms.count;
    const int32_t *found = std::lower_bound(first, last, atom);
    return (found != last && *found == atom) ? static_cast<int32_t>(found - first) : -1;
}

void bcut_burden_matrix(const molecule_t *mol, const int32_t *heavy_atoms, int32_t n, const double *property,
                        double *matrix) {
    const auto stride = static_cast<size_t>(n);
    for (size_t i = 0; i < stride; ++i) {
        for (size_t j = 0; j < stride; ++j) matrix[i * stride + j] = i == j ? property[i] : 0.001;
    }
    const bcut_atoms atoms{mol, heavy_atoms, n, nullptr};
    for (int32_t b = 0; b < mol->bond_count; ++b) {
        const bond_t &bond = mol->bonds[b];
        const int32_t i = bcut_row_of(atoms, bond.atom_a);
        const int32_t j = bcut_row_of(atoms, bond.atom_b);
        if (i < 0 || j < 0) continue;  // a hydrogen end (or no atom)
        double weight = bond.type == BOND_DOUBLE ? 2.0 : (bond.type == BOND_TRIPLE ? 3.0 : 1.0);
        if (bond.aromatic != 0) weight = 1.5;
        const double entry = 0.1 * std::sqrt(weight);
        matrix[static_cast<size_t>(i) * stride + static_cast<size_t>(j)] = entry;
        matrix[static_cast<size_t>(j) * stride + static_cast<size_t>(i)] = entry;
    }
}

int jacobi_eigenvalues(double *matrix, int32_t n, double *eigenvalues, double *b, double *z) {
    if (n <= 0) return 0;
    double *d = eigenvalues;
    if (n == 1) {
        d[0] = matrix[0];
        return 1;
    }
    const auto stride = static_cast<size_t>(n);
    auto a = [&](int32_t p, int32_t q) -> double & {
        return matrix[static_cast<size_t>(p) * stride + static_cast<size_t>(q)];
    };
    for (int32_t i = 0; i < n; ++i) {
        d[i] = b[i] = a(i, i);
        z[i] = 0.0;
    }
    for (int sweep = 0; sweep < 50; ++sweep) {
        double off_diagonal = 0.0;
        for (int32_t p = 0; p + 1 < n; ++p) {
            for (int32_t q = p + 1; q < n; ++q) off_diagonal += std::fabs(a(p, q));
        }
        if (off_diagonal < 1e-10) break;
        const double threshold = sweep < 4 ? 0.2 * off_diagonal / static_cast<double>(n * n) : 0.0;
        for (int32_t p = 0; p + 1 < n; ++p) {
            for (int32_t q = p + 1; q < n; ++q) {
                const double g = 100.0 * std::fabs(a(p, q));
                if (sweep >= 5 && std::fabs(d[p]) + g == std::fabs(d[p]) && std::fabs(d[q]) + g == std::fabs(d[q])) {
                    a(p, q) = 0.0;
                    continue;
                }
                if (!(std::fabs(a(p, q)) > threshold)) continue;
                double h = d[q] - d[p];
                double t;
                if (std::fabs(h) + g == std::fabs(h)) {
                    t = a(p, q) / h;
                } else {
                    const double theta = 0.5 * h / a(p, q);
                    t = 1.0 / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                    if (theta < 0.0) t = -t;
                }
                const double cosine = 1.0 / std::sqrt(t * t + 1.0);
                const double sine = t * cosine;
                const double tau = sine / (1.0 + cosine);
                h = t * a(p, q);
                z[p] -= h;
                z[q] += h;
                d[p] -= h;
                d[q] += h;
                a(p, q) = 0.0;
                auto rotate = [&](double &x, double &y) {
                    const double old_x = x;
                    const double old_y = y;
                    x = old_x - sine * (old_y + old_x * tau);
                    y = old_y + sine * (old_x - old_y * tau);
                };
                for (int32_t j = 0; j < p; ++j) rotate(a(j, p), a(j, q));
                for (int32_t j = p + 1; j < q; ++j) rotate(a(p, j), a(j, q));
                for (int32_t j = q + 1; j < n; ++j) rotate(a(p, j), a(q, j));
            }
        }
        for (int32_t i = 0; i < n; ++i) {
            b[i] += z[i];
            d[i] = b[i];
            z[i] = 0.0;
        }
    }
    // Selection sort, largest first; among equal values the first stays.
    for (int32_t i = 0; i + 1 < n; ++i) {
        int32_t m = i;
        for (int32_t j = i + 1; j < n; ++j) {
            if (d[j] > d[m]) m = j;
        }
        if (m != i) std::swap(d[i], d[m]);
    }
    return n;
}

void extreme_eigenvalue_pair(const double *off_diagonal, int32_t n, const double *diagonal_a,
                             const double *diagonal_b, double extremes_a[6], double extremes_b[6], double *work) {
    for (int s = 0; s < 6; ++s) extremes_a[s] = extremes_b[s] = 0.0;
    if (n <= 0) return;
    const auto stride = static_cast<size_t>(n);
    double *pairs = work;  // pair k: entry k of both matrices
    double *d = pairs + 2 * stride * stride;
    double *e = d + 2 * stride;
    double *p = e + 2 * stride;
    double *scratch = p + 2 * stride;  // d, e and e2 of each matrix
    double radius = 0.0;
    for (size_t i = 0; i < stride; ++i) {
        double row_sum = 0.0;
        for (size_t j = 0; j < stride; ++j) {
            const double entry = off_diagonal[i * stride + j];
            store_pair(pairs, i * stride + j, lanes{entry, entry});
            if (j != i) row_sum += std::fabs(entry);
        }
        store_pair(pairs, i * stride + i, lanes{diagonal_a[i], diagonal_b[i]});
        radius = std::max(radius, row_sum);
    }
    reduce_pair_to_tridiagonal(pairs, n, d, e, p);

    // Descending positions 0, 1, 2 and n-1, n-2, n-3 as ascending ranks,
    // each distinct rank sought once per matrix.
    const int32_t wanted[6] = {n - 1, n - 2, n - 3, 0, 1, 2};
    int32_t ranks[6];
    int rank_count = 0;
    for (int32_t rank : wanted) {
        if (rank < 0 || rank >= n) continue;
        bool seen = false;
        for (int t = 0; t < rank_count; ++t) seen = seen || ranks[t] == rank;
        if (!seen) ranks[rank_count++] = rank;
    }
    tridiagonal matrices[2];
    eigenvalue_target targets[MAX_TARGETS];
    int count = 0;
    for (int lane = 0; lane < 2; ++lane) {
        double *lane_d = scratch + 3 * stride * static_cast<size_t>(lane);
        double *lane_e = lane_d + stride;
        double *lane_e2 = lane_e + stride;
        for (size_t i = 0; i < stride; ++i) {
            lane_d[i] = d[2 * i + static_cast<size_t>(lane)];
            lane_e[i] = e[2 * i + static_cast<size_t>(lane)];
        }
        matrices[lane] = prepare_tridiagonal(lane_d, lane_e, lane_e2, n);
        // The sorted diagonal gives each rank's centre (lane_e serves).
        const double *diagonal = lane == 0 ? diagonal_a : diagonal_b;
        std::copy(diagonal, diagonal + n, lane_e);
        std::sort(lane_e, lane_e + n);
        for (int t = 0; t < rank_count; ++t) targets[count++] = {lane, ranks[t], lane_e[ranks[t]], radius};
    }
    double found[MAX_TARGETS];
    selected_eigenvalues(matrices, n, targets, count, found);
    const int32_t positions[6] = {0, 1, n >= 3 ? 2 : -1, n - 1, n - 2, n >= 3 ? n - 3 : -1};
    for (int s = 0; s < 6; ++s) {
        if (positions[s] < 0 || positions[s] >= n) continue;
        const int32_t rank = n - 1 - positions[s];
        for (int t = 0; t < count; ++t) {
            if (targets[t].rank != rank) continue;
            (targets[t].matrix == 0 ? extremes_a : extremes_b)[s] = found[t];
        }
    }
}

int bcut_compute_all(const molecule_t *mol, descriptor_value_t *block, bcut_property_fn property,
                     bcut_eigen_route route) {
    if (mol == nullptr || block == nullptr || property == nullptr) return -1;
    for (int s = 0; s < BCUT_VALUE_COUNT; ++s) block[s].d = 0.0;
    int32_t n = 0;
    for (int32_t i = 0; i < mol->atom_count; ++i) {
        if (mol->atoms[i].element != ELEMENT_H) ++n;
    }
    if (n <= 1 || n > BCUT_HEAVY_ATOM_LIMIT) return BCUT_VALUE_COUNT;

    const auto count = static_cast<size_t>(n);
    std::array<double, doubles_for(STACK_HEAVY_ATOMS)> stack_doubles;
    std::array<int32_t, 2 * STACK_HEAVY_ATOMS> stack_ints;
    working_array<double> doubles;
    working_array<int32_t> ints;
    if (!doubles.acquire(stack_doubles.data(), stack_doubles.size(), doubles_for(count)) ||
        !ints.acquire(stack_ints.data(), stack_ints.size(), 2 * count)) {
        return ZARET_ERROR_MEMORY;
    }
    double *vectors = doubles.data;  // the eight property vectors, kept to spot repeats
    double *matrix = vectors + BCUT_PROPERTY_COUNT * count;
    double *work = matrix + count * count;
    int32_t *heavy_atoms = ints.data;
    int32_t *marks = heavy_atoms + count;
    int32_t listed = 0;
    for (int32_t i = 0; i < mol->atom_count && listed < n; ++i) {
        if (mol->atoms[i].element != ELEMENT_H) heavy_atoms[listed++] = i;
    }
    const bcut_atoms atoms{mol, heavy_atoms, n, marks};

    // The eight vectors first; one equal to an earlier one to the bit takes
    // that one's eigenvalues.
    int source[BCUT_PROPERTY_COUNT];
    int distinct[BCUT_PROPERTY_COUNT];
    int distinct_count = 0;
    for (int k = 0; k < BCUT_PROPERTY_COUNT; ++k) {
        double *values = vectors + static_cast<size_t>(k) * count;
        property(atoms, k, values);
        int earlier = 0;
        while (earlier < k &&
               std::memcmp(vectors + static_cast<size_t>(earlier) * count, values, count * sizeof(double)) != 0) {
            ++earlier;
        }
        source[k] = earlier;
        if (earlier == k) distinct[distinct_count++] = k;
    }
    auto vector_of = [&](int k) { return vectors + static_cast<size_t>(k) * count; };
    auto slots_of = [&](int k) { return block + BCUT_SLOTS_PER_PROPERTY * k; };
    if (route == bcut_eigen_route::jacobi) {
        for (int t = 0; t < distinct_count; ++t) {
            const int k = distinct[t];
            bcut_burden_matrix(mol, heavy_atoms, n, vector_of(k), matrix);
            double *eigenvalues = work;
            jacobi_eigenvalues(matrix, n, eigenvalues, work + count, work + 2 * count);
            const bool third = n >= 3;
            const double picked[6] = {eigenvalues[0],     eigenvalues[1],     third ? eigenvalues[2] : 0.0,
                                      eigenvalues[n - 1], eigenvalues[n - 2], third ? eigenvalues[n - 3] : 0.0};
            for (int s = 0; s < BCUT_SLOTS_PER_PROPERTY; ++s) slots_of(k)[s].d = picked[s];
        }
    } else {
        // The matrices differ only in their diagonals: the bonds are laid
        // out once, and the distinct properties go two at a time.
        bcut_burden_matrix(mol, heavy_atoms, n, vector_of(distinct[0]), matrix);
        for (int t = 0; t < distinct_count; t += 2) {
            const int ka = distinct[t];
            const int kb = t + 1 < distinct_count ? distinct[t + 1] : ka;
            double first[6];
            double second[6];
            extreme_eigenvalue_pair(matrix, n, vector_of(ka), vector_of(kb), first, second, work);
            for (int s = 0; s < BCUT_SLOTS_PER_PROPERTY; ++s) {
                slots_of(ka)[s].d = first[s];
                slots_of(kb)[s].d = second[s];
            }
        }
    }
    for (int k = 0; k < BCUT_PROPERTY_COUNT; ++k) {
        if (source[k] != k) {
            std::memcpy(slots_of(k), slots_of(source[k]), sizeof(descriptor_value_t) * BCUT_SLOTS_PER_PROPERTY);
        }
    }
    return BCUT_VALUE_COUNT;
}
