// The SDL2_mixer backend on SDL's dummy audio driver: a real mixer, with no sound card.

#include "engine/audio/MixerAudio.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioPlayer.h"
#include "engine/base/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioPlayer;
using State = AudioPlayer::SoundState;

// Writes the low byte first, as WAV files require, whatever the byte order of the machine.
void put16(std::ofstream& out, uint16_t v) {
    out.put(char(v & 0xFF)).put(char(v >> 8));
}
// Low half first: 22050, which is 0x5622, comes out as the bytes 22 56 00 00.
void put32(std::ofstream& out, uint32_t v) {
    put16(out, uint16_t(v & 0xFFFF));
    put16(out, uint16_t(v >> 16));
}

// A short mono 16-bit sine tone.
void writeWav(const fs::path& path, double seconds) {
    const uint32_t rate = 22050;
    const auto samples = uint32_t(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    // The size of all that follows this field: 4 bytes for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus 2 bytes a sample. For 0.2 s that is 4410 samples and 36 +
    // 8820 = 8856.
    put32(out, 36 + samples * 2);
    out << "WAVEfmt ";
    put32(out, 16);
    // Format 1 is uncompressed PCM; the 1 after it is the number of channels.
    put16(out, 1);
    put16(out, 1);
    put32(out, rate);
    // Bytes per second, then bytes per sample frame, then bits per sample. All three follow from
    // mono 16-bit and have to change together.
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out << "data";
    put32(out, samples * 2);
    // Negative samples go through int16_t first, so their two's complement bits are what gets
    // written.
    for (uint32_t i = 0; i < samples; ++i)
        put16(out, uint16_t(int16_t(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
}

class MixerAudioTest : public testing::Test {
  protected:
    void SetUp() override {
        // Has to be set before the device opens, which happens at the first sound and not when the
        // player is made.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::setLogCapture(true);
        engine::setLogToStderr(false);
        engine::resetLog();
        // mkdtemp writes the folder's real name over the X's, so it needs a string it may change.
        std::string pattern = (fs::temp_directory_path() / "playshelf-audio-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        writeWav(folder / "tone.wav", 0.2);
        // Exists for the resolver but holds no sound, so it fails at decoding and not as a missing
        // file. The stream is a temporary and closes at the end of the statement.
        std::ofstream(folder / "broken.mp3") << "this is not a sound";
        player = std::make_unique<AudioPlayer>(std::make_unique<engine::MixerAudio>(),
                                               [this](std::string_view file) {
                                                   // Looks at the folder on each request, so a file
                                                   // made in the middle of a test is found too.
                                                   fs::path p = folder / file;
                                                   return fs::exists(p) ? p.string() : "";
                                               });
    }
    void TearDown() override {
        // The player goes first, while the files it was given still exist.
        player.reset();
        fs::remove_all(folder);
        engine::resetLog();
        engine::setLogToStderr(true);
    }
    fs::path folder;
    std::unique_ptr<AudioPlayer> player;
};

TEST_F(MixerAudioTest, PlaysDecodedSoundsAndRefusesUndecodableOnes) {
    // Looped, since the tone lasts only 0.2 s and could otherwise be over before its state is
    // read.
    int id = player->play("tone.wav", true);
    ASSERT_EQ(id, 1) << engine::capturedLog().size();
    EXPECT_EQ(player->state(id), State::Playing);
    EXPECT_EQ(player->play("broken.mp3"), 0);
    EXPECT_EQ(player->play("broken.mp3"), 0);
    EXPECT_EQ(engine::countLogLines("broken.mp3 cannot be decoded"), 1u);
    player->stop(id);
    EXPECT_EQ(player->state(id), State::Ended);
}

TEST_F(MixerAudioTest, DecodesMp3) {
    // The MP3 is encoded from the tone on the spot, so the test needs the encoder and is skipped
    // where it is not installed.
    if (std::system("command -v lame >/dev/null 2>&1") != 0) GTEST_SKIP() << "no lame encoder";
    std::string command =
        "lame --quiet " + (folder / "tone.wav").string() + " " + (folder / "tone.mp3").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    int id = player->play("tone.mp3", true);
    EXPECT_GT(id, 0);
    EXPECT_EQ(player->state(id), State::Playing);
}

// Two sounds more than there are channels, all looped so that none ends by itself: the first two
// have to give way, in the order they started.
TEST_F(MixerAudioTest, ANewSoundTakesTheOldestChannelWhenAllAreBusy) {
    std::vector<int> ids;
    for (int i = 0; i < engine::MixerAudio::kChannels + 2; ++i)
        ids.push_back(player->play("tone.wav", true));
    EXPECT_EQ(player->state(ids[0]), State::Ended);
    EXPECT_EQ(player->state(ids[1]), State::Ended);
    for (size_t i = 2; i < ids.size(); ++i) EXPECT_EQ(player->state(ids[i]), State::Playing) << i;
    player->stop(ids[0]);  // its channel belongs to another sound now: left alone
    // This is the first sound started with all channels busy, so it sits on the channel that
    // ids[0] had.
    EXPECT_EQ(player->state(ids[engine::MixerAudio::kChannels]), State::Playing);
}

TEST_F(MixerAudioTest, PauseAndResumeAll) {
    int a = player->play("tone.wav", true);
    player->pauseAll();
    EXPECT_EQ(player->state(a), State::Paused);
    player->resumeAll();
    EXPECT_EQ(player->state(a), State::Playing);
    player->shutDown();
    player->shutDown();
    EXPECT_EQ(player->play("tone.wav", true), a + 1) << "the next use opens the device again";
}

TEST_F(MixerAudioTest, NoDeviceMeansSilence) {
    // The player already exists but has not opened its device, so the new driver name still
    // counts. The file is there, so the 0 comes from the device.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(player->play("tone.wav"), 0);
    EXPECT_TRUE(player->isSilent());
    EXPECT_EQ(engine::countLogLines("no sound device"), 1u);
}

}  // namespace
