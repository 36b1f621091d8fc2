/*
 * Builds the result screen from values kept in the game model, then waits for one of two buttons.
 * init makes the panel first, because the small board and the left-over pieces are its children;
 * createBlockBoard then fills boardCells, which overInfo reads to mark the occupied cells. Without
 * the panel picture both steps are skipped, while the score and the buttons are still set up. Each
 * button callback plays a sound and fades to a new screen.
 */
#include "games/block/BKOver.h"

#include "engine/base/Log.h"
#include "engine/core/ScreenRunner.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/NineSliceSprite.h"
#include "games/block/BKGame.h"
#include "games/block/BKMenu.h"
#include "games/block/BKNode.h"
#include "games/block/BKText.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"
#include "shell/ShellConfig.h"

namespace block {
BKOver* BKOver::createScene() {
    return engine::create<BKOver>();
}

bool BKOver::init() {
    if (!engine::Screen::init()) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const float W = visible.width;
    const float H = visible.height;
    shell::GameModel* model = shell::GameModel::shareModel();
    beginResultScreen(this, kBackground);
    resultPanel = engine::NineSliceSprite::create("bk_over.png");
    const engine::Size panelSize{kPanelWidth, kPanelHeight};
    if (resultPanel) {
        resultPanel->setPreferredSize(panelSize);
        resultPanel->setPosition(W / 2, H / 2 + 164);
        resultPanel->setScale(kPanelScale);
        addChild(resultPanel);
    }

    scoreLabel = keyedLabel(formatText("block_score", model->bkScore), "block_font1", 68,
                            engine::Color::white());
    if (scoreLabel) {
        // This uses the unscaled panel height: the label goes to H/2 + 675 + 148 = H/2 + 823,
        // while the panel at scale 0.85 reaches only 573.75 above its centre, to about H/2 + 738.
        scoreLabel->setPosition(W / 2, H / 2 + kPanelHeight / 2 + 148);
        addChild(scoreLabel);
    }

    engine::ImageButton* again = tintedButton("bk_normalItem.png", kLight, kLightPressed,
                                              [this](engine::MenuItem* s) { menuNewCallback(s); });
    labelButton(again, text("block_new"), "block_font2", 64, kBlue);
    engine::ImageButton* home = tintedButton("bk_normalItem.png", kBlue, kBlue,
                                             [this](engine::MenuItem* s) { menuMainCallback(s); });
    labelButton(home, text("block_main"), "block_font2", 64, engine::Color::white());
    // A button whose picture is missing is null here and is left out; labelButton accepts null
    // too.
    placeResultButtons(this, visible, again, home);

    if (resultPanel) {
        createBlockBoard(panelSize);
        overInfo(panelSize);
    }

    shell::AdUser::sharedUser()->showIntersAd();
    // The leaderboard gets bkTotalScore, not the bkScore shown in the label.
    shell::AdUser::sharedUser()->upLoadScore(model->bkTotalScore, shell::config::kLeaderboardBlock);
    return true;
}

void BKOver::createBlockBoard(engine::Size panel) {
    boardCells = layBoard(resultPanel, [panel](int column, int row, engine::Size w) {
        // Half of the width left over goes to each side, and w.width / 2 turns a cell's left edge
        // into its centre. Row 0 lies at 0.33 * 1350 = 445.5 and higher rows go up.
        return engine::Vec2{(panel.width - kBoardSize * w.width) / 2 +
                                w.width * static_cast<float>(column) + w.width / 2,
                            0.33f * panel.height + w.height * static_cast<float>(row)};
    });
}

void BKOver::overInfo(engine::Size panel) {
    shell::GameModel* model = shell::GameModel::shareModel();
    const auto board = model->get_BKBoard();
    for (int column = 0; column < kBoardSize; ++column)
        for (int row = 0; row < kBoardSize; ++row)
            if (board[static_cast<size_t>(row * kBoardSize + column)] == 1)
                if (BKBoard* cell = boardCells[BKGrid::index(column, row)]) cell->addBlockToBoard();
    const auto trough = model->get_BKTrough();
    for (int slot = 0; slot < 3; ++slot) {
        const int type = trough[static_cast<size_t>(slot)];
        if (type == -1) continue;
        // The type comes from kept data, so it is checked before createNode uses it; a bad one
        // costs only its own slot.
        if (!isPieceType(type)) {
            engine::logf(engine::LogLevel::Warn, "game",
                         "block: kept piece of slot %d was %d; not shown", slot, type);
            continue;
        }
        BKNode* piece = BKNode::createNode(type);
        if (!piece) continue;
        const float w = piece->contentSize().width;
        // c + w is a third of the panel, so the centres do not depend on the piece's size: 1000
        // wide gives about 167, 500 and 833.
        const float c = (panel.width - 3 * w) / 3;
        piece->setPosition(c / 2 + static_cast<float>(slot) * (c + w) + w / 2,
                           0.13f * panel.height);
        piece->blockCanTouch(BKNode::kNoFitOpacity);
        resultPanel->addChild(piece);
    }
}

void BKOver::menuNewCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect(kButtonSound);
    fadeTo(BKGame::createScene());
}

void BKOver::menuMainCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect(kButtonSound);
    fadeTo(BKMenu::createScene());
}

}  // namespace block
