// The renderer draws world-space quads where design space says, blends, clips, orders by
// global z and batches by texture, program and blend.

#include <memory>
#include <utility>
#include <vector>

#include "RenderFixture.h"
#include "engine/base/Ref.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Program.h"
#include "engine/render/Texture.h"

using namespace engine;
using namespace rendertest;

namespace {

const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlack{0, 0, 0, 255};

void addRect(const Rect& rect, Color4B color, float z = 0, Texture* texture = nullptr,
             BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED, Program* program = nullptr)
{
    const Quad quad = makeQuad(rect, color);
    Renderer::getInstance().addQuads(z, texture, program, blend, &quad, 1);
}

RefPtr<Texture> solidTexture(Color4B color, bool premultiply = true)
{
    return RefPtr<Texture>(Texture::createWithImage(Image(2, 2, color), premultiply));
}

} // namespace

class RendererDraw : public RenderTest {};

TEST_F(RendererDraw, QuadLandsOnItsPixelsForEachViewport)
{
    struct Case {
        const char* name;
        Rect viewport;   // design rectangle shown on the 64 x 48 screen
        Rect quad;       // in design units
        Rect pixels;     // where it must land, pixels counted from the lower left
    };
    const Case cases[] = {
        {"one unit per pixel", Rect(0, 0, 64, 48), Rect(10, 5, 10, 10), Rect(10, 5, 10, 10)},
        {"half scale", Rect(0, 0, 128, 96), Rect(20, 10, 20, 20), Rect(10, 5, 10, 10)},
        {"letterbox offset", Rect(-10, -4, 64, 48), Rect(0, 0, 10, 10), Rect(10, 4, 10, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renderer::getInstance().setScreen(context().getFramebuffer(), kScreenW, kScreenH, c.viewport);
        addRect(c.quad, kRed);
        const Image screen = renderScreen();
        const int x0 = int(c.pixels.getMinX()), y0 = int(c.pixels.getMinY());
        const int x1 = int(c.pixels.getMaxX()) - 1, y1 = int(c.pixels.getMaxY()) - 1;
        EXPECT_TRUE(colorNear(pixelAtDesign(screen, x0, y0), kRed));
        EXPECT_TRUE(colorNear(pixelAtDesign(screen, x1, y1), kRed));
        EXPECT_TRUE(colorNear(pixelAtDesign(screen, x0 - 1, y0), kBlack));
        EXPECT_TRUE(colorNear(pixelAtDesign(screen, x1 + 1, y1), kBlack));
        EXPECT_TRUE(colorNear(pixelAtDesign(screen, x0, y0 - 1), kBlack));
        EXPECT_TRUE(colorNear(pixelAtDesign(screen, x1, y1 + 1), kBlack));
    }
}

TEST_F(RendererDraw, ScreenRowsComeBackTopDown)
{
    addRect(Rect(0, 40, 64, 8), kGreen); // the top eight design rows
    const Image screen = renderScreen();
    EXPECT_TRUE(colorNear(screen.at(5, 0), kGreen));
    EXPECT_TRUE(colorNear(screen.at(5, 7), kGreen));
    EXPECT_TRUE(colorNear(screen.at(5, 8), kBlack));
    EXPECT_TRUE(colorNear(screen.at(5, 47), kBlack));
    EXPECT_EQ(Renderer::getInstance().readScreen().pixels, screen.pixels); // what a window host reads
}

TEST_F(RendererDraw, BlendingOverBlue)
{
    struct Case {
        const char* name;
        Color4B vertex;
        bool textured;          // white texture made from a straight-alpha picture of `vertex`
        bool premultiplyTexture;
        BlendFunc blend;
        Color4B expected;
    };
    const Color4B halfRed{255, 0, 0, 128};
    const Color4B halfRedPremultiplied{128, 0, 0, 128};
    const Case cases[] = {
        {"premultiplied vertex colour", halfRedPremultiplied, false, false, BlendFunc::ALPHA_PREMULTIPLIED,
         {128, 0, 127, 255}},
        {"straight vertex colour", halfRed, false, false, BlendFunc::ALPHA_NON_PREMULTIPLIED, {128, 0, 127, 255}},
        {"additive", halfRed, false, false, BlendFunc::ADDITIVE, {128, 0, 255, 255}},
        {"blending off", halfRed, false, false, BlendFunc::DISABLE, {255, 0, 0, 128}},
        {"texture premultiplied on upload", halfRed, true, true, BlendFunc::ALPHA_PREMULTIPLIED, {128, 0, 127, 255}},
        {"texture kept straight", halfRed, true, false, BlendFunc::ALPHA_NON_PREMULTIPLIED, {128, 0, 127, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Texture> texture;
        Color4B vertex = c.vertex;
        if (c.textured) {
            texture = solidTexture(c.vertex, c.premultiplyTexture);
            ASSERT_TRUE(texture);
            EXPECT_EQ(texture->hasPremultipliedAlpha(), c.premultiplyTexture);
            vertex = Color4B(255, 255, 255, 255);
        }
        addRect(Rect(0, 0, 64, 48), vertex, 0, texture.get(), c.blend);
        const Image screen = renderScreen({0, 0, 1, 1});
        EXPECT_TRUE(colorNear(pixelAtDesign(screen, 30, 20), c.expected));
    }
}

TEST_F(RendererDraw, HigherGlobalZDrawsLaterAndEqualZKeepsQueueOrder)
{
    // Left half: red queued first at z 1, green second at z 0: red must end on top.
    addRect(Rect(0, 0, 32, 48), kRed, 1);
    addRect(Rect(0, 0, 32, 48), kGreen, 0);
    // Right half: same z, queue order decides: green (second) on top.
    addRect(Rect(32, 0, 32, 48), kRed, 0);
    addRect(Rect(32, 0, 32, 48), kGreen, 0);
    const Image screen = renderScreen();
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 10, 10), kRed));
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 50, 10), kGreen));
}

TEST_F(RendererDraw, ScreenOffsetCentresThePictureAndItsScissorsInTheWindow)
{
    // A 32 x 24 picture in the middle of the 64 x 48 window, as a letterboxed window shows it.
    Renderer& renderer = Renderer::getInstance();
    renderer.setScreen(context().getFramebuffer(), 32, 24, Rect(0, 0, 32, 24));
    renderer.setScreenOffset(16, 12);
    renderer.pushScissor(0, Rect(0, 0, 16, 24));
    addRect(Rect(0, 0, 32, 24), kRed);
    renderer.popScissor(0);
    const Image screen = renderScreen(); // the clear colour fills the bars
    renderer.setScreenOffset(0, 0);
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 16, 12), kRed));
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 31, 35), kRed));
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 32, 20), kBlack)); // cut by the scissor, moved too
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 15, 12), kBlack)); // the bar on the left
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 16, 11), kBlack)); // the bar below
}

TEST_F(RendererDraw, ReadScreenGivesTheLetterboxedPictureNotTheBars)
{
    Renderer& renderer = Renderer::getInstance();
    renderer.setScreen(context().getFramebuffer(), 32, 24, Rect(0, 0, 32, 24));
    renderer.setScreenOffset(16, 12);
    addRect(Rect(0, 0, 16, 24), kRed);
    addRect(Rect(16, 0, 16, 24), kGreen);
    renderScreen();
    const Image picture = renderer.readScreen();
    renderer.setScreenOffset(0, 0);
    ASSERT_EQ(picture.width, 32);
    ASSERT_EQ(picture.height, 24);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{0, 23}, std::pair{15, 12}})
        EXPECT_TRUE(colorNear(picture.at(x, y), kRed)) << x << "," << y;
    for (const auto& [x, y] : {std::pair{16, 0}, std::pair{31, 23}, std::pair{31, 0}})
        EXPECT_TRUE(colorNear(picture.at(x, y), kGreen)) << x << "," << y;
}

TEST_F(RendererDraw, NestedScissorsIntersect)
{
    Renderer& renderer = Renderer::getInstance();
    renderer.pushScissor(0, Rect(0, 0, 32, 48));
    renderer.pushScissor(0, Rect(16, 10, 48, 20));
    addRect(Rect(0, 0, 64, 48), kRed);
    renderer.popScissor(0);
    renderer.popScissor(0);
    const Image screen = renderScreen();
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 16, 10), kRed));
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 31, 29), kRed));
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 15, 20), kBlack)); // outside the inner box
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 32, 20), kBlack)); // outside the outer box
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 20, 30), kBlack));
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 20, 9), kBlack));
}

TEST_F(RendererDraw, DisjointScissorsDrawNothingAndPoppingRestoresTheOuterBox)
{
    Renderer& renderer = Renderer::getInstance();
    renderer.pushScissor(0, Rect(0, 0, 20, 48));
    renderer.pushScissor(0, Rect(40, 0, 20, 48));
    addRect(Rect(0, 0, 64, 48), kRed);
    renderer.popScissor(0);
    addRect(Rect(0, 0, 64, 24), kGreen); // only the outer box clips this one
    renderer.popScissor(0);
    addRect(Rect(0, 40, 64, 8), kGreen); // no clipping left
    const Image screen = renderScreen();
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 50, 30), kBlack)); // nothing red anywhere
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 10, 30), kBlack));
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 10, 10), kGreen));
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 30, 10), kBlack));
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 60, 44), kGreen));
}

TEST_F(RendererDraw, CustomCommandRunsAtItsPlaceBetweenTwoQuadsOfOneProgram)
{
    // A tint uniform set by custom commands, as effect sprites bind their parameters.
    RefPtr<Program> tinted(Program::createWithFragmentSource(
        "varying vec4 v_color; uniform vec4 u_tint; void main() { gl_FragColor = u_tint; }"));
    ASSERT_TRUE(tinted);
    Renderer& renderer = Renderer::getInstance();
    renderer.addCustom(0, [&] { tinted->setUniform("u_tint", 1.0f, 0.0f, 0.0f, 1.0f); });
    addRect(Rect(0, 0, 32, 48), kBlack, 0, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, tinted.get());
    renderer.addCustom(0, [&] { tinted->setUniform("u_tint", 0.0f, 1.0f, 0.0f, 1.0f); });
    addRect(Rect(32, 0, 32, 48), kBlack, 0, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, tinted.get());
    const Image screen = renderScreen();
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 10, 10), kRed));
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 50, 10), kGreen));
    EXPECT_EQ(renderer.getStats().drawCalls, 2);
}

TEST_F(RendererDraw, ACustomCommandThatDrawsIntoATargetLeavesTheScreenRunIntact)
{
    // Effect code may render into a target while the screen's commands are running; the screen
    // keeps its own projection, scissor box and the rest of its commands.
    std::unique_ptr<FrameBuffer> target = FrameBuffer::create(8, 4);
    ASSERT_TRUE(target);
    Renderer& renderer = Renderer::getInstance();
    renderer.pushScissor(0, Rect(0, 0, 48, 48));
    addRect(Rect(0, 0, 16, 48), kRed);
    renderer.addCustom(0, [&] {
        target->begin();
        for (int i = 0; i < 6; ++i)
            addRect(Rect(0, 0, 8, 4), kGreen);
        target->end();
    });
    addRect(Rect(16, 0, 48, 48), kGreen);
    renderer.popScissor(0);
    const Image screen = renderScreen();
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 8, 40), kRed));
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 40, 40), kGreen)); // drawn with the screen's projection
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 56, 10), kBlack)); // still clipped by the screen's box
    EXPECT_TRUE(colorNear(target->readPixels().at(4, 2), kGreen));
}

TEST_F(RendererDraw, TrianglesDrawAndBadIndicesAreRefused)
{
    const Vertex corners[] = {{{0, 0}, kGreen, {0, 0}}, {{64, 0}, kGreen, {0, 0}}, {{0, 48}, kGreen, {0, 0}}};
    const uint16_t good[] = {0, 1, 2};
    const uint16_t bad[] = {0, 1, 7};
    Renderer& renderer = Renderer::getInstance();
    renderer.addTriangles(0, nullptr, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, corners, 3, bad, 3);
    renderer.addTriangles(0, nullptr, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, corners, 3, good, 3);
    const Image screen = renderScreen();
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 5, 5), kGreen));     // below the diagonal
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 60, 44), kBlack));   // above it
    EXPECT_EQ(renderer.getStats().drawCalls, 1);
}

class RendererBatching : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        for (int i = 0; i < 4; ++i)
            textures.push_back(solidTexture(Color4B(uint8_t(60 * i), 100, 200, 255)));
    }
    std::vector<RefPtr<Texture>> textures;
};

TEST_F(RendererBatching, DrawCallsFollowStateChanges)
{
    struct Case {
        const char* name;
        int quads;
        // Texture index, blend choice and place of quad i.
        int (*textureOf)(int);
        bool (*additiveOf)(int);
        Rect (*placeOf)(int);
        int expectedDrawCalls;
    };
    const auto none = [](int) { return false; };
    const auto scattered = [](int i) { return Rect(float(i % 60), float(i % 40), 4, 4); };
    const auto onOneSpot = [](int) { return Rect(10, 10, 4, 4); };
    // A row of cells that never touch (a strip of buttons): any order of drawing gives the same
    // picture.
    const auto apart = [](int i) { return Rect(float(i) * 6.0f, 0, 4, 4); };
    const Case cases[] = {
        {"one texture", 1000, [](int) { return 0; }, none, scattered, 1},
        {"four textures alternating on one spot", 1000, [](int i) { return i % 4; }, none, onOneSpot, 1000},
        {"four textures alternating, apart", 1000, [](int i) { return i % 4; }, none, apart, 4},
        {"four textures in runs", 1000, [](int i) { return i / 250; }, none, scattered, 4},
        {"blend change every 100", 1000, [](int) { return 0; }, [](int i) { return (i / 100) % 2 == 1; }, scattered,
         10},
        {"more quads than 16-bit indices reach", 20000, [](int) { return 0; }, none, scattered, 2},
    };
    Renderer& renderer = Renderer::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer.beginFrame();
        for (int i = 0; i < c.quads; ++i) {
            const Quad quad = makeQuad(c.placeOf(i), Color4B(255, 255, 255, 255));
            const BlendFunc blend = c.additiveOf(i) ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_PREMULTIPLIED;
            renderer.addQuads(0, textures[size_t(c.textureOf(i))].get(), nullptr, blend, &quad, 1);
        }
        renderer.render();
        EXPECT_EQ(renderer.getStats().drawCalls, c.expectedDrawCalls);
        EXPECT_EQ(renderer.getStats().quads, c.quads);
        EXPECT_EQ(renderer.getStats().bufferUploads, 2);
    }
}

// Draws of one picture are gathered across others only where nothing they pass over overlaps
// them: a chain of overlapping squares of two pictures shows each overlap in the later one.
TEST_F(RendererBatching, GatheredDrawsKeepWhatIsOnTop)
{
    Renderer& renderer = Renderer::getInstance();
    renderer.beginFrame();
    renderer.clear(Color4F(0, 0, 0, 1));
    // Squares 0..5, each 10 wide, 6 apart: square i covers x 6i .. 6i+10 and overlaps i+1.
    for (int i = 0; i < 6; ++i) {
        const Quad quad = makeQuad(Rect(float(6 * i), 0, 10, 10), Color4B(255, 255, 255, 255));
        renderer.addQuads(0, textures[size_t(i % 2) * 3].get(), nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1);
    }
    // A square of picture 0 far away joins the first batch.
    const Quad far = makeQuad(Rect(50, 30, 10, 10), Color4B(255, 255, 255, 255));
    renderer.addQuads(0, textures[0].get(), nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &far, 1);
    renderer.render();
    const Image screen = renderer.readScreen();
    const Color4B first(0, 100, 200, 255), second(180, 100, 200, 255);
    for (int i = 0; i + 1 < 6; ++i) {
        // Inside the overlap of squares i and i+1 the later square shows.
        const Color4B shown = pixelAtDesign(screen, float(6 * i + 8), 5);
        EXPECT_TRUE(colorNear(shown, (i + 1) % 2 == 0 ? first : second)) << "overlap " << i;
    }
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 55, 35), first));
    EXPECT_EQ(renderer.getStats().drawCalls, 6);
}

TEST_F(RendererBatching, ScissorAndCustomCommandsBreakABatch)
{
    Renderer& renderer = Renderer::getInstance();
    addRect(Rect(0, 0, 4, 4), kRed, 0, textures[0].get());
    renderer.addCustom(0, [] {});
    addRect(Rect(4, 0, 4, 4), kRed, 0, textures[0].get());
    renderer.pushScissor(0, Rect(0, 0, 64, 48));
    addRect(Rect(8, 0, 4, 4), kRed, 0, textures[0].get());
    renderer.popScissor(0);
    renderer.render();
    EXPECT_EQ(renderer.getStats().drawCalls, 3);
    EXPECT_EQ(renderer.getStats().commands, 6);
}

TEST_F(RendererDraw, BlendEquationSetByACustomCommandHoldsUntilReset)
{
    // Over grey: reverse subtract takes the quad's colour away, the add that follows puts it on.
    Renderer& renderer = Renderer::getInstance();
    const BlendFunc oneOne{0x0001, 0x0001};
    renderer.addCustom(0, [&] { renderer.setBlendEquation(BlendEquation::ReverseSubtract); });
    addRect(Rect(0, 0, 32, 48), Color4B(64, 0, 0, 0), 0, nullptr, oneOne);
    renderer.addCustom(0, [&] { renderer.setBlendEquation(BlendEquation::Add); });
    addRect(Rect(32, 0, 32, 48), Color4B(64, 0, 0, 0), 0, nullptr, oneOne);
    const Image screen = renderScreen({128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1});
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 10, 10), Color4B(64, 128, 128, 255)));
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 50, 10), Color4B(192, 128, 128, 255)));
}
