// The game as a player meets it, driven through the automation interface from a fresh data
// folder with the layouts' node names: start screen, welcome scene, salon, level list, the
// photo wall, the stores, and leaving and returning.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/SignalCheck.h"
#include "engine/platform/Clock.h"
#include "host/e2e/HostRun.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t kStartMs = engine::VirtualClock::kDefaultStartMs;

class GameFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("frostlocks-game-flow-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        if (!HasFailure())
            fs::remove_all(dir);
    }

    hosttest::HostRun run(const std::string& script, std::vector<std::string> extra = {}) const
    {
        hosttest::writeText((dir / "script.txt").string(), script);
        const std::string d = dir.string();
        std::vector<std::string> args = {"--headless", "--script", d + "/script.txt", "--out", d + "/out",
                                         "--data", d + "/data", "--draw-every", "30"};
        args.insert(args.end(), extra.begin(), extra.end());
        return hosttest::runProgram(FROSTLOCKS_GAME_EXE, args, {{"XDG_DATA_HOME", d + "/xdg"}, {"HOME", d + "/home"}});
    }

    rapidjson::Document state(const std::string& file) const
    {
        rapidjson::Document doc;
        doc.Parse(hosttest::readText((dir / "out" / file).string()).c_str());
        EXPECT_TRUE(doc.IsObject()) << file;
        return doc;
    }

    static int scene(const rapidjson::Document& doc) { return doc.IsObject() ? doc["scene"].GetInt() : -1; }

    // How many nodes of the name are visible (with their ancestors) and how many exist.
    static int visibleNodes(const rapidjson::Document& doc, const std::string& name)
    {
        int n = 0;
        if (doc.IsObject() && doc.HasMember("nodes"))
            for (const auto& node : doc["nodes"].GetArray())
                n += node["name"].GetString() == name && node["visible"].GetBool() ? 1 : 0;
        return n;
    }
    static int nodes(const rapidjson::Document& doc, const std::string& name)
    {
        int n = 0;
        if (doc.IsObject() && doc.HasMember("nodes"))
            for (const auto& node : doc["nodes"].GetArray())
                n += node["name"].GetString() == name ? 1 : 0;
        return n;
    }

    // When each start of the key was asked for, ms since the program started.
    static std::vector<int64_t> played(const rapidjson::Document& doc, const std::string& key)
    {
        std::vector<int64_t> times;
        if (doc.IsObject() && doc.HasMember("playedSounds"))
            for (const auto& p : doc["playedSounds"].GetArray())
                if (p["key"].GetString() == key)
                    times.push_back(p["ms"].GetInt64() - kStartMs);
        return times;
    }

    // The bridge actions of the id among the most recent ones the device side recorded.
    static int actions(const rapidjson::Document& doc, int id)
    {
        int n = 0;
        if (doc.IsObject() && doc.HasMember("bridge"))
            for (const auto& a : doc["bridge"].GetArray())
                n += a["id"].GetInt() == id ? 1 : 0;
        return n;
    }

    static std::string setting(const rapidjson::Document& doc, const std::string& key)
    {
        if (!doc.IsObject() || !doc["settings"].HasMember(key.c_str()))
            return "";
        const auto& v = doc["settings"][key.c_str()];
        return v.IsString() ? v.GetString() : v.IsInt() ? std::to_string(v.GetInt()) : v.IsBool() ? (v.GetBool() ? "true" : "false") : "";
    }

    fs::path dir;
};

// "01!07!00!" -> {1, 7, 0}
std::vector<int> numberList(const std::string& text)
{
    std::vector<int> out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t bang = text.find('!', start);
        if (bang == std::string::npos)
            break;
        out.push_back(std::atoi(text.substr(start, bang - start).c_str()));
        start = bang + 1;
    }
    return out;
}

TEST_F(GameFlow, FromTheStartScreenToTheFirstCustomersWish)
{
    const auto r = run("wait 2.95\nstate 00_splash.json\n"
                       "wait 0.1\nstate 01_welcome.json\nshot 01_welcome.png\n"
                       "wait 10\nstate 02_model2.json\n"
                       "wait 10\nstate 03_model3.json\n"
                       "tapnode play\nwait 3\nstate 04_salon.json\nshot 04_salon.png\n"
                       "wait 8\nstate 05_hint.json\nshot 05_hint.png\n"
                       "tapnode copy_mode\nwait 4\nstate 06_levels.json\nshot 06_levels.png\n"
                       "tapnode leve01\nwait 3\nstate 07_customer.json\n"
                       "tapnode menuMain\nwait 1\ntapnode menuBack\nwait 3\nstate 08_back.json\n"
                       "wait 8\nstate 09_hint.json\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The start screen holds 3 s, then the welcome scene says its title.
    EXPECT_EQ(scene(state("00_splash.json")), 0);
    const auto welcome = state("01_welcome.json");
    EXPECT_EQ(scene(welcome), 1);
    const auto title = played(welcome, "P001:title");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_GE(title[0], 3000);
    EXPECT_LT(title[0], 3050);
    EXPECT_EQ(visibleNodes(welcome, "model01"), 1);
    EXPECT_EQ(visibleNodes(welcome, "model02"), 0);

    // The customers take turns at 10 s and 20 s.
    const auto second = state("02_model2.json");
    EXPECT_EQ(visibleNodes(second, "model01"), 0);
    EXPECT_EQ(visibleNodes(second, "model02"), 1);
    const auto third = state("03_model3.json");
    EXPECT_EQ(visibleNodes(third, "model02"), 0);
    EXPECT_EQ(visibleNodes(third, "model03"), 1);

    // The salon greets once; its first hint, 8 s later, points at the level door.
    const auto salon = state("04_salon.json");
    EXPECT_EQ(scene(salon), 2);
    const auto greeting = played(salon, "P002:welcome");
    ASSERT_EQ(greeting.size(), 1u);
    const auto hint = state("05_hint.json");
    const auto click02 = played(hint, "P002:click02");
    ASSERT_EQ(click02.size(), 1u);
    EXPECT_NEAR(double(click02[0] - greeting[0]), 8000.0, 40.0);
    EXPECT_EQ(visibleNodes(hint, "copy_mode_particle"), 1);
    EXPECT_EQ(visibleNodes(hint, "free_mode_particle"), 0);

    // Only level 1 is open on a fresh start: the other 17 carry the grey frame.
    const auto levels = state("06_levels.json");
    EXPECT_EQ(nodes(levels, "frame_gray"), 17);
    EXPECT_EQ(visibleNodes(levels, "leve01"), 1);

    // Level 1 leads to the customer's arrival.
    EXPECT_EQ(scene(state("07_customer.json")), 6);

    // Back in the salon: no second greeting, and the first hint now points at free mode.
    const auto back = state("08_back.json");
    EXPECT_EQ(scene(back), 2);
    EXPECT_EQ(played(back, "P002:welcome").size(), 1u);
    const auto backHint = state("09_hint.json");
    EXPECT_EQ(played(backHint, "P002:click01").size(), 1u);
    EXPECT_EQ(visibleNodes(backHint, "free_mode_particle"), 1);
}

// The welcome scene's toolbar and the session work follow the store the app came from.
TEST_F(GameFlow, TheStoreDecidesTheToolbarAndTheSessionWork)
{
    struct Case {
        const char* store;
        bool parents, info, sessionWork;
    };
    const Case cases[] = {
        {"Google", true, true, true},
        {"Huawei_InTouch", true, false, false},
        {"China_Telecom", false, false, true},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir / "data");
        const auto r = run("wait 3.5\nstate store.json\n", {"--store", c.store});
        ASSERT_EQ(r.exitCode, 0) << c.store << r.err;
        const auto doc = state("store.json");
        EXPECT_EQ(nodes(doc, "toolParents"), c.parents ? 1 : 0) << c.store;
        EXPECT_EQ(nodes(doc, "toolInfo"), c.info ? 1 : 0) << c.store;
        EXPECT_EQ(nodes(doc, "toolAwards"), 1) << c.store;
        EXPECT_EQ(nodes(doc, "toolMusic"), 1) << c.store;
        EXPECT_EQ(actions(doc, 21), c.sessionWork ? 1 : 0) << c.store;
        EXPECT_EQ(actions(doc, 22), c.sessionWork ? 1 : 0) << c.store;
    }
}

// Leaving schedules the reminders and silences the game; returning clears them and resumes the
// sound. Only an absence of 90 s or more starts a new session, whose work runs 2 s later.
TEST_F(GameFlow, LeavingAndReturning)
{
    const auto r = run("wait 5\nbackground\nstate 01_away.json\nwait 3\nforeground\nstate 02_back.json\nwait 3\n"
                       "state 03_same_session.json\n"
                       "background\nwait 89.98\nforeground\nwait 2.1\nstate 04_short.json\n"
                       "background\nwait 90\nforeground\nwait 2.1\nstate 05_long.json\n",
                       {"--audio-out", (dir / "mix.wav").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto away = state("01_away.json");
    EXPECT_EQ(away["reminders"].GetArray().Size(), 7u);
    EXPECT_EQ(state("02_back.json")["reminders"].GetArray().Size(), 0u);
    // 5399 frames (89 983 ms) away: the same session; 5400 frames (90 000 ms): a new one.
    EXPECT_EQ(actions(state("04_short.json"), 21), actions(state("03_same_session.json"), 21));
    EXPECT_EQ(actions(state("05_long.json"), 21), actions(state("04_short.json"), 21) + 1);

    // The welcome music is heard before leaving and after returning, never while away.
    const fixture::Recording mix = fixture::readRecording((dir / "mix.wav").string());
    ASSERT_TRUE(mix.headerOk) << mix.problem;
    const auto loud = [&](double from, double to) {
        return fixture::rms(mix.samples, 0, size_t(from * 44100), size_t((to - from) * 44100));
    };
    EXPECT_GT(loud(4.0, 5.0), 0.01);
    EXPECT_LT(loud(5.05, 7.95), 0.001);
    EXPECT_GT(loud(8.5, 10.5), 0.01);
}

// With an empty album the wall dialog shows its tip and asks for photos at 1 s and 15 s.
TEST_F(GameFlow, AnEmptyAlbumAsksForPhotos)
{
    const auto r = run("wait 3.5\ntapnode play\nwait 3\ntapnode photo_2\nwait 0.5\nstate 01_open.json\n"
                       "wait 16\nstate 02_later.json\nshot 02_later.png\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto open = state("01_open.json");
    EXPECT_EQ(visibleNodes(open, "tip"), 1);
    EXPECT_EQ(visibleNodes(open, "photo_bg_small"), 0);
    EXPECT_EQ(nodes(open, "album_photo01"), 0);
    const auto later = state("02_later.json");
    const auto asks = played(later, "P002:add_photo");
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_NEAR(double(asks[1] - asks[0]), 14000.0, 40.0); // 1 s and 15 s after the dialog came in
    EXPECT_TRUE(played(later, "P002:drag_photo").empty());
}

// Photos from the game's album go onto the wall: a drop outside the wall area sends a photo
// back, a click hangs it, a photo put into an occupied frame swaps with the old one. Whatever
// the player does, no photo is ever lost.
TEST_F(GameFlow, ThePhotoWallNeverLosesAPhoto)
{
    // Three photos through the camera of the styling scene's menu and the game album button.
    // The menu opens once and stays open after each photo.
    std::string script = "wait 3.5\ntapnode play\nwait 3\ntapnode free_mode\nwait 3\ntapnode menuMain\nwait 0.5\n";
    for (int i = 0; i < 3; ++i)
        script += "tapnode menuCamera\nwait 2\ntapnode button4\nwait 1\ntapnode close\nwait 1.5\n";
    script += "tapnode menuBack\nwait 3\nstate 01_album.json\n"
              // Dropped far from the wall area: back to its slot, nothing changes.
              "tapnode photo_1\nwait 1\ndragnode album_photo01 700 120 0.5\nwait 0.6\nstate 02_dropped.json\n"
              // Clicked: onto the empty frame 1.
              "tapnode album_photo01\nwait 1\nstate 03_hung.json\nshot 03_hung.png\n"
              // Clicked with the frame taken: the two photos swap.
              "tapnode album_photo02\nwait 1.5\nstate 04_swapped.json\nshot 04_swapped.png\n"
              "tapnode close\nwait 1\nstate 05_salon.json\nshot 05_salon.png\n";
    // Then random drags and clicks on the album photos of every frame.
    std::mt19937 random(20261225);
    for (int round = 0; round < 6; ++round) {
        script += "tapnode photo_" + std::to_string(1 + random() % 5) + "\nwait 1\n";
        for (int move = 0; move < 3; ++move) {
            const std::string photo = "album_photo0" + std::to_string(1 + random() % 2);
            if (random() % 2)
                script += "tapnode " + photo + "\nwait 1.5\n";
            else
                script += "dragnode " + photo + " " + std::to_string(200 + random() % 400) + " " +
                          std::to_string(300 + random() % 700) + " 0.4\nwait 1.5\n";
        }
        script += "tapnode close\nwait 1\n";
    }
    script += "state 06_random.json\n";
    const auto r = run(script);
    // A random step may aim at a slot that is empty by then; only a bad line may stop the run.
    ASSERT_TRUE(r.exitCode == 0 || r.exitCode == 3) << r.err;
    ASSERT_TRUE(fs::exists(dir / "out" / "05_salon.json")) << r.err;

    const auto album = state("01_album.json");
    const std::vector<int> photos = numberList(setting(album, "photoSequence"));
    ASSERT_EQ(photos.size(), 6u);
    std::multiset<int> made(photos.begin(), photos.end());
    made.erase(0);
    ASSERT_EQ(made.size(), 3u);

    const auto kept = [&](const rapidjson::Document& doc) {
        std::multiset<int> all;
        for (int n : numberList(setting(doc, "photoSequence")))
            if (n)
                all.insert(n);
        for (int n : numberList(setting(doc, "wallPhotos")))
            if (n)
                all.insert(n);
        return all;
    };
    const auto dropped = state("02_dropped.json");
    EXPECT_EQ(setting(dropped, "photoSequence"), setting(album, "photoSequence"));
    EXPECT_EQ(setting(dropped, "wallPhotos"), setting(album, "wallPhotos"));

    const auto hung = state("03_hung.json");
    const std::vector<int> wall = numberList(setting(hung, "wallPhotos"));
    ASSERT_EQ(wall.size(), 5u);
    EXPECT_EQ(wall[0], photos[0]);
    EXPECT_EQ(kept(hung), made);

    const auto swapped = state("04_swapped.json");
    const std::vector<int> wallAfter = numberList(setting(swapped, "wallPhotos"));
    const std::vector<int> albumAfter = numberList(setting(swapped, "photoSequence"));
    EXPECT_NE(wallAfter[0], photos[0]);
    EXPECT_NE(std::find(albumAfter.begin(), albumAfter.end(), photos[0]), albumAfter.end());
    EXPECT_EQ(kept(swapped), made);

    if (r.exitCode == 0 || fs::exists(dir / "out" / "06_random.json")) {
        const auto random_ = state("06_random.json");
        EXPECT_EQ(kept(random_), made);
    }
    for (int n : made) {
        char name[32];
        std::snprintf(name, sizeof name, "saveToApp%03i.png", n);
        EXPECT_TRUE(fs::exists(dir / "data" / name)) << name;
    }
}

} // namespace
