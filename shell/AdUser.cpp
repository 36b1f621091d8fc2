/*
 * Sends ad, web page, review, vibration and leaderboard requests to the host by class and method
 * name, and brings finished rewarded ads back to a game. On the way back rewardedFromHost looks up
 * the amount for the model's rewardedRequester, and setRewarded calls the handler registered under
 * that same code. The handlers sit in a table outside the shared object, so a game can be wired in
 * before that object exists. Reports come in only after listenForRewards has run.
 */
#include "shell/AdUser.h"

#include <array>
#include <string>

#include "engine/base/Log.h"
#include "engine/host/HostBridge.h"
#include "shell/GameModel.h"
#include "shell/ShellConfig.h"

namespace shell {
namespace {

AdUser* sharedBridge = nullptr;

// By requester code; index 0 is no game.
constexpr std::array<int32_t, 7> kRewardAmounts{0, 3, 1, -20, 15, 1, 10};
// Indexed by requester code like the amounts above, so a new code needs room in both tables and a
// wider range in isRequester. Null means that the game is not wired in.
std::array<AdUser::RewardHandler, 7> rewardHandlers{};

bool isRequester(int32_t code) {
    return code >= kRequesterTile && code <= kRequesterLines;
}

void callHost(const char* className, const char* method,
              std::initializer_list<engine::HostArg> args = {}) {
    // A host that lacks the class or the method makes the call do nothing.
    engine::HostBridge::instance().call(className, method, args);
}

}  // namespace

// On false the caller's amount is left as it was.
bool rewardAmountFor(int32_t code, int32_t& amount) {
    if (!isRequester(code)) return false;
    amount = kRewardAmounts[size_t(code)];
    return true;
}

AdUser* AdUser::sharedUser() {
    if (!sharedBridge) sharedBridge = new AdUser();
    return sharedBridge;
}

void AdUser::showIntersAd() {
    callHost(config::kAdClass, "showInters");
}

void AdUser::showRewardedAd() {
    callHost(config::kAdClass, "showRewarded");
}

void AdUser::showBannerAd() {
    callHost(config::kAdClass, "showBanner");
}

void AdUser::hideBannerAd() {
    callHost(config::kAdClass, "hideBanner");
}

void AdUser::openURL(const char* url) {
    // A std::string must not be built from a null pointer, so null becomes an empty string.
    callHost(config::kAdClass, "openURL", {std::string(url ? url : "")});
}

void AdUser::reviewApp() {
    callHost(config::kActivityClass, "reviewApp");
}

void AdUser::vibrator() {
    if (!GameModel::shareModel()->vibrate) return;
    callHost(config::kActivityClass, "vibrator");
}

void AdUser::showLeaderboard() {
    callHost(config::kActivityClass, "showLeader");
}

void AdUser::upLoadScore(int score, const char* board) {
    callHost(config::kActivityClass, "upLoadScore", {score, std::string(board ? board : "")});
}

void AdUser::setRewarded(int amount) {
    const int32_t code = GameModel::shareModel()->rewardedRequester;
    if (!isRequester(code)) return;
    RewardHandler handler = rewardHandlers[size_t(code)];
    if (!handler) {
        engine::logf(engine::LogLevel::Info, "game",
                     "rewarded ad for requester %d: that game is not in the catalog yet", code);
        return;
    }
    // The path-joining game gets 0 in place of the 1 that the table holds for code 2.
    handler(code == kRequesterPath ? 0 : amount);
}

void AdUser::rewardedFromHost() {
    int32_t amount = 0;
    if (!rewardAmountFor(GameModel::shareModel()->rewardedRequester, amount)) return;
    sharedUser()->setRewarded(amount);
}

void AdUser::listenForRewards() {
    engine::HostBridge::instance().setRewardHandler(&AdUser::rewardedFromHost);
}

void AdUser::setRewardHandler(int32_t code, RewardHandler handler) {
    if (!isRequester(code)) {
        engine::logf(engine::LogLevel::Error, "game", "no requester code %d; handler ignored",
                     code);
        return;
    }
    rewardHandlers[size_t(code)] = handler;
}

AdUser::RewardHandler AdUser::rewardHandler(int32_t code) {
    return isRequester(code) ? rewardHandlers[size_t(code)] : nullptr;
}

}  // namespace shell
