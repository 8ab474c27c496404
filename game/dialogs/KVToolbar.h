#pragma once
// A layer of toolkit buttons sharing one click handler, with a built-in music switch (tag
// 3102) and the device's back and menu keys. The back key presses the toolbar's back, home
// or close button as if it had been tapped (or runs an action of its own), at most once per
// 800 ms and only while back keys are allowed. The key times are shared by every toolbar, so
// of several toolbars on the stage only the top-most one reacts to a press.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "engine/input/Event.h"
#include "game/toolkit/TGLayer.h"

class TGButton;
class TGTouchEvent;

class KVToolbar : public TGLayer {
public:
    using ClickCallback = std::function<void(engine::Node*, TGTouchEvent*)>;
    using Action = std::function<void()>;

    static constexpr int kTagMusic = 3102;
    static constexpr int kTagBack = 3103;
    static constexpr int kTagClose = 3104;
    static constexpr int kTagHome = 3105;
    // A key press this soon after the last accepted one is ignored.
    static constexpr int64_t kKeyIntervalMs = 800;
    // The key time before any press: far enough back that the first press always counts, even
    // on a clock that starts at 0.
    static constexpr int64_t kNoKeyYet = std::numeric_limits<int64_t>::min() / 2;
    // The bridge action that lets the device side decide about leaving the game.
    static constexpr int kMenuKeyAction = 16;
    static constexpr const char* kDefaultMusicOn = "button/music_def_on.png";
    static constexpr const char* kDefaultMusicOff = "button/music_def_off.png";

    static KVToolbar* create(ClickCallback onClick);
    // A toolbar without buttons that only maps the back key to the action.
    static KVToolbar* createBackKey(Action action);

    virtual void onMenuButtonClick(engine::Node* node, TGTouchEvent* event);
    virtual bool init(ClickCallback onClick);
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);

    // Null when the picture cannot be loaded.
    TGButton* addButton(const std::string& picture, float x, float y, int tag, float scale = 1.0f,
                        const std::string& selectedSuffix = "", const std::string& selectedFile = "",
                        int zOrder = 0, int touchPriority = 0);
    TGButton* getButtonByTag(int tag) const;

    void musicButtonStatus();
    void resetMusicButtonStatus() { musicButtonStatus(); }
    void setMusicButtonFile(const std::string& on, const std::string& off);
    void setInvisibleBackKey(bool invisible) { _invisibleBackKey = invisible; }
    bool isInvisibleBackKey() const { return _invisibleBackKey; }
    void setOnBackKey(Action action) { _onBackKey = std::move(action); }

    static void setBackKeyEnabled(bool enabled) { s_backKeyEnabled = enabled; }
    static bool isBackKeyEnabled() { return s_backKeyEnabled; }
    // Forgets the last accepted key times (a fresh process).
    static void resetKeyTimes();

    void onEnter() override;

protected:
    KVToolbar() = default;
    // The toolbar's back, home or close button, in that order; null when none.
    TGButton* findBackButton() const;
    void onBackKeyReleased();
    void onMenuKeyReleased();

    static bool s_backKeyEnabled;
    static int64_t s_keyBackClickedTime;
    static int64_t s_keyMenuClickedTime;

private:
    std::string _musicOnFile;
    std::string _musicOffFile;
    ClickCallback _onClick;
    Action _onBackKey;
    bool _invisibleBackKey = false;
};
