#pragma once
// The salon (scene 2), the hub of the game: five photo frames on the wall, the door to free
// styling and the door to the level list. While the player idles it gives a spoken hint every
// 8 s and makes the button it speaks of sparkle; the first visit after the welcome scene
// greets the player once.
//
// Node names for scripts (the layout's): "photo_1".."photo_5", "free_mode", "copy_mode" and the
// sparkles "photo01_particle".."photo05_particle", "free_mode_particle", "copy_mode_particle".

#include <string>

#include "game/scenes/PBase.h"

class FBModalDialog;

class P002 : public PBase {
public:
    static constexpr const char* kLayoutFile = "game/json/p001_main.json";
    static constexpr int kHintActionTag = 5689;
    static constexpr float kHintSeconds = 8.0f;
    static constexpr int kLevels = 18;
    static constexpr int kLevelListZOrder = 1000;

    static PBase* createSceneNode(void* data) { return PBase::createSceneNodeOf<P002>(data); }
    static void asyncLoadSceneResource();

    int getGameNumber() const override { return GameNumberMain; }
    bool init() override;
    void startGame() override;

    virtual void onClosePhotoDialogCallBack(FBModalDialog* dialog);
    virtual void refreshPhoto();
    virtual void playSoundParticleVisible();
    virtual void setParticleVisible(const std::string& name, bool visible);
    virtual void playSoundAction();
    virtual void initEvent();

    // The hint after advancing g_playMainSoundIndex: its voice key and the sparkle it lights
    // ("photo%02i_particle" with `frame` for the third).
    static std::string hintVoice(int index);
    static std::string hintParticle(int index, int frame);
    // 1 -> 2 -> 3 -> 1; anything above 3 (or below 1) becomes 1.
    static int nextHintIndex(int index);

    // Opens the level list over the salon.
    void openLevelList();

protected:
    P002() = default;
    friend class PBase;
};
