/*
 * Builds the desktop device with one of two pairs of callbacks, real message boxes and launching
 * in a window or scripted answers and a log line headless, and hands it to the bridge. A plain
 * pointer to the device stays behind, and both the state file writers and the quit query read
 * through it.
 */
#include "host/device/DeviceSetup.h"

#include <SDL.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "game/platform/TGUtils.h"
#include "host/app/HeadlessAnswers.h"
#include "host/app/StateJson.h"
#include "host/device/DesktopDevice.h"

namespace host {
namespace {

// Not an owner: the device itself is handed to the transport. Null before installing and after
// uninstalling.
DesktopDevice* g_device = nullptr;

// Button ids are 1-based positions, so with {"Yes", "No"} Yes returns 1 and No returns 2. The list
// must hold at least one button, since the first becomes the Return key's default.
int sdlMessageBox(const std::string& title, const std::string& text, const std::vector<std::string>& buttons)
{
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < buttons.size(); ++i)
        data.push_back({0, int(i + 1), buttons[i].c_str()});
    data.front().flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, title.c_str(), text.c_str(),
                                 int(data.size()), data.data(), nullptr};
    int chosen = 0;
    // SDL reports -1 for a box closed without a button, so everything below 1 becomes 0.
    if (SDL_ShowMessageBox(&box, &chosen) != 0 || chosen < 1)
        chosen = 0; // closed without a choice (or no box could be shown)
    return chosen;
}

int scriptedMessageBox(const std::string& title, const std::string&, const std::vector<std::string>& buttons)
{
    // Without a queued answer the box is closed without a choice, as a player may do.
    const std::optional<int> answer = HeadlessAnswers::getInstance().take();
    // With two buttons an answer of 5 becomes 2 and an answer of 0 becomes 1; the result is 0 only
    // when no answer was queued.
    const int chosen = answer ? std::clamp(*answer, 1, int(buttons.size())) : 0;
    engine::Log::debug("TGUtils", "%s: %s %d", "message box answered", TGUtils::printableForLog(title).c_str(),
                       chosen);
    return chosen;
}

bool loggedLaunch(const std::vector<std::string>& argv)
{
    std::string line;
    for (const auto& a : argv)
        line += (line.empty() ? "" : " ") + a;
    engine::Log::debug("TGUtils", "%s: %s", "headless, not opening", TGUtils::printableForLog(line).c_str());
    // True counts as started, so the device does not also log that the address could not be
    // opened.
    return true;
}

void writeBridge(JsonWriter& w)
{
    w.StartArray();
    for (const auto& action : g_device->getReceived()) {
        w.StartObject();
        w.Key("id");
        w.Int(action.id);
        w.Key("text");
        writeString(w, action.text);
        w.EndObject();
    }
    w.EndArray();
}

void writeReminders(JsonWriter& w)
{
    w.StartArray();
    for (const auto& reminder : g_device->getReminders()) {
        w.StartObject();
        w.Key("message");
        writeString(w, reminder.message);
        w.Key("delay");
        w.Double(reminder.delaySeconds);
        w.Key("flag");
        w.Bool(reminder.flag);
        w.Key("sound");
        writeString(w, reminder.sound);
        w.EndObject();
    }
    w.EndArray();
}

} // namespace

DesktopDevice& installDesktopDevice(bool headless, DeviceSettings settings)
{
    auto device = headless ? std::make_unique<DesktopDevice>(scriptedMessageBox, loggedLaunch, std::move(settings))
                           : std::make_unique<DesktopDevice>(sdlMessageBox, DesktopDevice::spawnDetached,
                                                             std::move(settings));
    g_device = device.get();
    BridgeTransport::install(std::move(device));
    StateJson::getInstance().setSection("bridge", writeBridge);
    StateJson::getInstance().setSection("reminders", writeReminders);
    return *g_device;
}

bool hasGameEnded() { return g_device && g_device->hasGameEnded(); }

void uninstallDesktopDevice()
{
    // The section writers use g_device without a null check, so they go before it is cleared.
    StateJson::getInstance().setSection("bridge", {});
    StateJson::getInstance().setSection("reminders", {});
    BridgeTransport::install(nullptr);
    g_device = nullptr;
}

} // namespace host
