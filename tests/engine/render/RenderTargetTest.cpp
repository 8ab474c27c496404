// The render-target node: nodes visited between begin and end land in its picture the right
// way up, its own sprite shows the picture the right way up, and pictures go to files and back.

#include <filesystem>

#include "RenderFixture.h"
#include "engine/platform/Files.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace rendertest;

namespace {

const Color4B kRed{255, 0, 0, 255};
const Color4B kClear{0, 0, 0, 0};

// A sprite of a solid picture, anchored at its lower-left corner.
Sprite* solidSprite(int w, int h, Color4B color)
{
    Texture* texture = Texture::createWithImage(Image(w, h, color));
    Sprite* sprite = Sprite::createWithTexture(texture);
    // With this anchor, setPosition places the lower-left corner: a 4 x 2 sprite at (3, 8) covers
    // x 3..7 and y 8..10.
    sprite->setAnchorPoint(Vec2(0, 0));
    return sprite;
}

// Visits the node without a scene. The identity transform makes its own position count directly in
// the target's units. This must be called between begin and end for the drawing to land in the
// target.
void visit(Node* node) { node->visit(Renderer::getInstance(), AffineTransform::identity(), 0); }

} // namespace

class RenderTargetTest : public RenderTest {};

TEST_F(RenderTargetTest, VisitedNodeLandsWhereItsPositionSays)
{
    RenderTarget* target = RenderTarget::create(20, 10);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->getContentSize(), Size(20, 10));
    Sprite* sprite = solidSprite(4, 2, kRed);
    sprite->setPosition(3, 8); // the top two rows, columns 3..6
    target->beginWithClear(0, 0, 0, 0);
    EXPECT_TRUE(target->isDrawing());
    visit(sprite);
    target->end();
    EXPECT_FALSE(target->isDrawing());
    const Image picture = target->newImage();
    // In a target 10 high, y 8..10 is rows 0 and 1. (3, 0) and (6, 1) are opposite corners of the
    // sprite, (7, 0) is the first column past it and (3, 2) the first row below it.
    EXPECT_TRUE(colorNear(picture.at(3, 0), kRed));
    EXPECT_TRUE(colorNear(picture.at(6, 1), kRed));
    EXPECT_TRUE(colorNear(picture.at(7, 0), kClear));
    EXPECT_TRUE(colorNear(picture.at(3, 2), kClear));
    EXPECT_TRUE(colorNear(picture.at(3, 9), kClear));
}

TEST_F(RenderTargetTest, ItsSpriteShowsThePictureTheRightWayUp)
{
    RenderTarget* source = RenderTarget::create(16, 16);
    RenderTarget* copy = RenderTarget::create(16, 16);
    ASSERT_TRUE(source && copy);
    source->beginWithClear(0, 0, 0, 0);
    visit(solidSprite(16, 4, kRed)); // the bottom four rows
    // The source has to end before it is visited below, since its drawing only runs at that point.
    source->end();

    // The source node, anchored at its middle, placed at the middle of the copy.
    source->setPosition(8, 8);
    copy->beginWithClear(0, 0, 0, 0);
    visit(source);
    copy->end();
    const Image picture = copy->newImage();
    // The bottom four rows of a 16-high picture are rows 12..15, so row 11 is the first clear one.
    // A copy turned upside down would show the red in rows 0..3 instead.
    EXPECT_TRUE(colorNear(picture.at(8, 15), kRed));
    EXPECT_TRUE(colorNear(picture.at(8, 12), kRed));
    EXPECT_TRUE(colorNear(picture.at(8, 11), kClear));
    EXPECT_TRUE(colorNear(picture.at(8, 0), kClear));
}

TEST_F(RenderTargetTest, NewImageUnpremultipliesOnlyWhenAsked)
{
    RenderTarget* target = RenderTarget::create(4, 4);
    ASSERT_TRUE(target);
    // Clears on its own, and the plain begin() below then keeps that content, unlike
    // beginWithClear.
    target->clear(0, 0, 0, 0);
    target->begin();
    visit(solidSprite(4, 4, Color4B(255, 0, 0, 128))); // premultiplied on upload
    target->end();
    // Without an argument the picture stays premultiplied, so red is 255 * 128 / 255 = 128. With
    // true the division is undone and red is 255 again.
    EXPECT_TRUE(colorNear(target->newImage().at(1, 1), Color4B(128, 0, 0, 128)));
    const Image straight = target->newImage(true);
    EXPECT_FALSE(straight.premultiplied);
    EXPECT_TRUE(colorNear(straight.at(1, 1), Color4B(255, 0, 0, 128)));
}

TEST_F(RenderTargetTest, SavedFilesHoldThePicture)
{
    const auto folder = std::filesystem::temp_directory_path() / ("render_target_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The bare name "alpha.png" saved below goes into this folder, while the other saves give full
    // paths.
    Files::getInstance().setWritablePath(folder.string() + "/");
    RenderTarget* target = RenderTarget::create(6, 6);
    ASSERT_TRUE(target);
    target->clear(0, 0, 0, 0);
    target->begin();
    // The sprite stands on the bottom edge, so it fills rows 3..5 of the picture. Row 5 is
    // therefore checked for the colour and row 0 for the clear part.
    visit(solidSprite(6, 3, Color4B(255, 0, 0, 128))); // lower half, half transparent
    target->end();

    // The last argument chooses whether alpha is kept. With it the file holds straight colour,
    // (255, 0, 0, 128). Without it the premultiplied colour is stored as opaque, (128, 0, 0, 255).
    ASSERT_TRUE(target->saveToFile("alpha.png", ImageFormat::Png, true)); // into the writable folder
    ASSERT_TRUE(target->saveToFile((folder / "flat.png").string(), ImageFormat::Png, false));
    ASSERT_TRUE(target->saveToFile((folder / "photo.jpg").string(), ImageFormat::Jpeg, false));
    // The missing folder is not created, and the failure shows in the return value.
    EXPECT_FALSE(target->saveToFile((folder / "missing/folder.png").string(), ImageFormat::Png, true));

    const auto alpha = ImageCodec::readFile((folder / "alpha.png").string());
    ASSERT_TRUE(alpha);
    EXPECT_TRUE(colorNear(alpha->at(2, 5), Color4B(255, 0, 0, 128)));
    EXPECT_TRUE(colorNear(alpha->at(2, 0), kClear));
    const auto flat = ImageCodec::readFile((folder / "flat.png").string());
    ASSERT_TRUE(flat);
    EXPECT_TRUE(colorNear(flat->at(2, 5), Color4B(128, 0, 0, 255))); // as it looks over black
    // For the lossy JPEG only loading and the width are checked, not the colours.
    const auto photo = ImageCodec::readFile((folder / "photo.jpg").string());
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->width, 6);
    std::filesystem::remove_all(folder);
}

TEST_F(RenderTargetTest, UpdateWithImageReplacesThePicture)
{
    RenderTarget* target = RenderTarget::create(5, 3);
    ASSERT_TRUE(target);
    Image picture(5, 3, kClear);
    // Marked as premultiplied to match what the target holds, so the bytes go in and come out with
    // no conversion and can be compared exactly.
    picture.premultiplied = true;
    // One marked corner in an otherwise clear picture shows a flip in either direction.
    picture.set(0, 0, kRed); // top-left corner
    ASSERT_TRUE(target->updateWithImage(picture));
    EXPECT_EQ(target->newImage().pixels, picture.pixels);
    // 3 x 5 has the same 15 pixels as 5 x 3, so this is refused only if width and height are
    // compared, not just the number of bytes.
    EXPECT_FALSE(target->updateWithImage(Image(3, 5)));
}

TEST_F(RenderTargetTest, BadSizeGivesNoTarget)
{
    // A zero or negative side gives a null pointer instead of a node, which callers have to check.
    EXPECT_EQ(RenderTarget::create(0, 10), nullptr);
    EXPECT_EQ(RenderTarget::create(10, -3), nullptr);
}
