#pragma once
// What the play layer tells the status layer about the game: it started (the first tap), a
// pipe pair was passed (with the new total), and it ended (with the best before this game).

namespace flight {

class StatusDelegate {
  public:
    virtual ~StatusDelegate() = default;
    virtual void onGameStart() = 0;
    virtual void onGamePlaying(int score) = 0;
    virtual void onGameEnd(int score, int oldBest) = 0;
};

}  // namespace flight
