#pragma once
// The arithmetic of a scroll strip, apart from any node: how many pages a strip has, how far
// the strip may travel, how a drag beyond an end is damped, where a quick swipe flings it and
// which items make up a page. Positions are the strip layer's coordinate along its axis;
// lengths are in the parent's space (already scaled).

#include <cstdint>
#include <optional>
#include <vector>

namespace TGScrollMath {

// A strip shorter than a window by less than this share of a window still counts as whole.
constexpr double kPageTolerance = 0.05;
// The damping of a drag beyond an end: step * kElastic / (distance beyond + kElastic).
constexpr float kElastic = 50.0f;
// A release is a fling when the finger travelled further than this in under kFlingMaxMs.
constexpr float kFlingMinDistance = 30.0f;
constexpr int64_t kFlingMinMs = 1;
constexpr int64_t kFlingMaxMs = 299;
// The fling gain is this many ms divided (whole numbers) by the swipe's duration.
constexpr int64_t kFlingGainMs = 200;
// Page-view strips turn the page after a drag longer than this.
constexpr float kPageTurnDistance = 100.0f;

// The whole windows of the strip, plus one for a remainder of more than the tolerance. A strip
// with content has at least one page; none has none. A window far smaller than its content
// (a layout's nonsense sizes) counts no more than kMaxPageCount pages, which every caller may
// take as an int.
constexpr float kMaxPageCount = 1 << 20;
float pageCount(float contentLength, float windowLength);

struct Limits {
    float min = 0.0f;
    float max = 0.0f;
};

// Horizontal: the strip starts at firstPage and moves left (down to min) to show later items.
Limits horizontalLimits(float firstPage, float contentWidth, float windowWidth, float firstSpace, float lastSpace);
// Vertical: the strip starts at firstPage (its top item under the window's top) and moves up.
Limits verticalLimits(float firstPage, float contentHeight, float windowHeight, float firstSpace, float lastSpace);

// How far a position lies beyond the nearer end of the limits; 0 inside.
float beyond(float position, const Limits& limits);
// The next position of a strip dragged by `step` from `position`: the step as it is inside the
// limits, damped by kElastic / (distance beyond + kElastic) outside them.
float elasticPosition(float position, float step, const Limits& limits);

// Where a release of a drag of `distance` points over `elapsedMs` flings the strip from
// `position`, clamped to one screen beyond the limits; none when it is no fling.
std::optional<float> flingTarget(float position, float distance, int64_t elapsedMs, const Limits& limits,
                                 float screenLength);

// The page a page-view strip turns to after a drag: +1 next, -1 previous, 0 stays. A drag
// against the axis (left, or up for a vertical strip's later items) shows later pages.
int pageTurn(float distance, bool horizontal);

struct PageItems {
    int first = -1;
    int last = -1;
    // Sum of the scaled slots before the first item, corrected by the first page position:
    // horizontal strips stand at -offset, vertical ones at +offset to show the page.
    float offset = 0.0f;
};
// The items of a page, from the items' unscaled sizes along the axis, the spacing after each
// and the strip's scale: the first one that lies more than half past the page's start, the last
// one whose slot reaches the page's end (or the last item).
PageItems pageItems(const std::vector<float>& sizes, float spacing, float scale, float windowLength, float page,
                    float firstPage, bool horizontal);

// The page (as a fraction) a strip position shows; never at or past pageCount.
float pageFromPosition(float position, float firstPage, float windowLength, float pageCount, bool horizontal);

} // namespace TGScrollMath
