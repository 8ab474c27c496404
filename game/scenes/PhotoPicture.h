#pragma once
// Showing a photo file in a sprite that keeps its place and its size on the screen: album
// photos (768 x 1024) and the frames' own pictures differ in size, and a photo saved again
// under the same name must show its new pixels, so the file is read afresh every time.

#include <string>

#include "engine/base/Types.h"

namespace engine {
class Sprite;
class Node;
} // namespace engine

class PhotoPicture {
public:
    // The node's content size times its scales.
    static engine::Size displayedSize(const engine::Node* node);
    // Shows the file (a full path, or a resource path) in the sprite, scaled to fill `box`;
    // false (and the sprite unchanged) when the file cannot be read.
    static bool show(engine::Sprite* sprite, const std::string& file, const engine::Size& box);
    // The full path of photo n in the writable folder, "" when that file does not exist.
    static std::string existingPhotoPath(int n);
};
