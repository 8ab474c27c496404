#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/platform/Settings.h"

namespace fs = std::filesystem;
using engine::Settings;

namespace {

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("settings-test-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "settings.dat").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    void writeRaw(const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path dir;
    std::string path;
};

TEST_F(SettingsFile, ValuesSurviveARestartOfTheStore)
{
    {
        Settings s(path);
        s.setIntegerForKey("gamelevel3", 2);
        s.setBoolForKey("isBGMusicMute", true);
        s.setStringForKey("photoSequence", "1,2,3\nwith\ttabs\\");
        ASSERT_TRUE(s.flush());
    }
    Settings s(path);
    EXPECT_EQ(s.getIntegerForKey("gamelevel3"), 2);
    EXPECT_TRUE(s.getBoolForKey("isBGMusicMute"));
    EXPECT_EQ(s.getStringForKey("photoSequence"), "1,2,3\nwith\ttabs\\");
    EXPECT_EQ(s.getIntegerForKey("missing", 7), 7);
}

TEST_F(SettingsFile, DamagedFilesLoadAsEmptyAndAreKeptAside)
{
    std::map<std::string, Settings::Value> values{{"gamelevel1", 3}, {"nowGameLevel", 2}};
    const std::string good = Settings::serialize(values);
    const std::string damaged[] = {
        good.substr(0, good.size() / 2),            // truncated
        good.substr(0, good.size() - 1),            // last newline missing
        "garbage\x01\x02",                          // not ours at all
        std::string(good).replace(good.find("3"), 1, "4"), // checksum no longer matches
        "",                                         // empty
    };
    for (const auto& text : damaged) {
        writeRaw(text);
        Settings s(path);
        EXPECT_TRUE(s.entries().empty()) << text;
        EXPECT_FALSE(s.getQuarantinedPath().empty());
        std::ifstream kept(s.getQuarantinedPath(), std::ios::binary);
        std::string keptText((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
        EXPECT_EQ(keptText, text);
        EXPECT_FALSE(fs::exists(path)); // never overwritten in place
    }
}

TEST_F(SettingsFile, ACrashBetweenWriteAndRenameLeavesTheOldValues)
{
    {
        Settings s(path);
        s.setIntegerForKey("gamelevel1", 1);
        ASSERT_TRUE(s.flush());
    }
    // The writer died after writing half of its temporary file and before the rename.
    std::map<std::string, Settings::Value> newer{{"gamelevel1", 3}};
    const std::string text = Settings::serialize(newer);
    std::ofstream(path + ".tmp", std::ios::binary) << text.substr(0, 10);

    Settings s(path);
    EXPECT_EQ(s.getIntegerForKey("gamelevel1"), 1);
    EXPECT_TRUE(s.getQuarantinedPath().empty());
}

TEST_F(SettingsFile, AStoreThatCannotBeReadIsNeverWrittenOver)
{
    fs::create_directories(path); // something is there, but reading it fails
    Settings s(path);
    EXPECT_TRUE(s.entries().empty());
    s.setIntegerForKey("gamelevel1", 3);
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_FALSE(fs::exists(path + ".damaged-1"));
}

TEST_F(SettingsFile, FlushWritesOnlyWhenSomethingChanged)
{
    Settings s(path);
    s.setIntegerForKey("a", 1);
    ASSERT_TRUE(s.flush());
    const auto stamp = fs::last_write_time(path);
    fs::last_write_time(path, stamp - std::chrono::hours(1));
    s.setIntegerForKey("a", 1); // same value
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(fs::last_write_time(path), stamp - std::chrono::hours(1));
}

} // namespace
