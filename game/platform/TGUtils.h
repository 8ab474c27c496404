#pragma once
// The toolkit's static utilities: the bridge to the device side (numbered actions), clock and
// random numbers, the click throttle, texts and file names, folders, the last screenshot, the
// sound-effect and background-music layer, delayed calls, node geometry and particles.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Image.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
class Texture;
class ParticleSystem;
} // namespace engine

// The target of every delayed task and of the bridge callback's next-frame call.
class TGUtilsTimer : public engine::Ref {
public:
    static TGUtilsTimer* create();
    ~TGUtilsTimer() override;

    // Runs the task once after `seconds` on the main thread, under a name of its own.
    void execute(float seconds, std::function<void()> task);
    static void delayExecute(float seconds, std::function<void()> task);

    // Runs the stored bridge callback with the pending answer.
    void onTimer(float dt);

private:
    TGUtilsTimer() = default;
};

class TGUtils {
public:
    using ActionCallback = std::function<void(int code, const std::string& text)>;

    // ---- bridge: outgoing -----------------------------------------------------------------
    static void callaction_void(int actionId, const std::string& text);
    static void callaction_void_callback(int actionId, int value, const std::string& text,
                                         ActionCallback callback);
    static std::string callaction_retstr(int actionId, const std::string& text);
    static int getLastActionCallbackType();
    static void clearActionCallback();
    static bool hasActionCallback();

    // ---- bridge: incoming (the device side calls these on the main thread) -----------------
    static void cppcallback(int code, const std::string& text, int actionId);
    static std::string javaActionRetString(int actionId);

    // ---- actions with a meaning of their own --------------------------------------------
    static void openURL(const std::string& address);
    static void sendEMail(const std::string& address, const std::string& subject, const std::string& body,
                          const std::string& attachmentPath);
    static void showMessage(const std::string& title, const std::string& text);
    // `value` travels with the request as the device method's integer argument.
    static void showMessage3Button(int value, const std::string& title, const std::string& text,
                                   const std::string& button1, const std::string& button2, const std::string& button3,
                                   ActionCallback callback);
    static void sharePhoto(const std::string& picturePath, const std::string& text, const std::string& applicationId);
    static void facebookUploadPhoto(const std::string& picturePath, const std::string& text,
                                    const std::string& applicationId);
    static void showMoreGameButton(float x, float y, float width, float height, const std::string& appId,
                                   const std::string& searchLink, int alignment, char alignCode);
    static void hideMoreGameButton();
    static void updateMoreGameData(const std::string& text, bool flag, const std::string& appId);
    static void checkRatingOnStartup(const std::string& title, const std::string& text, const std::string& storeLink,
                                     bool flag);
    static void promptForRating(const std::string& title, const std::string& text, const std::string& storeLink,
                                bool flag);
    static void showMoreGameDialog(const std::string& first, const std::string& second);
    static void showAwardDialog(const std::string& appId, const std::string& address);
    static void showForParentDialog(const std::string& appId, const std::string& address);
    static void setMoreGameEventCallbackEnabled();
    static bool isMoreGameEnabled();
    static void umengEvent(const std::string& name, const std::vector<std::string>& parameters);
    static void umengEvent0(const std::string& name);
    static void umengEvent1(const std::string& name, const std::string& parameter);
    static void playVideo(const std::string& videoFile, ActionCallback callback, const std::string& text,
                          const engine::Rect& first, const engine::Rect& second);
    static std::string getLocalizedString(const std::string& key);
    static std::string getAppVersion();

    // ---- start and device answers -------------------------------------------------------
    static void start();
    static bool isFirstRunAfterInstall();
    static bool isInstallRun();
    static std::string getPlatformStoreName();
    static std::string getDeviceType();
    static bool isSmallScreen();
    static std::string getFullPackageName(const std::string& packageId);

    // ---- time, random numbers and throttling --------------------------------------------
    static int64_t millisecond();
    static void randomize();
    static int randomInt(int n);
    static bool canClick(const std::string& name, int64_t intervalMs);

    // ---- texts ---------------------------------------------------------------------------
    static bool equals(const std::string& a, const std::string& b);
    static bool startWith(const std::string& text, const std::string& prefix);
    static bool endWith(const std::string& text, const std::string& suffix);
    static bool replace(std::string& text, const std::string& from, const std::string& to);
    static void replaceAll(std::string& text, const std::string& from, const std::string& to);
    static std::vector<std::string> split(const std::string& text, const std::string& separator);
    static std::string stringAddInt(const std::string& text, int number, int width);
    static engine::Color3B parseColorString(const std::string& text);
    // A text from outside made safe for one log line: control characters and backslashes escaped.
    static std::string printableForLog(const std::string& text);

    // ---- files and folders --------------------------------------------------------------
    static bool fileExists(const std::string& file);
    static std::string getWritableFolderPath(const std::string& subFolder = "");
    static std::string getTemporaryFolderPath();
    static std::string getFilePath(const std::string& path);
    static std::string getFileName(const std::string& path);
    static std::string removeFileSuffix(const std::string& path, const std::string& suffix);
    static std::string addFileSuffix(const std::string& path, const std::string& suffix, const std::string& extra = "");
    static std::string addFileSuffix(const std::string& path, const std::string& suffix, int extra);
    static std::vector<std::string> createFileList(const std::string& prefix, int count, int firstNumber, int width);
    static void deleteFileList(std::vector<std::string>& list) { list.clear(); }
    static bool copyFile(const std::string& from, const std::string& to);
    static bool deleteFile(const std::string& path);

    // ---- geometry --------------------------------------------------------------------------
    static float radianToDegree(float radians) { return radians * 57.29578f; }
    static float twoPointRadianNormal(const engine::Vec2& first, const engine::Vec2& second);
    static float subDegree(float a, float b);

    // ---- sound layer over the engine's audio ------------------------------------------
    // Registers the file under its effect key (file name without folder and extension).
    static void addEffect(const std::string& file);
    static int playEffect(const std::string& effectKey, bool loop = false, float volume = 1.0f);
    static void stopEffect(int id);
    // Every instance but the background music.
    static void stopAllEffect();
    static bool isEffectPlayingOrPaused(int id);
    static void stopAllEffectExcept(const std::vector<int>& keepIds);
    static void clearAllEffectExcept(const std::vector<std::string>& keepFiles);
    static std::vector<std::string> getEffectKeys();
    static int playBackgroundMusic(const std::string& file, float volume = 1.0f);
    static void stopBackgroundMusic();
    static int getBackgroundMusicId();
    static bool getIsBGMusicMute();
    static void setIsBGMusicMute(bool mute);
    static bool getIsEffectMute();
    static void setIsEffectMute(bool mute);
    // Silence and restore all sound for a device-side overlay.
    static void pauseGameSound();
    static void resumeGameSound();
    // Pause and resume every instance (the app leaves and returns).
    static void pauseSound3x();
    static void resumeSound();

    // ---- delayed calls -----------------------------------------------------------------
    static void delayExecute(float seconds, std::function<void()> task);
    // The shared timer: the target of delayed tasks; made by start() or on first use.
    static TGUtilsTimer* getSharedTimer();

    // ---- screenshots -----------------------------------------------------------------------
    // Renders the node into a new picture that becomes the last screenshot (a zero-width
    // rectangle: the visible screen); with `deviceResolution` at the device's pixel size.
    static engine::Texture* captureScreen(engine::Node* node, const engine::Rect& rect, bool deviceResolution);
    static engine::Texture* captureScreen(engine::Node* node, bool deviceResolution)
    {
        return captureScreen(node, engine::Rect(), deviceResolution);
    }
    static engine::Texture* captureScreenFromFile(const std::string& file);
    static engine::Texture* getLastScreenShotTexture();
    static const engine::Image* getLastScreenShotImage();
    static void releaseLastScreenShot();
    static bool saveLastScreenShot(const std::string& path, bool jpeg, bool alpha);
    // Into the temporary folder as "screenshot.jpg" / ".png"; its path, "" on failure.
    static std::string saveLastScreenShot(bool jpeg, bool alpha);
    // Into the device album; the saved file's full path, "" on failure.
    static std::string saveLastScreenShotToSystemAlbum(const std::string& name, bool jpeg, bool alpha);
    // While a capture draws: other widgets may test this and the node's former position.
    static bool isCapturing();
    static engine::Vec2 getCaptureOffset();

    // ---- nodes -----------------------------------------------------------------------------
    static engine::Rect calculateAABBInWorld(const engine::Node* node);
    static engine::Vec2 getNodeToWorldScale(const engine::Node* node);
    static float getNodeToWorldRotation(const engine::Node* node);
    static engine::Vec2 getNodeToWorldRotationXY(const engine::Node* node);
    static bool isVisibleInParent(const engine::Node* node);
    static engine::Node* findChildByTag(engine::Node* node, int tag);
    static void clearCcpArray(std::vector<engine::Vec2*>& points);
    static void releaseCcpArray(std::vector<engine::Vec2*>* points);
    // The particle system of the file, added to the parent at the z-order under the file's name:
    // at the position, or with `centre` at the parent's centre (a toolkit node's content
    // rectangle, otherwise half its content size). Null when the file cannot be loaded.
    static engine::ParticleSystem* playParticle(const std::string& file, engine::Node* parent, int zOrder,
                                                bool autoRemove, bool centre,
                                                const engine::Vec2& position = engine::Vec2(), float scale = 1.0f,
                                                float rotation = 0.0f);

    // ---- design units <-> device pixels (alignment 0 left/bottom, 1 none, 2 right/top) -----
    static float design2RuntimeX(float x, int alignment = 0);
    static float design2RuntimeY(float y, int alignment = 0);
    static float design2RuntimeW(float w);
    static float design2RuntimeH(float h);
    static float runtime2DesignW(float w);
    static float runtime2DesignH(float h);

    // ---- process-wide state (the click times and caches; for tests) -----------------------
    static void resetForTests();

private:
    friend class TGUtilsTimer;
    // Forgets the cached device type and store name.
    static void resetBridgeCaches();
};
