#pragma once
// The label backend of FontsSingle on the engine's own labels. `install()` is the one call the
// game makes at start so that every styled label FontsSingle creates is a real engine label.

#include "game/data/FontsLabelBackend.h"

class FontsLabelBackendEngine final : public FontsLabelBackend {
public:
    // Gives FontsSingle a backend of this kind (replacing any other).
    static void install();

    engine::Label* createLabel(const FontsLabelRequest& request) override;
    void applyLook(engine::Label* label, const FontsLabelLook& look) override;
    // Searches the layout's whole subtree, depth first, for a label of that name.
    std::optional<LayoutLabelInfo> findLayoutLabel(engine::Node* layout, const std::string& childName) override;
    void addLabel(engine::Node* parent, engine::Label* label, const engine::Vec2& position,
                  const std::optional<engine::Vec2>& anchor, int zOrder) override;
    engine::Vec2 getNodeCenter(engine::Node* node) override;
};
