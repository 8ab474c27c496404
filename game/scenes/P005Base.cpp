/*
 * Builds the parts that the styling scenes share and takes care of the reminder, the snapshot and
 * the photo. init makes the model, picker and done button; any of them may be null afterwards, and
 * later methods check for that. The picker's file comes from the virtual getToolJson, so a derived
 * class must have its level ready before calling this init. The reminder started by startGame runs
 * until onClickCompleted stops it by tag. savePhotoFrame draws the model through visitModel into a
 * separate render target.
 */
#include "game/scenes/P005Base.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/AffineTransform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTarget.h"
#include "game/data/Common.h"
#include "game/data/FontsSingle.h"
#include "game/platform/TGUtils.h"
#include "game/salon/Model.h"
#include "game/salon/ToolScrollView.h"
#include "game/scenes/PLoader.h"
#include "game/scenes/PUtils.h"
#include "game/scenes/SceneGlobals.h"
#include "game/toolkit/TGScrollLayer.h"
#include "game/toolkit/TGSprite.h"

namespace {

const PLoader s_loader(GameNumberBase, &P005Base::createSceneNode, nullptr);

} // namespace

// The number is copied out, so the pointer need only be valid during the call. A void pointer
// carries no type: the sender must really pass an int.
int P005Base::levelFromData(void* data, int fallback) { return data ? *static_cast<const int*>(data) : fallback; }

float P005Base::hintSeconds(float distance)
{
    // A distance of 1200 takes 1200 / 800 = 1.5 s; 200 would give 0.25 and is raised to 0.5, 4000
    // would give 5 and is held at 2. The sign doesn't matter.
    return std::clamp(std::fabs(distance) / kHintSpeed, kHintMinSeconds, kHintMaxSeconds);
}

bool P005Base::init()
{
    if (!PBase::init())
        return false;
    // The chair's own background covers the design height; a taller screen sees the room.
    addBackdrop(kBackdropFile, kBackdropZOrder);
    model = Model::createWithSkin(ModelSkinOne);
    if (model) {
        model->setName("model");
        model->setPosition(winSize.width / 2.0f, winSize.height / 2.0f);
        model->setScale(TO_SCALE_WIDTH);
        addChild(model, kModelZOrder);
    }
    toolScrollView = ToolScrollView::create(getToolJson());
    if (toolScrollView) {
        toolScrollView->setName("toolScrollView");
        toolScrollView->setPosition(winSize.width / 2.0f, 0.0f);
        addChild(toolScrollView, kPickerZOrder);
        if (model)
            toolScrollView->Attach(model);
        toolScrollView->setSnapshotCallback([this] { showSnapshot(nullptr); });
    }
    doneButton = TGSprite::create(kDoneFile);
    if (doneButton) {
        doneButton->setName("done");
        doneButton->setAnchorPoint(engine::Vec2(1.0f, 1.0f));
        doneButton->setPosition(winSize.width - 5.0f, winSize.height - 13.0f);
        doneButton->setOnClick([this](engine::Node* node, TGTouchEvent* event) { onClickCompleted(node, event); });
        menuLayer->addChild(doneButton);
        FontsSingle::getInstance()->initLabelIntoCenterNode(doneButton, "fid_button_done", engine::Vec2());
    }
    return true;
}

void P005Base::startGame()
{
    // Calling startGame again replaces the reminder instead of adding a second one.
    stopActionByTag(kTipActionTag);
    auto* reminder = engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(kTipSeconds), engine::CallFunc::create([] { Common::sound->play("P003:tip04"); })));
    reminder->setTag(kTipActionTag);
    runAction(reminder);
}

bool P005Base::isTipRepeating() const { return getActionByTag(kTipActionTag) != nullptr; }

void P005Base::setToolsShown(bool shown)
{
    if (toolScrollView)
        toolScrollView->setVisible(shown);
    if (doneButton)
        doneButton->setVisible(shown);
}

void P005Base::onSnapshotBefore()
{
    PBase::onSnapshotBefore();
    setToolsShown(false);
}

void P005Base::onSnapshotClosed()
{
    PBase::onSnapshotClosed();
    setToolsShown(true);
}

void P005Base::onClickCompleted(engine::Node*, TGTouchEvent*)
{
    Common::sound->play("Common:button");
    stopActionByTag(kTipActionTag);
    PUtils::playParticelFromNodeCenter("done.plist", this, kDoneParticleZOrder, -1);
    // Only the picker goes; setToolsShown(false) would take the done button away as well.
    if (toolScrollView)
        toolScrollView->setVisible(false);
}

void P005Base::showLastToolPage()
{
    if (TGScrollLayer* pages = toolScrollView ? toolScrollView->getPageScrollLayer() : nullptr)
        pages->showLast(false, false);
}

void P005Base::runPageScrollAction()
{
    TGScrollLayer* pages = toolScrollView ? toolScrollView->getPageScrollLayer() : nullptr;
    if (!pages)
        return;
    // The layer's maximum position is where its first page shows. From x = -1200 with a maximum of
    // 0, the distance is 1200 and the move lasts 1.5 s.
    const engine::Vec2 target(pages->getMaxPosition(), pages->getPositionY());
    const float seconds = hintSeconds(target.x - pages->getPositionX());
    // Paused so that dragging doesn't compete with the move; the closing callback must resume it,
    // or the pages would stay stuck.
    pages->pauseScroll();
    // Every page passes by on the way back, so every page shows until the first one is reached.
    toolScrollView->showOnlyCurrentPage(false);
    ToolScrollView* picker = toolScrollView;
    pages->runAction(engine::Sequence::create(
        engine::DelayTime::create(kHintDelay), engine::EaseOut::create(engine::MoveTo::create(seconds, target), 1.0f),
        engine::CallFunc::create([pages, picker] {
            pages->resumeScroll();
            pages->showPage(0, false, false);
            picker->showOnlyCurrentPage(true);
        })));
}

void P005Base::visitModel()
{
    if (!model)
        return;
    // The model is borrowed from the screen: it is moved to the photo's middle (384, 681.5), drawn
    // with an identity parent transform, and put back so the scene looks unchanged.
    const engine::Vec2 position = model->getPosition();
    model->setPosition(kPhotoWidth / 2.0f, kPhotoHeight / 2.0f);
    model->visit(engine::Renderer::getInstance(), engine::AffineTransform::identity(), engine::kVisitTransformDirty);
    model->setPosition(position);
}

std::string P005Base::savePhotoFrame()
{
    engine::RenderTarget* target = engine::RenderTarget::create(int(kPhotoWidth), int(kPhotoHeight));
    if (!target)
        return "";
    target->setScale(TO_SCALE_WIDTH);
    // Clearing to zero alpha leaves the area around the customer transparent. The drawing has to
    // happen between this call and end().
    target->beginWithClear(0, 0, 0, 0);
    visitModel();
    target->end();
    std::string folder = TGUtils::getTemporaryFolderPath();
    if (folder.empty())
        folder = TGUtils::getWritableFolderPath(); // no device side: keep it in our own folder
    if (folder.back() != '/')
        folder += '/';
    const std::string path = folder + kPhotoFrameFile;
    // An empty result means failure, either here or when no render target could be made. The file
    // name is fixed, so saves into the same folder share one path.
    return target->saveToFile(path) ? path : "";
}
