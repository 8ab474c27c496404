/*
 * Sets up nodes the size of the visible area and, for the filled ones, queues one untextured quad
 * per draw. ColorLayer::draw serves both filled kinds: it places the corners and asks the virtual
 * getVertexColor for the colour of each, which is the part GradientLayer replaces. Corner colours
 * are worked out at draw time from the displayed colour and opacity, so the gradient's setters
 * only store values.
 */
#include "engine/scene/Layer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

// Works in float because the target may be below the start; t has to lie in 0 to 1 for the result
// to fit a byte. mix(0, 255, 0.5) gives 127.5, rounded to 128.
uint8_t mix(uint8_t from, uint8_t to, float t)
{
    return static_cast<uint8_t>(std::lround(from + (float(to) - float(from)) * t));
}

} // namespace

// ---- Layer -------------------------------------------------------------------------------

Layer* Layer::create()
{
    return finishCreate(new Layer(), [&](Layer* layer) { return layer->init(); });
}

bool Layer::init()
{
    // The position then means the lower-left corner, while rotation and scaling still turn about
    // the centre anchor.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance().getVisibleSize());
    return true;
}

// ---- ColorLayer --------------------------------------------------------------------------

ColorLayer* ColorLayer::create(const Color4B& color)
{
    const Size size = Director::getInstance().getVisibleSize();
    return create(color, size.width, size.height);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height)
{
    return finishCreate(new ColorLayer(), [&](ColorLayer* layer) {
        return layer->initWithColor(color, width, height);
    });
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height)
{
    if (!Layer::init())
        return false;
    // Layer::init has just set the visible size, so the requested size has to come after it.
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void ColorLayer::changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }

void ColorLayer::changeHeight(float height) { setContentSize(Size(getContentSize().width, height)); }

void ColorLayer::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

Color4B ColorLayer::getVertexColor(int) const
{
    const Color3B& c = getDisplayedColor();
    const uint8_t a = getDisplayedOpacity();
    // This blend expects channels already multiplied by alpha: red 200 at opacity 128 becomes 200
    // * 128 / 255 = 100, rounded down.
    if (_blend == BlendFunc::ALPHA_PREMULTIPLIED)
        return Color4B(uint8_t(c.r * a / 255), uint8_t(c.g * a / 255), uint8_t(c.b * a / 255), a);
    return Color4B(c, a);
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& transform, uint32_t)
{
    const Size& size = getContentSize();
    if (size.width <= 0.0f || size.height <= 0.0f)
        return;
    Quad quad;
    quad.bl = {transform.apply(Vec2(0.0f, 0.0f)), getVertexColor(0), {}};
    quad.br = {transform.apply(Vec2(size.width, 0.0f)), getVertexColor(1), {}};
    quad.tl = {transform.apply(Vec2(0.0f, size.height)), getVertexColor(2), {}};
    quad.tr = {transform.apply(Vec2(size.width, size.height)), getVertexColor(3), {}};
    // Skipped only when all four corners are transparent: a gradient fading from opacity 0 still
    // has corners to show.
    if (quad.bl.color.a == 0 && quad.br.color.a == 0 && quad.tl.color.a == 0 && quad.tr.color.a == 0)
        return;
    renderer.addQuads(getGlobalZOrder(), nullptr, getProgram(), _blend, &quad, 1);
}

// ---- GradientLayer -----------------------------------------------------------------------

GradientLayer* GradientLayer::create(const Color4B& start, const Color4B& end)
{
    return create(start, end, Vec2(0.0f, -1.0f));
}

GradientLayer* GradientLayer::create(const Color4B& start, const Color4B& end, const Vec2& vector)
{
    return finishCreate(new GradientLayer(), [&](GradientLayer* layer) {
        return layer->initWithColors(start, end, vector);
    });
}

bool GradientLayer::initWithColors(const Color4B& start, const Color4B& end, const Vec2& vector)
{
    const Size size = Director::getInstance().getVisibleSize();
    // White at full opacity is the neutral tint. The gradient's own colours are kept apart from
    // it, so setColor on this node tints them and does not replace them.
    if (!ColorLayer::initWithColor(Color4B(255, 255, 255, 255), size.width, size.height))
        return false;
    _startColor = Color3B(start.r, start.g, start.b);
    _endColor = Color3B(end.r, end.g, end.b);
    _startOpacity = start.a;
    _endOpacity = end.a;
    _vector = vector;
    return true;
}

void GradientLayer::setStartColor(const Color3B& color) { _startColor = color; }

void GradientLayer::setEndColor(const Color3B& color) { _endColor = color; }

// Each corner sits at (+-1, +-1) around the centre; its share of the end colour is how far it
// lies along the direction, scaled so that the extreme corners reach 0 and 1 (compressed) or
// so that the full diagonal does (not compressed).
Color4B GradientLayer::getVertexColor(int corner) const
{
    static const Vec2 corners[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}};
    const float length = _vector.length();
    // A zero vector has no direction and leaves every corner at the halfway mix.
    float t = 0.5f;
    if (length > 0.0f) {
        const Vec2 u = _vector / length;
        const float reach = _compressed ? std::fabs(u.x) + std::fabs(u.y) : std::sqrt(2.0f);
        // With the default (0, -1) the compressed reach is 1, so the top corners get 0.5 - 1/2 = 0
        // and the bottom ones 1; not compressed, they get about 0.15 and 0.85. The clamp takes off
        // rounding error at the ends.
        t = std::clamp(0.5f + corners[corner].dot(u) / (2.0f * reach), 0.0f, 1.0f);
    }
    // The node's own colour and opacity (white and 255 unless set) tint the whole gradient,
    // so that cascading from ancestors works as on any other node.
    const Color3B& tint = getDisplayedColor();
    const float opacityScale = getDisplayedOpacity() / 255.0f;
    const Color3B from(uint8_t(_startColor.r * tint.r / 255), uint8_t(_startColor.g * tint.g / 255),
                       uint8_t(_startColor.b * tint.b / 255));
    const Color3B to(uint8_t(_endColor.r * tint.r / 255), uint8_t(_endColor.g * tint.g / 255),
                     uint8_t(_endColor.b * tint.b / 255));
    const uint8_t a = static_cast<uint8_t>(std::lround(
        (float(_startOpacity) + (float(_endOpacity) - float(_startOpacity)) * t) * opacityScale));
    Color4B c(mix(from.r, to.r, t), mix(from.g, to.g, t), mix(from.b, to.b, t), a);
    // Done after mixing, with the final alpha, so the two end colours are blended as plain colours
    // first.
    if (_blend == BlendFunc::ALPHA_PREMULTIPLIED) {
        c.r = uint8_t(c.r * a / 255);
        c.g = uint8_t(c.g * a / 255);
        c.b = uint8_t(c.b * a / 255);
    }
    return c;
}

} // namespace engine
