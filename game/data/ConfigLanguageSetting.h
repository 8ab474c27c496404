#pragma once
// The interface language: its number (the engine's language numbers), its name (what the
// tables and the message files go by) and its resource folder. The number is kept in the
// settings store under "LanguageType".

#include <string>

class ConfigLanguageSetting {
public:
    static ConfigLanguageSetting* instance();
    static void release();

    // The language at start: the device's, with Chinese replaced by English; the language's
    // resource folder goes in front of the search path so its files replace the common ones.
    void chooseStartLanguage();

    // Reads "LanguageType" (-1, the device language, when absent) and takes it as current.
    void queryUsedLanguage();
    // Stores the number under "LanguageType", writes the store to disk and takes it as current.
    void setCurLanguage(int language);
    int getCurLanguage() const { return _curLanguage; }
    const std::string& getCurLanguageName() const { return _curLanguageName; }

    static std::string calcLanguageName(int language);
    // "fr-fr/" and the like; "" for English and for languages without a folder.
    static std::string calcResourceFolder(int language);

    static constexpr const char* kSettingKey = "LanguageType";

private:
    ConfigLanguageSetting();
    void setCurrent(int language);

    int _curLanguage = 0;
    std::string _curLanguageName;
};
