#pragma once
// The tool picker at the bottom of a styling scene: pages of tool buttons, the side list of
// items of the chosen tool, and the one current tool state. It is the mediator between the
// buttons, the items, the state and the customer (its observer 0).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/salon/Colleague.h"
#include "game/toolkit/TGLayer.h"

class MakeItem;
class Model;
class ModelState;
class PageItem;
class TGScrollLayer;
class TGTrackBar;
class ToolItem;
class TGLayerJson2x;
class TGVScrollLayer;

class ToolScrollView : public TGLayer, public Colleague {
public:
    static constexpr float kListHeight = 560.0f;
    static constexpr float kLastSpace = 23.0f;
    static constexpr int kSpreadBelow = 5;
    static constexpr int kMaxPages = 10;
    // The preview eases back at this speed, within these times.
    static constexpr float kDemoSpeed = 600.0f;
    static constexpr float kDemoMinSeconds = 0.3f;
    static constexpr float kDemoMaxSeconds = 1.5f;
    static constexpr float kDemoDelay = 0.5f;
    // The dragged item's picture rides this far left of the finger.
    static constexpr float kDragPictureLead = 30.0f;
    static constexpr float kRefusedItemSeconds = 0.5f;
    static constexpr float kPageHideDrop = 300.0f;
    static constexpr float kUpHideDrop = 160.0f;
    static constexpr const char* kUpShowFile = "game/p002_hair/toolsScrollView/tsv_goDown.png";
    static constexpr const char* kUpHideFile = "game/p002_hair/toolsScrollView/tsv_goDown_s.png";

    // An autoreleased picker, or null.
    static ToolScrollView* create(const std::string& layoutFile);
    ~ToolScrollView() override;

    virtual bool init(const std::string& layoutFile);
    // Off the stage the state ends while the nodes it works with are all still there; back on
    // it, no tool is chosen.
    void onEnter() override;
    void onExit() override;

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
    // The "up" button: hides the pages when they show, shows them when they are hidden.
    void onClickUp();
    // The layout's page list ("PageView"), or null.
    TGScrollLayer* getPageScrollLayer() const;
    const std::vector<PageItem*>& getPages() const { return _pages; }
    int getPageCount() const { return int(_pages.size()); }
    TGTrackBar* getPageTrackBar() const { return _trackBar; }
    // The tool button of the key on any page, or null.
    ToolItem* getToolItem(const std::string& key) const;
    // A page change ends the chosen tool.
    virtual void onPageChanged();
    // A tool went out of its page under the finger: its state becomes current (unless it is
    // already) and hears that the tool starts moving.
    void onToolDragOut(ToolItem* tool);
    // Jumps the paused list to its end and eases it back to the start, once per name while
    // the program runs; later calls only let the list go.
    virtual void showScrollMenuDemo(TGScrollLayer* list, float delay, const std::string& name);
    static bool isDemoed(const std::string& name);
    // The photo button asks the scene for its snapshot through this.
    void setSnapshotCallback(std::function<void()> callback) { _snapshot = std::move(callback); }
    void takeSnapshot();

    // A finger anywhere on the panel but the page list and the item list picks up the lifted
    // tool of the current state (at most once every 800 ms) and carries it.
    virtual bool _onToolScrollViewTouchAble(TGTouchEvent* event);
    virtual bool _onToolScrollViewWillMoveTo(TGTouchEvent* event);
    virtual void _onToolScrollViewTouchEnded(TGTouchEvent* event);
    virtual bool isExistObject(const std::string& key) const;

    // The spread of a short list: spacing between items and the first item's offset below
    // the top of the window; both 0 for kSpreadBelow items or more.
    static void listSpread(int count, float listAreaHeight, float& spacing, float& startOffset);
    // Only the page in the window shows (or, with false, every page, while something else
    // than a finger moves the pages).
    void showOnlyCurrentPage(bool only);

protected:
    ToolScrollView() = default;

private:
    engine::Node* node(const std::string& name) const;
    void initPageItem();
    void initUpButton();
    void slidePagePanel(bool hide);
    // Items that can be dragged out: a finger leaving the list to the left takes a picture of
    // the item along, and letting go puts the item on as a click would.
    void initItemDragOut(MakeItem* item);
    // Whether a finger that lands on an item's icon lands inside the item list's window.
    bool isTouchInItemList(const TGTouchEvent* event) const;
    bool dragItemOut(MakeItem* item, TGTouchEvent* event);
    void dropDraggedItem(MakeItem* item, TGTouchEvent* event);

    static std::map<std::string, bool> s_demoed;

    TGLayerJson2x* _layout = nullptr;      // a child
    TGVScrollLayer* _itemScroll = nullptr; // a child of "menu_layer"'s parent
    int _itemScrollType = 0;
    engine::RefPtr<ModelState> _state;
    engine::Vec2 _menuSavedPosition;
    std::vector<PageItem*> _pages; // children of "PageView"
    TGTrackBar* _trackBar = nullptr; // a child of "pagebg"
    std::function<void()> _snapshot;
    ToolItem* _pickedTool = nullptr;                  // carried by a finger on the panel
    MakeItem* _draggedItem = nullptr;                 // an item of the open list
    engine::RefPtr<engine::Node> _draggedPicture;     // on the running scene while dragged
};
