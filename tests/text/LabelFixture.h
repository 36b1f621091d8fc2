#pragma once
// A headless engine with resource services of the test's own over a temporary folder; the
// services installed before are put back afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/app/Harness.h"
#include "engine/base/Log.h"
#include "engine/resources/FileLocator.h"
#include "engine/resources/FontLibrary.h"
#include "engine/resources/ImageCache.h"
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
        locator.setSearchFolders({"en.lproj", "fonts", "sprite"});
        previousLocator = FileLocator::installed();
        previousImages = ImageCache::installed();
        previousFonts = FontLibrary::installed();
        FileLocator::install(&locator);
        ImageCache::install(&images);
        FontLibrary::install(&fonts);
    }
    void TearDown() override {
        harness.reset();
        FileLocator::install(previousLocator);
        ImageCache::install(previousImages);
        FontLibrary::install(previousFonts);
        setLogToStderr(true);
    }

    TextStyle style(float size) {
        TextStyle s;
        s.fontFile = "arial.ttf";
        s.fontSize = size;
        return s;
    }

    std::optional<Harness> harness{std::in_place};
    fixtures::TempDir dir;
    FileLocator locator{dir.path()};
    ImageCache images{locator};
    FontLibrary fonts{locator};
    FileLocator* previousLocator = nullptr;
    ImageCache* previousImages = nullptr;
    FontLibrary* previousFonts = nullptr;
};

}  // namespace engine
