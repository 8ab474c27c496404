// The real game walked headless through every scene and dialog by one script, on the design
// screen, a short one and a tall one. Each shape's run is made once; the tests read the states
// and pictures it wrote at the steps they care about. The pictures are kept for people to look
// at: build/screens/<size>/ and the contact sheets build/contact-sheets/screens-<size>-<n>.png.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/render/ImageCodec.h"
#include "host/e2e/HostRun.h"

namespace fs = std::filesystem;

namespace {

constexpr float kDesignWidth = 768.0f;
constexpr float kDesignHeight = 1363.0f;

struct Shape {
    int height = 1363;
    std::string name() const { return "768x" + std::to_string(height); }
    // The scale a piece drawn for the design height takes on this screen when it shrinks
    // with a short screen and never grows.
    float shrink() const { return std::min(1.0f, float(height) / kDesignHeight); }
};

std::optional<engine::Image> readPicture(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return engine::ImageCodec::decode(bytes);
}

struct Tour {
    fs::path dir;
    hosttest::HostRun run;
};

// One walk per shape and process, shared by the tests of that shape.
const Tour& tourOf(const Shape& shape)
{
    static std::map<int, Tour> tours;
    auto found = tours.find(shape.height);
    if (found != tours.end())
        return found->second;
    Tour& tour = tours[shape.height];
    tour.dir = fs::temp_directory_path() / ("frostlocks-screens-" + std::to_string(getpid()) + "-" + shape.name());
    fs::remove_all(tour.dir);
    fs::create_directories(tour.dir / "data");
    tour.run = hosttest::runProgram(FROSTLOCKS_GAME_EXE,
                                    {"--headless", "--size", shape.name(), "--script", FROSTLOCKS_SCREENS_SCRIPT,
                                     "--out", (tour.dir / "out").string(), "--data", (tour.dir / "data").string(),
                                     "--draw-every", "30"},
                                    {{"XDG_DATA_HOME", (tour.dir / "xdg").string()}, {"HOME", (tour.dir / "home").string()}});

    // The pictures stay for people, whatever the checks say.
    const fs::path keep = fs::path(FROSTLOCKS_SCREENS_KEEP) / shape.name();
    fs::remove_all(keep);
    fs::create_directories(keep);
    std::vector<std::string> shots;
    if (fs::exists(tour.dir / "out"))
        for (const auto& entry : fs::directory_iterator(tour.dir / "out"))
            if (entry.path().extension() == ".png") {
                fs::copy_file(entry.path(), keep / entry.path().filename(), fs::copy_options::overwrite_existing);
                shots.push_back((keep / entry.path().filename()).string());
            }
    std::sort(shots.begin(), shots.end());
    const std::string tool = FROSTLOCKS_SHEET_TOOL;
    if (!tool.empty() && !shots.empty()) {
        fs::create_directories(FROSTLOCKS_CONTACT_SHEETS);
        constexpr size_t kPerSheet = 6;
        for (size_t first = 0, n = 1; first < shots.size(); first += kPerSheet, ++n) {
            std::vector<std::string> args{fs::path(FROSTLOCKS_CONTACT_SHEETS) /
                                              ("screens-" + shape.name() + "-" + std::to_string(n) + ".png"),
                                          "600"};
            for (size_t i = first; i < std::min(shots.size(), first + kPerSheet); ++i)
                args.push_back(shots[i]);
            hosttest::runProgram(tool, args);
        }
    }
    return tour;
}

class Screens : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        shape.height = GetParam();
        tour = &tourOf(shape);
        ASSERT_EQ(tour->run.exitCode, 0) << tour->run.err;
    }

    rapidjson::Document state(const std::string& file) const
    {
        rapidjson::Document doc;
        const std::string text = hosttest::readText((tour->dir / "out" / file).string());
        doc.Parse(text.c_str(), text.size());
        EXPECT_TRUE(!doc.HasParseError() && doc.IsObject() && doc.HasMember("scenes")) << file;
        return doc;
    }
    static int scene(const rapidjson::Document& doc) { return doc["scene"].GetInt(); }

    // The open dialogs by layout file, with whether each has come in.
    static std::map<std::string, bool> dialogs(const rapidjson::Document& doc)
    {
        std::map<std::string, bool> out;
        for (const auto& d : doc["scenes"]["dialogs"].GetArray())
            out[d["file"].GetString()] = d["shown"].GetBool();
        return out;
    }
    static bool shows(const rapidjson::Document& doc, const std::string& file)
    {
        const auto open = dialogs(doc);
        const auto found = open.find(file);
        return found != open.end() && found->second;
    }

    struct Place {
        float x = 0, y = 0;
    };
    // The world centre of the first visible node of the name.
    static std::optional<Place> node(const rapidjson::Document& doc, const std::string& name)
    {
        for (const auto& n : doc["nodes"].GetArray())
            if (n["visible"].GetBool() && name == n["name"].GetString())
                return Place{float(n["x"].GetDouble()), float(n["y"].GetDouble())};
        return std::nullopt;
    }
    bool onScreen(const Place& p) const { return p.x > 0 && p.x < kDesignWidth && p.y > 0 && p.y < float(shape.height); }

    static std::string setting(const rapidjson::Document& doc, const char* key)
    {
        const auto& settings = doc["settings"];
        if (!settings.HasMember(key))
            return "";
        const auto& v = settings[key];
        return v.IsString() ? v.GetString() : v.IsInt() ? std::to_string(v.GetInt()) : "";
    }

    // The picker's scale, read off its first page: the first and the last of its four tool
    // slots lie three slots (576 design units) apart.
    float pickerScale(const rapidjson::Document& doc) const
    {
        const auto first = node(doc, "tool_2");
        const auto last = node(doc, "tool_10");
        return first && last ? (last->x - first->x) / 576.0f : 0.0f;
    }

    Shape shape;
    const Tour* tour = nullptr;
};

TEST_P(Screens, WelcomeQuitQuestionSalonMenuAndInformation)
{
    EXPECT_EQ(scene(state("02-welcome.json")), 1);
    // The back key asked the device side whether to leave; unanswered, the game goes on.
    const auto asked = state("03-quit-question.json");
    EXPECT_EQ(scene(asked), 1);
    bool leaveAsked = false;
    for (const auto& action : asked["bridge"].GetArray())
        leaveAsked = leaveAsked || action["id"].GetInt() == 16;
    EXPECT_TRUE(leaveAsked);

    EXPECT_TRUE(state("04-loading.json")["scenes"]["loadingScreen"].GetBool());
    EXPECT_EQ(scene(state("05-salon.json")), 2);
    const auto menu = state("06-salon-menu.json");
    EXPECT_TRUE(menu["scenes"]["menuOpened"].GetBool());
    for (const char* button : {"menuHome", "menuMusic", "menuInfo"}) {
        const auto at = node(menu, button);
        ASSERT_TRUE(at) << button;
        EXPECT_TRUE(onScreen(*at)) << button;
    }
    EXPECT_TRUE(shows(state("07-information.json"), "game/json/infoDialog.json"));
}

TEST_P(Screens, LevelListTurnsItsThreePages)
{
    // Each page's middle button of the top row stands inside the screen when its page shows.
    const std::pair<const char*, const char*> pages[] = {{"10-level-list-page1.json", "leve02"},
                                                         {"11-level-list-page2.json", "leve08"},
                                                         {"12-level-list-page3.json", "leve14"}};
    for (const auto& [file, middle] : pages) {
        const auto doc = state(file);
        EXPECT_TRUE(shows(doc, "game/json/p001_level.json")) << file;
        const auto at = node(doc, middle);
        ASSERT_TRUE(at) << file;
        EXPECT_NEAR(at->x, kDesignWidth / 2.0f, 2.0f) << file;
        EXPECT_TRUE(onScreen(*at)) << file;
    }
}

TEST_P(Screens, ArrivalBubbleStaysOnScreenClearOfTheButtonsAndHerEyes)
{
    const auto doc = state("13-arrival.json");
    EXPECT_EQ(scene(doc), 6);
    const auto bubble = node(doc, "bubble"), menu = node(doc, "menuMain"), next = node(doc, "next"),
               eyes = node(doc, "eyes");
    ASSERT_TRUE(bubble && menu && next && eyes);
    // The bubble picture (620 x 300) has its frame from 142 above its centre to 88 below, and
    // its tail down to 150 below; the menu button is 96 high, the next button 92.
    const float s = shape.shrink();
    const float frameTop = bubble->y + 142.0f * s, frameBottom = bubble->y - 88.0f * s, tail = bubble->y - 150.0f * s;
    EXPECT_LT(frameTop, float(shape.height)) << "cut off at the top";
    EXPECT_LT(frameTop, menu->y - 48.0f) << "over the menu button";
    EXPECT_LT(frameTop, next->y - 46.0f) << "over the next button";
    EXPECT_GT(tail, 0.0f);
    EXPECT_GT(frameBottom, eyes->y) << "over her eyes";
}

TEST_P(Screens, TargetTipLargeShrunkEnlargedAndShrunkAgain)
{
    const Place middle{kDesignWidth / 2.0f, float(shape.height) / 2.0f};
    const std::pair<const char*, bool> steps[] = {{"14-target-large.json", true},
                                                  {"15-styling.json", false},
                                                  {"16-target-enlarged.json", true},
                                                  {"17-target-shrunk.json", false}};
    for (const auto& [file, large] : steps) {
        const auto doc = state(file);
        EXPECT_EQ(scene(doc), 4) << file;
        const auto tip = node(doc, "targetTip");
        ASSERT_TRUE(tip) << file;
        if (large) {
            EXPECT_NEAR(tip->x, middle.x, 1.0f) << file;
            EXPECT_NEAR(tip->y, middle.y, 1.0f) << file;
            EXPECT_FALSE(node(doc, "done")) << file;
        } else {
            // In the lower left corner, above the picker.
            EXPECT_LT(tip->x, kDesignWidth / 4.0f) << file;
            EXPECT_LT(tip->y, float(shape.height) / 2.0f) << file;
            EXPECT_GT(tip->y, 250.0f * shape.shrink()) << file;
            EXPECT_TRUE(node(doc, "done")) << file;
        }
    }
}

TEST_P(Screens, PickerFitsTheScreenAndItsListWaitsOffIt)
{
    const auto doc = state("17-target-shrunk.json");
    const float s = pickerScale(doc);
    EXPECT_NEAR(s, shape.shrink(), 0.01f);
    const auto first = node(doc, "tool_2"), last = node(doc, "tool_10");
    ASSERT_TRUE(first && last);
    // Each of the four tools has a slot of 192 design units.
    EXPECT_GE(first->x - 96.0f * s, -0.5f);
    EXPECT_LE(last->x + 96.0f * s, kDesignWidth + 0.5f);
    // The item list's panel (134 wide) waits beyond the right edge ...
    const auto waiting = node(doc, "menubg");
    ASSERT_TRUE(waiting);
    EXPECT_GE(waiting->x - 67.0f * s, kDesignWidth);
    // ... and, opened, lies inside the screen with the crown in it.
    EXPECT_TRUE(node(state("18-picker-page2.json"), "tool_17"));
    const auto list = state("19-headwear-list.json");
    const auto open = node(list, "menubg"), crown = node(list, "Headwear005");
    ASSERT_TRUE(open && crown);
    EXPECT_LE(open->x + 67.0f * s, kDesignWidth + 0.5f);
    EXPECT_GE(open->x - 67.0f * s, 0.0f);
    EXPECT_TRUE(onScreen(*crown));
    EXPECT_STREQ(state("20-crown.json")["model"]["HeadwearKey"].GetString(), "Headwear005");
}

TEST_P(Screens, ResultDialogWinsOneStarAndLosesWithNone)
{
    const auto win = state("25-result-win.json");
    EXPECT_TRUE(shows(win, "game/json/p002_level_complete.json"));
    const auto& won = win["scenes"]["result"];
    EXPECT_EQ(won["level"].GetInt(), 1);
    EXPECT_EQ(won["stars"].GetInt(), 1);
    EXPECT_EQ(won["levelStars"][0].GetInt(), 1);
    EXPECT_EQ(won["nowGameLevel"].GetInt(), 2);
    // Back in the salon the list opens by itself on the new level and clears its flag.
    const auto salon = state("26-salon-new-level.json");
    EXPECT_EQ(scene(salon), 2);
    EXPECT_TRUE(shows(salon, "game/json/p001_level.json"));
    EXPECT_EQ(salon["scenes"]["result"]["newLevels"].Size(), 0u);

    EXPECT_EQ(scene(state("28-styling-level2.json")), 4);
    const auto lose = state("29-result-lose.json");
    EXPECT_TRUE(shows(lose, "game/json/p002_level_complete.json"));
    const auto& lost = lose["scenes"]["result"];
    EXPECT_EQ(lost["level"].GetInt(), 2);
    EXPECT_EQ(lost["stars"].GetInt(), 0);
    EXPECT_EQ(lost["levelStars"][1].GetInt(), 0);
    EXPECT_EQ(lost["nowGameLevel"].GetInt(), 2);
}

TEST_P(Screens, PhotoGoesIntoTheAlbumWithTheLogoAndOntoTheWall)
{
    EXPECT_TRUE(shows(state("22-snapshot.json"), "game/json/snapshot.json"));
    EXPECT_EQ(setting(state("23-after-snapshot.json"), "photoSequence"), "01!00!00!00!00!00!");
    EXPECT_TRUE(node(state("08-photo-wall-empty.json"), "tip"));
    const auto album = state("30-photo-wall-album.json");
    EXPECT_TRUE(node(album, "album_photo01"));
    EXPECT_FALSE(node(album, "tip"));
    const auto wall = state("32-salon-wall-photo.json");
    EXPECT_EQ(setting(wall, "wallPhotos"), "01!00!00!00!00!");
    EXPECT_EQ(setting(wall, "photoSequence"), "00!00!00!00!00!00!");

    // The album keeps the middle 768 x 1024 of the photo. The logo sits 20 from the right and
    // the bottom of the whole screen, so the album holds the rows of it that lie inside that cut:
    // all of it on the short screen, its top on the design screen, none on the tall one.
    const auto photo = readPicture(tour->dir / "data" / "saveToApp001.png");
    const auto logo = readPicture(fs::path(FROSTLOCKS_ASSETS_FALLBACK) / "appIcon_unlock.png");
    ASSERT_TRUE(photo && logo);
    ASSERT_EQ(photo->width, 768);
    ASSERT_EQ(photo->height, 1024);
    const int screenHeight = GetParam();
    const int cutBottom = std::max(0, (screenHeight - 1024) / 2);
    const int left = 768 - 20 - logo->width;
    // A logo row's place in the album photo, rows counted from the top.
    auto photoRow = [&](int logoRow) { return 1023 - (20 + logo->height - 1 - logoRow - cutBottom); };
    double difference = 0;
    int counted = 0;
    for (int y = 0; y < logo->height; ++y) {
        const int row = photoRow(y);
        if (row < 0 || row >= 1024)
            continue;
        for (int x = 0; x < logo->width; ++x) {
            const uint8_t* l = logo->pixels.data() + (size_t(y) * logo->width + x) * 4;
            if (l[3] < 255)
                continue;
            const uint8_t* p = photo->pixels.data() + (size_t(row) * photo->width + left + x) * 4;
            for (int c = 0; c < 3; ++c)
                difference += std::abs(int(l[c]) - int(p[c]));
            counted += 3;
        }
    }
    if (photoRow(0) >= 1024)
        return; // the tall screen's cut ends above the logo
    ASSERT_GT(counted, 0);
    EXPECT_LT(difference / counted, 12.0) << "the album photo does not hold the logo";
}

TEST_P(Screens, FreeStylingAndBackToTheSalon)
{
    const auto free = state("34-free.json");
    EXPECT_EQ(scene(free), 3);
    EXPECT_TRUE(node(free, "tool_2"));
    EXPECT_EQ(scene(state("36-salon-after-free.json")), 2);
}

// No scene leaves a band of black above or below what it draws (the start screen, which draws
// nothing of its own, aside).
TEST_P(Screens, EveryPictureHasTheScreenSizeAndNoBlackBand)
{
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(tour->dir / "out")) {
        if (entry.path().extension() != ".png")
            continue;
        const auto picture = readPicture(entry.path());
        const std::string name = entry.path().filename().string();
        ASSERT_TRUE(picture) << name;
        ++pictures;
        EXPECT_EQ(picture->width, 768) << name;
        EXPECT_EQ(picture->height, shape.height) << name;
        if (name == "01-start.png")
            continue;
        for (const int row : {2, picture->height / 20, picture->height - 1 - picture->height / 20, picture->height - 3}) {
            int brightest = 0;
            for (int x = 0; x < picture->width; ++x) {
                const uint8_t* p = picture->pixels.data() + (size_t(row) * picture->width + x) * 4;
                brightest = std::max({brightest, int(p[0]), int(p[1]), int(p[2])});
            }
            EXPECT_GT(brightest, 40) << name << " row " << row << " is black";
        }
    }
    EXPECT_GE(pictures, 30);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Screens, ::testing::Values(1363, 1024, 1664),
                         [](const ::testing::TestParamInfo<int>& info) { return "768x" + std::to_string(info.param); });

} // namespace
