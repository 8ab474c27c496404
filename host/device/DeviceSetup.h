#pragma once
// Installs the desktop device side as the bridge's transport, with the message boxes and the
// opener of the host that runs (SDL and the desktop's opener in a window; the script's answers
// and a log line headless), and adds its record to the state file.

#include "host/device/DesktopDevice.h"

namespace host {

// The installed device side; stays installed until uninstallDesktopDevice().
DesktopDevice& installDesktopDevice(bool headless, DeviceSettings settings = {});
void uninstallDesktopDevice();

// Whether the player has agreed to leave the game (the host then ends its run).
bool hasGameEnded();

} // namespace host
