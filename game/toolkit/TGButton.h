#pragma once
// A toolkit button: an image view with a click sound, a click animation (a bounce after the
// click, or a squash while held), an idle animation and an optional title label. Buttons keep
// their first content size. Clicks arrive through setOnClick as for every toolkit node.

#include <string>

#include "game/toolkit/TGSpriteImageView.h"

namespace engine {
class Label;
}

class TGButton : public TGSpriteImageView {
public:
    enum ClickAniType { ClickAniNone = 0, ClickAniScale = 1, ClickAniPress = 2 };
    enum NormalAniType { NormalAniNone = 0, NormalAniBounce = 1, NormalAniBreath = 2, NormalAniSqueeze = 3 };

    // Action tags of the running animations.
    static constexpr int kTagClickBounce = 6387;
    static constexpr int kTagNormalAni = 6388;
    static constexpr int kTagJumpAni = 6389;
    static constexpr int kTagPressSquash = 6390;
    static constexpr int kTagReleaseBounce = 6391;

    static TGButton* create();
    static TGButton* create(const std::string& file);
    bool init() override;

    // ---- title ---------------------------------------------------------------------------
    // An empty text hides the title.
    void setTitle(const std::string& text);
    // Make the title in a TrueType font / the system font; nothing when a title exists.
    void setTitle(const std::string& text, const std::string& fontFile, float fontSize, const engine::Color3B& color);
    void setTitleSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                            const engine::Color3B& color);
    // Null until a title is needed.
    engine::Label* getTitleControl() const { return _title; }
    void setTitleFont(const std::string& fontFile);
    void setTitleColor(const engine::Color3B& color);
    void setTitleFontSize(float fontSize);

    // ---- animations and sound ------------------------------------------------------------
    TGButton* setClickAniType(ClickAniType type);
    virtual ClickAniType getClickAniType() const { return _clickAniType; }
    TGButton* setNormalAniType(NormalAniType type);
    virtual NormalAniType getNormalAniType() const { return _normalAniType; }
    virtual const std::string& getClickSoundName() const { return _clickSoundName; }
    virtual void setClickSoundName(const std::string& name) { _clickSoundName = name; }

    // What new buttons start with.
    static void setDefaultClickAniType(ClickAniType type) { s_defaultClickAniType = type; }
    static void setDefaultNormalAniType(NormalAniType type) { s_defaultNormalAniType = type; }
    static void setDefaultClickSoundName(const std::string& name) { defaultClickSoundName() = name; }
    static ClickAniType getDefaultClickAniType() { return s_defaultClickAniType; }
    static NormalAniType getDefaultNormalAniType() { return s_defaultNormalAniType; }
    static const std::string& getDefaultClickSoundName() { return defaultClickSoundName(); }

    // The click bounce; false (and nothing happens) while one is still running.
    bool playClickAniScale();
    void playNormalAni();
    void playJumpAni();

    bool doEventTouchAble(TGTouchEvent* event) override;
    bool doEventWillMoveTo(TGTouchEvent* event) override;
    void doEventClick(TGTouchEvent* event) override;
    void doEventTouchEnded(TGTouchEvent* event) override;

    void onEnterTransitionDidFinish() override;

protected:
    TGButton() = default;

private:
    static std::string& defaultClickSoundName();
    // The title label, made hidden at the button's centre when missing.
    engine::Label* checkLabelControl();
    void placeTitle(engine::Label* label);
    float savedScale() const { return getSavedScaleX(); }
    void squash();
    void bounceBackFromDrag();

    static ClickAniType s_defaultClickAniType;
    static NormalAniType s_defaultNormalAniType;

    std::string _clickSoundName;
    engine::Label* _title = nullptr; // a child of the protected node
    ClickAniType _clickAniType = ClickAniNone;
    NormalAniType _normalAniType = NormalAniNone;
    bool _pressSquashed = false;
};
