#pragma once
// One tile of the play screen: its picture (free or covered, face up or face down, in the
// colours of the scene in play), where it lies on the board, and its moves: the flight into
// a tray slot, the shifts along the tray, the way back to its cell and the shrink when its
// kind clears. Every new move of a tile first stops the one it is making, so two moves never
// pull one tile at once.

#include <optional>

#include "engine/core/Sprite.h"

namespace tile {

class TileSprite : public engine::Sprite {
  public:
    // Tiles in the tray are shown at this scale.
    static constexpr float kTrayScale = 0.6f;
    static constexpr double kFlightTime = 0.1;
    static constexpr double kShiftTime = 0.1;

    // The engine sprite's set-up, then `initWithSprite`; null when the tile's pictures are
    // missing.
    static TileSprite* createSprite(int kind);

    // The covered look of `kind` in the scene in play, and the touch area; false when a
    // picture is missing.
    virtual bool initWithSprite(int kind);
    // Shows the picture that fits `isActive` and `isHidden`.
    void turnActive();
    // Flies into a tray slot at `target`: 0.1 s there, then it takes the z-order `z`, turns
    // face up and bounces to the tray scale.
    void spriteMove(int z, engine::Vec2 target);

    // A shift along the tray to the slot at `target` (z-order `z`): first to `room` when the
    // tray makes room for a tile, and after `delay` on to `target` (closing a cleared gap). A
    // tile still flying in lands first and then goes on to `target`.
    void moveInTray(int z, std::optional<engine::Vec2> room, engine::Vec2 target, double delay);
    // Goes back to its cell on the board (an undo): face up, at the board's scale, above
    // everything until it is there.
    void flyBack(float boardScale);
    // Goes to its cell on the board over `seconds` (the deal, a shuffle).
    void moveOnBoard(double seconds);
    // Its kind cleared: it reaches `slot`, shrinks and leaves the screen.
    void vanish(engine::Vec2 slot);

    // Flying into the tray and not landed yet.
    bool isFlying() const { return flying_; }
    // Where its flight or its last tray move ends.
    engine::Vec2 trayTarget() const { return trayTarget_; }
    // The touch area in the tile's own space.
    engine::Rect touchArea() const;

    // The tile's place in the game's list of tiles (the board's tile id).
    int id = -1;
    // Its picture number, 1..24; three of a kind clear.
    int kind = 0;
    // Its map cell: column from the left, row from the top, layer from the lowest (1).
    int col = 0;
    int row = 0;
    int layer = 0;
    // Free: nothing lies on it.
    bool isActive = false;
    // Dealt face down: a blank back until it reaches the tray.
    bool isHidden = false;
    // Its drawing order on the board, restored after an undo.
    int zOrder = 0;
    // Its place on the board (where an undo sends it back).
    engine::Vec2 boardPosition;
    // A transparent child whose rectangle is where a touch picks the tile.
    engine::Sprite* mask = nullptr;
    // The tray slot it stands in or is going to, -1 off the tray.
    int traySlot = -1;

  private:
    // Stops whatever the tile is doing; a tile stopped in flight takes its tray look at once.
    void stopMoving();
    void land();
    void showFaceUp();

    // The scene whose pictures it shows, 0-based.
    int scene_ = 0;
    bool flying_ = false;
    int landingZ_ = 0;
    engine::Vec2 trayTarget_;
};

}  // namespace tile
