#pragma once
// The device side on a desktop: serves the bridge's numbered actions the way a player expects on
// a computer. Addresses open with the desktop's opener (an argument vector, never a shell),
// message boxes come from the host (SDL in a window, the script's `answer N` headless), the album
// is a folder under the user's pictures folder, reminders are kept in a list. Everything received
// is recorded for the state file.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/platform/BridgeTransport.h"

namespace host {

struct ReceivedAction {
    int id;
    std::string text;
};

struct Reminder {
    std::string message;
    double delaySeconds;
    bool flag;
    std::string sound;
};

class DesktopDevice final : public BridgeTransport {
public:
    static constexpr size_t kRecordedActions = 50;
    static constexpr const char* kAlbumName = "Frostlocks";

    // Shows a message box and returns the chosen button, 1-based.
    using MessageBox = std::function<int(const std::string& title, const std::string& text,
                                         const std::vector<std::string>& buttons)>;
    // Starts a program with an argument vector; false when it could not be started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    DesktopDevice(MessageBox messageBox, Launcher launcher);

    void actionVoid(int actionId, const std::string& text) override;
    void actionVoidCallback(int actionId, int value, const std::string& text) override;
    std::string actionRetString(int actionId, const std::string& text) override;

    const std::deque<ReceivedAction>& getReceived() const { return _received; }
    const std::vector<Reminder>& getReminders() const { return _reminders; }

    // The opener's argument vector for an address; none (and a log line) when the address is
    // not http, https, mailto or market.
    static std::optional<std::vector<std::string>> openerCommand(const std::string& address);
    // "address|subject|body|attachment" (trailing fields optional) as a mailto: address.
    static std::string mailtoAddress(const std::string& fields);
    // The album folder under the user's pictures folder, created with permissions 0755.
    static std::string albumFolder();
    // A temporary folder of the app's own, ending with "/".
    static std::string temporaryFolder();

    // Launches with posix_spawnp (no shell); the launcher the window host uses.
    static bool spawnDetached(const std::vector<std::string>& argv);

private:
    void record(int actionId, const std::string& text);
    void open(const std::string& address);
    void answerLater(int actionId, int code, const std::string& text);

    MessageBox _messageBox;
    Launcher _launcher;
    std::deque<ReceivedAction> _received;
    std::vector<Reminder> _reminders;
};

} // namespace host
