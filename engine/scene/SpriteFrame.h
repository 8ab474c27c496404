#pragma once
// A picture inside a texture: the rectangle in texture pixels (origin at the texture's top-left
// corner), whether the packer stored it turned 90 degrees clockwise, and the trimming (the
// untrimmed size and the offset of the rectangle's centre from the untrimmed centre, y up).

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Texture;

class SpriteFrame : public Ref {
public:
    // The texture comes from the texture cache; null when the file cannot be loaded.
    static SpriteFrame* create(const std::string& file, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect);
    // `rect` is the size as shown (not turned); a rotated frame occupies rect.height x
    // rect.width pixels in the texture.
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    ~SpriteFrame() override;

    Texture* getTexture() const { return _texture.get(); }
    void setTexture(Texture* texture);
    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect) { _rect = rect; }
    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }
    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offset) { _offset = offset; }
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& size) { _originalSize = size; }

    SpriteFrame* clone() const;

private:
    SpriteFrame();

    RefPtr<Texture> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

} // namespace engine
