// Sprites and their kin: textures, rotation, scale, anchors, z-order, cascading colour and
// opacity, nine-slice frames, colour and gradient layers, and clipping inside clipping.

#include "engine/render/Texture.h"
#include "engine/scene/ClippingRectNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "host/testbed/TestbedPictures.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Vec2;
namespace pictures = host::pictures;

constexpr Color4B kRed{230, 60, 70, 255};
constexpr Color4B kGreen{70, 190, 110, 255};
constexpr Color4B kBlue{80, 130, 235, 255};
constexpr Color4B kGold{245, 200, 80, 255};
constexpr Color4B kWhite{250, 250, 250, 255};

// Returns the new sprite so that callers can chain the one setter their example is about; the
// parent holds it.
Sprite* addSprite(Node* parent, engine::Texture* texture, const Vec2& position, const std::string& name)
{
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(position);
    sprite->setName(name);
    parent->addChild(sprite);
    return sprite;
}

// A small cross where a node's position is, to show where its anchor lands.
void addMarker(Node* parent, const Vec2& at)
{
    // The bars are placed by their lower left corner, so each is moved back by half its size (12
    // and 1) to centre the cross on the point. Z-order 10 keeps it above the sprites, which are
    // added at the default order.
    auto* h = engine::ColorLayer::create(kWhite, 24, 2);
    h->setPosition(at.x - 12, at.y - 1);
    parent->addChild(h, 10);
    auto* v = engine::ColorLayer::create(kWhite, 2, 24);
    v->setPosition(at.x - 1, at.y - 12);
    parent->addChild(v, 10);
}

// All eight sprites share one arrow texture, so any difference between them comes from the node's
// own settings.
void addRotationAndScale(Node* scene, float y)
{
    engine::Texture* arrow = pictures::texture(pictures::arrow(48, 72, kGold));
    const float angles[] = {0.0f, 45.0f, 90.0f, 180.0f};
    // The centres fall at x 70, 160, 250 and 340. The cast to int gives names such as "rotated45";
    // a float would bring its decimals along.
    for (int i = 0; i < 4; ++i)
        addSprite(scene, arrow, Vec2(70.0f + 90.0f * float(i), y), "rotated" + std::to_string(int(angles[i])))
            ->setRotation(angles[i]);
    const float scales[] = {0.5f, 1.0f, 1.5f};
    // Named by index because the scales are not whole numbers: "scaled0" is the one at 0.5.
    for (int i = 0; i < 3; ++i)
        addSprite(scene, arrow, Vec2(450.0f + 100.0f * float(i), y), "scaled" + std::to_string(i))
            ->setScale(scales[i]);
    // Flipped and squeezed: each axis on its own.
    addSprite(scene, arrow, Vec2(720.0f, y), "flipped")->setFlippedY(true);
}

// The four discs differ only in the anchor. With (0, 0) the picture lies up and to the right of
// its marker, with (1, 1) down and to the left, with (0, 1) down and to the right, and with (0.5,
// 0.5) it is centred.
void addAnchors(Node* scene, float y)
{
    engine::Texture* disc = pictures::texture(pictures::disc(80, kBlue));
    const Vec2 anchors[] = {Vec2(0, 0), Vec2(0.5f, 0.5f), Vec2(1, 1), Vec2(0, 1)};
    for (int i = 0; i < 4; ++i) {
        const Vec2 at(110.0f + 180.0f * float(i), y);
        addSprite(scene, disc, at, "anchor" + std::to_string(i))->setAnchorPoint(anchors[i]);
        // The marker goes into the scene and not under the sprite, so the anchor cannot shift it.
        addMarker(scene, at);
    }
}

void addZOrder(Node* scene, float y)
{
    // Added red, green, blue; drawn blue, green, red: the local z-order decides, not arrival.
    const Color4B colours[] = {kRed, kGreen, kBlue};
    // Red gets z-order 2, green 1 and blue 0, and each name carries that order. The centres are
    // only 60 apart, so neighbours overlap and the drawing order can be seen.
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::createWithTexture(pictures::texture(pictures::disc(110, colours[i])));
        s->setPosition(140.0f + 60.0f * float(i), y);
        s->setName("z" + std::to_string(2 - i));
        scene->addChild(s, 2 - i);
    }
    // Same z-order: the later one draws on top.
    for (int i = 0; i < 3; ++i) {
        // The colours arrive in the same order as in the group on the left, but here blue ends on
        // top instead of red.
        Sprite* s = Sprite::createWithTexture(pictures::texture(pictures::disc(110, colours[i])));
        s->setPosition(480.0f + 60.0f * float(i), y);
        scene->addChild(s, 0);
    }
}

void addCascading(Node* scene, float y)
{
    engine::Texture* disc = pictures::texture(pictures::disc(70, kWhite));
    // Colour: the parent's tint reaches the children only where cascading is on.
    for (int i = 0; i < 2; ++i) {
        // The parent is a bare node with no picture, so its colour can be seen only through its
        // children.
        Node* parent = Node::create();
        parent->setName(i ? "cascadeColorOn" : "cascadeColorOff");
        parent->setPosition(80.0f + 170.0f * float(i), y);
        parent->setCascadeColorEnabled(i == 1);
        scene->addChild(parent);
        addSprite(parent, disc, Vec2(0, 0), "");
        addSprite(parent, disc, Vec2(70, 0), "")->setColor(Color3B(120, 255, 120));
        // Set after the children have been added and tinted, so the change has to travel down to
        // children already there. The second child has a tint of its own, which shows how the two
        // combine.
        parent->setColor(Color3B(255, 90, 90));
    }
    // Opacity: half the parent's opacity over the children's own.
    for (int i = 0; i < 2; ++i) {
        Node* parent = Node::create();
        parent->setName(i ? "cascadeOpacityOn" : "cascadeOpacityOff");
        parent->setPosition(430.0f + 170.0f * float(i), y);
        parent->setCascadeOpacityEnabled(i == 1);
        scene->addChild(parent);
        addSprite(parent, disc, Vec2(0, 0), "");
        addSprite(parent, disc, Vec2(70, 0), "")->setOpacity(160);
        // As with the colour, this comes last and must reach both children: one at its default
        // opacity, one already at 160.
        parent->setOpacity(110);
    }
}

void addNineSlice(Node* scene, float y)
{
    engine::Texture* frame = pictures::texture(pictures::frame(48, 16, Color4B(150, 40, 60, 255), kWhite));
    const Size sizes[] = {Size(48, 48), Size(200, 90), Size(90, 150), Size(220, 150)};
    const float xs[] = {60.0f, 210.0f, 400.0f, 600.0f};
    for (int i = 0; i < 4; ++i) {
        // The rectangle marks the middle cell of the 48-unit picture: 16 + 16 + 16. The corners
        // keep their 16 units and only the middle grows, so the box of 200 by 90 has a middle of
        // 168 by 58. The first size, 48 by 48, is the picture's own.
        auto* box = engine::NineSliceSprite::createWithTexture(frame, Rect(16, 16, 16, 16));
        box->setPreferredSize(sizes[i]);
        // A centred anchor makes xs and y the centre of every box, whatever its size.
        box->setAnchorPoint(Vec2(0.5f, 0.5f));
        box->setPosition(xs[i], y);
        box->setName("nineSlice" + std::to_string(i));
        scene->addChild(box);
    }
    // The same picture stretched whole: the corners smear.
    auto* stretched = engine::NineSliceSprite::createWithTexture(frame, Rect(16, 16, 16, 16));
    // Without the nine parts the whole picture is scaled, by about 4.6 across (220 / 48) and 1.25
    // up (60 / 48), and that uneven scaling spoils the corners.
    stretched->setScale9Enabled(false);
    stretched->setPreferredSize(Size(220, 60));
    stretched->setAnchorPoint(Vec2(0.5f, 0.5f));
    stretched->setPosition(600.0f, y - 110.0f);
    scene->addChild(stretched);
}

void addLayers(Node* scene, float y)
{
    // Added first at the same z-order, so it lies under the three layers; its checks show through
    // wherever a layer is translucent.
    auto* backdrop = Sprite::createWithTexture(
        pictures::texture(pictures::checker(700, 130, 20, Color4B(40, 40, 60, 255), Color4B(200, 200, 210, 255))));
    backdrop->setPosition(384, y);
    scene->addChild(backdrop);
    auto* solid = engine::ColorLayer::create(Color4B(40, 160, 90, 150), 200, 100);
    // A layer is placed by its lower left corner and the sprite behind by its centre, so half the
    // height of 100 is taken off to line them up.
    solid->setPosition(60, y - 50);
    solid->setName("colorLayer");
    scene->addChild(solid);
    auto* gradient = engine::GradientLayer::create(Color4B(250, 220, 80, 255), Color4B(200, 40, 90, 255));
    gradient->changeWidthAndHeight(200, 100);
    gradient->setPosition(284, y - 50);
    gradient->setName("gradientLayer");
    scene->addChild(gradient);
    // Both ends have the same red, green and blue and only the alpha falls from 255 to 0, so the
    // layer fades along the diagonal without changing hue.
    auto* diagonal = engine::GradientLayer::create(Color4B(80, 200, 250, 255), Color4B(80, 200, 250, 0),
                                                   Vec2(1, 1));
    diagonal->changeWidthAndHeight(200, 100);
    diagonal->setPosition(508, y - 50);
    diagonal->setName("fadingGradient");
    scene->addChild(diagonal);
}

void addNestedClipping(Node* scene, float y)
{
    auto* outer = engine::ClippingRectNode::create(Rect(0, 0, 340, 160));
    outer->setPosition(40, y - 80);
    outer->setName("outerClip");
    scene->addChild(outer);
    auto* outerFill = Sprite::createWithTexture(
        pictures::texture(pictures::checker(600, 300, 30, kRed, Color4B(250, 230, 230, 255))));
    // Positions in here are the clip's own. Centred in the 340 by 160 box, the 600 by 300 picture
    // overshoots it on every side, so each visible edge is the clip's.
    outerFill->setPosition(170, 80);
    outer->addChild(outerFill);
    // The inner box reaches past the outer one: only the overlap shows its picture.
    auto* inner = engine::ClippingRectNode::create(Rect(0, 0, 200, 120));
    // The inner box runs from (230, 60) to (430, 180) while the outer one ends at (340, 160),
    // which leaves an overlap of 110 by 100.
    inner->setPosition(230, 60);
    inner->setName("innerClip");
    outer->addChild(inner);
    auto* innerFill = Sprite::createWithTexture(
        pictures::texture(pictures::checker(400, 300, 15, kBlue, Color4B(220, 230, 250, 255))));
    innerFill->setPosition(100, 60);
    inner->addChild(innerFill);

    // Disjoint boxes draw nothing of what is inside both.
    auto* left = engine::ClippingRectNode::create(Rect(0, 0, 100, 100));
    left->setPosition(440, y - 50);
    scene->addChild(left);
    // Starts at x 150 where the box around it ends at 100, so the two have no area in common.
    auto* away = engine::ClippingRectNode::create(Rect(150, 0, 100, 100));
    left->addChild(away);
    auto* hidden = Sprite::createWithTexture(pictures::texture(pictures::checker(300, 100, 10, kGreen, kWhite)));
    // Spans x 0 to 300 and so would show in either box alone; only the two together hide it.
    hidden->setPosition(150, 50);
    hidden->setName("clippedAway");
    away->addChild(hidden);
    // A faint square over the same area as the left box, added to the scene and so not clipped, to
    // mark the place where nothing should appear.
    auto* frameOfLeft = engine::ColorLayer::create(Color4B(255, 255, 255, 60), 100, 100);
    frameOfLeft->setPosition(440, y - 50);
    scene->addChild(frameOfLeft);
}

engine::Scene* createScene()
{
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::GradientLayer::create(Color4B(30, 40, 90, 255), Color4B(90, 30, 80, 255)), -10);
    // The sections go from the top of the scene downwards, each laid out around the y it is given.
    addRotationAndScale(scene, 1260);
    addAnchors(scene, 1080);
    addZOrder(scene, 920);
    addCascading(scene, 770);
    addNineSlice(scene, 590);
    addLayers(scene, 360);
    addNestedClipping(scene, 140);
    return scene;
}

const host::TestbedRegistration s_registration{
    "sprites", "textures, rotation, scale, anchors, z-order, cascading, nine-slice, layers, clipping",
    &createScene};

} // namespace
