#pragma once
// A toolkit picture drawn through a nine-slice sprite that lives in the protected node, so it
// can be stretched by cap insets. With keep content size the first size stays whatever the
// pictures loaded later measure.

#include "engine/render/RenderTypes.h"
#include "game/toolkit/TGSprite.h"

namespace engine {
class NineSliceSprite;
}

class TGSpriteImageView : public TGSprite {
public:
    static TGSpriteImageView* create();
    // Null when the file cannot be loaded.
    static TGSpriteImageView* create(const std::string& file, bool premultiplied = true);

    bool init() override;
    bool initWithFile(const std::string& file, bool premultiplied) override;
    bool initWithFile(const std::string& file, const engine::Rect& rect, bool premultiplied) override;
    // From a frame of a loaded sprite sheet; later pictures (pressed, disabled) are frame
    // names too.
    bool initWithSpriteFrameName(const std::string& name);
    // After a picture is in the nine-slice sprite: loaded, named, sized, white and opaque.
    virtual void loadTextureAfter(const std::string& file);
    void loadLazySpriteTexture() override;
    void loadSpriteTexture(bool async) override;
    void loadSpriteTexture(const std::string& file, bool async, bool premultiplied) override;
    void asyncLoadCallback(engine::Texture* texture, bool releaseAfter) override;

    bool isScale9Enabled() const { return _scale9Enabled; }
    void setScale9Enabled(bool enabled);
    const engine::Rect& getCapInsets() const { return _capInsets; }
    void setCapInsets(const engine::Rect& insets);
    void keepContentSize(bool keep) { _keepContentSize = keep; }
    bool isKeepContentSize() const { return _keepContentSize; }
    const engine::Size& getKeptContentSize() const { return _keptContentSize; }
    // Remembered as the kept size and applied, unless a kept size already rules.
    void setContentSize(const engine::Size& size) override;
    // Fits the nine-slice sprite to the view's content size.
    void refreshScale9Sprite();
    void setGrayEnabled(bool gray, bool recursive = false) override;
    void setBlendFunc(const engine::BlendFunc& blend);
    engine::NineSliceSprite* getScale9Sprite() const { return _scale9; }

    TGBase* clone(bool copyHandlers, bool clonePlainChildren) override;

protected:
    TGSpriteImageView() = default;

    // A fresh nine-slice sprite in the protected node, with the current flag and insets.
    void initScale9Sprite();
    // Puts the picture into the nine-slice sprite; false when it cannot be loaded.
    bool loadIntoScale9(const std::string& file, bool premultiplied);
    // Shows the file in a fresh nine-slice sprite, marked loaded.
    void showFile(const std::string& file, bool premultiplied);
    void copyImageViewInto(TGSpriteImageView* copy, bool copyHandlers, bool clonePlainChildren);

    engine::NineSliceSprite* _scale9 = nullptr; // a child of the protected node
    bool _scale9Enabled = false;
    engine::Rect _capInsets;
    bool _keepContentSize = false;
    engine::Size _keptContentSize;
};
