#pragma once
// The bridge over JNI: static methods of the device class "tg/utils/TGUtils" carry the game's
// requests, and its two native methods carry the answers back into the game.

#include <jni.h>

#include "game/platform/BridgeTransport.h"

class JniBridgeTransport final : public BridgeTransport {
public:
    static constexpr const char* kDeviceClass = "tg/utils/TGUtils";

    explicit JniBridgeTransport(JavaVM* vm);

    void actionVoid(int actionId, const std::string& text) override;
    void actionVoidCallback(int actionId, int value, const std::string& text) override;
    std::string actionRetString(int actionId, const std::string& text) override;

    // Binds the two native methods explicitly (the exported names serve a loaded library;
    // a host that embeds the VM binds them this way). False when the class is missing.
    static bool registerNatives(JNIEnv* env);

    // UTF-8 text <-> Java strings, through byte arrays so that text outside the BMP survives.
    static jstring newJavaString(JNIEnv* env, const std::string& text);
    static std::string toUtf8(JNIEnv* env, jstring text);

private:
    JNIEnv* environment() const;

    JavaVM* _vm;
};

extern "C" {
JNIEXPORT void JNICALL Java_tg_utils_TGUtils_cppcallback(JNIEnv* env, jclass, jint code, jstring text, jint actionId);
JNIEXPORT jstring JNICALL Java_tg_utils_TGUtils_javaActionRetString(JNIEnv* env, jclass, jint actionId);
}
