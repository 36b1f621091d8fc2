/*
 * Supplies map recipes for levels, either from the committed table or as drafts from a seeded
 * generator. Scene and level are joined into one index, scene * 60 + level, which picks the table
 * row, seeds the draft and gives a difficulty from 0 to 1. That difficulty sets the ranges for
 * tile counts, casual win rates and drafts. Accepted recipes go back into the table as source
 * text, whose layer part must stay readable by the parser here.
 */
#include "tools/tile_levels/TileLevelPlan.h"

#include <algorithm>
#include <array>
#include <random>
#include <sstream>

#include "data/TileData.h"

namespace tile {

namespace {

// The accepted recipes, level by level, and an end mark.
constexpr TilePlanEntry kTileLevelPlan[] = {
#include "tools/tile_levels/TileLevelPlan.inc"
    {0, 0, 0, BaseShape::Block, 0, 0, "", 0u},
};

char offsetLetter(LayerOffset offset) {
    switch (offset) {
        case LayerOffset::Diagonal:
            return 'D';
        case LayerOffset::Horizontal:
            return 'H';
        case LayerOffset::Vertical:
            return 'V';
        case LayerOffset::Same:
            return 'S';
    }
    // Reached only by a value outside the enum; parseLayerSpec refuses this letter.
    return '?';
}

// 0 for the first level, 1 for the last.
double difficulty(int scene, int level) {
    // 299 is the index of scene 4, level 59. Scene 2, level 30 gives 150 / 299, about 0.5.
    return (scene * 60 + level) / 299.0;
}

}  // namespace

TileMapRecipe plannedTileRecipe(int scene, int level) {
    // The end mark is not counted. It also keeps the array from being empty when the include holds
    // no rows.
    constexpr int planned =
        static_cast<int>(sizeof(kTileLevelPlan) / sizeof(kTileLevelPlan[0])) - 1;
    const int index = scene * 60 + level;
    TileMapRecipe recipe;
    // An index without a row gets the default recipe, 16 by 16 with two layers, and no error. A
    // level of 60 or more would pick a row of a later scene.
    if (index < 0 || index >= planned) return recipe;
    const TilePlanEntry& e = kTileLevelPlan[index];
    recipe.cols = e.cols;
    recipe.rows = e.rows;
    recipe.layers = e.layers;
    recipe.shape = e.shape;
    recipe.baseWidth = e.baseWidth;
    recipe.baseHeight = e.baseHeight;
    recipe.seed = e.seed;
    parseLayerSpec(e.layerSpec, recipe);
    return recipe;
}

TileCountBand tileCountBand(int scene, int level) {
    const int k = kTileType[scene][level];
    const int index = scene * 60 + level;
    // The first levels teach the game on small boards.
    if (index == 0) return {15, 21};
    if (index == 1) return {24, 36};
    if (index == 2) return {33, 48};
    const double d = difficulty(scene, level);
    // Levels with few kinds may use smaller boards, so that they are not made easy by many
    // tiles of each kind.
    const int low = std::max(3 * k, std::min(static_cast<int>(36 + 60 * d), 6 * k));
    const int high = std::max(low + 30, static_cast<int>(80 + 110 * d));
    return {low, high};
}

TileCasualBand tileCasualBand(int scene, int level) {
    // Runs from 65..100 on the first level to 15..50 on the last, so the floor of 10 is not
    // reached within the plan.
    const int high = static_cast<int>(100 - 50 * difficulty(scene, level));
    return {std::max(10, high - 35), high};
}

// The same level and attempt always give the same draft. The draws come from one stream in a fixed
// order, so adding, removing or moving one changes every value drawn after it. Committed recipes
// are stored whole and do not depend on this.
TileMapRecipe draftTileRecipe(int scene, int level, std::uint32_t attempt) {
    std::mt19937 rng(static_cast<std::uint32_t>((scene * 60 + level) * 7919u + attempt * 104729u));
    // Gives 0 to 0.9999 and never 1, which the index sums below rely on.
    auto uniform = [&rng]() { return (rng() % 10000) / 10000.0; };
    const double d = difficulty(scene, level);
    const bool stacked = isTileStackedLevel(scene, level);

    TileMapRecipe r;
    r.seed = rng();
    const int index = scene * 60 + level;
    // At difficulty 0.5 a draw of 0.5 gives 2 + int(1.65) = 3 layers, and a draw of 0.9 gives 2 +
    // int(2.01) = 4.
    r.layers = index < 3 ? 2 : std::clamp(2 + static_cast<int>(d * 2.4 + uniform() * 0.9), 2, 4);
    if (stacked) r.layers = std::max(r.layers, 3);
    static constexpr std::array<int, 4> kCols = {16, 18, 20, 22};
    static constexpr std::array<int, 3> kRows = {16, 18, 20};
    // The first level can reach only 16 or 18 columns, as the product stays below 1.6. On the last
    // level it can reach 4.19, so the index is capped at 3.
    r.cols = kCols[std::min<size_t>(3, static_cast<size_t>(uniform() * (1.6 + 2.6 * d)))];
    r.rows = kRows[std::min<size_t>(2, static_cast<size_t>(uniform() * (1.4 + 2.0 * d)))];
    const double shapeDraw = uniform();
    r.shape = shapeDraw < 0.4   ? BaseShape::Block
              : shapeDraw < 0.6 ? BaseShape::Diamond
              : shapeDraw < 0.8 ? BaseShape::Frame
                                : BaseShape::Carved;
    // Counted in tiles of two cells: 16 columns give widths from 3 to 8, where 8 is the full
    // width.
    r.baseWidth = 3 + static_cast<int>(uniform() * (r.cols / 2 - 2));
    r.baseHeight = 3 + static_cast<int>(uniform() * (r.rows / 2 - 2));

    // The higher layers' offsets: each of the three lattices at most once (so no tile hides
    // another completely), towers in stacked levels.
    std::array<LayerOffset, 3> order = {LayerOffset::Diagonal, LayerOffset::Horizontal,
                                        LayerOffset::Vertical};
    // A shuffle written out by hand, because std::shuffle does not promise the same order with
    // every standard library.
    for (size_t i = order.size() - 1; i > 0; --i) std::swap(order[i], order[rng() % (i + 1)]);
    size_t next = 0;
    bool tower = false;
    for (int n = 2; n <= r.layers; ++n) {
        // Forces the top layer to be a tower when no lower one is, so a stacked level always has
        // at least one.
        const bool lastChance = n == r.layers && !tower;
        if (stacked && (lastChance || rng() % 2 == 0)) {
            r.offsets.push_back(LayerOffset::Same);
            tower = true;
        } else {
            // With at most four layers there are at most three offsets to take, so the index never
            // wraps round to a lattice already used.
            r.offsets.push_back(order[next++ % order.size()]);
        }
        // Fuller with difficulty, 10 points thinner for each layer up, and spread by 12 either
        // way. The second layer gets 28 to 51 on the first level; on the last it could pass 100,
        // hence the clamp.
        const int fill = static_cast<int>(40 + 55 * d - 10 * (n - 2) + (uniform() - 0.5) * 24);
        r.fill.push_back(std::clamp(fill, 20, 100));
    }
    return r;
}

std::string layerSpecText(const TileMapRecipe& r) {
    std::string text;
    for (size_t i = 0; i < r.offsets.size(); ++i) {
        if (i) text += ' ';
        text += offsetLetter(r.offsets[i]);
        text += std::to_string(i < r.fill.size() ? r.fill[i] : 0);
    }
    return text;
}

// Reads "D80 H60" as Diagonal 80 and Horizontal 60. `r.layers` must be set beforehand, as the
// result depends on it. On false, `r` has lost its old offsets and fills and may hold the items
// read so far.
bool parseLayerSpec(const std::string& text, TileMapRecipe& r) {
    r.offsets.clear();
    r.fill.clear();
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
        // A letter without digits is refused rather than read as a fill of 0.
        if (item.size() < 2) return false;
        LayerOffset offset;
        switch (item[0]) {
            case 'D':
                offset = LayerOffset::Diagonal;
                break;
            case 'H':
                offset = LayerOffset::Horizontal;
                break;
            case 'V':
                offset = LayerOffset::Vertical;
                break;
            case 'S':
                offset = LayerOffset::Same;
                break;
            default:
                return false;
        }
        int fill = 0;
        for (size_t i = 1; i < item.size(); ++i) {
            if (item[i] < '0' || item[i] > '9') return false;
            fill = fill * 10 + (item[i] - '0');
        }
        r.offsets.push_back(offset);
        r.fill.push_back(fill);
    }
    // The lowest layer has no item, so "D80 H60" fits only a recipe of three layers.
    return static_cast<int>(r.offsets.size()) == std::max(0, r.layers - 1);
}

std::string planEntryText(const TileMapRecipe& r) {
    // The names must stay in the order of BaseShape, whose value is the index.
    static const char* const kShape[] = {"Block", "Diamond", "Frame", "Carved"};
    std::ostringstream out;
    out << "{" << r.cols << ", " << r.rows << ", " << r.layers
        << ", BaseShape::" << kShape[static_cast<int>(r.shape)] << ", " << r.baseWidth << ", "
        << r.baseHeight << ", \"" << layerSpecText(r) << "\", " << r.seed << "u},";
    return out.str();
}

}  // namespace tile
