// Writes the inputs of the qvLogP or qvLogD74 network, as the library builds
// them, for every row of a data set, for tools/fit_network_models.py.
//
//   zaret_network_features logp|logd <file.csv> <value column>
//   zaret_network_features graph <file.csv>
//
// Prints one line per data row: the row number (0 = first data row), the
// experimental value, WCLogP (the baseline) and the model's inputs, comma
// separated, with 17 significant digits.  A row whose SMILES does not parse
// or whose inputs cannot be built is left out; its number is missing.
//
// The graph mode prints, for the fit's split by ring framework and by size,
// the heavy-atom graph of each row: "row;atoms;bonds", atoms as the element
// number with "a" when aromatic, bonds as "a-b-type" (type 4 when aromatic).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "csv_fields.h"
#include "descriptors/physchem/network_models.h"
#include "descriptors/physchem/wildman_crippen.h"
#include "zaret.h"

namespace {

void print_heavy_graph(long row, const molecule_t *mol) {
    std::vector<int> heavy_index(static_cast<size_t>(mol->atom_count), -1);
    int heavy = 0;
    std::printf("%ld;", row);
    for (int32_t a = 0; a < mol->atom_count; ++a) {
        const atom_t &atom = mol->atoms[a];
        if (atom.element == 1) continue;
        heavy_index[static_cast<size_t>(a)] = heavy;
        std::printf("%s%d%s", heavy++ == 0 ? "" : " ", atom.element, atom.aromatic ? "a" : "");
    }
    std::printf(";");
    bool first = true;
    for (int32_t b = 0; b < mol->bond_count; ++b) {
        const bond_t &bond = mol->bonds[b];
        if (!valid_atom(mol, bond.atom_a) || !valid_atom(mol, bond.atom_b)) continue;
        const int i = heavy_index[static_cast<size_t>(bond.atom_a)], j = heavy_index[static_cast<size_t>(bond.atom_b)];
        if (i < 0 || j < 0) continue;
        std::printf("%s%d-%d-%d", first ? "" : " ", i, j, bond.aromatic ? 4 : bond.type);
        first = false;
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char **argv) {
    const bool graph = argc == 3 && std::strcmp(argv[1], "graph") == 0;
    if (!graph && (argc != 4 || (std::strcmp(argv[1], "logp") != 0 && std::strcmp(argv[1], "logd") != 0))) {
        std::fprintf(stderr, "usage: %s logp|logd <file.csv> <value column>\n       %s graph <file.csv>\n", argv[0],
                     argv[0]);
        return 2;
    }
    const bool logp = std::strcmp(argv[1], "logp") == 0;
    std::ifstream in(argv[2]);
    std::string line;
    if (!std::getline(in, line)) {
        std::fprintf(stderr, "%s: cannot read\n", argv[2]);
        return 1;
    }
    const std::vector<std::string> header = split_fields(line);
    const int smiles_column = column_of(header, "smiles");
    const int value_column = graph ? smiles_column : column_of(header, argv[3]);
    if (smiles_column < 0 || value_column < 0) {
        std::fprintf(stderr, "%s: no smiles or %s column\n", argv[2], graph ? "smiles" : argv[3]);
        return 1;
    }
    descriptors_init();
    std::vector<double> inputs(logp ? QVLOGP_INPUT_COUNT : QVLOGD74_INPUT_COUNT);
    for (long row = 0; std::getline(in, line); ++row) {
        const std::vector<std::string> fields = split_fields(line);
        if (fields.size() <= static_cast<size_t>(std::max(smiles_column, value_column))) continue;
        char message[256] = "";
        molecule_t *mol = smiles_to_molecule(fields[smiles_column].c_str(), message, sizeof message);
        if (mol == nullptr) continue;
        if (graph) {
            print_heavy_graph(row, mol);
            molecule_free(mol);
            continue;
        }
        std::fill(inputs.begin(), inputs.end(), 0.0);
        const int status = logp ? build_logp_features(mol, std::span<double, QVLOGP_INPUT_COUNT>(inputs))
                                : build_logd_features(mol, std::span<double, QVLOGD74_INPUT_COUNT>(inputs));
        if (status == 0) {
            std::printf("%ld,%.17g,%.17g", row, std::strtod(fields[value_column].c_str(), nullptr),
                        wildman_crippen_logp(mol));
            for (double x : inputs) std::printf(",%.17g", x);
            std::printf("\n");
        }
        molecule_free(mol);
    }
    descriptors_cleanup();
    return 0;
}
