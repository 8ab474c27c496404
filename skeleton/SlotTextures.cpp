/*
 * Keeps one process-wide map from names to counted texture references; an entry holds its texture
 * until replaced, erased or cleared.
 */
#include "skeleton/SlotTextures.h"

#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace skeleton {

namespace {

std::unordered_map<std::string, engine::RefPtr<engine::Texture>>& registry()
{
    static std::unordered_map<std::string, engine::RefPtr<engine::Texture>> textures;
    return textures;
}

} // namespace

void _addSlotAttachmentTexture(const std::string& name, engine::Texture* texture)
{
    // Null erases the entry, so no stored reference is null.
    if (!texture) {
        registry().erase(name);
        return;
    }
    registry()[name] = engine::RefPtr<engine::Texture>(texture);
}

void _removeSlotAttachmentTexture(const std::string& name) { registry().erase(name); }

engine::Texture* _getSlotAttachmentTexture(const std::string& name)
{
    // Unlike operator[], find adds no empty entry on a miss; the caller gets a borrowed pointer.
    const auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second.get();
}

void _clearSlotAttachmentTexture() { registry().clear(); }

} // namespace skeleton
