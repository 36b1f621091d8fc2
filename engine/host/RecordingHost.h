#pragma once
// The headless host: has every method unless a test takes it away, records every call it
// answers, and delivers a finished ad when a test or script says so.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/host/HostBridge.h"

namespace engine {

struct HostCall {
    std::string className;
    std::string method;
    std::vector<HostArg> args;
    int64_t frame = 0;
    bool operator==(const HostCall&) const = default;
};
std::ostream& operator<<(std::ostream& out, const HostCall& call);

class RecordingHost : public HostBackend {
  public:
    bool has(std::string_view className, std::string_view method) override;
    bool call(std::string_view className, std::string_view method,
              std::span<const HostArg> args) override;

    // Plays a host that lacks a method, or a whole class.
    void removeMethod(std::string_view className, std::string_view method);
    void removeClass(std::string_view className);
    void restoreAll();

    // Queues a finished-ad report on the bridge this host serves.
    void deliverReward();

    const std::vector<HostCall>& calls() const { return calls_; }
    size_t count(std::string_view className, std::string_view method) const;
    void clearCalls() { calls_.clear(); }
    // Where the frame number of each call comes from (the engine's frame counter).
    void setFrameSource(std::function<int64_t()> frame) { frame_ = std::move(frame); }

  private:
    std::set<std::pair<std::string, std::string>, std::less<>> removedMethods_;
    std::set<std::string, std::less<>> removedClasses_;
    std::vector<HostCall> calls_;
    std::function<int64_t()> frame_;
};

}  // namespace engine
