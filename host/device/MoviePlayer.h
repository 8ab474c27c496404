#pragma once
// The desktop device side's video player: shows a movie over the game, picture by picture on
// the engine clock (so headless runs are the same every time), with an optional skip button in
// the corner the game asked for. While it plays, touches go to it and not to the game. When the
// movie ends, is skipped or cannot be played, the game is answered on action 90.

#include <memory>
#include <string>

#include "engine/base/Image.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {
class EventListenerTouchOneByOne;
class Node;
class Sprite;
class Texture;
} // namespace engine

namespace host {

class MovieDecoder;

// The fields of a play request: "movie|button picture|x,y,w,h|x,y,w,h" (the rectangles in
// screen pixels from the top-left corner; the second is not used).
struct MovieRequest {
    std::string movie;
    std::string buttonPicture;
    engine::Rect buttonPixels;
    static MovieRequest parse(const std::string& text);
};

class MoviePlayer {
public:
    static constexpr int kOverlayZOrder = 1 << 30;
    static constexpr const char* kOverlayName = "device_movie";
    static constexpr const char* kSkipButtonName = "device_movie_skip";
    static constexpr double kLastPictureSeconds = 1.0 / 30.0;

    MoviePlayer();
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // Starts the movie over the running scene; a movie still playing is stopped first (and
    // answered as skipped).
    void play(const MovieRequest& request);
    bool isPlaying() const { return _decoder != nullptr; }
    // Pictures shown so far of the current or last movie.
    int getShownFrames() const { return _shownFrames; }

    // The answers the game receives: 0 "finished" or "skipped", -1 "failed".
    static constexpr const char* kFinished = "finished";
    static constexpr const char* kSkipped = "skipped";
    static constexpr const char* kFailed = "failed";

private:
    void step(float dt);
    bool showDueFrames();
    void finish(int code, const char* text);
    void buildOverlay(const MovieRequest& request);
    bool isOnSkipButton(const engine::Vec2& point) const;

    std::unique_ptr<MovieDecoder> _decoder;
    engine::RefPtr<engine::Node> _overlay;
    engine::RefPtr<engine::Sprite> _picture;
    engine::RefPtr<engine::Texture> _texture;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _listener;
    engine::Rect _skipRect; // design units, lower-left origin; empty without a button
    engine::Image _pending;
    double _pendingSeconds = 0.0;
    bool _hasPending = false;
    double _firstSeconds = -1.0;
    double _elapsed = 0.0;
    double _lastShownSeconds = 0.0;
    double _endAt = 0.0;
    bool _ended = false;
    int _shownFrames = 0;
};

} // namespace host
