#pragma once
// Where everything of the customer sits, in design units of the 768 x 1363 screen with the
// origin at the lower left and y up (the model layout's own space: the model is 768 x 1363,
// anchored in the middle, so at scale 1 these are screen points too). The hair pictures are
// drawn from these numbers and the model layout places its nodes at them, so the parts fit
// together without hand tuning.
//
// Hair parts hang from a shared point on the centre line: every half has its anchor corner
// (top right for a left half, top left for the mirrored right half, top middle for the back
// hair) on the parting at x = kCentreX, and its picture holds hair right at that corner.
//
// Suggested z-order of the layout, back to front: bg, clothes_wings, hairBot, skin, clothes,
// necklace, hairMid_*, face, eyes, eyes_shadow, eyelash_*, eyebrow, makeup, hairBotFront_*,
// hairTop_*, bangs, earrings, bun, headwear, bg_frame.

namespace content::geometry {

struct Point {
    float x = 0.0f, y = 0.0f;
};
struct Size {
    float width = 0.0f, height = 0.0f;
};

// A picture of the model layout, anchored in its middle.
struct Spot {
    const char* name;   // the layout node's name
    Point centre;       // node position
    Size size;          // picture size
};

constexpr float kScreenWidth = 768.0f;
constexpr float kScreenHeight = 1363.0f;
constexpr float kCentreX = 384.0f;                // the customer stands on this line

// Head and face.
constexpr Point kHeadCentre{kCentreX, 935.0f};    // middle of the skull ellipse
constexpr Size kHeadRadius{150.0f, 172.0f};       // skull half width / half height: 300 wide
constexpr float kHeadTop = 1107.0f;               // top of the skull (kHeadCentre.y + radius)
constexpr float kChin = 778.0f;                   // lowest point of the face
constexpr float kHairline = 1058.0f;              // where the forehead meets the hair, centre line
constexpr float kTempleY = 985.0f;                // hairline at the temples
constexpr float kFaceHalfWidth = 128.0f;          // cheek to cheek / 2 at eye height
constexpr float kEyeY = 912.0f;                   // centre of both eyes
constexpr float kEyeOffsetX = 56.0f;              // eye centre from the centre line
constexpr Size kEyeSize{58.0f, 48.0f};            // one open eye (white)
constexpr float kBrowY = 968.0f;                  // eyebrows' centre line
constexpr float kNoseY = 868.0f;                  // tip of the nose
constexpr float kMouthY = 826.0f;                 // middle of the mouth
constexpr float kCheekOffsetX = 84.0f;            // blush spots from the centre line
constexpr float kCheekY = 858.0f;
constexpr float kEarOffsetX = 146.0f;             // ear middle from the centre line
constexpr float kEarY = 905.0f;
constexpr float kEarlobeY = 868.0f;               // where earrings hang from

// Body.
constexpr float kNeckHalfWidth = 40.0f;
constexpr float kNeckBottom = 690.0f;             // where the neck meets the shoulders
constexpr float kShoulderY = 668.0f;              // top line of the shoulders
constexpr float kShoulderHalfWidth = 196.0f;      // shoulder tip from the centre line
constexpr float kWaistY = 300.0f;                 // the body continues below behind the tool panel

// Model pictures (anchor middle).
constexpr Spot kSkin{"skin", {kCentreX, 650.0f}, {452.0f, 940.0f}};         // head, ears, neck, shoulders, arms
constexpr Spot kFace{"face", {kCentreX, 940.0f}, {306.0f, 344.0f}};         // face front shown with bangs
constexpr Spot kEyes{"eyes", {kCentreX, kEyeY}, {236.0f, 84.0f}};           // both eyes
constexpr Spot kEyeShadow{"eyes_shadow", {kCentreX, kEyeY + 14.0f}, {236.0f, 70.0f}};
constexpr Spot kEyelashRight{"eyelash_right", {kCentreX + kEyeOffsetX, kEyeY + 4.0f}, {100.0f, 84.0f}};
// The left lashes are the right picture shown with scale x = -1 (the blink frames copy that scale).
constexpr Spot kEyelashLeft{"eyelash_left", {kCentreX - kEyeOffsetX, kEyeY + 4.0f}, {100.0f, 84.0f}};
constexpr Spot kEyebrow{"eyebrow", {kCentreX, kBrowY}, {236.0f, 44.0f}};
constexpr Spot kMakeup{"makeup", {kCentreX, 900.0f}, {270.0f, 200.0f}};     // brows, blush, lips
constexpr Spot kClothes{"clothes", {kCentreX, 455.0f}, {520.0f, 610.0f}};
constexpr Spot kWings{"clothes_wings", {kCentreX, 600.0f}, {720.0f, 560.0f}};
constexpr Spot kHeadwear{"headwear", {kCentreX, 1136.0f}, {440.0f, 300.0f}};
constexpr Spot kEarrings{"earrings", {kCentreX, 830.0f}, {360.0f, 120.0f}};
constexpr Spot kNecklace{"necklace", {kCentreX, 660.0f}, {220.0f, 150.0f}};
constexpr Spot kBackground{"bg", {kCentreX, kScreenHeight / 2.0f}, {kScreenWidth, kScreenHeight}};
constexpr Spot kFrame{"bg_frame", {kCentreX, kScreenHeight / 2.0f}, {kScreenWidth, kScreenHeight}};

// Effect anchor nodes the tool states play particles at.
constexpr Point kParticleHead{kCentreX, 1090.0f};
constexpr Point kParticleFace{kCentreX, 900.0f};
constexpr Point kParticleChin{kCentreX, 740.0f};
constexpr Point kParticleEar1{kCentreX - kEarOffsetX, kEarlobeY - 30.0f};
constexpr Point kParticleEar2{kCentreX + kEarOffsetX, kEarlobeY - 30.0f};
constexpr Point kParticleBody{kCentreX, 460.0f};

// Hair parts. The anchor is the node position; kind numbers are the hair part kinds 0..5.
enum class HairKind { Bot = 0, Mid = 1, Top = 2, BotFront = 3, Bun = 4, Bangs = 5 };

struct HairSpot {
    const char* key;    // layout node name
    HairKind kind;
    bool mirrored;      // right halves: the left picture mirrored, anchored top left
    Point anchor;       // where the anchor corner sits
    Size size;          // picture size, the same for every style and length of the kind
};

constexpr Point kBotAnchor{kCentreX, 1142.0f};       // top middle of the back hair
constexpr Point kMidAnchor{kCentreX, 1140.0f};       // crown, centre line
constexpr Point kTopAnchor{kCentreX, 1134.0f};
constexpr Point kBotFrontAnchor{kCentreX, 1128.0f};
constexpr Size kBotSize{604.0f, 880.0f};
constexpr Size kMidSize{280.0f, 720.0f};
constexpr Size kTopSize{262.0f, 580.0f};
constexpr Size kBotFrontSize{250.0f, 770.0f};
constexpr Size kBangsSize{356.0f, 250.0f};
constexpr Size kBunSize{460.0f, 290.0f};
constexpr Point kBangsAnchor{kCentreX + kBangsSize.width / 2.0f, 1146.0f};  // top right corner
constexpr Point kBunAnchor{kCentreX + kBunSize.width / 2.0f, 1275.0f};      // top right corner

constexpr HairSpot kHairSpots[] = {
    {"bangs", HairKind::Bangs, false, kBangsAnchor, kBangsSize},
    {"hairTop_left", HairKind::Top, false, kTopAnchor, kTopSize},
    {"hairTop_right", HairKind::Top, true, kTopAnchor, kTopSize},
    {"bun", HairKind::Bun, false, kBunAnchor, kBunSize},
    {"hairMid_left", HairKind::Mid, false, kMidAnchor, kMidSize},
    {"hairMid_right", HairKind::Mid, true, kMidAnchor, kMidSize},
    {"hairBotFront_left", HairKind::BotFront, false, kBotFrontAnchor, kBotFrontSize},
    {"hairBotFront_right", HairKind::BotFront, true, kBotFrontAnchor, kBotFrontSize},
    {"hairBot", HairKind::Bot, false, kBotAnchor, kBotSize},
};

// Lowest point of the hair (its tip line), per kind and length 1..4, in model y. Each step is
// visibly shorter than the next; curl styles keep the same tip line.
constexpr float kTipY[4][4] = {
    {760.0f, 620.0f, 480.0f, 330.0f},   // back hair: nape, shoulder blades, mid back, waist
    {880.0f, 760.0f, 630.0f, 480.0f},   // middle halves: ear, jaw, shoulder, chest
    {930.0f, 820.0f, 720.0f, 620.0f},   // top halves: cheek, chin, neck, shoulder
    {790.0f, 660.0f, 530.0f, 400.0f},   // front locks: jaw, shoulder, chest, waist
};

// The picture pixel (x right, y down from the picture's top-left) of a model point, for a
// left half (or unmirrored part) whose anchor corner is described by spot.
constexpr Point toPicture(const HairSpot& spot, Point model)
{
    float left = spot.anchor.x - spot.size.width;          // top right anchor
    if (spot.kind == HairKind::Bot)
        left = spot.anchor.x - spot.size.width / 2.0f;     // top middle anchor
    return {model.x - left, spot.anchor.y - model.y};
}

// The picture pixel of a model point for a picture anchored in its middle.
constexpr Point toPicture(const Spot& spot, Point model)
{
    return {model.x - (spot.centre.x - spot.size.width / 2.0f), (spot.centre.y + spot.size.height / 2.0f) - model.y};
}

constexpr const HairSpot& hairSpot(HairKind kind)
{
    for (const HairSpot& s : kHairSpots)
        if (s.kind == kind && !s.mirrored)
            return s;
    return kHairSpots[0];
}

} // namespace content::geometry
