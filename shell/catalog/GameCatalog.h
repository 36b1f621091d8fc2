#pragma once
// The program's way into the shell: the games that have landed are wired into the game list
// and the reward dispatch, then a launcher is made for the program to call on its lifecycle.

#include <memory>

#include "engine/core/Screen.h"
#include "shell/AppLauncher.h"

namespace shell {

// Wires every game of the catalog into the game list's buttons and the reward dispatch.
void installGameCatalog();

// The program's application: the catalog installed, then the launcher.
std::unique_ptr<engine::Application> makeAppLauncher();

// Adapters for the catalog's lines: a game's `createScene` as a first screen, its static
// reward handler with or without the amount.
template <auto Create>
engine::Screen* screenOf() {
    return Create();
}
template <auto Handler>
void rewardOf(int amount) {
    Handler(amount);
}
template <auto Handler>
void rewardWithoutAmount(int) {
    Handler();
}

}  // namespace shell
