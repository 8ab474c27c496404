/*
 * Runs the language setting against simulated devices and checks the choice it makes, the search
 * paths and message file that follow from it, and the texts read as a result. Each case builds a
 * DataStage first, and only then asks for the setting. The start cases call chooseStartLanguage,
 * while the restart case relies on creation of the setting alone. Language numbers go in and out
 * of engine::Settings under the key LanguageType.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "game/data/ConfigLanguageSetting.h"
#include "game/data/FontsTemplate.h"
#include "game/data/MessageTemplate.h"

namespace {

using Messages = ConfigDataTemplateXml<MessageTemplate>;

class LanguageChoice : public ::testing::Test {
protected:
    // The stage is a local of each test body, so it is already destroyed when this runs. The two
    // tables are reached through their class and outlive the test, so they are released here, also
    // after a failed ASSERT.
    void TearDown() override
    {
        ConfigDataTemplate<MessageTemplate>::Release();
        ConfigDataTemplate<FontsTemplate>::Release();
    }
};

TEST_F(LanguageChoice, TheStartTakesTheDeviceLanguageAndItsFolder)
{
    struct Case {
        const char* device;
        int number;
        const char* name;
        std::vector<std::string> searchPaths;
        const char* messageFile;
    };
    const Case cases[] = {
        {"Chinese", 0, "English", {""}, "configXml/MessageTemplate.xml"},
        {"English", 0, "English", {""}, "configXml/MessageTemplate.xml"},
        {"French", 2, "French", {"fr-fr/", ""}, "configXml/MessageTemplate_French.xml"},
        {"Dutch", 6, "Default", {"nl-nl/", ""}, "configXml/MessageTemplate.xml"},
        {"Korean", 8, "Korean", {"ko-kr/", ""}, "configXml/MessageTemplate_Korean.xml"},
        {"Arabic", 12, "Arabic", {"ar-sa/", ""}, "configXml/MessageTemplate.xml"},
        {"Norwegian", 13, "Default", {""}, "configXml/MessageTemplate.xml"},
    };
    for (const Case& c : cases) {
        DataStage stage(c.device);
        ConfigLanguageSetting* language = ConfigLanguageSetting::instance();
        // For French this must yield number 2, the folder fr-fr/ ahead of the plain path, and the
        // French message file. For Dutch it yields number 6 and a folder, yet the name Default and
        // the general message file.
        language->chooseStartLanguage();
        EXPECT_EQ(language->getCurLanguage(), c.number) << c.device;
        EXPECT_EQ(language->getCurLanguageName(), c.name) << c.device;
        EXPECT_EQ(engine::Files::getInstance().getSearchPaths(), c.searchPaths) << c.device;
        // The fallback of -1 keeps a missing entry apart from English, whose stored number is 0.
        EXPECT_EQ(engine::Settings::getInstance().getIntegerForKey("LanguageType", -1), c.number) << c.device;
        EXPECT_EQ(MessageTemplate::xmlFileName(language->getCurLanguageName()), c.messageFile) << c.device;
    }
}

TEST_F(LanguageChoice, AChineseDeviceGetsTheEnglishTextsAndMessages)
{
    DataStage stage("Chinese");
    ConfigLanguageSetting::instance()->chooseStartLanguage();
    const MessageTemplate* share = Messages::Tem("snapshot:share");
    ASSERT_NE(share, nullptr) << "is the asset tree built?";
    EXPECT_EQ(share->text, "Share");
    ASSERT_NE(ConfigDataTemplate<FontsTemplate>::Tem("fid_p002_current"), nullptr);
    EXPECT_EQ(ConfigDataTemplate<FontsTemplate>::Tem("fid_p002_current")->cssStyle, "fonts_css_3");
}

TEST_F(LanguageChoice, AFrenchDeviceReadsTheFrenchMessages)
{
    DataStage stage("French");
    ConfigLanguageSetting::instance()->chooseStartLanguage();
    const MessageTemplate* share = Messages::Tem("snapshot:share");
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->text, "Partager");
}

TEST_F(LanguageChoice, TheStoredLanguageIsReadWhenTheSettingIsCreated)
{
    DataStage stage("German");
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguage(), 4); // nothing stored: the device's

    // Korean is 8 and the German device would give 4, so reading 8 after the restart proves that
    // the stored number wins over the device.
    ConfigLanguageSetting::instance()->setCurLanguage(8);
    ConfigLanguageSetting::release();
    engine::Settings::resetInstance(); // a restart reads the store from disk
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguage(), 8);
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguageName(), "Korean");
}

TEST_F(LanguageChoice, EveryMessageKeyTheGameLooksUpIsInEveryLanguage)
{
    const char* keys[] = {"notifi:nextday",  "notifi:thirdday", "notifi:fourthday", "snapshot:share",
                          "snapshot:email",  "snapshot:photos", "snapshot:album",   "show:title",
                          "show:text",       "show:buttonCancel", "show:buttonOk",  "info:contact_us",
                          "info:like_us",    "info:rate_us",    "age_survey_hint"};
    DataStage stage;
    // These four numbers cover each message file in use: 1, 2 and 8 have files of their own, and 0
    // stands for the general one shared by the other languages.
    for (int language : {0, 1, 2, 8}) {
        ConfigLanguageSetting::instance()->setCurLanguage(language);
        for (const char* key : keys) {
            const MessageTemplate* message = Messages::Tem(key);
            ASSERT_NE(message, nullptr) << key << " in language " << language;
            EXPECT_FALSE(message->text.empty()) << key << " in language " << language;
        }
        // These keys are also in the list above, whose ASSERT has already ruled out null, so the
        // result can be dereferenced directly.
        for (const char* key : {"notifi:nextday", "notifi:thirdday", "notifi:fourthday"})
            EXPECT_NE(Messages::Tem(key)->text.find("|||"), std::string::npos) << key << " " << language;
    }
}

} // namespace
