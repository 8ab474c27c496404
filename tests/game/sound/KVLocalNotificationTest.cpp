/*
 * Checks when reminders fall due, which text they carry and what is handed to the platform bridge.
 * The fixture sets the time zone, puts the engine clock at a chosen local hour and installs a
 * transport that records every action instead of passing it on. Tests write a message table,
 * trigger KVLocalNotification and compare the recorded id and text pairs in order. The time zone
 * and the transport are shared by the whole process, so TearDown has to replace both.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>

#include "SoundStage.h"
#include "game/data/MessageTemplate.h"
#include "game/platform/BridgeTransport.h"
#include "game/platform/KVLocalNotification.h"

namespace {

constexpr int64_t kHour = 3600;
// 2026-12-24 00:00:00 UTC.
constexpr int64_t kChristmasEveUtc = 1798070400;

struct Sent {
    int id;
    std::string text;
    // Lets whole vectors of recorded actions be compared with EXPECT_EQ, order included.
    bool operator==(const Sent&) const = default;
};

// Appends to a vector owned by the fixture through a plain pointer, so that vector must outlive
// the installed transport. The extra number of actionVoidCallback is not recorded.
class RecordingTransport : public BridgeTransport {
public:
    explicit RecordingTransport(std::vector<Sent>* log) : _log(log) {}
    void actionVoid(int id, const std::string& text) override { _log->push_back({id, text}); }
    void actionVoidCallback(int id, int, const std::string& text) override { _log->push_back({id, text}); }
    std::string actionRetString(int id, const std::string& text) override
    {
        _log->push_back({id, text});
        return "";
    }

private:
    std::vector<Sent>* _log;
};

// Five hours ahead of universal time, so local and universal time of day differ.
class Reminders : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* tz = std::getenv("TZ"))
            _savedTz = tz;
        // In this POSIX notation the sign is reversed: -5 means five hours east of universal time.
        setTimeZone("FST-5");
        BridgeTransport::install(std::make_unique<RecordingTransport>(&sent));
    }
    void TearDown() override
    {
        BridgeTransport::install(nullptr);
        ConfigDataTemplate<MessageTemplate>::Release();
        setTimeZone(_savedTz);
    }

    static void setTimeZone(const std::string& tz)
    {
        // An empty name removes the variable, which is how TearDown restores a process that had no
        // TZ. tzset() makes the C library read the changed value.
        if (tz.empty())
            ::unsetenv("TZ");
        else
            ::setenv("TZ", tz.c_str(), 1);
        ::tzset();
    }

    // Puts the engine clock at a local time of day (hours since midnight) on 24 December.
    void leaveAt(double localHours)
    {
        // Local 10:00 gives 10 - 5 = 5 hours after the UTC midnight. Local hours below 5 would
        // land on the previous UTC day.
        const int64_t utcSeconds = kChristmasEveUtc + int64_t(localHours * kHour) - 5 * kHour;
        stage.clock.setStartMs(utcSeconds * 1000);
    }

    void useMessages(const std::map<std::string, std::string>& messages)
    {
        // Keys and texts go into the attributes unescaped, so they must not contain quotes,
        // ampersands or angle brackets. The release afterwards drops rows already loaded, so the
        // new file is read.
        std::string xml = "<XML_TABLE>";
        for (const auto& [key, text] : messages)
            xml += "<Row Key=\"" + key + "\" Text=\"" + text + "\"/>";
        stage.write("configXml/MessageTemplate.xml", xml + "</XML_TABLE>");
        ConfigDataTemplate<MessageTemplate>::Release();
    }

    SoundStage stage;
    std::vector<Sent> sent;

private:
    std::string _savedTz;
};

TEST_F(Reminders, DelaysFollowTheLocalTimeOfDay)
{
    struct Case {
        double localHours;
        int reminder;
        int64_t delay;
    };
    // Reminder 2 comes at 22:00 or after 24 hours; later ones come at noon when odd and at 18:00
    // when even. Reminder n falls n - 1 days after leaving, or n - 2 when leaving early: from
    // 10:00, reminder 4 is 3 days and 8 hours away, from 05:00 only 2 days and 13 hours.
    const Case cases[] = {
        {5, 2, 17 * kHour},             // 22:00 the same day
        {5, 3, 31 * kHour},             // 12:00 the next day
        {5, 4, 61 * kHour},             // 18:00 two days later
        {6, 2, 16 * kHour},             // 06:00 still counts as early
        {6, 8, (6 * 24 + 12) * kHour},  // 18:00 six days later
        {10, 2, 24 * kHour},
        {10, 4, (3 * 24 + 8) * kHour},  // 18:00 three days later
        {10, 7, (6 * 24 + 2) * kHour},  // 12:00 six days later
        {21.99, 2, 24 * kHour},
        {22, 2, 24 * kHour},            // 22:00 the next day
        {23, 2, 23 * kHour},
        {23, 3, 37 * kHour},
    };
    for (const Case& c : cases) {
        leaveAt(c.localHours);
        const int64_t localTime = KVLocalNotification::getLocalTime();
        // The local time is seconds already shifted by the zone, so the remainder is the time
        // since local midnight. The cast truncates 21.99 hours just as leaveAt() does.
        EXPECT_EQ(localTime % 86400, int64_t(c.localHours * kHour)) << c.localHours;
        EXPECT_EQ(int64_t(KVLocalNotification::getNotificationDelay(localTime, c.reminder)), c.delay)
            << "left at " << c.localHours << " h, reminder " << c.reminder;
    }
}

TEST_F(Reminders, ThreeAlternativesComeUpAboutEquallyOften)
{
    useMessages({{"notifi:nextday", "Snow!|||Curls!|||Bows!"}, {"notifi:thirdday", "Come back"}});
    std::map<std::string, int> counts;
    for (int i = 0; i < 3000; ++i)
        ++counts[KVLocalNotification::getNotificationMessage(2)];
    // This comes first because counts[text] below would insert a missing text with 0. With 3000
    // even draws the spread is about 26, so a tolerance of 120 rarely fails by chance.
    ASSERT_EQ(counts.size(), 3u);
    for (const char* text : {"Snow!", "Curls!", "Bows!"})
        EXPECT_NEAR(counts[text], 1000, 120) << text;
    EXPECT_EQ(KVLocalNotification::getNotificationMessage(3), "Come back");
    EXPECT_EQ(KVLocalNotification::getNotificationMessage(4), ""); // no "notifi:fourthday"
}

TEST_F(Reminders, LeavingSchedulesSevenRemindersWithTheSound)
{
    useMessages({{"notifi:nextday", "Tomorrow"}, {"notifi:thirdday", "Third"}, {"notifi:fourthday", "Fourth"}});
    stage.putTone("sound/notifi.mp3", 0.1);
    leaveAt(10);
    KVLocalNotification::setLocalNotification();

    // Entry i belongs to reminder i + 2. After the first, the third-day and fourth-day texts
    // alternate.
    const char* texts[] = {"Tomorrow", "Third", "Fourth", "Third", "Fourth", "Third", "Fourth"};
    // Hours from 10:00: this time tomorrow, then noon and 18:00 of the following days.
    const int64_t hours[] = {24, 50, 80, 98, 128, 146, 176};
    std::vector<Sent> expected;
    for (int i = 0; i < 7; ++i) {
        char line[128];
        // The delay is sent in seconds with six decimals, so 24 hours read "86400.000000".
        std::snprintf(line, sizeof line, "%s|%f|0|sound:notifi.mp3", texts[i], double(hours[i] * kHour));
        expected.push_back({50, line});
    }
    EXPECT_EQ(sent, expected);
}

TEST_F(Reminders, WithoutTheSoundFileOrAMessageTheRemindersAreStillSafe)
{
    useMessages({{"notifi:nextday", "Tomorrow"}, {"notifi:thirdday", "Third"}});
    leaveAt(10);
    KVLocalNotification::setLocalNotification();
    // Reminders 4, 6 and 8 have no message and are left out rather than shown empty.
    ASSERT_EQ(sent.size(), 4u);
    // With no sound file the last field is empty but its separator stays, so every line ends in
    // "|0|".
    EXPECT_EQ(sent[0], (Sent{50, "Tomorrow|86400.000000|0|"}));
    for (const Sent& s : sent)
        EXPECT_EQ(s.text.rfind("|0|"), s.text.size() - 3) << s.text;
}

TEST_F(Reminders, RegisterAndClearSendTheirActions)
{
    KVLocalNotification::registerNotification();
    KVLocalNotification::clearLocalNotification();
    // Comparing the whole list also proves that neither call sends anything more.
    EXPECT_EQ(sent, (std::vector<Sent>{{123, ""}, {49, ""}}));
}

} // namespace
