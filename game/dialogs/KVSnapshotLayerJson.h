#pragma once
// The photo frame shown after the player takes a photo: a modal dialog whose frame, buttons and
// animations come from a layout, with the picture fitted into the layout's "pic" placeholder.
// The frame ("mainLayer") is stretched along one axis to the picture's shape, its buttons and
// close button keep their look, and the whole frame shrinks when its background ("bg") would
// not fit on the screen. It opens with the "aniFlash" camera flash and "aniShow", and closes
// with "aniClose"; every close, also one by the back key, is reported to the button handler as
// a press of the "close" sprite when the layout has one.

#include <string>

#include "game/dialogs/KVModalDialog.h"

namespace engine {
class Texture;
}

class TGLayerJson;
class TGSprite;

class KVSnapshotLayerJson : public KVModalDialog {
public:
    using ButtonHandler = TouchCallback;

    static constexpr const char* kPicName = "pic";
    static constexpr const char* kMainLayerName = "mainLayer";
    static constexpr const char* kBackgroundName = "bg";
    static constexpr const char* kCloseName = "close";
    static constexpr const char* kButtonPrefix = "button";
    static constexpr const char* kFlashAnimation = "aniFlash";
    static constexpr const char* kShowAnimation = "aniShow";
    static constexpr const char* kCloseAnimation = "aniClose";
    static constexpr uint8_t kButtonPressedOpacity = 128;
    static constexpr float kRemoveDelay = 0.1f;

    // Builds the frame around the picture, adds it to the parent (the running scene when null)
    // at z and shows it; null when the layout cannot be built.
    static KVSnapshotLayerJson* snapShow(const std::string& layoutFile, engine::Texture* texture,
                                         engine::Node* parent = nullptr, int z = 0);
    static KVSnapshotLayerJson* snapShow(const std::string& layoutFile, const std::string& pictureFile,
                                         engine::Node* parent = nullptr, int z = 0);
    static KVSnapshotLayerJson* create(const std::string& layoutFile, engine::Texture* texture);

    void setOnButtonClick(ButtonHandler handler);
    // Nothing when the layout has no such label.
    void setButtonLabelString(const std::string& labelName, const std::string& text);
    TGLayerJson* getLayerJson() const { return _layoutJson; }
    TGSprite* getPictureSprite() const { return _pictureSprite; }

    void doEventClosed() override;
    void doCloseHide() override {}
    void doShowAnimation(int type) override;
    void doCloseAnimation(int type) override;
    void doShowMaskLayer() override {}
    void doHideMaskLayer() override;
    virtual bool init(const std::string& layoutFile, engine::Texture* texture);

protected:
    KVSnapshotLayerJson() = default;

private:
    // Plays the layout's animation once and calls `then` when it has reached its last frame.
    void playThen(const char* animation, std::function<void()> then);
    // Takes the node and everything below it out of the layout and its table of names.
    void dropFromLayout(engine::Node* node);
    // Every named node of the layout whose name starts with "button", with its toolkit half.
    template <typename Fn>
    void forEachButton(Fn&& fn) const;

    TGLayerJson* _layoutJson = nullptr; // the content
    TGSprite* _pictureSprite = nullptr; // a child of "pic"
    ButtonHandler _buttonHandler;
};
