/*
 * Switches scenes through a colour: the out scene is covered in the first half, exits at the
 * midpoint, and the in scene enters and is uncovered in the second. Director sets the out scene
 * before onEnter; update then advances the time until finish hands the in scene back to Director.
 * A switch in between goes through cutShort, which passes the scene on show to Director instead.
 */
#include "engine/scene/FadeTransition.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

FadeTransition* FadeTransition::create(float duration, Scene* scene, const Color3B& color)
{
    if (!scene)
        return nullptr;
    auto* transition = new FadeTransition();
    if (!transition->init()) {
        delete transition;
        return nullptr;
    }
    transition->_inScene = scene;
    transition->_duration = std::max(0.0f, duration);
    transition->_color = color;
    transition->autorelease();
    return transition;
}

float FadeTransition::getProgress() const
{
    // A zero duration counts as complete, which also avoids dividing by zero.
    return _duration > 0.0f ? std::min(1.0f, float(_elapsed / _duration)) : 1.0f;
}

void FadeTransition::setOutScene(Scene* scene, bool cleanupOut, bool alreadyLeaving)
{
    _outScene = scene;
    _cleanupOut = cleanupOut;
    _outLeaving = alreadyLeaving;
}

FadeTransition::Shown FadeTransition::cutShort(bool keepInScene)
{
    // Set before Director calls onExit and cleanup, which then leave both scenes alone.
    _finished = true;
    unscheduleUpdate();
    Shown shown;
    // The in scene has not been told that it is leaving; the out scene was told by onEnter at the
    // latest, hence false here and true below.
    if (_pastMidpoint)
        shown = Shown{_inScene, !keepInScene, false, getCover(), _color};
    else if (_outScene)
        shown = Shown{_outScene, _cleanupOut, true, getCover(), _color};
    _outScene.reset();
    return shown;
}

void FadeTransition::startCovered(float cover, const Color3B& color)
{
    // Continues from the earlier cover without a jump: 0.6 on a 1 s fade sets 0.3 s elapsed, for
    // which getCover gives 0.6 again.
    if (color == _color && cover > 0.0f && !_pastMidpoint)
        _elapsed = std::min(1.0f, cover) * _duration * 0.5;
}

float FadeTransition::getCover() const
{
    const float progress = getProgress();
    return std::clamp(_pastMidpoint ? 2.0f - 2.0f * progress : 2.0f * progress, 0.0f, 1.0f);
}

void FadeTransition::onEnter()
{
    Scene::onEnter();
    if (_outScene && !_outLeaving)
        _outScene->onExitTransitionDidStart();
    scheduleUpdate();
}

void FadeTransition::update(float dt)
{
    if (_finished)
        return;
    // Summed frame times are a hair off: a 1 s fade at 60 frames a second turns on frame 30
    // and ends on frame 60, not one frame later.
    constexpr double kSlack = 1e-6;
    _elapsed += dt;
    // Both checks can pass in one call, so a long frame or a zero duration still swaps the scenes
    // before finishing.
    if (!_pastMidpoint && _elapsed + kSlack >= _duration * 0.5)
        reachMidpoint();
    if (_elapsed + kSlack >= _duration)
        finish();
}

void FadeTransition::reachMidpoint()
{
    _pastMidpoint = true;
    if (_outScene) {
        // The member is emptied first, so nothing reached from these callbacks finds the old scene
        // here.
        RefPtr<Scene> out = std::move(_outScene);
        out->onExit();
        if (_cleanupOut)
            out->cleanup();
    }
    _inScene->onEnter();
}

void FadeTransition::finish()
{
    _finished = true;
    unscheduleUpdate();
    // Director calls this object's onExit and cleanup within this call, so _finished must be set
    // already.
    Director::getInstance().finishTransition(this);
}

void FadeTransition::onExit()
{
    Scene::onExit();
    if (_finished)
        return;
    // Cut short by another scene switch: take off whichever scene is on the stage.
    if (_outScene && _outScene->isRunning())
        _outScene->onExit();
    if (_pastMidpoint && _inScene->isRunning()) {
        _inScene->onExitTransitionDidStart();
        _inScene->onExit();
    }
}

void FadeTransition::cleanup()
{
    Scene::cleanup();
    if (_finished)
        return;
    if (_outScene && _cleanupOut)
        _outScene->cleanup();
    if (_pastMidpoint)
        _inScene->cleanup();
}

void FadeTransition::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags)
{
    Scene* shown = _pastMidpoint ? _inScene.get() : _outScene.get();
    if (shown)
        shown->visit(renderer, parentTransform, parentFlags);

    // Rounds to the nearest step: a cover of 0.5 gives 128.
    const auto alpha = static_cast<uint8_t>(getCover() * 255.0f + 0.5f);
    if (alpha == 0)
        return;
    const Size size = Director::getInstance().getVisibleSize();
    const Vec2 origin = Director::getInstance().getVisibleOrigin();
    const Color4B color(_color, alpha);
    Quad quad;
    quad.bl = {origin, color, {}};
    quad.br = {Vec2(origin.x + size.width, origin.y), color, {}};
    quad.tl = {Vec2(origin.x, origin.y + size.height), color, {}};
    quad.tr = {Vec2(origin.x + size.width, origin.y + size.height), color, {}};
    // The highest global z draws the colour over the scene's own content.
    renderer.addQuads(std::numeric_limits<float>::max(), nullptr, nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, &quad, 1);
}

} // namespace engine
