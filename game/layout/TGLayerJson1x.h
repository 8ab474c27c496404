#pragma once
// A layer built from a format-1 layout file (the older export, recognised by its top-level
// "widgetTree"): a tree of widgets, each with a "classname", an "options" object and
// "children", and the named animations under "animation"."actionlist". Positions in this
// format count from the parent's anchor point.
//
// When the file lists sprite sheets ("textures" with the property lists, "texturesPng" with
// their pictures, as many of each) every picture name in it is a sprite-frame name.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/layout/TGJsonAnimation.h"
#include "game/layout/TGLayerJson.h"
#include "game/layout/TGLayerJson2x.h"

class TGLayerJson1x : public TGLayerJson {
public:
    // Widget trees deeper than this are cut there.
    static constexpr int kMaxNodeDepth = 64;

    // A layout that cannot be read is an empty layer.
    static TGLayerJson1x* create(const std::string& file);
    static TGLayerJson1x* createWithJsonText(const std::string& text, const std::string& fileName = "");
    virtual bool initFromJsonFile(const std::string& file);
    bool initFromJson(const Json* json, const std::string& fileName) override;

    bool isSpriteSheetMode() const { return _spriteSheetMode; }

    // ---- reading widgets -----------------------------------------------------------------
    static JsonNodeType getJsonNodeType(const Json* widget);
    // The "path" of the object under key, or null.
    static const char* getJsonOptionsPath(const Json* options, const char* key);
    engine::Node* createJsonNodeByType(const std::string& name, JsonNodeType type, const std::string& file,
                                       const std::string& file2, bool horizontal) override;
    // The widget created and read; null for skipped kinds.
    virtual engine::Node* createAndReadJsonNode(const Json* widget);
    // Reads the widget into node (null for kinds that make their own); the node that results.
    virtual engine::Node* readJsonNode(const Json* widget, engine::Node* node);
    virtual engine::Node* readJsonNodeOptions(const Json* options, engine::Node* node, JsonNodeType& type);

    // ---- named animations ----------------------------------------------------------------
    void readAllJsonAnimation(const Json* animation);
    void readJsonAnimation(const Json* entry);
    // The node's action, or null when the entry has no frames.
    engine::Action* readJsonNodeAnimation(engine::Node* node, const Json* actionNode, bool loop, float unitTime,
                                          float& longestEnd);
    engine::FiniteTimeAction* readJsonNodeAnimationFrame(engine::Node* node, const Json* frame, float duration);
    // Null for a name the file does not have.
    const TGJsonAnimation* getJsonAnimation(const std::string& name) const;
    int getJsonAnimationCount() const { return int(_animations.size()); }
    // In name order.
    std::vector<std::string> getJsonAnimationNames() const;

    // Loop, target and the created function are not used here: the loop comes from the file.
    TGActionTimeline* playAnimation(const std::string& name, bool stopOthers = true, bool loop = false,
                                    engine::Node* target = nullptr, AnimationCreatedCallback onCreated = {}) override;
    TGActionTimeline* playAllAnimation(bool stopOthers = true, bool loop = false, engine::Node* target = nullptr,
                                       AnimationCreatedCallback onCreated = {}) override;
    void stopAnimation(const std::string& name) override;
    void stopAllAnimation() override;
    float getAnimationDuration(const std::string& name) const override;
    bool isAnimationLoop(const std::string& name) const override;
    bool isAnimationPlaying(const std::string& name) const override;

    // ---- preloading ----------------------------------------------------------------------
    // `file` is the layout's own name: sprite sheets sit beside it.
    static void parseJsonPreloadRoot(const Json* root, const std::string& file, TGLayoutPreloadList& out);
    static void parseJsonPreloadNode(const Json* widget, TGLayoutPreloadList& out, bool spriteSheetMode,
                                     int depth = 0);

protected:
    // The factory in TGLayerJson makes either reader.
    friend class TGLayerJson;
    TGLayerJson1x() = default;

private:
    engine::Node* readSpineOptions(const Json* options, const std::string& name);
    engine::Node* readScrollOptions(const Json* options, const std::string& name, JsonNodeType type);
    void readSpriteOptions(const Json* options, engine::Node* node);
    void readButtonOptions(const Json* options, engine::Node* node);
    void readLabelOptions(const Json* options, engine::Node* node);
    void readBMFontOptions(const Json* options, engine::Node* node);
    void readPanelOptions(const Json* options, engine::Node* node);
    void setPicture(engine::Node* node, const std::string& picture);
    void lowerVerticalList(engine::Node* list);

    bool _spriteSheetMode = false;
    int _depth = 0;
    std::map<std::string, std::unique_ptr<TGJsonAnimation>> _animations;
};
