#pragma once
// A layer filled with a grid of copies of one picture, columns x rows, each scaled by the
// tile scale, from the layer's origin rightwards and upwards. Its touch and world bounds are
// the grid's.

#include <string>

#include "game/toolkit/TGLayer.h"

class TGLayerTile : public TGLayer {
public:
    // Null when the picture cannot be loaded.
    static TGLayerTile* create(const std::string& file, float scale, int columns, int rows);
    bool init() override;

    float getOneTileWidth() const { return _oneTileWidth; }
    float getOneTileHeight() const { return _oneTileHeight; }
    float getTileWidth() const { return float(_columns) * _oneTileWidth; }
    float getTileHeight() const { return float(_rows) * _oneTileHeight; }
    const std::string& getTileSpriteFileName() const { return _file; }
    int getColumns() const { return _columns; }
    int getRows() const { return _rows; }
    // The node holding the tiles.
    engine::Node* getTileBatch() const { return _batch; }

    void initContentRectInWorldEdge(float& minX, float& minY, float& maxX, float& maxY) const override;

protected:
    TGLayerTile(std::string file, float scale, int columns, int rows);

private:
    std::string _file;
    float _scale = 1.0f;
    int _columns = 0;
    int _rows = 0;
    float _oneTileWidth = 0.0f;
    float _oneTileHeight = 0.0f;
    engine::Node* _batch = nullptr;     // a child
    engine::Node* _firstTile = nullptr; // a child of the batch
};
