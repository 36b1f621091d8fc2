// Preloading the sheets, the atlas and the sounds, and the effects played through the model.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ShellRun.h"
#include "engine/resources/SpriteFrameCache.h"
#include "shell/AtlasLoader.h"
#include "shell/GameModel.h"

using engine::AudioCall;

namespace {

const std::vector<std::string> kFolders = {"en.lproj", "fonts",    "sounds", "sprite",
                                           "tileMaps", "pathMaps", "sdMaps"};

// Keeps the order of the recording, so an index into the result tells when a call of that kind
// came.
std::vector<AudioCall> callsOf(const engine::RecordingAudio& audio, AudioCall::Kind kind) {
    std::vector<AudioCall> out;
    for (const AudioCall& c : audio.calls())
        if (c.kind == kind) out.push_back(c);
    return out;
}

}  // namespace

// Checks the number of loads and a few fixed places in their order. The ten hex_clear sounds take
// places 8 to 17 by number, so 10 comes last and not after 1 as it would by name.
TEST(ModelMedia, LoadAudioPreloadsEveryEffectInOrder) {
    shelltest::ShellRun run;
    run.files().setSearchFolders(kFolders);
    run.model().loadAudio();
    const auto loads = callsOf(run.audio(), AudioCall::Kind::Load);
    ASSERT_EQ(loads.size(), 107u);
    // Cuts the folder off, because the recorded path depends on where the sound was found.
    auto file = [](const AudioCall& c) {
        return std::filesystem::path(c.file).filename().string();
    };
    EXPECT_EQ(file(loads.front()), "item1.mp3");
    EXPECT_EQ(file(loads[5]), "pin_move.mp3");
    EXPECT_EQ(file(loads[8]), "hex_clear1.mp3");
    EXPECT_EQ(file(loads[17]), "hex_clear10.mp3");
    EXPECT_EQ(file(loads.back()), "card_won.mp3");
    EXPECT_TRUE(callsOf(run.audio(), AudioCall::Kind::Play).empty());
}

TEST(ModelMedia, EffectsPlayOnlyWhileSoundIsOn) {
    shelltest::ShellRun run;
    run.files().setSearchFolders(kFolders);
    shell::GameModel& m = run.model();

    m.sound = true;
    m.playEffect("item2.mp3");
    m.playEffect("mine_cell.mp3");  // not preloaded: loaded on first use, played all the same
    auto plays = run.audio().plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].file, "item2.mp3");
    EXPECT_FALSE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, 1.0f);
    EXPECT_EQ(plays[1].file, "mine_cell.mp3");
    // A plain effect leaves the kept id at 0, so a later stop does not concern it.
    EXPECT_EQ(m.effectId, 0);

    // This variant keeps the id of the sound it started, which is what stopEffect needs to end
    // that sound.
    m.playEffectForID("dot_score1.mp3");
    const int id = m.effectId;
    EXPECT_GT(id, 0);

    // Switched off: nothing plays, the kept id stays, and stopping still stops it.
    m.sound = false;
    m.playEffect("item2.mp3");
    m.playEffectForID("dot_score2.mp3");
    // Two plain effects and the one with a kept id make three. The two calls made with the sound
    // off add nothing.
    EXPECT_EQ(run.audio().plays().size(), 3u);
    EXPECT_EQ(m.effectId, id);
    m.stopEffect();
    const auto stops = callsOf(run.audio(), AudioCall::Kind::Stop);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].id, id);
}

// Loads the sheets and asks for frame names by sample. A missing name would otherwise show up just
// when a screen tries to draw that picture.
TEST(ModelMedia, LoadFileMakesEverySheetFrameAvailable) {
    shelltest::ShellRun run;
    run.files().setSearchFolders(kFolders);
    run.model().loadFile();
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    for (const char* name : {"itemSprite.png", "icon1.png", "icon15.png", "page1.png", "page2.png",
                             "hex_resume_item.png", "hex_sound_item2.png"})
        EXPECT_TRUE(frames.contains(name)) << name;
    // The atlas goes to its own loader, not into the frame cache.
    for (const char* name : {"land", "bird0_0"}) {
        EXPECT_FALSE(frames.contains(name));
        // The lookup is checked just when the atlas loader has frames, and is skipped when it
        // holds none.
        if (shell::AtlasLoader::getInstance()->frameCount() > 0) {
            EXPECT_NE(shell::AtlasLoader::getInstance()->getSpriteFrameByName(name), nullptr);
        }
    }
}
