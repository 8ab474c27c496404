#pragma once
// A strip of items dragged along one axis inside a fixed window (the scroll rectangle, in the
// parent's space). The layer itself moves: a drag moves the whole strip, with elastic ends
// beyond the first and last item; a quick swipe flings it on, a release beyond an end brings
// it back. It can turn whole pages (page-view mode), keep a page indicator in step, select
// items on click, load only the items near the shown page, and insert and remove items with a
// little animation. The base class scrolls horizontally; TGVScrollLayer scrolls vertically.
//
// Coordinates along the axis are the layer's own position: a horizontal strip stands at its
// first page position and moves left to show later items, a vertical strip moves up.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/toolkit/TGLayer.h"
#include "game/toolkit/TGScrollItem.h"
#include "game/toolkit/TGScrollMath.h"
#include "game/toolkit/TGTrackBar.h"

class TGScrollLayer : public TGLayer {
public:
    using Items = std::vector<engine::RefPtr<TGScrollItem>>;
    using ItemClickCallback = std::function<void(engine::Node*, TGTouchEvent*)>;
    // (the layer, the new page, the page before)
    using PageChangeCallback = std::function<void(engine::Node*, float, float)>;
    using ScrollStopedCallback = std::function<void(engine::Node*)>;
    using DoneCallback = std::function<void()>;

    // The layer's own scroll animations.
    static constexpr int kScrollActionTag = 3101;
    // Layout backgrounds kept still by lockLayerJsonBackground.
    static constexpr int kLayoutBackgroundTag = 32020;
    static constexpr int kBackgroundZOrder = -1000;
    // Durations of the settling moves, seconds.
    static constexpr float kOvershootSeconds = 0.1f;
    static constexpr float kSettleSeconds = 0.3f;
    static constexpr float kReturnSeconds = 0.2f;
    static constexpr float kOvershoot = 50.0f;
    static constexpr float kResumeDelay = 0.1f;

    // Numbers the delayed insertions and removals.
    static int s_scheduleNo;

    static TGScrollLayer* create();
    bool init() override;

    // Builds the strip. The touch rectangle defaults to the scroll rectangle; both are in the
    // parent's space. An effect opacity of 255 with white means no pressed look on the items.
    bool initWithItems(const Items& items, const engine::Rect& scrollRect,
                       const std::optional<engine::Rect>& touchRect = std::nullopt, bool lazy = false,
                       uint8_t effectOpacity = 255, const engine::Color3B& effectColor = engine::Color3B::WHITE,
                       bool itemsClickable = false, bool itemTouchAcrossStrip = false, bool clip = true,
                       float spacing = 0.0f, float startOffset = 0.0f);
    // Turns the layer's current toolkit children into items (a layout's scroll view): the
    // window is the layer's bounding box in its parent.
    bool initWithSubNodes(bool clip);

    // ---- items -----------------------------------------------------------------------------
    // Animated insertion at index (clamped to [0, count]); the later items make room over
    // `duration` after `delay`, then the node joins the layer and `done` runs. Returns the
    // position the node will take.
    engine::Vec2 insertItem(int index, TGScrollItem* item, float duration = 0.0f, DoneCallback done = {},
                            float delay = 0.0f);
    engine::Vec2 addItem(TGScrollItem* item, float duration = 0.0f, DoneCallback done = {}, float delay = 0.0f);
    // Animated removal; nothing for an index outside the items. With removeNode the node
    // leaves its parent at once.
    void removeItem(int index, float duration = 0.0f, bool removeNode = true, DoneCallback done = {});
    void removeItem(TGScrollItem* item, float duration = 0.0f, bool removeNode = true, DoneCallback done = {});
    void removeItem(engine::Node* node, float duration = 0.0f, bool removeNode = true, DoneCallback done = {});

    TGScrollItem* getItem(int index) const;
    TGScrollItem* getItem(const engine::Node* node) const;
    // The index of an item's node is its tag.
    int getItemIndex(const engine::Node* node) const;
    int getItemCount() const { return int(_items.size()); }
    const Items& getItems() const { return _items; }

    // Clears the previous item's selected look; selects index when it is an item.
    void setSelectedItem(int index);
    int getSelectedItem() const { return _selectedItem; }
    int getPreSelectedItem() const { return _preSelectedItem; }
    void setSelectOnClick(bool select) { _selectOnClick = select; }
    bool isSelectOnClick() const { return _selectOnClick; }

    // ---- pages -----------------------------------------------------------------------------
    void showPage(int page, bool async = true, bool animated = true);
    void showCurrPage(bool animated = true);
    void showNextPage();
    void showPrevPage();
    void showLast(bool async = true, bool animated = true);
    // Shows the current page unless a page was shown already or there are no items (the layer
    // does this as it enters the stage).
    void loadFirstPageOnce(bool async, bool animated);
    void showPageAndHideOther(int page);
    bool isFirstPageLoaded() const { return _firstPageLoaded; }
    // Set true, the layer shows no page by itself when it enters the stage.
    void setFirstPageLoaded(bool loaded) { _firstPageLoaded = loaded; }

    // The stored page in page-view mode, else the page of the current position.
    float getCurrentPage() const;
    float getPageCount() const { return _pageCount; }
    int getCurrentPageFirstItem() const;
    float getPageFromPosition(float position) const;
    void setPageViewMode(bool pageView) { _pageViewMode = pageView; }
    bool isPageViewMode() const { return _pageViewMode; }
    // Settling and paging animate while on; setting it also sets move able.
    void setIsPageScrollAni(bool animated);
    bool getIsPageScrollAni() const { return _pageScrollAni; }

    // ---- limits ----------------------------------------------------------------------------
    float getMinPosition() const;
    float getMaxPosition() const;
    engine::Vec2 getFirstPagePosition() const { return _firstPagePosition; }
    engine::Vec2 getLastPagePosition() const;

    void setScrollRect(const engine::Rect& rect);
    const engine::Rect& getScrollRect() const { return _scrollRect; }
    const engine::Rect& getTouchRect() const { return _touchRect; }
    void resetScrollRectWithBoundingBox();

    // The strip's length along the axis, scaled.
    void setScrollContentLength(float length);
    float getScrollContentLength() const;
    float getContentWidth() const { return _contentWidth; }
    float getContentHeight() const { return _contentHeight; }
    void refreshScrollContent();
    // Extra travel before the first and after the last item.
    void setScrollFirstLastSpace(float first, float last);
    float getItemSpacing() const { return _itemSpacing; }
    // On: the strip moves only between min - before and max + after, with no elastic ends.
    void setLimitScroll(bool limit, float after = 0.0f, float before = 0.0f);
    bool isLimitScroll() const { return _limitScroll; }

    // Freezes the strip (no drags, no settling) until resumeScroll, which takes 0.1 s.
    void pauseScroll();
    void resumeScroll();
    bool isScrollPaused() const { return _scrollPaused; }

    // ---- looks -----------------------------------------------------------------------------
    // Replaces the background: a child at (x, y) below everything.
    void setBackground(TGBase* background, float x, float y);
    TGBase* getBackground() const { return _background; }
    // Keeps the protected node's children tagged kLayoutBackgroundTag at the window's centre.
    void lockLayerJsonBackground();
    void setSpriteItemSelectedSuffix(const std::string& suffix, const std::string& file);
    // Takes the page count and current page; shown only with more than one page.
    void setPageChangedTrackbar(TGTrackBar* trackbar);
    TGTrackBar* getPageChangedTrackbar() const { return _trackbar.get(); }

    void setOnItemClick(ItemClickCallback callback) { _onItemClick = std::move(callback); }
    void setOnPageChange(PageChangeCallback callback) { _onPageChange = std::move(callback); }
    void setOnScrollStoped(ScrollStopedCallback callback) { _onScrollStoped = std::move(callback); }

    // Loads and shows the items from the previous to the next page, hides the others.
    void lazyLoadPage(int page, bool async);
    bool isLazyPageLoading() const { return _lazy; }
    // Settles the strip after a drag of `distance` world points that took `elapsedMs`.
    void updateScrollPosition(float distance, int64_t elapsedMs);

    // ---- hooks -----------------------------------------------------------------------------
    bool doEventTouchAble(TGTouchEvent* event) override;
    bool doEventWillMoveTo(TGTouchEvent* event) override;
    void doEventMoveEnded(TGTouchEvent* event) override;
    virtual void getPageItems(float page, int& first, int& last, float& offset) const;
    virtual void doEventScrollStoped(engine::Node* node);
    virtual bool isHScrollbox() const { return true; }
    virtual float getItemScrollPosition(int index) const;
    // The custom touch rectangle of a strip is in its parent's space.
    bool containsTouchLocation(engine::Touch* touch) override;

    void onEnter() override;

protected:
    TGScrollLayer() = default;

    // The item's slot along the axis, unscaled.
    float slotOf(const TGScrollItem* item) const;
    float axisPosition() const;
    void setAxisPosition(float position);
    engine::Vec2 axisPoint(float position) const;
    float windowLength() const;
    float layerScale() const;
    TGScrollMath::Limits limits() const;
    void refreshPageCount();
    // Stops the running scroll animation and runs this one in its place.
    void runScrollAction(engine::Action* action);
    engine::Action* moveThenStop(float duration, float target);
    // The settle a change of window, content or spaces asks for.
    void settle() { updateScrollPosition(0.0f, 0); }
    // Item setup shared by building and insertion.
    void setupItemBase(TGScrollItem* item);
    void onItemClicked(engine::Node* node, TGTouchEvent* event);
    engine::Vec2 touchInParent(const engine::Touch* touch) const;

    Items _items;
    bool _builtFromLayout = false;
    float _contentWidth = 0.0f;
    float _contentHeight = 0.0f;
    float _pageCount = 0.0f;
    float _currentPage = 0.0f;
    float _lastPage = 0.0f;
    engine::Rect _scrollRect;
    engine::Rect _touchRect;
    int _selectedItem = -1;
    int _preSelectedItem = -1;
    float _itemSpacing = 0.0f;
    engine::RefPtr<TGTrackBar> _trackbar;
    TGBase* _background = nullptr;
    engine::RefPtr<engine::Node> _backgroundNode;
    ItemClickCallback _onItemClick;
    PageChangeCallback _onPageChange;
    ScrollStopedCallback _onScrollStoped;
    bool _pageScrollAni = true;
    bool _firstPageLoaded = false;
    bool _hasSelectedSuffix = false;
    std::string _selectedSuffix;
    std::string _selectedSuffixFile;
    bool _scrollPaused = false;
    bool _limitScroll = false;
    engine::Vec2 _firstPagePosition;
    engine::Vec2 _lastTouchPoint;
    float _firstSpace = 0.0f;
    float _lastSpace = 0.0f;
    bool _pageViewMode = false;
    bool _selectOnClick = false;
    bool _lazy = false;
    // How items are set up, kept for insertions.
    bool _itemsClickable = false;
    bool _itemNoEffect = true;
    uint8_t _itemEffectOpacity = 255;
    engine::Color3B _itemEffectColor = engine::Color3B::WHITE;
};
