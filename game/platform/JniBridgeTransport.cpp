/*
 * Turns each numbered action into a call of a static Java method on the device class, and passes
 * the device's native callbacks on to TGUtils. An outgoing call finds the thread's environment,
 * the class and the method, converts the text, makes the call and clears what it threw. If the
 * environment, class or method cannot be found, void actions return without calling and the text
 * action answers "". Text crosses in both directions through newJavaString() and toUtf8(), which
 * the callbacks use as well.
 */
#include "game/platform/JniBridgeTransport.h"

#include "game/platform/TGUtils.h"

namespace {

// Local references of one call, released on every path out.
class LocalRef {
public:
    // Takes ownership of the reference; null is allowed, so the result of a failed JNI call can be
    // wrapped before it is tested.
    LocalRef(JNIEnv* env, jobject object) : _env(env), _object(object) {}
    ~LocalRef()
    {
        if (_object)
            _env->DeleteLocalRef(_object);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    jobject get() const { return _object; }
    explicit operator bool() const { return _object != nullptr; }

private:
    JNIEnv* _env;
    jobject _object;
};

// A missing class or method leaves a pending exception; the bridge treats it as "no device".
bool clearException(JNIEnv* env)
{
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    return true;
}

jmethodID findStatic(JNIEnv* env, jclass cls, const char* name, const char* signature)
{
    // A missing method raises NoSuchMethodError, and most JNI calls are forbidden while an
    // exception is pending, so it is cleared before the caller goes on.
    const jmethodID method = env->GetStaticMethodID(cls, name, signature);
    if (clearException(env))
        return nullptr;
    return method;
}

} // namespace

JniBridgeTransport::JniBridgeTransport(JavaVM* vm) : _vm(vm) {}

// Looked up for each call instead of stored, because a JNIEnv is valid only on its own thread.
JNIEnv* JniBridgeTransport::environment() const
{
    JNIEnv* env = nullptr;
    if (_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK)
        return env;
    // GetEnv fails on a thread the VM does not know yet; attaching gives that thread an
    // environment.
    if (_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK)
        return env;
    return nullptr;
}

jstring JniBridgeTransport::newJavaString(JNIEnv* env, const std::string& text)
{
    // The length counts UTF-8 bytes, not characters: "é" needs 2.
    LocalRef bytes(env, env->NewByteArray(jsize(text.size())));
    if (!bytes)
        return nullptr;
    env->SetByteArrayRegion(static_cast<jbyteArray>(bytes.get()), 0, jsize(text.size()),
                            reinterpret_cast<const jbyte*>(text.data()));
    // The String(byte[], String) constructor does the decoding; NewStringUTF expects modified
    // UTF-8, where a character outside the BMP is two three-byte surrogates instead of four bytes.
    // The charset name is plain ASCII, so it can go that way.
    LocalRef stringClass(env, env->FindClass("java/lang/String"));
    LocalRef charset(env, env->NewStringUTF("UTF-8"));
    const jmethodID init = env->GetMethodID(static_cast<jclass>(stringClass.get()), "<init>", "([BLjava/lang/String;)V");
    const jobject result = env->NewObject(static_cast<jclass>(stringClass.get()), init, bytes.get(), charset.get());
    clearException(env);
    // Returned as a bare local reference that the caller owns: the actions wrap it in a LocalRef,
    // the native method hands it to the VM.
    return static_cast<jstring>(result);
}

std::string JniBridgeTransport::toUtf8(JNIEnv* env, jstring text)
{
    // A null Java string becomes "", so a null answer and an empty one look the same to the game.
    if (!text)
        return "";
    LocalRef stringClass(env, env->FindClass("java/lang/String"));
    LocalRef charset(env, env->NewStringUTF("UTF-8"));
    const jmethodID getBytes = env->GetMethodID(static_cast<jclass>(stringClass.get()), "getBytes", "(Ljava/lang/String;)[B");
    LocalRef bytes(env, env->CallObjectMethod(text, getBytes, charset.get()));
    if (clearException(env) || !bytes)
        return "";
    const auto array = static_cast<jbyteArray>(bytes.get());
    // Sized from the array, so the copy fits exactly and zero bytes inside the text are kept.
    std::string out(size_t(env->GetArrayLength(array)), '\0');
    env->GetByteArrayRegion(array, 0, jsize(out.size()), reinterpret_cast<jbyte*>(out.data()));
    return out;
}

void JniBridgeTransport::actionVoid(int actionId, const std::string& text)
{
    JNIEnv* env = environment();
    if (!env)
        return;
    LocalRef cls(env, env->FindClass(kDeviceClass));
    if (clearException(env) || !cls)
        return;
    // The signature must match the Java declaration exactly: an int and a String in, nothing out.
    const jmethodID method = findStatic(env, static_cast<jclass>(cls.get()), "cpp_actionvoid", "(ILjava/lang/String;)V");
    if (!method)
        return;
    LocalRef argument(env, newJavaString(env, text));
    env->CallStaticVoidMethod(static_cast<jclass>(cls.get()), method, jint(actionId), argument.get());
    // An exception thrown by the device method ends here and does not reach the game.
    clearException(env);
}

void JniBridgeTransport::actionVoidCallback(int actionId, int value, const std::string& text)
{
    JNIEnv* env = environment();
    if (!env)
        return;
    LocalRef cls(env, env->FindClass(kDeviceClass));
    if (clearException(env) || !cls)
        return;
    // Two ints come before the text, the action id first and then the value; the call below must
    // pass them in that order.
    const jmethodID method =
        findStatic(env, static_cast<jclass>(cls.get()), "cpp_actionvoid_callback", "(IILjava/lang/String;)V");
    if (!method)
        return;
    LocalRef argument(env, newJavaString(env, text));
    env->CallStaticVoidMethod(static_cast<jclass>(cls.get()), method, jint(actionId), jint(value), argument.get());
    clearException(env);
}

std::string JniBridgeTransport::actionRetString(int actionId, const std::string& text)
{
    JNIEnv* env = environment();
    if (!env)
        return "";
    LocalRef cls(env, env->FindClass(kDeviceClass));
    if (clearException(env) || !cls)
        return "";
    const jmethodID method = findStatic(env, static_cast<jclass>(cls.get()), "cpp_action_retstring",
                                        "(ILjava/lang/String;)Ljava/lang/String;");
    if (!method)
        return "";
    LocalRef argument(env, newJavaString(env, text));
    LocalRef answer(env, env->CallStaticObjectMethod(static_cast<jclass>(cls.get()), method, jint(actionId), argument.get()));
    // Tested before the conversion, since toUtf8() makes JNI calls of its own and must not start
    // with an exception pending.
    if (clearException(env))
        return "";
    return toUtf8(env, static_cast<jstring>(answer.get()));
}

bool JniBridgeTransport::registerNatives(JNIEnv* env)
{
    LocalRef cls(env, env->FindClass(kDeviceClass));
    if (clearException(env) || !cls)
        return false;
    // Each signature mirrors the C function's parameters after the environment and class:
    // "(ILjava/lang/String;I)V" is code, text, action id.
    const JNINativeMethod methods[] = {
        {const_cast<char*>("cppcallback"), const_cast<char*>("(ILjava/lang/String;I)V"),
         reinterpret_cast<void*>(&Java_tg_utils_TGUtils_cppcallback)},
        {const_cast<char*>("javaActionRetString"), const_cast<char*>("(I)Ljava/lang/String;"),
         reinterpret_cast<void*>(&Java_tg_utils_TGUtils_javaActionRetString)},
    };
    // The 2 is the length of the table above and must grow with it. Registration also fails when
    // the class declares no matching native method.
    const bool ok = env->RegisterNatives(static_cast<jclass>(cls.get()), methods, 2) == JNI_OK;
    clearException(env);
    return ok;
}

extern "C" {

JNIEXPORT void JNICALL Java_tg_utils_TGUtils_cppcallback(JNIEnv* env, jclass, jint code, jstring text, jint actionId)
{
    // The text is copied into a std::string before the game sees it, so the callback may keep it
    // after the Java reference has expired.
    TGUtils::cppcallback(int(code), JniBridgeTransport::toUtf8(env, text), int(actionId));
}

JNIEXPORT jstring JNICALL Java_tg_utils_TGUtils_javaActionRetString(JNIEnv* env, jclass, jint actionId)
{
    return JniBridgeTransport::newJavaString(env, TGUtils::javaActionRetString(int(actionId)));
}

} // extern "C"
