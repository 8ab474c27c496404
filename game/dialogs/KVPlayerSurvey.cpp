/*
 * Puts one survey question into a modal dialog and passes the answer on as a usage event. The show
 * calls test the stored flag first; showDialog then creates the layer, and init reads the layout,
 * wires its buttons and wraps it in the dialog. A press goes through a click handler to
 * sendAnswer, which stores the flag and closes the dialog. The dialog's close report ends in
 * onDialogClosed, where the done callback runs and the layer's removal is scheduled. _finished is
 * shared by all these steps and turns away presses that come after an answer or a close.
 */
#include "game/dialogs/KVPlayerSurvey.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/media/Label.h"
#include "engine/platform/Language.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/dialogs/KVDialogLayout.h"
#include "game/dialogs/KVModalDialog.h"
#include "game/layout/TGLayerJson.h"
#include "game/platform/TGUtils.h"

namespace {

constexpr const char* kTag = "TGUtils";
constexpr const char* kGirlButton = "girl_button";
constexpr const char* kBoyButton = "boy_button";
constexpr const char* kDeleteButton = "delete_button";
constexpr const char* kOkButton = "ok_button";
constexpr const char* kInputLabel = "age_input_label";
constexpr const char* kDigitPrefix = "number_";

// The digit a key name stands for ("number_7" -> '7'); 0 for any other name.
char digitOfKey(const std::string& key)
{
    // The prefix has 7 characters, so a key must have exactly 8: "number_7" passes, "number_10"
    // has 9 and is turned away.
    const size_t at = std::char_traits<char>::length(kDigitPrefix);
    if (key.size() != at + 1 || key.compare(0, at, kDigitPrefix) != 0)
        return 0;
    const char digit = key[at];
    // The result is a character, not a value: "number_0" gives '0' (code 48), which still counts
    // as true where callers test for a digit.
    return digit >= '0' && digit <= '9' ? digit : 0;
}

} // namespace

const char* KVPlayerSurvey::layoutFileOf(KVSurveyType type)
{
    switch (type) {
    case KVSurveyType::Gender: return "survey/GenderSurvey.json";
    case KVSurveyType::AgeGirls: return "survey/AgeSurveyGirls.json";
    case KVSurveyType::AgeKids: return "survey/AgeSurveyKids.json";
    }
    // Reached when a number outside the enum was cast to the type; init takes the null as a
    // failure.
    return nullptr;
}

// ---- asking once -----------------------------------------------------------------------------

bool KVPlayerSurvey::isAnswered(const char* key) { return engine::Settings::getInstance().getBoolForKey(key, false); }

void KVPlayerSurvey::markAnswered(const char* key)
{
    // The flag is set before the write, and a failed write is only logged: the survey goes on to
    // close normally.
    engine::Settings& settings = engine::Settings::getInstance();
    settings.setBoolForKey(key, true);
    if (!settings.flush())
        engine::Log::warn(kTag, "%s: %s", "KVPlayerSurvey", "the answered flag could not be written");
}

KVPlayerSurvey* KVPlayerSurvey::showGenderDialog(DoneCallback onDone, engine::Node* parent, int z)
{
    // With the flag set, onDone runs before this call returns, and the null result then means
    // "already answered", not a failure.
    if (isAnswered(kGenderAnsweredKey)) {
        if (onDone)
            onDone();
        return nullptr;
    }
    return showDialog(KVSurveyType::Gender, std::move(onDone), parent, z);
}

KVPlayerSurvey* KVPlayerSurvey::showAgeDialogGirls(DoneCallback onDone, engine::Node* parent, int z)
{
    // Both age surveys test the same flag, so an answer given in one also silences the other.
    if (isAnswered(kAgeAnsweredKey)) {
        if (onDone)
            onDone();
        return nullptr;
    }
    return showDialog(KVSurveyType::AgeGirls, std::move(onDone), parent, z);
}

KVPlayerSurvey* KVPlayerSurvey::showAgeDialogKids(DoneCallback onDone, engine::Node* parent, int z)
{
    if (isAnswered(kAgeAnsweredKey)) {
        if (onDone)
            onDone();
        return nullptr;
    }
    return showDialog(KVSurveyType::AgeKids, std::move(onDone), parent, z);
}

KVPlayerSurvey* KVPlayerSurvey::showDialog(KVSurveyType type, DoneCallback onDone, engine::Node* parent, int z)
{
    if (!parent)
        parent = engine::Director::getInstance().getRunningScene();
    // onDone is copied into init, not moved, so the failure branch below still has a callback to
    // run.
    KVPlayerSurvey* survey = parent ? engine::finishCreate(new KVPlayerSurvey(),
                                                           [&](KVPlayerSurvey* s) { return s->init(type, onDone); })
                                    : nullptr;
    if (!survey) {
        // The caller goes on as if the player had skipped the question.
        engine::Log::warn(kTag, "%s: %s %d", "KVPlayerSurvey", "the survey could not be shown", int(type));
        if (onDone)
            onDone();
        return nullptr;
    }
    parent->addChild(survey, z);
    survey->show();
    return survey;
}

// ---- building ----------------------------------------------------------------------------

bool KVPlayerSurvey::init(KVSurveyType type, DoneCallback onDone)
{
    _surveyType = type;
    _onDone = std::move(onDone);
    _finished = false;
    _ageInput.clear();
    const char* file = layoutFileOf(type);
    if (!file || !TGLayer::init())
        return false;
    engine::RefPtr<TGLayerJson> layout(KVDialogLayout::read(file));
    if (!layout)
        return false;
    // initGender and initAge use this pointer without a null test, so it must be set before them.
    // It holds no reference itself; the local RefPtr keeps the layout alive while it is wired and
    // handed to the dialog.
    _surveyLayout = layout.get();
    if (type == KVSurveyType::Gender)
        initGender();
    else
        initAge();
    const engine::Size win = engine::Director::getInstance().getWinSize();
    // The middle of the layout, not its corner, is placed at the window's centre: (480, 320) in a
    // 960 by 640 window.
    layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layout->setIgnoreAnchorPointForPosition(false);
    layout->setPosition(engine::Vec2(win.width / 2, win.height / 2));
    _surveyDialog = KVModalDialog::create(layout.get(), true);
    if (!_surveyDialog)
        return false;
    _surveyDialog->setMaskOpacity(kMaskOpacity);
    // Answering and closing without an answer both end here, so the callback and the clean-up need
    // no second path.
    _surveyDialog->setOnDialogClose([this](KVModalDialog*) { onDialogClosed(); });
    addChild(_surveyDialog);
    return true;
}

void KVPlayerSurvey::initGender()
{
    // Both buttons share one handler, which later tells them apart by their layout key.
    for (const char* key : {kGirlButton, kBoyButton})
        _surveyLayout->setSubNodeOnClick(key, [this](engine::Node* node, TGTouchEvent* event) {
            onGenderButtonClick(node, event);
        });
}

void KVPlayerSurvey::initAge()
{
    // The input starts empty, so there is nothing to delete yet; setAgeInput shows the button with
    // the first digit.
    if (engine::Node* remove = _surveyLayout->getSubNode(kDeleteButton))
        remove->setVisible(false);
    auto onKey = [this](engine::Node* node, TGTouchEvent* event) { onAgeButtonClick(node, event); };
    _surveyLayout->setSubNodeOnClick(kDeleteButton, onKey);
    _surveyLayout->setSubNodeOnClick(kOkButton, onKey);
    // Counts through the characters '0' to '9' and so wires "number_0" to "number_9".
    for (char digit = '0'; digit <= '9'; ++digit)
        _surveyLayout->setSubNodeOnClick(kDigitPrefix + std::string(1, digit), onKey);
    if (engine::Label* label = _surveyLayout->getSubLabel(kInputLabel)) {
        if (label->getFontKind() == engine::Label::FontKind::TrueType) {
            engine::TTFConfig config = label->getTTFConfig();
            config.fontSize = kInputFontSize;
            label->setTTFConfig(config);
        } else {
            label->setSystemFontSize(kInputFontSize);
        }
        // Clears whatever text the layout brought along, so that the label agrees with the empty
        // _ageInput.
        label->setString("");
    }
}

void KVPlayerSurvey::show()
{
    if (_surveyDialog)
        _surveyDialog->show(KVModalDialogAnimationType::Zoom);
}

// ---- answers ----------------------------------------------------------------------------------

const char* KVPlayerSurvey::languageMark()
{
    return engine::DeviceLanguage::current() == engine::LanguageType::Chinese ? "CN" : "EN";
}

void KVPlayerSurvey::sendAnswer(const std::string& event, const std::string& answer, const char* answeredKey)
{
    // Set first, so that further presses during the close animation cannot send a second answer.
    // The flag is stored before closing, so a done callback that asks again finds the question
    // answered.
    _finished = true;
    TGUtils::umengEvent1(event, answer);
    markAnswered(answeredKey);
    closeMe();
}

void KVPlayerSurvey::onGenderButtonClick(engine::Node* node, TGTouchEvent*)
{
    if (_finished || !_surveyLayout)
        return;
    const std::string* key = _surveyLayout->getSubKeyByNode(node);
    if (!key || (*key != kGirlButton && *key != kBoyButton))
        return;
    // Closing can run the done callback, which may drop the survey; this reference keeps it alive
    // until the handler returns.
    engine::RefPtr<KVPlayerSurvey> keep(this);
    // The answer is the badge the player pressed.
    const char* answer = *key == kGirlButton ? "girl" : "boy";
    // For the girl button on a Chinese device this sends the event "genderCN" with the answer
    // "girl".
    sendAnswer(std::string("gender") + languageMark(), answer, kGenderAnsweredKey);
}

void KVPlayerSurvey::onAgeButtonClick(engine::Node* node, TGTouchEvent*)
{
    if (_finished || !_surveyLayout)
        return;
    const std::string* key = _surveyLayout->getSubKeyByNode(node);
    if (!key)
        return;
    engine::RefPtr<KVPlayerSurvey> keep(this);
    // Delete empties the whole input, not just the last digit. Keys that are neither ok, delete
    // nor a digit do nothing.
    if (*key == kOkButton)
        onAgeOk();
    else if (*key == kDeleteButton)
        setAgeInput("");
    else if (const char digit = digitOfKey(*key))
        onAgeDigit(digit);
}

// The empty test must come first, because std::stoi throws on an empty string. Without a number
// only the hint appears: _finished stays false and the player can go on typing.
void KVPlayerSurvey::onAgeOk()
{
    // The keypad only ever types one or two digits without a leading 0.
    if (!_ageInput.empty() && std::stoi(_ageInput) > 0) {
        sendAnswer(std::string("age") + languageMark(), _ageInput, kAgeAnsweredKey);
        return;
    }
    std::string hint = TGUtils::getLocalizedString(kAgeHintKey);
    if (hint.empty())
        hint = kAgeHintFallback;
    TGUtils::showMessage("", hint);
}

void KVPlayerSurvey::onAgeDigit(char digit)
{
    // Accepts 1 to 99: a first '0' is dropped, '1' then '0' gives "10", and a third digit is
    // ignored.
    if (_ageInput.size() >= kMaxAgeDigits || (_ageInput.empty() && digit == '0'))
        return;
    setAgeInput(_ageInput + digit);
}

void KVPlayerSurvey::setAgeInput(std::string input)
{
    // Typing and deleting both pass through here, which keeps the text, the label and the delete
    // button's visibility in step.
    _ageInput = std::move(input);
    if (engine::Node* remove = _surveyLayout->getSubNode(kDeleteButton))
        remove->setVisible(!_ageInput.empty());
    if (engine::Label* label = _surveyLayout->getSubLabel(kInputLabel))
        label->setString(_ageInput);
}

// ---- closing ----------------------------------------------------------------------------------

void KVPlayerSurvey::closeMe()
{
    // The done callback is not called from here; it waits for the dialog to report that it has
    // closed.
    TGUtils::playEffect(kCloseEffect);
    if (_surveyDialog)
        _surveyDialog->close(-1);
}

void KVPlayerSurvey::onDialogClosed()
{
    _finished = true;
    // The dialog leaves this layer after its close animation; the layer follows it.
    runActionDelayRemoveSelf(KVModalDialog::kRemoveDelay + 0.1f);
    // The callback is moved to a local and the member emptied before the call, so a repeated close
    // report finds nothing to run. The local also stays valid should the callback release the
    // survey.
    DoneCallback done = std::move(_onDone);
    _onDone = {};
    if (done)
        done();
}
