// The survey testbed scene run headless by its scripts (once on an English device, once on a
// Chinese one); each test reads the states and pictures the runs wrote at the steps it cares
// about.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/render/ImageCodec.h"
#include "host/e2e/HostRun.h"

namespace fs = std::filesystem;

namespace {

struct BridgeAction {
    int id;
    std::string text;
};

// Both program runs happen once for the whole suite, and the tests only read the files those runs
// left behind. The tests therefore do not depend on each other's order, but what a step leaves
// behind is still visible in the states the same script writes later.
class SurveySceneTest : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes running at the same time apart, and
    // the removal clears what an earlier process with the same id may have left. The two runs
    // follow one another and write to separate output folders.
    static void SetUpTestSuite()
    {
        dir = fs::temp_directory_path() / ("frostlocks-survey-scene-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        english = runScript("survey.script", "en", "out");
        chinese = runScript("survey_chinese.script", "zh", "out-zh");
    }
    static void TearDownTestSuite()
    {
        // This runs after the last test, so the flag already covers the whole suite. One failed
        // test is enough to keep the folder with both runs' files.
        if (!failed)
            fs::remove_all(dir);
        else
            std::fprintf(stderr, "pictures and state kept in %s\n", dir.string().c_str());
    }
    // A fatal failure here makes gtest skip the test body, so no test goes on to read files from a
    // run that ended early. Both runs are checked, even for a test that reads only one of them.
    void SetUp() override
    {
        ASSERT_EQ(english.exitCode, 0) << english.err;
        ASSERT_EQ(chinese.exitCode, 0) << chinese.err;
    }
    // HasFailure() knows only the current test, so its result is gathered in a static flag.
    // TearDown also runs after a failed SetUp, which means a run with a bad exit code keeps the
    // folder too.
    void TearDown() override { failed = failed || HasFailure(); }

    static hosttest::HostRun runScript(const std::string& script, const std::string& language,
                                       const std::string& out)
    {
        // Both variables point into the temporary folder, so paths the program derives from them
        // stay away from the user's own home.
        const std::map<std::string, std::string> env{{"XDG_DATA_HOME", (dir / "xdg").string()},
                                                     {"HOME", (dir / "home").string()}};
        // The data folder is named after the output folder, giving data-out and data-out-zh, so
        // the two runs do not share one.
        return hosttest::runProgram(FROSTLOCKS_TESTBED_EXE,
                                    {"survey", "--headless", "--script",
                                     std::string(FROSTLOCKS_SURVEY_SCRIPTS) + "/" + script, "--out",
                                     (dir / out).string(), "--data", (dir / ("data-" + out)).string(), "--lang",
                                     language},
                                    env);
    }

    // A parse failure is reported with EXPECT because gtest's ASSERT macros need a function
    // returning void. Parse copies the strings into the document, so the document stays valid
    // after the local text is gone.
    static rapidjson::Document state(const std::string& file, const std::string& out = "out")
    {
        const std::string text = hosttest::readText((dir / out / file).string());
        rapidjson::Document doc;
        doc.Parse(text.c_str(), text.size());
        EXPECT_FALSE(doc.HasParseError()) << file;
        return doc;
    }
    static std::vector<std::string> events(const rapidjson::Document& doc)
    {
        std::vector<std::string> out;
        for (const auto& e : doc["survey"]["events"].GetArray())
            out.emplace_back(e.GetString());
        return out;
    }
    static int count(const std::vector<std::string>& list, const std::string& what)
    {
        return int(std::count(list.begin(), list.end(), what));
    }
    // The texts of every bridge action of the id the device side received.
    static std::vector<std::string> bridge(const rapidjson::Document& doc, int id)
    {
        std::vector<std::string> out;
        for (const auto& a : doc["bridge"].GetArray())
            if (a["id"].GetInt() == id)
                out.emplace_back(a["text"].GetString());
        return out;
    }
    // A missing key and a value that is not a bool both count as unanswered. HasMember has to come
    // first, as rapidjson's operator[] asserts on an absent member.
    static bool answered(const rapidjson::Document& doc, const char* key)
    {
        const auto& settings = doc["settings"];
        return settings.HasMember(key) && settings[key].IsBool() && settings[key].GetBool();
    }
    // The returned reference points into the document, so the caller must keep the document in a
    // variable for as long as it uses the survey.
    static const rapidjson::Value& onlySurvey(const rapidjson::Document& doc)
    {
        const auto& surveys = doc["survey"]["surveys"];
        EXPECT_EQ(surveys.Size(), 1u);
        return surveys[0];
    }
    static size_t surveysOnStage(const rapidjson::Document& doc) { return doc["survey"]["surveys"].Size(); }

    static engine::Image shot(const std::string& file)
    {
        std::ifstream in(dir / "out" / file, std::ios::binary);
        // The extra parentheses around the first iterator keep the compiler from reading this line
        // as a function declaration.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::optional<engine::Image> image = engine::ImageCodec::decode(bytes);
        EXPECT_TRUE(image.has_value()) << file;
        return image.value_or(engine::Image());
    }
    // A pixel at design units (origin lower left) of a 768 x 1363 shot.
    static engine::Color4B at(const engine::Image& image, int x, int y) { return image.at(x, 1363 - 1 - y); }

    // gtest builds a new fixture object for each test, so whatever the tests share has to be
    // static.
    static inline fs::path dir;
    static inline hosttest::HostRun english;
    static inline hosttest::HostRun chinese;
    static inline bool failed = false;
};

constexpr int kUsageEvent = 43, kMessageBox = 7;

TEST_F(SurveySceneTest, GenderAnswerIsTheBadgePressedAndIsSentOnce)
{
    const auto open = state("gender_open.json");
    const auto& survey = onlySurvey(open);
    EXPECT_STREQ(survey["type"].GetString(), "gender");
    EXPECT_TRUE(survey["shown"].GetBool());
    EXPECT_EQ(survey["maskOpacity"].GetInt(), 72);
    EXPECT_FALSE(answered(open, "playerSurveyGender"));

    const auto girl = state("gender_answered.json");
    // Comparing the whole list, not just searching it, also catches an answer that was sent twice.
    EXPECT_EQ(bridge(girl, kUsageEvent), std::vector<std::string>{"genderEN,girl"});
    EXPECT_TRUE(answered(girl, "playerSurveyGender"));
    EXPECT_EQ(count(events(girl), "done:gender"), 1);
    EXPECT_EQ(surveysOnStage(girl), 0u);

    const auto boy = state("gender_boy.json");
    // The bridge list grows over the run: the girl's entry is still there when the boy's is added
    // behind it.
    EXPECT_EQ(bridge(boy, kUsageEvent), (std::vector<std::string>{"genderEN,girl", "genderEN,boy"}));
    EXPECT_TRUE(answered(boy, "playerSurveyGender"));
}

TEST_F(SurveySceneTest, AnsweredQuestionOnlyCallsBack)
{
    const auto gender = state("gender_again.json");
    EXPECT_EQ(count(events(gender), "done:gender"), 2);
    EXPECT_EQ(surveysOnStage(gender), 0u);
    // A second done event with still only one usage event shows that the repeated question called
    // back without sending anything.
    EXPECT_EQ(bridge(gender, kUsageEvent).size(), 1u);

    // The girls' question after the children's one was answered: the age answer is shared.
    const auto age = state("age_again.json");
    EXPECT_EQ(count(events(age), "done:ageGirls"), 2);
    EXPECT_EQ(surveysOnStage(age), 0u);
}

// The zero is refused only as the first digit: it leaves the input empty, while "10" holds one in
// second place. The delete button is expected only while there is something to delete.
TEST_F(SurveySceneTest, AgeKeypadTakesTwoDigitsAndNeverALeadingZero)
{
    struct Step {
        const char* file;
        const char* input;
        bool deleteVisible;
    };
    const Step steps[] = {{"age_open.json", "", false},
                          {"age_zero_first.json", "", false},
                          {"age_two_digits.json", "10", true},
                          {"age_deleted.json", "", false}};
    for (const Step& step : steps) {
        const auto doc = state(step.file);
        const auto& survey = onlySurvey(doc);
        EXPECT_STREQ(survey["type"].GetString(), "ageGirls") << step.file;
        EXPECT_STREQ(survey["input"].GetString(), step.input) << step.file;
        // The label is compared with the same text as the input, so the two cannot drift apart
        // unnoticed.
        EXPECT_STREQ(survey["label"].GetString(), step.input) << step.file;
        EXPECT_EQ(survey["deleteVisible"].GetBool(), step.deleteVisible) << step.file;
        EXPECT_DOUBLE_EQ(survey["labelFontSize"].GetDouble(), 40.0) << step.file;
    }
}

TEST_F(SurveySceneTest, OkWithoutAnAgeShowsTheHintAndKeepsTheDialog)
{
    const auto doc = state("age_empty_ok.json");
    const auto& survey = onlySurvey(doc);
    EXPECT_TRUE(survey["visible"].GetBool());
    EXPECT_FALSE(survey["finished"].GetBool());
    EXPECT_EQ(bridge(doc, 114), std::vector<std::string>{"age_survey_hint"});
    EXPECT_EQ(bridge(doc, kMessageBox), std::vector<std::string>{"Please type your age."});
    EXPECT_FALSE(answered(doc, "playerSurveyAge"));
    EXPECT_EQ(count(events(doc), "done:ageGirls"), 0);
}

TEST_F(SurveySceneTest, BackKeyLeavesTheAgeUnansweredButCallsBack)
{
    const auto doc = state("age_back.json");
    EXPECT_EQ(count(events(doc), "done:ageGirls"), 1);
    EXPECT_EQ(surveysOnStage(doc), 0u);
    EXPECT_FALSE(answered(doc, "playerSurveyAge"));
    // rfind with position 0 matches only at the very start of the text, so this rejects texts
    // beginning with "age" while gender answers from earlier in the run may stay.
    for (const std::string& text : bridge(doc, kUsageEvent))
        EXPECT_EQ(text.rfind("age", 0), std::string::npos) << text;
}

TEST_F(SurveySceneTest, AgeAnswerIsSentOnceAndRemembered)
{
    const auto doc = state("age_answered.json");
    const auto usage = bridge(doc, kUsageEvent);
    // Earlier usage events are allowed in the list, so the test counts this one text and then
    // checks that it came last.
    EXPECT_EQ(std::count(usage.begin(), usage.end(), "ageEN,7"), 1);
    EXPECT_EQ(usage.back(), "ageEN,7");
    EXPECT_TRUE(answered(doc, "playerSurveyAge"));
    EXPECT_EQ(count(events(doc), "done:ageKids"), 1);
    EXPECT_EQ(surveysOnStage(doc), 0u);
}

TEST_F(SurveySceneTest, ChineseDeviceMarksTheEventsAndGetsItsOwnHint)
{
    const auto doc = state("answered.json", "out-zh");
    EXPECT_EQ(bridge(doc, kUsageEvent), (std::vector<std::string>{"genderCN,girl", "ageCN,9"}));
    const auto hints = bridge(doc, kMessageBox);
    // The size is asserted first because the next lines index the list. The Chinese wording itself
    // is not pinned, only that it is not empty and differs from the English one.
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_NE(hints[0], "Please type your age.");
    EXPECT_FALSE(hints[0].empty());
}

// Colours are compared channel against channel, not with exact values, so small changes in shade
// or in the mask do not break the test.
TEST_F(SurveySceneTest, EachDialogShowsItsArtwork)
{
    // The gender card: the girl's badge is pink, the boy's blue (under the survey's light mask).
    const engine::Image gender = shot("gender.png");
    const engine::Color4B girl = at(gender, 135, 631), boy = at(gender, 630, 631);
    EXPECT_GT(girl.r, girl.b);
    EXPECT_GT(girl.b, girl.g);
    EXPECT_GT(boy.b, boy.r);
    // Below the keypad the girls' card is pink and the children's wintry blue.
    const engine::Color4B girls = at(shot("age_girls.png"), 384, 272);
    const engine::Color4B kids = at(shot("age_kids.png"), 384, 272);
    EXPECT_GT(girls.r, girls.b);
    EXPECT_GT(kids.b, kids.r);
    // The lower bound rules out a nearly black picture, in which a difference of one step between
    // channels would pass the checks above.
    EXPECT_GT(girls.r, 150);
    EXPECT_GT(kids.b, 150);
}

} // namespace
