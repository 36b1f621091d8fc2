/*
 * Runs one level: gameInit loads the tile map into draw_, makes a PathBoard for each cell and adds
 * the labels and buttons. A cell's index in draw_->cells() is also its index in boards, and the
 * code relies on this to pass from rules to pictures. Touches change draw_ first, then updateLine
 * and syncBoard copy the result to the screen. A drag that wins and a video reward both end in
 * gameOver, which records the solve and plays the star before the overlay opens. Nearly everything
 * here reads draw_, so it has to be filled before the labels, buttons and counters are built.
 */
#include "games/path/PathGame.h"

#include <string>

#include "data/PathLevels.h"
#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/Layer.h"
#include "engine/core/ScreenRunner.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"
#include "engine/tiled/TiledMap.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/DrawNode.h"
#include "engine/ui/MenuItem.h"
#include "games/path/PathLevelScene.h"
#include "games/path/PathOver.h"
#include "games/path/PathScreenParts.h"
#include "games/path/PathStoreOnModel.h"
#include "games/path/rules/PathProgress.h"
#include "shell/AdUser.h"
#include "shell/CurrentScreen.h"
#include "shell/GameModel.h"
#include "shell/Language.h"
#include "shell/TouchListening.h"

namespace path {
namespace {

// Colour of the move counter once the steps pass the number from getPathBestByScene.
constexpr engine::Color kOverPar{254, 142, 44};

shell::CurrentScreen<PathGame> current;

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

std::string text(const char* key) {
    return shell::Language::getStringByKey(key);
}

}  // namespace

PathGame* PathGame::createScene() {
    return engine::create<PathGame>();
}

PathGame::~PathGame() = default;

bool PathGame::init() {
    if (!engine::Screen::init()) return false;
    if (!gameInit(engine::ScreenRunner::instance().visibleSize())) return false;
    // Registered only after gameInit has succeeded, so clearLevel is never handed a screen whose
    // set-up failed.
    current.set(this);
    // Cleared for the new play; clearLevel sets it when a reward arrives.
    model()->isPathSolvedByVideo = false;
    model()->rewardedRequester = shell::kRequesterPath;

    // A touch the platform takes away ends like a released one, so no drag is left half done.
    shell::listenToTouches(this, &PathGame::touchBegan, &PathGame::touchMoved,
                           &PathGame::touchEnded,
                           [this](const engine::Touch& touch) { touchEnded(touch); });
    return true;
}

// Reads the tile layer into plain data and lets readPathMap check it against the size listed for
// the level. The output is written only on success; each failure is logged with the file name.
bool PathGame::loadMap(PathMap& map) {
    const std::string name = pathMapFileName(sceneIndex_, levelIndex_);
    engine::Strong<engine::TiledMap> tiled = engine::TiledMap::load(name);
    if (!tiled) {
        engine::logf(engine::LogLevel::Error, "game", "path: level map %s cannot be read",
                     name.c_str());
        return false;
    }
    const engine::TileLayer* layer = tiled->layer("Layer");
    PathLayerData data;
    if (layer) {
        // The ids are stored row by row, so tile (x, y) is at y * width + x: in a layer 5 wide,
        // (2, 1) is entry 7.
        data.width = layer->width();
        data.height = layer->height();
        for (int y = 0; y < data.height; ++y)
            for (int x = 0; x < data.width; ++x) data.ids.push_back(layer->tileAt(x, y));
    }
    // The size tables run through all scenes in one list. With 30 levels to a scene, level 4 of
    // scene 2 is entry 64.
    const int i = sceneIndex_ * kPathSceneLevels + levelIndex_;
    std::string fault;
    // A map without the layer is passed on as null, so that case is refused through the same path,
    // with its reason in fault.
    std::optional<PathMap> read =
        readPathMap(layer ? &data : nullptr, kWidth[size_t(i)], kHeight[size_t(i)], fault);
    if (!read) {
        engine::logf(engine::LogLevel::Error, "game", "path: level map %s is refused: %s",
                     name.c_str(), fault.c_str());
        return false;
    }
    map = std::move(*read);
    return true;
}

// Sets the screen up in a fixed order: level, map, rules, cells, labels, marker, star, buttons. It
// returns false as soon as the map or a cell picture fails, while a missing marker or star picture
// is tolerated.
bool PathGame::gameInit(engine::Size visibleSize) {
    shell::GameModel* m = model();
    // A damaged or edited store must not send the screen outside the levels.
    sceneIndex_ = clampPathScene(m->pathCurrScene);
    levelIndex_ = clampPathLevel(m->pathCurrLevel);
    if (sceneIndex_ != m->pathCurrScene || levelIndex_ != m->pathCurrLevel) {
        engine::logf(engine::LogLevel::Warn, "game",
                     "path: level %d of scene %d is outside the levels; level %d of scene %d "
                     "is played",
                     static_cast<int>(m->pathCurrLevel), static_cast<int>(m->pathCurrScene),
                     levelIndex_, sceneIndex_);
        // The corrected numbers go back to the model, so later readers of the current level agree
        // with what is played.
        m->pathCurrScene = sceneIndex_;
        m->pathCurrLevel = levelIndex_;
    }
    PathMap map;
    if (!loadMap(map)) return false;
    const PathGeometry geometry =
        pathGeometry(map.columns, map.rows, visibleSize.width, visibleSize.height);
    // From here on draw_ has a value; buildLabels, buildButtons, updateLine and syncBoard use it
    // without a test.
    draw_.emplace(map, geometry);

    addPathBackground(this);
    for (const PathCell& cell : draw_->cells()) {
        PathBoard* board = PathBoard::createBoard(cell.boardType, geometry.boardSize,
                                                  geometry.boardSize, cell.centreX, cell.centreY);
        if (!board) {
            engine::log(engine::LogLevel::Error, "game", "path: the cell picture is missing");
            return false;
        }
        addChild(board);
        // Appended in the order of cells(), which keeps boards.at(i) the picture of cell i.
        boards.append(board);
    }
    // Stored before the labels are built, because updateStep compares the move count with the
    // number kept for this level.
    m->savePathBest(draw_->pairCount(), sceneIndex_, levelIndex_);

    buildLabels(visibleSize);
    touchSprite_ = engine::Sprite::createFromFrameName("path_chess.png");
    if (touchSprite_) {
        const engine::Size size = touchSprite_->contentSize();
        // The marker is 320 by 320 whatever the size of its picture.
        if (size.width > 0) touchSprite_->setScale(320 / size.width, 320 / size.height);
        touchSprite_->setOpacity(75);
        touchSprite_->setVisible(false);
        addChild(touchSprite_, 10);
    }
    starSprite_ = engine::Sprite::createFromFrameName("path_star1.png");
    if (starSprite_) {
        // The star is a square, one cell narrower than the columns: 6 columns of 100 give a side
        // of 500.
        const float side = float((map.columns - 1) * geometry.boardSize);
        const engine::Size size = starSprite_->contentSize();
        if (size.width > 0) starSprite_->setScale(side / size.width, side / size.height);
        const PathPoint centre = geometry.starPosition(visibleSize.width);
        starSprite_->setPosition(centre.x, centre.y);
        starSprite_->setOpacity(155);
        starSprite_->setVisible(false);
        addChild(starSprite_, 15);
        m->pathBoardCenter[0] = centre.x;
        m->pathBoardCenter[1] = centre.y;
    }
    buildButtons(visibleSize);
    return true;
}

void PathGame::buildLabels(engine::Size visible) {
    const PathGeometry& g = draw_->geometry();
    lineLabel_ = pathLabel("", 48);
    stepLabel_ = pathLabel("", 48);
    takeStepLabel_ = pathLabel("", 48);
    if (!lineLabel_ || !stepLabel_ || !takeStepLabel_) return;
    updateLine();
    updateStep(0);
    const int stored = model()->getPathStepByScene(sceneIndex_, levelIndex_);
    // A stored 0 means that the level has no solve yet, so a fixed text takes the place of a
    // number.
    if (stored == 0) {
        takeStepLabel_->setText(text("path_best1"));
    } else {
        showBest(stored);
    }
    // updateLine has already filled the label, so this is the height of its real text. The other
    // two labels share the same y.
    const float y = g.labelY(lineLabel_->contentSize().height);
    lineLabel_->setAnchor({0, 0.5f});
    lineLabel_->setPosition(24, y);
    addChild(lineLabel_, 1, "lineLabel");
    stepLabel_->setPosition(visible.width / 2, y);
    addChild(stepLabel_, 1, "stepLabel");
    takeStepLabel_->setAnchor({1, 0.5f});
    takeStepLabel_->setPosition(visible.width - 24, y);
    addChild(takeStepLabel_, 1, "takeStepLabel");
}

// Places replay and video from the right edge inwards, level with the back button, then writes the
// level caption beside the back button. A missing button picture leaves out that button, and the
// video button appears only together with replay.
void PathGame::buildButtons(engine::Size visible) {
    const float W = visible.width, H = visible.height;
    engine::ImageButton* back = addBackButton(
        this, visible, "gameMenu", [this](engine::MenuItem* sender) { menuBackCallback(sender); });
    const float backHeight = back ? back->contentSize().height : 0;
    engine::ImageButton* replay =
        frameButton("path_replayItem.png", "path_replayItem_d.png",
                    [this](engine::MenuItem* sender) { menuReplayCallback(sender); });
    engine::ImageButton* video =
        frameButton("path_moveItem.png", "path_moveItem_d.png",
                    [this](engine::MenuItem* sender) { menuVideoCallback(sender); });
    std::vector<engine::MenuItem*> items;
    if (replay) {
        const float wr = replay->contentSize().width;
        // With W = 1080 and a width of 96 the centre is at 1000, which leaves 32 to the edge. A
        // video button of the same width then lands at 892, with a gap of 12 between the two.
        replay->setPosition(W - wr / 2 - 32, H - backHeight / 2 - 32);
        items.push_back(replay);
        if (video) {
            const float wv = video->contentSize().width;
            video->setPosition(replay->position().x - wr / 2 - wv / 2 - 12,
                               H - backHeight / 2 - 32);
            items.push_back(video);
        }
    }
    // These two buttons have a menu of their own, named so that gameOver can hide it while the
    // back button stays.
    if (engine::ButtonMenu* menu = engine::ButtonMenu::create(items)) {
        menu->setPosition(0, 0);
        addChild(menu, 1, "videoMenu");
    }

    // The level number and the board's size, the size part small and faint.
    const int number =
        pathLevelNumber(sceneIndex_, levelIndex_, static_cast<int>(model()->pathFirstScene));
    const PathGeometry& g = draw_->geometry();
    const std::string caption =
        engine::formatLocalized(32, text("path_level"), {number, g.columns, g.rows});
    engine::TextLabel* level = pathLabel(caption, 76);
    if (!level) return;
    const PathRgb colour = pathSectionColour(static_cast<int>(model()->pathFirstScene));
    level->setColor({uint8_t(colour.r), uint8_t(colour.g), uint8_t(colour.b)});
    level->setAnchor({0, 0.5f});
    if (back)
        level->setPosition(back->position().x + back->contentSize().width / 2 + 24,
                           back->position().y - 2);
    addChild(level, 1, "levelLabel");
    // Counts the characters of the size at the end of the caption: 5x5 has 3, and each side of 10
    // or more adds one, so 10x10 has 5.
    const size_t small = 3 + (g.rows >= 10) + (g.columns >= 10);
    for (size_t k = 0; k < small; ++k) {
        // A letter that the label cannot supply is skipped.
        if (engine::Node* letter = level->letterFromEnd(k)) {
            letter->setScale(0.8f);
            letter->setOpacity(175);
        }
    }
}

void PathGame::updateLine() {
    if (lineLabel_)
        lineLabel_->setText(engine::formatLocalized(32, text("path_line"),
                                                    {draw_->lineCount(), draw_->pairCount()}));
}

void PathGame::updateStep(int steps) {
    if (!stepLabel_) return;
    stepLabel_->setText(engine::formatLocalized(32, text("path_move"), {steps}));
    // Equality does not change the colour: with 6 stored, a count of 6 keeps it and 7 turns it to
    // kOverPar.
    if (model()->getPathBestByScene(sceneIndex_, levelIndex_) < steps)
        stepLabel_->setColor(kOverPar);
}

void PathGame::showBest(int steps) {
    if (takeStepLabel_)
        takeStepLabel_->setText(engine::formatLocalized(32, text("path_best2"), {steps}));
}

// A colour outside the slots counts as having no links, so it never reaches the array.
size_t PathGame::linkCount(int colour) const {
    return colour >= 0 && colour < PathDraw::kColourSlots ? lineSegments_[size_t(colour)].size()
                                                          : 0;
}

// Brings the pictures in line with draw_. The tints are set anew for each cell, but the links are
// compared with the last call, so only the changed end of a path is redrawn during a drag.
void PathGame::syncBoard() {
    const std::vector<PathCell>& cells = draw_->cells();
    for (size_t i = 0; i < cells.size(); ++i) {
        PathBoard* board = boards.at(i);
        board->lineColor = cells[i].lineColor;
        board->lineIndex = cells[i].lineIndex;
        board->showTint(cells[i].tintVisible, cells[i].lineColor);
    }
    // Half the thickness of a link: cells of 100 give 12 + 5 = 17.
    const float radius = float(draw_->geometry().boardSize) * 0.12f + 5;
    for (int c = kPathFirstColour; c <= kPathLastColour; ++c) {
        const std::vector<int>& path = draw_->path(c);
        std::vector<std::pair<int, int>>& drawn = drawnLinks_[size_t(c)];
        std::vector<engine::DrawNode*>& nodes = lineSegments_[size_t(c)];
        // Finds how many links from the start are still right. If (3,4), (4,5), (5,10) are drawn
        // and the path is now 3, 4, 9, keep is 1: two links go and (4,9) is added. The test keep +
        // 1 < path.size() also covers an empty path, where all links go.
        size_t keep = 0;
        while (keep < drawn.size() && keep + 1 < path.size() &&
               drawn[keep] == std::make_pair(path[keep], path[keep + 1]))
            ++keep;
        // drawn and nodes always have the same length, entry k of both being link k, so they
        // shrink together from the back. The node leaves the screen before its pointer is dropped.
        while (drawn.size() > keep) {
            nodes.back()->removeFromParent();
            nodes.pop_back();
            drawn.pop_back();
        }
        const engine::Color rgb = PathBoard::getBoardColor(c);
        const engine::Color4F colour{float(rgb.r) / 255, float(rgb.g) / 255, float(rgb.b) / 255, 1};
        for (size_t k = keep; k + 1 < path.size(); ++k) {
            engine::DrawNode* node = engine::DrawNode::create(2);
            // Stopping here leaves both lists equally long, and the next call tries again from the
            // first link not drawn.
            if (!node) break;
            const PathCell& from = cells[size_t(path[k])];
            const PathCell& to = cells[size_t(path[k + 1])];
            node->drawSegment({float(from.centreX), float(from.centreY)},
                              {float(to.centreX), float(to.centreY)}, radius, colour);
            addChild(node);
            nodes.push_back(node);
            drawn.push_back({path[k], path[k + 1]});
        }
    }
}

// Starts a drag if draw_ accepts the point. touchTaken_ remembers that answer, and the move and
// end handlers do nothing without it.
bool PathGame::touchBegan(const engine::Touch& touch) {
    touchTaken_ = false;
    if (!draw_) return false;
    if (!draw_->begin({touch.location.x, touch.location.y})) return false;
    touchTaken_ = true;
    const int c = draw_->currentColor();
    // An endpoint has its colour as its board type, so this pulses the discs of the taken colour
    // wherever they lie.
    for (size_t i = 0; i < draw_->cells().size(); ++i)
        if (draw_->cells()[i].boardType == c) boards.at(i)->selectAction(c);
    if (touchSprite_) {
        touchSprite_->setColor(PathBoard::getBoardColor(c));
        // The marker starts at the head of the path, which need not be exactly under the finger;
        // from the first move on it follows the finger.
        touchSprite_->setPosition(draw_->headPosition().x, draw_->headPosition().y);
        touchSprite_->setVisible(true);
    }
    updateLine();
    syncBoard();
    return true;
}

void PathGame::touchMoved(const engine::Touch& touch) {
    if (!draw_ || !touchTaken_) return;
    draw_->move({touch.location.x, touch.location.y});
    if (touchSprite_) {
        // The rules choose the opacity on each move, which is why endDrag has to put 75 back.
        touchSprite_->setOpacity(uint8_t(draw_->markerOpacity()));
        touchSprite_->setPosition(touch.location);
    }
    updateLine();
    syncBoard();
}

void PathGame::touchEnded(const engine::Touch& touch) {
    (void)touch;
    if (!draw_ || !touchTaken_) return;
    // Cleared before the drag is finished, so a further end or cancel of the same touch does
    // nothing.
    touchTaken_ = false;
    endDrag(draw_->end());
}

void PathGame::endDrag(const PathDragEnd& end) {
    // The final path is shown first, so the ring, the counters and a possible win appear over an
    // up-to-date board.
    syncBoard();
    if (end.joined) {
        model()->playEffect("item4.mp3");
        // A join may come without a cell, given as a negative index; then there is no ring.
        if (end.joinedCell >= 0) {
            PathBoard* reached = boards.at(size_t(end.joinedCell));
            // The board type is also the tag of the disc on that cell, which lineAction looks up.
            reached->lineAction(reached->boardType);
        }
        updateLine();
        // The step label and the stored last step change only on a join, not while the finger
        // moves.
        model()->pathLastStep = draw_->stepCount();
        updateStep(draw_->stepCount());
    }
    if (touchSprite_) {
        touchSprite_->setOpacity(75);
        touchSprite_->setVisible(false);
    }
    // Comes last, after the counters are written and the marker is hidden.
    if (end.won) gameOver();
}

void PathGame::gameOver() {
    // Both callers rely on this test: nothing is recorded or played until each pair has its line.
    if (draw_->lineCount() < draw_->pairCount()) return;
    shell::GameModel* m = model();
    m->playEffect("path_win.mp3");
    unLockLevel(sceneIndex_, levelIndex_);
    if (engine::Node* menu = childByName("videoMenu")) {
        menu->setVisible(false);
        // The buttons are switched off as well as hidden, so replay and video cannot be started
        // during the star and the overlay.
        if (auto* buttons = dynamic_cast<engine::ButtonMenu*>(menu)) buttons->setEnabled(false);
    }
    if (!starSprite_) return;
    // More steps than pairs earns the second star picture. With 5 pairs, 5 steps keep the first
    // one and 6 change it.
    if (draw_->stepCount() > draw_->pairCount()) {
        // The size on screen is taken before the picture changes, because the new one may have
        // other dimensions. A star 200 wide at scale 2 covers 400; a new picture 160 wide then
        // needs scale 2.5.
        const float scaleX = starSprite_->scaleX() * starSprite_->contentSize().width;
        const float scaleY = starSprite_->scaleY() * starSprite_->contentSize().height;
        starSprite_->showFrame(std::string_view("path_star2.png"));
        const engine::Size size = starSprite_->contentSize();
        if (size.width > 0) starSprite_->setScale(scaleX / size.width, scaleY / size.height);
    }
    starSprite_->setOpacity(155);
    starSprite_->setVisible(true);
    // The star stays for 0.3 s and fades for 0.4 s, so the overlay is added 0.7 s after the win,
    // above the other children.
    starSprite_->begin(
        engine::Chain::of(engine::Wait::of(0.3), engine::Fade::out(0.4), engine::Call::of([this] {
                              if (PathOver* over = PathOver::createLayer())
                                  addChild(over, kOverlayZ);
                          })));
}

void PathGame::unLockLevel(int scene, int level) {
    PathStoreOnModel store;
    const PathSolve solve =
        recordPathSolve(store, scene, level, draw_->stepCount(), draw_->pairCount());
    // The label already shows the stored number, so it changes only when this solve improved on
    // it.
    if (solve.improved) showBest(draw_->stepCount());
}

void PathGame::clearLevel() {
    model()->isPathSolvedByVideo = true;
    PathGame* game = current.running();
    // A reward after the screen is gone, or after the level was solved, changes the model only.
    if (!game || !game->draw_ || !game->draw_->solveByReward()) return;
    game->gameOver();
}

void PathGame::menuBackCallback(engine::MenuItem* sender) {
    (void)sender;
    model()->playEffect("path_back.mp3");
    // If the pages cannot be built, the play screen stays.
    if (PathLevelScene* pages = PathLevelScene::createScene())
        engine::ScreenRunner::instance().replace(pages, engine::Transition::fade(kFadeSeconds));
}

void PathGame::menuReplayCallback(engine::MenuItem* sender) {
    (void)sender;
    model()->playEffect("item4.mp3");
    // Replay builds a new screen from the level numbers still in the model instead of resetting
    // this one. The ad is asked for only when that worked.
    if (PathGame* game = PathGame::createScene()) {
        engine::ScreenRunner::instance().replace(game, engine::Transition::fade(kFadeSeconds));
        shell::AdUser::sharedUser()->showIntersAd();
    }
}

void PathGame::menuVideoCallback(engine::MenuItem* sender) {
    (void)sender;
    model()->playEffect("item4.mp3");
    // Only asks for the video. The level is solved later in clearLevel, when the reward comes back
    // for the requester set in init.
    shell::AdUser::sharedUser()->showRewardedAd();
}

}  // namespace path
