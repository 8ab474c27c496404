/*
 * Turns tab-separated texts into a list of lines to speak, collecting problems as messages instead
 * of stopping. `voiceLines` and `languageVoiceLines` both hand a folder to `linesOf`, which reads
 * two files through `readTabRows`, checks file names and level numbers, and finds a level's sound
 * file through `levelVoiceFiles`. English must have a wish for each level, while other languages
 * may leave some out. A bad row costs that row alone, so callers have to look at `errors` as well
 * as the returned lines.
 */
#include "content/media/Voices.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace media {
namespace {

// A file that cannot be opened reads as an empty string, so a missing texts file gives no rows and
// no message of its own.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string trimmed(const std::string& s)
{
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    // The blank check above guarantees that both searches find something: " ab\r" has first 1 and
    // last 2, which gives a length of 2.
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// A voice file name must stay inside "sound/": a plain name ending in ".mp3".
bool isPlainMp3Name(const std::string& name)
{
    // The length test rejects a bare ".mp3" and also keeps `size() - 4` from wrapping below zero.
    if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".mp3") != 0)
        return false;
    for (const char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return false;
    return name.find("..") == std::string::npos;
}

} // namespace

std::vector<std::pair<std::string, std::string>> readTabRows(const std::string& text, const std::string& name,
                                                             std::vector<std::string>& errors)
{
    std::vector<std::pair<std::string, std::string>> rows;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Skipped lines count too, so the number in a message matches the one an editor shows.
        ++number;
        if (trimmed(line).empty() || trimmed(line)[0] == '#')
            continue;
        // The first tab splits the row; later tabs stay inside the text on the right.
        const size_t tab = line.find('\t');
        const std::string left = tab == std::string::npos ? "" : trimmed(line.substr(0, tab));
        const std::string right = tab == std::string::npos ? "" : trimmed(line.substr(tab + 1));
        if (left.empty() || right.empty()) {
            errors.push_back(name + " line " + std::to_string(number) + ": expected \"name<TAB>text\"");
            continue;
        }
        rows.emplace_back(left, right);
    }
    return rows;
}

// The keys also define which levels exist: `linesOf` refuses a wish for a number not found here.
const std::map<int, std::string>& levelVoiceFiles()
{
    static const std::map<int, std::string> files = {
        {1, "sound/level002.mp3"},  {2, "sound/level001.mp3"},  {3, "sound/level008.mp3"},
        {4, "sound/level009.mp3"},  {5, "sound/level004.mp3"},  {6, "sound/level003.mp3"},
        {7, "sound/level007.mp3"},  {8, "sound/level005.mp3"},  {9, "sound/level011.mp3"},
        {10, "sound/level010.mp3"}, {11, "sound/level012.mp3"}, {12, "sound/level014.mp3"},
        {13, "sound/level018.mp3"}, {14, "sound/level016.mp3"}, {15, "sound/level013.mp3"},
        {16, "sound/level015.mp3"}, {17, "sound/level006.mp3"}, {18, "sound/level017.mp3"},
    };
    return files;
}

Speaker speakerOf(const std::string& fileName)
{
    // `rfind` from position 0 can match at the start alone, so this is a prefix test.
    for (const char* customer : {"model", "level"})
        if (fileName.rfind(customer, 0) == 0)
            return Speaker::Customer;
    return Speaker::Narrator;
}

namespace {

// The lines of one texts folder; `required` reports every level without a wish.
std::vector<VoiceLine> linesOf(const std::filesystem::path& texts, const std::string& prefix, const std::string& language,
                               bool required, std::vector<std::string>& errors)
{
    const std::string where = prefix.empty() ? "" : prefix;
    std::vector<VoiceLine> lines;
    const std::string voiceFile = where + "voice_lines.tsv", wishFile = where + "level_wishes.tsv";
    for (const auto& [file, text] : readTabRows(readText((texts / "voice_lines.tsv").string()), voiceFile, errors)) {
        if (isPlainMp3Name(file))
            lines.push_back({prefix + "sound/" + file, text, speakerOf(file), language});
        else
            errors.push_back(voiceFile + ": \"" + file + "\" is not a plain .mp3 file name");
    }

    std::map<int, std::string> wishes;
    for (const auto& [number, text] : readTabRows(readText((texts / "level_wishes.tsv").string()), wishFile, errors)) {
        // Converting back to text catches what `atoi` lets through: "07" becomes 7 and then "7",
        // and "3x" becomes 3, so both are refused.
        const int level = std::atoi(number.c_str());
        if (std::to_string(level) != number || !levelVoiceFiles().count(level))
            errors.push_back(wishFile + ": \"" + number + "\" is not a level from 1 to 18");
        else if (!wishes.emplace(level, text).second)
            errors.push_back(wishFile + ": level " + number + " is given twice");
    }
    // Walking the map gives the wishes in level order, whatever their order in the file. The
    // mapped name already contains "sound/", so level 1 in French becomes
    // "fr-fr/sound/level002.mp3".
    for (const auto& [level, file] : levelVoiceFiles()) {
        const auto wish = wishes.find(level);
        if (wish != wishes.end())
            lines.push_back({prefix + file, wish->second, Speaker::Customer, language});
        else if (required)
            errors.push_back(wishFile + ": level " + std::to_string(level) + " has no wish");
    }
    return lines;
}

} // namespace

std::vector<VoiceLine> voiceLines(const std::string& sourceDir, std::vector<std::string>& errors)
{
    return linesOf(std::filesystem::path(sourceDir) / "texts", "", "en", true, errors);
}

const std::vector<VoiceLanguage>& voiceLanguages()
{
    // espeak-ng's plain "cmn" voice spells out the tone numbers in English; the pinyin voice
    // speaks the characters as Mandarin. The folders are the ones the game puts first on its
    // search path for Chinese, French and Korean players.
    static const std::vector<VoiceLanguage> languages = {
        {"zh-cn/", "cmn-latn-pinyin"},
        {"fr-fr/", "fr"},
        {"ko-kr/", "ko"},
    };
    return languages;
}

std::vector<VoiceLine> languageVoiceLines(const std::string& sourceDir, const VoiceLanguage& language,
                                          std::vector<std::string>& errors)
{
    const std::filesystem::path texts = std::filesystem::path(sourceDir) / "texts" / language.folder;
    // The error code overload keeps a missing folder from throwing; such a language simply has no
    // lines.
    std::error_code ec;
    if (!std::filesystem::is_directory(texts, ec))
        return {};
    return linesOf(texts, language.folder, language.language, false, errors);
}

} // namespace media
