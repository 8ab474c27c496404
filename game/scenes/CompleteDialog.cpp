/*
 * Turns the end of a styling level into its result dialog. showDialog builds the dialog completely
 * through init before adding it to the scene: the photo is taken, the stars are counted and
 * stored, and the buttons are wired while nothing shows yet. When the dialog is up, onDialogShown
 * starts the sounds and the first star, and each star's action sequence starts the next one.
 * starNum ties these steps together: initLevelStar sets it, and the text, the sounds and the star
 * chain read it afterwards.
 */
#include "game/scenes/CompleteDialog.h"

#include <cstdio>
#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/base/AffineTransform.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/media/Label.h"
#include "engine/platform/Settings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Sprite.h"
#include "game/data/Common.h"
#include "game/data/FontsSingle.h"
#include "game/data/LevelTemplate.h"
#include "game/layout/TGLayerJson.h"
#include "game/platform/TGUtils.h"
#include "game/salon/Model.h"
#include "game/salon/ModelTargetPicture.h"
#include "game/scenes/CompleteDialogResult.h"
#include "game/scenes/Loading.h"
#include "game/scenes/P004Copy.h"
#include "game/scenes/PUtils.h"
#include "game/scenes/SceneGlobals.h"
#include "game/toolkit/TGSprite.h"

namespace {

// The format must take exactly one int. Text beyond 63 characters is cut off by snprintf rather
// than overrunning the buffer.
std::string numbered(const char* format, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// The level each retry hands the styling scene; it must outlive the dialog.
int s_retryLevel[CompleteDialog::kLevels + 1];

} // namespace

// Negative counts share the voice of zero stars, and counts above three share that of three.
std::string CompleteDialog::resultVoice(int stars)
{
    if (stars <= 0)
        return "P003:result00";
    if (stars == 1)
        return "P003:result01";
    if (stars == 2)
        return "P003:result02";
    return "P003:result03";
}

// The dialog goes into the scene only after init succeeds, so a failed one is simply left to the
// autorelease pool.
CompleteDialog* CompleteDialog::showDialog(engine::Node* scene)
{
    auto* copy = dynamic_cast<P004Copy*>(scene);
    if (!copy)
        return nullptr;
    auto* dialog = new CompleteDialog();
    dialog->autorelease();
    if (!dialog->init(copy))
        return nullptr;
    dialog->setName("completeDialog");
    copy->addChild(dialog, kZOrder);
    dialog->show(2);
    return dialog;
}

// The record is looked up by name, "Level7" for level 7, and the customer's match count is rated
// against the record's own compareCount. A wrong scene, a missing model or a missing record all
// give 0, which the rest of the dialog treats as a lost level.
int CompleteDialog::getStarNumber(engine::Node* scene)
{
    auto* copy = dynamic_cast<P004Copy*>(scene);
    Model* model = copy ? copy->getModel() : nullptr;
    if (!model)
        return 0;
    const LevelTemplate* record = ConfigDataTemplate<LevelTemplate>::Tem(numbered("Level%i", copy->getLevelIndex()));
    if (!record)
        return 0;
    return Model::getStarNumber(model->getCompareCount(*record), record->compareCount);
}

// A replay can only raise the stored stars. With the front level at 5, winning level 5 marks
// new_level6 and moves the front to 6, while winning level 3 again leaves the front alone. A loss
// returns before anything is written.
void CompleteDialog::storeProgress(int level, int stars)
{
    if (stars <= 0)
        return;
    if (PUtils::getGameLevelStar(level) < stars)
        PUtils::setGameLevelStar(level, stars);
    engine::Settings& settings = engine::Settings::getInstance();
    // The last level has no successor, so at most level 17 opens another one. The new_level flag
    // stays set until the level list has played its effect for that level and clears it.
    if (level <= kLevels - 1 && level >= settings.getIntegerForKey("nowGameLevel", 1)) {
        settings.setBoolForKey(numbered("new_level%i", level + 1), true);
        settings.flush();
        settings.setIntegerForKey("nowGameLevel", level + 1);
        settings.flush();
    }
}

bool CompleteDialog::init(P004Copy* scene)
{
    if (!scene || !FBModalDialog::init(kLayoutFile))
        return false;
    level = scene->getLevelIndex();
    TGLayerJson* layout = getLayerJson();
    if (!layout)
        return false;
    // The layout's own node is replaced only once the level's picture has loaded; otherwise the
    // placeholder stays.
    if (layout->getSubNode("target_photo"))
        if (TGSprite* picture = TGSprite::create(numbered("game/p002_hair/target/target%02i.png", level)))
            layout->replaceSubNode("target_photo", picture, true);
    if (auto* current = dynamic_cast<engine::Sprite*>(layout->getSubNode("current_photo")))
        initCurrentPhotoTexture(scene, current);
    // This must come before the text below, which chooses between win and lose by starNum.
    initLevelStar(scene);
    initButtons();
    if (engine::Label* text = layout->getSubLabel("lose_text"))
        text->setString(FontsSingle::getInstance()->getValueFromFontsTemplate(starNum > 0 ? "fid_p002_win"
                                                                                          : "fid_p002_lose"));
    return true;
}

void CompleteDialog::initButtons()
{
    TGLayerJson* layout = getLayerJson();
    // Both buttons disable the dialog before they switch scenes, so a second tap during the switch
    // stops at isEnabled.
    layout->setSubNodeOnClick("exit", [this](engine::Node*, TGTouchEvent*) {
        if (!isEnabled())
            return;
        Common::sound->play("Common:button");
        setEnabled(false, true);
        Loading::gotoScene(GameNumberMain, nullptr);
    });
    layout->setSubNodeOnClick("retry", [this](engine::Node*, TGTouchEvent*) {
        if (!isEnabled())
            return;
        Common::sound->play("Common:button");
        setEnabled(false, true);
        // The scene switch receives a pointer, so the number goes into the static array. A level
        // from 0 to 18 uses the slot of its own number; any other value is kept in slot 0 but is
        // still passed on unchanged.
        const int slot = level >= 0 && level <= kLevels ? level : 0;
        s_retryLevel[slot] = level;
        Loading::gotoScene(GameNumberCopy, &s_retryLevel[slot]);
    });
}

// The index -1 is only a filler, since renderTexture uses the index for "target_photo" alone.
void CompleteDialog::initCurrentPhotoTexture(P004Copy* scene, engine::Sprite* sprite)
{
    renderTexture(scene->getModel(), sprite, "current_photo", -1);
}

// A node that the layout lacks is skipped, so the decorations are optional.
void CompleteDialog::setOptionalVisible(const char* name, bool visible)
{
    if (engine::Node* node = getLayerJson()->getSubNode(name))
        node->setVisible(visible);
}

// Counts the stars once and keeps the number, so that the visible stars, the stored progress and
// the published last result agree. With two stars, star01 and star02 show and star03 is hidden.
void CompleteDialog::initLevelStar(P004Copy* scene)
{
    starNum = getStarNumber(scene);
    for (int i = 1; i <= 3; ++i)
        setOptionalVisible(numbered("star%02i", i).c_str(), i <= starNum);
    storeProgress(level, starNum);
    for (const char* name : {"win01", "win02", "win_icon"})
        setOptionalVisible(name, starNum > 0);
    CompleteDialogResult::setLast(level, starNum);
}

// Everything still playing is stopped first, so the cheer and the result voice start on silence.
// The voice also plays for zero stars; the cheer and the star chain need at least one.
void CompleteDialog::onDialogShown()
{
    FBModalDialog::onDialogShown();
    Common::sound->stopAllExcept({});
    TGUtils::stopAllEffect();
    if (starNum > 0) {
        Common::sound->play("Common:cheer");
        if (auto* first = dynamic_cast<engine::Sprite*>(getLayerJson()->getSubNode("star01")))
            playStarSpriteAni(first);
    }
    Common::sound->play(resultVoice(starNum));
}

void CompleteDialog::playStarSpriteAni(engine::Sprite* sprite)
{
    ++starsPopped;
    engine::RefPtr<CompleteDialog> self(this);
    sprite->setVisible(true);
    sprite->runAction(engine::Sequence::create(
        engine::EaseBounceOut::create(engine::ScaleTo::create(0.3f, 1.8f)), engine::DelayTime::create(0.1f),
        engine::Spawn::create(engine::ScaleTo::create(0.25f, 1.0f), engine::RotateBy::create(0.25f, 360.0f),
                              engine::CallFuncN::create([self](engine::Node* star) { self->onPlayParticle(star); })),
        engine::DelayTime::create(0.15f),
        engine::CallFuncN::create([self](engine::Node* star) { self->onPlayStarEnded(star); })));
}

void CompleteDialog::onPlayParticle(engine::Node* node)
{
    Common::sound->play("Common:star");
    PUtils::playParticelFromNodeCenter("star.plist", node, kParticleZOrder);
}

// The star's number is read from its name after the four letters "star", so the layout names drive
// the chain. With three stars, star01 gives 1 and starts star02, star02 starts star03, and there 3
// >= 3 ends it. A name without a number gives 0 and also stops.
void CompleteDialog::onPlayStarEnded(engine::Node* node)
{
    TGLayerJson* layout = getLayerJson();
    const std::string& key = node->getName();
    const int number = key.size() > 4 ? std::atoi(key.c_str() + 4) : 0;
    if (number <= 0 || number >= starNum)
        return;
    if (auto* next = dynamic_cast<engine::Sprite*>(layout->getSubNode(numbered("star%02i", number + 1))))
        playStarSpriteAni(next);
}

// Draws the node at the given point and at kPhotoScale into whatever target is current, then
// restores its position and scale, so the node on the stage is unchanged afterwards.
void CompleteDialog::visitNode(engine::Node* node, const engine::Vec2& point)
{
    const engine::Vec2 position = node->getPosition();
    const float scaleX = node->getScaleX(), scaleY = node->getScaleY();
    node->setPosition(point);
    node->setScale(kPhotoScale);
    node->visit(engine::Renderer::getInstance(), engine::AffineTransform::identity(), engine::kVisitTransformDirty);
    node->setPosition(position);
    node->setScale(scaleX, scaleY);
}

// The model may be the live customer on the stage, so her position, scale and frame visibility are
// changed only for the drawing and put back right after it. All checks that can give up early come
// before the first change.
void CompleteDialog::renderTexture(Model* model, engine::Sprite* sprite, const std::string& name, int index)
{
    TGLayerJson* layout = getLayerJson();
    if (!model || !sprite || !layout)
        return;
    const engine::Size size = sprite->getContentSize();
    const int width = int(size.width), height = int(size.height);
    engine::RenderTarget* target = engine::RenderTarget::create(width, height);
    if (!target) {
        engine::Log::debug("TGUtils", "CompleteDialog: no picture of %i x %i for %s", width, height, name.c_str());
        return;
    }
    // The photo frames the customer as the target pictures do, so the two sit side by side
    // alike: from the crown of her headwear to below her shoulders, without the salon frame.
    TGSprite* frame = model->getPicture("bg_frame");
    const bool frameShown = frame && frame->isVisible();
    if (frame)
        frame->setVisible(false);
    // Only the width sets the scale: a sprite half as wide as ModelTargetPicture::kWidth draws the
    // model at half of kScale. The height therefore decides how much is seen, not how the model is
    // stretched.
    const float scale = ModelTargetPicture::kScale * float(width) / float(ModelTargetPicture::kWidth);
    const engine::Vec2 position = model->getPosition();
    const float scaleX = model->getScaleX(), scaleY = model->getScaleY();
    // The offsets from the model's middle to kLeft and kBottom are multiplied by the same scale,
    // so the framing stays the same at every picture size.
    model->setPosition((Model::kWidth / 2.0f - ModelTargetPicture::kLeft) * scale,
                       (Model::kHeight / 2.0f - ModelTargetPicture::kBottom) * scale);
    model->setScale(scale);
    // Clearing to transparent leaves the area around the model see-through in the photo.
    target->beginWithClear(0, 0, 0, 0);
    model->visit(engine::Renderer::getInstance(), engine::AffineTransform::identity(), engine::kVisitTransformDirty);
    target->end();
    model->setPosition(position);
    model->setScale(scaleX, scaleY);
    if (frame)
        frame->setVisible(frameShown);

    if (name == "target_photo")
        target->saveToFile(numbered("target%02i.png", index));
    TGSprite* photo = TGSprite::createWithTexture(target->getTexture(), name);
    if (!photo)
        return;
    layout->replaceSubNode(name, photo, true);
    // A render target's texture is upside down when used as a sprite, so the vertical scale is
    // negated. Doing it after the replacement keeps the size of whatever scale the photo has by
    // then.
    photo->setScaleY(-photo->getScaleY());
    // Drawing onto a transparent target leaves colours already multiplied by alpha; ordinary
    // blending would multiply them again and darken soft edges.
    photo->setBlendFunc(engine::BlendFunc::ALPHA_PREMULTIPLIED);
}

// The look is built on a separate model that is held only for this call, so the customer on the
// stage is not touched. The scale set here gives way to the photo's own scale while renderTexture
// draws.
void CompleteDialog::initTargetPhotoTexture(P004Copy* scene, engine::Sprite* sprite)
{
    const engine::RefPtr<Model> model(Model::createWithSkin(1));
    if (!scene || !model)
        return;
    model->setScale(TO_SCALE_WIDTH);
    model->refreshModelObject(scene->getLevelIndex(), false);
    renderTexture(model.get(), sprite, "target_photo", scene->getLevelIndex());
    engine::Director::getInstance().purgeCachedData();
}
