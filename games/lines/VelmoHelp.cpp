/*
 * Builds the pause screen on the engine's nodes and hands its touches to a VelmoPager, which pages
 * a wide container of help pictures inside a scroll view. When the pager reports a page, the
 * caption sprite is looked up by its node name and given that page's frame. The three buttons
 * communicate with the play screens only through the model: the mode flag picks which screen to
 * build, and the mode's continue flag, left alone or cleared, decides between going on and
 * starting again.
 */
#include "games/lines/VelmoHelp.h"

#include <cstdio>

#include "engine/core/Layer.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/ui/ButtonMenu.h"
#include "games/lines/VelmoGame.h"
#include "games/lines/VelmoMenu.h"
#include "games/lines/VelmoMode.h"
#include "games/lines/VelmoPieces.h"
#include "games/lines/VelmoScene.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"
#include "shell/TouchListening.h"

namespace lines {
namespace {

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

// A new play screen of the mode in play.
engine::Screen* playScreen() {
    if (model()->isLineClassic) return VelmoGame::createScene();
    return VelmoMode::createScene();
}

}  // namespace

VelmoHelp* VelmoHelp::createScene() {
    return engine::create<VelmoHelp>();
}

// Title and buttons are required, so init fails without them, while the caption, the pages and the
// dots are each skipped when their picture is missing.
bool VelmoHelp::init() {
    if (!engine::Screen::init()) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const float W = visible.width;
    const bool shortScreen = isShortScreen();
    addBackground(this);
    if (engine::ColorLayer* dim = engine::ColorLayer::create(engine::Color::black(), 180))
        addChild(dim);

    engine::Sprite* title = engine::Sprite::createFromFrameName("line_help.png");
    if (!title) return false;
    // The scale has to be set before titleY is called, because that function works from the scaled
    // height.
    title->setScale(shortScreen ? 0.85f : 0.75f);
    title->setPosition(W / 2, titleY(title));
    addChild(title, 1);
    // Caption, pages and dots hang from the title's centre, so they move with it when the screen
    // height changes.
    const float top = title->position().y;

    engine::ImageButton* back = velmoButton(
        "line_back_n.png", "line_back_c.png", nullptr,
        [this](engine::MenuItem* s) { menuBackCallback(s); }, true);
    engine::ImageButton* replay = velmoButton(
        "line_replay_n.png", "line_replay_c.png", nullptr,
        [this](engine::MenuItem* s) { menuReplayCallback(s); }, true);
    engine::ImageButton* resume = velmoButton(
        "line_resume_n.png", "line_resume_c.png", nullptr,
        [this](engine::MenuItem* s) { menuResumeCallback(s); }, true);
    if (!back || !replay || !resume) return false;
    back->setPosition(topLeftCorner(back));
    // The offset is 1.4 times the unscaled width: a replay picture 100 units wide sits 140 units
    // right of the back button.
    replay->setPosition(back->position().x + 1.75f * replay->contentSize().width * 0.8f,
                        back->position().y);
    resume->setPosition(topRightCorner(resume));
    addChild(engine::ButtonMenu::create({back, replay, resume}), 1, "pauseMenu");

    const float captionY = top - (shortScreen ? 1280 : 1068);
    if (engine::Sprite* caption = engine::Sprite::createFromFrameName("line_help1.png")) {
        caption->setScale(shortScreen ? 0.75f : 0.65f);
        caption->setPosition(W / 2, captionY);
        // showCaption finds the sprite again under this name, so the two strings must stay equal.
        addChild(caption, 1, "f_help");
    }

    engine::Node* container = engine::Node::create();
    // One screen width per page. With W = 1000 the container is 4000 wide and the page centres lie
    // at 500, 1500, 2500 and 3500; a missing picture leaves a gap without shifting the others.
    container->setContentSize({W * kPages, visible.height});
    for (int i = 0; i < kPages; ++i) {
        char name[32];
        // File names count from 1 and the loop from 0, so i = 0 loads line_helpSprite1.png.
        std::snprintf(name, sizeof name, "line_helpSprite%d.png", i + 1);
        engine::Sprite* page = engine::Sprite::createFromFrameName(name);
        if (!page) continue;
        page->setScale(0.85f);
        page->setPosition(W * static_cast<float>(i) + W / 2, top - (shortScreen ? 680 : 576));
        container->addChild(page);
    }
    engine::ScrollView* view = engine::ScrollView::create(visible, container);
    view->setDirection(engine::ScrollView::Direction::Horizontal);
    // The view's own touch handling is off, since the screen's listener feeds the pager instead;
    // with both active, one swipe would be handled twice.
    view->setTouchEnabled(false);
    addChild(view);
    // The view and its container must be filled before the pager gets them; it starts on page 0,
    // which matches the line_help1.png caption set above.
    pager_.setUp(view, kPages, 0);
    pager_.onPage = [this](int) { showCaption(); };
    // Four offsets, 64 units apart and centred on the screen, for the four pages; a change of
    // kPages needs a change here too. Left to right is also the order in which the pager receives
    // them.
    for (float dx : {-96.0f, -32.0f, 32.0f, 96.0f}) {
        engine::Sprite* dot = engine::Sprite::createFromFrameName("line_jew.png");
        if (!dot) continue;
        dot->setPosition(W / 2 + dx, captionY - 256);
        addChild(dot, 1);
        pager_.addDot(dot);
    }

    shell::listenToTouches(this, &VelmoHelp::touchBegan, &VelmoHelp::touchMoved,
                           &VelmoHelp::touchEnded);

    // Asks for the interstitial half a second after init, without holding up the building of the
    // screen.
    engine::Scheduler::instance().after(
        this, "inters", [](float) { shell::AdUser::sharedUser()->showIntersAd(); }, 0.5);
    return true;
}

void VelmoHelp::showCaption() {
    // The cast gives null when init found no caption picture, and then there is nothing to update.
    auto* caption = dynamic_cast<engine::Sprite*>(childByName("f_help"));
    if (!caption) return;
    char name[32];
    // The pager counts pages from 0 and the pictures from 1: page 2 shows line_help3.png.
    std::snprintf(name, sizeof name, "line_help%d.png", pager_.page() + 1);
    caption->showFrame(name);
}

bool VelmoHelp::touchBegan(const engine::Touch& touch) {
    return pager_.began(touch);
}

void VelmoHelp::touchMoved(const engine::Touch& touch) {
    pager_.moved(touch);
}

void VelmoHelp::touchEnded(const engine::Touch& touch) {
    pager_.ended(touch);
}

void VelmoHelp::adjustScrollView(float dx) {
    pager_.adjustScrollView(dx);
}

void VelmoHelp::menuBackCallback(engine::MenuItem* sender) {
    (void)sender;
    playEffect("item4.mp3");
    // The unfinished game stays kept.
    if (model()->isLineClassic) {
        // The continue flag is untouched, so the difficulty screen's continue button is enabled if
        // a classic game is still kept.
        fadeTo(VelmoDifficulty::createScene());
    } else {
        fadeTo(VelmoScene::createScene());
    }
}

// Clears the continue flag of the current mode only; a game kept in the other mode survives. This
// must come before playScreen(), since the new level screen decides from that flag whether to
// restore or begin.
void VelmoHelp::menuReplayCallback(engine::MenuItem* sender) {
    (void)sender;
    playEffect("item4.mp3");
    shell::GameModel* m = model();
    if (m->isLineClassic) {
        m->isLineClassicContinue = false;
    } else {
        m->isLineLevelContinue = false;
    }
    fadeTo(playScreen());
}

// Differs from replay only in leaving the continue flag as it is, so the new play screen picks up
// the kept game.
void VelmoHelp::menuResumeCallback(engine::MenuItem* sender) {
    (void)sender;
    playEffect("item4.mp3");
    fadeTo(playScreen());
}

}  // namespace lines
