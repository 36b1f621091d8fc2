// Checks the built resource root against the committed manifests: every picture, frame,
// sound, font and string the code asks for exists, and every format holds its placeholders.
#include <gtest/gtest.h>

#include "tools/restools/ResourceCheck.h"

namespace {

const std::filesystem::path kRoot = PLAYSHELF_RESOURCE_ROOT;
const std::filesystem::path kManifests =
    std::filesystem::path(PLAYSHELF_SOURCE_DIR) / "resources" / "manifest";

const restools::ResourceRoot& root() {
    static const restools::ResourceRoot r(kRoot);
    return r;
}

TEST(ResourceRoot, SheetsAndAtlasAreWellFormed) {
    for (const std::string& p : root().sheetProblems()) ADD_FAILURE() << p;
}

TEST(ResourceRoot, EveryFolderOfTheLookupOrderExists) {
    for (const char* folder : {"en.lproj", "zh-Hans.lproj", "fonts", "sounds", "sprite", "tileMaps",
                               "pathMaps", "sdMaps"})
        EXPECT_TRUE(std::filesystem::is_directory(kRoot / folder)) << folder;
}

TEST(ResourceRoot, BothTablesHoldTheSameKeys) {
    const auto& en = root().strings("en.lproj");
    const auto& zh = root().strings("zh-Hans.lproj");
    for (const auto& [key, text] : en) EXPECT_TRUE(zh.count(key)) << key << " is only in English";
    for (const auto& [key, text] : zh) EXPECT_TRUE(en.count(key)) << key << " is only in Chinese";
    EXPECT_GT(en.size(), 0u);
}

// One test over every manifest, read when it runs, so a new area's manifest is checked
// without rebuilding anything.
TEST(Manifests, EveryNameTheCodeAsksForExists) {
    auto files = restools::listFiles(kManifests, ".txt");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        std::vector<restools::Line> lines = restools::readRecipeFile(file);
        EXPECT_FALSE(lines.empty()) << file << " lists nothing";
        for (const restools::Line& line : lines)
            for (const std::string& problem : restools::checkManifestLine(line, root()))
                ADD_FAILURE() << problem;
    }
}

}  // namespace
