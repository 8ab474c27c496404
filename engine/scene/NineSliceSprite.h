#pragma once
// A picture cut into a 3 x 3 grid by its cap insets: the corners keep their size, the edges
// stretch along one axis and the centre along both, to fill the preferred (content) size.
// Cap insets are the centre rectangle in the picture's pixels, origin at its top-left corner;
// a zero rectangle means the middle third on each axis. With nine-slicing off, the whole
// picture is stretched over the content size.

#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture;

class NineSliceSprite : public Node {
public:
    static NineSliceSprite* create();
    // Null (and a log line) when the file cannot be loaded.
    static NineSliceSprite* create(const std::string& file, const Rect& capInsets = Rect());
    static NineSliceSprite* createWithTexture(Texture* texture, const Rect& capInsets = Rect());
    static NineSliceSprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    ~NineSliceSprite() override;

    bool init() override;
    // The content size becomes the picture's size.
    bool initWithFile(const std::string& file, const Rect& capInsets = Rect());
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    // Shows a new picture, keeping the preferred size when one was set.
    bool setSpriteFrame(SpriteFrame* frame);

    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    Texture* getTexture() const;
    // The picture's own size.
    Size getOriginalSize() const;

    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return _capInsets; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }

    void setFlippedX(bool flipped) { _flippedX = flipped; _quadsDirty = true; }
    void setFlippedY(bool flipped) { _flippedY = flipped; _quadsDirty = true; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }
    void setBlendFunc(const BlendFunc& blend) { _blend = blend; _blendSetByUser = true; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    void setContentSize(const Size& size) override;
    // The quads in node space (1 without nine-slicing, up to 9 with).
    const std::vector<Quad>& getQuads() const;

    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    NineSliceSprite();
    void updateColor() override { _quadsDirty = true; }

private:
    Rect centreRect() const;
    void rebuildQuads() const;

    RefPtr<SpriteFrame> _frame;
    Rect _capInsets;
    bool _scale9Enabled = true;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _blendSetByUser = false;
    mutable std::vector<Quad> _quads;
    mutable bool _quadsDirty = true;
};

} // namespace engine
