// Render targets: a small picture made of nodes is drawn into an offscreen target. Once at
// start it is read back into a CPU image and shown from a new texture (enlarged, so the
// pixels show); every frame a turning copy is drawn again and shown straight from the
// target's texture.

#include <memory>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "host/testbed/TestbedPictures.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

using engine::Color4B;
using engine::Node;
using engine::Vec2;
namespace pictures = host::pictures;

constexpr int kSide = 160;

// The picture: a gradient square with a disc and an arrow on it, kSide units a side, its
// lower-left corner at its origin.
Node* makeSubject()
{
    Node* subject = Node::create();
    subject->setContentSize(engine::Size(kSide, kSide));
    auto* square = engine::GradientLayer::create(Color4B(250, 120, 150, 255), Color4B(90, 60, 200, 255), Vec2(1, -1));
    square->changeWidthAndHeight(kSide, kSide);
    subject->addChild(square);
    auto* disc = engine::Sprite::createWithTexture(pictures::texture(pictures::disc(90, Color4B(250, 230, 90, 255))));
    disc->setPosition(kSide * 0.5f, kSide * 0.5f);
    subject->addChild(disc);
    auto* arrow = engine::Sprite::createWithTexture(pictures::texture(pictures::arrow(40, 60, Color4B(40, 40, 60, 255))));
    arrow->setPosition(kSide * 0.5f, kSide * 0.5f);
    arrow->setRotation(30.0f);
    arrow->setName("subjectArrow");
    subject->addChild(arrow);
    return subject;
}

void drawInto(engine::FrameBuffer& target, Node* subject)
{
    target.begin();
    target.clear(engine::Color4F(0, 0, 0, 0));
    subject->visit(engine::Renderer::getInstance(), engine::AffineTransform::identity(), 0);
    target.end();
}

class RenderTargetScene final : public engine::Scene {
public:
    static RenderTargetScene* create()
    {
        auto* scene = new RenderTargetScene();
        if (!scene->init() || !scene->build()) {
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }

    void update(float dt) override
    {
        engine::Scene::update(dt);
        drawInto(*_liveTarget, _liveSubject.get());
    }

private:
    bool build()
    {
        addChild(engine::GradientLayer::create(Color4B(30, 30, 40, 255), Color4B(60, 40, 70, 255)), -10);

        // The original, as the scene draws it.
        Node* original = makeSubject();
        original->setPosition(80, 1050);
        original->setName("original");
        addChild(original);

        // Drawn once into a target, read back and shown from the image at twice the size.
        std::unique_ptr<engine::FrameBuffer> once = engine::FrameBuffer::create(kSide, kSide);
        if (!once) {
            engine::Log::error("Testbed", "no render target could be made");
            return false;
        }
        engine::RefPtr<Node> subject(makeSubject());
        drawInto(*once, subject.get());
        const engine::Image readBack = once->readPixels();
        auto* copy = engine::Sprite::createWithTexture(engine::Texture::createWithImage(readBack));
        copy->setAnchorPoint(Vec2(0, 0));
        copy->setPosition(320, 900);
        copy->setScale(2.0f);
        copy->setName("readBack");
        addChild(copy);

        // Drawn again every frame while its arrow turns; shown from the target's own texture,
        // which is stored bottom row first.
        _liveTarget = engine::FrameBuffer::create(kSide, kSide);
        if (!_liveTarget)
            return false;
        _liveSubject = makeSubject();
        _liveSubject->getChildByName("subjectArrow")->runAction(
            engine::RepeatForever::create(engine::RotateBy::create(4.0f, 360.0f)));
        auto* live = engine::Sprite::createWithTexture(_liveTarget->getTexture());
        live->setFlippedY(true);
        live->setAnchorPoint(Vec2(0, 0));
        live->setPosition(80, 500);
        live->setScale(1.5f);
        live->setName("liveTexture");
        addChild(live);
        // The subject drawn into the target is not on the stage; it is run by hand so that its
        // actions move.
        _liveSubject->onEnter();
        scheduleUpdate();
        return true;
    }

    ~RenderTargetScene() override
    {
        if (_liveSubject) {
            _liveSubject->onExit();
            _liveSubject->cleanup();
        }
    }

    std::unique_ptr<engine::FrameBuffer> _liveTarget;
    engine::RefPtr<Node> _liveSubject;
};

const host::TestbedRegistration s_registration{
    "rendertarget", "nodes drawn into a render target, read back and shown",
    [] { return static_cast<engine::Scene*>(RenderTargetScene::create()); }};

} // namespace
