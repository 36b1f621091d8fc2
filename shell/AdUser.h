#pragma once
// The one bridge to the host app: interstitial, banner and rewarded ads, the store review
// prompt, web pages, vibration and leaderboards; and the other way, the host's report that a
// rewarded ad was watched, which goes to the reward handler of the game that asked for it.
//
// Each of the six games with rewarded ads writes its requester code into the model's
// `rewardedRequester` when its screen is set up; the code written last decides whose handler
// a finished ad reaches, and with which amount. A game wires its handler in with one line of
// the game catalog (shell/catalog), through `setRewardHandler`.

#include <cstdint>

#include "engine/core/Node.h"

namespace shell {

enum RewardedRequester : int32_t {
    kRequesterTile = 1,
    kRequesterPath = 2,
    kRequesterPop = 3,
    kRequesterSudoku = 4,
    kRequesterDots = 5,
    kRequesterLines = 6,
};

// The reward a finished ad brings the game of `code`, or nothing for a code outside 1 to 6.
// The star-popping handler subtracts what it gets, so its -20 gains 20 coins.
bool rewardAmountFor(int32_t code, int32_t& amount);

// The node base is only for the platform's reference counting; the bridge is never shown.
class AdUser : public engine::Node {
  public:
    // A game's reward handler: applies the reward to the game's values in the model and, while
    // that game's play screen set up last is still running, to that screen. The path-joining
    // handler ignores the amount.
    using RewardHandler = void (*)(int amount);

    static AdUser* sharedUser();

    void showIntersAd();
    void showRewardedAd();
    void showBannerAd();
    void hideBannerAd();
    void openURL(const char* url);
    void reviewApp();
    // Only while the model's `vibrate` is on; otherwise the host is not even asked.
    void vibrator();
    void showLeaderboard();
    void upLoadScore(int score, const char* board);

    // Calls the reward handler of the code in `rewardedRequester` with `amount` (the
    // path-joining handler gets none); a code outside 1 to 6, or one whose game has no
    // handler, changes nothing.
    void setRewarded(int amount);

    // What the host's native `setRewarded` runs: the amount of the current requester code,
    // then `setRewarded`. A code outside 1 to 6 does nothing at all.
    static void rewardedFromHost();
    // Routes the host bridge's finished-ad reports to `rewardedFromHost` (start-up does it).
    static void listenForRewards();

    // The catalog's wiring of one game's handler; null unwires it.
    static void setRewardHandler(int32_t code, RewardHandler handler);
    static RewardHandler rewardHandler(int32_t code);

  private:
    AdUser() = default;
};

}  // namespace shell
