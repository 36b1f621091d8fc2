/*
 * Builds a chain of tutorial pages, each a layer holding a title and a board whose touches and
 * links are looping timed actions, with no game rules behind them. The set-up measures the dot
 * picture, makes the button and builds the first page; each press then builds the next page,
 * slides it in and lets the old one slide out and detach. The dot's width `d_` is the grid pitch
 * on every board, so it must be known before a page is built. The looping actions of one page
 * share a cycle length, which keeps dots and bars in time with each other.
 */
#include "games/dot/DotGuide.h"

#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Layer.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/NineSliceSprite.h"
#include "games/dot/DotGame.h"
#include "games/dot/DotMenu.h"
#include "shell/GameModel.h"
#include "shell/Language.h"

namespace dot {
namespace {

constexpr engine::Color kTitle{140, 145, 155};
constexpr engine::Color kEmpty{180, 180, 180};
constexpr engine::Color kNext{120, 195, 150};
constexpr engine::Color kNextPressed{80, 160, 115};
constexpr float kBarThickness = 18;

// The demonstration boards, bottom row first; 0 is an empty cell.
constexpr int kStep2[3][4] = {{0, 0, 2, 2}, {0, 2, 2, 0}, {2, 2, 0, 0}};
// No two dots that touch side by side match: the two 3s meet only at a corner, so this board has
// nothing to link.
constexpr int kStep3[2][2] = {{1, 3}, {3, 4}};
constexpr int kStep4[4][4] = {{1, 2, 1, 5}, {5, 5, 5, 4}, {4, 5, 5, 3}, {5, 3, 5, 2}};

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

// The plate and the label sit in a plain holder of the plate's size, so the tint stays on the
// plate and the button measures as large as its picture. Each call makes a new node, since the
// normal and the pressed state need one each.
engine::Node* nextPicture(engine::Color colour) {
    engine::Sprite* plate = engine::Sprite::createFromFrameName("dot_windowItem.png");
    if (!plate) return nullptr;
    plate->setColor(colour);
    const engine::Size size = plate->contentSize();
    engine::Node* holder = engine::Node::create();
    holder->setContentSize(size);
    plate->setPosition(size.width / 2, size.height / 2);
    holder->addChild(plate);
    engine::TextStyle style{.fontFile = "heiti_s.ttf", .fontSize = 80};
    style.align = engine::TextAlign::Center;
    if (engine::TextLabel* label =
            engine::TextLabel::create(shell::Language::getStringByKey("dot_next"), style)) {
        label->setScale(0.65f);
        label->setPosition(size.width / 2, size.height / 2 + 4);
        holder->addChild(label);
    }
    return holder;
}

}  // namespace

engine::Screen* dotFirstScreen() {
    if (model()->isDotGuide) return DotGuide::createScene();
    return DotMenu::createScene();
}

DotGuide* DotGuide::createScene() {
    return engine::create<DotGuide>();
}

bool DotGuide::init() {
    if (!engine::Screen::init()) return false;
    visible_ = engine::ScreenRunner::instance().visibleSize();
    const engine::SpriteFrame* dotFrame = engine::SpriteFrameCache::instance().frame("dot.png");
    if (!dotFrame) return false;
    // The unscaled width is the distance between dot centres. Dots are drawn at `kDotScale` 0.7,
    // which leaves a gap of 0.3 of a dot between neighbours.
    d_ = dotFrame->size().width;
    if (engine::ColorLayer* back = engine::ColorLayer::create({255, 255, 255}, 255)) addChild(back);
    nextItem_ = engine::ImageButton::create(nextPicture(kNext), nextPicture(kNextPressed), nullptr,
                                            [this](engine::MenuItem*) { menuNextCallback(); });
    if (nextItem_) {
        nextItem_->setTag(kNextTag);
        nextItem_->setName("next");
        nextItem_->setPosition(visible_.width / 2, 320);
        engine::ButtonMenu* menu = engine::ButtonMenu::create({nextItem_});
        menu->setPosition(0, 0);
        // Pages are added at z 0, so the button at z 2 stays above them while they slide.
        addChild(menu, 2);
    }
    current_ = guideStepOne();
    return true;
}

// Adds the page to the screen at once, so callers use the returned layer only to fill it and to
// slide it. Step 5 gets no title here because it puts its own in the middle of the screen.
engine::Layer* DotGuide::stepLayer(int step) {
    engine::Layer* layer = engine::Layer::create();
    addChild(layer, 0);
    if (step <= 4) {
        engine::TextStyle style{.fontFile = "heiti_s.ttf", .fontSize = 52};
        style.align = engine::TextAlign::Center;
        const std::string key = "dot_guide" + std::to_string(step);
        if (engine::TextLabel* title =
                engine::TextLabel::create(shell::Language::getStringByKey(key), style)) {
            title->setColor(kTitle);
            title->setPosition(visible_.width / 2, visible_.height - 320);
            layer->addChild(title);
        }
    }
    return layer;
}

engine::Sprite* DotGuide::dotPiece(engine::Layer* layer, int colour, engine::Vec2 at) {
    engine::Sprite* dot = engine::Sprite::createFromFrameName("dot.png");
    if (!dot) return nullptr;
    dot->setScale(DotGame::kDotScale);
    dot->setColor(dotColor(colour));
    dot->setPosition(at);
    layer->addChild(dot, 1);
    return dot;
}

// The waits and the growth add up to exactly one cycle. With 0.25, 1.75 and 2.75 the bar waits
// 0.25 s, grows for 0.25 s, stands for 1.25 s, vanishes and waits 1 s. `dropAt` must be at least
// `growAt` + 0.25, or the middle wait turns negative.
void DotGuide::bar(engine::Layer* layer, engine::Vec2 from, int dx, int dy, int colour,
                   double growAt, double dropAt, double cycle) {
    engine::NineSliceSprite* link = engine::NineSliceSprite::create("dot_white.png");
    if (!link) return;
    link->setContentSize({d_, kBarThickness});
    link->setColor(dotColor(colour));
    // Anchored at its left end, the bar grows and turns about the centre of the dot it starts
    // from; its length `d_` reaches the next dot's centre.
    link->setAnchor({0, 0.5f});
    link->setPosition(from);
    // Right is 0 degrees; angles run clockwise.
    link->setRotation(dx > 0 ? 0.0f : dx < 0 ? 180.0f : dy < 0 ? 90.0f : -90.0f);
    // No length until the first growth; the loop returns to this same state by a scale of zero
    // duration.
    link->setScale(0, 1);
    layer->addChild(link, 0);
    link->begin(engine::LoopForever::of(
        engine::Chain::of(engine::Wait::of(growAt), engine::Scale::to(0.25, 1, 1),
                          engine::Wait::of(dropAt - growAt - 0.25), engine::Scale::to(0, 0, 1),
                          engine::Wait::of(cycle - dropAt))));
}

// The loop runs on the layer, not on the dot, so several touches can run on one page and the dot
// itself never changes. Colour and place are copied out first, and a missing dot is skipped, so
// callers may pass empty cells.
void DotGuide::touchLoop(engine::Layer* layer, engine::Sprite* dot, double at, double cycle) {
    if (!dot) return;
    const engine::Color colour = dot->color();
    const engine::Vec2 where = dot->position();
    layer->begin(engine::LoopForever::of(engine::Chain::of(
        engine::Wait::of(at), engine::Call::of([layer, colour, where] {
            // Each touch gets a fresh copy at z 0, behind the real dot at z 1. It grows from 0.7
            // to 1.5 while fading, shows as a ring around the dot, and detaches after 0.5 s so
            // that copies don't pile up.
            engine::Sprite* pulse = engine::Sprite::createFromFrameName("dot.png");
            if (!pulse) return;
            pulse->setColor(colour);
            pulse->setScale(DotGame::kDotScale);
            pulse->setPosition(where);
            layer->addChild(pulse, 0);
            pulse->begin(engine::Chain::of(
                engine::Together::of(engine::Scale::to(0.5, 1.5f), engine::Fade::to(0.5, 25)),
                engine::Detach::of()));
        }),
        engine::Wait::of(cycle - at))));
}

void DotGuide::showNextAfter(double seconds) {
    if (!nextItem_) return;
    nextItem_->begin(engine::Chain::of(engine::Wait::of(seconds), engine::SetVisible::of(true)));
}

// This page is not reached by a press, so nothing has hidden the button and `showNextAfter` isn't
// needed.
engine::Layer* DotGuide::guideStepOne() {
    engine::Layer* layer = stepLayer(1);
    const float W = visible_.width;
    const float H = visible_.height;
    engine::Sprite* left = dotPiece(layer, 1, {(W - d_) / 2, H / 2});
    engine::Sprite* right = dotPiece(layer, 1, {(W + d_) / 2, H / 2});
    bar(layer, {(W - d_) / 2, H / 2}, 1, 0, 1, 0.25, 1.75, 2.75);
    touchLoop(layer, left, 0.25, 2.75);
    touchLoop(layer, right, 0.75, 2.75);
    return layer;
}

engine::Layer* DotGuide::guideStepTwo() {
    engine::Layer* layer = stepLayer(2);
    const float W = visible_.width;
    const float H = visible_.height;
    // Maps row `i`, counted from the bottom, and column `j` to a centre. Four columns span three
    // pitches, so the first centre lies 1.5 `d_` left of the middle.
    auto at = [&](int i, int j) {
        return engine::Vec2{d_ * j + (W - 3 * d_) / 2, d_ * i + (H - 2 * d_) / 2};
    };
    // Indexed by row * 4 + column, with null left for the empty cells; the path's first dot, row 2
    // column 0, is entry 8.
    std::vector<engine::Sprite*> dots(12, nullptr);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (kStep2[i][j] > 0) {
                dots[static_cast<size_t>(i * 4 + j)] = dotPiece(layer, kStep2[i][j], at(i, j));
            } else if (engine::Sprite* empty =
                           engine::Sprite::createFromFrameName("dot_white.png")) {
                // Scaled to a full pitch, so neighbouring empty cells meet without a gap.
                empty->setScale(d_ / empty->contentSize().width);
                empty->setColor(kEmpty);
                empty->setOpacity(100);
                empty->setPosition(at(i, j));
                layer->addChild(empty, 1);
            }
        }
    }
    // The staircase from the top-left dot: right, down, right, down, right.
    const int path[6][2] = {{2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 3}};
    // Path entries are row then column, so `bar` takes its dx from the second number and its dy
    // from the first. From {2, 1} to {1, 1} gives dx 0 and dy -1, a bar turned 90 degrees,
    // downwards. Six dots need five bars, hence the test on `k`.
    for (int k = 0; k < 6; ++k) {
        touchLoop(layer, dots[static_cast<size_t>(path[k][0] * 4 + path[k][1])], 0.25 + 0.25 * k,
                  2.5);
        if (k < 5)
            bar(layer, at(path[k][0], path[k][1]), path[k + 1][1] - path[k][1],
                path[k + 1][0] - path[k][0], 2, 0.25 + 0.25 * k, 2.0, 2.5);
    }
    // 1.5 s is when the sixth and last dot is touched, 0.25 + 0.25 * 5.
    showNextAfter(1.5);
    return layer;
}

engine::Layer* DotGuide::guideStepThree() {
    engine::Layer* layer = stepLayer(3);
    const float W = visible_.width;
    const float H = visible_.height;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            dotPiece(layer, kStep3[r][c], {c * d_ + (W - d_) / 2, r * d_ + (H - d_) / 2});
    showNextAfter(1.0);
    return layer;
}

engine::Layer* DotGuide::guideStepFour() {
    engine::Layer* layer = stepLayer(4);
    const float W = visible_.width;
    const float H = visible_.height;
    auto at = [&](int i, int j) {
        return engine::Vec2{d_ * j + (W - 3 * d_) / 2, d_ * i + (H - 3 * d_) / 2};
    };
    std::vector<engine::Sprite*> dots;
    std::vector<engine::Sprite*> fives;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            engine::Sprite* dot = dotPiece(layer, kStep4[i][j], at(i, j));
            dots.push_back(dot);
            if (kStep4[i][j] == 5) fives.push_back(dot);
        }
    }
    // The square of colour 5 in the middle: upper left, upper right, lower right, lower left.
    const int square[5][2] = {{2, 1}, {2, 2}, {1, 2}, {1, 1}, {2, 1}};
    // The first corner is repeated as the fifth entry, so the fourth bar, starting at 1.0 s, runs
    // back to it and is full at 1.25 s. That is the moment when all the 5s pulse and the button
    // returns.
    for (int k = 0; k < 4; ++k) {
        touchLoop(layer, dots[static_cast<size_t>(square[k][0] * 4 + square[k][1])],
                  0.25 + 0.25 * k, 2.5);
        bar(layer, at(square[k][0], square[k][1]), square[k + 1][1] - square[k][1],
            square[k + 1][0] - square[k][0], 5, 0.25 + 0.25 * k, 1.75, 2.5);
    }
    // The closed square takes every dot of its colour.
    for (engine::Sprite* five : fives) touchLoop(layer, five, 1.25, 2.5);
    showNextAfter(1.25);
    return layer;
}

engine::Layer* DotGuide::guideStepFive() {
    engine::Layer* layer = stepLayer(5);
    // Cleared as soon as the page is built, so leaving during the two-second wait still counts as
    // having followed the guide.
    model()->isDotGuide = false;
    engine::TextStyle style{.fontFile = "heiti_s.ttf", .fontSize = 52};
    style.align = engine::TextAlign::Center;
    if (engine::TextLabel* title =
            engine::TextLabel::create(shell::Language::getStringByKey("dot_guide5"), style)) {
        title->setColor(kTitle);
        title->setPosition(visible_.width / 2, visible_.height / 2);
        layer->addChild(title);
    }
    // The wait runs on the screen itself and includes the slide. No `showNextAfter` is called, so
    // the button stays hidden on this last page.
    begin(engine::Chain::of(engine::Wait::of(2.0), engine::Call::of([] {
                                if (DotGame* game = DotGame::createScene())
                                    engine::ScreenRunner::instance().replace(game);
                            })));
    return layer;
}

void DotGuide::menuNextCallback() {
    model()->playEffect("dot_button.mp3");
    // Must come before the page is built, because building it starts the timer that shows the
    // button again.
    if (nextItem_) nextItem_->setVisible(false);
    engine::Layer* next = nullptr;
    switch (stepIndex_) {
        case 0:
            next = guideStepTwo();
            break;
        case 1:
            next = guideStepThree();
            break;
        case 2:
            next = guideStepFour();
            break;
        case 3:
            next = guideStepFive();
            break;
        default:
            break;
    }
    // The new page's timers already run during the slide. The slide takes 0.25 s and the first
    // touches start at 0.25 s, so the script begins as the page arrives.
    if (next) {
        const float W = visible_.width;
        next->setPosition(W, 0);
        next->begin(engine::Move::to(kStepSlide, {0, 0}));
        if (current_)
            current_->begin(
                engine::Chain::of(engine::Move::to(kStepSlide, {-W, 0}), engine::Detach::of()));
        current_ = next;
    }
    stepIndex_ += 1;
}

}  // namespace dot
