/*
 * Checks the helpers of TGUtils that need neither graphics nor sound: splitting and replacing
 * text, padded numbers, file names, colours, angles, click throttling and the writable folder.
 * Most are plain functions compared with worked results. The click throttle keeps its state
 * between calls and reads the engine clock, so its test resets the one and replaces the other. The
 * folder test really creates directories under the system's temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "game/platform/TGUtils.h"

namespace {

// A run of separators counts as one and a trailing one adds nothing, but a leading one still
// yields an empty first piece. Callers can therefore not rely on the position of a field when
// fields may be empty.
TEST(TGUtilsText, SplitFoldsSeparatorRuns)
{
    struct Case { std::string text, separator; std::vector<std::string> pieces; };
    const Case cases[] = {
        {"a,b,c", ",", {"a", "b", "c"}},
        {"a,,b", ",", {"a", "b"}},       // adjacent separators: no empty piece between
        {",a", ",", {"", "a"}},          // leading separator: an empty first piece
        {"a,", ",", {"a"}},              // trailing separator: no empty last piece
        {"a,,", ",", {"a"}},
        {"abc", ",", {"abc"}},
        {"", ",", {""}},                 // no separator: one piece, also when empty
        {"1:2::3", ":", {"1", "2", "3"}},
        {"x|||y|||z", "|||", {"x", "y", "z"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TGUtils::split(c.text, c.separator), c.pieces) << '"' << c.text << '"';
}

TEST(TGUtilsText, NumbersAndFileNames)
{
    // The width is a minimum: 7 at width 3 becomes 007, while 12 at width 1 keeps both digits.
    EXPECT_EQ(TGUtils::stringAddInt("level", 7, 3), "level007");
    EXPECT_EQ(TGUtils::stringAddInt("level", 12, 1), "level12");
    EXPECT_EQ(TGUtils::createFileList("eyelash/", 3, 1, 2),
              (std::vector<std::string>{"eyelash/01.png", "eyelash/02.png", "eyelash/03.png"}));
    // A file name is cut at 99 characters: 120 letters plus "01.png" would be 126, so the number
    // and the extension are lost.
    EXPECT_EQ(TGUtils::createFileList(std::string(120, 'x'), 1, 1, 2)[0].size(), 99u);

    EXPECT_EQ(TGUtils::getFilePath("game/bg/bg001.png"), "game/bg/");
    EXPECT_EQ(TGUtils::getFilePath("bg001.png"), "");
    EXPECT_EQ(TGUtils::getFileName("game/bg/bg001.png"), "bg001.png");
    EXPECT_EQ(TGUtils::getFileName("bg001.png"), "bg001.png");
    EXPECT_EQ(TGUtils::addFileSuffix("button/ok.png", "_s"), "button/ok_s.png");
    // The optional number goes after the suffix, still ahead of the extension.
    EXPECT_EQ(TGUtils::addFileSuffix("button/ok.png", "_", 2), "button/ok_2.png");
    EXPECT_EQ(TGUtils::removeFileSuffix("button/ok_s.png", "_s"), "button/ok.png");
    EXPECT_EQ(TGUtils::removeFileSuffix("my_s/ok.png", "_s"), "my_s/ok.png"); // only inside the name
    // Each part is reduced to a byte: 300 - 256 = 44.
    EXPECT_EQ(TGUtils::parseColorString("300|10|255"), engine::Color3B(44, 10, 255));
    // Two parts instead of three give black rather than a partly filled colour.
    EXPECT_EQ(TGUtils::parseColorString("1|2"), engine::Color3B::BLACK);

    std::string text = "a-b-c";
    // Replaces the first match and reports whether there was one.
    EXPECT_TRUE(TGUtils::replace(text, "-", "+"));
    EXPECT_EQ(text, "a+b-c");
    TGUtils::replaceAll(text, "-", "--"); // a replacement holding the pattern still ends
    EXPECT_EQ(text, "a+b--c");
    EXPECT_FALSE(TGUtils::replace(text, "?", "!"));
}

TEST(TGUtilsText, NumbersKeepTheirDigitsAtAnyWidth)
{
    struct Case {
        int number;
        int width;
        std::string written;
    };
    // The minus sign takes one place of the width, so -7 at width 4 has two zeros. A width of zero
    // or less means no padding. The smallest int is written as a difference because 2147483648
    // doesn't fit an int, and for the same reason it can't simply be negated; its 11 characters
    // leave room for one zero at width 12.
    const std::vector<Case> cases = {
        {7, 40, std::string(39, '0') + "7"},
        {123456, 64, std::string(58, '0') + "123456"},
        {7, 0, "7"},
        {7, -5, "7"},
        {-7, 4, "-007"},
        {-2147483647 - 1, 12, "-02147483648"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TGUtils::stringAddInt("x", c.number, c.width), "x" + c.written) << c.number << " / " << c.width;
    // Going from 9 to 10 takes one zero away, so both names keep 40 digits and still sort in
    // order.
    EXPECT_EQ(TGUtils::createFileList("p", 2, 9, 40),
              (std::vector<std::string>{"p" + std::string(39, '0') + "9.png", "p" + std::string(38, '0') + "10.png"}));
}

TEST(TGUtilsText, AngleDifferenceFoldsIntoHalfACircle)
{
    // 10 - 350 = -340, which is 20 after a full turn is added. Next, 200 - 10 = 190 is past half a
    // circle and folds to 360 - 190 = 170.
    EXPECT_FLOAT_EQ(TGUtils::subDegree(10, 350), 20);
    EXPECT_FLOAT_EQ(TGUtils::subDegree(200, 10), 170);
    EXPECT_FLOAT_EQ(TGUtils::subDegree(0, 720), 0);
    // Straight down is -pi/2; the normal form is the same direction as a positive angle, 3 pi/2.
    EXPECT_NEAR(TGUtils::twoPointRadianNormal({0, -1}, {0, 0}), 3 * M_PI / 2, 1e-5);
}

TEST(TGUtilsText, CanClickThrottlesPerNameOnTheEngineClock)
{
    // Click times are kept per name across calls, and this clock starts afresh, so times left by
    // other tests would spoil the comparison.
    TGUtils::resetForTests();
    engine::VirtualClock clock;
    engine::Clock::setCurrent(&clock);
    EXPECT_TRUE(TGUtils::canClick("tool", 500));
    EXPECT_TRUE(TGUtils::canClick("other", 500));
    clock.advanceMicros(300'000);
    EXPECT_FALSE(TGUtils::canClick("tool", 500));
    clock.advanceMicros(200'000); // 500 ms after the first click: still inside the interval
    EXPECT_FALSE(TGUtils::canClick("tool", 500));
    clock.advanceMicros(1'000); // a refused click did not restart the interval
    EXPECT_TRUE(TGUtils::canClick("tool", 500));
    // The accepted click did restart the interval, so another one at the same instant is refused.
    EXPECT_FALSE(TGUtils::canClick("tool", 500));
    engine::Clock::setCurrent(nullptr);
}

TEST(TGUtilsText, WritableFolderPathCreatesEachFolder)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("tgutils-" + std::to_string(::getpid()));
    fs::remove_all(root);
    engine::Files::getInstance().setWritablePath(root.string());
    // The root is set without a trailing slash, but returned paths end in one, so a file name can
    // be appended directly.
    EXPECT_EQ(TGUtils::getWritableFolderPath(), root.string() + "/");
    EXPECT_EQ(TGUtils::getWritableFolderPath("album/2026"), root.string() + "/album/2026/");
    struct stat info {};
    ASSERT_EQ(::stat((root / "album/2026").c_str(), &info), 0);
    // The mask leaves the permission bits and drops the file type: the owner may write, others may
    // read and enter.
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    fs::remove_all(root);
}

} // namespace
