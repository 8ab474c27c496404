/*
 * Builds scroll items that tie a toolkit node to its slot size, either from one given node or from
 * a list of picture files.
 */
#include "game/toolkit/TGScrollItem.h"

#include "engine/base/Log.h"
#include "game/toolkit/TGSprite.h"

TGScrollItem* TGScrollItem::create(TGBase* content, float width, float height)
{
    engine::Node* node = content ? content->nodeInstance() : nullptr;
    if (!node)
        return nullptr;
    auto* item = new TGScrollItem();
    item->_content = content;
    item->_node = node;
    // The plain pointer owns one reference, given back in the destructor.
    node->retain();
    item->_width = width;
    item->_height = height;
    item->autorelease();
    return item;
}

std::vector<engine::RefPtr<TGScrollItem>> TGScrollItem::create(const std::vector<std::string>& files, float x,
                                                                float y, float scale)
{
    std::vector<engine::RefPtr<TGScrollItem>> items;
    for (const std::string& file : files) {
        TGSprite* sprite = TGSprite::create(file);
        if (!sprite) {
            engine::Log::debug("TGUtils", "%s: %s", "TGScrollItem::create missing picture", file.c_str());
            continue;
        }
        // Counts the items made so far, so a skipped picture leaves no gap: with the second of
        // three missing, the tags are 0 and 1.
        sprite->setTag(int(items.size()));
        sprite->setPosition(x, y);
        sprite->setScale(scale);
        // Read after setScale, because the slot takes the scaled size.
        const engine::Size size = sprite->getContentScaleSize();
        items.emplace_back(create(sprite, size.width, size.height));
    }
    return items;
}

TGScrollItem::~TGScrollItem()
{
    if (_node)
        _node->release();
}
