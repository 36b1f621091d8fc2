/*
 * Answers host calls with a log line and ties reward reports to requests: a showRewarded call sets
 * a flag and may queue a report, and the gate given to the bridge clears the flag when a report
 * falls due.
 */
#include "engine/host/DesktopHost.h"

#include <sstream>

#include "engine/base/Log.h"

namespace engine {

bool DesktopHost::has(std::string_view, std::string_view) {
    return true;
}

bool DesktopHost::call(std::string_view className, std::string_view method,
                       std::span<const HostArg> args) {
    std::ostringstream line;
    if (method == "openURL" && args.size() == 1 && std::holds_alternative<std::string>(args[0])) {
        // Nothing is opened on a desktop: the address is all there is to see.
        line << "openURL " << std::get<std::string>(args[0]);
    } else {
        line << className << "." << method << "(";
        for (size_t i = 0; i < args.size(); ++i) line << (i ? ", " : "") << args[i];
        line << ")";
    }
    log(LogLevel::Info, "host", line.str());
    if (method == "showRewarded") {
        // Set even with rewardAds_ off, so a report from elsewhere can still pay; two requests
        // before a report count as one.
        pending_ = true;
        if (rewardAds_ && bridge_) bridge_->reportRewarded(kRewardDelay);
    }
    return true;
}

void DesktopHost::attach(HostBridge* bridge) {
    HostBackend::attach(bridge);
    if (bridge) bridge->setReportGate([this] { return takePending(); });
}

bool DesktopHost::takePending() {
    if (!pending_) {
        log(LogLevel::Info, "host", "a finished rewarded ad with no request waiting pays nothing");
        return false;
    }
    // Cleared before the reward handler runs, so a new request made inside it stays pending.
    pending_ = false;
    return true;
}

}  // namespace engine
