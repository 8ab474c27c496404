// The testbed's toolkit-scroll scene driven headless by scripts/toolkit_scroll.script, the
// way a user of the automation interface drives it: after each gesture the state file must
// show what the strips did and the pictures must show it too. A failed run keeps its folder.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "engine/render/ImageCodec.h"
#include "host/e2e/HostRun.h"

namespace fs = std::filesystem;

namespace {

// Plays one scripted run of the testbed for the whole suite and lets the tests compare what it
// left behind. The suite set-up starts the program and keeps its exit code and error text in
// static fields; the tests then read the numbered state files and pictures through the helpers.
// The files are stages of a single session, so the values in a later one depend on the gestures
// before it. A failure in one test is remembered until the tear-down, which decides about the
// folder.
class ScrollSceneScript : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The process id keeps two runs at the same time apart; ids are reused, so leftovers under
        // the same name are cleared first.
        dir = fs::temp_directory_path() / ("frostlocks-scroll-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path script = fs::path(FROSTLOCKS_TOOLKIT_SCRIPTS) / "toolkit_scroll.script";
        // Both home variables point into the run's own folder, so data the program stores under
        // them neither comes from nor reaches the user's real home.
        const hosttest::HostRun run = hosttest::runProgram(
            FROSTLOCKS_TESTBED_EXE,
            {"toolkit-scroll", "--headless", "--script", script.string(), "--out", (dir / "out").string()},
            {{"XDG_DATA_HOME", (dir / "xdg").string()}, {"HOME", (dir / "home").string()}});
        exitCode = run.exitCode;
        errors = run.err;
    }
    static void TearDownTestSuite()
    {
        if (!failed)
            fs::remove_all(dir);
        else
            std::fprintf(stderr, "pictures and state kept in %s\n", dir.string().c_str());
    }
    // A fatal failure here skips the test body, so no test reads files of a run that broke. The
    // code starts at -1, which also fails if no run took place.
    void SetUp() override { ASSERT_EQ(exitCode, 0) << errors; }
    // HasFailure speaks for the current test alone, so the result is gathered in a static field
    // for the tear-down.
    void TearDown() override { failed = failed || HasFailure(); }

    // The "scroll" section of a state file.
    static rapidjson::Document scroll(const std::string& file)
    {
        rapidjson::Document doc;
        const std::string text = hosttest::readText((dir / "out" / file).string());
        doc.Parse(text.c_str(), text.size());
        rapidjson::Document section;
        if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("scroll")) {
            ADD_FAILURE() << "no scroll state in " << file << ": " << text;
            // After the reported failure an empty object goes back, and the helpers below answer
            // with their fallback values.
            section.SetObject();
            return section;
        }
        // The copy uses the section's own allocator because doc, which owns the parsed values, is
        // destroyed on return.
        section.CopyFrom(doc["scroll"], section.GetAllocator());
        return section;
    }
    static double number(const rapidjson::Document& s, const char* strip, const char* key)
    {
        // Just the strip is looked up first; the key must exist in it. The fallback is a number no
        // test expects.
        return s.HasMember(strip) ? s[strip][key].GetDouble() : -99999.0;
    }
    static std::vector<int> ints(const rapidjson::Document& s, const char* strip, const char* key)
    {
        std::vector<int> values;
        if (s.HasMember(strip))
            for (const auto& v : s[strip][key].GetArray())
                values.push_back(v.GetInt());
        return values;
    }

    // A screenshot's pixel at a design point (768 x 1363 design units, y up).
    static engine::Color4B pixel(const std::string& shot, int x, int y)
    {
        std::ifstream in(dir / "out" / shot, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::optional<engine::Image> image = engine::ImageCodec::decode(bytes);
        if (!image) {
            ADD_FAILURE() << "no picture " << shot;
            return engine::Color4B();
        }
        // Picture rows count from the top: with a height of 1363, y 390 is row 1363 - 1 - 390 =
        // 972. There is no scaling, so one pixel must be one design unit.
        return image->at(x, image->height - 1 - y);
    }

    // Static because GoogleTest builds a new fixture object for each test.
    static inline fs::path dir;
    static inline int exitCode = -1;
    static inline std::string errors;
    static inline bool failed = false;
};

bool isWindowBackground(engine::Color4B c) { return c.r < 60 && c.g < 90 && c.b < 110; }

} // namespace

TEST_F(ScrollSceneScript, TheListDragsFlingsStretchesAndSpringsBack)
{
    const auto start = scroll("01_start.json");
    EXPECT_EQ(number(start, "hList", "x"), 0);
    // 1800 / 700 is 2.57 windows, and the remainder makes a third page.
    EXPECT_EQ(number(start, "hList", "pageCount"), 3); // 12 cards of 150 in 700
    EXPECT_EQ(number(scroll("02_slow_drag.json"), "hList", "x"), -200) << "a slow drag does not fling";

    const auto flung = scroll("03_fling.json");
    EXPECT_LT(number(flung, "hList", "x"), -300) << "the quick swipe went on past where the finger left it";
    EXPECT_GE(number(flung, "hList", "x"), number(flung, "hList", "min"));
    EXPECT_FALSE(flung["hList"]["settling"].GetBool());

    // Pulled 110 past its start, the list is held back to a fraction of that.
    const double stretched = number(scroll("04_stretched.json"), "hList", "x");
    EXPECT_GT(stretched, 30);
    EXPECT_LT(stretched, 200);
    // The same point is sampled in three pictures: card, bare window while stretched, card again.
    EXPECT_FALSE(isWindowBackground(pixel("01_start.png", 90, 1115))) << "card 1 at the start";
    EXPECT_TRUE(isWindowBackground(pixel("04_stretched.png", 90, 1115))) << "empty window behind the stretch";
    EXPECT_EQ(number(scroll("05_back.json"), "hList", "x"), 0);
    EXPECT_FALSE(isWindowBackground(pixel("05_back.png", 90, 1115)));
    // Back inside the range after a stretch: the list follows the finger's travel again.
    EXPECT_NEAR(number(scroll("11_followed.json"), "hList", "x"), -300, 0.01);
}

TEST_F(ScrollSceneScript, TapsSelectCardsAndRemoveRows)
{
    const auto selected = scroll("06_selected.json");
    EXPECT_EQ(ints(selected, "hList", "clicks"), (std::vector<int>{0, 1}));
    EXPECT_EQ(number(selected, "hList", "selected"), 1);
    EXPECT_EQ(number(selected, "hList", "preSelected"), 0);

    const auto rows = scroll("07_rows.json");
    EXPECT_EQ(number(rows, "vList", "y"), 300);
    EXPECT_EQ(ints(rows, "vList", "clicks"), std::vector<int>{3});
    EXPECT_EQ(number(rows, "vList", "items"), 9);
    // 1080 points of rows less the 760 of the window leave 320, so the y of 300 is still within
    // the range.
    EXPECT_EQ(number(rows, "vList", "max"), 9 * 120 - 760);
}

TEST_F(ScrollSceneScript, ThePageViewTurnsOnlyAfterALongSwipeAndItsDotsFollow)
{
    const auto turned = scroll("08_page_turned.json");
    // One page is 440 wide, so page 1 rests at -440.
    EXPECT_EQ(number(turned, "pageView", "x"), -440);
    EXPECT_EQ(number(turned, "pageView", "page"), 1);
    EXPECT_EQ(turned["dots"]["count"].GetInt(), 4);
    EXPECT_EQ(turned["dots"]["selected"].GetInt(), 1);
    // The dots are 22 wide, 14 apart, centred under the page view at y 390.
    const auto isYellow = [](engine::Color4B c) { return c.r > 200 && c.g > 180 && c.b < 150; };
    // The second dot's centre lies one pitch of 22 + 14 = 36 to the right of the first one's.
    EXPECT_TRUE(isYellow(pixel("08_page_turned.png", 449 + 11 + 36, 390)));
    EXPECT_FALSE(isYellow(pixel("08_page_turned.png", 449 + 11, 390)));

    EXPECT_EQ(number(scroll("09_page_kept.json"), "pageView", "x"), -440) << "80 points snap back";

    const auto back = scroll("10_page_back.json");
    EXPECT_EQ(number(back, "pageView", "x"), 0);
    EXPECT_EQ(back["dots"]["selected"].GetInt(), 0);
    // One turn forward and one back; the swipe that snapped back adds no entry.
    EXPECT_EQ(back["pageView"]["pageChanges"].Size(), 2u);
    EXPECT_TRUE(isYellow(pixel("10_page_back.png", 449 + 11, 390)));
}
