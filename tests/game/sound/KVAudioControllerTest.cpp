/*
 * Plays sounds through two controllers on one SoundStage: one reads the game's catalogue, the
 * other a small fixture catalogue with the modes, delays and durations wanted here. A typical test
 * writes tones for a key's files, calls play(), advances time with stage.run(), then compares the
 * returned id, the key's ConParam and what the stage reports as playing or audible. The tone
 * lengths and run times are chosen together, so changing one can move a check to the other side of
 * a sound's end. Catalogues, Common::sound and the background music id are reached statically,
 * outside the fixture object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "SoundStage.h"
#include "engine/base/Log.h"
#include "game/data/Common.h"
#include "game/data/KVAudioControllerT.h"
#include "game/data/SoundTemplate.h"

namespace {

using Sounds = ConfigDataTemplate<SoundTemplate>;
using Controller = KVAudioControllerT<SoundTemplate>;

// A small catalogue of its own for the play modes and timers the game's catalogue does not use.
struct FixtureSound {
    // row() fills this struct by position, so the order of the fields must match the braces there.
    std::string key;
    std::string files;
    std::string playMode;
    float duration = 0.0f;
    float delay = 0.0f;
    bool loop = false;
    std::string blockKeys;
    float volume = 1.0f;

    static void InitData()
    {
        // When beginBuild() answers false the rows are not inserted.
        if (!ConfigDataTemplate<FixtureSound>::beginBuild())
            return;
        const std::string three = "sound/one.wav:sound/two.wav:sound/three.wav";
        row("T:order", three, "Order");
        row("T:norepeat", three, "NoRepetitionRandom");
        row("T:random", three, "Random");
        row("T:single", "sound/one.wav", "NoRepetitionRandom");
        // The two numbers are duration, then delay: this row has no timed stop and starts 2 s
        // after play(). "T:laterShort" combines both.
        row("T:later", "sound/long.wav", "", 0.0f, 2.0f);
        row("T:short", "sound/long.wav", "", 1.5f, 0.0f);
        row("T:laterShort", "sound/long.wav", "", 1.5f, 2.0f);
    }

    static void row(const char* key, const std::string& files, const char* playMode, float duration = 0.0f,
                    float delay = 0.0f)
    {
        ConfigDataTemplate<FixtureSound>::insert({key, files, playMode, duration, delay, false, "", 1.0f});
    }
};
using FixtureController = KVAudioControllerT<FixtureSound>;

// The stage is declared before the controllers, so it is constructed first and destroyed last. A
// controller therefore has a live stage for its whole lifetime.
class SoundController : public ::testing::Test {
protected:
    // The controllers go first, while the stage and the catalogues they were playing from still
    // exist; only then are both catalogues released.
    void TearDown() override
    {
        controller.reset();
        fixtureController.reset();
        Sounds::Release();
        ConfigDataTemplate<FixtureSound>::Release();
    }

    // Puts a tone at every file of the key.
    void putTones(const std::string& key, double seconds)
    {
        // The record is dereferenced without a check, so the key must exist in the game's
        // catalogue. Several files in one record are separated by colons.
        for (const std::string& file : TGUtils::split(Sounds::Tem(key)->files, ":"))
            stage.putTone(file, seconds);
    }

    SoundStage stage;
    std::unique_ptr<Controller> controller = std::make_unique<Controller>();
    std::unique_ptr<FixtureController> fixtureController = std::make_unique<FixtureController>();
};

TEST_F(SoundController, TheCatalogueHasEveryGroupAndItsBlockKeysExist)
{
    const std::pair<const char*, size_t> groups[] = {
        {"Common", 18}, {"BGM", 3}, {"P001", 1}, {"P002", 6}, {"P003", 31},
    };
    // The sum of the group sizes, 18 + 3 + 1 + 6 + 31 = 59, must equal the whole catalogue, so a
    // record added under a sixth group fails here even if the five listed counts still hold.
    size_t total = 0;
    for (const auto& [group, count] : groups) {
        EXPECT_EQ(Sounds::Lis(group).size(), count) << group;
        total += count;
    }
    EXPECT_EQ(Sounds::mapdata.size(), total);
    for (const auto& [key, record] : Sounds::mapdata) {
        EXPECT_EQ(record.playMode, "NoRepetitionRandom") << key;
        // Block keys are separated by commas. An empty piece is accepted, which covers a record
        // that blocks on nothing; any other piece has to name an existing record, so a misspelt
        // key is caught.
        for (const std::string& blockKey : TGUtils::split(record.blockKeys, ","))
            EXPECT_TRUE(blockKey.empty() || Sounds::isExist(blockKey)) << key << " blocks on " << blockKey;
    }
    EXPECT_EQ(Sounds::Tem("P002:welcome")->files, "sound/welcome01.mp3:sound/welcome02.mp3:sound/welcome03.mp3");
    EXPECT_EQ(TGUtils::split(Sounds::Tem("P003:tip04")->files, ":").size(), 6u);
    // The number in a key need not be the number in its file name: level013 plays level018.mp3.
    // Files must be looked up through the record, not built from the key.
    EXPECT_EQ(Sounds::Tem("P003:level013")->files, "sound/level018.mp3");
}

TEST_F(SoundController, WelcomeNeverRepeatsAFileAndWaitsForItsPreviousStart)
{
    putTones("P002:welcome", 0.5);
    std::string previous;
    std::set<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        const int id = controller->play("P002:welcome");
        ASSERT_NE(id, -1) << i;
        // The effect key is the file name without folder and extension, such as "welcome01". It
        // tells which of the three files this play picked.
        const std::string effectKey = controller->findConParam("P002:welcome")->effectKey;
        EXPECT_NE(effectKey, previous) << i;
        previous = effectKey;
        seen.insert(effectKey);

        // The tone lasts 0.5 s. At 0.25 s it still sounds, so a second play is refused and the
        // count stays at one; 0.3 s later, at 0.55 s, it has ended and the next round can start.
        stage.run(0.25);
        EXPECT_EQ(controller->play("P002:welcome"), -1) << "started over its previous start";
        EXPECT_EQ(stage.audio().getPlayingCount(), 1);
        stage.run(0.3);
        EXPECT_FALSE(stage.audio().exists(id));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"welcome01", "welcome02", "welcome03"}));
}

TEST_F(SoundController, TheTipKeepsModelAndResultVoicesSilentUntilItEnds)
{
    putTones("P003:tip04", 1.0);
    putTones("P003:model00", 0.3);
    putTones("P003:result02", 0.3);
    ASSERT_NE(controller->play("P003:tip04"), -1);
    stage.run(0.5);
    EXPECT_EQ(controller->play("P003:model00"), -1);
    EXPECT_EQ(controller->play("P003:result02"), -1);
    EXPECT_EQ(stage.audio().getPlayingCount(), 1);

    // Now 1.1 s have passed and the 1.0 s tip is over. Both voices then start together, which also
    // shows that these two do not block each other.
    stage.run(0.6);
    EXPECT_EQ(stage.audio().getPlayingCount(), 0);
    EXPECT_NE(controller->play("P003:model00"), -1);
    EXPECT_NE(controller->play("P003:result02"), -1);
    EXPECT_EQ(stage.audio().getPlayingCount(), 2);
}

TEST_F(SoundController, ATimedStopOfABlockingKeyBlocksEvenAfterItsSoundEnded)
{
    // tip04 told to stop after 1 s blocks for that whole second, even when its file is shorter.
    putTones("P003:tip04", 0.2);
    putTones("P003:model01", 0.2);
    // The second argument is the duration. The file is silent after 0.2 s, yet at 0.5 s model01 is
    // still refused; at 1.2 s the 1 s stop has passed and it may play.
    ASSERT_NE(controller->play("P003:tip04", 1.0f, 0.0f, false, nullptr, 1.0f), -1);
    stage.run(0.5);
    EXPECT_EQ(controller->play("P003:model01"), -1);
    stage.run(0.7);
    EXPECT_NE(controller->play("P003:model01"), -1);
}

TEST_F(SoundController, PlayModesChooseTheNextFile)
{
    for (const char* file : {"sound/one.wav", "sound/two.wav", "sound/three.wav"})
        stage.putTone(file, 0.1);
    // Time does not advance between the plays, so they overlap. The fixture rows have no block
    // keys, and each play is expected to start. The effect key must be read right after its play,
    // because the next play of that key replaces it.
    auto draw = [&](const char* key, int times) {
        std::vector<std::string> effectKeys;
        for (int i = 0; i < times; ++i) {
            EXPECT_NE(fixtureController->play(key), -1);
            effectKeys.push_back(fixtureController->findConParam(key)->effectKey);
        }
        return effectKeys;
    };
    EXPECT_EQ(draw("T:order", 7), (std::vector<std::string>{"one", "two", "three", "one", "two", "three", "one"}));
    // With a single file there is nothing else to pick, so the mode that avoids repetition has to
    // return the same file again.
    EXPECT_EQ(draw("T:single", 3), (std::vector<std::string>{"one", "one", "one"}));

    const auto noRepeat = draw("T:norepeat", 200);
    const auto random = draw("T:random", 200);
    int noRepeatRepeats = 0, randomRepeats = 0;
    for (size_t i = 1; i < 200; ++i) {
        // Each comparison adds 0 or 1 over 199 neighbouring pairs. An even random choice among
        // three files repeats in about 66 of them, so the bound of 20 leaves wide room for chance,
        // while the mode without repetition must reach exactly 0.
        noRepeatRepeats += noRepeat[i] == noRepeat[i - 1];
        randomRepeats += random[i] == random[i - 1];
    }
    EXPECT_EQ(noRepeatRepeats, 0);
    EXPECT_GT(randomRepeats, 20); // about a third of the draws repeat
    EXPECT_EQ(std::set<std::string>(random.begin(), random.end()).size(), 3u);
    EXPECT_EQ(std::set<std::string>(noRepeat.begin(), noRepeat.end()).size(), 3u);
}

TEST_F(SoundController, ADelayedStartAnswersThePreviousIdAndIsHeardTwoSecondsLater)
{
    stage.putTone("sound/long.wav", 0.5);
    // Recording starts before play(), so the audible span is measured from the moment of the
    // request.
    ASSERT_TRUE(stage.startRecording());
    EXPECT_EQ(fixtureController->play("T:later"), -1);
    EXPECT_EQ(stage.audio().getPlayingCount(), 0);
    stage.run(3.0);
    const auto [first, last] = stage.audibleSpan();
    EXPECT_NEAR(first, 2.0, 0.15);
    EXPECT_NEAR(last, first + 0.5, 0.03);

    // The delayed start has stored its id in the ConParam by now. The next play() schedules
    // another delayed start and returns this older id, although that sound ended at about 2.5 s.
    const int started = fixtureController->findConParam("T:later")->effectId;
    ASSERT_NE(started, -1);
    EXPECT_EQ(fixtureController->play("T:later"), started);
}

TEST_F(SoundController, ADurationStopsTheSoundAfterItsTime)
{
    stage.putTone("sound/long.wav", 5.0);
    struct Case {
        const char* key;
        double start;
        double stop;
    };
    // The tone is 5 s long, so only the duration can end it this early. For "T:laterShort" the 1.5
    // s count from the delayed start, not from play(): 2.0 + 1.5 = 3.5.
    for (const Case& c : {Case{"T:short", 0.0, 1.5}, Case{"T:laterShort", 2.0, 3.5}}) {
        ASSERT_TRUE(stage.startRecording());
        fixtureController->play(c.key);
        stage.run(5.0);
        const auto [first, last] = stage.audibleSpan();
        EXPECT_NEAR(first, c.start, 0.15) << c.key;
        EXPECT_NEAR(last, c.stop, 0.2) << c.key;
        EXPECT_EQ(fixtureController->findConParam(c.key)->state, ConParam::kDone) << c.key;
        EXPECT_EQ(stage.audio().getPlayingCount(), 0) << c.key;
    }
}

TEST_F(SoundController, StopCancelsAPendingStart)
{
    stage.putTone("sound/long.wav", 0.5);
    fixtureController->play("T:later");
    // The start is due at 2 s. Stopping at 1 s and running on to 3 s passes that moment, so a
    // start that was not cancelled would show up as an effect id.
    stage.run(1.0);
    fixtureController->stop("T:later");
    stage.run(2.0);
    EXPECT_EQ(stage.audio().getPlayingCount(), 0);
    EXPECT_EQ(fixtureController->findConParam("T:later")->effectId, -1);
}

TEST_F(SoundController, StopAllExceptTheButtonKeepsClickAndMusicAndCancelsPendingStarts)
{
    for (const char* key : {"Common:button", "Common:click", "Common:star", "BGM:bgm_main"})
        putTones(key, 3.0);
    const int button = controller->play("Common:button");
    const int click = controller->play("Common:click");
    controller->playBackgroundMusic("BGM:bgm_main");
    const int music = TGUtils::getBackgroundMusicId();
    // The third argument is the delay, so star is still waiting when stopAllExcept() runs at 0.2
    // s.
    EXPECT_EQ(controller->play("Common:star", 0.0f, 1.0f, false, nullptr, 1.0f), -1);
    ASSERT_NE(button, -1);
    ASSERT_NE(click, -1);
    ASSERT_NE(music, -1);

    stage.run(0.2);
    // Music survives without being listed. The empty entry must match nothing, since click still
    // has to stop.
    controller->stopAllExcept({"Common:button", ""});
    EXPECT_TRUE(stage.audio().exists(button));
    EXPECT_TRUE(stage.audio().exists(music));
    EXPECT_FALSE(stage.audio().exists(click));
    // This ends at 1.7 s, past the star's start at 1 s but before the 3 s tones run out, so the
    // two sounds left are button and music.
    stage.run(1.5);
    EXPECT_EQ(stage.audio().getPlayingCount(), 2) << "the delayed star started after all";
    EXPECT_EQ(controller->findConParam("Common:star")->effectId, -1);
}

TEST_F(SoundController, UnknownKeysAndMissingFilesPlayNothing)
{
    std::vector<std::string> warnings;
    // The sink holds a reference to the local vector, so the previous sink must be back before
    // this test returns. An ASSERT that fails in between would return early and skip that.
    const auto previousSink = engine::Log::setSink([&](engine::LogLevel, std::string_view tag, std::string_view text) {
        if (tag == "TGUtils")
            warnings.emplace_back(text);
    });
    putTones("Common:button", 0.2);
    EXPECT_EQ(controller->play("Common:nothing"), -1);
    EXPECT_EQ(controller->findConParam("Common:nothing"), nullptr);
    controller->playBackgroundMusic("BGM:nothing");
    EXPECT_EQ(TGUtils::getBackgroundMusicId(), -1);

    // "sound/camera.mp3" was never written.
    EXPECT_EQ(controller->play("Common:camera"), -1);
    // A known key with a missing file does get a ConParam, but its id stays -1; an unknown key
    // gets none at all.
    EXPECT_EQ(controller->findConParam("Common:camera")->effectId, -1);
    EXPECT_EQ(stage.audio().getPlayingCount(), 0);
    EXPECT_NE(controller->play("Common:button"), -1);
    engine::Log::setSink(previousSink);
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "WARNING addEffect: Not found sound file: sound/camera.mp3"),
              warnings.end());
}

TEST_F(SoundController, HomeAndMainMusicShareOneLoadedFile)
{
    putTones("BGM:bgm_home", 2.0);
    controller->preload("BGM");
    // Two of the three music records name bgm_1. The count follows the records, so bgm_2 is
    // counted once even though its file could not be loaded.
    EXPECT_EQ(controller->getFileUseCount("sound/bgm_1.mp3"), 2);
    EXPECT_EQ(controller->getFileUseCount("sound/bgm_2.mp3"), 1);
    EXPECT_EQ(TGUtils::getEffectKeys(), (std::vector<std::string>{"bgm_1"})); // bgm_2 has no file

    controller->playBackgroundMusic("BGM:bgm_home");
    const int home = TGUtils::getBackgroundMusicId();
    stage.run(0.5);
    controller->playBackgroundMusic("BGM:bgm_main");
    EXPECT_EQ(TGUtils::getBackgroundMusicId(), home) << "the same file restarted";
    EXPECT_EQ(stage.audio().getLoadedFiles().size(), 1u);
    EXPECT_TRUE(stage.audio().isLoop(home));
    EXPECT_FLOAT_EQ(stage.audio().getVolume(home), 1.0f); // the record's volume
}

TEST_F(SoundController, ClearAllExceptTheButtonLeavesOnlyItsFile)
{
    for (const char* key : {"Common:button", "Common:click", "P003:tip01", "P003:level001"})
        putTones(key, 0.2);
    controller->preload("Common");
    controller->preload("P003");
    controller->play("Common:click");
    controller->play("Common:button");
    ASSERT_GT(stage.audio().getLoadedFiles().size(), 3u);

    controller->clearAllExcept({"Common:button"});
    ASSERT_EQ(stage.audio().getLoadedFiles().size(), 1u);
    EXPECT_NE(stage.audio().getLoadedFiles()[0].find("button.mp3"), std::string::npos);
    EXPECT_EQ(TGUtils::getEffectKeys(), (std::vector<std::string>{"button"}));
    EXPECT_NE(controller->findConParam("Common:button"), nullptr);
    EXPECT_EQ(controller->findConParam("Common:click"), nullptr);
    // The button's file stays loaded, but its use count drops to 0 like the others. The count
    // alone does not tell whether a file is in memory.
    EXPECT_EQ(controller->getFileUseCount("sound/button.mp3"), 0);

    // The next scene's preload brings the files back, and they play.
    controller->preload("Common");
    EXPECT_NE(controller->play("Common:click"), -1);
    EXPECT_NE(controller->play("Common:button"), -1);
}

TEST_F(SoundController, TheTimerStartsWithTheFirstPlayAndEndsWithTheController)
{
    stage.putTone("sound/long.wav", 0.5);
    const engine::Scheduler* scheduler = engine::Director::getInstance().getScheduler();
    // Kept as a plain address to look up the timer after the controller is destroyed; it must not
    // be dereferenced then.
    const void* target = fixtureController.get();
    fixtureController->preload("T");
    EXPECT_FALSE(scheduler->isScheduled(FixtureController::kTickKey, target));
    fixtureController->play("T:later");
    EXPECT_TRUE(scheduler->isScheduled(FixtureController::kTickKey, target));
    fixtureController.reset();
    EXPECT_FALSE(scheduler->isScheduled(FixtureController::kTickKey, target));
    stage.run(3.0);
    EXPECT_EQ(stage.audio().getPlayingCount(), 0);
}

TEST_F(SoundController, TheCommonControllerPreloadsTheCommonGroup)
{
    putTones("Common:button", 0.2);
    Common::loadCommonEffect();
    EXPECT_EQ(Common::sound->getFileUseCount("sound/button.mp3"), 1);
    EXPECT_NE(Common::sound->findConParam("Common:cheer"), nullptr);
    EXPECT_EQ(Common::sound->findConParam("P003:tip01"), nullptr);
    // Common::sound is not one of the fixture's controllers, so TearDown does not reset it. The
    // empty list keeps nothing, leaving no sounds behind for the next test.
    Common::sound->clearAllExcept({});
}

TEST_F(SoundController, PromotionPanelEventsPlayTheirSounds)
{
    for (const char* key : {"Common:popup", "Common:close", "Common:button"})
        putTones(key, 0.2);
    const std::pair<const char*, const char*> cases[] = {
        {"show", "Common:popup"}, {"close", "Common:close"}, {"selected", "Common:button"}, {"hidden", nullptr},
    };
    for (const auto& [text, key] : cases) {
        Common::onMoreGameEvent(text);
        const std::vector<int> playing = stage.audio().getInstanceIds();
        if (!key) {
            EXPECT_TRUE(playing.empty()) << text;
            continue;
        }
        ASSERT_EQ(playing.size(), 1u) << text;
        EXPECT_EQ(Common::sound->findConParam(key)->effectId, playing[0]) << text;
        // The tones last 0.2 s, so each has ended before the next event. That is why exactly one
        // instance is expected per case, and none for "hidden".
        stage.run(0.3);
    }
    Common::sound->clearAllExcept({});
}

} // namespace
