// A format-2 layout's timeline: reading tracks and frames, named animations and their
// durations, the play operations with their copies, trimming, targets, relative play,
// position frame edits, frame events and nested layouts' inner actions.

#include "LayoutFixture.h"

#include "engine/actions/TimelineTrack.h"
#include "engine/base/AutoreleasePool.h"
#include "game/toolkit/TGSprite.h"

using engine::Vec2;
using layouttest::layoutText;

namespace {

// ActionTag is what ties a node to its tracks: 11 and 12 have tracks below, 13 has none, so
// "still" keeps its place unless a play is aimed at it. The mover's own (5, 5) differs from its
// key frame at 0, which lets a test tell whether frame zero was put on the node.
const char* kNodes = R"(
    {"Name": "mover", "ctype": "SpriteObjectData", "ActionTag": 11, "FileData": {"Path": "test/red.png"},
     "Position": {"X": 5, "Y": 5}},
    {"Name": "fader", "ctype": "SpriteObjectData", "ActionTag": 12, "FileData": {"Path": "test/blue.png"}},
    {"Name": "still", "ctype": "SpriteObjectData", "ActionTag": 13, "Position": {"X": 7, "Y": 7}})";

// mover: (0,0) -> (300,60) -> (0,0) over frames 0, 30, 60; fader: opaque at 30, clear at 45;
// events at 10 and 40. aniShow is 0-30, aniClose 30-60, aniFlash 40-50.
const char* kAnimation = R"({"Duration": 60, "Speed": 1.0, "Timelines": [
    {"ActionTag": 11, "Property": "Position", "Frames": [
        {"FrameIndex": 0, "X": 0, "Y": 0}, {"FrameIndex": 30, "X": 300, "Y": 60}, {"FrameIndex": 60, "X": 0, "Y": 0}]},
    {"ActionTag": 12, "Property": "Alpha", "Frames": [
        {"FrameIndex": 30, "Value": 255}, {"FrameIndex": 45, "Value": 0}]},
    {"ActionTag": 11, "Property": "FrameEvent", "Frames": [
        {"FrameIndex": 10, "Value": "ping"}, {"FrameIndex": 40, "Value": "pong"}]},
    {"ActionTag": 11, "Property": "NotAProperty", "Frames": [{"FrameIndex": 0}]}]})";

// aniShow and aniClose share frame 30, where the mover is furthest out. aniFlash begins and ends
// between two position key frames, so its positions can only come from keys that lie outside its
// range.
const char* kList = R"([{"Name": "aniShow", "StartIndex": 0, "EndIndex": 30},
    {"Name": "aniClose", "StartIndex": 30, "EndIndex": 60}, {"Name": "aniFlash", "StartIndex": 40, "EndIndex": 50}])";

class Layout2xTimelineTest : public layouttest::LayoutTest {
protected:
    // Each call makes a fresh layout with its own timeline, so changes to one never show in the
    // next. The fixture holds the layout until TearDown.
    TGLayerJson2x* animated() { return build(layoutText(kNodes, kAnimation, kList)); }
    // The lookup is used without a null check, so the name must be in the layout's table.
    static Vec2 at(TGLayerJson2x* layout, const char* name) { return layout->getSubNode(name)->getPosition(); }
};

TEST_F(Layout2xTimelineTest, ALayoutWithoutFramesHasNoTimelineAndPlaysNothing)
{
    // The animation list still names aniShow, so the nulls and the zero duration come from the
    // missing timeline and not from an unknown name.
    TGLayerJson2x* layout = build(layoutText(kNodes, R"({"Duration": 0, "Timelines": []})", kList));
    EXPECT_EQ(layout->getActionTimeline(), nullptr);
    EXPECT_EQ(layout->playAnimation("aniShow"), nullptr);
    EXPECT_EQ(layout->playAllAnimation(), nullptr);
    EXPECT_EQ(layout->playAnimationRelative(layout->getSubNode("still"), "aniShow"), nullptr);
    EXPECT_FLOAT_EQ(layout->getAnimationDuration("aniShow"), 0.0f);
}

TEST_F(Layout2xTimelineTest, TracksOfKnownPropertiesAreReadAndFrameZeroIsShownAtOnce)
{
    TGLayerJson2x* layout = animated();
    TGActionTimeline* timeline = layout->getActionTimeline();
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getTag(), TGActionTimeline::kLayoutTimelineTag);
    EXPECT_EQ(timeline->getDuration(), 60);
    // kAnimation holds four tracks. The one with the property "NotAProperty" is dropped, and the
    // other three remain.
    EXPECT_EQ(timeline->getTimelines().size(), 3u);
    EXPECT_EQ(timeline->getAnimationInfos().size(), 3u);
    // No frame has been stepped yet. The position is already the key frame's (0, 0) and not the
    // (5, 5) of the node's own options, while "still", which has no track, keeps (7, 7).
    EXPECT_EQ(at(layout, "mover"), Vec2(0, 0));
    EXPECT_EQ(at(layout, "still"), Vec2(7, 7));
}

TEST_F(Layout2xTimelineTest, DurationsAreFramesOverSixtyTimesTheSpeed)
{
    TGLayerJson2x* layout = animated();
    // The length is the range in frames divided by 60 times the speed: 30 / (60 * 1.0) = 0.5 s. A
    // name that is not in the list gives 0 instead of failing.
    EXPECT_FLOAT_EQ(layout->getAnimationDuration("aniShow"), 0.5f);
    EXPECT_FLOAT_EQ(layout->getAnimationDuration(""), 1.0f);
    EXPECT_FLOAT_EQ(layout->getAnimationDuration("nothing"), 0.0f);
    // The same range at double speed: 30 / (60 * 2.0) = 0.25 s. A Duration above zero is enough
    // for this, as the layout has no tracks at all.
    TGLayerJson2x* fast = build(layoutText(kNodes, R"({"Duration": 60, "Speed": 2.0, "Timelines": []})", kList));
    EXPECT_FLOAT_EQ(fast->getAnimationDuration("aniShow"), 0.25f);
}

TEST_F(Layout2xTimelineTest, PlayingTwiceWithStopOthersLeavesOneRunningCopy)
{
    TGLayerJson2x* layout = animated();
    TGActionTimeline* first = layout->playAnimation("aniShow", true);
    // The second argument stops the plays already running. From here on "first" is only compared
    // as a pointer and never followed, because the test holds no reference to it.
    TGActionTimeline* second = layout->playAnimation("aniShow", true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // A play runs a copy under the same tag as the layout's own timeline. That is why the tag
    // lookup below finds the newest copy and not the original.
    EXPECT_NE(first, layout->getActionTimeline());
    EXPECT_EQ(layout->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(layout->getActionByTag(TGActionTimeline::kLayoutTimelineTag), second);
    // With false the earlier copy keeps running next to the new one, so one tag can belong to two
    // running actions.
    layout->playAnimation("aniShow", false);
    EXPECT_EQ(layout->getNumberOfRunningActions(), 2u);
    // An unlisted name returns null and leaves the two running copies as they were.
    EXPECT_EQ(layout->playAnimation("nothing"), nullptr);
    EXPECT_EQ(layout->getNumberOfRunningActions(), 2u);
}

TEST_F(Layout2xTimelineTest, APlayTweensBetweenKeyFramesAndEndsAtItsLastFrame)
{
    TGLayerJson2x* layout = animated();
    TGActionTimeline* copy = layout->playAnimation("aniShow");
    // The copy starts on the next frame of the action manager.
    stepFrames(1);
    EXPECT_EQ(copy->getCurrentFrame(), 1);
    // One step and fourteen more make frame 15, halfway from key frame 0 to key frame 30: half of
    // (300, 60) is (150, 30).
    stepFrames(14);
    EXPECT_EQ(copy->getCurrentFrame(), 15);
    EXPECT_EQ(at(layout, "mover"), Vec2(150, 30));
    EXPECT_FALSE(copy->isDone());
    stepFrames(15);
    EXPECT_EQ(at(layout, "mover"), Vec2(300, 60));
    EXPECT_TRUE(copy->isDone());
    // The count is read one step after the end. The copy is not touched from here on, since the
    // test has no reference of its own that would keep it alive.
    stepFrames(1);
    EXPECT_EQ(layout->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(at(layout, "mover"), Vec2(300, 60));
}

TEST_F(Layout2xTimelineTest, FrameEventsReachTheCallbackOnceWithinTheRange)
{
    TGLayerJson2x* layout = animated();
    std::vector<std::string> events;
    // The last argument is handed the new copy, which is the place to set callbacks on it. The
    // event list is captured by reference and must outlive every step that can still fire an
    // event.
    layout->playAnimation("aniShow", true, false, nullptr, [&](TGActionTimeline* copy) {
        copy->setFrameEventCallFunc([&](engine::TimelineFrame* frame) {
            // The cast is unchecked and relies on event frames being the ones that reach this
            // callback.
            events.push_back(static_cast<engine::EventFrame*>(frame)->getEvent());
        });
    });
    // Forty steps run ten past the end of aniShow. "ping" at frame 10 must come once, and "pong"
    // at frame 40 lies outside 0-30 and must not come at all.
    stepFrames(40);
    EXPECT_EQ(events, std::vector<std::string>{"ping"});
}

TEST_F(Layout2xTimelineTest, ALoopingPlayStartsAgainAfterItsEnd)
{
    TGLayerJson2x* layout = animated();
    TGActionTimeline* copy = layout->playAnimation("aniClose", true, true);
    // Thirty steps go from frame 30 to 60, and the next one is the first of the second pass, at
    // frame 31. That is 1/30 of the way from (300, 60) back to (0, 0): (290, 58).
    stepFrames(31);
    EXPECT_EQ(copy->getCurrentFrame(), 31);
    EXPECT_EQ(at(layout, "mover"), Vec2(290, 58));
    // Two more full passes of thirty frames. A looping copy never reports itself done and stays
    // the one running action.
    stepFrames(60);
    EXPECT_FALSE(copy->isDone());
    EXPECT_EQ(layout->getNumberOfRunningActions(), 1u);
}

TEST_F(Layout2xTimelineTest, TrimmedCopiesLeaveUntouchedNodesAlone)
{
    TGLayerJson2x* layout = animated();
    // No key frame or tween of this timeline gives (1, 2), so finding it again later proves that
    // no track wrote to the mover.
    layout->getSubNode("mover")->setPosition(Vec2(1, 2));
    TGActionTimeline* trimmed = layout->playAnimationFramesOnly("aniFlash", true, false, nullptr, {});
    ASSERT_NE(trimmed, nullptr);
    // The position track has no key frame inside 40-50 left; the alpha track keeps frame 45.
    stepFrames(10);
    EXPECT_EQ(at(layout, "mover"), Vec2(1, 2));
    EXPECT_EQ(layout->getSubNode("fader")->getOpacity(), 0);

    layout->getSubNode("mover")->setPosition(Vec2(1, 2));
    layout->playAnimationOnly("aniFlash");
    // One step leads to frame 41, which is 11/30 of the way from (300, 60) to (0, 0): 300 - 110 =
    // 190 and 60 - 22 = 38.
    stepFrames(1);
    // Without removing outside frames the position track still tweens from 30 to 60.
    EXPECT_EQ(at(layout, "mover"), Vec2(190, 38));
    EXPECT_EQ(layout->playAnimationFramesOnly("nothing", true, false, nullptr, {}), nullptr);
}

TEST_F(Layout2xTimelineTest, ATargetTakesEveryTrackAndRelativePlayAddsItsPosition)
{
    TGLayerJson2x* layout = animated();
    engine::Node* still = layout->getSubNode("still");
    // With a target given, the copy runs on that node and its tracks write there, whatever their
    // ActionTag says. The mover therefore stays at (0, 0) while "still" follows the mover's path.
    TGActionTimeline* onTarget = layout->playAnimation("aniShow", true, false, still);
    ASSERT_NE(onTarget, nullptr);
    EXPECT_EQ(onTarget->getAnimationTarget(), still);
    EXPECT_EQ(still->getActionByTag(TGActionTimeline::kLayoutTimelineTag), onTarget);
    stepFrames(30);
    EXPECT_EQ(still->getPosition(), Vec2(300, 60));
    EXPECT_EQ(at(layout, "mover"), Vec2(0, 0));

    still->setPosition(Vec2(100, 100));
    // Relative play adds the track's position to where the node stands when it starts. At frame 15
    // that is (100, 100) + (150, 30) = (250, 130).
    TGActionTimeline* relative = layout->playAnimationRelative(still, "aniShow");
    ASSERT_NE(relative, nullptr);
    stepFrames(15);
    EXPECT_EQ(still->getPosition(), Vec2(250, 130));
}

TEST_F(Layout2xTimelineTest, PositionFrameEditsOnTheCopyMoveItsKeyFrames)
{
    TGLayerJson2x* layout = animated();
    // Key frames are counted from 0, so number 1 is the one at frame 30, where aniShow ends. Its
    // new position (20, 40) and the offset (1, 1) add up to the (21, 41) expected below.
    layout->playAnimation("aniShow", true, false, nullptr, [](TGActionTimeline* copy) {
        copy->setLastKeyframePosition(Vec2(10, 10));
        copy->setKeyframePosition(1, Vec2(20, 40));
        copy->setPositionFrameOffset("mover", Vec2(1, 1));
    });
    stepFrames(30);
    EXPECT_EQ(at(layout, "mover"), Vec2(21, 41));
    // The layout's own timeline is untouched.
    layout->playAnimation("aniShow");
    stepFrames(30);
    // The edits went into the first copy alone, so a later play is copied from unchanged key
    // frames and ends at (300, 60) again.
    EXPECT_EQ(at(layout, "mover"), Vec2(300, 60));
}

TEST_F(Layout2xTimelineTest, FrameKindsPutTheirValuesOnTheNode)
{
    TGLayerJson2x* layout = build(layoutText(kNodes, R"({"Duration": 10, "Timelines": [
        {"ActionTag": 12, "Property": "VisibleForFrame", "Frames": [{"FrameIndex": 0, "Value": false}]},
        {"ActionTag": 12, "Property": "Scale", "Frames": [{"FrameIndex": 0, "X": 2, "Y": 3}]},
        {"ActionTag": 12, "Property": "RotationSkew", "Frames": [{"FrameIndex": 0, "X": 15, "Y": 25}]},
        {"ActionTag": 12, "Property": "CColor", "Frames": [{"FrameIndex": 0, "Color": {"R": 1, "G": 2, "B": 3}}]},
        {"ActionTag": 12, "Property": "AnchorPoint", "Frames": [{"FrameIndex": 0, "X": 0.25, "Y": 0.75}]},
        {"ActionTag": 12, "Property": "ZOrder", "Frames": [{"FrameIndex": 0, "Value": 99}]},
        {"ActionTag": 12, "Property": "FileData", "Frames": [
            {"FrameIndex": 0, "TextureFile": {"Type": "Normal", "Path": "test/red.png"}}]},
        {"ActionTag": 11, "Property": "Position", "Frames": [
            {"FrameIndex": 0, "X": 0, "Y": 0, "EasingData": {"Type": 4}}, {"FrameIndex": 10, "X": 100, "Y": 0}]}]})",
                                             "[]"));
    // Nothing has been stepped or played here: key frames at 0 are put on the node while the
    // layout is built. The cast is unchecked and needs "fader" to stay a sprite.
    auto* fader = static_cast<TGSprite*>(layout->getSubNode("fader"));
    EXPECT_FALSE(fader->isVisible());
    EXPECT_FLOAT_EQ(fader->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(fader->getScaleY(), 3.0f);
    EXPECT_FLOAT_EQ(fader->getRotationSkewX(), 15.0f);
    EXPECT_FLOAT_EQ(fader->getRotationSkewY(), 25.0f);
    EXPECT_EQ(fader->getColor(), engine::Color3B(1, 2, 3));
    EXPECT_EQ(fader->getAnchorPoint(), Vec2(0.25f, 0.75f));
    EXPECT_EQ(fader->getLocalZOrder(), 99);
    // 20 x 10 is the size of red.png. The node was made with blue.png, which is 30 x 30, so the
    // texture frame replaced the picture and the size followed.
    EXPECT_EQ(fader->getContentSize(), engine::Size(20, 10));
    // Quadratic ease-in: half the time, a quarter of the way.
    layout->playAllAnimation();
    // The text gives no Speed, and five steps still make five of the ten frames. Eased, that is
    // 0.5 * 0.5 * 100 = 25, where a straight tween would give 50.
    stepFrames(5);
    EXPECT_FLOAT_EQ(at(layout, "mover").x, 25.0f);
}

TEST_F(Layout2xTimelineTest, AnInnerActionFramePlaysTheNestedLayoutsTimeline)
{
    // The inner file has to be on disk before the outer layout is built, because the outer one
    // names it as the source of its nested node.
    writeFile("inner.json", layoutText(R"({"Name": "spinner", "ctype": "SpriteObjectData", "ActionTag": 5})",
                                       R"({"Duration": 40, "Timelines": [{"ActionTag": 5, "Property": "Position",
                                           "Frames": [{"FrameIndex": 0, "X": 0, "Y": 0},
                                                      {"FrameIndex": 40, "X": 40, "Y": 0}]}]})",
                                       R"([{"Name": "spin", "StartIndex": 0, "EndIndex": 40}])"));
    TGLayerJson2x* outer = build(layoutText(R"({"Name": "nested", "ctype": "ProjectNodeObjectData",
        "FileData": {"Path": "inner.json"}, "ActionTag": 9})",
                                            R"({"Duration": 30, "Timelines": [{"ActionTag": 9, "Property": "ActionValue",
        "Frames": [{"FrameIndex": 10, "InnerActionType": "NoLoopAction", "CurrentAniamtionName": "spin"}]}]})",
                                            "[]"));
    TGLayerJson* nested = outer->getSubLayerJson("nested");
    ASSERT_NE(nested, nullptr);
    outer->playAllAnimation();
    // Nine steps stop one frame short of the key at 10, so nothing may run on the nested layout
    // yet. The tenth step starts it.
    stepFrames(9);
    EXPECT_EQ(nested->getNumberOfRunningActions(), 0u);
    stepFrames(1);
    auto* inner = static_cast<TGActionTimeline*>(nested->getActionByTag(TGActionTimeline::kLayoutTimelineTag));
    ASSERT_NE(inner, nullptr);
    // Twenty frames of the outer timeline remain: the nested range 0-40 is cut to 0-20.
    EXPECT_EQ(inner->getEndFrame(), 20);
    // Enough steps to reach the cut end at 20. Only the range is shortened, not the tween: the key
    // frames stay at 0 and 40, so the spinner has gone 20/40 of the way to x = 40.
    stepFrames(21);
    EXPECT_EQ(nested->getSubNode("spinner")->getPosition(), Vec2(20, 0));
}

} // namespace

namespace {

TEST_F(Layout2xTimelineTest, ANodeTakenOutWhileItsTrackRunsIsKeptUntilTheCopyEnds)
{
    TGLayerJson2x* layout = animated();
    // Held here because the copy is asked for isDone after it has ended and left the action
    // manager.
    const engine::RefPtr<TGActionTimeline> copy(layout->playAnimation("aniShow"));
    engine::Node* mover = layout->getSubNode("mover");
    const engine::RefPtr<engine::Node> watch(mover);
    // Pending releases in the pool would change the count at some later point. Clearing it first
    // makes the two counts comparable.
    engine::AutoreleasePool::getInstance().clear();
    const uint32_t held = mover->getReferenceCount();
    layout->removeSubNode("mover");
    EXPECT_EQ(mover->getReferenceCount(), held - 1) << "only the parent's reference went";
    stepFrames(15);
    // The node has left the layout but the running copy still moves it, which works only because
    // the copy holds a reference to its nodes.
    EXPECT_EQ(mover->getPosition(), Vec2(150, 30));
    stepFrames(16);
    EXPECT_TRUE(copy->isDone());
    EXPECT_EQ(layout->getNumberOfRunningActions(), 0u);
    // The one reference left is "watch". The copy object itself is still alive through its RefPtr,
    // so it let go of the node when it finished and not when it was destroyed.
    EXPECT_EQ(mover->getReferenceCount(), 1u) << "the finished copy let go";
}

} // namespace
