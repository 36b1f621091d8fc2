/*
 * Shows the outcome of a finished game, choosing its layout from the result and mode stored in the
 * shared model, which must be set before the layer is created. The layout runs downwards: the
 * title's centre places the stars or the first number, and the point each helper returns places
 * what follows. After a win, starAction chains itself from star to star. The button handlers
 * update the model first and then fade to a newly created screen.
 */
#include "games/lines/VelmoPop.h"

#include <cstdio>
#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ScreenRunner.h"
#include "engine/text/BitmapFontLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "games/lines/VelmoGame.h"
#include "games/lines/VelmoMenu.h"
#include "games/lines/VelmoMode.h"
#include "games/lines/VelmoPieces.h"
#include "games/lines/VelmoScene.h"
#include "games/lines/rules/VelmoLevel.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"

namespace lines {
namespace {

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

bool isMiddle(int k) {
    return k == 1;
}

}  // namespace

VelmoPop* VelmoPop::createLayer() {
    return engine::create<VelmoPop>();
}

bool VelmoPop::init() {
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    if (!initWithColor(engine::Color{0, 0, 0}, 205, visible.width, visible.height)) return false;
    // Anything other than 1 is shown as a loss, in classic and level mode alike.
    if (model()->lineResult == 1) {
        popCompleted(visible);
    } else {
        popFailed(visible);
    }
    engine::Scheduler::instance().after(
        this, "inters", [](float) { shell::AdUser::sharedUser()->showIntersAd(); }, 0.5);
    return true;
}

// The centre is returned even if a picture is missing, so the layout below doesn't shift. The rays
// make one full turn in six seconds and are added below the outcome picture, which has depth 1.
engine::Vec2 VelmoPop::addTitle(engine::Size visible, const char* shine, const char* title) {
    const engine::Vec2 at{visible.width / 2, visible.height / 2 + 384};
    if (engine::Sprite* rays = engine::Sprite::createFromFile(shine)) {
        rays->setPosition(at);
        rays->begin(engine::LoopForever::of(engine::Turn::by(6, 360)));
        addChild(rays);
    }
    if (engine::Sprite* picture = engine::Sprite::createFromFrameName(title)) {
        picture->setScale(isShortScreen() ? 0.85f : 0.75f);
        picture->setPosition(at);
        titleHeight_ = picture->contentSize().height * picture->scale();
        addChild(picture, 1);
    }
    return at;
}

engine::Vec2 VelmoPop::addStars(engine::Size visible, engine::Vec2 title) {
    const float cx = visible.width / 2;
    engine::Vec2 middle{cx, title.y - 286};
    float middleWidth = 0;
    float middleHeight = 0;
    // The middle star comes first because the outer two are placed from its scaled size. If it is
    // 200 by 200, it measures 160 after scaling: the others sit 136 to either side of the centre
    // and 296 under the title, ten lower than the middle one.
    for (int k : {1, 0, 2}) {
        char name[32];
        std::snprintf(name, sizeof name, "line_bStar%.2d.png", k + 1);
        engine::Sprite* star = engine::Sprite::createFromFrameName(name);
        // A star without a picture leaves its slot null, and starAction stops when it reaches that
        // slot.
        if (!star) continue;
        if (isMiddle(k)) {
            star->setScale(0.8f);
            star->setPosition(middle);
            middleWidth = star->contentSize().width * 0.8f;
            middleHeight = star->contentSize().height * 0.8f;
        } else {
            star->setScale(0.7f);
            star->setPosition(cx + (k == 0 ? -0.85f : 0.85f) * middleWidth,
                              title.y - 256 - middleHeight / 4);
        }
        addChild(star, 1);
        stars_[static_cast<size_t>(k)] = star;
    }
    return middle;
}

engine::Vec2 VelmoPop::addNumber(const char* caption, engine::Vec2 at, float below, int value) {
    engine::Sprite* picture = engine::Sprite::createFromFrameName(caption);
    const engine::Vec2 place{at.x, at.y - below};
    float height = 0;
    if (picture) {
        picture->setPosition(place);
        addChild(picture, 1);
        height = picture->contentSize().height;
    }
    char text[32];
    // Pads to four digits: 75 is shown as 0075, while a longer number is printed in full.
    std::snprintf(text, sizeof text, "%.4d", value);
    // The gap grows with the caption's height; without a caption picture the height is 0 and the
    // number takes the caption's place.
    const engine::Vec2 numberAt{place.x, place.y - 1.25f * height};
    if (engine::BitmapFontLabel* label = engine::BitmapFontLabel::create(text, "line_fonts1.fnt")) {
        label->setScale(0.85f);
        label->setPosition(numberAt);
        addChild(label, 1);
    }
    return numberAt;
}

void VelmoPop::addButtons(bool withNext) {
    engine::ImageButton* back = velmoButton(
        "line_back_n.png", "line_back_c.png", nullptr,
        [this](engine::MenuItem* s) { menuBackCallback(s); }, true);
    engine::ImageButton* replay = velmoButton(
        "line_replay_n.png", "line_replay_c.png", nullptr,
        [this](engine::MenuItem* s) { menuReplayCallback(s); }, true);
    // Back and replay are needed together: if either is missing, no menu is added. A missing next
    // button only leaves that one out.
    if (!back || !replay) return;
    back->setPosition(topLeftCorner(back));
    const float width = replay->contentSize().width * replay->scale();
    // Measured between centres, so buttons of equal width have three quarters of a width between
    // them.
    replay->setPosition(back->position().x + 1.75f * width, back->position().y);
    engine::ButtonMenu* menu = engine::ButtonMenu::create({back, replay});
    if (withNext) {
        if (engine::ImageButton* next = velmoButton(
                "line_next_n.png", "line_next_c.png", nullptr,
                [this](engine::MenuItem* s) { menuNextCallback(s); }, true)) {
            next->setPosition(topRightCorner(next));
            menu->addItem(next);
        }
    }
    addChild(menu, 1, "popMenu");
}

void VelmoPop::popCompleted(engine::Size visible) {
    const engine::Vec2 title = addTitle(visible, "line_winShine.png", "line_win.png");
    const engine::Vec2 middle = addStars(visible, title);
    starIndex_ = 0;
    // The star sprites must exist by now, since starAction looks them up by index. It compares the
    // index with lineWinStar only after lighting a star, so the first one is lit whatever the
    // count.
    starAction();
    addNumber("line_score.png", middle, 226, model()->lineLevelHadScore);
    addButtons(true);
}

void VelmoPop::popFailed(engine::Size visible) {
    shell::GameModel* m = model();
    // Classic mode shows two numbers, the second placed under the first. A lost level shows the
    // three stars but never calls starAction, so they stay unlit.
    if (m->isLineClassic) {
        const engine::Vec2 title = addTitle(visible, "line_overShine.png", "line_over.png");
        const engine::Vec2 score = addNumber("line_score.png", title, 256, m->lineClassScore);
        addNumber("line_high.png", score, 128, classicHighScore(m));
    } else {
        const engine::Vec2 title = addTitle(visible, "line_overShine.png", "line_failed.png");
        const engine::Vec2 middle = addStars(visible, title);
        addNumber("line_score.png", middle, 226, m->lineLevelHadScore);
    }
    addButtons(false);
}

// starIndex_ is both the next star to light and the number already lit. With two stars won, star 0
// raises it to 1 and starts star 1, which raises it to 2 and ends the chain. A star lights 0.35 s
// after its turn begins, so three light at about 0.35, 0.7 and 1.05 s.
void VelmoPop::starAction() {
    if (starIndex_ < 0 || starIndex_ > 2) return;
    engine::Sprite* star = stars_[static_cast<size_t>(starIndex_)];
    if (!star) return;
    const bool middle = isMiddle(starIndex_);
    star->cancelActions();
    star->begin(
        engine::Chain::of(engine::Wait::of(0.25), engine::Scale::to(0.1, middle ? 0.9f : 0.8f),
                          engine::Call::of([this, star] {
                              playEffect("line_star.mp3");
                              char name[32];
                              // Built before the index goes up, because the lit picture's number
                              // is the index plus one.
                              std::snprintf(name, sizeof name, "line_bStar%d.png", starIndex_ + 1);
                              star->showFrame(name);
                              ++starIndex_;
                              // The call acts on the next star, so this one still finishes its
                              // shrink back to the starting scale.
                              if (starIndex_ < model()->lineWinStar) starAction();
                          }),
                          engine::Scale::to(0.1, middle ? 0.8f : 0.7f)));
}

void VelmoPop::menuBackCallback(engine::MenuItem* sender) {
    (void)sender;
    playEffect("s_button.mp3");
    // Leads back to where the mode was entered: the menu for classic, the level map for levels.
    if (model()->isLineClassic) {
        fadeTo(VelmoMenu::createScene());
    } else {
        fadeTo(VelmoScene::createScene());
    }
}

void VelmoPop::menuReplayCallback(engine::MenuItem* sender) {
    (void)sender;
    playEffect("s_button.mp3");
    shell::GameModel* m = model();
    if (m->isLineClassic) {
        // Cleared before the new screen is created, so that screen already finds the flag false
        // and a replay isn't taken for a continued game.
        m->isLineClassicContinue = false;
        fadeTo(VelmoGame::createScene());
    } else {
        m->isLineLevelContinue = false;
        fadeTo(VelmoMode::createScene());
    }
}

void VelmoPop::menuNextCallback(engine::MenuItem* sender) {
    (void)sender;
    playEffect("s_button.mp3");
    shell::GameModel* m = model();
    // Scene and level are both stored, since the step can change either; the new play screen is
    // created only after that.
    const auto [scene, level] = nextLevel(m->lineCurrScene, m->lineCurrLevel);
    m->saveLineCurrScene(scene);
    m->saveLineCurrLevel(level);
    m->isLineLevelContinue = false;
    fadeTo(VelmoMode::createScene());
}

}  // namespace lines
