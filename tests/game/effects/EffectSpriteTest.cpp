// The effect sprites' maths on read-back pixels: each blend mode against hand-computed
// results, the fixed-colour recolouring, the blurs of one bright pixel, the mask rules, and
// the shared program cache.

#include <functional>
#include <string>

#include "game/effects/EffectSupport.h"
#include "engine/render/Program.h"
#include "game/toolkit/TGEffectProgramCache.h"
#include "game/toolkit/TGSpriteShaderEffects.h"
#include "game/toolkit/TGSpriteShaderGray.h"

using engine::Color4B;
using effecttest::drawn;
using effecttest::near;
using effecttest::picture;

namespace {

class EffectSpriteTest : public ::testing::Test {
protected:
    void SetUp() override { effecttest::ensureGl(); }
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }

    // The effect sprite over the picture with the mask, centred in the target.
    template <typename Effect>
    static Color4B blendCentre(Color4B pictureColour, Color4B maskColour)
    {
        // The name holds the kind and the colour, so each colour has a cache entry of its own and
        // no case draws the pixels of another.
        engine::Texture* texture = picture(key("t", pictureColour), pictureColour);
        Effect* sprite = Effect::createWithTexture(texture);
        EXPECT_NE(sprite, nullptr);
        // The ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded above and a default colour returned to keep the null from being used.
        if (!sprite)
            return {};
        sprite->setMaskTexture(picture(key("m", maskColour), maskColour));
        // The picture is as large as the target, so centred it covers the whole of it, and the
        // pixel read in the middle is far from any edge.
        sprite->setPosition(effecttest::kSide / 2.0f, effecttest::kSide / 2.0f);
        return drawn(sprite).at(effecttest::kSide / 2, effecttest::kSide / 2);
    }

    // For example key("t", {0, 128, 128, 255}) gives "effects/t0_128_128_255.png". No file of that
    // name is needed, since picture() fills the cache entry.
    static std::string key(const char* kind, Color4B c)
    {
        return std::string("effects/") + kind + std::to_string(c.r) + "_" + std::to_string(c.g) + "_" +
               std::to_string(c.b) + "_" + std::to_string(c.a) + ".png";
    }
};

// One blend mode with a flat picture and a flat mask. The function is blendCentre for the effect
// class under test, so one loop can run sprites of different types.
struct BlendCase {
    const char* name;
    std::function<Color4B(Color4B, Color4B)> blend;
    Color4B picture;
    Color4B mask;
    Color4B expected;
};

TEST_F(EffectSpriteTest, BlendModesGiveTheHandComputedColours)
{
    using T = EffectSpriteTest;
    // Worked for the rows without a note: screen of 128 and 128 is 255 - 127 x 127 / 255 = 192,
    // and multiply of 200 and 128 is 200 x 128 / 255 = 100. In the overlay row the picture's
    // channel picks the branch: 64 with 64 gives 2 x 64 x 64 / 255 = 32, while 192 with 64 gives
    // 255 - 2 x 63 x 191 / 255, about 160. For "color", lightness 0.4 at full saturation puts red
    // at 0.8, which is 204.
    const BlendCase cases[] = {
        // Red's hue on a blue-green of saturation 1 and lightness 0.25.
        {"hue", &T::blendCentre<TGSpriteShaderHue>, {0, 128, 128, 255}, {255, 0, 0, 255}, {128, 0, 0, 255}},
        // A grey mask takes the saturation away; the lightness stays 0.25.
        {"saturation", &T::blendCentre<TGSpriteShaderSaturation>, {0, 128, 128, 255}, {128, 128, 128, 255},
         {64, 64, 64, 255}},
        // Red's hue and saturation on a grey of lightness 0.4.
        {"color", &T::blendCentre<TGSpriteShaderColor>, {102, 102, 102, 255}, {255, 0, 0, 255}, {204, 0, 0, 255}},
        // Red with the lightness 0.2 of a dark grey mask.
        {"luminosity", &T::blendCentre<TGSpriteShaderLuminosity>, {255, 0, 0, 255}, {51, 51, 51, 255},
         {102, 0, 0, 255}},
        {"screen", &T::blendCentre<TGSpriteShaderScreen>, {128, 0, 255, 255}, {128, 128, 0, 255},
         {192, 128, 255, 255}},
        {"multiply by white", &T::blendCentre<TGSpriteShaderMultiply>, {200, 100, 50, 255}, {255, 255, 255, 255},
         {200, 100, 50, 255}},
        {"multiply", &T::blendCentre<TGSpriteShaderMultiply>, {200, 100, 50, 255}, {128, 255, 0, 255},
         {100, 100, 0, 255}},
        // Below one half the product doubles, above it the screen doubles.
        {"overlay", &T::blendCentre<TGSpriteShaderOverlay>, {64, 192, 128, 255}, {64, 64, 255, 255},
         {32, 160, 255, 255}},
        // A fully transparent mask pixel leaves the picture as it is.
        {"hue, transparent mask", &T::blendCentre<TGSpriteShaderHue>, {0, 128, 128, 255}, {255, 0, 0, 0},
         {0, 128, 128, 255}},
        {"color, transparent mask", &T::blendCentre<TGSpriteShaderColor>, {102, 102, 102, 255}, {255, 0, 0, 0},
         {102, 102, 102, 255}},
        // ... and a fully transparent picture stays transparent.
        {"luminosity, transparent picture", &T::blendCentre<TGSpriteShaderLuminosity>, {0, 0, 0, 0},
         {255, 255, 255, 255}, {0, 0, 0, 0}},
    };
    // The default tolerance of 2 per channel takes up the rounding to bytes in the pictures, the
    // shader's result and the target.
    for (const BlendCase& c : cases)
        EXPECT_TRUE(near(c.blend(c.picture, c.mask), c.expected)) << c.name;
}

TEST_F(EffectSpriteTest, VertexColourMultipliesTheResult)
{
    auto* sprite = TGSpriteShaderMultiply::createWithTexture(picture("effects/vc.png", {200, 100, 50, 255}));
    ASSERT_NE(sprite, nullptr);
    // White is neutral for multiply, so a change in the pixel can come from the sprite's colour
    // alone.
    sprite->setMaskTexture(picture("effects/vcmask.png", {255, 255, 255, 255}));
    // Red is scaled by 128 / 255, which takes 200 to 100; green and blue are scaled by one and
    // keep 100 and 50.
    sprite->setColor(engine::Color3B(128, 255, 255));
    sprite->setPosition(8, 8);
    EXPECT_TRUE(near(drawn(sprite).at(8, 8), {100, 100, 50, 255}));
}

// The two scales are set on the sprite before drawing; the picture and the mask colour are the
// same for all rows.
struct RecolourCase {
    const char* name;
    float saturationScale;
    float luminosityScale;
    Color4B expected;
};

TEST_F(EffectSpriteTest, FixedColourRecolouringScalesSaturationAndLightness)
{
    // The picture: saturation 1, lightness 0.25. The colour: red, lightness 0.5.
    const RecolourCase cases[] = {
        {"defaults", 1.0f, 1.0f, {64, 0, 0, 255}},
        {"twice as light", 1.0f, 2.0f, {128, 0, 0, 255}},
        {"no saturation", 0.0f, 2.0f, {32 * 2, 32 * 2, 32 * 2, 255}},
    };
    engine::Texture* texture = picture("effects/recolour.png", {0, 128, 128, 255});
    for (const RecolourCase& c : cases) {
        auto* sprite = TGSpriteShaderColorHSL::createWithTexture(texture);
        ASSERT_NE(sprite, nullptr);
        sprite->setMaskColor(engine::Color3B(255, 0, 0));
        sprite->setSaturationScale(c.saturationScale);
        sprite->setLuminosityScale(c.luminosityScale);
        sprite->setPosition(8, 8);
        EXPECT_TRUE(near(drawn(sprite).at(8, 8), c.expected)) << c.name;
    }
}

// No mask colour is set here. The black result shows the default: its lightness of 0 takes the
// picture's lightness to 0 whatever the scales are, and the picture's alpha stays.
TEST_F(EffectSpriteTest, RecolouringDefaultsToBlackAtUnitScales)
{
    auto* sprite = TGSpriteShaderColorHSL::createWithTexture(picture("effects/recolour.png", {0, 128, 128, 255}));
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(sprite->getSaturationScale(), 1.0f);
    EXPECT_FLOAT_EQ(sprite->getLuminosityScale(), 1.0f);
    sprite->setPosition(8, 8);
    EXPECT_TRUE(near(drawn(sprite).at(8, 8), {0, 0, 0, 255}));
}

// A 9 x 9 black picture with one white pixel in the middle.
engine::Image brightPixel()
{
    // The black is opaque, so the blur mixes brightness alone and the alpha stays 255 everywhere.
    engine::Image image(9, 9, Color4B(0, 0, 0, 255));
    image.set(4, 4, Color4B(255, 255, 255, 255));
    return image;
}

TEST_F(EffectSpriteTest, BlurOfOneBrightPixelSpreadsByTheWeights)
{
    // Radius 2 with 2 samples: offsets -1, 0, 1 texel weighted 1, 2, 1 on each axis (16 in all).
    auto* blur = TGSpriteShaderBlur::createWithTexture(picture("effects/bright.png", brightPixel()));
    ASSERT_NE(blur, nullptr);
    // Both values differ from the defaults of 5 and 3, so the weights below also show that the
    // setters reach the shader.
    blur->setBlurRadius(2.0f);
    blur->setBlurSampleNum(2.0f);
    // The middle of a 9 x 9 target: texels and pixels then match one to one, and the bright texel
    // lands on pixel (4, 4).
    blur->setPosition(4.5f, 4.5f);
    const engine::Image out = drawn(blur, {0, 0, 0, 1}, 9, 9);
    const auto grey = [](uint8_t v) { return Color4B(v, v, v, 255); };
    // The weights of the two axes multiply. The middle gets 2 x 2 of 16, a quarter of 255, which
    // is 64.
    EXPECT_TRUE(near(out.at(4, 4), grey(64)));
    // Beside the middle the weight is 1 x 2 of 16, which gives 32.
    for (const auto& [x, y] : {std::pair{3, 4}, {5, 4}, {4, 3}, {4, 5}})
        EXPECT_TRUE(near(out.at(x, y), grey(32))) << x << "," << y;
    // On the diagonal it is 1 x 1 of 16, which gives 16.
    for (const auto& [x, y] : {std::pair{3, 3}, {5, 5}, {3, 5}, {5, 3}})
        EXPECT_TRUE(near(out.at(x, y), grey(16))) << x << "," << y;
    // Two texels away the bright pixel is out of reach of the offsets -1 to 1, so these stay
    // black.
    for (const auto& [x, y] : {std::pair{2, 4}, {6, 4}, {4, 2}, {4, 6}})
        EXPECT_TRUE(near(out.at(x, y), grey(0))) << x << "," << y;
}

TEST_F(EffectSpriteTest, QuickBlurIsTheBlurAtItsDefaultsAndSymmetric)
{
    engine::Texture* texture = picture("effects/bright.png", brightPixel());
    auto* blur = TGSpriteShaderBlur::createWithTexture(texture);
    auto* quick = TGSpriteShaderBlurQuick::createWithTexture(texture);
    ASSERT_NE(blur, nullptr);
    ASSERT_NE(quick, nullptr);
    // The defaults must be read before drawing is compared: the blur gets no setter call here, so
    // these are the values that the quick variant has to match.
    EXPECT_FLOAT_EQ(blur->getBlurRadius(), 5.0f);
    EXPECT_FLOAT_EQ(blur->getBlurSampleNum(), 3.0f);
    blur->setPosition(4.5f, 4.5f);
    quick->setPosition(4.5f, 4.5f);
    const engine::Image a = drawn(blur, {0, 0, 0, 1}, 9, 9);
    const engine::Image b = drawn(quick, {0, 0, 0, 1}, 9, 9);
    // Comparing with the quick blur would also pass if both drew the picture unchanged or all
    // black. These two checks show that light did reach the diagonal neighbour and falls off from
    // the middle.
    EXPECT_GT(a.at(4, 4).r, a.at(3, 3).r);
    EXPECT_GT(a.at(3, 3).r, 0);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            // The quick blur may differ by the usual 2, while the mirrored pixels below come from
            // one drawing and are held to 1.
            EXPECT_TRUE(near(a.at(x, y), b.at(x, y))) << x << "," << y;
            // 8 - x mirrors the columns about the bright one: 0 pairs with 8, and 4 with itself.
            EXPECT_TRUE(near(a.at(x, y), a.at(8 - x, y), 1)) << x << "," << y;
            EXPECT_TRUE(near(a.at(x, y), a.at(x, 8 - y), 1)) << x << "," << y;
        }
}

// What is passed to the two setters and what the getters must give back afterwards.
struct BlurSetting {
    float radius;
    float samples;
    float expectedRadius;
    float expectedSamples;
};

TEST_F(EffectSpriteTest, BadBlurRadiusAndSampleCountsAreIgnored)
{
    // A radius must be above 0 and a sample count above 1. The first row sits exactly on both
    // limits and is refused; the last lies just above the sample limit and is taken.
    const BlurSetting cases[] = {
        {0.0f, 1.0f, 5.0f, 3.0f}, {-2.0f, 0.5f, 5.0f, 3.0f}, {-0.1f, -4.0f, 5.0f, 3.0f}, {1.5f, 1.01f, 1.5f, 1.01f}};
    for (const BlurSetting& c : cases) {
        // A new sprite for each row, so a refused value shows as the default and not as something
        // left by the row before.
        auto* blur = TGSpriteShaderBlur::createWithTexture(picture("effects/bright.png", brightPixel()));
        ASSERT_NE(blur, nullptr);
        blur->setBlurRadius(c.radius);
        blur->setBlurSampleNum(c.samples);
        EXPECT_FLOAT_EQ(blur->getBlurRadius(), c.expectedRadius) << c.radius;
        EXPECT_FLOAT_EQ(blur->getBlurSampleNum(), c.expectedSamples) << c.samples;
    }
}

TEST_F(EffectSpriteTest, SpritesOfOneEffectShareOneProgram)
{
    engine::Texture* texture = picture("effects/share.png", {10, 20, 30, 255});
    auto* first = TGSpriteShaderOverlay::createWithTexture(texture);
    auto* second = TGSpriteShaderOverlay::createWithTexture(texture);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Same pointer, not just an equal program: the second sprite takes what the first one put into
    // the cache.
    EXPECT_EQ(first->getProgram(), second->getProgram());
    // The cache is keyed by the effect's name, and the sprites' own program can be fetched by it.
    EXPECT_EQ(first->getProgram(), TGSpriteShader::getShader("overlay"));
    // Adding under a known name returns the cached program without looking at the source.
    EXPECT_EQ(TGSpriteShader::addShader("overlay", "not a program"), first->getProgram());
    // Looking up an unknown name gives null and does not create an entry.
    EXPECT_EQ(TGSpriteShader::getShader("never added"), nullptr);
    EXPECT_EQ(TGSpriteShader::addShader("broken", "void main() { this is not glsl }"), nullptr);
    // A source that fails to compile leaves nothing under its name, so a failed addShader is not
    // later mistaken for a cached program.
    EXPECT_EQ(TGSpriteShader::getShader("broken"), nullptr);
}

TEST_F(EffectSpriteTest, MaskUniformIsFoundOnlyWhereTheEffectHasOne)
{
    engine::Texture* texture = picture("effects/share.png", {10, 20, 30, 255});
    auto* hue = TGSpriteShaderHue::createWithTexture(texture);
    auto* recolour = TGSpriteShaderColorHSL::createWithTexture(texture);
    auto* blur = TGSpriteShaderBlur::createWithTexture(texture);
    ASSERT_TRUE(hue && recolour && blur);
    // GL gives -1 for a uniform that a program does not have. Hue blends with a mask texture,
    // while the recolouring takes a plain colour and the blur neither.
    EXPECT_NE(hue->getMaskUniformLocation(), -1);
    EXPECT_EQ(recolour->getMaskUniformLocation(), -1);
    EXPECT_EQ(blur->getMaskUniformLocation(), -1);
}

TEST_F(EffectSpriteTest, SpriteWithoutMaskNeverSeesAnotherSpritesMask)
{
    // Both multiply sprites share a program; the first binds a black mask.
    engine::Texture* white = picture("effects/white.png", {255, 255, 255, 255});
    auto* masked = TGSpriteShaderMultiply::createWithTexture(white);
    auto* plain = TGSpriteShaderMultiply::createWithTexture(white);
    ASSERT_TRUE(masked && plain);
    // Black makes any leak visible: a sprite that multiplies by this mask turns black.
    masked->setMaskTexture(picture("effects/black.png", {0, 0, 0, 255}));
    engine::Node* root = engine::Node::create();
    masked->setPosition(8, 8);
    // Half of 16 pixels, covering 4 to 12 on both axes; the plain sprite at a quarter covers 6 to
    // 10. Pixel (5, 5) thus belongs to the masked sprite alone, and (8, 8) shows the plain one on
    // top.
    masked->setScale(0.5f);
    plain->setPosition(8, 8);
    plain->setScale(0.25f);
    // The masked sprite has to be drawn first: its mask is then the last one bound when the plain
    // sprite uses the shared program.
    root->addChild(masked);
    root->addChild(plain);
    const engine::Image out = drawn(root);
    EXPECT_TRUE(near(out.at(5, 5), {0, 0, 0, 255}));         // the masked one
    EXPECT_TRUE(near(out.at(8, 8), {255, 255, 255, 255}));   // the plain one reads its own picture
    masked->setMaskTexture(nullptr);
    EXPECT_EQ(masked->getMaskTexture(), nullptr);
    // The same nodes are drawn again into a new target. With the mask taken away, the first sprite
    // shows its white picture as the plain one does.
    EXPECT_TRUE(near(drawn(root).at(5, 5), {255, 255, 255, 255}));
}

TEST_F(EffectSpriteTest, GraySpriteGreysItselfThroughTheCachedGreyProgram)
{
    auto* gray = TGSpriteShaderGray::createWithTexture(picture("effects/red.png", {255, 0, 0, 255}));
    ASSERT_NE(gray, nullptr);
    // The effect is on from creation, without a call to enable it.
    EXPECT_TRUE(gray->isGrayEnabled());
    EXPECT_EQ(gray->getProgram(), TGSpriteShaderGray::getShader());
    // The grey program sits in the shared cache under "gray", so the class's own accessor and a
    // lookup by name must agree.
    EXPECT_EQ(TGSpriteShader::getShader("gray"), TGSpriteShaderGray::getShader());
    gray->setPosition(8, 8);
    // Pure red weighs 0.299 in the usual luma formula: 255 x 0.299 = 76 in all three channels.
    EXPECT_TRUE(near(drawn(gray).at(8, 8), {76, 76, 76, 255}));
    EXPECT_EQ(TGSpriteShaderGray::create("effects/no such file.png"), nullptr);
}

} // namespace
