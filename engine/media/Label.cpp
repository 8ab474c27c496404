/*
 * Keeps a label's text, font and style, and turns them into one textured quad. Changes that can
 * alter the size go through relayout, which rebuilds the layout and content size at once and marks
 * the picture stale; changes of look alone just mark it. At the next visible draw updatePicture
 * paints a stale picture, uploads it and sets the quad, which draw then moves by the node's
 * transform. The font must be in place before relayout, since the layout is measured with it.
 */
#include "engine/media/Label.h"

#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/media/BitmapFont.h"
#include "engine/media/FontCache.h"
#include "engine/media/FontFace.h"
#include "engine/media/Utf8.h"
#include "engine/platform/Language.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

Label* Label::create()
{
    return finishCreate(new Label(), [](Label* l) { return l->initWithSystemFont("", kDefaultSystemFontSize); });
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    return finishCreate(new Label(), [&](Label* l) {
        if (!l->init() || !l->useTrueType(fontFile, fontSize))
            return false;
        // The fields are set directly and laid out once at the end; the public setters would lay
        // the text out after each change.
        l->_dimensions = dimensions;
        l->_hAlignment = hAlignment;
        l->_vAlignment = vAlignment;
        l->assignText(text);
        l->relayout();
        return true;
    });
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                            float maxLineWidth)
{
    return finishCreate(new Label(), [&](Label* l) {
        if (!l->init() || !l->useTrueType(config.fontFilePath, config.fontSize))
            return false;
        l->_hAlignment = hAlignment;
        // Unlike fixed dimensions, this limits the lines but leaves the content size to follow the
        // text.
        l->_maxLineWidth = maxLineWidth;
        l->assignText(text);
        l->relayout();
        return true;
    });
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    return finishCreate(new Label(), [&](Label* l) {
        if (!l->initWithSystemFont(fontName, fontSize))
            return false;
        l->_dimensions = dimensions;
        l->_hAlignment = hAlignment;
        l->_vAlignment = vAlignment;
        // initWithSystemFont has already laid the label out without this text and these
        // dimensions, so relayout has to run again.
        l->assignText(text);
        l->relayout();
        return true;
    });
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                               float maxLineWidth)
{
    return finishCreate(new Label(), [&](Label* l) {
        if (!l->init() || !l->setBMFontFilePath(fntFile))
            return false;
        l->_hAlignment = hAlignment;
        l->_maxLineWidth = maxLineWidth;
        l->assignText(text);
        l->relayout();
        return true;
    });
}

Label::Label() = default;

// Defined here, where Texture is a complete type; the header only declares it, and destroying
// _texture needs the definition.
Label::~Label() = default;

bool Label::initWithSystemFont(const std::string& fontName, float fontSize)
{
    if (!init())
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _systemFontName = fontName;
    _systemFontSize = fontSize;
    _font = FontCache::getInstance().getFace(FontCache::systemFontFileFor(fontName), fontSize);
    if (!_font)
        return false;
    _fontKind = FontKind::System;
    relayout();
    return true;
}

// Swaps in a TrueType face without laying out, so that a caller can set more fields first and must
// then call relayout. When the face cannot be loaded nothing has been touched yet, and the label
// keeps its old font.
bool Label::useTrueType(const std::string& fontFile, float fontSize)
{
    std::shared_ptr<FontFace> face = FontCache::getInstance().getFace(fontFile, fontSize);
    if (!face)
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _font = std::move(face);
    _fontKind = FontKind::TrueType;
    _ttfConfig = TTFConfig(fontFile, fontSize);
    _bmFontFile.clear();
    return true;
}

// ---- text and font -------------------------------------------------------------------------

void Label::setString(const std::string& text)
{
    if (text == _text)
        return;
    assignText(text);
    relayout();
}

// The one place that sets the text, so the UTF-8 form for getString and the code points that the
// layout reads stay in step.
void Label::assignText(const std::string& text)
{
    _text = text;
    _codePoints = decodeUtf8(text);
}

bool Label::setTTFConfig(const TTFConfig& config)
{
    // The kind is compared as well, so that a label now drawing another kind of font is not taken
    // as already set.
    if (_fontKind == FontKind::TrueType && config.fontFilePath == _ttfConfig.fontFilePath &&
        config.fontSize == _ttfConfig.fontSize)
        return true;
    if (!useTrueType(config.fontFilePath, config.fontSize))
        return false;
    relayout();
    return true;
}

void Label::setSystemFontName(const std::string& fontName)
{
    // A TrueType or bitmap label given the name it already stores still has to switch to the
    // system font, hence the test of the kind.
    if (fontName == _systemFontName && _fontKind == FontKind::System)
        return;
    std::shared_ptr<FontFace> face =
        FontCache::getInstance().getFace(FontCache::systemFontFileFor(fontName), _systemFontSize);
    // The name is stored even when no face loads, and a later setSystemFontSize call looks its
    // font up by this name.
    _systemFontName = fontName;
    if (!face)
        return;
    _font = std::move(face);
    _fontKind = FontKind::System;
    _ttfConfig = TTFConfig();
    relayout();
}

void Label::setSystemFontSize(float fontSize)
{
    if (fontSize == _systemFontSize && _fontKind == FontKind::System)
        return;
    std::shared_ptr<FontFace> face =
        FontCache::getInstance().getFace(FontCache::systemFontFileFor(_systemFontName), fontSize);
    if (!face)
        return;
    // The size changes only once its face is loaded, so a failed call leaves the old size and font
    // together.
    _systemFontSize = fontSize;
    _font = std::move(face);
    _fontKind = FontKind::System;
    _ttfConfig = TTFConfig();
    relayout();
}

bool Label::setBMFontFilePath(const std::string& fntFile)
{
    // The system-font setters leave _bmFontFile as it was, so the path alone does not show that
    // the bitmap font is in use.
    if (_fontKind == FontKind::Bitmap && fntFile == _bmFontFile)
        return true;
    std::shared_ptr<BitmapFont> font = FontCache::getInstance().getBitmapFont(fntFile);
    if (!font)
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _font = std::move(font);
    _fontKind = FontKind::Bitmap;
    _bmFontFile = fntFile;
    _ttfConfig = TTFConfig();
    relayout();
    return true;
}

// ---- layout --------------------------------------------------------------------------------

void Label::setDimensions(float width, float height)
{
    // Negative sides become 0, meaning free, before the comparison, so -5 on a side that is
    // already free changes nothing.
    const Size dimensions(std::max(0.0f, width), std::max(0.0f, height));
    if (dimensions == _dimensions)
        return;
    _dimensions = dimensions;
    relayout();
}

void Label::setMaxLineWidth(float width)
{
    if (width == _maxLineWidth)
        return;
    _maxLineWidth = width;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) { setAlignment(alignment, _vAlignment); }

void Label::setVerticalAlignment(TextVAlignment alignment) { setAlignment(_hAlignment, alignment); }

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    if (hAlignment == _hAlignment && vAlignment == _vAlignment)
        return;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    // Alignment is used only when the picture is painted; line breaks and content size do not
    // depend on it, so no new layout is needed.
    _pictureDirty = true;
}

void Label::setLineSpacing(float spacing)
{
    if (spacing == _lineSpacing)
        return;
    _lineSpacing = spacing;
    relayout();
}

void Label::relayout()
{
    // Bitmap fonts draw no outline, so they get no room for one; updatePicture turns the outline
    // off for them in the same way.
    const int pad = _fontKind == FontKind::Bitmap ? 0 : _style.getOutlinePadding();
    // A fixed width includes the outline's room on both sides: 200 with a padding of 2 wraps the
    // text at 196. The maximum line width applies to the text alone, so the content can be wider
    // than it by the padding.
    const float wrapWidth = _dimensions.width > 0.0f ? _dimensions.width - float(2 * pad) : _maxLineWidth;
    // Game texts come from the device language's folder, so its rules break them.
    _layout = _font ? layoutText(_codePoints, *_font, wrapWidth, _lineSpacing, DeviceLanguage::currentCode())
                    : TextLayout();
    Size size;
    // Each side is decided by itself: a fixed value wins, otherwise the text is rounded up to
    // whole units and padded. A layout 100.3 wide with a padding of 2 gives 101 + 4 = 105, and a
    // layout without lines gives 0.
    size.width = _dimensions.width > 0.0f ? _dimensions.width
                 : _layout.getLineCount() > 0 ? std::ceil(_layout.getWidth()) + float(2 * pad)
                                              : 0.0f;
    size.height = _dimensions.height > 0.0f ? _dimensions.height
                  : _layout.getLineCount() > 0 ? std::ceil(_layout.getHeight()) + float(2 * pad)
                                               : 0.0f;
    setContentSize(size);
    _pictureDirty = true;
}

// ---- look ----------------------------------------------------------------------------------

void Label::setTextColor(const Color4B& color)
{
    if (color == _style.textColor)
        return;
    // Text colour is painted into the picture, so a change costs a repaint; node colour only
    // changes the quad's corners in updateColor.
    _style.textColor = color;
    _pictureDirty = true;
}

void Label::enableOutline(const Color4B& color, int outlineSize)
{
    // The change is made on a copy and compared as a whole, so repeating the same call costs
    // neither a layout nor a repaint.
    TextStyle style = _style;
    style.outlineEnabled = outlineSize > 0;
    style.outlineColor = color;
    style.outlineSize = std::max(0, outlineSize);
    if (style == _style)
        return;
    _style = style;
    // The outline's padding is part of the wrap width and content size, so a repaint alone would
    // not do.
    relayout();
}

void Label::enableShadow(const Color4B& color, const Vec2& offset, int blurRadius)
{
    TextStyle style = _style;
    style.shadowEnabled = true;
    style.shadowColor = color;
    style.shadowOffset = offset;
    style.shadowBlur = std::max(0, blurRadius);
    if (style == _style)
        return;
    _style = style;
    // A shadow takes no part in the layout or content size; it may reach past the content, so
    // painting again is enough.
    _pictureDirty = true;
}

void Label::disableEffect() { disableEffect(LabelEffect::All); }

void Label::disableEffect(LabelEffect effect)
{
    // Each test also covers All, and is true only for an effect that is now on, so turning off
    // what is already off does nothing.
    const bool outline = effect != LabelEffect::Shadow && _style.outlineEnabled;
    const bool shadow = effect != LabelEffect::Outline && _style.shadowEnabled;
    if (outline)
        _style.outlineEnabled = false;
    if (shadow)
        _style.shadowEnabled = false;
    // relayout marks the picture stale too, so this branch also serves when both effects go.
    if (outline)
        relayout();
    else if (shadow)
        _pictureDirty = true;
}

// ---- drawing -------------------------------------------------------------------------------

void Label::updateColor()
{
    const Color3B& c = getDisplayedColor();
    const uint8_t a = getDisplayedOpacity();
    // The colour is multiplied by the opacity to suit the premultiplied default blend: (255, 128,
    // 0) at opacity 128 becomes (128, 64, 0, 128), with fractions dropped.
    const Color4B color(uint8_t(c.r * a / 255), uint8_t(c.g * a / 255), uint8_t(c.b * a / 255), a);
    _quad.bl.color = _quad.br.color = _quad.tl.color = _quad.tr.color = color;
}

void Label::updatePicture()
{
    // A new GL context brought the texture back empty.
    if (_texture && _pictureGeneration != Renderer::getInstance().getContextGeneration())
        _pictureDirty = true;
    if (!_pictureDirty)
        return;
    _pictureDirty = false;
    // Nothing to paint: the texture is dropped so that draw stops instead of showing the former
    // text.
    if (!_font || _layout.glyphs.empty()) {
        _texture.reset();
        return;
    }
    // The outline is switched off on a copy, so the label's own setting returns if it later gets a
    // TrueType font.
    TextStyle style = _style;
    if (_fontKind == FontKind::Bitmap)
        style.outlineEnabled = false;
    const TextPicture picture =
        rasterizeText(_layout, *_font, getContentSize(), _hAlignment, _vAlignment, style);
    ++_renderCount;
    _pictureGeneration = Renderer::getInstance().getContextGeneration();

    // A picture of unchanged size goes into the existing texture; a new texture is made when the
    // size differs or the update fails.
    const bool reuse = _texture && _texture->getPixelsWide() == picture.image.width &&
                       _texture->getPixelsHigh() == picture.image.height;
    if (!reuse || !_texture->updateWithImage(picture.image)) {
        _texture = RefPtr<Texture>(Texture::createWithImage(picture.image));
        if (!_texture) {
            _pictureDirty = true; // no GL yet: try again at the next draw
            return;
        }
    }
    // The origin is in the label's own space and can be negative: origin (-2, -2) with a 104 by 24
    // picture spans x from -2 to 102 and y from -2 to 22.
    _pictureRect = Rect(picture.origin, Size(float(picture.image.width), float(picture.image.height)));
    const float x0 = _pictureRect.getMinX(), y0 = _pictureRect.getMinY();
    const float x1 = _pictureRect.getMaxX(), y1 = _pictureRect.getMaxY();
    // Image rows run top-down while the label's y points up, so the bottom corners take texture
    // row 1 and the top corners row 0.
    _quad.bl.position = Vec2(x0, y0), _quad.bl.texCoord = Vec2(0, 1);
    _quad.br.position = Vec2(x1, y0), _quad.br.texCoord = Vec2(1, 1);
    _quad.tl.position = Vec2(x0, y1), _quad.tl.texCoord = Vec2(0, 0);
    _quad.tr.position = Vec2(x1, y1), _quad.tr.texCoord = Vec2(1, 0);
    updateColor();
}

void Label::draw(Renderer& renderer, const AffineTransform& transform, uint32_t)
{
    // A fully transparent label is not even painted; a waiting change stays marked until the label
    // can be seen.
    if (getDisplayedOpacity() == 0)
        return;
    // This comes before the texture test because it may create the texture or drop it.
    updatePicture();
    if (!_texture)
        return;
    // The transform is applied to a copy, since _quad must stay in label space to be reused at the
    // next draw without a repaint.
    Quad quad = _quad;
    quad.bl.position = transform.apply(_quad.bl.position);
    quad.br.position = transform.apply(_quad.br.position);
    quad.tl.position = transform.apply(_quad.tl.position);
    quad.tr.position = transform.apply(_quad.tr.position);
    renderer.addQuads(getGlobalZOrder(), _texture.get(), getProgram(), _blend, &quad, 1);
}

} // namespace engine
