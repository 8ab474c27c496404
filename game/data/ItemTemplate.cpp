/*
 * Generates the styling items from a few rules instead of listing them one by one. InitData walks
 * kGroups and has makeItem build each item: the key from group name and number, the value and icon
 * from the group's patterns. Dyes and colour patterns then get extra fields from kDyes and
 * kPatternExceptions, which are matched by the finished key. The tables are constant, and the
 * order of the groups is the order of insertion. getRgbColor works later, on the text that a dye
 * row left in rgb.
 */
#include "game/data/ItemTemplate.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/ParseNumber.h"

namespace {

// Item numbers are written into a pattern at every "%", as (number + offset) padded to
// `digits` digits (0: as it is).
struct NumberedText {
    // Each percent sign is replaced, so a pattern can hold several paths but no literal percent
    // sign.
    const char* pattern;
    int offset;
    int digits;
};

// Numbers run from 1 to count, and a "none" item is included in the count: Bangs has 17 items, of
// which Bangs002 to Bangs017 carry the values "1" to "16".
struct ItemGroup {
    const char* group;
    int count;
    NumberedText value;
    NumberedText icon;
    bool firstIsNone; // item 001 removes this kind of item
};

// Shared by the "none" items of all groups that have one, not just Headwear.
constexpr const char* kNoneIcon = "game/p002_hair/tool_icon/headwear/headwear_icon00";
// Given to each Color item first; the rows of kPatternExceptions then replace it.
constexpr const char* kPatternHsl = "0,0,5";

// Groups in insertion order.
//   group          count  value (pattern, offset, digits)                                                         icon (pattern, offset, digits)                                       none
constexpr ItemGroup kGroups[] = {
    {"Skin",        3,  {"%", 0, 0},                                                                                {"game/p002_hair/tool_icon/skin/skin_icon%", 0, 2},                  false},
    {"Dyeing",      22, {"game/p002_hair/hair/hairColor/hairColor%", 0, 2},                                         {"game/p002_hair/tool_icon/hairColor/hairColor_icon%", 0, 2},        false},
    {"Particle",    15, {"special%", -1, 2},                                                                        {"game/p002_hair/tool_icon/particle/%", -1, 3},                      true},
    {"Bangs",       17, {"%", -1, 0},                                                                               {"game/p002_hair/tool_icon/bang/bang_icon%", -1, 2},                 true},
    {"Bun",         13, {"%", -1, 0},                                                                               {"game/p002_hair/tool_icon/bun/bun_icon%", -1, 2},                   true},
    {"Eyes",        15, {"game/p002_hair/model/eyes/eyes%", 0, 2},                                                  {"game/p002_hair/tool_icon/eyes/eyes_icon%", 0, 2},                  false},
    {"Makeup",      16, {"game/p002_hair/model/makeup/makeup%,game/p002_hair/model/makeup/eyes_shadow%", -1, 2},    {"game/p002_hair/tool_icon/makeup/makeup_icon%", -1, 2},             true},
    {"Headwear",    19, {"game/p002_hair/model/headwear/headwear%", -1, 2},                                         {"game/p002_hair/tool_icon/headwear/headwear_icon%", -1, 2},         true},
    {"Earring",     19, {"game/p002_hair/model/earring/earring%", -1, 2},                                           {"game/p002_hair/tool_icon/earring/earring_icon%", -1, 2},           true},
    {"Necklace",    20, {"game/p002_hair/model/necklace/necklace%", -1, 2},                                         {"game/p002_hair/tool_icon/necklace/necklace_icon%", -1, 2},         true},
    {"Cloth",       18, {"game/p002_hair/model/cloth/cloth%", -2, 2},                                               {"game/p002_hair/tool_icon/cloth/cloth_icon%", -2, 2},               true},
    {"Color",       16, {"game/p002_hair/hair/sampling/%", 0, 3},                                                   {"game/p002_hair/tool_icon/sampling/%", 0, 3},                       false},
};

// The key has to equal what itemKey builds, three digits included. A dye without a row here would
// keep an empty hairFolder and rgb.
struct DyeRow {
    const char* key;
    const char* hairFolder;
    const char* rgb;
};

//   key           hairFolder            rgb
constexpr DyeRow kDyes[] = {
    {"Dyeing001",  "/hair_brown/",       "105,45,28"},
    {"Dyeing002",  "/hair_lightbrown/",  "170,85,46"},
    {"Dyeing003",  "",                   "224,165,53"},
    {"Dyeing004",  "",                   "215,130,82"},
    {"Dyeing005",  "",                   "229,127,121"},
    {"Dyeing006",  "",                   "255,126,154"},
    {"Dyeing007",  "",                   "234,106,216"},
    {"Dyeing008",  "/hair_pink/",        "254,113,189"},
    {"Dyeing009",  "",                   "202,96,255"},
    {"Dyeing010",  "",                   "138,116,252"},
    {"Dyeing011",  "",                   "76,94,246"},
    {"Dyeing012",  "",                   "81,143,235"},
    {"Dyeing013",  "",                   "83,174,233"},
    {"Dyeing014",  "/hair_blue/",        "120,221,253"},
    {"Dyeing015",  "",                   "20,204,161"},
    {"Dyeing016",  "",                   "616,202,66"}, // the first component acts as 104
    {"Dyeing017",  "",                   "197,170,144"},
    {"Dyeing018",  "",                   "191,148,166"},
    {"Dyeing019",  "",                   "163,158,208"},
    {"Dyeing020",  "/hair_white/",       "255,255,255"},
    {"Dyeing021",  "/hair_red/",         "216,34,76"},
    {"Dyeing022",  "/hair_black/",       "40,24,20"},
};

// Colour-pattern rows that differ from their group's rule; null keeps the rule's value.
struct PatternRow {
    // Only value and icon may be null. The folder and the parameters are copied on each match, so
    // a row has to spell them out even where they equal the default, as Color015 does with
    // "0,0,5".
    const char* key;
    const char* value;
    const char* icon;
    const char* hairFolder;
    const char* hslParameters;
};

//   key          value                                 icon                                       hairFolder            hslParameters
constexpr PatternRow kPatternExceptions[] = {
    {"Color011",  nullptr,                              nullptr,                                   "",                   "0,2,5"},
    {"Color012",  nullptr,                              nullptr,                                   "",                   "0,2,5"},
    {"Color014",  "game/p002_hair/hair/sampling/001",   "game/p002_hair/tool_icon/sampling/015",   "/hair_colorful/",    "0,0,0"},
    {"Color015",  "game/p002_hair/hair/sampling/014",   "game/p002_hair/tool_icon/sampling/014",   "",                   "0,0,5"},
    {"Color016",  "game/p002_hair/hair/sampling/001",   nullptr,                                   "/hair_highlights/",  "0,0,0"},
};

// Makeup003 has offset -1 and 2 digits, so "02" goes into both paths of its value, the makeup one
// and the eyes_shadow one. The offset may differ between groups: with -2, Cloth003 gives
// "cloth01".
std::string numbered(const NumberedText& text, int number)
{
    char digits[16];
    // The star takes the width from text.digits. A width of 0 adds no padding, so Bangs003 gives
    // "2" and not "02".
    std::snprintf(digits, sizeof digits, "%0*d", text.digits, number + text.offset);
    std::string out;
    for (const char* c = text.pattern; *c; ++c) {
        if (*c == '%')
            out += digits;
        else
            out += *c;
    }
    return out;
}

// Always pads to three digits, whatever the group's patterns use, because the dye and exception
// tables are keyed that way: ("Dyeing", 5) gives "Dyeing005".
std::string itemKey(const char* group, int number)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    return std::string(group) + digits;
}

void applyDye(ItemTemplate& item)
{
    for (const DyeRow& dye : kDyes) {
        // Compares the characters, since item.key is a std::string. The keys in kDyes are unique,
        // so at most one row applies.
        if (item.key == dye.key) {
            item.hairFolder = dye.hairFolder;
            item.rgb = dye.rgb;
        }
    }
}

void applyPattern(ItemTemplate& item)
{
    // Has to come before the loop, or it would overwrite the parameters of the exceptions.
    item.hslParameters = kPatternHsl;
    for (const PatternRow& row : kPatternExceptions) {
        if (item.key != row.key)
            continue;
        // Null leaves what the group's rule produced: Color016 takes the sampling picture 001 as
        // its value but keeps its own icon 016. Color014 replaces both, with picture 001 and icon
        // 015.
        if (row.value)
            item.value = row.value;
        if (row.icon)
            item.icon = row.icon;
        item.hairFolder = row.hairFolder;
        item.hslParameters = row.hslParameters;
    }
}

ItemTemplate makeItem(const ItemGroup& group, int number)
{
    ItemTemplate item;
    item.key = itemKey(group.group, number);
    // Returns before the patterns are used, so the value stays empty. With an offset of -1 the
    // number would be 0, and with Cloth's -2 it would be -1, giving a path ending in "-1".
    if (group.firstIsNone && number == 1) {
        item.icon = kNoneIcon;
        return item;
    }
    // The rule's value and icon have to be set before applyPattern runs, because its exceptions
    // overwrite them.
    item.value = numbered(group.value, number);
    item.icon = numbered(group.icon, number);
    // A std::string makes the comparisons below compare text; comparing the const char* itself
    // with a literal would compare addresses.
    const std::string name = group.group;
    if (name == "Dyeing")
        applyDye(item);
    else if (name == "Color")
        applyPattern(item);
    return item;
}

} // namespace

void ItemTemplate::InitData()
{
    if (!ConfigDataTemplate<ItemTemplate>::beginBuild())
        return;
    for (const ItemGroup& group : kGroups)
        for (int number = 1; number <= group.count; ++number)
            ConfigDataTemplate<ItemTemplate>::insert(makeItem(group, number));
    // A default-made item has an empty key and empty fields; it goes in after the numbered ones.
    ConfigDataTemplate<ItemTemplate>::insert(ItemTemplate{});
}

engine::Color3B ItemTemplate::getRgbColor() const
{
    int parts[3] = {0, 0, 0};
    const char* cursor = rgb.c_str();
    // For "105,45,28" the cursor stands at "105", then after the first comma, then after the
    // second. The third search finds no comma and ends the loop. With fewer components the rest
    // stay 0, so "105" would give (105, 0, 0).
    for (int i = 0; i < 3; ++i) {
        parts[i] = engine::leadingInt(cursor);
        const char* comma = std::strchr(cursor, ',');
        if (!comma)
            break;
        cursor = comma + 1;
    }
    // The mask keeps the low 8 bits instead of clamping to 255: the 616 of Dyeing016 becomes 616 -
    // 512 = 104.
    return {uint8_t(parts[0] & 0xFF), uint8_t(parts[1] & 0xFF), uint8_t(parts[2] & 0xFF)};
}
