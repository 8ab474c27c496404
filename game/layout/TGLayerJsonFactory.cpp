// The factory: a layout file is built by the reader of its format.

#include "engine/base/Create.h"
#include "game/layout/TGLayerJson.h"
#include "game/layout/TGLayerJson1x.h"
#include "game/layout/TGLayerJson2x.h"

TGLayerJson* TGLayerJson::create(const std::string& file)
{
    const std::unique_ptr<JsonTree> tree = readJsonFromFile(file);
    const Json* root = tree ? tree->root() : nullptr;
    TGLayerJson* layout = nullptr;
    if (isJson1x(root))
        layout = new TGLayerJson1x();
    else
        layout = new TGLayerJson2x();
    return engine::finishCreate(layout, [&](TGLayerJson* l) { return l->init() && l->initFromJson(root, file); });
}
