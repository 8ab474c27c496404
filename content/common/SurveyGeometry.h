#pragma once
// The player survey's cards and keys: the art draws its pictures at these sizes and the
// layouts place them, so a key's picture always fills its spot on the card.

namespace content::survey {

// The gender card and its two answer badges.
constexpr int kGenderCardWidth = 640, kGenderCardHeight = 600;
constexpr int kBadgeWidth = 240, kBadgeHeight = 290;
constexpr float kBadgeY = 250, kGirlBadgeX = 175, kBoyBadgeX = 465;

// The age cards: a title, the input field with the delete key beside it, and a keypad of
// three columns (1..9, then 0 and a double-width OK key).
constexpr int kAgeCardWidth = 640, kAgeCardHeight = 960;
constexpr int kKeyWidth = 150, kKeyHeight = 118;
constexpr int kOkWidth = 2 * kKeyWidth + 24;
constexpr float kKeyGapX = 24, kKeyGapY = 18;
constexpr float kKeypadTopY = 600; // centre of the first key row
constexpr int kInputWidth = 300, kInputHeight = 110;
constexpr float kInputX = 300, kInputY = 740;
constexpr int kDeleteSize = 100;
constexpr float kDeleteX = 520;

// The two looks of the age card.
enum class AgeArtwork { Girls, Kids };

inline const char* artworkName(AgeArtwork artwork) { return artwork == AgeArtwork::Girls ? "girls" : "kids"; }

} // namespace content::survey
