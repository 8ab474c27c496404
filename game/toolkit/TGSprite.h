#pragma once
// A toolkit picture: an engine sprite with the touch and effects half, that knows its picture
// file (or sprite frame name) and can let go of the picture and take it back (lazy sprites
// show "base/none.png" until loaded). Suffix looks swap the picture for a sibling file.

#include <string>

#include "engine/scene/Sprite.h"
#include "game/toolkit/TGBase.h"
#include "game/toolkit/TGProtectedNode.h"

namespace engine {
class SpriteFrame;
class Texture;
} // namespace engine

class TGSprite : public engine::Sprite, public TGBase {
public:
    static constexpr const char* kPlaceholderFile = "base/none.png";

    // An empty sprite, loaded.
    static TGSprite* create();
    // Null when the file cannot be loaded. With premultiplied false the picture is loaded with
    // premultiplied alpha off.
    static TGSprite* create(const std::string& file, bool premultiplied = true);
    static TGSprite* spriteWithFile(const std::string& file) { return create(file, true); }
    // Shows the placeholder and remembers the file; loadSpriteTexture shows the file.
    static TGSprite* spriteWithoutLoad(const std::string& file);
    // Null for a null frame.
    static TGSprite* createWithSpriteFrame(engine::SpriteFrame* frame);
    // Null when the frame cache has no such frame.
    static TGSprite* createWithSpriteFrameName(const std::string& name);
    // An empty sprite marked as a frame sprite.
    static TGSprite* createWithSpriteFrame();
    static TGSprite* createWithTexture(engine::Texture* texture, const std::string& name = "");

    bool init() override;
    virtual bool initWithFile(const std::string& file, bool premultiplied);
    virtual bool initWithFile(const std::string& file, const engine::Rect& rect, bool premultiplied);
    bool initWithSpriteFrameName(const std::string& name);
    bool initWithSpriteFrame(engine::SpriteFrame* frame);

    const std::string& getSpriteFileName() const { return _spriteFileName; }
    void setSpriteFileName(const std::string& name) { _spriteFileName = name; }
    bool isSpriteLoaded() const { return _spriteLoaded; }
    bool isSpriteFrame() const { return _isSpriteFrame; }

    void loadSpriteTexture(bool async) override;
    // Shows another file (premultiplied alpha off for a synchronous load when asked).
    virtual void loadSpriteTexture(const std::string& file, bool async, bool premultiplied);
    void unloadSpriteTexture() override;
    // The placeholder picture, marked not loaded.
    virtual void loadLazySpriteTexture();
    void loadSpriteTextureAddSuffix(const std::string& suffix, const std::string& file, bool async) override;
    void loadSpriteTextureRemoveSuffix(const std::string& suffix, bool async) override;
    // A finished background load (null texture: nothing to show); releaseAfter drops the
    // reference the load held.
    virtual void asyncLoadCallback(engine::Texture* texture, bool releaseAfter);
    virtual void asyncLoadFailCallback();

    // Content size times the node's scale.
    engine::Size getContentScaleSize() const override;
    engine::Rect getContentRectInNode() const override;
    // The content rectangle through the node-to-world transform, as an axis-aligned box.
    engine::Rect getContentRectInWorld() const override;

    bool hasProtectedNode() const { return _protected.has(); }
    engine::Node* getProtectedNode() { return _protected.get(this); }

    void setEnabled(bool enabled, bool recursive = false) override;
    TGBase* clone(bool copyHandlers, bool clonePlainChildren) override;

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
    TGSprite() = default;

    // Puts a texture in, keeping anchor point, colour, opacity and flips.
    void showTextureKeepingLook(engine::Texture* texture);
    // Copies this sprite's picture, flags, properties and children into the clone.
    void copyInto(TGSprite* copy, bool copyHandlers, bool clonePlainChildren);

    std::string _spriteFileName;
    bool _spriteLoaded = true;
    bool _isSpriteFrame = false;
    TGProtectedNode _protected;
};
