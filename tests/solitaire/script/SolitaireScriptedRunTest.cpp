// Solitaire played by the real program, headless under a script: open it from the game
// list's second page, read the dealt table from a dump (a card's node is named by its deck
// number, so the face-down cards are known too), find a winning line of play with a small
// depth-first solver over the rules, then play it again on the same seed as taps (stock
// touches and tap-to-move) until the automatic finish wins; the won window is up and the
// settings store holds one played and one won game. A deal the solver gives up on is
// replaced by the next seed's.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "games/solitaire/rules/SolitaireRules.h"
#include "tests/support/Dump.h"
#include "tests/support/ProgramRun.h"

namespace solitaire {
namespace {

namespace fs = std::filesystem;
using testsupport::json;

// The game list's second page, the solitaire button (tag 15), then play.
const std::string kOpening =
    "frames 2\n"
    "down 800 1800\nmove 500 1800\nmove 200 1800\nup 200 1800\n"
    "wait 0.6\n"
    "tapnode type=ImageButton tag=15\n"
    "frames 2\n"
    "tapnode frame=card_play.png\n"
    "wait 1\n";

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};

// The table and the piles' places as the dump shows them right after the deal.
struct DealtTable {
    SolitairePiles piles;
    std::array<Box, kPileCount> boxes;
    double cardHeight = 0;  // a card picture's own height (a tableau pile is five)
    double slotWidth = 0;   // a card slot's width
};

std::optional<DealtTable> readTable(const json& dump) {
    if (!dump.is_object() || dump["screen"] != "SolitaireGame") return std::nullopt;
    DealtTable table;
    std::vector<int> pileIds;
    for (const json* node : testsupport::findNodes(dump, "type", "Pile")) {
        if (pileIds.size() == kPileCount) return std::nullopt;
        const auto box = (*node)["box"].get<std::array<double, 4>>();
        table.boxes[pileIds.size()] = {box[0], box[1], box[2], box[3]};
        pileIds.push_back((*node)["id"].get<int>());
    }
    if (pileIds.size() != kPileCount) return std::nullopt;
    for (size_t p = 0; p < pileIds.size(); ++p) {
        for (const json* node : testsupport::childrenOf(dump, pileIds[p])) {
            int number = 0;
            const std::string name = (*node)["name"];
            if (std::sscanf(name.c_str(), "card%d", &number) != 1) return std::nullopt;
            SolitaireCard card = SolitaireCard::fromNumber(number);
            card.isFaceUp = (*node)["frame"] != "card_b.png";
            table.piles[p].push_back(card);
        }
    }
    table.cardHeight = table.boxes[kFirstTableau].h / 5;
    table.slotWidth = table.boxes[kFirstTableau].w;
    return table;
}

// A move of the solver: a touch on the stock, or a tap on the card at `index` of `pile`.
struct Move {
    bool stock = false;
    int pile = 0;
    int index = 0;
};

std::string keyOf(const SolitairePiles& piles) {
    std::string key;
    for (const SolitairePile& pile : piles) {
        for (const SolitaireCard& c : pile)
            key += char(c.rank + (c.suit << 4) + (c.isFaceUp ? 0x80 : 0));
        key += '|';
    }
    return key;
}

// Depth-first over the moves a tap can make (the tap picks its pile itself), most useful
// first; a table seen before is not searched again.
class Solver {
  public:
    Solver(int cardsPerDraw, int budget) : draw_(cardsPerDraw), budget_(budget) {}

    std::optional<std::vector<Move>> solve(const SolitairePiles& start) {
        if (search(start, 0)) return path_;
        return std::nullopt;
    }

  private:
    static constexpr int kMaxDepth = 1200;

    std::vector<Move> candidates(const SolitaireRules& rules) const {
        std::vector<Move> toFoundation, uncovering, fromWaste, others;
        for (int p = kFirstTableau; p < kFirstTableau + kTableauCount; ++p) {
            const SolitairePile& pile = rules.pile(p);
            for (int k = 0; k < int(pile.size()); ++k) {
                if (!pile[size_t(k)].isFaceUp) continue;
                const std::optional<int> to = rules.tapTarget(p, k);
                if (!to) continue;
                const bool lowest = k == 0 || !pile[size_t(k - 1)].isFaceUp;
                if (*to < kFirstTableau) {
                    toFoundation.push_back({false, p, k});
                } else if (lowest && k > 0) {
                    uncovering.push_back({false, p, k});
                } else if (k == 0 && pile[0].rank != 13) {
                    others.push_back({false, p, k});  // empties a pile for a king
                }
            }
        }
        const SolitairePile& waste = rules.pile(kWastePile);
        if (!waste.empty()) {
            const int top = int(waste.size()) - 1;
            if (const auto to = rules.tapTarget(kWastePile, top))
                (*to < kFirstTableau ? toFoundation : fromWaste)
                    .push_back({false, kWastePile, top});
        }
        std::vector<Move> all = toFoundation;
        all.insert(all.end(), uncovering.begin(), uncovering.end());
        all.insert(all.end(), fromWaste.begin(), fromWaste.end());
        all.insert(all.end(), others.begin(), others.end());
        if (!rules.pile(kStockPile).empty() || !waste.empty()) all.push_back({true, 0, 0});
        return all;
    }

    bool search(const SolitairePiles& piles, int depth) {
        if (--budget_ < 0 || depth > kMaxDepth) return false;
        if (!seen_.insert(keyOf(piles)).second) return false;
        SolitaireRules rules(draw_);
        rules.setTable(piles, 0, 12);
        for (const Move& move : candidates(rules)) {
            SolitaireRules next = rules;
            if (move.stock)
                next.touchStock();
            else
                next.moveGroup(move.pile, move.index, *rules.tapTarget(move.pile, move.index));
            path_.push_back(move);
            if (next.isOver() || search(next.piles(), depth + 1)) return true;
            path_.pop_back();
        }
        return false;
    }

    int draw_;
    int budget_;
    std::unordered_set<std::string> seen_;
    std::vector<Move> path_;
};

// Where a tap lands for a move on this table: the stock's middle, the waste's top card (the
// fan's newest place), or the top strip of a tableau card, below the cards before it
// (0.15 of a card's height under a face-down one, 0.3 under a face-up one).
std::string tapFor(const DealtTable& geometry, const SolitairePiles& piles, const Move& move) {
    double x = 0, y = 0;
    const double H = geometry.cardHeight;
    if (move.stock) {
        const Box& b = geometry.boxes[kStockPile];
        x = b.x + b.w / 2;
        y = b.y + b.h / 2;
    } else if (move.pile == kWastePile) {
        const Box& b = geometry.boxes[kWastePile];
        const int n = std::min<int>(3, int(piles[kWastePile].size()));
        x = b.x + geometry.slotWidth * (0.5 + 0.25 * (n - 1));
        y = b.y + b.h / 2;
    } else {
        const Box& b = geometry.boxes[size_t(move.pile)];
        x = b.x + b.w / 2;
        double centre = b.y + b.h - 0.5 * H;
        for (int k = 0; k < move.index; ++k)
            centre -= (piles[size_t(move.pile)][size_t(k)].isFaceUp ? 0.3 : 0.15) * H;
        y = centre + 0.3 * H;  // inside the strip that shows above the next card
    }
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\nwait 0.25\n";
}

// The taps of a whole line of play, each from the table the moves before it left.
std::string tapsFor(const DealtTable& dealt, const std::vector<Move>& moves) {
    SolitaireRules rules(3);
    rules.setTable(dealt.piles, 0, 12);
    std::string taps;
    for (const Move& move : moves) {
        taps += tapFor(dealt, rules.piles(), move);
        if (move.stock)
            rules.touchStock();
        else
            rules.moveGroup(move.pile, move.index, *rules.tapTarget(move.pile, move.index));
    }
    return taps;
}

TEST(SolitaireScriptedRun, ASolvedDealIsPlayedByTapsUntilTheAutomaticFinishWinsIt) {
    testsupport::TempFolder temp("solitaire");
    bool won = false;
    for (int seed = 1; seed <= 12 && !won; ++seed) {
        const testsupport::ScriptRunner program("--language en --seed " + std::to_string(seed));
        const fs::path look = temp / ("look" + std::to_string(seed));
        fs::create_directories(look / "data");
        const auto dealt =
            program.run(look / "data", look / "deal.txt",
                        kOpening + "dump " + (look / "deal.json").string() + "\nquit\n");
        ASSERT_EQ(dealt.status, 0) << dealt.err;
        const std::optional<DealtTable> table =
            readTable(testsupport::readDump(look / "deal.json"));
        ASSERT_TRUE(table) << "seed " << seed;
        int faceUp = 0;
        for (const SolitairePile& pile : table->piles)
            for (const SolitaireCard& card : pile) faceUp += card.isFaceUp;
        EXPECT_EQ(faceUp, 7);
        EXPECT_EQ(table->piles[kStockPile].size(), 24u);

        Solver solver(3, 60000);
        const std::optional<std::vector<Move>> moves = solver.solve(table->piles);
        if (!moves) continue;

        // The same seed deals the same game again; this time it is played.
        const fs::path play = temp / ("play" + std::to_string(seed));
        fs::create_directories(play / "data");
        std::string script = kOpening + "screenshot " + (play / "dealt.png").string() + "\n";
        const std::string taps = tapsFor(*table, *moves);
        // Half-way through, a picture of the game in progress.
        const size_t half = taps.find("tap ", taps.size() / 2);
        script += taps.substr(0, half) + "screenshot " + (play / "playing.png").string() + "\n";
        script += taps.substr(half) + "wait 8\n";
        script += "dump " + (play / "won.json").string() + "\n";
        script += "screenshot " + (play / "won.png").string() + "\nquit\n";
        const auto run = program.run(play / "data", play / "play.txt", script);
        ASSERT_EQ(run.status, 0) << run.err;
        const json end = testsupport::readDump(play / "won.json");
        ASSERT_NE(testsupport::findNode(end, "type", "SolitairePop"), nullptr)
            << "seed " << seed << ": " << moves->size() << " moves did not win";
        EXPECT_EQ(testsupport::storedInt(play / "data", "solitairePlayCount3", -1), 1);
        EXPECT_EQ(testsupport::storedInt(play / "data", "solitaireWonCount3", -1), 1);
        for (const char* shot : {"dealt.png", "playing.png", "won.png"})
            EXPECT_GT(fs::file_size(play / shot), 1000u) << shot;
        if (const char* keep = std::getenv("SOLITAIRE_SHOTS")) {
            // The pictures to look at, and the script that played the game.
            for (const char* shot : {"dealt.png", "playing.png", "won.png", "play.txt"})
                fs::copy_file(play / shot, fs::path(keep) / shot,
                              fs::copy_options::overwrite_existing);
        }
        won = true;
    }
    EXPECT_TRUE(won) << "no deal of the seeds tried was solved and won";
}

}  // namespace
}  // namespace solitaire
