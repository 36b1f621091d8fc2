#pragma once
// The base of a game's screen tests: a shell run on a resource root, set up as the shell's
// start-up leaves things (the design size fixed, every resource name looked up in the shell's
// English folders, the model read from its file), and the ways the tests reach the harness,
// the model and the sounds played. A game's fixture goes on from there with its own model
// fields and wiring.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "engine/core/ScreenRunner.h"
#include "shell/AppLauncher.h"
#include "tests/shell/ShellRun.h"

namespace shelltest {

class ScreenFixture : public ::testing::Test {
  protected:
    explicit ScreenFixture(engine::Size frame = {1080, 2340},
                           const std::string& resourceRoot = builtResources(),
                           engine::Size design = shell::kDesignSize)
        : run_(frame, resourceRoot) {
        engine::ScreenRunner::instance().setDesignResolution(design.width, design.height);
        run_.files().setSearchFolders(shell::resourceFolders("en.lproj"));
        model().loadFile();
    }

    engine::Harness& h() { return run_.harness(); }
    shell::GameModel& model() { return run_.model(); }
    engine::SettingsStore& store() { return run_.store(); }
    engine::Size visible() const { return engine::ScreenRunner::instance().visibleSize(); }

    // The sound files played so far, in order.
    std::vector<std::string> played() {
        std::vector<std::string> files;
        for (const engine::AudioCall& call : h().sounds().plays()) files.push_back(call.file);
        return files;
    }
    size_t timesPlayed(const std::string& file) {
        size_t n = 0;
        for (const std::string& f : played()) n += f == file;
        return n;
    }

    ShellRun run_;
};

}  // namespace shelltest
