/*
 * Works out when each of the seven reminders is due and sends each as one text action over the
 * TGUtils bridge. Delays are counted from one local-time reading, whose remainder modulo a day is
 * the time of day. Nothing is stored here, and scheduling does not cancel earlier reminders; that
 * takes clearLocalNotification().
 */
#include "game/platform/KVLocalNotification.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "engine/base/Log.h"
#include "game/data/ConfigDataTemplate.h"
#include "game/data/MessageTemplate.h"
#include "game/platform/TGUtils.h"

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kSixAm = 21600;
constexpr int64_t kNoon = 43200;
constexpr int64_t kSixPm = 64800;
constexpr int64_t kTenPm = 79200;

constexpr int kActionClear = 49;
constexpr int kActionSchedule = 50;
constexpr int kActionRegister = 123;

const char* messageKey(int n)
{
    if (n == 2)
        return "notifi:nextday";
    // The same odd and even split picks the hour in getNotificationDelay(): 3, 5 and 7 come at
    // noon, 4, 6 and 8 at 18:00.
    return (n == 3 || n == 5 || n == 7) ? "notifi:thirdday" : "notifi:fourthday";
}

// Reminder 2 comes at 22:00 today when the player leaves early enough, else this time
// tomorrow, and at 22:00 tomorrow when it is late already.
int64_t nextDayDelay(int64_t s)
{
    if (s <= kSixAm)
        return kTenPm - s;
    if (s < kTenPm)
        return kDay;
    // At 23:00, s is 82800 and the delay 82800, 23 hours on.
    return kDay + kTenPm - s;
}

} // namespace

void KVLocalNotification::registerNotification() { TGUtils::callaction_void(kActionRegister, ""); }

void KVLocalNotification::clearLocalNotification() { TGUtils::callaction_void(kActionClear, ""); }

void KVLocalNotification::setLocalNotification()
{
    // Read once, so that all delays count from the same moment.
    const int64_t localTime = getLocalTime();
    const std::string sound = getNotificationSound();
    for (int n = kFirstReminder; n <= kLastReminder; ++n) {
        const std::string text = getNotificationMessage(n);
        // A reminder without words would show the player an empty notification.
        if (text.empty()) {
            engine::Log::debug("TGUtils", "%s: %s %d", "setLocalNotification", "no message for reminder", n);
            continue;
        }
        char delay[64];
        std::snprintf(delay, sizeof delay, "%f", double(getNotificationDelay(localTime, n)));
        // Fields are separated by "|", as in "text|82800.000000|0|sound:notifi.mp3"; the last is
        // empty without a sound.
        TGUtils::callaction_void(kActionSchedule, text + "|" + delay + "|0|" + sound);
    }
}

int64_t KVLocalNotification::getLocalTime()
{
    const time_t now = time_t(TGUtils::millisecond() / 1000);
    std::tm fields{};
    // At UTC+2, moment 0 has the fields 02:00 and gives 7200.
    if (!localtime_r(&now, &fields))
        return int64_t(now);
    // timegm reads the fields as universal time without touching the time-zone setting.
    return int64_t(timegm(&fields));
}

float KVLocalNotification::getNotificationDelay(int64_t localTime, int n)
{
    // The second modulo keeps times before 1970 in 0..86399: -3600 becomes 82800.
    const int64_t s = ((localTime % kDay) + kDay) % kDay;
    if (n == 2)
        return float(nextDayDelay(s));
    const int64_t hour = (n == 3 || n == 5 || n == 7) ? kNoon : kSixPm;
    // Rest of today, whole days between, then the hour: reminder 3 at 10:00 gives 50400 + 86400 +
    // 43200 = 180000, noon in two days.
    int64_t delay = (kDay - s) + int64_t(n - 2) * kDay + hour;
    if (s <= kSixAm)
        delay -= kDay;
    // Delays stay below 2^24, so float holds the seconds exactly.
    return float(delay);
}

std::string KVLocalNotification::getNotificationMessage(int n)
{
    const MessageTemplate* message = ConfigDataTemplate<MessageTemplate>::Tem(messageKey(n));
    if (!message)
        return "";
    if (message->text.find("|||") == std::string::npos)
        return message->text;
    const std::vector<std::string> alternatives = TGUtils::split(message->text, "|||");
    return alternatives[size_t(TGUtils::randomInt(int(alternatives.size())))];
}

std::string KVLocalNotification::getNotificationSound()
{
    return TGUtils::fileExists("sound/notifi.mp3") ? "sound:notifi.mp3" : "";
}
