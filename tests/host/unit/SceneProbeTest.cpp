#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"
#include "host/app/SceneProbe.h"

namespace {

engine::Node* addNode(engine::Node* parent, const std::string& name, engine::Vec2 at, int z = 0)
{
    engine::Node* node = engine::Node::create();
    node->setName(name);
    node->setPosition(at);
    node->setContentSize(engine::Size(20, 10));
    parent->addChild(node, z);
    return node;
}

class SceneProbeTest : public testing::Test {
protected:
    void SetUp() override
    {
        root = engine::Node::create();
        root->retain();
    }
    void TearDown() override
    {
        root->release();
        engine::AutoreleasePool::getInstance().clear();
    }
    engine::Node* root = nullptr;
};

} // namespace

TEST_F(SceneProbeTest, FindsTheFirstVisibleNodeDepthFirstInDrawingOrder)
{
    engine::Node* hiddenBranch = addNode(root, "branch", {0, 0}, 0);
    addNode(hiddenBranch, "button", {5, 5});   // under an invisible parent: not found
    hiddenBranch->setVisible(false);
    engine::Node* front = addNode(root, "front", {100, 200}, 2);
    engine::Node* inFront = addNode(front, "button", {10, 20});
    engine::Node* back = addNode(root, "back", {0, 0}, 1);
    addNode(back, "button", {1, 1});

    // z 1 draws before z 2, so the button under "back" comes first once the branch is hidden.
    EXPECT_EQ(host::findVisibleNode(root, "button"), back->getChildren()[0]);
    back->setVisible(false);
    EXPECT_EQ(host::findVisibleNode(root, "button"), inFront);
    EXPECT_EQ(host::findVisibleNode(root, "nobody"), nullptr);
    EXPECT_EQ(host::findVisibleNode(nullptr, "button"), nullptr);

    // The centre of its content in world space: parent (100, 200) + own (10, 20) + half of 20 x 10.
    const engine::Vec2 centre = host::worldCentre(inFront);
    EXPECT_FLOAT_EQ(centre.x, 120.0f);
    EXPECT_FLOAT_EQ(centre.y, 225.0f);
}

TEST_F(SceneProbeTest, NamedNodesListTheirWorldCentreAndVisibility)
{
    engine::Node* parent = addNode(root, "parent", {50, 50});
    parent->setScale(2.0f);
    addNode(parent, "", {0, 0});            // unnamed: not listed
    addNode(parent, "child \"quoted\"", {10, 0});
    parent->setVisible(false);

    rapidjson::StringBuffer buffer;
    host::JsonWriter writer(buffer);
    host::writeNamedNodes(writer, root);
    rapidjson::Document doc;
    doc.Parse(buffer.GetString());
    ASSERT_TRUE(doc.IsArray());
    ASSERT_EQ(doc.Size(), 2u);
    EXPECT_STREQ(doc[1]["name"].GetString(), "child \"quoted\"");
    EXPECT_FALSE(doc[1]["visible"].GetBool());   // hidden with its parent
    // Parent at 50, scaled 2 about its lower-left anchor; child at 10 with a half width of 10.
    EXPECT_NEAR(doc[1]["x"].GetDouble(), 50.0 + 2.0 * (10.0 + 10.0), 1e-4);
    EXPECT_NEAR(doc[1]["y"].GetDouble(), 50.0 + 2.0 * 5.0, 1e-4);
}
