// The format-1 reader: positions from the parent's anchor, kinds and their option defaults,
// sprite-sheet mode, list views, named animations with their easings, and the factory's
// choice of reader.

#include "LayoutFixture.h"

#include <fstream>

#include "engine/actions/ActionManager.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/ComposedActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Image.h"
#include "engine/platform/Files.h"
#include "engine/render/TextureCache.h"
#include "engine/media/Label.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/layout/TGLayerJson1x.h"
#include "game/toolkit/TGButton.h"
#include "game/toolkit/TGHScrollLayer.h"
#include "game/toolkit/TGLayer.h"
#include "game/toolkit/TGSkeletonAnimation.h"
#include "game/toolkit/TGSprite.h"
#include "game/toolkit/TGVScrollLayer.h"

namespace {

// A widget: classname, options (JSON members without braces) and children (JSON array items).
std::string widget(const std::string& classname, const std::string& options, const std::string& children = "")
{
    // The parts are joined as text without any escaping, so the options must already be valid JSON
    // members and several children must carry their own commas. widget("Panel", R"("name": "a")")
    // gives a panel without children.
    return R"({"classname": ")" + classname + R"(", "options": {)" + options + R"(}, "children": [)" + children + "]}";
}

// A whole file with a 768 x 1363 root panel anchored at its corner.
std::string file1x(const std::string& children, const std::string& extra = "")
{
    // The root's anchor of 0, 0 matters to the tests: children count from the parent's anchor, so
    // widgets directly under the root keep the numbers they were given. The extra text holds more
    // top-level members, such as "textures" or "animation", and gets its comma here when it is not
    // empty.
    return R"({"widgetTree": )" +
           widget("Panel", R"("name": "root", "width": 768, "height": 1363, "anchorPointX": 0, "anchorPointY": 0)",
                  children) +
           (extra.empty() ? "" : ", " + extra) + "}";
}

// Holds the layouts of a test outside any scene. keep() takes a reference and enters the layout,
// and TearDown() undoes both in reverse, so each layout must pass through keep() once and no more.
class Layout1xReaderTest : public layouttest::LayoutTest {
protected:
    void TearDown() override
    {
        // Leaving and cleaning up come before the release, because the release may destroy the
        // layout.
        for (TGLayerJson* layout : _layouts) {
            layout->onExit();
            layout->cleanup();
            layout->release();
        }
        // The pointers may dangle after the releases, and the list is emptied before the base
        // class tears down the rest.
        _layouts.clear();
        LayoutTest::TearDown();
    }
    template <typename T>
    T* keep(T* layout)
    {
        // Null is passed through untouched, so the test can assert on it and TearDown() never
        // meets it in the list.
        if (layout) {
            // The reference keeps the layout alive however the autorelease pool is drained while
            // the test steps frames.
            layout->retain();
            // No scene holds the layout, so it is entered by hand, as it would be when a scene
            // shows it.
            layout->onEnter();
            _layouts.push_back(layout);
        }
        return layout;
    }
    TGLayerJson1x* build1x(const std::string& text, const std::string& fileName = "test.json")
    {
        // The text is given directly and no file is read; the name is just passed along with it.
        return keep(TGLayerJson1x::createWithJsonText(text, fileName));
    }

private:
    // One reference is held for each entry and given back in TearDown().
    std::vector<TGLayerJson*> _layouts;
};

TEST_F(Layout1xReaderTest, ChildPositionsCountFromTheParentsAnchor)
{
    // No x or y is given, so the child stands at 0, 0 in the file's terms, on its parent's anchor.
    const std::string child = widget("Panel", R"("name": "child", "width": 10, "height": 10)");
    TGLayerJson1x* layout = build1x(file1x(widget(
        "Panel", R"("name": "panel", "width": 200, "height": 100, "x": 300, "y": 400, "anchorPointX": 0.5, "anchorPointY": 0.5)",
        child + "," + widget("Panel", R"("name": "corner", "x": -100, "y": -50)"))));
    ASSERT_NE(layout, nullptr);
    engine::Node* panel = layout->getSubNode("panel");
    engine::Node* inner = layout->getSubNode("child");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getParent(), panel);
    // The panel's anchor lies at 200 x 0.5 = 100 and 100 x 0.5 = 50 from its lower left corner. A
    // child at 0, 0 gets that point as its node position.
    EXPECT_FLOAT_EQ(inner->getPositionX(), 100.0f);
    EXPECT_FLOAT_EQ(inner->getPositionY(), 50.0f);
    // -100 + 100 and -50 + 50: in the file's terms the panel's corner lies at minus the anchor
    // point.
    EXPECT_FLOAT_EQ(layout->getSubNode("corner")->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(layout->getSubNode("corner")->getPositionY(), 0.0f);
    // The root is anchored at its corner, so the panel keeps its own numbers.
    EXPECT_FLOAT_EQ(panel->getPositionX(), 300.0f);
    // Under the root the shift is 768 x 0 and 1363 x 0, so nothing is added.
    EXPECT_FLOAT_EQ(panel->getPositionY(), 400.0f);
    // The panel is placed by its middle: its left edge in the layout is at 200.
    EXPECT_FLOAT_EQ(panel->convertToWorldSpace(engine::Vec2()).x - layout->convertToWorldSpace(engine::Vec2()).x,
                    200.0f);
}

TEST_F(Layout1xReaderTest, KindsAndTheDefaultsOfTheirOptions)
{
    // "img" leaves out nearly all options and shows the defaults, while "tinted" sets them to
    // values that differ from those defaults. The last two widgets are ones that the reader has to
    // skip.
    TGLayerJson1x* layout = build1x(file1x(
        widget("ImageView", R"("name": "img", "fileNameData": {"path": "test/red.png"})") + "," +
        widget("ImageView", R"("name": "tinted", "fileNameData": {"path": "test/red.png"}, "colorR": 10, "colorG": 20,
                "colorB": 30, "opacity": 128, "flipX": true, "ignoreSize": false, "width": 50, "height": 40,
                "scaleX": 2, "rotation": 15, "tag": 7, "visible": false, "ZOrder": 3)") + "," +
        widget("Label", R"("name": "label", "text": "Hello", "fontSize": 24, "areaWidth": 100, "areaHeight": 0)") + "," +
        widget("Mystery", R"("name": "mystery")", widget("ImageView", R"("name": "underMystery")")) + "," +
        widget("KVSpineView", R"("name": "noFiles", "customProperty": "{\"JsonFile\": \"a.json\"}")")));
    ASSERT_NE(layout, nullptr);
    auto* img = dynamic_cast<TGSprite*>(layout->getSubNode("img"));
    ASSERT_NE(img, nullptr);
    // Without a size in the options the sprite has the size of its picture, which is 20 wide.
    EXPECT_FLOAT_EQ(img->getContentSize().width, 20.0f);
    EXPECT_EQ(img->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(img->getOpacity(), 255);
    EXPECT_TRUE(img->isVisible());
    EXPECT_EQ(img->getName(), "img");

    auto* tinted = dynamic_cast<TGSprite*>(layout->getSubNode("tinted"));
    ASSERT_NE(tinted, nullptr);
    EXPECT_EQ(tinted->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(tinted->getOpacity(), 128);
    EXPECT_TRUE(tinted->isFlippedX());
    // "ignoreSize": false makes the width in the file count instead of the picture's 20. The scale
    // of 2 is kept apart and does not enter the content size.
    EXPECT_FLOAT_EQ(tinted->getContentSize().width, 50.0f);
    EXPECT_FLOAT_EQ(tinted->getScaleX(), 2.0f);
    // The file sets scaleX alone, so the other axis stays at one.
    EXPECT_FLOAT_EQ(tinted->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(tinted->getRotation(), 15.0f);
    EXPECT_EQ(tinted->getTag(), 7);
    EXPECT_FALSE(tinted->isVisible());
    EXPECT_EQ(tinted->getLocalZOrder(), 3);

    auto* label = layout->getSubLabel("label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Hello");
    // No alignment is given, so this is the default across; the default down is checked with the
    // "plain" label further on.
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Center);
    // Both area sides must be given.
    EXPECT_FLOAT_EQ(label->getDimensions().width, 0.0f);

    // Unknown kinds and skeletons without both files are skipped with what they hold.
    EXPECT_EQ(layout->getSubNode("mystery"), nullptr);
    EXPECT_EQ(layout->getSubNode("underMystery"), nullptr);
    EXPECT_EQ(layout->getSubNode("noFiles"), nullptr);
    // "img", "tinted" and "label": the root panel is not counted, nor is anything that was
    // skipped.
    EXPECT_EQ(layout->getSubNodeCount(), 3);
}

TEST_F(Layout1xReaderTest, ScrollKindsTakeTheirDirectionPageModeAndClip)
{
    // The options are appended after the name and the size, hence the leading comma in those that
    // are not empty.
    const struct {
        const char* classname;
        const char* options;
        // The direction and the page mode are independent: a page view can be vertical, and a list
        // is never paged.
        bool horizontal, pageView, clip;
    } cases[] = {
        {"ScrollView", "", true, false, false}, // "direction" 2 by default
        {"ScrollView", R"(, "direction": 1, "editorClipAble": true)", false, false, true},
        {"ListView", R"(, "direction": 2)", true, false, false},
        {"ListView", R"(, "direction": 0)", true, false, false}, // only 1 is vertical
        {"PageView", R"(, "direction": 1, "editorClipAble": true)", false, true, true},
        {"PageView", "", true, true, false},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, since the same checks run for each of them.
        SCOPED_TRACE(std::string(c.classname) + c.options);
        TGLayerJson1x* layout = build1x(file1x(widget(
            c.classname, std::string(R"("name": "s", "width": 120, "height": 80)") + c.options,
            widget("Panel", R"("name": "a", "width": 40, "height": 40)") + "," +
                widget("Panel", R"("name": "b", "width": 40, "height": 40)"))));
        ASSERT_NE(layout, nullptr);
        auto* scroll = dynamic_cast<TGScrollLayer*>(layout->getSubNode("s"));
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(scroll->isHScrollbox(), c.horizontal);
        // The direction also decides the class that is built, so the flag and the type must agree.
        EXPECT_EQ(dynamic_cast<TGHScrollLayer*>(scroll) != nullptr, c.horizontal);
        EXPECT_EQ(scroll->isPageViewMode(), c.pageView);
        EXPECT_EQ(scroll->isClipAreaEnabled(), c.clip);
        // Scroll kinds take their width and height without "ignoreSize": false, unlike an image
        // view.
        EXPECT_EQ(scroll->getContentSize(), engine::Size(120, 80));
        EXPECT_EQ(scroll->getName(), "s");
        // The children became the layer's items.
        EXPECT_EQ(scroll->getItemCount(), 2);
    }
}

TEST_F(Layout1xReaderTest, PanelsLabelsTitlesAndBitmapFontsReadTheirOptions)
{
    // The widgets come in pairs, one with an option and one without: "clipped" and "open", "sized"
    // and "plain", "titled" and "untitled".
    TGLayerJson1x* layout = build1x(file1x(
        widget("Panel", R"("name": "clipped", "width": 60, "height": 30, "clipAble": true)") + "," +
        widget("Panel", R"("name": "open", "width": 60, "height": 30)") + "," +
        widget("Label", R"("name": "sized", "text": "Hi", "areaWidth": 120, "areaHeight": 40, "hAlignment": 2,
                "vAlignment": 0, "fontName": "fonts/DejaVuSans.ttf", "fontSize": 30, "colorR": 200, "colorG": 0,
                "colorB": 0)") + "," +
        widget("Label", R"("name": "plain")") + "," +
        widget("Button", R"("name": "titled", "normalData": {"path": "test/red.png"}, "text": "Go",
                "fontName": "fonts/DejaVuSans.ttf")") + "," +
        widget("Button", R"("name": "untitled", "normalData": {"path": "test/red.png"}, "text": "Go")") + "," +
        widget("LabelBMFont", R"("name": "digits", "fileNameData": {"path": "layout/digits.fnt"}, "text": "42",
                "ignoreSize": false, "width": 90, "height": 30, "opacity": 100)")));
    ASSERT_NE(layout, nullptr);

    auto* clipped = dynamic_cast<TGLayer*>(layout->getSubNode("clipped"));
    ASSERT_NE(clipped, nullptr);
    EXPECT_TRUE(clipped->isClipAreaEnabled());
    // The clip rectangle is the panel's own size counted from its corner, in the panel's own space
    // and not its parent's. It therefore moves along with the panel.
    EXPECT_EQ(clipped->getClipArea(), engine::Rect(0, 0, 60, 30));
    EXPECT_FALSE(clipped->isClipAreaInParentSpace());
    EXPECT_FALSE(dynamic_cast<TGLayer*>(layout->getSubNode("open"))->isClipAreaEnabled());

    engine::Label* sized = layout->getSubLabel("sized");
    ASSERT_NE(sized, nullptr);
    // Both sides of the area are above zero here, so they are taken. A label with a height of 0
    // gets no dimensions at all, as the test of the defaults shows.
    EXPECT_EQ(sized->getDimensions(), engine::Size(120, 40));
    // "hAlignment" 2 is right, and "vAlignment" 0 below is top.
    EXPECT_EQ(sized->getHorizontalAlignment(), engine::TextHAlignment::Right);
    EXPECT_EQ(sized->getVerticalAlignment(), engine::TextVAlignment::Top);
    EXPECT_EQ(sized->getTTFConfig().fontFilePath, "fonts/DejaVuSans.ttf");
    EXPECT_FLOAT_EQ(sized->getTTFConfig().fontSize, 30.0f);
    engine::Label* plain = layout->getSubLabel("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getVerticalAlignment(), engine::TextVAlignment::Center);
    EXPECT_FLOAT_EQ(plain->getSystemFontSize(), 20.0f); // no font of its own: the system font
    EXPECT_EQ(plain->getString(), "");

    // A title needs both its text and its font; its size is 20 and its colour white unless given.
    TGButton* titled = layout->getSubButton("titled");
    ASSERT_NE(titled, nullptr);
    ASSERT_NE(titled->getTitleControl(), nullptr);
    // The title is a label of its own inside the button, built because both "text" and "fontName"
    // are there.
    EXPECT_EQ(titled->getTitleControl()->getString(), "Go");
    EXPECT_FLOAT_EQ(titled->getTitleControl()->getTTFConfig().fontSize, 20.0f);
    EXPECT_EQ(titled->getTitleControl()->getTextColor(), engine::Color4B(255, 255, 255, 255));
    ASSERT_NE(layout->getSubButton("untitled"), nullptr);
    // This button has a text and no "fontName", so it is built without a title instead of falling
    // back to the system font as the label does.
    EXPECT_EQ(layout->getSubButton("untitled")->getTitleControl(), nullptr);

    engine::Label* digits = layout->getSubLabel("digits");
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getBMFontFilePath(), "layout/digits.fnt");
    EXPECT_EQ(digits->getString(), "42");
    EXPECT_EQ(digits->getOpacity(), 100);
    // As with pictures, "ignoreSize": false puts the size from the file in place of the one that
    // the digits would take up.
    EXPECT_EQ(digits->getContentSize(), engine::Size(90, 30));
}

TEST_F(Layout1xReaderTest, ASkeletonWidgetPlaysItsAnimationAndTakesItsTouchSize)
{
    // "customProperty" is JSON text inside a JSON string, so its inner quotes need a backslash in
    // the file. The raw literal keeps those backslashes, and the reader has to parse a second time
    // to reach the two names.
    const std::string files = R"(\"JsonFile\": \"skeleton/testbed/snowman.json\", \"AtlasFile\": \"skeleton/testbed/snowman.atlas\")";
    TGLayerJson1x* layout = build1x(file1x(
        widget("KVSpineView", R"("name": "dancer", "ignoreSize": false, "width": 80, "height": 120, "x": 10,
                "customProperty": "{)" + files + R"(, \"Skin\": \"default\", \"Animation\": \"dance\", \"AniLoop\": true}")") +
        "," + widget("KVSpineView", R"("name": "still", "customProperty": "{)" + files + R"(}")") + "," +
        widget("KVSpineView", R"("name": "broken", "customProperty": "{not json")")));
    ASSERT_NE(layout, nullptr);
    auto* dancer = dynamic_cast<TGSkeletonAnimation*>(layout->getSubNode("dancer"));
    ASSERT_NE(dancer, nullptr);
    EXPECT_EQ(dancer->getSkeletonDataFile(), "skeleton/testbed/snowman.json");
    // Track 0 is the one that the reader starts the animation on. The entry must exist before its
    // name and loop flag are read.
    ASSERT_NE(dancer->getCurrent(0), nullptr);
    EXPECT_EQ(dancer->getAnimationName(0), "dance");
    EXPECT_TRUE(dancer->getCurrent(0)->getLoop());
    EXPECT_TRUE(dancer->hasCustomizeTouchRect());
    // For a skeleton the size from the file becomes the touch rectangle, and only with
    // "ignoreSize": false. "still" gives no size and so has no rectangle of its own.
    EXPECT_EQ(dancer->getCustomizeTouchRect().size, engine::Size(80, 120));
    EXPECT_FLOAT_EQ(dancer->getPositionX(), 10.0f);

    auto* still = dynamic_cast<TGSkeletonAnimation*>(layout->getSubNode("still"));
    ASSERT_NE(still, nullptr);
    // Skin, animation and loop are optional: with the two files alone the skeleton is built and
    // nothing plays.
    EXPECT_EQ(still->getCurrent(0), nullptr);
    EXPECT_FALSE(still->hasCustomizeTouchRect());
    // The property cannot be parsed, so the widget is dropped, while the two before it are still
    // built.
    EXPECT_EQ(layout->getSubNode("broken"), nullptr);
}

TEST_F(Layout1xReaderTest, AButtonWithAPressedPictureSwapsPicturesInsteadOfDarkening)
{
    TGLayerJson1x* layout = build1x(file1x(
        widget("Button", R"("name": "plain", "normalData": {"path": "test/red.png"})") + "," +
        widget("Button", R"("name": "swap", "normalData": {"path": "test/red.png"}, "pressedData": {"path": "test/blue.png"},
                "text": "Go", "fontName": "fonts/DejaVuSans.ttf", "fontSize": 18)")));
    ASSERT_NE(layout, nullptr);
    TGButton* plain = layout->getSubButton("plain");
    TGButton* swap = layout->getSubButton("swap");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(swap, nullptr);
    // Without "pressedData" there is no second picture, and the button keeps its default way of
    // showing a press.
    EXPECT_FALSE(plain->hasSelectedSpriteSuffix());
    EXPECT_TRUE(swap->hasSelectedSpriteSuffix());
    EXPECT_EQ(swap->getSelectedSpriteFile(), "test/blue.png");
    EXPECT_EQ(swap->getNormalFileName(), "test/red.png");
    // The size comes from the normal picture; the title does not widen the button.
    EXPECT_FLOAT_EQ(swap->getContentSize().width, 20.0f);
}

// A 2-frame sheet of a 40 x 20 picture: "a" the left half, "b" the right.
void writeSheet(const layouttest::LayoutTest&, const std::filesystem::path& folder)
{
    // The plist describes frames and names no picture. The picture has to come from the layout's
    // "texturesPng" list, which is why the two lists must match. Each frame is 20 x 20, unrotated
    // and untrimmed, so a sprite using one is 20 wide.
    std::ofstream(folder / "sheet.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>a.png</key><dict><key>frame</key><string>{{0,0},{20,20}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{20,20}</string></dict>
<key>b.png</key><dict><key>frame</key><string>{{20,0},{20,20}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{20,20}</string></dict>
</dict></dict></plist>)";
}

TEST_F(Layout1xReaderTest, SpriteSheetModeOnlyWhenBothListsMatch)
{
    writeSheet(*this, folder);
    // The sheet's picture exists just in the texture cache under this name; writeSheet() writes
    // the plist alone.
    engine::TextureCache::getInstance().addImage(engine::Image(40, 20, engine::Color4B(0, 255, 0, 255)), "sheet.png");
    // The plist was written a moment ago, so results of earlier file lookups are dropped before
    // the layouts look for it.
    engine::Files::getInstance().purgeCachedEntries();
    struct Case {
        const char* lists;
        bool sheetMode;
        float width; // of the "a.png" sprite: a frame, or the missing file's empty sprite
    };
    // The second row has two plists for one picture. In the third the lists have the same length
    // but are empty, which does not count as sheet mode either.
    const Case cases[] = {
        {R"("textures": ["sheet.plist"], "texturesPng": ["sheet.png"])", true, 20.0f},
        {R"("textures": ["sheet.plist", "other.plist"], "texturesPng": ["sheet.png"])", false, 0.0f},
        {R"("textures": [], "texturesPng": [])", false, 0.0f},
    };
    for (const Case& c : cases) {
        // Frames loaded by the first row would otherwise still be there for the next ones, and
        // "a.png" could be found although their sheet was not loaded.
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        TGLayerJson1x* layout = build1x(
            file1x(widget("ImageView", R"("name": "s", "fileNameData": {"path": "a.png"})") + "," +
                       widget("Button", R"("name": "b", "normalData": {"path": "b.png"}, "pressedData": {"path": "a.png"})"),
                   c.lists),
            "sheet-layout.json");
        ASSERT_NE(layout, nullptr);
        SCOPED_TRACE(c.lists);
        EXPECT_EQ(layout->isSpriteSheetMode(), c.sheetMode);
        auto* sprite = layout->getSubSprite("s");
        // A sprite whose picture is missing is still built, with no size, so the node can be found
        // by name in all three rows.
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->isSpriteFrame(), c.sheetMode);
        EXPECT_FLOAT_EQ(sprite->getContentSize().width, c.width);
        // Checked in sheet mode alone, since "b.png" exists as a frame of the sheet and not as a
        // file.
        if (c.sheetMode) {
            EXPECT_FLOAT_EQ(layout->getSubButton("b")->getContentSize().width, 20.0f);
        }
    }
}

TEST_F(Layout1xReaderTest, AVerticalListWhoseFirstItemOverflowsMovesItsItemsDown)
{
    // 300 high; the first item's top at 320 + 40 x (1 - 0.5) = 340.
    const std::string items = widget("Panel", R"("name": "i1", "width": 100, "height": 40, "y": 320)") + "," +
                              widget("Panel", R"("name": "i2", "width": 100, "height": 40, "y": 270)");
    // Both lists are anchored at their corner, so the items' positions equal the numbers in the
    // file until the correction is applied.
    TGLayerJson1x* layout = build1x(file1x(
        widget("ListView", R"("name": "list", "direction": 1, "width": 100, "height": 300, "anchorPointX": 0, "anchorPointY": 0)",
               items) +
        "," +
        widget("ListView", R"("name": "row", "direction": 2, "width": 100, "height": 300, "anchorPointX": 0, "anchorPointY": 0)",
               widget("Panel", R"("name": "r1", "width": 100, "height": 40, "y": 320)"))));
    ASSERT_NE(layout, nullptr);
    EXPECT_NE(dynamic_cast<TGVScrollLayer*>(layout->getSubNode("list")), nullptr);
    EXPECT_NE(dynamic_cast<TGHScrollLayer*>(layout->getSubNode("row")), nullptr);
    // The top at 340 is 40 above the list's 300, so all items go down by 40: 320 becomes 280, and
    // below 270 becomes 230.
    EXPECT_FLOAT_EQ(layout->getSubNode("i1")->getPositionY(), 280.0f);
    EXPECT_FLOAT_EQ(layout->getSubNode("i2")->getPositionY(), 230.0f);
    // A horizontal list keeps its items where the file put them.
    EXPECT_FLOAT_EQ(layout->getSubNode("r1")->getPositionY(), 320.0f);
}

std::string animationFile(const std::string& frames, bool loop, const std::string& easedFrames = "")
{
    // Besides the star, and the moon when it has frames, the list always holds two entries that
    // the reader must skip: "nobody", which has no widget, and a second "star" without frames.
    const std::string nodes =
        R"({"name": "star", "ActionTag": 55, "actionframelist": [)" + frames + "]}" +
        (easedFrames.empty() ? "" : R"(, {"name": "moon", "ActionTag": 56, "actionframelist": [)" + easedFrames + "]}") +
        R"(, {"name": "nobody", "ActionTag": 57, "actionframelist": [{"frameid": 5}]}, {"name": "star", "ActionTag": 58, "actionframelist": []})";
    // The unit time of 0.1 turns frame ids into seconds. Two more animations follow "twinkle", one
    // without a name and one without nodes. The star starts at 10, 10 and the moon at 0, 0.
    return file1x(widget("ImageView", R"("name": "star", "fileNameData": {"path": "test/red.png"}, "x": 10, "y": 10)") +
                      "," + widget("ImageView", R"("name": "moon", "fileNameData": {"path": "test/red.png"})"),
                  R"("animation": {"actionlist": [{"name": "twinkle", "loop": )" + std::string(loop ? "true" : "false") +
                      R"(, "unittime": 0.1, "actionnodelist": [)" + nodes + R"(]}, {"loop": true}, {"name": "broken"}]})");
}

TEST_F(Layout1xReaderTest, FrameIdsTimesTheUnitGiveStepsAndTheDuration)
{
    // The last frame id times the unit gives the length: 10 x 0.1 = 1 second. The star moves from
    // 10 to 110 and fades out in that time.
    TGLayerJson1x* layout = build1x(animationFile(
        R"({"frameid": 0, "positionx": 10, "positiony": 10}, {"frameid": 10, "positionx": 110, "positiony": 10, "opacity": 0})",
        false));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getJsonAnimationCount(), 1); // the entries without a name or nodes are ignored
    const TGJsonAnimation* twinkle = layout->getJsonAnimation("twinkle");
    ASSERT_NE(twinkle, nullptr);
    EXPECT_FLOAT_EQ(layout->getAnimationDuration("twinkle"), 1.0f);
    // An unknown name gives a duration of zero and no error.
    EXPECT_FLOAT_EQ(layout->getAnimationDuration("missing"), 0.0f);
    // Only the star's entry with frames counts; the unknown node and the empty list are skipped.
    ASSERT_EQ(twinkle->getNodeCount(), 1u);
    auto* sequence = dynamic_cast<engine::Sequence*>(twinkle->getAction(0));
    ASSERT_NE(sequence, nullptr);
    EXPECT_FLOAT_EQ(sequence->getDuration(), 1.0f);
    // The sequence carries the node's "ActionTag", 55 for the star's first entry.
    EXPECT_EQ(sequence->getTag(), 55);

    engine::Node* star = layout->getSubNode("star");
    layout->playAnimation("twinkle");
    EXPECT_TRUE(layout->isAnimationPlaying("twinkle"));
    // Frames are a sixtieth of a second, so 30 of them are half of the animation: 10 + 100 x 0.5 =
    // 60.
    stepFrames(30);
    // One frame moves the star by 100 / 60 = 1.7 units, so the tolerance allows for about one
    // frame of delay at the start.
    EXPECT_NEAR(star->getPositionX(), 60.0f, 2.0f);
    // 65 frames in all, past the end at 60, so the star must sit exactly on the last frame's
    // values and the animation must have ended by itself.
    stepFrames(35);
    EXPECT_FLOAT_EQ(star->getPositionX(), 110.0f);
    EXPECT_EQ(star->getOpacity(), 0);
    EXPECT_FALSE(layout->isAnimationPlaying("twinkle"));
    // Playing again starts from the first frame with the same action.
    layout->playAnimation("twinkle");
    stepFrames(1);
    // After one frame the star is near 10 + 1.7. Had the first frame not put it back, it would
    // still be at 110.
    EXPECT_LT(star->getPositionX(), 15.0f);
    EXPECT_FALSE(layout->isAnimationPlaying("missing"));
    layout->playAnimation("missing"); // nothing happens
}

TEST_F(Layout1xReaderTest, ALoopingAnimationPlaysUntilStopped)
{
    // The last id is 5, so one round takes 0.5 seconds.
    TGLayerJson1x* layout = build1x(animationFile(R"({"frameid": 0}, {"frameid": 5, "rotation": 90})", true));
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(layout->isAnimationLoop("twinkle"));
    EXPECT_FALSE(layout->isAnimationLoop("missing"));
    layout->playAllAnimation();
    // Ten seconds, or twenty rounds: an animation that ran once would have ended long before.
    stepFrames(600);
    EXPECT_TRUE(layout->isAnimationPlaying("twinkle"));
    layout->stopAnimation("twinkle");
    EXPECT_FALSE(layout->isAnimationPlaying("twinkle"));
    layout->playAnimation("twinkle");
    // Both ways of stopping are tried, by name above and for all here, each after a new start.
    layout->stopAllAnimation();
    EXPECT_FALSE(layout->isAnimationPlaying("twinkle"));
}

TEST_F(Layout1xReaderTest, TweenTypesEaseTheStep)
{
    struct Case {
        int tween;
        float expectedAtHalf; // progress of a 0 -> 100 move at half time
    };
    // At half time the power curves give 0.5 squared = 25, cubed = 12.5 and to the fifth = 3.125,
    // and type 5 gives 100 - 25 = 75. The last two rows lie outside the table and fall back to a
    // linear move.
    const Case cases[] = {{0, 50.0f},  {4, 25.0f},   {5, 75.0f},  {7, 12.5f},  {13, 3.125f},
                          {6, 50.0f},  {26, 76.56f}, {99, 50.0f}, {-1, 50.0f}};
    for (const Case& c : cases) {
        // The type stands on the second frame and eases the step that leads to it.
        const std::string frames = R"({"frameid": 0}, {"frameid": 10, "positionx": 100, "tweenType": )" +
                                   std::to_string(c.tween) + "}";
        // The star gets a single frame and does not move; the eased frames go to the moon.
        TGLayerJson1x* layout = build1x(animationFile(R"({"frameid": 0})", false, frames));
        ASSERT_NE(layout, nullptr);
        SCOPED_TRACE(c.tween);
        layout->playAnimation("twinkle");
        // Half of the one-second step, at 60 frames a second.
        stepFrames(30);
        // The root is anchored at its corner: the move's numbers are the moon's own.
        EXPECT_NEAR(layout->getSubNode("moon")->getPositionX(), c.expectedAtHalf, 1.0f);
        layout->stopAllAnimation();
    }
}

// Every "tweenType" and the curve it eases a 0 -> 100 move by, in the order of the format's
// table; 0 and numbers outside the table move linearly.
TEST_F(Layout1xReaderTest, EveryTweenTypeEasesByItsCurve)
{
    namespace ease = engine::easing;
    using Curve = float (*)(float);
    // The numbers follow no fixed pattern after 21: elasticIn at 22 is followed directly by
    // backOut at 23, so a number cannot be worked out from in, out and in-out triples. The lambda
    // in row 22 fixes the period, because elasticIn takes a second argument and would not fit the
    // pointer type.
    const struct {
        int tween;
        Curve curve;
    } rows[] = {
        {0, ease::linear},
        {1, ease::sineIn},           {2, ease::sineOut},           {3, ease::sineInOut},
        {4, ease::quadraticIn},      {5, ease::quadraticOut},      {6, ease::quadraticInOut},
        {7, ease::cubicIn},          {8, ease::cubicOut},          {9, ease::cubicInOut},
        {10, ease::quarticIn},       {11, ease::quarticOut},       {12, ease::quarticInOut},
        {13, ease::quinticIn},       {14, ease::quinticOut},       {15, ease::quinticInOut},
        {16, ease::exponentialIn},   {17, ease::exponentialOut},   {18, ease::exponentialInOut},
        {19, ease::circleIn},        {20, ease::circleOut},        {21, ease::circleInOut},
        {22, [](float t) { return ease::elasticIn(t, ease::kDefaultElasticPeriod); }},
        {23, ease::backOut},         {24, ease::backInOut},
        {25, ease::bounceIn},        {26, ease::bounceOut},        {27, ease::bounceInOut},
        {28, ease::linear},          {-3, ease::linear},
    };
    // One node per row, all moved by one animation of a single 1 s step.
    std::string widgets, nodes;
    // A row gives a panel "n" plus its number, such as "n4" or "n-3", and an entry for that panel
    // in the one animation. All curves thus run side by side in one layout and are stepped
    // together.
    for (const auto& row : rows) {
        const std::string name = "n" + std::to_string(row.tween);
        widgets += std::string(widgets.empty() ? "" : ",") + widget("Panel", R"("name": ")" + name + R"(")");
        nodes += std::string(nodes.empty() ? "" : ",") + R"({"name": ")" + name + R"(", "actionframelist": [{"frameid": 0},
                 {"frameid": 10, "positionx": 100, "tweenType": )" + std::to_string(row.tween) + "}]}";
    }
    TGLayerJson1x* layout = build1x(file1x(
        widgets, R"("animation": {"actionlist": [{"name": "all", "unittime": 0.1, "actionnodelist": [)" + nodes + "]}]}"));
    ASSERT_NE(layout, nullptr);
    layout->playAnimation("all");
    int stepped = 0;
    // Sampled at 0.3 and 0.8 seconds and not at half time, where the in-out curves all pass
    // through 50 and could not be told from each other or from a linear move.
    for (const int frames : {18, 48}) {
        // The list holds totals counted from the start, so just the difference is stepped: 18
        // frames, then 30 more.
        stepFrames(frames - stepped);
        stepped = frames;
        const float t = float(frames) / 60.0f;
        for (const auto& row : rows) {
            engine::Node* node = layout->getSubNode("n" + std::to_string(row.tween));
            ASSERT_NE(node, nullptr);
            // The step lasts one second over 100 units, so the time is also the progress, and the
            // curve's value times 100 is the position.
            EXPECT_NEAR(node->getPositionX(), 100.0f * row.curve(t), 0.5f)
                << "tweenType " << row.tween << " at " << t << " s";
        }
    }
}

TEST_F(Layout1xReaderTest, TheFactoryPicksTheReaderByWidgetTree)
{
    // Both good files hold one sprite named "s" with the same picture, so the choice of reader can
    // rest on the file's structure alone.
    writeFile("one.json", file1x(widget("ImageView", R"("name": "s", "fileNameData": {"path": "test/red.png"})")));
    writeFile("two.json", layouttest::layoutText(
                              R"({"Name": "s", "ctype": "SpriteObjectData", "FileData": {"Path": "test/red.png"}})"));
    writeFile("broken.json", "{ not json");
    TGLayerJson* one = keep(TGLayerJson::create("one.json"));
    TGLayerJson* two = keep(TGLayerJson::create("two.json"));
    TGLayerJson* broken = keep(TGLayerJson::create("broken.json"));
    // No file of this name was written, unlike "broken.json", which exists and cannot be parsed.
    TGLayerJson* missing = keep(TGLayerJson::create("missing.json"));
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_NE(dynamic_cast<TGLayerJson1x*>(one), nullptr);
    EXPECT_NE(dynamic_cast<TGLayerJson2x*>(two), nullptr);
    EXPECT_NE(one->getSubSprite("s"), nullptr);
    EXPECT_NE(two->getSubSprite("s"), nullptr);
    EXPECT_EQ(one->getJsonFileName(), "one.json");
    // Files that cannot be read are empty format-2 layers.
    ASSERT_NE(broken, nullptr);
    ASSERT_NE(missing, nullptr);
    // The result is a layer without nodes rather than null, so a caller can use it without a
    // check.
    EXPECT_EQ(broken->getSubNodeCount(), 0);
    EXPECT_NE(dynamic_cast<TGLayerJson2x*>(missing), nullptr);
}

TEST_F(Layout1xReaderTest, ThePreloadScanListsWhatTheWidgetsNeed)
{
    writeSheet(*this, folder);
    // The contents are placeholders: the scan lists names and does not decode pictures.
    // "digits.png" is expected below although "digits.fnt" does not describe it, so that name is
    // derived from the font's file name.
    writeFile("sheet.png", "x");
    writeFile("digits.fnt", "x");
    writeFile("digits.png", "x");
    writeFile("pic.png", "x");
    writeFile("press.png", "x");
    // Laid out as an atlas starts: an empty line, the page's picture and its size.
    writeFile("snow.atlas", "\nsnow.png\nsize: 4,4\n");
    writeFile("snow.png", "x");
    const std::string spine =
        widget("KVSpineView", R"("name": "sk", "customProperty": "{\"JsonFile\": \"snow.json\", \"AtlasFile\": \"snow.atlas\"}")");
    // "pic.png" is used twice and must be listed once. "gone.png" was never written and must not
    // be listed. The skeleton sits inside a panel, so the scan has to go down into children to
    // find it.
    const std::string tree = widget("ImageView", R"("name": "s", "fileNameData": {"path": "pic.png"})") + "," +
                             widget("Button", R"("name": "b", "normalData": {"path": "pic.png"}, "pressedData": {"path": "press.png"},
                                     "disabledData": {"path": "gone.png"})") + "," +
                             widget("LabelBMFont", R"("name": "f", "fileNameData": {"path": "digits.fnt"})") + "," +
                             widget("Panel", R"("name": "p")", spine);
    // In sheet mode the picture names stand for frames, so the sheet's picture replaces "pic.png"
    // and "press.png", and "digits.png" is not listed either. The skeleton's picture is needed in
    // both modes.
    const struct {
        const char* lists;
        std::vector<std::string> pictures;
    } cases[] = {
        {"", {"pic.png", "press.png", "digits.png", "snow.png"}},
        {R"("textures": ["sheet.plist"], "texturesPng": ["sheet.png"])", {"sheet.png", "snow.png"}},
    };
    for (const auto& c : cases) {
        const auto parsed = tgjson::parse(file1x(tree, c.lists), "test");
        ASSERT_NE(parsed, nullptr);
        // A new list for each row, because the scan's results are compared as a whole.
        TGLayoutPreloadList out;
        TGLayerJson1x::parseJsonPreloadRoot(parsed->root(), "layout.json", out);
        // The order counts too: pictures come in the order in which the widgets name them.
        EXPECT_EQ(out.pictures, c.pictures) << c.lists;
        ASSERT_EQ(out.skeletons.size(), 1u);
        // The pair is listed with the names as given, although no "snow.json" was written.
        EXPECT_EQ(out.skeletons[0], std::make_pair(std::string("snow.json"), std::string("snow.atlas")));
    }
}

} // namespace
