#pragma once
// One hair part of the customer: a strand group that hangs from the head and can be cut,
// grown, restyled, dyed or coloured with a pattern. Every visible change picks another picture
// and re-renders it (through a colour shader unless the colour is ready-made or the hair's own)
// into the part's texture, drawing only where the picture has content; a CPU copy of that
// texture answers touch tests and finds the tip line the scissors follow. Parts that belong
// together are attached as observers, and the "...AndAttachHair" operations repeat themselves
// on them.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Image.h"
#include "engine/render/Texture.h"
#include "game/salon/Colleague.h"
#include "game/toolkit/TGLayer.h"

namespace engine {
class RenderTarget;
class Texture;
} // namespace engine
class TGSprite;
struct LevelTemplate;

enum HairLevel : int {
    HairBot = 0,
    HairMid = 1,
    HairTop = 2,
    HairBotFront = 3,
    HairBun = 4,
    HairBangs = 5,
};

// How hairSprite was made; kept as its user tag.
enum HairTag : int {
    HairTagPlain = 5568, // the picture as loaded
    HairTagHSV = 5569,   // through the dye shader (or a ready-coloured dye picture)
    HairTagColor = 5570, // through the colour-pattern shader
};

class Hair : public TGLayer, public Colleague {
public:
    static constexpr const char* kHairFolder = "game/p002_hair/hair/";
    static constexpr const char* kSamplingFile = "game/p002_hair/hair/sampling/001.png";
    static constexpr int kTintActionTag = 8892;
    static constexpr int kRepeatTintActionTag = 8893;
    static constexpr int kShortestLength = 1;
    static constexpr int kLongestLength = 4;

    // An autoreleased part of length 4, or null.
    static Hair* create(const std::string& key, int style, HairLevel level, bool flipped);
    // The plain picture of a part (under kHairFolder), "" for a level outside the table.
    static std::string picturePath(HairLevel level, int style, int length);
    // Decodes the plain pictures of parts about to be made side by side, with the sampling
    // picture, so that making them decodes nothing: a scene calls it before it builds its hair.
    static void preloadPictures(const std::vector<std::pair<HairLevel, int>>& levelsAndStyles);

    virtual HairLevel getHairLevel() const { return _hairLevel; }
    virtual void setHairLevel(HairLevel level) { _hairLevel = level; }
    virtual int getHairTypeIndex() const { return _hairTypeIndex; }
    virtual void setHairTypeIndex(int style) { _hairTypeIndex = style; }
    virtual int getHairLenIndex() const { return _hairLenIndex; }
    virtual void setHairLenIndex(int length) { _hairLenIndex = length; }
    virtual const std::string& getHairFileName() const { return _hairFileName; }
    virtual void setHairFileName(const std::string& name) { _hairFileName = name; }
    virtual const std::string& getHairKey() const { return _hairKey; }
    virtual void setHairKey(const std::string& key) { _hairKey = key; }
    virtual const std::string& getHairColorKey() const { return _hairColorKey; }
    virtual void setHairColorKey(const std::string& key) { _hairColorKey = key; }
    virtual bool getIsFlippedX() const { return _isFlippedX; }
    virtual void setIsFlippedX(bool flipped) { _isFlippedX = flipped; }
    virtual bool getIsHairSelected() const { return _isHairSelected; }
    virtual void setIsHairSelected(bool selected) { _isHairSelected = selected; }
    virtual int getScoreIndex() const { return _scoreIndex; }
    virtual void setScoreIndex(int index) { _scoreIndex = index; }

    // The picture path (under kHairFolder) for level, style and length.
    virtual void refreshFileName();
    virtual void initHairSpriteAndTexture();
    // Shows the node at the position, draws it into the open render target and hides it.
    virtual void visitNode(engine::Node* node, const engine::Vec2& position);
    virtual void restoreHairTintColor(float seconds);
    virtual void playHairTintAni();
    // Makes the CPU image the hit tests read. After a re-render it is read back from the part's
    // render target at the first hit test (so a cut renders every part before any read waits);
    // otherwise hairSprite is drawn as shown and read at once.
    virtual void initCheckImage();
    virtual void playHairAndAttachSelectAni();
    virtual void restoreHairAndAttachSelectAni();
    virtual void cutHair();
    virtual void growHair();
    virtual void refreshHairTexture(int tag, const std::string& programKey, const std::string& shaderFile,
                                    engine::Texture* texture);
    // Re-renders keeping the kind of colouring: the pattern path for a pattern, else the dye path.
    virtual void autoRefreshHairTextureFromHSLAndColor();
    virtual void refreshHairTextureFromHSV();
    virtual void refreshHairTextureFromColor();
    virtual void refreshHairTextureFromColor(const std::string& colorKey);
    // The sprite to render from: a dye or pattern sprite, or the ready-coloured picture. Null
    // when the picture cannot be loaded.
    virtual TGSprite* initHairSprite(int tag, const std::string& path, const std::string& programKey,
                                     const std::string& shaderFile, engine::Texture* texture);
    virtual void runRepeatTintAction();
    // Points 0..3 for length, style and colour against the level record.
    virtual int getHairCompareTemplateValue(const LevelTemplate& record) const;
    // Points 0..2 of the bangs or the bun.
    virtual int getHariBangsAndBunCompare(const LevelTemplate& record) const;
    virtual void refreshHairLengthAndStyle(const LevelTemplate& record);
    virtual bool init(const std::string& key, int style, HairLevel level, bool flipped);
    virtual bool isTouchIn(const engine::Vec2& worldPoint) const;
    virtual void cutHairLengthAndAttachHair();
    virtual void growHairLengthAndAttachHair();
    virtual void permHairAndAttachHair(int style);
    virtual void dyeingHairAndAttachHair(const std::string& dyeKey);
    // Stores length (at least 1) and style as given; nothing is re-rendered.
    virtual void setHariLengthAndStyle(int length, int style);
    // Whether the row at y (node space, or world space with convert) holds hair.
    virtual bool checkPointYIncludeTrue(float y, bool convert) const;
    virtual bool hairIsFilped() const;
    // The scissors' path along the tip line: two world points, start first.
    virtual std::vector<engine::Vec2> getScissorMovePoints() const;

    TGSprite* getHairSprite() const { return _hairSprite; }
    TGSprite* getSamplingSprite() const { return _samplingSprite; }
    // The hit-test picture, read back first if a re-render is still waiting to be read.
    const engine::Image& getCheckImage() const;
    // The tag hairSprite was made with.
    int getRenderModeTag() const;

    // Steps of the tip-line search before it gives up (a part whose sampled columns hold no hair).
    static constexpr int kMaxTipSearchSteps = 48;

protected:
    Hair() = default;

    bool isBunOrBangs() const { return _hairLevel == HairBun || _hairLevel == HairBangs; }
    Hair* attachedHair(int index) const;
    engine::Vec2 centre() const;
    // The node-space row of the tip line, or 0 when the search finds no hair.
    float findTipRow() const;
    // Whether hairSprite shows the part's render target, the way a re-render left it.
    bool showsRenderedPicture() const;
    // The render target's picture the way round hairSprite shows it.
    engine::Image readRenderedPicture() const;
    // A render target of the part's size: its own when it has one of that size.
    engine::RenderTarget* renderTargetForPart();
    // The path of this part's picture at another length, in the current colour's folder.
    std::string picturePathAtLength(int length) const;
    void keepNeighbourPictures();
    // Decodes, side by side, the pictures this part and its attached parts take when each
    // moves `step` lengths (those not in the cache yet), so that the re-renders find them;
    // the caller holds them until the re-renders are done.
    std::vector<engine::RefPtr<engine::Texture>> decodePicturesForLengthStep(int step);

private:
    HairLevel _hairLevel = HairBot;
    int _hairTypeIndex = 1;
    int _hairLenIndex = 4;
    std::string _hairFileName;
    std::string _hairKey;
    std::string _hairColorKey = "Dyeing004";
    bool _isFlippedX = false;
    bool _isHairSelected = false;
    int _scoreIndex = -1;

    TGSprite* _hairSprite = nullptr;     // a child
    TGSprite* _samplingSprite = nullptr; // a child
    mutable engine::Image _checkImage;
    // Set when the check image is still to be read from _renderedTarget.
    mutable bool _checkImagePending = false;
    // The target every re-render draws into; hairSprite shows its texture after one.
    engine::RefPtr<engine::RenderTarget> _renderedTarget;
    // The box of the target the last re-render can have drawn into (outside it: clear).
    engine::TexelBox _renderedBounds;
    // The pictures of this length and the neighbouring ones, loaded in the background and held
    // here so that the next cut, growth or recolouring needs no decoding.
    std::vector<engine::RefPtr<engine::Texture>> _keptPictures;
    // Lives as long as the part; a load that finishes after the part is gone finds it expired.
    std::shared_ptr<int> _keptGeneration = std::make_shared<int>(0);
};
