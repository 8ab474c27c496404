#pragma once
// The in-scene menu: a main button that unfolds a row of buttons sideways and a column up or
// down, away from the nearest screen edges, and folds them back onto itself. Fixed buttons of
// a list stay lined up beside the main button while the menu is folded. The back key presses
// the back button even while it lies folded away.

#include <vector>

#include "game/dialogs/KVToolbar.h"

class KVPopupMenu : public KVToolbar {
public:
    static constexpr int kDefaultMainButtonTag = 3101;
    static constexpr int kDefaultButtonSpace = 10;
    // Marks the unfold and fold moves.
    static constexpr int kMoveActionTag = 9681;
    static constexpr float kMoveDuration = 0.2f;
    // A button removed from an open menu leaves once the menu has folded.
    static constexpr float kRemoveDelay = 0.5f;
    static constexpr const char* kOpenedSuffix = "opened";

    static KVPopupMenu* create(ClickCallback onClick);
    bool init(ClickCallback onClick) override;
    void onMenuButtonClick(engine::Node* node, TGTouchEvent* event) override;

    TGButton* setMainButton(const std::string& picture, float x, float y, int tag, float scale = 1.0f,
                            const std::string& selectedSuffix = "", const std::string& selectedFile = "",
                            int zOrder = 0, int touchPriority = 0);
    void setMainButtonTag(int tag);
    int getMainButtonTag() const { return _mainButtonTag; }
    TGButton* addHorizontalButton(const std::string& picture, int tag, float scale = 1.0f,
                                  const std::string& selectedSuffix = "", const std::string& selectedFile = "",
                                  int touchPriority = 0);
    TGButton* addVerticalButton(const std::string& picture, int tag, float scale = 1.0f,
                                const std::string& selectedSuffix = "", const std::string& selectedFile = "",
                                int touchPriority = 0);
    TGButton* addFixedHorizontalButton(const std::string& picture, int tag, float scale = 1.0f,
                                       const std::string& selectedSuffix = "", const std::string& selectedFile = "",
                                       int touchPriority = 0);
    TGButton* addFixedVerticalButton(const std::string& picture, int tag, float scale = 1.0f,
                                     const std::string& selectedSuffix = "", const std::string& selectedFile = "",
                                     int touchPriority = 0);
    TGButton* setVerticalMoreGameButton(const std::string& picture, int tag, float scale = 1.0f,
                                        const std::string& selectedSuffix = "", const std::string& selectedFile = "",
                                        int touchPriority = 0)
    {
        return addFixedVerticalButton(picture, tag, scale, selectedSuffix, selectedFile, touchPriority);
    }
    void setHorizontalButtonTags(const std::vector<int>& tags);
    void setVerticalButtonTags(const std::vector<int>& tags);
    int getHorizontalButtonCount() const { return int(_horizontalTags.size()); }
    int getVerticalButtonCount() const { return int(_verticalTags.size()); }
    static int getTagIndex(const std::vector<int>& list, int tag);

    void openMenu(bool notify);
    void closeMenu(bool notify, bool instant);
    void toggleMenu(bool notify);
    bool isOpened() const { return _opened; }
    void refreshMainItem();
    void removeItem(int tag);
    void setButtonSpace(int space) { _buttonSpace = space; }
    int getButtonSpace() const { return _buttonSpace; }
    void setAutoCloseMenu(bool autoClose) { _autoCloseMenu = autoClose; }
    bool isAutoCloseMenu() const { return _autoCloseMenu; }

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void onEnter() override;

protected:
    KVPopupMenu() = default;

private:
    TGButton* mainButton() const { return getButtonByTag(_mainButtonTag); }
    // One step between buttons along x and y, away from the nearer window edges.
    engine::Vec2 steps() const;
    // The step of the row (horizontal) or of the column.
    engine::Vec2 listStep(bool horizontal) const;
    TGButton* addListButton(bool horizontal, bool fixed, const std::string& picture, int tag, float scale,
                            const std::string& selectedSuffix, const std::string& selectedFile, int touchPriority);
    void unfoldList(const std::vector<int>& list, const engine::Vec2& step);
    void foldList(const std::vector<int>& list, const std::vector<int>& fixed, const engine::Vec2& step, bool instant);
    void reportMain();

    int _mainButtonTag = kDefaultMainButtonTag;
    engine::Size _mainButtonSize;
    std::vector<int> _horizontalTags;
    std::vector<int> _verticalTags;
    std::vector<int> _fixedHorizontalTags;
    std::vector<int> _fixedVerticalTags;
    int _buttonSpace = kDefaultButtonSpace;
    bool _autoCloseMenu = false;
    bool _opened = false;
};
