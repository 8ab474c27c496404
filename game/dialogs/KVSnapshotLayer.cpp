/*
 * Shows a captured picture over a full-screen background, with a close button and a row of
 * buttons. The layer is built hidden; the snapShow calls capture a texture and pass it to show,
 * which swaps the picture, lays everything out and releases the controls at once or after the
 * camera effect. Presses go to the handler through report. hide leaves the layer in place, so it
 * can be shown again. _controlsEnabled is shared by showing, hiding and adding buttons.
 */
#include "game/dialogs/KVSnapshotLayer.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "game/dialogs/KVToolbar.h"
#include "game/platform/TGUtils.h"
#include "game/toolkit/TGButton.h"
#include "game/toolkit/TGSprite.h"

namespace {

constexpr float kRowGap = 40.0f;   // between the picture and the row's centres
constexpr float kRowHeight = 130.0f;
// Added on both sides of the picture when the frame is tested against the screen.
constexpr float kFrameMargin = 30.0f;

engine::Size visibleSize() { return engine::Director::getInstance().getVisibleSize(); }

} // namespace

KVSnapshotLayer* KVSnapshotLayer::create(ButtonHandler handler)
{
    return engine::finishCreate(new KVSnapshotLayer(), [&](KVSnapshotLayer* layer) { return layer->init(std::move(handler)); });
}

bool KVSnapshotLayer::init(ButtonHandler handler)
{
    if (!TGLayer::init())
        return false;
    _handler = std::move(handler);
    const engine::Size visible = visibleSize();
    setVisible(false);
    setCustomizeTouchRect(engine::Rect(0, 0, visible.width, visible.height), false);
    setClickAble(true);
    noClickMoveEffect();
    // While the layer is shown, touches must not reach what lies behind it; touchBegan turns them
    // down while it is hidden.
    setTouchSwallowsTouches(true);

    _background = TGSprite::create(kBackgroundFile);
    if (!_background)
        return false;
    const engine::Size bg = _background->getContentSize();
    _background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _background->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    // Stretched separately along each axis to cover the screen: a 512 by 512 picture on 1024 by
    // 768 gets the scales 2 and 1.5.
    _background->setScale(visible.width / bg.width, visible.height / bg.height);
    addChild(_background, 0);

    _backKey = KVToolbar::createBackKey([this] { hide(true); });
    if (!_backKey)
        return false;
    // Drawn beneath the background, which lies at 0.
    addChild(_backKey, -1);
    return true;
}

TGButton* KVSnapshotLayer::addButton(const std::string& picture, int tag, float scale, float x, float y,
                                     const std::string& selectedSuffix, const std::string& selectedFile,
                                     int touchPriority)
{
    TGButton* button = TGButton::create(picture);
    if (!button)
        return nullptr;
    button->setTag(tag);
    button->setScale(scale);
    // Has to follow setScale, so that the scale being saved is the requested one.
    button->saveCurrentScale();
    if (!selectedSuffix.empty() || !selectedFile.empty())
        button->setSelectedSpriteSuffix(selectedSuffix, selectedFile);
    button->setTouchSwallowsTouches(true);
    button->setTouchPriority(touchPriority);
    button->setOnClick([this](engine::Node* node, TGTouchEvent*) {
        if (node->getTag() == kTagClose)
            hide(true);
        else
            report(node);
    });
    // A button added while the controls are held back stays hidden and disabled until
    // setControlsEnabled releases them all.
    button->setEnabled(_controlsEnabled);
    button->setVisible(_controlsEnabled);
    addChild(button, 5);
    // The close button is kept out of the row, so it takes up none of the row's slots.
    if (tag == kTagClose)
        _close = button;
    else
        _row.push_back(button);
    // x and y are a shift from the place layOut works out, not a position on the screen.
    _offsets.push_back({button, engine::Vec2(x, y)});
    // One more button changes the slot of each button in the row, so a picture already present is
    // laid out again.
    if (_picture)
        layOut(_picture->getContentSize());
    return button;
}

void KVSnapshotLayer::snapShow(engine::Node* node, const engine::Rect& rect, bool withEffect, bool useViewScale)
{
    show(TGUtils::captureScreen(node, rect, !useViewScale), withEffect);
}

void KVSnapshotLayer::snapShow(engine::Node* node, bool withEffect, bool useViewScale)
{
    snapShow(node, engine::Rect(), withEffect, useViewScale);
}

void KVSnapshotLayer::snapShow(const std::string& pictureFile, bool withEffect)
{
    show(TGUtils::captureScreenFromFile(pictureFile), withEffect);
}

void KVSnapshotLayer::show(engine::Texture* texture, bool withEffect)
{
    // layOut divides by the picture's size, so an empty texture is turned away here. The layer
    // then keeps its former state.
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) {
        engine::Log::warn("TGUtils", "snapshot has no picture to show");
        return;
    }
    if (_picture)
        _picture->removeFromParent();
    _picture = TGSprite::createWithTexture(texture);
    if (!_picture)
        return;
    _picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(_picture, 2);
    // Undoes a shrink left by an earlier picture; layOut sets the layer's scale only when the new
    // frame is too big.
    setScale(1.0f);
    layOut(texture->getContentSize());
    setVisible(true);
    setControlsEnabled(false);
    if (withEffect)
        playCameraEffect();
    else
        setControlsEnabled(true);
}

// The picture fills its share of the screen's short side, the close button sits on its upper
// right corner and the row is spread evenly below it.
void KVSnapshotLayer::layOut(const engine::Size& pictureSize)
{
    const engine::Size visible = visibleSize();
    const bool landscape = visible.width > visible.height;
    float scale = landscape ? visible.height * kLandscapePictureShare / pictureSize.height
                            : visible.width * kPortraitPictureShare / pictureSize.width;
    // A picture that would leave no room for the row is made smaller.
    const float room = visible.height - 2 * kRowHeight;
    // On a screen 640 high the room is 640 - 260 = 380, so a picture 800 high is scaled to 0.475
    // at most.
    scale = std::min(scale, room / pictureSize.height);
    _picture->setScale(scale);
    const engine::Size shown = pictureSize * scale;
    // Lifted by half the row's height to leave space below: 320 + 65 = 385 on a screen 640 high.
    const engine::Vec2 centre(visible.width / 2, visible.height / 2 + kRowHeight / 2);
    _picture->setPosition(centre);

    auto offsetOf = [this](const TGButton* button) {
        for (const Offset& o : _offsets)
            if (o.button == button)
                return o.offset;
        return engine::Vec2();
    };
    if (_close)
        _close->setPosition(engine::Vec2(centre.x + shown.width / 2, centre.y + shown.height / 2) + offsetOf(_close));
    // With the centre at 385 and a picture shown 380 high, the row's centre is 385 - 190 - 40 - 65
    // = 90.
    const float rowY = centre.y - shown.height / 2 - kRowGap - kRowHeight / 2;
    for (size_t i = 0; i < _row.size(); ++i) {
        // Each button sits in the middle of an equal share of the picture's width: three buttons
        // under 600 stand 100, 300 and 500 from its left edge.
        const float x = centre.x - shown.width / 2 + shown.width * (float(i) + 0.5f) / float(_row.size());
        _row[i]->setPosition(engine::Vec2(x, rowY) + offsetOf(_row[i]));
    }

    // The whole frame shrinks when it would stick out of the screen.
    const float frameHeight = shown.height + 2 * kFrameMargin + kRowGap + kRowHeight;
    const float frameWidth = shown.width + 2 * kFrameMargin;
    // A picture shown 940 wide needs 1000 with its margins; on a screen 960 wide that gives a fit
    // of 0.96.
    const float fit = std::min({1.0f, visible.width / frameWidth, visible.height / frameHeight});
    if (fit < 1.0f) {
        // Scaling works around the anchor, so the layer is first given the screen's size and a
        // centred anchor; it then shrinks towards the middle, not into a corner.
        setIgnoreAnchorPointForPosition(false);
        setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        setContentSize(visible);
        setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
        setScale(fit);
    }
}

void KVSnapshotLayer::setControlsEnabled(bool enabled)
{
    _controlsEnabled = enabled;
    // _offsets holds the close button as well as the row, so one pass reaches them all.
    for (const Offset& o : _offsets) {
        o.button->setEnabled(enabled);
        o.button->setVisible(enabled);
    }
}

void KVSnapshotLayer::playCameraEffect()
{
    if (!_effect) {
        _effect = TGSprite::create(kEffectFile);
        if (!_effect) {
            // Without the effect no delayed call would follow, so the controls are released here;
            // otherwise the player would be left without buttons.
            setControlsEnabled(true);
            return;
        }
        addChild(_effect, kEffectZOrder);
    }
    const engine::Size visible = visibleSize();
    // The sprite is reused. An old fade must not hide it in mid-run, and the opacity has to be
    // restored because the last fade ended at 0.
    _effect->stopAllActions();
    // The layer itself may be scaled down, so the screen's centre is converted into its own
    // coordinates.
    _effect->setPosition(convertToNodeSpace(engine::Vec2(visible.width / 2, visible.height / 2)));
    _effect->setScale(kEffectScale);
    _effect->setOpacity(255);
    _effect->setVisible(true);
    _effect->runAction(engine::Sequence::create(engine::FadeOut::create(kEffectFade), engine::Hide::create()));
    // Runs on the layer, not on the effect sprite, so that hide can cancel it with stopAllActions.
    runAction(engine::Sequence::create(engine::DelayTime::create(kControlsDelay),
                                       engine::CallFunc::create([this] { setControlsEnabled(true); })));
}

void KVSnapshotLayer::hide(bool report)
{
    // A second call on a hidden layer stops here, so one closing is reported once.
    if (!isVisible())
        return;
    // Cancels a pending release of the controls, which would otherwise switch the buttons on after
    // the layer was hidden.
    stopAllActions();
    setVisible(false);
    setControlsEnabled(false);
    // Comes last, so the handler finds the layer already hidden and may show it again. The
    // parameter hides the method of the same name, hence this->; without a close button nothing is
    // reported.
    if (report && _close)
        this->report(_close);
}

void KVSnapshotLayer::report(engine::Node* button)
{
    if (_handler)
        _handler(button, nullptr);
}

bool KVSnapshotLayer::touchBegan(engine::Touch* touch, engine::Event* event)
{
    // Declining touches here keeps the hidden layer, which covers the whole screen, from
    // swallowing them.
    if (!isVisible())
        return false;
    return TGBase::touchBegan(touch, event);
}
