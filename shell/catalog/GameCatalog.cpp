#include "shell/catalog/GameCatalog.h"

#include "shell/AdUser.h"
#include "shell/MainScene.h"

// The games' headers, as they land, each under its own name:
// sliding numbers
#include "games/slide/MenuScene.h"
// tile matching
#include "games/tile/TileGame.h"
#include "games/tile/TileMain.h"
// hexagon blocks
#include "games/hex/HexGame.h"
// bird flight
#include "games/flight/FlightGameScene.h"
// ball sort
#include "games/sort/SortGame.h"
// dot linking
#include "games/dot/DotGame.h"
#include "games/dot/DotGuide.h"
// sudoku
#include "games/sudoku/SDGame.h"
// path joining
#include "games/path/PathGame.h"
#include "games/path/PathSelectScene.h"
// mine sweeping
#include "games/mine/MineGame.h"
// pin circle
#include "games/pin/PinMain.h"
// block puzzle
#include "games/block/BKMenu.h"
// star popping
#include "games/pop/PopGame.h"
#include "games/pop/PopTarget.h"
// ball lines
#include "games/lines/VelmoGame.h"
#include "games/lines/VelmoMenu.h"
// four in a row
#include "games/four/FourMain.h"
// solitaire
#include "games/solitaire/SolitaireMain.h"

namespace shell {
namespace {

struct CatalogLine {
    int tag;                              // its button in the game list
    MainScene::FirstScreen firstScreen;   // what the button opens; null: not landed yet
    int32_t requester;                    // its rewarded-ad requester code, or 0
    AdUser::RewardHandler rewardHandler;  // null: none, or not landed yet
};

// One line per game, in list order. A game that lands fills in its line, e.g.
//     {kTagSliding, &screenOf<&MenuScene::createScene>, 0, nullptr},
//     {kTagSudoku, &screenOf<&SDGame::createScene>, kRequesterSudoku,
//      &rewardOf<&SDGame::updateCoins>},
// (the dot-linking line picks its guide or its level list by `isDotGuide` at the tap, and the
// path-joining handler takes no amount: &rewardWithoutAmount<&PathGame::clearLevel>).
const CatalogLine kCatalog[] = {
    {kTagSliding, &screenOf<&slide::MenuScene::createScene>, 0, nullptr},
    {kTagTile, &screenOf<&tile::TileMain::createScene>, kRequesterTile,
     &rewardOf<&tile::TileGame::rewardedAd>},
    {kTagHex, &screenOf<&hex::HexGame::createScene>, 0, nullptr},
    // The bird flight screen has no create function of its own: the list builds it.
    {kTagFlight, +[]() -> engine::Screen* { return engine::create<flight::FlightGameScene>(); }, 0,
     nullptr},
    {kTagSort, &screenOf<&sort::SortGame::createScene>, 0, nullptr},
    {kTagDot, &dot::dotFirstScreen, kRequesterDots, &rewardOf<&dot::DotGame::reward>},
    {kTagSudoku, &screenOf<&sudoku::SDGame::createScene>, kRequesterSudoku,
     &rewardOf<&sudoku::SDGame::updateCoins>},
    {kTagPath, &screenOf<&path::PathSelectScene::createScene>, kRequesterPath,
     &rewardWithoutAmount<&path::PathGame::clearLevel>},
    {kTagMine, &screenOf<&mine::MineGame::createScene>, 0, nullptr},
    {kTagPin, &screenOf<&pin::PinMain::createScene>, 0, nullptr},
    {kTagBlock, &screenOf<&block::BKMenu::createScene>, 0, nullptr},
    {kTagPop, &screenOf<&pop::PopTarget::createScene>, kRequesterPop,
     &rewardOf<&pop::PopGame::updateCoins>},
    {kTagLines, &screenOf<&lines::VelmoMenu::createScene>, kRequesterLines,
     &rewardOf<&lines::VelmoGame::updateCoins>},
    {kTagFour, &screenOf<&four::FourMain::createScene>, 0, nullptr},
    {kTagSolitaire, &screenOf<&solitaire::SolitaireMain::createScene>, 0, nullptr},
};

}  // namespace

void installGameCatalog() {
    for (const CatalogLine& line : kCatalog) {
        MainScene::setFirstScreen(line.tag, line.firstScreen);
        if (line.requester != 0) AdUser::setRewardHandler(line.requester, line.rewardHandler);
    }
}

std::unique_ptr<engine::Application> makeAppLauncher() {
    installGameCatalog();
    return std::make_unique<AppLauncher>();
}

}  // namespace shell
