#pragma once
// Reads the pictures of a movie file one after the other as RGBA images, with the moment each
// is due. Sound tracks are ignored.

#include <memory>
#include <string>

#include "engine/base/Image.h"

namespace host {

class MovieDecoder {
public:
    // Pictures larger than this on either side are refused.
    static constexpr int kMaxSide = 4096;

    // Null, with `error` set, when the file cannot be read as a movie.
    static std::unique_ptr<MovieDecoder> open(const std::string& path, std::string& error);
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // The next picture and the second it is due from the start; false at the end or when the
    // rest of the file cannot be decoded.
    bool nextFrame(engine::Image& picture, double& seconds);

    int getWidth() const;
    int getHeight() const;

private:
    struct State;
    explicit MovieDecoder(std::unique_ptr<State> state);
    std::unique_ptr<State> _state;
};

} // namespace host
