#pragma once
// A textured rectangle. The texture rectangle is in texture pixels with its origin at the
// texture's top-left corner; the content size is the rectangle's (untrimmed) size.
// Colour and opacity go into the vertex colours, multiplied by the opacity when the texture is
// premultiplied; the blend function follows the texture (premultiplied or not) unless set.

#include <string>

#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture;

class Sprite : public Node {
public:
    // An empty sprite: no texture, size 0 (draws nothing until given a texture).
    static Sprite* create();
    // Null (and a log line) when the file cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    // Null for a null frame.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null when the frame cache has no such frame.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    ~Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithTexture(Texture* texture);
    // Every other initialisation ends here; effect sprites set themselves up after it.
    virtual bool initWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    // Keeps the texture rectangle unless the sprite had no texture (then the whole texture).
    virtual void setTexture(Texture* texture);
    // Loads through the texture cache and shows the whole picture; false when it fails.
    bool setTexture(const std::string& file);
    Texture* getTexture() const { return _texture.get(); }

    void setTextureRect(const Rect& rect);
    // `untrimmedSize` becomes the content size.
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    // Where the texture rectangle sits inside the content (trimmed frames), lower-left corner.
    const Vec2& getOffsetPosition() const { return _offsetPosition; }

    virtual void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    // A new frame describing what the sprite shows now (autoreleased).
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    virtual void setFlippedX(bool flipped);
    virtual void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return _blend; }

    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }
    void setOpacityModifyRGB(bool modify) override;

    // The four corners in node space with their texture coordinates and colours.
    const Quad& getQuad() const { return _quad; }

    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    Sprite();

    void updateColor() override;
    void updateQuadGeometry();
    void updateQuadTexCoords();
    void applyTextureBlend();

    RefPtr<Texture> _texture;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _unflippedOffset;  // the frame's offset, y up, before flips
    Vec2 _offsetPosition;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _blendSetByUser = false;
    bool _opacityModifyRGB = true;
    Quad _quad{};
};

} // namespace engine
