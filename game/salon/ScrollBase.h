/*
 * Stores the callbacks of a scroll item, with a setter to fill each one and a doEvent method to
 * fire it. The dispatchers run their callback at once and pass the node and event on unchanged.
 * Two hooks return an answer, and their defaults are opposite when unset; the others return
 * nothing. The selected index and the click sound flag are plain values kept beside the hooks.
 */
#pragma once
// The hooks of an item that lives in a scroll list: each is optional, and its dispatcher calls
// it only when it is set.

#include <functional>

namespace engine {
class Node;
}
class TGTouchEvent;

// A callback lives here until it is replaced or this object dies, so whatever it captures by
// pointer or reference must stay valid that long. Setting a hook drops the earlier one, and an
// empty function switches it off.
class ScrollBase {
public:
    using TouchAbleCallback = std::function<bool(engine::Node*, TGTouchEvent*)>;
    using TouchCallback = std::function<void(engine::Node*, TGTouchEvent*)>;
    using NodeCallback = std::function<void(engine::Node*)>;

    virtual ~ScrollBase() = default;

    // An item that should react to touches has to set this one, since a missing hook counts as a
    // refusal.
    void setScrollItemTouchAble(TouchAbleCallback callback) { _touchAble = std::move(callback); }
    void setScrollItemMovingCollision(TouchAbleCallback callback) { _movingCollision = std::move(callback); }
    void setScrollItemCollisonEnded(TouchCallback callback) { _collisonEnded = std::move(callback); }
    void setScrollItemClick(TouchCallback callback) { _click = std::move(callback); }
    void setSelectScrollItem(TouchCallback callback) { _select = std::move(callback); }
    void setClickCancelItem(TouchCallback callback) { _clickCancel = std::move(callback); }
    void setFailedScrollItem(TouchCallback callback) { _failed = std::move(callback); }
    void setScrollItemTouchEnded(TouchCallback callback) { _touchEnded = std::move(callback); }
    void setScrollItemDragOutCallBack(TouchCallback callback) { _dragOut = std::move(callback); }
    void setScrollLayerShowEndCallBack(NodeCallback callback) { _showEnd = std::move(callback); }
    void setScrollDragOutInitNodeCallBack(NodeCallback callback) { _dragOutInitNode = std::move(callback); }

    // False when the touch-able hook is missing or refuses.
    bool doEventScrollItemTouchAble(engine::Node* node, TGTouchEvent* event) const
    {
        return _touchAble && _touchAble(node, event);
    }
    // True when the hook is missing: a drop is accepted everywhere unless told otherwise.
    bool doEventScrollItemMovingCollision(engine::Node* node, TGTouchEvent* event) const
    {
        return !_movingCollision || _movingCollision(node, event);
    }
    void doEventScrollItemCollisonEnded(engine::Node* node, TGTouchEvent* event) const { call(_collisonEnded, node, event); }
    void doEventScrollItemClick(engine::Node* node, TGTouchEvent* event) const { call(_click, node, event); }
    void doEventSelectScrollItem(engine::Node* node, TGTouchEvent* event) const { call(_select, node, event); }
    void doEventClickCancelItem(engine::Node* node, TGTouchEvent* event) const { call(_clickCancel, node, event); }
    void doEventFailedScrollItem(engine::Node* node, TGTouchEvent* event) const { call(_failed, node, event); }
    void doEventScrollItemTouchEnded(engine::Node* node, TGTouchEvent* event) const { call(_touchEnded, node, event); }
    void doEventScrollItemDragOutCallBack(engine::Node* node, TGTouchEvent* event) const { call(_dragOut, node, event); }
    // The two node hooks carry no event, so they cannot go through call and make their own check
    // for an empty function.
    void doEventScrollLayerShowEndCallBack(engine::Node* node) const
    {
        if (_showEnd)
            _showEnd(node);
    }
    void doEventScrollDragOutInitNodeCallBack(engine::Node* node) const
    {
        if (_dragOutInitNode)
            _dragOutInitNode(node);
    }

    int getSelectIndex() const { return _selectIndex; }
    void setSelectIndex(int index) { _selectIndex = index; }
    bool getPlaySoundClickItem() const { return _playSoundClickItem; }
    void setPlaySoundClickItem(bool play) { _playSoundClickItem = play; }

private:
    // The check is needed because calling an empty std::function throws. The callback is run by
    // reference, not from a copy, so a handler must not replace its own hook while it is running.
    static void call(const TouchCallback& callback, engine::Node* node, TGTouchEvent* event)
    {
        if (callback)
            callback(node, event);
    }

    TouchAbleCallback _touchAble;
    TouchAbleCallback _movingCollision;
    TouchCallback _collisonEnded;
    TouchCallback _click;
    TouchCallback _select;
    TouchCallback _clickCancel;
    TouchCallback _failed;
    TouchCallback _touchEnded;
    TouchCallback _dragOut;
    NodeCallback _showEnd;
    NodeCallback _dragOutInitNode;
    // Starts at -1, which is no list position; setSelectIndex stores any number without a range
    // check.
    int _selectIndex = -1;
    // Only kept here for others to read; no dispatcher in this class plays a sound.
    bool _playSoundClickItem = false;
};
