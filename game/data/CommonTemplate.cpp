/*
 * Builds the settings rows from three inputs: the interface language, the store the device side
 * reports and the package name. The table calls InitData before each lookup, so rows appear on
 * first use and are rebuilt after a language change.
 */
#include "game/data/CommonTemplate.h"

#include "game/platform/TGUtils.h"

namespace {

struct LanguageTexts {
    // Compared with the reported store name, never shown; only an exact match selects the store's
    // own web page.
    const char* huaweiStoreName;
    const char* feedbackSubject;
    const char* shareSubject;
    const char* shareBody; // "%s" stands for the store link
};

constexpr LanguageTexts kTexts{
    "Huawei_Hiapp",
    "Feedback about Frostlocks! (Android) V",
    "Frostlocks!",
    "Look at the best app for you! \n\nIt's the funnest game for girls.\n\nHere is a link to Frostlocks: %s",
};

constexpr LanguageTexts kTextsChinese{
    "huaweicn",
    "关于《Frostlocks!》的意见反馈 (Android) V",
    "Frostlocks!",
    "快来看看这款超适合你的应用！\n\n这是女孩们最爱玩的游戏。\n\nFrostlocks 的下载链接：%s",
};

} // namespace

void CommonTemplate::InitData()
{
    using Table = ConfigDataTemplate<CommonTemplate>;
    // False means the rows already fit the language; going on would only repeat inserts whose keys
    // are taken.
    if (!Table::beginBuild())
        return;
    const LanguageTexts& texts = Table::lastLoadLanguage == "Chinese" ? kTextsChinese : kTexts;
    const std::string package = TGUtils::getFullPackageName(FROSTLOCKS_PACKAGE_ID);
    // The package name is appended to the second link only; the first is used whole.
    const std::string webStoreUrl = TGUtils::getPlatformStoreName() == texts.huaweiStoreName ? std::string(FROSTLOCKS_HUAWEI_STORE_URL)
                                                                         : FROSTLOCKS_PLAY_STORE_URL + package;
    const std::string prefix = std::string(kPlatform) + ":";

    //            key                                  text
    Table::insert({prefix + "THIS_APP_ID",             "54764990lfm"});
    Table::insert({prefix + "THIS_APP_STORE_URL",      "market://details?id=" + package});
    Table::insert({prefix + "THIS_APP_STORE_URL_LONG", webStoreUrl});
    Table::insert({prefix + "EMAIL_FEEDBACK",          std::string(FROSTLOCKS_FEEDBACK_EMAIL) + "|" + texts.feedbackSubject});
    // The parts are joined by "|", with one more at the end, and the "%s" in the body is stored
    // unfilled.
    Table::insert({prefix + "EMAIL_SHARE",             std::string(FROSTLOCKS_SHARE_EMAIL) + "|" + texts.shareSubject + "|" + texts.shareBody + "|"});
}
