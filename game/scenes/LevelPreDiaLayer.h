#pragma once
// The customer's request: a speech bubble with the level's wish, spoken when the bubble has
// come in (silently when the level has no voice). The arrival scene places it; close() fades it
// out once and calls back.

#include <functional>
#include <string>

#include "engine/scene/Layer.h"

class TGLayerJson;
class TGTouchEvent;

namespace engine {
class Label;
}

class LevelPreDiaLayer : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "game/json/p002_hair.json";
    static constexpr const char* kTextName = "dia_text";
    static constexpr float kFadeSeconds = 1.0f;

    static LevelPreDiaLayer* create();
    bool init() override;

    // Shows the wish of the level ("fid_p002_dialog_%03d").
    void initShowInfo(int level);
    // Once: fades the bubble out, calls back and leaves the parent. Later calls do nothing.
    void close();
    void setCloseCallback(std::function<void()> callback) { _onClose = std::move(callback); }

    void onEnterTransitionDidFinish() override;
    virtual void scanNode(engine::Node* node);
    virtual void visitNode(engine::Node* node, const std::string& name);
    virtual void touchEventClick(engine::Node* node, TGTouchEvent* event) {}

    int getLevel() const { return _level; }
    engine::Label* getText() const { return _text; }
    TGLayerJson* getLayout() const { return _layout; }
    bool isClosed() const { return _closed; }
    // The voice of the level's wish.
    static std::string voiceKey(int level);
    static std::string textId(int level);

private:
    LevelPreDiaLayer() = default;

    int _level = -1;
    TGLayerJson* _layout = nullptr; // a child
    engine::Label* _text = nullptr; // in the layout
    bool _closed = false;
    std::function<void()> _onClose;
};
