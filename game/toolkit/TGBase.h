#pragma once
// The touch-and-effects half of every toolkit node. A toolkit class derives from an engine
// node class and from TGBase; TGBase then claims fingers for that node, drags it (free, along
// one axis or inside a rectangle), reports clicks and double clicks, pinches and twists it,
// shows the pressed, selected, disabled and grey looks, and carries the bookkeeping that game
// code hangs on nodes: user tag, string and object, saved transform, following, short
// animations and clones.
//
// Callbacks receive the engine node and a TGTouchEvent that lives only for the call. A
// callback may remove the node: the node's exit releases its touch.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {
class Action;
class Event;
class EventListenerTouchAllAtOnce;
class EventListenerTouchOneByOne;
class Node;
class Touch;
} // namespace engine

class TGTouchEvent;

enum class TGInstanceType { None = 0, Sprite = 1, Layer = 2, SkeletonAnimation = 3, Sprite3D = 4 };

class TGBase {
public:
    using TouchAbleCallback = std::function<bool(engine::Node*, TGTouchEvent*)>;
    using WillMoveToCallback = std::function<bool(engine::Node*, TGTouchEvent*)>;
    using TouchCallback = std::function<void(engine::Node*, TGTouchEvent*)>;
    using SelectedCallback = std::function<void(engine::Node*, bool)>;

    // A finger that strays this far (world points, either axis) is no longer a click.
    static constexpr float kClickSlop = 15.0f;
    // A drag step longer than this (world points) sets the drag direction on its axis.
    static constexpr float kDirectionStep = 20.0f;
    // cloneToNode's z-order meaning "the node's own local z-order".
    static constexpr int kOwnZOrder = -99999;
    // The separator that stands for "the whole picture name" in suffix looks.
    static constexpr const char* kWholeNameSuffix = "|";

    TGBase();
    virtual ~TGBase();
    TGBase(const TGBase&) = delete;
    TGBase& operator=(const TGBase&) = delete;

    // ---- the two halves ------------------------------------------------------------------
    engine::Node* nodeInstance();
    const engine::Node* nodeInstance() const;
    // Null for a plain engine node (and for null).
    static TGBase* convertToTGBase(engine::Node* node);
    static const TGBase* convertToTGBase(const engine::Node* node);
    static TGInstanceType nodeTGInstanceType(const engine::Node* node);
    TGInstanceType getTGInstanceType() const;

    // The finger some toolkit node owns now, -1 when none.
    static int getActiveTouchId() { return s_activeTouchId; }

    // ---- configuration -------------------------------------------------------------------
    bool isClickAble() const { return _clickAble; }
    void setClickAble(bool able);
    bool isMoveAble() const { return _moveAble; }
    void setMoveAble(bool able);
    bool isZoomAble() const { return _zoomAble; }
    // Zooming needs the first finger claimed, so it makes the node click able.
    void setZoomAble(bool able, bool anchorAtFingers = false);
    bool isRotateAble() const { return _rotateAble; }
    void setRotateAble(bool able, bool anchorAtFingers = false);
    bool isAnchorAtFingers() const { return _anchorAtFingers; }
    int getTouchPriority() const { return _touchPriority; }
    // 0: listeners follow the node's place in the scene graph; other: a fixed priority.
    // A node already registered by scene-graph order keeps that registration.
    void setTouchPriority(int priority);
    bool isTouchSwallowsTouches() const { return _swallowTouches; }
    void setTouchSwallowsTouches(bool swallow);
    bool isAutoRegisterTouchEventListener() const { return _autoRegister; }
    // With recursive, every toolkit descendant too.
    void setAutoRegisterTouchEventListener(bool autoRegister, bool recursive);
    bool isInvisibleTouchAble() const { return _invisibleTouchAble; }
    void setInvisibleTouchAble(bool able) { _invisibleTouchAble = able; }
    bool isRelativeMove() const { return _relativeMove; }
    void setRelativeMove(bool relative) { _relativeMove = relative; }

    // The hit area instead of the content rectangle, in node space or in world space.
    void setCustomizeTouchRect(const engine::Rect& rect, bool inNodeSpace = true);
    const engine::Rect& getCustomizeTouchRect() const { return _customTouchRect; }
    bool hasCustomizeTouchRect() const { return _hasCustomTouchRect; }
    bool isCustomizeTouchRectInNodeSpace() const { return _customTouchRectInNode; }
    void cancelCustomizeTouchRect() { _hasCustomTouchRect = false; }

    // No pressed look at all / the standard pressed look; both return this for chaining.
    TGBase* noClickMoveEffect();
    TGBase* defaultClickMoveEffect();

    // ---- callbacks -----------------------------------------------------------------------
    // Setting a click or double-click callback makes the node click able exactly when one of
    // the two is set; the three move callbacks do the same for move able.
    void setOnTouchAble(TouchAbleCallback callback) { _onTouchAble = std::move(callback); }
    void setOnClick(TouchCallback callback);
    const TouchCallback& getOnClick() const { return _onClick; }
    void setOnDoubleClick(TouchCallback callback);
    void setOnWillMoveTo(WillMoveToCallback callback);
    void setOnMoving(TouchCallback callback);
    void setOnMoveEnded(TouchCallback callback);
    void setOnTouchEnded(TouchCallback callback) { _onTouchEnded = std::move(callback); }
    void setOnTouchCancelled(TouchCallback callback) { _onTouchCancelled = std::move(callback); }
    void setOnSelected(SelectedCallback callback) { _onSelected = std::move(callback); }

    // ---- looks ---------------------------------------------------------------------------
    bool isSelected() const { return _selected; }
    // Keeps the pressed look on while selected and tells the selected callback.
    void setIsSelected(bool selected);
    // The pressed look on or off: suffix picture, tint and opacity as configured.
    void setEffect(bool on);

    void setNormalFileName(const std::string& file) { _normalFileName = file; }
    const std::string& getNormalFileName() const { return _normalFileName; }
    // The picture of the pressed and selected look: the picture name plus the suffix, or with
    // the suffix "|" the file itself.
    void setSelectedSpriteSuffix(const std::string& suffix, const std::string& file = "", bool async = false);
    void setSelectedFileName(const std::string& file) { setSelectedSpriteSuffix(kWholeNameSuffix, file, false); }
    bool hasSelectedSpriteSuffix() const { return _hasSelectedSuffix; }
    const std::string& getSelectedSpriteSuffix() const { return _selectedSuffix; }
    const std::string& getSelectedSpriteFile() const { return _selectedSuffixFile; }
    void setDisabledSpriteSuffix(const std::string& suffix, const std::string& file = "");
    void setDisabledFileName(const std::string& file) { setDisabledSpriteSuffix(kWholeNameSuffix, file); }
    bool hasDisabledSpriteSuffix() const { return _hasDisabledSuffix; }
    const std::string& getDisabledSpriteSuffix() const { return _disabledSuffix; }
    const std::string& getDisabledSpriteFile() const { return _disabledSuffixFile; }

    // Own opacity or colour, and the children's unless the node cascades.
    virtual void setOpacityAndChildren(uint8_t opacity);
    virtual void setColorAndChildren(const engine::Color3B& color);

    // ---- user data -----------------------------------------------------------------------
    float getUserTag() const { return _userTag; }
    void setUserTag(float tag) { _userTag = tag; }
    const std::string& getUserString() const { return _userString; }
    void setUserString(const std::string& text) { _userString = text; }
    engine::Ref* getUserRef() const { return _userRef; }
    // Retained while held.
    void setUserRef(engine::Ref* ref);

    // ---- saved properties ----------------------------------------------------------------
    void saveCurrentPosition();
    void restoreSavedPosition();
    // A move over `duration` seconds, at once when duration <= 0.
    void restoreSavedPosition(float duration);
    // Enabled as `enabledDuring` (recursively when asked), wait, move to the saved position,
    // enabled as `enabledAfter`, then fn.
    engine::Action* restoreSavedPosition(float duration, bool enabledDuring, bool enabledAfter, bool recursive,
                                         float delay, std::function<void()> fn);
    const engine::Vec2& getSavedPosition() const { return _savedPosition; }
    void setSavedPosition(const engine::Vec2& position) { _savedPosition = position; }

    void saveCurrentScale();
    void restoreSavedScale(float duration = 0.0f);
    float getSavedScaleX() const { return _savedScaleX; }
    float getSavedScaleY() const { return _savedScaleY; }
    void setSavedScale(float scaleX, float scaleY) { _savedScaleX = scaleX; _savedScaleY = scaleY; }

    void saveCurrentZOrder();
    void restoreSavedZOrder();
    int getSavedZOrder() const { return _savedZOrder; }
    void setSavedZOrder(int zOrder) { _savedZOrder = zOrder; }

    // Kept as a whole number: the fraction is dropped when saved.
    void saveCurrentGlobalZOrder();
    void restoreSavedGlobalZOrder();
    int getSavedGlobalZOrder() const { return _savedGlobalZOrder; }
    void setSavedGlobalZOrder(int zOrder) { _savedGlobalZOrder = zOrder; }

    void saveCurrentRotation();
    void restoreSavedRotation(float duration = 0.0f);
    float getSavedRotation() const { return _savedRotation; }
    void setSavedRotation(float rotation) { _savedRotation = rotation; }

    // The recursive forms reach the direct toolkit children only (restore: each level is
    // restored on its own, not recursively).
    void saveCurrentEnabled(bool recursive = false);
    void restoreSavedEnabled(bool recursive = false);
    bool getSavedEnabled() const { return _savedEnabled; }
    void setSavedEnabled(bool enabled, bool recursive = false);

    void saveCurrentVisible();
    void restoreSavedVisible();
    bool getSavedVisible() const { return _savedVisible; }
    void setSavedVisible(bool visible) { _savedVisible = visible; }

    void saveCurrentOpacity();
    void restoreSavedOpacity(float duration = 0.0f);
    uint8_t getSavedOpacity() const { return _savedOpacity; }
    void setSavedOpacity(uint8_t opacity) { _savedOpacity = opacity; }

    // Position, rotation, scale, z-order, global z-order, visibility, enabled, opacity.
    void saveCurrentProperties();

    // ---- geometry ------------------------------------------------------------------------
    // Nothing without a parent.
    void setPositionWorld(const engine::Vec2& world);
    engine::Vec2 getPositionWorld() const;
    void setPositionFromNode(const engine::Node* other);
    // This node's position in the other node's space.
    engine::Vec2 getPositionInNode(const engine::Node* other) const;
    // The other node's position in this node's parent space.
    engine::Vec2 getPositionFromNode(const engine::Node* other) const;
    // The other node's world scale over this node's parent's, per axis.
    engine::Vec2 getScaleFromNode(const engine::Node* other) const;
    // This node's world scale over the other node's.
    engine::Vec2 getScaleInNode(const engine::Node* other) const;
    float getRotationFromNode(const engine::Node* other) const;
    float getRotationInNode(const engine::Node* other) const;
    engine::Vec2 getRotationFromNodeXY(const engine::Node* other) const;
    engine::Vec2 getRotationInNodeXY(const engine::Node* other) const;

    // ---- following -----------------------------------------------------------------------
    // Tracks the node every frame (its world position plus the offset, optionally its scale
    // and rotation); null stops following. The followed node is not retained.
    void followNode(engine::Node* node, const engine::Vec2& offset = engine::Vec2(), bool followScale = false,
                    bool followRotation = false);
    engine::Node* getFollowingNode() const { return _following; }

    // ---- finishing a touch from code -----------------------------------------------------
    // Drops the touch: no more callbacks for this finger.
    void cancelThisTouch(engine::Touch* touch);
    // Ends the touch at the next frame as if the finger had lifted (click, move ended and
    // touch ended callbacks); the real lift is then ignored.
    void endThisTouch(engine::Touch* touch);

    // ---- cloning -------------------------------------------------------------------------
    // A clone in the target's space with this node's world position, rotation and scale, added
    // to the target.
    TGBase* cloneToNode(engine::Node* target, int zOrder = kOwnZOrder, bool copyHandlers = true,
                        bool clonePlainChildren = true);
    static void cloneSubNodes(engine::Node* src, engine::Node* dst, bool copyHandlers, bool clonePlainChildren);
    static void copyProperties(TGBase* src, TGBase* dst, bool copyHandlers);

    // ---- overridable hooks, in the order the toolkit calls them --------------------------
    virtual bool doEventTouchAble(TGTouchEvent* event);
    virtual void doEventClick(TGTouchEvent* event);
    virtual void doEventDblClick(TGTouchEvent* event);
    virtual bool doEventWillMoveTo(TGTouchEvent* event);
    virtual void doEventMoving(TGTouchEvent* event);
    virtual void doEventMoveEnded(TGTouchEvent* event);
    virtual void doEventSelected(bool selected);
    virtual void doEventTouchEnded(TGTouchEvent* event);
    virtual void doEventTouchCancelled(TGTouchEvent* event);
    // Called by the concrete classes as the node enters / leaves the stage.
    virtual void doOnEnter();
    virtual void doOnExit();

    virtual int64_t getDoubleClickSpeed() const { return _doubleClickSpeed; }
    virtual void setDoubleClickSpeed(int64_t ms) { _doubleClickSpeed = ms; }
    virtual bool getClickEffect() const { return _clickEffect; }
    virtual void setClickEffect(bool effect) { _clickEffect = effect; }
    virtual bool getHorizontalMove() const { return _horizontalMove; }
    virtual void setHorizontalMove(bool move) { _horizontalMove = move; }
    virtual bool getVerticalMove() const { return _verticalMove; }
    virtual void setVerticalMove(bool move) { _verticalMove = move; }
    virtual bool getMoveEffect() const { return _moveEffect; }
    virtual void setMoveEffect(bool effect) { _moveEffect = effect; }
    // In parent space; ignored while both its width and height are 0.
    virtual const engine::Rect& getMoveAbleRect() const { return _moveAbleRect; }
    virtual void setMoveAbleRect(const engine::Rect& rect) { _moveAbleRect = rect; }
    virtual float getZoomMinScale() const { return _zoomMinScale; }
    virtual void setZoomMinScale(float scale) { _zoomMinScale = scale; }
    virtual float getZoomMaxScale() const { return _zoomMaxScale; }
    virtual void setZoomMaxScale(float scale) { _zoomMaxScale = scale; }
    virtual bool getEffectOpacityEnabled() const { return _effectOpacityEnabled; }
    virtual void setEffectOpacityEnabled(bool enabled) { _effectOpacityEnabled = enabled; }
    virtual uint8_t getEffectOpacity() const { return _effectOpacity; }
    virtual void setEffectOpacity(uint8_t opacity) { _effectOpacity = opacity; }
    virtual bool getEffectColorEnabled() const { return _effectColorEnabled; }
    virtual void setEffectColorEnabled(bool enabled) { _effectColorEnabled = enabled; }
    virtual const engine::Color3B& getEffectColor() const { return _effectColor; }
    virtual void setEffectColor(const engine::Color3B& color) { _effectColor = color; }
    virtual bool getTouchOneNodeOnce() const { return _touchOneNodeOnce; }
    virtual void setTouchOneNodeOnce(bool once) { _touchOneNodeOnce = once; }

    // Adds the listeners the flags need (nothing unless auto register is on).
    virtual void autoAddTouchEventListener();
    // Creates the missing ones of a one-by-one (single) and an all-at-once (multi) listener.
    virtual void addTouchEventListener(bool single, bool multi);
    virtual void removeTouchEventListener();
    virtual bool containsTouchLocation(engine::Touch* touch);
    virtual bool touchBegan(engine::Touch* touch, engine::Event* event);
    virtual void touchMoved(engine::Touch* touch, engine::Event* event);
    virtual void touchEnded(engine::Touch* touch, engine::Event* event);
    virtual void touchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void touchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void touchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void touchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void touchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);
    // The tag the layout readers give this node's timeline.
    virtual int getAnimationActionTag() const { return _animationActionTag; }
    virtual void setAnimationActionTag(int tag) { _animationActionTag = tag; }

    // What every concrete class supplies.
    virtual void loadSpriteTexture(bool async) = 0;
    virtual void unloadSpriteTexture() = 0;
    virtual engine::Size getContentScaleSize() const = 0;
    virtual engine::Rect getContentRectInWorld() const = 0;
    virtual engine::Rect getContentRectInNode() const = 0;

    // ---- short animations ----------------------------------------------------------------
    // opacity -1: the current one, -2: the saved one (255 for plain children); both start from
    // 0. show and showDepth reveal hidden nodes down the tree.
    virtual void runActionFadeTo(float duration, int opacity, float delay = 0.0f, bool show = true,
                                 int showDepth = 0, bool stopActions = true);
    virtual void runActionFadeIn(float duration, float delay = 0.0f, bool show = true, int showDepth = 0,
                                 bool stopActions = true);
    virtual void runActionFadeInCurrentOpacity(float duration, float delay = 0.0f, bool show = true,
                                               int showDepth = 0, bool stopActions = true);
    virtual void runActionFadeInSavedOpacity(float duration, float delay = 0.0f, bool show = true,
                                             int showDepth = 0, bool stopActions = true);
    virtual void runActionFadeOut(float duration, float delay = 0.0f, bool hide = true, int hideDepth = 0,
                                  bool stopActions = true);
    virtual engine::Action* runActionMoveIn(float duration, const engine::Vec2& offset, float delay = 0.0f);
    virtual engine::Action* runActionMoveOut(float duration, const engine::Vec2& offset, float delay = 0.0f);
    virtual engine::Action* runActionMoveTo(float duration, const engine::Vec2& position, float delay = 0.0f);
    virtual engine::Action* runActionDelayRemoveSelf(float delay);
    virtual engine::Action* runActionDelay(float delay, std::function<void()> fn);
    virtual engine::Action* runActionRepeat(float interval, unsigned int times, std::function<void()> fn);
    virtual engine::Action* runActionRepeatForever(float interval, std::function<void()> fn);

    // A copy of this node: handlers when asked, plain children when asked.
    virtual TGBase* clone(bool copyHandlers, bool clonePlainChildren) = 0;
    virtual void setEnabled(bool enabled, bool recursive = false);
    virtual bool isEnabled() const { return _enabled; }
    // The grey program while grey, the standard sprite program after.
    virtual void setGrayEnabled(bool gray, bool recursive = false);
    virtual bool isGrayEnabled() const { return _grayEnabled; }
    virtual void loadSpriteTextureAddSuffix(const std::string& suffix, const std::string& file, bool async) = 0;
    virtual void loadSpriteTextureRemoveSuffix(const std::string& suffix, bool async) = 0;

    // ---- touch state, for events and subclasses ------------------------------------------
    bool isTouchClick() const { return _touch.isClick; }
    void setTouchClick(bool click) { _touch.isClick = click; }
    bool isTouchInProgress() const { return _touch.inProgress; }
    bool isTwoFingersActive() const { return _touch.twoFingers; }
    int getFirstTouchId() const { return _touch.firstId; }
    int getSecondTouchId() const { return _touch.secondId; }

protected:
    // Whether the pressed look goes on at touch start (and comes off at its end).
    bool pressedLookApplies() const;
    // Back to the look the selected state asks for.
    void removePressedLook() { setEffect(_selected); }
    // Frees the finger and every per-touch measurement.
    void resetTouchState();
    // The touch end as the lift of the finger gives it: looks, click, move ended, touch ended.
    void finishTouch(engine::Touch* touch);
    // The fade of one plain child; opacity as for runActionFadeTo.
    static void fadePlainChild(engine::Node* child, float duration, int opacity, float delay, bool show);

private:
    struct TouchState {
        int firstId = -1;
        int keptId = -1;
        int secondId = -1;
        bool inProgress = false;
        bool twoFingers = false;
        bool secondSeen = false;
        bool isClick = false;
        bool endedByCode = false;
        bool firstMovePending = false;
        engine::Vec2 startPosition;
        engine::Vec2 startParent;
        engine::Vec2 startWorld;
        engine::Vec2 previousParent;
        engine::Vec2 previousWorld;
        engine::Vec2 turnWorld;
        float maxWorldMoveX = 0.0f;
        float maxWorldMoveY = 0.0f;
        int directionX = 0;
        int directionY = 0;
        int64_t startMs = 0;
        double previousDistance = 0.0;
        double previousAngle = 0.0;
    };

    engine::Vec2 touchInParent(const engine::Touch* touch) const;
    TGTouchEvent makeEvent(engine::Touch* touch);
    void rememberPrevious(const engine::Touch* touch);
    void updateDirections(const engine::Vec2& world);
    // Performs one drag step; false when the step was refused (the caller stops there).
    bool dragTo(TGTouchEvent& event, const engine::Vec2& parentPoint);
    void pinch(const engine::Vec2& second);
    void releaseFinger();
    void refreshClickAble();
    void refreshMoveAble();
    void addListenersIfRunning();
    void followUpdate();

    static int s_activeTouchId;
    static int s_endTouchCounter;

    bool _clickAble = false;
    bool _moveAble = false;
    bool _zoomAble = false;
    bool _rotateAble = false;
    bool _anchorAtFingers = false;
    int _touchPriority = 0;
    bool _swallowTouches = true;
    bool _autoRegister = true;
    bool _touchOneNodeOnce = true;
    int64_t _doubleClickSpeed = 250;
    bool _clickEffect = true;
    bool _moveEffect = true;
    bool _horizontalMove = true;
    bool _verticalMove = true;
    bool _relativeMove = true;
    engine::Rect _moveAbleRect;
    float _zoomMinScale = 0.5f;
    float _zoomMaxScale = 2.0f;
    bool _effectOpacityEnabled = true;
    uint8_t _effectOpacity = 200;
    bool _effectColorEnabled = true;
    engine::Color3B _effectColor{166, 166, 166};
    bool _invisibleTouchAble = false;
    engine::Rect _customTouchRect;
    bool _hasCustomTouchRect = false;
    bool _customTouchRectInNode = true;
    bool _enabled = true;
    bool _grayEnabled = false;
    bool _selected = false;
    int _animationActionTag = 0;

    float _userTag = -1.0f;
    std::string _userString;
    engine::Ref* _userRef = nullptr;

    std::string _normalFileName;
    bool _hasSelectedSuffix = false;
    std::string _selectedSuffix;
    std::string _selectedSuffixFile;
    bool _selectedSuffixAsync = false;
    bool _hasDisabledSuffix = false;
    std::string _disabledSuffix;
    std::string _disabledSuffixFile;

    engine::Vec2 _savedPosition;
    float _savedScaleX = 1.0f;
    float _savedScaleY = 1.0f;
    int _savedZOrder = 0;
    int _savedGlobalZOrder = 0;
    float _savedRotation = 0.0f;
    bool _savedEnabled = true;
    bool _savedVisible = true;
    uint8_t _savedOpacity = 255;

    TouchAbleCallback _onTouchAble;
    TouchCallback _onClick;
    TouchCallback _onDoubleClick;
    WillMoveToCallback _onWillMoveTo;
    TouchCallback _onMoving;
    TouchCallback _onMoveEnded;
    TouchCallback _onTouchEnded;
    TouchCallback _onTouchCancelled;
    SelectedCallback _onSelected;

    engine::RefPtr<engine::EventListenerTouchOneByOne> _singleListener;
    engine::RefPtr<engine::EventListenerTouchAllAtOnce> _multiListener;

    TouchState _touch;
    int64_t _lastClickMs = 0;

    engine::Node* _following = nullptr;
    engine::Vec2 _followOffset;
    bool _followScale = false;
    bool _followRotation = false;
};
