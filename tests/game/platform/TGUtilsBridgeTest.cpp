/*
 * Checks the text and numbers TGUtils hands to the platform, and what it does with the answers,
 * without a device. A recording transport is installed in place of the real one; outgoing calls
 * land in its log, and incoming ones are played by calling TGUtils::cppcallback directly. Events
 * can arrive inside that call, while stored callbacks and delayed events need frames, which the
 * fixture supplies by ticking the scheduler. The transport and the callback slot are shared by the
 * whole process, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "game/platform/BridgeTransport.h"
#include "game/platform/TGUtils.h"

namespace {

// Tests build these as {kind, id, value, text}, so the field order matters. The defaulted
// comparison lets whole logs be compared at once, order included.
struct Sent {
    std::string kind;
    int id;
    int value;
    std::string text;
    bool operator==(const Sent&) const = default;
};

// Records what the game sends and answers text actions with "answer-<id>".
class RecordingTransport : public BridgeTransport {
public:
    // The log is borrowed and must outlive the transport. The fixture owns it and uninstalls the
    // transport in TearDown, before its members are destroyed.
    explicit RecordingTransport(std::vector<Sent>* log) : _log(log) {}
    void actionVoid(int id, const std::string& text) override { _log->push_back({"void", id, 0, text}); }
    void actionVoidCallback(int id, int value, const std::string& text) override
    {
        _log->push_back({"callback", id, value, text});
    }
    // The id in the answer lets a test see which action a getter asked for.
    std::string actionRetString(int id, const std::string& text) override
    {
        _log->push_back({"ret", id, 0, text});
        return "answer-" + std::to_string(id);
    }

private:
    std::vector<Sent>* _log;
};

class Bridge : public ::testing::Test {
protected:
    void SetUp() override
    {
        BridgeTransport::install(std::make_unique<RecordingTransport>(&sent));
        // The callback slot outlives a test, so one left by an earlier test could otherwise be
        // called here, with its captured locals gone.
        TGUtils::clearActionCallback();
    }
    void TearDown() override
    {
        BridgeTransport::install(nullptr);
        engine::AutoreleasePool::getInstance().clear();
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine::Director::getInstance().getScheduler()->update(1.0f / 60.0f);
    }

    std::vector<Sent> sent;
};

// The order sent is not always the order of the arguments: sharePhoto takes path, text, target and
// sends target, path, text. Its empty text still leaves the last "|", unlike the empty attachment
// of the mail.
TEST_F(Bridge, OutgoingActionsCarryTheirTextLayouts)
{
    TGUtils::openURL("https://example.org/salon");
    TGUtils::sendEMail("kids@example.org", "Hello", "Body", "");
    TGUtils::sharePhoto("/album/a.png", "", "fb");
    TGUtils::showMessage("Title", "Text");
    TGUtils::umengEvent("moregame", {"a", "b"});
    EXPECT_EQ(sent, (std::vector<Sent>{
                        {"void", 1, 0, "https://example.org/salon"},
                        {"void", 2, 0, "kids@example.org|Hello|Body"},
                        {"void", 8, 0, "fb|/album/a.png|"},
                        {"callback", 7, -1, "Title|Text"},
                        {"void", 43, 0, "moregame,a,b"},
                    }));
    EXPECT_FALSE(TGUtils::hasActionCallback()); // the message box stores an empty callback
    // Still 7 although action 43 was sent later, because plain void actions leave the stored
    // callback type alone.
    EXPECT_EQ(TGUtils::getLastActionCallbackType(), 7);
}

TEST_F(Bridge, MailAndMessageBoxesSendWhatTheCallerGave)
{
    // Only the separators of left-out trailing fields go; a "|" that ends a field stays.
    TGUtils::sendEMail("share@example.org", "Frostlocks!", "Look at this|", "");
    TGUtils::sendEMail("share@example.org", "Frostlocks!", "Look at this|", "/album/a.png");
    TGUtils::sendEMail("kids@example.org", "", "", "");
    TGUtils::sendEMail("kids@example.org", "", "Body", "");
    TGUtils::sendEMail("kids@example.org|", "", "", "");
    // The first argument travels as the value, 5 here and -1 below, while empty buttons at the end
    // vanish with their separators.
    TGUtils::showMessage3Button(5, "t", "x", "a", "", "", nullptr);
    TGUtils::showMessage3Button(-1, "t", "x", "a", "b", "c", nullptr);
    EXPECT_EQ(sent, (std::vector<Sent>{
                        {"void", 2, 0, "share@example.org|Frostlocks!|Look at this|"},
                        {"void", 2, 0, "share@example.org|Frostlocks!|Look at this||/album/a.png"},
                        {"void", 2, 0, "kids@example.org"},
                        {"void", 2, 0, "kids@example.org||Body"},
                        {"void", 2, 0, "kids@example.org|"},
                        {"callback", 27, 5, "t|x|a"},
                        {"callback", 27, -1, "t|x|a|b|c"},
                    }));
}

// Control characters become visible escapes, with \xNN for those without a short form. A backslash
// is doubled, so a literal "\n" in the text can be told from an escaped line break. UTF-8 bytes
// from 0x80 up pass unchanged.
TEST(TGUtilsLog, OutsideTextsStayOnOneLogLine)
{
    struct Case {
        std::string text;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"https://example.org/a", "https://example.org/a"},
        {"x\nD/TGUtils: forged", "x\\nD/TGUtils: forged"},
        {"a\r\tb\x01\x1b[2J\x7f", "a\\r\\tb\\x01\\x1b[2J\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"Schnee ❄", "Schnee ❄"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TGUtils::printableForLog(c.text), c.logged);
}

TEST_F(Bridge, ASecondCallbackReplacesTheFirstAndGetsItsAnswer)
{
    std::vector<std::string> heard;
    TGUtils::showMessage3Button(0, "t", "x", "a", "b", "", [&](int code, const std::string& text) {
        heard.push_back("first " + std::to_string(code) + " " + text);
    });
    TGUtils::showMessage3Button(0, "t", "y", "a", "b", "", [&](int code, const std::string& text) {
        heard.push_back("second " + std::to_string(code) + " " + text);
    });
    // Both boxes use id 27, and there is one slot, so the answer goes to the callback stored last.
    // Answers are queued one by one; keeping just the latest would lose "1" in the second half of
    // this test.
    TGUtils::cppcallback(1, "2", 27);
    EXPECT_TRUE(heard.empty()); // callbacks run on the next frame
    frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"second 1 2"}));
    TGUtils::cppcallback(1, "1", 27); // the callback stays for later answers
    TGUtils::cppcallback(1, "3", 27); // two answers in one frame both arrive, in order
    frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"second 1 2", "second 1 1", "second 1 3"}));
}

TEST_F(Bridge, IncomingEventsAndPurges)
{
    auto* dispatcher = engine::Director::getInstance().getEventDispatcher();
    std::vector<std::string> events;
    dispatcher->addCustomEventListener("levelDone", [&](engine::EventCustom* e) {
        events.push_back(std::string("levelDone=") + static_cast<const char*>(e->getUserData()));
    });
    dispatcher->addCustomEventListener("kvMoreGameEvent", [&](engine::EventCustom* e) {
        events.push_back(std::string("panel=") + static_cast<const char*>(e->getUserData()));
    });
    bool called = false;
    // Fills the slot, so the checks on called below show that a stored callback was passed over,
    // not that there was none.
    TGUtils::callaction_void_callback(90, 0, "movie", [&](int, const std::string&) { called = true; });

    TGUtils::cppcallback(0, "levelDone,3", 56);
    TGUtils::cppcallback(0, ",3", 56);        // begins with the comma: nothing
    TGUtils::cppcallback(0, "levelDone", 56); // no comma: nothing
    EXPECT_EQ(events, (std::vector<std::string>{"levelDone=3"}));

    TGUtils::cppcallback(15, "anything", 90); // only purges, even with a callback stored
    // A callback would run on the next frame, so frames must pass before called proves anything.
    frames(2);
    EXPECT_FALSE(called);

    TGUtils::cppcallback(0, "", 69);
    frames(5); // 5/60 s < 0.1 s
    EXPECT_EQ(events.size(), 1u);
    // Seven frames make about 0.117 s, past the delay with a frame to spare for rounding.
    frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"levelDone=3", "panel=close"}));
    EXPECT_FALSE(called); // handled ids never reach the callback slot
    dispatcher->removeCustomEventListeners("levelDone");
    dispatcher->removeCustomEventListeners("kvMoreGameEvent");
}

// The second call of each getter returns the kept answer, so four calls leave two "ret" entries.
// The count holds only if neither value was already kept before this test.
TEST_F(Bridge, DeviceTypeAndStoreAreAskedOnce)
{
    EXPECT_EQ(TGUtils::getDeviceType(), "answer-33");
    EXPECT_EQ(TGUtils::getDeviceType(), "answer-33");
    EXPECT_EQ(TGUtils::getPlatformStoreName(), "answer-78");
    EXPECT_EQ(TGUtils::getPlatformStoreName(), "answer-78");
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const Sent& s) { return s.kind == "ret"; }), 2);
}

// Uses no fixture, so it removes the transport itself and does not depend on which test ran
// before.
TEST(BridgeWithoutDevice, VoidActionsDoNothingAndTextActionsAnswerEmpty)
{
    BridgeTransport::install(nullptr);
    TGUtils::openURL("https://example.org");
    EXPECT_EQ(TGUtils::callaction_retstr(18, ""), "");
}

} // namespace
