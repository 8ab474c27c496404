// Particles: the asset tree's particle files where they exist (the salon's snow, the done and
// star bursts, a sparkle effect, the hair-cut strands) and two systems written here at scene
// start (a fountain and a ring in radius mode), so the scene shows something without the tree.
// Bursts replay every few seconds; "dragged" circles the screen in free mode and leaves a trail,
// "grouped" circles beside it carrying its particles along. A label counts the live particles.

#include <cmath>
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

constexpr float kReplaySeconds = 3.0f;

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

// Bursts end after a moment; start them again now and then.
void replay(ParticleSystem* system)
{
    if (!system)
        return;
    system->schedule([system](float) { system->resetSystem(); }, kReplaySeconds, "replay");
}

// Around a circle for ever, so that the position types show.
void circle(engine::Node* node, const Vec2& centre, float radius)
{
    std::vector<engine::FiniteTimeAction*> steps;
    for (int i = 1; i <= 24; ++i) {
        const float a = float(i) / 24.0f * 6.2831853f;
        steps.push_back(engine::MoveTo::create(0.15f, centre + Vec2(std::cos(a), std::sin(a)) * radius));
    }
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

    place(scene, "particles/bg.plist", Vec2(384, 700), "snow");
    replay(place(scene, "particles/done.plist", Vec2(384, 1000), "done"));
    replay(place(scene, "particles/star.plist", Vec2(150, 1180), "star"));
    replay(place(scene, "particles/brokenHair.plist", Vec2(620, 1180), "brokenHair"));
    place(scene, "particles/special03.plist", Vec2(384, 560), "sparkle");
    place(scene, "particles/special03_1.plist", Vec2(384, 560), "sparkleCompanion");

    place(scene, fountainFile(), Vec2(150, 180), "fountain");
    if (ParticleSystem* dragged = place(scene, fountainFile(), Vec2(), "dragged")) {
        dragged->setStartColor(Color4F(1.0f, 0.5f, 0.3f, 1.0f));
        dragged->setGravity(Vec2(0, -200));
        circle(dragged, Vec2(600, 330), 110);
    }
    if (ParticleSystem* grouped = place(scene, ringFile(), Vec2(), "grouped"))
        circle(grouped, Vec2(384, 330), 40);
    addCounter(scene);
    return scene;
}

const host::TestbedRegistration s_registration{"particles",
                                               "particle files: snow, bursts, sparkles, a fountain and a ring",
                                               &createScene};

} // namespace
