// The two colour sprites and their shaders through a real GL context: the dye matrix's upload
// convention, identity, grey, each dye of the table on the hair's main tone, and the pattern
// blend with its mirroring.
#include <gtest/gtest.h>

#include <map>

#include "engine/render/ImageCodec.h"
#include "engine/render/Program.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "game/data/ItemTemplate.h"
#include "game/salon/HSVColorMatrix.h"
#include "game/salon/HSLSprite.h"
#include "game/salon/HSVSingle.h"
#include "game/salon/HSVSprite.h"
#include "game/salon/SalonShaders.h"
#include "game/salon/SalonStage.h"

namespace {

using engine::Color4B;
using engine::Image;
using salon_test::channelDistance;

// The tests create sprites and textures without releasing them; the pool is cleared after each
// test. A typical test registers a picture under a cache key, makes a sprite from that key, draws
// it into an image and compares pixels with the source at the same place.
class ColourShader : public ::testing::Test {
protected:
    void SetUp() override { salon_test::startStage(); }
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }

    // The picture drawn through a dye sprite with the given parameters, blending off.
    Image dye(const std::string& file, float hue, float saturation, float value)
    {
        HSVSprite* sprite = HSVSprite::create(file);
        // An EXPECT is used because ASSERT needs a function returning void. The null check after
        // it keeps the rest from running on a missing sprite, and the caller gets an empty image.
        EXPECT_NE(sprite, nullptr) << file;
        if (!sprite)
            return Image();
        sprite->addShader("hsv", "shader/hsv.fsh");
        sprite->setHSV(hue, saturation, value);
        return draw(sprite);
    }

    // The target has the size of the sprite and the sprite sits in its middle, a 4 x 2 picture at
    // (2, 1), so pixel (x, y) of the result can be compared directly with pixel (x, y) of the
    // source.
    static Image draw(engine::Sprite* sprite)
    {
        const engine::Size size = sprite->getContentSize();
        sprite->setPosition(size.width / 2, size.height / 2);
        // Without blending the shader's output lands in the target as it is, alpha included. With
        // it a half transparent pixel would be mixed with whatever the target held before.
        sprite->setBlendFunc(engine::BlendFunc::DISABLE);
        return salon_test::drawIntoImage(sprite, int(size.width), int(size.height));
    }

    // A picture of one's own under a texture-cache key, so sprites can be made "from a file".
    static std::string registerPicture(const Image& image, const std::string& key)
    {
        // The tests that share the key test/fixture.png all register the same fixture() picture
        // under it. A different picture needs a key of its own, as the pattern tests have.
        engine::TextureCache::getInstance().addImage(image, key);
        return key;
    }
};

// The top row holds four opaque colours, so tests that read only this row need not think about
// alpha. The lower row adds a half transparent pixel and white, and its last two pixels stay fully
// transparent.
Image fixture()
{
    Image image(4, 2, Color4B(0, 0, 0, 0));
    image.set(0, 0, Color4B(215, 130, 82, 255));
    image.set(1, 0, Color4B(255, 0, 0, 255));
    image.set(2, 0, Color4B(0, 200, 40, 255));
    image.set(3, 0, Color4B(30, 60, 250, 255));
    image.set(0, 1, Color4B(200, 100, 50, 128)); // half transparent
    image.set(1, 1, Color4B(255, 255, 255, 255));
    return image;
}

TEST_F(ColourShader, IdentityParametersLeaveThePictureAsItWas)
{
    Image source = fixture();
    // Hue 0 with saturation 1 and value 1 is the neutral setting, the same one a new dye sprite
    // starts with.
    const Image shown = dye(registerPicture(source, "test/fixture.png"), 0.0f, 1.0f, 1.0f);
    // The drawn image holds premultiplied colour, so the expected one is converted as well, after
    // the straight picture was registered. The half transparent (200, 100, 50, 128) is then
    // expected as about (100, 50, 25, 128).
    engine::ImageCodec::premultiply(source);
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            // One step of difference is left for rounding to eight bits.
            EXPECT_LE(channelDistance(shown.at(x, y), source.at(x, y)), 1) << x << "," << y;
            EXPECT_NEAR(shown.at(x, y).a, source.at(x, y).a, 1);
        }
}

TEST_F(ColourShader, SaturationZeroGivesGreyOfEqualLuminance)
{
    const Image source = fixture();
    // The hue is deliberately not neutral: once the saturation is zero, it must make no difference
    // to the grey.
    const Image shown = dye(registerPicture(source, "test/fixture.png"), 0.9f, 0.0f, 1.0f);
    for (int x = 0; x < 4; ++x) {
        const Color4B in = source.at(x, 0), out = shown.at(x, 0);
        // The expected grey uses the weights of the matrix class itself, so the test follows them
        // if they change. For the pure red pixel it comes to 255 times the red weight.
        const float grey = in.r * HSVColorMatrix::kWeightRed + in.g * HSVColorMatrix::kWeightGreen +
                           in.b * HSVColorMatrix::kWeightBlue;
        // The grey is an unrounded float while the pixel is a whole number, so the tolerance is
        // one step plus half a step for rounding.
        EXPECT_NEAR(out.r, grey, 1.5) << x;
        EXPECT_NEAR(out.g, grey, 1.5) << x;
        EXPECT_NEAR(out.b, grey, 1.5) << x;
        EXPECT_EQ(out.a, 255);
    }
}

// As a row vector the colour gives out[j] as the sum of in[i] * m[i][j], so m[0][1] = 1 turns red
// 200 into green 200. With rows and columns exchanged the same entry would carry green into red,
// and the green of this pixel is 0.
TEST_F(ColourShader, UploadedRowsActOnTheColourAsRowVector)
{
    // A matrix whose stored first row sends red into green only: r * m[0][1].
    Image source(1, 1, Color4B(200, 0, 0, 255));
    engine::Program* program = SalonShaders::programFor("hsv", "shader/hsv.fsh");
    ASSERT_NE(program, nullptr);
    // A plain sprite is used instead of a dye sprite, so the matrix the shader sees is the one
    // this test uploads.
    auto* sprite = engine::Sprite::createWithTexture(salon_test::makeTexture(source));
    sprite->setPosition(0.5f, 0.5f);
    sprite->setProgram(program);
    sprite->setBlendFunc(engine::BlendFunc::DISABLE);
    Matrix3f swap;
    swap.m[0][0] = 0.0f;
    swap.m[0][1] = 1.0f;
    // The uniform is set from a command in the renderer's queue, in step with the drawing. The
    // matrix is captured by value, so the command has its own copy.
    const Color4B out = salon_test::drawIntoImage(sprite, 1, 1, [program, swap] {
        engine::Renderer::getInstance().addCustom(0.0f, [program, swap] {
            // In OpenGL a uniform is written to the program currently in use, so use() has to come
            // before the upload.
            program->use();
            program->setUniformMatrix3("u_mix_hsv", swap.data());
        });
    }).at(0, 0);
    EXPECT_LE(channelDistance(out, Color4B(0, 200, 0, 255)), 1);
}

// The most frequent opaque colour of a picture: the tone it is drawn in.
Color4B mainTone(const Image& image, int* where)
{
    // If no pixel is opaque the map stays empty: the function returns opaque black and leaves
    // *where untouched, so the caller has to initialise it.
    std::map<uint32_t, std::pair<int, int>> counts; // colour -> (count, first index)
    for (int i = 0; i < image.width * image.height; ++i) {
        const uint8_t* p = image.pixels.data() + size_t(i) * 4;
        // Partly transparent pixels, such as those on soft edges, do not count towards the tone.
        if (p[3] != 255)
            continue;
        // Red goes into the lowest byte, so (215, 130, 82) becomes 0x5282d7. The return statement
        // unpacks in the same order.
        const uint32_t key = p[0] | p[1] << 8 | p[2] << 16;
        // try_emplace stores the index i only when the colour is new. Later pixels of that colour
        // raise the count and leave the first position alone.
        auto [it, fresh] = counts.try_emplace(key, 0, i);
        ++it->second.first;
    }
    uint32_t best = 0;
    int bestCount = 0;
    // The comparison is strict and the map runs in ascending key order, so among equally frequent
    // colours the smallest key wins and the result is repeatable.
    for (const auto& [key, entry] : counts)
        if (entry.first > bestCount) {
            bestCount = entry.first;
            best = key;
            *where = entry.second;
        }
    return Color4B(best & 0xff, (best >> 8) & 0xff, (best >> 16) & 0xff, 255);
}

TEST_F(ColourShader, EveryDyeOfTheTableTurnsTheMainToneIntoTheDyeColour)
{
    const std::string file = "game/p002_hair/hair/hairBotFront/hair_botFront1_4.png";
    const auto source = engine::ImageCodec::readFile(engine::Files::getInstance().fullPathForFilename(file));
    ASSERT_TRUE(source.has_value()) << file;
    int where = 0;
    const Color4B tone = mainTone(*source, &where);
    // The flat index is split into column and row; index 10 in a picture 4 wide is (2, 2). The
    // same spot is read again in each dyed drawing.
    const int x = where % source->width, y = where / source->width;
    const Color4B neutral(ConfigDataTemplate<ItemTemplate>::Tem("Dyeing004")->getRgbColor(), 255);
    // This checks the starting point: from a hair tone far from the neutral one, a mismatch
    // further down would say little about the dyes.
    EXPECT_LE(channelDistance(tone, neutral), 8) << "the hair is drawn in the Dyeing004 tone";

    int dyes = 0;
    for (int number = 1; number <= 22; ++number) {
        char key[16];
        std::snprintf(key, sizeof key, "Dyeing%03d", number);
        _HSVConfig hsv;
        // Numbers without an entry are skipped, and the count of those found is checked after the
        // loop so that an empty table cannot pass.
        if (!HSVSingle::getInstance()->getHSVConfig(key, hsv))
            continue;
        ++dyes;
        const ItemTemplate* item = ConfigDataTemplate<ItemTemplate>::Tem(key);
        ASSERT_NE(item, nullptr) << key;
        const Color4B wanted(item->getRgbColor(), 255);
        // A new sprite for each dye means no values are left over from the one before.
        HSVSprite* sprite = HSVSprite::create(file);
        ASSERT_NE(sprite, nullptr);
        sprite->addShader("hsv", "shader/hsv.fsh");
        sprite->setHSVParameters(key);
        // Checking the stored hue first tells a failed lookup of the dye apart from a wrong colour
        // out of the shader.
        EXPECT_FLOAT_EQ(sprite->getFhue(), hsv.h);
        const Color4B shown = draw(sprite).at(x, y);
        // The tolerance is wider than in the tests above because the tone the dye starts from may
        // itself be up to 8 away from neutral.
        EXPECT_LE(channelDistance(shown, wanted), 12)
            << key << ": " << int(shown.r) << "," << int(shown.g) << "," << int(shown.b);
    }
    EXPECT_GT(dyes, 0) << "hsv.json has no dyes";
}

} // namespace

namespace {

TEST_F(ColourShader, DyeSpritesStartNeutralAndKeepTheirValuesForUnknownDyes)
{
    const std::string file = registerPicture(fixture(), "test/fixture.png");
    HSVSprite* sprite = HSVSprite::create(file);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getFhue(), 0.0f);
    EXPECT_EQ(sprite->getFsat(), 1.0f);
    EXPECT_EQ(sprite->getFv(), 1.0f);
    // Values unlike the defaults are set first, so that keeping them can be told apart from
    // falling back to neutral.
    sprite->setHSV(0.5f, 0.7f, 0.9f);
    sprite->setHSVParameters("Dyeing099");
    EXPECT_EQ(sprite->getFhue(), 0.5f);
    EXPECT_EQ(sprite->getFsat(), 0.7f);
    EXPECT_EQ(HSVSprite::create("test/no-such-picture.png"), nullptr);

    // One program per key, shared.
    HSVSprite* other = HSVSprite::create(file);
    sprite->addShader("hsv", "shader/hsv.fsh");
    other->addShader("hsv", "shader/hsv.fsh");
    EXPECT_NE(sprite->getProgram(), nullptr);
    // Uniform values belong to the program in OpenGL, not to the sprite, so sprites sharing one
    // depend on their own values being uploaded for their own drawing.
    EXPECT_EQ(sprite->getProgram(), other->getProgram());
}

TEST_F(ColourShader, PatternSpriteTakesTheItemNumbersAndRetainsItsPattern)
{
    const std::string file = registerPicture(fixture(), "test/fixture.png");
    HSLSprite* sprite = HSLSprite::create(file);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getFhue(), 0.0f);
    EXPECT_EQ(sprite->getCTexture(), nullptr);
    sprite->setHSLParameters("Color011"); // "0,2,5"
    EXPECT_EQ(sprite->getFhue(), 0.0f);
    EXPECT_EQ(sprite->getFsat(), 2.0f);
    EXPECT_EQ(sprite->getL(), 5.0f);
    sprite->setHSLParameters("Dyeing005"); // no pattern numbers: kept
    EXPECT_EQ(sprite->getFsat(), 2.0f);

    engine::Texture* pattern = salon_test::makeTexture(fixture());
    // The count is taken before the sprite sees the texture, so the checks below measure only what
    // the sprite adds.
    const uint32_t count = pattern->getReferenceCount();
    sprite->setCanvasTexture(pattern);
    EXPECT_EQ(sprite->getCTexture(), pattern);
    EXPECT_EQ(pattern->getReferenceCount(), count + 1);
    // Setting the same pattern again must not retain it twice, and null must not remove it: the
    // count stays one above the start.
    sprite->setCanvasTexture(pattern);
    sprite->setCanvasTexture(nullptr);
    EXPECT_EQ(sprite->getCTexture(), pattern);
    EXPECT_EQ(pattern->getReferenceCount(), count + 1);
}

TEST_F(ColourShader, PatternColoursOnlyOpaqueHairAndIsSampledMirroredForAMirroredSprite)
{
    // Hair: an opaque grey left column and a transparent right one, each 2 x 2.
    Image hair(4, 2, Color4B(0, 0, 0, 0));
    // Column 1 is the one left transparent; columns 0, 2 and 3 are grey. Mirrored in a width of 4,
    // column 1 lands on 4 - 1 - 1 = 2, which is where the check looks for it.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            if (x != 1)
                hair.set(x, y, Color4B(150, 150, 150, 255));
    // Pattern: red on the left half, blue on the right.
    Image pattern(4, 2, Color4B(0, 0, 255, 255));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            pattern.set(x, y, Color4B(255, 0, 0, 255));
    const std::string file = registerPicture(hair, "test/pattern-hair.png");
    engine::Texture* mask = salon_test::makeTexture(pattern);
    // Nearest sampling keeps the border between red and blue hard; linear filtering would mix the
    // two around the middle.
    mask->setAliasTexParameters();

    for (bool mirrored : {false, true}) {
        HSLSprite* sprite = HSLSprite::create(file);
        ASSERT_NE(sprite, nullptr);
        sprite->addShader("patternTest", "shader/hslColor.fsh");
        sprite->setCanvasTexture(mask);
        sprite->setFlippedX(mirrored);
        const Image shown = draw(sprite);
        // Transparent hair stays transparent; the hair pixel next to it is mirrored with it.
        const int clear = mirrored ? 2 : 1;
        EXPECT_EQ(shown.at(clear, 0), Color4B(0, 0, 0, 0)) << mirrored;
        // If the pattern turned with the hair, the mirrored sprite would show blue on the left.
        // The margin of 40 tells the halves apart without fixing the exact blend with the grey.
        const Color4B leftmost = shown.at(0, 0), rightmost = shown.at(3, 0);
        // On screen the pattern stays the way round it is, whichever way the hair faces.
        EXPECT_GT(leftmost.r, leftmost.b + 40) << mirrored;
        EXPECT_GT(rightmost.b, rightmost.r + 40) << mirrored;
    }
}

// Every part stores its pattern program under its own key, and all those keys name one
// compiled program; two parts drawn in one frame still each show their own pattern.
TEST_F(ColourShader, PartKeysShareOnePatternProgramAndKeepTheirOwnPatterns)
{
    SalonShaders::preloadPrograms();
    // The two keys are the test's own, so what other code stored under its part keys has no
    // bearing on the result.
    engine::Program* left = SalonShaders::programFor("shareTest_left", SalonShaders::kPatternShader);
    engine::Program* right = SalonShaders::programFor("shareTest_right", SalonShaders::kPatternShader);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left, right);
    EXPECT_EQ(engine::ProgramCache::getInstance().getProgram("shareTest_left"), left);
    // The dye shader is a different source, so sharing by shader must not merge it with the
    // pattern program.
    EXPECT_NE(left, SalonShaders::programFor(SalonShaders::kDyeProgramKey, SalonShaders::kDyeShader));

    const std::string file = registerPicture(Image(2, 2, Color4B(150, 150, 150, 255)), "test/share-hair.png");
    auto* both = engine::Node::create();
    const Color4B masks[] = {Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255)};
    for (int i = 0; i < 2; ++i) {
        HSLSprite* sprite = HSLSprite::create(file);
        ASSERT_NE(sprite, nullptr);
        sprite->addShader(i == 0 ? "shareTest_left" : "shareTest_right", SalonShaders::kPatternShader);
        engine::Texture* mask = salon_test::makeTexture(Image(2, 2, masks[i]));
        mask->setAliasTexParameters();
        sprite->setCanvasTexture(mask);
        // These sprites go under a common node and bypass the fixture's draw(), so blending is
        // switched off here.
        sprite->setBlendFunc(engine::BlendFunc::DISABLE);
        // The centres are at x = 1 and x = 3, so the 2 x 2 sprites fill columns 0 to 1 and 2 to 3
        // without overlapping.
        sprite->setPosition(1.0f + 2.0f * float(i), 1.0f);
        both->addChild(sprite);
    }
    // Both sprites go through one drawing with the same program. A pattern that leaked from one to
    // the other would give both halves the same colour.
    const Image shown = salon_test::drawIntoImage(both, 4, 2);
    EXPECT_GT(shown.at(0, 0).r, shown.at(0, 0).b + 40);
    EXPECT_GT(shown.at(3, 0).b, shown.at(3, 0).r + 40);
}

} // namespace
