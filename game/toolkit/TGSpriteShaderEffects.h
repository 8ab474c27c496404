/*
 * Declares the effect classes that plug into TGSpriteShader. Each one names its fragment source
 * and cache key, and its creators pass through the base's templates, which load the picture, fetch
 * the program and run onInit. Seven effects need nothing more and come from one macro. The
 * recolouring and the adjustable blur also keep parameters per sprite, which are handed to the
 * shared program at draw time, so a setter takes effect at the next draw without recompiling.
 */
#pragma once
// The effect sprites. Hue, saturation, colour and luminosity take those components from the
// mask picture in HSL space and the rest from the sprite's picture; screen, multiply and
// overlay blend picture and mask per channel; the HSL recolouring turns the picture to a fixed
// colour; the blurs spread it over a weighted square of samples.

#include "engine/base/Types.h"
#include "game/toolkit/TGSpriteShader.h"

// Declares a whole effect class; the two shader getters are defined in the source file by a
// matching macro. The friend line is needed because the base's templates call the protected
// constructor. The closing brace has no semicolon, so each use must add one.
#define TG_SPRITE_SHADER_EFFECT(ClassName)                                                                      \
    class ClassName : public TGSpriteShader {                                                                  \
    public:                                                                                                    \
        static ClassName* create(const std::string& file) { return TGSpriteShader::create<ClassName>(file); } \
        static ClassName* createWithTexture(engine::Texture* texture)                                         \
        {                                                                                                      \
            return TGSpriteShader::createWithTexture<ClassName>(texture);                                     \
        }                                                                                                      \
                                                                                                               \
    protected:                                                                                                 \
        friend class TGSpriteShader;                                                                           \
        ClassName() = default;                                                                                 \
        const char* getShaderFrag() const override;                                                            \
        const char* getShaderName() const override;                                                            \
    }

// Hue from the mask; saturation and lightness from the picture.
TG_SPRITE_SHADER_EFFECT(TGSpriteShaderHue);
// Saturation from the mask; hue and lightness from the picture.
TG_SPRITE_SHADER_EFFECT(TGSpriteShaderSaturation);
// Hue and saturation from the mask, lightness from the picture, so a grey picture can take on
// colour.
TG_SPRITE_SHADER_EFFECT(TGSpriteShaderColor);
// Lightness from the mask; hue and saturation from the picture.
TG_SPRITE_SHADER_EFFECT(TGSpriteShaderLuminosity);
// Brightens: a black mask leaves the picture's colour as it is, a white one turns it white.
TG_SPRITE_SHADER_EFFECT(TGSpriteShaderScreen);
// Darkens: a white opaque mask changes nothing. The mask's alpha multiplies the picture's as well.
TG_SPRITE_SHADER_EFFECT(TGSpriteShaderMultiply);
// Multiplies where the picture's channel is below 0.5 and screens elsewhere, which raises
// contrast.
TG_SPRITE_SHADER_EFFECT(TGSpriteShaderOverlay);

#undef TG_SPRITE_SHADER_EFFECT

// Recolours without a mask picture: the hue comes from the mask colour, while saturation and
// lightness are products of the picture's value, the mask colour's value and a scale.
class TGSpriteShaderColorHSL : public TGSpriteShader {
public:
    static TGSpriteShaderColorHSL* create(const std::string& file)
    {
        return TGSpriteShader::create<TGSpriteShaderColorHSL>(file);
    }
    static TGSpriteShaderColorHSL* createWithTexture(engine::Texture* texture)
    {
        return TGSpriteShader::createWithTexture<TGSpriteShaderColorHSL>(texture);
    }

    // Not clamped here. Values above 1 can make up for what multiplying by the mask colour's
    // saturation takes away.
    void setSaturationScale(float factor) { _saturationScale = factor; }
    float getSaturationScale() const { return _saturationScale; }
    // Not clamped either. With a mask colour of lightness 0.5, a factor of 2 restores the
    // picture's own lightness.
    void setLuminosityScale(float factor) { _luminosityScale = factor; }
    float getLuminosityScale() const { return _luminosityScale; }
    void setMaskColor(const engine::Color3B& color) { _maskColor = color; }
    const engine::Color3B& getMaskColor() const { return _maskColor; }

protected:
    friend class TGSpriteShader;
    TGSpriteShaderColorHSL() = default;
    const char* getShaderFrag() const override;
    const char* getShaderName() const override;
    void onInitShaderEnded() override;
    void onDrawBindParameters(engine::Program& program) override;

private:
    float _saturationScale = 1.0f;
    float _luminosityScale = 1.0f;
    // Black has lightness 0, so the picture is drawn black until another colour is set.
    engine::Color3B _maskColor{0, 0, 0};
    // The locations stay -1 until the program is ready; a uniform whose location is negative is
    // skipped when drawing.
    int _saturationLocation = -1;
    int _luminosityLocation = -1;
    int _colorLocation = -1;
};

// A blur with adjustable radius and sample count. The two are independent: the radius sets how far
// the blur reaches, the count how densely that reach is sampled. Cost grows with the square of the
// count, since both axes are looped over.
class TGSpriteShaderBlur : public TGSpriteShader {
public:
    static constexpr float kDefaultRadius = 5.0f;
    // Three per half axis gives 2 * 3 - 1 = 5 samples per axis, 25 in all.
    static constexpr float kDefaultSampleNum = 3.0f;

    static TGSpriteShaderBlur* create(const std::string& file) { return TGSpriteShader::create<TGSpriteShaderBlur>(file); }
    static TGSpriteShaderBlur* createWithTexture(engine::Texture* texture)
    {
        return TGSpriteShader::createWithTexture<TGSpriteShaderBlur>(texture);
    }

    // In texels; values <= 0 are ignored.
    void setBlurRadius(float radius);
    float getBlurRadius() const { return _blurRadius; }
    // Samples per half axis; values <= 1 are ignored. Counts above what the program loops
    // over are drawn with its largest count.
    void setBlurSampleNum(float count);
    // The count as set, even when drawing uses the program's smaller maximum.
    float getBlurSampleNum() const { return _blurSampleNum; }

protected:
    friend class TGSpriteShader;
    TGSpriteShaderBlur() = default;
    const char* getShaderFrag() const override;
    const char* getShaderName() const override;
    void onInitShaderEnded() override;
    void onDrawBindParameters(engine::Program& program) override;

private:
    float _blurRadius = kDefaultRadius;
    float _blurSampleNum = kDefaultSampleNum;
};

// The blur at its default radius and sample count, with offsets and weights written into the
// program as constants. Only the texel size is left to bind.
class TGSpriteShaderBlurQuick : public TGSpriteShader {
public:
    static TGSpriteShaderBlurQuick* create(const std::string& file)
    {
        return TGSpriteShader::create<TGSpriteShaderBlurQuick>(file);
    }
    static TGSpriteShaderBlurQuick* createWithTexture(engine::Texture* texture)
    {
        return TGSpriteShader::createWithTexture<TGSpriteShaderBlurQuick>(texture);
    }

protected:
    friend class TGSpriteShader;
    TGSpriteShaderBlurQuick() = default;
    const char* getShaderFrag() const override;
    const char* getShaderName() const override;
    void onDrawBindParameters(engine::Program& program) override;
};
