/*
 * Keeps the current language as a number and a name that change together. The first instance()
 * call reads the stored number, and later changes are saved before they become current. Config
 * tables compare the name with the one they were built for, so a change here makes them rebuild on
 * their next lookup.
 */
#include "game/data/ConfigLanguageSetting.h"

#include <array>

#include "engine/platform/Files.h"
#include "engine/platform/Language.h"
#include "engine/platform/Settings.h"

namespace {

struct LanguageRow {
    const char* name;
    const char* folder;
};

// Indexed by the language number.
constexpr std::array<LanguageRow, 13> kLanguages{{
    {"English", ""},
    {"Chinese", "zh-cn/"},
    {"French", "fr-fr/"},
    {"Italian", "it-it/"},
    {"German", "de-de/"},
    {"Spanish", "es-es/"},
    {"Default", "nl-nl/"},
    {"Russian", "ru-ru/"},
    {"Korean", "ko-kr/"},
    {"Japanese", "ja-jp/"},
    {"Hungarian", "hu-hu/"},
    {"Portuguese", "pt-pt/"},
    {"Arabic", "ar-sa/"},
}};

constexpr int kChinese = 1;
constexpr int kEnglish = 0;

ConfigLanguageSetting* s_instance = nullptr;

bool isKnown(int language) { return language >= 0 && language < int(kLanguages.size()); }

// The cast relies on the engine's enumeration having the same order as kLanguages.
int deviceLanguage() { return static_cast<int>(engine::DeviceLanguage::current()); }

} // namespace

ConfigLanguageSetting* ConfigLanguageSetting::instance()
{
    if (!s_instance)
        s_instance = new ConfigLanguageSetting();
    return s_instance;
}

void ConfigLanguageSetting::release()
{
    delete s_instance;
    // Clearing the pointer lets the next instance() create a new object, which reads the stored
    // number again.
    s_instance = nullptr;
}

ConfigLanguageSetting::ConfigLanguageSetting() { queryUsedLanguage(); }

void ConfigLanguageSetting::chooseStartLanguage()
{
    // This overwrites any stored choice. Device language 2 puts "fr-fr/" in front of the search
    // path; 1 is stored, then replaced by 0, which adds no folder.
    setCurLanguage(deviceLanguage());
    if (_curLanguage == kChinese)
        setCurLanguage(kEnglish);
    if (_curLanguage >= 1 && _curLanguage <= 12)
        engine::Files::getInstance().addSearchPath(calcResourceFolder(_curLanguage), true);
}

void ConfigLanguageSetting::queryUsedLanguage()
{
    const int stored = engine::Settings::getInstance().getIntegerForKey(kSettingKey, -1);
    setCurrent(stored == -1 ? deviceLanguage() : stored);
}

void ConfigLanguageSetting::setCurLanguage(int language)
{
    auto& settings = engine::Settings::getInstance();
    settings.setIntegerForKey(kSettingKey, language);
    settings.flush();
    setCurrent(language);
}

void ConfigLanguageSetting::setCurrent(int language)
{
    _curLanguage = language;
    _curLanguageName = calcLanguageName(language);
}

std::string ConfigLanguageSetting::calcLanguageName(int language)
{
    // Number 13 or -5 is named "Default" like number 6, but calcResourceFolder gives it no folder.
    return isKnown(language) ? kLanguages[language].name : "Default";
}

std::string ConfigLanguageSetting::calcResourceFolder(int language)
{
    return isKnown(language) ? kLanguages[language].folder : "";
}
