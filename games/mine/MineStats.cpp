/*
 * Builds the statistics page from two list blocks, one of three preset rows and one of a single
 * custom row. The base page's slide and title bar come first, since they set the size that the
 * layout uses. The values are turned into text once, here, so a later change of the model does not
 * show.
 */
#include "games/mine/MineStats.h"

#include "engine/text/TextLabel.h"
#include "engine/ui/NineSliceSprite.h"
#include "games/mine/MineStyle.h"
#include "games/mine/rules/MineCustom.h"
#include "games/mine/rules/MineRecords.h"
#include "shell/GameModel.h"

namespace mine {

MineStats* MineStats::createLayer() {
    return engine::create<MineStats>();
}

std::string MineStats::valueText(int level, int32_t value) {
    if (!hasResult(level, value)) return "--";
    return mineFormat(level == kCustomLevel ? "mine_stats2" : "mine_stats1", {value});
}

bool MineStats::init() {
    if (!initPage("mine_stats")) return false;
    const float W = visible_.width;
    const shell::GameModel* model = shell::GameModel::shareModel();

    engine::NineSliceSprite* presets = listBlock(W, 3);
    // The centre of a block three rows high lies 1.5 rows, 192, below its top edge.
    const float presetY = firstBlockTop() - 1.5f * kMineRowHeight;
    if (presets) {
        presets->setPosition(W / 2, presetY);
        addChild(presets);
    }
    engine::NineSliceSprite* custom = listBlock(W, 1);
    if (custom) {
        // 328 is half the preset block (192), a gap of 72 and half the custom block (64).
        custom->setPosition(W / 2, presetY - 328);
        addChild(custom);
    }
    for (int level = 0; level < 4; ++level) {
        engine::Node* block = level < kCustomLevel ? presets : custom;
        // The custom level is the only row of its own block, so its row is 0 there and not 3.
        const float y = level < kCustomLevel ? rowY(3, level) : rowY(1, 0);
        levelLabels[size_t(level)] = rowName(block, levelName(level), y);
        valueLabels[size_t(level)] =
            rowValue(block, valueText(level, model->mineBest[level]), W - kMineRowMargin, y);
    }
    return true;
}

}  // namespace mine
