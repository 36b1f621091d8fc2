/*
 * Plays one stage of the star game from first tap to final result. A tap goes through the current
 * item mode to a pop, a bomb or a paint selection; stars that leave the board are followed by a
 * settle and then the end test. The item buttons change just the mode, and coins are taken when
 * the item is used. Once the end test has stored a result in `end_`, taps and item buttons are
 * refused, so the bonus is added a single time.
 */
#include "games/pop/rules/PopStage.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/base/Saturating.h"

namespace pop {

// The first three targets come from a table, stages 4 and 5 from a line (6520 and 8560), and from
// stage 6 a quadratic takes over, with a second one added from stage 21. Stage 6 gives 40 * 1 +
// 12120 - 1560 = 10600; stage 21 gives 46300 + 120 * 2 = 46540.
int popTarget(int stage) {
    // Beyond this stage the target would pass the int range; no one plays that far, but a
    // damaged store may say so.
    constexpr int kLastFiguredStage = 5000;
    // Held in 64 bits so that the products below cannot overflow before the result is narrowed. At
    // stage 5000 the sum is 1,501,812,520, still within int.
    const int64_t s = std::clamp(stage, 1, kLastFiguredStage);
    if (s <= 3) {
        static constexpr int kFirst[3] = {1000, 2500, 4500};
        return kFirst[s - 1];
    }
    if (s <= 5) return static_cast<int>(2040 * s - 1640);
    int64_t target = (20 * s - 80) * (s - 5) + 2020 * s - 1560;
    if (s >= 21) target += (40 * s - 720) * (s - 19);
    // A stage this far out is never played; keep the figure in range all the same.
    return static_cast<int>(std::min<int64_t>(target, INT_MAX));
}

// The bonus shrinks with the square of the stars left: an empty board earns the whole base, and
// from the limit on there is none.
int popBonus(int left) {
    if (left < 0 || left >= kPopBonusLimit) return 0;
    return kPopBonusBase - kPopBonusStep * left * left;
}

// `target_` is worked out from the already clamped `stage_`, which relies on `stage_` being
// declared before it in the class.
PopStage::PopStage(int stage, int score, PopBoard board, int coins)
    : stage_(std::max(stage, 1)),
      score_(std::max(score, 0)),  // a damaged stored score counts as none
      target_(popTarget(stage_)),
      board_(board),
      coins_(coins) {}

PopMove PopStage::tap(int row, int column) {
    // The range test has to come before the board is read. A tap on an empty cell changes nothing,
    // so an armed item stays armed.
    if (end_ || !PopBoard::onBoard(row, column) || board_.at(row, column) == 0) return {};
    switch (mode_) {
        case PopItemMode::None:
            return popGroup(row, column);
        case PopItemMode::BombArmed:
            return useBomb(row, column);
        case PopItemMode::PaintArmed:
            return selectForPaint(row, column);
        case PopItemMode::PaintPanel:
            return {};  // the panel holds the input
    }
    return {};
}

PopMove PopStage::popGroup(int row, int column) {
    PopMove move;
    move.removed = board_.group(row, column);
    if (move.removed.empty()) return move;
    move.kind = PopMove::Kind::Pop;
    move.pointsPerStar = kPopPointsPerStar * static_cast<int>(move.removed.size());
    // Points are added star by star, so `reachedAt` names the exact star that met the target. With
    // 970 points, a target of 1000 and a group of four at 20 each, the score runs 990, 1010 and
    // `reachedAt` is 1.
    for (int i = 0; i < static_cast<int>(move.removed.size()); ++i) {
        score_ = engine::saturatingAdd(score_, move.pointsPerStar);
        if (markReached()) move.reachedAt = i;
    }
    board_.remove(move.removed);
    // The end test needs the settled board, since falling and shifting stars can form new pairs.
    move.settle = board_.settle();
    move.end = runEndTest();
    return move;
}

// A bomb gives no points of its own, but a bonus may still follow if it ends the stage. The price
// was compared with the coins when the button was pressed and is deducted here.
PopMove PopStage::useBomb(int row, int column) {
    PopMove move;
    move.kind = PopMove::Kind::Bomb;
    mode_ = PopItemMode::None;
    move.removed = board_.bombCells(row, column);
    board_.remove(move.removed);
    move.settle = board_.settle();
    move.coinsSpent = kPopBombCost;
    coins_ -= kPopBombCost;
    move.end = runEndTest();
    return move;
}

PopMove PopStage::selectForPaint(int row, int column) {
    mode_ = PopItemMode::PaintPanel;
    selected_ = PopCell{row, column};
    PopMove move;
    move.kind = PopMove::Kind::PaintSelect;
    return move;
}

PopItemPress PopStage::pressBomb() {
    if (end_ || mode_ == PopItemMode::PaintPanel) return PopItemPress::Ignored;
    if (coins_ < kPopBombCost) return PopItemPress::NeedsAd;
    // A second press disarms. Because both items share one mode, arming the bomb replaces an armed
    // paint.
    mode_ = mode_ == PopItemMode::BombArmed ? PopItemMode::None : PopItemMode::BombArmed;
    return mode_ == PopItemMode::BombArmed ? PopItemPress::Armed : PopItemPress::Disarmed;
}

PopItemPress PopStage::pressPaint() {
    if (end_ || mode_ == PopItemMode::PaintPanel) return PopItemPress::Ignored;
    if (coins_ < kPopPaintCost) return PopItemPress::NeedsAd;
    mode_ = mode_ == PopItemMode::PaintArmed ? PopItemMode::None : PopItemMode::PaintArmed;
    return mode_ == PopItemMode::PaintArmed ? PopItemPress::Armed : PopItemPress::Disarmed;
}

// No star leaves the board, so no settle is needed. The result of the end test is not returned
// here; callers read it from `end()`.
bool PopStage::choosePaint(int colour) {
    if (mode_ != PopItemMode::PaintPanel || !selected_ || colour < 1 || colour > kPopColourCount) {
        return false;
    }
    board_.set(selected_->row, selected_->column, colour);
    coins_ -= kPopPaintCost;
    mode_ = PopItemMode::None;
    selected_.reset();
    runEndTest();
    return true;
}

void PopStage::cancelPaint() {
    if (mode_ != PopItemMode::PaintPanel && mode_ != PopItemMode::PaintArmed) return;
    mode_ = PopItemMode::None;
    selected_.reset();
}

std::optional<PopStageEnd> PopStage::checkEnd() {
    if (end_) return end_;
    return runEndTest();
}

// True at most once in a stage, which lets the caller mark the moment the target is met.
bool PopStage::markReached() {
    if (reached_ || score_ < target_) return false;
    reached_ = true;
    return true;
}

// Must not run again after it has stored an end, or the bonus would be added twice; `tap` and
// `checkEnd` look at `end_` first, and `choosePaint` needs the panel mode that is cleared here.
std::optional<PopStageEnd> PopStage::runEndTest() {
    if (board_.hasPair()) return std::nullopt;
    PopStageEnd end;
    end.leftovers = board_.stars();
    end.left = static_cast<int>(end.leftovers.size());
    end.bonus = popBonus(end.left);
    end.scoreBefore = score_;
    score_ = engine::saturatingAdd(score_, end.bonus);
    end.finalScore = score_;
    end.reachedByBonus = end.bonus > 0 && markReached();
    // Judged by the score and not by `reached_`, which stays false when a stage opens at its
    // target and ends without a bonus.
    end.passed = score_ >= target_;
    mode_ = PopItemMode::None;
    selected_.reset();
    end_ = end;
    return end_;
}

std::ostream& operator<<(std::ostream& out, PopItemMode mode) {
    // Indexed by the enum's value, so the names must keep the order of the enumerators.
    static const char* const kNames[] = {"None", "BombArmed", "PaintArmed", "PaintPanel"};
    return out << kNames[static_cast<int>(mode)];
}

std::ostream& operator<<(std::ostream& out, PopItemPress press) {
    static const char* const kNames[] = {"Armed", "Disarmed", "NeedsAd", "Ignored"};
    return out << kNames[static_cast<int>(press)];
}

namespace {

void printCells(std::ostream& out, const std::vector<PopCell>& cells) {
    out << "[";
    for (size_t i = 0; i < cells.size(); ++i) out << (i ? " " : "") << cells[i];
    out << "]";
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const PopStageEnd& end) {
    out << "{left " << end.left << ", bonus " << end.bonus << ", score " << end.scoreBefore
        << " -> " << end.finalScore << (end.passed ? ", passed" : ", failed")
        << (end.reachedByBonus ? ", reached by bonus" : "") << ", leftovers ";
    printCells(out, end.leftovers);
    return out << "}";
}

std::ostream& operator<<(std::ostream& out, const PopMove& move) {
    static const char* const kKinds[] = {"None", "Pop", "Bomb", "PaintSelect"};
    out << "{" << kKinds[static_cast<int>(move.kind)] << " ";
    printCells(out, move.removed);
    out << ", " << move.pointsPerStar << " per star, reached at " << move.reachedAt << ", coins "
        << move.coinsSpent << ", " << move.settle.falls.size() << " falls, "
        << move.settle.shifts.size() << " shifts";
    if (move.end) out << ", end " << *move.end;
    return out << "}";
}

std::ostream& operator<<(std::ostream& out, const PopStage& stage) {
    out << "{stage " << stage.stage() << ", score " << stage.score() << "/" << stage.target()
        << ", coins " << stage.coins() << ", mode " << stage.mode();
    if (stage.end()) out << ", end " << *stage.end();
    return out << ", board" << stage.board() << "}";
}

}  // namespace pop
