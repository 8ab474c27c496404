#pragma once
// One page of the tool picker, 768 x 200: the tool buttons of a page of the picker's layout,
// with their shadows and the page's decorations. Observer 0 is the picker.

#include <vector>

#include "engine/base/Ref.h"

#include "game/salon/Colleague.h"
#include "game/toolkit/TGLayer.h"

class ToolItem;
class ToolScrollView;

class PageItem : public TGLayer, public Colleague {
public:
    static constexpr float kWidth = 768.0f;
    static constexpr float kHeight = 200.0f;
    // The z-order a tool's particle child takes inside the tool.
    static constexpr int kParticleZOrder = 1000;

    // A page built from the layout's page node (autoreleased), or null.
    static PageItem* create(int pageNo, engine::Node* layoutPage, ToolScrollView* picker);

    int getItemPageNo() const { return _itemPageNo; }
    // The tool buttons in the order the layout lists them.
    const std::vector<ToolItem*>& getToolItems() const { return _tools; }

protected:
    PageItem() = default;
    bool init(int pageNo, engine::Node* layoutPage, ToolScrollView* picker);
    // Shadows (names ending in "s"), decorations (ending in "a") and tool buttons (any other
    // name is a tool key) of the layout's page.
    void initChildTool(engine::Node* layoutPage, ToolScrollView* picker);

private:
    int _itemPageNo = 0;
    std::vector<ToolItem*> _tools; // children, or on the scene while carried
    std::vector<engine::RefPtr<ToolItem>> _held;
};
