#pragma once
// The compact path lists: "{a..b}" is a number range zero-padded to the width of a, "{x,y}" a
// choice; several braces in one line stand for every combination.

#include <string>
#include <vector>

namespace pathcheck {

// The paths a pattern stands for; none (and `error` set) for an unclosed brace, an empty
// choice or a range whose ends are not numbers.
std::vector<std::string> expandPattern(const std::string& pattern, std::string& error);

struct PathList {
    std::vector<std::string> paths;
    std::vector<std::string> errors; // "line N: why"
};

// A whole list file's text: comments from '#', blank lines skipped, every line expanded.
PathList readPathList(const std::string& text);

} // namespace pathcheck
