#pragma once
// The customer's own pictures: skin tones (skin, face front, eyebrows, lashes and the five
// blink frames), eyes, make-up and eye shadow, clothes and wings, and the accessories
// (headwear, earrings, necklaces). Each picture has the size its spot in CustomerGeometry gives.

#include "content/art/Shapes.h"

namespace art {

constexpr int kSkinTones = 3;
constexpr int kEyesCount = 15;       // eyes01..15
constexpr int kMakeupCount = 15;     // makeup01..15, eyes_shadow01..15
constexpr int kHeadwearCount = 18;   // headwear01..18
constexpr int kEarringCount = 18;    // earring01..18
constexpr int kNecklaceCount = 19;   // necklace01..19
constexpr int kClothCount = 16;      // cloth00 (the default dress), cloth01 (wings), cloth02..16

Rgb skinColour(int skin);

Canvas drawSkin(int skin);
Canvas drawFace(int skin);
Canvas drawEyebrow(int skin);
Canvas drawEyelash(int skin, int frame);   // frame 1 open .. 3 closed .. 5 open
Canvas drawEyes(int index);
Canvas drawMakeup(int index);
Canvas drawEyeShadow(int index);
Canvas drawCloth(int index);               // 0..16; 1 is the wings
Canvas drawWings();
Canvas drawHeadwear(int index);
Canvas drawEarring(int index);
Canvas drawNecklace(int index);

} // namespace art
