#pragma once
// A layer built from a format-2 layout file (the scene editor's JSON export): the editor's
// node kinds become toolkit widgets and engine nodes, every property the file gives is
// applied, every named node is registered, and the layout's timeline is read, with its named
// animations as frame ranges. Play operations run copies of that timeline tagged 32019.
//
// Shape of a file: { "Content": { "Content": { "ObjectData": root node, "Animation":
// { "Duration", "Speed", "Timelines" }, "AnimationList": [ { "Name", "StartIndex",
// "EndIndex" } ] } } }.

#include <string>
#include <utility>
#include <vector>

#include "engine/actions/TimelineAction.h"
#include "engine/render/RenderTypes.h"
#include "game/data/RapidJsonUtils.h"
#include "game/layout/TGActionTimeline.h"
#include "game/layout/TGLayerJson.h"

// What a layout needs loaded before it is built.
struct TGLayoutPreloadList {
    std::vector<std::string> pictures;
    // (skeleton file, atlas file)
    std::vector<std::pair<std::string, std::string>> skeletons;
    std::vector<std::string> layouts;
};

class TGLayerJson2x : public TGLayerJson {
public:
    // Background pictures and colour layers of layers carry this tag.
    static constexpr int kBackgroundTag = 32020;
    // Nested layouts deeper than this are not read (a file that includes itself would never end).
    static constexpr int kMaxNesting = 8;
    // Node trees deeper than this are cut there.
    static constexpr int kMaxNodeDepth = 64;

    // A layout that cannot be read is an empty layer.
    static TGLayerJson2x* create(const std::string& file);
    // From JSON text in memory; `fileName` is remembered as the file's name.
    static TGLayerJson2x* createWithJsonText(const std::string& text, const std::string& fileName = "");
    virtual bool initFromJsonFile(const std::string& file);
    bool initFromJson(const Json* json, const std::string& fileName) override;

    // ---- reading nodes -------------------------------------------------------------------
    static JsonNodeType typeOfNode(const Json* json);
    engine::Node* createJsonNodeByType(const std::string& name, JsonNodeType type, const std::string& file,
                                       const std::string& file2, bool horizontal) override;
    // The child created and read; null for skipped kinds.
    virtual engine::Node* createAndReadJsonNode(const Json* json, JsonNodeType& type);
    // Reads json into node (null for kinds that make their own); the node that results.
    virtual engine::Node* readJsonNode(const Json* json, engine::Node* node);
    virtual engine::Node* readJsonNodeOptions(const Json* json, engine::Node* node, JsonNodeType& type);

    virtual void readJsonNodeOptionsGeneral(const Json* json, engine::Node* node);
    virtual void readJsonNodeOptionsLayer(const Json* json, engine::Node* node);
    virtual engine::Node* readJsonNodeOptionsSprite(const Json* json, engine::Node* node);
    virtual engine::Node* readJsonNodeOptionsImageView(const Json* json, engine::Node* node);
    virtual engine::Node* readJsonNodeOptionsButton(const Json* json, engine::Node* node);
    virtual engine::Node* readJsonNodeOptionsParticle(const Json* json, const std::string& name);
    virtual engine::Node* readJsonNodeOptionsSpine(const Json* json, const std::string& name);
    virtual void readJsonNodeOptionsLabel(const Json* json, engine::Node* node);
    virtual void readJsonNodeOptionsBMFont(const Json* json, engine::Node* node);
    virtual engine::Node* readJsonNodeOptionsScrollLayer(const Json* json, const std::string& name, JsonNodeType type);
    virtual engine::Node* readJsonNodeOptionsTMXTiledMap(const Json* json, const std::string& name);
    virtual void readJsonNodeOptionsLayerJson(const Json* json, engine::Node* node);

    // ---- values --------------------------------------------------------------------------
    static engine::Color3B parseJsonColor(const Json* json, const char* name);
    // "" when there is no file.
    static std::string parseJsonFilePath(const Json* json, const char* name);
    static engine::Vec2 parseJsonPosition(const Json* json, const char* name);
    static engine::Size parseJsonSize(const Json* json, const char* name);
    static engine::Vec2 parseJsonScale(const Json* json, const char* name);
    static engine::Vec2 parseJsonAnchorPoint(const Json* json, const char* name);
    static engine::BlendFunc parseJsonBlendFunc(const Json* json, const char* name);
    static TextHAlignment parseJsonTextHAlignment(const Json* json);
    static TextVAlignment parseJsonTextVAlignment(const Json* json);
    static float Json_getFloatRound2(const Json* json, const char* name, float defaultValue = 0.0f)
    {
        return ::Json_getFloatRound2(json, name, defaultValue);
    }

    // ---- preloading ----------------------------------------------------------------------
    // The whole file (reads "Content"."Content").
    static void parseJsonPreloadRoot(const Json* root, TGLayoutPreloadList& out);
    static void parseJsonPreloadNode(const Json* node, TGLayoutPreloadList& out, int depth = 0);
    // Adds the picture of the key when its file exists.
    static void parseJsonPreloadNodeFilePath(const Json* node, const char* key, TGLayoutPreloadList& out);
    static void parseJsonPreloadNodeAnimations(const Json* content, TGLayoutPreloadList& out);

    // ---- animations ----------------------------------------------------------------------
    TGActionTimeline* playAllAnimation(bool stopOthers = true, bool loop = false, engine::Node* target = nullptr,
                                       AnimationCreatedCallback onCreated = {}) override;
    TGActionTimeline* playAnimation(const std::string& name, bool stopOthers = true, bool loop = false,
                                    engine::Node* target = nullptr, AnimationCreatedCallback onCreated = {}) override;
    using TGLayerJson::playAnimationFramesOnly;
    TGActionTimeline* playAnimationFramesOnly(const std::string& name, bool stopOthers, bool loop, engine::Node* target,
                                              AnimationCreatedCallback onCreated, bool removeOutsideFrames = true) override;
    TGActionTimeline* playAnimationRelative(engine::Node* target, const std::string& name, bool stopTargetActions = true,
                                            bool loop = false, AnimationCreatedCallback onCreated = {}) override;
    void stopAllAnimation() override;
    float getAnimationDuration(const std::string& name) const override;
    TGActionTimeline* getActionTimeline() const override { return _actionTimeline.get(); }

protected:
    // The factory in TGLayerJson makes either reader.
    friend class TGLayerJson;
    TGLayerJson2x() = default;

private:
    // Stop others, clone, tag, target, run, on-created; the copy, not yet started.
    TGActionTimeline* startCopy(bool stopOthers, engine::Node* target, bool trim, const std::string& name,
                                bool removeOutsideFrames);
    void addBackground(engine::Node* layer, engine::Node* background, const engine::Size& size);
    void adjustListView(const Json* json, engine::Node* list);

    engine::RefPtr<TGActionTimeline> _actionTimeline;
    int _depth = 0;
};
