#pragma once
// What FontsSingle asks of the engine's text labels, and the one place that will talk to them.
// FontsSingle decides everything a label shows (text, font, sizes, alignment, outline, shadow,
// colour, anchor, scale, place); a backend only turns those decisions into engine nodes.
// FontsSingle::setLabelBackend installs it; until then the label operations give no label.

#include <optional>
#include <string>

#include "engine/base/Types.h"
#include "game/data/RapidJsonUtils.h"

namespace engine {
class Label;
class Node;
} // namespace engine

// Outline, shadow and text colour: the part of a style that can be applied to a label again.
struct FontsLabelLook {
    bool outlineEnabled = false;
    engine::Color3B outlineColor = engine::Color3B::WHITE;
    int outlineSize = 1;
    bool shadowEnabled = false;
    engine::Color3B shadowColor = engine::Color3B::WHITE;
    engine::Vec2 shadowOffset{2.0f, -2.0f};
    engine::Color4B textColor{255, 255, 255, 255};
};

// One label to create. Labels are laid out at twice their font size and shown at scale 0.5.
struct FontsLabelRequest {
    std::string text;
    std::string fontFile;   // full path of a TrueType file; "" for the system font
    float fontSize = 0.0f;  // the laid-out size: twice the size the player sees
    bool hasDimensions = false;
    engine::Size dimensions; // fixed width and height (laid-out units) when hasDimensions
    TextHAlignment hAlignment = TextHAlignment::Center;
    TextVAlignment vAlignment = TextVAlignment::Center;
    FontsLabelLook look;
    engine::Vec2 anchor{0.5f, 0.5f};
    float scale = 0.5f;

    bool isSystemFont() const { return fontFile.empty(); }
};

// A label of a layout, as far as FontsSingle needs to replace it.
struct LayoutLabelInfo {
    std::string text;      // for text-id labels, the id
    float fontSize = 0.0f; // as laid out (twice the shown size)
    engine::Vec2 anchor;
    engine::Vec2 position;
    int zOrder = 0;
};

class FontsLabelBackend {
public:
    virtual ~FontsLabelBackend() = default;

    // A new label (autoreleased, like every created node) as described; null on failure.
    virtual engine::Label* createLabel(const FontsLabelRequest& request) = 0;
    // Applies outline, shadow and text colour to an existing label.
    virtual void applyLook(engine::Label* label, const FontsLabelLook& look) = 0;
    // The label named childName inside a layout node, or none.
    virtual std::optional<LayoutLabelInfo> findLayoutLabel(engine::Node* layout, const std::string& childName) = 0;
    // Adds the label to the parent at a position in the parent's space and a local z-order;
    // the anchor is set when given.
    virtual void addLabel(engine::Node* parent, engine::Label* label, const engine::Vec2& position,
                          const std::optional<engine::Vec2>& anchor, int zOrder) = 0;
    // The centre of a node in its own space (half its content size).
    virtual engine::Vec2 getNodeCenter(engine::Node* node) = 0;
};
