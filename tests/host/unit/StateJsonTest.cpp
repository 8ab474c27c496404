/*
 * Builds the state document from a settings store, parses it back with RapidJSON and checks what
 * it holds. The scene number and extra sections come from callbacks registered on one shared
 * StateJson instance, while the settings are handed to each build. Because that instance outlives
 * a test, the fixture clears it afterwards and removes the folder given to the settings.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <filesystem>

#include "engine/platform/Settings.h"
#include "host/app/StateJson.h"

namespace {

class StateJsonTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The test name keeps the folders of this fixture's tests apart within one run.
        dir = std::filesystem::temp_directory_path() /
              ("statejson-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        // Callbacks registered by one test would otherwise still be there for the next, and the
        // first test counts on scene 0 with no source set.
        host::StateJson::getInstance().clear();
        std::filesystem::remove_all(dir);
    }
    rapidjson::Document parse(const std::string& text)
    {
        rapidjson::Document doc;
        doc.Parse(text.c_str(), text.size());
        // ASSERT macros return without a value, so a helper that returns a document has to use
        // EXPECT.
        EXPECT_FALSE(doc.HasParseError()) << text;
        return doc;
    }
    std::filesystem::path dir;
};

} // namespace

TEST_F(StateJsonTest, HoldsSceneZeroAndTypedSettings)
{
    engine::Settings settings((dir / "s.dat").string());
    settings.setIntegerForKey("gamelevel1", 3);
    settings.setBoolForKey("isEffectMute", true);
    settings.setStringForKey("wallPhotos", "1,2,,4");

    const auto doc = parse(host::StateJson::getInstance().build(settings));
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(doc["scene"].GetInt(), 0);
    const auto& s = doc["settings"];
    ASSERT_TRUE(s.IsObject());
    // Just the three values set above: nothing is added for settings that were not written.
    EXPECT_EQ(s.MemberCount(), 3u);
    EXPECT_TRUE(s["gamelevel1"].IsInt());
    EXPECT_EQ(s["gamelevel1"].GetInt(), 3);
    EXPECT_TRUE(s["isEffectMute"].IsBool());
    EXPECT_TRUE(s["isEffectMute"].GetBool());
    EXPECT_STREQ(s["wallPhotos"].GetString(), "1,2,,4");
}

TEST_F(StateJsonTest, AwkwardTextStaysValidJson)
{
    engine::Settings settings((dir / "s.dat").string());
    // The C3 A9 pair is valid UTF-8, but the later C3 has no second byte and FF can't occur in
    // UTF-8 at all. The same text serves as key and value, so both ways of writing a string are
    // covered.
    const std::string awkward = "quote\" back\\ nl\n tab\t bell\x07 \xC3\xA9 broken\xC3 \xFF";
    settings.setStringForKey(awkward, awkward);

    const auto doc = parse(host::StateJson::getInstance().build(settings));
    const auto& s = doc["settings"];
    ASSERT_EQ(s.MemberCount(), 1u);
    // Each broken byte becomes U+FFFD, which is EF BF BD in UTF-8; the valid pair and the control
    // characters come back unchanged.
    const std::string expected = "quote\" back\\ nl\n tab\t bell\x07 \xC3\xA9 broken\xEF\xBF\xBD \xEF\xBF\xBD";
    EXPECT_EQ(std::string(s.MemberBegin()->name.GetString()), expected);
    EXPECT_EQ(std::string(s.MemberBegin()->value.GetString()), expected);
}

TEST_F(StateJsonTest, SectionsAndSceneNumberComeFromTheirSources)
{
    engine::Settings settings((dir / "s.dat").string());
    auto& state = host::StateJson::getInstance();
    state.setSceneNumber([] { return 4; });
    // The callback writes the value alone, either a plain number or a whole object; the section
    // name is given separately.
    EXPECT_TRUE(state.setSection("toolState", [](host::JsonWriter& w) { w.Int(7); }));
    EXPECT_TRUE(state.setSection("model", [](host::JsonWriter& w) {
        w.StartObject();
        w.Key("hairs");
        w.StartArray();
        w.EndArray();
        w.EndObject();
    }));
    // The name belongs to the built-in settings object, so the call is refused and the object is
    // still there in the build below.
    EXPECT_FALSE(state.setSection("settings", [](host::JsonWriter& w) { w.Null(); }));

    auto doc = parse(state.build(settings));
    EXPECT_EQ(doc["scene"].GetInt(), 4);
    EXPECT_EQ(doc["toolState"].GetInt(), 7);
    EXPECT_TRUE(doc["model"]["hairs"].IsArray());
    EXPECT_TRUE(doc["settings"].IsObject());

    // A null callback takes the section out again, key included.
    state.setSection("toolState", nullptr);
    doc = parse(state.build(settings));
    EXPECT_FALSE(doc.HasMember("toolState"));
}
