/*
 * Builds the animated sprites of the board and the buttons, corner places and background shared by
 * the ball lines screens. A ball, hit cell or ripple is created through its own init method, which
 * picks a sheet frame, and creation fails when that frame is missing. The animation methods cancel
 * running actions before starting new ones, so two never compete over one sprite. Sizes and some
 * pictures depend on isShortScreen, which reads the shared game model.
 */
#include "games/lines/VelmoPieces.h"

#include <cstdio>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/ScreenRunner.h"
#include "engine/resources/SpriteFrameCache.h"
#include "shell/GameModel.h"

namespace lines {
namespace {

// velmoButton, the corner helpers and menuAction share this value; a button scaled differently
// would no longer touch its corner.
constexpr float kButtonScale = 0.8f;

// Both ends are included and the count may run downwards: 6 to 1 yields six names, starting at 6.
// A missing frame is skipped, so the list can be shorter than the range or even empty.
std::vector<engine::Strong<engine::SpriteFrame>> framesOf(const char* format, int from, int to) {
    std::vector<engine::Strong<engine::SpriteFrame>> frames;
    const int step = from <= to ? 1 : -1;
    for (int k = from;; k += step) {
        char name[32];
        std::snprintf(name, sizeof name, format, k);
        if (engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().frame(name))
            frames.emplace_back(frame);
        // Tested after the body, so equal ends still give one frame.
        if (k == to) break;
    }
    return frames;
}

}  // namespace

bool isShortScreen() {
    return shell::GameModel::shareModel()->isShortScreen;
}

void playEffect(const char* file) {
    shell::GameModel::shareModel()->playEffect(file);
}

// --- VelmoChess -------------------------------------------------------------------------------

VelmoChess* VelmoChess::create(int colour) {
    return engine::createWith<VelmoChess>(
        [colour](VelmoChess& chess) { return chess.chessWithType(colour); });
}

float VelmoChess::restingScale() {
    return isShortScreen() ? 0.8f : 0.72f;
}

bool VelmoChess::chessWithType(int colour) {
    char name[32];
    // Colour 3 becomes line_03.png.
    std::snprintf(name, sizeof name, "line_%.2d.png", colour);
    if (!initWithFrameName(name)) return false;
    colour_ = colour;
    setScale(restingScale());
    return true;
}

void VelmoChess::changeType(int colour) {
    char name[32];
    std::snprintf(name, sizeof name, "line_%.2d.png", colour);
    // The colour follows the picture: if the new frame can't be shown, the ball keeps its old
    // type.
    if (showFrame(name)) colour_ = colour;
}

void VelmoChess::selectAction() {
    cancelActions();
    const float rest = restingScale();
    const float small = isShortScreen() ? 0.7f : 0.62f;
    // One pulse takes a second, half shrinking and half growing, and ends at the resting scale so
    // the loop has no jump.
    begin(engine::LoopForever::of(
        engine::Chain::of(engine::Scale::to(0.5, small), engine::Scale::to(0.5, rest))));
}

void VelmoChess::rest() {
    cancelActions();
    // A pulse may be stopped halfway, so the scale has to be set back explicitly.
    setScale(restingScale());
}

void VelmoChess::eliminateAction() {
    cancelActions();
    // Six frames at 0.08 s last about half a second before the ball is detached; don't count on it
    // staying on screen after that.
    begin(engine::Chain::of(engine::Flipbook::of(framesOf("line_e%d.png", 6, 1), 0.08),
                            engine::Detach::of()));
}

// --- VelmoBoard, VelmoWave --------------------------------------------------------------------

VelmoBoard* VelmoBoard::create() {
    return engine::createWith<VelmoBoard>([](VelmoBoard& cell) { return cell.initBoard(); });
}

bool VelmoBoard::initBoard() {
    if (!initWithFrameName(isShortScreen() ? "line_case_2.png" : "line_case_1.png")) return false;
    column = row = -1;
    // Fully transparent, yet the cell keeps the size of its picture for hit tests. Column and row
    // stay -1 until someone assigns them.
    setOpacity(0);
    return true;
}

VelmoWave* VelmoWave::create() {
    return engine::createWith<VelmoWave>([](VelmoWave& wave) { return wave.initWithWave(); });
}

bool VelmoWave::initWithWave() {
    return initWithFrameName("line_w1.png");
}

void VelmoWave::waveAction() {
    cancelActions();
    begin(engine::LoopForever::of(engine::Flipbook::of(framesOf("line_w%d.png", 1, 5), 0.1)));
}

// --- Screen helpers ---------------------------------------------------------------------------

engine::Strong<engine::Action> menuAction() {
    return engine::LoopForever::of(engine::Chain::of(engine::Scale::to(1.0, 0.77f, kButtonScale),
                                                     engine::Scale::to(1.0, kButtonScale, 0.77f)));
}

engine::ImageButton* velmoButton(const char* normal, const char* pressed, const char* disabled,
                                 engine::MenuItem::Callback callback, bool breathing) {
    // Only the normal picture is required. When a pressed or disabled frame can't be found, null
    // is passed on for that state.
    engine::Sprite* picture = engine::Sprite::createFromFrameName(normal);
    if (!picture) return nullptr;
    engine::Sprite* down = pressed ? engine::Sprite::createFromFrameName(pressed) : nullptr;
    engine::Sprite* off = disabled ? engine::Sprite::createFromFrameName(disabled) : nullptr;
    engine::ImageButton* button =
        engine::ImageButton::create(picture, down, off, std::move(callback));
    if (!button) return nullptr;
    button->setScale(kButtonScale);
    if (breathing) button->begin(menuAction());
    return button;
}

engine::Vec2 topLeftCorner(const engine::MenuItem* button) {
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const engine::Size size = button->contentSize();
    // Uses the fixed button scale, so breathing doesn't affect the result: a 100 by 60 button on a
    // 1000 high screen is centred at (40, 976).
    return {size.width * kButtonScale / 2, visible.height - size.height * kButtonScale / 2};
}

engine::Vec2 topRightCorner(const engine::MenuItem* button) {
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const engine::Size size = button->contentSize();
    return {visible.width - size.width * kButtonScale / 2,
            visible.height - size.height * kButtonScale / 2};
}

void fadeTo(engine::Screen* next) {
    if (next) engine::ScreenRunner::instance().replace(next, engine::Transition::fade(0.5));
}

void addBackground(engine::Node* screen) {
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    engine::Sprite* back =
        engine::Sprite::createFromFile(isShortScreen() ? "line_menu_2.png" : "line_menu_1.png");
    if (!back) return;
    back->setPosition(visible.width / 2, visible.height / 2);
    // Depth -1 keeps it behind children added at depth 0 or above.
    screen->addChild(back, -1);
}

}  // namespace lines
