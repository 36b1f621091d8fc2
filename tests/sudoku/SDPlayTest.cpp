// The sudoku rules without drawing: selection and highlighting, digits and pencil marks, the
// conflict marking and its history when the marking is switched, erase, the hint and its
// coins, the win with its best time and unlock, the clock and the level list's arithmetic.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "games/sudoku/rules/SDLevelList.h"
#include "games/sudoku/rules/SDPlay.h"
#include "tools/sudoku_levels/SDLevelMaps.h"

namespace sudoku {
namespace {

struct FakeServices : SDServices {
    bool mark = true;
    int coinCount = 15;
    int ads = 0;
    int open = 0;
    std::map<int, int> best;
    int bestWrites = 0;
    int openWrites = 0;
    std::vector<std::string> sounds;

    bool marking() const override { return mark; }
    int coins() const override { return coinCount; }
    void addCoins(int amount) override { coinCount += amount; }
    void playEffect(const char* file) override { sounds.emplace_back(file); }
    void requestRewardedAd() override { ++ads; }
    int bestTime(int level) const override {
        auto at = best.find(level);
        return at == best.end() ? 0 : at->second;
    }
    void writeBestTime(int level, int seconds) override {
        best[level] = seconds;
        ++bestWrites;
    }
    int openLevel() const override { return open; }
    void writeOpenLevel(int level) override {
        open = level;
        ++openWrites;
    }
};

SDMap levelMap(int level) {
    const SDPuzzle puzzle = *plannedSDPuzzle(level);
    const tmx::TmxMap map = sdPuzzleToTmx(puzzle);
    SDLayerData problem{9, 9, map.layer("Problem")->ids};
    SDLayerData answer{9, 9, map.layer("Answer")->ids};
    std::string fault;
    return *readSDMap(&problem, &answer, fault);
}

struct Cell {
    int c = -1, r = -1;
};

class SDPlayTest : public ::testing::Test {
  protected:
    SDPlayTest() : map_(levelMap(0)), play_(map_, 0, services_) {}

    Cell firstEmpty(int skip = 0) const {
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r)
                if (play_.cell(c, r).isEditable && play_.cell(c, r).value == 0 && skip-- == 0)
                    return {c, r};
        return {};
    }
    Cell firstGiven() const {
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r)
                if (!play_.cell(c, r).isEditable) return {c, r};
        return {};
    }
    // An empty cell and, in its row, a given, so the given's digit repeats there when entered.
    std::pair<Cell, Cell> emptyBesideGiven() const {
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c)
                if (play_.cell(c, r).isEditable)
                    for (int g = 0; g < 9; ++g)
                        if (!play_.cell(g, r).isEditable) return {{c, r}, {g, r}};
        return {};
    }
    int countTint(SDTint tint) const {
        int n = 0;
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r) n += play_.cell(c, r).tint == tint;
        return n;
    }
    int countMarkers() const {
        int n = 0;
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r) n += play_.cell(c, r).markerVisible;
        return n;
    }
    const SDCellState& at(Cell cell) const { return play_.cell(cell.c, cell.r); }
    void solveAllBut(int left) {
        std::vector<Cell> empty;
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r)
                if (play_.cell(c, r).isEditable && play_.cell(c, r).value == 0)
                    empty.push_back({c, r});
        for (size_t i = 0; i + size_t(left) < empty.size(); ++i) {
            play_.touchCell(empty[i].c, empty[i].r);
            ASSERT_FALSE(play_.pad(map_.answer[empty[i].c][empty[i].r]));
        }
    }
    void solveRest() {
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r)
                if (play_.cell(c, r).isEditable && play_.cell(c, r).value != map_.answer[c][r]) {
                    play_.touchCell(c, r);
                    play_.pad(map_.answer[c][r]);
                }
    }

    FakeServices services_;
    SDMap map_;
    SDPlay play_;
};

TEST_F(SDPlayTest, SetUpMakesGivensFixedAndEmptyCellsCarryTheirAnswer) {
    for (int c = 0; c < 9; ++c) {
        for (int r = 0; r < 9; ++r) {
            const SDCellState& cell = play_.cell(c, r);
            EXPECT_EQ(cell.column, c);
            EXPECT_EQ(cell.row, r);
            if (map_.problem[c][r]) {
                EXPECT_FALSE(cell.isEditable);
                EXPECT_EQ(cell.value, map_.problem[c][r]);
                EXPECT_EQ(cell.answer, 0);
            } else {
                EXPECT_TRUE(cell.isEditable);
                EXPECT_EQ(cell.value, 0);
                EXPECT_EQ(cell.answer, map_.answer[c][r]);
            }
            EXPECT_EQ(cell.tint, SDTint::Plain);
            EXPECT_FALSE(cell.markerVisible);
        }
    }
    EXPECT_FALSE(play_.hasSelection());
    EXPECT_FALSE(play_.frameVisible());
    EXPECT_EQ(play_.elapsedSeconds(), 0);
}

TEST_F(SDPlayTest, TouchSelectsAnEditableCellAndTintsItsPeers) {
    const Cell e = firstEmpty();
    play_.touchCell(e.c, e.r);
    EXPECT_EQ(play_.selectedColumn(), e.c);
    EXPECT_EQ(play_.selectedRow(), e.r);
    EXPECT_TRUE(play_.frameVisible());
    EXPECT_EQ(play_.frameColumn(), e.c);
    EXPECT_EQ(countTint(SDTint::Peer), 21);  // 20 peers and the cell itself
    EXPECT_EQ(at(e).tint, SDTint::Peer);
    EXPECT_EQ(services_.sounds.back(), "mine_cell.mp3");

    // A given clears the selection and highlights its digit wherever it stands.
    const Cell g = firstGiven();
    play_.touchCell(g.c, g.r);
    EXPECT_FALSE(play_.hasSelection());
    EXPECT_FALSE(play_.frameVisible());
    int same = 0;
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            if (play_.cell(c, r).value == at(g).value) {
                EXPECT_EQ(play_.cell(c, r).tint, SDTint::Same);
                ++same;
            }
    EXPECT_EQ(countTint(SDTint::Same), same);
    EXPECT_EQ(countTint(SDTint::Peer), 0);
    // The pad then only highlights, entering nothing.
    const size_t sounds = services_.sounds.size();
    EXPECT_FALSE(play_.pad(at(g).value % 9 + 1));
    EXPECT_EQ(services_.sounds.size(), sounds + 1);
    EXPECT_EQ(services_.sounds.back(), "mine_cell.mp3");

    // With the marking off a given is touched silently and no digit is highlighted.
    services_.mark = false;
    play_.touchCell(g.c, g.r);
    EXPECT_EQ(services_.sounds.size(), sounds + 1);
    EXPECT_EQ(countTint(SDTint::Same), 0);
}

TEST_F(SDPlayTest, DigitsAndPencilMarksReplaceEachOther) {
    const Cell e = firstEmpty();
    play_.touchCell(e.c, e.r);
    play_.togglePen();
    EXPECT_TRUE(play_.penMode());
    play_.pad(1);
    play_.pad(5);
    play_.pad(9);
    EXPECT_TRUE(at(e).hasMark(1) && at(e).hasMark(5) && at(e).hasMark(9));
    play_.pad(5);
    EXPECT_FALSE(at(e).hasMark(5));
    EXPECT_EQ(at(e).value, 0);
    EXPECT_EQ(services_.sounds.back(), "item5.mp3");

    // A digit removes every mark, turns the cell and its digit's cells green.
    play_.togglePen();
    const int digit = map_.answer[e.c][e.r];
    play_.pad(digit);
    EXPECT_EQ(at(e).value, digit);
    EXPECT_EQ(at(e).marks, 0);
    EXPECT_TRUE(at(e).hasPlayerValue);
    EXPECT_EQ(at(e).digitColour, SDDigitColour::Blue);
    EXPECT_EQ(at(e).tint, SDTint::Same);
    EXPECT_EQ(play_.selectedColumn(), e.c);  // still selected

    // A mark into a cell with a digit removes the digit.
    play_.togglePen();
    play_.pad(3);
    EXPECT_EQ(at(e).value, 0);
    EXPECT_FALSE(at(e).hasPlayerValue);
    EXPECT_TRUE(at(e).hasMark(3));
    EXPECT_EQ(at(e).tint, SDTint::Peer);
}

TEST_F(SDPlayTest, RepeatedDigitsAreMarkedAndEraseClearsBothMarkers) {
    const auto [e, g] = emptyBesideGiven();
    const int repeated = at(g).value;
    play_.touchCell(e.c, e.r);
    play_.pad(repeated);
    EXPECT_TRUE(at(e).markerVisible);
    EXPECT_TRUE(at(g).markerVisible);
    EXPECT_EQ(at(e).digitColour, SDDigitColour::Red);
    EXPECT_EQ(at(g).digitColour, SDDigitColour::Dark);  // a given keeps its dark digit

    // A mark into the repeating cell re-runs the marking: nothing repeats any more.
    play_.togglePen();
    play_.pad(2);
    EXPECT_EQ(countMarkers(), 0);
    play_.togglePen();
    play_.pad(repeated);
    EXPECT_EQ(countMarkers(), 2);

    play_.erase();
    EXPECT_EQ(at(e).value, 0);
    EXPECT_EQ(countMarkers(), 0);
    EXPECT_EQ(at(e).tint, SDTint::Peer);
    EXPECT_EQ(services_.sounds.back(), "item2.mp3");
    // A second press has only marks to remove: there are none.
    play_.erase();
    EXPECT_EQ(at(e).value, 0);
}

// With the marking off nothing is marked, and what was shown before stays until the marking
// runs again with the switch on.
TEST_F(SDPlayTest, SwitchingTheMarkingOffKeepsWhatIsShownUntilItRunsAgain) {
    const auto [e, g] = emptyBesideGiven();
    play_.touchCell(e.c, e.r);
    play_.pad(at(g).value);
    ASSERT_EQ(countMarkers(), 2);

    services_.mark = false;
    play_.togglePen();
    play_.pad(4);  // the digit goes, but the markers and tints are not repainted
    EXPECT_EQ(at(e).value, 0);
    EXPECT_EQ(countMarkers(), 2);
    EXPECT_EQ(at(e).digitColour, SDDigitColour::Red);
    play_.togglePen();

    const Cell other = firstEmpty(3);
    play_.touchCell(other.c, other.r);
    play_.pad(at(g).value);  // no new markers while off
    EXPECT_EQ(countMarkers(), 2);
    EXPECT_EQ(countTint(SDTint::Same), 0);  // the touch reset the tints; no digit highlighted

    services_.mark = true;
    play_.pad(map_.answer[other.c][other.r]);
    EXPECT_FALSE(at(e).markerVisible);
    EXPECT_FALSE(at(g).markerVisible);
    EXPECT_GT(countTint(SDTint::Same), 0);
}

TEST_F(SDPlayTest, TheHintCostsTwoCoinsAndFillsTheSelectedCellForGood) {
    const Cell e = firstEmpty();
    services_.coinCount = 1;
    play_.touchCell(e.c, e.r);
    EXPECT_EQ(play_.hint(), SDHintResult::NeedAd);
    EXPECT_EQ(services_.ads, 1);
    EXPECT_EQ(services_.coinCount, 1);
    EXPECT_EQ(at(e).value, 0);

    services_.coinCount = 2;
    play_.togglePen();
    play_.pad(7);
    play_.togglePen();
    EXPECT_EQ(play_.hint(), SDHintResult::Filled);
    EXPECT_EQ(services_.coinCount, 0);
    EXPECT_EQ(at(e).value, map_.answer[e.c][e.r]);
    EXPECT_EQ(at(e).marks, 0);
    EXPECT_FALSE(at(e).isEditable);
    EXPECT_EQ(at(e).digitColour, SDDigitColour::Dark);
    EXPECT_FALSE(play_.hasSelection());
    EXPECT_FALSE(play_.hintRunning());
    EXPECT_EQ(services_.sounds.back(), "item5.mp3");

    // The hinted cell behaves like a given.
    play_.touchCell(e.c, e.r);
    EXPECT_FALSE(play_.hasSelection());
    play_.erase();
    EXPECT_EQ(at(e).value, map_.answer[e.c][e.r]);
}

// A hint pressed with nothing selected changes nothing and leaves nothing running, so the next
// touch shows its selection and peers as usual.
TEST_F(SDPlayTest, AHintWithoutSelectionLeavesNoFlagBehind) {
    services_.coinCount = 10;
    EXPECT_EQ(play_.hint(), SDHintResult::NoSelection);
    EXPECT_EQ(services_.coinCount, 10);
    EXPECT_FALSE(play_.hintRunning());
    EXPECT_EQ(services_.sounds.back(), "item2.mp3");
    const Cell e = firstEmpty();
    play_.touchCell(e.c, e.r);
    play_.pad(map_.answer[e.c][e.r]);
    EXPECT_TRUE(play_.frameVisible());
    EXPECT_GE(countTint(SDTint::Peer), 1);
}

TEST_F(SDPlayTest, TheWinWritesTheBestTimeOnceAndOpensTheNextLevel) {
    for (int i = 0; i < 30; ++i) play_.tick();
    solveAllBut(1);
    EXPECT_FALSE(play_.solved());
    const Cell last = firstEmpty();
    play_.touchCell(last.c, last.r);
    EXPECT_TRUE(play_.pad(map_.answer[last.c][last.r]));
    EXPECT_TRUE(play_.solved());
    EXPECT_FALSE(play_.inputEnabled());
    EXPECT_EQ(services_.best[0], 30);
    EXPECT_EQ(services_.bestWrites, 1);
    EXPECT_EQ(services_.open, 1);
    EXPECT_EQ(countTint(SDTint::Same) + countTint(SDTint::Peer), 0);
    play_.tick();
    EXPECT_EQ(play_.elapsedSeconds(), 30);  // the clock has stopped

    // A slower or equal solve of an older level keeps the best and the open level.
    struct Replay {
        int seconds;
        int best;
    };
    for (Replay replay : {Replay{45, 30}, Replay{30, 30}, Replay{12, 12}}) {
        SDPlay again(map_, 0, services_);
        for (int i = 0; i < replay.seconds; ++i) again.tick();
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r)
                if (again.cell(c, r).isEditable) {
                    again.touchCell(c, r);
                    again.pad(map_.answer[c][r]);
                }
        EXPECT_TRUE(again.solved());
        EXPECT_EQ(services_.best[0], replay.best);
        EXPECT_EQ(services_.open, 1);
    }
    EXPECT_EQ(services_.openWrites, 1);
    EXPECT_EQ(services_.bestWrites, 2);
}

TEST_F(SDPlayTest, AHintThatCompletesTheBoardWins) {
    services_.coinCount = 4;
    solveAllBut(1);
    const Cell last = firstEmpty();
    play_.touchCell(last.c, last.r);
    bool solved = false;
    EXPECT_EQ(play_.hint(&solved), SDHintResult::Filled);
    EXPECT_TRUE(solved);
    EXPECT_TRUE(play_.solved());
    EXPECT_EQ(services_.coinCount, 2);
}

// Any complete board without repeats wins, whatever the answer layer says.
TEST(SDPlayWin, AValidBoardOtherThanTheAnswerIsSolved) {
    SDMap map = levelMap(0);
    SDMap open;
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            open.answer[c][r] = map.problem[c][r] ? map.problem[c][r] : map.answer[c][r];
    FakeServices services;
    SDPlay play(open, 0, services);
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            play.touchCell(c, r);
            const int d = open.answer[c][r];
            play.pad(d == 1 ? 2 : d == 2 ? 1 : d);  // 1 and 2 swapped everywhere
        }
    EXPECT_TRUE(play.solved());
}

TEST(SDClock, FormatsHoursMinutesAndSeconds) {
    EXPECT_EQ(sdClockText(0), "00:00:00");
    EXPECT_EQ(sdClockText(3599), "00:59:59");
    EXPECT_EQ(sdClockText(3600), "01:00:00");
    EXPECT_EQ(sdClockText(3661), "01:01:01");
    EXPECT_EQ(sdClockText(3725), "01:02:05");
    EXPECT_EQ(sdRowTime(0), "--:--:--");
    EXPECT_EQ(sdRowTime(3725), "01:02:05");
}

TEST(SDLevels, NextLevelWrapsAndStoredLevelsAreBroughtIntoRange) {
    EXPECT_EQ(nextSDLevel(5), 6);
    EXPECT_EQ(nextSDLevel(199), 0);
    EXPECT_EQ(clampSDLevel(-3), 0);
    EXPECT_EQ(clampSDLevel(512), 199);
    EXPECT_EQ(clampSDOpenLevel(200), 200);
    EXPECT_EQ(clampSDOpenLevel(9999), 200);
    EXPECT_EQ(clampSDOpenLevel(-1), 0);
}

TEST(SDLevelListRows, BuildsTheStretchAroundTheOpenLevelAndCentresIt) {
    struct Case {
        int open, first, end;
    };
    for (Case c : {Case{0, 0, 20}, Case{30, 10, 50}, Case{181, 161, 200}, Case{200, 180, 200},
                   Case{-5, 0, 20}}) {
        EXPECT_EQ(sdFirstRow(c.open), c.first) << c.open;
        EXPECT_EQ(sdEndRow(c.open), c.end) << c.open;
    }
    EXPECT_FLOAT_EQ(sdRowY(0), 22592);
    EXPECT_FLOAT_EQ(sdRowY(199), 304);
    const float view = 2030 - kSDListBar;
    EXPECT_FLOAT_EQ(sdStartOffset(0, view), view - kSDListHeight);  // the top of the list
    EXPECT_FLOAT_EQ(sdStartOffset(200, view), 0);                   // the bottom
    for (int open : {17, 100, 107, 150}) {
        const float offset = sdStartOffset(open, view);
        const float onScreen = sdRowY(open) + offset;  // in the view
        EXPECT_NEAR(onScreen, view / 2, 0.5f) << open;
    }
    EXPECT_EQ(sdRowKind(3, 2), SDRowKind::Locked);
    EXPECT_EQ(sdRowKind(2, 2), SDRowKind::Highest);
    EXPECT_EQ(sdRowKind(1, 2), SDRowKind::Open);
    EXPECT_EQ(sdRowKind(199, 200), SDRowKind::Open);
}

}  // namespace
}  // namespace sudoku
