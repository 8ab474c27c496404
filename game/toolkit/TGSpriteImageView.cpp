/*
 * Shows its picture through a nine-slice child under the protected node instead of the sprite's
 * own texture. A load creates the child, fills it in loadIntoScale9, then records the name and
 * sizes the view in loadTextureAfter. From then on the view's content size is the master, and
 * refreshScale9Sprite fits the child to it. The child must exist before loadIntoScale9 is called,
 * which is why the init methods run init first.
 */
#include "game/toolkit/TGSpriteImageView.h"

#include "engine/base/Create.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/toolkit/TGEffectProgramCache.h"

TGSpriteImageView* TGSpriteImageView::create()
{
    return engine::finishCreate(new TGSpriteImageView(), [](TGSpriteImageView* v) { return v->init(); });
}

TGSpriteImageView* TGSpriteImageView::create(const std::string& file, bool premultiplied)
{
    return engine::finishCreate(new TGSpriteImageView(), [&](TGSpriteImageView* v) { return v->initWithFile(file, premultiplied); });
}

bool TGSpriteImageView::init()
{
    if (!TGSprite::init())
        return false;
    if (!_scale9)
        initScale9Sprite();
    return true;
}

void TGSpriteImageView::initScale9Sprite()
{
    // The new child starts from nothing, so slicing, insets and the gray program are put back from
    // the view's own state below.
    if (_scale9)
        _scale9->removeFromParent();
    _scale9 = engine::NineSliceSprite::create();
    // With a zero anchor the child's lower left corner sits at its position, so it covers the view
    // from the origin.
    _scale9->setAnchorPoint(engine::Vec2());
    _scale9->setScale9Enabled(_scale9Enabled);
    _scale9->setCapInsets(_capInsets);
    _scale9->setCascadeColorEnabled(true);
    _scale9->setCascadeOpacityEnabled(true);
    if (isGrayEnabled())
        _scale9->setProgram(TGEffectProgramCache::getGrayProgram());
    getProtectedNode()->addChild(_scale9);
}

bool TGSpriteImageView::loadIntoScale9(const std::string& file, bool premultiplied)
{
    engine::SpriteFrame* frame = nullptr;
    // A name that the frame cache lacks is tried as a file, so a view marked as a frame sprite can
    // still show a plain picture such as the placeholder.
    if (_isSpriteFrame && engine::SpriteFrameCache::getInstance().hasSpriteFrame(file)) {
        frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(file);
    } else {
        engine::Texture* texture = engine::TextureCache::getInstance().addImage(file, premultiplied);
        if (!texture)
            return false;
        frame = engine::SpriteFrame::createWithTexture(texture, engine::Rect(engine::Vec2(), texture->getContentSize()));
    }
    if (!_scale9->initWithSpriteFrame(frame, _capInsets))
        return false;
    // Set again after the child's init, so both hold whatever that init did to them.
    _scale9->setAnchorPoint(engine::Vec2());
    _scale9->setScale9Enabled(_scale9Enabled);
    return true;
}

bool TGSpriteImageView::initWithFile(const std::string& file, bool premultiplied)
{
    if (!init() || !loadIntoScale9(file, premultiplied))
        return false;
    loadTextureAfter(file);
    return true;
}

bool TGSpriteImageView::initWithSpriteFrameName(const std::string& name)
{
    // Must come before loadIntoScale9, which would otherwise look for a file of this name.
    _isSpriteFrame = true;
    if (!init() || !loadIntoScale9(name, true))
        return false;
    loadTextureAfter(name);
    return true;
}

// The rectangle of a sheet picture has no meaning for a nine-slice view: the whole file shows.
bool TGSpriteImageView::initWithFile(const std::string& file, const engine::Rect&, bool premultiplied)
{
    return initWithFile(file, premultiplied);
}

void TGSpriteImageView::loadTextureAfter(const std::string& file)
{
    _spriteLoaded = true;
    _spriteFileName = file;
    // With keeping on and 200 by 50 stored, a 64 by 64 picture is fitted into 200 by 50; with
    // keeping off the view becomes 64 by 64. In the first case the call stores nothing new and
    // only refits the child.
    if (_keepContentSize && !_keptContentSize.isEmpty())
        setContentSize(_keptContentSize);
    else
        setContentSize(_scale9->getContentSize());
    _scale9->setColor(engine::Color3B::WHITE);
    _scale9->setOpacity(255);
}

void TGSpriteImageView::loadLazySpriteTexture()
{
    if (!_scale9)
        initScale9Sprite();
    // Skips loadTextureAfter on purpose: that would overwrite the remembered file name, which
    // loadSpriteTexture needs to bring the real picture back.
    loadIntoScale9(kPlaceholderFile, true);
    setContentSize(_scale9->getContentSize());
    _spriteLoaded = false;
}

// Image views always load at once.
void TGSpriteImageView::loadSpriteTexture(bool)
{
    if (_spriteLoaded || _spriteFileName.empty())
        return;
    showFile(_spriteFileName, true);
}

void TGSpriteImageView::loadSpriteTexture(const std::string& file, bool, bool premultiplied)
{
    // The name is kept even if the load fails. An empty name leaves the current picture up, and a
    // later loadSpriteTexture without a file then does nothing.
    _spriteFileName = file;
    _spriteLoaded = false;
    if (!file.empty())
        showFile(file, premultiplied);
}

// A picture that cannot be loaded (a missing pressed or disabled picture, say) leaves the
// one shown now in place, as a toolkit sprite does.
void TGSpriteImageView::showFile(const std::string& file, bool premultiplied)
{
    _spriteLoaded = true;
    const bool isFrame = _isSpriteFrame && engine::SpriteFrameCache::getInstance().hasSpriteFrame(file);
    // Checked before initScale9Sprite removes the current child, since after that there would be
    // no old picture to keep. The view already counts as loaded here, so a missing picture is not
    // tried again by the plain loadSpriteTexture.
    if (!isFrame && !engine::TextureCache::getInstance().addImage(file, premultiplied))
        return;
    initScale9Sprite();
    loadIntoScale9(file, premultiplied);
    loadTextureAfter(file);
}

void TGSpriteImageView::asyncLoadCallback(engine::Texture*, bool releaseAfter)
{
    // The texture is ignored, but the reference held for the load still has to be dropped.
    if (releaseAfter)
        release();
}

void TGSpriteImageView::setScale9Enabled(bool enabled)
{
    _scale9Enabled = enabled;
    if (_scale9)
        _scale9->setScale9Enabled(enabled);
    refreshScale9Sprite();
}

void TGSpriteImageView::setCapInsets(const engine::Rect& insets)
{
    _capInsets = insets;
    if (_scale9)
        _scale9->setCapInsets(insets);
    refreshScale9Sprite();
}

void TGSpriteImageView::setContentSize(const engine::Size& size)
{
    // Once keeping is on and a size is stored, new sizes are ignored. While keeping is off each
    // call updates the stored size, and if keeping is on with nothing stored, the first non-empty
    // size is taken and then stays.
    const bool keptRules = _keepContentSize && !_keptContentSize.isEmpty();
    if (!keptRules) {
        _keptContentSize = size;
        TGSprite::setContentSize(size);
    }
    refreshScale9Sprite();
}

void TGSpriteImageView::refreshScale9Sprite()
{
    if (!_scale9)
        return;
    const engine::Size size = getContentSize();
    if (_scale9Enabled) {
        // Clears any scale left from the unsliced mode, which would otherwise multiply the size
        // set next.
        _scale9->setScale(1.0f);
        _scale9->setContentSize(size);
        return;
    }
    const engine::Size natural = _scale9->getOriginalSize();
    _scale9->setContentSize(natural);
    // The whole picture is stretched: 64 by 32 shown at 128 by 32 gets scales 2 and 1. The check
    // avoids dividing by zero while the child has no picture.
    if (natural.width != 0.0f && natural.height != 0.0f)
        _scale9->setScale(size.width / natural.width, size.height / natural.height);
}

void TGSpriteImageView::setGrayEnabled(bool gray, bool recursive)
{
    // The child does the drawing, so it needs the program itself; null takes the gray one off.
    if (_scale9)
        _scale9->setProgram(gray ? TGEffectProgramCache::getGrayProgram() : nullptr);
    TGSprite::setGrayEnabled(gray, recursive);
}

void TGSpriteImageView::setBlendFunc(const engine::BlendFunc& blend)
{
    if (_scale9)
        _scale9->setBlendFunc(blend);
}

// ---- cloning -----------------------------------------------------------------------------

void TGSpriteImageView::copyImageViewInto(TGSpriteImageView* copy, bool copyHandlers, bool clonePlainChildren)
{
    copyProperties(this, copy, copyHandlers);
    copy->setOpacity(getOpacity());
    copy->setColor(getColor());
    // setBlendFunc stores the blend only in the child, so it is read back from there.
    if (_scale9)
        copy->setBlendFunc(_scale9->getBlendFunc());
    copy->keepContentSize(_keepContentSize);
    copy->setCapInsets(_capInsets);
    copy->setScale9Enabled(_scale9Enabled);
    cloneSubNodes(this, copy, copyHandlers, clonePlainChildren);
}

TGBase* TGSpriteImageView::clone(bool copyHandlers, bool clonePlainChildren)
{
    TGSpriteImageView* copy = nullptr;
    if (_spriteFileName.empty()) {
        copy = create();
    } else if (_spriteLoaded) {
        copy = create(_spriteFileName);
        // Has to precede copyImageViewInto, which passes on the keep setting: with keeping on and
        // a size stored, setContentSize would ignore this one.
        if (copy)
            copy->setContentSize(_keptContentSize);
    } else {
        copy = create();
        if (copy) {
            // The copy of an unloaded view only remembers the name, so cloning loads no picture
            // and loadSpriteTexture can fetch it later.
            copy->_spriteFileName = _spriteFileName;
            copy->_spriteLoaded = false;
            copy->setContentSize(_keptContentSize);
        }
    }
    if (copy)
        copyImageViewInto(copy, copyHandlers, clonePlainChildren);
    return copy;
}
