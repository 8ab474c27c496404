/*
 * Feeds argument lists to parseHostOptions and checks either the options it fills in or the error
 * it reports. The second parameter selects the testbed's rules, under which a scene name and
 * --list are accepted. Good lines are checked field by field, while bad ones sit in a table run by
 * one parameterised test.
 */
#include <gtest/gtest.h>

#include "host/app/HostOptions.h"

using host::parseHostOptions;

TEST(HostOptions, ReadsTheHeadlessLine)
{
    const auto r = parseHostOptions({"--headless", "--script", "s.txt", "--out", "o", "--data", "d", "--lang",
                                     "French", "--size", "320x480", "--audio-out", "a.wav", "--store", "Huawei_Hiapp",
                                     "--draw-every", "8"},
                                    false);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.scriptPath, "s.txt");
    EXPECT_EQ(r.options.outDir, "o");
    EXPECT_EQ(r.options.dataDir, "d");
    EXPECT_EQ(r.options.language, "French");
    EXPECT_EQ(r.options.width, 320);
    EXPECT_EQ(r.options.height, 480);
    EXPECT_EQ(r.options.audioOut, "a.wav");
    EXPECT_EQ(r.options.store, "Huawei_Hiapp");
    EXPECT_EQ(r.options.drawEvery, 8);
}

TEST(HostOptions, TestbedTakesTheSceneNameAnywhere)
{
    // The name stands between the value of one flag and the next flag, so the parser must take "s"
    // as the script and still see "touch" as the scene.
    const auto r = parseHostOptions({"--headless", "--script", "s", "touch", "--out", "o"}, true);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.sceneName, "touch");
    EXPECT_TRUE(parseHostOptions({"--list"}, true).options.list);
}

TEST(HostOptions, AWindowNeedsNoFlags)
{
    const auto r = parseHostOptions({}, false);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_FALSE(r.options.headless);
}

struct BadArgs {
    std::vector<std::string> args;
    bool testbed;
    // Only a part is matched, so the rest of the wording can change without touching the table.
    const char* error;   // part of the message
};

class HostOptionsBad : public testing::TestWithParam<BadArgs> {};

TEST_P(HostOptionsBad, NamesWhatIsWrong)
{
    const auto r = parseHostOptions(GetParam().args, GetParam().testbed);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.find(GetParam().error), std::string::npos) << r.error;
}

// Each row breaks one rule. "0x100" is read as width 0 and height 100, not as a hexadecimal
// number, and an empty value counts as a missing one. "8x" has a valid start but a trailing
// letter, and 99999999999 does not fit a 32-bit int. The row with --draw-every 8 has a good value
// and fails only because --headless is absent. The same words can be right or wrong depending on
// the testbed flag, as --list and "sprites" show.
INSTANTIATE_TEST_SUITE_P(Cases, HostOptionsBad, testing::Values(
    BadArgs{{"--headless", "--out", "o"}, false, "needs --script"},
    BadArgs{{"--headless", "--script", "s"}, false, "needs --out"},
    BadArgs{{"--script", "s", "--out", "o"}, false, "only with --headless"},
    BadArgs{{"--headless", "--script"}, false, "--script needs a value"},
    BadArgs{{"--data", ""}, false, "--data needs a value"},
    BadArgs{{"--store"}, false, "--store needs a value"},
    BadArgs{{"--size", "768"}, false, "WxH"},
    BadArgs{{"--size", "0x100"}, false, "WxH"},
    BadArgs{{"--size", "100x-5"}, false, "WxH"},
    BadArgs{{"--size", "99999x100"}, false, "WxH"},
    BadArgs{{"--size"}, false, "--size needs"},
    BadArgs{{"--draw-every"}, false, "--draw-every needs"},
    BadArgs{{"--draw-every", "0"}, false, "whole number from 1"},
    BadArgs{{"--draw-every", "8x"}, false, "whole number from 1"},
    BadArgs{{"--draw-every", "99999999999"}, false, "whole number from 1"},
    BadArgs{{"--draw-every", "8"}, false, "only with --headless"},
    BadArgs{{"--frobnicate"}, false, "unknown option '--frobnicate'"},
    BadArgs{{"sprites"}, false, "unexpected argument 'sprites'"},
    BadArgs{{"--list"}, false, "unknown option '--list'"},
    BadArgs{{}, true, "missing the scene name"},
    BadArgs{{"sprites", "touch"}, true, "unexpected argument 'touch'"}));
