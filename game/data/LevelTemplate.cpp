/*
 * Fills the table of level looks from two constant arrays built into the program. InitData first
 * asks the ConfigDataTemplate store whether to build, then turns each array row into a
 * LevelTemplate and inserts it, targets through makeTarget and starting looks through makeStart.
 * The rows hold plain string pointers, and the std::string fields are created only when a row is
 * converted. A level's two looks are tied together by key alone, as with "Level7" and
 * "Level7_default", and each level here has one row in both arrays.
 */
#include "game/data/LevelTemplate.h"

namespace {

// A target look, columns as the level table gives them (`particle` is "" in every row).
struct TargetRow {
    // Unique over both arrays, since the starting looks add "_default" to the same level name.
    // None of the text columns may be a null pointer, because each one is turned into a
    // std::string; an absent item is written as "".
    const char* key;
    // The three hair lists run in parallel: the same position in each describes the same hair
    // part. In Level4 the fourth part has length 4, type 5 and colour Color005. A list must keep
    // all seven entries, or later values would shift to the wrong part.
    const char* hairLengths;
    const char* hairTypes;
    // A part that is not asked for is marked in all three lists at once: -1 for length and type,
    // "default" for colour. In this table that happens only in the last two positions, and exactly
    // in the rows that name bangs.
    const char* hairColors;
    // Equal to the skin of the level's starting row, and not counted in compareCount.
    const char* skin;
    // Bangs and bangsColor are either both filled or both empty, and the same holds for bun and
    // bunColor. A filled pair adds two to compareCount.
    const char* bangs;
    const char* bangsColor;
    const char* bun;
    const char* bunColor;
    // Eyes and cloth are filled in every row, while the other items may be "".
    const char* eyes;
    const char* makeup;
    const char* headwear;
    const char* earring;
    const char* necklace;
    const char* cloth;
    // Entered by hand, so it must be updated whenever a row changes. It equals the hair entries
    // other than -1 and "default", plus the non-empty columns from bangs to cloth. Level3 has 5
    // lengths, 5 types and 5 colours, which is 15, plus bangs, bangsColor, eyes, makeup, headwear,
    // earring and cloth, giving 22. Level1 has 21 hair entries plus eyes, headwear and cloth,
    // giving 24.
    int32_t compareCount;
};

// clang-format off
//  key        hairLengths        hairTypes          hairColors                                                                skin bangs       bangsColor  bun       bunColor    eyes      makeup       headwear       earring      necklace       cloth       compareCount
constexpr TargetRow kTargets[] = {
    {"Level1",  "4,4,4,4,4,3,3",   "2,2,2,2,2,2,2",   "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004", "1", "",         "",         "",       "",         "Eyes001", "",          "Headwear005", "",          "",            "Cloth002", 24},
    {"Level2",  "3,3,3,3,3,3,3",   "6,6,6,6,6,6,6",   "Color001,Color001,Color001,Color001,Color001,Color001,Color001",        "1", "",         "",         "",       "",         "Eyes001", "",          "Headwear008", "Earring003", "",           "Cloth004", 25},
    {"Level3",  "4,4,4,4,4,-1,-1", "5,5,5,5,5,-1,-1", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,default,default",     "1", "Bangs005", "Dyeing004", "",       "",         "Eyes001", "Makeup002", "Headwear003", "Earring008", "",           "Cloth013", 22},
    {"Level4",  "4,4,4,4,4,-1,-1", "5,5,5,5,5,-1,-1", "Dyeing003,Dyeing003,Dyeing003,Color005,Color005,default,default",       "1", "Bangs008", "Dyeing003", "Bun006", "Color007", "Eyes001", "Makeup015", "Headwear019", "Earring007", "",           "Cloth014", 24},
    {"Level5",  "2,2,2,2,2,-1,-1", "2,2,2,2,2,-1,-1", "Dyeing019,Dyeing019,Dyeing019,Dyeing018,Dyeing018,default,default",     "2", "Bangs012", "Dyeing017", "",       "",         "Eyes008", "Makeup008", "",            "Earring012", "Necklace003", "Cloth009", 22},
    {"Level6",  "3,3,3,3,3,-1,-1", "6,6,6,6,6,-1,-1", "Dyeing006,Dyeing006,Dyeing006,Dyeing007,Dyeing007,default,default",     "2", "Bangs003", "Dyeing006", "",       "",         "Eyes013", "Makeup015", "Headwear005", "Earring008", "",           "Cloth012", 22},
    {"Level7",  "2,2,2,2,2,-1,-1", "4,4,4,4,4,-1,-1", "Dyeing002,Dyeing002,Dyeing002,Dyeing001,Dyeing001,default,default",     "2", "Bangs003", "Dyeing002", "",       "",         "Eyes002", "Makeup012", "Headwear012", "Earring014", "Necklace002", "Cloth005", 23},
    {"Level8",  "4,4,4,4,4,4,4",   "4,4,4,4,4,4,4",   "Color015,Color015,Color015,Color015,Color015,Color015,Color015",        "3", "",         "",         "",       "",         "Eyes002", "Makeup005", "Headwear017", "",          "Necklace007", "Cloth008", 26},
    {"Level9",  "2,2,2,2,2,-1,-1", "4,4,4,4,4,-1,-1", "Color014,Color014,Color014,Color014,Color014,default,default",          "1", "Bangs003", "Color014",  "Bun002", "Color016", "Eyes001", "Makeup016", "",            "Earring009", "Necklace020", "Cloth018", 24},
    {"Level10", "2,2,2,2,2,-1,-1", "5,5,5,5,5,-1,-1", "Color014,Color014,Color014,Color016,Color016,default,default",          "1", "Bangs006", "Color016",  "",       "",         "Eyes001", "Makeup003", "Headwear002", "Earring003", "Necklace015", "Cloth002", 23},
    {"Level11", "3,3,3,3,3,3,3",   "4,4,4,4,4,4,4",   "Dyeing003,Dyeing003,Dyeing003,Dyeing017,Dyeing017,Dyeing003,Dyeing003", "3", "",         "",         "",       "",         "Eyes001", "",          "Headwear006", "",          "",            "Cloth016", 24},
    {"Level12", "4,4,4,4,4,3,3",   "2,2,2,2,2,2,2",   "Dyeing006,Dyeing006,Dyeing006,Dyeing020,Dyeing020,Dyeing006,Dyeing006", "1", "",         "",         "Bun007", "Dyeing006", "Eyes002", "Makeup006", "",           "",          "",            "Cloth015", 26},
    {"Level13", "4,4,4,4,4,-1,-1", "6,6,6,6,6,-1,-1", "Dyeing016,Dyeing016,Dyeing016,Dyeing015,Dyeing015,default,default",     "1", "Bangs003", "Dyeing020", "",       "",         "Eyes001", "Makeup007", "Headwear015", "Earring003", "Necklace005", "Cloth017", 23},
    {"Level14", "4,4,4,4,4,1,1",   "3,3,3,3,3,5,5",   "Color016,Color016,Color016,Dyeing020,Dyeing020,Color016,Color016",      "3", "",         "",         "",       "",         "Eyes001", "",          "Headwear019", "",          "",            "Cloth013", 24},
    {"Level15", "4,4,4,2,2,1,1",   "6,6,6,6,6,5,5",   "Dyeing013,Dyeing013,Dyeing013,Dyeing010,Dyeing010,Color016,Color016",   "2", "",         "",         "Bun003", "Color016", "Eyes001", "Makeup013", "",            "Earring005", "",           "Cloth015", 27},
    {"Level16", "4,4,4,3,4,2,3",   "2,2,2,2,2,2,2",   "Color015,Color015,Color015,Color015,Color014,Color014,Color015",        "2", "",         "",         "",       "",         "Eyes001", "Makeup005", "Headwear013", "",          "",            "Cloth007", 25},
    {"Level17", "4,4,4,3,3,-1,-1", "5,5,5,5,5,-1,-1", "Color016,Color016,Color016,Color016,Color016,default,default",          "1", "Bangs006", "Color016",  "",       "",         "Eyes013", "Makeup010", "Headwear016", "Earring005", "",           "Cloth015", 22},
    {"Level18", "2,2,2,2,2,-1,-1", "5,5,5,5,5,-1,-1", "Color004,Color004,Color004,Color003,Color003,default,default",          "1", "Bangs009", "Color004",  "",       "",         "Eyes001", "Makeup006", "Headwear007", "Earring015", "Necklace020", "Cloth018", 23},
};

// A starting look; every other field is the same for all of them (see makeStart).
struct StartRow {
    // The target's key followed by "_default".
    const char* key;
    // Starting hair gives a real value for all seven parts, without -1 or "default", even where
    // the target leaves the last two parts out.
    const char* hairLengths;
    const char* hairTypes;
    const char* hairColors;
    const char* skin;
};

//  key                hairLengths       hairTypes         hairColors                                                                 skin
constexpr StartRow kStarts[] = {
    {"Level1_default",  "4,4,4,4,4,4,4", "1,1,1,1,1,1,1", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004", "1"},
    {"Level2_default",  "4,4,4,3,3,3,3", "1,1,1,1,1,1,1", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004", "1"},
    {"Level3_default",  "3,3,3,3,3,3,3", "3,3,3,3,3,3,3", "Dyeing002,Dyeing002,Dyeing002,Dyeing002,Dyeing002,Dyeing002,Dyeing002", "1"},
    {"Level4_default",  "3,3,3,3,3,3,3", "1,1,1,1,1,1,1", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004", "1"},
    {"Level5_default",  "3,3,3,3,3,3,3", "2,2,2,2,2,2,2", "Dyeing019,Dyeing019,Dyeing019,Dyeing019,Dyeing019,Dyeing019,Dyeing019", "2"},
    {"Level6_default",  "4,4,4,4,4,4,4", "1,1,1,1,1,1,1", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004", "2"},
    {"Level7_default",  "3,3,3,3,3,3,3", "1,1,1,1,1,1,1", "Dyeing005,Dyeing005,Dyeing005,Dyeing005,Dyeing005,Dyeing005,Dyeing005", "2"},
    {"Level8_default",  "3,3,3,3,3,3,3", "1,1,1,1,1,1,1", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004", "3"},
    {"Level9_default",  "3,3,3,3,3,1,1", "1,1,1,1,1,1,1", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004", "1"},
    {"Level10_default", "3,3,3,3,3,3,3", "2,2,2,2,2,2,2", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004", "1"},
    {"Level11_default", "3,3,3,3,3,3,3", "1,1,1,1,1,1,1", "Dyeing016,Dyeing016,Dyeing016,Dyeing016,Dyeing016,Dyeing016,Dyeing016", "3"},
    {"Level12_default", "3,3,3,3,3,3,3", "6,6,6,6,6,6,6", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004", "1"},
    {"Level13_default", "4,4,4,4,4,1,1", "3,3,3,3,3,2,2", "Dyeing019,Dyeing019,Dyeing019,Dyeing019,Dyeing019,Dyeing019,Dyeing019", "1"},
    {"Level14_default", "4,4,4,4,4,1,1", "1,1,1,1,1,1,1", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004", "3"},
    {"Level15_default", "4,4,4,4,4,3,3", "1,1,1,1,1,1,1", "Dyeing013,Dyeing013,Dyeing013,Dyeing013,Dyeing013,Dyeing013,Dyeing013", "2"},
    {"Level16_default", "3,3,3,2,2,2,2", "1,1,1,1,1,1,1", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004", "2"},
    {"Level17_default", "4,4,4,4,4,1,1", "1,1,1,1,1,1,1", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004", "1"},
    {"Level18_default", "4,4,4,3,3,3,3", "2,2,2,2,2,2,2", "Dyeing013,Dyeing013,Dyeing013,Dyeing013,Dyeing013,Dyeing013,Dyeing013", "1"},
};
// clang-format on

LevelTemplate makeTarget(const TargetRow& r)
{
    // The values are matched to LevelTemplate's members by position, not by name. The "" after
    // skin fills particle, which TargetRow lacks; without it bangs would land in particle and each
    // later text would move up one member. As nearly all members are strings, swapping two of them
    // would still compile.
    return {r.key,  r.hairLengths, r.hairTypes, r.hairColors, r.skin,     "",         r.bangs,  r.bangsColor, r.bun,
            r.bunColor, r.eyes,    r.makeup,    r.headwear,   r.earring,  r.necklace, r.cloth,  r.compareCount};
}

// Builds a starting look from the five columns that vary, with the same plain outfit for every
// level.
LevelTemplate makeStart(const StartRow& r)
{
    // Also matched by position: the five empty strings after skin are particle, bangs, bangsColor,
    // bun and bunColor, and the four after the eyes are makeup, headwear, earring and necklace.
    // Some targets, such as Level1 and Level10, ask for these same eyes and cloth.
    return {r.key, r.hairLengths, r.hairTypes, r.hairColors, r.skin, "", "", "", "", "", "Eyes001", "", "", "", "",
            "Cloth002", 0};
}

} // namespace

void LevelTemplate::InitData()
{
    // This must come before the first insert; when it returns false, neither array is read and
    // nothing is added.
    if (!ConfigDataTemplate<LevelTemplate>::beginBuild())
        return;
    for (const TargetRow& row : kTargets)
        ConfigDataTemplate<LevelTemplate>::insert(makeTarget(row));
    // Both kinds of look go into the same store, so only the key tells a starting look from a
    // target.
    for (const StartRow& row : kStarts)
        ConfigDataTemplate<LevelTemplate>::insert(makeStart(row));
}
