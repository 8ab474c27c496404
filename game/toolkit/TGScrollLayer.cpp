/*
 * Scrolls a row or column of items past a fixed window by moving the whole layer. Building the
 * strip, from an item list or from children already placed, sets the first page position, the
 * slots and the content length; travel limits and pages are worked out from these. A touch stops a
 * running scroll, moves beyond an end are damped, and the release turns a page, flings the strip
 * or brings it back. An item's index is also its node's tag, so the list and the tags must change
 * together.
 */
#include "game/toolkit/TGScrollLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "game/toolkit/TGTouchEvent.h"
#include "game/toolkit/TGTrackBar.h"

using engine::Node;
using engine::Rect;
using engine::Vec2;

// Numbers the delayed callbacks of inserts and removals, so that overlapping ones have different
// keys and do not displace each other.
int TGScrollLayer::s_scheduleNo = 0;

namespace {

constexpr const char* kResumeKey = "scrollResumeKey";
constexpr const char* kLockBackgroundKey = "scrollLockBackgroundKey";
// Half the extent of the move limit across the strip, wide enough that the limit acts along the
// scroll axis only.
constexpr float kFarAcross = 10000.0f;

// The anchor's share of the slot: nodes that ignore their anchor are placed by their corner.
Vec2 placementAnchor(const Node* node)
{
    return node->isIgnoreAnchorPointForPosition() ? Vec2() : node->getAnchorPoint();
}

} // namespace

TGScrollLayer* TGScrollLayer::create()
{
    return engine::finishCreate(new TGScrollLayer(), [&](TGScrollLayer* layer) { return layer->init(); });
}

bool TGScrollLayer::init()
{
    if (!TGLayer::init())
        return false;
    setMoveAble(true);
    setRelativeMove(false);
    // The strip itself takes no clicks; they arrive through its items and onItemClicked.
    setClickAble(false);
    // The strip swallows its touches while setupItemBase turns swallowing off for the items, so a
    // touch that lands on an item can still drag the strip.
    setTouchSwallowsTouches(true);
    setHorizontalMove(isHScrollbox());
    setVerticalMove(!isHScrollbox());
    setMoveEffect(false);
    return true;
}

// ---- axis helpers ------------------------------------------------------------------------

float TGScrollLayer::slotOf(const TGScrollItem* item) const
{
    // Unscaled size plus the gap after the item: 100 wide with spacing 10 takes 110. Callers that
    // need parent units multiply by layerScale.
    return (isHScrollbox() ? item->getWidth() : item->getHeight()) + _itemSpacing;
}

float TGScrollLayer::axisPosition() const { return isHScrollbox() ? getPositionX() : getPositionY(); }

void TGScrollLayer::setAxisPosition(float position) { setPosition(axisPoint(position)); }

Vec2 TGScrollLayer::axisPoint(float position) const
{
    // The coordinate across the strip stays where it is, so scrolling cannot shift the layer
    // sideways.
    return isHScrollbox() ? Vec2(position, getPositionY()) : Vec2(getPositionX(), position);
}

float TGScrollLayer::windowLength() const { return isHScrollbox() ? _scrollRect.size.width : _scrollRect.size.height; }

float TGScrollLayer::layerScale() const { return isHScrollbox() ? getScaleX() : getScaleY(); }

float TGScrollLayer::getScrollContentLength() const { return isHScrollbox() ? _contentWidth : _contentHeight; }

TGScrollMath::Limits TGScrollLayer::limits() const
{
    // Worked out afresh on each call, so changes to the content length, the window or the end
    // spaces count at once.
    if (isHScrollbox())
        return TGScrollMath::horizontalLimits(_firstPagePosition.x, _contentWidth, _scrollRect.size.width,
                                              _firstSpace, _lastSpace);
    return TGScrollMath::verticalLimits(_firstPagePosition.y, _contentHeight, _scrollRect.size.height, _firstSpace,
                                        _lastSpace);
}

float TGScrollLayer::getMinPosition() const { return limits().min; }

float TGScrollLayer::getMaxPosition() const { return limits().max; }

Vec2 TGScrollLayer::getLastPagePosition() const
{
    // A horizontal strip moves towards smaller x to show later items and a vertical one towards
    // larger y, hence the minimum for one and the maximum for the other.
    return isHScrollbox() ? Vec2(getMinPosition(), getPositionY()) : Vec2(getPositionX(), getMaxPosition());
}

float TGScrollLayer::getItemScrollPosition(int index) const
{
    // The item's own slot is included in the sum: with slots of 110 at scale 1, index 1 gives -220
    // on a horizontal strip and 220 on a vertical one, before the clamp.
    float sum = 0.0f;
    for (int i = 0; i <= index && i < getItemCount(); ++i)
        sum += slotOf(_items[size_t(i)].get()) * layerScale();
    // Clamped to the strip's travel on both axes.
    return isHScrollbox() ? std::max(getMinPosition(), -sum) : std::min(getMaxPosition(), sum);
}

Vec2 TGScrollLayer::touchInParent(const engine::Touch* touch) const
{
    // In parent space the finger's position does not depend on how far the layer has scrolled.
    return getParent() ? getParent()->convertTouchToNodeSpace(touch) : touch->getLocation();
}

// ---- building ----------------------------------------------------------------------------

void TGScrollLayer::setupItemBase(TGScrollItem* item)
{
    TGBase* base = item->getContentBase();
    base->saveCurrentProperties();
    base->setTouchSwallowsTouches(false);
    // Items sit one below the strip's priority, say -6 under a strip at -5. A strip at 0 leaves
    // theirs as they are.
    if (getTouchPriority() != 0)
        base->setTouchPriority(getTouchPriority() - 1);
    base->setClickAble(_itemsClickable);
    if (_itemNoEffect) {
        base->noClickMoveEffect();
    } else {
        base->setEffectOpacity(_itemEffectOpacity);
        base->setEffectColor(_itemEffectColor);
    }
    if (_hasSelectedSuffix)
        base->setSelectedSpriteSuffix(_selectedSuffix, _selectedSuffixFile);
    if (_itemsClickable) {
        // The layer is found at click time, so an item taken out of the strip clicks nothing.
        base->setOnClick([](Node* node, TGTouchEvent* event) {
            if (auto* layer = dynamic_cast<TGScrollLayer*>(node->getParent()))
                layer->onItemClicked(node, event);
        });
    }
}

// Rebuilds the strip from nothing, laying slots from the window's left edge rightwards or its top
// edge downwards. With the left edge at 0, startOffset 20, widths 100 and 80 and spacing 10, the
// slots start at 20 and 130 and the length is 200; the start offset is not part of the length.
bool TGScrollLayer::initWithItems(const Items& items, const Rect& scrollRect, const std::optional<Rect>& touchRect,
                                  bool lazy, uint8_t effectOpacity, const engine::Color3B& effectColor,
                                  bool itemsClickable, bool itemTouchAcrossStrip, bool clip, float spacing,
                                  float startOffset)
{
    _scrollRect = scrollRect;
    _touchRect = touchRect.value_or(scrollRect);
    _lazy = lazy;
    _selectedItem = -1;
    // Differs from the -1 for no selection until setSelectedItem first stores the previous index
    // here.
    _preSelectedItem = -2;
    setCustomizeTouchRect(_touchRect, true);
    _itemSpacing = std::max(spacing, 0.0f);
    // Full opacity with white would change nothing, so that pair stands for no click effect.
    _itemNoEffect = effectOpacity == 255 && effectColor == engine::Color3B::WHITE;
    _itemEffectOpacity = effectOpacity;
    _itemEffectColor = effectColor;
    // Selecting on click needs the items' click callback, so it makes them clickable whatever the
    // caller asked for.
    _itemsClickable = _selectOnClick || itemsClickable;
    // The layer's place at this moment becomes the place of page 0, so position the layer before
    // building.
    _firstPagePosition = getPosition();

    // Built aside first: the new list may be this strip's own.
    Items fresh;
    for (const auto& item : items)
        if (item)
            fresh.push_back(item);
    // Put in place before the children are removed: the items hold references to their nodes, so a
    // node used again survives its removal.
    _items = std::move(fresh);
    removeAllChildrenWithCleanup(true);
    _background = nullptr;
    _backgroundNode.reset();
    _contentWidth = _contentHeight = 0.0f;
    _currentPage = _lastPage = 0.0f;
    _firstPageLoaded = false;
    // An empty strip is valid: it has no content length, and loadFirstPageOnce waits until there
    // are items.
    if (_items.empty()) {
        refreshPageCount();
        return true;
    }
    if (clip)
        setClipArea(scrollRect, true);

    const bool horizontal = isHScrollbox();
    // The touch area is given in parent space but the slots are laid out in the layer's own, so it
    // is converted once here.
    const Rect touchInLayer = getParentToNodeTransform().apply(_touchRect);
    float cursor = horizontal ? scrollRect.getMinX() + startOffset : scrollRect.getMaxY() - startOffset;
    float length = 0.0f;
    for (size_t i = 0; i < _items.size(); ++i) {
        TGScrollItem* item = _items[i].get();
        Node* node = item->getContentNode();
        node->setTag(int(i));
        const float size = horizontal ? item->getWidth() : item->getHeight();
        const Vec2 anchor = placementAnchor(node);
        Vec2 position = node->getPosition();
        Rect slot;
        if (horizontal) {
            // With spacing, the anchor moves to the leading edge and the node is placed at the
            // cursor. Without it the anchor is kept and its share of the slot is added: cursor
            // 200, width 100 and anchor 0.5 give x 250.
            if (_itemSpacing > 0.0f) {
                node->setAnchorPoint(Vec2(0.0f, node->getAnchorPoint().y));
                position.x = cursor;
            } else {
                position.x = cursor + size * anchor.x;
            }
            slot = Rect(cursor, touchInLayer.getMinY(), size, touchInLayer.size.height);
            cursor += size + _itemSpacing;
        } else {
            if (_itemSpacing > 0.0f) {
                node->setAnchorPoint(Vec2(node->getAnchorPoint().x, 1.0f));
                position.y = cursor;
            } else {
                // Measured down from the top of the slot: cursor 400, height 100 and anchor 0.5
                // give y 350.
                position.y = cursor - size * (1.0f - anchor.y);
            }
            slot = Rect(touchInLayer.getMinX(), cursor - size, touchInLayer.size.width, size);
            cursor -= size + _itemSpacing;
        }
        // The gap after the last item counts too, as it does in slotOf, so a later
        // refreshScrollContent gets the same length.
        length += size + _itemSpacing;
        node->setPosition(position);
        setupItemBase(item);
        // Needs the node's final position, because the slot is converted into the node's space
        // through its transform. The touch area then spans the strip's full breadth; contents that
        // are not layers keep their own.
        if (itemTouchAcrossStrip && dynamic_cast<TGLayer*>(item->getContentBase()))
            item->getContentBase()->setCustomizeTouchRect(node->getParentToNodeTransform().apply(slot), true);
        addChild(node);
    }
    if (horizontal) {
        _contentWidth = length;
        _contentHeight = scrollRect.size.height;
    } else {
        _contentHeight = length;
        _contentWidth = scrollRect.size.width;
    }
    // Lengths are kept in parent units, the same as the window and the layer's position, so the
    // layer's scale goes in here.
    _contentWidth *= getScaleX();
    _contentHeight *= getScaleY();
    refreshPageCount();
    return true;
}

// Makes items of the toolkit children already placed and leaves them where they are. Borders
// between slots lie halfway between neighbours: boxes 0 to 100 and 120 to 200 give slots 0 to 110
// and 110 to 200.
bool TGScrollLayer::initWithSubNodes(bool clip)
{
    // Tells insertItem to measure from the layer's own edge instead of the window's.
    _builtFromLayout = true;
    _scrollRect = getBoundingBox();
    if (clip)
        setClipArea(_scrollRect, true);
    _touchRect = _scrollRect;
    setCustomizeTouchRect(_touchRect, true);
    _selectedItem = -1;
    _preSelectedItem = -2;

    const bool horizontal = isHScrollbox();
    std::vector<Node*> nodes;
    // Other children stay on the layer but become no items and take no slot.
    for (Node* child : getChildren())
        if (convertToTGBase(child))
            nodes.push_back(child);
    // Puts the nodes in scroll order, left to right or top to bottom; the stable sort keeps child
    // order for equal positions.
    std::stable_sort(nodes.begin(), nodes.end(), [horizontal](const Node* a, const Node* b) {
        return horizontal ? a->getPositionX() < b->getPositionX() : a->getPositionY() > b->getPositionY();
    });

    const engine::Size size = getContentSize();
    _items.clear();
    float farthestRight = 0.0f;
    // Starts high so that the first box replaces it. Without nodes it is 0, which leaves a
    // vertical strip's content as long as its window.
    float lowestBottom = nodes.empty() ? 0.0f : 99999.0f;
    for (size_t i = 0; i < nodes.size(); ++i) {
        Node* node = nodes[i];
        const Rect box = node->getBoundingBox();
        TGBase* base = convertToTGBase(node);
        base->setTouchSwallowsTouches(false);
        if (getTouchPriority() != 0)
            base->setTouchPriority(getTouchPriority() - 1);
        node->setTag(int(i));
        float width = size.width;
        float height = size.height;
        if (horizontal) {
            const float start =
                i == 0 ? 0.0f : (nodes[i - 1]->getBoundingBox().getMaxX() + box.getMinX()) * 0.5f;
            const float end =
                i + 1 == nodes.size() ? box.getMaxX() : (box.getMaxX() + nodes[i + 1]->getBoundingBox().getMinX()) * 0.5f;
            width = end - start;
        } else {
            const float start =
                i == 0 ? size.height : (nodes[i - 1]->getBoundingBox().getMinY() + box.getMaxY()) * 0.5f;
            const float end =
                i + 1 == nodes.size() ? box.getMinY() : (box.getMinY() + nodes[i + 1]->getBoundingBox().getMaxY()) * 0.5f;
            height = start - end;
        }
        farthestRight = std::max(farthestRight, box.getMaxX());
        lowestBottom = std::min(lowestBottom, box.getMinY());
        _items.emplace_back(TGScrollItem::create(base, width, height));
    }
    if (horizontal) {
        // Runs from the layer's left edge to the farthest right edge, so gaps before and between
        // the nodes are included.
        _contentWidth = farthestRight * getScaleX();
        _contentHeight = _scrollRect.size.height;
    } else {
        // The window's height plus whatever hangs below the layer's bottom edge: height 600 with a
        // lowest edge at -250 and scale 1 gives 850.
        _contentHeight = _scrollRect.size.height + (-lowestBottom) * getScaleY();
        _contentWidth = _scrollRect.size.width;
    }
    _firstPagePosition = getPosition();
    _currentPage = _lastPage = 0.0f;
    _firstPageLoaded = false;
    refreshPageCount();
    return true;
}

void TGScrollLayer::refreshPageCount()
{
    // The track bar is set up again only when the number of pages changes.
    const float before = _pageCount;
    _pageCount = TGScrollMath::pageCount(getScrollContentLength(), windowLength());
    if (_trackbar && _pageCount != before)
        setPageChangedTrackbar(_trackbar.get());
}

// ---- items -------------------------------------------------------------------------------

TGScrollItem* TGScrollLayer::getItem(int index) const
{
    return index >= 0 && index < getItemCount() ? _items[size_t(index)].get() : nullptr;
}

TGScrollItem* TGScrollLayer::getItem(const Node* node) const
{
    if (!node)
        return nullptr;
    // The tag alone proves nothing, since a node outside the strip may carry a number in range;
    // the item found must really hold this node.
    TGScrollItem* item = getItem(node->getTag());
    return item && item->getContentNode() == node ? item : nullptr;
}

// Returns the tag unchecked, so it is an index only for nodes of this strip; getItem does the
// check.
int TGScrollLayer::getItemIndex(const Node* node) const { return node ? node->getTag() : -1; }

// The list, tags and selection change at once, while the picture follows: later items slide after
// the delay, and the new node joins the strip when they have arrived. Returns the place the node
// will take, or the zero point for a null item.
Vec2 TGScrollLayer::insertItem(int index, TGScrollItem* item, float duration, DoneCallback done, float delay)
{
    if (!item)
        return Vec2();
    const bool horizontal = isHScrollbox();
    const int count = getItemCount();
    // Out-of-range indexes insert at the nearer end: -3 becomes 0, and anything past the count
    // appends.
    index = std::clamp(index, 0, count);
    Node* node = item->getContentNode();

    const float start = horizontal ? (_builtFromLayout ? 0.0f : _scrollRect.getMinX())
                                   : (_builtFromLayout ? getContentSize().height : _scrollRect.getMaxY());
    float before = 0.0f;
    for (int i = 0; i < index; ++i)
        before += slotOf(_items[size_t(i)].get());
    const float slot = slotOf(item);
    const engine::Size content = item->getContentBase()->getContentScaleSize();
    const float half = (horizontal ? content.width : content.height) * 0.5f;
    float along = 0.0f;
    // The first item lies against the strip's start, the last against the end of its slot, and one
    // in between in the middle. On a horizontal strip with start 0, slot 110 and content width
    // 100, the front gives 50; behind 220 of earlier slots, the middle gives 275 and the end 280.
    if (index == 0)
        along = horizontal ? start + half : start - half;
    else if (index == count)
        along = horizontal ? start + before + slot - half : start - before - slot + half;
    else
        along = horizontal ? start + before + slot * 0.5f : start - before - slot * 0.5f;
    const Vec2 position = horizontal ? Vec2(along, node->getPositionY()) : Vec2(node->getPositionX(), along);

    _items.insert(_items.begin() + index, engine::RefPtr<TGScrollItem>(item));
    node->setTag(index);
    // Keeps the selection on the same item: with 2 selected, an insert at 1 makes it 3.
    if (_selectedItem >= index)
        ++_selectedItem;
    setupItemBase(item);

    // Later items move away from the strip's start, which is down, so negative y, on a vertical
    // strip.
    const Vec2 shift = horizontal ? Vec2(slot, 0.0f) : Vec2(0.0f, -slot);
    for (size_t i = size_t(index) + 1; i < _items.size(); ++i) {
        Node* later = _items[i]->getContentNode();
        later->setTag(int(i));
        TGBase* laterBase = _items[i]->getContentBase();
        // The position is saved after the move has ended, so the saved one is the resting place
        // and not a point on the way.
        later->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                  engine::MoveBy::create(duration, shift),
                                                  engine::CallFunc::create([laterBase] { laterBase->saveCurrentPosition(); })));
    }

    // Keeps the item alive until the callback has run, even if it is removed from the strip
    // meanwhile.
    engine::RefPtr<TGScrollItem> keep(item);
    scheduleOnce(
        [this, keep, position, done](float) {
            Node* added = keep->getContentNode();
            // An item removed (or a strip rebuilt) while it was on its way stays out.
            const bool stillHere = std::any_of(_items.begin(), _items.end(),
                                               [&keep](const auto& held) { return held.get() == keep.get(); });
            if (stillHere) {
                if (added->getParent() != this) {
                    // Holds the node while it has no parent, between leaving the old one and
                    // joining this layer.
                    engine::RefPtr<Node> hold(added);
                    if (added->getParent())
                        added->removeFromParentAndCleanup(false);
                    addChild(added);
                }
                added->setPosition(position);
                keep->getContentBase()->saveCurrentPosition();
            }
            // Runs even when the item is gone, so the length matches the list as it is now.
            refreshScrollContent();
            if (done)
                done();
        },
        delay + duration, "scrollInsertItemKey" + std::to_string(++s_scheduleNo));
    return position;
}

Vec2 TGScrollLayer::addItem(TGScrollItem* item, float duration, DoneCallback done, float delay)
{
    return insertItem(getItemCount(), item, duration, std::move(done), delay);
}

// Drops the item from the list at once and lets the later ones close the gap. A bad index does
// nothing, and done is then not called.
void TGScrollLayer::removeItem(int index, float duration, bool removeNode, DoneCallback done)
{
    if (index < 0 || index >= getItemCount())
        return;
    const bool horizontal = isHScrollbox();
    // A reference of its own, so the item stays valid after the erase below.
    engine::RefPtr<TGScrollItem> item = _items[size_t(index)];
    const float slot = slotOf(item.get());
    const Vec2 shift = horizontal ? Vec2(-slot, 0.0f) : Vec2(0.0f, slot);
    for (size_t i = size_t(index) + 1; i < _items.size(); ++i) {
        Node* later = _items[i]->getContentNode();
        // The index the item will have once the erase below is done.
        later->setTag(int(i) - 1);
        TGBase* laterBase = _items[i]->getContentBase();
        later->runAction(engine::Sequence::create(engine::MoveBy::create(duration, shift),
                                                  engine::CallFunc::create([laterBase] { laterBase->saveCurrentPosition(); })));
    }
    // Without removeNode the node stays a child of the layer but is no longer counted as an item.
    if (removeNode)
        item->getContentNode()->removeFromParentAndCleanup(true);
    _items.erase(_items.begin() + index);
    // Removing the selected item clears the selection; one further along moves down with its item,
    // so 4 becomes 3 when item 1 goes.
    if (_selectedItem == index)
        _selectedItem = -1;
    else if (_selectedItem > index)
        --_selectedItem;

    // The length shrinks only after the slide, so the strip does not settle against the new end
    // while items still move.
    scheduleOnce(
        [this, done](float) {
            refreshScrollContent();
            if (done)
                done();
        },
        duration, "scrollRemoveItemKey" + std::to_string(++s_scheduleNo));
}

void TGScrollLayer::removeItem(TGScrollItem* item, float duration, bool removeNode, DoneCallback done)
{
    // Compares pointers, so an item that is not in this strip is ignored and done is not called.
    const auto hit = std::find_if(_items.begin(), _items.end(), [item](const auto& held) { return held.get() == item; });
    if (hit != _items.end())
        removeItem(int(hit - _items.begin()), duration, removeNode, std::move(done));
}

void TGScrollLayer::removeItem(Node* node, float duration, bool removeNode, DoneCallback done)
{
    // Checked first because the node's tag is trusted as an index only once getItem has confirmed
    // it.
    if (getItem(node))
        removeItem(node->getTag(), duration, removeNode, std::move(done));
}

// An index out of range, such as -1, clears the selection. The old item is unmarked first, so
// choosing the same one again leaves it selected.
void TGScrollLayer::setSelectedItem(int index)
{
    if (TGScrollItem* previous = getItem(_selectedItem))
        previous->getContentBase()->setIsSelected(false);
    _preSelectedItem = _selectedItem;
    _selectedItem = -1;
    if (TGScrollItem* item = getItem(index)) {
        _selectedItem = index;
        item->getContentBase()->setIsSelected(true);
    }
}

void TGScrollLayer::onItemClicked(Node* node, TGTouchEvent* event)
{
    // Items scrolled out of the touch area may still lie under the finger, so clicks outside it
    // are dropped.
    if (!event || !event->touch || !_touchRect.containsPoint(touchInParent(event->touch)))
        return;
    // Done before the callback, which therefore sees the new selection.
    if (_selectOnClick)
        setSelectedItem(getItemIndex(node));
    if (_onItemClick)
        _onItemClick(node, event);
}

// ---- content and window ------------------------------------------------------------------

void TGScrollLayer::refreshScrollContent()
{
    // Sums the slots again, which also replaces a length taken from a layout or set by
    // setScrollContentLength.
    float length = 0.0f;
    for (const auto& item : _items)
        length += slotOf(item.get());
    length *= layerScale();
    if (isHScrollbox())
        _contentWidth = length;
    else
        _contentHeight = length;
    refreshPageCount();
    // A paused strip keeps its place even when its content has changed.
    if (!_scrollPaused)
        settle();
}

void TGScrollLayer::setScrollContentLength(float length)
{
    // Taken as it is, so it must already include the layer's scale. The strip is not moved to fit.
    if (isHScrollbox())
        _contentWidth = length;
    else
        _contentHeight = length;
    refreshPageCount();
}

void TGScrollLayer::setScrollFirstLastSpace(float first, float last)
{
    _firstSpace = first;
    _lastSpace = last;
    settle();
}

// Fixes the limits as they are now, so call it again after the content or window changes. Travel
// from -400 to 0 with before 20 and after 30 allows -420 to 30. Switched off, the strip can be
// pulled past its ends again, with damping.
void TGScrollLayer::setLimitScroll(bool limit, float after, float before)
{
    _limitScroll = limit;
    if (!limit) {
        setMoveAbleRect(Rect());
        return;
    }
    const TGScrollMath::Limits travel = limits();
    const float low = travel.min - before;
    const float high = travel.max + after;
    setMoveAbleRect(isHScrollbox() ? Rect(low, -kFarAcross, high - low, 2.0f * kFarAcross)
                                   : Rect(-kFarAcross, low, 2.0f * kFarAcross, high - low));
}

void TGScrollLayer::setScrollRect(const Rect& rect)
{
    _scrollRect = rect;
    // Only the clip rectangle changes; clipping stays on or off as it was.
    setClipArea(rect, isClipAreaEnabled());
    // The touch area follows the window, replacing a separate one given when the strip was built.
    _touchRect = rect;
    setCustomizeTouchRect(rect, true);
    refreshPageCount();
    settle();
}

void TGScrollLayer::resetScrollRectWithBoundingBox()
{
    // The current place becomes the place of page 0. The touch and clip areas are left alone.
    _firstPagePosition = getPosition();
    _scrollRect = getBoundingBox();
    refreshPageCount();
}

bool TGScrollLayer::containsTouchLocation(engine::Touch* touch)
{
    // Tested in parent space, so the touch area stays still while the layer moves beneath it.
    if (hasCustomizeTouchRect() && isCustomizeTouchRectInNodeSpace())
        return getCustomizeTouchRect().containsPoint(touchInParent(touch));
    return TGLayer::containsTouchLocation(touch);
}

// ---- pausing -----------------------------------------------------------------------------

void TGScrollLayer::pauseScroll()
{
    // A resume still waiting would thaw the strip under this pause.
    unschedule(kResumeKey);
    // While this is set, a release starts no scrolling and refreshScrollContent does not settle
    // the strip.
    _scrollPaused = true;
    setHorizontalMove(false);
    setVerticalMove(false);
    setEnabled(false, false);
}

// Takes effect only after the delay; a pauseScroll in the meantime cancels it through the shared
// key.
void TGScrollLayer::resumeScroll()
{
    scheduleOnce(
        [this](float) {
            _scrollPaused = false;
            // Only the strip's own axis is given back; movement across it stays off.
            if (isHScrollbox())
                setHorizontalMove(true);
            else
                setVerticalMove(true);
            setEnabled(true, false);
        },
        kResumeDelay, kResumeKey);
}

// ---- looks -------------------------------------------------------------------------------

void TGScrollLayer::setBackground(TGBase* background, float x, float y)
{
    // Held while the old background goes: it may be this same one.
    const engine::RefPtr<Node> incoming(background ? background->nodeInstance() : nullptr);
    if (_backgroundNode)
        _backgroundNode->removeFromParentAndCleanup(true);
    _background = nullptr;
    _backgroundNode.reset();
    Node* node = incoming.get();
    if (!node)
        return;
    _background = background;
    _backgroundNode = node;
    node->setPosition(x, y);
    // Added as a child but not as an item, so it scrolls along without taking a slot or changing
    // the length.
    addChild(node, kBackgroundZOrder);
}

void TGScrollLayer::lockLayerJsonBackground()
{
    if (!hasProtectedNode())
        return;
    // Runs again each frame to undo the strip's movement: the window's centre is converted into
    // layer space, so a centre at 400 with the layer at -300 and scale 1 puts the background at
    // 700, and it appears to stand still.
    schedule(
        [this](float) {
            const Vec2 centre = getParentToNodeTransform().apply(_scrollRect.center());
            for (Node* child : getProtectedNode()->getChildren())
                if (child->getTag() == kLayoutBackgroundTag && child->getPosition() != centre)
                    child->setPosition(centre);
        },
        0.0f, kLockBackgroundKey);
}

void TGScrollLayer::setSpriteItemSelectedSuffix(const std::string& suffix, const std::string& file)
{
    // Remembered as well as applied, so that items inserted later get it from setupItemBase.
    _hasSelectedSuffix = true;
    _selectedSuffix = suffix;
    _selectedSuffixFile = file;
    for (const auto& item : _items)
        item->getContentBase()->setSelectedSpriteSuffix(suffix, file);
}

void TGScrollLayer::setPageChangedTrackbar(TGTrackBar* trackbar)
{
    _trackbar = trackbar;
    if (!trackbar)
        return;
    trackbar->setCount(int(_pageCount));
    trackbar->setSelectIndex(int(getCurrentPage()));
    // Hidden when there is at most one page, as there is nothing to choose.
    trackbar->setVisible(_pageCount > 1.0f);
}

// ---- pages -------------------------------------------------------------------------------

void TGScrollLayer::getPageItems(float page, int& first, int& last, float& offset) const
{
    const bool horizontal = isHScrollbox();
    std::vector<float> sizes;
    sizes.reserve(_items.size());
    // Sizes go in unscaled; the spacing and the layer's scale are passed beside them.
    for (const auto& item : _items)
        sizes.push_back(horizontal ? item->getWidth() : item->getHeight());
    const TGScrollMath::PageItems items =
        TGScrollMath::pageItems(sizes, _itemSpacing, layerScale(), windowLength(), page,
                                horizontal ? _firstPagePosition.x : _firstPagePosition.y, horizontal);
    first = items.first;
    last = items.last;
    offset = items.offset;
}

float TGScrollLayer::getPageFromPosition(float position) const
{
    const bool horizontal = isHScrollbox();
    return TGScrollMath::pageFromPosition(position, horizontal ? _firstPagePosition.x : _firstPagePosition.y,
                                          windowLength(), _pageCount, horizontal);
}

float TGScrollLayer::getCurrentPage() const
{
    // In page view the page is the one last shown, even in the middle of a drag; otherwise it
    // follows from where the strip is.
    return _pageViewMode ? _currentPage : getPageFromPosition(axisPosition());
}

int TGScrollLayer::getCurrentPageFirstItem() const
{
    int first = -1, last = -1;
    float offset = 0.0f;
    getPageItems(getCurrentPage(), first, last, offset);
    return first;
}

// Also switches dragging. With it off, a release scrolls nothing and showPage jumps and wraps
// round instead of sliding and stopping at the ends.
void TGScrollLayer::setIsPageScrollAni(bool animated)
{
    _pageScrollAni = animated;
    setMoveAble(animated);
}

void TGScrollLayer::runScrollAction(engine::Action* action)
{
    // Scroll moves share one tag, so a new one replaces the old and two never pull the layer to
    // different places.
    stopActionByTag(kScrollActionTag);
    action->setTag(kScrollActionTag);
    runAction(action);
}

engine::Action* TGScrollLayer::moveThenStop(float duration, float target)
{
    // The stop event is the last step of the sequence, so a scroll cut short by a touch does not
    // report that it stopped.
    return engine::Sequence::create(engine::EaseSineOut::create(engine::MoveTo::create(duration, axisPoint(target))),
                                    engine::CallFunc::create([this] { doEventScrollStoped(this); }));
}

void TGScrollLayer::showPage(int page, bool async, bool animated)
{
    const int count = int(_pageCount);
    // With scroll animation on, pages stop at the ends; with it off they wrap. For five pages, 5
    // becomes 4 or 0, and -1 becomes 0 or 4.
    if (count <= 0)
        page = 0;
    else if (_pageScrollAni)
        page = std::clamp(page, 0, count - 1);
    else if (page < 0)
        page = count - 1;
    else if (page >= count)
        page = 0;

    _currentPage = float(page);
    int first = -1, last = -1;
    float offset = 0.0f;
    getPageItems(float(page), first, last, offset);
    // Before the move, so the neighbouring pages are already visible when they slide into the
    // window.
    if (_lazy)
        lazyLoadPage(page, async);

    // Offset 800 means x -800 on a horizontal strip and y 800 on a vertical one.
    const float target = isHScrollbox() ? -offset : offset;
    if (_pageScrollAni && animated) {
        runScrollAction(moveThenStop(kSettleSeconds, target));
    } else {
        stopActionByTag(kScrollActionTag);
        setAxisPosition(target);
        doEventScrollStoped(this);
    }

    if (float(page) != _lastPage) {
        const float previous = _lastPage;
        // Updated before the callback, so a callback that shows another page compares against the
        // right one.
        _lastPage = float(page);
        if (_trackbar)
            _trackbar->setSelectIndex(page);
        if (_onPageChange)
            _onPageChange(this, float(page), previous);
    }
    // Set by any page shown, so loadFirstPageOnce will not pull the strip back to the first page
    // later.
    _firstPageLoaded = true;
}

void TGScrollLayer::showCurrPage(bool animated) { showPage(int(_currentPage), true, animated); }

void TGScrollLayer::showNextPage() { showPage(int(_currentPage) + 1, true, true); }

void TGScrollLayer::showPrevPage() { showPage(int(_currentPage) - 1, true, true); }

void TGScrollLayer::showLast(bool async, bool animated)
{
    // Outside page view the strip jumps to its end, and async and animated have no effect.
    if (_pageViewMode) {
        showPage(int(_pageCount) - 1, async, animated);
        return;
    }
    stopActionByTag(kScrollActionTag);
    setAxisPosition(isHScrollbox() ? getMinPosition() : getMaxPosition());
    settle();
}

void TGScrollLayer::loadFirstPageOnce(bool async, bool animated)
{
    // A strip still waiting for its items (a layout fills it after it is placed) keeps its
    // place; its first page is shown once it has items.
    if (!_firstPageLoaded && !_items.empty())
        showPage(int(_currentPage), async, animated);
}

void TGScrollLayer::showPageAndHideOther(int page)
{
    showPage(page, false, false);
    int first = -1, last = -1;
    float offset = 0.0f;
    // Uses the stored page, since showPage may have clamped or wrapped the one asked for. The
    // neighbours that lazy loading made visible are hidden again here.
    getPageItems(_currentPage, first, last, offset);
    for (int i = 0; i < getItemCount(); ++i)
        _items[size_t(i)]->getContentNode()->setVisible(i >= first && i <= last);
}

// Loads the page and one on each side, and hides the rest without unloading their pictures. For
// page 3 of 8 that is from the first item of page 2 to the last item of page 4.
void TGScrollLayer::lazyLoadPage(int page, bool async)
{
    const int count = int(_pageCount);
    if (count <= 0 || _items.empty())
        return;
    page = std::clamp(page, 0, count - 1);
    int first = -1, last = -1, unused = -1;
    float offset = 0.0f;
    // Only the first index is wanted from the page before and only the last from the page after;
    // the other outputs are thrown away.
    getPageItems(float(page > 0 ? page - 1 : page), first, unused, offset);
    getPageItems(float(page < count - 1 ? page + 1 : page), unused, last, offset);
    for (int i = 0; i < getItemCount(); ++i) {
        TGScrollItem* item = _items[size_t(i)].get();
        const bool near = i >= first && i <= last;
        if (near)
            item->getContentBase()->loadSpriteTexture(async);
        item->getContentNode()->setVisible(near);
    }
}

// ---- touches and settling ----------------------------------------------------------------

bool TGScrollLayer::doEventTouchAble(TGTouchEvent* event)
{
    // A finger put down catches a strip that is still sliding.
    stopActionByTag(kScrollActionTag);
    if (event && event->touch)
        _lastTouchPoint = touchInParent(event->touch);
    return TGLayer::doEventTouchAble(event);
}

bool TGScrollLayer::doEventWillMoveTo(TGTouchEvent* event)
{
    // With the limit on, the rectangle set by setLimitScroll bounds the move, so no damping is
    // needed.
    if (!_limitScroll && event && event->touch) {
        const Vec2 point = touchInParent(event->touch);
        const bool horizontal = isHScrollbox();
        const float step = horizontal ? point.x - _lastTouchPoint.x : point.y - _lastTouchPoint.y;
        // Updated inside the range too, so the first step past an end is one finger step and not
        // the whole drag.
        _lastTouchPoint = point;
        // Beyond an end each finger step is damped; inside the range the strip stays where the
        // finger's travel since the touch began puts it, so the content under the finger does
        // not drift after a stretch.
        const TGScrollMath::Limits travel = limits();
        const float position = axisPosition();
        // Judged by where the strip is before this move; the step that first crosses an end is
        // therefore not damped.
        if (TGScrollMath::beyond(position, travel) > 0.0f) {
            const float next = TGScrollMath::elasticPosition(position, step, travel);
            if (horizontal)
                event->x = next;
            else
                event->y = next;
        }
    }
    return TGLayer::doEventWillMoveTo(event);
}

void TGScrollLayer::doEventMoveEnded(TGTouchEvent* event)
{
    // The finger's travel along the strip and the time it took decide whether the release is a
    // fling.
    if (isEnabled() && !_scrollPaused && event)
        updateScrollPosition(isHScrollbox() ? event->worldMoveX : event->worldMoveY, event->elapsedMs);
    TGLayer::doEventMoveEnded(event);
}

void TGScrollLayer::doEventScrollStoped(Node* node)
{
    if (_onScrollStoped)
        _onScrollStoped(node);
}

void TGScrollLayer::updateScrollPosition(float distance, int64_t elapsedMs)
{
    // Strips without scroll animation do not react to a release.
    if (!_pageScrollAni)
        return;
    if (_pageViewMode) {
        // Only the direction of the drag matters here; a drag that turns no page slides the
        // current one back into place.
        const int turn = TGScrollMath::pageTurn(distance, isHScrollbox());
        if (turn > 0)
            showNextPage();
        else if (turn < 0)
            showPrevPage();
        else
            showCurrPage(true);
        return;
    }

    const float position = axisPosition();
    const TGScrollMath::Limits travel = limits();
    const engine::Size screen = engine::Director::getInstance().getWinSize();
    const float screenLength = isHScrollbox() ? screen.width : screen.height;
    // Follows where the strip will come to rest, because lazy loading below must prepare the
    // destination and not the place of release.
    float finalPosition = position;
    if (const auto target = TGScrollMath::flingTarget(position, distance, elapsedMs, travel, screenLength)) {
        // A fling past an end runs a little beyond it and then returns: with travel from -400 to 0
        // and target -520, the strip goes to -400 less kOvershoot and comes back to -400.
        if (*target < travel.min || *target > travel.max) {
            const float end = *target < travel.min ? travel.min : travel.max;
            const float past = *target < travel.min ? end - kOvershoot : end + kOvershoot;
            engine::FiniteTimeAction* overshoot =
                _limitScroll ? static_cast<engine::FiniteTimeAction*>(engine::DelayTime::create(0.0f))
                             : engine::EaseSineIn::create(engine::MoveTo::create(kOvershootSeconds, axisPoint(past)));
            runScrollAction(engine::Sequence::create(
                overshoot, engine::EaseSineOut::create(engine::MoveTo::create(kSettleSeconds, axisPoint(end))),
                engine::CallFunc::create([this] { doEventScrollStoped(this); })));
            finalPosition = end;
        } else {
            runScrollAction(moveThenStop(kSettleSeconds, *target));
            finalPosition = *target;
        }
    } else if (position < travel.min || position > travel.max) {
        // Let go beyond an end without a fling, the strip returns to that end.
        finalPosition = position < travel.min ? travel.min : travel.max;
        runScrollAction(moveThenStop(kReturnSeconds, finalPosition));
    } else {
        // Nothing will move, so no action would report the stop; it is reported directly.
        doEventScrollStoped(this);
    }
    if (_lazy)
        lazyLoadPage(int(getPageFromPosition(finalPosition)), true);
}

// ---- stage -------------------------------------------------------------------------------

void TGScrollLayer::onEnter()
{
    TGLayer::onEnter();
    // Acts only until a page has been shown, so a strip that comes back on stage keeps its scroll
    // position.
    loadFirstPageOnce(true, false);
}
