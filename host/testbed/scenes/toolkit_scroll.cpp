// Toolkit scroll: the toolkit's scroll strips at work. A horizontal list of numbered cards
// (drag it, swipe it quickly to fling it, pull it past an end to feel the elastic, tap a card
// to select it), a vertical list whose rows leave with a little animation when tapped, and a
// page view that turns a whole page after a long swipe, with page dots underneath.
// The "scroll" state section reports each strip's position, page, selection and callbacks.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/media/Label.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/toolkit/TGHScrollLayer.h"
#include "game/toolkit/TGSprite.h"
#include "game/toolkit/TGTouchEvent.h"
#include "game/toolkit/TGTrackBar.h"
#include "game/toolkit/TGVScrollLayer.h"
#include "host/app/StateJson.h"
#include "host/testbed/TestbedPictures.h"
#include "host/testbed/ReportingScene.h"
#include "host/testbed/TestbedCaption.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

using engine::Color4B;
using engine::Rect;
using engine::Vec2;
namespace pictures = host::pictures;
using host::addCaption;

// Builds three scroll strips over drawn window frames and records what they report. Each strip is
// filled with generated pictures wrapped as scroll items, then watch() ties its stop and page
// callbacks to a StripLog of its own; the two lists also log the tags of tapped items. update()
// rewrites the status line from the strips' live values, while writeState() combines such live
// values with the logs. Both follow the strip pointers without checking them, so build() has to
// create the strips before either reads them.
constexpr const char* kSection = "scroll";
constexpr const char* kDotFile = "testbed/scroll_dot.png";
constexpr const char* kDotOnFile = "testbed/scroll_dot_on.png";

// The three windows, in scene space.
const Rect kHWindow(34, 1030, 700, 170);
const Rect kVWindow(34, 150, 220, 760);
const Rect kPageWindow(294, 420, 440, 490);

constexpr int kCards = 12;
// A 130 wide card in a 150 slot leaves 20 between cards. Twelve slots make 1800, far more than the
// 700 window, so the list has room to scroll.
constexpr float kCardSlot = 150.0f;
constexpr int kRows = 10;
// Rows are 104 high, so a 120 slot leaves a gap of 16; ten rows take 1200 against a window of 760.
constexpr float kRowSlot = 120.0f;
constexpr int kPages = 4;

const Color4B kPalette[] = {{231, 76, 60, 255},  {241, 148, 52, 255}, {244, 208, 63, 255}, {88, 196, 108, 255},
                            {52, 172, 190, 255}, {72, 120, 220, 255}, {150, 96, 210, 255}, {222, 98, 170, 255}};

// Colours repeat after eight entries: 8 gives the first colour again and 10 the third. The index
// must not be negative, since the remainder could then be negative too and point before the table.
Color4B paletteAt(int i) { return kPalette[i % int(std::size(kPalette))]; }

// A rounded-corner-free card: a border of `edge` pixels around a lighter inside.
engine::Image card(int width, int height, Color4B border, int edge = 6)
{
    // Moves a channel half of the way to 255, rounding down: 76 becomes 76 + 89 = 165. The sum
    // cannot pass 255, so the cast back to a byte loses nothing.
    const auto lighter = [](uint8_t v) { return uint8_t(v + (255 - v) / 2); };
    const Color4B inside(lighter(border.r), lighter(border.g), lighter(border.b), 255);
    engine::Image image(width, height, border);
    // The whole image already has the border colour, so only the inside is painted. A 130 wide
    // card with an edge of 6 fills x from 6 to 123; if the edge takes up half the size or more,
    // the loops do nothing and the card stays plain.
    for (int y = edge; y < height - edge; ++y)
        for (int x = edge; x < width - edge; ++x)
            image.set(x, y, inside);
    return image;
}

// A toolkit picture with a number on it; an empty node of the size where no GL is up.
TGSprite* makeCard(const engine::Image& image, const std::string& name, const std::string& number)
{
    TGSprite* sprite = TGSprite::createWithTexture(pictures::texture(image), name);
    if (!sprite) {
        sprite = TGSprite::create();
        sprite->setContentSize(engine::Size(float(image.width), float(image.height)));
    }
    sprite->setName(name);
    // The caption is placed on the sprite, so half of the picture's size is its centre.
    // addCaption() may return null, hence the test.
    if (engine::Label* label = addCaption(sprite, number, Vec2(image.width * 0.5f, image.height * 0.5f), 64.0f,
                                          Color4B(40, 30, 40, 255)))
        label->setLocalZOrder(1);
    return sprite;
}

// Leaves a border of 4 around the window: the light layer is 8 larger each way and starts 4 lower
// and 4 further left, and the dark one covers its middle. Depths -2 and -1 put both above the
// backdrop at -10 and let the strip be drawn over them.
void addWindowFrame(engine::Node* parent, const Rect& window)
{
    auto* frame = engine::ColorLayer::create(Color4B(250, 246, 236, 255), window.size.width + 8, window.size.height + 8);
    frame->setPosition(window.origin - Vec2(4, 4));
    parent->addChild(frame, -2);
    auto* inside = engine::ColorLayer::create(Color4B(34, 64, 84, 255), window.size.width, window.size.height);
    inside->setPosition(window.origin);
    parent->addChild(inside, -1);
}

// What one strip has reported since the scene was built; entries are only added, never cleared.
struct StripLog {
    int stops = 0;
    std::vector<int> clicks;
    std::vector<std::pair<float, float>> pageChanges;
};

class ToolkitScrollScene final : public host::ReportingScene {
public:
    ToolkitScrollScene() : ReportingScene(kSection) {}

    static ToolkitScrollScene* create()
    {
        auto* scene = new ToolkitScrollScene();
        scene->init();
        scene->build();
        scene->autorelease();
        return scene;
    }


private:
    void build()
    {
        addChild(engine::ColorLayer::create(Color4B(22, 44, 60, 255)), -10);
        addCaption(this, "toolkit-scroll", Vec2(384, 1320), 44.0f);
        buildHorizontal();
        buildVertical();
        buildPageView();
        _status = addCaption(this, "", Vec2(384, 70), 32.0f);
        scheduleUpdate();
    }

    void buildHorizontal()
    {
        addCaption(this, "drag, swipe to fling, tap to select", Vec2(384, 1240), 40.0f);
        addWindowFrame(this, kHWindow);
        TGScrollLayer::Items items;
        for (int i = 0; i < kCards; ++i) {
            TGSprite* sprite = makeCard(card(130, 130, paletteAt(i)), "h" + std::to_string(i), std::to_string(i + 1));
            // Only the height is set here; the place along the strip is left to the list, which is
            // told the slot size of each item.
            sprite->setPositionY(kHWindow.getMidY());
            items.emplace_back(TGScrollItem::create(sprite, kCardSlot, kCardSlot));
        }
        _hList = TGHScrollLayer::create();
        _hList->setName("hList");
        _hList->setSelectOnClick(true);
        _hList->initWithItems(items, kHWindow, std::nullopt, false, 170, engine::Color3B(255, 220, 150), true, false,
                              true, 0.0f, 10.0f);
        _hList->setScrollFirstLastSpace(0.0f, 20.0f);
        watch(_hList, _hLog);
        _hList->setOnItemClick([this](engine::Node* node, TGTouchEvent*) { _hLog.clicks.push_back(node->getTag()); });
        addChild(_hList);
    }

    void buildVertical()
    {
        addCaption(this, "tap a row", Vec2(kVWindow.getMidX(), 940), 40.0f);
        addWindowFrame(this, kVWindow);
        TGScrollLayer::Items items;
        for (int i = 0; i < kRows; ++i) {
            // Counting down from kRows gives the rows a different colour order from the cards: row
            // 1 takes entry 10 % 8 = 2 and row 10 takes entry 1.
            TGSprite* sprite = makeCard(card(200, 104, paletteAt(kRows - i)), "v" + std::to_string(i),
                                        "row " + std::to_string(i + 1));
            sprite->setPositionX(kVWindow.getMidX());
            items.emplace_back(TGScrollItem::create(sprite, 200, kRowSlot));
        }
        _vList = TGVScrollLayer::create(items, kVWindow, std::nullopt, false, 200, engine::Color3B(180, 180, 180), true);
        _vList->setName("vList");
        watch(_vList, _vLog);
        // A tapped row leaves; the rows below close up over 0.3 s.
        _vList->setOnItemClick([this](engine::Node* node, TGTouchEvent*) {
            // The tag is logged before removeItem(), while the row is still in the list.
            _vLog.clicks.push_back(node->getTag());
            _vList->removeItem(node, 0.3f, true);
        });
        addChild(_vList);
    }

    void buildPageView()
    {
        addCaption(this, "swipe a page", Vec2(kPageWindow.getMidX(), 940), 40.0f);
        addWindowFrame(this, kPageWindow);
        TGScrollLayer::Items items;
        for (int i = 0; i < kPages; ++i) {
            // 2 * i + 1 takes entries 1, 3, 5 and 7 of the palette, so the four pages get four
            // different colours.
            const engine::Image page = pictures::checker(380, 430, 38, paletteAt(2 * i + 1), Color4B(250, 246, 236, 255));
            TGSprite* sprite = makeCard(page, "page" + std::to_string(i), "page " + std::to_string(i + 1));
            sprite->setPositionY(kPageWindow.getMidY());
            // The slot is as large as the window, so one page fills it; a centred picture of 380
            // by 430 leaves a margin of 30 on each side.
            items.emplace_back(TGScrollItem::create(sprite, kPageWindow.size.width, kPageWindow.size.height));
        }
        _pages = TGHScrollLayer::create(items, kPageWindow);
        _pages->setName("pageView");
        _pages->setPageViewMode(true);
        watch(_pages, _pageLog);
        addChild(_pages);

        // The dot pictures are drawn here, so they have to be in the cache before setSpriteFile()
        // is given their names.
        auto& cache = engine::TextureCache::getInstance();
        cache.addImage(pictures::disc(22, Color4B(120, 130, 150, 255)), kDotFile);
        cache.addImage(pictures::disc(22, Color4B(250, 220, 90, 255)), kDotOnFile);
        _dots = TGTrackBar::create();
        _dots->setName("pageDots");
        _dots->setSpriteFile(kDotFile, kDotOnFile, 1.0f, 14.0f);
        _dots->setPosition(kPageWindow.getMidX(), kPageWindow.getMinY() - 30);
        addChild(_dots);
        _pages->setPageChangedTrackbar(_dots);
    }

    // The callbacks hold the log by reference. The logs are members of this scene, so a strip must
    // not call back after the scene is destroyed.
    void watch(TGScrollLayer* layer, StripLog& log)
    {
        layer->setOnScrollStoped([&log](engine::Node*) { ++log.stops; });
        layer->setOnPageChange(
            [&log](engine::Node*, float page, float previous) { log.pageChanges.emplace_back(page, previous); });
    }

    void update(float) override
    {
        if (!_status)
            return;
        char text[128];
        // Pages are counted from 0, so one is added for display: page 0 of four reads as page 1 of
        // 4.
        std::snprintf(text, sizeof text, "list x %.0f   rows y %.0f   page %.0f of %.0f", _hList->getPositionX(),
                      _vList->getPositionY(), _pages->getCurrentPage() + 1, _pages->getPageCount());
        _status->setString(text);
    }

    static void writeStrip(host::JsonWriter& w, const TGScrollLayer* layer, const StripLog& log)
    {
        w.StartObject();
        w.Key("x");
        w.Double(layer->getPositionX());
        w.Key("y");
        w.Double(layer->getPositionY());
        w.Key("min");
        w.Double(layer->getMinPosition());
        w.Key("max");
        w.Double(layer->getMaxPosition());
        w.Key("page");
        w.Double(layer->getCurrentPage());
        w.Key("pageCount");
        w.Double(layer->getPageCount());
        w.Key("items");
        w.Int(layer->getItemCount());
        w.Key("selected");
        w.Int(layer->getSelectedItem());
        w.Key("preSelected");
        w.Int(layer->getPreSelectedItem());
        w.Key("settling");
        // A strip counts as settling while it still has an action with the scroll tag.
        w.Bool(layer->getActionByTag(TGScrollLayer::kScrollActionTag) != nullptr);
        w.Key("stops");
        w.Int(log.stops);
        w.Key("clicks");
        w.StartArray();
        for (int tag : log.clicks)
            w.Int(tag);
        w.EndArray();
        w.Key("pageChanges");
        w.StartArray();
        // Each change is a two-element array, new page first: a turn from page 0 to page 1 gives 1
        // and then 0.
        for (const auto& [page, previous] : log.pageChanges) {
            w.StartArray();
            w.Double(page);
            w.Double(previous);
            w.EndArray();
        }
        w.EndArray();
        w.EndObject();
    }

    void writeState(host::JsonWriter& w) const override
    {
        w.StartObject();
        w.Key("hList");
        writeStrip(w, _hList, _hLog);
        w.Key("vList");
        writeStrip(w, _vList, _vLog);
        w.Key("pageView");
        writeStrip(w, _pages, _pageLog);
        w.Key("dots");
        w.StartObject();
        w.Key("count");
        w.Int(_dots->getCount());
        w.Key("selected");
        w.Int(_dots->getSelectedIndex());
        w.Key("visible");
        w.Bool(_dots->isVisible());
        w.EndObject();
        w.EndObject();
    }

    TGHScrollLayer* _hList = nullptr;
    TGVScrollLayer* _vList = nullptr;
    TGHScrollLayer* _pages = nullptr;
    TGTrackBar* _dots = nullptr;
    // May be null when no caption can be made; update() then does nothing.
    engine::Label* _status = nullptr;
    StripLog _hLog;
    StripLog _vLog;
    StripLog _pageLog;
};

const host::TestbedRegistration s_registration{
    "toolkit-scroll", "scroll strips: a list to drag and fling, a vertical list, a page view with page dots",
    [] { return static_cast<engine::Scene*>(ToolkitScrollScene::create()); }};

} // namespace
