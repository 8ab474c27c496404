/*
 * Draws five small pictures side by side into one sheet, describes their places in a property
 * list, and builds by hand the JSON of a layout that uses them. The small helpers nest: options
 * makes the common fields, widget wraps them with children, and frame, actionNode and animation do
 * the same for movement. layoutV1 puts the whole file together from these. The sheet and the
 * layout share no state, only names and sizes, so a renamed picture has to change on both sides.
 */
#include "content/layout/Format1Layouts.h"

#include <cmath>
#include <cstdio>

#include "content/common/Canvas.h"
#include "content/layout/LayoutPaths.h"

namespace content::layout {

namespace {

using namespace format1;

// Takes a reference to an array of exactly three, so a colour constant of another length doesn't
// compile.
Rgb rgb(const int (&c)[3]) { return Rgb::bytes(c[0], c[1], c[2]); }

// Like the other drawing functions here, it takes the left edge of its cell and centres its shape
// on x + 48. The three tiers start at 8, 30 and 52, are 34 high and widen from 36 to 64, so each
// overlaps the one above by 12. The trunk is drawn last, over the lowest tier's foot.
void tree(cairo_t* cr, double x)
{
    for (int i = 0; i < 3; ++i) {
        const double top = 8 + i * 22, w = 36 + i * 14;
        cairo_move_to(cr, x + 48, top);
        cairo_line_to(cr, x + 48 + w / 2, top + 34);
        cairo_line_to(cr, x + 48 - w / 2, top + 34);
        cairo_close_path(cr);
        Rgb::bytes(40, 130 - i * 15, 70).use(cr);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, x + 42, 76, 12, 14);
    Rgb::bytes(120, 80, 40).use(cr);
    cairo_fill(cr);
}

void gift(cairo_t* cr, double x)
{
    cairo_rectangle(cr, x + 12, 24, 72, 62);
    rgb(kGift).use(cr);
    cairo_fill(cr);
    // Both ribbon bands go into one path and are filled once. They run in the same direction, so
    // cairo's default winding rule fills their crossing too.
    cairo_rectangle(cr, x + 42, 24, 12, 62);
    cairo_rectangle(cr, x + 12, 48, 72, 10);
    Rgb::bytes(250, 230, 120).use(cr);
    cairo_fill(cr);
}

// Drawn once per button state with only the colour changed, so the shape doesn't shift when the
// button is pressed.
void button(cairo_t* cr, double x, const int (&colour)[3])
{
    roundRect(cr, x + 4, 22, 88, 52, 16);
    rgb(colour).use(cr);
    cairo_fill_preserve(cr);
    Rgb::bytes(255, 255, 255).use(cr);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void bell(cairo_t* cr, double x)
{
    cairo_move_to(cr, x + 20, 74);
    cairo_curve_to(cr, x + 24, 20, x + 72, 20, x + 76, 74);
    cairo_close_path(cr);
    Rgb::bytes(240, 190, 60).use(cr);
    cairo_fill(cr);
    // The clapper spans y 72 to 88 and so overlaps the bell's rim at 74 by two pixels.
    cairo_arc(cr, x + 48, 80, 8, 0, 2 * M_PI);
    Rgb::bytes(200, 60, 50).use(cr);
    cairo_fill(cr);
}

std::string sheetPlist()
{
    std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n <key>frames</key>\n <dict>\n";
    int i = 0;
    // A frame's place in kFrames gives its x: the third lies at 2 * kCell. The order must
    // therefore be the one in which writeFormat1Sheet draws.
    for (const char* frame : kFrames) {
        char entry[512];
        // Offset 0 and a source size equal to the frame mean that cells are stored whole, neither
        // trimmed nor turned. The buffer holds 511 characters, so a frame name must be short
        // enough for the whole entry to fit.
        std::snprintf(entry, sizeof entry,
                      "  <key>%s</key>\n  <dict>\n   <key>frame</key><string>{{%d,0},{%d,%d}}</string>\n"
                      "   <key>offset</key><string>{0,0}</string>\n   <key>rotated</key><false/>\n"
                      "   <key>sourceSize</key><string>{%d,%d}</string>\n  </dict>\n",
                      frame, i * kCell, kCell, kCell, kCell, kCell);
        plist += entry;
        ++i;
    }
    // The same picture name stands in layoutV1's "texturesPng"; the two must stay equal.
    plist += " </dict>\n <key>metadata</key>\n <dict>\n  <key>format</key><integer>2</integer>\n"
             "  <key>textureFileName</key><string>testbed_v1_sheet.png</string>\n </dict>\n</dict>\n</plist>\n";
    return plist;
}

// ---- the layout --------------------------------------------------------------------------

// A widget of the file: classname, options and children.
JsonValue widget(const char* classname, JsonValue options, std::vector<JsonValue> children = {})
{
    JsonValue w = JsonValue::object();
    w.set("classname", classname);
    options.set("classname", classname);
    w.set("options", std::move(options));
    JsonValue list = JsonValue::array();
    for (JsonValue& child : children)
        list.push(std::move(child));
    w.set("children", std::move(list));
    return w;
}

JsonValue options(const char* name, double x, double y)
{
    JsonValue o = JsonValue::object();
    o.set("name", name);
    o.set("x", x);
    o.set("y", y);
    return o;
}

// A picture reference. The v1_ names passed here are meant as frames of the sheet, so layoutV1
// lists the sheet and not these names among its files.
JsonValue path(const std::string& file)
{
    JsonValue p = JsonValue::object();
    p.set("path", file);
    p.set("resourceType", 1);
    return p;
}

JsonValue picture(const char* name, const char* frame, double x, double y)
{
    JsonValue o = options(name, x, y);
    o.set("fileNameData", path(frame));
    return widget("ImageView", std::move(o));
}

JsonValue label(const char* name, const char* text, double x, double y, int size)
{
    JsonValue o = options(name, x, y);
    o.set("text", text);
    o.set("fontName", "fonts/DejaVuSans-Bold.ttf");
    o.set("fontSize", size);
    o.set("colorR", 255);
    o.set("colorG", 250);
    o.set("colorB", 235);
    return widget("Label", std::move(o));
}

// One key of a movement. The single scale is used for both axes, so a key can't stretch a widget.
JsonValue frame(int id, double x, double y, double scale, double rotation, int opacity, int tween)
{
    JsonValue f = JsonValue::object();
    f.set("frameid", id);
    f.set("positionx", x);
    f.set("positiony", y);
    f.set("scalex", scale);
    f.set("scaley", scale);
    f.set("rotation", rotation);
    f.set("opacity", opacity);
    f.set("tweenType", tween);
    return f;
}

// The widgets in this layout carry no tag of their own, so within the file the name is what ties
// these keys to a widget.
JsonValue actionNode(const char* name, int tag, std::vector<JsonValue> frames)
{
    JsonValue n = JsonValue::object();
    n.set("name", name);
    n.set("ActionTag", tag);
    JsonValue list = JsonValue::array();
    for (JsonValue& f : frames)
        list.push(std::move(f));
    n.set("actionframelist", std::move(list));
    return n;
}

JsonValue animation(const char* name, bool loop, std::vector<JsonValue> nodes)
{
    JsonValue a = JsonValue::object();
    a.set("name", name);
    a.set("loop", loop);
    a.set("unittime", 0.1);
    JsonValue list = JsonValue::array();
    for (JsonValue& n : nodes)
        list.push(std::move(n));
    a.set("actionnodelist", std::move(list));
    return a;
}

LayoutFile layoutV1()
{
    // A 600 x 1000 card in the middle of the screen; children count from its middle.
    std::vector<JsonValue> gifts;
    // Gifts stand 100 apart at y 330, 230, 130, 30 and -70. That is more than the list's height of
    // 300, so they can't all show at once.
    for (int i = 0; i < 5; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "gift%d", i);
        // The first gift's top lies above the list, which moves every gift down to show it.
        gifts.push_back(picture(name, "v1_gift.png", 150, 330 - i * 100));
    }
    // With its anchor at 0, 0 the position is the list's lower left corner. It covers x -150 to
    // 150 and y -380 to -80 in the card, below the play button and left of the snowman.
    JsonValue list = options("list", -150, -380);
    list.set("direction", 1);
    list.set("width", 300);
    list.set("height", 300);
    list.set("editorClipAble", true);
    list.set("anchorPointX", 0.0);
    list.set("anchorPointY", 0.0);

    JsonValue play = options("buttonPlay", 0, -30);
    play.set("normalData", path("v1_button.png"));
    play.set("pressedData", path("v1_button_pressed.png"));
    play.set("text", "Play");
    play.set("fontName", "fonts/DejaVuSans-Bold.ttf");
    play.set("fontSize", 24);

    JsonValue snowman = options("snowman", 210, -330);
    // The value is a string that itself holds JSON, hence the escaped quotes. Both file names in
    // it are repeated in out.files below.
    snowman.set("customProperty", std::string("{\"JsonFile\": \"skeleton/testbed/snowman.json\", "
                                              "\"AtlasFile\": \"skeleton/testbed/snowman.atlas\", "
                                              "\"Animation\": \"idle\", \"AniLoop\": true}"));
    snowman.set("scaleX", 0.5);
    snowman.set("scaleY", 0.5);

    // Anchored in its middle, the card covers x 84 to 684 and y 180 to 1180 of the 768 x 1363
    // root.
    JsonValue card = options("card", 384, 680);
    card.set("width", 600);
    card.set("height", 1000);
    card.set("anchorPointX", 0.5);
    card.set("anchorPointY", 0.5);

    JsonValue root = options("root", 0, 0);
    root.set("width", 768);
    root.set("height", 1363);
    root.set("anchorPointX", 0.0);
    root.set("anchorPointY", 0.0);

    // The option objects are moved into the tree here, so further settings have to be made above
    // this point.
    JsonValue tree = widget(
        "Panel", std::move(root),
        {widget("Panel", std::move(card),
                {label("title", "Format 1", 0, 420, 40),
                 picture("tree", "v1_tree.png", -150, 230), picture("bell", "v1_bell.png", 150, 230),
                 widget("KVSpineView", std::move(snowman)), widget("Button", std::move(play)),
                 widget("ListView", std::move(list), std::move(gifts))})});

    JsonValue actions = JsonValue::array();
    // The tree sways and the bell swings for ever; "drop" lets the title fall in once.
    actions.push(animation("sway", true,
                           {actionNode("tree", 301, {frame(0, -150, 230, 1.0, -8, 255, 3), frame(10, -150, 230, 1.1, 8, 255, 3),
                                                     frame(20, -150, 230, 1.0, -8, 255, 3)}),
                            actionNode("bell", 302, {frame(0, 150, 230, 1.0, 20, 255, 0), frame(5, 150, 250, 1.0, -20, 255, 26),
                                                     frame(10, 150, 230, 1.0, 20, 255, 0)})}));
    // The title starts 100 above its place, at 1.5 times its size and invisible, and ends at the
    // 0, 420 given in the tree.
    actions.push(animation("drop", false, {actionNode("title", 303, {frame(0, 0, 520, 1.5, 0, 0, 0),
                                                                     frame(8, 0, 420, 1.0, 0, 255, 26)})}));
    JsonValue anim = JsonValue::object();
    anim.set("classname", "");
    anim.set("actionlist", std::move(actions));

    JsonValue file = JsonValue::object();
    JsonValue textures = JsonValue::array();
    textures.push("testbed_v1_sheet.plist");
    JsonValue png = JsonValue::array();
    png.push("testbed_v1_sheet.png");
    file.set("textures", std::move(textures));
    file.set("texturesPng", std::move(png));
    file.set("version", "1.2.0.1");
    // The design size repeats the root panel's width and height, so change them together.
    file.set("designWidth", 768);
    file.set("designHeight", 1363);
    file.set("widgetTree", std::move(tree));
    file.set("animation", std::move(anim));

    LayoutFile out;
    out.path = kFile;
    out.json = file.dump();
    // This list is kept by hand, unlike that of the dialogs, which is collected from the nodes. A
    // new font, skeleton or sheet used above has to be added here.
    out.files = {kSheet, kSheetPicture, "fonts/DejaVuSans-Bold.ttf", "skeleton/testbed/snowman.json",
                 "skeleton/testbed/snowman.atlas"};
    return out;
}

} // namespace

bool writeFormat1Sheet(Output& out)
{
    const int n = int(std::size(kFrames));
    // The width follows the number of names in kFrames, but the calls below are fixed. A new frame
    // needs a name there and a drawing call at the matching multiple of kCell.
    Canvas sheet(kCell * n, kCell);
    cairo_t* cr = sheet.cr();
    tree(cr, 0);
    gift(cr, kCell);
    button(cr, 2 * kCell, kButton);
    button(cr, 3 * kCell, kButtonPressed);
    bell(cr, 4 * kCell);
    const std::vector<uint8_t> png = sheet.encodePng();
    // Stops at the first failure, so the property list isn't written unless the picture was.
    return !png.empty() && out.write(kSheetPicture, png) && out.write(kSheet, sheetPlist());
}

std::vector<LayoutFile> format1Layouts() { return {layoutV1()}; }

} // namespace content::layout
