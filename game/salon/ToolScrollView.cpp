/*
 * Builds the salon's tool picker from a layout file and routes its touches to one current state
 * object. The layout's pages become a paged strip of tools, while a second, sliding list holds the
 * items of one tool type, to be clicked or dragged out. A tool carried out of its page gets a
 * matching state through setModelState, and clicks and accepted drops in the item list end in that
 * state. The touch handlers share the current state, the picked tool and the dragged item. An old
 * state is exited before its successor enters, and leaving the scene exits the current one.
 */
#include "game/salon/ToolScrollView.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/data/Common.h"
#include "game/data/ItemTemplate.h"
#include "game/layout/TGLayerJson2x.h"
#include "game/platform/TGUtils.h"
#include "game/salon/MakeItem.h"
#include "game/salon/Model.h"
#include "game/salon/ModelState.h"
#include "game/salon/PageItem.h"
#include "game/salon/ToolItem.h"
#include "game/scenes/PUtils.h"
#include "game/toolkit/TGScrollItem.h"
#include "game/toolkit/TGSprite.h"
#include "game/toolkit/TGTouchEvent.h"
#include "game/toolkit/TGTrackBar.h"
#include "game/toolkit/TGVScrollLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kPanelWidth = 768.0f;
constexpr float kPanelHeight = 1363.0f;
constexpr float kMenuSlideSeconds = 0.5f;
constexpr float kPageSlideSeconds = 0.15f;
// Marks the slides started by slidePagePanel, so a new slide can stop the old one without touching
// other actions, and onClickUp can tell that the tray is still moving.
constexpr int kPageSlideTag = 6897;
constexpr float kTrackBarY = 60.0f;
constexpr int kUpTouchPriority = -1000;
constexpr uint8_t kPressedOpacity = 180;
// Where the list stands when the layout has no "menu_layer".
const engine::Rect kDefaultListArea(0.0f, 0.0f, MakeItem::kWidth, ToolScrollView::kListHeight);

} // namespace

// Null when init fails. Otherwise the picker is autoreleased, so the caller must add it to a
// parent or retain it to keep it.
ToolScrollView* ToolScrollView::create(const std::string& layoutFile)
{
    auto* picker = new ToolScrollView();
    if (!picker->init(layoutFile)) {
        delete picker;
        return nullptr;
    }
    picker->autorelease();
    return picker;
}

// Exits a state that is still current; when onExit has already released it, the call does nothing.
ToolScrollView::~ToolScrollView()
{
    releaseModelState();
}

// Shared by all pickers, so a demo shown in one is not repeated by the next while the program
// runs.
std::map<std::string, bool> ToolScrollView::s_demoed;

bool ToolScrollView::init(const std::string& layoutFile)
{
    if (!TGLayer::init())
        return false;
    setContentSize(engine::Size(kPanelWidth, kPanelHeight));
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    // The panel keeps the design's proportions on a screen of any height; it shrinks with a
    // short screen but never grows wider than the screen on a tall one.
    const float visibleHeight = engine::Director::getInstance().getVisibleSize().height;
    // A visible height of 1024 gives 1024 / 1363, about 0.75, while 1600 is capped at 1. The test
    // keeps a height of zero from scaling the panel away.
    if (visibleHeight > 0.0f)
        setScale(std::min(1.0f, visibleHeight / kPanelHeight));
    // A missing layout does not make init fail: node() then returns null and the steps below skip
    // what they can't find.
    if (!layoutFile.empty()) {
        _layout = TGLayerJson2x::create(layoutFile);
        if (_layout) {
            _layout->setIgnoreAnchorPointForPosition(false);
            _layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            _layout->setPosition(kPanelWidth / 2.0f, kPanelHeight / 2.0f);
            addChild(_layout);
        } else {
            engine::Log::debug("TGUtils", "%s: %s", "ToolScrollView: no layout", layoutFile.c_str());
        }
    }
    // slidePagePanel measures its targets from these saved places, so they must be taken before
    // the first slide.
    for (const char* name : {"pagebg", "up"})
        if (TGBase* base = TGBase::convertToTGBase(node(name)))
            base->saveCurrentPosition();
    initPageItem();
    // The pages are already built here, so a state that looks for tools while entering can find
    // them.
    setModelState(ModelNormalState::create(), nullptr);
    if (engine::Node* menu = node("menu")) {
        // The list panel waits at the middle of the screen's height, off its left edge.
        if (engine::Node* parent = menu->getParent()) {
            const float screenMiddle = engine::Director::getInstance().getVisibleSize().height / 2.0f;
            menu->setPositionY(parent->convertToNodeSpace(engine::Vec2(0.0f, screenMiddle)).y);
        }
        if (TGBase* base = TGBase::convertToTGBase(menu))
            base->saveCurrentProperties();
        // The place hideItemScroll slides back to, taken after the height has been corrected.
        _menuSavedPosition = menu->getPosition();
    }
    initUpButton();
    setCustomizeTouchRect(engine::Rect(0.0f, 0.0f, kPanelWidth, kPanelHeight));
    // Movable so that the move events arrive; _onToolScrollViewWillMoveTo uses them for the tool
    // and refuses the move of the panel itself.
    setMoveAble(true);
    setTouchSwallowsTouches(false);
    setOnTouchAble([this](engine::Node*, TGTouchEvent* event) { return _onToolScrollViewTouchAble(event); });
    setOnWillMoveTo([this](engine::Node*, TGTouchEvent* event) { return _onToolScrollViewWillMoveTo(event); });
    setOnTouchEnded([this](engine::Node*, TGTouchEvent* event) { _onToolScrollViewTouchEnded(event); });
    return true;
}

// Picks up a lifted tool when the finger lands outside both lists. Returning true claims the
// touch, and the move and end handlers then work on _pickedTool.
bool ToolScrollView::_onToolScrollViewTouchAble(TGTouchEvent* event)
{
    constexpr int64_t kPickUpThrottleMs = 800;
    // Cleared before the tests, so a refused touch leaves no tool from an earlier one for the
    // later handlers.
    _pickedTool = nullptr;
    ToolItem* tool = _state ? _state->getToolItem() : nullptr;
    if (!event || !event->touch || !tool || _state->getModelStateType() == 0 || _state->getIsPlayAni())
        return false;
    // A tool with a running action is still on its way somewhere; picking it up now would set the
    // finger against that movement.
    if (!tool->getIsSelected() || !tool->isEnabled() || !tool->getIsToolMoveAble() || tool->isCarried() ||
        !tool->isVisible() || tool->getNumberOfRunningActions() > 0)
        return false;
    const engine::Vec2 finger = event->touch->getLocation();
    // The windows of the two lists, in their parents' space.
    const auto inside = [&finger](const TGScrollLayer* list) {
        if (!list || !list->getParent())
            return false;
        const engine::Rect window = list->getScrollRect();
        // The scroll rectangle is in the parent's space and the finger in world space. Converting
        // two opposite corners also takes the panel's scale into account.
        const engine::Vec2 low = list->getParent()->convertToWorldSpace(window.origin);
        const engine::Vec2 high =
            list->getParent()->convertToWorldSpace(engine::Vec2(window.getMaxX(), window.getMaxY()));
        return finger.x >= low.x && finger.x <= high.x && finger.y >= low.y && finger.y <= high.y;
    };
    if (inside(getPageScrollLayer()) || inside(_itemScroll))
        return false;
    // Asked last, so touches refused by the tests above do not reach the throttle.
    if (!TGUtils::canClick("viewTouchAble", kPickUpThrottleMs))
        return false;
    _pickedTool = tool;
    // The tool must move onto the scene first; followFinger then places it for this same touch,
    // without waiting for a move.
    tool->onToolScrollViewTouchAble(finger);
    tool->followFinger(finger, event);
    return true;
}

bool ToolScrollView::_onToolScrollViewWillMoveTo(TGTouchEvent* event)
{
    if (_pickedTool && event && event->touch)
        _pickedTool->followFinger(event->touch->getLocation(), event);
    return false; // the panel itself stays
}

void ToolScrollView::_onToolScrollViewTouchEnded(TGTouchEvent* event)
{
    ToolItem* tool = _pickedTool;
    // Cleared before the drop, so code reached from dropCarried no longer finds the tool held by
    // the panel.
    _pickedTool = nullptr;
    if (tool)
        tool->dropCarried(event);
}

// Replaces the layout's "page_1", "page_2" and so on with PageItems, then connects the strip to
// the track bar and to the page handlers. Without a strip there are no pages and no track bar.
void ToolScrollView::initPageItem()
{
    TGScrollLayer* pages = getPageScrollLayer();
    if (!pages)
        return;
    for (int i = 1; i <= kMaxPages; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "page_%i", i);
        engine::Node* layoutPage = pages->getChildByName(name);
        if (!layoutPage)
            continue;
        PageItem* page = PageItem::create(i, layoutPage, this);
        if (!page)
            continue;
        // Pages close up over a missing one, so the strip has no empty page.
        page->setPosition(PageItem::kWidth * float(_pages.size()), layoutPage->getPositionY());
        // Read before the removal, which may drop the last reference to the layout page.
        const int zOrder = layoutPage->getLocalZOrder();
        layoutPage->removeFromParent();
        pages->addChild(page, zOrder);
        _pages.push_back(page);
    }
    // The strip takes the pages as its items again, in their places. It lets the touch
    // through: a tool taken out of it goes on hearing the finger from the scene below.
    pages->initWithSubNodes(false);
    pages->setTouchSwallowsTouches(false);
    if (engine::Node* tray = node("pagebg")) {
        _trackBar = TGTrackBar::create();
        if (_trackBar) {
            _trackBar->setSpriteFile("dotGray.png", "dotWhite.png", 1.0f, 8.0f);
            _trackBar->setPosition(tray->getContentSize().width / 2.0f, kTrackBarY);
            tray->addChild(_trackBar, 1);
            _trackBar->setCount(int(_pages.size()));
            pages->setPageChangedTrackbar(_trackBar);
            _trackBar->setCount(int(_pages.size()));
            _trackBar->setSelectIndex(0);
        }
    }
    pages->setOnPageChange([this](engine::Node*, float, float) { onPageChanged(); });
    // Only the page in the window shows, so a tool is found by its name on the page the
    // player sees; a finger on the strip brings the neighbours in for the swipe.
    pages->setOnTouchAble([this](engine::Node*, TGTouchEvent*) {
        showOnlyCurrentPage(false);
        return true;
    });
    pages->setOnScrollStoped([this](engine::Node*) { showOnlyCurrentPage(true); });
    showOnlyCurrentPage(true);
}

void ToolScrollView::showOnlyCurrentPage(bool only)
{
    TGScrollLayer* pages = getPageScrollLayer();
    // Rounds to the nearest page: a scroll position of 1.4 gives index 1, and 1.6 gives index 2.
    // The index counts from 0 in _pages, not by the numbers in the layout's names.
    const int current = pages ? int(pages->getCurrentPage() + 0.5f) : 0;
    for (size_t i = 0; i < _pages.size(); ++i)
        _pages[i]->setVisible(!only || int(i) == current);
}

void ToolScrollView::initUpButton()
{
    TGBase* up = TGBase::convertToTGBase(node("up"));
    if (!up)
        return;
    up->saveCurrentProperties();
    up->setUserTag(-1.0f);
    up->setTouchPriority(kUpTouchPriority);
    // A tap on the button stops here instead of also reaching what lies under it.
    up->setTouchSwallowsTouches(true);
    up->setClickAble(true);
    up->setOnClick([this](engine::Node*, TGTouchEvent*) { onClickUp(); });
}

// Null when the layout is missing or its "PageView" is of another class, so callers test the
// result.
TGScrollLayer* ToolScrollView::getPageScrollLayer() const
{
    return dynamic_cast<TGScrollLayer*>(node("PageView"));
}

// Searches the pages in order, hidden ones included, and returns the first match or null.
ToolItem* ToolScrollView::getToolItem(const std::string& key) const
{
    for (PageItem* page : _pages)
        for (ToolItem* tool : page->getToolItems())
            if (tool->getToolKey() == key)
                return tool;
    return nullptr;
}

// A tool's work does not outlast its page: the state is told to wind up, and a fresh normal state
// without a tool takes over.
void ToolScrollView::onPageChanged()
{
    if (_state)
        _state->gotoNormalState();
    setModelState(ModelNormalState::create(), nullptr);
}

// Called for a tool leaving its page. The tray slides away with its button disabled, and the state
// is changed only if the tool needs one of another type.
void ToolScrollView::onToolDragOut(ToolItem* tool)
{
    // Holds the new state for this call. If the current state already has the same type, that one
    // is kept and this one is dropped unused.
    engine::RefPtr<ModelState> made(tool->createStateFromToolType());
    hidePageToolView(false);
    if (!_state || !made || made->getModelStateType() != _state->getModelStateType()) {
        if (_state)
            _state->gotoNormalState();
        setModelState(made.get(), tool);
    }
    // Tested again because setModelState with a null state leaves no current state.
    if (_state)
        _state->onToolBeforeMoving();
}

void ToolScrollView::takeSnapshot()
{
    if (_snapshot)
        _snapshot();
}

bool ToolScrollView::isDemoed(const std::string& name)
{
    // find, unlike operator[], adds no entry for a name that is merely asked about.
    const auto found = s_demoed.find(name);
    return found != s_demoed.end() && found->second;
}

// Shows that a list scrolls: it jumps to its end, waits for the delay and glides back to where it
// stood. Scrolling stays paused until the glide is over; a list already demoed is just resumed.
void ToolScrollView::showScrollMenuDemo(TGScrollLayer* list, float delay, const std::string& name)
{
    if (!list)
        return;
    if (isDemoed(name)) {
        list->resumeScroll();
        return;
    }
    // Marked at the start, so a demo that is cut short is not shown again.
    s_demoed[name] = true;
    list->pauseScroll();
    const engine::Vec2 first = list->getPosition();
    list->showLast(false, false);
    const engine::Vec2 last = list->getPosition();
    const float distance = std::fabs(list->isHScrollbox() ? last.x - first.x : last.y - first.y);
    // Time follows distance at kDemoSpeed, but a very short list still moves visibly and a long
    // one does not keep the player waiting.
    const float seconds = std::clamp(distance / kDemoSpeed, kDemoMinSeconds, kDemoMaxSeconds);
    list->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                             engine::EaseSineOut::create(engine::MoveTo::create(seconds, first)),
                                             engine::CallFunc::create([list] { list->resumeScroll(); })));
}

void ToolScrollView::onEnter()
{
    TGLayer::onEnter();
    // init has set the first state. This serves a picker that enters again after onExit took its
    // state away.
    if (!_state)
        setModelState(ModelNormalState::create(), nullptr);
}

void ToolScrollView::onExit()
{
    _pickedTool = nullptr;
    // Done before the base class leaves, so the state exits before the layer's own exit work.
    releaseModelState();
    TGLayer::onExit();
}

engine::Node* ToolScrollView::node(const std::string& name) const
{
    return _layout ? _layout->getSubNode(name) : nullptr;
}

Model* ToolScrollView::getModel() const
{
    return dynamic_cast<Model*>(getObserverFromIndex(0));
}

// The items of the current list in their order; empty when there is no list. Entries that hold
// something other than a MakeItem are skipped.
std::vector<MakeItem*> ToolScrollView::getMakeItems() const
{
    std::vector<MakeItem*> items;
    if (!_itemScroll)
        return items;
    for (const auto& item : _itemScroll->getItems())
        if (auto* made = dynamic_cast<MakeItem*>(item->getContentNode()))
            items.push_back(made);
    return items;
}

// The one place where a state becomes current. Null just ends the old state. A toolNode that is
// null or no ToolItem gives a state without a tool.
void ToolScrollView::setModelState(ModelState* state, engine::Node* toolNode)
{
    engine::RefPtr<ModelState> keep(state); // the old state may be the only owner
    releaseModelState();
    if (!state)
        return;
    _state = state;
    // The picker and the tool are handed over before enterState, which may need both.
    state->setToolScrollView(this);
    state->setToolItem(dynamic_cast<ToolItem*>(toolNode));
    state->enterState();
}

void ToolScrollView::releaseModelState()
{
    if (!_state)
        return;
    // _state is emptied before exitState runs, so a nested call finds nothing and can't exit the
    // state twice. The local reference keeps the state alive until it has finished.
    engine::RefPtr<ModelState> leaving = std::move(_state);
    leaving->exitState();
}

// Spreads a short list evenly over kListHeight. Both results stay 0 for an empty list and for one
// of kSpreadBelow items or more, which scrolls instead.
void ToolScrollView::listSpread(int count, float listAreaHeight, float& spacing, float& startOffset)
{
    spacing = 0.0f;
    startOffset = 0.0f;
    if (count <= 0 || count >= kSpreadBelow)
        return;
    // There is one gap more than there are items: two items that leave 300 units free get three
    // gaps of 100.
    spacing = (kListHeight - float(count) * MakeItem::kHeight) / float(count + 1);
    // Corrects for a window that is not kListHeight high: in one 40 units lower, the list starts
    // 20 units less than a full gap in.
    startOffset = spacing - (kListHeight - listAreaHeight) / 2.0f;
}

// Rebuilds the item list for one tool type. The old list and a drag still under way are dropped
// first, because the drag refers to an item of the old list.
void ToolScrollView::initToolItemScroll(int toolType, bool dragOutEnabled)
{
    if (_itemScroll) {
        _itemScroll->removeFromParent();
        _itemScroll = nullptr;
    }
    _draggedItem = nullptr;
    // The dragged picture hangs on the scene, not in the list, so removing the list does not take
    // it away.
    if (_draggedPicture) {
        _draggedPicture->removeFromParent();
        _draggedPicture = nullptr;
    }
    _itemScrollType = toolType;
    engine::Node* area = node("menu_layer");
    const float scale = area ? area->getScale() : 1.0f;
    const engine::Rect window = area ? area->getBoundingBox() : kDefaultListArea;
    TGScrollLayer::Items items;
    // Numbers must run without a gap: with entries 1, 2, 3 and 5 the list ends after 3.
    for (int n = 1; isExistObject(MakeItem::keyOf(toolType, n)); ++n) {
        MakeItem* item = MakeItem::create(toolType, n);
        if (!item)
            break;
        item->Attach(this);
        item->setIsDragOutEnable(dragOutEnabled);
        item->setScale(scale);
        item->setPositionX(window.getMidX());
        // The icon takes the click: the list makes its items themselves unclickable.
        if (TGSprite* icon = item->getIcon()) {
            icon->setClickAble(true);
            icon->setTouchSwallowsTouches(false);
            icon->setOnClick([this, item](engine::Node*, TGTouchEvent*) {
                if (_itemScroll && _itemScroll->isScrollPaused())
                    return;
                constexpr float kBounceStep = 0.2f;
                PUtils::playItemBounceEffect(item->getIcon(), kBounceStep);
                applyMakeItem(item);
            });
            // Icons scrolled out of the window are only clipped away: a tap on the tool tray
            // or the customer where one of them lies must not put it on.
            icon->setOnTouchAble([this](engine::Node*, TGTouchEvent* event) { return isTouchInItemList(event); });
            if (dragOutEnabled && !item->getIsCancel())
                initItemDragOut(item);
        }
        items.emplace_back(TGScrollItem::create(item, MakeItem::kWidth, MakeItem::kHeight));
    }
    // No items means no list. _itemScroll stays null, which is why its users test it.
    if (items.empty())
        return;
    float spacing = 0.0f, startOffset = 0.0f;
    listSpread(int(items.size()), window.size.height, spacing, startOffset);
    _itemScroll = TGVScrollLayer::create(items, window, std::nullopt, false, kPressedOpacity,
                                         engine::Color3B(128, 128, 128), false, false, true, spacing, startOffset);
    if (!_itemScroll)
        return;
    // Matches the limit in listSpread: a list that was not spread gets extra room after its last
    // item.
    if (items.size() >= size_t(kSpreadBelow))
        _itemScroll->setScrollFirstLastSpace(0.0f, kLastSpace);
    _itemScroll->setFirstPageLoaded(true);
    _itemScroll->setTouchSwallowsTouches(true);
    engine::Node* parent = area && area->getParent() ? area->getParent() : static_cast<engine::Node*>(this);
    parent->addChild(_itemScroll, area ? area->getLocalZOrder() : 0);
}

void ToolScrollView::initItemDragOut(MakeItem* item)
{
    TGSprite* icon = item->getIcon();
    icon->setMoveAble(true);
    // Adds the pause test to the window test, so no second drag starts while one has paused the
    // list. isTouchInItemList is false without a list, so the pointer is not followed then.
    icon->setOnTouchAble([this](engine::Node*, TGTouchEvent* event) {
        return isTouchInItemList(event) && !_itemScroll->isScrollPaused();
    });
    icon->setOnWillMoveTo([this, item](engine::Node*, TGTouchEvent* event) { return dragItemOut(item, event); });
    icon->setOnMoveEnded([this, item](engine::Node*, TGTouchEvent* event) { dropDraggedItem(item, event); });
}

bool ToolScrollView::isTouchInItemList(const TGTouchEvent* event) const
{
    return _itemScroll && event && event->touch && _itemScroll->containsTouchLocation(event->touch);
}

// Called for each move of a touched icon. Until the finger has gone far enough left nothing
// happens; then a picture is put on the scene, and later calls move that picture. The result is
// false throughout, so the icon itself stays in its list.
bool ToolScrollView::dragItemOut(MakeItem* item, TGTouchEvent* event)
{
    if (!event || !event->touch)
        return false;
    const engine::Vec2 finger = event->touch->getLocation() - engine::Vec2(kDragPictureLead, 0.0f);
    // The drag is under way. The state hears of each step, but its answer counts only at the drop.
    if (_draggedItem == item && _draggedPicture) {
        _draggedPicture->setPosition(_draggedPicture->getParent()->convertToNodeSpace(finger));
        if (_state)
            _state->onScrollMakeItemMovingCollision(item, event);
        return false;
    }
    if (_draggedItem || !event->isDragOutLeft(ToolItem::kDragOutSlope, ToolItem::kDragOutCrossLimit,
                                              ToolItem::kDragOutDistance))
        return false;
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    TGSprite* icon = item->getIcon();
    if (!scene || !icon)
        return false;
    // The touch has become a drag, so its end must not count as a click on the icon as well.
    event->setIsClick(false);
    if (_itemScroll)
        _itemScroll->pauseScroll();
    // Clothes travel as their icon; the rest as the picture they put on.
    engine::Node* picture = nullptr;
    if (item->getNowToolType() != 20)
        picture = TGSprite::create(item->getItemValue() + ".png");
    // Also the fallback when no picture could be made from the item's value.
    if (!picture)
        if (TGBase* copy = icon->clone(false, true))
            picture = copy->nodeInstance();
    if (!picture)
        return false;
    _draggedItem = item;
    _draggedPicture = picture;
    scene->addChild(picture, ToolItem::kOnSceneZOrder);
    // Starts exactly over the icon, so the picture seems to leave the list as the icon is hidden.
    picture->setPosition(scene->convertToNodeSpace(icon->getParent()->convertToWorldSpace(icon->getPosition())));
    picture->runAction(engine::MoveTo::create(0.1f, scene->convertToNodeSpace(finger)));
    icon->setVisible(false);
    Common::sound->play("Common:035");
    return false;
}

// Ends a drag. An accepted item is applied as if clicked; a refused one flies home. A release of
// an icon that was not being dragged is ignored.
void ToolScrollView::dropDraggedItem(MakeItem* item, TGTouchEvent* event)
{
    if (_draggedItem != item)
        return;
    _draggedItem = nullptr;
    if (_itemScroll)
        _itemScroll->resumeScroll();
    TGSprite* icon = item->getIcon();
    // With no state the drop counts as accepted, which cleans up the picture and shows the icon
    // again.
    const bool accepted = !_state || _state->onScrollMakeItemMovingCollision(item, event);
    if (accepted || !_draggedPicture || !icon) {
        if (_draggedPicture)
            _draggedPicture->removeFromParent();
        _draggedPicture = nullptr;
        // The icon stays in its list; the item goes on as a click puts it on.
        if (icon)
            icon->setVisible(true);
        applyMakeItem(item);
        return;
    }
    // A refused drop: the picture flies back to the icon's place, and the icon shows again.
    engine::RefPtr<engine::Node> picture = std::move(_draggedPicture);
    const engine::Vec2 home =
        picture->getParent()->convertToNodeSpace(icon->getParent()->convertToWorldSpace(icon->getPosition()));
    // The callback holds references to both nodes, so rebuilding the list during the flight does
    // not leave it with a dead icon. _draggedPicture is already empty, so a new drag can begin
    // meanwhile.
    picture->runAction(engine::Sequence::create(engine::MoveTo::create(kRefusedItemSeconds, home),
                                                engine::CallFunc::create([picture, icon = engine::RefPtr<TGSprite>(icon)] {
                                                    icon->setVisible(true);
                                                    picture->removeFromParent();
                                                })));
}

void ToolScrollView::showItemScroll()
{
    Common::sound->play("Common:menu");
    // The demo is remembered by the prefix of the tool type, so each type's list shows it once.
    showScrollMenuDemo(_itemScroll, kDemoDelay, MakeItem::prefixOf(_itemScrollType));
    engine::Node* menu = node("menu");
    if (!menu)
        return;
    const float screenWidth = engine::Director::getInstance().getVisibleSize().width;
    // Stops a slide in the other direction that has not finished; otherwise both would pull at the
    // panel.
    menu->stopAllActions();
    menu->runAction(engine::EaseBackOut::create(
        engine::MoveTo::create(kMenuSlideSeconds, engine::Vec2(screenWidth, menu->getPositionY()))));
}

void ToolScrollView::hideItemScroll()
{
    Common::sound->play("Common:menu");
    engine::Node* menu = node("menu");
    if (!menu)
        return;
    menu->stopAllActions();
    menu->runAction(engine::MoveTo::create(kMenuSlideSeconds, _menuSavedPosition));
}

void ToolScrollView::resetItemScrollBg()
{
    for (MakeItem* item : getMakeItems())
        item->setItemBeSelected(false);
}

// Clears the marks first so that a single item stays selected, then passes the item to the state.
// Clicks and accepted drops both come through here.
void ToolScrollView::applyMakeItem(MakeItem* item)
{
    resetItemScrollBg();
    item->setItemBeSelected(true);
    if (_state)
        _state->onClickScrollMakeItem(item, nullptr);
}

void ToolScrollView::showPageToolView()
{
    slidePagePanel(false);
    // A tool carried out of the tray took the button away; the tray is back, so is the button.
    if (TGBase* up = TGBase::convertToTGBase(node("up")))
        up->setEnabled(true);
}

// Pass true when the player hid the tray, since the button must bring it back. A carried tool
// passes false, and showPageToolView enables the button again.
void ToolScrollView::hidePageToolView(bool enableUpButton)
{
    Common::sound->play("Common:menu");
    slidePagePanel(true);
    if (TGBase* up = TGBase::convertToTGBase(node("up")))
        up->setEnabled(enableUpButton);
}

// Moves the tray and its button to their saved places, or below them to hide. The targets don't
// depend on where the nodes are now, so a slide interrupted halfway still ends in the right place.
void ToolScrollView::slidePagePanel(bool hide)
{
    TGScrollLayer* pages = getPageScrollLayer();
    // No page takes a touch while the tray moves; the delayed call below enables the strip again.
    if (pages)
        pages->setEnabled(false);
    float longest = 0.0f;
    for (const char* name : {"pagebg", "up"}) {
        TGBase* base = TGBase::convertToTGBase(node(name));
        if (!base)
            continue;
        engine::Node* moved = node(name);
        const float drop = !hide ? 0.0f : std::string(name) == "up" ? kUpHideDrop : kPageHideDrop;
        moved->stopAllActionsByTag(kPageSlideTag);
        engine::Action* slide =
            moved->runAction(engine::MoveTo::create(kPageSlideSeconds, base->getSavedPosition() - engine::Vec2(0, drop)));
        slide->setTag(kPageSlideTag);
        longest = kPageSlideSeconds;
    }
    if (!pages)
        return;
    // Nothing slides, so there is nothing to wait for and the strip is usable at once.
    if (longest <= 0.0f) {
        pages->setEnabled(true);
        return;
    }
    engine::Action* enable = pages->runAction(engine::Sequence::create(
        engine::DelayTime::create(longest), engine::CallFunc::create([pages] { pages->setEnabled(true); })));
    enable->setTag(kPageSlideTag);
}

// Toggles the tray by where it stands: at its saved height it hides, at its lowered height it
// shows. Taps during a slide are ignored.
void ToolScrollView::onClickUp()
{
    engine::Node* tray = node("pagebg");
    TGBase* trayBase = TGBase::convertToTGBase(tray);
    TGSprite* up = dynamic_cast<TGSprite*>(node("up"));
    if (!tray || !trayBase || tray->getActionByTag(kPageSlideTag))
        return;
    const float y = tray->getPositionY();
    const float saved = trayBase->getSavedPosition().y;
    // Half a unit of tolerance absorbs rounding in the finished slide.
    if (std::fabs(y - saved) < 0.5f) {
        if (up)
            up->loadSpriteTexture(kUpHideFile, false, true);
        hidePageToolView(true);
    } else if (std::fabs(y - (saved - kPageHideDrop)) < 0.5f) {
        if (up)
            up->loadSpriteTexture(kUpShowFile, false, true);
        showPageToolView();
    }
}

// A record with an empty key counts as missing, just as a null one does; either ends the loop in
// initToolItemScroll.
bool ToolScrollView::isExistObject(const std::string& key) const
{
    const ItemTemplate* item = ConfigDataTemplate<ItemTemplate>::Tem(key);
    return item && !item->key.empty();
}
