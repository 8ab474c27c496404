// Survey: the player survey's three questions. "Gender", "Age (girls)" and "Age (kids)" ask
// the question unless it has been answered on this device (then they only call back);
// "Forget" clears the answered flags so the questions come again. The usage events the
// answers send are in the state file's "bridge" section, the flags in "settings".
// The "survey" state section gives what was called back and, per survey on the stage, its
// type, the typed age, the input label and whether the delete key shows.

#include <string>
#include <vector>

#include "engine/media/Label.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Layer.h"
#include "game/dialogs/KVModalDialog.h"
#include "game/dialogs/KVPlayerSurvey.h"
#include "game/dialogs/KVToolbar.h"
#include "game/layout/TGLayerJson.h"
#include "game/platform/TGUtils.h"
#include "game/toolkit/TGButton.h"
#include "host/app/StateJson.h"
#include "host/testbed/ReportingScene.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

constexpr const char* kSection = "survey";
constexpr const char* kFont = "fonts/DejaVuSans.ttf";
constexpr int kSurveyZ = 10;

// There is no default case, so a compiler can warn when a new type is not handled; the "?" is left
// for a value outside the enum.
const char* typeName(KVSurveyType type)
{
    switch (type) {
    case KVSurveyType::Gender: return "gender";
    case KVSurveyType::AgeGirls: return "ageGirls";
    case KVSurveyType::AgeKids: return "ageKids";
    }
    return "?";
}

// A label keeps its size in a different place for each kind of font, so the kind is asked first.
// No label gives 0.
double fontSizeOf(const engine::Label* label)
{
    if (!label)
        return 0.0;
    return label->getFontKind() == engine::Label::FontKind::TrueType ? label->getTTFConfig().fontSize
                                                                      : label->getSystemFontSize();
}

class SurveyScene final : public host::ReportingScene {
public:
    SurveyScene() : ReportingScene(kSection) {}

    // Until autorelease() is called the scene belongs to this method alone, so a failed init() or
    // build() can simply delete it.
    static SurveyScene* create()
    {
        auto* scene = new SurveyScene();
        if (!scene->init() || !scene->build()) {
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }

private:
    bool build()
    {
        // The close sound the survey plays is a plain sound effect.
        TGUtils::addEffect("sound/close.mp3");
        addChild(engine::GradientLayer::create(engine::Color4B(120, 30, 60, 255), engine::Color4B(250, 200, 220, 255)),
                 -10);
        // One callback serves all four buttons and tells them apart by node name, so the names set
        // below must match those compared in onOpener().
        _openers = KVToolbar::create([this](engine::Node* node, TGTouchEvent*) { onOpener(node->getName()); });
        if (!_openers)
            return false;
        addChild(_openers, 1);
        const char* const names[][2] = {
            {"openGender", "Gender"}, {"openAgeGirls", "Age (girls)"}, {"openAgeKids", "Age (kids)"}, {"forget", "Forget"}};
        for (int i = 0; i < 4; ++i) {
            // Two by two: i % 2 picks the column and i / 2 the row, so button 3 lands at x 568, y
            // 150.
            const float x = 200.0f + 368.0f * float(i % 2), y = 260.0f - 110.0f * float(i / 2);
            TGButton* button = _openers->addButton("dialog/pill.png", x, y, 900 + i, 1.4f);
            if (!button)
                return false;
            button->setName(names[i][0]);
            button->setTitle(names[i][1], kFont, 26.0f, engine::Color3B(255, 255, 255));
        }
        return true;
    }

    void onOpener(const std::string& name)
    {
        // Logged before the question is asked, so that "open:" stands ahead of "done:" even if the
        // survey calls back at once.
        _events.push_back("open:" + name);
        if (name == "openGender")
            keep(KVPlayerSurvey::showGenderDialog(doneFor("gender"), this, kSurveyZ));
        else if (name == "openAgeGirls")
            keep(KVPlayerSurvey::showAgeDialogGirls(doneFor("ageGirls"), this, kSurveyZ));
        else if (name == "openAgeKids")
            keep(KVPlayerSurvey::showAgeDialogKids(doneFor("ageKids"), this, kSurveyZ));
        else if (name == "forget") {
            engine::Settings& settings = engine::Settings::getInstance();
            settings.deleteValueForKey(KVPlayerSurvey::kGenderAnsweredKey);
            settings.deleteValueForKey(KVPlayerSurvey::kAgeAnsweredKey);
            // One flush after both deletions, so that the two flags are written out together.
            settings.flush();
        }
    }

    KVPlayerSurvey::DoneCallback doneFor(const std::string& what)
    {
        // The name is copied because the string passed in is gone by the time the answer comes.
        // The scene is held as a plain pointer and must still be alive when the callback runs.
        return [this, what] { _events.push_back("done:" + what); };
    }

    void keep(KVPlayerSurvey* survey)
    {
        // Lets go of surveys that have left the stage. This happens only when a question is
        // opened, so finished ones can stay in the list until then, and writeState() has to skip
        // them itself.
        std::erase_if(_surveys, [](const engine::RefPtr<KVPlayerSurvey>& s) { return !s->getParent(); });
        // Null when no survey was put up; there is nothing to keep then.
        if (survey)
            _surveys.emplace_back(survey);
    }

    void writeState(host::JsonWriter& w) const override
    {
        w.StartObject();
        w.Key("events");
        w.StartArray();
        for (const std::string& e : _events)
            host::writeString(w, e);
        w.EndArray();
        w.Key("surveys");
        w.StartArray();
        for (const auto& survey : _surveys) {
            if (!survey->getParent())
                continue;
            w.StartObject();
            w.Key("type"), host::writeString(w, typeName(survey->getSurveyType()));
            const KVModalDialog* dialog = survey->getSurveyDialog();
            w.Key("visible"), w.Bool(dialog->isShowing());
            w.Key("shown"), w.Bool(dialog->isShown());
            w.Key("maskOpacity"), w.Int(dialog->getMaskOpacity());
            w.Key("finished"), w.Bool(survey->isFinished());
            // The typed age, its label and the delete key are written for the two age questions
            // only.
            if (survey->getSurveyType() != KVSurveyType::Gender) {
                const TGLayerJson* layout = survey->getSurveyLayout();
                w.Key("input"), host::writeString(w, survey->getAgeInput());
                const engine::Label* label = layout->getSubLabel("age_input_label");
                // A missing label is reported as "?" with a font size of 0, which tells it apart
                // from one that is merely empty.
                w.Key("label"), host::writeString(w, label ? label->getString() : "?");
                w.Key("labelFontSize"), w.Double(fontSizeOf(label));
                const engine::Node* remove = layout->getSubNode("delete_button");
                // A button that is not in the layout reads the same as a hidden one: false.
                w.Key("deleteVisible"), w.Bool(remove && remove->isVisible());
            }
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }

    KVToolbar* _openers = nullptr; // a child
    // These references keep a survey alive after it leaves its parent, so its getParent() can
    // still be asked.
    std::vector<engine::RefPtr<KVPlayerSurvey>> _surveys;
    // Grows for as long as the scene lives, giving the whole sequence of openings and answers in
    // order.
    std::vector<std::string> _events;
};

const host::TestbedRegistration s_registration{
    "survey", "survey: the player's gender and age questions, each asked until answered once",
    [] { return static_cast<engine::Scene*>(SurveyScene::create()); }};

} // namespace
