/*
 * Builds a modal photo frame from a layout file and runs its animations. Both snapShow forms end
 * in create, whose init empties the placeholder, fits the picture, reshapes the frame, undoes that
 * stretch on the buttons and then measures the result; the order matters because later steps read
 * scales set by earlier ones. doShowAnimation chains flash, mask and entrance through playThen,
 * and doCloseAnimation ends in removal or hiding. Row buttons call the stored handler directly,
 * while the close sprite goes through KVModalDialog::close and is reported from doEventClosed.
 */
#include "game/dialogs/KVSnapshotLayerJson.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/media/Label.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/dialogs/KVDialogLayout.h"
#include "game/layout/TGLayerJson.h"
#include "game/platform/TGUtils.h"
#include "game/toolkit/TGSprite.h"

namespace {

// Shared by the delayed steps of playThen, so that doShowAnimation can cancel one that is still
// waiting.
constexpr int kAnimationStepTag = 9683;

} // namespace

KVSnapshotLayerJson* KVSnapshotLayerJson::create(const std::string& layoutFile, engine::Texture* texture)
{
    return engine::finishCreate(new KVSnapshotLayerJson(),
                                [&](KVSnapshotLayerJson* layer) { return layer->init(layoutFile, texture); });
}

KVSnapshotLayerJson* KVSnapshotLayerJson::snapShow(const std::string& layoutFile, engine::Texture* texture,
                                                   engine::Node* parent, int z)
{
    // Without a parent and without a running scene no layer is created at all, and the caller gets
    // null.
    if (!parent)
        parent = engine::Director::getInstance().getRunningScene();
    KVSnapshotLayerJson* layer = parent ? create(layoutFile, texture) : nullptr;
    if (!layer)
        return nullptr;
    parent->addChild(layer, z);
    layer->show(int(KVModalDialogAnimationType::Zoom));
    return layer;
}

KVSnapshotLayerJson* KVSnapshotLayerJson::snapShow(const std::string& layoutFile, const std::string& pictureFile,
                                                   engine::Node* parent, int z)
{
    engine::Texture* texture = TGUtils::captureScreenFromFile(pictureFile);
    if (!texture) {
        engine::Log::warn("TGUtils", "snapshot picture %s could not be read", TGUtils::printableForLog(pictureFile).c_str());
        return nullptr;
    }
    return snapShow(layoutFile, texture, parent, z);
}

bool KVSnapshotLayerJson::init(const std::string& layoutFile, engine::Texture* texture)
{
    // The picture's size becomes a divisor below, so an empty texture is refused before the layout
    // is read.
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0)
        return false;
    // The local reference keeps the layout alive until init returns, also on the early exits.
    engine::RefPtr<TGLayerJson> layout(KVDialogLayout::read(layoutFile));
    if (!layout)
        return false;
    engine::Node* pic = layout->getSubNode(kPicName);
    engine::Node* mainLayer = layout->getSubNode(kMainLayerName);
    engine::Node* bg = layout->getSubNode(kBackgroundName);
    if (!pic || !mainLayer || !bg) {
        engine::Log::warn("TGUtils", "snapshot layout %s lacks \"pic\", \"mainLayer\" or \"bg\"",
                          TGUtils::printableForLog(layoutFile).c_str());
        return false;
    }
    // Set before the placeholder is emptied, because dropFromLayout looks names up through this
    // pointer.
    _layoutJson = layout.get();
    const engine::Size win = engine::Director::getInstance().getWinSize();
    layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Without this the position would not refer to the anchor, and the layout would not sit
    // centred in the window.
    layout->setIgnoreAnchorPointForPosition(false);
    layout->setOpacity(255);
    layout->setPosition(engine::Vec2(win.width / 2, win.height / 2));

    // The picture fills the placeholder exactly.
    const std::vector<engine::Node*> placeholder(pic->getChildren().begin(), pic->getChildren().end());
    // The loop runs over a copy of the child list, since dropFromLayout takes each child out of
    // the real one.
    for (engine::Node* child : placeholder)
        dropFromLayout(child);
    _pictureSprite = TGSprite::createWithTexture(texture);
    if (!_pictureSprite)
        return false;
    _pictureSprite->setAnchorPoint(engine::Vec2(0, 0));
    // With blending off, the alpha stored in a captured picture does not let the frame behind it
    // show through.
    _pictureSprite->setBlendFunc(engine::BlendFunc::DISABLE);
    _pictureSprite->setOpacityModifyRGB(true);
    const engine::Size picSize = pic->getContentSize();
    const engine::Size texSize = texture->getContentSize();
    _pictureSprite->setScale(picSize.width / texSize.width, picSize.height / texSize.height);

    // The frame takes the picture's shape; its buttons keep their look.
    const float sx0 = mainLayer->getScaleX(), sy0 = mainLayer->getScaleY();
    const float px = _pictureSprite->getScaleX(), py = _pictureSprite->getScaleY();
    // The picture was squeezed into the placeholder, so the frame is stretched to restore its
    // shape. A placeholder of 400x300 and a texture of 800x400 give px 0.5 and py 0.75; scale x
    // becomes 1.5, and the picture shows as 600x300, which is 2:1 like the texture.
    if (picSize.width > picSize.height)
        mainLayer->setScaleX(py / px);
    else
        mainLayer->setScaleY(px / py);
    // The inverse of the stretch: a frame going from 1 to 1.5 gives rx 0.667, and 1.5 * 0.667
    // leaves a button at its old width.
    const float rx = sx0 / mainLayer->getScaleX(), ry = sy0 / mainLayer->getScaleY();
    if (TGSprite* close = layout->getSubSprite(kCloseName)) {
        close->setScale(close->getScaleX() * rx, close->getScaleY() * ry);
        close->setTag(kTagClose);
        // The click only starts the close; the handler hears of it from doEventClosed, so a tap is
        // not reported twice.
        close->setOnClick([this](engine::Node*, TGTouchEvent*) { KVModalDialog::close(-1); });
    }
    forEachButton([&](engine::Node* node, TGBase*) { node->setScale(node->getScaleX() * rx, node->getScaleY() * ry); });
    pic->addChild(_pictureSprite);

    // A frame bigger than the screen shrinks until it fits both ways.
    const engine::Rect frame = TGUtils::calculateAABBInWorld(bg);
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    float fit = 1.0f;
    if (frame.size.width > visible.width)
        fit = visible.width / frame.size.width;
    // The height is tested after the width's shrink. A 1200x900 frame on a 960x640 screen first
    // gets 0.8, but 720 is still too high, so 640 / 900 = 0.711 wins and the width becomes 853.
    if (frame.size.height * fit > visible.height)
        fit = visible.height / frame.size.height;
    mainLayer->setScale(mainLayer->getScaleX() * fit, mainLayer->getScaleY() * fit);

    return KVModalDialog::init(layout.get(), true);
}

void KVSnapshotLayerJson::dropFromLayout(engine::Node* node)
{
    // Held here because leaving the name table and the parent may drop the last references to the
    // node.
    engine::RefPtr<engine::Node> keep(node);
    const std::vector<engine::Node*> children(node->getChildren().begin(), node->getChildren().end());
    for (engine::Node* child : children)
        dropFromLayout(child);
    // Nodes without a name have no key and only leave the tree.
    if (const std::string* key = _layoutJson->getSubKeyByNode(node))
        _layoutJson->removeSubNode(*key);
    node->removeFromParent();
}

template <typename Fn>
void KVSnapshotLayerJson::forEachButton(Fn&& fn) const
{
    // The callback must not add or remove named nodes, as the walk goes by index into the live
    // table.
    for (int i = 0; i < _layoutJson->getSubNodeCount(); ++i) {
        const std::string* key = _layoutJson->getSubKeyByIndex(i);
        engine::Node* node = _layoutJson->getSubNodeByIndex(i);
        if (!key || !node || !TGUtils::startWith(*key, kButtonPrefix))
            continue;
        if (TGBase* base = TGBase::convertToTGBase(node))
            fn(node, base);
    }
}

void KVSnapshotLayerJson::setOnButtonClick(ButtonHandler handler)
{
    _buttonHandler = std::move(handler);
    forEachButton([this](engine::Node* node, TGBase* base) {
        // A label hanging out of the button is part of it.
        if (!node->getChildren().empty()) {
            // Both rectangles are in the button's own space. A button spanning x 0 to 100 with a
            // label from -20 to 60 gets a touch area from -20 to 100. Only the first child is
            // considered.
            const engine::Rect own = base->getContentRectInNode();
            const engine::Rect child = node->getChildren().front()->getBoundingBox();
            const float minX = std::min(own.getMinX(), child.getMinX()), minY = std::min(own.getMinY(), child.getMinY());
            const float maxX = std::max(own.getMaxX(), child.getMaxX()), maxY = std::max(own.getMaxY(), child.getMaxY());
            base->setCustomizeTouchRect(engine::Rect(minX, minY, maxX - minX, maxY - minY), true);
        }
        base->setEffectOpacity(kButtonPressedOpacity);
        // The handler is looked up at click time, so a later setOnButtonClick also takes effect
        // for clicks already wired.
        base->setOnClick([this](engine::Node* clicked, TGTouchEvent* event) {
            if (_buttonHandler)
                _buttonHandler(clicked, event);
        });
    });
}

void KVSnapshotLayerJson::setButtonLabelString(const std::string& labelName, const std::string& text)
{
    if (engine::Label* label = _layoutJson->getSubLabel(labelName))
        label->setString(text);
}

void KVSnapshotLayerJson::playThen(const char* animation, std::function<void()> then)
{
    _layoutJson->playAnimation(animation, true, false);
    const float seconds = _layoutJson->getAnimationDuration(animation);
    // The wait runs on the dialog itself, not on the layout, and its length is the animation's own
    // duration.
    engine::Action* step = engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(then)));
    step->setTag(kAnimationStepTag);
    runAction(step);
}

void KVSnapshotLayerJson::doShowAnimation(int)
{
    _layoutJson->setVisible(true);
    // A step left from an earlier run, such as the hiding at the end of a close, would otherwise
    // fire into the new opening.
    stopActionByTag(kAnimationStepTag);
    playThen(kFlashAnimation, [this] {
        // The mask darkens with the frame's arrival, not with the flash.
        setMaskDuration(_layoutJson->getAnimationDuration(kShowAnimation));
        // The qualified call is needed: this class overrides doShowMaskLayer with an empty body,
        // so the base cannot darken the screen before the flash is over.
        KVModalDialog::doShowMaskLayer();
        playThen(kShowAnimation, [this] { onDialogShown(); });
    });
}

void KVSnapshotLayerJson::doHideMaskLayer()
{
    setMaskDuration(_layoutJson->getAnimationDuration(kCloseAnimation));
    KVModalDialog::doHideMaskLayer();
}

void KVSnapshotLayerJson::doCloseAnimation(int)
{
    playThen(kCloseAnimation, [this] {
        // Removal waits kRemoveDelay longer and takes the whole dialog away; otherwise only the
        // layout is hidden, and doShowAnimation makes it visible again.
        if (isRemoveOnClose())
            runAction(engine::Sequence::create(engine::DelayTime::create(kRemoveDelay), engine::RemoveSelf::create()));
        else
            _layoutJson->setVisible(false);
    });
}

void KVSnapshotLayerJson::doEventClosed()
{
    KVModalDialog::doEventClosed();
    // The event is null here, even after a tap, so a handler must not rely on it for the close
    // sprite.
    if (TGSprite* close = _layoutJson->getSubSprite(kCloseName))
        if (_buttonHandler)
            _buttonHandler(close, nullptr);
}
