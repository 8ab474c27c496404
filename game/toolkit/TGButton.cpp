/*
 * Provides a clickable image with an optional centred title, a sound and scale animations at rest,
 * on click and under the finger. Entering the scene saves the current scale, and the scale
 * animations are built as multiples of it, so the save must come before they start. Actions carry
 * tags through which one animation stops another. In press mode the touch hooks share
 * _pressSquashed, which says whether the button is currently held down in its squashed shape:
 * touching sets it, crossing the edge flips it, and ending the touch chooses the closing animation
 * by it.
 */
#include "game/toolkit/TGButton.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/media/Label.h"
#include "game/platform/TGUtils.h"
#include "game/toolkit/TGTouchEvent.h"

using engine::FiniteTimeAction;
using engine::ScaleTo;

// Read once in init, so a change reaches only buttons initialised afterwards.
TGButton::ClickAniType TGButton::s_defaultClickAniType = TGButton::ClickAniNone;
TGButton::NormalAniType TGButton::s_defaultNormalAniType = TGButton::NormalAniNone;

namespace {

// The six 0.1 s steps of the bounce back when the finger leaves a press button.
constexpr float kDragOutBounceSeconds = 0.6f;

// Hands the action back so that creating, tagging and running fit in one expression. The action
// must not be null.
engine::Action* tagged(engine::Action* action, int tag)
{
    action->setTag(tag);
    return action;
}

} // namespace

// A static inside the function is built on first use, so it is ready even if another file's static
// initialiser asks for it. The reference is writable: assigning to it sets the default.
std::string& TGButton::defaultClickSoundName()
{
    static std::string name;
    return name;
}

TGButton* TGButton::create()
{
    return engine::finishCreate(new TGButton(), [&](TGButton* button) { return button->init(); });
}

TGButton* TGButton::create(const std::string& file)
{
    return engine::finishCreate(new TGButton(), [&](TGButton* button) { return button->initWithFile(file, true); });
}

bool TGButton::init()
{
    if (!TGSpriteImageView::init())
        return false;
    _keepContentSize = true;
    _clickSoundName = defaultClickSoundName();
    _clickAniType = s_defaultClickAniType;
    _normalAniType = s_defaultNormalAniType;
    return true;
}

// ---- title -------------------------------------------------------------------------------

void TGButton::placeTitle(engine::Label* label)
{
    // The centre is computed from the content size at this moment, so the size should be known
    // before a title is made.
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    getProtectedNode()->addChild(label, 1);
    // From here on a non-null _title tells the other title methods that a label exists.
    _title = label;
}

// Creates the label on first demand and hides it until setTitle supplies text. Returns null only
// if the label cannot be created.
engine::Label* TGButton::checkLabelControl()
{
    if (!_title) {
        engine::Label* label = engine::Label::create();
        if (!label)
            return nullptr;
        label->setVisible(false);
        placeTitle(label);
    }
    return _title;
}

// Empty text hides the label instead of removing it, so font and colour are still there when text
// returns.
void TGButton::setTitle(const std::string& text)
{
    engine::Label* label = checkLabelControl();
    if (!label)
        return;
    label->setString(text);
    label->setVisible(!text.empty());
}

// Creates the first title only. Once a label exists, even one made by the plain setTitle, the call
// changes nothing; use the setters for font, colour and size.
void TGButton::setTitle(const std::string& text, const std::string& fontFile, float fontSize,
                        const engine::Color3B& color)
{
    if (_title)
        return;
    engine::Label* label = engine::Label::createWithTTF(text, fontFile, fontSize, engine::Size(),
                                                        engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    if (!label)
        return;
    label->setTextColor(engine::Color4B(color, 255));
    placeTitle(label);
}

void TGButton::setTitleSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                  const engine::Color3B& color)
{
    if (_title)
        return;
    engine::Label* label = engine::Label::createWithSystemFont(text, fontName, fontSize, engine::Size(),
                                                               engine::TextHAlignment::Left,
                                                               engine::TextVAlignment::Top);
    if (!label)
        return;
    label->setTextColor(engine::Color4B(color, 255));
    placeTitle(label);
}

void TGButton::setTitleFont(const std::string& fontFile)
{
    if (!_title)
        return;
    engine::TTFConfig config = _title->getTTFConfig();
    // An empty font path marks a system-font label, whose size is not in the config. Taking it
    // over keeps the size through the switch: a system title of 24 becomes a font-file title of
    // 24.
    if (config.fontFilePath.empty())
        config.fontSize = _title->getSystemFontSize();
    config.fontFilePath = fontFile;
    _title->setTTFConfig(config);
}

void TGButton::setTitleColor(const engine::Color3B& color)
{
    if (_title)
        _title->setTextColor(engine::Color4B(color, 255));
}

void TGButton::setTitleFontSize(float fontSize)
{
    if (!_title)
        return;
    engine::TTFConfig config = _title->getTTFConfig();
    // A system-font label takes its size through its own setter. For a font file the whole config
    // is read, changed and set back, which keeps the other settings.
    if (config.fontFilePath.empty()) {
        _title->setSystemFontSize(fontSize);
        return;
    }
    config.fontSize = fontSize;
    _title->setTTFConfig(config);
}

// ---- animation types ---------------------------------------------------------------------

TGButton* TGButton::setClickAniType(ClickAniType type)
{
    _clickAniType = type;
    // Press mode does its work in doEventWillMoveTo, so moving is switched on; that hook answers
    // false and keeps the button in place. Before the button is running this is left to
    // onEnterTransitionDidFinish.
    if (type == ClickAniPress && isRunning())
        setMoveAble(true);
    return this;
}

// Before the button is running only the type is stored, because the scale to animate from is saved
// on entering.
TGButton* TGButton::setNormalAniType(NormalAniType type)
{
    _normalAniType = type;
    if (isRunning())
        playNormalAni();
    return this;
}

void TGButton::onEnterTransitionDidFinish()
{
    TGSpriteImageView::onEnterTransitionDidFinish();
    // Has to precede playNormalAni, which multiplies its steps by the saved scale.
    saveCurrentScale();
    playNormalAni();
    if (_clickAniType == ClickAniPress)
        setMoveAble(true);
}

// ---- animations --------------------------------------------------------------------------

void TGButton::playNormalAni()
{
    // Stopping comes before the switch, so a second call never leaves two loops running and
    // NormalAniNone ends the current one.
    stopAllActionsByTag(kTagNormalAni);
    const float s = savedScale();
    engine::ActionInterval* once = nullptr;
    switch (_normalAniType) {
    case NormalAniNone:
        return;
    case NormalAniBounce:
        // Five seconds of rest and 0.6 s of shrinking bounces. With a saved scale of 0.5 the peaks
        // are 0.6, 0.575 and 0.55.
        once = engine::Sequence::create({engine::DelayTime::create(5.0f), ScaleTo::create(0.1f, 1.2f * s),
                                         ScaleTo::create(0.1f, s), ScaleTo::create(0.1f, 1.15f * s),
                                         ScaleTo::create(0.1f, s), ScaleTo::create(0.1f, 1.1f * s),
                                         ScaleTo::create(0.1f, s)});
        break;
    case NormalAniBreath:
        once = engine::Sequence::create(ScaleTo::create(1.0f, 0.8f * s), ScaleTo::create(1.0f, s));
        break;
    case NormalAniSqueeze:
        // Narrows one axis while the other returns to full, so the button is squeezed in turn from
        // the sides and from above.
        once = engine::Sequence::create(ScaleTo::create(1.0f, 0.95f * s, s), ScaleTo::create(1.0f, s, 0.95f * s));
        break;
    }
    if (once)
        runAction(tagged(engine::RepeatForever::create(once), kTagNormalAni));
}

void TGButton::playJumpAni()
{
    stopAllActionsByTag(kTagNormalAni);
    // The four moves add up to zero (up 5, down 10, up 5), so repeating them does not make the
    // button drift. Three hops of 1.2 s and a 3 s pause make a round of 6.6 s.
    auto* hop = engine::Sequence::create({engine::MoveBy::create(0.3f, engine::Vec2(0.0f, 5.0f)),
                                          engine::MoveBy::create(0.3f, engine::Vec2(0.0f, -5.0f)),
                                          engine::MoveBy::create(0.3f, engine::Vec2(0.0f, -5.0f)),
                                          engine::MoveBy::create(0.3f, engine::Vec2(0.0f, 5.0f))});
    auto* round = engine::Sequence::create(engine::Repeat::create(hop, 3), engine::DelayTime::create(3.0f));
    runAction(tagged(engine::RepeatForever::create(round), kTagJumpAni));
}

// Returns false while the bounce of an earlier click, 0.6 s long, is still running; doEventClick
// then drops the new click. The idle animation resumes at the end, whereas a stopped jump is not
// started again.
bool TGButton::playClickAniScale()
{
    if (getActionByTag(kTagClickBounce))
        return false;
    stopAllActionsByTag(kTagNormalAni);
    stopAllActionsByTag(kTagJumpAni);
    const float s = savedScale();
    runAction(tagged(engine::Sequence::create({ScaleTo::create(0.1f, 1.2f * s), ScaleTo::create(0.1f, s),
                                               ScaleTo::create(0.1f, 1.15f * s), ScaleTo::create(0.1f, s),
                                               ScaleTo::create(0.1f, 1.1f * s), ScaleTo::create(0.1f, s),
                                               engine::CallFunc::create([this] { playNormalAni(); })}),
                     kTagClickBounce));
    return true;
}

// The release bounce also drives the scale and would fight the squash, so it goes first. At a
// saved scale of 2 the button becomes 2.2 wide and 1.6 high.
void TGButton::squash()
{
    stopAllActionsByTag(kTagReleaseBounce);
    const float s = savedScale();
    runAction(tagged(ScaleTo::create(0.1f, 1.1f * s, 0.8f * s), kTagPressSquash));
}

// The six steps must add up to kDragOutBounceSeconds, since doEventTouchEnded waits that long
// before the idle animation returns.
void TGButton::bounceBackFromDrag()
{
    stopAllActionsByTag(kTagReleaseBounce);
    const float s = savedScale();
    runAction(tagged(engine::Sequence::create({ScaleTo::create(0.1f, 1.2f * s), ScaleTo::create(0.1f, s, s),
                                               ScaleTo::create(0.1f, 1.12f * s), ScaleTo::create(0.1f, s),
                                               ScaleTo::create(0.1f, 1.05f * s), ScaleTo::create(0.1f, s)}),
                     kTagReleaseBounce));
}

// ---- touch hooks -------------------------------------------------------------------------

// A refused touch never ends, so the squash it started is undone at once.
bool TGButton::doEventTouchAble(TGTouchEvent* event)
{
    if (_clickAniType != ClickAniPress)
        return TGSpriteImageView::doEventTouchAble(event);
    stopAllActionsByTag(kTagNormalAni);
    // The squash starts before the base class decides, so the flag is already set if the touch is
    // accepted.
    _pressSquashed = true;
    squash();
    const bool accepted = TGSpriteImageView::doEventTouchAble(event);
    if (!accepted) {
        _pressSquashed = false;
        stopAllActionsByTag(kTagPressSquash);
        // Set directly, because the squash may have stopped halfway. The action must be stopped
        // before this or it would go on changing the scale.
        setScale(getSavedScaleX(), getSavedScaleY());
        playNormalAni();
    }
    return accepted;
}

bool TGButton::doEventWillMoveTo(TGTouchEvent* event)
{
    if (_clickAniType != ClickAniPress)
        return TGSpriteImageView::doEventWillMoveTo(event);
    // Called for what it does; its answer is not used in press mode.
    TGSpriteImageView::doEventWillMoveTo(event);
    // An event without a touch counts as outside.
    const bool inside = event->touch && containsTouchLocation(event->touch);
    // The flag makes this react to crossing the edge and not to each move: further moves on the
    // same side start nothing.
    if (inside && !_pressSquashed) {
        _pressSquashed = true;
        squash();
    } else if (!inside && _pressSquashed) {
        _pressSquashed = false;
        bounceBackFromDrag();
    }
    return false;
}

void TGButton::doEventClick(TGTouchEvent* event)
{
    // A click during the running bounce ends here, with neither sound nor handler, so quick
    // repeated taps count once per bounce.
    if (_clickAniType == ClickAniScale && !playClickAniScale())
        return;
    if (!_clickSoundName.empty())
        TGUtils::playEffect(_clickSoundName, false, 1.0f);
    TGSpriteImageView::doEventClick(event);
}

// A finger that left the button has already bounced it back; the idle animation, stopped
// when the finger landed, comes back once that bounce is over.
void TGButton::doEventTouchEnded(TGTouchEvent* event)
{
    // The wait carries the release tag, so a new squash cancels it and the idle animation cannot
    // start under a finger. It counts from the end of the touch, by which time the bounce had
    // already begun.
    if (_clickAniType == ClickAniPress && !_pressSquashed) {
        runAction(tagged(engine::Sequence::create(engine::DelayTime::create(kDragOutBounceSeconds),
                                                  engine::CallFunc::create([this] { playNormalAni(); })),
                         kTagReleaseBounce));
    } else if (_clickAniType == ClickAniPress) {
        _pressSquashed = false;
        // Both the squash and any earlier release bounce are stopped, leaving the new sequence
        // alone in control of the scale. It lasts 0.54 s and ends at the saved scale before the
        // idle animation starts.
        stopAllActionsByTag(kTagPressSquash);
        stopAllActionsByTag(kTagReleaseBounce);
        const float s = savedScale();
        runAction(tagged(engine::Sequence::create({ScaleTo::create(0.07f, 1.2f * s), ScaleTo::create(0.1f, s, s),
                                                   ScaleTo::create(0.08f, 1.1f * s), ScaleTo::create(0.1f, s),
                                                   ScaleTo::create(0.09f, 1.05f * s), ScaleTo::create(0.1f, s),
                                                   engine::CallFunc::create([this] { playNormalAni(); })}),
                         kTagReleaseBounce));
    }
    TGSpriteImageView::doEventTouchEnded(event);
}
