/*
 * Lays out the dots as children tagged with their index and marks one by swapping its visibility
 * with the selection sprite. Changing the pictures or the count throws all children away and
 * builds them anew, so a selection has to be applied after a rebuild to be seen.
 */
#include "game/toolkit/TGTrackBar.h"

#include "engine/base/Create.h"
#include "game/toolkit/TGSprite.h"

TGTrackBar* TGTrackBar::create()
{
    return engine::finishCreate(new TGTrackBar(), [&](TGTrackBar* bar) { return bar->init(); });
}

bool TGTrackBar::init()
{
    if (!TGLayer::init())
        return false;
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return true;
}

void TGTrackBar::setSpriteFile(const std::string& normalFile, const std::string& selectedFile, float scale, float gap)
{
    _normalFile = normalFile;
    _selectedFile = selectedFile;
    _dotScale = scale;
    _gap = gap;
    rebuildDots();
}

void TGTrackBar::setCount(int count)
{
    if (count <= 0)
        return;
    _count = count;
    rebuildDots();
    setSelectIndex(1);
}

void TGTrackBar::rebuildDots()
{
    removeAllChildrenWithCleanup(true);
    // The old sprite went with the children; a kept pointer would dangle on the early returns
    // below.
    _selection = nullptr;
    if (_count <= 0 || _normalFile.empty())
        return;

    TGSprite* selection = TGSprite::create(_selectedFile);
    if (!selection)
        return;
    selection->setScale(_dotScale);
    selection->setAnchorPoint(engine::Vec2());
    selection->setVisible(false);
    addChild(selection, 1, kSelectionTag);
    _selection = selection;

    // Measured after scaling. Three dots 10 wide with a gap of 5 make a row 3 * 10 + 2 * 5 = 40
    // wide.
    const engine::Size dot = selection->getBoundingBox().size;
    setContentSize(engine::Size(_count * dot.width + (_count - 1) * _gap, dot.height));
    float x = 0.0f;
    for (int i = 0; i < _count; ++i) {
        if (TGSprite* sprite = TGSprite::create(_normalFile)) {
            sprite->setScale(_dotScale);
            sprite->setAnchorPoint(engine::Vec2());
            sprite->setPosition(x, 0.0f);
            addChild(sprite, 0, i);
        }
        // Advances even when a sprite could not be made, so the later dots keep their places.
        x += dot.width + _gap;
    }
}

void TGTrackBar::setSelectIndex(int index)
{
    if (index < 0 || index >= _count || !_selection)
        return;
    engine::Node* dot = getChildByTag(index);
    if (!dot)
        return;
    // The check matters because -1, the value for no selection, is also the selection sprite's
    // tag.
    if (_selectedIndex >= 0)
        if (engine::Node* previous = getChildByTag(_selectedIndex))
            previous->setVisible(true);
    _selection->setPosition(dot->getPosition());
    _selection->setVisible(true);
    _selectedIndex = index;
    // Hidden last, so selecting the current dot again does not leave it showing under the
    // selection.
    dot->setVisible(false);
}

TGBase* TGTrackBar::clone(bool copyHandlers, bool clonePlainChildren)
{
    TGTrackBar* copy = create();
    if (!copy)
        return nullptr;
    copyProperties(this, copy, copyHandlers);
    copy->_normalFile = _normalFile;
    copy->_selectedFile = _selectedFile;
    copy->_dotScale = _dotScale;
    copy->_gap = _gap;
    copy->_count = _count;
    copy->rebuildDots();
    copy->setSelectIndex(_selectedIndex);
    return copy;
}
