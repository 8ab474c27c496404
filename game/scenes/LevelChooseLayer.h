#pragma once
// The level list: 18 levels on three pages of six with the stars earned so far. The first level
// without a star closes every later level (a grey frame, no click); the newest level reached
// pulses; levels opened since the list was last shown get a sound and a sparkle once. Starting
// an open level enters the customer's arrival (scene 6) with the level number.

#include <map>
#include <string>
#include <vector>

#include "game/dialogs/FBModalDialog.h"

class TGScrollLayer;
class TGTouchEvent;

namespace engine {
class Node;
class Sprite;
} // namespace engine

struct LevelInfo {
    int level = 0;
    engine::Node* button = nullptr;  // "leve%02d"
    engine::Node* target = nullptr;  // its "target"
    engine::Node* starBg = nullptr;  // its "star_bg"
    engine::Node* stars[3] = {nullptr, nullptr, nullptr};
    bool open = false;
};

class LevelChooseLayer : public FBModalDialog {
public:
    static constexpr const char* kLayoutFile = "game/json/p001_level.json";
    static constexpr const char* kGrayFrame = "game/p001_main/level/frame_gray.png";
    static constexpr const char* kPageChosen = "game/p001_main/level/page_choose.png";
    static constexpr const char* kPage = "game/p001_main/level/page.png";
    static constexpr const char* kGrayFrameName = "frame_gray";
    static constexpr int kLevels = 18;
    static constexpr int kPages = 3;
    static constexpr int kLevelsPerPage = 6;
    static constexpr int kPulseTag = 4711;

    static LevelChooseLayer* create();

    bool init() override;
    virtual void scanNode(engine::Node* node);
    virtual void visitNode(engine::Node* node, const std::string& name);
    virtual void initLevesInfo();
    virtual void updatePagesLogo();
    virtual void touchEventClick(engine::Node* node, TGTouchEvent* event);
    virtual void touchEventMoveEnded(engine::Node* node, TGTouchEvent* event);
    virtual void onBtnLevel(LevelInfo* info);
    void onDialogShown() override;

    // The page (1..3) the list opens on for the newest level reached.
    static int startingPage(int nowGameLevel);
    // The sweep to the first page: |distance| / 800 s, between 0.3 s and 1.5 s.
    static float sweepSeconds(float distance);

    // Cleared the first time the list is opened in a run.
    static bool isFirstLevelListEntry() { return s_firstLevelListEntry; }
    static void setFirstLevelListEntry(bool first) { s_firstLevelListEntry = first; }

    const std::map<int, LevelInfo>& getLevels() const { return _levels; }
    TGScrollLayer* getPageLayer() const { return _pageLayer; }
    // The page the marks show, 1..3.
    int getMarkedPage() const { return _markedPage; }

protected:
    LevelChooseLayer() = default;

private:
    void readLevelButton(engine::Node* page, int level);

    static bool s_firstLevelListEntry;

    std::map<int, LevelInfo> _levels;
    std::vector<engine::Sprite*> _pageMarks;
    TGScrollLayer* _pageLayer = nullptr; // in the layout
    int _markedPage = 1;
};
