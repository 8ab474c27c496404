// Effect sprites: the source picture and the mask picture, then every effect sprite drawn
// from them (the four HSL blends, screen, multiply, overlay, the fixed-colour recolouring, the
// two blurs), the grey look, and the three blend equations over a mid-grey panel.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/toolkit/TGSpriteBlendEquation.h"
#include "game/toolkit/TGSpriteShaderEffects.h"
#include "game/toolkit/TGSpriteShaderGray.h"
#include "host/testbed/TestbedCaption.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

using engine::Color4B;
using engine::Vec2;

constexpr int kPicture = 150;
// These two names are the keys under which build() puts the generated pictures into the texture
// cache. Sprites are then created from the names as if they were files, so the pictures must be in
// the cache before a tile is made.
constexpr const char* kSourceFile = "testbed/effects/source.png";
constexpr const char* kMaskFile = "testbed/effects/mask.png";

// A bauble: a disc whose colour runs through the hues from left to right and darkens
// downwards, with a white highlight; transparent outside.
engine::Image sourcePicture()
{
    engine::Image image(kPicture, kPicture, Color4B(0, 0, 0, 0));
    // The radius is 72 and the centre 75, which leaves a transparent margin of 3 pixels around the
    // disc.
    const float r = kPicture * 0.48f, c = kPicture * 0.5f;
    for (int y = 0; y < kPicture; ++y)
        for (int x = 0; x < kPicture; ++x) {
            // The half pixel measures from the middle of the pixel, which keeps the disc symmetric
            // about the centre.
            const float dx = x + 0.5f - c, dy = y + 0.5f - c;
            if (dx * dx + dy * dy > r * r)
                continue;
            // The hue runs from 0 to 6, one unit for each sixth of the colour circle.
            const float h = float(x) / kPicture * 6.0f;
            // Brightness falls from 1 in the top row to about 0.4 in the bottom row.
            const float shade = 1.0f - 0.6f * float(y) / kPicture;
            // Each channel is the same curve over the hue, shifted by its offset: full where the
            // shifted hue is 2 or more away from 3, zero within 1 of it. At h = 0 the distances
            // are 3, 1 and 1, which is pure red; at h = 3 they are 0, 2 and 2, which is cyan.
            const auto channel = [&](float offset) {
                const float d = std::fabs(std::fmod(h + offset, 6.0f) - 3.0f);
                return uint8_t(255.0f * shade * std::clamp(d - 1.0f, 0.0f, 1.0f));
            };
            image.set(x, y, Color4B(channel(0.0f), channel(4.0f), channel(2.0f), 255));
            // The highlight is a circle of radius 14.4, centred 25.2 pixels left of and above the
            // middle. It is drawn after the hue so that it replaces it.
            const float hx = dx + r * 0.35f, hy = dy + r * 0.35f;
            if (hx * hx + hy * hy < r * r * 0.04f)
                image.set(x, y, Color4B(255, 255, 255, 255));
        }
    return image;
}

// Red at the top to blue at the bottom, with a transparent band across the middle.
engine::Image maskPicture()
{
    engine::Image image(kPicture, kPicture, Color4B(0, 0, 0, 0));
    for (int y = 0; y < kPicture; ++y) {
        // Dividing by the height less one lets the last row reach exactly 1, so the colours run
        // from (255, 40, 0) to (0, 40, 255).
        const float t = float(y) / (kPicture - 1);
        // Rows 68 to 82 get alpha 0 but keep their colour values.
        const bool band = y > kPicture * 0.45f && y < kPicture * 0.55f;
        for (int x = 0; x < kPicture; ++x)
            image.set(x, y, Color4B(uint8_t(255 * (1 - t)), 40, uint8_t(255 * t), band ? 0 : 255));
    }
    return image;
}

// make is called once by build() and may return null, which fails the scene. onPanel asks for a
// grey panel behind the sprite, so the blend equation has a known colour to work on.
struct Tile {
    const char* name;
    std::function<engine::Sprite*()> make;
    bool onPanel = false;
};

// Works for any effect class with a static create(file) and a setMaskTexture. The result is
// returned as a plain Sprite so that the function fits Tile::make, and a null sprite is passed on
// for build() to handle.
template <typename Effect>
engine::Sprite* masked()
{
    Effect* sprite = Effect::create(kSourceFile);
    if (sprite)
        sprite->setMaskTexture(engine::TextureCache::getInstance().addImage(kMaskFile));
    return sprite;
}

// The order here is the order in the grid, left to right and top to bottom. The sixteen entries
// fill four rows of four.
std::vector<Tile> tiles()
{
    return {
        {"source", [] { return engine::Sprite::create(kSourceFile); }},
        {"mask", [] { return engine::Sprite::create(kMaskFile); }},
        {"hue", &masked<TGSpriteShaderHue>},
        {"saturation", &masked<TGSpriteShaderSaturation>},
        {"color", &masked<TGSpriteShaderColor>},
        {"luminosity", &masked<TGSpriteShaderLuminosity>},
        {"screen", &masked<TGSpriteShaderScreen>},
        {"multiply", &masked<TGSpriteShaderMultiply>},
        {"overlay", &masked<TGSpriteShaderOverlay>},
        {"colorhsl",
         [] {
             auto* s = TGSpriteShaderColorHSL::create(kSourceFile);
             if (s) {
                 s->setMaskColor(engine::Color3B(40, 200, 90));
                 s->setLuminosityScale(1.6f);
             }
             return static_cast<engine::Sprite*>(s);
         }},
        {"blur r8 n4",
         [] {
             auto* s = TGSpriteShaderBlur::create(kSourceFile);
             if (s) {
                 s->setBlurRadius(8.0f);
                 s->setBlurSampleNum(4.0f);
             }
             return static_cast<engine::Sprite*>(s);
         }},
        {"blurQuick", [] { return TGSpriteShaderBlurQuick::create(kSourceFile); }},
        {"gray", [] { return TGSpriteShaderGray::create(kSourceFile); }},
        {"add", [] { return static_cast<engine::Sprite*>(TGSpriteBlendEquation::create(kSourceFile)); }, true},
        {"subtract",
         [] {
             // The setter needs a sprite, so null is tested first, and what the setter returns
             // becomes the tile's sprite. The "add" tile calls no setter and shows the equation
             // the class starts with.
             auto* s = TGSpriteBlendEquation::create(kSourceFile);
             return static_cast<engine::Sprite*>(s ? s->setBlendGlFuncSubtract() : nullptr);
         },
         true},
        {"reverse subtract",
         [] {
             auto* s = TGSpriteBlendEquation::create(kSourceFile);
             return static_cast<engine::Sprite*>(s ? s->setBlendGlFuncReverseSutract() : nullptr);
         },
         true},
    };
}

class EffectsScene final : public engine::Scene {
public:
    static EffectsScene* create()
    {
        auto* scene = new EffectsScene();
        if (!scene->init() || !scene->build()) {
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }

private:
    bool build()
    {
        auto& cache = engine::TextureCache::getInstance();
        // Both pictures have to be cached before tiles() is used, because every tile is created
        // from them by name.
        if (!cache.addImage(sourcePicture(), kSourceFile) || !cache.addImage(maskPicture(), kMaskFile))
            return false;
        addChild(engine::GradientLayer::create(Color4B(28, 34, 58, 255), Color4B(70, 30, 50, 255)), -10);
        host::addCaption(this, "effect sprites", Vec2(384, 1325), 48.0f);

        // Four cells of 192 fill a width of 768. Tile 5 is column 1, row 1, so its centre is x =
        // 192 * 1.5 = 288 and y = 1290 - 318 * 1.5 = 813.
        constexpr float kCellW = 192.0f, kCellH = 318.0f, kTop = 1290.0f;
        const std::vector<Tile> all = tiles();
        for (size_t i = 0; i < all.size(); ++i) {
            const Tile& tile = all[i];
            const float x = kCellW * (float(i % 4) + 0.5f);
            const float y = kTop - kCellH * (float(i / 4) + 0.5f);
            if (tile.onPanel) {
                // The panel is 180 by 248 and is placed by its lower left corner. Its order -5
                // puts it above the gradient at -10 and below the sprites at 0, so the sprite
                // blends with the grey.
                auto* panel = engine::ColorLayer::create(Color4B(128, 128, 128, 255), kCellW - 12, kCellH - 70);
                panel->setPosition(x - (kCellW - 12) / 2, y - 85);
                addChild(panel, -5);
            }
            engine::Sprite* sprite = tile.make();
            // One effect that cannot be made fails the whole scene, so create() returns null
            // instead of showing a grid with a gap.
            if (!sprite)
                return false;
            sprite->setPosition(x, y + 30);
            // Script lines split at spaces: names have none.
            std::string name = std::string("effect_") + tile.name;
            // "reverse subtract" becomes "effect_reverse_subtract" as a node name, while the
            // caption keeps the spaces.
            std::replace(name.begin(), name.end(), ' ', '_');
            sprite->setName(name);
            addChild(sprite);
            host::addCaption(this, tile.name, Vec2(x, y - 70), 30.0f);
        }
        return true;
    }
};

// Both this name and the one in the other scenes can be s_registration because each sits in its
// own unnamed namespace.
const host::TestbedRegistration s_registration{
    "effects", "every effect sprite beside its source picture, the grey look, the three blend equations",
    [] { return static_cast<engine::Scene*>(EffectsScene::create()); }};

} // namespace
