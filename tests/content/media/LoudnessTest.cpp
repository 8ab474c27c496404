// Bringing a sound to a loudness: the finished sound sits at the target even where its peaks had
// to be bent under the limit, and silence stays silent.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/media/Synth.h"

namespace {

float highestPeak(const media::Samples& samples)
{
    float peak = 0.0f;
    for (const float s : samples)
        peak = std::max(peak, std::abs(s));
    return peak;
}

TEST(Loudness, TheFinishedSoundSitsAtTheTargetUnderItsPeakLimit)
{
    struct Case {
        const char* what;
        double spikeEvery; // seconds between short loud clicks over a quiet tone; 0: the tone alone
        double targetDb;
        float peakLimit;
    };
    const Case cases[] = {
        {"a steady tone, nothing to bend", 0.0, -17.0, 0.89f},
        {"speech-like clicks far above the tone", 0.05, -17.0, 0.89f},
        {"music under a low limit", 0.1, -25.0, 0.7f},
        {"a tight limit takes most of the peaks", 0.02, -17.0, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        media::Samples sound(media::kSampleRate);
        for (size_t i = 0; i < sound.size(); ++i) {
            const double t = double(i) / media::kSampleRate;
            sound[i] = float(0.01 * std::sin(2.0 * M_PI * 220.0 * t));
            if (c.spikeEvery > 0.0 && std::fmod(t, c.spikeEvery) < 0.0005)
                sound[i] += 0.9f;
        }
        const float crest = highestPeak(sound) / float(std::pow(10.0, media::rmsDb(sound) / 20.0));
        media::normalizeLoudness(sound, c.targetDb, c.peakLimit);
        if (c.spikeEvery > 0.0) { // the case is only worth its name if the peaks had to be bent
            EXPECT_GT(crest * std::pow(10.0, c.targetDb / 20.0), 0.8 * c.peakLimit);
        }
        EXPECT_NEAR(media::rmsDb(sound), c.targetDb, 0.05);
        EXPECT_LE(highestPeak(sound), c.peakLimit);
    }
}

TEST(Loudness, SilenceStaysSilent)
{
    media::Samples silence(1000, 0.0f);
    media::normalizeLoudness(silence, -17.0, 0.89f);
    EXPECT_EQ(highestPeak(silence), 0.0f);
    media::Samples nothing;
    media::normalizeLoudness(nothing, -17.0, 0.89f);
    EXPECT_TRUE(nothing.empty());
}

} // namespace
