#pragma once
// An orthogonal tile map from a map file: tile sets (one picture each, cut into tiles with
// margin and spacing) and tile layers whose cells hold global tile ids, given as CSV or as
// base64 with optional zlib compression. Each layer is a child node (named after the layer)
// holding one sprite per non-empty cell; row 0 of the file is the top row.
//
// A map file is outside input: sizes are capped, every cell count must match the layer's
// size, and a bad file gives no map (with a log line), never a crash.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Texture;

struct TileSetInfo {
    int firstGid = 1;
    Size tileSize;
    int spacing = 0;
    int margin = 0;
    std::string imageFile; // resolved against the map's folder
    Texture* texture = nullptr; // held by the texture cache
};

class TileMapLayer : public Node {
public:
    static constexpr uint32_t kFlipMask = 0xE0000000u;

    static TileMapLayer* create(const std::string& name, int width, int height, std::vector<uint32_t> gids);
    int getLayerWidth() const { return _width; }
    int getLayerHeight() const { return _height; }
    // The cell's id without flip bits; 0 for an empty cell or one outside the layer. (0, 0) is
    // the top-left cell.
    uint32_t getTileGIDAt(int x, int y) const;

private:
    TileMapLayer() = default;
    int _width = 0, _height = 0;
    std::vector<uint32_t> _gids;
    friend class TileMap;
};

class TileMap : public Node {
public:
    static constexpr int kMaxCells = 1 << 16;   // per layer
    static constexpr int kMaxLayers = 16;
    static constexpr int kMaxTileSets = 64;

    // Null when the file is missing or not a readable orthogonal map.
    static TileMap* create(const std::string& mapFile);
    // `folder` is where the tile set pictures are looked up.
    static TileMap* createWithXml(std::string_view xml, const std::string& folder);

    Size getMapSize() const { return _mapSize; }
    Size getTileSize() const { return _tileSize; }
    int getLayerCount() const { return int(_layers.size()); }
    TileMapLayer* getLayer(const std::string& name) const;
    const std::vector<TileSetInfo>& getTileSets() const { return _tileSets; }

    // Decoders, public for their tests. Empty on any error or when the count is not `cells`.
    static std::vector<uint32_t> decodeCsv(std::string_view text, int cells);
    static std::vector<uint32_t> decodeBase64(std::string_view text, bool zlib, int cells);

private:
    TileMap() = default;
    bool initWithXml(std::string_view xml, const std::string& folder);
    void buildTiles(TileMapLayer* layer) const;

    Size _mapSize;
    Size _tileSize;
    std::vector<TileSetInfo> _tileSets;
    std::vector<TileMapLayer*> _layers; // children
};

} // namespace engine
