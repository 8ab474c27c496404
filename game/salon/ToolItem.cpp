/*
 * Runs a tool button through its two uses. A click raises or lowers it in its page and changes the
 * picker's state. A swipe up makes it carried: onToolScrollViewTouchAble moves it to the scene and
 * pauses the page strip, the customer model follows it to choose a hair part, and onDropped hands
 * it to the state or flies it home. _isLifted says the button is raised in its page, _carried that
 * a finger holds it on the scene. Three keys act on the click itself instead of choosing a tool.
 */
#include "game/salon/ToolItem.h"

#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/media/ParticleSystem.h"
#include "game/data/ItemTemplate.h"
#include "game/data/ToolTemplate.h"
#include "game/platform/TGUtils.h"
#include "game/salon/Model.h"
#include "game/salon/ModelState.h"
#include "game/salon/ModelStateFactory.h"
#include "game/salon/ToolScrollView.h"
#include "game/scenes/PUtils.h"
#include "game/data/Common.h"
#include "game/toolkit/TGScrollLayer.h"
#include "game/toolkit/TGSprite.h"
#include "game/toolkit/TGTouchEvent.h"

#include <cstdio>

namespace {

constexpr const char* kPictureFolder = "game/p002_hair/toolsScrollView/";
// The scissors are small; a child's finger gets this much more room on every side.
constexpr float kScissorTouchMargin = 40.0f;

} // namespace

ToolItem* ToolItem::create(const std::string& key, int pageNo, engine::Node* layoutNode)
{
    auto* item = new ToolItem();
    if (!item->init(key, pageNo, layoutNode)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

// Fails, so that create returns null, when the key has no tool record or no picture can be made.
// The picture is a copy of the layout node, or the file named after the key if there is no node or
// the copy is not a TGSprite.
bool ToolItem::init(const std::string& key, int pageNo, engine::Node* layoutNode)
{
    const ToolTemplate* record = ConfigDataTemplate<ToolTemplate>::Tem(key);
    if (!record || record->key.empty() || !TGLayer::init())
        return false;
    _toolKey = key;
    _toolPageNo = pageNo;
    _toolType = record->toolType;
    _offsetCheck = engine::Vec2(float(record->offsetCheckX), float(record->offsetCheckY));
    _isToolMoveAble = record->movable;
    setName(key);

    TGBase* layoutPicture = layoutNode ? TGBase::convertToTGBase(layoutNode) : nullptr;
    TGBase* copy = layoutPicture ? layoutPicture->clone(false, true) : nullptr;
    _sprite = copy ? dynamic_cast<TGSprite*>(copy) : nullptr;
    if (!_sprite)
        _sprite = TGSprite::create(std::string(kPictureFolder) + key + ".png");
    if (!_sprite)
        return false;
    // A copied picture brings its layout placement along. That place belongs to the button, so the
    // picture is reset and then centred inside it.
    _sprite->setPosition(engine::Vec2());
    _sprite->setRotation(0.0f);
    _sprite->setVisible(true);
    const engine::Size size = _sprite->getContentSize();
    setContentSize(size);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _sprite->setPosition(size.width / 2.0f, size.height / 2.0f);
    addChild(_sprite);

    setClickAble(record->clickable);
    setMoveAble(true);
    setRelativeMove(true);
    setTouchSwallowsTouches(false);
    setIgnoreAnchorPointForPosition(false);
    // For a picture of 100 by 60 the touch area becomes 180 by 140, starting at (-40, -40).
    if (_toolType == 2)
        setCustomizeTouchRect(engine::Rect(-kScissorTouchMargin, -kScissorTouchMargin,
                                           size.width + 2 * kScissorTouchMargin, size.height + 2 * kScissorTouchMargin));
    return true;
}

// Relies on PageItem attaching the picker before the page. Null while no picker is attached.
ToolScrollView* ToolItem::getToolScrollView() const
{
    return dynamic_cast<ToolScrollView*>(getObserverFromIndex(0));
}

engine::Node* ToolItem::getPageItemNode() const
{
    return dynamic_cast<engine::Node*>(getObserverFromIndex(1));
}

void ToolItem::setShadowSpVisiable(bool visible)
{
    if (_shadowSp)
        _shadowSp->setVisible(visible);
}

ModelState* ToolItem::createStateFromToolType() const
{
    const ToolTemplate* record = ConfigDataTemplate<ToolTemplate>::Tem(_toolKey);
    return createModelState(record ? record->stateType : 0);
}

// Brings the button back after a state has finished with it. _collisonPos must already be in the
// space of the current parent, as sendToolBack leaves it. The button comes home raised, because
// its tool is still the chosen one.
void ToolItem::restoreSavedPositionAndSelectState()
{
    _isLifted = true;
    setShadowSpVisiable(false);
    setVisible(true);
    // playColorToolAction may have mirrored the button for a flipped part; this undoes it.
    setScaleX(getSavedScaleX());
    setPosition(_collisonPos);
    flyBackIntoPage();
    ToolScrollView* picker = getToolScrollView();
    if (!picker)
        return;
    picker->showPageToolView();
    if (ModelState* state = picker->getNowModelState())
        state->onToolItemRestorePosition();
}

// The flight runs in the current parent towards the home point recorded when the drag began. The
// button rejoins its page only on landing, at the raised position and with its saved z-order. It
// is disabled meanwhile, so that a touch cannot start another move halfway.
void ToolItem::flyBackIntoPage()
{
    setEnabled(false);
    stopAllActions();
    engine::Node* parent = getParent();
    const engine::Vec2 target = parent ? parent->convertToNodeSpace(_moveBeginPosWorld) : _moveBeginPosWorld;
    runAction(engine::Sequence::create(engine::MoveTo::create(kFlySeconds, target), engine::CallFunc::create([this] {
        if (engine::Node* page = getPageItemNode()) {
            const engine::Vec2 lifted = _pageItemPosition + engine::Vec2(0.0f, kLift);
            PUtils::addTGChildToAnotherParent(this, page, kBackInPageZOrder, page->convertToWorldSpace(lifted));
            setPosition(lifted);
            setLocalZOrder(getSavedZOrder());
        }
        _isLifted = true;
        setEnabled(true);
    })));
}

// _isLifted and the shadow change only on landing, and the button stays disabled until then, so a
// quick second click does not act on the old value.
void ToolItem::flyInPage(bool lifted)
{
    setEnabled(false);
    stopAllActions();
    const engine::Vec2 target = _pageItemPosition + engine::Vec2(0.0f, lifted ? kLift : 0.0f);
    runAction(engine::Sequence::create(engine::MoveTo::create(kFlySeconds, target), engine::CallFunc::create([this, lifted] {
        setEnabled(true);
        _isLifted = lifted;
        setShadowSpVisiable(!lifted);
    })));
}

bool ToolItem::doEventTouchAble(TGTouchEvent* event)
{
    _carried = false;
    ToolScrollView* picker = getToolScrollView();
    TGScrollLayer* pages = picker ? picker->getPageScrollLayer() : nullptr;
    // The strip is paused while a tool is carried, which keeps a second finger from picking up
    // another button.
    if (pages && pages->isScrollPaused())
        return false;
    return TGLayer::doEventTouchAble(event);
}

void ToolItem::doEventClick(TGTouchEvent* event)
{
    TGLayer::doEventClick(event);
    // A touch that turned into a drag must not choose or drop the tool as well.
    if (!_carried)
        onClickScrollItemCheckMode();
}

void ToolItem::onClickScrollItemCheckMode()
{
    ToolScrollView* picker = getToolScrollView();
    if (_toolKey == "tool_21") {
        _onClickPhotoToolItem();
        return;
    }
    if (_toolKey == "tool_22") {
        _onClickFrameToolItem();
        return;
    }
    if (_toolKey == "tool_23") {
        _onClickBackGroundToolItem();
        return;
    }
    Common::sound->play("Common:click");
    // Clicking a raised button lowers it and leaves the picker with no tool chosen.
    if (_isLifted) {
        flyInPage(false);
        if (picker)
            picker->setModelState(ModelNormalState::create(), nullptr);
        return;
    }
    setShadowSpVisiable(false);
    flyInPage(true);
    if (!picker)
        return;
    // The old state puts its own button down before it is replaced, since it is the one that knows
    // which button that is.
    if (ModelState* current = picker->getNowModelState())
        current->gotoNormalState();
    picker->setModelState(createStateFromToolType(), this);
}

void ToolItem::_onClickPhotoToolItem()
{
    constexpr int64_t kPhotoThrottleMs = 2000;
    ToolScrollView* picker = getToolScrollView();
    if (picker) {
        if (ModelState* current = picker->getNowModelState())
            current->gotoNormalState();
        picker->setModelState(ModelNormalState::create(), nullptr);
    }
    // The throttle guards the snapshot alone; the chosen tool has been put down by now even if the
    // photo is refused.
    if (TGUtils::canClick("camera", kPhotoThrottleMs) && picker)
        picker->takeSnapshot();
}

// Answers false until the button is carried, so it stays in place while the strip may follow the
// finger. The swipe that passes isDragOutUp starts the carry, and later moves go to TGLayer.
bool ToolItem::doEventWillMoveTo(TGTouchEvent* event)
{
    if (_carried)
        return TGLayer::doEventWillMoveTo(event);
    if (!event || !event->isDragOutUp(kDragOutSlope, kDragOutCrossLimit, kDragOutDistance))
        return false;
    // Without this the end of the swipe could count as a click too and toggle the button a second
    // time.
    event->setIsClick(false);
    if (!_isToolMoveAble) {
        // A tool that stays in its page takes the swipe up as a click.
        if (event->touch)
            endThisTouch(event->touch);
        onClickScrollItemCheckMode();
        return false;
    }
    onToolScrollViewTouchAble(event->touch ? event->touch->getLocation() : getPositionWorld());
    return false;
}

// Does nothing unless the picker, a running scene and the page are all there; the button then
// stays in its page, not carried.
void ToolItem::onToolScrollViewTouchAble(const engine::Vec2& fingerWorld)
{
    ToolScrollView* picker = getToolScrollView();
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    engine::Node* page = getPageItemNode();
    if (!picker || !scene || !page)
        return;
    if (TGScrollLayer* pages = picker->getPageScrollLayer()) {
        // The strip may have followed the finger a little before the tool came out.
        pages->showCurrPage(false);
        pages->pauseScroll();
    }
    stopAllActions();
    // Taken once the strip is back on its page, and from the page position rather than the
    // button's own, which may be raised or part way through a flight.
    _moveBeginPosWorld = page->convertToWorldSpace(_pageItemPosition + engine::Vec2(0.0f, kLift));
    PUtils::addTGChildToAnotherParent(this, scene, kOnSceneZOrder, fingerWorld);
    setShadowSpVisiable(false);
    // Set before the picker is told, since followFinger and dropCarried ignore a button that is
    // not carried.
    _carried = true;
    picker->onToolDragOut(this);
}

void ToolItem::doEventMoving(TGTouchEvent* event)
{
    TGLayer::doEventMoving(event);
    if (!_carried)
        return;
    ToolScrollView* picker = getToolScrollView();
    // The model chooses the hair part under the tool during the move; onDropped only reads that
    // choice.
    if (Model* model = picker ? picker->getModel() : nullptr)
        model->isTouchInHair(this, event);
}

// Does for a caller that has the finger's position what doEventMoving does for the button's own
// touch.
void ToolItem::followFinger(const engine::Vec2& fingerWorld, TGTouchEvent* event)
{
    if (!_carried || !getParent())
        return;
    setPosition(getParent()->convertToNodeSpace(fingerWorld));
    ToolScrollView* picker = getToolScrollView();
    if (Model* model = picker ? picker->getModel() : nullptr)
        model->isTouchInHair(this, event);
}

void ToolItem::dropCarried(TGTouchEvent* event)
{
    if (_carried)
        onDropped(event);
}

void ToolItem::doEventMoveEnded(TGTouchEvent* event)
{
    TGLayer::doEventMoveEnded(event);
    if (_carried)
        onDropped(event);
}

void ToolItem::onDropped(TGTouchEvent* event)
{
    // Cleared first, so that one carry ends in one drop even if both dropCarried and
    // doEventMoveEnded are called.
    _carried = false;
    ToolScrollView* picker = getToolScrollView();
    if (!picker)
        return;
    Model* model = picker->getModel();
    ModelState* state = picker->getNowModelState();
    if (model && model->getSelectHairFromModel()) {
        // A drop on a hair part: the button is hidden where it was let go and the state takes
        // over. Bringing it back is then up to the state, through sendToolBack.
        _collisonPos = getPosition();
        setVisible(false);
        model->cleanPreSelectHair();
        picker->hidePageToolView(false);
        if (state)
            state->onScrollItemCollisonEndedCallBack(this, event);
    } else {
        // A miss: flyBackIntoPage does not tell the state about the return, so the hook is called
        // here.
        if (state)
            state->onToolItemRestorePosition();
        picker->showPageToolView();
        setShadowSpVisiable(false);
        flyBackIntoPage();
    }
    // Ends the pause begun when the tool came out, for a hit and a miss alike.
    if (TGScrollLayer* pages = picker->getPageScrollLayer())
        pages->resumeScroll();
}

engine::ParticleSystem* ToolItem::getChildParticle() const
{
    if (_childParticle)
        return _childParticle;
    return dynamic_cast<engine::ParticleSystem*>(getChildByName(_toolKey + "_particle"));
}

void ToolItem::setChildParticleVisible(bool visible)
{
    if (engine::ParticleSystem* particle = getChildParticle())
        particle->setVisible(visible);
}

// The item's rgb must split into exactly three parts, or the old colour stays. "255,128,0" becomes
// about (1.0, 0.5, 0.0) with full alpha, and the same start and end colour keeps a particle from
// changing while it lives.
void ToolItem::setChildParticleColor(const std::string& dyeKey)
{
    engine::ParticleSystem* particle = getChildParticle();
    const ItemTemplate* item = ConfigDataTemplate<ItemTemplate>::Tem(dyeKey);
    if (!particle || !item || TGUtils::split(item->rgb, ",").size() != 3)
        return;
    const engine::Color3B rgb = item->getRgbColor();
    const engine::Color4F colour(rgb.r / 255.0f, rgb.g / 255.0f, rgb.b / 255.0f, 1.0f);
    particle->setStartColor(colour);
    particle->setEndColor(colour);
}

void ToolItem::_onClickFrameToolItem()
{
    stepPicture("bg_frame", 8, "game/p002_hair/bg_frame/frame%02i.png", "changeFrame");
}

void ToolItem::_onClickBackGroundToolItem()
{
    stepPicture("bg", 18, "game/p002_hair/bg/bg%03i.png", "changeBg");
}

// The format must take a single int and its result must fit in 96 characters, or snprintf cuts it
// short. The frame and the background use different throttle keys, so clicking one does not hold
// up the other.
void ToolItem::stepPicture(const char* pictureName, int count, const char* fileFormat, const char* throttleKey)
{
    constexpr int64_t kThrottleMs = 500;
    constexpr float kBounceStep = 0.2f;
    if (!TGUtils::canClick(throttleKey, kThrottleMs))
        return;
    PUtils::playItemBounceEffect(this, kBounceStep);
    Common::sound->play("Common:click");
    ToolScrollView* picker = getToolScrollView();
    Model* model = picker ? picker->getModel() : nullptr;
    TGSprite* picture = model ? model->getPicture(pictureName) : nullptr;
    if (!picture)
        return;
    // The user tag is the number shown; anything outside the range starts again at 1.
    const int shown = int(picture->getUserTag());
    // With 8 frames, 3 is followed by 4, while 8 goes back to 1, as does a tag of 0.
    const int next = shown >= 1 && shown < count ? shown + 1 : 1;
    char file[96];
    std::snprintf(file, sizeof file, fileFormat, next);
    picture->loadSpriteTexture(file, false, true);
    picture->setUserTag(float(next));
}
