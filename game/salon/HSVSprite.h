#pragma once
// A hair picture recoloured by a dye: the shader multiplies each texel's colour by a 3 x 3
// matrix built from a hue angle, a saturation factor and a value factor. New sprites show the
// picture unchanged (hue 0, saturation 1, value 1).

#include <string>

#include "game/salon/HSVColorMatrix.h"
#include "game/toolkit/TGSprite.h"

class HSVSprite : public TGSprite {
public:
    // Null when the picture cannot be loaded.
    static HSVSprite* create(const std::string& file, bool premultiplied = true);

    virtual float getFhue() const { return _fhue; }
    virtual float getFsat() const { return _fsat; }
    virtual float getFv() const { return _fv; }
    virtual void setupDefaultSettings();
    // Sets the uniforms of the current parameters on the sprite's program.
    virtual void onDrawBindParameters();
    // The custom command queued ahead of the picture on every draw.
    virtual void onDraw();
    // The dye's entry of the colour table; without one the parameters stay as they are.
    virtual void setHSVParameters(const std::string& dyeKey);
    // The program cached under the key, built from the standard vertex program and the
    // fragment file the first time.
    virtual void addShader(const std::string& programKey, const std::string& fragmentFile);
    // Uploads the colour matrix of hsv and the two unused uniforms; the shading colour has no
    // effect.
    virtual void updateNodeHsv(const _HSVConfig& hsv, const HSVVec3& filterRgb, bool forceShading,
                               const HSVVec3& shadingColour);

    void setHSV(float hue, float saturation, float value);

    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform, uint32_t flags) override;

protected:
    HSVSprite() = default;

private:
    float _fhue = 0.0f;
    float _fsat = 1.0f;
    float _fv = 1.0f;
};
