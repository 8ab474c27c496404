// The player survey on a running scene: a question that cannot be shown still lets the caller
// go on, and an answer is on disk at once, so a restarted game does not ask again.

#include "DialogStage.h"

#include "engine/platform/Files.h"
#include "game/dialogs/KVModalDialog.h"
#include "game/dialogs/KVPlayerSurvey.h"
#include "game/layout/TGLayerJson.h"

namespace dialogtest {
namespace {

class PlayerSurveyTest : public DialogStage {
protected:
    KVPlayerSurvey::DoneCallback countDone()
    {
        return [this] { ++doneCalls; };
    }

    int doneCalls = 0;
};

TEST_F(PlayerSurveyTest, SurveyThatCannotBeShownCallsBackAtOnce)
{
    const size_t children = scene->getChildren().size();
    for (const int type : {0, 4}) {
        doneCalls = 0;
        EXPECT_EQ(KVPlayerSurvey::showDialog(KVSurveyType(type), countDone(), scene), nullptr) << type;
        EXPECT_EQ(doneCalls, 1) << type;
    }
    // A device whose content lacks the layout file.
    engine::Files::getInstance().setResourceRoot(folder.string() + "/");
    engine::Files::getInstance().purgeCachedEntries();
    doneCalls = 0;
    EXPECT_EQ(KVPlayerSurvey::showDialog(KVSurveyType::AgeKids, countDone(), scene), nullptr);
    EXPECT_EQ(doneCalls, 1);
    EXPECT_EQ(scene->getChildren().size(), children);
}

TEST_F(PlayerSurveyTest, AnswerIsOnDiskBeforeTheDialogHasGone)
{
    KVPlayerSurvey* survey = KVPlayerSurvey::showGenderDialog(countDone(), nullptr, 3);
    ASSERT_NE(survey, nullptr);
    EXPECT_EQ(survey->getParent(), scene); // the running scene when no parent is given
    EXPECT_EQ(survey->getSurveyDialog()->getMaskOpacity(), KVPlayerSurvey::kMaskOpacity);
    seconds(1.0f);
    tap(worldOf(survey->getSurveyLayout()->getSubNode("boy_button")));
    EXPECT_EQ(doneCalls, 1);

    // The game restarts at once: the store is read again from its file.
    engine::Settings::resetInstance();
    EXPECT_TRUE(engine::Settings::getInstance().getBoolForKey(KVPlayerSurvey::kGenderAnsweredKey));
    EXPECT_EQ(KVPlayerSurvey::showGenderDialog(countDone()), nullptr);
    EXPECT_EQ(doneCalls, 2);
    // The age is a question of its own.
    EXPECT_NE(KVPlayerSurvey::showAgeDialogKids(countDone()), nullptr);
    EXPECT_EQ(doneCalls, 2);
}

TEST_F(PlayerSurveyTest, ClosedSurveyLeavesTheStage)
{
    KVPlayerSurvey* survey = KVPlayerSurvey::showAgeDialogGirls(countDone(), scene);
    ASSERT_NE(survey, nullptr);
    engine::RefPtr<KVPlayerSurvey> keep(survey);
    seconds(1.0f);
    backKey();
    EXPECT_EQ(doneCalls, 1);
    EXPECT_TRUE(survey->isFinished());
    seconds(1.0f);
    EXPECT_EQ(survey->getParent(), nullptr);
    EXPECT_FALSE(engine::Settings::getInstance().getBoolForKey(KVPlayerSurvey::kAgeAnsweredKey));
}

} // namespace
} // namespace dialogtest
