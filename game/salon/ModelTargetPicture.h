#pragma once
// The picture of a level's target look that the customer request and the result dialog show:
// a fresh customer given the look, framed from the crown of her headwear to below her
// shoulders, drawn without the salon's picture frame.

#include "engine/base/Image.h"

namespace ModelTargetPicture {

constexpr int kWidth = 300;
constexpr int kHeight = 400;
// The part of the customer (model space, y up) the picture shows, and its scale.
constexpr float kLeft = 111.0f;
constexpr float kBottom = 560.0f;
constexpr float kScale = 0.55f;

// Needs a current GL context and the asset tree; an empty image when the level or the
// customer cannot be made.
engine::Image render(int level);

} // namespace ModelTargetPicture
