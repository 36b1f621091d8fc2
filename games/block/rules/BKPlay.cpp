/*
 * Runs the two game modes on top of BKGrid. BKPlay holds the board and the trough of waiting
 * pieces; its dropPiece is the shared path of a move, from slot to board to refill, and each mode
 * calls it with its own cutoffs. BKNormalGame converts to and from the stored form, while
 * BKDailyGame loads a numbered board and turns the hits on it into progress. Neither mode adds a
 * drop's points to the score itself; they arrive through addPoints. dateCheck picks the daily
 * board when the date changes.
 */
#include "games/block/rules/BKPlay.h"

#include <cstdio>

#include "data/BlockDaily.h"

namespace block {

std::ostream& operator<<(std::ostream& os, const BKStoredGame& stored) {
    os << "stored{score:" << stored.bkScore << " trough:";
    for (int t : stored.bkTrough) os << t << ' ';
    os << "board:";
    for (int v : stored.bkBoard) os << v;
    return os << "}";
}

std::ostream& operator<<(std::ostream& os, const BKDayState& state) {
    return os << "day{" << state.date.year << "-" << state.date.month << "-" << state.date.day
              << " level:" << state.currLevel << " change:" << state.isChangeDate
              << " complete:" << state.isDailyComplete << "}";
}

int BKPlay::slotType(int slot) const {
    // An unknown slot reads as empty, so dropPiece can index trough_ directly once the type is not
    // kEmptySlot.
    return slot >= 0 && slot < kTroughSize ? trough_[slot] : kEmptySlot;
}

bool BKPlay::isMovable(int slot) const {
    const int type = slotType(slot);
    return type != kEmptySlot && board_.fits(type);
}

bool BKPlay::troughEmpty() const {
    for (int t : trough_)
        if (t != kEmptySlot) return false;
    return true;
}

bool BKPlay::isOver() const {
    // With no piece waiting, the loop below would find nothing movable and report the end of the
    // game.
    if (troughEmpty()) return false;
    for (int slot = 0; slot < kTroughSize; ++slot)
        if (isMovable(slot)) return false;
    return true;
}

void BKPlay::drawTrough(const Random& random, BKCutoffs cutoffs) {
    for (auto& t : trough_) t = drawPiece(random, cutoffs);
}

std::optional<BKDrop> BKPlay::dropPiece(int slot, int column, int row, const Random& random,
                                        BKCutoffs cutoffs) {
    const int type = slotType(slot);
    if (type == kEmptySlot) return std::nullopt;
    auto result = board_.drop(type, column, row);
    if (!result) return result;
    // The slot is emptied only after the board took the piece, so a refused drop leaves it in the
    // trough. The refill waits until all three slots are used.
    trough_[slot] = kEmptySlot;
    if (troughEmpty()) drawTrough(random, cutoffs);
    return result;
}

BKNormalGame BKNormalGame::newGame(const Random& random) {
    BKNormalGame game;
    game.drawTrough(random, kNormalCutoffs);
    return game;
}

BKNormalGame BKNormalGame::resume(const BKStoredGame& stored, const Random& random) {
    BKNormalGame game;
    // The stored board runs row by row, the grid column by column, so the cells are carried over
    // one at a time: column 2, row 1 is stored at 11 but sits at index 19 in the grid.
    for (int row = 0; row < kBoardSize; ++row)
        for (int column = 0; column < kBoardSize; ++column)
            if (stored.bkBoard[row * kBoardSize + column] == 1) game.board_.setBlock(column, row);
    for (int slot = 0; slot < kTroughSize; ++slot)
        game.trough_[slot] =
            isPieceType(stored.bkTrough[slot]) ? stored.bkTrough[slot] : kEmptySlot;
    // Runs after the slots are checked, so a trough holding nothing but undefined types is drawn
    // anew as well.
    if (game.troughEmpty()) game.drawTrough(random, kNormalCutoffs);
    game.score_ = stored.bkScore > 0 ? stored.bkScore : 0;
    return game;
}

BKStoredGame BKNormalGame::stored() const {
    BKStoredGame s;
    for (int row = 0; row < kBoardSize; ++row)
        for (int column = 0; column < kBoardSize; ++column)
            s.bkBoard[row * kBoardSize + column] = board_.isOccupied(column, row) ? 1 : 0;
    s.bkTrough = trough_;
    s.bkScore = score_;
    return s;
}

int dailyProgressGain(int lines, int numberedHits, int total) {
    if (lines <= 0) return 0;
    int gain = 1;
    // The division comes first and drops its remainder: with total 40 and 3 hits, 90 / 40 is 2 and
    // the gain is 1 + 2 * 3 + 1 = 8. The test on total also keeps the division from meeting zero.
    if (numberedHits > 0 && total > 0) gain += 90 / total * numberedHits + 1;
    return gain;
}

BKDailyGame BKDailyGame::start(int level, const Random& random) {
    BKDailyGame game;
    game.level_ = level >= 0 && level < kDayBoardCount ? level : 0;
    for (int column = 0; column < kBoardSize; ++column)
        for (int row = 0; row < kBoardSize; ++row) {
            // The table uses the grid's own index order. Values from 2 up become numbered blocks
            // and count towards total_, 1 is a plain block, and the rest stay empty.
            const int v = kDayType[game.level_][BKGrid::index(column, row)];
            if (v >= 2) {
                game.board_.setBlock(column, row, v);
                game.total_ += v;
            } else if (v == 1) {
                game.board_.setBlock(column, row);
            }
        }
    game.drawTrough(random, kDailyCutoffs);
    return game;
}

std::optional<BKDrop> BKDailyGame::drop(int slot, int column, int row, const Random& random) {
    auto result = dropPiece(slot, column, row, random, kDailyCutoffs);
    // total_ is the sum at the start and does not shrink as the numbers are hit, so a hit weighs
    // the same throughout the game.
    if (result) progress_ += dailyProgressGain(result->lines, result->numberedHits, total_);
    return result;
}

void dateCheck(BKDayState& state, BKDate today, const Random& random) {
    // Must come before the draw, which compares its result with currLevel.
    if (state.currLevel < 0 || state.currLevel >= kDayBoardCount) state.currLevel = 0;
    state.isChangeDate = false;
    if (today.year != state.date.year) {
        state.date.year = today.year;
        state.isChangeDate = true;
    }
    if (today.month != state.date.month) {
        state.date.month = today.month;
        state.isChangeDate = true;
    }
    if (today.day != state.date.day) {
        state.date.day = today.day;
        state.isChangeDate = true;
    }
    // On an unchanged date the board and the completion mark stay as they are.
    if (!state.isChangeDate) return;
    int d = static_cast<int>(random() % kDayBoardCount);
    // The second draw is kept even if it repeats the board again, so random is called at most
    // twice.
    if (d == state.currLevel) d = static_cast<int>(random() % kDayBoardCount);
    state.currLevel = d;
    state.isChangeDate = false;
    state.isDailyComplete = false;
}

std::string dateLabel(int month, int day, int languageCode) {
    static constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[32];
    // The precision in %.2d pads the day to two digits: 5 becomes 05.
    if (languageCode == 2)
        std::snprintf(text, sizeof text, "%d月%.2d日", month, day);
    else if (month >= 1 && month <= 12)
        std::snprintf(text, sizeof text, "%s %.2d", kMonths[month - 1], day);
    else
        std::snprintf(text, sizeof text, "%.2d", day);  // a damaged stored month: the day alone
    return text;
}

}  // namespace block
