/*
 * Draws pen stamps whose colours are turned by a hue angle. The pen keeps the angle in degrees and
 * passes it in radians to its one stamp sprite, which builds a 3x3 colour matrix from it at draw
 * time and queues the uniforms for a program shared through a cache. Each drawLine resets a
 * counter, the base class calls back into stamp, which counts the stamps inside the parent's area,
 * and a long enough segment may then move the hue on for the next one.
 */
#include "game/toolkit/TGPenHue.h"

#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/render/Program.h"
#include "engine/render/Renderer.h"
#include "game/data/Common.h"
#include "game/platform/TGUtils.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr const char* kVertexFile = "shader/hueChange.vsh";
constexpr const char* kFragmentFile = "shader/hueChange.fsh";
// The hue moves on by this much after a long enough line, at most once per throttle period.
constexpr float kAutoHueStep = 10.0f;
constexpr int64_t kAutoHueIntervalMs = 500;
// The test against this is strict, so five counted stamps are the fewest that move the hue.
constexpr int kAutoHueMinStamps = 4;

using Matrix = std::array<float, 9>;

// Row-major product: entry (r, c) lies at r * 3 + c.
Matrix multiply(const Matrix& a, const Matrix& b)
{
    // Must start zeroed, since the loops only add to it.
    Matrix m{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                m[size_t(r * 3 + c)] += a[size_t(r * 3 + k)] * b[size_t(k * 3 + c)];
    return m;
}

} // namespace

std::map<std::string, engine::RefPtr<engine::Program>> SpriteWithHue::s_glProgramHueCache;

// ---- the hue stamp -----------------------------------------------------------------------

SpriteWithHue* SpriteWithHue::create(const std::string& file)
{
    // The picture is loaded first; the program is not looked up when that fails.
    return engine::finishCreate(new SpriteWithHue(),
                                [&](SpriteWithHue* s) { return s->initWithFile(file) && s->setUpProgram(); });
}

SpriteWithHue* SpriteWithHue::createWithTexture(engine::Texture* texture, float hue)
{
    return engine::finishCreate(new SpriteWithHue(), [&](SpriteWithHue* s) {
        s->_hue = hue;
        return s->initWithTexture(texture) && s->setUpProgram();
    });
}

engine::Program* SpriteWithHue::addShader(const std::string& key)
{
    // The key only names the cache slot: the same two shader files are used whatever it is.
    if (const auto found = s_glProgramHueCache.find(key); found != s_glProgramHueCache.end())
        return found->second.get();
    engine::Program* program = engine::Program::createWithFiles(kVertexFile, kFragmentFile);
    // A failed build is not stored, so the next call tries again.
    if (program)
        s_glProgramHueCache[key] = program;
    return program;
}

bool SpriteWithHue::setUpProgram()
{
    engine::Program* program = addShader(kProgramKey);
    setProgram(program);
    // The hue matrix carries the opacity: the vertex colour brings only the tint.
    setOpacityModifyRGB(false);
    return program != nullptr;
}

// Tilts the grey axis (1, 1, 1) onto z, turns about z and tilts back, so greys keep their colour.
// Angle 0 gives alpha on the diagonal and zeros elsewhere; a third of a turn only swaps the three
// channels round.
Matrix SpriteWithHue::hueMatrix(float radians, float alpha)
{
    const float r = 1.0f / std::sqrt(2.0f);
    const Matrix rotateX{1, 0, 0, 0, r, r, 0, -r, r};
    const Matrix rotateY{0.8164966f, 0, 0.57735026f, 0, 1, 0, -0.57735026f, 0, 0.8164966f};
    const float c = std::cos(radians), s = std::sin(radians);
    const Matrix rotateZ{c, s, 0, -s, c, 0, 0, 0, 1};
    // The two back matrices are the transposes of rotateY and rotateX, which makes them their
    // inverses; change one of a pair and the other must follow.
    const Matrix backY{0.8164966f, 0, -0.57735026f, 0, 1, 0, 0.57735026f, 0, 0.8164966f};
    const Matrix backX{1, 0, 0, 0, r, -r, 0, r, r};
    Matrix m = multiply(multiply(multiply(multiply(rotateX, rotateY), rotateZ), backY), backX);
    for (float& v : m)
        v *= alpha;
    return m;
}

void SpriteWithHue::draw(engine::Renderer& renderer, const engine::AffineTransform& transform, uint32_t flags)
{
    engine::Program* program = getProgram();
    if (program) {
        // The program is shared by every stamp: each draw brings its own hue and opacity.
        const float alpha = getDisplayedOpacity() / 255.0f;
        const Matrix matrix = hueMatrix(_hue, alpha);
        // The queued callback can run after this method has returned, so it holds a reference to
        // the program and its own copies of the matrix and alpha.
        const engine::RefPtr<engine::Program> held(program);
        renderer.addCustom(getGlobalZOrder(), [held, matrix, alpha] {
            held->setUniformMatrix3("u_hue", matrix.data());
            held->setUniform("u_alpha", alpha);
        });
    }
    // Comes after the uniforms are queued; the other way round this stamp could be drawn with the
    // values of the one before.
    TGPenSprite::draw(renderer, transform, flags);
}

// ---- the hue pen -------------------------------------------------------------------------

TGPenHue* TGPenHue::create(const std::string& file)
{
    return engine::finishCreate(new TGPenHue(), [&](TGPenHue* p) { return p->init(file); });
}

TGPenSprite* TGPenHue::makeStamp(const std::string& file) { return SpriteWithHue::create(file); }

TGPen* TGPenHue::clone() const
{
    TGPenHue* copy = TGPenHue::create(_file);
    if (!copy)
        return nullptr;
    copy->setRandomPenSize(_minScale, _maxScale);
    copy->setDrawStep(_drawStep);
    copy->setPenColor(_penColor);
    copy->setPenOpacity(_penOpacity);
    copy->setPenRotate(_penRotation);
    copy->setPenEraserMode(_eraser);
    // Both fields are written directly: setStartHueAngle would work the type out again and lose
    // one chosen with setPenHueType.
    copy->_startHue = _startHue;
    copy->_hueType = _hueType;
    copy->setPenHue(_hue);
    return copy;
}

// The cast relies on makeStamp creating a SpriteWithHue, and the stamp must exist by now. 90
// degrees becomes about 1.571.
void TGPenHue::applyHue() { static_cast<SpriteWithHue*>(_stamp.get())->setHue(_hue / 180.0f * kPi); }

void TGPenHue::setPenHue(float degrees)
{
    // Out-of-range angles are not wrapped: 370 gives 0, not 10. The band is not checked here
    // either.
    _hue = (degrees <= 0.0f || degrees >= 360.0f) ? 0.0f : degrees;
    applyHue();
}

void TGPenHue::setStartHueAngle(float degrees)
{
    _startHue = degrees;
    // Replaces a type set earlier with setPenHueType, so call that one afterwards. A start of 100
    // gives Warm, 20 gives Cool.
    _hueType = (degrees >= 70.0f && degrees <= 275.0f) ? PenColorHueType::Warm : PenColorHueType::Cool;
}

bool TGPenHue::inBand(float hue) const
{
    // The band is tested on start plus hue: start 100 with hue 200 lies at 300, outside Warm.
    // Exactly 70 and 275 belong to neither band.
    const float at = std::fmod(_startHue + hue, 360.0f);
    if (_hueType == PenColorHueType::Warm)
        return at > 70.0f && at < 275.0f;
    if (_hueType == PenColorHueType::Cool)
        return at < 70.0f || at > 275.0f;
    return true;
}

// Skips over the hues outside the band. With start 100 (Warm), hue 170 and step 10, the sums 280
// to 360 and 0 to 70 are refused and the hue stops at 340, where the sum is 80.
void TGPenHue::addPenHue(float degrees)
{
    if (!_hueChangeAble || isPenEraserMode())
        return;
    // A step that never reaches the band (a whole turn, say) stops after one turn of tries.
    for (int tries = 0; tries < 360; ++tries) {
        _hue = std::fmod(_hue + degrees, 360.0f);
        // fmod keeps the sign, so a negative step can land below zero: 5 - 10 gives -5, which
        // becomes 355.
        if (_hue < 0.0f)
            _hue += 360.0f;
        if (inBand(_hue))
            break;
    }
    applyHue();
}

void TGPenHue::stamp(const engine::Vec2& p, const engine::Vec2& from)
{
    TGPen::stamp(p, from);
    if (p.x == from.x && p.y == from.y)
        engine::Log::debug("TGUtils", "%s: %s", "TGPenHue", "--------draw point near-----------");
    const engine::Node* parent = getParent();
    // Stamps outside the parent's area are still drawn, but neither count towards the hue change
    // nor play the sound. Without a parent each stamp counts.
    if (!parent || engine::Rect(engine::Vec2(), parent->getContentSize()).containsPoint(p)) {
        ++_eachChangeNum;
        if (_playSound)
            Common::sound->play(kMovingSound);
    }
}

bool TGPenHue::drawLine(const engine::Vec2& a, const engine::Vec2& b)
{
    _eachChangeNum = 0;
    const bool drawn = TGPen::drawLine(a, b);
    // The throttle is asked last, so short lines and pens without automatic hue never reach it.
    if (_eachChangeNum > kAutoHueMinStamps && _autoAddHue && TGUtils::canClick(kChangeHueKey, kAutoHueIntervalMs))
        addPenHue(kAutoHueStep);
    // Called even when the segment was too short to draw anything.
    if (_onDrawing)
        _onDrawing(this);
    return drawn;
}
