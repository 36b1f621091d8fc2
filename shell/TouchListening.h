#pragma once
// The plain touch listener most screens and sprites put on themselves: one finger at a time,
// passed on to the listeners after it (the buttons still get their taps), handled by the
// owner's own member functions.
//
//     shell::listenToTouches(this, &SortGame::touchBegan, nullptr, &SortGame::touchEnded);

#include <functional>
#include <type_traits>

#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"

namespace shell {

// Binds the listener to `owner`. A null `moved` leaves moves unheard; without `cancelled` a
// touch the platform takes away ends through `ended`.
template <typename T>
engine::TouchListener* listenToTouches(T* owner,
                                       bool (std::type_identity_t<T>::*began)(const engine::Touch&),
                                       void (std::type_identity_t<T>::*moved)(const engine::Touch&),
                                       void (std::type_identity_t<T>::*ended)(const engine::Touch&),
                                       std::function<void(const engine::Touch&)> cancelled = {}) {
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->setSwallows(false);
    listener->onBegan = [owner, began](const engine::Touch& touch) {
        return (owner->*began)(touch);
    };
    if (moved)
        listener->onMoved = [owner, moved](const engine::Touch& touch) { (owner->*moved)(touch); };
    listener->onEnded = [owner, ended](const engine::Touch& touch) { (owner->*ended)(touch); };
    if (cancelled) listener->onCancelled = std::move(cancelled);
    return engine::TouchDispatcher::instance().add(owner, listener);
}

}  // namespace shell
