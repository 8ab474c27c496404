/*
 * Turns the XML of an orthogonal map into a node tree: it checks the sizes, collects the tile
 * sets, then decodes each layer's cells and gives the layer its sprites. Tile sets are read and
 * sorted before any layer, because placing a sprite means finding its id in that finished list.
 * Cells travel as 32-bit numbers whose top three bits are flags, so lookups mask those off before
 * using the rest as an id. A layer that cannot be decoded fails the whole load, whereas tile sets
 * or layers past the count limits are just left out.
 */
#include "engine/scene/TileMap.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include <tinyxml2.h>
#include <zlib.h>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

constexpr const char* kTag = "TGUtils";
// Together with the cell limit this keeps the map's pixel size within int: at most 65536 cells in
// a row times 4096 is 268435456.
constexpr int kMaxTileSide = 4096;

// An attribute that is missing or not an integer gives the fallback.
int intAttribute(const tinyxml2::XMLElement* e, const char* name, int fallback)
{
    int v = fallback;
    return e->QueryIntAttribute(name, &v) == tinyxml2::XML_SUCCESS ? v : fallback;
}

// A missing attribute reads the same as an empty one, so no caller has to handle null.
std::string textAttribute(const tinyxml2::XMLElement* e, const char* name)
{
    const char* v = e->Attribute(name);
    return v ? v : "";
}

// Gives -1 for a character outside the alphabet; '=' would be one too, but base64Decode stops at
// it first.
int base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Gathers six bits per character and emits a byte whenever eight are ready. "AQ==" yields the
// values 0 and 16, which make 12 bits: one byte, 1, and four spare bits that are dropped. On
// false, out may already hold the bytes decoded so far.
bool base64Decode(std::string_view text, std::vector<uint8_t>& out)
{
    uint32_t bits = 0;
    int count = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isspace(c))
            continue;
        if (c == '=')
            break;
        const int v = base64Value(c);
        if (v < 0)
            return false;
        // Bits already emitted drift out of the top of the word; no more than 12 are ever pending,
        // so none still needed is lost.
        bits = (bits << 6) | uint32_t(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(uint8_t((bits >> count) & 0xFFu));
        }
    }
    return true;
}

} // namespace

// ---- layer -----------------------------------------------------------------------------------

TileMapLayer* TileMapLayer::create(const std::string& name, int width, int height, std::vector<uint32_t> gids)
{
    return finishCreate(new TileMapLayer(), [&](TileMapLayer* layer) {
        // The exact size match lets getTileGIDAt and buildTiles index the cells by row and column
        // without checking the vector. The signs are tested first, since a negative size would
        // turn huge as size_t.
        if (!layer->init() || width <= 0 || height <= 0 || gids.size() != size_t(width) * size_t(height))
            return false;
        layer->setName(name);
        layer->_width = width;
        layer->_height = height;
        layer->_gids = std::move(gids);
        return true;
    });
}

uint32_t TileMapLayer::getTileGIDAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return 0;
    // Cells are stored row by row with their flip bits: in a layer 10 wide, cell (3, 2) is entry
    // 23.
    return _gids[size_t(y) * size_t(_width) + size_t(x)] & ~kFlipMask;
}

// ---- decoders --------------------------------------------------------------------------------

std::vector<uint32_t> TileMap::decodeCsv(std::string_view text, int cells)
{
    std::vector<uint32_t> gids;
    // The limit comes before the reserve, so a bad count cannot ask for a huge block.
    if (cells <= 0 || cells > kMaxCells)
        return {};
    gids.reserve(size_t(cells));
    size_t i = 0;
    while (i < text.size()) {
        // Commas and white space are skipped alike, so line ends and a trailing comma do no harm.
        // An empty field adds no cell; it shows up only as a wrong total at the end.
        while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == ','))
            ++i;
        if (i >= text.size())
            break;
        uint32_t v = 0;
        // Parsing as unsigned 32-bit accepts ids with the flip bits set, such as 2147483649, and
        // fails on a minus sign, a letter or a number too large. A value beyond the expected count
        // also ends the decoding here.
        const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), v);
        if (ec != std::errc() || int(gids.size()) >= cells)
            return {};
        gids.push_back(v);
        i = size_t(end - text.data());
    }
    if (int(gids.size()) != cells)
        return {};
    return gids;
}

// Each cell is four bytes, lowest first, so the decoded data, after any decompression, must be
// exactly four times the cell count.
std::vector<uint32_t> TileMap::decodeBase64(std::string_view text, bool zlib, int cells)
{
    if (cells <= 0 || cells > kMaxCells)
        return {};
    std::vector<uint8_t> bytes;
    if (!base64Decode(text, bytes))
        return {};
    const size_t want = size_t(cells) * 4u;
    if (zlib) {
        // The spare byte reveals a stream that is too long: one extra byte makes the length differ
        // from the wanted one, and more than that makes uncompress fail. The output stays bounded
        // whatever the compressed data claims.
        std::vector<uint8_t> raw(want + 1);
        uLongf length = uLongf(raw.size());
        if (uncompress(raw.data(), &length, bytes.data(), uLong(bytes.size())) != Z_OK || length != want)
            return {};
        raw.resize(length);
        bytes = std::move(raw);
    }
    if (bytes.size() != want)
        return {};
    std::vector<uint32_t> gids(static_cast<size_t>(cells));
    // The bytes 01 00 00 80 become 0x80000001: id 1 with the top flag set. Building the number by
    // shifts gives the same result on any byte order.
    for (size_t c = 0; c < gids.size(); ++c)
        gids[c] = uint32_t(bytes[4 * c]) | uint32_t(bytes[4 * c + 1]) << 8 | uint32_t(bytes[4 * c + 2]) << 16 |
                  uint32_t(bytes[4 * c + 3]) << 24;
    return gids;
}

// ---- map -------------------------------------------------------------------------------------

TileMap* TileMap::create(const std::string& mapFile)
{
    const Files& files = Files::getInstance();
    const std::string path = files.fullPathForFilename(mapFile);
    if (path.empty()) {
        Log::debug(kTag, "%s: %s", "TileMap::create missing file", mapFile.c_str());
        return nullptr;
    }
    const std::string xml = files.getStringFromFile(path);
    const size_t slash = mapFile.find_last_of('/');
    // The slash stays on the folder so that a picture name can simply be appended: "maps/a.tmx"
    // gives "maps/". The folder comes from the name as passed in, not from the resolved path.
    return createWithXml(xml, slash == std::string::npos ? "" : mapFile.substr(0, slash + 1));
}

TileMap* TileMap::createWithXml(std::string_view xml, const std::string& folder)
{
    return finishCreate(new TileMap(), [&](TileMap* map) { return map->initWithXml(xml, folder); });
}

TileMapLayer* TileMap::getLayer(const std::string& name) const
{
    // When several layers share a name, the first one in file order is returned.
    for (TileMapLayer* layer : _layers)
        if (layer->getName() == name)
            return layer;
    return nullptr;
}

// Builds everything in one pass and returns false at the first fatal problem. The map's own tile
// size must be stored before the layers are read, as buildTiles places sprites by it.
bool TileMap::initWithXml(std::string_view xml, const std::string& folder)
{
    if (!init())
        return false;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        Log::debug(kTag, "%s: %s", "TileMap", "map file is not XML");
        return false;
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement("map");
    if (!root || textAttribute(root, "orientation") != "orthogonal") {
        Log::debug(kTag, "%s: %s", "TileMap", "not an orthogonal map");
        return false;
    }
    const int width = intAttribute(root, "width", 0);
    const int height = intAttribute(root, "height", 0);
    const int tileWidth = intAttribute(root, "tilewidth", 0);
    const int tileHeight = intAttribute(root, "tileheight", 0);
    // The cell count is multiplied in 64 bits, because two large int values could overflow before
    // the comparison.
    if (width <= 0 || height <= 0 || tileWidth <= 0 || tileHeight <= 0 || tileWidth > kMaxTileSide || tileHeight > kMaxTileSide ||
        int64_t(width) * height > kMaxCells) {
        Log::debug(kTag, "%s: %s", "TileMap", "map size out of range");
        return false;
    }
    _mapSize = Size(float(width), float(height));
    _tileSize = Size(float(tileWidth), float(tileHeight));
    setContentSize(Size(float(width * tileWidth), float(height * tileHeight)));

    for (auto* ts = root->FirstChildElement("tileset"); ts; ts = ts->NextSiblingElement("tileset")) {
        if (int(_tileSets.size()) >= kMaxTileSets)
            break;
        TileSetInfo info;
        info.firstGid = intAttribute(ts, "firstgid", 1);
        // A tile set without its own tile size takes that of the map.
        const int setTileWidth = intAttribute(ts, "tilewidth", tileWidth);
        const int setTileHeight = intAttribute(ts, "tileheight", tileHeight);
        // Tiles, gaps and borders are bounded like the map's tiles, so cutting a picture into
        // tiles cannot overflow.
        if (setTileWidth > kMaxTileSide || setTileHeight > kMaxTileSide)
            continue;
        info.tileSize = Size(float(setTileWidth), float(setTileHeight));
        // Negative gaps and borders become 0, which keeps the divisor in buildTiles, tile size
        // plus spacing, at 1 or more.
        info.spacing = std::clamp(intAttribute(ts, "spacing", 0), 0, kMaxTileSide);
        info.margin = std::clamp(intAttribute(ts, "margin", 0), 0, kMaxTileSide);
        if (const auto* image = ts->FirstChildElement("image")) {
            const std::string source = textAttribute(image, "source");
            if (!source.empty())
                info.imageFile = source.front() == '/' ? source : folder + source;
        }
        if (!info.imageFile.empty())
            info.texture = TextureCache::getInstance().addImage(info.imageFile);
        // A size of zero or less would break the division in buildTiles. A set with a null texture
        // is kept, though: its ids still lead to it and stay undrawn, instead of falling to an
        // earlier set.
        if (info.tileSize.width <= 0 || info.tileSize.height <= 0)
            continue;
        _tileSets.push_back(info);
    }
    // buildTiles takes the last set whose first id is not above the cell's id, which is the right
    // one only in ascending order.
    std::sort(_tileSets.begin(), _tileSets.end(),
              [](const TileSetInfo& a, const TileSetInfo& b) { return a.firstGid < b.firstGid; });

    int z = 0;
    for (auto* e = root->FirstChildElement("layer"); e; e = e->NextSiblingElement("layer")) {
        if (int(_layers.size()) >= kMaxLayers)
            break;
        // A layer may differ in size from the map, so it gets its own check against the cell
        // limit; that also keeps lw * lh within int below.
        const int lw = intAttribute(e, "width", width);
        const int lh = intAttribute(e, "height", height);
        const auto* data = e->FirstChildElement("data");
        if (!data || lw <= 0 || lh <= 0 || int64_t(lw) * lh > kMaxCells) {
            Log::debug(kTag, "%s: %s", "TileMap", "layer without data or of a bad size");
            return false;
        }
        const std::string encoding = textAttribute(data, "encoding");
        const std::string compression = textAttribute(data, "compression");
        const char* text = data->GetText();
        // The view points into the parsed document, so it is valid only while doc lives. A data
        // element without text gives an empty body, which the decoders reject.
        const std::string_view body = text ? text : "";
        std::vector<uint32_t> gids;
        if (encoding == "csv")
            gids = decodeCsv(body, lw * lh);
        else if (encoding == "base64" && (compression.empty() || compression == "zlib"))
            gids = decodeBase64(body, compression == "zlib", lw * lh);
        // An encoding or compression not handled above also ends here, as gids was never filled.
        if (gids.empty()) {
            Log::debug(kTag, "%s: %s", "TileMap", "layer data unreadable");
            return false;
        }
        TileMapLayer* layer = TileMapLayer::create(textAttribute(e, "name"), lw, lh, std::move(gids));
        if (!layer)
            return false;
        layer->setContentSize(getContentSize());
        layer->setVisible(intAttribute(e, "visible", 1) != 0);
        double opacity = 1.0;
        e->QueryDoubleAttribute("opacity", &opacity);
        // Clamping leaves NaN as it is, and converting that to an integer is undefined, so it
        // counts as opaque.
        if (std::isnan(opacity))
            opacity = 1.0;
        // Adding 0.5 rounds to the nearest step: an opacity of 0.5 gives 127.5 + 0.5 = 128.
        layer->setOpacity(uint8_t(std::clamp(opacity, 0.0, 1.0) * 255.0 + 0.5));
        // The tiles are separate child sprites, so the layer's opacity has to pass down to them to
        // show.
        layer->setCascadeOpacityEnabled(true);
        buildTiles(layer);
        // Rising z values follow the file order, so later layers are drawn over earlier ones.
        addChild(layer, z++);
        _layers.push_back(layer);
    }
    return true;
}

// Cells that are empty, belong to no set, or point past the end of their picture get no sprite;
// the layer still keeps their ids.
void TileMap::buildTiles(TileMapLayer* layer) const
{
    for (int y = 0; y < layer->_height; ++y) {
        for (int x = 0; x < layer->_width; ++x) {
            const uint32_t raw = layer->_gids[size_t(y) * size_t(layer->_width) + size_t(x)];
            const uint32_t gid = raw & ~TileMapLayer::kFlipMask;
            if (gid == 0)
                continue;
            const TileSetInfo* set = nullptr;
            // The loop runs on to the last match: with sets starting at 1 and 65, id 70 picks the
            // second. A negative first id becomes larger than any masked id and so never matches.
            for (const auto& ts : _tileSets)
                if (uint32_t(ts.firstGid) <= gid)
                    set = &ts;
            if (!set || !set->texture)
                continue;
            const int tw = int(set->tileSize.width), th = int(set->tileSize.height);
            const int imageWidth = set->texture->getPixelsWide();
            const int imageHeight = set->texture->getPixelsHigh();
            // The last tile has no gap after it, so one spacing is added before dividing: a
            // picture 136 wide with margin 1, spacing 2 and tiles of 32 has (136 - 2 + 2) / 34 = 4
            // columns. The minimum of 1 also guards the division and remainder by columns below.
            const int columns = std::max(1, (imageWidth - 2 * set->margin + set->spacing) / (tw + set->spacing));
            const int rows = std::max(1, (imageHeight - 2 * set->margin + set->spacing) / (th + set->spacing));
            const uint32_t id = gid - uint32_t(set->firstGid);
            if (id >= uint32_t(columns) * uint32_t(rows))
                continue;
            // With 4 columns, margin 1 and a step of 34, id 5 is in column 1, row 1, and its
            // rectangle starts at (35, 35).
            const Rect rect(float(set->margin + int(id % uint32_t(columns)) * (tw + set->spacing)),
                            float(set->margin + int(id / uint32_t(columns)) * (th + set->spacing)), float(tw), float(th));
            Sprite* tile = Sprite::createWithTexture(set->texture, rect);
            if (!tile)
                continue;
            tile->setAnchorPoint(Vec2(0.0f, 0.0f));
            // The file counts rows from the top while y grows upward: in a layer 10 high with
            // tiles of 32, row 0 lands at y = 288 and row 9 at 0. The step is the map's tile size,
            // even when the set's tiles are larger.
            tile->setPosition(float(x) * _tileSize.width, float(layer->_height - 1 - y) * _tileSize.height);
            // The top bit mirrors left to right and the next one top to bottom, so they are read
            // from the raw value, not the masked id.
            tile->setFlippedX((raw & 0x80000000u) != 0);
            tile->setFlippedY((raw & 0x40000000u) != 0);
            layer->addChild(tile);
        }
    }
}

} // namespace engine
