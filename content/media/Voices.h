#pragma once
// The spoken lines: the hand-written texts in content/texts, spoken and encoded to MP3.
//   voice_lines.tsv   "file<TAB>text": welcome, hints, tips, the customer's reactions, results
//   level_wishes.tsv  "N<TAB>text": what the customer of level N asks for

#include <map>
#include <string>
#include <vector>

namespace media {

struct VoiceLine {
    std::string file; // relative to the asset tree
    std::string text;
};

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
