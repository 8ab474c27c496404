/*
 * Creates layouts through TGLayerJson2x and turns one without sub nodes into null, so callers have
 * a single failure to test for.
 */
#include "game/dialogs/KVDialogLayout.h"

#include "engine/base/Log.h"
#include "game/layout/TGLayerJson2x.h"
#include "game/platform/TGUtils.h"

TGLayerJson* KVDialogLayout::read(const std::string& file)
{
    TGLayerJson2x* layout = TGLayerJson2x::create(file);
    if (!layout || layout->getSubNodeCount() == 0) {
        engine::Log::warn("TGUtils", "dialog layout %s could not be read", TGUtils::printableForLog(file).c_str());
        return nullptr;
    }
    return layout;
}
