// Touch: cards to pick up and drag. Each card claims the fingers that land on it and swallows
// them, so of overlapping cards only the top one moves; the see-through card claims without
// swallowing, so the board under it notices the touch too. The strip at the top listens with
// a fixed priority ahead of every card: a card dragged over it cannot be picked up there.

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/input/Touch.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "host/testbed/TestbedPictures.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Node;
using engine::Rect;
using engine::Vec2;
namespace pictures = host::pictures;

constexpr float kStripHeight = 160.0f;

bool contains(const Node* node, const engine::Touch* touch)
{
    const Vec2 p = node->convertTouchToNodeSpace(touch);
    const engine::Size size = node->getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(p);
}

// Claims touches that land on the node; while held the node is lifted and follows the finger.
void makeDraggable(Node* node, bool swallow)
{
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [node](engine::Touch* touch, engine::Event*) {
        if (!contains(node, touch))
            return false;
        node->setScale(1.08f);
        node->setLocalZOrder(100);
        return true;
    };
    listener->onTouchMoved = [node](engine::Touch* touch, engine::Event*) {
        node->setPosition(node->getPosition() + touch->getDelta());
    };
    const auto drop = [node](engine::Touch*, engine::Event*) {
        node->setScale(1.0f);
        node->setLocalZOrder(1);
    };
    listener->onTouchEnded = drop;
    listener->onTouchCancelled = drop;
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, node);
}

engine::Sprite* addCard(Node* scene, const std::string& name, Color4B colour, const Vec2& at, bool swallow)
{
    auto* card = engine::Sprite::createWithTexture(
        pictures::texture(pictures::frame(200, 24, colour, Color4B(250, 250, 245, 255))));
    card->setPosition(at);
    card->setName(name);
    scene->addChild(card, 1);
    makeDraggable(card, swallow);
    return card;
}

class TouchScene final : public engine::Scene {
public:
    static TouchScene* create()
    {
        auto* scene = new TouchScene();
        scene->init();
        scene->build();
        scene->autorelease();
        return scene;
    }

    void onExit() override
    {
        // A fixed-priority listener belongs to no node: it goes when the scene goes.
        if (_stripListener)
            engine::EventDispatcher::getInstance().removeEventListener(_stripListener);
        _stripListener = nullptr;
        engine::Scene::onExit();
    }

private:
    void build()
    {
        // The board: every touch nobody swallowed turns it another shade.
        _board = engine::ColorLayer::create(Color4B(40, 70, 60, 255));
        _board->setName("board");
        addChild(_board, -10);
        auto* boardListener = engine::EventListenerTouchOneByOne::create();
        boardListener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++_boardTouches;
            const uint8_t shade = uint8_t(40 + (_boardTouches % 4) * 30);
            _board->setColor(Color3B(shade, 70, 60));
            return false;
        };
        engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(boardListener, _board);

        addCard(this, "cardRed", Color4B(220, 60, 70, 255), Vec2(220, 800), true);
        addCard(this, "cardGreen", Color4B(60, 180, 100, 255), Vec2(320, 880), true);
        addCard(this, "cardBlue", Color4B(70, 120, 230, 255), Vec2(560, 560), true);
        addCard(this, "cardSeeThrough", Color4B(200, 200, 200, 160), Vec2(260, 420), false)->setOpacity(170);

        // The strip is drawn under the cards but hears touches first.
        _strip = engine::ColorLayer::create(Color4B(245, 200, 80, 200), 768, kStripHeight);
        _strip->setPosition(0, getContentSize().height - kStripHeight);
        _strip->setName("priorityStrip");
        addChild(_strip, 0);
        _stripListener = engine::EventListenerTouchOneByOne::create();
        _stripListener->setSwallowTouches(true);
        _stripListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            if (!contains(_strip, touch))
                return false;
            _strip->setOpacity(_strip->getOpacity() == 200 ? 120 : 200);
            return true;
        };
        engine::EventDispatcher::getInstance().addEventListenerWithFixedPriority(_stripListener, -1);
    }

    engine::ColorLayer* _board = nullptr;
    engine::ColorLayer* _strip = nullptr;
    engine::EventListenerTouchOneByOne* _stripListener = nullptr;
    int _boardTouches = 0;
};

const host::TestbedRegistration s_registration{
    "touch", "draggable cards: claiming, swallowing and a fixed-priority strip",
    [] { return static_cast<engine::Scene*>(TouchScene::create()); }};

} // namespace
