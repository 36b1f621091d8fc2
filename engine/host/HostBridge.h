#pragma once
// The way to the host app around the program: calls by host class and method name ("AdManage"
// / "showInters", ...), looked up at every call and skipped silently when the host lacks them;
// and, the other way, the host's report that a rewarded ad was watched. A report is always
// queued and handed to the reward handler at the start of a later frame, on the frame thread,
// never inside the request that caused it.

#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// An argument of a host call: the host methods take Java ints and strings.
using HostArg = std::variant<int, std::string>;
std::ostream& operator<<(std::ostream& out, const HostArg& arg);

class HostBridge;

// What answers the calls: the recording host, the desktop host or the phone's JNI host.
class HostBackend {
  public:
    virtual ~HostBackend() = default;
    virtual bool has(std::string_view className, std::string_view method) = 0;
    // False when the class or method is missing: then nothing was called.
    virtual bool call(std::string_view className, std::string_view method,
                      std::span<const HostArg> args) = 0;
    // The bridge the backend reports finished ads to; null when it is taken off.
    virtual void attach(HostBridge* bridge) { bridge_ = bridge; }

  protected:
    HostBridge* bridge_ = nullptr;
};

class HostBridge {
  public:
    using RewardHandler = std::function<void()>;

    static HostBridge& instance();
    static void install(HostBridge* bridge);
    // Uninstalls `bridge` if it is the one installed.
    static void uninstall(HostBridge* bridge);
    static HostBridge* installed();

    // With no backend every call is a no-op, as on a host that has none of the methods.
    explicit HostBridge(std::unique_ptr<HostBackend> backend = nullptr);
    ~HostBridge();
    HostBridge(const HostBridge&) = delete;
    HostBridge& operator=(const HostBridge&) = delete;

    void setBackend(std::unique_ptr<HostBackend> backend);
    HostBackend* backend() const { return backend_.get(); }

    bool has(std::string_view className, std::string_view method) const;
    bool call(std::string_view className, std::string_view method,
              std::span<const HostArg> args = {});
    bool call(std::string_view className, std::string_view method,
              std::initializer_list<HostArg> args) {
        return call(className, method, std::span<const HostArg>(args.begin(), args.size()));
    }

    // The shell's reward dispatch, run once per report.
    void setRewardHandler(RewardHandler handler) { handler_ = std::move(handler); }
    // Asked, on the frame thread, before each due report is handed on; false drops it. A host
    // that knows which reports answer a request sets one (the desktop: only while a rewarded
    // ad was asked for and not yet paid). Null hands every report on.
    using ReportGate = std::function<bool()>;
    void setReportGate(ReportGate gate) { gate_ = std::move(gate); }

    // Queues a finished-ad report, due `delaySeconds` after the current frame. Safe to call
    // from any thread.
    void reportRewarded(double delaySeconds = 0);
    // Frame step (1): hands every report due by `frameTime` (the engine's total time) to the
    // handler. Reports queued meanwhile, even by the handler, wait for a later frame.
    void runDueReports(double frameTime);
    size_t queuedReports() const;

  private:
    std::unique_ptr<HostBackend> backend_;
    RewardHandler handler_;
    ReportGate gate_;
    mutable std::mutex mutex_;  // the queue may be fed from the host's own thread
    std::vector<double> due_;
    double lastFrameTime_ = 0;
};

}  // namespace engine
