/*
 * Copies the kept game between the model and a plain PopProgress value. The copy is separate, so
 * changes reach the model only through the write, which replaces all the fields: a copy held while
 * the model changes elsewhere would undo those changes. A new field has to be added to both
 * functions.
 */
#include "games/pop/PopKeeper.h"

#include "shell/GameModel.h"

namespace pop {

PopProgress readPopProgress(const shell::GameModel& model) {
    PopProgress p;
    p.isPopContinue = model.isPopContinue;
    p.popCoins = model.popCoins;
    p.popTargetLevel = model.popTargetLevel;
    p.popTargetScore = model.popTargetScore;
    p.popTempTargetScore = model.popTempTargetScore;
    p.popTempTargetLevel = model.popTempTargetLevel;
    for (int i = 0; i < kPopCellCount; ++i) p.popBoard[static_cast<size_t>(i)] = model.popBoard[i];
    p.isPopDelayStart = model.isPopDelayStart;
    p.isPopStageFailed = model.isPopStageFailed;
    p.popMode = model.popMode;
    p.popFailedScore = model.popFailedScore;
    return p;
}

void writePopProgress(shell::GameModel& model, const PopProgress& p) {
    model.isPopContinue = p.isPopContinue;
    model.popCoins = p.popCoins;
    model.popTargetLevel = p.popTargetLevel;
    model.popTargetScore = p.popTargetScore;
    model.popTempTargetScore = p.popTempTargetScore;
    model.popTempTargetLevel = p.popTempTargetLevel;
    // The board is flat and row by row, while save_popBoard takes the column before the row: with
    // 10 columns, entry 23 is saved as column 3, row 2.
    for (int row = 0; row < kPopRows; ++row)
        for (int column = 0; column < kPopColumns; ++column)
            model.save_popBoard(p.popBoard[static_cast<size_t>(row * kPopColumns + column)], column,
                                row);
    model.isPopDelayStart = p.isPopDelayStart;
    model.isPopStageFailed = p.isPopStageFailed;
    model.popMode = p.popMode;
    model.popFailedScore = p.popFailedScore;
}

}  // namespace pop
