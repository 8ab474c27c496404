// Scroll strips through the engine's real touch dispatch on the virtual clock: drags, elastic
// ends, flings, settling, paging, page-view mode, selection, insertion and removal, pausing
// and lazy loading. Items are empty toolkit sprites, so nothing here needs GL.

#include <algorithm>

#include "ToolkitStage.h"
#include "game/toolkit/TGHScrollLayer.h"
#include "game/toolkit/TGTouchEvent.h"
#include "game/toolkit/TGVScrollLayer.h"

using engine::Rect;
using engine::Vec2;
using toolkittest::ToolkitStage;

namespace {

// The window of every strip here: 400 x 100 at (0, 100) for horizontal strips, 100 x 400 at
// (0, 100) for vertical ones.
const Rect kHWindow(0, 100, 400, 100);
const Rect kVWindow(0, 100, 100, 400);

class ScrollLayerTest : public ToolkitStage {
protected:
    // `count` empty sprites of size x size, centred across the window.
    TGScrollLayer::Items makeItems(int count, float size, bool horizontal)
    {
        TGScrollLayer::Items items;
        for (int i = 0; i < count; ++i) {
            TGSprite* sprite = TGSprite::create();
            sprite->setContentSize({size, size});
            sprite->setPosition(horizontal ? Vec2(0, kHWindow.getMidY()) : Vec2(kVWindow.getMidX(), 0));
            items.emplace_back(TGScrollItem::create(sprite, size, size));
        }
        return items;
    }

    // Ten items of 100: a strip of 1000 in a 400 window, travel 0 .. -600.
    TGHScrollLayer* hstrip(int count = 10, float size = 100, bool clickable = false)
    {
        TGHScrollLayer* layer = TGHScrollLayer::create(makeItems(count, size, true), kHWindow, std::nullopt, false, 255,
                                                       engine::Color3B::WHITE, clickable);
        layer->setOnScrollStoped([this](engine::Node*) { ++stops; });
        scene->addChild(layer);
        stops = 0; // entering the stage shows the first page, which reports a stop
        return layer;
    }

    TGVScrollLayer* vstrip(int count = 10, float size = 100)
    {
        TGVScrollLayer* layer = TGVScrollLayer::create(makeItems(count, size, false), kVWindow);
        layer->setOnScrollStoped([this](engine::Node*) { ++stops; });
        scene->addChild(layer);
        stops = 0; // entering the stage shows the first page, which reports a stop
        return layer;
    }

    // A finger from `from` to `to` in `steps` even moves spread over `ms`, then lifted.
    void swipe(Vec2 from, Vec2 to, int64_t ms, int steps = 4)
    {
        down(1, from);
        for (int i = 1; i <= steps; ++i) {
            waitMs(ms / steps);
            move(1, from + (to - from) * (float(i) / float(steps)));
        }
        up(1, to);
    }

    void settleFrames() { frames(40); }

    int stops = 0;
};

} // namespace

TEST_F(ScrollLayerTest, BuildsTheStripAlongTheWindow)
{
    TGHScrollLayer* layer = hstrip();
    EXPECT_FLOAT_EQ(layer->getContentWidth(), 1000);
    EXPECT_FLOAT_EQ(layer->getContentHeight(), 100);
    EXPECT_FLOAT_EQ(layer->getPageCount(), 3); // 2.5 windows
    EXPECT_FLOAT_EQ(layer->getMaxPosition(), 0);
    EXPECT_FLOAT_EQ(layer->getMinPosition(), -600);
    // Centre-anchored items sit at half a slot into their slot, tagged by index.
    for (int i = 0; i < 10; ++i) {
        engine::Node* node = layer->getItem(i)->getContentNode();
        EXPECT_EQ(node->getTag(), i);
        EXPECT_FLOAT_EQ(node->getPositionX(), 50 + 100 * i);
        EXPECT_FLOAT_EQ(node->getPositionY(), kHWindow.getMidY()) << "the cross coordinate stays";
        EXPECT_EQ(layer->getItem(node), layer->getItem(i));
    }
    EXPECT_TRUE(layer->isClipAreaEnabled());
    EXPECT_EQ(layer->getClipArea(), kHWindow);

    TGVScrollLayer* vertical = vstrip();
    EXPECT_FLOAT_EQ(vertical->getContentHeight(), 1000);
    EXPECT_FLOAT_EQ(vertical->getMinPosition(), 0);
    EXPECT_FLOAT_EQ(vertical->getMaxPosition(), 600);
    // From the window's top downwards.
    EXPECT_FLOAT_EQ(vertical->getItem(0)->getContentNode()->getPositionY(), kVWindow.getMaxY() - 50);
    EXPECT_FLOAT_EQ(vertical->getItem(3)->getContentNode()->getPositionY(), kVWindow.getMaxY() - 350);
}

TEST_F(ScrollLayerTest, SpacingAndStartOffsetPlaceItemsByTheirStartEdge)
{
    TGHScrollLayer* layer = TGHScrollLayer::create(makeItems(3, 100, true), kHWindow, std::nullopt, false, 255,
                                                   engine::Color3B::WHITE, false, false, true, 20, 30);
    scene->addChild(layer);
    for (int i = 0; i < 3; ++i) {
        engine::Node* node = layer->getItem(i)->getContentNode();
        EXPECT_FLOAT_EQ(node->getAnchorPoint().x, 0);
        EXPECT_FLOAT_EQ(node->getPositionX(), 30 + 120 * i);
    }
    EXPECT_FLOAT_EQ(layer->getContentWidth(), 360);
    // Negative spacing counts as none.
    TGHScrollLayer* tight = TGHScrollLayer::create(makeItems(2, 100, true), kHWindow, std::nullopt, false, 255,
                                                   engine::Color3B::WHITE, false, false, true, -15);
    EXPECT_FLOAT_EQ(tight->getItemSpacing(), 0);
    EXPECT_FLOAT_EQ(tight->getContentWidth(), 200);
}

TEST_F(ScrollLayerTest, AQuickSwipeFlingsTwoHundredFurtherASlowOneDoesNot)
{
    TGHScrollLayer* layer = hstrip();
    swipe({300, 150}, {200, 150}, 100);
    EXPECT_FLOAT_EQ(layer->getPositionX(), -100) << "the drag itself";
    settleFrames();
    EXPECT_FLOAT_EQ(layer->getPositionX(), -300);
    EXPECT_EQ(stops, 1);

    swipe({300, 150}, {200, 150}, 250);
    settleFrames();
    EXPECT_FLOAT_EQ(layer->getPositionX(), -400);
    EXPECT_EQ(stops, 2);

    // 20 points in 50 ms is no fling: the strip stays where the finger left it, stopped at once.
    swipe({300, 150}, {280, 150}, 50);
    EXPECT_EQ(stops, 3);
    settleFrames();
    EXPECT_FLOAT_EQ(layer->getPositionX(), -420);
}

TEST_F(ScrollLayerTest, AFlingPastAnEndOvershootsAndComesBack)
{
    TGHScrollLayer* layer = hstrip();
    layer->setPositionX(-500);
    swipe({300, 150}, {200, 150}, 40); // gain 5: target -1100, past -600
    float lowest = layer->getPositionX();
    for (int i = 0; i < 40; ++i) {
        frames(1);
        lowest = std::min(lowest, layer->getPositionX());
    }
    EXPECT_NEAR(lowest, -650, 0.5f);
    EXPECT_FLOAT_EQ(layer->getPositionX(), -600);
    EXPECT_EQ(stops, 1);
}

TEST_F(ScrollLayerTest, BeyondAnEndTheDragIsDampedAndTheReleaseReturns)
{
    TGHScrollLayer* layer = hstrip();
    down(1, {100, 150});
    move(1, {150, 150}); // from the end: taken as it is
    EXPECT_FLOAT_EQ(layer->getPositionX(), 50);
    move(1, {160, 150}); // 50 beyond: 10 * 50 / (50 + 50)
    EXPECT_FLOAT_EQ(layer->getPositionX(), 55);
    move(1, {150, 150}); // back the same way, damped the same
    EXPECT_NEAR(layer->getPositionX(), 55 - 10 * 50 / 105.0f, 0.001f);
    waitMs(400);
    up(1, {150, 150});
    EXPECT_EQ(stops, 0) << "stops only once back at the end";
    frames(15); // 0.2 s back
    EXPECT_FLOAT_EQ(layer->getPositionX(), 0);
    EXPECT_EQ(stops, 1);
}

TEST_F(ScrollLayerTest, BackInsideTheRangeTheStripFollowsTheFingerAgain)
{
    // Pulled 150 past the start and back: inside the range the strip is at its start position
    // plus the finger's travel since the touch began, whatever the stretch cost on the way.
    TGHScrollLayer* h = hstrip();
    down(1, {350, 150});
    move(1, {450, 150});
    move(1, {500, 150});
    EXPECT_NEAR(h->getPositionX(), 100 + 50 * 50 / 150.0f, 0.001f);
    move(1, {150, 150});
    move(1, {50, 150});
    ASSERT_LT(h->getPositionX(), 0) << "back inside the range";
    move(1, {0, 150});
    EXPECT_FLOAT_EQ(h->getPositionX(), -350);
    up(1, {0, 150});
    h->removeFromParent();

    TGVScrollLayer* v = vstrip();
    const float y0 = v->getPositionY();
    down(1, {50, 300});
    move(1, {50, 250});
    move(1, {50, 240});
    EXPECT_NEAR(v->getPositionY(), y0 - 55, 0.001f);
    move(1, {50, 500});
    ASSERT_GT(v->getPositionY(), y0) << "back inside the range";
    move(1, {50, 600});
    EXPECT_FLOAT_EQ(v->getPositionY(), y0 + 300);
    up(1, {50, 600});
}

TEST_F(ScrollLayerTest, ATouchStopsARunningSettle)
{
    TGHScrollLayer* layer = hstrip();
    swipe({300, 150}, {200, 150}, 100);
    frames(5);
    const float caught = layer->getPositionX();
    ASSERT_GT(caught, -300);
    ASSERT_LT(caught, -100);
    down(1, {200, 150});
    frames(30);
    EXPECT_FLOAT_EQ(layer->getPositionX(), caught);
    EXPECT_EQ(stops, 0);
    up(1, {200, 150});
}

TEST_F(ScrollLayerTest, TouchesOutsideTheTouchRectangleAreNotTheStrips)
{
    TGHScrollLayer* layer = hstrip();
    // Item 5 lies at x 550, outside the 400-wide window.
    swipe({550, 150}, {450, 150}, 100);
    swipe({300, 250}, {200, 250}, 100);
    settleFrames();
    EXPECT_FLOAT_EQ(layer->getPositionX(), 0);
}

TEST_F(ScrollLayerTest, LimitScrollClampsInsteadOfStretching)
{
    TGHScrollLayer* layer = hstrip();
    layer->setLimitScroll(true, 10, 0);
    swipe({100, 150}, {200, 150}, 400);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 10);
    settleFrames();
    EXPECT_FLOAT_EQ(layer->getPositionX(), 0);
    layer->setLimitScroll(false);
    EXPECT_EQ(layer->getMoveAbleRect(), Rect());
}

TEST_F(ScrollLayerTest, VerticalStripsMoveUpToShowLaterItems)
{
    TGVScrollLayer* layer = vstrip();
    swipe({50, 200}, {50, 300}, 100);
    EXPECT_FLOAT_EQ(layer->getPositionY(), 100);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 0);
    settleFrames();
    EXPECT_FLOAT_EQ(layer->getPositionY(), 300);
    // Down past the start, then back.
    swipe({50, 450}, {50, 50}, 400, 8);
    settleFrames();
    EXPECT_FLOAT_EQ(layer->getPositionY(), 0);
}

TEST_F(ScrollLayerTest, PagesAreShownByTheirFirstItem)
{
    std::vector<std::pair<float, float>> changes;
    TGHScrollLayer* layer = hstrip(10, 150); // 1500 in 400: 3.75 -> 4 pages
    layer->setOnPageChange([&](engine::Node*, float page, float previous) { changes.emplace_back(page, previous); });
    ASSERT_FLOAT_EQ(layer->getPageCount(), 4);
    layer->showPage(1, true, true);
    settleFrames();
    // Page 1 starts at 400, inside item 2 (300..450) of which less than half lies past it.
    EXPECT_FLOAT_EQ(layer->getPositionX(), -450);
    EXPECT_EQ(layer->getCurrentPageFirstItem(), 3);
    // Clamped to the last page, which begins with item 8 even though the strip's travel
    // ends at -1100.
    layer->showPage(7, false, false);
    EXPECT_FLOAT_EQ(layer->getPositionX(), -1200);
    EXPECT_EQ(changes, (std::vector<std::pair<float, float>>{{1, 0}, {3, 1}}));

    // Without page animation pages wrap around and are shown at once.
    layer->setIsPageScrollAni(false);
    layer->showPage(-1, true, true);
    EXPECT_FLOAT_EQ(layer->getPositionX(), -1200);
    layer->showPage(4, true, true);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 0);
    EXPECT_FALSE(layer->isMoveAble());
    // Drags no longer settle either.
    layer->setMoveAble(true);
    swipe({300, 150}, {200, 150}, 100);
    settleFrames();
    EXPECT_FLOAT_EQ(layer->getPositionX(), -100);
}

TEST_F(ScrollLayerTest, PageViewTurnsAfterALongSwipeAndSnapsBackAfterAShortOne)
{
    std::vector<float> pages;
    TGHScrollLayer* layer = hstrip(3, 400);
    layer->setPageViewMode(true);
    layer->setOnPageChange([&](engine::Node*, float page, float) { pages.push_back(page); });
    ASSERT_FLOAT_EQ(layer->getPageCount(), 3);

    swipe({300, 150}, {150, 150}, 600);
    settleFrames();
    EXPECT_FLOAT_EQ(layer->getPositionX(), -400);
    EXPECT_FLOAT_EQ(layer->getCurrentPage(), 1);

    swipe({300, 150}, {220, 150}, 600);
    settleFrames();
    EXPECT_FLOAT_EQ(layer->getPositionX(), -400);
    EXPECT_FLOAT_EQ(layer->getCurrentPage(), 1);

    swipe({150, 150}, {300, 150}, 600);
    settleFrames();
    EXPECT_FLOAT_EQ(layer->getPositionX(), 0);
    EXPECT_EQ(pages, (std::vector<float>{1, 0}));
}

TEST_F(ScrollLayerTest, ShowLastGoesToTheEndOfTheStrip)
{
    TGHScrollLayer* layer = hstrip();
    layer->showLast(false, false);
    EXPECT_FLOAT_EQ(layer->getPositionX(), -600);
    EXPECT_FLOAT_EQ(layer->getLastPagePosition().x, -600);
    EXPECT_FLOAT_EQ(layer->getCurrentPage(), 1.5f);

    TGVScrollLayer* vertical = vstrip();
    vertical->showLast(false, false);
    EXPECT_FLOAT_EQ(vertical->getPositionY(), 600);
    EXPECT_FLOAT_EQ(vertical->getItemScrollPosition(9), 600);
    EXPECT_FLOAT_EQ(layer->getItemScrollPosition(1), -200);
    EXPECT_FLOAT_EQ(layer->getItemScrollPosition(9), -600) << "never past the strip's end";
}

TEST_F(ScrollLayerTest, ClickingAnItemSelectsItAndReportsIt)
{
    std::vector<int> clicked;
    TGHScrollLayer* layer = hstrip(10, 100, true);
    layer->setSelectOnClick(true);
    layer->setOnItemClick([&](engine::Node* node, TGTouchEvent*) { clicked.push_back(node->getTag()); });
    EXPECT_EQ(layer->getPreSelectedItem(), -2);

    tap({150, 150});
    EXPECT_EQ(clicked, std::vector<int>{1});
    EXPECT_EQ(layer->getSelectedItem(), 1);
    EXPECT_TRUE(layer->getItem(1)->getContentBase()->isSelected());

    tap({350, 150});
    EXPECT_EQ(layer->getSelectedItem(), 3);
    EXPECT_EQ(layer->getPreSelectedItem(), 1);
    EXPECT_FALSE(layer->getItem(1)->getContentBase()->isSelected());

    // A drag across items clicks none; an item outside the window is not clicked.
    swipe({300, 150}, {200, 150}, 300);
    settleFrames();
    layer->setPositionX(-250); // item 6 (650) now at 400: half outside the window
    tap({410, 150});
    EXPECT_EQ(clicked, (std::vector<int>{1, 3}));

    layer->setSelectedItem(42);
    EXPECT_EQ(layer->getSelectedItem(), -1);
    EXPECT_FALSE(layer->getItem(3)->getContentBase()->isSelected());
}

TEST_F(ScrollLayerTest, RemovingAnItemPullsTheLaterOnesBack)
{
    TGHScrollLayer* layer = hstrip(5);
    bool done = false;
    layer->removeItem(4, 0.2f, true, [&] { done = true; });
    frames(20);
    EXPECT_TRUE(done);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(layer->getItem(i)->getContentNode()->getPositionX(), 50 + 100 * i) << "item " << i;
    EXPECT_FLOAT_EQ(layer->getContentWidth(), 400);

    engine::Node* removed = layer->getItem(1)->getContentNode();
    engine::RefPtr<engine::Node> keep(removed);
    layer->removeItem(removed, 0.2f, true);
    EXPECT_EQ(removed->getParent(), nullptr) << "the node goes at once";
    frames(20);
    ASSERT_EQ(layer->getItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        engine::Node* node = layer->getItem(i)->getContentNode();
        EXPECT_EQ(node->getTag(), i);
        EXPECT_FLOAT_EQ(node->getPositionX(), 50 + 100 * i);
        EXPECT_FLOAT_EQ(layer->getItem(i)->getContentBase()->getSavedPosition().x, 50 + 100 * i);
    }
    EXPECT_FLOAT_EQ(layer->getContentWidth(), 300);
    layer->removeItem(3, 0.1f);
    layer->removeItem(-1, 0.1f);
    EXPECT_EQ(layer->getItemCount(), 3);
}

TEST_F(ScrollLayerTest, InsertingAnItemMakesRoomThenAddsIt)
{
    TGHScrollLayer* layer = hstrip(3);
    TGSprite* extra = TGSprite::create();
    extra->setContentSize({100, 100});
    extra->setPosition(0, 150);
    bool done = false;
    const Vec2 at = layer->insertItem(1, TGScrollItem::create(extra, 100, 100), 0.2f, [&] { done = true; }, 0.1f);
    EXPECT_FLOAT_EQ(at.x, 150); // centred in its slot
    EXPECT_EQ(extra->getParent(), nullptr);
    frames(25);
    EXPECT_TRUE(done);
    EXPECT_EQ(extra->getParent(), layer);
    EXPECT_FLOAT_EQ(extra->getPositionX(), 150);
    EXPECT_FLOAT_EQ(layer->getItem(2)->getContentNode()->getPositionX(), 250);
    EXPECT_FLOAT_EQ(layer->getItem(3)->getContentNode()->getPositionX(), 350);
    EXPECT_EQ(layer->getItem(3)->getContentNode()->getTag(), 3);
    EXPECT_FLOAT_EQ(layer->getContentWidth(), 400);

    // At the ends the item is aligned to the strip's start and to its slot's far edge; a node
    // held elsewhere moves into the strip.
    TGSprite* first = TGSprite::create();
    first->setContentSize({60, 100});
    scene->addChild(first);
    EXPECT_FLOAT_EQ(layer->insertItem(-5, TGScrollItem::create(first, 100, 100)).x, 30);
    TGSprite* last = TGSprite::create();
    last->setContentSize({60, 100});
    EXPECT_FLOAT_EQ(layer->addItem(TGScrollItem::create(last, 100, 100)).x, 500 + 100 - 30);
    frames(2);
    EXPECT_EQ(first->getParent(), layer);
    EXPECT_EQ(layer->getItemCount(), 6);
}

TEST_F(ScrollLayerTest, APausedStripIgnoresFingersUntilResumed)
{
    TGHScrollLayer* layer = hstrip();
    layer->pauseScroll();
    swipe({300, 150}, {200, 150}, 100);
    settleFrames();
    EXPECT_FLOAT_EQ(layer->getPositionX(), 0);
    EXPECT_TRUE(layer->isScrollPaused());

    layer->resumeScroll();
    frames(3);
    EXPECT_TRUE(layer->isScrollPaused()) << "resuming takes 0.1 s";
    // Paused again before the resume ran: it stays paused.
    layer->pauseScroll();
    frames(10);
    EXPECT_TRUE(layer->isScrollPaused());

    layer->resumeScroll();
    frames(8);
    EXPECT_FALSE(layer->isScrollPaused());
    swipe({300, 150}, {200, 150}, 100);
    EXPECT_FLOAT_EQ(layer->getPositionX(), -100);
}

TEST_F(ScrollLayerTest, LazyStripsShowOnlyTheItemsNearThePage)
{
    TGHScrollLayer* layer = TGHScrollLayer::create(makeItems(20, 100, true), kHWindow, std::nullopt, true);
    scene->addChild(layer); // shows its first page as it enters
    const auto visible = [&] {
        std::vector<int> shown;
        for (int i = 0; i < layer->getItemCount(); ++i)
            if (layer->getItem(i)->getContentNode()->isVisible())
                shown.push_back(i);
        return shown;
    };
    // Pages 0 and 1: items 0 .. 7. Page 2 brings pages 1 .. 3 (items 4 .. 15).
    EXPECT_EQ(visible(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    layer->showPage(2, false, false);
    EXPECT_EQ(visible().front(), 4);
    EXPECT_EQ(visible().back(), 15);
    // A settle after a drag loads around the page it ends on.
    layer->setPositionX(-1200); // page 3
    layer->updateScrollPosition(0, 0);
    EXPECT_EQ(visible().front(), 8);
    EXPECT_EQ(visible().back(), 19);

    layer->showPageAndHideOther(4);
    EXPECT_EQ(visible(), (std::vector<int>{16, 17, 18, 19}));
}

TEST_F(ScrollLayerTest, TheStripsOfALayoutAreItsChildren)
{
    TGHScrollLayer* layer = TGHScrollLayer::create();
    layer->setContentSize({300, 100});
    layer->setPosition(20, 100);
    scene->addChild(layer); // on the stage before it has items: it stays where it was put
    EXPECT_EQ(layer->getPosition(), Vec2(20, 100));
    const float lefts[] = {210, 10, 110};
    for (float left : lefts) {
        TGSprite* child = TGSprite::create();
        child->setContentSize({80, 80});
        child->setAnchorPoint({0, 0});
        child->setPosition(left, 10);
        layer->addChild(child);
    }
    engine::Node* plain = engine::Node::create();
    layer->addChild(plain);
    ASSERT_TRUE(layer->initWithSubNodes(true));
    EXPECT_EQ(layer->getScrollRect(), Rect(20, 100, 300, 100));
    ASSERT_EQ(layer->getItemCount(), 3);
    // Sorted by x; slots meet halfway between neighbours.
    EXPECT_FLOAT_EQ(layer->getItem(0)->getContentNode()->getPositionX(), 10);
    EXPECT_FLOAT_EQ(layer->getItem(0)->getWidth(), 100);
    EXPECT_FLOAT_EQ(layer->getItem(1)->getWidth(), 100);
    EXPECT_FLOAT_EQ(layer->getItem(2)->getWidth(), 90);
    EXPECT_FLOAT_EQ(layer->getItem(2)->getHeight(), 100);
    EXPECT_EQ(layer->getItem(2)->getContentNode()->getTag(), 2);
    EXPECT_FLOAT_EQ(layer->getContentWidth(), 290);
    EXPECT_FLOAT_EQ(layer->getFirstPagePosition().x, 20);
    EXPECT_FLOAT_EQ(layer->getPageCount(), 1);
}

TEST_F(ScrollLayerTest, ItemsTakeThePressedLookTheStripAsksFor)
{
    TGHScrollLayer* plain = hstrip(2);
    TGBase* calm = plain->getItem(0)->getContentBase();
    EXPECT_FALSE(calm->getClickEffect());
    EXPECT_EQ(calm->getEffectOpacity(), 255);
    EXPECT_FALSE(calm->isTouchSwallowsTouches());
    EXPECT_FALSE(calm->isClickAble());

    TGHScrollLayer* pressed = TGHScrollLayer::create(makeItems(2, 100, true), kHWindow, std::nullopt, false, 180,
                                                     engine::Color3B(166, 166, 166), true);
    TGBase* item = pressed->getItem(1)->getContentBase();
    EXPECT_EQ(item->getEffectOpacity(), 180);
    EXPECT_EQ(item->getEffectColor(), engine::Color3B(166, 166, 166));
    EXPECT_TRUE(item->isClickAble());
    EXPECT_EQ(item->getSavedPosition(), Vec2(150, kHWindow.getMidY())) << "saved where it was placed";
}

TEST_F(ScrollLayerTest, LayerItemsCanBeTouchedAcrossTheWholeStrip)
{
    // Small toolkit layers as items: their content is a 40 x 40 sprite in the slot's middle.
    TGScrollLayer::Items items;
    for (int i = 0; i < 3; ++i) {
        TGLayer* cell = TGLayer::create();
        cell->setContentSize({100, 100});
        TGSprite* dot = TGSprite::create();
        dot->setContentSize({40, 40});
        dot->setPosition(50, 50);
        cell->addChild(dot);
        cell->setPosition(0, kHWindow.getMinY());
        items.emplace_back(TGScrollItem::create(cell, 100, 100));
    }
    const Rect tall(0, 50, 400, 200);
    TGHScrollLayer* layer = TGHScrollLayer::create(items, kHWindow, tall, false, 255, engine::Color3B::WHITE, true, true);
    std::vector<int> clicked;
    layer->setOnItemClick([&](engine::Node* node, TGTouchEvent*) { clicked.push_back(node->getTag()); });
    scene->addChild(layer);
    tap({110, 60});  // below the window, inside the touch rectangle, in item 1's slot
    tap({295, 240}); // above it, item 2's slot
    tap({110, 260}); // outside the touch rectangle
    EXPECT_EQ(clicked, (std::vector<int>{1, 2}));
}

TEST_F(ScrollLayerTest, ANewWindowClipsTouchesAndSettles)
{
    TGHScrollLayer* layer = hstrip();
    layer->setPositionX(-700); // past the end of travel
    layer->setScrollRect(Rect(0, 100, 600, 100));
    EXPECT_EQ(layer->getTouchRect(), Rect(0, 100, 600, 100));
    EXPECT_EQ(layer->getClipArea(), Rect(0, 100, 600, 100));
    EXPECT_FLOAT_EQ(layer->getMinPosition(), -400);
    settleFrames();
    EXPECT_FLOAT_EQ(layer->getPositionX(), -400);
    swipe({550, 150}, {450, 150}, 400); // inside the new window only; damped past the end
    EXPECT_LT(layer->getPositionX(), -425);
    EXPECT_GT(layer->getPositionX(), -500);
    settleFrames();
    EXPECT_FLOAT_EQ(layer->getPositionX(), -400);
    EXPECT_EQ(stops, 2);

    layer->setScrollFirstLastSpace(30, 50);
    EXPECT_FLOAT_EQ(layer->getMaxPosition(), 30);
    EXPECT_FLOAT_EQ(layer->getMinPosition(), -450);
    settleFrames();
    EXPECT_FLOAT_EQ(layer->getPositionX(), -400);
}

TEST_F(ScrollLayerTest, ABackgroundStaysBehindTheItemsAndIsReplaced)
{
    TGHScrollLayer* layer = hstrip(3);
    TGSprite* first = TGSprite::create();
    layer->setBackground(first, 200, 150);
    EXPECT_EQ(first->getParent(), layer);
    EXPECT_EQ(first->getLocalZOrder(), TGScrollLayer::kBackgroundZOrder);
    EXPECT_EQ(first->getPosition(), Vec2(200, 150));
    TGSprite* second = TGSprite::create();
    layer->setBackground(second, 0, 0);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(layer->getBackground(), second);
    EXPECT_EQ(layer->getItemCount(), 3);

    // A layout background in the protected node stays at the window's centre while the strip moves.
    engine::Node* still = engine::Node::create();
    layer->getProtectedNode()->addChild(still, 0, TGScrollLayer::kLayoutBackgroundTag);
    layer->lockLayerJsonBackground();
    layer->setPositionX(-120);
    frames(1);
    EXPECT_EQ(still->getPosition(), Vec2(kHWindow.getMidX() + 120, kHWindow.getMidY()));
}

TEST_F(ScrollLayerTest, AVerticalLayoutStripRunsFromItsTopDownwards)
{
    TGVScrollLayer* layer = TGVScrollLayer::create();
    layer->setContentSize({100, 300});
    layer->setPosition(0, 100);
    // Bottoms at 200, 60 and -140 (below the window): sorted top first.
    const float bottoms[] = {60, -140, 200};
    for (float bottom : bottoms) {
        TGSprite* child = TGSprite::create();
        child->setContentSize({80, 80});
        child->setAnchorPoint({0, 0});
        child->setPosition(10, bottom);
        layer->addChild(child);
    }
    ASSERT_TRUE(layer->initWithSubNodes(false));
    EXPECT_FALSE(layer->isClipAreaEnabled());
    ASSERT_EQ(layer->getItemCount(), 3);
    EXPECT_FLOAT_EQ(layer->getItem(0)->getContentNode()->getPositionY(), 200);
    // From the top (300) to halfway between 200 and 140; then to halfway between 60 and -60;
    // the last one ends at its own bottom.
    EXPECT_FLOAT_EQ(layer->getItem(0)->getHeight(), 300 - 170);
    EXPECT_FLOAT_EQ(layer->getItem(1)->getHeight(), 170 - 0);
    EXPECT_FLOAT_EQ(layer->getItem(2)->getHeight(), 0 - -140);
    EXPECT_FLOAT_EQ(layer->getItem(2)->getWidth(), 100);
    EXPECT_FLOAT_EQ(layer->getContentHeight(), 300 + 140);
    EXPECT_FLOAT_EQ(layer->getMaxPosition(), 100 + 140);
    EXPECT_FLOAT_EQ(layer->getPageCount(), 2); // 1.47 windows
}

TEST_F(ScrollLayerTest, TheSameBackgroundSetAgainOnlyMoves)
{
    TGHScrollLayer* layer = hstrip(3);
    TGSprite* background = TGSprite::create();
    layer->setBackground(background, 200, 150);
    frames(1); // the strip is now the background's only keeper
    layer->setBackground(background, 10, 20);
    EXPECT_EQ(layer->getBackground(), background);
    EXPECT_EQ(background->getParent(), layer);
    EXPECT_EQ(background->getPosition(), Vec2(10, 20));
    EXPECT_EQ(background->getLocalZOrder(), TGScrollLayer::kBackgroundZOrder);
}

TEST_F(ScrollLayerTest, RebuildingFromItsOwnItemsKeepsThem)
{
    TGHScrollLayer* layer = hstrip(4);
    layer->initWithItems(layer->getItems(), kHWindow, std::nullopt, false, 255, engine::Color3B::WHITE, false, false,
                         true, 20);
    ASSERT_EQ(layer->getItemCount(), 4);
    EXPECT_FLOAT_EQ(layer->getContentWidth(), 480);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(layer->getItem(i)->getContentNode()->getParent(), layer) << "item " << i;
}

TEST_F(ScrollLayerTest, AnItemRemovedBeforeItsInsertionLandsStaysOut)
{
    TGHScrollLayer* layer = hstrip(3);
    TGSprite* extra = TGSprite::create();
    extra->setContentSize({100, 100});
    engine::RefPtr<engine::Node> keep(extra);
    bool done = false;
    layer->insertItem(1, TGScrollItem::create(extra, 100, 100), 0.2f, [&] { done = true; });
    layer->removeItem(1, 0.0f);
    frames(20);
    EXPECT_EQ(extra->getParent(), nullptr);
    EXPECT_EQ(layer->getItemCount(), 3);
    EXPECT_EQ(layer->getChildrenCount(), 3u);
    EXPECT_TRUE(done) << "whoever waits on the insertion still hears it end";
    // The items that made room move back with the removal.
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(layer->getItem(i)->getContentNode()->getPositionX(), 50 + 100 * i) << "item " << i;
}
