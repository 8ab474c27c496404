#include "engine/media/TextLayout.h"

#include <algorithm>

#include "engine/media/GlyphSource.h"

namespace engine {

namespace {

bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// One line being filled: its characters and the pen position after the last one.
class LineBuilder {
public:
    LineBuilder(GlyphSource& font, float maxWidth) : _font(font), _maxWidth(maxWidth) {}

    bool isEmpty() const { return _chars.empty(); }
    bool hasWord() const { return _hasWord; }
    // Where the pen would stand after appending the characters.
    float penAfter(const std::u32string& chars) const
    {
        float pen = _pen;
        char32_t previous = _chars.empty() ? 0 : _chars.back();
        for (char32_t c : chars) {
            if (previous)
                pen += _font.getKerning(previous, c);
            pen += _font.getGlyph(c).advance;
            previous = c;
        }
        return pen;
    }
    bool fits(const std::u32string& chars) const { return _maxWidth <= 0.0f || penAfter(chars) <= _maxWidth + 0.01f; }
    void append(const std::u32string& chars, bool word)
    {
        _pen = penAfter(chars);
        _chars += chars;
        _hasWord = _hasWord || word;
    }
    void finish(TextLayout& layout)
    {
        const int line = layout.getLineCount();
        float pen = 0.0f, width = 0.0f;
        char32_t previous = 0;
        for (char32_t c : _chars) {
            if (previous)
                pen += _font.getKerning(previous, c);
            const Glyph& glyph = _font.getGlyph(c);
            layout.glyphs.push_back({c, &glyph, pen, line});
            pen += glyph.advance;
            if (!isSpace(c))
                width = pen;
            previous = c;
        }
        layout.lineWidths.push_back(width);
        _chars.clear();
        _pen = 0.0f;
        _hasWord = false;
    }

private:
    GlyphSource& _font;
    float _maxWidth;
    std::u32string _chars;
    float _pen = 0.0f;
    bool _hasWord = false;
};

// A word that does not fit on a line of its own, broken between characters.
void appendBrokenWord(LineBuilder& line, const std::u32string& word, TextLayout& layout)
{
    for (char32_t c : word) {
        const std::u32string one(1, c);
        if (!line.isEmpty() && !line.fits(one))
            line.finish(layout);
        line.append(one, true);
    }
}

void layoutParagraph(const std::u32string& paragraph, LineBuilder& line, TextLayout& layout)
{
    std::u32string spaces;
    size_t i = 0;
    while (i < paragraph.size()) {
        if (isSpace(paragraph[i])) {
            spaces.push_back(paragraph[i] == U'\t' ? U' ' : paragraph[i]);
            ++i;
            continue;
        }
        size_t end = i;
        while (end < paragraph.size() && !isSpace(paragraph[end]))
            ++end;
        const std::u32string word = paragraph.substr(i, end - i);
        i = end;
        if (!line.hasWord()) {
            // Leading spaces of a paragraph stay; the spaces where a line wrapped do not.
            if (line.isEmpty() || line.fits(spaces + word))
                line.append(spaces, false);
        } else if (!line.fits(spaces + word)) {
            line.finish(layout);
        } else {
            line.append(spaces, false);
        }
        spaces.clear();
        if (line.fits(word))
            line.append(word, true);
        else
            appendBrokenWord(line, word, layout);
    }
    if (!spaces.empty() && line.fits(spaces))
        line.append(spaces, false);
    line.finish(layout);
}

} // namespace

float TextLayout::getWidth() const
{
    float width = 0.0f;
    for (float w : lineWidths)
        width = std::max(width, w);
    return width;
}

float TextLayout::getHeight() const
{
    const int lines = getLineCount();
    return lines == 0 ? 0.0f : float(lines) * lineHeight + float(lines - 1) * lineSpacing;
}

TextLayout layoutText(const std::u32string& text, GlyphSource& font, float maxWidth, float lineSpacing)
{
    TextLayout layout;
    layout.lineHeight = font.getLineHeight();
    layout.ascender = font.getAscender();
    layout.lineSpacing = lineSpacing;
    if (text.empty())
        return layout;
    LineBuilder line(font, maxWidth);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos)
            end = text.size();
        std::u32string paragraph = text.substr(start, end - start);
        std::erase(paragraph, U'\r');
        layoutParagraph(paragraph, line, layout);
        start = end + 1;
    }
    return layout;
}

} // namespace engine
