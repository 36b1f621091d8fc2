/*
 * Moves the games' values between the model and the settings store, and gives the games
 * range-checked access to single array elements. Loading, saving and write-through all walk the
 * storedFields table, so a value reaches the store only through its entry there. The board,
 * trough, line and four-in-a-row setters change the model alone and leave the store to a later
 * save, while the tile and path setters use writeThrough and reach it at once. lastSaved_ holds
 * the values of the last load or save, which lets saveIfChanged skip a needless write.
 */
#include "shell/GameModel.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"
#include "shell/ModelFields.h"

namespace shell {
namespace {

GameModel* sharedModel = nullptr;

// The element `index` of `array`, or null (with a log line) when the index is outside it: a
// game's wrong index must not write over the fields next to the array.
template <size_t N>
int32_t* slot(int32_t (&array)[N], int32_t index, const char* what) {
    // The sign is tested before the cast to an unsigned type. The -1 that flat returns for a wrong
    // level is refused here.
    if (index >= 0 && size_t(index) < N) return &array[index];
    engine::logf(engine::LogLevel::Error, "game", "%s: index %d outside 0..%zu ignored", what,
                 index, N - 1);
    return nullptr;
}
template <size_t N>
const int32_t* slot(const int32_t (&array)[N], int32_t index, const char* what) {
    // The cast is only there to share the check above; the result is a pointer to const again, so
    // nothing is written through it.
    return slot(const_cast<int32_t(&)[N]>(array), index, what);
}

template <size_t N>
void set(int32_t (&array)[N], int32_t index, int32_t value, const char* what) {
    if (int32_t* p = slot(array, index, what)) *p = value;
}
template <size_t N>
int32_t get(const int32_t (&array)[N], int32_t index, const char* what) {
    const int32_t* p = slot(array, index, what);
    // A refused index reads as 0, which the caller cannot tell from an element that holds 0.
    return p ? *p : 0;
}

// A cell of a square board stored row by row; a column outside the row is refused too.
template <size_t N>
void setCell(int32_t (&board)[N], int32_t side, int32_t column, int32_t row, int32_t value,
             const char* what) {
    // The range check on the flat index is not enough: on a board 9 wide, column 9 of row 0 would
    // give index 9, which is column 0 of row 1.
    if (column < 0 || column >= side || row < 0 || row >= side) {
        engine::logf(engine::LogLevel::Error, "game", "%s: cell (%d, %d) outside the board ignored",
                     what, column, row);
        return;
    }
    set(board, row * side + column, value, what);
}

// The flat index of a level of a scene, or -1 when the level is outside the scene.
int32_t flat(int32_t scene, int32_t level, int32_t levelsPerScene) {
    // Without this test level 60 of scene 0 would give index 60, the first level of scene 1. The
    // scene needs no test here: a negative one gives a negative index and one too high lands past
    // the array, and slot refuses both.
    if (level < 0 || level >= levelsPerScene) return -1;
    return scene * levelsPerScene + level;
}

}  // namespace

GameModel* GameModel::shareModel() {
    if (!sharedModel) sharedModel = new GameModel();
    return sharedModel;
}

void GameModel::resetSharedModel() {
    // Releases instead of deleting, because the model is reference counted and another holder may
    // still use it. The next shareModel makes a new model either way.
    if (sharedModel) sharedModel->release();
    sharedModel = nullptr;
}

void GameModel::loadGame() {
    loadFile();
    loadAudio();
    loadStoredValues();
}

void GameModel::loadStoredValues() {
    engine::SettingsStore& store = engine::SettingsStore::instance();
    for (const StoredField& field : storedFields()) {
        const FieldView view = field.view(*this);
        for (int i = 0; i < view.count; ++i) {
            const std::string key = keyFor(field, i);
            // One integer fallback serves both types; for a flag any value but 0 means true.
            if (view.isBool())
                view.bools[i] = store.getBool(key, field.fallback != 0);
            else
                view.ints[i] = store.getInt(key, field.fallback);
        }
    }
    // Taken after the last field is read, so that a saveIfChanged straight after loading finds no
    // difference.
    lastSaved_ = savedValues();
}

// Flattens the fields written on save into one list in table order, flags as 0 or 1, so two lists
// can be compared place by place. A change in a field of another kind does not show up here and
// triggers no save.
std::vector<int32_t> GameModel::savedValues() {
    std::vector<int32_t> values;
    for (const StoredField& field : storedFields()) {
        if (field.written != Written::OnSave) continue;
        const FieldView view = field.view(*this);
        for (int i = 0; i < view.count; ++i)
            values.push_back(view.isBool() ? int32_t(view.bools[i]) : view.ints[i]);
    }
    return values;
}

bool GameModel::saveIfChanged() {
    std::vector<int32_t> values = savedValues();
    if (values == lastSaved_) return false;
    writeSavedValues(std::move(values));
    return true;
}

// Writes even when nothing has changed, unlike saveIfChanged.
void GameModel::saveGame() {
    writeSavedValues(savedValues());
}

// The list is only remembered for later comparison; what goes to the store is read from the model
// again. It must therefore be a savedValues result with no change to the model since, or
// lastSaved_ would differ from the store.
void GameModel::writeSavedValues(std::vector<int32_t> values) {
    lastSaved_ = std::move(values);
    engine::SettingsStore& store = engine::SettingsStore::instance();
    // One transaction: a save cut short by the process dying leaves the old values whole.
    auto batch = store.batch();
    // The batch stays in scope until the function returns, so it covers every write of this loop.
    for (const StoredField& field : storedFields()) {
        if (field.written != Written::OnSave) continue;
        const FieldView view = field.view(*this);
        for (int i = 0; i < view.count; ++i) {
            const std::string key = keyFor(field, i);
            if (view.isBool())
                store.setBool(key, view.bools[i]);
            else
                store.setInt(key, view.ints[i]);
        }
    }
}

namespace {

// The stored field `p` points into, and the element's key; "" when it is not stored.
std::string storedKeyOf(GameModel& model, const void* p, bool isBool) {
    // Searches by address: the field whose elements include p gives the key, and the position
    // within that field selects the element.
    for (const StoredField& field : storedFields()) {
        const FieldView view = field.view(model);
        if (view.isBool() != isBool) continue;
        const int index = view.indexOf(p);
        if (index >= 0) return keyFor(field, index);
    }
    engine::log(engine::LogLevel::Error, "game",
                "writeThrough of a value that is not stored; only the model changes");
    return {};
}

}  // namespace

// The element must be a reference into this model, since its address is what finds the key; with a
// reference to a local copy only that copy would change. lastSaved_ is not updated, so if the
// field is also one written on save, the next saveIfChanged still sees the new value as a change.
void GameModel::writeThrough(int32_t& element, int32_t value) {
    const std::string key = storedKeyOf(*this, &element, false);
    if (!key.empty()) engine::SettingsStore::instance().setInt(key, value);
    element = value;
}

// The same for flags, with the search limited to fields that hold bools.
void GameModel::writeThrough(bool& flag, bool value) {
    const std::string key = storedKeyOf(*this, &flag, true);
    if (!key.empty()) engine::SettingsStore::instance().setBool(key, value);
    flag = value;
}

// --- Boards and troughs -------------------------------------------------------------------

void GameModel::save_hexBoard(int32_t value, int32_t column, int32_t row) {
    // The value comes first, then column and row. Cell (3, 2) of this board, 9 wide, is stored at
    // index 2 * 9 + 3 = 21.
    setCell(hexBoard, 9, column, row, value, "save_hexBoard");
}
void GameModel::save_BKBoard(int32_t value, int32_t column, int32_t row) {
    setCell(bkBoard, 9, column, row, value, "save_BKBoard");
}
void GameModel::saveLineClassicBoard(int32_t value, int32_t column, int32_t row) {
    setCell(lineClassicBoard, 9, column, row, value, "saveLineClassicBoard");
}
void GameModel::saveLineLevelBoard(int32_t value, int32_t column, int32_t row) {
    setCell(lineLevelBoard, 9, column, row, value, "saveLineLevelBoard");
}
void GameModel::save_popBoard(int32_t value, int32_t column, int32_t row) {
    // This board is 10 wide, so the same cell (3, 2) is at index 23.
    setCell(popBoard, 10, column, row, value, "save_popBoard");
}
// A trough is a plain list, so the range check on k is all it needs.
void GameModel::save_hexTrough(int32_t value, int32_t k) {
    set(hexTrough, k, value, "save_hexTrough");
}
void GameModel::save_BKTrough(int32_t value, int32_t k) {
    set(bkTrough, k, value, "save_BKTrough");
}
void GameModel::saveLineClassicTrough(int32_t value, int32_t k) {
    set(lineClassicTrough, k, value, "saveLineClassicTrough");
}
void GameModel::saveLineLevelTrough(int32_t value, int32_t k) {
    set(lineLevelTrough, k, value, "saveLineLevelTrough");
}

// --- Per scene and level ------------------------------------------------------------------

int32_t GameModel::getTileLevelByScene(int32_t scene) const {
    return get(tileLevel, scene, "getTileLevelByScene");
}
int32_t GameModel::getPathLevelByScene(int32_t scene) const {
    return get(pathLevel, scene, "getPathLevelByScene");
}
int32_t GameModel::getLineLevelByScene(int32_t scene) const {
    return get(lineLevel, scene, "getLineLevelByScene");
}
int32_t GameModel::getTileBestByScene(int32_t scene, int32_t level) const {
    // Level 5 of scene 2 is at index 2 * 60 + 5 = 125. The 60 has to match the one in
    // saveTileBest, or a score would be read from a different place than it was written to.
    return get(tileBest, flat(scene, level, 60), "getTileBestByScene");
}
int32_t GameModel::getPathStepByScene(int32_t scene, int32_t level) const {
    // With 30 levels a scene, the last level of scene 1 is at index 59; level 30 is refused and
    // reads as 0.
    return get(pathStep, flat(scene, level, 30), "getPathStepByScene");
}
int32_t GameModel::getPathBestByScene(int32_t scene, int32_t level) const {
    return get(pathBest, flat(scene, level, 30), "getPathBestByScene");
}
int32_t GameModel::getLineStarByScene(int32_t scene, int32_t level) const {
    // Line scenes have 20 levels, the same figure that saveLineStar uses.
    return get(lineStar, flat(scene, level, 20), "getLineStarByScene");
}

// Changes the model alone, so this progress reaches the store with the next save, unlike the tile
// and path progress below.
void GameModel::saveLineLevel(int32_t value, int32_t scene) {
    set(lineLevel, scene, value, "saveLineLevel");
}
void GameModel::saveLineStar(int32_t value, int32_t scene, int32_t level) {
    set(lineStar, flat(scene, level, 20), value, "saveLineStar");
}

void GameModel::saveTileLevel(int32_t value, int32_t scene) {
    // The pointer leads into the model's own array, as writeThrough requires to find the key. A
    // wrong scene is logged and reaches neither the store nor the model.
    if (int32_t* p = slot(tileLevel, scene, "saveTileLevel")) writeThrough(*p, value);
}
void GameModel::savePathLevel(int32_t value, int32_t scene) {
    if (int32_t* p = slot(pathLevel, scene, "savePathLevel")) writeThrough(*p, value);
}
void GameModel::saveTileBest(int32_t value, int32_t scene, int32_t level) {
    if (int32_t* p = slot(tileBest, flat(scene, level, 60), "saveTileBest"))
        writeThrough(*p, value);
}
void GameModel::savePathStep(int32_t value, int32_t scene, int32_t level) {
    if (int32_t* p = slot(pathStep, flat(scene, level, 30), "savePathStep"))
        writeThrough(*p, value);
}
void GameModel::savePathBest(int32_t value, int32_t scene, int32_t level) {
    if (int32_t* p = slot(pathBest, flat(scene, level, 30), "savePathBest"))
        writeThrough(*p, value);
}

// --- Four in a row ------------------------------------------------------------------------

void GameModel::saveFourPlayed(int32_t value, int32_t k) {
    set(fourPlayed, k, value, "saveFourPlayed");
}
// The value replaces the old count instead of adding to it, so the caller passes the new total.
void GameModel::saveFourWon(int32_t value, int32_t k) {
    set(fourWon, k, value, "saveFourWon");
}
void GameModel::saveFourDraw(int32_t value, int32_t k) {
    set(fourDraw, k, value, "saveFourDraw");
}
void GameModel::saveFourTotalScore(int32_t value, int32_t k) {
    set(fourTotalScore, k, value, "saveFourTotalScore");
}
// Reads from the model and not from the store, so a count set since the last save is already seen.
int32_t GameModel::getFourPlayed(int32_t k) const {
    return get(fourPlayed, k, "getFourPlayed");
}
int32_t GameModel::getFourWon(int32_t k) const {
    return get(fourWon, k, "getFourWon");
}
int32_t GameModel::getFourDraw(int32_t k) const {
    return get(fourDraw, k, "getFourDraw");
}
int32_t GameModel::getFourTotalScore(int32_t k) const {
    return get(fourTotalScore, k, "getFourTotalScore");
}

}  // namespace shell
