/*
 * Gives each label test an empty captured log, a real font under a fixed name and a locator rooted
 * in the test's own folder. SetUp runs after the members are built, and TearDown reads the log the
 * test left behind.
 */
#pragma once
// A headless engine whose file locator looks in a temporary folder holding the test's fonts
// and pictures.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/Harness.h"
#include "engine/base/Log.h"
#include "engine/resources/FileLocator.h"
#include "engine/resources/FontLibrary.h"
#include "tests/resources/Fixtures.h"

namespace engine {

class LabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setLogCapture(true);
        setLogToStderr(false);
        resetLog();
        std::filesystem::create_directories(dir.path() + "/fonts");
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   dir.path() + "/fonts/arial.ttf");
        FileLocator::instance().setRoot(dir.path());
        FileLocator::instance().setSearchFolders({"en.lproj", "fonts", "sprite"});
    }
    void TearDown() override {
        EXPECT_EQ(countLogLines("no engine running"), 0u)
            << "the Engine owns the resource services";
        setLogToStderr(true);
    }

    TextStyle style(float size) {
        TextStyle s;
        s.fontFile = "arial.ttf";
        s.fontSize = size;
        return s;
    }

    fixtures::TempDir dir;
    // Declared before fonts, so the harness exists when the library is fetched; dir comes first
    // and is therefore destroyed last, after the harness.
    Harness harness;
    FontLibrary& fonts = FontLibrary::instance();
};

}  // namespace engine
