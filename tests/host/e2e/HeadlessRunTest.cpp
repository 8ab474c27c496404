/*
 * Plays short scripts through the host executables without a window and checks what each run
 * leaves behind: exit code, messages, PNG shots and JSON states. The fixture gives each test its
 * own temporary folder; testbed() goes through run(), which writes the script to a file, completes
 * the argument list and hands it to hosttest::runProgram. That call returns after the child has
 * ended, so the test can then read finished files with readText(), readPng() and json(). Runs
 * within one test share script.txt and, unless they pass their own --data, the settings in
 * dir/data; only the output folder can differ by name.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>
#include <filesystem>

#include "HostRun.h"
#include "engine/platform/Settings.h"
#include "engine/render/ImageCodec.h"

namespace fs = std::filesystem;
using hosttest::HostRun;
using hosttest::readText;
using hosttest::writeText;

namespace {

class HeadlessRun : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's own name make the folder unique, so tests running side by
        // side in several processes don't touch each other's files.
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterised tests have slashes in their names, such as "Cases/HeadlessBadScript" and a
        // trailing "/0". They become dashes so the name stays a single folder.
        for (char& c : name)
            if (c == '/')
                c = '-';
        dir = fs::temp_directory_path() / ("frostlocks-e2e-" + std::to_string(getpid()) + "-" + name);
        // A failed test keeps its folder, so one from an earlier process with the same id may
        // still be here; old shots would upset the checks that a file does not exist.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // After a failure the script, shots and states stay on disk to be looked at.
        if (!HasFailure())
            fs::remove_all(dir);
    }

    // Only builds the absolute path below the test's folder; nothing is created.
    std::string path(const std::string& name) const { return (dir / name).string(); }

    // Runs a testbed scene headless with the script; files land in dir/<out>.
    HostRun testbed(const std::string& scene, const std::string& script, std::vector<std::string> extra = {},
                    const std::string& out = "out")
    {
        std::vector<std::string> args{scene};
        return run(FROSTLOCKS_TESTBED_EXE, args, script, extra, out);
    }

    HostRun run(const std::string& exe, std::vector<std::string> args, const std::string& script,
                const std::vector<std::string>& extra, const std::string& out)
    {
        // Each run overwrites the same script file. That works because the runs of a test follow
        // one another and each child has ended before the next starts.
        writeText(path("script.txt"), script);
        for (const std::string& a : {std::string("--headless"), std::string("--script"), path("script.txt"),
                                     std::string("--out"), path(out)})
            args.push_back(a);
        // The default data folder is added only when the caller gave none, so the flag is not
        // passed twice.
        if (std::find(extra.begin(), extra.end(), "--data") == extra.end()) {
            args.push_back("--data");
            args.push_back(path("data"));
        }
        args.insert(args.end(), extra.begin(), extra.end());
        // Nothing may reach the real user folders.
        return hosttest::runProgram(exe, args, {{"XDG_DATA_HOME", path("xdg")}, {"HOME", path("home")}});
    }

    // Parses a file below the test's folder. The document owns copies of its strings, so `text`
    // may go, but values taken from the document are valid only while it lives.
    rapidjson::Document json(const std::string& file)
    {
        rapidjson::Document doc;
        const std::string text = readText(path(file));
        doc.Parse(text.c_str(), text.size());
        // An ASSERT would not compile here, as it returns nothing from a function that has a
        // result. A parse failure is recorded and the document is still returned.
        EXPECT_FALSE(doc.HasParseError()) << file << ":\n" << text;
        return doc;
    }

    // The world centre of a named node in a testbed state file.
    engine::Vec2 nodeCentre(const rapidjson::Document& doc, const std::string& name)
    {
        // The first node with the name wins, so scripts and states should rely on unique names.
        for (const auto& node : doc["nodes"].GetArray())
            if (name == node["name"].GetString())
                return engine::Vec2(node["x"].GetFloat(), node["y"].GetFloat());
        // The test is marked as failed but goes on with a default vector, so later position checks
        // may fail as well.
        ADD_FAILURE() << "no node " << name;
        return {};
    }

    fs::path dir;
};

// A missing file reaches the decoder as zero bytes, because readText() gives an empty string for
// it. Callers assert the result before using it.
std::optional<engine::Image> readPng(const std::string& file)
{
    const std::string bytes = readText(file);
    return engine::ImageCodec::decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

TEST_F(HeadlessRun, SpritesShotIsAFullDesignPicture)
{
    // No --size is passed, so the picture has the default size checked below.
    const HostRun r = testbed("sprites", "wait 1\nshot a.png\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto image = readPng(path("out/a.png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 768);
    EXPECT_EQ(image->height, 1363);
    // Something is drawn: the top row's background and the z-order row's red disc differ.
    EXPECT_NE(image->at(384, 2), image->at(260, 1363 - 920));
}

TEST_F(HeadlessRun, SameScriptTwiceGivesIdenticalPictures)
{
    const std::string script = "wait 0.7\nshot a.png\ndrag 100 100 600 900 0.3\nwait 0.45\nshot b.png\n";
    ASSERT_EQ(testbed("actions", script, {}, "first").exitCode, 0);
    ASSERT_EQ(testbed("actions", script, {}, "second").exitCode, 0);
    const std::string a1 = readText(path("first/a.png")), a2 = readText(path("second/a.png"));
    const std::string b1 = readText(path("first/b.png")), b2 = readText(path("second/b.png"));
    // readText() gives an empty string for a missing file, and two missing shots would compare as
    // equal.
    ASSERT_FALSE(a1.empty());
    EXPECT_EQ(a1, a2);
    EXPECT_EQ(b1, b2);
    EXPECT_NE(a1, b1);   // the scene moved between the two shots
}

// The hair scene asks for 40 pictures in the background as it starts and shows each one as it
// lands; the shots and states must not depend on how fast the machine decodes them. The second
// and third runs go while other threads keep cores busy.
TEST_F(HeadlessRun, BackgroundLoadsGiveTheSameBytesOnEveryRunEvenUnderLoad)
{
    // The waits add up to 0.05, 0.15 and 0.55 seconds before the three shots, with a tool tapped
    // after the first, so the pictures are still arriving while input is handled.
    const std::string script = "wait 0.05\nshot a.png\nstate a.json\ntapnode tool_cut\nwait 0.1\nshot b.png\n"
                               "state b.json\nwait 0.4\nshot c.png\nstate c.json\n";
    // FROSTLOCKS_JOBS sets the number of busy threads, 4 when unset. Text that is no number reads
    // as 0, which max() lifts to 1.
    const char* jobs = std::getenv("FROSTLOCKS_JOBS");
    const unsigned busy = std::max(1, jobs ? std::atoi(jobs) : 4);
    std::vector<std::string> outputs;
    for (int run = 0; run < 3; ++run) {
        // Declared before the threads that hold a reference to it, and they are joined before it
        // goes out of scope.
        std::atomic<bool> stop{false};
        std::vector<std::thread> load;
        // With run 0 the condition fails at once, so the first run has no added load and serves as
        // the reference.
        for (unsigned i = 0; run > 0 && i < busy; ++i)
            load.emplace_back([&stop] {
                // Volatile keeps the compiler from dropping the counting that keeps the core busy.
                volatile uint64_t spin = 0;
                while (!stop.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
        const std::string out = "run" + std::to_string(run);
        const HostRun r = testbed("hair", script, {}, out);
        // The threads are stopped and joined before the exit code is asserted: a failed ASSERT
        // returns from the test, and destroying a thread that is still joinable ends the whole
        // process.
        stop = true;
        for (std::thread& t : load)
            t.join();
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::string bytes;
        // All six files go into one string for a single comparison, with a zero byte after each to
        // mark where it ends.
        for (const char* file : {"a.png", "a.json", "b.png", "b.json", "c.png", "c.json"})
            bytes += readText(path(out + "/" + file)) + '\0';
        outputs.push_back(bytes);
    }
    // Compared inside EXPECT_TRUE so that a difference does not print megabytes of binary data, as
    // EXPECT_EQ would try to.
    EXPECT_TRUE(outputs[0] == outputs[1]) << "the second run differs";
    EXPECT_TRUE(outputs[0] == outputs[2]) << "the third run differs";
    // The load was under way at the first shot and done by the last.
    const auto landed = [this](const std::string& file) {
        int count = 0;
        // The document is held here: a loop over the nodes of a temporary one reads freed memory.
        const rapidjson::Document doc = json(file);
        // rfind() with position 0 can match only at the start, which makes it a prefix test.
        for (const auto& node : doc["nodes"].GetArray())
            count += std::string(node["name"].GetString()).rfind("preload_", 0) == 0;
        return count;
    };
    EXPECT_GT(landed("run0/a.json"), 0);
    EXPECT_LT(landed("run0/a.json"), 40);
    EXPECT_EQ(landed("run0/c.json"), 40);
}

TEST_F(HeadlessRun, ShotsFollowTheSize)
{
    // Half the default 768 x 1363, with the height of 681.5 rounded up.
    const HostRun r = testbed("touch", "shot a.png\n", {"--size", "384x682"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto image = readPng(path("out/a.png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 384);
    EXPECT_EQ(image->height, 682);
}

// Beyond the aspects of phones and tablets the picture keeps the nearest one and the rest of
// the screen is bars, as in the window.
TEST_F(HeadlessRun, ScreensWiderOrTallerThanAnyDeviceAreLetterboxed)
{
    // Each case names one pixel that must lie in a bar and one that must lie in the picture.
    struct Case { const char* size; int w, h; int barX, barY, pictureX, pictureY; };
    for (const Case c : {Case{"1363x768", 1363, 768, 100, 384, 681, 384},      // 1024 units on 576 x 768
                         Case{"400x1200", 400, 1200, 200, 60, 200, 600}}) {     // 1706 units on 400 x 889
        // With the picture centred, the wide screen has bars of (1363 - 576) / 2 = 393 pixels at
        // the sides, so x = 100 is in one. The tall screen has (1200 - 889) / 2 = 155 rows above
        // the picture, so y = 60 is in the bar.
        const HostRun r = testbed("sprites", "wait 0.5\nshot a.png\n", {"--size", c.size});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto image = readPng(path("out/a.png"));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, c.w);
        EXPECT_EQ(image->height, c.h);
        EXPECT_EQ(image->at(c.barX, c.barY), engine::Color4B(0, 0, 0, 255)) << c.size;
        // Without this check an entirely black frame would pass the one above.
        EXPECT_NE(image->at(c.pictureX, c.pictureY), engine::Color4B(0, 0, 0, 255)) << c.size;
    }
}

struct BadScript {
    const char* script;
    const char* named;   // what the message must hold
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base next to the one from HeadlessRun.
class HeadlessBadScript : public HeadlessRun, public testing::WithParamInterface<BadScript> {};

// Exit code 2 stands for a script refused before the run, as against 3 for a line that fails while
// running and 1 for a run that cannot start.
TEST_P(HeadlessBadScript, ExitsTwoNamingTheLineAndRunsNothing)
{
    const HostRun r = testbed("touch", GetParam().script);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find(GetParam().named), std::string::npos) << r.err;
    // The script is checked before it starts: the shot on the first line never ran.
    EXPECT_FALSE(fs::exists(path("out/a.png")));
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadlessBadScript, testing::Values(
    BadScript{"shot a.png\nwait 1\nfly 3 4\n", "line 3: 'fly 3 4': unknown command"},
    BadScript{"shot a.png\n# note\n\ntap 10\n", "line 4: 'tap 10'"},
    BadScript{"shot a.png\nwait soon\n", "line 2: 'wait soon': 'soon' is not a number"},
    BadScript{"shot a.png\nstate ../../x.json\n", "line 2"},
    BadScript{"shot a.png\n\v\n", "line 2:"}));

TEST_F(HeadlessRun, ALineThatCannotBeCarriedOutExitsThree)
{
    const HostRun r = testbed("touch", "wait 0.1\ntapnode nobody\nshot a.png\n");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.err.find("line 2: 'tapnode nobody'"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(path("out/a.png")));
}

TEST_F(HeadlessRun, StateHoldsSceneAndTypedSettings)
{
    {
        // The settings are written where run() points --data by default. The inner block ends the
        // seeding object's life before the child opens the same file.
        fs::create_directories(path("data"));
        engine::Settings seeded(path("data/settings.dat"));
        seeded.setIntegerForKey("gamelevel1", 2);
        seeded.setBoolForKey("isBGMusicMute", true);
        // Quotes and a newline check that the state file escapes strings so that they read back
        // unchanged.
        seeded.setStringForKey("wallPhotos", "say \"cheese\"\n");
        ASSERT_TRUE(seeded.flush());
    }
    const HostRun r = testbed("touch", "wait 0.2\nstate s.json\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto doc = json("out/s.json");
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(doc["scene"].GetInt(), 0);
    // A reference into `doc`, which has to stay alive while it is used.
    const auto& settings = doc["settings"];
    EXPECT_EQ(settings["gamelevel1"].GetInt(), 2);
    EXPECT_TRUE(settings["isBGMusicMute"].GetBool());
    EXPECT_STREQ(settings["wallPhotos"].GetString(), "say \"cheese\"\n");
    EXPECT_STREQ(doc["testbed"]["scene"].GetString(), "touch");
}

TEST_F(HeadlessRun, DataFolderIsolatesTheSettingsStore)
{
    {
        fs::create_directories(path("a"));
        engine::Settings seeded(path("a/settings.dat"));
        seeded.setIntegerForKey("nowGameLevel", 7);
        ASSERT_TRUE(seeded.flush());
    }
    // Folder "a" holds a seeded store and "b" does not exist yet, so the second run shows both
    // that nothing leaks from "a" and that the program creates its data folder.
    ASSERT_EQ(testbed("touch", "state s.json\n", {"--data", path("a")}, "outA").exitCode, 0);
    ASSERT_EQ(testbed("touch", "state s.json\n", {"--data", path("b")}, "outB").exitCode, 0);
    EXPECT_EQ(json("outA/s.json")["settings"]["nowGameLevel"].GetInt(), 7);
    EXPECT_EQ(json("outB/s.json")["settings"].MemberCount(), 0u);
    EXPECT_TRUE(fs::is_directory(path("b")));
    // With --data given, the usual place under XDG_DATA_HOME must stay unused.
    EXPECT_FALSE(fs::exists(path("xdg/frostlocks/settings.dat")));
}

TEST_F(HeadlessRun, DragMovesOnlyTheTopCardAndTheStripComesFirst)
{
    // Red (220, 800) lies under green (320, 880); (300, 850) is on both.
    const std::string script =
        "wait 0.1\n"
        "state before.json\n"
        "drag 300 850 450 1000 0.25\n"       // green, clear of the others

        "dragnode cardBlue 384 1280 0.25\n"   // into the strip at the top
        "drag 384 1280 384 600 0.25\n"        // the strip hears it first and keeps it
        "tap 700 80\n"                        // the board hears a tap nobody claims
        "state after.json\n"
        "shot after.png\n";
    const HostRun r = testbed("touch", script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto before = json("out/before.json");
    const auto after = json("out/after.json");

    // The press at (300, 850) is off the card's centre, so this checks that the card moves by the
    // drag's distance and does not jump to the finger: 450 - 300 and 1000 - 850 are both 150.
    const engine::Vec2 greenMoved = nodeCentre(after, "cardGreen") - nodeCentre(before, "cardGreen");
    EXPECT_NEAR(greenMoved.x, 150.0f, 0.01f);
    EXPECT_NEAR(greenMoved.y, 150.0f, 0.01f);
    EXPECT_EQ(nodeCentre(after, "cardRed"), nodeCentre(before, "cardRed"));
    // Blue was put at (384, 1280) by dragnode. Still being there after the drag down to 600 shows
    // that the strip took that touch.
    const engine::Vec2 blue = nodeCentre(after, "cardBlue");
    EXPECT_NEAR(blue.x, 384.0f, 0.01f);
    EXPECT_NEAR(blue.y, 1280.0f, 0.01f);

    // In the picture: the green card's middle is where it was dropped (y flips: rows top-down).
    const auto image = readPng(path("out/after.png"));
    ASSERT_TRUE(image);
    // The green centre went from (320, 880) to (470, 1030), which is row 1363 - 1030 = 333 of the
    // picture.
    const engine::Color4B middle = image->at(470, 1363 - 1030);
    EXPECT_GT(middle.r, 230);
    EXPECT_GT(middle.g, 230);
    const engine::Color4B formerGreen = image->at(400, 1363 - 880);
    EXPECT_LT(formerGreen.r, 120);   // the board shows there now
}

TEST_F(HeadlessRun, BackgroundStopsTimeUntilForeground)
{
    // The full second waited in the background must change nothing, while half a second after the
    // return must. The last comparison also rules out a scene that simply stands still.
    const std::string script = "wait 0.5\nbackground\nshot a.png\nwait 1\nshot b.png\nforeground\nwait 0.5\n"
                               "shot c.png\n";
    ASSERT_EQ(testbed("actions", script).exitCode, 0);
    const std::string a = readText(path("out/a.png")), b = readText(path("out/b.png"));
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(b, readText(path("out/c.png")));
}

TEST_F(HeadlessRun, AudioOutRecordsTheRun)
{
    const HostRun r = testbed("touch", "wait 1\n", {"--audio-out", path("out/run.wav")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string wav = readText(path("out/run.wav"));
    // A plain WAV header takes 44 bytes, so a larger file holds sound data too.
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 4), "WAVE");
}

TEST_F(HeadlessRun, StartFailuresExitOne)
{
    EXPECT_EQ(testbed("nosuchscene", "wait 1\n").exitCode, 1);
    EXPECT_EQ(testbed("touch", "wait 1\n", {"--lang", "Klingon"}).exitCode, 1);
    // Calls runProgram directly, since run() would write the script file that has to be missing
    // here.
    const HostRun missing = hosttest::runProgram(
        FROSTLOCKS_TESTBED_EXE, {"touch", "--headless", "--script", path("none.txt"), "--out", path("out")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("cannot read the script"), std::string::npos) << missing.err;
    const HostRun badFlag = hosttest::runProgram(FROSTLOCKS_TESTBED_EXE, {"touch", "--size", "big"});
    EXPECT_EQ(badFlag.exitCode, 1);
    EXPECT_NE(badFlag.err.find("--size"), std::string::npos) << badFlag.err;
}

TEST_F(HeadlessRun, TestbedListsItsScenes)
{
    const HostRun r = hosttest::runProgram(FROSTLOCKS_TESTBED_EXE, {"--list"});
    ASSERT_EQ(r.exitCode, 0);
    // The tab ends the scene's name in the listing, so a longer name with the same beginning does
    // not match.
    for (const char* scene : {"sprites\t", "actions\t", "touch\t", "rendertarget\t"})
        EXPECT_NE(r.out.find(scene), std::string::npos) << r.out;
}

#ifndef FROSTLOCKS_HAVE_GAME_APP
TEST_F(HeadlessRun, TheGameExecutableOpensTheSalonChairUntilTheGameExists)
{
    EXPECT_NE(hosttest::runProgram(FROSTLOCKS_GAME_EXE, {"--help"}).out.find("salon"), std::string::npos);
    // No scene is passed, so the first state shows what the executable opens by itself, and the
    // second that it is still there after a tool was tapped and 8 seconds went by.
    const HostRun r = run(FROSTLOCKS_GAME_EXE, {}, "wait 1\nstate first.json\ntapnode tool_cut\nwait 8\nstate second.json\n",
                          {}, "out");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(std::string(json("out/first.json")["testbed"]["scene"].GetString()), "hair");
    EXPECT_EQ(std::string(json("out/second.json")["testbed"]["scene"].GetString()), "hair");
}
#endif

TEST_F(HeadlessRun, TheBackKeyAsksToQuitAndYesEndsTheRunWithExitZero)
{
    // An answer is given before the key that opens the question and serves one question only: the
    // second "key back" finds none left.
    const HostRun r = testbed("device", "wait 0.2\n"
                                        "answer 2\n"
                                        "key back\n"
                                        "wait 0.2\n"
                                        "state 01_no.json\n"
                                        "key back\n" // no answer: closed without a choice
                                        "wait 0.2\n"
                                        "state 02_closed.json\n"
                                        "answer 1\n"
                                        "key back\n"
                                        "wait 0.5\n"
                                        "state 03_after.json\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("the game ended at line 10; 2 more line(s) not run"), std::string::npos) << r.err;
    const auto no = json("out/01_no.json");
    EXPECT_EQ(no["device"]["backPresses"].GetInt(), 1);
    const auto closed = json("out/02_closed.json");
    EXPECT_EQ(closed["device"]["backPresses"].GetInt(), 2);
    // The entries belong to `closed`, taken after two presses of the back key, hence the two
    // matches expected below.
    const auto& bridge = closed["bridge"].GetArray();
    EXPECT_EQ(std::count_if(bridge.begin(), bridge.end(), [](const auto& a) { return a["id"].GetInt() == 16; }), 2);
    EXPECT_FALSE(fs::exists(path("out/03_after.json"))) << "the game had ended";
}

#ifdef FROSTLOCKS_HAVE_GAME_APP
TEST_F(HeadlessRun, TheBackKeyOnTheWelcomeSceneAsksToQuitAndYesEndsTheGame)
{
    // "No" keeps the game on its welcome scene; after the back key's pause, "Yes" ends it.
    const HostRun r = run(FROSTLOCKS_GAME_EXE, {},
                          "wait 4\n"
                          "state 01_welcome.json\n"
                          "answer 2\n"
                          "key back\n"
                          "wait 1.5\n"
                          "state 02_no.json\n"
                          "answer 1\n"
                          "key back\n"
                          "wait 0.5\n"
                          "state 03_after.json\n",
                          {}, "out");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("the game ended at line 8"), std::string::npos) << r.err;
    EXPECT_EQ(json("out/01_welcome.json")["scene"].GetInt(), 1);
    EXPECT_EQ(json("out/02_no.json")["scene"].GetInt(), 1);
    EXPECT_FALSE(fs::exists(path("out/03_after.json"))) << "the game had ended";
}
#endif

TEST_F(HeadlessRun, AlbumPicturesOfAHeadlessRunStayWithTheRun)
{
    const std::string script = "wait 0.2\nkey menu\nwait 0.1\nstate s.json\n";
    // With --data the album lies under it...
    const HostRun r = testbed("device", script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string saved = json("out/s.json")["device"]["savedPicture"].GetString();
    // Only the start of the path is compared, as the rest of the file name may vary.
    EXPECT_EQ(saved.rfind(path("data") + "/Pictures/Frostlocks/device", 0), 0u) << saved;
    EXPECT_TRUE(fs::exists(saved)) << saved;

    // ...and without it under --out.
    writeText(path("script2.txt"), script);
    // run() would add --data, so the program is called directly. XDG_PICTURES_DIR is set to show
    // that a headless run ignores even an explicit pictures folder.
    const HostRun r2 = hosttest::runProgram(
        FROSTLOCKS_TESTBED_EXE, {"device", "--headless", "--script", path("script2.txt"), "--out", path("out2")},
        {{"XDG_DATA_HOME", path("xdg")}, {"HOME", path("home")}, {"XDG_PICTURES_DIR", path("pictures")}});
    ASSERT_EQ(r2.exitCode, 0) << r2.err;
    const std::string saved2 = json("out2/s.json")["device"]["savedPicture"].GetString();
    EXPECT_EQ(saved2.rfind(path("out2") + "/Pictures/Frostlocks/device", 0), 0u) << saved2;
    EXPECT_TRUE(fs::exists(saved2)) << saved2;

    // The user's own pictures folders are left alone.
    EXPECT_FALSE(fs::exists(path("home/Pictures")));
    EXPECT_FALSE(fs::exists(path("pictures")));
}
