// Localised formats of the pin circle texts come from the string table: a translation with a
// stray conversion, a number too many, or one too long for its buffer is filled safely.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/ScreenRunner.h"
#include "games/pin/PinMain.h"
#include "games/pin/PinSelect.h"
#include "shell/AppLauncher.h"
#include "shell/ShellConfig.h"
#include "tests/shell/ShellRun.h"
#include "tests/support/ProgramRun.h"

namespace pin {
namespace {

namespace fs = std::filesystem;

// The built resources with an English string table of damaged formats.
std::string oddRoot() {
    static shelltest::TempFolder folder("pin-strings");
    const fs::path root = folder.path();
    if (!fs::exists(root / "en.lproj")) {
        for (const auto& entry : fs::directory_iterator(shelltest::builtResources()))
            if (entry.path().filename() != "en.lproj")
                fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        testsupport::writeFile(
            root / "en.lproj" / "language.plist",
            shelltest::stringTable(
                {{"pin_play", "%s level %d %n"},
                 {"pin_home", "Home"},
                 {"pin_select", "Levels"},
                 {"pin_select_info",
                  "Type the number of a level you have reached, from 1 to %d or %d, then OK"}}));
    }
    return root.string();
}

TEST(PinTexts, DamagedFormatsAreFilledSafelyAndKeptWithinTheirBuffer) {
    shelltest::ShellRun run({1080, 2340}, oddRoot());
    engine::ScreenRunner::instance().setDesignResolution(shell::kDesignSize.width,
                                                         shell::kDesignSize.height);
    run.files().setSearchFolders(shell::resourceFolders("en.lproj"));
    run.model().loadFile();
    run.model().pinCurrLevel = 7;
    run.model().pinMaxLevel = 12;
    engine::Harness& h = run.harness();
    h.runScreen(PinMain::createScene());
    h.step();
    ASSERT_NE(dynamic_cast<PinMain*>(h.runningScreen()), nullptr);
    EXPECT_NE(h.findByText("%s level 7 %n"), nullptr);

    engine::Node* select = h.findByFrameName("pin_selectItem.png");
    ASSERT_NE(select, nullptr);
    h.touches().tap(h.worldBox(select).center());
    ASSERT_NE(h.find<PinSelect>(), nullptr);
    // 63 bytes of the filled text; the number too many stays as it was.
    const std::string info =
        std::string("Type the number of a level you have reached, from 1 to 12 or %d, then OK")
            .substr(0, 63);
    EXPECT_NE(h.findByText(info), nullptr) << info;
}

}  // namespace
}  // namespace pin
