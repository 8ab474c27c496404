/*
 * Builds one tile of a side list: the tool type and number give a table key, the key finds a
 * record, and the record supplies the icon file and the value. A type without a row or a key
 * without a record makes init fail, and create then returns null. Selection afterwards changes
 * only the flag and the background texture.
 */
#include "game/salon/MakeItem.h"

#include <cstdio>

#include "game/data/ItemTemplate.h"
#include "game/toolkit/TGSprite.h"

namespace {

// Where the icon sits on the 100 x 118 tile, per list.
struct ListRow {
    // The lookup key, one row per type; 2 to 9 have no row, so rowOf returns null for them.
    int toolType;
    const char* prefix;
    float dx; // from the tile's centre
    float dy;
};

// clang-format off
constexpr ListRow kLists[] = {
    {1,  "Skin",     0.0f,  0.0f},
    {10, "Dyeing",   2.0f, -2.0f},
    {11, "Color",    2.0f, -2.0f},
    {12, "Particle", 0.0f,  0.0f},
    {13, "Bangs",   -4.0f,  0.0f},
    {14, "Bun",      0.0f,  0.0f},
    {15, "Eyes",    -3.0f,  0.0f},
    {16, "Makeup",  -2.0f, -4.0f},
    {17, "Headwear", 0.0f,  0.0f},
    {18, "Earring", -4.0f,  0.0f},
    {19, "Necklace", 0.0f,  0.0f},
    {20, "Cloth",    0.0f,  0.0f},
};
// clang-format on

const ListRow* rowOf(int toolType)
{
    for (const ListRow& row : kLists)
        if (row.toolType == toolType)
            return &row;
    return nullptr;
}

} // namespace

std::string MakeItem::prefixOf(int toolType)
{
    const ListRow* row = rowOf(toolType);
    return row ? row->prefix : "";
}

std::string MakeItem::keyOf(int toolType, int index)
{
    char number[16];
    // The width is a minimum: type 10 with index 7 gives "Dyeing007", while index 1000 keeps its
    // four digits.
    std::snprintf(number, sizeof number, "%03d", index);
    return prefixOf(toolType) + number;
}

MakeItem* MakeItem::create(int toolType, int index)
{
    auto* item = new MakeItem();
    if (!item->init(toolType, index)) {
        // A failed item has not reached the autorelease pool yet, so it is deleted here.
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MakeItem::init(int toolType, int index)
{
    const ListRow* row = rowOf(toolType);
    if (!row || !TGLayer::init())
        return false;
    _nowToolType = toolType;
    _itemIndex = index;
    _itemKey = keyOf(toolType, index);
    const ItemTemplate* record = ConfigDataTemplate<ItemTemplate>::Tem(_itemKey);
    if (!record || record->key.empty())
        return false;
    _itemFile = record->icon;
    _itemValue = record->value;
    // An empty value marks the entry that takes a piece off; Model::refreshBun, for one, hides the
    // bun for it.
    _isCancel = record->value.empty();
    setName(_itemKey);
    setContentSize(engine::Size(kWidth, kHeight));
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    _background = TGSprite::create(kBackgroundFile);
    if (_background) {
        _background->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        addChild(_background, 5);
    }
    _icon = TGSprite::create(_itemFile + ".png");
    if (_icon) {
        // The tile's centre is (50, 59), so a Makeup icon lands at (48, 55).
        _icon->setPosition(kWidth / 2.0f + row->dx, kHeight / 2.0f + row->dy);
        _icon->setClickAble(true);
        _icon->setTouchSwallowsTouches(false);
        addChild(_icon, 10);
    }
    return true;
}

void MakeItem::setItemBeSelected(bool selected)
{
    _itemIsSelected = selected;
    if (_background)
        _background->loadSpriteTexture(selected ? kSelectedFile : kBackgroundFile, false, true);
}
