// BCUT descriptors of the first property set: 48 extreme eigenvalues of the
// Burden matrices of mass, charge, electronegativity, polarizability,
// ionisation potential, donor and acceptor flags and logP contribution.
#include <array>

#include "core/elements.h"
#include "descriptors/atom_environment.h"
#include "descriptors/families.h"
#include "descriptors/topological/bcut_sets.h"

namespace {

// Element columns, atomic numbers 0 to 53; 0 marks no value.
struct element_row {
    int32_t element;
    double mass, electronegativity, polarizability, ionization, logp;
};

constexpr element_row element_rows[] = {
    {5, 10.811, 2.28, 3.03, 8.298, 0.0},      {6, 12.011, 2.75, 1.76, 11.26, 0.291},
    {7, 14.007, 3.19, 1.1, 14.534, -0.534},   {8, 15.999, 3.65, 0.802, 13.618, -0.467},
    {9, 18.998, 4.0, 0.557, 17.422, 0.375},   {14, 28.086, 2.14, 5.38, 8.151, 0.0},
    {15, 30.974, 2.52, 3.63, 10.486, 0.8},    {16, 32.065, 2.96, 2.9, 10.36, 0.643},
    {17, 35.453, 3.48, 2.18, 12.967, 0.713},  {33, 74.922, 2.26, 4.31, 9.815, 0.5},
    {34, 78.96, 2.76, 3.77, 9.752, 0.7},      {35, 79.904, 3.22, 3.05, 11.814, 1.013},
    {53, 126.904, 2.78, 4.7, 10.451, 1.293},
};

constexpr bcut_element_column mass = bcut_column<&element_row::mass>(element_rows);
constexpr bcut_element_column electronegativity = bcut_column<&element_row::electronegativity>(element_rows);
constexpr bcut_element_column polarizability = bcut_column<&element_row::polarizability>(element_rows);
constexpr bcut_element_column ionization = bcut_column<&element_row::ionization>(element_rows);
constexpr bcut_element_column logp = bcut_column<&element_row::logp>(element_rows);

// True for N, O or S carrying at least one hydrogen, as counted by total_hydrogens; formal charge
// does not matter here.
bool is_donor(const molecule_t *mol, const atom_t &atom) {
    const bool polar = atom.element == ELEMENT_N || atom.element == ELEMENT_O || atom.element == ELEMENT_S;
    return polar && total_hydrogens(mol, &atom) >= 1;
}

// A protonated nitrogen has no lone pair left to accept.
bool is_acceptor(const atom_t &atom) {
    // O, F and S always count; N counts only at formal charge 0 or below, so an N+ with hydrogens
    // is a donor but not an acceptor.
    return atom.element == ELEMENT_O || atom.element == ELEMENT_F || atom.element == ELEMENT_S ||
           (atom.element == ELEMENT_N && atom.formal_charge <= 0);
}

// Short codes and labels in the order of the property indices 0 to 7 used by bcut_set1_property.
constexpr auto texts = bcut_row_texts({"m", "c", "e", "p", "i", "d", "a", "l"},
                                      {"Mass", "Charge", "EN", "Polarizability", "IP", "HBD", "HBA", "LogP"});
// Each row's compute refreshes this thread's bcut_set1 cache through bcut_set1_compute_all and
// then reads its own slot; 2 is the category.
constexpr auto family =
    block_family_rows<refresh_block<&thread_scratch::bcut_set1_thread_cache, bcut_set1_compute_all>>(texts, 2);

}  // namespace

// Writes property `property` of the i-th listed heavy atom into values[i]; values must hold
// atoms.count doubles. Any index other than 0 to 6 falls to the logP branch, so index 7 and stray
// indices give the same result.
void bcut_set1_property(const bcut_atoms &atoms, int property, double *values) {
    for (int32_t i = 0; i < atoms.count; ++i) {
        const atom_t &atom = atoms.mol->atoms[atoms.heavy_atoms[i]];
        const int32_t z = atom.element;
        double value = 0.0;
        switch (property) {
            // The last argument is the per-property default; those for electronegativity,
            // polarizability and ionisation equal carbon's table entries, while mass uses 12.0
            // against carbon's 12.011.
            case 0: value = bcut_element_value(mass, z, 12.0); break;
            // The formal charge itself, not a computed partial charge: a carboxylate O at -1 gives
            // -1.0.
            case 1: value = static_cast<double>(atom.formal_charge); break;
            case 2: value = bcut_element_value(electronegativity, z, 2.75); break;
            case 3: value = bcut_element_value(polarizability, z, 1.76); break;
            case 4: value = bcut_element_value(ionization, z, 11.26); break;
            case 5: value = is_donor(atoms.mol, atom) ? 1.0 : 0.0; break;
            case 6: value = is_acceptor(atom) ? 1.0 : 0.0; break;
            default: value = bcut_element_value(logp, z, 0.0); break;
        }
        values[i] = value;
    }
}

// Passes this set's property function to the shared BCUT frame, which sets the return value and
// the block layout.
int bcut_set1_compute_all(const molecule_t *mol, descriptor_value_t *block) {
    return bcut_compute_all(mol, block, bcut_set1_property);
}

void register_bcut_set1_descriptors() { register_family_rows(family); }
