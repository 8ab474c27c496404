/*
 * Computes page counts, travel limits, damping, flings and page contents for a scroll strip from
 * plain numbers. Nothing is kept between calls, so the caller carries the position and passes in
 * the same limits each time. Horizontal and vertical strips travel in opposite directions, which
 * is why several results change sign or swap ends with the axis.
 */
#include "game/toolkit/TGScrollMath.h"

#include <algorithm>
#include <cmath>

namespace TGScrollMath {

float pageCount(float contentLength, float windowLength)
{
    // The negated tests also turn away NaN, which would slip through a plain "<= 0" check.
    if (!(contentLength > 0.0f) || !(windowLength > 0.0f))
        return 0.0f;
    const double pages = double(contentLength) / double(windowLength);
    // Written as a negation so that a NaN from infinity divided by infinity ends here too.
    if (!(pages < double(kMaxPageCount)))
        return kMaxPageCount;
    const double whole = std::floor(pages);
    // 2.04 pages count as 2 and 2.06 as 3; 0.03 gives 0 here, which the clamp below raises to 1.
    const double count = whole + (pages - whole > kPageTolerance ? 1.0 : 0.0);
    return float(std::clamp(count, 1.0, double(kMaxPageCount)));
}

Limits horizontalLimits(float firstPage, float contentWidth, float windowWidth, float firstSpace, float lastSpace)
{
    Limits limits;
    limits.max = firstPage + firstSpace;
    // With firstPage 0, content 1000 and window 400 this is -600. Content shorter than the window
    // would put the end above firstPage, so min holds it there.
    limits.min = std::min(firstPage, firstPage - (contentWidth - windowWidth)) - lastSpace;
    return limits;
}

Limits verticalLimits(float firstPage, float contentHeight, float windowHeight, float firstSpace, float lastSpace)
{
    Limits limits;
    limits.min = firstPage - firstSpace;
    limits.max = std::max(firstPage, firstPage + contentHeight - windowHeight) + lastSpace;
    return limits;
}

float beyond(float position, const Limits& limits)
{
    if (position < limits.min)
        return limits.min - position;
    if (position > limits.max)
        return position - limits.max;
    return 0.0f;
}

float elasticPosition(float position, float step, const Limits& limits)
{
    const float outside = beyond(position, limits);
    if (outside <= 0.0f)
        return position + step;
    // At 50 beyond the end a step of 10 moves 5. The distance is taken before the step, so the
    // step that crosses a limit counts in full.
    return position + step * kElastic / (outside + kElastic);
}

std::optional<float> flingTarget(float position, float distance, int64_t elapsedMs, const Limits& limits,
                                 float screenLength)
{
    if (elapsedMs < kFlingMinMs || elapsedMs > kFlingMaxMs || std::fabs(distance) <= kFlingMinDistance)
        return std::nullopt;
    // Whole division: 90 ms gives a gain of 2, and above 200 ms it is 0, so the target is the
    // clamped position itself. The check above rules out division by zero.
    const int64_t gain = kFlingGainMs / elapsedMs;
    const float target = position + distance * float(gain);
    return std::clamp(target, limits.min - screenLength, limits.max + screenLength);
}

int pageTurn(float distance, bool horizontal)
{
    if (distance < -kPageTurnDistance)
        return horizontal ? 1 : -1;
    if (distance > kPageTurnDistance)
        return horizontal ? -1 : 1;
    return 0;
}

PageItems pageItems(const std::vector<float>& sizes, float spacing, float scale, float windowLength, float page,
                    float firstPage, bool horizontal)
{
    PageItems result;
    if (sizes.empty()) {
        result.offset = horizontal ? -firstPage : firstPage;
        return result;
    }
    const float pageStart = windowLength * page;
    const float pageEnd = windowLength * (page + 1.0f) - 1.0f;
    float slots = 0.0f;  // S: the scaled slots so far, this item included
    float widths = 0.0f; // W: the scaled sizes so far, this item included
    for (size_t i = 0; i < sizes.size(); ++i) {
        const float slot = (sizes[i] + spacing) * scale;
        const float size = sizes[i] * scale;
        slots += slot;
        widths += size;
        // Sizes 100, spacing 10, scale 1, window 220, page 1: the third item is first, as 300 -
        // 220 > 50, with 220 of slots before it.
        if (result.first < 0 && widths - pageStart > size * 0.5f) {
            result.first = int(i);
            const float before = slots - slot;
            result.offset = horizontal ? before - firstPage : before + firstPage;
        }
        if (result.last < 0 && slots >= pageEnd)
            result.last = int(i);
    }
    const int lastIndex = int(sizes.size()) - 1;
    if (result.last < 0)
        result.last = lastIndex;
    if (result.first < 0) {
        // Past the strip's end: the last item stands at the window's start.
        result.first = lastIndex;
        const float before = slots - (sizes.back() + spacing) * scale;
        result.offset = horizontal ? before - firstPage : before + firstPage;
    }
    // Spacing makes slots run ahead of widths, so last can be found at an earlier item than first.
    result.last = std::max(result.last, result.first);
    return result;
}

float pageFromPosition(float position, float firstPage, float windowLength, float pageCount, bool horizontal)
{
    if (windowLength <= 0.0f)
        return 0.0f;
    const float page = horizontal ? (firstPage - position) / windowLength : (position - firstPage) / windowLength;
    // Positions before the first page pass through as negative pages.
    if (page >= pageCount)
        return std::max(pageCount - 1.0f, 0.0f);
    return page;
}

} // namespace TGScrollMath
