#include "games/four/FourBoard.h"

#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"

namespace four {

FourBoard* FourBoard::createBoard() {
    return engine::create<FourBoard>();
}

bool FourBoard::init() {
    return initWithBoard();
}

bool FourBoard::initWithBoard() {
    // A missing frame leaves the cell empty but there: it still takes touches by its place.
    if (!engine::SpriteFrameCache::instance().contains("four_chess01.png") ||
        !initWithFrameName("four_chess01.png")) {
        engine::log(engine::LogLevel::Error, "game",
                    "four in a row: the cell frame \"four_chess01.png\" is missing");
        setContentSize({112, 112});
    }
    row = column = -1;
    state = 0;
    setOpacity(0);
    return true;
}

}  // namespace four
