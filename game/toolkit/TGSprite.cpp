/*
 * A toolkit sprite that can give up its picture for a placeholder and fetch it again by name.
 * Three fields steer this: _spriteFileName says what to show, _spriteLoaded whether it is shown or
 * on its way, and _isSpriteFrame whether the name is looked up among sprite frames or as an image
 * file. Suffix and enabled changes work out a new name and pass it to loadSpriteTexture, which
 * re-initialises the sprite and puts its look back. Engine hooks are passed on to a protected node
 * kept apart from the ordinary children.
 */
#include "game/toolkit/TGSprite.h"

#include "engine/base/Create.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/platform/TGUtils.h"

namespace {

// What a new picture must not change.
struct SpriteLook {
    explicit SpriteLook(const engine::Sprite* s)
        : anchor(s->getAnchorPoint()), color(s->getColor()), opacity(s->getOpacity()), flippedX(s->isFlippedX()),
          flippedY(s->isFlippedY())
    {
    }
    void applyTo(engine::Sprite* s) const
    {
        s->setAnchorPoint(anchor);
        s->setColor(color);
        s->setOpacity(opacity);
        s->setFlippedX(flippedX);
        s->setFlippedY(flippedY);
    }
    engine::Vec2 anchor;
    engine::Color3B color;
    uint8_t opacity;
    bool flippedX;
    bool flippedY;
};

} // namespace

// ---- creation ----------------------------------------------------------------------------

TGSprite* TGSprite::create()
{
    return engine::finishCreate(new TGSprite(), [](TGSprite* s) { return s->init(); });
}

TGSprite* TGSprite::create(const std::string& file, bool premultiplied)
{
    return engine::finishCreate(new TGSprite(), [&](TGSprite* s) { return s->initWithFile(file, premultiplied); });
}

TGSprite* TGSprite::spriteWithoutLoad(const std::string& file)
{
    return engine::finishCreate(new TGSprite(), [&](TGSprite* s) {
        // The placeholder comes first and clears _spriteLoaded; the stored name then lets a later
        // loadSpriteTexture fetch the real picture.
        s->loadLazySpriteTexture();
        s->_spriteFileName = file;
        return true;
    });
}

TGSprite* TGSprite::createWithSpriteFrame(engine::SpriteFrame* frame)
{
    return engine::finishCreate(new TGSprite(), [&](TGSprite* s) { return s->initWithSpriteFrame(frame); });
}

TGSprite* TGSprite::createWithSpriteFrameName(const std::string& name)
{
    return engine::finishCreate(new TGSprite(), [&](TGSprite* s) { return s->initWithSpriteFrameName(name); });
}

TGSprite* TGSprite::createWithSpriteFrame()
{
    return engine::finishCreate(new TGSprite(), [](TGSprite* s) {
        // Marks the empty sprite so that a name set later is looked up as a sprite frame.
        s->_isSpriteFrame = true;
        return s->init();
    });
}

TGSprite* TGSprite::createWithTexture(engine::Texture* texture, const std::string& name)
{
    return engine::finishCreate(new TGSprite(), [&](TGSprite* s) {
        // The name does not choose the picture here; later suffix changes start from it.
        s->_spriteFileName = name;
        return s->initWithTexture(texture);
    });
}

// ---- initialisation ----------------------------------------------------------------------

bool TGSprite::init()
{
    if (!engine::Sprite::init())
        return false;
    // Calls the engine's setters directly, past this class's overrides, which would also touch the
    // protected node.
    engine::Sprite::setCascadeOpacityEnabled(true);
    engine::Sprite::setCascadeColorEnabled(true);
    return true;
}

bool TGSprite::initWithFile(const std::string& file, bool premultiplied)
{
    _spriteFileName = file;
    _spriteLoaded = true;
    engine::Texture* texture = engine::TextureCache::getInstance().addImage(file, premultiplied);
    return texture && initWithTexture(texture);
}

bool TGSprite::initWithFile(const std::string& file, const engine::Rect& rect, bool premultiplied)
{
    _spriteFileName = file;
    _spriteLoaded = true;
    engine::Texture* texture = engine::TextureCache::getInstance().addImage(file, premultiplied);
    return texture && initWithTexture(texture, rect, false);
}

bool TGSprite::initWithSpriteFrameName(const std::string& name)
{
    // Kept so that loadSpriteTexture can look the frame up again after an unload.
    _spriteFileName = name;
    return initWithSpriteFrame(engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

bool TGSprite::initWithSpriteFrame(engine::SpriteFrame* frame)
{
    _spriteLoaded = true;
    _isSpriteFrame = true;
    return engine::Sprite::initWithSpriteFrame(frame);
}

// ---- lazy pictures -----------------------------------------------------------------------

void TGSprite::loadLazySpriteTexture()
{
    engine::Texture* placeholder = engine::TextureCache::getInstance().addImage(kPlaceholderFile);
    if (placeholder)
        initWithTexture(placeholder);
    else
        init();
    // Cleared last; the file name is left alone, so the picture can be loaded again.
    _spriteLoaded = false;
}

void TGSprite::unloadSpriteTexture()
{
    if (!_spriteLoaded)
        return;
    const engine::Vec2 anchor = getAnchorPoint();
    loadLazySpriteTexture();
    setAnchorPoint(anchor);
}

void TGSprite::loadSpriteTexture(bool async)
{
    if (_spriteLoaded || _spriteFileName.empty())
        return;
    // Marked at once, also while a background load is still on its way.
    _spriteLoaded = true;
    // Frames come from the frame cache at once, whatever async says.
    if (_isSpriteFrame) {
        const SpriteLook look(this);
        initWithSpriteFrameName(_spriteFileName);
        look.applyTo(this);
    } else if (async) {
        // Keeps the sprite alive until the load ends; the success and the failure callback each
        // release it once.
        retain();
        // A picture asked for after this one (a pressed look let go, say) wins over this one
        // when this one lands late.
        const std::string file = _spriteFileName;
        engine::TextureCache::getInstance().addImageAsync(
            file,
            [this, file](engine::Texture* texture) {
                // With a.png on its way and b.png asked for since, the names differ and null is
                // passed: nothing is shown, but the reference is still released.
                asyncLoadCallback(file == _spriteFileName ? texture : nullptr, true);
            },
            [this](const std::string&) { asyncLoadFailCallback(); });
    } else {
        asyncLoadCallback(engine::TextureCache::getInstance().addImage(_spriteFileName), false);
    }
}

void TGSprite::loadSpriteTexture(const std::string& file, bool async, bool premultiplied)
{
    _spriteFileName = file;
    // Makes even the current name load again, past the early return in loadSpriteTexture(bool).
    _spriteLoaded = false;
    if (!async && !premultiplied && !_isSpriteFrame) {
        _spriteLoaded = true;
        asyncLoadCallback(engine::TextureCache::getInstance().addImage(file, false), false);
        return;
    }
    // Works from the name and cleared mark set above; an empty name ends there, with the picture
    // unchanged.
    loadSpriteTexture(async);
}

void TGSprite::showTextureKeepingLook(engine::Texture* texture)
{
    // initWithTexture may overwrite these values, so the order is save, initialise, put back.
    const SpriteLook look(this);
    initWithTexture(texture);
    look.applyTo(this);
}

// A load that lands after the sprite was unloaded again leaves the placeholder in place.
void TGSprite::asyncLoadCallback(engine::Texture* texture, bool releaseAfter)
{
    if (texture && _spriteLoaded)
        showTextureKeepingLook(texture);
    // Must stay last: this may be the final reference and destroy the sprite.
    if (releaseAfter)
        release();
}

void TGSprite::asyncLoadFailCallback() { release(); }

// ---- suffix looks ------------------------------------------------------------------------

// A name that already carries the suffix keeps it once: the pressed look of a selected
// sprite asks for the suffix again and must not stack it.
void TGSprite::loadSpriteTextureAddSuffix(const std::string& suffix, const std::string& file, bool async)
{
    // With this kind of suffix, file is the whole name of the other picture and nothing is
    // appended.
    if (TGUtils::startWith(suffix, kWholeNameSuffix)) {
        loadSpriteTexture(file, async, true);
        return;
    }
    if (_spriteFileName.empty())
        return;
    // The test for that: a name that stripping would change already has the suffix.
    if (TGUtils::removeFileSuffix(_spriteFileName, suffix + file) != _spriteFileName)
        return;
    const std::string name = TGUtils::addFileSuffix(_spriteFileName, suffix, file);
    if (name != _spriteFileName)
        loadSpriteTexture(name, async, true);
}

void TGSprite::loadSpriteTextureRemoveSuffix(const std::string& suffix, bool async)
{
    if (TGUtils::startWith(suffix, kWholeNameSuffix)) {
        // A whole-name look cannot be undone by stripping, so the stored normal name is loaded;
        // without one the picture stays.
        if (!getNormalFileName().empty())
            loadSpriteTexture(getNormalFileName(), async, true);
        return;
    }
    if (_spriteFileName.empty())
        return;
    const std::string name = TGUtils::removeFileSuffix(_spriteFileName, suffix);
    if (name != _spriteFileName)
        loadSpriteTexture(name, async, true);
}

void TGSprite::setEnabled(bool enabled, bool recursive)
{
    TGBase::setEnabled(enabled, recursive);
    if (!hasDisabledSpriteSuffix())
        return;
    if (enabled)
        loadSpriteTextureRemoveSuffix(getDisabledSpriteSuffix(), false);
    else
        loadSpriteTextureAddSuffix(getDisabledSpriteSuffix(), getDisabledSpriteFile(), false);
}

// ---- geometry ----------------------------------------------------------------------------

engine::Size TGSprite::getContentScaleSize() const { return getContentSize() * getScale(); }

// A 100 by 50 sprite gives (0, 0, 100, 50), whatever its scale.
engine::Rect TGSprite::getContentRectInNode() const { return engine::Rect(engine::Vec2(), getContentSize()); }

// Parents count here but not in getContentScaleSize: unrotated, 100 by 50 at scale 2 under a
// parent at scale 3 is 600 by 300 here, 200 by 100 there.
engine::Rect TGSprite::getContentRectInWorld() const { return getNodeToWorldTransform().apply(getContentRectInNode()); }

// ---- cloning -----------------------------------------------------------------------------

// The clone shows the part of the texture this sprite shows: a frame of a sheet stays that
// frame rather than the whole sheet.
void TGSprite::copyInto(TGSprite* copy, bool copyHandlers, bool clonePlainChildren)
{
    if (getTexture())
        copy->initWithTexture(getTexture(), getTextureRect(), isTextureRectRotated());
    // Copied after the texture, and together: a clone of an unloaded sprite shows the placeholder
    // and can load the picture by name later.
    copy->_spriteFileName = _spriteFileName;
    copy->_isSpriteFrame = _isSpriteFrame;
    copy->_spriteLoaded = _spriteLoaded;
    copyProperties(this, copy, copyHandlers);
    copy->setOpacity(getOpacity());
    copy->setColor(getColor());
    copy->setBlendFunc(getBlendFunc());
    copy->setFlippedX(isFlippedX());
    copy->setFlippedY(isFlippedY());
    // Protected nodes are not among the ordinary children, so they need their own pass.
    if (hasProtectedNode())
        cloneSubNodes(_protected.peek(), copy->getProtectedNode(), copyHandlers, clonePlainChildren);
    cloneSubNodes(this, copy, copyHandlers, clonePlainChildren);
}

TGBase* TGSprite::clone(bool copyHandlers, bool clonePlainChildren)
{
    // Makes a plain TGSprite; a subclass has to override clone to get its own type.
    TGSprite* copy = create();
    if (copy)
        copyInto(copy, copyHandlers, clonePlainChildren);
    return copy;
}

// ---- engine hooks ------------------------------------------------------------------------

void TGSprite::onEnter()
{
    // The protected node enters after the sprite and its children; onExit runs the same steps in
    // reverse.
    doOnEnter();
    engine::Sprite::onEnter();
    _protected.enter();
}

void TGSprite::onExit()
{
    _protected.exit();
    engine::Sprite::onExit();
    doOnExit();
}

void TGSprite::onEnterTransitionDidFinish()
{
    engine::Sprite::onEnterTransitionDidFinish();
    _protected.enterTransitionDidFinish();
}

void TGSprite::onExitTransitionDidStart()
{
    engine::Sprite::onExitTransitionDidStart();
    _protected.exitTransitionDidStart();
}

void TGSprite::cleanup()
{
    engine::Sprite::cleanup();
    _protected.cleanup();
}

void TGSprite::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform, uint32_t parentFlags)
{
    // Drawing the protected node needs the toolkit's own visit; the engine's visit handles only
    // the sprite and ordinary children.
    if (!_protected.has()) {
        engine::Sprite::visit(renderer, parentTransform, parentFlags);
        return;
    }
    TGProtectedNode::visitOwner(this, _protected.peek(), renderer, parentTransform, parentFlags);
}

void TGSprite::updateDisplayedOpacity(uint8_t parentOpacity)
{
    engine::Sprite::updateDisplayedOpacity(parentOpacity);
    // After the base call, so that the protected node takes over the sprite's updated opacity.
    _protected.cascadeFrom(this);
}

void TGSprite::updateDisplayedColor(const engine::Color3B& parentColor)
{
    engine::Sprite::updateDisplayedColor(parentColor);
    _protected.cascadeFrom(this);
}

void TGSprite::setCascadeOpacityEnabled(bool enabled)
{
    engine::Sprite::setCascadeOpacityEnabled(enabled);
    // The protected node must follow the switch too, as the engine's setter does not reach it.
    _protected.cascadeFrom(this);
}

void TGSprite::setCascadeColorEnabled(bool enabled)
{
    engine::Sprite::setCascadeColorEnabled(enabled);
    _protected.cascadeFrom(this);
}
