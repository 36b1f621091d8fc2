/*
 * Slides a settings page in from the right and out again, with a title bar on top. A subclass
 * calls initPage from its init and places its blocks below firstBlockTop. The back button's menu
 * is hidden while the page moves, and the way out ends with the panel getting its buttons back and
 * the page removing itself.
 */
#include "games/mine/MinePage.h"

#include "engine/core/Actions.h"
#include "engine/core/ScreenRunner.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/NineSliceSprite.h"
#include "games/mine/MineMore.h"
#include "games/mine/MineStyle.h"
#include "shell/GameModel.h"

namespace mine {

bool MinePage::initPage(std::string_view titleKey) {
    if (!initWithColor({230, 230, 230}, 255)) return false;
    visible_ = engine::ScreenRunner::instance().visibleSize();
    const float W = visible_.width;
    if (engine::NineSliceSprite* bar = titleBar(
            visible_, titleKey, [this](engine::MenuItem* s) { menuBackCallback(s); }, &backMenu))
        addChild(bar, 1);
    if (backMenu) backMenu->setVisible(false);
    // The page starts one full width to the right, so the move by -W ends at x = 0.
    setPosition(W, 0);
    begin(engine::Chain::of(engine::Move::by(kMineSlideSeconds, {-W, 0}), engine::Call::of([this] {
                                if (backMenu) backMenu->setVisible(true);
                            })));
    return true;
}

float MinePage::firstBlockTop() const {
    return visible_.height - kMineRowHeight - 72;
}

void MinePage::menuBackCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect(kMineCellSound);
    if (backMenu) backMenu->setVisible(false);
    begin(engine::Chain::of(engine::Move::by(kMineSlideSeconds, {visible_.width, 0}),
                            engine::Call::of([this] {
                                // The panel is looked up while the page is still its child, so
                                // this comes before the removal. Under any other parent the cast
                                // gives null and the page just goes.
                                if (auto* panel = dynamic_cast<MineMore*>(parent()))
                                    panel->setButtonsForPage(false);
                                removeFromParent();
                            })));
}

}  // namespace mine
