/*
 * Maps the model's stored fields to their keys, defaults and time of writing, so that code working
 * on the model can loop over one table instead of naming each field. Each row carries a function
 * that, given a model, returns a view of that field's memory as bools or as 32-bit integers. From
 * a row, keyFor makes the key of one element, and indexOf on the view goes the other way, from an
 * address to an element. The table is constant and holds no values of its own, so nothing here
 * needs setting up first.
 */
#include "shell/ModelFields.h"

#include <type_traits>

#include "shell/GameModel.h"

namespace shell {
namespace {

// Each member pointer given as the template argument makes a separate plain function, all with the
// same signature, which is what lets one table hold them for fields of different types. The view
// points straight into the model passed in: writing through it changes the model, and it must not
// outlive that model.
template <auto Member>
FieldView viewOf(GameModel& model) {
    auto& field = model.*Member;
    using Field = std::remove_reference_t<decltype(field)>;
    // The branch is chosen at compile time from the field's declared type. Exactly one of the two
    // pointers is set, and FieldView::isBool relies on that to tell the kinds apart.
    if constexpr (std::is_same_v<Field, bool>) {
        return {&field, nullptr, 1};
    } else if constexpr (std::is_same_v<Field, int32_t>) {
        return {nullptr, &field, 1};
    } else {
        // Removing one extent must leave int32_t, so an array of bools, a two-dimensional array or
        // a single value of another type stops the build here instead of being read with the wrong
        // width.
        static_assert(std::is_same_v<std::remove_extent_t<Field>, int32_t>,
                      "stored arrays hold int32 values");
        // The array decays to a pointer to its first element, and its length comes from the type.
        // A field declared as int32_t[9] gives a count of 9, so resizing an array in the model
        // needs no change in the table.
        return {nullptr, field, int(std::extent_v<Field>)};
    }
}

// Builds one row at compile time. The fallback is an int32 for every kind of field, so true and
// false in the table become 1 and 0, and an array has one fallback for all its elements. The key
// pointer is kept as it is, which suits the string literals used below. Keys name data already
// stored, so keep their exact spelling, even where it differs from the member's name, as BKYear
// does from bkYear; a changed key no longer finds the old value.
template <auto Member>
constexpr StoredField stored(const char* key, int32_t fallback, Written written) {
    return {key, fallback, written, &viewOf<Member>};
}

// In the order of the fields, game by game.
constexpr StoredField kStoredFields[] = {
    stored<&GameModel::music>("music", true, Written::OnSave),
    stored<&GameModel::sound>("sound", true, Written::OnSave),
    stored<&GameModel::vibrate>("vibrate", true, Written::OnSave),
    stored<&GameModel::numberBest>("numberBest%d", 0, Written::OnSave),
    stored<&GameModel::isHexNew>("isHexNew", true, Written::OnSave),
    stored<&GameModel::hexScore>("hexScore", 0, Written::OnSave),
    stored<&GameModel::hexHigh>("hexHigh", 0, Written::OnSave),
    stored<&GameModel::hexBoard>("hexBoard%d", -1, Written::OnSave),
    stored<&GameModel::hexTrough>("hexTrough%d", -1, Written::OnSave),
    stored<&GameModel::tileScore>("tileScore", 0, Written::OnSave),
    stored<&GameModel::tileTotalScore>("tileTotalScore", 0, Written::OnSave),
    stored<&GameModel::tileUndo>("tileUndo", 6, Written::OnSave),
    stored<&GameModel::tileHint>("tileHint", 6, Written::OnSave),
    stored<&GameModel::tileReset>("tileReset", 6, Written::OnSave),
    stored<&GameModel::tileScene>("tileScene", -1, Written::OnSave),
    stored<&GameModel::tileLevel>("tileLevelKey%d", -1, Written::AtOnce),
    stored<&GameModel::tileBest>("tileBestKey%d", 0, Written::AtOnce),
    stored<&GameModel::pinCurrLevel>("pinCurrLevel", 1, Written::OnSave),
    stored<&GameModel::pinMaxLevel>("pinMaxLevel", 1, Written::OnSave),
    stored<&GameModel::pathScore>("pathScore", 0, Written::OnSave),
    stored<&GameModel::pathDone>("pathDoneKey%d", 0, Written::AtOnce),
    stored<&GameModel::pathPage>("pathPageKey%d", 0, Written::OnSave),
    stored<&GameModel::pathScene>("pathScene", -1, Written::OnSave),
    stored<&GameModel::pathLevel>("pathLevelKey%d", -1, Written::AtOnce),
    stored<&GameModel::pathStep>("pathStepKey%d", 0, Written::AtOnce),
    stored<&GameModel::pathBest>("pathBestKey%d", 0, Written::AtOnce),
    stored<&GameModel::flightBestScore>("flightBestScore", 0, Written::OnSave),
    stored<&GameModel::sortCurrLevel>("sortCurrLevel", 0, Written::OnSave),
    stored<&GameModel::mineLevel>("mineLevel", 0, Written::OnSave),
    stored<&GameModel::mineBest>("mineBestKey%d", 0, Written::AtOnce),
    stored<&GameModel::customWidth>("customWidth", 12, Written::OnSave),
    stored<&GameModel::customHeight>("customHeight", 12, Written::OnSave),
    stored<&GameModel::customMines>("customMines", 20, Written::OnSave),
    stored<&GameModel::isSDMark>("isSDMark", true, Written::OnSave),
    stored<&GameModel::sdCoins>("sdCoins", 15, Written::OnSave),
    stored<&GameModel::sdLevel>("sdLevel", 0, Written::AtOnce),
    stored<&GameModel::sdCurrLevel>("sdCurrLevel", 0, Written::OnSave),
    stored<&GameModel::sdTime>("sdTimeKey%d", 0, Written::AtOnce),
    stored<&GameModel::isDotGuide>("isDotGuide", true, Written::OnSave),
    stored<&GameModel::dotLevel>("dotLevel", 0, Written::OnSave),
    stored<&GameModel::dotCurrLevel>("dotCurrLevel", 0, Written::OnSave),
    stored<&GameModel::dotStar>("dotStar%d", 0, Written::OnSave),
    stored<&GameModel::dotErase>("dotErase", 3, Written::OnSave),
    stored<&GameModel::dotShuffle>("dotShuffle", 5, Written::OnSave),
    stored<&GameModel::dotArrow>("dotArrow", 1, Written::OnSave),
    stored<&GameModel::isBKContinue>("isBKContinue", false, Written::OnSave),
    stored<&GameModel::isBKChangeDate>("isBKChangeDate", true, Written::OnSave),
    stored<&GameModel::isBKDailyComplete>("isBKDailyComplete", false, Written::OnSave),
    stored<&GameModel::bkYear>("BKYear", 0, Written::OnSave),
    stored<&GameModel::bkMonth>("BKMonth", 0, Written::OnSave),
    stored<&GameModel::bkDay>("BKDay", 0, Written::OnSave),
    stored<&GameModel::bkScore>("BKScore", 0, Written::OnSave),
    stored<&GameModel::bkTotalScore>("BKTotalScore", 0, Written::OnSave),
    stored<&GameModel::bkCurrLevel>("BKCurrLevel", 0, Written::OnSave),
    stored<&GameModel::bkBoard>("bkBoard%d", 0, Written::OnSave),
    stored<&GameModel::bkTrough>("bkTrough%d", -1, Written::OnSave),
    stored<&GameModel::isPopContinue>("isPopContinue", false, Written::OnSave),
    stored<&GameModel::popCoins>("popCoins", 30, Written::OnSave),
    stored<&GameModel::popTargetScore>("popTargetScore", 0, Written::OnSave),
    stored<&GameModel::popTempTargetScore>("popTempTargetScore", 0, Written::OnSave),
    stored<&GameModel::popTargetLevel>("popTargetLevel", 1, Written::OnSave),
    stored<&GameModel::popTempTargetLevel>("popTempTargetLevel", 0, Written::OnSave),
    stored<&GameModel::popBoard>("popBoard%d", 0, Written::OnSave),
    stored<&GameModel::lineCoins>("lineCoins", 15, Written::OnSave),
    stored<&GameModel::lineChessType>("lineChessType", 7, Written::OnSave),
    stored<&GameModel::lineEliminate>("lineEliminate", 5, Written::OnSave),
    stored<&GameModel::lineGameLevel>("lineGameLevel", 2, Written::OnSave),
    stored<&GameModel::isLineClassicContinue>("isLineClassicContinue", false, Written::OnSave),
    stored<&GameModel::lineClassScore>("lineClassScore", 0, Written::OnSave),
    stored<&GameModel::lineHighScore>("lineHighScore", 0, Written::OnSave),
    stored<&GameModel::lineHighScore1>("lineHighScore1", 0, Written::OnSave),
    stored<&GameModel::lineHighScore2>("lineHighScore2", 0, Written::OnSave),
    stored<&GameModel::lineClassicBoard>("lineClassicBoard%d", -1, Written::OnSave),
    stored<&GameModel::lineClassicTrough>("lineClassicTrough%d", -1, Written::OnSave),
    stored<&GameModel::isLineLevelContinue>("isLineLevelContinue", false, Written::OnSave),
    stored<&GameModel::lineScene>("lineScene", -1, Written::OnSave),
    stored<&GameModel::lineCurrScene>("lineCurrScene", 0, Written::OnSave),
    stored<&GameModel::lineCurrLevel>("lineCurrLevel", -1, Written::OnSave),
    stored<&GameModel::lineTotalStar>("lineTotalStar", 0, Written::OnSave),
    stored<&GameModel::lineLevel>("lineLevelKey%d", -1, Written::OnSave),
    stored<&GameModel::lineStar>("lineStarkey%d", 0, Written::OnSave),
    stored<&GameModel::lineLevelBoard>("lineLevelBoard%d", -1, Written::OnSave),
    stored<&GameModel::lineLevelTrough>("lineLevelTrough%d", -1, Written::OnSave),
    stored<&GameModel::lineLevelScore>("lineLevelScore", 0, Written::OnSave),
    stored<&GameModel::lineLevelHadScore>("lineLevelHadScore", 0, Written::OnSave),
    stored<&GameModel::lineChessCount1>("lineChessCount1", 0, Written::OnSave),
    stored<&GameModel::lineChessCount2>("lineChessCount2", 0, Written::OnSave),
    stored<&GameModel::lineCount>("lineCount", 0, Written::OnSave),
    stored<&GameModel::fourTheme>("fourTheme", 0, Written::OnSave),
    stored<&GameModel::fourLevel>("fourLevel", 2, Written::OnSave),
    stored<&GameModel::fourFirst>("fourFirst", 3, Written::OnSave),
    stored<&GameModel::isRight>("isRight", true, Written::OnSave),
    stored<&GameModel::isTap>("isTap", true, Written::OnSave),
    stored<&GameModel::drawCount>("drawCount", 3, Written::OnSave),
    stored<&GameModel::solitaireBest1>("solitaireBest1", 0, Written::OnSave),
    stored<&GameModel::solitaireBest3>("solitaireBest3", 0, Written::OnSave),
    stored<&GameModel::solitairePlayCount1>("solitairePlayCount1", 0, Written::AtOnce),
    stored<&GameModel::solitairePlayCount3>("solitairePlayCount3", 0, Written::AtOnce),
    stored<&GameModel::solitaireWonCount1>("solitaireWonCount1", 0, Written::AtOnce),
    stored<&GameModel::solitaireWonCount3>("solitaireWonCount3", 0, Written::AtOnce),
};

}  // namespace

// Finds the element by address arithmetic and gives -1 for anything else. For four integers
// starting at address 1000, 1008 gives index 2, 1010 gives -1 because it falls inside an element,
// and 1016 gives -1 because it is one past the end. An empty view has a count of 0 and so matches
// nothing.
int FieldView::indexOf(const void* p) const {
    // Compared as integers because p may belong to another object, and the language does not
    // define an order between pointers into unrelated objects.
    const auto at = reinterpret_cast<uintptr_t>(p);
    const auto first =
        bools ? reinterpret_cast<uintptr_t>(bools) : reinterpret_cast<uintptr_t>(ints);
    const uintptr_t width = bools ? sizeof(bool) : sizeof(int32_t);
    if (at < first || at >= first + width * uintptr_t(count)) return -1;
    // Safe from wrapping round only after the range check above, since both values are unsigned.
    const uintptr_t offset = at - first;
    return offset % width == 0 ? int(offset / width) : -1;
}

// The span refers to a constant table with static storage, so it stays valid for the whole run and
// can be kept.
std::span<const StoredField> storedFields() {
    return kStoredFields;
}

// Puts the index in place of the first "%d": "hexBoard%d" with index 7 becomes "hexBoard7". A key
// without the marker, such as "music", comes back unchanged whatever the index. The index is not
// checked against the field's count.
std::string keyFor(const StoredField& field, int index) {
    std::string key = field.key;
    if (const size_t at = key.find("%d"); at != std::string::npos)
        key.replace(at, 2, std::to_string(index));
    // The strict comparison leaves room for the terminating zero: 31 characters fit in a buffer of
    // 32, while 32 give an empty string. Callers must treat that as having no key.
    return key.size() < kKeyBufferSize ? key : std::string();
}

}  // namespace shell
