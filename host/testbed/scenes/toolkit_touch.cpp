// Toolkit touch: the touch half of every toolkit node at work. A disc to drag anywhere, an
// arrow that slides along its rail only, a star held inside a frame, a box that counts clicks,
// one that counts double clicks, a picture to pinch and twist with two fingers, and two boxes
// that show the pressed look (one of them toggles the selected look on every click).
// The "toolkit" state section reports the counts, the pinch and the selected flag.

#include <cstdio>
#include <string>

#include "engine/media/Label.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/toolkit/TGSprite.h"
#include "game/toolkit/TGTouchEvent.h"
#include "host/app/StateJson.h"
#include "host/testbed/TestbedPictures.h"
#include "host/testbed/ReportingScene.h"
#include "host/testbed/TestbedCaption.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Rect;
using engine::Vec2;
namespace pictures = host::pictures;
using host::addCaption;

// Lays out toolkit pictures that each show one kind of touch handling, and counts what their
// callbacks report. addPicture() makes each node; build() then turns on dragging, clicking,
// pinching or selecting for it. The click handlers of the two counting boxes raise a counter and
// call refreshCaptions(), which puts the totals on screen. Scale, rotation and the selected flag
// are not copied: writeState() reads them from the nodes themselves, without null checks, so it
// depends on build() having run.
constexpr const char* kSection = "toolkit";
const Rect kMoveRect(170, 800, 428, 190); // where the star may go (scene space)
const float kRailY = 1130.0f;
// With no height, the rectangle leaves only x from 130 to 638 at y 1130; the arrow starts at 360,
// inside that range.
const Rect kRail(130, kRailY, 508, 0); // where the arrow may go: a line

// Callers use the result at once without a test, so a missing picture must still give a node. The
// name serves for the texture as well as the node, and depth 1 puts the picture above the rail and
// the area, which are added at 0.
TGSprite* addPicture(engine::Node* parent, const engine::Image& image, const char* name, const Vec2& at)
{
    TGSprite* sprite = TGSprite::createWithTexture(pictures::texture(image), name);
    if (!sprite) { // no picture here: the node still takes touches
        sprite = TGSprite::create();
        sprite->setContentSize(engine::Size(float(image.width), float(image.height)));
    }
    sprite->setName(name);
    sprite->setPosition(at);
    parent->addChild(sprite, 1);
    return sprite;
}

class ToolkitTouchScene final : public host::ReportingScene {
public:
    ToolkitTouchScene() : ReportingScene(kSection) {}

    static ToolkitTouchScene* create()
    {
        auto* scene = new ToolkitTouchScene();
        scene->init();
        scene->build();
        scene->autorelease();
        return scene;
    }


private:
    void build()
    {
        addChild(engine::ColorLayer::create(Color4B(24, 52, 70, 255)), -10);
        addCaption(this, "toolkit-touch", Vec2(384, 1320));

        // Free drag.
        addCaption(this, "drag me", Vec2(130, 1250));
        _free = addPicture(this, pictures::disc(110, Color4B(70, 140, 230, 255)), "dragFree", Vec2(130, 1180));
        _free->setMoveAble(true);
        _free->setOnMoveEnded([this](engine::Node*, TGTouchEvent*) { ++_moveEnded; });

        // Horizontal only, along a rail.
        auto* rail = engine::ColorLayer::create(Color4B(200, 200, 210, 255), 568, 6);
        // The bar is 6 high, so starting 3 lower centres it on the rail line. It runs from 100 to
        // 668, 30 further at each end than the arrow's rectangle.
        rail->setPosition(100, kRailY - 3);
        addChild(rail, 0);
        _rail = addPicture(this, pictures::arrow(60, 90, Color4B(245, 200, 80, 255)), "dragHorizontal",
                           Vec2(360, kRailY));
        _rail->setRotation(90.0f);
        _rail->setVerticalMove(false);
        // Neither the arrow nor the boxed disc calls setMoveAble() as the free disc does; they are
        // given a move handler and a rectangle instead. This handler does nothing itself.
        _rail->setOnMoving([](engine::Node*, TGTouchEvent*) {});
        _rail->setMoveAbleRect(kRail);

        // Inside a rectangle.
        auto* area = engine::ColorLayer::create(Color4B(60, 90, 110, 255), kMoveRect.size.width, kMoveRect.size.height);
        area->setPosition(kMoveRect.origin);
        area->setName("moveRect");
        addChild(area, 0);
        _boxed = addPicture(this, pictures::disc(70, Color4B(240, 240, 120, 255)), "dragInRect",
                            kMoveRect.center());
        // Returns true for whatever touch comes in, so the handler sets no limit of its own; the
        // rectangle below does that.
        _boxed->setOnWillMoveTo([](engine::Node*, TGTouchEvent*) { return true; });
        _boxed->setMoveAbleRect(kMoveRect);

        // Clicks and double clicks.
        _clickBox = addPicture(this, pictures::frame(150, 20, Color4B(220, 60, 70, 255), Color4B(250, 220, 220, 255)),
                               "clickBox", Vec2(200, 620));
        _clickBox->setOnClick([this](engine::Node*, TGTouchEvent*) {
            ++_clicks;
            refreshCaptions();
        });
        _doubleBox = addPicture(this, pictures::frame(150, 20, Color4B(60, 170, 100, 255), Color4B(220, 250, 230, 255)),
                                "doubleClickBox", Vec2(568, 620));
        // Clicks and double clicks on this box have separate counters. The caption shows only the
        // double clicks; the plain count is seen in the state alone.
        _doubleBox->setOnClick([this](engine::Node*, TGTouchEvent*) {
            ++_doubleBoxClicks;
            refreshCaptions();
        });
        _doubleBox->setOnDoubleClick([this](engine::Node* node, TGTouchEvent*) {
            ++_doubleClicks;
            // The turns add up: eight double clicks make 8 * 45 = 360, which looks like the start
            // again.
            node->setRotation(node->getRotation() + 45.0f);
            refreshCaptions();
        });
        // Made empty and filled by the refreshCaptions() call at the end of build(), so the
        // wording is kept in one place.
        _clickCaption = addCaption(this, "", Vec2(200, 520));
        _doubleCaption = addCaption(this, "", Vec2(568, 520));

        // Two fingers: pinch and twist.
        _pinch = addPicture(this, pictures::checker(180, 120, 20, Color4B(240, 240, 240, 255), Color4B(200, 60, 90, 255)),
                            "pinchPicture", Vec2(384, 360));
        _pinch->setZoomAble(true, true);
        _pinch->setRotateAble(true, true);
        addCaption(this, "pinch / twist", Vec2(384, 260));

        // Pressed looks.
        _pressed = addPicture(this, pictures::frame(120, 20, Color4B(120, 80, 200, 255), Color4B(230, 220, 250, 255)),
                              "pressedLook", Vec2(200, 140));
        _pressed->setOnClick([](engine::Node*, TGTouchEvent*) {});
        _selectToggle = addPicture(this, pictures::frame(120, 20, Color4B(200, 120, 40, 255), Color4B(250, 235, 210, 255)),
                                   "selectToggle", Vec2(568, 140));
        _selectToggle->setOnClick([this](engine::Node*, TGTouchEvent*) {
            // The flag is kept by the node, so a click just reverses whatever it holds now, and
            // writeState() asks the node for it.
            _selectToggle->setIsSelected(!_selectToggle->isSelected());
        });
        refreshCaptions();
    }

    // Rewrites both captions whichever counter changed. Either label may be null, so each is
    // tested on its own and a missing one does not hold back the other.
    void refreshCaptions()
    {
        char text[64];
        if (_clickCaption) {
            std::snprintf(text, sizeof text, "clicks %d", _clicks);
            _clickCaption->setString(text);
        }
        if (_doubleCaption) {
            std::snprintf(text, sizeof text, "double %d", _doubleClicks);
            _doubleCaption->setString(text);
        }
    }

    void writeState(host::JsonWriter& w) const override
    {
        w.StartObject();
        w.Key("clicks");
        w.Int(_clicks);
        w.Key("doubleBoxClicks");
        w.Int(_doubleBoxClicks);
        w.Key("doubleClicks");
        w.Int(_doubleClicks);
        w.Key("freeMoveEnded");
        w.Int(_moveEnded);
        w.Key("selected");
        w.Bool(_selectToggle->isSelected());
        w.Key("pinchScale");
        // Only the horizontal scale is reported; it stands for the pinch as long as both axes are
        // scaled alike.
        w.Double(_pinch->getScaleX());
        w.Key("pinchRotation");
        w.Double(_pinch->getRotation());
        w.Key("activeTouch");
        // This is asked of the toolkit's base class, not of a node here, so it is not tied to a
        // single picture.
        w.Int(TGBase::getActiveTouchId());
        w.EndObject();
    }

    TGSprite* _free = nullptr;
    TGSprite* _rail = nullptr;
    TGSprite* _boxed = nullptr;
    TGSprite* _clickBox = nullptr;
    TGSprite* _doubleBox = nullptr;
    TGSprite* _pinch = nullptr;
    TGSprite* _pressed = nullptr;
    TGSprite* _selectToggle = nullptr;
    engine::Label* _clickCaption = nullptr;
    engine::Label* _doubleCaption = nullptr;
    int _clicks = 0;
    int _doubleBoxClicks = 0;
    int _doubleClicks = 0;
    int _moveEnded = 0;
};

const host::TestbedRegistration s_registration{
    "toolkit-touch", "toolkit nodes: drags, axes, rectangle, clicks, double clicks, pinch, pressed looks",
    [] { return static_cast<engine::Scene*>(ToolkitTouchScene::create()); }};

} // namespace
