#pragma once
// Numbers read from stored or table text. Like atoi and atof they take the leading number of a
// text (blanks, a sign, digits; the rest is ignored), but a text without one, or a number out of
// range, gives the caller's default instead of undefined behaviour.

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace engine {

namespace detail {
inline std::string_view numberStart(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r')))
        text.remove_prefix(1);
    // from_chars takes a minus sign but no plus sign.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    return text;
}
} // namespace detail

inline int leadingInt(std::string_view text, int fallback = 0)
{
    text = detail::numberStart(text);
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() ? value : fallback;
}

// The whole text is one integer (no blanks, no trailing characters) that fits an int.
inline bool exactInt(std::string_view text, int& out)
{
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

// A finite float; hexadecimal and "inf"/"nan" are not numbers here.
inline float leadingFloat(std::string_view text, float fallback = 0.0f)
{
    text = detail::numberStart(text);
    float value = 0.0f;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    return ec == std::errc() && std::isfinite(value) ? value : fallback;
}

} // namespace engine
