// Which kinds pass their opacity and colour on to their children.
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"

namespace {

using namespace engine;

// Stands for the kinds that pass their values on (button menus, buttons, labels).
struct Passing : Node {
    Passing() {
        setCascadesOpacity(true);
        setCascadesColor(true);
    }
};
// Stands for a label's shadow: takes the opacity but keeps its colour.
struct Shadow : Node {
    Shadow() { setTakesParentColor(false); }
};

TEST(Cascade, OnlyPassingKindsHandTheirValuesDown) {
    Harness h;
    auto image = makeStrong<Image>(8, 8);
    auto frame = makeStrong<SpriteFrame>(image, Rect{0, 0, 8, 8});
    struct Case {
        const char* kind;
        Node* parent;
        bool passes;
    };
    const Case cases[] = {
        {"plain node", Node::create(), false},
        {"sprite", Sprite::create(frame), false},
        {"layer", Layer::create(), false},
        {"colour layer", ColorLayer::create({1, 2, 3}, 255), false},
        {"screen", Screen::create(), false},
        {"passing kind", create<Passing>(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        c.parent->setOpacity(128);
        c.parent->setColor({200, 100, 50});
        Node* child = Node::create();
        child->setOpacity(200);
        child->setColor({255, 128, 0});
        c.parent->addChild(child);
        EXPECT_EQ(child->displayedOpacity(), c.passes ? 100 : 200);  // 200·128/255 = 100.4
        EXPECT_EQ(child->displayedColor(), c.passes ? Color(200, 50, 0) : Color(255, 128, 0));
        EXPECT_EQ(c.parent->displayedOpacity(), 128);
    }
}

TEST(Cascade, ValuesMultiplyDownAChainOfPassingKindsAndStopAtOthers) {
    Harness h;
    auto* menu = create<Passing>();
    auto* item = create<Passing>();
    auto* picture = Node::create();  // a sprite-like picture: passes nothing further
    auto* icon = Node::create();
    auto* shadow = create<Shadow>();
    menu->addChild(item);
    item->addChild(picture);
    item->addChild(shadow);
    picture->addChild(icon);
    menu->setOpacity(0);
    EXPECT_EQ(picture->displayedOpacity(), 0);  // fading a menu fades its items' pictures
    EXPECT_EQ(icon->displayedOpacity(), 255);
    menu->setOpacity(255);
    menu->setColor({235, 235, 235});
    item->setColor({255, 0, 255});
    shadow->setColor({0, 0, 0});
    shadow->setOpacity(180);
    item->setOpacity(51);
    EXPECT_EQ(picture->displayedColor(), Color(235, 0, 235));
    EXPECT_EQ(shadow->displayedColor(), Color(0, 0, 0));
    EXPECT_EQ(shadow->displayedOpacity(), 36);  // 180·51/255
}

}  // namespace
