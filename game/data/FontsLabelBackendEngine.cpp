/*
 * Turns the label requests of FontsSingle into engine labels and reads existing labels back out of
 * layouts. After install, FontsSingle owns the backend and calls it for each label. Creating a
 * label ends with the same applyLook that restyles an existing one, so both give the same outline,
 * shadow and colour.
 */
#include "game/data/FontsLabelBackendEngine.h"

#include <memory>

#include "engine/media/Label.h"
#include "game/data/FontsSingle.h"

namespace {

engine::TextHAlignment toEngine(TextHAlignment alignment)
{
    switch (alignment) {
    case TextHAlignment::Left: return engine::TextHAlignment::Left;
    case TextHAlignment::Center: return engine::TextHAlignment::Center;
    case TextHAlignment::Right: return engine::TextHAlignment::Right;
    }
    // Reached only by a value outside the enumeration, since the switch returns for each named
    // one.
    return engine::TextHAlignment::Left;
}

engine::TextVAlignment toEngine(TextVAlignment alignment)
{
    switch (alignment) {
    case TextVAlignment::Top: return engine::TextVAlignment::Top;
    case TextVAlignment::Center: return engine::TextVAlignment::Center;
    case TextVAlignment::Bottom: return engine::TextVAlignment::Bottom;
    }
    return engine::TextVAlignment::Top;
}

// The start node itself is not tested, and it must not be null. Children are visited in order,
// each one before its own subtree, so the first match in that order wins.
engine::Label* findLabel(engine::Node* node, const std::string& name)
{
    for (engine::Node* child : node->getChildren()) {
        // A node that has the name but is no label does not end the search; its children are still
        // looked through.
        if (child->getName() == name)
            if (auto* label = dynamic_cast<engine::Label*>(child))
                return label;
        if (engine::Label* found = findLabel(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

void FontsLabelBackendEngine::install()
{
    // The backend is handed over by unique_ptr, so installing again destroys the one before.
    FontsSingle::getInstance()->setLabelBackend(std::make_unique<FontsLabelBackendEngine>());
}

engine::Label* FontsLabelBackendEngine::createLabel(const FontsLabelRequest& request)
{
    const engine::Size dimensions = request.hasDimensions ? request.dimensions : engine::Size();
    const engine::TextHAlignment h = toEngine(request.hAlignment);
    const engine::TextVAlignment v = toEngine(request.vAlignment);
    // A null here stands for both cases, no font file asked for and a file that failed, so one
    // fallback below serves them.
    engine::Label* label =
        request.isSystemFont() ? nullptr
                               : engine::Label::createWithTTF(request.text, request.fontFile, request.fontSize,
                                                              dimensions, h, v);
    // A font file that is there but cannot be read draws in the system font, like a missing
    // one, so the player still sees the text.
    if (!label)
        label = engine::Label::createWithSystemFont(request.text, "", request.fontSize, dimensions, h, v);
    if (!label)
        return nullptr;
    applyLook(label, request.look);
    label->setAnchorPoint(request.anchor);
    label->setScale(request.scale);
    return label;
}

void FontsLabelBackendEngine::applyLook(engine::Label* label, const FontsLabelLook& look)
{
    if (!label)
        return;
    // A restyled label may still carry effects from its former style, so an effect the new look
    // lacks has to be switched off, not just skipped.
    if (look.outlineEnabled)
        label->enableOutline(engine::Color4B(look.outlineColor, 255), look.outlineSize);
    else
        label->disableEffect(engine::LabelEffect::Outline);
    if (look.shadowEnabled)
        label->enableShadow(engine::Color4B(look.shadowColor, 255), look.shadowOffset);
    else
        label->disableEffect(engine::LabelEffect::Shadow);
    label->setTextColor(look.textColor);
}

std::optional<LayoutLabelInfo> FontsLabelBackendEngine::findLayoutLabel(engine::Node* layout,
                                                                        const std::string& childName)
{
    engine::Label* label = layout ? findLabel(layout, childName) : nullptr;
    if (!label)
        return std::nullopt;
    LayoutLabelInfo info;
    info.text = label->getString();
    // The two kinds of label keep their size in different places. The value is returned as laid
    // out, without allowing for the label's scale.
    info.fontSize = label->getFontKind() == engine::Label::FontKind::TrueType ? label->getTTFConfig().fontSize
                                                                               : label->getSystemFontSize();
    info.anchor = label->getAnchorPoint();
    info.position = label->getPosition();
    info.zOrder = label->getLocalZOrder();
    return info;
}

void FontsLabelBackendEngine::addLabel(engine::Node* parent, engine::Label* label, const engine::Vec2& position,
                                       const std::optional<engine::Vec2>& anchor, int zOrder)
{
    if (!parent || !label)
        return;
    // Without an anchor the label keeps the one createLabel gave it.
    if (anchor)
        label->setAnchorPoint(*anchor);
    label->setPosition(position);
    parent->addChild(label, zOrder);
}

engine::Vec2 FontsLabelBackendEngine::getNodeCenter(engine::Node* node)
{
    if (!node)
        return {};
    const engine::Size& size = node->getContentSize();
    // A node of 200 by 100 gives (100, 50), which can be used directly as the position of a child
    // of that node.
    return {size.width * 0.5f, size.height * 0.5f};
}
