/*
 * Checks a key-value store kept in one file: values must survive from one store object to the
 * next, and neither damage, a crash, an unreadable path nor a second store may destroy what is on
 * disk. The fixture gives each test a fresh folder and a path in it, where the test opens stores,
 * plants raw bytes or writes through Files. Changes reach the disk in flush, and only the store
 * that owns the file may write it. That is why some tests close one store in an inner scope before
 * they open the next.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/platform/Files.h"

#include "engine/platform/Settings.h"

namespace fs = std::filesystem;
using engine::Settings;

namespace {

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep runs and tests apart. The folder is still
        // emptied first, since an earlier run with the same id may have left files.
        dir = fs::temp_directory_path() / ("settings-test-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "settings.dat").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    void writeRaw(const std::string& text)
    {
        // The unnamed stream closes at the end of this statement, so the bytes are in the file
        // before a test opens a store on it.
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
        // Entries are lines with tabs between their fields, so a newline, a tab or a backslash
        // inside a value must come back unchanged and not split the entry.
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
    // In the fourth text the first 3 is the value of gamelevel1, as nothing before it holds that
    // digit. It becomes 4 while the footer keeps the old hash, so the text is well formed and only
    // the checksum gives it away.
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
        // The file set aside must hold the very bytes that were found, so that nothing is lost by
        // refusing them.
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
    // Only the temporary file is cut short; settings.dat is still whole. The store must read 1
    // from it and not take the leftover for damage.
    std::ofstream(path + ".tmp", std::ios::binary) << text.substr(0, 10);

    Settings s(path);
    EXPECT_EQ(s.getIntegerForKey("gamelevel1"), 1);
    EXPECT_TRUE(s.getQuarantinedPath().empty());
}

TEST_F(SettingsFile, AStoreThatCannotBeReadIsNeverWrittenOver)
{
    // A folder at the path is neither a missing file nor a damaged one. The store starts empty,
    // but it must not replace or move aside something whose content it never saw, so flush fails
    // and the folder stays.
    fs::create_directories(path); // something is there, but reading it fails
    Settings s(path);
    EXPECT_TRUE(s.entries().empty());
    s.setIntegerForKey("gamelevel1", 3);
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_FALSE(fs::exists(path + ".damaged-1"));
}

// A store file as the game writes it, around a body written by hand.
std::string sealedStore(const std::string& body, size_t entries)
{
    // A 32-bit FNV-1a hash over the body alone, without header or footer. The unsigned
    // multiplication wraps, which the hash relies on.
    uint32_t hash = 2166136261u;
    for (unsigned char c : body) {
        hash ^= c;
        hash *= 16777619u;
    }
    char footer[64];
    // The entry count comes from the caller and has to match the lines in the body. With a count
    // of 20 digits the footer takes 35 bytes with its terminator, so 64 is enough.
    std::snprintf(footer, sizeof footer, "end %zu %08x\n", entries, hash);
    return "frostlocks-settings 1\n" + body + footer;
}

TEST_F(SettingsFile, NumbersPastTheIntRangeReadAsTheDefault)
{
    // Ties the hand-made store to the real format. If the two drift apart the test stops here,
    // instead of failing later because its file was taken for a damaged one.
    ASSERT_EQ(sealedStore("i\ta\t1\n", 1), Settings::serialize({{"a", 1}}));
    // A hand-edited store: the entry stays (nothing is lost) but never wraps into a number.
    writeRaw(sealedStore("i\tbig\t99999999999\ni\tsmall\t-42\n", 2));
    Settings s(path);
    EXPECT_TRUE(s.getQuarantinedPath().empty());
    EXPECT_EQ(s.getIntegerForKey("big", 7), 7);
    EXPECT_EQ(s.getStringForKey("big"), "99999999999");
    EXPECT_EQ(s.getIntegerForKey("small"), -42);
    s.setStringForKey("text", "12 apples");
    s.setStringForKey("huge", "-99999999999");
    // A string is read as the number it begins with, so "12 apples" gives 12, while one past the
    // int range gives the default, as for a stored number.
    EXPECT_EQ(s.getIntegerForKey("text", 7), 12);
    EXPECT_EQ(s.getIntegerForKey("huge", 7), 7);
}

TEST_F(SettingsFile, ASecondStoreOnTheSameFileReadsButNeverWrites)
{
    Settings first(path);
    first.setIntegerForKey("gamelevel1", 3);
    ASSERT_TRUE(first.flush());
    {
        Settings second(path);
        // The first store is still alive and holds the file, so this one loads the saved 3 but may
        // change it only in memory.
        EXPECT_FALSE(second.ownsFile());
        EXPECT_EQ(second.getIntegerForKey("gamelevel1"), 3);
        second.setIntegerForKey("gamelevel1", 0);
        EXPECT_FALSE(second.flush());
    }
    // The end of the second store must not take the file away from the first.
    EXPECT_TRUE(first.ownsFile());
    EXPECT_EQ(Settings(path + "-other").ownsFile(), true);
    std::map<std::string, Settings::Value> onDisk;
    std::ifstream in(path, std::ios::binary);
    // Parses the file itself instead of asking a store, so a 0 written by the second store would
    // show.
    ASSERT_TRUE(Settings::parse(std::string(std::istreambuf_iterator<char>(in), {}), onDisk));
    EXPECT_EQ(std::get<int>(onDisk.at("gamelevel1")), 3);
}

// Two writers of one file (two instances on one data folder) and a reader that starts the game
// meanwhile: every read sees a whole store, one writer's or the other's.
TEST_F(SettingsFile, ConcurrentWritersNeverTearTheStore)
{
    const auto storeOf = [](int writer) {
        std::map<std::string, Settings::Value> values;
        // Both writers use the same keys and values of equal length, so their texts are equally
        // long. A mix of the two would be betrayed by the checksum, not by the size.
        for (int i = 0; i < 3000; ++i)
            values["key" + std::to_string(i)] = std::string(8, char('a' + writer));
        return Settings::serialize(values);
    };
    const std::string texts[2] = {storeOf(0), storeOf(1)};
    // The file has to exist before the reader starts, because a failed open would yield no text
    // and count as damaged.
    ASSERT_TRUE(engine::Files::getInstance().writeStringToFile(texts[0], path));
    std::atomic<bool> stop{false};
    std::atomic<int> failedWrites{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < 2; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < 60; ++i)
                if (!engine::Files::getInstance().writeStringToFile(texts[w], path))
                    ++failedWrites;
        });
    // Plain integers are enough: only the reader thread touches them until it is joined.
    int reads = 0, damaged = 0;
    std::thread reader([&] {
        while (!stop) {
            std::ifstream in(path, std::ios::binary);
            const std::string text(std::istreambuf_iterator<char>(in), {});
            std::map<std::string, Settings::Value> values;
            ++reads;
            if (!Settings::parse(text, values))
                ++damaged;
        }
    });
    for (auto& t : writers)
        t.join();
    // Set only after both writers are done, so the reader keeps reading for as long as they write.
    stop = true;
    reader.join();
    EXPECT_EQ(failedWrites, 0);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(damaged, 0) << "of " << reads << " reads";
    // No temporary file is left behind.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_TRUE(entry.path().filename() == "settings.dat") << entry.path();
}

TEST_F(SettingsFile, FlushWritesOnlyWhenSomethingChanged)
{
    Settings s(path);
    s.setIntegerForKey("a", 1);
    ASSERT_TRUE(s.flush());
    const auto stamp = fs::last_write_time(path);
    // Moves the file's time back an hour, so that a rewrite shows even where file times are
    // coarse.
    fs::last_write_time(path, stamp - std::chrono::hours(1));
    s.setIntegerForKey("a", 1); // same value
    // Having nothing to write counts as success.
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(fs::last_write_time(path), stamp - std::chrono::hours(1));
}

} // namespace
