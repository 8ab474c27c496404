/*
 * Feeds short scripts to the parser and checks the commands or the error that come back. A good
 * script gives one command for a line that holds one, carrying its line number, its text, its
 * numbers and its name. A bad one gives an error and an empty command list, so the tests look at
 * the error before they index into the commands. The parser also follows the finger from line to
 * line, which is why some bad scripts need two or three lines to go wrong. The conversion from
 * seconds to frames is checked on its own at the end.
 */
#include <gtest/gtest.h>

#include "host/app/Script.h"

using host::ScriptOp;
using host::parseScript;

TEST(Script, ReadsEveryCommandWithItsArguments)
{
    const auto parse = parseScript(
        "# a tour\n"
        "\n"
        "wait 1.5\n"
        "tap 10 20   # trailing comment\n"
        "down 1 2\n"
        "move 3 4\n"
        "up -5 6e1\n"
        "drag 0 0 100 200 0.5\n"
        "tapnode startButton\n"
        "dragnode hair_1 300 400 1\n"
        "key back\n"
        "key menu\n"
        "background\n"
        "foreground\n"
        "answer 1\n"
        "shot a.png\n"
        "state s-1.json\n");
    ASSERT_FALSE(parse.error) << parse.error->message();
    const std::vector<ScriptOp> ops{ScriptOp::Wait, ScriptOp::Tap, ScriptOp::Down, ScriptOp::Move,
                                    ScriptOp::Up, ScriptOp::Drag, ScriptOp::TapNode, ScriptOp::DragNode,
                                    ScriptOp::KeyBack, ScriptOp::KeyMenu, ScriptOp::Background,
                                    ScriptOp::Foreground, ScriptOp::Answer, ScriptOp::Shot, ScriptOp::State};
    // The loop and the checks below index into the commands, so a wrong count has to end the test
    // here.
    ASSERT_EQ(parse.commands.size(), ops.size());
    for (size_t i = 0; i < ops.size(); ++i)
        EXPECT_EQ(parse.commands[i].op, ops[i]) << "command " << i;

    EXPECT_EQ(parse.commands[0].lineNumber, 3);
    EXPECT_FLOAT_EQ(parse.commands[0].numbers[0], 1.5f);
    // The trailing comment and the spaces before it are cut from the stored text.
    EXPECT_EQ(parse.commands[1].lineText, "tap 10 20");
    // Negative coordinates and exponents are accepted: 6e1 reads as 60.
    EXPECT_EQ(parse.commands[4].numbers, (std::vector<float>{-5.0f, 60.0f}));
    EXPECT_EQ(parse.commands[5].numbers, (std::vector<float>{0, 0, 100, 200, 0.5f}));
    EXPECT_EQ(parse.commands[7].name, "hair_1");
    // The node name is kept apart, so the numbers start at the first coordinate and not at the
    // second argument.
    EXPECT_EQ(parse.commands[7].numbers, (std::vector<float>{300, 400, 1}));
    EXPECT_EQ(parse.commands[13].name, "a.png");
    EXPECT_EQ(parse.commands[14].name, "s-1.json");
}

TEST(Script, EmptyAndCommentOnlyScriptsHaveNoCommands)
{
    // Indented comments and a line with just a tab count as blank too.
    for (const char* text : {"", "\n\n", "# only a comment\n   # indented\n\t\n"}) {
        const auto parse = parseScript(text);
        EXPECT_FALSE(parse.error) << text;
        EXPECT_TRUE(parse.commands.empty()) << text;
    }
}

TEST(Script, CrLfLinesAreRead)
{
    const auto parse = parseScript("wait 1\r\nshot a.png\r\n");
    ASSERT_FALSE(parse.error) << parse.error->message();
    ASSERT_EQ(parse.commands.size(), 2u);
    // A carriage return left on the line would end up in the name and spoil the .png ending.
    EXPECT_EQ(parse.commands[1].name, "a.png");
}

struct BadLine {
    // May span several lines when the fault depends on what an earlier line did.
    const char* script;
    // Counted from 1, with blank and comment lines included.
    int line;
    const char* reason;   // part of the message
};

class ScriptBadLine : public testing::TestWithParam<BadLine> {};

TEST_P(ScriptBadLine, StopsAtTheLineAndNamesIt)
{
    const BadLine& c = GetParam();
    const auto parse = parseScript(c.script);
    ASSERT_TRUE(parse.error) << c.script;
    EXPECT_EQ(parse.error->lineNumber, c.line);
    EXPECT_TRUE(parse.commands.empty());
    const std::string message = parse.error->message();
    EXPECT_NE(message.find("line " + std::to_string(c.line) + ":"), std::string::npos) << message;
    EXPECT_NE(message.find(parse.error->lineText), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptBadLine, testing::Values(
    BadLine{"wait 1\njump 3\n", 2, "unknown command 'jump'"},
    BadLine{"Wait 1\n", 1, "unknown command"},
    BadLine{"tap 1\n", 1, "takes 2 arguments, got 1"},
    BadLine{"background now\n", 1, "takes 0 arguments"},
    BadLine{"# c\n\nwait x\n", 3, "'x' is not a number"},
    BadLine{"tap 1 2x\n", 1, "'2x' is not a number"},
    BadLine{"tap nan 2\n", 1, "not a number"},
    BadLine{"tap inf 2\n", 1, "not a number"},
    BadLine{"tap 1,5 2\n", 1, "not a number"},
    BadLine{"wait -1\n", 1, "between 0 and 3600"},
    BadLine{"drag 0 0 1 1 5000\n", 1, "between 0 and 3600"},
    BadLine{"key home\n", 1, "unknown key 'home'"},
    BadLine{"answer 1.5\n", 1, "button number"},
    BadLine{"answer -1\n", 1, "button number"},
    BadLine{"shot ../escape.png\n", 1, "plain file name"},
    BadLine{"shot /tmp/a.png\n", 1, "plain file name"},
    BadLine{"shot a.jpg\n", 1, "ending in .png"},
    BadLine{"state .json\n", 1, "plain file name"},
    BadLine{"move 1 1\n", 1, "the finger is not down"},
    BadLine{"up 1 1\n", 1, "the finger is not down"},
    BadLine{"down 1 1\ndown 2 2\n", 2, "already down"},
    BadLine{"down 1 1\ntap 2 2\n", 2, "still down"},
    BadLine{"down 1 1\nup 1 1\nup 1 1\n", 3, "not down"},
    BadLine{"\v\n", 1, "no command"},
    BadLine{"wait 1\n \f \n", 2, "no command"}));

TEST(Script, FramesRoundToTheNearestSixtieth)
{
    EXPECT_EQ(host::framesFor(0.0f), 0);
    EXPECT_EQ(host::framesFor(1.0f), 60);
    EXPECT_EQ(host::framesFor(0.5f), 30);
    EXPECT_EQ(host::framesFor(0.1f), 6);
    // A float product can land just beside the whole number; rounding to the nearest keeps a
    // sixtieth of a second at one frame, where cutting off could give 0.
    EXPECT_EQ(host::framesFor(1.0f / 60.0f), 1);
}
