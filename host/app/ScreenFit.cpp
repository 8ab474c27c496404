/*
 * Computes the picture's pixel rectangle and converts points between window and design space. Both
 * factories share keepingArea, whose scale and offsets the two conversions then use.
 */
#include "host/app/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace host {

ScreenFit ScreenFit::forScreen(int widthPixels, int heightPixels)
{
    const float w = float(std::max(1, widthPixels)), h = float(std::max(1, heightPixels));
    // A 1080x1920 screen asks for about 1365 units and gets them. A 1920x1080 one asks for 432 and
    // is clamped to 1024.
    const float followed = kDesignWidth * h / w;
    const float visibleHeight = std::clamp(followed, kMinVisibleHeight, kMaxVisibleHeight);
    return keepingArea(widthPixels, heightPixels, engine::Size(kDesignWidth, visibleHeight));
}

ScreenFit ScreenFit::keepingArea(int widthPixels, int heightPixels, const engine::Size& visibleSize)
{
    ScreenFit fit;
    fit.screenWidth = std::max(1, widthPixels);
    fit.screenHeight = std::max(1, heightPixels);
    const float w = float(fit.screenWidth), h = float(fit.screenHeight);
    fit.visibleSize = visibleSize;
    // The smaller ratio keeps both sides on screen: 768x1024 units on 1920x1080 pixels scale by
    // about 1.055, giving an 810x1080 picture with 555-pixel bars.
    fit.scale = std::min(w / visibleSize.width, h / visibleSize.height);

    fit.viewportWidth = std::max(1, int(std::lround(visibleSize.width * fit.scale)));
    fit.viewportHeight = std::max(1, int(std::lround(visibleSize.height * fit.scale)));
    fit.viewportX = (fit.screenWidth - fit.viewportWidth) / 2;
    fit.viewportY = (fit.screenHeight - fit.viewportHeight) / 2;
    return fit;
}

engine::Vec2 ScreenFit::windowToDesign(float px, float py) const
{
    const float fromLeft = px - float(viewportX);
    const float fromBottom = float(screenHeight) - py - float(viewportY);
    return {fromLeft / scale, fromBottom / scale};
}

engine::Vec2 ScreenFit::designToWindow(const engine::Vec2& p) const
{
    return {float(viewportX) + p.x * scale, float(screenHeight) - float(viewportY) - p.y * scale};
}

} // namespace host
