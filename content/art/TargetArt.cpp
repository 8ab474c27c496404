// The level target pictures "game/p002_hair/target/target01.png".."target18.png": the
// customer drawn with each level's target look, the way the level table describes it.

#include "content/art/Catalog.h"
#include "content/art/Customer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace art {
namespace pal = palette;

namespace {

// The level targets, row by row as the level table gives them.
struct TargetRow {
    // Seven comma-separated numbers, one for each slot of look.lengths. targetLook clamps them to
    // 1..4, so the -1 in the last two places of many rows comes out as 1.
    const char* lengths;
    // Same seven-slot layout, clamped to 1..6 on its way into look.styles; a -1 here becomes 1.
    const char* types;
    // Seven item keys. "default" starts with neither "Dyeing" nor "Color", so paintOf hands back
    // the plain hair paint for that slot.
    const char* colours;
    int skin;
    // An empty string means the level has no such item and yields index 0. The other optional item
    // columns follow the same rule.
    const char* bangs;
    const char* bangsColour;
    const char* bun;
    const char* bunColour;
    const char* eyes;
    const char* makeup;
    const char* headwear;
    const char* earring;
    const char* necklace;
    // Must be filled in for each row: unlike the optional items, targetLook subtracts 2 from its
    // number without testing for an empty string.
    const char* cloth;
};

// One key for each of the seven hair slots, shared by a row that is dyed in a single colour.
constexpr const char* kD4 = "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004";
const TargetRow kTargets[18] = {
    {"4,4,4,4,4,3,3", "2,2,2,2,2,2,2", kD4, 1, "", "", "", "", "Eyes001", "", "Headwear005", "", "", "Cloth002"},
    {"3,3,3,3,3,3,3", "6,6,6,6,6,6,6", "Color001,Color001,Color001,Color001,Color001,Color001,Color001", 1, "", "", "", "", "Eyes001", "", "Headwear008", "Earring003", "", "Cloth004"},
    {"4,4,4,4,4,-1,-1", "5,5,5,5,5,-1,-1", "Dyeing004,Dyeing004,Dyeing004,Dyeing004,Dyeing004,default,default", 1, "Bangs005", "Dyeing004", "", "", "Eyes001", "Makeup002", "Headwear003", "Earring008", "", "Cloth013"},
    {"4,4,4,4,4,-1,-1", "5,5,5,5,5,-1,-1", "Dyeing003,Dyeing003,Dyeing003,Color005,Color005,default,default", 1, "Bangs008", "Dyeing003", "Bun006", "Color007", "Eyes001", "Makeup015", "Headwear019", "Earring007", "", "Cloth014"},
    {"2,2,2,2,2,-1,-1", "2,2,2,2,2,-1,-1", "Dyeing019,Dyeing019,Dyeing019,Dyeing018,Dyeing018,default,default", 2, "Bangs012", "Dyeing017", "", "", "Eyes008", "Makeup008", "", "Earring012", "Necklace003", "Cloth009"},
    {"3,3,3,3,3,-1,-1", "6,6,6,6,6,-1,-1", "Dyeing006,Dyeing006,Dyeing006,Dyeing007,Dyeing007,default,default", 2, "Bangs003", "Dyeing006", "", "", "Eyes013", "Makeup015", "Headwear005", "Earring008", "", "Cloth012"},
    {"2,2,2,2,2,-1,-1", "4,4,4,4,4,-1,-1", "Dyeing002,Dyeing002,Dyeing002,Dyeing001,Dyeing001,default,default", 2, "Bangs003", "Dyeing002", "", "", "Eyes002", "Makeup012", "Headwear012", "Earring014", "Necklace002", "Cloth005"},
    {"4,4,4,4,4,4,4", "4,4,4,4,4,4,4", "Color015,Color015,Color015,Color015,Color015,Color015,Color015", 3, "", "", "", "", "Eyes002", "Makeup005", "Headwear017", "", "Necklace007", "Cloth008"},
    {"2,2,2,2,2,-1,-1", "4,4,4,4,4,-1,-1", "Color014,Color014,Color014,Color014,Color014,default,default", 1, "Bangs003", "Color014", "Bun002", "Color016", "Eyes001", "Makeup016", "", "Earring009", "Necklace020", "Cloth018"},
    {"2,2,2,2,2,-1,-1", "5,5,5,5,5,-1,-1", "Color014,Color014,Color014,Color016,Color016,default,default", 1, "Bangs006", "Color016", "", "", "Eyes001", "Makeup003", "Headwear002", "Earring003", "Necklace015", "Cloth002"},
    {"3,3,3,3,3,3,3", "4,4,4,4,4,4,4", "Dyeing003,Dyeing003,Dyeing003,Dyeing017,Dyeing017,Dyeing003,Dyeing003", 3, "", "", "", "", "Eyes001", "", "Headwear006", "", "", "Cloth016"},
    {"4,4,4,4,4,3,3", "2,2,2,2,2,2,2", "Dyeing006,Dyeing006,Dyeing006,Dyeing020,Dyeing020,Dyeing006,Dyeing006", 1, "", "", "Bun007", "Dyeing006", "Eyes002", "Makeup006", "", "", "", "Cloth015"},
    {"4,4,4,4,4,-1,-1", "6,6,6,6,6,-1,-1", "Dyeing016,Dyeing016,Dyeing016,Dyeing015,Dyeing015,default,default", 1, "Bangs003", "Dyeing020", "", "", "Eyes001", "Makeup007", "Headwear015", "Earring003", "Necklace005", "Cloth017"},
    {"4,4,4,4,4,1,1", "3,3,3,3,3,5,5", "Color016,Color016,Color016,Dyeing020,Dyeing020,Color016,Color016", 3, "", "", "", "", "Eyes001", "", "Headwear019", "", "", "Cloth013"},
    {"4,4,4,2,2,1,1", "6,6,6,6,6,5,5", "Dyeing013,Dyeing013,Dyeing013,Dyeing010,Dyeing010,Color016,Color016", 2, "", "", "Bun003", "Color016", "Eyes001", "Makeup013", "", "Earring005", "", "Cloth015"},
    {"4,4,4,3,4,2,3", "2,2,2,2,2,2,2", "Color015,Color015,Color015,Color015,Color014,Color014,Color015", 2, "", "", "", "", "Eyes001", "Makeup005", "Headwear013", "", "", "Cloth007"},
    {"4,4,4,3,3,-1,-1", "5,5,5,5,5,-1,-1", "Color016,Color016,Color016,Color016,Color016,default,default", 1, "Bangs006", "Color016", "", "", "Eyes013", "Makeup010", "Headwear016", "Earring005", "", "Cloth015"},
    {"2,2,2,2,2,-1,-1", "5,5,5,5,5,-1,-1", "Color004,Color004,Color004,Color003,Color003,default,default", 1, "Bangs009", "Color004", "", "", "Eyes001", "Makeup006", "Headwear007", "Earring015", "Necklace020", "Cloth018"},
};

// Cuts at each comma and keeps the order. An empty text gives an empty list, and a comma at the
// very end adds no extra item, so callers must check the size before indexing.
std::vector<std::string> split(const char* text)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        out.push_back(item);
    return out;
}

// Walks back from the end over the digits and converts just that tail, so "Dyeing004" gives 4;
// atoi reads decimal, so the leading zeros do no harm. A key with no digits at its end, such as
// "default" or "", gives 0.
int keyNumber(const std::string& key)
{
    size_t i = key.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(key[i - 1])))
        --i;
    return i < key.size() ? std::atoi(key.c_str() + i) : 0;
}

// What a colour item looks like on the hair: a dye's ready colour or its tone, a pattern's
// main colours (the pattern spray blends these into the hair).
HairPaint paintOf(const std::string& key, const HairPaint& fallback)
{
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    if (key.rfind("Dyeing", 0) == 0) {
        const int n = keyNumber(key);
        static const std::pair<int, const char*> kReady[] = {{1, "hair_brown"}, {2, "hair_lightbrown"}, {8, "hair_pink"},
                                                             {14, "hair_blue"}, {20, "hair_white"}, {21, "hair_red"},
                                                             {22, "hair_black"}};
        // A dye listed in kReady takes the paint of its hair folder: "Dyeing014" finds
        // "hair_blue". If the number is not listed, or no folder bears that name, control drops
        // out of the loop to the flat dye colour below.
        for (const auto& [dye, folder] : kReady)
            if (dye == n)
                for (const HairFolder& f : readyHairFolders())
                    if (f.folder == folder)
                        return f.paint;
        return {dyeColour(n), HairPaint::Pattern::Plain, {}};
    }
    if (key.rfind("Color", 0) == 0) {
        const int n = keyNumber(key);
        // These patterns reuse whole ready paints by position, 14 and 1 taking entry 7 and 16
        // taking entry 8. The order of readyHairFolders therefore matters here, and the list needs
        // at least nine entries.
        if (n == 14 || n == 16)
            return readyHairFolders()[n == 14 ? 7 : 8].paint;
        if (n == 1)
            return readyHairFolders()[7].paint;
        // the pattern picture's average colour
        const Canvas pattern = drawSampling(n == 15 ? 14 : n);
        double r = 0, g = 0, b = 0;
        int count = 0;
        // Reading every eighth pixel in both directions looks at about one pixel in 64, enough for
        // an average. Pattern 15 is averaged from sampling 14. The division after the loop relies
        // on the picture having at least one pixel.
        for (int y = 0; y < pattern.height(); y += 8)
            for (int x = 0; x < pattern.width(); x += 8) {
                const content::Pixel p = pattern.pixel(x, y);
                r += p.r, g += p.g, b += p.b, ++count;
            }
        return {Rgb::bytes(int(r / count), int(g / count), int(b / count)), HairPaint::Pattern::Plain, {}};
    }
    // Reached by "default" and by the empty colour of absent bangs or buns.
    return fallback;
}

Look targetLook(int level)
{
    // Levels outside the table use its nearest end: level 0 reads the first row and level 25 the
    // last.
    const TargetRow& row = kTargets[std::clamp(level, 1, 18) - 1];
    Look look;
    look.skin = row.skin;
    const auto lengths = split(row.lengths), types = split(row.types), colours = split(row.colours);
    // A list shorter than seven is filled up with length 4, style 1 and plain paint, so no slot is
    // left unset. In level 3 the sixth slot reads "-1", "-1" and "default" and ends as length 1,
    // style 1 and plain paint.
    for (size_t i = 0; i < 7; ++i) {
        look.lengths[i] = std::clamp(i < lengths.size() ? std::atoi(lengths[i].c_str()) : 4, 1, 4);
        look.styles[i] = std::clamp(i < types.size() ? std::atoi(types[i].c_str()) : 1, 1, 6);
        look.paints[i] = paintOf(i < colours.size() ? colours[i] : "", plainHairPaint());
    }
    // Item numbers in the table start at 2 or above, and the subtraction maps them to 1 and up,
    // leaving 0 for an empty cell: "Bangs005" becomes 4. An item numbered 001 would be
    // indistinguishable from none.
    look.bangs = *row.bangs ? keyNumber(row.bangs) - 1 : 0;
    look.bangsPaint = paintOf(row.bangsColour, plainHairPaint());
    look.bun = *row.bun ? keyNumber(row.bun) - 1 : 0;
    look.bunPaint = paintOf(row.bunColour, plainHairPaint());
    // Eyes keep their number unshifted, so "Eyes013" is 13.
    look.eyes = keyNumber(row.eyes);
    look.makeup = *row.makeup ? keyNumber(row.makeup) - 1 : 0;
    look.headwear = *row.headwear ? keyNumber(row.headwear) - 1 : 0;
    look.earring = *row.earring ? keyNumber(row.earring) - 1 : 0;
    look.necklace = *row.necklace ? keyNumber(row.necklace) - 1 : 0;
    // Clothes are shifted by two, so "Cloth002" becomes 0 and "Cloth018" becomes 16.
    look.cloth = keyNumber(row.cloth) - 2;
    return look;
}

Canvas target(int level)
{
    Canvas c(300, 400, true);
    cairo_t* cr = c.cr();
    // A vertical gradient from light blue at the top to pale pink at the bottom, painted first
    // because the flakes and the customer go over it.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 400);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.80, 0.90, 1.0);
    cairo_pattern_add_color_stop_rgb(g, 1, 1.0, 0.92, 0.95);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // The context holds its own reference after cairo_set_source, so this gives up only the local
    // one; without it the pattern would leak.
    cairo_pattern_destroy(g);
    // Multiplying and wrapping scatters the flakes while keeping the picture identical on each
    // run: flake 4 lands at (352 % 300, 554 % 400), that is (52, 154).
    for (int i = 0; i < 12; ++i)
        drawSnowflake(cr, (i * 83 + 20) % 300, (i * 131 + 30) % 400, 9, pal::kWhite, 2);
    // The scale and the region belong together: 546 and 728 times 0.55 give about 300 and 400, the
    // size of this canvas. Change one and the others must follow.
    const Canvas customer = drawCustomer(targetLook(level), 111, 560, 546, 728, 0.55);
    c.drawCanvas(customer, 0, 0, 1);
    return c;
}

// The format must take exactly one int. Results longer than 159 characters are cut off.
std::string numbered(const char* format, int n)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

} // namespace

void addTargetPictures(std::vector<Family>& out)
{
    Family f{"targets", {}};
    // Only a closure is stored here; the drawing happens when it is called. The level is captured
    // by value because the loop variable is gone by then.
    for (int level = 1; level <= 18; ++level)
        f.pictures.push_back({numbered("game/p002_hair/target/target%02i.png", level), [level] { return target(level); }});
    out.push_back(std::move(f));
}

} // namespace art
