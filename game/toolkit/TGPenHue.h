#pragma once
// A pen whose stamps turn their colours about the grey axis by a hue angle that can move on by
// itself while drawing (kept inside a band of hues around a start angle).

#include <array>
#include <functional>
#include <map>
#include <string>

#include "game/toolkit/TGPen.h"

namespace engine {
class Program;
}

// A stamp with a hue angle in radians; the hue program comes from "shader/hueChange.vsh" and
// "shader/hueChange.fsh", built once per key.
class SpriteWithHue : public TGPenSprite {
public:
    static constexpr const char* kProgramKey = "SpriteWithHue";

    static SpriteWithHue* create(const std::string& file);
    static SpriteWithHue* createWithTexture(engine::Texture* texture, float hue);

    void setHue(float radians) { _hue = radians; }
    float getHue() const { return _hue; }

    // The hue matrix, rows top-down, every entry times alpha (no luminance correction).
    static std::array<float, 9> hueMatrix(float radians, float alpha);
    // Null when the shader files are missing or do not compile.
    static engine::Program* addShader(const std::string& key);

    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform, uint32_t flags) override;

protected:
    SpriteWithHue() = default;
    bool setUpProgram();

private:
    float _hue = 0.0f;
    static std::map<std::string, engine::RefPtr<engine::Program>> s_glProgramHueCache;
};

enum class PenColorHueType { Cool = 0, Warm = 1, Any = 2 };

class TGPenHue : public TGPen {
public:
    static constexpr const char* kMovingSound = "P008:015";
    static constexpr const char* kChangeHueKey = "changehue";

    static TGPenHue* create(const std::string& file);

    // Degrees; values <= 0 or >= 360 become 0.
    void setPenHue(float degrees);
    float getPenHue() const { return _hue; }
    // Moves the hue on (only while hue change is on and not erasing) until it lies in the band.
    void addPenHue(float degrees);
    // The band: 70..275 around the start when the start lies there, else outside it.
    void setStartHueAngle(float degrees);
    float getStartHueAngle() const { return _startHue; }
    void setPenHueType(PenColorHueType type) { _hueType = type; }
    PenColorHueType getPenHueType() const { return _hueType; }
    void setHueChangeAble(bool able) { _hueChangeAble = able; }
    void setAutoAddHueEachDraw(bool on) { _autoAddHue = on; }
    void setPlaySoundWhenMoving(bool on) { _playSound = on; }
    void setPenIndex(int index) { _penIndex = index; }
    int getPenIndex() const { return _penIndex; }
    int getEachchangeNum() const { return _eachChangeNum; }
    void setOnDrawingCallBack(std::function<void(engine::Node*)> callback) { _onDrawing = std::move(callback); }

    bool drawLine(const engine::Vec2& a, const engine::Vec2& b) override;
    TGPen* clone() const override;

protected:
    TGPenHue() = default;
    TGPenSprite* makeStamp(const std::string& file) override;
    void stamp(const engine::Vec2& p, const engine::Vec2& from) override;

private:
    bool inBand(float hue) const;
    void applyHue();

    float _hue = 0.0f;
    float _startHue = 0.0f;
    PenColorHueType _hueType = PenColorHueType::Any;
    bool _hueChangeAble = true;
    bool _autoAddHue = false;
    bool _playSound = false;
    int _penIndex = 0;
    int _eachChangeNum = 0;
    std::function<void(engine::Node*)> _onDrawing;
};
