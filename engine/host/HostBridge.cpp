/*
 * Forwards calls to a replaceable backend and carries finished-ad reports back through a queue of
 * due times. reportRewarded adds to the queue under the lock; runDueReports takes out what is due,
 * then asks the gate and runs the handler with the lock released. One installed bridge is
 * reachable through a global pointer that the bridge does not own.
 */
#include "engine/host/HostBridge.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {
namespace {
HostBridge* current = nullptr;
// A moment counts as reached within this much, so frame sums of 1/60 s meet whole seconds.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

std::ostream& operator<<(std::ostream& out, const HostArg& arg) {
    if (const int* i = std::get_if<int>(&arg)) return out << *i;
    return out << '"' << std::get<std::string>(arg) << '"';
}

HostBridge& HostBridge::instance() {
    if (!current) {
        static HostBridge fallback;
        logOnce(LogLevel::Warn, "engine", "host-fallback",
                "host bridge used with no engine running; calls do nothing");
        return fallback;
    }
    return *current;
}

void HostBridge::install(HostBridge* bridge) {
    current = bridge;
}

void HostBridge::uninstall(HostBridge* bridge) {
    // The comparison keeps a late uninstall of an old bridge from removing a newer one.
    if (current == bridge) current = nullptr;
}
HostBridge* HostBridge::installed() {
    return current;
}

HostBridge::HostBridge(std::unique_ptr<HostBackend> backend) {
    setBackend(std::move(backend));
}

HostBridge::~HostBridge() {
    if (backend_) backend_->attach(nullptr);
    if (current == this) current = nullptr;
}

void HostBridge::setBackend(std::unique_ptr<HostBackend> backend) {
    // This has to come before attach below, because a backend may set its own gate there.
    gate_ = nullptr;  // a gate belongs to the backend that set it
    if (backend_) backend_->attach(nullptr);
    backend_ = std::move(backend);
    if (backend_) backend_->attach(this);
}

bool HostBridge::has(std::string_view className, std::string_view method) const {
    return backend_ && backend_->has(className, method);
}

bool HostBridge::call(std::string_view className, std::string_view method,
                      std::span<const HostArg> args) {
    return backend_ && backend_->call(className, method, args);
}

void HostBridge::reportRewarded(double delaySeconds) {
    std::lock_guard lock(mutex_);
    // The delay counts from the last runDueReports call, not from the clock; a negative delay
    // becomes 0.
    due_.push_back(lastFrameTime_ + std::max(0.0, delaySeconds));
}

void HostBridge::runDueReports(double frameTime) {
    std::vector<double> now;
    {
        std::lock_guard lock(mutex_);
        lastFrameTime_ = frameTime;
        // Stable, so reports due in the same frame keep the order they were queued in.
        auto later = std::stable_partition(due_.begin(), due_.end(), [&](double due) {
            return due <= frameTime + kTimeTolerance;
        });
        now.assign(due_.begin(), later);
        due_.erase(due_.begin(), later);
    }
    // Works on the copy without the lock: a handler that calls reportRewarded would otherwise lock
    // the same mutex twice.
    for (size_t i = 0; i < now.size(); ++i) {
        if (gate_ && !gate_()) continue;
        if (!handler_) {
            log(LogLevel::Warn, "engine", "a finished-ad report arrived with no reward handler");
            continue;
        }
        handler_();
    }
}

size_t HostBridge::queuedReports() const {
    std::lock_guard lock(mutex_);
    return due_.size();
}

}  // namespace engine
