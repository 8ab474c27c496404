#pragma once
// Reminders over the week after the player leaves: seven notifications, numbered 2..8, the n-th
// on the (n-1)-th day after today (a day earlier when the player leaves before 06:00). The
// device side shows them; coming back cancels them all.

#include <cstdint>
#include <string>

class KVLocalNotification {
public:
    static constexpr int kFirstReminder = 2;
    static constexpr int kLastReminder = 8;

    // Asks the device side for permission to show notifications.
    static void registerNotification();
    // Schedules reminders 2..8 in this order.
    static void setLocalNotification();
    // Cancels every scheduled reminder.
    static void clearLocalNotification();

    // The engine clock's moment in local time, written as seconds since 1970 as if local time
    // were universal time (so that modulo a day it is the local time of day).
    static int64_t getLocalTime();
    // Seconds from the local time until reminder n is due.
    static float getNotificationDelay(int64_t localTime, int n);
    // The text of reminder n: one of its message's "|||" alternatives at random; "" when the
    // message table has no message for it.
    static std::string getNotificationMessage(int n);
    // "sound:notifi.mp3" when the game has that sound, else "".
    static std::string getNotificationSound();
};
