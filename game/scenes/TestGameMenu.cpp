/*
 * Builds a layer with a grid of game names and a Back item, and shows it in a modal dialog on top
 * of the running scene. show makes the menu through create and init, then hands it to the dialog;
 * init places the entries through addItem. Choosing a game goes to its scene, and Back closes the
 * dialog around the menu.
 */
#include "game/scenes/TestGameMenu.h"

#include "engine/media/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/data/Common.h"
#include "game/dialogs/KVModalDialog.h"
#include "game/scenes/Loading.h"
#include "game/scenes/PLoader.h"

TestGameMenu* TestGameMenu::create()
{
    auto* menu = new TestGameMenu();
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

KVModalDialog* TestGameMenu::show()
{
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    TestGameMenu* menu = running ? create() : nullptr;
    KVModalDialog* dialog = menu ? KVModalDialog::create(menu, true) : nullptr;
    if (!dialog)
        return nullptr;
    running->addChild(dialog);
    dialog->show(KVModalDialogAnimationType::Zoom);
    return dialog;
}

bool TestGameMenu::init()
{
    if (!TGLayer::init())
        return false;
    setName("testMenu");
    const engine::Size win = engine::Director::getInstance().getWinSize();
    const float b = (win.height + 300.0f) / 2.0f;
    if (engine::Label* title = engine::Label::createWithSystemFont("Test Menu", "", kFontSize)) {
        title->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        title->setPosition(engine::Vec2(win.width / 2.0f, b + 100.0f));
        addChild(title);
    }
    float lastY = b;
    for (int id = 1; id <= kItemCount; ++id) {
        // Four columns of 250 are centred as a block of 1000, and 125 is half a column. In a
        // window 1200 wide, id 6 lands in the second column of the second row: x = 100 + 125 + 250
        // = 475, y = b - 60.
        const float x = (win.width - 1000.0f) / 2.0f + 125.0f + float((id - 1) % 4) * 250.0f;
        const float y = b - float((id - 1) / 4) * 60.0f;
        lastY = y;
        addItem("testMenu" + std::to_string(id), Common::getGameName(id), x, y, [id](engine::Node*, TGTouchEvent*) {
            // A click on an id without a loader leaves the menu as it is.
            if (PLoader::getLoader(id))
                Loading::gotoScene(id, nullptr);
        });
    }
    addItem("testMenuBack", "Back", win.width / 2.0f, lastY - 100.0f, [this](engine::Node*, TGTouchEvent*) {
        // The dialog is found by climbing the parents, so the menu needs no pointer to it and Back
        // does nothing outside a dialog.
        for (engine::Node* n = getParent(); n; n = n->getParent())
            if (auto* dialog = dynamic_cast<KVModalDialog*>(n)) {
                dialog->close(-1);
                return;
            }
    });
    return true;
}

void TestGameMenu::addItem(const std::string& name, const std::string& text, float x, float y, TouchCallback onClick)
{
    engine::Label* label = engine::Label::createWithSystemFont(text, "", kFontSize);
    TGLayer* item = TGLayer::create();
    if (!label || !item)
        return;
    const engine::Size size = label->getContentSize();
    item->setName(name);
    item->setContentSize(size);
    // With the anchor point in force, x and y name the centre of the item, whatever the length of
    // its text.
    item->setIgnoreAnchorPointForPosition(false);
    item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    item->setPosition(engine::Vec2(x, y));
    label->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    item->addChild(label);
    item->setCustomizeTouchRect(engine::Rect(0.0f, 0.0f, size.width, size.height), true);
    item->setOnClick(std::move(onClick));
    addChild(item);
}
