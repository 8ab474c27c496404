/*
 * Parses hex colour text two digits at a time; six digits leave alpha at 1. The result is written
 * only after every digit has passed, so a failed parse leaves the caller's colour as it was.
 */
#include "skeleton/Color.h"

namespace skeleton {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool Color::fromHex(std::string_view text, Color& out)
{
    if (text.size() != 6 && text.size() != 8)
        return false;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        const int high = hexDigit(text[i * 2]);
        const int low = hexDigit(text[i * 2 + 1]);
        if (high < 0 || low < 0)
            return false;
        // For example, "80" gives 8 * 16 + 0 = 128, which becomes about 0.502.
        channels[i] = float(high * 16 + low) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

} // namespace skeleton
