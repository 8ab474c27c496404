/*
 * Shows one piece of a hairstyle and renders it anew when its length, style or colour changes. A
 * change is first stored in the part's indices or colour key; a refresh method then works out the
 * file name, draws the coloured picture into an off-screen target and shows that target's texture.
 * The methods for attached hair repeat the change on the Hair observers of this part. Hit tests
 * and the search for the hair tips read pixels from a check image, which each refresh has to renew
 * so that it agrees with what is shown.
 */
#include "game/salon/Hair.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/actions/ComposedActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/ParseNumber.h"
#include "engine/platform/Files.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTarget.h"
#include "game/data/ItemTemplate.h"
#include "game/data/LevelTemplate.h"
#include "game/platform/TGUtils.h"
#include "game/salon/HSLSprite.h"
#include "game/salon/HSVSingle.h"
#include "game/salon/HSVSprite.h"
#include "game/salon/HairHolder.h"
#include "game/salon/SalonShaders.h"
#include "game/toolkit/TGGraphics.h"
#include "game/toolkit/TGSprite.h"

namespace {

using SalonShaders::kDyeProgramKey;
using SalonShaders::kDyeShader;
using SalonShaders::kPatternShader;
constexpr const char* kDyePrefix = "Dyeing";
constexpr const char* kPatternPrefix = "Color";
// A level record's marks of values it does not ask for.
constexpr int kNotAskedNumber = -1;
constexpr const char* kNotAskedColour = "default";

const engine::Color3B kTintDark(125, 125, 125);

// The dye a part shows: hue turned by nothing, saturation and value kept (also what a dye
// sprite keeps for a key the table does not hold).
bool isNeutralDye(const std::string& key)
{
    _HSVConfig config;
    if (!HSVSingle::getInstance()->getHSVConfig(key, config))
        return true;
    return config.h == 0.0f && config.s == 1.0f && config.v == 1.0f;
}

// Element `index` of a comma-separated list; past the end: "".
std::string listString(const std::string& list, int index)
{
    if (list.empty() || index < 0)
        return "";
    const std::vector<std::string> pieces = TGUtils::split(list, ",");
    return size_t(index) < pieces.size() ? pieces[size_t(index)] : "";
}

int listInt(const std::string& list, int index) { return engine::leadingInt(listString(list, index)); }

// Alpha is not looked at: a pixel counts as hair once one colour channel exceeds 10. So (10, 10,
// 10) is empty and (11, 0, 0) is hair.
bool hasHair(const engine::Color4B& c) { return c.r > 10 || c.g > 10 || c.b > 10; }

// Written as "inside" so that a coordinate that is not a number counts as outside.
bool isInsideOpenRange(float value, int size) { return value > 0.0f && value < float(size); }

// The top-down row of node height y (y up) on a picture `height` rows high, for y inside the
// picture. A y just above 0 rounds to height in float; it belongs to the bottom row.
int imageRow(int height, float y) { return std::min(height - 1, int(float(height) - y)); }

// Node point p (y up) on a top-down picture: outside, or a pixel dark enough to be empty.
bool isImagePointTransparent(const engine::Image& image, const engine::Vec2& p)
{
    if (!isInsideOpenRange(p.x, image.width) || !isInsideOpenRange(p.y, image.height))
        return true;
    engine::Color4B colour;
    TGGraphics::getImagePointColor(image, int(p.x), imageRow(image.height, p.y), colour);
    return !hasHair(colour);
}

const ItemTemplate* item(const std::string& key) { return ConfigDataTemplate<ItemTemplate>::Tem(key); }

// The picture of a part under the hair folder; false for a level outside the table.
bool pictureName(HairLevel level, int style, int length, std::string& out)
{
    char name[96];
    switch (level) {
    case HairBot:
        std::snprintf(name, sizeof name, "hairBot/hair_bot%i_%i.png", style, length);
        break;
    case HairMid:
        std::snprintf(name, sizeof name, "hairMid/hair_mid%i_%i.png", style, length);
        break;
    case HairTop:
        std::snprintf(name, sizeof name, "hairTop/hair_top%i_%i.png", style, length);
        break;
    case HairBotFront:
        std::snprintf(name, sizeof name, "hairBotFront/hair_botFront%i_%i.png", style, length);
        break;
    // Bun and bangs names carry no length, so changing the length index does not change their
    // picture.
    case HairBun:
        std::snprintf(name, sizeof name, "magicBun/hair_bun_%i.png", style);
        break;
    case HairBangs:
        std::snprintf(name, sizeof name, "magicBangs/hair_mb_%i.png", style);
        break;
    default:
        return false;
    }
    out = name;
    return true;
}

} // namespace

Hair* Hair::create(const std::string& key, int style, HairLevel level, bool flipped)
{
    return engine::finishCreate(new Hair(), [&](Hair* hair) { return hair->init(key, style, level, flipped); });
}

std::string Hair::picturePath(HairLevel level, int style, int length)
{
    std::string name;
    return pictureName(level, style, length, name) ? std::string(kHairFolder) + name : "";
}

void Hair::preloadPictures(const std::vector<std::pair<HairLevel, int>>& levelsAndStyles)
{
    std::vector<std::string> paths{kSamplingFile};
    // New parts start at the longest length in init, so that is the picture worth having in the
    // cache.
    for (const auto& [level, style] : levelsAndStyles)
        paths.push_back(picturePath(level, style, kLongestLength));
    engine::TextureCache::getInstance().addImages(paths);
}

bool Hair::init(const std::string& key, int style, HairLevel level, bool flipped)
{
    if (!TGLayer::init())
        return false;
    // These fields come first because the calls below read them: the file name is made from level,
    // style and length, and the sprite setup needs the level, the flip and the colour key.
    _hairLevel = level;
    _hairTypeIndex = style;
    _hairLenIndex = kLongestLength;
    _isFlippedX = flipped;
    _hairKey = key;
    refreshFileName();
    initHairSpriteAndTexture();
    return true;
}

void Hair::refreshFileName()
{
    std::string name;
    // For a level without a picture name the previous file name stays in use.
    if (pictureName(_hairLevel, _hairTypeIndex, _hairLenIndex, name))
        _hairFileName = name;
}

engine::Vec2 Hair::centre() const
{
    const engine::Size& size = getContentSize();
    return engine::Vec2(size.width / 2.0f, size.height / 2.0f);
}

// ---- building ----------------------------------------------------------------------------

void Hair::initHairSpriteAndTexture()
{
    if (_hairSprite)
        _hairSprite->removeFromParent();
    const std::string path = std::string(kHairFolder) + _hairFileName;
    _hairSprite = TGSprite::create(path);
    if (!_hairSprite) {
        // A missing picture shows nothing rather than taking the model down.
        engine::Log::debug("TGUtils", "%s: %s", "Hair: no picture", path.c_str());
        // An empty sprite stands in, as the code below and later methods use the sprite without
        // asking why it has no picture.
        _hairSprite = TGSprite::create();
    }
    const engine::Size size = _hairSprite->getContentSize();
    _hairSprite->setFlippedX(_isFlippedX);
    _hairSprite->setPosition(size.width / 2.0f, size.height / 2.0f);
    // Hidden only for now: initCheckImage, called at the end, makes the sprite visible.
    _hairSprite->setVisible(false);
    // The render mode is stored on the sprite itself and read back by getRenderModeTag, so a
    // sprite that replaces this one has to be tagged again.
    _hairSprite->setUserTag(float(HairTagPlain));
    if (engine::Texture* texture = _hairSprite->getTexture())
        texture->setAntiAliasTexParameters();
    addChild(_hairSprite);

    if (_samplingSprite)
        _samplingSprite->removeFromParent();
    // This sprite is not meant to be seen. It holds the pattern texture that
    // refreshHairTextureFromColor hands to the shader.
    _samplingSprite = TGSprite::create(kSamplingFile);
    if (!_samplingSprite)
        _samplingSprite = TGSprite::create();
    const engine::Size samplingSize = _samplingSprite->getContentSize();
    _samplingSprite->setFlippedX(_isFlippedX);
    _samplingSprite->setPosition(samplingSize.width / 2.0f, samplingSize.height / 2.0f);
    _samplingSprite->setVisible(false);
    if (engine::Texture* texture = _samplingSprite->getTexture())
        texture->setAntiAliasTexParameters();
    addChild(_samplingSprite);

    setIgnoreAnchorPointForPosition(false);
    // Bottom hair hangs from the middle of its top edge. Other parts hang from an upper corner,
    // the right one normally and the left one when mirrored, so that a mirrored pair at the same
    // position meets edge to edge.
    if (_hairLevel == HairBot)
        setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    else
        setAnchorPoint(_isFlippedX ? engine::Vec2(0.0f, 1.0f) : engine::Vec2(1.0f, 1.0f));
    // Has to precede the check image, whose target takes its width and height from the content
    // size.
    setContentSize(size);
    keepNeighbourPictures();
    initCheckImage();
}

void Hair::visitNode(engine::Node* node, const engine::Vec2& position)
{
    // A hidden node would not be drawn, so it is shown for this one visit. It ends up hidden, and
    // a caller that needs it on screen has to show it again.
    node->setVisible(true);
    node->setPosition(position);
    node->visit(engine::Renderer::getInstance(), engine::AffineTransform::identity(), engine::kVisitTransformDirty);
    node->setVisible(false);
}

void Hair::initCheckImage()
{
    _hairSprite->setVisible(true);
    // Reading pixels back is costly, so after a re-render the image is only marked as due and
    // getCheckImage fetches it on first use. A picture straight from a file is drawn into a
    // temporary target here instead.
    if (showsRenderedPicture()) {
        // The re-render is what hairSprite shows: read it back once, when a hit test needs it.
        _checkImagePending = true;
        return;
    }
    _checkImagePending = false;
    const int width = int(getContentSize().width), height = int(getContentSize().height);
    engine::RenderTarget* target = engine::RenderTarget::create(width, height);
    if (!target) {
        _checkImage = engine::Image();
        return;
    }
    target->beginWithClear(0, 0, 0, 0);
    visitNode(_hairSprite, centre());
    target->end();
    // visitNode has just hidden the sprite.
    _hairSprite->setVisible(true);
    _checkImage = target->newImage();
    engine::Director::getInstance().purgeCachedData();
}

const engine::Image& Hair::getCheckImage() const
{
    if (_checkImagePending) {
        _checkImagePending = false;
        // What is shown is checked again, because it may have changed since the image was marked
        // as due; in that case the image is left empty rather than taken from the wrong picture.
        _checkImage = showsRenderedPicture() ? readRenderedPicture() : engine::Image();
    }
    return _checkImage;
}

bool Hair::showsRenderedPicture() const
{
    // The sprite must be showing the target's own texture, and the target must match the content
    // size in whole pixels, so that a node point and an image pixel mean the same place.
    if (!_renderedTarget || !_hairSprite || _hairSprite->getTexture() != _renderedTarget->getTexture())
        return false;
    const engine::Size& size = getContentSize();
    return _renderedTarget->getPixelsWide() == int(size.width) && _renderedTarget->getPixelsHigh() == int(size.height);
}

engine::Image Hair::readRenderedPicture() const
{
    // Nothing was drawn outside the picture's content: only that box is read back.
    engine::Image out = engine::readDrawnTexture(*_renderedTarget->getTexture(), _renderedBounds);
    // The mirroring happens when the sprite is shown, so the target holds the picture unmirrored.
    // Reversing each row of four-byte pixels, a b c d to d c b a, makes image columns agree with
    // node x.
    if (_hairSprite->isFlippedX()) {
        for (int y = 0; y < out.height; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(out.row(y));
            std::reverse(row, row + out.width);
        }
    }
    return out;
}

engine::RenderTarget* Hair::renderTargetForPart()
{
    const int width = int(getContentSize().width), height = int(getContentSize().height);
    // A target of the right size is reused, which spares a new one on each cut or dye. After a
    // change of size a new one is made.
    if (_renderedTarget && _renderedTarget->getPixelsWide() == width && _renderedTarget->getPixelsHigh() == height)
        return _renderedTarget.get();
    return engine::RenderTarget::create(width, height);
}

// ---- re-rendering ------------------------------------------------------------------------

TGSprite* Hair::initHairSprite(int tag, const std::string& path, const std::string& programKey,
                               const std::string& shaderFile, engine::Texture* texture)
{
    const ItemTemplate* colour = item(_hairColorKey);
    const std::string folder = colour ? colour->hairFolder : "";
    if (!folder.empty()) {
        // A ready-coloured picture of the same name in the colour's own folder. Our render
        // targets are turned the right way up when shown, so it is drawn as it is.
        std::string ready = path;
        // Only the folder part is exchanged, and its slashes go with it, so hairFolder has to
        // bring its own. The level folder and the file name after it stay the same.
        TGUtils::replace(ready, "/hair/", folder);
        return TGSprite::create(ready);
    }
    // The pattern's numbers and texture are set on the sprite now, because the caller draws it
    // into the target straight away.
    if (tag == HairTagColor) {
        HSLSprite* sprite = HSLSprite::create(path);
        if (!sprite)
            return nullptr;
        sprite->addShader(programKey, shaderFile);
        sprite->setHSLParameters(_hairColorKey);
        sprite->setCanvasTexture(texture);
        return sprite;
    }
    // A key that the dye table does not hold takes this way too, so an undyed part needs no
    // shader.
    if (isNeutralDye(_hairColorKey)) {
        // The dye leaves every colour as it is: the picture is copied as it is.
        return TGSprite::create(path);
    }
    HSVSprite* sprite = HSVSprite::create(path);
    if (!sprite)
        return nullptr;
    sprite->addShader(programKey, shaderFile);
    sprite->setHSVParameters(_hairColorKey);
    return sprite;
}

void Hair::refreshHairTexture(int tag, const std::string& programKey, const std::string& shaderFile,
                              engine::Texture* texture)
{
    const std::string path = std::string(kHairFolder) + _hairFileName;
    TGSprite* source = initHairSprite(tag, path, programKey, shaderFile, texture);
    if (!source) {
        // Nothing to show for this file: the part keeps the picture it has.
        engine::Log::debug("TGUtils", "%s: %s", "Hair: no picture", path.c_str());
        return;
    }
    // The part's own target is drawn over: the sprite that showed it is replaced below, before
    // anything draws the screen again.
    engine::RenderTarget* target = renderTargetForPart();
    if (!target)
        return;
    engine::Texture* picture = target->getTexture();
    picture->setAntiAliasTexParameters();
    // The target holds what the shader wrote with blending off: premultiplied colour.
    picture->setPremultipliedAlpha(true);

    source->setBlendFunc(engine::BlendFunc::DISABLE);
    source->setColor(engine::Color3B::WHITE);
    // The picture lands unscaled on whole pixels of a target its own size, so nearest sampling
    // reads the very texel that smooth sampling would, at a fraction of the software
    // rasteriser's cost; the picture is smooth again for everyone else once the draw is sent.
    // Only the picture's content is drawn: every colour program here turns transparent black
    // into transparent black, which is what the cleared target holds around it.
    engine::Texture* sourcePicture = source->getTexture();
    // Nearest sampling and clipping to the content are right only when one texel lands on one
    // pixel, hence the comparison of both sizes.
    const bool oneToOne = sourcePicture && sourcePicture->getPixelsWide() == target->getPixelsWide() &&
                          sourcePicture->getPixelsHigh() == target->getPixelsHigh();
    const bool smooth = oneToOne && sourcePicture->isAntiAlias();
    if (smooth)
        sourcePicture->setAliasTexParameters();
    engine::Renderer& renderer = engine::Renderer::getInstance();
    if (oneToOne && sourcePicture->hasKnownContent())
        renderer.setTexelClip(sourcePicture, sourcePicture->getContentBoxes());
    target->beginWithClear(0, 0, 0, 0);
    visitNode(source, centre());
    target->end();
    // The renderer is shared, so the clip must not outlast this pass. It is lifted after end(),
    // once the picture has been drawn.
    renderer.clearTexelClip();
    if (smooth)
        sourcePicture->setAntiAliasTexParameters();
    // Remembered for readRenderedPicture. If the sizes differ, texel boxes of the source do not
    // fit the target, so the whole target counts as drawn.
    _renderedBounds = oneToOne ? sourcePicture->getContentBounds()
                               : engine::TexelBox{0, 0, target->getPixelsWide(), target->getPixelsHigh()};

    if (_hairSprite)
        _hairSprite->removeFromParent();
    _hairSprite = TGSprite::createWithTexture(picture);
    _hairSprite->setFlippedX(_isFlippedX);
    // A render target's texture has its bottom row first.
    _hairSprite->setFlippedY(true);
    _hairSprite->setPosition(centre());
    _hairSprite->setUserTag(float(tag));
    _hairSprite->setBlendFunc(engine::BlendFunc::ALPHA_PREMULTIPLIED);
    addChild(_hairSprite);
    // Keeps the target alive beyond this call and lets showsRenderedPicture recognise its texture.
    _renderedTarget = target;
    // Must come before the purge, which drops cached pictures that nobody holds; the kept list is
    // what holds the neighbours.
    keepNeighbourPictures();
    engine::Director::getInstance().purgeCachedData();
}

std::string Hair::picturePathAtLength(int length) const
{
    std::string name;
    if (!pictureName(_hairLevel, _hairTypeIndex, length, name))
        return "";
    std::string path = std::string(kHairFolder) + name;
    const ItemTemplate* colour = item(_hairColorKey);
    // The same exchange of folders as in initHairSprite. Both have to lead to the same file, or
    // the pictures decoded ahead would not be the ones drawn.
    if (colour && !colour->hairFolder.empty())
        TGUtils::replace(path, "/hair/", colour->hairFolder);
    return path;
}

void Hair::keepNeighbourPictures()
{
    // Each call takes a new number, which makes answers to earlier requests stale. If a picture
    // was asked for under number 3 and the part has moved on to 4, the late arrival is not kept.
    const int generation = ++*_keptGeneration;
    std::vector<engine::RefPtr<engine::Texture>> previous;
    // The old pictures are held in `previous` until the method ends, so those still wanted can be
    // found in the cache and kept again.
    previous.swap(_keptPictures);
    const bool byLength = !isBunOrBangs();
    // One length to either side is kept because a cut or a growth moves by one: at length 3 these
    // are 2 to 4, as far as the limits allow. Buns and bangs have a single picture.
    const int first = byLength ? std::max(kShortestLength, _hairLenIndex - 1) : _hairLenIndex;
    const int last = byLength ? std::min(kLongestLength, _hairLenIndex + 1) : _hairLenIndex;
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    for (int length = first; length <= last; ++length) {
        const std::string path = picturePathAtLength(length);
        if (path.empty())
            continue;
        if (engine::Texture* texture = cache.getTextureForKey(path)) {
            _keptPictures.emplace_back(texture);
            continue;
        }
        if (!engine::Files::getInstance().isFileExist(path))
            continue;
        // The callback may arrive after the part is gone. The counter dies with the part, so a
        // failed lock tells the callback not to touch `this`.
        const std::weak_ptr<int> alive = _keptGeneration;
        cache.addImageAsync(path, [this, alive, generation](engine::Texture* texture) {
            const std::shared_ptr<int> current = alive.lock();
            if (texture && current && *current == generation)
                _keptPictures.emplace_back(texture);
        });
    }
}

int Hair::getRenderModeTag() const { return _hairSprite ? int(_hairSprite->getUserTag()) : HairTagPlain; }

void Hair::autoRefreshHairTextureFromHSLAndColor()
{
    // Parts that have not been coloured yet go the dye way as well, where a neutral key simply
    // copies the picture.
    if (getRenderModeTag() == HairTagColor)
        refreshHairTextureFromColor();
    else
        refreshHairTextureFromHSV();
}

void Hair::refreshHairTextureFromHSV()
{
    refreshFileName();
    refreshHairTexture(HairTagHSV, kDyeProgramKey, kDyeShader, nullptr);
    // Has to follow the re-render, since it decides from the sprite now on show how the check
    // image is obtained.
    initCheckImage();
}

void Hair::refreshHairTextureFromColor()
{
    refreshFileName();
    // Each part stores its pattern program under its own key.
    refreshHairTexture(HairTagColor, _hairKey, kPatternShader, _samplingSprite ? _samplingSprite->getTexture() : nullptr);
    initCheckImage();
}

void Hair::refreshHairTextureFromColor(const std::string& colorKey)
{
    const auto applyTo = [&colorKey](Hair* hair) {
        // The new pattern picture and key must be in place before the refresh, which passes this
        // sprite's texture and the key's numbers to the shader.
        if (const ItemTemplate* pattern = item(colorKey); pattern && hair->_samplingSprite)
            hair->_samplingSprite->setTexture(pattern->value + ".png");
        hair->setHairColorKey(colorKey);
        hair->refreshHairTextureFromColor();
    };
    applyTo(this);
    // Buns and bangs are coloured on their own and do not pass the pattern on.
    if (isBunOrBangs())
        return;
    // Observers need not be hair: attachedHair casts them and gives null for other kinds, which
    // are skipped here and in the loops below.
    for (int i = 0; i < getNotifyObserverNum(); ++i)
        if (Hair* other = attachedHair(i))
            applyTo(other);
}

// ---- shape and colour --------------------------------------------------------------------

Hair* Hair::attachedHair(int index) const { return dynamic_cast<Hair*>(getObserverFromIndex(index)); }

void Hair::setHariLengthAndStyle(int length, int style)
{
    // Lengths start at 1, so 0 and the "not asked" mark -1 both become 1. Nothing is drawn here;
    // the caller has to refresh the part.
    _hairLenIndex = length <= 0 ? 1 : length;
    _hairTypeIndex = style;
}

void Hair::cutHair()
{
    if (_hairLenIndex <= kShortestLength)
        return;
    --_hairLenIndex;
    autoRefreshHairTextureFromHSLAndColor();
}

void Hair::growHair()
{
    if (_hairLenIndex >= kLongestLength)
        return;
    ++_hairLenIndex;
    autoRefreshHairTextureFromHSLAndColor();
}

std::vector<engine::RefPtr<engine::Texture>> Hair::decodePicturesForLengthStep(int step)
{
    std::vector<std::string> paths;
    const auto want = [&paths, step](const Hair* hair) {
        // Each part counts from its own length, as attached parts may differ. The limits match
        // those of cutHair and growHair, so a part that will not change asks for no picture.
        const int length = hair->_hairLenIndex + step;
        if (length < kShortestLength || length > kLongestLength)
            return;
        const std::string path = hair->picturePathAtLength(length);
        if (!path.empty() && engine::Files::getInstance().isFileExist(path))
            paths.push_back(path);
    };
    want(this);
    for (int i = 0; i < getNotifyObserverNum(); ++i)
        if (Hair* other = attachedHair(i))
            want(other);
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    // All pictures of the step are decoded in one call, rather than one at a time as each part
    // re-renders.
    cache.addImagesNow(paths);
    // Held until every part has re-rendered: each re-render drops the pictures nobody holds.
    std::vector<engine::RefPtr<engine::Texture>> held;
    for (const std::string& path : paths)
        if (engine::RefPtr<engine::Texture> texture = cache.findTexture(path))
            held.push_back(texture);
    return held;
}

void Hair::cutHairLengthAndAttachHair()
{
    // The list is not read again, but it must live to the end of the method so that the purge
    // after one part's render does not drop the pictures of the next.
    const auto pictures = decodePicturesForLengthStep(-1);
    cutHair();
    for (int i = 0; i < getNotifyObserverNum(); ++i)
        if (Hair* other = attachedHair(i))
            other->cutHair();
}

void Hair::growHairLengthAndAttachHair()
{
    const auto pictures = decodePicturesForLengthStep(+1);
    growHair();
    for (int i = 0; i < getNotifyObserverNum(); ++i)
        if (Hair* other = attachedHair(i))
            other->growHair();
}

void Hair::permHairAndAttachHair(int style)
{
    if (_hairLevel == HairBangs) {
        // Styling the bangs replaces them by the top hair in the new style.
        engine::Node* layout = getParent();
        // The model sits two levels up: the part's parent is a layout, and the layout's parent is
        // the holder. Without it nothing is changed.
        auto* model = layout ? dynamic_cast<HairHolder*>(layout->getParent()) : nullptr;
        if (!model)
            return;
        model->cancelModelBangs();
        for (int i = 0; i < getNotifyObserverNum(); ++i) {
            if (Hair* other = attachedHair(i)) {
                // Here only the attached parts take the new style; the bangs keep their own index.
                // The parts are shown again once they have been re-rendered.
                other->setHairTypeIndex(style);
                other->autoRefreshHairTextureFromHSLAndColor();
                other->setVisible(true);
            }
        }
        return;
    }
    setHairTypeIndex(style);
    autoRefreshHairTextureFromHSLAndColor();
    for (int i = 0; i < getNotifyObserverNum(); ++i) {
        if (Hair* other = attachedHair(i)) {
            other->setHairTypeIndex(style);
            other->autoRefreshHairTextureFromHSLAndColor();
        }
    }
}

void Hair::dyeingHairAndAttachHair(const std::string& dyeKey)
{
    // The key is stored before the refresh, which looks up both the dye and a ready-coloured
    // folder by it.
    setHairColorKey(dyeKey);
    refreshHairTextureFromHSV();
    if (isBunOrBangs())
        return;
    for (int i = 0; i < getNotifyObserverNum(); ++i) {
        if (Hair* other = attachedHair(i)) {
            other->setHairColorKey(dyeKey);
            other->refreshHairTextureFromHSV();
        }
    }
}

void Hair::refreshHairLengthAndStyle(const LevelTemplate& record)
{
    if (isBunOrBangs())
        return;
    // _scoreIndex picks the same place in all three lists: with index 1 the lengths "3,5,2" give
    // 5.
    const int length = listInt(record.hairLengths, _scoreIndex);
    const int style = listInt(record.hairTypes, _scoreIndex);
    const std::string colour = listString(record.hairColors, _scoreIndex);
    // Length and style are stored on this part and on the attached ones without drawing, so that
    // the colour call below renders each part once with everything in place.
    setHariLengthAndStyle(length, style);
    for (int i = 0; i < getNotifyObserverNum(); ++i)
        if (Hair* other = attachedHair(i))
            other->setHariLengthAndStyle(length, style);
    if (TGUtils::startWith(colour, kDyePrefix))
        dyeingHairAndAttachHair(colour);
    else if (TGUtils::startWith(colour, kPatternPrefix))
        refreshHairTextureFromColor(colour);
}

// ---- comparison --------------------------------------------------------------------------

int Hair::getHairCompareTemplateValue(const LevelTemplate& record) const
{
    if (isBunOrBangs())
        return getHariBangsAndBunCompare(record);
    const int length = listInt(record.hairLengths, _scoreIndex);
    const int style = listInt(record.hairTypes, _scoreIndex);
    const std::string colour = listString(record.hairColors, _scoreIndex);
    // Values the level does not ask for never match, even where a part carries the same mark.
    int points = 0;
    // One point for each match, so 0 to 3. If the level asks for length 3, style -1 and colour
    // "default", a part of length 3 gets 1 point.
    points += length != kNotAskedNumber && length == _hairLenIndex ? 1 : 0;
    points += style != kNotAskedNumber && style == _hairTypeIndex ? 1 : 0;
    points += colour != kNotAskedColour && colour == _hairColorKey ? 1 : 0;
    return points;
}

int Hair::getHariBangsAndBunCompare(const LevelTemplate& record) const
{
    const bool bangs = _hairLevel == HairBangs;
    const std::string& key = bangs ? record.bangs : record.bun;
    const std::string& colour = bangs ? record.bangsColor : record.bunColor;
    const size_t prefix = bangs ? 5 : 3; // "Bangs" / "Bun"
    // Keys count from 1 and style indices from 0: "Bangs4" gives 4, which matches index 3. A key
    // with nothing after the prefix gives 0 and is compared as -1.
    const int number = key.size() > prefix ? engine::leadingInt(std::string_view(key).substr(prefix)) : 0;
    const int stylePoint = number - 1 == _hairTypeIndex ? 1 : 0;
    // An uncoloured part can earn only the style point, even if the record names no colour either.
    if (_hairColorKey.empty())
        return stylePoint;
    return stylePoint + (colour == _hairColorKey ? 1 : 0);
}

// ---- hit tests and the tip line ----------------------------------------------------------

bool Hair::isTouchIn(const engine::Vec2& worldPoint) const
{
    if (!isVisible() || !_hairSprite)
        return false;
    const engine::Vec2 p = _hairSprite->convertToNodeSpace(worldPoint);
    const engine::Size& size = _hairSprite->getContentSize();
    // The box is tested before the pixels, so a touch beside the part does not cause a pending
    // read-back of the check image.
    if (p.x < 0.0f || p.y < 0.0f || p.x > size.width || p.y > size.height)
        return false;
    return !isImagePointTransparent(getCheckImage(), p);
}

bool Hair::checkPointYIncludeTrue(float y, bool convert) const
{
    if (!isVisible() || !_hairSprite)
        return false;
    // Callers that already have a node height, such as findTipRow, pass false for `convert`.
    if (convert)
        y = _hairSprite->convertToNodeSpace(engine::Vec2(0.0f, y)).y;
    const engine::Image& image = getCheckImage();
    const int height = image.height;
    if (!isInsideOpenRange(y, height))
        return false;
    const int row = imageRow(height, y);
    const float width = _hairSprite->getContentSize().width;
    for (int i = 1; i <= 10; ++i) {
        // Ten columns are sampled at even steps that leave out both edges: a width of 220 gives
        // 20, 40 and so on up to 200. A strand that lies between two columns goes unnoticed.
        const int x = int(width / 11.0f * float(i));
        if (x < 0 || x >= image.width)
            continue;
        engine::Color4B colour;
        TGGraphics::getImagePointColor(image, x, row, colour);
        if (hasHair(colour))
            return true;
    }
    return false;
}

// Halves the range until it meets a height with hair whose neighbour one unit lower has none. This
// relies on hair reaching down from the top without gaps. In a picture 400 high with hair in rows
// 0 to 249 it tries 200 (hair), 100 (none) and 150 (none, but hair at 151), and returns 151.
float Hair::findTipRow() const
{
    float hi = getContentSize().height, lo = 0.0f, y = hi / 2.0f;
    for (int step = 0; step < kMaxTipSearchSteps; ++step) {
        if (checkPointYIncludeTrue(y, false)) {
            if (!checkPointYIncludeTrue(y - 1.0f, false))
                return y;
            hi = y;
            y = (y + lo) / 2.0f;
        } else {
            if (checkPointYIncludeTrue(y + 1.0f, false))
                return y + 1.0f;
            lo = y;
            y = (y + hi) / 2.0f;
        }
    }
    // No sampled row holds hair: the scissors run along the bottom edge of the picture.
    return 0.0f;
}

std::vector<engine::Vec2> Hair::getScissorMovePoints() const
{
    const float y = findTipRow();
    const float w = getContentSize().width;
    const auto world = [this](float x, float row) {
        return _hairSprite ? _hairSprite->convertToWorldSpace(engine::Vec2(x, row)) : convertToWorldSpace(engine::Vec2(x, row));
    };
    if (_hairLevel == HairBotFront) {
        // The sweep crosses both front halves.
        if (_isFlippedX)
            return {world(0.0f, y), world(-2.0f * w, y)};
        return {world(2.0f * w, y), world(0.0f, y)};
    }
    const engine::Vec2 left = world(0.0f, y), right = world(w, y);
    // The point with the larger world x comes first, whichever way the parents mirror the part, so
    // the sweep starts on the right.
    if (left.x > right.x)
        return {left, right};
    return {right, left};
}

bool Hair::hairIsFilped() const { return _hairSprite && _hairSprite->isFlippedX(); }

// ---- the selection highlight -------------------------------------------------------------

void Hair::playHairTintAni()
{
    // A part that is already selected keeps its running highlight instead of starting over.
    if (_isHairSelected || !_hairSprite)
        return;
    _hairSprite->stopAllActions();
    // The fade to dark runs once for 0.2 seconds, and its callback then starts the endless pulse.
    auto* tint = engine::Sequence::create(engine::TintTo::create(0.2f, kTintDark),
                                          engine::CallFunc::create([this] { runRepeatTintAction(); }));
    // The tags let restoreHairTintColor stop the highlight without touching other actions on the
    // sprite.
    tint->setTag(kTintActionTag);
    _hairSprite->runAction(tint);
    _isHairSelected = true;
}

void Hair::runRepeatTintAction()
{
    if (!_hairSprite)
        return;
    // One cycle takes a second, half of it to white and half back to dark, and begins from the
    // dark tint the first fade ended on.
    auto* pulse = engine::RepeatForever::create(engine::Sequence::create(
        engine::TintTo::create(0.5f, engine::Color3B::WHITE), engine::TintTo::create(0.5f, kTintDark)));
    pulse->setTag(kRepeatTintActionTag);
    _hairSprite->runAction(pulse);
}

void Hair::restoreHairTintColor(float seconds)
{
    if (_isHairSelected && _hairSprite) {
        // Either phase may be running. If the first fade were left alone, its callback would start
        // the pulse after the colour had been restored.
        _hairSprite->stopAllActionsByTag(kTintActionTag);
        _hairSprite->stopAllActionsByTag(kRepeatTintActionTag);
        // With a time above 0 the colour fades back to white; with 0, as used for the attached
        // parts, it is set at once.
        if (seconds > 0.0f)
            _hairSprite->runAction(engine::TintTo::create(seconds, engine::Color3B::WHITE));
        else
            _hairSprite->setColor(engine::Color3B::WHITE);
    }
    _isHairSelected = false;
}

void Hair::playHairAndAttachSelectAni()
{
    playHairTintAni();
    for (int i = 0; i < getNotifyObserverNum(); ++i)
        if (Hair* other = attachedHair(i))
            other->playHairTintAni();
}

void Hair::restoreHairAndAttachSelectAni()
{
    restoreHairTintColor(0.0f);
    for (int i = 0; i < getNotifyObserverNum(); ++i)
        if (Hair* other = attachedHair(i))
            other->restoreHairTintColor(0.0f);
}
