#pragma once
// Build settings of the app: the host's class names, the store page and the leaderboards.

namespace shell::config {

// The host class that shows ads and opens pages, and declares the native `setRewarded`.
inline constexpr const char* kAdClass = "AdManage";
// The host activity: review prompt, vibration and leaderboards.
inline constexpr const char* kActivityClass = "AppActivity";

// The app's store page, opened by the rate buttons.
inline constexpr const char* kStorePage =
    "https://play.google.com/store/apps/details?id=com.playshelf.app";

// Leaderboard identifiers, one per game that posts scores (the block puzzle's two modes share
// one).
inline constexpr const char* kLeaderboardHex = "playshelf_hexagon";
inline constexpr const char* kLeaderboardFlight = "playshelf_flight";
inline constexpr const char* kLeaderboardPin = "playshelf_pin";
inline constexpr const char* kLeaderboardBlock = "playshelf_block";
inline constexpr const char* kLeaderboardPop = "playshelf_pop";

// Posted by the launcher on going to the background, just before the model is saved: a
// screen holding values it has not yet handed to the model hands them over now.
inline constexpr const char* kNoticeWillSave = "shell.willSave";

// The window title.
inline constexpr const char* kDisplayName = "Playshelf";

}  // namespace shell::config
