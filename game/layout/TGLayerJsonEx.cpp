/*
 * Builds format-2 layouts whose labels are styled from the font tables. The base reader walks the
 * file and calls the two overrides here for a node: one resolves the label's style and text, the
 * other sets its scale. They depend on each other, because the doubled font size set by the first
 * is brought back by the half scale of the second. Labels for which no style is found are handed
 * to the base reader.
 */
#include "game/layout/TGLayerJsonEx.h"

#include "engine/base/Create.h"
#include "engine/media/Label.h"
#include "game/data/ConfigDataTemplate.h"
#include "game/data/FontsSingle.h"
#include "game/data/FontsTemplate.h"

namespace {

engine::Color4B opaque(const engine::Color3B& c) { return engine::Color4B(c.r, c.g, c.b, 255); }

} // namespace

TGLayerJsonEx* TGLayerJsonEx::create(const std::string& file)
{
    // init has to succeed before the file is read; if either step returns false, finishCreate is
    // told that creation failed.
    return engine::finishCreate(new TGLayerJsonEx(), [&](TGLayerJsonEx* layout) {
        return layout->init() && layout->initFromJsonFile(file);
    });
}

TGLayerJsonEx* TGLayerJsonEx::createWithJsonText(const std::string& text, const std::string& fileName)
{
    return engine::finishCreate(new TGLayerJsonEx(), [&](TGLayerJsonEx* layout) {
        if (!layout->init())
            return false;
        // The tree must outlive initFromJson, which works on a pointer into it. Text that cannot
        // be parsed is passed on as a null root.
        const std::unique_ptr<JsonTree> tree = tgjson::parse(text, "TGLayerJsonEx::createWithJsonText");
        return layout->initFromJson(tree ? tree->root() : nullptr, fileName);
    });
}

bool TGLayerJsonEx::isFontsTemplateExist(const std::string& fid) const
{
    return FontsSingle::getInstance()->isFontsTemplateExist(fid);
}

void TGLayerJsonEx::readJsonNodeOptionsLabel(const Json* json, engine::Node* node)
{
    auto* label = dynamic_cast<engine::Label*>(node);
    if (!label) {
        TGLayerJson2x::readJsonNodeOptionsLabel(json, node);
        return;
    }
    const std::string userData = Json_getString(json, "UserData");
    std::string configName = userData;
    const FontsTemplate* record = nullptr;
    // rfind with position 0 is a test for the prefix. If the id has no record, the name stays as
    // it was and is tried as a style name below.
    if (userData.rfind("fid", 0) == 0 && isFontsTemplateExist(userData)) {
        record = ConfigDataTemplate<FontsTemplate>::Tem(userData);
        if (record)
            configName = record->cssStyle;
    }
    FontsSingle::_fontsConfig config;
    // The label has not been touched up to this point, so the base reader starts from a clean
    // node.
    if (configName.empty() || !FontsSingle::getInstance()->getFontsConfig(configName, config)) {
        TGLayerJson2x::readJsonNodeOptionsLabel(json, node);
        return;
    }

    label->setUserObject(new TGLayerJsonUserString(userData));
    label->getUserObject()->release(); // the label holds the one reference
    // Only the width comes from the layout; the height is passed as 0.
    if (Json_getBool(json, "IsCustomSize", false) && Json_getItem(json, "Size"))
        label->setDimensions(parseJsonSize(json, "Size").width, 0.0f);
    label->setHorizontalAlignment(engine::TextHAlignment(int(config.hAlignment)));
    label->setVerticalAlignment(engine::TextVAlignment(int(config.vAlignment)));
    // The text table has no flag for the layout's own size, so the style's size holds.
    const float fontSize = float(config.fontSize);
    // A missing font file or a failed load falls through to the system font, and the outline is
    // then left out. A style size of 24 is set as 48 and shown at 24 by the half scale.
    if (!config.fontFile.empty() && label->setTTFConfig(engine::TTFConfig(config.fontFile, fontSize * 2.0f))) {
        if (config.outlineEnabled)
            label->enableOutline(opaque(config.outlineColor), config.outlineSize);
    } else {
        label->setSystemFontSize(fontSize * 2.0f);
    }
    if (config.shadowEnabled)
        label->enableShadow(opaque(config.shadowColor), config.shadowOffset, 0);
    label->setTextColor(opaque(config.textColor));
    // A label that names its style directly has no record, so its text comes from the layout.
    label->setString(record && record->useText ? record->text : Json_getString(json, "LabelText"));
}

void TGLayerJsonEx::readJsonNodeOptionsGeneral(const Json* json, engine::Node* node)
{
    TGLayerJson2x::readJsonNodeOptionsGeneral(json, node);
    // Done after the base call, so that a scale set there does not replace the half scale.
    if (TGLayerJson2x::typeOfNode(json) == JsonNodeType::Label && node)
        node->setScale(0.5f);
}
