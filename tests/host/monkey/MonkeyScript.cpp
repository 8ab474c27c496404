// Writes a random but legal automation script, the same one for the same seed: a restless child
// tapping and dragging everywhere, on named nodes, off the screen, with device keys and the app
// going to the background in the middle of a drag.
//
//   frostlocks-monkey-script SEED LINES [NODE_NAME...]
//
// Points are design units (768 x 1363, origin lower left); some land outside the screen on
// purpose. Node names come from the scene's `state` file; without any, only points are used.

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr float kWidth = 768.0f;
constexpr float kHeight = 1363.0f;

// A small fixed generator, so a seed gives the same script on every machine and library.
class Dice {
public:
    // The seed is mixed first: neighbouring seeds would otherwise give the same rolls shifted.
    explicit Dice(uint64_t seed) : _state(seed)
    {
        _state = next() ^ 0x2545F4914F6CDD1Dull;
    }

    uint64_t next()
    {
        uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    int below(int n) { return int(next() % uint64_t(n)); }
    // lo .. hi
    float between(float lo, float hi) { return lo + (hi - lo) * float(next() >> 40) / float(1ull << 24); }
    bool chance(int percent) { return below(100) < percent; }

private:
    uint64_t _state;
};

class Writer {
public:
    Writer(Dice& dice, std::vector<std::string> nodes) : _dice(dice), _nodes(std::move(nodes)) {}

    int lines() const { return _lines; }

    void line(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, format);
        std::vprintf(format, args);
        va_end(args);
        std::putchar('\n');
        ++_lines;
    }

    // Mostly on the screen, sometimes a little or far beyond an edge.
    void point(float& x, float& y)
    {
        if (_dice.chance(85)) {
            x = _dice.between(0.0f, kWidth);
            y = _dice.between(0.0f, kHeight);
        } else {
            x = _dice.between(-300.0f, kWidth + 300.0f);
            y = _dice.between(-300.0f, kHeight + 300.0f);
        }
    }

    // Short waits are the rule, a long look now and then.
    float waitSeconds()
    {
        if (_dice.chance(70))
            return _dice.between(0.01f, 0.2f);
        return _dice.between(0.2f, 2.0f);
    }

    const std::string* node()
    {
        if (_nodes.empty())
            return nullptr;
        return &_nodes[size_t(_dice.below(int(_nodes.size())))];
    }

    void step()
    {
        float x = 0, y = 0, x2 = 0, y2 = 0;
        switch (_dice.below(15)) {
        case 0:
        case 1:
            point(x, y);
            line("tap %.1f %.1f", x, y);
            break;
        case 2: // a fast double tap
            point(x, y);
            line("tap %.1f %.1f", x, y);
            if (_dice.chance(50))
                line("wait 0.02");
            line("tap %.1f %.1f", x + _dice.between(-4, 4), y + _dice.between(-4, 4));
            break;
        case 3: // a long press, the finger wandering a little
            point(x, y);
            line("down %.1f %.1f", x, y);
            line("wait %.2f", _dice.between(0.5f, 2.0f));
            if (_dice.chance(50))
                line("move %.1f %.1f", x + _dice.between(-6, 6), y + _dice.between(-6, 6));
            line("up %.1f %.1f", x, y);
            break;
        case 4:
        case 5:
            point(x, y);
            point(x2, y2);
            line("drag %.1f %.1f %.1f %.1f %.2f", x, y, x2, y2, _dice.between(0.0f, 0.8f));
            break;
        case 6: { // a drag that runs off the screen and is let go out there
            point(x, y);
            const int side = _dice.below(4);
            x2 = side == 0 ? -200.0f : side == 1 ? kWidth + 200.0f : _dice.between(0, kWidth);
            y2 = side == 2 ? -200.0f : side == 3 ? kHeight + 200.0f : _dice.between(0, kHeight);
            line("drag %.1f %.1f %.1f %.1f %.2f", x, y, x2, y2, _dice.between(0.05f, 0.6f));
            break;
        }
        case 7: // step by step, maybe with the app sent away in the middle
        {
            point(x, y);
            line("down %.1f %.1f", x, y);
            const int moves = 1 + _dice.below(8);
            const int away = _dice.chance(40) ? _dice.below(moves) : -1;
            for (int i = 0; i < moves; ++i) {
                point(x2, y2);
                x += (x2 - x) * 0.3f;
                y += (y2 - y) * 0.3f;
                line("move %.1f %.1f", x, y);
                if (i == away) {
                    line("background");
                    if (_dice.chance(50))
                        line("wait %.2f", waitSeconds());
                    if (_dice.chance(50))
                        line("move %.1f %.1f", x + 10.0f, y - 10.0f);
                    line("foreground");
                }
            }
            line("up %.1f %.1f", x, y);
            break;
        }
        case 8:
            if (const std::string* n = node())
                line("tapnode %s", n->c_str());
            break;
        case 9:
            if (const std::string* n = node()) {
                point(x, y);
                line("dragnode %s %.1f %.1f %.2f", n->c_str(), x, y, _dice.between(0.0f, 0.8f));
            }
            break;
        case 10:
            line(_dice.chance(60) ? "key back" : "key menu");
            break;
        case 12: // a look at the picture or the state now and then, even mid-play
            if (_dice.chance(25))
                line(_dice.chance(50) ? "shot monkey.png" : "state monkey.json");
            else
                line("wait %.2f", waitSeconds());
            break;
        case 11: // away and back, sometimes twice over, or touched and keyed while away
            line("background");
            if (_dice.chance(20))
                line("background");
            if (_dice.chance(60))
                line("wait %.2f", waitSeconds());
            if (_dice.chance(30)) {
                point(x, y);
                line("tap %.1f %.1f", x, y);
                line(_dice.chance(50) ? "key back" : "key menu");
            }
            line("foreground");
            if (_dice.chance(20))
                line("foreground");
            break;
        default:
            line("wait %.2f", waitSeconds());
            break;
        }
    }

private:
    Dice& _dice;
    std::vector<std::string> _nodes;
    int _lines = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SEED LINES [NODE_NAME...]\n", argv[0]);
        return 1;
    }
    char* end = nullptr;
    const unsigned long long seed = std::strtoull(argv[1], &end, 10);
    if (*end != '\0') {
        std::fprintf(stderr, "the seed must be a whole number\n");
        return 1;
    }
    const long wanted = std::strtol(argv[2], &end, 10);
    if (*end != '\0' || wanted < 1 || wanted > 100000) {
        std::fprintf(stderr, "the line count must be from 1 to 100000\n");
        return 1;
    }
    std::vector<std::string> nodes;
    for (int i = 3; i < argc; ++i) {
        const std::string name = argv[i];
        // A name with a space or a comment sign would not survive as one script word.
        if (!name.empty() && name.find_first_of(" \t#") == std::string::npos)
            nodes.push_back(name);
    }
    Dice dice(seed);
    Writer writer(dice, nodes);
    std::printf("# monkey seed %llu\n", seed);
    while (writer.lines() < wanted)
        writer.step();
    // The run ends with the state, so a finished script leaves something to look at.
    std::printf("state monkey.json\n");
    return 0;
}
