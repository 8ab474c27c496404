#include "game/salon/ToolScrollView.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "game/data/Common.h"
#include "game/data/ItemTemplate.h"
#include "game/layout/TGLayerJson2x.h"
#include "game/salon/MakeItem.h"
#include "game/salon/Model.h"
#include "game/salon/ModelState.h"
#include "game/salon/ToolItem.h"
#include "game/toolkit/TGScrollItem.h"
#include "game/toolkit/TGVScrollLayer.h"

namespace {

constexpr float kPanelWidth = 768.0f;
constexpr float kPanelHeight = 1363.0f;
constexpr float kMenuSlideSeconds = 0.5f;
constexpr float kPageSlideSeconds = 0.15f;
constexpr float kPageHideDrop = 300.0f;
constexpr float kUpHideDrop = 160.0f;
constexpr int kPageSlideTag = 6897;
constexpr uint8_t kPressedOpacity = 180;
// Where the list stands when the layout has no "menu_layer".
const engine::Rect kDefaultListArea(0.0f, 0.0f, MakeItem::kWidth, ToolScrollView::kListHeight);

} // namespace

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

ToolScrollView::~ToolScrollView()
{
    releaseModelState();
}

bool ToolScrollView::init(const std::string& layoutFile)
{
    if (!TGLayer::init())
        return false;
    setContentSize(engine::Size(kPanelWidth, kPanelHeight));
    setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    if (!layoutFile.empty()) {
        _layout = TGLayerJson2x::create(layoutFile);
        if (_layout)
            addChild(_layout);
        else
            engine::Log::debug("TGUtils", "%s: %s", "ToolScrollView: no layout", layoutFile.c_str());
    }
    if (engine::Node* menu = node("menu"))
        _menuSavedPosition = menu->getPosition();
    for (const char* name : {"pagebg", "up"})
        if (TGBase* base = TGBase::convertToTGBase(node(name)))
            base->saveCurrentPosition();
    setModelState(ModelNormalState::create(), nullptr);
    return true;
}

engine::Node* ToolScrollView::node(const std::string& name) const
{
    return _layout ? _layout->getSubNode(name) : nullptr;
}

Model* ToolScrollView::getModel() const
{
    return dynamic_cast<Model*>(getObserverFromIndex(0));
}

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

void ToolScrollView::setModelState(ModelState* state, engine::Node* toolNode)
{
    engine::RefPtr<ModelState> keep(state); // the old state may be the only owner
    releaseModelState();
    if (!state)
        return;
    _state = state;
    state->setToolScrollView(this);
    state->setToolItem(dynamic_cast<ToolItem*>(toolNode));
    state->enterState();
}

void ToolScrollView::releaseModelState()
{
    if (!_state)
        return;
    engine::RefPtr<ModelState> leaving = std::move(_state);
    leaving->exitState();
}

void ToolScrollView::listSpread(int count, float listAreaHeight, float& spacing, float& startOffset)
{
    spacing = 0.0f;
    startOffset = 0.0f;
    if (count <= 0 || count >= kSpreadBelow)
        return;
    spacing = (kListHeight - float(count) * MakeItem::kHeight) / float(count + 1);
    startOffset = spacing - (kListHeight - listAreaHeight) / 2.0f;
}

void ToolScrollView::initToolItemScroll(int toolType, bool dragOutEnabled)
{
    if (_itemScroll) {
        _itemScroll->removeFromParent();
        _itemScroll = nullptr;
    }
    _itemScrollType = toolType;
    engine::Node* area = node("menu_layer");
    const float scale = area ? area->getScale() : 1.0f;
    TGScrollLayer::Items items;
    for (int n = 1; isExistObject(MakeItem::keyOf(toolType, n)); ++n) {
        MakeItem* item = MakeItem::create(toolType, n);
        if (!item)
            break;
        item->Attach(this);
        item->setIsDragOutEnable(dragOutEnabled);
        item->setScale(scale);
        item->setOnClick([this, item](engine::Node*, TGTouchEvent*) { applyMakeItem(item); });
        item->setClickAble(true);
        items.emplace_back(TGScrollItem::create(item, MakeItem::kWidth, MakeItem::kHeight));
    }
    if (items.empty())
        return;
    const engine::Rect window = area ? area->getBoundingBox() : kDefaultListArea;
    float spacing = 0.0f, startOffset = 0.0f;
    listSpread(int(items.size()), window.size.height, spacing, startOffset);
    _itemScroll = TGVScrollLayer::create(items, window, std::nullopt, false, kPressedOpacity,
                                         engine::Color3B(128, 128, 128), false, false, true, spacing, startOffset);
    if (!_itemScroll)
        return;
    if (items.size() >= size_t(kSpreadBelow))
        _itemScroll->setScrollFirstLastSpace(0.0f, kLastSpace);
    _itemScroll->setFirstPageLoaded(true);
    _itemScroll->setTouchSwallowsTouches(true);
    engine::Node* parent = area && area->getParent() ? area->getParent() : static_cast<engine::Node*>(this);
    parent->addChild(_itemScroll, area ? area->getLocalZOrder() : 0);
}

void ToolScrollView::showItemScroll()
{
    Common::sound->play("Common:menu");
    engine::Node* menu = node("menu");
    if (!menu)
        return;
    const float screenWidth = engine::Director::getInstance().getVisibleSize().width;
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

void ToolScrollView::applyMakeItem(MakeItem* item)
{
    resetItemScrollBg();
    item->setItemBeSelected(true);
    if (_state)
        _state->onClickScrollMakeItem(item, nullptr);
}

void ToolScrollView::showPageToolView()
{
    for (const char* name : {"pagebg", "up"}) {
        TGBase* base = TGBase::convertToTGBase(node(name));
        if (!base)
            continue;
        engine::Node* moved = node(name);
        moved->stopAllActionsByTag(kPageSlideTag);
        engine::Action* slide = moved->runAction(engine::MoveTo::create(kPageSlideSeconds, base->getSavedPosition()));
        slide->setTag(kPageSlideTag);
    }
}

void ToolScrollView::hidePageToolView(bool enableUpButton)
{
    Common::sound->play("Common:menu");
    for (const char* name : {"pagebg", "up"}) {
        TGBase* base = TGBase::convertToTGBase(node(name));
        if (!base)
            continue;
        engine::Node* moved = node(name);
        const float drop = std::string(name) == "up" ? kUpHideDrop : kPageHideDrop;
        moved->stopAllActionsByTag(kPageSlideTag);
        engine::Action* slide =
            moved->runAction(engine::MoveTo::create(kPageSlideSeconds, base->getSavedPosition() - engine::Vec2(0, drop)));
        slide->setTag(kPageSlideTag);
    }
    if (TGBase* up = TGBase::convertToTGBase(node("up")))
        up->setEnabled(enableUpButton);
}

bool ToolScrollView::isExistObject(const std::string& key) const
{
    const ItemTemplate* item = ConfigDataTemplate<ItemTemplate>::Tem(key);
    return item && !item->key.empty();
}
