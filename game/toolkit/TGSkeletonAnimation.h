#pragma once
// A skeleton-animated toolkit node: the skeleton runtime's animation node with the touch and
// effects half. On top of playing animations it replaces a slot's picture at run time, paints
// pixels into an attachment's part of the atlas page, keeps ordinary nodes on bones or
// attachments, fades single slots, hit-tests on the skeleton's bounds and reads event times.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "game/toolkit/TGBase.h"
#include "skeleton/SkeletonAnimation.h"

namespace engine {
class Node;
class Texture;
struct Image;
} // namespace engine

namespace skeleton {
class Animation;
class RegionAttachment;
class Slot;
struct EventData;
} // namespace skeleton

class TGSkeletonData;

class TGSkeletonAnimation : public skeleton::SkeletonAnimation, public TGBase {
public:
    // ---- creation ------------------------------------------------------------------------
    // Shares the data (retained); does not own it.
    static TGSkeletonAnimation* createWithData(TGSkeletonData* data);
    // On raw runtime data; does not own it.
    static TGSkeletonAnimation* createWithData(skeleton::SkeletonData* data);
    // Through the cache's addSkeletonData; the scale is not used.
    static TGSkeletonAnimation* createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                               float scale = 1);
    // name + ".json" and name + ".atlas".
    static TGSkeletonAnimation* createWithFile(const std::string& name, float scale = 1);
    // Loaded by the runtime from the JSON file with an existing atlas; owns the data.
    static TGSkeletonAnimation* createWithFile(const std::string& jsonFile, skeleton::Atlas* atlas, float scale = 1);
    ~TGSkeletonAnimation() override;

    TGBase* clone(bool copyHandlers, bool clonePlainChildren) override;
    virtual TGSkeletonAnimation* cloneWithSkeletonData(bool copyProperties, bool copyHandlers);

    // ---- animation control ---------------------------------------------------------------
    using skeleton::SkeletonAnimation::addAnimation;
    skeleton::TrackEntry* playAnimation(const std::string& name, bool loop, int track = 0);
    skeleton::TrackEntry* playAnimationReverse(const std::string& name, bool loop);
    skeleton::TrackEntry* addAnimation(const std::string& name, bool loop, int track, float delay);
    void stopAnimation(int track);
    void stopAllAnimation();
    void pauseAllAnimation();
    void resumeAllAnimation(float timeScale = 1);
    void pauseAnimation(skeleton::TrackEntry* entry);
    void resumeAnimation(skeleton::TrackEntry* entry, float timeScale = 1);
    void seekAnimation(skeleton::TrackEntry* entry, float time);
    void setAnimationMix(const std::string& from, const std::string& to, float duration);
    // Every ordered pair of two different names of the list.
    void setAnimationMix(const std::string* names, int count, float duration);
    void setAnimationMix(const std::vector<std::string>& names, float duration);
    bool isSkeletonAniCompleted(int track = 0) const;
    bool isAnimationLoop(int track = 0) const;
    std::string getPlayingAnimationName(int track = 0) const;
    // The name last started on the track, "" when none.
    std::string getAnimationName(int track = 0) const;
    const skeleton::Animation* getAnimation(const std::string& name) const;
    const skeleton::EventData* getEvent(const std::string& name) const;
    // Seconds of the first key of the event (with that string value when text is not empty)
    // in the animation's event timeline at the index (-1: any timeline); -1 when none.
    float getAnimationEventTime(const std::string& animation, const std::string& event, const std::string& text = "",
                                int timelineIndex = -1) const;

    // ---- slots and bones -----------------------------------------------------------------
    static constexpr const char* kSlotTextureKey = "_slotTextureKey_";
    static constexpr const char* kSlotAttachmentName = "tgattachment";

    void setSlotTexture(const std::string& slot, const std::string& file, const std::string& format = "RGBA8888",
                        bool flipY = false);
    void setSlotTexture(const std::string& slot, engine::Texture* texture, bool flipY = false);
    void clearSlotTexture(const std::string& slot);
    // Overwrites the attachment's rectangle of the atlas page (zeros without a picture). False
    // for a missing slot or attachment, a kind without a region, or a picture of another size.
    bool setSlotAttachmentTexture(const std::string& slot, const std::string& attachment, const std::string& file);
    bool setSlotAttachmentTexture(const std::string& slot, const std::string& attachment, const engine::Image* image);
    void setSlotOpacity(const std::string& slot, uint8_t opacity);
    uint8_t getSlotOpacity(const std::string& slot) const;
    void slotFadeTo(const std::string& slot, float duration, uint8_t opacity);
    void slotFadeIn(const std::string& slot, float duration) { slotFadeTo(slot, duration, 255); }
    void slotFadeOut(const std::string& slot, float duration) { slotFadeTo(slot, duration, 0); }
    void stopSlotFadeTo(const std::string& slot);
    void clearSlotFadeTo();
    bool isSlotFading(const std::string& slot) const;

    bool bindNodeToBone(engine::Node* node, const std::string& bone, const engine::Vec2& offset = engine::Vec2(),
                        bool followRotation = false, float rotationOffset = 0, bool followScale = false,
                        float scaleFactor = 1);
    // An empty attachment name: the slot's current region attachment.
    bool bindNodeToSlotAttachment(engine::Node* node, const std::string& slot, const std::string& attachment = "",
                                  bool followRotation = false, bool followScale = false,
                                  const engine::Vec2& offset = engine::Vec2(), float rotationOffset = 0,
                                  float scaleFactor = 1);
    void removeBindNode(engine::Node* node);
    size_t getBindNodeCount() const { return _bindings.size(); }

    engine::Vec2 getSlotAnchorPoint(const std::string& slot) const;
    bool getSlotInfo(const std::string& slot, engine::Vec2* anchor, engine::Vec2* position, engine::Size* size,
                     float* rotation) const;
    engine::Vec2 getSlotPosition(const std::string& slot) const;
    engine::Vec2 getSlotWorldPosition(const std::string& slot) const;
    engine::Vec2 getBonePosition(const std::string& bone) const;
    engine::Vec2 getBoneWorldPosition(const std::string& bone) const;
    // A touch rectangle of the size around the anchor, in node space.
    void setTouchAbleSize(const engine::Size& size);

    void setSkeletonDataFile(const std::string& file) { _skeletonDataFile = file; }
    const std::string& getSkeletonDataFile() const { return _skeletonDataFile; }
    void setAtlasFile(const std::string& file) { _atlasFile = file; }
    const std::string& getAtlasFile() const { return _atlasFile; }
    bool isOwnsSkeletonData() const { return _ownsSkeletonData; }
    TGSkeletonData* getTGSkeletonData() const { return _tgData.get(); }

    // ---- runtime and toolkit hooks -------------------------------------------------------
    void onAnimationStateEvent(skeleton::TrackEntry* entry, skeleton::EventType type, const skeleton::Event* event,
                               int loopCount) override;
    void onTrackEntryEvent(skeleton::TrackEntry* entry, skeleton::EventType type, const skeleton::Event* event,
                           int loopCount) override;
    void loadSpriteTexture(bool) override {}
    void unloadSpriteTexture() override {}
    void loadSpriteTextureAddSuffix(const std::string&, const std::string&, bool) override {}
    void loadSpriteTextureRemoveSuffix(const std::string&, bool) override {}
    engine::Size getContentScaleSize() const override;
    engine::Rect getContentRectInWorld() const override;
    engine::Rect getContentRectInNode() const override;
    bool containsTouchLocation(engine::Touch* touch) override;
    engine::Rect getBoundingBox() const override;

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

protected:
    TGSkeletonAnimation();

private:
    struct Replacement {
        std::unique_ptr<skeleton::Atlas> atlas;
        std::unique_ptr<skeleton::RegionAttachment> attachment;
        std::unique_ptr<skeleton::AtlasAttachmentLoader> loader;
    };
    struct Binding {
        engine::RefPtr<engine::Node> node;
        int boneIndex = -1;
        engine::Vec2 offset;
        bool followRotation = false;
        float rotationOffset = 0;
        bool followScale = false;
        float scaleFactor = 1;
        int slotIndex = -1;           // attachment bindings only
        std::string attachmentName;   // "" : the slot's current attachment
    };
    struct SlotFade {
        int slotIndex;
        float changePerSecond;
        float targetAlpha;
    };

    static TGSkeletonAnimation* make(const std::function<bool(TGSkeletonAnimation*)>& init);
    void copyNodeLooks(TGSkeletonAnimation* copy) const;
    void setSlotReplacement(skeleton::Slot& slot, const std::string& pageName, float width, float height,
                            const std::string& format, bool flipY);
    void disposeReplacement(int slotIndex);
    const skeleton::RegionAttachment* bindingAttachment(const Binding& binding) const;
    void updateBindings();
    void updateFades(float dt);

    bool _ownsSkeletonData = false;
    float _loadScale = 1;
    engine::RefPtr<TGSkeletonData> _tgData;
    std::string _skeletonDataFile;
    std::string _atlasFile;
    std::map<int, Replacement> _replacements;
    std::vector<Binding> _bindings;
    std::vector<SlotFade> _fades;
    std::map<int, std::string> _startedAnimations;
};
