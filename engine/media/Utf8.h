#pragma once
// UTF-8 text to code points and back. Bad bytes (stray continuation bytes, cut-off sequences, overlong
// forms, surrogates, values past U+10FFFF) become U+FFFD, one per bad byte, so a broken text
// still shows where it broke and never stops the decoding.

#include <string>
#include <string_view>

namespace engine {

constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u32string decodeUtf8(std::string_view text);
// Code points that are not characters (surrogates, values past U+10FFFF) become U+FFFD.
std::string encodeUtf8(std::u32string_view codePoints);
// The text with every bad byte replaced by U+FFFD as above; valid text comes back unchanged.
std::string sanitizeUtf8(std::string_view text);

} // namespace engine
