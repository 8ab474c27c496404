// Every content path the game names must be in the generated asset tree.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "content/paths/PathPattern.h"

namespace {

namespace fs = std::filesystem;
using pathcheck::expandPattern;

struct ExpandCase {
    const char* pattern;
    std::vector<std::string> paths; // empty: the pattern is refused
};

TEST(PathPattern, ExpandsRangesAndChoices)
{
    const ExpandCase cases[] = {
        {"sound/title.mp3", {"sound/title.mp3"}},
        {"a{08..11}.png", {"a08.png", "a09.png", "a10.png", "a11.png"}},
        {"t{1..2}_{1,x}", {"t1_1", "t1_x", "t2_1", "t2_x"}},
        {"{0..1}{7..7}", {"07", "17"}},
        {"x{3..1}", {}},
        {"x{a..3}", {}},
        {"x{1,}", {}},
        {"x{}", {}},
        {"x{1..2", {}},
        {"x}1", {}},
        {"x{1{2}}", {}},
    };
    for (const ExpandCase& c : cases) {
        // Each case gets a fresh string because expandPattern sets the error on a refusal but
        // never clears it; a message left over from an earlier case would fail the second check.
        std::string error;
        EXPECT_EQ(expandPattern(c.pattern, error), c.paths) << c.pattern;
        // Paths and error exclude each other: an accepted pattern leaves the error empty, a
        // refused one returns no paths and says why.
        EXPECT_EQ(error.empty(), !c.paths.empty()) << c.pattern << ": " << error;
    }
}

TEST(PathPattern, ReportsBadLinesByNumberAndSkipsComments)
{
    const auto list = pathcheck::readPathList("# heading\n\nsound/a.mp3  # trailing\nbad{1..\n  b{1..2}.png\n");
    EXPECT_EQ(list.paths, (std::vector<std::string>{"sound/a.mp3", "b1.png", "b2.png"}));
    ASSERT_EQ(list.errors.size(), 1u);
    // rfind with start position 0 can only match at index 0, which makes this a prefix test that
    // leaves the wording of the reason open.
    EXPECT_EQ(list.errors[0].rfind("line 4:", 0), 0u) << list.errors[0];
}

std::string readText(const fs::path& path)
{
    // A file that can't be opened reads as an empty string, which the caller checks for.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ContentPaths, EveryNamedPathIsInTheAssetTree)
{
    const char* source = std::getenv("FROSTLOCKS_SOURCE");
    const char* assets = std::getenv("FROSTLOCKS_ASSETS");
    // The assertion leaves the test here, before a null pointer could reach fs::path below.
    ASSERT_TRUE(source && assets) << "FROSTLOCKS_SOURCE and FROSTLOCKS_ASSETS must be set";
    const std::string text = readText(fs::path(source) / "tests/content/paths/content_paths.txt");
    ASSERT_FALSE(text.empty()) << "content_paths.txt is missing";
    const pathcheck::PathList list = pathcheck::readPathList(text);
    // These failures don't end the test, so the paths from the good lines are still checked.
    for (const std::string& error : list.errors)
        ADD_FAILURE() << "content_paths.txt " << error;

    std::map<std::string, std::vector<std::string>> missing; // folder -> file names
    size_t missingCount = 0;
    for (const std::string& path : list.paths) {
        // With an error code the lookup doesn't throw; a path that can't be queried counts as
        // missing.
        std::error_code ec;
        if (fs::is_regular_file(fs::path(assets) / path, ec))
            continue;
        const fs::path p(path);
        // "sound/title.mp3" is filed as "title.mp3" under "sound". The map sorts the folders,
        // while files keep the order of the list.
        missing[p.parent_path().generic_string()].push_back(p.filename().string());
        ++missingCount;
    }
    std::ostringstream report;
    for (const auto& [folder, files] : missing) {
        report << "\n  " << (folder.empty() ? "." : folder) << "/ (" << files.size() << "):";
        for (const std::string& file : files)
            report << ' ' << file;
    }
    EXPECT_EQ(missingCount, 0u) << missingCount << " of " << list.paths.size() << " paths are missing from "
                                << assets << ", by folder:" << report.str();
}

} // namespace
