/*
 * Stands in for a real host by keeping a list of answered calls. Removed methods and classes are
 * kept in two sets that has consults, and call asks has first, so a refused call leaves no record.
 * Rewards go through the attached bridge's queue.
 */
#include "engine/host/RecordingHost.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

std::ostream& operator<<(std::ostream& out, const HostCall& call) {
    // A call prints as Shop.buy(3, "gold") @12, the last number being the frame.
    out << call.className << "." << call.method << "(";
    for (size_t i = 0; i < call.args.size(); ++i) out << (i ? ", " : "") << call.args[i];
    return out << ") @" << call.frame;
}

bool RecordingHost::has(std::string_view className, std::string_view method) {
    if (removedClasses_.contains(className)) return false;
    return !removedMethods_.contains(std::pair(std::string(className), std::string(method)));
}

bool RecordingHost::call(std::string_view className, std::string_view method,
                         std::span<const HostArg> args) {
    if (!has(className, method)) return false;
    // Names and arguments are copied, since the views and the span need not outlive the call;
    // without a frame source the frame is 0.
    calls_.push_back({std::string(className), std::string(method),
                      std::vector<HostArg>(args.begin(), args.end()), frame_ ? frame_() : 0});
    return true;
}

void RecordingHost::removeMethod(std::string_view className, std::string_view method) {
    removedMethods_.emplace(std::string(className), std::string(method));
}

void RecordingHost::removeClass(std::string_view className) {
    removedClasses_.emplace(className);
}

void RecordingHost::restoreAll() {
    // Only the removals are undone; the recorded calls stay until clearCalls.
    removedMethods_.clear();
    removedClasses_.clear();
}

void RecordingHost::deliverReward() {
    if (!bridge_) {
        log(LogLevel::Warn, "engine", "a reward was delivered by a host that serves no bridge");
        return;
    }
    bridge_->reportRewarded();
}

size_t RecordingHost::count(std::string_view className, std::string_view method) const {
    return std::count_if(calls_.begin(), calls_.end(), [&](const HostCall& c) {
        return c.className == className && c.method == method;
    });
}

}  // namespace engine
