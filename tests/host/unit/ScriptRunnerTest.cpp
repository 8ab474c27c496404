/*
 * Runs short scripts through the parser and the ScriptRunner against a target that records calls
 * in place of a real host. The order of the recorded entries is what most tests compare, with
 * frame entries marking the time that passes between inputs. Failures are read from the exit code
 * and message of the run's result. Queued answers bypass the target and go to the HeadlessAnswers
 * singleton, which is why the fixture empties it before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/app/HeadlessAnswers.h"
#include "host/app/ScriptRunner.h"

namespace {

// Writes down what the runner asks of the host, one event per entry.
class RecordingTarget : public host::ScriptTarget {
public:
    std::vector<std::string> events;
    // Total over all calls, which buildState reports, so a written state shows how far the run had
    // come.
    int frames = 0;
    bool shotsFail = false;

    void runFrames(int n) override
    {
        frames += n;
        // A request for zero frames leaves no entry, so the recorded list shows only time that
        // really passed.
        if (n > 0)
            events.push_back("frames " + std::to_string(n));
    }
    void touchBegan(const engine::Vec2& p) override { events.push_back("began " + text(p)); }
    void touchMoved(const engine::Vec2& p) override { events.push_back("moved " + text(p)); }
    void touchEnded(const engine::Vec2& p) override { events.push_back("ended " + text(p)); }
    void pressKey(Key key) override { events.push_back(key == Key::Back ? "key back" : "key menu"); }
    void enterBackground() override { events.push_back("background"); }
    void enterForeground() override { events.push_back("foreground"); }
    // Only "star" exists, at a fixed place. Any other name gives nullopt, which drives the runner
    // into its missing-node path. Lookups are not recorded as events.
    std::optional<engine::Vec2> findNodeCentre(const std::string& name) override
    {
        if (name == "star")
            return engine::Vec2(100, 200);
        return std::nullopt;
    }
    bool writeShot(const std::string& path) override
    {
        // Just the file name is recorded, which keeps the temporary folder out of the expected
        // lists. No picture is written.
        events.push_back("shot " + std::filesystem::path(path).filename().string());
        return !shotsFail;
    }
    std::string buildState() override { return "{\"frames\": " + std::to_string(frames) + "}"; }

private:
    static std::string text(const engine::Vec2& p)
    {
        // A stream prints 10 as "10", where std::to_string would give "10.000000" for a float.
        std::ostringstream s;
        s << p.x << "," << p.y;
        return s.str();
    }
};

class ScriptRunnerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder carries the test's name, so different tests do not write into the same one.
        out = std::filesystem::temp_directory_path() /
              ("runner-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(out);
        host::HeadlessAnswers::getInstance().clear();
    }
    void TearDown() override { std::filesystem::remove_all(out); }

    // Each call builds a new runner but keeps the same target, so events add up over several calls
    // unless the test clears them. The parse error's message is evaluated only when the
    // expectation fails.
    host::RunResult run(const std::string& script)
    {
        const auto parse = host::parseScript(script);
        EXPECT_FALSE(parse.error) << parse.error->message();
        host::ScriptRunner runner(target, out.string());
        return runner.run(parse.commands);
    }

    RecordingTarget target;
    std::filesystem::path out;
};

} // namespace

TEST_F(ScriptRunnerTest, TapIsDownAndUpOneFrameApart)
{
    ASSERT_EQ(run("tap 10 20\n").exitCode, 0);
    EXPECT_EQ(target.events, (std::vector<std::string>{"began 10,20", "frames 1", "ended 10,20", "frames 1"}));
}

TEST_F(ScriptRunnerTest, DragMovesInEvenStepsOverItsSeconds)
{
    // 0.0667 s at 60 frames a second is about 4.002, taken as four. Each step is then a quarter of
    // the way, 10 and -5. No frame runs between the last move and the release.
    ASSERT_EQ(run("drag 0 0 40 -20 0.0667\n").exitCode, 0);   // four frames
    EXPECT_EQ(target.events,
              (std::vector<std::string>{"began 0,0", "frames 1", "moved 10,-5", "frames 1", "moved 20,-10",
                                        "frames 1", "moved 30,-15", "frames 1", "moved 40,-20", "ended 40,-20",
                                        "frames 1"}));
}

// A fling's gain follows the time from press to release, so a drag must last what it says.
TEST_F(ScriptRunnerTest, DragsLastTheirSecondsFromPressToRelease)
{
    struct Case { const char* line; int frames; };
    for (const Case c : {Case{"drag 0 0 100 0 0.1\n", 6}, Case{"dragnode star 0 0 0.25\n", 15},
                         Case{"drag 0 0 100 0 1\n", 60}, Case{"drag 0 0 1 1 0\n", 1}}) {
        // The target is shared by all cases, so entries of the previous drag must go first.
        target.events.clear();
        ASSERT_EQ(run(c.line).exitCode, 0) << c.line;
        // Only frames between press and release are counted; the one that follows the release is
        // left out.
        int pressed = 0, framesHeld = 0;
        for (const std::string& e : target.events) {
            if (e.rfind("began", 0) == 0)
                pressed = 1;
            else if (e.rfind("ended", 0) == 0)
                pressed = 0;
            else if (pressed && e.rfind("frames ", 0) == 0)
                framesHeld += std::stoi(e.substr(7));
        }
        EXPECT_EQ(framesHeld, c.frames) << c.line;
    }
}

TEST_F(ScriptRunnerTest, ZeroSecondDragStillMovesOnce)
{
    // Zero seconds still costs one held frame, and the single move goes straight to the end point.
    ASSERT_EQ(run("drag 1 1 5 5 0\n").exitCode, 0);
    EXPECT_EQ(target.events, (std::vector<std::string>{"began 1,1", "frames 1", "moved 5,5", "ended 5,5",
                                                       "frames 1"}));
}

TEST_F(ScriptRunnerTest, WaitRunsSixtyFramesASecondAndNodesAreFoundByName)
{
    // The tap fills entries 1 to 4, so the drag begins at 5. Its 0.05 s make three frames, and the
    // 60 units from y 200 to 260 give steps of 20: moves at entries 7, 9 and 11, then the release
    // at 12.
    ASSERT_EQ(run("wait 2\ntapnode star\ndragnode star 100 260 0.05\nkey back\nkey menu\n").exitCode, 0);
    EXPECT_EQ(target.events[0], "frames 120");
    EXPECT_EQ(target.events[1], "began 100,200");
    EXPECT_EQ(target.events[5], "began 100,200");
    EXPECT_EQ(target.events[7], "moved 100,220");
    EXPECT_EQ(target.events[11], "moved 100,260");
    EXPECT_EQ(target.events[12], "ended 100,260");
    EXPECT_EQ(target.events[14], "key back");
    EXPECT_EQ(target.events[16], "key menu");
}

TEST_F(ScriptRunnerTest, AMissingNodeStopsTheRunNamingTheLine)
{
    const auto result = run("wait 1\ntapnode nobody\nshot never.png\n");
    EXPECT_EQ(result.exitCode, host::RunResult::kLineFailed);
    EXPECT_NE(result.message.find("line 2: 'tapnode nobody'"), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("no visible node named 'nobody'"), std::string::npos) << result.message;
    // The failed lookup records nothing, so the wait's 60 frames stay the last entry.
    EXPECT_EQ(target.events.back(), "frames 60");   // nothing after the failing line ran
}

TEST_F(ScriptRunnerTest, AShotThatCannotBeWrittenFails)
{
    target.shotsFail = true;
    const auto result = run("shot a.png\n");
    EXPECT_EQ(result.exitCode, host::RunResult::kLineFailed);
    EXPECT_NE(result.message.find("could not write"), std::string::npos) << result.message;
}

TEST_F(ScriptRunnerTest, StateIsWrittenIntoTheOutputFolder)
{
    ASSERT_EQ(run("wait 0.5\nstate s.json\n").exitCode, 0);
    std::ifstream in(out / "s.json");
    std::stringstream text;
    text << in.rdbuf();
    // Half a second is 30 frames. The whole file is compared, so nothing may be added around the
    // state text.
    EXPECT_EQ(text.str(), "{\"frames\": 30}");
}

TEST_F(ScriptRunnerTest, StateIntoAMissingFolderFails)
{
    // SetUp has already made the folder, so it is removed here to make the write fail. TearDown
    // copes with that, as remove_all on a missing path is no error.
    std::filesystem::remove_all(out);
    const auto result = run("state s.json\n");
    EXPECT_EQ(result.exitCode, host::RunResult::kLineFailed);
}

TEST_F(ScriptRunnerTest, AnswersQueueInOrderAndLifecycleGoesThrough)
{
    ASSERT_EQ(run("answer 2\nbackground\nwait 1\nforeground\nanswer 0\n").exitCode, 0);
    // The answer lines leave no entry here, and waiting in the background still runs its frames.
    EXPECT_EQ(target.events, (std::vector<std::string>{"background", "frames 60", "foreground"}));
    auto& answers = host::HeadlessAnswers::getInstance();
    EXPECT_EQ(answers.take(), 2);
    EXPECT_EQ(answers.take(), 0);
    EXPECT_EQ(answers.take(), std::nullopt);
}
