#pragma once
// The developer's scene list (developer builds only, DEBUG_APP): a modal dialog with one item
// per scene id 1..20, named like the scene; an item switches to its scene when the id is
// registered. "Back" closes the list. Items are named "testMenu<id>" and "testMenuBack".

#include "game/toolkit/TGLayer.h"

class KVModalDialog;

class TestGameMenu : public TGLayer {
public:
    static constexpr int kItemCount = 20;
    static constexpr float kFontSize = 28.0f;

    static TestGameMenu* create();
    // Builds the list into a dialog on the running scene and shows it; null when it cannot.
    static KVModalDialog* show();

    bool init() override;

protected:
    TestGameMenu() = default;

private:
    void addItem(const std::string& name, const std::string& text, float x, float y, TouchCallback onClick);
};
