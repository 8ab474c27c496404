#include "SweepWriter.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <algorithm>

namespace sweep {
namespace {

constexpr float kWidth = 768.0f;
constexpr float kHeight = 1363.0f;
constexpr double kFrame = 1.0 / 60.0;

// A small fixed generator, so that a seed gives the same play on every machine and library.
class Dice {
public:
    explicit Dice(uint64_t seed) : _state(seed) { _state = next() ^ 0x2545F4914F6CDD1Dull; }
    uint64_t next()
    {
        uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return int(next() % uint64_t(n)); }
    float between(float lo, float hi) { return lo + (hi - lo) * float(next() >> 40) / float(1ull << 24); }
    bool chance(int percent) { return below(100) < percent; }
    template <size_t N> const char* pick(const char* const (&names)[N]) { return names[below(int(N))]; }

private:
    uint64_t _state;
};

// The names a child finds on each screen (the random taps on nodes pick from these).
const char* const kWelcomeNames[] = {"play", "toolParents", "toolAwards", "toolInfo", "toolMusic", "model01"};
const char* const kSalonNames[] = {"photo_1", "photo_2", "photo_3", "photo_4", "photo_5",
                                   "free_mode", "copy_mode", "menuMain", "bg"};
const char* const kListNames[] = {"leve01", "leve02", "leve03", "leve04", "leve05", "leve06", "page_1", "page_2",
                                  "close"};
const char* const kArrivalNames[] = {"next", "bubble", "menuMain", "model", "dia_text"};
const char* const kStylingNames[] = {"done", "targetTip", "target", "up", "menu", "menuMain", "tool_2", "tool_3",
                                     "tool_4", "tool_10", "hairTop_left", "hairMid_right", "skin"};
const char* const kResultNames[] = {"exit", "retry", "target_photo", "current_photo", "star01"};
const char* const kWallNames[] = {"close", "photo", "album_photo01", "album_photo02", "addPhotoLayer"};
const char* const kMenuNames[] = {"menuInfo", "menuHome", "menuMusic", "menuBack", "menuCamera", "menuMain"};
// The picker's first page in both styling scenes, and where its four slots are on any page.
const char* const kFirstPageTools[] = {"tool_2", "tool_3", "tool_4", "tool_10"};
const float kSlots[] = {96.0f, 288.0f, 480.0f, 672.0f};
constexpr float kSlotY = 150.0f;

class Writer {
public:
    Writer(Dice& dice, Stretch& out, int index) : _dice(dice), _out(out), _index(index)
    {
        for (const ScriptLine& l : out.lines) {
            _outing = std::max(_outing, l.outing);
            _looks += l.text.rfind("state ", 0) == 0 ? 1 : 0;
        }
    }

    void line(bool onNode, const char* format, ...) __attribute__((format(printf, 3, 4)))
    {
        char text[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        _out.lines.push_back(ScriptLine{text, _outing, onNode});
    }
    void wait(double seconds)
    {
        line(false, "wait %.2f", seconds);
        _out.gameSeconds += seconds;
    }
    // Every node line comes right after a state file, which tells where the game was when the
    // node was not there.
    void tapNode(const char* name)
    {
        look();
        line(true, "tapnode %s", name);
        _out.gameSeconds += 2 * kFrame;
    }
    void dragNode(const char* name, float x, float y, float seconds)
    {
        look();
        line(true, "dragnode %s %.1f %.1f %.2f", name, x, y, seconds);
        _out.gameSeconds += seconds + kFrame;
    }
    void look() { line(false, "state c%02d-%03d.json", _index, _looks++); }
    void startOuting() { ++_outing; }

    void point(float& x, float& y)
    {
        if (_dice.chance(90)) {
            x = _dice.between(0.0f, kWidth);
            y = _dice.between(0.0f, kHeight);
        } else {
            x = _dice.between(-200.0f, kWidth + 200.0f);
            y = _dice.between(-200.0f, kHeight + 200.0f);
        }
    }
    // A point on the customer in the chair.
    void onCustomer(float& x, float& y)
    {
        x = _dice.between(230.0f, 680.0f);
        y = _dice.between(380.0f, 1050.0f);
    }

    const char* nameOn(Screen s)
    {
        switch (s) {
        case Screen::Welcome: return _dice.pick(kWelcomeNames);
        case Screen::Salon: return _dice.pick(kSalonNames);
        case Screen::List: return _dice.pick(kListNames);
        case Screen::Arrival: return _dice.pick(kArrivalNames);
        case Screen::Styling: return _dice.pick(kStylingNames);
        case Screen::Result: return _dice.pick(kResultNames);
        case Screen::Wall: return _dice.pick(kWallNames);
        default: break;
        }
        return _dice.chance(50) ? "close" : "button4";
    }

    // Now and then, between two steps of the way: what a child does on her own.
    void fidget(Screen s, int percent)
    {
        if (!_dice.chance(percent))
            return;
        float x = 0, y = 0, x2 = 0, y2 = 0;
        switch (_dice.below(12)) {
        case 0:
        case 1:
            point(x, y);
            line(false, "tap %.1f %.1f", x, y);
            _out.gameSeconds += 2 * kFrame;
            break;
        case 2: // a fast double tap
            point(x, y);
            line(false, "tap %.1f %.1f", x, y);
            line(false, "tap %.1f %.1f", x + _dice.between(-4, 4), y + _dice.between(-4, 4));
            _out.gameSeconds += 4 * kFrame;
            break;
        case 3: { // a long press
            point(x, y);
            line(false, "down %.1f %.1f", x, y);
            wait(_dice.between(0.4f, 1.5f));
            line(false, "up %.1f %.1f", x, y);
            break;
        }
        case 4: {
            point(x, y);
            point(x2, y2);
            const float seconds = _dice.between(0.05f, 0.8f);
            line(false, "drag %.1f %.1f %.1f %.1f %.2f", x, y, x2, y2, seconds);
            _out.gameSeconds += seconds;
            break;
        }
        case 5:
            line(false, _dice.chance(50) ? "key back" : "key menu");
            break;
        case 6: { // away and back, sometimes in the middle of a touch
            const bool touching = _dice.chance(30);
            if (touching) {
                point(x, y);
                line(false, "down %.1f %.1f", x, y);
            }
            line(false, "background");
            if (_dice.chance(60))
                wait(_dice.between(0.05f, 2.0f));
            if (_dice.chance(25))
                line(false, _dice.chance(50) ? "key back" : "key menu");
            line(false, "foreground");
            if (touching)
                line(false, "up %.1f %.1f", x, y);
            break;
        }
        case 7:
        case 8: // a node of the screen, tapped
            tapNode(nameOn(s));
            break;
        case 9: // a node of the screen, dragged somewhere
            point(x, y);
            dragNode(nameOn(s), x, y, _dice.between(0.0f, 0.6f));
            break;
        case 10: // the popup menu opened, and maybe one of its buttons
            tapNode("menuMain");
            wait(0.5);
            if (_dice.chance(40))
                tapNode(_dice.pick(kMenuNames));
            break;
        default:
            wait(_dice.between(0.05f, 1.5f));
            break;
        }
    }

    // A few strokes of the picker's tools on the customer, a page turn of the picker now and then.
    void style(Screen s, int strokes)
    {
        for (int i = 0; i < strokes; ++i) {
            float x = 0, y = 0;
            onCustomer(x, y);
            switch (_dice.below(6)) {
            case 0: // the picker turned to another page
                line(false, "drag %.1f 120 %.1f 120 0.30", _dice.chance(50) ? 650.0f : 120.0f,
                     _dice.chance(50) ? 100.0f : 660.0f);
                _out.gameSeconds += 0.3;
                wait(0.8);
                break;
            case 1: { // a tool tapped, then a spot on the customer
                const float slot = kSlots[_dice.below(4)];
                line(false, "tap %.1f %.1f", slot, kSlotY);
                wait(_dice.between(0.3f, 1.5f));
                line(false, "tap %.1f %.1f", x, y);
                _out.gameSeconds += 4 * kFrame;
                break;
            }
            case 2: // a tool of the picker's first page by name, wherever the picker now is
                dragNode(_dice.pick(kFirstPageTools), x, y, _dice.between(0.2f, 0.8f));
                break;
            default: { // whatever tool the picker shows in a slot, dragged onto the customer
                const float seconds = _dice.between(0.2f, 0.9f);
                line(false, "drag %.1f %.1f %.1f %.1f %.2f", kSlots[_dice.below(4)] + _dice.between(-20, 20),
                     kSlotY + _dice.between(-20, 20), x, y, seconds);
                _out.gameSeconds += seconds;
                break;
            }
            }
            wait(_dice.between(0.5f, 3.0f));
            fidget(s, 15);
        }
    }

    // A photo of the customer through the menu's camera, kept in the game's album (mostly).
    void photo(Screen s)
    {
        tapNode("menuMain");
        wait(0.6);
        tapNode("menuCamera");
        wait(1.5);
        look();
        fidget(Screen::Snapshot, 20);
        tapNode(_dice.chance(75) ? "button4" : _dice.chance(50) ? "button3" : "button1");
        wait(1.5);
        tapNode("close");
        wait(1.0);
        fidget(s, 20);
    }

    void level(const StartHints& hints)
    {
        tapNode("copy_mode");
        wait(2.0);
        look();
        const int level = _dice.chance(75) ? 1 + _dice.below(std::max(1, std::min(hints.nowGameLevel, 18)))
                                            : 1 + _dice.below(18);
        // The list opens on the newest page; the outing turns to the level's page first.
        for (int page = 0; page < 3 && _dice.chance(40); ++page) {
            line(false, "drag %.1f 700 %.1f 700 0.30", _dice.chance(50) ? 600.0f : 150.0f,
                 _dice.chance(50) ? 150.0f : 600.0f);
            _out.gameSeconds += 0.3;
            wait(1.0);
        }
        fidget(Screen::List, 20);
        char name[16];
        std::snprintf(name, sizeof name, "leve%02d", level);
        tapNode(name);
        wait(3.0);
        look();
        fidget(Screen::Arrival, 30);
        if (_dice.chance(70))
            tapNode("next");
        else
            wait(8.5);
        // The target look shows large for its first seconds and holds every touch meanwhile.
        wait(_dice.between(6.0f, 9.0f));
        look();
        for (int round = 0, rounds = 1 + (_dice.chance(25) ? 1 : 0); round < rounds; ++round) {
            style(Screen::Styling, 2 + _dice.below(6));
            if (_dice.chance(25))
                tapNode("target");
            if (_dice.chance(50))
                photo(Screen::Styling);
            look();
            tapNode("done");
            wait(7.5);
            look();
            fidget(Screen::Result, 25);
            if (round + 1 < rounds) {
                tapNode("retry");
                wait(4.0);
                look();
            }
        }
        tapNode(_dice.chance(85) ? "exit" : "retry");
        wait(4.0);
        look();
        tapNode("close"); // the list the salon opens on a newly opened level
        wait(1.0);
    }

    void free()
    {
        tapNode("free_mode");
        wait(3.5);
        look();
        style(Screen::Styling, 2 + _dice.below(5));
        if (_dice.chance(65))
            photo(Screen::Styling);
        look();
        tapNode("done");
        wait(3.0);
        look();
    }

    void wall(const StartHints& hints)
    {
        char name[24];
        std::snprintf(name, sizeof name, "photo_%d", 1 + _dice.below(5));
        tapNode(name);
        wait(1.5);
        look();
        for (int i = 0, moves = 1 + _dice.below(3); i < moves; ++i) {
            std::snprintf(name, sizeof name, "album_photo%02d", 1 + _dice.below(std::max(1, std::min(hints.albumPhotos, 6))));
            if (_dice.chance(50))
                tapNode(name);
            else // dropped on the large photo, or somewhere outside
                dragNode(name, _dice.chance(70) ? 384.0f : _dice.between(0, kWidth),
                         _dice.chance(70) ? 860.0f : _dice.between(0, kHeight), _dice.between(0.1f, 0.6f));
            wait(1.2);
            fidget(Screen::Wall, 25);
        }
        look();
        tapNode("close");
        wait(1.0);
    }

    void home()
    {
        tapNode("menuMain");
        wait(0.6);
        tapNode("menuHome");
        wait(3.0);
        look();
        fidget(Screen::Welcome, 40);
        tapNode("play");
        wait(3.0);
    }

    void stretch(const StartHints& hints)
    {
        line(false, "# sweep stretch %d", _index);
        wait(1.0);
        look();
        wait(2.6);
        fidget(Screen::Welcome, 30);
        tapNode("play");
        wait(3.0);
        look();
        outingsAndEnd(hints, 1 + _dice.below(2));
    }

    void outing(const StartHints& hints)
    {
        startOuting();
        fidget(Screen::Salon, 25);
        const int roll = _dice.below(100);
        if (roll < 50)
            level(hints);
        else if (roll < 70)
            free();
        else if (roll < 90)
            wall(hints);
        else
            home();
        look();
    }

    void outingsAndEnd(const StartHints& hints, int outings)
    {
        for (int i = 0; i < outings; ++i)
            outing(hints);
        // Sometimes the child leaves the game from the welcome screen (yes to the question).
        if (_dice.chance(15)) {
            startOuting();
            tapNode("menuMain");
            wait(0.6);
            tapNode("menuHome");
            wait(3.0);
            line(false, "answer 1");
            line(false, "key back");
            wait(0.5);
        }
        look();
    }

private:
public:
    // The way back to the salon from a screen.
    void backToSalon(Screen s)
    {
        startOuting();
        // A scene still fading in shows no nodes yet; the styling scene holds touches while its
        // target look shows large.
        wait(s == Screen::Styling || s == Screen::Arrival ? 4.0 : 1.5);
        switch (s) {
        case Screen::Start:
            wait(3.0);
            [[fallthrough]];
        case Screen::Welcome:
            tapNode("play");
            wait(3.0);
            break;
        case Screen::Salon:
            break;
        case Screen::List:
        case Screen::Wall:
        case Screen::Snapshot:
        case Screen::Dialog:
            tapNode("close");
            wait(1.0);
            break;
        case Screen::Result:
            tapNode("exit");
            wait(4.0);
            break;
        case Screen::Loading:
            wait(2.0);
            break;
        case Screen::Arrival:
        case Screen::Styling:
            tapNode("menuMain");
            wait(0.6);
            tapNode("menuBack");
            wait(3.0);
            break;
        }
        look();
    }

private:
    Dice& _dice;
    Stretch& _out;
    int _index;
    int _outing = 0;
    int _looks = 0;
};

} // namespace

std::string Stretch::text() const
{
    std::string out;
    for (const ScriptLine& l : lines)
        out += l.text + "\n";
    return out;
}

Stretch writeStretch(uint64_t seed, int index, const StartHints& hints)
{
    Dice dice(seed * 1000003ull + uint64_t(index));
    Stretch out;
    Writer writer(dice, out, index);
    writer.stretch(hints);
    return out;
}

bool replanStretch(Stretch& stretch, int lineNumber, Screen now, uint64_t seed, int index, int attempt,
                   const StartHints& hints)
{
    if (lineNumber < 1 || lineNumber > int(stretch.lines.size()) || !stretch.lines[size_t(lineNumber - 1)].onNode)
        return false;
    const std::string missed = stretch.lines[size_t(lineNumber - 1)].text;
    stretch.lines.resize(size_t(lineNumber - 1));
    stretch.gameSeconds = 0;
    for (const ScriptLine& l : stretch.lines)
        if (l.text.rfind("wait ", 0) == 0)
            stretch.gameSeconds += std::atof(l.text.c_str() + 5);
    Dice dice(seed * 1000003ull + uint64_t(index) + 7919ull * uint64_t(attempt));
    Writer writer(dice, stretch, index);
    writer.line(false, "# not on the screen: %s", missed.c_str());
    writer.backToSalon(now);
    writer.outingsAndEnd(hints, 1);
    return true;
}

} // namespace sweep
