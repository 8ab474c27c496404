/*
 * Turns compact path patterns into the full list of paths they stand for. readPathList cuts a text
 * into lines, strips comments and outer blanks, and hands what is left to expandPattern, which
 * resolves the first brace through braceChoices and calls itself for the text behind it. An empty
 * result means refusal at every level, with the reason passed up in the error string, and
 * readPathList puts the line number in front of it.
 */
#include "content/paths/PathPattern.h"

#include <cctype>
#include <sstream>

namespace pathcheck {
namespace {

bool isNumber(const std::string& s)
{
    // Without this check an empty end, as in "{..3}", would pass the loop and make std::stoi
    // throw.
    if (s.empty())
        return false;
    for (const char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The choices one brace body stands for.
std::vector<std::string> braceChoices(const std::string& body, std::string& error)
{
    const size_t dots = body.find("..");
    if (dots != std::string::npos) {
        const std::string from = body.substr(0, dots), to = body.substr(dots + 2);
        // The digit checks come first so that std::stoi sees only digits. Equal ends are allowed:
        // "{7..7}" gives just "7".
        if (!isNumber(from) || !isNumber(to) || std::stoi(to) < std::stoi(from)) {
            error = "bad range {" + body + "}";
            return {};
        }
        std::vector<std::string> out;
        for (int n = std::stoi(from); n <= std::stoi(to); ++n) {
            std::string digits = std::to_string(n);
            // The width comes from the first number as written: "08..11" pads 8 to "08" and leaves
            // 10 alone, while "8..11" gives "8" and "10".
            if (digits.size() < from.size())
                digits.insert(0, from.size() - digits.size(), '0');
            out.push_back(digits);
        }
        return out;
    }
    std::vector<std::string> out;
    std::stringstream parts(body);
    std::string part;
    while (std::getline(parts, part, ','))
        out.push_back(part);
    // getline yields no last empty part after a trailing comma: "1," gives only "1". Adding the
    // empty choice here lets the loop below refuse it.
    if (!body.empty() && body.back() == ',')
        out.push_back("");
    for (const std::string& choice : out) {
        if (choice.empty()) {
            error = "empty choice in {" + body + "}";
            return {};
        }
    }
    if (out.empty())
        error = "empty braces";
    return out;
}

} // namespace

std::vector<std::string> expandPattern(const std::string& pattern, std::string& error)
{
    const size_t open = pattern.find('{');
    if (open == std::string::npos) {
        if (pattern.find('}') != std::string::npos) {
            error = "'}' without '{'";
            return {};
        }
        return {pattern};
    }
    const size_t close = pattern.find('}', open);
    // A second '{' before the '}' is refused as well, so braces can't nest: in "x{1{2}}" it is at
    // 3 and the '}' at 5. If there is no further '{', npos is larger than any position and the
    // test is false.
    if (close == std::string::npos || pattern.find('{', open + 1) < close) {
        error = "unclosed '{'";
        return {};
    }
    const std::vector<std::string> choices = braceChoices(pattern.substr(open + 1, close - open - 1), error);
    if (choices.empty())
        return {};
    // When nothing follows the brace, the call returns one empty string, not an empty list, so a
    // closing brace at the end of the pattern isn't taken for a refusal.
    const std::vector<std::string> rests = expandPattern(pattern.substr(close + 1), error);
    if (rests.empty())
        return {};
    std::vector<std::string> out;
    // The leftmost brace changes slowest: "t{1..2}_{1,x}" gives t1_1, t1_x, t2_1, t2_x.
    for (const std::string& choice : choices)
        for (const std::string& rest : rests)
            out.push_back(pattern.substr(0, open) + choice + rest);
    return out;
}

PathList readPathList(const std::string& text)
{
    PathList list;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before any line is skipped, so the number matches the position in the file.
        ++number;
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            continue;
        line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        std::string error;
        const std::vector<std::string> paths = expandPattern(line, error);
        // A refused line adds its error and no paths, and reading goes on with the next line.
        if (paths.empty())
            list.errors.push_back("line " + std::to_string(number) + ": " + error);
        list.paths.insert(list.paths.end(), paths.begin(), paths.end());
    }
    return list;
}

} // namespace pathcheck
