// The blend-equation sprite: subtract and reverse subtract reach the sprite and its children,
// the equation is add again once the subtree is drawn, and the add mode touches nothing.

#include <GLES2/gl2.h>

#include "game/effects/EffectSupport.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/TGSpriteBlendEquation.h"

using engine::Color4B;
using effecttest::drawn;
using effecttest::near;
using effecttest::picture;

namespace {

// Written as fractions of 255 so that the cleared pixels read back as the bytes 40, 60, 80, the
// values the expected colours are worked out from.
constexpr engine::Color4F kBackground{40 / 255.0f, 60 / 255.0f, 80 / 255.0f, 1.0f};

// The alpha in expected is not compared: the test puts the alpha it read back in its place.
struct EquationCase {
    int mode;
    Color4B expected; // half-transparent (200, 200, 200) over (40, 60, 80)
};

class BlendEquationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        effecttest::ensureGl();
        // The pixels go into the texture cache under this name, so create("effects/half.png") in
        // the tests finds them without a file. It needs the GL context from the line above.
        picture("effects/half.png", {200, 200, 200, 128}, 4, 4);
    }
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }

    // The sprite on the left, a plain child on the right, and a probe of the equation that
    // runs after both.
    engine::Node* scene(TGSpriteBlendEquation* sprite, GLint* equationAfter)
    {
        engine::Node* root = engine::Node::create();
        // The 4 x 4 picture is placed by its middle, so it covers x 2 to 6 and y 6 to 10.
        sprite->setPosition(4, 8);
        engine::Sprite* child = engine::Sprite::create("effects/half.png");
        // Counted from the sprite's lower left corner (2, 6), so the child's middle is at (12, 8)
        // and the two pictures do not overlap.
        child->setPosition(10, 2);
        sprite->addChild(child);
        root->addChild(sprite);
        auto* probe = ProbeNode::create(equationAfter);
        // Added last, so its command is queued behind those of the sprite and its child and reads
        // the equation they leave.
        root->addChild(probe);
        return root;
    }

    class ProbeNode : public engine::Node {
    public:
        static ProbeNode* create(GLint* out)
        {
            auto* node = new ProbeNode();
            node->_out = out;
            node->init();
            node->autorelease();
            return node;
        }
        // The equation is read when the renderer runs the queued command, not during the visit,
        // when the sprite has not been drawn yet. The target integer must therefore outlive the
        // drawing.
        void draw(engine::Renderer& renderer, const engine::AffineTransform&, uint32_t) override
        {
            // A local copy lets the lambda hold the pointer itself and not the node.
            GLint* out = _out;
            renderer.addCustom(getGlobalZOrder(), [out] { glGetIntegerv(GL_BLEND_EQUATION_RGB, out); });
        }

    private:
        GLint* _out = nullptr;
    };
};

TEST_F(BlendEquationTest, SpriteAndChildrenDrawWithTheEquationThenAddReturns)
{
    // The picture weighs 128/255 and the background the rest. For red that is 200 x 0.502 = 100
    // and 40 x 0.498 = 20: add gives 120, subtract 80, and reverse subtract 20 - 100, which is
    // clamped to 0.
    const EquationCase cases[] = {
        {TGSpriteBlendEquation::kModeAdd, {120, 130, 140, 255}},
        {TGSpriteBlendEquation::kModeSubtract, {80, 70, 60, 0}},
        {TGSpriteBlendEquation::kModeReverseSubtract, {0, 0, 0, 0}},
    };
    for (const EquationCase& c : cases) {
        TGSpriteBlendEquation* sprite = TGSpriteBlendEquation::create("effects/half.png");
        ASSERT_NE(sprite, nullptr);
        if (c.mode == TGSpriteBlendEquation::kModeSubtract)
            EXPECT_EQ(sprite->setBlendGlFuncSubtract(), sprite);
        else if (c.mode == TGSpriteBlendEquation::kModeReverseSubtract)
            EXPECT_EQ(sprite->setBlendGlFuncReverseSutract(), sprite);
        else
            EXPECT_EQ(sprite->setBlendGlFuncAdd(), sprite);
        EXPECT_EQ(sprite->getBlendEquationMode(), c.mode);
        GLint after = 0;
        const engine::Image out = drawn(scene(sprite, &after), kBackground);
        // Rows of the image run from the top while positions count from the bottom, so height 8 is
        // row 16 - 1 - 8 = 7.
        const Color4B own = out.at(4, 16 - 1 - 8);
        // The child's middle in the target: the sprite's corner (4 - 2, 8 - 2) plus the child's
        // own position (10, 2).
        const Color4B child = out.at(4 - 2 + 10, 16 - 1 - (8 - 2 + 2));
        const Color4B expected{c.expected.r, c.expected.g, c.expected.b, own.a};
        EXPECT_TRUE(near(own, expected)) << "mode " << c.mode;
        EXPECT_TRUE(near(child, expected)) << "child, mode " << c.mode;
        EXPECT_EQ(after, GL_FUNC_ADD) << "mode " << c.mode;
    }
}

TEST_F(BlendEquationTest, AddModeIssuesNoEquationCalls)
{
    // Another node left the equation at subtract; the add-mode sprite must not touch it.
    engine::Node* root = engine::Node::create();
    TGSpriteBlendEquation* sprite = TGSpriteBlendEquation::create("effects/half.png");
    ASSERT_NE(sprite, nullptr);
    GLint after = 0;
    root->addChild(scene(sprite, &after));

    engine::RenderTarget* target = engine::RenderTarget::create(16, 16);
    ASSERT_NE(target, nullptr);
    target->beginWithClear(kBackground.r, kBackground.g, kBackground.b, kBackground.a);
    // Queued before the visit with the same global order as the nodes' commands, so it takes
    // effect before the sprite draws.
    engine::Renderer::getInstance().addCustom(0, [] {
        engine::Renderer::getInstance().setBlendEquation(engine::BlendEquation::Subtract);
    });
    root->visit(engine::Renderer::getInstance(), engine::AffineTransform::identity(), 0);
    target->end();
    // Reading add here would mean that the sprite had set or reset the equation although its mode
    // is add.
    EXPECT_EQ(after, GL_FUNC_SUBTRACT);
    // The sprite drew with the subtraction it found.
    const Color4B own = target->newImage().at(4, 16 - 1 - 8);
    EXPECT_TRUE(near(own, {80, 70, 60, own.a}));
}

TEST_F(BlendEquationTest, MissingPictureGivesNull)
{
    // Nothing was registered under this name, and create() reports that with null instead of an
    // empty sprite.
    EXPECT_EQ(TGSpriteBlendEquation::create("effects/no such picture.png"), nullptr);
}

} // namespace
