#pragma once
// Named textures that atlas pages are looked up in before their picture file is loaded: a
// slot's replacement picture is registered under a key, and the one-region atlas made for it
// names that key as its page. Main thread only, like every texture.

#include <string>

namespace engine {
class Texture;
}

namespace skeleton {

// Retains the texture under the name (replacing and releasing one stored there).
void _addSlotAttachmentTexture(const std::string& name, engine::Texture* texture);
void _removeSlotAttachmentTexture(const std::string& name);
// Null when nothing is registered under the name.
engine::Texture* _getSlotAttachmentTexture(const std::string& name);
void _clearSlotAttachmentTexture();

} // namespace skeleton
