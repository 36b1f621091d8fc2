#include "games/dot/rules/DotBot.h"

#include <algorithm>
#include <memory>

namespace dot {

DotRandom seededDotRandom(std::uint64_t seed) {
    auto state = std::make_shared<std::uint64_t>(seed);
    return [state]() {
        std::uint64_t z = (*state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    };
}

namespace {

constexpr int kMaxLength = 12;
constexpr int kNodeBudget = 400;
constexpr size_t kLookahead = 8;
// The careful player: its best links each played out a few turns ahead, several times with
// refills of their own; the turns ahead are played by a quicker greedy search.
constexpr size_t kRolloutCandidates = 6;
constexpr int kRollouts = 8;
constexpr int kRolloutTurns = 4;
constexpr int kRolloutNodeBudget = 60;
// While ice is wanted it shuffles when shuffled boards tried with refills of its own offer, on
// average, links worth more than twice its best one.
constexpr int kShuffleSamples = 4;

struct Weights {
    std::array<int, 10> colour{};  // per colour: worth of one cleared dot
    int ice = 0;
    int anchor = 0;
    bool fires = false;
    bool careful = false;  // the careful player also weighs what fires and blocks hide
};

Weights weightsOf(const DotPlay& play, bool careful) {
    Weights w;
    w.careful = careful;
    for (const DotTargetProgress& t : play.targets()) {
        if (t.done) continue;
        if (t.target.kind >= 1 && t.target.kind <= 5) w.colour[t.target.kind] = 4;
        if (t.target.kind == kKindIce) w.ice = 6;
        if (t.target.kind == kKindAnchor) w.anchor = 6;
    }
    w.fires = !play.board().fireList().empty();
    return w;
}

// Worth of clearing one cell: its colour, its ice, an anchor standing above it, the fires and
// blocks it burns.
int cellWorth(const DotBoard& board, const Weights& w, DotCell cell) {
    int worth = 2 + w.colour[board.code(cell.row, cell.col)];
    if (board.ice(cell.row, cell.col) > 0) worth += w.ice;
    if (w.anchor > 0) {
        for (int r = cell.row + 1; r < board.rows(); ++r)
            if (board.code(r, cell.col) == kCellAnchor) {
                worth += w.anchor + 2 * (board.rows() - r);
                break;
            }
    }
    static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& step : kSteps) {
        const int v = board.code(cell.row + step[0], cell.col + step[1]);
        if (!board.inside(cell.row + step[0], cell.col + step[1])) continue;
        // A fire on ice is worth its ice too; while ice is wanted a block may hide more.
        if (v == kCellFire)
            worth += 6 + (w.careful && board.ice(cell.row + step[0], cell.col + step[1]) > 0 ? w.ice
                                                                                             : 0);
        if (v == kCellBlock) worth += 4 + (w.careful ? w.ice / 2 : 0);
    }
    return worth;
}

struct Search {
    const DotBoard& board;
    const Weights& w;
    std::vector<DotCell> path;
    std::vector<DotCell> best;
    int bestWorth = 0;
    int bestSquareType = 0;
    int bestSquareWorth = 0;
    int nodes = 0;
    int worth = 0;
    int budget = kNodeBudget;

    void extend() {
        if (++nodes > budget) return;
        if (path.size() >= 2 && worth > bestWorth) {
            bestWorth = worth;
            best = path;
        }
        if (static_cast<int>(path.size()) >= kMaxLength) return;
        static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        const DotCell end = path.back();
        for (const auto& step : kSteps) {
            const DotCell next{end.row + step[0], end.col + step[1]};
            if (!board.linkable(end, next)) continue;
            const auto at = std::find(path.begin(), path.end(), next);
            if (at != path.end()) {
                const auto index = at - path.begin();
                const auto n = static_cast<std::ptrdiff_t>(path.size());
                if (n >= 4 && index < std::max<std::ptrdiff_t>(n - 3, 1)) noteSquare(next);
                continue;
            }
            const int add = cellWorth(board, w, next);
            path.push_back(next);
            worth += add;
            extend();
            worth -= add;
            path.pop_back();
        }
    }

    void noteSquare(DotCell closing) {
        const int type = board.code(path[0].row, path[0].col);
        if (type == bestSquareType) return;
        int total = 0;
        for (const DotCell& cell : board.dotsOfType(type)) total += cellWorth(board, w, cell);
        if (total > bestSquareWorth) {
            bestSquareWorth = total;
            bestSquareType = type;
            squarePath = path;
            squarePath.push_back(closing);
        }
    }
    std::vector<DotCell> squarePath;
};

}  // namespace

namespace {

struct Candidate {
    std::vector<DotCell> cells;  // the path as entered, a closing square's last cell included
    int worth = 0;
};

// Standing of a game for the targets: what is still wanted, anchors still high, ice still
// thick, blocks and fires still on the board.
int standing(const DotPlay& play, bool careful = false) {
    if (play.state() == DotState::Won) return 1000000 + play.movesLeft();
    const DotBoard& board = play.board();
    int value = 0;
    bool anchors = false;
    bool ice = false;
    for (const DotTargetProgress& t : play.targets()) {
        const int left = std::max(t.target.count - t.progress, 0);
        value -= left * (t.target.kind == kKindAnchor ? 150 : t.target.kind == kKindIce ? 60 : 20);
        if (!t.done && t.target.kind == kKindAnchor) anchors = true;
        if (!t.done && t.target.kind == kKindIce) ice = true;
    }
    for (int r = 0; r < board.rows(); ++r) {
        for (int c = 0; c < board.cols(); ++c) {
            const int v = board.code(r, c);
            if (anchors && v == kCellAnchor) {
                // The careful player counts every row an anchor came down, from the top row on.
                if (careful)
                    value += 12 * (board.rows() - 1 - r);
                else if (r < board.rows() - 1)
                    value -= 12 * r;
            }
            if (ice) value -= 10 * board.ice(r, c);
            // While ice is wanted the careful player also fears what blocks and fires hide.
            if (v == kCellBlock) value -= careful && ice ? 20 : 8;
            if (v == kCellFire) value -= careful && ice ? 12 : 6;
        }
    }
    if (!board.hasPair()) value -= 30;
    return value;
}

}  // namespace

namespace {

// Every start cell's best path and best square, best first.
std::vector<Candidate> candidatesOf(const DotPlay& play, int budget, bool careful = false) {
    const DotBoard& board = play.board();
    const Weights w = weightsOf(play, careful);
    std::vector<Candidate> candidates;
    for (int r = 0; r < board.rows(); ++r) {
        for (int c = 0; c < board.cols(); ++c) {
            if (!isColour(board.code(r, c))) continue;
            Search search{board,  w, {{r, c}}, {}, 0, 0, 0, 0, cellWorth(board, w, {r, c}),
                          budget, {}};
            search.extend();
            if (!search.best.empty()) candidates.push_back({search.best, search.bestWorth});
            if (!search.squarePath.empty())
                candidates.push_back({search.squarePath, search.bestSquareWorth + 4});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.worth > b.worth; });
    return candidates;
}

DotPath pathOf(const DotBoard& board, const std::vector<DotCell>& cells) {
    DotPath path;
    for (const DotCell& cell : cells) path.enter(board, cell);
    return path;
}

// The dots next beneath the anchors while anchors are wanted.
std::vector<DotCell> dotsUnderAnchors(const DotPlay& play) {
    std::vector<DotCell> cells;
    bool wanted = false;
    for (const DotTargetProgress& t : play.targets())
        wanted = wanted || (!t.done && t.target.kind == kKindAnchor);
    if (!wanted) return cells;
    const DotBoard& board = play.board();
    for (int c = 0; c < board.cols(); ++c) {
        for (int r = 1; r < board.rows(); ++r) {
            if (board.code(r, c) != kCellAnchor) continue;
            int below = r - 1;
            while (below >= 0 && board.code(below, c) == kCellBlank) --below;
            if (below >= 0 && isColour(board.code(below, c))) cells.push_back({below, c});
        }
    }
    return cells;
}

bool iceWanted(const DotPlay& play) {
    for (const DotTargetProgress& t : play.targets())
        if (!t.done && t.target.kind == kKindIce) return true;
    return false;
}

// Plays `play` on for a few turns with the quick greedy choice; a board without pairs is
// reshuffled as the game does.
void playOn(DotPlay& play, int turns) {
    for (int turn = 0; turn < turns; ++turn) {
        if (play.state() == DotState::NoPair) play.resolveNoPair();
        if (play.state() != DotState::Playing) return;
        const std::vector<Candidate> candidates = candidatesOf(play, kRolloutNodeBudget, true);
        if (candidates.empty() || !play.release(pathOf(play.board(), candidates.front().cells)))
            return;
    }
}

}  // namespace

DotPath DotBot::choose(const DotPlay& play) {
    const DotBoard& board = play.board();
    std::vector<Candidate> candidates = candidatesOf(play, kNodeBudget);
    if (candidates.size() > kLookahead) candidates.resize(kLookahead);
    // Each of the best few is played ahead on a copy with refills of its own.
    const Candidate* best = nullptr;
    long bestValue = 0;
    for (const Candidate& candidate : candidates) {
        DotPlay ahead = play;
        ahead.board().setRandom(
            seededDotRandom(0x5EEDull + static_cast<unsigned>(play.movesLeft())));
        DotPath path;
        for (const DotCell& cell : candidate.cells) path.enter(ahead.board(), cell);
        ahead.release(path);
        const long value = static_cast<long>(standing(ahead)) * 4 + candidate.worth;
        if (best == nullptr || value > bestValue) {
            best = &candidate;
            bestValue = value;
        }
    }
    DotPath path;
    if (best != nullptr)
        for (const DotCell& cell : best->cells) path.enter(board, cell);
    return path;
}

DotPath DotBot::chooseCarefully(const DotPlay& play) {
    std::vector<Candidate> all = candidatesOf(play, kNodeBudget, true);
    // The best few, and every path that takes the dot next beneath an anchor.
    const size_t keep = kRolloutCandidates;
    std::vector<Candidate> candidates;
    const std::vector<DotCell> underAnchors = dotsUnderAnchors(play);
    for (size_t i = 0; i < all.size(); ++i) {
        bool under = false;
        for (const DotCell& cell : all[i].cells)
            under = under ||
                    std::find(underAnchors.begin(), underAnchors.end(), cell) != underAnchors.end();
        if (i < keep || under) candidates.push_back(all[i]);
    }
    const Candidate* best = nullptr;
    long bestValue = 0;
    for (const Candidate& candidate : candidates) {
        long value = 0;
        for (int r = 0; r < kRollouts; ++r) {
            // The same refills for every candidate, so that they are compared fairly.
            DotPlay ahead = play;
            ahead.board().setRandom(seededDotRandom(0xC0FFEEull +
                                                    static_cast<unsigned>(play.movesLeft()) * 131u +
                                                    static_cast<unsigned>(r)));
            if (!ahead.release(pathOf(ahead.board(), candidate.cells))) break;
            playOn(ahead, kRolloutTurns - 1);
            value += standing(ahead, true);
        }
        value = value * 4 + candidate.worth;
        if (best == nullptr || value > bestValue) {
            best = &candidate;
            bestValue = value;
        }
    }
    return best == nullptr ? DotPath{} : pathOf(play.board(), best->cells);
}

DotCell DotBot::eraseTarget(const DotPlay& play) {
    const DotBoard& board = play.board();
    bool wanted = false;
    for (const DotTargetProgress& t : play.targets())
        wanted = wanted || (!t.done && t.target.kind == kKindAnchor);
    if (!wanted) return {-1, -1};
    for (int c = 0; c < board.cols(); ++c)
        if (board.code(1, c) == kCellAnchor && isColour(board.code(0, c))) return {0, c};
    return {-1, -1};
}

DotCell DotBot::sealedIceFire(const DotPlay& play) {
    if (!iceWanted(play)) return {-1, -1};
    const DotBoard& board = play.board();
    static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int r = 0; r < board.rows(); ++r) {
        for (int c = 0; c < board.cols(); ++c) {
            if (board.code(r, c) != kCellFire || board.ice(r, c) == 0) continue;
            bool open = true;  // nothing but blanks and empty cells up to the refills
            for (int above = r + 1; above < board.rows(); ++above)
                open = open && board.code(above, c) != kCellBlock;
            bool reached = false;
            for (const auto& step : kSteps)
                reached = reached || isColour(board.code(r + step[0], c + step[1]));
            if (open && !reached) return {r, c};
        }
    }
    return {-1, -1};
}

DotItemCounts DotBot::itemsOn(int level) {
    const DotItemCounts defaults;
    return {level >= kEraseFromLevel ? defaults.erase : 0,
            level >= kShuffleFromLevel ? defaults.shuffle : 0,
            level >= kArrowFromLevel ? defaults.arrow : 0};
}

DotCell DotBot::stuckAnchorDot(const DotPlay& play) {
    const DotBoard& board = play.board();
    bool wanted = false;
    for (const DotTargetProgress& t : play.targets())
        wanted = wanted || (!t.done && t.target.kind == kKindAnchor);
    if (!wanted) return {-1, -1};
    static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int c = 0; c < board.cols(); ++c) {
        for (int r = 1; r < board.rows(); ++r) {
            if (board.code(r, c) != kCellAnchor) continue;
            int below = r - 1;
            while (below >= 0 && board.code(below, c) == kCellBlank) --below;
            if (below < 0 || !isColour(board.code(below, c))) continue;
            bool linkable = false;
            for (const auto& step : kSteps)
                linkable = linkable || board.linkable({below, c}, {below + step[0], c + step[1]});
            if (!linkable) return {below, c};
        }
    }
    return {-1, -1};
}

namespace {

// The careful player's items: an erase or a shuffle frees an anchor whose next dot down
// has no partner; the arrow goes on the colour that helps most once two thirds of the
// moves are gone. True when an item was used.
bool useItem(DotPlay& play, DotItemCounts& items) {
    const DotCell stuck = DotBot::stuckAnchorDot(play);
    if (stuck.row >= 0) {
        if (items.erase > 0 && stuck.row <= 1 && play.erase(stuck)) {
            --items.erase;
            return true;
        }
        if (items.shuffle > 0 && play.shuffle()) {
            --items.shuffle;
            return true;
        }
    }
    const DotCell hidden = DotBot::sealedIceFire(play);
    if (hidden.row >= 0 && items.erase > 0 && play.erase(hidden)) {
        --items.erase;
        return true;
    }
    if (items.shuffle > 0 && iceWanted(play)) {
        // A shuffle when shuffled boards (tried with refills of the bot's own) tend to offer
        // far better links than this one.
        const auto bestWorth = [](const DotPlay& p) {
            const std::vector<Candidate> c = candidatesOf(p, kNodeBudget, true);
            return c.empty() ? 0 : c.front().worth;
        };
        const int now = bestWorth(play);
        const int samples = kShuffleSamples;
        int total = 0;
        for (int k = 0; k < samples; ++k) {
            DotPlay ahead = play;
            ahead.board().setRandom(seededDotRandom(0x5A0Full + static_cast<unsigned>(k) +
                                                    static_cast<unsigned>(play.movesLeft()) * 17u));
            ahead.shuffle();
            total += bestWorth(ahead);
        }
        if (total > 2 * now * samples && play.shuffle()) {
            --items.shuffle;
            return true;
        }
    }
    if (items.arrow > 0 && play.movesLeft() * 3 <= play.levelMoves()) {
        const DotBoard& board = play.board();
        DotCell best{-1, -1};
        int bestValue = 0;
        for (int type = 1; type <= 5; ++type) {
            const std::vector<DotCell> dots = board.dotsOfType(type);
            if (dots.empty()) continue;
            DotPlay ahead = play;
            ahead.board().setRandom(seededDotRandom(0xA77Full));
            ahead.arrow(dots.front());
            const int value = standing(ahead, true);
            if (best.row < 0 || value > bestValue) {
                best = dots.front();
                bestValue = value;
            }
        }
        if (best.row >= 0 && play.arrow(best)) {
            --items.arrow;
            return true;
        }
    }
    return false;
}

}  // namespace

bool DotBot::wins(const DotLevelSpec& spec, std::uint64_t seed, DotItemCounts items,
                  DotBotCare care) {
    DotPlay play;
    if (!play.start(spec, seededDotRandom(seed))) return false;
    while (play.state() == DotState::Playing || play.state() == DotState::NoPair) {
        if (play.state() == DotState::NoPair) {
            play.resolveNoPair();
            continue;
        }
        if (care == DotBotCare::Careful) {
            if (useItem(play, items)) continue;
        } else {
            const DotCell erase = eraseTarget(play);
            if (items.erase > 0 && erase.row >= 0 && play.erase(erase)) {
                --items.erase;
                continue;
            }
        }
        const DotPath path =
            care == DotBotCare::Careful ? DotBot::chooseCarefully(play) : DotBot::choose(play);
        if (!play.release(path)) return false;
    }
    return play.state() == DotState::Won;
}

int DotBot::winsOf(const DotLevelSpec& spec, std::uint64_t seed, int tries, DotItemCounts items,
                   DotBotCare care) {
    int won = 0;
    for (int i = 0; i < tries; ++i)
        won += wins(spec, seed + static_cast<std::uint64_t>(i), items, care) ? 1 : 0;
    return won;
}

}  // namespace dot
