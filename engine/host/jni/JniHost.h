#pragma once
// The phone's host: every call is a static void method of a Java host class, found by class
// path, name and signature at the moment of the call and skipped when missing. The host's
// report of a finished rewarded ad arrives through the native method `setRewarded` of
// `AdManage`, which queues it on the installed bridge.

#include <jni.h>

#include <span>
#include <string>
#include <string_view>

#include "engine/host/HostBridge.h"

namespace engine {

class JniHost : public HostBackend {
  public:
    static constexpr std::string_view kDefaultPackage = PLAYSHELF_HOST_PACKAGE;

    // `vm` is the host app's Java VM; `packagePath` the host classes' package, with slashes.
    explicit JniHost(JavaVM* vm, std::string packagePath = std::string(kDefaultPackage));

    // True when the class has a public static void method of that name.
    bool has(std::string_view className, std::string_view method) override;
    bool call(std::string_view className, std::string_view method,
              std::span<const HostArg> args) override;

    // Binds every native `setRewarded` the class declares to the report entry, whatever its
    // parameter list (the entry reads none of them). Needed where the VM does not find the
    // exported entry itself, such as a VM started by the program. False when the class or the
    // method is missing.
    bool registerRewardEntry(std::string_view className = "AdManage");

    // The JNI signature of a static void method taking `args`: "(ILjava/lang/String;)V".
    static std::string signatureFor(std::span<const HostArg> args);
    std::string classPath(std::string_view className) const;

  private:
    JNIEnv* env();

    JavaVM* vm_;
    std::string package_;
};

// What the native `setRewarded` does: queues a finished-ad report on the installed bridge.
void reportRewardFromHost();

}  // namespace engine
