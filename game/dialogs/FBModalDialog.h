#pragma once
// A modal dialog built from a layout file: the layout's "close" sprite closes it (the back key
// presses it too) and its "confirm" sprite confirms; each reports to its callback once, plays
// the close sound and closes the dialog, which then leaves its parent.

#include <functional>
#include <string>

#include "game/dialogs/KVModalDialog.h"

class TGLayerJson;

class FBModalDialog : public KVModalDialog {
public:
    using ButtonCallback = std::function<void(FBModalDialog*)>;

    static constexpr const char* kCloseName = "close";
    static constexpr const char* kConfirmName = "confirm";
    static constexpr const char* kShowSound = "Common:popup";
    static constexpr const char* kCloseSound = "Common:close";

    // Null when the layout cannot be read.
    static FBModalDialog* create(const std::string& file);

    using KVModalDialog::show;
    // Plays the pop-up sound, then shows.
    void show(KVModalDialogAnimationType type) override;
    virtual TGLayerJson* getLayerJson() const { return _layoutJson; }
    virtual void setLayerJson(TGLayerJson* layout) { _layoutJson = layout; }
    virtual void initButtonEvent();
    virtual void onClickClose(engine::Node* node, TGTouchEvent* event);
    virtual void onClickConfirm(engine::Node* node, TGTouchEvent* event);
    virtual void closeMySelf();
    virtual bool init(const char* file);
    virtual bool initFromJsonFile(const char* file);

    void setOnConfirmCallBack(ButtonCallback callback) { _onConfirmButton = std::move(callback); }
    void setOnCloseCallBack(ButtonCallback callback) { _onCloseButton = std::move(callback); }
    void doEventClickClose();
    void doEventClickConfirm();

protected:
    FBModalDialog() = default;

private:
    // Takes the press of one of the two buttons once; false for a repeated press.
    bool takePress(engine::Node* node);

    TGLayerJson* _layoutJson = nullptr; // the content
    ButtonCallback _onConfirmButton;
    ButtonCallback _onCloseButton;
};
