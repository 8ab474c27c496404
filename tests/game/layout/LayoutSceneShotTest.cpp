// The testbed's layout scene driven headless: the screenshots and node states at frames 0, 15
// and 30 of "aniShow" must show what the generated file's key frames say, and the buttons must
// play the other animations.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/render/ImageCodec.h"
#include "host/e2e/HostRun.h"

namespace fs = std::filesystem;

namespace {

// These must equal the ActionTag numbers in testbed_layout.json, since keyFrameValue finds its
// tracks by them.
constexpr int kStarTag = 201, kTitleTag = 202, kPanelTag = 203;
const engine::Color4B kStarColour{245, 200, 80, 255};
const engine::Color4B kPanelColour{200, 60, 70, 255};

rapidjson::Document parse(const std::string& text)
{
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    // A parse error fails the test but does not stop it, and the document is returned all the
    // same.
    EXPECT_FALSE(doc.HasParseError());
    return doc;
}

// A track's value at a frame from its key frames, straight between them (the show animation's
// tracks are linear).
std::vector<double> keyFrameValue(const rapidjson::Value& timelines, int tag, const char* property,
                                  std::initializer_list<const char*> keys, int frame)
{
    for (const auto& track : timelines.GetArray()) {
        if (track["ActionTag"].GetInt() != tag || std::string(track["Property"].GetString()) != property)
            continue;
        const auto& frames = track["Frames"].GetArray();
        // Looks for the pair of neighbouring keys around the frame. A frame that sits on a shared
        // key matches the earlier pair with t = 1, which gives the same value as t = 0 in the
        // next. Key frames must be in ascending order with no index twice, or b - a below could be
        // zero.
        for (rapidjson::SizeType i = 0; i + 1 < frames.Size(); ++i) {
            const int a = frames[i]["FrameIndex"].GetInt(), b = frames[i + 1]["FrameIndex"].GetInt();
            if (frame < a || frame > b)
                continue;
            // The straight interpolation below holds only for easing type 0, so an eased track has
            // to fail here and not as a puzzling difference in position.
            EXPECT_EQ(frames[i]["EasingData"]["Type"].GetInt(), 0) << property << " is no straight tween";
            // With keys at 0 and 30, frame 15 gives t = 0.5 and each value lies halfway between
            // the two keys.
            const double t = double(frame - a) / double(b - a);
            std::vector<double> out;
            for (const char* key : keys)
                out.push_back(frames[i][key].GetDouble() + (frames[i + 1][key].GetDouble() - frames[i][key].GetDouble()) * t);
            return out;
        }
    }
    ADD_FAILURE() << "no key frames of " << property << " for tag " << tag << " around frame " << frame;
    // One zero for each key asked for, so callers can still index the result after the failure has
    // been recorded.
    return std::vector<double>(keys.size(), 0.0);
}

// Compares each colour channel on its own and leaves alpha out. With the default tolerance a red
// of 239 still matches 245, and 238 does not.
bool near(engine::Color4B a, engine::Color4B b, int tolerance = 6)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class LayoutSceneShotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both tests use the same path within one process, so what an earlier one left is removed
        // before the folder is made again.
        dir = fs::temp_directory_path() / ("frostlocks-layout-scene-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // After a failure the folder stays, so the pictures and state files can be looked at.
        if (!HasFailure())
            fs::remove_all(dir);
        else
            std::fprintf(stderr, "pictures and state kept in %s\n", dir.string().c_str());
    }

    bool run()
    {
        // The program's home and data folders point into the test's own directory, so it neither
        // reads nor changes the user's data.
        const std::map<std::string, std::string> env{{"XDG_DATA_HOME", (dir / "xdg").string()},
                                                     {"HOME", (dir / "home").string()}};
        const hosttest::HostRun result = hosttest::runProgram(
            FROSTLOCKS_TESTBED_EXE,
            {"layout", "--headless", "--script", std::string(FROSTLOCKS_LAYOUT_SCRIPTS) + "/layout.script", "--out",
             (dir / "out").string()},
            env);
        // The program's error output goes into the failure message. The result is also returned so
        // that the tests can stop, as the files they read next would be missing.
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.exitCode == 0;
    }

    rapidjson::Document state(const std::string& file) { return parse(hosttest::readText((dir / "out" / file).string())); }

    std::optional<engine::Image> shot(const std::string& file)
    {
        std::ifstream in(dir / "out" / file, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being read as a function
        // declaration. A file that cannot be opened gives an empty buffer, so callers check the
        // result before using the picture.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return engine::ImageCodec::decode(bytes);
    }

    fs::path dir;
};

TEST_F(LayoutSceneShotTest, ShowFramesMatchTheKeyFramesOfTheFile)
{
    const char* assets = std::getenv("FROSTLOCKS_ASSETS");
    // The layout's JSON is read from this folder directly, with no fallback as in the layout
    // fixture, so the variable has to be set.
    ASSERT_NE(assets, nullptr);
    const rapidjson::Document layout = parse(hosttest::readText(std::string(assets) + "/game/json/testbed_layout.json"));
    const rapidjson::Value& timelines = layout["Content"]["Content"]["Animation"]["Timelines"];
    ASSERT_TRUE(run());

    for (const int wanted : {0, 15, 30}) {
        char name[16];
        // Gives s00.json, s15.json and s30.json. The same buffer is used again below for the
        // picture names.
        std::snprintf(name, sizeof name, "s%02d.json", wanted);
        const rapidjson::Document doc = state(name);
        const auto& section = doc["layout"];
        EXPECT_STREQ(section["animation"].GetString(), "aniShow");
        const int frame = section["frame"].GetInt();
        // The expected values below are worked out for the frame the program reports, so this
        // check is what ties them to the frame that was asked for.
        EXPECT_EQ(frame, wanted);
        const auto& nodes = section["nodes"];

        const auto star = keyFrameValue(timelines, kStarTag, "Position", {"X", "Y"}, frame);
        EXPECT_NEAR(nodes["star"]["x"].GetDouble(), star[0], 0.01) << "frame " << frame;
        EXPECT_NEAR(nodes["star"]["y"].GetDouble(), star[1], 0.01) << "frame " << frame;
        const auto scale = keyFrameValue(timelines, kStarTag, "Scale", {"X"}, frame);
        EXPECT_NEAR(nodes["star"]["scaleX"].GetDouble(), scale[0], 0.001) << "frame " << frame;
        const auto panel = keyFrameValue(timelines, kPanelTag, "Position", {"X", "Y"}, frame);
        EXPECT_NEAR(nodes["panel"]["x"].GetDouble(), panel[0], 0.01) << "frame " << frame;
        const auto alpha = keyFrameValue(timelines, kTitleTag, "Alpha", {"Value"}, frame);
        EXPECT_NEAR(nodes["title"]["opacity"].GetInt(), alpha[0], 1.0) << "frame " << frame;

        // The picture: the star's middle where its key frames put it, the panel's card too.
        std::snprintf(name, sizeof name, "f%02d.png", wanted);
        const std::optional<engine::Image> picture = shot(name);
        ASSERT_TRUE(picture) << name;
        const auto at = [&](double x, double y) {
            // World y counts up from the bottom and picture rows count down from the top. In a
            // picture 100 rows high, y = 0 is row 99 and y = 99 is row 0.
            return picture->at(int(std::lround(x)), picture->height - 1 - int(std::lround(y)));
        };
        EXPECT_TRUE(near(at(nodes["star"]["worldX"].GetDouble(), nodes["star"]["worldY"].GetDouble()), kStarColour))
            << name;
        // A point 120 to the right of the panel's world position, expected to lie on its card.
        // While the panel is still to the left of the screen this is not above zero and there is
        // no such pixel, so the else branch checks that the left edge does not show the card's
        // colour.
        const double cardX = nodes["panel"]["worldX"].GetDouble() + 120.0;
        if (cardX > 0.0)
            EXPECT_TRUE(near(at(cardX, nodes["panel"]["worldY"].GetDouble()), kPanelColour)) << name;
        else
            EXPECT_FALSE(near(at(1, nodes["panel"]["worldY"].GetDouble()), kPanelColour)) << name << ": off screen yet";
    }
    // "running" is already false in the state written at frame 30, the last frame of aniShow.
    EXPECT_FALSE(state("s30.json")["layout"]["running"].GetBool()) << "a play once ends at its last frame";
}

TEST_F(LayoutSceneShotTest, TheButtonsPlayTheOtherAnimations)
{
    ASSERT_TRUE(run());
    const rapidjson::Document loading = state("sl.json");
    const auto& l = loading["layout"];
    EXPECT_STREQ(l["animation"].GetString(), "aniLoading");
    EXPECT_TRUE(l["running"].GetBool());
    // Any turn above zero will do: it shows that the loading animation moves its spinner, without
    // tying the test to one frame.
    EXPECT_GT(l["nodes"]["spinner"]["rotation"].GetDouble(), 0.0);
    // The flash and loading copies are trimmed: the star stays where the show left it.
    EXPECT_DOUBLE_EQ(l["nodes"]["star"]["x"].GetDouble(), 384.0);
    const rapidjson::Document closed = state("sc.json");
    const auto& c = closed["layout"];
    EXPECT_STREQ(c["animation"].GetString(), "aniClose");
    EXPECT_EQ(c["frame"].GetInt(), 70);
    // 900 differs from the 384 at which the show left the star, so the closing animation did move
    // it.
    EXPECT_DOUBLE_EQ(c["nodes"]["star"]["x"].GetDouble(), 900.0);
    EXPECT_EQ(c["nodes"]["title"]["opacity"].GetInt(), 0);
    std::vector<std::string> events;
    for (const auto& e : c["events"].GetArray())
        events.push_back(e.GetString());
    // The whole list is compared, so an event that is missing, repeated or out of order fails. It
    // covers the show, the flash and the close in the order they were played.
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "flash", "closed"}));
    const std::optional<engine::Image> flash = shot("flash.png");
    // Only checks that the picture was written and can be decoded, not what it shows.
    ASSERT_TRUE(flash);
    const rapidjson::Document reopened = state("sr.json");
    EXPECT_STREQ(reopened["layout"]["animation"].GetString(), "aniShow");
    // The star is back at 384 after the close took it to 900, so playing the show again starts
    // from its key frames and not from where the node was left.
    EXPECT_DOUBLE_EQ(reopened["layout"]["nodes"]["star"]["x"].GetDouble(), 384.0);
}

} // namespace
