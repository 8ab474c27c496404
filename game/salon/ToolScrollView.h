#pragma once
// The tool picker at the bottom of a styling scene: pages of tool buttons, the side list of
// items of the chosen tool, and the one current tool state. It is the mediator between the
// buttons, the items, the state and the customer (its observer 0).

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/salon/Colleague.h"
#include "game/toolkit/TGLayer.h"

class MakeItem;
class Model;
class ModelState;
class TGLayerJson2x;
class TGVScrollLayer;

class ToolScrollView : public TGLayer, public Colleague {
public:
    static constexpr float kListHeight = 560.0f;
    static constexpr float kLastSpace = 23.0f;
    static constexpr int kSpreadBelow = 5;

    // An autoreleased picker, or null.
    static ToolScrollView* create(const std::string& layoutFile);
    ~ToolScrollView() override;

    virtual bool init(const std::string& layoutFile);

    Model* getModel() const;
    TGLayerJson2x* getLayout() const { return _layout; }
    TGVScrollLayer* getItemScroll() const { return _itemScroll; }
    int getItemScrollType() const { return _itemScrollType; }
    // The items of the open list in order.
    std::vector<MakeItem*> getMakeItems() const;

    ModelState* getNowModelState() const { return _state.get(); }
    // Leaves and releases the current state, makes state current with the tool node, enters it.
    virtual void setModelState(ModelState* state, engine::Node* toolNode);
    virtual void releaseModelState();

    // The side list of the tool type's items (prefix + 001, 002, ... while the table has them).
    virtual void initToolItemScroll(int toolType, bool dragOutEnabled);
    virtual void showItemScroll();
    virtual void hideItemScroll();
    virtual void resetItemScrollBg();
    // The item was clicked: it alone is selected and the current state applies it.
    void applyMakeItem(MakeItem* item);

    virtual void showPageToolView();
    virtual void hidePageToolView(bool enableUpButton);
    virtual bool isExistObject(const std::string& key) const;

    // The spread of a short list: spacing between items and the first item's offset below
    // the top of the window; both 0 for kSpreadBelow items or more.
    static void listSpread(int count, float listAreaHeight, float& spacing, float& startOffset);

protected:
    ToolScrollView() = default;

private:
    engine::Node* node(const std::string& name) const;

    TGLayerJson2x* _layout = nullptr;      // a child
    TGVScrollLayer* _itemScroll = nullptr; // a child of "menu_layer"'s parent
    int _itemScrollType = 0;
    engine::RefPtr<ModelState> _state;
    engine::Vec2 _menuSavedPosition;
};
