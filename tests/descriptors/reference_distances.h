// Heavy distances of a molecule worked out from its bond records alone, as a
// reference for the library's own searches.  Header-only.
#pragma once

#include <deque>
#include <vector>

#include "core/elements.h"
#include "core/molecule.h"

// d[a][b]: bonds on a shortest path from atom a to atom b through heavy
// atoms only, over the bonds whose two atoms are heavy; -1 when b cannot be
// reached from a or either is a hydrogen atom.
inline std::vector<std::vector<int>> reference_distances(const molecule_t *mol) {
    const int n = mol->atom_count;
    auto heavy = [&](int a) { return mol->atoms[a].element != ELEMENT_H; };
    std::vector<std::vector<int>> bonded(n);
    for (int b = 0; b < mol->bond_count; ++b) {
        const int x = mol->bonds[b].atom_a, y = mol->bonds[b].atom_b;
        if (!heavy(x) || !heavy(y)) continue;
        bonded[x].push_back(y);
        bonded[y].push_back(x);
    }
    std::vector<std::vector<int>> d(n, std::vector<int>(n, -1));
    for (int source = 0; source < n; ++source) {
        if (!heavy(source)) continue;
        std::deque<int> open = {source};
        d[source][source] = 0;
        while (!open.empty()) {
            const int a = open.front();
            open.pop_front();
            for (int b : bonded[a]) {
                if (d[source][b] >= 0) continue;
                d[source][b] = d[source][a] + 1;
                open.push_back(b);
            }
        }
    }
    return d;
}
