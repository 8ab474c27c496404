// The strip arithmetic on its own: pages, limits, the elastic end, flings and page items.

#include <gtest/gtest.h>

#include <cmath>

#include "game/toolkit/TGScrollMath.h"

namespace {

using namespace TGScrollMath;

TEST(ScrollPageCount, RemaindersOfMoreThanFivePercentMakeAPage)
{
    struct Case {
        float windows;
        float pages;
    };
    const Case cases[] = {{2.04f, 2}, {2.06f, 3}, {1.0f, 1}, {1.04f, 1}, {0.5f, 1}, {0.01f, 1}, {3.0f, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(pageCount(c.windows * 768.0f, 768.0f), c.pages) << c.windows << " windows";
    EXPECT_EQ(pageCount(0.0f, 768.0f), 0.0f);
    EXPECT_EQ(pageCount(500.0f, 0.0f), 0.0f);
    // Sizes read from a file may be anything: the count stays a number an int can hold.
    const float nan = std::nanf("");
    EXPECT_EQ(pageCount(nan, 768.0f), 0.0f);
    EXPECT_EQ(pageCount(500.0f, nan), 0.0f);
    EXPECT_EQ(pageCount(1e30f, 1e-5f), kMaxPageCount);
    EXPECT_EQ(pageCount(INFINITY, 768.0f), kMaxPageCount);
}

TEST(ScrollLimits, EndsFollowTheContentAndTheSpaces)
{
    // 1000 points of strip in a 400-point window starting at x 10.
    const Limits h = horizontalLimits(10, 1000, 400, 5, 7);
    EXPECT_FLOAT_EQ(h.max, 15);
    EXPECT_FLOAT_EQ(h.min, 10 - 600 - 7);
    // A strip shorter than its window cannot move away from its start.
    const Limits shortH = horizontalLimits(10, 300, 400, 0, 0);
    EXPECT_FLOAT_EQ(shortH.min, 10);
    EXPECT_FLOAT_EQ(shortH.max, 10);

    const Limits v = verticalLimits(20, 1000, 400, 5, 7);
    EXPECT_FLOAT_EQ(v.min, 15);
    EXPECT_FLOAT_EQ(v.max, 20 + 600 + 7);
    const Limits shortV = verticalLimits(20, 300, 400, 0, 0);
    EXPECT_FLOAT_EQ(shortV.max, 20);
}

TEST(ScrollElastic, BeyondAnEndAStepIsDamped)
{
    const Limits limits{-600, 0};
    // 50 beyond: a step of 10 moves 10 * 50 / (50 + 50) = 5, either way.
    EXPECT_FLOAT_EQ(elasticPosition(50, 10, limits), 55);
    EXPECT_FLOAT_EQ(elasticPosition(-650, -10, limits), -655);
    EXPECT_FLOAT_EQ(elasticPosition(50, -10, limits), 45);
    // 150 beyond: a quarter.
    EXPECT_FLOAT_EQ(elasticPosition(150, 20, limits), 155);
    // Inside, the step is taken as it is, even when it leads out.
    EXPECT_FLOAT_EQ(elasticPosition(-5, 10, limits), 5);
    EXPECT_FLOAT_EQ(elasticPosition(-300, -40, limits), -340);
}

TEST(ScrollFling, QuickLongSwipesFling)
{
    const Limits limits{-2000, 0};
    struct Case {
        float distance;
        int64_t ms;
        std::optional<float> target;
    };
    const Case cases[] = {
        {-100, 100, -500},  // 100 points in 100 ms: 200 further
        {-100, 250, -300},  // 201..299 ms: a fling that adds nothing
        {-100, 300, std::nullopt},
        {-100, 0, std::nullopt},
        {-20, 50, std::nullopt}, // 30 points or less never fling
        {-30, 10, std::nullopt},
        {-31, 200, -331},
        {50, 20, -300 + 500},   // 10x: 500 further
    };
    for (const Case& c : cases) {
        const auto target = flingTarget(-300, c.distance, c.ms, limits, 768);
        EXPECT_EQ(target.has_value(), c.target.has_value()) << c.distance << " in " << c.ms;
        if (target && c.target) {
            EXPECT_FLOAT_EQ(*target, *c.target) << c.distance << " in " << c.ms;
        }
    }
    // Never more than one screen beyond an end.
    EXPECT_FLOAT_EQ(*flingTarget(-1900, -300, 1, limits, 768), -2000 - 768);
    EXPECT_FLOAT_EQ(*flingTarget(-100, 300, 1, limits, 768), 768);
}

TEST(ScrollPageTurn, LongDragsTurnThePage)
{
    EXPECT_EQ(pageTurn(-150, true), 1);
    EXPECT_EQ(pageTurn(150, true), -1);
    EXPECT_EQ(pageTurn(-80, true), 0);
    EXPECT_EQ(pageTurn(100, true), 0);
    // A vertical strip's later items come with a drag upwards.
    EXPECT_EQ(pageTurn(150, false), 1);
    EXPECT_EQ(pageTurn(-150, false), -1);
}

TEST(ScrollPageItems, AnItemBelongsToThePageThatHoldsMoreThanHalfOfIt)
{
    // Five items of 300 in a 768 window: page 1 starts at 768, inside item 2 (600..900), of
    // which only 132 (less than half) lie on page 1: item 2 ends page 0, item 3 begins page 1.
    const std::vector<float> sizes(5, 300.0f);
    const PageItems first = pageItems(sizes, 0, 1, 768, 0, 0, true);
    EXPECT_EQ(first.first, 0);
    EXPECT_EQ(first.last, 2);
    EXPECT_FLOAT_EQ(first.offset, 0);

    const PageItems second = pageItems(sizes, 0, 1, 768, 1, 0, true);
    EXPECT_EQ(second.first, 3);
    EXPECT_EQ(second.last, 4);
    EXPECT_FLOAT_EQ(second.offset, 900);

    // Scaled sizes (150) decide the first item, slots with spacing (160) the offset: page 1
    // starts at 384, item 2 ends there by the sizes (450 - 384 < 75), so item 3 begins it. The
    // first page position shifts the offset.
    const PageItems scaled = pageItems(sizes, 20, 0.5f, 384, 1, 30, true);
    EXPECT_EQ(scaled.first, 3);
    EXPECT_FLOAT_EQ(scaled.offset, 3 * 160 - 30);
    const PageItems vertical = pageItems(sizes, 20, 0.5f, 384, 1, 30, false);
    EXPECT_FLOAT_EQ(vertical.offset, 3 * 160 + 30);

    // Past the end: the last item; no items: nothing.
    EXPECT_EQ(pageItems(sizes, 0, 1, 768, 5, 0, true).first, 4);
    EXPECT_EQ(pageItems({}, 0, 1, 768, 0, 0, true).first, -1);
}

TEST(ScrollPageFromPosition, FractionsOfWindowsCappedAtTheLastPage)
{
    EXPECT_FLOAT_EQ(pageFromPosition(-384, 0, 768, 3, true), 0.5f);
    EXPECT_FLOAT_EQ(pageFromPosition(-5000, 0, 768, 3, true), 2);
    EXPECT_FLOAT_EQ(pageFromPosition(400 + 200, 200, 400, 3, false), 1);
}

} // namespace
