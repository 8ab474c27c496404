/*
 * Wires the salon's layout to its actions and keeps an idle hint going. init loads the layout,
 * attaches the taps and fills the wall; startGame then greets, may open the level list and starts
 * the hint loop. Each turn of the loop first advances the shared g_playMainSoundIndex, then picks
 * both the voice and the sparkle from the new value. A tap on a photo frame stops the loop by its
 * tag, and closing the photo dialog redraws the wall and starts it again.
 */
#include "game/scenes/P002.h"

#include "engine/actions/Actions.h"
#include "engine/media/ParticleSystem.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/data/Common.h"
#include "game/layout/TGLayerJson.h"
#include "game/layout/TGLayerJsonPreload.h"
#include "game/platform/TGUtils.h"
#include "game/scenes/LevelChooseLayer.h"
#include "game/scenes/Loading.h"
#include "game/scenes/PLoader.h"
#include "game/scenes/PUtils.h"
#include "game/scenes/PhotoDialog.h"
#include "game/scenes/PhotoPicture.h"
#include "game/scenes/SceneGlobals.h"

namespace {

const PLoader s_loader(GameNumberMain, &P002::createSceneNode, &P002::asyncLoadSceneResource);

// Puts one number into a name. Output beyond 63 characters is cut off, so formats must stay short.
std::string numbered(const char* format, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// Has to hold each name hintParticle can return: sparkles are put out by walking this list, so a
// name left out would stay lit.
const char* const kParticleNames[] = {"photo01_particle", "photo02_particle", "photo03_particle", "photo04_particle",
                                      "photo05_particle", "free_mode_particle", "copy_mode_particle"};

} // namespace

void P002::asyncLoadSceneResource() { TGLayerJsonPreload::getInstance()->asyncPreload(kLayoutFile); }

bool P002::init()
{
    if (!PBase::init())
        return false;
    initSceneJson(kLayoutFile);
    initEvent();
    refreshPhoto();
    return true;
}

void P002::initEvent()
{
    // Without a layout no taps are attached, yet init still succeeds.
    if (!sceneJson)
        return;
    for (int i = 1; i <= PUtils::kWallFrames; ++i)
        sceneJson->setSubNodeOnClick(numbered("photo_%i", i), [this, i](engine::Node*, TGTouchEvent*) {
            stopActionByTag(kHintActionTag);
            if (PhotoDialog* dialog = PhotoDialog::showDialog(this, i))
                dialog->setOnCloseCallBack([this](FBModalDialog* d) { onClosePhotoDialogCallBack(d); });
        });
    sceneJson->setSubNodeOnClick("free_mode", [](engine::Node*, TGTouchEvent*) {
        Common::sound->play("Common:button");
        Loading::gotoScene(GameNumberFree, nullptr);
    });
    sceneJson->setSubNodeOnClick("copy_mode", [this](engine::Node*, TGTouchEvent*) { openLevelList(); });
}

void P002::openLevelList()
{
    LevelChooseLayer* list = LevelChooseLayer::create();
    if (!list)
        return;
    addChild(list, kLevelListZOrder);
    list->show(2);
}

void P002::refreshPhoto()
{
    if (!sceneJson)
        return;
    const std::vector<int> wall = PUtils::getWallUsedPhotoVector();
    // Frames count from 1 and the vector from 0: photo_1 shows wall[0]. The vector must therefore
    // hold at least kWallFrames entries. A frame whose path comes back empty keeps the picture it
    // has.
    for (int n = 1; n <= PUtils::kWallFrames; ++n) {
        auto* frame = dynamic_cast<engine::Sprite*>(sceneJson->getSubNode(numbered("photo_%i", n)));
        const std::string path = PhotoPicture::existingPhotoPath(wall[size_t(n - 1)]);
        if (frame && !path.empty())
            PhotoPicture::show(frame, path, PhotoPicture::displayedSize(frame));
    }
}

void P002::startGame()
{
    if (g_isWelcomeIntoMain) {
        g_isWelcomeIntoMain = false;
        Common::sound->play("P002:welcome");
    }
    Common::sound->play("Common:new");
    const engine::Size win = engine::Director::getInstance().getWinSize();
    PUtils::playParticle("bg.plist", this, engine::Vec2(win.width / 2, win.height / 2), 10);
    const int now = engine::Settings::getInstance().getIntegerForKey("nowGameLevel", 1);
    // With nowGameLevel at 3 the key read is "new_level3"; a missing flag counts as false, and a
    // level above kLevels never opens the list.
    if (now <= kLevels && engine::Settings::getInstance().getBoolForKey(numbered("new_level%i", now).c_str(), false))
        openLevelList();
    playSoundAction();
}

int P002::nextHintIndex(int index) { return index >= 1 && index < 3 ? index + 1 : 1; }

std::string P002::hintVoice(int index)
{
    // The cases must match those of hintParticle: 1 speaks for copy_mode and 2 for free_mode, or
    // voice and sparkle would disagree.
    switch (index) {
    case 1: return "P002:click02";
    case 2: return "P002:click01";
    default: return "P002:click03";
    }
}

std::string P002::hintParticle(int index, int frame)
{
    switch (index) {
    case 1: return "copy_mode_particle";
    case 2: return "free_mode_particle";
    default: return numbered("photo%02i_particle", frame);
    }
}

void P002::playSoundAction()
{
    // Stopping the old loop first keeps a second call from leaving two running.
    stopActionByTag(kHintActionTag);
    auto* hint = engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(kHintSeconds), engine::CallFunc::create([this] {
            // The index moves on before use, so other scenes leave the hint to follow: level
            // styling leaves 1, making free_mode (2) the next one here.
            g_playMainSoundIndex = nextHintIndex(g_playMainSoundIndex);
            Common::sound->play(hintVoice(g_playMainSoundIndex));
            playSoundParticleVisible();
        })));
    hint->setTag(kHintActionTag);
    runAction(hint);
}

void P002::playSoundParticleVisible()
{
    for (const char* name : kParticleNames)
        setParticleVisible(name, false);
    const int frame = 1 + TGUtils::randomInt(PUtils::kWallFrames);
    setParticleVisible(hintParticle(g_playMainSoundIndex, frame), true);
}

void P002::setParticleVisible(const std::string& name, bool visible)
{
    if (!sceneJson)
        return;
    engine::Node* node = sceneJson->getSubNode(name);
    if (!node)
        return;
    node->setVisible(visible);
    // Only lighting restarts the particles; a node of another kind just changes visibility.
    if (auto* particle = dynamic_cast<engine::ParticleSystem*>(node); particle && visible)
        particle->resetSystem();
}

void P002::onClosePhotoDialogCallBack(FBModalDialog*)
{
    refreshPhoto();
    playSoundAction();
}
