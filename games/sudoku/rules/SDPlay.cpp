/*
 * Runs one sudoku board: an operation changes the cells and then brings their colours up to date.
 * resetCellColor and changeCellColor paint the selection; findError and findSampleCell add
 * conflicts and equal digits, and both do nothing while marking is off. selected_ is the cell that
 * pad, erase and hint work on, and frame_ is only what is shown. A digit from pad or hint ends in
 * gameOver, which tests the whole board and, on a win, stops input and records the time and the
 * open level.
 */
#include "games/sudoku/rules/SDPlay.h"

#include <algorithm>
#include <cstdio>

#include "data/SudokuLevels.h"

namespace sudoku {
namespace {

constexpr const char* kCellSound = "mine_cell.mp3";
constexpr const char* kButtonSound = "item2.mp3";
constexpr const char* kEntrySound = "item5.mp3";

}  // namespace

SDPlay::SDPlay(const SDMap& map, int level, SDServices& services)
    : services_(services), level_(level) {
    for (int c = 0; c < kSDSide; ++c) {
        for (int r = 0; r < kSDSide; ++r) {
            SDCellState& cell = cells_[index(c, r)];
            cell.column = c;
            cell.row = r;
            if (map.problem[c][r] != 0) {
                cell.value = map.problem[c][r];
                // A given keeps its answer at 0. The hint does not read it, because only an
                // editable cell can be selected.
                cell.isEditable = false;
            } else {
                cell.answer = map.answer[c][r];
            }
        }
    }
}

bool SDPlay::arePeers(int column, int row, int otherColumn, int otherRow) {
    // A cell is not its own peer; otherwise findError would mark each digit as repeating itself.
    if (column == otherColumn && row == otherRow) return false;
    // Integer division numbers the boxes: (0,0) and (2,2) both give 0 and 0 and are peers, while
    // (2,2) and (3,3) give 0 and 1 and are not.
    return column == otherColumn || row == otherRow ||
           (column / 3 == otherColumn / 3 && row / 3 == otherRow / 3);
}

void SDPlay::resetCellColor() {
    for (SDCellState& cell : cells_) cell.tint = SDTint::Plain;
    // The frame goes too, but selected_ stays, so a caller that keeps the selection calls
    // changeCellColor afterwards.
    frame_ = -1;
}

void SDPlay::changeCellColor(int at) {
    const SDCellState& chosen = cells_[at];
    for (SDCellState& cell : cells_)
        if (arePeers(chosen.column, chosen.row, cell.column, cell.row)) cell.tint = SDTint::Peer;
    cells_[at].tint = chosen.hasPlayerValue ? SDTint::Same : SDTint::Peer;
    frame_ = at;
}

void SDPlay::findSampleCell(int digit) {
    if (!services_.marking()) return;
    resetCellColor();
    if (selected_ >= 0 && !isHintRunning) changeCellColor(selected_);
    // Empty cells hold 0, so going on would tint all of them as equal digits.
    if (digit == 0) return;
    for (SDCellState& cell : cells_)
        if (cell.value == digit) cell.tint = SDTint::Same;
}

void SDPlay::findError() {
    if (!services_.marking()) return;
    // Markers and red digits are rebuilt from nothing, so a conflict that is gone disappears.
    // Givens are passed over and stay Dark.
    for (SDCellState& cell : cells_) {
        cell.markerVisible = false;
        if (cell.isEditable && cell.value != 0) cell.digitColour = SDDigitColour::Blue;
    }
    for (const SDCellState& v : cells_) {
        if (v.value == 0) continue;
        // Each pair is met from both sides, so marking p alone reaches both cells.
        for (SDCellState& p : cells_) {
            if (p.value != v.value || !arePeers(v.column, v.row, p.column, p.row)) continue;
            p.markerVisible = true;
            if (p.isEditable) p.digitColour = SDDigitColour::Red;
        }
    }
}

void SDPlay::touchCell(int column, int row) {
    if (!isInputEnabled || column < 0 || column >= kSDSide || row < 0 || row >= kSDSide) return;
    const int at = index(column, row);
    resetCellColor();
    if (cells_[at].isEditable) {
        services_.playEffect(kCellSound);
        changeCellColor(at);
        selected_ = at;
    } else {
        // A given drops the selection, so the next pad key only highlights its digit.
        selected_ = -1;
        if (services_.marking()) services_.playEffect(kCellSound);
    }
    findSampleCell(cells_[at].value);
}

bool SDPlay::pad(int digit) {
    if (!isInputEnabled || digit < 1 || digit > 9) return false;
    if (selected_ < 0) {
        services_.playEffect(kCellSound);
        findSampleCell(digit);
        return false;
    }
    SDCellState& cell = cells_[selected_];
    services_.playEffect(kEntrySound);
    if (isPenMode) {
        // The digit goes before changeCellColor runs, because that reads hasPlayerValue to choose
        // the tint.
        if (cell.value != 0) {
            cell.value = 0;
            cell.hasPlayerValue = false;
            findError();
        }
        resetCellColor();
        changeCellColor(selected_);
        // Key 3 flips the bit worth 8, so pressing it again takes the mark away.
        cell.marks ^= static_cast<std::uint16_t>(1u << digit);
        return false;
    }
    cell.marks = 0;
    cell.value = digit;
    cell.hasPlayerValue = true;
    cell.digitColour = SDDigitColour::Blue;
    findError();
    findSampleCell(digit);
    return gameOver();
}

void SDPlay::erase() {
    services_.playEffect(kButtonSound);
    if (!isInputEnabled || selected_ < 0) return;
    resetCellColor();
    changeCellColor(selected_);
    SDCellState& cell = cells_[selected_];
    if (cell.value != 0) {
        cell.value = 0;
        cell.hasPlayerValue = false;
        // changeCellColor ran while the digit still counted as the player's and may have chosen
        // Same.
        cell.tint = SDTint::Peer;
        findError();
        // With marking off findError returns at once, so the erased cell's own marker is cleared
        // here.
        cell.markerVisible = false;
    } else {
        cell.marks = 0;
    }
}

void SDPlay::togglePen() {
    services_.playEffect(kButtonSound);
    isPenMode = !isPenMode;
}

SDHintResult SDPlay::hint(bool* solved) {
    if (solved) *solved = false;
    // Coins are tested before the selection: with 1 coin an ad is requested even when no cell is
    // chosen.
    if (services_.coins() < kSDHintCost) {
        services_.playEffect(kButtonSound);
        services_.requestRewardedAd();
        return SDHintResult::NeedAd;
    }
    if (selected_ < 0 || !isInputEnabled) {
        // Nothing is left running: the next highlighting shows the selection as usual.
        services_.playEffect(kButtonSound);
        return SDHintResult::NoSelection;
    }
    isHintRunning = true;
    services_.playEffect(kEntrySound);
    services_.addCoins(-kSDHintCost);
    SDCellState& cell = cells_[selected_];
    cell.marks = 0;
    cell.value = cell.answer;
    findSampleCell(cell.value);
    findError();
    cell.isEditable = false;
    // Replaces the blue or red that findError may just have given the cell, which was still
    // editable then.
    cell.digitColour = SDDigitColour::Dark;
    selected_ = -1;
    const bool won = gameOver();
    if (solved) *solved = won;
    isHintRunning = false;
    return SDHintResult::Filled;
}

void SDPlay::store() {
    services_.playEffect(kButtonSound);
    services_.requestRewardedAd();
}

void SDPlay::tick() {
    if (isInputEnabled && !isSolved) ++elapsed_;
}

bool SDPlay::isWin() const {
    bool columns[10][10] = {};
    bool rows[10][10] = {};
    bool boxes[10][10] = {};
    for (const SDCellState& cell : cells_) {
        // Empty cells set entry 0, which the check below skips. Column 4, row 7 falls in box 1 * 3
        // + 2 + 1 = 6. Nine cells that show nine digits leave no room for a repeat.
        columns[cell.column + 1][cell.value] = true;
        rows[cell.row + 1][cell.value] = true;
        boxes[(cell.column / 3) * 3 + cell.row / 3 + 1][cell.value] = true;
    }
    for (int unit = 1; unit <= 9; ++unit)
        for (int d = 1; d <= 9; ++d)
            if (!columns[unit][d] || !rows[unit][d] || !boxes[unit][d]) return false;
    return true;
}

bool SDPlay::gameOver() {
    // Only the winning call returns true; isSolved keeps a win from being recorded twice.
    if (isSolved || !isWin()) return false;
    isSolved = true;
    isInputEnabled = false;
    const int best = services_.bestTime(level_);
    if (best == 0 || elapsed_ < best) services_.writeBestTime(level_, elapsed_);
    const int open = services_.openLevel();
    // With open level 5, winning level 5 writes 6 and replaying level 3 writes nothing.
    if (level_ >= open) services_.writeOpenLevel(open + 1);
    resetCellColor();
    return true;
}

void sdClockFields(int seconds, int& hours, int& minutes, int& secs) {
    // Negative time counts as 0. 3725 seconds give 1, 2 and 5, which sdClockText shows as
    // 01:02:05.
    seconds = std::max(0, seconds);
    hours = seconds / 3600;
    minutes = (seconds / 60) % 60;
    secs = seconds % 60;
}

std::string sdClockText(int seconds) {
    int h = 0, m = 0, s = 0;
    sdClockFields(seconds, h, m, s);
    char text[32];
    std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d", h, m, s);
    return text;
}

int nextSDLevel(int level) {
    // Clamping first keeps the result in range: 199 gives 200 % 200 = 0, and -5 gives 1.
    return (clampSDLevel(level) + 1) % kSDLevels;
}

int clampSDLevel(int level) {
    return std::clamp(level, 0, kSDLevels - 1);
}

int clampSDOpenLevel(int level) {
    return std::clamp(level, 0, kSDLevels);
}

}  // namespace sudoku
