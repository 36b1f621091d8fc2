/*
 * Checks that a font-drawn label keeps its size, its drawing and its letter nodes in step with its
 * text and style. Expected sizes mostly come from the font library, so the tests do not depend on
 * the font's exact metrics. A label first draws its text in one call; asking for letters turns the
 * code points into child nodes, and from then on the children do the drawing. Changing the text
 * afterwards gives a new set of children.
 */
#include "engine/text/TextLabel.h"

#include "engine/core/RecordingCanvas.h"
#include "tests/text/LabelFixture.h"

namespace engine {
namespace {

using TextLabelTest = LabelTest;

TEST_F(TextLabelTest, ContentSizeIsMeasuredAtSetUpAndAfterEveryChange) {
    TextLabel* label = TextLabel::create("Score", "arial.ttf", 60);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->contentSize(), fonts.measure("Score", style(60)));
    EXPECT_GT(label->contentSize().width, 0);

    label->setText("Score 1200");
    EXPECT_EQ(label->contentSize(), fonts.measure("Score 1200", style(60)));

    // The pad digit grows from 72 to 96.
    label->setText("7");
    label->setFontSize(72);
    Size small = label->contentSize();
    label->setFontSize(96);
    EXPECT_EQ(label->contentSize(), fonts.measure("7", style(96)));
    EXPECT_GT(label->contentSize().width, small.width);

    label->setText("a\nb");
    // A fixed line height replaces the font's own: two lines of 64 make 128.
    label->setLineHeight(64);
    EXPECT_FLOAT_EQ(label->contentSize().height, 128);
    // Zero goes back to the font's line skip, and the spacing is added once, between the two
    // lines. The font size is still 96 here.
    label->setLineHeight(0);
    label->setLineSpacing(50);
    EXPECT_FLOAT_EQ(label->contentSize().height, 2 * fonts.lineSkip(style(96)) + 50);

    label->setText("");
    EXPECT_EQ(label->contentSize(), Size(0, 0));
    EXPECT_EQ(label->shownText(), "");
    EXPECT_EQ(TextLabel::measure("Score", style(60)), fonts.measure("Score", style(60)));
}

TEST_F(TextLabelTest, HarnessFindsALabelByItsText) {
    Screen* screen = harness.runBareScreen();
    TextLabel* label = TextLabel::create("LEVEL 3", style(40));
    screen->addChild(label);
    harness.step();
    EXPECT_EQ(harness.findByText("LEVEL 3"), label);
    // The search follows the current text at once, with no step between the change and the lookup.
    label->setText("LEVEL 4");
    EXPECT_EQ(harness.findByText("LEVEL 3"), nullptr);
    EXPECT_EQ(harness.findByText("LEVEL 4"), label);
}

TEST_F(TextLabelTest, DrawsWhiteGlyphsInItsColourWithTheShadowBehind) {
    TextLabel* label = TextLabel::create("Hi", style(60));
    label->setAnchor({0, 0});
    label->setColor({255, 200, 0});
    label->setOpacity(128);
    label->enableShadow();
    RecordingCanvas canvas;
    label->visit(canvas, Transform::identity());
    // The shadow is recorded first so that it lies behind the text.
    ASSERT_EQ(canvas.calls().size(), 2u);
    const auto& shadow = canvas.calls()[0];
    const auto& text = canvas.calls()[1];
    ASSERT_NE(text.texture, nullptr);
    EXPECT_EQ(shadow.texture, text.texture);
    EXPECT_EQ(text.vertices[0].color, Color(255, 200, 0));
    EXPECT_EQ(text.vertices[0].alpha, 128);
    EXPECT_EQ(shadow.vertices[0].color, Color(0, 0, 0)) << "the label's colour is not the shadow's";
    // The shadow's own 180 is scaled by the label's 128: 23040 / 255 rounds down to 90.
    EXPECT_EQ(shadow.vertices[0].alpha, 180 * 128 / 255) << "the label's opacity is";
    for (size_t i = 0; i < text.vertices.size(); ++i) {
        // The shadow is the same quad six units lower, with no sideways shift.
        EXPECT_FLOAT_EQ(shadow.vertices[i].position.x, text.vertices[i].position.x);
        EXPECT_FLOAT_EQ(shadow.vertices[i].position.y, text.vertices[i].position.y - 6);
    }
    // The picture's top-left corner is the content box's (no ink outside it here).
    EXPECT_FLOAT_EQ(text.vertices[5].position.x, 0);
    EXPECT_FLOAT_EQ(text.vertices[5].position.y, label->contentSize().height);
    EXPECT_FLOAT_EQ(text.vertices[5].texCoord.y, 0) << "v = 0 is the picture's top row";

    label->disableShadow();
    canvas.clear();
    label->visit(canvas, Transform::identity());
    EXPECT_EQ(canvas.calls().size(), 1u);
}

TEST_F(TextLabelTest, LettersAreCodePointsWithSpacesButNotLineBreaks) {
    TextLabel* label = TextLabel::create("ab c\n你d", style(60));
    // The letters are a, b, space, c, 你 and d; the line break takes no index, so 你 is number 4.
    EXPECT_EQ(label->letterCount(), 6u);
    EXPECT_EQ(label->letter(6), nullptr);
    ASSERT_NE(label->letter(2), nullptr);
    EXPECT_EQ(label->letter(2)->shownText(), " ");
    EXPECT_EQ(label->letter(4)->shownText(), "你");
    EXPECT_EQ(label->letterFromEnd(0)->shownText(), "d");
    EXPECT_EQ(label->letterFromEnd(1), label->letter(4));
    EXPECT_EQ(label->letterFromEnd(6), nullptr);
    EXPECT_EQ(label->childCount(), 6u);
}

TEST_F(TextLabelTest, ChangingOneLetterMovesNoOther) {
    Screen* screen = harness.runBareScreen();
    TextLabel* label = TextLabel::create("12345", style(60));
    label->setPosition(500, 1000);
    screen->addChild(label);
    harness.step();

    // Drawn letter by letter, the letters sit where the whole text was drawn.
    RecordingCanvas whole;
    // This must come before the first call to letter(), which splits the label into children and
    // ends the drawing in one call.
    label->visit(whole, Transform::identity());
    ASSERT_EQ(whole.calls().size(), 1u);
    const float wholeLeft = whole.calls()[0].vertices[0].position.x;

    std::vector<Rect> before;
    for (size_t i = 0; i < label->letterCount(); ++i)
        before.push_back(label->letter(i)->worldBox());
    // The outer letters' boxes reach the label's edges, so splitting shifts neither end.
    EXPECT_FLOAT_EQ(before[0].minX(), label->worldBox().minX());
    EXPECT_FLOAT_EQ(before[4].maxX(), label->worldBox().maxX());

    Node* third = label->letter(2);
    // Taken before the scaling, to show that the letter grows around this point and not from a
    // corner.
    const Vec2 centre = third->worldBox().center();
    third->setScale(2);
    third->setOpacity(90);
    third->setColor({255, 0, 0});
    harness.step();
    for (size_t i = 0; i < label->letterCount(); ++i) {
        if (i == 2) continue;
        EXPECT_EQ(label->letter(i)->worldBox(), before[i]) << "letter " << i;
        EXPECT_EQ(label->letter(i)->displayedOpacity(), 255);
    }
    EXPECT_NEAR(third->worldBox().center().x, centre.x, 1e-3) << "scaled about its own centre";
    EXPECT_NEAR(third->worldBox().center().y, centre.y, 1e-3);
    EXPECT_NEAR(third->worldBox().size.width, 2 * before[2].size.width, 1e-3);
    EXPECT_EQ(label->contentSize(), fonts.measure("12345", style(60)));

    RecordingCanvas split;
    label->visit(split, Transform::identity());
    ASSERT_EQ(split.calls().size(), 5u) << "the label draws nothing itself once split";
    // Both drawings use the identity transform, so the positions compare directly; one unit of
    // difference is allowed.
    EXPECT_NEAR(split.calls()[0].vertices[0].position.x, wholeLeft, 1.0);
    EXPECT_EQ(split.calls()[2].vertices[0].color, Color(255, 0, 0));
    EXPECT_EQ(split.calls()[2].vertices[0].alpha, 90);

    // The label's colour and opacity reach every letter.
    label->setOpacity(128);
    // Letter 0 still has full opacity of its own, so it shows the label's 128 unchanged.
    EXPECT_EQ(label->letter(0)->displayedOpacity(), 128);

    label->setText("678");
    ASSERT_EQ(label->letterCount(), 3u);
    EXPECT_EQ(label->childCount(), 3u);
    // Letter 2 was scaled and red before setText, so anything left over from the old letter would
    // show here.
    EXPECT_FLOAT_EQ(label->letter(2)->scale(), 1) << "new letters have default properties";
    EXPECT_EQ(label->letter(2)->color(), Color::white());
}

}  // namespace
}  // namespace engine
