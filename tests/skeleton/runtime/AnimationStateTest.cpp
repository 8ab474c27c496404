/*
 * Plays the fixture's animations on a small rig and checks the resulting bones, slots and events.
 * A test sets or queues entries on a track, then steps time forward; a step advances the state,
 * resets the bones, applies the animations and computes the world transforms. Bone angles
 * therefore show the pose after the last step, not a sum over steps. Where order or number of
 * events matters, a listener records them as they are reported.
 */
#include <gtest/gtest.h>

#include "RuntimeFixture.h"
#include "skeleton/Animation.h"

using skeleton::EventType;
using skeleton::TrackEntry;

namespace {

// The strings are copies, so a record can still be read after its entry has been disposed of.
struct Heard {
    std::string animation;
    EventType type;
    std::string event;
    std::string text;
};

void listen(fixture::Rig& rig, std::vector<Heard>& heard)
{
    // The vector is captured by reference and has to be alive whenever the rig reports an event.
    rig.state.listener = [&heard](TrackEntry* entry, EventType type, const skeleton::Event* event, int) {
        // Only key events bring event data; for the others the pointer is null and both texts stay
        // empty.
        heard.push_back({entry->getAnimation()->getName(), type, event ? event->data->name : "",
                         event ? event->stringValue : ""});
    };
}

int count(const std::vector<Heard>& heard, const std::string& animation, EventType type)
{
    return int(std::count_if(heard.begin(), heard.end(),
                             [&](const Heard& h) { return h.animation == animation && h.type == type; }));
}

} // namespace

TEST(AnimationState, KeysInterpolateAndLoopsWrap)
{
    fixture::Rig rig;
    ASSERT_TRUE(rig.state.setAnimation(0, "spin", true));
    rig.step(0.25f);
    // A quarter of the one-second turn to 90 degrees.
    EXPECT_NEAR(rig.bone("arm").rotation, 22.5f, 1e-3);
    rig.step(1.0f); // 1.25 s: the second loop's quarter
    EXPECT_NEAR(rig.bone("arm").rotation, 22.5f, 1e-3);
    // The hand has no rotation of its own here, so its world angle is the one it inherits from the
    // arm.
    EXPECT_NEAR(rig.bone("hand").getWorldRotationX(), 22.5f, 1e-3);
}

TEST(AnimationState, CurvesEaseBetweenKeys)
{
    skeleton::Curve stepped{skeleton::Curve::Kind::Stepped};
    // A stepped curve holds the first key's value right up to the next key.
    EXPECT_FLOAT_EQ(stepped.apply(0.9f), 0);
    // Control points (0.5, 0) and (1, 1) pull the curve below the diagonal, so it lags in the
    // middle and still reaches 1 at the end.
    skeleton::Curve easeIn{skeleton::Curve::Kind::Bezier, 0.5f, 0, 1, 1};
    EXPECT_LT(easeIn.apply(0.5f), 0.5f);
    EXPECT_NEAR(easeIn.apply(1), 1, 1e-4);
    // Control points at one and two thirds of the diagonal turn the Bezier into a straight line,
    // so output has to equal input.
    skeleton::Curve linear{skeleton::Curve::Kind::Bezier, 1 / 3.0f, 1 / 3.0f, 2 / 3.0f, 2 / 3.0f};
    EXPECT_NEAR(linear.apply(0.3f), 0.3f, 1e-4);
}

TEST(AnimationState, MixingWeighsTheOldPoseLessAsTheMixGoesOn)
{
    fixture::Rig rig;
    ASSERT_TRUE(rig.mixes.setMix("spin", "hold", 0.5f));
    rig.state.setAnimation(0, "spin", true);
    rig.step(0.5f); // spin at 45
    rig.state.setAnimation(0, "hold", true);
    rig.step(0.25f);
    // Half way through the mix: spin has moved on to 67.5, hold is 40.
    EXPECT_NEAR(rig.bone("arm").rotation, (67.5f + 40) / 2, 1e-3);
    rig.step(0.25f);
    EXPECT_NEAR(rig.bone("arm").rotation, 40, 1e-3);
    // With the full 0.5 s of mix time used up, the old entry is let go and no longer affects the
    // pose.
    EXPECT_EQ(rig.state.getCurrent(0)->mixingFrom, nullptr);
}

TEST(AnimationState, WithoutAMixTheNewAnimationTakesOverAtOnce)
{
    fixture::Rig rig;
    rig.state.setAnimation(0, "spin", true);
    rig.step(0.5f);
    rig.state.setAnimation(0, "hold", true);
    rig.step(0.01f);
    // Even a step of 0.01 s shows the new pose in full, as no mix time was set for this pair.
    EXPECT_NEAR(rig.bone("arm").rotation, 40, 1e-3);
}

TEST(AnimationState, QueuedEntriesStartWhenThePreviousEnds)
{
    fixture::Rig rig;
    std::vector<Heard> heard;
    listen(rig, heard);
    rig.state.setAnimation(0, "spin", false);
    TrackEntry* queued = rig.state.addAnimation(0, "hold", true, 0);
    ASSERT_TRUE(queued);
    // A delay of 0 means "after the previous entry", and is turned into that entry's length, here
    // 1 s.
    EXPECT_FLOAT_EQ(queued->delay, 1.0f);
    rig.step(0.9f);
    EXPECT_EQ(rig.state.getCurrent(0)->getAnimation()->getName(), "spin");
    rig.step(0.2f);
    // Adds no time but runs the state once more before the closing events are counted.
    rig.step(0.0f);
    EXPECT_EQ(rig.state.getCurrent(0)->getAnimation()->getName(), "hold");
    // The steps add up to 1.1 s, and the 0.1 s beyond the end of spin is carried into hold instead
    // of being lost.
    EXPECT_NEAR(rig.state.getCurrent(0)->getTrackTime(), 0.1f, 1e-4);
    EXPECT_EQ(count(heard, "spin", EventType::Complete), 1);
    EXPECT_EQ(count(heard, "spin", EventType::End), 1);
    EXPECT_EQ(count(heard, "spin", EventType::Dispose), 1);
    EXPECT_EQ(count(heard, "hold", EventType::Start), 1);
    // An entry that has played to its end is not interrupted, unlike one replaced while it runs,
    // as in the next test.
    EXPECT_EQ(count(heard, "spin", EventType::Interrupt), 0);
}

TEST(AnimationState, ReplacingAnEntryDisposesOfItsQueue)
{
    fixture::Rig rig;
    std::vector<Heard> heard;
    listen(rig, heard);
    rig.state.setAnimation(0, "spin", true);
    rig.state.addAnimation(0, "hold", false, 2);
    rig.state.setAnimation(0, "events", false);
    EXPECT_EQ(count(heard, "spin", EventType::Interrupt), 1);
    // The queued entry never started, so it is disposed of without a Start.
    EXPECT_EQ(count(heard, "hold", EventType::Dispose), 1);
    EXPECT_EQ(count(heard, "hold", EventType::Start), 0);
    rig.state.clearTrack(0);
    EXPECT_EQ(rig.state.getCurrent(0), nullptr);
    // Clearing the track ends the running entry at once, without waiting for another step.
    EXPECT_EQ(count(heard, "events", EventType::End), 1);
}

TEST(AnimationState, KeyEventsFireOncePerPassWithTheirValues)
{
    fixture::Rig rig;
    std::vector<Heard> heard;
    listen(rig, heard);
    rig.state.setAnimation(0, "events", true);
    rig.step(0.4f);
    EXPECT_EQ(count(heard, "events", EventType::Event), 0);
    rig.step(0.2f);
    // Both keys sit at 0.5 s and the time is now 0.6 s, so they fire in the same step.
    ASSERT_EQ(count(heard, "events", EventType::Event), 2);
    const auto say = std::find_if(heard.begin(), heard.end(), [](const Heard& h) { return h.event == "say"; });
    // The text on the key replaces the default from the event's definition.
    EXPECT_EQ(say->text, "hi");
    rig.step(0.1f);
    // At 0.7 s the keys lie behind, and they must not fire again in the same loop.
    EXPECT_EQ(count(heard, "events", EventType::Event), 2);
    rig.step(0.9f); // 1.6 s: past the second loop's key
    EXPECT_EQ(count(heard, "events", EventType::Event), 4);
    // The step from 0.7 s to 1.6 s crosses the loop end at 1 s once and then the keys at 1.5 s,
    // hence one Complete and two more events.
    EXPECT_EQ(count(heard, "events", EventType::Complete), 1);
}

TEST(AnimationState, ListenersMayStartAnimations)
{
    fixture::Rig rig;
    rig.state.listener = [&rig](TrackEntry* entry, EventType type, const skeleton::Event*, int) {
        // Runs in the middle of a step, so the state has to cope with its current entry being
        // replaced while it is still reporting on it.
        if (type == EventType::Complete && entry->getAnimation()->getName() == "spin")
            rig.state.setAnimation(0, "hold", true);
    };
    rig.state.setAnimation(0, "spin", false);
    rig.step(1.1f);
    EXPECT_EQ(rig.state.getCurrent(0)->getAnimation()->getName(), "hold");
    rig.step(0.1f);
    EXPECT_NEAR(rig.bone("arm").rotation, 40, 1e-3);
}

TEST(AnimationState, TimeScalesSlowDownAndReverse)
{
    fixture::Rig rig;
    rig.state.timeScale = 0.5f;
    TrackEntry* entry = rig.state.setAnimation(0, "spin", false);
    rig.step(1.0f);
    // One second at half speed is 0.5 s on the track, half of 90 degrees.
    EXPECT_NEAR(rig.bone("arm").rotation, 45, 1e-3);
    rig.state.timeScale = -1;
    rig.step(0.25f);
    // Going backwards from 0.5 s by 0.25 s gives a quarter of the turn.
    EXPECT_NEAR(rig.bone("arm").rotation, 22.5f, 1e-3);
    rig.step(5.0f); // clamps at the start
    EXPECT_NEAR(entry->getTrackTime(), 0, 1e-6);
}

TEST(AnimationState, SlotsAndDrawOrderFollowTheirTimelines)
{
    fixture::Rig rig;
    rig.state.setAnimation(0, "fade", false);
    // A second track is applied along with the first: fade works on the slot's colour and
    // attachment, swap on the draw order.
    rig.state.setAnimation(1, "swap", false);
    rig.step(0.25f);
    auto* arm = rig.skeleton.findSlot("arm");
    EXPECT_NEAR(arm->color.a, 0.75f, 1e-4);
    // The attachment key comes at 0.5 s, so the setup attachment is still shown, while the alpha
    // has already moved.
    EXPECT_EQ(arm->attachment->getName(), "armA");
    EXPECT_EQ(rig.skeleton.getDrawOrder()[0]->getData().name, "body");
    rig.step(0.5f);
    EXPECT_EQ(arm->attachment->getName(), "armB");
    // At 0.75 s the offset of -1 has moved arm from place 1 to place 0, ahead of body.
    EXPECT_EQ(rig.skeleton.getDrawOrder()[0]->getData().name, "arm");
}

TEST(AnimationState, UnknownNamesAndTracksGiveNothing)
{
    fixture::Rig rig;
    EXPECT_FALSE(rig.state.setAnimation(0, "nope", true));
    EXPECT_FALSE(rig.state.setAnimation(-1, "spin", true));
    // Track numbers run from 0 to kMaxTracks - 1, so the limit itself is the first one refused.
    EXPECT_FALSE(rig.state.setAnimation(skeleton::AnimationState::kMaxTracks, "spin", true));
    EXPECT_FALSE(rig.state.getCurrent(7));
    EXPECT_FALSE(rig.mixes.setMix("spin", "nope", 1));
    // Clearing a track that holds nothing must simply return.
    rig.state.clearTrack(5);
}

TEST(AnimationState, AnEntrysOwnListenerHearsItBeforeTheStateListener)
{
    fixture::Rig rig;
    std::vector<std::string> order;
    rig.state.listener = [&order](TrackEntry*, EventType type, const skeleton::Event*, int) {
        if (type == EventType::Complete)
            order.push_back("state");
    };
    TrackEntry* entry = rig.state.setAnimation(0, "spin", false);
    // Set after the entry was created, which is early enough for Complete, since that needs a
    // step.
    entry->listener = [&order](TrackEntry*, EventType type, const skeleton::Event*, int loopCount) {
        if (type == EventType::Complete)
            order.push_back("entry " + std::to_string(loopCount));
    };
    rig.step(1.5f);
    // At 1.5 s the one-second animation has completed once, and without looping no second Complete
    // follows.
    EXPECT_EQ(order, (std::vector<std::string>{"entry 1", "state"}));
}
