// Every canonical and every sanitized text of the data sets reads back with
// the hydrogens, elements and charges of the molecule it was written from,
// atom by atom.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/sanitize.h"
#include "core/writer.h"
#include "test_support.h"

namespace {

using test_support::molecule_ptr;
using test_support::parse;
using test_support::text_ptr;

// Writes `mol` as its canonical text under `options` with the writer's own
// atom map, checks that the text is the one molecule_to_canonical_smiles
// gives (kept in *written when asked for), reads it back and compares every
// atom with the atom it was written from.  Empty when they agree, else the
// first difference.
std::string read_back_difference(const molecule_t *mol, const canon_options_t &options,
                                 std::string *written = nullptr) {
    const text_ptr expected(molecule_to_canonical_smiles(mol, &options));
    if (!expected) return "no canonical text";
    if (written != nullptr) *written = expected.get();
    molecule_ptr ranked(molecule_copy(mol));
    if (!ranked || molecule_canonicalize(ranked.get(), &options) != ZARET_OK) return "ranking failed";
    writer_options writer = writer_options_canonical;
    writer.write_stereo = options.preserve_stereo;
    writer.write_isotopes = options.use_isotopes;
    writer_state *state = writer_new(ranked.get(), &writer);
    if (state == nullptr) return "no writer";
    state->order = ranked->canon_order;
    const int status = writer_run(state);
    const std::string text = state->buffer;
    const std::vector<int32_t> written_from(state->output_order, state->output_order + state->output_order_count);
    writer_free(state);
    if (status != ZARET_OK) return "writer failed";
    if (text != expected.get()) return "written " + text + " but the canonical text is " + expected.get();
    molecule_ptr again = parse(text);
    if (!again) return text + " does not parse";
    if (again->atom_count != ranked->atom_count || static_cast<int32_t>(written_from.size()) != again->atom_count)
        return text + " reads back with another atom count";
    for (int32_t k = 0; k < again->atom_count; ++k) {
        const atom_t &read = again->atoms[k];
        const atom_t &source = ranked->atoms[written_from[static_cast<size_t>(k)]];
        if (read.h_count != source.h_count || read.element != source.element ||
            read.formal_charge != source.formal_charge)
            return text + ": atom " + std::to_string(k) + " reads back with " + std::to_string(read.h_count) +
                   " hydrogens and charge " + std::to_string(read.formal_charge) + " instead of " +
                   std::to_string(source.h_count) + " and " + std::to_string(source.formal_charge);
    }
    return "";
}

TEST(ReadBack, CanonicalAndSanitizedTextsKeepEveryAtomsHydrogensDataSet) {
    const std::vector<std::string> all = test_support::data_set_smiles();
    ASSERT_GT(all.size(), 17000u);
    // The options that change the canonical text: default, without stereo,
    // without isotopes.
    const canon_options_t canon_sets[] = {
        CANON_OPTIONS_DEFAULT, {0, 0, 0, 1, 1, 1, 1, 1}, {1, 0, 0, 1, 1, 1, 0, 1}};
    // The presets, and Kekule forms with and without the removals.
    std::vector<std::pair<std::string, uint32_t>> flag_sets;
    for (const sanitize_flag_name &preset : sanitize_flag_presets) flag_sets.emplace_back(preset.name, preset.bits);
    flag_sets.emplace_back("unsalt,neutralize,kekulize", SANITIZE_UNSALT | SANITIZE_NEUTRALIZE | SANITIZE_KEKULIZE);
    flag_sets.emplace_back("all but aromatize", SANITIZE_ALL & ~uint32_t{SANITIZE_AROMATIZE});
    int failures = 0, sanitized = 0;
    for (const std::string &smiles : all) {
        if (failures >= 10) break;
        molecule_ptr mol = parse(smiles);
        if (!mol) continue;
        for (const canon_options_t &options : canon_sets) {
            const std::string problem = read_back_difference(mol.get(), options);
            if (!problem.empty() && ++failures <= 10) ADD_FAILURE() << smiles << ": " << problem;
        }
        for (const auto &[name, flags] : flag_sets) {
            molecule_ptr cleaned = parse(smiles);
            ASSERT_TRUE(cleaned);
            sanitize_options options = sanitize_options_default;
            options.flags = static_cast<sanitize_flags_t>(flags);
            char message[256] = "";
            if (sanitize_molecule(cleaned.get(), &options, message, sizeof message) != ZARET_OK) continue;
            ++sanitized;
            // The sanitizer's text is this canonical text.
            const text_ptr text(smiles_sanitize(smiles.c_str(), options.flags, message, sizeof message));
            std::string canonical;
            std::string problem = read_back_difference(cleaned.get(), CANON_OPTIONS_DEFAULT, &canonical);
            if (problem.empty() && (!text || text.get() != canonical))
                problem = "the sanitized text is not the sanitized molecule's canonical text";
            if (!problem.empty() && ++failures <= 10) ADD_FAILURE() << smiles << " (" << name << "): " << problem;
        }
    }
    EXPECT_GT(sanitized, 7 * 17000);
    EXPECT_EQ(failures, 0);
}

}  // namespace
