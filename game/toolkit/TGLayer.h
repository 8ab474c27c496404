#pragma once
// A toolkit container: an engine layer with the touch and effects half. It is touched where
// its toolkit children are (its content rectangle is their union), can clip its drawing to a
// rectangle (nested clipping layers draw inside the intersection of their areas) and has a
// protected node like a toolkit sprite.

#include "engine/scene/Layer.h"
#include "game/toolkit/TGBase.h"
#include "game/toolkit/TGProtectedNode.h"

class TGLayer : public engine::Layer, public TGBase {
public:
    static TGLayer* create();
    bool init() override;

    // Clips to the rectangle (in the parent's space, or the layer's own) and switches
    // clipping on.
    void setClipArea(const engine::Rect& area, bool inParentSpace = true);
    void setClipEnabled(bool enabled) { _clipEnabled = enabled; }
    bool isClipAreaEnabled() const { return _clipEnabled; }
    const engine::Rect& getClipArea() const { return _clipArea; }
    bool isClipAreaInParentSpace() const { return _clipAreaInParent; }
    // The world rectangle the last drawing clipped to.
    const engine::Rect& getLastScissorRect() const { return _lastScissorRect; }

    // A hook that may seed the bounds of the toolkit children (min and max corners, world).
    virtual void initContentRectInWorldEdge(float& minX, float& minY, float& maxX, float& maxY) const {}

    // Shows (load) or hides the layer and loads or unloads every toolkit child's picture.
    void spriteTexture(bool load, bool async);
    void loadSpriteTexture(bool async) override { spriteTexture(true, async); }
    void unloadSpriteTexture() override { spriteTexture(false, true); }
    // The size of the world content rectangle.
    engine::Size getContentScaleSize() const override;
    // The union of the toolkit children's world rectangles; the layer's own rectangle when it
    // has no toolkit child.
    engine::Rect getContentRectInWorld() const override;
    engine::Rect getContentRectInNode() const override;
    virtual engine::Rect getSelfRectInWorld() const;
    virtual engine::Rect getSelfRectInNode() const;
    TGBase* clone(bool copyHandlers, bool clonePlainChildren) override;
    // Passed on to every toolkit child.
    void loadSpriteTextureAddSuffix(const std::string& suffix, const std::string& file, bool async) override;
    void loadSpriteTextureRemoveSuffix(const std::string& suffix, bool async) override;

    bool hasProtectedNode() const { return _protected.has(); }
    engine::Node* getProtectedNode() { return _protected.get(this); }

    // ---- the engine's node hooks --------------------------------------------------------
    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void cleanup() override;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
               uint32_t parentFlags) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const engine::Color3B& parentColor) override;
    void setCascadeOpacityEnabled(bool enabled) override;
    void setCascadeColorEnabled(bool enabled) override;

protected:
    TGLayer() = default;

private:
    bool _clipEnabled = false;
    engine::Rect _clipArea;
    bool _clipAreaInParent = true;
    engine::Rect _lastScissorRect;
    TGProtectedNode _protected;
};
