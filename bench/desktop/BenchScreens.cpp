/*
 * Opens one of a fixed set of game screens by name and steps it one frame at a time, so that its
 * update and drawing can be measured. Constructing a HeadlessScreen sets the resource root and
 * language, starts the launcher app, and has open() put the wanted screen in place of the game
 * list. Each nextFrame() call then runs the engine for one fixed step into the renderer and hands
 * back the renderer's rectangles.
 */
#include "bench/desktop/BenchScreens.h"

#include <string>

#include "engine/core/Node.h"
#include "engine/core/ScreenRunner.h"
#include "engine/physics/PhysicsBodies.h"
#include "engine/resources/FileLocator.h"
#include "games/flight/BirdSprite.h"
#include "games/flight/FlightGameLayer.h"
#include "games/flight/FlightGameScene.h"
#include "games/flight/rules/FlightPipes.h"
#include "games/hex/HexGame.h"
#include "games/sort/SortGame.h"
#include "games/sort/SortWin.h"
#include "games/tile/TileGame.h"
#include "games/tile/TileLayer.h"
#include "shell/AtlasLoader.h"
#include "shell/GameModel.h"
#include "shell/catalog/GameCatalog.h"

namespace benchscreens {
namespace {

// Flies the bird through the pipes: a flap whenever it sinks below the middle of the next
// gap, so the play goes on for as long as a measurement takes.
class Autopilot : public engine::Node {
  public:
    explicit Autopilot(flight::FlightGameLayer* layer) : layer_(layer) {}
    bool init() override {
        if (!engine::Node::init()) return false;
        setFrameUpdates(true);
        return true;
    }
    void onFrame(float) override {
        flight::BirdSprite* bird = flight::BirdSprite::getInstance();
        if (!bird || layer_->state() != flight::kGamePlaying) return;
        const engine::Rect birdBox = bird->worldBox();
        // With no pipe ahead the target stays at the bird's own height, so the test at the end
        // cannot pass and the bird is left alone.
        float target = birdBox.center().y;
        float nearest = 1e9f;
        for (engine::Node* pair : layer_->pipeNodes()) {
            engine::Node* lower = pair->childByTag(flight::kTagPipeUp);
            engine::Node* upper = pair->childByTag(flight::kTagPipeDown);
            if (!lower || !upper) continue;
            const engine::Rect low = lower->worldBox(), high = upper->worldBox();
            // A pair counts until its right edge is behind the bird, so its gap is still aimed at
            // while the bird is inside. Of the others the smallest left edge wins: with the bird's
            // left edge at 100 and pipes at 40-90, 150-200 and 300-350, the second is chosen.
            if (low.maxX() < birdBox.minX() || low.minX() > nearest) continue;
            nearest = low.minX();
            target = (low.maxY() + high.minY()) / 2;
        }
        const engine::PhysicsBody* body = engine::physicsBody(bird);
        // For a gap from 300 to 500 the target is 400 and a flap comes below 360. The velocity
        // test holds back further flaps while the bird is still rising from the last one.
        if (birdBox.center().y < target - 40 && body && body->velocity().y <= 0) layer_->onTouch();
    }

  private:
    flight::FlightGameLayer* layer_;
};

void replaceWith(engine::Screen* screen) {
    engine::ScreenRunner::instance().replace(screen);
}

}  // namespace

const std::vector<std::string_view>& animatedScreenNames() {
    static const std::vector<std::string_view> names{"sort_win", "flight_ready", "flight_play",
                                                     "tile_won"};
    return names;
}

const std::vector<std::string_view>& screenNames() {
    // Starts from the animated names, so one added there appears in both lists. The lambda runs
    // once, on the first call.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all = animatedScreenNames();
        all.insert(all.end(), {"hex_play", "list"});
        return all;
    }();
    return names;
}

// Returns false for an unknown name and when a part of the screen cannot be made; the running
// screen is then not replaced.
bool open(std::string_view name) {
    shell::GameModel* model = shell::GameModel::shareModel();
    // The launcher already starts on the game list, so there is nothing to replace.
    if (name == "list") return true;
    if (name == "sort_win") {
        model->sortCurrLevel = 0;
        sort::SortGame* game = sort::SortGame::createScene();
        sort::SortWin* overlay = game ? sort::SortWin::createLayer() : nullptr;
        // A missing game also leaves the overlay null, so this one test covers both.
        if (!overlay) return false;
        game->addChild(overlay, 100);
        replaceWith(game);
        return true;
    }
    if (name == "flight_ready" || name == "flight_play") {
        auto* scene = engine::create<flight::FlightGameScene>();
        if (!scene || !scene->gameLayer()) return false;
        if (name == "flight_play") {
            flight::FlightGameLayer* layer = scene->gameLayer();
            layer->onTouch();  // gravity on, the pipes come
            if (auto* pilot = engine::create<Autopilot>(layer)) scene->addChild(pilot);
        }
        replaceWith(scene);
        return true;
    }
    if (name == "tile_won") {
        model->tileCurrScene = 0;
        model->tileCurrLevel = 0;
        tile::TileGame* game = tile::TileGame::createScene();
        tile::TileLayer* overlay = game ? tile::TileLayer::createLayer() : nullptr;
        if (!overlay) return false;
        overlay->tileWon();
        game->addChild(overlay, tile::TileGame::kOverlayZ);
        replaceWith(game);
        return true;
    }
    if (name == "hex_play") {
        engine::Screen* game = hex::HexGame::createScene();
        if (!game) return false;
        replaceWith(game);
        return true;
    }
    return false;
}

// Clears the shared model and atlases before use as the destructor does after it, so that no
// screen starts with what an earlier one left.
HeadlessScreen::Fresh::Fresh() {
    shell::GameModel::resetSharedModel();
    shell::AtlasLoader::destroyInstance();
}

HeadlessScreen::Fresh::~Fresh() {
    shell::GameModel::resetSharedModel();
    shell::AtlasLoader::destroyInstance();
}

HeadlessScreen::HeadlessScreen(std::string_view name, engine::Size frame) : harness_(frame) {
    engine::FileLocator::instance().setRoot(PLAYSHELF_RESOURCE_ROOT);
    engine::setDeviceLanguage("en");
    app_ = shell::makeAppLauncher();
    // The app has to start before open(), which replaces its first screen. If either fails,
    // renderer_ stays empty, and nextFrame() must not be called.
    if (!app_->started() || !open(name)) return;
    const engine::Size visible = harness_.screens().visibleSize();
    // The scale is pixels per design unit: a frame 500 wide showing 1000 units gives 0.5.
    renderer_.emplace(frame, frame.width / visible.width);
}

HeadlessScreen::~HeadlessScreen() {
    if (app_) app_->enteredBackground();
}

const std::vector<engine::PixelRect>& HeadlessScreen::nextFrame() {
    // The fixed step makes the motion depend on the number of frames, not on how long each one
    // took.
    harness_.engine().runFrame(engine::Harness::kFrame, &renderer_->beginFrame());
    return renderer_->finishFrame();
}

}  // namespace benchscreens
