// The format-2 reader: node kinds, the general and kind keys with their defaults, the
// two-decimal cut, the skew rule, labels, scroll layers and damaged files.

#include "LayoutFixture.h"

#include <cmath>

#include "engine/media/Label.h"
#include "engine/scene/TileMap.h"
#include "game/toolkit/TGButton.h"
#include "game/toolkit/TGScrollLayer.h"
#include "game/toolkit/TGSkeletonAnimation.h"
#include "game/toolkit/TGSprite.h"
#include "game/toolkit/TGVScrollLayer.h"

using layouttest::layoutText;

namespace {

// The fixture adds nothing to its base; it exists so that these tests share one suite name.
class Layout2xReaderTest : public layouttest::LayoutTest {};

// Builds the JSON text of one sprite object. The name and the extra keys go in as raw text, so
// extra must hold complete key and value pairs without a leading comma. Despite the function's
// name, a position is present only when extra carries one.
std::string spriteAt(const std::string& name, const std::string& extra)
{
    // The separating comma is written only when extra has text, since a trailing comma before the
    // closing brace would not be valid JSON.
    return R"({"Name": ")" + name + R"(", "ctype": "SpriteObjectData", "FileData": {"Path": "test/red.png"})" +
           (extra.empty() ? "" : ", " + extra) + "}";
}

// When the two skews are less than 0.25 degrees apart, the Y skew takes the value of the X skew;
// otherwise both stay as written.
TEST_F(Layout2xReaderTest, SkewsCloserThanAQuarterDegreeBecomeOne)
{
    struct Case {
        float x, y, wantX, wantY;
    };
    // 10 and 10.2 differ by 0.2, so both become 10, while 10 and 10.3 differ by 0.3 and are kept.
    // The third row swaps the values to show that X wins, giving 10.2 twice. The last row has a
    // gap of 0.24 and checks that negative angles compare by distance.
    const Case cases[] = {{10.0f, 10.2f, 10.0f, 10.0f}, {10.0f, 10.3f, 10.0f, 10.3f}, {10.2f, 10.0f, 10.2f, 10.2f},
                          {-5.0f, -5.24f, -5.0f, -5.0f}};
    for (const Case& c : cases) {
        char keys[128];
        // %g prints six significant digits, so -5.24f reaches the file as -5.24 and not as the
        // longer decimal that the float really holds.
        std::snprintf(keys, sizeof keys, R"("RotationSkewX": %g, "RotationSkewY": %g)", c.x, c.y);
        TGLayerJson2x* layout = build(layoutText(spriteAt("s", keys)));
        engine::Node* node = layout->getSubNode("s");
        ASSERT_NE(node, nullptr);
        EXPECT_FLOAT_EQ(node->getRotationSkewX(), c.wantX) << keys;
        EXPECT_FLOAT_EQ(node->getRotationSkewY(), c.wantY) << keys;
    }
}

// Positions lose their digits after the second decimal instead of being rounded: 12.347 becomes
// 12.34, and -12.347 becomes -12.34, not -12.35.
TEST_F(Layout2xReaderTest, PositionsAreCutToTwoDecimalsTowardsZero)
{
    struct Case {
        const char* text;
        float want;
    };
    // 0.29 guards against a bare multiply and truncate: in double arithmetic 0.29 * 100 comes out
    // just under 29, which would cut to 0.28. 1e40 is beyond the range of a float and is expected
    // to give 0.
    const Case cases[] = {{"12.347", 12.34f}, {"-0.005", 0.0f}, {"-12.347", -12.34f}, {"0.29", 0.29f},
                          {"100", 100.0f}, {"1e40", 0.0f}};
    for (const Case& c : cases) {
        // The number is spliced in as text so that the reader gets exactly these characters; a
        // float variable could not carry 1e40 to it.
        const std::string keys = std::string(R"("Position": {"X": )") + c.text + R"(, "Y": 1})";
        TGLayerJson2x* layout = build(layoutText(spriteAt("s", keys)));
        const float x = layout->getSubNode("s")->getPositionX();
        EXPECT_FLOAT_EQ(x, c.want) << c.text;
        // EXPECT_FLOAT_EQ treats -0 and 0 as equal, so the sign bit needs its own check. The row
        // with -0.005 is the one that could leave a negative zero after the cut.
        EXPECT_FALSE(std::signbit(x) && x == 0.0f) << c.text << " gave -0";
    }
}

TEST_F(Layout2xReaderTest, GeneralKeysTakeTheirDefaults)
{
    // The sprite has only its name and kind, so the values checked on it are defaults. It also
    // shows that a sprite without a FileData key still gets a node.
    TGLayerJson2x* layout = build(layoutText(R"({"Name": "s", "ctype": "SpriteObjectData"},
        {"Name": "plain", "ctype": "TextObjectData", "ActionTag": 42})"));
    engine::Node* s = layout->getSubNode("s");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTag(), -1);
    EXPECT_EQ(s->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(s->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(s->getScaleY(), 1.0f);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->getOpacity(), 255);
    EXPECT_EQ(s->getColor(), engine::Color3B::WHITE);
    EXPECT_TRUE(s->isCascadeColorEnabled());
    EXPECT_TRUE(s->isCascadeOpacityEnabled());
    EXPECT_EQ(TGBase::convertToTGBase(s)->getAnimationActionTag(), 0);
    // A plain engine node keeps its timeline key as its user data.
    EXPECT_EQ(reinterpret_cast<intptr_t>(layout->getSubNode("plain")->getUserData()), 42);
}

// Only children that become nodes use up a step: the unknown kind between a and b is passed over,
// so b gets 20 and not 30.
TEST_F(Layout2xReaderTest, ChildrenTakeZOrdersInStepsOfTenAndSaveTheirProperties)
{
    TGLayerJson2x* layout = build(layoutText(spriteAt("a", R"("Position": {"X": 5, "Y": 6})") + "," +
                                             R"({"ctype": "NoSuchObjectData", "Name": "skipped"},)" +
                                             spriteAt("b", "")));
    EXPECT_EQ(layout->getSubNode("a")->getLocalZOrder(), 10);
    EXPECT_EQ(layout->getSubNode("b")->getLocalZOrder(), 20);
    EXPECT_EQ(layout->getSubNode("skipped"), nullptr);
    // The position from the file is also recorded as the saved one during the build, without a
    // separate call from the test.
    EXPECT_EQ(TGBase::convertToTGBase(layout->getSubNode("a"))->getSavedPosition(), engine::Vec2(5, 6));
}

// The two flags differ. EditorOnly drops the sprite with its whole subtree, while LayoutOnly keeps
// a node to hold the children.
TEST_F(Layout2xReaderTest, EditorOnlySpritesMakeNoNodeAndTheirChildrenAreNotRead)
{
    TGLayerJson2x* layout = build(layoutText(R"(
        {"Name": "guide", "ctype": "SpriteObjectData", "EditorOnly": true,
         "Children": [{"Name": "inner", "ctype": "SpriteObjectData"}]},
        {"Name": "holder", "ctype": "KVSpriteObjectData", "LayoutOnly": true,
         "Children": [{"Name": "kept", "ctype": "SpriteObjectData"}]})"));
    EXPECT_EQ(layout->getSubNode("guide"), nullptr);
    EXPECT_EQ(layout->getSubNode("inner"), nullptr);
    // The count covers the named nodes at every depth, not just direct children: holder and the
    // nested kept make 2.
    EXPECT_EQ(layout->getSubNodeCount(), 2);
    engine::Node* holder = layout->getSubNode("holder");
    ASSERT_NE(holder, nullptr);
    // A LayoutOnly holder is a plain engine node, so code that converts a parent to TGBase has to
    // expect null here.
    EXPECT_EQ(TGBase::convertToTGBase(holder), nullptr);
    ASSERT_NE(layout->getSubNode("kept"), nullptr);
    EXPECT_EQ(layout->getSubNode("kept")->getParent(), holder);
}

// A missing key and a key that names a side are separate cases, so one cannot stand in for the
// other.
TEST_F(Layout2xReaderTest, LabelAlignmentsFollowTheirKeys)
{
    struct Case {
        const char* keys;
        engine::TextHAlignment h;
        engine::TextVAlignment v;
    };
    using H = engine::TextHAlignment;
    using V = engine::TextVAlignment;
    // With no keys the label is Left and Top, yet an explicit HT_Left gives Right and an explicit
    // VT_Top gives Bottom. The last row sets one key only and shows that each axis is settled
    // independently: Right from the key, Top from the default.
    const Case cases[] = {
        {"", H::Left, V::Top},
        {R"(, "HorizontalAlignmentType": "HT_Center", "VerticalAlignmentType": "VT_Center")", H::Center, V::Center},
        {R"(, "HorizontalAlignmentType": "HT_Left", "VerticalAlignmentType": "VT_Top")", H::Right, V::Bottom},
        {R"(, "HorizontalAlignmentType": "HT_Right")", H::Right, V::Top},
    };
    for (const Case& c : cases) {
        // Unlike the extra argument of spriteAt, these keys bring their own leading comma, so they
        // are appended directly before the closing brace.
        TGLayerJson2x* layout = build(layoutText(std::string(R"({"Name": "t", "ctype": "TextObjectData",
            "LabelText": "Hello", "CColor": {"R": 10, "G": 20, "B": 30})") + c.keys + "}"));
        engine::Label* label = layout->getSubLabel("t");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getHorizontalAlignment(), c.h) << c.keys;
        EXPECT_EQ(label->getVerticalAlignment(), c.v) << c.keys;
        EXPECT_EQ(label->getString(), "Hello");
        // The colour is the text's; the node stays white.
        EXPECT_EQ(label->getTextColor(), engine::Color4B(10, 20, 30, 255));
        EXPECT_EQ(label->getColor(), engine::Color3B::WHITE);
        // The text has no font size key, so 14 is the default.
        EXPECT_FLOAT_EQ(label->getSystemFontSize(), 14.0f);
    }
}

TEST_F(Layout2xReaderTest, ButtonsTakeTheirPicturesTitleAndState)
{
    TGLayerJson2x* layout = build(layoutText(R"({"Name": "go", "ctype": "ButtonObjectData",
        "NormalFileData": {"Path": "test/red.png"}, "PressedFileData": {"Path": "test/blue.png"},
        "DisabledFileData": {"Path": "test/blue.png"}, "ButtonText": "Go", "FontSize": 20,
        "DisplayState": false, "CallBackName": "onGo"})"));
    TGButton* button = layout->getSubButton("go");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getNormalFileName(), "test/red.png");
    EXPECT_EQ(button->getSelectedSpriteFile(), "test/blue.png");
    EXPECT_EQ(button->getDisabledSpriteFile(), "test/blue.png");
    ASSERT_NE(button->getTitleControl(), nullptr);
    EXPECT_EQ(button->getTitleControl()->getString(), "Go");
    // DisplayState sets the enabled flag. The click area checked below is set up even though the
    // button is disabled.
    EXPECT_FALSE(button->isEnabled());
    // A callback name makes the whole content a swallowing click area.
    EXPECT_TRUE(button->isTouchSwallowsTouches());
    EXPECT_TRUE(button->hasCustomizeTouchRect());
    EXPECT_EQ(button->getCustomizeTouchRect().size, button->getContentSize());
}

TEST_F(Layout2xReaderTest, LayersGetTheirBackgroundsInTheProtectedNode)
{
    // The first panel gives an anchor point and the second does not. That alone decides the
    // expectations on isIgnoreAnchorPointForPosition: a given anchor is honoured, a missing one
    // leaves it ignored.
    TGLayerJson2x* layout = build(layoutText(R"(
        {"Name": "solid", "ctype": "PanelObjectData", "Size": {"X": 100, "Y": 50}, "ComboBoxIndex": 1,
         "SingleColor": {"R": 200, "G": 0, "B": 0}, "BackColorAlpha": 100, "ClipAble": true,
         "AnchorPoint": {"ScaleX": 0.5, "ScaleY": 0.5}},
        {"Name": "picture", "ctype": "PanelObjectData", "Size": {"X": 80, "Y": 40},
         "FileData": {"Path": "test/blue.png"}})"));
    TGLayer* solid = layout->getSubLayer("solid");
    ASSERT_NE(solid, nullptr);
    EXPECT_FALSE(solid->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(solid->isClipAreaEnabled());
    EXPECT_EQ(solid->getClipArea().size, engine::Size(100, 50));
    // The background is reached through the protected node and its tag, apart from the children
    // that the file lists.
    engine::Node* colour = solid->getProtectedNode()->getChildByTag(TGLayerJson2x::kBackgroundTag);
    ASSERT_NE(colour, nullptr);
    // BackColorAlpha goes to the background node, which sits at the middle of the panel: half of
    // 100 by 50 is (50, 25).
    EXPECT_EQ(colour->getOpacity(), 100);
    EXPECT_EQ(colour->getPosition(), engine::Vec2(50, 25));
    TGLayer* picture = layout->getSubLayer("picture");
    EXPECT_TRUE(picture->isIgnoreAnchorPointForPosition());
    EXPECT_NE(picture->getProtectedNode()->getChildByTag(TGLayerJson2x::kBackgroundTag), nullptr);
}

TEST_F(Layout2xReaderTest, ScrollViewsTurnTheirChildrenIntoItems)
{
    // The scroll view names its direction with ScrollDirectionType, the page view and the list
    // with DirectionType.
    TGLayerJson2x* layout = build(layoutText(R"(
        {"Name": "strip", "ctype": "ScrollViewObjectData", "ScrollDirectionType": "Horizontal",
         "Size": {"X": 200, "Y": 60}, "Children": [)" +
                                             spriteAt("one", R"("Position": {"X": 10, "Y": 10})") + "," +
                                             spriteAt("two", R"("Position": {"X": 60, "Y": 10})") + R"(]},
        {"Name": "pages", "ctype": "PageViewObjectData", "DirectionType": "Vertical", "Size": {"X": 100, "Y": 100}},
        {"Name": "list", "ctype": "ListViewObjectData", "DirectionType": "Vertical", "Size": {"X": 100, "Y": 100},
         "Children": [)" + spriteAt("top", R"("Position": {"X": 0, "Y": 95})") + "," +
                                             spriteAt("below", R"("Position": {"X": 0, "Y": 50})") + "]}"));
    TGScrollLayer* strip = layout->getSubScrollLayer("strip");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isHScrollbox());
    EXPECT_EQ(strip->getItemCount(), 2);
    TGScrollLayer* pages = layout->getSubScrollLayer("pages");
    ASSERT_NE(pages, nullptr);
    EXPECT_FALSE(pages->isHScrollbox());
    EXPECT_TRUE(pages->isPageViewMode());
    // The list's first child stuck out 5 points above the top (95 + 10): all move down by 5.
    EXPECT_FLOAT_EQ(layout->getSubNode("top")->getPositionY(), 90.0f);
    // The same shift applies to the child that did fit, 50 - 5 = 45, so the spacing between the
    // items is kept.
    EXPECT_FLOAT_EQ(layout->getSubNode("below")->getPositionY(), 45.0f);
    // The saved position must follow the shift; if it kept 95, restoring it would push the item
    // above the top again.
    EXPECT_FLOAT_EQ(TGBase::convertToTGBase(layout->getSubNode("top"))->getSavedPosition().y, 90.0f);
}

TEST_F(Layout2xReaderTest, NestedLayoutsAreReadAndAFileThatIncludesItselfEnds)
{
    // Nested files are opened while the outer layout is being built, so they have to be on disk
    // before build is called.
    writeFile("inner.json", layoutText(spriteAt("innerStar", "")));
    writeFile("self.json", layoutText(R"({"Name": "me", "ctype": "ProjectNodeObjectData",
        "FileData": {"Path": "self.json"}})"));
    TGLayerJson2x* outer = build(layoutText(R"({"Name": "nested", "ctype": "ProjectNodeObjectData",
        "FileData": {"Path": "inner.json"}, "ActionTag": 9})"));
    TGLayerJson* nested = outer->getSubLayerJson("nested");
    ASSERT_NE(nested, nullptr);
    EXPECT_NE(nested->getSubSprite("innerStar"), nullptr);
    EXPECT_EQ(nested->getJsonFileName(), "inner.json");
    // Names stay local to the layout that read them: the outer one finds nested, and innerStar
    // only through it.
    EXPECT_EQ(outer->getSubNode("innerStar"), nullptr);

    TGLayerJson2x* self = buildFile("self.json");
    ASSERT_NE(self, nullptr);
    int depth = 0;
    // Each layout holds the next under the name me, and the walk stops at the first one without
    // such a child. The outermost file is not itself a nesting, hence kMaxNesting + 1 layouts.
    for (TGLayerJson* l = self; l; l = l->getSubLayerJson("me"))
        ++depth;
    EXPECT_EQ(depth, TGLayerJson2x::kMaxNesting + 1);
}

TEST_F(Layout2xReaderTest, TileMapsComeFromTheirMapFiles)
{
    writeFile("tiny.tmx", R"(<?xml version="1.0"?>
<map orientation="orthogonal" width="3" height="2" tilewidth="8" tileheight="8">
 <layer name="ground" width="3" height="2"><data encoding="csv">1,0,2,
0,3,0</data></layer>
</map>)");
    TGLayerJson2x* layout = build(layoutText(R"({"Name": "map", "ctype": "GameMapObjectData",
        "FileData": {"Path": "tiny.tmx"}, "Position": {"X": 4, "Y": 4}})"));
    engine::TileMap* map = layout->getSubTMXTiledMap("map");
    ASSERT_NE(map, nullptr);
    // 3 by 2 tiles of 8 points each make 24 by 16.
    EXPECT_EQ(map->getContentSize(), engine::Size(24, 16));
    ASSERT_NE(map->getLayer("ground"), nullptr);
    // Columns and rows count from 0 and the rows from the top, so (1, 1) is the middle value of
    // the second line of data, which is 3. The tile numbers are readable although the map declares
    // no tileset.
    EXPECT_EQ(map->getLayer("ground")->getTileGIDAt(1, 1), 3u);
}

// Whatever the input, the build must return a layout and not null; unusable values are dropped and
// no timeline is made from them.
TEST_F(Layout2xReaderTest, DamagedFilesGiveAnEmptyLayoutOrDefaults)
{
    // The rows go from text that is no JSON, through arrays nested 5000 deep that would strain a
    // recursive parser, to valid JSON with the wrong type at various levels. The last row adds
    // numbers far outside the integer range and a broken timeline.
    const std::string cases[] = {
        "",
        "not json",
        std::string(5000, '[') + std::string(5000, ']'),
        R"({"Content": 5})",
        R"({"Content": {"Content": {"ObjectData": {"Children": {"ctype": 3}}}}})",
        layoutText(R"({"Name": 5, "ctype": "SpriteObjectData", "Position": "far", "Scale": [1, 2],
            "Children": "none", "Alpha": 1e30, "Tag": -1e30})",
                   R"({"Duration": "long", "Timelines": 7})"),
    };
    for (const std::string& text : cases) {
        TGLayerJson2x* layout = build(text);
        // The message is cut to 80 characters because the nested array case is 10000 characters
        // long.
        ASSERT_NE(layout, nullptr) << text.substr(0, 80);
        EXPECT_EQ(layout->getActionTimeline(), nullptr);
    }
    // A missing file is an empty layout too.
    TGLayerJson2x* missing = buildFile("no/such/file.json");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getSubNodeCount(), 0);
}

TEST_F(Layout2xReaderTest, PreloadScanListsExistingPicturesAndSkipsEditorOnlyNodes)
{
    // One letter is enough as content, because the scan looks at whether a picture exists and does
    // not decode it.
    writeFile("p1.png", "x");
    writeFile("p2.png", "x");
    writeFile("p3.png", "x");
    // The atlas names its page picture on the line before the size, and that is how page.png gets
    // into the list.
    writeFile("s.atlas", "\npage.png\nsize: 4,4\nformat: RGBA8888\nregion\n  xy: 0, 0\n");
    writeFile("page.png", "x");
    const std::string text = layoutText(R"(
        {"ctype": "SpriteObjectData", "FileData": {"Path": "p1.png"}},
        {"ctype": "SpriteObjectData", "EditorOnly": true, "FileData": {"Path": "p2.png"}},
        {"ctype": "ButtonObjectData", "NormalFileData": {"Path": "p2.png"}, "PressedFileData": {"Path": "gone.png"}},
        {"ctype": "KVSpineObjectData", "JsonFile": {"Path": "s.json"}},
        {"ctype": "ProjectNodeObjectData", "FileData": {"Path": "inner.json"}})",
                                        R"({"Duration": 10, "Timelines": [{"ActionTag": 1, "Property": "FileData",
            "Frames": [{"FrameIndex": 0, "TextureFile": {"Type": "Normal", "Path": "p3.png"}}]}]})");
    const std::unique_ptr<JsonTree> tree = tgjson::parse(text, "test");
    ASSERT_NE(tree, nullptr);
    TGLayoutPreloadList list;
    // The scan works on the parsed tree alone; no layout or node is built for it.
    TGLayerJson2x::parseJsonPreloadRoot(tree->root(), list);
    // Pictures come in the order of the nodes, with those used by timeline frames last. gone.png
    // is left out because no such file exists.
    EXPECT_EQ(list.pictures, (std::vector<std::string>{"p1.png", "p2.png", "page.png", "p3.png"}));
    ASSERT_EQ(list.skeletons.size(), 1u);
    // The atlas name is derived from the skeleton's by swapping the extension. s.json is listed
    // although this test never writes it, so the existence check on pictures does not apply here.
    EXPECT_EQ(list.skeletons[0], std::make_pair(std::string("s.json"), std::string("s.atlas")));
    EXPECT_EQ(list.layouts, std::vector<std::string>{"inner.json"});
}

} // namespace

namespace {

TEST_F(Layout2xReaderTest, SkeletonNodesShareCachedDataAndPlayTheirAnimation)
{
    // The fragment has neither braces nor outer commas, so each node's text below must supply its
    // own separators.
    const std::string snowman = R"("JsonFile": {"Path": "skeleton/testbed/snowman.json"}, "Animation": "idle")";
    TGLayerJson2x* layout = build(layoutText(R"({"Name": "one", "ctype": "KVSpineObjectData", )" + snowman +
                                             R"(}, {"Name": "two", "ctype": "KVSpineObjectData", "Loop": false, )" +
                                             snowman + R"(}, {"Name": "guide", "ctype": "KVSpineObjectData",
        "EditorOnly": true, )" + snowman + R"(}, {"Name": "lost", "ctype": "KVSpineObjectData",
        "JsonFile": {"Path": "no/such.json"}})"));
    TGSkeletonAnimation* one = layout->getSubSkeleton("one");
    TGSkeletonAnimation* two = layout->getSubSkeleton("two");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    // This compares pointers: both nodes must use the very same data object, not two equal copies.
    EXPECT_EQ(one->getSkeletonData(), two->getSkeletonData());
    EXPECT_EQ(one->getAnimationName(), "idle");
    // The first node has no Loop key, so looping is the default; only the second turns it off.
    EXPECT_TRUE(one->isAnimationLoop());
    EXPECT_FALSE(two->isAnimationLoop());
    EXPECT_EQ(layout->getSubNode("guide"), nullptr);
    // A skeleton whose file cannot be found gives no node at all, so callers must be ready for
    // null.
    EXPECT_EQ(layout->getSubNode("lost"), nullptr);
    // The typed lookups check the kind as well as the name, so a skeleton is not returned as a
    // sprite.
    EXPECT_EQ(layout->getSubSprite("one"), nullptr);
}

} // namespace
