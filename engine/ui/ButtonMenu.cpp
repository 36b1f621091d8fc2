/*
 * Follows one touch at a time over a set of menu items and activates an item when the touch ends
 * on the same item it began on. The listener's callbacks lead to began(), moved(), ended() and
 * cancelled(), which share tracked_, the item under the current press. Conditions are tested again
 * at every step, since an item or the menu may be hidden, disabled or removed while the finger is
 * down. reset() is the common way back to rest, used on release, cancel, disabling and leaving the
 * scene.
 */
#include "engine/ui/ButtonMenu.h"

#include "engine/base/Log.h"
#include "engine/core/ScreenRunner.h"
#include "engine/input/Clipping.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/ui/MenuItem.h"

namespace engine {

ButtonMenu::ButtonMenu() {
    setPlacedByCorner(true);
    setAnchor({0.5f, 0.5f});
    setContentSize(ScreenRunner::instance().visibleSize());
    setCascadesOpacity(true);
    setCascadesColor(true);

    listener_ = TouchListener::create();
    listener_->setTier(TouchListener::Tier::Control);
    listener_->setSwallows(true);
    listener_->setYieldsToDrag(true);
    // The callbacks capture a bare this, so the listener must not stay registered after the menu
    // is gone; the destructor sees to that.
    listener_->onBegan = [this](const Touch& t) { return began(t); };
    listener_->onMoved = [this](const Touch& t) { moved(t); };
    listener_->onEnded = [this](const Touch& t) { ended(t); };
    listener_->onCancelled = [this](const Touch& t) { cancelled(t); };
}

ButtonMenu::~ButtonMenu() {
    if (listener_->node()) {
        if (TouchDispatcher* d = TouchDispatcher::installed()) d->remove(listener_.get());
    }
}

ButtonMenu* ButtonMenu::create(std::vector<MenuItem*> items) {
    return createWith<ButtonMenu>([&](ButtonMenu& m) { return m.initWithItems(std::move(items)); });
}

ButtonMenu* ButtonMenu::create(std::initializer_list<MenuItem*> items) {
    return create(std::vector<MenuItem*>(items));
}

bool ButtonMenu::initWithItems(std::vector<MenuItem*> items) {
    // Null entries are skipped with a warning by addItem(), so one of them does not fail the whole
    // menu.
    for (MenuItem* item : items) addItem(item);
    return init();
}

void ButtonMenu::addItem(MenuItem* item) {
    addItem(item, 0);
}

void ButtonMenu::addItem(MenuItem* item, int z) {
    if (!item) {
        log(LogLevel::Warn, "engine", "button menu: a null item ignored");
        return;
    }
    addChild(item, z);
}

void ButtonMenu::addItem(MenuItem* item, int z, int tag) {
    if (!item) {
        log(LogLevel::Warn, "engine", "button menu: a null item ignored");
        return;
    }
    addChild(item, z, tag);
}

void ButtonMenu::onEnter() {
    Node::onEnter();
    // Bound again after a clean-up took the listener off (the menu was removed and re-added).
    if (!listener_->node()) TouchDispatcher::instance().add(this, listener_.get());
}

void ButtonMenu::onExit() {
    // Releases a held item while leaving, because the end of that touch may never arrive here and
    // the item would come back looking pressed.
    reset();
    Node::onExit();
}

void ButtonMenu::setEnabled(bool on) {
    enabled_ = on;
    // Disabling in the middle of a press drops it, so lifting the finger later activates nothing.
    if (!on) reset();
}

MenuItem* ButtonMenu::trackedItem() const {
    return tracked_.get();
}

bool ButtonMenu::takesTouches() const {
    return enabled_ && isRunning() && isShownWithAncestors();
}

bool ButtonMenu::stillPressable(const MenuItem* item) const {
    // The parent test catches an item that was taken out of this menu during the press.
    return item && item->parent() == this && item->isEnabled() && item->isVisible();
}

MenuItem* ButtonMenu::itemAt(Vec2 worldPoint) const {
    const auto& children = this->children();
    // Goes from the last child to the first, so where items overlap the later one wins. The test
    // comes before the decrement, which lets the unsigned index end at 0 and copes with an empty
    // menu.
    for (size_t i = children.size(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(children[i]);
        if (!item || !item->isEnabled() || !item->isVisible()) continue;
        // Brings the item's layout up to date before its box is read for the hit test.
        item->refreshLayout();
        if (item->worldBox().contains(worldPoint) && isPointShown(item, worldPoint)) return item;
    }
    return nullptr;
}

void ButtonMenu::reset() {
    if (MenuItem* item = tracked_.get()) item->unpress();
    tracked_.reset();
}

bool ButtonMenu::began(const Touch& touch) {
    // Returning false here or below leaves the touch unclaimed, and no item is tracked.
    if (!takesTouches()) return false;
    MenuItem* item = itemAt(touch.location);
    if (!item) return false;
    tracked_ = item;
    item->press();
    return true;
}

void ButtonMenu::moved(const Touch& touch) {
    MenuItem* item = tracked_.get();
    if (!item) return;
    // A press lost this way is over for good. Merely sliding off the item keeps it tracked, so
    // sliding back presses it again, while other items passed on the way do not react.
    if (!takesTouches() || !stillPressable(item)) {
        reset();
        return;
    }
    if (itemAt(touch.location) == item)
        item->press();
    else
        item->unpress();
}

void ButtonMenu::ended(const Touch& touch) {
    // Holds the item through its own callback, which may remove it from the menu. The decision to
    // fire is made before reset(), which clears tracked_.
    Strong<MenuItem> item(tracked_.get());
    const bool fires = item && takesTouches() && stillPressable(item.get()) &&
                       itemAt(touch.location) == item.get();
    // The menu is back at rest before the callback, which may remove the menu or its screen.
    reset();
    if (fires) {
        // Keeps the menu alive until activate() returns, even if the callback drops the last other
        // reference to it.
        Strong<ButtonMenu> keep(this);
        item->activate();
    }
}

void ButtonMenu::cancelled(const Touch&) {
    reset();
}

}  // namespace engine
