// The sub-node table of a layout: lookups by key, index and node, replacement and removal.

#include "LayoutFixture.h"

#include "engine/scene/Node.h"
#include "game/toolkit/TGSprite.h"

using layouttest::layoutText;

namespace {

class LayoutTableTest : public layouttest::LayoutTest {
protected:
    // The table is filled in reading order, children after their parent: star 0, panel 1, the
    // nested star 2. The first star's tag, position and alpha are set to unusual values so that a
    // copied look can be told from defaults.
    TGLayerJson2x* twoSprites()
    {
        return build(layoutText(R"(
            {"Name": "star", "ctype": "SpriteObjectData", "Tag": 7, "FileData": {"Path": "test/red.png"},
             "Position": {"X": 10, "Y": 20}, "Alpha": 128},
            {"Name": "panel", "ctype": "PanelObjectData", "Children": [
                {"Name": "star", "ctype": "SpriteObjectData", "FileData": {"Path": "test/blue.png"}}]})"));
    }
};

TEST_F(LayoutTableTest, IndexLookupsOutsideTheTableGiveNull)
{
    TGLayerJson2x* layout = twoSprites();
    ASSERT_EQ(layout->getSubNodeCount(), 3);
    EXPECT_EQ(layout->getSubNodeByIndex(-1), nullptr);
    // The count itself is the first index past the end: valid ones are 0 to 2 here.
    EXPECT_EQ(layout->getSubNodeByIndex(layout->getSubNodeCount()), nullptr);
    EXPECT_EQ(layout->getSubKeyByIndex(3), nullptr);
    EXPECT_EQ(layout->getSubNodeIndexByKey("nothing"), -1);
    EXPECT_EQ(layout->getSubNode("nothing"), nullptr);
    // The table holds the nodes below the layout, not the layout itself.
    EXPECT_EQ(layout->getSubKeyByNode(layout), nullptr);
}

TEST_F(LayoutTableTest, AKeyGivenTwiceFindsTheNodeReadFirst)
{
    TGLayerJson2x* layout = twoSprites();
    TGSprite* star = layout->getSubSprite("star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getParent(), layout);
    EXPECT_EQ(star->getSpriteFileName(), "test/red.png");
    EXPECT_EQ(layout->getSubNodeIndexByKey("star"), 0);
    // The nested one is still in the table, under the same key.
    ASSERT_NE(layout->getSubKeyByIndex(2), nullptr);
    EXPECT_EQ(*layout->getSubKeyByIndex(2), "star");
    // Key lookups stop at the first match, so the nested star can be reached by index but not by
    // its name.
    EXPECT_NE(layout->getSubNodeByIndex(2), star);
}

TEST_F(LayoutTableTest, TypedLookupsGiveNullForOtherKinds)
{
    TGLayerJson2x* layout = twoSprites();
    EXPECT_NE(layout->getSubLayer("panel"), nullptr);
    // The panel is in the table, but it is no sprite. The typed lookups check the kind and return
    // null, so callers need not test it before use.
    EXPECT_EQ(layout->getSubSprite("panel"), nullptr);
    EXPECT_EQ(layout->getSubButton("star"), nullptr);
    EXPECT_EQ(layout->getSubLabel("star"), nullptr);
    EXPECT_EQ(layout->getSubLayerJson("panel"), nullptr);
    EXPECT_NE(layout->getSubBase("star"), nullptr);
}

TEST_F(LayoutTableTest, ReplacingWithItselfOrUnderAMissingKeyChangesNothing)
{
    TGLayerJson2x* layout = twoSprites();
    TGSprite* star = layout->getSubSprite("star");
    // Replacing a node with itself must not go through removal, which would take the star off its
    // parent.
    layout->replaceSubNode("star", star, true);
    EXPECT_EQ(layout->getSubNode("star"), star);
    EXPECT_EQ(star->getParent(), layout);

    TGSprite* other = TGSprite::create("test/blue.png");
    layout->replaceSubNode("nothing", other, true);
    // With no entry to replace, the new node is neither added to the layout nor entered in the
    // table.
    EXPECT_EQ(other->getParent(), nullptr);
    EXPECT_EQ(layout->getSubNodeCount(), 3);
}

TEST_F(LayoutTableTest, ReplacingTakesTheOldNodesPlaceAndWithCopyLookItsLook)
{
    TGLayerJson2x* layout = twoSprites();
    TGSprite* star = layout->getSubSprite("star");
    const int z = star->getLocalZOrder();
    TGSprite* other = TGSprite::create("test/blue.png");
    // True copies the look: tag 7, x = 10 and opacity 128 all come from the old star's JSON and
    // not from the new sprite.
    layout->replaceSubNode("star", other, true);
    EXPECT_EQ(layout->getSubNode("star"), other);
    EXPECT_EQ(other->getParent(), layout);
    EXPECT_EQ(other->getName(), "star");
    EXPECT_EQ(other->getLocalZOrder(), z);
    EXPECT_EQ(other->getTag(), 7);
    EXPECT_FLOAT_EQ(other->getPositionX(), 10.0f);
    EXPECT_EQ(other->getOpacity(), 128);

    TGSprite* plain = TGSprite::create("test/red.png");
    layout->replaceSubNode("star", plain, false);
    // Without the copy the new sprite keeps its own position of 0. It still takes over the key and
    // the parent, and the node it replaces loses its parent.
    EXPECT_FLOAT_EQ(plain->getPositionX(), 0.0f);
    EXPECT_EQ(plain->getParent(), layout);
    EXPECT_EQ(other->getParent(), nullptr);
}

TEST_F(LayoutTableTest, RemovingTakesTheNodeOffAndAMissingKeyChangesNothing)
{
    TGLayerJson2x* layout = twoSprites();
    layout->removeSubNode("nothing");
    EXPECT_EQ(layout->getSubNodeCount(), 3);
    const size_t children = layout->getChildrenCount();
    layout->removeSubNode("star");
    EXPECT_EQ(layout->getSubNodeCount(), 2);
    // The node leaves the table and the child list together. Only one direct child goes, as the
    // second star sits inside the panel.
    EXPECT_EQ(layout->getChildrenCount(), children - 1);
    // The second "star" is found now.
    ASSERT_NE(layout->getSubSprite("star"), nullptr);
    EXPECT_EQ(layout->getSubSprite("star")->getSpriteFileName(), "test/blue.png");
}

TEST_F(LayoutTableTest, SetSubNodeReplacesTheEntryOrAppends)
{
    TGLayerJson2x* layout = twoSprites();
    engine::Node* node = engine::Node::create();
    layout->setSubNode("star", node);
    EXPECT_EQ(layout->getSubNode("star"), node);
    EXPECT_EQ(layout->getSubNodeCount(), 3);
    // A new key is appended even though the node is already listed under "star". The reverse
    // lookup then returns the earlier of its two keys.
    layout->setSubNode("fresh", node);
    EXPECT_EQ(layout->getSubNodeCount(), 4);
    EXPECT_EQ(*layout->getSubKeyByNode(node), "star");
}

TEST_F(LayoutTableTest, SetSubNodeOnClickSetsTheToolkitNodesTouch)
{
    TGLayerJson2x* layout = twoSprites();
    // The final false is the swallow setting, checked below. The node comes back as a TGBase, so a
    // caller can go on setting it up.
    TGBase* base = layout->setSubNodeOnClick("star", [](engine::Node*, TGTouchEvent*) {}, 0, 5, false);
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(base->isClickAble());
    EXPECT_FALSE(base->isTouchSwallowsTouches());
    // A missing key gives null and sets nothing, so the result has to be checked before it is
    // used.
    EXPECT_EQ(layout->setSubNodeOnClick("nothing", {}, -1, 0, true), nullptr);
}

} // namespace
