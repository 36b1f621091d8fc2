/*
 * Records host calls with copies of their arguments and forwards them to the wrapped backend, if
 * there is one.
 */
#include "engine/desktop/CallLogs.h"

namespace engine {

bool HostCallLog::has(std::string_view className, std::string_view method) {
    return inner_ && inner_->has(className, method);
}

bool HostCallLog::call(std::string_view className, std::string_view method,
                       std::span<const HostArg> args) {
    // Recorded before forwarding, so calls the backend refuses are logged too.
    calls_.push_back({std::string(className), std::string(method), {args.begin(), args.end()}});
    return inner_ && inner_->call(className, method, args);
}

void HostCallLog::attach(HostBridge* bridge) {
    HostBackend::attach(bridge);
    if (inner_) inner_->attach(bridge);
}

}  // namespace engine
