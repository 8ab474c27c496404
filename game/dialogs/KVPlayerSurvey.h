#pragma once
// Asks the player once for a gender or an age in a small modal dialog and records the answer
// as a usage event on the device side. Each question is asked until it has been answered once
// on this device (a flag in the settings store); after that the show calls only call back.
//
// The age keypad takes at most two digits and never a 0 first; "ok" without a number keeps the
// dialog open and shows the device's hint. However the dialog goes (answered, or closed with
// the back key), the done callback runs once.

#include <cstdint>
#include <functional>
#include <string>

#include "game/toolkit/TGLayer.h"

class KVModalDialog;
class TGLayerJson;

enum class KVSurveyType { Gender = 1, AgeGirls = 2, AgeKids = 3 };

class KVPlayerSurvey : public TGLayer {
public:
    using DoneCallback = std::function<void()>;

    // Settings store flags, true once the question has been answered.
    static constexpr const char* kGenderAnsweredKey = "playerSurveyGender";
    static constexpr const char* kAgeAnsweredKey = "playerSurveyAge";
    static constexpr const char* kAgeHintKey = "age_survey_hint";
    // Shown when the device has no text for the hint.
    static constexpr const char* kAgeHintFallback = "Please type your age.";
    static constexpr const char* kCloseEffect = "close";
    static constexpr uint8_t kMaskOpacity = 72;
    static constexpr float kInputFontSize = 40.0f;
    static constexpr size_t kMaxAgeDigits = 2;

    // The layout file of a survey type; null for a number that is none.
    static const char* layoutFileOf(KVSurveyType type);

    // Shows the question unless it was answered before; then only calls back. The survey on the
    // stage, or null when it was not shown.
    static KVPlayerSurvey* showGenderDialog(DoneCallback onDone, engine::Node* parent = nullptr, int z = 0);
    static KVPlayerSurvey* showAgeDialogGirls(DoneCallback onDone, engine::Node* parent = nullptr, int z = 0);
    static KVPlayerSurvey* showAgeDialogKids(DoneCallback onDone, engine::Node* parent = nullptr, int z = 0);
    // Shows the question on the parent (the running scene when null) at z. When it cannot be
    // shown (no layout, nowhere to show it) the failure is logged, the callback runs and the
    // result is null.
    static KVPlayerSurvey* showDialog(KVSurveyType type, DoneCallback onDone, engine::Node* parent = nullptr,
                                      int z = 0);

    virtual bool init(KVSurveyType type, DoneCallback onDone);
    virtual void initGender();
    virtual void initAge();
    // Opens the dialog with the zoom animation.
    virtual void show();
    // Plays the close sound and closes the dialog (which calls back).
    virtual void closeMe();
    virtual void onGenderButtonClick(engine::Node* node, TGTouchEvent* event);
    virtual void onAgeButtonClick(engine::Node* node, TGTouchEvent* event);

    KVSurveyType getSurveyType() const { return _surveyType; }
    TGLayerJson* getSurveyLayout() const { return _surveyLayout; }
    KVModalDialog* getSurveyDialog() const { return _surveyDialog; }
    const std::string& getAgeInput() const { return _ageInput; }
    // The answer has been taken or the dialog has gone; later presses do nothing.
    bool isFinished() const { return _finished; }

protected:
    KVPlayerSurvey() = default;

private:
    static bool isAnswered(const char* key);
    static void markAnswered(const char* key);
    // "CN" on a Chinese device, "EN" elsewhere: the usage events' language mark.
    static const char* languageMark();

    // The usage event "<event>,<answer>", the answered flag on disk, and the dialog closes.
    void sendAnswer(const std::string& event, const std::string& answer, const char* answeredKey);
    void onAgeOk();
    void onAgeDigit(char digit);
    void setAgeInput(std::string input);
    // The dialog has closed: call back once and leave the stage after the dialog.
    void onDialogClosed();

    KVSurveyType _surveyType = KVSurveyType::Gender;
    TGLayerJson* _surveyLayout = nullptr;   // the dialog's content
    KVModalDialog* _surveyDialog = nullptr; // a child
    DoneCallback _onDone;
    std::string _ageInput;
    bool _finished = false;
};
