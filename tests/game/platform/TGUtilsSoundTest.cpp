/*
 * Plays generated tones through the sound functions of TGUtils and reads the result back from the
 * audio engine by id. Music is started from a path, while an effect is first registered from its
 * path and then played by a short key. Muting and pausing show up as volume zero on sounds that
 * keep their ids, and the reverse call has to bring back the volume each one was started with.
 * Registered effects, settings and search paths outlive a test, so the fixture clears them after
 * each one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/platform/Files.h"
#include "engine/platform/Settings.h"
#include "game/platform/TGUtils.h"

namespace fs = std::filesystem;

namespace {

// A second of a quiet tone as a 16-bit mono WAV.
void writeTone(const fs::path& path)
{
    // The integers are written in the byte order of the host, which matches WAV on little-endian
    // machines. The size field counts what follows the first 8 bytes: 36 of header plus 44100 of
    // samples.
    std::ofstream out(path, std::ios::binary);
    const uint32_t rate = 22050, samples = rate, dataBytes = samples * 2;
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4); u32(36 + dataBytes); out.write("WAVEfmt ", 8); u32(16); u16(1); u16(1);
    u32(rate); u32(rate * 2); u16(2); u16(16); out.write("data", 4); u32(dataBytes);
    // A ramp from 0 to 9800 that starts again after 50 samples: 22050 / 50 = 441 cycles a second.
    for (uint32_t i = 0; i < samples; ++i) u16(uint16_t((i % 50) * 200));
}

class SoundLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("sound-layer-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "sound");
        writeTone(dir / "sound/bgm.wav");
        writeTone(dir / "sound/click.wav");
        // The settings are reset after the writable path has moved to an empty folder, so that a
        // mute stored elsewhere doesn't reach this test.
        engine::Files::getInstance().setWritablePath((dir / "data").string());
        engine::Settings::resetInstance();
        engine::Files::getInstance().addSearchPath(dir.string(), true);
    }
    void TearDown() override
    {
        // Sounds are stopped and effects dropped before the search path and the files behind them
        // go away.
        engine::Audio::getInstance().stopAll();
        TGUtils::stopBackgroundMusic();
        TGUtils::clearAllEffectExcept({});
        engine::Files::getInstance().removeSearchPath(dir.string());
        engine::Settings::resetInstance();
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(SoundLayer, MutingMusicWhilePlayingSilencesItAndUnmutingRestoresItsVolume)
{
    const int id = TGUtils::playBackgroundMusic("sound/bgm.wav", 0.7f);
    ASSERT_NE(id, -1);
    // Asking for the music that is already playing returns the running id instead of starting it a
    // second time.
    EXPECT_EQ(TGUtils::playBackgroundMusic("sound/bgm.wav", 0.7f), id); // already the music
    TGUtils::setIsBGMusicMute(true);
    // The sound goes on under its id at volume zero, so the 0.7 has to be remembered apart from
    // the engine's current volume. The mute is also stored in the settings, as the integer 1.
    EXPECT_EQ(engine::Audio::getInstance().getVolume(id), 0.0f);
    EXPECT_EQ(engine::Settings::getInstance().getIntegerForKey("isBGMusicMute"), 1);
    TGUtils::setIsBGMusicMute(false);
    EXPECT_FLOAT_EQ(engine::Audio::getInstance().getVolume(id), 0.7f);
}

TEST_F(SoundLayer, MutedEffectsStillPlayButInaudibly)
{
    // The key is the file name without folder and extension: "sound/click.wav" is played as
    // "click".
    TGUtils::addEffect("sound/click.wav");
    TGUtils::addEffect("sound/missing.wav"); // logged, not registered
    EXPECT_EQ(TGUtils::getEffectKeys(), (std::vector<std::string>{"click"}));
    EXPECT_EQ(TGUtils::playEffect("missing"), -1);

    TGUtils::setIsEffectMute(true);
    // Started while muted: the 1.0 asked for is kept aside and takes effect on unmuting.
    const int id = TGUtils::playEffect("click", false, 1.0f);
    ASSERT_NE(id, -1);
    EXPECT_TRUE(TGUtils::isEffectPlayingOrPaused(id));
    EXPECT_EQ(engine::Audio::getInstance().getVolume(id), 0.0f);
    TGUtils::setIsEffectMute(false);
    EXPECT_EQ(engine::Audio::getInstance().getVolume(id), 1.0f);
}

TEST_F(SoundLayer, StopAllEffectsKeepsTheMusicAndTheGivenIds)
{
    TGUtils::addEffect("sound/click.wav");
    const int music = TGUtils::playBackgroundMusic("sound/bgm.wav", 1.0f);
    const int kept = TGUtils::playEffect("click");
    // Playing one effect twice gives two ids, which can be stopped separately.
    const int stopped = TGUtils::playEffect("click");
    TGUtils::stopAllEffectExcept({kept});
    // The query takes any audio id, the music's included.
    EXPECT_TRUE(TGUtils::isEffectPlayingOrPaused(music));
    EXPECT_TRUE(TGUtils::isEffectPlayingOrPaused(kept));
    EXPECT_FALSE(TGUtils::isEffectPlayingOrPaused(stopped));

    // Pausing is checked by volume: music and effect both fall to zero, and resuming brings both
    // back to 1.
    TGUtils::pauseGameSound();
    EXPECT_EQ(engine::Audio::getInstance().getVolume(music), 0.0f);
    EXPECT_EQ(engine::Audio::getInstance().getVolume(kept), 0.0f);
    TGUtils::resumeGameSound();
    EXPECT_EQ(engine::Audio::getInstance().getVolume(music), 1.0f);
    EXPECT_EQ(engine::Audio::getInstance().getVolume(kept), 1.0f);

    // An empty list keeps nothing. The key disappears and the engine unloads the file, which it
    // knows by its full path rather than by the key.
    TGUtils::clearAllEffectExcept({});
    EXPECT_TRUE(TGUtils::getEffectKeys().empty());
    EXPECT_FALSE(engine::Audio::getInstance().isLoaded("sound/click.wav"));
}

} // namespace
