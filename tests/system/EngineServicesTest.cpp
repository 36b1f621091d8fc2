// The platform services as the Engine installs them: one fresh set per run, the clock moving
// with frame time, the store on the harness's data folder, host reports handed on at the start
// of the next frame, calls and sounds recorded with their frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/Harness.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/ScreenRunner.h"
#include "engine/host/HostBridge.h"
#include "engine/host/RecordingHost.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/storage/SettingsStore.h"
#include "engine/system/Clock.h"
#include "engine/system/Random.h"

namespace {

using namespace engine;

TEST(EngineServices, ClockAndRandomStartTheSameInEveryRun) {
    uint32_t first = 0;
    for (int run = 0; run < 2; ++run) {
        Harness h;
        h.runBareScreen();
        // Putting up the bare screen must not move the clock. The 60 steps after it make exactly
        // one second, so a step is 1/60 s.
        EXPECT_EQ(Clock::instance().time(), Clock::kVirtualStart);
        h.step(60);
        EXPECT_EQ(Clock::instance().time(), Clock::kVirtualStart + 1);
        EXPECT_EQ(Clock::instance().timeOfDay().microseconds, 0);
        uint32_t drawn = random::u32();
        // The first run only sets the value to compare with. The second draws after the same
        // number of frames and must get the same number.
        if (run == 0) first = drawn;
        EXPECT_EQ(drawn, first);
    }
}

TEST(EngineServices, TheStoreLivesInTheHarnessDataFolderAndNotBeyondTheRun) {
    std::string folder;
    {
        // The inner scope ends the harness, so that the removal of its folder can be checked
        // afterwards.
        Harness h;
        folder = h.dataFolder();
        ASSERT_FALSE(folder.empty());
        EXPECT_TRUE(h.store().isPersistent());
        h.store().setInt("sdLevel", 3);
        // A second store on the same folder, opened while the first is still alive, sees the 3
        // only if setInt() has already put it where other readers find it.
        SettingsStore reader(folder);
        EXPECT_EQ(reader.getInt("sdLevel", 0), 3);
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
    Harness next;
    EXPECT_EQ(next.store().getInt("sdLevel", 0), 0);
}

TEST(EngineServices, RewardReportsRunFirstInTheNextFrameAndWaitWhileTheLoopIsStopped) {
    Harness h;
    h.runBareScreen();
    std::vector<std::string> order;
    HostBridge::instance().setRewardHandler([&] { order.push_back("reward"); });
    // The hook marks when the Input phase runs, which shows on which side of it the reward lands.
    h.engine().addPhaseHook(FramePhase::Input, [&](double) { order.push_back("input"); });

    h.deliverReward();
    // Delivering only queues the report; the handler does not run inside the call.
    EXPECT_TRUE(order.empty());
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"reward", "input"}));

    order.clear();
    h.screens().stopLoop();
    h.deliverReward();
    // With the loop stopped, five steps run neither the handler nor the Input hook. The report is
    // held, not dropped, and arrives once in the first frame after the restart.
    h.step(5);
    EXPECT_TRUE(order.empty());
    h.screens().startLoop();
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"reward", "input"}));
}

TEST(EngineServices, HostCallsAndSoundsAreRecordedWithTheirFrame) {
    Harness h;
    h.runBareScreen();
    h.step(3);
    // Called between frames, after three steps, so the record carries frame 3.
    HostBridge::instance().call("AdManage", "showInters");
    ASSERT_EQ(h.host().calls().size(), 1u);
    EXPECT_EQ(h.host().calls()[0].frame, 3);

    // The resolver answers every name with this file, which is really there on disk. The record
    // still holds the name passed to play(), not the resolved path.
    std::filesystem::path sound = std::filesystem::path(h.dataFolder()) / "tap.mp3";
    std::ofstream(sound) << "x";
    AudioPlayer::instance().setResolver([&](std::string_view) { return sound.string(); });
    EXPECT_EQ(AudioPlayer::instance().play("tap.mp3"), 1);
    ASSERT_EQ(h.sounds().plays().size(), 1u);
    EXPECT_EQ(h.sounds().plays()[0].file, "tap.mp3");
    EXPECT_EQ(h.sounds().plays()[0].frame, 3);
}

TEST(EngineServices, ServicesBelongToTheirRun) {
    NotificationCenter* first = nullptr;
    {
        // The services are installed while this harness lives, and its end must uninstall them
        // before the next one starts.
        Harness h;
        first = &NotificationCenter::instance();
        EXPECT_EQ(HostBridge::installed(), &HostBridge::instance());
    }
    EXPECT_EQ(HostBridge::installed(), nullptr) << "nothing is left installed after a run";
    Harness h;
    EXPECT_NE(&NotificationCenter::instance(), nullptr);
    // An observer left from an earlier run would show up in this count.
    EXPECT_EQ(NotificationCenter::instance().observerCount(), 0u);
    (void)first;
}

}  // namespace
