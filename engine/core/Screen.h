#pragma once
// Screens: the root of what the screen runner shows. A screen is placed like a layer and
// covers the visible size. Its "starts running" / "stops running" hooks are `onEnter` /
// `onExit`.

#include <memory>

#include "engine/core/Node.h"

namespace engine {

class Screen : public Node {
  public:
    Screen();
    static Screen* create();
};

// A world that lives with a screen and steps only while that screen runs (the physics
// world; its concern implements it).
class ScreenWorld {
  public:
    virtual ~ScreenWorld() = default;
    virtual void step(double dt) = 0;
};

// A screen that owns a physics world. The world is installed by the physics concern when
// the screen is set up; its gravity is set after that.
class PhysicsScreen : public Screen {
  public:
    static PhysicsScreen* create();

    ScreenWorld* world() const { return world_.get(); }
    void setWorld(std::unique_ptr<ScreenWorld> world) { world_ = std::move(world); }

    // A hook the physics concern installs, so that every physics screen gets its world at
    // set-up without this layer knowing the physics types.
    using WorldFactory = std::unique_ptr<ScreenWorld> (*)(PhysicsScreen&);
    static void setWorldFactory(WorldFactory factory);

    bool init() override;

  private:
    std::unique_ptr<ScreenWorld> world_;
};

}  // namespace engine
