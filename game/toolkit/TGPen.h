#pragma once
// A pen stamps a small picture again and again along lines and curves into the render target
// that is open (the canvas's, or the pen's own line target while a continuous line runs).
// Stamps sit a draw step apart; colour, size and rotation can vary per stamp.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Sprite.h"

namespace engine {
class Texture;
}

// The stamp: a plain sprite drawn into the open target, never shown as a child.
class TGPenSprite : public engine::Sprite {
public:
    static TGPenSprite* create(const std::string& file);
    static TGPenSprite* createWithTexture(engine::Texture* texture);

protected:
    TGPenSprite() = default;
};

class TGPen : public engine::Node {
public:
    // Null when the picture cannot be loaded.
    static TGPen* create(const std::string& file);
    virtual bool init(const std::string& file);
    virtual TGPen* clone() const;
    virtual bool isDoublePen() const { return false; }

    // ---- appearance ----------------------------------------------------------------------
    virtual void setPenSize(float scale);
    float getPenSize() const { return _maxScale; }
    // Each stamp gets a scale in [min, max).
    virtual void setRandomPenSize(float minScale, float maxScale);
    // Only steps above 0 are taken.
    virtual void setDrawStep(float points);
    float getDrawStep() const { return _drawStep; }
    virtual void setPenColor(const engine::Color3B& color);
    const engine::Color3B& getPenColor() const { return _penColor; }
    void backupPenColor() { _backupColor = _penColor; }
    void restorePenColor() { setPenColor(_backupColor); }
    virtual void setPenOpacity(uint8_t opacity);
    uint8_t getPenOpacity() const { return _penOpacity; }
    virtual void setPenRotate(float degrees);
    float getPenRotation() const { return _penRotation; }
    void setRandomPenRotate(bool on, float range);
    void setPenAutoRotate(bool on) { _autoRotate = on; }
    bool isPenAutoRotate() const { return _autoRotate; }
    virtual void setPenBlendMode(const engine::BlendFunc& blend);
    const engine::BlendFunc& getPenBlendMode() const { return _blend; }
    // Erasing takes coverage away: (zero, one minus source alpha); off: (one, one minus source alpha).
    virtual void setPenEraserMode(bool on);
    bool isPenEraserMode() const { return _eraser; }
    // Smooth sampling of the stamp picture.
    void setAntiAliasTexParameters();
    void setPenColorArray(const std::vector<engine::Color3B>& colors) { _colors = colors; }
    void setRandomPenColorEveryPoint(bool on) { _randomColor = on; }
    void setSmoothPenColorEveryPoint(bool on, int steps);
    void randomPenColor();
    // Entry and step from a position counted in steps; negative positions wrap backwards.
    void setSmoothPenColor(int position);
    engine::Color3B getNextSmoothPenColor();
    // The larger side of the scaled picture.
    float getPenTextureSize() const;

    // ---- drawing -------------------------------------------------------------------------
    // Opens the line target while a continuous line runs (nested calls count).
    virtual void beginDraw();
    virtual void endDraw();
    virtual void beginDrawContinuousLine();
    virtual void endDrawContinuousLine();
    bool isDrawingContinuousLine() const { return _continuous; }
    // One stamp at the point, which becomes the last point.
    virtual void drawPoint(const engine::Vec2& p);
    // False when nothing was drawn (a segment shorter than the step after the first).
    virtual bool drawLine(const engine::Vec2& a, const engine::Vec2& b);
    void drawBezier(const engine::Vec2& p0, const engine::Vec2& c1, const engine::Vec2& c2, const engine::Vec2& p3);
    void drawQuadraticBezier(const engine::Vec2& p0, const engine::Vec2& c, const engine::Vec2& p2);
    void drawSmoothLine(const std::vector<engine::Vec2>& points, float tension);
    // The control points before and after b for the bend a-b-c.
    static void computeControlPoint(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& c,
                                    float tension, engine::Vec2& before, engine::Vec2& after);
    void resetBatchIndex() { _batchIndex = -1; }
    virtual void setDrawContinuousLineRender(engine::RenderTarget* target);
    engine::RenderTarget* getDrawContinuousLineRender() const { return _lineTarget.get(); }

    // Stamps drawn since the pen was made.
    int getStampCount() const { return _stampCount; }
    const std::string& getPenFileName() const { return _file; }

protected:
    TGPen() = default;

    // The sprite every stamp is drawn with.
    virtual TGPenSprite* makeStamp(const std::string& file);
    // Colour, rotation and size of one stamp at p coming from `from`, then drawn.
    virtual void stamp(const engine::Vec2& p, const engine::Vec2& from);
    void applyLook(engine::Sprite* sprite) const;
    static engine::Color3B randomColor(const std::vector<engine::Color3B>& colors);

    engine::RefPtr<TGPenSprite> _stamp;
    std::string _file;
    int _batchIndex = -1;
    engine::Color3B _penColor{255, 255, 255};
    engine::Color3B _backupColor{255, 255, 255};
    uint8_t _penOpacity = 255;
    float _penRotation = 0.0f;
    engine::BlendFunc _blend = engine::BlendFunc::ALPHA_PREMULTIPLIED;
    bool _eraser = false;
    float _minScale = 1.0f;
    float _maxScale = 1.0f;
    float _drawStep = 1.0f;
    std::vector<engine::Color3B> _colors;
    bool _randomColor = false;
    bool _smoothColor = false;
    int _smoothSteps = 1;
    int _smoothIndex = 0;
    int _smoothStep = 0;
    bool _randomRotate = false;
    float _randomRange = 0.0f;
    bool _autoRotate = false;
    bool _continuous = false;
    bool _firstSegment = true;
    bool _autoRotateStampPending = false;
    int _beginDepth = 0;
    engine::Vec2 _last;
    int _stampCount = 0;
    engine::RefPtr<engine::RenderTarget> _lineTarget;
};

// A pen with an outline: a second pen (its child) stamps the outline picture wherever this one
// stamps; each draws into its own line target.
class TGPenDouble : public TGPen {
public:
    static TGPenDouble* create(const std::string& file, uint8_t opacity, const std::string& outlineFile);
    bool isDoublePen() const override { return true; }
    TGPen* getOutlinePen() const { return _outline.get(); }
    void setPenRender(engine::RenderTarget* main, engine::RenderTarget* outline);
    TGPen* clone() const override;

    void setPenSize(float scale) override;
    void setRandomPenSize(float minScale, float maxScale) override;
    void setDrawStep(float points) override;
    void setPenOpacity(uint8_t opacity) override;
    void setPenRotate(float degrees) override;
    void setPenEraserMode(bool on) override;
    void beginDraw() override;
    void endDraw() override;
    void beginDrawContinuousLine() override;
    void endDrawContinuousLine() override;
    void drawPoint(const engine::Vec2& p) override;
    bool drawLine(const engine::Vec2& a, const engine::Vec2& b) override;

protected:
    TGPenDouble() = default;

private:
    engine::RefPtr<TGPen> _outline;
    std::string _outlineFile;
};
