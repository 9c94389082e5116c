// Writes everything the library gives for each SMILES of a data set, so that
// two builds can be compared line by line (tools/compare_dumps.py):
//
//   zaret_dump_outputs <file.csv> <smiles column> > dump.txt
//   zaret_dump_outputs --names > names.txt   (the registry's names, in order)
//
// One line per molecule and kind, "<row>\t<kind>\t<text>":
//   P  the parse message, when the text does not parse (nothing else follows)
//   H  the hydrogen count of each atom, in input order
//   W  the text written in input order
//   C0..C5  canonical texts under six option sets
//   S:<preset>  the sanitized text under each preset, or "! <message>"
//   D  the raw bits of all registered descriptors, in registry order
//      (status:hex per value)
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/molecule.h"
#include "core/sanitize.h"
#include "core/writer.h"
#include "csv_fields.h"
#include "zaret.h"

namespace {

// Default, Kekulé, no stereo, no explicit hydrogens, no isotopes or charges,
// atom maps kept.
constexpr canon_options_t canon_option_sets[] = {
    {1, 0, 0, 1, 1, 1, 1, 1}, {1, 1, 0, 1, 1, 1, 1, 1}, {0, 0, 0, 1, 0, 0, 1, 1},
    {1, 0, 1, 1, 1, 1, 1, 1}, {1, 0, 0, 1, 1, 1, 0, 0}, {1, 0, 0, 0, 1, 1, 1, 1},
};

void print_text(long row, const char *kind, char *text) {
    std::printf("%ld\t%s\t%s\n", row, kind, text != nullptr ? text : "(null)");
    std::free(text);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 2 && std::strcmp(argv[1], "--names") == 0) {
        descriptors_init();
        std::vector<const descriptor_def_t *> defs(descriptor_count());
        descriptor_get_all(defs.data(), static_cast<int>(defs.size()));
        for (const descriptor_def_t *def : defs) std::printf("%s\n", def->name);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <file.csv> <smiles column>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1]);
    std::string line;
    if (!in || !std::getline(in, line)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<std::string> header = split_fields(line);
    const int column = column_of(header, argv[2]);
    if (column < 0) {
        std::fprintf(stderr, "no column %s\n", argv[2]);
        return 1;
    }
    descriptors_init();
    const int count = descriptor_count();
    std::vector<const char *> names(count);
    std::vector<descriptor_value_t> values(count);
    std::vector<const descriptor_def_t *> defs(count);
    descriptor_get_all(defs.data(), count);
    long row = -1;
    char msg[256];
    while (std::getline(in, line)) {
        ++row;
        std::vector<std::string> fields = split_fields(line);
        if (static_cast<int>(fields.size()) <= column) continue;
        const char *smiles = fields[column].c_str();
        molecule_t *mol = smiles_to_molecule(smiles, msg, sizeof msg);
        if (mol == nullptr) {
            std::printf("%ld\tP\t%s\n", row, msg);
            continue;
        }
        std::printf("%ld\tH\t", row);
        for (int32_t a = 0; a < mol->atom_count; ++a) std::printf("%s%d", a ? "," : "", mol->atoms[a].h_count);
        std::printf("\n");
        print_text(row, "W", molecule_to_smiles(mol, nullptr));
        for (size_t k = 0; k < std::size(canon_option_sets); ++k) {
            char kind[4] = {'C', static_cast<char>('0' + k), 0, 0};
            print_text(row, kind, molecule_to_canonical_smiles(mol, &canon_option_sets[k]));
        }
        for (const sanitize_flag_name &preset : sanitize_flag_presets) {
            std::string kind = std::string("S:") + preset.name;
            char *text = smiles_sanitize(smiles, static_cast<sanitize_flags_t>(preset.bits), msg, sizeof msg);
            if (text == nullptr) {
                std::printf("%ld\t%s\t! %s\n", row, kind.c_str(), msg);
            } else {
                print_text(row, kind.c_str(), text);
            }
        }
        // One by one through the registry, so a family that fails shows its status.
        std::printf("%ld\tD\t", row);
        for (int k = 0; k < count; ++k) {
            descriptor_value_t value;
            value.i = 0;
            int status = descriptor_compute(mol, defs[k]->name, &value);
            uint64_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            std::printf("%s%d:%" PRIx64, k ? " " : "", status, bits);
        }
        std::printf("\n");
        molecule_free(mol);
    }
    return 0;
}
