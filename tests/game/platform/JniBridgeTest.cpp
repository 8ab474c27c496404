// The JNI transport against a real JVM: a stand-in device class records what the game sends and
// answers through the game's native methods.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <jni.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "game/platform/JniBridgeTransport.h"
#include "game/platform/TGUtils.h"

namespace {

// Both are filled in by JvmEnvironment::SetUp before the first test runs. A JNIEnv belongs to the
// thread it was obtained on, so the helpers and tests that use g_env must stay on the thread that
// created the VM.
JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;

// Creates one JVM for the whole run, because a process cannot reliably create a second one. There
// is no TearDown, so the VM and the installed transport stay up between tests.
class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The options keep a raw pointer into this string, so it must stay alive until
        // JNI_CreateJavaVM returns.
        std::string classPath = std::string("-Djava.class.path=") + DEVICE_CLASS_PATH;
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&g_env), &args), JNI_OK);
        // Needs the g_env that creating the VM has just filled in. The natives are bound before
        // the transport goes in, so the device class can answer from the first request on.
        ASSERT_TRUE(JniBridgeTransport::registerNatives(g_env));
        BridgeTransport::install(std::make_unique<JniBridgeTransport>(g_vm));
    }
};

// Runs during static initialisation, so the environment is registered before the tests start.
// GoogleTest takes ownership of the pointer and deletes it.
const auto* const g_jvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// Each call makes a new local reference. The tests call from native code with no Java frame to
// return to, so the references would pile up, and the callers delete them.
jclass deviceClass() { return g_env->FindClass("tg/utils/TGUtils"); }

// Everything the device class received since the last call, one request per line.
std::string takeReceived()
{
    const jclass cls = deviceClass();
    const jmethodID take = g_env->GetStaticMethodID(cls, "takeReceived", "()Ljava/lang/String;");
    auto* text = static_cast<jstring>(g_env->CallStaticObjectMethod(cls, take));
    std::string out = JniBridgeTransport::toUtf8(g_env, text);
    g_env->DeleteLocalRef(text);
    g_env->DeleteLocalRef(cls);
    return out;
}

// The device side answering, through the native method "cppcallback".
void deviceAnswers(int code, const std::string& text, int id)
{
    const jclass cls = deviceClass();
    const jmethodID answer = g_env->GetStaticMethodID(cls, "answer", "(ILjava/lang/String;I)V");
    jstring jtext = JniBridgeTransport::newJavaString(g_env, text);
    // The arguments follow the signature (ILjava/lang/String;I)V: code, text, action id. A Java
    // exception would stay pending and make most further JNI calls invalid, hence the check
    // straight after.
    g_env->CallStaticVoidMethod(cls, answer, jint(code), jtext, jint(id));
    ASSERT_FALSE(g_env->ExceptionCheck());
    g_env->DeleteLocalRef(jtext);
    g_env->DeleteLocalRef(cls);
}

// Ticks the scheduler alone, 1/60 s a step, so delays pass in engine time without real waiting.
void frames(int n)
{
    for (int i = 0; i < n; ++i)
        engine::Director::getInstance().getScheduler()->update(1.0f / 60.0f);
}

// The JVM can find a native by its exported name: Java_, then the package and class with dots
// turned into underscores, then the method. The other tests bind through registerNatives and would
// not notice a lost export, so the symbols are looked up directly.
TEST(JniBridge, NativeMethodsAreExportedUnderTheNamingRule)
{
    EXPECT_NE(dlsym(RTLD_DEFAULT, "Java_tg_utils_TGUtils_cppcallback"), nullptr);
    EXPECT_NE(dlsym(RTLD_DEFAULT, "Java_tg_utils_TGUtils_javaActionRetString"), nullptr);
}

TEST(JniBridge, OutgoingActionsReachTheDeviceClass)
{
    // Drops whatever was recorded earlier, so the comparison below sees just this test's requests.
    takeReceived();
    TGUtils::openURL("https://example.org/a?b=c&d");
    TGUtils::sendEMail("kids@example.org", "Snow ❄ day", "Hi", "/tmp/p.png");
    TGUtils::showMessage("", "Saved!");
    TGUtils::sharePhoto("/tmp/p.png", "look", "fb");
    const std::string version = TGUtils::callaction_retstr(18, "");
    TGUtils::showMessage3Button(0, "Share", "Send it?", "No", "Yes", "", [](int, const std::string&) {});
    TGUtils::umengEvent1("level", "3");
    TGUtils::callaction_void(50, "Come back!|3600.000000|1|sound:notifi.mp3");

    // One line per request: kind, id, the value for callbacks, then the text. An empty text leaves
    // the space after "ret 18", and an empty message title leaves no leading "|".
    EXPECT_EQ(version, "answer-18:");
    EXPECT_EQ(takeReceived(), "void 1 https://example.org/a?b=c&d\n"
                              "void 2 kids@example.org|Snow ❄ day|Hi|/tmp/p.png\n"
                              "callback 7 -1 Saved!\n"
                              "void 8 fb|/tmp/p.png|look\n"
                              "ret 18 \n"
                              "callback 27 0 Share|Send it?|No|Yes\n"
                              "void 43 level,3\n"
                              "void 50 Come back!|3600.000000|1|sound:notifi.mp3");
}

TEST(JniBridge, IncomingActionsComeBackThroughTheNativeMethods)
{
    auto* dispatcher = engine::Director::getInstance().getEventDispatcher();
    std::vector<std::string> events;
    dispatcher->addCustomEventListener("kvMoreGameEvent", [&](engine::EventCustom* e) {
        events.push_back(static_cast<const char*>(e->getUserData()));
    });
    dispatcher->addCustomEventListener("share", [&](engine::EventCustom* e) {
        events.push_back(std::string("share:") + static_cast<const char*>(e->getUserData()));
    });

    // The text is split at the comma: "share" names the event and "facebook" is its data. No frame
    // runs before the check, so the event must go out during the call.
    deviceAnswers(0, "share,facebook", 56);
    EXPECT_EQ(events, (std::vector<std::string>{"share:facebook"}));

    // Five frames make about 0.083 s, too early for the delayed "close"; the sixth reaches 0.1 s.
    deviceAnswers(0, "", 69);
    frames(5);
    EXPECT_EQ(events.size(), 1u);
    frames(1); // 0.1 s on the engine clock
    EXPECT_EQ(events.back(), "close");

    std::string heard;
    TGUtils::showMessage3Button(0, "t", "x", "a", "b", "", [&](int code, const std::string& text) {
        heard = std::to_string(code) + ":" + text;
    });
    // The answer is delivered on the next frame, not inside the call. The snowflake takes three
    // bytes in UTF-8, so this also checks the text conversion from Java back to C++.
    deviceAnswers(3, "2 ❄", 27);
    frames(1);
    EXPECT_EQ(heard, "3:2 ❄");

    // 94 silences every instance, 95 brings them back.
    namespace fs = std::filesystem;
    const fs::path wav = fs::temp_directory_path() / ("jni-tone-" + std::to_string(::getpid()) + ".wav");
    {
        // The inner scope closes the stream, so the whole file is on disk before play2d opens it.
        std::ofstream out(wav, std::ios::binary);
        // 4410 samples at 44100 Hz are 0.1 s; as 16-bit mono they take 8820 bytes, which makes the
        // RIFF size 36 + 8820 = 8856. The numbers are written as they lie in memory, which fits
        // the format on little-endian hosts.
        const uint32_t rate = 44100, samples = 4410, dataBytes = samples * 2;
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4); u32(36 + dataBytes); out.write("WAVEfmt ", 8); u32(16); u16(1); u16(1);
        u32(rate); u32(rate * 2); u16(2); u16(16); out.write("data", 4); u32(dataBytes);
        for (uint32_t i = 0; i < samples; ++i) u16(uint16_t(i % 100 * 100));
    }
    const int id = engine::Audio::getInstance().play2d(wav.string(), true, 1.0f);
    ASSERT_NE(id, -1);
    deviceAnswers(0, "", 94);
    EXPECT_EQ(engine::Audio::getInstance().getVolume(id), 0.0f);
    deviceAnswers(0, "", 95);
    EXPECT_EQ(engine::Audio::getInstance().getVolume(id), 1.0f);
    engine::Audio::getInstance().stop(id);
    fs::remove(wav);

    // 16 ends the game.
    engine::Director::getInstance().runWithScene(engine::Scene::create());
    // Without a running scene beforehand, the null check below would pass even if 16 did nothing.
    ASSERT_NE(engine::Director::getInstance().getRunningScene(), nullptr);
    deviceAnswers(0, "", 16);
    EXPECT_EQ(engine::Director::getInstance().getRunningScene(), nullptr);

    // The listeners hold references to the local events vector, so they must go before it does.
    dispatcher->removeCustomEventListeners("kvMoreGameEvent");
    dispatcher->removeCustomEventListeners("share");
}

TEST(JniBridge, DeviceQueriesOfTheGameAnswerEmpty)
{
    const jclass cls = deviceClass();
    const jmethodID ask = g_env->GetStaticMethodID(cls, "ask", "(I)Ljava/lang/String;");
    auto* answer = static_cast<jstring>(g_env->CallStaticObjectMethod(cls, ask, jint(12)));
    EXPECT_EQ(JniBridgeTransport::toUtf8(g_env, answer), "");
    g_env->DeleteLocalRef(answer);
    g_env->DeleteLocalRef(cls);
}

} // namespace
