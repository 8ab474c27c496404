#pragma once
// The device side on a desktop: serves the bridge's numbered actions the way a player expects on
// a computer. Addresses open with the desktop's opener (an argument vector, never a shell),
// message boxes come from the host (SDL in a window, the script's `answer N` headless), the album
// is a folder under the user's pictures folder, reminders are kept in a list. Everything received
// is recorded for the state file.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/platform/BridgeTransport.h"

namespace host {

class MoviePlayer;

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

// What a desktop has no way of knowing by itself.
struct DeviceSettings {
    // The store the app counts as installed from (the answer to the store query).
    std::string storeName = "Google";
    // Where album pictures go; "" is the user's pictures folder.
    std::string picturesFolder;
};

class DesktopDevice final : public BridgeTransport {
public:
    static constexpr size_t kRecordedActions = 50;
    static constexpr const char* kAlbumName = "Frostlocks";
    // The quit question the back key of the first scene asks; "Yes" is button 1.
    static constexpr const char* kQuitTitle = "Frostlocks";
    static constexpr const char* kQuitText = "Do you want to leave the salon?";

    // Shows a message box and returns the chosen button, 1-based; 0 when it was closed without
    // a choice (each box then takes its own default).
    using MessageBox = std::function<int(const std::string& title, const std::string& text,
                                         const std::vector<std::string>& buttons)>;
    // Starts a program with an argument vector; false when it could not be started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    DesktopDevice(MessageBox messageBox, Launcher launcher, DeviceSettings settings = {});
    ~DesktopDevice() override;

    void actionVoid(int actionId, const std::string& text) override;
    void actionVoidCallback(int actionId, int value, const std::string& text) override;
    std::string actionRetString(int actionId, const std::string& text) override;

    const std::deque<ReceivedAction>& getReceived() const { return _received; }
    const std::vector<Reminder>& getReminders() const { return _reminders; }
    // The player answered the quit question with yes and the game was told to end.
    bool hasGameEnded() const { return *_gameEnded; }

    // The opener's argument vector for an address; none (and a log line) when the address is
    // not http, https, mailto or market.
    static std::optional<std::vector<std::string>> openerCommand(const std::string& address);
    // "address|subject|body|attachment" (trailing fields optional) as a mailto: address.
    static std::string mailtoAddress(const std::string& fields);
    // The album folder under the pictures folder ("" : the user's), created with permissions
    // 0755 where missing.
    static std::string albumFolder(const std::string& picturesFolder = "");
    // The device's own text for a key the game asks for; "" for a key it does not know.
    static std::string localizedText(const std::string& key);
    // A temporary folder of the app's own, ending with "/".
    static std::string temporaryFolder();

    // Launches with posix_spawnp (no shell) and returns at once; the child is reaped when it
    // exits. The launcher the window host uses.
    static bool spawnDetached(const std::vector<std::string>& argv);

private:
    void record(int actionId, const std::string& text);
    void open(const std::string& address);
    void answerLater(int actionId, int code, const std::string& text);
    void askToQuit();

    MessageBox _messageBox;
    Launcher _launcher;
    DeviceSettings _settings;
    // Shared with the question pending for the next frame, which may outlive the device.
    std::shared_ptr<bool> _gameEnded = std::make_shared<bool>(false);
    std::deque<ReceivedAction> _received;
    std::vector<Reminder> _reminders;
    // Plays the movies of action 90 over the game.
    std::unique_ptr<MoviePlayer> _moviePlayer;
};

} // namespace host
