#pragma once
// A headless run for shell tests: a fresh Engine through the harness (with its settings store,
// recording host and audio) on a resource root, and fresh shell singletons.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Harness.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/host/HostBridge.h"
#include "engine/host/RecordingHost.h"
#include "engine/resources/FileLocator.h"
#include "engine/storage/SettingsStore.h"
#include "shell/AdUser.h"
#include "shell/AtlasLoader.h"
#include "shell/GameModel.h"
#include "tests/support/ProgramRun.h"

namespace shelltest {

// Fresh folders for fixtures, removed with the object.
using testsupport::TempFolder;
// The resource root this build generated.
using testsupport::builtResources;

// A property list of string values, for string-table fixtures.
inline std::string stringTable(std::initializer_list<std::pair<const char*, const char*>> rows) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    for (auto [key, value] : rows)
        xml += std::string("<key>") + key + "</key><string>" + value + "</string>\n";
    return xml + "</dict></plist>\n";
}

class ShellRun {
  public:
    explicit ShellRun(engine::Size frame = {1080, 2340},
                      const std::string& resourceRoot = testsupport::builtResources())
        : harness_(std::make_unique<engine::Harness>(frame)) {
        shell::GameModel::resetSharedModel();
        shell::AtlasLoader::destroyInstance();
        files_ = &engine::FileLocator::instance();
        files_->setRoot(resourceRoot);
    }
    ~ShellRun() {
        harness_.reset();
        shell::GameModel::resetSharedModel();
        shell::AtlasLoader::destroyInstance();
    }

    engine::Harness& harness() { return *harness_; }
    engine::FileLocator& files() { return *files_; }
    engine::SettingsStore& store() { return harness_->store(); }
    engine::RecordingHost& host() { return harness_->host(); }
    engine::HostBridge& bridge() { return engine::HostBridge::instance(); }
    engine::RecordingAudio& audio() { return harness_->sounds(); }
    shell::GameModel& model() { return *shell::GameModel::shareModel(); }

  private:
    std::unique_ptr<engine::Harness> harness_;
    engine::FileLocator* files_ = nullptr;
};

}  // namespace shelltest
