/*
 * Picks the output and forwards the per-frame and closing calls to the engine. A WAV path takes
 * precedence over the device and its failure is an error, whereas a missing device is only logged.
 */
#include "host/app/HostAudio.h"

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"

namespace host {

std::string startAudio(bool headless, const std::string& wavPath)
{
    engine::Audio& audio = engine::Audio::getInstance();
    if (!wavPath.empty()) {
        if (!audio.recordTo(wavPath))
            return "cannot write the sound recording '" + wavPath + "'";
        return "";
    }
    if (!headless && !audio.openDeviceOutput())
        engine::Log::warn("Host", "no sound device: playing silently");
    return "";
}

void updateAudio() { engine::Audio::getInstance().update(); }

void stopAudio() { engine::Audio::getInstance().end(); }

} // namespace host
