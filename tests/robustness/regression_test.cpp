// Replays every saved input that once made a fuzz target fail.  A file's
// name starts with the target it belongs to (parse-, canonical-, sanitize-,
// descriptors-).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../fuzz/fuzz_bodies.h"

namespace {

std::vector<uint8_t> read_bytes(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzRegressions, SavedInputsRunClean) {
    descriptors_init();
    const std::filesystem::path dir = std::filesystem::path(ZARET_TEST_DATA_DIR) / "regressions";
    int replayed = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        std::vector<uint8_t> data = read_bytes(entry.path());
        SCOPED_TRACE(name);
        // Every saved input goes through every target: a crash in one stage
        // is often reachable from the others.
        fuzz::parse(data.data(), data.size());
        fuzz::canonical(data.data(), data.size());
        fuzz::sanitize(data.data(), data.size());
        fuzz::descriptors(data.data(), data.size());
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}

}  // namespace
