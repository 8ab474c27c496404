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
    // The particle child named key + "_particle", or null.
    engine::ParticleSystem* getChildParticle() const;
    void setChildParticle(engine::ParticleSystem* particle) { _childParticle = particle; }
    void setChildParticleVisible(bool visible);
    // The dye's rgb as the particle's start and end colour, when it has three numbers.
    void setChildParticleColor(const std::string& dyeKey);

protected:
    ToolItem() = default;

private:
    void stepPicture(const char* pictureName, int count, const char* fileFormat, const char* throttleKey);

    TGSprite* _sprite = nullptr; // a child
    int _toolType = 0;
    std::string _toolKey;
    int _toolPageNo = 0;
    bool _isLifted = false;
    bool _isToolMoveAble = false;
    engine::Vec2 _collisonPos;
    engine::Vec2 _pageItemPosition;
    engine::Vec2 _moveBeginPosWorld;
    engine::Vec2 _offsetCheck;
    engine::Node* _shadowSp = nullptr;                 // a child of the page
    engine::ParticleSystem* _childParticle = nullptr; // a child
};
