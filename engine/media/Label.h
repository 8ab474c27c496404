#pragma once
// A text label: TrueType text through FreeType (a given file, or the system font, which is the
// bundled "fonts/DejaVuSans.ttf"), or bitmap-font text from an AngelCode .fnt file. UTF-8 in;
// lines break at "\n" and, within a fixed width, between words. Outline, shadow and text colour
// are painted into the label's picture; node colour and opacity tint it when drawn.
//
// The content size is the laid-out text's size (with the outline's room), or the fixed
// dimensions where they are set. Layout runs at once when something changes, so the content
// size is always current; the picture is painted again only at the next draw after a change,
// and drawing an unchanged label is one quad. The anchor starts at the middle.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/media/TextLayout.h"
#include "engine/media/TextRaster.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class GlyphSource;
class Texture;

struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12.0f;

    TTFConfig() = default;
    TTFConfig(std::string file, float size) : fontFilePath(std::move(file)), fontSize(size) {}
};

enum class LabelEffect { Outline, Shadow, All };

class Label : public Node {
public:
    enum class FontKind { None, TrueType, System, Bitmap };

    static constexpr float kDefaultSystemFontSize = 12.0f;

    // An empty label in the system font (what layout readers start from).
    static Label* create();
    // Null (and a warning) when the font file is missing or not a font.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::Left, float maxLineWidth = 0.0f);
    // A font name that is a .ttf file the search paths find is used; any other name draws in
    // the bundled font. Null only when no font can be loaded at all.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::Left,
                                       TextVAlignment vAlignment = TextVAlignment::Top);
    // Null (and a warning) when the .fnt file or a page picture is missing or unusable.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::Left, float maxLineWidth = 0.0f);
    ~Label() override;

    // ---- text and font ---------------------------------------------------------------------
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // False (and the label keeps its font) when the file cannot be loaded.
    bool setTTFConfig(const TTFConfig& config);
    // The TrueType settings; the file is "" unless the label draws a TrueType file.
    const TTFConfig& getTTFConfig() const { return _ttfConfig; }
    void setSystemFontName(const std::string& fontName);
    const std::string& getSystemFontName() const { return _systemFontName; }
    // Switches a TrueType label to the system font as well, like any system-font setting.
    void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return _systemFontSize; }
    bool setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return _bmFontFile; }
    FontKind getFontKind() const { return _fontKind; }

    // ---- layout ----------------------------------------------------------------------------
    // 0 leaves that side free. A fixed width wraps the text.
    void setDimensions(float width, float height);
    Size getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    void setHeight(float height) { setDimensions(_dimensions.width, height); }
    // Wrap width when no fixed width is set; 0 for none.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }
    void setHorizontalAlignment(TextHAlignment alignment);
    void setVerticalAlignment(TextVAlignment alignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    // Extra room between lines.
    void setLineSpacing(float spacing);
    float getLineSpacing() const { return _lineSpacing; }
    int getStringNumLines() const { return _layout.getLineCount(); }
    const TextLayout& getLayout() const { return _layout; }

    // ---- look ------------------------------------------------------------------------------
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _style.textColor; }
    // A size of 0 or less turns the outline off. Bitmap fonts draw no outline.
    void enableOutline(const Color4B& color, int outlineSize = 1);
    // Offset in the world's directions (y up): (4, -4) puts the shadow down and to the right.
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 255), const Vec2& offset = Vec2(2.0f, -2.0f),
                      int blurRadius = 0);
    void disableEffect();
    void disableEffect(LabelEffect effect);
    const TextStyle& getTextStyle() const { return _style; }

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    // ---- drawing ---------------------------------------------------------------------------
    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;
    // Paints the picture now if a change is waiting (draw does this by itself).
    void updatePicture();
    // How often this label's picture has been painted (for tests and benchmarks).
    uint64_t getRenderCount() const { return _renderCount; }
    // The label's picture; null before the first paint or for an empty text.
    Texture* getTexture() const { return _texture.get(); }
    // Where the picture lies in the label's own space (it reaches past the content for shadows).
    Rect getPictureRect() const { return _pictureRect; }

protected:
    Label();
    bool initWithSystemFont(const std::string& fontName, float fontSize);

    void updateColor() override;

private:
    bool useTrueType(const std::string& fontFile, float fontSize);
    void assignText(const std::string& text);
    // Layout and content size from the current settings; the picture waits for the next draw.
    void relayout();
    GlyphSource* currentFont() const { return _font.get(); }

    FontKind _fontKind = FontKind::None;
    TTFConfig _ttfConfig;
    std::string _systemFontName;
    float _systemFontSize = kDefaultSystemFontSize;
    std::string _bmFontFile;
    std::shared_ptr<GlyphSource> _font;

    std::string _text;
    std::u32string _codePoints;
    Size _dimensions;
    float _maxLineWidth = 0.0f;
    TextHAlignment _hAlignment = TextHAlignment::Left;
    TextVAlignment _vAlignment = TextVAlignment::Top;
    float _lineSpacing = 0.0f;
    TextStyle _style;
    TextLayout _layout;

    bool _pictureDirty = true;
    uint64_t _renderCount = 0;
    uint32_t _pictureGeneration = 0; // the renderer's context generation it was drawn in
    RefPtr<Texture> _texture;
    Rect _pictureRect;
    Quad _quad{};
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

} // namespace engine
