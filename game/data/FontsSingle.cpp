/*
 * Decides how each styled text looks and leaves the drawing to a backend. A text id leads to a
 * table row with a text and a style name; the style name leads to an entry of the JSON style file;
 * the entry becomes a label request. Each step has a fallback, so a missing row, style or font
 * still gives a usable request. The init methods pass such requests to the backend, which must be
 * installed first, or they return null.
 */
#include "game/data/FontsSingle.h"

#include <algorithm>
#include <cmath>

#include <rapidjson/document.h>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "game/data/FontsTemplate.h"

namespace {

// Undoes the doubled layout size: a size of 18 is laid out at 36 and shown at 18 again.
constexpr float kLabelScale = 0.5f;
// Used when the style is not found and the caller names no size either.
constexpr float kUnstyledFontSize = 18.0f;

using Fonts = ConfigDataTemplate<FontsTemplate>;

engine::Color4B opaque(const engine::Color3B& color) { return {color, 255}; }

// What a style may ask of a label; a damaged or hand-edited style file is brought inside these
// when it is read, so the label code never sees a size that overflows its arithmetic.
constexpr int kMaxFontSize = 256;
constexpr int kMaxOutlineSize = 32;
constexpr float kMaxShadowOffset = 128.0f;
// Limits each side of a style's fixed text box, in laid-out units.
constexpr float kMaxBoxSide = 8192.0f;

// NaN and the infinities give the fallback. Other values are limited while still a double, before
// the narrowing to float: with a limit of 128, 1000 becomes 128 and -1000 becomes -128.
float clampedFloat(double value, float limit, float fallback)
{
    if (!std::isfinite(value))
        return fallback;
    return float(std::clamp(value, -double(limit), double(limit)));
}

void fillConfig(const rapidjson::Value& entry, FontsSingle::_fontsConfig& config)
{
    using J = RapidJsonUtils;
    // Starts from the defaults, because the font file below is set only when the entry has a
    // "FontResource"; otherwise a reused config would keep an old path.
    config = {};
    config.isCustomSize = J::rapidJson_getBool(entry, "IsCustomSize", false);
    const engine::Size box = J::parseJsonSize(entry, "Size");
    // The inner call limits both signs and the outer one removes negatives: -50 stays -50 and then
    // becomes 0, while 9000 becomes 8192.
    config.size = {std::clamp(clampedFloat(box.width, kMaxBoxSide, 0.0f), 0.0f, kMaxBoxSide),
                   std::clamp(clampedFloat(box.height, kMaxBoxSide, 0.0f), 0.0f, kMaxBoxSide)};
    config.hAlignment = J::parseJsonTextHAlignment(entry);
    config.vAlignment = J::parseJsonTextVAlignment(entry);
    config.anchor = J::parseJsonAchor(entry, "AnchorPoint");
    // A missing size gives 14, a size of 0 is raised to 1 and 1000 is cut to 256.
    config.fontSize = std::clamp(J::rapidJson_getInt(entry, "FontSize", 14), 1, kMaxFontSize);
    if (const rapidjson::Value* resource = J::findObject(entry, "FontResource"))
        config.fontFile = J::rapidJson_getString(*resource, "Path", "");
    config.outlineEnabled = J::rapidJson_getBool(entry, "OutlineEnabled", false);
    config.outlineColor = J::parseJsonColor(entry, "OutlineColor");
    config.outlineSize = std::clamp(J::rapidJson_getInt(entry, "OutlineSize", 1), 0, kMaxOutlineSize);
    config.shadowEnabled = J::rapidJson_getBool(entry, "ShadowEnabled", false);
    config.shadowColor = J::parseJsonColor(entry, "ShadowColor");
    config.shadowOffset = {clampedFloat(J::rapidJson_getDouble(entry, "ShadowOffsetX", 2.0), kMaxShadowOffset, 2.0f),
                           clampedFloat(J::rapidJson_getDouble(entry, "ShadowOffsetY", -2.0), kMaxShadowOffset, -2.0f)};
    config.textColor = J::parseJsonColor(entry, "CColor");
}

// Copies only what a backend can apply to an existing label; font, size, alignment and box matter
// only at creation.
FontsLabelLook lookOf(const FontsSingle::_fontsConfig& config)
{
    FontsLabelLook look;
    look.outlineEnabled = config.outlineEnabled;
    look.outlineColor = config.outlineColor;
    look.outlineSize = config.outlineSize;
    look.shadowEnabled = config.shadowEnabled;
    look.shadowColor = config.shadowColor;
    look.shadowOffset = config.shadowOffset;
    look.textColor = opaque(config.textColor);
    return look;
}

} // namespace

FontsSingle* FontsSingle::getInstance()
{
    // Created once on the first call, which also reads the style file, and not deleted afterwards.
    static FontsSingle* instance = new FontsSingle();
    return instance;
}

FontsSingle::FontsSingle() { loadStyleFile(); }

void FontsSingle::loadStyleFile(const std::string& path)
{
    // Only the raw text is kept. Styles are looked up in it at each request, so loading another
    // file affects later labels and leaves existing ones as they are.
    _styleFileText = engine::Files::getInstance().getStringFromFile(path);
}

void FontsSingle::setLabelBackend(std::unique_ptr<FontsLabelBackend> backend) { _backend = std::move(backend); }

bool FontsSingle::isFontsTemplateExist(const std::string& fid) const { return Fonts::isExist(fid); }

std::string FontsSingle::getCssStyleFromFontsTemplate(const std::string& fid) const
{
    const FontsTemplate* row = Fonts::Tem(fid);
    // An unknown id still gets a style, whereas getValueFromFontsTemplate answers it with an empty
    // text.
    return row ? row->cssStyle : kDefaultCssStyle;
}

std::string FontsSingle::getValueFromFontsTemplate(const std::string& fid) const
{
    const FontsTemplate* row = Fonts::Tem(fid);
    return row ? row->text : std::string();
}

bool FontsSingle::getFontsConfig(const std::string& cssStyle, _fontsConfig& config) const
{
    if (_styleFileText.empty())
        return false;
    // The document lives only for this call, so fillConfig has to copy what it needs out of it.
    rapidjson::Document document;
    if (!RapidJsonUtils::parseDocument(document, _styleFileText, "text styles"))
        return false;
    const rapidjson::Value* node = &document;
    // Walks down Content, Content, ObjectData to the object holding the "Children" array. A
    // missing step returns false with the caller's config untouched.
    for (const char* name : {"Content", "Content", "ObjectData"}) {
        node = RapidJsonUtils::findObject(*node, name);
        if (!node)
            return false;
    }
    const rapidjson::Value* children = RapidJsonUtils::findMember(*node, "Children");
    if (!children || !children->IsArray())
        return false;
    for (const rapidjson::Value& entry : children->GetArray()) {
        // An entry without a name is no style, not even the one named "".
        const rapidjson::Value* name = RapidJsonUtils::findMember(entry, "Name");
        // The first entry with the name wins; later ones of the same name are not reached.
        if (name && name->IsString() && cssStyle == name->GetString()) {
            fillConfig(entry, config);
            return true;
        }
    }
    return false;
}

FontsLabelRequest FontsSingle::systemLabelRequest(float fontSize, TextHAlignment hAlignment,
                                                  TextVAlignment vAlignment, const std::string& text,
                                                  const engine::Color4B& color)
{
    // The font file stays empty, which marks the request as system font, and outline, shadow and
    // fixed box keep their defaults, which are off.
    FontsLabelRequest request;
    request.text = text;
    request.fontSize = fontSize * 2.0f;
    request.hAlignment = hAlignment;
    request.vAlignment = vAlignment;
    request.look.textColor = color;
    request.anchor = {0.5f, 0.5f};
    request.scale = kLabelScale;
    return request;
}

FontsLabelRequest FontsSingle::labelRequestFromCssStyle(const std::string& cssStyle, const std::string& text,
                                                        float fontSize) const
{
    _fontsConfig config;
    // A style that cannot be found still shows the text, in black, centred and in the system font.
    if (!getFontsConfig(cssStyle, config)) {
        const float size = fontSize > 0.0f ? fontSize : kUnstyledFontSize;
        return systemLabelRequest(size, TextHAlignment::Center, TextVAlignment::Center, text,
                                  {0, 0, 0, 255});
    }
    // A size of zero or less means the style's own: with a style size of 14 the label is laid out
    // at 28.
    const float size = fontSize > 0.0f ? fontSize : float(config.fontSize);
    const std::string fontPath =
        config.fontFile.empty() ? std::string() : engine::Files::getInstance().fullPathForFilename(config.fontFile);
    // Covers a style without a font file and a path that resolves to nothing. Only size, alignment
    // and text colour carry over to the system font request.
    if (fontPath.empty())
        return systemLabelRequest(size, config.hAlignment, config.vAlignment, text, opaque(config.textColor));

    FontsLabelRequest request;
    request.text = text;
    request.fontFile = fontPath;
    request.fontSize = size * 2.0f;
    request.hasDimensions = config.isCustomSize;
    // Not doubled like the font size, because the request takes its box in laid-out units already.
    request.dimensions = config.isCustomSize ? config.size : engine::Size();
    request.hAlignment = config.hAlignment;
    request.vAlignment = config.vAlignment;
    request.look = lookOf(config);
    request.anchor = config.anchor;
    request.scale = kLabelScale;
    return request;
}

FontsLabelRequest FontsSingle::labelRequestFromFid(const std::string& fid, float fontSize) const
{
    const FontsTemplate* row = Fonts::Tem(fid);
    // An unknown id gives a label reading "error" in the default style, so the gap shows on
    // screen.
    if (!row)
        return labelRequestFromCssStyle(kDefaultCssStyle, "error", fontSize);
    return labelRequestFromCssStyle(row->cssStyle, row->text, fontSize);
}

engine::Label* FontsSingle::createLabel(const FontsLabelRequest& request)
{
    // The request is dropped, not queued; installing a backend later does not bring the label
    // back.
    if (!_backend) {
        engine::Log::debug("TGUtils", "%s: %s", "FontsSingle", "no label backend installed");
        return nullptr;
    }
    return _backend->createLabel(request);
}

engine::Label* FontsSingle::initLabelFromCssStyle(const std::string& cssStyle, const std::string& text, float fontSize)
{
    return createLabel(labelRequestFromCssStyle(cssStyle, text, fontSize));
}

engine::Label* FontsSingle::initSystemLable(float fontSize, TextHAlignment hAlignment, TextVAlignment vAlignment,
                                            const std::string& text, const engine::Color4B& color)
{
    return createLabel(systemLabelRequest(fontSize, hAlignment, vAlignment, text, color));
}

engine::Label* FontsSingle::initLabelFromFidAndValue(const std::string& fid, const std::string& text, float fontSize)
{
    // The row supplies only the style here, and its own text is ignored in favour of the caller's.
    return initLabelFromCssStyle(getCssStyleFromFontsTemplate(fid), text, fontSize);
}

engine::Label* FontsSingle::initTemValueLabelFromFid(const std::string& fid, float fontSize)
{
    return createLabel(labelRequestFromFid(fid, fontSize));
}

engine::Label* FontsSingle::initLabelFromJsonFidAndLabel(const std::string& childName, const std::string& text,
                                                         engine::Node* layout, engine::Node* target, int)
{
    if (!_backend || !layout || !target)
        return nullptr;
    const std::optional<LayoutLabelInfo> child = _backend->findLayoutLabel(layout, childName);
    if (!child)
        return nullptr;
    // The layout label's text serves as the text id. Its size is halved because the request
    // doubles it again: 36 is passed as 18 and laid out at 36.
    engine::Label* label = initLabelFromFidAndValue(child->text, text, child->fontSize * 0.5f);
    if (label)
        _backend->addLabel(target, label, child->position, child->anchor, child->zOrder);
    return label;
}

engine::Label* FontsSingle::initLabelOnlyFromFidAndLabel(const std::string& fid, const std::string& childName,
                                                         engine::Node* layout, engine::Node* target)
{
    if (!_backend || !layout || !target)
        return nullptr;
    const std::optional<LayoutLabelInfo> child = _backend->findLayoutLabel(layout, childName);
    if (!child)
        return nullptr;
    // Zero leaves the size to the style, so the layout label supplies only the place and z-order.
    engine::Label* label = initTemValueLabelFromFid(fid, 0.0f);
    // No anchor is passed, so the new label keeps the anchor from its request, unlike in
    // initLabelFromJsonFidAndLabel.
    if (label)
        _backend->addLabel(target, label, child->position, std::nullopt, child->zOrder);
    return label;
}

bool FontsSingle::initLabelIntoCenterNode(engine::Node* node, const std::string& fid, const engine::Vec2& offset)
{
    // The id is checked first because labelRequestFromFid would otherwise put the text "error"
    // into the node.
    if (!_backend || !node || !isFontsTemplateExist(fid))
        return false;
    engine::Label* label = initTemValueLabelFromFid(fid, 0.0f);
    if (!label)
        return false;
    // In a node of 200 by 100, an offset of (0, 10) places the label at (100, 60).
    _backend->addLabel(node, label, _backend->getNodeCenter(node) + offset, std::nullopt, kCenterLabelZOrder);
    return true;
}

void FontsSingle::resetLabelStyleFromFid(engine::Label* label, const std::string& fid)
{
    _fontsConfig config;
    // The style is looked up last, after the cheap checks. If it is not found the label keeps its
    // present look; the default style's name is tried only when the id has no row.
    if (!_backend || !label || !getFontsConfig(getCssStyleFromFontsTemplate(fid), config))
        return;
    _backend->applyLook(label, lookOf(config));
}
