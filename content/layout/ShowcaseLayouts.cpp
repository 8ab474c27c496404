/*
 * Builds the badge and showcase layouts as trees of nodes, pairs them with keyframe timelines and
 * turns both into JSON text. Nodes and tracks are joined by action tag: a track moves the node
 * that carries its number, so a tag changed on one side must change on the other. Helpers assemble
 * the scrolling views and the button row, showcaseLayout() hangs them under one root, and finish()
 * serialises the result with the list of files it names. Nothing is written to disk here; the
 * caller gets path, text and file list.
 */
#include "content/layout/ShowcaseLayouts.h"

#include <cstdio>

#include "content/common/CustomerGeometry.h"

namespace content::layout {

namespace {

namespace geo = content::geometry;
using namespace showcase;

Node root(const std::string& name, float width, float height)
{
    return Node("GameLayerObjectData", name).size(width, height);
}

// Files are gathered from the tree and from the timeline, because a texture key can name a picture
// that no node shows at rest. main checks the list against the asset tree.
LayoutFile finish(const std::string& path, const Node& top, const Timeline& timeline)
{
    LayoutFile file{path, writeLayout(top, &timeline), {}};
    top.collectFiles(file.files);
    timeline.collectFiles(file.files);
    return file;
}

LayoutFile badgeLayout()
{
    Node top = root("badge", 120, 120);
    top.add(sprite("badgeBack", "layout/badge.png").at(60, 60).actionTag(301));
    top.add(sprite("badgeStar", "layout/star.png").at(60, 60).scale(0.6f, 0.6f).actionTag(302));
    Timeline timeline(60);
    timeline.track(302, "RotationSkew").rotationSkew(0, 0, 0).rotationSkew(60, 360, 360);
    // The showcase starts this animation by name from a key on its badge node, so the two strings
    // have to stay equal.
    timeline.animation("spin", 0, 60);
    return finish(kBadgeFile, top, timeline);
}

Node buttons()
{
    Node row = panel("buttonRow", 768, 120).at(0, 110);
    const struct {
        const char* name;
        const char* text;
        float x;
    } entries[] = {{"buttonClose", "Close", 150}, {"buttonFlash", "Flash", 384}, {"buttonLoading", "Loading", 618}};
    // The callback name is "on" joined to the unchanged node name, so "buttonClose" gives
    // "onbuttonClose" with a small b. The nine-slice middle starts 16 points in and is 32 wide,
    // which keeps the corners unstretched when the button is sized to 200 by 84.
    for (const auto& e : entries)
        row.add(button(e.name, "layout/panel.png", "layout/badge.png")
                    .size(200, 84)
                    .set("Scale9Enable", true)
                    .set("Scale9OriginX", 16).set("Scale9OriginY", 16)
                    .set("Scale9Width", 32).set("Scale9Height", 32)
                    .at(e.x, 60)
                    .set("ButtonText", e.text)
                    .set("FontSize", 26)
                    .set("TextColor", JsonValue::object().set("R", 255).set("G", 246).set("B", 236))
                    .callback(std::string("on") + e.name));
    return row;
}

Node scrollers()
{
    // The content is wider than the view: six pictures centred at x 100, 300 and so on to 1100 in
    // a window of 600, so there is something to scroll.
    Node strip = scrollView("strip", false, 600, 110).at(84, 420).set("ClipAble", true);
    for (int i = 0; i < 6; ++i) {
        char file[64];
        std::snprintf(file, sizeof file, "game/p002_hair/model/eyes/eyes%02i.png", i + 1);
        strip.add(sprite("stripEye" + std::to_string(i + 1), file).at(100.0f + 200.0f * float(i), 55).scale(0.7f, 0.7f));
    }
    // The first item sits 20 points too high; the reader moves the list's items down.
    Node list = listView("list", true, 120, 240).at(620, 560).set("ClipAble", true);
    for (int i = 0; i < 3; ++i)
        list.add(sprite("listStar" + std::to_string(i + 1), "layout/star.png").at(60, 240.0f - 80.0f * float(i)));
    // Page centres lie one page width apart, at 100 and 300, and a picture 180 wide leaves 10
    // points free on either side.
    Node pages = pageView("pages", false, 200, 120).at(40, 560).set("ClipAble", true);
    for (int i = 0; i < 2; ++i)
        pages.add(imageView("page" + std::to_string(i + 1), "layout/panel.png", 180, 100)
                      .at(100.0f + 200.0f * float(i), 60)
                      .set("Scale9Enable", true)
                      .set("Scale9OriginX", 16).set("Scale9OriginY", 16)
                      .set("Scale9Width", 32).set("Scale9Height", 32));
    Node group = Node("SingleNodeObjectData", "scrollers");
    group.add(std::move(strip)).add(std::move(list)).add(std::move(pages));
    return group;
}

LayoutFile showcaseLayout()
{
    Node top = root("testbed_layout", geo::kScreenWidth, geo::kScreenHeight);
    top.add(panel("background", geo::kScreenWidth, geo::kScreenHeight)
                .set("ComboBoxIndex", 2)
                .set("FirstColor", JsonValue::object().set("R", 24).set("G", 44).set("B", 96))
                .set("EndColor", JsonValue::object().set("R", 110).set("G", 160).set("B", 225))
                .set("ColorVector", JsonValue::object().set("ScaleX", 0).set("ScaleY", 1)));
    top.add(gameMap("garden", "layout/garden.tmx").at(20, 240));
    top.add(particle("snow", "particles/bg.plist").at(geo::kCentreX, geo::kScreenHeight));
    // The customer's face and eyes where the model layout puts them.
    top.add(spotSprite(geo::kFace, "game/p002_hair/model/skin/skin1/face.png"));
    top.add(spotSprite(geo::kEyes, "game/p002_hair/model/eyes/eyes01.png"));
    top.add(sprite("guide", "layout/star.png").set("EditorOnly", true).add(sprite("guideChild", "layout/star.png")));
    top.add(Node("KVSpriteObjectData", "holder").set("LayoutOnly", true).at(700, 1300)
                .add(sprite("holderDot", "layout/star.png").scale(0.3f, 0.3f)));
    // Set at 52 points and drawn at half scale, the title appears at 26. Its resting place, y
    // 1280, is also where its aniShow position keys end.
    top.add(label("title", "Frostlocks layouts", 52)
                .file("FontResource", "fonts/DejaVuSans-Bold.ttf")
                .set("OutlineEnabled", true)
                .set("OutlineColor", JsonValue::object().set("R", 60).set("G", 20).set("B", 10))
                .set("OutlineSize", 2)
                .set("ShadowEnabled", true)
                .set("HorizontalAlignmentType", "HT_Center")
                .set("VerticalAlignmentType", "VT_Center")
                .color(255, 246, 236)
                .scale(0.5f, 0.5f)
                .at(384, 1280)
                .actionTag(kTitle));
    top.add(spine("snowman", "skeleton/testbed/snowman.json", "idle").at(660, 235).scale(0.45f, 0.45f));
    top.add(bmFont("score", "layout/digits.fnt", "2026").at(384, 1215));
    top.add(imageView("panel", "layout/panel.png", 320, 120)
                .set("Scale9Enable", true)
                .set("Scale9OriginX", 16).set("Scale9OriginY", 16)
                .set("Scale9Width", 32).set("Scale9Height", 32)
                .at(384, 300)
                .actionTag(kPanel)
                .add(label("hint", "Tap a button", 40).scale(0.5f, 0.5f).at(160, 60)));
    top.add(scrollers());
    top.add(projectNode("badge", kBadgeFile).at(560, 1090).actionTag(kBadge));
    top.add(sprite("spinner", "layout/spinner.png").at(120, 1000).actionTag(kSpinner));
    top.add(sprite("flashStar", "layout/star.png").at(640, 1000).actionTag(kFlashStar));
    top.add(sprite("star", "layout/star.png").at(120, 1200).actionTag(kStar));
    top.add(buttons());

    // Four ranges share one timeline, with ten frames between neighbours. Tracks used by both
    // aniShow and aniClose hold the same value at 30 and 40, so closing starts from the pose that
    // showing ended in.
    Timeline t(170);
    t.animation("aniShow", 0, 30).animation("aniClose", 40, 70).animation("aniFlash", 80, 100).animation("aniLoading", 110, 170);
    // aniShow: the star flies in and grows, the title fades in from above, the panel slides in.
    t.track(kStar, "Position").position(0, 120, 1200).position(30, 384, 1000).position(40, 384, 1000).position(70, 900, 1000);
    t.track(kStar, "Scale").scale(0, 0.5f, 0.5f).scale(30, 1, 1);
    t.track(kTitle, "Alpha").alpha(0, 0).alpha(30, 255).alpha(40, 255).alpha(70, 0);
    t.track(kTitle, "Position").position(0, 384, 1400).position(30, 384, 1280);
    t.track(kPanel, "Position").position(0, -200, 300).position(30, 384, 300).position(40, 384, 300)
        .position(70, 384, -200, Ease::QuadIn);
    // The events sit on the last frames of aniShow and aniClose, so a change to either range has
    // to move them too.
    t.track(kStar, "FrameEvent").event(30, "shown").event(70, "closed");
    // aniFlash: the small star blinks red, hides for a moment, swaps its picture and comes forward.
    t.track(kFlashStar, "CColor").color(80, 255, 255, 255).color(90, 255, 80, 80).color(100, 255, 255, 255);
    // The star is hidden from frame 84 to 88 and its picture changes at 86, so the first swap
    // happens out of sight; the swap back at 96 is in view.
    t.track(kFlashStar, "VisibleForFrame").visible(80, true).visible(84, false).visible(88, true);
    t.track(kFlashStar, "FileData").texture(80, "layout/star.png").texture(86, "layout/badge.png").texture(96, "layout/star.png");
    t.track(kFlashStar, "ZOrder").zOrder(80, 1000).zOrder(100, 250);
    t.track(kFlashStar, "AnchorPoint").anchor(80, 0.5f, 0.5f);
    t.track(kFlashStar, "FrameEvent").event(90, "flash");
    // aniLoading: the spinner turns and the badge plays its own spin.
    t.track(kSpinner, "RotationSkew").rotationSkew(110, 0, 0).rotationSkew(170, 360, 360);
    t.track(kBadge, "ActionValue").innerAction(110, "LoopAction", "spin");
    return finish(kFile, top, t);
}

} // namespace

// The badge comes first because the showcase nests it: main looks up a layout's files straight
// after writing it, so on an empty tree the badge has to be there already.
std::vector<LayoutFile> showcaseLayouts()
{
    return {badgeLayout(), showcaseLayout()};
}

} // namespace content::layout
