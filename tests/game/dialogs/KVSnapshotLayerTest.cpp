// The photo frame built in code: the camera flash holds the buttons back, the picture and the
// row fit the screen, and the back key hides the frame and reports its close button once.

#include "DialogStage.h"

#include "engine/base/Image.h"
#include "game/dialogs/KVSnapshotLayer.h"
#include "game/toolkit/TGButton.h"

namespace dialogtest {
namespace {

class CodeSnapshotTest : public DialogStage {
protected:
    // The frame starts out invisible and waits for show(). The close button is kept apart from the
    // row, which holds 201, 202 and 203 in the order they were added.
    KVSnapshotLayer* makeFrame()
    {
        KVSnapshotLayer* frame = KVSnapshotLayer::create([this](engine::Node* node, TGTouchEvent*) { reported.push_back(node->getTag()); });
        frame->addButton("dialog/close.png", KVSnapshotLayer::kTagClose);
        for (const int tag : {201, 202, 203})
            frame->addButton("button/camera.png", tag);
        scene->addChild(frame, 10);
        return frame;
    }
    static engine::Texture* picture(int width, int height)
    {
        return engine::TextureCache::getInstance().addImage(engine::Image(width, height, engine::Color4B(90, 160, 60, 255)),
                                                            "test/frame" + std::to_string(width) + "x" + std::to_string(height));
    }
    std::vector<int> reported;
};

TEST_F(CodeSnapshotTest, FlashHoldsTheButtonsBack)
{
    KVSnapshotLayer* frame = makeFrame();
    EXPECT_FALSE(frame->isVisible());
    frame->show(picture(600, 400), true);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->areControlsEnabled());
    EXPECT_FALSE(frame->getCloseButton()->isVisible());
    // The two waits bracket the end of the flash: at 0.25 s the buttons are still held back, and
    // at 0.35 s they must be free.
    seconds(0.25f);
    EXPECT_FALSE(frame->areControlsEnabled());
    seconds(0.1f);
    EXPECT_TRUE(frame->areControlsEnabled());
    EXPECT_TRUE(frame->getCloseButton()->isVisible());

    frame->hide(false);
    frame->show(picture(600, 400), false);
    // Without the flash the buttons work at once, with no wait in between.
    EXPECT_TRUE(frame->areControlsEnabled());
    // Showing and hiding from code are not clicks, so the owner hears nothing.
    EXPECT_TRUE(reported.empty());
}

TEST_F(CodeSnapshotTest, PictureAndRowStayOnTheScreen)
{
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    // A wide picture with a ratio of 1.5 and a very tall one with 0.25, which leaves the row below
    // it the least room.
    for (const auto& [w, h] : {std::pair{600, 400}, std::pair{300, 1200}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        KVSnapshotLayer* frame = makeFrame();
        frame->show(picture(w, h), false);
        const engine::Rect pic = TGUtils::calculateAABBInWorld(frame->getPictureSprite());
        EXPECT_NEAR(pic.size.width / pic.size.height, float(w) / float(h), 0.01f);
        EXPECT_LE(pic.size.width, visible.width * KVSnapshotLayer::kPortraitPictureShare + 0.5f);
        for (const TGButton* b : frame->getRowButtons()) {
            const engine::Rect r = TGUtils::calculateAABBInWorld(b);
            EXPECT_GE(r.getMinY(), -0.5f);
            EXPECT_LT(r.getMaxY(), pic.getMinY() + 0.5f); // below the picture
        }
        // The row runs from left to right in the order of adding, so 201 stands left of 203.
        EXPECT_LT(frame->getRowButtons()[0]->getPositionX(), frame->getRowButtons()[2]->getPositionX());
        frame->removeFromParent();
    }
}

TEST_F(CodeSnapshotTest, BackKeyHidesAndReportsTheCloseButtonOnce)
{
    int behind = 0;
    TGSprite* sceneButton = box({384, 680}, {200, 200});
    sceneButton->setOnClick([&](engine::Node*, TGTouchEvent*) { ++behind; });
    scene->addChild(sceneButton, 1);
    KVSnapshotLayer* frame = makeFrame();
    frame->show(picture(600, 400), false);
    tap({384, 680});
    EXPECT_EQ(behind, 0); // the frame swallows the touch
    backKey();
    // Clears the 800 ms limit between presses. The second press is then ignored because the frame
    // is hidden, and not because it came too soon.
    KVToolbar::resetKeyTimes();
    backKey();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(reported, std::vector<int>{KVSnapshotLayer::kTagClose});
    // The same tap as before now reaches the scene's button, so a hidden frame must stop
    // swallowing touches.
    tap({384, 680});
    EXPECT_EQ(behind, 1);
}

} // namespace
} // namespace dialogtest
