#pragma once
// The hair pictures: four hanging kinds (back, middle, top, front locks) in six styles and
// four lengths, twelve buns and sixteen bangs, each in a paint: the neutral dye colour that the
// dye shader recolours, or a ready-made colour for the ready-coloured folders.

#include "content/art/Shapes.h"
#include "content/common/CustomerGeometry.h"

#include <string>
#include <vector>

namespace art {

using content::geometry::HairKind;

struct HairPaint {
    enum class Pattern { Plain, Rainbow, Highlights };
    Rgb base;                      // the main tone: most of the hair is exactly this colour
    Pattern pattern = Pattern::Plain;
    Rgb streak;                    // highlight streaks (Highlights only)
};

// The colour of the dye item "Dyeing004": the tone every recoloured hair picture is drawn in.
constexpr Rgb kDyeing004 = Rgb::bytes(215, 130, 82);

HairPaint plainHairPaint();

// The tones a paint draws with: fill, strand lines and clump shade, shine, outline, and the
// deeper tone of the tips.
struct HairTones {
    Rgb base, shade, light, outline, tips;
};
HairTones hairTones(const HairPaint& paint);
// Fills the current path (kept) in the paint's main tone or pattern. The rainbow runs down the
// path's own height, so every piece, however short, shows all of its bands; top and height
// give the customer-wide span (from model y kPatternTopY over kPatternHeight) that a pattern
// falls back to when the path has no height.
constexpr double kPatternTopY = 1250.0;
constexpr double kPatternHeight = 920.0;
void fillHairPath(cairo_t* cr, const HairPaint& paint, double top, double height);

// A ready-coloured hair folder: the name that replaces "/hair/" and the colour it promises.
struct HairFolder {
    std::string folder;     // e.g. "hair_brown"
    HairPaint paint;
};
const std::vector<HairFolder>& readyHairFolders();

// Rows between a hanging part's top edge and its crown: the picture's top row stays clear.
constexpr double kCrownInset = 9.0;

constexpr int kHairStyles = 6;
constexpr int kHairLengths = 4;
constexpr int kBunStyles = 12;
constexpr int kBangsStyles = 16;

// The picture of a hanging kind (Bot, Mid, Top, BotFront); left halves, unmirrored.
Canvas drawHairPart(HairKind kind, int style, int length, const HairPaint& paint);
Canvas drawBun(int style, const HairPaint& paint);
Canvas drawBangs(int style, const HairPaint& paint);

// File names relative to a hair folder ("hairBot/hair_bot2_4.png", "magicBun/hair_bun_3.png").
std::string hairFileName(HairKind kind, int style, int length);

// The colour-pattern pictures "sampling/001.png".."016.png" and the dye brush tips.
constexpr int kSamplingCount = 16;
Canvas drawSampling(int index);
Canvas drawSamplingIcon(int index, int iconSize);
Canvas drawBrushTip(int dyeIndex);

// The dye item colours "Dyeing001".."Dyeing022" (their rgb, low 8 bits per component).
Rgb dyeColour(int dyeIndex);

} // namespace art
