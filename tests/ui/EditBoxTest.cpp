// Edit boxes: focus, typing rules, confirmation by Enter or by a touch elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestPictures.h"
#include "engine/app/Harness.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/NineSliceSprite.h"

namespace {

using namespace engine;

// Records the callbacks as strings in the order they arrive, so a test can compare the whole
// sequence at once. The confirmed entry reads the text from the box itself, which shows that it is
// already final at that moment.
struct Journal : EditBoxDelegate {
    std::vector<std::string> events;
    void editingBegan(EditBox&) override { events.push_back("began"); }
    void textChanged(EditBox&, const std::string& text) override {
        events.push_back("changed " + text);
    }
    void editingConfirmed(EditBox& box) override { events.push_back("confirmed " + box.text()); }
    void editingEnded(EditBox&) override { events.push_back("ended"); }
};

class EditBoxes : public ::testing::Test {
  protected:
    // The pin game's entry field: 556 x 120 over a nine-slice, numeric, at most 6 characters.
    void SetUp() override {
        box = EditBox::create(
            {556, 120}, NineSliceSprite::createWithFrame(engine::testing::solidFrame(30, 30)));
        box->setPosition(500, 1000);
        box->setInputMode(EditBox::InputMode::Numeric);
        box->setMaxLength(6);
        box->setDelegate(&journal);
        screen->addChild(box);
        TouchListener* l = TouchListener::create();
        // Notes the touch but returns false, so it does not claim it. An entry therefore means
        // that the touch got as far as the screen and was not swallowed by the box.
        l->onBegan = [this](const Touch&) {
            journal.events.push_back("screen touch");
            return false;
        };
        TouchDispatcher::instance().add(screen, l);
    }

    // The harness must be declared before screen, whose initialiser calls it.
    Harness h;
    Screen* screen = h.runBareScreen();
    EditBox* box = nullptr;
    Journal journal;
};

TEST_F(EditBoxes, TypedTextReachesTheFocusedBoxAndEnterConfirms) {
    h.touches().type("12");
    // Handles the keys while nothing has the focus. They are dropped rather than saved up: the
    // text ends as 17, not 1217.
    h.step();
    EXPECT_EQ(box->text(), "");  // not focused yet
    box->focus();
    h.touches().type("1");
    h.touches().type("2");
    h.touches().backspace();
    h.touches().type("7");
    h.touches().enter();
    h.step();
    EXPECT_EQ(box->text(), "17");
    EXPECT_FALSE(box->isFocused());
    // Backspace reports a change like any typed character, and Enter confirms before it ends the
    // editing.
    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"began", "changed 1", "changed 12", "changed 1",
                                        "changed 17", "confirmed 17", "ended"}));
}

TEST_F(EditBoxes, NumericModeAndMaximumLength) {
    box->focus();
    struct Case {
        const char* typed;
        const char* text;
    };
    // A minus sign counts only as the first character, so "1-2" loses it and "--5" keeps one.
    // Unfit characters are skipped without giving up the rest, and digits past the sixth are cut
    // off.
    const Case cases[] = {{"12a3", "123"},        {"-12", "-12"}, {"1-2", "12"},
                          {"12345678", "123456"}, {"--5", "-5"},  {"", ""}};
    for (const Case& c : cases) {
        box->setText("");
        box->typeText(c.typed);
        EXPECT_EQ(box->text(), c.text) << c.typed;
    }
    box->setInputMode(EditBox::InputMode::Any);
    box->setText("");
    // The three Chinese characters take nine bytes in UTF-8, so a limit counted in bytes would
    // stop after two of them. Counted in code points, only the x is left out.
    box->typeText("第一关ab!x");  // six code points, not bytes
    EXPECT_EQ(box->text(), "第一关ab!");
}

TEST_F(EditBoxes, TapOnTheBoxFocusesItAndATouchElsewhereConfirmsFirst) {
    h.touches().tap({500, 1000});
    EXPECT_TRUE(box->isFocused());
    EXPECT_EQ(journal.events, (std::vector<std::string>{"began"}));  // the box swallowed it
    h.touches().type("42");
    h.step();
    h.touches().tap({500, 400});  // the OK button would be here
    EXPECT_FALSE(box->isFocused());
    // Both characters typed in one call make a single change. The confirmation comes before the
    // screen's own listener runs, so a button pressed there would already find the text confirmed.
    EXPECT_EQ(journal.events, (std::vector<std::string>{"began", "changed 42", "confirmed 42",
                                                        "ended", "screen touch"}));
}

TEST_F(EditBoxes, HiddenOrDisabledBoxTakesNoTouch) {
    box->setVisible(false);
    h.touches().tap({500, 1000});
    // Shown again first, so that only the disabled state can turn the second tap away.
    box->setVisible(true);
    box->setEnabled(false);
    h.touches().tap({500, 1000});
    EXPECT_FALSE(box->isFocused());
    EXPECT_EQ(journal.events, (std::vector<std::string>{"screen touch", "screen touch"}));
}

TEST_F(EditBoxes, TextIsShownInTheTextColourAtHalfTheBoxHeight) {
    box->setText("300");
    box->setTextColor({255, 0, 0});
    Node* label = box->textNode();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->shownText(), std::optional<std::string_view>("300"));
    EXPECT_EQ(label->displayedColor(), (Color{255, 0, 0}));
    // Half of the box height of 120 gives the 60.
    EXPECT_EQ(label->position(), (Vec2{EditBox::kTextMargin, 60}));
    EXPECT_GT(label->contentSize().width, 0);
}

// Removal clears the dispatcher's focus but reports neither a confirmation nor an end, so a
// delegate cannot count on an ended call for every began.
TEST_F(EditBoxes, LeavingTheScreenDropsTheFocusWithoutAConfirmation) {
    box->focus();
    box->removeFromParent();
    EXPECT_EQ(TouchDispatcher::instance().focus(), nullptr);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"began"}));
}

}  // namespace
