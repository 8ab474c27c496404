// Labels: TrueType text at several sizes, outline and shadow, the three alignments in fixed
// boxes (with word wrap), and a line of a bitmap font. The bitmap font is baked here from the
// bundled TrueType font into a .fnt file and a page picture in the writable folder, so the
// scene needs nothing but "fonts/" from the asset tree. The system-font line ends in a character
// the bundled font lacks, drawn from the fallback font (the font's box when that is missing).
// "counter" changes its text every second: it is painted again once a second, every other
// frame costs one quad.

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/base/Image.h"
#include "engine/media/FontCache.h"
#include "engine/media/FontFace.h"
#include "engine/media/Label.h"
#include "engine/platform/Files.h"
#include "engine/render/ImageCodec.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Label;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;
using engine::Vec2;

constexpr const char* kFont = "fonts/DejaVuSans.ttf";
constexpr const char* kBold = "fonts/DejaVuSans-Bold.ttf";
const Color4B kInk(250, 246, 236, 255);
const Color4B kBerry(190, 30, 70, 255);
const Color4B kPine(20, 80, 60, 255);

// Game text is laid out at twice its size and shown at half scale; the scene does the same.
Label* addText(engine::Node* parent, Label* label, const Vec2& at, const char* name)
{
    if (!label)
        return nullptr;
    label->setScale(0.5f);
    label->setPosition(at);
    label->setName(name);
    parent->addChild(label);
    return label;
}

void addSizes(engine::Scene* scene)
{
    float y = 1290.0f;
    for (int size : {12, 18, 24, 32, 44}) {
        char text[48];
        std::snprintf(text, sizeof text, "Frostlocks %d", size);
        Label* label = Label::createWithTTF(text, kFont, float(size * 2));
        if (label)
            label->setAnchorPoint(Vec2(0.0f, 0.5f));
        addText(scene, label, Vec2(40, y), "size");
        y -= float(size) + 22.0f;
    }
}

void addEffects(engine::Scene* scene)
{
    Label* outlined = Label::createWithTTF("Outline", kBold, 96);
    if (outlined) {
        outlined->setTextColor(Color4B(255, 215, 80, 255));
        outlined->enableOutline(kBerry, 6);
    }
    addText(scene, outlined, Vec2(560, 1240), "outline");

    Label* shadowed = Label::createWithTTF("Shadow", kBold, 96);
    if (shadowed)
        shadowed->enableShadow(Color4B(20, 20, 60, 255), Vec2(6, -6));
    addText(scene, shadowed, Vec2(560, 1150), "shadow");

    Label* soft = Label::createWithTTF("Soft shadow", kBold, 72);
    if (soft) {
        soft->enableOutline(kPine, 4);
        soft->enableShadow(Color4B(0, 0, 0, 200), Vec2(5, -7), 4);
    }
    addText(scene, soft, Vec2(560, 1070), "softShadow");

    Label* system = Label::createWithSystemFont("System font: Grüße, ¡Olé! 雪", "Arial", 48);
    addText(scene, system, Vec2(560, 1000), "systemFont");
}

void addAlignmentBoxes(engine::Scene* scene)
{
    struct Box { TextHAlignment h; TextVAlignment v; const char* name; };
    const Box boxes[] = {
        {TextHAlignment::Left, TextVAlignment::Top, "alignLeft"},
        {TextHAlignment::Center, TextVAlignment::Center, "alignCenter"},
        {TextHAlignment::Right, TextVAlignment::Bottom, "alignRight"},
    };
    const Size box(440, 300); // laid out; shown at half
    float x = 24.0f;
    for (const Box& b : boxes) {
        auto* frame = engine::ColorLayer::create(Color4B(255, 255, 255, 40), box.width * 0.5f, box.height * 0.5f);
        frame->setPosition(x, 700);
        scene->addChild(frame);
        Label* label = Label::createWithTTF("A customer wishes for long curly hair with a red bow", kFont, 34, box,
                                            b.h, b.v);
        if (label)
            label->setAnchorPoint(Vec2(0, 0));
        addText(scene, label, Vec2(x, 700), b.name);
        x += box.width * 0.5f + 18.0f;
    }
}

// Chinese wraps where its rules allow: between characters, never with "，" or "。" first.
void addChineseWrap(engine::Scene* scene)
{
    const Size box(600, 200); // laid out; shown at half
    Label* label = Label::createWithSystemFont("圣诞老人的小帮手，今天给你剪一个漂亮的新发型。", "Arial", 56, box,
                                               TextHAlignment::Left, TextVAlignment::Top);
    if (label)
        label->setAnchorPoint(Vec2(0, 0));
    addText(scene, label, Vec2(234, 200), "chineseWrap");
}

// A bitmap font of the printable ASCII characters, baked from a TrueType face with a frosty
// top-to-bottom gradient, written as a .fnt text file and one page picture.
std::string bakeBitmapFont()
{
    auto face = engine::FontCache::getInstance().getFace(kBold, 48);
    if (!face)
        return "";
    const int page = 512, lineHeight = int(face->getLineHeight()), base = int(face->getAscender());
    engine::Image picture(page, page);
    std::string chars;
    int x = 1, y = 1, rowHeight = 0, count = 0;
    for (char32_t c = 32; c < 127; ++c) {
        const engine::Glyph& glyph = face->getGlyph(c);
        const engine::GlyphBitmap& bitmap = glyph.bitmap;
        if (x + bitmap.width + 1 > page) {
            x = 1, y += rowHeight + 1, rowHeight = 0;
        }
        if (y + bitmap.height + 1 > page)
            break;
        for (int gy = 0; gy < bitmap.height; ++gy)
            for (int gx = 0; gx < bitmap.width; ++gx) {
                const float t = float(gy) / float(std::max(1, bitmap.height - 1));
                const Color4B tone(uint8_t(255 - 120 * t), uint8_t(255 - 60 * t), 255, bitmap.alphaAt(gx, gy));
                picture.set(x + gx, y + gy, tone);
            }
        char line[160];
        std::snprintf(line, sizeof line,
                      "char id=%u x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
                      unsigned(c), x, y, bitmap.width, bitmap.height, bitmap.left, base - bitmap.top,
                      int(glyph.advance + 0.5f));
        chars += line;
        ++count;
        x += bitmap.width + 1;
        rowHeight = std::max(rowHeight, bitmap.height);
    }
    const engine::Files& files = engine::Files::getInstance();
    const std::string folder = files.getWritablePath() + "testbed/";
    files.createDirectory(folder);
    if (!engine::ImageCodec::writeFile(picture, folder + "frost.png", engine::ImageFormat::Png))
        return "";
    char header[256];
    std::snprintf(header, sizeof header,
                  "info face=\"Frost\" size=48\ncommon lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1\n"
                  "page id=0 file=\"frost.png\"\nchars count=%d\n",
                  lineHeight, base, page, page, count);
    const std::string fnt = folder + "frost.fnt";
    return files.writeStringToFile(header + chars, fnt) ? fnt : "";
}

void addBitmapLine(engine::Scene* scene)
{
    const std::string fnt = bakeBitmapFont();
    Label* label = fnt.empty() ? nullptr : Label::createWithBMFont(fnt, "Bitmap font: Let it snow!");
    addText(scene, label, Vec2(384, 560), "bitmapFont");
}

void addCounter(engine::Scene* scene)
{
    Label* counter = Label::createWithTTF("0", kBold, 80);
    if (!counter)
        return;
    counter->setTextColor(Color4B(255, 240, 200, 255));
    counter->enableOutline(kBerry, 4);
    addText(scene, counter, Vec2(384, 420), "counter");
    int seconds = 0;
    counter->schedule([counter, seconds](float) mutable { counter->setString(std::to_string(++seconds)); }, 1.0f,
                      "tick");
}

engine::Scene* createScene()
{
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::GradientLayer::create(Color4B(30, 50, 90, 255), Color4B(90, 40, 70, 255)), -10);
    addSizes(scene);
    addEffects(scene);
    addAlignmentBoxes(scene);
    addBitmapLine(scene);
    addCounter(scene);
    addChineseWrap(scene);
    return scene;
}

const host::TestbedRegistration s_registration{"labels",
                                               "TrueType sizes, outline, shadow, alignment boxes, a bitmap font",
                                               &createScene};

} // namespace
