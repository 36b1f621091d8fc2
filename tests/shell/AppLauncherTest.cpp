// Start-up: the design resolution and short-screen flag, the language and the resource
// lookup order, the first screen; and the background and foreground steps.

#include <gtest/gtest.h>

#include <memory>

#include "ShellRun.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/ScreenRunner.h"
#include "shell/AppLauncher.h"
#include "shell/Language.h"
#include "shell/MainScene.h"

using shell::AppLauncher;
using shelltest::ShellRun;

TEST(StartUp, ShortScreenRuleAndVisibleSize) {
    struct Case {
        float w, h;
        bool shortScreen;
        float visibleW, visibleH;
    };
    // The rows close in on the limit from both sides: 2192 / 1080 is about 2.0296 and short, 2193
    // / 1080 about 2.0306 and not. Short screens are laid out 1200 wide, others 1000, and the
    // height follows the device's shape, rounded up: 1200 * 1920 / 1080 is 2133.3, so 2134.
    const Case cases[] = {
        {1080, 1920, true, 1200, 2134},
        {720, 1440, true, 1200, 2400},
        {1080, 2192, true, 1200, 2436},
        {1080, 2193, false, 1000, 2031},
        // 2030 / 1000 is 2.0299999... in single precision: short, though the ratio reads 2.03.
        {1000, 2030, true, 1200, 2436},
        {1000, 2031, false, 1000, 2031},
        {1080, 2340, false, 1000, 2167},
        {1536, 2048, true, 1200, 1600},
    };
    for (const Case& c : cases) {
        // The rule is checked alone first and then through a full start, so a failure shows
        // whether the rule or its use in the launcher broke.
        EXPECT_EQ(shell::isShortScreen({c.w, c.h}), c.shortScreen) << c.w << "x" << c.h;
        // The run is declared before the launcher and is therefore destroyed after it, so the
        // launcher's shutdown still finds the services it uses.
        ShellRun run({c.w, c.h});
        // The language has to be set before started(), which is where the lookup folders and the
        // texts of the list are chosen.
        engine::setDeviceLanguage("en");
        AppLauncher launcher;
        ASSERT_TRUE(launcher.started());
        EXPECT_EQ(run.model().isShortScreen, c.shortScreen) << c.w << "x" << c.h;
        const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
        EXPECT_EQ(visible, (engine::Size{c.visibleW, c.visibleH})) << c.w << "x" << c.h;
        // Every layout reads the visible size: the list's left column sits 232 left of the
        // middle of a page 1000 or 1200 wide.
        auto* list = dynamic_cast<shell::MainScene*>(run.harness().runningScreen());
        ASSERT_NE(list, nullptr);
        // A page 1000 wide puts the column at 500 - 232 = 268, one 1200 wide at 368.
        EXPECT_FLOAT_EQ(list->buttonPosition(shell::kTagSliding).x, c.visibleW / 2 - 232);
    }
}

TEST(StartUp, LanguageChoice) {
    struct Case {
        const char* tag;
        shell::LanguageCode code;
    };
    // Letter case, script, region and encoding suffix make no difference to Chinese. All the other
    // tags tried, including an empty one and "C", fall back to English.
    const Case cases[] = {
        {"zh", shell::kLanguageChinese},          {"zh-Hans", shell::kLanguageChinese},
        {"zh_CN.UTF-8", shell::kLanguageChinese}, {"zh-TW", shell::kLanguageChinese},
        {"ZH", shell::kLanguageChinese},          {"en", shell::kLanguageEnglish},
        {"ja_JP.UTF-8", shell::kLanguageEnglish}, {"", shell::kLanguageEnglish},
        {"C", shell::kLanguageEnglish},
    };
    for (const Case& c : cases) {
        // The choice sees only a yes or no, so zh-TW gets the zh-Hans folder too.
        const shell::LanguageChoice choice =
            shell::chooseLanguage(engine::isChineseLanguage(c.tag));
        EXPECT_EQ(choice.code, c.code) << c.tag;
        EXPECT_EQ(choice.folder, c.code == shell::kLanguageChinese ? "zh-Hans.lproj" : "en.lproj")
            << c.tag;
    }

    for (const char* tag : {"zh_CN.UTF-8", "ja"}) {
        ShellRun run;
        engine::setDeviceLanguage(tag);
        AppLauncher launcher;
        ASSERT_TRUE(launcher.started());
        const bool chinese = std::string(tag).starts_with("zh");
        EXPECT_EQ(run.model().languageCode,
                  chinese ? shell::kLanguageChinese : shell::kLanguageEnglish);
        const std::vector<std::string> folders = {chinese ? "zh-Hans.lproj" : "en.lproj",
                                                  "fonts",
                                                  "sounds",
                                                  "sprite",
                                                  "tileMaps",
                                                  "pathMaps",
                                                  "sdMaps"};
        // The whole list is compared, order included, because the first folder that holds a file
        // wins.
        EXPECT_EQ(run.files().searchFolders(), folders);
        // The list shows the names of that language.
        EXPECT_NE(run.harness().findByText(chinese ? "数字滑块" : "Sliding"), nullptr) << tag;
    }
}

TEST(StartUp, LookupOrderLanguageThenFontsThenTheRoot) {
    // Each file's text names the folder it lies in, so reading it back tells which copy was found.
    shelltest::TempFolder folder;
    folder.write("a.txt", "root");
    folder.write("fonts/a.txt", "fonts");
    folder.write("b.txt", "root");
    folder.write("fonts/b.txt", "fonts");
    folder.write("en.lproj/b.txt", "language");
    folder.write("sdMaps/c.txt", "sdMaps");
    folder.write("sprite/c.txt", "sprite");
    folder.write("zh-Hans.lproj/b.txt", "other language");
    ShellRun run({1080, 2340}, folder.path());
    engine::setDeviceLanguage("en_GB");
    AppLauncher launcher;
    launcher.started();  // no pictures here: the list is bare
    // The three reads settle one rank each: fonts beats the root, the language folder beats fonts,
    // and sprite beats sdMaps. The other language's b.txt must never turn up.
    EXPECT_EQ(run.files().readText("a.txt"), "fonts");
    EXPECT_EQ(run.files().readText("b.txt"), "language");
    EXPECT_EQ(run.files().readText("c.txt"), "sprite");
}

TEST(StartUp, TheListRunsFirstWithNoTransitionAndAsksForNothing) {
    ShellRun run;
    engine::setDeviceLanguage("en");
    // Held by pointer so that the test can end the launcher while the run, and with it the
    // recorded audio calls, is still there.
    auto launcher = std::make_unique<AppLauncher>();
    EXPECT_EQ(engine::countLogLines("", "main"), 1u);
    engine::SurfaceFormat format{};
    // A value other than zero goes in, so the 0 expected below proves that prepareSurface writes
    // the field instead of leaving it alone.
    format.samples = 4;
    launcher->prepareSurface(format);
    EXPECT_EQ(format.redBits + format.greenBits + format.blueBits + format.alphaBits, 32);
    EXPECT_EQ(format.depthBits, 24);
    EXPECT_EQ(format.stencilBits, 8);
    EXPECT_EQ(format.samples, 0);
    ASSERT_TRUE(launcher->started());
    EXPECT_FALSE(engine::frameStatsShown());
    // Exactly one change is recorded, so the list is not preceded by some other screen; the entry
    // is read by index just below.
    ASSERT_EQ(run.harness().screenChanges().size(), 1u);
    EXPECT_EQ(run.harness().screenChanges()[0].screenClass, "shell::MainScene");
    EXPECT_EQ(run.harness().screenChanges()[0].kind, engine::TransitionKind::None);
    EXPECT_DOUBLE_EQ(engine::ScreenRunner::instance().frameInterval(), 1.0 / 60);
    run.harness().step(2);
    // Two frames have run by now, so a host request made by the list's first updates would show up
    // here as well.
    EXPECT_TRUE(run.host().calls().empty());
    // The stored values are in: the first-run defaults.
    EXPECT_EQ(run.model().tileUndo, 6);

    // The launcher's end shuts the sound down.
    run.model().playEffect("item1.mp3");
    launcher.reset();
    EXPECT_EQ(run.audio().calls().back().kind, engine::AudioCall::Kind::Close);
}

TEST(Lifecycle, BackgroundStopsTheLoopPausesSoundThenSavesAndForegroundReadsNothing) {
    // Sees, at the moment sound is paused, whether the loop has stopped and the save begun.
    struct OrderProbe : engine::RecordingAudio {
        engine::SettingsStore* store = nullptr;
        // The starting values are ones the checks below reject, so the test also fails if pause is
        // never called.
        bool loopRunningAtPause = true;
        uint64_t writesAtPause = 99;
        void pause(int id) override {
            loopRunningAtPause = engine::ScreenRunner::instance().isLoopRunning();
            writesAtPause = store->writeCount();
            // Passing the call on keeps it in the recorded list, so the probe only adds its two
            // observations to the normal recording.
            RecordingAudio::pause(id);
        }
    };
    ShellRun run;
    auto probe = std::make_unique<OrderProbe>();
    // Ownership moves to the audio player below; this plain pointer stays usable only while the
    // probe remains its backend.
    OrderProbe* order = probe.get();
    order->store = &run.store();
    engine::AudioPlayer::instance().setBackend(std::move(probe));

    engine::setDeviceLanguage("en");
    AppLauncher launcher;
    ASSERT_TRUE(launcher.started());
    run.harness().step();
    // A sound is started first so that going to the background has something to pause.
    run.model().playEffect("item1.mp3");
    run.model().popCoins = 77;
    // Start-up reads the store, so the counters are cleared after it. The counts below then belong
    // to the background and foreground steps alone.
    run.store().resetCounters();

    launcher.enteredBackground();
    EXPECT_FALSE(engine::ScreenRunner::instance().isLoopRunning());
    EXPECT_FALSE(order->loopRunningAtPause);
    // No write had happened when the sound paused, which puts the save last of the three steps.
    EXPECT_EQ(order->writesAtPause, 0u);
    // One changed value still causes the full set of writes, because the save does not track
    // changes. Adding or removing a stored value changes this number and the doubled one below.
    EXPECT_EQ(run.store().writeCount(), 1129u);
    EXPECT_EQ(run.store().peek("popCoins"), 77);
    const uint64_t frame = run.harness().engine().frameNumber();
    run.harness().step(5);
    EXPECT_EQ(run.harness().engine().frameNumber(), frame);  // no frame runs

    launcher.willEnterForeground();
    EXPECT_TRUE(engine::ScreenRunner::instance().isLoopRunning());
    // Still one play: the sound is resumed where it stopped, not started a second time.
    EXPECT_EQ(order->plays().size(), 1u);
    const auto& calls = order->calls();
    EXPECT_EQ(calls.back().kind, engine::AudioCall::Kind::Resume);
    run.harness().step();
    // The model in memory stays the authority after a return; reading the store again could
    // overwrite newer values. The peek above does not count as a read.
    EXPECT_EQ(run.store().readCount(), 0u);

    // Another trip to the background writes everything again.
    run.model().popCoins = 78;
    launcher.enteredBackground();
    // The counters were not cleared in between, so two full saves add up.
    EXPECT_EQ(run.store().writeCount(), 2 * 1129u);
    EXPECT_EQ(run.store().peek("popCoins"), 78);
    EXPECT_EQ(run.store().readCount(), 0u);
}
