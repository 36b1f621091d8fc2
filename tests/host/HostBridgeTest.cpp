/*
 * Checks how calls go out to a host and how its reward reports come back, against one backend that
 * records calls and one that logs them. A call is answered at once with whether the host has the
 * method, while a report is queued and reaches the reward handler when runDueReports is next given
 * a time. The tests therefore play the frame loop themselves, in steps of a sixtieth of a second.
 * The captured log is shared by the whole process, so both fixtures empty it before and after a
 * test.
 */
#include "engine/host/HostBridge.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/base/Log.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/RecordingHost.h"

namespace {

using engine::HostArg;
using engine::HostBridge;
using engine::HostCall;
using engine::RecordingHost;

class HostBridgeTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::setLogCapture(true);
        engine::setLogToStderr(false);
        engine::resetLog();
        auto owned = std::make_unique<RecordingHost>();
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards. The
        // bridge owns the host from then on, and the pointer lets a test act as the host.
        host = owned.get();
        // The host asks for this number at the time of a call and stamps the call with it, so a
        // test can choose the stamp by setting frame.
        host->setFrameSource([this] { return frame; });
        bridge.setBackend(std::move(owned));
        bridge.setRewardHandler([this] { ++rewards; });
    }
    void TearDown() override {
        engine::resetLog();
        engine::setLogToStderr(true);
    }
    // One frame of the loop as far as the bridge is concerned: step (1) at the frame's time.
    void runFrame() {
        // The frame number and the time move on before the reports run, so a handler already sees
        // the new frame.
        ++frame;
        time += 1.0 / 60;
        bridge.runDueReports(time);
    }

    HostBridge bridge;
    RecordingHost* host = nullptr;
    int64_t frame = 0;
    double time = 0;
    int rewards = 0;
};

TEST_F(HostBridgeTest, CallsReachTheHostWithTheirArgumentsAndFrame) {
    frame = 7;
    EXPECT_TRUE(bridge.call("AdManage", "showInters"));
    EXPECT_TRUE(bridge.call("AdManage", "openURL", {std::string("https://example.org/app")}));
    EXPECT_TRUE(bridge.call("AppActivity", "upLoadScore", {120, std::string("hexBoard")}));
    // The comparison covers the order of the calls, their arguments and the frame stamp, 7 for
    // each because no frame ran in between.
    const std::vector<HostCall> expected = {
        {"AdManage", "showInters", {}, 7},
        {"AdManage", "openURL", {std::string("https://example.org/app")}, 7},
        {"AppActivity", "upLoadScore", {120, std::string("hexBoard")}, 7},
    };
    EXPECT_EQ(host->calls(), expected);
    EXPECT_EQ(host->count("AdManage", "openURL"), 1u);
}

TEST_F(HostBridgeTest, MissingMethodsAndClassesAreSilentNoOps) {
    // Removing one method leaves the rest of its class, so vibrator still answers. Removing a
    // class takes all its methods with it, so showRewarded is gone without being named.
    host->removeMethod("AppActivity", "reviewApp");
    host->removeClass("AdManage");
    struct Case {
        const char* className;
        const char* method;
        bool present;
    };
    const Case cases[] = {
        {"AppActivity", "reviewApp", false},
        {"AdManage", "showInters", false},
        {"AdManage", "showRewarded", false},
        {"AppActivity", "vibrator", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bridge.has(c.className, c.method), c.present) << c.method;
        EXPECT_EQ(bridge.call(c.className, c.method), c.present) << c.method;
    }
    // Of the four calls only vibrator is recorded: a call the host cannot take leaves no trace,
    // and asking with has() is not a call.
    EXPECT_EQ(host->calls().size(), 1u);
    EXPECT_TRUE(engine::capturedLog().empty()) << "a missing host is not an error";

    // A bridge that was never given a backend answers like a host that lacks everything.
    HostBridge bare;
    EXPECT_FALSE(bare.has("AdManage", "showInters"));
    EXPECT_FALSE(bare.call("AdManage", "showInters"));
}

TEST_F(HostBridgeTest, RewardReportsRunAtTheNextFrameNeverInsideTheRequest) {
    // Replaces the counting handler of the fixture. The first frame raises rewards to 1 and queues
    // a second report from inside the handler, the second frame raises it to 2, and the third
    // finds an empty queue.
    bridge.setRewardHandler([this] {
        ++rewards;
        // A handler that asks for another ad at once: that report waits for a later frame.
        if (rewards == 1) host->deliverReward();
    });
    host->deliverReward();
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(bridge.queuedReports(), 1u);
    runFrame();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(bridge.queuedReports(), 1u);
    runFrame();
    EXPECT_EQ(rewards, 2);
    runFrame();
    EXPECT_EQ(rewards, 2);
}

TEST_F(HostBridgeTest, ReportsWaitWhileNoFrameRunsAndEachOneCounts) {
    host->deliverReward();
    bridge.reportRewarded();
    // The loop is stopped (background): nothing runs the reports.
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(bridge.queuedReports(), 2u);
    // The first frame after a stop has no time of its own.
    bridge.runDueReports(time);
    // Both reports run in one call although the time is still 0: a plain report needs a frame, not
    // the passing of time, and two reports are not merged into one.
    EXPECT_EQ(rewards, 2);
}

TEST_F(HostBridgeTest, ReportsFromAnotherThreadAreQueuedForTheFrameThread) {
    std::thread other([this] {
        for (int i = 0; i < 100; ++i) bridge.reportRewarded();
    });
    // Joining first means all 100 reports are queued before the checks, so a smaller count would
    // mean that reports were lost and not that they were late.
    other.join();
    EXPECT_EQ(rewards, 0);
    runFrame();
    EXPECT_EQ(rewards, 100);
}

TEST_F(HostBridgeTest, ReportWithoutAHandlerIsLoggedAndDropped) {
    bridge.setRewardHandler(nullptr);
    bridge.reportRewarded();
    runFrame();
    // The report leaves the queue even with nobody to take it, so such reports do not pile up or
    // reach a handler that is set later.
    EXPECT_EQ(bridge.queuedReports(), 0u);
    EXPECT_EQ(engine::countLogLines("no reward handler"), 1u);
}

class DesktopHostTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::setLogCapture(true);
        engine::setLogToStderr(false);
        engine::resetLog();
    }
    void TearDown() override {
        engine::resetLog();
        engine::setLogToStderr(true);
    }
};

TEST_F(DesktopHostTest, LogsEveryCallUnderTheHostTag) {
    HostBridge bridge(std::make_unique<engine::DesktopHost>());
    EXPECT_TRUE(bridge.has("AdManage", "showBanner"));
    bridge.call("AdManage", "showInters");
    bridge.call("AdManage", "openURL", {std::string("https://example.org/store")});
    bridge.call("AppActivity", "upLoadScore", {42, std::string("board")});
    std::vector<std::string> lines;
    for (const auto& line : engine::capturedLog()) {
        EXPECT_EQ(line.tag, "host");
        lines.push_back(line.text);
    }
    // An opened address has a line form of its own, while other calls are written as class, method
    // and arguments, with text in quotes. The has() call above adds no line.
    EXPECT_EQ(lines, (std::vector<std::string>{"AdManage.showInters()",
                                               "openURL https://example.org/store",
                                               "AppActivity.upLoadScore(42, \"board\")"}));
}

TEST_F(DesktopHostTest, RewardedRequestReportsOneSecondLaterUnlessTurnedOff) {
    for (bool rewardAds : {true, false}) {
        SCOPED_TRACE(rewardAds);
        HostBridge bridge(std::make_unique<engine::DesktopHost>(rewardAds));
        std::vector<int> rewardFrames;
        int frame = 0;
        double time = 0;
        bridge.setRewardHandler([&] { rewardFrames.push_back(frame); });
        bridge.runDueReports(time);
        bridge.call("AdManage", "showRewarded");  // asked in frame 0
        // The loop counter is the variable the handler captured by reference, so it records the
        // frame it runs in. Sixty steps of 1/60 make the second, hence frame 60, and the 30
        // further frames would show a report that came twice.
        for (frame = 1; frame <= 90; ++frame) {
            time += 1.0 / 60;
            bridge.runDueReports(time);
        }
        EXPECT_EQ(rewardFrames, rewardAds ? std::vector<int>{60} : std::vector<int>{});
    }
}

// The R key (a report of its own) pays only while a rewarded ad was asked for, once per
// request, whichever of it and the automatic report comes first.
TEST_F(DesktopHostTest, AReportPaysOnlyWhileARequestWaitsAndOncePerRequest) {
    struct Case {
        const char* name;
        bool automatic;  // the host's own report a second after the request
        bool ask;        // a game asked for an ad
        int keyAtFrame;  // the R key's report, -1 for none
        std::vector<int> paid;
    };
    const Case cases[] = {
        {"no request, R", true, false, 10, {}},
        {"request, R before the automatic one", true, true, 10, {11}},
        {"request, R after the automatic one", true, true, 80, {60}},
        {"request, automatic off, R", false, true, 30, {31}},
        {"request, automatic off, no R", false, true, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto host = std::make_unique<engine::DesktopHost>(c.automatic);
        engine::DesktopHost* desktop = host.get();
        HostBridge bridge(std::move(host));
        std::vector<int> paid;
        int frame = 0;
        double time = 0;
        bridge.setRewardHandler([&] { paid.push_back(frame); });
        bridge.runDueReports(time);
        if (c.ask) bridge.call("AdManage", "showRewarded");
        EXPECT_EQ(desktop->rewardPending(), c.ask);
        for (frame = 1; frame <= 120; ++frame) {
            time += 1.0 / 60;
            bridge.runDueReports(time);
            // The key comes after this frame's reports have run, so it is handled one frame later:
            // pressed at 10, it pays at 11. The automatic report at 60 then finds no request
            // waiting and pays nothing.
            if (frame == c.keyAtFrame) bridge.reportRewarded();
        }
        EXPECT_EQ(paid, c.paid);
        // A request nothing answered still waits.
        EXPECT_EQ(desktop->rewardPending(), c.ask && c.paid.empty());
    }
}

}  // namespace
