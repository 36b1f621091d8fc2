/*
 * Covers the stage with a backdrop, a row of buttons and an illustrated page of rules. Resume
 * takes the layer away and gives the stage its input back, while exit and replay replace the whole
 * screen. Those two set `leaving_`, and all three test it, so once a change of screen has begun,
 * resume can no longer wake the old stage.
 */
#include "games/pop/PopPause.h"

#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/pop/PopGame.h"
#include "games/pop/PopTarget.h"
#include "games/pop/PopUi.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"
#include "shell/MainScene.h"

namespace pop {
namespace {

constexpr float kButtonScale = 0.75f;
constexpr float kTitleSize = 54;
constexpr float kTextSize = 40;
constexpr float kTextLineHeight = 48;
constexpr float kPictureScale = 0.8f;
constexpr double kFadeSeconds = 0.5;

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

// The anchor makes x the label's left edge and y its vertical middle, which the sums in buildRules
// rely on. Titles leave `lineHeight` at 0; the long texts pass 48.
engine::TextLabel* leftLabel(const std::string& text, float size, float lineHeight = 0) {
    engine::TextStyle style = popTextStyle(size, engine::TextAlign::Left);
    style.lineHeight = lineHeight;
    engine::TextLabel* label = engine::TextLabel::create(text, style);
    if (!label) return nullptr;
    label->setColor(kPopWhite);
    label->setAnchor({0, 0.5f});
    return label;
}

}  // namespace

PopPause* PopPause::createLayer() {
    return engine::create<PopPause>();
}

bool PopPause::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    if (engine::Sprite* ground = popBackdrop()) addChild(ground);

    engine::ImageButton* resume =
        popButton("continue", [this](engine::MenuItem* s) { menuResumeCallback(s); });
    engine::ImageButton* back =
        popButton("exit", [this](engine::MenuItem* s) { menuBackCallback(s); });
    engine::ImageButton* replay =
        popButton("replay", [this](engine::MenuItem* s) { menuReplayCallback(s); });
    soundButton = popButton("sound", [this](engine::MenuItem* s) { menuSoundCallback(s); });
    // The button is made without regard to the sound setting, so its picture is matched to the
    // model at once.
    showSoundState(soundButton);
    engine::ButtonMenu* menu =
        popButtonRow({resume, back, replay, soundButton}, kButtonScale, visible.width);
    addChild(menu);
    buildRules();
    return true;
}

// Lays the page out from the top down, each y taken from the item above. On a screen 1920 high
// with titles 60 high, rules 400 high and a picture 200 high, the title sits at 1747, the rules at
// 1287, the pictures at 883, their captions at 759, the items title at 555, the bomb at 447 and
// the paint icon at 357. A change to one height or gap therefore moves everything below it.
void PopPause::buildRules() {
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    engine::TextLabel* title = leftLabel(popString("pop_rules_title"), kTitleSize);
    if (!title) return;
    const float titleHeight = title->contentSize().height;
    title->setPosition(20, visible.height - 0.75f * titleHeight - 128);
    addChild(title);

    engine::TextLabel* rules = leftLabel(popString("pop_rules_info"), kTextSize, kTextLineHeight);
    // Everything further down is placed from this label, so without it the page ends after the
    // title.
    if (!rules) return;
    const float rulesHeight = rules->contentSize().height;
    rules->setPosition(20, title->position().y - rulesHeight - titleHeight);
    addChild(rules);

    // The two pictures side by side, each with its caption below.
    engine::Sprite* connected = engine::Sprite::createFromFrameName("pop_connected.png");
    // Starting values for when the picture is absent: the captions then sit 64 below the bottom of
    // the rules text.
    float pictureY = rules->position().y - 0.5f * rulesHeight - 64;
    float captionY = pictureY;
    float pictureWidth = 0;
    if (connected) {
        const engine::Size own = connected->contentSize();
        pictureWidth = own.width;
        pictureY = rules->position().y - 0.7f * own.height - 0.5f * rulesHeight - 64;
        connected->setScale(kPictureScale);
        connected->setPosition(0.85f * own.width, pictureY);
        addChild(connected);
        captionY = pictureY - 0.5f * own.height - 24;
    }
    if (engine::TextLabel* caption = popLabel(popString("pop_rules_connect"), kTextSize)) {
        caption->setPosition(0.85f * pictureWidth, captionY);
        addChild(caption);
    }
    if (engine::Sprite* apart = engine::Sprite::createFromFrameName("pop_dis_connected.png")) {
        apart->setScale(kPictureScale);
        // Mirrors the first picture by using its width and height line, not this picture's own
        // size: with a width of 200 on a screen 1080 wide, the centres are at 170 and 910.
        apart->setPosition(visible.width - 0.85f * pictureWidth, pictureY);
        addChild(apart);
    }
    if (engine::TextLabel* caption = popLabel(popString("pop_rules_not_connect"), kTextSize)) {
        caption->setPosition(visible.width - 0.85f * pictureWidth, captionY);
        addChild(caption);
    }

    engine::TextLabel* itemsTitle = leftLabel(popString("pop_item_title"), kTitleSize);
    if (!itemsTitle) return;
    const float itemsTitleHeight = itemsTitle->contentSize().height;
    itemsTitle->setPosition(20, captionY - itemsTitleHeight - 144);
    addChild(itemsTitle);
    if (engine::TextLabel* items =
            leftLabel(popString("pop_item_info"), kTextSize, kTextLineHeight)) {
        items->setPosition(
            110, itemsTitle->position().y - itemsTitleHeight - items->contentSize().height - 12);
        addChild(items);
    }
    // Measured from the items title and not from the items text, so the icons keep their places
    // whatever the length of that text.
    const float bombY = itemsTitle->position().y - itemsTitleHeight - 48;
    if (engine::Sprite* bomb = engine::Sprite::createFromFrameName("btn_bomb_n.png")) {
        bomb->setScale(0.45f);
        bomb->setPosition(58, bombY);
        addChild(bomb);
    }
    if (engine::Sprite* paint = engine::Sprite::createFromFrameName("btn_paint_n.png")) {
        paint->setScale(0.42f);
        paint->setPosition(54, bombY - 90);
        addChild(paint);
    }
}

void PopPause::menuResumeCallback(engine::MenuItem* sender) {
    (void)sender;
    model()->playEffect(kPopClick);
    if (leaving_) return;
    removeFromParent();
    PopGame::sceneEnable(true);
}

void PopPause::menuBackCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel* m = model();
    m->playEffect(kPopClick);
    if (leaving_) return;
    leaving_ = true;
    // The star-popping fields are left as they are, so exit, unlike replay, does not reset the
    // kept game.
    m->returnCount += 1;
    if (shell::MainScene* list = shell::MainScene::createScene())
        engine::ScreenRunner::instance().replace(list);
}

void PopPause::menuReplayCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel* m = model();
    m->playEffect(kPopClick);
    if (leaving_) return;
    leaving_ = true;
    // The model is reset to stage 1 with no score and nothing to continue before the stage is
    // created, so that the new screen starts from these values and not from the paused game. The
    // coins are not touched.
    m->isPopDelayStart = true;
    m->isPopContinue = false;
    m->popTargetLevel = 1;
    m->popTargetScore = 0;
    if (PopTarget* stage = PopTarget::createScene())
        engine::ScreenRunner::instance().replace(stage, engine::Transition::fade(kFadeSeconds));
    shell::AdUser::sharedUser()->showIntersAd();
}

void PopPause::menuSoundCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel* m = model();
    // The click is requested before the switch flips, so it falls under the old setting.
    m->playEffect(kPopClick);
    m->sound = !m->sound;
    showSoundState(soundButton);
}

}  // namespace pop
