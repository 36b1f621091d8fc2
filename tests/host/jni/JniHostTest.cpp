// The JNI host against a real Java VM started in this process, with host classes written and
// compiled by the test: one with every method, one that lacks some. The VM runs with
// -Xcheck:jni, which reports leaked local references and calls made with an exception pending.

#include "engine/host/jni/JniHost.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::HostArg;
using engine::HostBridge;
using engine::JniHost;

// JNI writes packages with slashes. The name must match the package line of both Java sources and
// the source folder made in compileInto.
constexpr const char* kPackage = "playshelf/testhost";

// The static fields keep their values as long as the VM lives, across tests, so a test must
// compare with a value it read before or set itself. The native setRewarded has no Java body, so
// it must be bound before showRewarded is called.
const char* kAdManage = R"(package playshelf.testhost;
public class AdManage {
    public static int inters = 0;
    public static int rewardedAsked = 0;
    public static String lastUrl = null;
    public static void showInters() { inters++; }
    public static void showBanner() {}
    // This host finishes the ad at once, inside the request.
    public static void showRewarded() { rewardedAsked++; setRewarded(7, "unused"); }
    public static void openURL(String url) { lastUrl = url; }
    public static void fail() { throw new IllegalStateException("host failure"); }
    public static native void setRewarded(int code, String unused);
}
)";

// The host activity of a host that has no store review and whose leaderboard call is not
// static: both must be skipped.
const char* kHostActivity = R"(package playshelf.testhost;
public class HostActivity {
    public static int vibrations = 0;
    public static int lastScore = 0;
    public static String lastBoard = null;
    public static void vibrator() { vibrations++; }
    public static void upLoadScore(int score, String board) { lastScore = score; lastBoard = board; }
    public void showLeader() {}
    public static int count() { return 0; }
}
)";

fs::path compileInto(const fs::path& root);

// mkdtemp replaces the X's in the string's own buffer and creates the folder, so each process
// compiles in a folder of its own. The path is allocated and never freed, because the exit handler
// still reads it while static objects are being destroyed.
fs::path compileHostClasses() {
    std::string pattern = (fs::temp_directory_path() / "playshelf-jni-XXXXXX").string();
    static fs::path* root = new fs::path(mkdtemp(pattern.data()));
    // The classes are loaded by the time the process ends; their files can go then.
    std::atexit([] {
        // With an error code, remove_all reports a failure there instead of throwing, and an
        // exception leaving an exit handler would end the process abnormally.
        std::error_code ignored;
        fs::remove_all(*root, ignored);
    });
    return compileInto(*root);
}

// Returns the folder to put on the class path, or an empty path when the compiler fails, which
// sharedVm turns into a null VM.
fs::path compileInto(const fs::path& root) {
    fs::path sources = root / "src" / "playshelf" / "testhost";
    fs::create_directories(sources);
    // Each stream is a temporary that is flushed and closed at the end of its statement, so both
    // sources are complete on disk before the compiler starts.
    std::ofstream(sources / "AdManage.java") << kAdManage;
    std::ofstream(sources / "HostActivity.java") << kHostActivity;
    fs::path classes = root / "classes";
    std::string command = std::string(JAVAC_PATH) + " -nowarn -d " + classes.string() + " " +
                          (sources / "AdManage.java").string() + " " +
                          (sources / "HostActivity.java").string();
    if (std::system(command.c_str()) != 0) return {};
    return classes;
}

// One VM for the whole process: a VM cannot be started twice.
JavaVM* sharedVm() {
    // The static is initialised once, and a failure is kept as well: after one failed start every
    // later test gets null without another attempt.
    static JavaVM* vm = []() -> JavaVM* {
        fs::path classes = compileHostClasses();
        if (classes.empty()) return nullptr;
        std::string classPath = "-Djava.class.path=" + classes.string();
        // The options only point at their text, so classPath has to outlive the call that creates
        // the VM. With -Xrs the VM leaves signals such as SIGINT and SIGTERM to the process.
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xrs"), nullptr},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        // An option the VM does not know makes the start fail instead of being dropped, so the
        // tests cannot run without the JNI checks unnoticed.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        // The creating thread becomes attached to the VM. Its env is not kept here because each
        // test asks for it again with GetEnv.
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return nullptr;
        return created;
    }();
    return vm;
}

class JniHostTest : public testing::Test {
  protected:
    void SetUp() override {
        vm = sharedVm();
        // A failed assertion here skips the test body but not TearDown, which is why TearDown
        // checks env before using it.
        ASSERT_NE(vm, nullptr) << "could not compile the host classes or start the VM";
        ASSERT_EQ(vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6), JNI_OK);
        // This thread does not return into Java between tests, so local references would not be
        // freed by themselves. The frame collects those a test leaves, and TearDown pops it.
        ASSERT_EQ(env->PushLocalFrame(16), JNI_OK);
        engine::setLogCapture(true);
        engine::setLogToStderr(false);
        engine::resetLog();
        auto owned = std::make_unique<JniHost>(vm, kPackage);
        host = owned.get();
        bridge.setBackend(std::move(owned));
        bridge.setRewardHandler([this] { ++rewards; });
        // The Java side has no pointer to a bridge, so its reports go to the one installed for the
        // process.
        HostBridge::install(&bridge);
    }
    void TearDown() override {
        // Uninstalled first, because the bridge dies with the fixture and a later report must not
        // reach it.
        HostBridge::install(nullptr);
        if (env) {
            EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
            env->PopLocalFrame(nullptr);
        }
        engine::resetLog();
        engine::setLogToStderr(true);
    }

    // Returns a new local reference that the caller deletes. With no Java code on the stack,
    // FindClass searches the class path given at the start of the VM.
    jclass hostClass(const char* name) {
        return env->FindClass((std::string(kPackage) + "/" + name).c_str());
    }
    // The class must exist and have a static int field of that name, since the lookups are not
    // checked.
    int staticInt(const char* className, const char* field) {
        jclass cls = hostClass(className);
        int value = env->GetStaticIntField(cls, env->GetStaticFieldID(cls, field, "I"));
        env->DeleteLocalRef(cls);
        return value;
    }
    // The field's text as UTF-16, the way the VM holds it.
    std::u16string staticString(const char* className, const char* field) {
        jclass cls = hostClass(className);
        // A null Java string comes back as empty text, so the result does not tell the two apart.
        auto s = static_cast<jstring>(env->GetStaticObjectField(
            cls, env->GetStaticFieldID(cls, field, "Ljava/lang/String;")));
        std::u16string out;
        if (s) {
            const jchar* chars = env->GetStringChars(s, nullptr);
            // The characters need not end in a zero, so the length is passed. They are copied
            // before the release, after which the pointer is no longer valid.
            out.assign(reinterpret_cast<const char16_t*>(chars), env->GetStringLength(s));
            env->ReleaseStringChars(s, chars);
            env->DeleteLocalRef(s);
        }
        env->DeleteLocalRef(cls);
        return out;
    }

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    HostBridge bridge;
    JniHost* host = nullptr;
    int rewards = 0;
};

TEST_F(JniHostTest, SignaturesFollowTheArguments) {
    EXPECT_EQ(JniHost::signatureFor({}), "()V");
    const HostArg url[] = {std::string("x")};
    EXPECT_EQ(JniHost::signatureFor(url), "(Ljava/lang/String;)V");
    const HostArg score[] = {5, std::string("board")};
    EXPECT_EQ(JniHost::signatureFor(score), "(ILjava/lang/String;)V");
    EXPECT_EQ(host->classPath("AdManage"), "playshelf/testhost/AdManage");
}

TEST_F(JniHostTest, CallsReachTheStaticMethodsWithTheirArguments) {
    // The count is read first because other tests in the same VM may already have raised it.
    int inters = staticInt("AdManage", "inters");
    EXPECT_TRUE(bridge.call("AdManage", "showInters"));
    EXPECT_TRUE(bridge.call("AdManage", "showInters"));
    EXPECT_EQ(staticInt("AdManage", "inters"), inters + 2);

    EXPECT_TRUE(bridge.call("HostActivity", "upLoadScore", {1234, std::string("hexBoard")}));
    EXPECT_EQ(staticInt("HostActivity", "lastScore"), 1234);
    EXPECT_EQ(staticString("HostActivity", "lastBoard"), u"hexBoard");
}

TEST_F(JniHostTest, TextArgumentsArriveAsJavaStrings) {
    struct Case {
        std::string utf8;
        std::u16string expected;
    };
    // The star, U+1F31F, becomes the pair D83C DF1F. The literal is split after \xFF because the b
    // would otherwise be read as another hex digit. The empty text follows a non-empty one, so an
    // empty field shows that the call arrived.
    const Case cases[] = {
        {"https://example.org/app?id=1", u"https://example.org/app?id=1"},
        {"https://例子.org/é", u"https://例子.org/é"},
        // Beyond the BMP: a surrogate pair in Java, which NewStringUTF could not make.
        {"star \xF0\x9F\x8C\x9F", u"star \U0001F31F"},
        {"", u""},
        // Bytes that are not UTF-8 arrive as replacement characters, not as garbage.
        {"a\xFF"
         "b\xC3",
         u"a\uFFFDb\uFFFD"},
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate is not a character
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(bridge.call("AdManage", "openURL", {c.utf8}));
        EXPECT_EQ(staticString("AdManage", "lastUrl"), c.expected) << c.utf8;
    }
}

TEST_F(JniHostTest, MissingClassesAndMethodsAreSkipped) {
    struct Case {
        const char* className;
        const char* method;
        std::vector<HostArg> args;
        bool present;
    };
    const Case cases[] = {
        {"HostActivity", "vibrator", {}, true},
        {"HostActivity", "reviewApp", {}, false},                    // the host lacks it
        {"HostActivity", "showLeader", {}, false},                   // not static
        {"HostActivity", "count", {}, false},                        // not void
        {"HostActivity", "upLoadScore", {std::string("x")}, false},  // other signature
        {"NoSuchActivity", "vibrator", {}, false},                   // no such class
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + "." + c.method);
        EXPECT_EQ(bridge.call(c.className, c.method, c.args), c.present);
        // A failed class or method lookup leaves a Java exception pending, so the host has to
        // clear it even when it merely skips the call.
        EXPECT_FALSE(env->ExceptionCheck());
    }
    EXPECT_TRUE(bridge.has("HostActivity", "vibrator"));
    // The question carries no arguments, so it goes by name and finds upLoadScore whatever its
    // parameters. It still refuses showLeader, which is not static, and count, which is not void.
    EXPECT_TRUE(bridge.has("HostActivity", "upLoadScore"));
    EXPECT_FALSE(bridge.has("HostActivity", "reviewApp"));
    EXPECT_FALSE(bridge.has("HostActivity", "showLeader"));
    EXPECT_FALSE(bridge.has("HostActivity", "count"));
    EXPECT_FALSE(bridge.has("NoSuchActivity", "vibrator"));
    EXPECT_TRUE(engine::capturedLog().empty()) << "a missing host method is not an error";
}

TEST_F(JniHostTest, AJavaExceptionIsClearedAndLogged) {
    // True means that the method was found and called, not that it ended normally.
    EXPECT_TRUE(bridge.call("AdManage", "fail"));
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(engine::countLogLines("threw"), 1u);
    EXPECT_TRUE(bridge.call("AdManage", "showBanner")) << "the next call works as usual";
}

TEST_F(JniHostTest, FinishedAdReachesTheHandlerAtTheNextFrame) {
    // Registration binds the native setRewarded and has to come first, since showRewarded calls it
    // before returning. HostActivity declares no such method, so registering there fails, and
    // TearDown checks that no exception stays behind.
    ASSERT_TRUE(host->registerRewardEntry("AdManage"));
    EXPECT_FALSE(host->registerRewardEntry("HostActivity"));
    EXPECT_TRUE(bridge.call("AdManage", "showRewarded"));
    EXPECT_EQ(staticInt("AdManage", "rewardedAsked") > 0, true);
    EXPECT_EQ(rewards, 0) << "the host's report must not run inside the request";
    EXPECT_EQ(bridge.queuedReports(), 1u);
    bridge.runDueReports(1.0 / 60);
    EXPECT_EQ(rewards, 1);
}

TEST_F(JniHostTest, ExportedEntryQueuesAReport) {
    using Entry = void (*)(JNIEnv*, jclass);
    // The lookup by name searches the running program and its loaded libraries, so it succeeds
    // only if the symbol is exported.
    auto entry = reinterpret_cast<Entry>(dlsym(RTLD_DEFAULT, SET_REWARDED_SYMBOL));
    ASSERT_NE(entry, nullptr) << SET_REWARDED_SYMBOL << " is not exported";
    entry(env, nullptr);
    EXPECT_EQ(bridge.queuedReports(), 1u);
    // The fixture's bridge is still alive, only no longer installed, so its queue can be read to
    // show that the second report was not added.
    HostBridge::install(nullptr);
    entry(env, nullptr);  // no engine: nothing to queue on, nothing breaks
    EXPECT_EQ(bridge.queuedReports(), 1u);
}

// -Xcheck:jni prints a warning when a thread holds more local references than it planned, or
// makes a JNI call with an exception pending. Thousands of calls of every kind must leave no
// such warning in the VM's output.
TEST_F(JniHostTest, CallsReleaseTheirLocalReferences) {
    // Text still buffered has to go to the real outputs before the descriptors change, or it would
    // land in the capture.
    fflush(stdout);
    fflush(stderr);
    fs::path capture =
        fs::temp_directory_path() / ("playshelf-jni-out-" + std::to_string(getpid()));
    // The descriptors themselves are redirected, because the VM's output does not pass through
    // this test's C++ streams. The copies are kept to restore them.
    int saved1 = dup(1), saved2 = dup(2);
    int file = ::open(capture.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    ASSERT_GE(file, 0);
    dup2(file, 1);
    dup2(file, 2);
    // Five calls in each of 2000 rounds make 10000, far beyond the 16 references planned in SetUp,
    // so even one kind of call that leaked would show. They cover text, a number with text, a
    // missing method, a missing class and a Java exception.
    for (int i = 0; i < 2000; ++i) {
        bridge.call("AdManage", "openURL",
                    {std::string("https://example.org/") + std::to_string(i)});
        bridge.call("HostActivity", "upLoadScore", {i, std::string("board")});
        bridge.call("HostActivity", "reviewApp");
        bridge.call("NoSuchActivity", "vibrator");
        bridge.call("AdManage", "fail");
        if (i % 100 == 0) {
            bridge.has("HostActivity", "vibrator");
            host->registerRewardEntry("AdManage");
        }
    }
    // Flushed again before the descriptors are restored, so that buffered output still reaches the
    // capture. No assertion stands between the redirection and this point, since an early return
    // would leave the process's output in the file.
    fflush(stdout);
    fflush(stderr);
    dup2(saved1, 1);
    dup2(saved2, 2);
    close(saved1);
    close(saved2);
    close(file);
    std::ifstream in(capture);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(capture);
    // A failure shows at most the first 2000 characters, as the same warning may repeat thousands
    // of times.
    EXPECT_EQ(text.str().find("WARNING"), std::string::npos) << text.str().substr(0, 2000);
}

}  // namespace
