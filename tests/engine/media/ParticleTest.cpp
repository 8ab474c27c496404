// Particle systems from small particle files written by the tests (and the generated asset
// tree's own files), driven by the director's scheduler one 1/60 s frame at a time on a
// virtual clock.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "MediaFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/media/ParticleSystem.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;
using mediatest::MediaTest;
using mediatest::near;
namespace fs = std::filesystem;

namespace {

// Values as they are written in the file: "real:1.5", "integer:3", "string:x.png", or raw XML.
using Keys = std::map<std::string, std::string>;

// Builds the file text from the short notation: the part before the first colon becomes the tag,
// so "real:1.5" turns into <real>1.5</real>. A value that starts with '<' or has no colon is
// copied as it is. Values must not be empty, because front() is called on them, and nothing is
// escaped.
std::string plist(const Keys& keys)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : keys) {
        out += "  <key>" + key + "</key>\n  ";
        const size_t colon = value.find(':');
        if (value.front() == '<' || colon == std::string::npos)
            out += value;
        else
            out += "<" + value.substr(0, colon) + ">" + value.substr(colon + 1) + "</" + value.substr(0, colon) + ">";
        out += "\n";
    }
    return out + "</dict>\n</plist>\n";
}

// A still, long-lived, red emitter: 30 particles a second that stay where they are born.
Keys stillRed()
{
    // At 30 a second and a life of 10 s, nothing dies during the short runs below, so the count
    // after n frames is n / 2 until the cap of 200. Tests copy this map and change just the keys
    // they are about.
    return {{"maxParticles", "integer:200"},      {"duration", "real:-1"},
            {"emissionRate", "real:30"},          {"particleLifespan", "real:10"},
            {"startParticleSize", "real:12"},     {"finishParticleSize", "real:-1"},
            {"speed", "real:0"},                  {"startColorRed", "real:1"},
            {"startColorGreen", "real:0"},        {"startColorBlue", "real:0"},
            {"startColorAlpha", "real:1"},        {"finishColorRed", "real:1"},
            {"finishColorGreen", "real:0"},       {"finishColorBlue", "real:0"},
            {"finishColorAlpha", "real:1"},       {"blendFuncSource", "integer:770"},
            {"blendFuncDestination", "integer:771"}, {"textureFileName", "string:square.png"}};
}

// Adds a virtual clock and a running scene to the drawing fixture. Tests add systems to the scene
// and move time on with runFrames(); to draw, they hang the scene under root for one drawRoot()
// call.
class ParticleTest : public MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        // Set before the director runs the scene, so that time is virtual from the start.
        Clock::setCurrent(&clock);
        // The white texture that stillRed() names. Being white, it lets the particle colour come
        // through unchanged.
        mediatest::writePng("particles/square.png", Image(8, 8, Color4B(255, 255, 255, 255)));
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
    }
    void TearDown() override
    {
        // Takes SetUp() down in reverse: the director lets go of the scene first, then the pool is
        // emptied, and the clock is unset last because it is a member of this fixture and must not
        // stay registered after the fixture is gone.
        Director::getInstance().end();
        AutoreleasePool::getInstance().clear();
        Clock::setCurrent(nullptr);
        MediaTest::TearDown();
    }

    ParticleSystem* load(const std::string& name, const Keys& keys)
    {
        // Writing also purges the cached file entries, so a test may load the same name again with
        // other keys.
        mediatest::writeText("particles/" + name, plist(keys));
        return ParticleSystem::create("particles/" + name);
    }
    // Frames of exactly 1/60 s through the director, as the headless host runs them.
    void runFrames(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            // The clock moves before the director steps, and by the same frame, so code that reads
            // the clock and code that is handed the time step agree.
            clock.advanceFrame();
            Director::getInstance().stepTime(1.0f / VirtualClock::kFramesPerSecond);
            // Objects held by nothing but the pool go away here, so a system has to be in the
            // scene, or in a RefPtr, before frames are run.
            AutoreleasePool::getInstance().clear();
        }
    }

    VirtualClock clock;
    Scene* scene = nullptr;
};

// Collects log messages of level Warn and above for as long as it lives, then puts the former sink
// back. The sink captures this, so the object must stay where it was built and must not be copied.
// Catchers have to end in reverse order of creation, which block scope ensures.
struct WarningCatcher {
    WarningCatcher()
    {
        // The text arrives as a view, so it is copied into a string to outlast the call.
        previous = Log::setSink([this](LogLevel level, std::string_view, std::string_view text) {
            if (level >= LogLevel::Warn)
                warnings.emplace_back(text);
        });
    }
    ~WarningCatcher() { Log::setSink(previous); }
    std::vector<std::string> warnings;
    Log::Sink previous;
};

} // namespace

// ---- emission and lifetime -----------------------------------------------------------------

TEST_F(ParticleTest, EmissionRateGivesTheParticleCountAfterAKnownTime)
{
    // 60 frames are 1 s, which gives 30 particles; 30 frames more make 1.5 s and 45 particles.
    ParticleSystem* system = load("still.plist", stillRed());
    ASSERT_TRUE(system);
    scene->addChild(system);
    runFrames(60);
    EXPECT_EQ(system->getParticleCount(), 30);
    runFrames(30);
    EXPECT_EQ(system->getParticleCount(), 45);

    // The maximum is set above the 45 already alive. Another second would bring the count to 75,
    // so reaching exactly 50 shows the cap at work.
    system->setTotalParticles(50);
    runFrames(60);
    EXPECT_EQ(system->getParticleCount(), 50) << "never more than the maximum";
    EXPECT_TRUE(system->isFull());
}

TEST_F(ParticleTest, ARateMissingFromTheFileIsMaxParticlesOverLifespan)
{
    // Without a rate in the file, 40 particles over a life of 2 s make 20 a second, and half a
    // second of frames then gives 10.
    Keys keys = stillRed();
    keys.erase("emissionRate");
    keys["maxParticles"] = "integer:40";
    keys["particleLifespan"] = "real:2";
    ParticleSystem* system = load("norate.plist", keys);
    ASSERT_TRUE(system);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 20.0f);
    scene->addChild(system);
    runFrames(30);
    EXPECT_EQ(system->getParticleCount(), 10);
}

TEST_F(ParticleTest, AFinishedSystemRemovesItselfWhenItsLastParticleDied)
{
    Keys keys = stillRed();
    // Emission stops at 0.5 s and the last particle dies near 0.75 s. The three checks fall at 24,
    // 36 and 66 frames, that is 0.4, 0.6 and 1.1 s: while emitting, while only the remaining
    // particles live, and after the end.
    keys["duration"] = "real:0.5";
    keys["emissionRate"] = "real:20";
    keys["particleLifespan"] = "real:0.25";
    ParticleSystem* system = load("burst.plist", keys);
    ASSERT_TRUE(system);
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system);

    runFrames(24); // 0.4 s
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParent(), scene);
    EXPECT_GT(system->getParticleCount(), 0);

    // The scene's reference goes when the system removes itself, so this one keeps it alive for
    // the checks that follow.
    RefPtr<ParticleSystem> watch(system);
    runFrames(12); // 0.6 s: emission has ended, the last particles still live
    EXPECT_FALSE(watch->isActive());
    EXPECT_GT(watch->getParticleCount(), 0);
    EXPECT_EQ(watch->getParent(), scene);

    runFrames(30);
    EXPECT_EQ(watch->getParticleCount(), 0);
    EXPECT_EQ(watch->getParent(), nullptr);
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(ParticleTest, StopAndResetControlEmission)
{
    ParticleSystem* system = load("control.plist", stillRed());
    scene->addChild(system);
    runFrames(20);
    system->stopSystem();
    // The living particles have a 10 s life, so none can die in the next second; a changed count
    // could only come from new emission.
    const int count = system->getParticleCount();
    runFrames(60);
    EXPECT_EQ(system->getParticleCount(), count) << "stopped: nothing new, the living stay";
    EXPECT_EQ(system->getParent(), scene) << "no auto-removal unless asked";

    // Unlike stopSystem(), a reset drops the living particles too, so the next second counts up
    // from zero to 30 again.
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0);
    runFrames(60);
    EXPECT_EQ(system->getParticleCount(), 30);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles)
{
    // Wide variances in speed and angle make the positions depend on the random numbers; with the
    // still emitter every seed would give the same result.
    Keys keys = stillRed();
    keys["speed"] = "real:80";
    keys["speedVariance"] = "real:40";
    keys["angleVariance"] = "real:180";
    keys["gravityy"] = "real:-50";
    // Loads a fresh system for each call and seeds it before the first frame, since particles draw
    // their random values as they are born. The positions are copied out and the system is taken
    // off the scene, so that one run leaves nothing for the next.
    const auto positionsAfterASecond = [&](uint64_t seed) {
        ParticleSystem* system = load("random.plist", keys);
        system->setRandomSeed(seed);
        scene->addChild(system);
        runFrames(60);
        std::vector<Vec2> positions;
        for (const auto& p : system->getParticles())
            positions.push_back(p.position);
        scene->removeChild(system);
        return positions;
    };
    const std::vector<Vec2> first = positionsAfterASecond(7);
    // Rules out two empty lists passing as equal in the next check.
    EXPECT_EQ(first.size(), 30u);
    EXPECT_EQ(positionsAfterASecond(7), first);
    EXPECT_NE(positionsAfterASecond(8), first);
}

TEST_F(ParticleTest, GravityAndRadiusModesMoveParticlesAsConfigured)
{
    Keys falling = stillRed();
    // With one particle allowed and 60 a second emitted, that particle is born in the very first
    // frame and lives through all sixty.
    falling["maxParticles"] = "integer:1";
    falling["emissionRate"] = "real:60";
    falling["gravityy"] = "real:-100";
    ParticleSystem* drop = load("drop.plist", falling);
    scene->addChild(drop);
    runFrames(60); // born in the first frame and moved in each of the sixty
    ASSERT_EQ(drop->getParticleCount(), 1);
    // Summing sixty steps gives 50.8 or 49.2 instead of 50, depending on whether speed or position
    // is updated first; the tolerance covers both.
    EXPECT_NEAR(drop->getParticles()[0].position.y, -50.0f, 1.5f); // g t^2 / 2, within a frame's step
    EXPECT_NEAR(drop->getParticles()[0].position.x, 0.0f, 0.01f);

    // Starts from the falling keys, so gravityy is still in the file; the radius check below also
    // shows that it has no effect in this mode. Equal radii keep the distance at 40, and 90
    // degrees a second for 1 s leads from (40, 0) to (0, 40).
    Keys circling = falling;
    circling["emitterType"] = "integer:1";
    circling["maxRadius"] = "real:40";
    circling["minRadius"] = "real:40";
    circling["rotatePerSecond"] = "real:90";
    circling["angle"] = "real:0";
    ParticleSystem* orbit = load("orbit.plist", circling);
    scene->addChild(orbit);
    runFrames(60);
    ASSERT_EQ(orbit->getParticleCount(), 1);
    const Vec2 at = orbit->getParticles()[0].position;
    EXPECT_NEAR(at.length(), 40.0f, 0.1f);
    EXPECT_NEAR(at.x, 0.0f, 1.5f) << "a quarter turn from +x";
    EXPECT_NEAR(at.y, 40.0f, 1.5f);
}

// ---- drawing -------------------------------------------------------------------------------

TEST_F(ParticleTest, AllParticlesDrawAsOneBatchInTheirColour)
{
    // Centres spread over 128 ± 40, so the ink is at most 80 wide, plus 12 for the particle size
    // and 2 for edge pixels. Being wider than 40 proves that the particles are not all in one
    // spot.
    Keys keys = stillRed();
    keys["sourcePositionVariancex"] = "real:40";
    keys["sourcePositionVariancey"] = "real:20";
    ParticleSystem* system = load("batch.plist", keys);
    system->setPosition(128, 80);
    scene->addChild(system);
    runFrames(60);
    // The scene belongs to the director, so it is put under root for the draw alone and taken off
    // again before more frames run.
    root->addChild(scene);
    drawRoot();
    root->removeChild(scene, false);
    // The counters are read straight after drawRoot(), before another frame can change them: one
    // quad for each of the 30 particles, all in one draw call.
    EXPECT_EQ(Renderer::getInstance().getStats().quads, 30);
    EXPECT_EQ(Renderer::getInstance().getStats().drawCalls, 1);
    const Rect ink = inkBounds(Color4B(255, 0, 0, 255), 30);
    EXPECT_GT(ink.size.width, 40);
    EXPECT_LE(ink.size.width, 80 + 12 + 2);
    EXPECT_TRUE(ink.containsPoint(Vec2(128, 80)));
}

TEST_F(ParticleTest, PositionTypeDecidesWhetherLiveParticlesFollowTheEmitter)
{
    // A scaled emitter (as the particle utilities place them) must not change where the
    // particles it left behind stay.
    struct Case { ParticlePositionType type; float scale; bool followsEmitter; bool followsParent; };
    // Free particles stay put on the screen, Relative ones move with the parent only, and Grouped
    // ones move with both emitter and parent. Each type runs again at scale 2 with the same
    // expected centre.
    const Case cases[] = {
        {ParticlePositionType::Free, 1.0f, false, false},
        {ParticlePositionType::Relative, 1.0f, false, true},
        {ParticlePositionType::Grouped, 1.0f, true, true},
        {ParticlePositionType::Free, 2.0f, false, false},
        {ParticlePositionType::Relative, 2.0f, false, true},
        {ParticlePositionType::Grouped, 2.0f, true, true},
    };
    for (const Case& c : cases) {
        Node* holder = Node::create();
        scene->addChild(holder);
        ParticleSystem* system = load("follow.plist", stillRed());
        system->setPositionType(c.type);
        system->setScale(c.scale);
        system->setPosition(60, 80);
        holder->addChild(system);
        runFrames(20);
        // Emission must end before the move; particles born at the new place would stretch the ink
        // and shift its middle.
        system->stopSystem();

        system->setPosition(60, 120); // the emitter moves up 40
        holder->setPosition(100, 0);  // its parent moves right 100
        root->addChild(scene);
        drawRoot();
        root->removeChild(scene, false);
        const Rect ink = inkBounds(Color4B(255, 0, 0, 255), 30);
        // Particles are born at (60, 80). After both moves Free is expected at (60, 80), Relative
        // at (160, 80) and Grouped at (160, 120), all inside the 256 by 160 screen. The middle of
        // the ink is compared, since its size varies with the scale.
        const Vec2 expected(60 + (c.followsParent ? 100 : 0), 80 + (c.followsEmitter ? 40 : 0));
        EXPECT_NEAR(ink.getMidX(), expected.x, 1.5f) << int(c.type) << " at scale " << c.scale;
        EXPECT_NEAR(ink.getMidY(), expected.y, 1.5f) << int(c.type) << " at scale " << c.scale;
        // The holder takes its system along, so the next case starts with an empty scene.
        scene->removeChild(holder);
    }
}

TEST_F(ParticleTest, StartAndEndColoursSetInCodeColourNewParticles)
{
    ParticleSystem* system = load("recolour.plist", stillRed());
    // Set before any frame has run, so no particle is born with the file's red. With zero speed
    // they all lie on the emitter, and the single pixel at its centre is enough to check.
    system->setStartColor(Color4F(0, 0, 1, 1));
    system->setEndColor(Color4F(0, 0, 1, 1));
    system->setPosition(128, 80);
    scene->addChild(system);
    runFrames(10);
    root->addChild(scene);
    drawRoot();
    root->removeChild(scene, false);
    EXPECT_TRUE(near(at(128, 80), Color4B(0, 0, 255, 255)));
}

// ---- bad files -----------------------------------------------------------------------------

TEST_F(ParticleTest, BrokenFilesLoadWithDefaultsOrGiveNoSystem)
{
    struct Case { const char* what; std::string text; bool loads; bool warns; int maxParticles; };
    // The variants differ from the good file in one respect each. A maximum that is missing or of
    // the wrong type falls back to 50, but only the wrong type is worth a warning; a maximum of -5
    // ends up as 0.
    Keys wrongType = stillRed();
    wrongType["maxParticles"] = "string:many";
    Keys missing = stillRed();
    missing.erase("startParticleSize");
    missing.erase("maxParticles");
    Keys badNumbers = stillRed();
    badNumbers["maxParticles"] = "integer:-5";
    badNumbers["speed"] = "real:nan";
    badNumbers["blendFuncSource"] = "integer:99";
    Keys noTexture = stillRed();
    noTexture["textureFileName"] = "string:nothere.png";
    const Case cases[] = {
        {"not xml", "this is not a particle file", false, true, 0},
        {"xml without a dict", "<?xml version=\"1.0\"?><plist><array/></plist>", false, true, 0},
        {"cut off", plist(stillRed()).substr(0, 300), false, true, 0},
        {"a key of the wrong type", plist(wrongType), true, true, 50},
        {"keys missing", plist(missing), true, false, 50},
        {"numbers out of range", plist(badNumbers), true, true, 0},
        {"texture missing", plist(noTexture), true, true, 200},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string file = "particles/broken" + std::to_string(n++) + ".plist";
        mediatest::writeText(file, c.text);
        // Made inside the loop, so each case sees its own warnings only, and after the file is
        // written, so nothing from the setup counts.
        WarningCatcher catcher;
        ParticleSystem* system = ParticleSystem::create(file);
        EXPECT_EQ(system != nullptr, c.loads) << c.what;
        EXPECT_EQ(!catcher.warnings.empty(), c.warns) << c.what;
        if (!system)
            continue;
        EXPECT_EQ(system->getTotalParticles(), c.maxParticles) << c.what;
        // Systems that did load also run and draw for half a second. Nothing is checked about the
        // picture; the point is that defaults, a maximum of 0 or a missing texture get through a
        // whole frame.
        system->setPosition(128, 80);
        scene->addChild(system);
        runFrames(30);
        root->addChild(scene);
        drawRoot();
        root->removeChild(scene, false);
        scene->removeChild(system);
    }
    // A path with no file behind it behaves like unreadable text: no system, and a warning.
    WarningCatcher catcher;
    EXPECT_EQ(ParticleSystem::create("particles/none.plist"), nullptr);
    EXPECT_FALSE(catcher.warnings.empty());
}

TEST_F(ParticleTest, TextureIsFoundBesideTheFileFirst)
{
    // This green image shares its file name with the white one that SetUp() puts a folder higher,
    // so the path of the loaded texture tells which of the two was picked.
    mediatest::writePng("particles/sub/square.png", Image(8, 8, Color4B(0, 255, 0, 255)));
    mediatest::writeText("particles/sub/beside.plist", plist(stillRed()));
    ParticleSystem* beside = ParticleSystem::create("particles/sub/beside.plist");
    ASSERT_TRUE(beside && beside->getTexture());
    EXPECT_NE(beside->getTexture()->getPath().find("particles/sub/square.png"), std::string::npos);

    Keys keys = stillRed();
    // No such path exists beside searched.plist, where it would mean
    // particles/particles/square.png, so the texture has to come from the resource root.
    keys["textureFileName"] = "string:particles/square.png";
    ParticleSystem* searched = load("searched.plist", keys);
    ASSERT_TRUE(searched && searched->getTexture());
    EXPECT_NE(searched->getTexture(), beside->getTexture());
}

// ---- the game's own particle files -----------------------------------------------------------

// Every particle file of the generated asset tree loads cleanly with its own premultiplied
// texture, draws something where it is played, and ends by itself exactly when it is a burst.
TEST_F(ParticleTest, EveryGeneratedParticleFileLoadsDrawsAndEndsAsItShould)
{
    const char* assets = std::getenv("FROSTLOCKS_ASSETS");
    ASSERT_TRUE(assets) << "FROSTLOCKS_ASSETS names the generated asset tree";
    const fs::path source = fs::path(assets) / "particles";
    ASSERT_TRUE(fs::is_directory(source)) << "is the asset tree built?";
    // The resource root is the scratch folder, so the files are copied below it to be reachable by
    // a relative name, with textures still beside them.
    const fs::path copy = mediatest::scratch() / "generated" / "particles";
    fs::create_directories(copy);
    fs::copy(source, copy, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    // These files were copied without writeText() or writePng(), so the purge those do is needed
    // here by hand.
    Files::getInstance().purgeCachedEntries();

    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(copy)) {
        if (entry.path().extension() != ".plist")
            continue;
        ++files;
        const std::string name = "generated/particles/" + entry.path().filename().string();
        WarningCatcher catcher;
        ParticleSystem* system = ParticleSystem::create(name);
        ASSERT_TRUE(system) << name;
        EXPECT_TRUE(catcher.warnings.empty()) << name << ": " << (catcher.warnings.empty() ? "" : catcher.warnings[0]);
        const ParticleConfig& config = system->getConfig();
        ASSERT_TRUE(system->getTexture()) << name << " names a texture that is not beside it";
        EXPECT_NE(system->getTexture()->getPath().find(config.textureFileName), std::string::npos) << name;
        EXPECT_TRUE(system->getTexture()->hasPremultipliedAlpha()) << name;
        // In decimal, 0x0302 and 0x0303 are the 770 and 771 that stillRed() writes.
        EXPECT_TRUE(config.blend.src == 0x0302 || config.blend.src == 0x0001) << name;
        EXPECT_TRUE(config.blend.dst == 0x0303 || config.blend.dst == 0x0001) << name;
        EXPECT_GT(config.maxParticles, 0) << name;
        EXPECT_GT(config.life, 0.0f) << name;

        // A burst is looked at once it has emitted (0.2 s), an endless effect after 2 s and
        // shrunk so that its whole area fits the screen.
        const bool burst = config.duration >= 0.0f;
        Node* holder = Node::create();
        holder->setPosition(128, 80);
        holder->setScale(burst ? 1.0f : 0.3f);
        scene->addChild(holder);
        system->setAutoRemoveOnFinish(true);
        // A burst removes itself from the holder, so this reference keeps it valid for the checks
        // after its end.
        RefPtr<ParticleSystem> watch(system);
        holder->addChild(system);
        runFrames(burst ? 12 : 120);
        EXPECT_GT(watch->getParticleCount(), 0) << name;
        root->addChild(scene);
        drawRoot();
        root->removeChild(scene, false);
        // A tolerance of 250 around white accepts any pixel whose three channels are all at least
        // 5, so even faint ink counts, while the black background does not.
        EXPECT_GT(inkBounds(Color4B(255, 255, 255, 255), 250).size.width, 0) << name << " draws nothing";

        // The latest moment a particle can still be alive: born at the very end of emission with
        // the longest life. A duration of 0.5, life of 1 and variance of 0.25 give 1.75 s, so 105
        // frames plus 2 spare. These come on top of the 12 already run; endless effects get 8 s
        // instead.
        const float lastDeath = config.duration + config.life + std::fabs(config.lifeVariance);
        runFrames(int(std::ceil((burst ? lastDeath : 8.0f) * 60.0f)) + 2);
        if (burst) {
            EXPECT_EQ(watch->getParent(), nullptr) << name << " should have ended and removed itself";
        } else {
            EXPECT_EQ(watch->getParent(), holder) << name << " is endless";
            EXPECT_GT(watch->getParticleCount(), 0) << name;
        }
        scene->removeChild(holder);
    }
    // Without this, a folder holding no particle files would pass.
    EXPECT_GT(files, 0);
}
