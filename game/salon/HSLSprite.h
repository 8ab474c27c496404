#pragma once
// A hair picture recoloured by a colour pattern: the shader combines each hair texel with the
// pattern picture (`CTexture`, sampled mirrored when the sprite is mirrored) using the hue,
// saturation and lightness numbers of the pattern item.

#include <string>

#include "game/toolkit/TGSprite.h"

class HSLSprite : public TGSprite {
public:
    // Null when the picture cannot be loaded.
    static HSLSprite* create(const std::string& file, bool premultiplied = true);
    ~HSLSprite() override;

    virtual float getFhue() const { return _fhue; }
    virtual float getFsat() const { return _fsat; }
    virtual float getL() const { return _l; }
    virtual engine::Texture* getCTexture() const { return _cTexture; }
    virtual void setupDefaultSettings();
    // Sets uH, uS, uL, u_flippedX and (when there is a pattern) u_mask on the program.
    virtual void onDrawBindParameters();
    // The custom command queued ahead of the picture on every draw.
    virtual void onDraw();
    // The item's "hue,saturation,lightness" numbers; an item without them keeps the values.
    virtual void setHSLParameters(const std::string& colorKey);
    // Retains the pattern; null or the same texture changes nothing.
    virtual void setCanvasTexture(engine::Texture* texture);
    virtual void addShader(const std::string& programKey, const std::string& fragmentFile);

    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform, uint32_t flags) override;

    // The texture unit the pattern is bound to (the picture uses unit 0).
    static constexpr int kMaskUnit = 1;

protected:
    HSLSprite() = default;

private:
    float _fhue = 0.0f;
    float _fsat = 0.0f;
    float _l = 0.0f;
    engine::Texture* _cTexture = nullptr; // retained
};
