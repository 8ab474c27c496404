// The dialogs testbed scene run headless once by its script; each test reads the states and
// pictures the run wrote at the steps it cares about.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/render/ImageCodec.h"
#include "host/e2e/HostRun.h"

namespace fs = std::filesystem;

namespace {

// Runs the program once for the whole suite and keeps the outcome in static members, because gtest
// builds a new fixture object for each test. The tests only read what the run left behind, so
// their order does not matter.
class DialogsSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = fs::temp_directory_path() / ("frostlocks-dialogs-scene-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Points the program's home and data folders into the scratch folder, so that saved data
        // of the user's account neither influences the run nor is changed by it.
        const std::map<std::string, std::string> env{{"XDG_DATA_HOME", (dir / "xdg").string()},
                                                     {"HOME", (dir / "home").string()}};
        run = hosttest::runProgram(FROSTLOCKS_TESTBED_EXE,
                                   {"dialogs", "--headless", "--script",
                                    std::string(FROSTLOCKS_DIALOG_SCRIPTS) + "/dialogs.script", "--out",
                                    (dir / "out").string()},
                                   env);
    }
    static void TearDownTestSuite()
    {
        // The output is kept after a failure, since the pictures and states are what explains it.
        if (!failed)
            fs::remove_all(dir);
        else
            std::fprintf(stderr, "pictures and state kept in %s\n", dir.string().c_str());
    }
    // A fatal failure in SetUp skips the test's body, so a run that went wrong fails each test
    // with the program's error output instead of misleading state checks.
    void SetUp() override { ASSERT_EQ(run.exitCode, 0) << run.err; }
    // HasFailure speaks for the current test only, so the result is gathered in a static flag for
    // the suite's teardown. TearDown also runs when SetUp failed.
    void TearDown() override { failed = failed || HasFailure(); }

    static rapidjson::Document state(const std::string& file)
    {
        const std::string text = hosttest::readText((dir / "out" / file).string());
        rapidjson::Document doc;
        doc.Parse(text.c_str(), text.size());
        EXPECT_FALSE(doc.HasParseError()) << file;
        return doc;
    }
    // Copies the strings out, so the list stays valid when the document passed in is a temporary,
    // as in events(state(...)).
    static std::vector<std::string> events(const rapidjson::Document& doc)
    {
        std::vector<std::string> out;
        for (const auto& e : doc["dialogs"]["events"].GetArray())
            out.emplace_back(e.GetString());
        return out;
    }
    // Counts whole, equal entries: "closed:snapshot" does not match "snap:close".
    static int count(const std::vector<std::string>& list, const std::string& what)
    {
        return int(std::count(list.begin(), list.end(), what));
    }
    static int openDialogs(const rapidjson::Document& doc) { return int(doc["dialogs"]["dialogs"].Size()); }

    static inline fs::path dir;
    static inline hosttest::HostRun run;
    static inline bool failed = false;
};

TEST_F(DialogsSceneTest, BackKeyOverADialogPressesItsCloseButtonOnly)
{
    // Kept in a named variable because info below refers into this document.
    const auto shown = state("info_shown.json");
    // Fatal on failure, since the first dialog is indexed next.
    ASSERT_EQ(openDialogs(shown), 1);
    const auto& info = shown["dialogs"]["dialogs"][0];
    EXPECT_STREQ(info["file"].GetString(), "game/json/infoDialog.json");
    EXPECT_TRUE(info["shown"].GetBool());
    EXPECT_EQ(info["maskOpacity"].GetInt(), 150);

    const auto e = events(state("info_closed.json"));
    // One press of the key gives one button event and one close event, so the key goes through the
    // close button rather than around it.
    EXPECT_EQ(count(e, "closeButton:infoDialog"), 1);
    EXPECT_EQ(count(e, "closed:infoDialog"), 1);
    EXPECT_EQ(count(e, "menu:3103"), 0); // the menu behind the dialog did not hear the key
    EXPECT_EQ(openDialogs(state("info_closed.json")), 0);
}

TEST_F(DialogsSceneTest, HiddenCloseButtonMakesTheBackKeyDoNothing)
{
    // The key is swallowed: the dialog stays open, and the menu behind it hears nothing either.
    const auto after = state("hidden_after_back.json");
    ASSERT_EQ(openDialogs(after), 1);
    EXPECT_TRUE(after["dialogs"]["dialogs"][0]["shown"].GetBool());
    EXPECT_EQ(count(events(after), "closed:testbed_dialog_hidden_close"), 0);
    EXPECT_EQ(count(events(after), "menu:3103"), 0);
    // The dialog can still be closed by other means later in the script, which shows that it was
    // not stuck.
    const auto closed = state("hidden_closed.json");
    EXPECT_EQ(count(events(closed), "closed:testbed_dialog_hidden_close"), 1);
    EXPECT_EQ(openDialogs(closed), 0);
}

TEST_F(DialogsSceneTest, TappingCloseTwiceClosesOnce)
{
    const auto e = events(state("confirm_closed.json"));
    // The second tap is already ignored at the button, so not even a second button event is
    // recorded.
    EXPECT_EQ(count(e, "closeButton:testbed_dialog_confirm"), 1);
    EXPECT_EQ(count(e, "closed:testbed_dialog_confirm"), 1);
    EXPECT_EQ(count(e, "confirm:testbed_dialog_confirm"), 0);
}

TEST_F(DialogsSceneTest, DialogWithoutButtonsClosesOnTheBackKey)
{
    const auto doc = state("plain_closed.json");
    // With no close button to press, the close event itself is the evidence.
    EXPECT_EQ(count(events(doc), "closed:testbed_dialog_plain"), 1);
    EXPECT_EQ(openDialogs(doc), 0);
}

TEST_F(DialogsSceneTest, SceneBackKeyPressesTheFoldedBackButtonOncePer800Ms)
{
    // Three presses: the second 500 ms after the first is dropped, the third 900 ms later counts.
    EXPECT_EQ(count(events(state("scene_back.json")), "menu:3103"), 2);
}

TEST_F(DialogsSceneTest, MenuUnfoldsAwayFromTheUpperRightCorner)
{
    const auto open = state("menu_open.json");
    const auto& buttons = open["dialogs"]["menu"]["buttons"];
    EXPECT_TRUE(open["dialogs"]["menu"]["opened"].GetBool());
    // The main button is the reference for both states; y grows upwards here, so a smaller y lies
    // lower on the screen.
    const double mainX = buttons["menuMain"]["x"].GetDouble(), mainY = buttons["menuMain"]["y"].GetDouble();
    // Music and home line up to the left, home farther out, while back hangs below the main button
    // and gift lies below info.
    EXPECT_LT(buttons["menuMusic"]["x"].GetDouble(), mainX);
    EXPECT_LT(buttons["menuHome"]["x"].GetDouble(), buttons["menuMusic"]["x"].GetDouble());
    EXPECT_LT(buttons["menuBack"]["y"].GetDouble(), mainY);
    EXPECT_LT(buttons["menuGift"]["y"].GetDouble(), buttons["menuInfo"]["y"].GetDouble());
    for (const char* name : {"menuMusic", "menuHome", "menuBack", "menuCamera", "menuInfo", "menuGift"})
        EXPECT_TRUE(buttons[name]["visible"].GetBool()) << name;

    const auto closed = state("menu_closed.json");
    const auto& folded = closed["dialogs"]["menu"]["buttons"];
    EXPECT_FALSE(closed["dialogs"]["menu"]["opened"].GetBool());
    for (const char* name : {"menuMusic", "menuHome", "menuBack", "menuCamera", "menuInfo"})
        EXPECT_FALSE(folded[name]["visible"].GetBool()) << name;
    // The gift button is the exception: it stays visible when folded and moves directly under the
    // main button, with the same x and a lower y.
    EXPECT_TRUE(folded["menuGift"]["visible"].GetBool());
    EXPECT_LT(folded["menuGift"]["y"].GetDouble(), mainY);
    EXPECT_DOUBLE_EQ(folded["menuGift"]["x"].GetDouble(), mainX);
}

TEST_F(DialogsSceneTest, MusicSwitchTakesTheSoundEffectsAlong)
{
    const auto off = state("music_off.json");
    // A single switch sets both flags, so they are checked together in each state.
    EXPECT_TRUE(off["dialogs"]["musicMute"].GetBool());
    EXPECT_TRUE(off["dialogs"]["effectMute"].GetBool());
    const auto on = state("music_on.json");
    EXPECT_FALSE(on["dialogs"]["musicMute"].GetBool());
    EXPECT_FALSE(on["dialogs"]["effectMute"].GetBool());
}

TEST_F(DialogsSceneTest, PhotoFrameReportsItsCloseByTheBackKey)
{
    const auto shown = state("snapshot_shown.json");
    ASSERT_EQ(openDialogs(shown), 1);
    EXPECT_STREQ(shown["dialogs"]["dialogs"][0]["file"].GetString(), "game/json/snapshot.json");
    EXPECT_TRUE(shown["dialogs"]["dialogs"][0]["shown"].GetBool());
    const auto e = events(state("snapshot_closed.json"));
    // The frame's own close report and the dialog's general close event both come exactly once.
    EXPECT_EQ(count(e, "snap:close"), 1);
    EXPECT_EQ(count(e, "closed:snapshot"), 1);
    EXPECT_EQ(openDialogs(state("snapshot_closed.json")), 0);

    // The frame is on the picture: its gold shows where the scene's blue would be.
    std::ifstream in(dir / "out" / "snapshot.png", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<engine::Image> shot = engine::ImageCodec::decode(bytes);
    // Fatal on failure, since the picture is dereferenced next.
    ASSERT_TRUE(shot.has_value());
    // Samples the middle column at 1040/1363 of the height, so the point scales with the picture.
    // Multiplying first matters: 1040 / 1363 alone is 0 in integer division.
    const engine::Color4B frame = shot->at(shot->width / 2, shot->height * 1040 / 1363);
    // Gold means strong red and green with little blue. The bounds are loose enough for shading,
    // yet the scene's blue would fail them.
    EXPECT_GT(frame.r, 180);
    EXPECT_GT(frame.g, 140);
    EXPECT_LT(frame.b, 120);
}

TEST_F(DialogsSceneTest, CodeBuiltFrameFlashesThenShowsItsButtonsAndHidesOnce)
{
    // During the flash the frame is already visible but its buttons are not; they appear in the
    // next state read.
    const auto flash = state("frame_flash.json");
    EXPECT_TRUE(flash["dialogs"]["frame"]["visible"].GetBool());
    EXPECT_FALSE(flash["dialogs"]["frame"]["controls"].GetBool());
    EXPECT_TRUE(state("frame_shown.json")["dialogs"]["frame"]["controls"].GetBool());
    const auto closed = state("frame_closed.json");
    EXPECT_FALSE(closed["dialogs"]["frame"]["visible"].GetBool());
    // The event list runs from the start of the program, so the menu count at the end includes the
    // two presses of the scene's own back key test.
    const auto e = events(closed);
    EXPECT_EQ(count(e, "frame:frameSave"), 1);
    EXPECT_EQ(count(e, "frame:frameClose"), 1);
    // The third press, once the frame was gone, reached the menu behind it.
    EXPECT_EQ(count(e, "menu:3103"), 3);
}

} // namespace
