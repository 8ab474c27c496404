/*
 * Converts between UTF-8 bytes and code points, replacing what is malformed on the way. decodeUtf8
 * reads one sequence at a time as its lead byte announces it, and encodeUtf8 writes each code
 * point in its shortest form. Both refuse what isCharacter refuses, so sanitizeUtf8 gets
 * well-formed text by running one after the other.
 */
#include "engine/media/Utf8.h"

#include <string>

namespace engine {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

bool isCharacter(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

} // namespace

std::u32string decodeUtf8(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t value = 0;
        // The smallest value that needs this many bytes. Anything below it is an overlong form: C0
        // 80 decodes to 0, which is under 0x80, and is refused.
        char32_t minimum = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, value = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, value = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, value = lead & 0x07, minimum = 0x10000;
        } else {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        // Checked before the loop so that a sequence cut off by the end of the text is not read
        // past it.
        bool complete = i + size_t(length) <= text.size();
        for (int k = 1; complete && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + size_t(k)]);
            if (!isContinuation(next))
                complete = false;
            else
                value = (value << 6) | (next & 0x3F);
        }
        const bool valid = complete && value >= minimum && isCharacter(value);
        if (!valid) {
            out.push_back(kReplacementCharacter);
            // Steps over one byte, not the announced length, so that a good character after a
            // broken lead survives: E2 41 gives U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(value);
        i += size_t(length);
    }
    return out;
}

std::string encodeUtf8(std::u32string_view codePoints)
{
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) {
        if (!isCharacter(c))
            c = kReplacementCharacter;
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // U+20AC, for example, splits into 2, 2 and 0x2C and is written as E2 82 AC.
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string sanitizeUtf8(std::string_view text) { return encodeUtf8(decodeUtf8(text)); }

} // namespace engine
