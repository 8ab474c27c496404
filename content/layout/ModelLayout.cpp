/*
 * Builds one flat tree of nodes for the customer and packs it into a LayoutFile: a path, the text
 * writeLayout makes of the tree, and the files its nodes refer to. Pictures, hair places, hidden
 * sparkles and effect anchors hang directly on a single root, so the order of the add calls alone
 * settles what covers what. Positions come from the shared geometry, and small helpers turn a key
 * or a number into a named node.
 */
#include "content/layout/ModelLayout.h"

#include <cstdio>
#include <string>

#include "content/common/CustomerGeometry.h"

namespace content::layout {

namespace {

namespace geo = content::geometry;

constexpr const char* kSkinFolder = "game/p002_hair/model/skin/skin3/";

// A place the model fills with a node of its own (a hair part) or plays effects at.
Node place(const char* name, const geo::Point& at)
{
    return Node("SingleNodeObjectData", name).at(at);
}

// Takes the anchor from the hair table when the key is listed there. An unlisted key still yields
// a node of that name, at the horizontal centre and the height of the head's top, so a misspelt
// key shows up as a misplaced part and not as an error.
Node hairPlace(const char* key)
{
    for (const geo::HairSpot& spot : geo::kHairSpots)
        if (std::string(spot.key) == key)
            return place(spot.key, spot.anchor);
    return place(key, {geo::kCentreX, geo::kHeadTop});
}

// The format must hold exactly one int conversion; a result longer than 63 characters is cut to
// fit the buffer.
std::string numbered(const char* format, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// Sparkle effect i plays around the head, its companion over the dress.
void addSparkles(Node& top)
{
    // For i = 3 this adds "special03" at the head and "special03_1" over the body, both hidden.
    for (int i = 1; i <= model::kSparkleCount; ++i) {
        const std::string name = numbered("special%02d", i);
        top.add(particle(name, "particles/" + name + ".plist").at(geo::kParticleHead).visible(false));
        top.add(particle(name + "_1", "particles/" + name + "_1.plist").at(geo::kParticleBody).visible(false));
    }
}

} // namespace

LayoutFile modelLayout()
{
    // Children are drawn back to front in the order they are added.
    Node top = Node("GameLayerObjectData", "p002_hair_model").size(geo::kScreenWidth, geo::kScreenHeight);
    top.add(spotSprite(geo::kBackground, "game/p002_hair/bg/bg001.png"));
    top.add(spotSprite(geo::kWings, "game/p002_hair/model/cloth/cloth01.png").visible(false));
    // The lower back hair goes in before the skin so that the body covers it.
    top.add(hairPlace("hairBot"));
    top.add(spotSprite(geo::kSkin, std::string(kSkinFolder) + "skin.png"));
    top.add(spotSprite(geo::kClothes, "game/p002_hair/model/cloth/cloth00.png"));
    top.add(spotSprite(geo::kNecklace, "game/p002_hair/model/necklace/necklace01.png").visible(false));
    top.add(hairPlace("hairMid_left"));
    top.add(hairPlace("hairMid_right"));
    top.add(spotSprite(geo::kFace, std::string(kSkinFolder) + "face.png").visible(false));
    top.add(spotSprite(geo::kEyes, "game/p002_hair/model/eyes/eyes01.png"));
    top.add(spotSprite(geo::kEyeShadow, "game/p002_hair/model/makeup/eyes_shadow01.png").visible(false));
    top.add(spotSprite(geo::kEyelashRight, std::string(kSkinFolder) + "eyelash_right.png"));
    // The negative x scale mirrors the picture left to right; the height is unchanged.
    top.add(spotSprite(geo::kEyelashLeft, std::string(kSkinFolder) + "eyelash_left.png").scale(-1.0f, 1.0f));
    top.add(spotSprite(geo::kEyebrow, std::string(kSkinFolder) + "eyebrow.png"));
    top.add(spotSprite(geo::kMakeup, "game/p002_hair/model/makeup/makeup01.png").visible(false));
    top.add(hairPlace("hairBotFront_left"));
    top.add(hairPlace("hairBotFront_right"));
    top.add(hairPlace("hairTop_left"));
    top.add(hairPlace("hairTop_right"));
    top.add(hairPlace("bangs"));
    top.add(spotSprite(geo::kEarrings, "game/p002_hair/model/earring/earring01.png").visible(false));
    top.add(hairPlace("bun"));
    top.add(spotSprite(geo::kHeadwear, "game/p002_hair/model/headwear/headwear01.png").visible(false));
    addSparkles(top);
    top.add(place("particle_chin_pos", geo::kParticleChin));
    top.add(place("particle_head_pos", geo::kParticleHead));
    top.add(place("particle_face_pos", geo::kParticleFace));
    top.add(place("particle_ear_pos1", geo::kParticleEar1));
    top.add(place("particle_ear_pos2", geo::kParticleEar2));
    top.add(place("particle_body_pos", geo::kParticleBody));
    top.add(spotSprite(geo::kFrame, "game/p002_hair/bg_frame/frame01.png"));

    LayoutFile file{model::kFile, writeLayout(top), {}};
    // Has to follow the last add, since it gathers the files by walking the finished tree.
    top.collectFiles(file.files);
    return file;
}

} // namespace content::layout
