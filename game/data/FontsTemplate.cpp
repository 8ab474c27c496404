#include "game/data/FontsTemplate.h"

#include <array>
#include <cstdio>

namespace {

// The customers' wishes of levels 1..18 (from content/texts/level_wishes.tsv).
constexpr std::array<const char*, 18> kLevelWishes{{
#include "LevelWishes.inc"
}};

constexpr std::array<const char*, 18> kLevelWishesChinese{{
    "请把我的头发做成又长又顺的直发，我喜欢这暖暖的铜色！",
    "我想剪个头发，你能帮帮我吗？",
    "我想要铜色的长卷发，再配上可爱的刘海！",
    "我想要金色的长卷发，发尾带花纹，还有金色刘海和小发髻！",
    "请帮我剪短发拉直：上面是淡紫色，下面是玫瑰粉，再加柔柔的刘海。",
    "我想要披肩的粉色卷发，带一点紫色，还要刘海！",
    "我想要浅棕和巧克力色的短波浪发，再加刘海。",
    "我想要满头的长波浪发，染上漂亮的花纹颜色！",
    "我想要彩虹色的短波浪发，彩虹刘海，再加一个挑染的发髻！",
    "我想要彩虹色的短卷发，下面是亮亮的挑染，还要刘海！",
    "我想要披肩的金色波浪发，带几缕奶油色挑染。",
    "我想要粉色的长直发，带雪白的挑染，头顶再加一个可爱的发髻！",
    "我想要绿色的长卷发，发尾是薄荷色，再配雪白的刘海！",
    "我想要带亮色挑染和白色条纹的长卷发，头顶是很短的卷发。",
    "我想要天蓝色的长卷发，发尾短短的紫色，头顶短卷发，再加一个发髻！",
    "我想要花纹颜色的长直发，再点缀一些彩虹色。",
    "我想要满是亮色挑染的长卷发，刘海也要一样的！",
    "我想要两种花纹颜色的短卷发，再配上花纹刘海！",
}};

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
    return std::sscanf(key, "fid_p002_dialog_%d", &level) == 1 ? level : 0;
}

template <size_t N>
void insertRows(const FontsRow (&rows)[N], const std::array<const char*, 18>& wishes)
{
    for (const FontsRow& row : rows) {
        const int level = wishLevel(row.key);
        const char* text = row.text ? row.text : (level >= 1 && level <= 18 ? wishes[level - 1] : "");
        ConfigDataTemplate<FontsTemplate>::insert({row.key, row.cssStyle, row.useText, text});
    }
}

} // namespace

void FontsTemplate::InitData()
{
    if (!ConfigDataTemplate<FontsTemplate>::beginBuild())
        return;
    if (ConfigDataTemplate<FontsTemplate>::lastLoadLanguage == "Chinese")
        insertRows(kRowsChinese, kLevelWishesChinese);
    else
        insertRows(kRows, kLevelWishes);
}
