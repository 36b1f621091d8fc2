/*
 * Shows a dot-linking game and runs its turns. The rules and the board live in play_; the sprites
 * in pieces_, keyed by piece id, are a picture of it that lags until syncPieces brings it level. A
 * touch builds path_ or uses the armed item, the board changes at once, and then animateTurn,
 * syncPieces and endTurn play the change out. When a turn ends in a win, a loss or a board without
 * a pair, the banner follows, and after a win or loss the result window. Flags such as settling_
 * and bannerShown_ shut input meanwhile, all read in acceptsInput.
 */
#include "games/dot/DotGame.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/Layer.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/system/Random.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/DrawNode.h"
#include "engine/ui/NineSliceSprite.h"
#include "games/dot/DotBars.h"
#include "games/dot/DotReward.h"
#include "games/dot/DotSet.h"
#include "games/dot/DotWindow.h"
#include "games/dot/rules/DotLevel.h"
#include "shell/AdUser.h"
#include "shell/CurrentScreen.h"
#include "shell/GameModel.h"
#include "shell/Language.h"
#include "shell/Shake.h"

namespace dot {
namespace {

// The play screen set up last, while it lives (the reward handler reaches it through this).
shell::CurrentScreen<DotGame> current;

constexpr engine::Color kBlankColor{165, 165, 165};
constexpr uint8_t kBlankOpacity = 150;
// Stands for a fire in two places: the tint of ice lying over one and the highlight on one that
// the eraser can take.
constexpr engine::Color kFireIce{240, 130, 80};
constexpr engine::Color kBannerColor{220, 220, 220};
constexpr engine::Color kBannerText{80, 80, 80};
constexpr engine::Color kTipColor{140, 145, 155};
// The arrow's darts: grey, flying from the tapped dot to each of its colour.
constexpr engine::Color kDartGrey{150, 150, 150};
// A dart's flight and the growth of the new dot add up to 0.2 + 0.5 = 0.7 s. The arrow's wait of
// 0.8 s in itemRelease must stay longer than that, or dots start to shrink before the effect is
// over.
constexpr double kDartSeconds = 0.2;
constexpr double kDartGrowSeconds = 0.5;
constexpr int kDartZ = 99;
constexpr int kDartMarkZ = 100;
constexpr float kLineRadius = 8;
constexpr float kBannerWidth = 836;
constexpr float kBannerHeight = 228;
// A touch is on a dot inside the dot's picture (drawn at 0.7 of the cell).
constexpr float kTouchReach = 0.35f;

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

// Scales each channel from 0..255 to 0..1, so 255 becomes 1.0. The result is fully opaque whatever
// colour comes in.
engine::Color4F toColor4F(engine::Color c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
}

// Shared by makePiece and continueGame, so a piece that shrank away at a loss returns at the size
// it was made with.
float normalScale(int type) {
    return type == kCellBlock ? 1.0f : DotGame::kDotScale;
}

}  // namespace

// Codes outside 1 to 9 come out black. Callers that may meet an empty cell or a fire, such as
// refreshIce, pick the colour for those themselves before asking here.
engine::Color dotColor(int type) {
    switch (type) {
        case 1:
            return {114, 141, 194};
        case 2:
            return {234, 79, 95};
        case 3:
            return {251, 173, 13};
        case 4:
            return {119, 194, 153};
        case 5:
            return {166, 83, 125};
        case 6:
            return {30, 30, 30};
        case 7:
            return {140, 144, 153};
        case 8:
        case 9:
            return {255, 255, 255};
        default:
            return {0, 0, 0};
    }
}

DotGame* DotGame::createScene() {
    return engine::create<DotGame>();
}

// The order matters: the dot picture gives cellSize_, that and the board's size give origin_, and
// only then can buildBoard place anything. Fails when the base screen fails or the dot picture is
// not in the frame cache.
bool DotGame::init() {
    if (!engine::Screen::init()) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    shell::GameModel* m = model();
    shell::AdUser::sharedUser()->hideBannerAd();
    current.set(this);
    m->rewardedRequester = shell::kRequesterDots;
    m->dotPlayCount += 1;

    // A stored level below the tables is played, and kept, as the first level; one past the
    // levels shows the tip without reading the tables.
    level_ = m->dotCurrLevel;
    if (level_ < 0) {
        engine::logf(engine::LogLevel::Warn, "game", "dot linking: stored level %d is played as 0",
                     level_);
        level_ = m->dotCurrLevel = 0;
    }

    if (engine::ColorLayer* back = engine::ColorLayer::create({255, 255, 255}, 255)) addChild(back);
    const engine::SpriteFrame* dotFrame = engine::SpriteFrameCache::instance().frame("dot.png");
    if (!dotFrame) {
        engine::log(engine::LogLevel::Error, "game", "dot linking: the piece pictures are missing");
        return false;
    }
    // One cell is as wide as the unscaled dot picture; the dots are drawn smaller than that, which
    // leaves the gaps between them.
    cellSize_ = dotFrame->size().width;

    engine::TouchListener* listener = engine::TouchListener::create();
    listener->setSwallows(false);
    listener->onBegan = [this](const engine::Touch& touch) { return touchBegan(touch); };
    listener->onMoved = [this](const engine::Touch& touch) { touchMoved(touch); };
    listener->onEnded = [this](const engine::Touch& touch) { touchEnded(touch); };
    engine::TouchDispatcher::instance().add(this, listener);

    if (!isDotLevelPlayable(level_)) {
        engine::TextStyle style{.fontFile = "heiti_s.ttf", .fontSize = 80};
        style.align = engine::TextAlign::Center;
        if (engine::TextLabel* tip =
                engine::TextLabel::create(shell::Language::getStringByKey("dot_game_tip"), style)) {
            tip->setColor(kTipColor);
            tip->setScale(0.6f);
            tip->setPosition(visible.width / 2, visible.height / 2);
            addChild(tip);
        }
        // The bars created below read a play in either case, so the tip screen hands them an empty
        // one.
        play_ = DotPlay{};
    } else {
        const DotLevelSpec spec = dotLevelSpec(level_);
        playable_ = play_.start(spec, [] { return engine::random::u32(); });
        if (!playable_)
            engine::logf(engine::LogLevel::Warn, "game",
                         "dot linking: level %d has no pair to make; it is lost", level_);
        // The origin is the centre of cell (0, 0), not a corner, hence one step fewer than there
        // are columns or rows. With 6 columns of 100 on a width of 640 it is (640 - 500) / 2 = 70,
        // and the centres run from 70 to 570.
        origin_ = {(visible.width - (play_.board().cols() - 1) * cellSize_) / 2,
                   (visible.height - (play_.board().rows() - 1) * cellSize_) / 2};
        topY_ = origin_.y + (play_.board().rows() - 1) * cellSize_;
        buildBoard();
    }
    // Made for the tip screen too, because touchEnded and drawPath use it without a null test.
    pathLine_ = engine::DrawNode::create(2);
    addChild(pathLine_, kLineZ);

    bars_ = DotBars::create(
        play_, level_, visible, [this](DotItem item) { itemPressed(item); },
        [this] { settingsPressed(); });
    // The game can run without its bars: later uses of bars_ test it first.
    if (bars_) addChild(bars_, kTopBarZ);
    if (playable_ && play_.state() == DotState::Over) endTurn();
    return true;
}

// Row 0 lies at origin_ and y grows with the row. The row need not be on the board: syncPieces
// passes board.rows(), one past the last, as the starting place of new pieces.
engine::Vec2 DotGame::cellCentre(int row, int col) const {
    return {origin_.x + col * cellSize_, origin_.y + row * cellSize_};
}

// Returns a sprite without parent or position, or null when its picture is missing; the caller
// places and adds it. The tag holds the board code the sprite was made for, which syncPieces
// compares with the board and continueGame uses to find the scale.
engine::Sprite* DotGame::makePiece(int type) const {
    engine::Sprite* piece = nullptr;
    if (type == kCellFire)
        piece = engine::Sprite::createFromFrameName("dot_machine3.png");
    else if (type == kCellBlock)
        piece = engine::Sprite::createFromFrameName("dot_machine4.png");
    else
        piece = engine::Sprite::createFromFrameName("dot.png");
    if (!piece) return nullptr;
    piece->setTag(type);
    piece->setScale(normalScale(type));
    if (type == kCellBlock) piece->setOpacity(200);
    // Codes above the anchor's keep the colours of their own picture.
    if (type <= kCellAnchor) piece->setColor(dotColor(type));
    if (type == kCellAnchor) {
        // The mark is a child of the piece, so it moves and shrinks along with it. Its position is
        // therefore in the piece's own coordinates.
        if (engine::Sprite* mark = engine::Sprite::createFromFrameName("dot_anchor.png")) {
            const engine::Size size = piece->contentSize();
            mark->setPosition(size.width / 2, size.height / 2);
            piece->addChild(mark);
        }
    }
    return piece;
}

void DotGame::buildBoard() {
    const DotBoard& board = play_.board();
    for (int r = 0; r < board.rows(); ++r) {
        for (int c = 0; c < board.cols(); ++c) {
            const int v = board.code(r, c);
            // A blank cell gets only its background picture. It has no entry in pieces_ and no
            // ice, so later passes leave it as it is.
            if (v == kCellBlank) {
                if (engine::Sprite* blank = engine::Sprite::createFromFrameName("dot_white.png")) {
                    blank->setScale(cellSize_ / blank->contentSize().width);
                    blank->setColor(kBlankColor);
                    blank->setOpacity(kBlankOpacity);
                    blank->setPosition(cellCentre(r, c));
                    addChild(blank, kPieceZ);
                }
                continue;
            }
            if (v > 0) {
                if (engine::Sprite* piece = makePiece(v)) {
                    piece->setPosition(cellCentre(r, c));
                    addChild(piece, kPieceZ);
                    // The key is the id and not the cell, so the same sprite is found again after
                    // the board has moved its piece elsewhere.
                    pieces_[board.pieceId(r, c)] = piece;
                }
            }
            // Reached for cells without a piece as well, so ice can lie over an empty cell.
            placeIce(r, c);
        }
    }
    // The strengths shown have just been copied from the board, so this first pass finds no
    // change: it tints the ice and plays no sound.
    refreshIce();
}

// Ice is a pair of sprites at two depths. If either picture is missing neither is shown, and
// refreshIce passes over the cell because it has no front sprite.
void DotGame::placeIce(int row, int col) {
    if (play_.board().ice(row, col) < 1) return;
    engine::Sprite* back = engine::Sprite::createFromFrameName("dot_ice1.png");
    engine::Sprite* front = engine::Sprite::createFromFrameName("dot_ice2.png");
    if (!back || !front) return;
    for (engine::Sprite* ice : {back, front}) {
        ice->setScale(0.85f);
        ice->setPosition(cellCentre(row, col));
    }
    back->setOpacity(120);
    front->setOpacity(180);
    addChild(back, 0);
    addChild(front, kFrontIceZ);
    iceBack_[row][col] = back;
    iceFront_[row][col] = front;
    iceShown_[row][col] = play_.board().ice(row, col);
}

// Compares the strength last shown with the board's and changes the pictures to match. Sounds are
// gathered in two flags, so many cells breaking in one turn still give one crack and one shatter
// sound.
void DotGame::refreshIce() {
    const DotBoard& board = play_.board();
    bool cracked = false;
    bool shattered = false;
    for (int r = 0; r < board.rows(); ++r) {
        for (int c = 0; c < board.cols(); ++c) {
            engine::Sprite* front = iceFront_[r][c];
            if (!front) continue;
            const int strength = board.ice(r, c);
            if (strength == 0) {
                front->removeFromParent();
                if (iceBack_[r][c]) iceBack_[r][c]->removeFromParent();
                // Clearing both pointers makes later passes skip the cell; the removed sprites
                // must not be touched again.
                iceFront_[r][c] = iceBack_[r][c] = nullptr;
                shattered = true;
                continue;
            }
            if (strength < iceShown_[r][c]) {
                // The next crack picture: the first hit shows crack 1, the second crack 2.
                front->removeAllChildren();
                // The digit after "dot_ice3" is the crack: strength 2 loads dot_ice31.png and
                // strength 1 loads dot_ice32.png. Ice that drops from 3 to 1 between two passes
                // goes straight to the second picture.
                const std::string name = "dot_ice3" + std::to_string(3 - strength) + ".png";
                if (engine::Sprite* crack = engine::Sprite::createFromFrameName(name)) {
                    crack->setOpacity(150);
                    const engine::Size size = front->contentSize();
                    crack->setPosition(size.width / 2, size.height / 2);
                    front->addChild(crack);
                }
                cracked = true;
            }
            iceShown_[r][c] = strength;
            const int v = board.code(r, c);
            // The tint follows the piece now in the cell, so it is set on every pass and not just
            // when the ice is hit: pieces move beneath ice that stays. An empty cell gives white.
            front->setColor(v <= 0           ? engine::Color{255, 255, 255}
                            : v == kCellFire ? kFireIce
                                             : dotColor(v));
        }
    }
    if (cracked) model()->playEffect("dot_iceCrack.mp3");
    if (shattered) model()->playEffect("dot_iceShatter.mp3");
}

// The one gate for playing touches and item presses. Each flag has its own owner and is cleared
// apart from the others, so closing a panel cannot open input in the middle of a turn. A new state
// that must block play belongs here.
bool DotGame::acceptsInput() const {
    return playable_ && play_.state() == DotState::Playing && !settling_ && !bannerShown_ &&
           !windowOpen_ && !offerOpen_ && !panelOpen_;
}

// The reverse of cellCentre: rounds to the nearest cell, then drops points too far from its
// centre. With origin 70 and cells of 100, x = 255 gives 1.85, so column 2 with centre 270, and 15
// is within the reach of 35. At x = 225 the column is again 2, but 45 is too far. A miss returns
// row -1, which callers test for.
DotCell DotGame::cellAt(engine::Vec2 point) const {
    const DotBoard& board = play_.board();
    const int col = static_cast<int>(std::lround((point.x - origin_.x) / cellSize_));
    const int row = static_cast<int>(std::lround((point.y - origin_.y) / cellSize_));
    if (!board.inside(row, col)) return {-1, -1};
    const engine::Vec2 centre = cellCentre(row, col);
    if (std::abs(point.x - centre.x) > cellSize_ * kTouchReach ||
        std::abs(point.y - centre.y) > cellSize_ * kTouchReach)
        return {-1, -1};
    return {row, col};
}

// Looks the sprite up through the board's current id for the cell. The answer is null for a cell
// without a sprite, and also for a new piece that syncPieces has not drawn yet.
engine::Sprite* DotGame::pieceAt(int row, int col) const {
    const auto at = pieces_.find(play_.board().pieceId(row, col));
    return at == pieces_.end() ? nullptr : at->second;
}

// Expects the result of path_.enter, so soundIndex() is read after the path has taken the step and
// the click matches the path as it now stands.
void DotGame::linkSound(DotPath::Step step) {
    switch (step) {
        case DotPath::Step::Started:
        case DotPath::Step::Linked:
        case DotPath::Step::SteppedBack:
        case DotPath::Step::Reopened:
            model()->playEffect(
                ("dot_click" + std::to_string(path_.soundIndex()) + ".mp3").c_str());
            break;
        case DotPath::Step::SquareClosed:
            model()->playEffect("dot_square.mp3");
            shell::AdUser::sharedUser()->vibrator();
            break;
        case DotPath::Step::Ignored:
            break;
    }
}

bool DotGame::touchBegan(const engine::Touch& touch) {
    if (!acceptsInput()) return false;
    path_.reset();
    // Converted to this node's coordinates, the ones cellCentre uses, so hits and the loose end of
    // the line agree with the drawn board.
    finger_ = convertToNodeSpace(touch.location);
    const DotCell cell = cellAt(finger_);
    if (armed_) return itemTouch(cell);
    if (cell.row >= 0) linkSound(path_.enter(play_.board(), cell));
    drawPath();
    // A touch that begins between dots is accepted as well: the path can start later, when the
    // finger slides onto a dot.
    return true;
}

void DotGame::touchMoved(const engine::Touch& touch) {
    // With an item armed the cell is chosen where the touch began; sliding neither changes it nor
    // draws a path.
    if (!acceptsInput() || armed_) return;
    finger_ = convertToNodeSpace(touch.location);
    const DotCell cell = cellAt(finger_);
    if (cell.row >= 0) linkSound(path_.enter(play_.board(), cell));
    drawPath();
}

void DotGame::touchEnded(const engine::Touch& touch) {
    (void)touch;
    // Cleared before any return, so no line is left on the screen however the touch ends.
    pathLine_->clear();
    if (armed_) {
        if (acceptsInput()) itemRelease();
        return;
    }
    // Input can close while the finger is down, for example when the settings panel opens. The
    // path is then dropped without being played.
    if (!acceptsInput() || path_.empty()) {
        path_.reset();
        return;
    }
    // A release that the rules refuse costs nothing and starts no animation. After an accepted one
    // the board has already changed while the sprites have not, so settling_ must shut input until
    // endTurn.
    if (play_.release(path_)) {
        settling_ = true;
        animateTurn(0);
    }
    path_.reset();
}

void DotGame::drawPath() {
    pathLine_->clear();
    const std::vector<DotCell>& cells = path_.cells();
    if (cells.empty()) return;
    const engine::Color4F colour = toColor4F(dotColor(path_.type()));
    for (size_t i = 1; i < cells.size(); ++i)
        pathLine_->drawSegment(cellCentre(cells[i - 1].row, cells[i - 1].col),
                               cellCentre(cells[i].row, cells[i].col), kLineRadius, colour);
    const engine::Vec2 last = cellCentre(cells.back().row, cells.back().col);
    // The loose end runs from the last linked dot to the finger. Once a square is closed there is
    // none.
    if (!path_.isSquareClosed()) pathLine_->drawSegment(last, finger_, kLineRadius, colour);
}

// Plays out a change the board has already made, starting after removeDelay seconds. Pieces are
// gone at removeDelay + kRemoveSeconds, when syncPieces runs, and endTurn follows at removeDelay +
// kSettleSeconds. kSettleSeconds must therefore not be smaller than kRemoveSeconds.
void DotGame::animateTurn(double removeDelay) {
    // Removed pieces shrink away; once they are gone the rest fall and new ones come.
    for (const DotEvent& event : play_.board().events()) {
        if (event.kind != DotEvent::Kind::Removed && event.kind != DotEvent::Kind::AnchorLeft)
            continue;
        const auto at = pieces_.find(event.id);
        if (at == pieces_.end()) continue;
        at->second->begin(engine::Chain::of(engine::Wait::of(removeDelay),
                                            engine::Scale::to(kRemoveSeconds, 0),
                                            engine::Detach::of()));
        // Out of the map at once, so syncPieces does not take it for a leftover; the sprite
        // shrinks and detaches itself.
        pieces_.erase(at);
        if (event.kind == DotEvent::Kind::AnchorLeft) model()->playEffect("dot_anchor.mp3");
    }
    // Run on the screen and not on a piece, so the turn comes to its end even when no piece was
    // removed.
    begin(engine::Chain::of(engine::Wait::of(removeDelay + kRemoveSeconds),
                            engine::Call::of([this] { syncPieces(); }),
                            engine::Wait::of(kSettleSeconds - kRemoveSeconds),
                            engine::Call::of([this] { endTurn(); })));
}

// Makes the sprites match the board. Sprites are matched by id and moved from pieces_ into kept: a
// known piece slides to its cell, one whose code changed is replaced, and an unknown id gets a new
// sprite. Calling it with nothing changed moves nothing.
void DotGame::syncPieces() {
    const DotBoard& board = play_.board();
    std::map<int, engine::Sprite*> kept;
    bool burnt = false;
    for (int r = 0; r < board.rows(); ++r) {
        for (int c = 0; c < board.cols(); ++c) {
            const int v = board.code(r, c);
            if (v <= 0) continue;
            const int id = board.pieceId(r, c);
            engine::Sprite* piece = nullptr;
            const auto at = pieces_.find(id);
            if (at != pieces_.end()) {
                piece = at->second;
                // Taking each matched piece out leaves in pieces_ only those the board no longer
                // has.
                pieces_.erase(at);
                if (piece->tag() != v) {
                    // A dot that caught fire takes the fire's picture where it stands.
                    const engine::Vec2 where = piece->position();
                    piece->removeFromParent();
                    piece = makePiece(v);
                    if (!piece) continue;
                    piece->setPosition(where);
                    addChild(piece, kPieceZ);
                    burnt = burnt || v == kCellFire;
                }
            } else {
                piece = makePiece(v);
                if (!piece) continue;
                // New pieces start one row above the top of their column. On a board of 6 rows
                // that is row 6, whatever cell they are bound for; all take the same kFallSeconds,
                // so those with further to go fall faster.
                piece->setPosition(cellCentre(board.rows(), c));
                addChild(piece, kPieceZ);
            }
            const engine::Vec2 target = cellCentre(r, c);
            // A piece that moved lands with two small hops.
            if (piece->position() != target)
                piece->begin(engine::Chain::of(engine::Move::to(kFallSeconds, target),
                                               engine::Hop::by(0.2, {0, 0}, 6, 2)));
            kept[id] = piece;
        }
    }
    // What is still here has no cell on the board any more.
    for (auto& [id, piece] : pieces_) piece->removeFromParent();
    pieces_ = std::move(kept);
    if (burnt) model()->playEffect("dot_fire.mp3");
    // Ice changes are shown here and not at the release, so cracks appear as the pieces begin to
    // fall.
    refreshIce();
}

// Closes each turn: opens input again, brings the bars up to date and shows a banner unless play
// goes on.
void DotGame::endTurn() {
    settling_ = false;
    if (bars_) bars_->update(play_);
    const DotState state = play_.state();
    if (state == DotState::Playing) return;
    // The end banner is shown once per ending; continueGame resets endShown_. A board without a
    // pair is not held back by it, since that can happen many times in a game.
    if ((state == DotState::Won || state == DotState::Over) && endShown_) return;
    showBanner();
}

void DotGame::showBanner() {
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const float W = visible.width;
    const float H = visible.height;
    const DotState state = play_.state();
    // Set before the banner exists, so input stays shut from here on, also on the path where its
    // picture is missing.
    bannerShown_ = true;
    if (state == DotState::Won || state == DotState::Over) endShown_ = true;
    engine::NineSliceSprite* banner = engine::NineSliceSprite::create("dot_tips.png");
    if (!banner) {
        // Without a picture the steps after the banner must still run, or the game would stop with
        // input shut.
        bannerDone();
        return;
    }
    banner->setContentSize({kBannerWidth, kBannerHeight});
    banner->setColor(kBannerColor);
    banner->setPosition(W / 2, H + kBannerHeight / 2);
    engine::TextStyle style{.fontFile = "heiti_s.ttf", .fontSize = 54};
    style.align = engine::TextAlign::Center;
    // The number of the state is part of the text key, so reordering DotState would put the wrong
    // words on the banner.
    const std::string key = "dot_show" + std::to_string(static_cast<int>(state));
    if (engine::TextLabel* text =
            engine::TextLabel::create(shell::Language::getStringByKey(key), style)) {
        text->setColor(kBannerText);
        text->setPosition(kBannerWidth / 2, kBannerHeight / 2);
        banner->addChild(text);
    }
    addChild(banner, kTopBarZ);
    // The banner comes to rest after 0.25 + 3 × 0.15 = 0.7 s, when the end sound plays and a win
    // takes its bonus. It then stays 0.5 s and leaves in 0.3 s, so bannerDone runs 1.5 s after the
    // start.
    banner->begin(
        engine::Chain::of(engine::Wait::of(0.25), engine::Move::to(0.15, {W / 2, H / 2 - 64}),
                          engine::Move::to(0.15, {W / 2, H / 2 + 32}),
                          engine::Move::to(0.15, {W / 2, H / 2}), engine::Call::of([this, state] {
                              if (state == DotState::Won) {
                                  engine::log(engine::LogLevel::Info, "game", "WON");
                                  model()->playEffect("dot_won.mp3");
                                  play_.takeEndBonus();
                                  if (bars_) bars_->update(play_);
                              } else if (state == DotState::Over) {
                                  model()->playEffect("dot_over.mp3");
                              }
                          }),
                          engine::Wait::of(0.5), engine::Move::to(0.15, {W / 2, H / 2 + 48}),
                          engine::Move::to(0.15, {W / 2, -kBannerHeight / 2}),
                          engine::Call::of([this] { bannerDone(); }), engine::Detach::of()));
}

// Goes on from the state the banner announced. After a win or a loss bannerShown_ stays set, which
// keeps the board shut beneath the result window; only the branch without a pair clears it here.
void DotGame::bannerDone() {
    const DotState state = play_.state();
    if (state == DotState::NoPair) {
        play_.resolveNoPair();
        syncPieces();
        bannerShown_ = false;
        // A board on which no pair can ever be made ends the game as lost.
        if (play_.state() == DotState::Over) showBanner();
        return;
    }
    if (state == DotState::Over) {
        if (bars_) bars_->slideOut();
        // The pieces shrink to nothing but stay in pieces_, so continueGame can bring the same
        // sprites back.
        for (auto& [id, piece] : pieces_) piece->begin(engine::Scale::to(0.2, 0));
        begin(engine::Chain::of(engine::Wait::of(1.0), engine::Call::of([this] { showResult(); })));
        return;
    }
    // Won: the moves left count down into points, 0.1 s apart from 0.5 s on; then the bars
    // leave and the window comes.
    const int moves = play_.movesLeft();
    if (moves > 0) {
        begin(engine::Chain::of(engine::Wait::of(0.5),
                                engine::Loop::of(engine::Chain::of(engine::Call::of([this] {
                                                                       play_.takeBonusMove();
                                                                       model()->playEffect(
                                                                           "dot_score1.mp3");
                                                                       if (bars_)
                                                                           bars_->update(play_);
                                                                   }),
                                                                   engine::Wait::of(0.1)),
                                                 moves)));
    }
    // Runs beside the countdown and is timed to follow it. With 5 moves left the points fall at
    // 0.5 to 0.9 s, the bars leave at 5 × 0.1 + 0.5 = 1.0 s and the window comes at 1.5 s. With
    // none left the bars leave at 0.5 s.
    begin(engine::Chain::of(engine::Wait::of(moves * 0.1 + 0.5), engine::Call::of([this] {
                                if (bars_) bars_->slideOut();
                            }),
                            engine::Wait::of(0.5), engine::Call::of([this] { showResult(); })));
}

// Only the window of a lost game gets a name, since that is the one continueGame has to find and
// remove.
void DotGame::showResult() {
    const bool won = play_.state() == DotState::Won;
    DotWindow* window = DotWindow::create(won, play_.score(), play_.starScale());
    if (!window) return;
    windowOpen_ = true;
    if (won)
        addChild(window, kWindowZ);
    else
        addChild(window, kWindowZ, kOverWindowName);
}

// Takes a lost game up again. If the rules refuse, it returns false with the screen untouched;
// otherwise it undoes what the loss did: window, flags, bars and shrunken pieces.
bool DotGame::continueGame() {
    if (!play_.continueAfterLoss()) return false;
    if (engine::Node* window = childByName(kOverWindowName)) window->removeFromParent();
    windowOpen_ = false;
    bannerShown_ = false;
    endShown_ = false;
    if (bars_) {
        bars_->slideIn();
        bars_->update(play_);
    }
    // Every piece comes back at its own scale (blocks are drawn larger than dots).
    for (auto& [id, piece] : pieces_) {
        // Stops a shrink still running, which would otherwise work against the new scale. A move
        // cut short by this is completed by the syncPieces below.
        piece->cancelActions();
        piece->setScale(normalScale(piece->tag()));
    }
    syncPieces();
    return true;
}

// A press arms the item, switches to it from another one, or puts it away when it is already
// armed. No count is spent here: itemTouch and itemRelease do that.
void DotGame::itemPressed(DotItem item) {
    if (!acceptsInput()) return;
    shell::GameModel* m = model();
    m->playEffect("dot_button.mp3");
    const int count = item == DotItem::Erase     ? m->dotErase
                      : item == DotItem::Shuffle ? m->dotShuffle
                                                 : m->dotArrow;
    if (count < 1) {
        // None left: the offer of a top-up for a rewarded ad.
        m->dotRewardKind = item == DotItem::Erase     ? kRewardErase
                           : item == DotItem::Shuffle ? kRewardShuffle
                                                      : kRewardArrow;
        if (DotReward* offer = DotReward::create(this)) {
            // Input is shut only if the offer could be made, since offerClosed is what opens it
            // again.
            offerOpen_ = true;
            if (bars_) bars_->setItemsEnabled(false);
            addChild(offer, kWindowZ);
        }
        return;
    }
    // With nothing armed this is true for each item; only a second press on the armed one makes it
    // false.
    const bool arming = armed_ != item;
    // The old item's marks go before the new item's are laid, so two sets never lie over each
    // other.
    clearArmedMarks();
    armed_.reset();
    if (arming) armed_ = item;
    itemCell_ = {-1, -1};
    if (bars_) bars_->showArmed(item, arming);
    // Does nothing when the press has just put the item away.
    showArmedMarks();
}

void DotGame::settingsPressed() {
    // The panel has its own flag: closing it never gives input back to a turn still settling.
    if (offerOpen_ || windowOpen_) return;
    shell::GameModel* m = model();
    m->playEffect("dot_button.mp3");
    m->isDotSetFromMenu = false;
    if (panelOpen_) {
        panelOpen_ = false;
        if (panel_) panel_->removeSet();
        panel_ = nullptr;
        if (bars_) {
            bars_->showSettingsOpen(false);
            // This only wakes the buttons: a press during a turn still stops at acceptsInput in
            // itemPressed.
            bars_->setItemsEnabled(true);
        }
        return;
    }
    panel_ = DotSet::create();
    if (!panel_) return;
    panelOpen_ = true;
    addChild(panel_, 8);
    if (bars_) {
        bars_->showSettingsOpen(true);
        bars_->setItemsEnabled(false);
    }
}

// Ends what the empty item's branch of itemPressed began. Until it is called, offerOpen_ blocks
// play as well as the settings button.
void DotGame::offerClosed() {
    offerOpen_ = false;
    if (bars_) bars_->setItemsEnabled(true);
}

// Locked items are passed over, so their buttons keep the look the bars gave them. updateItemNum
// also ends the wiggle and hints, which disarm counts on.
void DotGame::refreshItemCounts() {
    if (!bars_) return;
    shell::GameModel* m = model();
    for (const auto& [item, count] :
         {std::pair{DotItem::Shuffle, m->dotShuffle}, std::pair{DotItem::Erase, m->dotErase},
          std::pair{DotItem::Arrow, m->dotArrow}})
        if (DotBars::unlocked(item, level_)) bars_->updateItemNum(item, count);
}

// Shows what the armed item can act on: for the shuffle the dots themselves tremble, for the
// others a pulsing copy is laid at each possible target.
void DotGame::showArmedMarks() {
    if (!armed_) return;
    const DotBoard& board = play_.board();
    const bool erase = *armed_ == DotItem::Erase;
    for (int r = 0; r < board.rows(); ++r) {
        for (int c = 0; c < board.cols(); ++c) {
            const int v = board.code(r, c);
            engine::Sprite* piece = pieceAt(r, c);
            if (!piece) continue;
            if (*armed_ == DotItem::Shuffle) {
                if (isColour(v)) piece->begin(shell::Shake::create(50, 3));
                continue;
            }
            // The same test as in itemTouch; change both together, or the marks will promise
            // targets that a tap does not take.
            if (!(isColour(v) || (erase && (v == kCellAnchor || v == kCellFire)))) continue;
            engine::Sprite* copy = engine::Sprite::createFromFrameName("dot.png");
            if (!copy) continue;
            copy->setColor(v == kCellFire ? kFireIce : dotColor(v));
            copy->setOpacity(150);
            copy->setScale(kDotScale);
            copy->setPosition(cellCentre(r, c));
            addChild(copy);
            copy->begin(engine::LoopForever::of(
                engine::Chain::of(engine::Scale::to(0.35, 1.0f), engine::Scale::to(0.5, 0.9f))));
            // The pulsing has no end of its own, so each copy is kept here for clearArmedMarks to
            // remove.
            highlights_.push_back(copy);
        }
    }
}

void DotGame::clearArmedMarks() {
    for (engine::Sprite* copy : highlights_) copy->removeFromParent();
    highlights_.clear();
    // Trembling dots go back to their cells.
    const DotBoard& board = play_.board();
    for (int r = 0; r < board.rows(); ++r)
        for (int c = 0; c < board.cols(); ++c)
            if (engine::Sprite* piece = pieceAt(r, c); piece && !settling_) {
                piece->cancelActions();
                piece->setPosition(cellCentre(r, c));
            }
}

void DotGame::disarm() {
    clearArmedMarks();
    armed_.reset();
    itemCell_ = {-1, -1};
    refreshItemCounts();
}

// Call only with an item armed. The shuffle is used up in this call; erase and arrow only note the
// cell, and itemRelease carries them out when the finger lifts.
bool DotGame::itemTouch(DotCell cell) {
    const int v = cell.row >= 0 ? play_.board().code(cell.row, cell.col) : 0;
    shell::GameModel* m = model();
    if (*armed_ == DotItem::Shuffle) {
        if (!isColour(v)) return false;
        // The shuffle takes effect at the tap: the dots shake, then take their new cells.
        m->dotShuffle = std::max(m->dotShuffle - 1, 0);
        m->playEffect("dot_shuffle.mp3");
        play_.shuffle();
        // Set before disarm on purpose: clearArmedMarks then lets the dots go on shaking for the
        // 0.5 s until syncPieces sends them to their new cells.
        settling_ = true;
        disarm();
        begin(engine::Chain::of(engine::Wait::of(0.5), engine::Call::of([this] {
                                    syncPieces();
                                    endTurn();
                                })));
        return false;
    }
    // Erase takes a dot, an anchor or a fire; arrow a dot (and with it its colour).
    const bool erase = *armed_ == DotItem::Erase;
    // A tap elsewhere notes no cell and leaves the item armed, so the player can try again.
    if (!(isColour(v) || (erase && (v == kCellAnchor || v == kCellFire)))) return true;
    // The darts of a first finger have flown: a second one may not send a colour more.
    if (!erase && itemCell_.row >= 0) return false;
    itemCell_ = cell;
    if (!erase) {
        m->playEffect("dot_arrow.mp3");
        flyDarts(cell);
    }
    return true;
}

// Degrees from the direction of growing y towards growing x, which is why x comes first in atan2.
// A target at (0, 1) from the start gives 0, one at (1, 0) gives 90 and one at (-1, 0) gives -90.
float DotGame::dotAngle(engine::Vec2 from, engine::Vec2 to) {
    return static_cast<float>(std::atan2(to.x - from.x, to.y - from.y) * 180 / std::numbers::pi);
}

// Sends a dart to each dot that has the tapped dot's code. The tapped dot is among them: its dart
// covers no distance, but brings it the same landing effect as the rest.
void DotGame::flyDarts(DotCell from) {
    const DotBoard& board = play_.board();
    const int type = board.code(from.row, from.col);
    engine::Sprite* tapped = pieceAt(from.row, from.col);
    if (!tapped) return;
    tapped->setColor(kDartGrey);
    // Taken once so that all the darts leave from the same point.
    const engine::Vec2 start = tapped->position();
    for (int r = 0; r < board.rows(); ++r) {
        for (int c = 0; c < board.cols(); ++c) {
            engine::Sprite* target = board.code(r, c) == type ? pieceAt(r, c) : nullptr;
            if (!target) continue;
            engine::Sprite* dart = engine::Sprite::createFromFrameName("dot_line.png");
            if (!dart) return;
            dart->setName(kDartName);
            dart->setPosition(start);
            dart->setScale(kDotScale);
            dart->setColor(kDartGrey);
            dart->setRotation(dotAngle(start, target->position()));
            addChild(dart, kDartZ);
            // Where it lands the dot greys and a fresh dot of its colour grows inside it.
            dart->begin(engine::Chain::of(
                engine::Move::to(kDartSeconds, target->position()),
                engine::Call::of([target, type] {
                    target->setColor(kDartGrey);
                    engine::Sprite* mark = engine::Sprite::createFromFrameName("dot.png");
                    if (!mark) return;
                    const engine::Size size = target->contentSize();
                    mark->setPosition(size.width / 2, size.height / 2);
                    mark->setScale(0);
                    mark->setColor(dotColor(type));
                    target->addChild(mark, kDartMarkZ);
                    mark->begin(engine::Scale::to(kDartGrowSeconds, 1.0f));
                }),
                engine::Detach::of()));
        }
    }
}

// Carries out erase or arrow on the cell noted by itemTouch, and does nothing if there is none.
void DotGame::itemRelease() {
    if (itemCell_.row < 0) return;
    shell::GameModel* m = model();
    const bool erase = *armed_ == DotItem::Erase;
    const DotCell cell = itemCell_;
    // When the rules refuse the cell, the item stays armed and its count is not touched.
    if (erase ? !play_.erase(cell) : !play_.arrow(cell)) return;
    if (erase) {
        m->playEffect("dot_erse.mp3");
        m->dotErase = std::max(m->dotErase - 1, 0);
    } else {
        m->dotArrow = std::max(m->dotArrow - 1, 0);
    }
    disarm();
    settling_ = true;
    // The arrow's darts fly before its dots go.
    animateTurn(erase ? 0 : 0.8);
}

// Pays out a watched ad by the kind stored when the offer was made. It works on the model, so
// items are added even if no play screen is running; a continue needs a running one and otherwise
// has no effect.
void DotGame::reward(int amount) {
    shell::GameModel* m = model();
    const int kind = m->dotRewardKind;
    // Cleared before anything is paid, so a repeated call does not find the same offer again.
    m->dotRewardKind = 0;
    if (kind == kRewardContinue) {
        if (DotGame* shown = current.running()) shown->continueGame();
        return;
    }
    // A working copy in the order erase, shuffle, arrow. The model is written only after the grant
    // succeeds.
    DotItemCounts counts{m->dotErase, m->dotShuffle, m->dotArrow};
    if (!grantDotReward(kind, amount, counts, nullptr)) return;
    m->dotErase = counts.erase;
    m->dotShuffle = counts.shuffle;
    m->dotArrow = counts.arrow;
    if (DotGame* shown = current.running()) shown->refreshItemCounts();
}

}  // namespace dot
