#pragma once
// One tool button of the picker ("tool_2" the scissors, ...): a clone of its layout picture
// that lifts when chosen, can be carried onto the customer, and flies back into its page
// when its work is done. Observer 0 is the picker, observer 1 the page.

#include <string>

#include "game/salon/Colleague.h"
#include "game/salon/ModelToolProbe.h"
#include "game/salon/ScrollBase.h"
#include "game/toolkit/TGLayer.h"

namespace engine {
class ParticleSystem;
}
class ModelState;
class TGSprite;
class ToolScrollView;

class ToolItem : public TGLayer, public ScrollBase, public Colleague, public ModelToolProbe {
public:
    // How far a chosen tool lifts above its place.
    static constexpr float kLift = 35.0f;
    static constexpr float kFlySeconds = 0.3f;
    static constexpr int kBackInPageZOrder = 100;
    static constexpr int kOnSceneZOrder = 10;
    // A tool leaves its page when the finger goes up: steeper than this slope, never this far
    // sideways, and further than this distance.
    static constexpr float kDragOutSlope = 35.0f;
    static constexpr float kDragOutCrossLimit = 50.0f;
    static constexpr float kDragOutDistance = 25.0f;

    // Null when the tool table has no such key.
    static ToolItem* create(const std::string& key, int pageNo, engine::Node* layoutNode);

    TGSprite* getSprite() const { return _sprite; }
    void setSprite(TGSprite* sprite) { _sprite = sprite; }
    int getToolType() const { return _toolType; }
    void setToolType(int type) { _toolType = type; }
    const std::string& getToolKey() const { return _toolKey; }
    void setToolKey(const std::string& key) { _toolKey = key; }
    int getToolPageNo() const { return _toolPageNo; }
    void setToolPageNo(int page) { _toolPageNo = page; }
    // Lifted: chosen and raised above its place (hides the toolkit's pressed-look selection).
    bool getIsSelected() const { return _isLifted; }
    void setIsSelected(bool lifted) { _isLifted = lifted; }
    bool getIsToolMoveAble() const { return _isToolMoveAble; }
    void setIsToolMoveAble(bool movable) { _isToolMoveAble = movable; }
    const engine::Vec2& getIsCollisonPosWorld() const { return _collisonPos; }
    void setIsCollisonPosWorld(const engine::Vec2& position) { _collisonPos = position; }
    const engine::Vec2& getPageItemPosition() const { return _pageItemPosition; }
    void setPageItemPosition(const engine::Vec2& position) { _pageItemPosition = position; }
    const engine::Vec2& getMoveBeginPosWorld() const { return _moveBeginPosWorld; }
    void setMoveBeginPosWorld(const engine::Vec2& position) { _moveBeginPosWorld = position; }
    engine::Vec2 getOffsetCheck() const override { return _offsetCheck; }
    void setOffsetCheck(const engine::Vec2& offset) { _offsetCheck = offset; }
    engine::Node* getShadowSp() const { return _shadowSp; }
    void setShadowSp(engine::Node* shadow) { _shadowSp = shadow; }
    void setShadowSpVisiable(bool visible);

    virtual bool init(const std::string& key, int pageNo, engine::Node* layoutNode);
    ToolScrollView* getToolScrollView() const;
    engine::Node* getPageItemNode() const;
    // A new state of the class the tool record asks for (autoreleased).
    ModelState* createStateFromToolType() const;
    // The end of a tool's work: from IsCollisonPosWorld (in the parent's space) back to the
    // lifted place, then into the page.
    virtual void restoreSavedPositionAndSelectState();
    // The salon picture buttons: the next frame (1..8) or background (1..18) on the customer's
    // layout, at most once every 500 ms.
    virtual void _onClickFrameToolItem();
    virtual void _onClickBackGroundToolItem();
    // The photo button: no tool, and the scene's snapshot at most once every 2000 ms.
    virtual void _onClickPhotoToolItem();
    // A click on the button in its page: the special buttons do their work; any other tool
    // lifts and its state becomes current, or, already lifted, drops back and the state ends.
    virtual void onClickScrollItemCheckMode();
    // The finger took the tool out of its page: it moves onto the running scene under the
    // finger and the picker hears of it.
    virtual void onToolScrollViewTouchAble(const engine::Vec2& fingerWorld);
    // On the scene, following the finger.
    bool isCarried() const { return _carried; }
    // Carried by a finger the picker passes on: follow it, and let go where it lets go.
    void followFinger(const engine::Vec2& fingerWorld, TGTouchEvent* event);
    void dropCarried(TGTouchEvent* event);

    bool doEventTouchAble(TGTouchEvent* event) override;
    void doEventClick(TGTouchEvent* event) override;
    bool doEventWillMoveTo(TGTouchEvent* event) override;
    void doEventMoving(TGTouchEvent* event) override;
    void doEventMoveEnded(TGTouchEvent* event) override;
    // The particle child named key + "_particle", or null.
    engine::ParticleSystem* getChildParticle() const;
    void setChildParticle(engine::ParticleSystem* particle) { _childParticle = particle; }
    void setChildParticleVisible(bool visible);
    // The dye's rgb as the particle's start and end colour, when it has three numbers.
    void setChildParticleColor(const std::string& dyeKey);

protected:
    ToolItem() = default;

private:
    // From where it is to MoveBeginPosWorld over 0.3 s, then into its page, lifted.
    void flyBackIntoPage();
    // Back to its place in the page over 0.3 s (lifted: raised by kLift).
    void flyInPage(bool lifted);
    void onDropped(TGTouchEvent* event);
    void stepPicture(const char* pictureName, int count, const char* fileFormat, const char* throttleKey);

    TGSprite* _sprite = nullptr; // a child
    int _toolType = 0;
    std::string _toolKey;
    int _toolPageNo = 0;
    bool _isLifted = false;
    bool _isToolMoveAble = false;
    bool _carried = false;
    engine::Vec2 _collisonPos;
    engine::Vec2 _pageItemPosition;
    engine::Vec2 _moveBeginPosWorld;
    engine::Vec2 _offsetCheck;
    engine::Node* _shadowSp = nullptr;                 // a child of the page
    engine::ParticleSystem* _childParticle = nullptr; // a child
};
