#pragma once
// A photo frame built in code from fixed pictures: a full-window layer over a stretched
// background with the picture in the middle, a close button at its corner and a row of buttons
// below it, optionally opened with a camera flash. It swallows every touch while shown, and the
// back key hides it and reports its close button (tag 3104) to the button handler.

#include <vector>

#include "game/toolkit/TGLayer.h"

namespace engine {
class Texture;
}

class KVToolbar;
class TGButton;
class TGSprite;

class KVSnapshotLayer : public TGLayer {
public:
    using ButtonHandler = TouchCallback;

    static constexpr int kTagClose = 3104;
    static constexpr const char* kBackgroundFile = "snapshotBg.png";
    static constexpr const char* kEffectFile = "snapshotEffect.png";
    static constexpr int kEffectZOrder = 10010;
    static constexpr float kEffectScale = 1000.0f;
    static constexpr float kEffectFade = 0.25f;
    static constexpr float kControlsDelay = 0.3f;
    // The picture's share of the visible height (landscape window) or width (portrait window).
    static constexpr float kLandscapePictureShare = 0.775f;
    static constexpr float kPortraitPictureShare = 0.8f;

    // Null when the background picture cannot be loaded.
    static KVSnapshotLayer* create(ButtonHandler handler);
    virtual bool init(ButtonHandler handler);

    // Tag 3104 is the close button; the others form the row below the picture, in the order
    // added. (x, y) is an offset from the place the layout gives the button.
    TGButton* addButton(const std::string& picture, int tag, float scale = 1.0f, float x = 0.0f, float y = 0.0f,
                        const std::string& selectedSuffix = "", const std::string& selectedFile = "",
                        int touchPriority = 0);

    // The node (inside the world rectangle; the visible screen for an empty one) as a picture.
    void snapShow(engine::Node* node, const engine::Rect& rect, bool withEffect, bool useViewScale);
    void snapShow(engine::Node* node, bool withEffect, bool useViewScale);
    void snapShow(const std::string& pictureFile, bool withEffect);
    void show(engine::Texture* texture, bool withEffect);
    void hide(bool report);

    TGSprite* getPictureSprite() const { return _picture; }
    TGSprite* getBackground() const { return _background; }
    TGButton* getCloseButton() const { return _close; }
    const std::vector<TGButton*>& getRowButtons() const { return _row; }
    bool areControlsEnabled() const { return _controlsEnabled; }

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;

protected:
    KVSnapshotLayer() = default;

private:
    struct Offset {
        TGButton* button;
        engine::Vec2 offset;
    };
    void layOut(const engine::Size& pictureSize);
    void setControlsEnabled(bool enabled);
    void playCameraEffect();
    void report(engine::Node* button);

    ButtonHandler _handler;
    TGSprite* _background = nullptr; // children
    TGSprite* _picture = nullptr;
    TGSprite* _effect = nullptr;
    TGButton* _close = nullptr;
    std::vector<TGButton*> _row;
    std::vector<Offset> _offsets;
    KVToolbar* _backKey = nullptr;
    bool _controlsEnabled = false;
};
