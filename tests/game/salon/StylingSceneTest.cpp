// The styling testbed scene run headless, the tools carried from the picker onto the customer
// with the finger as a player does: each script drags a tool out of its page and lets go over
// a part of the hair (or beside her), taps tools and items by name, and reads the state file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include <rapidjson/document.h>

#include "host/e2e/HostRun.h"

namespace {

namespace fs = std::filesystem;

// Where the finger lets go so that each tool's working point is on a part: the scissors and
// the brush over the left middle strand, the spray over the same strand, the straightener over
// the bangs; and a place beside the customer where no hair is.
constexpr const char* kScissorsOnLeftStrand = "300 850";
// This is 90 less in x and 48 less in y than the scissors' point for the same strand: the numbers
// are where the finger is, and each tool works at its own offset from it.
constexpr const char* kSprayOnLeftStrand = "210 802";
constexpr const char* kBrushOnLeftStrand = "280 892";
constexpr const char* kStraightenerOnBangs = "464 1015";
constexpr const char* kBesideHer = "60 1250";
// A swipe over the tray to the next page of tools.
constexpr const char* kNextPage = "drag 650 120 100 120 0.3\nwait 0.6\n";

// The swipes count from the page the picker is on, so nextPages(2) from the first page ends on the
// third. Each swipe brings its own wait for the page to settle.
std::string nextPages(int count)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += kNextPage;
    return lines;
}

// Each test writes one script, has play() run the testbed program on it, and then reads the JSON
// files that the script's state commands left in the out directory. The checks therefore see
// snapshots of a finished run, and the timing lies in the script's waits.
class StylingScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep test programs running side by side out of each
        // other's files.
        dir = fs::path(::testing::TempDir()) /
              (std::string("styling_") + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A failed test leaves its directory behind and process ids come round again, so old files
        // are cleared before the run.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // After a failure the script and the state files stay on disk for inspection.
        if (!HasFailure())
            fs::remove_all(dir);
    }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    // The script and the output directory have fixed names, so a second call in the same test
    // would write over the first one's files.
    void play(const std::string& script)
    {
        // The short wait gives the scene time to come up before the first gesture.
        hosttest::writeText(path("script.txt"), "wait 0.3\n" + script);
        // The home and data directories point into the test's own directory, so a run neither
        // reads nor changes the user's saved data and starts without any.
        const hosttest::HostRun run = hosttest::runProgram(
            FROSTLOCKS_TESTBED_EXE,
            {"styling", "--headless", "--script", path("script.txt"), "--out", path("out"), "--data", path("data"), "--draw-every", "30"},
            {{"XDG_DATA_HOME", path("xdg")}, {"HOME", path("home")}});
        // A failed run ends the test here: its state files are not there to read.
        if (run.exitCode != 0) {
            ADD_FAILURE() << "exit code " << run.exitCode << ": " << run.err;
            // An ASSERT would leave only this function and let the test go on. The exception ends
            // the test body; GoogleTest reports it, and TearDown still runs.
            throw std::runtime_error("the styling run failed");
        }
    }

    rapidjson::Document state(const std::string& file)
    {
        rapidjson::Document doc;
        const std::string text = hosttest::readText(path("out/" + file));
        doc.Parse(text.c_str(), text.size());
        // RapidJSON asserts when a missing member is read with [], so the two top members the
        // helpers use are checked here once.
        if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("model") || !doc.HasMember("picker")) {
            ADD_FAILURE() << "no state in " << file;
            throw std::runtime_error("no state file");
        }
        return doc;
    }

    // The pointer leads into the document, so the document has to outlive it. An unknown key
    // throws, so callers can use the result without a null check.
    static const rapidjson::Value* hair(const rapidjson::Document& doc, const char* key)
    {
        for (const auto& part : doc["model"]["hairs"].GetArray())
            if (std::string(part["HairKey"].GetString()) == key)
                return &part;
        ADD_FAILURE() << "no part " << key;
        throw std::runtime_error("no such part");
    }
    static int length(const rapidjson::Document& doc, const char* key)
    {
        return (*hair(doc, key))["HairLenIndex"].GetInt();
    }
    static const rapidjson::Value* tool(const rapidjson::Document& doc, const char* key)
    {
        for (const auto& button : doc["picker"]["tools"].GetArray())
            if (std::string(button["key"].GetString()) == key)
                return &button;
        ADD_FAILURE() << "no tool " << key;
        throw std::runtime_error("no such tool");
    }
    // The key is returned as a copy, so a temporary document may be passed in. An empty string
    // means that no item is marked, which is not treated as a failure.
    static std::string selectedItem(const rapidjson::Document& doc)
    {
        for (const auto& item : doc["picker"]["items"].GetArray())
            if (item["selected"].GetBool())
                return item["key"].GetString();
        return "";
    }

    fs::path dir;
};

TEST_F(StylingScene, TheScissorsCutAStepAtATimeAndOnTheShortestPlayAndChangeNothing)
{
    std::string script;
    // Each round takes one snapshot 0.1 s after the finger lets go, while the snipping plays, and
    // another 1.5 s later when the tool is back.
    for (int cut = 1; cut <= 4; ++cut)
        script += std::string("dragnode tool_2 ") + kScissorsOnLeftStrand + " 0.5\nwait 0.1\nstate playing" +
                  std::to_string(cut) + ".json\nwait 1.5\nstate cut" + std::to_string(cut) + ".json\n";
    play(script);

    // The strand starts at length 4: three cuts take it to 3, 2 and 1, and the fourth leaves it at
    // 1.
    const int expected[] = {3, 2, 1, 1};
    for (int cut = 1; cut <= 4; ++cut) {
        const rapidjson::Document playing = state("playing" + std::to_string(cut) + ".json");
        const rapidjson::Document done = state("cut" + std::to_string(cut) + ".json");
        EXPECT_EQ(playing["toolState"].GetInt(), 2);
        EXPECT_FALSE((*tool(playing, "tool_2"))["visible"].GetBool()) << "the tool hides while the scissors snip";
        EXPECT_EQ(length(done, "hairMid_left"), expected[cut - 1]) << "cut " << cut;
        // The strand on the other side serves as a control that a cut reaches no further than the
        // part under the tool.
        EXPECT_EQ(length(done, "hairMid_right"), 4);
        const rapidjson::Value& scissors = *tool(done, "tool_2");
        EXPECT_TRUE(scissors["visible"].GetBool());
        EXPECT_TRUE(scissors["lifted"].GetBool()) << "back in its page, lifted";
    }
}

TEST_F(StylingScene, TheSprayOnTheLongestPartPlaysAndChangesNothing)
{
    // The first snapshot falls into the spraying and the second comes well after it.
    play(std::string("dragnode tool_3 ") + kSprayOnLeftStrand + " 0.5\nwait 0.3\nstate spraying.json\n" +
         "wait 1.5\nstate done.json\n");
    const rapidjson::Document spraying = state("spraying.json");
    EXPECT_EQ(spraying["toolState"].GetInt(), 3);
    EXPECT_FALSE((*tool(spraying, "tool_3"))["visible"].GetBool()) << "the spray bottle plays in its place";
    const rapidjson::Document done = state("done.json");
    // Every part starts at 4, the greatest length, so growing has nothing left to add.
    for (const auto& part : done["model"]["hairs"].GetArray())
        EXPECT_EQ(part["HairLenIndex"].GetInt(), 4) << part["HairKey"].GetString();
    EXPECT_TRUE((*tool(done, "tool_3"))["visible"].GetBool());
}

TEST_F(StylingScene, TheStraightenerOnTheBangsTakesThemOffAndStraightensTheTop)
{
    // Bangs from their list (page 3), then back to the first page for the straightener.
    play(nextPages(2) + "tapnode tool_13\nwait 2.5\ntapnode Bangs002\nwait 0.5\nstate bangs.json\n" +
         "drag 100 120 650 120 0.3\nwait 0.6\ndrag 100 120 650 120 0.3\nwait 0.6\n" + "dragnode tool_4 " +
         kStraightenerOnBangs + " 0.5\nwait 3\nstate straight.json\n");
    const rapidjson::Document bangs = state("bangs.json");
    EXPECT_STREQ(bangs["model"]["BangsKey"].GetString(), "Bangs002");
    EXPECT_TRUE((*hair(bangs, "bangs"))["visible"].GetBool());
    // Bangs on the customer hide the top hair, so this is the state the straightener has to undo.
    EXPECT_FALSE((*hair(bangs, "hairTop_left"))["visible"].GetBool());

    const rapidjson::Document straight = state("straight.json");
    EXPECT_STREQ(straight["model"]["BangsKey"].GetString(), "");
    EXPECT_FALSE((*hair(straight, "bangs"))["visible"].GetBool());
    // The tool was let go over the bangs, yet the work is done on the two top parts: they come
    // back into view and take style 2, the straightened one.
    for (const char* top : {"hairTop_left", "hairTop_right"}) {
        EXPECT_TRUE((*hair(straight, top))["visible"].GetBool()) << top;
        EXPECT_EQ((*hair(straight, top))["HairTypeIndex"].GetInt(), 2) << top;
    }
}

TEST_F(StylingScene, ADyeChosenForOneCustomerIsStillChosenForTheNext)
{
    // The 2.5 s after the first tap leave time for the preview that a kind of list plays when
    // first opened. After the menu key no dye is tapped, so the mark found in next.json must come
    // from the earlier choice.
    play("tapnode tool_10\nwait 2.5\ntapnode Dyeing005\nwait 0.3\nstate chosen.json\n"
         "key menu\nwait 0.5\ntapnode tool_10\nwait 1\nstate next.json\n");
    EXPECT_EQ(selectedItem(state("chosen.json")), "Dyeing005");
    const rapidjson::Document next = state("next.json");
    EXPECT_EQ(next["toolState"].GetInt(), 10);
    EXPECT_EQ(selectedItem(next), "Dyeing005");
}

TEST_F(StylingScene, TheNoneSparkleHidesEveryEffect)
{
    // Four swipes lead from the first page to the fifth, where the sparkle tool is.
    play(nextPages(4) + "tapnode tool_12\nwait 2.5\ntapnode Particle004\nwait 0.3\nstate sparkle.json\n" +
         "tapnode Particle001\nwait 0.3\nstate none.json\n");
    const rapidjson::Document sparkle = state("sparkle.json");
    EXPECT_STREQ(sparkle["model"]["ParticleKey"].GetString(), "Particle004");
    // An effect has to be there first, otherwise the count of zero below would prove nothing.
    EXPECT_GT(sparkle["picker"]["effects"].Size(), 0u);
    const rapidjson::Document none = state("none.json");
    EXPECT_STREQ(none["model"]["ParticleKey"].GetString(), "");
    EXPECT_EQ(none["picker"]["effects"].Size(), 0u);
}

TEST_F(StylingScene, TheBrushTravelsHalfASecondBeforeItTestsTheHair)
{
    // The early snapshot is taken 0.45 s after the finger lets go, just inside the half second of
    // travel. A slower gesture or a longer wait would put it past the moment of dyeing.
    play(std::string("tapnode tool_10\nwait 2.5\ntapnode Dyeing002\nwait 0.3\n") + "dragnode tool_10 " +
         kBrushOnLeftStrand + " 0.5\nwait 0.45\nstate early.json\nwait 3\nstate done.json\n");
    const rapidjson::Document early = state("early.json");
    // The strand need not have any particular colour yet, it just must not have the new one.
    EXPECT_STRNE((*hair(early, "hairMid_left"))["HairColorKey"].GetString(), "Dyeing002");
    EXPECT_EQ(early["toolState"].GetInt(), 10);
    EXPECT_TRUE((*tool(early, "tool_10"))["visible"].GetBool()) << "the brush slides down the strand";
    const rapidjson::Document done = state("done.json");
    EXPECT_STREQ((*hair(done, "hairMid_left"))["HairColorKey"].GetString(), "Dyeing002");
    EXPECT_STRNE((*hair(done, "hairMid_right"))["HairColorKey"].GetString(), "Dyeing002");
}

TEST_F(StylingScene, AHairToolLetGoBesideHerFliesBackInAThirdOfASecond)
{
    // The snapshots fall 0.15 s and 0.35 s after the finger lets go, one on either side of the
    // third of a second that the flight takes.
    play(std::string("dragnode tool_2 ") + kBesideHer + " 0.5\nwait 0.15\nstate flying.json\n" +
         "wait 0.2\nstate back.json\n");
    const rapidjson::Document flying = state("flying.json");
    const rapidjson::Document back = state("back.json");
    const rapidjson::Value& inFlight = *tool(flying, "tool_2");
    const rapidjson::Value& home = *tool(back, "tool_2");
    // The finger let go high above the tray and y grows upwards, so a tool still in flight is well
    // above its place.
    EXPECT_GT(inFlight["y"].GetDouble(), home["y"].GetDouble() + 50.0) << "still on its way down";
    EXPECT_TRUE(home["lifted"].GetBool());
    EXPECT_TRUE(home["visible"].GetBool());
    EXPECT_EQ(back["toolState"].GetInt(), 2) << "the scissors stay chosen";
    // Back in its page, raised above its neighbour that was never chosen.
    EXPECT_NEAR(home["y"].GetDouble(), (*tool(back, "tool_3"))["y"].GetDouble() + 35.0, 0.5);
    // A miss must cut nothing, so all parts keep the starting length of 4.
    for (const auto& part : back["model"]["hairs"].GetArray())
        EXPECT_EQ(part["HairLenIndex"].GetInt(), 4);
}

TEST_F(StylingScene, TheSalonButtonsCycleThroughTheirPicturesAndQuickPressesCountOnce)
{
    std::string script = nextPages(5);
    // The waits of 0.55 s are just longer than the 500 ms in which a repeated press is ignored, so
    // each of these presses counts.
    for (int press = 1; press <= 18; ++press)
        script += "tapnode tool_23\nwait 0.55\nstate bg" + std::to_string(press) + ".json\n";
    for (int press = 1; press <= 8; ++press)
        script += "tapnode tool_22\nwait 0.55\nstate frame" + std::to_string(press) + ".json\n";
    // By now the background has gone all the way round to 1. The second tap comes 0.2 s after the
    // first, so the pair moves it just to 2.
    script += "tapnode tool_23\nwait 0.2\ntapnode tool_23\nwait 0.55\nstate quick.json\n";
    play(script);
    // The numbers run from 1 to 18 and the scene starts at 1: press 1 gives 2, press 17 gives 18
    // and press 18 wraps to 1. The frames do the same with 8.
    for (int press = 1; press <= 18; ++press)
        EXPECT_EQ(state("bg" + std::to_string(press) + ".json")["picker"]["bg"].GetInt(), press % 18 + 1)
            << "press " << press;
    for (int press = 1; press <= 8; ++press)
        EXPECT_EQ(state("frame" + std::to_string(press) + ".json")["picker"]["bg_frame"].GetInt(), press % 8 + 1)
            << "press " << press;
    EXPECT_EQ(state("quick.json")["picker"]["bg"].GetInt(), 2) << "two presses within 500 ms count once";
}

TEST_F(StylingScene, AListOfThreeItemsIsSpreadOverTheWindow)
{
    play(nextPages(2) + "tapnode tool_1\nwait 2.5\nstate skin.json\n");
    const rapidjson::Document skin = state("skin.json");
    const auto& items = skin["picker"]["items"];
    ASSERT_EQ(items.Size(), 3u);
    // Three items of 118 in a window of 560 leave 206, shared among four gaps: above, below and
    // two between. Each is 51.5.
    const double gap = (560.0 - 3 * 118.0) / 4.0;
    EXPECT_NEAR(skin["picker"]["listTop"].GetDouble() - items[0]["top"].GetDouble(), gap, 0.01);
    // From one top edge to the next is an item and a gap, 118 + 51.5 = 169.5. The upper item has
    // the greater y, hence the order of the subtraction.
    for (rapidjson::SizeType i = 1; i < items.Size(); ++i)
        EXPECT_NEAR(items[i - 1]["top"].GetDouble() - items[i]["top"].GetDouble(), 118.0 + gap, 0.01);
    EXPECT_EQ(selectedItem(skin), "Skin001") << "the customer's own skin is marked";
}

TEST_F(StylingScene, AHatDraggedOutOfItsListGoesOnButBangsOnlyGoOnWithAClick)
{
    // Both items are dragged to the same spot on the customer with the same timing, so the
    // different outcome comes from the kind of item. One more swipe leads from the page of the
    // bangs to that of the hats.
    play(nextPages(2) + "tapnode tool_13\nwait 2.5\ndragnode Bangs003 400 1000 0.5\nwait 0.5\nstate bangs.json\n" +
         kNextPage + "tapnode tool_17\nwait 2.5\ndragnode Headwear003 400 1000 0.5\nwait 0.5\nstate hat.json\n");
    EXPECT_STREQ(state("bangs.json")["model"]["BangsKey"].GetString(), "") << "bangs are not dragged out";
    const rapidjson::Document hat = state("hat.json");
    EXPECT_STREQ(hat["model"]["HeadwearKey"].GetString(), "Headwear003");
    EXPECT_EQ(selectedItem(hat), "Headwear003");
}

TEST_F(StylingScene, ALiftedToolIsPickedUpByAFingerAnywhereOffTheLists)
{
    // Chosen with a click, the scissors come to a finger put down on the customer; with no
    // tool chosen the same drag does nothing.
    play(std::string("drag 400 600 ") + kScissorsOnLeftStrand + " 0.5\nwait 1.5\nstate unchosen.json\n" +
         "tapnode tool_2\nwait 0.5\ndrag 400 600 " + kScissorsOnLeftStrand + " 0.5\nwait 1.5\nstate cut.json\n");
    // The first drag is the control: the same path with nothing chosen leaves the strand at 4.
    EXPECT_EQ(length(state("unchosen.json"), "hairMid_left"), 4);
    const rapidjson::Document cut = state("cut.json");
    EXPECT_EQ(length(cut, "hairMid_left"), 3);
    // The tool stays chosen after its work, so it returns to the raised position and not to the
    // resting one.
    EXPECT_TRUE((*tool(cut, "tool_2"))["lifted"].GetBool());
}

TEST_F(StylingScene, TheArrowHidesAndShowsTheTrayAfterAToolCameBack)
{
    // A tool's trip takes the tray and the arrow away; both are back when the tool is.
    play(std::string("dragnode tool_2 ") + kBesideHer + " 0.5\nwait 0.5\nstate shown.json\n" +
         "tapnode up\nwait 0.4\nstate hidden.json\ntapnode up\nwait 0.4\nstate again.json\n");
    // The temporary document lives until the end of the full expression, long enough for the
    // number to be read. tool_3 was not used in this script, so its height shows where the tray
    // is; hidden, the tray lies 300 lower.
    const double shown = (*tool(state("shown.json"), "tool_3"))["y"].GetDouble();
    EXPECT_NEAR((*tool(state("hidden.json"), "tool_3"))["y"].GetDouble(), shown - 300.0, 0.5);
    EXPECT_NEAR((*tool(state("again.json"), "tool_3"))["y"].GetDouble(), shown, 0.5);
}

} // namespace
