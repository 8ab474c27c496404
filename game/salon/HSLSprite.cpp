/*
 * Draws a picture through a colour program fed with three numbers and an optional second texture.
 * A caller creates the sprite, gives it a program and then sets the numbers and the pattern. Each
 * draw queues a command that uploads them, followed by the picture itself. The values are read
 * when that command runs, not when it is queued.
 */
#include "game/salon/HSLSprite.h"

#include <cstdlib>

#include "engine/base/ParseNumber.h"
#include "engine/render/Program.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/data/ItemTemplate.h"
#include "game/platform/TGUtils.h"
#include "game/salon/SalonShaders.h"

HSLSprite* HSLSprite::create(const std::string& file, bool premultiplied)
{
    auto* sprite = new HSLSprite();
    if (!sprite->initWithFile(file, premultiplied)) {
        delete sprite;
        return nullptr;
    }
    if (sprite->getTexture())
        sprite->setupDefaultSettings();
    sprite->autorelease();
    return sprite;
}

HSLSprite::~HSLSprite()
{
    if (_cTexture)
        _cTexture->release();
}

void HSLSprite::setupDefaultSettings()
{
    _fhue = 0.0f;
    _fsat = 0.0f;
    _l = 0.0f;
}

void HSLSprite::setHSLParameters(const std::string& colorKey)
{
    const ItemTemplate* item = ConfigDataTemplate<ItemTemplate>::Tem(colorKey);
    if (!item || item->hslParameters.empty())
        return;
    const std::vector<std::string> numbers = TGUtils::split(item->hslParameters, ",");
    // The pieces map to hue, saturation and lightness by position. A short list such as "10,20"
    // sets the first two and leaves lightness as it was.
    float* const targets[3] = {&_fhue, &_fsat, &_l};
    for (size_t i = 0; i < 3 && i < numbers.size(); ++i)
        *targets[i] = float(engine::leadingInt(numbers[i]));
}

void HSLSprite::setCanvasTexture(engine::Texture* texture)
{
    if (!texture || texture == _cTexture)
        return;
    // This reference belongs to the sprite and is given back when another pattern replaces it or
    // in the destructor.
    texture->retain();
    if (_cTexture)
        _cTexture->release();
    _cTexture = texture;
}

void HSLSprite::addShader(const std::string& programKey, const std::string& fragmentFile)
{
    setProgram(SalonShaders::programFor(programKey, fragmentFile));
}

void HSLSprite::onDrawBindParameters()
{
    engine::Program* program = getProgram();
    if (!program)
        return;
    program->setUniform("uH", _fhue);
    program->setUniform("uS", _fsat);
    program->setUniform("uL", _l);
    program->setUniform("u_flippedX", isFlippedX() ? 1 : 0);
    if (_cTexture)
        program->setUniformTexture("u_mask", kMaskUnit, _cTexture);
}

void HSLSprite::onDraw() { onDrawBindParameters(); }

void HSLSprite::draw(engine::Renderer& renderer, const engine::AffineTransform& transform, uint32_t flags)
{
    // The command keeps the sprite (and so its pattern) alive until it has run.
    engine::RefPtr<HSLSprite> self(this);
    // Queued before the base class adds the picture, so that the uniforms are in place when the
    // picture is drawn.
    renderer.addCustom(getGlobalZOrder(), [self] { self->onDraw(); });
    TGSprite::draw(renderer, transform, flags);
}
