// Sound catalogue: every sound key of the game as a row, in two columns; a tap plays the key
// through the game's sound controller (a "BGM:" key starts or stops the background music).
// A row shows the key's state and is coloured by it: green while its sound plays, yellow while
// a delayed start waits, red when a tap was refused because one of its block keys is sounding
// (and while that lasts), grey when its file could not be played, blue otherwise. A row is a
// node named after its key, so scripts can "tapnode P003:tip04"; the state file's "sounds"
// section gives every key's state, blocked flag and last instance id.

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/input/Touch.h"
#include "engine/media/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/data/Common.h"
#include "game/data/SoundTemplate.h"
#include "game/platform/TGUtils.h"
#include "host/app/StateJson.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Rect;
using engine::Vec2;

constexpr float kRowWidth = 372.0f;
constexpr float kRowHeight = 40.0f;
constexpr float kRowGap = 2.0f;
constexpr float kColumnGap = 8.0f;
// Rows step down by 42 units (40 plus the gap), so 30 of them take 1260 and the last row sits at y
// 80. Keys 0 to 29 fill the first column and 30 to 59 the second.
constexpr int kRowsPerColumn = 30;
constexpr float kTop = 1340.0f;
constexpr const char* kStateSection = "sounds";

const Color3B kIdle(70, 90, 150);
const Color3B kPlaying(60, 170, 90);
const Color3B kWaiting(200, 170, 50);
const Color3B kBlocked(190, 60, 60);
const Color3B kMissing(110, 110, 110);

// What the last tap on a row led to. It is a memory, not the present state: status() weighs it
// against the live sound before choosing a text and colour.
enum class Outcome { None, Played, Blocked, Missing };

struct Row {
    std::string key;
    engine::ColorLayer* box = nullptr;
    engine::Label* label = nullptr; // null when no font could be loaded
    Outcome lastTap = Outcome::None;
    // The text last given to the label, so that show() can tell when it has changed.
    std::string shown;
};

// Searching backwards from position 0 can match only at the very start, so this is a prefix test:
// a key with "BGM:" further in does not count.
bool isMusicKey(const std::string& key) { return key.rfind("BGM:", 0) == 0; }

class SoundCatalogueScene final : public engine::Scene {
public:
    static SoundCatalogueScene* create()
    {
        auto* scene = new SoundCatalogueScene();
        if (!scene->init()) {
            delete scene;
            return nullptr;
        }
        scene->build();
        scene->autorelease();
        return scene;
    }

    void onEnter() override
    {
        engine::Scene::onEnter();
        for (const char* group : {"Common", "BGM", "P001", "P002", "P003"})
            Common::sound->preload(group);
        scheduleUpdate();
        // The writer captures this, so it must not outlive the scene; onExit() replaces it with an
        // empty one before anything else is torn down there.
        host::StateJson::getInstance().setSection(kStateSection, [this](host::JsonWriter& w) { writeState(w); });
    }

    void onExit() override
    {
        unscheduleUpdate();
        host::StateJson::getInstance().setSection(kStateSection, {});
        TGUtils::stopBackgroundMusic();
        // The empty list spares no key: every effect is stopped first, and only then are the
        // controller's entries cleared.
        Common::sound->stopAllExcept({});
        Common::sound->clearAllExcept({});
        engine::Scene::onExit();
    }

    void update(float dt) override
    {
        engine::Scene::update(dt);
        // Every row is looked at each frame, because a sound can end, or a delayed start begin,
        // without a tap.
        for (Row& row : _rows)
            show(row);
    }

private:
    void build()
    {
        addChild(engine::GradientLayer::create(Color4B(20, 24, 48, 255), Color4B(48, 20, 40, 255)), -10);
        SoundTemplate::InitData(); // the table builds on first use
        const auto& table = ConfigDataTemplate<SoundTemplate>::mapdata;
        _rows.reserve(table.size());
        // Counts in step with _rows: each addRow() call appends exactly one row, so the index
        // passed is also that row's place in the vector.
        int index = 0;
        for (const auto& [key, record] : table)
            addRow(key, index++);
    }

    void addRow(const std::string& key, int index)
    {
        const int column = index / kRowsPerColumn;
        const int line = index % kRowsPerColumn;
        Row& row = _rows.emplace_back();
        row.key = key;
        row.box = engine::ColorLayer::create(Color4B(kIdle.r, kIdle.g, kIdle.b, 255), kRowWidth, kRowHeight);
        row.box->setPosition(Vec2(kColumnGap + column * (kRowWidth + kColumnGap),
                                  kTop - (line + 1) * (kRowHeight + kRowGap)));
        row.box->setName(key);
        addChild(row.box);
        row.label = engine::Label::createWithSystemFont(key, "", 17.0f);
        if (row.label) {
            // Anchored at its left middle, the text starts 8 units in whatever the length of the
            // key.
            row.label->setAnchorPoint(Vec2(0.0f, 0.5f));
            row.label->setPosition(Vec2(8.0f, kRowHeight / 2));
            row.label->setTextColor(Color4B(255, 255, 255, 255));
            row.box->addChild(row.label);
        }

        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        engine::ColorLayer* box = row.box;
        listener->onTouchBegan = [box](engine::Touch* touch, engine::Event*) {
            return Rect(0, 0, kRowWidth, kRowHeight).containsPoint(box->convertTouchToNodeSpace(touch));
        };
        // Holds the index and not a reference to the row, since a vector that grows may move its
        // rows. The end position is not tested, so a finger that slid off the row still taps it.
        listener->onTouchEnded = [this, index](engine::Touch*, engine::Event*) { tap(_rows[size_t(index)]); };
        engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, row.box);
    }

    void tap(Row& row)
    {
        if (isMusicKey(row.key)) {
            // The music id tells only that some music is on, not which key started it; the row's
            // own mark settles that. It has to be read before the loop below wipes the marks, this
            // row's included.
            const bool playingThis = TGUtils::getBackgroundMusicId() != -1 && row.lastTap == Outcome::Played;
            // With all music marks cleared first, at most one music row can be marked as played.
            for (Row& other : _rows)
                if (isMusicKey(other.key))
                    other.lastTap = Outcome::None;
            if (playingThis) {
                TGUtils::stopBackgroundMusic();
                return;
            }
            Common::sound->playBackgroundMusic(row.key);
            row.lastTap = TGUtils::getBackgroundMusicId() != -1 ? Outcome::Played : Outcome::Missing;
            return;
        }
        // Asked before play(), because the answer afterwards could already reflect the sound just
        // started. It is used only to explain an id of -1: Blocked if true, Missing if false.
        const bool blocked = Common::sound->isBlocked(row.key);
        const int id = Common::sound->play(row.key);
        row.lastTap = id != -1 ? Outcome::Played : blocked ? Outcome::Blocked : Outcome::Missing;
        if (const ConParam* param = Common::sound->findConParam(row.key);
            id == -1 && param && param->state == ConParam::kWaitingToStart)
            row.lastTap = Outcome::Played; // a delayed start answers -1 until it has begun
    }

    struct Status {
        std::string text;
        Color3B colour;
    };

    // The order of the tests is the order of precedence: what sounds or waits now wins over what
    // the last tap gave.
    Status status(const Row& row) const
    {
        const ConParam* param = Common::sound->findConParam(row.key);
        const bool blockedNow = Common::sound->isBlocked(row.key);
        if (isMusicKey(row.key) && row.lastTap == Outcome::Played && TGUtils::getBackgroundMusicId() != -1)
            return {"music", kPlaying};
        if (param && param->state == ConParam::kWaitingToStart)
            return {"waiting", kWaiting};
        if (param && engine::Audio::getInstance().exists(param->effectId))
            return {"playing", kPlaying};
        // The mark stays after the blocking sound ends, so the row turns red again, without a new
        // tap, if a block key sounds later.
        if (row.lastTap == Outcome::Blocked && blockedNow)
            return {"blocked", kBlocked};
        if (row.lastTap == Outcome::Missing)
            return {"no sound", kMissing};
        // With no parameters found for the key the text is empty, and show() then prints the key
        // alone.
        return {blockedNow ? "would be blocked" : param ? "ready" : "", kIdle};
    }

    void show(Row& row)
    {
        const Status now = status(row);
        row.box->setColor(now.colour);
        const std::string text = now.text.empty() ? row.key : row.key + "  " + now.text;
        if (row.label && text != row.shown)
            row.label->setString(text);
        row.shown = text;
    }

    void writeState(host::JsonWriter& w) const
    {
        w.StartObject();
        for (const Row& row : _rows) {
            const ConParam* param = Common::sound->findConParam(row.key);
            w.Key(row.key.c_str());
            w.StartObject();
            w.Key("state");
            host::writeString(w, status(row).text);
            w.Key("blocked");
            // Reported apart from the state text, since a row that is playing or waiting can be
            // blocked for a further tap as well.
            w.Bool(Common::sound->isBlocked(row.key));
            w.Key("effectId");
            w.Int(param ? param->effectId : -1);
            w.EndObject();
        }
        w.EndObject();
    }

    std::vector<Row> _rows;
};

const host::TestbedRegistration s_registration{
    "sound-catalogue", "every sound key of the game; tap to play, see its state and whether it is blocked",
    [] { return static_cast<engine::Scene*>(SoundCatalogueScene::create()); }};

} // namespace
