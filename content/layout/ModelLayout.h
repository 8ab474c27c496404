#pragma once
// The customer model's layout: her pictures, the nine hair part places, the effect anchors the
// tools play their particles at, the sparkle effects and the salon background and frame, all
// placed from the one customer geometry.

#include "content/layout/ShowcaseLayouts.h"

namespace content::layout {

namespace model {
constexpr const char* kFile = "game/json/p002_hair_model.json";
constexpr int kSparkleCount = 15;
} // namespace model

LayoutFile modelLayout();

} // namespace content::layout
