// Offscreen targets: pictures come back top-down, drawing runs when the target ends (also in
// the middle of a screen frame), and targets nest.

#include "RenderFixture.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"

using namespace engine;
using namespace rendertest;

namespace {

const Color4B kRed{255, 0, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
const Color4B kClear{0, 0, 0, 0};

// Only queues the quad, at global z 0 and with a null program. No pixel changes until the open
// target ends or the screen is rendered. The blend is for premultiplied colours, so the colour
// must already be multiplied by its alpha: half-transparent red is (128, 0, 0, 128).
void addRect(const Rect& rect, Color4B color, Texture* texture = nullptr)
{
    const Quad quad = makeQuad(rect, color);
    Renderer::getInstance().addQuads(0, texture, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1);
}

} // namespace

class FrameBufferTest : public RenderTest {};

TEST_F(FrameBufferTest, SomethingDrawnAtTheTopIsInRowZero)
{
    auto target = FrameBuffer::create(16, 8);
    ASSERT_TRUE(target);
    target->begin();
    Renderer::getInstance().clear({0, 0, 0, 0});
    addRect(Rect(0, 6, 16, 2), kRed); // design y 6..8 is the top of an 8-pixel target
    target->end();
    const Image picture = target->readPixels();
    ASSERT_EQ(picture.width, 16);
    ASSERT_EQ(picture.height, 8);
    EXPECT_TRUE(picture.premultiplied);
    // Row r of an 8-pixel target shows design y 7-r to 8-r. The rectangle at y 6..8 therefore
    // fills rows 0 and 1, and row 2 is the first one outside it.
    EXPECT_TRUE(colorNear(picture.at(3, 0), kRed));
    EXPECT_TRUE(colorNear(picture.at(3, 1), kRed));
    EXPECT_TRUE(colorNear(picture.at(3, 2), kClear));
    EXPECT_TRUE(colorNear(picture.at(3, 7), kClear));
}

TEST_F(FrameBufferTest, EndingInsideAFrameLeavesTheScreenQueueAlone)
{
    // Must be queued before the target begins, because the test is about commands that are already
    // waiting when a target opens and ends.
    addRect(Rect(0, 0, 64, 48), kBlue); // queued for the screen, not yet rendered
    auto target = FrameBuffer::create(8, 8);
    ASSERT_TRUE(target);
    target->begin();
    Renderer::getInstance().clear({0, 0, 0, 0});
    addRect(Rect(0, 0, 4, 8), kRed);
    target->end();
    const Image picture = target->readPixels();
    EXPECT_TRUE(colorNear(picture.at(1, 4), kRed));
    EXPECT_TRUE(colorNear(picture.at(6, 4), kClear)); // the screen's blue did not leak in
    // The blue quad is still waiting here and is drawn by this call. If end() had run or dropped
    // the screen's queue, the blue would be missing from the picture.
    const Image screen = renderScreen();
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 30, 30), kBlue));
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 2, 2), kBlue)); // the target's red did not leak out
}

TEST_F(FrameBufferTest, NestedTargetsEachKeepTheirOwnDrawing)
{
    auto outer = FrameBuffer::create(8, 8);
    auto inner = FrameBuffer::create(8, 8);
    ASSERT_TRUE(outer && inner);
    Renderer& renderer = Renderer::getInstance();
    outer->begin();
    renderer.clear({0, 0, 0, 0});
    addRect(Rect(0, 0, 4, 8), kRed);
    inner->begin();
    renderer.clear({0, 0, 0, 0});
    addRect(Rect(4, 0, 4, 8), kBlue);
    inner->end();
    // The outer target is still open, so ending the inner one must go back to depth 1 and not to
    // the screen at 0.
    EXPECT_EQ(renderer.getTargetDepth(), 1);
    // The finished inner picture drawn into the outer target, as a canvas copies a stroke.
    addRect(Rect(0, 0, 8, 8), Color4B(255, 255, 255, 255), inner->getTexture());
    outer->end();
    EXPECT_EQ(renderer.getTargetDepth(), 0);
    const Image innerPicture = inner->readPixels();
    EXPECT_TRUE(colorNear(innerPicture.at(1, 4), kClear));
    EXPECT_TRUE(colorNear(innerPicture.at(6, 4), kBlue));
    // The left half of the inner picture is (0, 0, 0, 0), which adds nothing under premultiplied
    // blending, so the outer red stays visible there. The right half is opaque blue and covers
    // what lies below.
    const Image outerPicture = outer->readPixels();
    EXPECT_TRUE(colorNear(outerPicture.at(1, 4), kRed));
    EXPECT_TRUE(colorNear(outerPicture.at(6, 4), kBlue));
}

TEST_F(FrameBufferTest, HalfTransparentDrawingReadsBackPremultiplied)
{
    auto target = FrameBuffer::create(4, 4);
    ASSERT_TRUE(target);
    // Clears outside any begin/end pair. The begin() that follows has to keep this result, as the
    // quad is blended over it.
    target->clear({0, 0, 0, 0});
    target->begin();
    addRect(Rect(0, 0, 4, 4), Color4B(128, 0, 0, 128));
    target->end();
    Image picture = target->readPixels();
    // Over a fully clear target the blend adds zero from below, so the vertex colour comes back as
    // it went in. Unpremultiplying then gives red 128 * 255 / 128 = 255.
    EXPECT_TRUE(colorNear(picture.at(2, 2), Color4B(128, 0, 0, 128)));
    ImageCodec::unpremultiply(picture);
    EXPECT_TRUE(colorNear(picture.at(2, 2), Color4B(255, 0, 0, 128)));
}

TEST_F(FrameBufferTest, WrittenPixelsReadBackTheSameWayUp)
{
    auto target = FrameBuffer::create(3, 2);
    ASSERT_TRUE(target);
    Image picture(3, 2);
    picture.premultiplied = true;
    // Red steps by 40 per column and green by 100 per row, so the six pixels all differ and a
    // swapped row or column changes the result. Nothing is blended, which is why the bytes are
    // compared exactly.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture.set(x, y, Color4B(uint8_t(40 * x), uint8_t(100 * y), 7, 255));
    ASSERT_TRUE(target->writePixels(picture));
    EXPECT_EQ(target->readPixels().pixels, picture.pixels);
    // A picture of another size than the 3 x 2 target is refused.
    EXPECT_FALSE(target->writePixels(Image(2, 2)));
}

TEST_F(FrameBufferTest, BadSizesGiveNoTarget)
{
    EXPECT_FALSE(FrameBuffer::create(0, 8));
    EXPECT_FALSE(FrameBuffer::create(8, -1));
}

TEST_F(FrameBufferTest, DepthStencilTargetIsComplete)
{
    auto target = FrameBuffer::create(32, 16, true);
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->hasDepthStencil());
    target->begin();
    Renderer::getInstance().clear({0, 0, 1, 1});
    target->end();
    // (31, 15) is the last column of the bottom row, the corner farthest from the picture's
    // origin.
    EXPECT_TRUE(colorNear(target->readPixels().at(31, 15), kBlue));
}
