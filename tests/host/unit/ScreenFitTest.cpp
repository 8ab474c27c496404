#include <gtest/gtest.h>

#include "host/app/ScreenFit.h"

using host::ScreenFit;

struct FitCase {
    int w, h;
    float visibleHeight;
    int vx, vy, vw, vh;   // viewport in pixels
};

class ScreenFitCases : public testing::TestWithParam<FitCase> {};

TEST_P(ScreenFitCases, WidthFillsAndHeightFollowsWithinRange)
{
    const FitCase& c = GetParam();
    const ScreenFit fit = ScreenFit::forScreen(c.w, c.h);
    EXPECT_FLOAT_EQ(fit.visibleSize.width, 768.0f);
    EXPECT_NEAR(fit.visibleSize.height, c.visibleHeight, 0.01f);
    EXPECT_EQ(fit.viewportX, c.vx);
    EXPECT_EQ(fit.viewportY, c.vy);
    EXPECT_EQ(fit.viewportWidth, c.vw);
    EXPECT_EQ(fit.viewportHeight, c.vh);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenFitCases, testing::Values(
    FitCase{768, 1363, 1363.0f, 0, 0, 768, 1363},       // the design itself
    FitCase{384, 682, 1364.0f, 0, 0, 384, 682},         // half size, nearly the same aspect
    FitCase{768, 1024, 1024.0f, 0, 0, 768, 1024},       // a tablet: exactly the lowest height
    FitCase{1280, 720, 1024.0f, 370, 0, 540, 720},      // landscape: bars left and right
    FitCase{400, 1600, 1706.0f, 0, 355, 400, 889}));    // taller than any phone: bars above and below

TEST(ScreenFit, WindowPointsMapThroughTheLetterbox)
{
    const ScreenFit fit = ScreenFit::forScreen(1280, 720);   // scale 720 / 1024, bars of 370 px
    const engine::Vec2 lowerLeft = fit.windowToDesign(370.0f, 720.0f);
    EXPECT_NEAR(lowerLeft.x, 0.0f, 1e-3f);
    EXPECT_NEAR(lowerLeft.y, 0.0f, 1e-3f);
    const engine::Vec2 upperRight = fit.windowToDesign(910.0f, 0.0f);
    EXPECT_NEAR(upperRight.x, 768.0f, 1e-2f);
    EXPECT_NEAR(upperRight.y, 1024.0f, 1e-2f);
    EXPECT_LT(fit.windowToDesign(10.0f, 300.0f).x, 0.0f);   // on the left bar: outside

    const engine::Vec2 back = fit.designToWindow(fit.windowToDesign(500.0f, 123.0f));
    EXPECT_NEAR(back.x, 500.0f, 1e-3f);
    EXPECT_NEAR(back.y, 123.0f, 1e-3f);
}

TEST(ScreenFit, ADegenerateWindowDoesNotDivideByZero)
{
    const ScreenFit fit = ScreenFit::forScreen(0, 0);
    EXPECT_GT(fit.scale, 0.0f);
    EXPECT_TRUE(std::isfinite(fit.windowToDesign(0.0f, 0.0f).x));
}
