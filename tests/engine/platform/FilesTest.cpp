/*
 * Checks file lookup, text writing, the writable folder and language names against real folders
 * under the system's temporary path, named by process id so that parallel runs stay apart. Files
 * is one shared instance, so the lookup test saves its root and search paths first and puts them
 * back before it removes its folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Files.h"
#include "engine/platform/Language.h"

namespace fs = std::filesystem;
using engine::Files;

TEST(Files, LanguageFolderInFrontWinsOverTheRoot)
{
    const fs::path root = fs::temp_directory_path() / ("files-test-" + std::to_string(::getpid()));
    fs::create_directories(root / "fr-fr/button");
    fs::create_directories(root / "button");
    std::ofstream(root / "button/ok.png") << "root";
    std::ofstream(root / "fr-fr/button/ok.png") << "french";
    std::ofstream(root / "only.txt") << "only";

    Files& files = Files::getInstance();
    const auto savedRoot = files.getResourceRoot();
    const auto savedPaths = files.getSearchPaths();
    files.setResourceRoot(root.string());
    files.setSearchPaths({""});
    EXPECT_EQ(files.getStringFromFile("button/ok.png"), "root");

    // The flag puts this folder ahead of the entry already there, so the French picture hides the
    // root one, while only.txt, which fr-fr lacks, is still found in the root.
    files.addSearchPath("fr-fr/", true);
    EXPECT_EQ(files.getStringFromFile("button/ok.png"), "french");
    EXPECT_EQ(files.getStringFromFile("only.txt"), "only");
    EXPECT_EQ(files.fullPathForFilename("missing.png"), "");
    EXPECT_EQ(files.getStringFromFile("missing.png"), "");
    EXPECT_FALSE(files.getDataFromFile("missing.png").has_value());

    const std::string written = (root / "out.txt").string();
    EXPECT_TRUE(files.writeStringToFile("hello", written));
    EXPECT_EQ(files.getStringFromFile(written), "hello");
    // The write must not leave its temporary sibling beside the finished file.
    EXPECT_FALSE(fs::exists(written + ".tmp"));

    files.setResourceRoot(savedRoot);
    files.setSearchPaths(savedPaths);
    fs::remove_all(root);
}

TEST(Files, WritablePathFollowsXdgDataHome)
{
    const fs::path base = fs::temp_directory_path() / ("xdg-test-" + std::to_string(::getpid()));
    ::setenv("XDG_DATA_HOME", base.c_str(), 1);
    Files& files = Files::getInstance();
    files.setWritablePath("");
    EXPECT_EQ(files.getWritablePath(), (base / "frostlocks").string() + "/");
    // The test never makes this folder itself, so the path calls above must have done it.
    EXPECT_TRUE(fs::is_directory(base / "frostlocks"));
    files.setWritablePath((base / "override").string());
    // The path was set without a trailing slash and comes back with one, so a file name can be
    // appended directly.
    EXPECT_EQ(files.getWritablePath(), (base / "override").string() + "/");
    fs::remove_all(base);
}

TEST(DeviceLanguage, ReadsLocalesNamesAndOverrides)
{
    struct Case { const char* text; engine::LanguageType expected; };
    const Case cases[] = {
        {"fr_FR.UTF-8", engine::LanguageType::French}, {"zh_CN", engine::LanguageType::Chinese},
        {"nl", engine::LanguageType::Dutch},           {"Korean", engine::LanguageType::Korean},
    };
    for (const auto& c : cases) {
        // This has no starting value, so the assertion below must end the test before the
        // comparison reads it when a name is not recognised.
        engine::LanguageType type;
        ASSERT_TRUE(engine::DeviceLanguage::fromName(c.text, type)) << c.text;
        EXPECT_EQ(type, c.expected) << c.text;
    }
    EXPECT_FALSE(engine::DeviceLanguage::setOverride("klingon"));
    ASSERT_TRUE(engine::DeviceLanguage::setOverride("de"));
    EXPECT_EQ(engine::DeviceLanguage::current(), engine::LanguageType::German);
    // The override is shared by the whole process and would otherwise reach later tests.
    engine::DeviceLanguage::clearOverride();
}
