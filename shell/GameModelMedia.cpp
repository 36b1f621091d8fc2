// The model's preloading of sheets, the atlas and sounds, and its sound effects.

#include <string>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "engine/resources/ImageCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/system/Format.h"
#include "shell/AtlasLoader.h"
#include "shell/GameModel.h"

namespace shell {
namespace {

// The numbered sheets "num1" to "num31"; number 10 is the atlas.
constexpr int kNumberedSheets = 31;
constexpr int kAtlasSheet = 10;

constexpr const char* kNamedSheets[] = {"num_pin",  "num_sudoku", "num_win",
                                        "num_four", "line_items", "line_words"};

// A sound file, or a run of numbered ones ("%d" from `first` to `last`).
struct SoundGroup {
    const char* file;
    int first = 0;
    int last = 0;
};

// Every effect a game plays often, in the order they are preloaded.
constexpr SoundGroup kPreloadedSounds[] = {
    // buttons
    {"item%d.mp3", 1, 5},
    // pin circle
    {"pin_move.mp3"},
    {"pin_over.mp3"},
    {"pin_win.mp3"},
    // hexagon puzzle
    {"hex_clear%d.mp3", 1, 10},
    {"hex_miss.mp3"},
    {"hex_over.mp3"},
    {"hex_pick.mp3"},
    {"hex_place.mp3"},
    // sliding number puzzle
    {"num_won.mp3"},
    {"num_move.mp3"},
    // tile matching
    {"tile_clear%d.mp3", 1, 10},
    {"tile_hint.mp3"},
    {"tile_undo.mp3"},
    {"tile_shuffle.mp3"},
    {"tile_touch.mp3"},
    {"tile_win.mp3"},
    {"tile_lost.mp3"},
    // bird flight
    {"sfx_click.mp3"},
    {"sfx_die.mp3"},
    {"sfx_hit.mp3"},
    {"sfx_point.mp3"},
    {"sfx_swooshing.mp3"},
    {"sfx_wing.mp3"},
    // mine sweeping
    {"mine_bomb.mp3"},
    {"mine_dig.mp3"},
    {"mine_win.mp3"},
    {"mine_start.mp3"},
    {"mine_mode.mp3"},
    {"mine_flag.mp3"},
    // ball sort
    {"sort_done.mp3"},
    {"sort_drop.mp3"},
    // star popping
    {"pop_cheer.mp3"},
    {"pop_clear.mp3"},
    {"pop_dispel.mp3"},
    {"pop_drop.mp3"},
    {"pop_ready.mp3"},
    // block puzzle
    {"bk_clear.mp3"},
    {"bk_miss.mp3"},
    {"bk_over.mp3"},
    {"bk_place.mp3"},
    // dot linking
    {"dot_click%d.mp3", 1, 15},
    {"dot_square.mp3"},
    {"dot_done.mp3"},
    {"dot_over.mp3"},
    {"dot_won.mp3"},
    {"dot_score1.mp3"},
    {"dot_score2.mp3"},
    {"dot_button.mp3"},
    {"dot_anchor.mp3"},
    {"dot_iceCrack.mp3"},
    {"dot_iceShatter.mp3"},
    {"dot_fire.mp3"},
    {"dot_erse.mp3"},
    {"dot_block.mp3"},
    {"dot_shuffle.mp3"},
    {"dot_arrow.mp3"},
    // ball lines
    {"line_eliminate.mp3"},
    {"line_move.mp3"},
    {"line_not.mp3"},
    {"line_over.mp3"},
    {"line_select.mp3"},
    {"line_star.mp3"},
    {"line_trade.mp3"},
    {"line_win.mp3"},
    // four in a row
    {"four_drop.mp3"},
    {"four_lose.mp3"},
    {"four_move.mp3"},
    {"four_tie.mp3"},
    // solitaire
    {"card_move.mp3"},
    {"card_won.mp3"},
};

std::string numbered(const char* pattern, int n) {
    return engine::formatBounded(32, pattern, n);
}

}  // namespace

void GameModel::loadFile() {
    engine::ImageCache& images = engine::ImageCache::instance();
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    // Decoding the sheets side by side first keeps start-up short; the loop below then
    // finds every picture in the cache.
    std::vector<std::string> pictures;
    for (int n = 1; n <= kNumberedSheets; ++n) pictures.push_back(numbered("num%d.png", n));
    for (const char* sheet : kNamedSheets) pictures.push_back(std::string(sheet) + ".png");
    images.preload(pictures);
    for (int n = 1; n <= kNumberedSheets; ++n) {
        if (n == kAtlasSheet) {
            AtlasLoader::getInstance()->loadAtlas(numbered("num%d.txt", n),
                                                  images.image(numbered("num%d.png", n)));
            continue;
        }
        engine::Image* image = images.image(numbered("num%d.png", n));
        if (image) frames.addSheet(numbered("num%d.plist", n), image);
    }
    for (const char* sheet : kNamedSheets)
        frames.addSheet(std::string(sheet) + ".plist", std::string(sheet) + ".png");
}

void GameModel::loadAudio() {
    engine::AudioPlayer& audio = engine::AudioPlayer::instance();
    for (const SoundGroup& group : kPreloadedSounds) {
        if (group.first == 0) {
            audio.preload(group.file);
            continue;
        }
        for (int n = group.first; n <= group.last; ++n) audio.preload(numbered(group.file, n));
    }
}

void GameModel::playEffect(const char* file) {
    if (!sound || !file) return;
    engine::AudioPlayer::instance().play(file, false, 1.0f);
}

void GameModel::playEffectForID(const char* file) {
    if (!sound || !file) return;
    effectId = engine::AudioPlayer::instance().play(file, false, 1.0f);
}

void GameModel::stopEffect() {
    engine::AudioPlayer::instance().stop(effectId);
}

}  // namespace shell
