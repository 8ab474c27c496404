/*
 * Moves a voice through its sound by a span of mix frames and adds what it plays to a float mix. A
 * span first uses up the voice's start delay, then plays or skips the remainder. Summed voices can
 * leave [-1, 1], so clampMix belongs after the last voice has been added.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>

namespace engine {
namespace {

void addScaled(const int16_t* src, float* dst, size_t samples, float gain)
{
    for (size_t i = 0; i < samples; ++i)
        dst[i] += float(src[i]) * gain;
}

} // namespace

void advanceVoice(Voice& voice, int64_t frames, float* mix)
{
    if (voice.paused || voice.ended || frames <= 0)
        return;
    const int64_t total = voice.sound ? voice.sound->getFrameCount() : 0;
    if (total <= 0) {
        voice.ended = true;
        return;
    }
    // With startDelay 100 and a span of 256, nothing is added for 100 frames and the remaining 156
    // land from mix frame 100 on.
    const int64_t waited = std::min(voice.startDelay, frames);
    voice.startDelay -= waited;
    int64_t offset = waited;
    int64_t remaining = frames - waited;

    const bool audible = mix != nullptr && voice.volume > 0.0f;
    if (!audible) {
        if (voice.loop) {
            // Wraps without mixing: position 900 plus 300 in a sound of 1000 frames gives 200.
            voice.position = (voice.position + remaining) % total;
        } else if (voice.position + remaining >= total) {
            voice.position = total;
            voice.ended = true;
        } else {
            voice.position += remaining;
        }
        return;
    }
    const float gain = voice.volume / 32768.0f;
    while (remaining > 0) {
        // Stops at the sound's end, so a loop shorter than the span goes round several times in
        // one call.
        const int64_t n = std::min(remaining, total - voice.position);
        addScaled(&voice.sound->samples[size_t(voice.position) * kMixChannels], mix + offset * kMixChannels,
                  size_t(n) * kMixChannels, gain);
        voice.position += n;
        offset += n;
        remaining -= n;
        if (voice.position >= total) {
            if (!voice.loop) {
                voice.ended = true;
                return;
            }
            voice.position = 0;
        }
    }
}

void clampMix(float* mix, size_t samples)
{
    for (size_t i = 0; i < samples; ++i)
        mix[i] = std::clamp(mix[i], -1.0f, 1.0f);
}

} // namespace engine
