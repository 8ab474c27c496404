#pragma once
// The spoken lines: the hand-written texts in content/texts, spoken and encoded to MP3.
//   voice_lines.tsv   "file<TAB>text": welcome, hints, tips, the customer's reactions, results
//   level_wishes.tsv  "N<TAB>text": what the customer of level N asks for

#include <map>
#include <string>
#include <vector>

namespace media {

// Who says a line: the customer (her wishes and reactions) or the narrator (welcome, hints,
// tips and results), each with a voice of their own.
enum class Speaker { Customer, Narrator };

struct VoiceLine {
    std::string file; // relative to the asset tree
    std::string text;
    Speaker speaker = Speaker::Customer;
    std::string language = "en"; // "en", or the espeak-ng voice of another language
};

// The speaker of a voice file by its name ("model02.mp3" is the customer, "tip03.mp3" the narrator).
Speaker speakerOf(const std::string& fileName);

// A written language with its own spoken lines: texts/<folder> holds the same two files (either
// may be missing, and a line left out falls back to English through the search path), spoken
// into <folder>sound/, the folder the resource search path puts first for that language.
struct VoiceLanguage {
    std::string folder;   // "zh-cn/"
    std::string language; // the speech engine's voice, "cmn-latn-pinyin"
};
const std::vector<VoiceLanguage>& voiceLanguages();
std::vector<VoiceLine> languageVoiceLines(const std::string& sourceDir, const VoiceLanguage& language,
                                          std::vector<std::string>& errors);

// "a<TAB>b" rows; blank lines and lines starting with '#' are skipped. A row without a tab or
// with an empty side is reported in `errors` (one message per bad line) and left out.
std::vector<std::pair<std::string, std::string>> readTabRows(const std::string& text, const std::string& name,
                                                             std::vector<std::string>& errors);

// The sound file that the key "P003:level%03d" of each level plays (the files do not follow the
// level numbers), 1..18.
const std::map<int, std::string>& levelVoiceFiles();

// Every spoken line, the level wishes under the file their level's key plays.
std::vector<VoiceLine> voiceLines(const std::string& sourceDir, std::vector<std::string>& errors);

} // namespace media
