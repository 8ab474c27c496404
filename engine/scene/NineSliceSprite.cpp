/*
 * Turns one sprite frame and a target size into up to nine textured quads. Changes to the frame,
 * size, insets, flips or displayed colour only set _quadsDirty; the next getQuads call rebuilds
 * the list in node space, and draw transforms a copy of it. Moving the node therefore costs no
 * rebuild. The picture side is measured in pixels from the top, the node side in units from the
 * bottom, and both use the same order of cells.
 */
#include "engine/scene/NineSliceSprite.h"

#include <algorithm>
#include <array>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

NineSliceSprite* NineSliceSprite::create()
{
    return finishCreate(new NineSliceSprite(), [&](NineSliceSprite* sprite) { return sprite->init(); });
}

NineSliceSprite* NineSliceSprite::create(const std::string& file, const Rect& capInsets)
{
    return finishCreate(new NineSliceSprite(), [&](NineSliceSprite* sprite) {
        return sprite->initWithFile(file, capInsets);
    });
}

NineSliceSprite* NineSliceSprite::createWithTexture(Texture* texture, const Rect& capInsets)
{
    // Checked here because the frame's rectangle is read from the texture before any init step
    // runs.
    if (!texture)
        return nullptr;
    return createWithSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2(), texture->getContentSize())),
                                 capInsets);
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    return finishCreate(new NineSliceSprite(), [&](NineSliceSprite* sprite) {
        return sprite->initWithSpriteFrame(frame, capInsets);
    });
}

NineSliceSprite::NineSliceSprite() = default;

NineSliceSprite::~NineSliceSprite() = default;

bool NineSliceSprite::init()
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool NineSliceSprite::initWithFile(const std::string& file, const Rect& capInsets)
{
    Texture* texture = TextureCache::getInstance().addImage(file);
    if (!texture) {
        Log::warn("TGUtils", "%s: %s", "NineSliceSprite: cannot load", file.c_str());
        return false;
    }
    return initWithSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2(), texture->getContentSize())),
                               capInsets);
}

bool NineSliceSprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    if (!frame || !init())
        return false;
    _capInsets = capInsets;
    // An empty size makes setSpriteFrame take over the picture's own size.
    setContentSize(Size());
    return setSpriteFrame(frame);
}

bool NineSliceSprite::setSpriteFrame(SpriteFrame* frame)
{
    if (!frame)
        return false;
    _frame = RefPtr<SpriteFrame>(frame);
    Texture* texture = frame->getTexture();
    // Follows the texture's alpha format until setBlendFunc has been called; from then on the
    // caller's choice survives a picture change.
    if (!_blendSetByUser)
        _blend = !texture || texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                              : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    // A size that is already set stays, so a 300 x 80 panel keeps that size when its picture is
    // swapped.
    if (getContentSize().isEmpty())
        Node::setContentSize(getOriginalSize());
    _quadsDirty = true;
    return true;
}

Texture* NineSliceSprite::getTexture() const { return _frame ? _frame->getTexture() : nullptr; }

Size NineSliceSprite::getOriginalSize() const { return _frame ? _frame->getRect().size : Size(); }

void NineSliceSprite::setCapInsets(const Rect& insets)
{
    _capInsets = insets;
    _quadsDirty = true;
}

void NineSliceSprite::setScale9Enabled(bool enabled)
{
    _scale9Enabled = enabled;
    _quadsDirty = true;
}

void NineSliceSprite::setContentSize(const Size& size)
{
    Node::setContentSize(size);
    _quadsDirty = true;
}

// The centre cell in picture pixels (origin top-left), kept inside the picture.
Rect NineSliceSprite::centreRect() const
{
    const Size picture = getOriginalSize();
    // Insets left at zero give thirds: a 90 x 60 picture gets the centre (30, 20, 30, 20). An
    // origin other than zero, even with no size, counts as set.
    if (_capInsets.size.width <= 0.0f && _capInsets.size.height <= 0.0f && _capInsets.origin == Vec2())
        return Rect(picture.width / 3.0f, picture.height / 3.0f, picture.width / 3.0f, picture.height / 3.0f);
    const float x0 = std::clamp(_capInsets.origin.x, 0.0f, picture.width);
    const float y0 = std::clamp(_capInsets.origin.y, 0.0f, picture.height);
    // The far edge is held between x0 and the picture's end, so the centre cannot get a negative
    // width: origin 10 and width 100 in a picture 64 wide give 10 to 64 and no right cap.
    const float x1 = std::clamp(_capInsets.origin.x + _capInsets.size.width, x0, picture.width);
    const float y1 = std::clamp(_capInsets.origin.y + _capInsets.size.height, y0, picture.height);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

const std::vector<Quad>& NineSliceSprite::getQuads() const
{
    // Rebuilding here and not in the setters makes several changes in a row cost one rebuild.
    if (_quadsDirty)
        rebuildQuads();
    return _quads;
}

void NineSliceSprite::rebuildQuads() const
{
    _quads.clear();
    // Cleared before the early return, so a node without a picture or size keeps an empty list and
    // is not rebuilt on each draw.
    _quadsDirty = false;
    const Texture* texture = getTexture();
    const Size picture = getOriginalSize();
    const Size size = getContentSize();
    if (!texture || picture.isEmpty() || size.isEmpty())
        return;

    // Texture coordinates of a picture point (pixels, y down from the picture's top). Rotated
    // frames are stored turned 90 degrees clockwise.
    const Rect& rect = _frame->getRect();
    const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    const bool rotated = _frame->isRotated();
    // For a rotated frame the picture's x runs along the texture's y, and its y runs against the
    // texture's x: a 40 x 20 frame stored at (100, 50) has its top-left corner at (120, 50) and
    // its bottom-right at (100, 90).
    auto uv = [&](float px, float py) {
        if (rotated)
            return Vec2((rect.origin.x + (picture.height - py)) / tw, (rect.origin.y + px) / th);
        return Vec2((rect.origin.x + px) / tw, (rect.origin.y + py) / th);
    };

    // Column edges in picture pixels (left to right) and node units; rows from the top down in
    // picture pixels and from the bottom up in node units.
    float px[4], nx[4], py[4], ny[4];
    if (_scale9Enabled) {
        const Rect centre = centreRect();
        float left = centre.getMinX(), right = picture.width - centre.getMaxX();
        float top = centre.getMinY(), bottom = picture.height - centre.getMaxY();
        // Caps wider than the whole size shrink together instead of overlapping.
        const float sx = left + right > size.width ? size.width / (left + right) : 1.0f;
        const float sy = top + bottom > size.height ? size.height / (top + bottom) : 1.0f;
        px[0] = 0.0f, px[1] = centre.getMinX(), px[2] = centre.getMaxX(), px[3] = picture.width;
        // With caps of 20 and 20 and a width of 30, sx is 0.75 and the edges are 0, 15, 15, 30:
        // the middle column vanishes.
        nx[0] = 0.0f, nx[1] = left * sx, nx[2] = size.width - right * sx, nx[3] = size.width;
        py[0] = 0.0f, py[1] = centre.getMinY(), py[2] = centre.getMaxY(), py[3] = picture.height;
        ny[0] = size.height, ny[1] = size.height - top * sy, ny[2] = bottom * sy, ny[3] = 0.0f;
    } else {
        // Doubled outer edges make the outer cells empty, so the loop below keeps the centre cell
        // alone, covering the whole picture.
        px[0] = px[1] = 0.0f, px[2] = px[3] = picture.width;
        nx[0] = nx[1] = 0.0f, nx[2] = nx[3] = size.width;
        py[0] = py[1] = 0.0f, py[2] = py[3] = picture.height;
        ny[0] = ny[1] = size.height, ny[2] = ny[3] = 0.0f;
    }

    const Color3B& c = getDisplayedColor();
    const uint8_t a = getDisplayedOpacity();
    Color4B color(c, a);
    if (_blend == BlendFunc::ALPHA_PREMULTIPLIED)
        color = Color4B(uint8_t(c.r * a / 255), uint8_t(c.g * a / 255), uint8_t(c.b * a / 255), a);

    // Only the positions are mirrored; the texture coordinates stay with their corners, which
    // turns the picture round, caps included.
    auto mirrorX = [&](float x) { return _flippedX ? size.width - x : x; };
    auto mirrorY = [&](float y) { return _flippedY ? size.height - y : y; };
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Empty cells are dropped here, which is why the count can be below nine.
            if (nx[col + 1] - nx[col] <= 0.0f || ny[row] - ny[row + 1] <= 0.0f)
                continue;
            Quad q;
            q.tl = {Vec2(mirrorX(nx[col]), mirrorY(ny[row])), color, uv(px[col], py[row])};
            q.tr = {Vec2(mirrorX(nx[col + 1]), mirrorY(ny[row])), color, uv(px[col + 1], py[row])};
            q.bl = {Vec2(mirrorX(nx[col]), mirrorY(ny[row + 1])), color, uv(px[col], py[row + 1])};
            q.br = {Vec2(mirrorX(nx[col + 1]), mirrorY(ny[row + 1])), color, uv(px[col + 1], py[row + 1])};
            _quads.push_back(q);
        }
    }
}

void NineSliceSprite::draw(Renderer& renderer, const AffineTransform& transform, uint32_t)
{
    const std::vector<Quad>& local = getQuads();
    if (local.empty() || getDisplayedOpacity() == 0)
        return;
    // At most nine pieces: a stack copy keeps the frame free of allocations.
    std::array<Quad, 9> world;
    const size_t count = std::min(local.size(), world.size());
    for (size_t i = 0; i < count; ++i) {
        Quad& q = world[i];
        // The cached quads stay in node space, so they can be used again next frame under another
        // transform.
        q = local[i];
        q.bl.position = transform.apply(q.bl.position);
        q.br.position = transform.apply(q.br.position);
        q.tl.position = transform.apply(q.tl.position);
        q.tr.position = transform.apply(q.tr.position);
    }
    renderer.addQuads(getGlobalZOrder(), getTexture(), getProgram(), _blend, world.data(), count);
}

} // namespace engine
