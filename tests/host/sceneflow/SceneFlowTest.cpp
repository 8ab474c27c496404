// The scene flow run headless once by its script; each test reads the states and pictures the
// run wrote at the steps it cares about.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// Size of the run's full-screen pictures, one pixel per design unit. The photo test works out the
// logo's corner and the album's cut from these numbers, so they must match the size the program
// draws at.
constexpr int kScreenWidth = 768, kScreenHeight = 1363;

// Shares one headless run between the tests: the suite set-up plays the script and keeps the exit
// code and log, and the tests then read the files left under `out` and `data`. Since a test
// changes nothing there, the tests may run in any order or alone. A test that needs a new moment
// of the flow needs a matching step in the script that writes it.
class SceneFlowTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The process id in the folder name keeps test
    // processes running at the same time apart, and the folder is emptied first because an id can
    // come round again.
    static void SetUpTestSuite()
    {
        dir = fs::temp_directory_path() / ("frostlocks-sceneflow-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        // Both variables point into the run's own folder, so whatever the program looks up through
        // them stays apart from the user's files and goes away with the folder.
        const std::map<std::string, std::string> env{{"XDG_DATA_HOME", (dir / "xdg").string()},
                                                     {"HOME", (dir / "home").string()}};
        // The run's debug log is read for the time-out line.
        unsetenv("FROSTLOCKS_QUIET");
        // The exit code is not checked here but in SetUp, so that the tests themselves report a
        // run that failed. The captured log is needed again by the time-out test.
        run = hosttest::runProgram(FROSTLOCKS_TESTBED_EXE,
                                   {"sceneflow", "--headless", "--script",
                                    std::string(FROSTLOCKS_SCENEFLOW_SCRIPTS) + "/sceneflow.script", "--out",
                                    (dir / "out").string(), "--data", (dir / "data").string()},
                                   env);
    }
    static void TearDownTestSuite()
    {
        // One failed test is enough to keep the whole folder, since the tests share the same
        // pictures and states.
        if (!failed)
            fs::remove_all(dir);
        else
            std::fprintf(stderr, "pictures and state kept in %s\n", dir.string().c_str());
    }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a broken run shows its
    // error output instead of a string of complaints about state files.
    void SetUp() override { ASSERT_EQ(run.exitCode, 0) << run.err; }
    // HasFailure speaks for the current test, so its answer is gathered in a static for the
    // suite's tear-down. TearDown also runs when SetUp has failed, so a bad exit code keeps the
    // folder too.
    void TearDown() override { failed = failed || HasFailure(); }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value: a bad file
    // marks the test as failed, yet the document is still returned. Parse copies the strings, so
    // the text may go out of scope.
    static rapidjson::Document state(const std::string& file)
    {
        const std::string text = hosttest::readText((dir / "out" / file).string());
        rapidjson::Document doc;
        doc.Parse(text.c_str(), text.size());
        EXPECT_FALSE(doc.HasParseError()) << file;
        EXPECT_TRUE(doc.IsObject() && doc.HasMember("scenes")) << file;
        return doc;
    }
    // The reference points into the document, so the document has to outlive it; the tests hold
    // theirs in a local variable.
    static const rapidjson::Value& scenes(const rapidjson::Document& doc) { return doc["scenes"]; }
    // Milliseconds from the start of the loading phase to the named moment of the last switch. A
    // moment still recorded as -1 gives a negative number here, which fails the lower bounds the
    // tests set.
    static int64_t sinceStart(const rapidjson::Document& doc, const char* what)
    {
        const auto& last = scenes(doc)["lastSwitch"];
        return last[what].GetInt64() - last["phaseStartMs"].GetInt64();
    }
    static std::vector<std::string> strings(const rapidjson::Value& array)
    {
        std::vector<std::string> out;
        for (const auto& v : array.GetArray())
            out.emplace_back(v.GetString());
        return out;
    }
    static std::vector<std::string> dialogFiles(const rapidjson::Document& doc)
    {
        std::vector<std::string> out;
        for (const auto& d : scenes(doc)["dialogs"].GetArray())
            out.emplace_back(d["file"].GetString());
        return out;
    }
    static std::vector<std::string> menuButtons(const rapidjson::Document& doc)
    {
        std::vector<std::string> out;
        for (const auto& b : scenes(doc)["menu"].GetArray())
            out.emplace_back(b["name"].GetString());
        std::sort(out.begin(), out.end());
        return out;
    }
    static bool has(const std::vector<std::string>& list, const std::string& what)
    {
        return std::find(list.begin(), list.end(), what) != list.end();
    }
    // A file that cannot be opened gives an empty byte list, which is passed to the decoder like
    // any other. Callers must test the optional before using the picture.
    static std::optional<engine::Image> picture(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses round the first iterator are needed: without them the line would
        // declare a function.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return engine::ImageCodec::decode(bytes);
    }
    // The mean difference of the colour channels over a block (rows top-down), b's block moved
    // down by bRowOffset rows.
    static double blockDifference(const engine::Image& a, const engine::Image& b, int x0, int y0, int w, int h,
                                  int bRowOffset = 0)
    {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                // Nothing here checks bounds, so the caller must keep the block inside a, and the
                // block moved by bRowOffset inside b. Alpha is left out of the sum.
                const engine::Color4B p = a.at(x, y), q = b.at(x, y + bRowOffset);
                sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
                ++n;
            }
        // One pixel that differs by 3, 6 and 9 gives 18 / 3 = 6.0. An empty block gives 0.0 rather
        // than a division by zero, and so counts as equal.
        return n ? sum / (3.0 * n) : 0.0;
    }

    // Static because GoogleTest makes a new fixture object for each test, while the run and its
    // folder must last for the whole suite.
    static inline fs::path dir;
    static inline hosttest::HostRun run;
    static inline bool failed = false;
};

TEST_F(SceneFlowTest, StateNamesTheRunningSceneByItsNumber)
{
    const struct {
        const char* file;
        int scene;
        const char* name;
    } cases[] = {{"welcome.json", 1, "P001Welcome"}, {"salon.json", 2, "P002"},   {"free.json", 3, "P003"},
                 {"copy_menu.json", 4, "P004"},      {"customer_menu.json", 6, "P006"},
                 {"hanging_shown.json", 5, "P005"},  {"salon_loading.json", 0, ""}};
    for (const auto& c : cases) {
        const auto doc = state(c.file);
        EXPECT_EQ(doc["scene"].GetInt(), c.scene) << c.file;
        EXPECT_STREQ(scenes(doc)["name"].GetString(), c.name) << c.file;
    }
}

TEST_F(SceneFlowTest, FastPreloadStillShowsTheLoadingScreenFor500Ms)
{
    // 0.4 s into the loading phase the salon is built but the loading screen still shows.
    const auto loading = state("salon_loading.json");
    EXPECT_TRUE(scenes(loading)["loading"].GetBool());
    EXPECT_TRUE(scenes(loading)["loadingScreen"].GetBool());
    EXPECT_FALSE(scenes(loading)["backKey"].GetBool());
    // -1 stands for a scene that has not been shown yet.
    EXPECT_EQ(scenes(loading)["lastSwitch"]["shownMs"].GetInt64(), -1);

    const auto salon = state("salon.json");
    const auto& last = scenes(salon)["lastSwitch"];
    EXPECT_EQ(last["id"].GetInt(), 2);
    EXPECT_TRUE(last["preloaded"].GetBool());
    EXPECT_FALSE(last["timedOut"].GetBool());
    EXPECT_EQ(last["scenesBuilt"].GetInt(), 1);
    // The loading phase starts when the 0.8 s fade to the loading screen has ended.
    EXPECT_GE(last["phaseStartMs"].GetInt64() - last["requestMs"].GetInt64(), 800);
    // Agrees with the state above, taken 0.4 s into the phase with the salon already built. What
    // holds the loading screen until 500 ms is therefore the minimum time, not the preload.
    EXPECT_LT(sinceStart(salon, "builtMs"), 400);
    EXPECT_GE(sinceStart(salon, "shownMs"), 500);
    EXPECT_LT(sinceStart(salon, "shownMs"), 550);
    EXPECT_FALSE(scenes(salon)["loading"].GetBool());
    EXPECT_TRUE(scenes(salon)["backKey"].GetBool());
}

TEST_F(SceneFlowTest, SceneWithoutResourceFunctionIsBuiltAfterTheShortDelay)
{
    for (const char* file : {"free.json", "copy_menu.json"}) {
        const auto doc = state(file);
        const auto& last = scenes(doc)["lastSwitch"];
        EXPECT_FALSE(last["preloaded"].GetBool()) << file;
        EXPECT_GE(sinceStart(doc, "builtMs"), 100) << file;
        EXPECT_LT(sinceStart(doc, "builtMs"), 150) << file;
        // The 500 ms minimum holds without a preload as well: a scene built at 120 ms must still
        // wait to be shown, and one shown at 560 ms would be too late.
        EXPECT_GE(sinceStart(doc, "shownMs"), 500) << file;
        EXPECT_LT(sinceStart(doc, "shownMs"), 550) << file;
    }
}

TEST_F(SceneFlowTest, PreloadThatNeverCompletesTimesOutAfterTenSeconds)
{
    // Five seconds in, the switch still waits.
    const auto waiting = state("hanging_waiting.json");
    EXPECT_EQ(waiting["scene"].GetInt(), 0);
    EXPECT_TRUE(scenes(waiting)["loadingScreen"].GetBool());
    EXPECT_FALSE(scenes(waiting)["lastSwitch"]["timedOut"].GetBool());

    const auto shown = state("hanging_shown.json");
    EXPECT_EQ(shown["scene"].GetInt(), 5);
    const auto& last = scenes(shown)["lastSwitch"];
    EXPECT_TRUE(last["timedOut"].GetBool());
    EXPECT_EQ(last["scenesBuilt"].GetInt(), 1);
    EXPECT_GE(sinceStart(shown, "builtMs"), 10000);
    EXPECT_LT(sinceStart(shown, "builtMs"), 10300);
    // Built and shown carry the same time, because the 500 ms minimum is long past after ten
    // seconds.
    EXPECT_EQ(last["shownMs"].GetInt64(), last["builtMs"].GetInt64());
    EXPECT_NE(run.err.find("D/TGUtils: Loading: loading error, wait async callback timeout."), std::string::npos);
}

TEST_F(SceneFlowTest, ClickSoundSurvivesTheSwitch)
{
    const auto tap = state("home_tap.json");
    EXPECT_TRUE(scenes(tap)["loading"].GetBool());
    EXPECT_EQ(strings(scenes(tap)["sounds"]["playing"]), std::vector<std::string>{"Common:button"});
    // After the release of the old scene's sounds the click's file is still there.
    const auto released = state("home_released.json");
    // Makes sure the state was taken after the new scene was built; an earlier one would say
    // nothing about the release.
    EXPECT_GE(scenes(released)["lastSwitch"]["builtMs"].GetInt64(), 0);
    // The loaded list names the file without its group, while the playing list above uses the full
    // "Common:button".
    EXPECT_TRUE(has(strings(scenes(released)["sounds"]["loaded"]), "button"));
}

TEST_F(SceneFlowTest, MenuButtonsFollowTheScene)
{
    const struct {
        const char* file;
        bool back;
        bool camera;
    } cases[] = {{"salon_menu.json", false, false},
                 {"free_menu.json", true, true},
                 {"copy_menu.json", true, true},
                 {"customer_menu.json", true, false}};
    for (const auto& c : cases) {
        const auto doc = state(c.file);
        const auto buttons = menuButtons(doc);
        EXPECT_TRUE(scenes(doc)["menuOpened"].GetBool()) << c.file;
        EXPECT_TRUE(has(buttons, "menuMain") && has(buttons, "menuHome") && has(buttons, "menuMusic") &&
                    has(buttons, "menuInfo"))
            << c.file;
        // Compared with the table's value rather than just expected, so a button that should be
        // absent is checked too.
        EXPECT_EQ(has(buttons, "menuBack"), c.back) << c.file;
        EXPECT_EQ(has(buttons, "menuCamera"), c.camera) << c.file;
    }
    // The welcome scene has the device's back key instead of a menu; the key asks the device
    // side whether to leave (bridge action 16).
    const auto welcome = state("welcome_back.json");
    EXPECT_TRUE(menuButtons(welcome).empty());
    bool asked = false;
    for (const auto& action : welcome["bridge"].GetArray())
        asked = asked || action["id"].GetInt() == 16;
    EXPECT_TRUE(asked);
    // The key only asks: the welcome scene is still running afterwards.
    EXPECT_EQ(welcome["scene"].GetInt(), 1);
}

TEST_F(SceneFlowTest, BackKeyOverTheInformationDialogPressesItsCloseButton)
{
    EXPECT_EQ(dialogFiles(state("info_shown.json")), std::vector<std::string>{"game/json/infoDialog.json"});
    const auto closed = state("info_closed.json");
    EXPECT_TRUE(dialogFiles(closed).empty());
    // The menu behind the dialog did not take the key: its home button would have left the salon.
    EXPECT_EQ(closed["scene"].GetInt(), 2);
    EXPECT_FALSE(scenes(closed)["loading"].GetBool());
    EXPECT_EQ(scenes(closed)["lastSwitch"]["id"].GetInt(), 2);
    // The close sound shows that the dialog went through its button and did not simply vanish.
    EXPECT_TRUE(scenes(closed)["sounds"]["lastIds"].HasMember("Common:close"));
}

TEST_F(SceneFlowTest, BackKeyOverADialogWithAHiddenCloseButtonDoesNothing)
{
    const std::vector<std::string> hidden{"game/json/testbed_dialog_hidden_close.json"};
    EXPECT_EQ(dialogFiles(state("hanging_shown.json")), hidden);
    const auto back = state("hanging_back.json");
    EXPECT_EQ(dialogFiles(back), hidden);
    // Nor did the menu's back button behind it take the key.
    EXPECT_EQ(back["scene"].GetInt(), 5);
    EXPECT_FALSE(scenes(back)["loading"].GetBool());
    // The dialog does go later in the script, so it was the key that had no effect, not a dialog
    // that could never close.
    EXPECT_TRUE(dialogFiles(state("hanging_closed.json")).empty());
}

TEST_F(SceneFlowTest, TappingCloseTwiceClosesOnce)
{
    const auto first = state("close_tap1.json");
    const auto second = state("close_tap2.json");
    // Fatal, because the ids are read by this key next and rapidjson does not allow reading a
    // missing member.
    ASSERT_TRUE(scenes(first)["sounds"]["lastIds"].HasMember("Common:close"));
    // The second tap started no second close.
    EXPECT_EQ(scenes(second)["sounds"]["lastIds"]["Common:close"].GetInt(),
              scenes(first)["sounds"]["lastIds"]["Common:close"].GetInt());
    const auto done = state("close_done.json");
    EXPECT_TRUE(dialogFiles(done).empty());
    EXPECT_EQ(done["scene"].GetInt(), 2);
}

TEST_F(SceneFlowTest, PhotoFrameHidesTheMenuUntilItCloses)
{
    const auto photo = state("photo.json");
    EXPECT_EQ(dialogFiles(photo), std::vector<std::string>{"game/json/snapshot.json"});
    EXPECT_FALSE(scenes(photo)["menuVisible"].GetBool());
    const auto closed = state("photo_closed.json");
    EXPECT_TRUE(dialogFiles(closed).empty());
    EXPECT_TRUE(scenes(closed)["menuVisible"].GetBool());
}

TEST_F(SceneFlowTest, PhotoGoesIntoBothAlbumsWithTheLogo)
{
    const fs::path data = dir / "data";
    // Album rules: the first photo takes number 1 and slot 1; a second tap within 2 s is ignored;
    // the next photo takes number 2.
    const struct {
        // The sequence holds six slots, each a two-digit photo number and a "!", with 00 for an
        // empty one. A null sequence means the setting must not exist yet.
        const char* file;
        const char* sequence;
    } saves[] = {{"photo.json", nullptr},
                 {"album1.json", "01!00!00!00!00!00!"},
                 {"album1_again.json", "01!00!00!00!00!00!"},
                 {"album2.json", "01!02!00!00!00!00!"}};
    for (const auto& s : saves) {
        const auto doc = state(s.file);
        const auto& settings = doc["settings"];
        if (!s.sequence)
            EXPECT_FALSE(settings.HasMember("photoSequence")) << s.file;
        else
            EXPECT_STREQ(settings["photoSequence"].GetString(), s.sequence) << s.file;
    }
    // The tap that was ignored must not have left a third file either.
    EXPECT_FALSE(fs::exists(data / "saveToApp003.png"));

    // The device album holds the screenshot: the scene with the logo in the lower right corner.
    std::vector<fs::path> deviceAlbum;
    // A missing folder makes the iterator throw, which GoogleTest reports as a failure of this
    // test.
    for (const auto& entry : fs::directory_iterator(data / "Pictures" / "Frostlocks"))
        deviceAlbum.push_back(entry.path());
    ASSERT_EQ(deviceAlbum.size(), 1u);
    const auto screenshot = picture(deviceAlbum[0]);
    const auto before = picture(dir / "out" / "free_before_photo.png");
    const auto after = picture(dir / "out" / "free_after_photo.png");
    const auto logo = picture(fs::path(std::getenv("FROSTLOCKS_ASSETS") ? std::getenv("FROSTLOCKS_ASSETS")
                                                                          : FROSTLOCKS_ASSETS_FALLBACK) /
                              "appIcon_unlock.png");
    ASSERT_TRUE(screenshot && before && after && logo);
    ASSERT_EQ(screenshot->width, kScreenWidth);
    ASSERT_EQ(screenshot->height, kScreenHeight);
    // The logo sits 20 pixels from the right and bottom edges, with rows counted from the top. A
    // 200 x 200 logo would start at column 548 and row 1143.
    const int logoX = kScreenWidth - 20 - logo->width, logoY = kScreenHeight - 20 - logo->height;
    // The logo's opaque middle, compared with the picture itself.
    double logoDiff = 0;
    int n = 0;
    for (int y = logo->height / 4; y < logo->height * 3 / 4; ++y)
        for (int x = logo->width / 4; x < logo->width * 3 / 4; ++x) {
            const engine::Color4B p = logo->at(x, y), q = screenshot->at(logoX + x, logoY + y);
            // Pixels that are not fully opaque are mixed with the scene behind them, so they
            // cannot be compared with the logo file.
            if (p.a < 255)
                continue;
            logoDiff += (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b)) / 3.0;
            ++n;
        }
    // Guards the division below and fails if the logo's middle has no opaque pixel at all.
    ASSERT_GT(n, 0);
    EXPECT_LT(logoDiff / n, 12.0);
    // The logo was there for the photo only.
    EXPECT_GT(blockDifference(*screenshot, *before, logoX, logoY, logo->width, logo->height), 30.0);
    EXPECT_LT(blockDifference(*before, *after, logoX, logoY, logo->width, logo->height), 2.0);
    // A band away from the logo, rows 300 to 699, must show the same scene in both.
    EXPECT_LT(blockDifference(*screenshot, *before, 0, 300, kScreenWidth, 400), 6.0);

    // The game album holds PNGs of the screenshot's 768 x 1024 cut (centred on the screen),
    // with the logo's top in its lower right corner.
    for (const char* name : {"saveToApp001.png", "saveToApp002.png"}) {
        std::ifstream in(data / name, std::ios::binary);
        char signature[8] = {};
        in.read(signature, 8);
        // Bytes 1 to 3 of a PNG file spell its name. A missing file leaves the zeros in place and
        // fails here.
        EXPECT_EQ(std::string(signature + 1, 3), "PNG") << name;
        const auto album = picture(data / name);
        ASSERT_TRUE(album) << name;
        EXPECT_EQ(album->width, 768) << name;
        EXPECT_EQ(album->height, 1024) << name;
        const int top = (kScreenHeight - 1024) / 2;
        // 1363 - 1024 leaves 339 rows, an odd number, so the centred cut may start at row 169 or
        // 170. Either is accepted by taking the smaller difference.
        EXPECT_LT(std::min(blockDifference(*album, *screenshot, 0, 0, 768, 1024, top),
                           blockDifference(*album, *screenshot, 0, 0, 768, 1024, top + 1)),
                  6.0)
            << name;
        // The rows of the logo that fall inside the cut. A logo 200 high starts at screen row
        // 1143, which is album row 974, leaving 50 rows; one of 150 or less would lie wholly below
        // the cut and stop the test at the next line.
        const int cutLogoRows = 1024 - (logoY - top);
        ASSERT_GT(cutLogoRows, 0) << name;
        EXPECT_GT(blockDifference(*album, *before, logoX, logoY - top, logo->width, cutLogoRows, top), 30.0) << name;
    }
}

} // namespace
