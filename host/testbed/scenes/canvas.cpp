// The drawing canvas: a sheet of paper to draw on with the finger, and buttons that choose a
// pen (plain, hue, double with an outline, eraser) or undo the last stroke. The "canvas"
// state section names the pen and counts strokes and undo snapshots.

#include <string>
#include <vector>

#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/toolkit/TGButton.h"
#include "game/toolkit/TGCanvas.h"
#include "game/toolkit/TGPen.h"
#include "game/toolkit/TGPenHue.h"
#include "game/toolkit/TGTouchEvent.h"
#include "host/app/StateJson.h"
#include "host/testbed/ReportingScene.h"
#include "host/testbed/TestbedCaption.h"
#include "host/testbed/TestbedPictures.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Vec2;
namespace pictures = host::pictures;

constexpr const char* kSection = "canvas";
constexpr const char* kFont = "fonts/DejaVuSans.ttf";
constexpr const char* kPenFile = "pen.png";
// A texture cache key rather than a file: build() puts a picture made in code under this name, and
// under the hue pen's.
constexpr const char* kButtonFile = "testbed/canvas/button.png";
// The hue pen turns its stamp's colours, so its stamp is coloured (a white one stays white).
constexpr const char* kHuePenFile = "testbed/canvas/pen_red.png";
constexpr int kPaperW = 640;
constexpr int kPaperH = 900;
// The paper's middle is at x = 64 + 320 = 384, in line with the caption and the middle button.
const Vec2 kPaperAt(64, 300);
constexpr int kUndoMax = 5;

class CanvasScene final : public host::ReportingScene {
public:
    CanvasScene() : ReportingScene(kSection) {}

    // A scene whose build() fails is deleted before it reaches the autorelease pool, and the null
    // tells the caller it could not be built. A scene that is returned therefore has its canvas,
    // which writeState() uses without a check.
    static CanvasScene* create()
    {
        auto* scene = new CanvasScene();
        scene->init();
        if (!scene->build()) {
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }

protected:
    void writeState(host::JsonWriter& w) const override
    {
        w.StartObject();
        w.Key("pen");
        w.String(_penName.c_str());
        w.Key("strokes");
        w.Int(_strokes);
        w.Key("undoSize");
        w.Int(_canvas->getUndoSize());
        w.Key("undone");
        w.Int(_undone);
        w.Key("paper");
        w.StartArray();
        // Position, then size: 64, 300, 640, 900. A script can work out from these where on the
        // screen a stroke will land.
        for (const float v : {kPaperAt.x, kPaperAt.y, float(kPaperW), float(kPaperH)})
            w.Double(v);
        w.EndArray();
        w.EndObject();
    }

private:
    // Makes a new pen for each choice, or returns null when its creation fails. The names must
    // match the table in build(), because one that is not recognised falls through to the plain
    // red pen.
    TGPen* makePen(const std::string& name)
    {
        if (name == "penHue") {
            TGPenHue* pen = TGPenHue::create(kHuePenFile);
            if (pen) {
                pen->setDrawStep(8.0f);
                pen->setPenHue(20.0f);
                // Set together with a starting hue of 20, so the colour moves on as the pen draws.
                pen->setAutoAddHueEachDraw(true);
            }
            return pen;
        }
        if (name == "penDouble") {
            TGPenDouble* pen = TGPenDouble::create(kPenFile, 255, kPenFile);
            if (pen) {
                pen->setPenSize(1.2f);
                pen->setDrawStep(3.0f);
                pen->setPenColor(Color3B(250, 200, 40));
                // The outline is larger than the inner pen, 2.0 against 1.2, so its green reaches
                // past the yellow.
                pen->getOutlinePen()->setPenSize(2.0f);
                pen->getOutlinePen()->setPenColor(Color3B(40, 110, 60));
            }
            return pen;
        }
        TGPen* pen = TGPen::create(kPenFile);
        if (!pen)
            return nullptr;
        pen->setDrawStep(3.0f);
        // The eraser shares the plain pen's stamp and step, but is larger and gets no colour.
        if (name == "penEraser") {
            pen->setPenSize(2.0f);
            pen->setPenEraserMode(true);
        } else {
            pen->setPenColor(Color3B(200, 30, 60));
        }
        return pen;
    }

    void choosePen(const std::string& name)
    {
        TGPen* pen = makePen(name);
        // Leaving before anything changes keeps the old pen, its reported name and the highlighted
        // button in agreement.
        if (!pen)
            return;
        _canvas->setPen(pen);
        _penName = name;
        // Tints the chosen button and resets the others. Undo is not in _buttons, so it is never
        // highlighted.
        for (const auto& [buttonName, button] : _buttons)
            button->setColor(buttonName == name ? Color3B(255, 210, 90) : Color3B(255, 255, 255));
    }

    TGButton* addButton(const std::string& name, const char* title, float x)
    {
        TGButton* button = TGButton::create(kButtonFile);
        if (!button)
            return nullptr;
        button->setName(name);
        button->setPosition(x, 170);
        button->setTitle(title, kFont, 30.0f, Color3B(255, 255, 255));
        addChild(button, 1);
        return button;
    }

    bool build()
    {
        // The pictures must be in the cache before addButton() and makePen() ask for them by name.
        auto& cache = engine::TextureCache::getInstance();
        cache.addImage(pictures::frame(132, 22, Color4B(60, 90, 170, 255), Color4B(120, 160, 230, 255)), kButtonFile);
        cache.addImage(pictures::disc(40, Color4B(230, 40, 40, 255)), kHuePenFile);
        addChild(engine::GradientLayer::create(Color4B(30, 60, 50, 255), Color4B(20, 30, 60, 255)), -10);
        host::addCaption(this, "drawing canvas", Vec2(384, 1290), 48.0f);

        _canvas = TGCanvas::create(kPaperW, kPaperH);
        if (!_canvas)
            return false;
        _canvas->setName("canvas");
        _canvas->setPosition(kPaperAt);
        _canvas->clear(1, 1, 1, 1);
        _canvas->setTouchDrawEnabled(true);
        _canvas->setEnableUndo(true, kUndoMax);
        // Counts finished touches and is not lowered by undo: three strokes and one undo report 3
        // strokes and 1 undone.
        _canvas->setOnTouchDrawEnd([this](TGCanvas*, engine::Touch*) { ++_strokes; });
        addChild(_canvas.get());

        const std::vector<std::pair<const char*, const char*>> pens{
            {"penPlain", "pen"}, {"penHue", "hue"}, {"penDouble", "double"}, {"penEraser", "eraser"}};
        // Buttons stand 150 apart at 84, 234, 384 and 534. The loop leaves x at 684, which is
        // where undo goes.
        float x = 84;
        for (const auto& [name, title] : pens) {
            TGButton* button = addButton(name, title, x);
            if (!button)
                return false;
            // A named copy, because a structured binding cannot be captured by a lambda before
            // C++20. The handler then owns its string.
            const std::string penName = name;
            button->setOnClick([this, penName](engine::Node*, TGTouchEvent*) { choosePen(penName); });
            _buttons.emplace_back(penName, button);
            x += 150;
        }
        TGButton* undo = addButton("undo", "undo", x);
        if (!undo)
            return false;
        undo->setOnClick([this](engine::Node*, TGTouchEvent*) {
            // A press with nothing to undo is not counted, as only a successful undo() raises the
            // number.
            if (_canvas->undo())
                ++_undone;
        });
        // Comes last, since it needs the canvas to take the pen and the filled _buttons to show
        // the choice.
        choosePen("penPlain");
        return true;
    }

    // Holds its own reference to the canvas, while the buttons below are plain pointers that rely
    // on being children of this scene.
    engine::RefPtr<TGCanvas> _canvas;
    std::vector<std::pair<std::string, TGButton*>> _buttons;
    std::string _penName;
    int _strokes = 0;
    int _undone = 0;
};

const host::TestbedRegistration s_registration{
    "canvas", "a drawing canvas with a plain, a hue, a double and an eraser pen, and undo",
    [] { return static_cast<engine::Scene*>(CanvasScene::create()); }};

} // namespace
