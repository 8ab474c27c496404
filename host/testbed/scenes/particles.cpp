// Particles: every particle file of the asset tree in turn, each on a light and a dark ground
// side by side (a new file every kShowSeconds, first at scene start, in name order; the label
// "name" says which), so a colour that washes out on the salon's pale walls or vanishes in the
// dark shows at once. Below them two systems written here at scene start (a fountain and a ring
// in radius mode) show something without the tree: "dragged" circles the screen in free mode
// and leaves a trail, "grouped" circles beside it carrying its particles along. A label counts
// the live particles.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/media/Label.h"
#include "engine/media/ParticleSystem.h"
#include "engine/platform/Files.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

using engine::Color4B;
using engine::Color4F;
using engine::ParticleSystem;
using engine::Vec2;

// Sets up a scene that pages through the particle files of the asset tree and runs three generated
// systems below them. createScene() lays the grounds and the title label, then hands both scene
// and label to a Showcase, which a timer on the scene keeps alive and calls. The generated systems
// are first written out as property lists and then loaded through place(), the same path the asset
// files take. Child names tie the parts together: the Showcase finds the pair it must replace by
// name.
constexpr float kShowSeconds = 2.0f;
constexpr float kGroundBottom = 560.0f;
const Vec2 kLightSpot(192.0f, 960.0f);
const Vec2 kDarkSpot(576.0f, 960.0f);

// std::to_string writes a float with six decimals, so whole numbers come out as reals too: 300
// becomes 300.000000.
std::string realKey(const char* key, float value)
{
    return "<key>" + std::string(key) + "</key><real>" + std::to_string(value) + "</real>\n";
}

// A particle file in the common property-list form, written to the writable folder.
std::string writeParticleFile(const std::string& name, const std::vector<std::pair<const char*, float>>& reals)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    for (const auto& [key, value] : reals)
        text += realKey(key, value);
    text += "<key>textureFileName</key><string>particles/sparkle.png</string>\n</dict></plist>\n";
    const engine::Files& files = engine::Files::getInstance();
    const std::string folder = files.getWritablePath() + "testbed/";
    files.createDirectory(folder);
    // An empty path reports a failed write; place() turns it into a null system, so the rest of
    // the scene still comes up.
    return files.writeStringToFile(text, folder + name) ? folder + name : "";
}

std::string fountainFile()
{
    return writeParticleFile("fountain.plist",
                             {{"maxParticles", 300}, {"duration", -1}, {"emissionRate", 120}, {"angle", 90},
                              {"angleVariance", 12}, {"speed", 420}, {"speedVariance", 60}, {"gravityy", -600},
                              {"particleLifespan", 1.6f}, {"particleLifespanVariance", 0.3f},
                              {"startParticleSize", 26}, {"finishParticleSize", 8}, {"startColorRed", 0.5f},
                              {"startColorGreen", 0.8f}, {"startColorBlue", 1}, {"startColorAlpha", 1},
                              {"finishColorRed", 1}, {"finishColorGreen", 1}, {"finishColorBlue", 1},
                              {"finishColorAlpha", 0}, {"blendFuncSource", 770}, {"blendFuncDestination", 1},
                              {"positionType", 0}});
}

// Over its 2 s life a particle's radius shrinks from about 150 to 20 while it turns 240 degrees
// (120 a second). An angle variance of 180 to either side spreads the starts over the full circle.
std::string ringFile()
{
    return writeParticleFile("ring.plist",
                             {{"maxParticles", 160}, {"duration", -1}, {"emitterType", 1}, {"maxRadius", 150},
                              {"maxRadiusVariance", 6}, {"minRadius", 20}, {"rotatePerSecond", 120},
                              {"angleVariance", 180}, {"particleLifespan", 2}, {"startParticleSize", 22},
                              {"finishParticleSize", 4}, {"startColorRed", 1}, {"startColorGreen", 0.6f},
                              {"startColorBlue", 0.8f}, {"startColorAlpha", 1}, {"finishColorRed", 1},
                              {"finishColorGreen", 0.9f}, {"finishColorBlue", 0.4f}, {"finishColorAlpha", 0},
                              {"blendFuncSource", 770}, {"blendFuncDestination", 1}, {"positionType", 2}});
}

// Returns null for an empty path, a file that does not exist or one that does not load, so callers
// must check before using the result. On success the system is already a child of the scene.
ParticleSystem* place(engine::Scene* scene, const std::string& file, const Vec2& at, const char* name)
{
    if (file.empty() || !engine::Files::getInstance().isFileExist(file))
        return nullptr;
    ParticleSystem* system = ParticleSystem::create(file);
    if (!system)
        return nullptr;
    system->setPosition(at);
    system->setName(name);
    scene->addChild(system);
    return system;
}

// The asset tree's particle files ("particles/<name>.plist"), sorted by name.
std::vector<std::string> particleFiles()
{
    // One known file serves to locate the folder on disk. If bg.plist is not found the list stays
    // empty, even when other particle files are there.
    const std::string any = engine::Files::getInstance().fullPathForFilename("particles/bg.plist");
    std::vector<std::string> files;
    if (any.empty())
        return files;
    std::error_code ec;
    // The error code overload makes a folder that cannot be opened yield an empty loop instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(any).parent_path(), ec))
        if (entry.path().extension() == ".plist")
            files.push_back("particles/" + entry.path().filename().string());
    // Directory iteration has no defined order, so the sort is what makes the sequence repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

// One file at a time on both grounds; the previous pair leaves when the next comes.
class Showcase {
public:
    // The folder is listed once, here; files added later do not join the round.
    Showcase(engine::Scene* scene, engine::Label* name) : _scene(scene), _name(name), _files(particleFiles()) {}

    void showNext()
    {
        // The old pair must go before the new one is placed, because both use the same two names.
        for (const char* old : {"lightShow", "darkShow"})
            if (engine::Node* node = _scene->getChildByName(old))
                node->removeFromParent();
        if (_files.empty()) {
            if (_name)
                _name->setString("no particle files in the asset tree");
            return;
        }
        // The remainder wraps the count round: with 3 files and _next at 4 the index is 1, and the
        // label reads 2/3. The empty list was handled above, so there is no division by zero.
        const std::string& file = _files[_next % _files.size()];
        place(_scene, file, kLightSpot, "lightShow");
        place(_scene, file, kDarkSpot, "darkShow");
        if (_name)
            _name->setString(std::to_string(_next % _files.size() + 1) + "/" + std::to_string(_files.size()) + "  " +
                             file.substr(file.find('/') + 1));
        ++_next;
    }

private:
    // Not owned. The scene's timer holds the Showcase, so a strong reference here would keep both
    // alive for ever.
    engine::Scene* _scene;
    // May be null when the font could not be loaded; the files are then shown without a title.
    engine::Label* _name;
    std::vector<std::string> _files;
    size_t _next = 0;
};

void addGrounds(engine::Scene* scene)
{
    // From 560 up to 1363 makes 803 units, which puts the show spots at y 960 close to the middle
    // of the grounds.
    const float height = 1363.0f - kGroundBottom;
    engine::ColorLayer* light = engine::ColorLayer::create(Color4B(250, 244, 236, 255), 384.0f, height);
    light->setPosition(0.0f, kGroundBottom);
    light->setName("lightGround");
    scene->addChild(light, -5);
    engine::ColorLayer* dark = engine::ColorLayer::create(Color4B(22, 30, 64, 255), 384.0f, height);
    dark->setPosition(384.0f, kGroundBottom);
    dark->setName("darkGround");
    scene->addChild(dark, -5);
}

// Around a circle for ever, so that the position types show.
void circle(engine::Node* node, const Vec2& centre, float radius)
{
    std::vector<engine::FiniteTimeAction*> steps;
    // Each of the 24 moves covers 15 degrees in 0.15 s, so a lap takes 3.6 s. The last one, at a
    // full turn, ends where the lap began, and the repeat joins without a jump.
    for (int i = 1; i <= 24; ++i) {
        const float a = float(i) / 24.0f * 6.2831853f;
        steps.push_back(engine::MoveTo::create(0.15f, centre + Vec2(std::cos(a), std::sin(a)) * radius));
    }
    // Starting on the circle at angle 0 keeps the first move as short as the others.
    node->setPosition(centre + Vec2(radius, 0));
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(steps)));
}

void addCounter(engine::Scene* scene)
{
    engine::Label* counter = engine::Label::createWithTTF("particles: 0", "fonts/DejaVuSans-Bold.ttf", 40);
    if (!counter)
        return;
    counter->setScale(0.5f);
    counter->setAnchorPoint(Vec2(0, 0.5f));
    counter->setPosition(24, 40);
    counter->setName("count");
    scene->addChild(counter, 10);
    counter->schedule(
        [scene, counter](float) {
            int live = 0;
            // Only direct children of the scene are looked at, so a particle system nested under
            // another node would not be counted.
            for (engine::Node* child : scene->getChildren())
                if (auto* system = dynamic_cast<ParticleSystem*>(child))
                    live += system->getParticleCount();
            counter->setString("particles: " + std::to_string(live));
        },
        0.5f, "count");
}

engine::Scene* createScene()
{
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::GradientLayer::create(Color4B(15, 25, 55, 255), Color4B(40, 20, 50, 255)), -10);

    addGrounds(scene);
    engine::Label* name = engine::Label::createWithTTF("", "fonts/DejaVuSans-Bold.ttf", 40);
    if (name) {
        name->setScale(0.6f);
        name->setPosition(384, 1325);
        name->setTextColor(Color4B(90, 40, 60, 255));
        name->enableOutline(Color4B(255, 255, 255, 255), 3);
        name->setName("name");
        scene->addChild(name, 10);
    }
    // The shared pointer is copied into the timer's callback, which keeps the Showcase alive after
    // this function returns. The direct call fills the grounds at once instead of leaving them
    // empty for the first interval.
    auto showcase = std::make_shared<Showcase>(scene, name);
    showcase->showNext();
    scene->schedule([showcase](float) { showcase->showNext(); }, kShowSeconds, "nextFile");

    place(scene, fountainFile(), Vec2(150, 180), "fountain");
    if (ParticleSystem* dragged = place(scene, fountainFile(), Vec2(), "dragged")) {
        dragged->setStartColor(Color4F(1.0f, 0.5f, 0.3f, 1.0f));
        // A third of the file's pull: at mean speed the peak would come after 2.1 s, later than
        // the 1.6 s life, so particles die while still rising.
        dragged->setGravity(Vec2(0, -200));
        circle(dragged, Vec2(600, 330), 110);
    }
    if (ParticleSystem* grouped = place(scene, ringFile(), Vec2(), "grouped"))
        circle(grouped, Vec2(384, 330), 40);
    addCounter(scene);
    return scene;
}

const host::TestbedRegistration s_registration{"particles",
                                               "every particle file on a light and a dark ground, a fountain and a ring",
                                               &createScene};

} // namespace
