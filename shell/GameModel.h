#pragma once
// The one model of the whole app: a field for every stored setting and piece of progress of
// all fifteen games, the run-time values that one game's screens hand to each other, and the
// few values the shell shares. Games read and write the fields directly. Stored fields are
// read from the settings store at start-up and written back when the app goes to the
// background; a few are written through to the store at once (`writeThrough`).
//
// Which field is stored under which key, with which default and when it is written, is one
// table (ModelFields.cpp): loading, saving and writing through all read it, so no key is
// spelled twice.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Node.h"

namespace shell {

enum LanguageCode : int32_t {
    kLanguageEnglish = 1,
    kLanguageChinese = 2,
};

// The model derives from a node only to share the platform's reference counting; it is never
// shown.
class GameModel : public engine::Node {
  public:
    // The single model, made on first use with every field zero (start-up then loads it).
    static GameModel* shareModel();

    // Start-up: preloads the sprite sheets, the atlas and the sounds, then reads every stored
    // field (4,418 keys), each with its default when the store lacks it.
    void loadGame();
    // Going to the background: writes every field saved with the model (1,129 keys) in one
    // batch of the settings store. Fields written through at once are left alone.
    void saveGame();
    // The same batch, only when a value saved with the model differs from the last save (or
    // load); the desktop program calls it now and then, so that a killed process keeps its
    // progress. True when it wrote.
    bool saveIfChanged();
    // Reads every stored field, without preloading anything.
    void loadStoredValues();

    // --- Preloading and sound effects -------------------------------------------------
    void loadFile();
    void loadAudio();
    // Plays `file` once at full volume while `sound` is on; nothing otherwise.
    void playEffect(const char* file);
    // The same, keeping the sound's id in `effectId` so that `stopEffect` can cut it short.
    void playEffectForID(const char* file);
    // Stops the sound of `effectId`, whatever `sound` says.
    void stopEffect();

    // --- Writing through --------------------------------------------------------------
    // Writes `value` under the key of the stored field `element` belongs to (an array
    // element gets its index in the key), then sets the element. For the values the games
    // keep in the store at once (best times, unlocked levels, counts, a kept game); a
    // reference to a field that is not stored is refused with a log line and only sets the
    // element.
    void writeThrough(int32_t& element, int32_t value);
    void writeThrough(bool& flag, bool value);

    // --- Boards and troughs (value first, then column and row) ------------------------
    void save_hexBoard(int32_t value, int32_t column, int32_t row);
    void save_BKBoard(int32_t value, int32_t column, int32_t row);
    void saveLineClassicBoard(int32_t value, int32_t column, int32_t row);
    void saveLineLevelBoard(int32_t value, int32_t column, int32_t row);
    void save_popBoard(int32_t value, int32_t column, int32_t row);
    void save_hexTrough(int32_t value, int32_t k);
    void save_BKTrough(int32_t value, int32_t k);
    void saveLineClassicTrough(int32_t value, int32_t k);
    void saveLineLevelTrough(int32_t value, int32_t k);
    std::span<int32_t, 81> get_hexBoard() { return hexBoard; }
    std::span<int32_t, 81> get_BKBoard() { return bkBoard; }
    std::span<int32_t, 100> get_popBoard() { return popBoard; }
    std::span<int32_t, 81> getLineClassicBoard() { return lineClassicBoard; }
    std::span<int32_t, 81> getLineLevelBoard() { return lineLevelBoard; }
    std::span<int32_t, 3> get_hexTrough() { return hexTrough; }
    std::span<int32_t, 3> get_BKTrough() { return bkTrough; }
    std::span<int32_t, 3> getLineClassicTrough() { return lineClassicTrough; }
    std::span<int32_t, 3> getLineLevelTrough() { return lineLevelTrough; }

    // --- Per scene and level ------------------------------------------------------------
    int32_t getTileLevelByScene(int32_t scene) const;
    int32_t getPathLevelByScene(int32_t scene) const;
    int32_t getLineLevelByScene(int32_t scene) const;
    int32_t getTileBestByScene(int32_t scene, int32_t level) const;
    int32_t getPathStepByScene(int32_t scene, int32_t level) const;
    int32_t getPathBestByScene(int32_t scene, int32_t level) const;
    int32_t getLineStarByScene(int32_t scene, int32_t level) const;
    // Set the field only; the value reaches the store with the next save.
    void saveTileScene(int32_t value) { tileScene = value; }
    void savePathScene(int32_t value) { pathScene = value; }
    void saveLineScene(int32_t value) { lineScene = value; }
    void saveLineCurrScene(int32_t value) { lineCurrScene = value; }
    void saveLineCurrLevel(int32_t value) { lineCurrLevel = value; }
    void saveLineLevel(int32_t value, int32_t scene);
    void saveLineStar(int32_t value, int32_t scene, int32_t level);
    // Written through to the store at once.
    void saveTileLevel(int32_t value, int32_t scene);
    void savePathLevel(int32_t value, int32_t scene);
    void saveTileBest(int32_t value, int32_t scene, int32_t level);
    void savePathStep(int32_t value, int32_t scene, int32_t level);
    void savePathBest(int32_t value, int32_t scene, int32_t level);

    // --- Four in a row totals of the run (never stored) -------------------------------
    void saveFourPlayed(int32_t value, int32_t k);
    void saveFourWon(int32_t value, int32_t k);
    void saveFourDraw(int32_t value, int32_t k);
    void saveFourTotalScore(int32_t value, int32_t k);
    int32_t getFourPlayed(int32_t k) const;
    int32_t getFourWon(int32_t k) const;
    int32_t getFourDraw(int32_t k) const;
    int32_t getFourTotalScore(int32_t k) const;

    // Tests: forgets the single model, so that the next `shareModel` makes a fresh one.
    static void resetSharedModel();

    // ==================================================================================
    // The fields, game by game. Defaults and keys of the stored ones: ModelFields.cpp.
    // ==================================================================================

    // Music switch; loaded and saved with the others, nothing else reads it.
    bool music{};
    // Sound-effect switch; every sound button flips it; effects play only when it is set.
    bool sound{};
    // Vibration switch; the host bridge vibrates only when it is set.
    bool vibrate{};
    // Sliding puzzle board size 3 to 8 chosen in its size menu.
    int32_t numberSize{};
    // Seconds of the running sliding puzzle.
    int32_t numberElapsed{};
    // Best (lowest) seconds per board size, index size - 3; 0 none yet.
    int32_t numberBest[6]{};
    // The next hexagon game starts fresh (true) or resumes the stored board.
    bool isHexNew{};
    // Score of the unfinished hexagon game.
    int32_t hexScore{};
    // Hexagon high score.
    int32_t hexHigh{};
    // Hexagon board cells (piece type, -1 empty).
    int32_t hexBoard[81]{};
    // Types of the three waiting hexagon pieces, -1 none.
    int32_t hexTrough[3]{};
    // Score of the running or last tile game.
    int32_t tileScore{};
    // Accumulated tile score.
    int32_t tileTotalScore{};
    // Tile undo items left.
    int32_t tileUndo{};
    // Tile hint items left.
    int32_t tileHint{};
    // Tile shuffle items left.
    int32_t tileReset{};
    // Highest unlocked tile scene; -1 before the first visit of the level pages.
    int32_t tileScene{};
    // Tile scene in play.
    int32_t tileCurrScene{};
    // Tile level in play.
    int32_t tileCurrLevel{};
    // Highest unlocked level per tile scene, -1 locked.
    int32_t tileLevel[5]{};
    // Best score per tile level, index scene * 60 + level.
    int32_t tileBest[300]{};
    // Seconds of the running tile game.
    int32_t tileElapsed{};
    // Item offered by the tile reward overlay.
    int32_t tileRewardItem{};
    // An overlay covers the tile play screen; board touches are ignored.
    bool isTileOverlayOpen{};
    // The options overlay covers the tile level pages; the pager and the page lists ignore touches.
    bool isTileOptionsOpen{};
    // Scroll offset that shows the top of a tile level page.
    int32_t tileListTop{};
    // Pin circle level to play (from 1).
    int32_t pinCurrLevel{};
    // Highest pin circle level reached.
    int32_t pinMaxLevel{};
    // Outcome of the last pin circle game: 1 home, 2 lost, 3 won.
    int32_t pinResult{};
    // Pin circle games started this run.
    int32_t pinPlayCount{};
    // Path-joining total score.
    int32_t pathScore{};
    // Path-joining result panels shown this run.
    int32_t pathOverCount{};
    // Moves used in the path-joining level just finished.
    int32_t pathLastStep{};
    // First scene of the chosen path-joining group (group * 5).
    int32_t pathFirstScene{};
    // Solved-level count per path-joining group.
    int32_t pathDone[30]{};
    // Scene page last shown, per path-joining group.
    int32_t pathPage[30]{};
    // -1 until the first visit of the path-joining level pages, then 0.
    int32_t pathScene{};
    // Path-joining scene in play.
    int32_t pathCurrScene{};
    // Path-joining level in play.
    int32_t pathCurrLevel{};
    // Highest unlocked level per path-joining scene, -1 locked.
    int32_t pathLevel[45]{};
    // Fewest moves a level was solved in, 0 unsolved, index scene * 30 + level.
    int32_t pathStep[1350]{};
    // Par of a level (its number of colour pairs), index scene * 30 + level.
    int32_t pathBest[1350]{};
    // Centre of the path-joining board; the result panel is placed there.
    float pathBoardCenter[2]{};
    // Height of the page dots of the path-joining level pages.
    int32_t pathPageDotY{};
    // The path-joining level was solved by a rewarded ad.
    bool isPathSolvedByVideo{};
    // Best bird flight score.
    int32_t flightBestScore{};
    // Bird flight interstitial counter.
    int32_t flightOverCount{};
    // The bird flight title was shown once this run.
    bool isFlightTitleShown{};
    // The ball sort pause overlay is open; touches are ignored.
    bool isSortPaused{};
    // Ball sort level (from 0).
    int32_t sortCurrLevel{};
    // Ball sort wins this run.
    int32_t sortWinCount{};
    // Ball size of the running ball sort level.
    int32_t sortBallSize{};
    // Mine-sweeping difficulty 0 to 2, 3 custom.
    int32_t mineLevel{};
    // Mine-sweeping losses this run.
    int32_t mineLoseCount{};
    // Seconds of the last mine-sweeping win.
    int32_t mineWinTime{};
    // Best seconds per difficulty 0 to 2; index 3 counts custom wins.
    int32_t mineBest[4]{};
    // Custom mine-sweeping board width.
    int32_t customWidth{};
    // Custom mine-sweeping board height.
    int32_t customHeight{};
    // Custom mine-sweeping mine count.
    int32_t customMines{};
    // Sudoku marks equal digits and conflicts.
    bool isSDMark{};
    // Sudoku coins for hints.
    int32_t sdCoins{};
    // Highest playable sudoku level.
    int32_t sdLevel{};
    // Sudoku level in play.
    int32_t sdCurrLevel{};
    // Seconds of the running sudoku game.
    int32_t sdElapsed{};
    // Best seconds per sudoku level, 0 none yet.
    int32_t sdTime[200]{};
    // The dot-linking game opens its first-run guide instead of its level list.
    bool isDotGuide{};
    // The dot-linking settings panel is open.
    bool isDotSetOpen{};
    // The dot-linking settings panel was opened from the level list (true) or the play screen.
    bool isDotSetFromMenu{};
    // Highest unlocked dot-linking level.
    int32_t dotLevel{};
    // Dot-linking level in play.
    int32_t dotCurrLevel{};
    // Score of the running dot-linking level.
    int32_t dotScore{};
    // The level's move count times 100, base of its star thresholds.
    int32_t dotStarScale{};
    // Stars per dot-linking level.
    int32_t dotStar[500]{};
    // Dot-linking erase items left.
    int32_t dotErase{};
    // Dot-linking shuffle items left.
    int32_t dotShuffle{};
    // Dot-linking arrow items left.
    int32_t dotArrow{};
    // Dot-linking reward on offer.
    int32_t dotRewardKind{};
    // Dot-linking games started this run.
    int32_t dotPlayCount{};
    // A block puzzle game can be resumed.
    bool isBKContinue{};
    // Scratch flag of the daily date check.
    bool isBKChangeDate{};
    // Today's daily challenge is done.
    bool isBKDailyComplete{};
    // Year of the daily challenge.
    int32_t bkYear{};
    // Month of the daily challenge.
    int32_t bkMonth{};
    // Day of the daily challenge.
    int32_t bkDay{};
    // Score of the resumable block puzzle game.
    int32_t bkScore{};
    // Block puzzle points of all games, posted to the leaderboard.
    int32_t bkTotalScore{};
    // Daily board in play (0 to 34).
    int32_t bkCurrLevel{};
    // Daily challenge progress in per cent.
    int32_t bkDailyProgress{};
    // Sum of the numbers on the daily board's numbered blocks.
    int32_t bkDailyTotal{};
    // Block puzzle board cells.
    int32_t bkBoard[81]{};
    // Types of the three waiting block pieces, -1 none.
    int32_t bkTrough[3]{};
    // A star-popping game can be resumed.
    bool isPopContinue{};
    // Delay the start of the next star-popping stage.
    bool isPopDelayStart{};
    // The last star-popping stage was failed.
    bool isPopStageFailed{};
    // Star-popping coins.
    int32_t popCoins{};
    // Star-popping mode and hint-panel kind.
    int32_t popMode{};
    // Score carried into the star-popping stage.
    int32_t popTargetScore{};
    // Score at the end of the last cleared stage.
    int32_t popTempTargetScore{};
    // Star-popping stage to play (from 1).
    int32_t popTargetLevel{};
    // Stage reached when a stage was failed.
    int32_t popTempTargetLevel{};
    // Score when the stage was failed.
    int32_t popFailedScore{};
    // Star colours of the unfinished star-popping game.
    int32_t popBoard[100]{};
    // Ball lines mode in play: classic (true) or level mode.
    bool isLineClassic{};
    // Ball lines result overlay kind.
    int32_t lineResult{};
    // Ball lines coins.
    int32_t lineCoins{};
    // Ball colours in classic mode.
    int32_t lineChessType{};
    // Shortest clearing line in classic mode.
    int32_t lineEliminate{};
    // Classic difficulty 1 to 3.
    int32_t lineGameLevel{};
    // A classic ball lines game can be resumed.
    bool isLineClassicContinue{};
    // Score of the classic game.
    int32_t lineClassScore{};
    // A classic high score (one of three, by difficulty).
    int32_t lineHighScore{};
    // A classic high score (one of three, by difficulty).
    int32_t lineHighScore1{};
    // A classic high score (one of three, by difficulty).
    int32_t lineHighScore2{};
    // Classic ball lines board, -1 empty.
    int32_t lineClassicBoard[81]{};
    // Classic next three balls, -1 none.
    int32_t lineClassicTrough[3]{};
    // A level-mode ball lines game can be resumed.
    bool isLineLevelContinue{};
    // -1 until the first visit of the ball lines level map, then 0.
    int32_t lineScene{};
    // Ball lines level-map page shown last.
    int32_t lineCurrScene{};
    // Ball lines level in play.
    int32_t lineCurrLevel{};
    // Stars of the last ball lines level won.
    int32_t lineWinStar{};
    // Ball lines stars earned in all.
    int32_t lineTotalStar{};
    // Highest unlocked level per ball lines scene, -1 locked.
    int32_t lineLevel[4]{};
    // Best stars per ball lines level, index scene * 20 + level.
    int32_t lineStar[80]{};
    // Level-mode ball lines board, -1 empty.
    int32_t lineLevelBoard[81]{};
    // Level-mode next three balls, -1 none.
    int32_t lineLevelTrough[3]{};
    // Level-mode target score still to earn.
    int32_t lineLevelScore{};
    // Score earned in the level.
    int32_t lineLevelHadScore{};
    // Level-mode balls still to clear, first colour target.
    int32_t lineChessCount1{};
    // Level-mode balls still to clear, second colour target.
    int32_t lineChessCount2{};
    // Level-mode counter kept with the level state.
    int32_t lineCount{};
    // Four in a row against the computer (true) or two players.
    bool isFourOnePlayer{};
    // Four-in-a-row piece theme 0 or 1.
    int32_t fourTheme{};
    // Computer level 1 to 3.
    int32_t fourLevel{};
    // Who starts: 1 player one, 2 player two, 3 alternate.
    int32_t fourFirst{};
    // Player who starts the next four-in-a-row game.
    int32_t fourStartPlayer{};
    // Player one wins this run.
    int32_t fourPlayerWins1{};
    // Player two wins this run.
    int32_t fourPlayerWins2{};
    // Last four-in-a-row result: 1 player one, 2 player two, 3 draw.
    int32_t fourResult{};
    // One-player games per computer level (index level - 1).
    int32_t fourPlayed[3]{};
    // One-player wins per computer level.
    int32_t fourWon[3]{};
    // One-player draws per computer level.
    int32_t fourDraw[3]{};
    // One-player points per computer level.
    int32_t fourTotalScore[3]{};
    // The solitaire automatic finish is running.
    bool isSolitaireAutoOver{};
    // Solitaire right-handed layout option.
    bool isRight{};
    // Solitaire tap-to-move option.
    bool isTap{};
    // Solitaire draw option, 1 or 3.
    int32_t drawCount{};
    // Draw count of the running solitaire game.
    int32_t solitaireDrawCount{};
    // Final score of the last won solitaire game.
    int32_t solitaireScore{};
    // Best solitaire score, draw one.
    int32_t solitaireBest1{};
    // Best solitaire score, draw three.
    int32_t solitaireBest3{};
    // Seconds of the running solitaire game.
    int32_t solitaireElapsed{};
    // Solitaire games played, draw one.
    int32_t solitairePlayCount1{};
    // Solitaire games played, draw three.
    int32_t solitairePlayCount3{};
    // Solitaire games won, draw one.
    int32_t solitaireWonCount1{};
    // Solitaire games won, draw three.
    int32_t solitaireWonCount3{};
    // Language code set at start-up.
    int32_t languageCode{};
    // Requester code of the game whose screen was set up last among the six with rewarded ads.
    int32_t rewardedRequester{};
    // Return counter: raised by certain back buttons, read when the game list is set up.
    int32_t returnCount{};
    // Short-screen flag set at start-up.
    bool isShortScreen{};
    // Audio id of the last effect started by playEffectForID.
    int32_t effectId{};

  private:
    GameModel() = default;
    // Every value saved with the model, in field order.
    std::vector<int32_t> savedValues();
    // Writes them (taken from the fields) in one batch and keeps them as the last save.
    void writeSavedValues(std::vector<int32_t> values);

    std::vector<int32_t> lastSaved_;  // as last loaded or saved
};

}  // namespace shell
