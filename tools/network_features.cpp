// Writes the inputs of the qvLogP or qvLogD74 network, as the library builds
// them, for every row of a data set, for tools/fit_network_models.py.
//
//   zaret_network_features logp|logd <file.csv> <value column>
//
// Prints one line per data row: the row number (0 = first data row), the
// experimental value, WCLogP (the baseline) and the model's inputs, comma
// separated, with 17 significant digits.  A row whose SMILES does not parse
// or whose inputs cannot be built is left out; its number is missing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "descriptors/physchem/network_models.h"
#include "descriptors/physchem/wildman_crippen.h"
#include "zaret.h"

namespace {

std::vector<std::string> split_fields(const std::string &line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, ',')) {
        if (!field.empty() && field.back() == '\r') field.pop_back();
        fields.push_back(field);
    }
    return fields;
}

int column_of(const std::vector<std::string> &header, const char *name) {
    for (size_t k = 0; k < header.size(); ++k) {
        if (header[k] == name) return static_cast<int>(k);
    }
    return -1;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 4 || (std::strcmp(argv[1], "logp") != 0 && std::strcmp(argv[1], "logd") != 0)) {
        std::fprintf(stderr, "usage: %s logp|logd <file.csv> <value column>\n", argv[0]);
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
    const int value_column = column_of(header, argv[3]);
    if (smiles_column < 0 || value_column < 0) {
        std::fprintf(stderr, "%s: no smiles or %s column\n", argv[2], argv[3]);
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
