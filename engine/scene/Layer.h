#pragma once
// Layers: plain nodes that fill the visible area, and the two filled ones.
//   Layer          a container of the visible size, positioned by its lower-left corner
//   ColorLayer     a solid rectangle of one colour and opacity
//   GradientLayer  a rectangle shaded from a start to an end colour along a direction

#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

class ColorLayer : public Layer {
public:
    // Of the visible size.
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }
    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;
    // The corner colours as drawn: displayed colour and opacity (premultiplied when the blend
    // function is the premultiplied one).
    virtual Color4B getVertexColor(int corner) const;

protected:
    ColorLayer() = default;

    BlendFunc _blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

class GradientLayer : public ColorLayer {
public:
    // Corners for getVertexColor: 0 bottom-left, 1 bottom-right, 2 top-left, 3 top-right.
    static GradientLayer* create(const Color4B& start, const Color4B& end);
    // `vector` points from the start colour to the end colour; default (0, -1): start at the top.
    // The node's colour and opacity tint the whole gradient (white and 255 by default).
    static GradientLayer* create(const Color4B& start, const Color4B& end, const Vec2& vector);
    bool initWithColors(const Color4B& start, const Color4B& end, const Vec2& vector);

    void setStartColor(const Color3B& color);
    const Color3B& getStartColor() const { return _startColor; }
    void setEndColor(const Color3B& color);
    const Color3B& getEndColor() const { return _endColor; }
    void setStartOpacity(uint8_t opacity) { _startOpacity = opacity; }
    uint8_t getStartOpacity() const { return _startOpacity; }
    void setEndOpacity(uint8_t opacity) { _endOpacity = opacity; }
    uint8_t getEndOpacity() const { return _endOpacity; }
    void setVector(const Vec2& vector) { _vector = vector; }
    const Vec2& getVector() const { return _vector; }
    // Compressed: the corners along the direction reach exactly the start and end colours,
    // whatever the angle. Default true.
    void setCompressedInterpolation(bool compressed) { _compressed = compressed; }
    bool isCompressedInterpolation() const { return _compressed; }

    Color4B getVertexColor(int corner) const override;

protected:
    GradientLayer() = default;

    Color3B _startColor = Color3B::BLACK;
    Color3B _endColor = Color3B::BLACK;
    uint8_t _startOpacity = 255;
    uint8_t _endOpacity = 255;
    Vec2 _vector{0.0f, -1.0f};
    bool _compressed = true;
};

} // namespace engine
