// The shader files compile and link with the engine's vertex program, keep the uniforms the
// sprites set, and do what the sprites rely on when drawn.

#include <gtest/gtest.h>
#include <GLES2/gl2.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "content/media/ColorMatrix.h"
#include "content/media/MediaAssets.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Image.h"
#include "engine/base/Ref.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Program.h"
#include "engine/render/Texture.h"

namespace {

using engine::Color4B;

// Two pixels side by side are enough to see left and right apart, and draw() returns just these
// two.
constexpr int kScreenW = 2;
constexpr int kScreenH = 1;

// One context serves the whole suite through the static pointer, since it is created before the
// first test and reset after the last. Each test makes it current again, and TearDown empties the
// autorelease pool while that context is still there. Programs and textures therefore must not be
// kept in statics that outlive a test.
class ShaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_context = engine::HeadlessContext::create(kScreenW, kScreenH); }
    static void TearDownTestSuite() { s_context.reset(); }

    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running, so the bodies and draw() may
        // use s_context without a check.
        if (!s_context)
            GTEST_SKIP() << "no headless GLES2 context on this machine";
        s_context->makeCurrent();
    }

    // An empty vertexFile selects the engine's own vertex program. A source that cannot be read
    // gives a null pointer, so callers assert the result before drawing with it.
    static engine::RefPtr<engine::Program> build(const std::string& fragmentFile,
                                                 const std::string& vertexFile = "")
    {
        const std::string fragment = mediatest::readAssetText(fragmentFile);
        const std::string vertex =
            vertexFile.empty() ? engine::Program::standardVertexSource() : mediatest::readAssetText(vertexFile);
        if (fragment.empty() || vertex.empty())
            return nullptr;
        return engine::RefPtr<engine::Program>(engine::Program::createWithSources(vertex, fragment, vertexFile, fragmentFile));
    }

    static engine::RefPtr<engine::Texture> texture(const std::vector<Color4B>& row)
    {
        // The picture is one texel high, so the vertical texture coordinate has no influence on
        // what a test sees.
        engine::Image image(int(row.size()), 1);
        for (size_t x = 0; x < row.size(); ++x)
            image.set(int(x), 0, row[x]);
        engine::RefPtr<engine::Texture> tex(engine::Texture::createWithImage(image));
        // A failed creation is handed on as null for the caller to assert.
        if (tex)
            tex->setAliasTexParameters();
        return tex;
    }

    // Fills the screen with one quad through the program (texture coordinates 0..1 across it,
    // white vertex colour) and reads the two pixels back, left first.
    static std::vector<Color4B> draw(engine::Program& program, const engine::Texture& sprite)
    {
        // The positions below are already clip coordinates from -1 to 1, so the projection must
        // leave them unchanged.
        static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // The strip runs bottom left, bottom right, top left, top right, and the texture
        // coordinates below follow the same order. The two pixel centres get the horizontal
        // coordinates 0.25 and 0.75, the middles of the two texels in a row of two, so each pixel
        // shows one texel.
        const float positions[] = {-1, -1, 0, 1, 1, -1, 0, 1, -1, 1, 0, 1, 1, 1, 0, 1};
        const float colors[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        const float coords[] = {0, 1, 1, 1, 0, 0, 1, 0};
        glBindFramebuffer(GL_FRAMEBUFFER, s_context->getFramebuffer());
        glViewport(0, 0, kScreenW, kScreenH);
        // With blending off the shader's output, alpha included, is stored as it is. A transparent
        // result can then be read back as four zeros instead of being mixed with the background.
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        program.use();
        program.setUniformMatrix4("u_projection", identity);
        // The sprite takes texture unit 0 on every draw. A test that needs a second texture sets
        // it on unit 1, where this call does not replace it.
        program.setUniformTexture("u_texture", 0, &sprite);
        // With no buffer bound, the last argument of glVertexAttribPointer is an address in client
        // memory; otherwise it would be read as an offset into the bound buffer. The three arrays
        // must stay alive until glDrawArrays has run.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableVertexAttribArray(engine::Program::kAttributePosition);
        glEnableVertexAttribArray(engine::Program::kAttributeColor);
        glEnableVertexAttribArray(engine::Program::kAttributeTexCoord);
        glVertexAttribPointer(engine::Program::kAttributePosition, 4, GL_FLOAT, GL_FALSE, 0, positions);
        glVertexAttribPointer(engine::Program::kAttributeColor, 4, GL_FLOAT, GL_FALSE, 0, colors);
        glVertexAttribPointer(engine::Program::kAttributeTexCoord, 2, GL_FLOAT, GL_FALSE, 0, coords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        const engine::Image screen = s_context->readScreen();
        return {screen.at(0, 0), screen.at(1, 0)};
    }

    // Textures and programs made by a test go with its frame, while the context still exists.
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }

    static std::unique_ptr<engine::HeadlessContext> s_context;
};

std::unique_ptr<engine::HeadlessContext> ShaderTest::s_context;

::testing::AssertionResult near(const Color4B& actual, int r, int g, int b, int a = 255, int tolerance = 3)
{
    // The expected values are ints, so a difference can go below zero and its sign is dropped only
    // in the comparison.
    const int diff[4] = {actual.r - r, actual.g - g, actual.b - b, actual.a - a};
    // Each channel is judged by itself and the limit is included: with tolerance 3 and 215 wanted,
    // 212 passes and 211 fails. The tolerance leaves room for rounding to 8 bits in the shader's
    // result.
    for (int d : diff)
        if (std::abs(d) > tolerance)
            return ::testing::AssertionFailure() << "got (" << int(actual.r) << "," << int(actual.g) << ","
                                                 << int(actual.b) << "," << int(actual.a) << ") wanted (" << r
                                                 << "," << g << "," << b << "," << a << ")";
    return ::testing::AssertionSuccess();
}

struct ShaderCase {
    const char* fragment;
    const char* vertex; // "" for the engine's standard vertex program
    std::vector<const char*> uniforms;
};

TEST_F(ShaderTest, EveryFileLinksAndKeepsTheUniformsItsSpriteSets)
{
    const ShaderCase cases[] = {
        {"shader/hsv.fsh", "", {"u_mix_hsv", "u_texture"}},
        {"shader/hslColor.fsh", "", {"u_mask", "u_flippedX", "uH", "uS", "uL", "u_texture"}},
        {"shader/HSLChange4.fsh", "", {"s_scale", "l_scale", "c_mask", "u_texture"}},
        {"shader/hueChange.fsh", "shader/hueChange.vsh", {"u_hue", "u_alpha", "u_texture", "u_projection"}},
    };
    for (const ShaderCase& c : cases) {
        SCOPED_TRACE(c.fragment);
        const auto program = build(c.fragment, c.vertex);
        ASSERT_TRUE(program) << "does not compile or link (see the log above)";
        // The linker drops a uniform that does not contribute to the output, and its location is
        // then -1. OpenGL ignores values set at -1 without an error, so a sprite's setting would
        // silently have no effect.
        for (const char* uniform : c.uniforms)
            EXPECT_NE(program->getUniformLocation(uniform), -1) << uniform << " is not an active uniform";
    }
}

TEST_F(ShaderTest, DyeMatrixFromTheTableRecoloursBaseHair)
{
    const auto program = build("shader/hsv.fsh");
    ASSERT_TRUE(program);
    // The left texel has the colour hair is drawn in, the right one is fully transparent, so one
    // draw checks both the recolouring and the empty area around the hair.
    const auto hair = texture({{mediatest::kBaseR, mediatest::kBaseG, mediatest::kBaseB, 255}, {0, 0, 0, 0}});
    ASSERT_TRUE(hair);
    const auto table = mediatest::readHsvTable(mediatest::readAssetText("game/json/hsv.json"));
    ASSERT_FALSE(table.empty()) << "game/json/hsv.json is missing or empty";
    for (const mediatest::ShaderDye& dye : mediatest::kShaderDyes) {
        const auto found = table.find(dye.key);
        if (found == table.end())
            continue; // reported by the table's own test
        const mediatest::Hsv& hsv = found->second;
        // The array is kept in a local because the next call reads through its data() pointer. One
        // program serves all dyes, so the matrix has to be set again in each round before drawing.
        const auto stored = mediatest::dyeMatrix(hsv.h, hsv.s, hsv.v).stored();
        program->setUniformMatrix3("u_mix_hsv", stored.data()); // row by row, not transposed
        const auto pixels = draw(*program, *hair);
        EXPECT_TRUE(near(pixels[0], dye.r, dye.g, dye.b, 255, 6)) << dye.key;
        EXPECT_TRUE(near(pixels[1], 0, 0, 0, 0)) << "a transparent texel stays transparent";
    }
}

TEST_F(ShaderTest, PatternColoursHairAndFollowsTheMirror)
{
    const auto program = build("shader/hslColor.fsh");
    ASSERT_TRUE(program);
    const Color4B base{mediatest::kBaseR, mediatest::kBaseG, mediatest::kBaseB, 255};
    // Both hair texels are alike, so a difference between the two result pixels can come only from
    // the pattern.
    const auto hair = texture({base, base});
    const auto pattern = texture({{220, 30, 30, 255}, {30, 30, 220, 255}});
    const auto clear = texture({{0, 0, 0, 0}, {0, 0, 0, 0}});
    ASSERT_TRUE(hair && pattern && clear);
    // With these three at 0 the pattern's colours are expected back unshifted, within the wider
    // tolerance of 8.
    program->setUniform("uH", 0.0f);
    program->setUniform("uS", 0.0f);
    program->setUniform("uL", 0.0f);

    program->setUniformTexture("u_mask", 1, pattern.get());
    program->setUniform("u_flippedX", 0);
    auto pixels = draw(*program, *hair);
    EXPECT_TRUE(near(pixels[0], 220, 30, 30, 255, 8));
    EXPECT_TRUE(near(pixels[1], 30, 30, 220, 255, 8));

    // Only the flag changes and the mask stays set from before. Red and blue must trade places
    // while the hair quad itself is drawn as in the first pass.
    program->setUniform("u_flippedX", 1);
    pixels = draw(*program, *hair);
    EXPECT_TRUE(near(pixels[0], 30, 30, 220, 255, 8)) << "mirrored hair samples the pattern mirrored";
    EXPECT_TRUE(near(pixels[1], 220, 30, 30, 255, 8));

    // The flag stays at 1 from the step before, which makes no difference here because both texels
    // of the clear pattern and of the hair are equal.
    program->setUniformTexture("u_mask", 1, clear.get());
    pixels = draw(*program, *hair);
    EXPECT_TRUE(near(pixels[0], base.r, base.g, base.b)) << "no pattern leaves the hair as drawn";
}

TEST_F(ShaderTest, PenHueTurnsTheStampAndScalesItsAlpha)
{
    const auto program = build("shader/hueChange.fsh", "shader/hueChange.vsh");
    ASSERT_TRUE(program);
    const auto stamp = texture({{255, 0, 0, 255}, {255, 0, 0, 255}});
    ASSERT_TRUE(stamp);
    const float alpha = 0.5f;
    // A third of a full turn, 120 degrees, is the distance between two primary colours on the hue
    // circle, so pure red has to change clearly.
    mediatest::Mat3 m = mediatest::penHueMatrix(float(2.0 * std::numbers::pi / 3.0));
    std::array<float, 9> stored = m.stored();
    // The alpha is multiplied into the matrix as well as passed as u_alpha, so that the colour
    // shrinks together with the opacity, as premultiplied colour needs.
    for (float& v : stored)
        v *= alpha;
    program->setUniformMatrix3("u_hue", stored.data());
    program->setUniform("u_alpha", alpha);
    // The expected value puts the factor on the input instead: the unscaled matrix applied to red
    // 127.5. For a matrix product it does not matter which side carries the 0.5.
    const auto out = m.apply({255.0f * alpha, 0.0f, 0.0f});
    const auto pixels = draw(*program, *stamp);
    // Alpha 0.5 of 255 is 127.5, hence 128. The channels are rounded rather than cut off before
    // they are compared.
    EXPECT_TRUE(near(pixels[0], int(std::lround(out[0])), int(std::lround(out[1])), int(std::lround(out[2])), 128));
}

TEST_F(ShaderTest, RecolourTakesHueFromTheMaskColour)
{
    const auto program = build("shader/HSLChange4.fsh");
    ASSERT_TRUE(program);
    const auto picture = texture({{255, 0, 0, 255}, {128, 128, 128, 255}});
    ASSERT_TRUE(picture);
    program->setUniform("s_scale", 1.0f);
    // Halving twice would leave a lightness of 0.25; the factor 2 brings it back to 0.5, the
    // lightness of a pure colour. The grey texel keeps its 128 for the same reason, since 0.5 x 2
    // is 1.
    program->setUniform("l_scale", 2.0f);
    program->setUniform("c_mask", 0.0f, 0.0f, 1.0f);
    const auto pixels = draw(*program, *picture);
    EXPECT_TRUE(near(pixels[0], 0, 0, 255)) << "full saturation and lightness 0.5 x 0.5 x 2 give the mask's blue";
    EXPECT_TRUE(near(pixels[1], 128, 128, 128)) << "a grey picture has no saturation to give";
}

} // namespace
