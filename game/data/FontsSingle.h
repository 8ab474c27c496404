#pragma once
// Text styles ("css styles") from the layout-editor file "game/json/fonts_css.json" and finished
// text labels made from a text id or a style. The file is read once; a style is looked up by
// parsing it again, which happens only when labels are created. A missing or broken file, or a
// style that is not in it, gives labels in the system font.

#include <memory>
#include <optional>
#include <string>

#include "engine/base/Types.h"
#include "game/data/FontsLabelBackend.h"
#include "game/data/RapidJsonUtils.h"

class FontsSingle {
public:
    // One text style; the defaults stand for members an entry lacks.
    struct _fontsConfig {
        bool isCustomSize = false;
        engine::Size size;
        TextHAlignment hAlignment = TextHAlignment::Left;
        TextVAlignment vAlignment = TextVAlignment::Top;
        engine::Vec2 anchor{0.5f, 0.5f};
        int fontSize = 14;
        std::string fontFile;
        bool outlineEnabled = false;
        engine::Color3B outlineColor = engine::Color3B::WHITE;
        int outlineSize = 1;
        bool shadowEnabled = false;
        engine::Color3B shadowColor = engine::Color3B::WHITE;
        engine::Vec2 shadowOffset{2.0f, -2.0f};
        engine::Color3B textColor = engine::Color3B::WHITE;
    };

    static constexpr const char* kStyleFile = "game/json/fonts_css.json";
    static constexpr const char* kDefaultCssStyle = "defaultCssStyle";

    static FontsSingle* getInstance();

    // Reads the style file again (the start reads kStyleFile); "" when it does not exist.
    void loadStyleFile(const std::string& path = kStyleFile);
    const std::string& getStyleFileText() const { return _styleFileText; }

    // The engine side of label making; FontsSingle keeps it.
    void setLabelBackend(std::unique_ptr<FontsLabelBackend> backend);
    FontsLabelBackend* getLabelBackend() const { return _backend.get(); }

    bool isFontsTemplateExist(const std::string& fid) const;
    // The id's style, or "defaultCssStyle" for a missing id.
    std::string getCssStyleFromFontsTemplate(const std::string& fid) const;
    // The id's text, or "" for a missing id.
    std::string getValueFromFontsTemplate(const std::string& fid) const;

    // True and the filled style when the style file has an entry of that name.
    bool getFontsConfig(const std::string& cssStyle, _fontsConfig& config) const;

    // What a label of a style shows; fontSize <= 0 takes the style's size.
    FontsLabelRequest labelRequestFromCssStyle(const std::string& cssStyle, const std::string& text,
                                               float fontSize) const;
    static FontsLabelRequest systemLabelRequest(float fontSize, TextHAlignment hAlignment,
                                                TextVAlignment vAlignment, const std::string& text,
                                                const engine::Color4B& color);
    // The style and text of a text id's own label: "error" in "defaultCssStyle" for a missing id.
    FontsLabelRequest labelRequestFromFid(const std::string& fid, float fontSize) const;

    engine::Label* initLabelFromCssStyle(const std::string& cssStyle, const std::string& text, float fontSize);
    engine::Label* initSystemLable(float fontSize, TextHAlignment hAlignment, TextVAlignment vAlignment,
                                   const std::string& text, const engine::Color4B& color);
    engine::Label* initLabelFromFidAndValue(const std::string& fid, const std::string& text, float fontSize);
    engine::Label* initTemValueLabelFromFid(const std::string& fid, float fontSize);
    // Replaces a layout label whose text is a text id by a styled label with the given text, at
    // half the layout label's font size, with its anchor, position and z-order, on the target.
    engine::Label* initLabelFromJsonFidAndLabel(const std::string& childName, const std::string& text,
                                                engine::Node* layout, engine::Node* target, int unused);
    // A label with the id's style and text at a layout label's position and z-order.
    engine::Label* initLabelOnlyFromFidAndLabel(const std::string& fid, const std::string& childName,
                                                engine::Node* layout, engine::Node* target);
    // Adds the id's label at the node's centre plus the offset (z-order 1000); false when the
    // id does not exist or no label could be made.
    bool initLabelIntoCenterNode(engine::Node* node, const std::string& fid, const engine::Vec2& offset);
    // Re-applies the outline, shadow and text colour of the id's style.
    void resetLabelStyleFromFid(engine::Label* label, const std::string& fid);

    static constexpr int kCenterLabelZOrder = 1000;

private:
    FontsSingle();
    engine::Label* createLabel(const FontsLabelRequest& request);

    std::string _styleFileText;
    std::unique_ptr<FontsLabelBackend> _backend;
};
