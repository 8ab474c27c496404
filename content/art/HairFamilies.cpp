// The hair families: the neutral set (recoloured by the dye shader) and one family per
// ready-coloured folder, plus the colour patterns and the dye brush tips.

#include "content/art/Catalog.h"
#include "content/art/HairArt.h"

#include <cstdio>

namespace art {

namespace {

// Each entry only stores how to draw its picture. The lambdas capture by value because they can
// run after the loops and the caller's paint are gone; references would then point at dead
// variables.
void addHairSet(std::vector<Picture>& out, const std::string& folder, const HairPaint& paint)
{
    const std::string root = "game/p002_hair/" + folder + "/";
    for (HairKind kind : {HairKind::Bot, HairKind::Mid, HairKind::Top, HairKind::BotFront})
        for (int style = 1; style <= kHairStyles; ++style)
            for (int length = 1; length <= kHairLengths; ++length)
                out.push_back({root + hairFileName(kind, style, length),
                               [=] { return drawHairPart(kind, style, length, paint); }});
    // Buns and bangs come in one length, so the file name is asked for with length 0 and the draw
    // call takes none.
    for (int style = 1; style <= kBunStyles; ++style)
        out.push_back({root + hairFileName(HairKind::Bun, style, 0), [=] { return drawBun(style, paint); }});
    for (int style = 1; style <= kBangsStyles; ++style)
        out.push_back({root + hairFileName(HairKind::Bangs, style, 0), [=] { return drawBangs(style, paint); }});
}

std::string numbered(const char* format, int n)
{
    // Room for 127 characters and the terminator; snprintf cuts a longer path short instead of
    // writing past the end. With %03i, 7 becomes 007.
    char buf[128];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

} // namespace

void addHairFamilies(std::vector<Family>& out)
{
    Family plain{"hair", {}};
    addHairSet(plain.pictures, "hair", plainHairPaint());
    out.push_back(std::move(plain));
    for (const HairFolder& f : readyHairFolders()) {
        Family family{f.folder, {}};
        addHairSet(family.pictures, f.folder, f.paint);
        out.push_back(std::move(family));
    }
    Family patterns{"sampling", {}};
    for (int i = 1; i <= kSamplingCount; ++i)
        patterns.pictures.push_back({numbered("game/p002_hair/hair/sampling/%03i.png", i), [i] { return drawSampling(i); }});
    // These 22 numbers match the dye icons, which also run from 1 to 22.
    for (int i = 1; i <= 22; ++i)
        patterns.pictures.push_back(
            {numbered("game/p002_hair/hair/hairColor/hairColor%02i.png", i), [i] { return drawBrushTip(i); }});
    out.push_back(std::move(patterns));
}


} // namespace art
