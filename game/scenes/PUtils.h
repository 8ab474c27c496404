#pragma once
// Static helpers shared by the scenes: the saved progress (stars per level), the game's photo
// album and the salon's photo wall with their numbered files, the album cut of a screenshot,
// readers of separator-joined configuration values, and a toolbox of node effects, collision
// tests, placement helpers and particles with fixed lengths and action tags.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Image.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
class ParticleSystem;
} // namespace engine

class TGTouchEvent;

// Every level reads as three stars (a developer switch; off in a release build).
#ifdef FROSTLOCKS_DEBUG_COM_LEVEL
constexpr bool DEBUG_COM_LEVEL = true;
#else
constexpr bool DEBUG_COM_LEVEL = false;
#endif

class PUtils {
public:
    // ---- photo numbers and lists -----------------------------------------------------------
    static constexpr int kAlbumSlots = 6;
    static constexpr int kWallFrames = 5;
    // Photo numbers run 1..11: six album slots and five wall frames; 0 is an empty slot.
    static constexpr int kMaxPhotoNumber = kAlbumSlots + kWallFrames;
    static constexpr float kAlbumPhotoWidth = 768.0f;
    static constexpr float kAlbumPhotoHeight = 1024.0f;

    // ---- action tags of the effects -------------------------------------------------------
    static constexpr int kTagScaleAni = 1012;
    static constexpr int kTagBounce = 1013;
    static constexpr int kTagWave = 1136;
    static constexpr int kTagJump = 1137;
    static constexpr int kTagSuspend = 1138;

    // ---- progress --------------------------------------------------------------------------
    // The best stars of a level, 0..3 (0 for a level never played).
    static int getGameLevelStar(int level);
    static void setGameLevelStar(int level, int stars);

    // ---- album and wall --------------------------------------------------------------------
    // The six album slots, oldest first. Always six numbers in 0..11, whatever the store holds.
    static std::vector<int> getSavedPhotoSequence();
    // Writes the list as the album (padded or cut to six slots).
    static void savedSequenece(const std::vector<int>& sequence);
    // True when n is NOT in the album (the name reads inverted; callers rely on it).
    static bool isSavedFromIndex(int n);
    // Puts n into the first empty slot, or drops the oldest photo and appends n.
    static void savedPhotoSequence(int n);
    // Takes the first n out of the album; later photos move forward, a 0 fills the end.
    static void removeSequenceNo(int n);
    // The five wall frames' photo numbers. Always five numbers in 0..11.
    static std::vector<int> getWallUsedPhotoVector();
    // True when n is NOT on any wall frame (the name reads inverted; callers rely on it).
    static bool isUsedPhotos(int n);
    // Hangs photo n on wall frame 1..5 (0 empties the frame).
    static void savedWallPhotos(int frame, int n);
    // Picks a number for a new album photo, puts it into the album and returns the full path
    // of its file; "" when no number can be given.
    static std::string getSavedPhotosFilePath();
    // The file name of photo n ("saveToApp%03i.png").
    static std::string getPhotoFileName(int n);
    // Saves the centred 768 x 1024 cut of the last screenshot, scaled to a width of 768, as
    // the album photo at path. False when there is no screenshot or the save failed.
    static bool savedToAlbumPhoto(const std::string& path);
    // Draws the node into a picture of the rectangle (a zero width: the visible area) and saves
    // it as a PNG without alpha. The rectangle is in the node's parent space; with useViewScale
    // the picture has device pixels. The node keeps its anchor, position and scales.
    static bool captureScreenWithToAlbum(engine::Node* node, const engine::Rect& rect, bool useViewScale,
                                         const std::string& path);

    // ---- configuration values --------------------------------------------------------------
    // The integer of piece `index` of the text split at the separator; 0 when there is none.
    static int getTemplateIntValue(const std::string& text, int index, const std::string& separator);
    // Piece `index` itself; "" when there is none.
    static std::string getTemplateStringValue(const std::string& text, int index, const std::string& separator);

    // ---- effects (seconds; "saved" is the scale, rotation or position a toolkit node keeps) --
    // Toolkit nodes only: scale to saved x 1.2, 0.8, 1.1, 0.9 (t each), back in 0.667 t.
    // Returns the length, 4.667 t, for any node.
    static float playItemBounceEffect(engine::Node* node, float t);
    static float playItemBounceEffect(engine::Node* node, int times, float t);
    // Forever: squeeze to (0.95, 1) and (1, 0.95), one second each; stops the node's actions.
    static void playBubbleEffect(engine::Node* node);
    static void playBubbleEffectWithCurrentScale(engine::Node* node);
    // Toolkit nodes only: back to the saved rotation, then `times` wags of 10 degrees.
    static void playNodeWaveEffect(engine::Node* node, int times);
    // Forever: float 15 up and down, one second each way.
    static void playSuspenEffect(engine::Node* node);
    static void playSuspenEffect(engine::Node* node, float delay);
    // `times` jumps in place, 0.5 s and two hops each.
    static void playNodeJumpEffectWithHeight(engine::Node* node, int times, float height);
    static void playNodeJumpEffect(engine::Node* node, int times);
    // Toolkit nodes only: three pulses to saved x maxScale (0.15 s per step), then a wait.
    static void playNodeScaleAniWithMaxScale(engine::Node* node, int times, float delay, float maxScale);
    static void playNodeScaleAni(engine::Node* node, int times, float delay);
    static void playNodeScaleAniForever(engine::Node* node, float delay);
    static void playNodeScaleAniForeverFirst(engine::Node* node, float delay);
    static void stopNodeScaleAction(engine::Node* node);
    // From transparent, forever: four blinks (with the tip sound when asked), then a wait.
    static void playNodeCircleTipForever(engine::Node* node, float wait, float blink, bool sound);
    static void fadeAndRemoveSelf(engine::Node* node, float delay);
    // Disables the node and its toolkit children, shrinks it away upwards and hides it.
    // Returns the length, 0.5.
    static float ereasePhotLikeIphone(engine::Node* node);
    static void delayPlayFunc(engine::Node* node, std::function<void()> call, float delay);
    // Toolkit nodes only: moves to the world point in 0.5 s and enables the node again; 0.5 s
    // after that `done` gets the node.
    static void runActionMoveToWithCallBack(engine::Node* node, const engine::Vec2& worldPoint,
                                            std::function<void(engine::Node*)> done, bool enabled,
                                            bool stopFirst);
    static void runActionMoveTo(engine::Node* node, const engine::Vec2& worldPoint, bool enabled, bool stopFirst);

    // ---- collision and geometry (boxes are world bounding boxes) ---------------------------
    static bool isOneCollideWithOne(const engine::Vec2& p1, const engine::Vec2& p2, float radius);
    // Boxes intersect; byCentre: the centres, each moved by its offset, are at most 20 apart.
    static bool isOneCollideWithOne(const engine::Node* a, const engine::Node* b, bool byCentre = false,
                                    const engine::Vec2& offsetA = engine::Vec2(),
                                    const engine::Vec2& offsetB = engine::Vec2());
    // The box contains p; useBox: it meets the rectangle of half-size (w, h) around p.
    static bool isOneCollideWithOne(const engine::Vec2& p, const engine::Node* node, bool useBox = false,
                                    float halfWidth = 0.0f, float halfHeight = 0.0f);
    // b's box moved by (dx, dy) and grown by (dw, dh) meets a's box.
    static bool isOneCollideWithOne(const engine::Node* a, const engine::Node* b, float dx, float dy, float dw,
                                    float dh);
    static bool isOneCollideWithOne(const engine::Vec2& p, const engine::Node* node, float dx, float dy, float dw,
                                    float dh, bool useBox, float halfWidth, float halfHeight);
    static bool isOneCollideWithAnotherOne(const engine::Node* a, const engine::Node* b, float radius);
    // World distance of the two nodes' positions.
    static float GetDistance(const engine::Node* a, const engine::Node* b);
    // p in picture units, y up. Outside the picture, or a pixel whose red, green and blue are
    // all 10 or less, is transparent.
    static bool getPointImageIsTransparent(const engine::Image& image, const engine::Vec2& p);
    // The share of every fourth pixel of every fourth row whose alpha is below 31.
    static float getImgBlankspace(const engine::Image& image);
    // The direction from b to a, in radians and in degrees.
    static float getRadain(const engine::Vec2& a, const engine::Vec2& b);
    static float getDegree(const engine::Vec2& a, const engine::Vec2& b);
    // Other's position in world space, or in node's space when a node is given.
    static engine::Vec2 getPositionWorld(const engine::Node* node, const engine::Node* other);
    // p from the node's parent space to world space (p itself without a parent).
    static engine::Vec2 getPositionInWorldFromPoint(const engine::Node* node, const engine::Vec2& p);
    // Moves the node to another parent at the world point and z-order; a toolkit node keeps
    // its touch listeners meanwhile.
    static void addTGChildToAnotherParent(engine::Node* node, engine::Node* parent, int zOrder,
                                          const engine::Vec2& worldPoint);
    // Shows or hides the node named like the node plus "_shadow" inside the layout.
    static void setNodeShadowVisible(engine::Node* layout, const engine::Node* node, bool visible);

    using TouchAbleHandler = std::function<bool(engine::Node*, TGTouchEvent*)>;
    using TouchHandler = std::function<void(engine::Node*, TGTouchEvent*)>;
    // A toolkit node gets the four handlers, relative moving, swallowing, no pressed look, and
    // saves its properties. Nothing for a plain node.
    static void addListener(engine::Node* node, TouchAbleHandler touchAble, TouchAbleHandler willMoveTo,
                            TouchHandler touchEnded, TouchHandler click);
    // The same for the layout's nodes named prefix + three digits, first..last; each gets its
    // number as user tag.
    static void addListenerWithKey(engine::Node* layout, const std::string& prefix, int first, int last,
                                   TouchAbleHandler touchAble, TouchAbleHandler willMoveTo, TouchHandler touchEnded,
                                   TouchHandler click);

    // ---- particles (files live in "particles/") ---------------------------------------------
    // The particle system of the file at the position in the parent, tagged, removing itself
    // when finished; null when the file cannot be loaded.
    static engine::ParticleSystem* playParticle(const std::string& file, engine::Node* parent,
                                                const engine::Vec2& position, int zOrder, int tag = -1);
    // At the centre of the node's content, as the node's child.
    static engine::ParticleSystem* playParticelFromNodeCenter(const std::string& file, engine::Node* node, int zOrder,
                                                              int tag = -1);
    // Shows the node's child particle named by the file (adding it when missing) or hides it.
    static void showParticelFromNodeCenter(bool show, const std::string& file, engine::Node* node, int zOrder);
    // Plays the three files in turn on successive calls.
    static engine::ParticleSystem* playParticleForThreeFile(const std::string& file1, const std::string& file2,
                                                            const std::string& file3, engine::Node* parent,
                                                            const engine::Vec2& position, int zOrder, int tag = -1);
    // The position in the three-file cycle: -1 plays the first file next, 1 the second, 2 the third.
    static int s_prePlayParticleIndex;

    // The number list format of the album and the wall ("01!07!00!"); parsing keeps `count`
    // numbers in 0..11 (missing ones are 0, extra ones dropped, foreign ones 0).
    static std::string formatNumberList(const std::vector<int>& numbers);
    static std::vector<int> parseNumberList(const std::string& text, int count);

private:
    static void writeNumberList(const char* key, const std::vector<int>& numbers);
};
