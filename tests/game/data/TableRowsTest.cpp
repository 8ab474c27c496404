// Every row of the built-in tables against the values written out here, field by field: the
// levels (targets and starting looks), the tools, the dyes, the colour patterns, the sound
// catalogue and the languages. The expected rows are typed in, not computed, so a changed value
// in a table shows up as a failure naming the row and the field.

#include <gtest/gtest.h>

#include <string>

#include "DataTestSupport.h"
#include "game/data/ConfigLanguageSetting.h"
#include "game/data/ItemTemplate.h"
#include "game/data/LevelTemplate.h"
#include "game/data/MessageTemplate.h"
#include "game/data/SoundTemplate.h"
#include "game/data/ToolTemplate.h"

namespace {

using Items = ConfigDataTemplate<ItemTemplate>;
using Levels = ConfigDataTemplate<LevelTemplate>;
using Tools = ConfigDataTemplate<ToolTemplate>;
using Sounds = ConfigDataTemplate<SoundTemplate>;

// Shared ground for the table tests. GoogleTest builds a new fixture object for each test, so each
// one gets its own stage, but the tables belong to their classes and are shared by the whole
// process. That is why they are released by hand after each test.
class TableRows : public ::testing::Test {
protected:
    // The stage member is constructed before SetUp runs, so the language is set with the stage
    // already in place. Number 0 is English, which gives each test the same starting language
    // whatever the device of the stage is.
    void SetUp() override { ConfigLanguageSetting::instance()->setCurLanguage(0); }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the stage still exists
        // while the tables are released. A test that loads a further table needs a matching
        // Release here, otherwise its rows would stay loaded for the tests that follow.
        Items::Release();
        Levels::Release();
        Tools::Release();
        Sounds::Release();
    }

    // Built with no device named, unlike the stages of the language tests, since the rows checked
    // here do not depend on a chosen device.
    DataStage stage;
};

// One expected level row. The initialisers below are positional, so the order of these fields must
// match the column comment and each row; two text fields swapped here would still compile and only
// show up as failing comparisons. Each level has two rows: LevelN with the target look and
// LevelN_default with the starting look. An empty text means that the record leaves the part
// blank.
struct ExpectedLevel {
    const char* key;
    // Seven comma-separated entries, one for each hair section, in the same order as in hairTypes
    // and hairColors. The values used run from 1 to 4, and -1 marks a section the level leaves
    // out. In Level3, "4,4,4,4,4,-1,-1" sets five sections and leaves out the last two.
    const char* hairLengths;
    // Parallel to hairLengths: wherever a length is -1 the type is -1 as well. Changing one list
    // without the other would leave a section half described.
    const char* hairTypes;
    // Each entry is the key of a dye (Dyeing...) or of a colour pattern (Color...), both listed
    // further down. The word default is neither; it stands in the sections whose length and type
    // are -1. One row may mix both kinds, as Level14 does with Color016 and Dyeing020.
    const char* hairColors;
    // The starting row of a level has the same skin as its target row, for example 3 in both
    // Level8 and Level8_default, so the skin is no difference between the two looks.
    const char* skin;
    // Blank in each row of the list, targets and starting looks alike. It is still compared, so a
    // value entered in the table by mistake is reported.
    const char* particle;
    // Filled exactly in the rows whose last two hair sections are -1. A row has either seven hair
    // sections and no bangs, like Level1, or five sections and bangs, like Level3. No starting row
    // has bangs.
    const char* bangs;
    // Set whenever bangs is set and blank otherwise. It need not repeat a colour of the hair:
    // Level5 has hair in Dyeing019 and Dyeing018 but bangs in Dyeing017.
    const char* bangsColor;
    // Filled together with bunColor, in Level4, Level9, Level12 and Level15 only. It does not
    // depend on the bangs: Level4 has both, Level12 has a bun alone.
    const char* bun;
    const char* bunColor;
    const char* eyes;
    const char* makeup;
    const char* headwear;
    const char* earring;
    const char* necklace;
    const char* cloth;
    // In the target rows this equals the number of filled entries, leaving out the skin and the
    // sections marked -1 or default. Level1 has 7 lengths, 7 types and 7 colours, plus eyes,
    // headwear and cloth: 21 + 3 = 24. Level3 has 3 x 5 = 15, plus bangs, their colour, eyes,
    // makeup, headwear, earring and cloth: 22. Adding or removing a part of a target look
    // therefore changes this number too. The starting rows hold 0.
    int32_t compareCount;
};

// clang-format off
// key, hairLengths, hairTypes, hairColors, skin, particle, bangs, bangsColor, bun, bunColor, eyes,
// makeup, headwear, earring, necklace, cloth, compareCount
const ExpectedLevel kLevels[] = {
    {"Level1", "4,4,4,4,4,3,3", "2,2,2,2,2,2,2", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004", "1", "", "", "", "", "", "Eyes001", "", "Headwear005", "", "", "Cloth002", 24},
    {"Level2", "3,3,3,3,3,3,3", "6,6,6,6,6,6,6", "Color001,Color001,Color001,Color001,Color001,Color001,Color001", "1", "", "", "", "", "", "Eyes001", "", "Headwear008", "Earring003", "", "Cloth004", 25},
    {"Level3", "4,4,4,4,4,-1,-1", "5,5,5,5,5,-1,-1", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,default,default", "1", "", "Bangs005", "Dyeing004", "", "", "Eyes001", "Makeup002", "Headwear003", "Earring008", "", "Cloth013", 22},
    {"Level4", "4,4,4,4,4,-1,-1", "5,5,5,5,5,-1,-1", "Dyeing003,Dyeing003,Dyeing003,Color005,Color005,default,default", "1", "", "Bangs008", "Dyeing003", "Bun006", "Color007", "Eyes001", "Makeup015", "Headwear019", "Earring007", "", "Cloth014", 24},
    {"Level5", "2,2,2,2,2,-1,-1", "2,2,2,2,2,-1,-1", "Dyeing019,Dyeing019,Dyeing019,Dyeing018,Dyeing018,default,default", "2", "", "Bangs012", "Dyeing017", "", "", "Eyes008", "Makeup008", "", "Earring012", "Necklace003", "Cloth009", 22},
    {"Level6", "3,3,3,3,3,-1,-1", "6,6,6,6,6,-1,-1", "Dyeing006,Dyeing006,Dyeing006,Dyeing007,Dyeing007,default,default", "2", "", "Bangs003", "Dyeing006", "", "", "Eyes013", "Makeup015", "Headwear005", "Earring008", "", "Cloth012", 22},
    {"Level7", "2,2,2,2,2,-1,-1", "4,4,4,4,4,-1,-1", "Dyeing002,Dyeing002,Dyeing002,Dyeing001,Dyeing001,default,default", "2", "", "Bangs003", "Dyeing002", "", "", "Eyes002", "Makeup012", "Headwear012", "Earring014", "Necklace002", "Cloth005", 23},
    {"Level8", "4,4,4,4,4,4,4", "4,4,4,4,4,4,4", "Color015,Color015,Color015,Color015,Color015,Color015,Color015", "3", "", "", "", "", "", "Eyes002", "Makeup005", "Headwear017", "", "Necklace007", "Cloth008", 26},
    {"Level9", "2,2,2,2,2,-1,-1", "4,4,4,4,4,-1,-1", "Color014,Color014,Color014,Color014,Color014,default,default", "1", "", "Bangs003", "Color014", "Bun002", "Color016", "Eyes001", "Makeup016", "", "Earring009", "Necklace020", "Cloth018", 24},
    {"Level10", "2,2,2,2,2,-1,-1", "5,5,5,5,5,-1,-1", "Color014,Color014,Color014,Color016,Color016,default,default", "1", "", "Bangs006", "Color016", "", "", "Eyes001", "Makeup003", "Headwear002", "Earring003", "Necklace015", "Cloth002", 23},
    {"Level11", "3,3,3,3,3,3,3", "4,4,4,4,4,4,4", "Dyeing003,Dyeing003,Dyeing003,Dyeing017,Dyeing017,Dyeing003,Dyeing003", "3", "", "", "", "", "", "Eyes001", "", "Headwear006", "", "", "Cloth016", 24},
    {"Level12", "4,4,4,4,4,3,3", "2,2,2,2,2,2,2", "Dyeing006,Dyeing006,Dyeing006,Dyeing020,Dyeing020,Dyeing006,Dyeing006", "1", "", "", "", "Bun007", "Dyeing006", "Eyes002", "Makeup006", "", "", "", "Cloth015", 26},
    {"Level13", "4,4,4,4,4,-1,-1", "6,6,6,6,6,-1,-1", "Dyeing016,Dyeing016,Dyeing016,Dyeing015,Dyeing015,default,default", "1", "", "Bangs003", "Dyeing020", "", "", "Eyes001", "Makeup007", "Headwear015", "Earring003", "Necklace005", "Cloth017", 23},
    {"Level14", "4,4,4,4,4,1,1", "3,3,3,3,3,5,5", "Color016,Color016,Color016,Dyeing020,Dyeing020,Color016,Color016", "3", "", "", "", "", "", "Eyes001", "", "Headwear019", "", "", "Cloth013", 24},
    {"Level15", "4,4,4,2,2,1,1", "6,6,6,6,6,5,5", "Dyeing013,Dyeing013,Dyeing013,Dyeing010,Dyeing010,Color016,Color016", "2", "", "", "", "Bun003", "Color016", "Eyes001", "Makeup013", "", "Earring005", "", "Cloth015", 27},
    {"Level16", "4,4,4,3,4,2,3", "2,2,2,2,2,2,2", "Color015,Color015,Color015,Color015,Color014,Color014,Color015", "2", "", "", "", "", "", "Eyes001", "Makeup005", "Headwear013", "", "", "Cloth007", 25},
    {"Level17", "4,4,4,3,3,-1,-1", "5,5,5,5,5,-1,-1", "Color016,Color016,Color016,Color016,Color016,default,default", "1", "", "Bangs006", "Color016", "", "", "Eyes013", "Makeup010", "Headwear016", "Earring005", "", "Cloth015", 22},
    {"Level18", "2,2,2,2,2,-1,-1", "5,5,5,5,5,-1,-1", "Color004,Color004,Color004,Color003,Color003,default,default", "1", "", "Bangs009", "Color004", "", "", "Eyes001", "Makeup006", "Headwear007", "Earring015", "Necklace020", "Cloth018", 23},
    {"Level1_default", "4,4,4,4,4,4,4", "1,1,1,1,1,1,1", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004", "1", "", "", "", "", "", "Eyes001", "", "", "", "", "Cloth002", 0},
    {"Level2_default", "4,4,4,3,3,3,3", "1,1,1,1,1,1,1", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004", "1", "", "", "", "", "", "Eyes001", "", "", "", "", "Cloth002", 0},
    {"Level3_default", "3,3,3,3,3,3,3", "3,3,3,3,3,3,3", "Dyeing002,Dyeing002,Dyeing002,Dyeing002,Dyeing002,Dyeing002,Dyeing002", "1", "", "", "", "", "", "Eyes001", "", "", "", "", "Cloth002", 0},
    {"Level4_default", "3,3,3,3,3,3,3", "1,1,1,1,1,1,1", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004", "1", "", "", "", "", "", "Eyes001", "", "", "", "", "Cloth002", 0},
    {"Level5_default", "3,3,3,3,3,3,3", "2,2,2,2,2,2,2", "Dyeing019,Dyeing019,Dyeing019,Dyeing019,Dyeing019,Dyeing019,Dyeing019", "2", "", "", "", "", "", "Eyes001", "", "", "", "", "Cloth002", 0},
    {"Level6_default", "4,4,4,4,4,4,4", "1,1,1,1,1,1,1", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004", "2", "", "", "", "", "", "Eyes001", "", "", "", "", "Cloth002", 0},
    {"Level7_default", "3,3,3,3,3,3,3", "1,1,1,1,1,1,1", "Dyeing005,Dyeing005,Dyeing005,Dyeing005,Dyeing005,Dyeing005,Dyeing005", "2", "", "", "", "", "", "Eyes001", "", "", "", "", "Cloth002", 0},
    {"Level8_default", "3,3,3,3,3,3,3", "1,1,1,1,1,1,1", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004", "3", "", "", "", "", "", "Eyes001", "", "", "", "", "Cloth002", 0},
    {"Level9_default", "3,3,3,3,3,1,1", "1,1,1,1,1,1,1", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004", "1", "", "", "", "", "", "Eyes001", "", "", "", "", "Cloth002", 0},
    {"Level10_default", "3,3,3,3,3,3,3", "2,2,2,2,2,2,2", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004", "1", "", "", "", "", "", "Eyes001", "", "", "", "", "Cloth002", 0},
    {"Level11_default", "3,3,3,3,3,3,3", "1,1,1,1,1,1,1", "Dyeing016,Dyeing016,Dyeing016,Dyeing016,Dyeing016,Dyeing016,Dyeing016", "3", "", "", "", "", "", "Eyes001", "", "", "", "", "Cloth002", 0},
    {"Level12_default", "3,3,3,3,3,3,3", "6,6,6,6,6,6,6", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004", "1", "", "", "", "", "", "Eyes001", "", "", "", "", "Cloth002", 0},
    {"Level13_default", "4,4,4,4,4,1,1", "3,3,3,3,3,2,2", "Dyeing019,Dyeing019,Dyeing019,Dyeing019,Dyeing019,Dyeing019,Dyeing019", "1", "", "", "", "", "", "Eyes001", "", "", "", "", "Cloth002", 0},
    {"Level14_default", "4,4,4,4,4,1,1", "1,1,1,1,1,1,1", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004", "3", "", "", "", "", "", "Eyes001", "", "", "", "", "Cloth002", 0},
    {"Level15_default", "4,4,4,4,4,3,3", "1,1,1,1,1,1,1", "Dyeing013,Dyeing013,Dyeing013,Dyeing013,Dyeing013,Dyeing013,Dyeing013", "2", "", "", "", "", "", "Eyes001", "", "", "", "", "Cloth002", 0},
    {"Level16_default", "3,3,3,2,2,2,2", "1,1,1,1,1,1,1", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004", "2", "", "", "", "", "", "Eyes001", "", "", "", "", "Cloth002", 0},
    {"Level17_default", "4,4,4,4,4,1,1", "1,1,1,1,1,1,1", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004", "1", "", "", "", "", "", "Eyes001", "", "", "", "", "Cloth002", 0},
    {"Level18_default", "4,4,4,3,3,3,3", "2,2,2,2,2,2,2", "Dyeing013,Dyeing013,Dyeing013,Dyeing013,Dyeing013,Dyeing013,Dyeing013", "1", "", "", "", "", "", "Eyes001", "", "", "", "", "Cloth002", 0},
};
// clang-format on

TEST_F(TableRows, EveryLevelRecordHoldsItsLook)
{
    // The size is read straight from mapdata below, without a lookup first, so the table has to be
    // filled explicitly before that.
    LevelTemplate::InitData();
    // The loop only finds rows that are missing or changed. Comparing the sizes also catches a row
    // added to the table but not to the list: 18 targets and 18 starting looks make 36.
    EXPECT_EQ(Levels::mapdata.size(), std::size(kLevels));
    for (const ExpectedLevel& e : kLevels) {
        const LevelTemplate* level = Levels::Tem(e.key);
        // ASSERT ends the test at the first missing key, because the lines below dereference the
        // pointer. The field checks use EXPECT, so a single run reports each differing field of
        // each row.
        ASSERT_NE(level, nullptr) << e.key;
        // Checks that the record carries its own key, and not only that it is stored under it.
        EXPECT_EQ(level->key, e.key);
        EXPECT_EQ(level->hairLengths, e.hairLengths) << e.key << " hairLengths";
        EXPECT_EQ(level->hairTypes, e.hairTypes) << e.key << " hairTypes";
        EXPECT_EQ(level->hairColors, e.hairColors) << e.key << " hairColors";
        EXPECT_EQ(level->skin, e.skin) << e.key << " skin";
        EXPECT_EQ(level->particle, e.particle) << e.key << " particle";
        EXPECT_EQ(level->bangs, e.bangs) << e.key << " bangs";
        EXPECT_EQ(level->bangsColor, e.bangsColor) << e.key << " bangsColor";
        EXPECT_EQ(level->bun, e.bun) << e.key << " bun";
        EXPECT_EQ(level->bunColor, e.bunColor) << e.key << " bunColor";
        EXPECT_EQ(level->eyes, e.eyes) << e.key << " eyes";
        EXPECT_EQ(level->makeup, e.makeup) << e.key << " makeup";
        EXPECT_EQ(level->headwear, e.headwear) << e.key << " headwear";
        EXPECT_EQ(level->earring, e.earring) << e.key << " earring";
        EXPECT_EQ(level->necklace, e.necklace) << e.key << " necklace";
        EXPECT_EQ(level->cloth, e.cloth) << e.key << " cloth";
        EXPECT_EQ(level->compareCount, e.compareCount) << e.key << " compareCount";
    }
}

// One expected tool row, again filled by position. The two bools and the four integers convert
// into one another silently enough that a shifted column may still compile, so keep the order of
// the column comment.
struct ExpectedTool {
    const char* key;
    // In all 23 rows toolType, stateType and the number in the key agree: tool_7 has 7 and 7. They
    // are still typed out and compared one by one, so a row that breaks the pattern is named with
    // its field.
    int32_t toolType;
    int32_t stateType;
    bool clickable;
    // True for tool_2 to tool_11 and false for tool_1 and tool_12 to tool_23, while clickable is
    // true throughout.
    bool movable;
    // Signed offsets; most of the x values that are not 0 lie to the negative side, as in -90, 32
    // for tool_2. Tools that are not movable have 0, 0. The reverse does not hold: tool_9 is
    // movable and has 0, 0 as well.
    int32_t offsetCheckX;
    int32_t offsetCheckY;
};

// clang-format off
//  key        toolType stateType clickable movable offsetCheckX offsetCheckY
const ExpectedTool kTools[] = {
    {"tool_1", 1, 1, true, false, 0, 0},
    {"tool_2", 2, 2, true, true, -90, 32},
    {"tool_3", 3, 3, true, true, 0, 80},
    {"tool_4", 4, 4, true, true, -80, 15},
    {"tool_5", 5, 5, true, true, -105, 25},
    {"tool_6", 6, 6, true, true, -105, 25},
    {"tool_7", 7, 7, true, true, -90, 35},
    {"tool_8", 8, 8, true, true, -92, 30},
    {"tool_9", 9, 9, true, true, 0, 0},
    {"tool_10", 10, 10, true, true, -70, -10},
    {"tool_11", 11, 11, true, true, 0, 60},
    {"tool_12", 12, 12, true, false, 0, 0},
    {"tool_13", 13, 13, true, false, 0, 0},
    {"tool_14", 14, 14, true, false, 0, 0},
    {"tool_15", 15, 15, true, false, 0, 0},
    {"tool_16", 16, 16, true, false, 0, 0},
    {"tool_17", 17, 17, true, false, 0, 0},
    {"tool_18", 18, 18, true, false, 0, 0},
    {"tool_19", 19, 19, true, false, 0, 0},
    {"tool_20", 20, 20, true, false, 0, 0},
    {"tool_21", 21, 21, true, false, 0, 0},
    {"tool_22", 22, 22, true, false, 0, 0},
    {"tool_23", 23, 23, true, false, 0, 0},
};
// clang-format on

TEST_F(TableRows, EveryToolHasItsStateAndWorkingPoint)
{
    ToolTemplate::InitData();
    // The table holds one record more than the list, so 23 tools give an expected size of 24. The
    // loop does not look at the extra record; this count is the only check that it exists.
    EXPECT_EQ(Tools::mapdata.size(), std::size(kTools) + 1) << "the tools and the blank record";
    for (const ExpectedTool& e : kTools) {
        const ToolTemplate* tool = Tools::Tem(e.key);
        ASSERT_NE(tool, nullptr) << e.key;
        EXPECT_EQ(tool->toolType, e.toolType) << e.key << " toolType";
        EXPECT_EQ(tool->stateType, e.stateType) << e.key << " stateType";
        EXPECT_EQ(tool->clickable, e.clickable) << e.key << " clickable";
        EXPECT_EQ(tool->movable, e.movable) << e.key << " movable";
        EXPECT_EQ(tool->offsetCheckX, e.offsetCheckX) << e.key << " offsetCheckX";
        EXPECT_EQ(tool->offsetCheckY, e.offsetCheckY) << e.key << " offsetCheckY";
    }
}

// One expected dye row. It keeps the colour twice, as the text stored in the table and as the
// colour computed from it, so that the stored text and its conversion are checked apart from each
// other.
struct ExpectedDye {
    const char* key;
    const char* value;
    const char* icon;
    // Filled for seven of the 22 dyes and blank for the rest. Where it is filled it begins and
    // ends with a slash, as in /hair_pink/.
    const char* hairFolder;
    // Three decimal numbers separated by commas, compared as plain text. The table may hold a
    // number above 255: Dyeing016 has 616 as its first component, and that text is expected
    // unchanged.
    const char* rgb;
    // What getRgbColor makes of the rgb text. Components are cut to their low byte, so 616 becomes
    // 616 - 2 x 256 = 104 for Dyeing016. In the other rows the numbers fit a byte and are the same
    // as in the text.
    engine::Color3B particleColour;
};

// clang-format off
//  key, value, icon, hairFolder, rgb, particle colour
const ExpectedDye kDyes[] = {
    {"Dyeing001", "game/p002_hair/hair/hairColor/hairColor01", "game/p002_hair/tool_icon/hairColor/hairColor_icon01", "/hair_brown/", "105,45,28", {105, 45, 28}},
    {"Dyeing002", "game/p002_hair/hair/hairColor/hairColor02", "game/p002_hair/tool_icon/hairColor/hairColor_icon02", "/hair_lightbrown/", "170,85,46", {170, 85, 46}},
    {"Dyeing003", "game/p002_hair/hair/hairColor/hairColor03", "game/p002_hair/tool_icon/hairColor/hairColor_icon03", "", "224,165,53", {224, 165, 53}},
    {"Dyeing004", "game/p002_hair/hair/hairColor/hairColor04", "game/p002_hair/tool_icon/hairColor/hairColor_icon04", "", "215,130,82", {215, 130, 82}},
    {"Dyeing005", "game/p002_hair/hair/hairColor/hairColor05", "game/p002_hair/tool_icon/hairColor/hairColor_icon05", "", "229,127,121", {229, 127, 121}},
    {"Dyeing006", "game/p002_hair/hair/hairColor/hairColor06", "game/p002_hair/tool_icon/hairColor/hairColor_icon06", "", "255,126,154", {255, 126, 154}},
    {"Dyeing007", "game/p002_hair/hair/hairColor/hairColor07", "game/p002_hair/tool_icon/hairColor/hairColor_icon07", "", "234,106,216", {234, 106, 216}},
    {"Dyeing008", "game/p002_hair/hair/hairColor/hairColor08", "game/p002_hair/tool_icon/hairColor/hairColor_icon08", "/hair_pink/", "254,113,189", {254, 113, 189}},
    {"Dyeing009", "game/p002_hair/hair/hairColor/hairColor09", "game/p002_hair/tool_icon/hairColor/hairColor_icon09", "", "202,96,255", {202, 96, 255}},
    {"Dyeing010", "game/p002_hair/hair/hairColor/hairColor10", "game/p002_hair/tool_icon/hairColor/hairColor_icon10", "", "138,116,252", {138, 116, 252}},
    {"Dyeing011", "game/p002_hair/hair/hairColor/hairColor11", "game/p002_hair/tool_icon/hairColor/hairColor_icon11", "", "76,94,246", {76, 94, 246}},
    {"Dyeing012", "game/p002_hair/hair/hairColor/hairColor12", "game/p002_hair/tool_icon/hairColor/hairColor_icon12", "", "81,143,235", {81, 143, 235}},
    {"Dyeing013", "game/p002_hair/hair/hairColor/hairColor13", "game/p002_hair/tool_icon/hairColor/hairColor_icon13", "", "83,174,233", {83, 174, 233}},
    {"Dyeing014", "game/p002_hair/hair/hairColor/hairColor14", "game/p002_hair/tool_icon/hairColor/hairColor_icon14", "/hair_blue/", "120,221,253", {120, 221, 253}},
    {"Dyeing015", "game/p002_hair/hair/hairColor/hairColor15", "game/p002_hair/tool_icon/hairColor/hairColor_icon15", "", "20,204,161", {20, 204, 161}},
    {"Dyeing016", "game/p002_hair/hair/hairColor/hairColor16", "game/p002_hair/tool_icon/hairColor/hairColor_icon16", "", "616,202,66", {104, 202, 66}},
    {"Dyeing017", "game/p002_hair/hair/hairColor/hairColor17", "game/p002_hair/tool_icon/hairColor/hairColor_icon17", "", "197,170,144", {197, 170, 144}},
    {"Dyeing018", "game/p002_hair/hair/hairColor/hairColor18", "game/p002_hair/tool_icon/hairColor/hairColor_icon18", "", "191,148,166", {191, 148, 166}},
    {"Dyeing019", "game/p002_hair/hair/hairColor/hairColor19", "game/p002_hair/tool_icon/hairColor/hairColor_icon19", "", "163,158,208", {163, 158, 208}},
    {"Dyeing020", "game/p002_hair/hair/hairColor/hairColor20", "game/p002_hair/tool_icon/hairColor/hairColor_icon20", "/hair_white/", "255,255,255", {255, 255, 255}},
    {"Dyeing021", "game/p002_hair/hair/hairColor/hairColor21", "game/p002_hair/tool_icon/hairColor/hairColor_icon21", "/hair_red/", "216,34,76", {216, 34, 76}},
    {"Dyeing022", "game/p002_hair/hair/hairColor/hairColor22", "game/p002_hair/tool_icon/hairColor/hairColor_icon22", "/hair_black/", "40,24,20", {40, 24, 20}},
};
// clang-format on

TEST_F(TableRows, EveryDyeHasItsPicturesFolderAndParticleColour)
{
    for (const ExpectedDye& e : kDyes) {
        // No InitData call comes before this, unlike in the level, tool and sound tests. The test
        // thus also relies on a lookup finding the rows without an explicit fill.
        const ItemTemplate* dye = Items::Tem(e.key);
        ASSERT_NE(dye, nullptr) << e.key;
        EXPECT_EQ(dye->value, e.value) << e.key << " value";
        EXPECT_EQ(dye->icon, e.icon) << e.key << " icon";
        EXPECT_EQ(dye->hairFolder, e.hairFolder) << e.key << " hairFolder";
        // Dyes carry an rgb text and no shader numbers; the colour patterns below are the other
        // way round. Together the two tests keep both kinds of item apart within one table.
        EXPECT_EQ(dye->hslParameters, "") << e.key << " hslParameters";
        EXPECT_EQ(dye->rgb, e.rgb) << e.key << " rgb";
        const engine::Color3B colour = dye->getRgbColor();
        // Widening the components to int makes a failure print them as numbers, where byte-sized
        // values could be printed as characters. Putting them in one vector reports the whole
        // colour in a single message.
        EXPECT_EQ(std::vector<int>({colour.r, colour.g, colour.b}),
                  std::vector<int>({e.particleColour.r, e.particleColour.g, e.particleColour.b}))
            << e.key << " particle colour";
    }
    // Dyes share their table with the colour patterns, so its size cannot be compared with this
    // list alone. Asking for the number after the last one shows instead that no further dye
    // follows Dyeing022.
    EXPECT_EQ(Items::Tem("Dyeing023"), nullptr);
}

// One expected colour pattern. It has no rgb column, because that field is expected to be blank
// for each pattern and is checked against an empty text in the loop.
struct ExpectedPattern {
    const char* key;
    // Not always the picture numbered like the key: Color014 and Color016 both use sampling/001,
    // the picture of Color001, and Color015 uses sampling/014. The path cannot be built from the
    // key, so it is written out for each row.
    const char* value;
    // Numbered separately from the picture as well. Color014 has icon 015 and Color015 has icon
    // 014, so the two are crossed over.
    const char* icon;
    // Filled only for Color014 and Color016. These are also the rows that share picture 001 and
    // have the shader numbers 0,0,0, so the three columns belong together when one of these rows
    // is changed.
    const char* hairFolder;
    // Three numbers as one text, compared without parsing, so a mere change of spacing would fail
    // too. Most patterns have 0,0,5; Color011 and Color012 differ in the middle number with 0,2,5.
    const char* hslParameters;
};

// clang-format off
//  key, value, icon, hairFolder, hslParameters
const ExpectedPattern kPatterns[] = {
    {"Color001", "game/p002_hair/hair/sampling/001", "game/p002_hair/tool_icon/sampling/001", "", "0,0,5"},
    {"Color002", "game/p002_hair/hair/sampling/002", "game/p002_hair/tool_icon/sampling/002", "", "0,0,5"},
    {"Color003", "game/p002_hair/hair/sampling/003", "game/p002_hair/tool_icon/sampling/003", "", "0,0,5"},
    {"Color004", "game/p002_hair/hair/sampling/004", "game/p002_hair/tool_icon/sampling/004", "", "0,0,5"},
    {"Color005", "game/p002_hair/hair/sampling/005", "game/p002_hair/tool_icon/sampling/005", "", "0,0,5"},
    {"Color006", "game/p002_hair/hair/sampling/006", "game/p002_hair/tool_icon/sampling/006", "", "0,0,5"},
    {"Color007", "game/p002_hair/hair/sampling/007", "game/p002_hair/tool_icon/sampling/007", "", "0,0,5"},
    {"Color008", "game/p002_hair/hair/sampling/008", "game/p002_hair/tool_icon/sampling/008", "", "0,0,5"},
    {"Color009", "game/p002_hair/hair/sampling/009", "game/p002_hair/tool_icon/sampling/009", "", "0,0,5"},
    {"Color010", "game/p002_hair/hair/sampling/010", "game/p002_hair/tool_icon/sampling/010", "", "0,0,5"},
    {"Color011", "game/p002_hair/hair/sampling/011", "game/p002_hair/tool_icon/sampling/011", "", "0,2,5"},
    {"Color012", "game/p002_hair/hair/sampling/012", "game/p002_hair/tool_icon/sampling/012", "", "0,2,5"},
    {"Color013", "game/p002_hair/hair/sampling/013", "game/p002_hair/tool_icon/sampling/013", "", "0,0,5"},
    {"Color014", "game/p002_hair/hair/sampling/001", "game/p002_hair/tool_icon/sampling/015", "/hair_colorful/", "0,0,0"},
    {"Color015", "game/p002_hair/hair/sampling/014", "game/p002_hair/tool_icon/sampling/014", "", "0,0,5"},
    {"Color016", "game/p002_hair/hair/sampling/001", "game/p002_hair/tool_icon/sampling/016", "/hair_highlights/", "0,0,0"},
};
// clang-format on

TEST_F(TableRows, EveryColourPatternHasItsPictureAndShaderNumbers)
{
    for (const ExpectedPattern& e : kPatterns) {
        const ItemTemplate* pattern = Items::Tem(e.key);
        ASSERT_NE(pattern, nullptr) << e.key;
        EXPECT_EQ(pattern->value, e.value) << e.key << " value";
        EXPECT_EQ(pattern->icon, e.icon) << e.key << " icon";
        EXPECT_EQ(pattern->hairFolder, e.hairFolder) << e.key << " hairFolder";
        EXPECT_EQ(pattern->hslParameters, e.hslParameters) << e.key << " hslParameters";
        EXPECT_EQ(pattern->rgb, "") << e.key << " rgb";
    }
    // Same check of the upper end as for the dyes: Color016 is the last pattern, and the key after
    // it must be unknown.
    EXPECT_EQ(Items::Tem("Color017"), nullptr);
}

// One expected entry of the sound catalogue. Each key has a group and a name joined by a colon, as
// in P002:welcome, and a lookup takes the whole key.
struct ExpectedSound {
    const char* key;
    // One path or several joined by colons: P002:welcome has three files and P003:tip04 has six.
    // The file need not be named after the key. P003:level001 plays level002.mp3, and of the 18
    // level sounds only level007 and level010 have matching numbers. Two keys may share a file, as
    // BGM:bgm_home and BGM:bgm_main do.
    const char* files;
    // The same mode in each row, also where there is only one file to choose from.
    const char* playMode;
    float duration;
    float delay;
    // False in each row, including the three BGM entries, so the catalogue itself does not mark
    // the background music as looping.
    bool loop;
    // Separated by commas, not by colons like the files, because the keys themselves contain a
    // colon. An entry may name itself, as Common:menu does. The relation is not mutual:
    // P002:click01 lists P002:add_photo, whose own list is blank.
    const char* blockKeys;
    float volume;
};

// clang-format off
//  key, files, playMode, duration, delay, loop, blockKeys, volume
const ExpectedSound kSounds[] = {
    {"Common:button", "sound/button.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"Common:camera", "sound/camera.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"Common:close", "sound/close.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"Common:popup", "sound/popup.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"Common:menu", "sound/Common_menu.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "Common:menu", 1.0f},
    {"Common:click", "sound/Common_click.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"Common:SFX", "sound/Common_SFX.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"Common:straight", "sound/Common_straight.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"Common:spray", "sound/Common_spray.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"Common:sprinkle", "sound/Common_sprinkle.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"Common:scissor", "sound/Common_scissors.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"Common:brush", "sound/Common_brush.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"Common:change", "sound/Common_change.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"Common:new", "sound/Common_new.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"Common:star", "sound/Common_star.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"Common:cheer", "sound/Common_cheer.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"BGM:bgm_home", "sound/bgm_1.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"BGM:bgm_main", "sound/bgm_1.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"BGM:bgm_hair", "sound/bgm_2.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"Common:besmall", "sound/Common_besmall.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"Common:bebig", "sound/Common_bebig.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"P001:title", "sound/title.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"P002:welcome", "sound/welcome01.mp3:sound/welcome02.mp3:sound/welcome03.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "P002:welcome", 1.0f},
    {"P002:click01", "sound/click01.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "P002:click01,P002:click02,P002:click03,P002:add_photo,P002:drag_photo", 1.0f},
    {"P002:click02", "sound/click02.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "P002:click01,P002:click02,P002:click03,P002:add_photo,P002:drag_photo", 1.0f},
    {"P002:click03", "sound/click03.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "P002:click01,P002:click02,P002:click03,P002:add_photo,P002:drag_photo", 1.0f},
    {"P002:add_photo", "sound/add_photo.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"P002:drag_photo", "sound/drag_photo.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"P003:tip01", "sound/tip01_1.mp3:sound/tip01_2.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "P003:tip01,P003:tip02,P003:tip03,P003:tip04,P003:tip05", 1.0f},
    {"P003:tip02", "sound/tip02.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "P003:tip01,P003:tip02,P003:tip03,P003:tip04,P003:tip05", 1.0f},
    {"P003:tip03", "sound/tip03.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "P003:tip01,P003:tip02,P003:tip03,P003:tip04,P003:tip05", 1.0f},
    {"P003:tip04", "sound/tip04_1.mp3:sound/tip04_2.mp3:sound/tip04_3.mp3:sound/tip04_4.mp3:sound/tip04_5.mp3:sound/tip04_6.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "P003:tip01,P003:tip02,P003:tip03,P003:tip04,P003:tip05", 1.0f},
    {"P003:tip05", "sound/tip05.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "P003:tip01,P003:tip02,P003:tip03,P003:tip04,P003:tip05", 1.0f},
    {"P003:model00", "sound/model00.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "P003:tip04", 1.0f},
    {"P003:model01", "sound/model01.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "P003:tip04", 1.0f},
    {"P003:model02", "sound/model02.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "P003:tip04", 1.0f},
    {"P003:model03", "sound/model03.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "P003:tip04", 1.0f},
    {"P003:result00", "sound/result00.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "P003:tip04", 1.0f},
    {"P003:result01", "sound/result01.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "P003:tip04", 1.0f},
    {"P003:result02", "sound/result02.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "P003:tip04", 1.0f},
    {"P003:result03", "sound/result03.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "P003:tip04", 1.0f},
    {"P003:level001", "sound/level002.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"P003:level002", "sound/level001.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"P003:level003", "sound/level008.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"P003:level004", "sound/level009.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"P003:level005", "sound/level004.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"P003:level006", "sound/level003.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"P003:level007", "sound/level007.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"P003:level008", "sound/level005.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"P003:level009", "sound/level011.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"P003:level010", "sound/level010.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"P003:level011", "sound/level012.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"P003:level012", "sound/level014.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"P003:level013", "sound/level018.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"P003:level014", "sound/level016.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"P003:level015", "sound/level013.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"P003:level016", "sound/level015.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"P003:level017", "sound/level006.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
    {"P003:level018", "sound/level017.mp3", "NoRepetitionRandom", 0.0f, 0.0f, false, "", 1.0f},
};
// clang-format on

TEST_F(TableRows, EverySoundKeyPlaysItsFilesTheWayTheCatalogueSays)
{
    SoundTemplate::InitData();
    // Finds sounds that were added to the catalogue without being listed here, which the loop
    // would pass over.
    EXPECT_EQ(Sounds::mapdata.size(), std::size(kSounds));
    for (const ExpectedSound& e : kSounds) {
        const SoundTemplate* sound = Sounds::Tem(e.key);
        ASSERT_NE(sound, nullptr) << e.key;
        EXPECT_EQ(sound->files, e.files) << e.key << " files";
        EXPECT_EQ(sound->playMode, e.playMode) << e.key << " playMode";
        // Exact comparison of floats is sound here, because the expected 0 and 1 have exact binary
        // forms. A value such as 0.1 would have to be written as a float literal in the list, as
        // 0.1f, to match.
        EXPECT_EQ(sound->duration, e.duration) << e.key << " duration";
        EXPECT_EQ(sound->delay, e.delay) << e.key << " delay";
        EXPECT_EQ(sound->loop, e.loop) << e.key << " loop";
        // The order of the keys within the text counts, since the whole text is compared and not
        // the set of keys in it.
        EXPECT_EQ(sound->blockKeys, e.blockKeys) << e.key << " blockKeys";
        EXPECT_EQ(sound->volume, e.volume) << e.key << " volume";
    }
}

// One expected language row. The last three, 13, -1 and 99, cover numbers without a language of
// their own, below and above the valid range: they give the name Default, no folder and the
// general message file.
struct ExpectedLanguage {
    int number;
    // Default is not kept for unknown numbers alone. Number 6 has this name too, but with the
    // folder nl-nl/, so the name does not tell whether a folder exists.
    const char* name;
    // Ends with a slash, so that a file path can be appended directly. It is blank for English and
    // for the numbers without a language.
    const char* resourceFolder;
    // Only Chinese, French and Korean have files of their own; the other names share
    // configXml/MessageTemplate.xml. A language can therefore have a resource folder and still use
    // the general messages, as Italian does.
    const char* messageFile;
};

// clang-format off
//  number, name, resource folder, message file
const ExpectedLanguage kLanguages[] = {
    {0, "English", "", "configXml/MessageTemplate.xml"}, // English
    {1, "Chinese", "zh-cn/", "configXml/MessageTemplate_Chinese.xml"}, // Chinese
    {2, "French", "fr-fr/", "configXml/MessageTemplate_French.xml"}, // French
    {3, "Italian", "it-it/", "configXml/MessageTemplate.xml"}, // Italian
    {4, "German", "de-de/", "configXml/MessageTemplate.xml"}, // German
    {5, "Spanish", "es-es/", "configXml/MessageTemplate.xml"}, // Spanish
    {6, "Default", "nl-nl/", "configXml/MessageTemplate.xml"}, // Dutch
    {7, "Russian", "ru-ru/", "configXml/MessageTemplate.xml"}, // Russian
    {8, "Korean", "ko-kr/", "configXml/MessageTemplate_Korean.xml"}, // Korean
    {9, "Japanese", "ja-jp/", "configXml/MessageTemplate.xml"}, // Japanese
    {10, "Hungarian", "hu-hu/", "configXml/MessageTemplate.xml"}, // Hungarian
    {11, "Portuguese", "pt-pt/", "configXml/MessageTemplate.xml"}, // Portuguese
    {12, "Arabic", "ar-sa/", "configXml/MessageTemplate.xml"}, // Arabic
    {13, "Default", "", "configXml/MessageTemplate.xml"},
    {-1, "Default", "", "configXml/MessageTemplate.xml"},
    {99, "Default", "", "configXml/MessageTemplate.xml"},
};
// clang-format on

TEST_F(TableRows, EveryLanguageHasItsNameFolderAndMessageFile)
{
    for (const ExpectedLanguage& e : kLanguages) {
        // The name and the folder are computed from the number alone through static calls, so the
        // loop never changes the current language and the order of the rows does not matter.
        EXPECT_EQ(ConfigLanguageSetting::calcLanguageName(e.number), e.name) << e.number;
        EXPECT_EQ(ConfigLanguageSetting::calcResourceFolder(e.number), e.resourceFolder) << e.number;
        // Takes the expected name and not the computed one, so a fault in calcLanguageName shows
        // up once, in its own check, and does not spill over into this one.
        EXPECT_EQ(MessageTemplate::xmlFileName(e.name), e.messageFile) << e.number << " " << e.name;
    }
}

} // namespace
