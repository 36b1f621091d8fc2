// The model's stored fields: first-run defaults, the keys a load reads and a save writes, and
// the values written through at once.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ShellRun.h"
#include "shell/GameModel.h"
#include "shell/ModelFields.h"

using shell::GameModel;
using shelltest::ShellRun;

namespace {

// Adds up elements rather than fields: an array field stores one key per element, so an array of
// 80 adds 80 and a plain value adds 1. Just the count of the view is used, so the values the
// shared model holds at that moment do not matter.
size_t keyCount(shell::Written written) {
    size_t n = 0;
    GameModel* model = GameModel::shareModel();
    for (const shell::StoredField& field : shell::storedFields())
        if (field.written == written) n += size_t(field.view(*model).count);
    return n;
}

}  // namespace

// Spells out the key of each stored element and compares the number of spelled keys with the
// number of distinct ones. Two elements that came out with the same key would overwrite each other
// in the store, and a load would then give both the same value.
TEST(GameModelFields, EveryKeyIsDistinctAndFitsItsBuffer) {
    ShellRun run;
    std::set<std::string> keys;
    size_t total = 0;
    for (const shell::StoredField& field : shell::storedFields()) {
        const shell::FieldView view = field.view(run.model());
        const std::string pattern = field.key;
        // A pattern must hold "%d" exactly when its field has more than one element. Without it
        // the elements of an array would share one key, and with it a single value would carry a
        // needless index.
        EXPECT_EQ(view.count > 1, pattern.find("%d") != std::string::npos) << pattern;
        for (int i = 0; i < view.count; ++i) {
            const std::string key = shell::keyFor(field, i);
            EXPECT_FALSE(key.empty()) << pattern << " " << i;
            // The limit of 21 characters leaves out a terminating zero. The index is part of the
            // length, so "pathStepKey1349" counts 15.
            EXPECT_LE(key.size(), 21u) << key;
            keys.insert(key);
            ++total;
        }
    }
    // The load test expects the same 4418 reads and the save tests the same 1129 writes as the
    // count of saved keys below. A stored field that is added, removed or resized changes these
    // numbers in several tests.
    EXPECT_EQ(total, 4418u);
    // The set drops repeats while the total counts them, so the two sizes agree just when no key
    // came up twice.
    EXPECT_EQ(keys.size(), total) << "two fields share a key";
    EXPECT_EQ(keyCount(shell::Written::OnSave), 1129u);
}

// Loads from a store nothing was put into, so the values seen afterwards are the fallbacks.
TEST(GameModelLoad, FirstRunGivesEveryDefault) {
    ShellRun run;
    GameModel& m = run.model();
    m.loadStoredValues();

    // One row per value, with the member's name for the failure message, since the loop below has
    // a single EXPECT for the whole table.
    struct Expect {
        const char* what;
        int32_t got, want;
    };
    // The rows copy the model's values when the table is built, so it has to stand after the load.
    // Built earlier, it would hold what the model contained before.
    const Expect ints[] = {
        {"tileScene", m.tileScene, -1},
        {"tileUndo", m.tileUndo, 6},
        {"tileHint", m.tileHint, 6},
        {"tileReset", m.tileReset, 6},
        {"pinCurrLevel", m.pinCurrLevel, 1},
        {"pinMaxLevel", m.pinMaxLevel, 1},
        {"customWidth", m.customWidth, 12},
        {"customHeight", m.customHeight, 12},
        {"customMines", m.customMines, 20},
        {"sdCoins", m.sdCoins, 15},
        {"dotErase", m.dotErase, 3},
        {"dotShuffle", m.dotShuffle, 5},
        {"dotArrow", m.dotArrow, 1},
        {"popCoins", m.popCoins, 30},
        {"popTargetLevel", m.popTargetLevel, 1},
        {"lineCoins", m.lineCoins, 15},
        {"lineChessType", m.lineChessType, 7},
        {"lineEliminate", m.lineEliminate, 5},
        {"lineGameLevel", m.lineGameLevel, 2},
        {"lineCurrLevel", m.lineCurrLevel, -1},
        {"lineScene", m.lineScene, -1},
        {"pathScene", m.pathScene, -1},
        {"fourLevel", m.fourLevel, 2},
        {"fourFirst", m.fourFirst, 3},
        {"drawCount", m.drawCount, 3},
        {"hexHigh", m.hexHigh, 0},
        {"tileLevel[4]", m.tileLevel[4], -1},
        {"pathLevel[44]", m.pathLevel[44], -1},
        {"lineLevel[3]", m.lineLevel[3], -1},
        {"pathStep[0]", m.pathStep[0], 0},
    };
    for (const Expect& e : ints) EXPECT_EQ(e.got, e.want) << e.what;

    // These boards have 81 cells, 9 by 9. An empty cell is -1 on three of them and 0 on bkBoard,
    // so the boards cannot share one check for emptiness.
    for (int i = 0; i < 81; ++i) {
        EXPECT_EQ(m.hexBoard[i], -1);
        EXPECT_EQ(m.lineClassicBoard[i], -1);
        EXPECT_EQ(m.lineLevelBoard[i], -1);
        EXPECT_EQ(m.bkBoard[i], 0);
    }
    for (int i = 0; i < 100; ++i) EXPECT_EQ(m.popBoard[i], 0);
    // The trough of bk starts at -1 although its board starts at 0.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m.hexTrough[i], -1);
        EXPECT_EQ(m.lineClassicTrough[i], -1);
        EXPECT_EQ(m.lineLevelTrough[i], -1);
        EXPECT_EQ(m.bkTrough[i], -1);
    }

    // The switches that start on; every other stored bool starts off.
    const std::set<std::string> onByDefault = {"music",          "sound",    "vibrate",
                                               "isHexNew",       "isSDMark", "isDotGuide",
                                               "isBKChangeDate", "isRight",  "isTap"};
    // Walks the table of stored fields instead of a list of names, so a new stored bool is checked
    // too and must be added to the set above if it starts on.
    for (const shell::StoredField& field : shell::storedFields()) {
        const shell::FieldView view = field.view(m);
        if (!view.isBool()) continue;
        // The comparison works in both directions: a key in the set must be on, and a key outside
        // it must be off.
        EXPECT_EQ(view.bools[0], onByDefault.contains(field.key)) << field.key;
    }
    // Run-time values are left alone.
    EXPECT_EQ(m.returnCount, 0);
    EXPECT_EQ(m.rewardedRequester, 0);
    EXPECT_EQ(m.fourPlayed[0] + m.fourWon[1] + m.fourDraw[2] + m.fourTotalScore[0], 0);
}

// Fills the store before the load with values that differ from the defaults, picking high indices
// of several arrays, so that a misspelled key or an array read one element short would show.
TEST(GameModelLoad, ReadsEveryStoredKeyOnceUnderItsExactLiteral) {
    ShellRun run;
    engine::SettingsStore& store = run.store();
    // Index 79 is scene 3, level 19 at 20 levels a scene: 3 * 20 + 19. The lower-case k belongs to
    // the key, and values already stored depend on it.
    store.setInt("lineStarkey79", 3);
    store.setInt("lineStarKey78", 2);  // not our spelling: stays unread
    store.setInt("BKYear", 2031);
    store.setInt("bkYear", 1999);  // likewise
    store.setInt("tileBestKey125", 120);
    store.setInt("pathStepKey1349", 7);
    store.setInt("sdTimeKey199", 61);
    store.setInt("mineBestKey3", 4);
    store.setInt("solitaireWonCount3", 9);
    store.setBool("isHexNew", false);
    store.setInt("hexBoard80", 5);
    // Sets the counters back after the seeding above, so that the counts below belong to the load.
    store.resetCounters();

    GameModel& m = run.model();
    // Three run-time values are set before the load, because a load that cleared the whole model
    // first would lose them.
    m.returnCount = 4;
    m.isShortScreen = true;
    m.languageCode = shell::kLanguageChinese;
    m.loadStoredValues();

    // The number of reads equals the number of distinct keys, so no element is read twice, and
    // loading writes nothing back.
    EXPECT_EQ(store.readCount(), 4418u);
    EXPECT_EQ(store.writeCount(), 0u);
    EXPECT_EQ(m.lineStar[79], 3);
    // The value 2 was stored under the other spelling, so the model shows the default 0 here.
    EXPECT_EQ(m.lineStar[78], 0);
    EXPECT_EQ(m.bkYear, 2031);
    EXPECT_EQ(m.tileBest[125], 120);
    EXPECT_EQ(m.pathStep[1349], 7);
    EXPECT_EQ(m.sdTime[199], 61);
    EXPECT_EQ(m.mineBest[3], 4);
    EXPECT_EQ(m.solitaireWonCount3, 9);
    EXPECT_FALSE(m.isHexNew);
    EXPECT_EQ(m.hexBoard[80], 5);
    // The neighbour keeps its default, which shows that the stored 5 went to cell 80 and was not
    // shifted.
    EXPECT_EQ(m.hexBoard[79], -1);
    // What start-up set before the load survives it.
    EXPECT_EQ(m.returnCount, 4);
    EXPECT_TRUE(m.isShortScreen);
    EXPECT_EQ(m.languageCode, shell::kLanguageChinese);
}

// Changes saved, written-through and run-time members by plain assignment. That touches the model
// alone, so whatever reaches the store afterwards was put there by the save.
TEST(GameModelSave, WritesTheSavedFieldsAndNoneOfTheWrittenThrough) {
    ShellRun run;
    GameModel& m = run.model();
    m.loadStoredValues();
    m.lineStar[79] = 2;
    m.bkYear = 2027;
    m.sound = false;
    m.dotStar[499] = 3;
    m.popBoard[99] = 4;
    m.tileBest[0] = 55;  // written through by its game, never by the save
    m.sdLevel = 12;      // likewise
    m.returnCount = 3;   // run-time
    engine::SettingsStore& store = run.store();
    store.resetCounters();

    m.saveGame();

    // The whole batch goes out, not just the five saved values changed above.
    EXPECT_EQ(store.writeCount(), 1129u);
    EXPECT_EQ(store.readCount(), 0u);
    EXPECT_EQ(store.peek("lineStarkey79"), 2);
    EXPECT_EQ(store.peek("BKYear"), 2027);
    // The store hands a bool back as a number, so a switch that is off is compared with 0.
    EXPECT_EQ(store.peek("sound"), 0);
    EXPECT_EQ(store.peek("dotStar499"), 3);
    EXPECT_EQ(store.peek("popBoard99"), 4);
    // This value and the next were not touched after the load, yet the save writes them too, with
    // their defaults.
    EXPECT_EQ(store.peek("numberBest5"), 0);
    EXPECT_EQ(store.peek("hexTrough2"), -1);
    // The store began empty, so a key that is present here could have come from the save alone.
    // That would mean a field is listed as saved although its game writes it at once.
    for (const char* key :
         {"tileBestKey0", "tileLevelKey0", "pathStepKey0", "pathBestKey0", "pathLevelKey0",
          "pathDoneKey0", "mineBestKey0", "sdLevel", "sdTimeKey0", "solitairePlayCount1",
          "solitaireWonCount3", "returnCount", "effectId"})
        EXPECT_FALSE(store.peek(key).has_value()) << key;

    // A second background writes them all again, with nothing read in between.
    store.resetCounters();
    m.saveGame();
    EXPECT_EQ(store.writeCount(), 1129u);
    EXPECT_EQ(store.readCount(), 0u);
}

// The desktop program's save now and then: nothing is written while no saved value changed
// since the last load or save, the whole batch once one has, and a written-through or run-time
// value alone is no change.
TEST(GameModelSave, ASaveIfChangedWritesOnlyAfterASavedValueChanged) {
    ShellRun run;
    GameModel& m = run.model();
    m.loadStoredValues();
    engine::SettingsStore& store = run.store();
    store.resetCounters();
    // The load sets the state that later values are compared with, so nothing counts as changed
    // yet.
    EXPECT_FALSE(m.saveIfChanged());
    // Neither of these two belongs to the saved batch: one is written through by its game, the
    // other lives for the run.
    m.tileBest[0] = 55;
    m.returnCount = 9;
    EXPECT_FALSE(m.saveIfChanged());
    EXPECT_EQ(store.writeCount(), 0u);
    // One changed switch is enough to send all 1129 saved values.
    m.sound = false;
    EXPECT_TRUE(m.saveIfChanged());
    EXPECT_EQ(store.writeCount(), 1129u);
    EXPECT_EQ(store.peek("sound"), 0);
    // The save just made is the new state to compare with, so asking again without a change writes
    // nothing.
    EXPECT_FALSE(m.saveIfChanged());
    // A direct save moves the compared state as well, and a change made after it is noticed again.
    m.saveGame();
    m.sortCurrLevel = 4;
    EXPECT_TRUE(m.saveIfChanged());
    EXPECT_EQ(store.peek("sortCurrLevel"), 4);
}

TEST(GameModelSave, EverySavedValueComesBackOnTheNextRun) {
    ShellRun run;
    GameModel* m = &run.model();
    // A distinct value per stored element, so that two fields mixed up would show.
    int32_t next = 100;
    // Numbers the elements on from 100 in table order. An int takes the number itself and a bool
    // takes whether it is odd, so element 0 gets 100 or false and element 1 gets 101 or true.
    for (const shell::StoredField& field : shell::storedFields()) {
        const shell::FieldView view = field.view(*m);
        for (int i = 0; i < view.count; ++i, ++next) {
            if (view.isBool())
                view.bools[i] = (next % 2) != 0;
            else
                view.ints[i] = next;
        }
    }
    m->saveGame();

    // Drops the shared model while the store stays, which stands for a restart of the program. The
    // old pointer must not be used after this, so the model is fetched again on the next line.
    GameModel::resetSharedModel();
    m = GameModel::shareModel();
    m->loadStoredValues();
    next = 100;
    // Walks the fields in the same order as the first loop. The counter moves on for fields
    // written at once as well, otherwise the later fields would be compared with the wrong
    // numbers.
    for (const shell::StoredField& field : shell::storedFields()) {
        const shell::FieldView view = field.view(*m);
        for (int i = 0; i < view.count; ++i, ++next) {
            // These fields were assigned directly and not written through, and the save leaves
            // them out, so the new run finds no key and falls back to the default.
            if (field.written == shell::Written::AtOnce) {
                ASSERT_EQ(view.ints[i], field.fallback) << shell::keyFor(field, i);
            } else if (view.isBool()) {
                ASSERT_EQ(view.bools[i], (next % 2) != 0) << shell::keyFor(field, i);
            } else {
                ASSERT_EQ(view.ints[i], next) << shell::keyFor(field, i);
            }
        }
    }
}

// Runs each change on one model and looks in the store right after it. The key must be there
// already for a change written at once and must still be missing for one that waits for the save.
TEST(GameModelWriteThrough, AtOnceAgainstSavedOnBackground) {
    ShellRun run;
    GameModel& m = run.model();
    m.loadStoredValues();
    engine::SettingsStore& store = run.store();

    // The change is a plain function pointer, so the lambdas in the table capture nothing and get
    // the model as their argument.
    struct Case {
        const char* what;
        void (*change)(GameModel&);
        const char* key;
        int32_t value;
        bool atOnce;
    };
    // The savers take the value first, then scene and level. Tile scenes hold 60 levels, path
    // scenes 30 and line scenes 20: scene 2, level 5 gives tile index 125, scene 44, level 29
    // gives path index 1349, and scene 3, level 19 gives line index 79.
    const Case cases[] = {
        {"saveTileBest(120, 2, 5)", [](GameModel& g) { g.saveTileBest(120, 2, 5); },
         "tileBestKey125", 120, true},
        {"savePathStep(7, 44, 29)", [](GameModel& g) { g.savePathStep(7, 44, 29); },
         "pathStepKey1349", 7, true},
        {"savePathBest(4, 1, 2)", [](GameModel& g) { g.savePathBest(4, 1, 2); }, "pathBestKey32", 4,
         true},
        {"saveTileLevel(9, 4)", [](GameModel& g) { g.saveTileLevel(9, 4); }, "tileLevelKey4", 9,
         true},
        {"savePathLevel(3, 44)", [](GameModel& g) { g.savePathLevel(3, 44); }, "pathLevelKey44", 3,
         true},
        {"writeThrough(sdTime[7])", [](GameModel& g) { g.writeThrough(g.sdTime[7], 88); },
         "sdTimeKey7", 88, true},
        {"writeThrough(sdLevel)", [](GameModel& g) { g.writeThrough(g.sdLevel, 11); }, "sdLevel",
         11, true},
        {"writeThrough(mineBest[2])", [](GameModel& g) { g.writeThrough(g.mineBest[2], 40); },
         "mineBestKey2", 40, true},
        {"writeThrough(pathDone[8])", [](GameModel& g) { g.writeThrough(g.pathDone[8], 5); },
         "pathDoneKey8", 5, true},
        {"writeThrough(solitairePlayCount1)",
         [](GameModel& g) { g.writeThrough(g.solitairePlayCount1, 2); }, "solitairePlayCount1", 2,
         true},
        {"writeThrough(isHexNew)", [](GameModel& g) { g.writeThrough(g.isHexNew, false); },
         "isHexNew", 0, true},
        {"saveLineLevel(5, 2)", [](GameModel& g) { g.saveLineLevel(5, 2); }, "lineLevelKey2", 5,
         false},
        {"saveLineStar(3, 3, 19)", [](GameModel& g) { g.saveLineStar(3, 3, 19); }, "lineStarkey79",
         3, false},
        {"saveTileScene(2)", [](GameModel& g) { g.saveTileScene(2); }, "tileScene", 2, false},
        {"saveLineCurrLevel(6)", [](GameModel& g) { g.saveLineCurrLevel(6); }, "lineCurrLevel", 6,
         false},
    };
    // The cases share one store, so no two of them may use the same key. A key left by an earlier
    // case would make a waiting change look as if it had been written at once.
    for (const Case& c : cases) {
        c.change(m);
        EXPECT_EQ(store.peek(c.key).has_value(), c.atOnce) << c.what;
        if (c.atOnce) {
            EXPECT_EQ(store.peek(c.key), c.value) << c.what;
        }
    }
    // The savers must change the model too, not just the store, because the games read their
    // values from the model.
    EXPECT_EQ(m.tileBest[125], 120);
    EXPECT_EQ(m.pathStep[1349], 7);
    EXPECT_EQ(m.lineStar[79], 3);

    // After the save the waiting changes have their keys as well, so the same table can now be
    // checked without looking at its flag.
    m.saveGame();
    for (const Case& c : cases) EXPECT_EQ(store.peek(c.key), c.value) << c.what;
    // The save leaves what the games wrote through alone.
    EXPECT_EQ(store.peek("tileBestKey124"), std::nullopt);
}

// The caller hands over the member and no key, so the model has to tell by itself that these two
// have none. The new value is still set, and the write counter stays where it was.
TEST(GameModelWriteThrough, ARunTimeValueOnlyChangesTheModel) {
    ShellRun run;
    GameModel& m = run.model();
    const uint64_t before = run.store().writeCount();
    m.writeThrough(m.returnCount, 5);
    m.writeThrough(m.isSortPaused, true);
    EXPECT_EQ(m.returnCount, 5);
    EXPECT_TRUE(m.isSortPaused);
    EXPECT_EQ(run.store().writeCount(), before);
}

// Board savers take value, column and row, and the flat index is row * width + column. On a 9-wide
// board column 0, row 1 is cell 9, column 3, row 2 is cell 21, and column 8, row 8 is cell 80, the
// last.
TEST(GameModelAccessors, BoardsTroughsAndScenesUseTheirFlatIndex) {
    ShellRun run;
    GameModel& m = run.model();
    m.loadStoredValues();

    m.save_popBoard(4, 9, 0);
    EXPECT_EQ(m.popBoard[9], 4);
    m.save_hexBoard(4, 0, 1);
    EXPECT_EQ(m.hexBoard[9], 4);
    m.save_BKBoard(1, 8, 8);
    EXPECT_EQ(m.get_BKBoard()[80], 1);
    m.saveLineClassicBoard(6, 3, 2);
    EXPECT_EQ(m.getLineClassicBoard()[21], 6);
    m.saveLineLevelBoard(2, 8, 0);
    EXPECT_EQ(m.getLineLevelBoard()[8], 2);
    m.save_hexTrough(7, 2);
    m.save_BKTrough(8, 0);
    m.saveLineClassicTrough(3, 1);
    m.saveLineLevelTrough(5, 2);
    EXPECT_EQ(m.get_hexTrough()[2], 7);
    EXPECT_EQ(m.get_BKTrough()[0], 8);
    EXPECT_EQ(m.getLineClassicTrough()[1], 3);
    EXPECT_EQ(m.getLineLevelTrough()[2], 5);

    // Writes straight to the flat arrays and reads back by scene and level, so a getter with a
    // wrong number of levels per scene would land on another element.
    m.tileBest[4 * 60 + 59] = 31;
    m.pathBest[3 * 30 + 1] = 6;
    m.lineStar[2 * 20 + 7] = 2;
    m.tileLevel[3] = 17;
    EXPECT_EQ(m.getTileBestByScene(4, 59), 31);
    EXPECT_EQ(m.getPathBestByScene(3, 1), 6);
    EXPECT_EQ(m.getLineStarByScene(2, 7), 2);
    EXPECT_EQ(m.getTileLevelByScene(3), 17);

    m.saveFourWon(3, 1);
    m.saveFourTotalScore(9, 2);
    EXPECT_EQ(m.getFourWon(1), 3);
    EXPECT_EQ(m.getFourTotalScore(2), 9);
}

// Column, row, scene and level have to be checked one by one, because a wrong pair can still give
// a flat index that lies inside the array.
TEST(GameModelAccessors, AnIndexOutsideItsArrayTouchesNothing) {
    ShellRun run;
    GameModel& m = run.model();
    m.loadStoredValues();
    const int32_t tileScoreBefore = m.tileScore;
    m.save_hexTrough(9, 3);     // one past the trough: would land on the tile score
    // Unchecked, column 9 of row 0 would become cell 9, which is column 0 of row 1.
    m.save_hexBoard(9, 9, 0);   // column 9 of a 9-wide board
    m.save_popBoard(9, 0, 10);  // row 10 of a 10-high board
    // Unchecked, level 60 of scene 0 would become index 60, the first level of scene 1, and would
    // be stored under that level's key.
    m.saveTileBest(9, 0, 60);   // level 60 of a 60-level scene
    m.saveFourPlayed(9, -1);
    EXPECT_EQ(m.tileScore, tileScoreBefore);
    EXPECT_EQ(m.hexBoard[9], -1);
    EXPECT_EQ(m.tileBest[60], 0);
    EXPECT_FALSE(run.store().peek("tileBestKey60").has_value());
    // Reading outside the range gives 0. Path scenes end at 44 and this array at 2, so both
    // indices are one past the end.
    EXPECT_EQ(m.getPathStepByScene(45, 0), 0);
    EXPECT_EQ(m.getFourDraw(3), 0);
}
