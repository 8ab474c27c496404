#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "game/platform/TGUtils.h"
#include "host/device/DesktopDevice.h"

namespace fs = std::filesystem;
using host::DesktopDevice;

namespace {

TEST(DesktopDevice, OpenerGetsTheAddressAsOneArgumentWhateverItHolds)
{
    const std::string tricky = "https://example.org/a;rm -rf ~|`id`$(reboot)&x=\"'";
    const auto command = DesktopDevice::openerCommand(tricky);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(*command, (std::vector<std::string>{"xdg-open", tricky}));

    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org", "", "/bin/sh",
                                "-e foo", "https://example.org/\nsecond-line"})
        EXPECT_FALSE(DesktopDevice::openerCommand(address).has_value()) << address;
    for (const char* address : {"HTTP://EXAMPLE.ORG", "mailto:kids@example.org", "market://details?id=x"})
        EXPECT_TRUE(DesktopDevice::openerCommand(address).has_value()) << address;
}

TEST(DesktopDevice, SpawnPassesArgumentsLiterallyWithoutAShell)
{
    const fs::path dir = fs::temp_directory_path() / ("spawn-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string name = "a;touch b $(touch c) `touch d`";
    EXPECT_TRUE(DesktopDevice::spawnDetached({"touch", (dir / name).string()}));
    EXPECT_TRUE(fs::exists(dir / name));
    EXPECT_FALSE(fs::exists(dir / "b"));
    EXPECT_FALSE(fs::exists(dir / "c"));
    EXPECT_FALSE(fs::exists("d"));
    EXPECT_FALSE(DesktopDevice::spawnDetached({"/nonexistent/opener", "x"}));
    fs::remove_all(dir);
}

TEST(DesktopDevice, BrowserAndMailActionsGoThroughTheOpener)
{
    std::vector<std::vector<std::string>> launched;
    DesktopDevice device(nullptr, [&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    device.actionVoid(1, "https://example.org/salon");
    device.actionVoid(1, "file:///etc/passwd"); // refused: never launched
    device.actionVoid(2, "kids@example.org|Hi there|Body & more|/tmp/p.png");
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "https://example.org/salon"}));
    EXPECT_EQ(launched[1][1],
              "mailto:kids@example.org?subject=Hi%20there&body=Body%20%26%20more%0A%0A%2Ftmp%2Fp.png");
    EXPECT_EQ(DesktopDevice::mailtoAddress("a@b.c"), "mailto:a@b.c");
    EXPECT_EQ(DesktopDevice::mailtoAddress("a@b.c?cc=x@y.z|s"), "mailto:a@b.c%3Fcc%3Dx@y.z?subject=s");
}

TEST(DesktopDevice, AnswersQueriesAndKeepsReminders)
{
    const fs::path pictures = fs::temp_directory_path() / ("pictures-" + std::to_string(::getpid()));
    fs::remove_all(pictures);
    ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    DesktopDevice device(nullptr, nullptr);

    EXPECT_EQ(device.actionRetString(5, "Frostlocks"), (pictures / "Frostlocks").string() + "/");
    struct stat info {};
    ASSERT_EQ(::stat((pictures / "Frostlocks").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    EXPECT_EQ(device.actionRetString(33, ""), "desktop");
    EXPECT_EQ(device.actionRetString(78, ""), "Google");
    EXPECT_EQ(device.actionRetString(79, ""), "0");
    EXPECT_FALSE(device.actionRetString(18, "").empty());
    EXPECT_TRUE(fs::is_directory(device.actionRetString(40, "")));
    EXPECT_EQ(device.actionRetString(114, "age_survey_hint"), "");

    device.actionVoid(50, "Come back!|61200.000000|0|sound:notifi.mp3");
    device.actionVoid(50, "Your customer waits|86400.000000|0|");
    ASSERT_EQ(device.getReminders().size(), 2u);
    EXPECT_EQ(device.getReminders()[0].message, "Come back!");
    EXPECT_DOUBLE_EQ(device.getReminders()[0].delaySeconds, 61200.0);
    EXPECT_EQ(device.getReminders()[0].sound, "sound:notifi.mp3");
    device.actionVoid(49, "");
    EXPECT_TRUE(device.getReminders().empty());

    for (int i = 0; i < 60; ++i)
        device.actionVoid(43, "event" + std::to_string(i));
    ASSERT_EQ(device.getReceived().size(), DesktopDevice::kRecordedActions);
    EXPECT_EQ(device.getReceived().back().text, "event59");
    EXPECT_EQ(device.getReceived().front().text, "event10");
    fs::remove_all(pictures);
    ::unsetenv("XDG_PICTURES_DIR");
}

TEST(DesktopDevice, FoldersLeaveWhatOthersOwnAlone)
{
    const fs::path root = fs::temp_directory_path() / ("device-folders-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "tmp");
    fs::create_directories(root / "elsewhere");
    ::mkdir((root / "Pictures").c_str(), 0700);
    ::chmod((root / "Pictures").c_str(), 0700);
    ::setenv("XDG_PICTURES_DIR", (root / "Pictures").c_str(), 1);
    ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
    // Someone put a link where the game's temporary folder goes.
    fs::create_directory_symlink(root / "elsewhere", root / "tmp" / ("frostlocks-" + std::to_string(::getuid())));

    DesktopDevice device(nullptr, nullptr);
    EXPECT_EQ(device.actionRetString(5, "x"), (root / "Pictures" / "Frostlocks").string() + "/");
    struct stat info {};
    ASSERT_EQ(::stat((root / "Pictures").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u); // the user's own folder keeps its permissions

    const std::string temporary = device.actionRetString(40, "");
    ASSERT_FALSE(temporary.empty());
    EXPECT_EQ(fs::path(temporary).parent_path().parent_path(), root / "tmp");
    EXPECT_FALSE(fs::is_symlink(fs::path(temporary).parent_path()));
    ASSERT_EQ(::lstat(temporary.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::is_empty(root / "elsewhere"));

    ::unsetenv("TMPDIR");
    ::unsetenv("XDG_PICTURES_DIR");
    fs::remove_all(root);
}

TEST(DesktopDevice, MessageBoxAnswerReachesTheGameOnTheNextFrame)
{
    std::vector<std::string> shown;
    auto device = std::make_unique<DesktopDevice>(
        [&](const std::string& title, const std::string& text, const std::vector<std::string>& buttons) {
            shown.push_back(title + "/" + text + "/" + std::to_string(buttons.size()));
            return 2;
        },
        nullptr);
    BridgeTransport::install(std::move(device));
    std::string heard;
    TGUtils::showMessage3Button("Share", "Send it?", "No", "Yes", "", [&](int, const std::string& text) { heard = text; });
    EXPECT_EQ(shown, (std::vector<std::string>{"Share/Send it?/2"}));
    engine::Director::getInstance().getScheduler()->update(1.0f / 60.0f);
    EXPECT_EQ(heard, "2");
    BridgeTransport::install(nullptr);
}

} // namespace
