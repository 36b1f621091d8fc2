/*
 * Copies fields of the model to the settings store, reading each value from the model, so a caller
 * must change the model first. Integers go through the model's own write, flags through a search
 * of its field table for their key. Functions that write several values hold a batch until they
 * return.
 */
#include "games/hex/HexKeeper.h"

#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"
#include "games/hex/rules/HexKeptGame.h"
#include "shell/GameModel.h"
#include "shell/ModelFields.h"

namespace hex {
namespace {

void keepInt(shell::GameModel& model, int32_t& element) {
    // The element is both target and value, so it must be the model's own field, not a local copy.
    model.writeThrough(element, element);
}

void keepFlag(shell::GameModel& model, bool& flag) {
    // The model writes bools only with its save; the key comes from its own table.
    for (const shell::StoredField& field : shell::storedFields()) {
        const shell::FieldView view = field.view(model);
        // Matched by address: a copy of the flag would find no field and end at the log, unsaved.
        if (!view.isBool() || view.indexOf(&flag) < 0) continue;
        engine::SettingsStore::instance().setBool(shell::keyFor(field, 0), flag);
        return;
    }
    engine::log(engine::LogLevel::Error, "game", "hexagon: a kept flag has no stored key");
}

void keepTrough(shell::GameModel& model) {
    for (int32_t& type : model.hexTrough) keepInt(model, type);
}

}  // namespace

void keepWholeGame(shell::GameModel& model) {
    auto batch = engine::SettingsStore::instance().batch();
    keepFlag(model, model.isHexNew);
    for (int32_t& element : model.hexBoard) keepInt(model, element);
    keepTrough(model);
    keepInt(model, model.hexScore);
    keepInt(model, model.hexHigh);
}

// The placement only names cells and a slot. A cell both filled and freed is written twice with
// the same final value.
void keepPlacement(shell::GameModel& model, const HexPlacement& placement) {
    auto batch = engine::SettingsStore::instance().batch();
    for (HexCell cell : placement.filled) keepInt(model, model.hexBoard[storedIndex(cell)]);
    for (HexCell cell : placement.freed) keepInt(model, model.hexBoard[storedIndex(cell)]);
    if (placement.slot >= 0 && placement.slot < kHexTroughSize)
        keepInt(model, model.hexTrough[placement.slot]);
}

void keepScore(shell::GameModel& model) {
    auto batch = engine::SettingsStore::instance().batch();
    keepInt(model, model.hexScore);
    keepInt(model, model.hexHigh);
}

void keepNewGameFlag(shell::GameModel& model) {
    keepFlag(model, model.isHexNew);
}

}  // namespace hex
