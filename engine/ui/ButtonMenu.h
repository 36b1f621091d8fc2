#pragma once
// A button menu: a node placed by its corner at (0, 0) whose content box is the visible
// size, holding menu items that therefore use the menu's parent space. It passes its opacity
// and colour on to its items. A touch that begins on an enabled, visible item of an enabled,
// visible menu belongs to the menu (no other listener sees it): the item shows its pressed
// look while the finger is over it and fires when the finger lifts over it.

#include <initializer_list>
#include <vector>

#include "engine/base/Counted.h"
#include "engine/core/Node.h"
#include "engine/input/Touch.h"

namespace engine {

class MenuItem;
class TouchListener;

class ButtonMenu : public Node {
  public:
    ButtonMenu();
    ~ButtonMenu() override;

    // Null items are skipped with a log line.
    static ButtonMenu* create(std::vector<MenuItem*> items = {});
    static ButtonMenu* create(std::initializer_list<MenuItem*> items);

    bool initWithItems(std::vector<MenuItem*> items);

    void addItem(MenuItem* item);
    void addItem(MenuItem* item, int z);
    void addItem(MenuItem* item, int z, int tag);

    // A disabled menu takes no touch; disabling it ends a press without a callback.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }

    // The item the finger that holds the menu began on, while that touch lasts.
    MenuItem* trackedItem() const;

    // The enabled, visible item under `worldPoint` where it shows through every clipping
    // ancestor, front-most first; null when there is none.
    MenuItem* itemAt(Vec2 worldPoint) const;

    void onEnter() override;
    void onExit() override;

  private:
    bool began(const Touch& touch);
    void moved(const Touch& touch);
    void ended(const Touch& touch);
    void cancelled(const Touch& touch);
    // Whether the menu may go on with its press.
    bool takesTouches() const;
    bool stillPressable(const MenuItem* item) const;
    void reset();

    Strong<TouchListener> listener_;
    Weak<MenuItem> tracked_;
    bool enabled_ = true;
};

}  // namespace engine
