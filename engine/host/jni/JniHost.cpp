/*
 * Reaches static Java methods from C++ through JNI and lets Java report finished ads back. Each
 * call gets the environment of the current thread, looks up the class and the method afresh,
 * converts the arguments and releases the local references it made. The reflection helpers list a
 * class's methods, which serves has and the binding of native setRewarded methods. Both native
 * entries end in reportRewardFromHost, which only queues on the installed bridge.
 */
#include "engine/host/jni/JniHost.h"

#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr jint kStatic = 0x0008;  // java.lang.reflect.Modifier
constexpr jint kNative = 0x0100;

// UTF-8 to UTF-16 for NewString: the VM's own NewStringUTF takes modified UTF-8, which has no
// four-byte sequences, so characters beyond the BMP must arrive as surrogate pairs. Bytes that
// are not UTF-8 become U+FFFD rather than reaching the VM.
std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    while (i < text.size()) {
        unsigned char c = byte(i);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // a value that cannot start a sequence.
        size_t length = c < 0x80           ? 1
                        : (c >> 5) == 0x6  ? 2
                        : (c >> 4) == 0xE  ? 3
                        : (c >> 3) == 0x1E ? 4
                                           : 0;
        char32_t code = length == 1   ? c
                        : length == 2 ? c & 0x1F
                        : length == 3 ? c & 0x0F
                                      : c & 0x07;
        // A sequence cut off by the end of the text fails here, and the loop below then reads no
        // byte past the end.
        bool valid = length > 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            valid = (byte(i + k) & 0xC0) == 0x80;
            code = (code << 6) | (byte(i + k) & 0x3F);
        }
        // The smallest code each length may carry, indexed by length. It rejects overlong forms:
        // the bytes C0 80 decode to 0, below the 0x80 a two-byte sequence needs.
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && code >= kSmallest[length] && code <= 0x10FFFF &&
                !(code >= 0xD800 && code <= 0xDFFF);
        if (!valid) {
            out += u'\uFFFD';
            // Moves on by one byte only, so a valid character right after a bad byte is still
            // found. The cut-off sequence E2 82 therefore gives two replacement characters.
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            // Splits the 20 bits left after the subtraction: U+1F600 leaves 0xF600, whose upper
            // ten bits are 0x3D and lower ten 0x200, giving the pair D83D DE00.
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
        i += length;
    }
    return out;
}

// Clears a pending Java exception; true when there was one. Every call that can throw is
// followed by this before the next JNI call.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

std::string javaString(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (clearException(env) || !chars) return {};
    // Copied before the release, after which chars may no longer be read.
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

// The name a reflected object (a Class or a Method) gives by its getName().
std::string nameOf(JNIEnv* env, jobject object) {
    jclass type = env->GetObjectClass(object);
    jmethodID getName = env->GetMethodID(type, "getName", "()Ljava/lang/String;");
    // The method ID stays usable without this reference, because object itself keeps its class
    // loaded.
    env->DeleteLocalRef(type);
    if (clearException(env) || !getName) return {};
    auto name = static_cast<jstring>(env->CallObjectMethod(object, getName));
    if (clearException(env)) return {};
    std::string out = javaString(env, name);
    env->DeleteLocalRef(name);
    return out;
}

// The object a no-argument method of `object` returns (a local reference, or null).
jobject callGetter(JNIEnv* env, jobject object, const char* method, const char* signature) {
    jclass type = env->GetObjectClass(object);
    jmethodID id = env->GetMethodID(type, method, signature);
    env->DeleteLocalRef(type);
    if (clearException(env) || !id) return nullptr;
    jobject result = env->CallObjectMethod(object, id);
    if (clearException(env)) return nullptr;
    return result;
}

// The JNI descriptor of a java.lang.Class: "I", "[I", "Ljava/lang/String;".
std::string descriptorOf(JNIEnv* env, jobject type) {
    std::string name = nameOf(env, type);
    // Class.getName() separates packages with dots, while JNI descriptors use slashes.
    for (char& c : name) {
        if (c == '.') c = '/';
    }
    static const std::pair<const char*, const char*> kPrimitives[] = {
        {"int", "I"},  {"boolean", "Z"}, {"byte", "B"},   {"char", "C"}, {"short", "S"},
        {"long", "J"}, {"float", "F"},   {"double", "D"}, {"void", "V"},
    };
    for (const auto& [java, code] : kPrimitives) {
        if (name == java) return code;
    }
    // getName() already returns arrays in descriptor form: "[Ljava.lang.String;" is complete once
    // its dots are slashes, and "[I" needs no change.
    if (!name.empty() && name[0] == '[') return name;
    return "L" + name + ";";
}

std::string returnDescriptor(JNIEnv* env, jobject method) {
    jobject type = callGetter(env, method, "getReturnType", "()Ljava/lang/Class;");
    if (!type) return {};
    std::string out = descriptorOf(env, type);
    env->DeleteLocalRef(type);
    return out;
}

// Builds the descriptor from reflection, parameters first and the return type last: a void method
// taking an int and a String gives "(ILjava/lang/String;)V".
std::string signatureOf(JNIEnv* env, jobject method) {
    auto types = static_cast<jobjectArray>(
        callGetter(env, method, "getParameterTypes", "()[Ljava/lang/Class;"));
    if (!types) return {};
    std::string signature = "(";
    jsize count = env->GetArrayLength(types);
    for (jsize i = 0; i < count; ++i) {
        jobject type = env->GetObjectArrayElement(types, i);
        if (clearException(env)) break;
        signature += descriptorOf(env, type);
        env->DeleteLocalRef(type);
    }
    env->DeleteLocalRef(types);
    return signature + ")" + returnDescriptor(env, method);
}

// Gives 0 on failure, which has neither the static nor the native bit, so the callers pass over
// such a method.
jint modifiersOf(JNIEnv* env, jobject method) {
    jclass type = env->GetObjectClass(method);
    jmethodID id = env->GetMethodID(type, "getModifiers", "()I");
    env->DeleteLocalRef(type);
    if (clearException(env) || !id) return 0;
    jint modifiers = env->CallIntMethod(method, id);
    return clearException(env) ? 0 : modifiers;
}

// Walks the methods of `cls` (the public ones with `publicOnly`, else those it declares),
// calling `visit(method, name, modifiers)` until it returns true.
template <typename Visit>
bool anyMethod(JNIEnv* env, jclass cls, bool publicOnly, Visit visit) {
    auto methods = static_cast<jobjectArray>(
        callGetter(env, cls, publicOnly ? "getMethods" : "getDeclaredMethods",
                   "()[Ljava/lang/reflect/Method;"));
    if (!methods) return false;
    jsize count = env->GetArrayLength(methods);
    bool found = false;
    for (jsize i = 0; i < count && !found; ++i) {
        jobject method = env->GetObjectArrayElement(methods, i);
        if (clearException(env)) break;
        found = visit(method, nameOf(env, method), modifiersOf(env, method));
        // Dropped on every round, so that a class with many methods does not fill the local
        // reference table. The visitor must not keep the reference.
        env->DeleteLocalRef(method);
    }
    env->DeleteLocalRef(methods);
    return found;
}

void JNICALL nativeSetRewarded(JNIEnv*, jclass) {
    reportRewardFromHost();
}

}  // namespace

void reportRewardFromHost() {
    // Uses installed() rather than instance(), which would hand out the fallback bridge and let
    // the report queue up there.
    HostBridge* bridge = HostBridge::installed();
    if (!bridge) {
        log(LogLevel::Warn, "engine", "a finished ad was reported with no engine running");
        return;
    }
    bridge->reportRewarded();
}

// Trailing slashes are dropped so that classPath puts exactly one between package and class:
// "a/b/" and "Ads" give "a/b/Ads".
JniHost::JniHost(JavaVM* vm, std::string packagePath) : vm_(vm), package_(std::move(packagePath)) {
    while (!package_.empty() && package_.back() == '/') package_.pop_back();
}

std::string JniHost::classPath(std::string_view className) const {
    return package_.empty() ? std::string(className) : package_ + "/" + std::string(className);
}

// The return type is fixed as void and takes part in the lookup, so a Java method of the same name
// that returns a value is not found.
std::string JniHost::signatureFor(std::span<const HostArg> args) {
    std::string signature = "(";
    for (const HostArg& arg : args)
        signature += std::holds_alternative<int>(arg) ? "I" : "Ljava/lang/String;";
    return signature + ")V";
}

// A JNIEnv belongs to one thread, so it is asked for on each use and not stored. A detached thread
// is attached here, and null means that no call can be made.
JNIEnv* JniHost::env() {
    if (!vm_) return nullptr;
    JNIEnv* env = nullptr;
    jint state = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_EDETACHED) {
        // The frame thread stays attached from its first host call on.
        if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
            env = nullptr;
    } else if (state != JNI_OK) {
        env = nullptr;
    }
    if (!env) logOnce(LogLevel::Error, "engine", "jni-env", "no Java environment for host calls");
    return env;
}

// Compares the name, the static flag and the return type but not the parameters, so call can still
// return false after a true here when no overload fits its arguments.
bool JniHost::has(std::string_view className, std::string_view method) {
    JNIEnv* e = env();
    if (!e) return false;
    jclass cls = e->FindClass(classPath(className).c_str());
    if (clearException(e) || !cls) return false;
    bool found =
        anyMethod(e, cls, true, [&](jobject reflected, const std::string& name, jint mods) {
            return name == method && (mods & kStatic) && returnDescriptor(e, reflected) == "V";
        });
    e->DeleteLocalRef(cls);
    return found;
}

bool JniHost::call(std::string_view className, std::string_view method,
                   std::span<const HostArg> args) {
    JNIEnv* e = env();
    if (!e) return false;
    jclass cls = e->FindClass(classPath(className).c_str());
    if (clearException(e) || !cls) return false;
    jmethodID id =
        e->GetStaticMethodID(cls, std::string(method).c_str(), signatureFor(args).c_str());
    // A missing method shows up as a pending NoSuchMethodError; clearing it turns the miss into a
    // plain false.
    if (clearException(e) || !id) {
        e->DeleteLocalRef(cls);
        return false;
    }
    // One slot per argument, in the order of the signature: ints fill the i member and strings the
    // l member.
    std::vector<jvalue> values(args.size());
    std::vector<jstring> strings;
    bool ready = true;
    for (size_t i = 0; i < args.size() && ready; ++i) {
        if (const int* number = std::get_if<int>(&args[i])) {
            values[i].i = *number;
            continue;
        }
        std::u16string text = toUtf16(std::get<std::string>(args[i]));
        // The length is passed explicitly, so a zero character inside the text does not end it.
        jstring s = e->NewString(reinterpret_cast<const jchar*>(text.data()),
                                 static_cast<jsize>(text.size()));
        // A string that cannot be created ends the loop, and the Java method is then not called at
        // all; the strings made so far are still released below.
        ready = !clearException(e) && s != nullptr;
        if (s) strings.push_back(s);
        values[i].l = s;
    }
    if (ready) {
        e->CallStaticVoidMethodA(cls, id, values.data());
        // An exception is logged and cleared, but the result stays true because the method was
        // found and invoked.
        if (clearException(e)) {
            logf(LogLevel::Warn, "engine", "host method %s.%.*s threw an exception",
                 classPath(className).c_str(), int(method.size()), method.data());
        }
    }
    // The references this call made: the strings first, then the class.
    for (jstring s : strings) e->DeleteLocalRef(s);
    e->DeleteLocalRef(cls);
    return ready;
}

bool JniHost::registerRewardEntry(std::string_view className) {
    JNIEnv* e = env();
    if (!e) return false;
    int registered = 0;
    jclass cls = e->FindClass(classPath(className).c_str());
    if (!clearException(e) && cls) {
        // Looks at the declared methods, which include non-public ones and leave out inherited
        // ones, as the binding is made on this very class.
        anyMethod(e, cls, false, [&](jobject reflected, const std::string& name, jint mods) {
            if (name != "setRewarded" || !(mods & kNative)) return false;
            // This string has to outlive the RegisterNatives call, since entry only points into
            // it.
            std::string signature = signatureOf(e, reflected);
            JNINativeMethod entry{const_cast<char*>("setRewarded"), signature.data(),
                                  reinterpret_cast<void*>(&nativeSetRewarded)};
            if (e->RegisterNatives(cls, &entry, 1) == JNI_OK) ++registered;
            // A failed registration can leave an exception pending, which would spoil the
            // reflection calls for the next method.
            clearException(e);
            return false;  // every overload
        });
        e->DeleteLocalRef(cls);
    }
    // A missing class, a missing method and a failed binding all end up here with the count at 0.
    if (registered == 0) {
        logf(LogLevel::Warn, "engine", "host class %s has no native setRewarded",
             classPath(className).c_str());
    }
    return registered > 0;
}

}  // namespace engine

// The entry the VM finds by name when the host loads the library; the parameters the host
// declares are not read.
extern "C" JNIEXPORT void JNICALL PLAYSHELF_SET_REWARDED_ENTRY(JNIEnv*, jclass) {
    engine::reportRewardFromHost();
}
