/*
 * Works out the device language from a host override or, failing that, the locale variables, with
 * English as the last resort. Names, codes and locale strings are all cut down to a lower-case
 * leading word and looked up in one table, which also turns a language back into its code. The
 * environment is read again on each query without an override.
 */
#include "engine/platform/Language.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace engine {
namespace {

struct LanguageRow {
    LanguageType type;
    const char* code;
    const char* name;
};

// The size must match the number of rows: a missing row would hold null pointers, which the
// comparisons in fromName() cannot take.
constexpr std::array<LanguageRow, 20> kLanguages{{
    {LanguageType::English, "en", "english"},       {LanguageType::Chinese, "zh", "chinese"},
    {LanguageType::French, "fr", "french"},         {LanguageType::Italian, "it", "italian"},
    {LanguageType::German, "de", "german"},         {LanguageType::Spanish, "es", "spanish"},
    {LanguageType::Dutch, "nl", "dutch"},           {LanguageType::Russian, "ru", "russian"},
    {LanguageType::Korean, "ko", "korean"},         {LanguageType::Japanese, "ja", "japanese"},
    {LanguageType::Hungarian, "hu", "hungarian"},   {LanguageType::Portuguese, "pt", "portuguese"},
    {LanguageType::Arabic, "ar", "arabic"},         {LanguageType::Norwegian, "nb", "norwegian"},
    {LanguageType::Polish, "pl", "polish"},         {LanguageType::Turkish, "tr", "turkish"},
    {LanguageType::Ukrainian, "uk", "ukrainian"},   {LanguageType::Romanian, "ro", "romanian"},
    {LanguageType::Bulgarian, "bg", "bulgarian"},   {LanguageType::Belarusian, "be", "belarusian"},
}};

std::optional<LanguageType> g_override;

std::string lower(std::string s)
{
    // Taken as unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// "fr_FR.UTF-8" -> "fr"; "French" -> "french".
std::string leadingWord(const std::string& s)
{
    std::string out;
    for (char c : s) {
        // Stops at the first character that is not a letter, so the list "fr:en" gives "fr" and
        // "12" gives an empty word.
        if (!std::isalpha(static_cast<unsigned char>(c)))
            break;
        out += c;
    }
    return lower(out);
}

std::optional<LanguageType> fromEnvironment()
{
    // Earlier variables win, and unset or empty ones are passed over.
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value)
            continue;
        LanguageType type;
        if (DeviceLanguage::fromName(value, type))
            return type;
        const std::string word = leadingWord(value);
        // "C" and "POSIX" name no language, so the next variable is tried. With LANG=C.UTF-8 the
        // word is "c", the loop ends and the caller falls back to English. An unknown locale stops
        // the search instead, so a later variable cannot override it.
        if (!word.empty() && word != "c" && word != "posix")
            return std::nullopt; // a real locale we do not know: English is the fallback below
    }
    return std::nullopt;
}

} // namespace

bool DeviceLanguage::fromName(const std::string& nameOrCode, LanguageType& out)
{
    const std::string word = leadingWord(nameOrCode);
    // Other codes for Norwegian; the table row holds only "nb", which is what codeOf() gives back.
    if (word == "no" || word == "nn")
        return out = LanguageType::Norwegian, true;
    for (const auto& row : kLanguages) {
        if (word == row.code || word == row.name) {
            out = row.type;
            return true;
        }
    }
    // On failure out is left untouched, so callers must test the result before using it.
    return false;
}

std::string DeviceLanguage::codeOf(LanguageType language)
{
    for (const auto& row : kLanguages)
        if (row.type == language)
            return row.code;
    // Reached for a value that has no row in the table.
    return "en";
}

LanguageType DeviceLanguage::current()
{
    if (g_override)
        return *g_override;
    return fromEnvironment().value_or(LanguageType::English);
}

std::string DeviceLanguage::currentCode() { return codeOf(current()); }

bool DeviceLanguage::setOverride(const std::string& nameOrCode)
{
    // Parsed into a local first, so an unknown name leaves the earlier override in place.
    LanguageType type;
    if (!fromName(nameOrCode, type))
        return false;
    g_override = type;
    return true;
}

void DeviceLanguage::clearOverride() { g_override.reset(); }

} // namespace engine
