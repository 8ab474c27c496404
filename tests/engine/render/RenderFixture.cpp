/*
 * Gives the render tests one GL context, created on first use and shared by the whole run, with
 * helpers that build quads and compare colours. SetUp points the renderer at that context's
 * framebuffer and begins a frame, the test queues its drawing, and renderScreen clears, runs the
 * queue and reads the pixels back. Design space has y up while pictures hold their top row first,
 * so pixelAtDesign turns y over.
 */
#include "RenderFixture.h"

#include <cstdlib>
#include <sstream>

using namespace engine;

namespace rendertest {

namespace {
std::unique_ptr<HeadlessContext> g_context;
}

HeadlessContext& context()
{
    if (!g_context) {
        g_context = HeadlessContext::create(kScreenW, kScreenH);
        if (!g_context) {
            std::fprintf(stderr, "no headless GL context on this machine\n");
            std::abort();
        }
        // Runs once, and only after the context exists, because the renderer needs it for its GL
        // work. A failure ends the whole run, as no render test could work without it.
        if (!Renderer::getInstance().init())
            std::abort();
    }
    return *g_context;
}

void RenderTest::SetUp()
{
    HeadlessContext& ctx = context();
    // Set again for each test, because a test may have left another size or viewport behind.
    Renderer::getInstance().setScreen(ctx.getFramebuffer(), ctx.getWidth(), ctx.getHeight(),
                                      Rect(0, 0, float(kScreenW), float(kScreenH)));
    Renderer::getInstance().beginFrame();
}

void RenderTest::TearDown() { AutoreleasePool::getInstance().clear(); }

Image RenderTest::renderScreen(const Color4F& clear)
{
    Renderer& renderer = Renderer::getInstance();
    renderer.clear(clear);
    renderer.render();
    return context().readScreen();
}

Quad makeQuad(const Rect& rect, Color4B color)
{
    Quad quad;
    // The bottom corners have v = 1 and the top ones v = 0, so the first row of a texture appears
    // at the top of the rectangle.
    quad.bl = {{rect.getMinX(), rect.getMinY()}, color, {0, 1}};
    quad.br = {{rect.getMaxX(), rect.getMinY()}, color, {1, 1}};
    quad.tl = {{rect.getMinX(), rect.getMaxY()}, color, {0, 0}};
    quad.tr = {{rect.getMaxX(), rect.getMaxY()}, color, {1, 0}};
    return quad;
}

// On the 48-row screen, y = 0 is row 47 and y = 47 is row 0.
Color4B pixelAtDesign(const Image& image, int x, int y) { return image.at(x, image.height - 1 - y); }

} // namespace rendertest

::testing::AssertionResult colorNear(const Color4B& actual, const Color4B& expected, int tolerance)
{
    const auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) &&
        near(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    std::ostringstream text;
    text << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << "," << int(actual.a)
         << ") expected (" << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ","
         << int(expected.a) << ")";
    return ::testing::AssertionFailure() << text.str();
}
