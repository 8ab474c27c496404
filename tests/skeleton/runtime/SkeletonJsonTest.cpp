/*
 * Reads skeleton JSON from strings and checks the data that comes out, or the reason when none
 * does. Good input is checked down to indices, colours, durations and scaled sizes, and a mesh is
 * also posed to show that its weights were read in the right order. Broken input has to give null
 * together with a message. Attachment kinds that are not drawn lie in between: they are left out
 * and the rest still loads.
 */
#include <gtest/gtest.h>

#include "RuntimeFixture.h"
#include "skeleton/Animation.h"
#include "skeleton/Attachment.h"

using fixture::read;

TEST(SkeletonJson, ReadsBonesSlotsSkinsEventsAndAnimations)
{
    std::string error;
    const auto data = read(fixture::kSkeleton, &error);
    ASSERT_TRUE(data) << error;
    ASSERT_EQ(data->bones.size(), 3u);
    // Parents are stored as an index into the same list: 1 is the arm.
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_FLOAT_EQ(data->bones[1].x, 10);
    const auto* arm = data->findSlot("arm");
    ASSERT_TRUE(arm);
    EXPECT_EQ(arm->blendMode, skeleton::BlendMode::Additive);
    // The last two hex digits of ff000080 are the alpha, and 80 is 128 of 255.
    EXPECT_NEAR(arm->color.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(arm->attachmentName, "armA");
    ASSERT_TRUE(data->defaultSkin);
    // armB isn't shown in the setup pose, but it has to be in the skin for the fade animation to
    // switch to it.
    EXPECT_TRUE(data->defaultSkin->getAttachment(arm->index, "armB"));
    EXPECT_TRUE(data->findSkin("party"));
    EXPECT_EQ(data->findEvent("step")->intValue, 7);
    EXPECT_FLOAT_EQ(data->findAnimation("spin")->getDuration(), 1.0f);
    // The event keys end at 0.5 s; the hand's rotate key at 1 s is what makes this animation a
    // second long.
    EXPECT_FLOAT_EQ(data->findAnimation("events")->getDuration(), 1.0f);
}

TEST(SkeletonJson, ScaleMultipliesPositionsAndSizes)
{
    skeleton::SkeletonJson reader(nullptr);
    // Has to come before the read, as the scale is worked into the values while they are read.
    reader.setScale(2);
    const auto data = reader.readSkeletonData(fixture::kSkeleton);
    ASSERT_TRUE(data);
    EXPECT_FLOAT_EQ(data->bones[1].x, 20);
    const auto* body = static_cast<const skeleton::RegionAttachment*>(
        data->defaultSkin->getAttachment(data->findSlotIndex("body"), "body"));
    // Sizes scale like positions: 40 becomes 80, just as the arm's x went from 10 to 20.
    EXPECT_FLOAT_EQ(body->width, 80);
}

TEST(SkeletonJson, ReadsWeightedAndLinkedMeshes)
{
    // A weighted vertex is a bone count followed by bone, x, y and weight for each bone. The
    // second vertex has 2 bones: (10, 0) on bone 0 and (10, 0) on bone 1, with weight 0.5 each.
    // The skins are a list here, where the fixture uses an object; both forms are read.
    const std::string json = R"({
      "bones": [ { "name": "root" }, { "name": "b", "parent": "root", "x": 100 } ],
      "slots": [ { "name": "s", "bone": "root" } ],
      "skins": [ { "name": "default", "attachments": { "s": {
        "m": { "type": "mesh", "uvs": [0,0, 1,0, 1,1], "triangles": [0,1,2], "hull": 3,
               "vertices": [ 1, 0, 1, 2, 1,   2, 0, 10, 0, 0.5, 1, 10, 0, 0.5,   1, 1, 0, 5, 1 ] },
        "l": { "type": "linkedmesh", "parent": "m" } } } } ]
    })";
    std::string error;
    const auto data = read(json, &error);
    ASSERT_TRUE(data) << error;
    const auto* mesh = static_cast<const skeleton::MeshAttachment*>(data->defaultSkin->getAttachment(0, "m"));
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->isWeighted());
    // Counted from the uvs, 6 numbers in pairs; the vertices list has 19 numbers and can't simply
    // be halved.
    EXPECT_EQ(mesh->getVertexCount(), 3);

    skeleton::Skeleton posed(*data);
    // The weighted vertices are placed through the bones' world transforms, so these have to be
    // computed first.
    posed.updateWorldTransform();
    std::vector<float> world;
    mesh->computeWorldVertices(posed, posed.getSlots()[0], world);
    // Three x, y pairs; checked with ASSERT because the lines below index into them.
    ASSERT_EQ(world.size(), 6u);
    EXPECT_FLOAT_EQ(world[0], 1);   // on root only
    EXPECT_FLOAT_EQ(world[2], 60);  // half on root (10), half on b (110)
    EXPECT_FLOAT_EQ(world[4], 100); // on b: 100 + 0
    EXPECT_FLOAT_EQ(world[5], 5);

    const auto* linked = static_cast<const skeleton::MeshAttachment*>(data->defaultSkin->getAttachment(0, "l"));
    ASSERT_TRUE(linked);
    // A linked mesh refers to its parent's geometry and holds no copy, so the address itself is
    // compared.
    EXPECT_EQ(&linked->geometry(), mesh);
}

TEST(SkeletonJson, MalformedFilesFailWithAReason)
{
    // A valid bone list without the outer braces. The cases built on it add one broken part, so
    // that part has to be what the reader rejects.
    const std::string bones = R"("bones": [ { "name": "root" } ])";
    // Several cases are out of range by count: triangle index 3 with 3 vertices, bone 5 with 1
    // bone, offset 4 with 1 slot. "Cut short" promises 3 bones and then ends. The two nesting
    // cases guard the stack against recursive parsing, and the second shows that depth counts even
    // under a key the skeleton has no use for.
    const struct {
        const char* what;
        std::string json;
    } cases[] = {
        {"empty", ""},
        {"truncated", std::string(fixture::kSkeleton).substr(0, 300)},
        {"not an object", "[1, 2]"},
        {"no bones", R"({ "bones": [] })"},
        {"missing parent", R"({ "bones": [ { "name": "root" }, { "name": "a", "parent": "nope" } ] })"},
        {"two roots", R"({ "bones": [ { "name": "root" }, { "name": "a" } ] })"},
        {"unknown transform", R"({ "bones": [ { "name": "root" }, { "name": "a", "parent": "root", "transform": "x" } ] })"},
        {"slot on missing bone", "{" + bones + R"(, "slots": [ { "name": "s", "bone": "nope" } ] })"},
        {"bad slot colour", "{" + bones + R"(, "slots": [ { "name": "s", "bone": "root", "color": "zz" } ] })"},
        {"skin of missing slot", "{" + bones + R"(, "skins": { "default": { "nope": {} } } })"},
        {"triangle out of range", "{" + bones + R"(, "slots": [ { "name": "s", "bone": "root" } ],
            "skins": { "default": { "s": { "m": { "type": "mesh", "uvs": [0,0,1,0,1,1], "triangles": [0,1,3],
            "vertices": [0,0,1,0,1,1] } } } } })"},
        {"weighted bone out of range", "{" + bones + R"(, "slots": [ { "name": "s", "bone": "root" } ],
            "skins": { "default": { "s": { "m": { "type": "mesh", "uvs": [0,0,1,0,1,1], "triangles": [0,1,2],
            "vertices": [1, 5, 0, 0, 1,  1, 0, 0, 0, 1] } } } } })"},
        {"weighted vertices cut short", "{" + bones + R"(, "slots": [ { "name": "s", "bone": "root" } ],
            "skins": { "default": { "s": { "m": { "type": "mesh", "uvs": [0,0,1,0,1,1], "triangles": [0,1,2],
            "vertices": [3, 0, 0] } } } } })"},
        {"linked mesh without parent", "{" + bones + R"(, "slots": [ { "name": "s", "bone": "root" } ],
            "skins": { "default": { "s": { "l": { "type": "linkedmesh", "parent": "nope" } } } } })"},
        {"unknown event key", "{" + bones + R"(, "animations": { "a": { "events": [ { "name": "nope" } ] } } })"},
        {"keys out of order", "{" + bones + R"(, "animations": { "a": { "bones": { "root": { "rotate": [
            { "time": 1 }, { "time": 0.5 } ] } } } } })"},
        {"animated bone missing", "{" + bones + R"(, "animations": { "a": { "bones": { "nope": {} } } } })"},
        {"draw order out of range", "{" + bones + R"(, "slots": [ { "name": "s", "bone": "root" } ],
            "animations": { "a": { "drawOrder": [ { "offsets": [ { "slot": "s", "offset": 4 } ] } ] } } })"},
        {"deep nesting", std::string(200000, '[') + std::string(200000, ']')},
        {"a value nested deeper than any skeleton needs", "{" + bones + R"(, "extra": )" +
                                                              std::string(300, '[') + std::string(300, ']') + "}"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(read(c.json, &error)) << c.what;
        // The reason is required as well, so a case that returns null without a message still
        // fails.
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// An attachment of a kind that isn't drawn must not fail the file, unlike a malformed one. The
// data loads, and looking the attachment up by name gives null, so callers have to expect that for
// a name that does appear in the JSON.
TEST(SkeletonJson, SkipsAttachmentKindsItDoesNotDraw)
{
    const std::string json = R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "root" } ],
      "skins": { "default": { "s": { "box": { "type": "boundingbox", "vertices": [0,0] } } } } })";
    const auto data = read(json);
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->defaultSkin->getAttachment(0, "box"));
}
