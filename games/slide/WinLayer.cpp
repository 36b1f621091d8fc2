/*
 * Builds the win overlay once, in init, from values it reads out of the shared game model. The
 * elapsed time, the board size and the best times must therefore be in the model before
 * createLayer is called, as later changes do not reach the labels. A missing picture only drops
 * its part of the overlay.
 */
#include "games/slide/WinLayer.h"

#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/text/TextLabel.h"
#include "games/slide/rules/SlideClock.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"

namespace slide {
namespace {

constexpr uint8_t kDimOpacity = 180;
constexpr float kBestScale = 0.8f;

engine::TextStyle timeStyle() {
    engine::TextStyle style{.fontFile = "arial.ttf", .fontSize = 64};
    style.align = engine::TextAlign::Center;
    return style;
}

// A plate with a time label whose centre sits `widths` label widths (at the label's scale)
// left of the plate's right end.
engine::Sprite* timePlate(const char* frame, int seconds, float scale, engine::Vec2 at) {
    engine::Sprite* plate = engine::Sprite::createFromFrameName(frame);
    if (!plate) return nullptr;
    plate->setPosition(at);
    if (engine::TextLabel* label = engine::TextLabel::create(formatClock(seconds), timeStyle())) {
        const engine::Size box = plate->contentSize();
        label->setScale(scale);
        // At scale 0.8, a label 100 wide on a plate 400 wide is centred at x = 320, so a wider
        // text moves further left.
        label->setPosition(box.width - scale * label->contentSize().width, box.height / 2);
        plate->addChild(label);
    }
    return plate;
}

}  // namespace

WinLayer* WinLayer::createLayer() {
    return engine::create<WinLayer>();
}

bool WinLayer::init() {
    if (!initWithColor(engine::Color{0, 0, 0}, kDimOpacity)) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const float W = visible.width;
    const float H = visible.height;
    shell::GameModel* model = shell::GameModel::shareModel();

    model->playEffect("num_won.mp3");

    const float titleY = H / 2 + 218;
    if (engine::Sprite* title = engine::Sprite::createFromFrameName("numberWin.png")) {
        title->setPosition(W / 2, titleY);
        addChild(title);
    }
    // The offsets build on each other: this plate is centred at H / 2 - 20 and the best-time plate
    // at H / 2 - 180.
    const float timeY = titleY - 238;
    if (engine::Sprite* now = timePlate("nowTime.png", model->numberElapsed, 1, {W / 2, timeY}))
        addChild(now);
    // The best time as the win has just left it.
    const int index = bestTimeIndex(model->numberSize);
    // A size outside 3 .. 8 has no entry in the table and shows 00:00.
    const int best = index >= 0 && index < 6 ? model->numberBest[index] : 0;
    if (engine::Sprite* bestPlate =
            timePlate("bestTime.png", best, kBestScale, {W / 2, timeY - 160}))
        addChild(bestPlate);

    shell::AdUser::sharedUser()->showIntersAd();
    return true;
}

}  // namespace slide
