#pragma once
// The desktop program's host: there are no ads, store or leaderboards on a desktop, so every
// call is answered by a log line under the tag "host", and a rewarded-ad request is answered
// by a finished-ad report a second later, so the reward paths can be played. A report (that
// one, or the R key's) pays only while a request waits, once per request: a reward nobody
// asked for gives nothing.

#include "engine/host/HostBridge.h"

namespace engine {

class DesktopHost : public HostBackend {
  public:
    static constexpr double kRewardDelay = 1.0;

    // `rewardAds` false: rewarded-ad requests get no report (--no-ad-reward).
    explicit DesktopHost(bool rewardAds = true) : rewardAds_(rewardAds) {}

    bool has(std::string_view className, std::string_view method) override;
    bool call(std::string_view className, std::string_view method,
              std::span<const HostArg> args) override;
    void attach(HostBridge* bridge) override;

    // Whether a rewarded-ad request waits for its report.
    bool rewardPending() const { return pending_; }

  private:
    bool takePending();

    bool rewardAds_;
    bool pending_ = false;
};

}  // namespace engine
