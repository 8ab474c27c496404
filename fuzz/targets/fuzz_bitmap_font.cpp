// Bitmap fonts: the .fnt text and the glyphs cut from its pages.
#include <map>

#include "engine/media/BitmapFont.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::quietLog();
    const auto description = engine::BitmapFont::parse(fuzzsupport::text(data, size));
    if (!description)
        return 0;
    // Small pages for the ids the file names, so that cutting glyphs out of them runs too.
    std::map<int, engine::Image> pages;
    for (const auto& [id, file] : description->pages) {
        if (pages.size() >= 4)
            break;
        engine::Image page;
        page.width = 32;
        page.height = 32;
        page.pixels.assign(32 * 32 * 4, 255);
        pages[id] = std::move(page);
    }
    (void)engine::BitmapFont::create(*description, pages);
    return 0;
}
