/*
 * Runs the taps and undos of one level over a `SortBoard`. A first tap lifts a box, and the next
 * one drops, moves or switches the lift according to what the board allows. Only a move that was
 * made enters the history, which `undo` takes back from its end.
 */
#include "games/sort/rules/SortPlay.h"

namespace sort {

namespace {

SortTapResult result(SortTap kind, int box = -1, int droppedBox = -1, SortMove move = {}) {
    return SortTapResult{kind, box, droppedBox, move};
}

}  // namespace

SortTapResult SortPlay::tap(int box) {
    if (isWon()) return {};
    // Tested before the busy flag, so a touch beside the boxes is taken even while balls are in
    // flight, and a lift stays as it is.
    if (!hits(box)) return result(SortTap::Nothing);
    if (board_.isBoxDone(box) || busy_) return {};
    if (!isLifted()) {
        if (board_.box(box).empty()) return {};
        liftedBox_ = box;
        return result(SortTap::Lifted, box);
    }
    const int source = liftedBox_;
    if (box == source) {
        liftedBox_ = -1;
        return result(SortTap::DroppedBack, box);
    }
    if (const auto move = board_.move(source, box)) {
        history_.push_back(*move);
        liftedBox_ = -1;
        return result(SortTap::Moved, box, -1, *move);
    }
    // Another colour on top, or four mixed balls: that box's top ball is lifted instead.
    liftedBox_ = box;
    return result(SortTap::Switched, box, source);
}

std::optional<SortUndo> SortPlay::undo() {
    if (history_.empty() || undoLeft_ <= 0 || busy_) return std::nullopt;
    // Copies the move and the lifted box before both are cleared below.
    SortUndo result{history_.back(), liftedBox_};
    liftedBox_ = -1;
    board_.undo(history_.back());
    history_.pop_back();
    --undoLeft_;
    return result;
}

std::ostream& operator<<(std::ostream& out, SortTap kind) {
    // Indexed by the enum's value, so the names must keep the order of `SortTap`.
    static const char* const names[] = {"Refused",     "Nothing", "Lifted",
                                        "DroppedBack", "Moved",   "Switched"};
    return out << names[static_cast<int>(kind)];
}

std::ostream& operator<<(std::ostream& out, const SortTapResult& result) {
    out << result.kind << " box " << result.box;
    if (result.droppedBox >= 0) out << " dropped " << result.droppedBox;
    if (result.kind == SortTap::Moved) out << " move " << result.move;
    return out;
}

}  // namespace sort
