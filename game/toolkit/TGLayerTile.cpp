/*
 * Lays out one texture as a grid of scaled sprites under a plain node and reports that grid as the
 * layer's world bounds. The first tile is created before the others because its scaled size sets
 * the spacing of the grid.
 */
#include "game/toolkit/TGLayerTile.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

TGLayerTile::TGLayerTile(std::string file, float scale, int columns, int rows)
    : _file(std::move(file)), _scale(scale), _columns(columns), _rows(rows)
{
}

TGLayerTile* TGLayerTile::create(const std::string& file, float scale, int columns, int rows)
{
    return engine::finishCreate(new TGLayerTile(file, scale, columns, rows), [&](TGLayerTile* layer) {
        return layer->init();
    });
}

bool TGLayerTile::init()
{
    if (!TGLayer::init())
        return false;
    engine::Texture* texture = engine::TextureCache::getInstance().addImage(_file);
    if (!texture)
        return false;
    // The renderer batches quads of one texture by itself: a plain node holds the tiles.
    _batch = engine::Node::create();
    addChild(_batch);

    // A zero anchor makes the position the tile's lower left corner, so neighbours meet edge to
    // edge.
    const auto makeTile = [&](float x, float y) {
        engine::Sprite* tile = engine::Sprite::createWithTexture(texture);
        tile->setAnchorPoint(engine::Vec2());
        tile->setScale(_scale);
        tile->setPosition(x, y);
        _batch->addChild(tile);
        return tile;
    };
    _firstTile = makeTile(0.0f, 0.0f);
    // The bounding box includes the scale: a picture 100 wide at scale 0.5 gives a step of 50, and
    // column 3 starts at x = 150.
    const engine::Size one = _firstTile->getBoundingBox().size;
    _oneTileWidth = one.width;
    _oneTileHeight = one.height;
    for (int row = 0; row < _rows; ++row)
        for (int column = 0; column < _columns; ++column)
            if (row != 0 || column != 0)
                makeTile(float(column) * _oneTileWidth, float(row) * _oneTileHeight);
    return true;
}

// The tiles are not direct children of the layer, so the grid is supplied here as the starting
// bounds. Toolkit children added later can still widen it.
void TGLayerTile::initContentRectInWorldEdge(float& minX, float& minY, float& maxX, float& maxY) const
{
    if (!_firstTile)
        return;
    const engine::Size one = _firstTile->getBoundingBox().size;
    const engine::Rect grid(0.0f, 0.0f, float(_columns) * one.width, float(_rows) * one.height);
    const engine::Rect world = getNodeToWorldTransform().apply(grid);
    minX = world.getMinX();
    minY = world.getMinY();
    maxX = world.getMaxX();
    maxY = world.getMaxY();
}
