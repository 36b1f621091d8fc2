/*
 * Checks what the player keeps track of above its device: sound ids and their states, files loaded
 * once, clamped volumes, opening on first use and preloads that wait. Tests drive a player whose
 * device only records the calls it gets, then compare that record with what should have reached a
 * real one. A resolver turns file names into paths and decides which files exist. The deferred and
 * fallback tests build their own players, because they need another device or the default set-up.
 * Captured log lines are shared between tests, so those that count lines start from an emptied
 * log.
 */
#include "engine/audio/AudioPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"

namespace {

using engine::AudioCall;
using engine::AudioPlayer;
using engine::RecordingAudio;
using State = AudioPlayer::SoundState;

class AudioPlayerTest : public testing::Test {
  protected:
    // The log is emptied before the player exists because several tests expect exactly one line
    // about a file or the device, and lines from an earlier test would be counted too.
    void SetUp() override {
        engine::setLogCapture(true);
        engine::setLogToStderr(false);
        engine::resetLog();
        auto owned = std::make_unique<RecordingAudio>();
        recorder = owned.get();
        // The source reads the fixture's field at the time of the call, so a test sets `frame`
        // first and then plays.
        recorder->setFrameSource([this] { return frame; });
        // An empty path means there is no such file. Other names get a folder in front, which is
        // why recorded loads show "/sounds/button.mp3" while recorded plays keep the bare name.
        player = std::make_unique<AudioPlayer>(std::move(owned), [](std::string_view file) {
            // The sound folder of this test holds every file but "missing.mp3".
            return file == "missing.mp3" ? std::string() : "/sounds/" + std::string(file);
        });
    }
    void TearDown() override {
        engine::resetLog();
        engine::setLogToStderr(true);
    }
    // Counts since the recording began or was last cleared; each comparison adds 0 or 1.
    size_t count(AudioCall::Kind kind) const {
        size_t n = 0;
        for (const AudioCall& call : recorder->calls()) n += call.kind == kind;
        return n;
    }

    // Owned by the player and valid only as long as it. A shutdown does not end it: tests read the
    // calls afterwards.
    RecordingAudio* recorder = nullptr;
    std::unique_ptr<AudioPlayer> player;
    int64_t frame = 0;
};

// The counter runs on through a stop and a shutdown, so the fourth play gets 4. State tells an id
// that was given out and is over (1, Ended) from one never given out (0 and 99, None).
TEST_F(AudioPlayerTest, IdsStartAtOneAndAreNeverReused) {
    std::vector<int> ids;
    ids.push_back(player->play("a.mp3"));
    ids.push_back(player->play("b.mp3"));
    player->stop(ids[0]);
    ids.push_back(player->play("a.mp3"));
    player->shutDown();
    ids.push_back(player->play("a.mp3"));
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(player->state(0), State::None);
    EXPECT_EQ(player->state(99), State::None);
    EXPECT_EQ(player->state(1), State::Ended);
    EXPECT_EQ(player->state(4), State::Playing);
}

TEST_F(AudioPlayerTest, PlayRecordsFileLoopVolumeIdAndFrame) {
    frame = 12;
    int id = player->play("s_move.mp3", true, 0.5f);
    const auto plays = recorder->plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].file, "s_move.mp3");
    EXPECT_TRUE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_EQ(plays[0].id, id);
    EXPECT_EQ(plays[0].frame, 12);
}

// Two preloads and three plays come to two loads: the first preload loads the button sound and the
// first play loads the cell sound. Loading does not count as playing, so three plays are recorded.
TEST_F(AudioPlayerTest, FilesLoadOnceOnPreloadOrFirstPlay) {
    player->preload("button.mp3");
    player->preload("button.mp3");
    player->play("button.mp3");
    player->play("mine_cell.mp3");  // never preloaded: loaded now and played
    player->play("mine_cell.mp3");
    std::vector<std::string> loads;
    for (const AudioCall& call : recorder->calls()) {
        if (call.kind == AudioCall::Kind::Load) loads.push_back(call.file);
    }
    EXPECT_EQ(loads, (std::vector<std::string>{"/sounds/button.mp3", "/sounds/mine_cell.mp3"}));
    EXPECT_EQ(recorder->plays().size(), 3u);
}

TEST_F(AudioPlayerTest, MissingFileGivesNoSoundAndOneLogLine) {
    EXPECT_EQ(player->play("missing.mp3"), 0);
    EXPECT_EQ(player->play("missing.mp3"), 0);
    player->preload("missing.mp3");
    // 0 is what a failed play returns, so a caller may pass its result straight to stop. Nothing
    // reaches the device, as the stop count below confirms.
    player->stop(0);
    EXPECT_EQ(engine::countLogLines("missing.mp3"), 1u);
    EXPECT_EQ(recorder->plays().size(), 0u);
    EXPECT_EQ(count(AudioCall::Kind::Stop), 0u);
    EXPECT_EQ(player->play("ok.mp3"), 1) << "a failed play uses no id";
}

// Each value goes through both play and setVolume, since both have to clamp. NaN is a case of its
// own: it compares false with every bound, so a plain range check could let it through, and it has
// to come out as 0.
TEST_F(AudioPlayerTest, VolumesAreClampedToTheUnitRange) {
    struct Case {
        float given;
        float played;
    };
    const Case cases[] = {
        {-1.0f, 0.0f},
        {0.0f, 0.0f},
        {0.5f, 0.5f},
        {1.0f, 1.0f},
        {2.5f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
    };
    for (const Case& c : cases) {
        int id = player->play("a.mp3", false, c.given);
        EXPECT_FLOAT_EQ(recorder->plays().back().volume, c.played) << c.given;
        // The sound already has this volume, yet the call still has to reach the device. Otherwise
        // the last recorded call would be the play.
        player->setVolume(id, c.given);
        EXPECT_EQ(recorder->calls().back().kind, AudioCall::Kind::SetVolume);
        EXPECT_FLOAT_EQ(recorder->calls().back().volume, c.played) << c.given;
    }
}

TEST_F(AudioPlayerTest, StopAndVolumeOfEndedIdsDoNothing) {
    int id = player->play("a.mp3");
    player->stop(id);
    // Drops the play and the first stop from the record, so an empty list at the end proves that
    // none of the later calls was passed on.
    recorder->clearCalls();
    player->stop(id);
    player->setVolume(id, 0.3f);
    player->stop(0);
    player->stop(-5);
    EXPECT_TRUE(recorder->calls().empty());
}

// Four sounds cover the cases. Sound a is paused and comes back, b is stopped while paused, c was
// stopped before the pause, and d starts after it. Only a may get a resume call.
TEST_F(AudioPlayerTest, ResumeAllStartsOnlyWhatPauseAllStopped) {
    int a = player->play("a.mp3", true);
    int b = player->play("b.mp3", true);
    int stoppedBefore = player->play("c.mp3", true);
    player->stop(stoppedBefore);
    player->pauseAll();
    player->pauseAll();  // twice: nothing more to pause
    EXPECT_EQ(player->state(a), State::Paused);
    player->stop(b);                          // stopped while paused: stays stopped
    int later = player->play("d.mp3", true);  // started after the pause: never paused
    recorder->clearCalls();
    player->resumeAll();
    // The second call finds nothing paused, so a is still resumed just once.
    player->resumeAll();
    std::vector<int> resumed;
    for (const AudioCall& call : recorder->calls()) {
        if (call.kind == AudioCall::Kind::Resume) resumed.push_back(call.id);
    }
    EXPECT_EQ(resumed, (std::vector<int>{a}));
    EXPECT_EQ(player->state(a), State::Playing);
    EXPECT_EQ(player->state(b), State::Ended);
    EXPECT_EQ(player->state(later), State::Playing);
}

// Opening is left to the first use, so a shutdown before it opens and closes nothing. After a real
// one, the second play opens the device again and loads the same file again: two opens, two loads,
// one close.
TEST_F(AudioPlayerTest, ShutDownIsIdempotentAndTheNextUseStartsAgain) {
    player->shutDown();  // never started: nothing to close
    EXPECT_EQ(count(AudioCall::Kind::Open), 0u);
    player->play("a.mp3");
    player->shutDown();
    player->shutDown();
    EXPECT_FALSE(player->isStarted());
    EXPECT_EQ(count(AudioCall::Kind::Close), 1u);
    player->play("a.mp3");
    EXPECT_EQ(count(AudioCall::Kind::Open), 2u);
    EXPECT_EQ(count(AudioCall::Kind::Load), 2u) << "a shutdown lets go of decoded sounds";
}

// Plays, a preload, a pause and a resume all have to pass quietly without a device. None of them
// loads a file, and the lack is logged once, not per call.
TEST_F(AudioPlayerTest, WithoutADeviceThePlayerIsSilentAndSaysSoOnce) {
    recorder->setDeviceAvailable(false);
    EXPECT_EQ(player->play("a.mp3"), 0);
    EXPECT_EQ(player->play("b.mp3"), 0);
    player->preload("c.mp3");
    player->pauseAll();
    player->resumeAll();
    EXPECT_TRUE(player->isSilent());
    EXPECT_EQ(engine::countLogLines("no sound device"), 1u);
    EXPECT_EQ(count(AudioCall::Kind::Load), 0u);
    // Once the device is back, a shutdown and the next use find it.
    recorder->setDeviceAvailable(true);
    player->shutDown();
    // The failed plays took no id, so the first sound that is really played gets 1.
    EXPECT_EQ(player->play("a.mp3"), 1);
}

// A device backend waits with preloads until the first frame is shown: nothing opens or
// decodes before `loadQueued`, which then loads the kept files in order, once; a sound played
// earlier loads them first.
class DeferringAudio : public RecordingAudio {
  public:
    bool defersPreloads() const override { return true; }
};

// Keeps opens and loads in one list, because their order matters: a load before the open would
// show. Other calls, such as plays, are left out.
std::vector<std::string> loadsAndOpens(const RecordingAudio& recorder) {
    std::vector<std::string> out;
    for (const AudioCall& call : recorder.calls()) {
        if (call.kind == AudioCall::Kind::Open) out.push_back("open");
        if (call.kind == AudioCall::Kind::Load) out.push_back(call.file);
    }
    return out;
}

TEST(AudioPlayerDeferred, PreloadsWaitForLoadQueuedOrTheFirstPlay) {
    engine::setLogCapture(true);
    engine::setLogToStderr(false);
    engine::resetLog();
    auto resolve = [](std::string_view file) {
        return file == "missing.mp3" ? std::string() : "/s/" + std::string(file);
    };
    {
        auto owned = std::make_unique<DeferringAudio>();
        DeferringAudio* recorder = owned.get();
        AudioPlayer player(std::move(owned), resolve);
        // The list holds a missing file and a repeated one. Only a and b may be loaded later, in
        // the order they were first asked for, with one log line for the missing file.
        for (const char* file : {"a.mp3", "missing.mp3", "b.mp3", "a.mp3"}) player.preload(file);
        EXPECT_FALSE(player.isStarted());
        EXPECT_TRUE(loadsAndOpens(*recorder).empty());
        player.loadQueued();
        // The queue was emptied by the call before, so the expected list holds each file once.
        player.loadQueued();
        EXPECT_EQ(loadsAndOpens(*recorder),
                  (std::vector<std::string>{"open", "/s/a.mp3", "/s/b.mp3"}));
        EXPECT_EQ(engine::countLogLines("missing.mp3"), 1u);
        player.preload("c.mp3");  // the device is open: loaded at once
        EXPECT_EQ(loadsAndOpens(*recorder).back(), "/s/c.mp3");
    }
    {
        auto owned = std::make_unique<DeferringAudio>();
        DeferringAudio* recorder = owned.get();
        AudioPlayer player(std::move(owned), resolve);
        player.preload("a.mp3");
        // The play opens the device, loads the waiting a.mp3 and then its own file. Preloads take
        // no id, so the sound gets 1.
        EXPECT_EQ(player.play("b.mp3"), 1);
        EXPECT_EQ(loadsAndOpens(*recorder),
                  (std::vector<std::string>{"open", "/s/a.mp3", "/s/b.mp3"}));
    }
    engine::resetLog();
    engine::setLogToStderr(true);
}

TEST(AudioPlayerFallback, FilesAreFoundThroughTheFileLocatorByDefault) {
    engine::setLogToStderr(false);
    AudioPlayer player;  // recording backend, file locator resolver (current folder)
    // Relies on there being no file of this name where the locator looks.
    EXPECT_EQ(player.play("no-such-sound-file.mp3"), 0);
    auto* recorder = dynamic_cast<RecordingAudio*>(player.backend());
    // Stops the test here if the default backend is of another type, before the pointer is used.
    ASSERT_NE(recorder, nullptr);
    EXPECT_TRUE(recorder->plays().empty());
    engine::setLogToStderr(true);
}

}  // namespace
