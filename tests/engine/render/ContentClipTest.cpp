// Where a picture has content (found at upload), drawing only there, and reading back only
// the drawn box: a copy cut to the content boxes must give the very bytes of the whole copy.

#include <array>
#include <random>
#include <utility>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Texture.h"

using namespace engine;
using namespace rendertest;

namespace {

// Scattered blobs of colour, some texels with colour but no alpha (transparent black once
// premultiplied), the rest clear.
Image blobPicture(int width, int height, unsigned seed)
{
    Image image(width, height);
    std::mt19937 random(seed);
    for (int blob = 0; blob < 4; ++blob) {
        const int cx = int(random() % unsigned(width)), cy = int(random() % unsigned(height));
        // A radius from 2 to 7. A blob may reach over the edge, which is why each texel is tested
        // with contains below.
        const int r = 2 + int(random() % 6u);
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if (image.contains(x, y) && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                    image.set(x, y, Color4B(uint8_t(random()), uint8_t(random()), uint8_t(random()),
                                            uint8_t(1 + random() % 255u)));
    }
    // Colour without alpha in the bottom left corner, set last so that no blob can paint over it.
    image.set(0, height - 1, Color4B(200, 10, 10, 0));
    return image;
}

// The right and lower edges are exclusive: a box at x 7 with width 1 covers column 7 only.
bool covered(const std::vector<TexelBox>& boxes, int x, int y)
{
    for (const TexelBox& b : boxes)
        if (x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height)
            return true;
    return false;
}

// Draws the quad of the texture into a cleared target of the given size with blending off,
// cut to the texture's content boxes or whole, and reads the target back.
Image copyInto(Texture* texture, const Quad& quad, int width, int height, bool clip)
{
    auto target = FrameBuffer::create(width, height);
    target->begin();
    Renderer& renderer = Renderer::getInstance();
    renderer.clear({0, 0, 0, 0});
    // The clip stays with the renderer until it is cleared, so the quad must be added between the
    // two calls, and leaving the clip set would cut later draws of this texture.
    if (clip)
        renderer.setTexelClip(texture, texture->getContentBoxes());
    // With blending off a drawn texel replaces all four bytes of the target. A transparent black
    // texel therefore writes the zeros that the clear already put there, which is why leaving it
    // out can give the same picture.
    renderer.addQuads(0, texture, nullptr, BlendFunc::DISABLE, &quad, 1);
    renderer.clearTexelClip();
    target->end();
    return target->readPixels();
}

// Swaps texture coordinates between corners and leaves the positions alone, so the picture is
// mirrored inside the same rectangle. The quad is taken by value, so the caller's stays as it was.
Quad flipped(Quad q, bool x, bool y)
{
    if (x) {
        std::swap(q.bl.texCoord.x, q.br.texCoord.x);
        std::swap(q.tl.texCoord.x, q.tr.texCoord.x);
    }
    if (y) {
        std::swap(q.bl.texCoord.y, q.tl.texCoord.y);
        std::swap(q.br.texCoord.y, q.tr.texCoord.y);
    }
    return q;
}

} // namespace

TEST(ContentBoxes, CoverEveryTexelThatIsNotTransparentBlackAndStayInside)
{
    struct Case {
        const char* name;
        Image image;
        size_t boxes; // 0: only the covering is checked
    };
    Image single(30, 20);
    // Black with an alpha of 1 is the least a texel can hold beyond transparent black by its
    // alpha, and it must still count as content.
    single.set(7, 13, Color4B(0, 0, 0, 1));
    Image full(9, 17, Color4B(1, 2, 3, 4));
    Image colourNoAlpha(12, 12);
    colourNoAlpha.set(3, 3, Color4B(9, 0, 0, 0)); // still content: the copy would write it
    std::vector<Case> cases;
    cases.push_back({"empty", Image(16, 16), 0});
    cases.push_back({"one texel", single, 1});
    cases.push_back({"all content", full, 1});
    cases.push_back({"colour without alpha", colourNoAlpha, 1});
    for (unsigned seed = 1; seed <= 6; ++seed)
        cases.push_back({"blobs", blobPicture(53, 41, seed), 0});
    for (const Case& c : cases) {
        const std::vector<TexelBox> boxes = Texture::findContentBoxes(c.image);
        if (c.boxes) {
            EXPECT_EQ(boxes.size(), c.boxes) << c.name;
        }
        for (const TexelBox& b : boxes) {
            EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.width > 0 && b.height > 0) << c.name;
            EXPECT_TRUE(b.x + b.width <= c.image.width && b.y + b.height <= c.image.height) << c.name;
        }
        for (int y = 0; y < c.image.height; ++y)
            for (int x = 0; x < c.image.width; ++x) {
                const Color4B p = c.image.at(x, y);
                // Only one direction is required: a box may take in clear texels, which costs some
                // drawing, but content outside every box would be lost from the copy.
                if (p.r || p.g || p.b || p.a) {
                    EXPECT_TRUE(covered(boxes, x, y)) << c.name << " " << x << "," << y;
                }
            }
    }
    // A count of 0 in the table turns the count check off, so that an empty picture has no boxes
    // at all is checked here.
    EXPECT_TRUE(Texture::findContentBoxes(Image(16, 16)).empty());
    const std::vector<TexelBox> one = Texture::findContentBoxes(single);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].x, 7);
    EXPECT_EQ(one[0].width, 1);
}

class ContentClip : public RenderTest {};

TEST_F(ContentClip, UploadKnowsTheContentAndDrawingIntoATargetForgetsIt)
{
    Image picture(20, 10);
    picture.set(4, 2, Color4B(255, 0, 0, 255));
    RefPtr<Texture> texture(Texture::createWithImage(picture));
    ASSERT_TRUE(texture);
    ASSERT_TRUE(texture->hasKnownContent());
    const TexelBox bounds = texture->getContentBounds();
    EXPECT_EQ(bounds.x, 4);
    EXPECT_EQ(bounds.width, 1);
    // The column is exact but the rows need only include row 2, so a box may be taller than its
    // content.
    EXPECT_LE(bounds.y, 2);
    EXPECT_GT(bounds.y + bounds.height, 2);

    // Replacing a part makes the content unknown, and the bounds fall back to the whole 20 by 10
    // picture, so nothing is cut by outdated boxes.
    texture->updateSubImage(0, 0, Image(2, 2, Color4B(1, 1, 1, 1)));
    EXPECT_FALSE(texture->hasKnownContent());
    EXPECT_EQ(texture->getContentBounds(), (TexelBox{0, 0, 20, 10}));
    texture->updateWithImage(Image(20, 10));
    EXPECT_TRUE(texture->hasKnownContent());
    // An empty list here means that the picture is known to be clear, so hasKnownContent is what
    // tells this from content that is not known.
    EXPECT_TRUE(texture->getContentBoxes().empty());
    // Drawing changes texels without an upload to search, so boxes found earlier can no longer be
    // relied on.
    texture->markDrawnInto();
    EXPECT_FALSE(texture->hasKnownContent());
}

// The copy of a picture onto whole pixels, cut to its content, is the whole copy byte for
// byte: straight, mirrored either way, and placed inside a larger target.
TEST_F(ContentClip, CutCopyGivesTheSameBytesAsTheWholeCopy)
{
    const int w = 53, h = 41;
    for (unsigned seed = 1; seed <= 4; ++seed) {
        RefPtr<Texture> texture(Texture::createWithImage(blobPicture(w, h, seed)));
        ASSERT_TRUE(texture);
        // Without smoothing each pixel comes from a single texel, so a cut at the edge of a box
        // cannot change the colours beside it.
        texture->setAliasTexParameters();
        // The second placement puts the 53 by 41 picture at 7,5 in a 70 by 60 target, which leaves
        // a margin on every side: 10 columns on the right and 14 rows at the far end.
        for (const auto& [placeX, placeY, targetW, targetH] : {std::array<int, 4>{0, 0, w, h}, {7, 5, 70, 60}}) {
            const Quad base = makeQuad(Rect(float(placeX), float(placeY), float(w), float(h)), Color4B(255, 255, 255, 255));
            // The boxes are in texels, so a mirrored quad must have them mirrored as well: flipped
            // in x at the first placement, texel column 0 lands in pixel column 52.
            for (const auto& [fx, fy] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
                const Quad quad = flipped(base, fx, fy);
                const Image whole = copyInto(texture.get(), quad, targetW, targetH, false);
                const Image cut = copyInto(texture.get(), quad, targetW, targetH, true);
                EXPECT_TRUE(whole.pixels == cut.pixels)
                    << "seed " << seed << " at " << placeX << "," << placeY << " flipped " << fx << fy;
            }
        }
    }
}

TEST_F(ContentClip, OnlyQuadsOfTheClippedPictureAreCut)
{
    Image picture(16, 16, Color4B(0, 0, 0, 0));
    picture.set(1, 1, Color4B(255, 255, 255, 255));
    RefPtr<Texture> clipped(Texture::createWithImage(picture));
    RefPtr<Texture> other(Texture::createWithImage(Image(16, 16, Color4B(0, 0, 255, 255))));
    auto target = FrameBuffer::create(16, 16);
    target->begin();
    Renderer& renderer = Renderer::getInstance();
    renderer.clear({0, 0, 0, 0});
    // The clipped picture has content in column 1 only. If its clip were applied to the other
    // picture too, columns 0 and 15 would stay clear, and those are the ones checked below.
    renderer.setTexelClip(clipped.get(), clipped->getContentBoxes());
    const Quad quad = makeQuad(Rect(0, 0, 16, 16), Color4B(255, 255, 255, 255));
    renderer.addQuads(0, other.get(), nullptr, BlendFunc::DISABLE, &quad, 1);
    renderer.clearTexelClip();
    target->end();
    const Image shown = target->readPixels();
    EXPECT_EQ(shown.at(15, 15), Color4B(0, 0, 255, 255));
    EXPECT_EQ(shown.at(0, 0), Color4B(0, 0, 255, 255));
}

TEST_F(ContentClip, ReadingADrawnBoxGivesThoseRowsAndClearElsewhere)
{
    auto target = FrameBuffer::create(24, 16);
    target->begin();
    Renderer::getInstance().clear({0, 0, 1, 1}); // blue everywhere, so "clear" outside is the read's
    // Quads count y from the bottom and images count rows from the top, so the first red row is 16
    // - (10 + 4) = 2.
    const Quad red = makeQuad(Rect(3, 10, 5, 4), Color4B(255, 0, 0, 255)); // rows 2..5 from the top
    Renderer::getInstance().addQuads(0, nullptr, nullptr, BlendFunc::DISABLE, &red, 1);
    target->end();
    const Image full = target->readPixels();
    // Columns 2 to 11 and rows 1 to 6, which hold the whole red quad and a rim of blue, so both
    // colours have to come through.
    const TexelBox box{2, 1, 10, 6};
    const Image part = readDrawnTexture(*target->getTexture(), box);
    ASSERT_EQ(part.width, 24);
    ASSERT_EQ(part.height, 16);
    EXPECT_TRUE(part.premultiplied);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            const bool inside = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
            EXPECT_EQ(part.at(x, y), inside ? full.at(x, y) : Color4B(0, 0, 0, 0)) << x << "," << y;
        }
    // Checks the colour itself, since the loop only compares two reads and would pass if both
    // missed the quad.
    EXPECT_EQ(part.at(4, 3), Color4B(255, 0, 0, 255));
    // A box without size still gives an image of the full texture size, all of it clear.
    const Image none = readDrawnTexture(*target->getTexture(), TexelBox{});
    EXPECT_EQ(none.width, 24);
    EXPECT_EQ(none.at(0, 0), Color4B(0, 0, 0, 0));
}
