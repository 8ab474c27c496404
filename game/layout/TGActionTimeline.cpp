/*
 * Turns the animation part of a layout's JSON into tracks of keyframes and adapts them at run
 * time. createActionTimeline reads the tracks and named frame ranges; readTimeline picks a reader
 * by property name, and readFrameEasingData adds the timing that the frame kinds share. Once
 * running, tracks are tied to nodes by an action tag, or all to one node when an animation target
 * is set. The remaining methods edit loaded keyframes in place, so their changes last for later
 * plays of the same timeline.
 */
#include "game/layout/TGActionTimeline.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/platform/Files.h"
#include "engine/scene/Node.h"
#include "game/layout/TGInnerActionFrame.h"
#include "game/layout/TGLayerJson.h"
#include "game/toolkit/TGBase.h"

namespace {

using engine::TimelineFrame;
using engine::TimelineTrack;
using engine::Vec2;

Vec2 readPoint(const Json* json, bool cut)
{
    // Only position frames ask for the rounded read; scale, skew and anchor values keep their full
    // precision.
    if (cut)
        return Vec2(Json_getFloatRound2(json, "X", 0.0f), Json_getFloatRound2(json, "Y", 0.0f));
    return Vec2(Json_getFloat(json, "X", 0.0f), Json_getFloat(json, "Y", 0.0f));
}

engine::Color3B readColor(const Json* json)
{
    // Only the low eight bits count, so 300 becomes 44 rather than 255. A missing channel is 255,
    // which makes a missing colour white.
    auto channel = [&](const char* name) { return uint8_t(Json_getInt(json, name, 255) & 0xFF); };
    return engine::Color3B(channel("R"), channel("G"), channel("B"));
}

using FrameReader = TimelineFrame* (*)(const Json*);

// The track properties a layout can animate, in the order of the format's table.
struct PropertyReader {
    const char* property;
    FrameReader read;
};

// A track whose property is not listed here is dropped on loading, so a new kind of frame needs
// both a reader and an entry.
const PropertyReader kPropertyReaders[] = {
    {"VisibleForFrame", &TGActionTimeline::readVisibleFrame},
    {"Position", &TGActionTimeline::readPositionFrame},
    {"Scale", &TGActionTimeline::readScaleFrame},
    {"RotationSkew", &TGActionTimeline::readRotationSkewFrame},
    {"CColor", &TGActionTimeline::readColorFrame},
    {"FrameEvent", &TGActionTimeline::readEventFrame},
    {"FileData", &TGActionTimeline::readTextureFrame},
    {"Alpha", &TGActionTimeline::readAlphaFrame},
    {"AnchorPoint", &TGActionTimeline::readAnchorPointFrame},
    {"ZOrder", &TGActionTimeline::readZOrderFrame},
    {"ActionValue", &TGActionTimeline::readInnerActionFrame},
};

// The number passed on counts position frames within the track; it is not the frame's index on the
// timeline. A track of another kind yields no calls.
template <typename F>
void forEachPositionFrame(TimelineTrack* track, F&& fn)
{
    int i = 0;
    for (const auto& frame : track->getFrames())
        if (auto* p = dynamic_cast<engine::PositionFrame*>(frame.get()))
            fn(p, i++);
}

} // namespace

TGActionTimeline* TGActionTimeline::create()
{
    return engine::finishCreate(new TGActionTimeline(), [](TGActionTimeline*) { return true; });
}

TGActionTimeline* TGActionTimeline::createActionTimeline(const Json* content)
{
    const Json* animation = Json_getItem(content, "Animation");
    const int duration = Json_getInt(animation, "Duration", 0);
    // A missing animation block reads as duration 0, so a layout without animation gives null and
    // not an empty timeline.
    if (duration < 1)
        return nullptr;
    TGActionTimeline* timeline = create();
    timeline->setDuration(duration);
    timeline->setTimeSpeed(Json_getFloat(animation, "Speed", 1.0f));
    const Json* tracks = Json_getItem(animation, "Timelines");
    for (int i = 0; i < Json_getSize(tracks); ++i)
        if (TimelineTrack* track = readTimeline(Json_getItemAt(tracks, i)))
            timeline->addTimeline(track);
    const Json* list = Json_getItem(content, "AnimationList");
    for (int i = 0; i < Json_getSize(list); ++i) {
        const Json* info = Json_getItemAt(list, i);
        // Ranges are stored as the file gives them, without a check against the duration.
        timeline->addAnimationInfo(engine::AnimationInfo{Json_getString(info, "Name"), Json_getInt(info, "StartIndex"),
                                                         Json_getInt(info, "EndIndex")});
    }
    return timeline;
}

TimelineTrack* TGActionTimeline::readTimeline(const Json* json)
{
    const std::string property = Json_getString(json, "Property");
    FrameReader reader = nullptr;
    for (const auto& entry : kPropertyReaders)
        if (property == entry.property)
            reader = entry.read;
    // Decided before the track is created, so nothing is allocated for a property that cannot be
    // played.
    if (!reader)
        return nullptr;
    TimelineTrack* track = TimelineTrack::create();
    track->setActionTag(Json_getInt(json, "ActionTag", 0));
    // Frames are put in order first: a file listing them backwards must not cost a track an
    // insertion at the front for every frame.
    std::vector<engine::RefPtr<TimelineFrame>> read;
    const Json* frames = Json_getItem(json, "Frames");
    for (int i = 0; i < Json_getSize(frames); ++i) {
        const Json* f = Json_getItemAt(frames, i);
        // Entries that are not objects are skipped, and the other frames of the track are kept.
        if (!f || !f->IsObject())
            continue;
        TimelineFrame* frame = reader(f);
        // Sets the frame index, so it has to run before the sort below.
        readFrameEasingData(frame, f);
        read.emplace_back(frame);
    }
    // A stable sort keeps frames with the same index in file order.
    std::stable_sort(read.begin(), read.end(),
                     [](const auto& a, const auto& b) { return a->getFrameIndex() < b->getFrameIndex(); });
    for (const auto& frame : read)
        track->addFrame(frame.get());
    return track;
}

void TGActionTimeline::readFrameEasingData(TimelineFrame* frame, const Json* json)
{
    frame->setFrameIndex(Json_getInt(json, "FrameIndex", 0));
    frame->setTween(Json_getBool(json, "Tween", true));
    if (const Json* easing = Json_getItem(json, "EasingData")) {
        // A number outside the known range falls back to Linear, which keeps an invalid value from
        // being cast to TweenType. Without an EasingData block the type is not touched.
        const int type = Json_getInt(easing, "Type", 0);
        const bool known = type >= int(engine::TweenType::Custom) && type <= int(engine::TweenType::BounceInOut);
        frame->setTweenType(known ? engine::TweenType(type) : engine::TweenType::Linear);
    }
    if (const Json* points = Json_getItem(json, "Points")) {
        std::vector<float> values;
        // At most 64 points are read, flattened as x, y, x, y, so the list holds up to 128
        // numbers.
        for (int i = 0; i < Json_getSize(points) && i < 64; ++i) {
            const Json* p = Json_getItemAt(points, i);
            values.push_back(Json_getFloat(p, "X", 0.0f));
            values.push_back(Json_getFloat(p, "Y", 0.0f));
        }
        frame->setEasingParams(std::move(values));
    }
}

TimelineFrame* TGActionTimeline::readVisibleFrame(const Json* json)
{
    auto* frame = engine::VisibleFrame::create();
    frame->setVisible(Json_getBool(json, "Value", true));
    return frame;
}

TimelineFrame* TGActionTimeline::readPositionFrame(const Json* json)
{
    auto* frame = engine::PositionFrame::create();
    frame->setPosition(readPoint(json, true));
    return frame;
}

TimelineFrame* TGActionTimeline::readScaleFrame(const Json* json)
{
    auto* frame = engine::ScaleFrame::create();
    frame->setValue(readPoint(json, false));
    return frame;
}

TimelineFrame* TGActionTimeline::readRotationSkewFrame(const Json* json)
{
    auto* frame = engine::RotationSkewFrame::create();
    frame->setValue(readPoint(json, false));
    return frame;
}

TimelineFrame* TGActionTimeline::readColorFrame(const Json* json)
{
    auto* frame = engine::ColorFrame::create();
    frame->setColor(readColor(Json_getItem(json, "Color")));
    return frame;
}

TimelineFrame* TGActionTimeline::readTextureFrame(const Json* json)
{
    auto* frame = engine::TextureFrame::create();
    const Json* file = Json_getItem(json, "TextureFile");
    // A plain file is resolved to its full path, and the path as written is kept when the search
    // finds nothing. For other types the name comes from the Plist field instead.
    if (Json_getString(file, "Type") == "Normal") {
        const std::string path = Json_getString(file, "Path");
        const std::string full = path.empty() ? "" : engine::Files::getInstance().fullPathForFilename(path);
        frame->setTextureName(full.empty() ? path : full);
    } else {
        frame->setTextureName(Json_getString(file, "Plist"));
    }
    return frame;
}

TimelineFrame* TGActionTimeline::readEventFrame(const Json* json)
{
    auto* frame = engine::EventFrame::create();
    frame->setEvent(Json_getString(json, "Value"));
    return frame;
}

TimelineFrame* TGActionTimeline::readAlphaFrame(const Json* json)
{
    auto* frame = engine::AlphaFrame::create();
    frame->setAlpha(Json_getInt(json, "Value", 255));
    return frame;
}

TimelineFrame* TGActionTimeline::readAnchorPointFrame(const Json* json)
{
    auto* frame = engine::AnchorPointFrame::create();
    frame->setValue(readPoint(json, false));
    return frame;
}

TimelineFrame* TGActionTimeline::readZOrderFrame(const Json* json)
{
    auto* frame = engine::ZOrderFrame::create();
    frame->setZOrder(Json_getInt(json, "Value", 0));
    return frame;
}

TimelineFrame* TGActionTimeline::readInnerActionFrame(const Json* json)
{
    using Type = engine::InnerActionFrame::InnerActionType;
    auto* frame = TGInnerActionFrame::create();
    const std::string type = Json_getString(json, "InnerActionType");
    // A missing or unknown type ends as SingleFrame, which then uses the frame index read below.
    frame->setInnerActionType(type == "LoopAction" ? Type::LoopAction
                              : type == "NoLoopAction" ? Type::NoLoopAction
                                                       : Type::SingleFrame);
    frame->setSingleFrameIndex(Json_getInt(json, "SingleFrameIndex", 0));
    // The key is looked up exactly as spelled here; when it is absent the name falls back to
    // kAllAnimationName.
    frame->setAnimationName(Json_getString(json, "CurrentAniamtionName", engine::InnerActionFrame::kAllAnimationName));
    return frame;
}

// ---- the action ----------------------------------------------------------------------------

TGActionTimeline* TGActionTimeline::clone() const
{
    // The copy starts out as an empty timeline of this same class, which copyInto then fills.
    TGActionTimeline* copy = create();
    copyInto(copy);
    return copy;
}

void TGActionTimeline::startWithTarget(engine::Node* target)
{
    engine::TimelineAction::startWithTarget(target);
}

void TGActionTimeline::bindTracks(engine::Node* root)
{
    // With an animation target set, action tags are ignored and every track drives that single
    // node. Each track's entered state is reset, as the node it belongs to has just been assigned.
    // Without a target the base class does the binding.
    if (!_animationTarget) {
        engine::TimelineAction::bindTracks(root);
        return;
    }
    for (const auto& track : _tracks) {
        track->setNode(_animationTarget);
        track->resetEntered();
    }
}

void TGActionTimeline::gotoFrame(engine::Node* node)
{
    // Binding comes first, so that frame 0 has a node to be applied to.
    startWithTarget(node);
    gotoFrameAndPause(0);
}

int TGActionTimeline::keyOfNode(const engine::Node* node)
{
    // Toolkit nodes carry their tag in TGBase. For other nodes the user data pointer itself holds
    // the number, so storing a real pointer there would be read as a key.
    if (const TGBase* base = TGBase::convertToTGBase(node))
        return base->getAnimationActionTag();
    return int(reinterpret_cast<intptr_t>(node->getUserData()));
}

bool TGActionTimeline::descendInto(const engine::Node* node) const
{
    // False for a layout nested in this one: its nodes may carry equal tags, and a walk that
    // follows this answer does not take them for its own.
    return dynamic_cast<const TGLayerJson*>(node) == nullptr;
}

void TGActionTimeline::stopAllNodeAction(engine::Node* node) const
{
    if (!node)
        return;
    std::vector<int> keys;
    for (const auto& track : _tracks)
        keys.push_back(track->getActionTag());
    // stopKeyedActions uses a binary search, which needs sorted keys. Repeated keys, as when one
    // node has several tracks, do no harm.
    std::sort(keys.begin(), keys.end());
    stopKeyedActions(node, keys);
}

void TGActionTimeline::stopKeyedActions(engine::Node* node, const std::vector<int>& keys) const
{
    // Starts with the children, so actions on the node passed in by the caller keep running.
    for (engine::Node* child : node->getChildren()) {
        const int key = keyOfNode(child);
        // Key 0 stands for a node without a tag. It has to be excluded, because a track without an
        // ActionTag also reads as 0 and would match all such nodes.
        if (key != 0 && std::binary_search(keys.begin(), keys.end(), key))
            child->stopAllActions();
        stopKeyedActions(child, keys);
    }
}

float TGActionTimeline::getAnimationDuration(const std::string& name) const
{
    // A higher speed shortens the result: a range from 10 to 40 at speed 2 lasts 30 / (2 *
    // kFramesPerSecond) seconds.
    const float framesPerSecond = getTimeSpeed() * kFramesPerSecond;
    // An empty name asks for the whole timeline, while an unknown name gives 0.
    if (name.empty())
        return float(getDuration()) / framesPerSecond;
    const engine::AnimationInfo* info = getAnimationInfo(name);
    return info ? float(info->endIndex - info->startIndex) / framesPerSecond : 0.0f;
}

void TGActionTimeline::removeOtherAnimationTimeline(const std::string& name, bool removeOutsideFrames)
{
    const engine::AnimationInfo* info = getAnimationInfo(name);
    // An unknown name leaves the timeline as it is instead of stripping it bare.
    if (!info)
        return;
    const int start = info->startIndex, end = info->endIndex;
    // Works on a copy of the list because removeTimeline changes _tracks; the copied references
    // also keep a removed track alive until the loop is done.
    for (const auto& track : std::vector<engine::RefPtr<TimelineTrack>>(_tracks)) {
        const auto& frames = track->getFrames();
        const bool allBefore = std::all_of(frames.begin(), frames.end(), [&](const auto& f) { return f->getFrameIndex() < start; });
        const bool allAfter = std::all_of(frames.begin(), frames.end(), [&](const auto& f) { return f->getFrameIndex() > end; });
        // For a range from 10 to 20, a track with frames 0 and 5 goes, but one with frames 5 and
        // 30 stays because it passes through the range. A track without frames satisfies both
        // tests and is removed.
        if (allBefore || allAfter) {
            removeTimeline(track.get());
            continue;
        }
        if (!removeOutsideFrames)
            continue;
        // Again a copy, since removeFrame edits the list being read. With frames 5, 15 and 30 and
        // a range from 10 to 20, only 15 is left.
        for (const auto& frame : std::vector<engine::RefPtr<TimelineFrame>>(frames))
            if (frame->getFrameIndex() < start || frame->getFrameIndex() > end)
                track->removeFrame(frame.get());
    }
}

void TGActionTimeline::setPositionFrameRelative(engine::Node* node)
{
    // Treats the stored positions as relative to where the node stands now and shifts them there,
    // on all position tracks and not just the node's own.
    if (node)
        setPositionFrameOffset(node->getPosition());
}

void TGActionTimeline::setPositionFrameOffset(const Vec2& offset)
{
    for (const auto& track : _tracks)
        forEachPositionFrame(track.get(), [&](engine::PositionFrame* p, int) {
            // The offset is added to the stored value, so calls add up: (10, 0) with offset (100,
            // 50) becomes (110, 50), and a second call makes it (210, 100).
            p->setPosition(Vec2(p->getPosition().x + offset.x, p->getPosition().y + offset.y));
        });
}

void TGActionTimeline::setPositionFrameOffset(const std::string& nodeName, const Vec2& offset)
{
    for (const auto& track : _tracks)
        if (track->getNode() && track->getNode()->getName() == nodeName)
            forEachPositionFrame(track.get(), [&](engine::PositionFrame* p, int) {
                p->setPosition(Vec2(p->getPosition().x + offset.x, p->getPosition().y + offset.y));
            });
}

void TGActionTimeline::setFirstKeyframePosition()
{
    for (const auto& track : _tracks) {
        engine::Node* node = track->getNode();
        if (!node)
            continue;
        forEachPositionFrame(track.get(), [&](engine::PositionFrame* p, int i) {
            // Makes the movement begin where the node is at the time of this call; later keyframes
            // keep their positions. Tracks without a node are skipped.
            if (i == 0)
                p->setPosition(node->getPosition());
        });
    }
}

void TGActionTimeline::setLastKeyframePosition(const Vec2& position)
{
    for (const auto& track : _tracks) {
        engine::PositionFrame* last = nullptr;
        // Frames are visited in list order, so the last one seen is the final position frame. A
        // track without position frames leaves this null.
        forEachPositionFrame(track.get(), [&](engine::PositionFrame* p, int) { last = p; });
        if (last)
            last->setPosition(position);
    }
}

void TGActionTimeline::setKeyframePosition(int index, const Vec2& position)
{
    for (const auto& track : _tracks)
        forEachPositionFrame(track.get(), [&](engine::PositionFrame* p, int i) {
            // The index is the ordinal among position frames: with frames at 0, 15 and 30, index 1
            // means the one at 15. An index beyond the last frame, or a negative one, changes
            // nothing.
            if (i == index)
                p->setPosition(position);
        });
}
