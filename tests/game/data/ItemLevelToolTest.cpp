/*
 * Checks the game's static data tables (items, levels, tools and platform texts) by looking up
 * records and comparing them with expected values. Tests that count or walk a table's map call its
 * InitData first, while others go straight to Tem by key. The tables are static, so the shared
 * fixture releases them after each test and sets the language before it. Level records name items
 * by key, so the level tests also read the item table. A helper works out the highest score a
 * level record allows, which is then held against the stored count.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "game/data/CommonTemplate.h"
#include "game/data/ItemTemplate.h"
#include "game/data/LevelTemplate.h"
#include "game/data/ToolTemplate.h"

namespace {

using Items = ConfigDataTemplate<ItemTemplate>;
using Levels = ConfigDataTemplate<LevelTemplate>;
using Tools = ConfigDataTemplate<ToolTemplate>;
using Commons = ConfigDataTemplate<CommonTemplate>;

// Fixture for tables that live in static storage. Without the releases in TearDown, records loaded
// by one test would still be there for the next, and the result could depend on test order.
class Tables : public ::testing::Test {
protected:
    // The language setting is a singleton that outlives a test, and one test below switches it to
    // 1, so each test starts again from 0.
    void SetUp() override { ConfigLanguageSetting::instance()->setCurLanguage(0); }
    void TearDown() override
    {
        Items::Release();
        Levels::Release();
        Tools::Release();
        Commons::Release();
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it is still alive
    // while the tables are released.
    DataStage stage;
};

// Cuts text at commas and keeps empty parts in the middle, so "a,,b" gives three parts. Empty text
// gives none, and a trailing comma adds no empty last part: "a," gives one.
std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, ',');)
        parts.push_back(part);
    return parts;
}

TEST_F(Tables, TheItemTableHoldsEveryGroupAndABlankRecord)
{
    struct Group {
        const char* name;
        size_t count;
    };
    const Group groups[] = {{"Skin", 3},      {"Dyeing", 22},  {"Particle", 15}, {"Bangs", 17},
                            {"Bun", 13},      {"Eyes", 15},    {"Makeup", 16},   {"Headwear", 19},
                            {"Earring", 19},  {"Necklace", 20}, {"Cloth", 18},   {"Color", 16}};
    ItemTemplate::InitData();
    // Sums the expected counts, not the ones found, so the 193 below checks the list above. With
    // each group matching and the blank record added, a map size of 194 leaves no room for a key
    // outside these groups.
    size_t total = 0;
    for (const Group& g : groups) {
        size_t inGroup = 0;
        // Counts keys made of the group name plus exactly three more characters: "Skin003" has 7,
        // which is 4 + 3. The length test keeps out longer keys that merely begin with the name.
        for (const auto& [key, item] : Items::mapdata)
            inGroup += key.size() == std::string(g.name).size() + 3 && key.rfind(g.name, 0) == 0;
        EXPECT_EQ(inGroup, g.count) << g.name;
        total += g.count;
    }
    EXPECT_EQ(total, 193u);
    EXPECT_EQ(Items::mapdata.size(), 194u);

    const ItemTemplate* blank = Items::Tem("");
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->value, "");
    EXPECT_EQ(blank->icon, "");
    EXPECT_EQ(blank->rgb, "");
}

TEST_F(Tables, ItemRowsFollowTheirGroupsRulesAndExceptions)
{
    struct Case {
        const char* key;
        const char* value;
        const char* icon;
        const char* hairFolder;
        const char* hslParameters;
    };
    // Icon shared by the listed rows that have an empty value, whatever their group.
    const char* none = "game/p002_hair/tool_icon/headwear/headwear_icon00";
    // Rows are picked where the numbering shifts or breaks. Eyes015 uses file 15, Bangs017 has
    // value 16, and Cloth018 points at cloth16 because Cloth001 is empty and Cloth002 starts at
    // cloth00. Color014 and Color016 both reuse sampling/001 but have their own icon and hair
    // folder.
    const Case cases[] = {
        {"Skin003", "3", "game/p002_hair/tool_icon/skin/skin_icon03", "", ""},
        {"Dyeing001", "game/p002_hair/hair/hairColor/hairColor01", "game/p002_hair/tool_icon/hairColor/hairColor_icon01", "/hair_brown/", ""},
        {"Particle001", "", none, "", ""},
        {"Particle015", "special14", "game/p002_hair/tool_icon/particle/014", "", ""},
        {"Bangs001", "", none, "", ""},
        {"Bangs017", "16", "game/p002_hair/tool_icon/bang/bang_icon16", "", ""},
        {"Bun013", "12", "game/p002_hair/tool_icon/bun/bun_icon12", "", ""},
        {"Eyes015", "game/p002_hair/model/eyes/eyes15", "game/p002_hair/tool_icon/eyes/eyes_icon15", "", ""},
        {"Makeup002", "game/p002_hair/model/makeup/makeup01,game/p002_hair/model/makeup/eyes_shadow01",
         "game/p002_hair/tool_icon/makeup/makeup_icon01", "", ""},
        {"Headwear002", "game/p002_hair/model/headwear/headwear01", "game/p002_hair/tool_icon/headwear/headwear_icon01", "", ""},
        {"Necklace001", "", none, "", ""},
        {"Cloth001", "", none, "", ""},
        {"Cloth002", "game/p002_hair/model/cloth/cloth00", "game/p002_hair/tool_icon/cloth/cloth_icon00", "", ""},
        {"Cloth018", "game/p002_hair/model/cloth/cloth16", "game/p002_hair/tool_icon/cloth/cloth_icon16", "", ""},
        {"Color001", "game/p002_hair/hair/sampling/001", "game/p002_hair/tool_icon/sampling/001", "", "0,0,5"},
        {"Color011", "game/p002_hair/hair/sampling/011", "game/p002_hair/tool_icon/sampling/011", "", "0,2,5"},
        {"Color014", "game/p002_hair/hair/sampling/001", "game/p002_hair/tool_icon/sampling/015", "/hair_colorful/", "0,0,0"},
        {"Color015", "game/p002_hair/hair/sampling/014", "game/p002_hair/tool_icon/sampling/014", "", "0,0,5"},
        {"Color016", "game/p002_hair/hair/sampling/001", "game/p002_hair/tool_icon/sampling/016", "/hair_highlights/", "0,0,0"},
    };
    for (const Case& c : cases) {
        const ItemTemplate* item = Items::Tem(c.key);
        // ASSERT leaves the test at once, so a missing record is reported instead of being
        // dereferenced below; the remaining cases are then not run.
        ASSERT_NE(item, nullptr) << c.key;
        EXPECT_EQ(item->value, c.value) << c.key;
        EXPECT_EQ(item->icon, c.icon) << c.key;
        EXPECT_EQ(item->hairFolder, c.hairFolder) << c.key;
        EXPECT_EQ(item->hslParameters, c.hslParameters) << c.key;
    }
    // Both ends of the numbering: Dyeing stops at 022 and Skin starts at 001. An unknown key gives
    // null.
    EXPECT_EQ(Items::Tem("Dyeing023"), nullptr);
    EXPECT_EQ(Items::Tem("Skin000"), nullptr);
}

TEST_F(Tables, DyeParticleColoursKeepTheLowByteOfEachComponent)
{
    EXPECT_EQ(Items::Tem("Dyeing016")->getRgbColor(), engine::Color3B(104, 202, 66));
    EXPECT_EQ(Items::Tem("Dyeing001")->getRgbColor(), engine::Color3B(105, 45, 28));
    EXPECT_EQ(Items::Tem("Dyeing022")->getRgbColor(), engine::Color3B(40, 24, 20));
    for (int n = 1; n <= 22; ++n) {
        // "Dyeing001" needs 9 characters and the terminator, so 16 is enough. The %03d padding is
        // required to match the keys.
        char key[16];
        std::snprintf(key, sizeof key, "Dyeing%03d", n);
        EXPECT_EQ(split(Items::Tem(key)->rgb).size(), 3u) << key;
    }
}

TEST_F(Tables, LevelRecordsHoldTargetsAndStartingLooks)
{
    LevelTemplate::InitData();
    // 36 fits 18 numbered levels, each with a "_default" record for its starting look.
    EXPECT_EQ(Levels::mapdata.size(), 36u);
    const LevelTemplate* level9 = Levels::Tem("Level9");
    ASSERT_NE(level9, nullptr);
    EXPECT_EQ(level9->bangs, "Bangs003");
    EXPECT_EQ(level9->bun, "Bun002");
    EXPECT_EQ(level9->headwear, "");
    EXPECT_EQ(level9->particle, "");

    const LevelTemplate* start = Levels::Tem("Level1_default");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->cloth, "Cloth002");
    EXPECT_EQ(start->eyes, "Eyes001");
    EXPECT_EQ(start->compareCount, 0);
    EXPECT_EQ(Levels::Tem("Level19"), nullptr);
    EXPECT_EQ(Levels::Tem("Level0"), nullptr);

    // Covers the starting looks as well as the targets. Each hair list must have seven entries,
    // and a colour is either the word "default" or an existing item key, so a mistyped key fails
    // here with its level named.
    for (const auto& [key, level] : Levels::mapdata) {
        EXPECT_EQ(split(level.hairLengths).size(), 7u) << key;
        EXPECT_EQ(split(level.hairTypes).size(), 7u) << key;
        EXPECT_EQ(split(level.hairColors).size(), 7u) << key;
        for (const std::string& colour : split(level.hairColors))
            EXPECT_TRUE(colour == "default" || Items::isExist(colour)) << key << " " << colour;
        for (const std::string* item : {&level.bangs, &level.bangsColor, &level.bun, &level.bunColor, &level.eyes,
                                        &level.makeup, &level.headwear, &level.earring, &level.necklace, &level.cloth})
            EXPECT_TRUE(item->empty() || Items::isExist(*item)) << key << " " << *item;
    }
}

// The points of a perfect copy as the comparison counts them: one per hair length, style and
// colour that is asked for, the style and colour of bangs and bun when set, and one per
// accessory that is set.
int maximumPoints(const LevelTemplate& level)
{
    // Each comparison adds 0 or 1. Three lists of seven, two points each for bangs and bun, and
    // seven accessories cap the total at 21 + 4 + 7 = 32.
    int points = 0;
    for (const std::string& length : split(level.hairLengths))
        points += length != "-1";
    for (const std::string& type : split(level.hairTypes))
        points += type != "-1";
    for (const std::string& colour : split(level.hairColors))
        points += colour != "default";
    // The colour counts only when the bangs themselves are set, so a colour without bangs adds
    // nothing, and bangs with a colour add 2. The bun follows the same rule.
    points += !level.bangs.empty() + (!level.bangs.empty() && !level.bangsColor.empty());
    points += !level.bun.empty() + (!level.bun.empty() && !level.bunColor.empty());
    for (const std::string* item : {&level.particle, &level.eyes, &level.makeup, &level.headwear, &level.earring,
                                    &level.necklace, &level.cloth})
        points += !item->empty();
    return points;
}

TEST_F(Tables, EveryLevelsCompareCountIsTheMostItsRecordAllows)
{
    for (int n = 1; n <= 18; ++n) {
        const std::string key = "Level" + std::to_string(n);
        const LevelTemplate* level = Levels::Tem(key);
        ASSERT_NE(level, nullptr) << key;
        // The stored count must change together with the record: setting one more accessory on a
        // level raises the computed maximum by one and fails this check until compareCount
        // follows.
        EXPECT_EQ(level->compareCount, maximumPoints(*level)) << key;
        EXPECT_GE(level->compareCount, 22) << key;
        EXPECT_LE(level->compareCount, 27) << key;
    }
}

TEST_F(Tables, ToolsAndTheBlankTool)
{
    ToolTemplate::InitData();
    EXPECT_EQ(Tools::mapdata.size(), 24u);
    struct Case {
        const char* key;
        int toolType;
        bool movable;
        int x, y;
    };
    // In these rows the offsets are non-zero only for movable tools, and may be negative.
    const Case cases[] = {{"tool_1", 1, false, 0, 0},    {"tool_2", 2, true, -90, 32}, {"tool_10", 10, true, -70, -10},
                          {"tool_11", 11, true, 0, 60}, {"tool_12", 12, false, 0, 0}, {"tool_23", 23, false, 0, 0}};
    for (const Case& c : cases) {
        const ToolTemplate* tool = Tools::Tem(c.key);
        ASSERT_NE(tool, nullptr) << c.key;
        EXPECT_EQ(tool->toolType, c.toolType) << c.key;
        EXPECT_EQ(tool->stateType, c.toolType) << c.key;
        EXPECT_TRUE(tool->clickable) << c.key;
        EXPECT_EQ(tool->movable, c.movable) << c.key;
        EXPECT_EQ(tool->offsetCheckX, c.x) << c.key;
        EXPECT_EQ(tool->offsetCheckY, c.y) << c.key;
    }
    const ToolTemplate* blank = Tools::Tem("");
    // The blank tool is a real record with its type at 0 and its flags off, whereas the unknown
    // key tool_24 gives null.
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->toolType, 0);
    EXPECT_FALSE(blank->clickable);
    EXPECT_FALSE(blank->movable);
    EXPECT_EQ(Tools::Tem("tool_24"), nullptr);
}

TEST_F(Tables, PlatformSettingsFollowTheLanguage)
{
    // No device side here: no store, so no suffix and the Play page. The store rows are tested
    // with the desktop device side answering.
    ConfigLanguageSetting::instance()->setCurLanguage(1);
    // Copied into a string so that it can still be compared after the language is switched and the
    // record is looked up again.
    const std::string shareChinese = Commons::Tem("Google:EMAIL_SHARE")->text;
    EXPECT_EQ(shareChinese.find("Look at the best app"), std::string::npos);

    ConfigLanguageSetting::instance()->setCurLanguage(0);
    EXPECT_EQ(Commons::Tem("Google:THIS_APP_ID")->text, "54764990lfm");
    const std::string storeLink = Commons::Tem("Google:THIS_APP_STORE_URL")->text;
    // Must hold before the substr below, which throws if the text is shorter than the prefix.
    ASSERT_EQ(storeLink.rfind("market://details?id=", 0), 0u) << storeLink;
    // What follows the prefix is the package name, used at the end to check that the long link
    // names the same app.
    const std::string package = storeLink.substr(std::string("market://details?id=").size());
    EXPECT_FALSE(package.empty());
    const std::string share = Commons::Tem("Google:EMAIL_SHARE")->text;
    EXPECT_NE(share, shareChinese);
    EXPECT_NE(share.find("|Frostlocks!|Look at the best app for you! \n\nIt's the funnest game for girls.\n\n"
                         "Here is a link to Frostlocks: %s|"),
              std::string::npos);
    const std::string feedback = Commons::Tem("Google:EMAIL_FEEDBACK")->text;
    // Compares everything from the first '|' onwards, so the part before it is left open but the
    // text must end exactly at "V". With no '|' at all, substr would throw and the test would
    // fail.
    EXPECT_EQ(feedback.substr(feedback.find('|')), "|Feedback about Frostlocks! (Android) V");
    const std::string playPage = Commons::Tem("Google:THIS_APP_STORE_URL_LONG")->text;
    EXPECT_NE(playPage.find(package), std::string::npos);
}

} // namespace
