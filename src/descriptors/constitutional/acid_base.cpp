#include "descriptors/constitutional/acid_base.h"

bool atom_has_double_bond_to(const molecule_t *mol, const atom_t *atom, int element) {
    for (int k = 0; k < atom->degree; ++k) {
        if (mol->bonds[atom->neighbor_bonds[k]].type == BOND_DOUBLE &&
            mol->atoms[atom->neighbors[k]].element == element) {
            return true;
        }
    }
    return false;
}
