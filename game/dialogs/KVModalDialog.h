#pragma once
// Turns a toolkit node into a modal dialog: a full-window layer that dims everything behind it
// with a fading black mask, takes every touch outside its content so nothing behind it gets
// one, animates the content in and out, closes on the back key (by pressing the content's own
// close button when it has one) and optionally on a click outside the content, and reports
// "shown" and "closed" through callbacks. A dialog closes once: a second close while closing
// does nothing, and so does a second show while visible.

#include <cstdint>
#include <functional>

#include "game/toolkit/TGLayer.h"

namespace engine {
class ColorLayer;
}

class KVToolbar;

enum class KVModalDialogAnimationType { Pop = 1, Zoom = 2 };

class KVModalDialog : public TGLayer {
public:
    using DialogCallback = std::function<void(KVModalDialog*)>;

    static constexpr int kContentZOrder = 100;
    static constexpr int kMaskZOrder = 1;
    static constexpr int kBackKeyZOrder = -1;
    // The content buttons the back key presses, in this order.
    static constexpr int kTagOwnerClose = 3103;
    static constexpr int kTagClose = 3104;
    static constexpr uint8_t kDefaultMaskOpacity = 150;
    static constexpr float kDefaultMaskDuration = 0.5f;
    // After a close: the dialog hides, then leaves its parent when asked to.
    static constexpr float kHideDelay = 0.6f;
    static constexpr float kRemoveDelay = 0.7f;

    // Null when the content is null or initialisation fails.
    static KVModalDialog* create(TGBase* content, bool removeOnClose);

    virtual void doEventClosed();
    // What the back key and an outside click do: press the close button, or close.
    virtual void invokeOrClose();
    virtual void doCloseHide();
    virtual void doShowAnimation(int type);
    virtual void doCloseAnimation(int type);
    virtual void onDialogShown();
    virtual void doShowMaskLayer();
    virtual void doHideMaskLayer();
    virtual bool init(TGBase* content, bool removeOnClose);
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    virtual void show(KVModalDialogAnimationType type);
    virtual void show(int type);
    // -1: the animation type of the last show.
    virtual void close(int type = -1);

    bool isShowing() const { return isVisible(); }
    bool isShown() const { return isVisible() && _shown; }
    engine::Node* getContentNode() const { return _contentNode; }
    engine::ColorLayer* getMaskLayer() const { return _maskLayer; }
    KVToolbar* getBackKey() const { return _backKey; }
    int getAnimationType() const { return _animationType; }
    bool isRemoveOnClose() const { return _removeOnClose; }

    void setOnClickOutside(TouchCallback handler);
    void setClickOutsideClose(bool close);
    void setKeyEscapeClose(bool close);
    void setMaskOpacity(uint8_t opacity) { _maskOpacity = opacity; }
    uint8_t getMaskOpacity() const { return _maskOpacity; }
    void setMaskDuration(float seconds) { _maskDuration = seconds; }
    float getMaskDuration() const { return _maskDuration; }
    void setOnDialogShown(DialogCallback callback) { _onShown = std::move(callback); }
    void setOnDialogClose(DialogCallback callback) { _onClose = std::move(callback); }

protected:
    KVModalDialog() = default;
    TGBase* getContentBase() const { return _content; }
    // Sizes and places the mask over the whole window, in the dialog's own coordinates.
    void coverWindowWithMask();
    // Fades the mask to the opacity in the mask duration.
    void fadeMaskTo(uint8_t opacity);

private:
    TGBase* _content = nullptr;          // a child
    engine::Node* _contentNode = nullptr;
    engine::ColorLayer* _maskLayer = nullptr; // a child
    KVToolbar* _backKey = nullptr;       // a child while escape-close is on
    uint8_t _maskOpacity = kDefaultMaskOpacity;
    float _maskDuration = kDefaultMaskDuration;
    int _animationType = 0;
    bool _shown = false;
    bool _removeOnClose = false;
    DialogCallback _onShown;
    DialogCallback _onClose;
};
