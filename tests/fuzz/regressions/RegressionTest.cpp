// Every input the fuzzers ever found a fault with, fed again to the same target. A target with
// no kept inputs still gets the inputs that trip readers most often (nothing, one byte, a cut
// header), so every entry function runs here at least once.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct FuzzEntry {
    const char* name;
    int (*run)(const uint8_t*, size_t);
};

#include "FuzzEntries.inc"

std::vector<uint8_t> readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class FuzzRegression : public testing::TestWithParam<FuzzEntry> {};

TEST_P(FuzzRegression, KeptInputsRunCleanly)
{
    const FuzzEntry& entry = GetParam();
    const std::vector<std::vector<uint8_t>> small = {{}, {0}, {0xFF, 0xD8, 0xFF}, {'R', 'I', 'F', 'F'}, {'[', '{', '<'}};
    for (const auto& bytes : small)
        EXPECT_EQ(entry.run(bytes.data(), bytes.size()), 0);

    const fs::path kept = fs::path(FROSTLOCKS_FUZZ_REGRESSIONS) / entry.name;
    std::error_code ec;
    for (const auto& file : fs::directory_iterator(kept, ec)) {
        if (!file.is_regular_file())
            continue;
        SCOPED_TRACE(file.path().string());
        const std::vector<uint8_t> bytes = readBytes(file.path());
        EXPECT_EQ(entry.run(bytes.data(), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegression, testing::ValuesIn(kFuzzEntries),
                         [](const testing::TestParamInfo<FuzzEntry>& info) { return std::string(info.param.name); });

} // namespace
