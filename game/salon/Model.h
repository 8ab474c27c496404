#pragma once
// The customer in the salon chair: a layout of face, body and accessory pictures with the nine
// hair parts placed into it. The model keeps, for every accessory kind, the key of the item it
// shows; those keys and the hair parts' own properties are the whole look that scoring reads.

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/salon/Colleague.h"
#include "game/salon/Hair.h"
#include "game/salon/HairHolder.h"
#include "game/toolkit/TGLayer.h"

class TGLayerJson2x;
class TGSprite;
class TGSpriteAni;
class TGTouchEvent;
struct LevelTemplate;

enum ModelSkin : int {
    ModelSkinOne = 1,
    ModelSkinTwo = 2,
    ModelSkinThree = 3,
};

class Model : public TGLayer, public Colleague, public HairHolder {
public:
    static constexpr const char* kLayoutFile = "game/json/p002_hair_model.json";
    static constexpr int kLayoutZOrder = 100;
    static constexpr int kParticleZOrder = 1000;
    static constexpr int kBlinkActionTag = 4123;
    static constexpr float kBlinkInterval = 5.0f;
    static constexpr int kBlinkFrames = 5;
    static constexpr float kBlinkFrameDelay = 0.1f;
    static constexpr float kWidth = 768.0f;
    static constexpr float kHeight = 1363.0f;

    // An autoreleased model, or null.
    static Model* createWithSkin(int skin);
    ~Model() override;

    virtual TGLayerJson2x* getLayerJson() const { return _layout; }
    virtual void setLayerJson(TGLayerJson2x* layout) { _layout = layout; }

    virtual const std::string& getParticleKey() const { return _particleKey; }
    virtual void setParticleKey(const std::string& key) { _particleKey = key; }
    virtual const std::string& getEyeKey() const { return _eyeKey; }
    virtual void setEyeKey(const std::string& key) { _eyeKey = key; }
    virtual const std::string& getMakeupKey() const { return _makeupKey; }
    virtual void setMakeupKey(const std::string& key) { _makeupKey = key; }
    virtual const std::string& getHeadwearKey() const { return _headwearKey; }
    virtual void setHeadwearKey(const std::string& key) { _headwearKey = key; }
    virtual const std::string& getEarnKey() const { return _earnKey; }
    virtual void setEarnKey(const std::string& key) { _earnKey = key; }
    virtual const std::string& getNecklaceKey() const { return _necklaceKey; }
    virtual void setNecklaceKey(const std::string& key) { _necklaceKey = key; }
    virtual const std::string& getClothKey() const { return _clothKey; }
    virtual void setClothKey(const std::string& key) { _clothKey = key; }
    virtual const std::string& getWingsKey() const { return _wingsKey; }
    virtual void setWingsKey(const std::string& key) { _wingsKey = key; }
    virtual const std::string& getBangsKey() const { return _bangsKey; }
    virtual void setBangsKey(const std::string& key) { _bangsKey = key; }
    virtual const std::string& getBunsKey() const { return _bunsKey; }
    virtual void setBunsKey(const std::string& key) { _bunsKey = key; }
    virtual const std::string& getSkinKey() const { return _skinKey; }
    virtual void setSkinKey(const std::string& key) { _skinKey = key; }

    virtual void initHairArray();
    virtual Hair* initHair(const std::string& key, int style, HairLevel level, bool mirrored, int scoreIndex);
    virtual bool initModel();
    // One way: first and second join part's observer list.
    virtual void initAttachHair(Hair* part, Hair* first, Hair* second);
    virtual void restoreHairAndAttachHairSelectEffect(float seconds);
    // 1 when the two keys are equal and the model's key is not "".
    virtual int compare(const std::string& modelKey, const std::string& recordKey) const;
    virtual void refreshModelFromSkin(int skin, int oldSkin);
    // Swaps "skin<old>" for "skin<current>" in the picture's file name when that file exists;
    // oldSkin -1 takes the old skin from the picture's user tag.
    virtual void replaceSpriteFile(const std::string& pictureName, int oldSkin);
    virtual void refreshEyeAni();
    virtual void refreshEye(const std::string& key);
    virtual void refreshClothes(const std::string& key);
    // Plays the particle file at the named layout node; nothing when there is no such node.
    virtual void playParticle(const std::string& particleFile, const std::string& nodeName);
    void cancelModelBangs() override;
    virtual void refreshBang(const std::string& key);
    virtual void refreshBangOrBunColor(const std::string& colorKey, const std::string& partKey);
    virtual void refreshBun(const std::string& key);
    virtual void refreshMakeup(const std::string& key);
    virtual void refreshHeadWear(const std::string& key);
    virtual void refreshEarring(const std::string& key);
    virtual void refreshNecklace(const std::string& key);
    virtual bool initWithSkin(int skin);

    void changeSkin(const std::string& skinItemKey);
    void setModelMakeup(const std::string& key);
    void cleanModelMakeup();
    // Puts the level's target look (or with useDefault its starting look) on the model.
    void refreshModelObject(int level, bool useDefault);

    // ---- the hair parts ---------------------------------------------------------------------
    const std::vector<engine::RefPtr<Hair>>& getHairs() const { return _hairs; }
    Hair* getHairByKey(const std::string& key) const;
    Hair* getSelectHairFromModel() const;
    std::vector<engine::RefPtr<Hair>> getModelHairVector() const { return _hairs; }
    // The first part (in list order) under the world point.
    Hair* getTouchInHair(const engine::Vec2& probePoint) const;
    // The probe is the touch in world space plus the tool's working-point offset.
    Hair* getTouchInHair(engine::Node* toolNode, const TGTouchEvent* touchEvent) const;
    // Highlights the part under the probe (and its attached parts); false when there is none.
    bool isTouchInHair(const engine::Vec2& probePoint);
    bool isTouchInHair(engine::Node* toolNode, const TGTouchEvent* touchEvent);
    void cleanPreSelectHair() { _preSelectHair = nullptr; }
    Hair* getPreSelectHair() const { return _preSelectHair; }

    // ---- scoring ----------------------------------------------------------------------------
    // The model's points against "Level<level>"; 0 when there is no such level.
    int getCompareCount(int level) const;
    int getCompareCount(const LevelTemplate& record) const;
    // 3 stars for a perfect copy, 2 from 75 %, 1 from 45 %, else 0 (and 0 without a count).
    static int getStarNumber(int total, int compareCount);

    // ---- looks ------------------------------------------------------------------------------
    int getSkin() const { return _skin; }
    // The layout picture of the name, or null.
    TGSprite* getPicture(const std::string& name) const;
    engine::Node* getLayoutNode(const std::string& name) const;
    TGSpriteAni* getEyelashRightAni() const { return _eyelashRightAni; }
    TGSpriteAni* getEyelashLeftAni() const { return _eyelashLeftAni; }
    // Shows the sparkle effect "special<NN>" of that name (and its companion), hides the rest.
    void setParticleVisible(const std::string& name);

    static constexpr int kSparkleCount = 15;

protected:
    Model() = default;

private:
    // Loads file + ".png" into the picture and shows it; false when the picture is missing.
    bool showPicture(const std::string& name, const std::string& stem);
    void setPictureVisible(const std::string& name, bool visible);
    // Hides or shows the accessory by the item's value, keeping the key in `slot`.
    void refreshSimpleItem(const std::string& key, const std::string& picture, std::string& slot);
    TGSpriteAni* makeEyelashAni(const std::string& pictureName, bool copyScaleX);
    void blink();
    void stopEyelashAni();

    TGLayerJson2x* _layout = nullptr; // a child
    std::vector<engine::RefPtr<Hair>> _hairs;
    int _skin = ModelSkinOne;
    TGSpriteAni* _eyelashRightAni = nullptr; // a child of the layout
    TGSpriteAni* _eyelashLeftAni = nullptr;  // a child of the layout
    Hair* _preSelectHair = nullptr;          // one of _hairs

    std::string _particleKey;
    std::string _eyeKey = "Eyes001";
    std::string _makeupKey;
    std::string _headwearKey;
    std::string _earnKey;
    std::string _necklaceKey;
    std::string _clothKey = "Cloth002";
    std::string _wingsKey;
    std::string _bangsKey;
    std::string _bunsKey;
    std::string _skinKey;
};
