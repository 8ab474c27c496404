/*
 * Checks how the desktop device launches addresses, answers numbered actions, makes its folders
 * and returns message box answers to the game. Several tests build a DesktopDevice directly and
 * give it callbacks that record what it would show or launch, with null where no callback is
 * needed. The tests about stores, message boxes and quitting install the device in BridgeTransport
 * instead, so that calls made through TGUtils arrive at it, and take it out with install(nullptr).
 * A box answer reaches the game when the scheduler is updated, so those tests step a frame by
 * hand. The bridge, the director, the log sink and the environment belong to the whole process, so
 * changes to them must not leak into the next test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "game/data/CommonTemplate.h"
#include "game/data/ConfigDataTemplate.h"
#include "game/data/ConfigLanguageSetting.h"
#include "game/platform/BridgeTransport.h"
#include "game/platform/TGUtils.h"
#include "host/device/DesktopDevice.h"

namespace fs = std::filesystem;
using host::DesktopDevice;

namespace {

// Polls for up to five seconds (a child process runs on its own time).
bool eventually(const std::function<bool()>& done)
{
    // 500 rounds of 10 ms make the five seconds. The condition is tried before each sleep, so one
    // that already holds costs no waiting.
    for (int i = 0; i < 500; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last try, for a condition that came true during the final sleep.
    return done();
}

// Advances the scheduler by a sixtieth of a second on the calling thread; work put off to the next
// frame runs inside this call.
void nextFrame() { engine::Director::getInstance().getScheduler()->update(1.0f / 60.0f); }

TEST(DesktopDevice, OpenerGetsTheAddressAsOneArgumentWhateverItHolds)
{
    // Holds what a shell would act on: a command separator, a pipe, backquotes, a substitution and
    // both kinds of quote. The comparison below demands it back unchanged, neither escaped nor
    // split.
    const std::string tricky = "https://example.org/a;rm -rf ~|`id`$(reboot)&x=\"'";
    const auto command = DesktopDevice::openerCommand(tricky);
    // Must stop the test on failure, since the next line dereferences the optional.
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(*command, (std::vector<std::string>{"xdg-open", tricky}));

    // Refused are other schemes, an empty text, a bare path, a text with a leading dash that the
    // opener could take for an option, and a web address holding a line break. The last shows that
    // a permitted scheme alone is not enough.
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org", "", "/bin/sh",
                                "-e foo", "https://example.org/\nsecond-line"})
        EXPECT_FALSE(DesktopDevice::openerCommand(address).has_value()) << address;
    // The scheme is matched without regard to case, and mail and market addresses pass beside web
    // ones.
    for (const char* address : {"HTTP://EXAMPLE.ORG", "mailto:kids@example.org", "market://details?id=x"})
        EXPECT_TRUE(DesktopDevice::openerCommand(address).has_value()) << address;
}

TEST(DesktopDevice, SpawnPassesArgumentsLiterallyWithoutAShell)
{
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("spawn-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The name holds no slash, so it is a single path component. A file with exactly this name can
    // appear only if the argument arrived whole.
    const std::string name = "a;touch b $(touch c) `touch d`";
    EXPECT_TRUE(DesktopDevice::spawnDetached({"touch", (dir / name).string()}));
    // The file is made by another process, possibly after spawnDetached has returned, hence the
    // polling.
    EXPECT_TRUE(eventually([&] { return fs::exists(dir / name); }));
    EXPECT_FALSE(fs::exists(dir / "b"));
    EXPECT_FALSE(fs::exists(dir / "c"));
    EXPECT_FALSE(fs::exists("d"));
    // A program that cannot be started has to show in the return value, not only in the child.
    EXPECT_FALSE(DesktopDevice::spawnDetached({"/nonexistent/opener", "x"}));
    fs::remove_all(dir);
}

// The processes whose parent is this one, zombies included ("pid state" of each).
std::vector<std::string> childrenOfThisProcess()
{
    std::vector<std::string> children;
    // Reads the stat file of each entry in /proc. A child that has ended but was not waited for
    // keeps its entry, so an empty result means that every child was reaped.
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // Skips entries that are not processes and processes that vanished since the folder was
        // listed.
        if (!std::getline(stat, line))
            continue;
        // The command name stands in parentheses and may itself hold spaces or parentheses, so the
        // last one is searched for. In "42 (cat) S 7" it is at index 7, the rest from index 9 is
        // "S 7", and state and parent become 'S' and 7.
        const size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        int parent = 0;
        rest >> state >> parent;
        if (parent == ::getpid())
            children.push_back(entry.path().filename().string() + " " + state);
    }
    return children;
}

TEST(DesktopDevice, OpeningAPageDoesNotWaitForTheOpener)
{
    // The opener stands for a browser run in the foreground: it keeps running until the test
    // lets it go. Launching must return while it runs, and it must be reaped once it ends.
    const fs::path fifo = fs::temp_directory_path() / ("opener-" + std::to_string(::getpid()));
    // mkfifo fails on an existing path, such as one left by an earlier run with the same process
    // id.
    fs::remove(fifo);
    // Opening a fifo for reading blocks until someone opens it for writing. That keeps the opener,
    // a plain cat, running for as long as the test wants.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The count further down expects exactly one child, so any still waiting to be reaped would
    // spoil it.
    ASSERT_TRUE(eventually([] { return childrenOfThisProcess().empty(); })) << "children of earlier tests";

    // Should the launch wait after all, the opener is let go after 20 s so the test ends.
    std::mutex mutex;
    // The mutex guards the launched flag between the two threads. The other flag is read only
    // after the join, which makes the thread's write visible.
    std::condition_variable wake;
    bool launched = false;
    bool letGoBySafetyNet = false;
    std::thread safetyNet([&] {
        std::unique_lock lock(mutex);
        // wait_for returns the value of the predicate, so the branch is entered only if launched
        // is still false after 20 seconds. A notification sent before the wait began is not lost,
        // because the flag is checked first.
        if (!wake.wait_for(lock, std::chrono::seconds(20), [&] { return launched; })) {
            letGoBySafetyNet = true;
            // Opening for writing releases the reader, and closing the temporary stream gives cat
            // its end of file, so it exits.
            std::ofstream(fifo) << "x";
        }
    });
    ASSERT_TRUE(DesktopDevice::spawnDetached({"cat", fifo.string()}));
    {
        std::lock_guard lock(mutex);
        launched = true;
    }
    wake.notify_one();
    // Joined before the verdict is read, and before the test writes to the fifo itself.
    safetyNet.join();
    ASSERT_FALSE(letGoBySafetyNet) << "the launch waited for the opener to end";

    EXPECT_EQ(childrenOfThisProcess().size(), 1u) << "the opener still runs";
    // The open waits until cat has the fifo open for reading, so it does not matter how far the
    // child has got.
    std::ofstream(fifo) << "x"; // the browser is closed
    // The test never waits for the child itself; the reaping has to come from the device's side.
    EXPECT_TRUE(eventually([] { return childrenOfThisProcess().empty(); })) << "not reaped";
    fs::remove(fifo);
}

TEST(DesktopDevice, RefusedAddressesAreLoggedOnOneLine)
{
    std::vector<std::string> lines;
    // The sink captures a local vector by reference, so the previous sink must be back before this
    // test returns. The text is copied because a string_view does not own its characters.
    const auto previous = engine::Log::setSink([&](engine::LogLevel, std::string_view, std::string_view text) {
        lines.emplace_back(text);
    });
    DesktopDevice device(nullptr, nullptr);
    // Written raw, the part after the line break would look like a log entry of its own.
    device.actionVoid(1, "javascript:x\nD/TGUtils: opened https://example.org");
    device.actionVoid(43, "event\r\nforged");
    engine::Log::setSink(previous);
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) {
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    }
    // The line break stays readable as a backslash followed by an n, rather than being dropped.
    EXPECT_NE(lines[0].find("javascript:x\\nD/TGUtils"), std::string::npos) << lines[0];
}

TEST(DesktopDevice, BrowserAndMailActionsGoThroughTheOpener)
{
    std::vector<std::vector<std::string>> launched;
    // Stands in for starting a process: it records the argument list and reports success.
    DesktopDevice device(nullptr, [&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    device.actionVoid(1, "https://example.org/salon");
    device.actionVoid(1, "file:///etc/passwd"); // refused: never launched
    // The fields are split at the bars: recipient, subject, body and the path of a picture.
    device.actionVoid(2, "kids@example.org|Hi there|Body & more|/tmp/p.png");
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "https://example.org/salon"}));
    // The space becomes %20 and the ampersand %26, which would otherwise begin a new mail field.
    // The picture's path follows the body after two line feeds, %0A%0A.
    EXPECT_EQ(launched[1][1],
              "mailto:kids@example.org?subject=Hi%20there&body=Body%20%26%20more%0A%0A%2Ftmp%2Fp.png");
    EXPECT_EQ(DesktopDevice::mailtoAddress("a@b.c"), "mailto:a@b.c");
    // A question mark or equals sign in the recipient is encoded as %3F or %3D, so the recipient
    // cannot add fields such as cc. With no third field, no body is written.
    EXPECT_EQ(DesktopDevice::mailtoAddress("a@b.c?cc=x@y.z|s"), "mailto:a@b.c%3Fcc%3Dx@y.z?subject=s");
}

TEST(DesktopDevice, AnswersQueriesAndKeepsReminders)
{
    const fs::path pictures = fs::temp_directory_path() / ("pictures-" + std::to_string(::getpid()));
    fs::remove_all(pictures);
    ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    DesktopDevice device(nullptr, nullptr);

    // The folder ends in a slash so that a file name can be appended directly.
    EXPECT_EQ(device.actionRetString(5, "Frostlocks"), (pictures / "Frostlocks").string() + "/");
    struct stat info {};
    ASSERT_EQ(::stat((pictures / "Frostlocks").c_str(), &info), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    EXPECT_EQ(device.actionRetString(33, ""), "desktop");
    EXPECT_EQ(device.actionRetString(78, ""), "Google");
    EXPECT_EQ(device.actionRetString(79, ""), "0");
    EXPECT_FALSE(device.actionRetString(18, "").empty());
    EXPECT_TRUE(fs::is_directory(device.actionRetString(40, "")));
    // The device's own texts: the survey's hint, and nothing for a key it does not hold.
    EXPECT_EQ(device.actionRetString(114, "age_survey_hint"), "Please type your age.");
    EXPECT_EQ(device.actionRetString(114, "no_such_text"), "");

    device.actionVoid(50, "Come back!|61200.000000|0|sound:notifi.mp3");
    // An empty last field is accepted: the reminder is kept without a sound.
    device.actionVoid(50, "Your customer waits|86400.000000|0|");
    ASSERT_EQ(device.getReminders().size(), 2u);
    EXPECT_EQ(device.getReminders()[0].message, "Come back!");
    EXPECT_DOUBLE_EQ(device.getReminders()[0].delaySeconds, 61200.0);
    EXPECT_EQ(device.getReminders()[0].sound, "sound:notifi.mp3");
    device.actionVoid(49, "");
    EXPECT_TRUE(device.getReminders().empty());

    // The record drops its oldest entries: of event0 to event59 the last 50 remain, so the front
    // is event10. The actions sent earlier in this test are gone as well.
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
    // The action's text does not choose the folder: "x" gives the same Frostlocks subfolder as any
    // other text tried here.
    EXPECT_EQ(device.actionRetString(5, "x"), (root / "Pictures" / "Frostlocks").string() + "/");
    struct stat info {};
    ASSERT_EQ(::stat((root / "Pictures").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u); // the user's own folder keeps its permissions

    // The expected name is taken by a link, so the device has to settle on another folder under
    // the same TMPDIR.
    const std::string temporary = device.actionRetString(40, "");
    ASSERT_FALSE(temporary.empty());
    EXPECT_EQ(fs::path(temporary).parent_path().parent_path(), root / "tmp");
    EXPECT_FALSE(fs::is_symlink(fs::path(temporary).parent_path()));
    ASSERT_EQ(::lstat(temporary.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Nothing was written through the link.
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
            // Answers with the second button, counted from 1.
            return 2;
        },
        nullptr);
    BridgeTransport::install(std::move(device));
    std::string heard;
    // The empty third label makes no button, so the box is shown with two. The answer arrives as
    // text.
    TGUtils::showMessage3Button(0, "Share", "Send it?", "No", "Yes", "", [&](int, const std::string& text) { heard = text; });
    // The box has already been shown when the call returns; only the answer waits for the
    // scheduler.
    EXPECT_EQ(shown, (std::vector<std::string>{"Share/Send it?/2"}));
    engine::Director::getInstance().getScheduler()->update(1.0f / 60.0f);
    EXPECT_EQ(heard, "2");
    // Destroys the device while the locals its callback refers to still exist.
    BridgeTransport::install(nullptr);
}

} // namespace

namespace {

// The desktop device side installed as the bridge, with the store it is told to report; the
// settings store and the language setting live in a scratch folder.
class DeviceStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(_scratch);
        // The path is set before the settings are reset, so an instance made afterwards works in
        // the scratch folder.
        engine::Files::getInstance().setWritablePath(_scratch.string());
        engine::Settings::resetInstance();
        ConfigLanguageSetting::release();
    }
    void TearDown() override
    {
        // The device goes first, then what was cached from its answers, and the folder last, once
        // no store should need it.
        BridgeTransport::install(nullptr);
        TGUtils::resetForTests();
        ConfigDataTemplate<CommonTemplate>::Release();
        ConfigLanguageSetting::release();
        engine::Settings::resetInstance();
        fs::remove_all(_scratch);
    }

    // The platform settings as built with the device reporting `store`, in the language.
    void useStore(const std::string& store, int language)
    {
        host::DeviceSettings settings;
        settings.storeName = store;
        // The device is installed before the caches are dropped, so the next question about the
        // store reaches the new one.
        BridgeTransport::install(std::make_unique<DesktopDevice>(nullptr, nullptr, settings));
        TGUtils::resetForTests(); // the store is asked once per process
        // The rows hold links that depend on store and language, so they must be loaded afresh for
        // each combination.
        ConfigDataTemplate<CommonTemplate>::Release();
        ConfigLanguageSetting::instance()->setCurLanguage(language);
    }

    // The key keeps the "Google:" prefix whichever store is reported. A missing row gives a text
    // that fails the comparison readably instead of a null dereference.
    static std::string setting(const std::string& name)
    {
        const CommonTemplate* row = ConfigDataTemplate<CommonTemplate>::Tem("Google:" + name);
        return row ? row->text : "<none>";
    }

    fs::path _scratch = fs::temp_directory_path() / ("device-store-" + std::to_string(::getpid()));
};

TEST_F(DeviceStore, StoreLinksFollowTheStoreTheDeviceReports)
{
    constexpr int kEnglish = 0, kChinese = 1, kFrench = 2;
    const std::string package = FROSTLOCKS_PACKAGE_ID;
    const std::string play = std::string(FROSTLOCKS_PLAY_STORE_URL);
    // A complete address, unlike the Play one, which is a prefix that the package id is appended
    // to.
    const std::string huawei = FROSTLOCKS_HUAWEI_STORE_URL;
    struct Case {
        std::string store;
        int language;
        std::string fullPackage;
        std::string webPage;
    };
    // The store picks the package suffix; an empty or unlisted name adds none. For the two Huawei
    // stores the language also picks the web page, in opposite ways: Huawei_Hiapp leads to the
    // Huawei page except in Chinese, huaweicn only in Chinese.
    const std::vector<Case> cases = {
        {"Google", kEnglish, package, play + package},
        {"", kEnglish, package, play + package},
        {"Huawei_Hiapp", kEnglish, package + ".huawei.hiapp", huawei},
        {"Huawei_Hiapp", kFrench, package + ".huawei.hiapp", huawei},
        {"Huawei_Hiapp", kChinese, package + ".huawei.hiapp", play + package + ".huawei.hiapp"},
        {"huaweicn", kChinese, package + ".huawei", huawei},
        {"huaweicn", kEnglish, package + ".huawei", play + package + ".huawei"},
        {"m4399", kEnglish, package + ".m4399", play + package + ".m4399"},
        {"XIAOMI", kEnglish, package + ".mi", play + package + ".mi"},
        {"xiaomi", kEnglish, package, play + package}, // store names match exactly
    };
    for (const Case& c : cases) {
        useStore(c.store, c.language);
        EXPECT_EQ(TGUtils::getPlatformStoreName(), c.store);
        EXPECT_EQ(TGUtils::getFullPackageName(package), c.fullPackage) << c.store;
        // The market link carries the suffixed package whatever the language.
        EXPECT_EQ(setting("THIS_APP_STORE_URL"), "market://details?id=" + c.fullPackage) << c.store;
        EXPECT_EQ(setting("THIS_APP_STORE_URL_LONG"), c.webPage) << c.store << " / " << c.language;
    }
    // A package id that already ends with the suffix keeps it once.
    useStore("huaweicn", kEnglish);
    EXPECT_EQ(TGUtils::getFullPackageName("org.example.huawei"), "org.example.huawei");
    useStore("Huawei_Hiapp", kEnglish);
    EXPECT_EQ(TGUtils::getFullPackageName("org.example.huawei.hiapp"), "org.example.huawei.hiapp");
}

// A device whose message boxes answer from a list (0: closed without a choice) and say what
// they showed.
struct QuitStage {
    // The callback holds a pointer to this stage, so a stage must stay where it was built. The
    // answers are captured by copy and outlive the constructor's argument.
    explicit QuitStage(std::vector<int> answers)
        : device(new DesktopDevice(
              [this, answers](const std::string& title, const std::string& text,
                              const std::vector<std::string>& buttons) {
                  std::string line = title + "/" + text;
                  for (const auto& b : buttons)
                      line += "/" + b;
                  shown.push_back(line);
                  // The line was pushed just before, so the size is the box's number counted from
                  // 1. With {2, 0, 1} the third box reads answers[2], which is 1; boxes beyond the
                  // list get 0.
                  return shown.size() <= answers.size() ? answers[shown.size() - 1] : 0;
              },
              nullptr))
    {
        // The bridge takes ownership. The raw pointer stays usable until the destructor uninstalls
        // the device.
        BridgeTransport::install(std::unique_ptr<DesktopDevice>(device));
        engine::Director::getInstance().runWithScene(engine::Scene::create());
    }
    ~QuitStage()
    {
        // Removes the device first, as its callback writes into this stage.
        BridgeTransport::install(nullptr);
        engine::Director::getInstance().end();
    }
    // Quitting shows as the director having no running scene, which is why the constructor starts
    // one.
    bool running() const { return engine::Director::getInstance().getRunningScene() != nullptr; }

    DesktopDevice* device;
    std::vector<std::string> shown;
};

TEST(DesktopDeviceQuit, TheBackKeyQuestionEndsTheGameOnlyOnYes)
{
    // Answers in order: 2 is No, 0 is closed without a choice, 1 is Yes, following the order of
    // the buttons in the question.
    QuitStage stage({2, 0, 1});
    const std::string question = "Frostlocks/Do you want to leave the salon?/Yes/No";

    TGUtils::callaction_void(16, "");
    EXPECT_TRUE(stage.shown.empty()) << "asked on the next frame, outside the key handler";
    nextFrame();
    EXPECT_EQ(stage.shown, (std::vector<std::string>{question}));
    EXPECT_TRUE(stage.running()) << "No";
    EXPECT_FALSE(stage.device->hasGameEnded());

    // The earlier No must not linger: each press asks again, which the count of three confirms at
    // the end.
    TGUtils::callaction_void(16, "");
    nextFrame();
    EXPECT_TRUE(stage.running()) << "closed without a choice";
    EXPECT_FALSE(stage.device->hasGameEnded());

    TGUtils::callaction_void(16, "");
    nextFrame();
    EXPECT_EQ(stage.shown.size(), 3u);
    EXPECT_FALSE(stage.running()) << "Yes ends the game";
    EXPECT_TRUE(stage.device->hasGameEnded());
}

TEST(DesktopDeviceQuit, HeadlessPicturesStayInTheFolderGiven)
{
    const fs::path run = fs::temp_directory_path() / ("device-album-" + std::to_string(::getpid()));
    fs::remove_all(run);
    host::DeviceSettings settings;
    // The folder comes from the settings here, not from the environment, and its missing parents
    // are created on demand.
    settings.picturesFolder = (run / "Pictures").string();
    DesktopDevice device(nullptr, nullptr, settings);
    EXPECT_EQ(device.actionRetString(5, "look"), (run / "Pictures" / "Frostlocks").string() + "/");
    EXPECT_TRUE(fs::is_directory(run / "Pictures" / "Frostlocks"));
    fs::remove_all(run);
}

} // namespace
