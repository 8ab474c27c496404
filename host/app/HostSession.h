#pragma once
// What both hosts set up before the application launches: the asset tree, the writable
// folder (and with it the settings store) and the device language. Sound starts later, once
// the host's clock is in place (the mix follows the engine clock from its first use).

#include <string>

#include "host/app/HostOptions.h"
#include "host/app/ScreenFit.h"

namespace host {

// FROSTLOCKS_ASSETS when set, otherwise the tree the build wrote (compiled in), otherwise
// "assets" next to the executable. Ends with "/".
std::string findAssetRoot(const std::string& executablePath);

// "" when everything is in place, otherwise what went wrong (the host then stops).
std::string prepareSession(const HostOptions& options, const std::string& executablePath);

// Gives the director the fit's frame: the picture's pixels, the design area it shows and where
// it sits on the screen.
void applyScreenFit(const ScreenFit& fit);

// Writes the settings store and lets go of process-wide engine state at the end of a run.
void finishSession();

} // namespace host
