/*
 * Plays the mix through an SDL device that pulls from a ring. The engine asks getFramesWanted how
 * much to mix and passes the result to write, which converts it to 16 bits and queues it; SDL's
 * audio thread calls fill to take it out. The ring is the only state both threads use, and it does
 * its own locking. The device starts once the first latency target is queued.
 */
#include "engine/audio/SdlAudioOutput.h"

#include <SDL.h>

#include <type_traits>

#include "engine/audio/SampleConvert.h"
#include "engine/audio/SoundData.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// SDL's device format record, taken from the opening call and named by what it is.
template <typename R, typename A, typename B, typename C, typename D, typename E>
D obtainedFormatOf(R (*)(A, B, C, D, E));
using DeviceFormat = std::remove_pointer_t<decltype(obtainedFormatOf(&SDL_OpenAudioDevice))>;

} // namespace

SdlAudioOutput::SdlAudioOutput() : _ring(kRingFrames) {}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warn("Audio", "no audio system (%s); playing silently", SDL_GetError());
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput());
    DeviceFormat want{};
    want.freq = kMixRate;
    want.format = AUDIO_S16SYS;
    want.channels = kMixChannels;
    want.samples = uint16_t(kDeviceFrames);
    want.callback = [](void* self, Uint8* stream, int bytes) { fill(self, stream, bytes); };
    // SDL keeps this raw pointer for its callback, so the object must stay at this address until
    // the device is closed.
    want.userdata = output.get();
    DeviceFormat got{};
    // No changes allowed: SDL converts to whatever the device really plays.
    output->_device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (output->_device == 0) {
        Log::warn("Audio", "no audio device (%s); playing silently", SDL_GetError());
        // Balances the init above. The destructor leaves the subsystem alone when _device is 0, so
        // it is not released twice.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The device stays paused (silent) until write() has queued the latency target.
    Log::info("Audio", "audio device open (%s)", SDL_GetCurrentAudioDriver());
    return output;
}

SdlAudioOutput::~SdlAudioOutput()
{
    if (_device != 0) {
        // Closing comes before the members are destroyed, because the callback reads _ring until
        // the device is closed.
        SDL_CloseAudioDevice(_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// Runs on SDL's audio thread. The ring fills up any shortage with silence, so the whole stream is
// written each time.
void SdlAudioOutput::fill(void* self, uint8_t* stream, int bytes)
{
    auto* output = static_cast<SdlAudioOutput*>(self);
    // A stereo frame is 4 bytes, so a request of 2048 bytes is 512 frames.
    const size_t frames = size_t(bytes) / (sizeof(int16_t) * kMixChannels);
    output->_ring.read(reinterpret_cast<int16_t*>(stream), frames);
}

size_t SdlAudioOutput::getFramesWanted() const
{
    const size_t buffered = _ring.getBufferedFrames();
    // The target is 4096 frames: with 3000 buffered this asks for 1096, and with the target
    // reached or passed it asks for 0.
    return buffered < kTargetFrames ? kTargetFrames - buffered : 0;
}

void SdlAudioOutput::write(const float* samples, size_t frames)
{
    constexpr size_t kBlockFrames = 512;
    int16_t block[kBlockFrames * kMixChannels];
    while (frames > 0) {
        const size_t n = frames < kBlockFrames ? frames : kBlockFrames;
        floatsToInt16(samples, block, n * kMixChannels);
        _ring.write(block, n);
        samples += n * kMixChannels;
        frames -= n;
    }
    // Happens once. A later shortage does not pause the device again; it plays silence until write
    // catches up.
    if (!_playing && _ring.getBufferedFrames() >= kTargetFrames) {
        SDL_PauseAudioDevice(_device, 0);
        _playing = true;
    }
}

} // namespace engine
