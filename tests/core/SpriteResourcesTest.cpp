// Sprites made from names: the sprite-frame cache and the image cache.
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/base/Log.h"
#include "engine/core/Sprite.h"
#include "engine/resources/FileLocator.h"
#include "engine/resources/ImageCache.h"
#include "engine/resources/SpriteFrameCache.h"

namespace {

using namespace engine;

class SpriteResources : public ::testing::Test {
  protected:
    // The body runs once the members below are built, so the addresses installed here are those of
    // finished objects. The pictures are made in memory and added by name, so these names need no
    // files on disk.
    SpriteResources() {
        FileLocator::install(&locator);
        ImageCache::install(&images);
        SpriteFrameCache::install(&frames);
        auto sheet = makeStrong<Image>(64, 64, "sheet.png");
        frames.add("hex_1.png", SpriteFrameCache::makeFrame(sheet, {0, 0, 40, 30}, "hex_1.png"));
        frames.add("hex_2.png", SpriteFrameCache::makeFrame(sheet, {0, 30, 20, 20}, "hex_2.png"));
        images.add("bg.png", makeStrong<Image>(100, 200, "bg.png"));
    }
    // Runs before the members are destroyed, so no installed pointer is left behind to a dead
    // cache.
    ~SpriteResources() override {
        SpriteFrameCache::install(nullptr);
        ImageCache::install(nullptr);
        FileLocator::uninstall(&locator);
    }
    Harness h;
    // The order of these members matters: the image cache is built from the locator, and the frame
    // cache from both.
    FileLocator locator{PLAYSHELF_SOURCE_DIR "/tests/core"};
    ImageCache images{locator};
    SpriteFrameCache frames{locator, images};
};

TEST_F(SpriteResources, FromAFrameNameOrAFile) {
    Sprite* hex = Sprite::createFromFrameName("hex_1.png");
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(hex->contentSize(), Size(40, 30));
    EXPECT_EQ(hex->shownFrameName(), "hex_1.png");

    EXPECT_TRUE(hex->showFrame("hex_2.png"));
    // The sprite takes its size from the frame shown, so it shrinks from 40 x 30 to 20 x 20.
    EXPECT_EQ(hex->contentSize(), Size(20, 20));

    Sprite* bg = Sprite::createFromFile("bg.png");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->contentSize(), Size(100, 200));
    // A sprite made from a file gets a frame that covers the whole picture.
    EXPECT_EQ(bg->frame()->rect(), Rect(0, 0, 100, 200));
}

TEST_F(SpriteResources, MissingNamesFailWithOneLogLinePerName) {
    // Starts the counts below from an empty log.
    resetLog();
    EXPECT_EQ(Sprite::createFromFrameName("nope.png"), nullptr);
    EXPECT_EQ(Sprite::createFromFrameName("nope.png"), nullptr);
    EXPECT_EQ(countLogLines("nope.png"), 1u);

    Sprite* hex = Sprite::createFromFrameName("hex_1.png");
    EXPECT_FALSE(hex->showFrame("gone.png"));
    EXPECT_EQ(hex->shownFrameName(), "hex_1.png");  // keeps the old frame
    EXPECT_EQ(countLogLines("gone.png"), 1u);

    EXPECT_EQ(Sprite::createFromFile("missing_picture.png"), nullptr);
    EXPECT_EQ(Sprite::createFromFile("missing_picture.png"), nullptr);
    // Two failed attempts, one line: a name that is asked for repeatedly does not flood the log.
    EXPECT_EQ(countLogLines("missing_picture.png"), 1u);
}

}  // namespace
