#pragma once
// The device language: read from the environment's locale, or set by the host (--lang).

#include <string>

namespace engine {

// Numbered as the game's tables expect; values past Arabic are languages with no folder.
enum class LanguageType {
    English = 0,
    Chinese = 1,
    French = 2,
    Italian = 3,
    German = 4,
    Spanish = 5,
    Dutch = 6,
    Russian = 7,
    Korean = 8,
    Japanese = 9,
    Hungarian = 10,
    Portuguese = 11,
    Arabic = 12,
    Norwegian = 13,
    Polish = 14,
    Turkish = 15,
    Ukrainian = 16,
    Romanian = 17,
    Bulgarian = 18,
    Belarusian = 19,
};

class DeviceLanguage {
public:
    static LanguageType current();
    // ISO 639-1 code of the current language ("en", "zh", ...).
    static std::string currentCode();
    // Overrides the environment: a code ("fr", "fr_FR.UTF-8") or an English name ("French").
    // Returns false (and changes nothing) for a name it does not know.
    static bool setOverride(const std::string& nameOrCode);
    static void clearOverride();

    static bool fromName(const std::string& nameOrCode, LanguageType& out);
    static std::string codeOf(LanguageType language);
};

} // namespace engine
