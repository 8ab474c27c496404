/*
 * Fills the table of text ids for the language in lastLoadLanguage. InitData picks one of two row
 * sets and passes it to insertRows together with the wish array that wishesFor finds for the same
 * language. A row with its own text goes in as it stands; a row with a null text has its level
 * number read from its key and its text taken from the wish array. The two choices are separate,
 * so French gets the general rows with their English texts but French wishes.
 */
#include "game/data/FontsTemplate.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

using LevelWishes = std::array<const char*, 18>;

// The customers' wishes of levels 1..18, generated from content/texts/level_wishes.tsv and the
// language folders' level_wishes.tsv, the same files the voices speak.
constexpr LevelWishes kLevelWishes{{
#include "LevelWishes.inc"
}};

// The position in the array is the level, so a wish without a translation has to stay in place as
// "": leaving it out would move each later wish down one level. A null entry is not allowed,
// because wishText reads the first character.
constexpr LevelWishes kLevelWishesChinese{{
#include "LevelWishesChinese.inc"
}};

constexpr LevelWishes kLevelWishesFrench{{
#include "LevelWishesFrench.inc"
}};

constexpr LevelWishes kLevelWishesKorean{{
#include "LevelWishesKorean.inc"
}};

// The languages whose players read (and hear) the wishes in their own language; every other
// language shows the English wishes.
struct WrittenWishes {
    const char* language;
    // Points at an array with static storage, which is why wishesFor can return a reference to it.
    const LevelWishes* wishes;
};
constexpr WrittenWishes kWrittenWishes[] = {
    {"Chinese", &kLevelWishesChinese},
    {"French", &kLevelWishesFrench},
    {"Korean", &kLevelWishesKorean},
};

// The name has to match whole and in the same case: "French" finds kLevelWishesFrench, "french"
// ends up with the English array.
const LevelWishes& wishesFor(const std::string& language)
{
    for (const WrittenWishes& written : kWrittenWishes)
        if (language == written.language)
            return *written.wishes;
    return kLevelWishes;
}

// Plain pointers keep the row tables constexpr; insertRows turns each row into a FontsTemplate,
// whose fields stand in the same order.
struct FontsRow {
    const char* key;
    const char* cssStyle;
    bool useText;
    const char* text; // null: the customer's wish of the level in the key
};

// The fid_p002_dialog_%03d rows take their texts from the level wishes.
#define WISH_ROW(n) {"fid_p002_dialog_" #n, "", true, nullptr}

//   key                          cssStyle          useText  text
constexpr FontsRow kRows[] = {
    {"fid_save_to_album",         "",               true,    "Saved to album"},
    {"fid_p002_win",              "fonts_css_2",    true,    "WIN"},
    {"fid_p002_lose",             "fonts_css_2",    true,    "ALMOST!"},
    {"fid_p002_current",          "fonts_css_3",    true,    "CURRENT"},
    {"fid_p002_target",           "fonts_css_3",    true,    "TARGET"},
    {"fid_p002_hairstyle",        "fonts_css_4",    true,    "HAIRSTYLE"},
    {"fid_p002_retry",            "fonts_css_1",    true,    "Retry"},
    {"fid_p002_exit",             "fonts_css_1",    true,    "Exit"},
    {"fid_p002_dialog",           "fonts_css_1",    false,   ""},
    WISH_ROW(001), WISH_ROW(002), WISH_ROW(003), WISH_ROW(004), WISH_ROW(005), WISH_ROW(006),
    WISH_ROW(007), WISH_ROW(008), WISH_ROW(009), WISH_ROW(010), WISH_ROW(011), WISH_ROW(012),
    WISH_ROW(013), WISH_ROW(014), WISH_ROW(015), WISH_ROW(016), WISH_ROW(017), WISH_ROW(018),
    {"fid_info_likeus",           "fonts_css_5",    true,    "Like Us"},
    {"fid_info_contactus",        "fonts_css_5",    true,    "Contact Us"},
    {"fid_info_rateus",           "fonts_css_5",    true,    "Rate for Us"},
    {"fid_button_skip",           "fonts_css_1",    true,    "Skip"},
    {"fid_button_done",           "fonts_css_1",    true,    "Done"},
    {"fid_button_forparents",     "fonts_css_6",    true,    "for parents"},
    {"fid_button_moregame",       "fonts_css_6",    true,    "More Games"},
    {"fid_p001_photo_title",      "fonts_css_7",    true,    "Beauty Show"},
    {"fid_local_info_text01",     "",               false,   "A guest needs your advice. Come help her!"},
    {"fid_button_next",           "fonts_css_1",    true,    "Next"},
};

//   key                          cssStyle          useText  text
constexpr FontsRow kRowsChinese[] = {
    {"fid_save_to_album",         "",               true,    "已保存到相册"},
    {"fid_p002_win",              "fonts_css_2",    true,    "成功"},
    {"fid_p002_lose",             "fonts_css_2",    true,    "差一点！"},
    {"fid_p002_current",          "fonts_css_9",    true,    "当前"},
    {"fid_p002_target",           "fonts_css_9",    true,    "目标"},
    {"fid_p002_hairstyle",        "fonts_css_10",   true,    "发型"},
    {"fid_p002_retry",            "fonts_css_1",    true,    "重试"},
    {"fid_p002_exit",             "fonts_css_1",    true,    "退出"},
    {"fid_p002_dialog",           "fonts_css_1",    false,   ""},
    WISH_ROW(001), WISH_ROW(002), WISH_ROW(003), WISH_ROW(004), WISH_ROW(005), WISH_ROW(006),
    WISH_ROW(007), WISH_ROW(008), WISH_ROW(009), WISH_ROW(010), WISH_ROW(011), WISH_ROW(012),
    WISH_ROW(013), WISH_ROW(014), WISH_ROW(015), WISH_ROW(016), WISH_ROW(017), WISH_ROW(018),
    {"fid_info_likeus",           "fonts_css_6",    true,    "关注我们"},
    {"fid_info_contactus",        "fonts_css_6",    true,    "联系我们"},
    {"fid_info_rateus",           "fonts_css_6",    true,    "给我们评分"},
    {"fid_button_skip",           "fonts_css_1",    true,    "跳过"},
    {"fid_button_done",           "fonts_css_1",    true,    "完成"},
    {"fid_button_forparents",     "fonts_css_6",    true,    "家长专区"},
    {"fid_button_moregame",       "fonts_css_6",    true,    "更多游戏"},
    {"fid_p001_photo_title",      "fonts_css_8",    true,    "美丽秀"},
    {"fid_local_info_text01",     "",               false,   "有位客人需要你的建议，快来帮帮她吧！"},
    {"fid_local_info_text01",     "",               false,   "美发沙龙有新客人啦，快来看看！"},
    {"fid_local_info_text01",     "",               false,   "圣诞节快到了，快来设计漂亮的发型吧！"},
    {"fid_button_next",           "fonts_css_1",    true,    "下一步"},
};

#undef WISH_ROW

// "fid_p002_dialog_007" -> 7; 0 for any other key.
int wishLevel(const char* key)
{
    int level = 0;
    // %d reads decimal whatever the leading zeros, so "010" gives 10, where %i would take it as
    // octal and give 8. "fid_p002_dialog" without a number converts nothing and gives 0.
    return std::sscanf(key, "fid_p002_dialog_%d", &level) == 1 ? level : 0;
}

// A wish the language's file lacks shows in English, as its voice line then plays in English.
const char* wishText(const LevelWishes& wishes, int level)
{
    // Level 0 is what wishLevel gives for a key without a number. Stopping it here keeps the index
    // below from wrapping round to a huge value.
    if (level < 1 || level > 18)
        return "";
    // Levels count from 1 and the array from 0, so level 7 reads entry 6.
    const char* text = wishes[size_t(level - 1)];
    return *text ? text : kLevelWishes[size_t(level - 1)];
}

// N comes from the table passed in, so the two row sets may differ in length and a new row needs
// no count changed.
template <size_t N>
void insertRows(const FontsRow (&rows)[N], const LevelWishes& wishes)
{
    for (const FontsRow& row : rows) {
        // The test is for null, not for empty: "fid_p002_dialog" has "" and keeps it.
        // "fid_p002_dialog_007" has null, so it becomes level 7 and gets entry 6 of the wishes, or
        // the English entry 6 if that one is "".
        const char* text = row.text ? row.text : wishText(wishes, wishLevel(row.key));
        ConfigDataTemplate<FontsTemplate>::insert({row.key, row.cssStyle, row.useText, text});
    }
}

} // namespace

void FontsTemplate::InitData()
{
    // When beginBuild returns false, no row is inserted.
    if (!ConfigDataTemplate<FontsTemplate>::beginBuild())
        return;
    const std::string& language = ConfigDataTemplate<FontsTemplate>::lastLoadLanguage;
    // Only Chinese has rows of its own. Giving another language its own button texts takes a new
    // row table and a branch here; an entry in kWrittenWishes changes just the wishes.
    if (language == "Chinese")
        insertRows(kRowsChinese, wishesFor(language));
    else
        insertRows(kRows, wishesFor(language));
}
