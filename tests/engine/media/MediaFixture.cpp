/*
 * Gives the media tests their common ground: a per-process folder that acts as the engine's
 * resource root, helpers that write files into it, and a test base that draws a node tree and
 * reads the pixels back. SetUp() calls scratch() first, so fonts and search path are in place
 * before a test builds nodes. drawRoot() then renders into the shared headless context and keeps
 * the result in picture, which at() and inkBounds() read; they show the latest drawn frame, not
 * later changes to the tree.
 */
#include "MediaFixture.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Files.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "support/HeadlessGl.h"

using namespace engine;
namespace fs = std::filesystem;

namespace mediatest {

namespace {

HeadlessContext& context()
{
    return testsupport::headlessGl(kScreenW, kScreenH);
}

// The generated asset tree's fonts when it is built, else the system's copies of the same
// DejaVu files that the content build takes them from.
fs::path fontSource(const char* name)
{
    if (const char* assets = std::getenv("FROSTLOCKS_ASSETS")) {
        const fs::path candidate = fs::path(assets) / "fonts" / name;
        if (fs::exists(candidate))
            return candidate;
    }
    return fs::path("/usr/share/fonts/truetype/dejavu") / name;
}

bool similar(Color4B a, Color4B b, int tolerance)
{
    // Alpha is left out of the comparison.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

} // namespace

const fs::path& scratch()
{
    static const fs::path folder = [] {
        const fs::path made = fs::temp_directory_path() / ("frostlocks-media-test-" + std::to_string(getpid()));
        // A folder left by an earlier process with the same id would make copy_file fail on the
        // existing fonts.
        fs::remove_all(made);
        fs::create_directories(made / "fonts");
        for (const char* font : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
            fs::copy_file(fontSource(font), made / "fonts" / font);
        Files::getInstance().setResourceRoot(made.string() + "/");
        Files::getInstance().setSearchPaths({""});
        // atexit takes a plain function pointer, so the lambda can capture nothing and builds the
        // path again from the process id.
        std::atexit([] { fs::remove_all(fs::temp_directory_path() / ("frostlocks-media-test-" + std::to_string(getpid()))); });
        return made;
    }();
    return folder;
}

void writeText(const std::string& relative, const std::string& text)
{
    const fs::path path = scratch() / relative;
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // cache is purged.
    std::ofstream(path, std::ios::binary) << text;
    Files::getInstance().purgeCachedEntries();
}

void writePng(const std::string& relative, const Image& image)
{
    const fs::path path = scratch() / relative;
    fs::create_directories(path.parent_path());
    // A failed assertion returns from this helper only; the calling test runs on.
    ASSERT_TRUE(ImageCodec::writeFile(image, path.string(), ImageFormat::Png));
    Files::getInstance().purgeCachedEntries();
}

void MediaTest::SetUp()
{
    scratch();
    HeadlessContext& ctx = context();
    Renderer::getInstance().setScreen(ctx.getFramebuffer(), kScreenW, kScreenH, Rect(0, 0, kScreenW, kScreenH));
    root = Node::create();
    // This reference keeps the root alive when drawRoot() empties the pool; TearDown() gives it
    // back.
    root->retain();
}

void MediaTest::TearDown()
{
    root->release();
    AutoreleasePool::getInstance().clear();
}

const Image& MediaTest::drawRoot()
{
    Renderer& renderer = Renderer::getInstance();
    renderer.beginFrame();
    renderer.clear(Color4F(0, 0, 0, 1));
    root->visit(renderer, AffineTransform::identity(), 0);
    renderer.render();
    picture = context().readScreen();
    AutoreleasePool::getInstance().clear(); // as every frame ends
    return picture;
}

// Image rows run downwards, so with a height of 160, y = 0 reads row 159.
Color4B MediaTest::at(int x, int y) const { return picture.at(x, picture.height - 1 - y); }

Rect MediaTest::inkBounds(Color4B color, int tolerance) const
{
    // The minima start past the picture and the maxima at -1, so the first match sets all four,
    // and maxX stays -1 only without a match.
    int minX = picture.width, minY = picture.height, maxX = -1, maxY = -1;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (similar(at(x, y), color, tolerance)) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    if (maxX < 0)
        return Rect();
    // Both ends are inclusive: matches from x = 10 to x = 12 give a width of 3.
    return Rect(float(minX), float(minY), float(maxX - minX + 1), float(maxY - minY + 1));
}

::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance)
{
    const auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
                                         << ") expected (" << int(expected.r) << "," << int(expected.g) << ","
                                         << int(expected.b) << ")";
}

} // namespace mediatest
