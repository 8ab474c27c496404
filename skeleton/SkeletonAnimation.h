#pragma once
// The engine node that shows a skeleton: it owns the posed skeleton and its animation state,
// advances them every frame and draws the slots in draw order through the batched renderer
// with each slot's blend mode. The skeleton's origin is the node's origin.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"
#include "skeleton/AnimationState.h"

namespace skeleton {

class Atlas;
class AtlasAttachmentLoader;
class Attachment;
class Bone;
class Skeleton;
class SkeletonData;
class Slot;
struct EventData;

class SkeletonAnimation : public engine::Node {
public:
    // A node on existing data; with ownsData the node deletes it.
    static SkeletonAnimation* createWithData(SkeletonData* data, bool ownsData = false);
    // A node on data read from the JSON file with an existing atlas (not owned).
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile, const Atlas* atlas, float scale = 1);
    // A node on data read from the two files; the node owns data and atlas.
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                 float scale = 1);
    ~SkeletonAnimation() override;

    bool initWithData(SkeletonData* data, bool ownsData);
    bool initWithJsonFile(const std::string& jsonFile, const Atlas* atlas, float scale);
    bool initWithJsonFile(const std::string& jsonFile, const std::string& atlasFile, float scale);

    Skeleton* getSkeleton() const { return _skeleton.get(); }
    SkeletonData* getSkeletonData() const { return _data; }
    AnimationState* getState() const { return _state.get(); }
    AnimationStateData* getStateData() const { return _stateData.get(); }
    // The atlas the node's own data was read with (null for data it does not own).
    const Atlas* getOwnedDataAtlas() const;

    // ---- animation ---------------------------------------------------------------------------
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }
    bool setMix(std::string_view fromName, std::string_view toName, float duration);
    TrackEntry* setAnimation(int trackIndex, std::string_view name, bool loop);
    TrackEntry* addAnimation(int trackIndex, std::string_view name, bool loop, float delay = 0);
    TrackEntry* getCurrent(int trackIndex = 0) const;
    void clearTrack(int trackIndex = 0);
    void clearTracks();
    const Animation* findAnimation(std::string_view name) const;
    const EventData* findEvent(std::string_view name) const;

    // ---- pose ----------------------------------------------------------------------------
    void updateWorldTransform();
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    Bone* findBone(std::string_view name) const;
    Slot* findSlot(std::string_view name) const;
    bool setSkin(std::string_view name);
    const Attachment* getAttachment(std::string_view slotName, std::string_view attachmentName) const;
    bool setAttachment(std::string_view slotName, std::string_view attachmentName);

    // ---- node ----------------------------------------------------------------------------
    void update(float dt) override;
    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform, uint32_t flags) override;
    void onEnter() override;
    void onExit() override;
    // The attachments' box in skeleton space; empty (zero size at the origin) when nothing shows.
    engine::Rect getSkeletonBounds() const;
    // The renderer's box: the skeleton's box scaled by the node's scale and moved to its
    // position (rotation is not taken into account).
    engine::Rect getRendererBoundingBox() const;
    engine::Rect getBoundingBox() const override;

    // Every entry's events, and those of entries that have no listener of their own.
    virtual void onAnimationStateEvent(TrackEntry* entry, EventType type, const Event* event, int loopCount);
    virtual void onTrackEntryEvent(TrackEntry* entry, EventType type, const Event* event, int loopCount);
    // Makes the entry's events reach onTrackEntryEvent.
    void setTrackEntryListener(TrackEntry* entry);

protected:
    SkeletonAnimation() = default;
    // Pre-multiplies the vertex colours when the texture is premultiplied.
    bool _premultipliedColors = true;

private:
    void drawSlot(engine::Renderer& renderer, const engine::AffineTransform& transform, const Slot& slot);

    SkeletonData* _data = nullptr;
    std::unique_ptr<SkeletonData> _ownedData;
    std::unique_ptr<Atlas> _ownedAtlas;
    std::unique_ptr<AtlasAttachmentLoader> _ownedLoader;
    std::unique_ptr<Skeleton> _skeleton;
    std::unique_ptr<AnimationStateData> _stateData;
    std::unique_ptr<AnimationState> _state;
    float _timeScale = 1;
    std::vector<float> _worldVertices;
    std::vector<engine::Vertex> _vertices;
};

} // namespace skeleton
