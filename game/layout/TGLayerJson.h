#pragma once
// A toolkit layer built from a scene editor layout file. A format reader builds the node tree
// into the layer and registers every named node in the sub-node table, where game code finds
// them by key; the reader also supplies the layout's named animations.
//
// The table does not retain its nodes: they live as children of the layout tree. Keys are the
// node names of the file; a key given twice finds the node read first.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/layout/JsonNodeType.h"
#include "game/layout/TGJson.h"
#include "game/toolkit/TGLayer.h"

namespace engine {
class Label;
class ParticleSystem;
class TileMap;
} // namespace engine

class TGActionTimeline;
class TGButton;
class TGScrollLayer;
class TGSkeletonAnimation;
class TGSprite;
class TGSpriteImageView;

class TGLayerJson : public TGLayer {
public:
    // Receives the timeline copy that is about to play.
    using AnimationCreatedCallback = std::function<void(TGActionTimeline*)>;

    // Reads the file and builds it with the reader of its format: a top-level "widgetTree"
    // picks format 1, anything else format 2. Null when the layer cannot be built.
    static TGLayerJson* create(const std::string& file);

    // ---- reading files -------------------------------------------------------------------
    // The parsed file, or null (logged) when it is missing, too large or not JSON. `flag` is
    // set to false.
    static std::unique_ptr<JsonTree> readJsonFromFile(const std::string& file, bool* flag = nullptr);
    static void disposeJson(std::unique_ptr<JsonTree>& json, bool* flag = nullptr);
    // The file's bytes; empty when it cannot be read.
    static std::string readJsonFileData(const std::string& file);
    // Format 1 files have a top-level "widgetTree".
    static bool isJson1x(const Json* json);

    // ---- named nodes ---------------------------------------------------------------------
    int getSubNodeCount() const { return int(_subKeys.size()); }
    int getSubNodeIndexByKey(const std::string& key) const;
    // Null when no entry holds the node.
    const std::string* getSubKeyByNode(const engine::Node* node) const;
    // Null when i is out of range.
    const std::string* getSubKeyByIndex(int i) const;
    engine::Node* getSubNodeByIndex(int i) const;
    engine::Node* getSubNode(const std::string& key) const;
    TGBase* getSubBase(const std::string& key) const;
    TGSprite* getSubSprite(const std::string& key) const;
    TGSpriteImageView* getSubImageView(const std::string& key) const;
    TGLayer* getSubLayer(const std::string& key) const;
    TGButton* getSubButton(const std::string& key) const;
    engine::Label* getSubLabel(const std::string& key) const;
    TGSkeletonAnimation* getSubSkeleton(const std::string& key) const;
    TGScrollLayer* getSubScrollLayer(const std::string& key) const;
    engine::ParticleSystem* getSubParticle(const std::string& key) const;
    TGLayerJson* getSubLayerJson(const std::string& key) const;
    engine::TileMap* getSubTMXTiledMap(const std::string& key) const;

    void addSubNode(const std::string& key, engine::Node* node);
    // Replaces the node of the key's first entry, or appends.
    void setSubNode(const std::string& key, engine::Node* node);
    // Puts `node` where the key's node is: its name, with copyLook its position, scale,
    // rotation, opacity and colour, its parent, local z-order and tag. Nothing for a missing
    // key or the same node.
    void replaceSubNode(const std::string& key, engine::Node* node, bool copyLook);
    // Takes the node off its parent and drops the entry; nothing for a missing key.
    void removeSubNode(const std::string& key, bool cleanup = true);
    // On the key's toolkit node: the click callback; effect 0 no pressed look, 1 the standard
    // one, other values leave the look alone. Null when the key has no toolkit node.
    TGBase* setSubNodeOnClick(const std::string& key, TouchCallback fn, int effect = -1, int priority = 0,
                              bool swallow = true);
    const std::string& getJsonFileName() const { return _jsonFileName; }

    // ---- what the format readers supply --------------------------------------------------
    virtual engine::Node* createJsonNodeByType(const std::string& name, JsonNodeType type, const std::string& file,
                                               const std::string& file2, bool flag);
    // Called when a node has been read into the tree.
    virtual void readJsonNodeCompleted(const std::string& key, engine::Node* node) {}
    // Every play gives the running copy, or null when the layout has no timeline.
    virtual TGActionTimeline* playAllAnimation(bool stopOthers = true, bool loop = false, engine::Node* target = nullptr,
                                               AnimationCreatedCallback onCreated = {});
    virtual TGActionTimeline* playAnimation(const std::string& name, bool stopOthers = true, bool loop = false,
                                            engine::Node* target = nullptr, AnimationCreatedCallback onCreated = {});
    virtual TGActionTimeline* playAnimationOnly(const std::string& name, bool stopOthers = true, bool loop = false,
                                                engine::Node* target = nullptr,
                                                AnimationCreatedCallback onCreated = {});
    virtual TGActionTimeline* playAnimationFramesOnly(const std::string& name, bool stopOthers, bool loop,
                                                      engine::Node* target, AnimationCreatedCallback onCreated,
                                                      bool removeOutsideFrames = true);
    virtual TGActionTimeline* playAnimationRelative(engine::Node* target, const std::string& name,
                                                    bool stopTargetActions = true, bool loop = false,
                                                    AnimationCreatedCallback onCreated = {});
    virtual void stopAnimation(const std::string& name) {}
    virtual void stopAllAnimation() {}
    virtual bool isAnimationLoop(const std::string& name) const { return false; }
    virtual bool isAnimationPlaying(const std::string& name) const { return false; }
    // Seconds; 0 here.
    virtual float getAnimationDuration(const std::string& name) const { return 0.0f; }
    virtual TGActionTimeline* getActionTimeline() const { return nullptr; }
    // Remembers the file, removes every child (with clean-up) and empties the table.
    virtual bool initFromJson(const Json* json, const std::string& fileName);

protected:
    TGLayerJson() = default;

private:
    std::string _jsonFileName;
    std::vector<std::string> _subKeys;
    std::vector<engine::Node*> _subNodes;
};
