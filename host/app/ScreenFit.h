#pragma once
// How the 768-unit-wide design fills a screen, the one rule of both hosts: the width always
// fills the picture and the visible height follows the screen's aspect, within the range of
// real phones and tablets (1024 to 1706 units). Beyond that range the height stops following
// and the picture is letterboxed (bars left and right on a wide window, above and below on a
// very tall one). Scenes lay themselves out once for the visible area, so a window resized
// later keeps that area and letterboxes it to the new aspect.

#include "engine/base/Types.h"

namespace host {

struct ScreenFit {
    static constexpr float kDesignWidth = 768.0f;
    static constexpr float kDesignHeight = 1363.0f;
    // 3:4 (a tablet) to 9:20 (a tall phone).
    static constexpr float kMinVisibleHeight = 1024.0f;
    static constexpr float kMaxVisibleHeight = 1706.0f;

    int screenWidth = 0;          // pixels
    int screenHeight = 0;
    engine::Size visibleSize;     // design units shown
    float scale = 1.0f;           // pixels per design unit
    // Pixel rectangle the picture occupies, origin lower-left (as GL viewports are).
    int viewportX = 0;
    int viewportY = 0;
    int viewportWidth = 0;
    int viewportHeight = 0;

    static ScreenFit forScreen(int widthPixels, int heightPixels);
    // The same design area, as large as it fits, centred on a screen of another size.
    static ScreenFit keepingArea(int widthPixels, int heightPixels, const engine::Size& visibleSize);

    // A window point (pixels, origin top-left, y down) in design units (origin lower-left,
    // y up). Points on the bars map outside the visible rectangle.
    engine::Vec2 windowToDesign(float px, float py) const;
    engine::Vec2 designToWindow(const engine::Vec2& p) const;
};

} // namespace host
