/*
 * Checks the mixer and the sample ring frame by frame, using sounds small enough to work out by
 * hand. advanceVoice adds a voice into an interleaved stereo float buffer and moves its position;
 * clampMix then limits the finished sum. The ring is fed numbered frames, so lost or reordered
 * ones show up in the values read back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/SampleRing.h"

using engine::SoundData;
using engine::Voice;

namespace {

// Frames 1000, 2000, 3000 on the left and their negatives on the right.
SoundData threeFrames() { return SoundData{{1000, -1000, 2000, -2000, 3000, -3000}}; }

// Multiplying by 32768 undoes the mixer's scaling. It is a power of two, so these small whole
// numbers survive exactly and can be compared with EXPECT_EQ.
std::vector<float> leftOf(const std::vector<float>& mix)
{
    std::vector<float> left;
    for (size_t i = 0; i < mix.size(); i += 2)
        left.push_back(mix[i] * 32768.0f);
    return left;
}

} // namespace

TEST(Mixer, LoopsWrapAndOneShotsEndAfterTheirLastFrame)
{
    const SoundData sound = threeFrames();
    struct Case { bool loop; int64_t delay; std::vector<float> left; bool ended; int64_t position; };
    // Seven frames of a three-frame loop are two rounds plus one frame, hence position 1. A delay
    // uses up output frames first: with 5, only two frames sound and the voice is still alive at
    // position 2.
    const Case cases[] = {
        {true, 0, {1000, 2000, 3000, 1000, 2000, 3000, 1000}, false, 1},
        {false, 0, {1000, 2000, 3000, 0, 0, 0, 0}, true, 3},
        {false, 2, {0, 0, 1000, 2000, 3000, 0, 0}, true, 3},
        {false, 5, {0, 0, 0, 0, 0, 1000, 2000}, false, 2},
    };
    for (const Case& c : cases) {
        Voice v{&sound, 0, c.delay, 1.0f, c.loop};
        std::vector<float> mix(7 * 2, 0.0f);
        engine::advanceVoice(v, 7, mix.data());
        EXPECT_EQ(leftOf(mix), c.left) << "loop " << c.loop << " delay " << c.delay;
        EXPECT_EQ(mix[3], -mix[2]) << "right channel";
        EXPECT_EQ(v.ended, c.ended);
        EXPECT_EQ(v.position, c.position);

        // Moving without a mix (silent output, volume 0) lands in the same place.
        Voice quiet{&sound, 0, c.delay, 1.0f, c.loop};
        // A null buffer means advance only.
        engine::advanceVoice(quiet, 7, nullptr);
        EXPECT_EQ(quiet.position, c.position);
        EXPECT_EQ(quiet.ended, c.ended);
    }
}

TEST(Mixer, SumsAtEachVolumeAndClamps)
{
    const SoundData loud{{30000, 30000}};
    Voice a{&loud, 0, 0, 1.0f, true};
    Voice b{&loud, 0, 0, 0.5f, true};
    std::vector<float> mix(2, 0.0f);
    engine::advanceVoice(b, 1, mix.data());
    EXPECT_NEAR(mix[0], 15000.0f / 32768.0f, 1e-6);
    // The sum is now 15000 + 30000 = 45000, about 1.37 of full scale, and stays that way in the
    // float buffer until clampMix brings it to 1.
    engine::advanceVoice(a, 1, mix.data());
    engine::clampMix(mix.data(), mix.size());
    EXPECT_EQ(mix[0], 1.0f);

    Voice paused{&loud, 0, 0, 1.0f, false, true};
    std::vector<float> silent(2, 0.0f);
    engine::advanceVoice(paused, 1, silent.data());
    EXPECT_EQ(silent[0], 0.0f);
    EXPECT_EQ(paused.position, 0);
}

TEST(SampleRing, KeepsOrderAcrossTheWrapSilencesUnderrunsAndDropsTheOldest)
{
    engine::SampleRing ring(5);
    auto frames = [](int from, int count) {
        std::vector<int16_t> s;
        for (int i = from; i < from + count; ++i) {
            s.push_back(int16_t(i));
            s.push_back(int16_t(-i));
        }
        return s;
    };
    // Filled with 77 so that zeros after a short read prove that read wrote the silence itself.
    std::vector<int16_t> out(8 * 2, 77);

    ring.write(frames(1, 3).data(), 3);
    EXPECT_EQ(ring.read(out.data(), 2), 2u);
    ring.write(frames(4, 3).data(), 3); // wraps round the end of the buffer
    // Frame 3 was left over and 4 to 6 were added, so four frames are real and the other two are
    // silence counted as underrun.
    EXPECT_EQ(ring.read(out.data(), 6), 4u);
    EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 12),
              (std::vector<int16_t>{3, -3, 4, -4, 5, -5, 6, -6, 0, 0, 0, 0}));
    EXPECT_EQ(ring.getUnderrunFrames(), 2u);

    ring.write(frames(10, 4).data(), 4);
    ring.write(frames(14, 3).data(), 3); // two too many: 10 and 11 go
    EXPECT_EQ(ring.getDroppedFrames(), 2u);
    EXPECT_EQ(ring.read(out.data(), 5), 5u);
    EXPECT_EQ(out[0], 12);
    EXPECT_EQ(out[8], 16);

    // Of frames 20 to 27 only 23 to 27 fit. out[9] is the right sample of the fifth frame, hence
    // -27.
    ring.write(frames(20, 8).data(), 8); // more than fits at once: the newest five stay
    EXPECT_EQ(ring.read(out.data(), 5), 5u);
    EXPECT_EQ(out[0], 23);
    EXPECT_EQ(out[9], -27);
}
