#include "engine/media/TextLayout.h"

#include <linebreak.h>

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

// A stretch that does not fit on a line of its own, broken between characters.
void appendBrokenWord(LineBuilder& line, const std::u32string& word, TextLayout& layout)
{
    for (char32_t c : word) {
        const std::u32string one(1, c);
        if (!line.isEmpty() && !line.fits(one))
            line.finish(layout);
        line.append(one, true);
    }
}

// Where a line may end, by the line-breaking rules of the text's script: between words of
// Latin text, between most characters of Chinese text, never before a closing mark such as
// "。" and never after an opening one. breaksAfter[i] is true when a line may end after
// character i.
std::vector<bool> breakOpportunities(const std::u32string& paragraph, const std::string& language)
{
    static const bool initialised = [] {
        init_linebreak();
        return true;
    }();
    (void)initialised;
    std::vector<char> rules(paragraph.size());
    static_assert(sizeof(char32_t) == sizeof(utf32_t));
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(paragraph.data()), paragraph.size(),
                         language.empty() ? nullptr : language.c_str(), rules.data());
    std::vector<bool> breaksAfter(paragraph.size());
    for (size_t i = 0; i < rules.size(); ++i)
        breaksAfter[i] = rules[i] == LINEBREAK_ALLOWBREAK || rules[i] == LINEBREAK_MUSTBREAK;
    return breaksAfter;
}

// Fills lines with the paragraph's pieces (the text between two break opportunities), a piece
// that does not fit going to the next line. A piece's trailing spaces are kept only when more
// follows on the same line.
void layoutParagraph(const std::u32string& paragraph, const std::string& language, LineBuilder& line,
                     TextLayout& layout)
{
    const std::vector<bool> breaksAfter = breakOpportunities(paragraph, language);
    std::u32string spaces;
    size_t i = 0;
    while (i < paragraph.size()) {
        size_t end = i;
        while (end < paragraph.size() && !breaksAfter[end])
            ++end;
        end = std::min(end + 1, paragraph.size());
        size_t wordEnd = end;
        while (wordEnd > i && isSpace(paragraph[wordEnd - 1]))
            --wordEnd;
        const std::u32string word = paragraph.substr(i, wordEnd - i);
        std::u32string trailing = paragraph.substr(wordEnd, end - wordEnd);
        std::replace(trailing.begin(), trailing.end(), U'\t', U' ');
        i = end;
        if (word.empty()) {
            spaces += trailing;
            continue;
        }
        if (!line.hasWord()) {
            // Leading spaces of a paragraph stay; the spaces where a line wrapped do not.
            if (line.isEmpty() || line.fits(spaces + word))
                line.append(spaces, false);
        } else if (!line.fits(spaces + word)) {
            line.finish(layout);
        } else {
            line.append(spaces, false);
        }
        spaces = std::move(trailing);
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

TextLayout layoutText(const std::u32string& text, GlyphSource& font, float maxWidth, float lineSpacing,
                      const std::string& language)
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
        layoutParagraph(paragraph, language, line, layout);
        start = end + 1;
    }
    return layout;
}

} // namespace engine
