// What matters about the pictures that a person cannot see at a glance: hair parts join at
// their anchors, cutting makes every style visibly shorter, the scissors' row search always
// finds hair, nothing is clipped, and the colours are the ones the dye shader and the
// ready-coloured folders promise.

#include "content/art/Catalog.h"
#include "content/art/HairArt.h"
#include "content/art/ModelArt.h"
#include "content/common/CustomerGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace {

using art::HairKind;
using content::Canvas;
using content::Pixel;
namespace g = content::geometry;

constexpr HairKind kHanging[] = {HairKind::Bot, HairKind::Mid, HairKind::Top, HairKind::BotFront};

const char* kindName(HairKind k)
{
    switch (k) {
    case HairKind::Bot: return "bot";
    case HairKind::Mid: return "mid";
    case HairKind::Top: return "top";
    case HairKind::BotFront: return "botFront";
    case HairKind::Bun: return "bun";
    case HairKind::Bangs: return "bangs";
    }
    return "?";
}

// The hair part's hit test counts a pixel as hair when one of red, green, blue exceeds 10.
bool isHair(const Pixel& p) { return p.a > 0 && (p.r > 10 || p.g > 10 || p.b > 10); }

int lowestHairRow(const Canvas& c)
{
    for (int y = c.height() - 1; y >= 0; --y)
        for (int x = 0; x < c.width(); ++x)
            if (isHair(c.pixel(x, y)))
                return y;
    return -1;
}

struct Part {
    HairKind kind;
    int style, length;
};

std::vector<Part> allHangingParts()
{
    std::vector<Part> parts;
    for (HairKind k : kHanging)
        for (int s = 1; s <= art::kHairStyles; ++s)
            for (int l = 1; l <= art::kHairLengths; ++l)
                parts.push_back({k, s, l});
    return parts;
}

// Rendering every part once is shared by the tests below.
const Canvas& plainPart(const Part& p)
{
    static std::map<std::tuple<int, int, int>, Canvas> cache;
    const auto key = std::make_tuple(int(p.kind), p.style, p.length);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, art::drawHairPart(p.kind, p.style, p.length, art::plainHairPaint())).first;
    return it->second;
}

TEST(HairPicture, AnchorColumnHoldsHairFromTheCrownSoHalvesJoin)
{
    for (const Part& p : allHangingParts()) {
        const Canvas& c = plainPart(p);
        // the back hair hangs from its top middle, every half from its top right corner
        const int x = p.kind == HairKind::Bot ? c.width() / 2 : c.width() - 1;
        for (int y = int(art::kCrownInset) + 4; y < int(art::kCrownInset) + 16; ++y) {
            const Pixel px = c.pixel(x, y);
            EXPECT_TRUE(isHair(px) && px.a == 255)
                << kindName(p.kind) << p.style << "_" << p.length << " at (" << x << ", " << y << ")";
        }
    }
}

// Every hair picture of every folder, drawn once for the checks that look at all of them.
const std::vector<art::Picture>& everyHairPicture()
{
    static const std::vector<art::Picture> pictures = [] {
        std::vector<art::Picture> out;
        for (const art::Family& f : art::allFamilies())
            if (f.name == "hair" || f.name.rfind("hair_", 0) == 0)
                for (const art::Picture& p : f.pictures)
                    out.push_back(p);
        return out;
    }();
    return pictures;
}

// The dome's apex lies inside the picture: a head is never cut flat at the top edge.
TEST(HairPicture, CrownRowIsClearInEveryHairPiece)
{
    ASSERT_GT(everyHairPicture().size(), 100u);
    for (const art::Picture& p : everyHairPicture()) {
        const Canvas c = p.draw();
        int opaque = 0;
        for (int x = 0; x < c.width(); ++x)
            opaque += c.pixel(x, 0).a == 255;
        EXPECT_EQ(opaque, 0) << p.path;
    }
}

TEST(HairPicture, EachLengthStepIsVisiblyShorterAtTheTip)
{
    for (HairKind k : kHanging)
        for (int s = 1; s <= art::kHairStyles; ++s) {
            int previous = -1;
            for (int l = 1; l <= art::kHairLengths; ++l) {
                const int tip = lowestHairRow(plainPart({k, s, l}));
                ASSERT_GE(tip, 0) << kindName(k) << s << "_" << l << " has no hair";
                if (previous >= 0) {
                    EXPECT_GE(tip - previous, 40) << kindName(k) << s << ": length " << l << " vs " << l - 1;
                }
                previous = tip;
            }
        }
}

// The scissors and the irons find the tip line by bisection with a row test over ten sampled
// columns; it assumes the rows that hold hair there form one unbroken run down to the tip.
TEST(HairPicture, SampledColumnsFindHairInEveryRowDownToTheTip)
{
    for (const Part& p : allHangingParts()) {
        const Canvas& c = plainPart(p);
        auto sampledHair = [&](int y) {
            for (int i = 1; i <= 10; ++i)
                if (isHair(c.pixel(int(c.width() / 11.0 * i), y)))
                    return true;
            return false;
        };
        const int tip = lowestHairRow(c);
        int lowest = tip;
        while (lowest > 0 && !sampledHair(lowest))
            --lowest;
        const std::string name = std::string(kindName(p.kind)) + std::to_string(p.style) + "_" + std::to_string(p.length);
        // a pointed end may slip between two columns, but only by a few pixels
        EXPECT_LE(tip - lowest, 14) << name;
        int gaps = 0, firstGap = -1;
        for (int y = 20; y <= lowest; ++y)
            if (!sampledHair(y) && gaps++ == 0)
                firstGap = y;
        EXPECT_EQ(gaps, 0) << name << ": no sampled hair from row " << firstGap << " (tip " << tip << ")";
    }
}

bool columnClear(const Canvas& c, int x)
{
    for (int y = 0; y < c.height(); ++y)
        if (c.pixel(x, y).a != 0)
            return false;
    return true;
}

bool rowClear(const Canvas& c, int y)
{
    for (int x = 0; x < c.width(); ++x)
        if (c.pixel(x, y).a != 0)
            return false;
    return true;
}

TEST(HairPicture, NothingIsClippedAtTheFreeEdges)
{
    for (const Part& p : allHangingParts()) {
        const Canvas& c = plainPart(p);
        const std::string name = std::string(kindName(p.kind)) + std::to_string(p.style) + "_" + std::to_string(p.length);
        EXPECT_TRUE(columnClear(c, 0)) << name << " touches its outer edge";
        EXPECT_TRUE(rowClear(c, c.height() - 1)) << name << " touches its bottom edge";
        if (p.kind == HairKind::Bot) {
            EXPECT_TRUE(columnClear(c, c.width() - 1)) << name << " touches its right edge";
        }
    }
    for (int s = 1; s <= art::kBangsStyles; ++s) {
        const Canvas c = art::drawBangs(s, art::plainHairPaint());
        EXPECT_TRUE(columnClear(c, 0) && columnClear(c, c.width() - 1) && rowClear(c, 0) && rowClear(c, c.height() - 1))
            << "bangs " << s;
    }
    for (int s = 1; s <= art::kBunStyles; ++s) {
        const Canvas c = art::drawBun(s, art::plainHairPaint());
        EXPECT_TRUE(columnClear(c, 0) && columnClear(c, c.width() - 1) && rowClear(c, 0) && rowClear(c, c.height() - 1))
            << "bun " << s;
    }
}

// The most common colour of the hair's opaque pixels, read back from the PNG bytes.
Pixel mainTone(const Canvas& drawn, double* share = nullptr)
{
    const auto decoded = Canvas::decodePng(drawn.encodePng());
    EXPECT_TRUE(decoded.has_value());
    std::map<uint32_t, int> counts;
    int opaque = 0;
    for (int y = 0; y < decoded->height(); y += 2)
        for (int x = 0; x < decoded->width(); x += 2) {
            const Pixel p = decoded->pixel(x, y);
            if (p.a == 255) {
                ++counts[uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b];
                ++opaque;
            }
        }
    const auto best = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    if (share)
        *share = opaque ? double(best->second) / opaque : 0.0;
    return {uint8_t(best->first >> 16), uint8_t(best->first >> 8), uint8_t(best->first), 255};
}

TEST(HairColour, NeutralArtIsExactlyTheColourOfDyeing004)
{
    // the dye shader's parameters are computed from this colour, so it must be exact
    const Pixel dye{215, 130, 82, 255};
    std::vector<std::pair<std::string, Canvas>> pictures;
    for (HairKind k : kHanging)
        for (int s = 1; s <= art::kHairStyles; ++s)
            pictures.emplace_back(std::string(kindName(k)) + std::to_string(s), art::drawHairPart(k, s, 4, art::plainHairPaint()));
    for (int s = 1; s <= art::kBangsStyles; s += 3)
        pictures.emplace_back("bangs" + std::to_string(s), art::drawBangs(s, art::plainHairPaint()));
    for (int s = 1; s <= art::kBunStyles; s += 3)
        pictures.emplace_back("bun" + std::to_string(s), art::drawBun(s, art::plainHairPaint()));
    for (const auto& [name, canvas] : pictures) {
        double share = 0;
        EXPECT_EQ(mainTone(canvas, &share), dye) << name;
        // clumps, sheen and tips take their share; the flat tone must still lead clearly
        EXPECT_GT(share, 0.2) << name << ": the main tone covers too little of the hair";
    }
}

int distance(const Pixel& a, const Pixel& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(HairColour, ReadyColouredFoldersShowTheColourTheirNamePromises)
{
    struct Promise {
        const char* folder;
        Pixel colour;
    };
    // the ready-coloured dyes' own colours (their rgb)
    const Promise promises[] = {{"hair_brown", {105, 45, 28, 255}}, {"hair_lightbrown", {170, 85, 46, 255}},
                                {"hair_pink", {254, 113, 189, 255}}, {"hair_blue", {120, 221, 253, 255}},
                                {"hair_white", {255, 255, 255, 255}}, {"hair_red", {216, 34, 76, 255}},
                                {"hair_black", {40, 24, 20, 255}}};
    std::set<std::string> checked;
    for (const art::HairFolder& f : art::readyHairFolders())
        for (const Promise& p : promises)
            if (f.folder == p.folder) {
                checked.insert(f.folder);
                for (const Canvas& c : {art::drawHairPart(HairKind::Mid, 3, 4, f.paint), art::drawBangs(5, f.paint),
                                        art::drawBun(1, f.paint)}) {
                    EXPECT_LE(distance(mainTone(c), p.colour), 12) << f.folder;
                }
            }
    EXPECT_EQ(checked.size(), std::size(promises));
}

TEST(HairColour, ColourfulHairIsARainbowAndHighlightsAreStreaked)
{
    const art::HairFolder* colourful = nullptr;
    const art::HairFolder* highlights = nullptr;
    for (const art::HairFolder& f : art::readyHairFolders()) {
        if (f.folder == "hair_colorful")
            colourful = &f;
        if (f.folder == "hair_highlights")
            highlights = &f;
    }
    ASSERT_TRUE(colourful && highlights);
    // rainbow: at least five clearly different hues, each on a real part of the hair
    const Canvas rainbow = art::drawHairPart(HairKind::Bot, 1, 4, colourful->paint);
    std::map<int, int> hues;
    int opaque = 0;
    for (int y = 0; y < rainbow.height(); y += 3)
        for (int x = 0; x < rainbow.width(); x += 3) {
            const Pixel p = rainbow.pixel(x, y);
            if (p.a < 255)
                continue;
            ++opaque;
            const int mx = std::max({p.r, p.g, p.b}), mn = std::min({p.r, p.g, p.b});
            if (mx - mn < 60)
                continue;
            double h = 0;
            if (mx == p.r)
                h = std::fmod((p.g - p.b) / double(mx - mn) + 6, 6);
            else if (mx == p.g)
                h = (p.b - p.r) / double(mx - mn) + 2;
            else
                h = (p.r - p.g) / double(mx - mn) + 4;
            ++hues[int(h * 60) / 45];
        }
    int bigHues = 0;
    for (const auto& [h, n] : hues)
        bigHues += n > opaque * 0.04;
    EXPECT_GE(bigHues, 5);
    // highlights: the base tone and the light streak both cover a good part of the hair
    const Canvas streaked = art::drawHairPart(HairKind::Mid, 1, 4, highlights->paint);
    int base = 0, streak = 0, total = 0;
    const Pixel b{128, 74, 42, 255}, s{246, 210, 134, 255};
    for (int y = 0; y < streaked.height(); ++y)
        for (int x = 0; x < streaked.width(); ++x) {
            const Pixel p = streaked.pixel(x, y);
            if (p.a < 255)
                continue;
            ++total;
            base += distance(p, b) < 12;
            streak += distance(p, s) < 12;
        }
    EXPECT_GT(base, total * 0.2);
    EXPECT_GT(streak, total * 0.1);
}

// The hue sector (0..5, 60 degrees each) of a clearly coloured pixel, or -1 for greys.
int hueSector(const Pixel& p)
{
    const int mx = std::max({p.r, p.g, p.b}), mn = std::min({p.r, p.g, p.b});
    if (mx - mn < 60)
        return -1;
    double h = 0;
    if (mx == p.r)
        h = std::fmod((p.g - p.b) / double(mx - mn) + 6, 6);
    else if (mx == p.g)
        h = (p.b - p.r) / double(mx - mn) + 2;
    else
        h = (p.r - p.g) / double(mx - mn) + 4;
    return std::min(5, int(h));
}

// Short pieces, bangs and buns must show the rainbow too, not one slice of it.
TEST(HairColour, EveryRainbowPieceHoldsAtLeastFourHueBands)
{
    int checked = 0;
    for (const art::Picture& p : everyHairPicture()) {
        if (p.path.find("/hair_colorful/") == std::string::npos)
            continue;
        ++checked;
        const Canvas c = p.draw();
        int counts[6] = {}, opaque = 0;
        for (int y = 0; y < c.height(); y += 2)
            for (int x = 0; x < c.width(); x += 2) {
                const Pixel px = c.pixel(x, y);
                if (px.a < 255)
                    continue;
                ++opaque;
                if (const int h = hueSector(px); h >= 0)
                    ++counts[h];
            }
        int bands = 0;
        for (const int n : counts)
            bands += n > opaque * 0.03;
        EXPECT_GE(bands, 4) << p.path;
    }
    EXPECT_EQ(checked, 4 * art::kHairStyles * art::kHairLengths + art::kBunStyles + art::kBangsStyles);
}

TEST(Eyelash, BlinkClosesOverTheEyeAndOpensAgain)
{
    const g::Point eye = g::toPicture(g::kEyelashRight, {g::kCentreX + g::kEyeOffsetX, g::kEyeY});
    for (int skin = 1; skin <= art::kSkinTones; ++skin) {
        const Canvas open = art::drawEyelash(skin, 1);
        const Canvas closed = art::drawEyelash(skin, 3);
        const Canvas reopened = art::drawEyelash(skin, 5);
        const Canvas still = art::drawEyelash(skin, 1);
        // the eyes picture must show through the open lashes, and the lid covers it when closed
        EXPECT_EQ(open.pixel(int(eye.x), int(eye.y)).a, 0) << skin;
        const Pixel lid = closed.pixel(int(eye.x), int(eye.y) - 6);
        const content::Rgb tone = art::skinColour(skin);
        EXPECT_EQ(lid, (Pixel{uint8_t(std::lround(tone.r * 255)), uint8_t(std::lround(tone.g * 255)),
                              uint8_t(std::lround(tone.b * 255)), 255}))
            << skin;
        // the animation ends on its last frame: it must be the open eye the still picture shows
        EXPECT_EQ(reopened.encodePng(), still.encodePng()) << skin;
        EXPECT_EQ(closed.width(), open.width());
        EXPECT_EQ(closed.height(), open.height());
    }
}

bool ringClear(const Canvas& c, bool bottomToo)
{
    return columnClear(c, 0) && columnClear(c, c.width() - 1) && rowClear(c, 0) && (!bottomToo || rowClear(c, c.height() - 1));
}

TEST(ItemPictures, NothingIsClippedAtAPictureEdge)
{
    for (int i = 1; i <= art::kHeadwearCount; ++i)
        EXPECT_TRUE(ringClear(art::drawHeadwear(i), true)) << "headwear " << i;
    for (int i = 1; i <= art::kEarringCount; ++i)
        EXPECT_TRUE(ringClear(art::drawEarring(i), true)) << "earring " << i;
    for (int i = 1; i <= art::kNecklaceCount; ++i)
        EXPECT_TRUE(ringClear(art::drawNecklace(i), true)) << "necklace " << i;
    for (int i = 1; i <= art::kEyesCount; ++i)
        EXPECT_TRUE(ringClear(art::drawEyes(i), true)) << "eyes " << i;
    for (int i = 1; i <= art::kMakeupCount; ++i) {
        EXPECT_TRUE(ringClear(art::drawMakeup(i), true)) << "makeup " << i;
        EXPECT_TRUE(ringClear(art::drawEyeShadow(i), true)) << "eye shadow " << i;
    }
    // clothes continue below the picture (behind the tool panel); the other edges are free
    for (int i = 0; i <= art::kClothCount; ++i)
        EXPECT_TRUE(ringClear(art::drawCloth(i), i == 1)) << "cloth " << i;
    for (const art::Family& f : art::allFamilies()) {
        if (f.name != "icons")
            continue;
        for (const art::Picture& p : f.pictures) {
            EXPECT_TRUE(ringClear(p.draw(), true)) << p.path;
        }
    }
}

TEST(Catalog, EveryPictureHasItsOwnPathInsideTheAssetTree)
{
    std::set<std::string> seen;
    for (const art::Family& f : art::allFamilies())
        for (const art::Picture& p : f.pictures) {
            EXPECT_TRUE(seen.insert(p.path).second) << "drawn twice: " << p.path;
            EXPECT_TRUE(p.path.size() > 4 && p.path.substr(p.path.size() - 4) == ".png") << p.path;
            if (f.name != "customer") {   // the review sheet's pictures go beside the tree on purpose
                EXPECT_EQ(p.path.find(".."), std::string::npos) << p.path;
            }
        }
    for (const char* path : {"game/p002_hair/hair/hairBot/hair_bot2_4.png", "game/p002_hair/hair_brown/magicBun/hair_bun_12.png",
                             "game/p002_hair/hair/sampling/016.png", "game/p002_hair/model/skin/skin3/eyelash/005.png",
                             "game/p002_hair/tool_icon/headwear/headwear_icon00.png", "game/p002_hair/bg/bg018.png"})
        EXPECT_TRUE(seen.count(path)) << path;
}

// Unchanged files are skipped by comparing bytes, so a second drawing must give the same bytes.
TEST(Catalog, DrawingIsDeterministic)
{
    for (const art::Family& f : art::allFamilies()) {
        const art::Picture& p = f.pictures[f.pictures.size() / 2];
        EXPECT_EQ(p.draw().encodePng(), p.draw().encodePng()) << p.path;
    }
}

} // namespace
