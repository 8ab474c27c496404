// The text utilities: UTF-8 decoding, line breaking with a real font, and the toolkit's text
// helpers (splitting, replacing, colours, numbered names, file suffixes).
#include <memory>

#include "engine/media/FontCache.h"
#include "engine/media/FontFace.h"
#include "engine/media/TextLayout.h"
#include "engine/media/Utf8.h"
#include "fuzz/support/FuzzSupport.h"
#include "game/platform/TGUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::quietLog();
    if (size < 2)
        return 0;
    // The first byte picks a wrapping width, the second a separator; the rest is the text.
    const float maxWidth = float(data[0]) * 4.0f;
    const std::string separator(1, char(data[1]));
    const std::string text = fuzzsupport::text(data + 2, size - 2);

    static const std::shared_ptr<engine::FontFace> face =
        engine::FontCache::getInstance().getFace(engine::FontCache::kSystemFontFile, 24.0f);
    const std::u32string codePoints = engine::decodeUtf8(text);
    if (face && codePoints.size() < 4096)
        (void)engine::layoutText(codePoints, *face, maxWidth, float(data[1] % 8)).getHeight();

    (void)TGUtils::split(text, separator);
    (void)TGUtils::split(text, "");
    std::string replaced = text;
    TGUtils::replaceAll(replaced, separator, "<>");
    TGUtils::replace(replaced, "<>", "");
    (void)TGUtils::parseColorString(text);
    (void)TGUtils::stringAddInt(text, int(data[0]) - 128, data[1] % 12);
    (void)TGUtils::startWith(text, separator);
    (void)TGUtils::endWith(text, separator);
    (void)TGUtils::getFileName(text);
    (void)TGUtils::getFilePath(text);
    (void)TGUtils::removeFileSuffix(text, separator);
    (void)TGUtils::addFileSuffix(text, separator, int(data[0]));
    return 0;
}
