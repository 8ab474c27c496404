// The snapshot frame: the picture fills the placeholder, the frame takes the picture's shape
// and fits the screen while its buttons keep their look, every close reaches the owner, and a
// label hanging out of a button is touchable.

#include "DialogStage.h"

#include "engine/base/Image.h"
#include "game/dialogs/KVSnapshotLayerJson.h"
#include "game/layout/TGLayerJson.h"

namespace dialogtest {
namespace {

using engine::Vec2;

// The path that open() uses unless a test passes a layout of its own.
constexpr const char* kSnapshot = "game/json/snapshot.json";

// Tests get their frame from open(), which ties the frame's two callbacks to the records kept
// here. A test then taps or presses the back key and compares the records with what the owner
// should have heard.
class SnapshotTest : public DialogStage {
protected:
    // The key carries the size, so two sizes do not share an entry in the texture cache.
    engine::Texture* picture(int width, int height)
    {
        const std::string key = "test/photo" + std::to_string(width) + "x" + std::to_string(height) + ".png";
        return engine::TextureCache::getInstance().addImage(engine::Image(width, height, engine::Color4B(200, 60, 90, 255)),
                                                            key);
    }
    // Returns null when no frame could be made, so a test has to assert the result before using
    // it. The second that passes gives the opening animation time to end, so that positions,
    // scales and taps are taken from a frame at rest.
    KVSnapshotLayerJson* open(engine::Texture* texture, const char* layout = kSnapshot)
    {
        KVSnapshotLayerJson* layer = KVSnapshotLayerJson::snapShow(layout, texture, scene, 10);
        if (!layer)
            return nullptr;
        layer->setOnButtonClick([this](engine::Node* node, TGTouchEvent*) { pressed.push_back(node->getName()); });
        layer->setOnDialogClose([this](KVModalDialog*) { ++closeCalls; });
        seconds(1.0f);
        return layer;
    }
    static engine::Vec2 worldScale(const engine::Node* node) { return TGUtils::getNodeToWorldScale(node); }

    // Names in order of arrival, so a button reported twice shows up as an extra entry.
    std::vector<std::string> pressed;
    // Counted apart from the names, because a close may come with no button to report.
    int closeCalls = 0;
};

TEST_F(SnapshotTest, GameLayoutHasEveryPartAndAnimation)
{
    // The layer is created but not put on the scene, so these checks need no opening animation.
    KVSnapshotLayerJson* layer = KVSnapshotLayerJson::create(kSnapshot, picture(64, 64));
    ASSERT_NE(layer, nullptr);
    const TGLayerJson* layout = layer->getLayerJson();
    for (const char* name : {"pic", "mainLayer", "bg", "close", "button1", "button2", "button3", "button4"})
        EXPECT_NE(layout->getSubNode(name), nullptr) << name;
    for (const char* name : {"text1", "text2", "text3", "text4"})
        EXPECT_NE(layout->getSubLabel(name), nullptr) << name;
    // The bound also rejects an animation that exists but has next to no length.
    for (const char* name : {"aniFlash", "aniShow", "aniClose"})
        EXPECT_GT(layout->getAnimationDuration(name), 0.1f) << name;
    // The placeholder holds the picture only.
    ASSERT_EQ(layout->getSubNode("pic")->getChildrenCount(), 1u);
    // front() needs a list that is not empty; the assertion above ends the test otherwise.
    EXPECT_EQ(layout->getSubNode("pic")->getChildren().front(), layer->getPictureSprite());
    EXPECT_EQ(layout->getSubNode("picHint"), nullptr);
}

TEST_F(SnapshotTest, FrameTakesThePicturesShapeAndButtonsKeepTheirLook)
{
    // A tall, a wide and a square picture. The square one enters neither branch below, so for it
    // the picture's shape and the look of the buttons are compared.
    const struct {
        int width, height;
    } cases[] = {{300, 700}, {700, 300}, {520, 520}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        KVSnapshotLayerJson* layer = open(picture(c.width, c.height));
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->isShown());
        const engine::Rect pic = TGUtils::calculateAABBInWorld(layer->getPictureSprite());
        // The ratio is compared and not the size, since the frame may be scaled as a whole:
        // 300x700 must give about 0.43 and 700x300 about 2.33.
        EXPECT_NEAR(pic.size.width / pic.size.height, float(c.width) / float(c.height), 0.01f);
        const engine::Node* main = layer->getLayerJson()->getSubNode("mainLayer");
        if (c.height > c.width) {
            EXPECT_GT(main->getScaleY(), main->getScaleX());
        } else if (c.width > c.height) {
            EXPECT_GT(main->getScaleX(), main->getScaleY());
        }
        // The scale in the world takes in the parents' scales. Equal x and y therefore mean that
        // the uneven scale of mainLayer does not stretch these buttons.
        for (const char* name : {"button1", "button4", "close"}) {
            const Vec2 s = worldScale(layer->getLayerJson()->getSubNode(name));
            EXPECT_NEAR(s.x, s.y, 0.01f) << name;
        }
        // The next shape opens on the same scene, so the old frame has to go first.
        layer->removeFromParent();
    }
}

TEST_F(SnapshotTest, OnlyAFrameBiggerThanTheScreenShrinks)
{
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    KVSnapshotLayerJson* tall = open(picture(200, 900));
    ASSERT_NE(tall, nullptr);
    const engine::Rect bg = TGUtils::calculateAABBInWorld(tall->getLayerJson()->getSubNode("bg"));
    EXPECT_LE(bg.size.height, visible.height + 0.5f);
    EXPECT_LE(bg.size.width, visible.width + 0.5f);
    // Together with the upper bound this fixes the height: the frame shrinks just far enough to
    // fill the screen from top to bottom, and no further.
    EXPECT_NEAR(bg.size.height, visible.height, 0.5f);
    tall->removeFromParent();

    KVSnapshotLayerJson* square = open(picture(520, 520));
    ASSERT_NE(square, nullptr);
    const engine::Node* main = square->getLayerJson()->getSubNode("mainLayer");
    // A square picture that fits leaves the frame alone, so neither the reshaping nor the
    // shrinking may touch the scale.
    EXPECT_FLOAT_EQ(main->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(main->getScaleY(), 1.0f);
}

TEST_F(SnapshotTest, EveryCloseReachesTheOwnerOnceAsTheCloseButton)
{
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "tap");
        pressed.clear();
        closeCalls = 0;
        // The time of the last key press is shared between toolbars and outlives them. A recent
        // press would make the back key below go unheard.
        KVToolbar::resetKeyTimes();
        KVSnapshotLayerJson* layer = open(picture(400, 600));
        ASSERT_NE(layer, nullptr);
        // The layer leaves the scene when it closes; this reference keeps it alive for the
        // getParent() check.
        engine::RefPtr<KVSnapshotLayerJson> keep(layer);
        const engine::Node* close = layer->getLayerJson()->getSubNode("close");
        EXPECT_EQ(close->getTag(), KVModalDialog::kTagClose);
        // Measured while the frame is still open, because both taps must aim at the same spot.
        const engine::Rect r = TGBase::convertToTGBase(close)->getContentRectInWorld();
        if (byKey) {
            backKey();
        } else {
            tap({r.getMidX(), r.getMidY()});
            // The second tap follows without waiting for the close to end, and must add neither a
            // name nor a close call.
            tap({r.getMidX(), r.getMidY()});
        }
        seconds(1.0f);
        // The back key must give the same name as a tap, so an owner can handle both in one place.
        EXPECT_EQ(pressed, std::vector<std::string>{"close"});
        EXPECT_EQ(closeCalls, 1);
        EXPECT_EQ(layer->getParent(), nullptr);
    }
}

TEST_F(SnapshotTest, WithoutACloseSpriteTheBackKeyClosesSilently)
{
    // The frame's parts without a close button.
    writeFile("snapshot_plain.json", R"({"Content": {"Content": {"ObjectData": {"Name": "snap",
        "ctype": "GameLayerObjectData", "Size": {"X": 768, "Y": 1363}, "Children": [
        {"Name": "mainLayer", "ctype": "PanelObjectData", "Size": {"X": 600, "Y": 760},
         "Position": {"X": 84, "Y": 300}, "Children": [
           {"Name": "bg", "ctype": "SpriteObjectData", "FileData": {"Type": "Normal", "Path": "dialog/snapshot_frame.png"},
            "Position": {"X": 300, "Y": 380}, "AnchorPoint": {"ScaleX": 0.5, "ScaleY": 0.5}},
           {"Name": "pic", "ctype": "PanelObjectData", "Size": {"X": 520, "Y": 520}, "Position": {"X": 40, "Y": 190}}]}]}}}})");
    KVSnapshotLayerJson* layer = open(picture(400, 400), "snapshot_plain.json");
    ASSERT_NE(layer, nullptr);
    backKey();
    seconds(1.0f);
    EXPECT_EQ(closeCalls, 1);
    // With no close sprite there is no node to report, so the owner learns of the close from the
    // dialog callback alone.
    EXPECT_TRUE(pressed.empty());
}

TEST_F(SnapshotTest, LayoutWithoutItsPartsOrPictureGivesNoFrame)
{
    // This layout can be read but has neither mainLayer nor pic, unlike the missing file tried
    // below.
    writeFile("snapshot_empty.json", R"({"Content": {"Content": {"ObjectData": {"Name": "snap",
        "ctype": "GameLayerObjectData", "Size": {"X": 768, "Y": 1363}, "Children": [
        {"Name": "bg", "ctype": "SpriteObjectData", "FileData": {"Type": "Normal", "Path": "dialog/close.png"}}]}}}})");
    EXPECT_EQ(KVSnapshotLayerJson::snapShow("snapshot_empty.json", picture(10, 10), scene, 1), nullptr);
    EXPECT_EQ(KVSnapshotLayerJson::snapShow("game/json/missing.json", picture(10, 10), scene, 1), nullptr);
    // The cast selects the call that takes a texture; the next line gives the picture as a path.
    EXPECT_EQ(KVSnapshotLayerJson::snapShow(kSnapshot, static_cast<engine::Texture*>(nullptr), scene, 1), nullptr);
    EXPECT_EQ(KVSnapshotLayerJson::snapShow(kSnapshot, std::string("no/such/picture.png"), scene, 1), nullptr);
    // Checked after the four attempts, so a layer left behind by one of them would be counted
    // here.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(SnapshotTest, ALabelHangingOutOfItsButtonIsTouchable)
{
    KVSnapshotLayerJson* layer = open(picture(400, 400));
    ASSERT_NE(layer, nullptr);
    // The text is set before measuring, since it decides the size of the label.
    layer->setButtonLabelString("text2", "Share");
    const engine::Node* label = layer->getLayerJson()->getSubNode("text2");
    const engine::Node* button = layer->getLayerJson()->getSubNode("button2");
    const engine::Rect labelRect = TGUtils::calculateAABBInWorld(label);
    const engine::Rect buttonRect = TGUtils::calculateAABBInWorld(button);
    const Vec2 below{labelRect.getMidX(), labelRect.getMinY() + 2};
    // Without this the tap could land on the button itself, and the test would pass without the
    // label being touchable.
    ASSERT_LT(below.y, buttonRect.getMinY()); // the label's bottom lies outside the button's picture
    tap(below);
    // The label answers for its button: the owner gets button2, not text2.
    EXPECT_EQ(pressed, std::vector<std::string>{"button2"});
}

} // namespace
} // namespace dialogtest
