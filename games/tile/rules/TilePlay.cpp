#include "games/tile/rules/TilePlay.h"

#include <algorithm>
#include <ostream>

namespace tile {

TilePlay::TilePlay(TileBoard board) : board_(std::move(board)) {}

TileMove TilePlay::pick(int id) {
    TileMove move;
    move.outcome = outcome_;
    if (isOver() || !board_.isOnBoard(id) || !board_.isUncovered(id)) return move;
    move.accepted = true;
    const int slot = tray_.insert({id, board_.tile(id).kind});
    move.fromBoard.push_back({id, slot});
    for (int j = slot + 1; j < tray_.size(); ++j) move.inTray.push_back({tray_.slots()[j].id, j});
    leaveBoard(id);
    clearTriple(move, false);
    return move;
}

void TilePlay::leaveBoard(int id) {
    history_.push_back(id);
    board_.take(id);
}

void TilePlay::clearTriple(TileMove& move, bool byHint) {
    if (const auto triple = tray_.findTriple()) {
        for (int id : *triple) {
            tray_.remove(id);
            history_.erase(std::remove(history_.begin(), history_.end(), id), history_.end());
        }
        move.cleared = *triple;
        move.clear = score_.scoreClear();
        move.playClearSound = !byHint;
        if (board_.isEmpty()) outcome_ = TileOutcome::Won;
    } else if (!byHint && tray_.size() >= tray_.capacity()) {
        // A hint may overfill the tray for a moment; it always ends in a clear.
        outcome_ = TileOutcome::Lost;
    }
    move.outcome = outcome_;
}

TileHint TilePlay::useHint(int& hintCount) {
    TileHint hint;
    if (isOver()) return hint;
    if (hintCount <= 0) {
        hint.use = TileItemUse::OfferReward;
        return hint;
    }
    if (board_.isEmpty()) return hint;

    // The kind: the tray's first tile, else the last tile of the board list. The tray holds
    // 0, 1 or 2 of it; the board gives the rest, searched from the end of its list.
    const std::vector<TrayTile>& slots = tray_.slots();
    const std::vector<int>& onBoard = board_.boardTiles();
    const int kind = slots.empty() ? board_.tile(onBoard.back()).kind : slots[0].kind;
    const int inTray = slots.empty() ? 0 : (slots.size() >= 2 && slots[1].kind == kind ? 2 : 1);
    std::vector<int> taken;
    for (auto at = onBoard.rbegin(); at != onBoard.rend() && inTray + taken.size() < 3; ++at) {
        if (board_.tile(*at).kind == kind) taken.push_back(*at);
    }
    if (inTray + taken.size() < 3) return hint;  // cannot happen with a well-formed deal

    --hintCount;
    hint.use = TileItemUse::Used;
    TileMove& move = hint.move;
    move.accepted = true;
    // The tray makes room at its front for the board tiles.
    const int shift = static_cast<int>(taken.size());
    if (slots.size() == 1) {
        move.inTray.push_back({slots[0].id, 2});  // behind the two that join it
    } else {
        for (int j = 0; j < tray_.size(); ++j) move.inTray.push_back({slots[j].id, j + shift});
    }
    for (size_t i = 0; i < taken.size(); ++i) {
        const int id = taken[i];
        move.fromBoard.push_back({id, static_cast<int>(i)});
        tray_.append({id, kind});
        leaveBoard(id);
        clearTriple(move, true);
    }
    return hint;
}

TileUndo TilePlay::useUndo(int& undoCount) {
    TileUndo undo;
    if (isOver() || undoRunning_) return undo;
    if (undoCount <= 0) {
        undo.use = TileItemUse::OfferReward;
        return undo;
    }
    if (history_.empty()) return undo;
    --undoCount;
    undo.use = TileItemUse::Used;
    undo.id = history_.back();
    history_.pop_back();
    tray_.remove(undo.id);
    // The tile is back on the board at once, so nothing done during its flight back (a pick
    // completing its kind, a shuffle) can clear it or give its cell away.
    board_.putBack(undo.id);
    undoRunning_ = true;
    return undo;
}

TileShuffle TilePlay::useShuffle(int& resetCount, const TileRandom& random) {
    TileShuffle shuffle;
    if (isOver()) return shuffle;
    if (resetCount <= 0) {
        shuffle.use = TileItemUse::OfferReward;
        return shuffle;
    }
    if (board_.isEmpty()) return shuffle;
    --resetCount;
    shuffle.use = TileItemUse::Used;
    board_.reshuffle(random);
    return shuffle;
}

std::ostream& operator<<(std::ostream& out, TileOutcome outcome) {
    switch (outcome) {
        case TileOutcome::Playing:
            return out << "playing";
        case TileOutcome::Won:
            return out << "won";
        case TileOutcome::Lost:
            return out << "lost";
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, const TileMove& move) {
    if (!move.accepted) return out << "refused";
    out << "board->tray";
    for (const TileFlight& f : move.fromBoard) out << " #" << f.id << "@" << f.slot;
    if (!move.inTray.empty()) {
        out << " shifts";
        for (const TileFlight& f : move.inTray) out << " #" << f.id << "@" << f.slot;
    }
    if (move.clear) {
        out << " clears";
        for (int id : move.cleared) out << " #" << id;
        out << " +" << move.clear->points;
    }
    return out << " " << move.outcome;
}

std::ostream& operator<<(std::ostream& out, const TilePlay& play) {
    return out << play.outcome() << ", tray " << play.tray() << ", " << play.score() << "\n"
               << play.board();
}

}  // namespace tile
