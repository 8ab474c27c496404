/*
 * Checks which picture a sprite shows, frame by frame, while an Animate action plays a small
 * animation. The fixture prepares three frames and a sprite that starts on a different picture;
 * makeAnimation builds a fresh animation from those frames, and shownFrames steps the action
 * manager and notes the picture after every step. Entry i of its result is therefore the state
 * after i + 1 steps, at (i + 1)/60 s, which is why a change due at 0.1 s is expected at index 5.
 */
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/ActionFixture.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace engine::testing {
namespace {

// Three frames told apart by their rectangles; no texture (and no GL) needed.
class AnimateTest : public ActionFixture {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i)
            frames_.emplace_back(SpriteFrame::createWithTexture(nullptr, Rect(10.0f * i, 0.0f, 10.0f, 10.0f)));
        // This rectangle differs from those of the three frames, so the starting picture can't be
        // mistaken for one of them.
        original_ = SpriteFrame::createWithTexture(nullptr, Rect(0.0f, 50.0f, 20.0f, 20.0f));
        sprite_ = Sprite::create();
        sprite_->setSpriteFrame(original_.get());
    }

    // Frame units 1, 2, 1 at 0.1 s a unit: frame 0 from 0 s, frame 1 from 0.1 s, frame 2 from 0.3 s.
    Animation* makeAnimation(unsigned int loops = 1)
    {
        // The units add up to 4, so one loop lasts 0.4 s, or 24 frames of 1/60 s. The frame counts
        // in the tests follow from this.
        Animation* animation = Animation::create();
        const float units[] = {1.0f, 2.0f, 1.0f};
        for (int i = 0; i < 3; ++i)
            animation->addFrame(AnimationFrame::create(frames_[i].get(), units[i]));
        animation->setDelayPerUnit(0.1f);
        animation->setLoops(loops);
        return animation;
    }

    // The frame shown after each 1/60 s frame, as an index into frames_ (-1: another picture).
    std::vector<int> shownFrames(int count)
    {
        std::vector<int> shown;
        for (int i = 0; i < count; ++i) {
            this->frames(1);
            int index = -1;
            for (int f = 0; f < 3; ++f)
                if (sprite_->isFrameDisplayed(frames_[f].get()))
                    index = f;
            shown.push_back(index);
        }
        return shown;
    }

    // These references keep the pictures alive when the fixture drains the autorelease pool after
    // each frame.
    std::vector<RefPtr<SpriteFrame>> frames_;
    RefPtr<SpriteFrame> original_;
    RefPtr<Sprite> sprite_;
};

TEST_F(AnimateTest, EachFrameShowsForItsDelayUnits)
{
    run(Animate::create(makeAnimation()), sprite_.get());
    const std::vector<int> shown = shownFrames(24);
    EXPECT_EQ(shown[0], 0);
    EXPECT_EQ(shown[4], 0);    // 5/60 s
    EXPECT_EQ(shown[5], 1);    // 0.1 s
    EXPECT_EQ(shown[16], 1);   // 17/60 s
    EXPECT_EQ(shown[17], 2);   // 0.3 s
    EXPECT_EQ(shown[23], 2);   // the end keeps the last frame
    EXPECT_EQ(manager.getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, LoopsStartAgainFromTheFirstFrame)
{
    // Two loops take 0.8 s, or 48 frames. Index 23 is both the end of the first loop and the start
    // of the second, and the new loop's first picture must win.
    run(Animate::create(makeAnimation(2)), sprite_.get());
    const std::vector<int> shown = shownFrames(48);
    EXPECT_EQ(shown[22], 2);
    EXPECT_EQ(shown[23], 0);   // 0.4 s: the second loop begins
    EXPECT_EQ(shown[28], 0);
    EXPECT_EQ(shown[29], 1);   // 0.5 s
    EXPECT_EQ(shown[47], 2);
}

TEST_F(AnimateTest, RestoresTheOriginalFrameAtTheEndWhenAsked)
{
    Animation* animation = makeAnimation();
    animation->setRestoreOriginalFrame(true);
    run(Animate::create(animation), sprite_.get());
    // After 23 of the 24 frames the last picture must still be up; only the step that ends the
    // action brings the original back.
    shownFrames(23);
    EXPECT_TRUE(sprite_->isFrameDisplayed(frames_[2].get()));
    shownFrames(1);
    EXPECT_TRUE(sprite_->isFrameDisplayed(original_.get()));
}

TEST_F(AnimateTest, ReversePlaysTheFramesBackwards)
{
    RefPtr<Animate> forward(Animate::create(makeAnimation()));
    run(forward->reverse(), sprite_.get());
    const std::vector<int> shown = shownFrames(24);
    // The units 1, 2, 1 read the same backwards, so the changes stay at 0.1 s and 0.3 s: picture
    // 2, then 1 (index 6 is 7/60 s), then 0 up to the end.
    EXPECT_EQ(shown[0], 2);
    EXPECT_EQ(shown[6], 1);
    EXPECT_EQ(shown[23], 0);
}

TEST_F(AnimateTest, APlainNodeIsLeftAlone)
{
    RefPtr<Node> node = makeNode();
    // The target is no Sprite and has no picture to change, yet the action must still run out: 30
    // frames cover its 24.
    run(Animate::create(makeAnimation()), node.get());
    frames(30);
    EXPECT_EQ(manager.getNumberOfRunningActions(), 0u);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

} // namespace
} // namespace engine::testing
