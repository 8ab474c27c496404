// Sound: a soft looping hum with three pads over it. "padChime" rings a bell (one on its own
// every two seconds too, so a tour hears something without touches), "padPause" pauses and
// resumes everything, "padVolume" steps the hum's volume down and back up. A pad is lit while
// its sound is playing. The sounds are made here and written to the writable folder, so the
// scene needs nothing from the generated asset tree; a generated button sound, when there is
// one, plays as the tap sound of the pause pad.

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/input/Touch.h"
#include "engine/platform/Files.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

using engine::Audio;
using engine::Color3B;
using engine::Color4B;
using engine::Rect;
using engine::Vec2;

constexpr int kRate = 44100;
constexpr float kPadSide = 200.0f;
const char* const kButtonSound = "sound/button.mp3";

void putLe(std::vector<uint8_t>& b, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

void putTag(std::vector<uint8_t>& b, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(tag[i]));
}

// A 16-bit mono WAV file of the samples (each in [-1, 1]).
std::vector<uint8_t> monoWav(const std::vector<float>& samples)
{
    std::vector<uint8_t> b;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    putTag(b, "RIFF");
    putLe(b, 36 + dataBytes, 4);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    putLe(b, 16, 4);
    putLe(b, 1, 2);
    putLe(b, 1, 2);
    putLe(b, kRate, 4);
    putLe(b, kRate * 2, 4);
    putLe(b, 2, 2);
    putLe(b, 16, 2);
    putTag(b, "data");
    putLe(b, dataBytes, 4);
    for (float s : samples)
        putLe(b, uint32_t(int32_t(std::lround(s * 32767.0f))), 2);
    return b;
}

// Two seconds of a low chord; every partial fits a whole number of cycles, so it loops without
// a click.
std::vector<float> hum()
{
    std::vector<float> s(size_t(2 * kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        s[i] = float(0.12 * std::sin(2 * M_PI * 110 * t) + 0.08 * std::sin(2 * M_PI * 165 * t) +
                     0.05 * std::sin(2 * M_PI * 220.5 * t));
    }
    return s;
}

// A bell: two partials dying away over 0.6 s.
std::vector<float> chime()
{
    std::vector<float> s(size_t(0.6 * kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        const double fade = std::exp(-6.0 * t) * std::min(1.0, t * 200.0);
        s[i] = float(fade * (0.45 * std::sin(2 * M_PI * 880 * t) + 0.2 * std::sin(2 * M_PI * 1320 * t)));
    }
    return s;
}

class SoundScene final : public engine::Scene {
public:
    static SoundScene* create()
    {
        auto* scene = new SoundScene();
        if (!scene->init() || !scene->build()) {
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }

    void onEnter() override
    {
        engine::Scene::onEnter();
        _humId = audio().play2d(_humFile, true, 0.6f);
        schedule([this](float) { ring(); }, 2.0f, "chime");
        scheduleUpdate();
    }

    void onExit() override
    {
        unschedule("chime");
        unscheduleUpdate();
        audio().uncache(_humFile); // stops the hum and any bell still ringing
        audio().uncache(_chimeFile);
        engine::Scene::onExit();
    }

    void update(float dt) override
    {
        engine::Scene::update(dt);
        light(_chimePad, audio().exists(_chimeId), Color3B(250, 210, 90));
        light(_pausePad, audio().getState(_humId) == engine::AudioState::Paused, Color3B(120, 160, 250));
        light(_volumePad, audio().getVolume(_humId) >= 0.6f, Color3B(110, 220, 150));
    }

private:
    static Audio& audio() { return Audio::getInstance(); }

    bool build()
    {
        engine::Files& files = engine::Files::getInstance();
        const std::string folder = files.getWritablePath() + "testbed-sound/";
        files.createDirectory(folder);
        _humFile = folder + "hum.wav";
        _chimeFile = folder + "chime.wav";
        if (!files.writeDataToFile(monoWav(hum()), _humFile) || !files.writeDataToFile(monoWav(chime()), _chimeFile))
            return false;
        files.purgeCachedEntries();
        audio().preload(_humFile);
        audio().preload(_chimeFile);

        addChild(engine::GradientLayer::create(Color4B(30, 30, 70, 255), Color4B(60, 20, 60, 255)), -10);
        _chimePad = addPad("padChime", Vec2(64, 780), [this] { ring(); });
        _pausePad = addPad("padPause", Vec2(284, 780), [this] { togglePause(); });
        _volumePad = addPad("padVolume", Vec2(504, 780), [this] { stepVolume(); });
        return true;
    }

    engine::ColorLayer* addPad(const std::string& name, const Vec2& at, std::function<void()> onTap)
    {
        auto* pad = engine::ColorLayer::create(Color4B(90, 90, 110, 255), kPadSide, kPadSide);
        pad->setPosition(at);
        pad->setName(name);
        addChild(pad);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [pad](engine::Touch* touch, engine::Event*) {
            const Vec2 p = pad->convertTouchToNodeSpace(touch);
            return Rect(0, 0, kPadSide, kPadSide).containsPoint(p);
        };
        listener->onTouchEnded = [onTap = std::move(onTap)](engine::Touch*, engine::Event*) { onTap(); };
        engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, pad);
        return pad;
    }

    static void light(engine::ColorLayer* pad, bool on, const Color3B& colour)
    {
        pad->setColor(on ? colour : Color3B(90, 90, 110));
    }

    void ring() { _chimeId = audio().play2d(_chimeFile, false, 0.9f); }

    void togglePause()
    {
        if (audio().getState(_humId) == engine::AudioState::Paused)
            audio().resumeAll();
        else
            audio().pauseAll();
        if (engine::Files::getInstance().isFileExist(kButtonSound))
            audio().play2d(kButtonSound);
    }

    void stepVolume()
    {
        const float volume = audio().getVolume(_humId);
        audio().setVolume(_humId, volume <= 0.15f ? 0.6f : volume / 2.0f);
    }

    std::string _humFile;
    std::string _chimeFile;
    int _humId = Audio::kInvalidId;
    int _chimeId = Audio::kInvalidId;
    engine::ColorLayer* _chimePad = nullptr;
    engine::ColorLayer* _pausePad = nullptr;
    engine::ColorLayer* _volumePad = nullptr;
};

const host::TestbedRegistration s_registration{
    "sound", "a looping hum, a bell, pause and resume all, volume steps",
    [] { return static_cast<engine::Scene*>(SoundScene::create()); }};

} // namespace
