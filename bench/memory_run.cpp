// Memory over a long session, headless: the resident size of the process while the hair of a
// customer is cut, grown and dyed for minutes of game time, and while a salon-sized scene is
// replaced a hundred times. Every frame is drawn and finished as the headless host does. What
// matters is that the resident size stays flat once the first rounds have warmed the caches.
//
//   bench_memory [HAIR_SECONDS] [SWITCHES] [--untuned]      (defaults 300 and 100)
//
// --untuned leaves glibc's allocator as it comes, to compare with the hosts' tuning.
// Prints the peak and final resident size of each phase and the spread of the samples taken
// after the first tenth of it.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/common/CustomerGeometry.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Files.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/salon/Hair.h"
#include "host/app/HostMemory.h"

namespace {

namespace geometry = content::geometry;
constexpr float kFrame = 1.0f / 60.0f;

double residentMb()
{
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0.0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
        resident = 0;
    std::fclose(statm);
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Samples {
    std::vector<double> mb;
    void take() { mb.push_back(residentMb()); }
    void report(const char* phase) const
    {
        if (mb.empty())
            return;
        const size_t settled = mb.size() / 10;
        const auto [low, high] = std::minmax_element(mb.begin() + long(settled), mb.end());
        std::printf("%-28s peak %7.1f MB  final %7.1f MB  after warm-up %7.1f .. %7.1f MB (spread %.1f)\n", phase,
                    *std::max_element(mb.begin(), mb.end()), mb.back(), *low, *high, *high - *low);
    }
};

void frame()
{
    engine::Director::getInstance().mainLoop(kFrame);
    engine::Renderer::getInstance().finish();
}

Hair* addPart(engine::Node* layout, const char* key)
{
    for (const geometry::HairSpot& spot : geometry::kHairSpots) {
        if (std::string(spot.key) != key)
            continue;
        Hair* hair = Hair::create(spot.key, 1, HairLevel(int(spot.kind)), spot.mirrored);
        if (hair) {
            hair->setPosition(spot.anchor.x, spot.anchor.y);
            layout->addChild(hair);
        }
        return hair;
    }
    return nullptr;
}

// Cuts, grows, dyes and sprays the hair every half second of game time.
void playHair(int seconds, Samples& samples)
{
    auto* scene = engine::Scene::create();
    engine::Director::getInstance().replaceScene(scene);
    scene->addChild(engine::Sprite::create("game/p002_hair/bg/bg001.png"));
    Hair* left = addPart(scene, "hairBotFront_left");
    Hair* right = addPart(scene, "hairBotFront_right");
    Hair* bot = addPart(scene, "hairBot");
    Hair* top = addPart(scene, "hairTop_left");
    if (!left || !right || !bot || !top) {
        std::fprintf(stderr, "bench_memory: the hair pictures are missing (build target assets)\n");
        std::exit(1);
    }
    left->Attach(right);
    left->Attach(bot);
    const char* dyes[] = {"Dyeing001", "Dyeing005", "Dyeing009", "Dyeing014"};
    const char* patterns[] = {"Color003", "Color011"};
    const int frames = seconds * 60;
    for (int i = 0; i < frames; ++i) {
        if (i % 30 == 0) {
            const int step = i / 30;
            switch (step % 6) {
            case 0: left->cutHairLengthAndAttachHair(); break;
            case 1: left->growHairLengthAndAttachHair(); break;
            case 2: left->dyeingHairAndAttachHair(dyes[(step / 6) % 4]); break;
            case 3: top->refreshHairTextureFromColor(patterns[(step / 6) % 2]); break;
            case 4: top->cutHair(); break;
            default: top->growHair(); break;
            }
            (void)left->isTouchIn(engine::Vec2(300.0f, 700.0f));
        }
        frame();
        if (i % 60 == 0)
            samples.take();
    }
}

// A scene of pictures like the salon's: backgrounds, frames and a few dozen items.
engine::Scene* salonLikeScene(int round)
{
    auto* scene = engine::Scene::create();
    char name[96];
    std::snprintf(name, sizeof name, "game/p002_hair/bg/bg%03d.png", 1 + round % 8);
    scene->addChild(engine::Sprite::create(name));
    for (int i = 0; i < 40; ++i) {
        auto* sprite = engine::Sprite::create("game/p002_hair/done.png");
        if (sprite) {
            sprite->setPosition(float(40 + (i % 8) * 90), float(200 + (i / 8) * 200));
            scene->addChild(sprite);
        }
    }
    return scene;
}

void switchScenes(int switches, Samples& samples)
{
    for (int round = 0; round < switches; ++round) {
        engine::Director::getInstance().replaceScene(salonLikeScene(round));
        for (int i = 0; i < 10; ++i)
            frame();
        engine::TextureCache::getInstance().removeUnusedTextures();
        samples.take();
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool untuned = std::erase(args, std::string("--untuned")) > 0;
    if (!untuned)
        host::tuneAllocatorForPictures();
    const int seconds = args.size() > 0 ? std::max(1, std::atoi(args[0].c_str())) : 300;
    const int switches = args.size() > 1 ? std::max(1, std::atoi(args[1].c_str())) : 100;
    auto context = engine::HeadlessContext::create(768, 1363);
    if (!context || !engine::Renderer::getInstance().init()) {
        std::fprintf(stderr, "bench_memory: no headless GLES2 context\n");
        return 1;
    }
    const char* assets = std::getenv("FROSTLOCKS_ASSETS");
    engine::Files::getInstance().setResourceRoot(assets ? assets : FROSTLOCKS_BENCH_ASSETS);
    engine::Files::getInstance().setSearchPaths({""});
    engine::Director& director = engine::Director::getInstance();
    director.setScreenFramebuffer(context->getFramebuffer());
    director.runWithScene(engine::Scene::create());
    frame();

    std::printf("start                        %7.1f MB\n", residentMb());
    Samples hair, scenes;
    playHair(seconds, hair);
    hair.report("hair play");
    switchScenes(switches, scenes);
    scenes.report("scene switches");
    director.end();
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
