// The host bridge: what each request asks of the host, and the dispatch of a finished
// rewarded ad to the game whose requester code the model holds.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ShellRun.h"
#include "shell/AdUser.h"
#include "shell/CurrentScreen.h"
#include "shell/GameModel.h"

using engine::HostArg;
using engine::HostCall;
using shell::AdUser;
using shell::GameModel;

namespace {

// What the test handlers were called with, by requester code.
std::vector<std::pair<int, int>> handled;

template <int Code>
void recordReward(int amount) {
    handled.emplace_back(Code, amount);
}

// Wires a recording handler for every code, and unwires them at the end.
struct RecordingHandlers {
    RecordingHandlers() {
        handled.clear();
        AdUser::setRewardHandler(1, &recordReward<1>);
        AdUser::setRewardHandler(2, &recordReward<2>);
        AdUser::setRewardHandler(3, &recordReward<3>);
        AdUser::setRewardHandler(4, &recordReward<4>);
        AdUser::setRewardHandler(5, &recordReward<5>);
        AdUser::setRewardHandler(6, &recordReward<6>);
    }
    ~RecordingHandlers() {
        for (int code = 1; code <= 6; ++code) AdUser::setRewardHandler(code, nullptr);
    }
};

}  // namespace

TEST(AdUserCalls, EachRequestReachesItsHostMethod) {
    shelltest::ShellRun run;
    AdUser* user = AdUser::sharedUser();
    EXPECT_EQ(user, AdUser::sharedUser());
    run.model().vibrate = true;

    user->showIntersAd();
    user->showRewardedAd();
    user->showBannerAd();
    user->hideBannerAd();
    user->openURL("https://example.org/app");
    user->reviewApp();
    user->vibrator();
    user->showLeaderboard();
    user->upLoadScore(1234, "board_hex");

    const std::vector<std::tuple<std::string, std::string, std::vector<HostArg>>> want = {
        {"AdManage", "showInters", {}},
        {"AdManage", "showRewarded", {}},
        {"AdManage", "showBanner", {}},
        {"AdManage", "hideBanner", {}},
        {"AdManage", "openURL", {std::string("https://example.org/app")}},
        {"AppActivity", "reviewApp", {}},
        {"AppActivity", "vibrator", {}},
        {"AppActivity", "showLeader", {}},
        {"AppActivity", "upLoadScore", {1234, std::string("board_hex")}},
    };
    ASSERT_EQ(run.host().calls().size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const HostCall& call = run.host().calls()[i];
        EXPECT_EQ(call.className, std::get<0>(want[i])) << i;
        EXPECT_EQ(call.method, std::get<1>(want[i])) << i;
        EXPECT_EQ(call.args, std::get<2>(want[i])) << i;
    }
}

TEST(AdUserCalls, VibrationOffAsksTheHostNothing) {
    // Counts lookups as well as calls, so that "not even looked up" shows.
    struct CountingHost : engine::HostBackend {
        int lookups = 0, calls = 0;
        bool has(std::string_view, std::string_view) override { return ++lookups, true; }
        bool call(std::string_view, std::string_view, std::span<const HostArg>) override {
            ++lookups, ++calls;
            return true;
        }
    };
    shelltest::ShellRun run;
    auto host = std::make_unique<CountingHost>();
    CountingHost* counting = host.get();
    run.bridge().setBackend(std::move(host));

    run.model().vibrate = false;
    AdUser::sharedUser()->vibrator();
    EXPECT_EQ(counting->lookups, 0);
    run.model().vibrate = true;
    AdUser::sharedUser()->vibrator();
    EXPECT_EQ(counting->calls, 1);
}

TEST(AdUserCalls, AHostWithoutTheMethodMakesTheCallDoNothing) {
    shelltest::ShellRun run;
    run.host().removeMethod("AdManage", "showInters");
    run.host().removeClass("AppActivity");
    AdUser::sharedUser()->showIntersAd();
    AdUser::sharedUser()->reviewApp();
    AdUser::sharedUser()->upLoadScore(5, "b");
    AdUser::sharedUser()->showBannerAd();
    ASSERT_EQ(run.host().calls().size(), 1u);
    EXPECT_EQ(run.host().calls()[0].method, "showBanner");
}

TEST(AdUserRewards, TheRequesterCodeChoosesHandlerAndAmount) {
    shelltest::ShellRun run;
    RecordingHandlers handlers;
    struct Case {
        int code;
        std::optional<std::pair<int, int>> call;  // (handler, amount), or no call at all
    };
    const Case cases[] = {
        {0, std::nullopt},      {1, std::pair(1, 3)},  {2, std::pair(2, 0)},
        {3, std::pair(3, -20)}, {4, std::pair(4, 15)}, {5, std::pair(5, 1)},
        {6, std::pair(6, 10)},  {7, std::nullopt},     {-1, std::nullopt},
    };
    for (const Case& c : cases) {
        handled.clear();
        run.model().rewardedRequester = c.code;
        AdUser::rewardedFromHost();
        if (c.call) {
            ASSERT_EQ(handled.size(), 1u) << "code " << c.code;
            EXPECT_EQ(handled[0], *c.call) << "code " << c.code;
        } else {
            EXPECT_TRUE(handled.empty()) << "code " << c.code;
        }
        int32_t amount = 0;
        EXPECT_EQ(shell::rewardAmountFor(c.code, amount), c.call.has_value()) << c.code;
    }
}

TEST(AdUserRewards, AFinishedAdReachesTheHandlerOnALaterFrame) {
    shelltest::ShellRun run;
    RecordingHandlers handlers;
    run.harness().runBareScreen();
    AdUser::listenForRewards();

    // The tile game asked, then the sudoku screen was set up: the code written last wins.
    run.model().rewardedRequester = shell::kRequesterTile;
    run.model().rewardedRequester = shell::kRequesterSudoku;
    run.host().deliverReward();
    EXPECT_TRUE(handled.empty());  // never inside the report itself
    run.harness().step();
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0], std::pair(4, 15));

    // While the frame loop is stopped (the app in the background) the report waits.
    handled.clear();
    run.harness().screens().stopLoop();
    run.host().deliverReward();
    run.harness().step(3);
    EXPECT_TRUE(handled.empty());
    run.harness().screens().startLoop();
    run.harness().step();
    EXPECT_EQ(handled.size(), 1u);
}

TEST(AdUserRewards, AGameNotInTheCatalogYetChangesNothing) {
    shelltest::ShellRun run;
    for (int code = 1; code <= 6; ++code) AdUser::setRewardHandler(code, nullptr);
    run.model().rewardedRequester = shell::kRequesterLines;
    const int32_t coins = run.model().lineCoins;
    AdUser::rewardedFromHost();
    EXPECT_EQ(run.model().lineCoins, coins);
    EXPECT_EQ(engine::countLogLines("requester 6"), 1u);
    EXPECT_EQ(AdUser::rewardHandler(6), nullptr);
    AdUser::setRewardHandler(9, &recordReward<1>);  // no such code: refused
    EXPECT_EQ(AdUser::rewardHandler(9), nullptr);
}

namespace {

// A game with a play screen and a reward handler in the way every game keeps them.
class CoinGame : public engine::Screen {
  public:
    int shownCoins = 0;
};
shell::CurrentScreen<CoinGame> currentCoinGame;

void coinReward(int amount) {
    GameModel::shareModel()->sdCoins += amount;
    if (CoinGame* game = currentCoinGame.running())
        game->shownCoins = GameModel::shareModel()->sdCoins;
}

}  // namespace

TEST(AdUserRewards, AfterLeavingTheGameARewardChangesTheModelOnly) {
    shelltest::ShellRun run;
    AdUser::setRewardHandler(shell::kRequesterSudoku, &coinReward);
    run.model().sdCoins = 15;
    run.model().rewardedRequester = shell::kRequesterSudoku;

    auto* game = engine::create<CoinGame>();
    currentCoinGame.set(game);
    run.harness().runScreen(game);
    run.harness().step();
    AdUser::rewardedFromHost();
    EXPECT_EQ(game->shownCoins, 30);

    // Another screen replaces the game; the game's screen is freed with the frame.
    engine::Weak<CoinGame> watch(game);
    run.harness().runScreen(engine::Screen::create());
    run.harness().step(2);
    ASSERT_FALSE(watch);
    EXPECT_EQ(currentCoinGame.get(), nullptr);
    AdUser::rewardedFromHost();
    EXPECT_EQ(run.model().sdCoins, 45);

    // A play screen that lives but does not run gets nothing either.
    auto* idle = engine::create<CoinGame>();
    idle->retain();
    currentCoinGame.set(idle);
    AdUser::rewardedFromHost();
    EXPECT_EQ(idle->shownCoins, 0);
    EXPECT_EQ(run.model().sdCoins, 60);
    idle->release();
    AdUser::setRewardHandler(shell::kRequesterSudoku, nullptr);
}
