#pragma once
// The scene-graph node: a transform (position, anchor, scale, rotation, skew), children kept in
// draw order, tags and names, colour and opacity with cascading, the stage hooks (enter, exit,
// transitions, cleanup) and helpers that reach the scheduler and the action manager.
//
// Ownership: a parent retains its children; `create` returns an autoreleased node. Rotation is
// in degrees, clockwise. World space is design units with the origin at the lower left, y up.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Action;
class Program;
class Renderer;
class Touch;

// Flags handed down the tree while visiting.
enum VisitFlags : uint32_t {
    kVisitTransformDirty = 1u << 0, // some ancestor's transform changed since the last visit
};

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    ~Node() override;
    virtual bool init();

    // ---- children ------------------------------------------------------------------------
    // Children are kept sorted by local z-order; equal z-orders keep the order of arrival.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // With cleanup the child's actions and schedules stop as well.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    // A child that changes its local z-order moves behind every sibling of the same z-order.
    virtual void reorderChild(Node* child, int localZOrder);

    const std::vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    // The first child with the tag or name, in draw order; null when none.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Node* getParent() const { return _parent; }

    // ---- z-order ---------------------------------------------------------------------------
    virtual void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return _localZOrder; }
    // Drawing order across the whole frame: higher global z draws later. Default 0.
    virtual void setGlobalZOrder(float globalZOrder);
    float getGlobalZOrder() const { return _globalZOrder; }
    uint64_t getOrderOfArrival() const { return _orderOfArrival; }

    // ---- transform -------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale; meaningful as "the" scale only when both axes agree.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Degrees, clockwise. Setting the rotation sets both rotation skews.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotationX; }
    // Rotation of the y axis (skew x) and of the x axis (skew y) separately.
    virtual void setRotationSkewX(float degrees);
    virtual void setRotationSkewY(float degrees);
    float getRotationSkewX() const { return _rotationX; }
    float getRotationSkewY() const { return _rotationY; }
    // Shear in degrees.
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return _skewX; }
    float getSkewY() const { return _skewY; }

    // Normalised: (0,0) lower left, (1,1) upper right of the content.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    // When set, the position places the node's lower-left corner, whatever its anchor.
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    // Node space -> parent space.
    virtual const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;

    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, with node points counted from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle in the parent's space (axis-aligned bounds).
    virtual Rect getBoundingBox() const;

    // ---- identity and user data ------------------------------------------------------------
    virtual void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    virtual void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    // Retained while held.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return _userObject.get(); }

    // ---- visibility, colour and opacity ----------------------------------------------------
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    // Own opacity times the cascading ancestors' displayed opacity.
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }

    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    // Sprites of premultiplied textures multiply their colour by the opacity.
    virtual bool isOpacityModifyRGB() const { return false; }
    virtual void setOpacityModifyRGB(bool) {}

    // ---- stage hooks -----------------------------------------------------------------------
    // Enter: the node joins a running scene (resumes its schedules, actions and listeners).
    virtual void onEnter();
    // The scene's entering transition (if any) has finished.
    virtual void onEnterTransitionDidFinish();
    // The scene's leaving transition starts.
    virtual void onExitTransitionDidStart();
    // Exit: the node leaves the running scene (pauses its schedules, actions and listeners).
    virtual void onExit();
    // Stops actions and schedules of this node and all its descendants.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // ---- drawing ---------------------------------------------------------------------------
    // Draws the children below z 0, the node itself, then the other children.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags);
    // Queues this node's own drawing with its world transform; nothing for a plain node.
    virtual void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags);
    void setProgram(Program* program);
    Program* getProgram() const { return _program.get(); }

    // ---- scheduler -------------------------------------------------------------------------
    using ScheduleCallback = std::function<void(float)>;
    static constexpr unsigned int kRepeatForever = 0xfffffffeu;

    void scheduleUpdate();
    // Lower priorities update first.
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    // Every `interval` seconds (0: every frame) until unscheduled. A key already scheduled on
    // this node is replaced.
    void schedule(const ScheduleCallback& callback, float interval, const std::string& key);
    // 1 + `repeat` calls; the first after `delay` seconds, the following every `interval`.
    void schedule(const ScheduleCallback& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    // One call after `delay` seconds.
    void scheduleOnce(const ScheduleCallback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pauses and resumes this node's schedules, actions and event listeners.
    virtual void pause();
    virtual void resume();

    // ---- actions ---------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

protected:
    Node();

    // Called when the displayed colour or opacity changed (sprites refresh their vertices).
    virtual void updateColor() {}
    // Called after the transform inputs changed.
    void markTransformDirty();
    bool isTransformDirty() const { return _transformDirty; }
    // Visits one child; used by subclasses that draw something between children.
    void visitChild(Node* child, Renderer& renderer, const AffineTransform& transform, uint32_t flags);
    AffineTransform transformFor(const AffineTransform& parentTransform) const
    {
        return parentTransform * getNodeToParentTransform();
    }

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(size_t index, bool cleanup);
    void cascadeColorToChild(Node* child) const;

    std::vector<Node*> _children;
    Node* _parent = nullptr;

    int _localZOrder = 0;
    float _globalZOrder = 0.0f;
    uint64_t _orderOfArrival = 0;

    Vec2 _position;
    float _scaleX = 1.0f, _scaleY = 1.0f;
    float _rotationX = 0.0f, _rotationY = 0.0f;
    float _skewX = 0.0f, _skewY = 0.0f;
    Vec2 _anchorPoint;
    Vec2 _anchorPointInPoints;
    Size _contentSize;
    bool _ignoreAnchorPointForPosition = false;
    mutable AffineTransform _transform;
    mutable bool _transformDirty = true;
    bool _visitDirty = true;

    int _tag = kInvalidTag;
    std::string _name;
    void* _userData = nullptr;
    RefPtr<Ref> _userObject;

    bool _visible = true;
    uint8_t _realOpacity = 255, _displayedOpacity = 255;
    Color3B _realColor = Color3B::WHITE, _displayedColor = Color3B::WHITE;
    bool _cascadeOpacityEnabled = false, _cascadeColorEnabled = false;

    bool _running = false;
    bool _transitionFinished = false;
    RefPtr<Program> _program;
};

} // namespace engine
