/*
 * Draws strokes by visiting one reusable stamp sprite again and again at even distances. Curves
 * are cut into short lines, and smooth lines into curves, so they all end in drawLine, which
 * places the stamps. The last stamped position carries over between lines, which keeps the spacing
 * even across joints. A stroke runs from beginDrawContinuousLine to endDrawContinuousLine, and
 * only within it does beginDraw open the line target. The double pen repeats strokes and most
 * settings on a second, outline pen.
 */
#include "game/toolkit/TGPen.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/RenderTarget.h"
#include "game/platform/TGUtils.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// Where the last point of a new stroke starts: no real point is this far away.
const engine::Vec2 kFarAway(-1.0e9f, -1.0e9f);

float distance(const engine::Vec2& a, const engine::Vec2& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The result lies in -180..180, counter-clockwise from the x axis; equal points give 0.
float directionDegrees(const engine::Vec2& from, const engine::Vec2& to)
{
    return std::atan2(to.y - from.y, to.x - from.x) * 180.0f / kPi;
}

engine::Vec2 lerp(const engine::Vec2& a, const engine::Vec2& b, float t)
{
    return engine::Vec2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}

// The four weights add up to 1; t = 0 gives p0 and t = 1 gives p3.
engine::Vec2 cubic(const engine::Vec2& p0, const engine::Vec2& c1, const engine::Vec2& c2, const engine::Vec2& p3,
                   float t)
{
    const float u = 1.0f - t;
    const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return engine::Vec2(a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y);
}

} // namespace

// ---- the stamp ---------------------------------------------------------------------------

TGPenSprite* TGPenSprite::create(const std::string& file)
{
    return engine::finishCreate(new TGPenSprite(), [&](TGPenSprite* s) { return s->initWithFile(file); });
}

TGPenSprite* TGPenSprite::createWithTexture(engine::Texture* texture)
{
    return engine::finishCreate(new TGPenSprite(), [&](TGPenSprite* s) { return s->initWithTexture(texture); });
}

// ---- creation ----------------------------------------------------------------------------

TGPen* TGPen::create(const std::string& file)
{
    return engine::finishCreate(new TGPen(), [&](TGPen* p) { return p->init(file); });
}

bool TGPen::init(const std::string& file)
{
    if (!engine::Node::init())
        return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The stamp has to exist before applyLook, which writes to it unchecked.
    _stamp = makeStamp(file);
    if (!_stamp)
        return false;
    _file = file;
    _last = kFarAway;
    applyLook(_stamp.get());
    return true;
}

TGPenSprite* TGPen::makeStamp(const std::string& file) { return TGPenSprite::create(file); }

TGPen* TGPen::clone() const
{
    TGPen* copy = TGPen::create(_file);
    if (!copy)
        return nullptr;
    // The fields are written directly and then applied to the new stamp in one go. The line target
    // and the stroke state are not taken over, so the copy starts outside any stroke.
    copy->_minScale = _minScale;
    copy->_maxScale = _maxScale;
    copy->_drawStep = _drawStep;
    copy->_penColor = _penColor;
    copy->_penOpacity = _penOpacity;
    copy->_penRotation = _penRotation;
    copy->_blend = _blend;
    copy->_eraser = _eraser;
    copy->applyLook(copy->_stamp.get());
    return copy;
}

// ---- appearance --------------------------------------------------------------------------

void TGPen::applyLook(engine::Sprite* sprite) const
{
    sprite->setColor(_penColor);
    sprite->setOpacity(_penOpacity);
    sprite->setRotation(_penRotation);
    sprite->setBlendFunc(_blend);
    sprite->setScale(_maxScale);
}

void TGPen::setPenSize(float scale)
{
    _minScale = _maxScale = scale;
    _stamp->setScale(scale);
}

void TGPen::setRandomPenSize(float minScale, float maxScale)
{
    _minScale = std::min(minScale, maxScale);
    _maxScale = std::max(minScale, maxScale);
}

// Zero, negative and not-a-number steps are ignored: drawLine advances by this value, and a zero
// step would never reach the end of the line.
void TGPen::setDrawStep(float points)
{
    if (points > 0.0f)
        _drawStep = points;
}

void TGPen::setPenColor(const engine::Color3B& color)
{
    _penColor = color;
    _stamp->setColor(color);
}

void TGPen::setPenOpacity(uint8_t opacity)
{
    _penOpacity = opacity;
    _stamp->setOpacity(opacity);
}

void TGPen::setPenRotate(float degrees)
{
    _penRotation = degrees;
    _stamp->setRotation(degrees);
}

void TGPen::setRandomPenRotate(bool on, float range)
{
    _randomRotate = on;
    _randomRange = std::fabs(range);
}

void TGPen::setPenBlendMode(const engine::BlendFunc& blend)
{
    _blend = blend;
    _stamp->setBlendFunc(blend);
}

// Switching the eraser off sets the premultiplied blend, not whatever blend was in use before.
void TGPen::setPenEraserMode(bool on)
{
    _eraser = on;
    setPenBlendMode(on ? engine::BlendFunc{0x0000, 0x0303} : engine::BlendFunc::ALPHA_PREMULTIPLIED);
}

void TGPen::setAntiAliasTexParameters()
{
    if (engine::Texture* texture = _stamp->getTexture())
        texture->setAntiAliasTexParameters();
}

void TGPen::setSmoothPenColorEveryPoint(bool on, int steps)
{
    _smoothColor = on;
    // At least 1, because the smooth colour methods divide by it.
    _smoothSteps = std::max(1, steps);
}

engine::Color3B TGPen::randomColor(const std::vector<engine::Color3B>& colors)
{
    // Relies on randomInt(n) staying within 0..n - 1. Without a colour list the three channels are
    // drawn independently.
    if (!colors.empty())
        return colors[size_t(TGUtils::randomInt(int(colors.size())))];
    return engine::Color3B(uint8_t(TGUtils::randomInt(256)), uint8_t(TGUtils::randomInt(256)),
                           uint8_t(TGUtils::randomInt(256)));
}

void TGPen::randomPenColor() { setPenColor(randomColor(_colors)); }

void TGPen::setSmoothPenColor(int position)
{
    if (_colors.empty()) {
        _smoothIndex = _smoothStep = 0;
        return;
    }
    const int period = int(_colors.size()) * _smoothSteps;
    // In C++ the remainder of a negative number is negative, hence the second step. With 3 colours
    // of 10 steps the period is 30, and position -5 becomes 25: colour 2, step 5.
    const int wrapped = ((position % period) + period) % period;
    _smoothIndex = wrapped / _smoothSteps;
    _smoothStep = wrapped % _smoothSteps;
}

// Advances first and mixes afterwards. After setSmoothPenColor(0) with 4 steps, a channel going
// from 200 to 100 therefore starts at 175. The last colour of the list blends back into the first.
engine::Color3B TGPen::getNextSmoothPenColor()
{
    if (_colors.empty())
        return engine::Color3B(255, 255, 255);
    if (++_smoothStep >= _smoothSteps) {
        _smoothStep = 0;
        _smoothIndex = (_smoothIndex + 1) % int(_colors.size());
    }
    const engine::Color3B& a = _colors[size_t(_smoothIndex)];
    const engine::Color3B& b = _colors[size_t(_smoothIndex + 1) % _colors.size()];
    const float t = float(_smoothStep) / float(_smoothSteps);
    const auto mix = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
    return engine::Color3B(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b));
}

// The longer side at the largest scale, so random sizes stay within it: a 64 x 32 stamp at maximum
// 0.5 gives 32.
float TGPen::getPenTextureSize() const
{
    const engine::Size size = _stamp->getContentSize();
    return std::max(size.width, size.height) * _maxScale;
}

// ---- drawing -----------------------------------------------------------------------------

void TGPen::setDrawContinuousLineRender(engine::RenderTarget* target) { _lineTarget = target; }

// Calls nest, and only the outermost one opens the target. The depth is counted even when there is
// no target, so that every endDraw finds its match.
void TGPen::beginDraw()
{
    if (_beginDepth++ == 0 && _lineTarget && _continuous)
        _lineTarget->begin();
}

void TGPen::endDraw()
{
    // An endDraw without a matching beginDraw is ignored; the depth must not fall below zero.
    if (_beginDepth == 0)
        return;
    if (--_beginDepth == 0 && _lineTarget && _lineTarget->isDrawing())
        _lineTarget->end();
}

void TGPen::beginDrawContinuousLine()
{
    _continuous = true;
    _autoRotateStampPending = _autoRotate;
    _firstSegment = true;
    _last = kFarAway;
}

void TGPen::endDrawContinuousLine()
{
    // Still pending means that no line was long enough to give a direction. If a point is known at
    // all, the stamp is placed there with a direction picked at random.
    if (_autoRotateStampPending && _last.x != kFarAway.x) {
        const engine::Vec2 toward(_last.x + float(TGUtils::randomInt(10)), _last.y + float(TGUtils::randomInt(10)));
        beginDraw();
        // The point behind is the mirror image of the one ahead: for last (10, 10) and toward (13,
        // 14) it is (7, 6), which gives the same direction.
        stamp(_last, engine::Vec2(2 * _last.x - toward.x, 2 * _last.y - toward.y));
        endDraw();
    }
    // Cleared only after the late stamp, since beginDraw opens the target only while _continuous
    // is set.
    _autoRotateStampPending = false;
    _continuous = false;
}

// The point from matters only for auto rotation, where the stamp is turned along the way from it
// to p. A random colour takes precedence over a smooth one, and a random rotation over the
// automatic one.
void TGPen::stamp(const engine::Vec2& p, const engine::Vec2& from)
{
    TGPenSprite* sprite = _stamp.get();
    ++_batchIndex;
    sprite->setPosition(p);
    if (_randomColor)
        sprite->setColor(randomColor(_colors));
    else if (_smoothColor)
        sprite->setColor(getNextSmoothPenColor());
    if (_randomRotate && _randomRange > 0.0f) {
        const int range = int(_randomRange);
        // A range of 30 gives angles from 30 down to -29. The lower limit of 1 covers ranges below
        // 1, which become 0 as whole numbers.
        sprite->setRotation(float(range - TGUtils::randomInt(std::max(1, 2 * range))));
    } else if (_autoRotate) {
        // Negated because the computed angle grows counter-clockwise.
        sprite->setRotation(-directionDegrees(from, p));
    }
    if (_minScale != _maxScale) {
        const float t = float(TGUtils::randomInt(1000)) / 1000.0f;
        sprite->setScale(_minScale + (_maxScale - _minScale) * t);
    }
    // The stamp is visited directly with the identity transform, so p is used as it stands and the
    // pen's own position has no effect.
    sprite->visit(engine::Renderer::getInstance(), engine::AffineTransform::identity(), 0);
    ++_stampCount;
}

void TGPen::drawPoint(const engine::Vec2& p)
{
    beginDraw();
    stamp(p, p);
    _last = p;
    _firstSegment = false;
    endDraw();
}

// Only the first segment uses a; later ones go on from the last stamp. With step 4, a line from 0
// to 10 stamps 0, 4 and 8, and the next one to 20 continues with 12, 16 and 20. False means the
// point was too near and nothing was drawn.
bool TGPen::drawLine(const engine::Vec2& a, const engine::Vec2& b)
{
    beginDraw();
    if (_firstSegment)
        _last = a;
    const float d = distance(_last, b);
    if (d < _drawStep) {
        // _last stays where it is, so several short moves add up until they reach a full step.
        if (!_firstSegment) {
            endDraw();
            return false;
        }
        // With auto rotation so short a first segment gives no usable direction, so its stamp is
        // left pending.
        if (!_autoRotate)
            stamp(b, _last);
        _last = b;
    } else {
        const engine::Vec2 start = _last;
        engine::Vec2 previous = start;
        // A first segment also stamps its start, except with auto rotation, where the pending
        // branch does so once the next point is known. Since d is at least one step here, t / d
        // does not divide by zero.
        for (float t = (_firstSegment && !_autoRotate) ? 0.0f : _drawStep; t <= d; t += _drawStep) {
            const engine::Vec2 p = lerp(start, b, t / d);
            if (_autoRotateStampPending) {
                _autoRotateStampPending = false;
                // Mirrors the next point through the start, so the start stamp faces the way the
                // stroke leaves: from (0, 0) to (4, 0), the point behind is (-4, 0).
                stamp(previous, engine::Vec2(2 * previous.x - p.x, 2 * previous.y - p.y));
            }
            stamp(p, previous);
            previous = p;
        }
        // The last stamp and not b, so the unused remainder counts towards the next line.
        _last = previous;
    }
    _firstSegment = false;
    endDraw();
    return true;
}

void TGPen::drawBezier(const engine::Vec2& p0, const engine::Vec2& c1, const engine::Vec2& c2, const engine::Vec2& p3)
{
    // One piece for every 4 units along the control points: a length of 43 gives 10 pieces. Below
    // 4 there are none, and only the closing line to p3 is drawn.
    const int n = int(std::floor(distance(p0, c1) + distance(c1, c2) + distance(c2, p3))) / 4;
    engine::Vec2 previous = p0;
    for (int k = 0; k < n; ++k) {
        const engine::Vec2 p = cubic(p0, c1, c2, p3, float(k) / float(n));
        drawLine(previous, p);
        previous = p;
    }
    drawLine(previous, p3);
}

// Raises the curve to an equal cubic, with each control point two thirds of the way from its end
// to c. For x values 0, 3 and 6 they are 2 and 4.
void TGPen::drawQuadraticBezier(const engine::Vec2& p0, const engine::Vec2& c, const engine::Vec2& p2)
{
    const engine::Vec2 c1 = lerp(p0, c, 2.0f / 3.0f);
    const engine::Vec2 c2(c1.x + (p2.x - p0.x) / 3.0f, c1.y + (p2.y - p0.y) / 3.0f);
    drawBezier(p0, c1, c2, p2);
}

// Places the two handles of b on a line parallel to the one from a to c, so the curves meet there
// without a kink. The shorter leg gets the shorter handle: for x values 0, 3 and 9 with tension
// 1/3, the handles are at 2 and 5. Tension 0 asks for a value taken from the angle at b.
void TGPen::computeControlPoint(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& c, float tension,
                                engine::Vec2& before, engine::Vec2& after)
{
    if (tension == 0.0f) {
        float bend = std::fabs(directionDegrees(b, a) - directionDegrees(b, c));
        // Differences above 180 are measured the other way round, so 350 becomes 10. An angle of
        // 60 then gives a tension of 1/6.
        if (bend > 180.0f)
            bend = 360.0f - bend;
        // A straight run (legs 180 degrees apart) is smoothed most, a sharp corner kept.
        if (bend <= 15.0f)
            tension = 0.0f;
        else if (bend >= 135.0f)
            tension = 1.0f / 3.0f;
        else
            tension = (bend - 15.0f) / 90.0f / 3.0f;
    }
    const float d1 = distance(a, b), d2 = distance(b, c);
    // When both legs have length zero the split would be 0 / 0, so it is set to 0.
    const float k = d1 + d2 > 0.0f ? tension * d1 / (d1 + d2) : 0.0f;
    const engine::Vec2 ac(a.x - c.x, a.y - c.y);
    before = engine::Vec2(b.x + k * ac.x, b.y + k * ac.y);
    after = engine::Vec2(b.x - (tension - k) * ac.x, b.y - (tension - k) * ac.y);
}

void TGPen::drawSmoothLine(const std::vector<engine::Vec2>& input, float tension)
{
    if (input.empty())
        return;
    if (input.size() == 1) {
        drawPoint(input.front());
        return;
    }
    if (input.size() == 2) {
        drawLine(input[0], input[1]);
        return;
    }
    // A line counts as closed only when its ends are exactly equal. The point before the closing
    // one is then put in front, so A B C A becomes C A B C A and the first A has neighbours on
    // both sides.
    const bool closed = input.front().x == input.back().x && input.front().y == input.back().y;
    std::vector<engine::Vec2> points = input;
    if (closed)
        points.insert(points.begin(), input[input.size() - 2]);
    const size_t n = points.size();
    std::vector<engine::Vec2> before(n), after(n);
    for (size_t i = 1; i + 1 < n; ++i)
        computeControlPoint(points[i - 1], points[i], points[i + 1], tension, before[i], after[i]);
    if (closed) {
        // The loop's segments from the first real point round to the last.
        for (size_t i = 1; i + 2 < n; ++i)
            drawBezier(points[i], after[i], before[i + 1], points[i + 1]);
        // The closing point has no handles of its own and borrows the incoming one of the first
        // real point, which lies at the same place.
        drawBezier(points[n - 2], after[n - 2], before[1], points[n - 1]);
        return;
    }
    // The ends of an open line have a neighbour on one side only and so no handles; their segments
    // are quadratic curves using the inner point's handle.
    drawQuadraticBezier(points[0], before[1], points[1]);
    for (size_t i = 1; i + 2 < n; ++i)
        drawBezier(points[i], after[i], before[i + 1], points[i + 1]);
    drawQuadraticBezier(points[n - 2], after[n - 2], points[n - 1]);
}

// ---- the double pen ----------------------------------------------------------------------

TGPenDouble* TGPenDouble::create(const std::string& file, uint8_t opacity, const std::string& outlineFile)
{
    return engine::finishCreate(new TGPenDouble(), [&](TGPenDouble* p) {
        if (!p->init(file))
            return false;
        p->_outline = TGPen::create(outlineFile);
        if (!p->_outline)
            return false;
        p->_outlineFile = outlineFile;
        p->addChild(p->_outline.get(), 1);
        // Has to follow the creation of the outline pen, because the setter passes the opacity on
        // to it.
        p->setPenOpacity(opacity);
        return true;
    });
}

TGPen* TGPenDouble::clone() const
{
    TGPenDouble* copy = TGPenDouble::create(_file, _penOpacity, _outlineFile);
    if (!copy)
        return nullptr;
    // Goes through the setters, not the fields, so that the copy's outline pen receives size,
    // step, rotation and eraser mode as well.
    copy->setRandomPenSize(_minScale, _maxScale);
    copy->setDrawStep(_drawStep);
    copy->setPenColor(_penColor);
    copy->setPenRotate(_penRotation);
    copy->setPenEraserMode(_eraser);
    return copy;
}

void TGPenDouble::setPenRender(engine::RenderTarget* main, engine::RenderTarget* outline)
{
    setDrawContinuousLineRender(main);
    _outline->setDrawContinuousLineRender(outline);
}

void TGPenDouble::setPenSize(float scale)
{
    TGPen::setPenSize(scale);
    _outline->setPenSize(scale);
}

void TGPenDouble::setRandomPenSize(float minScale, float maxScale)
{
    TGPen::setRandomPenSize(minScale, maxScale);
    _outline->setRandomPenSize(minScale, maxScale);
}

void TGPenDouble::setDrawStep(float points)
{
    TGPen::setDrawStep(points);
    _outline->setDrawStep(points);
}

void TGPenDouble::setPenOpacity(uint8_t opacity)
{
    TGPen::setPenOpacity(opacity);
    _outline->setPenOpacity(opacity);
}

void TGPenDouble::setPenRotate(float degrees)
{
    TGPen::setPenRotate(degrees);
    _outline->setPenRotate(degrees);
}

void TGPenDouble::setPenEraserMode(bool on)
{
    TGPen::setPenEraserMode(on);
    _outline->setPenEraserMode(on);
}

// The outline target is opened first and closed last, so the main pen's begin and end lie inside
// the outline's.
void TGPenDouble::beginDraw()
{
    _outline->beginDraw();
    TGPen::beginDraw();
}

void TGPenDouble::endDraw()
{
    TGPen::endDraw();
    _outline->endDraw();
}

void TGPenDouble::beginDrawContinuousLine()
{
    TGPen::beginDrawContinuousLine();
    _outline->beginDrawContinuousLine();
}

void TGPenDouble::endDrawContinuousLine()
{
    TGPen::endDrawContinuousLine();
    _outline->endDrawContinuousLine();
}

void TGPenDouble::drawPoint(const engine::Vec2& p)
{
    _outline->drawPoint(p);
    TGPen::drawPoint(p);
}

// Each pen keeps its own last stamp and spacing. The outline goes first, and the result reported
// is the main pen's.
bool TGPenDouble::drawLine(const engine::Vec2& a, const engine::Vec2& b)
{
    _outline->drawLine(a, b);
    return TGPen::drawLine(a, b);
}
