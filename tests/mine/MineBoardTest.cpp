/*
 * Checks the minesweeper rules without a screen: boards are driven by taps, long presses, mode
 * switches and clock ticks, and the tests compare the returned outcomes, the counters and the
 * board drawn as text. Boards are written and drawn with the highest row first while row 0 is the
 * bottom one, so the first string of a five-row board is row 4. The placement tests draw from a
 * scripted or a seeded generator; the others fix their mines with fromRows. A board keeps its
 * state between calls, so the order of flagging, opening and switching mode decides the expected
 * result.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "games/mine/rules/MineBoard.h"

namespace mine {
namespace {

// A scripted generator: hands out the given draws in order and remembers its seed.
class ScriptedRandom : public MineRandom {
  public:
    explicit ScriptedRandom(std::deque<std::uint32_t> draws) : draws_(std::move(draws)) {}
    // Only records the value and leaves the queue alone, so the scripted draws still start at the
    // first one after placeBombs has seeded the generator.
    void seed(std::uint32_t seconds) override { seeded = seconds; }
    std::uint32_t next() override {
        // A used-up script yields 0 instead of reading an empty deque, which would be undefined
        // behaviour. Shuffling six cells from i=5 down to i=1 takes five draws, the length of the
        // scripts below.
        if (draws_.empty()) return 0;
        const std::uint32_t draw = draws_.front();
        draws_.pop_front();
        return draw;
    }
    std::uint32_t seeded = 0;

  private:
    std::deque<std::uint32_t> draws_;
};

// The board as the player sees it, top row first.
std::vector<std::string> view(const MineBoard& board) {
    std::vector<std::string> rows;
    // Runs from the highest row down, so the result can be compared directly with rows written in
    // the order fromRows takes them.
    for (std::int32_t r = board.rows() - 1; r >= 0; --r) {
        std::string line;
        for (std::int32_t c = 0; c < board.cols(); ++c) {
            const auto& cell = board.cell(r, c);
            // A number cell prints its digit; for the rest the state's numeric value picks the
            // character, so the string must keep the order of the cell state constants.
            line += cell.selectType == kCellNumber ? static_cast<char>('0' + cell.number)
                                                   : "#.?FX*@?"[cell.selectType];
        }
        rows.push_back(line);
    }
    return rows;
}

// Scans upwards, so expected lists must be in ascending index order, whatever order the mines were
// placed in.
std::vector<std::int32_t> mineIndexes(const MineBoard& board) {
    std::vector<std::int32_t> found;
    for (std::int32_t i = 0; i < board.rows() * board.cols(); ++i)
        if (board.cell(i).isBomb) found.push_back(i);
    return found;
}

// Two mines: top-left and the middle; every free cell opens from the bottom-left corner.
MineBoard twoMines() {
    // The top string is row 4, so the mines are at (4, 0) and (2, 2), with indexes 4*5+0 = 20 and
    // 2*5+2 = 12.
    return MineBoard::fromRows({"*....", ".....", "..*..", ".....", "....."});
}

TEST(MinePlacement, ShufflesColumnMajorPositionsFromTheLastDown) {
    // 2 rows x 3 columns, one mine at position 0. Draws: i=5 j=1, i=4 j=0 (the mine goes to
    // position 4 = row 0, column 2), then i=3..1 swap with themselves.
    ScriptedRandom random({1, 0, 3, 2, 1});
    MineBoard board(2, 3, 1);
    board.placeBombs(random, 1234);
    EXPECT_EQ(random.seeded, 1234u);
    // Shuffle positions count down the columns but cell indexes count along the rows: position 4
    // is row 0, column 2, whose index is 0*3+2 = 2.
    EXPECT_EQ(mineIndexes(board), std::vector<std::int32_t>{board.index(0, 2)}) << board;

    // With no shuffle the mines fill the first column bottom-up, then the next.
    ScriptedRandom identity({5, 4, 3, 2, 1});  // j = i each time
    MineBoard filled(2, 3, 3);
    filled.placeBombs(identity, 0);
    // Positions 0, 1 and 2 are (0, 0), (1, 0) and (0, 1). With three columns their indexes are 0,
    // 3 and 1, listed here in ascending order.
    EXPECT_EQ(mineIndexes(filled), (std::vector<std::int32_t>{0, 1, 3})) << filled;
}

TEST(MinePlacement, SameSecondSameMinesAndCountsKept) {
    MineSystemRandom random;
    MineBoard first(16, 30, 99);
    MineBoard second(16, 30, 99);
    MineBoard later(16, 30, 99);
    first.placeBombs(random, 1700000000);
    // The generator has already been used for the first board; the two boards can only match
    // because placeBombs seeds it again with the given second.
    second.placeBombs(random, 1700000000);
    later.placeBombs(random, 1700000001);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, later);
    EXPECT_EQ(mineIndexes(first).size(), 99u);
    EXPECT_EQ(first.gameState(), kGameReady);
    EXPECT_EQ(first.counterText(), "099");

    // Too many mines for the cells: one cell always stays free.
    MineBoard crowded(3, 3, 50);
    crowded.placeBombs(random, 7);
    // 3 x 3 cells less the one kept free leaves 8, and mines() reports this reduced count, not the
    // 50 asked for.
    EXPECT_EQ(crowded.mines(), 8);
    EXPECT_EQ(mineIndexes(crowded).size(), 8u);
}

TEST(MineBoard, NeighbourCountsStayOnTheBoard) {
    const MineBoard board = MineBoard::fromRows({"**.", "*..", "..*"});
    // Corners see three neighbours, edges five, the middle eight.
    EXPECT_EQ(board.bombsAround(2, 2), 1);
    EXPECT_EQ(board.bombsAround(1, 1), 4);
    EXPECT_EQ(board.bombsAround(0, 0), 1);
    // Index 5, at the right edge. Indexes 6 = (2, 0) and 3 = (1, 0) hold mines but lie on the far
    // side, so neighbours found by index alone would count them too; the real ones are (2, 1) and
    // (0, 2).
    EXPECT_EQ(board.bombsAround(1, 2), 2);
}

TEST(MineFlood, OpensEmptyAreaAndStopsAtNumbers) {
    MineBoard wall = MineBoard::fromRows({"..*..", "..*..", "..*..", "..*..", "..*.."});
    const MineOutcome outcome = wall.tap(wall.index(0, 0));
    EXPECT_TRUE(outcome.handled);
    EXPECT_TRUE(outcome.clockStarted);
    EXPECT_EQ(outcome.sound, "mine_dig.mp3");
    EXPECT_EQ(outcome.face, 1);
    EXPECT_EQ(view(wall), (std::vector<std::string>{".2###", ".3###", ".3###", ".3###", ".2###"}));
    // Columns 0 and 1 of five rows. The numbered cells bordering the wall are opened and reported
    // too, but the flood doesn't go on from them.
    EXPECT_EQ(outcome.changed.size(), 10u);
    EXPECT_EQ(wall.gameState(), kGamePlaying);

    // A numbered cell opens alone.
    MineBoard single = MineBoard::fromRows({"..*..", "..*..", "..*..", "..*..", "..*.."});
    single.tap(single.index(2, 3));
    EXPECT_EQ(view(single),
              (std::vector<std::string>{"#####", "#####", "###3#", "#####", "#####"}));
}

TEST(MineFlood, AFlagStopsTheFloodAndStays) {
    MineBoard board = twoMines();
    board.longPress(board.index(0, 4));  // a flag on a free cell
    board.tap(board.index(0, 0));
    EXPECT_EQ(view(board), (std::vector<std::string>{"#1...", "1211.", ".1#1.", ".111.", "....F"}));
    EXPECT_EQ(board.gameState(), kGamePlaying);
    // flagCount() is the number of flags still to place: two mines less the one flag, even though
    // that flag stands on a free cell.
    EXPECT_EQ(board.flagCount(), 1);
}

TEST(MineWin, OpeningEveryFreeCellIsNotEnoughUntilEveryMineIsFlagged) {
    MineBoard board = twoMines();
    board.longPress(board.index(4, 0));  // one mine flagged
    // The tap opens all the free cells, yet the mine at (2, 2) has no flag, so the game goes on.
    EXPECT_FALSE(board.tap(board.index(0, 0)).won);
    EXPECT_EQ(board.gameState(), kGamePlaying) << board;

    // The clock runs because the board is still being played; these five seconds must come before
    // the winning flag, as the count stops there.
    for (int second = 0; second < 5; ++second) board.tickSecond();
    const MineOutcome last = board.longPress(board.index(2, 2));
    EXPECT_TRUE(last.won);
    EXPECT_EQ(last.poppedCell, board.index(2, 2));
    EXPECT_EQ(last.sound, "mine_flag.mp3");
    EXPECT_EQ(board.gameState(), kGameWon);
    EXPECT_EQ(board.timeCount(), 5);
    EXPECT_EQ(board.counterText(), "000");

    // A won board is over: the clock stops and touches are ignored.
    board.tickSecond();
    EXPECT_EQ(board.timeCount(), 5);
    // On a board in play this press would take the flag off again, so the refusal is what keeps
    // the winning position.
    EXPECT_FALSE(board.longPress(board.index(2, 2)).handled);
    EXPECT_EQ(board.cell(2, 2).selectType, kCellFlag);
}

TEST(MineWin, FlaggingTheLastMineInFlagModeWins) {
    MineBoard board = twoMines();
    board.tap(board.index(0, 0));
    board.longPress(board.index(4, 0));
    board.toggleFlagMode();
    // After the opening, (2, 2) is the only cell neither opened nor flagged. Its question look
    // means that a tap now sets a flag; with the mode off the same tap would dig up the mine and
    // lose.
    EXPECT_EQ(board.cell(2, 2).selectType, kCellQuestion);
    EXPECT_EQ(board.cell(4, 0).selectType, kCellFlag);  // flags stay as they are
    const MineOutcome outcome = board.tap(board.index(2, 2));
    EXPECT_TRUE(outcome.won) << outcome;
    EXPECT_EQ(board.gameState(), kGameWon);
}

TEST(MineLoss, RevealsMinesAndWrongFlags) {
    MineBoard board = twoMines();
    board.longPress(board.index(4, 0));  // right flag
    board.longPress(board.index(0, 4));  // wrong flag
    const MineOutcome outcome = board.tap(board.index(2, 2));
    EXPECT_TRUE(outcome.lost);
    EXPECT_FALSE(outcome.won);
    EXPECT_EQ(outcome.sound, "mine_bomb.mp3");
    EXPECT_EQ(outcome.face, 3);
    // Changed cells come in index order, 4, 12, 20, not in the order they were touched. They are
    // the wrong flag, the mine that was hit and the correctly flagged mine.
    EXPECT_EQ(outcome.changed,
              (std::vector<std::int32_t>{board.index(0, 4), board.index(2, 2), board.index(4, 0)}));
    // The right flag turns into a plain mine, the hit mine gets its own mark and the wrong flag is
    // crossed; untouched free cells stay closed.
    EXPECT_EQ(view(board), (std::vector<std::string>{"*####", "#####", "##@##", "#####", "####X"}));
    EXPECT_EQ(board.gameState(), kGameLost);
    EXPECT_FALSE(board.tap(board.index(0, 0)).handled);
    EXPECT_FALSE(board.toggleFlagMode().empty());  // the look still changes; no cell opens
    EXPECT_FALSE(board.tap(board.index(0, 0)).handled);
}

TEST(MineLoss, FirstTapOnAMineLosesAtOnceWithNoSecondCounted) {
    // Mines are placed with the board, so the first tap may hit one.
    MineBoard board = twoMines();
    const MineOutcome outcome = board.tap(board.index(4, 0));
    EXPECT_TRUE(outcome.clockStarted);
    EXPECT_TRUE(outcome.lost);
    // The tap started the clock and ended the game in one call, so this tick finds a finished
    // board and adds nothing.
    board.tickSecond();
    EXPECT_EQ(board.timeCount(), 0);
    EXPECT_EQ(board.timeText(), "000");
}

TEST(MineFlags, TapsAndLongPressesByMode) {
    struct Case {
        const char* name;
        bool flagMode;
        bool longPress;
        std::int32_t row, col;
        bool handled;
        const char* sound;
        std::int32_t face;
        // The character view() draws for the touched cell afterwards.
        char after;
        // Change in the flags still to place: -1 when a flag is set, 1 when one is taken back.
        std::int32_t flagsDelta;
    };
    const char* flag = "mine_flag.mp3";
    // Board after set-up: (0, 4) flagged, then everything opened from (0, 0) but the top-left
    // corner: (4, 0) and (4, 1) are free and untouched, (3, 1) shows 2.
    const Case cases[] = {
        {"tap open cell, mode off", false, false, 0, 0, false, "", 0, '.', 0},
        {"tap number, mode off", false, false, 3, 1, false, "", 0, '2', 0},
        {"tap flag, mode off", false, false, 0, 4, false, "", 0, 'F', 0},
        {"long press flag, mode off", false, true, 0, 4, true, flag, 1, '#', 1},
        {"long press untouched, mode off", false, true, 4, 0, true, flag, 1, 'F', -1},
        {"long press open, mode off", false, true, 0, 0, true, "", 1, '.', 0},
        {"tap open cell, mode on", true, false, 0, 0, true, flag, 1, '.', 0},
        {"tap flag, mode on", true, false, 0, 4, true, flag, 1, '?', 1},
        {"tap question, mode on", true, false, 4, 0, true, flag, 1, 'F', -1},
        {"long press question, mode on", true, true, 4, 0, true, "", 1, '?', 0},
        {"long press flag, mode on", true, true, 0, 4, true, "", 1, 'F', 0},
    };
    for (const Case& c : cases) {
        // A fresh board for each case, so no touch carries over. The mines are (4, 2) and (3, 0);
        // the numbers around them stop the flood before (4, 0) and (4, 1).
        MineBoard board = MineBoard::fromRows({"##*##", "*####", "#####", "#####", "#####"});
        board.longPress(board.index(0, 4));
        board.tap(board.index(0, 0));
        ASSERT_EQ(view(board),
                  (std::vector<std::string>{"###1.", "#211.", "11...", ".....", "....F"}))
            << board;
        // Switched only after the set-up, whose long press and tap need the mode off: in flag mode
        // the press would set no flag and the tap would open nothing.
        if (c.flagMode) board.toggleFlagMode();
        const std::int32_t flagsBefore = board.flagCount();
        const MineOutcome o = c.longPress ? board.longPress(board.index(c.row, c.col))
                                          : board.tap(board.index(c.row, c.col));
        EXPECT_EQ(o.handled, c.handled) << c.name << o;
        EXPECT_EQ(o.sound, c.sound) << c.name;
        EXPECT_EQ(o.face, c.face) << c.name;
        // view() puts row 4 first, so row r is at 4 - r: the 2 at row 3 is in string 1.
        EXPECT_EQ(view(board)[static_cast<std::size_t>(4 - c.row)][static_cast<std::size_t>(c.col)],
                  c.after)
            << c.name << board;
        EXPECT_EQ(board.flagCount(), flagsBefore + c.flagsDelta) << c.name;
        // Setting a flag at (4, 0) uses up the last one, but that cell is free and both mines
        // remain unflagged, so it doesn't win.
        EXPECT_EQ(board.gameState(), kGamePlaying) << c.name;
    }
}

TEST(MineFlags, NoFlagsLeftChangesNoCell) {
    MineBoard board = MineBoard::fromRows({"*..", "...", "..."});
    board.longPress(board.index(0, 0));  // the only flag, on a free cell
    EXPECT_EQ(board.counterText(), "000");
    EXPECT_TRUE(board.longPress(board.index(1, 1)).changed.empty());
    board.toggleFlagMode();
    // This is the mine itself: flagging it would be right, but with no flag left the tap is
    // handled and the cell keeps its question look.
    const MineOutcome outcome = board.tap(board.index(2, 0));
    EXPECT_TRUE(outcome.handled);
    EXPECT_TRUE(outcome.changed.empty());
    EXPECT_EQ(board.cell(2, 0).selectType, kCellQuestion);
    EXPECT_EQ(board.counterText(), "000");
}

TEST(MineFlags, FlagModeSwitchesOnlyUntouchedCells) {
    MineBoard board = twoMines();
    board.tap(board.index(0, 0));
    board.longPress(board.index(4, 0));
    const auto on = board.toggleFlagMode();
    // The returned list holds just the cells whose look changed; the flag at (4, 0) and the opened
    // cells are not in it.
    EXPECT_EQ(on, std::vector<std::int32_t>{board.index(2, 2)});
    EXPECT_TRUE(board.isFlagMode());
    const auto off = board.toggleFlagMode();
    EXPECT_EQ(off, on);
    EXPECT_EQ(board.cell(2, 2).selectType, kCellNormal);
    EXPECT_EQ(board.cell(4, 0).selectType, kCellFlag);

    // A long press in flag mode on a ready board starts the clock and changes no cell.
    MineBoard ready = twoMines();
    ready.toggleFlagMode();
    const MineOutcome press = ready.longPress(ready.index(1, 1));
    EXPECT_TRUE(press.clockStarted);
    EXPECT_TRUE(press.changed.empty());
    EXPECT_EQ(press.face, 1);
}

TEST(MineClock, CountsPastTheShownLimit) {
    MineBoard board = twoMines();
    board.tickSecond();
    EXPECT_EQ(board.timeCount(), 0);  // ready: no clock yet
    // Starts the clock without ending the game: no mine is flagged, so opening the free cells
    // doesn't win and the ticks keep counting.
    board.tap(board.index(0, 0));
    for (int second = 0; second < 1005; ++second) board.tickSecond();
    EXPECT_EQ(board.timeCount(), 1005);
    // Only the text stops at three digits; the count behind it goes on to 1005.
    EXPECT_EQ(board.timeText(), "999");
}

TEST(MineBoard, TouchesOutsideTheBoardAreIgnored) {
    MineBoard board = twoMines();
    EXPECT_EQ(board.tap(-1), MineOutcome{});
    // Valid indexes are 0 to 24, so 25 is the first one past the end. The default outcome means
    // not handled, and the clock isn't started either.
    EXPECT_EQ(board.longPress(25), MineOutcome{});
    EXPECT_EQ(board.gameState(), kGameReady);
}

}  // namespace
}  // namespace mine
