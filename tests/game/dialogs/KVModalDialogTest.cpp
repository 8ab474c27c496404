// Modal dialogs: the show and close animations, the mask, the touches they keep from the scene,
// and the back key pressing the content's close button; layout dialogs closing once.

#include "DialogStage.h"

#include "engine/scene/Layer.h"
#include "game/dialogs/FBModalDialog.h"
#include "game/layout/TGLayerJson.h"

namespace dialogtest {
namespace {

using engine::Vec2;

constexpr Vec2 kCentre{384, 680};

// Holds the nodes of the dialog made last and counts what it reports. Another makeDialog()
// replaces content but leaves the counters running, so tests that loop reset the ones they check.
class ModalDialogTest : public DialogStage {
protected:
    // A 300 x 200 content centred in the window, at scale 2, with a close button in its
    // corner carrying `closeTag` (none for 0) whose presses are counted.
    KVModalDialog* makeDialog(int closeTag = KVModalDialog::kTagClose, bool removeOnClose = true)
    {
        content = box(kCentre, {300, 200});
        // A scale other than 1 exposes an animation that ends at 1 instead of at the content's own
        // scale.
        content->setScale(2.0f);
        if (closeTag) {
            // The 40 x 40 button centred on (280, 180) reaches exactly to the content's corner at
            // (300, 200).
            closeButton = box({280, 180}, {40, 40});
            closeButton->setTag(closeTag);
            closeButton->setOnClick([this](engine::Node* node, TGTouchEvent* event) {
                ++closePresses;
                // A back key press arrives without a touch event, which tells it apart from a tap.
                pressedWithEvent = event != nullptr;
                EXPECT_EQ(node, closeButton);
            });
            content->addChild(closeButton);
        }
        KVModalDialog* dialog = KVModalDialog::create(content, removeOnClose);
        dialog->setOnDialogShown([this](KVModalDialog*) { ++shownCalls; });
        dialog->setOnDialogClose([this](KVModalDialog*) { ++closeCalls; });
        // Order 10 puts the dialog above the scene's own nodes. It stays hidden until the test
        // calls show().
        scene->addChild(dialog, 10);
        return dialog;
    }

    TGSprite* content = nullptr;
    TGSprite* closeButton = nullptr;
    int closePresses = 0;
    // Starts as true, so a test that expects false needs a real press to get it.
    bool pressedWithEvent = true;
    int shownCalls = 0;
    int closeCalls = 0;
};

TEST_F(ModalDialogTest, StartsHiddenAndDisabled)
{
    KVModalDialog* dialog = makeDialog();
    // Creating a dialog and adding it to the scene shows nothing: the mask is fully transparent
    // and the content takes no input before show().
    EXPECT_FALSE(dialog->isShowing());
    EXPECT_FALSE(content->isEnabled());
    EXPECT_EQ(dialog->getMaskLayer()->getOpacity(), 0);
    EXPECT_EQ(dialog->getContentNode()->getLocalZOrder(), KVModalDialog::kContentZOrder);
    EXPECT_EQ(KVModalDialog::create(nullptr, true), nullptr);
}

// The content's scale through each show, relative to its own saved scale of 2.
TEST_F(ModalDialogTest, ShowAnimationsScaleFromHalfToTheSavedScale)
{
    // At 60 frames a second the pop reaches its peaks after 0.2 s and 0.3 s and settles after 0.4
    // s; the zoom takes 0.5 s. With the saved scale of 2, the pop runs through 1.0, 2.4, 1.6 and
    // 2.0.
    const struct {
        KVModalDialogAnimationType type;
        std::vector<std::pair<int, float>> scaleAtFrame; // frames after show, scale over saved
        int shownFrame;
    } cases[] = {
        {KVModalDialogAnimationType::Pop, {{0, 0.5f}, {12, 1.2f}, {18, 0.8f}, {24, 1.0f}}, 24},
        {KVModalDialogAnimationType::Zoom, {{0, 0.5f}, {30, 1.0f}}, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        shownCalls = 0;
        KVModalDialog* dialog = makeDialog();
        dialog->show(c.type);
        EXPECT_TRUE(dialog->isShowing());
        EXPECT_TRUE(content->isEnabled());
        int at = 0;
        for (const auto& [frame, scale] : c.scaleAtFrame) {
            // The table counts frames from show(), so only the difference is stepped: 12, then 6,
            // then 6 for the pop.
            frames(frame - at);
            at = frame;
            EXPECT_NEAR(content->getScaleX(), 2.0f * scale, 0.05f) << "frame " << frame;
        }
        EXPECT_TRUE(dialog->isShown());
        EXPECT_EQ(shownCalls, 1);
        EXPECT_EQ(content->getOpacity(), 255);
        // The mask has its own fade, which is given 12 more frames to finish.
        seconds(0.2f);
        EXPECT_EQ(dialog->getMaskLayer()->getOpacity(), KVModalDialog::kDefaultMaskOpacity);
        dialog->removeFromParent();
    }
}

TEST_F(ModalDialogTest, ASecondShowWhileVisibleDoesNothing)
{
    KVModalDialog* dialog = makeDialog();
    dialog->show(KVModalDialogAnimationType::Pop);
    // Five frames in, the pop of 24 frames is still running when the second show arrives.
    frames(5);
    dialog->show(KVModalDialogAnimationType::Zoom);
    // 1 is the type of the pop, so the ignored call has not changed the stored type either, which
    // a later close would use.
    EXPECT_EQ(dialog->getAnimationType(), 1);
    seconds(1.0f);
    EXPECT_EQ(shownCalls, 1);
}

TEST_F(ModalDialogTest, CloseFadesTheMaskHidesAndRemovesOnce)
{
    KVModalDialog* dialog = makeDialog();
    // The dialog removes itself after closing, and its parent is still read after that.
    engine::RefPtr<KVModalDialog> keep(dialog);
    dialog->show(KVModalDialogAnimationType::Pop);
    seconds(1.0f);
    // -1 names no animation of its own, so the close follows the one used by show, here the pop.
    // The second call in the same frame must be ignored.
    dialog->close(-1);
    dialog->close(-1);
    // The callback comes as soon as closing starts, before a single frame has run.
    EXPECT_EQ(closeCalls, 1);
    EXPECT_FALSE(content->isEnabled());
    frames(12); // the pop's close grows first
    EXPECT_NEAR(content->getScaleX(), 2.0f * 1.3f, 0.05f);
    // Counted from close() this is frame 35, followed by checks at 37 and 43. The dialog hides
    // around frame 36, is still in the scene at 37 and has left it by 43, so hiding and removal
    // are separate steps.
    frames(23); // 0.583 s
    EXPECT_TRUE(dialog->isShowing());
    EXPECT_EQ(dialog->getMaskLayer()->getOpacity(), 0);
    frames(2);
    EXPECT_FALSE(dialog->isShowing());
    EXPECT_NE(dialog->getParent(), nullptr);
    frames(6);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(closeCalls, 1);
}

TEST_F(ModalDialogTest, KeptDialogCanBeShownAgainAfterClosing)
{
    KVModalDialog* dialog = makeDialog(KVModalDialog::kTagClose, false);
    dialog->show(KVModalDialogAnimationType::Zoom);
    seconds(1.0f);
    dialog->close(-1);
    seconds(1.0f);
    ASSERT_NE(dialog->getParent(), nullptr);
    // The close animation changed the content's scale and opacity. This show must start from the
    // saved scale of 2; taking over what the close left behind would end at the wrong size.
    dialog->show(KVModalDialogAnimationType::Zoom);
    seconds(1.0f);
    EXPECT_TRUE(dialog->isShown());
    EXPECT_EQ(content->getOpacity(), 255);
    EXPECT_NEAR(content->getScaleX(), 2.0f, 0.01f);
}

TEST_F(ModalDialogTest, BackKeyPressesTheCloseButtonAsIfTapped)
{
    // 3103 (the owner's close or back button) is looked for before 3104.
    for (const int tag : {KVModalDialog::kTagClose, KVModalDialog::kTagOwnerClose}) {
        SCOPED_TRACE(tag);
        closePresses = 0;
        // Key times are shared by all dialogs, so the second pass must not start with the first
        // pass's press on record.
        KVToolbar::resetKeyTimes();
        KVModalDialog* dialog = makeDialog(tag);
        if (tag == KVModalDialog::kTagOwnerClose) {
            // The dialog's own button carries 3103 in this pass. Without a rival tagged 3104 the
            // test would pass whichever tag is looked for first.
            TGSprite* other = box({20, 20}, {40, 40});
            other->setTag(KVModalDialog::kTagClose);
            other->setOnClick([](engine::Node*, TGTouchEvent*) { ADD_FAILURE() << "3104 pressed before 3103"; });
            content->addChild(other);
        }
        dialog->show(KVModalDialogAnimationType::Pop);
        seconds(1.0f);
        backKey();
        EXPECT_EQ(closePresses, 1);
        EXPECT_FALSE(pressedWithEvent);
        // The button decides: this one does not close the dialog.
        EXPECT_TRUE(dialog->isShown());
        dialog->removeFromParent();
    }
}

TEST_F(ModalDialogTest, BackKeyDoesNothingWhileTheCloseButtonIsHiddenOrDisabled)
{
    // The lambdas capture nothing, which lets them convert to the plain function pointer in the
    // table.
    const struct {
        const char* what;
        void (*hide)(TGSprite* button, engine::Node* holder);
    } cases[] = {
        {"hidden itself", [](TGSprite* b, engine::Node*) { b->setVisible(false); }},
        {"hidden parent", [](TGSprite*, engine::Node* holder) { holder->setVisible(false); }},
        {"disabled", [](TGSprite* b, engine::Node*) { b->setEnabled(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        closePresses = 0;
        closeCalls = 0;
        KVToolbar::resetKeyTimes();
        KVModalDialog* dialog = makeDialog();
        engine::Node* holder = engine::Node::create();
        content->addChild(holder);
        // Leaving the parent could drop the last reference to the button, so it is retained until
        // the holder owns it.
        closeButton->retain();
        closeButton->removeFromParent();
        holder->addChild(closeButton);
        closeButton->release();
        dialog->show(KVModalDialogAnimationType::Pop);
        seconds(1.0f);
        // Done after the dialog is up, so nothing that show() does to the content can undo it.
        c.hide(closeButton, holder);
        backKey();
        seconds(1.0f);
        EXPECT_EQ(closePresses, 0);
        // A button that exists but cannot be pressed blocks the back key altogether. Only a
        // content without such a button lets the key close the dialog itself, as the next test
        // shows.
        EXPECT_EQ(closeCalls, 0);
        EXPECT_TRUE(dialog->isShown());
        dialog->removeFromParent();
    }
}

TEST_F(ModalDialogTest, BackKeyWithoutCloseButtonClosesWithTheShowsAnimation)
{
    // With a tag of 0 the content has no close button, so the key has nothing to press.
    KVModalDialog* dialog = makeDialog(0);
    dialog->show(KVModalDialogAnimationType::Pop);
    seconds(1.0f);
    backKey();
    EXPECT_EQ(closeCalls, 1);
    frames(12);
    EXPECT_NEAR(content->getScaleX(), 2.0f * 1.3f, 0.05f); // the pop's close, not the zoom's
}

TEST_F(ModalDialogTest, BackKeyIsOffWithoutEscapeClose)
{
    KVModalDialog* dialog = makeDialog(0);
    dialog->setKeyEscapeClose(false);
    // Switching escape close off leaves the dialog without a back key object at all, and the press
    // below goes unanswered.
    EXPECT_EQ(dialog->getBackKey(), nullptr);
    dialog->show(KVModalDialogAnimationType::Pop);
    seconds(1.0f);
    backKey();
    EXPECT_EQ(closeCalls, 0);
}

TEST_F(ModalDialogTest, MaskCoversTheWindowWhenTheDialogIsMovedOrScaled)
{
    KVModalDialog* dialog = makeDialog();
    // The mask belongs to the dialog and would move and shrink with it. At scale 0.5 it has to be
    // twice the window's size in the dialog's own units to cover the window.
    dialog->setPosition(Vec2(120, -80));
    dialog->setScale(0.5f);
    dialog->show(KVModalDialogAnimationType::Zoom);
    const engine::Rect cover = TGUtils::calculateAABBInWorld(dialog->getMaskLayer());
    const engine::Size win = engine::Director::getInstance().getWinSize();
    EXPECT_NEAR(cover.origin.x, 0, 0.01);
    EXPECT_NEAR(cover.origin.y, 0, 0.01);
    EXPECT_NEAR(cover.size.width, win.width, 0.01);
    EXPECT_NEAR(cover.size.height, win.height, 0.01);
}

TEST_F(ModalDialogTest, TouchesOutsideTheContentNeverReachTheScene)
{
    int behind = 0;
    // The button spans 40 to 160 on both axes. The content, 600 x 400 after scaling, covers x from
    // 84 to 684 and y from 480 to 880, so (100, 100) lies below it.
    TGSprite* sceneButton = box({100, 100}, {120, 120});
    sceneButton->setOnClick([&](engine::Node*, TGTouchEvent*) { ++behind; });
    scene->addChild(sceneButton, 1);
    KVModalDialog* dialog = makeDialog(0);
    int contentClicks = 0;
    content->setOnClick([&](engine::Node*, TGTouchEvent*) { ++contentClicks; });
    dialog->show(KVModalDialogAnimationType::Pop);
    seconds(1.0f);
    tap({100, 100});
    tap(kCentre);
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(contentClicks, 1);
    EXPECT_TRUE(dialog->isShown()); // outside clicks do not close by default

    dialog->setClickOutsideClose(true);
    tap({100, 100});
    EXPECT_EQ(closeCalls, 1);
    // The tap that closes the dialog is used up by it and does not also press the button behind.
    EXPECT_EQ(behind, 0);
    seconds(1.0f);
    tap({100, 100});
    // This press also proves that the scene button works, so the zeros above were the dialog's
    // doing.
    EXPECT_EQ(behind, 1); // the dialog is gone
}

// ---- layout dialogs --------------------------------------------------------------------------

class LayoutDialogTest : public DialogStage {
protected:
    // Returns the dialog fully shown, as one second is twice the zoom's length, or null when the
    // layout cannot be loaded. The button callbacks and the dialog's own close callback are
    // counted apart, so a test can tell who closed it and how often.
    FBModalDialog* open(const char* file)
    {
        FBModalDialog* dialog = FBModalDialog::create(file);
        if (!dialog)
            return nullptr;
        dialog->setOnCloseCallBack([this](FBModalDialog*) { ++closeButtonCalls; });
        dialog->setOnConfirmCallBack([this](FBModalDialog*) { ++confirmCalls; });
        dialog->setOnDialogClose([this](KVModalDialog*) { ++closeCalls; });
        scene->addChild(dialog, 10);
        dialog->show(KVModalDialogAnimationType::Zoom);
        seconds(1.0f);
        return dialog;
    }
    static Vec2 centreOf(const engine::Node* node)
    {
        // Goes by the world rectangle and not by the position, so the tap hits the middle whatever
        // the node's anchor is. The node must be a toolkit node.
        const TGBase* base = TGBase::convertToTGBase(node);
        const engine::Rect r = base->getContentRectInWorld();
        return {r.getMidX(), r.getMidY()};
    }

    int closeButtonCalls = 0;
    int confirmCalls = 0;
    int closeCalls = 0;
};

TEST_F(LayoutDialogTest, MissingLayoutGivesNoDialog)
{
    EXPECT_EQ(FBModalDialog::create("game/json/no_such_dialog.json"), nullptr);
}

TEST_F(LayoutDialogTest, TappingCloseTwiceClosesOnce)
{
    FBModalDialog* dialog = open("game/json/infoDialog.json");
    ASSERT_NE(dialog, nullptr);
    engine::RefPtr<FBModalDialog> keep(dialog);
    engine::Node* close = dialog->getLayerJson()->getSubNode("close");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getTag(), KVModalDialog::kTagClose);
    // Measured once before the first tap, since the closing animation scales the content and moves
    // the button.
    const Vec2 at = centreOf(close);
    tap(at);
    // Two frames later the dialog is still closing, so the second tap meets it halfway through.
    frames(2);
    tap(at);
    seconds(1.0f);
    EXPECT_EQ(closeButtonCalls, 1);
    EXPECT_EQ(closeCalls, 1);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(LayoutDialogTest, ConfirmReportsAndClosesOnce)
{
    FBModalDialog* dialog = open("game/json/testbed_dialog_confirm.json");
    ASSERT_NE(dialog, nullptr);
    const Vec2 at = centreOf(dialog->getLayerJson()->getSubNode("confirm"));
    tap(at);
    // No frame passes after the confirm tap, yet the dialog already counts as closing, so this tap
    // must not reach the close button's callback.
    tap(centreOf(dialog->getLayerJson()->getSubNode("close")));
    seconds(1.0f);
    EXPECT_EQ(confirmCalls, 1);
    EXPECT_EQ(closeButtonCalls, 0);
    EXPECT_EQ(closeCalls, 1);
}

TEST_F(LayoutDialogTest, BackKeyPressesCloseThenOutsideTapsDoNothingMore)
{
    FBModalDialog* dialog = open("game/json/infoDialog.json");
    ASSERT_NE(dialog, nullptr);
    // With this on, the outside taps below would each be a valid way to close, had the back key
    // not started closing already.
    dialog->setClickOutsideClose(true);
    backKey();
    tap({20, 20});
    tap({20, 20});
    seconds(1.0f);
    EXPECT_EQ(closeButtonCalls, 1);
    EXPECT_EQ(closeCalls, 1);
}

TEST_F(LayoutDialogTest, HiddenCloseButtonKeepsTheDialogOpenOnBackKey)
{
    FBModalDialog* dialog = open("game/json/testbed_dialog_hidden_close.json");
    ASSERT_NE(dialog, nullptr);
    backKey();
    seconds(1.0f);
    // The hidden button is neither pressed nor bypassed: the key does not fall back to closing the
    // dialog directly.
    EXPECT_EQ(closeButtonCalls, 0);
    EXPECT_EQ(closeCalls, 0);
    EXPECT_TRUE(dialog->isShown());
}

} // namespace
} // namespace dialogtest
