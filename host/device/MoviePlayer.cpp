/*
 * Plays a movie inside the engine's scene: pictures are pulled from a decoder, uploaded into one
 * texture on an overlay, and timed by the scheduler's update. play() opens the decoder, builds the
 * overlay from its size, shows the first picture and only then schedules step(), which advances
 * the clock and lets showDueFrames() catch up. Holding a decoder is what counts as playing. The
 * end, the skip button and a replaced movie all go through finish(), which takes everything down
 * and answers the game.
 */
#include "host/device/MoviePlayer.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/input/Touch.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "game/platform/TGUtils.h"
#include "host/device/MovieDecoder.h"

namespace host {
namespace {

constexpr int kVideoAction = 90;
constexpr const char* kTag = "TGUtils";

// Keeps empty pieces, so the result has at least one element: "" gives one empty string and "a||b"
// split at the bar gives three pieces. MovieRequest::parse() relies on this when it reads parts[0]
// unchecked.
std::vector<std::string> fields(const std::string& text, char separator)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        // When no separator is left, npos - start still covers the rest of the text, so substr
        // takes the whole tail.
        out.push_back(text.substr(start, at - start));
        if (at == std::string::npos)
            return out;
        start = at + 1;
    }
}

// Exactly four fields are needed: "10,20,30" has three and gives the empty rectangle, which means
// no button. A field that is not a number reads as 0.
engine::Rect parseRect(const std::string& text)
{
    const auto numbers = fields(text, ',');
    if (numbers.size() != 4)
        return engine::Rect();
    float v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = float(std::strtod(numbers[size_t(i)].c_str(), nullptr));
    return engine::Rect(v[0], v[1], v[2], v[3]);
}

} // namespace

MovieRequest MovieRequest::parse(const std::string& text)
{
    const auto parts = fields(text, '|');
    MovieRequest request;
    request.movie = parts[0];
    request.buttonPicture = parts.size() > 1 ? parts[1] : "";
    request.buttonPixels = parts.size() > 2 ? parseRect(parts[2]) : engine::Rect();
    return request;
}

MoviePlayer::MoviePlayer() = default;

// Unlike finish(), this gives the game no answer. The update callback and the touch listener both
// hold this, so they have to be gone before the members are.
MoviePlayer::~MoviePlayer()
{
    engine::Director::getInstance().getScheduler()->unscheduleAllForTarget(this);
    if (_listener)
        engine::EventDispatcher::getInstance().removeEventListener(_listener.get());
    if (_overlay)
        _overlay->removeFromParent();
}

void MoviePlayer::play(const MovieRequest& request)
{
    if (isPlaying())
        finish(0, kSkipped);
    std::string error;
    _decoder = MovieDecoder::open(request.movie, error);
    _shownFrames = 0;
    _elapsed = 0.0;
    // Negative means that no picture has been decoded yet. _endAt needs no reset, because it is
    // read only once _ended is set, and both are written together.
    _firstSeconds = -1.0;
    _hasPending = false;
    _ended = false;
    _lastShownSeconds = 0.0;
    if (!_decoder) {
        engine::Log::debug(kTag, "%s: %s", "playVideo", error.c_str());
        // Answered on the next frame, as a device would.
        TGUtils::delayExecute(0.0f, [] { TGUtils::cppcallback(-1, kFailed, kVideoAction); });
        return;
    }
    buildOverlay(request);
    // Uploads the first picture at once into the texture buildOverlay() has just made. False here
    // means that not a single picture could be decoded.
    if (!showDueFrames()) {
        finish(-1, kFailed);
        return;
    }
    engine::Director::getInstance().getScheduler()->scheduleUpdate([this](float dt) { step(dt); }, this, 0, false);
}

void MoviePlayer::buildOverlay(const MovieRequest& request)
{
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    _overlay = engine::Node::create();
    _overlay->setName(kOverlayName);
    _overlay->addChild(engine::ColorLayer::create(engine::Color4B(0, 0, 0, 255)));

    // A blank RGBA image of the movie's size gives the texture its dimensions; showDueFrames()
    // then replaces its content picture by picture.
    engine::Image black;
    black.width = _decoder->getWidth();
    black.height = _decoder->getHeight();
    black.pixels.assign(size_t(black.width) * size_t(black.height) * 4, 0);
    _texture = engine::Texture::createWithImage(black, false);
    if (_texture) {
        _picture = engine::Sprite::createWithTexture(_texture.get());
        // The movie fills the width and keeps its aspect, centred.
        _picture->setScale(visible.width / float(black.width));
        _picture->setPosition(engine::Vec2(visible.width / 2.0f, visible.height / 2.0f));
        _overlay->addChild(_picture.get());
    }

    _skipRect = engine::Rect();
    if (!request.buttonPicture.empty() && request.buttonPixels.size.width > 0.0f &&
        request.buttonPixels.size.height > 0.0f) {
        const float w = TGUtils::runtime2DesignW(request.buttonPixels.size.width);
        const float h = TGUtils::runtime2DesignH(request.buttonPixels.size.height);
        const float x = TGUtils::runtime2DesignW(request.buttonPixels.origin.x);
        const float top = TGUtils::runtime2DesignH(request.buttonPixels.origin.y);
        // The request counts y down from the top, the overlay counts it up from the bottom. With a
        // visible height of 960, top 20 and h 60, the lower edge lies at 960 - 20 - 60 = 880. The
        // area is set before the picture loads, so it skips the movie even when the picture is
        // missing.
        _skipRect = engine::Rect(x, visible.height - top - h, w, h);
        if (engine::Sprite* button = engine::Sprite::create(request.buttonPicture)) {
            button->setName(kSkipButtonName);
            button->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
            button->setPosition(_skipRect.origin);
            // The lower bound of 1 keeps an empty picture from causing a division by zero.
            button->setScaleX(w / std::max(1.0f, button->getContentSize().width));
            button->setScaleY(h / std::max(1.0f, button->getContentSize().height));
            _overlay->addChild(button, 1);
        }
    }
    // Without a running scene the overlay stays unattached until step() finds one to add it to.
    if (engine::Scene* scene = engine::Director::getInstance().getRunningScene())
        scene->addChild(_overlay.get(), kOverlayZOrder);

    // Every touch belongs to the movie while it plays; a touch that ends on the button skips.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        if (isPlaying() && isOnSkipButton(touch->getLocation()))
            finish(0, kSkipped);
    };
    _listener = listener;
    engine::EventDispatcher::getInstance().addEventListenerWithFixedPriority(listener, -100000);
}

bool MoviePlayer::isOnSkipButton(const engine::Vec2& point) const
{
    return _skipRect.size.width > 0.0f && _skipRect.containsPoint(point);
}

// Shows the newest picture that is due; false once the last picture has had its time.
bool MoviePlayer::showDueFrames()
{
    // Catches up in one call: with pictures due at 0, 0.04 and 0.08 and _elapsed at 0.05, the
    // first two are uploaded in turn and the third stays pending for a later step.
    while (true) {
        if (!_hasPending && !_ended) {
            if (_decoder->nextFrame(_pending, _pendingSeconds)) {
                if (_firstSeconds < 0.0)
                    _firstSeconds = _pendingSeconds;
                _hasPending = true;
            } else {
                // The last picture stays up for one picture's time.
                _ended = true;
                _endAt = _lastShownSeconds + kLastPictureSeconds;
            }
        }
        if (_ended)
            return _shownFrames > 0 && _elapsed + 1e-6 < _endAt;
        // Times count from the first picture, so a movie whose first stamp is 0.5 starts without a
        // wait. The 1e-6 absorbs rounding in the summed steps.
        const double due = _pendingSeconds - _firstSeconds;
        if (due > _elapsed + 1e-6)
            return true;
        if (_texture)
            _texture->updateWithImage(_pending, false);
        ++_shownFrames;
        _lastShownSeconds = due;
        _hasPending = false;
    }
}

void MoviePlayer::step(float dt)
{
    if (!isPlaying())
        return;
    // A scene switch under the movie takes the overlay with it: put it back on top.
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    // The reference in _overlay keeps the node alive between leaving the old parent and joining
    // the new one.
    if (scene && _overlay && _overlay->getParent() != scene) {
        _overlay->removeFromParent();
        scene->addChild(_overlay.get(), kOverlayZOrder);
    }
    _elapsed += dt;
    if (!showDueFrames())
        finish(0, kFinished);
}

// The answer comes last: by then isPlaying() is false and the overlay and listener are cleared, so
// a new play() can follow. _shownFrames is kept for the log line and getShownFrames().
void MoviePlayer::finish(int code, const char* text)
{
    engine::Director::getInstance().getScheduler()->unscheduleUpdate(this);
    _decoder.reset();
    if (_listener) {
        engine::EventDispatcher::getInstance().removeEventListener(_listener.get());
        _listener.reset();
    }
    if (_overlay) {
        _overlay->removeFromParent();
        _overlay.reset();
    }
    _picture.reset();
    _texture.reset();
    engine::Log::debug(kTag, "%s: %s %d", "playVideo", text, _shownFrames);
    TGUtils::cppcallback(code, text, kVideoAction);
}

} // namespace host
